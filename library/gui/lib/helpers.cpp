#include "helpers.h"

#include "gui/body/boundedbody.h"
#include "gui/log/logevent.h"

#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QStringList>
#include <QTemporaryFile>
#include <QTextCodec>
#include <QTextStream>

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

// Built in place: long lists format a name a row.
QString formatPersonName(const std::string &firstName, const std::string &middleName, const std::string &lastName) {
  // Joined in UTF-8 and turned into text once: a long list of names makes one of these each.
  std::string name;
  name.reserve(lastName.size() + firstName.size() + middleName.size() + 3);
  name += lastName;
  bool given = false;
  for (const std::string *part : {&firstName, &middleName}) {
    if (part->empty())
      continue;
    if (given)
      name += ' ';
    else if (!name.empty())
      name += ", ";
    given = true;
    name += *part;
  }
  return QString::fromStdString(name);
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

QString decodedHtml(const std::string &bytes) {
  const QByteArray html = QByteArray::fromStdString(bytes);
  return QTextCodec::codecForHtml(html, QTextCodec::codecForName("UTF-8"))->toUnicode(html);
}

}  // namespace

BoundedBody decodeHtmlBody(const std::string &bytes) { return boundBody(decodedHtml(bytes)); }

BoundedBody decodeHtmlBody(const std::string &bytes, QTextDocument &document) {
  return boundBody(decodedHtml(bytes), document);
}

QString decodeHtmlBytes(const std::string &bytes) { return decodeHtmlBody(bytes).html; }

QString decodeHtmlText(const std::string &bytes) { return decodedHtml(bytes); }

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
