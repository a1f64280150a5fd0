/*
 * Turns records into wire bytes and reads single fields or whole listings back without building
 * parsed records. The readers walk the tags in turn, take the fields they want and check the
 * others against the message descriptor, so one malformed field fails the whole read. The pool
 * shares equal byte arrays among list items, and an item tells its list's model when its record
 * changes.
 */
#include "packedrecords.h"

#include "core/wirereader.h"
#include "selectdocumentreply.pb.h"

#include <QAbstractItemModel>
#include <QListWidget>

#include <climits>

namespace PackedRecords {

namespace {

// A wire tag is the field number shifted left by three, with the wire type in the low bits: field
// 5 gives 40 as a varint and 42 as length-delimited.
constexpr std::uint32_t varintTag(int fieldNumber) { return static_cast<std::uint32_t>(fieldNumber) << 3; }
constexpr std::uint32_t delimitedTag(int fieldNumber) { return (static_cast<std::uint32_t>(fieldNumber) << 3) | 2; }

// Reads a document of a listing: its id and name (the last of each wins, as in a parse), the
// rest checked as a document's fields.
bool readListed(WireReader &record, ListedDocument &listed) {
  const char *name = nullptr;
  std::size_t nameSize = 0;
  while (!record.atEnd()) {
    std::uint32_t tag = 0;
    if (!record.readTag(tag))
      return false;
    if (tag == varintTag(Document::kDocumentIdFieldNumber)) {
      std::uint64_t id = 0;
      if (!record.readVarint(id))
        return false;
      listed.id = static_cast<std::uint32_t>(id);
      listed.hasId = true;
    } else if (tag == delimitedTag(Document::kDocumentNameFieldNumber)) {
      if (!record.readDelimited(name, nameSize))
        return false;
    } else if (!record.skipField(tag, Document::descriptor())) {
      return false;
    }
  }
  listed.name = QString::fromUtf8(name, static_cast<int>(nameSize));
  // This constructor copies the bytes, so the listed record outlives the reply it was read from.
  listed.record = QByteArray(record.data(), static_cast<int>(record.size()));
  return true;
}

}  // namespace

QByteArray pack(const google::protobuf::MessageLite &record) {
  const std::size_t size = record.ByteSizeLong();
  QByteArray bytes(static_cast<int>(size), Qt::Uninitialized);
  // A failed serialisation gives the empty array, the same result as a record with no fields set.
  if (size > 0 && !record.SerializeToArray(bytes.data(), static_cast<int>(size)))
    bytes.clear();
  return bytes;
}

std::optional<std::uint32_t> uint32Field(const QByteArray &bytes, const google::protobuf::Descriptor &type,
                                         int fieldNumber) {
  WireReader input(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  std::uint32_t value = 0;
  while (!input.atEnd()) {
    std::uint32_t tag = 0;
    if (!input.readTag(tag))
      return std::nullopt;
    if (tag == varintTag(fieldNumber)) {
      std::uint64_t read = 0;
      if (!input.readVarint(read))
        return std::nullopt;
      // Keeps the low 32 bits, as a parse of a uint32 does: 4294967297 reads as 1. A later
      // occurrence overwrites the value.
      value = static_cast<std::uint32_t>(read);
    } else if (!input.skipField(tag, &type)) {
      return std::nullopt;
    }
  }
  return value;
}

std::optional<std::vector<ListedDocument>> listedDocuments(const std::string &reply) {
  // QByteArray takes its size as an int; this bound keeps the narrowing of record and name sizes
  // in readListed from overflowing.
  if (reply.size() > static_cast<std::size_t>(INT_MAX))
    return std::nullopt;
  WireReader input(reply.data(), reply.size());
  std::vector<ListedDocument> documents;
  while (!input.atEnd()) {
    std::uint32_t tag = 0;
    if (!input.readTag(tag))
      return std::nullopt;
    if (tag == delimitedTag(SelectDocumentReply::kDocumentFieldNumber)) {
      WireReader record;
      ListedDocument listed;
      if (!input.enterMessage(record) || !readListed(record, listed))
        return std::nullopt;
      documents.push_back(std::move(listed));
    } else if (!input.skipField(tag, SelectDocumentReply::descriptor())) {
      // The diagnostic is not kept, but a reply whose diagnostic does not parse does not parse.
      return std::nullopt;
    }
  }
  return documents;
}

}  // namespace PackedRecords

QByteArray RecordPool::shared(const QByteArray &bytes) {
  // On a hit the stored array is returned, so the caller's equal copy can be freed and the items
  // refer to one block.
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
  // An item that is in no list yet has no model to tell.
  if (list == nullptr)
    return;
  QAbstractItemModel *model = list->model();
  const QModelIndex index = model->index(list->row(this), 0);
  emit model->dataChanged(index, index, {m_role});
}
