#pragma once

#include "gui/body/boundedbody.h"
#include "network/buscodes.h"

#include <QDateTime>
#include <QString>

#include <string>
#include <utility>

class QTemporaryFile;
struct BoundedBody;

// Shows the wait cursor from construction until release (or destruction): one entry on the
// application's override-cursor stack. Made just before a blocking server exchange and
// released right after it, before any message box of the caller.
class WaitCursor {
public:
  WaitCursor();
  ~WaitCursor();

  WaitCursor(const WaitCursor &) = delete;
  WaitCursor &operator=(const WaitCursor &) = delete;

  // Pops the cursor once; later calls do nothing.
  void release();

private:
  bool m_released = false;
};

// Copies the text file at path (typically a compiled-in resource) into the caller's temporary
// file line by line, each line ended by "\n", and returns the temporary file's name with
// native separators. Returns the empty text when the path is empty or either file cannot be
// opened. The temporary file stays open and in existence as long as the caller keeps it.
QString readTemporaryFileText(const QString &path, QTemporaryFile &temporaryFile);

// The local calendar day of date as a half-open UTC range: its local midnight, and the next
// day's local midnight (not in the day), so every instant of the day lies in it.
std::pair<QDateTime, QDateTime> dayRangeUtc(const QDate &date);

// HTML bytes of a body as text, decoded by the charset they name (a byte-order mark or a
// content-type meta tag; UTF-8 when they name none, since that is what the server's texts are)
// and bounded by boundBody (boundedbody.h): the one path by which a window shows a body. The
// body tells too whether it was simplified for display; decodeHtmlBytes gives its HTML alone.
// Given a document (not laid out yet), the body is read into it as boundBody reads it, so that a
// window shows it without reading it again.
BoundedBody decodeHtmlBody(const std::string &bytes);
BoundedBody decodeHtmlBody(const std::string &bytes, QTextDocument &document);
QString decodeHtmlBytes(const std::string &bytes);
// The same bytes decoded alone, not bounded: for a caller that bounds them within a page of its
// own (boundPage).
QString decodeHtmlText(const std::string &bytes);

// "Smith, Anna" or "Smith, Anna Maria" (UTF-8 parts); a missing part is left out with its
// separator ("Smith", "Anna Maria"), so that only a person without any name gives the empty text.
QString formatPersonName(const std::string &firstName, const std::string &middleName, const std::string &lastName);
// "Anna Smith" or "Anna Maria Smith"; empty when the first or last name is.
QString formatPersonFullName(const std::string &firstName, const std::string &middleName, const std::string &lastName);

// A server date-time ("2019-03-05 14:07:33.000000000000") cut to the translated
// "QDateTimeFormat" ("yyyy-MM-dd HH:mm:ss") and parsed; the time spec is given to the result
// without conversion. Invalid for empty or unparsable text.
QDateTime parseSqlDateTime(const std::string &text, Qt::TimeSpec timeSpec);

// What a refused or unanswered request tells the user: the catalogue's message of the error
// code (the server's codes 3 to 44), that no reply arrived, or that the error is unknown.
QString errorCodeText(common::Ercode ercode);

// A record's name or subject made fit to be proposed as a file name: path separators, the
// other characters that file systems refuse and control characters become underscores, so
// the name cannot point into another folder; "." and ".." give the empty name.
QString proposedFileName(const QString &name);
