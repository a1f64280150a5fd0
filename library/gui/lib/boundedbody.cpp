#include "boundedbody.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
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

// One open element as the reader would nest it, whether its tags are kept or not.
struct Open {
  QString name;
  Kind kind;
  bool block;        // displayed as a block
  bool table;        // displayed as a table, a row or a section of one
  bool kept;         // its tags stay (and so do those of every element under it)
  bool hidden;       // its text is not displayed (it or an element around it is not)
  int nearestBlock;  // index of the innermost block element at or around it; -1 for none
  int columns = 0;   // of a row: the columns its cells span so far
};

bool isBreak(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
         c == QLatin1Char('\f') || c.unicode() == 0x200b;
}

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

// A width or height value, read as the toolkit reads it (a number, or a number and a per cent
// sign, around white space), as it is kept: MaximumSize with the value's sign and per cent sign
// when the value is further from zero than that or is no number though read as one (infinite,
// not a number), else the empty text (the value stays).
QString boundedSize(const QString &value) {
  QString number = value.trimmed();
  const bool percent = number.endsWith(QLatin1Char('%'));
  if (percent)
    number.chop(1);
  bool ok = false;
  const double size = number.toDouble(&ok);
  if (!ok || std::abs(size) <= MaximumSize)
    return QString();
  return (size < 0 ? QStringLiteral("-") : QString()) + QString::number(MaximumSize) +
         (percent ? QStringLiteral("%") : QString());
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

// The style (of a style attribute or a style sheet) as it is kept: the null text when it stays as
// it is; the empty text when it names a data: address anywhere, as the style reader reads its
// text (a backslash left out); else the style with every number further from zero than its bound
// (styleBound) set to that bound with its unit, and a number written with
// escapes written without them.
QString boundedStyle(const QString &css) {
  if (css.contains(QLatin1String("data:"), Qt::CaseInsensitive) ||
      (css.contains(QLatin1Char('\\')) &&
       QString(css).remove(QLatin1Char('\\')).contains(QLatin1String("data:"), Qt::CaseInsensitive)))
    return QStringLiteral("");
  QString out;
  int copied = 0;
  QString name;      // the last name read, in lower case
  QString property;  // the property whose values are being read, in lower case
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
      }
    } else if ((isNameCharacter(c) && !(c == QLatin1Char('-') && i + 1 < length &&
                                        (css.at(i + 1).isDigit() || css.at(i + 1) == QLatin1Char('.')))) ||
               c == QLatin1Char('#') || c == QLatin1Char('\\') || c == QLatin1Char('@')) {
      bool escaped = false;
      if (c == QLatin1Char('@'))
        ++i;
      const int start = i;
      name = readName(css, i, escaped).toLower();
      if (i == start)
        ++i;  // a backslash at a line's end
    } else {
      if (c == QLatin1Char(':'))
        property = name;
      else if (c == QLatin1Char(';') || c == QLatin1Char('{') || c == QLatin1Char('}'))
        property.clear();
      ++i;
    }
  }
  if (copied == 0)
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

// Reads the HTML as the toolkit's reader does (QTextHtmlParser: the same tag, attribute, word
// and character reference rules, and the same implied closing of elements), keeps a model of the
// elements open at each point and writes the bounded HTML. Text is copied in runs; only the
// places that change are written anew, and a body that needs no change is returned as it came.
class BodyPass {
public:
  explicit BodyPass(const QString &html) : m_in(html), m_length(html.size()) {}

  QString run() {
    while (m_pos < m_length) {
      const QChar c = m_in.at(m_pos);
      if (c == QLatin1Char('<')) {
        tag();
      } else if (m_inSheet) {
        sheetText();
      } else if (c == QLatin1Char('&')) {
        const int start = m_pos++;
        const QString resolved = entity();
        countText(start, resolved.size() == 1 ? resolved.at(0) : QChar(QChar::ReplacementCharacter));
      } else {
        countText(m_pos, c);
        ++m_pos;
      }
    }
    flushSheet(m_length);
    if (!m_changed)
      return m_in;
    m_out += m_in.midRef(m_copied);
    return m_out;
  }

private:
  // --- writing -----------------------------------------------------------------------------

  // Replaces the input from..to by text.
  void replace(int from, int to, const QString &text) {
    if (!m_changed)
      m_out.reserve(m_length + m_length / 64 + 16);
    m_changed = true;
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
  // run without a break, which gets a zero width space before it when the run is full.
  void countText(int at, QChar c) {
    if (!m_open.empty() && m_open.back().hidden)
      return;
    const bool longParagraph = m_paragraph >= MaximumParagraphLength;
    if (isBreak(c)) {
      if (longParagraph)
        splitParagraph(at);
      m_run = 0;
      // The breaks this pass puts in do not count, so that a second pass counts as the first.
      if (c.unicode() != 0x200b)
        ++m_paragraph;
      return;
    }
    // A paragraph without a break to split it at is split anywhere a character begins.
    if ((m_run >= MaximumWordLength || m_paragraph >= 2 * MaximumParagraphLength) && !c.isLowSurrogate()) {
      if (longParagraph)
        splitParagraph(at);
      else
        replace(at, at, QString(QChar(0x200b)));
      m_run = 0;
    }
    ++m_paragraph;
    ++m_run;
  }

  void splitParagraph(int at) {
    replace(at, at, QStringLiteral("<div></div>"));
    blockBoundary();
  }

  // Where a block begins or ends: no word or paragraph runs on across it.
  void blockBoundary() {
    m_run = 0;
    m_paragraph = 0;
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

  // Where the style sheet read so far ends: it is written bounded, when the bounds change it.
  void flushSheet(int end) {
    if (m_sheetStart < 0)
      return;
    const QString bounded = boundedStyle(m_sheet);
    if (!bounded.isNull())
      replace(m_sheetStart, end, bounded.toHtmlEscaped());
    m_sheetStart = -1;
    m_sheet.clear();
  }

  // --- tags ------------------------------------------------------------------------------------

  void tag() {
    const int start = m_pos++;
    eatSpace();
    if (at(QLatin1Char('!'))) {
      // A comment or a declaration: no element.
      ++m_pos;
      if (prefix(QLatin1Char('-'), 1) && prefix(QLatin1Char('-'), 2)) {
        m_pos += 3;
        const int end = m_in.indexOf(QLatin1String("-->"), m_pos);
        m_pos = end >= 0 ? end + 3 : m_length;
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
    if (count == m_names.cend() || *count == 0)
      return;  // the reader finds no element to close: it ignores the tag, and so do the bounds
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
    std::vector<std::pair<std::pair<int, int>, QString>> changes;
    m_colspan = ColumnSpan();
    if (m_pos < m_length && m_in.at(m_pos).isSpace())
      attributes(changes);
    bool closed = false;
    while (m_pos < m_length && m_in.at(m_pos) != QLatin1Char('>')) {
      if (m_in.at(m_pos) == QLatin1Char('/'))
        closed = true;
      ++m_pos;
    }
    ++m_pos;
    const int end = std::min(m_pos, m_length);

    // A tag without a name makes no element that could hold another.
    if (name.isEmpty() || type.kind == Kind::Void) {
      if (type.display == Display::Block)
        blockBoundary();
      const bool shown = m_open.empty() || !m_open.back().hidden;
      if (name == QLatin1String("img") && shown) {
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
      }
      // A line break is a place to split a long paragraph at (before it, so that a second pass
      // finds the split already there).
      if (name == QLatin1String("br") && shown) {
        if (m_paragraph + 1 >= MaximumParagraphLength)
          splitParagraph(start);
        m_run = 0;
        ++m_paragraph;
      }
      applyChanges(changes);
      return;
    }
    resolveParent(type);
    const bool kept = mayKeep(type.kind);
    if (kept && (type.kind == Kind::Cell || type.kind == Kind::HeaderCell))
      boundRowColumns(changes);
    if (!closed)
      push(name, type, kept);
    // A kept block begins a new paragraph: no word or paragraph runs on across it.
    if (kept && (type.display == Display::Block || type.display == Display::Table))
      blockBoundary();
    if (kept)
      applyChanges(changes);
    else
      drop(start, end, type.display == Display::Block || type.display == Display::Table);
  }

  void attributes(std::vector<std::pair<std::pair<int, int>, QString>> &changes) {
    while (m_pos < m_length) {
      eatSpace();
      if (prefix(QLatin1Char('>'), 0) || prefix(QLatin1Char('/'), 0))
        break;
      const QString key = word(64).toLower();
      if (key.isEmpty())
        break;
      eatSpace();
      if (!at(QLatin1Char('=')))
        continue;
      ++m_pos;
      eatSpace();
      const int valueStart = m_pos;
      const bool style = key == QLatin1String("style");
      // A style is read whole (up to a length no real one reaches) to find a data: address in it;
      // of other values the start tells: a number, or an address and its scheme (after blanks).
      constexpr int StyleLimit = 65536;
      constexpr int ValueLimit = 4096;
      const QString value = word(style ? StyleLimit : ValueLimit, true);
      const int valueEnd = m_pos;
      QString replacement;
      if (key == QLatin1String("colspan") || key == QLatin1String("rowspan"))
        replacement = boundedSpan(value);
      if (key == QLatin1String("colspan")) {
        // The columns the reader takes the cell to span (a value it cannot read leaves one).
        bool ok = false;
        const int span = value.trimmed().toInt(&ok);
        m_colspan = {valueStart, valueEnd, !replacement.isEmpty() ? MaximumCellSpan : ok ? std::max(1, span) : 1};
      } else if (key == QLatin1String("width") || key == QLatin1String("height"))
        replacement = boundedSize(value);
      if (replacement.isEmpty() && !value.isEmpty() &&
          (namesDataAddress(value) || (style && value.size() >= StyleLimit)))
        replacement = QStringLiteral("\"\"");  // an empty value: the reader drops the attribute
      if (replacement.isEmpty() && style) {
        const QString bounded = boundedStyle(value);
        if (!bounded.isNull())
          replacement = QLatin1Char('"') + bounded.toHtmlEscaped() + QLatin1Char('"');
      }
      if (!replacement.isEmpty())
        changes.push_back({{valueStart, valueEnd}, replacement});
    }
  }

  // A cell opened in the row on top: its column span is cut to what is left of the columns its
  // row may span (at least one), and counted into the row.
  void boundRowColumns(std::vector<std::pair<std::pair<int, int>, QString>> &changes) {
    if (m_open.empty() || m_open.back().kind != Kind::Row)
      return;
    int &columns = m_open.back().columns;
    const int left = std::max(1, MaximumCellSpan - columns);
    if (m_colspan.span > left) {
      // In the place of the span's own change if it has one: the changes stand in their order.
      const auto at = std::lower_bound(changes.begin(), changes.end(), m_colspan.start,
                                       [](const auto &change, int start) { return change.first.first < start; });
      const std::pair<std::pair<int, int>, QString> change{{m_colspan.start, m_colspan.end}, QString::number(left)};
      if (at != changes.end() && at->first.first == m_colspan.start)
        *at = change;
      else
        changes.insert(at, change);
      m_colspan.span = left;
    }
    columns += m_colspan.span;
  }

  void applyChanges(const std::vector<std::pair<std::pair<int, int>, QString>> &changes) {
    for (const auto &[range, text] : changes)
      replace(range.first, range.second, text);
  }

  // Leaves out the tag at start..m_pos (an end tag: up to where the reading stands); a block's tag
  // leaves a blank, so that the words on either side stay apart.
  void drop(int start, bool block) { drop(start, std::min(m_pos, m_length), block); }
  void drop(int start, int end, bool block) {
    replace(start, end, block ? QStringLiteral(" ") : QString());
    if (block)
      m_run = 0;
  }

  // --- the model of open elements ----------------------------------------------------------------

  Kind topKind() const { return m_open.empty() ? Kind::Other : m_open.back().kind; }

  // Closes what the reader closes before it opens an element of this type (QTextHtmlParser's
  // resolveParent): cells and rows outside a table get one made for them, a paragraph closes the
  // paragraph it is in with the inline elements in it, paragraphs and list items do not nest
  // directly, and rows, cells, sections, captions and definitions close what stands between them
  // and the element that may hold them.
  void resolveParent(ElementType type) {
    if (type.kind == Kind::Cell && m_kinds[static_cast<int>(Kind::Row)] == 0) {
      push(QStringLiteral("table"), {Kind::Table, Display::Table}, mayKeep(Kind::Table));
      push(QStringLiteral("tr"), {Kind::Row, Display::Table}, mayKeep(Kind::Row));
      return;
    }
    if (type.kind == Kind::Row && m_kinds[static_cast<int>(Kind::Table)] == 0) {
      push(QStringLiteral("table"), {Kind::Table, Display::Table}, mayKeep(Kind::Table));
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

  // Whether an element of this kind opened now keeps its tags: inside kept elements only, and
  // within the depths.
  bool mayKeep(Kind kind) const {
    if (!m_open.empty() && !m_open.back().kept)
      return false;
    if (static_cast<int>(m_open.size()) >= MaximumDepth)
      return false;
    return kind != Kind::Table || m_keptTables < MaximumTableDepth;
  }

  void push(const QString &name, ElementType type, bool kept) {
    const bool block = type.display == Display::Block;
    const int index = static_cast<int>(m_open.size());
    const int around = m_open.empty() ? -1 : m_open.back().nearestBlock;
    // An element that loses its tags shows its text whatever it was.
    const bool hidden = (kept && type.display == Display::None) || (!m_open.empty() && m_open.back().hidden);
    m_open.push_back(
        Open{name, type.kind, block, type.display == Display::Table, kept, hidden, block ? index : around});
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
      if (open.kept && open.kind == Kind::Table)
        --m_keptTables;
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
  std::vector<Open> m_open;
  QHash<QString, int> m_names;
  std::array<int, static_cast<int>(Kind::Void) + 1> m_kinds{};
  int m_keptTables = 0;
  int m_pictures = 0;  // pictures shown so far
  // The column span of the tag being read: where its value stands, and the columns it spans.
  struct ColumnSpan {
    int start = -1;
    int end = -1;
    int span = 1;
  } m_colspan;
  // Whether text read now goes into a style sheet (the innermost element is a style element), the
  // sheet read so far (its text as the reader reads it) and where it began (-1: no sheet).
  bool m_inSheet = false;
  QString m_sheet;
  int m_sheetStart = -1;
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

QString boundedBodyHtml(const QString &html) { return BodyPass(html).run(); }

QString boundedHeaderText(const QString &text) {
  if (text.size() <= BodyBounds::MaximumHeaderLength)
    return text;
  int length = BodyBounds::MaximumHeaderLength;
  // A character outside the basic plane is cut whole.
  if (text.at(length - 1).isHighSurrogate())
    --length;
  return text.left(length) + QChar(0x2026);
}
