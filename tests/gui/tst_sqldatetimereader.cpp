/*
 * Holds a reader of SQL date-time texts to two references: its UTC reading must agree with
 * parseSqlDateTime(), and its local times with Qt's toLocalTime(). The zone is set before a reader
 * is made, because a reader keeps the zone of its making while Qt follows the current one. One
 * reader is also sent through thousands of instants forwards, backwards and scattered, so that
 * anything it remembers between calls is put to the proof.
 */
#include "gui/lib/helpers.h"
#include "gui/lib/sqldatetimereader.h"
#include "tests/testsupport/guitestsupport.h"

#include <QTimeZone>
#include <QtTest>

#include <ctime>

class TestSqlDateTimeReader : public QObject {
  Q_OBJECT

private slots:
  void readsAsParseSqlDateTime_data();
  void readsAsParseSqlDateTime();
  void localTime_data();
  void localTime();
  void localTimeAcrossOneFill_data();
  void localTimeAcrossOneFill();
  void keepsTheZoneOfItsMaking();
};

void TestSqlDateTimeReader::readsAsParseSqlDateTime_data() {
  QTest::addColumn<QByteArray>("text");
  // True means that both ways must accept the text. False asks only that they give the same
  // answer, whichever it is.
  QTest::addColumn<bool>("valid");

  QTest::newRow("server shape") << QByteArray("2019-03-05 14:07:33.000000000000") << true;
  QTest::newRow("fraction kept short") << QByteArray("2019-03-05 14:07:33.1") << true;
  QTest::newRow("no fraction") << QByteArray("2019-03-05 14:07:33") << true;
  QTest::newRow("never modified") << QByteArray("1753-01-01 00:00:00.000000000000") << true;
  // Rounding this fraction up would carry into the year 10000, so both ways have to treat it
  // alike.
  QTest::newRow("open end") << QByteArray("9999-12-31 23:59:59.999999999999") << true;
  QTest::newRow("leap day") << QByteArray("2020-02-29 12:00:00") << true;
  QTest::newRow("tail after the seconds") << QByteArray("2019-03-05 14:07:33junk") << true;
  // Times that do not exist or exist twice in local time are plain UTC times here.
  QTest::newRow("spring gap, New York") << QByteArray("2019-03-10 02:30:00.000000000000") << true;
  QTest::newRow("autumn repeat, New York") << QByteArray("2019-11-03 01:30:00.000000000000") << true;
  QTest::newRow("spring gap, Berlin") << QByteArray("2019-03-31 02:30:00.000000000000") << true;
  QTest::newRow("early year, general parser") << QByteArray("0999-06-01 00:00:00") << false;
  QTest::newRow("no leap day") << QByteArray("2019-02-29 12:00:00") << false;
  QTest::newRow("month 13") << QByteArray("2019-13-01 00:00:00") << false;
  QTest::newRow("hour 24") << QByteArray("2019-03-05 24:00:00") << false;
  QTest::newRow("minute 60") << QByteArray("2019-03-05 14:60:00") << false;
  QTest::newRow("T separator") << QByteArray("2019-03-05T14:07:33") << false;
  QTest::newRow("short seconds") << QByteArray("2019-03-05 14:07:3") << false;
  QTest::newRow("sign in the year") << QByteArray("+019-03-05 14:07:33") << false;
  QTest::newRow("space in a field") << QByteArray("2019-03- 5 14:07:33") << false;
  QTest::newRow("leading space") << QByteArray(" 2019-03-05 14:07:33") << false;
  // Each of these year digits takes three bytes in UTF-8, so byte positions and character
  // positions no longer match.
  QTest::newRow("wide digits") << QByteArray("\xef\xbc\x92\xef\xbc\x90\xef\xbc\x91\xef\xbc\x99-03-05 14:07:33")
                               << false;
  QTest::newRow("bare date") << QByteArray("2019-03-05") << false;
  QTest::newRow("empty") << QByteArray() << false;
  QTest::newRow("garbage") << QByteArray("yesterday at noon, more or less") << false;
}

void TestSqlDateTimeReader::readsAsParseSqlDateTime() {
  QFETCH(QByteArray, text);
  QFETCH(bool, valid);
  // A zone with clock changes is in force, so a detour through local time would show: 02:30 on 10
  // March 2019 does not exist in New York.
  const LocalZone zone("America/New_York");
  const SqlDateTimeReader reader;
  const QDateTime read = reader.read(text.toStdString());
  const QDateTime parsed = ::parseSqlDateTime(text.toStdString(), Qt::UTC);
  // Rows marked invalid may still parse (the general parser decides); the two ways must agree.
  if (valid)
    QVERIFY(read.isValid());
  QCOMPARE(read.isValid(), parsed.isValid());
  if (parsed.isValid()) {
    QCOMPARE(read, parsed);
    // Comparing two QDateTime values compares instants, which may be equal under different time
    // specs, so the spec, date and time are checked one by one.
    QCOMPARE(read.timeSpec(), Qt::UTC);
    QCOMPARE(read.date(), parsed.date());
    QCOMPARE(read.time(), parsed.time());
  }
}

void TestSqlDateTimeReader::localTime_data() {
  QTest::addColumn<QByteArray>("zone");
  QTest::addColumn<QByteArray>("text");

  // The change times come in pairs, the last second before and the change itself, in UTC. In New
  // York 06:59:59 on 10 March is 01:59:59 local, and one second later it is 03:00:00.
  const QList<QByteArray> texts = {"2019-03-10 06:59:59", "2019-03-10 07:00:00",  // New York springs forward
                                   "2019-11-03 05:59:59", "2019-11-03 06:00:00",  // and falls back
                                   "2019-03-31 00:59:59", "2019-03-31 01:00:00",  // Berlin springs forward
                                   "2019-10-27 00:59:59", "2019-10-27 01:00:00",  // and falls back
                                   "2019-04-06 14:59:59", "2019-04-06 15:00:00",  // Lord Howe goes back half an hour
                                   "1753-01-01 00:00:00", "1970-01-01 00:00:00",
                                   "2099-07-01 12:00:00", "9999-12-31 00:00:00"};
  // Each text runs in each zone, 14 by 4 or 56 rows, so one zone's change times are ordinary times
  // in the others.
  for (const QByteArray zone : {"America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "UTC"}) {
    for (const QByteArray &text : texts)
      QTest::addRow("%s %s", zone.constData(), text.constData()) << zone << text;
  }
}

void TestSqlDateTimeReader::localTime() {
  QFETCH(QByteArray, zone);
  QFETCH(QByteArray, text);
  const LocalZone localZone(zone);
  const SqlDateTimeReader reader;
  const QDateTime utc = reader.read(text.toStdString());
  QVERIFY(utc.isValid());
  const QDateTime expected = utc.toLocalTime();
  const QDateTime local = reader.toLocal(utc);
  QCOMPARE(local.date(), expected.date());
  QCOMPARE(local.time(), expected.time());
  // The conversion changes how the instant is shown, not the instant.
  QCOMPARE(local, utc);
  // An invalid time stays invalid and does not turn into some local date.
  QVERIFY(!reader.toLocal(QDateTime()).isValid());
}

void TestSqlDateTimeReader::localTimeAcrossOneFill_data() {
  QTest::addColumn<QByteArray>("zone");
  for (const char *zone : {"America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "Asia/Kathmandu", "UTC"})
    QTest::newRow(zone) << QByteArray(zone);
}

// One reader reads the instants of a whole fill, in no order: each is the local time the
// system gives, whatever the reader kept from the instants before it.
void TestSqlDateTimeReader::localTimeAcrossOneFill() {
  QFETCH(QByteArray, zone);
  const LocalZone localZone(zone);
  const SqlDateTimeReader reader;
  // Starting in 1985 takes in Kathmandu's single shift, from 5:30 to 5:45 ahead of UTC at the
  // start of 1986.
  const QDateTime start(QDate(1985, 1, 1), QTime(0, 0), Qt::UTC);
  std::vector<QDateTime> instants;
  // Every 3 days, 7 hours and 13 minutes across 40 years, with the seconds around each change
  // of the zone's offset; then back through them, then scattered.
  const QDateTime end = start.addYears(40);
  const QTimeZone::OffsetDataList changes = QTimeZone(zone).transitions(start, end);
  std::size_t change = 0;
  // 285180 seconds are 259200 for three days, 25200 for seven hours and 780 for thirteen minutes.
  // The uneven step lets the time of day wander.
  for (QDateTime at = start; at < end; at = at.addSecs(285180)) {
    // The index runs on across the outer loop, so each change is put in once, just before the
    // first regular instant that reaches it.
    for (; change < std::size_t(changes.size()) && changes.at(int(change)).atUtc <= at; ++change) {
      for (int second : {-1, 0, 1})
        instants.push_back(changes.at(int(change)).atUtc.addSecs(second));
    }
    instants.push_back(at);
  }
  // The count is taken now because the loops below lengthen the list they read from.
  const std::size_t forward = instants.size();
  // The test comes before the decrement, so the body sees the last index down to 0 and the
  // unsigned counter never wraps inside it.
  for (std::size_t i = forward; i-- > 0;)
    instants.push_back(instants[i]);
  // Stepping by the prime 7919 through a shorter list visits each index once in a jumbled order;
  // the added half hour makes new instants of them.
  for (std::size_t i = 0; i < forward; ++i)
    instants.push_back(instants[(i * 7919) % forward].addSecs(1800));
  for (const QDateTime &utc : instants) {
    const QDateTime local = reader.toLocal(utc);
    const QDateTime expected = utc.toLocalTime();
    // Date and time are compared, not the values, since two equal instants would pass even with a
    // wrong local time.
    if (local.date() != expected.date() || local.time() != expected.time())
      QFAIL(
          qPrintable(QStringLiteral("%1: %2, expected %3")
                         .arg(utc.toString(Qt::ISODate), local.toString(Qt::ISODate), expected.toString(Qt::ISODate))));
  }
}

void TestSqlDateTimeReader::keepsTheZoneOfItsMaking() {
  const QDateTime utc(QDate(2019, 7, 1), QTime(12, 0), Qt::UTC);
  std::unique_ptr<SqlDateTimeReader> reader;
  {
    const LocalZone berlin("Europe/Berlin");
    reader = std::make_unique<SqlDateTimeReader>();
  }
  // Noon UTC in July is 14:00 in Berlin and 08:00 in New York, so 14:00 shows that the reader did
  // not follow the change of zone.
  const LocalZone newYork("America/New_York");
  QCOMPARE(reader->toLocal(utc).time(), QTime(14, 0));
}

QTEST_GUILESS_MAIN(TestSqlDateTimeReader)
#include "tst_sqldatetimereader.moc"
