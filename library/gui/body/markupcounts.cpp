#include "markupcounts.h"

#include <QSet>

#include <optional>

namespace BodyMarkup {

namespace {

// What the reader's style sheets cost it for each element it reads, in units of some ten
// nanoseconds of its work (MaximumSheetWork): each selector tested (whatever its compound, the
// reader keeps no index of them); each test of an attribute of the compound (one more for each
// attribute the element holds, which the reader looks through); where the element holds it, a test
// of a word or a class (the reader splits the value at each blank, each part costing it one more),
// and of a text anywhere in the value (one more for each few characters of it); a selector that
// matches (the reader sorts the rules it applies), each declaration of its rule, and each value of a
// family list, which the reader reads again for each element; from an element a selector's last
// compound matches, each element up to the root (a descendant or a child combinator walks them),
// and back over the siblings before it (each sibling combinator looks at the one before, and "~"
// at each one before, the reader finding each sibling's place among its parent's elements anew, a
// step each).
constexpr double SelectorTested = 3;
constexpr double AttributeLooked = 1;
constexpr double AttributeHeld = 2;
constexpr double WordTested = 8;
constexpr double WordPart = 3;
constexpr double SubstringCharacters = 8;
constexpr double SelectorMatched = 36;
constexpr double DeclarationApplied = 10;
constexpr double FontValueApplied = 11;
constexpr double AncestorWalked = 9;
constexpr double SiblingTested = 3;
constexpr double SiblingStep = 1.0 / 12;

// An attribute of an element as the reader's tests of it cost: its value as kept, the parts the
// reader splits it into at its blanks, the characters it was written in (more than the value kept,
// where the reading cut it or it holds character references), and whether the value kept is whole.
struct HeldAttribute {
  const Attribute *attribute;
  int parts;
  int written;
  bool whole;
  // Its parts, read once the first test of a word asks for them.
  std::optional<QSet<QStringRef>> words = std::nullopt;
};

// The element's attributes as the reader keeps them (those with a value), each with what testing
// it costs.
std::vector<HeldAttribute> heldAttributes(const std::vector<Attribute> &attributes) {
  std::vector<HeldAttribute> held;
  for (const Attribute &attribute : attributes) {
    if (attribute.value.isEmpty())
      continue;
    const int size = attribute.value.size();
    const int written = attribute.start >= 0 ? std::max(attribute.end - attribute.start, size) : size;
    const bool whole = written <= size + 2;
    held.push_back(
        {&attribute, attribute.value.count(QLatin1Char(' ')) + 1 + (whole ? 0 : written - size), written, whole});
  }
  return held;
}

// The first attribute of the name among those held, or none.
HeldAttribute *heldAttribute(std::vector<HeldAttribute> &held, const QString &name) {
  for (HeldAttribute &each : held)
    if (each.attribute->key == name)
      return &each;
  return nullptr;
}

// Whether the attribute's value holds the word as one of the parts between its blanks.
bool holdsWord(HeldAttribute &held, const QString &word) {
  if (!held.words) {
    const QString &value = held.attribute->value;
    held.words.emplace();
    for (int start = 0; start <= value.size();) {
      int end = value.indexOf(QLatin1Char(' '), start);
      if (end < 0)
        end = value.size();
      held.words->insert(value.midRef(start, end - start));
      start = end + 1;
    }
  }
  return held.words->contains(QStringRef(&word));
}

// What testing the selector's last compound, and where it matches what follows from it, costs the
// reader on the element.
double selectorWork(const SheetSelector &selector, const SheetRule &rule, const StyledElement &element,
                    std::vector<HeldAttribute> &held) {
  double work = 0;
  for (const AttributeTest &test : selector.tests) {
    work += AttributeLooked + AttributeHeld * double(element.attributes.size());
    HeldAttribute *attribute = heldAttribute(held, test.name);
    if (attribute == nullptr && selector.unread) {
      // Any of the element's attributes may be the one tested, split as a word.
      int parts = 0;
      for (const HeldAttribute &each : held)
        parts = std::max(parts, each.written);
      work += WordTested + WordPart * parts;
      continue;
    }
    if (attribute == nullptr)
      return work;
    const QString &value = attribute->attribute->value;
    // A value kept in part, or holding references, is taken to pass any test of its text.
    const bool whole = attribute->whole;
    bool passes = true;
    switch (test.match) {
    case AttributeTest::Match::Present:
      break;
    case AttributeTest::Match::Equal:
      passes = !whole || value == test.value;
      break;
    case AttributeTest::Match::Word:
      work += WordTested + WordPart * attribute->parts;
      passes = !whole || holdsWord(*attribute, test.value);
      break;
    case AttributeTest::Match::Dash:
      passes = !whole || value == test.value ||
               (value.startsWith(test.value) && value.size() > test.value.size() &&
                value.at(test.value.size()) == QLatin1Char('-'));
      break;
    case AttributeTest::Match::Prefix:
      passes = !whole || value.startsWith(test.value);
      break;
    case AttributeTest::Match::Suffix:
      passes = !whole || value.endsWith(test.value);
      break;
    case AttributeTest::Match::Substring:
      work += attribute->written / SubstringCharacters;
      passes = !whole || value.contains(test.value);
      break;
    }
    if (!passes && !selector.unread)
      return work;
  }
  work += SelectorMatched + DeclarationApplied * rule.declarations + FontValueApplied * rule.fontValues;
  if (selector.ancestors > 0)
    work += AncestorWalked * element.depth;
  const double widest = element.widestIndex;
  work += selector.adjacent * (SiblingTested + SiblingStep * widest);
  work += selector.following * (SiblingTested * widest + SiblingStep * widest * widest / 2);
  return work;
}

}  // namespace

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
  // Whether a count besides the line's width grew: the body was within every budget before this
  // character (the pass ends at the first one passed), so an ordinary character can pass only the
  // budget of the line's width, which is all that is looked at then.
  bool counted = false;
  if (c == ParagraphBreak || (c == QLatin1Char('\n') && keepsLines)) {
    // A paragraph separator, and a line feed where the white space keeps lines, make a block.
    m_measure.lineWidth = 0;
    ++m_measure.blocks;
    counted = true;
  } else if (c == QChar::LineSeparator && keepsLines) {
    // Where the white space keeps lines, a line separator is a line break (else a blank).
    m_measure.lineWidth = 0;
    ++m_measure.lineBreaks;
    counted = true;
  } else if (!metrics.wraps()) {
    if (c == QLatin1Char('\t'))
      advance = std::max(advance, TabStop);
    m_measure.lineWidth += advance;
  }
  const double area = metrics.line() * advance;
  constexpr double ordinary = NormalLine * CharacterWidth * NormalFont;
  if (area > ordinary) {
    m_measure.extent += (area - ordinary) / ReferenceWidth;
    counted = true;
  }
  return counted ? withinBudgets() : m_measure.lineWidth <= BodyBounds::MaximumLineWidth;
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
    // The budget holds the cells of each outermost table, with the tables in it.
    if (m_tables.empty())
      m_tableCells = 0;
    TableGrid grid;
    grid.rowSpacing = facts.cellSpacing + 2 * facts.cellPadding + 2 * facts.border;
    m_tables.push_back(grid);
    m_measure.extent += std::max(0.0, facts.height) + 2 * facts.border + facts.cellSpacing + blockExtent;
    countFloat(facts, false);
    break;
  }
  case Kind::Row:
    countTableCells(cellWeight);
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
      countTableCells(cellWeight);
    }
    ++m_measure.blocks;
    m_measure.extent += blockExtent;
    break;
  case Kind::ListItem: {
    // The toolkit numbers a list's items again for each one added: the budget holds each list's
    // (the items outside every list counting as one list).
    qint64 &items = m_lists.empty() ? m_looseItems : m_lists.back().second;
    m_measure.listItems = std::max(m_measure.listItems, ++items);
    m_measure.markerCharacters += qint64(metrics.marker);
    ++m_measure.blocks;
    m_measure.extent += blockExtent;
    break;
  }
  default:
    if (type.display == Display::Block) {
      ++m_measure.blocks;
      m_measure.extent += blockExtent;
    }
    break;
  }
  return withinBudgets();
}

bool MarkupCounts::admitStyled(const StyledElement &element) {
  if (m_rules.isEmpty())
    return true;
  const std::vector<SheetSelector> &selectors = m_rules.selectors();
  double work = SelectorTested * double(selectors.size());
  std::vector<HeldAttribute> held = heldAttributes(element.attributes);
  // Past its name, the reader goes on only with the selectors that name the element or none.
  for (const std::vector<int> *tested : {&m_rules.anyElement(), &m_rules.selectorsOf(element.name)}) {
    for (const int index : *tested) {
      const SheetSelector &selector = selectors[static_cast<std::size_t>(index)];
      work += selectorWork(selector, m_rules.rules()[static_cast<std::size_t>(selector.rule)], element, held);
    }
  }
  m_measure.sheetWork += work;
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
  countTableCells(weight * (grid.cells() - grid.counted));
  grid.counted = grid.cells();
}

void MarkupCounts::countTableCells(qint64 count) {
  m_tableCells += count;
  m_measure.cells = std::max(m_measure.cells, m_tableCells);
}

void MarkupCounts::countFloat(const ElementFacts &facts, bool picture) {
  if ((picture && facts.alignedSide) || facts.style.floats || m_sheets.floats)
    ++m_measure.floats;
}

}  // namespace BodyMarkup
