// The keyring models (editable) and the key list models (read-only, usable keys enabled),
// with the list proxies, against a fixed clock.
#include "keytestsupport.h"

#include "tests/testsupport/acelogcapture.h"

#include "model/documentkeyitemmodel.h"
#include "model/documentkeysitemmodel.h"
#include "model/folderkeyitemmodel.h"
#include "model/folderkeysitemmodel.h"
#include "model/itemdatarole.h"
#include "model/treeitem.h"

#include "core/documentkeyreader.h"
#include "core/folderkeyreader.h"

#include <QAbstractItemModelTester>
#include <QtTest>

#include <memory>

using keytest::FixedClock;
using keytest::openDescriptor;

namespace {

// Inserts one row at the end and returns its item, as the windows do.
TreeItem *appendRow(AbstractItemModel &model) {
  // The child count before the insert is the number of the new last row. The returned item belongs
  // to the model and stays valid until its row is removed; a refused insert gives null.
  const int row = model.rootItem()->childCount();
  if (!model.insertRows(row, 1))
    return nullptr;
  return model.rootItem()->child(row);
}

// A folder or document keyring model, and the fill of one of its rows from a key with the
// descriptor.
std::unique_ptr<AbstractItemModel> keyringModel(bool folder) {
  if (folder)
    return std::make_unique<FolderKeyItemModel>();
  return std::make_unique<DocumentKeyItemModel>();
}

// The folder flag must match the model that made the row, since the folder layout has one column
// fewer than the document layout.
void fillKeyringRow(TreeItem *row, bool folder, const SecurityDescriptor &descriptor) {
  if (folder)
    FolderKeyItemModel::setFolderKey(row, keytest::folderKey(descriptor));
  else
    DocumentKeyItemModel::setDocumentKey(row, keytest::documentKey(descriptor));
}

QStringList headerTexts(const QAbstractItemModel &model) {
  QStringList texts;
  for (int section = 0; section < model.columnCount(); ++section)
    texts << model.headerData(section, Qt::Horizontal).toString();
  return texts;
}

// Stands in the order of the bits of the active field: position 0 is the status, 1 to 12 the
// months and 13 to 19 the weekdays from Sunday. A model's column for a bit is this position plus
// the number of columns before Active.
const QStringList activeHeaders = {"Active", "January", "February",  "March",    "April",    "May",      "June",
                                   "July",   "August",  "September", "October",  "November", "December", "Sunday",
                                   "Monday", "Tuesday", "Wednesday", "Thursday", "Friday",   "Saturday"};

}  // namespace

// The keyring tests treat the row as the thing being edited and read a key back from its cells.
// The list tests look at which rows are enabled at a fixed moment; each FixedClock lasts for its
// own test and puts the clock back when it goes out of scope.
class TestKeyItemModels : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void headers();
  void keyringRowShape();
  void keyringFillAndReadBack();
  void keyringTickChangesOneBit_data();
  void keyringTickChangesOneBit();
  void keyringRevision_data();
  void keyringRevision();
  void keyringKeepsUnshownPermissionBits();
  void keyringUnreadableTexts();
  void keyringLogsAnUnreadableTextOncePerFill_data();
  void keyringLogsAnUnreadableTextOncePerFill();
  void listRowShape();
  void listEnabledState_data();
  void listEnabledState();
  void listKeepsFillingAfterAnUnreadableKey();
  void listRefillResetsEnabledState();
  void listReadsBackTheStoredKey();
  void modelsNeverSortThemselves();
  void proxiesSortByTheirColumns();
  void modelsPassTheModelTester();
};

// Runs once before the other tests. The local zone and the zone table have to be in place before a
// key with a region or a date is filled in.
void TestKeyItemModels::initTestCase() {
  keytest::setLocalZone("America/New_York");
  keytest::loadedZones();
}

// Checks the column order that the numbers in the later tests rely on. The totals are 2 + 20 + 4 =
// 26 for the document keyring, 25 for the folder keyring, 28 for the document list and 27 for the
// folder list.
void TestKeyItemModels::headers() {
  QCOMPARE(headerTexts(DocumentKeyItemModel()), QStringList({"User", "Version"}) + activeHeaders +
                                                    QStringList({"Hours", "Region", "Duration", "Expiration"}));
  QCOMPARE(headerTexts(FolderKeyItemModel()),
           QStringList({"User"}) + activeHeaders + QStringList({"Hours", "Region", "Duration", "Expiration"}));
  QCOMPARE(headerTexts(DocumentKeysItemModel()),
           QStringList({"Document", "Owner", "Version"}) + activeHeaders +
               QStringList({"Hours", "Region", "Duration", "Created", "Expiration"}));
  QCOMPARE(headerTexts(FolderKeysItemModel()),
           QStringList({"Folder", "Owner"}) + activeHeaders +
               QStringList({"Hours", "Region", "Duration", "Created", "Expiration"}));
  QCOMPARE(DocumentKeyItemModel().rowCount(), 0);
}

// Looks at rows as insertRows leaves them, before a key is filled in: all boxes are present and
// clear, and the permission rows already exist under their heading.
void TestKeyItemModels::keyringRowShape() {
  DocumentKeyItemModel documents;
  const TreeItem *row = appendRow(documents);
  QCOMPARE(row->columns().size(), 26);
  for (int column = 0; column < 26; ++column) {
    // Columns 2 to 21 are the twenty boxes for status, months and weekdays. They are checkable
    // (0x31); the text columns are enabled and selectable (0x21).
    const bool isCheck = column >= 2 && column <= 21;
    QCOMPARE(row->data(column, Qt::CheckStateRole).isValid(), isCheck);
    if (isCheck)
      QCOMPARE(row->data(column, Qt::CheckStateRole).toInt(), 0);
    QCOMPARE(int(row->flags(column)), isCheck ? 0x31 : 0x21);
  }
  QCOMPARE(row->childCount(), 1);
  const TreeItem *heading = row->child(0);
  QCOMPARE(heading->data(0, Qt::DisplayRole).toString(), QStringLiteral("Permissions"));
  QCOMPARE(int(heading->flags(0)), 0x21);
  // The order of the permission rows, which is not the order of their bits: Search comes last here
  // but has bit 6, below the bits of five rows above it.
  const QStringList documentTexts = {"PermissionViewDocumentContents",
                                     "PermissionUpdateDocument",
                                     "PermissionCopyDocumentContentsFromClipboard",
                                     "PermissionCopyDocumentContentsToClipboard",
                                     "PermissionExportDocumentContentsToTextFile",
                                     "PermissionExportDocumentContentsToPdfFile",
                                     "PermissionPrintDocumentContentsFile",
                                     "PermissionSearchDocumentContents"};
  QCOMPARE(heading->childCount(), documentTexts.size());
  for (int i = 0; i < documentTexts.size(); ++i) {
    QCOMPARE(heading->child(i)->data(0, Qt::DisplayRole).toString(), documentTexts.at(i));
    QCOMPARE(heading->child(i)->data(0, Qt::CheckStateRole).toInt(), 0);
    QCOMPARE(int(heading->child(i)->flags(0)), 0x31);
  }

  FolderKeyItemModel folders;
  const TreeItem *folderRow = appendRow(folders);
  // One column fewer than a document row, because a folder has no Version. The boxes therefore sit
  // in columns 1 to 20, and Hours follows at 21.
  QCOMPARE(folderRow->columns().size(), 25);
  QCOMPARE(int(folderRow->flags(0)), 0x31);  // checkable, yet without a check box
  QVERIFY(!folderRow->data(0, Qt::CheckStateRole).isValid());
  QCOMPARE(int(folderRow->flags(20)), 0x31);
  QCOMPARE(int(folderRow->flags(21)), 0x21);
  QCOMPARE(folderRow->child(0)->childCount(), 2);
  QCOMPARE(folderRow->child(0)->child(1)->data(0, Qt::DisplayRole).toString(),
           QStringLiteral("PermissionSearchFolderContents"));
}

// Fills a row, checks the cells and then reads the key back. What comes back must equal what went
// in, including the parts that the cells show in another form, such as the hours and the duration.
void TestKeyItemModels::keyringFillAndReadBack() {
  SecurityDescriptor descriptor = openDescriptor();
  descriptor.set_active((1u << ActiveStatus) | (1u << March) | (1u << Tuesday));
  descriptor.set_permissions((1u << DocumentPermission::View) | (1u << DocumentPermission::Print));
  descriptor.set_active_from("08:00:00");
  descriptor.set_active_to("17:00:00");
  descriptor.set_active_region("Europe/London");
  descriptor.set_session_duration(5400);
  descriptor.set_session_date("2020-01-15 10:00:00.000000000000");
  const DocumentKey key = keytest::documentKey(descriptor);

  DocumentKeyItemModel model;
  TreeItem *row = appendRow(model);
  DocumentKeyItemModel::setDocumentKey(row, key);
  for (int column = 2; column <= 21; ++column) {
    // A box's column is its bit plus 2: March is bit 3 in column 5, and Tuesday, two after
    // Sunday's bit 13, is bit 15 in column 17.
    const bool checked = column == 2 || column == 5 || column == 17;  // Active, March, Tuesday
    QCOMPARE(row->data(column, Qt::CheckStateRole).toInt(), checked ? 2 : 0);
  }
  QCOMPARE(row->data(0, Qt::DisplayRole).toString(), QStringLiteral("Lee, Ann"));
  // The fixture's revision of 9999-12-31 marks the current version, which is shown as an empty
  // text.
  QCOMPARE(row->data(1, Qt::DisplayRole).toString(), QString());
  QCOMPARE(row->data(22, Qt::DisplayRole).toString(), QStringLiteral("08:00 AM - 05:00 PM"));
  QCOMPARE(row->data(23, Qt::DisplayRole).toString(), QStringLiteral("Europe/London"));
  // 5400 seconds are 90 minutes and shown as such, while a full 3600 seconds is shown as "1 hour"
  // in a later test.
  QCOMPARE(row->data(24, Qt::DisplayRole).toString(), QStringLiteral("90 minutes"));
  QCOMPARE(row->data(25, Qt::DisplayRole).toString(), QStringLiteral("9999-12-31"));
  for (int permission = 0; permission < 8; ++permission)
    QCOMPARE(row->child(0)->child(permission)->data(0, Qt::CheckStateRole).toInt(),
             permission == 0 || permission == 6 ? 2 : 0);

  DocumentKey readBack;
  DocumentKeyItemModel::documentKey(readBack, row);
  QVERIFY(DocumentKeyReader::equals(DocumentKeyReader(readBack), DocumentKeyReader(key)));
  // No column shows the session date, so this tells that it survives the trip through the row.
  QCOMPARE(readBack.document_key_security_descriptor().session_date(),
           key.document_key_security_descriptor().session_date());

  FolderKeyItemModel folders;
  TreeItem *folderRow = appendRow(folders);
  descriptor.set_permissions(1u << FolderPermission::Search);
  const FolderKey folderKey = keytest::folderKey(descriptor);
  FolderKeyItemModel::setFolderKey(folderRow, folderKey);
  // The folder models show the expiration date in a short form, where the document models write
  // 9999-12-31 for the same value.
  QCOMPARE(folderRow->data(24, Qt::DisplayRole).toString(), QStringLiteral("12/31/99"));
  QCOMPARE(folderRow->child(0)->child(1)->data(0, Qt::CheckStateRole).toInt(), 2);
  FolderKey folderReadBack;
  FolderKeyItemModel::folderKey(folderReadBack, folderRow);
  QVERIFY(FolderKeyReader::equals(FolderKeyReader(folderReadBack), FolderKeyReader(folderKey)));
}

void TestKeyItemModels::keyringTickChangesOneBit_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<bool>("permissionRow");  // else a cell of the row
  QTest::addColumn<int>("position");        // permission row or column
  QTest::addColumn<uint>("bit");
  // The bit for each permission row, top to bottom. Rows 2 to 6 have bits 7 to 11 and the last row
  // has bit 6, so a row number cannot be used as a bit number.
  const uint documentBits[] = {0, 1, 7, 8, 9, 10, 11, 6};
  for (int row = 0; row < 8; ++row)
    QTest::newRow(qPrintable(QStringLiteral("document permission row %1").arg(row)))
        << false << true << row << documentBits[row];
  QTest::newRow("folder permission row 0") << true << true << 0 << 0u;
  QTest::newRow("folder permission row 1") << true << true << 1 << 6u;
  // For a cell of the row, the bit is the column less the columns before Active: December in
  // document column 14 is bit 12, and March in folder column 4 is bit 3.
  QTest::newRow("document Active") << false << false << 2 << 0u;
  QTest::newRow("document January") << false << false << 3 << 1u;
  QTest::newRow("document December") << false << false << 14 << 12u;
  QTest::newRow("document Sunday") << false << false << 15 << 13u;
  QTest::newRow("document Saturday") << false << false << 21 << 19u;
  QTest::newRow("folder Active") << true << false << 1 << 0u;
  QTest::newRow("folder March") << true << false << 4 << 3u;
  QTest::newRow("folder Saturday") << true << false << 20 << 19u;
}

// Starts from a key with no active and no permission bits, ticks one box through the model and
// reads the key back. The field concerned must then hold exactly the expected bit, and the other
// field must still be 0.
void TestKeyItemModels::keyringTickChangesOneBit() {
  QFETCH(bool, folder);
  QFETCH(bool, permissionRow);
  QFETCH(int, position);
  QFETCH(uint, bit);
  SecurityDescriptor descriptor = openDescriptor();
  descriptor.set_active(0);
  descriptor.set_permissions(0);

  const std::unique_ptr<AbstractItemModel> model = keyringModel(folder);
  TreeItem *row = appendRow(*model);
  fillKeyringRow(row, folder, descriptor);

  const QModelIndex rowIndex = model->index(0, 0);
  // A permission row lies two levels down: the key's row, then its single Permissions heading,
  // then the row at position. The other cells are on the key's row itself.
  const QModelIndex cell =
      permissionRow ? model->index(position, 0, model->index(0, 0, rowIndex)) : model->index(0, position);
  QVERIFY(model->flags(cell) & Qt::ItemIsUserCheckable);
  QVERIFY(model->setData(cell, Qt::Checked, Qt::CheckStateRole));

  // after points into whichever message is filled below, so both messages are declared outside the
  // branches and outlive the comparisons.
  const SecurityDescriptor *after = nullptr;
  DocumentKey documentKey;
  FolderKey folderKey;
  if (folder)
    after = &FolderKeyItemModel::folderKey(folderKey, row).folder_key_security_descriptor();
  else
    after = &DocumentKeyItemModel::documentKey(documentKey, row).document_key_security_descriptor();
  QCOMPARE(permissionRow ? after->permissions() : after->active(), 1u << bit);
  QCOMPARE(permissionRow ? after->active() : after->permissions(), 0u);

  // A partly checked box counts as clear.
  model->setData(cell, Qt::PartiallyChecked, Qt::CheckStateRole);
  // The message is a copy taken at the last read and does not follow the row, so it is read again
  // after the box has changed.
  if (folder)
    after = &FolderKeyItemModel::folderKey(folderKey, row).folder_key_security_descriptor();
  else
    after = &DocumentKeyItemModel::documentKey(documentKey, row).document_key_security_descriptor();
  // Joining the two fields lets one comparison show that both are empty.
  QCOMPARE(after->permissions() | after->active(), 0u);
}

// The current version and an unset revision both show as empty text, but they must stay apart when
// the key is read back.
void TestKeyItemModels::keyringRevision_data() {
  QTest::addColumn<bool>("set");
  QTest::addColumn<QString>("revision");
  QTest::addColumn<QString>("shown");
  QTest::newRow("current version") << true << "9999-12-31 00:00:00.000000000000"
                                   << "";
  QTest::newRow("past revision") << true << "2019-03-04 10:11:12.123456000000"
                                 << "2019-03-04 10:11:12.123456";
  QTest::newRow("unset") << false << ""
                         << "";
}

void TestKeyItemModels::keyringRevision() {
  QFETCH(bool, set);
  QFETCH(QString, revision);
  QFETCH(QString, shown);
  DocumentKey key = keytest::documentKey(openDescriptor());
  if (set)
    key.set_document_key_document_revision(revision.toStdString());
  else
    key.clear_document_key_document_revision();
  DocumentKeyItemModel model;
  TreeItem *row = appendRow(model);
  DocumentKeyItemModel::setDocumentKey(row, key);
  QCOMPARE(row->data(1, Qt::DisplayRole).toString(), shown);
  DocumentKey readBack;
  DocumentKeyItemModel::documentKey(readBack, row);
  // The field is present after the read-back even when the key came without it; in that case it
  // holds an empty text.
  QVERIFY(readBack.has_document_key_document_revision());
  QCOMPARE(QString::fromStdString(readBack.document_key_document_revision()), revision);
}

void TestKeyItemModels::keyringKeepsUnshownPermissionBits() {
  SecurityDescriptor descriptor = openDescriptor();
  // Bits 2 to 5 (0x3C) and bit 12 (0x1000) have no row among the permissions, while bit 0 is View.
  // The key must come back with all of them, so the read-back cannot be built from the ticks
  // alone.
  descriptor.set_permissions(0x3C | 0x1000 | 0x1);
  DocumentKeyItemModel model;
  TreeItem *row = appendRow(model);
  DocumentKeyItemModel::setDocumentKey(row, keytest::documentKey(descriptor));
  DocumentKey readBack;
  QCOMPARE(DocumentKeyItemModel::documentKey(readBack, row).document_key_security_descriptor().permissions(),
           0x3Cu | 0x1000u | 0x1u);
}

// A text that cannot be read empties its own cell and nothing else. The key read back still has
// the original texts, so an empty cell is not written over what was stored.
void TestKeyItemModels::keyringUnreadableTexts() {
  SecurityDescriptor descriptor = openDescriptor();
  // February has no 30th day, so the text has the right form but names no date.
  descriptor.set_expiration_date("2019-02-30 00:00:00.000000000000");
  descriptor.set_active_from("08:00:00");
  descriptor.set_active_to("5 PM");
  descriptor.set_active_region("Europe/London");
  descriptor.set_session_duration(3600);
  descriptor.set_permissions(0x41);
  const DocumentKey key = keytest::documentKey(descriptor);
  DocumentKeyItemModel model;
  TreeItem *row = appendRow(model);
  DocumentKeyItemModel::setDocumentKey(row, key);
  // One unreadable end empties the whole cell, although the start of 08:00:00 could be read.
  QCOMPARE(row->data(22, Qt::DisplayRole).toString(), QString());
  QCOMPARE(row->data(25, Qt::DisplayRole).toString(), QString());
  QCOMPARE(row->data(23, Qt::DisplayRole).toString(), QStringLiteral("Europe/London"));
  QCOMPARE(row->data(24, Qt::DisplayRole).toString(), QStringLiteral("1 hour"));
  // 0x41 is bit 0 and bit 6, View and Search; Search is in permission row 7.
  QCOMPARE(row->child(0)->child(7)->data(0, Qt::CheckStateRole).toInt(), 2);  // Search
  DocumentKey readBack;
  QVERIFY(DocumentKeyReader::equals(DocumentKeyReader(DocumentKeyItemModel::documentKey(readBack, row)),
                                    DocumentKeyReader(key)));
}

// The two layouts put these cells in different columns, so each model's own column names are used.
// The casts match the int type the test columns are declared with.
void TestKeyItemModels::keyringLogsAnUnreadableTextOncePerFill_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<int>("hoursColumn");
  QTest::addColumn<int>("expirationColumn");
  QTest::newRow("document key") << false << int(DocumentKeyItemModel::HoursColumn)
                                << int(DocumentKeyItemModel::ExpirationColumn);
  QTest::newRow("folder key") << true << int(FolderKeyItemModel::HoursColumn)
                              << int(FolderKeyItemModel::ExpirationColumn);
}

// The texts of a row are made whenever a view asks for them; one that cannot be read is logged
// once for each fill, not each time it is asked for.
void TestKeyItemModels::keyringLogsAnUnreadableTextOncePerFill() {
  QFETCH(bool, folder);
  QFETCH(int, hoursColumn);
  QFETCH(int, expirationColumn);
  SecurityDescriptor descriptor = openDescriptor();
  descriptor.set_expiration_date("2019-02-30 00:00:00.000000000000");
  descriptor.set_active_from("08:00:00");
  descriptor.set_active_to("5 PM");
  const std::unique_ptr<AbstractItemModel> model = keyringModel(folder);
  TreeItem *row = appendRow(*model);

  // Capturing starts after the row is made, so the counts below cover the fills and the questions
  // that follow them.
  AceLogCapture log;
  fillKeyringRow(row, folder, descriptor);
  for (int asked = 0; asked < 3; ++asked) {
    QCOMPARE(model->index(0, hoursColumn).data(), QVariant(QString()));
    QCOMPARE(model->index(0, expirationColumn).data(), QVariant(QString()));
  }
  // Two unreadable texts, each asked for three times, give two lines and not six. The hours are
  // asked for first, so their line comes first.
  QCOMPARE(log.lines().size(), 2);
  QVERIFY(log.lines().at(0).contains(QLatin1String("the active hours of a key cannot be read")));
  QVERIFY(log.lines().at(1).contains(QLatin1String("the expiration date of a key cannot be read")));
  // A new fill starts the count afresh even with the same texts, so two more lines make four.
  fillKeyringRow(row, folder, descriptor);
  model->index(0, hoursColumn).data();
  model->index(0, expirationColumn).data();
  QCOMPARE(log.lines().size(), 4);
}

// A list row starts out disabled and gets its first cell enabled when a usable key is filled in.
// The clock is fixed because whether a key is usable depends on the current time.
void TestKeyItemModels::listRowShape() {
  const FixedClock clock("2020-01-15 12:00:00");
  DocumentKeysItemModel model;
  TreeItem *row = appendRow(model);
  QCOMPARE(row->columns().size(), 28);
  for (int column = 0; column < 28; ++column) {
    // Even the twenty box columns, 3 to 22, have no flags: the list shows the boxes but does not
    // let them be changed.
    QCOMPARE(int(row->flags(column)), 0);
    QCOMPARE(row->data(column, Qt::CheckStateRole).isValid(), column >= 3 && column <= 22);
  }
  // The heading is enabled and selectable while the key's own row is not; the permission rows
  // below it stay without flags even after the fill.
  QCOMPARE(int(row->child(0)->flags(0)), 0x21);
  QCOMPARE(row->child(0)->childCount(), 8);
  QCOMPARE(int(row->child(0)->child(0)->flags(0)), 0);

  DocumentKeysItemModel::setDocumentKey(row, keytest::documentKey(openDescriptor()));
  QCOMPARE(int(row->flags(0)), 0x21);
  // A usable key enables column 0 alone; the remaining cells of the row keep their 0.
  for (int column = 1; column < 28; ++column)
    QCOMPARE(int(row->flags(column)), 0);
  QCOMPARE(int(row->child(0)->child(0)->flags(0)), 0);
  QCOMPARE(row->child(0)->child(0)->data(0, Qt::CheckStateRole).toInt(), 2);
  QCOMPARE(row->data(0, Qt::DisplayRole).toString(), QStringLiteral("Plan"));
  QCOMPARE(row->data(1, Qt::DisplayRole).toString(), QStringLiteral("Lee, Ann"));
  QCOMPARE(row->data(26, Qt::DisplayRole).toString(), QStringLiteral("2019-05-01"));
  QCOMPARE(row->data(27, Qt::DisplayRole).toString(), QStringLiteral("9999-12-31"));

  FolderKeysItemModel folders;
  TreeItem *folderRow = appendRow(folders);
  // One column fewer than a document row, again for the missing Version, so Created is column 25
  // and Expiration 26.
  QCOMPARE(folderRow->columns().size(), 27);
  FolderKeysItemModel::setFolderKey(folderRow, keytest::folderKey(openDescriptor()));
  QCOMPARE(int(folderRow->flags(0)), 0x21);
  QCOMPARE(folderRow->data(0, Qt::DisplayRole).toString(), QStringLiteral("Plans"));
  QCOMPARE(folderRow->data(25, Qt::DisplayRole).toString(), QStringLiteral("2019-05-01"));
  QCOMPARE(folderRow->data(26, Qt::DisplayRole).toString(), QStringLiteral("12/31/99"));
}

// The number picks a branch of the switch in the test; 0 leaves the open descriptor as it is. An
// expired session is the one change here that keeps the key enabled.
void TestKeyItemModels::listEnabledState_data() {
  QTest::addColumn<int>("change");
  QTest::addColumn<bool>("enabled");
  QTest::newRow("usable") << 0 << true;
  QTest::newRow("status bit clear") << 1 << false;
  QTest::newRow("expired") << 2 << false;
  QTest::newRow("session expired only") << 3 << true;
  QTest::newRow("no View permission") << 4 << false;
  QTest::newRow("outside its hours") << 5 << false;
  QTest::newRow("inactive today") << 6 << false;
  QTest::newRow("unreadable creation date") << 7 << false;
  QTest::newRow("unreadable hours") << 8 << false;
  QTest::newRow("unreadable session date") << 9 << false;
  QTest::newRow("unreadable expiration date") << 10 << false;
}

void TestKeyItemModels::listEnabledState() {
  QFETCH(int, change);
  QFETCH(bool, enabled);
  const FixedClock clock("2020-01-15 12:00:00");  // Wednesday, 07:00 in New York
  SecurityDescriptor descriptor = openDescriptor();
  std::string creationDate = "2019-05-01 10:00:00.000000000000";
  switch (change) {
  case 1:
    // Clears bit 0, the status, and leaves all months and weekdays set.
    descriptor.set_active(0xFFFFE);
    break;
  case 2:
    // Midnight on the day of the clock has already passed in UTC and in New York, so the key has
    // expired.
    descriptor.set_expiration_date("2020-01-15 00:00:00.000000000000");
    break;
  case 3:
    // Sixty seconds from 10:00 end at 10:01, well before the clock's 12:00. The session is over,
    // yet the row stays enabled.
    descriptor.set_session_duration(60);
    descriptor.set_session_date("2020-01-15 10:00:00.000000000000");
    break;
  case 4:
    // Clears bit 0, View, and keeps the other permissions.
    descriptor.set_permissions(0xFFE);
    break;
  case 5:
    // The hours are judged in the key's region: 07:00 in New York is before 08:00, although 12:00
    // in UTC would lie between the two times.
    descriptor.set_active_from("08:00:00");
    descriptor.set_active_to("17:00:00");
    descriptor.set_active_region("America/New_York");
    break;
  case 6:
    // The fixed day is a Wednesday. Clearing its bit disables the key even though the month and
    // the status are still set.
    descriptor.set_active(0xFFFFF & ~(1u << Wednesday));
    break;
  case 7:
    // The creation date sets no limit on use, but a key whose creation date cannot be read is
    // still shown disabled.
    creationDate = "yesterday";
    break;
  case 8:
    descriptor.set_active_from("8 AM");
    descriptor.set_active_to("17:00:00");
    break;
  case 9:
    // A duration of 0 would mean no session limit, so one is set along with the date. The date
    // lacks its time of day and cannot be read.
    descriptor.set_session_duration(60);
    descriptor.set_session_date("2020-01-15");
    break;
  case 10:
    // 2020 is a leap year, but its February still ends on the 29th.
    descriptor.set_expiration_date("2020-02-30 00:00:00.000000000000");
    break;
  default:
    break;
  }
  DocumentKey documentKey = keytest::documentKey(descriptor);
  documentKey.set_document_key_creation_date(creationDate);
  FolderKey folderKey = keytest::folderKey(descriptor);
  folderKey.set_folder_key_creation_date(creationDate);

  DocumentKeysItemModel documents;
  TreeItem *documentRow = appendRow(documents);
  DocumentKeysItemModel::setDocumentKey(documentRow, documentKey);
  QCOMPARE(int(documentRow->flags(0)), enabled ? 0x21 : 0);
  // The model must report the same flags as the item, since a view asks the model.
  QCOMPARE(int(documents.flags(documents.index(0, 0))), enabled ? 0x21 : 0);

  // A folder key without the View permission is judged like a document key.
  FolderKeysItemModel folders;
  TreeItem *folderRow = appendRow(folders);
  FolderKeysItemModel::setFolderKey(folderRow, folderKey);
  QCOMPARE(int(folderRow->flags(0)), enabled ? 0x21 : 0);
}

// An unreadable key between two good ones is disabled and keeps its row. Its name and creation
// date are still shown, its expiration cell is empty, and the key after it is filled in as usual.
void TestKeyItemModels::listKeepsFillingAfterAnUnreadableKey() {
  const FixedClock clock("2020-01-15 12:00:00");
  SecurityDescriptor bad = openDescriptor();
  // The digits name a real day, but without the separators and the time the text cannot be read.
  bad.set_expiration_date("20200115");
  DocumentKeysItemModel model;
  const DocumentKey keys[] = {keytest::documentKey(openDescriptor()), keytest::documentKey(bad),
                              keytest::documentKey(openDescriptor())};
  for (const DocumentKey &key : keys)
    DocumentKeysItemModel::setDocumentKey(appendRow(model), key);
  QCOMPARE(model.rowCount(), 3);
  QCOMPARE(int(model.flags(model.index(0, 0))), 0x21);
  QCOMPARE(int(model.flags(model.index(1, 0))), 0);
  QCOMPARE(int(model.flags(model.index(2, 0))), 0x21);
  QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("Plan"));
  QCOMPARE(model.data(model.index(1, 26)).toString(), QStringLiteral("2019-05-01"));
  QCOMPARE(model.data(model.index(1, 27)).toString(), QString());
  QCOMPARE(model.data(model.index(2, 27)).toString(), QStringLiteral("9999-12-31"));
}

// The same row is filled repeatedly. Each fill has to set the enabled state both ways, or a row
// once enabled would stay so for an expired key.
void TestKeyItemModels::listRefillResetsEnabledState() {
  const FixedClock clock("2020-01-15 12:00:00");
  SecurityDescriptor expired = openDescriptor();
  expired.set_expiration_date("2020-01-01 00:00:00.000000000000");

  DocumentKeysItemModel documents;
  TreeItem *row = appendRow(documents);
  DocumentKeysItemModel::setDocumentKey(row, keytest::documentKey(openDescriptor()));
  QCOMPARE(int(row->flags(0)), 0x21);
  DocumentKeysItemModel::setDocumentKey(row, keytest::documentKey(expired));
  QCOMPARE(int(row->flags(0)), 0);
  DocumentKeysItemModel::setDocumentKey(row, keytest::documentKey(openDescriptor()));
  QCOMPARE(int(row->flags(0)), 0x21);

  FolderKeysItemModel folders;
  TreeItem *folderRow = appendRow(folders);
  FolderKeysItemModel::setFolderKey(folderRow, keytest::folderKey(openDescriptor()));
  FolderKeysItemModel::setFolderKey(folderRow, keytest::folderKey(expired));
  QCOMPARE(int(folderRow->flags(0)), 0);
}

// A list row gives back the key it was filled with, byte for byte, including fields without a
// column such as the audits and the properties.
void TestKeyItemModels::listReadsBackTheStoredKey() {
  const FixedClock clock("2020-01-15 12:00:00");
  SecurityDescriptor descriptor = openDescriptor();
  descriptor.set_session_date("2020-01-15 10:00:00.000000000000");
  descriptor.set_audits(3);
  DocumentKey key = keytest::documentKey(descriptor);
  key.set_document_key_properties(1);
  DocumentKeysItemModel model;
  TreeItem *row = appendRow(model);
  DocumentKeysItemModel::setDocumentKey(row, key);
  // Column 3 is the Active box. Clearing it must not change the key read back, unlike in the
  // keyring models, where a box decides its bit.
  model.setData(model.index(0, 3), Qt::Unchecked, Qt::CheckStateRole);
  DocumentKey readBack;
  QCOMPARE(DocumentKeysItemModel::documentKey(readBack, row).SerializeAsString(), key.SerializeAsString());

  FolderKeysItemModel folders;
  TreeItem *folderRow = appendRow(folders);
  const FolderKey folderKey = keytest::folderKey(descriptor);
  FolderKeysItemModel::setFolderKey(folderRow, folderKey);
  FolderKey folderReadBack;
  QCOMPARE(FolderKeysItemModel::folderKey(folderReadBack, folderRow).SerializeAsString(),
           folderKey.SerializeAsString());

  TreeItem empty;
  // readBack still holds the key read above, so a size of 0 shows that an item without a key
  // yields an empty message and not the previous one.
  QCOMPARE(DocumentKeysItemModel::documentKey(readBack, &empty).ByteSizeLong(), std::size_t(0));
}

void TestKeyItemModels::modelsNeverSortThemselves() {
  const FixedClock clock("2020-01-15 12:00:00");
  DocumentKeysItemModel documents;
  DocumentKeyItemModel keyring;
  FolderKeysItemModel folders;
  // The names arrive in neither rising nor falling order, so a sort in either direction would move
  // at least one row.
  for (const char *name : {"b", "c", "a"}) {
    DocumentKey key = keytest::documentKey(openDescriptor());
    key.set_document_key_document_name(name);
    // The keyring's first column shows the user, not the document, so the name goes into the last
    // name as well; the row then reads "b, Ann".
    key.set_document_key_user_last_name(name);
    DocumentKeysItemModel::setDocumentKey(appendRow(documents), key);
    DocumentKeyItemModel::setDocumentKey(appendRow(keyring), key);
    FolderKey folderKey = keytest::folderKey(openDescriptor());
    folderKey.set_folder_key_folder_name(name);
    FolderKeysItemModel::setFolderKey(appendRow(folders), folderKey);
  }
  // Each call must leave the rows where they are. Sorting is left to the proxies, and the
  // positions of rows in these models stay as they were filled.
  documents.sort(0);
  keyring.sort(0);
  folders.sort(0);
  QCOMPARE(documents.data(documents.index(0, 0)).toString(), QStringLiteral("b"));
  QCOMPARE(keyring.data(keyring.index(0, 0)).toString(), QStringLiteral("b, Ann"));
  QCOMPARE(folders.data(folders.index(2, 0)).toString(), QStringLiteral("a"));
}

// Alpha was created last, then Gamma, then Beta. The newest-first order, the order by name and the
// order of filling all differ, so a proxy that ignored its column would be noticed.
void TestKeyItemModels::proxiesSortByTheirColumns() {
  const FixedClock clock("2020-01-15 12:00:00");
  DocumentKeysItemModel documents;
  FolderKeysItemModel folders;
  const char *const created[] = {"2019-05-01 10:00:00.000000000000", "2019-05-03 10:00:00.000000000000",
                                 "2019-05-02 10:00:00.000000000000"};
  const char *const names[] = {"Beta", "Alpha", "Gamma"};
  for (int i = 0; i < 3; ++i) {
    DocumentKey key = keytest::documentKey(openDescriptor());
    key.set_document_key_creation_date(created[i]);
    key.set_document_key_document_name(names[i]);
    DocumentKeysItemModel::setDocumentKey(appendRow(documents), key);
    FolderKey folderKey = keytest::folderKey(openDescriptor());
    folderKey.set_folder_key_creation_date(created[i]);
    folderKey.set_folder_key_folder_name(names[i]);
    FolderKeysItemModel::setFolderKey(appendRow(folders), folderKey);
  }

  DocumentKeysItemProxyModel documentProxy;
  documentProxy.setSourceModel(&documents);
  documentProxy.sort(DocumentKeysItemModel::CreatedColumn, Qt::DescendingOrder);
  QCOMPARE(documentProxy.data(documentProxy.index(0, 0)).toString(), QStringLiteral("Alpha"));
  QCOMPARE(documentProxy.data(documentProxy.index(1, 0)).toString(), QStringLiteral("Gamma"));
  QCOMPARE(documentProxy.data(documentProxy.index(2, 0)).toString(), QStringLiteral("Beta"));
  documentProxy.sort(DocumentKeysItemModel::DocumentColumn, Qt::AscendingOrder);
  // Sorted by name, Alpha comes first, and its Created cell in column 26 shows 3 May.
  QCOMPARE(documentProxy.data(documentProxy.index(0, 26)).toString(), QStringLiteral("2019-05-03"));
  QCOMPARE(documents.data(documents.index(0, 0)).toString(), QStringLiteral("Beta"));  // the source keeps its order

  FolderKeysItemProxyModel folderProxy;
  folderProxy.setSourceModel(&folders);
  folderProxy.sort(FolderKeysItemModel::CreatedColumn, Qt::DescendingOrder);
  QCOMPARE(folderProxy.data(folderProxy.index(0, 0)).toString(), QStringLiteral("Alpha"));
  QCOMPARE(folderProxy.data(folderProxy.index(2, 0)).toString(), QStringLiteral("Beta"));
}

// The testers are attached while the models are empty and see the inserts, the sort, a ticked box
// and the removals. The document proxy has a tester of its own, since it has to pass on the
// changes of its source. Declared after the models, the testers are destroyed before them.
void TestKeyItemModels::modelsPassTheModelTester() {
  const FixedClock clock("2020-01-15 12:00:00");
  DocumentKeyItemModel keyring;
  FolderKeyItemModel folderKeyring;
  DocumentKeysItemModel documents;
  FolderKeysItemModel folders;
  DocumentKeysItemProxyModel documentProxy;
  documentProxy.setSourceModel(&documents);
  const QAbstractItemModelTester::FailureReportingMode mode = QAbstractItemModelTester::FailureReportingMode::QtTest;
  QAbstractItemModelTester keyringTester(&keyring, mode);
  QAbstractItemModelTester folderKeyringTester(&folderKeyring, mode);
  QAbstractItemModelTester documentsTester(&documents, mode);
  QAbstractItemModelTester foldersTester(&folders, mode);
  QAbstractItemModelTester proxyTester(&documentProxy, mode);
  for (int i = 0; i < 3; ++i) {
    DocumentKeyItemModel::setDocumentKey(appendRow(keyring), keytest::documentKey(openDescriptor()));
    FolderKeyItemModel::setFolderKey(appendRow(folderKeyring), keytest::folderKey(openDescriptor()));
    DocumentKeysItemModel::setDocumentKey(appendRow(documents), keytest::documentKey(openDescriptor()));
    FolderKeysItemModel::setFolderKey(appendRow(folders), keytest::folderKey(openDescriptor()));
  }
  documentProxy.sort(DocumentKeysItemModel::CreatedColumn, Qt::DescendingOrder);
  // Row 1, column 4 is the February box of the second key.
  keyring.setData(keyring.index(1, 4), Qt::Checked, Qt::CheckStateRole);
  keyring.removeRows(0, 1);
  // Removes rows from the source while the proxy is sorted, so the proxy must map the removed rows
  // to its own positions.
  documents.removeRows(1, 2);
}

// The models and the sorting proxies work without a window system, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestKeyItemModels)
#include "tst_keyitemmodels.moc"
