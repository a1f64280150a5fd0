/*
 * Reads the criteria out of the search table's model and turns a date criterion into a condition.
 * A chosen day becomes a UTC range, whose two ends are formatted as text for dayRangeSearchClause.
 */
#include "searchclauses.h"

#include "gui/widgets/abstractsearcheditor.h"
#include "gui/lib/helpers.h"

#include <QCoreApplication>
#include <QStandardItemModel>

namespace {

// The catalogue's date-time format; its English text while no catalogue is installed.
QString dateTimeFormat() {
  const QString format = QCoreApplication::translate("QApplication", "QDateTimeFormat");
  // translate() returns the key itself when it finds no translation, which is how a missing
  // catalogue shows.
  return format == QLatin1String("QDateTimeFormat") ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : format;
}

}  // namespace

// Each model row gives one entry, blank ones included, in table order; the values come from roles
// of column 0.
std::vector<SearchRow> readSearchRows(const QStandardItemModel &model) {
  std::vector<SearchRow> rows;
  for (int row = 0; row < model.rowCount(); ++row) {
    const QModelIndex index = model.index(row, 0);
    SearchRow values;
    values.subject = index.data(SearchSubjectRole).toInt();
    values.predicate = index.data(SearchPredicateRole).toInt();
    values.text = index.data(SearchTextRole).toString();
    values.date = index.data(SearchDateRole).toDate();
    rows.push_back(values);
  }
  return rows;
}

std::string dateSearchClause(const QDate &date, const std::string &column, int predicate) {
  // dayRangeUtc is not asked about an invalid date; the caller gets an empty condition instead.
  if (!date.isValid())
    return std::string();
  const auto range = dayRangeUtc(date);
  const QString format = dateTimeFormat();
  return dayRangeSearchClause(column, range.first.toString(format).toStdString(),
                              range.second.toString(format).toStdString(), predicate);
}
