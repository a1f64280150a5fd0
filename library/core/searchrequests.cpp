/*
 * Builds the conditions of a document or message search and the selects that carry them. The
 * clause functions each turn one criterion into SQL text, and an empty result means that the
 * criterion sets no condition. joinSearchConditions skips such empty texts and combines the rest
 * into one group. The select functions take finished condition text as rowsClause and add the
 * limits that the criteria can't lift: whose rows they are, which folder they lie in and which
 * permission is needed.
 */
#include "searchrequests.h"

#include "cannedrequests.h"
#include "sqltext.h"

namespace {

// Permission bit 7 of a message: a recipient may find it by searching.
constexpr std::uint32_t MessageSearchPermission = 1u << 7;
// Permission bit 6 of a document key: the holder may search the document.
constexpr std::uint32_t DocumentKeySearchPermission = 1u << 6;

// Every folder below the anchor folder, at any depth; the depth bound only keeps the
// recursion finite.
constexpr const char *SubfolderQuery =
    "WITH vorn_cte (depth, folder_id) AS (SELECT 1, folder_id FROM vorn_folder WHERE folder_parent_id = %1% "
    "UNION ALL SELECT parent.depth + 1, child.folder_id FROM vorn_folder AS child, vorn_cte AS parent "
    "WHERE child.folder_parent_id = parent.folder_id AND parent.depth < 2147483647)";

// (c = 'v'), (c <> 'v'), (c LIKE 'v'), (c NOT LIKE 'v'); cast wraps the column for LIKE.
std::string textCondition(const std::string &column, const std::string &value, int predicate, const char *cast) {
  // value must already be an SQL literal, as it is inserted unchanged. With column
  // message_subject, value 'Hi' and cast VARCHAR, Like gives (VARCHAR(message_subject) LIKE 'Hi'),
  // while Equal compares the bare column: (message_subject = 'Hi').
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
  // Reached by a predicate code outside the enum, since a stored number is cast to it unchecked;
  // the empty text then counts as no condition.
  return std::string();
}

// BITAND(CAST(column..permissions AS INTEGER),bit)=bit: the descriptor grants the bit.
std::string grantsPermission(const std::string &descriptorColumn, std::uint32_t bit) {
  // bit is a mask, not a bit position: permission bit 7 arrives as 128, and the text becomes
  // BITAND(...,128)=128.
  const std::string permission = formatInteger(bit);
  return sqlFragment("BITAND(CAST(%1%..%2% AS INTEGER),%3%)=%4%", descriptorColumn, "permissions", permission,
                     permission);
}

// A message search over the tables, with the user's condition and the rows clause, newest first.
vorn::SelectMessageRequest messageSearch(const std::string &tables, const std::string &userCondition,
                                         const std::string &rowsClause) {
  vorn::SelectMessageRequest request = makeMessageSearchRequest();
  request.add_table_name(tables);
  SqlClauses *clauses = request.mutable_sql_clauses();
  // The user's condition stays a where clause of its own, so an OR among the criteria in
  // rowsClause is not written into the same text.
  clauses->add_where_clause(userCondition);
  clauses->add_where_clause(rowsClause);
  clauses->add_order_by_clause(sqlFragment("%1% %2%", "message_creation_date", "DESC"));
  return request;
}

}  // namespace

// The conditions "(a = 1)", "" and "(b = 2)" with allOf false give "((a = 1) OR (b = 2))". The
// outer parentheses keep an OR group whole when more conditions follow it. If all conditions are
// empty the result is empty too, not "()".
std::string joinSearchConditions(const std::vector<std::string> &conditions, bool allOf) {
  const char *conjunction = allOf ? "AND" : "OR";
  std::string joined;
  for (const std::string &condition : conditions) {
    if (condition.empty())
      continue;
    // Tests the text built so far rather than the position in the list, so a skipped first
    // condition leaves no leading AND or OR.
    if (!joined.empty())
      joined += sqlFragment(" %1% ", conjunction);
    joined += condition;
  }
  return joined.empty() ? joined : sqlFragment("(%1%)", joined);
}

std::string documentNameSearchClause(const std::string &text, int predicate) {
  if (text.empty())
    return std::string();
  return textCondition("document_name", sqlLiteral(text), predicate, nullptr);
}

std::string contentSearchClause(const std::string &text, const std::string &column, int predicate) {
  // Content has a single predicate, so any other code gives no condition. column is inserted as it
  // stands and must be a column name chosen by the program; only text becomes a literal.
  if (text.empty() || static_cast<SearchContentPredicate>(predicate) != SearchContentPredicate::Contains)
    return std::string();
  return sqlFragment("((%1%(%2%, %3%) = 1))", "CONTAINS", column, sqlLiteral(text));
}

std::string dayRangeSearchClause(const std::string &column, const std::string &dayStart,
                                 const std::string &nextDayStart, int predicate) {
  // The day is half-open, from its midnight up to the next one, so that a time in its last
  // second, fractions included, still belongs to it.
  const std::string start = sqlLiteral(dayStart);
  const std::string next = sqlLiteral(nextDayStart);
  std::string before = sqlFragment("(%1% %2% %3%)", column, "<", start);
  std::string fromStart = sqlFragment("(%1% %2% %3%)", column, ">=", start);
  std::string untilNext = sqlFragment("(%1% %2% %3%)", column, "<", next);
  std::string after = sqlFragment("(%1% %2% %3%)", column, ">=", next);
  // For 8 March, start is 8 March 00:00 and next is 9 March 00:00. A time of 18:30 on the 8th is
  // then Equal and LessThanOrEqual (below next), but not GreaterThan, which begins at next. A NULL
  // date satisfies none of the predicates, NotEqual included.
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

std::string messageFromSearchClause(const std::string &text, int predicate) {
  if (text.empty())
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
  // An unknown code must leave here: textCondition would return empty texts for it, and the
  // statement below would join them into a malformed condition.
  default:
    return std::string();
  }
  const std::string value = sqlLiteral(text);
  // A name part the author lacks (NULL) matches no typed text, so a negation holds for it
  // rather than making the whole condition unknown.
  const auto name = [&](const char *column) {
    const std::string condition = textCondition(column, value, predicate, "VARCHAR");
    return negated ? sqlFragment("((%1% %2%) %3% %4%)", column, "IS NULL", "OR", condition) : condition;
  };
  // A positive predicate holds if one name part matches; its negation holds only if no part does,
  // hence AND. For NotEqual and 'Ann' each part reads ((user_last_name IS NULL) OR (user_last_name
  // <> 'Ann')), with its own column. The columns belong to the author, whom both message selects
  // join in from vorn_user.
  const char *connector = negated ? "AND" : "OR";
  return sqlFragment("(%1% %2% %3% %4% %5%)", name("user_last_name"), connector, name("user_first_name"), connector,
                     name("user_middle_name"));
}

std::string messageSubjectSearchClause(const std::string &text, int predicate) {
  if (text.empty())
    return std::string();
  // Unlike the author's names, a NULL subject gets no IS NULL branch, so it satisfies neither
  // NotEqual nor NotLike.
  return textCondition("message_subject", sqlLiteral(text), predicate, "VARCHAR");
}

vorn::SelectMessageRequest makeMessageSearchRequest() {
  vorn::SelectMessageRequest request;
  selectAllMessageColumns(request.mutable_message_columns());
  return request;
}

vorn::SelectMessageRequest selectOwnMessagesMatching(std::uint32_t userId, const std::string &rowsClause) {
  // The user is the author here, so no permission bit is asked for. vorn_user is joined to make
  // the author's name columns available to the rows clause.
  return messageSearch(
      sqlFragment("%1% JOIN %2% ON %3% = %4%", "vorn_message", "vorn_user", "message_user_id", "user_id"),
      sqlFragment("%1% = %2%", "message_user_id", formatInteger(userId)), rowsClause);
}

vorn::SelectMessageRequest selectReceivedMessagesMatching(std::uint32_t userId, const std::string &rowsClause) {
  // Two users meet in this select: message_user_user_id is the recipient who searches, while
  // vorn_user is joined through message_user_id, the author. Joining it on the recipient would
  // make the sender conditions test the searcher's own name.
  return messageSearch(sqlFragment("%1% JOIN %2% ON %3% = %4% JOIN %5% ON %6% = %7%", "vorn_message",
                                   "vorn_message_user", "message_id", "message_user_message_id", "vorn_user",
                                   "message_user_id", "user_id"),
                       sqlFragment("%1% = %2% AND %3%", "message_user_user_id", formatInteger(userId),
                                   grantsPermission("message_security_descriptor", MessageSearchPermission)),
                       rowsClause);
}

SelectDocumentRequest selectFolderDocumentsMatching(std::uint32_t userId, std::uint32_t folderId, bool subfolders,
                                                    const std::string &rowsClause) {
  SelectDocumentRequest request = makeSelectDocumentRequest(rowsClause, "document_name", "vorn_document");
  SqlClauses *clauses = request.mutable_sql_clauses();
  clauses->add_where_clause(sqlFragment("%1% = %2%", "document_user_id", formatInteger(userId)));
  if (!subfolders) {
    clauses->add_where_clause(sqlFragment("%1% = %2%", "document_folder_id", formatInteger(folderId)));
  } else {
    // The home folder (0) too: its sub-folders are those whose parent is 0.
    clauses->add_where_clause(
        sqlFragment("(document_folder_id = %1% OR document_folder_id IN (SELECT folder_id FROM vorn_cte))",
                    formatInteger(folderId)));
    // vorn_cte starts with the children of the folder, not the folder itself, which is why the
    // condition above names folderId separately. With folder 6 inside 5 and 7 inside 6, a search
    // from 5 gets 6 and 7 from the query and 5 from the comparison. The query does not look at
    // owners; the document_user_id condition keeps other users' documents out. Set this clause
    // together with that condition, as vorn_cte exists only through it.
    clauses->set_common_table_expression_clause(sqlFragment(SubfolderQuery, formatInteger(folderId)));
  }
  return request;
}

SelectDocumentKeyRequest selectFolderKeyDocumentsMatching(std::uint32_t userId, std::uint32_t folderId,
                                                          const std::string &rowsClause) {
  const std::string table = sqlFragment("%1% JOIN %2% on %3% = %4%", "vorn_document_key", "vorn_document",
                                        "document_id", "document_key_document_id");
  SelectDocumentKeyRequest request = makeSelectDocumentKeyRequest(rowsClause, "document_name", table);
  SqlClauses *clauses = request.mutable_sql_clauses();
  clauses->add_where_clause(grantsPermission("document_key_security_descriptor", DocumentKeySearchPermission));
  // Matches the holder of the key, not the owner of the document, so documents of other users can
  // be found.
  clauses->add_where_clause(sqlFragment("%1% = %2%", "document_key_user_id", formatInteger(userId)));
  clauses->add_where_clause(sqlFragment("%1% = %2%", "document_folder_id", formatInteger(folderId)));
  // A key that expires exactly at the current UTC time is already left out.
  clauses->add_where_clause(
      sqlFragment("%1%..%2% > %3%", "document_key_security_descriptor", "expiration_date", Sql::NowUtc));
  return request;
}
