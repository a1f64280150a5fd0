#pragma once

#include "bodybounds.h"

#include <QString>
#include <QtGlobal>

#include <limits>

class QTextDocument;

// What the toolkit made of a body: its parsed document, every style sheet, attribute and unit
// resolved, walked without laying it out. The budgets of the whole body (bodybounds.h) are held
// against what the walk finds, not against a list of markup constructs: whatever spelling made a
// margin, a block, a narrow column or a font, the document holds it resolved.
namespace ParsedBody {

// The sums and counts of a parsed body that the layout's height and time grow with.
struct Measure {
  // Whether the walk went through the whole document: it stops at the first count past its
  // budget, so that it never costs more than the budgets allow (the figures are then partial).
  bool complete = true;
  // The height (px) the body may take beyond ordinary text, whatever width the layout gives each
  // part of it: each paragraph is taken at the least width the layout may give it (a table's
  // column what the toolkit's table layout must give it, whatever the other columns hold; a
  // paragraph what its margins and indents leave), its lines filled as the toolkit fills them,
  // and where no width is left every character that may begin a line is taken to begin one;
  // margins, padding, borders, spacings and pictures (at the size they are drawn) count whole.
  // Text given half a window's width at least, or taking no more lines than at the window's width
  // (the short text of a table's cells), is ordinary text, which counts only where its lines are
  // taller than the ordinary ones.
  double extent = 0;
  // The whole height (px) at the width given; the lines (and pictures, each counted twice) taller
  // than the tall line given and the tallest of the others; the tallest cell of an outermost
  // table: what printing on pages of that width comes to.
  double height = 0;
  double tallLines = 0;
  double tallestShortLine = 0;
  double tallestCell = 0;
  // Blocks (split paragraphs joined again), the items of the longest list, the cells and rows of
  // the outermost table that holds the most (with the tables in it, a cell inside another table
  // counting twice as much for each table around it), places of the tables' grids (rows times
  // columns), line breaks, runs of text of one format (the bounds' marks aside), distinct
  // character formats and distinct fonts.
  qint64 blocks = 0;
  qint64 listItems = 0;
  qint64 cells = 0;
  qint64 places = 0;
  qint64 lineBreaks = 0;
  qint64 fragments = 0;
  qint64 formats = 0;
  qint64 fonts = 0;
  // The width (px) of the line read so far that does not wrap (the markup pass alone counts it).
  double lineWidth = 0;
  // Floats (pictures and tables placed to a side, and the frames of floated pictures), and the
  // characters of the list items' number prefixes and suffixes (each laid out again for its item).
  qint64 floats = 0;
  qint64 markerCharacters = 0;
  // The work of the style sheets' rules, tested against every element read after them and applied
  // where they match (the markup pass alone counts it: the toolkit's document holds its outcome).
  double sheetWork = 0;
};

// The budgets of the whole body (bodybounds.h), each with the count of a Measure it holds. Both
// guards hold the same table: the markup pass counts into a Measure what it reads from the tags
// (blocks, list items, cells, places, line breaks, inline elements as runs, the extent, the width
// of a line that does not wrap and the work of the style sheets), the walk what the toolkit made
// (the same but the line's width and the style sheets' work, and formats and fonts besides); a
// count a guard does not read stays 0. A budget is added or changed here, counted in either guard
// or both, and pinned in tst_boundedbody by rows at the budget and one past it through each guard
// alone.
struct Budget {
  const char *name;
  double maximum;
  double (*count)(const Measure &);
};
inline constexpr Budget Budgets[] = {
    {"extent", BodyBounds::MaximumExtent, [](const Measure &m) { return m.extent; }},
    {"blocks", BodyBounds::MaximumBlocks, [](const Measure &m) { return double(m.blocks); }},
    {"list items", BodyBounds::MaximumListItems, [](const Measure &m) { return double(m.listItems); }},
    {"table cells", BodyBounds::MaximumTableCells, [](const Measure &m) { return double(m.cells); }},
    {"table places", BodyBounds::MaximumTableSlots, [](const Measure &m) { return double(m.places); }},
    {"line breaks", BodyBounds::MaximumLineBreaks, [](const Measure &m) { return double(m.lineBreaks); }},
    {"runs", BodyBounds::MaximumFragments, [](const Measure &m) { return double(m.fragments); }},
    {"formats", BodyBounds::MaximumFormats, [](const Measure &m) { return double(m.formats); }},
    {"fonts", BodyBounds::MaximumFonts, [](const Measure &m) { return double(m.fonts); }},
    {"line width", BodyBounds::MaximumLineWidth, [](const Measure &m) { return m.lineWidth; }},
    {"floats", BodyBounds::MaximumFloats, [](const Measure &m) { return double(m.floats); }},
    {"list marker characters", BodyBounds::MaximumMarkerCharacters,
     [](const Measure &m) { return double(m.markerCharacters); }},
    {"style sheet work", BodyBounds::MaximumSheetWork, [](const Measure &m) { return m.sheetWork; }},
};

// Walks the document (parsed, not laid out: its layout is never asked for) with the window's
// width of width pixels, counting the lines taller than tallLine; asks the document for the
// pictures that name no size (as the layout would). Stops at the first count past its budget.
Measure measure(const QTextDocument &document, double width, double tallLine = std::numeric_limits<double>::infinity());

// Whether the measure is complete and within every budget of a shown body (Budgets).
bool withinBudgets(const Measure &measure);

// Bounds every value of the parsed document that would draw its text, tables or floats outside
// their own place (above where the layout puts them, over what comes before or after, or out of
// the page), so that on a page of several messages no body covers or hides a header line, its own
// or another's, and its own text stays in sight. Below nothing, these are set to nothing: the
// margins above and below blocks, the margins of tables and floats, their padding and borders, a
// table's cell spacing and padding, a cell's own padding and borders, the indent of a block's first
// line, the spacing of letters and words (a proportional one below 100 %, 100 %). A line height
// below the height of the text it holds is made that height: a proportional one below 100 % is
// 100 %, a line distance below nothing nothing, and a fixed one lower than the line's text needs
// (of its fonts, the layout sets the text's baseline at four fifths of a fixed line: the ascent
// and leading need a fifth more, the descent five times its own; a picture in it needs more than
// any) is a minimum of the same height, so that the line is as tall as its text at least. A height
// below nothing of a table or a frame is none; a table placed to a side is laid out in the flow (the
// layout places the frame of the next message's header lines below floated pictures, not below
// floated tables, which would reach past their body). A background that is no plain colour (a gradient, a
// pattern) is taken off every block, run of text, cell, table and frame: it is the background of
// each message's header block alone (the block BoundMarks::headerHtml begins), which it is given,
// so that no body draws a block as a header is drawn. Everything else, and all of the text, stays
// as it is. Returns whether anything of the bodies was changed (the headers' background aside).
// Laid out or not, the document is changed as a document no window edits: without undo, its
// modified state kept.
bool keepInPlace(QTextDocument &document);

}  // namespace ParsedBody
