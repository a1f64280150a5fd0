/*
 * Supplies two HTML comment marks, each built at its first call, then returned by reference.
 */
#include "bodybounds.h"

const QString &simplifiedPartMark() {
  static const QString mark = QStringLiteral("<!--a part simplified for display-->");
  return mark;
}

const QString &picturesLeftOutMark() {
  static const QString mark = QStringLiteral("<!--its pictures left out-->");
  return mark;
}
