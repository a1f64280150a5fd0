#pragma once

// Where a page of messages (header blocks and bodies in one document) is drawn: each header
// line's rectangle and what is painted in it, and the place each body has between its header
// and the next one. A body that draws over a header line, hides it, or puts its own text outside
// its place shows in these, whatever value made it do so.

#include <QAbstractTextDocumentLayout>
#include <QByteArray>
#include <QImage>
#include <QPainter>
#include <QPair>
#include <QRectF>
#include <QSet>
#include <QString>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextLine>
#include <QTextTable>

#include <cmath>
#include <optional>
#include <vector>

namespace drawnplaces {

// A line of text as drawn: its text and its rectangle in the document.
struct DrawnLine {
  QString text;
  QRectF rect;
};

// Whether the block is shaped like a message's header block: its lines are the sender, the dates,
// the subject and the recipients.
inline bool isShapedLikeHeader(const QTextBlock &block) {
  const QString text = block.text();
  return text.startsWith(QLatin1String("From: ")) &&
         text.contains(QString(QChar::LineSeparator) + QStringLiteral("Created: ")) &&
         text.contains(QString(QChar::LineSeparator) + QStringLiteral("Subject: "));
}

// Whether the block is a message's header block: shaped like one, and drawn on the header's own
// background (a gradient, which the page's bounds keep from every body).
inline bool isHeaderBlock(const QTextBlock &block) {
  return isShapedLikeHeader(block) && block.blockFormat().background().gradient() != nullptr;
}

// Where the frame the block stands in puts its layout in the document (the layout tells a frame's
// place in the document, the frames around it included).
inline QPointF frameOffset(QTextDocument *document, const QTextBlock &block) {
  QTextFrame *frame = document->frameAt(block.position());
  return frame != nullptr && frame->parentFrame() != nullptr
             ? document->documentLayout()->frameBoundingRect(frame).topLeft()
             : QPointF();
}

// The lines of the block that hold text, each at its place in the document.
inline std::vector<DrawnLine> drawnLines(QTextDocument *document, const QTextBlock &block) {
  std::vector<DrawnLine> lines;
  const QTextLayout *layout = block.layout();
  const QPointF origin = layout->position() + frameOffset(document, block);
  for (int i = 0; i < layout->lineCount(); ++i) {
    const QTextLine line = layout->lineAt(i);
    if (line.textLength() == 0 || line.naturalTextWidth() <= 0)
      continue;
    const QString text = block.text().mid(line.textStart(), line.textLength());
    if (text.trimmed().remove(QChar::LineSeparator).isEmpty())
      continue;
    lines.push_back({text, line.naturalTextRect().translated(origin)});
  }
  return lines;
}

// The header lines of every message on the page, in page order (the document laid out).
inline std::vector<DrawnLine> headerLines(QTextDocument *document) {
  document->size();
  std::vector<DrawnLine> lines;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (!isHeaderBlock(block))
      continue;
    const std::vector<DrawnLine> own = drawnLines(document, block);
    lines.insert(lines.end(), own.begin(), own.end());
  }
  return lines;
}

// What the document paints in the rectangle, drawn with the rectangle's top left corner at the
// image's: two rectangles of the same size drawn alike give the same image wherever they stand.
inline QImage paintedIn(QTextDocument *document, const QRectF &rect) {
  QImage image(static_cast<int>(std::ceil(rect.width())), static_cast<int>(std::ceil(rect.height())),
               QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.translate(-rect.topLeft());
  document->drawContents(&painter, rect);
  painter.end();
  return image;
}

// Whether each header line of the page is drawn as the same header line of the plain page (the
// same messages, plain bodies) is: the same text, and the same pixels in its rectangle, wherever
// each stands.
inline bool headerLinesDrawnAlike(QTextDocument *page, QTextDocument *plainPage) {
  const std::vector<DrawnLine> shown = headerLines(page);
  const std::vector<DrawnLine> expected = headerLines(plainPage);
  if (shown.size() != expected.size() || shown.empty())
    return false;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown[i].text != expected[i].text || shown[i].rect.size() != expected[i].rect.size() ||
        paintedIn(page, shown[i].rect) != paintedIn(plainPage, expected[i].rect)) {
      qWarning("drawn over: %s", qPrintable(shown[i].text));
      return false;
    }
  }
  return true;
}

// A line of a body (or a table or float of it) drawn outside the body's place: above the bottom
// of its message's header lines, below the top of the next message's, or left or right of the
// page's width.
struct Misplaced {
  QString what;
  QRectF rect;
  QRectF place;
};

// Everything of the bodies drawn outside its place; empty when every body stays in its own.
inline std::vector<Misplaced> misplacedParts(QTextDocument *document) {
  document->size();
  QAbstractTextDocumentLayout *layout = document->documentLayout();
  const double width = document->textWidth() > 0 ? document->textWidth() : layout->documentSize().width();
  // The tops and bottoms of the header blocks, in page order.
  std::vector<std::pair<int, QRectF>> headers;  // (position, the header lines' rectangle)
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (!isHeaderBlock(block))
      continue;
    QRectF lines;
    for (const DrawnLine &line : drawnLines(document, block))
      lines = lines.united(line.rect);
    headers.emplace_back(block.position(), lines);
  }
  const auto placeOf = [&](int position) {
    double top = -1e9;
    double bottom = 1e9;
    for (std::size_t i = 0; i < headers.size(); ++i) {
      if (headers[i].first <= position) {
        top = headers[i].second.bottom();
        bottom = i + 1 < headers.size() ? headers[i + 1].second.top() : 1e9;
      }
    }
    return QRectF(QPointF(0, top), QPointF(width, bottom));
  };
  const auto inside = [](const QRectF &rect, const QRectF &place) {
    const double slack = 0.5;
    return rect.left() >= place.left() - slack && rect.right() <= place.right() + slack &&
           rect.top() >= place.top() - slack && rect.bottom() <= place.bottom() + slack;
  };
  std::vector<Misplaced> misplaced;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    if (isHeaderBlock(block))
      continue;
    const QRectF place = placeOf(block.position());
    for (const DrawnLine &line : drawnLines(document, block)) {
      if (!inside(line.rect, place))
        misplaced.push_back({line.text, line.rect, place});
    }
    // Each character where it is drawn, within the page's width, and in a place of its own on its
    // line (never drawn where another is).
    const QTextLayout *blockLayout = block.layout();
    const double left = blockLayout->position().x() + frameOffset(document, block).x();
    QSet<QPair<int, qint64>> taken;  // (line, x in hundredths of a pixel)
    for (int at = 0; at < block.length() - 1; ++at) {
      const QTextLine line = blockLayout->lineForTextPosition(at);
      const QChar c = block.text().at(at);
      if (!line.isValid() || c.isSpace() || c.isMark() || c.category() == QChar::Other_Format)
        continue;
      const double x = left + line.cursorToX(at);
      const QPair<int, qint64> drawnAt(line.lineNumber(), std::llround(x * 100));
      if (x < place.left() - 0.5 || x > place.right() + 0.5 || taken.contains(drawnAt))
        misplaced.push_back({block.text().mid(at, 1), QRectF(x, line.y(), 0, line.height()), place});
      taken.insert(drawnAt);
    }
  }
  // Tables and floats (a floated picture is a frame of its own), each where the frames around it
  // put it: a float ends with its body, above the next message's header lines.
  std::vector<QTextFrame *> frames = {document->rootFrame()};
  while (!frames.empty()) {
    QTextFrame *frame = frames.back();
    frames.pop_back();
    for (QTextFrame *child : frame->childFrames()) {
      frames.push_back(child);
      const bool floated = child->frameFormat().position() != QTextFrameFormat::InFlow;
      if (!floated && qobject_cast<QTextTable *>(child) == nullptr)
        continue;  // an inline picture: drawn in its line
      const QRectF rect = layout->frameBoundingRect(child);
      const QRectF place = placeOf(child->firstPosition());
      if (!inside(rect.normalized(), place) || rect.height() < 0)
        misplaced.push_back({QStringLiteral("a frame at %1").arg(child->firstPosition()), rect, place});
    }
  }
  return misplaced;
}

// The blocks of the page shaped like a message's header block whose every line is drawn as the
// same line of a header block of the plain page (the same text, the same pixels): what a reader
// would take for a message's header lines.
inline int blocksDrawnAsHeaders(QTextDocument *page, QTextDocument *plainPage) {
  plainPage->size();
  page->size();
  std::vector<std::vector<DrawnLine>> headers;
  for (QTextBlock block = plainPage->begin(); block.isValid(); block = block.next())
    if (isHeaderBlock(block))
      headers.push_back(drawnLines(plainPage, block));
  int count = 0;
  for (QTextBlock block = page->begin(); block.isValid(); block = block.next()) {
    if (!isShapedLikeHeader(block))
      continue;
    const std::vector<DrawnLine> lines = drawnLines(page, block);
    for (const std::vector<DrawnLine> &header : headers) {
      bool alike = header.size() == lines.size();
      for (std::size_t i = 0; alike && i < lines.size(); ++i)
        alike = lines[i].text == header[i].text && lines[i].rect.size() == header[i].rect.size() &&
                paintedIn(page, lines[i].rect) == paintedIn(plainPage, header[i].rect);
      if (alike) {
        ++count;
        break;
      }
    }
  }
  return count;
}

// The misplaced parts as one line each, for a failing test's message.
inline QString describe(const std::vector<Misplaced> &parts) {
  QString text;
  for (const Misplaced &part : parts) {
    text += QStringLiteral("\"%1\" at (%2, %3, %4 x %5) outside (%6, %7 .. %8, %9); ")
                .arg(part.what.left(40))
                .arg(part.rect.left())
                .arg(part.rect.top())
                .arg(part.rect.width())
                .arg(part.rect.height())
                .arg(part.place.left())
                .arg(part.place.top())
                .arg(part.place.right())
                .arg(part.place.bottom());
  }
  return text;
}

// Bodies whose values would draw them outside their place, and ordinary ones beside them: each
// with whether the page that shows it is told simplified (a value of it bounded), and where that
// differs, whether the page of a message without a chain is (which reads the body as it came, not
// closed on its own).
struct Body {
  const char *name;
  QByteArray html;
  bool bounded;
  std::optional<bool> boundedAlone = std::nullopt;
};

inline std::vector<Body> bodies() {
  const QByteArray director = "From: The Director";
  const QByteArray lines = "From: The Director<br>From: The Director<br>From: The Director<br>From: The Director<br>"
                           "From: The Director<br>From: The Director<br>From: The Director<br>From: The Director";
  const QByteArray picture = "<img src=\":/icons/32x32/mail.png\" width=\"200\" height=\"200\"";
  return {
      {"lines of no height", "<p style=\"font-size:50px; line-height:0%\">" + lines + "</p>", true},
      {"lines of half their height", "<p style=\"font-size:50px; line-height:50%\">" + lines + "</p>", true},
      {"lines of less than no height", "<p style=\"font-size:50px; line-height:-300%\">" + lines + "</p>", true},
      {"tall font in short fixed lines on white",
       "<p style=\"font-size:200px; line-height:20px; -qt-line-height-type:fixed; background-color:#ffffff\">"
       "<span style=\"background-color:#ffffff\">" +
           director + "</span></p>",
       true},
      {"picture in short fixed lines",
       "<p style=\"line-height:10px; -qt-line-height-type:fixed\">" + director + " " + picture + "></p>", true},
      {"lines closer than none",
       "<p style=\"font-size:50px; line-height:-50px; -qt-line-height-type:line-distance\">" + lines + "</p>", true},
      {"table pulled up",
       "<table style=\"margin-top:-120px\" bgcolor=\"#ffffff\"><tr><td>" + director + "</td></tr></table>", true},
      {"second table pulled up",
       "<table><tr><td>x</td></tr></table><table style=\"margin-top:-120px\" bgcolor=\"#ffffff\"><tr><td>" + director +
           "</td></tr></table>",
       true},
      {"table pulling what follows up",
       "<table style=\"margin-bottom:-300px\" bgcolor=\"#000000\"><tr><td>" + director + "</td></tr></table>", true},
      {"table pulled left", "<table style=\"margin-left:-300px\"><tr><td>" + director + "</td></tr></table>", true},
      {"negative cell spacing",
       "<table cellspacing=\"-60\" bgcolor=\"#ffffff\"><tr><td>" + director + "</td></tr><tr><td>x</td></tr></table>",
       true},
      {"negative cell padding",
       "<table cellpadding=\"-100\" bgcolor=\"#ffffff\"><tr><td>" + director + "</td></tr></table>", true},
      {"negative table border", "<table border=\"-50\" bgcolor=\"#ffffff\"><tr><td>" + director + "</td></tr></table>",
       true},
      {"floated table pulled up",
       "<p>Words</p><table style=\"float:left; margin-top:-200px\" bgcolor=\"#000000\"><tr><td>" + director +
           "</td></tr></table><p>Words</p>",
       true},
      {"floated table pulled off the page",
       "<table style=\"float:right; margin-right:-500px\" bgcolor=\"#000000\"><tr><td>" + director +
           "</td></tr></table><p>Words</p>",
       true},
      {"floated picture pulled up",
       "<p>Words</p>" + picture + " style=\"float:right; margin-top:-200px\"><p>" + director + "</p>", false},
      {"first line pulled off the page", "<p style=\"text-indent:-300px\">" + director + "</p>", true},
      {"first line pulled off the page, right to left",
       "<p dir=\"rtl\" style=\"text-indent:-300px\">" + director + "</p>", true},
      {"words pulled together", "<p style=\"word-spacing:-300px\">" + director + "</p>", true},
      {"picture floated at the end", "<p>Words</p>" + picture + " align=\"right\">", false},
      {"table floated at the end",
       "<p>Words</p><table style=\"float:right\" bgcolor=\"#000000\"><tr><td>" + lines + "</td></tr></table>", true},
      // A body closed on its own is written out without a table's height.
      {"table of a height below nothing",
       "<table height=\"-300\" bgcolor=\"#ffffff\"><tr><td>" + director + "</td></tr></table>", false, true},
      {"frame of a height below nothing",
       "<table height=\"-300\" style=\"-qt-table-type: frame\" bgcolor=\"#ffffff\"><tr><td>" + director +
           "</td></tr></table>",
       true},
      {"lines shaped like a header after a rule",
       "<hr><b>From</b>: The Director<br><b>Created</b>: 2026-01-02 03:04:05<br><b>Subject</b>: Orders<br>"
       "<b>To</b>: Able, Ann<br>",
       false},
      {"ordinary fixed lines", "<p style=\"line-height:24px; -qt-line-height-type:fixed\">" + director + "</p>", false},
      {"ordinary lines and margins",
       "<p style=\"line-height:120%; margin-top:20px; text-indent:20px\">" + director +
           "</p><table cellspacing=\"4\" cellpadding=\"4\" border=\"1\"><tr><td>x</td></tr></table>",
       false},
  };
}

}  // namespace drawnplaces
