#pragma once

#include "wirereader.h"

#include "sqldiagrec.pb.h"

#include <google/protobuf/io/coded_stream.h>

#include <climits>
#include <cstdint>
#include <string>

// Reads the records of a select reply one at a time, in the reply's order. A select reply
// holds its diagnostic record in field 10 and its records in field 11; each record is parsed
// into one reused Record and handed to visit(record, start, length) with where its bytes lie in
// the reply, so that a reader keeps the records as they came, and nothing parses the reply a
// second time or allocates every record's fields anew. diagnostic (when given) receives the
// diagnostic record, its occurrences merged as a parse of the whole reply merges them.
// False when the reply does not parse as a select reply of Record, exactly when the reply's own
// parse fails: the reply is walked by WireReader, and each part parsed by the library with the
// recursion budget the part has inside the whole. visit may have seen the records before a
// fault.
template <class Record, class Visit>
bool forEachReplyRecord(const std::string &reply, SQLDiagRec *diagnostic, Visit &&visit) {
  constexpr std::uint32_t DelimitedWireType = 2;
  constexpr std::uint32_t DiagnosticTag = (10 << 3) | DelimitedWireType;
  constexpr std::uint32_t RecordTag = (11 << 3) | DelimitedWireType;
  if (reply.size() > static_cast<std::size_t>(INT_MAX))
    return false;
  WireReader input(reply.data(), reply.size());
  Record record;
  SQLDiagRec merged;
  while (!input.atEnd()) {
    std::uint32_t tag = 0;
    if (!input.readTag(tag))
      return false;
    if (tag != RecordTag && tag != DiagnosticTag) {
      // Any other field, and field 10 or 11 of another wire type, is an unknown field.
      if (!input.skipField(tag, nullptr))
        return false;
      continue;
    }
    WireReader part;
    if (!input.enterMessage(part))
      return false;
    const int start = static_cast<int>(part.data() - reply.data());
    const int length = static_cast<int>(part.size());
    google::protobuf::io::CodedInputStream stream(reinterpret_cast<const std::uint8_t *>(part.data()), length);
    stream.SetRecursionLimit(part.recursionBudget());
    if (tag == DiagnosticTag) {
      if (!merged.MergeFromCodedStream(&stream) || !stream.ConsumedEntireMessage())
        return false;
      continue;
    }
    if (!record.ParseFromCodedStream(&stream) || !stream.ConsumedEntireMessage())
      return false;
    visit(static_cast<const Record &>(record), start, length);
  }
  if (diagnostic != nullptr)
    diagnostic->Swap(&merged);
  return true;
}
