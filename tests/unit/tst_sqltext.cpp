// Text fragments of select requests.
#include "tests/testsupport/testsupport.h"

#include "core/sqltext.h"

#include <QtTest>

#include <limits>

// Compares SQL text pieces with exact expected strings, one character at a time. The table rows
// feed the quoting test, while the other two tests state their cases inline. The last test passes
// results of formatInteger and sqlLiteral on to sqlFragment, so a fault in either of those shows
// there too.
class TestSqlText : public QObject {
  Q_OBJECT

private slots:
  void literal_data();
  void literal();
  void formatIntegerBounds();
  void fragments();
};

void TestSqlText::literal_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("quoted");
  QTest::newRow("plain") << "Smith"
                         << "'Smith'";
  QTest::newRow("inner quote") << "O'Brien"
                               << "'O''Brien'";
  // Both quotes are doubled to four, and the enclosing pair makes six.
  QTest::newRow("only quotes") << "''"
                               << "''''''";
  QTest::newRow("empty") << ""
                         << "''";
  // All four inner quotes are doubled, so the text stays one literal instead of ending after x.
  QTest::newRow("closing attempt") << "x' OR '1'='1"
                                   << "'x'' OR ''1''=''1'";
  QTest::newRow("record-derived date-time") << "2024-01-02 03:04:05.000000000000"
                                            << "'2024-01-02 03:04:05.000000000000'";
  // The curly apostrophe is a different character from the SQL quote, so it is not doubled.
  QTest::newRow("utf-8 kept") << QString::fromUtf8("Zoë’s") << QString::fromUtf8("'Zoë’s'");
}

void TestSqlText::literal() {
  QFETCH(QString, text);
  QFETCH(QString, quoted);
  QCOMPARE(QString::fromStdString(sqlLiteral(text.toStdString())), quoted);
}

void TestSqlText::formatIntegerBounds() {
  // The largest unsigned value would print as -1 if it passed through a signed 32-bit integer.
  QCOMPARE(formatInteger(std::uint32_t{4294967295u}), std::string("4294967295"));
  QCOMPARE(formatInteger(std::int32_t{-532}), std::string("-532"));
  // This minimum has no positive counterpart in 64 bits, so a formatter that negates first would
  // overflow.
  QCOMPARE(formatInteger(std::numeric_limits<std::int64_t>::min()), std::string("-9223372036854775808"));
  QCOMPARE(formatInteger(std::uint64_t{0}), std::string("0"));
  QCOMPARE(formatIntegerList({}), std::string());
  QCOMPARE(formatIntegerList({17}), std::string("17"));
  // Order and the repeated 18 are kept: the list is neither sorted nor reduced.
  QCOMPARE(formatIntegerList({18, 0, 4294967295u, 18}), std::string("18, 0, 4294967295, 18"));
}

void TestSqlText::fragments() {
  QCOMPARE(sqlFragment("%1% = %2% AND %3% = %4%", "message_user_user_id", formatInteger(7u),
                       "message_user_message_folder_id", formatInteger(3u)),
           std::string("message_user_user_id = 7 AND message_user_message_folder_id = 3"));
  QCOMPARE(descriptorAttribute("document_key_security_descriptor", "expiration_date"),
           std::string("document_key_security_descriptor..expiration_date"));
  QCOMPARE(sqlFragment("%1%..%2% > %3%", "k", "expiration_date", Sql::NowUtc),
           std::string("k..expiration_date > CURRENT_TIMESTAMP - CURRENT_TIMEZONE"));
  QCOMPARE(sqlFragment("%1% = %2%", "user_last_name", sqlLiteral("O'Brien")),
           std::string("user_last_name = 'O''Brien'"));
  // A percent sign inside an argument is never read as a directive.
  QCOMPARE(sqlFragment("%1% = %2%", "c", sqlLiteral("%1% 100%")), std::string("c = '%1% 100%'"));
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
