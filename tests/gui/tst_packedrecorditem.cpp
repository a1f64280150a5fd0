// The records packed inside list items: each reads back field for field as it went in, ids are
// found without unpacking, and a record set anew reaches the list's index.

#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "model/recordmetatypes.h"
#include "view/listitemrecords.h"
#include "view/packedrecorditem.h"
#include "view/recorditemindex.h"

#include <QListWidget>
#include <QtTest>

#include <optional>
#include <string>

namespace {

// Both kinds of record carry this nested message, so packing has to keep more than flat fields.
SecurityDescriptor descriptor() {
  SecurityDescriptor sd;
  sd.set_active(0xFFFFF);
  sd.set_active_from("00:00:00");
  sd.set_active_to("00:00:00");
  sd.set_permissions(4095);
  sd.set_expiration_date("9999-12-31 00:00:00.000000000000");
  return sd;
}

// An id of -1 leaves the record without one.
Document document(qint64 id, std::optional<std::string> name) {
  Document record;
  // Zero is set like any other id, since a record whose id is 0 is not the same as one without an
  // id.
  if (id >= 0)
    record.set_document_id(std::uint32_t(id));
  // An empty string still sets the field; only nullopt leaves it absent. The two serialize
  // differently.
  if (name)
    record.set_document_name(*name);
  record.set_document_user_id(100003);
  record.set_document_folder_id(10);
  record.set_document_description("");
  record.set_document_creation_date("2026-12-15 15:44:35.925737000000");
  *record.mutable_document_security_descriptor() = descriptor();
  return record;
}

DocumentKey documentKey(qint64 id, std::optional<std::string> name) {
  DocumentKey key;
  if (id >= 0)
    key.set_document_key_document_id(std::uint32_t(id));
  if (name)
    key.set_document_key_document_name(*name);
  key.set_document_key_user_id(100005);
  key.set_document_key_properties(1);
  key.set_document_key_creation_date("2026-12-15 15:44:36.562902000000");
  *key.mutable_document_key_security_descriptor() = descriptor();
  key.set_document_key_document_revision("9999-12-31 00:00:00.000000000000");
  return key;
}

// An item of the record's kind, as the message windows list them.
template <class Record>
QListWidgetItem *packed(Record &record, RecordPool *pool = nullptr) {
  // Whatever is not Document is taken for a key, so Record has to be one of these two.
  const int type = std::is_same_v<Record, Document> ? int(DocumentItemType) : int(DocumentKeyItemType);
  return new PackedListItem<Record>(QIcon(), type, record, pool);
}

template <class Record>
Record readBack(const QListWidgetItem *item) {
  return ListItemRecords::recordOf<Record>(item, PackedFields<Record>::Role);
}

}  // namespace

// Compares records by their serialized bytes, so a field that is lost, added or merely marked as
// set makes a difference, without a check for each field.
class TestPackedRecordItem : public QObject {
  Q_OBJECT

private slots:
  void readsBackAsPut_data();
  void readsBackAsPut();
  void recordSetAnewIsFound();
  void textChangeKeepsName();
  void poolSharesEqualRests();
};

// Seven cases of name and id for each of the two kinds, 14 rows in all.
void TestPackedRecordItem::readsBackAsPut_data() {
  QTest::addColumn<bool>("key");
  QTest::addColumn<qint64>("id");  // -1: none
  QTest::addColumn<bool>("hasName");
  QTest::addColumn<QByteArray>("name");
  for (const bool key : {false, true}) {
    const char *kind = key ? "key" : "document";
    QTest::addRow("%s, whole", kind) << key << qint64(1010) << true << QByteArray("Document 1");
    QTest::addRow("%s, id 0", kind) << key << qint64(0) << true << QByteArray("Plan");
    QTest::addRow("%s, no id", kind) << key << qint64(-1) << true << QByteArray("Plan");
    QTest::addRow("%s, no name", kind) << key << qint64(1010) << false << QByteArray();
    QTest::addRow("%s, empty name", kind) << key << qint64(1010) << true << QByteArray("");
    // One character of this name takes two bytes, so it is 26 bytes but 25 characters long, and a
    // byte count cannot stand in for a text length.
    QTest::addRow("%s, name past 15 bytes", kind)
        << key << qint64(1010) << true << QByteArray("Quarterly figures, Z\xc3\xbcrich");
    // Bytes that are not UTF-8 do not survive the text: the record keeps its own.
    QTest::addRow("%s, name not UTF-8", kind) << key << qint64(1010) << true << QByteArray("Plan \xff\xfe");
  }
}

void TestPackedRecordItem::readsBackAsPut() {
  QFETCH(bool, key);
  QFETCH(qint64, id);
  QFETCH(bool, hasName);
  QFETCH(QByteArray, name);
  // hasName tells an absent name from an empty one, which the byte array alone could not.
  const std::optional<std::string> text = hasName ? std::optional<std::string>(name.toStdString()) : std::nullopt;

  std::string put;
  std::string got;
  QString shown;
  std::unique_ptr<QListWidgetItem> item;
  if (key) {
    DocumentKey record = documentKey(id, text);
    // Taken before the item is made, so it also shows whether packing changed the record.
    put = record.SerializeAsString();
    item.reset(packed(record));
    // The record handed in is left as it was.
    QCOMPARE(record.SerializeAsString(), put);
    got = readBack<DocumentKey>(item.get()).SerializeAsString();
    // The expected text is the name decoded as UTF-8: empty when there is no name, and no longer
    // the original bytes when they are invalid.
    shown = QString::fromStdString(record.document_key_document_name());
  } else {
    Document record = document(id, text);
    put = record.SerializeAsString();
    item.reset(packed(record));
    QCOMPARE(record.SerializeAsString(), put);
    got = readBack<Document>(item.get()).SerializeAsString();
    shown = QString::fromStdString(record.document_name());
  }
  QCOMPARE(QByteArray::fromStdString(got), QByteArray::fromStdString(put));
  QCOMPARE(item->text(), shown);
  const std::optional<std::uint32_t> found = ListItemRecords::recordId(item.get());
  QCOMPARE(found.has_value(), id >= 0);
  // A missing id gives 0 on both sides here; the line above is what tells it from a real 0.
  QCOMPARE(qint64(found.value_or(0)), std::max<qint64>(id, 0));
}

void TestPackedRecordItem::recordSetAnewIsFound() {
  QListWidget list;
  // With sorting on, a change of data may move an item to another row, so the test holds on to the
  // pointer.
  list.setSortingEnabled(true);
  auto *index = new RecordItemIndex(&list);
  RecordPool pool;
  // Each key is gone at the end of its pass, so the item has to hold what it needs itself.
  for (int id : {7, 8, 9}) {
    DocumentKey key = documentKey(id, "Key " + std::to_string(id));
    list.addItem(packed(key, &pool));
  }
  QListWidgetItem *item = index->item(DocumentKeyItemType, 8);
  QVERIFY(item != nullptr);
  QCOMPARE(item->text(), QStringLiteral("Key 8"));

  // The key as the server updated it: opened, and under another id.
  DocumentKey updated = documentKey(80, "Key 8");
  updated.set_document_key_properties(0);
  // The id changes from 8 to 80 in place, so the index has to drop the old id and find the same
  // item under the new one.
  item->setData(DocumentKeyDataRole, QVariant::fromValue(updated));
  QCOMPARE(readBack<DocumentKey>(item).SerializeAsString(), updated.SerializeAsString());
  QCOMPARE(index->item(DocumentKeyItemType, 80), item);
  QVERIFY(index->item(DocumentKeyItemType, 8) == nullptr);

  // A value of another kind leaves the record.
  item->setData(DocumentKeyDataRole, QVariant::fromValue(document(5, "Other")));
  // Still the key with id 80: the Document offered under the key's role was not taken.
  QCOMPARE(readBack<DocumentKey>(item).SerializeAsString(), updated.SerializeAsString());
}

void TestPackedRecordItem::textChangeKeepsName() {
  Document record = document(3, "Minutes");
  std::unique_ptr<QListWidgetItem> item(packed(record));
  item->setText(QStringLiteral("Renamed"));
  QCOMPARE(item->text(), QStringLiteral("Renamed"));
  QCOMPARE(readBack<Document>(item.get()).SerializeAsString(), record.SerializeAsString());
  // Cloned after the rename, when text and record name differ, so the copy must take the record's
  // own name and not rebuild it from the text.
  std::unique_ptr<QListWidgetItem> copy(item->clone());
  QCOMPARE(readBack<Document>(copy.get()).SerializeAsString(), record.SerializeAsString());
  QCOMPARE(ListItemRecords::recordId(copy.get()), std::optional<std::uint32_t>(3));
}

void TestPackedRecordItem::poolSharesEqualRests() {
  RecordPool pool;
  const QByteArray first = pool.shared(QByteArray("rest of a record"));
  const QByteArray same = pool.shared(QByteArray("rest of a record"));
  const QByteArray other = pool.shared(QByteArray("rest of another"));
  QCOMPARE(same, first);
  QCOMPARE(same.constData(), first.constData());
  // Compares addresses while both arrays are still held, so different contents must have buffers
  // of their own.
  QVERIFY(other.constData() != first.constData());
}

// Supplies the application object that the list widget needs, then runs the test slots.
QTEST_MAIN(TestPackedRecordItem)
#include "tst_packedrecorditem.moc"
