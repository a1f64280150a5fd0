/*
 * Builds the select requests that read earlier states of a user's documents. Most go to the
 * documents table with a period clause that brings past rows into view, and the where clause then
 * keeps or drops the current row by comparing sys_end with the open end. The others read the
 * history table by name and set no period clause. Nothing is sent from here: each function returns
 * a filled request and keeps no state between calls.
 */
#include "revisionrequests.h"

#include "securitydescriptorbits.h"
#include "sqltext.h"

namespace RevisionRequests {

namespace {

// Selects on this table pick their rows by document id or sys_end alone, without wholeHistory().
const char *const HistoryTable = "vorn_document_history";

// A select on the documents table with its one table name.
SelectDocumentRequest onDocuments(const char *tableName) {
  SelectDocumentRequest request;
  request.add_table_name(tableName);
  return request;
}

// The past rows of one of a user's documents.
std::string pastRowsOf(std::uint32_t userId, std::uint32_t documentId) {
  // The current row is the one whose sys_end is still DateTimeText::OpenEnd, so the last
  // comparison removes it. The conditions are joined by AND without outer parentheses; put a pair
  // around them before combining the text with an OR.
  return sqlFragment("%1% = %2% AND %3% = %4% AND %5% <> %6%", "document_user_id", formatInteger(userId), "document_id",
                     formatInteger(documentId), "sys_end", sqlLiteral(DateTimeText::OpenEnd));
}

// The row of one of a user's documents that ended at sysEnd.
std::string rowEndedAt(std::uint32_t userId, std::uint32_t documentId, const std::string &sysEnd) {
  return sqlFragment("(%1% = %2%) AND (%3% = %4%) AND (%5% = %6%)", "document_user_id", formatInteger(userId),
                     "document_id", formatInteger(documentId), "sys_end", sqlLiteral(sysEnd));
}

}  // namespace

std::string wholeHistory() {
  // FROM ... TO leaves out rows that start at or after its upper bound. The current row still
  // takes part because it starts before the open end, though it ends there, so callers that want
  // past rows only must filter on sys_end themselves.
  return sqlFragment("%1% FROM %2% TO %3%", "system_time", sqlLiteral(DateTimeText::Earliest),
                     sqlLiteral(DateTimeText::OpenEnd));
}

SelectDocumentRequest selectRevisionHistory(std::uint32_t userId, std::uint32_t documentId) {
  SelectDocumentRequest request = onDocuments("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  columns->set_document_id("document_id");
  columns->set_document_name("document_name");
  columns->set_document_modification_date("document_modification_date");
  columns->set_sys_start("sys_start");
  columns->set_sys_end("sys_end");
  SqlClauses *clauses = request.mutable_sql_clauses();
  clauses->set_for_clause(wholeHistory());
  // The last condition drops rows whose modification date is still DateTimeText::Earliest, and
  // rows where it is NULL, as a comparison with NULL is never true. selectPastVersions lists those
  // rows as well.
  clauses->add_where_clause(sqlFragment("(%1% = %2%) AND (%3% = %4%) AND (%5% <> %6%) AND (%7% > %8%)",
                                        "document_user_id", formatInteger(userId), "document_id",
                                        formatInteger(documentId), "sys_end", sqlLiteral(DateTimeText::OpenEnd),
                                        "document_modification_date", sqlLiteral(DateTimeText::Earliest)));
  clauses->add_order_by_clause("sys_start DESC");
  return request;
}

SelectDocumentRequest selectRevisionBody(std::uint32_t userId, std::uint32_t documentId, const std::string &sysStart) {
  SelectDocumentRequest request = onDocuments("vorn_document");
  request.mutable_document_columns()->set_document_body("document_body");
  SqlClauses *clauses = request.mutable_sql_clauses();
  // Both bounds are the same instant, so the period is a single point in time. For a row that ran
  // from 10:00 to 11:00 and a sysStart of 10:00, that row covers the point, while the one before
  // it, ending at 10:00, does not. If sysStart belongs to the current row, pastRowsOf removes it
  // and nothing is found.
  clauses->set_for_clause(
      sqlFragment("%1% BETWEEN %2% AND %3%", "system_time", sqlLiteral(sysStart), sqlLiteral(sysStart)));
  clauses->add_where_clause(pastRowsOf(userId, documentId));
  return request;
}

SelectDocumentRequest selectPastVersions(std::uint32_t userId, std::uint32_t documentId) {
  SelectDocumentRequest request = onDocuments("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  columns->set_document_id("document_id");
  columns->set_sys_start("sys_start");
  columns->set_sys_end("sys_end");
  SqlClauses *clauses = request.mutable_sql_clauses();
  clauses->set_for_clause(wholeHistory());
  clauses->add_where_clause(pastRowsOf(userId, documentId));
  clauses->add_order_by_clause("sys_start DESC");
  return request;
}

SelectDocumentRequest selectDeletedDocuments(std::uint32_t userId, const std::string &from, const std::string &to) {
  SelectDocumentRequest request = onDocuments("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  columns->set_document_id("document_id");
  columns->set_sys_end(sqlFragment("%1%(%2%)", "MAX", "sys_end"));
  SqlClauses *clauses = request.mutable_sql_clauses();
  clauses->set_for_clause(wholeHistory());
  // The inner select has no period: it sees the current documents only, so only the
  // documents that no longer exist remain.
  clauses->add_where_clause(sqlFragment("(%1% = %2%) AND %3% NOT IN (SELECT %4% FROM %5%)", "document_user_id",
                                        formatInteger(userId), "document_id", "document_id", "vorn_document"));
  clauses->add_group_by_clause("document_id");
  // The range has to be tested on the group's latest end, after grouping. Take a document with
  // revisions that ended on 3 and 5 May and its deletion on 9 May: for 1 to 6 May a where clause
  // on sys_end would let it in with 5 May, but MAX gives 9 May and keeps it out. Both bounds are
  // included.
  clauses->add_having_clause(
      sqlFragment("%1%(%2%) BETWEEN %3% AND %4%", "MAX", "sys_end", sqlLiteral(from), sqlLiteral(to)));
  clauses->add_order_by_clause("document_id DESC");
  return request;
}

SelectDocumentRequest selectRevisionEnds(std::uint32_t userId, std::uint32_t documentId) {
  SelectDocumentRequest request = onDocuments("vorn_document");
  request.mutable_document_columns()->set_document_id("document_id");
  request.mutable_document_columns()->set_sys_end("sys_end");
  SqlClauses *clauses = request.mutable_sql_clauses();
  clauses->set_for_clause(wholeHistory());
  // No condition on sys_end here, unlike pastRowsOf, so the current row stays in and its end reads
  // as the open end.
  clauses->add_where_clause(sqlFragment("(%1% = %2%) AND (%3% = %4%)", "document_user_id", formatInteger(userId),
                                        "document_id", formatInteger(documentId)));
  clauses->add_order_by_clause("sys_start DESC");
  return request;
}

SelectDocumentRequest selectPlacesOfEndedRevisions(std::uint32_t userId,
                                                   const std::vector<std::uint32_t> &documentIds) {
  SelectDocumentRequest request = onDocuments(HistoryTable);
  DocumentColumns *columns = request.mutable_document_columns();
  columns->set_document_id("document_id");
  columns->set_sys_end("sys_end");
  columns->set_document_folder_id("document_folder_id");
  columns->set_document_name("document_name");
  // No order is requested, so callers must match the rows by document id and sys_end, not by
  // position.
  request.mutable_sql_clauses()->add_where_clause(sqlFragment("(%1% = %2%) AND (%3% IN (%4%))", "document_user_id",
                                                              formatInteger(userId), "document_id",
                                                              formatIntegerList(documentIds)));
  return request;
}

SelectDocumentRequest selectEndedRevision(std::uint32_t userId, std::uint32_t documentId, const std::string &sysEnd) {
  SelectDocumentRequest request = onDocuments(HistoryTable);
  request.mutable_document_columns()->set_document_name("document_name");
  request.mutable_document_columns()->set_document_body("document_body");
  // sys_end is compared for equality, so sysEnd should be passed on exactly as the server gave it;
  // a text cut to fewer fraction digits can miss the row.
  request.mutable_sql_clauses()->add_where_clause(rowEndedAt(userId, documentId, sysEnd));
  return request;
}

}  // namespace RevisionRequests
