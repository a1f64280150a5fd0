#include "packedrecords.h"

#include "selectdocumentreply.pb.h"
#include "sqldiagrec.pb.h"

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/wire_format_lite.h>

#include <QAbstractItemModel>
#include <QListWidget>

#include <climits>

namespace PackedRecords {

namespace {

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedInputStream;

CodedInputStream inputOf(const char *data, std::size_t size) {
  return CodedInputStream(reinterpret_cast<const std::uint8_t *>(data), static_cast<int>(size));
}

// Reads a length-delimited field's extent: where its bytes start in the buffer and how many
// there are; false when the length runs past the end.
bool readExtent(CodedInputStream &input, int &start, int &length) {
  if (!input.ReadVarintSizeAsInt(&length))
    return false;
  start = input.CurrentPosition();
  return input.Skip(length);
}

}  // namespace

QByteArray pack(const google::protobuf::MessageLite &record) {
  const std::size_t size = record.ByteSizeLong();
  QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
  if (size > 0 && !record.SerializeToArray(bytes.data(), static_cast<int>(size)))
    bytes.clear();
  return bytes;
}

std::optional<std::uint32_t> uint32Field(const QByteArray &bytes, int fieldNumber) {
  CodedInputStream input = inputOf(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  std::uint32_t value = 0;
  while (const std::uint32_t tag = input.ReadTag()) {
    if (WireFormatLite::GetTagFieldNumber(tag) == fieldNumber &&
        WireFormatLite::GetTagWireType(tag) == WireFormatLite::WIRETYPE_VARINT) {
      std::uint32_t read = 0;
      if (!input.ReadVarint32(&read))
        return std::nullopt;
      value = read;
    } else if (!WireFormatLite::SkipField(&input, tag)) {
      return std::nullopt;
    }
  }
  return input.ConsumedEntireMessage() ? std::optional<std::uint32_t>(value) : std::nullopt;
}

std::optional<std::vector<ListedDocument>> listedDocuments(const std::string &reply) {
  if (reply.size() > static_cast<std::size_t>(INT_MAX))
    return std::nullopt;
  CodedInputStream input = inputOf(reply.data(), reply.size());
  std::vector<ListedDocument> documents;
  Document document;
  SQLDiagRec diagnostic;
  while (const std::uint32_t tag = input.ReadTag()) {
    const int field = WireFormatLite::GetTagFieldNumber(tag);
    const bool delimited = WireFormatLite::GetTagWireType(tag) == WireFormatLite::WIRETYPE_LENGTH_DELIMITED;
    int start = 0;
    int length = 0;
    if (delimited && field == SelectDocumentReply::kDocumentFieldNumber) {
      if (!readExtent(input, start, length) || !document.ParseFromArray(reply.data() + start, length))
        return std::nullopt;
      documents.push_back({document.document_id(), document.has_document_id(),
                           QString::fromStdString(document.document_name()), QByteArray(reply.data() + start, length)});
    } else if (delimited && field == SelectDocumentReply::kSqlDiagRecFieldNumber) {
      // Not kept, but a reply whose diagnostic does not parse does not parse.
      if (!readExtent(input, start, length) || !diagnostic.ParseFromArray(reply.data() + start, length))
        return std::nullopt;
    } else if (!WireFormatLite::SkipField(&input, tag)) {
      return std::nullopt;
    }
  }
  if (!input.ConsumedEntireMessage())
    return std::nullopt;
  return documents;
}

}  // namespace PackedRecords

QByteArray RecordPool::shared(const QByteArray &bytes) {
  const auto found = m_bytes.constFind(bytes);
  if (found != m_bytes.constEnd())
    return *found;
  m_bytes.insert(bytes);
  return bytes;
}

PackedRecordItem::PackedRecordItem(const QIcon &icon, const QString &text, int type, int role)
    : QListWidgetItem(icon, text, nullptr, type), m_role(role) {}

PackedRecordItem::~PackedRecordItem() = default;

void PackedRecordItem::recordChanged() {
  QListWidget *list = listWidget();
  if (list == nullptr)
    return;
  QAbstractItemModel *model = list->model();
  const QModelIndex index = model->index(list->row(this), 0);
  emit model->dataChanged(index, index, {m_role});
}
