#include "searchclauses.h"

#include "abstractsearcheditor.h"
#include "helpers.h"
#include "sqltext.h"

#include <QCoreApplication>
#include <QStandardItemModel>

namespace {

std::string literal(const QString &text) { return sqlLiteral(text.toStdString()); }

// The catalogue's date-time format; its English text while no catalogue is installed.
QString dateTimeFormat() {
  const QString format = QCoreApplication::translate("QApplication", "QDateTimeFormat");
  return format == QLatin1String("QDateTimeFormat") ? QStringLiteral("yyyy-MM-dd HH:mm:ss") : format;
}

// (c = 'v'), (c <> 'v'), (c LIKE 'v'), (c NOT LIKE 'v'); cast wraps the column for LIKE.
std::string textCondition(const std::string &column, const std::string &value, int predicate, const char *cast) {
  const std::string likeColumn = cast == nullptr ? column : sqlFragment("%1%(%2%)", cast, column);
  switch (static_cast<SearchTextPredicate>(predicate)) {
  case SearchTextPredicate::Equal:
    return sqlFragment("(%1% %2% %3%)", column, "=", value);
  case SearchTextPredicate::NotEqual:
    return sqlFragment("(%1% %2% %3%)", column, "<>", value);
  case SearchTextPredicate::Like:
    return sqlFragment("(%1% %2% %3%)", likeColumn, "LIKE", value);
  case SearchTextPredicate::NotLike:
    return sqlFragment("(%1% %2% %3% %4%)", likeColumn, "NOT", "LIKE", value);
  }
  return std::string();
}

}  // namespace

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

std::string joinSearchConditions(const std::vector<std::string> &conditions, bool allOf) {
  const char *conjunction = allOf ? "AND" : "OR";
  std::string joined;
  for (const std::string &condition : conditions) {
    if (condition.empty())
      continue;
    joined = joined.empty() ? condition : joined + sqlFragment(" %1% ", conjunction) + condition;
  }
  return joined.empty() ? joined : sqlFragment("(%1%)", joined);
}

std::string documentNameSearchClause(const QString &text, int predicate) {
  if (text.isEmpty())
    return std::string();
  return textCondition("document_name", literal(text), predicate, nullptr);
}

std::string contentSearchClause(const QString &text, const std::string &column, int predicate) {
  if (text.isEmpty() || static_cast<SearchContentPredicate>(predicate) != SearchContentPredicate::Contains)
    return std::string();
  return sqlFragment("((%1%(%2%, %3%) = 1))", "CONTAINS", column, literal(text));
}

std::string dateSearchClause(const QDate &date, const std::string &column, int predicate) {
  if (!date.isValid())
    return std::string();
  // The day is half-open, from its midnight up to the next one, so that a time in its last
  // second, fractions included, still belongs to it.
  const auto range = dayRangeUtc(date);
  const QString format = dateTimeFormat();
  const std::string start = literal(range.first.toString(format));
  const std::string next = literal(range.second.toString(format));
  const std::string before = sqlFragment("(%1% %2% %3%)", column, "<", start);
  const std::string fromStart = sqlFragment("(%1% %2% %3%)", column, ">=", start);
  const std::string untilNext = sqlFragment("(%1% %2% %3%)", column, "<", next);
  const std::string after = sqlFragment("(%1% %2% %3%)", column, ">=", next);
  switch (static_cast<SearchDatePredicate>(predicate)) {
  case SearchDatePredicate::Equal:
    return sqlFragment("(%1% %2% %3%)", fromStart, "AND", untilNext);
  case SearchDatePredicate::NotEqual:
    return sqlFragment("(%1% %2% %3%)", before, "OR", after);
  case SearchDatePredicate::LessThan:
    return before;
  case SearchDatePredicate::GreaterThan:
    return after;
  case SearchDatePredicate::LessThanOrEqual:
    return untilNext;
  case SearchDatePredicate::GreaterThanOrEqual:
    return fromStart;
  }
  return std::string();
}

std::string messageFromSearchClause(const QString &text, int predicate) {
  if (text.isEmpty())
    return std::string();
  bool negated = false;
  switch (static_cast<SearchTextPredicate>(predicate)) {
  case SearchTextPredicate::Equal:
  case SearchTextPredicate::Like:
    break;
  case SearchTextPredicate::NotEqual:
  case SearchTextPredicate::NotLike:
    negated = true;
    break;
  default:
    return std::string();
  }
  const std::string value = literal(text);
  // A name part the author lacks (NULL) matches no typed text, so a negation holds for it
  // rather than making the whole condition unknown.
  const auto name = [&](const char *column) {
    const std::string condition = textCondition(column, value, predicate, "VARCHAR");
    return negated ? sqlFragment("((%1% %2%) %3% %4%)", column, "IS NULL", "OR", condition) : condition;
  };
  const char *connector = negated ? "AND" : "OR";
  return sqlFragment("(%1% %2% %3% %4% %5%)", name("user_last_name"), connector, name("user_first_name"), connector,
                     name("user_middle_name"));
}

std::string messageSubjectSearchClause(const QString &text, int predicate) {
  if (text.isEmpty())
    return std::string();
  return textCondition("message_subject", literal(text), predicate, "VARCHAR");
}
