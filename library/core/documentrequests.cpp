/*
 * Builds the protobuf select requests for folders, documents and attached web pages; sending them
 * is left to the caller. Column messages carry the SQL text to select for each field, and
 * sqlFragment fills numbered placeholders to form the conditions. Folder listings take their
 * columns from makeSelectFolderRequest, while document requests are put together here from shared
 * column helpers, so that the body is selected only where it is wanted. The highest-id selects
 * supply the highestId that the named-after selects take later.
 */
#include "documentrequests.h"

#include "cannedrequests.h"
#include "sqltext.h"

#include <vector>

namespace DocumentRequests {

namespace {

// Placeholders alternate column and value: "document_user_id", 7, "document_folder_id" and 12 give
// "document_user_id = 7 AND document_folder_id = 12".
const char *const TwoEqualsTemplate = "%1% = %2% AND %3% = %4%";

// The descriptor attributes of a user's own documents.
void selectOwnDocumentDescriptor(DocumentColumns *columns) {
  // Leaves out active_region and audits. A misspelt name in this list does not fail at compile
  // time but throws std::invalid_argument when the request is built.
  selectDescriptorAttributes(columns->mutable_document_security_descriptor(), "document_security_descriptor",
                             {"active", "active_from", "active_to", "password", "permissions", "session_duration",
                              "expiration_date", "expiration_action"});
}

}  // namespace

// Sub-folders are found by their parent's id, so user 7 with parent 0 gives "folder_user_id = 7
// AND folder_parent_id = 0".
SelectFolderRequest selectFoldersOfFolder(std::uint32_t userId, std::uint32_t parentFolderId) {
  return makeSelectFolderRequest(sqlFragment(TwoEqualsTemplate, "folder_user_id", formatInteger(userId),
                                             "folder_parent_id", formatInteger(parentFolderId)),
                                 "folder_name", "vorn_folder");
}

// Uses the same column helpers as selectListedDocument() and selectDocumentsNamedAfter(), so a row
// from any of the three carries the same fields; keep them in step when a listing needs another
// column.
SelectDocumentRequest selectDocumentsOfFolder(std::uint32_t userId, std::uint32_t folderId) {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  selectDocumentPlaceColumns(columns);
  selectOwnDocumentDescriptor(columns);
  request.mutable_sql_clauses()->add_where_clause(sqlFragment(
      TwoEqualsTemplate, "document_user_id", formatInteger(userId), "document_folder_id", formatInteger(folderId)));
  request.mutable_sql_clauses()->add_order_by_clause("document_name");
  return request;
}

// Here folder_id is the folder itself, not its parent as in selectFoldersOfFolder(). The order
// matters little for a single id, but the canned request takes an ordering element in any case.
SelectFolderRequest selectListedFolder(std::uint32_t userId, std::uint32_t folderId) {
  return makeSelectFolderRequest(
      sqlFragment(TwoEqualsTemplate, "folder_user_id", formatInteger(userId), "folder_id", formatInteger(folderId)),
      "folder_name", "vorn_folder");
}

// The user condition is kept beside the document id, so an id belonging to another user matches
// nothing.
SelectDocumentRequest selectListedDocument(std::uint32_t userId, std::uint32_t documentId) {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  selectDocumentPlaceColumns(columns);
  selectOwnDocumentDescriptor(columns);
  request.mutable_sql_clauses()->add_where_clause(sqlFragment(
      TwoEqualsTemplate, "document_user_id", formatInteger(userId), "document_id", formatInteger(documentId)));
  return request;
}

// Selects by document id alone, with no user condition, so the document may belong to any user.
// The body format is selected along with the body.
SelectDocumentRequest selectDocumentWithBody(std::uint32_t documentId) {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  selectDocumentPlaceColumns(columns);
  columns->set_document_body("document_body");
  columns->set_document_body_format("document_body_format");
  selectOwnDocumentDescriptor(columns);
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(Sql::EqualsTemplate, "document_id", formatInteger(documentId)));
  return request;
}

// Leaves out the place and descriptor columns; what comes back is enough to compare the stored
// body and its date, not to fill a listing.
SelectDocumentRequest selectStoredBody(std::uint32_t documentId) {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  columns->set_document_id("document_id");
  columns->set_document_modification_date("document_modification_date");
  columns->set_document_body("document_body");
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(Sql::EqualsTemplate, "document_id", formatInteger(documentId)));
  return request;
}

std::string documentsOfFolderExcept(std::uint32_t userId, std::uint32_t folderId,
                                    const std::set<std::uint32_t> &excludedDocumentIds) {
  const std::string user = formatInteger(userId);
  const std::string folder = formatInteger(folderId);
  // An empty set needs its own text, since "NOT IN ()" is not valid standard SQL.
  if (excludedDocumentIds.empty())
    return sqlFragment("(%1% = %2%) AND (%3% = %4%)", "document_user_id", user, "document_folder_id", folder);
  // The set hands over its ids without duplicates and in ascending order, so excluding 9 and 4
  // lists 4 before 9 and equal sets give equal text.
  return sqlFragment(
      "(%1% = %2%) AND (%3% = %4%) AND (%5% NOT IN (%6%))", "document_user_id", user, "document_folder_id", folder,
      "document_id",
      formatIntegerList(std::vector<std::uint32_t>(excludedDocumentIds.begin(), excludedDocumentIds.end())));
}

// Selects just three columns, without the canned listing columns, and needs no order because it
// asks for one folder id.
SelectFolderRequest selectFolderOfUser(std::uint32_t userId, std::uint32_t folderId) {
  SelectFolderRequest request;
  request.add_table_name("vorn_folder");
  FolderColumns *columns = request.mutable_folder_columns();
  columns->set_folder_id("folder_id");
  columns->set_folder_parent_id("folder_parent_id");
  columns->set_folder_name("folder_name");
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(TwoEqualsTemplate, "folder_user_id", formatInteger(userId), "folder_id", formatInteger(folderId)));
  return request;
}

// The name goes through sqlLiteral() because it is free text; a quote in it would otherwise end
// the literal early. No order is requested, so when several ids match, their sequence means
// nothing.
SelectDocumentRequest selectDocumentsNamed(std::uint32_t userId, std::uint32_t folderId, const std::string &name) {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  request.mutable_document_columns()->set_document_id("document_id");
  // No period: only current documents count.
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment("%1% = %2% AND %3% = %4% AND %5% = %6%", "document_user_id", formatInteger(userId),
                  "document_folder_id", formatInteger(folderId), "document_name", sqlLiteral(name)));
  return request;
}

SelectFolderRequest selectHighestFolderId(std::uint32_t userId) {
  SelectFolderRequest request;
  request.add_table_name("vorn_folder");
  // The aggregate takes the place of the column name, so the maximum arrives in the folder id
  // field. Without a GROUP BY it yields one row even when no folder matches, with a null maximum.
  request.mutable_folder_columns()->set_folder_id("MAX(folder_id)");
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(Sql::EqualsTemplate, "folder_user_id", formatInteger(userId)));
  return request;
}

// Document counterpart of selectHighestFolderId(). If the user's documents are 4, 9 and 12, the
// answer is 12, and selectDocumentsNamedAfter() then considers ids from 13 up.
SelectDocumentRequest selectHighestDocumentId(std::uint32_t userId) {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  request.mutable_document_columns()->set_document_id("MAX(document_id)");
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(Sql::EqualsTemplate, "document_user_id", formatInteger(userId)));
  return request;
}

SelectFolderRequest selectFoldersNamedAfter(std::uint32_t userId, std::uint32_t parentFolderId, const std::string &name,
                                            std::uint32_t highestId) {
  // The comparison is strict because highestId belongs to a folder that already existed; with 0,
  // for a user who had none, every positive id qualifies. Ordering by id puts the earliest new
  // folder first, as the names are all the same.
  return makeSelectFolderRequest(sqlFragment("%1% = %2% AND %3% = %4% AND %5% = %6% AND %7% > %8%", "folder_user_id",
                                             formatInteger(userId), "folder_parent_id", formatInteger(parentFolderId),
                                             "folder_name", sqlLiteral(name), "folder_id", formatInteger(highestId)),
                                 "folder_id", "vorn_folder");
}

// Same conditions as selectFoldersNamedAfter(), but the columns are chosen here so that a match
// can be shown as a listing row.
SelectDocumentRequest selectDocumentsNamedAfter(std::uint32_t userId, std::uint32_t folderId, const std::string &name,
                                                std::uint32_t highestId) {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  selectDocumentPlaceColumns(columns);
  selectOwnDocumentDescriptor(columns);
  // Each of the four conditions narrows the match: without the id bound, an older document of the
  // same name in the folder would be taken for the new one.
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment("%1% = %2% AND %3% = %4% AND %5% = %6% AND %7% > %8%", "document_user_id", formatInteger(userId),
                  "document_folder_id", formatInteger(folderId), "document_name", sqlLiteral(name), "document_id",
                  formatInteger(highestId)));
  request.mutable_sql_clauses()->add_order_by_clause("document_id");
  return request;
}

// A document may have several pages or none, and no order is requested, so callers must not rely
// on the sequence of rows.
SelectDocumentWebpageRequest selectWebpagesOfDocument(std::uint32_t documentId) {
  SelectDocumentWebpageRequest request;
  request.add_table_name("vorn_document_webpage");
  DocumentWebpageColumns *columns = request.mutable_document_webpage_columns();
  columns->set_document_webpage_document_id("document_webpage_document_id");
  columns->set_document_webpage_url("document_webpage_url");
  columns->set_document_webpage_description("document_webpage_description");
  columns->set_document_webpage_properties("document_webpage_properties");
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(Sql::EqualsTemplate, "document_webpage_document_id", formatInteger(documentId)));
  return request;
}

}  // namespace DocumentRequests
