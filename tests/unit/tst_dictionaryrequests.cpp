// The select of a user's personal dictionary words. Exact texts, built without any window.
#include "tests/testsupport/testsupport.h"

#include "core/dictionaryrequests.h"

#include <QtTest>

// Checks the request built for a user id field by field: one table, one where clause, the sort
// column and the requested columns. No server is involved.
class TestDictionaryRequests : public QObject {
  Q_OBJECT

private slots:
  void wordsOfAUser_data();
  void wordsOfAUser();
};

void TestDictionaryRequests::wordsOfAUser_data() {
  QTest::addColumn<quint32>("userId");
  QTest::addColumn<QString>("where");
  QTest::newRow("a user") << 4242u << "dictionary_user_id = 4242";
  // The top of the unsigned 32-bit range: formatting the id as a signed int would give -1 instead.
  QTest::newRow("the largest id") << 4294967295u << "dictionary_user_id = 4294967295";
}

void TestDictionaryRequests::wordsOfAUser() {
  QFETCH(quint32, userId);
  QFETCH(QString, where);

  const SelectDictionaryRequest request = selectDictionaryWordsOf(userId);
  // The sizes are checked before element 0 is read, which also rules out extra tables or clauses.
  QCOMPARE(request.table_name_size(), 1);
  QCOMPARE(request.table_name(0), std::string("vorn_dictionary"));
  QCOMPARE(request.sql_clauses().where_clause_size(), 1);
  QCOMPARE(QString::fromStdString(request.sql_clauses().where_clause(0)), where);
  QCOMPARE(request.sql_clauses().order_by_clause_size(), 1);
  QCOMPARE(request.sql_clauses().order_by_clause(0), std::string("dictionary_word"));
  // Each column field carries the name of the column it asks for.
  const DictionaryColumns &columns = request.dictionary_columns();
  QCOMPARE(columns.dictionary_user_id(), std::string("dictionary_user_id"));
  QCOMPARE(columns.dictionary_word(), std::string("dictionary_word"));
  QCOMPARE(columns.dictionary_definition(), std::string("dictionary_definition"));
  QCOMPARE(columns.dictionary_access(), std::string("dictionary_access"));
  // An unset field is one the select does not ask for.
  QVERIFY(!columns.has_dictionary_description());
}

QTEST_GUILESS_MAIN(TestDictionaryRequests)
#include "tst_dictionaryrequests.moc"
