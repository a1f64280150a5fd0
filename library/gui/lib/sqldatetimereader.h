#pragma once

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <string>

// Reads the server's date-times ("2019-03-05 14:07:33.000000000000") for a whole fill: the
// translated "QDateTimeFormat" and the local time zone are looked up once, when the reader is
// made, and not again per row. Gives the same instants as parseSqlDateTime(text, Qt::UTC);
// texts in the plain "yyyy-MM-dd HH:mm:ss" layout are read without the general parser.
class SqlDateTimeReader {
public:
  SqlDateTimeReader();

  // The text's UTC instant; invalid for empty or unparsable text.
  QDateTime read(const std::string &text) const;

  // The instant in the local time zone of the reader's making (its fields are the local
  // wall-clock date and time, as QDateTime::toLocalTime would give). Invalid stays invalid.
  QDateTime toLocal(const QDateTime &utc) const;

private:
  QString m_format;
  bool m_plainFormat;
  QTimeZone m_zone;
};
