// The message list model and its proxy, on a computer set to New York time.
#include "keytestsupport.h"

#include "model/itemdatarole.h"
#include "model/messageitemmodel.h"
#include "model/recordmetatypes.h"
#include "model/treeitem.h"

#include "network/registry.h"

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QTranslator>
#include <QtTest>

namespace {

// The entries of the English catalogue that the message model reads.
class EnglishCatalogue : public QTranslator {
public:
  // A QTranslator without a loaded file calls itself empty, and installTranslator then returns
  // false. This one answers from code, so it has to report content.
  bool isEmpty() const override { return false; }
  // Looks up context and source text joined by a slash; the disambiguation and the plural number
  // are ignored.
  QString translate(const char *context, const char *sourceText, const char *, int) const override {
    const QByteArray key = QByteArray(context) + '/' + sourceText;
    if (key == "MessageItemModel/Me")
      return QStringLiteral(" Me");
    if (key == "QApplication/QDateTimeFormat")
      return QStringLiteral("yyyy-MM-dd HH:mm:ss");
    if (key == "QApplication/QDateFormat")
      return QStringLiteral("yyyy-MM-dd");
    if (key == "QApplication/QNullDate")
      return QStringLiteral("1753-01-01");
    // A null string means not found, and Qt then falls back to the source text. That is why
    // rowShape can expect plain headings such as From.
    return QString();
  }
};

// The author id that makes a row show Me instead of a name. initTestCase stores it in the
// registry.
constexpr std::uint32_t LoggedOnUser = 7;

// Builds a record whose id, name and subject are fixed, so tests vary only the author, dates and
// permissions. The dates are stored as given, which lets a test pass empty or unreadable text;
// readable ones are taken as UTC.
vorn::Message makeMessage(std::uint32_t author, const char *created, const char *modified, std::uint32_t permissions) {
  vorn::Message message;
  message.set_message_id(40);
  message.set_message_user_id(author);
  message.set_message_user_last_name("Lee");
  message.set_message_user_first_name("Ann");
  message.set_message_user_middle_name("B");
  // UTF-8 bytes of accented letters. A hex escape takes in any hex digits that follow it; the t
  // after the first letter is not one and ends the escape.
  message.set_message_subject("Plan \xc3\xa9t\xc3\xa9");
  message.set_message_creation_date(created);
  message.set_message_modification_date(modified);
  message.mutable_message_security_descriptor()->set_permissions(permissions);
  return message;
}

// The child count before the insertion is the index of the new last row. Going through insertRows
// rather than the tree makes the model announce the row to proxies and testers.
TreeItem *appendRow(MessageItemModel &model) {
  const int row = model.rootItem()->childCount();
  model.insertRows(row, 1);
  return model.rootItem()->child(row);
}

}  // namespace

// Checks the message list model, from an empty row through filling, editing and reading back to
// sorting by its proxy. appendRow adds an unfilled row, setMessage writes a record into it, and
// message() rebuilds the record with the permission boxes merged in. Tests of the many-row fill
// compare it with plain fills, because a shared FillTexts must not change what a row shows. Zone,
// translator and user id are shared by the whole run and are set before the first model is made.
class TestMessageItemModel : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void rowShape();
  void sender_data();
  void sender();
  void dates_data();
  void dates();
  void refillClearsModified();
  void permissionTicks();
  void indexes();
  void sortingIsTheProxys();
  void sortsAsTheDefaultProxy_data();
  void sortsAsTheDefaultProxy();
  void passesTheModelTester();

private:
  // installTranslator keeps only a pointer, so the catalogue is a member and lasts as long as the
  // test object.
  EnglishCatalogue m_catalogue;
};

// Times shown depend on the zone, date formats and Me on the translator, and the choice between Me
// and a name on the user id, so these three precede any fill.
void TestMessageItemModel::initTestCase() {
  keytest::setLocalZone("America/New_York");
  QCoreApplication::installTranslator(&m_catalogue);
  registry()->setUserId(LoggedOnUser);
}

// Deletes the singleton explicitly after the last test instead of leaving it to process exit.
void TestMessageItemModel::cleanupTestCase() { ACE_Singleton<Registry, ACE_Null_Mutex>::close(); }

void TestMessageItemModel::rowShape() {
  MessageItemModel model;
  QCOMPARE(model.columnCount(), 4);
  QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("From"));
  QCOMPARE(model.headerData(3, Qt::Horizontal).toString(), QStringLiteral("Modified"));
  // Nothing has been filled yet: the heading and its nine boxes come with the inserted row, so a
  // fill only has to set their states.
  const TreeItem *row = appendRow(model);
  QCOMPARE(row->columns().size(), 4);
  // 0x21 is selectable (0x1) plus enabled (0x20), so the cells are not editable. The permission
  // boxes below add user checkable (0x10), which makes 0x31.
  for (int column = 0; column < 4; ++column)
    QCOMPARE(int(row->flags(column)), 0x21);
  const TreeItem *heading = row->child(0);
  QCOMPARE(heading->data(0, Qt::DisplayRole).toString(), QStringLiteral("Permissions"));
  QCOMPARE(int(heading->flags(0)), 0x21);
  QCOMPARE(heading->childCount(), 9);
  QCOMPARE(heading->child(0)->data(0, Qt::DisplayRole).toString(), QStringLiteral("PermissionViewMessageContents"));
  QCOMPARE(heading->child(8)->data(0, Qt::DisplayRole).toString(), QStringLiteral("PermissionForward"));
  QCOMPARE(int(heading->child(8)->flags(0)), 0x31);
  QCOMPARE(heading->child(8)->data(0, Qt::CheckStateRole).toInt(), 0);
}

// For the logged-on user the name parts are ignored. For others the middle name is appended, and
// without one no trailing space may remain.
void TestMessageItemModel::sender_data() {
  QTest::addColumn<uint>("author");
  QTest::addColumn<QString>("middle");
  QTest::addColumn<QString>("text");
  QTest::newRow("the logged-on user") << uint(LoggedOnUser) << "B"
                                      << " Me";
  QTest::newRow("another user") << 9u << "B"
                                << "Lee, Ann B";
  QTest::newRow("no middle name") << 9u << ""
                                  << "Lee, Ann";
}

void TestMessageItemModel::sender() {
  QFETCH(uint, author);
  QFETCH(QString, middle);
  QFETCH(QString, text);
  vorn::Message message = makeMessage(author, "", "", 0);
  message.set_message_user_middle_name(middle.toStdString());
  MessageItemModel model;
  TreeItem *row = appendRow(model);
  MessageItemModel::setMessage(row, message);
  QCOMPARE(model.data(model.index(0, 0)).toString(), text);
  QCOMPARE(model.data(model.index(0, 1)).toString(), QString::fromUtf8("Plan \xc3\xa9t\xc3\xa9"));

  // One fill of many rows makes a sender's text once, but never keeps it for a row of another
  // author, nor for the same author under another name.
  const MessageItemModel::FillTexts fill;
  vorn::Message renamed = message;
  renamed.set_message_user_last_name("Lane");
  // Takes the opposite kind of author: where the row expects Me this one shows a name, and the
  // other way round.
  vorn::Message other = makeMessage(author == LoggedOnUser ? 9 : LoggedOnUser, "", "", 0);
  // The first message comes back after another author and after a new name. A text kept by author
  // id alone, or simply the last one made, would show up as a wrong row.
  const vorn::Message *const rows[] = {&message, &other, &message, &renamed, &message};
  for (const vorn::Message *each : rows) {
    const TreeItem *filled = MessageItemModel::setMessage(appendRow(model), *each, fill);
    // The expected text comes from a second row filled without the shared texts, so each pass
    // appends two rows.
    QCOMPARE(filled->data(0, Qt::DisplayRole).toString(),
             MessageItemModel::setMessage(appendRow(model), *each)->data(0, Qt::DisplayRole).toString());
  }
  // Row 0 is the first fill above, and the loop puts its shared fills in the odd rows. Row 1 is
  // therefore the first message and row 3 the other author.
  QCOMPARE(model.data(model.index(1, 0)).toString(), text);
  QVERIFY(model.data(model.index(3, 0)).toString() != text);
}

void TestMessageItemModel::dates_data() {
  QTest::addColumn<QString>("created");
  QTest::addColumn<QString>("modified");
  QTest::addColumn<QString>("createdText");
  // A QVariant rather than a text, so that a row can expect no value at all.
  QTest::addColumn<QVariant>("modifiedText");
  QTest::newRow("summer: four hours behind UTC")
      << "2019-05-01 12:00:00.000000000000"
      << "2019-05-02 09:30:00.000000000000"
      << "2019-05-01 08:00:00" << QVariant(QStringLiteral("2019-05-02 05:30:00"));
  // 03:00 UTC less five hours falls in the previous year. A modification date of 1 January 1753
  // stands for not modified and leaves the cell without a value.
  QTest::newRow("winter: five hours behind") << "2019-01-01 03:00:00.000000000000"
                                             << "1753-01-01 00:00:00.000000000000"
                                             << "2018-12-31 22:00:00" << QVariant();
  // New York jumps from 02:00 to 03:00 on this day. Read as local time 02:30 would not exist; read
  // as UTC it is 21:30 the evening before.
  QTest::newRow("a time the local clock skips reads in UTC") << "2019-03-10 02:30:00.000000000000"
                                                             << ""
                                                             << "2019-03-09 21:30:00" << QVariant();
  QTest::newRow("empty creation date") << ""
                                       << "garbage"
                                       << "" << QVariant();
  // Month 13 gives an empty text and no exception. The null date is recognised by its day, so
  // 12:00 counts as not modified just as midnight does above.
  QTest::newRow("unreadable creation date") << "2019-13-01 00:00:00"
                                            << "1753-01-01 12:00:00.0"
                                            << "" << QVariant();
}

void TestMessageItemModel::dates() {
  QFETCH(QString, created);
  QFETCH(QString, modified);
  QFETCH(QString, createdText);
  QFETCH(QVariant, modifiedText);
  MessageItemModel model;
  // The temporary byte arrays live until the end of this statement, and makeMessage has copied
  // their text into the record by then.
  const vorn::Message message = makeMessage(9, created.toLatin1().constData(), modified.toLatin1().constData(), 0);
  TreeItem *row = appendRow(model);
  MessageItemModel::setMessage(row, message);
  QCOMPARE(row->data(2, Qt::DisplayRole).toString(), createdText);
  QCOMPARE(row->data(3, Qt::DisplayRole), modifiedText);

  // A fill of many rows reads every row's dates with one reader, to the same texts.
  const MessageItemModel::FillTexts fill;
  const vorn::Message summer = makeMessage(9, "2019-07-01 16:00:00", "2019-07-01 17:00:00", 0);
  // The row under test sits between two summer rows. An unreadable date or another UTC offset in
  // the middle must not affect the third row: 16:00 UTC has to read 12:00 again.
  for (int each = 0; each < 3; ++each) {
    const bool isSummer = each != 1;
    TreeItem *filled = MessageItemModel::setMessage(appendRow(model), isSummer ? summer : message, fill);
    QCOMPARE(filled->data(2, Qt::DisplayRole).toString(),
             isSummer ? QStringLiteral("2019-07-01 12:00:00") : createdText);
    QCOMPARE(filled->data(3, Qt::DisplayRole),
             isSummer ? QVariant(QStringLiteral("2019-07-01 13:00:00")) : modifiedText);
  }
}

// A row can be filled again with a newer record. The second fill has no modification time and must
// remove the old text, or 05:30 would stay on show.
void TestMessageItemModel::refillClearsModified() {
  MessageItemModel model;
  TreeItem *row = appendRow(model);
  MessageItemModel::setMessage(
      row, makeMessage(9, "2019-05-01 12:00:00.000000000000", "2019-05-02 09:30:00.000000000000", 0));
  QCOMPARE(row->data(3, Qt::DisplayRole).toString(), QStringLiteral("2019-05-02 05:30:00"));
  MessageItemModel::setMessage(
      row, makeMessage(9, "2019-05-01 12:00:00.000000000000", "1753-01-01 00:00:00.000000000000", 0));
  QVERIFY(!row->data(3, Qt::DisplayRole).isValid());
}

void TestMessageItemModel::permissionTicks() {
  MessageItemModel model;
  TreeItem *row = appendRow(model);
  // 0x3F9 is bit 0 and bits 3 to 9, the eight boxes expected to be ticked. 0x10000 is a bit
  // without a box, there to show that it survives the way back.
  const vorn::Message stored = makeMessage(9, "", "", 0x3F9 | 0x10000);
  MessageItemModel::setMessage(row, stored);
  const TreeItem *heading = row->child(0);
  for (int i = 0; i < 9; ++i)
    QCOMPARE(heading->child(i)->data(0, Qt::CheckStateRole).toInt(), i < 8 ? 2 : 0);
  // Reading an unedited row back must give the stored record byte for byte, including bit 16,
  // which no box shows.
  QCOMPARE(MessageItemModel::message(row).SerializeAsString(), stored.SerializeAsString());

  // Read from the inside out: the message row, its Permissions heading, then the ninth box.
  const QModelIndex forward = model.index(8, 0, model.index(0, 0, model.index(0, 0)));
  QVERIFY(model.setData(forward, Qt::Checked, Qt::CheckStateRole));
  vorn::Message edited = MessageItemModel::message(row);
  // The ninth box adds bit 10 (0x400), so 0x3F9 becomes 0x7F9.
  QCOMPARE(edited.message_security_descriptor().permissions(), 0x7F9u | 0x10000u);
  // Putting the old permissions back and comparing bytes covers the remaining fields without
  // listing them.
  edited.mutable_message_security_descriptor()->set_permissions(stored.message_security_descriptor().permissions());
  QCOMPARE(edited.SerializeAsString(), stored.SerializeAsString());  // nothing else changed

  const QModelIndex view = model.index(0, 0, model.index(0, 0, model.index(0, 0)));
  // A partial tick counts as not checked: bit 0 goes and 0x7F9 becomes 0x7F8.
  model.setData(view, Qt::PartiallyChecked, Qt::CheckStateRole);
  QCOMPARE(MessageItemModel::message(row).message_security_descriptor().permissions(), 0x7F8u | 0x10000u);

  // The next fill resets the boxes to the record.
  MessageItemModel::setMessage(row, stored);
  QCOMPARE(MessageItemModel::message(row).message_security_descriptor().permissions(), 0x3F9u | 0x10000u);
}

// messageIndexOf climbs from a heading or a box to column 0 of its message row. For an index that
// is already a message, and for an invalid one, it returns an invalid index, so callers have to
// ask isMessageIndex first.
void TestMessageItemModel::indexes() {
  MessageItemModel model;
  MessageItemModel::setMessage(appendRow(model), makeMessage(9, "", "", 0));
  // A column other than 0, to show that any cell of a top-level row counts as a message.
  const QModelIndex message = model.index(0, 2);
  const QModelIndex heading = model.index(0, 0, model.index(0, 0));
  const QModelIndex permission = model.index(3, 0, heading);
  QVERIFY(!MessageItemModel::messageIndexOf(model.index(0, 0)).isValid());
  QCOMPARE(MessageItemModel::messageIndexOf(heading), model.index(0, 0));
  QCOMPARE(MessageItemModel::messageIndexOf(permission), model.index(0, 0));
  QVERIFY(!MessageItemModel::messageIndexOf(QModelIndex()).isValid());
  QVERIFY(MessageItemModel::isMessageIndex(message));
  QVERIFY(!MessageItemModel::isMessageIndex(heading));
  QVERIFY(!MessageItemModel::isMessageIndex(permission));
  QVERIFY(!MessageItemModel::isMessageIndex(QModelIndex()));

  // Through the proxy as the browser does.
  MessageItemProxyModel proxy;
  proxy.setSourceModel(&model);
  const QModelIndex proxyPermission = proxy.mapFromSource(permission);
  // Given a proxy index, messageIndexOf returns a proxy index as well; mapToSource accepts only
  // indexes of its own proxy.
  QCOMPARE(proxy.mapToSource(MessageItemModel::messageIndexOf(proxyPermission)), model.index(0, 0));
}

void TestMessageItemModel::sortingIsTheProxys() {
  MessageItemModel model;
  const char *const created[] = {"2019-05-01 12:00:00.000000000000", "2019-05-03 12:00:00.000000000000",
                                 "2019-05-02 12:00:00.000000000000"};
  for (const char *date : created)
    MessageItemModel::setMessage(appendRow(model), makeMessage(9, date, "", 0));
  // Sorting the model itself must leave its rows as they are. Row 0 is still the first one
  // appended, 1 May, even though descending order would put 3 May there.
  model.sort(2, Qt::DescendingOrder);
  QCOMPARE(model.data(model.index(0, 2)).toString(), QStringLiteral("2019-05-01 08:00:00"));
  MessageItemProxyModel proxy;
  proxy.setSourceModel(&model);
  proxy.sort(MessageItemModel::CreatedColumn, Qt::DescendingOrder);
  QCOMPARE(proxy.data(proxy.index(0, 2)).toString(), QStringLiteral("2019-05-03 08:00:00"));
  QCOMPARE(proxy.data(proxy.index(2, 2)).toString(), QStringLiteral("2019-05-01 08:00:00"));
}

// Crosses each column with both orders and both case settings. The enum values are cast to int to
// match the column types.
void TestMessageItemModel::sortsAsTheDefaultProxy_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("order");
  QTest::addColumn<int>("caseSensitivity");
  for (int column = 0; column < MessageItemModel::ColumnCount; ++column) {
    for (int order : {int(Qt::AscendingOrder), int(Qt::DescendingOrder)}) {
      for (int cs : {int(Qt::CaseSensitive), int(Qt::CaseInsensitive)}) {
        QTest::addRow("column %d, %s, %s", column, order == Qt::AscendingOrder ? "ascending" : "descending",
                      cs == Qt::CaseSensitive ? "case sensitive" : "case insensitive")
            << column << order << cs;
      }
    }
  }
}

// The message proxy reads the rows' texts in place; it orders them exactly as a plain proxy
// that compares the display values does, rows without a "Modified" time and rows with no
// message among them.
void TestMessageItemModel::sortsAsTheDefaultProxy() {
  QFETCH(int, column);
  QFETCH(int, order);
  QFETCH(int, caseSensitivity);
  MessageItemModel model;
  struct Row {
    std::uint32_t author;
    const char *last;
    const char *subject;
    const char *created;
    const char *modified;
  };
  // The first and last rows show the same texts, which makes a tie, and lee against Lee or alpha
  // against Alpha sort differently by case setting. The row of the logged-on user sorts by Me, not
  // by its name.
  const Row rows[] = {{9, "lee", "beta", "2019-05-01 12:00:00", "1753-01-01 00:00:00"},
                      {LoggedOnUser, "Lee", "Alpha", "2019-05-03 12:00:00", "2019-05-04 12:00:00"},
                      {9, "Lee", "alpha", "2019-05-01 12:00:00", "2019-05-02 12:00:00"},
                      {10, "Abel", "Beta", "2019-05-02 12:00:00", ""},
                      {9, "lee", "beta", "2019-05-01 12:00:00", "1753-01-01 00:00:00"}};
  std::uint32_t id = 40;
  for (const Row &row : rows) {
    vorn::Message message = makeMessage(row.author, row.created, row.modified, 0);
    message.set_message_id(id++);
    message.set_message_user_last_name(row.last);
    message.set_message_subject(row.subject);
    MessageItemModel::setMessage(appendRow(model), message);
  }
  // Sorting must also cope with a row that has no record behind it.
  appendRow(model);  // a row not filled: it shows no texts of its own
  MessageItemProxyModel proxy;
  QSortFilterProxyModel plain;
  // The cast gives both list entries one pointer type, which the braced list needs to be deduced.
  for (QSortFilterProxyModel *each : {static_cast<QSortFilterProxyModel *>(&proxy), &plain}) {
    each->setSortCaseSensitivity(Qt::CaseSensitivity(caseSensitivity));
    each->setSourceModel(&model);
    each->sort(column, Qt::SortOrder(order));
  }
  QCOMPARE(proxy.rowCount(), plain.rowCount());
  // Compares source row numbers and not texts: two tied rows in swapped order would look the same
  // by their texts.
  for (int row = 0; row < proxy.rowCount(); ++row)
    QCOMPARE(proxy.mapToSource(proxy.index(row, 0)).row(), plain.mapToSource(plain.index(row, 0)).row());
}

// There are no comparisons here: the two testers watch the model and the proxy and report a broken
// index, parent or signal as a test failure. They must be attached before the changes below, and
// they are destroyed before the models they watch.
void TestMessageItemModel::passesTheModelTester() {
  MessageItemModel model;
  MessageItemProxyModel proxy;
  proxy.setSourceModel(&model);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
  QAbstractItemModelTester proxyTester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
  // Sorted while still empty, so the fills that follow make the proxy place and move rows as they
  // change.
  proxy.sort(MessageItemModel::CreatedColumn, Qt::DescendingOrder);
  for (int i = 0; i < 3; ++i)
    MessageItemModel::setMessage(appendRow(model),
                                 makeMessage(i == 1 ? LoggedOnUser : 9, "2019-05-01 12:00:00.0", "", 0x307));
  // Ticks a box two levels below the second message, which exercises change signals deep in the
  // tree; the removal that follows takes out a row together with its children.
  model.setData(model.index(2, 0, model.index(0, 0, model.index(1, 0))), Qt::Checked, Qt::CheckStateRole);
  model.removeRows(0, 1);
}

// The QCoreApplication made here exists before the test object, as installing the translator
// requires. Item models need no GUI.
QTEST_GUILESS_MAIN(TestMessageItemModel)
#include "tst_messageitemmodel.moc"
