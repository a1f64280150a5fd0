#include "gui/dialog/documentrevisiondialog.h"
#include "gui/body/workerprinting.h"
#include "gui/body/bodyprinting.h"
#include "gui/body/boundedbody.h"
#include "gui/body/boundmarks.h"
#include "gui/lib/helpers.h"
#include "gui/body/layouttrial.h"
#include "gui/body/parsedbody.h"
#include "gui/body/plainform.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/abstracttexteditor.h"
#include "gui/widgets/abstracttextreader.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textdocument.h"
#include "longrunbodies.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/watchdog.h"

#include <QTemporaryDir>
#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QFileInfo>
#include <QImage>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextTable>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <iterator>
#include <string_view>

// The bounds every window applies to a body: nesting, long words, data: addresses, cell spans
// and sizes, styles that hide text, names and subjects, and the budgets of the whole body; and
// that a body within them comes back as it was.
class TestBoundedBody : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cellSpans_data();
  void cellSpans();
  void sizes_data();
  void sizes();
  void bodyWithinBoundsIsUnchanged_data();
  void bodyWithinBoundsIsUnchanged();
  void nesting_data();
  void nesting();
  void nestingAsTheReaderReadsTags_data();
  void nestingAsTheReaderReadsTags();
  void longWords_data();
  void longWords();
  void breaksFallBetweenClusters_data();
  void breaksFallBetweenClusters();
  void longParagraphs_data();
  void longParagraphs();
  void dataAddresses_data();
  void dataAddresses();
  void pictures_data();
  void pictures();
  void styleSizes_data();
  void styleSizes();
  void styles_data();
  void styles();
  void styleSizesAsTheReaderReadsThem_data();
  void styleSizesAsTheReaderReadsThem();
  void stylesThatHideText_data();
  void stylesThatHideText();
  void bodiesPastBudgets_data();
  void bodiesPastBudgets();
  void partOfAPageIsReadUnlessPlain_data();
  void partOfAPageIsReadUnlessPlain();
  void printedBodiesPastBudgets_data();
  void printedBodiesPastBudgets();
  void bodiesPastBudgetsOfTheParsedDocument_data();
  void bodiesPastBudgetsOfTheParsedDocument();
  void parsedDocumentBudgets_data();
  void parsedDocumentBudgets();
  void eachGuardHoldsItsBudgets_data();
  void eachGuardHoldsItsBudgets();
  void everyBudgetIsHeldByAGuard();
  void tablesPastBudgetsKeepEveryCell_data();
  void tablesPastBudgetsKeepEveryCell();
  void simplifiedFormKeepsEveryBreak_data();
  void simplifiedFormKeepsEveryBreak();
  void plainFormOfTheParsedDocumentKeepsTheText_data();
  void plainFormOfTheParsedDocumentKeepsTheText();
  void walkCountsOfAnEditedDocument_data();
  void walkCountsOfAnEditedDocument();
  void rowsAsTallAsTheirTallestCell_data();
  void rowsAsTallAsTheirTallestCell();
  void printingPastItsPages_data();
  void printingPastItsPages();
  void boundingTwiceChangesNothing_data();
  void boundingTwiceChangesNothing();
  void editedBoundedBodyKeepsItsText();
  void marksLeaveNoTrace_data();
  void marksLeaveNoTrace();
  void plainFormKeepsTheText_data();
  void plainFormKeepsTheText();
  void joinedLinesCopiedInPart();
  void charactersOfSignsStayCharacters_data();
  void charactersOfSignsStayCharacters();
  void simplified_data();
  void simplified();
  void headerText_data();
  void headerText();
  void revisionDialogShowsBoundedBody();
  void revisionDialogTellsSimplified_data();
  void revisionDialogTellsSimplified();
  void bodiesSlowToLayOut_data();
  void bodiesSlowToLayOut();
  void noticeTellsPicturesLeftOut_data();
  void noticeTellsPicturesLeftOut();

private:
  // The picture directory: tall.png, 1 x 20,000 pixels, and large.png, 4,096 x 4,096.
  QTemporaryDir m_pictures;
};

namespace {

const QChar ZeroWidthSpace(0x200b);

// The range the toolkit lays a body out in (px): past it the layout loops for good.
constexpr qreal LayoutRange = 8388608;

// About the least counts of each kind of body that held the document editor, or its export to a
// PDF file, for good or past a second (two to export), while the budgets read the markup alone;
// of blocks, one past their budget (fewer are within it, and their export is refused as too long
// where it would take more than two seconds).
constexpr int RulesPastTheRange = 700;
constexpr int LinesPastTheBudget = BodyBounds::MaximumBlocks + 1;
constexpr int WordsInATablePastASecond = 100000;
constexpr int WordsUnderAMarginPastASecond = 350000;
constexpr int WordsUnderAnIndentPastASecond = 50000;
constexpr int TallPicturesPastTheRange = 35;
constexpr int LargePicturesPastTheRange = 180;
constexpr int FamiliesPastASecond = 2000;
constexpr int LinksPastASecond = 10000;
constexpr int ColoursPastASecond = 20000;

QString repeated(const QString &text, int count) {
  QString result;
  result.reserve(text.size() * count);
  for (int i = 0; i < count; ++i)
    result += text;
  return result;
}

// The text with its level for %1.
QString numbered(const QString &text, int level) {
  return QString(text).replace(QLatin1String("%1"), QString::number(level));
}

// The text as the reader shows it, without the breaks the bounds may add and the blanks between
// blocks: what must be there, character for character.
QString shownCharacters(const QString &html) {
  TextDocument document;
  document.setHtml(html);
  BoundMarks::markJoinedLines(document);
  QString text = BoundMarks::plainText(document);
  text.remove(ZeroWidthSpace);
  text.remove(QChar(QChar::ObjectReplacementCharacter));
  text.remove(QRegularExpression(QStringLiteral("\\s")));
  return text;
}

// How many tables the document holds inside one another.
int frameDepth(QTextFrame *frame) {
  int deepest = 0;
  for (QTextFrame *child : frame->childFrames())
    deepest = std::max(deepest, frameDepth(child));
  return deepest + (qobject_cast<QTextTable *>(frame) != nullptr ? 1 : 0);
}

// The deepest list and the widest block indent (blockquotes) of the document.
std::pair<int, qreal> listDepthAndIndent(const QTextDocument &document) {
  int lists = 0;
  qreal indent = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (QTextList *list = block.textList())
      lists = std::max(lists, list->format().indent());
    indent = std::max(indent, block.blockFormat().leftMargin());
  }
  return {lists, indent};
}

// The longest run of characters without a blank or a zero width space outside the tags (of the
// character references only &amp; and &nbsp; read as one).
int longestRun(QString html) {
  html.replace(BoundMarks::splitHtml(), QLatin1String(" ")).replace(BoundMarks::breakHtml(), QLatin1String(" "));
  html.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&nbsp;"), QString(QChar(0xa0)));
  int longest = 0;
  int run = 0;
  bool inTag = false;
  for (QChar c : html) {
    if (c == QLatin1Char('<'))
      inTag = true;
    if (!inTag) {
      run = c == QLatin1Char(' ') || c == ZeroWidthSpace ? 0 : run + 1;
      longest = std::max(longest, run);
    }
    if (c == QLatin1Char('>'))
      inTag = false;
  }
  return longest;
}

// The row's html bounded is its bounded column, and bounded again stays as it is.
void compareBoundedTwice() {
  QFETCH(QString, html);
  const QString once = boundedBodyHtml(html);
  QTEST(once, "bounded");
  QCOMPARE(boundedBodyHtml(once), once);
}

// A body of count units, each showing the word, between a head and a tail; and the characters it
// shows (blanks aside).
struct Body {
  QString html;
  QString text;
};
Body units(const QString &head, const QString &unit, const QString &word, int count, const QString &tail = QString()) {
  return {head + repeated(unit, count) + tail, repeated(word, count)};
}

// A table of rows by columns, each cell showing one letter.
Body table(int rows, int columns, const QString &cell = QStringLiteral("<td>c</td>")) {
  return units(QStringLiteral("<table>"), QStringLiteral("<tr>") + repeated(cell, columns) + QStringLiteral("</tr>"),
               QString(columns, QLatin1Char('c')), rows, QStringLiteral("</table>"));
}

// Bodies exactly at each budget for the whole body, or past it by one (more): blocks, line breaks,
// list items, cells and rows, places of a table's grid, runs of text, inline elements, formats
// and fonts.
Body blocksBody(int more) {
  return units({}, QStringLiteral("<p>x</p>"), QStringLiteral("x"), BodyBounds::MaximumBlocks + more);
}
// Paragraphs of a hundred units each, well within a paragraph's length.
Body paragraphs(const QString &unit, const QString &word, int count) {
  Body body;
  for (int i = 0; i < count; i += 100)
    body.html += QStringLiteral("<p>") + repeated(unit, std::min(100, count - i)) + QStringLiteral("</p>");
  body.text = repeated(word, count);
  return body;
}
Body lineBreaksBody(int more) {
  return paragraphs(QStringLiteral("x<br>y"), QStringLiteral("xy"), BodyBounds::MaximumLineBreaks + more);
}
Body listItemsBody(int more) {
  return units(QStringLiteral("<ul>"), QStringLiteral("<li>x</li>"), QStringLiteral("x"),
               BodyBounds::MaximumListItems + more, QStringLiteral("</ul>"));
}
// One row: the row counts as a cell.
Body cellsBody(int more) { return table(1, BodyBounds::MaximumTableCells - 1 + more); }
Body placesBody(int more) {
  return units(QStringLiteral("<table>"),
               QStringLiteral("<tr><td colspan=\"%1\">c</td></tr>").arg(BodyBounds::MaximumCellSpan),
               QStringLiteral("c"), BodyBounds::MaximumTableSlots / BodyBounds::MaximumCellSpan + more,
               QStringLiteral("</table>"));
}
// Runs of bold and plain text, one after the other.
Body runsBody(int more) {
  Body body = paragraphs(QStringLiteral("<b>x</b>y"), QStringLiteral("xy"), BodyBounds::MaximumFragments / 2);
  if (more > 0)
    body = {body.html + QStringLiteral("<p><b>x</b></p>"), body.text + QStringLiteral("x")};
  return body;
}
Body inlineElementsBody(int more) {
  return paragraphs(QStringLiteral("<span>x</span>"), QStringLiteral("x"), BodyBounds::MaximumInlineElements + more);
}
// Spans of as many distinct colours, or font sizes, as the budget allows besides the text
// between them.
Body distinctSpans(const std::function<QString(int)> &span, int count) {
  Body body;
  for (int i = 0; i < count; ++i) {
    body.html += (i % 100 == 0 ? QStringLiteral("<p>") : QString()) + span(i + 1) + QStringLiteral(" ");
    body.text += QLatin1Char('w');
  }
  return body;
}
Body formatsBody(int more) {
  return distinctSpans(
      [](int i) { return QStringLiteral("<span style=\"color:#%1\">w</span>").arg(i, 6, 16, QLatin1Char('0')); },
      BodyBounds::MaximumFormats - 1 + more);
}
Body fontsBody(int more) {
  return distinctSpans([](int i) { return QStringLiteral("<span style=\"font-size:%1px\">w</span>").arg(i + 7); },
                       BodyBounds::MaximumFonts - 1 + more);
}

// Items of a list whose number prefix and suffix take 1,000 characters each, as many as the
// markers' budget allows, or more.
Body markersBody(int more) {
  const QString marker = QString(1000, QLatin1Char('m'));
  return units(QStringLiteral("<ol style=\"-qt-list-number-prefix:'%1'; -qt-list-number-suffix:'%1'\">").arg(marker),
               QStringLiteral("<li>x</li>"), QStringLiteral("x"), BodyBounds::MaximumMarkerCharacters / 2000 + more,
               QStringLiteral("</ol>"));
}

// Rules of a style sheet that each name an element no paragraph is, and paragraphs after the
// sheet, each rule tested against each paragraph (3 of the work's units apiece): as much work as
// the budget allows, or one paragraph more.
Body sheetWorkBody(int more) {
  constexpr int rules = 1000;
  return units(QStringLiteral("<style>") + repeated(QStringLiteral("q { color: #102030 }\n"), rules) +
                   QStringLiteral("</style>"),
               QStringLiteral("<p>x</p>"), QStringLiteral("x"), int(BodyBounds::MaximumSheetWork) / (3 * rules) + more);
}

// A style sheet of rules that each test a word of the spans' titles, and as many spans as rules,
// each title of ten such words: the reader splits a span's title for every rule.
Body titleRulesOnSpans(int count) {
  QString sheet = QStringLiteral("<style>");
  Body spans;
  QString title;
  for (int word = 0; word < 10; ++word)
    title += QStringLiteral("t%1 ").arg(word * 97);
  for (int i = 0; i < count; ++i) {
    sheet += QStringLiteral("[title~=\"t%1\"] { color: #102030 }\n").arg(i);
    spans.html += QStringLiteral("<span title=\"%1t%2\">w%2</span> ").arg(title).arg(i);
    spans.text += QStringLiteral("w%1").arg(i);
  }
  return {sheet + QStringLiteral("</style><p>") + spans.html + QStringLiteral("</p>"), spans.text};
}

// Pictures, or tables, floated to a side, as many as the floats' budget allows, or more.
Body floatsBody(const QString &unit, int more) {
  return units({}, unit, QStringLiteral("f"), BodyBounds::MaximumFloats + more);
}

// The guards of the budgets of the whole body, and the bodies that hold each budget's count at it
// (more 0) and one past it (more 1) through that guard; of a sum (the extent, a line's width),
// well within it and past it.
enum class Guard { Markup, Walk };
struct BudgetBodies {
  const char *budget;  // its name in ParsedBody::Budgets
  Guard guard;
  std::function<Body(int more)> body;
};
const std::vector<BudgetBodies> &budgetBodies() {
  // Paragraphs under margins of 1,000 px: some 1,000 px each beyond ordinary text, 2,000 as the
  // markup counts them.
  const auto margins = [](int more) {
    return units({}, QStringLiteral("<p style=\"margin:1000px\">x</p>"), QStringLiteral("x"), more > 0 ? 400 : 100);
  };
  // A preformatted line of some 16,000 characters, or 2,000.
  const auto line = [](int more) {
    return units(QStringLiteral("<pre>"), QStringLiteral("word "), QStringLiteral("word"), more > 0 ? 3200 : 400,
                 QStringLiteral("</pre>"));
  };
  const auto floatedTables = [](int more) {
    return floatsBody(QStringLiteral("<table style=\"float:right\"><tr><td>f</td></tr></table>"), more);
  };
  static const std::vector<BudgetBodies> bodies = {
      {"extent", Guard::Markup, margins},
      {"extent", Guard::Walk, margins},
      {"blocks", Guard::Markup, blocksBody},
      {"blocks", Guard::Walk, blocksBody},
      {"list items", Guard::Markup, listItemsBody},
      {"list items", Guard::Walk, listItemsBody},
      {"table cells", Guard::Markup, cellsBody},
      {"table cells", Guard::Walk, cellsBody},
      {"table places", Guard::Markup, placesBody},
      {"table places", Guard::Walk, placesBody},
      {"line breaks", Guard::Markup, lineBreaksBody},
      {"line breaks", Guard::Walk, lineBreaksBody},
      {"runs", Guard::Markup, inlineElementsBody},
      {"runs", Guard::Walk, runsBody},
      {"formats", Guard::Walk, formatsBody},
      {"fonts", Guard::Walk, fontsBody},
      {"line width", Guard::Markup, line},
      {"floats", Guard::Markup, floatedTables},
      {"floats", Guard::Walk, floatedTables},
      {"list marker characters", Guard::Markup, markersBody},
      {"list marker characters", Guard::Walk, markersBody},
      {"style sheet work", Guard::Markup, sheetWorkBody},
  };
  return bodies;
}

// A body as the editor saves it: a page with formatting, a list, a table with a table inside.
QString savedBody() {
  TextDocument document;
  document.setHtml(QStringLiteral(
      "<p>The <b>quarterly</b> figures, <i>caf\u00e9</i> <span style=\"color:#aa0000\">do not forward</span>.</p>"
      "<ul><li>Review<ul><li>contracts</li></ul></li><li>Budget</li></ul>"
      "<table border=\"1\" width=\"100%\"><tr><td colspan=\"2\">Region</td></tr><tr><td>North</td><td>"
      "<table><tr><td>1,204</td></tr></table></td></tr></table>"
      "<blockquote>Quoted</blockquote><p><img src=\"pictures:photo.jpg\" width=\"40\" height=\"30\" /></p>"));
  return document.toHtml(QByteArrayLiteral("utf-8"));
}

// Prints the document to a PDF file at 1,200 dots an inch as the windows print it (within a
// minute, or the test ends): as it is, or its plain form where the bounds of a printed body ask
// for it, without the bounds' marks. False when it is too long to print (nothing printed).
bool printedAsTheWindowsPrint(const QTextDocument &document, const char *what) {
  const Watchdog watchdog(std::string("printing ") + what, 60);
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  writer.setResolution(1200);
  return printBoundedBody(document, writer) && pdf.size() > 0;
}

// The document's lines of text (its paragraphs and line breaks alike), without the bounds' marks
// and pictures: every paragraph break of the body ends one.
QStringList linesOf(const QTextDocument &document) {
  return BoundMarks::plainText(document).remove(QChar(QChar::ObjectReplacementCharacter)).split(QLatin1Char('\n'));
}

// A body of paragraphs a line each, as the editors save it: a line feed after each paragraph.
QString savedParagraphs(int count) {
  TextDocument document;
  QTextCursor cursor(&document);
  for (int i = 0; i < count; ++i) {
    if (i > 0)
      cursor.insertBlock();
    cursor.insertText(QStringLiteral("a line of its own"));
  }
  return document.toHtml(QByteArrayLiteral("utf-8"));
}

// Fills the document as an editor does, through the editing calls alone (no markup is read):
// count paragraphs, or items of one list, each holding a letter; a table of count rows of one
// cell, or of one row of count - 1 cells (the row counts as a cell); or count line breaks in
// one paragraph, each ending a line of words (a line break costs the extent no more than its
// words would).
void fillEdited(QTextDocument &document, const QString &kind, int count) {
  QTextCursor cursor(&document);
  if (kind == QLatin1String("paragraphs") || kind == QLatin1String("list items")) {
    if (kind == QLatin1String("list items"))
      cursor.createList(QTextListFormat::ListDisc);
    for (int i = 0; i < count; ++i) {
      if (i > 0)
        cursor.insertBlock();
      cursor.insertText(QStringLiteral("x"));
    }
  } else if (kind == QLatin1String("rows")) {
    cursor.insertTable(count, 1);
  } else if (kind == QLatin1String("cells")) {
    cursor.insertTable(1, count - 1);
  } else {
    const QString line = QStringLiteral("lorem ipsum dolor");
    cursor.insertText(repeated(line + QChar(QChar::LineSeparator), count) + line);
  }
}

}  // namespace

void TestBoundedBody::initTestCase() {
  QVERIFY(m_pictures.isValid());
  QImage tall(1, 20000, QImage::Format_RGB32);
  tall.fill(Qt::darkGreen);
  QVERIFY(tall.save(m_pictures.filePath(QStringLiteral("tall.png")), "PNG"));
  QImage large(4096, 4096, QImage::Format_RGB32);
  large.fill(Qt::darkBlue);
  QVERIFY(large.save(m_pictures.filePath(QStringLiteral("large.png")), "PNG"));
  QDir::setSearchPaths(QStringLiteral("pictures"), {m_pictures.path()});
}

void TestBoundedBody::cellSpans_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("bounded");
  const auto same = [](const char *tag, const char *html) { QTest::newRow(tag) << html << html; };
  same("no table", "<p>colspan</p>");
  same("editor's spans", "<table><tr><td colspan=\"2\" rowspan=\"3\">x</td></tr></table>");
  same("the editor's largest", "<td colspan=99 rowspan=99>");
  same("at the bound", "<td colspan=100>");
  same("leading zeros", "<td colspan=0007>");
  same("negative", "<td colspan=-5000000>");
  same("not a number", "<td colspan=wide>");
  same("text of the page", "<p>colspan=99999999</p>");
  QTest::newRow("above the bound") << "<td colspan=101>"
                                   << "<td colspan=100>";
  QTest::newRow("unquoted, cut off by a tag") << "<td colspan=299999999<>x"
                                              << "<td colspan=100<>x";
  QTest::newRow("double quotes") << "<td colspan=\"99999\">"
                                 << "<td colspan=100>";
  QTest::newRow("single quotes, blanks") << "<td rowspan = ' 99999 '>"
                                         << "<td rowspan = 100>";
  QTest::newRow("upper case") << "<TD ROWSPAN=5000000>"
                              << "<TD ROWSPAN=100>";
  QTest::newRow("plus sign") << "<td colspan=+5000000>"
                             << "<td colspan=100>";
  QTest::newRow("character references") << "<td colspan=\"&#50;&#x30;&#48;&#48;&#48;\">"
                                        << "<td colspan=100>";
  QTest::newRow("longer than a number") << "<td colspan=99999999999999999999999>"
                                        << "<td colspan=100>";
  QTest::newRow("quoted name") << "<td \"colspan\"=5000000>"
                               << "<td \"colspan\"=100>";
  QTest::newRow("each of several") << "<td colspan=2><td colspan=7000><td rowspan=8000>"
                                   << "<td colspan=2><td colspan=98><td rowspan=100>";
  // The cells of a row span at most the bound together, each one column at least: the toolkit
  // makes every row as wide as the widest.
  same("a row's spans adding up to the bound", "<tr><td colspan=60><td colspan=\"40\">x");
  same("each row its own columns", "<tr><td colspan=100><td><tr><td colspan=100><td>");
  same("a table in a cell with rows of its own",
       "<table><tr><td colspan=90><table><tr><td colspan=99></table><td colspan=10></table>");
  QTest::newRow("a row's spans past the bound") << "<tr><td colspan=60><td colspan=\"60\"><td colspan=5><td>x"
                                                << "<tr><td colspan=60><td colspan=40><td colspan=1><td>x";
  QTest::newRow("a span out of bounds after others") << "<tr><th colspan=30><td colspan=99999999>"
                                                     << "<tr><th colspan=30><td colspan=70>";
  QTest::newRow("among other changed values") << "<tr><td colspan=99><td width=9e9 colspan=50 height=9e9>"
                                              << "<tr><td colspan=99><td width=100000 colspan=1 height=100000>";
}

void TestBoundedBody::cellSpans() {
  QFETCH(QString, html);
  QTEST(boundedBodyHtml(html), "bounded");
}

void TestBoundedBody::sizes_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("bounded");
  const auto same = [](const char *tag, const char *html) { QTest::newRow(tag) << html << html; };
  // As the editor writes pictures (their own size) and tables (column widths up to 9999).
  same("editor's picture", "<img src=\"pictures:photo.jpg\" width=\"65535\" height=\"1080\" />");
  same("editor's table",
       "<table border=\"1\" width=\"100%\" cellspacing=\"1\"><tr><td width=\"9999\">x</td></tr></table>");
  same("at the bound", "<img width=100000 height=-100000>");
  same("fractions at the bound", "<td width=\"99999.5%\">");
  same("not a number", "<img width=wide>");
  same("a unit the toolkit does not read", "<img width=99999999px>");
  same("part of a longer name", "<td data-width=99999999 max-height=99999999>");
  same("text", "<p>width and height</p>");
  QTest::newRow("above the bound") << "<img width=100001>"
                                   << "<img width=100000>";
  QTest::newRow("picture in nested tables")
      << "<table><tr><td><table><tr><td><img src=\":/x.png\" width=99999999></td></tr></table></td></tr></table>"
      << "<table><tr><td><table><tr><td><img src=\":/x.png\" width=100000></td></tr></table></td></tr></table>";
  QTest::newRow("quoted, blanks") << "<img height = ' 99999999 '>"
                                  << "<img height = 100000>";
  QTest::newRow("negative") << "<img width=\"-99999999\">"
                            << "<img width=-100000>";
  QTest::newRow("per cent") << "<table width=\"99999999%\">"
                            << "<table width=100000%>";
  QTest::newRow("exponent") << "<td width=1e9>"
                            << "<td width=100000>";
  QTest::newRow("upper case") << "<IMG WIDTH=5000000>"
                              << "<IMG WIDTH=100000>";
  QTest::newRow("character references") << "<img width=\"&#57;&#x39;999999\">"
                                        << "<img width=100000>";
  QTest::newRow("unquoted, cut off by a tag") << "<img width=99999999<>x"
                                              << "<img width=100000<>x";
  QTest::newRow("each of several") << "<img width=20 height=400000><td width=7000000>"
                                   << "<img width=20 height=100000><td width=100000>";
  same("table spacing at the bound", "<table cellpadding=1000 cellspacing=1000 border=1000>");
  QTest::newRow("table spacing above the bound") << "<table cellpadding=\"10000000\" cellspacing=1e9 border=' 1001 '>"
                                                 << "<table cellpadding=1000 cellspacing=1000 border=1000>";
}

void TestBoundedBody::sizes() {
  QFETCH(QString, html);
  QTEST(boundedBodyHtml(html), "bounded");
}

void TestBoundedBody::bodyWithinBoundsIsUnchanged_data() {
  QTest::addColumn<QString>("html");
  QTest::newRow("as the editor saves it") << savedBody();
  QTest::newRow("tables at the bound") << repeated(QStringLiteral("<table><tr><td>x"), BodyBounds::MaximumTableDepth) +
                                              repeated(QStringLiteral("</td></tr></table>"),
                                                       BodyBounds::MaximumTableDepth);
  // A table the reader makes a frame of is laid out as blocks are: the tables in it begin their
  // count anew, as on a page of messages, where each body stands in a frame of its own.
  QTest::newRow("tables at the bound in a frame")
      << QStringLiteral("<table style=\"-qt-table-type: frame\"><tr><td>") +
             repeated(QStringLiteral("<table><tr><td>x"), BodyBounds::MaximumTableDepth) +
             repeated(QStringLiteral("</td></tr></table>"), BodyBounds::MaximumTableDepth) +
             QStringLiteral("</td></tr></table>");
  QTest::newRow("cells and rows at the budget in a frame")
      << QStringLiteral("<table style=\"-qt-table-type: frame\"><tr><td>") + cellsBody(0).html +
             QStringLiteral("</td></tr></table>");
  QTest::newRow("elements at the bound") << repeated(QStringLiteral("<div>x"), BodyBounds::MaximumDepth) +
                                                repeated(QStringLiteral("</div>"), BodyBounds::MaximumDepth);
  QTest::newRow("unclosed items and cells, side by side")
      << QStringLiteral("<ul>") + repeated(QStringLiteral("<li>item"), 1000) + QStringLiteral("</ul><table><tr>") +
             repeated(QStringLiteral("<td>cell"), 1000) + QStringLiteral("</table>") +
             repeated(QStringLiteral("<p>x"), 1000);
  QTest::newRow("word at the bound") << QStringLiteral("<p>") +
                                            QString(BodyBounds::MaximumWordLength, QLatin1Char('w')) +
                                            QStringLiteral(" ") +
                                            QString(BodyBounds::MaximumWordLength, QLatin1Char('w'));
  QTest::newRow("long address in a tag") << QStringLiteral("<a href=\"https://example.org/") +
                                                QString(5000, QLatin1Char('a')) + QStringLiteral("\">link</a>");
  QTest::newRow("long style sheet") << QStringLiteral("<style>") + QString(5000, QLatin1Char('a')) +
                                           QStringLiteral("</style><p>x</p>");
  QTest::newRow("pictures of the program") << QStringLiteral("<img src=\":/icons/x.png\"><img src=\"pictures:a.jpg\">");
  QTest::newRow("comment") << QStringLiteral("<!-- <table><table><table><table><table> --><p>x</p>");
  // Exactly at each budget for the whole body.
  QTest::newRow("blocks at the budget") << blocksBody(0).html;
  QTest::newRow("line breaks at the budget") << lineBreaksBody(0).html;
  QTest::newRow("items of lists at the budget") << listItemsBody(0).html;
  QTest::newRow("cells and rows at the budget") << cellsBody(0).html;
  QTest::newRow("places of a grid at the budget") << placesBody(0).html;
  QTest::newRow("runs of text at the budget") << runsBody(0).html;
  QTest::newRow("inline elements at the budget") << inlineElementsBody(0).html;
  QTest::newRow("formats at the budget") << formatsBody(0).html;
  QTest::newRow("fonts at the budget") << fontsBody(0).html;
  QTest::newRow("style sheet work at the budget") << sheetWorkBody(0).html;
  // A sheet of a few dozen rules (of elements, classes, descendants) on a long document.
  QString sheet = QStringLiteral("<style>");
  for (const char *element : {"p", "h1", "h2", "li", "ul", "table", "td", "th", "a", "b", "i", "span", "pre"})
    sheet += QStringLiteral("%1 { font-family: Verdana, sans-serif; margin: 2px }\n").arg(QLatin1String(element));
  for (int rule = 0; rule < 20; ++rule)
    sheet += QStringLiteral(".c%1 { color: #333333 } td .c%1 { font-weight: bold }\n").arg(rule);
  QTest::newRow("a sheet of 53 rules on 2,000 paragraphs")
      << sheet + QStringLiteral("</style>") +
             repeated(QStringLiteral("<p class=\"c1\">The <span class=\"c2\">figures</span> rise.</p>"), 2000);
  // Ordinary long documents: a report of 600 sections, each a heading and a table of 20 x 3, tables
  // of a thousand rows, and an index page of 2,500 entries in one list.
  QTest::newRow("a report of 600 tables") << repeated(QStringLiteral("<h2>Section</h2><table border=\"1\">") +
                                                          repeated(QStringLiteral("<tr><td>North</td><td>1,204.00</"
                                                                                  "td><td>EUR</td></tr>"),
                                                                   20) +
                                                          QStringLiteral("</table>"),
                                                      600);
  QTest::newRow("a table of 990 rows of 2") << table(990, 2).html;
  QTest::newRow("a table of 1,000 rows of 4") << table(1000, 4).html;
  QTest::newRow("an index of 2,500 entries")
      << QStringLiteral("<ul>") +
             repeated(QStringLiteral("<li><a href=\"reference/module.html#function\">module::function</a> "
                                     "(function)</li>"),
                      2500) +
             QStringLiteral("</ul>");
}

// A body within the bounds (above all one the editor saved) comes back as it was, so that
// opening and saving it changes nothing.
void TestBoundedBody::bodyWithinBoundsIsUnchanged() {
  QFETCH(QString, html);
  QCOMPARE(boundedBodyHtml(html), html);
  QCOMPARE(decodeHtmlBytes(html.toStdString()), html);
  QVERIFY(!boundBody(html).simplified);
  QVERIFY(!decodeHtmlBody(html.toStdString()).simplified);
}

void TestBoundedBody::nesting_data() {
  QTest::addColumn<QString>("open");
  QTest::addColumn<QString>("close");
  QTest::addColumn<int>("depth");
  const struct {
    const char *name;
    const char *open;
    const char *close;
  } kinds[] = {
      {"tables", "<table border=1><tr><td>t%1 ", "</td><td>after%1</td></tr></table>"},
      {"lists", "<ul><li>l%1 ", "</li></ul>"},
      {"divs", "<div>d%1 ", "</div>"},
      {"blockquotes", "<blockquote>q%1 ", "</blockquote>"},
      {"spans", "<span style=\"color:red\">s%1 ", "</span>"},
      {"unclosed bold", "<b>b%1 ", ""},
  };
  for (const auto &kind : kinds) {
    for (int depth : {BodyBounds::MaximumTableDepth, BodyBounds::MaximumTableDepth + 1, BodyBounds::MaximumDepth / 2,
                      BodyBounds::MaximumDepth / 2 + 1, 5000, 10000})
      QTest::addRow("%s %d deep", kind.name, depth) << kind.open << kind.close << depth;
  }
}

// Nesting of any kind and depth shows every word once, in order, and the toolkit's document
// holds no more tables and lists inside one another than the bounds allow; within them nothing
// changes.
void TestBoundedBody::nesting() {
  QFETCH(QString, open);
  QFETCH(QString, close);
  QFETCH(int, depth);
  QString html;
  for (int level = 0; level < depth; ++level)
    html += numbered(open, level);
  for (int level = depth - 1; level >= 0; --level)
    html += numbered(close, level);
  const QString bounded = boundedBodyHtml(html);
  const bool within = open.startsWith(QLatin1String("<table")) ? depth <= BodyBounds::MaximumTableDepth
                      : open.startsWith(QLatin1String("<ul"))  ? 2 * depth <= BodyBounds::MaximumDepth
                                                               : depth <= BodyBounds::MaximumDepth;
  if (within)
    QCOMPARE(bounded, html);
  else
    QVERIFY(bounded != html);

  TextDocument document;
  document.setHtml(bounded);
  QVERIFY(frameDepth(document.rootFrame()) <= BodyBounds::MaximumTableDepth);
  const auto [lists, indent] = listDepthAndIndent(document);
  QVERIFY(lists <= BodyBounds::MaximumDepth / 2);
  QVERIFY2(indent <= 40 * BodyBounds::MaximumDepth, qPrintable(QString::number(indent)));
  if (within && open.startsWith(QLatin1String("<table")))
    QCOMPARE(frameDepth(document.rootFrame()), depth);
  document.setTextWidth(640);
  document.size();

  // Every word, in order: the words of the opening tags and then those of the closing ones.
  QString words = shownCharacters(bounded);
  QString opened;
  for (int level = 0; level < depth; ++level)
    opened += numbered(QString(open).remove(QRegularExpression(QStringLiteral("<[^>]*>"))), level).trimmed();
  QVERIFY2(words.startsWith(opened), qPrintable(words.left(200)));
  QString closed;
  for (int level = depth - 1; level >= 0; --level)
    closed += numbered(QString(close).remove(QRegularExpression(QStringLiteral("<[^>]*>"))), level).trimmed();
  QCOMPARE(words.mid(opened.size()), closed);
}

void TestBoundedBody::nestingAsTheReaderReadsTags_data() {
  QTest::addColumn<QString>("level");
  // The reader takes these as tables too: the bounds must read tags the same way.
  QTest::newRow("blank after <") << "< table><tr><td>x";
  QTest::newRow("quoted name") << "<\"table\"><tr><td>x";
  QTest::newRow("character reference in the name") << "<t&#97;ble><tr><td>x";
  QTest::newRow("upper case") << "<TABLE><TR><TD>x";
  QTest::newRow("cell alone") << "<td>x";
  QTest::newRow("row alone") << "<tr><td>x";
  QTest::newRow("cell in a div") << "<div><td>x";
  QTest::newRow("table after a quoted >") << "<p title='>'><table><tr><td>x";
  QTest::newRow("table after a comment") << "<!-- x --><table><tr><td>x";
}

// Hostile spellings of deep tables are bounded like plain ones.
void TestBoundedBody::nestingAsTheReaderReadsTags() {
  QFETCH(QString, level);
  const QString bounded = boundedBodyHtml(repeated(level, 3000));
  TextDocument document;
  document.setHtml(bounded);
  QVERIFY(frameDepth(document.rootFrame()) <= BodyBounds::MaximumTableDepth);
  QCOMPARE(document.toPlainText().count(QLatin1Char('x')), 3000);
}

void TestBoundedBody::longWords_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<int>("breaks");
  const int bound = BodyBounds::MaximumWordLength;
  QTest::newRow("one over the bound") << QString(bound + 1, QLatin1Char('w')) << 1;
  QTest::newRow("twice the bound") << QString(2 * bound, QLatin1Char('w')) << 1;
  QTest::newRow("twice the bound and one") << QString(2 * bound + 1, QLatin1Char('w')) << 2;
  QTest::newRow("across tags") << QString(bound, QLatin1Char('w')) + QStringLiteral("<b>w</b>") << 1;
  QTest::newRow("character references") << repeated(QStringLiteral("&amp;"), bound + 1) << 1;
  QTest::newRow("outside the basic plane") << repeated(QStringLiteral("\U0001F600"), bound) << 1;
  QTest::newRow("no-break spaces") << repeated(QStringLiteral("w&nbsp;"), bound) << 1;
  QTest::newRow("1 MiB") << QString(1 << 20, QLatin1Char('w')) << (1 << 20) / bound - 1;
  QTest::newRow("8 MiB in a table") << QStringLiteral("<table><tr><td>") + QString(8 << 20, QLatin1Char('w')) +
                                           QStringLiteral("</td></tr></table>")
                                    << (8 << 20) / bound - 1;
  QTest::newRow("style sheet") << QStringLiteral("<style>") + QString(2 * bound, QLatin1Char('s')) +
                                      QStringLiteral("</style>")
                               << 0;
}

// A word longer than the bound gets a place to break every MaximumWordLength characters, and
// keeps every character; a character outside the basic plane is never split.
void TestBoundedBody::longWords() {
  QFETCH(QString, html);
  QFETCH(int, breaks);
  const QString bounded = boundedBodyHtml(html);
  // Past a paragraph's length the break is a new paragraph.
  const QString &split = BoundMarks::splitHtml();
  const QString &mark = BoundMarks::breakHtml();
  QCOMPARE(bounded.count(mark) + bounded.count(split), breaks);
  QCOMPARE(QString(bounded).remove(split).remove(mark), html);
  if (!html.startsWith(QLatin1String("<style>")))
    QVERIFY(longestRun(bounded) <= BodyBounds::MaximumWordLength + 1);
  for (const QString *each : {&mark, &split})
    for (int i = bounded.indexOf(*each); i > 0; i = bounded.indexOf(*each, i + 1))
      QVERIFY(!bounded.at(i - 1).isHighSurrogate());
}

void TestBoundedBody::breaksFallBetweenClusters_data() {
  QTest::addColumn<QString>("text");
  QTest::newRow("Hindi conjuncts") << repeated(QStringLiteral("\u0915\u094d\u0937"), 200);
  QTest::newRow("Thai vowels and tones") << repeated(QStringLiteral("\u0e01\u0e34\u0e48"), 200);
  QTest::newRow("emoji families") << repeated(
      QStringLiteral("\U0001F468\u200d\U0001F469\u200d\U0001F467\u200d\U0001F466"), 60);
  QTest::newRow("skin tones") << QStringLiteral("xx") + repeated(QStringLiteral("\U0001F44B\U0001F3FD"), 300);
  QTest::newRow("letters with two marks") << repeated(QStringLiteral("e\u0301\u0323"), 200);
  // A cluster past its bound is broken all the same (a letter with more marks than a body may
  // put on one character is past a budget of the whole body instead).
  QTest::newRow("one syllable of 1,000 leading consonants")
      << repeated(QStringLiteral("\u1100"), 1000) + QStringLiteral("\u1161");
}

// A long run is broken between two clusters of characters shown as one, never inside one
// (nor inside a conjunct), unless the cluster itself runs past the bound.
void TestBoundedBody::breaksFallBetweenClusters() {
  QFETCH(QString, text);
  const QString bounded = boundedBodyHtml(text);
  const QStringList parts = bounded.split(BoundMarks::breakHtml());
  QVERIFY(parts.size() > 1);
  QCOMPARE(parts.join(QString()), text);
  QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
  const bool oneCluster = clusters.toNextBoundary() == text.size();
  QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
  int at = 0;
  for (int i = 0; i + 1 < parts.size(); ++i) {
    QVERIFY(parts.at(i).size() <= BodyBounds::MaximumWordLength + BodyBounds::MaximumClusterLength);
    at += parts.at(i).size();
    graphemes.setPosition(at);
    QCOMPARE(graphemes.isAtBoundary(), !oneCluster);
    QVERIFY(text.at(at - 1).combiningClass() != 9);
  }
}

void TestBoundedBody::longParagraphs_data() {
  QTest::addColumn<QString>("html");
  const QString words = repeated(QStringLiteral("lorem ipsum dolor "), 20000);
  QTest::newRow("words") << QStringLiteral("<p>") + words + QStringLiteral("</p>");
  QTest::newRow("formatted words") << QStringLiteral("<p><b>") + words + QStringLiteral("</b></p>");
  QTest::newRow("in a table cell") << QStringLiteral("<table><tr><td>") + words + QStringLiteral("</td></tr></table>");
  QTest::newRow("no-break spaces") << QStringLiteral("<p>") + repeated(QStringLiteral("w&nbsp;"), 100000);
  QTest::newRow("line breaks") << QStringLiteral("<p>") + repeated(QStringLiteral("line<br>"), 50000);
}

// A paragraph longer than the bound is split into paragraphs no longer than it (and a word),
// every character kept in order, the formatting running on.
void TestBoundedBody::longParagraphs() {
  QFETCH(QString, html);
  const QString bounded = boundedBodyHtml(html);
  TextDocument document;
  document.setHtml(bounded);
  TextDocument original;
  original.setHtml(html);
  QVERIFY(document.blockCount() > original.blockCount());
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
    QVERIFY(block.length() <= BodyBounds::MaximumParagraphLength + BodyBounds::MaximumWordLength +
                                  BodyBounds::MaximumParagraphLength / BodyBounds::MaximumWordLength + 2);
  QCOMPARE(shownCharacters(bounded), shownCharacters(html));
  if (html.startsWith(QLatin1String("<p><b>")))
    QVERIFY(document.lastBlock().charFormat().fontWeight() == QFont::Bold ||
            document.lastBlock().begin().fragment().charFormat().fontWeight() == QFont::Bold);
  QCOMPARE(boundedBodyHtml(bounded), bounded);
}

void TestBoundedBody::dataAddresses_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("bounded");
  QTest::newRow("picture") << "<img src=\"data:image/png;base64,iVBORw0KGgo=\">"
                           << "<img src=\"\">";
  QTest::newRow("upper case, single quotes") << "<img SRC='DATA:image/png,x'>"
                                             << "<img SRC=\"\">";
  QTest::newRow("unquoted") << "<img src=data:x>"
                            << "<img src=\"\">";
  QTest::newRow("blanks before it") << "<img src=\"   data:x\">"
                                    << "<img src=\"\">";
  QTest::newRow("character reference") << "<img src=\"d&#97;ta:x\">"
                                       << "<img src=\"\">";
  QTest::newRow("link") << "<a href=\"data:text/html,x\">x</a>"
                        << "<a href=\"\">x</a>";
  QTest::newRow("table background") << "<table background=\"data:x\"><tr><td>x</td></tr></table>"
                                    << "<table background=\"\"><tr><td>x</td></tr></table>";
  QTest::newRow("style") << "<p style=\"background-image: url(data:image/png;base64,x)\">x</p>"
                         << "<p style=\"\">x</p>";
  QTest::newRow("style sheet link") << "<link rel=stylesheet href=\"data:text/css,p{}\">"
                                    << "<link rel=stylesheet href=\"\">";
  const auto same = [](const char *tag, const char *html) { QTest::newRow(tag) << html << html; };
  same("program picture", "<img src=\":/icons/32x32/user.png\">");
  same("picture directory", "<img src=\"pictures:data:x.png\">");
  same("web address", "<a href=\"https://example.org/data:x\">x</a>");
  same("text", "<p>data:image/png;base64,x</p>");
}

void TestBoundedBody::dataAddresses() {
  QFETCH(QString, html);
  QTEST(boundedBodyHtml(html), "bounded");
}

void TestBoundedBody::pictures_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("bounded");
  const QString picture = QStringLiteral("<img src=\":/icons/x.png\">");
  const QString paragraph = QStringLiteral("<p>%1</p>").arg(picture);
  const int perParagraph = BodyBounds::MaximumParagraphLength / BodyBounds::MaximumWordLength;
  const QString &split = BoundMarks::splitHtml();
  QTest::newRow("at the bound") << repeated(paragraph, BodyBounds::MaximumPictures)
                                << repeated(paragraph, BodyBounds::MaximumPictures);
  QTest::newRow("one above the bound") << repeated(paragraph, BodyBounds::MaximumPictures + 1)
                                       << repeated(paragraph, BodyBounds::MaximumPictures) + QStringLiteral("<p></p>");
  QTest::newRow("text after the last picture")
      << repeated(picture, BodyBounds::MaximumPictures + 2) + QStringLiteral("text") << [&] {
           QString html;
           for (int index = 0; index < BodyBounds::MaximumPictures; ++index)
             html += (index > 0 && index % perParagraph == 0 ? split : QString()) + picture;
           return html + QStringLiteral("text");
         }();
  QTest::newRow("paragraph at the bound") << QStringLiteral("<p>") + repeated(picture, perParagraph)
                                          << QStringLiteral("<p>") + repeated(picture, perParagraph);
  QTest::newRow("paragraph above the bound")
      << QStringLiteral("<p>") + repeated(picture, perParagraph + 1)
      << QStringLiteral("<p>") + repeated(picture, perParagraph) + split + picture;
  // Five characters of words and a picture, 64 times over: the 63rd picture fills the paragraph.
  QTest::newRow("paragraph of words and pictures")
      << QStringLiteral("<p>") + repeated(QStringLiteral("word ") + picture, perParagraph)
      << QStringLiteral("<p>") + repeated(QStringLiteral("word ") + picture, perParagraph - 2) +
             QStringLiteral("word ") + split + picture + QStringLiteral("word ") + picture;
  QTest::newRow("in a style sheet") << QStringLiteral("<style>") + repeated(picture, 2 * perParagraph) +
                                           QStringLiteral("</style>")
                                    << QStringLiteral("<style>") + repeated(picture, 2 * perParagraph) +
                                           QStringLiteral("</style>");
}

// Pictures past the bound lose their tags, and a paragraph holds a bounded number of them; a
// picture's place is a place to split a paragraph at.
void TestBoundedBody::pictures() { compareBoundedTwice(); }

void TestBoundedBody::styleSizes_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("bounded");
  const struct {
    const char *property;
    int bound;
  } properties[] = {{"font-size", BodyBounds::MaximumFontSize},
                    {"width", BodyBounds::MaximumSize},
                    {"height", BodyBounds::MaximumSize},
                    {"line-height", BodyBounds::MaximumLineHeight},
                    {"padding", BodyBounds::MaximumStyleSpacing},
                    {"margin-left", BodyBounds::MaximumStyleSpacing},
                    {"margin-top", BodyBounds::MaximumStyleSpacing},
                    {"letter-spacing", BodyBounds::MaximumStyleSpacing},
                    {"word-spacing", BodyBounds::MaximumStyleSpacing},
                    {"text-indent", BodyBounds::MaximumStyleSpacing},
                    {"border-width", BodyBounds::MaximumStyleSpacing},
                    {"-qt-block-indent", BodyBounds::MaximumStyleSpacing},
                    {"-qt-user-state", BodyBounds::MaximumSize}};
  // Each size at its bound stays, one above it is set to the bound, with any unit or none, in a
  // style attribute and in a style sheet alike.
  for (std::size_t index = 0; index < std::size(properties); ++index) {
    const char *property = properties[index].property;
    for (const char *unit : {"px", "pt", "em", "ex", "%", "cm", ""}) {
      // A line height without a unit is a multiple of the font's.
      const double bound = std::string_view(property) == "line-height" && *unit == '\0'
                               ? BodyBounds::MaximumLineHeight / 100.0
                               : properties[index].bound;
      const auto style = [&](const QString &value) {
        return QStringLiteral("%1:%2%3").arg(QLatin1String(property), value, QLatin1String(unit));
      };
      const QString at = style(QString::number(bound));
      const QString above = style(QString::number(bound + 0.5));
      QTest::addRow("%s, %s at the bound", property, unit)
          << QStringLiteral("<p style=\"%1\">x</p>").arg(at) << QStringLiteral("<p style=\"%1\">x</p>").arg(at);
      QTest::addRow("%s, %s above the bound", property, unit)
          << QStringLiteral("<p style=\"%1\">x</p>").arg(above) << QStringLiteral("<p style=\"%1\">x</p>").arg(at);
      QTest::addRow("%s, %s at the bound in a style sheet", property, unit)
          << QStringLiteral("<style>p { %1 }</style><p>x</p>").arg(at)
          << QStringLiteral("<style>p { %1 }</style><p>x</p>").arg(at);
      QTest::addRow("%s, %s above the bound in a style sheet", property, unit)
          << QStringLiteral("<style>p { %1 }</style><p>x</p>").arg(above)
          << QStringLiteral("<style>p { %1 }</style><p>x</p>").arg(at);
    }
  }
}

void TestBoundedBody::styleSizes() { compareBoundedTwice(); }

void TestBoundedBody::styles_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("bounded");
  const auto same = [](const char *tag, const char *html) { QTest::newRow(tag) << html << html; };
  same("as the editor writes it",
       "<p style=\" margin-top:12px; margin-bottom:0px; -qt-block-indent:0; text-indent:0px;\"><span style=\" "
       "font-family:'Sans Serif'; font-size:72pt; font-weight:600; color:#999999;\">x</span></p>");
  same("editor's style sheet", "<style type=\"text/css\">\np, li { white-space: pre-wrap; }\n</style>");
  same("colours", "<p style=\"color:#123456; background-color:rgb(255, 0, 0)\">x</p>");
  same("digits in names", "<style>h1, .c9999999, #n9999999 { font-family: f9999999 }</style>");
  same("a string", "<p style=\"font-family:'99999999'\">x</p>");
  same("a comment", "<style>/* font-size: 99999999px */ p { margin: 0 }</style>");
  same("text of the page", "<p>font-size: 99999999px</p>");
  same("fractions at the bound", "<p style=\"width:99999.5px; font-size:199.5pt; line-height:9.5\">x</p>");
  // The toolkit writes a fixed line height, and a line distance, as a bare number of pixels.
  same("fixed line height as the toolkit writes it",
       "<p style=\" line-height:24; -qt-line-height-type: fixed;\">x</p>");
  QTest::newRow("line distance past the bound")
      << "<p style=\"line-height:5000; -qt-line-height-type:line-distance\">x</p>"
      << "<p style=\"line-height:1000; -qt-line-height-type:line-distance\">x</p>";
  QTest::newRow("font size in the shorthand") << "<p style=\"font: bold 5000px/1e9px serif\">x</p>"
                                              << "<p style=\"font: bold 200px/200px serif\">x</p>";
  QTest::newRow("negative") << "<p style=\"margin-left:-99999999px\">x</p>"
                            << "<p style=\"margin-left:-1000px\">x</p>";
  QTest::newRow("fraction above") << "<p style=\"width:100000.5px\">x</p>"
                                  << "<p style=\"width:100000px\">x</p>";
  QTest::newRow("no digits before the point") << "<p style=\"font-size:.5e9px\">x</p>"
                                              << "<p style=\"font-size:200px\">x</p>";
  QTest::newRow("exponent") << "<p style=\"text-indent:1e9px\">x</p>"
                            << "<p style=\"text-indent:1000px\">x</p>";
  QTest::newRow("escapes in the unit") << "<p style=\"font-size:1\\0000000px\">x</p>"
                                       << "<p style=\"font-size:200px\">x</p>";
  QTest::newRow("escapes within the bound") << "<p style=\"width:1\\00px\">x</p>"
                                            << "<p style=\"width:100px\">x</p>";
  QTest::newRow("several values") << "<p style=\"margin: 1px 9999999px 2px 8e8px\">x</p>"
                                  << "<p style=\"margin: 1px 1000px 2px 1000px\">x</p>";
  QTest::newRow("each declaration its bound") << "<p style=\"font-size:5000px; width:5000px\">x</p>"
                                              << "<p style=\"font-size:200px; width:5000px\">x</p>";
  QTest::newRow("character references") << "<p style=\"width:&#57;99999999px\">x</p>"
                                        << "<p style=\"width:100000px\">x</p>";
  QTest::newRow("single quotes, markup") << "<p style='font-family:\"a&b\"; width:1e9px'>x</p>"
                                         << "<p style=\"font-family:&quot;a&amp;b&quot;; width:100000px\">x</p>";
  QTest::newRow("style sheet, markup") << "<style>p > b { width: 1e9px }</style>"
                                       << "<style>p &gt; b { width: 100000px }</style>";
  QTest::newRow("style sheet around a comment") << "<style>p { width: 9<!-- x -->99999999px }</style>"
                                                << "<style>p { width: 100000px }</style>";
  QTest::newRow("style sheet with character references") << "<style>p { width: &#57;99999999px }</style>"
                                                         << "<style>p { width: 100000px }</style>";
  QTest::newRow("data: address in a style sheet")
      << "<style>p { background-image: url(data:image/png;base64,x) }</style><p>x</p>"
      << "<style></style><p>x</p>";
  QTest::newRow("data: address in a style sheet's import") << "<style>@import \"data:text/css,p{}\";</style>"
                                                           << "<style></style>";
  QTest::newRow("data: address behind escapes") << "<p style=\"background-image: url(d\\ata:x)\">x</p>"
                                                << "<p style=\"\">x</p>";
  QTest::newRow("data: address behind escapes in a style sheet")
      << "<style>p { background-image: url(\"d\\ata:x\") }</style>"
      << "<style></style>";
  // A style element that loses its tags (nested too deep) shows its text, which stays as it is.
  const QString deep = repeated(QStringLiteral("<div>"), BodyBounds::MaximumDepth);
  QTest::newRow("style element nested too deep")
      << deep + QStringLiteral("<style>p { width: 1e9px }</style>") << deep + QStringLiteral("p { width: 1e9px }");
}

// Styles as the editor writes them stay; sizes out of bounds are set to the bound however they
// are written, and a style naming a data: address is dropped.
void TestBoundedBody::styles() { compareBoundedTwice(); }

void TestBoundedBody::styleSizesAsTheReaderReadsThem_data() {
  QTest::addColumn<QString>("html");
  QTest::newRow("style attributes")
      << "<p style=\"margin:1e9px; text-indent:99999999px; line-height:99999999px\"><span style=\"font-size:1e9px; "
         "letter-spacing:1e9px; word-spacing:1e9px\">x</span><span style=\"font-size:99999999pt\">y</span></p>"
         "<table style=\"border-width:1e9px\"><tr><td style=\"padding:1e9px\">z</td></tr></table>";
  QTest::newRow("style sheet") << "<style>p { margin:1e9px; text-indent:99999999px; line-height:99999999px } "
                                  "span { font-size:1e9px; letter-spacing:1e9px; word-spacing:1e9px } "
                                  "b { font-size: 99999999pt } td { padding:1e9px } table { border-width:1e9px }"
                                  "</style><p><span>x</span><b>y</b></p><table><tr><td>z</td></tr></table>";
  QTest::newRow("escapes") << "<p style=\"margin:1\\00000000px; text-indent:1\\00000000px\"><span "
                              "style=\"font-size:1\\00000000px\">x</span></p>";
}

// What the reader makes of styles out of bounds, once bounded: no font, margin, indent, line
// height, spacing, padding or border beyond the bounds.
void TestBoundedBody::styleSizesAsTheReaderReadsThem() {
  QFETCH(QString, html);
  TextDocument document;
  document.setHtml(boundedBodyHtml(html));
  const qreal spacingBound = BodyBounds::MaximumStyleSpacing;
  const auto within = [](qreal value, qreal bound) { return std::abs(value) <= bound; };
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    const QTextBlockFormat format = block.blockFormat();
    for (qreal value :
         {format.leftMargin(), format.rightMargin(), format.topMargin(), format.bottomMargin(), format.textIndent()})
      QVERIFY2(within(value, spacingBound), qPrintable(QString::number(value)));
    QVERIFY(within(format.lineHeight(), BodyBounds::MaximumLineHeight));
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      const QTextCharFormat characters = fragment.fragment().charFormat();
      QVERIFY(characters.intProperty(QTextFormat::FontPixelSize) <= BodyBounds::MaximumFontSize);
      QVERIFY(characters.fontPointSize() <= BodyBounds::MaximumFontSize);
      QVERIFY(within(characters.fontLetterSpacing(), spacingBound));
      QVERIFY(within(characters.fontWordSpacing(), spacingBound));
    }
  }
  for (QTextFrame *frame : document.rootFrame()->childFrames()) {
    const QTextFrameFormat format = frame->frameFormat();
    QVERIFY(within(format.border(), spacingBound));
    QVERIFY(within(format.padding(), spacingBound));
    QVERIFY(within(format.leftMargin(), spacingBound));
    if (auto *table = qobject_cast<QTextTable *>(frame))
      QVERIFY(within(table->cellAt(0, 0).format().toTableCellFormat().leftPadding(), spacingBound));
  }
  QCOMPARE(shownCharacters(boundedBodyHtml(html)), shownCharacters(html));
}

void TestBoundedBody::stylesThatHideText_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("bounded");
  QTest::addColumn<QString>("shown");
  const auto same = [](const char *tag, const char *html, const char *shown) {
    QTest::newRow(tag) << html << html << shown;
  };
  // -qt-paragraph-type: empty hides what its element holds; where that is at most a line break
  // (an empty paragraph as the editor writes it) it stays, elsewhere it goes.
  same("the editor's empty paragraph",
       "<p>a</p><p style=\"-qt-paragraph-type:empty; margin-top:0px; margin-bottom:0px; margin-left:0px; "
       "margin-right:0px; -qt-block-indent:0; text-indent:0px;\"><br /></p><p>b</p>",
       "ab");
  same("empty, without a line break", "<p style=\"-qt-paragraph-type:empty\"></p>", "");
  same("empty, blanks around the line break", "<P style=\"-qt-paragraph-type:empty\">\n <BR/> </P>", "");
  QTest::newRow("text") << "<p style=\"-qt-paragraph-type:empty\">hidden</p>"
                        << "<p style=\"\">hidden</p>"
                        << "hidden";
  QTest::newRow("among other declarations")
      << "<p style=\"margin-top:0px; -qt-paragraph-type:empty; margin-bottom:0px\">hidden <b>bold</b></p>"
      << "<p style=\"margin-top:0px;  margin-bottom:0px\">hidden <b>bold</b></p>"
      << "hiddenbold";
  QTest::newRow("upper case, blanks") << "<P STYLE=\"-QT-PARAGRAPH-TYPE : EMPTY\">hidden</P>"
                                      << "<P STYLE=\"\">hidden</P>"
                                      << "hidden";
  QTest::newRow("character references") << "<p style=\"-qt-paragraph-type:&#101;mpty\">hidden</p>"
                                        << "<p style=\"\">hidden</p>"
                                        << "hidden";
  QTest::newRow("a line break, then text") << "<p style=\"-qt-paragraph-type:empty\"><br />x</p>"
                                           << "<p style=\"\"><br />x</p>"
                                           << "x";
  QTest::newRow("a division around a paragraph") << "<div style=\"-qt-paragraph-type:empty\">x<p>inner</p></div>"
                                                 << "<div style=\"\">x<p>inner</p></div>"
                                                 << "xinner";
  QTest::newRow("a table cell") << "<table><tr><td style=\"-qt-paragraph-type:empty\">cell</td></tr></table>"
                                << "<table><tr><td style=\"\">cell</td></tr></table>"
                                << "cell";
  QTest::newRow("a style sheet") << "<style>p { -qt-paragraph-type: empty }</style><p>hidden</p><p><br></p>"
                                 << "<style>p { }</style><p>hidden</p><p><br></p>"
                                 << "hidden";
}

// A style that would hide the text it styles loses that declaration, unless what it styles holds
// nothing to hide; the reader then shows every character.
void TestBoundedBody::stylesThatHideText() {
  compareBoundedTwice();
  QFETCH(QString, bounded);
  QFETCH(QString, shown);
  QCOMPARE(shownCharacters(bounded), shown);
}

void TestBoundedBody::bodiesPastBudgets_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("text");
  const auto row = [](const char *name, const Body &body) { QTest::newRow(name) << body.html << body.text; };
  const QString p = QStringLiteral("p");
  const QString x = QStringLiteral("x");
  const QString tallPicture = QStringLiteral("<p>p<img src=\"pictures:tall.png\" height=\"100000\"></p>");
  // Sizes that add up down the page past the layout's fixed point range, or past a printer's.
  row("pictures 10 x 100,000", units({}, tallPicture, p, 10));
  row("pictures 84 x 100,000", units({}, tallPicture, p, 84));
  row("tables 900 x 100,000",
      units({}, QStringLiteral("<table height=\"100000\"><tr><td>t</td></tr></table>"), QStringLiteral("t"), 900));
  row("margins of a style sheet",
      units(QStringLiteral("<style>*{margin:1000px}</style>"), QStringLiteral("<p>x</p>"), x, 9000));
  row("margins of style attributes", units({}, QStringLiteral("<p style=\"margin:1000px\">x</p>"), x, 5000));
  row("margins in the font's height", units({}, QStringLiteral("<p style=\"margin:1000em\">x</p>"), x, 400));
  row("line heights", units({}, QStringLiteral("<p style=\"line-height:1000px\">x</p>"), x, 9000));
  row("a large font, wide letters", units({},
                                          QStringLiteral("<p style=\"font-size:200px; letter-spacing:1000px\">") +
                                              repeated(QStringLiteral("x "), 1000) + QStringLiteral("</p>"),
                                          QString(1000, QLatin1Char('x')), 40));
  row("cell padding and spacing",
      units(QStringLiteral("<table cellpadding=\"1000\" cellspacing=\"1000\">"), QStringLiteral("<tr><td>c</td></tr>"),
            QStringLiteral("c"), 9000, QStringLiteral("</table>")));
  // Counts of list items, cells and line breaks.
  row("a list of 20,000 items", units(QStringLiteral("<ul>"), QStringLiteral("<li>item</li>"), QStringLiteral("item"),
                                      20000, QStringLiteral("</ul>")));
  row("a table of 300 x 300", table(300, 300));
  row("a row of 90,000 cells", table(1, 90000));
  row("rows of cells spanning 100 columns", table(200, 100, QStringLiteral("<td colspan=\"100\">c</td>")));
  row("200,000 line breaks",
      {QStringLiteral("<p>start") + repeated(QStringLiteral("<br>"), 200000) + QStringLiteral("end</p>"),
       QStringLiteral("startend")});
  // Runs that never wrap, or never end a character.
  row("a preformatted line of 1 MiB", units(QStringLiteral("<pre>"), QStringLiteral("word "), QStringLiteral("word"),
                                            (1 << 20) / 5, QStringLiteral("</pre>")));
  row("1 MiB of tabs under white-space: pre",
      {QStringLiteral("<p style=\"white-space:pre\">x") + QString(1 << 20, QLatin1Char('\t')) + QStringLiteral("y</p>"),
       QStringLiteral("xy")});
  // One past each budget for the whole body.
  row("blocks one past the budget", blocksBody(1));
  row("line breaks one past the budget", lineBreaksBody(1));
  row("items of lists one past the budget", listItemsBody(1));
  row("cells and rows one past the budget", cellsBody(1));
  row("places of a grid one past the budget", placesBody(1));
  row("runs of text one past the budget", runsBody(1));
  row("inline elements one past the budget", inlineElementsBody(1));
  row("formats one past the budget", formatsBody(1));
  row("fonts one past the budget", fontsBody(1));
  // A table of a row of a hundred cells over rows of one: every row as wide as the widest.
  row("a row of 100 cells over 500 rows of one",
      {QStringLiteral("<table><tr>") + repeated(QStringLiteral("<td>c</td>"), 100) + QStringLiteral("</tr>") +
           repeated(QStringLiteral("<tr><td>c</td></tr>"), 500) + QStringLiteral("</table>"),
       QString(600, QLatin1Char('c'))});
  // Floats, each checked against every line beside it and every float before it, and the markers
  // of list items, each laid out again for its item.
  row("floated pictures one past the budget",
      units({}, QStringLiteral("<p>p<img align=\"left\" width=\"8\" height=\"8\"></p>"), p,
            BodyBounds::MaximumFloats + 1));
  row("floated tables one past the budget",
      units({}, QStringLiteral("<table style=\"float:right\"><tr><td>t</td></tr></table>"), QStringLiteral("t"),
            BodyBounds::MaximumFloats + 1));
  row("list markers one item past the budget", markersBody(1));
  row("1 MiB of combining marks on one letter",
      {QStringLiteral("<p>a") + QString(1 << 20, QChar(0x301)) + QStringLiteral("</p>"),
       QStringLiteral("a") + QString(1 << 20, QChar(0x301))});
}

// A body past a budget of the whole body is laid out and printed (each freeze of these bodies
// reaches the end), holds no more list items, table places, line breaks, width of a line that
// does not wrap or marks on a character than the budgets allow, and still shows every character
// of its text; it is told simplified, and stays so when it is bounded again.
// A part of a page, read only to be written out again, gives what a body gives; its plain form is
// not read (the caller hands its HTML on as it stands).
void TestBoundedBody::partOfAPageIsReadUnlessPlain_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("plain");
  QTest::newRow("ordinary") << QStringLiteral("<p>Budget <b>figures</b></p>") << false;
  QTest::newRow("nested past the bound") << repeated(QStringLiteral("<div>x"), BodyBounds::MaximumDepth + 4) << true;
}

void TestBoundedBody::partOfAPageIsReadUnlessPlain() {
  QFETCH(QString, html);
  QFETCH(bool, plain);
  TextDocument part(nullptr, TextDocument::Pictures::Unread);
  const BoundedBody bounded = boundPart(html, part);
  QCOMPARE(bounded.plain, plain);
  QCOMPARE(bounded.html, boundBody(html).html);
  QCOMPARE(part.isEmpty(), plain);
}

void TestBoundedBody::bodiesPastBudgets() {
  QFETCH(QString, html);
  QFETCH(QString, text);
  const BoundedBody bounded = boundBody(html);
  const QByteArray name = QTest::currentDataTag();

  TextDocument document;
  qreal height = 0;
  {
    const Watchdog watchdog(std::string("laying out ") + name.constData(), 60);
    document.setHtml(bounded.html);
    document.setTextWidth(640);
    height = document.documentLayout()->documentSize().height();
  }
  {
    const Watchdog watchdog(std::string("printing ") + name.constData(), 60);
    QBuffer pdf;
    pdf.open(QIODevice::WriteOnly);
    QPdfWriter writer(&pdf);
    writer.setResolution(1200);
    document.print(&writer);
  }
  QVERIFY2(height < 2000000, qPrintable(QString::number(height)));

  int listItems = 0;
  int marks = 0;
  qreal widest = 0;
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    if (block.textList() != nullptr)
      ++listItems;
    // Of the lines of text (a picture is as wide as it says).
    if (!block.text().contains(QChar::ObjectReplacementCharacter))
      for (int line = 0; line < block.layout()->lineCount(); ++line)
        widest = std::max(widest, block.layout()->lineAt(line).naturalTextWidth());
    int run = 0;
    for (QChar c : block.text()) {
      if (c.unicode() == 0x200b)
        continue;
      run = c.category() == QChar::Mark_NonSpacing ? run + 1 : 0;
      marks = std::max(marks, run);
    }
  }
  QVERIFY2(listItems <= BodyBounds::MaximumListItems, qPrintable(QString::number(listItems)));
  QVERIFY2(widest <= BodyBounds::MaximumLineWidth, qPrintable(QString::number(widest)));
  QVERIFY2(marks <= BodyBounds::MaximumMarks, qPrintable(QString::number(marks)));
  qint64 places = 0;
  for (QTextFrame *frame : document.rootFrame()->childFrames())
    if (auto *table = qobject_cast<QTextTable *>(frame))
      places += qint64(table->rows()) * table->columns();
  QVERIFY2(places <= BodyBounds::MaximumTableSlots, qPrintable(QString::number(places)));
  const int lineBreaks = document.toPlainText().count(QChar(QChar::LineSeparator));
  QVERIFY2(lineBreaks <= BodyBounds::MaximumLineBreaks, qPrintable(QString::number(lineBreaks)));

  QCOMPARE(shownCharacters(bounded.html), text);
  QVERIFY(bounded.simplified);
  const BoundedBody again = boundBody(bounded.html);
  QCOMPARE(again.html, bounded.html);
  QVERIFY(again.simplified);
}

void TestBoundedBody::printedBodiesPastBudgets_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("simplified");  // printed in its plain form, else as it is
  const QString words = repeated(QStringLiteral("lorem ipsum dolor "), 3000);
  QTest::newRow("a cell of 9,000 words") << QStringLiteral("<table><tr><td>") + words +
                                                QStringLiteral("</td></tr></table>")
                                         << true;
  QTest::newRow("tables in one another, words in the innermost")
      << repeated(QStringLiteral("<table border=1><tr><td>"), 4) + words + QStringLiteral("<p>after</p>") << true;
  QTest::newRow("many paragraphs in a cell")
      << QStringLiteral("<table><tr><td>") + repeated(QStringLiteral("<p>lorem ipsum</p>"), 2000) +
             QStringLiteral("</td><td>x</td></tr></table>")
      << true;
  // A body within the budgets of a window that is only long prints as it is shown, never as other
  // lines than the window shows.
  QTest::newRow("a picture taller than a hundred pages")
      << QStringLiteral("<p>p<img src=\"pictures:tall.png\" height=\"100000\"></p>") << false;
  QTest::newRow("9,000 paragraphs, some 250 pages")
      << repeated(QStringLiteral("<p>a line of its own</p>"), 9000) << false;
}

// A table cell pages tall shows whole in a window, and is bounded when it is printed at the page's
// width: printing it ends, every character kept. A body only long prints as it is.
void TestBoundedBody::printedBodiesPastBudgets() {
  QFETCH(QString, html);
  QFETCH(bool, simplified);
  TextDocument document;
  QVERIFY(!boundBody(html, document).simplified);
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  writer.setResolution(1200);
  const PrintedBody bounded = boundPrintedBody(document, writer);
  QCOMPARE(bounded.simplified != nullptr, simplified);
  if (simplified)
    QCOMPARE(shownCharacters(bounded.simplified->toHtml()), shownCharacters(html));
  QVERIFY(printedAsTheWindowsPrint(document, QTest::currentDataTag()));
}

void TestBoundedBody::bodiesPastBudgetsOfTheParsedDocument_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("text");
  const auto row = [](const char *name, Body body) {
    body.text.remove(QRegularExpression(QStringLiteral("\\s")));
    QTest::newRow(name) << body.html << body.text;
  };
  const QString w = QStringLiteral("w");
  const QString x = QStringLiteral("x");
  // Each at the least count that held the windows or their printing for good, or past a second
  // (two to print), before the toolkit's document was walked. Margins the markup does not count:
  row("rules with margins of a style sheet",
      {QStringLiteral("<style>hr{margin:1000px}</style><p>a</p>") +
           repeated(QStringLiteral("<hr>"), RulesPastTheRange) + QStringLiteral("<p>z</p>"),
       QStringLiteral("az")});
  // Blocks it does not count: line feeds kept by the white space, paragraph separators.
  row("line feeds under white-space: pre-wrap",
      units(QStringLiteral("<p style=\"white-space:pre-wrap\">"), QStringLiteral("x\n"), x, LinesPastTheBudget));
  row("line feeds under white-space: pre-line of a style sheet",
      units(QStringLiteral("<style>p { white-space: pre-line }</style><p>"), QStringLiteral("x\n"), x,
            LinesPastTheBudget));
  row("paragraph separators", units(QStringLiteral("<p>"), QStringLiteral("x\u2029"), x, LinesPastTheBudget));
  // Widths it takes for a line of the window's: each word, or character, on a line of its own.
  row("words in a table 1 px wide", units(QStringLiteral("<table width=\"1\"><tr><td>"), QStringLiteral("w "), w,
                                          WordsInATablePastASecond, QStringLiteral("</td></tr></table>")));
  row("words beside a cell 100,000 px wide",
      units(QStringLiteral("<table><tr><td width=\"100000\"></td><td>"), QStringLiteral("w "), w,
            WordsInATablePastASecond, QStringLiteral("</td></tr></table>")));
  row("words under a margin of 1,000 px",
      units(QStringLiteral("<p style=\"margin-left:1000px\">"), QStringLiteral("w "), w, WordsUnderAMarginPastASecond));
  row("words under a block indent of 1,000", units(QStringLiteral("<p style=\"-qt-block-indent:1000\">"),
                                                   QStringLiteral("w "), w, WordsUnderAnIndentPastASecond));
  // Pictures at their own size, which the markup does not know.
  const auto pictures = [](const QString &name, int count) {
    return Body{QStringLiteral("<p>p") + repeated(QStringLiteral("<img src=\"pictures:%1\">").arg(name), count) +
                    QStringLiteral("p</p>"),
                QStringLiteral("pp")};
  };
  row("pictures 1 x 20,000 px at their own size", pictures(QStringLiteral("tall.png"), TallPicturesPastTheRange));
  row("pictures 4,096 x 4,096 px at their own size", pictures(QStringLiteral("large.png"), LargePicturesPastTheRange));
  // Fonts, formats and runs of text, which nothing counted.
  const auto spans = [](const QString &format, int count) {
    Body body;
    body.html = QStringLiteral("<p>");
    for (int i = 0; i < count; ++i)
      body.html += format.arg(i, 6, 16, QLatin1Char('0')) + QStringLiteral(" ");
    body.text = QString(count, QLatin1Char('w'));
    return body;
  };
  row("spans of distinct font families",
      spans(QStringLiteral("<span style=\"font-family:f%1\">w</span>"), FamiliesPastASecond));
  row("links", spans(QStringLiteral("<a href=\"https://example.org/%1\">w</a>"), LinksPastASecond));
  row("spans of distinct colours", spans(QStringLiteral("<span style=\"color:#%1\">w</span>"), ColoursPastASecond));
}

// A body past a budget of what the toolkit made of it (every style resolved) is told simplified
// and shown in its plain form, every character of its text kept; laid out whole at a window's
// width it stays within the layout's range, and printing it ends.
void TestBoundedBody::bodiesPastBudgetsOfTheParsedDocument() {
  QFETCH(QString, html);
  QFETCH(QString, text);
  const QByteArray name = QTest::currentDataTag();
  TextDocument document;
  BoundedBody bounded;
  qreal height = 0;
  {
    const Watchdog watchdog(std::string("laying out ") + name.constData(), 60);
    bounded = boundBody(html, document);
    document.setTextWidth(640);
    height = document.documentLayout()->documentSize().height();
  }
  QVERIFY(bounded.simplified);
  QVERIFY2(height < LayoutRange, qPrintable(QString::number(height)));
  QCOMPARE(shownCharacters(bounded.html), text);
  printedAsTheWindowsPrint(document, name.constData());
}

void TestBoundedBody::parsedDocumentBudgets_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("within");
  const QString cell = QStringLiteral("<td>c</td>");
  const auto nested = [&](int cells) {
    return QStringLiteral("<table><tr><td><table><tr>") + repeated(cell, cells) +
           QStringLiteral("</tr></table></td></tr></table>");
  };
  // The outer table's row and cell, and the inner one's row and cells weighing twice.
  const int innerAtBudget = BodyBounds::MaximumTableCells / 2 - 2;
  QTest::newRow("cells of a table in a cell, at the budget") << nested(innerAtBudget) << true;
  QTest::newRow("cells of a table in a cell, one past it") << nested(innerAtBudget + 1) << false;
  // The toolkit makes every row as wide as the widest.
  const auto wide = [&](int columns, int rows) {
    return QStringLiteral("<table><tr>") + repeated(cell, columns) + QStringLiteral("</tr>") +
           repeated(QStringLiteral("<tr>") + cell + QStringLiteral("</tr>"), rows) + QStringLiteral("</table>");
  };
  QTest::newRow("a row of 100 cells over 500 rows of one") << wide(100, 500) << false;
  const auto spanning = [&](int rows) {
    return QStringLiteral("<table>") +
           repeated(QStringLiteral("<tr><td colspan=\"%1\">c</td></tr>").arg(BodyBounds::MaximumCellSpan), rows) +
           QStringLiteral("</table>");
  };
  const int rowsAtBudget = BodyBounds::MaximumTableSlots / BodyBounds::MaximumCellSpan;
  QTest::newRow("rows of a cell spanning 100 columns, the places at the budget") << spanning(rowsAtBudget) << true;
  QTest::newRow("rows of a cell spanning 100 columns, one row more") << spanning(rowsAtBudget + 1) << false;
  // Floats, however the markup places them: a style sheet's class, a style.
  const QString picture = QStringLiteral("<p>f<img class=\"side\" width=\"8\" height=\"8\"></p>");
  const QString sheet = QStringLiteral("<style>.side { float: left }</style>");
  QTest::newRow("floated pictures at the budget") << sheet + floatsBody(picture, 0).html << true;
  QTest::newRow("floated pictures one past it") << sheet + floatsBody(picture, 1).html << false;
  const QString floated = QStringLiteral("<table style=\"float:right\"><tr><td>f</td></tr></table>");
  QTest::newRow("floated tables at the budget") << floatsBody(floated, 0).html << true;
  QTest::newRow("floated tables one past it") << floatsBody(floated, 1).html << false;
  QTest::newRow("characters of list markers at the budget") << markersBody(0).html << true;
  QTest::newRow("characters of list markers one item past it") << markersBody(1).html << false;
  // The marks the bounds put into a run take its format with their name: formats of the bounds'
  // own, which count into no budget.
  const auto formatsWithLongRuns = [](int formats) {
    return distinctSpans(
               [](int i) {
                 return QStringLiteral("<span style=\"color:#%1\">%2</span>")
                     .arg(i, 6, 16, QLatin1Char('0'))
                     .arg(i <= 50 ? QString(BodyBounds::MaximumWordLength + 1, QLatin1Char('w')) : QStringLiteral("w"));
               },
               formats)
        .html;
  };
  QTest::newRow("formats at the budget, 50 of them in runs the bounds break")
      << formatsWithLongRuns(BodyBounds::MaximumFormats - 1) << true;
  QTest::newRow("formats one past the budget, 50 of them in runs the bounds break")
      << formatsWithLongRuns(BodyBounds::MaximumFormats) << false;
}

// The walk of a parsed document (read by the toolkit without the markup's bounds) weighs a cell
// inside another table twice, and counts a table's places as its rows by its widest row.
void TestBoundedBody::parsedDocumentBudgets() {
  QFETCH(QString, html);
  QFETCH(bool, within);
  TextDocument document;
  document.setHtml(html);
  QCOMPARE(ParsedBody::withinBudgets(ParsedBody::measure(document, 640)), within);
  QCOMPARE(boundBody(html).simplified, !within);
}

void TestBoundedBody::eachGuardHoldsItsBudgets_data() {
  QTest::addColumn<int>("guard");
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("within");
  for (const BudgetBodies &each : budgetBodies()) {
    const char *guard = each.guard == Guard::Markup ? "markup" : "walk";
    QTest::addRow("%s, %s at the budget", guard, each.budget) << int(each.guard) << each.body(0).html << true;
    QTest::addRow("%s, %s past it", guard, each.budget) << int(each.guard) << each.body(1).html << false;
  }
  // The budgets of lists and tables hold each one's: lists, or tables, each at the budget are
  // within it together.
  for (const Guard guard : {Guard::Markup, Guard::Walk}) {
    const char *name = guard == Guard::Markup ? "markup" : "walk";
    QTest::addRow("%s, two lists each at the budget", name)
        << int(guard) << listItemsBody(0).html + listItemsBody(0).html << true;
    QTest::addRow("%s, two tables each at the budget", name)
        << int(guard) << cellsBody(0).html + cellsBody(0).html << true;
  }
  // Style sheets whose rules the reader tests against every element after them, each for seconds
  // or more: the markup pass alone holds them.
  const int markup = int(Guard::Markup);
  QTest::newRow("markup, 1,000 rules of a word of the title on 1,000 spans")
      << markup << titleRulesOnSpans(1000).html << false;
  QTest::newRow("markup, 3,000 rules of a word of the title on 3,000 spans")
      << markup << titleRulesOnSpans(3000).html << false;
  QTest::newRow("markup, 10,000 rules of a word of the title on 10,000 spans")
      << markup << titleRulesOnSpans(10000).html << false;
  QTest::newRow("markup, a rule of any earlier sibling on 4,000 spans of a paragraph")
      << markup
      << units(QStringLiteral("<style>q ~ span { color: #102030 }</style><p>"), QStringLiteral("<span>w</span> "),
               QStringLiteral("w"), 4000, QStringLiteral("</p>"))
             .html
      << false;
  QTest::newRow("markup, 300 rules of every element on 3,000 spans")
      << markup
      << units(QStringLiteral("<style>") + repeated(QStringLiteral("* { color: #102030; margin: 1px }\n"), 300) +
                   QStringLiteral("</style><p>"),
               QStringLiteral("<span>w</span> "), QStringLiteral("w"), 3000, QStringLiteral("</p>"))
             .html
      << false;
  QTest::newRow("markup, the editor's own sheet on 9,000 paragraphs") << markup << savedParagraphs(9000) << true;
}

// Each guard holds each budget it counts on its own, whatever the other does: the markup pass
// alone shows a body past one in its plain form (or tells it is past one), and the walk alone of
// what the toolkit read finds it past the budgets; a body at the budget passes either.
void TestBoundedBody::eachGuardHoldsItsBudgets() {
  QFETCH(int, guard);
  QFETCH(QString, html);
  QFETCH(bool, within);
  if (Guard(guard) == Guard::Markup) {
    QCOMPARE(boundMarkup(html).plain, !within);
    // Told without the plain form, for a caller that refuses such a body: the same verdict.
    const BoundedBody told = boundMarkup(html, false);
    QCOMPARE(told.plain, !within);
    QVERIFY(within || told.html.isEmpty());
    return;
  }
  TextDocument document;
  document.setHtml(html);
  QCOMPARE(ParsedBody::withinBudgets(ParsedBody::measure(document, 640)), within);
}

// Every budget of the table is held by a guard, and rows pin it there.
void TestBoundedBody::everyBudgetIsHeldByAGuard() {
  for (const ParsedBody::Budget &budget : ParsedBody::Budgets) {
    const auto &bodies = budgetBodies();
    QVERIFY2(std::any_of(bodies.begin(), bodies.end(),
                         [&budget](const BudgetBodies &each) { return std::string_view(each.budget) == budget.name; }),
             budget.name);
  }
}

void TestBoundedBody::tablesPastBudgetsKeepEveryCell_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<int>("cells");
  const QString cell = QStringLiteral("<td>c</td>");
  QTest::newRow("cells of a table in a cell")
      << QStringLiteral("<table><tr><td><table><tr>") + repeated(cell, BodyBounds::MaximumTableCells) +
             QStringLiteral("</tr></table></td></tr></table>")
      << BodyBounds::MaximumTableCells;
  QTest::newRow("a row of 100 cells over 500 rows of one")
      << QStringLiteral("<table><tr>") + repeated(cell, 100) + QStringLiteral("</tr>") +
             repeated(QStringLiteral("<tr>") + cell + QStringLiteral("</tr>"), 500) + QStringLiteral("</table>")
      << 600;
  QTest::newRow("rows of a cell spanning 100 columns, one past the places' budget")
      << placesBody(1).html << BodyBounds::MaximumTableSlots / BodyBounds::MaximumCellSpan + 1;
}

// A table past the budget of cells or places, counted as the toolkit makes them (a cell inside
// another table twice, every row padded to the widest), is shown in the plain form, every cell's
// text kept, and what the document then holds is within the budgets.
void TestBoundedBody::tablesPastBudgetsKeepEveryCell() {
  QFETCH(QString, html);
  QFETCH(int, cells);
  TextDocument document;
  const BoundedBody bounded = boundBody(html, document);
  QVERIFY(bounded.simplified);
  QVERIFY(bounded.plain);
  QCOMPARE(frameDepth(document.rootFrame()), 0);
  QVERIFY(ParsedBody::withinBudgets(ParsedBody::measure(document, 640)));
  QCOMPARE(shownCharacters(bounded.html), QString(cells, QLatin1Char('c')));
}

void TestBoundedBody::simplifiedFormKeepsEveryBreak_data() {
  QTest::addColumn<QString>("html");
  const QString item = QStringLiteral("<li>item</li>");
  QTest::newRow("paragraphs under margins of a style sheet")
      << QStringLiteral("<style>p { margin: 1000px }</style>") + repeated(QStringLiteral("<p>x</p>"), 9000);
  QTest::newRow("items of a list past their budget")
      << QStringLiteral("<ul>") + repeated(item, 2 * BodyBounds::MaximumListItems) + QStringLiteral("</ul>");
  QTest::newRow("line feeds under pre-wrap past the blocks' budget")
      << QStringLiteral("<p style=\"white-space:pre-wrap\">") +
             repeated(QStringLiteral("x\n"), BodyBounds::MaximumBlocks + BodyBounds::MaximumLineBreaks / 2) +
             QStringLiteral("y</p>");
  // The reader begins no paragraph after the last line feed of preformatted text.
  QTest::newRow("line feeds under pre-wrap past the blocks' budget, the last ending the body")
      << QStringLiteral("<p style=\"white-space:pre-wrap\">") +
             repeated(QStringLiteral("x\n"), BodyBounds::MaximumBlocks + 10) + QStringLiteral("</p>");
  QTest::newRow("line feeds of <pre> past the blocks' budget, the last ending the body")
      << QStringLiteral("<pre>") + repeated(QStringLiteral("x\n"), BodyBounds::MaximumBlocks + 10) +
             QStringLiteral("</pre>");
  QTest::newRow("line feeds of <pre> past the blocks' budget, the last before a paragraph")
      << QStringLiteral("<pre>") + repeated(QStringLiteral("x\r\n"), BodyBounds::MaximumBlocks + 10) +
             QStringLiteral("</pre><p>y</p>");
  QTest::newRow("paragraph separators past the blocks' budget")
      << QStringLiteral("<p>") + repeated(QStringLiteral("x\u2029"), BodyBounds::MaximumBlocks + 10) +
             QStringLiteral("y</p>");
  QTest::newRow("rules with margins") << QStringLiteral("<style>hr{margin:1000px}</style><p>a</p>") +
                                             repeated(QStringLiteral("<hr>"), 5000) + QStringLiteral("<p>z</p>");
  QTest::newRow("pictures in paragraphs past the pictures' budget")
      << repeated(QStringLiteral("<p>p<img src=\"pictures:tall.png\" height=\"100000\"></p>"), 84);
}

// A body shown simplified keeps every paragraph break of its text: its lines are the lines of
// the body as the toolkit reads it, while the budgets of blocks and line breaks last.
void TestBoundedBody::simplifiedFormKeepsEveryBreak() {
  QFETCH(QString, html);
  TextDocument original;
  original.setHtml(html);
  TextDocument shown;
  QVERIFY(boundBody(html, shown).simplified);
  QCOMPARE(linesOf(shown), linesOf(original));
}

void TestBoundedBody::plainFormOfTheParsedDocumentKeepsTheText_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("printed");  // past a budget of a printed body only, else of a window
  // Each holds a run the bounds break, or a paragraph they split, with marks of their own, and
  // passes a budget the markup pass does not count: margins of a style sheet, pictures at their
  // own size.
  const QString word =
      QStringLiteral("<p>") + QString(3 * BodyBounds::MaximumWordLength, QLatin1Char('w')) + QStringLiteral("</p>");
  const QString paragraph = QStringLiteral("<p>") +
                            repeated(QStringLiteral("lorem ipsum "), BodyBounds::MaximumParagraphLength / 6) +
                            QStringLiteral("</p>");
  const QString rules =
      QStringLiteral("<style>hr{margin:1000px}</style>") + repeated(QStringLiteral("<hr>"), RulesPastTheRange);
  const QString pictures = QStringLiteral("<p>p") +
                           repeated(QStringLiteral("<img src=\"pictures:tall.png\">"), TallPicturesPastTheRange) +
                           QStringLiteral("p</p>");
  QTest::newRow("a long word, then rules with margins of a style sheet") << word + rules << false;
  QTest::newRow("a long paragraph, then rules with margins of a style sheet") << paragraph + rules << false;
  QTest::newRow("a long word, then pictures at their own size") << word + pictures << false;
  QTest::newRow("a long word in a cell pages tall, printed")
      << QStringLiteral("<table><tr><td>") + word + repeated(QStringLiteral("lorem ipsum dolor "), 3000) +
             QStringLiteral("</td></tr></table>")
      << true;
}

// A body that passes the markup's bounds with marks in it and then a budget of what the toolkit
// made of it is shown (or printed) in the plain form of its own text: the marks of the first
// form are not taken for characters of the body. Its text, without the plain form's own marks,
// is the body's, character for character.
void TestBoundedBody::plainFormOfTheParsedDocumentKeepsTheText() {
  QFETCH(QString, html);
  QFETCH(bool, printed);
  TextDocument original;
  original.setHtml(html);
  const QString text = original.toPlainText().remove(QChar(QChar::ObjectReplacementCharacter));
  TextDocument document;
  const BoundedBody shown = boundBody(html, document);
  if (!printed) {
    QVERIFY(shown.plain);
    QCOMPARE(BoundMarks::plainText(document), text);
    QCOMPARE(BoundMarks::plainTextSize(document), BoundMarks::plainText(document).size());
    return;
  }
  QVERIFY(!shown.simplified);
  QVERIFY(BoundMarks::hasMarks(document));
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  writer.setResolution(1200);
  const PrintedBody bounded = boundPrintedBody(document, writer);
  QVERIFY(bounded.simplified != nullptr);
  QCOMPARE(BoundMarks::plainText(*bounded.simplified), text);
  QCOMPARE(BoundMarks::plainTextSize(document), BoundMarks::plainText(document).size());
}

void TestBoundedBody::walkCountsOfAnEditedDocument_data() {
  QTest::addColumn<QString>("kind");
  QTest::addColumn<int>("count");
  QTest::addColumn<bool>("within");
  const struct {
    const char *kind;
    int budget;
  } kinds[] = {
      {"paragraphs", BodyBounds::MaximumBlocks},       // each a block
      {"list items", BodyBounds::MaximumListItems},    // of one list
      {"rows", BodyBounds::MaximumTableCells / 2},     // each row and its cell
      {"cells", BodyBounds::MaximumTableCells},        // their row included
      {"line breaks", BodyBounds::MaximumLineBreaks},  // in one paragraph
  };
  for (const auto &each : kinds) {
    QTest::addRow("%s at the budget", each.kind) << each.kind << each.budget << true;
    QTest::addRow("%s one past it", each.kind) << each.kind << each.budget + 1 << false;
  }
}

// A document the markup pass never saw (edited in a window, then printed) is held against the
// budgets by the walk alone: as many paragraphs, list items, table rows, cells or line breaks as
// a budget allows are within it, one more is not, and printing then prints the plain form.
void TestBoundedBody::walkCountsOfAnEditedDocument() {
  QFETCH(QString, kind);
  QFETCH(int, count);
  QFETCH(bool, within);
  TextDocument document;
  fillEdited(document, kind, count);
  if (kind == QLatin1String("list items"))
    QCOMPARE(document.lastBlock().textList() != nullptr ? document.lastBlock().textList()->count() : 0, count);
  QCOMPARE(ParsedBody::withinBudgets(ParsedBody::measure(document, 640)), within);
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  writer.setResolution(1200);
  QCOMPARE(boundPrintedBody(document, writer).simplified == nullptr, within);
}

void TestBoundedBody::rowsAsTallAsTheirTallestCell_data() {
  QTest::addColumn<int>("tall");    // the column of the tall cell, of two
  QTest::addColumn<int>("margin");  // above its paragraph (px)
  QTest::addColumn<bool>("within");
  for (int tall : {0, 1}) {
    const char *where = tall == 0 ? "before" : "after";
    QTest::addRow("a tall cell %s a short one, within the extent", where)
        << tall << BodyBounds::MaximumExtent / 2 << true;
    // Beyond the margin an ordinary paragraph has.
    QTest::addRow("a tall cell %s a short one, past the extent", where)
        << tall << BodyBounds::MaximumExtent + 1000 << false;
  }
}

// A table's row takes the height of its tallest cell, wherever that cell stands in the row.
void TestBoundedBody::rowsAsTallAsTheirTallestCell() {
  QFETCH(int, tall);
  QFETCH(int, margin);
  QFETCH(bool, within);
  TextDocument document;
  QTextTable *table = QTextCursor(&document).insertTable(1, 2);
  for (int column = 0; column < 2; ++column) {
    QTextCursor cell = table->cellAt(0, column).firstCursorPosition();
    if (column == tall) {
      QTextBlockFormat format;
      format.setTopMargin(margin);
      cell.setBlockFormat(format);
    }
    cell.insertText(QStringLiteral("x"));
  }
  QCOMPARE(ParsedBody::withinBudgets(ParsedBody::measure(document, 640)), within);
}

void TestBoundedBody::printingPastItsPages_data() {
  QTest::addColumn<QString>("way");
  QTest::addColumn<QString>("html");
  QTest::addColumn<int>("cancelAfter");  // steps of the printing's progress, -1: never
  QTest::addColumn<bool>("printed");
  const QString line = QStringLiteral("<p>a line of its own</p>");
  const QString pageBreak = QStringLiteral("<p style=\"page-break-before: always\">a page of its own</p>");
  for (const char *way : {"export", "print", "preview"}) {
    QTest::addRow("%s, a page", way) << way << repeated(line, 10) << -1 << true;
    // Past the layout's fixed point range at 1,200 dots an inch (some 2,390 pages): refused whole.
    QTest::addRow("%s, 3,000 page breaks", way) << way << repeated(pageBreak, 3000) << -1 << false;
    // Long enough that the worker, printing beside the window, cannot end it within the three steps
    // before the cancel however the window is held up meanwhile.
    QTest::addRow("%s, cancelled", way) << way << repeated(line, BodyBounds::MaximumBlocks) << 3 << false;
  }
  // The preview lays the body out under a progress of its own before it opens.
  QTest::addRow("preview, cancelled before it opens") << "preview" << repeated(line, 2000) << 0 << false;
  // Long bodies print whole, as many pages as the toolkit's own printing makes of them.
  for (const char *way : {"export", "print"}) {
    QTest::addRow("%s, 20,000 paragraphs", way) << way << repeated(line, BodyBounds::MaximumBlocks) << -1 << true;
    QTest::addRow("%s, 1,000 page breaks", way) << way << repeated(pageBreak, 1000) << -1 << true;
  }
}

namespace {

// The pages of a PDF file.
int pdfPages(const QString &path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly))
    return -1;
  return static_cast<int>(file.readAll().count("/Type /Page\n"));
}

}  // namespace

// Printing and the export to PDF go page by page, under a progress dialog with Cancel, and print
// every page the layout makes; a body whose layout would pass the toolkit's range is refused with a
// message, nothing written and nothing reported; a cancelled one leaves no file and no report.
void TestBoundedBody::printingPastItsPages() {
  QFETCH(QString, way);
  QFETCH(QString, html);
  QFETCH(int, cancelAfter);
  QFETCH(bool, printed);
  AbstractTextReader reader;
  QAction exportToPdf(nullptr);
  reader.setExportToPdfAction(&exportToPdf);
  QVERIFY(!boundBody(html, *reader.document()).simplified);
  const QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("body.pdf"));
  QSignalSpy reports(&reader, &AbstractTextReader::exportBytesToPdfFile);
  Prompter::setScripted(true);
  const Watchdog watchdog(std::string("printing ") + QTest::currentDataTag(), 60);
  if (way == QLatin1String("export")) {
    // The layout first, then the pages into the file named.
    Prompter::setNextProgressCancel(-1);
    Prompter::setNextProgressCancel(cancelAfter);
    Prompter::setNextFileName(path);
    reader.exportToPdfFile(QString());
  } else {
    const auto toFile = [&](QDialog &dialog) {
      QPrinter *printer = static_cast<QPrintDialog &>(dialog).printer();
      printer->setOutputFormat(QPrinter::PdfFormat);
      printer->setOutputFileName(path);
      return int(QDialog::Accepted);
    };
    if (way == QLatin1String("print")) {
      Prompter::setNextProgressCancel(cancelAfter);
      Prompter::setNextDialog(toFile);
      reader.print(QString());
    } else {
      // The user presses the preview's Print and prints into a file: the layout is tried before
      // the preview opens (not shown here, it paints nothing), under its progress (cancelled at
      // once when cancelAfter is 0), and Print prints under its own.
      Prompter::setNextProgressCancel(cancelAfter == 0 ? 0 : -1);
      Prompter::setNextProgressCancel(cancelAfter);
      bool opened = false;
      Prompter::setNextDialog([&](QDialog &dialog) {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog);
        opened = true;
        if (preview == nullptr)
          return int(QDialog::Rejected);
        Prompter::setNextDialog(toFile);
        for (QAction *action : preview->findChildren<QAction *>())
          if (action->text() == QLatin1String("Print"))
            action->trigger();
        return preview->result();
      });
      reader.printPreview(QString());
      // No preview opens for a body refused or a layout cancelled.
      const bool refused = !printed && cancelAfter < 0;
      QCOMPARE(opened, cancelAfter != 0 && !refused);
    }
  }
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  Prompter::setScripted(false);
  QCOMPARE(QFileInfo::exists(path), printed);
  QCOMPARE(reports.size(), printed ? 1 : 0);
  const bool told = std::any_of(prompts.cbegin(), prompts.cend(), [](const Prompter::Prompt &prompt) {
    return prompt.kind == Prompter::Kind::Warning && prompt.text.startsWith(QLatin1String("PrintTooLongWarning"));
  });
  QCOMPARE(told, !printed && cancelAfter < 0);
  // The file for a refused export is never asked for.
  const bool asked = std::any_of(prompts.cbegin(), prompts.cend(), [](const Prompter::Prompt &prompt) {
    return prompt.kind == Prompter::Kind::SaveFileName;
  });
  if (way == QLatin1String("export"))
    QCOMPARE(asked, printed || cancelAfter >= 0);
  if (!printed)
    return;
  // Every page the toolkit's own printing of the same document makes.
  const QString ownPath = folder.filePath(QStringLiteral("own.pdf"));
  {
    QPrinter own(QPrinter::HighResolution);
    own.setOutputFormat(QPrinter::PdfFormat);
    own.setOutputFileName(ownPath);
    reader.document()->print(&own);
  }
  QCOMPARE(pdfPages(path), pdfPages(ownPath));
}

void TestBoundedBody::boundingTwiceChangesNothing_data() {
  QTest::addColumn<QString>("html");
  QTest::newRow("deep tables") << repeated(QStringLiteral("<table><tr><td>x"), 100);
  QTest::newRow("deep divs") << repeated(QStringLiteral("<div>x"), 1000) + repeated(QStringLiteral("</div>"), 1000);
  QTest::newRow("long word") << QString(10000, QLatin1Char('w'));
  QTest::newRow("spans and data") << QStringLiteral("<td colspan=99999 width=9e9><img src=data:x>");
  QTest::newRow("spans of a row") << QStringLiteral("<tr><td colspan=70><td colspan=\"70\"><td colspan=9e9><td>");
  QTest::newRow("styles") << QStringLiteral("<style>p { font-size: 1e9px; width: 1\\0000000px }</style>"
                                            "<p style=\"margin: 9e9em 1.5.5e9px\">x</p>");
}

void TestBoundedBody::boundingTwiceChangesNothing() {
  QFETCH(QString, html);
  const QString once = boundedBodyHtml(html);
  QCOMPARE(boundedBodyHtml(once), once);
}

// A bounded body edited and saved is saved bounded: the flattened tags and the added breaks stay,
// and every character of the text is still there.
void TestBoundedBody::editedBoundedBodyKeepsItsText() {
  const QString word(3000, QLatin1Char('w'));
  const QString html = repeated(QStringLiteral("<table><tr><td>cell"), 20) + QStringLiteral("<p>") + word;
  TextDocument document;
  document.setHtml(decodeHtmlBytes(html.toStdString()));
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("edit "));
  const QString saved = document.toHtml(QByteArrayLiteral("utf-8"));
  TextDocument reopened;
  reopened.setHtml(decodeHtmlBytes(saved.toStdString()));
  QString text = reopened.toPlainText();
  text.remove(ZeroWidthSpace);
  QVERIFY(text.startsWith(QLatin1String("edit ")));
  QCOMPARE(text.count(QLatin1String("cell")), 20);
  QVERIFY(text.contains(word));
  QVERIFY(frameDepth(reopened.rootFrame()) <= BodyBounds::MaximumTableDepth);
}

void TestBoundedBody::marksLeaveNoTrace_data() {
  QTest::addColumn<QString>("html");
  for (const longrunbodies::Body &body : longrunbodies::bodies())
    QTest::newRow(body.name) << body.html;
  const QString words = repeated(QStringLiteral("lorem ipsum dolor "), 1200);
  const QString picture = QStringLiteral("<img src=\":/icons/x.png\">");
  QTest::newRow("word of 256 KiB") << QStringLiteral("<p>") + QString(1 << 18, QLatin1Char('w')) +
                                          QStringLiteral("</p>");
  QTest::newRow("paragraph of 64 KiB") << QStringLiteral("<p>") + repeated(words, 3) + QStringLiteral("</p>");
  QTest::newRow("words between two blanks") << QStringLiteral("<p>") + repeated(QStringLiteral("ab  "), 5000);
  QTest::newRow("blanks of all kinds") << QStringLiteral("<p>") + QString(255, QLatin1Char('x')) +
                                              QStringLiteral("\u2003\u2003 \t") + QString(300, QLatin1Char('y')) +
                                              repeated(QStringLiteral(" \u3000\n"), 6000);
  QTest::newRow("line breaks") << QStringLiteral("<p>") + repeated(QStringLiteral("line<br>"), 4000);
  QTest::newRow("line breaks after blanks") << QStringLiteral("<p>") + repeated(QStringLiteral("line <br> "), 3000);
  QTest::newRow("white space past the paragraph's length")
      << QStringLiteral("<p>ab") + QString(20000, QLatin1Char(' ')) + QStringLiteral("cd</p>");
  QTest::newRow("an anchor of the body's own where a run breaks")
      << QStringLiteral("<p>") + QString(256, QLatin1Char('x')) + QStringLiteral("<a name=\"here\"></a>") +
             QString(50, QLatin1Char('y')) + QStringLiteral("</p>");
  QTest::newRow("anchors of the body's own where a paragraph splits") << [] {
    QString html = QStringLiteral("<p>");
    for (int i = 0; i < 4000; ++i)
      html += QStringLiteral("<a name=\"w%1\"></a>word ").arg(i);
    return html;
  }();
  QTest::newRow("code in <pre>") << QStringLiteral("<pre>") + repeated(QStringLiteral("  total += row[i];\n"), 1500) +
                                        QStringLiteral("</pre><p>after</p>");
  QTest::newRow("pictures") << QStringLiteral("<p>") + repeated(QStringLiteral("word ") + picture, 100);
  QTest::newRow("formatted") << QStringLiteral("<p>plain <b>") + words + QStringLiteral("</b> <i>tail</i></p>");
  QTest::newRow("in a link") << QStringLiteral("<p><a href=\"https://example.org/\">") + words +
                                    QStringLiteral("</a> after</p>");
  QTest::newRow("in a table cell") << QStringLiteral("<table border=1><tr><td>") + words +
                                          QStringLiteral("</td><td>x</td></tr></table>");
  QTest::newRow("in a list item") << QStringLiteral("<ul><li>") + words + QStringLiteral("</li><li>next</li></ul>");
  QTest::newRow("preformatted blanks") << QStringLiteral("<p style=\"white-space:pre-wrap\">") +
                                              repeated(QStringLiteral("a  b   c \n"), 3000) + QStringLiteral("</p>");
  QTest::newRow("as the editor saves it") << [&] {
    TextDocument document;
    document.setHtml(QStringLiteral("<p>") + words + QString(600, QLatin1Char('k')) + QStringLiteral("</p>"));
    return document.toHtml(QByteArrayLiteral("utf-8"));
  }();
}

// The marks the bounds put in for the layout come out again: the document shown, without them,
// saves and reads as the body did, and printed it holds every character of the body and none of
// theirs; a place to break stays a place to break. The body is not taken for a simplified one.
void TestBoundedBody::marksLeaveNoTrace() {
  QFETCH(QString, html);
  TextDocument original;
  original.setHtml(html);
  const BoundedBody shown = boundBody(html);
  QVERIFY(shown.html != html);
  QVERIFY(!shown.simplified);
  QCOMPARE(boundedBodyHtml(shown.html), shown.html);
  TextDocument document;
  document.setHtml(shown.html);
  QVERIFY(BoundMarks::hasMarks(document));
  QCOMPARE(BoundMarks::html(document), original.toHtml(QByteArrayLiteral("utf-8")));
  QCOMPARE(BoundMarks::plainText(document), original.toPlainText());
  QCOMPARE(BoundMarks::plainTextSize(document), original.toPlainText().size());

  const std::unique_ptr<QTextDocument> printable = BoundMarks::printableCopy(document);
  QVERIFY(printable != nullptr);
  QVERIFY(!BoundMarks::hasMarks(*printable));
  const QChar object(QChar::ObjectReplacementCharacter);
  const int breaks = shown.html.count(BoundMarks::breakHtml());
  QString printed = printable->toPlainText();
  QString text = original.toPlainText();
  QCOMPARE(printed.count(object), text.count(object) + breaks);
  // A split paragraph prints as two, every character kept.
  for (QString *each : {&printed, &text})
    each->remove(object).remove(QLatin1Char('\n'));
  QCOMPARE(printed, text);

  // A document read only to be printed is made printable where it stands, as its copy is.
  TextDocument own;
  own.setHtml(shown.html);
  BoundMarks::makePrintable(own);
  QVERIFY(!BoundMarks::hasMarks(own));
  QCOMPARE(own.toPlainText(), printable->toPlainText());
  QCOMPARE(own.toHtml(QByteArrayLiteral("utf-8")), printable->toHtml(QByteArrayLiteral("utf-8")));
}

void TestBoundedBody::plainFormKeepsTheText_data() {
  QTest::addColumn<QString>("html");
  const auto row = [](const char *name, const QString &html) { QTest::newRow(name) << html; };
  row("paragraphs", QStringLiteral("<p>one</p><p>two</p>\n<p>three</p> <p>four</p>"));
  row("blanks between and around paragraphs", QStringLiteral("<p> a  b </p>  <p>c</p>\n  <p>\td</p>x <p>e</p>"));
  row("nested blocks", QStringLiteral("<div><div><p>a</p></div></div>b<blockquote>c</blockquote><h1> d </h1> e"));
  row("empty paragraphs", QStringLiteral("<p>a</p><p></p><p>b</p>a<div></div>b"));
  row("the editor's empty paragraph",
      QStringLiteral("<p>a</p><p style=\"-qt-paragraph-type:empty; margin-top:0px;\"><br /></p><p>b</p>"));
  row("line breaks", QStringLiteral("a<br>b<br> c <br><br>d<p>e<br></p><p>f</p>"));
  row("rules", QStringLiteral("a<hr>b<hr><hr>c"));
  row("lists", QStringLiteral("<ul>\n  <li>a</li>\n  <li>b<ol><li>c</li></ol></li>\n</ul>d<dl><dt>e<dd>f</dl>g"));
  row("a table", QStringLiteral("x<table border=1>\n<tr>\n<td>a</td>\n<td>b</td>\n</tr><tr><td></td><td>c</td></tr>"
                                "</table>y<p>z</p>"));
  row("tables in tables", QStringLiteral("<table><tr><td>a<table><tr><td>b</td></tr></table></td><td>c</td></tr>"
                                         "</table><table><tr><td><table><tr><td>d</table></table>"));
  row("a table of no cell, and one with a caption",
      QStringLiteral("a<table></table>b<table><caption>c</caption><tr><td>d</table>e"));
  row("tables past the bound of nesting", repeated(QStringLiteral("<table><tr><td>cell "), 8) +
                                              repeated(QStringLiteral("</td><td>x</td></tr></table>"), 8));
  row("preformatted text", QStringLiteral("x<pre>\n  a  b\n\nc\r\nd</pre>e<pre>f</pre>"));
  row("white space styles",
      QStringLiteral("<p style=\"white-space:pre-wrap\">  a  b\n c </p><p style=\"white-space:pre-line\"> d  e\n f</p>"
                     "<p style=\"white-space:nowrap\">g   h</p>"));
  row("white space of a style sheet", QStringLiteral("<style>p, li { white-space: pre-wrap; }</style><p>  a  b </p>"
                                                     "<ul><li> c  d</li></ul><div> e  f </div>"));
  row("pictures", QStringLiteral("a<img src=\":/icons/x.png\"> <img src=\"pictures:y.png\">b<p><img src=x></p>"));
  row("character references", QStringLiteral("caf&eacute;&nbsp;&hellip; &#x1F600; &amp;&lt;&gt; &unknown; &#8233;x"));
  row("hidden text", QStringLiteral("<head><title>title</title><style>p{}</style></head><p>shown</p>"));
  row("characters of joined lines", QStringLiteral("<p>\u00b6 \u21b5 \ue000 and one more</p>"));
  row("as the editor saves it", savedBody());
  row("paragraphs past the lines of a plain form",
      repeated(QStringLiteral("<p>line \u00b6\t\u2192</p>"), BodyBounds::MaximumPlainLines + 10));
  // The reader ends preformatted text's paragraph at its last line feed, and begins none after it.
  row("preformatted text ending in a line feed", QStringLiteral("<pre>a\n</pre><pre>b\n\n</pre>c<pre>\n</pre>d"));
  row("white-space: pre-wrap ending in a line feed",
      QStringLiteral("<p style=\"white-space:pre-wrap\">a\n</p><div style=\"white-space:pre-wrap\">b\r\n</div>c"));
  row("preformatted text ending in a line feed inside a cell",
      QStringLiteral("<table><tr><td><pre>a\n</pre></td><td>b</td></tr></table><ul><li><pre>c\n\n</pre></li></ul>"));
  row("preformatted text ending in a line feed before a comment or an element",
      QStringLiteral("<pre>a\n<!-- note --></pre><pre>b\n<b></b></pre><pre><b>c\n</b></pre>d"));
  row("carriage returns of preformatted text", QStringLiteral("<pre>a\rb\r\n\rc\n\r</pre>d<pre>e\r</pre>"));
  row("white-space: pre ending in a line feed",
      QStringLiteral("<p style=\"white-space:pre\">a\n</p><p style=\"white-space:pre-line\">b\n</p>c"));
  row("tabs past the lines of a plain form", QStringLiteral("<pre>x") +
                                                 QString(8 * BodyBounds::MaximumPlainLines, QLatin1Char('\t')) +
                                                 QStringLiteral("y\n\tz</pre>"));
}

// A body shown in its plain form (here past the budget of combining marks on one character) keeps
// the text the toolkit's reader makes of it: every character but its pictures and every line,
// which the outputs give without the marks, saving too; bounded again, the plain form stays as it
// is.
void TestBoundedBody::plainFormKeepsTheText() {
  QFETCH(QString, html);
  const QString past = html + QStringLiteral("<p>e") + QString(100, QChar(0x301)) + QStringLiteral("</p>");
  TextDocument own;
  own.setHtml(past);
  QString text = own.toPlainText();
  text.remove(QChar(QChar::ObjectReplacementCharacter));
  const BoundedBody shown = boundBody(past);
  QVERIFY(shown.plain);
  QVERIFY(shown.simplified);
  TextDocument document;
  boundBody(shown.html, document);
  QCOMPARE(BoundMarks::plainText(document), text);
  QCOMPARE(BoundMarks::plainTextSize(document), BoundMarks::plainText(document).size());
  const std::unique_ptr<QTextDocument> unmarked = BoundMarks::unmarkedCopy(document);
  QVERIFY(unmarked != nullptr);
  QCOMPARE(unmarked->toPlainText(), text);
  TextDocument saved;
  saved.setHtml(BoundMarks::html(document));
  QCOMPARE(saved.toPlainText(), text);
  const BoundedBody again = boundBody(shown.html);
  QCOMPARE(again.html, shown.html);
  QVERIFY(again.simplified);
}

// A selection that begins inside joined lines, after the mark that begins them, is copied with
// every line's end and tab of the text.
void TestBoundedBody::joinedLinesCopiedInPart() {
  QString text;
  for (int line = 0; line < BodyBounds::MaximumPlainLines + 100; ++line)
    text += QStringLiteral("line %1\tend\n").arg(line);
  TextDocument document;
  boundBody(plainBody(text).html, document);
  const QString from = QStringLiteral("line %1").arg(BodyBounds::MaximumPlainLines + 50);
  QTextCursor cursor = document.find(from);
  QVERIFY(!cursor.isNull());
  cursor.setPosition(cursor.selectionStart());
  cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
  const std::unique_ptr<QMimeData> data(BoundMarks::unmarkedMimeData(cursor));
  QCOMPARE(data->text(), text.mid(text.indexOf(from)));
}

void TestBoundedBody::charactersOfSignsStayCharacters_data() {
  QTest::addColumn<QString>("way");  // how the characters come in
  QTest::addColumn<QString>("characters");
  QTest::addColumn<bool>("overLineEnd");  // in place of a line's end (its sign selected), else before it
  // The body's lines hold a pilcrow and a right arrow, so that its joined lines show each line's
  // end as a return arrow and each tab as a tab arrow: the characters hold every sign there is to
  // choose from (a word joiner and other characters drawn as nothing stand for an empty line, the
  // private use area when all are taken).
  const QString printable = QStringLiteral("\u21b5 TYPED-A\u21b5B-\u00b6-C\u21e5D\u2192 END");
  const QString any = printable + QStringLiteral("\u2060\u2063\u2064\ue000\ue001\t\u2028x");
  for (const bool over : {false, true}) {
    const char *where = over ? "in place of a line's end" : "before a line's end";
    QTest::addRow("typed %s", where) << "typed" << printable << over;
    QTest::addRow("pasted as text %s", where) << "pasted" << any << over;
    QTest::addRow("committed by an input method %s", where) << "committed" << any << over;
    QTest::addRow("pasted from a copy of joined lines %s", where) << "copied" << QString() << over;
  }
}

// Characters that are the signs of joined lines, typed, pasted or committed into a simplified
// body's joined lines, stay those characters: saved, exported and copied, the body's text is its own text with exactly
// what came in, and only the signs the bounds wrote stand for line ends and tabs.
void TestBoundedBody::charactersOfSignsStayCharacters() {
  QFETCH(QString, way);
  QFETCH(QString, characters);
  QFETCH(bool, overLineEnd);
  QString html = QStringLiteral("<style>p { white-space: pre-wrap }</style>");
  for (int line = 0; line < BodyBounds::MaximumPlainLines + 1000; ++line)
    html += QStringLiteral("<p>line %1. \u00b6\t\u2192 end</p>").arg(line);
  html += QStringLiteral("<p>e") + QString(100, QChar(0x301)) + QStringLiteral("</p>");
  TextDocument own;
  own.setHtml(html);
  QString text = own.toPlainText();

  auto *document = new TextDocument;
  QVERIFY(boundBody(html, *document).plain);
  AbstractTextEditor editor;
  showDocument(editor, document);
  QCOMPARE(BoundMarks::plainText(*document), text);
  // Where the characters go, in the editor and in the text: the line's end after a joined line.
  const QString line = QStringLiteral("line %1. ").arg(BodyBounds::MaximumPlainLines + 500);
  const QTextCursor found = document->find(line);
  QVERIFY(!found.isNull());
  const int at = found.selectionEnd() + 7;
  const int textAt = text.indexOf(line) + line.size() + 7;
  QCOMPARE(document->characterAt(at), QChar(0x21b5));
  QCOMPARE(text.at(textAt), QLatin1Char('\n'));

  if (way == QLatin1String("copied")) {
    QTextCursor copied(document);
    copied.setPosition(at - 20);
    copied.setPosition(at + 30, QTextCursor::KeepAnchor);
    editor.setTextCursor(copied);
    editor.copy();
    characters = QGuiApplication::clipboard()->text();
    QCOMPARE(characters, text.mid(textAt - 20, 50));
    QVERIFY(QGuiApplication::clipboard()->mimeData()->hasHtml());
  }
  QTextCursor cursor(document);
  cursor.setPosition(at);
  if (overLineEnd)
    cursor.setPosition(at + 1, QTextCursor::KeepAnchor);
  editor.setTextCursor(cursor);
  if (way == QLatin1String("typed")) {
    for (const QChar c : characters) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(&editor, &press);
    }
  } else if (way == QLatin1String("committed")) {
    QInputMethodEvent commit;
    commit.setCommitString(characters);
    QApplication::sendEvent(&editor, &commit);
  } else {
    if (way == QLatin1String("pasted"))
      QGuiApplication::clipboard()->setText(characters);
    editor.paste();
  }
  text.replace(textAt, overLineEnd ? 1 : 0,
               QString(characters).replace(QChar(QChar::LineSeparator), QLatin1Char('\n')));

  QCOMPARE(BoundMarks::plainText(*document), text);
  TextDocument saved;
  saved.setHtml(BoundMarks::html(*document));
  QCOMPARE(saved.toPlainText(), text);
  editor.selectAll();
  editor.copy();
  QCOMPARE(QGuiApplication::clipboard()->text(), text);
  TextDocument pasted;
  pasted.setHtml(QGuiApplication::clipboard()->mimeData()->html());
  QCOMPARE(pasted.toPlainText(), text);
}

void TestBoundedBody::simplified_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("simplified");
  QTest::newRow("as the editor saves it") << savedBody() << false;
  QTest::newRow("long runs and a long paragraph")
      << QString(1000, QLatin1Char('w')) + QStringLiteral("<p>") + repeated(QStringLiteral("word "), 5000) << false;
  QTest::newRow("tables past the bound") << repeated(QStringLiteral("<table><tr><td>x"),
                                                     BodyBounds::MaximumTableDepth + 1)
                                         << true;
  QTest::newRow("elements past the bound") << repeated(QStringLiteral("<div>x"), BodyBounds::MaximumDepth + 1) << true;
  QTest::newRow("pictures past the bound")
      << repeated(QStringLiteral("<p><img src=\":/icons/x.png\"></p>"), BodyBounds::MaximumPictures + 1) << true;
  QTest::newRow("data: address") << QStringLiteral("<img src=\"data:image/png;base64,x\">") << true;
  QTest::newRow("cell span") << QStringLiteral("<td colspan=101>x") << true;
  QTest::newRow("picture size") << QStringLiteral("<img width=100001>") << true;
  QTest::newRow("style size") << QStringLiteral("<p style=\"font-size:1e9px\">x</p>") << true;
  QTest::newRow("style sheet") << QStringLiteral("<style>p { margin: 1e9px }</style><p>x</p>") << true;
  // Paragraphs a line each as the editors save them: the line feeds between them are no blocks
  // (the body's element counts as one).
  QTest::newRow("paragraphs a line as the editors save them, within the blocks' budget")
      << savedParagraphs(BodyBounds::MaximumBlocks - 1) << false;
  QTest::newRow("paragraphs a line as the editors save them, one past it")
      << savedParagraphs(BodyBounds::MaximumBlocks + 1) << true;
}

// A body is shown simplified when its shown form, saved, would store less than the body: any
// change of the bounds but their marks.
void TestBoundedBody::simplified() {
  QFETCH(QString, html);
  QTEST(boundBody(html).simplified, "simplified");
  QCOMPARE(boundBody(html).html, boundedBodyHtml(html));
}

void TestBoundedBody::headerText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("shown");
  const int bound = BodyBounds::MaximumHeaderLength;
  const QString ellipsis(QChar(0x2026));
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("short") << QStringLiteral("Budget") << QStringLiteral("Budget");
  QTest::newRow("at the bound") << QString(bound, QLatin1Char('s')) << QString(bound, QLatin1Char('s'));
  QTest::newRow("one over") << QString(bound + 1, QLatin1Char('s')) << QString(bound, QLatin1Char('s')) + ellipsis;
  QTest::newRow("a million") << QString(1000000, QLatin1Char('s')) << QString(bound, QLatin1Char('s')) + ellipsis;
  QTest::newRow("pair across the cut") << QString(bound - 1, QLatin1Char('s')) + QStringLiteral("\U0001F600 more")
                                       << QString(bound - 1, QLatin1Char('s')) + ellipsis;
}

void TestBoundedBody::headerText() {
  QFETCH(QString, text);
  QTEST(boundedHeaderText(text), "shown");
}

// The revision dialog shows a revision through the same bounds as the editors and readers.
void TestBoundedBody::revisionDialogShowsBoundedBody() {
  const QString body = QStringLiteral("<table><tr><td colspan=\"100000000\">wide</td><td>y</td></tr></table>") +
                       repeated(QStringLiteral("<table><tr><td>deep"), 20) + QString(5000, QLatin1Char('w')) +
                       QStringLiteral("<img src=\"data:image/png;base64,x\">");
  DocumentRevisionDialog dialog(QStringLiteral("Plan"), QStringLiteral("2024-03-05 14:07:33.000000000000"), body);
  settleBodies(dialog);
  QTextDocument *document = dialog.findChild<QTextEdit *>()->document();
  const auto *table = qobject_cast<QTextTable *>(document->rootFrame()->childFrames().value(0));
  QVERIFY(table != nullptr);
  QCOMPARE(table->columns(), BodyBounds::MaximumCellSpan + 1);
  QVERIFY(frameDepth(document->rootFrame()) <= BodyBounds::MaximumTableDepth);
  QCOMPARE(document->toPlainText().count(QLatin1String("deep")), 20);
  QVERIFY(document->toPlainText().contains(ZeroWidthSpace));
  QVERIFY(!document->toHtml().contains(QLatin1String("data:")));
}

void TestBoundedBody::revisionDialogTellsSimplified_data() {
  QTest::addColumn<QString>("body");
  QTest::addColumn<bool>("simplified");
  QTest::newRow("past a budget") << repeated(
                                        QStringLiteral("<p>p<img src=\"pictures:tall.png\" height=\"100000\"></p>"), 10)
                                 << true;
  QTest::newRow("within the budgets") << savedBody() << false;
}

// The revision dialog says over the body when it shows it simplified.
void TestBoundedBody::revisionDialogTellsSimplified() {
  QFETCH(QString, body);
  QFETCH(bool, simplified);
  DocumentRevisionDialog dialog(QStringLiteral("Plan"), QStringLiteral("2024-03-05 14:07:33.000000000000"), body);
  settleBodies(dialog);
  const auto *notice = dialog.findChild<SimplifiedBodyNotice *>();
  QVERIFY(notice != nullptr);
  QCOMPARE(notice->isVisibleTo(&dialog), simplified);
  QCOMPARE(notice->text(), QStringLiteral("BodySimplifiedNotice"));
}

void TestBoundedBody::bodiesSlowToLayOut_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<QString>("text");
  QTest::newRow("as the editor saves it") << savedBody() << shownCharacters(savedBody());
  const Body list = listItemsBody(-1000);
  QTest::newRow("a list within every budget") << list.html << list.text;
  const Body cells = table(20, 20);
  QTest::newRow("a table within every budget") << cells.html << cells.text;
}

// A body whose layout does not end in its time, for whatever reason (here a test's slow layout,
// which no count of the bounds knows), is shown in its plain form, told simplified, every character
// kept; the worker laying it out is ended, and the next body is laid out in a new one. Printed,
// such a body prints in its plain form, by the worker too.
void TestBoundedBody::bodiesSlowToLayOut() {
  QFETCH(QString, html);
  QFETCH(QString, text);
  QVERIFY(!LayoutTrial::workerPath().isEmpty());
  TextDocument shownWhole;
  QVERIFY(!boundBody(html, shownWhole).simplified);

  const int ended = LayoutTrial::Testing::endedWorkers();
  LayoutTrial::Testing::setSlowLayout(600000);
  TextDocument document;
  const BoundedBody bounded = boundBody(html, document);
  const QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("slow.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const std::unique_ptr<WorkerPrinting> printing = WorkerPrinting::start(shownWhole, printer);
  QVERIFY(printing != nullptr);
  printing->printToFile(file);
  BodyPrinting::Stage stage = printing->stage();
  while (stage == BodyPrinting::Stage::LayingOut || stage == BodyPrinting::Stage::Printing)
    stage = printing->step();
  LayoutTrial::Testing::setSlowLayout(0);
  QVERIFY(bounded.simplified);
  QVERIFY(bounded.plain);
  QCOMPARE(shownCharacters(bounded.html), text);
  QCOMPARE(LayoutTrial::Testing::endedWorkers(), ended + 2);
  QCOMPARE(stage, BodyPrinting::Stage::Printed);
  QVERIFY(printing->printedPlain());
  QVERIFY(QFileInfo(file).size() > 0);

  // The next body is laid out in time again, by a worker of its own.
  TextDocument next;
  QVERIFY(!boundBody(html, next).simplified);
  QVERIFY(printedAsTheWindowsPrint(next, "after a slow body"));
  QCOMPARE(LayoutTrial::Testing::endedWorkers(), ended + 2);

  // The revision dialog, a window of its own, shows such a body simplified.
  LayoutTrial::Testing::setSlowLayout(600000);
  DocumentRevisionDialog dialog(QStringLiteral("Plan"), QStringLiteral("2024-03-05 14:07:33.000000000000"), html);
  settleBodies(dialog);
  LayoutTrial::Testing::setSlowLayout(0);
  QVERIFY(dialog.findChild<SimplifiedBodyNotice *>()->isVisibleTo(&dialog));
}

void TestBoundedBody::noticeTellsPicturesLeftOut_data() {
  QTest::addColumn<QString>("body");
  QTest::addColumn<bool>("simplified");
  QTest::addColumn<bool>("picturesLeftOut");
  const QString tall = QStringLiteral("<p><img src=\"pictures:tall.png\" height=\"100000\"></p>\n");
  QTest::newRow("pictures alone past a budget") << repeated(tall, 84) << true << true;
  QTest::newRow("pictures in a table past a budget")
      << QStringLiteral("<table><tr><td>") + repeated(tall, 84) + QStringLiteral("</td><td> </td></tr></table>") << true
      << true;
  QTest::newRow("pictures and a word past a budget")
      << repeated(tall, 84) + QStringLiteral("<p>word</p>") << true << false;
  QTest::newRow("pictures alone past their own bound")
      << repeated(QStringLiteral("<p><img src=\":/icons/x.png\"></p>"), BodyBounds::MaximumPictures + 1) << true
      << false;
  QTest::newRow("pictures alone within the budgets")
      << repeated(QStringLiteral("<img src=\":/icons/x.png\">"), 10) << false << false;
  QTest::newRow("a page joining a plain form of pictures alone with a header")
      << QStringLiteral("<p>From: someone</p>") + plainBody(QString(100, QChar(QChar::ObjectReplacementCharacter))).html
      << true << true;
}

// A body of pictures alone shown in its plain form shows none of them, only empty lines: the
// notice over it says the pictures are left out, and says so again when the form is bounded
// again, or joined with others on a page.
void TestBoundedBody::noticeTellsPicturesLeftOut() {
  QFETCH(QString, body);
  QFETCH(bool, simplified);
  QFETCH(bool, picturesLeftOut);
  const BoundedBody bounded = boundBody(body);
  QCOMPARE(bounded.simplified, simplified);
  QCOMPARE(bounded.picturesLeftOut, picturesLeftOut);
  QCOMPARE(boundBody(bounded.html).picturesLeftOut, picturesLeftOut);
  DocumentRevisionDialog dialog(QStringLiteral("Plan"), QStringLiteral("2024-03-05 14:07:33.000000000000"), body);
  settleBodies(dialog);
  const auto *notice = dialog.findChild<SimplifiedBodyNotice *>();
  QVERIFY(notice != nullptr);
  QCOMPARE(notice->isVisibleTo(&dialog), simplified);
  QCOMPARE(notice->text(),
           picturesLeftOut ? QStringLiteral("BodyPicturesLeftOutNotice") : QStringLiteral("BodySimplifiedNotice"));

  // A window of two parts says so while a part it shows left its pictures out.
  SimplifiedBodyNotice both;
  both.setSimplified(true, SimplifiedBodyNotice::Chain);
  both.setSimplified(true, SimplifiedBodyNotice::Body, picturesLeftOut);
  QCOMPARE(both.text() == QStringLiteral("BodyPicturesLeftOutNotice"), picturesLeftOut);
  both.setSimplified(false, SimplifiedBodyNotice::Body, picturesLeftOut);
  QCOMPARE(both.text(), QStringLiteral("BodySimplifiedNotice"));
  QVERIFY(!both.isHidden());
}

QTEST_MAIN(TestBoundedBody)
#include "tst_boundedbody.moc"
