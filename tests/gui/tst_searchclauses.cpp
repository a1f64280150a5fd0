// The search criteria as the dialogs read them: dates as the local day in UTC, and the rows
// clause of the document and message search dialogs built from the criteria table's rows (the
// condition texts themselves are checked in tests/unit/tst_searchrequests).
//
// Runs with TZ=Europe/Berlin (set by ctest): UTC+1 in winter, UTC+2 in summer.

#include "gui/widgets/abstractsearcheditor.h"
#include "editor/folderdocumentsearchdialog.h"
#include "editor/documentsearchtableview.h"
#include "editor/messagesearchdialog.h"
#include "editor/messagesearchtableview.h"
#include "editor/searchclauses.h"

#include <QRadioButton>
#include <QtTest>

// QTest::addColumn and QFETCH carry their values in QVariant, which needs each column type known
// to Qt's metatype system. Without these two lines the std::string and QVector<SearchRow> columns
// would not compile.
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(QVector<SearchRow>)

namespace {

// A row that the user never touched: it holds none of the four roles.
SearchRow untouched() {
  // The -1 is only a marker for fillRows, which then sets no role on that row; it never reaches
  // the model as a subject.
  SearchRow row;
  row.subject = -1;
  return row;
}

// The default date is the day that onMarch5 and notOnMarch5 describe. Rows with a text subject
// carry it too, so a date leaking into their clause would show.
SearchRow row(int subject, int predicate, const QString &text, const QDate &date = QDate(2019, 3, 5)) {
  return SearchRow{subject, predicate, text, date};
}

// The rows as the table's model holds them. The editors are closed first: this is about the
// text made of the roles, whatever an editor would make of them.
void fillRows(SearchTableView *table, const QVector<SearchRow> &rows) {
  QStandardItemModel *model = table->standardItemModel();
  // Dropping the dialog's own rows first leaves exactly as many as the test lists. An empty list
  // therefore gives a table without any row, which differs from one untouched row.
  model->removeRows(0, model->rowCount());
  model->insertRows(0, rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const QModelIndex index = model->index(i, 0);
    table->closePersistentEditor(index);
    if (rows[i].subject == -1)
      continue;
    // All four values sit on the single index in column 0, told apart by role alone.
    model->setData(index, rows[i].subject, SearchSubjectRole);
    model->setData(index, rows[i].predicate, SearchPredicateRole);
    model->setData(index, rows[i].text, SearchTextRole);
    model->setData(index, rows[i].date, SearchDateRole);
  }
}

// Relies on the order of the dialog's children: the first radio button means all (AND), the second
// any (OR).
void setAllOf(QDialog *dialog, bool allOf) {
  const auto buttons = dialog->findChildren<QRadioButton *>();
  QCOMPARE(buttons.size(), 2);
  buttons.at(allOf ? 0 : 1)->setChecked(true);
}

// 5 March 2019 in Berlin (UTC+1): from its midnight up to, not including, the next one.
const std::string March5Start = "'2019-03-04 23:00:00'";
// The quotes belong to the constant, so it drops into a clause as a finished SQL literal.
const std::string March6Start = "'2019-03-05 23:00:00'";
std::string onMarch5(const std::string &c) {
  return "((" + c + " >= " + March5Start + ") AND (" + c + " < " + March6Start + "))";
}
// The exact negation of onMarch5: both comparisons flip and AND becomes OR. 23:00:00 on 4 March
// belongs to the day, so it fails both halves here.
std::string notOnMarch5(const std::string &c) {
  return "((" + c + " < " + March5Start + ") OR (" + c + " >= " + March6Start + "))";
}

}  // namespace

class TestSearchClauses : public QObject {
  Q_OBJECT

private slots:
  void date_data();
  void date();
  void documentRowsClause_data();
  void documentRowsClause();
  void messageRowsClause_data();
  void messageRowsClause();
};

// Predicates 0 to 5 stand for =, <>, <, >, <= and >=. The first two need both ends of the day, the
// other four only one of them.
void TestSearchClauses::date_data() {
  QTest::addColumn<QDate>("date");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  const std::string c = "document_creation_date";
  const std::string fromStart = "(" + c + " >= " + March5Start + ")";
  const std::string beforeStart = "(" + c + " < " + March5Start + ")";
  const std::string untilNext = "(" + c + " < " + March6Start + ")";
  const std::string fromNext = "(" + c + " >= " + March6Start + ")";
  // A time in the day's last second, 22:59:59.5 UTC, lies inside every form that holds the day.
  QTest::newRow("equal") << QDate(2019, 3, 5) << 0 << onMarch5(c);
  QTest::newRow("not equal") << QDate(2019, 3, 5) << 1 << notOnMarch5(c);
  QTest::newRow("less") << QDate(2019, 3, 5) << 2 << beforeStart;
  // Greater starts at the next midnight. Measured from the day's own start, 10:00 on 5 March would
  // count as later than 5 March.
  QTest::newRow("greater") << QDate(2019, 3, 5) << 3 << fromNext;
  QTest::newRow("less or equal") << QDate(2019, 3, 5) << 4 << untilNext;
  QTest::newRow("greater or equal") << QDate(2019, 3, 5) << 5 << fromStart;
  // In summer Berlin is two hours ahead, so 1 July begins at 22:00 UTC on 30 June.
  QTest::newRow("summer time") << QDate(2019, 7, 1) << 0
                               << "((" + c + " >= '2019-06-30 22:00:00') AND (" + c + " < '2019-07-01 22:00:00'))";
  // The day begins at UTC+2 and ends at UTC+1. Adding 24 hours to its start would give 22:00 on
  // the 27th and lose the last hour, so the end must be worked out as a local midnight of its own.
  QTest::newRow("the day summer time ends has 25 hours")
      << QDate(2019, 10, 27) << 0 << "((" + c + " >= '2019-10-26 22:00:00') AND (" + c + " < '2019-10-27 23:00:00'))";
  // A predicate past the last known one yields an empty clause.
  QTest::newRow("predicate 6") << QDate(2019, 3, 5) << 6 << std::string();
  QTest::newRow("null date") << QDate() << 0 << std::string();
}

void TestSearchClauses::date() {
  QFETCH(QDate, date);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(dateSearchClause(date, "document_creation_date", predicate), expected);
}

// Subjects 0 to 3 are name, content, creation and modification date. Each kept row becomes one
// parenthesised term, the terms are joined with AND or OR, and one more pair of parentheses goes
// around the whole; with no kept row the result is empty.
void TestSearchClauses::documentRowsClause_data() {
  QTest::addColumn<QVector<SearchRow>>("rows");
  QTest::addColumn<bool>("allOf");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("untouched row") << QVector<SearchRow>{untouched()} << true << std::string();
  QTest::newRow("no rows") << QVector<SearchRow>{} << true << std::string();
  QTest::newRow("single row") << QVector<SearchRow>{row(0, 0, "Plan")} << true
                              << std::string("((document_name = 'Plan'))");
  // The literals are split because a hex escape takes every hex digit that follows: unsplit, the c
  // of "cher" would be read as part of \xbc.
  QTest::newRow("non-ASCII text") << QVector<SearchRow>{row(0, 0,
                                                            QString::fromUtf8("B\xc3\xbc"
                                                                              "cher"))}
                                  << true
                                  << std::string("((document_name = 'B\xc3\xbc"
                                                 "cher'))");
  // The content condition brings its own parentheses, hence one pair more than the name condition
  // has.
  QTest::newRow("name and content, all of")
      << QVector<SearchRow>{row(0, 2, "Report%"), row(1, 0, "budget")} << true
      << std::string("((document_name LIKE 'Report%') AND ((CONTAINS(document_body, 'budget') = 1)))");
  QTest::newRow("name and modified, any of")
      << QVector<SearchRow>{row(0, 0, "Plan"), row(3, 0, "ignored")} << false
      << "((document_name = 'Plan') OR " + onMarch5("document_modification_date") + ")";
  // Predicate 2 means LIKE for a name but "less" for a date, so the subject decides how the number
  // is read.
  QTest::newRow("created, the text ignored") << QVector<SearchRow>{row(2, 2, "Plan")} << true
                                             << std::string("((document_creation_date < '2019-03-04 23:00:00'))");
  QTest::newRow("empty content is skipped") << QVector<SearchRow>{row(1, 0, "")} << true << std::string();
  // Three of the five rows drop out: empty content, no roles, and subject 7. The two left are
  // joined by a single AND, with none left over for the gaps.
  QTest::newRow("skipped rows leave no conjunction")
      << QVector<SearchRow>{row(0, 0, "A"), row(1, 0, ""), untouched(), row(7, 0, "x"), row(0, 1, "B")} << true
      << std::string("((document_name = 'A') AND (document_name <> 'B'))");
  QTest::newRow("null date is skipped") << QVector<SearchRow>{row(2, 0, "", QDate()), row(0, 0, "A")} << false
                                        << std::string("((document_name = 'A'))");
}

void TestSearchClauses::documentRowsClause() {
  QFETCH(QVector<SearchRow>, rows);
  QFETCH(bool, allOf);
  QFETCH(std::string, expected);
  const Folder folder;
  FolderDocumentSearchDialog dialog(folder);
  setAllOf(&dialog, allOf);
  fillRows(dialog.findChild<DocumentSearchTableView *>(), rows);
  // The clause is read straight from the dialog without pressing Search, so no server has to
  // answer.
  QCOMPARE(dialog.whereClause(), expected);
}

// Here the subjects are 0 from, 1 subject, 2 content, 3 creation and 4 modification date, so the
// same number can mean something else than in the document dialog.
void TestSearchClauses::messageRowsClause_data() {
  QTest::addColumn<QVector<SearchRow>>("rows");
  QTest::addColumn<bool>("allOf");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("untouched row") << QVector<SearchRow>{untouched()} << true << std::string();
  // One text is tried against three name columns. They are joined with OR inside their own
  // parentheses, so an outer AND with other rows cannot split them.
  QTest::newRow("from")
      << QVector<SearchRow>{row(0, 0, "Ann")} << true
      << std::string("(((user_last_name = 'Ann') OR (user_first_name = 'Ann') OR (user_middle_name = 'Ann')))");
  QTest::newRow("subject and content, any of")
      << QVector<SearchRow>{row(1, 2, "Re%"), row(2, 0, "budget")} << false
      << std::string("((VARCHAR(message_subject) LIKE 'Re%') OR ((CONTAINS(message_body, 'budget') = 1)))");
  QTest::newRow("created and modified") << QVector<SearchRow>{row(3, 0, ""), row(4, 1, "")} << true
                                        << "(" + onMarch5("message_creation_date") + " AND " +
                                               notOnMarch5("message_modification_date") + ")";
  // 5 is the first number past the known subjects; the row is dropped like an untouched one.
  QTest::newRow("subject 5 is skipped") << QVector<SearchRow>{row(5, 0, "x")} << true << std::string();
}

void TestSearchClauses::messageRowsClause() {
  QFETCH(QVector<SearchRow>, rows);
  QFETCH(bool, allOf);
  QFETCH(std::string, expected);
  MessageSearchDialog dialog;
  setAllOf(&dialog, allOf);
  fillRows(dialog.findChild<MessageSearchTableView *>(), rows);
  QCOMPARE(dialog.whereClause(), expected);
}

// Dialogs need a QApplication, which QTEST_MAIN creates because QtWidgets is in use.
QTEST_MAIN(TestSearchClauses)
#include "tst_searchclauses.moc"
