#include "boundedbody.h"

#include "boundmarks.h"
#include "gui/widgets/textdocument.h"
#include "parsedbody.h"

#include <QGuiApplication>
#include <QHash>
#include <QPagedPaintDevice>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>
#include <vector>

namespace {

using namespace BodyBounds;

// The elements whose kind changes how the toolkit's reader nests them.
enum class Kind {
  Other,
  Table,
  Row,
  Cell,
  HeaderCell,
  TableSection,
  Caption,
  DefinitionList,
  Term,
  Definition,
  Body,
  Head,
  Paragraph,
  ListItem,
  Void
};

// How the toolkit's reader displays an element: blocks end a paragraph's implied close, and what
// is not displayed (the head, style sheets, the title) is no text to break.
enum class Display { Inline, Block, Table, None };

struct ElementType {
  Kind kind = Kind::Other;
  Display display = Display::Inline;
};

// The element type of a tag name (lower case) as the toolkit's reader knows it; unknown names are
// inline elements like any other.
ElementType elementType(const QString &name) {
  static const QHash<QString, ElementType> types = [] {
    QHash<QString, ElementType> table;
    for (const char *block : {"blockquote", "center", "div", "h1", "h2", "h3", "h4", "h5", "h6", "ol", "pre", "ul"})
      table.insert(QLatin1String(block), {Kind::Other, Display::Block});
    for (const char *hidden : {"link", "script", "style", "title"})
      table.insert(QLatin1String(hidden), {Kind::Other, Display::None});
    for (const char *section : {"tbody", "tfoot", "thead"})
      table.insert(QLatin1String(section), {Kind::TableSection, Display::Table});
    table.insert(QStringLiteral("table"), {Kind::Table, Display::Table});
    table.insert(QStringLiteral("tr"), {Kind::Row, Display::Table});
    table.insert(QStringLiteral("td"), {Kind::Cell, Display::Block});
    table.insert(QStringLiteral("th"), {Kind::HeaderCell, Display::Block});
    table.insert(QStringLiteral("caption"), {Kind::Caption, Display::Block});
    table.insert(QStringLiteral("dl"), {Kind::DefinitionList, Display::Block});
    table.insert(QStringLiteral("dt"), {Kind::Term, Display::Block});
    table.insert(QStringLiteral("dd"), {Kind::Definition, Display::Block});
    table.insert(QStringLiteral("body"), {Kind::Body, Display::Block});
    table.insert(QStringLiteral("qt"), {Kind::Body, Display::Block});
    table.insert(QStringLiteral("head"), {Kind::Head, Display::None});
    table.insert(QStringLiteral("p"), {Kind::Paragraph, Display::Block});
    table.insert(QStringLiteral("li"), {Kind::ListItem, Display::Block});
    // Elements that never hold others: the reader closes them at once.
    for (const char *empty : {"br", "img"})
      table.insert(QLatin1String(empty), {Kind::Void, Display::Inline});
    table.insert(QStringLiteral("hr"), {Kind::Void, Display::Block});
    table.insert(QStringLiteral("meta"), {Kind::Void, Display::None});
    return table;
  }();
  return types.value(name);
}

// Whether the reader lets an element of kind child sit directly in one of kind parent (else it
// closes elements until it does, or up to the top).
bool allowedIn(Kind child, Kind parent) {
  switch (child) {
  case Kind::Definition:
    return parent == Kind::Term || parent == Kind::DefinitionList;
  case Kind::Term:
    return parent == Kind::DefinitionList;
  case Kind::Row:
    return parent == Kind::Table || parent == Kind::TableSection;
  case Kind::Cell:
  case Kind::HeaderCell:
    return parent == Kind::Row;
  case Kind::TableSection:
  case Kind::Caption:
    return parent == Kind::Table;
  case Kind::Body:
    return parent != Kind::Head;
  default:
    return true;
  }
}

bool isBreak(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
         c == QLatin1Char('\f') || c.unicode() == 0x200b;
}

// Whether the reader folds the character into a run of white space (outside preformatted text).
bool folds(QChar c) { return c.isSpace() && c != QChar::Nbsp && c != QChar::ParagraphSeparator; }

// A span value, read as a decimal number around white space, as it is kept: MaximumCellSpan
// when it is above that, else the empty text (the value stays).
QString boundedSpan(const QString &value) {
  const QString trimmed = value.trimmed();
  bool ok = false;
  const qlonglong number = trimmed.toLongLong(&ok);
  if (ok)
    return number > MaximumCellSpan ? QString::number(MaximumCellSpan) : QString();
  // A number too long for the type is out of bounds all the same.
  QString digits = trimmed;
  if (digits.startsWith(QLatin1Char('+')))
    digits.remove(0, 1);
  const bool longNumber =
      digits.size() >= 19 && std::all_of(digits.cbegin(), digits.cend(), [](QChar c) { return c.isDigit(); });
  return longNumber ? QString::number(MaximumCellSpan) : QString();
}

// A width, height or spacing value, read as the toolkit reads it (a number, or a number and a
// per cent sign, around white space), as it is kept: the bound with the value's sign and per cent
// sign when the value is further from zero than that or is no number though read as one
// (infinite, not a number), else the empty text (the value stays).
QString boundedSize(const QString &value, int bound = MaximumSize) {
  QString number = value.trimmed();
  const bool percent = number.endsWith(QLatin1Char('%'));
  if (percent)
    number.chop(1);
  bool ok = false;
  const double size = number.toDouble(&ok);
  if (!ok || std::abs(size) <= bound)
    return QString();
  return (size < 0 ? QStringLiteral("-") : QString()) + QString::number(bound) +
         (percent ? QStringLiteral("%") : QString());
}

// The number a width, height or spacing value names as the toolkit reads it (its size, without
// its sign), or -1 when it names none.
double sizeValue(const QString &value) {
  QString number = value.trimmed();
  if (number.endsWith(QLatin1Char('%')))
    number.chop(1);
  bool ok = false;
  const double size = number.toDouble(&ok);
  return ok && std::isfinite(size) ? std::abs(size) : -1;
}

// --- style ---------------------------------------------------------------------------------------

// Whether a character goes on a name (an identifier or a unit) as the style reader reads one.
bool isNameCharacter(QChar c) {
  const ushort u = c.unicode();
  return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u == '-' ||
         u >= 0x80;
}

bool isHexDigit(QChar c) {
  const ushort u = c.unicode();
  return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

// Reads a name (an identifier, a unit, a colour's digits) from css at i on, escapes included: the
// style reader keeps a name's text with each backslash left out and the character after it kept,
// and so does this. Sets escaped when the name held a backslash.
QString readName(const QString &css, int &i, bool &escaped) {
  QString text;
  const int length = css.size();
  while (i < length) {
    const QChar c = css.at(i);
    if (c == QLatin1Char('\\') && i + 1 < length && css.at(i + 1) != QLatin1Char('\n') &&
        css.at(i + 1) != QLatin1Char('\r') && css.at(i + 1) != QLatin1Char('\f')) {
      escaped = true;
      ++i;
      if (isHexDigit(css.at(i))) {
        // Up to six digits, and one blank after them, belong to the escape.
        const int end = std::min(i + 6, length);
        while (i < end && isHexDigit(css.at(i)))
          text += css.at(i++);
        if (i < length &&
            (css.at(i) == QLatin1Char(' ') || css.at(i) == QLatin1Char('\t') || css.at(i) == QLatin1Char('\n') ||
             css.at(i) == QLatin1Char('\r') || css.at(i) == QLatin1Char('\f')))
          text += css.at(i++);
      } else {
        text += css.at(i++);
      }
    } else if (isNameCharacter(c) || c == QLatin1Char('#')) {
      text += c;
      ++i;
    } else {
      break;
    }
  }
  return text;
}

// The number a length's text begins with, as the style reader reads it (digits, a fraction and
// an exponent), and the length of that number in the text; 0 when the text begins with none.
int numberLength(const QString &text) {
  const int length = text.size();
  const auto digits = [&](int i) {
    while (i < length && text.at(i).unicode() >= '0' && text.at(i).unicode() <= '9')
      ++i;
    return i;
  };
  int end = digits(0);
  if (end < length && text.at(end) == QLatin1Char('.') && digits(end + 1) > end + 1)
    end = digits(end + 1);
  if (end == 0)
    return 0;
  if (end < length && (text.at(end) == QLatin1Char('e') || text.at(end) == QLatin1Char('E'))) {
    int exponent = end + 1;
    if (exponent < length && (text.at(exponent) == QLatin1Char('+') || text.at(exponent) == QLatin1Char('-')))
      ++exponent;
    const int exponentEnd = digits(exponent);
    if (exponentEnd > exponent)
      end = exponentEnd;
  }
  return end;
}

// The bound of a number in a style's property (its name in lower case), with a unit or without.
double styleBound(const QString &property, bool unitless) {
  if (property == QLatin1String("font-size") || property == QLatin1String("font"))
    return MaximumFontSize;
  if (property == QLatin1String("line-height"))
    return unitless ? MaximumLineHeight / 100.0 : MaximumLineHeight;
  for (const char *spacing : {"margin", "padding", "border"})
    if (property.startsWith(QLatin1String(spacing)))
      return MaximumStyleSpacing;
  for (const char *spacing : {"text-indent", "letter-spacing", "word-spacing", "-qt-block-indent", "-qt-list-indent"})
    if (property == QLatin1String(spacing))
      return MaximumStyleSpacing;
  return MaximumSize;
}

// A length in the two measures the style reader reads: pixels (px, or no unit) and the height of
// the font (em, ex).
struct Length {
  double pixels = 0;
  double ems = 0;

  void take(const Length &other) {
    pixels = std::max(pixels, other.pixels);
    ems = std::max(ems, other.ems);
  }
  double at(double fontHeight) const { return pixels + ems * fontHeight; }
};

// How a style has text wrap: not named, at blanks (normal, pre-wrap, pre-line), never
// (nowrap), or only at line feeds (pre).
enum class WhiteSpace { Unset, Wrap, NoWrap, Pre };

// What a style names that sets how tall or wide the text it styles is laid out, each number as
// kept (within its bound), of every number the largest; numbers the style reader takes in no
// unit it knows give nothing.
struct StyleFacts {
  double fontPixels = 0;    // a font size in pixels (points as 4/3 pixels); 0: none
  bool largerFont = false;  // a font size named by a word (large, x-large, larger, ...)
  double lineHeight = 0;    // a line height in pixels
  double lineFactor = 0;    // a line height as a multiple of the font's
  Length margin, padding, border;
  Length letterSpacing, wordSpacing;
  WhiteSpace whiteSpace = WhiteSpace::Unset;
  bool keepsLines = false;      // a white-space that ends a block at each line feed (pre, pre-wrap, pre-line)
  bool emptyParagraph = false;  // -qt-paragraph-type: empty

  // As if both styled the same text.
  void take(const StyleFacts &other) {
    fontPixels = std::max(fontPixels, other.fontPixels);
    largerFont = largerFont || other.largerFont;
    lineHeight = std::max(lineHeight, other.lineHeight);
    lineFactor = std::max(lineFactor, other.lineFactor);
    margin.take(other.margin);
    padding.take(other.padding);
    border.take(other.border);
    letterSpacing.take(other.letterSpacing);
    wordSpacing.take(other.wordSpacing);
    if (other.whiteSpace == WhiteSpace::NoWrap || other.whiteSpace == WhiteSpace::Pre)
      whiteSpace = WhiteSpace::NoWrap;
    else if (whiteSpace == WhiteSpace::Unset)
      whiteSpace = other.whiteSpace;
    keepsLines = keepsLines || other.keepsLines;
    emptyParagraph = emptyParagraph || other.emptyParagraph;
  }

  // A number of the property (its name in lower case) in the unit (in lower case), as kept.
  void number(const QString &property, double value, const QString &unit) {
    value = std::abs(value);
    const bool pixels = unit.isEmpty() || unit == QLatin1String("px");
    const bool ems = unit == QLatin1String("em") || unit == QLatin1String("ex");
    Length length;
    if (pixels)
      length.pixels = value;
    else if (ems)
      length.ems = value;
    if (property == QLatin1String("font-size") || property == QLatin1String("font")) {
      // The reader takes a font size in pixels or points only (a bare number in the shorthand is
      // its weight).
      if (unit == QLatin1String("px"))
        fontPixels = std::max(fontPixels, value);
      else if (unit == QLatin1String("pt"))
        fontPixels = std::max(fontPixels, value * 4 / 3);
    } else if (property == QLatin1String("line-height")) {
      if (unit == QLatin1String("px"))
        lineHeight = std::max(lineHeight, value);
      else if (unit.isEmpty() || ems)
        lineFactor = std::max(lineFactor, value);
      else if (unit == QLatin1String("%"))
        lineFactor = std::max(lineFactor, value / 100);
    } else if (property.startsWith(QLatin1String("margin"))) {
      margin.take(length);
    } else if (property.startsWith(QLatin1String("padding"))) {
      padding.take(length);
    } else if (property.startsWith(QLatin1String("border"))) {
      border.take(length);
    } else if (property == QLatin1String("letter-spacing") || property == QLatin1String("word-spacing")) {
      // A percentage is one of the letter's own width.
      if (unit == QLatin1String("%"))
        length.ems = value / 100;
      (property.startsWith(QLatin1Char('l')) ? letterSpacing : wordSpacing).take(length);
    }
  }

  // A word of the property (both in lower case).
  void word(const QString &property, const QString &word) {
    if (property == QLatin1String("white-space")) {
      if (word == QLatin1String("pre"))
        whiteSpace = WhiteSpace::Pre;
      else if (word == QLatin1String("nowrap"))
        whiteSpace = WhiteSpace::NoWrap;
      else if (word == QLatin1String("normal") || word == QLatin1String("pre-wrap") ||
               word == QLatin1String("pre-line"))
        whiteSpace = WhiteSpace::Wrap;
      keepsLines = word.startsWith(QLatin1String("pre"));
    } else if (property == QLatin1String("font-size") || property == QLatin1String("font")) {
      if (word.contains(QLatin1String("large")))
        largerFont = true;
    } else if (property == QLatin1String("-qt-paragraph-type") && word == QLatin1String("empty")) {
      emptyParagraph = true;
    }
  }
};

// The style (of a style attribute or a style sheet) as it is kept: the null text when it stays as
// it is; the empty text when it names a data: address anywhere, as the style reader reads its
// text (a backslash left out); else the style with every number further from zero than its bound
// (styleBound) set to that bound with its unit, a number written with escapes written without
// them, and, unless keepEmptyParagraph, each declaration of -qt-paragraph-type: empty (which hides
// the text it styles) left out. What the style names, as kept, goes into facts when given.
QString boundedStyle(const QString &css, bool keepEmptyParagraph = true, StyleFacts *facts = nullptr) {
  if (css.contains(QLatin1String("data:"), Qt::CaseInsensitive) ||
      (css.contains(QLatin1Char('\\')) &&
       QString(css).remove(QLatin1Char('\\')).contains(QLatin1String("data:"), Qt::CaseInsensitive)))
    return QStringLiteral("");
  QString out;
  int copied = 0;
  bool changed = false;
  QString name;       // the last name read, in lower case
  int nameStart = 0;  // where it began
  QString property;   // the property whose values are being read, in lower case
  // Where the property's declaration began, in the style and in what is written of it, and
  // whether it hides text.
  int declarationStart = 0;
  int declarationCopied = 0;
  int declarationOut = 0;
  bool hidesText = false;
  // Ends the declaration being read at end, leaving it out when it hides text and may not.
  const auto endDeclaration = [&](int end) {
    if (hidesText && !keepEmptyParagraph) {
      out.truncate(declarationOut);
      out += css.midRef(declarationCopied, declarationStart - declarationCopied);
      copied = end;
      changed = true;
    }
    hidesText = false;
    property.clear();
  };
  const int length = css.size();
  int i = 0;
  while (i < length) {
    const QChar c = css.at(i);
    const ushort u = c.unicode();
    const bool digit = u >= '0' && u <= '9';
    const bool number =
        digit || (c == QLatin1Char('.') && i + 1 < length && css.at(i + 1).isDigit() && css.at(i + 1).unicode() < 0x80);
    if (c == QLatin1Char('/') && i + 1 < length && css.at(i + 1) == QLatin1Char('*')) {
      const int end = css.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? length : end + 2;
    } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      ++i;
      while (i < length && css.at(i) != c)
        i += css.at(i) == QLatin1Char('\\') ? 2 : 1;
      ++i;
    } else if (number) {
      // A number and its unit (or per cent sign), read as one length.
      const int start = i;
      const auto isDigit = [&](int at) {
        return at < length && css.at(at).unicode() >= '0' && css.at(at).unicode() <= '9';
      };
      while (isDigit(i))
        ++i;
      if (i + 1 < length && css.at(i) == QLatin1Char('.') && isDigit(i + 1)) {
        i += 2;
        while (isDigit(i))
          ++i;
      }
      bool escaped = false;
      QString text = css.mid(start, i - start);
      if (i < length && css.at(i) == QLatin1Char('%'))
        text += css.at(i++);
      else if (i < length && (css.at(i) != QLatin1Char('-') || (i + 1 < length && !css.at(i + 1).isDigit())))
        text += readName(css, i, escaped);
      const int digits = numberLength(text);
      bool ok = false;
      const double value = text.leftRef(digits).toDouble(&ok);
      const double bound = styleBound(property, digits == text.size());
      const bool outOfBounds = ok ? !(std::abs(value) <= bound) : digits > 0;
      if (outOfBounds || escaped) {
        out += css.midRef(copied, start - copied);
        out += outOfBounds ? QString::number(bound) + text.midRef(digits) : text;
        copied = i;
        changed = true;
      }
      if (facts != nullptr && digits > 0)
        facts->number(property, outOfBounds ? bound : value, text.mid(digits).toLower());
    } else if ((isNameCharacter(c) && !(c == QLatin1Char('-') && i + 1 < length &&
                                        (css.at(i + 1).isDigit() || css.at(i + 1) == QLatin1Char('.')))) ||
               c == QLatin1Char('#') || c == QLatin1Char('\\') || c == QLatin1Char('@')) {
      bool escaped = false;
      if (c == QLatin1Char('@'))
        ++i;
      const int start = i;
      name = readName(css, i, escaped).toLower();
      nameStart = start;
      if (i == start)
        ++i;  // a backslash at a line's end
      if (!property.isEmpty()) {
        if (property == QLatin1String("-qt-paragraph-type") && name == QLatin1String("empty"))
          hidesText = true;
        if (facts != nullptr)
          facts->word(property, name);
      }
    } else {
      if (c == QLatin1Char(':') && property.isEmpty()) {
        property = name;
        declarationStart = nameStart;
        declarationCopied = copied;
        declarationOut = out.size();
      } else if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}')) {
        endDeclaration(c == QLatin1Char(';') ? i + 1 : i);
      }
      ++i;
    }
  }
  endDeclaration(length);
  if (!changed)
    return QString();
  out += css.midRef(copied);
  return out;
}

bool namesDataAddress(const QString &value) {
  int start = 0;
  while (start < value.size() && value.at(start).unicode() <= 0x20)
    ++start;
  return value.midRef(start, 5).compare(QLatin1String("data:"), Qt::CaseInsensitive) == 0;
}

// --- the budgets' estimates ------------------------------------------------------------------------
//
// The budgets count what a body may take of the layout's height, in pixels, beyond ordinary text:
// each element's and each character's share estimated from the sizes its tags and styles name,
// never below what the toolkit makes of them at a window of ReferenceWidth pixels.

constexpr double NormalFont = 16;     // the font size (px) of text that names none
constexpr double LargeFont = 40;      // of a heading, <big> or <font size>: the largest they give
constexpr double LineSpacing = 1.25;  // a line's height, in font sizes
constexpr double NormalLine = NormalFont * LineSpacing;
constexpr double CharacterWidth = 0.6;  // a character's advance, in font sizes, on the average
constexpr double ReferenceWidth = 640;  // the width (px) text is laid out at
constexpr double OrdinarySpacing = 48;  // margins, padding and borders above and below a block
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
  bool keepsLines = false;  // each line feed of the text ends a block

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
    if (own && style.whiteSpace != WhiteSpace::Unset) {
      whiteSpace = style.whiteSpace;
      keepsLines = style.keepsLines;
    } else if (!own && style.whiteSpace == WhiteSpace::NoWrap) {
      whiteSpace = WhiteSpace::NoWrap;
    }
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
  bool noWrap = false;    // a nowrap attribute
  bool fontSize = false;  // a size attribute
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

// One open element as the reader would nest it, whether its tags are kept or not.
struct Open {
  QString name;
  Kind kind;
  bool block;        // displayed as a block
  bool table;        // displayed as a table, a row or a section of one
  bool kept;         // its tags stay (and so do those of every element under it)
  bool hidden;       // its text is not displayed (it or an element around it is not)
  int nearestBlock;  // index of the innermost block element at or around it; -1 for none
  Metrics metrics;   // how its text is laid out, as the budgets estimate it
  int columns = 0;   // of a row: the columns its cells span so far
};

// The comment after which a bounded body goes on in the plainer form: a second pass goes on the
// same way from there, so that a body bounded again is still told simplified.
const QString &simplifiedMark() {
  static const QString mark = QStringLiteral("<!--simplified for display-->");
  return mark;
}

// Reads the HTML as the toolkit's reader does (QTextHtmlParser: the same tag, attribute, word
// and character reference rules, and the same implied closing of elements), keeps a model of the
// elements open at each point and writes the bounded HTML. Text is copied in runs; only the
// places that change are written anew, and a body that needs no change is returned as it came.
// The style sheets apply to every element of the body wherever they stand, so a first pass reads
// them alone (readSheets) and the pass that writes counts what they name into every element.
class BodyPass {
public:
  BodyPass(const QString &html, const StyleFacts &sheets) : m_in(html), m_length(html.size()), m_sheets(sheets) {
    m_base.apply(m_sheets, false);
  }

  // What the style sheets of the whole body name.
  static StyleFacts readSheets(const QString &html) {
    BodyPass pass(html, StyleFacts());
    pass.m_readingSheets = true;
    pass.run();
    return pass.m_sheets;
  }

  BoundedBody run() {
    while (m_pos < m_length) {
      const QChar c = m_in.at(m_pos);
      if (c == QLatin1Char('<')) {
        tag();
      } else if (m_inSheet) {
        sheetText();
      } else if (m_plain && !m_open.empty() && m_open.back().hidden) {
        // What was never shown (a style sheet, a title) stays out of the plainer form.
        const int end = m_in.indexOf(QLatin1Char('<'), m_pos);
        const int to = end < 0 ? m_length : end;
        replace(m_pos, to, QString());
        m_pos = to;
      } else if (c == QLatin1Char('&')) {
        const int start = m_pos++;
        const QString resolved = entity();
        text(start, m_pos, resolved.size() == 1 ? resolved.at(0) : QChar(QChar::ReplacementCharacter));
      } else {
        text(m_pos, m_pos + 1, c);
        ++m_pos;
      }
    }
    flushSheet(m_length);
    BoundedBody body;
    body.simplified = m_plain || m_simplified;
    if (!m_changed) {
      body.html = m_in;
    } else {
      // The edge of the last block ends no paragraph that text follows.
      if (m_trailingBreak.first >= 0)
        m_out.remove(m_trailingBreak.first, m_trailingBreak.second - m_trailingBreak.first);
      m_out += m_in.midRef(m_copied);
      body.html = m_out;
    }
    return body;
  }

private:
  // --- writing -----------------------------------------------------------------------------

  // Replaces the input from..to by text: a mark (which the outputs take out again) or a change
  // of the body.
  void replace(int from, int to, const QString &text, bool mark = false) {
    if (m_readingSheets)
      return;
    if (!m_changed)
      m_out.reserve(m_length + m_length / 64 + 16);
    m_changed = true;
    // A replacement by the same text changes nothing the body holds.
    m_simplified = m_simplified || (!mark && m_in.midRef(from, to - from) != text);
    m_out += m_in.midRef(m_copied, from - m_copied);
    m_out += text;
    m_copied = to;
  }

  // --- the reader's rules for words, references and white space ------------------------------

  bool at(QChar c) const { return m_pos < m_length && m_in.at(m_pos) == c; }
  // As the reader tests a prefix: the current character, with room for lookahead more.
  bool prefix(QChar c, int lookahead) const { return m_pos + lookahead < m_length && m_in.at(m_pos) == c; }

  void eatSpace() {
    while (m_pos < m_length && m_in.at(m_pos).isSpace() && m_in.at(m_pos) != QChar(QChar::ParagraphSeparator))
      ++m_pos;
  }

  // A character reference after "&" (m_pos past it): its text when the reader resolves it, else
  // "&" with m_pos back where it was. Named references other than the ASCII ones give a
  // replacement character: only whether the text is one of a few ASCII names or numbers matters.
  QString entity() {
    const int recover = m_pos;
    int length = 0;
    bool failed = false;
    while (m_pos < m_length) {
      const QChar c = m_in.at(m_pos++);
      if (c.isSpace() || m_pos - recover > 9) {
        failed = true;
        break;
      }
      if (c == QLatin1Char(';'))
        break;
      ++length;
    }
    if (!failed) {
      const QStringRef name = m_in.midRef(recover, length);
      static const std::array<std::pair<const char *, char>, 10> ascii = {{{"amp", '&'},
                                                                           {"AMP", '&'},
                                                                           {"lt", '<'},
                                                                           {"LT", '<'},
                                                                           {"gt", '>'},
                                                                           {"GT", '>'},
                                                                           {"quot", '"'},
                                                                           {"QUOT", '"'},
                                                                           {"apos", '\''},
                                                                           {"percnt", '%'}}};
      for (const auto &[text, character] : ascii)
        if (name == QLatin1String(text))
          return QString(QLatin1Char(character));
      if (isNamedReference(name))
        return QString(QChar(QChar::ReplacementCharacter));
      if (length > 1 && name.at(0) == QLatin1Char('#')) {
        QStringRef digits = name.mid(1);
        int base = 10;
        if (digits.at(0).toLower() == QLatin1Char('x')) {
          digits = digits.mid(1);
          base = 16;
        }
        bool ok = false;
        const uint code = digits.toUInt(&ok, base);
        if (ok) {
          if (code >= 0x80 && code < 0xa0)
            return QString(QChar(QChar::ReplacementCharacter));
          if (QChar::requiresSurrogates(code))
            return QString(QChar(QChar::highSurrogate(code))) + QChar(QChar::lowSurrogate(code));
          return QString(QChar(code));
        }
      }
    }
    m_pos = recover;
    return QStringLiteral("&");
  }

  // Whether the reader knows the name as a character reference. The names are the HTML 4 set;
  // what matters here is only that a known name ends at its ";" and resolves to no ASCII letter.
  static bool isNamedReference(const QStringRef &name) {
    if (name.isEmpty() || name.size() > 8)
      return false;
    for (QChar c : name)
      if (!c.isLetterOrNumber() || c.unicode() > 0x7f)
        return false;
    return namedReferences().contains(name.toString());
  }

  static const QHash<QString, int> &namedReferences();

  // One word as the reader reads it (quoted, or up to what ends a word), decoded; at most limit
  // characters of it are kept (the rest is read and left out), after its leading blanks when
  // skipBlanks.
  QString word(int limit = std::numeric_limits<int>::max(), bool skipBlanks = false) {
    // Most words hold no character reference and begin with no blank to leave out: their text is
    // as it stands, read at once.
    const int start = m_pos;
    const QChar quote = at(QLatin1Char('"')) || at(QLatin1Char('\'')) ? m_in.at(m_pos) : QChar();
    const int begin = quote.isNull() ? m_pos : m_pos + 1;
    int end = begin;
    bool asItStands = true;
    if (!quote.isNull()) {
      while (end < m_length && m_in.at(end) != quote) {
        asItStands = asItStands && !(quote == QLatin1Char('"') && m_in.at(end) == QLatin1Char('&'));
        ++end;
      }
      m_pos = std::min(end + 1, m_length);
    } else {
      while (end < m_length) {
        const QChar c = m_in.at(end);
        if (c == QLatin1Char('>') || c == QLatin1Char('<') || c == QLatin1Char('=') || c.isSpace() ||
            (c == QLatin1Char('/') && end + 2 < m_length && m_in.at(end + 1) == QLatin1Char('>')))
          break;
        asItStands = asItStands && c != QLatin1Char('&');
        ++end;
      }
      m_pos = end;
    }
    if (asItStands && !(skipBlanks && begin < end && m_in.at(begin).unicode() <= 0x20))
      return m_in.mid(begin, std::min(end - begin, limit));
    m_pos = start;
    return decodedWord(limit, skipBlanks);
  }

  // A word read character by character, its character references resolved.
  QString decodedWord(int limit, bool skipBlanks) {
    QString text;
    const auto add = [&](QChar c) {
      if (text.size() < limit && !(skipBlanks && text.isEmpty() && c.unicode() <= 0x20))
        text += c;
    };
    const auto addEntity = [&] {
      for (QChar c : entity())
        add(c);
    };
    if (at(QLatin1Char('"'))) {
      ++m_pos;
      while (m_pos < m_length) {
        const QChar c = m_in.at(m_pos++);
        if (c == QLatin1Char('"'))
          break;
        if (c == QLatin1Char('&'))
          addEntity();
        else
          add(c);
      }
    } else if (at(QLatin1Char('\''))) {
      ++m_pos;
      while (m_pos < m_length) {
        const QChar c = m_in.at(m_pos++);
        if (c == QLatin1Char('\''))
          break;
        add(c);
      }
    } else {
      while (m_pos < m_length) {
        const QChar c = m_in.at(m_pos++);
        if (c == QLatin1Char('>') || (c == QLatin1Char('/') && prefix(QLatin1Char('>'), 1)) || c == QLatin1Char('<') ||
            c == QLatin1Char('=') || c.isSpace()) {
          --m_pos;
          break;
        }
        if (c == QLatin1Char('&'))
          addEntity();
        else
          add(c);
      }
    }
    return text;
  }

  // --- text ------------------------------------------------------------------------------------

  // A character of text at from..to (c as the reader resolves it). A break that passes the
  // blocks' budget, where the plainer form begins by closing a block, is that block's end.
  void text(int from, int to, QChar c) {
    if (plainBreak(from, to, c))
      return;
    const bool wasPlain = m_plain;
    const bool breaksBlock = endsBlock(c, inherited());
    countText(from, c);
    if (!wasPlain && m_plain && breaksBlock && m_closedBlock)
      replace(from, to, QString());
  }

  // A character of text at position at (c as the reader resolves it): counted into the current
  // run without a break, which gets a marked zero width space before it when the run is full; a
  // paragraph past its length is split before the next word, or inside a run of white space.
  // Marks go where the reader keeps the white space around them as it keeps it without them
  // (mayMark), and, for a while, not inside a cluster of characters shown as one.
  void countText(int at, QChar c) {
    if (m_readingSheets || (!m_open.empty() && m_open.back().hidden))
      return;
    if (!m_plain && !admitCharacter(c))
      startPlain(at, at);
    // In the plainer form a paragraph ends after each run of combining marks on one character, so
    // that a page draws a bounded number of them.
    if (m_plain && countMark(c) > MaximumMarks) {
      splitParagraph(at);
      countMark(c);
    }
    if (m_plain && !isBreak(c)) {
      m_plainText = true;
      m_trailingBreak = {-1, -1};
    }
    const QChar previous = m_previous;
    m_previous = c;
    const bool longParagraph = m_paragraph >= MaximumParagraphLength;
    if (isBreak(c)) {
      if (longParagraph && mayMark(previous, c, true))
        splitParagraph(at);
      m_run = 0;
      m_deferred = 0;
      // The breaks this pass puts in do not count, so that a second pass counts as the first.
      if (c.unicode() != 0x200b)
        ++m_paragraph;
      return;
    }
    // A paragraph without a break to split it at is split anywhere a character begins.
    const bool due =
        m_run >= MaximumWordLength || m_paragraph >= 2 * MaximumParagraphLength || (longParagraph && m_run == 0);
    if (due && !c.isLowSurrogate() && mayMark(previous, c, longParagraph)) {
      if (m_deferred < MaximumClusterLength && continuesCluster(previous, c, at)) {
        ++m_deferred;
      } else {
        if (longParagraph)
          splitParagraph(at);
        else
          replace(at, at, BoundMarks::breakHtml(), true);
        m_run = 0;
        m_deferred = 0;
      }
    }
    ++m_paragraph;
    ++m_run;
  }

  // Whether a mark may go between previous and c. The reader folds a run of white space into one
  // blank, and leaves out white space at the start of a paragraph: a zero width space inside a
  // run would keep two blanks, and a split before a run would lose its blank. A split inside a
  // run leaves the run's first blank before it.
  static bool mayMark(QChar previous, QChar c, bool split) {
    if (!folds(c))
      return true;
    return split ? folds(previous) : !folds(previous);
  }

  // Whether c, after previous, belongs to the cluster previous is part of: a mark on a letter, a
  // consonant after a virama (a conjunct), a joiner and what it joins (a sequence of emoji), an
  // emoji's skin tone.
  bool continuesCluster(QChar previous, QChar c, int at) const {
    constexpr char16_t Joiner = 0x200d;
    if (c.isMark() || c == QChar(Joiner) || previous == QChar(Joiner) ||
        (previous.combiningClass() == 9 && c.isLetter()))
      return true;
    // Skin tones (U+1F3FB to U+1F3FF), written as they are.
    return c.unicode() == 0xd83c && at + 1 < m_length && m_in.at(at).unicode() == 0xd83c &&
           m_in.at(at + 1).unicode() >= 0xdffb && m_in.at(at + 1).unicode() <= 0xdfff;
  }

  // Splits the paragraph at position at: a marked paragraph separator, after which the text runs
  // on in a new paragraph of the same format.
  void splitParagraph(int at) {
    replace(at, at, BoundMarks::splitHtml(), true);
    blockBoundary();
  }

  // Where a block begins or ends: no word or paragraph runs on across it.
  void blockBoundary() {
    m_run = 0;
    m_paragraph = 0;
    m_lineWidth = 0;
    m_marks = 0;
  }

  // A mark that an earlier pass put in is read as what it stands for, and stays as it is: a
  // place to break, or the start of a new paragraph.
  bool ownMark() {
    for (const QString *mark : {&BoundMarks::splitHtml(), &BoundMarks::breakHtml()}) {
      if (m_in.midRef(m_pos, mark->size()) != *mark)
        continue;
      m_pos += mark->size();
      if (mark == &BoundMarks::splitHtml())
        blockBoundary();
      m_run = 0;
      return true;
    }
    return false;
  }

  // --- style sheets ------------------------------------------------------------------------------

  // Text inside a style element: the reader reads it, up to the next tag other than a comment, as
  // a style sheet.
  void sheetText() {
    if (m_sheetStart < 0)
      m_sheetStart = m_pos;
    if (m_in.at(m_pos) == QLatin1Char('&')) {
      ++m_pos;
      m_sheet += entity();
    } else {
      m_sheet += m_in.at(m_pos++);
    }
  }

  // Where the style sheet read so far ends: it is written bounded (without what would hide text),
  // and where it stands in what is written is kept, so that the plainer form can empty it; the
  // reading pass takes what it names.
  void flushSheet(int end) {
    if (m_sheetStart < 0)
      return;
    if (m_readingSheets) {
      StyleFacts facts;
      boundedStyle(m_sheet, false, &facts);
      m_sheets.take(facts);
    } else {
      const QString bounded = boundedStyle(m_sheet, false);
      const QString text = bounded.isNull() ? m_in.mid(m_sheetStart, end - m_sheetStart) : bounded.toHtmlEscaped();
      replace(m_sheetStart, end, text);
      m_sheetsWritten.emplace_back(m_out.size() - text.size(), m_out.size());
    }
    m_sheetStart = -1;
    m_sheet.clear();
  }

  // --- tags ------------------------------------------------------------------------------------

  void tag() {
    if (!m_inSheet && ownMark())
      return;
    const int start = m_pos++;
    eatSpace();
    if (at(QLatin1Char('!'))) {
      // A comment or a declaration: no element.
      ++m_pos;
      if (prefix(QLatin1Char('-'), 1) && prefix(QLatin1Char('-'), 2)) {
        m_pos += 3;
        const int end = m_in.indexOf(QLatin1String("-->"), m_pos);
        m_pos = end >= 0 ? end + 3 : m_length;
        // Where an earlier pass went on in the plainer form, this one does too.
        if (!m_plain && !m_readingSheets && shown() && m_in.midRef(start, m_pos - start) == simplifiedMark())
          startPlain(start, m_pos);
        // A page joining bodies each bounded on its own holds one that was simplified.
        if (!m_readingSheets && m_in.midRef(start, m_pos - start) == simplifiedPartMark())
          m_simplified = true;
      } else {
        skipPast(QLatin1Char('>'));
      }
      return;
    }
    flushSheet(start);
    if (at(QLatin1Char('/'))) {
      endTag(start);
      return;
    }
    startTag(start);
  }

  void skipPast(QChar c) {
    while (m_pos < m_length && m_in.at(m_pos++) != c) {
    }
  }

  void endTag(int start) {
    ++m_pos;
    const QString name = word().toLower().trimmed();
    skipPast(QLatin1Char('>'));
    const auto count = m_names.constFind(name);
    if (count == m_names.cend() || *count == 0) {
      // The reader finds no element to close: it ignores the tag, and so do the bounds; the
      // plainer form leaves it out.
      if (m_plain)
        drop(start, false);
      return;
    }
    int index = static_cast<int>(m_open.size()) - 1;
    while (m_open[static_cast<std::size_t>(index)].name != name)
      --index;
    const bool kept = m_open[static_cast<std::size_t>(index)].kept;
    const bool block = m_open[static_cast<std::size_t>(index)].block || m_open[static_cast<std::size_t>(index)].table;
    popTo(index);
    // A kept block's end ends its paragraph; a left-out one leaves a blank in the paragraph.
    if (kept && block)
      blockBoundary();
    if (!kept)
      drop(start, block);
  }

  void startTag(int start) {
    const QString name = word().toLower();
    const ElementType type = elementType(name);
    // Attributes are read only after white space, as the reader reads them.
    std::vector<Attribute> attributes;
    if (m_pos < m_length && m_in.at(m_pos).isSpace())
      readAttributes(attributes);
    bool closed = false;
    while (m_pos < m_length && m_in.at(m_pos) != QLatin1Char('>')) {
      if (m_in.at(m_pos) == QLatin1Char('/'))
        closed = true;
      ++m_pos;
    }
    ++m_pos;
    const int end = std::min(m_pos, m_length);
    ElementFacts facts;
    // A tag that is dropped whatever it names (in the plainer form) or only read for the style
    // sheets changes nothing: of what it names only how it keeps white space is read.
    Changes changes;
    if (m_plain || m_readingSheets)
      whiteSpaceFacts(attributes, facts);
    else
      changes = attributeChanges(attributes, holdsNoText(name), facts);

    // A tag without a name makes no element that could hold another.
    if (name.isEmpty() || type.kind == Kind::Void) {
      if (type.display == Display::Block)
        blockBoundary();
      if (!m_plain && !m_readingSheets && shown() && !admitVoid(name, facts))
        startPlain(start, start);
      if (m_plain) {
        // The plainer form holds text only: a line break stays one, a rule is a paragraph break.
        if (name == QLatin1String("br") && shown())
          lineBreak(start, end);
        else
          drop(start, end, name == QLatin1String("hr"));
        return;
      }
      if (name == QLatin1String("img") && shown()) {
        if (m_pictures == MaximumPictures) {
          drop(start, end, false);
          return;
        }
        ++m_pictures;
        // A picture weighs as a word of the longest length; a paragraph it would overfill is
        // split before it.
        if (m_paragraph + MaximumWordLength > MaximumParagraphLength)
          splitParagraph(start);
        m_paragraph += MaximumWordLength;
        m_run = 0;
        m_previous = QChar(QChar::ObjectReplacementCharacter);
      }
      // A line break is a place to split a long paragraph at (before it, so that a second pass
      // finds the split already there).
      if (name == QLatin1String("br") && shown()) {
        if (m_paragraph + 1 >= MaximumParagraphLength)
          splitParagraph(start);
        m_run = 0;
        ++m_paragraph;
        m_previous = QChar(QChar::LineSeparator);
      }
      applyChanges(changes);
      return;
    }
    // Where a long paragraph was split (splitParagraph's empty division) counts into no budget,
    // and the plainer form keeps it, so that a second pass counts and splits as the first did.
    if (!m_readingSheets && shown() && m_in.midRef(start, 11) == QLatin1String("<div></div>")) {
      m_pos = start + 11;
      blockBoundary();
      return;
    }
    resolveParent(type, start);
    bool kept = mayKeep(type.kind);
    if (kept && (type.kind == Kind::Cell || type.kind == Kind::HeaderCell))
      boundRowColumns(attributes, changes, facts);
    const Metrics metrics = elementMetrics(name, type, facts, kept);
    if (kept && !m_readingSheets && shown() && !admit(type, facts, metrics)) {
      startPlain(start, start);
      kept = false;
    }
    if (!closed)
      push(name, type, kept, metrics);
    // A kept block begins a new paragraph: no word or paragraph runs on across it.
    if (kept && (type.display == Display::Block || type.display == Display::Table))
      blockBoundary();
    if (kept)
      applyChanges(changes);
    else
      drop(start, end, type.display == Display::Block || type.display == Display::Table);
  }

  // An attribute as the reader reads it: its name in lower case, its value, and where the value
  // stands (-1 for a name without a value, which the reader gives the value "1").
  struct Attribute {
    QString key;
    QString value;
    int start = -1;
    int end = -1;
  };
  using Changes = std::vector<std::pair<std::pair<int, int>, QString>>;

  // A style is read whole (up to a length no real one reaches) to find a data: address in it; of
  // other values the start tells: a number, or an address and its scheme (after blanks).
  static constexpr int StyleLimit = 65536;
  static constexpr int ValueLimit = 4096;

  void readAttributes(std::vector<Attribute> &attributes) {
    while (m_pos < m_length) {
      eatSpace();
      if (prefix(QLatin1Char('>'), 0) || prefix(QLatin1Char('/'), 0))
        break;
      const QString key = word(64).toLower();
      if (key.isEmpty())
        break;
      eatSpace();
      if (!at(QLatin1Char('='))) {
        attributes.push_back({key, QStringLiteral("1")});
        continue;
      }
      ++m_pos;
      eatSpace();
      const int valueStart = m_pos;
      const QString value = word(key == QLatin1String("style") ? StyleLimit : ValueLimit, true);
      attributes.push_back({key, value, valueStart, m_pos});
    }
  }

  // What the bounds change of the attributes of an element (which holds no text, when
  // holdsNoText), and what the attributes name of its size, as kept.
  static Changes attributeChanges(const std::vector<Attribute> &attributes, bool holdsNoText, ElementFacts &facts) {
    Changes changes;
    for (const Attribute &attribute : attributes) {
      const QString &key = attribute.key;
      const QString &value = attribute.value;
      const bool style = key == QLatin1String("style");
      QString replacement;
      if (attribute.start >= 0) {
        if (key == QLatin1String("colspan") || key == QLatin1String("rowspan"))
          replacement = boundedSpan(value);
        else if (key == QLatin1String("width") || key == QLatin1String("height"))
          replacement = boundedSize(value);
        else if (key == QLatin1String("cellpadding") || key == QLatin1String("cellspacing") ||
                 key == QLatin1String("border"))
          replacement = boundedSize(value, MaximumTableSpacing);
        if (replacement.isEmpty() && !value.isEmpty() &&
            (namesDataAddress(value) || (style && value.size() >= StyleLimit)))
          replacement = QStringLiteral("\"\"");  // an empty value: the reader drops the attribute
        if (replacement.isEmpty() && style) {
          const QString bounded = boundedStyle(value, holdsNoText, &facts.style);
          if (!bounded.isNull())
            replacement = QLatin1Char('"') + bounded.toHtmlEscaped() + QLatin1Char('"');
        }
        if (!replacement.isEmpty())
          changes.push_back({{attribute.start, attribute.end}, replacement});
      }
      // What the reader reads of the value as kept (an empty value it drops).
      const QString kept = replacement.isEmpty()                  ? value
                           : replacement == QLatin1String("\"\"") ? QString()
                                                                  : replacement;
      if (key == QLatin1String("height"))
        facts.height = sizeValue(kept);
      else if (key == QLatin1String("width"))
        facts.width = sizeValue(kept);
      else if (key == QLatin1String("colspan") || key == QLatin1String("rowspan"))
        (key == QLatin1String("colspan") ? facts.colspan : facts.rowspan) =
            std::clamp(kept.trimmed().toInt(), 1, MaximumCellSpan);
      else if (key == QLatin1String("cellpadding"))
        facts.cellPadding = std::max(0.0, sizeValue(kept));
      else if (key == QLatin1String("cellspacing"))
        facts.cellSpacing = std::max(0.0, sizeValue(kept));
      else if (key == QLatin1String("border"))
        facts.border = std::max(0.0, sizeValue(kept));
      else if (key == QLatin1String("nowrap"))
        facts.noWrap = true;
      else if (key == QLatin1String("size"))
        facts.fontSize = !kept.isEmpty();
    }
    return changes;
  }

  // How the attributes have the element keep white space (into facts).
  static void whiteSpaceFacts(const std::vector<Attribute> &attributes, ElementFacts &facts) {
    for (const Attribute &attribute : attributes) {
      if (attribute.key == QLatin1String("nowrap"))
        facts.noWrap = true;
      else if (attribute.key == QLatin1String("style") &&
               attribute.value.contains(QLatin1String("white-space"), Qt::CaseInsensitive))
        boundedStyle(attribute.value, true, &facts.style);
    }
  }

  // A cell opened in the row on top: its column span is cut to what is left of the columns its
  // row may span (at least one), and counted into the row. The toolkit pads every row to the
  // widest, so spans adding up in one row would hold the layout however few the cells.
  void boundRowColumns(const std::vector<Attribute> &attributes, Changes &changes, ElementFacts &facts) {
    if (m_open.empty() || m_open.back().kind != Kind::Row)
      return;
    int &columns = m_open.back().columns;
    const int left = std::max(1, MaximumCellSpan - columns);
    if (facts.colspan > left) {
      // The span the reader takes is the last one written.
      const auto span = std::find_if(attributes.rbegin(), attributes.rend(), [](const Attribute &attribute) {
        return attribute.start >= 0 && attribute.key == QLatin1String("colspan");
      });
      if (span != attributes.rend()) {
        // In the place of the span's own change if it has one: the changes stand in their order.
        const auto at = std::lower_bound(changes.begin(), changes.end(), span->start,
                                         [](const auto &change, int start) { return change.first.first < start; });
        const std::pair<std::pair<int, int>, QString> change{{span->start, span->end}, QString::number(left)};
        if (at != changes.end() && at->first.first == span->start)
          *at = change;
        else
          changes.insert(at, change);
        facts.colspan = left;
      }
    }
    columns += facts.colspan;
  }

  // Whether what follows the start tag just read is at most a line break and the element's end
  // tag: an empty paragraph as the editor writes it, styled -qt-paragraph-type: empty, which
  // hides nothing there.
  bool holdsNoText(const QString &name) const {
    int i = m_pos;
    const auto blanks = [&] {
      while (i < m_length && isBreak(m_in.at(i)) && m_in.at(i).unicode() != 0x200b)
        ++i;
    };
    blanks();
    if (m_in.midRef(i, 3).compare(QLatin1String("<br"), Qt::CaseInsensitive) == 0) {
      int j = i + 3;
      while (j < m_length && m_in.at(j) == QLatin1Char(' '))
        ++j;
      if (j < m_length && m_in.at(j) == QLatin1Char('/'))
        ++j;
      if (j < m_length && m_in.at(j) == QLatin1Char('>')) {
        i = j + 1;
        blanks();
      }
    }
    const QString end = QStringLiteral("</") + name + QLatin1Char('>');
    return !name.isEmpty() && m_in.midRef(i, end.size()).compare(end, Qt::CaseInsensitive) == 0;
  }

  void applyChanges(const Changes &changes) {
    for (const auto &[range, text] : changes)
      replace(range.first, range.second, text);
  }

  // Leaves out the tag at start..m_pos (an end tag: up to where the reading stands); a block's tag
  // leaves a blank, so that the words on either side stay apart. In the plainer form the blank
  // counts as one of the text, as a second pass reads it.
  void drop(int start, bool block) { drop(start, std::min(m_pos, m_length), block); }
  void drop(int start, int end, bool block) {
    if (m_plain && block) {
      // A block's edge is a paragraph break of the text, where the paragraph holds text (and, as
      // run writes it, text follows).
      if (shown() && m_plainText) {
        const int before = m_out.size() + (start - m_copied);
        edgeBreak(start, end);
        m_trailingBreak = {before, m_out.size()};
      } else {
        replace(start, end, QString());
      }
      return;
    }
    replace(start, end, block ? QStringLiteral(" ") : QString());
    if (block) {
      m_run = 0;
      m_previous = QLatin1Char(' ');
    }
  }

  // --- breaks in the plainer form ------------------------------------------------------------------

  // Whether the character makes a block of its own: a paragraph separator, or a line feed where
  // the white space keeps lines.
  static bool endsBlock(QChar c, const Metrics &metrics) {
    return c == QChar::ParagraphSeparator || (c == QLatin1Char('\n') && metrics.keepsLines);
  }

  // In the plainer form, where the body holds a break as a character at from..to (a paragraph
  // separator, a line feed that ends a block, a line separator where the white space keeps
  // lines), writes it as paragraphBreak or lineBreak does and returns true; else false.
  bool plainBreak(int from, int to, QChar c) {
    if (!m_plain || m_readingSheets || !shown())
      return false;
    m_trailingBreak = {-1, -1};
    if (endsBlock(c, inherited()))
      paragraphBreak(from, to);
    else if (c == QChar::LineSeparator && inherited().keepsLines)
      lineBreak(from, to);
    else
      return false;
    return true;
  }

  // The plainer form shows the body's paragraph and line breaks alike, as long as the budgets of
  // blocks and line breaks last, and a blank after: each break in the place of from..to is written
  // as the budgets left and its kind allow. A second pass reads the separators and line break
  // elements it finds as breaks of their own kind, and keeps them.

  // The edge of a block: a line break element, and after PlainParagraphLines of them a paragraph
  // separator (the reader, the layout and printing take lines at less cost, and paragraphs of
  // lines at the least).
  void edgeBreak(int from, int to) {
    m_plainText = false;
    const bool lineLeft = m_lineBreaks < MaximumLineBreaks;
    if (lineLeft && (m_plainLines < PlainParagraphLines || m_blocks >= MaximumBlocks))
      writeLine(from, to);
    else if (m_blocks < MaximumBlocks)
      writeParagraph(from, to);
    else
      writeBlank(from, to);
  }

  // A paragraph separator of the body: one while the blocks' budget lasts, then a line break.
  void paragraphBreak(int from, int to) {
    m_plainText = false;
    if (m_blocks < MaximumBlocks)
      writeParagraph(from, to);
    else if (m_lineBreaks < MaximumLineBreaks)
      writeLine(from, to);
    else
      writeBlank(from, to);
  }

  // A line break of the body: one while the line breaks' budget lasts, then a paragraph separator.
  void lineBreak(int from, int to) {
    if (m_lineBreaks < MaximumLineBreaks)
      writeLine(from, to);
    else if (m_blocks < MaximumBlocks)
      writeParagraph(from, to);
    else
      writeBlank(from, to);
  }

  void writeParagraph(int from, int to) {
    ++m_blocks;
    m_plainLines = 0;
    replace(from, to, QString(QChar(QChar::ParagraphSeparator)));
    blockBoundary();
    m_previous = QChar(QChar::ParagraphSeparator);
  }

  // A line break element: the plainer form folds white space, a line separator with it.
  void writeLine(int from, int to) {
    ++m_lineBreaks;
    ++m_plainLines;
    replace(from, to, QStringLiteral("<br>"));
    m_run = 0;
    m_deferred = 0;
    m_marks = 0;
    ++m_paragraph;
    m_previous = QChar(QChar::LineSeparator);
  }

  // A blank, counted as a character of the text, as a second pass reads it.
  void writeBlank(int from, int to) {
    replace(from, to, QString());
    countText(to, QLatin1Char(' '));
    replace(to, to, QStringLiteral(" "));
  }

  // --- the budgets for the whole body ------------------------------------------------------------

  bool shown() const { return m_open.empty() || !m_open.back().hidden; }

  bool withinBudgets() const {
    return m_extent <= MaximumExtent && m_blocks <= MaximumBlocks && m_listItems <= MaximumListItems &&
           m_cells <= MaximumTableCells && m_slots <= MaximumTableSlots && m_lineBreaks <= MaximumLineBreaks &&
           m_lineWidth <= MaximumLineWidth && m_inlineElements <= MaximumInlineElements;
  }

  // How the text of the element open now is laid out.
  const Metrics &inherited() const { return m_open.empty() ? m_base : m_open.back().metrics; }

  // How the text of a kept element of the name (in lower case) is laid out: as the element around
  // it, with what the element's kind, attributes and style attribute name, and what the style
  // sheets name.
  Metrics metricsOf(const QString &name, ElementType type, const ElementFacts &facts) const {
    Metrics metrics = inherited();
    const bool heading = name.size() == 2 && name.at(0) == QLatin1Char('h') && name.at(1) >= QLatin1Char('1') &&
                         name.at(1) <= QLatin1Char('6');
    if (heading || name == QLatin1String("big") || (name == QLatin1String("font") && facts.fontSize))
      metrics.font = std::max(metrics.font, LargeFont);
    if (name == QLatin1String("pre")) {
      metrics.whiteSpace = WhiteSpace::Pre;
      metrics.keepsLines = true;
    }
    if (facts.noWrap) {
      metrics.whiteSpace = WhiteSpace::NoWrap;
      metrics.keepsLines = false;
    }
    metrics.apply(facts.style, true);
    metrics.apply(m_sheets, false);
    // A style sheet that keeps line feeds somewhere may keep them in any block (the body aside,
    // whose blanks between blocks the reader leaves out).
    if (m_sheets.keepsLines && type.display == Display::Block && type.kind != Kind::Body)
      metrics.keepsLines = true;
    return metrics;
  }

  // How the text of an element opened now is laid out: as metricsOf has it when the element is
  // kept, else as the element around it; in the plainer form, the line feeds it keeps too, so that
  // they stay paragraph breaks there.
  Metrics elementMetrics(const QString &name, ElementType type, const ElementFacts &facts, bool kept) const {
    if (kept)
      return metricsOf(name, type, facts);
    Metrics metrics = inherited();
    if (m_plain)
      metrics.keepsLines = metricsOf(name, type, facts).keepsLines;
    return metrics;
  }

  // Counts a character of text (shown, outside the plainer form) into the budgets: what its line
  // takes beyond ordinary text, and the width of a line that does not wrap; false when that passes
  // a budget.
  bool admitCharacter(QChar c) {
    if (countMark(c) > MaximumMarks)
      return false;
    const Metrics &metrics = inherited();
    const bool blank = isBreak(c);
    double advance = CharacterWidth * metrics.font + metrics.letterSpacing + (blank ? metrics.wordSpacing : 0);
    if (endsBlock(c, metrics)) {
      // A paragraph separator, and a line feed where the white space keeps lines, make a block.
      m_lineWidth = 0;
      ++m_blocks;
    } else if (c == QChar::LineSeparator && metrics.keepsLines) {
      // Where the white space keeps lines, a line separator is a line break (else a blank).
      m_lineWidth = 0;
      ++m_lineBreaks;
    } else if (!metrics.wraps()) {
      if (c == QLatin1Char('\t'))
        advance = std::max(advance, TabStop);
      m_lineWidth += advance;
    }
    const double area = metrics.line() * advance;
    constexpr double ordinary = NormalLine * CharacterWidth * NormalFont;
    if (area > ordinary)
      m_extent += (area - ordinary) / ReferenceWidth;
    return withinBudgets();
  }

  // Counts the character into the run of combining marks on one character, and returns the marks
  // of the run (0 for a character that is none). The zero width spaces that the bounds put in go
  // uncounted, as the places where a pass put one in.
  int countMark(QChar c) {
    const QChar::Category category = c.category();
    if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining ||
        category == QChar::Mark_Enclosing)
      ++m_marks;
    else if (c.unicode() != 0x200b)
      m_marks = 0;
    return m_marks;
  }

  // Counts the cells the toolkit makes of the table's grid as it stands into the budget (a cell
  // that spans places counts once, the padding of every row to the widest as cells).
  void countCells(TableGrid &grid, int weight) {
    m_cells += weight * (grid.cells() - grid.counted);
    grid.counted = grid.cells();
  }

  // Counts a picture, line break or rule (shown, outside the plainer form) into the budgets; false
  // when that passes one of them.
  bool admitVoid(const QString &name, const ElementFacts &facts) {
    if (name == QLatin1String("img")) {
      m_extent += PictureLines * (facts.height >= 0 ? facts.height : facts.width >= 0 ? facts.width : PictureHeight);
    } else if (name == QLatin1String("br")) {
      ++m_lineBreaks;
      m_extent += std::max(0.0, inherited().line() - NormalLine);
      m_lineWidth = 0;
    } else if (name == QLatin1String("hr")) {
      ++m_blocks;
    }
    return withinBudgets();
  }

  // Counts an element the reader opens (kept and shown, laid out as metrics) into the budgets;
  // false when that passes one of them.
  bool admit(ElementType type, const ElementFacts &facts, const Metrics &metrics) {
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
      ++m_inlineElements;
    // A cell inside another table is laid out again for each table around it.
    const int cellWeight = 1 << std::clamp(m_keptTables - 1, 0, 20);
    switch (type.kind) {
    case Kind::Table: {
      TableGrid grid;
      grid.rowSpacing = facts.cellSpacing + 2 * facts.cellPadding + 2 * facts.border;
      m_tables.push_back(grid);
      m_extent += std::max(0.0, facts.height) + 2 * facts.border + facts.cellSpacing + blockExtent;
      break;
    }
    case Kind::Row:
      m_cells += cellWeight;
      if (!m_tables.empty()) {
        TableGrid &grid = m_tables.back();
        const qint64 before = grid.places();
        ++grid.rows;
        grid.columns = 0;
        m_slots += grid.places() - before;
        countCells(grid, cellWeight);
        m_extent += grid.rowSpacing;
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
        m_slots += grid.places() - before;
        countCells(grid, cellWeight);
      } else {
        m_cells += cellWeight;
      }
      ++m_blocks;
      m_extent += blockExtent;
      break;
    case Kind::ListItem:
      ++m_listItems;
      ++m_blocks;
      m_extent += blockExtent;
      break;
    default:
      if (type.display == Display::Block) {
        ++m_blocks;
        m_extent += blockExtent;
      }
      break;
    }
    return withinBudgets();
  }

  // Goes on in the plainer form from at (the text from at to to replaced): the kept elements open
  // there are closed, the style sheets written so far emptied, and the mark written; from here on
  // no tag is kept and only text that shows is written.
  void startPlain(int at, int to) {
    QString closing;
    m_closedBlock = false;
    for (auto open = m_open.rbegin(); open != m_open.rend(); ++open) {
      if (open->kept) {
        closing += QStringLiteral("</") + open->name + QLatin1Char('>');
        m_closedBlock = m_closedBlock || open->block || open->table;
      }
      open->kept = false;
    }
    replace(at, to, closing + simplifiedMark());
    for (auto sheet = m_sheetsWritten.rbegin(); sheet != m_sheetsWritten.rend(); ++sheet)
      m_out.remove(sheet->first, sheet->second - sheet->first);
    m_sheetsWritten.clear();
    m_tables.clear();
    m_keptTables = 0;
    m_inSheet = false;
    m_plain = true;
    m_plainText = false;
    blockBoundary();
  }

  // --- the model of open elements ----------------------------------------------------------------

  Kind topKind() const { return m_open.empty() ? Kind::Other : m_open.back().kind; }

  // Closes what the reader closes before it opens an element of this type (QTextHtmlParser's
  // resolveParent): cells and rows outside a table get one made for them, a paragraph closes the
  // paragraph it is in with the inline elements in it, paragraphs and list items do not nest
  // directly, and rows, cells, sections, captions and definitions close what stands between them
  // and the element that may hold them. An element made for one counts into the budgets as the
  // tag at start.
  void resolveParent(ElementType type, int start) {
    if (type.kind == Kind::Cell && m_kinds[static_cast<int>(Kind::Row)] == 0) {
      pushMade(QStringLiteral("table"), {Kind::Table, Display::Table}, start);
      pushMade(QStringLiteral("tr"), {Kind::Row, Display::Table}, start);
      return;
    }
    if (type.kind == Kind::Row && m_kinds[static_cast<int>(Kind::Table)] == 0) {
      pushMade(QStringLiteral("table"), {Kind::Table, Display::Table}, start);
      return;
    }
    if (type.kind == Kind::Paragraph && !m_open.empty()) {
      const int block = m_open.back().nearestBlock;
      if (block >= 0 && m_open[static_cast<std::size_t>(block)].kind == Kind::Paragraph)
        popTo(block + 1);
    }
    if ((type.kind == Kind::Paragraph || type.kind == Kind::ListItem) && topKind() == type.kind)
      popTo(static_cast<int>(m_open.size()) - 1);
    while (!m_open.empty() && !allowedIn(type.kind, m_open.back().kind))
      popTo(static_cast<int>(m_open.size()) - 1);
  }

  void pushMade(const QString &name, ElementType type, int start) {
    bool kept = mayKeep(type.kind);
    const Metrics metrics = elementMetrics(name, type, ElementFacts(), kept);
    if (kept && !m_readingSheets && shown() && !admit(type, ElementFacts(), metrics)) {
      startPlain(start, start);
      kept = false;
    }
    push(name, type, kept, metrics);
  }

  // Whether an element of this kind opened now keeps its tags: inside kept elements only, within
  // the depths, and never in the plainer form.
  bool mayKeep(Kind kind) const {
    if (m_plain || (!m_open.empty() && !m_open.back().kept))
      return false;
    if (static_cast<int>(m_open.size()) >= MaximumDepth)
      return false;
    return kind != Kind::Table || m_keptTables < MaximumTableDepth;
  }

  void push(const QString &name, ElementType type, bool kept, const Metrics &metrics) {
    const bool block = type.display == Display::Block;
    const int index = static_cast<int>(m_open.size());
    const int around = m_open.empty() ? -1 : m_open.back().nearestBlock;
    // An element that loses its tags shows its text whatever it was, but for the plainer form,
    // which shows no more than the reader would have.
    const bool hidden =
        ((kept || m_plain) && type.display == Display::None) || (!m_open.empty() && m_open.back().hidden);
    m_open.push_back(
        Open{name, type.kind, block, type.display == Display::Table, kept, hidden, block ? index : around, metrics});
    ++m_names[name];
    ++m_kinds[static_cast<int>(type.kind)];
    m_inSheet = kept && name == QLatin1String("style");
    if (kept && type.kind == Kind::Table)
      ++m_keptTables;
  }

  void popTo(int size) {
    while (static_cast<int>(m_open.size()) > size) {
      const Open &open = m_open.back();
      --m_names[open.name];
      --m_kinds[static_cast<int>(open.kind)];
      if (open.kept && open.kind == Kind::Table) {
        --m_keptTables;
        if (!m_tables.empty() && static_cast<int>(m_tables.size()) > m_keptTables)
          m_tables.pop_back();
      }
      m_open.pop_back();
    }
    m_inSheet = !m_open.empty() && m_open.back().kept && m_open.back().name == QLatin1String("style");
  }

  const QString &m_in;
  const int m_length;
  int m_pos = 0;
  QString m_out;
  int m_copied = 0;
  bool m_changed = false;
  int m_run = 0;
  int m_paragraph = 0;
  QChar m_previous;    // the last character of text
  int m_deferred = 0;  // characters a full run's mark has been put off for, inside a cluster
  bool m_simplified = false;
  std::vector<Open> m_open;
  QHash<QString, int> m_names;
  std::array<int, static_cast<int>(Kind::Void) + 1> m_kinds{};
  int m_keptTables = 0;
  int m_pictures = 0;  // pictures shown so far
  // Whether text read now goes into a style sheet (the innermost element is a style element), the
  // sheet read so far (its text as the reader reads it) and where it began (-1: no sheet).
  bool m_inSheet = false;
  QString m_sheet;
  int m_sheetStart = -1;
  // Whether this pass only reads the style sheets, and what they name (of the whole body, when
  // the pass writes).
  bool m_readingSheets = false;
  StyleFacts m_sheets;
  Metrics m_base;  // of text outside every element
  // Where the style sheets stand in what is written.
  std::vector<std::pair<int, int>> m_sheetsWritten;
  // What the budgets count so far, and the grids of the kept tables open.
  double m_extent = 0;
  int m_blocks = 0;
  int m_listItems = 0;
  qint64 m_cells = 0;
  qint64 m_slots = 0;
  int m_lineBreaks = 0;
  double m_lineWidth = 0;  // of the line that does not wrap read so far
  int m_inlineElements = 0;
  int m_marks = 0;  // combining marks on the character read last
  std::vector<TableGrid> m_tables;
  // Whether the rest is written in the plainer form, and whether its paragraph holds text so far.
  bool m_plain = false;
  bool m_plainText = false;
  int m_plainLines = 0;        // line breaks of the plainer form's paragraph so far
  bool m_closedBlock = false;  // whether the plainer form began by closing a block
  // Where the paragraph break of a block's edge that no text follows yet stands in what is written.
  std::pair<int, int> m_trailingBreak{-1, -1};
};

const QHash<QString, int> &BodyPass::namedReferences() {
  static const QHash<QString, int> names = [] {
    QHash<QString, int> table;
    for (const char *name :
         {"AElig",  "Aacute",  "Acirc",  "Agrave",  "Alpha",   "Aring",    "Atilde",  "Auml",    "Beta",    "Ccedil",
          "Chi",    "Dagger",  "Delta",  "ETH",     "Eacute",  "Ecirc",    "Egrave",  "Epsilon", "Eta",     "Euml",
          "Gamma",  "Iacute",  "Icirc",  "Igrave",  "Iota",    "Iuml",     "Kappa",   "Lambda",  "Mu",      "Ntilde",
          "Nu",     "OElig",   "Oacute", "Ocirc",   "Ograve",  "Omega",    "Omicron", "Oslash",  "Otilde",  "Ouml",
          "Phi",    "Pi",      "Prime",  "Psi",     "Rho",     "Scaron",   "Sigma",   "THORN",   "Tau",     "Theta",
          "Uacute", "Ucirc",   "Ugrave", "Upsilon", "Uuml",    "Xi",       "Yacute",  "Yuml",    "Zeta",    "aacute",
          "acirc",  "acute",   "aelig",  "agrave",  "alefsym", "alpha",    "and",     "ang",     "aring",   "asymp",
          "atilde", "auml",    "bdquo",  "beta",    "brvbar",  "bull",     "cap",     "ccedil",  "cedil",   "cent",
          "chi",    "circ",    "clubs",  "cong",    "copy",    "crarr",    "cup",     "curren",  "dArr",    "dagger",
          "darr",   "deg",     "delta",  "diams",   "divide",  "eacute",   "ecirc",   "egrave",  "empty",   "emsp",
          "ensp",   "epsilon", "equiv",  "eta",     "eth",     "euml",     "euro",    "exist",   "fnof",    "forall",
          "frac12", "frac14",  "frac34", "frasl",   "gamma",   "ge",       "hArr",    "harr",    "hearts",  "hellip",
          "iacute", "icirc",   "iexcl",  "igrave",  "image",   "infin",    "int",     "iota",    "iquest",  "isin",
          "iuml",   "kappa",   "lArr",   "lambda",  "lang",    "laquo",    "larr",    "lceil",   "ldquo",   "le",
          "lfloor", "lowast",  "loz",    "lrm",     "lsaquo",  "lsquo",    "macr",    "mdash",   "micro",   "middot",
          "minus",  "mu",      "nabla",  "nbsp",    "ndash",   "ne",       "ni",      "not",     "notin",   "nsub",
          "ntilde", "nu",      "oacute", "ocirc",   "oelig",   "ograve",   "oline",   "omega",   "omicron", "oplus",
          "or",     "ordf",    "ordm",   "oslash",  "otilde",  "otimes",   "ouml",    "para",    "part",    "permil",
          "perp",   "phi",     "pi",     "piv",     "plusmn",  "pound",    "prime",   "prod",    "prop",    "psi",
          "rArr",   "radic",   "rang",   "raquo",   "rarr",    "rceil",    "rdquo",   "real",    "reg",     "rfloor",
          "rho",    "rlm",     "rsaquo", "rsquo",   "sbquo",   "scaron",   "sdot",    "sect",    "shy",     "sigma",
          "sigmaf", "sim",     "spades", "sub",     "sube",    "sum",      "sup",     "sup1",    "sup2",    "sup3",
          "supe",   "szlig",   "tau",    "there4",  "theta",   "thetasym", "thinsp",  "thorn",   "tilde",   "times",
          "trade",  "uArr",    "uacute", "uarr",    "ucirc",   "ugrave",   "uml",     "upsih",   "upsilon", "uuml",
          "weierp", "xi",      "yacute", "yen",     "yuml",    "zeta",     "zwj",     "zwnj"})
      table.insert(QLatin1String(name), 0);
    return table;
  }();
  return names;
}

}  // namespace

namespace {

// Whether the body may hold a style element: a tag whose name is "style", after blanks and a
// quote as the reader allows them, or written with character references (never with named ones,
// none of which gives a letter).
bool maySheet(const QString &html) {
  if (html.contains(QLatin1String("&#")))
    return true;
  const int length = html.size();
  for (int at = html.indexOf(QLatin1Char('<')); at >= 0; at = html.indexOf(QLatin1Char('<'), at + 1)) {
    int name = at + 1;
    while (name < length && (html.at(name).isSpace() || html.at(name) == QLatin1Char('/')))
      ++name;
    if (name < length && (html.at(name) == QLatin1Char('"') || html.at(name) == QLatin1Char('\'')))
      ++name;
    if (html.midRef(name, 5).compare(QLatin1String("style"), Qt::CaseInsensitive) == 0)
      return true;
  }
  return false;
}

// The markup pass alone. The style sheets are read first, when the body may hold one.
BoundedBody bound(const QString &html) {
  return BodyPass(html, maySheet(html) ? BodyPass::readSheets(html) : StyleFacts()).run();
}

// The document's text in its plain form, bounded, as a new document of the windows' kind.
std::unique_ptr<QTextDocument> plainDocument(const QTextDocument &document) {
  auto plain = std::make_unique<TextDocument>();
  plain->setDefaultFont(document.defaultFont());
  plain->setHtml(bound(ParsedBody::plainHtml(document)).html);
  return plain;
}

}  // namespace

const QString &simplifiedPartMark() {
  static const QString mark = QStringLiteral("<!--a part simplified for display-->");
  return mark;
}

BoundedBody boundBody(const QString &html, QTextDocument &document) {
  const BoundedBody marked = bound(html);
  document.setHtml(marked.html);
  if (ParsedBody::withinBudgets(ParsedBody::measure(document, ReferenceWidth)))
    return marked;
  BoundedBody plain = bound(ParsedBody::plainHtml(document));
  plain.simplified = true;
  plain.plain = true;
  document.setHtml(plain.html);
  return plain;
}

BoundedBody boundBody(const QString &html) {
  TextDocument document;
  return boundBody(html, document);
}

QString boundedBodyHtml(const QString &html) { return boundBody(html).html; }

PrintedBody boundPrintedBody(const QTextDocument &document, const QPagedPaintDevice &device) {
  // The printable part of the page in the document's pixels (the screen's): every size is scaled
  // to the device.
  const QScreen *screen = QGuiApplication::primaryScreen();
  const double screenDpi = screen != nullptr ? screen->logicalDotsPerInchY() : 96;
  const double margin = 2 / 2.54 * device.logicalDpiY();
  const QSizeF pageSize((device.width() - 2 * margin) * screenDpi / std::max(1, device.logicalDpiX()),
                        (device.height() - 2 * margin) * screenDpi / std::max(1, device.logicalDpiY()));
  PrintedBody printed;
  const double page = std::max(1.0, pageSize.height());
  // A line that does not fit on what is left of a page goes on to the next: a short one leaves
  // less than its height, a tall one (more than half a page) less than a page.
  const auto pagesOf = [page](const ParsedBody::Measure &measure) {
    return 1 + (measure.height + measure.tallLines * page) / (page - std::min(measure.tallestShortLine, page / 2));
  };
  ParsedBody::Measure measure = ParsedBody::measure(document, pageSize.width(), page / 2);
  if (!ParsedBody::withinBudgets(measure) || measure.tallestCell > MaximumCellHeight ||
      pagesOf(measure) > MaximumPrintedPages) {
    printed.simplified = plainDocument(document);
    measure = ParsedBody::measure(*printed.simplified, pageSize.width(), page / 2);
  }
  const double pages = pagesOf(measure);
  printed.tooLong = !measure.complete || pages > MaximumPrintedPages;
  return printed;
}

QString boundedHeaderText(const QString &text) {
  if (text.size() <= BodyBounds::MaximumHeaderLength)
    return text;
  int length = BodyBounds::MaximumHeaderLength;
  // A character outside the basic plane is cut whole.
  if (text.at(length - 1).isHighSurrogate())
    --length;
  return text.left(length) + QChar(0x2026);
}
