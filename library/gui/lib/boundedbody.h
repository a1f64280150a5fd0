#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;
class QTextDocument;

// The bounds every window applies to a body, before the toolkit reads it and after. A body (of a
// document, a message, a chain of messages, a revision) is written by another user, so it is
// outside input to whoever opens it; the toolkit's HTML reader and layout recurse per nesting
// level, lay out a line in time that grows with the square of its longest unbreakable word, and
// parse a picture's address again at every lookup. The bounds of each element below are applied
// to the markup, so that the toolkit's reader stays within about a second and its stack; the
// budgets of the whole body are held against the markup and, once the toolkit has read it, against
// what the toolkit made of it (parsedbody.h). Within them a body shows in about a second and
// cannot exhaust the stack; every character of its text stays.
namespace BodyBounds {

// Elements open inside one another (of any kind: blocks, lists, tables, their rows and cells,
// inline formatting). The toolkit's reader and layout recurse once per level and its close-tag
// search walks all of them: ten thousand levels ran the stack out, a few thousand held the
// window for seconds. The editor writes six levels for a paragraph in a table (html, body,
// table, row, cell, paragraph) and three more per table inside it; lists take two a level. A
// body with a block nested deeper is shown in its plain form (plainBody); inline elements
// deeper lose their tags.
constexpr int MaximumDepth = 64;

// Tables open inside one another. The table layout lays each cell out again to measure it, for
// every table around it, so the cost of a cell's text grows by about 1.8 a level: sixteen levels
// of a few words took seconds, twenty half a minute. Four levels cost what a plain body costs
// two or three times over; a real document rarely puts a table in a table at all.
constexpr int MaximumTableDepth = 4;

// Characters of text without a place to break the line. Breaking a word costs time that grows
// with the square of its length (a word of 1 MiB took most of a minute); past this length a zero
// width space (U+200B) is put in, so the line may break inside the word and nothing is lost. It
// is a mark (boundmarks.h): what is saved, copied, exported or printed is without it.
constexpr int MaximumWordLength = 256;

// Characters the break of a run past MaximumWordLength is put off for while they continue a
// cluster shown as one (a letter and its marks, a conjunct, emoji joined into one), so that the
// break falls between two clusters; a longer cluster is broken all the same.
constexpr int MaximumClusterLength = 32;

// Characters of text in one paragraph. The editor and the readers lay a paragraph out whole
// before they paint any of it, in time that grows faster than its length (a paragraph of 8 MiB
// held the window for minutes); a longer one is split before a word, where the text runs on in a
// new paragraph of the same format, by a mark (boundmarks.h): what is saved, copied or exported
// is the paragraph whole.
constexpr int MaximumParagraphLength = 16384;

// Pictures in one body, and in one paragraph. The toolkit's reader spends some tens of
// microseconds on each picture, more the more pictures its paragraph holds (a paragraph of 2,000
// took seconds, 80,000 pictures in paragraphs of 100 four seconds); pictures past the first
// MaximumPictures lose their tags, and a picture counts as MaximumWordLength characters of its
// paragraph, so that a paragraph holds at most MaximumParagraphLength / MaximumWordLength (64)
// and is split before the next.
constexpr int MaximumPictures = 1000;

// The largest column or row span a table cell keeps, and the most columns the cells of one row
// span together (each cell keeps one at least). The editor makes tables of at most 99 rows and
// columns; the toolkit builds and lays out every column and row a span names, and again for each
// table a table holds: a span of millions held the window for minutes. It also makes every row of
// a table as wide as its widest, so spans that add up in one row pad every other row with empty
// cells: fifty cells of a hundred columns over fifty rows of one cell, a body of 2 KiB, made
// 250,000 cells and held the window for twenty seconds.
constexpr int MaximumCellSpan = 100;

// The largest width or height (in pixels, or per cent) a picture, table or cell keeps. The
// editor writes column widths of at most 9999 pixels and a picture's own size in pixels, which
// the picture formats in use keep far below this (JPEG and GIF at 65535); the toolkit lays out
// in fixed point of some 33 million pixels, and sizes near that, in nested tables, overflow it
// and hold its table layout for minutes.
constexpr int MaximumSize = 100000;

// The largest font size (in pixels or points, or any unit) and line height (of a unit; a line
// height given as a bare number, a multiple of the font's, at most a hundredth of it, but where
// the style names the line height's type fixed, minimum or line-distance, as the toolkit writes
// a body it read, pixels) a style
// keeps; sizes a style names other than these and the spacings below keep at most MaximumSize. The editor offers fonts
// up to 72 points and writes no line height; the toolkit's block layout ran for more than half a minute on a page of
// words wider than a line in lines some thousands of pixels high (a font of 1,000 pixels in lines of 7,000, a font of
// 100 points in lines of 100,000).
constexpr int MaximumFontSize = 200;
constexpr int MaximumLineHeight = 1000;

// The largest margin, padding, border, indent or spacing between letters or words (in any unit)
// a style keeps. These add up down the page: the toolkit lays out in fixed point of some 33
// million pixels, and two hundred paragraphs with margins of 100,000 pixels above and below
// overflowed it and held the layout for good.
constexpr int MaximumStyleSpacing = 1000;

// Characters of a name or subject shown in a message's header block; a longer one is cut and
// ends in an ellipsis.
constexpr int MaximumHeaderLength = 1024;

// The largest cell padding, cell spacing or border (in pixels) a table's attributes keep, as a
// style's spacing: the toolkit adds them up for every row, and ten million gave a table of
// negative height.
constexpr int MaximumTableSpacing = MaximumStyleSpacing;

// --- Budgets for the whole body ------------------------------------------------------------------
//
// The bounds above hold each element; these hold their sums. The markup pass (boundBody) counts
// what it can read from the tags cheaply, so that the toolkit's reader itself stays within about
// a second; the body it lets through is then read by the toolkit and its document walked
// (parsedbody.h), every style resolved, and held against the same budgets. Where either would
// pass one of them, the whole body is shown in its plain form (plainBody): its text only, every
// character and every line of it, in plain paragraphs without styles, tables, lists or pictures;
// the body is then told to be simplified for display. Both guards hold the budgets below through
// one table (ParsedBody::Budgets).

// The height (in pixels) a body may take down the page beyond what ordinary text takes at the
// window's width: pictures (at the size they are drawn), table heights, cell padding and
// spacing, borders, margins and padding beyond the ordinary, taller lines (a larger font or line
// height), and the lines of text at the least width the layout may give them (a table's column
// what the toolkit's table layout must give it, a paragraph what its margins and indents leave
// of the window), every line counted where that is less than half a window, and where nothing is
// left each character that may begin a line taken to begin one. The toolkit lays a body out in
// fixed point and, past some 8.4 million pixels, loops for good; printing scales every size to
// the printer (twelve and a half times at 1,200 dots an inch) and loops the same way.
constexpr int MaximumExtent = 300000;

// Blocks (paragraphs, divisions, headings, list items, cells, rules, and each line of text that
// white-space: pre, pre-wrap or pre-line or a paragraph separator makes one): each costs the
// reader and the layout some tens of microseconds; 25,000 took a second, 100,000 paragraph
// separators 4.8 s.
constexpr int MaximumBlocks = 20000;

// Items of lists: the toolkit numbers a list's items again for each one added, so that 10,000
// items of one list took seconds and 20,000 most of a minute.
constexpr int MaximumListItems = 2000;

// Cells and rows of tables (the toolkit pads every row with cells to the widest), a cell or row
// inside another table counting twice as much as one outside it (its layout is done again for
// each table around it); and the places of the tables' grids (rows times columns, spans
// included), summed over the tables. The toolkit lays a cell out in some 20 to 60 microseconds,
// the more the wider its table (4,000 rows of 4 in 0.6 s, a table of 100 x 100 in 0.55 s, one row
// of 20,000 cells in 1.2 s), and the editors show and print it in about twice that: a table of
// 100 x 100 took 1.1 to 1.6 s to show and 1.6 to 2.6 s to export, one row of 90,000 cells half a
// minute, 200 rows of 100 cells spanning 100 columns each 644 MiB. Ordinary documents stay within
// them, shown in a third of a second and printed in as long as the toolkit takes: a report of 120
// sections, each a heading and a table of 20 x 3 (9,600 cells and rows), a table of 1,000 rows of
// 4 (5,000) or of 990 rows of 2.
constexpr int MaximumTableCells = 10000;
constexpr int MaximumTableSlots = 40000;

// The height (in pixels, ordinary text included) of what one cell of an outermost table holds,
// and the tables inside it, when the body is printed at the page's width (boundPrintedBody):
// printing lays a table out page by page, and a cell some ten pages tall (a table of one cell
// holding 9,000 words) held the printing for good. A window lays a cell out whole, whatever its
// height.
constexpr int MaximumCellHeight = 8000;

// Line breaks: each makes a line of its own, in memory as in time; a million took 1.4 GB, and
// 20,000 took most of a second to show and print.
constexpr int MaximumLineBreaks = 10000;

// The width (in pixels) of a line of text that does not wrap (preformatted, or styled not to
// wrap): the toolkit shapes, lays out and prints such a line whole, and a line of 10 MiB took
// seconds to show and longer to print; tabs under white-space: pre, each as wide as a tab stop,
// longer still.
constexpr int MaximumLineWidth = 65536;

// Combining marks on one character (accents, vowel signs): they stack where the character
// stands, so a million of them drew a million glyphs on the first page. Past this many the body
// is shown in its plain form, whose paragraphs are split after each such run (a split the
// outputs join again).
constexpr int MaximumMarks = 64;

// Runs of text of one format (the inline elements that change the format: links, spans, bold,
// colours): the layout switches formats at each, and printing writes each as a run of its own,
// some 50 microseconds apiece; 300,000 links took 12.9 s to show, 20,000 runs of one paragraph a
// second to print. The markup pass lets through as many inline elements (MaximumInlineElements),
// each of which makes one run at most: the reader spends up to 20 microseconds on each.
constexpr int MaximumFragments = 20000;
constexpr int MaximumInlineElements = MaximumFragments;

// Distinct character formats, and distinct fonts among them (family, size, weight, slant,
// stretch): the layout and printing look each format up, and open each font the first time it is
// used, a fraction of a millisecond to some milliseconds apiece; 2,000 spans of distinct font
// families took 2.2 s, 1,500 distinct weights and sizes four seconds.
constexpr int MaximumFormats = 5000;
constexpr int MaximumFonts = 100;

// Floats: pictures and tables placed to a side of the text (align, float). The layout checks every
// float against every line laid out beside it and every float before it, on the page and more so
// in print: 1,000 floated pictures took 5.6 s to print, 1,000 floated tables 13 s, and with
// 150,000 words after them the window most of a minute; 100 took a tenth of a second to print.
constexpr int MaximumFloats = 200;

// Characters of the number prefixes and suffixes of list items (-qt-list-number-prefix and
// -suffix), summed over the items: each item's marker is laid out again for it, so that 2,000
// items under a prefix and a suffix of 1,000 characters each took 2.9 s to print, 32,000 each
// 70 s. The ordinary marker is a number and a full stop.
constexpr int MaximumMarkerCharacters = 200000;

// Lines of a plain form shown as lines (paragraphs of it; a run of tabs counts as the lines it
// wraps onto): each costs the layout, the printing and the next opening of the body saved what a
// paragraph does, and a million took some seconds to show; 20,000 took two seconds to show, print,
// save and open again. The lines after them are joined, each line's end shown as a sign that every
// output but printing makes a line's end again (boundmarks.h), in paragraphs of a few thousand
// characters.
constexpr int MaximumPlainLines = 2000;

}  // namespace BodyBounds

// A body as a window shows it: the HTML the toolkit reads, and whether it is shown simplified:
// more than marks changed (boundmarks.h), so that the shown form, saved, would not store the
// body as it was (tags, pictures, values or sizes left out or bounded, or a budget for the whole
// body passed, so that it is shown in its plain form).
struct BoundedBody {
  QString html;             // what the toolkit reads
  bool simplified = false;  // more than marks changed
  bool plain = false;       // the plain form of the body's text (plainBody)
  // The body is one of pictures alone (and white space), shown simplified in a form that holds
  // none of them (its plain form): the window says the pictures are left out.
  bool picturesLeftOut = false;
  // The plain form was taken because the body's layout did not end in its time (LayoutTrial).
  bool laidOutTooSlowly = false;
};

// A body as every window shows it. First one linear pass that reads tags as the toolkit's reader
// does: inline elements nested past MaximumDepth, and tables past MaximumTableDepth, lose their
// tags (with the tags of what they hold), their text staying where it was; runs of text longer
// than MaximumWordLength without a break get a zero width space, and paragraphs longer than
// MaximumParagraphLength (pictures counted in) are split, both as marks that the outputs take out
// again (boundmarks.h), never before a character of white space; pictures past MaximumPictures
// lose their tags; cell spans, widths, heights, cell padding and spacing and borders out of
// bounds are set to the bound (a column span to what is left of its row's columns), and so are
// the sizes a style attribute or a style sheet names; an attribute whose value is a data:
// address, and a style attribute or style sheet naming one, lose their value; a style that would
// hide the text it styles (-qt-paragraph-type: empty, anywhere but on an element holding at most
// a line break) loses that declaration. Where an element that lost its tags would have begun a
// paragraph, or a table's cell, the text goes on on a new line (a line break). Where the markup
// would pass a budget for the whole body, or nests a block past MaximumDepth, the body is shown in
// its plain form: plainBody of its text as the toolkit's reader makes it, read from every element
// however deep. Then the toolkit reads what the pass let through into document (which must not be
// laid out yet: a new TextDocument, or one no window shows), and the document is walked
// (parsedbody.h), while the worker lays what the pass let through out (layouttrial.h; not for a
// TextDocument that reads no pictures, which is only written out again); past a budget for the
// whole body, or where that layout did not end in its time, the document is given the plain form
// of its own text instead (plainBody of its text without the marks). simplified is set whenever the body
// shown is not the body as it came; everything else is kept as it is, so a body within the bounds
// comes back unchanged (the same text) and document holds it as setHtml would have read it, the
// text of its joined lines, if any, marked as theirs (BoundMarks::markJoinedLines). Applying it
// twice changes nothing more.
BoundedBody boundBody(const QString &html, QTextDocument &document);

// The same, read into a document of the windows' kind (TextDocument) that the caller does not
// get: for a caller that hands the HTML on (a page joining bodies, a text edit of its own).
BoundedBody boundBody(const QString &html);

// A page that joins messages' header blocks and bodies in one text, read into document as
// boundBody reads a body, and then drawn only in its own places: every value of it that would
// draw a body over a header line, its own message's or another's, or out of sight is bounded
// (ParsedBody::keepInPlace). Where that changed anything, the page is told simplified: the form
// shown is not the bodies as they came. html is what the toolkit read, before those bounds; the
// page's text is the same with them as without.
BoundedBody boundPage(const QString &html, QTextDocument &document);
// The same, the page held to keep as the toolkit first read it (before it is walked or its layout
// waited for): nothing when keep refuses it, and the layout tried for it is then given up.
std::optional<BoundedBody> boundPage(const QString &html, QTextDocument &document,
                                     const std::function<bool(const QTextDocument &)> &keep);

// The plain form of a whole body from its text (a document's toPlainText or toRawText, or any
// text: paragraphs ended by U+2029 or a line feed, lines by U+2028, a table's cells and ends by
// U+FDD0 and U+FDD1, a picture U+FFFC): every character of it but pictures, white space as it stands, and
// every line's end a paragraph's; the first MaximumPlainLines lines as paragraphs and the rest as
// joined lines (boundmarks.h). It holds within the bounds of each element (their marks are put
// in) and is told simplified; the outputs give the text as it came (the ends of joined lines as
// line breaks), but printing, which prints joined lines as they are shown, once boundBody has read
// it into a document (whose signs are then marked as signs). It begins with simplifiedPartMark(),
// and where the text is of pictures alone, tells picturesLeftOut (as does boundBody of a page
// joining it with others).
BoundedBody plainBody(const QString &text);

// The HTML of boundBody.
QString boundedBodyHtml(const QString &html);

// The comment that goes before a body bounded on its own and shown simplified when a page joins
// it with others, and before the plain form of a body: boundBody tells such a page or form
// simplified too, and changes nothing else for it.
const QString &simplifiedPartMark();

// What a document (a body as it stands in a window, or a part of it) is printed or exported to a
// PDF file as on the device's pages (as the toolkit prints a document: 2 cm of margin on every
// side): walked at the page's width, as boundBody walks a body; past a budget of a shown body, or
// with a cell of an outermost table taller than MaximumCellHeight, or where printing it in the
// worker (layouttrial.h) does not end in its time, the plain form of its text is printed instead
// (simplified holds it, a document of the windows' kind). A body that is only long prints as it
// is: how many pages it takes is what the layout makes of it (BodyPrinting).
struct PrintedBody {
  std::unique_ptr<QTextDocument> simplified;  // null: the document as it is
};
PrintedBody boundPrintedBody(const QTextDocument &document, const QPagedPaintDevice &device);

// Prints a document on the device as the windows print it, in steps a window runs one at a time
// (between them it stays painted and may cancel): the document as it stands, or its plain form
// where the bounds of a printed body ask for it (boundPrintedBody), without the bounds' marks
// (BoundMarks::printableCopy); on the device's pages as the toolkit prints a document (a copy laid
// out at the page's size, 2 cm of margin, the page's number under it; of a printer, the pages of
// its range). First the copy is laid out, a few blocks a step, then each step prints a page. The
// toolkit lays a document out in fixed point of 2^31 / 64 device units (some 2,400 pages at 1,200
// dots an inch) and past that silently loses pages: a document whose layout reaches the range is
// not printed at all (nothing is written to the device), and the user is to be told, with
// mostPages. The device is opened for painting only once the layout is whole.
class BodyPrinting {
public:
  enum class Stage {
    LayingOut,     // the copy laid out up to laidOut()
    Printing,      // printedPages() of pages() printed
    Printed,       // every page printed, the device closed
    PastTheRange,  // the layout reached the toolkit's range: nothing printed
    Failed         // the device could not be painted on, or refused a new page
  };
  BodyPrinting(const QTextDocument &document, QPagedPaintDevice &device);
  ~BodyPrinting();
  BodyPrinting(const BodyPrinting &) = delete;
  BodyPrinting &operator=(const BodyPrinting &) = delete;

  // Does the next step (some tens of milliseconds of layout, or one page) and returns the stage
  // after it; a stage past Printing does nothing more.
  Stage step();
  Stage stage() const;
  // The pages are painted on device instead, of the same size and resolution as the device laid
  // out for (a file opened only once the layout is known to fit); before the first page.
  void printOn(QPagedPaintDevice &device);
  // Ends the painting on the device where pages were begun and not all printed (cancelled): the
  // caller discards what was written. The destructor does it too.
  void close();
  // The share of the copy's text laid out (0 to 1), the pages to print (once laid out) and those
  // printed, and the most pages of the device's size that the layout's range holds.
  double laidOut() const;
  int pages() const;
  int printedPages() const;
  int mostPages() const;

private:
  struct State;
  std::unique_ptr<State> m_state;
};

// Prints the document on the device in one go (BodyPrinting's steps one after the other). False,
// printing nothing, when its layout reaches the toolkit's range.
bool printBoundedBody(const QTextDocument &document, QPagedPaintDevice &device);

// The markup pass of boundBody alone (the body is not read by the toolkit nor walked): the bounds
// of each element, and the plain form where the markup passes a budget of the whole body.
BoundedBody boundMarkup(const QString &html);

// A name or subject as a message's header block shows it: cut to MaximumHeaderLength characters
// with an ellipsis after it when longer, otherwise unchanged.
QString boundedHeaderText(const QString &text);
