/*
 * Exercises the wait-cursor guard and the free functions that read files, format names, parse
 * times, propose file names, isolate text and decode HTML. Most tests are table-driven: a _data
 * slot supplies rows and its partner runs once per row. Several slots share their name with the
 * function they test, so calls carry a leading :: to reach the function and not the slot. The time
 * tests hold a LocalZone while they call the helper, the cursor tests share the application's one
 * override-cursor stack, and the last two tests load decoded HTML into a QTextDocument and read
 * the resulting sizes back.
 */
#include "gui/lib/helpers.h"
#include "gui/lib/isolatedtext.h"
#include "tests/testsupport/guitestsupport.h"
#include "writtenorder.h"

#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTimeZone>
#include <QtTest>
#include <QTextDocument>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>

#include <cstdlib>
#include <ctime>

// The tests run in one process and in this order, so whatever a test changes in the application
// must be put back before it ends; nestedWaitCursors() starts by requiring an empty cursor stack.
class TestHelpers : public QObject {
  Q_OBJECT

private slots:
  void nestedWaitCursors();
  void waitCursorReleasedTwicePopsOnce();
  void readTemporaryFileText_data();
  void readTemporaryFileText();
  void readTemporaryFileTextFailures();
  void formatPersonName_data();
  void formatPersonName();
  void parseSqlDateTime_data();
  void parseSqlDateTime();
  void dayRangeUtc_data();
  void dayRangeUtc();
  void proposedFileName_data();
  void proposedFileName();
  void isolatedText_data();
  void isolatedText();
  void decodedBodyKeepsItsTableSmall();
  void decodedBodyKeepsItsSizesInRange();
};

namespace {

// The shapes on the application's override-cursor stack, top first; the stack is left as found.
QList<Qt::CursorShape> overrideStack() {
  // Qt exposes only the top override cursor, so reading the stack means popping it to the bottom
  // and pushing it back. Only shapes are kept, which is enough for the standard cursors used here.
  QList<Qt::CursorShape> shapes;
  while (QGuiApplication::overrideCursor() != nullptr) {
    shapes.append(QGuiApplication::overrideCursor()->shape());
    QGuiApplication::restoreOverrideCursor();
  }
  // Pushing goes from the last shape read to the first. With a wait cursor above an I-beam, shapes
  // is {Wait, IBeam}; the I-beam goes back first and the wait cursor ends on top again.
  for (auto shape = shapes.crbegin(); shape != shapes.crend(); ++shape)
    QGuiApplication::setOverrideCursor(QCursor(*shape));
  return shapes;
}

int overrideDepth() { return overrideStack().size(); }

}  // namespace

void TestHelpers::nestedWaitCursors() {
  QCOMPARE(overrideDepth(), 0);
  {
    WaitCursor outer;
    QCOMPARE(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    {
      WaitCursor inner;
      // Each guard pushes an entry of its own, so ending the inner one cannot take away the outer
      // one's cursor.
      QCOMPARE(overrideStack(), QList<Qt::CursorShape>({Qt::WaitCursor, Qt::WaitCursor}));
    }
    QCOMPARE(overrideDepth(), 1);
  }
  QCOMPARE(overrideDepth(), 0);
}

void TestHelpers::waitCursorReleasedTwicePopsOnce() {
  // This entry lies beneath the guard's and shows a pop too many: if the second release(), or the
  // destructor after it, popped again, the I-beam would vanish from the stack.
  QGuiApplication::setOverrideCursor(QCursor(Qt::IBeamCursor));  // someone else's
  {
    WaitCursor guard;
    guard.release();
    guard.release();
    QCOMPARE(overrideStack(), QList<Qt::CursorShape>({Qt::IBeamCursor}));
  }
  QCOMPARE(overrideStack(), QList<Qt::CursorShape>({Qt::IBeamCursor}));
  // Removes the test's own entry, leaving the stack empty.
  QGuiApplication::restoreOverrideCursor();
}

void TestHelpers::readTemporaryFileText_data() {
  QTest::addColumn<QByteArray>("source");
  QTest::addColumn<QByteArray>("copy");

  QTest::newRow("unix line ends") << QByteArray("a,b\nc,d\n") << QByteArray("a,b\nc,d\n");
  // The copy has plain \n line ends whatever the source uses.
  QTest::newRow("windows line ends") << QByteArray("a,b\r\nc,d\r\n") << QByteArray("a,b\nc,d\n");
  // The copy ends its last line even where the source does not: "one\ntwo" becomes "one\ntwo\n".
  // An empty source has no line to end and stays empty.
  QTest::newRow("last line unterminated") << QByteArray("one\ntwo") << QByteArray("one\ntwo\n");
  QTest::newRow("utf-8") << QByteArray("caf\xc3\xa9\n") << QByteArray("caf\xc3\xa9\n");
  QTest::newRow("empty") << QByteArray() << QByteArray();
}

void TestHelpers::readTemporaryFileText() {
  QFETCH(QByteArray, source);
  QFETCH(QByteArray, copy);
  QTemporaryDir folder;
  const QString sourcePath = folder.filePath(QStringLiteral("source.txt"));
  {
    // The inner scope closes the file, so its bytes are on disk before the helper opens it.
    QFile file(sourcePath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(source);
  }
  QString copied;
  {
    // The scope bounds the temporary file's life; `copied` is declared outside it so that the path
    // can still be checked once the object is gone.
    QTemporaryFile temporary;
    copied = ::readTemporaryFileText(sourcePath, temporary);
    // fileName() uses forward slashes, while the helper returns the path with the platform's
    // separators.
    QCOMPARE(copied, QDir::toNativeSeparators(temporary.fileName()));
    // Reading through a second handle sees only what has left the first one's buffer, so the
    // helper must have flushed its output by the time it returns.
    QFile file(copied);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), copy);
  }
  QVERIFY(!QFile::exists(copied));  // the caller's object owns the file
}

void TestHelpers::readTemporaryFileTextFailures() {
  QTemporaryFile temporary;
  // Failure is reported as an empty path, both for an empty source name and for a source that
  // cannot be opened.
  QCOMPARE(::readTemporaryFileText(QString(), temporary), QString());
  QCOMPARE(::readTemporaryFileText(QStringLiteral(":no/such/resource.txt"), temporary), QString());
}

void TestHelpers::formatPersonName_data() {
  QTest::addColumn<QByteArray>("first");
  QTest::addColumn<QByteArray>("middle");
  QTest::addColumn<QByteArray>("last");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("fullName");

  // `name` puts the last name first, then a comma and the other parts; `fullName` is in spoken
  // order. The rows below show that `fullName` is empty unless first and last name are both
  // present, while a missing middle name does no harm.
  QTest::newRow("first and last") << QByteArray("Anna") << QByteArray() << QByteArray("Smith") << "Smith, Anna"
                                  << "Anna Smith";
  QTest::newRow("with middle") << QByteArray("Anna") << QByteArray("Maria") << QByteArray("Smith")
                               << "Smith, Anna Maria"
                               << "Anna Maria Smith";
  // A missing part leaves out its separator: the parts that exist still show.
  QTest::newRow("no last") << QByteArray("Anna") << QByteArray("Maria") << QByteArray() << "Anna Maria"
                           << "";
  QTest::newRow("no first") << QByteArray() << QByteArray("M") << QByteArray("Smith") << "Smith, M"
                            << "";
  QTest::newRow("last only") << QByteArray() << QByteArray() << QByteArray("Smith") << "Smith"
                             << "";
  QTest::newRow("first only") << QByteArray("Anna") << QByteArray() << QByteArray() << "Anna"
                              << "";
  QTest::newRow("no name at all") << QByteArray() << QByteArray() << QByteArray() << ""
                                  << "";
  // Parts are joined as they come. The space after "Müller" stays before the comma, and the one
  // before "Jörg" adds to the separator's own, giving two.
  QTest::newRow("untrimmed and utf-8") << QByteArray(" J\xc3\xb6rg") << QByteArray() << QByteArray("M\xc3\xbcller ")
                                       << QString::fromUtf8("M\xc3\xbcller ,  J\xc3\xb6rg")
                                       << QString::fromUtf8(" J\xc3\xb6rg M\xc3\xbcller ");
  // Names that look like QString::arg() markers must come out literally. Chained arg() calls on
  // "%1, %2" would put "%1" in first, replace it again with the second name, and end with "%2,
  // %2".
  QTest::newRow("placeholders in names") << QByteArray("%2") << QByteArray() << QByteArray("%1") << "%1, %2"
                                         << "%2 %1";
}

void TestHelpers::formatPersonName() {
  QFETCH(QByteArray, first);
  QFETCH(QByteArray, middle);
  QFETCH(QByteArray, last);
  // QTEST compares with the named column of the current row, so the expected value needs no
  // QFETCH.
  QTEST(::formatPersonName(first.toStdString(), middle.toStdString(), last.toStdString()), "name");
  QTEST(::formatPersonFullName(first.toStdString(), middle.toStdString(), last.toStdString()), "fullName");
}

void TestHelpers::parseSqlDateTime_data() {
  QTest::addColumn<QByteArray>("text");
  QTest::addColumn<QDateTime>("expected");

  QTest::newRow("open end") << QByteArray("9999-12-31 00:00:00.000000000000")
                            << QDateTime(QDate(9999, 12, 31), QTime(0, 0), Qt::UTC);
  // The fraction is discarded entirely: the expected time is 14:07:33 with zero milliseconds, not
  // 123.
  QTest::newRow("fraction dropped") << QByteArray("2019-03-05 14:07:33.123456789012")
                                    << QDateTime(QDate(2019, 3, 5), QTime(14, 7, 33), Qt::UTC);
  QTest::newRow("no fraction") << QByteArray("1753-01-01 00:00:00")
                               << QDateTime(QDate(1753, 1, 1), QTime(0, 0), Qt::UTC);
  // A time that does not exist in local time (a daylight-saving gap) is still a UTC time.
  QTest::newRow("local gap") << QByteArray("2019-03-10 02:30:00.000000000000")
                             << QDateTime(QDate(2019, 3, 10), QTime(2, 30), Qt::UTC);
  // A default QDateTime is invalid and marks the rows that must be refused. A date without a time
  // is one of them; it is not read as midnight.
  QTest::newRow("bare date") << QByteArray("2019-03-05") << QDateTime();
  QTest::newRow("empty") << QByteArray() << QDateTime();
  QTest::newRow("garbage") << QByteArray("yesterday at noon, more or less") << QDateTime();
}

void TestHelpers::parseSqlDateTime() {
  QFETCH(QByteArray, text);
  QFETCH(QDateTime, expected);
  // In a zone away from UTC, a detour through local time shows up as a wrong result. New York also
  // skips from 02:00 to 03:00 on 10 March 2019, which gives the "local gap" row its meaning.
  const LocalZone zone("America/New_York");
  const QDateTime parsed = ::parseSqlDateTime(text.toStdString(), Qt::UTC);
  QCOMPARE(parsed.isValid(), expected.isValid());
  if (expected.isValid()) {
    QCOMPARE(parsed, expected);
    // Comparing two QDateTime values compares instants, so a local time for the same moment would
    // pass above; the time spec needs its own check.
    QCOMPARE(parsed.timeSpec(), Qt::UTC);
  }
}

void TestHelpers::dayRangeUtc_data() {
  QTest::addColumn<QByteArray>("zone");
  QTest::addColumn<QDate>("date");
  QTest::addColumn<QDateTime>("start");
  QTest::addColumn<QDateTime>("end");  // the next day's start, not in the range

  // Cairo is two hours ahead on this date, so its midnight of the 15th is 22:00 UTC on the 14th.
  QTest::newRow("UTC+2") << QByteArray("Africa/Cairo") << QDate(2021, 1, 15)
                         << QDateTime(QDate(2021, 1, 14), QTime(22, 0), Qt::UTC)
                         << QDateTime(QDate(2021, 1, 15), QTime(22, 0), Qt::UTC);
  // The day after 29 February is 1 March, so the end must come from calendar arithmetic.
  QTest::newRow("UTC") << QByteArray("UTC") << QDate(2020, 2, 29) << QDateTime(QDate(2020, 2, 29), QTime(0, 0), Qt::UTC)
                       << QDateTime(QDate(2020, 3, 1), QTime(0, 0), Qt::UTC);
  // The day daylight saving starts has 23 hours, the day it ends 25: the range is the local day.
  QTest::newRow("spring forward") << QByteArray("America/New_York") << QDate(2019, 3, 10)
                                  << QDateTime(QDate(2019, 3, 10), QTime(5, 0), Qt::UTC)
                                  << QDateTime(QDate(2019, 3, 11), QTime(4, 0), Qt::UTC);
  // New York's midnight is 04:00 UTC in summer time and 05:00 UTC in standard time. This day
  // therefore runs from 04:00 to 05:00 on the next, 25 hours, and the row above from 05:00 to
  // 04:00, 23 hours. Adding a fixed 24 hours to the start would miss both.
  QTest::newRow("fall back") << QByteArray("America/New_York") << QDate(2019, 11, 3)
                             << QDateTime(QDate(2019, 11, 3), QTime(4, 0), Qt::UTC)
                             << QDateTime(QDate(2019, 11, 4), QTime(5, 0), Qt::UTC);
}

void TestHelpers::dayRangeUtc() {
  QFETCH(QByteArray, zone);
  QFETCH(QDate, date);
  // Has to exist before the call, since the helper takes only a date and the day's limits depend
  // on the local zone.
  const LocalZone local(zone);
  const auto range = ::dayRangeUtc(date);
  QTEST(range.first, "start");
  QTEST(range.second, "end");
  QCOMPARE(range.first.timeSpec(), Qt::UTC);
}

void TestHelpers::proposedFileName_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("proposed");
  QTest::newRow("plain") << "Plan 2026"
                         << "Plan 2026";
  // The literal is split because a hex escape takes in every hex digit that follows: without the
  // break, the "c" of "cher" would become part of \xbc.
  QTest::newRow("non-ASCII kept") << QString::fromUtf8("B\xc3\xbc"
                                                       "cher")
                                  << QString::fromUtf8("B\xc3\xbc"
                                                       "cher");
  QTest::newRow("dots kept") << "v1.2 notes."
                             << "v1.2 notes.";
  // Each slash turns into an underscore and the dots stay. With no separator left, the result is
  // one file name and not a path.
  QTest::newRow("climbing with slashes") << "../../home/me/.profile"
                                         << ".._.._home_me_.profile";
  QTest::newRow("climbing with backslashes") << "..\\..\\Startup\\run.cmd"
                                             << ".._.._Startup_run.cmd";
  QTest::newRow("absolute") << "/etc/passwd"
                            << "_etc_passwd";
  QTest::newRow("drive") << "C:notes"
                         << "C_notes";
  QTest::newRow("reserved characters") << "a*b?c\"d<e>f|g"
                                       << "a_b_c_d_e_f_g";
  // Each control character is replaced by one underscore, including the \x01 at the end.
  QTest::newRow("control characters") << QString::fromUtf8("a\nb\tc\x01") << "a_b_c_";
  // Dots survive within a longer name, but a name that is only "." or ".." denotes a directory and
  // yields an empty proposal.
  QTest::newRow("parent alone") << ".."
                                << "";
  QTest::newRow("current alone") << "."
                                 << "";
  QTest::newRow("empty") << ""
                         << "";
}

void TestHelpers::proposedFileName() {
  QFETCH(QString, name);
  QTEST(::proposedFileName(name), "proposed");
}

// A body whose cell spans a hundred million columns is read at once, as a table the toolkit
// can lay out.
void TestHelpers::isolatedText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  // U+2068 opens an isolate whose direction follows its first strong character; U+2069 closes the
  // innermost open isolate. Wrapped in the pair, a text is laid out apart from its surroundings.
  const QChar fsi(0x2068);
  const QChar pdi(0x2069);
  // Empty text gets no marks at all.
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("plain") << QStringLiteral("Ann") << fsi + QStringLiteral("Ann") + pdi;
  // An override or embedding left open needs no closing mark of its own: closing the isolate
  // around it ends it too.
  QTest::newRow("override") << QStringLiteral("a\u202eb") << fsi + QStringLiteral("a\u202eb") + pdi;
  QTest::newRow("embedding left open") << QStringLiteral("a\u202bb") << fsi + QStringLiteral("a\u202bb") + pdi;
  // An isolate left open inside the text would use up the wrapper's closing mark, so one more is
  // added for each. The next row opens two and ends with three: two for the text, one for the
  // wrapper.
  QTest::newRow("isolate left open") << QStringLiteral("a\u2067b") << fsi + QStringLiteral("a\u2067b") + pdi + pdi;
  QTest::newRow("isolates left open") << QStringLiteral("\u2066\u2068a")
                                      << fsi + QStringLiteral("\u2066\u2068a") + pdi + pdi + pdi;
  // The text closes its own isolate, so only the wrapper's mark is added.
  QTest::newRow("isolate closed") << QStringLiteral("\u2067a\u2069b") << fsi + QStringLiteral("\u2067a\u2069b") + pdi;
  // An unmatched U+2069 would close the wrapper early and put the override after it outside, so it
  // is left out of the result.
  QTest::newRow("closing without an opening, then an override")
      << QStringLiteral("a\u2069\u202eb") << fsi + QStringLiteral("a\u202eb") + pdi;
  // Each break character becomes one space, so \r followed by U+2028 gives the two spaces between
  // b and c. Isolates do not reach past the end of a paragraph, so a break left in would cut the
  // wrapper short.
  QTest::newRow("line and paragraph breaks")
      << QStringLiteral("a\nb\r\u2028c\u2029d\u0085e") << fsi + QStringLiteral("a b  c d e") + pdi;
}

// Whatever the text holds, the text after it reads in the order it is written.
void TestHelpers::isolatedText() {
  QFETCH(QString, text);
  QFETCH(QString, shown);
  QCOMPARE(::isolatedText(text), shown);
  // The suffix directly follows the isolated text, where a direction leaking out of that text
  // would move it.
  const QString line = QStringLiteral("Subject: ") + ::isolatedText(text) + QStringLiteral(" [host]");
  QVERIFY(writtenorder::inWrittenOrder(line, QStringLiteral(" [host]")));
}

void TestHelpers::decodedBodyKeepsItsTableSmall() {
  QTextDocument document;
  document.setHtml(decodeHtmlBytes("<table><tr><td colspan=\"100000000\">x</td><td>y</td></tr></table>"));
  // Setting a width and asking for the size makes the document lay itself out, so the test covers
  // the layout as well as the parsing.
  document.setTextWidth(600);
  document.size();
  const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
  QCOMPARE(frames.size(), 1);
  const auto *table = qobject_cast<QTextTable *>(frames.first());
  QVERIFY(table != nullptr);
  // The first cell's span is cut to 100 columns and the second cell adds one.
  QCOMPARE(table->columns(), 101);
}

// A body's picture and table sizes are read within what the toolkit can lay out: a picture of
// a hundred million pixels inside nested tables held its layout for minutes.
void TestHelpers::decodedBodyKeepsItsSizesInRange() {
  QTextDocument document;
  document.setHtml(decodeHtmlBytes("<table width=\"99999999\"><tr><td width=\"99999999\"><table><tr><td>"
                                   "<img src=\":/x.png\" width=\"99999999\" height=\"99999999\">"
                                   "</td></tr></table></td></tr></table>"));
  const QList<QTextFrame *> frames = document.rootFrame()->childFrames();
  // childFrames() lists direct children only, so the nested table, which belongs to the outer one,
  // is not counted.
  QCOMPARE(frames.size(), 1);
  const auto *outer = qobject_cast<QTextTable *>(frames.first());
  QVERIFY(outer != nullptr);
  QCOMPARE(outer->format().width().rawValue(), 100000.0);
  // value(0) returns a default length when there are no constraints, so a missing column width
  // fails the comparison and does not index past the end.
  QCOMPARE(outer->format().columnWidthConstraints().value(0).rawValue(), 100000.0);
  QTextImageFormat picture;
  // The picture sits in the nested table. Walking the blocks visits the document's whole text in
  // order, table cells included, so the frames need not be searched.
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment)
      if (fragment.fragment().charFormat().isImageFormat())
        picture = fragment.fragment().charFormat().toImageFormat();
  QVERIFY(picture.isValid());
  // Width and height are limited separately, each from 99999999 to 100000, the same limit the
  // table and its column show above.
  QCOMPARE(picture.width(), 100000.0);
  QCOMPARE(picture.height(), 100000.0);
}

QTEST_MAIN(TestHelpers)
#include "tst_helpers.moc"
