#pragma once

// Whether text is shown in the order it is written: each character of a part of a line, where
// the line is laid out as a window title or a line edit lays out its text (a left-to-right
// line), or where it stands in a laid-out document, stands to the right of the one before it.
// A direction control that reaches the part (an override, an isolate left open before it)
// shows it reversed or its runs reordered.

#include <QFont>
#include <QString>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextLine>

namespace writtenorder {

// The cursor positions from..to (within the layout's text) stand left to right.
inline bool increasing(const QTextLayout &layout, int from, int to) {
  for (int at = from; at < to; ++at) {
    const QTextLine line = layout.lineForTextPosition(at);
    const QTextLine next = layout.lineForTextPosition(at + 1);
    if (!line.isValid() || line.lineNumber() != next.lineNumber() || !(line.cursorToX(at) < next.cursorToX(at + 1)))
      return false;
  }
  return true;
}

// The inner cursor positions of part: between its first and last characters.
inline bool inWrittenOrder(const QString &line, const QString &part) {
  const int start = line.indexOf(part);
  if (start < 0 || part.size() < 3)
    return false;
  QTextLayout layout(line, QFont(QStringLiteral("DejaVu Sans"), 10));
  QTextOption option;
  option.setTextDirection(Qt::LeftToRight);
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  return increasing(layout, start + 1, start + part.size() - 1);
}

inline bool inWrittenOrder(QTextDocument *document, const QString &part) {
  const QTextCursor found = document->find(part);
  if (found.isNull() || part.size() < 3)
    return false;
  document->size();  // lays the whole document out
  const QTextBlock block = found.block();
  const int start = found.selectionStart() - block.position();
  return increasing(*block.layout(), start + 1, start + part.size() - 1);
}

}  // namespace writtenorder
