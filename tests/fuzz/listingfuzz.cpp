// The listing reader against the protocol buffer library's own parse. The input is a
// select-document reply: the listing (PackedRecords::listedDocuments) must refuse exactly the
// replies that do not parse, and give for the others the very records the parse gives, in
// order: each one's id, name and packed bytes, which parse to the same record and whose
// fields read in place (PackedRecords::uint32Field) are the record's. The input is also read
// as one document's packed bytes, where a field read in place must agree with the parse, and
// walked record by record (forEachReplyRecord) as a select reply of documents and of messages,
// where the walk must fail exactly where the parse does and give the parse's records, each
// found at bytes that parse to it, and its diagnostic. Any difference aborts.

#include "core/replyrecords.h"
#include "gui/lib/packedrecords.h"

#include "selectdocumentreply.pb.h"
#include "selectmessagereply.pb.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

void check(bool holds, const char *what) {
  if (!holds) {
    std::fprintf(stderr, "listing and parse differ: %s\n", what);
    std::abort();
  }
}

// A field read in place against the parsed record's getter; none where it does not parse.
void checkField(const QByteArray &bytes, const std::optional<Document> &parsed, int fieldNumber,
                std::uint32_t (Document::*getter)() const) {
  const std::optional<std::uint32_t> read = PackedRecords::uint32Field<Document>(bytes, fieldNumber);
  check(read.has_value() == parsed.has_value(), "a field read where the record does (not) parse");
  if (parsed)
    check(*read == ((*parsed).*getter)(), "a field's value");
}

void checkFields(const QByteArray &bytes, const std::optional<Document> &parsed) {
  checkField(bytes, parsed, Document::kDocumentIdFieldNumber, &Document::document_id);
  checkField(bytes, parsed, Document::kDocumentFolderIdFieldNumber, &Document::document_folder_id);
}

std::optional<Document> parsedDocument(const QByteArray &bytes) {
  Document document;
  if (!document.ParseFromArray(bytes.constData(), bytes.size()))
    return std::nullopt;
  return document;
}

// The reply walked as a select reply of Records against its parse as Reply.
template <class Reply, class Record>
void checkWalk(const std::string &reply, const google::protobuf::RepeatedPtrField<Record> &(Reply::*records)() const) {
  Reply parsed;
  const bool parses = parsed.ParseFromString(reply);
  std::vector<std::string> walked;
  SQLDiagRec diagnostic;
  const bool read = forEachReplyRecord<Record>(reply, &diagnostic, [&](const Record &record, int start, int length) {
    Record again;
    check(again.ParseFromArray(reply.data() + start, length), "a walked record's bytes parse");
    walked.push_back(record.SerializeAsString());
    check(again.SerializeAsString() == walked.back(), "a walked record's bytes hold its fields");
  });
  check(read == parses, "a reply walked where it does (not) parse");
  if (!parses)
    return;
  const auto &expected = (parsed.*records)();
  check(walked.size() == static_cast<std::size_t>(expected.size()), "the number of walked records");
  for (int row = 0; row < expected.size(); ++row)
    check(walked.at(static_cast<std::size_t>(row)) == expected.Get(row).SerializeAsString(), "a walked record");
  check(diagnostic.SerializeAsString() == parsed.sql_diag_rec().SerializeAsString(), "the walked diagnostic");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::string reply(reinterpret_cast<const char *>(data), size);
  SelectDocumentReply parsed;
  const bool parses = parsed.ParseFromString(reply);
  const std::optional<std::vector<PackedRecords::ListedDocument>> listed = PackedRecords::listedDocuments(reply);
  check(listed.has_value() == parses, "a reply listed where it does (not) parse");
  if (parses) {
    check(listed->size() == static_cast<std::size_t>(parsed.document_size()), "the number of records");
    for (int row = 0; row < parsed.document_size(); ++row) {
      const PackedRecords::ListedDocument &each = listed->at(static_cast<std::size_t>(row));
      const Document &expected = parsed.document(row);
      check(each.id == expected.document_id(), "a record's id");
      check(each.hasId == expected.has_document_id(), "whether a record has an id");
      check(each.name == QString::fromStdString(expected.document_name()), "a record's name");
      const std::optional<Document> unpacked = parsedDocument(each.record);
      check(unpacked.has_value(), "a listed record's bytes parse");
      check(unpacked->SerializeAsString() == expected.SerializeAsString(), "a listed record's fields");
      checkFields(each.record, unpacked);
    }
  }
  const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<int>(size));
  checkFields(bytes, parsedDocument(bytes));
  checkWalk(reply, &SelectDocumentReply::document);
  checkWalk(reply, &vorn::SelectMessageReply::message);
  return 0;
}
