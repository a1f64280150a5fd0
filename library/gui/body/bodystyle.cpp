#include "bodystyle.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace BodyMarkup {

namespace {

using namespace BodyBounds;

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

}  // namespace

void StyleFacts::take(const StyleFacts &other) {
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
  frame = frame || other.frame;
  markerLength = std::max(markerLength, other.markerLength);
}

void StyleFacts::text(const QString &property, int length) {
  if (property == QLatin1String("-qt-list-number-prefix") || property == QLatin1String("-qt-list-number-suffix"))
    markerLength += length;
}

void StyleFacts::number(const QString &property, double value, const QString &unit) {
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

void StyleFacts::word(const QString &property, const QString &word) {
  if (property == QLatin1String("white-space")) {
    if (word == QLatin1String("pre"))
      whiteSpace = WhiteSpace::Pre;
    else if (word == QLatin1String("nowrap"))
      whiteSpace = WhiteSpace::NoWrap;
    else if (word == QLatin1String("normal") || word == QLatin1String("pre-wrap") || word == QLatin1String("pre-line"))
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
  } else if (property == QLatin1String("-qt-table-type")) {
    frame = frame || word == QLatin1String("frame") || word == QLatin1String("root");
  }
  text(property, word.size());
}

QString boundedStyle(const QString &css, bool keepEmptyParagraph, StyleFacts *facts) {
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

namespace {

// Where the part of a style sheet that begins at at ends: at the first of the characters given that
// stands outside a comment, a quoted text, brackets and parentheses (an escaped one never ends it);
// limit (at most the text's length) when none does before it.
int sheetPartEnd(const QString &css, int at, QLatin1String ends, int limit = std::numeric_limits<int>::max()) {
  const int length = std::min(limit, int(css.size()));
  int depth = 0;
  while (at < length) {
    const QChar c = css.at(at);
    if (c == QLatin1Char('/') && at + 1 < length && css.at(at + 1) == QLatin1Char('*')) {
      const int end = css.indexOf(QLatin1String("*/"), at + 2);
      at = end < 0 ? length : end + 2;
      continue;
    }
    if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
      ++at;
      while (at < length && css.at(at) != c)
        at += css.at(at) == QLatin1Char('\\') ? 2 : 1;
      ++at;
      continue;
    }
    if (c == QLatin1Char('\\')) {
      at += 2;
      continue;
    }
    if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
      ++depth;
    } else if ((c == QLatin1Char(')') || c == QLatin1Char(']')) && depth > 0) {
      --depth;
    } else if (depth == 0) {
      for (const char end : ends)
        if (c == QLatin1Char(end))
          return at;
    }
    ++at;
  }
  return length;
}

// The text without its comments.
QString withoutComments(QStringRef text) {
  QString out;
  int at = 0;
  while (at < text.size()) {
    const int comment = text.indexOf(QLatin1String("/*"), at);
    if (comment < 0) {
      out += text.mid(at);
      break;
    }
    out += text.mid(at, comment - at);
    const int end = text.indexOf(QLatin1String("*/"), comment + 2);
    at = end < 0 ? text.size() : end + 2;
    out += QLatin1Char(' ');
  }
  return out;
}

// Reads a name of a selector (an element's, a class, an id, an attribute's) at at on: its
// characters, or empty (with unread set) where an escape makes it one this reading does not follow.
QString selectorName(const QString &text, int &at, bool &unread) {
  const int start = at;
  while (at < text.size() && (isNameCharacter(text.at(at)) || text.at(at) == QLatin1Char('\\'))) {
    if (text.at(at) == QLatin1Char('\\'))
      unread = true;
    ++at;
  }
  return text.mid(start, at - start);
}

bool isSelectorSpace(QChar c) {
  return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r') ||
         c == QLatin1Char('\f');
}

// The test an attribute selector ("[name op value]", without its brackets) makes; unread set where
// it is not one this reading follows.
AttributeTest attributeTest(const QString &text, bool &unread) {
  AttributeTest test;
  int at = 0;
  const auto blanks = [&] {
    while (at < text.size() && isSelectorSpace(text.at(at)))
      ++at;
  };
  blanks();
  test.name = selectorName(text, at, unread).toLower();
  blanks();
  if (at >= text.size())
    return test;
  static const std::pair<const char *, AttributeTest::Match> operators[] = {
      {"~=", AttributeTest::Match::Word},      {"|=", AttributeTest::Match::Dash},
      {"^=", AttributeTest::Match::Prefix},    {"$=", AttributeTest::Match::Suffix},
      {"*=", AttributeTest::Match::Substring}, {"=", AttributeTest::Match::Equal}};
  bool known = false;
  for (const auto &[spelling, match] : operators) {
    if (text.midRef(at).startsWith(QLatin1String(spelling))) {
      test.match = match;
      at += int(qstrlen(spelling));
      known = true;
      break;
    }
  }
  if (!known) {
    unread = true;
    return test;
  }
  blanks();
  if (at < text.size() && (text.at(at) == QLatin1Char('"') || text.at(at) == QLatin1Char('\''))) {
    const QChar quote = text.at(at);
    const int end = text.indexOf(quote, at + 1);
    test.value = text.mid(at + 1, (end < 0 ? text.size() : end) - at - 1);
    if (test.value.contains(QLatin1Char('\\')))
      unread = true;
  } else {
    test.value = selectorName(text, at, unread);
  }
  return test;
}

}  // namespace

void SheetRules::read(const QString &css) {
  const int length = css.size();
  int at = 0;
  while (at < length) {
    const int end = sheetPartEnd(css, at, QLatin1String("{;}"));
    if (end >= length)
      break;
    // A statement (@import, @charset), or the end of an at-rule's block: the rules inside one
    // (@media) are read as any others.
    if (css.at(end) != QLatin1Char('{')) {
      at = end + 1;
      continue;
    }
    if (css.midRef(at, end - at).trimmed().startsWith(QLatin1Char('@'))) {
      at = end + 1;
      continue;
    }
    const int blockEnd = sheetPartEnd(css, end + 1, QLatin1String("}"));
    readRule(css, at, end, end + 1, blockEnd);
    at = blockEnd + 1;
  }
}

const std::vector<int> &SheetRules::selectorsOf(const QString &element) const {
  static const std::vector<int> none;
  const auto found = m_byElement.constFind(element);
  return found == m_byElement.cend() ? none : *found;
}

void SheetRules::readRule(const QString &css, int preludeStart, int preludeEnd, int blockStart, int blockEnd) {
  SheetRule rule;
  for (int at = blockStart; at < blockEnd;) {
    const int end = sheetPartEnd(css, at, QLatin1String(";"), blockEnd);
    const QString declaration = withoutComments(css.midRef(at, end - at));
    const int colon = declaration.indexOf(QLatin1Char(':'));
    if (colon > 0) {
      ++rule.declarations;
      const QString property = declaration.left(colon).trimmed().toLower();
      if (property == QLatin1String("font-family") || property == QLatin1String("font")) {
        // The values of a family list, as the reader takes them: each name or quoted text.
        bool inValue = false;
        QChar quote;
        for (int i = colon + 1; i < declaration.size(); ++i) {
          const QChar c = declaration.at(i);
          if (!quote.isNull()) {
            if (c == quote)
              quote = QChar();
            continue;
          }
          if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
            ++rule.fontValues;
            inValue = false;
          } else if (c == QLatin1Char(',') || isSelectorSpace(c)) {
            inValue = false;
          } else if (!inValue) {
            inValue = true;
            ++rule.fontValues;
          }
        }
      }
    }
    at = end + 1;
  }
  const int index = static_cast<int>(m_rules.size());
  m_rules.push_back(rule);
  const QString prelude = withoutComments(css.midRef(preludeStart, preludeEnd - preludeStart));
  for (int at = 0; at <= prelude.size();) {
    const int end = sheetPartEnd(prelude, at, QLatin1String(","));
    readSelector(prelude.midRef(at, end - at).trimmed(), index);
    at = end + 1;
  }
}

void SheetRules::readSelector(const QStringRef &text, int rule) {
  SheetSelector selector;
  selector.rule = rule;
  // The compounds and the combinators between them; the last compound is tested first.
  QString last;
  int at = 0;
  QChar combinator;
  while (at < text.size()) {
    const QChar c = text.at(at);
    if (isSelectorSpace(c) || c == QLatin1Char('>') || c == QLatin1Char('+') || c == QLatin1Char('~')) {
      if (!isSelectorSpace(c) || combinator.isNull())
        combinator = c;
      ++at;
      continue;
    }
    const int end = [&] {
      int i = at;
      int depth = 0;
      while (i < text.size()) {
        const QChar d = text.at(i);
        if (d == QLatin1Char('"') || d == QLatin1Char('\'')) {
          ++i;
          while (i < text.size() && text.at(i) != d)
            i += text.at(i) == QLatin1Char('\\') ? 2 : 1;
        } else if (d == QLatin1Char('\\')) {
          ++i;
        } else if (d == QLatin1Char('(') || d == QLatin1Char('[')) {
          ++depth;
        } else if ((d == QLatin1Char(')') || d == QLatin1Char(']')) && depth > 0) {
          --depth;
        } else if (depth == 0 &&
                   (isSelectorSpace(d) || d == QLatin1Char('>') || d == QLatin1Char('+') || d == QLatin1Char('~'))) {
          break;
        }
        ++i;
      }
      return std::min(i, int(text.size()));
    }();
    if (!last.isNull() && !combinator.isNull()) {
      if (combinator == QLatin1Char('+'))
        ++selector.adjacent;
      else if (combinator == QLatin1Char('~'))
        ++selector.following;
      else
        ++selector.ancestors;
    }
    last = text.mid(at, end - at).toString();
    combinator = QChar();
    at = end;
  }
  // The last compound: an element's name or any, then its tests.
  bool unread = false;
  int i = 0;
  if (i < last.size() && last.at(i) == QLatin1Char('*'))
    ++i;
  else
    selector.element = selectorName(last, i, unread).toLower();
  while (i < last.size() && !unread) {
    const QChar c = last.at(i);
    if (c == QLatin1Char('#') || c == QLatin1Char('.')) {
      ++i;
      AttributeTest test;
      test.name = c == QLatin1Char('#') ? QStringLiteral("id") : QStringLiteral("class");
      test.match = c == QLatin1Char('#') ? AttributeTest::Match::Equal : AttributeTest::Match::Word;
      test.value = selectorName(last, i, unread);
      unread = unread || test.value.isEmpty();
      selector.tests.push_back(test);
    } else if (c == QLatin1Char('[')) {
      const int end = sheetPartEnd(last, i + 1, QLatin1String("]"));
      selector.tests.push_back(attributeTest(last.mid(i + 1, end - i - 1), unread));
      i = end + 1;
    } else if (c == QLatin1Char(':')) {
      // A pseudo-class or pseudo-element (and what it holds in parentheses): no test of the
      // attributes, and taken to match.
      while (i < last.size() && last.at(i) == QLatin1Char(':'))
        ++i;
      selectorName(last, i, unread);
      if (i < last.size() && last.at(i) == QLatin1Char('(')) {
        i = sheetPartEnd(last, i + 1, QLatin1String(")")) + 1;
      }
    } else {
      unread = true;
    }
  }
  selector.unread = unread;
  const int index = static_cast<int>(m_selectors.size());
  if (unread || selector.element.isEmpty())
    m_anyElement.push_back(index);
  else
    m_byElement[selector.element].push_back(index);
  m_selectors.push_back(std::move(selector));
}

bool namesDataAddress(const QString &value) {
  int start = 0;
  while (start < value.size() && value.at(start).unicode() <= 0x20)
    ++start;
  return value.midRef(start, 5).compare(QLatin1String("data:"), Qt::CaseInsensitive) == 0;
}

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

QString boundedSize(const QString &value, int bound) {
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

double sizeValue(const QString &value) {
  QString number = value.trimmed();
  if (number.endsWith(QLatin1Char('%')))
    number.chop(1);
  bool ok = false;
  const double size = number.toDouble(&ok);
  return ok && std::isfinite(size) ? std::abs(size) : -1;
}

}  // namespace BodyMarkup
