#pragma once

#include <QString>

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

// The width (px) a body is walked at against the budgets of the whole body: a window's ordinary
// width; the height of text narrower than half of it counts (ParsedBody::Measure::extent).
constexpr double WalkWidth = 640;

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
// of the window), every line counted where that is less than half a window and the text takes
// more lines there than at the window's width (the short text of a table's cells, a line at either
// width, is ordinary text), and where nothing is left each character that may begin a line taken
// to begin one. The toolkit lays a body out in
// fixed point and, past some 8.4 million pixels, loops for good; printing scales every size to
// the printer (twelve and a half times at 1,200 dots an inch) and loops the same way.
constexpr int MaximumExtent = 300000;

// Blocks (paragraphs, divisions, headings, list items, cells, rules, and each line of text that
// white-space: pre, pre-wrap or pre-line or a paragraph separator makes one): each costs the
// reader and the layout some microseconds, as many as the blocks (50,000 paragraphs took the
// reader 0.24 s and the layout 0.16 s, 100,000 paragraph separators a window 4.8 s), so that the
// layout worker's deadline bounds their time; the budget keeps a body without a worker within a
// few seconds. A report of 600 sections, each a heading and a table of 20 x 3, holds 37,200.
constexpr int MaximumBlocks = 50000;

// Items of one list: the toolkit numbers a list's items again for each one added, so that the
// items of one list cost it more the more there are: 2,000 took the reader 0.05 s, 4,000 a quarter
// of a second, 6,000 0.8 s, 8,000 1.6 s and 16,000 8 s. The items of many lists cost what their
// blocks do (400 lists of 100 items 0.4 s): the budget holds each list's. An index page of 2,500
// entries in one list stays within it.
constexpr int MaximumListItems = 4000;

// Cells and rows of one table (the toolkit pads every row with cells to the widest), with the
// tables inside it, a cell or row inside another table counting twice as much as one outside it
// (its layout is done again for each table around it); and the places of the tables' grids (rows
// times columns, spans included), summed over the tables. The toolkit lays a cell out in some 20
// to 60 microseconds, the more the wider its table (8,000 rows of 4 in 0.8 s, a table of 100 x
// 100 in 0.3 s, 200 x 200 in 1.5 s, 10 rows of 4,000 cells in 1.6 s), and the editors show and
// print it in about twice that: a table of 100 x 100 took 1.1 to 1.6 s to show and 1.6 to 2.6 s to
// export, one row of 90,000 cells half a minute. The cells of many tables cost what their blocks do
// (a report of 600 sections, each a heading and a table of 20 x 3, 48,000 cells and rows in all,
// 0.85 s; 1,200 sections 1.9 s): the budget of cells holds each table's. A grid's places cost
// memory, some 300 bytes each (200 rows of 100 cells spanning 100 columns each took 644 MiB,
// 1,000 rows of one cell spanning 100 columns 33 MiB and 0.3 s). Ordinary documents stay within
// them: a report of 600 sections (36,000 places), a table of 1,000 rows of 4 (5,000 cells and
// rows) or of 990 rows of 2.
constexpr int MaximumTableCells = 10000;
constexpr int MaximumTableSlots = 100000;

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

// The work of the style sheets (style elements), in units of some ten nanoseconds of the toolkit's
// reader (MarkupCounts weighs each part of it): the reader keeps no index of a sheet's rules, so
// that it tests every selector of every rule against every element it reads after the sheet, and
// applies the declarations of each rule that matches. A selector tested costs 3, a test of an
// attribute 1 and 2 for each attribute the element holds, a word or a class (~=, ".") 8 more and 3
// for each part of the value (the reader splits it every time), a matching selector 36 and each
// declaration of its rule 10; a descendant combinator 9 for each element up to the root; "~" looks
// back over every sibling before the element, finding each one's place among its parent's anew,
// so that its work grows with the cube of the siblings. 1,000 rules [title~="tN"] on 1,000 spans of
// ten such words took the reader 0.4 s, 3,000 on 3,000 3.5 s (13 s in a window), 10,000 on 8,000
// most of a minute; one rule "q ~ span" on 4,000 spans of one paragraph 7 s; 300 rules "* {...}"
// of 20 declarations on 3,000 spans 2.9 s. The budget is some three tenths of a second of the
// reader's; the editor's own sheet, or a few dozen rules on a document of a thousand pages, take a
// tenth of it.
constexpr double MaximumSheetWork = 30000000;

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

// The comment that goes before a body bounded on its own and shown simplified when a page joins
// it with others, and before the plain form of a body: boundBody tells such a page or form
// simplified too, and changes nothing else for it.
const QString &simplifiedPartMark();

// The comment that goes after simplifiedPartMark() in the plain form of a body of pictures alone
// (BoundedBody::picturesLeftOut).
const QString &picturesLeftOutMark();
