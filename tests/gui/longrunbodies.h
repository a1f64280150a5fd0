#pragma once

#include <QByteArray>
#include <QString>
#include <QTextCursor>
#include <QTextDocument>

#include <vector>

// Bodies whose text runs past the word or paragraph bounds of the windows (bodybounds.h), so
// that every window shows them with the bounds' marks in them; each sits between two short
// paragraphs, the last a word to edit. What leaves a window (saved, copied, exported, printed)
// must be each body as it came.
namespace longrunbodies {

struct Body {
  const char *name;
  QString html;
};

inline QString repeated(const QString &text, int count) {
  QString result;
  result.reserve(text.size() * count);
  for (int i = 0; i < count; ++i)
    result += text;
  return result;
}

inline QString between(const QString &html) {
  return QStringLiteral("<p>Before</p>") + html + QStringLiteral("<p>Last word</p>");
}

// A key of 225 bytes in base64: 300 characters without a break.
inline QString key() {
  QByteArray bytes;
  for (int i = 0; i < 225; ++i)
    bytes += char((i * 37 + 11) & 0xff);
  return QString::fromLatin1(bytes.toBase64());
}

// Runs of characters without a break, longer than the bound.
inline std::vector<Body> runs() {
  return {
      {"base64 key", between(QStringLiteral("<p>") + key() + QStringLiteral("</p>"))},
      {"SHA-512 digests run together",
       between(
           QStringLiteral("<p>") +
           repeated(QStringLiteral("cf83e1357eefb8bdf1542850d66d8007d620e4050b5715dc83f4a921d36ce9ce47d0d13c5d85f2b0"
                                   "ff8318d2877eec2f63b931bd47417a81a538327af927da3e"),
                    3) +
           QStringLiteral("</p>"))},
      {"long link's visible text",
       between(QStringLiteral("<p>See <a href=\"https://example.org/a\">https://example.org/") +
               repeated(QStringLiteral("path/"), 60) + QStringLiteral("end</a> now</p>"))},
      {"code in <pre>", between(QStringLiteral("<pre>") + repeated(QStringLiteral("total+=row[i];"), 25) +
                                QStringLiteral("\n    return  total;</pre>"))},
      {"Hindi conjuncts",
       between(QStringLiteral("<p>") + repeated(QStringLiteral("\u0915\u094d\u0937"), 100) + QStringLiteral("</p>"))},
      {"Thai vowels",
       between(QStringLiteral("<p>") + repeated(QStringLiteral("\u0e01\u0e34\u0e48"), 100) + QStringLiteral("</p>"))},
      {"emoji families",
       between(QStringLiteral("<p>") +
               repeated(QStringLiteral("\U0001F468\u200d\U0001F469\u200d\U0001F467\u200d\U0001F466"), 28) +
               QStringLiteral("</p>"))},
      {"a zero width space of the body's own",
       between(QStringLiteral("<p>") + key().left(100) + QChar(0x200b) + key() + QStringLiteral("</p>"))},
  };
}

// A paragraph longer than the bound.
inline Body paragraph() {
  return {"paragraph of 20,000 characters",
          between(QStringLiteral("<p>") + repeated(QStringLiteral("lorem ipsum dolor "), 1111) +
                  QStringLiteral("sit amet</p>"))};
}

inline std::vector<Body> bodies() {
  std::vector<Body> all = runs();
  all.push_back(paragraph());
  return all;
}

// 3,000 lines, each holding the characters that stand for a simplified body's signs (a pilcrow, a
// tab, a right arrow), under margins that have the body shown simplified, its lines joined; the
// text as the plain text of its lines (each ending in a line feed) into text, when given.
inline QString joinedLines(QString *text = nullptr) {
  QString body = QStringLiteral("<style>*{margin:1000px} p{white-space:pre-wrap}</style>");
  for (int line = 0; line < 3000; ++line) {
    body += QStringLiteral("<p>line %1 \u00b6\t\u2192 end</p>").arg(line);
    if (text != nullptr)
      *text += QStringLiteral("line %1 \u00b6\t\u2192 end\n").arg(line);
  }
  return body;
}

// Where line 2500 of joinedLines ends in a document that shows it simplified: at the sign of its
// line end; null when the line is not there.
inline QTextCursor endOfLine2500(const QTextDocument &document) {
  QTextCursor cursor = document.find(QStringLiteral("line 2500 "));
  if (!cursor.isNull())
    cursor.setPosition(cursor.selectionEnd() + 7);
  return cursor;
}

}  // namespace longrunbodies
