#include "gui/dialog/documentrevisiondialog.h"
#include "gui/lib/boundedbody.h"
#include "gui/lib/helpers.h"
#include "gui/widgets/textdocument.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

#include <algorithm>
#include <iterator>
#include <string_view>

// The bounds every window applies to a body: nesting, long words, data: addresses, cell spans
// and sizes, names and subjects; and that a body within them comes back as it was.
class TestBoundedBody : public QObject {
  Q_OBJECT

private slots:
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
  void boundingTwiceChangesNothing_data();
  void boundingTwiceChangesNothing();
  void editedBoundedBodyKeepsItsText();
  void headerText_data();
  void headerText();
  void revisionDialogShowsBoundedBody();
};

namespace {

const QChar ZeroWidthSpace(0x200b);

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
  QString text = document.toPlainText();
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
  html.replace(QLatin1String("&amp;"), QLatin1String("&")).replace(QLatin1String("&nbsp;"), QString(QChar(0xa0)));
  html.replace(QLatin1String("<div></div>"), QLatin1String(" "));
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

}  // namespace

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
}

// A body within the bounds (above all one the editor saved) comes back as it was, so that
// opening and saving it changes nothing.
void TestBoundedBody::bodyWithinBoundsIsUnchanged() {
  QFETCH(QString, html);
  QCOMPARE(boundedBodyHtml(html), html);
  QCOMPARE(decodeHtmlBytes(html.toStdString()), html);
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
  const QString split = QStringLiteral("<div></div>");
  QCOMPARE(bounded.count(ZeroWidthSpace) + bounded.count(split), breaks);
  QCOMPARE(QString(bounded).remove(ZeroWidthSpace).remove(split), html);
  if (!html.startsWith(QLatin1String("<style>")))
    QVERIFY(longestRun(bounded) <= BodyBounds::MaximumWordLength + 1);
  for (int i = 0; i < bounded.size(); ++i)
    if (bounded.at(i) == ZeroWidthSpace && i > 0)
      QVERIFY(!bounded.at(i - 1).isHighSurrogate());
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
  const QString split = QStringLiteral("<div></div>");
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
                       repeated(QStringLiteral("<table><tr><td>deep"), 5000) + QString(5000, QLatin1Char('w')) +
                       QStringLiteral("<img src=\"data:image/png;base64,x\">");
  DocumentRevisionDialog dialog(QStringLiteral("Plan"), QStringLiteral("2024-03-05 14:07:33.000000000000"), body);
  QTextDocument *document = dialog.findChild<QTextEdit *>()->document();
  const auto *table = qobject_cast<QTextTable *>(document->rootFrame()->childFrames().value(0));
  QVERIFY(table != nullptr);
  QCOMPARE(table->columns(), BodyBounds::MaximumCellSpan + 1);
  QVERIFY(frameDepth(document->rootFrame()) <= BodyBounds::MaximumTableDepth);
  QCOMPARE(document->toPlainText().count(QLatin1String("deep")), 5000);
  QVERIFY(document->toPlainText().contains(ZeroWidthSpace));
  QVERIFY(!document->toHtml().contains(QLatin1String("data:")));
}

QTEST_MAIN(TestBoundedBody)
#include "tst_boundedbody.moc"
