#pragma once

#include "document.pb.h"
#include "documentkey.pb.h"

#include <QByteArray>
#include <QIcon>
#include <QListWidgetItem>
#include <QMetaType>
#include <QSet>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Documents and document keys ride in item data and signals as variants.
Q_DECLARE_METATYPE(Document)
Q_DECLARE_METATYPE(DocumentKey)

// Records kept in their serialised form where a list holds many of them: a document's wire
// bytes take about a third of the memory of the parsed record. A list item keeps its record
// packed (PackedListItem) and gives it back whole from data() under the record's role, so every
// reader (open, drag, a dialog) gets the very record that was listed.
namespace PackedRecords {

// The serialised form of a record.
QByteArray pack(const google::protobuf::MessageLite &record);

// The record parsed from its serialised form; the empty record when the bytes do not parse.
template <class Record>
Record unpack(const QByteArray &bytes) {
  Record record;
  if (!record.ParseFromArray(bytes.constData(), bytes.size()))
    record.Clear();
  return record;
}

// The value of a uint32 field of a serialised record of the type as the parsed record's getter
// would give it (the last occurrence wins, 0 when absent); none when the bytes do not parse as
// a record of the type. Read by hand (WireReader), for types it reads exactly.
std::optional<std::uint32_t> uint32Field(const QByteArray &bytes, const google::protobuf::Descriptor &type,
                                         int fieldNumber);

template <class Record>
std::optional<std::uint32_t> uint32Field(const QByteArray &bytes, int fieldNumber) {
  return uint32Field(bytes, *Record::descriptor(), fieldNumber);
}

// The record of type Record a value holds (a copy); the empty record when it holds none.
template <class Record>
Record recordOf(const QVariant &value) {
  return qvariant_cast<Record>(value);
}

// A uint32 field of the record of type Record a value holds, read in place; none when it holds
// no such record.
template <class Record>
std::optional<std::uint32_t> uint32FieldIn(const QVariant &value, std::uint32_t (Record::*field)() const) {
  if (value.userType() == qMetaTypeId<Record>())
    return (static_cast<const Record *>(value.constData())->*field)();
  return std::nullopt;
}

// A document of a listing: what its item shows and finds it by, and its packed record.
struct ListedDocument {
  std::uint32_t id = 0;
  bool hasId = false;
  QString name;
  QByteArray record;
};

// The documents of a select-document reply, in the reply's order, each record packed as it
// came; none when the reply does not parse as a select-document reply. Read by hand
// (WireReader), accepting exactly the replies that parse, without allocating any record's
// fields.
std::optional<std::vector<ListedDocument>> listedDocuments(const std::string &reply);

}  // namespace PackedRecords

// The records of one fill, each distinct byte string kept once: the items of a long list
// share what their records have in common (dates, descriptors) instead of each holding a copy.
// The items hold shared references, so the pool may go once the fill is done.
class RecordPool {
public:
  QByteArray shared(const QByteArray &bytes);

private:
  QSet<QByteArray> m_bytes;
};

// A list item whose record rides inside it packed: its id apart, its name as the item's text
// when the two are the same, and the rest serialised (and shared through a pool). The record
// is read back whole, field for field, from data() under its role, as from an item with the
// record in its data; setData() under the role with a record of the type packs the new one.
// Ids are found without unpacking.
class PackedRecordItem : public QListWidgetItem {
public:
  ~PackedRecordItem() override;

  // The record's id; none when the record has none.
  bool hasId() const { return (m_flags & HasId) != 0; }
  std::uint32_t id() const { return m_id; }
  // Another uint32 field of the record, read from the packed bytes without parsing the rest;
  // none when they do not parse.
  virtual std::optional<std::uint32_t> uint32Field(int fieldNumber) const = 0;

protected:
  PackedRecordItem(const QIcon &icon, const QString &text, int type, int role);

  // Tells the list's model that the record under the role changed.
  void recordChanged();

  enum Flag : std::uint8_t { HasId = 0x1, NameInText = 0x2 };

  QByteArray m_rest;
  std::uint32_t m_id = 0;
  std::uint8_t m_flags = 0;
  const int m_role;
};

// The id field of the record of type Record an item keeps under role: told by a packed item
// without unpacking, read in place from an item that keeps the record itself; none when the
// item keeps no such record, or a record without an id packed.
template <class Record>
std::optional<std::uint32_t> recordIdIn(const QListWidgetItem *item, int role, std::uint32_t (Record::*field)() const) {
  if (const auto *packed = dynamic_cast<const PackedRecordItem *>(item))
    return packed->hasId() ? std::optional<std::uint32_t>(packed->id()) : std::nullopt;
  return PackedRecords::uint32FieldIn(item->data(role), field);
}

// The fields of a record that a packed item keeps apart: its id and its name.
template <class Record>
struct PackedFields;

template <>
struct PackedFields<Document> {
  static bool hasId(const Document &record) { return record.has_document_id(); }
  static std::uint32_t id(const Document &record) { return record.document_id(); }
  static void setId(Document &record, std::uint32_t id) { record.set_document_id(id); }
  static void clearId(Document &record) { record.clear_document_id(); }
  static bool hasName(const Document &record) { return record.has_document_name(); }
  static const std::string &name(const Document &record) { return record.document_name(); }
  static void setName(Document &record, std::string name) { record.set_document_name(std::move(name)); }
  static std::string *mutableName(Document &record) { return record.mutable_document_name(); }
  static void clearName(Document &record) { record.clear_document_name(); }
};

template <>
struct PackedFields<DocumentKey> {
  static bool hasId(const DocumentKey &record) { return record.has_document_key_document_id(); }
  static std::uint32_t id(const DocumentKey &record) { return record.document_key_document_id(); }
  static void setId(DocumentKey &record, std::uint32_t id) { record.set_document_key_document_id(id); }
  static void clearId(DocumentKey &record) { record.clear_document_key_document_id(); }
  static bool hasName(const DocumentKey &record) { return record.has_document_key_document_name(); }
  static const std::string &name(const DocumentKey &record) { return record.document_key_document_name(); }
  static void setName(DocumentKey &record, std::string name) { record.set_document_key_document_name(std::move(name)); }
  static std::string *mutableName(DocumentKey &record) { return record.mutable_document_key_document_name(); }
  static void clearName(DocumentKey &record) { record.clear_document_key_document_name(); }
};

// An item of the record's name, the record packed inside under role.
template <class Record>
class PackedListItem : public PackedRecordItem {
  using Fields = PackedFields<Record>;

public:
  // The record is read in place and left as it was: a fill from a reply allocates nothing per
  // record beyond the item, and the reply goes as one piece afterwards. pool may be null.
  PackedListItem(const QIcon &icon, int type, int role, Record &record, RecordPool *pool)
      : PackedRecordItem(icon, QString::fromStdString(Fields::name(record)), type, role) {
    pack(record, pool);
  }

  // A record of a listing, kept in the bytes it came in (the name shown, the id found by).
  PackedListItem(const QIcon &icon, int type, int role, PackedRecords::ListedDocument &&listed)
      : PackedRecordItem(icon, std::exchange(listed.name, QString()), type, role) {
    m_rest = std::exchange(listed.record, QByteArray());
    m_id = listed.id;
    m_flags = listed.hasId ? HasId : 0;
  }

  std::optional<std::uint32_t> uint32Field(int fieldNumber) const override {
    return PackedRecords::uint32Field<Record>(m_rest, fieldNumber);
  }

  Record record() const {
    Record record;
    if (!record.ParseFromArray(m_rest.constData(), m_rest.size()))
      record.Clear();
    if ((m_flags & HasId) != 0)
      Fields::setId(record, m_id);
    if ((m_flags & NameInText) != 0)
      Fields::setName(record, text().toStdString());
    return record;
  }

  QVariant data(int role) const override {
    return role == m_role ? QVariant::fromValue(record()) : QListWidgetItem::data(role);
  }

  // A value under the record's role that holds no record of the type is ignored: the item
  // always holds one.
  void setData(int role, const QVariant &value) override {
    if (role == m_role) {
      if (value.userType() == qMetaTypeId<Record>()) {
        Record copy = *static_cast<const Record *>(value.constData());
        pack(copy, nullptr);
        recordChanged();
      }
      return;
    }
    if ((role == Qt::DisplayRole || role == Qt::EditRole) && (m_flags & NameInText) != 0) {
      // The name stays the record's own when the text changes.
      Record whole = record();
      QListWidgetItem::setData(role, value);
      pack(whole, nullptr);
      return;
    }
    QListWidgetItem::setData(role, value);
  }

  // The copy shares the packed bytes.
  QListWidgetItem *clone() const override {
    auto *copy = new PackedListItem(type(), m_role);
    *static_cast<QListWidgetItem *>(copy) = *this;
    copy->m_rest = m_rest;
    copy->m_id = m_id;
    copy->m_flags = m_flags;
    return copy;
  }

private:
  PackedListItem(int type, int role) : PackedRecordItem(QIcon(), QString(), type, role) {}

  // Serialises the record without its id and, when the text gives it back byte for byte, its
  // name; both are put back before it returns.
  void pack(Record &record, RecordPool *pool) {
    m_flags = 0;
    m_id = 0;
    if (Fields::hasId(record)) {
      m_flags |= HasId;
      m_id = Fields::id(record);
      Fields::clearId(record);
    }
    std::string name;
    if (Fields::hasName(record) && text().toStdString() == Fields::name(record)) {
      m_flags |= NameInText;
      name = std::move(*Fields::mutableName(record));
      Fields::clearName(record);
    }
    const std::string bytes = record.SerializeAsString();
    if ((m_flags & HasId) != 0)
      Fields::setId(record, m_id);
    if ((m_flags & NameInText) != 0)
      *Fields::mutableName(record) = std::move(name);
    const QByteArray rest(bytes.data(), int(bytes.size()));
    m_rest = pool != nullptr ? pool->shared(rest) : rest;
  }
};
