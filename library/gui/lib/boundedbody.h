#pragma once

#include <QString>

// The bounds every window applies to a body before the toolkit reads it. A body (of a document,
// a message, a chain of messages, a revision) is written by another user, so it is outside input
// to whoever opens it; the toolkit's HTML reader and layout recurse per nesting level, lay out a
// line in time that grows with the square of its longest unbreakable word, and parse a picture's
// address again at every lookup. Within these bounds a body shows in about a second and cannot
// exhaust the stack; every character of its text stays.
namespace BodyBounds {

// Elements open inside one another (of any kind: blocks, lists, tables, their rows and cells,
// inline formatting). The toolkit's reader and layout recurse once per level and its close-tag
// search walks all of them: ten thousand levels ran the stack out, a few thousand held the
// window for seconds. The editor writes six levels for a paragraph in a table (html, body,
// table, row, cell, paragraph) and three more per table inside it; lists take two a level.
constexpr int MaximumDepth = 64;

// Tables open inside one another. The table layout lays each cell out again to measure it, for
// every table around it, so the cost of a cell's text grows by about 1.8 a level: sixteen levels
// of a few words took seconds, twenty half a minute. Four levels cost what a plain body costs
// two or three times over; a real document rarely puts a table in a table at all.
constexpr int MaximumTableDepth = 4;

// Characters of text without a place to break the line. Breaking a word costs time that grows
// with the square of its length (a word of 1 MiB took most of a minute); past this length a zero
// width space (U+200B) is put in, so the line may break inside the word and nothing is lost.
constexpr int MaximumWordLength = 256;

// Characters of text in one paragraph. The editor and the readers lay a paragraph out whole
// before they paint any of it, in time that grows faster than its length (a paragraph of 8 MiB
// held the window for minutes); a longer one is split where a line could break, as if a division
// began there (an empty "<div></div>": the text runs on in a new paragraph, formatting kept).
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
// height given as a bare number, a multiple of the font's, at most a hundredth of it) a style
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

}  // namespace BodyBounds

// The HTML of a body as every window shows it, in one linear pass that reads tags as the
// toolkit's reader does: elements nested past MaximumDepth, and tables past MaximumTableDepth,
// lose their tags (with the tags of what they hold), their text staying where it was; runs of
// text longer than MaximumWordLength without a break get a zero width space, and paragraphs
// longer than MaximumParagraphLength (pictures counted in) are split; pictures past
// MaximumPictures lose their tags; cell spans, widths and heights out of bounds are set to the
// bound (a column span to what is left of its row's columns), and so are the sizes a style
// attribute or a style sheet names; an attribute whose value
// is a data: address, and a style attribute or style sheet naming one, lose their value.
// Everything else is kept as it is, so a body within the bounds comes back unchanged (the same
// text). Applying it twice changes nothing more.
QString boundedBodyHtml(const QString &html);

// A name or subject as a message's header block shows it: cut to MaximumHeaderLength characters
// with an ellipsis after it when longer, otherwise unchanged.
QString boundedHeaderText(const QString &text);
