/*
 * Drives the text reader, the text editor and the find and replace dialogs, and checks what they
 * change, report and let out. A test scripts the user's answers through Prompter, calls the widget
 * or sends it events, then compares the signals caught by spies, the recorded prompts, the
 * clipboard and the files written. Slots ending in _data feed rows to the slot of the same name,
 * and init and cleanup run around each row, so the scripted state, the clipboard and the output
 * folder do not carry over. The free functions at the top set selections, catch popup menus and
 * read the text back out of a PDF. Tests of bounded bodies show the same HTML with and without the
 * bounds and take the second as the expected result.
 */
#include "gui/widgets/abstracttexteditor.h"
#include "gui/widgets/abstracttexteditorview.h"
#include "gui/widgets/abstracttextreader.h"
#include "longrunbodies.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/body/boundmarks.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "gui/dialog/searchdialog.h"
#include "gui/widgets/textdocument.h"
#include "gui/widgets/textreader.h"
#include "tests/testsupport/watchdog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QAbstractTextDocumentLayout>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A child of a search dialog by its object name.
template <class W>
W *part(QDialog &dialog, const char *name) {
  // findChild searches the whole tree below the dialog and checks the type as well as the name, so
  // a name on a widget of another class counts as missing.
  W *widget = dialog.findChild<W *>(QString::fromLatin1(name));
  // Aborts the whole run rather than failing one test, which is why callers use the returned
  // pointer without checking it.
  if (widget == nullptr)
    qFatal("search dialog has no %s", name);
  return widget;
}

// The anchor is the fixed end and the position the moving one, so (4, 2) makes a backward
// selection over characters 2 and 3. Positions count from 0 and a paragraph break takes one.
void select(QTextEdit &edit, int anchor, int position) {
  QTextCursor cursor = edit.textCursor();
  cursor.setPosition(anchor);
  cursor.setPosition(position, QTextCursor::KeepAnchor);
  // textCursor() returned a copy, so nothing shows in the widget until the cursor is set back. The
  // anchor and the position arrive in one step, as one change of the cursor.
  edit.setTextCursor(cursor);
}

// With both ends equal the cursor has no selection, and an earlier one is dropped.
void placeCursor(QTextEdit &edit, int position) { select(edit, position, position); }

// The selection of the widget's cursor as (start, end).
QPair<int, int> selection(const QTextEdit &edit) {
  // The smaller position comes first whichever way the selection was made, so the direction is
  // lost; tests that care about it read anchor() and position() instead. Without a selection both
  // numbers are the cursor's position, as in (5, 5).
  return qMakePair(edit.textCursor().selectionStart(), edit.textCursor().selectionEnd());
}

// The table's cell texts, cells joined by "," and rows by "|".
QString grid(QTextTable *table) {
  // An empty cell adds an empty string but keeps its separator: a new row in a table of two
  // columns reads "," and in a table of one column reads as nothing between two bars, as in
  // "00||10".
  QStringList rows;
  for (int row = 0; row < table->rows(); ++row) {
    QStringList cells;
    for (int column = 0; column < table->columns(); ++column) {
      const QTextTableCell cell = table->cellAt(row, column);
      QTextCursor cursor = cell.firstCursorPosition();
      // Selecting from the cell's first to its last cursor position takes its content without
      // running into the next cell.
      cursor.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
      cells << cursor.selectedText();
    }
    rows << cells.join(QLatin1Char(','));
  }
  return rows.join(QLatin1Char('|'));
}

// Runs the action (which opens a popup menu) and hands the menu that popped up to inspect.
bool withPopupMenu(const std::function<void()> &open, const std::function<void(QMenu *)> &inspect) {
  // Set by whichever of the two places below reaches the menu, so inspect runs at most once. It
  // stays false when no menu opened, and the callers verify the result.
  bool ran = false;
  QObject guard;  // drops the timer should no menu open
  // The timer fires from an event loop. A menu that runs its own loop blocks open() below, and it
  // is inside that loop that this code gets its turn.
  QTimer::singleShot(0, &guard, [&] {
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (menu != nullptr) {
      inspect(menu);
      ran = true;
      // Closing ends the menu's loop and lets open() return. It comes after inspect because a menu
      // may delete its actions when it closes.
      menu->close();
    }
  });
  // Returns only after the menu is closed if the menu has a modal loop, and at once otherwise. In
  // the second case the timer has not fired, and the check below takes its place.
  open();
  // A menu that popped up without a modal loop of its own (the toolkit's standard one).
  if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget()); !ran && menu != nullptr) {
    inspect(menu);
    ran = true;
    menu->close();
  }
  return ran;
}

// The widgets with the ways text leaves and comes in within reach.
class ExposedEditor : public AbstractTextEditor {
public:
  using AbstractTextEditor::AbstractTextEditor;
  using AbstractTextEditor::canInsertFromMimeData;
  using AbstractTextEditor::createMimeDataFromSelection;
  using AbstractTextEditor::insertFromMimeData;
};

// Counts the drags it starts: the toolkit asks for the selection's data to start one.
class DragProbeEditor : public AbstractTextEditor {
public:
  using AbstractTextEditor::AbstractTextEditor;
  // Mutable because the override that counts is const in the base class.
  mutable int dataRequests = 0;

protected:
  // Counts first and then passes the call on, so the editor under test offers exactly what it
  // would without the probe. A count of zero after a mouse gesture means no drag got as far as
  // asking for its data.
  QMimeData *createMimeDataFromSelection() const override {
    ++dataRequests;
    return AbstractTextEditor::createMimeDataFromSelection();
  }
};

// Makes the protected function callable from a test, which can then take the selection's data as a
// drag or the X11 selection would.
class ExposedReader : public TextReader {
public:
  using TextReader::createMimeDataFromSelection;
  using TextReader::TextReader;
};

// Shows the body in the widget as every window shows one (bounded), or as it is.
void showBody(QTextEdit &edit, const QString &html, bool bounded) {
  // The document is set before the HTML because setHtml fills whichever document the widget holds.
  // The widget is its parent and deletes it.
  edit.setDocument(new TextDocument(&edit));
  // The bounded way goes through decodeHtmlBytes, which takes the body as UTF-8 bytes; the other
  // hands the string to the widget unchanged. Comparing the two shows what the bounds alone do.
  edit.setHtml(bounded ? decodeHtmlBytes(html.toStdString()) : html);
}

// The characters of the widget's document other than zero width spaces that carry the name of
// one of the bounds' marks.
int namedCharacters(const QTextDocument &document) {
  // A fragment is a run of characters with one format. If a typed "x" took over the format of the
  // mark beside it, the two would share a fragment of size 2; less its one zero width space, that
  // counts 1. A result of 0 therefore means that no ordinary text carries a mark's name.
  int named = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (BoundMarks::isMarked(it.fragment().charFormat()))
        named += it.fragment().text().size() - it.fragment().text().count(QChar(0x200b));
    }
  }
  return named;
}

// A stream of a PDF the toolkit wrote, inflated when it is compressed.
QByteArray inflated(const QByteArray &stream) {
  // qUncompress expects four bytes in front of the zlib data that give the expected length,
  // highest byte first. A stream in a PDF has no such prefix, so one is made up here.
  QByteArray sized(4, '\0');
  // A generous guess, since the real length is not known: a stream of 100 bytes gets 100 * 20 +
  // 1024 = 3024, written as the bytes 00 00 0B D0.
  const quint32 hint = quint32(stream.size()) * 20 + 1024;
  for (int i = 0; i < 4; ++i)
    sized[i] = char((hint >> (24 - 8 * i)) & 0xff);
  const QByteArray data = qUncompress(sized + stream);
  // Nothing comes back for data that is not zlib, and such a stream is taken to be uncompressed
  // and returned as it is.
  return data.isEmpty() ? stream : data;
}

// UTF-16 code units written in hexadecimal, four digits each.
QString units(const QString &hex) {
  // "00660069" gives "fi": each group of four digits becomes one unit. Fewer than four digits left
  // over at the end are ignored, and a character outside the basic plane arrives as its two
  // surrogates, which QString stores the same way.
  QString text;
  for (int i = 0; i + 4 <= hex.size(); i += 4)
    text += QChar(ushort(hex.mid(i, 4).toUInt(nullptr, 16)));
  return text;
}

// The characters a PDF the toolkit wrote draws, in the order it draws them: each glyph ("<id>
// Tj") read through the map from glyphs to characters of its font. The PDF must hold one font
// with one map (empty text otherwise), as a body of plain Latin letters does.
QString pdfText(const QString &path) {
  QFile file(path);
  // An unreadable file gives empty text, the same answer as a PDF with the wrong number of maps. A
  // caller has to check that the text is not empty before comparing two of them.
  if (!file.open(QIODevice::ReadOnly))
    return QString();
  const QByteArray pdf = file.readAll();
  QList<QByteArray> streams;
  // Walks the raw bytes without parsing the PDF's objects. The step of 6 is the length of
  // "stream".
  for (int at = pdf.indexOf("stream"); at >= 0; at = pdf.indexOf("stream", at + 6)) {
    // "endstream" contains the keyword too; the three bytes before the hit tell the two apart.
    if (at >= 3 && pdf.mid(at - 3, 3) == "end")
      continue;
    int begin = at + 6;
    // The keyword is followed by CR LF or by LF alone. Leaving that line end in would put it in
    // front of the zlib header, and the data would not inflate.
    begin += pdf.mid(begin, 2) == "\r\n" ? 2 : 1;
    const int end = pdf.indexOf("endstream", begin);
    // A stream without an end stops the scan, and the streams gathered so far are still used.
    if (end < 0)
      break;
    streams << inflated(pdf.mid(begin, end - begin));
  }
  // The value is a string rather than one character because a single glyph, such as a ligature,
  // can stand for several.
  QHash<uint, QString> characters;
  // Counted because glyph numbers mean something only within one font: two maps poured into the
  // same hash would overwrite each other's entries.
  int maps = 0;
  const QRegularExpression hexString(QStringLiteral("<([0-9A-Fa-f]+)>"));
  for (const QByteArray &stream : streams) {
    // Of the PDF's streams only the character maps hold this word; the page contents are read in
    // the second pass, once the map is complete.
    if (!stream.contains("begincmap"))
      continue;
    ++maps;
    // These two remember, from line to line, which kind of section the scan is in, since an entry
    // does not name its own kind.
    bool ranges = false;
    bool singles = false;
    for (const QString &line : QString::fromLatin1(stream).split(QLatin1Char('\n'))) {
      // The opening line switches the flag on and the closing line switches it off again. Neither
      // holds hexadecimal strings in angle brackets, so they add no entries themselves.
      ranges = (ranges || line.contains(QLatin1String("beginbfrange"))) && !line.contains(QLatin1String("endbfrange"));
      singles = (singles || line.contains(QLatin1String("beginbfchar"))) && !line.contains(QLatin1String("endbfchar"));
      QStringList hex;
      for (auto match = hexString.globalMatch(line); match.hasNext();)
        hex << match.next().captured(1);
      // An entry reads <first> <last> and then the characters, so at least three strings are
      // needed; shorter lines are passed over.
      if (ranges && hex.size() >= 3) {
        const uint first = hex.at(0).toUInt(nullptr, 16);
        const uint last = hex.at(1).toUInt(nullptr, 16);
        for (uint glyph = first; glyph <= last; ++glyph) {
          // With brackets each glyph has its own text: in <0001> <0003> [<0041> <0042> <0043>]
          // glyph 2 takes string 2 + (2 - 1) = 3, "B". Without them the characters count up from
          // the first: <0001> <0003> <0041> gives A, B and C. value() yields an empty string when
          // the bracketed list is too short.
          if (line.contains(QLatin1Char('[')))
            characters[glyph] = units(hex.value(2 + int(glyph - first)));
          else
            characters[glyph] = QString(QChar(ushort(units(hex.at(2)).at(0).unicode() + (glyph - first))));
        }
      } else if (singles && hex.size() == 2) {
        // Here an entry is one glyph and its text, as in <0005> <0066> for "f".
        characters[hex.at(0).toUInt(nullptr, 16)] = units(hex.at(1));
      }
    }
  }
  // No map, or more than one, means the glyphs cannot be told with certainty, so the text is given
  // up rather than returned half right.
  if (maps != 1)
    return QString();
  QString text;
  // Matches a hexadecimal string followed by the Tj operator, which draws it. Text drawn with
  // another operator would not be picked up.
  const QRegularExpression shown(QStringLiteral("<([0-9A-Fa-f]+)>\\s*Tj"));
  for (const QByteArray &stream : streams) {
    for (auto match = shown.globalMatch(QString::fromLatin1(stream)); match.hasNext();) {
      const QString glyphs = match.next().captured(1);
      // Four digits make one glyph here as well. A glyph the map does not know becomes "?", so a
      // gap shows in a comparison instead of silently shortening the text.
      for (int i = 0; i + 4 <= glyphs.size(); i += 4)
        text += characters.value(glyphs.mid(i, 4).toUInt(nullptr, 16), QStringLiteral("?"));
    }
  }
  return text;
}

}  // namespace

// Qt Test finds the private slots by name and runs them in the order declared; a _data slot must
// keep the exact name of its test, or the test runs without rows. Apart from the two members, the
// tests share the process-wide Prompter and clipboard, which init resets.
class TestTextWidgets : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  // The reader base.
  void exportReportsThePlainTextLength_data();
  void exportReportsThePlainTextLength();
  void cancelledDialogsEmitNothing();
  void printReportsTheWholeDocument_data();
  void printReportsTheWholeDocument();
  void previewPaintsAndReportsWhenPrinted_data();
  void previewPaintsAndReportsWhenPrinted();
  void printingEndsOnCellsManyPagesTall_data();
  void printingEndsOnCellsManyPagesTall();
  void copyCountsTheSelection_data();
  void copyCountsTheSelection();
  void readerCopyKeyIsReported_data();
  void readerCopyKeyIsReported();
  void findTextRunsTheFindDialog();
  void bodiesLeaveAsTheyCame_data();
  void bodiesLeaveAsTheyCame();
  void printedBodiesDrawTheirOwnText_data();
  void printedBodiesDrawTheirOwnText();

  // The editor base.
  void characterFormatMergesOnTheWord_data();
  void characterFormatMergesOnTheWord();
  void characterFormatOnASelection();
  void indentation();
  void tableRowsAndColumns_data();
  void tableRowsAndColumns();
  void lists();
  void horizontalRuleAndIcon();
  void cutReportsAfterRemoval();
  void pasteReportsThePlainTextLength();
  void pastedContentIsBoundedAsABody_data();
  void pastedContentIsBoundedAsABody();
  void clipboardKeysFollowTheHostActions_data();
  void clipboardKeysFollowTheHostActions();
  void selectionLeavesOnlyWithTheRight_data();
  void selectionLeavesOnlyWithTheRight();
  void dropsFollowThePasteRight_data();
  void dropsFollowThePasteRight();
  void dragOutFollowsTheCopyRight_data();
  void dragOutFollowsTheCopyRight();
  void contextMenuShowsTheHostActions();
  void cursorPositionCarriesTheCursor();
  void editsNextToTheBoundsMarks_data();
  void editsNextToTheBoundsMarks();

  // The find and replace dialogs.
  void findButtonFollowsTheText();
  void find_data();
  void find();
  void findAllHighlightsAndDestructionRestores();
  void replace();
  void replaceOnlyFoundText_data();
  void replaceOnlyFoundText();
  void replaceAll_data();
  void replaceAll();
  void replaceAllIsOneEdit();
  void destructionRestoresTheCursorThroughEdits();

private:
  // Made once for the whole run and kept until the test object is destroyed.
  std::unique_ptr<TemporaryHome> m_home;
  // Replaced for each row, so rows can reuse a file name such as out.txt and still check whether
  // this row created it.
  std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTextWidgets::initTestCase() { m_home = std::make_unique<TemporaryHome>(); }

// Runs before each row, not once per test function. Tests index Prompter's prompts from 0, so they
// rely on starting with none recorded.
void TestTextWidgets::init() {
  Prompter::setScripted(true);
  // The clipboard belongs to the whole process; text left by the previous row could otherwise pass
  // for a copy made by this one.
  QGuiApplication::clipboard()->clear();
  m_dir = std::make_unique<QTemporaryDir>();
  // A failed check here makes Qt Test skip the row, so the tests can use the folder without
  // checking it.
  QVERIFY(m_dir->isValid());
}

// Runs after a failed row too, so scripting is switched off and the folder removed even when a
// test returned early.
void TestTextWidgets::cleanup() {
  Prompter::setScripted(false);
  m_dir.reset();
}

// --- reader ------------------------------------------------------------------------------------

void TestTextWidgets::exportReportsThePlainTextLength_data() {
  // The expected number counts characters of the plain text with a paragraph break as one, so
  // "ab\nc" is 4. On a failed export nothing is reported and the 0 in the row is not compared.
  QTest::addColumn<bool>("pdf");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("fileName");
  QTest::addColumn<uint>("expected");
  QTest::addColumn<bool>("written");  // also: reported for the audit, and no warning shown
  QTest::newRow("empty text file") << false << QString() << "out.txt" << 0u << true;
  QTest::newRow("two paragraphs as text") << false << "ab\nc"
                                          << "out.txt" << 4u << true;
  // Three characters that take five bytes in UTF-8. The expected 3 shows that characters are
  // counted, although the signal's name speaks of bytes.
  QTest::newRow("non-ascii as text") << false << QString::fromUtf8("\xc3\xa9t\xc3\xa9") << "out.txt" << 3u << true;
  QTest::newRow("unknown suffix written as text") << false << "ab\nc"
                                                  << "out.unknownsuffix" << 4u << true;
  QTest::newRow("no suffix written as text") << false << "ab\nc"
                                             << "out" << 4u << true;
  // The text is set as plain text, so the tags are eight ordinary characters. A suffix of html
  // does not turn the export into formatted output.
  QTest::newRow("html suffix written as text") << false << "<b>x</b>"
                                               << "out.html" << 8u << true;
  // Nothing creates the folder "missing", so the file cannot be opened for writing. This is how
  // the rows provoke a failure.
  QTest::newRow("text into a missing folder") << false << "ab\nc"
                                              << "missing/out.txt" << 0u << false;
  QTest::newRow("empty pdf") << true << QString() << "out.pdf" << 0u << true;
  QTest::newRow("two paragraphs as pdf") << true << "ab\nc"
                                         << "out.pdf" << 4u << true;
  QTest::newRow("pdf into a missing folder") << true << "ab\nc"
                                             << "missing/out.pdf" << 0u << false;
}

// Both signals are watched in each row, so an export reported as the wrong kind shows up as well
// as one not reported at all.
void TestTextWidgets::exportReportsThePlainTextLength() {
  QFETCH(bool, pdf);
  QFETCH(QString, text);
  QFETCH(QString, fileName);
  QFETCH(uint, expected);
  QFETCH(bool, written);
  AbstractTextReader reader;
  reader.setPlainText(text);
  QSignalSpy textSpy(&reader, &AbstractTextReader::exportBytesToTextFile);
  QSignalSpy pdfSpy(&reader, &AbstractTextReader::exportBytesToPdfFile);
  const QString path = m_dir->filePath(fileName);
  // The answer has to be queued first, since the export asks for the name during the call below.
  Prompter::setNextFileName(path);
  if (pdf)
    reader.exportToPdfFile(QStringLiteral("Start"));
  else
    reader.exportToTextFile(QStringLiteral("Start"));

  // Only what was written is reported; a failure is told under the export's title.
  QSignalSpy &spy = pdf ? pdfSpy : textSpy;
  QCOMPARE(spy.count(), written ? 1 : 0);
  if (written)
    QCOMPARE(spy.at(0).at(0).toUInt(), expected);
  // The signal of the other kind of export must stay silent.
  QCOMPARE((pdf ? textSpy : pdfSpy).count(), 0);
  const QString title = pdf ? QStringLiteral("ExportToPdfFile") : QStringLiteral("ExportToTextFile");
  // One prompt is the file chooser; a failed export adds the warning as a second.
  QCOMPARE(Prompter::prompts().size(), written ? 1 : 2);
  QCOMPARE(Prompter::prompts().at(0).kind, Prompter::Kind::SaveFileName);
  QCOMPARE(Prompter::prompts().at(0).title, title);
  if (!written) {
    QCOMPARE(Prompter::prompts().at(1).kind, Prompter::Kind::Warning);
    QCOMPARE(Prompter::prompts().at(1).title, title);
    QVERIFY(Prompter::prompts().at(1).text.startsWith(QLatin1String("ExportFailedWarning")));
  }
  // A failed export must leave no file behind, not even an empty one.
  QCOMPARE(QFile::exists(path), written);
  if (written) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // For a PDF only the signature is checked, since its content is compressed. Text is read back
    // as UTF-8 and must match exactly, which covers the non-ASCII row.
    if (pdf)
      QVERIFY(bytes.startsWith("%PDF"));
    else
      QCOMPARE(QString::fromUtf8(bytes), text);
  }
}

// The reader holds text so that something could be reported or written if a cancelled dialog were
// taken for an accepted one.
void TestTextWidgets::cancelledDialogsEmitNothing() {
  AbstractTextReader reader;
  reader.setPlainText(QStringLiteral("secret"));
  QSignalSpy textSpy(&reader, &AbstractTextReader::exportBytesToTextFile);
  QSignalSpy pdfSpy(&reader, &AbstractTextReader::exportBytesToPdfFile);
  QSignalSpy printSpy(&reader, &AbstractTextReader::printBytes);
  // Nothing queued: the file choosers are cancelled and the dialogs rejected.
  reader.exportToTextFile(m_dir->path());
  reader.exportToPdfFile(m_dir->path());
  reader.print(QString());
  reader.printPreview(QString());
  QCOMPARE(textSpy.count(), 0);
  QCOMPARE(pdfSpy.count(), 0);
  QCOMPARE(printSpy.count(), 0);
  // One prompt for each of the four calls shows that they did ask and were turned down, and did
  // not simply return early.
  QCOMPARE(Prompter::prompts().size(), 4);
  QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files).size(), 0);
}

namespace {

// Where the export-to-PDF right of a print test comes from.
enum class PdfRight { Granted, Withheld, NoAction };

}  // namespace

// The rows serve the preview test as well, which fetches the same columns; a change here affects
// both.
void TestTextWidgets::printReportsTheWholeDocument_data() {
  // The enum travels as an int because a column of its own type would need a metatype declaration.
  QTest::addColumn<int>("right");
  QTest::addColumn<bool>("fileOffered");
  QTest::addColumn<bool>("exported");  // else refused: nothing written, nothing reported
  QTest::newRow("with the export-to-PDF right") << int(PdfRight::Granted) << true << true;
  QTest::newRow("without it") << int(PdfRight::Withheld) << false << false;
  // A reader that was given no action is expected to behave as if the right were withheld, so
  // forgetting to set one does not open the way out.
  QTest::newRow("in a widget told no right") << int(PdfRight::NoAction) << false << false;
}

// Printing into a file is an export to PDF: offered only with that right and reported as one;
// a printer set to a file without the right (a default PDF printer) writes nothing.
void TestTextWidgets::printReportsTheWholeDocument() {
  QFETCH(int, right);
  QFETCH(bool, fileOffered);
  QFETCH(bool, exported);
  AbstractTextReader reader;
  QAction exportToPdf(nullptr);
  // The action's enabled state is the right itself. In the NoAction row the action exists but is
  // not handed to the reader.
  exportToPdf.setEnabled(right == int(PdfRight::Granted));
  if (right != int(PdfRight::NoAction))
    reader.setExportToPdfAction(&exportToPdf);
  reader.setPlainText(QStringLiteral("ab\nc"));
  // One selected character switches on the dialog's option to print a selection. The report below
  // is still expected to be 4, the length of the whole document, not 1.
  select(reader, 0, 1);
  QSignalSpy printSpy(&reader, &AbstractTextReader::printBytes);
  QSignalSpy pdfSpy(&reader, &AbstractTextReader::exportBytesToPdfFile);
  const QString path = m_dir->filePath(QStringLiteral("printed.pdf"));
  bool ran = false;
  // This function stands in for the user: it receives the dialog while print() waits, and what it
  // returns is the dialog's result.
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *printDialog = qobject_cast<QPrintDialog *>(&dialog);
    // A dialog of another type is rejected and leaves ran false, so the check after print() fails
    // instead of the cast going wrong.
    if (printDialog == nullptr)
      return int(QDialog::Rejected);
    ran = true;
    // A failing QCOMPARE leaves its function with a plain return, which does not compile where an
    // int is due. The inner function returns nothing, so the checks can stand here; a failure is
    // recorded and the handler carries on.
    [&] {
      QCOMPARE(printDialog->windowTitle(), QStringLiteral("PrintDialog"));
      QVERIFY(printDialog->testOption(QAbstractPrintDialog::PrintSelection));
      QCOMPARE(printDialog->testOption(QAbstractPrintDialog::PrintToFile), fileOffered);
      QCOMPARE(printDialog->parent(), &reader);
    }();
    // The user prints only the selection, into a file.
    printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
    // The file is set on the printer directly, as a default printer that writes PDF files would
    // have it, whether or not the dialog offered printing to a file. That is the case the refusal
    // has to catch.
    printDialog->printer()->setOutputFileName(path);
    printDialog->printer()->setPrintRange(QPrinter::Selection);
    return int(QDialog::Accepted);
  });
  reader.print(QString());
  QVERIFY(ran);
  // Output into a file counts as an export, so the print signal stays silent even when the
  // printing goes ahead.
  QCOMPARE(printSpy.count(), 0);
  QCOMPARE(pdfSpy.count(), exported ? 1 : 0);
  if (exported)
    QCOMPARE(pdfSpy.at(0).at(0).toUInt(), 4u);
  // A file that does not exist has size 0, so one comparison covers both outcomes.
  QCOMPARE(QFileInfo(path).size() > 0, exported);
  QCOMPARE(Prompter::prompts().size(), exported ? 1 : 2);  // the dialog, and a refusal told
  if (!exported)
    QCOMPARE(Prompter::prompts().last().text, QStringLiteral("PrintToFileRefused"));

  // Without a selection the option stays off.
  placeCursor(reader, 0);
  // Starts as true so that the check below also fails when the dialog does not come up at all.
  bool selectionOffered = true;
  Prompter::setNextDialog([&](QDialog &dialog) {
    selectionOffered = static_cast<QPrintDialog &>(dialog).testOption(QAbstractPrintDialog::PrintSelection);
    return int(QDialog::Rejected);
  });
  reader.print(QString());
  QVERIFY(!selectionOffered);
  // The rejected second dialog adds no report; the sum is still that of the first printing.
  QCOMPARE(printSpy.count() + pdfSpy.count(), exported ? 1 : 0);
}

// The same rows fit because the right decides the outcome, not the way that leads to the print
// dialog.
void TestTextWidgets::previewPaintsAndReportsWhenPrinted_data() { printReportsTheWholeDocument_data(); }

// The preview's own Print asks through the same guarded print dialog as Print.
void TestTextWidgets::previewPaintsAndReportsWhenPrinted() {
  QFETCH(int, right);
  QFETCH(bool, fileOffered);
  QFETCH(bool, exported);
  AbstractTextReader reader;
  QAction exportToPdf(nullptr);
  exportToPdf.setEnabled(right == int(PdfRight::Granted));
  if (right != int(PdfRight::NoAction))
    reader.setExportToPdfAction(&exportToPdf);
  reader.setPlainText(QStringLiteral("ab\nc"));
  QSignalSpy printSpy(&reader, &AbstractTextReader::printBytes);
  QSignalSpy pdfSpy(&reader, &AbstractTextReader::exportBytesToPdfFile);
  // Two files keep the two paintings apart: the preview's own painting must be written in each
  // row, the user's print only with the right.
  const QString repainted = m_dir->filePath(QStringLiteral("repainted.pdf"));
  const QString path = m_dir->filePath(QStringLiteral("preview.pdf"));
  bool ran = false;
  bool asked = false;
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog);
    if (preview == nullptr)
      return int(QDialog::Rejected);
    ran = true;
    // A repaint of the preview paints the document on the dialog's printer.
    preview->printer()->setOutputFormat(QPrinter::PdfFormat);
    preview->printer()->setOutputFileName(repainted);
    // QPrintPreviewDialog emits this signal when it needs its pages, so emitting it makes the
    // reader paint as for a real preview.
    emit preview->paintRequested(preview->printer());
    // The user presses the preview's Print and prints into a file.
    Prompter::setNextDialog([&](QDialog &printDialog) {
      // This handler is queued from inside the first one, since the print dialog opens while the
      // preview is still being answered. The flag proves that pressing Print asked the user.
      asked = true;
      [&] {
        QCOMPARE(printDialog.parent(), preview);
        QCOMPARE(static_cast<QPrintDialog &>(printDialog).testOption(QAbstractPrintDialog::PrintToFile), fileOffered);
      }();
      // The printer still points to the repainted file from above, so the target has to be changed
      // before the dialog is accepted.
      preview->printer()->setOutputFormat(QPrinter::PdfFormat);
      preview->printer()->setOutputFileName(path);
      return int(QDialog::Accepted);
    });
    // The dialog offers no accessor for its Print button, so the action is found by its
    // untranslated text. Triggering it runs the nested print dialog to its end before the loop
    // goes on.
    for (QAction *action : preview->findChildren<QAction *>())
      if (action->text() == QLatin1String("Print"))
        action->trigger();
    // Passes on whatever result the Print action left in the dialog, instead of deciding one here.
    return preview->result();
  });
  reader.printPreview(QString());
  QVERIFY(ran);
  QVERIFY(asked);
  // Painting the preview needs no right, so this holds in the refused rows too.
  QVERIFY(QFileInfo(repainted).size() > 0);
  QCOMPARE(QFileInfo(path).size() > 0, exported);
  QCOMPARE(printSpy.count(), 0);
  QCOMPARE(pdfSpy.count(), exported ? 1 : 0);
  if (exported)
    QCOMPARE(pdfSpy.at(0).at(0).toUInt(), 4u);
}

// The name chooses the branch in the test. "print" and "selection" share the last branch and
// differ only in the range set on the printer.
void TestTextWidgets::printingEndsOnCellsManyPagesTall_data() {
  QTest::addColumn<QString>("way");
  QTest::newRow("export to a PDF file") << "export";
  QTest::newRow("print into a file") << "print";
  QTest::newRow("print the selection into a file") << "selection";
  QTest::newRow("the preview's painting") << "preview";
}

// A document holding a table cell many pages tall (as edited, or as a window shows it whole) is
// printed and exported through the bounds of a printed body: each way ends, and writes the file.
void TestTextWidgets::printingEndsOnCellsManyPagesTall() {
  QFETCH(QString, way);
  AbstractTextReader reader;
  // An action is enabled when created, so passing it on grants the right; without it the ways that
  // print into a file would be refused and leave nothing to measure.
  QAction exportToPdf(nullptr);
  reader.setExportToPdfAction(&exportToPdf);
  QString words;
  // 3000 times 18 characters puts 54,000 characters into a single cell, far more than a page
  // holds.
  for (int word = 0; word < 3000; ++word)
    words += QStringLiteral("lorem ipsum dolor ");
  reader.setHtml(QStringLiteral("<table><tr><td>") + words + QStringLiteral("</td></tr></table>"));
  // Needed by the way that prints the selection, which then covers the whole table.
  reader.selectAll();
  const QString path = m_dir->filePath(QStringLiteral("tall.pdf"));
  // Lives to the end of the method and so spans whichever way the row takes. A page loop that does
  // not end would not come back to the checks below.
  const Watchdog watchdog(std::string("printing a tall cell: ") + QTest::currentDataTag(), 60);
  if (way == QLatin1String("export")) {
    Prompter::setNextFileName(path);
    reader.exportToPdfFile(QString());
  } else if (way == QLatin1String("preview")) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // This overload paints on the printer it is given, with no dialog to answer. The printer is
    // destroyed with the block, before the file's size is read.
    reader.printPreview(&printer);
  } else {
    Prompter::setNextDialog([&](QDialog &dialog) {
      QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(path);
      if (way == QLatin1String("selection"))
        printer->setPrintRange(QPrinter::Selection);
      return int(QDialog::Accepted);
    });
    reader.print(QString());
  }
  QVERIFY(QFileInfo(path).size() > 0);
}

// In "ab\nc" the characters stand at 0 and 1, the break at 2 and c at 3. From 1 to 4 that is b,
// the break and c, three in all, and the direction of the selection makes no difference to the
// count.
void TestTextWidgets::copyCountsTheSelection_data() {
  QTest::addColumn<int>("anchor");
  QTest::addColumn<int>("position");
  QTest::addColumn<int>("expected");  // -1: nothing emitted, the clipboard untouched
  QTest::addColumn<QString>("clipboard");
  QTest::newRow("no selection") << 1 << 1 << -1 << QStringLiteral("before");
  QTest::newRow("one paragraph") << 0 << 2 << 2 << QStringLiteral("ab");
  QTest::newRow("across the paragraph break") << 1 << 4 << 3 << QStringLiteral("b\nc");
  QTest::newRow("backward selection") << 4 << 0 << 4 << QStringLiteral("ab\nc");
}

void TestTextWidgets::copyCountsTheSelection() {
  QFETCH(int, anchor);
  QFETCH(int, position);
  QFETCH(int, expected);
  // A known text tells an untouched clipboard from one emptied by a copy of nothing.
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  AbstractTextReader reader;
  reader.setPlainText(QStringLiteral("ab\nc"));
  select(reader, anchor, position);
  QSignalSpy spy(&reader, &AbstractTextReader::copyBytesToClipboard);
  reader.copyToClipboard();
  if (expected < 0) {
    QCOMPARE(spy.count(), 0);
  } else {
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toUInt(), uint(expected));
  }
  // QTEST compares with the named column of the current row, which is why that column is not
  // fetched above.
  QTEST(QGuiApplication::clipboard()->text(), "clipboard");
}

void TestTextWidgets::readerCopyKeyIsReported_data() {
  QTest::addColumn<Qt::TextInteractionFlags>("interaction");
  QTest::addColumn<int>("anchor");
  QTest::addColumn<int>("expected");  // -1: nothing emitted, the clipboard untouched
  QTest::addColumn<QString>("clipboard");
  QTest::newRow("selection") << Qt::TextInteractionFlags(Qt::TextSelectableByMouse) << 0 << 2 << QStringLiteral("ab");
  // The test fixes the selection's position at 2, so an anchor of 2 means nothing is selected.
  QTest::newRow("no selection") << Qt::TextInteractionFlags(Qt::TextSelectableByMouse) << 2 << -1
                                << QStringLiteral("before");
  QTest::newRow("no text interaction") << Qt::TextInteractionFlags(Qt::NoTextInteraction) << 0 << -1
                                       << QStringLiteral("before");
}

// The copy keys of a read-only pane copy through copyToClipboard, and are reported like the
// window's Copy action; without a copyable selection, or while the text may not be selected
// (a match of the find dialog is selected all the same), nothing leaves.
void TestTextWidgets::readerCopyKeyIsReported() {
  QFETCH(Qt::TextInteractionFlags, interaction);
  QFETCH(int, anchor);
  QFETCH(int, expected);
  QGuiApplication::clipboard()->setText(QStringLiteral("before"));
  TextReader reader;
  reader.setPlainText(QStringLiteral("ab\nc"));
  reader.setReadOnly(true);
  // Must follow setReadOnly, which sets the interaction flags itself and would overwrite the
  // row's.
  reader.setTextInteractionFlags(interaction);
  // Set through the cursor, which works even when the flags forbid the user to select. That gives
  // the row without interaction a real selection that the key must not copy.
  select(reader, anchor, 2);
  QSignalSpy spy(&reader, &AbstractTextReader::copyBytesToClipboard);
  // Sends the platform's own key for Copy to the widget, so the test is not tied to Ctrl+C.
  QTest::keySequence(&reader, QKeySequence(QKeySequence::Copy));
  if (expected < 0) {
    QCOMPARE(spy.count(), 0);
  } else {
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toUInt(), uint(expected));
  }
  QTEST(QGuiApplication::clipboard()->text(), "clipboard");
}

void TestTextWidgets::findTextRunsTheFindDialog() {
  AbstractTextReader reader;
  reader.setPlainText(QStringLiteral("one two one"));
  // Position 5 lies between the two matches, at 0 to 3 and 8 to 11, so Find has to go to the
  // second.
  placeCursor(reader, 5);
  bool ran = false;
  Prompter::setNextDialog([&](QDialog &dialog) {
    // Both the type and the parent must be right, or ran stays false and the test fails after the
    // dialog closes.
    ran = qobject_cast<FindDialog *>(&dialog) != nullptr && dialog.parent() == &reader;
    part<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("one"));
    // Find All comes first on purpose: Find must still go on from the cursor's place at opening
    // and not from a match that Find All selected.
    part<QPushButton>(dialog, "findAll")->click();
    part<QPushButton>(dialog, "find")->click();
    [&] {
      QCOMPARE(reader.extraSelections().size(), 2);
      QCOMPARE(selection(reader), qMakePair(8, 11));
    }();
    return int(QDialog::Rejected);
  });
  reader.findText();
  QVERIFY(ran);
  QCOMPARE(Prompter::prompts().at(0).title, QStringLiteral("FindDialogWindowTitle"));
  // By now the dialog is gone, and with it the highlights and the selection it made; the cursor is
  // back at 5.
  QCOMPARE(reader.extraSelections().size(), 0);
  QCOMPARE(selection(reader), qMakePair(5, 5));
}

void TestTextWidgets::bodiesLeaveAsTheyCame_data() {
  QTest::addColumn<QString>("html");
  // One row per body, named after it, so a failure tells which body it was.
  for (const longrunbodies::Body &body : longrunbodies::bodies())
    QTest::newRow(body.name) << body.html;
}

// A body the bounds broke up for the layout leaves a reader as it came, byte for byte: copied
// (with its report), taken as the X11 selection or a drag, and exported as text, the same as
// the body shown without the bounds.
void TestTextWidgets::bodiesLeaveAsTheyCame() {
  QFETCH(QString, html);
  // What came out by each way, gathered for one reader. Two of these, with and without the bounds,
  // are compared field by field.
  struct Left {
    QString copied;
    QString copiedHtml;
    uint reported = 0;
    QString offered;
    QString exported;
    uint exportReported = 0;
  };
  // Does the whole round for one reader, so both runs take the same steps in the same order and
  // differ only in the bounds.
  const auto leaving = [this, &html](bool bounded) {
    ExposedReader reader;
    showBody(reader, html, bounded);
    reader.setTextInteractionFlags(Qt::TextSelectableByMouse);
    reader.selectAll();
    Left left;
    QSignalSpy copies(&reader, &AbstractTextReader::copyBytesToClipboard);
    reader.copyToClipboard();
    left.copied = QGuiApplication::clipboard()->text();
    left.copiedHtml = QGuiApplication::clipboard()->mimeData()->html();
    // value() gives 0 when no signal came, where at() would stop the program; a missing report
    // then shows as a plain difference between the two runs.
    left.reported = copies.value(0).value(0).toUInt();
    // The caller owns the data that the function returns.
    const std::unique_ptr<QMimeData> offered(reader.createMimeDataFromSelection());
    left.offered = offered->text();
    QSignalSpy exports(&reader, &AbstractTextReader::exportBytesToTextFile);
    // Each run has its own file, so the second cannot read back what the first wrote if its own
    // export fails.
    const QString path = m_dir->filePath(bounded ? QStringLiteral("bounded.txt") : QStringLiteral("plain.txt"));
    Prompter::setNextFileName(path);
    reader.exportToTextFile(QString());
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
      left.exported = QString::fromUtf8(file.readAll());
    left.exportReported = exports.value(0).value(0).toUInt();
    return left;
  };
  const Left plain = leaving(false);
  const Left bounded = leaving(true);
  // Without this, two runs that both copied nothing would compare as equal.
  QVERIFY(!plain.copied.isEmpty());
  QCOMPARE(bounded.copied, plain.copied);
  QCOMPARE(bounded.copiedHtml, plain.copiedHtml);
  QCOMPARE(bounded.reported, plain.reported);
  QCOMPARE(bounded.offered, plain.offered);
  QCOMPARE(bounded.exported, plain.exported);
  QCOMPARE(bounded.exportReported, plain.exportReported);
}

void TestTextWidgets::printedBodiesDrawTheirOwnText_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("selectionOnly");
  // Latin letters only: the PDF then holds one font, whose map tells each glyph's character. (The
  // blanks a split paragraph draws at its lines' ends differ with where its lines break.)
  for (const longrunbodies::Body &body : longrunbodies::runs()) {
    // Removes the characters from space to tilde; whatever is left over, even a line break, rules
    // the body out. The check covers the tags too, since they are part of the string.
    if (QString(body.html).remove(QRegularExpression(QStringLiteral("[ -~]"))).isEmpty()) {
      QTest::addRow("%s, exported", body.name) << body.html << false;
      QTest::addRow("%s, its selection printed", body.name) << body.html << true;
    }
  }
}

// The PDF of a body the bounds broke up draws the body's own characters, as the PDF of the body
// shown without the bounds does, and no character of the bounds.
void TestTextWidgets::printedBodiesDrawTheirOwnText() {
  QFETCH(QString, html);
  QFETCH(bool, selectionOnly);
  // Writes one PDF and returns the text it draws. The two ways, export and printing the selection,
  // must give the same text with and without the bounds.
  const auto printed = [this, &html, selectionOnly](bool bounded) {
    AbstractTextReader reader;
    // Enabled from the start, so printing into a file is allowed here.
    QAction exportToPdf(nullptr);
    reader.setExportToPdfAction(&exportToPdf);
    showBody(reader, html, bounded);
    reader.selectAll();
    const QString path = m_dir->filePath(bounded ? QStringLiteral("bounded.pdf") : QStringLiteral("plain.pdf"));
    if (selectionOnly) {
      Prompter::setNextDialog([&path](QDialog &dialog) {
        QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(path);
        printer->setPrintRange(QPrinter::Selection);
        return int(QDialog::Accepted);
      });
      reader.print(QString());
    } else {
      Prompter::setNextFileName(path);
      reader.exportToPdfFile(QString());
    }
    return pdfText(path);
  };
  const QString plain = printed(false);
  // pdfText returns empty text when it cannot read the PDF, and two empty texts would be equal.
  // The lower limit makes sure there is a real text to compare.
  QVERIFY(plain.size() > 300);
  QCOMPARE(printed(true), plain);
}

// --- editor ------------------------------------------------------------------------------------

void TestTextWidgets::characterFormatMergesOnTheWord_data() {
  // Slots are given by name and called through the meta-object, so renaming one in the editor
  // breaks a row when it runs, not when it compiles. 75 and 50 are QFont::Bold and QFont::Normal
  // on the toolkit's weight scale, and underline style 1 is a single line.
  QTest::addColumn<QString>("slot");
  QTest::addColumn<QString>("argument");  // "true"/"false" for the checkable ones
  QTest::addColumn<int>("property");
  QTest::addColumn<QVariant>("expected");
  QTest::newRow("bold") << "formatBold"
                        << "true" << int(QTextFormat::FontWeight) << QVariant(75);
  QTest::newRow("not bold") << "formatBold"
                            << "false" << int(QTextFormat::FontWeight) << QVariant(50);
  QTest::newRow("italic") << "formatItalic"
                          << "true" << int(QTextFormat::FontItalic) << QVariant(true);
  QTest::newRow("underline") << "formatUnderline"
                             << "true" << int(QTextFormat::TextUnderlineStyle) << QVariant(1);
  QTest::newRow("no underline") << "formatUnderline"
                                << "false" << int(QTextFormat::TextUnderlineStyle) << QVariant(0);
  QTest::newRow("font") << "formatFont"
                        << "Courier" << int(QTextFormat::FontFamily) << QVariant(QStringLiteral("Courier"));
  QTest::newRow("size") << "formatFontSize"
                        << "14" << int(QTextFormat::FontPointSize) << QVariant(14.0);
  // Text that is no number gives a size of 0, which is still set on the word and not ignored.
  QTest::newRow("size not a number") << "formatFontSize"
                                     << "big" << int(QTextFormat::FontPointSize) << QVariant(0.0);
  QTest::newRow("colour by name") << "formatFontColor"
                                  << "red" << int(QTextFormat::ForegroundBrush) << QVariant(QBrush(QColor(Qt::red)));
  QTest::newRow("colour by hex") << "formatFontColor"
                                 << "#00ff00" << int(QTextFormat::ForegroundBrush)
                                 << QVariant(QBrush(QColor(0, 255, 0)));
}

void TestTextWidgets::characterFormatMergesOnTheWord() {
  QFETCH(QString, slot);
  QFETCH(QString, argument);
  QFETCH(int, property);
  QFETCH(QVariant, expected);
  AbstractTextEditor editor;
  editor.setPlainText(QStringLiteral("hello world"));
  placeCursor(editor, 2);
  const QByteArray name = slot.toLatin1();
  // The argument's text selects the slot's parameter type, since invokeMethod needs the right one.
  // It returns false when no slot matches, which the checks below turn into a failure.
  if (argument == QLatin1String("true") || argument == QLatin1String("false"))
    QVERIFY(QMetaObject::invokeMethod(&editor, name.constData(), Q_ARG(bool, argument == QLatin1String("true"))));
  else
    QVERIFY(QMetaObject::invokeMethod(&editor, name.constData(), Q_ARG(QString, argument)));

  // Selects one character and asks for the format at its end: charFormat() describes the character
  // before the cursor's position, so position + 1 is needed to see the one at position.
  const auto formatAt = [&](int position) {
    QTextCursor cursor(editor.document());
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
  };
  // The cursor stands in "hello" with nothing selected, so the format is expected on characters 0
  // to 4, the whole word. The space at 5 and the "o" at 7 in the next word must not carry the
  // property at all.
  for (int position = 0; position < 5; ++position)
    QCOMPARE(formatAt(position).property(property), expected);
  QVERIFY(!formatAt(5).hasProperty(property));
  QVERIFY(!formatAt(7).hasProperty(property));
  // The cursor stays put and the next text typed carries the format.
  QCOMPARE(selection(editor), qMakePair(2, 2));
  QCOMPARE(editor.currentCharFormat().property(property), expected);
  editor.insertPlainText(QStringLiteral("X"));
  // The X was inserted at 2, so the character looked at here is the new one.
  QCOMPARE(formatAt(2).property(property), expected);
}

void TestTextWidgets::characterFormatOnASelection() {
  AbstractTextEditor editor;
  editor.setPlainText(QStringLiteral("hello world"));
  // The selection cuts through both words, from the second "l" to the "r", and formatting must not
  // widen it to whole words as it does without a selection.
  select(editor, 3, 8);
  QVERIFY(QMetaObject::invokeMethod(&editor, "formatBold", Q_ARG(bool, true)));
  QTextCursor cursor(editor.document());
  for (int position = 0; position < 11; ++position) {
    cursor.setPosition(position);
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    // Comparing the two conditions checks both sides at once: bold at 3 to 7, and not bold at the
    // other positions.
    QCOMPARE(cursor.charFormat().fontWeight() == QFont::Bold, position >= 3 && position < 8);
  }
  QCOMPARE(selection(editor), qMakePair(3, 8));
}

void TestTextWidgets::indentation() {
  AbstractTextEditor editor;
  editor.setPlainText(QStringLiteral("one\ntwo\nthree"));
  QTextDocument *document = editor.document();
  // The document emits this when a new step goes onto its undo stack, so the count tells how many
  // times the user would have to undo.
  QSignalSpy undoSteps(document, &QTextDocument::undoCommandAdded);
  // Reads the indent of each paragraph afresh at every call, in document order.
  const auto indents = [&] {
    QList<int> out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next())
      out << block.blockFormat().indent();
    return out;
  };

  // Decrease at 0 changes nothing and leaves no undo step.
  placeCursor(editor, 0);
  editor.formatDecreaseIndent();
  QCOMPARE(indents(), (QList<int>{0, 0, 0}));
  QCOMPARE(undoSteps.count(), 0);

  // Increase over the first two paragraphs, twice; each is one undo step.
  select(editor, 1, 5);
  // The selection from 1 to 5 starts in "one" and ends in "two", which begins at 4. Touching a
  // paragraph is enough; it need not be selected whole.
  editor.formatIncreaseIndent();
  editor.formatIncreaseIndent();
  QCOMPARE(indents(), (QList<int>{2, 2, 0}));
  QCOMPARE(undoSteps.count(), 2);
  editor.formatDecreaseIndent();
  QCOMPARE(indents(), (QList<int>{1, 1, 0}));
  // Takes back only the decrease, for both paragraphs together. The second undo takes back the
  // later of the two increases.
  editor.undo();
  QCOMPARE(indents(), (QList<int>{2, 2, 0}));
  editor.undo();
  QCOMPARE(indents(), (QList<int>{1, 1, 0}));
}

// Cells are filled with their row and column, so "10" is row 1, column 0, and the expected text
// shows which cells moved or went. The delete rows remove the cursor's row or column unless it is
// the first.
void TestTextWidgets::tableRowsAndColumns_data() {
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("columns");
  QTest::addColumn<int>("row");
  QTest::addColumn<int>("column");
  QTest::addColumn<QString>("slot");
  QTest::addColumn<QString>("expected");
  QTest::newRow("insert row after the last") << 2 << 2 << 1 << 0 << "insertRows"
                                             << "00,01|10,11|,";
  QTest::newRow("insert row in the middle") << 2 << 1 << 0 << 0 << "insertRows"
                                            << "00||10";
  QTest::newRow("insert column after the cell") << 1 << 2 << 0 << 0 << "insertColumns"
                                                << "00,,01";
  QTest::newRow("delete a later row") << 3 << 1 << 1 << 0 << "deleteRows"
                                      << "00|20";
  QTest::newRow("first row stays") << 3 << 1 << 0 << 0 << "deleteRows"
                                   << "00|10|20";
  QTest::newRow("only row stays") << 1 << 2 << 0 << 1 << "deleteRows"
                                  << "00,01";
  QTest::newRow("delete a later column") << 1 << 3 << 0 << 2 << "deleteColumns"
                                         << "00,01";
  QTest::newRow("first column stays") << 2 << 2 << 1 << 0 << "deleteColumns"
                                      << "00,01|10,11";
  QTest::newRow("only column stays") << 2 << 1 << 1 << 0 << "deleteColumns"
                                     << "00|10";
}

void TestTextWidgets::tableRowsAndColumns() {
  QFETCH(int, rows);
  QFETCH(int, columns);
  QFETCH(int, row);
  QFETCH(int, column);
  QFETCH(QString, slot);
  AbstractTextEditor editor;
  editor.setPlainText(QStringLiteral("before"));
  QTextCursor cursor = editor.textCursor();
  cursor.movePosition(QTextCursor::End);
  // The text "before" stays in front of the table, which gives the last part of the test a place
  // outside it.
  QTextTable *table = cursor.insertTable(rows, columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c)
      table->cellAt(r, c).firstCursorPosition().insertText(QStringLiteral("%1%2").arg(r).arg(c));
  }
  // The slots take the row and column from the cursor, so it has to stand in the row's chosen
  // cell.
  editor.setTextCursor(table->cellAt(row, column).firstCursorPosition());
  QVERIFY(QMetaObject::invokeMethod(&editor, slot.toLatin1().constData()));
  // The same table object is read again after the edit, now with its new size.
  QTEST(grid(table), "expected");

  // Outside the table nothing happens.
  const QString unchanged = grid(table);
  placeCursor(editor, 1);
  QVERIFY(QMetaObject::invokeMethod(&editor, slot.toLatin1().constData()));
  QCOMPARE(grid(table), unchanged);
}

void TestTextWidgets::lists() {
  AbstractTextEditor editor;
  editor.setPlainText(QStringLiteral("one\ntwo"));
  QTextDocument *document = editor.document();
  QSignalSpy undoSteps(document, &QTextDocument::undoCommandAdded);

  // Unchecking a list style does nothing.
  select(editor, 0, 5);
  // False is what a checkable action sends when it is unchecked. It must neither make a list nor
  // leave an undo step.
  QVERIFY(QMetaObject::invokeMethod(&editor, "formatTextListDisc", Q_ARG(bool, false)));
  QVERIFY(document->begin().textList() == nullptr);
  QCOMPARE(undoSteps.count(), 0);

  // Checking one makes the selected paragraphs one list, one level deeper than the paragraph.
  QTextBlockFormat indented;
  // A starting indent of 1 tells a list that goes one level deeper from one with a fixed indent:
  // the list is expected at 1 + 1 = 2.
  indented.setIndent(1);
  editor.textCursor().mergeBlockFormat(indented);
  // Merging the indent is an edit of its own and must not count towards the next check.
  undoSteps.clear();
  QVERIFY(QMetaObject::invokeMethod(&editor, "formatTextListDecimal", Q_ARG(bool, true)));
  QTextList *list = document->begin().textList();
  QVERIFY(list != nullptr);
  // The same object for both paragraphs means one list with two items, not two lists that look
  // alike.
  QCOMPARE(document->begin().next().textList(), list);
  QCOMPARE(list->format().style(), QTextListFormat::ListDecimal);
  QCOMPARE(list->format().indent(), 2);
  QCOMPARE(undoSteps.count(), 1);

  // Another style keeps the list's indent.
  QVERIFY(QMetaObject::invokeMethod(&editor, "formatTextListUpperRoman", Q_ARG(bool, true)));
  // Fetched again instead of reusing the old pointer, since a change of style may put the
  // paragraphs into a new list.
  list = document->begin().textList();
  QVERIFY(list != nullptr);
  QCOMPARE(list->format().style(), QTextListFormat::ListUpperRoman);
  QCOMPARE(list->format().indent(), 2);

  // Leaving the list takes the cursor's paragraph out at indent 0; the other stays listed.
  placeCursor(editor, 5);
  // Position 5 lies in "two", so the second paragraph leaves while the first remains in the same
  // list object.
  QVERIFY(QMetaObject::invokeMethod(&editor, "unformatTextList"));
  QCOMPARE(document->begin().textList(), list);
  QVERIFY(document->lastBlock().textList() == nullptr);
  // Back to 0, not to the 1 that the paragraph had before it became a list item.
  QCOMPARE(document->lastBlock().blockFormat().indent(), 0);
  // Outside a list it does nothing.
  undoSteps.clear();
  QVERIFY(QMetaObject::invokeMethod(&editor, "unformatTextList"));
  QCOMPARE(undoSteps.count(), 0);
  QVERIFY(document->lastBlock().textList() == nullptr);
  // With both paragraphs selected, both leave, as one undo step.
  select(editor, 0, 7);
  QVERIFY(QMetaObject::invokeMethod(&editor, "formatTextListDecimal", Q_ARG(bool, true)));
  QVERIFY(document->begin().textList() != nullptr);
  QCOMPARE(document->lastBlock().textList(), document->begin().textList());
  // Making the list again added a step; cleared, so that only leaving it is counted.
  undoSteps.clear();
  QVERIFY(QMetaObject::invokeMethod(&editor, "unformatTextList"));
  QCOMPARE(undoSteps.count(), 1);
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    QVERIFY(block.textList() == nullptr);
    QCOMPARE(block.blockFormat().indent(), 0);
  }

  // Inserting a list starts a new list paragraph at the cursor, as one undo step.
  editor.setPlainText(QStringLiteral("one"));
  // setPlainText refills the same document, so the document pointer and the spy from above remain
  // valid.
  placeCursor(editor, 3);
  undoSteps.clear();
  editor.insertTextListLowerAlpha();
  // The existing paragraph is not turned into an item: it stays as it was, and a second one is
  // added for the list.
  QCOMPARE(document->blockCount(), 2);
  QVERIFY(document->firstBlock().textList() == nullptr);
  list = document->lastBlock().textList();
  QVERIFY(list != nullptr);
  QCOMPARE(list->format().style(), QTextListFormat::ListLowerAlpha);
  QCOMPARE(list->format().indent(), 1);
  QCOMPARE(undoSteps.count(), 1);
  QCOMPARE(editor.textCursor().block().textList(), list);
}

void TestTextWidgets::horizontalRuleAndIcon() {
  AbstractTextEditor editor;
  editor.setPlainText(QStringLiteral("ab"));
  placeCursor(editor, 1);
  QSignalSpy undoSteps(editor.document(), &QTextDocument::undoCommandAdded);
  editor.insertHorizontalRuler();
  // A rule put in between two characters also splits the paragraph, yet one undo must take it all
  // back.
  QCOMPARE(undoSteps.count(), 1);
  QVERIFY(editor.toHtml().contains(QLatin1String("<hr")));

  editor.setPlainText(QStringLiteral("ab"));
  placeCursor(editor, 1);
  editor.insertIcon(QStringLiteral(":icons/32x32/copy.png"));
  // The image is kept by its resource path in the HTML, not by its data.
  QVERIFY(editor.toHtml().contains(QLatin1String("<img src=\":icons/32x32/copy.png\"")));
  QCOMPARE(editor.document()->characterCount(), 4);  // a, the image, b and the final break
}

void TestTextWidgets::cutReportsAfterRemoval() {
  AbstractTextEditor editor;
  editor.setPlainText(QStringLiteral("hello world"));
  QSignalSpy spy(&editor, &AbstractTextEditor::cutBytesToClipboard);
  QString textWhenReported;
  // Takes the text at the moment of the signal, which shows the order: by the time the cut is
  // reported, the text is already gone.
  connect(&editor, &AbstractTextEditor::cutBytesToClipboard, this, [&] { textWhenReported = editor.toPlainText(); });

  // Without a selection nothing happens.
  placeCursor(editor, 3);
  editor.cutToClipboard();
  QCOMPARE(spy.count(), 0);
  QCOMPARE(editor.toPlainText(), QStringLiteral("hello world"));

  select(editor, 0, 5);
  // Characters 0 to 4 go, so five are reported and " world" remains, with its leading space.
  editor.cutToClipboard();
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toUInt(), 5u);
  QCOMPARE(textWhenReported, QStringLiteral(" world"));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("hello"));
}

void TestTextWidgets::pasteReportsThePlainTextLength() {
  AbstractTextEditor editor;
  QSignalSpy spy(&editor, &AbstractTextEditor::pasteBytesFromClipboard);

  // A clipboard with only a picture is not pasted.
  auto *picture = new QMimeData;
  picture->setImageData(QImage(4, 4, QImage::Format_RGB32));
  // The clipboard takes ownership of the data, so it is not deleted here.
  QGuiApplication::clipboard()->setMimeData(picture);
  editor.pasteFromClipboard();
  // A refused paste must not be reported either, not even as 0.
  QCOMPARE(spy.count(), 0);
  QVERIFY(editor.document()->isEmpty());

  // HTML goes in formatted; the count is the plain text's.
  auto *rich = new QMimeData;
  rich->setHtml(QStringLiteral("<b>abc</b>"));
  // Both formats are offered, as programs commonly do. The HTML has ten characters and the text
  // three, so a report of 3 shows which was counted.
  rich->setText(QStringLiteral("abc"));
  QGuiApplication::clipboard()->setMimeData(rich);
  editor.pasteFromClipboard();
  QCOMPARE(spy.count(), 1);
  QCOMPARE(spy.at(0).at(0).toUInt(), 3u);
  QCOMPARE(editor.toPlainText(), QStringLiteral("abc"));
  QTextCursor cursor(editor.document());
  // The format at position 1 is that of the character before it, the "a"; being bold, it shows
  // that the HTML was inserted and not the plain text.
  cursor.setPosition(1);
  QCOMPARE(cursor.charFormat().fontWeight(), int(QFont::Bold));
}

void TestTextWidgets::pastedContentIsBoundedAsABody_data() {
  QTest::addColumn<bool>("rich");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("marked");  // the bounds' marks put in
  // 1,048,576 letters without a place to break a line, which is what makes the layout expensive.
  const QString word(1 << 20, QLatin1Char('w'));
  QTest::newRow("HTML, a word of a megabyte") << true << word << true;
  QTest::newRow("text, a word of a megabyte") << false << word << true;
  // Ordinary text must come through without marks, and with its double space and tab intact.
  QTest::newRow("text, ordinary lines") << false << QStringLiteral("two  spaces\nand\ta tab") << false;
}

// A word of a megabyte, as a body's copy gives it (without the marks it was shown with), would hold
// the editor's layout for most of a minute: what is pasted is bounded as a body is, and whole.
void TestTextWidgets::pastedContentIsBoundedAsABody() {
  QFETCH(bool, rich);
  QFETCH(QString, text);
  QFETCH(bool, marked);
  AbstractTextEditor editor;
  // A real size and a visible window give the layout a width to break lines at, as in use.
  editor.resize(640, 480);
  editor.show();
  QSignalSpy spy(&editor, &AbstractTextEditor::pasteBytesFromClipboard);
  auto *data = new QMimeData;
  // The plain text goes along in both cases; only the rich row adds HTML, which the editor then
  // has to choose.
  if (rich)
    data->setHtml(QStringLiteral("<p>%1</p>").arg(text));
  data->setText(text);
  QGuiApplication::clipboard()->setMimeData(data);
  const Watchdog watchdog(std::string("pasting: ") + QTest::currentDataTag(), 60);
  editor.pasteFromClipboard();
  // Asking for the document's size makes the layout finish now, while the watchdog is alive.
  // Otherwise the costly part could be put off until after the test.
  editor.document()->documentLayout()->documentSize();
  QCOMPARE(spy.count(), 1);
  // The count is that of the pasted text; marks added by the bounds must not raise it.
  QCOMPARE(spy.at(0).at(0).toInt(), text.size());
  QCOMPARE(BoundMarks::hasMarks(*editor.document()), marked);
  // The marks are in the document, but the text read without them equals what was pasted, so
  // nothing was cut off.
  QCOMPARE(BoundMarks::plainText(*editor.document()), text);
}

// The editor starts as "hello" with "hel" selected and the clipboard as "outside". Cutting leaves
// "lo", and pasting replaces the selection to give "outsidelo" and a report of 7. In the refused
// rows both texts stay and the report is empty.
void TestTextWidgets::clipboardKeysFollowTheHostActions_data() {
  QTest::addColumn<bool>("hosted");
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<QString>("enabled");  // the host's actions that are on: c(ut), (c)o(py), p(aste)
  QTest::addColumn<int>("key");
  QTest::addColumn<QString>("text");       // the editor's text afterwards
  QTest::addColumn<QString>("clipboard");  // the clipboard afterwards
  QTest::addColumn<QString>("report");     // the report made: "copy 3", "cut 3", "paste 7" or empty
  const int copy = Qt::Key_C, cut = Qt::Key_X, paste = Qt::Key_V;
  QTest::newRow("copy enabled") << true << false << "o" << copy << "hello"
                                << "hel"
                                << "copy 3";
  QTest::newRow("copy disabled") << true << false << "cp" << copy << "hello"
                                 << "outside"
                                 << "";
  QTest::newRow("cut enabled") << true << false << "c" << cut << "lo"
                               << "hel"
                               << "cut 3";
  QTest::newRow("cut disabled") << true << false << "op" << cut << "hello"
                                << "outside"
                                << "";
  QTest::newRow("paste enabled") << true << false << "p" << paste << "outsidelo"
                                 << "outside"
                                 << "paste 7";
  QTest::newRow("paste disabled") << true << false << "co" << paste << "hello"
                                  << "outside"
                                  << "";
  // Without a host there are no actions to follow, so the keys work although the enabled column is
  // empty.
  QTest::newRow("no host copies") << false << false << "" << copy << "hello"
                                  << "hel"
                                  << "copy 3";
  QTest::newRow("no host cuts") << false << false << "" << cut << "lo"
                                << "hel"
                                << "cut 3";
  QTest::newRow("no host pastes") << false << false << "" << paste << "outsidelo"
                                  << "outside"
                                  << "paste 7";
  QTest::newRow("read-only takes no paste") << false << true << "" << paste << "hello"
                                            << "outside"
                                            << "";
  QTest::newRow("read-only is not cut") << false << true << "" << cut << "hello"
                                        << "outside"
                                        << "";
}

// The clipboard keys run the same operations as the window's actions: gated by the same
// rights and reported the same way.
void TestTextWidgets::clipboardKeysFollowTheHostActions() {
  QFETCH(bool, hosted);
  QFETCH(bool, readOnly);
  QFETCH(QString, enabled);
  QFETCH(int, key);
  QFETCH(QString, report);
  AbstractTextEditorView host;
  host.cutAction()->setEnabled(enabled.contains(QLatin1Char('c')));
  host.copyAction()->setEnabled(enabled.contains(QLatin1Char('o')));
  host.pasteAction()->setEnabled(enabled.contains(QLatin1Char('p')));
  AbstractTextEditor *editor = new AbstractTextEditor(hosted ? static_cast<QWidget *>(&host) : nullptr);
  // Owns the editor only when it has no parent; a hosted one is deleted by the host, and owning it
  // here too would delete it twice.
  std::unique_ptr<AbstractTextEditor> unhosted(hosted ? nullptr : editor);
  QCOMPARE(editor->hostWindow(), hosted ? &host : nullptr);
  editor->setPlainText(QStringLiteral("hello"));
  editor->setReadOnly(readOnly);
  select(*editor, 0, 3);
  QGuiApplication::clipboard()->setText(QStringLiteral("outside"));
  // One list for the three kinds of report, so a key that triggers two operations, or the wrong
  // one, fails the comparison below.
  QStringList reports;
  connect(editor, &AbstractTextReader::copyBytesToClipboard, this,
          [&](uint n) { reports << QStringLiteral("copy %1").arg(n); });
  connect(editor, &AbstractTextEditor::cutBytesToClipboard, this,
          [&](uint n) { reports << QStringLiteral("cut %1").arg(n); });
  connect(editor, &AbstractTextEditor::pasteBytesFromClipboard, this,
          [&](uint n) { reports << QStringLiteral("paste %1").arg(n); });

  // Sent to the editor itself, so the key is handled by the widget and not by a shortcut of the
  // window.
  QTest::keyClick(editor, Qt::Key(key), Qt::ControlModifier);
  QTEST(editor->toPlainText(), "text");
  QTEST(QGuiApplication::clipboard()->text(), "clipboard");
  // Compares the whole list: exactly one report, or none.
  QCOMPARE(reports, report.isEmpty() ? QStringList() : QStringList{report});
}

// A selection leaves without an explicit copy when it is dragged out or taken as the X11
// primary selection: without the copy right nothing goes; with it, the copy is reported once,
// when the text is taken, and by whoever takes it.
void TestTextWidgets::selectionLeavesOnlyWithTheRight_data() {
  QTest::addColumn<QString>("widget");  // "hosted" editor, "plain" editor, "reader"
  QTest::addColumn<bool>("granted");    // the host's Copy action, or the text being selectable
  QTest::newRow("hosted, copy granted") << "hosted" << true;
  QTest::newRow("hosted, copy refused") << "hosted" << false;
  QTest::newRow("plain editor") << "plain" << true;
  QTest::newRow("plain editor, not selectable") << "plain" << false;
  QTest::newRow("reader, selectable") << "reader" << true;
  QTest::newRow("reader, not selectable") << "reader" << false;
}

void TestTextWidgets::selectionLeavesOnlyWithTheRight() {
  QFETCH(QString, widget);
  QFETCH(bool, granted);
  AbstractTextEditorView host;
  host.copyAction()->setEnabled(granted);
  std::unique_ptr<QTextEdit> owned;
  // The exposed function belongs to two unrelated classes, so the call is wrapped here and the
  // rest of the test need not know which widget it has.
  std::function<QMimeData *()> offered;
  AbstractTextReader *source = nullptr;
  if (widget == QLatin1String("reader")) {
    auto *reader = new ExposedReader;
    reader->setReadOnly(true);
    // Set after setReadOnly, which would otherwise replace these flags with its own.
    reader->setTextInteractionFlags(granted ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
    offered = [reader] { return reader->createMimeDataFromSelection(); };
    source = reader;
    owned.reset(reader);
  } else {
    auto *editor = new ExposedEditor(widget == QLatin1String("hosted") ? &host : nullptr);
    // Editable without being selectable: the widget's own flags then refuse the copy where no host
    // action can.
    if (widget == QLatin1String("plain") && !granted)
      editor->setTextInteractionFlags(Qt::TextEditable);
    offered = [editor] { return editor->createMimeDataFromSelection(); };
    source = editor;
    // A hosted editor already belongs to the host, so the pointer must not own it as well.
    if (widget != QLatin1String("hosted"))
      owned.reset(editor);
  }
  source->setPlainText(QStringLiteral("ab\nc"));
  select(*source, 1, 4);
  QSignalSpy copies(source, &AbstractTextReader::copyBytesToClipboard);

  std::unique_ptr<QMimeData> data(offered());
  // Asking which formats exist is a query and must not count as taking the text; the count is
  // checked before and after text() for that reason.
  QCOMPARE(data->hasText(), granted);
  QCOMPARE(copies.count(), 0);  // offering is not taking
  // Reading the text is the moment it leaves, and the report is expected from this call.
  QCOMPARE(data->text(), granted ? QStringLiteral("b\nc") : QString());
  QCOMPARE(copies.count(), granted ? 1 : 0);
  if (granted) {
    QCOMPARE(copies.at(0).at(0).toUInt(), 3u);
    // A program may fetch several formats of one selection. The second fetch must not add another
    // report.
    QVERIFY(data->html().contains(QLatin1String("b")));
    QCOMPARE(copies.count(), 1);  // taken once, reported once
  }
}

// Drops and middle clicks come in through the paste right and are reported as pastes; the
// widget's own selection moves inside its text unreported, with or without the right.
void TestTextWidgets::dropsFollowThePasteRight_data() {
  // A drop goes in at the start, so "xyz" gives "xyzhello" and the "op" of "top" gives "ophello".
  // The own selection "hel" goes in at the end and the original stays, "hellohel", as the events
  // are sent by hand with no drag behind them.
  QTest::addColumn<bool>("pasteEnabled");
  QTest::addColumn<QString>("from");  // "outside": another program's data; "other": another editor; "own"
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("reports");  // of the target, then of the other editor
  QTest::newRow("outside, paste granted") << true << "outside"
                                          << "xyzhello" << QStringList{"paste 3"};
  QTest::newRow("outside, paste refused") << false << "outside"
                                          << "hello" << QStringList{};
  // The copy is listed first because the target has to read the data, which the other editor
  // reports, before it can report the paste.
  QTest::newRow("another editor, granted") << true << "other"
                                           << "ophello" << QStringList{"copy 2", "paste 2"};
  QTest::newRow("another editor, refused") << false << "other"
                                           << "hello" << QStringList{};
  QTest::newRow("own selection, granted") << true << "own"
                                          << "hellohel" << QStringList{};
  QTest::newRow("own selection, refused") << false << "own"
                                          << "hellohel" << QStringList{};
}

void TestTextWidgets::dropsFollowThePasteRight() {
  QFETCH(bool, pasteEnabled);
  QFETCH(QString, from);
  QFETCH(QStringList, reports);
  AbstractTextEditorView host;
  host.pasteAction()->setEnabled(pasteEnabled);
  auto *editor = new ExposedEditor(&host);
  host.setCentralWidget(editor);
  host.resize(400, 300);
  // The window is shown so that the text has a layout and the cursor's rectangles below are real
  // places.
  host.show();
  editor->setPlainText(QStringLiteral("hello"));
  ExposedEditor other;
  other.setPlainText(QStringLiteral("top"));
  QStringList made;
  // Both editors write into one list, so the order of reports across the two is checked as well.
  for (AbstractTextEditor *each :
       {static_cast<AbstractTextEditor *>(editor), static_cast<AbstractTextEditor *>(&other)}) {
    connect(each, &AbstractTextReader::copyBytesToClipboard, this,
            [&](uint n) { made << QStringLiteral("copy %1").arg(n); });
    connect(each, &AbstractTextEditor::pasteBytesFromClipboard, this,
            [&](uint n) { made << QStringLiteral("paste %1").arg(n); });
  }

  // The drag events keep a bare pointer to the data, so it has to live until the drop has been
  // handled.
  std::unique_ptr<QMimeData> data;
  if (from == QLatin1String("outside")) {
    data = std::make_unique<QMimeData>();
    data->setText(QStringLiteral("xyz"));
  } else if (from == QLatin1String("other")) {
    select(other, 1, 3);
    data.reset(other.createMimeDataFromSelection());
  } else {
    select(*editor, 0, 3);
    data.reset(editor->createMimeDataFromSelection());
  }
  // Dropped at the start of the text; the own selection at its end.
  const QPoint start = editor->cursorRect(QTextCursor(editor->document())).center();
  // The target for the own selection comes from a cursor moved to the end of the document. The end
  // lies outside the selected "hel", so the text is not dropped onto itself.
  const QPoint at = from == QLatin1String("own") ? editor
                                                       ->cursorRect([&] {
                                                         QTextCursor end(editor->document());
                                                         end.movePosition(QTextCursor::End);
                                                         return end;
                                                       }())
                                                       .center()
                                                 : start;
  // A real drag enters before it drops, so the same order is kept here. Events of the viewport are
  // handed on by the scroll area to the editor's handlers.
  QDragEnterEvent enter(at, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(editor->viewport(), &enter);
  QDropEvent drop(at, from == QLatin1String("own") ? Qt::MoveAction : Qt::CopyAction, data.get(), Qt::LeftButton,
                  Qt::NoModifier);
  QApplication::sendEvent(editor->viewport(), &drop);
  QTEST(editor->toPlainText(), "text");
  // A refused drop leaves both lists of reports empty: in the "other" row the source must not
  // report a copy of text that went nowhere.
  QCOMPARE(made, reports);
  if (from == QLatin1String("other"))
    QCOMPARE(other.toPlainText(), QStringLiteral("top"));

  // A middle click inserts the primary selection the same way.
  made.clear();
  const QString before = editor->toPlainText();
  auto outside = std::make_unique<QMimeData>();
  outside->setText(QStringLiteral("mid"));
  // QTextEdit inserts a middle click's selection through this function, so calling it directly
  // tests that way in without needing an X11 selection.
  editor->insertFromMimeData(outside.get());
  QCOMPARE(editor->toPlainText().contains(QLatin1String("mid")), pasteEnabled);
  QCOMPARE(made, pasteEnabled ? QStringList{QStringLiteral("paste 3")} : QStringList());
  if (!pasteEnabled)
    QCOMPARE(editor->toPlainText(), before);
}

void TestTextWidgets::dragOutFollowsTheCopyRight_data() {
  QTest::addColumn<bool>("copyEnabled");
  QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
  QTest::addColumn<bool>("dragStarts");
  QTest::newRow("copy granted") << true << Qt::KeyboardModifiers() << true;
  QTest::newRow("copy granted, Alt") << true << Qt::KeyboardModifiers(Qt::AltModifier) << true;
  QTest::newRow("copy refused") << false << Qt::KeyboardModifiers() << false;
  // The toolkit starts a drag from the selection whatever the modifiers but Shift alone.
  QTest::newRow("copy refused, Alt") << false << Qt::KeyboardModifiers(Qt::AltModifier) << false;
  QTest::newRow("copy refused, Ctrl") << false << Qt::KeyboardModifiers(Qt::ControlModifier) << false;
  QTest::newRow("copy refused, Ctrl+Alt") << false << (Qt::ControlModifier | Qt::AltModifier) << false;
  QTest::newRow("copy refused, Ctrl+Shift") << false << (Qt::ControlModifier | Qt::ShiftModifier) << false;
}

// A drag of the selection out of an editor is a move that another program may accept, which
// takes the text away: without the copy right pressing on the selection starts no drag, and
// the text stays as it was.
void TestTextWidgets::dragOutFollowsTheCopyRight() {
  // The probe's count stands for the drag: it is above 0 when the toolkit asked for the
  // selection's data.
  QFETCH(bool, copyEnabled);
  QFETCH(Qt::KeyboardModifiers, modifiers);
  QFETCH(bool, dragStarts);
  AbstractTextEditorView host;
  host.copyAction()->setEnabled(copyEnabled);
  auto *editor = new DragProbeEditor(&host);
  host.setCentralWidget(editor);
  host.resize(400, 300);
  host.show();
  // Mouse positions are mapped through the window, so it has to be on screen before they mean
  // anything.
  QVERIFY(QTest::qWaitForWindowExposed(&host));
  editor->setPlainText(QStringLiteral("hello world"));
  select(*editor, 0, 5);
  QTextCursor middle(editor->document());
  middle.setPosition(2);
  // Position 2 is inside the selected "hello". A press there may begin a drag, while a press
  // elsewhere would start a new selection.
  const QPoint inside = editor->cursorRect(middle).center();
  QWidget *viewport = editor->viewport();

  // A drag that starts ends when the button is let go, away from every window.
  QObject guard;
  // A drag runs its own event loop inside the mouse move below, so the release has to be scheduled
  // beforehand. The guard ends the timer together with the test.
  QTimer::singleShot(100, &guard,
                     [viewport] { QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(-500, -500)); });
  QTest::mousePress(viewport, Qt::LeftButton, modifiers, inside);
  // Well beyond the distance at which the toolkit takes a movement for a drag: with a distance of
  // 10 it is 3 * 10 + 10 = 40 pixels to the right.
  const QPoint away = inside + QPoint(3 * QApplication::startDragDistance() + 10, 0);
  // Built by hand so that the left button is marked as held; without it the movement would be mere
  // hovering.
  QMouseEvent move(QEvent::MouseMove, away, viewport->mapToGlobal(away), Qt::NoButton, Qt::LeftButton, modifiers);
  QApplication::sendEvent(viewport, &move);
  // Longer than the timer's 100 ms, so the button is released in the rows where no drag started as
  // well.
  QTest::qWait(200);
  QCOMPARE(editor->dataRequests > 0, dragStarts);
  // Holds in the granted rows too: the drag is let go where nothing accepts it, so no text is
  // moved away.
  QCOMPARE(editor->toPlainText(), QStringLiteral("hello world"));
}

void TestTextWidgets::contextMenuShowsTheHostActions() {
  AbstractTextEditorView host;
  // A disabled action in the menu shows that the host's own state is carried over.
  host.pasteAction()->setEnabled(false);
  AbstractTextEditor editor(&host);
  // The menu and its separator go when the menu closes: what they show is read while open.
  QList<QAction *> shown;
  bool separatorShown = false;
  QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), editor.mapToGlobal(QPoint(1, 1)));
  QVERIFY(withPopupMenu([&] { QApplication::sendEvent(editor.viewport(), &event); },
                        [&](QMenu *menu) {
                          shown = menu->actions();
                          // The size is checked first, so a shorter menu fails the comparison
                          // below instead of reading past the list's end.
                          separatorShown = shown.size() > 2 && shown.at(2)->isSeparator();
                        }));
  QCOMPARE(shown.size(), 6);
  // These compare pointers: the menu must hold the host's own actions, not copies with the same
  // text, so that their state and effect are the window's.
  QCOMPARE(shown.at(0), host.undoAction());
  QCOMPARE(shown.at(1), host.redoAction());
  QVERIFY(separatorShown);
  QCOMPARE(shown.at(3), host.cutAction());
  QCOMPARE(shown.at(4), host.copyAction());
  QCOMPARE(shown.at(5), host.pasteAction());
  // The action belongs to the host and is still there after the menu has closed.
  QVERIFY(!shown.at(5)->isEnabled());

  // Without a host window the toolkit's own menu appears.
  AbstractTextEditor plain;
  QList<QAction *> standard;
  QContextMenuEvent plainEvent(QContextMenuEvent::Mouse, QPoint(1, 1), plain.mapToGlobal(QPoint(1, 1)));
  QVERIFY(withPopupMenu([&] { QApplication::sendEvent(plain.viewport(), &plainEvent); },
                        [&](QMenu *menu) { standard = menu->actions(); }));
  QVERIFY(standard.size() > 6);
  // Only the pointers are compared; the menu that owned these actions is closed, so they must not
  // be used for anything else.
  QVERIFY(!standard.contains(host.undoAction()));
}

void TestTextWidgets::editsNextToTheBoundsMarks_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<int>("offset");    // where the cursor stands, from the body's first mark
  QTest::addColumn<int>("key");       // the key pressed there
  QTest::addColumn<QString>("edit");  // the same edit on the body: "x" typed, "return", or "" for none
  QTest::addColumn<bool>("exact");    // else the text and paragraphs alone: the paragraphs'
                                      // spacing around the split is the toolkit's
  const QString token = longrunbodies::between(QStringLiteral("<p>") + longrunbodies::key() + QStringLiteral("</p>"));
  const QString paragraph = longrunbodies::paragraph().html;
  // The zero width space of the mark takes one position: offset 0 is in front of it and offset 1
  // behind it. For the body without marks both are the same place.
  QTest::newRow("typed after a break") << token << 1 << int(Qt::Key_X) << "x" << true;
  QTest::newRow("typed before a break") << token << 0 << int(Qt::Key_X) << "x" << true;
  QTest::newRow("new paragraph after a break") << token << 1 << int(Qt::Key_Return) << "return" << true;
  // A split paragraph: the first part ends in the mark, the second begins after its separator.
  QTest::newRow("typed at the end of a split's first part") << paragraph << 1 << int(Qt::Key_X) << "x" << true;
  QTest::newRow("typed at the start of its second part") << paragraph << 2 << int(Qt::Key_X) << "x" << true;
  QTest::newRow("new paragraph at the end of the first part")
      << paragraph << 1 << int(Qt::Key_Return) << "return" << false;
  QTest::newRow("new paragraph at the start of the second part")
      << paragraph << 2 << int(Qt::Key_Return) << "return" << false;
  // Delete at the end of the first part and Backspace at the start of the second remove the same
  // separator. That split came from the bounds, so on the body it is no edit at all.
  QTest::newRow("the two parts joined") << paragraph << 1 << int(Qt::Key_Delete) << "" << false;
  QTest::newRow("the two parts joined from the second") << paragraph << 2 << int(Qt::Key_Backspace) << "" << false;
}

// Edits right next to a mark of the bounds are saved as the same edit on the body: the text typed
// next to a mark is no mark, and a split paragraph is joined again whatever was typed at its
// split; a paragraph the user begins there stays, and one the user joins there stays joined.
void TestTextWidgets::editsNextToTheBoundsMarks() {
  QFETCH(QString, html);
  QFETCH(int, offset);
  QFETCH(int, key);
  QFETCH(QString, edit);
  QFETCH(bool, exact);
  AbstractTextEditor editor;
  showBody(editor, html, true);
  editor.show();
  const QString text = editor.document()->toPlainText();
  int mark = text.indexOf(QChar(0x200b));
  // A body may hold zero width spaces of its own, so a hit counts only if its format says it is a
  // mark. The format is read at mark + 1 because it describes the character before the position.
  for (; mark >= 0; mark = text.indexOf(QChar(0x200b), mark + 1)) {
    QTextCursor at(editor.document());
    at.setPosition(mark + 1);
    if (BoundMarks::isMarked(at.charFormat()))
      break;
  }
  QVERIFY(mark >= 0);
  placeCursor(editor, mark + offset);
  QTest::keyClick(&editor, Qt::Key(key));
  // Typed text takes the format of its neighbour by default; had it taken the mark's, it would be
  // lost when the marks are removed.
  QCOMPARE(namedCharacters(*editor.document()), 0);

  TextDocument body;
  body.setHtml(html);
  QTextCursor cursor(&body);
  // Up to the first mark both documents hold the same characters, so its position in the editor is
  // also the right place in the plain body, whichever offset the row uses.
  cursor.setPosition(mark);
  if (edit == QLatin1String("x"))
    cursor.insertText(edit);
  else if (edit == QLatin1String("return"))
    cursor.insertBlock();
  if (exact) {
    // The exact rows compare the whole HTML, with the formats and spacing; the others compare the
    // text and the number of paragraphs.
    QCOMPARE(BoundMarks::html(*editor.document()), body.toHtml(QByteArrayLiteral("utf-8")));
  } else {
    const std::unique_ptr<QTextDocument> saved = BoundMarks::unmarkedCopy(*editor.document());
    QVERIFY(saved != nullptr);
    QCOMPARE(saved->toPlainText(), body.toPlainText());
    QCOMPARE(saved->blockCount(), body.blockCount());
  }
}

void TestTextWidgets::cursorPositionCarriesTheCursor() {
  AbstractTextEditor editor;
  editor.setPlainText(QStringLiteral("hello"));
  QList<QTextCursor> carried;
  // QTextEdit has a signal of the same name without an argument, so the overload has to be named.
  connect(&editor, qOverload<QTextCursor>(&AbstractTextEditor::cursorPositionChanged), this,
          [&](const QTextCursor &cursor) { carried << cursor; });
  select(editor, 1, 3);
  // Setting the cursor moves its anchor and position together and is reported once.
  QCOMPARE(carried.size(), 1);
  QCOMPARE(carried.at(0).anchor(), 1);
  QCOMPARE(carried.at(0).position(), 3);
  // A copy: moving it leaves the widget's cursor alone.
  carried[0].setPosition(0);
  QCOMPARE(editor.textCursor().position(), 3);
}

// --- find and replace --------------------------------------------------------------------------

void TestTextWidgets::findButtonFollowsTheText() {
  QTextEdit edit;
  // A plain QTextEdit is enough here: the dialogs work on the toolkit's class and need no editor
  // or host.
  FindDialog dialog(&edit, &edit);
  auto *find = part<QPushButton>(dialog, "find");
  auto *findAll = part<QPushButton>(dialog, "findAll");
  auto *forward = part<QRadioButton>(dialog, "forward");
  auto *backward = part<QRadioButton>(dialog, "backward");
  QVERIFY(!find->isEnabled());
  QVERIFY(findAll->isEnabled());
  QVERIFY(forward->isChecked());
  QVERIFY(part<QRadioButton>(dialog, "caseInsensitive")->isChecked());
  QVERIFY(!part<QCheckBox>(dialog, "wholeWords")->isChecked());
  QCOMPARE(dialog.windowTitle(), QStringLiteral("FindDialogWindowTitle"));

  // Typed with key events and not set, so the button follows the text as it does for a user.
  QTest::keyClicks(part<QLineEdit>(dialog, "findWhat"), QStringLiteral("x"));
  QVERIFY(find->isEnabled());
  QVERIFY(forward->isEnabled());
  QVERIFY(backward->isEnabled());
  QTest::keyClick(part<QLineEdit>(dialog, "findWhat"), Qt::Key_Backspace);
  QVERIFY(!find->isEnabled());
  // The direction has no meaning with nothing to search for, so its buttons go off together with
  // Find.
  QVERIFY(!forward->isEnabled());
  QVERIFY(!backward->isEnabled());
  QVERIFY(findAll->isEnabled());

  // The direction pair and the case pair are exclusive each on its own.
  backward->setChecked(true);
  // Radio buttons under one parent exclude one another unless they are grouped. Choosing a case
  // must therefore leave the chosen direction alone.
  part<QRadioButton>(dialog, "caseSensitive")->setChecked(true);
  QVERIFY(backward->isChecked());
  QVERIFY(!forward->isChecked());

  ReplaceDialog replaceDialog(&edit, &edit);
  QCOMPARE(replaceDialog.windowTitle(), QStringLiteral("ReplaceDialogWindowTitle"));
  QVERIFY(part<QPushButton>(replaceDialog, "replace")->isEnabled());
  QVERIFY(part<QPushButton>(replaceDialog, "replaceAll")->isEnabled());
}

// Start and end give the selection expected after the given number of clicks. In "one two one" the
// matches are 0 to 3 and 8 to 11, and the third click in either direction stays where it is: the
// search does not wrap around.
void TestTextWidgets::find_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("cursor");  // -1: the end of the document
  QTest::addColumn<QString>("what");
  QTest::addColumn<bool>("backward");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<bool>("wholeWords");
  QTest::addColumn<int>("clicks");
  QTest::addColumn<int>("start");
  QTest::addColumn<int>("end");
  const QString twice = QStringLiteral("one two one");
  QTest::newRow("first forward") << twice << 0 << "one" << false << false << false << 1 << 0 << 3;
  QTest::newRow("next forward") << twice << 0 << "one" << false << false << false << 2 << 8 << 11;
  QTest::newRow("from the cursor") << twice << 4 << "one" << false << false << false << 1 << 8 << 11;
  QTest::newRow("last match stays") << twice << 0 << "one" << false << false << false << 3 << 8 << 11;
  QTest::newRow("backward from the end") << twice << -1 << "one" << true << false << false << 1 << 8 << 11;
  QTest::newRow("backward twice") << twice << -1 << "one" << true << false << false << 2 << 0 << 3;
  QTest::newRow("backward at the first stays") << twice << -1 << "one" << true << false << false << 3 << 0 << 3;
  QTest::newRow("case insensitive") << "One one" << 0 << "one" << false << false << false << 1 << 0 << 3;
  QTest::newRow("case sensitive") << "One one" << 0 << "one" << false << true << false << 1 << 4 << 7;
  QTest::newRow("inside a word") << "concatenate cat" << 0 << "cat" << false << false << false << 1 << 3 << 6;
  // "concatenate" fills 0 to 10 and the space is at 11, so the first whole word is at 12 to 15;
  // the row above finds the letters inside it at 3 to 6.
  QTest::newRow("whole words") << "concatenate cat" << 0 << "cat" << false << false << true << 1 << 12 << 15;
  QTest::newRow("no match leaves the cursor") << twice << 4 << "three" << false << false << false << 1 << 4 << 4;
  QTest::newRow("empty does nothing") << twice << 4 << "" << false << false << false << 1 << 4 << 4;
}

void TestTextWidgets::find() {
  QFETCH(QString, text);
  QFETCH(int, cursor);
  QFETCH(QString, what);
  QFETCH(bool, backward);
  QFETCH(bool, caseSensitive);
  QFETCH(bool, wholeWords);
  QFETCH(int, clicks);
  QFETCH(int, start);
  QFETCH(int, end);
  QTextEdit edit;
  edit.setPlainText(text);
  // Placed before the dialog is made, since the search starts from where the cursor stood when the
  // dialog opened.
  placeCursor(edit, cursor < 0 ? text.size() : cursor);
  FindDialog dialog(&edit, &edit);
  part<QLineEdit>(dialog, "findWhat")->setText(what);
  part<QRadioButton>(dialog, backward ? "backward" : "forward")->setChecked(true);
  part<QRadioButton>(dialog, caseSensitive ? "caseSensitive" : "caseInsensitive")->setChecked(true);
  part<QCheckBox>(dialog, "wholeWords")->setChecked(wholeWords);
  // Calls the function and not the button, which is disabled when the text is empty; so the empty
  // row does reach the search.
  for (int click = 0; click < clicks; ++click)
    dialog.find();
  QCOMPARE(selection(edit), qMakePair(start, end));
}

void TestTextWidgets::findAllHighlightsAndDestructionRestores() {
  QTextEdit edit;
  edit.setPlainText(QStringLiteral("a b A b a"));
  // A backward selection, with its anchor behind its position, so the check at the end can tell
  // whether the direction was restored too.
  select(edit, 4, 2);
  {
    FindDialog dialog(&edit, &edit);
    part<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("a"));
    // The direction does not matter to Find All.
    part<QRadioButton>(dialog, "backward")->setChecked(true);
    // Without case the letters at 0, 4 and 8 match. The widget's own cursor is left on the last of
    // them, 8 to 9.
    part<QPushButton>(dialog, "findAll")->click();
    const QList<QTextEdit::ExtraSelection> highlights = edit.extraSelections();
    QCOMPARE(highlights.size(), 3);
    const QList<int> starts{0, 4, 8};
    for (int index = 0; index < 3; ++index) {
      QCOMPARE(highlights.at(index).cursor.selectionStart(), starts.at(index));
      QCOMPARE(highlights.at(index).cursor.selectionEnd(), starts.at(index) + 1);
      QCOMPARE(highlights.at(index).format.background().color(), QColor(Qt::lightGray));
      QCOMPARE(highlights.at(index).format.background().style(), Qt::SolidPattern);
    }
    QCOMPARE(selection(edit), qMakePair(8, 9));

    // Case-sensitive leaves the capital out; no match at all clears the highlights.
    part<QRadioButton>(dialog, "caseSensitive")->setChecked(true);
    dialog.findAll();
    QCOMPARE(edit.extraSelections().size(), 2);
    part<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("z"));
    dialog.findAll();
    QCOMPARE(edit.extraSelections().size(), 0);
    // A Find All without a match leaves the cursor at the start of the document, with nothing
    // selected.
    QCOMPARE(selection(edit), qMakePair(0, 0));

    part<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("b"));
    dialog.findAll();
    QCOMPARE(edit.extraSelections().size(), 2);
    // Find All does not move where Find continues from (the cursor's end at opening, 2).
    part<QRadioButton>(dialog, "forward")->setChecked(true);
    dialog.find();
    QCOMPARE(selection(edit), qMakePair(2, 3));
  }
  QCOMPARE(edit.extraSelections().size(), 0);
  // The dialog went with its block. Anchor and position are read one by one because selection()
  // would hide the direction.
  QCOMPARE(edit.textCursor().anchor(), 4);
  QCOMPARE(edit.textCursor().position(), 2);
}

void TestTextWidgets::replace() {
  QTextEdit edit;
  edit.setPlainText(QStringLiteral("one two one"));
  placeCursor(edit, 0);
  ReplaceDialog dialog(&edit, &edit);
  part<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("one"));
  part<QLineEdit>(dialog, "replaceWith")->setText(QStringLiteral("1"));

  // Nothing selected: nothing changes.
  part<QPushButton>(dialog, "replace")->click();
  QCOMPARE(edit.toPlainText(), QStringLiteral("one two one"));

  // The match that Find selected is replaced; the next Find goes on after it.
  dialog.find();
  // Replace works on the current selection, so Find has to select a match first.
  dialog.replace();
  QCOMPARE(edit.toPlainText(), QStringLiteral("1 two one"));
  dialog.find();
  // "one" became "1", which moves the second match from 8 back to 6.
  QCOMPARE(selection(edit), qMakePair(6, 9));

  // An empty replacement deletes the selection.
  part<QLineEdit>(dialog, "replaceWith")->clear();
  dialog.replace();
  QCOMPARE(edit.toPlainText(), QStringLiteral("1 two "));

  // An empty find-what field does nothing.
  select(edit, 0, 1);
  // Something is selected here, so it is the empty search text alone that must stop the
  // replacement.
  part<QLineEdit>(dialog, "findWhat")->clear();
  dialog.replace();
  QCOMPARE(edit.toPlainText(), QStringLiteral("1 two "));
}

// The rows differ in how the selection relates to the match: equal, reversed, shorter, longer,
// elsewhere, or equal only under other options. In "someone" the letters 4 to 7 match, but not as
// a whole word.
void TestTextWidgets::replaceOnlyFoundText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("findWhat");
  QTest::addColumn<int>("anchor");
  QTest::addColumn<int>("position");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<bool>("wholeWords");
  QTest::addColumn<QString>("expected");

  QTest::newRow("the found text") << "one two one"
                                  << "one" << 0 << 3 << false << false << "1 two one";
  QTest::newRow("selected backwards") << "one two one"
                                      << "one" << 3 << 0 << false << false << "1 two one";
  QTest::newRow("another word") << "one two one"
                                << "one" << 4 << 7 << false << false << "one two one";
  QTest::newRow("part of a match") << "one two one"
                                   << "one" << 0 << 2 << false << false << "one two one";
  QTest::newRow("a match and more") << "one two one"
                                    << "one" << 0 << 4 << false << false << "one two one";
  QTest::newRow("other case, case-sensitive") << "One two"
                                              << "one" << 0 << 3 << true << false << "One two";
  QTest::newRow("other case, case-insensitive") << "One two"
                                                << "one" << 0 << 3 << false << false << "1 two";
  QTest::newRow("inside a word, whole words") << "someone"
                                              << "one" << 4 << 7 << false << true << "someone";
  QTest::newRow("inside a word") << "someone"
                                 << "one" << 4 << 7 << false << false << "some1";
}

// Replace changes the selection only when it is what the search finds.
void TestTextWidgets::replaceOnlyFoundText() {
  QFETCH(QString, text);
  QFETCH(QString, findWhat);
  QFETCH(int, anchor);
  QFETCH(int, position);
  QFETCH(bool, caseSensitive);
  QFETCH(bool, wholeWords);
  QFETCH(QString, expected);
  QTextEdit edit;
  edit.setPlainText(text);
  ReplaceDialog dialog(&edit, &edit);
  part<QLineEdit>(dialog, "findWhat")->setText(findWhat);
  part<QLineEdit>(dialog, "replaceWith")->setText(QStringLiteral("1"));
  part<QRadioButton>(dialog, caseSensitive ? "caseSensitive" : "caseInsensitive")->setChecked(true);
  part<QCheckBox>(dialog, "wholeWords")->setChecked(wholeWords);
  // The selection is made by hand, without Find, so Replace has to test the selected text itself
  // and cannot rely on an earlier search.
  select(edit, anchor, position);
  part<QPushButton>(dialog, "replace")->click();
  QCOMPARE(edit.toPlainText(), expected);
}

void TestTextWidgets::replaceAll_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("what");
  QTest::addColumn<QString>("with");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<bool>("wholeWords");
  QTest::addColumn<QString>("expected");
  // The replacement contains the search text. A search that looked again at what it had just put
  // in would not come to an end; each original "a" must be doubled once.
  QTest::newRow("doubling terminates") << "xaya"
                                       << "a"
                                       << "aa" << false << false << "xaayaa";
  QTest::newRow("case insensitive") << "Cat cat"
                                    << "cat"
                                    << "dog" << false << false << "dog dog";
  QTest::newRow("case sensitive") << "Cat cat"
                                  << "cat"
                                  << "dog" << true << false << "Cat dog";
  QTest::newRow("whole words") << "cat concatenate cat"
                               << "cat"
                               << "dog" << false << true << "dog concatenate dog";
  QTest::newRow("inside words") << "concatenate"
                                << "cat"
                                << "dog" << false << false << "condogenate";
  QTest::newRow("empty replacement deletes") << "a-b-a"
                                             << "-"
                                             << "" << false << false << "aba";
  QTest::newRow("no match") << "abc"
                            << "z"
                            << "y" << false << false << "abc";
  QTest::newRow("empty find does nothing") << "abc"
                                           << ""
                                           << "y" << false << false << "abc";
}

void TestTextWidgets::replaceAll() {
  QFETCH(QString, text);
  QFETCH(QString, what);
  QFETCH(QString, with);
  QFETCH(bool, caseSensitive);
  QFETCH(bool, wholeWords);
  QTextEdit edit;
  edit.setPlainText(text);
  // The cursor is at the end and the direction is set to backward further down, so the result
  // cannot depend on either.
  placeCursor(edit, text.size());
  ReplaceDialog dialog(&edit, &edit);
  part<QLineEdit>(dialog, "findWhat")->setText(what);
  part<QLineEdit>(dialog, "replaceWith")->setText(with);
  // Replace All always runs forward from the start.
  part<QRadioButton>(dialog, "backward")->setChecked(true);
  part<QRadioButton>(dialog, caseSensitive ? "caseSensitive" : "caseInsensitive")->setChecked(true);
  part<QCheckBox>(dialog, "wholeWords")->setChecked(wholeWords);
  part<QPushButton>(dialog, "replaceAll")->click();
  QTEST(edit.toPlainText(), "expected");
}

// Replace All over a long text is one edit, undone at once and laid out once: each replacement made
// on its own laid the rest of the text out again, a minute for 13,000 of them in a megabyte.
void TestTextWidgets::replaceAllIsOneEdit() {
  QTextEdit edit;
  edit.resize(640, 480);
  edit.show();
  QString text;
  // Each line holds the search word once, so there are 13,000 matches; the number at its end makes
  // the lines differ.
  for (int i = 0; i < 13000; ++i)
    text += QStringLiteral("The quarterly figures show a steady rise in revenue across region %1.\n").arg(i);
  edit.setPlainText(text);
  // Finishes the first layout now, so that the time watched below is that of the replacement
  // alone.
  edit.document()->documentLayout()->documentSize();
  ReplaceDialog dialog(&edit, &edit);
  part<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("region"));
  part<QLineEdit>(dialog, "replaceWith")->setText(QStringLiteral("area"));
  {
    // The block ends the watchdog before the comparison and the undo, which are not being timed.
    const Watchdog watchdog("Replace All over 13,000 matches", 20);
    dialog.replaceAll();
    // Makes the layout catch up inside the block, since the cost of many single edits would lie
    // there.
    edit.document()->documentLayout()->documentSize();
  }
  // replace() changes the string it is called on, so the expected text is made from a copy and the
  // original remains for the check after the undo.
  QCOMPARE(edit.toPlainText(), QString(text).replace(QLatin1String("region"), QLatin1String("area")));
  // Undone at once.
  edit.undo();
  QCOMPARE(edit.toPlainText(), text);
}

void TestTextWidgets::destructionRestoresTheCursorThroughEdits() {
  QTextEdit edit;
  edit.setPlainText(QStringLiteral("a-a-END"));
  // Position 4 is in front of the E of "END".
  placeCursor(edit, 4);
  {
    ReplaceDialog dialog(&edit, &edit);
    part<QLineEdit>(dialog, "findWhat")->setText(QStringLiteral("a"));
    part<QLineEdit>(dialog, "replaceWith")->setText(QStringLiteral("aa"));
    dialog.replaceAll();
    dialog.findAll();
    // Two letters became four, and Find All sees the text as it is after the replacement.
    QCOMPARE(edit.extraSelections().size(), 4);
  }
  QCOMPARE(edit.toPlainText(), QStringLiteral("aa-aa-END"));
  QCOMPARE(edit.extraSelections().size(), 0);
  // Each of the two replacements in front of the cursor adds one character, so 4 becomes 6, again
  // just before "END". Restoring the old number would have put it inside the text before.
  QCOMPARE(selection(edit), qMakePair(6, 6));
}

// Creates the QApplication that the widgets need and runs the slots. The include that follows is
// required because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TestTextWidgets)
#include "tst_textwidgets.moc"
