#include "helpers.h"

#include "gui/log/logevent.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QTextStream>

#include <cmath>
#include <limits>

WaitCursor::WaitCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }

WaitCursor::~WaitCursor() { release(); }

void WaitCursor::release() {
  if (m_released)
    return;
  QGuiApplication::restoreOverrideCursor();
  m_released = true;
}

QString readTemporaryFileText(const QString &path, QTemporaryFile &temporaryFile) {
  if (path.isEmpty())
    return QString();
  QFile source(path);
  if (!source.open(QIODevice::ReadOnly | QIODevice::Text) || !temporaryFile.open())
    return QString();
  QString name = QDir::toNativeSeparators(temporaryFile.fileName());
  {
    QTextStream in(&source);
    QTextStream out(&temporaryFile);
    in.setCodec("UTF-8");
    out.setCodec("UTF-8");
    QString line;
    while (in.readLineInto(&line))
      out << line << '\n';
    out.flush();
  }
  temporaryFile.flush();
  return name;
}

std::pair<QDateTime, QDateTime> dayRangeUtc(const QDate &date) {
  // The next midnight is taken in local time too: a day that changes the clock is not 24 hours.
  return {QDateTime(date, QTime(0, 0), Qt::LocalTime).toUTC(),
          QDateTime(date.addDays(1), QTime(0, 0), Qt::LocalTime).toUTC()};
}

QString formatPersonName(const std::string &firstName, const std::string &middleName, const std::string &lastName) {
  QStringList given;
  for (const std::string *part : {&firstName, &middleName}) {
    if (!part->empty())
      given << QString::fromStdString(*part);
  }
  QStringList parts;
  if (!lastName.empty())
    parts << QString::fromStdString(lastName);
  if (!given.isEmpty())
    parts << given.join(QLatin1Char(' '));
  return parts.join(QStringLiteral(", "));
}

QString formatPersonFullName(const std::string &firstName, const std::string &middleName, const std::string &lastName) {
  if (firstName.empty() || lastName.empty())
    return QString();
  const QString first = QString::fromStdString(firstName);
  const QString last = QString::fromStdString(lastName);
  if (middleName.empty())
    return QStringLiteral("%1 %2").arg(first, last);
  return QStringLiteral("%1 %2 %3").arg(first, QString::fromStdString(middleName), last);
}

QDateTime parseSqlDateTime(const std::string &text, Qt::TimeSpec timeSpec) {
  if (text.empty())
    return QDateTime();
  QString format = QCoreApplication::translate("QApplication", "QDateTimeFormat");
  // Without the catalogue the key would come back as the format and no date would parse.
  if (format == QLatin1String("QDateTimeFormat"))
    format = QStringLiteral("yyyy-MM-dd HH:mm:ss");
  const QString value = QString::fromStdString(text).left(format.size());
  // Read as UTC, so that no time falls into a daylight-saving gap of the local zone; the
  // fields are then given the caller's time spec unchanged.
  QDateTime result = QDateTime::fromString(value + QStringLiteral(" Z"), format + QStringLiteral(" t"));
  if (result.isValid())
    result.setTimeSpec(timeSpec);
  return result;
}

namespace {

// The largest column or row span a table cell of a body keeps. The editor makes tables of at
// most 99 rows and columns; the toolkit builds and lays out every column and row a span names,
// and again for each table a table holds: a span of millions held the window that shows the
// body for minutes, nested spans of a thousand for seconds.
constexpr int MaximumCellSpan = 100;

// The largest width or height (in pixels, or per cent) a picture, table or cell of a body keeps.
// The editor writes column widths of at most 9999 pixels and a picture's own size in pixels,
// which the picture formats in use keep far below this (JPEG and GIF at 65535); the toolkit
// lays out in fixed point of some 33 million pixels, and sizes near that, in nested tables,
// overflow it and hold its table layout for minutes.
constexpr int MaximumSize = 100000;

// An attribute's value as the toolkit reads it: numeric character references decoded.
QString decodedValue(const QString &text) {
  static const QRegularExpression reference(QStringLiteral("&#(x?)([0-9a-f]+);?"),
                                            QRegularExpression::CaseInsensitiveOption);
  QString decoded;
  int last = 0;
  QRegularExpressionMatchIterator references = reference.globalMatch(text);
  while (references.hasNext()) {
    const QRegularExpressionMatch match = references.next();
    decoded += text.midRef(last, match.capturedStart() - last);
    bool ok = false;
    const uint code = match.captured(2).toUInt(&ok, match.capturedLength(1) > 0 ? 16 : 10);
    decoded += ok && code < 0x80 ? QChar(code) : QChar(QChar::ReplacementCharacter);
    last = match.capturedEnd();
  }
  decoded += text.midRef(last);
  return decoded;
}

// A span value, read as a decimal number around white space, as it is kept: MaximumCellSpan
// when it is above that, else the empty text (the value stays).
QString boundedSpan(const QString &text) {
  const QString decoded = decodedValue(text).trimmed();
  bool ok = false;
  const qlonglong value = decoded.toLongLong(&ok);
  // A number too long for the type is out of bounds all the same.
  const bool above =
      ok ? value > MaximumCellSpan
         : QString(decoded).remove(QLatin1Char('+')).contains(QRegularExpression(QStringLiteral("^[0-9]{19,}$")));
  return above ? QString::number(MaximumCellSpan) : QString();
}

// A width or height value, read as the toolkit reads it (a number, or a number and a per cent
// sign, around white space), as it is kept: MaximumSize with the value's sign and per cent sign
// when the value is further from zero than that or is no number though read as one (infinite,
// not a number), else the empty text (the value stays).
QString boundedSize(const QString &text) {
  QString decoded = decodedValue(text).trimmed();
  const bool percent = decoded.endsWith(QLatin1Char('%'));
  if (percent)
    decoded.chop(1);
  bool ok = false;
  const double value = decoded.toDouble(&ok);
  if (!ok || std::abs(value) <= MaximumSize)
    return QString();
  return (value < 0 ? QStringLiteral("-") : QString()) + QString::number(MaximumSize) +
         (percent ? QStringLiteral("%") : QString());
}

// The HTML with the value of each attribute that pattern finds (the second group: quoted, or up
// to what ends an unquoted value) replaced by what bounded makes of it unquoted, where that is
// not empty.
QString boundAttributeValues(const QString &html, const QRegularExpression &pattern,
                             QString (*bounded)(const QString &)) {
  QString result;
  int last = 0;
  QRegularExpressionMatchIterator attributes = pattern.globalMatch(html);
  while (attributes.hasNext()) {
    const QRegularExpressionMatch match = attributes.next();
    QString text = match.captured(2);
    if (text.startsWith(QLatin1Char('"')) || text.startsWith(QLatin1Char('\'')))
      text = text.mid(1, text.size() - 2);
    const QString replacement = bounded(text);
    if (!replacement.isEmpty()) {
      result += html.midRef(last, match.capturedStart(2) - last);
      result += replacement;
      last = match.capturedEnd(2);
    }
  }
  if (last == 0)
    return html;
  result += html.midRef(last);
  return result;
}

}  // namespace

QString boundTableCellSpans(const QString &html) {
  // colspan or rowspan, then its value: quoted, or up to what ends an unquoted value.
  static const QRegularExpression span(
      QStringLiteral("\\b((?:col|row)span\\s*=\\s*)(\"[^\"]*\"|'[^']*'|[^\\s>=<\"']*)"),
      QRegularExpression::CaseInsensitiveOption);
  return boundAttributeValues(html, span, boundedSpan);
}

QString boundSizes(const QString &html) {
  // width or height (not a part of a longer name), then its value as above.
  static const QRegularExpression size(
      QStringLiteral("(?<![\\w-])((?:width|height)\\s*=\\s*)(\"[^\"]*\"|'[^']*'|[^\\s>=<\"']*)"),
      QRegularExpression::CaseInsensitiveOption);
  return boundAttributeValues(html, size, boundedSize);
}

QString decodeHtmlBytes(const std::string &bytes) {
  const QByteArray html = QByteArray::fromStdString(bytes);
  return boundSizes(
      boundTableCellSpans(QTextCodec::codecForHtml(html, QTextCodec::codecForName("UTF-8"))->toUnicode(html)));
}

QString errorCodeText(common::Ercode ercode) {
  const char *key =
      ercode == common::ServiceNoReplyEr          ? QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceNoReplyErMsg")
      : ercode == common::ServiceOutcomeUnknownEr ? QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceOutcomeUnknownErMsg")
      : ercode == common::ServiceReplyTooLongEr   ? QT_TRANSLATE_NOOP("ReplyLogEvent", "ServiceReplyTooLongErMsg")
                                                  : ReplyLogEvent::errorMessageKey(ercode);
  return QCoreApplication::translate("ReplyLogEvent", key);
}

QString proposedFileName(const QString &name) {
  static const QString refused = QStringLiteral("/\\:*?\"<>|");
  QString result = name;
  for (QChar &c : result) {
    if (c.category() == QChar::Other_Control || refused.contains(c))
      c = QLatin1Char('_');
  }
  if (result == QLatin1String(".") || result == QLatin1String(".."))
    return QString();
  return result;
}
