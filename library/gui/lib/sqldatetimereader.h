#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <string>
#include <vector>

// Reads the server's date-times ("2019-03-05 14:07:33.000000000000") for a whole fill: the
// translated "QDateTimeFormat" and the local time zone are looked up once, when the reader is
// made, and not again per row. Gives the same instants as parseSqlDateTime(text, Qt::UTC);
// texts in the plain "yyyy-MM-dd HH:mm:ss" layout are read without the general parser.
class SqlDateTimeReader {
public:
  SqlDateTimeReader();

  // The text's UTC instant; invalid for empty or unparsable text.
  QDateTime read(const std::string &text) const;

  // The instant in the local time zone of the reader's making: its fields are the local
  // wall-clock date and time, as QDateTime::toLocalTime would give (it carries the offset, not
  // the zone's name). Invalid stays invalid.
  QDateTime toLocal(const QDateTime &utc) const;

private:
  // A stretch of time [from, to) (milliseconds since the epoch) over which the zone's offset
  // from UTC (seconds) does not change.
  struct Span {
    qint64 from;
    qint64 to;
    int offset;
  };

  // The zone's offset at the instant: from the spans seen so far, or looked up and kept.
  int offsetAt(const QDateTime &utc) const;

  QString m_format;
  bool m_plainFormat;
  QTimeZone m_zone;
  mutable std::vector<Span> m_spans;  // ordered, not overlapping
};
