#include "parsedbody.h"

#include "bodybounds.h"
#include "boundmarks.h"

#include <QBrush>
#include <QFont>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <vector>

namespace ParsedBody {

namespace {

using namespace BodyBounds;

// What ordinary text takes of the height, and counts into no budget: a block's margins, padding
// and borders up to OrdinaryBlockSpacing and one line of OrdinaryBlockLine, and for each
// character OrdinaryCharacterShare (a character of 0.6 of a 16 px font on a line of 20 px, at a
// window of 640 px). The window's own font takes less.
constexpr double OrdinaryBlockSpacing = 48;
constexpr double OrdinaryBlockLine = 20;
constexpr double OrdinaryCharacterShare = 0.6 * 16 * 20 / 640;
// The least width (px) at which a paragraph's text counts as ordinary text: half a window's.
constexpr double OrdinaryWidth = 320;

// How a block's text takes lines, whatever its width: read once, laid out at any width after.
struct BlockFigures {
  double top = 0;         // margin above (px, never below 0)
  double bottom = 0;      // margin below
  double sideLoss = 0;    // the width its margins and indents take from its text
  double textIndent = 0;  // of its first line
  double lineHeight = 0;  // of its tallest line of text
  bool wraps = true;      // false: lines end only where the text ends one
  qint64 segments = 1;    // parts the text's line breaks make
  qint64 units = 0;       // characters and pictures that may each begin a line
  double advance = 0;     // of the whole text, pictures included
  double widestWord = 0;  // of the widest run without a place to break
  double widestUnit = 0;  // of the widest character or picture
  double widestSegment = 0;
  double pictures = 0;       // the heights of its pictures, added
  int tallPictures = 0;      // pictures taller than the walk's tall line
  double shortPictures = 0;  // the tallest of the others
  qint64 characters = 0;
  bool top_level = false;  // a block of the document's own flow, at the window's width
};

struct TableFigures;

// What a frame or a cell holds, in order: blocks and tables (indices into the walk's lists).
struct Flow {
  std::vector<std::pair<bool, int>> items;  // (is a table, index)
};

struct CellFigures {
  int row = 0;
  int column = 0;
  int rowSpan = 1;
  int columnSpan = 1;
  double left = 0, right = 0, top = 0, bottom = 0;  // padding and borders
  Flow flow;
};

struct TableFigures {
  int rows = 0;
  int columns = 0;
  double border = 0;
  double spacing = 0;
  double framePadding = 0;
  double marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
  QTextLength width;
  double height = 0;  // a fixed height, 0: none
  QVector<QTextLength> constraints;
  std::vector<CellFigures> cells;
};

// The widths a flow needs: its widest run without a break (the least width it can be given while
// breaking at word boundaries), its widest character or picture (the least while breaking
// anywhere), and its widest line unbroken.
struct FlowWidths {
  double word = 0;
  double unit = 0;
  double natural = 0;
};

// A font's figures, read once for each distinct font.
struct FontFigures {
  double lineSpacing = 0;
  double em = 0;
  std::array<double, 256> advances{};
};

// A character format's figures, read once for each format the document's text uses.
struct FormatFigures {
  int font = -1;
  bool marked = false;
  bool picture = false;
  bool floated = false;  // a picture placed to a side: a float of its own frame
  double pictureWidth = 0;
  double pictureHeight = 0;
  double letterFactor = 1;
  double letterSpacing = 0;
  double wordSpacing = 0;
};

bool isBlank(QChar c) { return c.isSpace() && c != QChar::Nbsp && c != QChar::LineSeparator; }

class Walk {
public:
  Walk(const QTextDocument &document, double tallLine) : m_document(document), m_tallLine(tallLine) {}

  Measure run(double width) {
    m_measure = Measure();
    m_width = width;
    QTextFrame *root = m_document.rootFrame();
    const QTextFrameFormat format = root->frameFormat();
    const Flow flow = readFlow(root->begin(), 0);
    if (!m_measure.complete)
      return m_measure;
    const double frame = 2 * (std::max(0.0, format.border()) + std::max(0.0, format.padding()));
    const double available = width - std::max(0.0, format.leftMargin()) - std::max(0.0, format.rightMargin()) - frame;
    const double around = std::max(0.0, format.topMargin()) + std::max(0.0, format.bottomMargin()) + frame;
    const Extent extent = flowExtent(flow, available, true);
    m_measure.height = around + extent.height;
    m_measure.extent = std::max(0.0, around - OrdinaryBlockSpacing) + extent.excess;
    return m_measure;
  }

private:
  // --- reading: the counts, and each block's figures -----------------------------------------

  // Stops the walk when a count is past its budget.
  bool within() {
    m_measure.complete = withinBudgets(m_measure);
    return m_measure.complete;
  }

  Flow readFlow(QTextFrame::iterator it, int depth) {
    Flow flow;
    for (; !it.atEnd() && m_measure.complete; ++it) {
      if (QTextFrame *frame = it.currentFrame()) {
        if (auto *table = qobject_cast<QTextTable *>(frame))
          flow.items.emplace_back(true, readTable(table, depth + 1));
        else
          readFrame(frame, depth, flow);
      } else {
        flow.items.emplace_back(false, readBlock(it.currentBlock()));
      }
    }
    return flow;
  }

  // A frame other than a table (a float): its content in the flow around it, its margins,
  // padding and border as a block's.
  void readFrame(QTextFrame *frame, int depth, Flow &flow) {
    const QTextFrameFormat format = frame->frameFormat();
    countFloat(format);
    BlockFigures around;
    around.top = std::max(0.0, format.topMargin()) + 2 * std::max(0.0, format.border() + format.padding()) +
                 std::max(0.0, format.height().type() == QTextLength::FixedLength ? format.height().rawValue() : 0.0);
    around.bottom = std::max(0.0, format.bottomMargin());
    around.segments = 0;
    m_blocks.push_back(around);
    flow.items.emplace_back(false, static_cast<int>(m_blocks.size()) - 1);
    const Flow inner = readFlow(frame->begin(), depth);
    flow.items.insert(flow.items.end(), inner.items.begin(), inner.items.end());
  }

  int readTable(QTextTable *table, int depth) {
    TableFigures figures;
    const QTextTableFormat format = table->format();
    countFloat(format);
    figures.rows = table->rows();
    figures.columns = table->columns();
    m_measure.places += qint64(figures.rows) * figures.columns;
    if (!within())
      return -1;
    figures.border = std::max(0.0, format.border());
    figures.spacing = std::max(0.0, format.cellSpacing());
    figures.framePadding = std::max(0.0, format.padding());
    figures.marginLeft = std::max(0.0, format.leftMargin());
    figures.marginRight = std::max(0.0, format.rightMargin());
    figures.marginTop = std::max(0.0, format.topMargin());
    figures.marginBottom = std::max(0.0, format.bottomMargin());
    figures.width = format.width();
    if (format.height().type() == QTextLength::FixedLength)
      figures.height = std::max(0.0, format.height().rawValue());
    figures.constraints = format.columnWidthConstraints();
    figures.constraints.resize(figures.columns);
    const double padding = std::max(0.0, format.cellPadding());
    // A cell inside another table is laid out again for each table around it; a row costs as a
    // cell does.
    const qint64 weight = qint64(1) << std::min(depth - 1, 20);
    // The budget holds the cells of each outermost table, with the tables in it.
    if (depth == 1)
      m_tableCells = 0;
    countTableCells(weight * figures.rows);
    for (int row = 0; row < figures.rows && m_measure.complete; ++row) {
      for (int column = 0; column < figures.columns && m_measure.complete; ++column) {
        const QTextTableCell cell = table->cellAt(row, column);
        if (!cell.isValid() || cell.row() != row || cell.column() != column)
          continue;
        countTableCells(weight);
        if (!within())
          break;
        const QTextTableCellFormat cellFormat = cell.format().toTableCellFormat();
        const auto side = [&](int paddingProperty, int borderProperty) {
          const double own =
              cellFormat.hasProperty(paddingProperty) ? cellFormat.doubleProperty(paddingProperty) : padding;
          return std::max(0.0, own) + std::max(0.0, cellFormat.doubleProperty(borderProperty));
        };
        CellFigures figuresOfCell;
        figuresOfCell.row = row;
        figuresOfCell.column = column;
        figuresOfCell.rowSpan = std::max(1, cell.rowSpan());
        figuresOfCell.columnSpan = std::max(1, cell.columnSpan());
        figuresOfCell.left = side(QTextFormat::TableCellLeftPadding, QTextFormat::TableCellLeftBorder);
        figuresOfCell.right = side(QTextFormat::TableCellRightPadding, QTextFormat::TableCellRightBorder);
        figuresOfCell.top = side(QTextFormat::TableCellTopPadding, QTextFormat::TableCellTopBorder);
        figuresOfCell.bottom = side(QTextFormat::TableCellBottomPadding, QTextFormat::TableCellBottomBorder);
        figuresOfCell.flow = readFlow(cell.begin(), depth);
        figures.cells.push_back(std::move(figuresOfCell));
      }
    }
    m_tables.push_back(std::move(figures));
    return static_cast<int>(m_tables.size()) - 1;
  }

  // Counts cells and rows of the outermost table read now.
  void countTableCells(qint64 count) {
    m_tableCells += count;
    m_measure.cells = std::max(m_measure.cells, m_tableCells);
  }

  // Counts a frame placed to a side (a float) into its budget.
  void countFloat(const QTextFrameFormat &format) {
    if (format.position() != QTextFrameFormat::InFlow) {
      ++m_measure.floats;
      within();
    }
  }

  int readBlock(const QTextBlock &block) {
    BlockFigures figures;
    // A paragraph split by the bounds (boundmarks.h) is one paragraph of the body's.
    if (!BoundMarks::isMarked(block.charFormat()))
      ++m_measure.blocks;
    QTextList *list = block.textList();
    if (list != nullptr) {
      // The toolkit numbers a list's items again for each one added: the budget holds each list's.
      m_measure.listItems = std::max(m_measure.listItems, ++m_listItems[list]);
      // The item's marker is laid out for it: its number between the list's prefix and suffix.
      const QTextListFormat listFormat = list->format();
      m_measure.markerCharacters += listFormat.numberPrefix().size() + listFormat.numberSuffix().size();
    }
    within();
    const QTextBlockFormat format = block.blockFormat();
    figures.top = std::max(0.0, format.topMargin());
    figures.bottom = std::max(0.0, format.bottomMargin());
    const int indent = format.indent() + (list != nullptr ? list->format().indent() : 0);
    figures.sideLoss = std::max(0.0, format.leftMargin()) + std::max(0.0, format.rightMargin()) +
                       std::max(0, indent) * m_document.indentWidth();
    figures.textIndent = std::max(0.0, format.textIndent());
    figures.wraps = !format.nonBreakableLines();

    double lineHeight = 0;
    double segment = 0;
    double word = 0;
    for (auto it = block.begin(); !it.atEnd() && m_measure.complete; ++it) {
      const QTextFragment fragment = it.fragment();
      const FormatFigures &own = formatFigures(fragment);
      if (!m_measure.complete)
        break;
      // A mark of the bounds is a place to break the line.
      if (own.marked) {
        word = 0;
        continue;
      }
      // A run of text begins where the format changes, paragraph after paragraph.
      if (fragment.charFormatIndex() != m_previousFormat) {
        m_previousFormat = fragment.charFormatIndex();
        ++m_measure.fragments;
        within();
      }
      const FontFigures &font = m_fonts[static_cast<std::size_t>(own.font)];
      lineHeight = std::max(lineHeight, font.lineSpacing);
      const QString text = fragment.text();
      if (own.picture) {
        if (own.floated) {
          m_measure.floats += text.size();
          within();
        }
        for (int i = 0; i < text.size(); ++i) {
          figures.pictures += own.pictureHeight;
          if (own.pictureHeight > m_tallLine)
            ++figures.tallPictures;
          else
            figures.shortPictures = std::max(figures.shortPictures, own.pictureHeight);
          ++figures.units;
          figures.advance += own.pictureWidth;
          segment += own.pictureWidth;
          figures.widestUnit = std::max(figures.widestUnit, own.pictureWidth);
          word = 0;
        }
        continue;
      }
      figures.characters += text.size();
      for (const QChar c : text) {
        if (c == QChar::LineSeparator) {
          ++figures.segments;
          ++m_measure.lineBreaks;
          figures.widestSegment = std::max(figures.widestSegment, segment);
          segment = 0;
          word = 0;
          continue;
        }
        if (c.unicode() == 0x200b)
          word = 0;
        if (c.isLowSurrogate() || c.unicode() == 0x200b || c.isMark())
          continue;
        const ushort u = c.unicode();
        double advance = u < 256 ? font.advances[u] : font.em;
        advance = advance * own.letterFactor + own.letterSpacing;
        if (isBlank(c)) {
          advance += own.wordSpacing;
          word = 0;
        } else {
          ++figures.units;
          word += advance;
          figures.widestWord = std::max(figures.widestWord, word);
          figures.widestUnit = std::max(figures.widestUnit, advance);
        }
        figures.advance += advance;
        segment += std::max(0.0, advance);
      }
      within();
    }
    figures.widestSegment = std::max(figures.widestSegment, segment);
    if (lineHeight == 0 && m_measure.complete) {
      const int font = fontOf(block.charFormat());
      if (font >= 0)
        lineHeight = m_fonts[static_cast<std::size_t>(font)].lineSpacing;
    }
    figures.lineHeight = lineOf(format, lineHeight);
    m_blocks.push_back(figures);
    return static_cast<int>(m_blocks.size()) - 1;
  }

  // The height of a line of text whose fonts take lineHeight, as the block's format sets it.
  static double lineOf(const QTextBlockFormat &format, double lineHeight) {
    const double value = std::max(0.0, format.lineHeight());
    switch (format.lineHeightType()) {
    case QTextBlockFormat::ProportionalHeight:
      return lineHeight * value / 100;
    case QTextBlockFormat::FixedHeight:
      return value;
    case QTextBlockFormat::MinimumHeight:
      return std::max(lineHeight, value);
    case QTextBlockFormat::LineDistanceHeight:
      return lineHeight + value;
    default:
      return lineHeight;
    }
  }

  const FormatFigures &formatFigures(const QTextFragment &fragment) {
    const int index = fragment.charFormatIndex();
    auto found = m_formats.find(index);
    if (found != m_formats.end())
      return *found;
    FormatFigures figures;
    const QTextCharFormat format = fragment.charFormat();
    figures.marked = BoundMarks::isMarked(format);
    // The formats the bounds make (of their marks, of joined lines) are none of the body's.
    if (!figures.marked && !BoundMarks::holdsSigns(format)) {
      ++m_measure.formats;
      within();
    }
    figures.font = fontOf(format);
    if (figures.font >= 0 && format.hasProperty(QTextFormat::FontLetterSpacing)) {
      const double spacing = format.fontLetterSpacing();
      if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing)
        figures.letterSpacing = std::max(0.0, spacing);
      else
        figures.letterFactor = std::max(1.0, spacing / 100);
    }
    figures.wordSpacing = std::max(0.0, format.fontWordSpacing());
    if (format.isImageFormat()) {
      pictureSize(format.toImageFormat(), figures);
      const auto *frame = qobject_cast<const QTextFrame *>(m_document.objectForFormat(format));
      figures.floated = frame != nullptr && frame->frameFormat().position() != QTextFrameFormat::InFlow;
    }
    if (figures.font < 0)
      figures.font = 0;
    return *m_formats.insert(index, figures);
  }

  // The size a picture is drawn at: the size its format gives, or its own (of the picture the
  // document shows for its name), as the toolkit sizes it.
  void pictureSize(const QTextImageFormat &format, FormatFigures &figures) const {
    figures.picture = true;
    const bool hasWidth = format.hasProperty(QTextFormat::ImageWidth);
    const bool hasHeight = format.hasProperty(QTextFormat::ImageHeight);
    double width = hasWidth ? format.width() : 0;
    double height = hasHeight ? format.height() : 0;
    if (!hasWidth || !hasHeight) {
      const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
      QSizeF own;
      if (resource.canConvert<QImage>()) {
        const QImage image = resource.value<QImage>();
        own = QSizeF(image.size()) / std::max(1.0, image.devicePixelRatio());
      } else if (resource.canConvert<QPixmap>()) {
        const QPixmap pixmap = resource.value<QPixmap>();
        own = QSizeF(pixmap.size()) / std::max(1.0, pixmap.devicePixelRatio());
      }
      if (own.isEmpty())
        own = QSizeF(16, 16);  // what the toolkit draws for a picture it has not
      if (!hasWidth)
        width = hasHeight ? height * own.width() / std::max(1.0, own.height()) : own.width();
      if (!hasHeight)
        height = hasWidth ? width * own.height() / std::max(1.0, own.width()) : own.height();
    }
    figures.pictureWidth = std::max(0.0, width);
    figures.pictureHeight = std::max(0.0, height);
  }

  // The index of the format's font (resolved with the document's) among the distinct fonts, its
  // figures read when it is new; -1 when the fonts are past their budget.
  int fontOf(const QTextCharFormat &format) {
    const QFont font = format.font().resolve(m_document.defaultFont());
    const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                            .arg(font.families().join(QLatin1Char(',')), font.family())
                            .arg(font.pointSizeF())
                            .arg(font.pixelSize())
                            .arg(font.weight())
                            .arg(int(font.style()))
                            .arg(font.stretch())
                            .arg(int(font.capitalization()));
    const auto found = m_fontIndex.constFind(key);
    if (found != m_fontIndex.cend())
      return *found;
    ++m_measure.fonts;
    if (!within())
      return -1;
    const QFontMetricsF metrics(font);
    FontFigures figures;
    figures.lineSpacing = metrics.lineSpacing();
    figures.em = std::max(metrics.height(), metrics.averageCharWidth());
    for (int c = 0; c < 256; ++c)
      figures.advances[static_cast<std::size_t>(c)] = std::max(0.0, metrics.horizontalAdvance(QChar(c)));
    m_fonts.push_back(figures);
    const int index = static_cast<int>(m_fonts.size()) - 1;
    m_fontIndex.insert(key, index);
    return index;
  }

  // --- laying out at a width: the heights -------------------------------------------------------

  // The lines of a block whose text gets width pixels (less its margins and indents); a width of
  // nothing breaks a line before every character.
  static double blockLines(const BlockFigures &block, double width) {
    const double text = width - block.sideLoss;
    double lines = double(block.segments);
    if (block.wraps) {
      const double most = double(block.segments + block.units);
      if (text <= 0) {
        lines = most;
      } else if (block.widestSegment + block.textIndent <= text) {
        // Each part between the line breaks fits on a line of its own: the toolkit breaks none.
      } else {
        // Every line but a text's last is filled to within the run that went on to the next line
        // (a word, or where a word wider than the line is broken, a character).
        const double gap = std::min(block.widestWord <= text ? block.widestWord : block.widestUnit, text / 2);
        lines = std::min(most, lines + (block.advance + block.textIndent) / (text - gap));
      }
    }
    return lines;
  }

  // The height of the block at the width, its lines counted among the tall or short ones.
  double blockHeight(const BlockFigures &block, double width) {
    const double lines = blockLines(block, width);
    if (block.lineHeight > m_tallLine)
      m_measure.tallLines += lines;
    else
      m_measure.tallestShortLine = std::max(m_measure.tallestShortLine, block.lineHeight);
    // A picture wider than what is left of its line takes its height twice: the line before it
    // grows to its height too.
    m_measure.tallLines += 2 * block.tallPictures;
    m_measure.tallestShortLine = std::max(m_measure.tallestShortLine, block.shortPictures);
    return block.top + block.bottom + lines * block.lineHeight + 2 * block.pictures;
  }

  // A height, and what of it goes beyond ordinary text.
  struct Extent {
    double height = 0;
    double excess = 0;
  };

  // The extent of a flow whose blocks get width pixels. A block whose text gets OrdinaryWidth at
  // least (a paragraph of the window's own width, of a table's only column), or takes no more lines
  // than at the window's width (a cell's few words), is ordinary text, as far as its lines are
  // ordinary ones; anywhere else every line counts.
  Extent flowExtent(const Flow &flow, double width, bool outermost) {
    Extent extent;
    // The margin between two blocks one after the other is the larger of theirs.
    double previousBottom = 0;
    for (const auto &[isTable, index] : flow.items) {
      if (isTable) {
        const Extent table = tableExtent(m_tables[static_cast<std::size_t>(index)], width, outermost);
        extent.height += table.height;
        extent.excess += table.excess;
        previousBottom = 0;
      } else {
        const BlockFigures &block = m_blocks[static_cast<std::size_t>(index)];
        const double height = blockHeight(block, width) - std::min(block.top, previousBottom);
        previousBottom = block.bottom;
        extent.height += height;
        if (width - block.sideLoss >= OrdinaryWidth || blockLines(block, width) <= blockLines(block, m_width))
          extent.excess += std::max(0.0, height - OrdinaryBlockSpacing - OrdinaryBlockLine -
                                             double(block.characters) * OrdinaryCharacterShare);
        else
          extent.excess += height;
      }
    }
    return extent;
  }

  FlowWidths flowWidths(const Flow &flow) {
    FlowWidths widths;
    for (const auto &[isTable, index] : flow.items) {
      FlowWidths own;
      if (isTable) {
        own = tableWidths(m_tables[static_cast<std::size_t>(index)]);
      } else {
        const BlockFigures &block = m_blocks[static_cast<std::size_t>(index)];
        own.word = block.sideLoss + (block.wraps ? block.widestWord : block.widestSegment);
        own.unit = block.sideLoss + (block.wraps ? block.widestUnit : block.widestSegment);
        own.natural = block.sideLoss + block.widestSegment + block.textIndent;
      }
      widths.word = std::max(widths.word, own.word);
      widths.unit = std::max(widths.unit, own.unit);
      widths.natural = std::max(widths.natural, own.natural);
    }
    return widths;
  }

  // The width the table's grid takes besides its columns.
  static double tableOverhead(const TableFigures &table) {
    return table.marginLeft + table.marginRight + 2 * (table.border + table.framePadding) +
           table.columns * 2 * table.border + (table.columns + 1) * table.spacing;
  }

  // The widths of each column its cells need (a cell spanning columns shares its own among them).
  struct ColumnWidths {
    std::vector<double> word, unit, natural;
  };
  ColumnWidths columnWidths(const TableFigures &table) {
    ColumnWidths columns;
    const auto count = static_cast<std::size_t>(table.columns);
    columns.word.assign(count, 1);
    columns.unit.assign(count, 1);
    columns.natural.assign(count, 1);
    for (const CellFigures &cell : table.cells) {
      const FlowWidths own = flowWidths(cell.flow);
      const int span = std::min(cell.columnSpan, table.columns - cell.column);
      for (int n = 0; n < span; ++n) {
        const auto column = static_cast<std::size_t>(cell.column + n);
        columns.word[column] = std::max(columns.word[column], (own.word + cell.left + cell.right) / span);
        columns.unit[column] = std::max(columns.unit[column], (own.unit + cell.left + cell.right) / span);
        columns.natural[column] = std::max(columns.natural[column], (own.natural + cell.left + cell.right) / span);
      }
    }
    return columns;
  }

  FlowWidths tableWidths(const TableFigures &table) {
    if (table.width.type() == QTextLength::FixedLength) {
      const double fixed = std::max(0.0, table.width.rawValue());
      return {fixed, fixed, fixed};
    }
    const ColumnWidths columns = columnWidths(table);
    FlowWidths widths;
    const double overhead = tableOverhead(table);
    widths.word = overhead;
    widths.unit = overhead;
    widths.natural = overhead;
    for (std::size_t column = 0; column < columns.word.size(); ++column) {
      const QTextLength &constraint = table.constraints[static_cast<int>(column)];
      const double fixed = constraint.type() == QTextLength::FixedLength ? std::max(0.0, constraint.rawValue()) : 0;
      widths.word += std::max(fixed, columns.word[column]);
      widths.unit += std::max(fixed, columns.unit[column]);
      widths.natural += std::max(fixed, columns.natural[column]);
    }
    return widths;
  }

  // The least width the layout can give each column of the table when the table may take
  // available pixels: each column gets what its cells need at least (their widest word, or where
  // the words do not fit, their widest character), a fixed column its width, and the columns
  // without a fixed width share what is left as the toolkit shares it, up to what their cells
  // need unbroken.
  std::vector<double> leastColumnWidths(const TableFigures &table, double available) {
    double width = available;
    if (table.width.type() == QTextLength::FixedLength)
      width = std::max(0.0, table.width.rawValue());
    else if (table.width.type() == QTextLength::PercentageLength)
      width = std::max(0.0, available) * std::max(0.0, table.width.rawValue()) / 100;
    const double content = width - tableOverhead(table);
    const ColumnWidths columns = columnWidths(table);
    const auto count = static_cast<std::size_t>(table.columns);
    std::vector<double> least(count, std::numeric_limits<double>::max());
    // Once with the cells breaking at word boundaries, once breaking anywhere (which the toolkit
    // does when the words do not fit): the least of the two holds either way.
    for (const std::vector<double> *mins : {&columns.word, &columns.unit}) {
      double remaining = content;
      int variable = 0;
      std::vector<double> widths(count, 0);
      for (std::size_t column = 0; column < count; ++column) {
        const QTextLength &constraint = table.constraints[static_cast<int>(column)];
        if (constraint.type() == QTextLength::FixedLength) {
          widths[column] = std::max(constraint.rawValue(), (*mins)[column]);
        } else {
          widths[column] = (*mins)[column];
          if (constraint.type() == QTextLength::VariableLength)
            ++variable;
        }
        remaining -= widths[column];
      }
      // A column of a percentage gets its share of the table where what is left allows; the
      // columns of a percentage before and after it may take the rest.
      double percentages = 0;
      for (std::size_t column = 0; column < count; ++column) {
        const QTextLength &constraint = table.constraints[static_cast<int>(column)];
        if (constraint.type() == QTextLength::PercentageLength)
          percentages += std::max(0.0, content * constraint.rawValue() / 100 - widths[column]);
      }
      for (std::size_t column = 0; column < count; ++column) {
        const QTextLength &constraint = table.constraints[static_cast<int>(column)];
        if (constraint.type() != QTextLength::PercentageLength)
          continue;
        const double share = std::max(0.0, content * constraint.rawValue() / 100 - widths[column]);
        widths[column] += std::max(0.0, std::min(share, remaining - (percentages - share)));
      }
      remaining -= percentages;
      for (std::size_t column = 0; column < count; ++column) {
        const QTextLength &constraint = table.constraints[static_cast<int>(column)];
        if (constraint.type() == QTextLength::VariableLength && variable > 0)
          widths[column] = std::min(std::max(widths[column], columns.natural[column]),
                                    widths[column] + std::max(0.0, remaining) / variable);
        least[column] = std::min(least[column], widths[column]);
      }
    }
    return least;
  }

  // The extent of a table that may take available pixels: its rows, each as tall as its tallest
  // cell (a cell spanning rows grows the last of them at most), and its margins, borders,
  // padding and spacing.
  Extent tableExtent(const TableFigures &table, double available, bool outermost) {
    const std::vector<double> columns = leastColumnWidths(table, available);
    std::vector<Extent> rows(static_cast<std::size_t>(std::max(0, table.rows)));
    for (const CellFigures &cell : table.cells) {
      const int span = std::min(cell.columnSpan, table.columns - cell.column);
      double width = (span - 1) * (2 * table.border + table.spacing) - cell.left - cell.right;
      for (int n = 0; n < span; ++n)
        width += columns[static_cast<std::size_t>(cell.column + n)];
      const Extent own = flowExtent(cell.flow, width, false);
      const double padding = cell.top + cell.bottom;
      if (outermost)
        m_measure.tallestCell = std::max(m_measure.tallestCell, own.height + padding);
      Extent &row = rows[static_cast<std::size_t>(std::min(table.rows - 1, cell.row + cell.rowSpan - 1))];
      row.height = std::max(row.height, own.height + padding);
      row.excess = std::max(row.excess, own.excess + padding);
    }
    const double around = table.marginTop + table.marginBottom + 2 * (table.border + table.framePadding) +
                          table.spacing + double(table.rows) * (2 * table.border + table.spacing);
    Extent extent{around, around};
    for (const Extent &row : rows) {
      extent.height += row.height;
      extent.excess += row.excess;
    }
    // A table given a height is at least as tall.
    const double given = table.height + table.marginTop + table.marginBottom;
    if (given > extent.height) {
      extent.excess += given - extent.height;
      extent.height = given;
    }
    return extent;
  }

  const QTextDocument &m_document;
  const double m_tallLine;
  double m_width = 0;  // the window's
  Measure m_measure;
  std::vector<BlockFigures> m_blocks;
  std::vector<TableFigures> m_tables;
  QHash<int, FormatFigures> m_formats;
  int m_previousFormat = -1;
  qint64 m_tableCells = 0;                       // of the outermost table read now
  QHash<const QTextList *, qint64> m_listItems;  // of each list
  QHash<QString, int> m_fontIndex;
  std::vector<FontFigures> m_fonts;
};

}  // namespace

Measure measure(const QTextDocument &document, double width, double tallLine) {
  Measure counted;
  counted.blocks = document.blockCount();
  // A document of more blocks than the budget allows, split paragraphs included, is not walked.
  if (counted.blocks > 2 * qint64(MaximumBlocks) + document.characterCount() / MaximumMarks) {
    counted.complete = false;
    return counted;
  }
  return Walk(document, tallLine).run(width);
}

bool withinBudgets(const Measure &measure) {
  return measure.complete && std::all_of(std::begin(Budgets), std::end(Budgets), [&measure](const Budget &budget) {
           return budget.count(measure) <= budget.maximum;
         });
}

namespace {

// --- a body drawn only in its own place ---------------------------------------------------------

// The background a message's header block is drawn on: a gradient, which the page's bounds keep
// from every body (noneButPlainBackground), so that no body draws a block as a header is drawn.
QBrush headerBackground() {
  QLinearGradient gradient(0, 0, 1, 0);
  gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
  gradient.setColorAt(0, QColor(0xd8, 0xe1, 0xec));
  gradient.setColorAt(1, QColor(0xf3, 0xf6, 0xf9));
  return QBrush(gradient);
}

// Takes a background that is no plain colour (a gradient, a pattern, a picture's texture) off the
// format: such a one is a header's alone (headerBackground). Whether it had one.
bool noneButPlainBackground(QTextFormat &format) {
  if (!format.hasProperty(QTextFormat::BackgroundBrush))
    return false;
  const Qt::BrushStyle style = format.background().style();
  if (style == Qt::NoBrush || style == Qt::SolidPattern)
    return false;
  format.clearProperty(QTextFormat::BackgroundBrush);
  return true;
}

// Sets each of the lengths of the format among properties that is below nothing to nothing;
// whether any was.
bool noneBelowNothing(QTextFormat &format, std::initializer_list<int> properties) {
  bool changed = false;
  for (const int property : properties) {
    if (format.hasProperty(property) && format.doubleProperty(property) < 0) {
      format.setProperty(property, 0.0);
      changed = true;
    }
  }
  return changed;
}

// How far the text of each character format reaches above and below its line's baseline: its
// font's ascent with the leading, and its descent; read once for each format.
class TextReach {
public:
  explicit TextReach(const QTextDocument &document) : m_font(document.defaultFont()) {}

  // Whether a line of the block as tall as height (px) holds its text: the layout sets a fixed
  // line's baseline at four fifths of its height, and draws its text from there up by the
  // tallest ascent and leading of the line's fonts and down by their deepest descent. A picture
  // stands on the baseline as tall as it is drawn: a fixed line is never taken to hold one.
  bool fixedLineHolds(const QTextBlock &block, double height) {
    double above = 0;
    double below = 0;
    const auto take = [&](int index, const QTextCharFormat &format) {
      const Reach &reach = of(index, format);
      above = std::max(above, reach.above);
      below = std::max(below, reach.below);
      return !reach.picture;
    };
    take(block.charFormatIndex(), block.charFormat());
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (!take(fragment.charFormatIndex(), fragment.charFormat()))
        return false;
    }
    return height * 4 / 5 >= above && height / 5 >= below;
  }

private:
  struct Reach {
    double above = 0;
    double below = 0;
    bool picture = false;
  };

  const Reach &of(int index, const QTextCharFormat &format) {
    auto found = m_reach.find(index);
    if (found != m_reach.end())
      return *found;
    Reach reach;
    reach.picture = format.isImageFormat();
    const QFontMetricsF metrics(format.font().resolve(m_font));
    reach.above = metrics.ascent() + std::max(0.0, metrics.leading());
    reach.below = metrics.descent();
    return *m_reach.insert(index, reach);
  }

  const QFont m_font;
  QHash<int, Reach> m_reach;
};

// The block's format with every value that would draw it outside its place bounded; whether any
// was. The layout itself keeps a block's text within its side margins and indent (of the block and
// of its list), whatever they are, but not its first line's indent.
bool placeBlock(const QTextBlock &block, QTextBlockFormat &format, TextReach &reach) {
  bool changed =
      noneBelowNothing(format, {QTextFormat::BlockTopMargin, QTextFormat::BlockBottomMargin, QTextFormat::TextIndent});
  changed = noneButPlainBackground(format) || changed;
  const double height = format.lineHeight();
  switch (format.lineHeightType()) {
  case QTextBlockFormat::ProportionalHeight:
    if (!(height >= 100)) {
      format.setLineHeight(100, QTextBlockFormat::ProportionalHeight);
      changed = true;
    }
    break;
  case QTextBlockFormat::LineDistanceHeight:
    if (!(height >= 0)) {
      format.setLineHeight(0, QTextBlockFormat::LineDistanceHeight);
      changed = true;
    }
    break;
  case QTextBlockFormat::FixedHeight:
    if (!reach.fixedLineHolds(block, height)) {
      format.setLineHeight(height, QTextBlockFormat::MinimumHeight);
      changed = true;
    }
    break;
  default:
    break;
  }
  return changed;
}

// The character format with the spacing of letters and words each character needs to be drawn
// after the one before it, and without a background no body may have (noneButPlainBackground);
// whether it needed either.
bool charactersInPlace(QTextCharFormat &format) {
  bool needed = noneButPlainBackground(format);
  if (format.hasProperty(QTextFormat::FontLetterSpacing)) {
    const double letters = format.fontLetterSpacing();
    if (format.fontLetterSpacingType() == QFont::AbsoluteSpacing && letters < 0) {
      format.setFontLetterSpacing(0);
      needed = true;
    } else if (format.fontLetterSpacingType() == QFont::PercentageSpacing && letters > 0 && letters < 100) {
      format.setFontLetterSpacing(100);
      needed = true;
    }
  }
  if (format.hasProperty(QTextFormat::FontWordSpacing) && format.fontWordSpacing() < 0) {
    format.setFontWordSpacing(0);
    needed = true;
  }
  return needed;
}

// The frame (the root frame, a table, a float) and every frame in it, each format bounded;
// whether any was. A height below nothing is none.
bool placeFrames(QTextFrame *frame) {
  bool changed = false;
  QTextFrameFormat format = frame->frameFormat();
  bool placed = noneBelowNothing(format, {QTextFormat::FrameBorder, QTextFormat::FramePadding, QTextFormat::FrameMargin,
                                          QTextFormat::FrameTopMargin, QTextFormat::FrameBottomMargin,
                                          QTextFormat::FrameLeftMargin, QTextFormat::FrameRightMargin,
                                          QTextFormat::TableCellSpacing, QTextFormat::TableCellPadding});
  placed = noneButPlainBackground(format) || placed;
  if (format.hasProperty(QTextFormat::FrameHeight) && format.height().rawValue() < 0) {
    format.clearProperty(QTextFormat::FrameHeight);
    placed = true;
  }
  // The layout places a frame that does not fit beside a picture placed to a side below it, but
  // not below a table placed so, which may reach past its body into the next message's header
  // lines: in the flow, it ends with its body.
  if (qobject_cast<QTextTable *>(frame) != nullptr && format.position() != QTextFrameFormat::InFlow) {
    format.setPosition(QTextFrameFormat::InFlow);
    placed = true;
  }
  if (placed) {
    frame->setFrameFormat(format);
    changed = true;
  }
  if (auto *table = qobject_cast<QTextTable *>(frame)) {
    for (int row = 0; row < table->rows(); ++row) {
      for (int column = 0; column < table->columns(); ++column) {
        QTextTableCell cell = table->cellAt(row, column);
        if (!cell.isValid() || cell.row() != row || cell.column() != column)
          continue;
        QTextCharFormat cellFormat = cell.format();
        const bool background = noneButPlainBackground(cellFormat);
        if (noneBelowNothing(cellFormat, {QTextFormat::TableCellTopPadding, QTextFormat::TableCellBottomPadding,
                                          QTextFormat::TableCellLeftPadding, QTextFormat::TableCellRightPadding,
                                          QTextFormat::TableCellTopBorder, QTextFormat::TableCellBottomBorder,
                                          QTextFormat::TableCellLeftBorder, QTextFormat::TableCellRightBorder}) ||
            background) {
          cell.setFormat(cellFormat);
          changed = true;
        }
      }
    }
  }
  for (QTextFrame *child : frame->childFrames())
    changed = placeFrames(child) || changed;
  return changed;
}

}  // namespace

bool keepInPlace(QTextDocument &document) {
  const bool undo = document.isUndoRedoEnabled();
  const bool modified = document.isModified();
  document.setUndoRedoEnabled(false);
  // One edit: the document tells what changed once, not once for each change.
  QTextCursor edit(&document);
  edit.beginEditBlock();
  bool changed = placeFrames(document.rootFrame());
  TextReach reach(document);
  // The runs of text whose format is to be bounded: changed once the blocks are read, as a change
  // of a character format splits and joins the runs.
  std::vector<std::pair<int, int>> bounded;  // (position, length)
  QHash<int, bool> boundsNeeded;             // of each character format (by its index)
  for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    const bool placed = placeBlock(block, format, reach);
    // A message's header block, begun with its mark, is drawn on the header's own background; a
    // block of a body may not have it.
    const bool header = BoundMarks::beginsHeader(block);
    if (header)
      format.setBackground(headerBackground());
    if (placed || header)
      QTextCursor(block).setBlockFormat(format);
    changed = changed || placed;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      auto needed = boundsNeeded.find(fragment.charFormatIndex());
      if (needed == boundsNeeded.end()) {
        QTextCharFormat own = fragment.charFormat();
        needed = boundsNeeded.insert(fragment.charFormatIndex(), charactersInPlace(own));
      }
      if (*needed)
        bounded.emplace_back(fragment.position(), fragment.length());
    }
  }
  for (const auto &[position, length] : bounded) {
    QTextCursor run(&document);
    run.setPosition(position);
    run.setPosition(position + length, QTextCursor::KeepAnchor);
    QTextCharFormat format = run.charFormat();
    charactersInPlace(format);
    run.setCharFormat(format);
    changed = true;
  }
  edit.endEditBlock();
  document.setUndoRedoEnabled(undo);
  document.setModified(modified);
  return changed;
}

}  // namespace ParsedBody
