/*
 * Copies the text character by character between two isolate marks, counting the isolates open
 * inside so that the closing marks balance.
 */
#include "isolatedtext.h"

namespace {

constexpr char16_t FirstStrongIsolate = 0x2068;
constexpr char16_t PopDirectionalIsolate = 0x2069;

bool opensIsolate(char16_t c) { return c == 0x2066 || c == 0x2067 || c == FirstStrongIsolate; }

bool breaksLine(char16_t c) {
  return c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

}  // namespace

QString isolatedText(const QString &text) {
  if (text.isEmpty())
    return text;
  QString shown;
  shown.reserve(text.size() + 2);
  shown += QChar(FirstStrongIsolate);
  int open = 0;
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (opensIsolate(u)) {
      ++open;
    } else if (u == PopDirectionalIsolate) {
      if (open == 0)
        continue;
      --open;
    } else if (breaksLine(u)) {
      shown += QLatin1Char(' ');
      continue;
    }
    shown += c;
  }
  // One mark closes the outer isolate, the others what the text left open: two openers and one
  // closer leave open at 1, so two marks are appended.
  shown += QString(open + 1, QChar(PopDirectionalIsolate));
  return shown;
}
