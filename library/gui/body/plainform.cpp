#include "plainform.h"

#include "boundmarks.h"
#include "markuppass.h"

#include <QStringRef>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using namespace BodyBounds;
using namespace BodyMarkup;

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

}  // namespace

BoundedBody plainBody(const QString &text) {
  BoundedBody body;
  body.html = BodyPass::markedPlainForm(plainFormHtml(text));
  body.simplified = true;
  body.plain = true;
  body.picturesLeftOut = picturesAlone(text);
  return body;
}
