#include "sqldatetimereader.h"

#include "helpers.h"

#include <QCoreApplication>

#include <algorithm>
#include <limits>

namespace {

const char PlainFormat[] = "yyyy-MM-dd HH:mm:ss";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The number of the count digits at text[at], or -1 when one of them is not a digit.
int digits(const std::string &text, std::size_t at, int count) {
  int value = 0;
  for (int i = 0; i < count; ++i) {
    const char c = text[at + static_cast<std::size_t>(i)];
    if (!isDigit(c))
      return -1;
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

SqlDateTimeReader::SqlDateTimeReader()
    : m_format(QCoreApplication::translate("QApplication", "QDateTimeFormat")), m_zone(QTimeZone::systemTimeZone()) {
  // Without the catalogue the key comes back as the format, which parseSqlDateTime reads as
  // the plain layout.
  if (m_format == QLatin1String("QDateTimeFormat"))
    m_format = QLatin1String(PlainFormat);
  m_plainFormat = m_format == QLatin1String(PlainFormat);
}

QDateTime SqlDateTimeReader::read(const std::string &text) const {
  // "yyyy-MM-dd HH:mm:ss" and whatever follows it (the fraction), which the format cuts off.
  // Only a text whose fields are all digits and make a valid date and time is read here; any
  // other (and the years the general parser treats specially) goes to the general parser, so
  // both ways give the same result.
  if (m_plainFormat && text.size() >= 19 && text[4] == '-' && text[7] == '-' && text[10] == ' ' && text[13] == ':' &&
      text[16] == ':') {
    const int year = digits(text, 0, 4);
    const int month = digits(text, 5, 2);
    const int day = digits(text, 8, 2);
    const int hour = digits(text, 11, 2);
    const int minute = digits(text, 14, 2);
    const int second = digits(text, 17, 2);
    if (year >= 1000 && month >= 0 && day >= 0 && hour >= 0 && minute >= 0 && second >= 0) {
      const QDate date(year, month, day);
      const QTime time(hour, minute, second);
      if (date.isValid() && time.isValid())
        return QDateTime(date, time, Qt::UTC);
    }
  }
  return parseSqlDateTime(text, Qt::UTC);
}

QDateTime SqlDateTimeReader::toLocal(const QDateTime &utc) const {
  if (!utc.isValid())
    return QDateTime();
  // Before 1970 the system's local time and the zone's table disagree on some zones' old
  // offsets; such instants (rare in a listing) take the system's way, as before.
  if (!m_zone.isValid() || utc.toMSecsSinceEpoch() < 0)
    return utc.toLocalTime();
  return utc.toOffsetFromUtc(offsetAt(utc));
}

int SqlDateTimeReader::offsetAt(const QDateTime &utc) const {
  const qint64 at = utc.toMSecsSinceEpoch();
  const auto after = std::upper_bound(m_spans.begin(), m_spans.end(), at,
                                      [](qint64 instant, const Span &span) { return instant < span.from; });
  if (after != m_spans.begin() && at < std::prev(after)->to)
    return std::prev(after)->offset;

  const int offset = m_zone.offsetFromUtc(utc);
  // The span between the transitions around the instant; kept only when the zone's answers
  // agree with each other, else each instant in it is looked up again.
  const QTimeZone::OffsetData previous = m_zone.previousTransition(utc.addMSecs(1));
  const QTimeZone::OffsetData next = m_zone.nextTransition(utc);
  const qint64 from = previous.atUtc.isValid() ? previous.atUtc.toMSecsSinceEpoch() : 0;
  const qint64 to = next.atUtc.isValid() ? next.atUtc.toMSecsSinceEpoch() : std::numeric_limits<qint64>::max();
  const bool agree = from <= at && at < to && (!previous.atUtc.isValid() || previous.offsetFromUtc == offset) &&
                     (!next.atUtc.isValid() || m_zone.offsetFromUtc(next.atUtc.addSecs(-1)) == offset);
  if (agree) {
    const auto place = std::upper_bound(m_spans.begin(), m_spans.end(), from,
                                        [](qint64 instant, const Span &span) { return instant < span.from; });
    const bool overlaps =
        (place != m_spans.begin() && std::prev(place)->to > from) || (place != m_spans.end() && place->from < to);
    if (!overlaps)
      m_spans.insert(place, Span{from, to, offset});
  }
  return offset;
}
