// The time-zone database: loading the shipped table, failures while loading, the chosen
// region, and conversions across daylight-saving changes.
#include "keytestsupport.h"

#include <QTemporaryDir>
#include <QtTest>

#include <boost/date_time/local_time/local_time.hpp>

#include <fstream>

using keytest::Zones;

// Checks the time-zone database through the one instance that Zones hands out. Closing that
// instance before each test gives every test an empty database, so a test that needs zones loads
// them itself, either from the shipped table or from a small file written into a temporary folder.
// Failures while loading are told apart by their Boost exception types. The conversion rows take a
// zone from the loaded database and let Boost turn UTC into local time, so they check the table's
// offsets and change rules.
class TestTimeZoneDatabase : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanupTestCase();
  void emptyBeforeLoading();
  void loadsEveryRegionOfTheTable();
  void emptyPathChangesNothing();
  void missingFileThrows();
  void badLineThrowsAndKeepsEarlierZones();
  void setTimeZone_data();
  void setTimeZone();
  void conversions_data();
  void conversions();

private:
  QString writeTable(const QByteArray &text);
  // Removed with its contents when the test object goes. Nothing creates "absent.csv" in it, which
  // missingFileThrows relies on.
  QTemporaryDir m_dir;
};

// Qt Test calls this before each test function and each data row. Without it, zones loaded by one
// test would still be there when emptyPathChangesNothing expects none.
void TestTimeZoneDatabase::init() { Zones::close(); }

// No init() follows the last test, so the instance that test used is closed here.
void TestTimeZoneDatabase::cleanupTestCase() { Zones::close(); }

// Replaces any earlier table and returns its path. The file is opened without the Text flag, so
// the CR LF endings reach the disk unchanged, and it is closed when the function returns, before a
// caller loads it.
QString TestTimeZoneDatabase::writeTable(const QByteArray &text) {
  QString path = m_dir.filePath(QStringLiteral("zones.csv"));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
    qFatal("cannot write %s", qPrintable(path));
  file.write(text);
  return path;
}

void TestTimeZoneDatabase::emptyBeforeLoading() {
  TimeZoneDatabase *zones = Zones::instance();
  QVERIFY(zones->database().region_list().empty());
  // An unknown region gives a null zone pointer, not an exception.
  QVERIFY(!zones->database().time_zone_from_region("America/New_York"));
  QCOMPARE(zones->timeZoneName(), std::string());
  QVERIFY(!zones->setTimeZone("America/New_York"));
}

void TestTimeZoneDatabase::loadsEveryRegionOfTheTable() {
  TimeZoneDatabase *zones = Zones::instance();
  zones->load(TIMEZONE_CSV);
  // The count belongs to the shipped table: adding or removing a region there means changing it
  // here and in emptyPathChangesNothing.
  QCOMPARE(zones->database().region_list().size(), std::size_t(519));
  QVERIFY(zones->database().time_zone_from_region("America/New_York"));
  QVERIFY(zones->database().time_zone_from_region("Pacific/Auckland"));
}

// An empty path is tried twice, on an empty database and on a full one: it must neither throw like
// a missing file nor clear what is loaded.
void TestTimeZoneDatabase::emptyPathChangesNothing() {
  TimeZoneDatabase *zones = Zones::instance();
  zones->load("");
  QVERIFY(zones->database().region_list().empty());
  zones->load(TIMEZONE_CSV);
  zones->load("");
  QCOMPARE(zones->database().region_list().size(), std::size_t(519));
}

void TestTimeZoneDatabase::missingFileThrows() {
  const std::string path = m_dir.filePath(QStringLiteral("absent.csv")).toStdString();
  // Caught by hand because the message matters as well as the type: it must end with the path that
  // was asked for.
  try {
    Zones::instance()->load(path);
    QFAIL("a missing file was accepted");
  } catch (const boost::local_time::data_not_accessible &error) {
    QCOMPARE(std::string(error.what()), "Unable to locate or access the required datafile. Filespec: " + path);
  }
}

void TestTimeZoneDatabase::badLineThrowsAndKeepsEarlierZones() {
  // The "Broken/Line" row has 3 fields where the others have 11. Two good rows stand before it and
  // one after, which shows where loading stops.
  const QString path = writeTable(
      "\"ID\",\"STD ABBR\",\"STD NAME\",\"DST ABBR\",\"DST NAME\",\"GMT offset\",\"DST adjustment\","
      "\"DST Start Date rule\",\"Start time\",\"DST End date rule\",\"End time\"\r\n"
      "\"Asia/Tokyo\",\"JST\",\"JST\",\"\",\"\",\"+09:00:00\",\"+00:00:00\",\"\",\"\",\"\",\"+00:00:00\"\r\n"
      "\"Europe/London\",\"GMT\",\"GMT\",\"BST\",\"BST\",\"+00:00:00\",\"+01:00:00\",\"-1;0;3\",\"+01:00:00\","
      "\"-1;0;10\",\"+02:00:00\"\r\n"
      "\"Broken/Line\",\"XST\",\"XST\"\r\n"
      "\"America/New_York\",\"EST\",\"Eastern Standard Time\",\"EDT\",\"Eastern Daylight Time\",\"-05:00:00\","
      "\"+01:00:00\",\"2;0;3\",\"+02:00:00\",\"1;0;11\",\"+02:00:00\"\r\n");
  TimeZoneDatabase *zones = Zones::instance();
  QVERIFY_EXCEPTION_THROWN(zones->load(path.toStdString()), boost::local_time::bad_field_count);
  const std::vector<std::string> regions = zones->database().region_list();
  // New York is absent because the exception ended the reading before its row.
  QCOMPARE(regions, (std::vector<std::string>{"Asia/Tokyo", "Europe/London"}));
  QVERIFY(zones->setTimeZone("Europe/London"));  // CR LF endings read like LF
  QCOMPARE(zones->database().time_zone_from_region("Europe/London")->dst_zone_abbrev(), std::string("BST"));
}

void TestTimeZoneDatabase::setTimeZone_data() {
  QTest::addColumn<QString>("region");
  QTest::addColumn<bool>("found");
  QTest::newRow("New York") << "America/New_York" << true;
  QTest::newRow("case matters") << "america/new_york" << false;
  QTest::newRow("unknown") << "Mars/Olympus_Mons" << false;
  QTest::newRow("empty") << "" << false;
}

void TestTimeZoneDatabase::setTimeZone() {
  QFETCH(QString, region);
  QFETCH(bool, found);
  TimeZoneDatabase *zones = Zones::instance();
  zones->load(TIMEZONE_CSV);
  // A valid region is chosen first, so the name compared below can only come from the second call.
  QVERIFY(zones->setTimeZone("Asia/Tokyo"));
  QCOMPARE(zones->setTimeZone(region.toStdString()), found);
  // The name follows the request even when the region is not found: after "Mars/Olympus_Mons" the
  // call returns false, yet timeZoneName() gives that text and not "Asia/Tokyo". Only the returned
  // value tells whether the region exists.
  QCOMPARE(QString::fromStdString(zones->timeZoneName()), region);
}

// Rows stand on either side of a change, because an error in a rule shows up there first.
void TestTimeZoneDatabase::conversions_data() {
  QTest::addColumn<QString>("region");
  QTest::addColumn<QString>("utc");
  QTest::addColumn<QString>("local");
  QTest::addColumn<bool>("dst");
  QTest::newRow("New York before spring change") << "America/New_York"
                                                 << "2020-03-08 06:59:59"
                                                 << "2020-03-08 01:59:59" << false;
  // One second after the row above, the offset goes from -5 to -4 hours: 07:00:00 less 4 is
  // 03:00:00, and local times from 02:00:00 to 02:59:59 do not occur.
  QTest::newRow("New York after spring change") << "America/New_York"
                                                << "2020-03-08 07:00:00"
                                                << "2020-03-08 03:00:00" << true;
  QTest::newRow("New York before autumn change") << "America/New_York"
                                                 << "2020-11-01 05:59:59"
                                                 << "2020-11-01 01:59:59" << true;
  // 06:00:00 less 5 hours is 01:00:00, an hour that daylight time has already passed through once.
  // Only the dst column tells the two passes apart.
  QTest::newRow("New York after autumn change") << "America/New_York"
                                                << "2020-11-01 06:00:00"
                                                << "2020-11-01 01:00:00" << false;
  QTest::newRow("New York evening is next day in UTC") << "America/New_York"
                                                       << "2020-01-16 01:00:00"
                                                       << "2020-01-15 20:00:00" << false;
  QTest::newRow("London before spring change") << "Europe/London"
                                               << "2020-03-29 00:59:59"
                                               << "2020-03-29 00:59:59" << false;
  QTest::newRow("London after spring change") << "Europe/London"
                                              << "2020-03-29 01:00:00"
                                              << "2020-03-29 02:00:00" << true;
  QTest::newRow("London after autumn change") << "Europe/London"
                                              << "2020-10-25 01:00:00"
                                              << "2020-10-25 01:00:00" << false;
  // 23:30 plus 9 hours passes midnight, so the date must move on too.
  QTest::newRow("Tokyo in winter") << "Asia/Tokyo"
                                   << "2020-01-15 23:30:00"
                                   << "2020-01-16 08:30:00" << false;
  QTest::newRow("Tokyo on the New York change") << "Asia/Tokyo"
                                                << "2020-03-08 07:00:00"
                                                << "2020-03-08 16:00:00" << false;
}

void TestTimeZoneDatabase::conversions() {
  QFETCH(QString, region);
  QFETCH(QString, utc);
  QFETCH(QString, local);
  QFETCH(bool, dst);
  TimeZoneDatabase *zones = Zones::instance();
  zones->load(TIMEZONE_CSV);
  const boost::local_time::time_zone_ptr zone = zones->database().time_zone_from_region(region.toStdString());
  // Boost treats a local time with a null zone as UTC, so a missing region would otherwise show up
  // as a puzzling wrong hour.
  QVERIFY(zone);
  // This constructor takes the time as UTC and applies the zone's offset when local_time() is
  // read.
  const boost::local_time::local_date_time time(boost::posix_time::time_from_string(utc.toStdString()), zone);
  // The expected text goes through the same parser and formatter, since to_simple_string writes
  // the month as a name: "2020-03-08" becomes "2020-Mar-08".
  QCOMPARE(QString::fromStdString(boost::posix_time::to_simple_string(time.local_time())),
           QString::fromStdString(
               boost::posix_time::to_simple_string(boost::posix_time::time_from_string(local.toStdString()))));
  QCOMPARE(time.is_dst(), dst);
}

QTEST_GUILESS_MAIN(TestTimeZoneDatabase)
#include "tst_timezonedatabase.moc"
