#pragma once

#include "core/searchrequests.h"

#include <QDate>
#include <QString>

#include <string>
#include <vector>

class QStandardItemModel;

// The search criteria rows as the search table's model holds them, and the date condition of
// a row; the texts of the conditions are made in searchrequests.h.

// One criteria row as the search table's model holds it; missing roles read as subject 0,
// predicate 0, the empty text and the null date.
struct SearchRow {
  int subject = 0;
  int predicate = 0;
  QString text;
  QDate date;
};
std::vector<SearchRow> readSearchRows(const QStandardItemModel &model);

// The local calendar day of date on a UTC date-time column, by SearchDatePredicate; the
// empty text for a null date.
std::string dateSearchClause(const QDate &date, const std::string &column, int predicate);
