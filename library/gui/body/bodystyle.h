#pragma once

#include "bodybounds.h"

#include <QHash>
#include <QLatin1String>
#include <QString>

#include <algorithm>
#include <vector>

// The markup pass (markuppass.h) reads a body's styles and its attributes' sizes as the toolkit's
// style reader reads them: what a style attribute or a style sheet names, bounded, and what it
// sets of how tall or wide the text it styles is laid out.
namespace BodyMarkup {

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
  bool frame = false;           // -qt-table-type: frame or root (a table the reader makes a frame of)
  double markerLength = 0;      // characters of a list's number prefix and suffix
  // As if both styled the same text.
  void take(const StyleFacts &other);
  // A value of the property (its name in lower case) of length characters, a quoted text or a
  // name.
  void text(const QString &property, int length);
  // A number of the property (its name in lower case) in the unit (in lower case), as kept.
  void number(const QString &property, double value, const QString &unit);
  // A word of the property (both in lower case).
  void word(const QString &property, const QString &word);
};

// The style (of a style attribute or a style sheet) as it is kept: the null text when it stays as
// it is; the empty text when it names a data: address anywhere, as the style reader reads its
// text (a backslash left out); else the style with every number further from zero than its bound
// (styleBound) set to that bound with its unit, a number written with escapes written without
// them, and, unless keepEmptyParagraph, each declaration of -qt-paragraph-type: empty (which hides
// the text it styles) left out. What the style names, as kept, goes into facts when given.
QString boundedStyle(const QString &css, bool keepEmptyParagraph = true, StyleFacts *facts = nullptr);

// The key of spaces (readTextSpaces) under which a rule of another selector (a class, an
// element in a context) that keeps line feeds is noted: the elements it styles are not known
// from their names, so that the budgets take line feeds in any block to be kept.
inline const QLatin1String SomeSelector("?");

// What a style sheet names of the white space of elements by their name alone, or of every
// element ("*"), into spaces: the rules read later over those read before, as the reader applies
// them.
void readTextSpaces(const QString &css, QHash<QString, TextSpace> &spaces);

// --- the rules of a style sheet ------------------------------------------------------------------
//
// The toolkit's style reader keeps no index of a sheet's rules: it tests every selector of every
// rule against every element it reads after the sheet, and applies the declarations of each rule
// that matches the element. What the tests and the declarations are is read here; what they cost
// the reader, element by element, is counted by MarkupCounts (markupcounts.h).

// A test of a selector's last compound on an attribute of the element: that the element holds
// it, and that its value equals the text, holds it as a word (~=, and a class: the reader splits
// the value at each blank to find it), equals it or begins with it and a dash (|=), begins or ends
// with it (^=, $=) or holds it anywhere (*=). An id is a test of equality on the attribute id.
struct AttributeTest {
  enum class Match { Present, Equal, Word, Dash, Prefix, Suffix, Substring };
  QString name;  // lower case
  QString value;
  Match match = Match::Present;
};

// A selector as the reader tests it: its last compound (an element's name, or any element, and
// the tests on the element's attributes), which the reader tests against each element, and the
// combinators before it, which it follows only from an element that compound matches: up through
// the element's ancestors (a descendant or a child combinator), or back over the earlier siblings
// of the element or of an ancestor (+ to the one before, ~ to each one before).
struct SheetSelector {
  QString element;  // lower case; empty: any element
  std::vector<AttributeTest> tests;
  // A part of the compound this reading does not follow (an escape, a namespace): the compound is
  // taken to match any element, every one of its tests as costly as it may be.
  bool unread = false;
  int ancestors = 0;  // descendant and child combinators
  int adjacent = 0;   // +
  int following = 0;  // ~
  int rule = 0;       // the index of its rule in SheetRules::rules()
};

// A rule's declarations as the reader applies them to an element one of its selectors matches:
// each one, and the values of those that name fonts, whose family list the reader reads again for
// each element.
struct SheetRule {
  int declarations = 0;
  int fontValues = 0;
};

// The rules of the style sheets a body holds, as the reader reads them.
class SheetRules {
public:
  // Takes the rules of a style sheet (its text as the reader reads it, without the tags), those
  // inside at-rules (@media) with them.
  void read(const QString &css);

  bool isEmpty() const { return m_selectors.empty(); }
  const std::vector<SheetSelector> &selectors() const { return m_selectors; }
  const std::vector<SheetRule> &rules() const { return m_rules; }
  // The selectors (their indices) whose last compound names the element (lower case), and those
  // that name none: the only ones whose tests the reader goes on to after the element's name.
  const std::vector<int> &selectorsOf(const QString &element) const;
  const std::vector<int> &anyElement() const { return m_anyElement; }

private:
  void readRule(const QString &css, int preludeStart, int preludeEnd, int blockStart, int blockEnd);
  void readSelector(const QStringRef &text, int rule);

  std::vector<SheetSelector> m_selectors;
  std::vector<SheetRule> m_rules;
  QHash<QString, std::vector<int>> m_byElement;
  std::vector<int> m_anyElement;
};

// --- the sizes of attributes ---------------------------------------------------------------------

// A span value, read as a decimal number around white space, as it is kept: MaximumCellSpan
// when it is above that, else the empty text (the value stays).
QString boundedSpan(const QString &value);

// A width, height or spacing value, read as the toolkit reads it (a number, or a number and a
// per cent sign, around white space), as it is kept: the bound with the value's sign and per cent
// sign when the value is further from zero than that or is no number though read as one
// (infinite, not a number), else the empty text (the value stays).
QString boundedSize(const QString &value, int bound = BodyBounds::MaximumSize);

// The number a width, height or spacing value names as the toolkit reads it (its size, without
// its sign), or -1 when it names none.
double sizeValue(const QString &value);

// Whether an attribute's value is a data: address (after blanks and control characters).
bool namesDataAddress(const QString &value);

}  // namespace BodyMarkup
