// The folder, folder-key and message search dialogs with the server answered in-process:
// the frame and its buttons, the select requests each search sends (tables, where and order
// fragments, opcodes), how replies fill the result table, what a failed exchange leaves, the
// reset and the records Open hands back.
//
// Runs with TZ=Europe/Berlin (set by ctest), so that local dates differ from UTC ones.

#include "tests/testsupport/directserver.h"
#include "tests/testsupport/searchcriteria.h"
#include "editor/documentsearchtableview.h"
#include "editor/folderdocumentsearchdialog.h"
#include "editor/folderkeydocumentsearchdialog.h"
#include "model/itemdatarole.h"
#include "editor/messagesearchdialog.h"
#include "editor/messagesearchtableview.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "network/serverrequest.h"

#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectmessagereply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QTranslator>
#include <QtTest>

#include <deque>
#include <memory>

namespace {

// The signed-in user of every test. The number returns in the expected where fragments, and
// records of another owner get a row without cells.
constexpr std::uint32_t UserId = 100;
// A modification date with this value is shown as an empty cell, not as a date.
const std::string NeverModified = "1753-01-01 00:00:00.000000000000";

// One request as the server saw it.
struct Seen {
  int major = 0;
  int minor = 0;
  std::string body;
};

// Answers each request with the next scripted body; a null body (or none left) gives no
// answer at all, as a server that cannot be reached.
class ScriptedServer {
public:
  // The handler captures this, so a ScriptedServer must stay where it was built; the test class
  // holds it through a unique_ptr for that.
  ScriptedServer()
      : m_server([this](const DirectServer::Request &request) {
          // Recorded before the answer is chosen, so requests that get no answer count in seen as
          // well.
          seen.push_back(Seen{request.majorOpcode, request.minorOpcode, request.body});
          DirectServer::Reply reply;
          // The empty check must come first, since front() on an empty deque is undefined. The
          // test is isNull and not isEmpty: a body of zero bytes is still an answer.
          reply.silent = replies.empty() || replies.front().isNull();
          // A null entry is taken off the queue too, so one scripted silence covers exactly one
          // request and the next request gets the next entry.
          if (!replies.empty()) {
            reply.body = replies.front().toStdString();
            replies.pop_front();
          }
          return reply;
        }) {}

  template <typename Reply>
  void queue(const Reply &reply) {
    // A message with no fields set serializes to zero bytes. Built from a pointer and a length,
    // the QByteArray is then empty but not null, so the handler sends it as a real reply.
    const std::string bytes = reply.SerializeAsString();
    replies.push_back(QByteArray(bytes.data(), static_cast<int>(bytes.size())));
  }
  void queueNoAnswer() { replies.push_back(QByteArray()); }
  // Takes bytes as they are, for replies that are not valid messages. A null array passed here
  // would count as silence.
  void queueRaw(const QByteArray &body) { replies.push_back(body); }

  std::vector<Seen> seen;
  std::deque<QByteArray> replies;

private:
  // Declared after seen and replies, so it is built after them and destroyed before them; its
  // handler cannot touch a container that is already gone.
  DirectServer m_server;
};

// The dates are UTC texts as the server sends them. Passing another owner makes a record that the
// dialog must not show.
Document document(std::uint32_t id, const std::string &name, const std::string &created, const std::string &modified,
                  std::uint32_t owner = UserId) {
  Document record;
  record.set_document_id(id);
  record.set_document_user_id(owner);
  record.set_document_name(name);
  record.set_document_creation_date(created);
  record.set_document_modification_date(modified);
  return record;
}

// The author's name is the same whatever the author id, and no middle name is set; tests that need
// a middle name or a modification date change the record afterwards.
vorn::Message message(std::uint32_t id, std::uint32_t author, const std::string &subject, const std::string &created) {
  vorn::Message record;
  record.set_message_id(id);
  record.set_message_user_id(author);
  record.set_message_user_first_name("Alice");
  record.set_message_user_last_name("Archer");
  record.set_message_subject(subject);
  record.set_message_creation_date(created);
  record.set_message_modification_date(NeverModified);
  return record;
}

QDialogButtonBox *buttons(QDialog *dialog) { return dialog->findChild<QDialogButtonBox *>(); }
// Search is the button box's Apply button and Open its Ok button. Finding them by role keeps the
// tests independent of the translated labels.
QPushButton *searchButton(QDialog *dialog) { return buttons(dialog)->button(QDialogButtonBox::Apply); }
QPushButton *openButton(QDialog *dialog) { return buttons(dialog)->button(QDialogButtonBox::Ok); }
QTableWidget *results(QDialog *dialog) { return dialog->findChild<QTableWidget *>(); }

// Asking for the base class finds the document and the message variant alike, so one helper serves
// all the dialogs.
SearchTableView *criteria(QDialog *dialog) { return dialog->findChild<SearchTableView *>(); }

// The shown texts of a result row.
QStringList rowTexts(QTableWidget *table, int row) {
  QStringList texts;
  for (int column = 0; column < table->columnCount(); ++column) {
    const QTableWidgetItem *item = table->item(row, column);
    texts << (item != nullptr ? item->text() : QStringLiteral("<none>"));
  }
  return texts;
}

QStringList headerTexts(QTableWidget *table) {
  QStringList texts;
  for (int column = 0; column < table->columnCount(); ++column)
    texts << table->horizontalHeaderItem(column)->text();
  return texts;
}

// Item views take mouse events on their viewport, and visualRect gives viewport coordinates. The
// dialog must be shown and the cell visible for the click to land on it.
void clickCell(QTableWidget *table, int row, int column) {
  QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                    table->visualRect(table->model()->index(row, column)).center());
}

// Copied into a plain vector so that one comparison covers the number, the text and the order of
// the fragments.
std::vector<std::string> whereOf(const SqlClauses &clauses) {
  return {clauses.where_clause().begin(), clauses.where_clause().end()};
}

}  // namespace

class TestSearchDialogs : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void documentDialogFrame();
  void titles_data();
  void titles();
  void folderRequest_data();
  void folderRequest();
  void resultRows();
  void resultDatesAcrossOneFill();
  void sortingKeepsRecordsTogether();
  void untouchedCriteriaSendNothing();
  void failedExchangeKeepsRows();
  void selectionAndOpen();
  void resetKeepsChoices();
  void folderKeySearch();
  void folderKeySearchBoldRows_data();
  void folderKeySearchBoldRows();
  void messageDialogFrame();
  void messageRequests();
  void messageRows();

private:
  // installTranslator does not take ownership, so the translator is a member and lives as long as
  // the whole run.
  QTranslator m_translator;
  std::unique_ptr<ScriptedServer> m_server;
  // Tests change this folder before they build a dialog from it; init puts it back to the default,
  // whose id 0 is the home folder.
  Folder m_folder;
  FolderKey m_folderKey;
};

// The tests compare visible English texts, which come from this catalogue. If it cannot be loaded,
// the failed check here makes QtTest skip all the tests.
void TestSearchDialogs::initTestCase() {
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

// Gives each test a fresh registry, request state and server. The user id has to be set after the
// singleton is closed, because closing discards the registry that held it.
void TestSearchDialogs::init() {
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  registry()->setUserId(UserId);
  resetServerRequestState();
  // The new script is empty, so a search that a test did not prepare for gets no answer instead of
  // a reply left from an earlier test.
  m_server = std::make_unique<ScriptedServer>();
  // Names under .invalid are reserved and never resolve; the host only has to be set, as the
  // answers come from within the process.
  setServerHost("server.invalid");
  QVERIFY(setServerPort(4433));
  m_folder = Folder();
  m_folderKey = FolderKey();
}

// QtTest runs this after failed tests as well, so a broken test does not pass its server or user
// id on to the next one.
void TestSearchDialogs::cleanup() {
  m_server.reset();
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
}

// Checks the state before any input: one criteria row, "all of" chosen, no results, and Open
// disabled because nothing is selected.
void TestSearchDialogs::documentDialogFrame() {
  FolderDocumentSearchDialog dialog(m_folder);
  const auto radios = dialog.findChildren<QRadioButton *>();
  QCOMPARE(radios.size(), 2);
  QCOMPARE(radios[0]->text(), QStringLiteral("All of the following"));
  QCOMPARE(radios[1]->text(), QStringLiteral("Any of the following"));
  QVERIFY(radios[0]->isChecked());
  QVERIFY(!radios[1]->isChecked());
  QCOMPARE(dialog.findChild<QGroupBox *>()->title(), QStringLiteral("Search for"));
  auto *subfolders = dialog.findChild<QCheckBox *>();
  QCOMPARE(subfolders->text(), QStringLiteral("Search subfolders"));
  QVERIFY(!subfolders->isChecked());
  QCOMPARE(subfolders->parentWidget(), dialog.findChild<QGroupBox *>());

  QCOMPARE(criteria(&dialog)->standardItemModel()->rowCount(), 1);
  QVERIFY(qobject_cast<DocumentSearchTableView *>(criteria(&dialog)) != nullptr);
  QCOMPARE(headerTexts(results(&dialog)), (QStringList{"Document Name", "Creation Date", "Modification Date"}));
  QCOMPARE(results(&dialog)->rowCount(), 0);
  QCOMPARE(results(&dialog)->editTriggers(), QAbstractItemView::NoEditTriggers);
  QCOMPARE(searchButton(&dialog)->text(), QStringLiteral("Search"));
  QCOMPARE(openButton(&dialog)->text(), QStringLiteral("Open"));
  QVERIFY(!openButton(&dialog)->isEnabled());
  // focusWidget works on a dialog that was never shown: it returns the child that would have the
  // focus once the window is active.
  QCOMPARE(dialog.focusWidget(), searchButton(&dialog));
  QCOMPARE(dialog.minimumSize(), QSize(640, 480));
  // Building the dialog alone must not contact the server; only a search may.
  QVERIFY(m_server->seen.empty());
}

void TestSearchDialogs::titles_data() {
  QTest::addColumn<int>("folderId");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("title");
  // Folder id 0 is the home folder, whose title uses a fixed text; the name stored in the record
  // plays no part.
  QTest::newRow("home") << 0 << "ignored"
                        << "Search for Documents in 'Home Folder'";
  QTest::newRow("named") << 7 << QString::fromUtf8("Bücher") << QString::fromUtf8("Search for Documents in 'Bücher'");
}

void TestSearchDialogs::titles() {
  QFETCH(int, folderId);
  QFETCH(QString, name);
  QFETCH(QString, title);
  m_folder.set_folder_id(folderId);
  m_folder.set_folder_name(name.toStdString());
  FolderDocumentSearchDialog dialog(m_folder);
  QCOMPARE(dialog.windowTitle(), title);

  // The folder-key dialog sets no window title of its own.
  FolderKeyDocumentSearchDialog keyDialog(m_folderKey);
  QCOMPARE(keyDialog.windowTitle(), QString());
}

// The folder condition is the last where fragment, after the criteria and the owner. An empty cte
// column means that the request must not carry the clause at all.
void TestSearchDialogs::folderRequest_data() {
  QTest::addColumn<int>("folderId");
  QTest::addColumn<bool>("subfolders");
  QTest::addColumn<QStringList>("folderCondition");
  QTest::addColumn<QString>("cte");
  QTest::newRow("home") << 0 << false << QStringList{"document_folder_id = 0"} << QString();
  // The recursion starts with the direct children of the folder at depth 1 and then adds their
  // children, so the folder itself is not in vorn_cte. That is why the condition also names its
  // id. The depth guard lets depth + 1 reach at most 2147483647, the largest 32-bit integer, so
  // the addition cannot overflow.
  QTest::newRow("home and below")
      << 0 << true << QStringList{"(document_folder_id = 0 OR document_folder_id IN (SELECT folder_id FROM vorn_cte))"}
      << "WITH vorn_cte (depth, folder_id) AS (SELECT 1, folder_id FROM vorn_folder WHERE folder_parent_id = 0 "
         "UNION ALL SELECT parent.depth + 1, child.folder_id FROM vorn_folder AS child, vorn_cte AS parent "
         "WHERE child.folder_parent_id = parent.folder_id AND parent.depth < 2147483647)";
  QTest::newRow("folder") << 42 << false << QStringList{"document_folder_id = 42"} << QString();
  // The same text with 42 in both places: the direct id test and the parent test that starts the
  // recursion.
  QTest::newRow("folder and below")
      << 42 << true
      << QStringList{"(document_folder_id = 42 OR document_folder_id IN (SELECT folder_id FROM vorn_cte))"}
      << "WITH vorn_cte (depth, folder_id) AS (SELECT 1, folder_id FROM vorn_folder WHERE folder_parent_id = 42 "
         "UNION ALL SELECT parent.depth + 1, child.folder_id FROM vorn_folder AS child, vorn_cte AS parent "
         "WHERE child.folder_parent_id = parent.folder_id AND parent.depth < 2147483647)";
}

void TestSearchDialogs::folderRequest() {
  QFETCH(int, folderId);
  QFETCH(bool, subfolders);
  QFETCH(QStringList, folderCondition);
  QFETCH(QString, cte);
  m_folder.set_folder_id(folderId);
  FolderDocumentSearchDialog dialog(m_folder);
  dialog.findChild<QCheckBox *>()->setChecked(subfolders);
  // The numbers are row, subject and predicate, here the first row with name and equal. The
  // apostrophe tests the quoting: it must arrive doubled, as 'O''Brien', or it would end the SQL
  // literal early.
  setSearchCriterion(&dialog, 0, 0, 0, QStringLiteral("O'Brien"));
  // Even an empty reply has to be queued, since without one the search would count as unanswered.
  m_server->queue(SelectDocumentReply());

  searchButton(&dialog)->click();

  QCOMPARE(m_server->seen.size(), std::size_t{1});
  QCOMPARE(m_server->seen[0].major, int{common::SelectDocument});
  QCOMPARE(m_server->seen[0].minor, int{common::NoOp});
  SelectDocumentRequest request;
  QVERIFY(request.ParseFromString(m_server->seen[0].body));
  QCOMPARE(request.table_name_size(), 1);
  QCOMPARE(request.table_name(0), std::string("vorn_document"));
  // The order matters, because the vectors are compared element by element: criteria first, then
  // the owner, then the folder.
  std::vector<std::string> where{"((document_name = 'O''Brien'))", "document_user_id = 100"};
  for (const QString &condition : folderCondition)
    where.push_back(condition.toStdString());
  QCOMPARE(whereOf(request.sql_clauses()), where);
  QCOMPARE(request.sql_clauses().order_by_clause_size(), 1);
  QCOMPARE(request.sql_clauses().order_by_clause(0), std::string("document_name"));
  // An unset protobuf string reads as empty, so the text alone could not tell a missing clause
  // from an empty one. Both presence and text are checked.
  QCOMPARE(request.sql_clauses().has_common_table_expression_clause(), !cte.isEmpty());
  QCOMPARE(QString::fromStdString(request.sql_clauses().common_table_expression_clause()), cte);
  QVERIFY(request.document_columns().has_document_name());
  // The list shows names and dates only, so the search must not ask for the document bodies.
  QVERIFY(!request.document_columns().has_document_body());
}

// Four records arrive and four rows appear, but only two are filled. Gamma belongs to another user
// and Delta's creation date cannot be read, so each of them leaves a row without items.
void TestSearchDialogs::resultRows() {
  FolderDocumentSearchDialog dialog(m_folder);
  setSearchCriterion(&dialog, 0, 0, 2, QStringLiteral("%"));
  SelectDocumentReply reply;
  // Late in the evening UTC is the next day in Berlin.
  *reply.add_document() = document(1, "Beta", "2019-03-05 23:30:00.000000000000", NeverModified);
  // 23:10 UTC on 2 February is 00:10 on the 3rd in Berlin, the date the cell must show.
  Document alpha = document(2, "Alpha", "2019-01-01 10:00:00.000000000000", "2019-02-02 23:10:00.000000000000");
  // No cell shows the description or the permissions; they are set to prove that the stored record
  // is complete and not rebuilt from the visible columns.
  alpha.set_document_description("described");
  alpha.mutable_document_security_descriptor()->set_permissions(0x85);
  *reply.add_document() = alpha;
  *reply.add_document() = document(3, "Gamma", "2019-01-01 10:00:00.000000000000", NeverModified, 999);
  *reply.add_document() = document(4, "Delta", "garbage", NeverModified);
  m_server->queue(reply);

  searchButton(&dialog)->click();

  QTableWidget *table = results(&dialog);
  QCOMPARE(table->rowCount(), 4);
  QList<QStringList> filled;
  int empty = 0;
  for (int row = 0; row < table->rowCount(); ++row) {
    // Blank rows are counted wherever they stand, so this test does not depend on where sorting
    // puts them.
    if (table->item(row, 0) == nullptr) {
      ++empty;
      QCOMPARE(rowTexts(table, row), (QStringList{"<none>", "<none>", "<none>"}));
      continue;
    }
    filled << rowTexts(table, row);
    const Document record = table->item(row, 0)->data(DocumentDataRole).value<Document>();
    // Ids were given as 1 to 4 in reply order, so id - 1 is the index of the same record in the
    // reply.
    QCOMPARE(QString::fromStdString(record.document_name()), table->item(row, 0)->text());
    // The row keeps the whole record the reply carried.
    QCOMPARE(QByteArray::fromStdString(record.SerializeAsString()).toHex(),
             QByteArray::fromStdString(reply.document(int(record.document_id()) - 1).SerializeAsString()).toHex());
    // Only the name cell carries the record; the two date cells hold text alone.
    QVERIFY(!table->item(row, 1)->data(DocumentDataRole).isValid());
    QVERIFY(!table->item(row, 2)->data(DocumentDataRole).isValid());
  }
  QCOMPARE(empty, 2);
  // Alpha comes before Beta although the reply lists Beta first, so the table sorts by name from
  // the start. Beta's 23:30 UTC on 5 March is 00:30 on the 6th.
  QCOMPARE(filled, (QList<QStringList>{{"Alpha", "2019-01-01", "2019-02-03"}, {"Beta", "2019-03-06", ""}}));
  // A search moves the focus from the button to the results.
  QCOMPARE(dialog.focusWidget(), table);
}

// The dates of many rows of one fill, in Berlin time: rows share dates, straddle the changes
// of the clock and come in no order; each cell is the local date of its own instant.
void TestSearchDialogs::resultDatesAcrossOneFill() {
  // One record together with the two date cells expected for it. The names run from a to h, so the
  // order by name is the order of the array.
  struct Row {
    const char *name;
    const char *created;
    const char *modified;
    const char *creationCell;
    const char *modificationCell;
  };
  // Most rows put one second on either side of a local midnight: 22:59:59 UTC in winter is
  // 23:59:59 in Berlin, and 23:00:00 is already the next day. Row e repeats the creation time of
  // row a, and row f lies before 1970 in UTC but after it in local time. These texts have no
  // fraction of a second, unlike those in resultRows, and must be read just as well.
  const Row rows[] = {
      {"a", "2019-03-30 22:59:59", "2019-03-30 23:00:00", "2019-03-30", "2019-03-31"},  // CET: midnight at 23:00
      {"b", "2019-03-31 21:59:59", "2019-03-31 22:00:00", "2019-03-31", "2019-04-01"},  // CEST: midnight at 22:00
      {"c", "2019-10-26 21:59:59", "2019-10-26 22:00:00", "2019-10-26", "2019-10-27"},
      {"d", "2019-10-27 22:59:59", "2019-10-27 23:00:00", "2019-10-27", "2019-10-28"},
      {"e", "2019-03-30 22:59:59", "1753-01-01 00:00:00", "2019-03-30", ""},
      {"f", "1969-12-31 23:30:00", "2099-07-01 21:59:59", "1970-01-01", "2099-07-01"},
      {"g", "2019-03-30 23:00:00", "2099-07-01 22:00:00", "2019-03-31", "2099-07-02"},
      {"h", "2024-12-31 23:00:00", "2019-10-26 21:59:59", "2025-01-01", "2019-10-26"},
  };
  FolderDocumentSearchDialog dialog(m_folder);
  setSearchCriterion(&dialog, 0, 0, 2, QStringLiteral("%"));
  SelectDocumentReply reply;
  // Counts the ids up from 1; the check below goes by name order and does not use them.
  std::uint32_t id = 1;
  for (const Row &row : rows)
    *reply.add_document() = document(id++, row.name, row.created, row.modified);
  m_server->queue(reply);

  searchButton(&dialog)->click();

  QTableWidget *table = results(&dialog);
  QCOMPARE(table->rowCount(), int(std::size(rows)));
  for (int row = 0; row < table->rowCount(); ++row) {
    const Row &expected = rows[row];  // sorted by name, as listed
    QCOMPARE(rowTexts(table, row), (QStringList{expected.name, expected.creationCell, expected.modificationCell}));
  }
}

// A QTableWidget with sorting enabled may move a row as soon as a cell in the sorted column is
// set, so the later cells of a record could land in another row. The test sorts by a column other
// than the first before filling, which would bring out such a mix.
void TestSearchDialogs::sortingKeepsRecordsTogether() {
  FolderDocumentSearchDialog dialog(m_folder);
  setSearchCriterion(&dialog, 0, 0, 2, QStringLiteral("%"));
  SelectDocumentReply reply;
  *reply.add_document() = document(1, "b", "2019-01-03 10:00:00.000000000000", NeverModified);
  *reply.add_document() = document(2, "c", "2019-01-01 10:00:00.000000000000", "2019-05-05 10:00:00.000000000000");
  *reply.add_document() = document(3, "a", "2019-01-02 10:00:00.000000000000", "2019-04-04 10:00:00.000000000000");
  // The same reply serves both searches, so any difference between the two lists comes from the
  // sorting.
  m_server->queue(reply);
  m_server->queue(reply);
  QTableWidget *table = results(&dialog);
  // The user sorted by creation date, newest first, before searching.
  table->sortByColumn(1, Qt::DescendingOrder);

  searchButton(&dialog)->click();

  // Creation dates from 3 January down to 1 January, with each name and modification date still
  // beside its own date.
  const QList<QStringList> expected{
      {"b", "2019-01-03", ""}, {"a", "2019-01-02", "2019-04-04"}, {"c", "2019-01-01", "2019-05-05"}};
  QList<QStringList> shown;
  for (int row = 0; row < table->rowCount(); ++row)
    shown << rowTexts(table, row);
  QCOMPARE(shown, expected);

  // By name, ascending; a second search lists the same, not twice.
  table->sortByColumn(0, Qt::AscendingOrder);
  // The second search must replace the three rows; appending would show six.
  searchButton(&dialog)->click();
  shown.clear();
  for (int row = 0; row < table->rowCount(); ++row) {
    shown << rowTexts(table, row);
    // Compares the stored record with the visible name, because the record has to move along with
    // its row when the table is sorted.
    QCOMPARE(table->item(row, 0)->data(DocumentDataRole).value<Document>().document_name(),
             table->item(row, 0)->text().toStdString());
  }
  // The same three rows in the order a, b, c.
  QCOMPARE(shown, (QList<QStringList>{expected[1], expected[0], expected[2]}));
}

// The first search fills the table, so the later ones have something to lose. They must neither
// send a request nor clear the list.
void TestSearchDialogs::untouchedCriteriaSendNothing() {
  FolderDocumentSearchDialog dialog(m_folder);
  setSearchCriterion(&dialog, 0, 0, 0, QStringLiteral("Plan"));
  SelectDocumentReply reply;
  *reply.add_document() = document(1, "Plan", "2019-01-03 10:00:00.000000000000", NeverModified);
  m_server->queue(reply);
  searchButton(&dialog)->click();
  QCOMPARE(results(&dialog)->rowCount(), 1);

  // Only an untouched row, or none at all: nothing is sent and the results stay.
  QStandardItemModel *rows = criteria(&dialog)->standardItemModel();
  // First case: no criteria row at all. The row inserted further down makes the second case, a row
  // that holds none of the roles.
  rows->removeRows(0, rows->rowCount());
  // The focus is put back on the button before each click, so the last check proves that a search
  // which sends nothing still moves it to the results.
  searchButton(&dialog)->setFocus();
  searchButton(&dialog)->click();
  rows->insertRow(0);
  searchButton(&dialog)->setFocus();
  searchButton(&dialog)->click();

  // Only the search with the criterion reached the server.
  QCOMPARE(m_server->seen.size(), std::size_t{1});
  QCOMPARE(results(&dialog)->rowCount(), 1);
  QCOMPARE(results(&dialog)->item(0, 0)->text(), QStringLiteral("Plan"));
  QCOMPARE(dialog.focusWidget(), results(&dialog));
}

// The four queued answers are used up in order, one per click: a record, silence, bytes that are
// no message, and a valid empty reply. Only the last may clear the list.
void TestSearchDialogs::failedExchangeKeepsRows() {
  FolderDocumentSearchDialog dialog(m_folder);
  setSearchCriterion(&dialog, 0, 0, 0, QStringLiteral("Plan"));
  SelectDocumentReply reply;
  *reply.add_document() = document(1, "Plan", "2019-01-03 10:00:00.000000000000", NeverModified);
  m_server->queue(reply);
  m_server->queueNoAnswer();
  // Every 0xff byte says that another byte of the number follows, so the first field tag never
  // ends and parsing fails. The length is passed so that exactly these three bytes are sent.
  m_server->queueRaw(QByteArray("\xff\xff\xff", 3));
  m_server->queue(SelectDocumentReply());

  searchButton(&dialog)->click();
  QCOMPARE(results(&dialog)->rowCount(), 1);
  searchButton(&dialog)->click();  // no answer
  QCOMPARE(results(&dialog)->rowCount(), 1);
  searchButton(&dialog)->click();  // a reply that does not parse
  QCOMPARE(results(&dialog)->rowCount(), 1);
  QCOMPARE(results(&dialog)->item(0, 0)->text(), QStringLiteral("Plan"));
  searchButton(&dialog)->click();  // no records (a refusal reads so): an empty list
  QCOMPARE(results(&dialog)->rowCount(), 0);
  // Each click sent its own request; a failure does not stop the next search.
  QCOMPARE(m_server->seen.size(), std::size_t{4});
}

// Each click toggles a whole row and leaves the other rows as they are, and Open is enabled only
// while something is selected. The clicks below walk through one row, two, one and none.
void TestSearchDialogs::selectionAndOpen() {
  FolderDocumentSearchDialog dialog(m_folder);
  setSearchCriterion(&dialog, 0, 0, 2, QStringLiteral("%"));
  SelectDocumentReply reply;
  *reply.add_document() = document(1, "a", "2019-01-01 10:00:00.000000000000", NeverModified);
  *reply.add_document() = document(2, "b", "2019-01-01 10:00:00.000000000000", NeverModified);
  *reply.add_document() = document(3, "c", "2019-01-01 10:00:00.000000000000", NeverModified);
  m_server->queue(reply);
  dialog.show();
  // Cells have usable positions only after the window is laid out, so the mouse clicks have to
  // wait for it.
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  searchButton(&dialog)->click();
  QTableWidget *table = results(&dialog);
  QCOMPARE(table->rowCount(), 3);

  // A click on any cell selects the whole row; clicks add rows to the selection.
  clickCell(table, 0, 2);
  // One row has three cells, so selectedItems counts 3 per row: 3 for one row and 6 for two.
  QCOMPARE(table->selectedItems().size(), 3);
  QVERIFY(openButton(&dialog)->isEnabled());
  clickCell(table, 2, 1);
  QCOMPARE(table->selectedItems().size(), 6);
  // Clicking a selected row again takes it out, in whichever column the click falls; 6 drops to 3.
  clickCell(table, 0, 0);
  QCOMPARE(table->selectedItems().size(), 3);
  QVERIFY(openButton(&dialog)->isEnabled());
  clickCell(table, 2, 0);
  QVERIFY(table->selectedItems().isEmpty());
  QVERIFY(!openButton(&dialog)->isEnabled());

  // Rows 1 and 2 hold b and c, which are the documents with ids 2 and 3.
  clickCell(table, 1, 1);
  clickCell(table, 2, 2);
  openButton(&dialog)->click();
  QCOMPARE(dialog.result(), int{QDialog::Accepted});
  // Read after the dialog was accepted: the selection must still be there, since that is when a
  // caller asks for it.
  const Documents selected = dialog.selectedDocuments();
  QCOMPARE(selected.document_size(), 2);
  // Compared as a set because the order of the selected records is not part of the check. The size
  // check above guards both index accesses.
  QSet<std::uint32_t> ids{selected.document(0).document_id(), selected.document(1).document_id()};
  QCOMPARE(ids, (QSet<std::uint32_t>{2, 3}));
}

// Reset clears the criteria and the results but keeps the any/all choice and the subfolder box.
// Both are first moved off their defaults, otherwise a reset to the defaults would go unnoticed.
void TestSearchDialogs::resetKeepsChoices() {
  m_folder.set_folder_id(5);
  FolderDocumentSearchDialog dialog(m_folder);
  dialog.findChildren<QRadioButton *>().at(1)->setChecked(true);
  dialog.findChild<QCheckBox *>()->setChecked(true);
  // A second, untouched row, so that Reset really has to shrink the table back to one. It does not
  // hinder the search, which skips it.
  criteria(&dialog)->standardItemModel()->insertRow(1);
  setSearchCriterion(&dialog, 0, 0, 0, QStringLiteral("Plan"));
  SelectDocumentReply reply;
  *reply.add_document() = document(1, "Plan", "2019-01-03 10:00:00.000000000000", NeverModified);
  m_server->queue(reply);
  searchButton(&dialog)->click();
  QCOMPARE(results(&dialog)->rowCount(), 1);

  buttons(&dialog)->button(QDialogButtonBox::Reset)->click();

  SearchTableView *table = criteria(&dialog);
  QStandardItemModel *rows = table->standardItemModel();
  QCOMPARE(rows->rowCount(), 1);
  // Invalid data means that the role was never set, so this is an untouched row and not one
  // holding an empty text.
  QVERIFY(!rows->index(0, 0).data(SearchSubjectRole).isValid());
  QVERIFY(!rows->index(0, 0).data(SearchTextRole).isValid());
  // The row left after Reset must have its editor open, ready for new input.
  QVERIFY(table->indexWidget(rows->index(0, 0)) != nullptr);
  QCOMPARE(rows->headerData(0, Qt::Vertical).toString(), QStringLiteral("-"));
  QCOMPARE(results(&dialog)->rowCount(), 0);
  // The column titles must survive. QTableWidget::clear would remove them together with the cells.
  QCOMPARE(headerTexts(results(&dialog)), (QStringList{"Document Name", "Creation Date", "Modification Date"}));
  QVERIFY(dialog.findChildren<QRadioButton *>().at(1)->isChecked());
  QVERIFY(dialog.findChild<QCheckBox *>()->isChecked());
  QCOMPARE(dialog.whereClause(), std::string());
}

// Searches the keys of one folder: the criteria apply to the joined document, while owner and
// permissions are tested on the key.
void TestSearchDialogs::folderKeySearch() {
  m_folderKey.set_folder_key_folder_id(42);
  FolderKeyDocumentSearchDialog dialog(m_folderKey);
  setSearchCriterion(&dialog, 0, 1, 0, QStringLiteral("budget"));
  SelectDocumentKeyReply reply;
  DocumentKey fresh;
  fresh.set_document_key_document_id(1);
  fresh.set_document_key_user_id(UserId);
  // Properties 1 marks a key not opened yet, which is shown in bold; 0 marks an opened one.
  fresh.set_document_key_properties(1);
  fresh.set_document_key_document_name("Fresh");
  fresh.set_document_key_document_creation_date("2019-01-01 10:00:00.000000000000");
  fresh.set_document_key_document_modification_date(NeverModified);
  DocumentKey opened = fresh;
  opened.set_document_key_document_id(2);
  opened.set_document_key_properties(0);
  opened.set_document_key_document_name("Opened");
  // Still named "Fresh" but owned by user 999. If it were shown, the name would appear twice.
  DocumentKey foreign = fresh;
  foreign.set_document_key_user_id(999);
  *reply.add_document_key() = fresh;
  *reply.add_document_key() = opened;
  *reply.add_document_key() = foreign;
  m_server->queue(reply);

  searchButton(&dialog)->click();

  QCOMPARE(m_server->seen.size(), std::size_t{1});
  QCOMPARE(m_server->seen[0].major, int{common::SelectDocumentKey});
  // The document dialog sends NoOp here; this dialog must name its kind of search in the minor
  // opcode.
  QCOMPARE(m_server->seen[0].minor, int{common::SearchFolderKey});
  SelectDocumentKeyRequest request;
  QVERIFY(request.ParseFromString(m_server->seen[0].body));
  QCOMPARE(request.table_name_size(), 1);
  // The join is needed because the criteria, the folder condition and the sort order use columns
  // of vorn_document, which the key table does not have.
  QCOMPARE(request.table_name(0),
           std::string("vorn_document_key JOIN vorn_document on document_id = document_key_document_id"));
  // BITAND with 64 gives 64 only when that bit is set, whatever the other bits are: 65 passes, 63
  // does not. CURRENT_TIMESTAMP minus CURRENT_TIMEZONE is the current time in UTC, so an expired
  // key is left out whatever the server's time zone.
  const std::vector<std::string> where{"(((CONTAINS(document_body, 'budget') = 1)))",
                                       "BITAND(CAST(document_key_security_descriptor..permissions AS INTEGER),64)=64",
                                       "document_key_user_id = 100", "document_folder_id = 42",
                                       // NOLINTNEXTLINE(bugprone-suspicious-missing-comma): one clause in two pieces
                                       "document_key_security_descriptor..expiration_date > CURRENT_TIMESTAMP - "
                                       "CURRENT_TIMEZONE"};
  QCOMPARE(whereOf(request.sql_clauses()), where);
  QCOMPARE(request.sql_clauses().order_by_clause(0), std::string("document_name"));
  // This dialog searches one folder only, so there is no recursive part.
  QVERIFY(!request.sql_clauses().has_common_table_expression_clause());

  QTableWidget *table = results(&dialog);
  QCOMPARE(table->rowCount(), 3);
  // Sorted by name: the foreign key's empty row comes last.
  QCOMPARE(rowTexts(table, 0), (QStringList{"Fresh", "2019-01-01", ""}));
  QCOMPARE(rowTexts(table, 1), (QStringList{"Opened", "2019-01-01", ""}));
  QCOMPARE(table->item(2, 0), nullptr);
  // 75 is QFont::Bold on Qt's weight scale. Only the name cell is bold, not the dates.
  QCOMPARE(table->item(0, 0)->font().weight(), 75);
  QVERIFY(!table->item(0, 1)->font().bold());
  QVERIFY(!table->item(1, 0)->font().bold());

  // Row 1 is the opened key; the id 2 below shows that the key record was handed back from that
  // very row.
  table->selectRow(1);
  const DocumentKeys selected = dialog.selectedDocumentKeys();
  QCOMPARE(selected.document_key_size(), 1);
  QCOMPARE(selected.document_key(0).document_key_document_id(), 2u);
}

// The keys not yet opened are bold: every bold cell of the results holds the one bold font,
// the default font made bold, whatever the number of rows.
void TestSearchDialogs::folderKeySearchBoldRows_data() {
  // One flag per key in name order; false means not opened yet and therefore bold.
  QTest::addColumn<QVector<bool>>("opened");
  QTest::newRow("one fresh key") << QVector<bool>{false};
  // The opened key at index 1 stands between bold ones, so the shared font has to carry on past a
  // normal row.
  QTest::newRow("fresh keys around an opened one") << QVector<bool>{false, true, false, false};
  QTest::newRow("many fresh keys") << QVector<bool>(40, false);
}

void TestSearchDialogs::folderKeySearchBoldRows() {
  QFETCH(QVector<bool>, opened);
  m_folderKey.set_folder_key_folder_id(42);
  FolderKeyDocumentSearchDialog dialog(m_folderKey);
  setSearchCriterion(&dialog, 0, 0, 2, QStringLiteral("%"));
  SelectDocumentKeyReply reply;
  for (int i = 0; i < opened.size(); ++i) {
    DocumentKey *key = reply.add_document_key();
    key->set_document_key_document_id(std::uint32_t(i + 1));
    key->set_document_key_user_id(UserId);
    key->set_document_key_properties(opened[i] ? 0 : 1);
    // The number is padded to two digits so that sorting by name keeps the order of the vector;
    // unpadded, "Key 10" would come before "Key 2" and opened[row] would no longer match the row.
    key->set_document_key_document_name(QStringLiteral("Key %1").arg(i, 2, 10, QLatin1Char('0')).toStdString());
    key->set_document_key_document_creation_date("2019-01-01 10:00:00.000000000000");
    key->set_document_key_document_modification_date(NeverModified);
  }
  m_server->queue(reply);
  searchButton(&dialog)->click();

  QTableWidget *table = results(&dialog);
  QCOMPARE(table->rowCount(), opened.size());
  // The expected font: the application's default with nothing but the weight changed.
  QFont bold;
  bold.setWeight(QFont::Bold);
  const QTableWidgetItem *first = nullptr;
  for (int row = 0; row < table->rowCount(); ++row) {
    const QTableWidgetItem *name = table->item(row, 0);
    QCOMPARE(name->font().bold(), !opened[row]);
    if (opened[row])
      continue;
    QCOMPARE(name->font(), bold);
    if (first == nullptr)
      first = name;
    // isCopyOf is stricter than ==: it holds only for fonts that share the same internal data. A
    // bold font built separately for each row would compare equal but fail here.
    QVERIFY(name->font().isCopyOf(first->font()));
  }
}

// This dialog shows four columns, the author coming first, and has no subfolder box, as messages
// are not searched by folder.
void TestSearchDialogs::messageDialogFrame() {
  MessageSearchDialog dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Search for Messages"));
  QCOMPARE(headerTexts(results(&dialog)),
           (QStringList{"Message From", "Message Subject", "Creation Date", "Modification Date"}));
  QVERIFY(qobject_cast<MessageSearchTableView *>(criteria(&dialog)) != nullptr);
  QCOMPARE(criteria(&dialog)->standardItemModel()->rowCount(), 1);
  QVERIFY(!openButton(&dialog)->isEnabled());
  QVERIFY(dialog.findChild<QCheckBox *>() == nullptr);
}

// Nothing is queued, so every select goes unanswered. Each search must still send both of its
// selects: the user's own messages first, then the received ones.
void TestSearchDialogs::messageRequests() {
  MessageSearchDialog dialog;
  // With no usable criterion both selects still run, with an empty last where fragment.
  searchButton(&dialog)->click();
  setSearchCriterion(&dialog, 0, 1, 2, QStringLiteral("Re%"));
  searchButton(&dialog)->click();

  // Two clicks with two selects each.
  QCOMPARE(m_server->seen.size(), std::size_t{4});
  // The join with vorn_user supplies the author's name. The received select also needs
  // vorn_message_user, which links a message to its recipients.
  const char *own = "vorn_message JOIN vorn_user ON message_user_id = user_id";
  const char *received = "vorn_message JOIN vorn_message_user ON message_id = message_user_message_id "
                         "JOIN vorn_user ON message_user_id = user_id";
  // The recipient is matched through message_user_user_id, not through the author's id, and bit
  // 128 of the permissions must be set.
  const std::string recipient =
      "message_user_user_id = 100 AND BITAND(CAST(message_security_descriptor..permissions AS INTEGER),128)=128";
  const std::string rows = "((VARCHAR(message_subject) LIKE 'Re%'))";
  // In the order sent: own and received of the first click, then the same pair of the second. Even
  // indexes are therefore the own select and odd ones the received.
  const std::vector<std::vector<std::string>> where{
      {"message_user_id = 100", ""}, {recipient, ""}, {"message_user_id = 100", rows}, {recipient, rows}};
  for (std::size_t i = 0; i < 4; ++i) {
    QCOMPARE(m_server->seen[i].major, int{common::SelectMessage});
    QCOMPARE(m_server->seen[i].minor, int{common::NoOp});
    vorn::SelectMessageRequest request;
    QVERIFY(request.ParseFromString(m_server->seen[i].body));
    QCOMPARE(request.table_name_size(), 1);
    QCOMPARE(request.table_name(0), std::string(i % 2 == 0 ? own : received));
    // Before any criterion is set the second fragment is there but empty, so the list keeps two
    // entries in all four requests.
    QCOMPARE(whereOf(request.sql_clauses()), where[i]);
    QCOMPARE(request.sql_clauses().order_by_clause_size(), 1);
    QCOMPARE(request.sql_clauses().order_by_clause(0), std::string("message_creation_date DESC"));
    const vorn::MessageColumns &columns = request.message_columns();
    // These fields hold the SQL name to select for each value, and an unset field means that the
    // column is not asked for.
    QCOMPARE(columns.message_user_last_name(), std::string("user_last_name"));
    QCOMPARE(columns.message_parent_relation(), std::string("message_parent_relation"));
    QCOMPARE(columns.message_modification_date(), std::string("message_modification_date"));
    QCOMPARE(columns.message_security_descriptor().permissions(),
             std::string("message_security_descriptor..permissions"));
    QCOMPARE(columns.message_security_descriptor().expiration_action(),
             std::string("message_security_descriptor..expiration_action"));
    QVERIFY(!columns.message_security_descriptor().has_active_region());
    QVERIFY(!columns.has_sys_start());
    QVERIFY(!columns.has_sys_end());
  }
}

// A search merges two replies into one table. The first search and its repeat must give the same
// three rows, and the last one shows what is left when only the received select is answered.
void TestSearchDialogs::messageRows() {
  MessageSearchDialog dialog;
  vorn::SelectMessageReply ownReply;
  *ownReply.add_message() = message(1, UserId, "Own", "2019-03-05 23:30:00.000000000000");
  // Not the user's, though the own select returned it.
  *ownReply.add_message() = message(2, 300, "Stray", "2019-03-05 10:00:00.000000000000");
  vorn::SelectMessageReply receivedReply;
  *receivedReply.add_message() = message(3, 200, "Received", "2019-03-01 10:00:00.000000000000");
  // Set on the copy inside the reply, so all three uses of receivedReply carry the middle name and
  // the modification date.
  receivedReply.mutable_message(0)->set_message_user_middle_name("B.");
  receivedReply.mutable_message(0)->set_message_modification_date("2019-03-02 10:00:00.000000000000");
  // Twice, then with the own select unanswered.
  for (int i = 0; i < 2; ++i) {
    m_server->queue(ownReply);
    m_server->queue(receivedReply);
  }
  // Takes the place of the own reply in the third search, which asks for the own messages first.
  m_server->queueNoAnswer();
  m_server->queue(receivedReply);

  QTableWidget *table = results(&dialog);
  for (int i = 0; i < 2; ++i) {
    searchButton(&dialog)->click();
    // Own, Received and a blank row for Stray. The repeat also gives 3 and not 6, so the old rows
    // are removed first.
    QCOMPARE(table->rowCount(), 3);
    QList<QStringList> filled;
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, 0) != nullptr)
        filled << rowTexts(table, row);
    }
    // Sorted here by subject, because this test does not depend on the order of the rows in the
    // table.
    std::sort(filled.begin(), filled.end(), [](const QStringList &a, const QStringList &b) { return a[1] < b[1]; });
    // The author is shown as last name, first name and then the middle name if there is one;
    // without it no extra space remains at the end. 23:30 UTC on 5 March is already the 6th in
    // Berlin.
    QCOMPARE(filled, (QList<QStringList>{{"Archer, Alice", "Own", "2019-03-06", ""},
                                         {"Archer, Alice B.", "Received", "2019-03-01", "2019-03-02"}}));
  }
  // Here the record sits in the subject cell, column 1, and not in the first column as with
  // documents. Blank rows have no item and are passed over.
  for (int row = 0; row < table->rowCount(); ++row) {
    if (table->item(row, 1) == nullptr)
      continue;
    QVERIFY(!table->item(row, 0)->data(MessageDataRole).isValid());
    const vorn::Message record = table->item(row, 1)->data(MessageDataRole).value<vorn::Message>();
    QCOMPARE(QString::fromStdString(record.message_subject()), table->item(row, 1)->text());
    // The row is found by its content, so the selection does not depend on where sorting placed
    // it.
    if (record.message_subject() == "Received")
      table->selectRow(row);
  }
  const vorn::Messages selected = dialog.selectedMessages();
  QCOMPARE(selected.message_size(), 1);
  QCOMPARE(selected.message(0).message_id(), 3u);

  // The own select unanswered: the received messages are still listed.
  searchButton(&dialog)->click();
  // Only the received message is left: the own rows of the earlier search are gone too, so a
  // half-answered search replaces the list with what did arrive.
  QCOMPARE(table->rowCount(), 1);
  QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Received"));
  // Three clicks with two selects each; the unanswered one counts as sent.
  QCOMPARE(m_server->seen.size(), std::size_t{6});
}

QTEST_MAIN(TestSearchDialogs)
#include "tst_searchdialogs.moc"
