#pragma once

#include "model/itemdatarole.h"
#include "model/recordmetatypes.h"

#include <QByteArray>
#include <QListWidgetItem>
#include <QSet>
#include <QString>

#include <cstdint>
#include <string>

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
// is read back whole, field for field, from data() under its role, so the item answers
// ListItemRecords::recordOf as an item with the record in its data does; setData() under the
// role with a record of the type packs the new one. Ids are found without unpacking.
class PackedRecordItem : public QListWidgetItem {
public:
  ~PackedRecordItem() override;

  // The record's id; none when the record has none.
  bool hasId() const { return (m_flags & HasId) != 0; }
  std::uint32_t id() const { return m_id; }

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

// The fields of a record that a packed item keeps apart: its id and its name.
template <class Record>
struct PackedFields;

template <>
struct PackedFields<Document> {
  static constexpr int Role = DocumentDataRole;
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
  static constexpr int Role = DocumentKeyDataRole;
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

// An item of the record's name, the record packed inside under the record's role.
template <class Record>
class PackedListItem : public PackedRecordItem {
  using Fields = PackedFields<Record>;

public:
  // The record is read in place and left as it was: a fill from a reply allocates nothing per
  // record beyond the item, and the reply goes as one piece afterwards. pool may be null.
  PackedListItem(const QIcon &icon, int type, Record &record, RecordPool *pool)
      : PackedRecordItem(icon, QString::fromStdString(Fields::name(record)), type, Fields::Role) {
    pack(record, pool);
  }

  Record record() const {
    Record record;
    record.ParseFromArray(m_rest.constData(), m_rest.size());
    if ((m_flags & HasId) != 0)
      Fields::setId(record, m_id);
    if ((m_flags & NameInText) != 0)
      Fields::setName(record, text().toStdString());
    return record;
  }

  QVariant data(int role) const override {
    return role == m_role ? QVariant::fromValue(record()) : QListWidgetItem::data(role);
  }

  // A record of another type under the record's role is ignored: the item always holds one.
  void setData(int role, const QVariant &value) override {
    if (role == m_role) {
      if (const Record *record = recordIn<Record>(value)) {
        Record copy = *record;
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

  QListWidgetItem *clone() const override {
    Record whole = record();
    return new PackedListItem(icon(), type(), whole, nullptr);
  }

private:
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
