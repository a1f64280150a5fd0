#pragma once

#include <QDate>
#include <QString>

#include <string>
#include <vector>

class QStandardItemModel;

// The SQL conditions of the search criteria rows. A typed value enters only as an SQL string
// literal (sqlLiteral); LIKE wildcards pass through as the user wrote them. A condition that
// a row cannot make is the empty text.

// One criteria row as the search table's model holds it; missing roles read as subject 0,
// predicate 0, the empty text and the null date.
struct SearchRow {
  int subject = 0;
  int predicate = 0;
  QString text;
  QDate date;
};
std::vector<SearchRow> readSearchRows(const QStandardItemModel &model);

// The conditions joined by " AND " (allOf) or " OR ", empty ones skipped, in one outer pair
// of parentheses; the empty text when none is left.
std::string joinSearchConditions(const std::vector<std::string> &conditions, bool allOf);

// (document_name = 'v') and the like, by SearchTextPredicate.
std::string documentNameSearchClause(const QString &text, int predicate);
// ((CONTAINS(column, 'v') = 1)) for a non-empty text and the Contains predicate.
std::string contentSearchClause(const QString &text, const std::string &column, int predicate);
// The local calendar day of date on a UTC date-time column, by SearchDatePredicate.
std::string dateSearchClause(const QDate &date, const std::string &column, int predicate);
// The author's three names: any of them matches (Equal, Like), none of them does (the negations).
std::string messageFromSearchClause(const QString &text, int predicate);
// (message_subject = 'v') and the like, by SearchTextPredicate.
std::string messageSubjectSearchClause(const QString &text, int predicate);
