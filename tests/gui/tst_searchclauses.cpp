// The SQL text of the search criteria: each condition builder by predicate, typed values as
// string literals, dates as the local day in UTC, and the rows clause of the document and
// message search dialogs built from the criteria table's rows.
//
// Runs with TZ=Europe/Berlin (set by ctest): UTC+1 in winter, UTC+2 in summer.

#include "abstractsearcheditor.h"
#include "folderdocumentsearchdialog.h"
#include "documentsearchtableview.h"
#include "messagesearchdialog.h"
#include "messagesearchtableview.h"
#include "searchclauses.h"

#include <QRadioButton>
#include <QtTest>

Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(QVector<SearchRow>)

namespace {

// A row that the user never touched: it holds none of the four roles.
SearchRow untouched() {
  SearchRow row;
  row.subject = -1;
  return row;
}

SearchRow row(int subject, int predicate, const QString &text, const QDate &date = QDate(2019, 3, 5)) {
  return SearchRow{subject, predicate, text, date};
}

// The rows as the table's model holds them. The editors are closed first: this is about the
// text made of the roles, whatever an editor would make of them.
void fillRows(SearchTableView *table, const QVector<SearchRow> &rows) {
  QStandardItemModel *model = table->standardItemModel();
  model->removeRows(0, model->rowCount());
  model->insertRows(0, rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const QModelIndex index = model->index(i, 0);
    table->closePersistentEditor(index);
    if (rows[i].subject == -1)
      continue;
    model->setData(index, rows[i].subject, SearchSubjectRole);
    model->setData(index, rows[i].predicate, SearchPredicateRole);
    model->setData(index, rows[i].text, SearchTextRole);
    model->setData(index, rows[i].date, SearchDateRole);
  }
}

void setAllOf(QDialog *dialog, bool allOf) {
  const auto buttons = dialog->findChildren<QRadioButton *>();
  QCOMPARE(buttons.size(), 2);
  buttons.at(allOf ? 0 : 1)->setChecked(true);
}

// 5 March 2019 in Berlin (UTC+1): from its midnight up to, not including, the next one.
const std::string March5Start = "'2019-03-04 23:00:00'";
const std::string March6Start = "'2019-03-05 23:00:00'";
std::string onMarch5(const std::string &c) {
  return "((" + c + " >= " + March5Start + ") AND (" + c + " < " + March6Start + "))";
}
std::string notOnMarch5(const std::string &c) {
  return "((" + c + " < " + March5Start + ") OR (" + c + " >= " + March6Start + "))";
}

}  // namespace

class TestSearchClauses : public QObject {
  Q_OBJECT

private slots:
  void documentName_data();
  void documentName();
  void content_data();
  void content();
  void date_data();
  void date();
  void messageFrom_data();
  void messageFrom();
  void messageSubject_data();
  void messageSubject();
  void documentRowsClause_data();
  void documentRowsClause();
  void messageRowsClause_data();
  void messageRowsClause();
};

void TestSearchClauses::documentName_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("equal") << "Plan" << 0 << std::string("(document_name = 'Plan')");
  QTest::newRow("quote doubled") << "O'Brien" << 0 << std::string("(document_name = 'O''Brien')");
  QTest::newRow("injection stays a value") << "x' OR '1'='1" << 0
                                           << std::string("(document_name = 'x'' OR ''1''=''1')");
  QTest::newRow("not equal") << "Plan" << 1 << std::string("(document_name <> 'Plan')");
  QTest::newRow("like keeps wildcards") << "Report%" << 2 << std::string("(document_name LIKE 'Report%')");
  QTest::newRow("not like") << "a_b" << 3 << std::string("(document_name NOT LIKE 'a_b')");
  QTest::newRow("non-ASCII") << QString::fromUtf8("Bücher") << 0
                             << std::string("(document_name = 'B\xc3\xbc" "cher')");
  QTest::newRow("empty text") << "" << 0 << std::string();
  QTest::newRow("predicate 4") << "Plan" << 4 << std::string();
  QTest::newRow("predicate -1") << "Plan" << -1 << std::string();
}

void TestSearchClauses::documentName() {
  QFETCH(QString, text);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(documentNameSearchClause(text, predicate), expected);
}

void TestSearchClauses::content_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("column");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("document") << "budget" << "document_body" << 0
                            << std::string("((CONTAINS(document_body, 'budget') = 1))");
  QTest::newRow("message quote") << "it's" << "message_body" << 0
                                 << std::string("((CONTAINS(message_body, 'it''s') = 1))");
  QTest::newRow("empty text") << "" << "document_body" << 0 << std::string();
  QTest::newRow("predicate 1") << "budget" << "document_body" << 1 << std::string();
}

void TestSearchClauses::content() {
  QFETCH(QString, text);
  QFETCH(QString, column);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(contentSearchClause(text, column.toStdString(), predicate), expected);
}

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
  QTest::newRow("greater") << QDate(2019, 3, 5) << 3 << fromNext;
  QTest::newRow("less or equal") << QDate(2019, 3, 5) << 4 << untilNext;
  QTest::newRow("greater or equal") << QDate(2019, 3, 5) << 5 << fromStart;
  QTest::newRow("summer time") << QDate(2019, 7, 1) << 0
                               << "((" + c + " >= '2019-06-30 22:00:00') AND (" + c + " < '2019-07-01 22:00:00'))";
  QTest::newRow("the day summer time ends has 25 hours")
      << QDate(2019, 10, 27) << 0
      << "((" + c + " >= '2019-10-26 22:00:00') AND (" + c + " < '2019-10-27 23:00:00'))";
  QTest::newRow("predicate 6") << QDate(2019, 3, 5) << 6 << std::string();
  QTest::newRow("null date") << QDate() << 0 << std::string();
}

void TestSearchClauses::date() {
  QFETCH(QDate, date);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(dateSearchClause(date, "document_creation_date", predicate), expected);
}

void TestSearchClauses::messageFrom_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("equal") << "O'Neil" << 0
                         << std::string("((user_last_name = 'O''Neil') OR (user_first_name = 'O''Neil') OR "
                                        "(user_middle_name = 'O''Neil'))");
  // A missing name part is no match, so the negations hold for it.
  QTest::newRow("not equal") << "Ann" << 1
                             << std::string("(((user_last_name IS NULL) OR (user_last_name <> 'Ann')) AND "
                                            "((user_first_name IS NULL) OR (user_first_name <> 'Ann')) AND "
                                            "((user_middle_name IS NULL) OR (user_middle_name <> 'Ann')))");
  QTest::newRow("like") << "A%" << 2
                        << std::string("((VARCHAR(user_last_name) LIKE 'A%') OR (VARCHAR(user_first_name) LIKE "
                                       "'A%') OR (VARCHAR(user_middle_name) LIKE 'A%'))");
  QTest::newRow("not like") << "A%" << 3
                            << std::string("(((user_last_name IS NULL) OR (VARCHAR(user_last_name) NOT LIKE 'A%')) "
                                           "AND ((user_first_name IS NULL) OR (VARCHAR(user_first_name) NOT LIKE "
                                           "'A%')) AND ((user_middle_name IS NULL) OR (VARCHAR(user_middle_name) "
                                           "NOT LIKE 'A%')))");
  QTest::newRow("empty text") << "" << 0 << std::string();
  QTest::newRow("predicate 4") << "Ann" << 4 << std::string();
}

void TestSearchClauses::messageFrom() {
  QFETCH(QString, text);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(messageFromSearchClause(text, predicate), expected);
}

void TestSearchClauses::messageSubject_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("equal") << "Lunch?" << 0 << std::string("(message_subject = 'Lunch?')");
  QTest::newRow("not equal") << "Lunch?" << 1 << std::string("(message_subject <> 'Lunch?')");
  QTest::newRow("like") << "Re%" << 2 << std::string("(VARCHAR(message_subject) LIKE 'Re%')");
  QTest::newRow("not like") << "Re%" << 3 << std::string("(VARCHAR(message_subject) NOT LIKE 'Re%')");
  QTest::newRow("quote") << "Bob's" << 0 << std::string("(message_subject = 'Bob''s')");
  QTest::newRow("empty text") << "" << 2 << std::string();
  QTest::newRow("predicate 9") << "x" << 9 << std::string();
}

void TestSearchClauses::messageSubject() {
  QFETCH(QString, text);
  QFETCH(int, predicate);
  QFETCH(std::string, expected);
  QCOMPARE(messageSubjectSearchClause(text, predicate), expected);
}

void TestSearchClauses::documentRowsClause_data() {
  QTest::addColumn<QVector<SearchRow>>("rows");
  QTest::addColumn<bool>("allOf");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("untouched row") << QVector<SearchRow>{untouched()} << true << std::string();
  QTest::newRow("no rows") << QVector<SearchRow>{} << true << std::string();
  QTest::newRow("single row") << QVector<SearchRow>{row(0, 0, "Plan")} << true
                              << std::string("((document_name = 'Plan'))");
  QTest::newRow("name and content, all of")
      << QVector<SearchRow>{row(0, 2, "Report%"), row(1, 0, "budget")} << true
      << std::string("((document_name LIKE 'Report%') AND ((CONTAINS(document_body, 'budget') = 1)))");
  QTest::newRow("name and modified, any of")
      << QVector<SearchRow>{row(0, 0, "Plan"), row(3, 0, "ignored")} << false
      << "((document_name = 'Plan') OR " + onMarch5("document_modification_date") + ")";
  QTest::newRow("created, the text ignored")
      << QVector<SearchRow>{row(2, 2, "Plan")} << true << std::string("((document_creation_date < '2019-03-04 23:00:00'))");
  QTest::newRow("empty content is skipped") << QVector<SearchRow>{row(1, 0, "")} << true << std::string();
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
  QCOMPARE(dialog.whereClause(), expected);
}

void TestSearchClauses::messageRowsClause_data() {
  QTest::addColumn<QVector<SearchRow>>("rows");
  QTest::addColumn<bool>("allOf");
  QTest::addColumn<std::string>("expected");
  QTest::newRow("untouched row") << QVector<SearchRow>{untouched()} << true << std::string();
  QTest::newRow("from")
      << QVector<SearchRow>{row(0, 0, "Ann")} << true
      << std::string("(((user_last_name = 'Ann') OR (user_first_name = 'Ann') OR (user_middle_name = 'Ann')))");
  QTest::newRow("subject and content, any of")
      << QVector<SearchRow>{row(1, 2, "Re%"), row(2, 0, "budget")} << false
      << std::string("((VARCHAR(message_subject) LIKE 'Re%') OR ((CONTAINS(message_body, 'budget') = 1)))");
  QTest::newRow("created and modified")
      << QVector<SearchRow>{row(3, 0, ""), row(4, 1, "")} << true
      << "(" + onMarch5("message_creation_date") + " AND " + notOnMarch5("message_modification_date") + ")";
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

QTEST_MAIN(TestSearchClauses)
#include "tst_searchclauses.moc"
