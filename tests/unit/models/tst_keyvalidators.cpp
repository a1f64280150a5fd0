// The key validators against a fixed clock, on a computer set to New York time.
#include "keytestsupport.h"

#include "core/documentkeyvalidator.h"
#include "core/folderkeyvalidator.h"

#include <QtTest>

#include <stdexcept>

using keytest::FixedClock;
using keytest::openDescriptor;

// Checks the condition word that the document and folder key validators compute for a key at a
// fixed moment. Rows from conditions_data become one descriptor, wrapped as both kinds of key, and
// both validators must return the same word. Zero means usable; otherwise 0x1 is an inactive
// status, 0x2 the month, 0x4 the weekday, 0x8 the hours, 0x10 a session that is over, 0x20 expiry
// and 0x40 a lacking View permission. A second table holds texts that make construction throw. The
// local zone must be set first, because month and weekday follow the computer's clock.
class TestKeyValidators : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void conditions_data();
  void conditions();
  void unreadableTextsThrow_data();
  void unreadableTextsThrow();
};

// Qt Test runs this once before the other slots. The zone table's reference is dropped here; the
// tests ask for it again when they build validators.
void TestKeyValidators::initTestCase() {
  keytest::setLocalZone("America/New_York");
  keytest::loadedZones();
}

// Rows are streamed by position but fetched by name in conditions(), so the order inside the row
// lambda has to match the order of these columns.
void TestKeyValidators::conditions_data() {
  QTest::addColumn<QString>("now");  // UTC
  QTest::addColumn<uint>("active");
  QTest::addColumn<QString>("region");
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<uint>("duration");
  QTest::addColumn<QString>("session");
  QTest::addColumn<QString>("expiration");
  QTest::addColumn<uint>("permissions");
  QTest::addColumn<uint>("expected");

  // Far enough ahead that expiry adds nothing to the expected word in rows about other conditions.
  const QString never = QStringLiteral("9999-12-31 00:00:00.000000000000");
  const QString ny = QStringLiteral("America/New_York");
  // Bits 0 to 19 set: bit 0 is the active status, bits 1 to 12 (0x1FFE) the months and bits 13 to
  // 19 (0xFE000) the weekdays.
  const uint always = 0xFFFFF;
  auto row = [&](const char *name, const char *now, uint active, const QString &region, const char *from,
                 const char *to, uint duration, const char *session, const QString &expiration, uint permissions,
                 uint expected) {
    QTest::newRow(name) << QString(now) << active << region << QString(from) << QString(to) << duration
                        << QString(session) << expiration << permissions << expected;
  };

  row("usable now", "2020-01-15 12:00:00", always, "", "00:00:00", "00:00:00", 0, "", never, 0x1, 0x0);
  // Equal bounds of 00:00:00 mean no restriction rather than a window one instant long: it is
  // 22:00 in New York here and the key is still usable.
  row("no hour restriction in any region", "2020-01-15 03:00:00", always, ny, "00:00:00", "00:00:00", 0, "", never, 0x1,
      0x0);
  // 03:00 UTC lies outside 08:00 to 17:00, yet the word is 0 because the region is empty.
  row("hours without a region are not read", "2020-01-15 03:00:00", always, "", "08:00:00", "17:00:00", 0, "", never,
      0x1, 0x0);

  // 08:00 to 17:00 in New York (UTC-5 in January); both ends belong to the window.
  row("one second before the window", "2020-01-15 12:59:59", always, ny, "08:00:00", "17:00:00", 0, "", never, 0x1,
      0x8);
  // 13:00 UTC is exactly 08:00 in New York, so the start is compared inclusively; 22:00 UTC in the
  // next row is exactly 17:00.
  row("window start", "2020-01-15 13:00:00", always, ny, "08:00:00", "17:00:00", 0, "", never, 0x1, 0x0);
  row("window end", "2020-01-15 22:00:00", always, ny, "08:00:00", "17:00:00", 0, "", never, 0x1, 0x0);
  row("one second after the window", "2020-01-15 22:00:01", always, ny, "08:00:00", "17:00:00", 0, "", never, 0x1, 0x8);
  // Windows do not wrap past midnight.
  row("22 to 6 at 22:30", "2020-01-16 03:30:00", always, ny, "22:00:00", "06:00:00", 0, "", never, 0x1, 0x8);
  // 10:00 UTC is 05:00 in New York. With the start later than the end, no time of one day can be
  // after 22:00 and before 06:00, so the key is shut around the clock.
  row("22 to 6 at 05:00", "2020-01-15 10:00:00", always, ny, "22:00:00", "06:00:00", 0, "", never, 0x1, 0x8);
  row("22 to 6 at noon", "2020-01-15 17:00:00", always, ny, "22:00:00", "06:00:00", 0, "", never, 0x1, 0x8);
  // Dates of the region, not of UTC.
  row("New York evening, next day in UTC", "2020-01-16 01:00:00", always, ny, "18:00:00", "23:00:00", 0, "", never, 0x1,
      0x0);
  // 23:30 UTC on the 15th is 08:30 on the 16th in Tokyo. The window has to be laid on the 16th; on
  // the UTC date it would already be over.
  row("Tokyo morning, previous day in UTC", "2020-01-15 23:30:00", always, "Asia/Tokyo", "08:00:00", "17:00:00", 0, "",
      never, 0x1, 0x0);
  row("Tokyo morning is outside a New York window", "2020-01-15 23:30:00", always, ny, "08:00:00", "17:00:00", 0, "",
      never, 0x1, 0x8);
  // A region the table does not hold is read on the UTC clock.
  row("missing region inside in UTC", "2020-01-15 12:00:00", always, "Mars/Olympus_Mons", "08:00:00", "17:00:00", 0, "",
      never, 0x1, 0x0);
  // 18:00 UTC would be 13:00 in New York and inside the window, so 0x8 shows that the fallback is
  // UTC and not the computer's own zone.
  row("missing region outside in UTC", "2020-01-15 18:00:00", always, "Mars/Olympus_Mons", "08:00:00", "17:00:00", 0,
      "", never, 0x1, 0x8);
  // 8 March 2020: New York skips from 02:00 to 03:00.
  row("day before the change, start 02:30", "2020-03-07 15:00:00", always, ny, "02:30:00", "17:00:00", 0, "", never,
      0x1, 0x0);
  // 15:00 UTC is 11:00 in New York, well past 02:30, but that start does not exist on this day and
  // the key counts as outside its hours until the day is over.
  row("change day, skipped start", "2020-03-08 15:00:00", always, ny, "02:30:00", "17:00:00", 0, "", never, 0x1, 0x8);
  // 22:00 UTC is 18:00 in New York. An end that the clock skips does not close the window, whereas
  // the same end a day later gives 0x8.
  row("change day, skipped end", "2020-03-08 22:00:00", always, ny, "00:00:00", "02:30:00", 0, "", never, 0x1, 0x0);
  row("day after the change, end 02:30", "2020-03-09 22:00:00", always, ny, "00:00:00", "02:30:00", 0, "", never, 0x1,
      0x8);

  // Sessions: the end itself is still within the session.
  row("session at its end", "2020-01-15 11:00:00", always, "", "00:00:00", "00:00:00", 3600,
      "2020-01-15 10:00:00.000000000000", never, 0x1, 0x0);
  // 10:00:00 plus 3600 seconds is 11:00:00, which the row above still accepts; one second more
  // sets 0x10.
  row("session one second later", "2020-01-15 11:00:01", always, "", "00:00:00", "00:00:00", 3600,
      "2020-01-15 10:00:00.000000000000", never, 0x1, 0x10);
  // A duration of 0 means no limit, so a session begun ten years earlier is still open.
  row("unlimited session", "2030-01-15 11:00:01", always, "", "00:00:00", "00:00:00", 0,
      "2020-01-15 10:00:00.000000000000", never, 0x1, 0x0);
  // With an empty session date there is no start to count from, and the duration alone refuses
  // nothing.
  row("no session begun", "2030-01-15 11:00:01", always, "", "00:00:00", "00:00:00", 3600, "", never, 0x1, 0x0);

  // Expiry counts UTC days.
  row("expires today", "2020-01-15 00:00:00", always, "", "00:00:00", "00:00:00", 0, "",
      "2020-01-15 00:00:00.000000000000", 0x1, 0x20);
  // One second before midnight UTC the key is usable; at 00:00:00 of the expiration day, in the
  // row above, it is already expired. The date is the first day without access, not the last day
  // with it.
  row("expires tomorrow", "2020-01-14 23:59:59", always, "", "00:00:00", "00:00:00", 0, "",
      "2020-01-15 00:00:00.000000000000", 0x1, 0x0);
  row("expired yesterday", "2020-01-16 12:00:00", always, "", "00:00:00", "00:00:00", 0, "",
      "2020-01-15 00:00:00.000000000000", 0x1, 0x20);

  // Month and weekday on the computer's clock: Monday 13 January 23:30 in New York is
  // already Tuesday in UTC and in Tokyo.
  const uint allMonths = 0x1FFE | 0x1;
  row("Monday on the local clock", "2020-01-14 04:30:00", allMonths | (1u << Monday), "Asia/Tokyo", "00:00:00",
      "00:00:00", 0, "", never, 0x1, 0x0);
  // Same moment as the row above. The region's Tuesday does not count: active_region shifts the
  // hours, not the weekday.
  row("Tuesday bit only", "2020-01-14 04:30:00", allMonths | (1u << Tuesday), "Asia/Tokyo", "00:00:00", "00:00:00", 0,
      "", never, 0x1, 0x4);
  // 03:00 UTC on 1 February is still 22:00 on 31 January in New York, so the January bit is the
  // one tested. 0xFE000 allows any weekday.
  row("January on the local clock", "2020-02-01 03:00:00", 0x1 | (1u << January) | 0xFE000, "", "00:00:00", "00:00:00",
      0, "", never, 0x1, 0x0);
  row("February only in January", "2020-01-15 12:00:00", 0x1 | (1u << February) | 0xFE000, "", "00:00:00", "00:00:00",
      0, "", never, 0x1, 0x2);

  // The two 0x40 values are unrelated: the first is a permission bit other than View (0x1), the
  // second the resulting condition.
  row("no View permission", "2020-01-15 12:00:00", always, "", "00:00:00", "00:00:00", 0, "", never, 0x40, 0x40);
  row("inactive key in an inactive month", "2020-01-15 12:00:00", (1u << February) | 0xFE000, "", "00:00:00",
      "00:00:00", 0, "", never, 0x1, 0x3);
  // Conditions add up instead of stopping at the first refusal. It is 17:00:01 in New York, the 60
  // second session ended at 10:01, and the other fields fail too, which gives all seven bits,
  // 0x7F.
  row("everything at once", "2020-01-15 22:00:01", 0x0, ny, "08:00:00", "17:00:00", 60,
      "2020-01-15 10:00:00.000000000000", "2020-01-15 00:00:00.000000000000", 0x0, 0x7F);
}

void TestKeyValidators::conditions() {
  QFETCH(QString, now);
  QFETCH(uint, active);
  QFETCH(QString, region);
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(uint, duration);
  QFETCH(QString, session);
  QFETCH(QString, expiration);
  QFETCH(uint, permissions);
  QFETCH(uint, expected);

  // Every field the conditions depend on comes from the row, so an empty text is stored as a
  // present but empty field.
  SecurityDescriptor descriptor;
  descriptor.set_active(active);
  descriptor.set_active_region(region.toStdString());
  descriptor.set_active_from(from.toStdString());
  descriptor.set_active_to(to.toStdString());
  descriptor.set_session_duration(duration);
  descriptor.set_session_date(session.toStdString());
  descriptor.set_expiration_date(expiration.toStdString());
  descriptor.set_permissions(permissions);

  // The clock is not passed on: the validators read the time themselves, so it must be built
  // before them and stay in scope.
  const FixedClock clock(now.toStdString());
  const boost::local_time::tz_database &zones = keytest::loadedZones();
  QCOMPARE(DocumentKeyValidator(keytest::documentKey(descriptor), zones).conditions(), expected);
  QCOMPARE(FolderKeyValidator(keytest::folderKey(descriptor), zones).conditions(), expected);
}

// Each row spoils one text and keeps the others readable, so a throw can be traced to that text.
void TestKeyValidators::unreadableTextsThrow_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<uint>("duration");
  QTest::addColumn<QString>("session");
  QTest::addColumn<QString>("expiration");
  const QString never = QStringLiteral("9999-12-31 00:00:00.000000000000");
  QTest::newRow("empty start of the hours") << ""
                                            << "17:00:00" << 0u << "" << never;
  QTest::newRow("hours not numeric") << "ab:cd:ef"
                                     << "17:00:00" << 0u << "" << never;
  // The non-zero duration makes the session date matter, while equal hours of 00:00:00 keep the
  // window out of play.
  QTest::newRow("session date without a time") << "00:00:00"
                                               << "00:00:00" << 60u << "2020-01-15" << never;
  QTest::newRow("session date not numeric") << "00:00:00"
                                            << "00:00:00" << 60u << "2020-xx-15 10:00:00" << never;
  QTest::newRow("empty expiration") << "00:00:00"
                                    << "00:00:00" << 0u << ""
                                    << "";
  QTest::newRow("month 13") << "00:00:00"
                            << "00:00:00" << 0u << ""
                            << "2020-13-01 00:00:00.000000000000";
  // The date library's calendar begins with the year 1400, so this well-formed date is still out
  // of range.
  QTest::newRow("year 1399") << "00:00:00"
                             << "00:00:00" << 0u << ""
                             << "1399-01-01 00:00:00.000000000000";
  // A control character among digits made the date library's number reading overflow.
  QTest::newRow("control character in the hours")
      << QString::fromLatin1("08:\b00000:00") << "17:00:00" << 0u << "" << never;
  // The escape \b is a single backspace and takes no digits after it, so the text is a backspace
  // followed by zeros.
  QTest::newRow("control character in the session date")
      << "00:00:00"
      << "00:00:00" << 60u << QString::fromLatin1("\b00000-01-15 10:00:00") << never;
  QTest::newRow("control character in the expiration")
      << "00:00:00"
      << "00:00:00" << 0u << "" << QString::fromLatin1("2020-01-\b00000 00:00:00.000000000000");
}

void TestKeyValidators::unreadableTextsThrow() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(uint, duration);
  QFETCH(QString, session);
  QFETCH(QString, expiration);
  SecurityDescriptor descriptor = openDescriptor();
  // Without a region the hours would not be read, and the rows with bad hours could not throw.
  descriptor.set_active_region("America/New_York");
  descriptor.set_active_from(from.toStdString());
  descriptor.set_active_to(to.toStdString());
  descriptor.set_session_duration(duration);
  descriptor.set_session_date(session.toStdString());
  descriptor.set_expiration_date(expiration.toStdString());
  const FixedClock clock("2020-01-15 12:00:00");
  const boost::local_time::tz_database &zones = keytest::loadedZones();
  // The texts are read in the constructor, so no call of conditions() is needed. Any
  // std::exception passes; its exact type and message are not pinned.
  QVERIFY_EXCEPTION_THROWN(DocumentKeyValidator(keytest::documentKey(descriptor), zones), std::exception);
  QVERIFY_EXCEPTION_THROWN(FolderKeyValidator(keytest::folderKey(descriptor), zones), std::exception);
}

// Starts a QCoreApplication without a GUI. The moc output is included below because the Q_OBJECT
// class is defined in this source file.
QTEST_GUILESS_MAIN(TestKeyValidators)
#include "tst_keyvalidators.moc"
