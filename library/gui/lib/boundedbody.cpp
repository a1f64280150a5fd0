#include "boundedbody.h"

#include "boundmarks.h"
#include "gui/widgets/textdocument.h"
#include "layouttrial.h"
#include "parsedbody.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextFrame>
#include <QHash>
#include <QPagedPaintDevice>
#include <QRegularExpression>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <optional>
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

// Whether a style names its line height's type as fixed, a minimum or a line distance, as the
// toolkit writes the line height of a body it read: the reader then takes a bare number of the
// line height for pixels (the toolkit writes it so), not for a multiple of the font's.
bool namesLinePixels(const QString &css) {
  static const QRegularExpression type(QStringLiteral("-qt-line-height-type\\s*:\\s*(fixed|minimum|line-distance)"),
                                       QRegularExpression::CaseInsensitiveOption);
  return css.contains(QLatin1String("line-height"), Qt::CaseInsensitive) && type.match(css).hasMatch();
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

// How the reader reads the white space of text (the value of white-space): folded into one blank
// (normal, nowrap), kept with each line feed a new paragraph (pre, pre-wrap), or folded but for
// the line feeds (pre-line).
enum class TextSpace { Unset, Normal, Pre, PreLine };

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
  TextSpace textSpace = TextSpace::Unset;
  bool emptyParagraph = false;  // -qt-paragraph-type: empty
  bool floats = false;          // float: left or right
  double markerLength = 0;      // characters of a list's number prefix and suffix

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
    if (other.textSpace != TextSpace::Unset)
      textSpace = other.textSpace;
    emptyParagraph = emptyParagraph || other.emptyParagraph;
    floats = floats || other.floats;
    markerLength = std::max(markerLength, other.markerLength);
  }

  // A value of the property (its name in lower case) of length characters, a quoted text or a
  // name.
  void text(const QString &property, int length) {
    if (property == QLatin1String("-qt-list-number-prefix") || property == QLatin1String("-qt-list-number-suffix"))
      markerLength += length;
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
      if (word == QLatin1String("pre") || word == QLatin1String("pre-wrap"))
        textSpace = TextSpace::Pre;
      else if (word == QLatin1String("pre-line"))
        textSpace = TextSpace::PreLine;
      else if (word == QLatin1String("normal") || word == QLatin1String("nowrap"))
        textSpace = TextSpace::Normal;
    } else if (property == QLatin1String("font-size") || property == QLatin1String("font")) {
      if (word.contains(QLatin1String("large")))
        largerFont = true;
    } else if (property == QLatin1String("-qt-paragraph-type") && word == QLatin1String("empty")) {
      emptyParagraph = true;
    } else if (property == QLatin1String("float")) {
      floats = floats || word == QLatin1String("left") || word == QLatin1String("right");
    }
    text(property, word.size());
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
      const int start = ++i;
      while (i < length && css.at(i) != c)
        i += css.at(i) == QLatin1Char('\\') ? 2 : 1;
      if (facts != nullptr)
        facts->text(property, std::min(i, length) - start);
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
      // A bare number of a line height is pixels where the style names the line height's type.
      const bool linePixels = digits == text.size() && property == QLatin1String("line-height") && namesLinePixels(css);
      const double bound = styleBound(property, digits == text.size() && !linePixels);
      const bool outOfBounds = ok ? !(std::abs(value) <= bound) : digits > 0;
      if (outOfBounds || escaped) {
        out += css.midRef(copied, start - copied);
        out += outOfBounds ? QString::number(bound) + text.midRef(digits) : text;
        copied = i;
        changed = true;
      }
      if (facts != nullptr && digits > 0)
        facts->number(property, outOfBounds ? bound : value,
                      linePixels ? QStringLiteral("px") : text.mid(digits).toLower());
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

// The key of spaces (readTextSpaces) under which a rule of another selector (a class, an
// element in a context) that keeps line feeds is noted: the elements it styles are not known
// from their names, so that the budgets take line feeds in any block to be kept.
const QLatin1String SomeSelector("?");

// What a style sheet names of the white space of elements by their name alone, or of every
// element ("*"), into spaces: the rules read later over those read before, as the reader applies
// them.
void readTextSpaces(const QString &css, QHash<QString, TextSpace> &spaces) {
  int at = 0;
  while (at < css.size()) {
    const int open = css.indexOf(QLatin1Char('{'), at);
    if (open < 0)
      break;
    const int close = css.indexOf(QLatin1Char('}'), open);
    const int end = close < 0 ? css.size() : close;
    StyleFacts facts;
    boundedStyle(css.mid(open + 1, end - open - 1), true, &facts);
    if (facts.textSpace != TextSpace::Unset) {
      QString selectors = css.mid(at, open - at);
      // Comments between the rules.
      selectors.remove(
          QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
      for (const QString &each : selectors.split(QLatin1Char(','))) {
        const QString selector = each.trimmed().toLower();
        const bool name = !selector.isEmpty() && std::all_of(selector.cbegin(), selector.cend(), [](QChar c) {
          return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
        });
        if (name || selector == QLatin1String("*"))
          spaces.insert(selector, facts.textSpace);
        else if (facts.textSpace != TextSpace::Normal)
          spaces.insert(SomeSelector, facts.textSpace);
      }
    }
    at = end + 1;
  }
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
  // How the reader reads the white space of its text, and of a table the cells opened in it
  // (where the text of the body is read).
  TextSpace textSpace = TextSpace::Normal;
  int cells = 0;
};

// How the reader takes the white space it reads next outside preformatted text: the next blank
// of a run is kept as one, or left out (at the start of a paragraph, after a blank or a line
// break).
enum class Blanks { Fold, Drop };

// The paragraph break of the text of a body.
constexpr QChar ParagraphBreak(QChar::ParagraphSeparator);

// The comment that goes after simplifiedPartMark() in the plain form of a body of pictures alone
// (BoundedBody::picturesLeftOut).
const QString &picturesLeftOutMark() {
  static const QString mark = QStringLiteral("<!--its pictures left out-->");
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
  // sheets, sheetSpaces: what the style sheets of the whole body name (readSheets).
  BodyPass(const QString &html, const StyleFacts &sheets, const QHash<QString, TextSpace> &sheetSpaces = {})
      : m_in(html),
        m_length(html.size()),
        m_sheets(sheets),
        m_sheetSpaces(sheetSpaces),
        m_linesKeptSomewhere(sheetSpaces.contains(SomeSelector)) {
    m_base.apply(m_sheets, false);
  }

  // What the style sheets of the whole body name, and of white space by element into spaces.
  static StyleFacts readSheets(const QString &html, QHash<QString, TextSpace> &spaces) {
    BodyPass pass(html, StyleFacts());
    pass.m_readingSheets = true;
    pass.run();
    spaces = pass.m_sheetSpaces;
    return pass.m_sheets;
  }

  // The text of the body as the toolkit's reader makes it, from every element however deep
  // (what a document's toRawText gives, but for the marks of an earlier pass, which it leaves
  // out, and the signs of joined lines, which it reads as the paragraph breaks they stand for):
  // its characters, U+2029 where a paragraph ends or a table's cell begins or the table ends,
  // U+2028 for a line break, U+FFFC for a picture; white space as the reader keeps it.
  // sheetSpaces: what the style sheets of the body name of white space (readSheets).
  static QString readText(const QString &html, const QHash<QString, TextSpace> &sheetSpaces) {
    BodyPass pass(html, StyleFacts(), sheetSpaces);
    pass.m_readingText = true;
    pass.m_text.reserve(html.size());
    pass.run();
    return pass.m_text;
  }

  // The plain form as plainBody writes it, with the marks the bounds of each element put in.
  static QString markedPlainForm(const QString &html) {
    BodyPass pass(html, StyleFacts());
    pass.m_plainForm = true;
    return pass.run().html;
  }

  // Whether the body passed a budget of the whole body, so that it is to be shown in its plain form.
  bool passedBudget() const { return m_plain; }

  BoundedBody run() {
    while (m_pos < m_length && !m_plain) {
      const QChar c = m_in.at(m_pos);
      if (c == QLatin1Char('<')) {
        tag();
      } else if (m_inSheet) {
        sheetText();
      } else if (c == QLatin1Char('&')) {
        const int start = m_pos++;
        const QString resolved = entity();
        if (m_readingText) {
          for (QChar character : resolved)
            readCharacter(character);
        } else {
          countText(start, resolved.size() == 1 ? resolved.at(0) : QChar(QChar::ReplacementCharacter));
        }
      } else {
        if (m_readingText)
          readCharacter(c);
        else
          countText(m_pos, c);
        ++m_pos;
      }
    }
    flushSheet(m_length);
    // The tables left open end with the body.
    if (m_readingText)
      popTo(0);
    BoundedBody body;
    body.simplified = m_plain || m_simplified;
    body.picturesLeftOut = !m_plain && m_picturesLeftOut;
    if (!m_changed) {
      body.html = m_in;
    } else {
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
    if (m_readingSheets || m_readingText)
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
  // replacement character (only whether the text is one of a few ASCII names or numbers matters),
  // but where the text of the body is read.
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
        return QString(
            QChar(m_readingText ? namedReferences().value(name.toString()) : int(QChar::ReplacementCharacter)));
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
  // what matters to the bounds is only that a known name ends at its ";" and resolves to no ASCII
  // letter, and the text of a body (readText) has the character it stands for.
  static bool isNamedReference(const QStringRef &name) {
    if (name.isEmpty() || name.size() > 8)
      return false;
    for (QChar c : name)
      if (!c.isLetterOrNumber() || c.unicode() > 0x7f)
        return false;
    return namedReferences().contains(name.toString());
  }

  // The HTML 4 character references, each with the character it stands for.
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

  // A character of text at position at (c as the reader resolves it): counted into the current
  // run without a break, which gets a marked zero width space before it when the run is full; a
  // paragraph past its length is split before the next word, or inside a run of white space.
  // Marks go where the reader keeps the white space around them as it keeps it without them
  // (mayMark), and, for a while, not inside a cluster of characters shown as one.
  void countText(int at, QChar c) {
    if (m_readingSheets || (!m_open.empty() && m_open.back().hidden))
      return;
    if (counting() && !admitCharacter(c)) {
      startPlain();
      return;
    }
    // A paragraph separator of the text begins a paragraph, as a block's start does.
    if (c == ParagraphBreak) {
      blockBoundary();
      m_previous = c;
      return;
    }
    // Where an element that lost its tags ended or began a paragraph, the text after it goes on on a
    // line of its own.
    if (m_pendingBreak && !folds(c)) {
      m_pendingBreak = false;
      if (m_blockHasText)
        writeLineBreak(at);
      if (m_plain)
        return;
    }
    if (!folds(c))
      m_blockHasText = true;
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
    m_counts.lineWidth = 0;
    m_marks = 0;
    m_blockHasText = false;
    m_pendingBreak = false;
  }

  // Writes a line break before position at, where the element that lost its tags would have ended
  // a paragraph, or begun a table's cell or ended the table: a line break of the body's own for the
  // budgets and the splits of a long paragraph (one that holds a new paragraph, in a list item,
  // would be one more item of the list).
  void writeLineBreak(int at) {
    if (counting() && !admitVoid(QStringLiteral("br"), ElementFacts())) {
      startPlain();
      return;
    }
    if (m_paragraph + 1 >= MaximumParagraphLength)
      splitParagraph(at);
    replace(at, at, QStringLiteral("<br>"));
    m_run = 0;
    ++m_paragraph;
    m_previous = QChar(QChar::LineSeparator);
    m_blockHasText = false;
    m_pendingBreak = false;
  }

  // A mark that an earlier pass put in is read as what it stands for, and stays as it is: a
  // place to break, the start of a new paragraph, or the start of joined lines (whose signs the
  // text of the body reads as paragraph breaks).
  bool ownMark() {
    const BoundMarks::JoinedSigns signs =
        BoundMarks::joinedLinesSigns(m_in.midRef(m_pos, BoundMarks::joinedLinesHtmlLength()));
    if (!signs.isNull()) {
      m_pos += BoundMarks::joinedLinesHtmlLength();
      m_run = 0;
      m_signs = signs;
      return true;
    }
    for (const QString *mark : {&BoundMarks::splitHtml(), &BoundMarks::breakHtml()}) {
      if (m_in.midRef(m_pos, mark->size()) != *mark)
        continue;
      m_pos += mark->size();
      if (mark == &BoundMarks::splitHtml()) {
        blockBoundary();
        // Joined lines begin each part of a split paragraph anew.
        m_signs = BoundMarks::JoinedSigns();
      }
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

  // Where the style sheet read so far ends: it is written bounded (without what would hide text);
  // the reading pass takes what it names.
  void flushSheet(int end) {
    if (m_sheetStart < 0)
      return;
    if (m_readingSheets) {
      StyleFacts facts;
      boundedStyle(m_sheet, false, &facts);
      m_sheets.take(facts);
      readTextSpaces(m_sheet, m_sheetSpaces);
    } else {
      const QString bounded = boundedStyle(m_sheet, false);
      const QString text = bounded.isNull() ? m_in.mid(m_sheetStart, end - m_sheetStart) : bounded.toHtmlEscaped();
      replace(m_sheetStart, end, text);
    }
    m_sheetStart = -1;
    m_sheet.clear();
  }

  // --- tags ------------------------------------------------------------------------------------

  void tag() {
    if (!m_inSheet && ownMark()) {
      m_lastLineFeed.textSize = -1;
      return;
    }
    m_tagStart = m_pos;
    const int start = m_pos++;
    eatSpace();
    if (at(QLatin1Char('!'))) {
      // A comment or a declaration: no element.
      ++m_pos;
      if (prefix(QLatin1Char('-'), 1) && prefix(QLatin1Char('-'), 2)) {
        m_pos += 3;
        const int end = m_in.indexOf(QLatin1String("-->"), m_pos);
        m_pos = end >= 0 ? end + 3 : m_length;
        // A page joining bodies each bounded on its own holds one that was simplified, and a
        // plain form begins so.
        if (!m_readingSheets && m_in.midRef(start, m_pos - start) == simplifiedPartMark())
          m_simplified = true;
        if (!m_readingSheets && m_in.midRef(start, m_pos - start) == picturesLeftOutMark())
          m_picturesLeftOut = true;
      } else {
        skipPast(QLatin1Char('>'));
      }
      return;
    }
    flushSheet(start);
    if (at(QLatin1Char('/')))
      endTag(start);
    else
      startTag(start);
    m_textNode = m_pos;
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
    m_lastTagBlock = false;
    if (count == m_names.cend() || *count == 0) {
      // The reader finds no element to close: it ignores the tag, and so do the bounds.
      return;
    }
    int index = static_cast<int>(m_open.size()) - 1;
    while (m_open[static_cast<std::size_t>(index)].name != name)
      --index;
    const bool kept = m_open[static_cast<std::size_t>(index)].kept;
    const bool block = m_open[static_cast<std::size_t>(index)].block || m_open[static_cast<std::size_t>(index)].table;
    m_lastTagBlock = block;
    if (m_readingText && m_open[static_cast<std::size_t>(index)].block &&
        m_open[static_cast<std::size_t>(index)].textSpace != TextSpace::Normal)
      endPreformatted();
    // A line feed before an end tag the reader matches ends no text of a block closed after it.
    m_lastLineFeed.textSize = -1;
    popTo(index);
    // A kept block's end ends its paragraph; a left-out one leaves a blank in the paragraph.
    if (kept && block)
      blockBoundary();
    if (!kept)
      drop(start, block);
  }

  void startTag(int start) {
    m_lastLineFeed.textSize = -1;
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
    const bool empty = holdsNoText(name);
    // The text of the body needs only what the attributes name of white space and empty paragraphs.
    Changes changes = m_readingText ? textFacts(attributes, facts) : attributeChanges(attributes, empty, facts);
    m_lastTagBlock = type.display != Display::Inline && !name.isEmpty();

    // A tag without a name makes no element that could hold another.
    if (name.isEmpty() || type.kind == Kind::Void) {
      if (m_readingText) {
        readVoid(name);
        return;
      }
      if (type.display == Display::Block)
        blockBoundary();
      if (counting() && shown() && !admitVoid(name, facts)) {
        startPlain();
        return;
      }
      // A picture or a line break is text of the paragraph: one that an element which lost its
      // tags ended goes on in a new one.
      if ((name == QLatin1String("img") || name == QLatin1String("br")) && shown() && !m_readingSheets) {
        if (m_pendingBreak && m_blockHasText)
          writeLineBreak(start);
        m_pendingBreak = false;
        m_blockHasText = true;
        if (m_plain)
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
    // Where a long paragraph was split (splitParagraph's empty division) counts into no budget, so
    // that a second pass counts and splits as the first did.
    if (!m_readingSheets && !m_readingText && shown() && m_in.midRef(start, 11) == QLatin1String("<div></div>")) {
      m_pos = start + 11;
      blockBoundary();
      return;
    }
    resolveParent(type);
    if (m_plain)
      return;
    // A block nested past MaximumDepth would hold its paragraphs in a column of the deepest
    // indent: such a body is shown in its plain form, which keeps every paragraph of it.
    if (counting() && shown() && type.display != Display::Inline && type.display != Display::None && !m_open.empty() &&
        m_open.back().kept && static_cast<int>(m_open.size()) >= MaximumDepth) {
      startPlain();
      return;
    }
    bool kept = mayKeep(type.kind);
    if (kept && (type.kind == Kind::Cell || type.kind == Kind::HeaderCell))
      boundRowColumns(attributes, changes, facts);
    const Metrics metrics = kept ? metricsOf(name, facts) : inherited();
    if (kept && counting() && shown() && !admit(type, facts, metrics)) {
      startPlain();
      return;
    }
    if (!closed) {
      push(name, type, kept, metrics, textSpaceOf(name, facts));
      opened(m_open.back(), facts.style.emptyParagraph && empty);
      if (m_plain)
        return;
    }
    // A kept block begins a new paragraph: no word or paragraph runs on across it.
    if (kept && (type.display == Display::Block || type.display == Display::Table))
      blockBoundary();
    if (kept)
      applyChanges(changes);
    else
      drop(start, end, type.display == Display::Block || type.display == Display::Table);
  }

  // How the reader reads the white space of the text of an element of the name (in lower case),
  // opened now with the facts.
  TextSpace textSpaceOf(const QString &name, const ElementFacts &facts) const {
    TextSpace space = m_open.empty() ? TextSpace::Normal : m_open.back().textSpace;
    if (name == QLatin1String("pre"))
      space = TextSpace::Pre;
    const auto rule = m_sheetSpaces.constFind(name);
    if (rule != m_sheetSpaces.cend())
      space = *rule;
    else if (m_sheetSpaces.contains(QStringLiteral("*")))
      space = m_sheetSpaces.value(QStringLiteral("*"));
    if (facts.noWrap)
      space = TextSpace::Normal;
    if (facts.style.textSpace != TextSpace::Unset)
      space = facts.style.textSpace;
    return space;
  }

  // --- paragraphs of elements that lost their tags, and the text of the body ----------------------
  //
  // The toolkit's reader begins a paragraph where a block element begins or ends and text follows
  // (several such places in a row make one), and marks where each cell of a table begins and where
  // the table ends (a table of no cell makes none). Where an element lost its tags its text shows
  // all the same; each paragraph it would have begun begins a line (a line break), so that its text
  // keeps every line.

  // An element was opened (on top of m_open), the editor's empty paragraph when emptyParagraph.
  void opened(Open &open, bool emptyParagraph) {
    if (open.hidden || m_readingSheets)
      return;
    const bool cell = open.kind == Kind::Cell || open.kind == Kind::HeaderCell;
    if (cell) {
      for (auto around = m_open.rbegin() + 1; around != m_open.rend(); ++around) {
        if (around->kind == Kind::Table) {
          ++around->cells;
          break;
        }
      }
    }
    if (m_readingText) {
      if (cell) {
        textBreak();
      } else if (open.block) {
        m_textBoundary = true;
        m_blanks = Blanks::Drop;
        m_signs = BoundMarks::JoinedSigns();
      }
      if (emptyParagraph) {
        textRule();
        m_skipLineBreak = true;
      }
      m_skipLineFeed = open.name == QLatin1String("pre");
      return;
    }
    if (open.kept)
      return;
    if (cell) {
      writeLineBreak(m_tagStart);
      m_pendingBreak = false;
    } else if (open.block) {
      m_pendingBreak = true;
    }
  }

  // An element was closed (taken off m_open).
  void closed(const Open &open) {
    if (open.hidden || m_readingSheets)
      return;
    if (m_readingText) {
      if (open.kind == Kind::Table && open.cells > 0) {
        // The table's end is followed by a paragraph of its own, which a block after it ends.
        textBreak();
        m_textContent = true;
      } else if (open.block)
        m_textBoundary = true;
      if (open.block)
        m_signs = BoundMarks::JoinedSigns();
      m_skipLineBreak = false;
      return;
    }
    if (open.kept)
      return;
    if (open.kind == Kind::Table && open.cells > 0) {
      writeLineBreak(m_tagStart);
      m_pendingBreak = false;
    } else if (open.block) {
      m_pendingBreak = true;
    }
  }

  // A preformatted block ends (its end tag): the line feed that ends its text is none, and the
  // empty paragraph another line feed of it began is a paragraph of the block, which the text
  // after the block does not go on in.
  void endPreformatted() {
    if (m_lastLineFeed.textSize >= 0) {
      m_text.truncate(m_lastLineFeed.textSize);
      m_textBoundary = m_lastLineFeed.textBoundary;
      m_textContent = m_lastLineFeed.textContent;
      m_blanks = m_lastLineFeed.blanks;
      m_lineFeedParagraph = m_lastLineFeed.lineFeedParagraph;
    }
    if (m_lineFeedParagraph) {
      m_textContent = true;
      m_lineFeedParagraph = false;
    }
  }

  // A paragraph of the text ends here: a cell's or a table's mark, a line feed of preformatted text.
  void textBreak() {
    m_text += ParagraphBreak;
    m_textContent = false;
    m_textBoundary = false;
    m_blanks = Blanks::Drop;
    m_signs = BoundMarks::JoinedSigns();
    m_lineFeedParagraph = false;
  }

  // Text that shows is read: a paragraph ended before it begins one.
  void textShown() {
    if (m_textBoundary && m_textContent)
      textBreak();
    m_textBoundary = false;
    m_textContent = true;
    m_skipLineBreak = false;
    m_skipLineFeed = false;
    m_lineFeedParagraph = false;
  }

  // A rule, or an empty paragraph of the editor's: a paragraph of its own, empty.
  void textRule() {
    if (m_textContent)
      textBreak();
    m_textContent = true;
    m_textBoundary = true;
    m_blanks = Blanks::Drop;
  }

  // A tag without a name, or of an element that holds none, read for the text.
  void readVoid(const QString &name) {
    if (!shown())
      return;
    if (name == QLatin1String("br")) {
      if (m_skipLineBreak) {
        m_skipLineBreak = false;
        return;
      }
      textShown();
      m_text += QChar(QChar::LineSeparator);
      m_blanks = Blanks::Drop;
    } else if (name == QLatin1String("img")) {
      textShown();
      m_text += QChar(QChar::ObjectReplacementCharacter);
      m_blanks = Blanks::Fold;
    } else if (name == QLatin1String("hr")) {
      textRule();
    }
  }

  // A character of text read for the text, as the reader keeps it.
  void readCharacter(QChar c) {
    // The carriage return of a line's end goes with its line feed.
    if (c != QLatin1Char('\r') || m_pos + 1 >= m_length || m_in.at(m_pos + 1) != QLatin1Char('\n'))
      m_lastLineFeed.textSize = -1;
    if (!shown())
      return;
    const TextSpace space = m_open.empty() ? TextSpace::Normal : m_open.back().textSpace;
    if (!m_signs.isNull() && (c == m_signs.lineEnd || c == m_signs.emptyLine)) {
      // The sign of a line's end in joined lines: a paragraph break, within the same joined lines.
      const BoundMarks::JoinedSigns signs = m_signs;
      textShown();
      textBreak();
      m_signs = signs;
      return;
    }
    if (!m_signs.isNull() && c == m_signs.tab)
      c = QLatin1Char('\t');
    if (c == ParagraphBreak || c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1) {
      textBreak();
      return;
    }
    const bool skipLineFeed = m_skipLineFeed;
    m_skipLineFeed = false;
    const bool lineEnd = c == QLatin1Char('\n') || c == QLatin1Char('\r');
    if (space != TextSpace::Normal && lineEnd) {
      // A line feed of preformatted text begins a paragraph (but the one right after <pre>); a
      // carriage return is none (the reader leaves it out).
      if ((skipLineFeed && c == QLatin1Char('\n')) || c == QLatin1Char('\r'))
        return;
      m_lastLineFeed = {static_cast<int>(m_text.size()), m_textBoundary, m_textContent, m_blanks, m_lineFeedParagraph};
      if (m_textBoundary && m_textContent)
        textBreak();
      textBreak();
      m_lineFeedParagraph = true;
      return;
    }
    if (folds(c) && space != TextSpace::Pre) {
      // Blanks: one of each run, none at the start of a paragraph, none between the rows of a
      // table, nor a lone one between a block's tag and the next tag.
      const bool lone =
          m_lastTagBlock && m_pos == m_textNode && (m_pos + 1 == m_length || m_in.at(m_pos + 1) == QLatin1Char('<'));
      if (m_blanks == Blanks::Drop || lone || (!m_open.empty() && m_open.back().table))
        return;
      m_text += QLatin1Char(' ');
      m_blanks = Blanks::Drop;
      return;
    }
    textShown();
    m_text += c;
    m_blanks = Blanks::Fold;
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
  Changes attributeChanges(const std::vector<Attribute> &attributes, bool holdsNoText, ElementFacts &facts) {
    Changes changes;
    bool firstStyle = true;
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
          const QString bounded = boundedAttributeStyle(value, holdsNoText, facts.style, firstStyle);
          firstStyle = false;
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
      else if (key == QLatin1String("align"))
        facts.alignedSide = kept.trimmed().compare(QLatin1String("left"), Qt::CaseInsensitive) == 0 ||
                            kept.trimmed().compare(QLatin1String("right"), Qt::CaseInsensitive) == 0;
    }
    return changes;
  }

  // boundedStyle of a style attribute, what it names taken into facts. The first style of an
  // element is read into facts as they were made (nothing read into them yet): its outcome is
  // kept for the next element with the same style, as a body the toolkit wrote repeats a few
  // styles on every paragraph and cell.
  QString boundedAttributeStyle(const QString &css, bool keepEmptyParagraph, StyleFacts &facts, bool fresh) {
    if (!fresh || css.size() > KeptStyleLength)
      return boundedStyle(css, keepEmptyParagraph, &facts);
    QHash<QString, KeptStyle> &kept = m_keptStyles[keepEmptyParagraph ? 1 : 0];
    const auto found = kept.constFind(css);
    if (found != kept.constEnd()) {
      facts = found->facts;
      return found->bounded;
    }
    const QString bounded = boundedStyle(css, keepEmptyParagraph, &facts);
    if (kept.size() < KeptStyles)
      kept.insert(css, {bounded, facts});
    return bounded;
  }

  // What the attributes name of how the reader reads the white space of the element's text, and
  // whether it is an empty paragraph: no changes.
  static Changes textFacts(const std::vector<Attribute> &attributes, ElementFacts &facts) {
    for (const Attribute &attribute : attributes) {
      if (attribute.key == QLatin1String("nowrap")) {
        facts.noWrap = true;
      } else if (attribute.key == QLatin1String("style") &&
                 (attribute.value.contains(QLatin1String("white-space"), Qt::CaseInsensitive) ||
                  attribute.value.contains(QLatin1String("paragraph-type"), Qt::CaseInsensitive) ||
                  attribute.value.contains(QLatin1Char('\\')))) {
        boundedStyle(attribute.value, true, &facts.style);
      }
    }
    return Changes();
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
  // leaves a blank, so that the words on either side stay apart.
  void drop(int start, bool block) { drop(start, std::min(m_pos, m_length), block); }
  void drop(int start, int end, bool block) {
    replace(start, end, block ? QStringLiteral(" ") : QString());
    if (block) {
      m_run = 0;
      m_previous = QLatin1Char(' ');
    }
  }

  // --- the budgets for the whole body ------------------------------------------------------------

  bool shown() const { return m_open.empty() || !m_open.back().hidden; }

  bool withinBudgets() const { return ParsedBody::withinBudgets(m_counts); }

  // How the text of the element open now is laid out.
  const Metrics &inherited() const { return m_open.empty() ? m_base : m_open.back().metrics; }

  // How the text of a kept element of the name (in lower case) is laid out: as the element around
  // it, with what the element's kind, attributes and style attribute name, and what the style
  // sheets name.
  Metrics metricsOf(const QString &name, const ElementFacts &facts) const {
    Metrics metrics = inherited();
    const bool heading = name.size() == 2 && name.at(0) == QLatin1Char('h') && name.at(1) >= QLatin1Char('1') &&
                         name.at(1) <= QLatin1Char('6');
    if (heading || name == QLatin1String("big") || (name == QLatin1String("font") && facts.fontSize))
      metrics.font = std::max(metrics.font, LargeFont);
    if (name == QLatin1String("pre"))
      metrics.whiteSpace = WhiteSpace::Pre;
    if (facts.noWrap)
      metrics.whiteSpace = WhiteSpace::NoWrap;
    metrics.apply(facts.style, true);
    metrics.apply(m_sheets, false);
    return metrics;
  }

  // Counts a character of text (shown) into the budgets: what its line
  // takes beyond ordinary text, and the width of a line that does not wrap; false when that passes
  // a budget.
  bool admitCharacter(QChar c) {
    if (countMark(c) > MaximumMarks)
      return false;
    const Metrics &metrics = inherited();
    const bool blank = isBreak(c);
    double advance = CharacterWidth * metrics.font + metrics.letterSpacing + (blank ? metrics.wordSpacing : 0);
    const bool keepsLines = keepsLineFeeds();
    if (c == ParagraphBreak || (c == QLatin1Char('\n') && keepsLines)) {
      // A paragraph separator, and a line feed where the white space keeps lines, make a block.
      m_counts.lineWidth = 0;
      ++m_counts.blocks;
    } else if (c == QChar::LineSeparator && keepsLines) {
      // Where the white space keeps lines, a line separator is a line break (else a blank).
      m_counts.lineWidth = 0;
      ++m_counts.lineBreaks;
    } else if (!metrics.wraps()) {
      if (c == QLatin1Char('\t'))
        advance = std::max(advance, TabStop);
      m_counts.lineWidth += advance;
    }
    const double area = metrics.line() * advance;
    constexpr double ordinary = NormalLine * CharacterWidth * NormalFont;
    if (area > ordinary)
      m_counts.extent += (area - ordinary) / ReferenceWidth;
    return withinBudgets();
  }

  // Whether the reader may keep the line feeds of the text read now, each then a block: where the
  // white space of the element open keeps them, or in any block but the body where a style sheet
  // keeps them in elements not known by their names.
  bool keepsLineFeeds() const {
    if (m_open.empty())
      return false;
    const Open &open = m_open.back();
    if (open.textSpace != TextSpace::Normal)
      return true;
    return m_linesKeptSomewhere && open.nearestBlock >= 0 &&
           m_open[static_cast<std::size_t>(open.nearestBlock)].kind != Kind::Body;
  }

  // Counts the character into the run of combining marks on one character, and returns the marks
  // of the run (0 for a character that is none). The zero width spaces that the bounds put in go
  // uncounted, as the places where a pass put one in.
  int countMark(QChar c) {
    if (c.isMark())
      ++m_marks;
    else if (c.unicode() != 0x200b)
      m_marks = 0;
    return m_marks;
  }

  // Counts the cells the toolkit makes of the table's grid as it stands into the budget (a cell
  // that spans places counts once, the padding of every row to the widest as cells).
  void countCells(TableGrid &grid, int weight) {
    m_counts.cells += weight * (grid.cells() - grid.counted);
    grid.counted = grid.cells();
  }

  // Counts a picture, line break or rule (shown) into the budgets; false
  // when that passes one of them.
  bool admitVoid(const QString &name, const ElementFacts &facts) {
    if (name == QLatin1String("img")) {
      m_counts.extent += PictureLines * (facts.height >= 0  ? facts.height
                                         : facts.width >= 0 ? facts.width
                                                            : PictureHeight);
      countFloat(facts, true);
    } else if (name == QLatin1String("br")) {
      ++m_counts.lineBreaks;
      m_counts.extent += std::max(0.0, inherited().line() - NormalLine);
      m_counts.lineWidth = 0;
    } else if (name == QLatin1String("hr")) {
      ++m_counts.blocks;
    }
    return withinBudgets();
  }

  // Counts a picture or a table placed to a side (a picture by its align attribute, either by its
  // style or, where a style sheet floats anything, whatever it says) into the floats' budget.
  void countFloat(const ElementFacts &facts, bool picture) {
    if ((picture && facts.alignedSide) || facts.style.floats || m_sheets.floats)
      ++m_counts.floats;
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
      ++m_counts.fragments;
    // A cell inside another table is laid out again for each table around it.
    const int cellWeight = 1 << std::clamp(m_keptTables - 1, 0, 20);
    switch (type.kind) {
    case Kind::Table: {
      TableGrid grid;
      grid.rowSpacing = facts.cellSpacing + 2 * facts.cellPadding + 2 * facts.border;
      m_tables.push_back(grid);
      m_counts.extent += std::max(0.0, facts.height) + 2 * facts.border + facts.cellSpacing + blockExtent;
      countFloat(facts, false);
      break;
    }
    case Kind::Row:
      m_counts.cells += cellWeight;
      if (!m_tables.empty()) {
        TableGrid &grid = m_tables.back();
        const qint64 before = grid.places();
        ++grid.rows;
        grid.columns = 0;
        m_counts.places += grid.places() - before;
        countCells(grid, cellWeight);
        m_counts.extent += grid.rowSpacing;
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
        m_counts.places += grid.places() - before;
        countCells(grid, cellWeight);
      } else {
        m_counts.cells += cellWeight;
      }
      ++m_counts.blocks;
      m_counts.extent += blockExtent;
      break;
    case Kind::ListItem:
      ++m_counts.listItems;
      m_counts.markerCharacters += qint64(metrics.marker);
      ++m_counts.blocks;
      m_counts.extent += blockExtent;
      break;
    default:
      if (type.display == Display::Block) {
        ++m_counts.blocks;
        m_counts.extent += blockExtent;
      }
      break;
    }
    return withinBudgets();
  }

  // The body passed a budget of the whole body: the pass ends here, and the body is shown in its
  // plain form (plainBody) instead.
  void startPlain() { m_plain = true; }

  // Whether the budgets are counted: in the pass that writes, but over a plain form as plainBody
  // writes it, which holds every line of its text whatever they add up to.
  bool counting() const { return !m_readingSheets && !m_readingText && !m_plainForm; }

  // --- the model of open elements ----------------------------------------------------------------

  Kind topKind() const { return m_open.empty() ? Kind::Other : m_open.back().kind; }

  // Closes what the reader closes before it opens an element of this type (QTextHtmlParser's
  // resolveParent): cells and rows outside a table get one made for them, a paragraph closes the
  // paragraph it is in with the inline elements in it, paragraphs and list items do not nest
  // directly, and rows, cells, sections, captions and definitions close what stands between them
  // and the element that may hold them. An element made for one counts into the budgets as the
  // tag read now.
  void resolveParent(ElementType type) {
    if (type.kind == Kind::Cell && m_kinds[static_cast<int>(Kind::Row)] == 0) {
      pushMade(QStringLiteral("table"), {Kind::Table, Display::Table});
      pushMade(QStringLiteral("tr"), {Kind::Row, Display::Table});
      return;
    }
    if (type.kind == Kind::Row && m_kinds[static_cast<int>(Kind::Table)] == 0) {
      pushMade(QStringLiteral("table"), {Kind::Table, Display::Table});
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

  void pushMade(const QString &name, ElementType type) {
    bool kept = mayKeep(type.kind);
    const Metrics metrics = kept ? metricsOf(name, ElementFacts()) : inherited();
    if (kept && counting() && shown() && !admit(type, ElementFacts(), metrics)) {
      startPlain();
      kept = false;
    }
    push(name, type, kept, metrics, m_open.empty() ? TextSpace::Normal : m_open.back().textSpace);
    opened(m_open.back(), false);
  }

  // Whether an element of this kind opened now keeps its tags: inside kept elements only, within
  // the depths, and never once the body passed a budget.
  bool mayKeep(Kind kind) const {
    if (m_plain || (!m_open.empty() && !m_open.back().kept))
      return false;
    if (static_cast<int>(m_open.size()) >= MaximumDepth)
      return false;
    return kind != Kind::Table || m_keptTables < MaximumTableDepth;
  }

  void push(const QString &name, ElementType type, bool kept, const Metrics &metrics, TextSpace textSpace) {
    const bool block = type.display == Display::Block;
    const int index = static_cast<int>(m_open.size());
    const int around = m_open.empty() ? -1 : m_open.back().nearestBlock;
    // An element that loses its tags shows its text whatever it was, but for the text of the body,
    // which is what the reader would show of it.
    const bool hidden =
        ((kept || m_readingText) && type.display == Display::None) || (!m_open.empty() && m_open.back().hidden);
    m_open.push_back(Open{name, type.kind, block, type.display == Display::Table, kept, hidden, block ? index : around,
                          metrics, 0, textSpace, 0});
    ++m_names[name];
    ++m_kinds[static_cast<int>(type.kind)];
    m_inSheet = kept && name == QLatin1String("style");
    if (kept && type.kind == Kind::Table)
      ++m_keptTables;
  }

  void popTo(int size) {
    while (static_cast<int>(m_open.size()) > size) {
      const Open &open = m_open.back();
      closed(open);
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
  bool m_picturesLeftOut = false;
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
  QHash<QString, TextSpace> m_sheetSpaces;  // what the style sheets name of white space
  bool m_linesKeptSomewhere = false;        // in elements not known by their names
  // The style attributes bounded so far (boundedAttributeStyle), by whether they may keep an
  // empty paragraph: as many as KeptStyles of up to KeptStyleLength characters.
  struct KeptStyle {
    QString bounded;
    StyleFacts facts;
  };
  static constexpr int KeptStyles = 4096;
  static constexpr int KeptStyleLength = 1024;
  std::array<QHash<QString, KeptStyle>, 2> m_keptStyles;
  Metrics m_base;  // of text outside every element
  // What the budgets count so far, and the grids of the kept tables open.
  // What the markup counts into the budgets of the whole body (ParsedBody::Budgets): the extent,
  // blocks, list items, cells, places, line breaks, the width of the line that does not wrap read
  // so far, and inline elements (as runs of text).
  ParsedBody::Measure m_counts;
  int m_marks = 0;  // combining marks on the character read last
  std::vector<TableGrid> m_tables;
  // Whether the body passed a budget (the pass then ends), and whether the pass reads a plain form
  // as plainBody writes it.
  bool m_plain = false;
  bool m_plainForm = false;
  // Where the tag read now begins; whether it was a block's (or a table's) tag; where the text
  // after the last tag begins.
  int m_tagStart = 0;
  bool m_lastTagBlock = false;
  int m_textNode = 0;
  // Whether an element that lost its tags began or ended a paragraph since the last text, and
  // whether the paragraph written now holds text that shows.
  bool m_pendingBreak = false;
  bool m_blockHasText = false;
  // The signs of the joined lines read now (null ones outside them).
  BoundMarks::JoinedSigns m_signs;
  // Where the text of the body is read (readText): the text so far, whether a paragraph ended
  // since its last text and whether the paragraph holds any, how the next blank is taken, and
  // whether a line feed right after <pre>, or the line break of the editor's empty paragraph,
  // is to be left out.
  bool m_readingText = false;
  QString m_text;
  bool m_textBoundary = false;
  bool m_textContent = false;
  Blanks m_blanks = Blanks::Drop;
  bool m_skipLineFeed = false;
  bool m_skipLineBreak = false;
  // Whether the paragraph read now is the empty one a line feed of preformatted text began; and
  // the last such line feed, when nothing but it has been read since (no tag nor character):
  // where the text stood before it, and how. The reader leaves out the line feed that ends the
  // text right before the end tag of a preformatted block (the block's end ends the line
  // already).
  bool m_lineFeedParagraph = false;
  struct LastLineFeed {
    int textSize = -1;  // -1: none
    bool textBoundary = false;
    bool textContent = false;
    Blanks blanks = Blanks::Drop;
    bool lineFeedParagraph = false;
  } m_lastLineFeed;
};

const QHash<QString, int> &BodyPass::namedReferences() {
  static const QHash<QString, int> names = [] {
    static const std::pair<const char *, int> references[] = {
        {"AElig", 0xc6},     {"Aacute", 0xc1},   {"Acirc", 0xc2},    {"Agrave", 0xc0},   {"Alpha", 0x391},
        {"Aring", 0xc5},     {"Atilde", 0xc3},   {"Auml", 0xc4},     {"Beta", 0x392},    {"Ccedil", 0xc7},
        {"Chi", 0x3a7},      {"Dagger", 0x2021}, {"Delta", 0x394},   {"ETH", 0xd0},      {"Eacute", 0xc9},
        {"Ecirc", 0xca},     {"Egrave", 0xc8},   {"Epsilon", 0x395}, {"Eta", 0x397},     {"Euml", 0xcb},
        {"Gamma", 0x393},    {"Iacute", 0xcd},   {"Icirc", 0xce},    {"Igrave", 0xcc},   {"Iota", 0x399},
        {"Iuml", 0xcf},      {"Kappa", 0x39a},   {"Lambda", 0x39b},  {"Mu", 0x39c},      {"Ntilde", 0xd1},
        {"Nu", 0x39d},       {"OElig", 0x152},   {"Oacute", 0xd3},   {"Ocirc", 0xd4},    {"Ograve", 0xd2},
        {"Omega", 0x3a9},    {"Omicron", 0x39f}, {"Oslash", 0xd8},   {"Otilde", 0xd5},   {"Ouml", 0xd6},
        {"Phi", 0x3a6},      {"Pi", 0x3a0},      {"Prime", 0x2033},  {"Psi", 0x3a8},     {"Rho", 0x3a1},
        {"Scaron", 0x160},   {"Sigma", 0x3a3},   {"THORN", 0xde},    {"Tau", 0x3a4},     {"Theta", 0x398},
        {"Uacute", 0xda},    {"Ucirc", 0xdb},    {"Ugrave", 0xd9},   {"Upsilon", 0x3a5}, {"Uuml", 0xdc},
        {"Xi", 0x39e},       {"Yacute", 0xdd},   {"Yuml", 0x178},    {"Zeta", 0x396},    {"aacute", 0xe1},
        {"acirc", 0xe2},     {"acute", 0xb4},    {"aelig", 0xe6},    {"agrave", 0xe0},   {"alefsym", 0x2135},
        {"alpha", 0x3b1},    {"and", 0x2227},    {"ang", 0x2220},    {"aring", 0xe5},    {"asymp", 0x2248},
        {"atilde", 0xe3},    {"auml", 0xe4},     {"bdquo", 0x201e},  {"beta", 0x3b2},    {"brvbar", 0xa6},
        {"bull", 0x2022},    {"cap", 0x2229},    {"ccedil", 0xe7},   {"cedil", 0xb8},    {"cent", 0xa2},
        {"chi", 0x3c7},      {"circ", 0x2c6},    {"clubs", 0x2663},  {"cong", 0x2245},   {"copy", 0xa9},
        {"crarr", 0x21b5},   {"cup", 0x222a},    {"curren", 0xa4},   {"dArr", 0x21d3},   {"dagger", 0x2020},
        {"darr", 0x2193},    {"deg", 0xb0},      {"delta", 0x3b4},   {"diams", 0x2666},  {"divide", 0xf7},
        {"eacute", 0xe9},    {"ecirc", 0xea},    {"egrave", 0xe8},   {"empty", 0x2205},  {"emsp", 0x2003},
        {"ensp", 0x2002},    {"epsilon", 0x3b5}, {"equiv", 0x2261},  {"eta", 0x3b7},     {"eth", 0xf0},
        {"euml", 0xeb},      {"euro", 0x20ac},   {"exist", 0x2203},  {"fnof", 0x192},    {"forall", 0x2200},
        {"frac12", 0xbd},    {"frac14", 0xbc},   {"frac34", 0xbe},   {"frasl", 0x2044},  {"gamma", 0x3b3},
        {"ge", 0x2265},      {"hArr", 0x21d4},   {"harr", 0x2194},   {"hearts", 0x2665}, {"hellip", 0x2026},
        {"iacute", 0xed},    {"icirc", 0xee},    {"iexcl", 0xa1},    {"igrave", 0xec},   {"image", 0x2111},
        {"infin", 0x221e},   {"int", 0x222b},    {"iota", 0x3b9},    {"iquest", 0xbf},   {"isin", 0x2208},
        {"iuml", 0xef},      {"kappa", 0x3ba},   {"lArr", 0x21d0},   {"lambda", 0x3bb},  {"lang", 0x2329},
        {"laquo", 0xab},     {"larr", 0x2190},   {"lceil", 0x2308},  {"ldquo", 0x201c},  {"le", 0x2264},
        {"lfloor", 0x230a},  {"lowast", 0x2217}, {"loz", 0x25ca},    {"lrm", 0x200e},    {"lsaquo", 0x2039},
        {"lsquo", 0x2018},   {"macr", 0xaf},     {"mdash", 0x2014},  {"micro", 0xb5},    {"middot", 0xb7},
        {"minus", 0x2212},   {"mu", 0x3bc},      {"nabla", 0x2207},  {"nbsp", 0xa0},     {"ndash", 0x2013},
        {"ne", 0x2260},      {"ni", 0x220b},     {"not", 0xac},      {"notin", 0x2209},  {"nsub", 0x2284},
        {"ntilde", 0xf1},    {"nu", 0x3bd},      {"oacute", 0xf3},   {"ocirc", 0xf4},    {"oelig", 0x153},
        {"ograve", 0xf2},    {"oline", 0x203e},  {"omega", 0x3c9},   {"omicron", 0x3bf}, {"oplus", 0x2295},
        {"or", 0x2228},      {"ordf", 0xaa},     {"ordm", 0xba},     {"oslash", 0xf8},   {"otilde", 0xf5},
        {"otimes", 0x2297},  {"ouml", 0xf6},     {"para", 0xb6},     {"part", 0x2202},   {"permil", 0x2030},
        {"perp", 0x22a5},    {"phi", 0x3c6},     {"pi", 0x3c0},      {"piv", 0x3d6},     {"plusmn", 0xb1},
        {"pound", 0xa3},     {"prime", 0x2032},  {"prod", 0x220f},   {"prop", 0x221d},   {"psi", 0x3c8},
        {"rArr", 0x21d2},    {"radic", 0x221a},  {"rang", 0x232a},   {"raquo", 0xbb},    {"rarr", 0x2192},
        {"rceil", 0x2309},   {"rdquo", 0x201d},  {"real", 0x211c},   {"reg", 0xae},      {"rfloor", 0x230b},
        {"rho", 0x3c1},      {"rlm", 0x200f},    {"rsaquo", 0x203a}, {"rsquo", 0x2019},  {"sbquo", 0x201a},
        {"scaron", 0x161},   {"sdot", 0x22c5},   {"sect", 0xa7},     {"shy", 0xad},      {"sigma", 0x3c3},
        {"sigmaf", 0x3c2},   {"sim", 0x223c},    {"spades", 0x2660}, {"sub", 0x2282},    {"sube", 0x2286},
        {"sum", 0x2211},     {"sup", 0x2283},    {"sup1", 0xb9},     {"sup2", 0xb2},     {"sup3", 0xb3},
        {"supe", 0x2287},    {"szlig", 0xdf},    {"tau", 0x3c4},     {"there4", 0x2234}, {"theta", 0x3b8},
        {"thetasym", 0x3d1}, {"thinsp", 0x2009}, {"thorn", 0xfe},    {"tilde", 0x2dc},   {"times", 0xd7},
        {"trade", 0x2122},   {"uArr", 0x21d1},   {"uacute", 0xfa},   {"uarr", 0x2191},   {"ucirc", 0xfb},
        {"ugrave", 0xf9},    {"uml", 0xa8},      {"upsih", 0x3d2},   {"upsilon", 0x3c5}, {"uuml", 0xfc},
        {"weierp", 0x2118},  {"xi", 0x3be},      {"yacute", 0xfd},   {"yen", 0xa5},      {"yuml", 0xff},
        {"zeta", 0x3b6},     {"zwj", 0x200d},    {"zwnj", 0x200c}};
    QHash<QString, int> table;
    for (const auto &[name, character] : references)
      table.insert(QLatin1String(name), character);
    return table;
  }();
  return names;
}

}  // namespace

namespace {

// --- the plain form ------------------------------------------------------------------------------

// Characters of one paragraph of joined lines: fewer than half the signs there are to choose
// from, so that two are always left that the paragraph does not hold.
constexpr int JoinedLinesLength = 2048;
constexpr char16_t PrivateUseFirst = 0xe000;
constexpr char16_t PrivateUseLast = 0xf8ff;

// Tabs on one line of a plain form: each is as wide as a tab stop, so a run of them wraps onto a
// line of its own every so many.
constexpr int TabsPerLine = 8;

// A sign for joined lines that the text does not hold, and that is not the other sign: the first
// of the given ones it can be, else the first character of the private use area it can be.
QChar signAbsentFrom(const QStringRef &text, std::initializer_list<char16_t> signs, QChar other = QChar()) {
  for (const char16_t sign : signs) {
    if (QChar(sign) != other && !text.contains(QChar(sign)))
      return QChar(sign);
  }
  std::vector<bool> held(PrivateUseLast - PrivateUseFirst + 1);
  for (QChar c : text) {
    if (c.unicode() >= PrivateUseFirst && c.unicode() <= PrivateUseLast)
      held[c.unicode() - PrivateUseFirst] = true;
  }
  if (other.unicode() >= PrivateUseFirst && other.unicode() <= PrivateUseLast)
    held[other.unicode() - PrivateUseFirst] = true;
  const auto free = std::find(held.begin(), held.end(), false);
  return QChar(static_cast<char16_t>(PrivateUseFirst + (free - held.begin())));
}

// The signs of joined lines for a paragraph of the text, where the paragraph holds none of them:
// a pilcrow or a return arrow for a line's end; a word joiner or another character that is drawn
// as nothing for a line's end right after another, so that runs of empty lines take no room (else
// the sign of a line's end); a right arrow or a tab arrow for a tab.
BoundMarks::JoinedSigns signsFor(const QStringRef &text) {
  const QChar lineEnd = signAbsentFrom(text, {0xb6, 0x21b5});
  QChar emptyLine = lineEnd;
  for (const char16_t sign : {char16_t(0x2060), char16_t(0x2063), char16_t(0x2064)}) {
    if (!text.contains(QChar(sign))) {
      emptyLine = QChar(sign);
      break;
    }
  }
  return {lineEnd, emptyLine, signAbsentFrom(text, {0x2192, 0x21e5}, lineEnd)};
}

// Writes the text escaped, each paragraph break as a paragraph separator or, in joined lines, as
// their sign (and each tab as theirs), and a paragraph split after each MaximumMarks combining
// marks on one character (a page then draws a bounded number of them: MaximumMarks is a budget the
// plain form never passes).
void writePlainText(QString &html, const QStringRef &text, const BoundMarks::JoinedSigns &signs) {
  int marks = 0;
  QChar previous;
  for (QChar c : text) {
    // The form holds no pictures: a picture's character without a picture's format would make the
    // toolkit write its whole run of text as nothing.
    if (c == QChar::ObjectReplacementCharacter)
      continue;
    const bool lineEnd = c == ParagraphBreak;
    if (lineEnd) {
      html += signs.isNull() ? c : previous == ParagraphBreak ? signs.emptyLine : signs.lineEnd;
      previous = c;
      marks = 0;
      continue;
    }
    previous = c;
    if (c == QLatin1Char('\t') && !signs.isNull())
      c = signs.tab;
    if (c.isMark()) {
      if (++marks > MaximumMarks) {
        html += BoundMarks::splitHtml();
        if (!signs.isNull())
          html += BoundMarks::joinedLinesHtml(signs);
        marks = 1;
      }
    } else if (c.unicode() != 0x200b) {
      marks = 0;
    }
    if (c == QLatin1Char('&'))
      html += QLatin1String("&amp;");
    else if (c == QLatin1Char('<'))
      html += QLatin1String("&lt;");
    else if (c == QLatin1Char('>'))
      html += QLatin1String("&gt;");
    else
      html += c;
  }
}

// Whether the text holds pictures, and nothing else but white space: a plain form of it shows
// nothing but empty lines.
bool picturesAlone(const QString &text) {
  bool pictures = false;
  for (const QChar c : text) {
    if (c == QChar::ObjectReplacementCharacter)
      pictures = true;
    else if (!c.isSpace() && c.unicode() != 0xfdd0 && c.unicode() != 0xfdd1)
      return false;
  }
  return pictures;
}

// The plain form of the text, before the bounds of each element put their marks in.
QString plainFormHtml(const QString &text) {
  // Every kind of line end one paragraph break.
  QString lines;
  lines.reserve(text.size());
  for (int i = 0; i < text.size(); ++i) {
    const QChar c = text.at(i);
    if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
      continue;
    const bool end = c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator ||
                     c.unicode() == 0xfdd0 || c.unicode() == 0xfdd1;
    lines += end ? ParagraphBreak : c;
  }
  // The lines shown as lines (a run of tabs counting as the lines it wraps onto), up to the
  // start of the line in which they reach MaximumPlainLines.
  int shownEnd = lines.size();
  int lineStart = 0;
  qint64 shown = 0;
  for (int i = 0; i < lines.size(); ++i) {
    const QChar c = lines.at(i);
    if (c != ParagraphBreak && c != QLatin1Char('\t'))
      continue;
    shown += c == ParagraphBreak ? TabsPerLine : 1;
    if (shown >= qint64(MaximumPlainLines) * TabsPerLine) {
      shownEnd = c == ParagraphBreak ? i + 1 : lineStart;
      break;
    }
    if (c == ParagraphBreak)
      lineStart = i + 1;
  }
  QString html = simplifiedPartMark() + (picturesAlone(text) ? picturesLeftOutMark() : QString()) +
                 QStringLiteral("<p style=\"white-space:pre-wrap\">");
  html.reserve(html.size() + lines.size() + lines.size() / 8);
  writePlainText(html, lines.midRef(0, shownEnd), BoundMarks::JoinedSigns());
  // The rest as joined lines, in paragraphs of at most JoinedLinesLength characters, each part of
  // one split paragraph (so that the outputs join them again).
  for (int start = shownEnd; start < lines.size();) {
    int end = std::min(start + JoinedLinesLength, int(lines.size()));
    if (end < lines.size() && lines.at(end - 1).isHighSurrogate())
      --end;
    const QStringRef part = lines.midRef(start, end - start);
    const BoundMarks::JoinedSigns signs = signsFor(part);
    if (start > shownEnd)
      html += BoundMarks::splitHtml();
    html += BoundMarks::joinedLinesHtml(signs);
    writePlainText(html, part, signs);
    start = end;
  }
  return html + QStringLiteral("</p>");
}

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
  QHash<QString, TextSpace> sheetSpaces;
  const StyleFacts sheets = maySheet(html) ? BodyPass::readSheets(html, sheetSpaces) : StyleFacts();
  BodyPass pass(html, sheets, sheetSpaces);
  const BoundedBody body = pass.run();
  if (!pass.passedBudget())
    return body;
  return plainBody(BodyPass::readText(html, sheetSpaces));
}

// Reads the bounded HTML into the document, the text of its joined lines marked as theirs.
void read(QTextDocument &document, const QString &html) {
  document.setHtml(html);
  if (BoundMarks::namesMark(html))
    BoundMarks::markJoinedLines(document);
}

// The plain form of the document's text (without the marks), as a new document of the windows'
// kind.
std::unique_ptr<QTextDocument> plainDocument(const QTextDocument &document) {
  auto plain = std::make_unique<TextDocument>();
  plain->setDefaultFont(document.defaultFont());
  read(*plain, plainBody(BoundMarks::plainText(document)).html);
  return plain;
}

// Whether the document prints on the device's pages within its time in the worker. The verdict of
// the last document and device is kept: the windows ask before they print, and again as they do.
bool printsInTime(const QTextDocument &document, const QPagedPaintDevice &device) {
  struct Verdict {
    const QTextDocument *document = nullptr;
    int revision = -1;
    int characters = -1;
    QSize page;
    int resolution = 0;
    bool ended = true;
  };
  static Verdict last;
  const QSize page(device.width(), device.height());
  if (last.document == &document && last.revision == document.revision() &&
      last.characters == document.characterCount() && last.page == page && last.resolution == device.logicalDpiY())
    return last.ended;
  LayoutTrial::Trial trial({document.toHtml(), document.defaultFont(), 0, QSizeF(page), device.logicalDpiY(), 0});
  last = {&document, document.revision(), document.characterCount(), page, device.logicalDpiY(), trial.ended()};
  return last.ended;
}

}  // namespace

BoundedBody plainBody(const QString &text) {
  BoundedBody body;
  body.html = BodyPass::markedPlainForm(plainFormHtml(text));
  body.simplified = true;
  body.plain = true;
  body.picturesLeftOut = picturesAlone(text);
  return body;
}

const QString &simplifiedPartMark() {
  static const QString mark = QStringLiteral("<!--a part simplified for display-->");
  return mark;
}

namespace {

// boundBody, the body as the toolkit read it first held to keep (when given): nothing when keep
// refuses it, neither walked nor its layout waited for (which is then given up).
std::optional<BoundedBody> boundRead(const QString &html, QTextDocument &document,
                                     const std::function<bool(const QTextDocument &)> &keep) {
  const BoundedBody marked = bound(html);
  // The body is laid out in the worker while it is read and walked here; a plain form, whose cost
  // its text alone bounds, needs no trial, nor a document that is only written out again (a part
  // of a page, which is tried as a whole).
  std::optional<LayoutTrial::Trial> trial;
  const auto *ownKind = qobject_cast<const TextDocument *>(&document);
  if (!marked.plain && (ownKind == nullptr || ownKind->readsPictures()))
    trial.emplace(LayoutTrial::Request{marked.html, document.defaultFont(), ReferenceWidth, QSizeF(), 0, 0});
  read(document, marked.html);
  if (keep && !keep(document))
    return std::nullopt;
  const bool within = ParsedBody::withinBudgets(ParsedBody::measure(document, ReferenceWidth));
  const bool inTime = !within || !trial || trial->ended();
  if (within && inTime)
    return marked;
  BoundedBody plain = plainBody(BoundMarks::plainText(document));
  plain.laidOutTooSlowly = !inTime;
  read(document, plain.html);
  return plain;
}

}  // namespace

BoundedBody boundBody(const QString &html, QTextDocument &document) { return *boundRead(html, document, {}); }

BoundedBody boundBody(const QString &html) {
  TextDocument document;
  return boundBody(html, document);
}

QString boundedBodyHtml(const QString &html) { return boundBody(html).html; }

std::optional<BoundedBody> boundPage(const QString &html, QTextDocument &document,
                                     const std::function<bool(const QTextDocument &)> &keep) {
  std::optional<BoundedBody> page = boundRead(html, document, keep);
  if (page && ParsedBody::keepInPlace(document))
    page->simplified = true;
  return page;
}

BoundedBody boundPage(const QString &html, QTextDocument &document) { return *boundPage(html, document, {}); }

// The resolution the toolkit takes a document's pixels in when it prints one (a document not laid
// out in pages has the screen's pixels, its margins of 2 cm counted in them).
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

PrintedBody boundPrintedBody(const QTextDocument &document, const QPagedPaintDevice &device) {
  // The printable part of the page in the document's pixels (the screen's): every size is scaled
  // to the device.
  const double screenDpi = qt_defaultDpiY();
  const double margin = 2 / 2.54 * device.logicalDpiY();
  const double pageWidth = (device.width() - 2 * margin) * screenDpi / std::max(1, device.logicalDpiX());
  const double pageHeight = (device.height() - 2 * margin) * screenDpi / std::max(1, device.logicalDpiY());
  PrintedBody printed;
  const ParsedBody::Measure measure = ParsedBody::measure(document, pageWidth, std::max(1.0, pageHeight) / 2);
  // A body that is only long prints as it is shown: its plain form would print other lines than
  // the window shows, and the user would not be told.
  if (!ParsedBody::withinBudgets(measure) || measure.tallestCell > MaximumCellHeight)
    printed.simplified = plainDocument(document);
  // A body within the counts is printed in the worker first: one whose printing does not end in
  // its time is printed in its plain form, whatever made it slow.
  else if (!printsInTime(document, device))
    printed.simplified = plainDocument(document);
  return printed;
}

namespace {

// The toolkit's layout works in fixed point of 26 bits and 6 (QFixed): a coordinate past this
// many device units wraps, and the pages past it are lost.
constexpr double LayoutRange = double(std::numeric_limits<int>::max()) / 64;

// The processor time a step of the layout takes at most, as far as blocks allow.
constexpr std::chrono::milliseconds LayoutStep(25);

// Holds the layout of the print copy to the steps it is asked for: its own timer, which lays out
// more of a document from the event loop whenever the loop runs, is not let through.
class StepsOnly : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override {
    return event->type() == QEvent::Timer || QObject::eventFilter(watched, event);
  }
};

}  // namespace

struct BodyPrinting::State {
  QPagedPaintDevice *device;
  std::unique_ptr<QTextDocument> plain;  // the plain form printed, where the bounds ask for it
  std::unique_ptr<QTextDocument> copy;   // what is laid out and printed
  StepsOnly stepsOnly;
  Stage stage = Stage::LayingOut;
  QTextBlock next;  // the next block to lay out
  int characters = 1;
  double laidOut = 0;
  QRectF body;  // a page, in device units
  QPointF pageNumber;
  int firstPage = 1;
  int lastPage = 0;
  int page = 0;  // printed so far, of firstPage..lastPage
  QPainter painter;

  explicit State(QPagedPaintDevice &on) : device(&on) {}

  void layOut() {
    const auto deadline = std::chrono::steady_clock::now() + LayoutStep;
    QAbstractTextDocumentLayout *layout = copy->documentLayout();
    do {
      if (!next.isValid()) {
        finishLayout();
        return;
      }
      // Asking for a block's place lays the document out up to its end.
      const QRectF place = layout->blockBoundingRect(next);
      // Past the range a coordinate wraps to a large negative one.
      if (!std::isfinite(place.top()) || place.top() <= -LayoutRange / 2 ||
          place.bottom() + body.height() >= LayoutRange) {
        stage = Stage::PastTheRange;
        return;
      }
      laidOut = double(next.position() + next.length()) / characters;
      next = next.next();
    } while (std::chrono::steady_clock::now() < deadline);
  }

  void finishLayout() {
    laidOut = 1;
    const double height = copy->documentLayout()->documentSize().height();
    if (!std::isfinite(height) || height + body.height() >= LayoutRange) {
      stage = Stage::PastTheRange;
      return;
    }
    const int count = copy->pageCount();
    lastPage = std::min(lastPage > 0 ? lastPage : count, count);
    firstPage = std::max(1, firstPage);
    stage = Stage::Printing;
  }

  // Prints the next page as the toolkit prints a page of a document: moved to the page and
  // clipped to it, the text black, the page's number under it.
  void printPage() {
    const int index = firstPage + page;
    if (index > lastPage) {
      stage = painter.isActive() && !painter.end() ? Stage::Failed : Stage::Printed;
      return;
    }
    if (page == 0 ? !painter.begin(device) : !device->newPage()) {
      stage = Stage::Failed;
      return;
    }
    painter.save();
    painter.translate(body.left(), body.top() - (index - 1) * body.height());
    const QRectF view(0, (index - 1) * body.height(), body.width(), body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    painter.setClipRect(view);
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, context);
    painter.setClipping(false);
    painter.setFont(QFont(copy->defaultFont()));
    const QString number = QString::number(index);
    painter.drawText(qRound(pageNumber.x() - painter.fontMetrics().horizontalAdvance(number)),
                     qRound(pageNumber.y() + view.top()), number);
    painter.restore();
    ++page;
    if (firstPage + page > lastPage)
      stage = painter.end() ? Stage::Printed : Stage::Failed;
  }
};

BodyPrinting::BodyPrinting(const QTextDocument &document, QPagedPaintDevice &device)
    : m_state(std::make_unique<State>(device)) {
  State &state = *m_state;
  state.plain = boundPrintedBody(document, device).simplified;
  const QTextDocument &printed = state.plain ? *state.plain : document;
  // The bounds' marks stay places to break the lines, and never reach the page as text.
  state.copy = BoundMarks::printableCopy(printed);
  if (!state.copy) {
    state.copy.reset(printed.clone(const_cast<QTextDocument *>(&printed)));
    state.copy->setUndoRedoEnabled(false);
  }
  QTextDocument &copy = *state.copy;
  // The page as the toolkit sets it up for a document not laid out in pages: a device without
  // margins gets 2 mm, the text 2 cm more (in the screen's pixels, scaled to the device by the
  // layout), the page's number below it.
  QMarginsF margins = device.pageLayout().margins(QPageLayout::Millimeter);
  if (margins.isNull())
    device.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
  const double screenDpiX = qt_defaultDpiX();
  const double screenDpiY = qt_defaultDpiY();
  QAbstractTextDocumentLayout *layout = copy.documentLayout();
  layout->setPaintDevice(&device);
  layout->installEventFilter(&state.stepsOnly);
  const int horizontalMargin = int((2 / 2.54) * screenDpiX);
  const int verticalMargin = int((2 / 2.54) * screenDpiY);
  QTextFrameFormat frame = copy.rootFrame()->frameFormat();
  frame.setLeftMargin(horizontalMargin);
  frame.setRightMargin(horizontalMargin);
  frame.setTopMargin(verticalMargin);
  frame.setBottomMargin(verticalMargin);
  copy.rootFrame()->setFrameFormat(frame);
  const int deviceDpiY = device.logicalDpiY();
  state.body = QRectF(0, 0, device.width(), device.height());
  state.pageNumber = QPointF(state.body.width() - horizontalMargin * device.logicalDpiX() / screenDpiX,
                             state.body.height() - verticalMargin * deviceDpiY / screenDpiY +
                                 QFontMetrics(copy.defaultFont(), &device).ascent() + 5 * deviceDpiY / 72.0);
  copy.setPageSize(state.body.size());
  if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
    if (printer->fromPage() != 0 || printer->toPage() != 0) {
      state.firstPage = printer->fromPage();
      state.lastPage = printer->toPage();
    }
  }
  state.characters = std::max(1, copy.characterCount());
  state.next = copy.begin();
}

BodyPrinting::~BodyPrinting() { close(); }

void BodyPrinting::close() {
  if (m_state->painter.isActive())
    m_state->painter.end();
}

BodyPrinting::Stage BodyPrinting::step() {
  State &state = *m_state;
  if (state.stage == Stage::LayingOut)
    state.layOut();
  else if (state.stage == Stage::Printing)
    state.printPage();
  return state.stage;
}

BodyPrinting::Stage BodyPrinting::stage() const { return m_state->stage; }
void BodyPrinting::printOn(QPagedPaintDevice &device) {
  if (m_state->page == 0)
    m_state->device = &device;
}
double BodyPrinting::laidOut() const { return m_state->laidOut; }
int BodyPrinting::pages() const {
  return m_state->stage == Stage::LayingOut ? 0 : std::max(0, m_state->lastPage - m_state->firstPage + 1);
}
int BodyPrinting::printedPages() const { return m_state->page; }
int BodyPrinting::mostPages() const { return int(LayoutRange / std::max(1.0, m_state->body.height())) - 1; }

bool printBoundedBody(const QTextDocument &document, QPagedPaintDevice &device) {
  BodyPrinting printing(document, device);
  BodyPrinting::Stage stage = printing.stage();
  while (stage == BodyPrinting::Stage::LayingOut || stage == BodyPrinting::Stage::Printing)
    stage = printing.step();
  return stage == BodyPrinting::Stage::Printed;
}

BoundedBody boundMarkup(const QString &html) { return bound(html); }

QString boundedHeaderText(const QString &text) {
  if (text.size() <= BodyBounds::MaximumHeaderLength)
    return text;
  int length = BodyBounds::MaximumHeaderLength;
  // A character outside the basic plane is cut whole.
  if (text.at(length - 1).isHighSurrogate())
    --length;
  return text.left(length) + QChar(0x2026);
}
