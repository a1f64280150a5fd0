// The key readers: names, display texts, permission tests and key equality.
#include "keytestsupport.h"

#include "core/documentkeyreader.h"
#include "core/folderkeyreader.h"

#include <QtTest>

#include <boost/date_time/gregorian/gregorian.hpp>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <functional>
#include <sstream>
#include <stdexcept>

using keytest::openDescriptor;

// Qt Test runs the private slots in the order declared here. A slot whose name ends in _data fills
// a table, and the slot with the same name minus that ending then runs once per row, reading the
// columns with QFETCH. A column name and type must therefore match in both. dateTexts, activeBits
// and keyWithoutDescriptor have no table and run once.
class TestKeyReaders : public QObject {
  Q_OBJECT

private slots:
  void names_data();
  void names();
  void formatTimeOfDay_data();
  void formatTimeOfDay();
  void activeHoursText_data();
  void activeHoursText();
  void sessionDurationText_data();
  void sessionDurationText();
  void revisionText_data();
  void revisionText();
  void dateTexts();
  void readDateAndTimeTexts_data();
  void readDateAndTimeTexts();
  void unreadableDatesThrow_data();
  void unreadableDatesThrow();
  void unreadableHoursThrow_data();
  void unreadableHoursThrow();
  void activeBits();
  void permissions_data();
  void permissions();
  void keyWithoutDescriptor();
  void documentKeyEquality_data();
  void documentKeyEquality();
  void folderKeyEquality_data();
  void folderKeyEquality();
};

// One table serves both key types, so document and folder names have to be put together by the
// same rules. The rows differ only in the middle name: absent, filled, or present but empty.
void TestKeyReaders::names_data() {
  QTest::addColumn<bool>("hasMiddle");
  QTest::addColumn<QString>("middle");
  QTest::addColumn<QString>("fullName");
  QTest::addColumn<QString>("lastFirst");
  QTest::newRow("no middle name") << false << ""
                                  << "Ann Lee"
                                  << "Lee, Ann";
  QTest::newRow("middle name") << true << "B"
                               << "Ann B Lee"
                               << "Lee, Ann B";
  // Presence decides, not length: a middle name that is set but empty still brings its separator.
  // "Ann" + " " + "" + " " + "Lee" gives two spaces, and the last-first form ends in a space.
  QTest::newRow("empty middle name set") << true << ""
                                         << "Ann  Lee"
                                         << "Lee, Ann ";
}

void TestKeyReaders::names() {
  QFETCH(bool, hasMiddle);
  QFETCH(QString, middle);
  QFETCH(QString, fullName);
  QFETCH(QString, lastFirst);
  DocumentKey documentKey;
  FolderKey folderKey;
  documentKey.set_document_key_user_first_name("Ann");
  documentKey.set_document_key_user_last_name("Lee");
  folderKey.set_folder_key_user_first_name("Ann");
  folderKey.set_folder_key_user_last_name("Lee");
  // The setter is skipped, not called with an empty text, because calling it would mark the field
  // as present and turn the first row into the third.
  if (hasMiddle) {
    documentKey.set_document_key_user_middle_name(middle.toStdString());
    folderKey.set_folder_key_user_middle_name(middle.toStdString());
  }
  QCOMPARE(QString::fromStdString(DocumentKeyReader(documentKey).userFullName()), fullName);
  QCOMPARE(QString::fromStdString(DocumentKeyReader(documentKey).userNameLastFirst()), lastFirst);
  QCOMPARE(QString::fromStdString(FolderKeyReader(folderKey).userFullName()), fullName);
  QCOMPARE(QString::fromStdString(FolderKeyReader(folderKey).userNameLastFirst()), lastFirst);
}

// Expected texts use a 12-hour clock with two-digit hours. Hour 0 and hour 12 both print as 12 and
// differ only in AM or PM, and later hours lose 12, so 17:30:45 becomes 05:30 PM.
void TestKeyReaders::formatTimeOfDay_data() {
  QTest::addColumn<QString>("time");
  QTest::addColumn<QString>("text");
  QTest::newRow("morning") << "08:00:00"
                           << "08:00 AM";
  QTest::newRow("midnight") << "00:00:00"
                            << "12:00 AM";
  QTest::newRow("noon") << "12:00:00"
                        << "12:00 PM";
  // Seconds are cut off, not rounded: 45 seconds do not move 30 to 31.
  QTest::newRow("seconds dropped") << "17:30:45"
                                   << "05:30 PM";
  // A time with only hours and minutes is accepted too.
  QTest::newRow("without seconds") << "23:59"
                                   << "11:59 PM";
}

void TestKeyReaders::formatTimeOfDay() {
  QFETCH(QString, time);
  QFETCH(QString, text);
  // The leading :: is needed: inside this class the plain name finds the test slot, which hides
  // the free function under test.
  QCOMPARE(QString::fromStdString(::formatTimeOfDay(time.toStdString())), text);
}

void TestKeyReaders::activeHoursText_data() {
  QTest::addColumn<QString>("from");
  QTest::addColumn<QString>("to");
  QTest::addColumn<QString>("text");
  // Equal start and end mean no restriction, which is shown as an empty text and not as a range
  // from midnight to midnight.
  QTest::newRow("no restriction") << "00:00:00"
                                  << "00:00:00"
                                  << "";
  QTest::newRow("office hours") << "08:00:00"
                                << "17:00:00"
                                << "08:00 AM - 05:00 PM";
  // Midnight at one end alone is an ordinary time. Only equality of the two ends suppresses the
  // text.
  QTest::newRow("midnight to noon") << "00:00:00"
                                    << "12:00:00"
                                    << "12:00 AM - 12:00 PM";
  // "12:00 AM" is not in the 24-hour form the time reader expects, yet nothing throws. The two
  // texts must be compared before either is parsed; parsing first would break this row.
  QTest::newRow("equal texts are never read") << "12:00 AM"
                                              << "12:00 AM"
                                              << "";
  // Two empty texts are equal and so give no text, while an empty end next to a real start throws,
  // as unreadableHoursThrow checks.
  QTest::newRow("both unset") << ""
                              << ""
                              << "";
}

void TestKeyReaders::activeHoursText() {
  QFETCH(QString, from);
  QFETCH(QString, to);
  QFETCH(QString, text);
  SecurityDescriptor descriptor;
  descriptor.set_active_from(from.toStdString());
  descriptor.set_active_to(to.toStdString());
  descriptor.set_active_region("Asia/Tokyo");  // not part of the text
  // The temporary key lives until the end of the full expression, so it is still there while the
  // reader builds the text.
  QCOMPARE(QString::fromStdString(DocumentKeyReader(keytest::documentKey(descriptor)).activeHoursText()), text);
  QCOMPARE(QString::fromStdString(FolderKeyReader(keytest::folderKey(descriptor)).activeHoursText()), text);
}

// Whole hours are shown in hours and other lengths in whole minutes, rounded down. 5400 is not a
// multiple of 3600, so it becomes 5400 / 60 = 90 minutes. There is no larger unit than the hour,
// so a day reads 24 hours.
void TestKeyReaders::sessionDurationText_data() {
  QTest::addColumn<uint>("seconds");
  QTest::addColumn<QString>("text");
  // Zero stands for no limit and gives an empty text. It must stay distinct from 30 seconds, which
  // is a real limit that rounds down to "0 minutes".
  QTest::newRow("unlimited") << 0u << "";
  QTest::newRow("30 seconds") << 30u << "0 minutes";
  // The unit is singular for exactly one, here and for one hour. Zero takes the plural.
  QTest::newRow("one minute") << 60u << "1 minute";
  QTest::newRow("90 seconds") << 90u << "1 minute";
  QTest::newRow("one hour") << 3600u << "1 hour";
  QTest::newRow("90 minutes") << 5400u << "90 minutes";
  QTest::newRow("two hours") << 7200u << "2 hours";
  QTest::newRow("one day") << 86400u << "24 hours";
}

void TestKeyReaders::sessionDurationText() {
  QFETCH(uint, seconds);
  QFETCH(QString, text);
  SecurityDescriptor descriptor;
  descriptor.set_session_duration(seconds);
  QCOMPARE(QString::fromStdString(DocumentKeyReader(keytest::documentKey(descriptor)).sessionDurationText()), text);
  QCOMPARE(QString::fromStdString(FolderKeyReader(keytest::folderKey(descriptor)).sessionDurationText()), text);
}

void TestKeyReaders::revisionText_data() {
  QTest::addColumn<bool>("set");
  QTest::addColumn<QString>("revision");
  QTest::addColumn<QString>("text");
  QTest::newRow("unset") << false << ""
                         << "";
  // This exact text marks the current version, for which no revision is shown.
  QTest::newRow("current version") << true << "9999-12-31 00:00:00.000000000000"
                                   << "";
  // The shown text keeps the first 26 characters: 10 for the date, a space, 8 for the time, a
  // point and 6 of the 12 fraction digits. The rest is dropped without rounding.
  QTest::newRow("past revision") << true << "2019-03-04 10:11:12.123456789012"
                                 << "2019-03-04 10:11:12.123456";
  // A text shorter than the cut passes through whole, so the cut must not assume a minimum length.
  QTest::newRow("short text") << true << "2019-03-04"
                              << "2019-03-04";
  // The current version is recognised by the whole text. A match on the date or on the first 19
  // characters would wrongly blank this one.
  QTest::newRow("open end prefix is a revision") << true << "9999-12-31 00:00:00"
                                                 << "9999-12-31 00:00:00";
}

void TestKeyReaders::revisionText() {
  QFETCH(bool, set);
  QFETCH(QString, revision);
  QFETCH(QString, text);
  DocumentKey key;
  if (set)
    key.set_document_key_document_revision(revision.toStdString());
  const DocumentKeyReader reader(key);
  QCOMPARE(QString::fromStdString(reader.documentRevisionText()), text);
  // The raw accessor returns the stored text unshortened, even where the display text is empty.
  // For the unset row it yields an empty text.
  QCOMPARE(QString::fromStdString(reader.documentRevision()), revision);
}

// The two readers format the expiration differently: year-month-day for documents,
// month/day/two-digit year for folders. The creation date has the year-month-day form in both.
void TestKeyReaders::dateTexts() {
  SecurityDescriptor descriptor = openDescriptor();
  const DocumentKey documentKey = keytest::documentKey(descriptor);
  const FolderKey folderKey = keytest::folderKey(descriptor);
  QCOMPARE(DocumentKeyReader(documentKey).expirationDateText(), std::string("9999-12-31"));
  // Two year digits lose the century, so 9999 prints as 99.
  QCOMPARE(FolderKeyReader(folderKey).expirationDateText(), std::string("12/31/99"));
  QCOMPARE(DocumentKeyReader(documentKey).creationDateText(), std::string("2019-05-01"));
  QCOMPARE(FolderKeyReader(folderKey).creationDateText(), std::string("2019-05-01"));

  // A second date with a one-digit month and day shows that the folder form pads both with a zero.
  // The key is built again from the changed descriptor.
  descriptor.set_expiration_date("2019-05-01 00:00:00.000000000000");
  QCOMPARE(FolderKeyReader(keytest::folderKey(descriptor)).expirationDateText(), std::string("05/01/19"));
}

void TestKeyReaders::readDateAndTimeTexts_data() {
  QTest::addColumn<QString>("kind");  // date, date-time or time
  QTest::addColumn<QString>("text");
  // "refused" stands for std::invalid_argument, raised when a text has the wrong shape. "library
  // refuses" stands for another standard exception, raised when the shape is right but the value
  // is impossible.
  QTest::addColumn<QString>("outcome");  // what was read, "refused" or "library refuses"
  const QString stamp = QStringLiteral("2019-05-01 10:00:00.000000000000");
  // Reading a date from a date-time takes the leading date and ignores what follows, which the row
  // with the long tail pushes to 200000 characters.
  QTest::newRow("date of a date-time") << "date" << stamp << "2019-May-01";
  // Month and day may have a single digit.
  QTest::newRow("date alone") << "date"
                              << "2019-5-1"
                              << "2019-May-01";
  QTest::newRow("date-time") << "date-time" << stamp << "2019-May-01 10:00:00";
  QTest::newRow("time of day") << "time"
                               << "08:30:00"
                               << "08:30:00";
  // The shape is that of a date, so the text gets through to Boost, which rejects the month.
  QTest::newRow("month 13") << "date"
                            << "2019-13-01"
                            << "library refuses";
  // Boost itself can read month names, so the refusal has to come from the shape check ahead of
  // it. The text is also the form Boost prints, so output of this kind cannot be read back.
  QTest::newRow("month name") << "date"
                              << "2019-May-01"
                              << "refused";
  QTest::newRow("control character in the year") << "date" << QString::fromLatin1("\b00000-01-01") << "refused";
  QTest::newRow("control character in a date-time")
      << "date-time" << QString::fromLatin1("2019-05-01 10:\b00000:00") << "refused";
  QTest::newRow("plus sign inside a time") << "time"
                                           << "08:3+000:00"
                                           << "refused";
  QTest::newRow("ISO separator") << "date-time"
                                 << "2019-05-01T10:00:00"
                                 << "refused";
  QTest::newRow("space inside a time field") << "time"
                                             << "00:0 0:00"
                                             << "refused";
  // The fraction is read as a decimal part: .5 is 500000 microseconds. Boost prints six fraction
  // digits when the fraction is not zero and none when it is, hence the shorter text in the plain
  // date-time row.
  QTest::newRow("date-time with a fraction") << "date-time"
                                             << "2019-05-01 10:00:00.5"
                                             << "2019-May-01 10:00:00.500000";
  // A time of day is read as a duration with no upper bound on its fields: 61 minutes carry one
  // hour, so 25 hours and 61 minutes become 26:01:00.
  QTest::newRow("hours past the day") << "time"
                                      << "25:61:00"
                                      << "26:01:00";
  // A pattern matcher that recursed once per character ran out of stack on a long tail.
  QTest::newRow("long tail after a date")
      << "date" << QStringLiteral("2019-05-01 ") + QString(200000, QLatin1Char('x')) << "2019-May-01";
  // Digits alone, without separators, are refused by shape, whatever their length.
  QTest::newRow("long digit run") << "date-time" << QString(200000, QLatin1Char('9')) << "refused";
}

// The texts reach the date library only in the shapes of dates and times.
void TestKeyReaders::readDateAndTimeTexts() {
  QFETCH(QString, kind);
  QFETCH(QString, text);
  QFETCH(QString, outcome);
  const std::string bytes = text.toStdString();
  // A throwing read function leaves the stream untouched, since the exception comes before
  // anything is inserted. The stream then holds either the value or one marker.
  std::ostringstream read;
  try {
    if (kind == QLatin1String("date"))
      read << readDate(bytes);
    else if (kind == QLatin1String("date-time"))
      read << readDateTime(bytes);
    else
      read << readTimeOfDay(bytes);
  } catch (const std::invalid_argument &) {
    // This handler must stay ahead of the general one. std::invalid_argument derives from
    // std::exception, so in the other order both kinds of failure would look alike.
    read << "refused";
  } catch (const std::exception &) {
    read << "library refuses";
  }
  QCOMPARE(QString::fromStdString(read.str()), outcome);
}

// Here the texts go through the key readers instead of the read functions, and any standard
// exception will do. A stored date that cannot be read must raise an error, not show as an empty
// or wrong date.
void TestKeyReaders::unreadableDatesThrow_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("empty") << "";
  QTest::newRow("month 13") << "2019-13-01 00:00:00.000000000000";
  // The day is checked against its month, not just against 31.
  QTest::newRow("30 February") << "2019-02-30 00:00:00.000000000000";
  QTest::newRow("not a number") << "abcd-01-01 00:00:00.000000000000";
  // A control character among digits made the date library's number reading overflow.
  QTest::newRow("control character in the year") << QString::fromLatin1("\b00000-01-01 00:00:00.000000000000");
  QTest::newRow("control character in the day") << QString::fromLatin1("2019-01-\b00000 00:00:00.000000000000");
}

void TestKeyReaders::unreadableDatesThrow() {
  QFETCH(QString, text);
  SecurityDescriptor descriptor;
  descriptor.set_expiration_date(text.toStdString());
  const DocumentKey documentKey = keytest::documentKey(descriptor);
  QVERIFY_EXCEPTION_THROWN(DocumentKeyReader(documentKey).expirationDateText(), std::exception);
  const FolderKey folderKey = keytest::folderKey(descriptor);
  QVERIFY_EXCEPTION_THROWN(FolderKeyReader(folderKey).expirationDateText(), std::exception);
  // The creation date is a field of the key, not of the descriptor, so it needs a copy of the key
  // with that field replaced.
  DocumentKey badCreation = documentKey;
  badCreation.set_document_key_creation_date(text.toStdString());
  QVERIFY_EXCEPTION_THROWN(DocumentKeyReader(badCreation).creationDateText(), std::exception);
}

// The start is fixed at 08:00:00 in the test, so it differs from all of these ends. That gets past
// the equality shortcut of activeHoursText and forces the end to be parsed.
void TestKeyReaders::unreadableHoursThrow_data() {
  QTest::addColumn<QString>("to");
  QTest::newRow("empty") << "";
  QTest::newRow("12-hour text") << "5 PM";
  QTest::newRow("not a number") << "ab:cd:ef";
  QTest::newRow("control character in the minutes") << QString::fromLatin1("17:\b00000:00");
  QTest::newRow("control character in the seconds") << QString::fromLatin1("17:00:\b00000");
}

void TestKeyReaders::unreadableHoursThrow() {
  QFETCH(QString, to);
  SecurityDescriptor descriptor;
  descriptor.set_active_from("08:00:00");
  descriptor.set_active_to(to.toStdString());
  QVERIFY_EXCEPTION_THROWN(DocumentKeyReader(keytest::documentKey(descriptor)).activeHoursText(), std::exception);
  QVERIFY_EXCEPTION_THROWN(FolderKeyReader(keytest::folderKey(descriptor)).activeHoursText(), std::exception);
}

void TestKeyReaders::activeBits() {
  SecurityDescriptor descriptor;
  // The month and weekday names serve as bit positions in one mask that also holds the status in
  // bit 0. That bit is left clear here, so isActive must be false although a month and a weekday
  // are set.
  descriptor.set_active((1u << March) | (1u << Tuesday) | (1u << 20));
  const DocumentKey key = keytest::documentKey(descriptor);
  const DocumentKeyReader reader(key);
  QVERIFY(!reader.isActive());
  QVERIFY(reader.isActiveInMarch());
  QVERIFY(!reader.isActiveInFebruary());
  QVERIFY(reader.isActiveOnTuesday());
  QVERIFY(!reader.isActiveOnMonday());
  QVERIFY(reader.isActiveInAnyMonth());
  QVERIFY(reader.isActiveOnAnyDay());

  descriptor.set_active(0x1 | (1u << 20));  // bit 20 means nothing
  const FolderKey statusOnly = keytest::folderKey(descriptor);
  const FolderKeyReader folderReader(statusOnly);
  QVERIFY(folderReader.isActive());
  // With only the status bit and the meaningless bit 20 set, the month and weekday tests must both
  // fail. Testing the mask for any bit above the status would wrongly succeed.
  QVERIFY(!folderReader.isActiveInAnyMonth());
  QVERIFY(!folderReader.isActiveOnAnyDay());

  // The first and last month and the first and last weekday catch a range that is off by one at
  // either end.
  descriptor.set_active((1u << January) | (1u << December) | (1u << Sunday) | (1u << Saturday));
  const FolderKey ends = keytest::folderKey(descriptor);
  QVERIFY(FolderKeyReader(ends).isActiveInJanuary());
  QVERIFY(FolderKeyReader(ends).isActiveInDecember());
  QVERIFY(FolderKeyReader(ends).isActiveOnSunday());
  QVERIFY(FolderKeyReader(ends).isActiveOnSaturday());
  QVERIFY(!FolderKeyReader(ends).isActiveOnFriday());
}

// Which bits count depends on the key type. Bits 0 to 11 count for documents; folders leave out
// bit 7, so 0x80 is a permission for a document and none for a folder. Bit 12 counts for neither.
void TestKeyReaders::permissions_data() {
  QTest::addColumn<uint>("permissions");
  QTest::addColumn<bool>("documentHasNone");
  QTest::addColumn<bool>("folderHasNone");
  QTest::newRow("none") << 0x0u << true << true;
  QTest::newRow("search only") << 0x40u << false << false;
  // 0x3C is bits 2 to 5. They have no named permission on documents but still count as having
  // some.
  QTest::newRow("unnamed document bits") << 0x3Cu << false << false;
  QTest::newRow("bit 7") << 0x80u << false << true;
  QTest::newRow("bit 12") << 0x1000u << true << true;
}

void TestKeyReaders::permissions() {
  QFETCH(uint, permissions);
  QFETCH(bool, documentHasNone);
  QFETCH(bool, folderHasNone);
  SecurityDescriptor descriptor;
  descriptor.set_permissions(permissions);
  const DocumentKey documentKey = keytest::documentKey(descriptor);
  const FolderKey folderKey = keytest::folderKey(descriptor);
  QCOMPARE(DocumentKeyReader(documentKey).hasNoPermissions(), documentHasNone);
  QCOMPARE(FolderKeyReader(folderKey).hasNoPermissions(), folderHasNone);
  for (std::size_t bit = 0; bit < 64; ++bit) {
    // The mask has 32 bits while positions up to 63 are valid and must read as clear. The bound is
    // tested first because shifting a 32-bit value by 32 or more is undefined.
    const bool set = bit < 32 && (permissions >> bit) & 1u;
    // hasPermission reports the raw bit, without the limits hasNoPermissions applies. For 0x1000,
    // bit 12 reads as set although the key counts as having no permissions.
    QCOMPARE(DocumentKeyReader(documentKey).hasPermission(bit), set);
    QCOMPARE(FolderKeyReader(folderKey).hasPermission(bit), set);
  }
  // Position 64 is the first invalid one. It must throw, not return false, and the message text is
  // compared exactly, so rewording it fails here.
  try {
    DocumentKeyReader(documentKey).hasPermission(64);
    QFAIL("bit 64 was accepted");
  } catch (const std::out_of_range &error) {
    QCOMPARE(std::string(error.what()), std::string("invalid bitset<N> position"));
  }
}

// A key without a descriptor reads as one with default values: inactive, no permissions, no
// limits. The two hour texts are then equal and empty, so activeHoursText gives an empty text
// instead of throwing.
void TestKeyReaders::keyWithoutDescriptor() {
  const DocumentKey key;
  const DocumentKeyReader reader(key);
  QVERIFY(!reader.isActive());
  QVERIFY(!reader.isActiveInAnyMonth());
  QVERIFY(!reader.isActiveOnAnyDay());
  QCOMPARE(reader.activeHoursText(), std::string());
  QCOMPARE(reader.sessionDuration(), 0u);
  QCOMPARE(reader.sessionDurationText(), std::string());
  QCOMPARE(reader.password(), std::string());
  QVERIFY(reader.hasNoPermissions());
  // The expiration has no such neutral reading: an empty text is not a date, so this one call
  // throws.
  QVERIFY_EXCEPTION_THROWN(reader.expirationDateText(), std::exception);
  QVERIFY(!key.has_document_key_security_descriptor());  // reading never creates it

  // Calling the mutable accessor creates the descriptor, and the 0 written equals the default.
  // Equality must therefore compare the descriptor's values and not whether it is there, unlike
  // the middle name, where presence counts.
  DocumentKey withDefaults;
  withDefaults.mutable_document_key_security_descriptor()->set_permissions(0);
  QVERIFY(DocumentKeyReader::equals(reader, DocumentKeyReader(withDefaults)));
}

namespace {

using DocumentKeyChange = std::function<void(DocumentKey &)>;
using FolderKeyChange = std::function<void(FolderKey &)>;

// The mutable accessor creates the descriptor if the key has none. The key keeps ownership, so the
// pointer must not be deleted or outlive the key.
SecurityDescriptor *documentDescriptor(DocumentKey &key) { return key.mutable_document_key_security_descriptor(); }
SecurityDescriptor *folderDescriptor(FolderKey &key) { return key.mutable_folder_key_security_descriptor(); }

}  // namespace

// Qt Test stores column values by meta type, so these function types must be declared before
// addColumn and QFETCH use them. The macro specialises a Qt template and has to stand at global
// scope, after the unnamed namespace has closed.
Q_DECLARE_METATYPE(DocumentKeyChange)
Q_DECLARE_METATYPE(FolderKeyChange)

void TestKeyReaders::documentKeyEquality_data() {
  QTest::addColumn<DocumentKeyChange>("change");
  QTest::addColumn<bool>("equal");
  // The std::function parameter converts the lambda before it reaches the row. Streaming the
  // lambda directly would pass its own closure type, which does not match the column.
  auto row = [](const char *name, const DocumentKeyChange &change, bool equal) {
    QTest::newRow(name) << change << equal;
  };
  row(
      "unchanged", [](DocumentKey &) {}, true);
  // From here to the active bit 20 row, the changes must leave the keys equal: fields that
  // equality ignores, then mask bits without meaning.
  row(
      "session date", [](DocumentKey &k) { documentDescriptor(k)->set_session_date("2020-01-01 10:00:00.0"); }, true);
  row(
      "audits", [](DocumentKey &k) { documentDescriptor(k)->set_audits(3); }, true);
  row(
      "expiration action", [](DocumentKey &k) { documentDescriptor(k)->set_expiration_action(1); }, true);
  row(
      "properties", [](DocumentKey &k) { k.set_document_key_properties(1); }, true);
  row(
      "creation date", [](DocumentKey &k) { k.set_document_key_creation_date("2020-01-01"); }, true);
  // 0x1FFF is the twelve counted bits, 0xFFF, plus bit 12. Equality has to mask before comparing,
  // or this row fails.
  row(
      "permission bit 12", [](DocumentKey &k) { documentDescriptor(k)->set_permissions(0x1FFF); }, true);
  // One status bit, twelve months and seven weekdays fill bits 0 to 19, or 0xFFFFF. This value
  // adds bit 20 alone.
  row(
      "active bit 20", [](DocumentKey &k) { documentDescriptor(k)->set_active(0x1FFFFF); }, true);
  // 0xFF7 is 0xFFF without bit 3. Though unnamed for documents, the bit takes part in equality.
  // This and the rows below must make the keys differ.
  row(
      "permission bit 3", [](DocumentKey &k) { documentDescriptor(k)->set_permissions(0xFF7); }, false);
  row(
      "document id", [](DocumentKey &k) { k.set_document_key_document_id(12); }, false);
  row(
      "user id", [](DocumentKey &k) { k.set_document_key_user_id(8); }, false);
  row(
      "last name", [](DocumentKey &k) { k.set_document_key_user_last_name("Li"); }, false);
  // An empty middle name that is set differs from one that is unset, in line with the extra space
  // it causes in the full name.
  row(
      "empty middle name set", [](DocumentKey &k) { k.set_document_key_user_middle_name(""); }, false);
  row(
      "description", [](DocumentKey &k) { k.set_document_key_description("x"); }, false);
  row(
      "document name", [](DocumentKey &k) { k.set_document_key_document_name("Other"); }, false);
  // 0xFFFFE clears bit 0 and, in the next row, 0x7FFFF clears bit 19. Together they check that
  // both ends of the meaningful range are compared.
  row(
      "status bit", [](DocumentKey &k) { documentDescriptor(k)->set_active(0xFFFFE); }, false);
  row(
      "Saturday bit", [](DocumentKey &k) { documentDescriptor(k)->set_active(0x7FFFF); }, false);
  row(
      "active from", [](DocumentKey &k) { documentDescriptor(k)->set_active_from("08:00:00"); }, false);
  row(
      "region", [](DocumentKey &k) { documentDescriptor(k)->set_active_region("Asia/Tokyo"); }, false);
  row(
      "session duration", [](DocumentKey &k) { documentDescriptor(k)->set_session_duration(60); }, false);
  row(
      "expiration", [](DocumentKey &k) { documentDescriptor(k)->set_expiration_date("2030-01-01"); }, false);
  row(
      "passcode", [](DocumentKey &k) { documentDescriptor(k)->set_password("ABCD"); }, false);
  row(
      "revision", [](DocumentKey &k) { k.set_document_key_document_revision("2019-01-01 00:00:00"); }, false);
}

void TestKeyReaders::documentKeyEquality() {
  QFETCH(DocumentKeyChange, change);
  QFETCH(bool, equal);
  const DocumentKey original = keytest::documentKey(openDescriptor());
  // The change is applied to a copy, so the original stays as the reference and the two differ in
  // that one respect.
  DocumentKey changed = original;
  change(changed);
  QCOMPARE(DocumentKeyReader::equals(DocumentKeyReader(original), DocumentKeyReader(changed)), equal);
  // The operands are swapped on purpose of coverage: the result must not depend on their order,
  // and != must be the exact opposite of equals.
  QCOMPARE(DocumentKeyReader(changed) != DocumentKeyReader(original), !equal);
}

void TestKeyReaders::folderKeyEquality_data() {
  QTest::addColumn<FolderKeyChange>("change");
  QTest::addColumn<bool>("equal");
  auto row = [](const char *name, const FolderKeyChange &change, bool equal) {
    QTest::newRow(name) << change << equal;
  };
  row(
      "unchanged", [](FolderKey &) {}, true);
  row(
      "session date", [](FolderKey &k) { folderDescriptor(k)->set_session_date("2020-01-01 10:00:00.0"); }, true);
  row(
      "properties", [](FolderKey &k) { k.set_folder_key_properties(1); }, true);
  // 0xFFF ^ 0x80 is 0xF7F. Folders do not count bit 7, so clearing it keeps the keys equal, which
  // matches the bit 7 row of permissions_data.
  row(
      "permission bit 7", [](FolderKey &k) { folderDescriptor(k)->set_permissions(0xFFF ^ 0x80); }, true);
  row(
      "permission bit 3", [](FolderKey &k) { folderDescriptor(k)->set_permissions(0xFFF ^ 0x8); }, false);
  row(
      "folder id", [](FolderKey &k) { k.set_folder_key_folder_id(13); }, false);
  row(
      "folder name", [](FolderKey &k) { k.set_folder_key_folder_name("Other"); }, false);
  // Hours are compared as stored texts, so setting one end is enough to make the keys differ.
  row(
      "active to", [](FolderKey &k) { folderDescriptor(k)->set_active_to("17:00:00"); }, false);
}

void TestKeyReaders::folderKeyEquality() {
  QFETCH(FolderKeyChange, change);
  QFETCH(bool, equal);
  const FolderKey original = keytest::folderKey(openDescriptor());
  FolderKey changed = original;
  change(changed);
  QCOMPARE(FolderKeyReader::equals(FolderKeyReader(original), FolderKeyReader(changed)), equal);
  QCOMPARE(FolderKeyReader(changed) != FolderKeyReader(original), !equal);
}

// The main function made here starts a core application without a GUI, so the tests need no
// display. The moc include below it is required because the Q_OBJECT class is defined in a source
// file, not a header.
QTEST_GUILESS_MAIN(TestKeyReaders)
#include "tst_keyreaders.moc"
