#pragma once

#include "bodystyle.h"
#include "markupreader.h"
#include "parsedbody.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <vector>

// The budgets count what a body may take of the layout's height, in pixels, beyond ordinary text:
// each element's and each character's share estimated from the sizes its tags and styles name,
// never below what the toolkit makes of them at a window of ReferenceWidth pixels.
namespace BodyMarkup {

constexpr double NormalFont = 16;     // the font size (px) of text that names none
constexpr double LargeFont = 40;      // of a heading, <big> or <font size>: the largest they give
constexpr double LineSpacing = 1.25;  // a line's height, in font sizes
constexpr double NormalLine = NormalFont * LineSpacing;
constexpr double CharacterWidth = 0.6;                    // a character's advance, in font sizes, on the average
constexpr double ReferenceWidth = BodyBounds::WalkWidth;  // the width (px) text is laid out at
constexpr double OrdinarySpacing = 48;                    // margins, padding and borders above and below a block
// A picture that names no size shows at its own: the program's icons and the missing picture are
// small, a picture of the reader's own directories may be larger (as the reader chose it).
constexpr double PictureHeight = 100;
// A picture wider than the line takes its height twice: the line before it, where it did not fit,
// grows to its height too.
constexpr double PictureLines = 2;
constexpr double TabStop = 80;  // the toolkit's distance between tab stops (px)

// How an element's text is laid out, as far as the budgets go: the largest the element's tags,
// styles and the style sheets may make each size.
struct Metrics {
  double font = NormalFont;
  double lineHeight = 0;  // a fixed line height (px)
  double lineFactor = 1;  // a line height as a multiple of the font's
  double letterSpacing = 0;
  double wordSpacing = 0;
  WhiteSpace whiteSpace = WhiteSpace::Wrap;
  double marker = 0;  // characters of the number prefix and suffix of a list's items

  double line() const { return std::max(lineHeight, lineFactor * font * LineSpacing); }
  bool wraps() const { return whiteSpace == WhiteSpace::Wrap; }

  // As styled: the style's sizes where it names them, and no less than the other's (a style
  // sheet's, which may style any element).
  void apply(const StyleFacts &style, bool own) {
    if (own && style.fontPixels > 0)
      font = style.fontPixels;
    else
      font = std::max(font, style.fontPixels);
    if (style.largerFont)
      font = std::max(font, LargeFont);
    lineHeight = std::max(lineHeight, style.lineHeight);
    lineFactor = std::max(lineFactor, style.lineFactor);
    letterSpacing = std::max(letterSpacing, style.letterSpacing.at(font * LineSpacing));
    wordSpacing = std::max(wordSpacing, style.wordSpacing.at(font * LineSpacing));
    marker = std::max(marker, style.markerLength);
    if (own && style.whiteSpace != WhiteSpace::Unset)
      whiteSpace = style.whiteSpace;
    else if (!own && style.whiteSpace == WhiteSpace::NoWrap)
      whiteSpace = WhiteSpace::NoWrap;
  }
};

// What an element's start tag names of its size (the values as kept).
struct ElementFacts {
  StyleFacts style;
  double height = -1;  // the height attribute, -1: none
  double width = -1;   // the width attribute, -1: none
  int colspan = 1;
  int rowspan = 1;
  double cellPadding = 0;
  double cellSpacing = 0;
  double border = 0;
  bool noWrap = false;       // a nowrap attribute
  bool fontSize = false;     // a size attribute
  bool alignedSide = false;  // an align attribute of left or right
};

// A table as its rows and cells are read: the places of its grid so far.
struct TableGrid {
  double rowSpacing = 0;  // what each row adds: cell spacing, padding and borders
  int rows = 0;
  int columns = 0;  // of the current row
  int widest = 0;
  int spanned = 0;  // rows a cell spans down to
  // The columns cells spanning more than one cover besides their own, and the cells of the table
  // counted so far.
  qint64 spannedColumns = 0;
  qint64 counted = 0;
  qint64 places() const { return qint64(std::max(rows, spanned)) * widest; }
  // The cells the toolkit makes of the grid: one for every place of its rows no column span covers,
  // every row padded to the widest (a row span, which the toolkit cuts at the last row, is taken
  // to cover its own row only).
  qint64 cells() const { return qint64(rows) * widest - spannedColumns; }
};

// How the text of a kept element of the name (in lower case) is laid out: as the element around
// it (around), with what the element's kind, attributes and style attribute name, and what the
// style sheets name (sheets).
Metrics metricsOf(const QString &name, const ElementFacts &facts, const Metrics &around, const StyleFacts &sheets);

// An element the reader reads, as the rules of the style sheets are tested against it: its name
// (lower case) and attributes, the elements around it (the body's own included), which of its
// parent's elements it is (0: the first), and the most elements before it of its own parent's
// or of the parent of an element around it (what a sibling combinator may look back over).
struct StyledElement {
  const QString &name;
  const std::vector<Attribute> &attributes;
  int depth = 0;
  int index = 0;
  int widestIndex = 0;
};

// What the markup counts into the budgets of the whole body (ParsedBody::Budgets): the extent,
// blocks, list items, cells, places, line breaks, the width of the line that does not wrap read
// so far, inline elements (as runs of text), floats and the work of the style sheets. Each count is
// given how the text it counts is laid out (metricsOf); what the style sheets name (sheets) may
// style any element.
class MarkupCounts {
public:
  explicit MarkupCounts(const StyleFacts &sheets) : m_sheets(sheets) {}

  // Counts a character of text (shown, laid out as metrics, keepsLines where its white space
  // keeps line feeds) into the budgets: what its line takes beyond ordinary text, and the width of
  // a line that does not wrap; false when that passes a budget.
  bool admitCharacter(QChar c, const Metrics &metrics, bool keepsLines);
  // Counts a picture, line break or rule (shown, in text laid out as metrics) into the budgets;
  // false when that passes one of them.
  bool admitVoid(const QString &name, const ElementFacts &facts, const Metrics &metrics);
  // Counts an element the reader opens (kept and shown, laid out as metrics, inside keptTables
  // kept tables) into the budgets; false when that passes one of them.
  bool admit(ElementType type, const ElementFacts &facts, const Metrics &metrics, int keptTables);

  // A style sheet the reader reads from here on (its text as the reader reads it): its rules are
  // tested against every element read after it.
  void takeSheet(const QString &css) { m_rules.read(css); }
  // Counts the work of the rules of the style sheets read so far on an element the reader reads
  // (whether shown or not) into the budgets; false when that passes one of them.
  bool admitStyled(const StyledElement &element);

  // Where a block begins or ends: the line that does not wrap, and the run of marks on one
  // character, end there.
  void blockBoundary() {
    m_measure.lineWidth = 0;
    m_marks = 0;
  }
  // A kept table was closed, keptTables left open: its grid is counted whole.
  void tableClosed(int keptTables) {
    if (!m_tables.empty() && static_cast<int>(m_tables.size()) > keptTables)
      m_tables.pop_back();
  }
  // A list (ul, ol), kept and shown, was opened as the index-th element open: the items read until
  // it closes are its own.
  void listOpened(int index) { m_lists.emplace_back(index, 0); }
  // The index-th element open was closed: the lists it held end with it.
  void elementClosed(int index) {
    while (!m_lists.empty() && m_lists.back().first >= index)
      m_lists.pop_back();
  }

private:
  bool withinBudgets() const { return ParsedBody::withinBudgets(m_measure); }

  // Counts the character into the run of combining marks on one character, and returns the marks
  // of the run (0 for a character that is none). The zero width spaces that the bounds put in go
  // uncounted, as the places where a pass put one in.
  int countMark(QChar c);

  // Counts the cells the toolkit makes of the table's grid as it stands into the budget (a cell
  // that spans places counts once, the padding of every row to the widest as cells).
  void countCells(TableGrid &grid, int weight);
  // Counts cells and rows of the outermost table read now.
  void countTableCells(qint64 count);

  // Counts a picture or a table placed to a side (a picture by its align attribute, either by its
  // style or, where a style sheet floats anything, whatever it says) into the floats' budget.
  void countFloat(const ElementFacts &facts, bool picture);

  StyleFacts m_sheets;
  SheetRules m_rules;
  ParsedBody::Measure m_measure;
  int m_marks = 0;                  // combining marks on the character read last
  std::vector<TableGrid> m_tables;  // the grids of the kept tables open
  qint64 m_tableCells = 0;          // of the outermost table read now
  // The lists open (the index of each one's element among those open, and its items so far), and
  // the items read outside every list.
  std::vector<std::pair<int, qint64>> m_lists;
  qint64 m_looseItems = 0;
};

}  // namespace BodyMarkup
