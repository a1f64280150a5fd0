#pragma once

#include "bodybounds.h"

#include <QHash>
#include <QLatin1String>
#include <QString>

#include <algorithm>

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
