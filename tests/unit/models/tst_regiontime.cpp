// Zone questions of a region and times of day shown on the clocks of other regions.
#include "keytestsupport.h"

#include "core/regiontime.h"

#include <QtTest>

using keytest::FixedClock;

// Checks zone names, daylight saving periods and times of day against tables of expected texts.
// Each test slot is run once for every row of the slot with the same name plus "_data". Where the
// answer depends on the date, the test holds a FixedClock for its whole body, so that offsets come
// from a chosen day and not from the day of the run. initTestCase must come first, because it
// fixes the local zone and loads the zone table that the region names are looked up in.
class TestRegionTime : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void zoneNames_data();
  void zoneNames();
  void dstPeriodText_data();
  void dstPeriodText();
  void text12_data();
  void text12();
  void text24_data();
  void text24();
};

// New York becomes the computer's zone for all tests here, which the daylight saving row about the
// local year relies on.
void TestRegionTime::initTestCase() {
  keytest::setLocalZone("America/New_York");
  keytest::loadedZones();
}

// A region without daylight saving has an empty second name and false in the last column.
void TestRegionTime::zoneNames_data() {
  QTest::addColumn<QString>("region");
  QTest::addColumn<QString>("standard");
  QTest::addColumn<QString>("dst");
  QTest::addColumn<bool>("hasDst");
  QTest::newRow("New York: abbreviations, not long names") << "America/New_York"
                                                           << "EST"
                                                           << "EDT" << true;
  QTest::newRow("Tokyo has no daylight saving") << "Asia/Tokyo"
                                                << "JST"
                                                << "" << false;
  QTest::newRow("Sydney") << "Australia/Sydney"
                          << "AEST"
                          << "AEDT" << true;
  // A name not in the zone table is no error: both names are empty and there is no daylight
  // saving.
  QTest::newRow("unknown region") << "Mars/Olympus_Mons"
                                  << ""
                                  << "" << false;
}

void TestRegionTime::zoneNames() {
  QFETCH(QString, region);
  QFETCH(QString, standard);
  QFETCH(QString, dst);
  QFETCH(bool, hasDst);
  const TimeZoneRegion zone(region.toStdString());
  QCOMPARE(QString::fromStdString(zone.standardName()), standard);
  QCOMPARE(QString::fromStdString(zone.dstName()), dst);
  QCOMPARE(zone.hasDst(), hasDst);
}

// The clock column is in UTC, while the year of the period is taken from the local clock. At 03:00
// UTC on 1 January 2021 it is 22:00 on 31 December in New York, so the 2020 period is expected.
void TestRegionTime::dstPeriodText_data() {
  QTest::addColumn<QString>("now");
  QTest::addColumn<QString>("region");
  QTest::addColumn<QString>("text");
  QTest::newRow("New York 2020") << "2020-06-01 12:00:00"
                                 << "America/New_York"
                                 << "03/08/20 - 11/01/20";
  QTest::newRow("New York 2021") << "2021-01-10 12:00:00"
                                 << "America/New_York"
                                 << "03/14/21 - 11/07/21";
  QTest::newRow("London 2020") << "2020-06-01 12:00:00"
                               << "Europe/London"
                               << "03/29/20 - 10/25/20";
  // New Year's Eve is still 2020 on the computer's clock (New York) though 2021 in UTC.
  QTest::newRow("year of the local clock") << "2021-01-01 03:00:00"
                                           << "America/New_York"
                                           << "03/08/20 - 11/01/20";
  // Daylight saving there runs from October to April, so within one calendar year it ends before
  // it starts, and the expected text is empty, as for a region that has none.
  QTest::newRow("Sydney spans the new year") << "2020-06-01 12:00:00"
                                             << "Australia/Sydney"
                                             << "";
  QTest::newRow("Tokyo") << "2020-06-01 12:00:00"
                         << "Asia/Tokyo"
                         << "";
  QTest::newRow("unknown region") << "2020-06-01 12:00:00"
                                  << "Mars/Olympus_Mons"
                                  << "";
}

void TestRegionTime::dstPeriodText() {
  QFETCH(QString, now);
  QFETCH(QString, region);
  QFETCH(QString, text);
  // Must be in place before the text is asked for, since the year comes from it.
  const FixedClock clock(now.toStdString());
  QCOMPARE(QString::fromStdString(TimeZoneRegion(region.toStdString()).dstPeriodText()), text);
}

// The clock column supplies the day on which the hour is converted, and so which offsets hold in
// both regions.
void TestRegionTime::text12_data() {
  QTest::addColumn<QString>("now");
  QTest::addColumn<int>("hours");
  QTest::addColumn<int>("minutes");
  QTest::addColumn<QString>("region");
  QTest::addColumn<QString>("shownIn");
  QTest::addColumn<QString>("text");
  // 8:00 in New York is 13:00 UTC in January, and London is then on UTC.
  QTest::newRow("New York 8 AM in London, winter") << "2020-01-15 15:00:00" << 8 << 0 << "America/New_York"
                                                   << "Europe/London"
                                                   << "01:00 PM";
  // In July both regions are an hour ahead of their winter time: 8:00 is 12:00 UTC, which is 13:00
  // in London. The answer matches the winter one only because both have moved.
  QTest::newRow("New York 8 AM in London, summer") << "2020-07-15 15:00:00" << 8 << 0 << "America/New_York"
                                                   << "Europe/London"
                                                   << "01:00 PM";
  // London changed on 29 March 2020, so 8:00 there is 07:00 UTC and 3:00 in New York. With London
  // still on winter time the answer would be 04:00 AM.
  QTest::newRow("London 8 AM in New York, after London's change") << "2020-03-30 15:00:00" << 8 << 0 << "Europe/London"
                                                                  << "America/New_York"
                                                                  << "03:00 AM";
  QTest::newRow("same region") << "2020-01-15 15:00:00" << 17 << 30 << "America/New_York"
                               << "America/New_York"
                               << "05:30 PM";
  // Midnight in Tokyo is 15:00 UTC on the day before, which is 10:00 in New York. The text carries
  // no date, so the change of day does not show.
  QTest::newRow("Tokyo midnight in New York") << "2020-01-15 15:00:00" << 0 << 0 << "Asia/Tokyo"
                                              << "America/New_York"
                                              << "10:00 AM";
  // An unknown region acts as UTC when it is the one shown in: 8:00 in New York is 13:00 UTC.
  QTest::newRow("unknown target is UTC") << "2020-01-15 15:00:00" << 8 << 0 << "America/New_York"
                                         << "Mars/Olympus_Mons"
                                         << "01:00 PM";
  // The same holds for the source: 13:00 is read as UTC and is 8:00 in New York.
  QTest::newRow("unknown source is UTC") << "2020-01-15 15:00:00" << 13 << 0 << "Mars/Olympus_Mons"
                                         << "America/New_York"
                                         << "08:00 AM";
  // On 8 March 2020 New York's clocks went from 2:00 straight to 3:00, so 2:30 never occurred and
  // has no counterpart in London.
  QTest::newRow("skipped time on the change day") << "2020-03-08 17:00:00" << 2 << 30 << "America/New_York"
                                                  << "Europe/London"
                                                  << "not-a-date-time";
  // On 1 November 2020 1:30 came twice in New York, once on each side of the change. Neither is
  // picked, and the text is the same as for a time that does not exist.
  QTest::newRow("repeated time on the change day") << "2020-11-01 17:00:00" << 1 << 30 << "America/New_York"
                                                   << "Europe/London"
                                                   << "not-a-date-time";
}

void TestRegionTime::text12() {
  QFETCH(QString, now);
  QFETCH(int, hours);
  QFETCH(int, minutes);
  QFETCH(QString, region);
  QFETCH(QString, shownIn);
  QFETCH(QString, text);
  // Set before the time is built, so that building and converting both see the same day.
  const FixedClock clock(now.toStdString());
  const RegionTime time(hours, minutes, 0, TimeZoneRegion(region.toStdString()));
  QCOMPARE(QString::fromStdString(time.text12(TimeZoneRegion(shownIn.toStdString()))), text);
}

// The expected text is the length of time between the two ends, in hours and minutes.
void TestRegionTime::text24_data() {
  QTest::addColumn<int>("fromHours");
  QTest::addColumn<int>("toHours");
  QTest::addColumn<int>("toMinutes");
  QTest::addColumn<QString>("text");
  QTest::newRow("8 to 17") << 8 << 17 << 0 << "09:00";
  // The distance is taken without regard to order: 17 to 8 gives nine hours, neither a negative
  // value nor the fifteen hours through midnight.
  QTest::newRow("17 to 8 has no sign") << 17 << 8 << 0 << "09:00";
  QTest::newRow("equal times") << 8 << 8 << 0 << "00:00";
  QTest::newRow("minutes") << 8 << 9 << 45 << "01:45";
}

void TestRegionTime::text24() {
  QFETCH(int, fromHours);
  QFETCH(int, toHours);
  QFETCH(int, toMinutes);
  QFETCH(QString, text);
  const FixedClock clock("2020-01-15 15:00:00");
  // Zones play no part: the two ends lie in different regions.
  const RegionTime from(fromHours, 0, 0, TimeZoneRegion("America/New_York"));
  // As moments in January, 8:00 in New York (13:00 UTC) and 17:00 in Tokyo (08:00 UTC) are five
  // hours apart. The expected "09:00" is the plain difference of the two clock readings.
  const RegionTime to(toHours, toMinutes, 0, TimeZoneRegion("Asia/Tokyo"));
  QCOMPARE(QString::fromStdString(from.text24(to)), text);
}

// A core application is enough, as only texts are compared.
QTEST_GUILESS_MAIN(TestRegionTime)
#include "tst_regiontime.moc"
