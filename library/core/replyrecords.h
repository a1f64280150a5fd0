#pragma once

#include "sqldiagrec.pb.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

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
// parse fails; visit may then have seen the records before the fault.
template <class Record, class Visit>
bool forEachReplyRecord(const std::string &reply, SQLDiagRec *diagnostic, Visit &&visit) {
  using google::protobuf::internal::WireFormatLite;
  constexpr int DiagnosticField = 10;
  constexpr int RecordField = 11;
  if (reply.size() > static_cast<std::size_t>(INT_MAX))
    return false;
  google::protobuf::io::CodedInputStream input(reinterpret_cast<const std::uint8_t *>(reply.data()),
                                               static_cast<int>(reply.size()));
  Record record;
  SQLDiagRec merged;
  while (const std::uint32_t tag = input.ReadTag()) {
    const int field = WireFormatLite::GetTagFieldNumber(tag);
    const bool delimited = WireFormatLite::GetTagWireType(tag) == WireFormatLite::WIRETYPE_LENGTH_DELIMITED;
    if (!delimited || (field != RecordField && field != DiagnosticField)) {
      if (!WireFormatLite::SkipField(&input, tag))
        return false;
      continue;
    }
    int length = 0;
    if (!input.ReadVarintSizeAsInt(&length))
      return false;
    const int start = input.CurrentPosition();
    if (!input.Skip(length))
      return false;
    // Each part is parsed as the parse of the whole reply parses it: one level of nesting
    // down, and to its last byte.
    google::protobuf::io::CodedInputStream part(reinterpret_cast<const std::uint8_t *>(reply.data()) + start, length);
    part.SetRecursionLimit(google::protobuf::io::CodedInputStream::GetDefaultRecursionLimit() - 1);
    if (field == DiagnosticField) {
      if (!merged.MergeFromCodedStream(&part) || !part.ConsumedEntireMessage())
        return false;
      continue;
    }
    if (!record.ParseFromCodedStream(&part) || !part.ConsumedEntireMessage())
      return false;
    visit(static_cast<const Record &>(record), start, length);
  }
  if (!input.ConsumedEntireMessage())
    return false;
  if (diagnostic != nullptr)
    diagnostic->Swap(&merged);
  return true;
}
