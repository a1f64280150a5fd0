#include "markupcounts.h"

namespace BodyMarkup {

Metrics metricsOf(const QString &name, const ElementFacts &facts, const Metrics &around, const StyleFacts &sheets) {
  Metrics metrics = around;
  const bool heading = name.size() == 2 && name.at(0) == QLatin1Char('h') && name.at(1) >= QLatin1Char('1') &&
                       name.at(1) <= QLatin1Char('6');
  if (heading || name == QLatin1String("big") || (name == QLatin1String("font") && facts.fontSize))
    metrics.font = std::max(metrics.font, LargeFont);
  if (name == QLatin1String("pre"))
    metrics.whiteSpace = WhiteSpace::Pre;
  if (facts.noWrap)
    metrics.whiteSpace = WhiteSpace::NoWrap;
  metrics.apply(facts.style, true);
  metrics.apply(sheets, false);
  return metrics;
}

bool MarkupCounts::admitCharacter(QChar c, const Metrics &metrics, bool keepsLines) {
  if (countMark(c) > BodyBounds::MaximumMarks)
    return false;
  const bool blank = isBreak(c);
  double advance = CharacterWidth * metrics.font + metrics.letterSpacing + (blank ? metrics.wordSpacing : 0);
  if (c == ParagraphBreak || (c == QLatin1Char('\n') && keepsLines)) {
    // A paragraph separator, and a line feed where the white space keeps lines, make a block.
    m_measure.lineWidth = 0;
    ++m_measure.blocks;
  } else if (c == QChar::LineSeparator && keepsLines) {
    // Where the white space keeps lines, a line separator is a line break (else a blank).
    m_measure.lineWidth = 0;
    ++m_measure.lineBreaks;
  } else if (!metrics.wraps()) {
    if (c == QLatin1Char('\t'))
      advance = std::max(advance, TabStop);
    m_measure.lineWidth += advance;
  }
  const double area = metrics.line() * advance;
  constexpr double ordinary = NormalLine * CharacterWidth * NormalFont;
  if (area > ordinary)
    m_measure.extent += (area - ordinary) / ReferenceWidth;
  return withinBudgets();
}

bool MarkupCounts::admitVoid(const QString &name, const ElementFacts &facts, const Metrics &metrics) {
  if (name == QLatin1String("img")) {
    m_measure.extent += PictureLines * (facts.height >= 0  ? facts.height
                                        : facts.width >= 0 ? facts.width
                                                           : PictureHeight);
    countFloat(facts, true);
  } else if (name == QLatin1String("br")) {
    ++m_measure.lineBreaks;
    m_measure.extent += std::max(0.0, metrics.line() - NormalLine);
    m_measure.lineWidth = 0;
  } else if (name == QLatin1String("hr")) {
    ++m_measure.blocks;
  }
  return withinBudgets();
}

bool MarkupCounts::admit(ElementType type, const ElementFacts &facts, const Metrics &metrics, int keptTables) {
  const double line = metrics.line();
  Length margin = facts.style.margin;
  Length padding = facts.style.padding;
  Length border = facts.style.border;
  margin.take(m_sheets.margin);
  padding.take(m_sheets.padding);
  border.take(m_sheets.border);
  const double spacing = 2 * (margin.at(line) + padding.at(line) + border.at(line));
  const double blockExtent = std::max(0.0, spacing - OrdinarySpacing) + std::max(0.0, line - NormalLine);
  // An inline element costs the reader some microseconds, whatever it holds.
  if (type.display == Display::Inline)
    ++m_measure.fragments;
  // A cell inside another table is laid out again for each table around it.
  const int cellWeight = 1 << std::clamp(keptTables - 1, 0, 20);
  switch (type.kind) {
  case Kind::Table: {
    TableGrid grid;
    grid.rowSpacing = facts.cellSpacing + 2 * facts.cellPadding + 2 * facts.border;
    m_tables.push_back(grid);
    m_measure.extent += std::max(0.0, facts.height) + 2 * facts.border + facts.cellSpacing + blockExtent;
    countFloat(facts, false);
    break;
  }
  case Kind::Row:
    m_measure.cells += cellWeight;
    if (!m_tables.empty()) {
      TableGrid &grid = m_tables.back();
      const qint64 before = grid.places();
      ++grid.rows;
      grid.columns = 0;
      m_measure.places += grid.places() - before;
      countCells(grid, cellWeight);
      m_measure.extent += grid.rowSpacing;
    }
    break;
  case Kind::Cell:
  case Kind::HeaderCell:
    if (!m_tables.empty()) {
      TableGrid &grid = m_tables.back();
      const qint64 before = grid.places();
      grid.columns += facts.colspan;
      grid.widest = std::max(grid.widest, grid.columns);
      grid.spanned = std::max(grid.spanned, grid.rows - 1 + facts.rowspan);
      grid.spannedColumns += facts.colspan - 1;
      m_measure.places += grid.places() - before;
      countCells(grid, cellWeight);
    } else {
      m_measure.cells += cellWeight;
    }
    ++m_measure.blocks;
    m_measure.extent += blockExtent;
    break;
  case Kind::ListItem:
    ++m_measure.listItems;
    m_measure.markerCharacters += qint64(metrics.marker);
    ++m_measure.blocks;
    m_measure.extent += blockExtent;
    break;
  default:
    if (type.display == Display::Block) {
      ++m_measure.blocks;
      m_measure.extent += blockExtent;
    }
    break;
  }
  return withinBudgets();
}

int MarkupCounts::countMark(QChar c) {
  if (c.isMark())
    ++m_marks;
  else if (c.unicode() != 0x200b)
    m_marks = 0;
  return m_marks;
}

void MarkupCounts::countCells(TableGrid &grid, int weight) {
  m_measure.cells += weight * (grid.cells() - grid.counted);
  grid.counted = grid.cells();
}

void MarkupCounts::countFloat(const ElementFacts &facts, bool picture) {
  if ((picture && facts.alignedSide) || facts.style.floats || m_sheets.floats)
    ++m_measure.floats;
}

}  // namespace BodyMarkup
