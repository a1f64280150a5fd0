/*
 * Builds the select requests for group keys, group members, and folder and document keys; nothing
 * is sent here and no state is kept. Each request gets a table or join, the wanted columns by
 * name, a where clause and an order. The four listings of held keys differ only in their where
 * clause and share folderKeyListing and documentKeyListing, while the two keyrings join the
 * holders instead of the opened item.
 */
#include "documentbrowserrequests.h"

#include "cannedrequests.h"
#include "sqltext.h"

#include <initializer_list>
#include <string>

namespace DocumentBrowserRequests {

namespace {

// The whole join travels as one table name: for folder keys it reads vorn_folder_key join
// vorn_folder on folder_key_folder_id = folder_id.
const char *const JoinTemplate = "%1% join %2% on %3% = %4%";
const char *const EqualsTemplate = "%1% = %2%";
const char *const HolderNamesOrder = "%1%, %2%, %3%";

// What every key listing needs to judge and show a key.
const std::initializer_list<const char *> KeyAttributes = {"active",           "active_region",  "active_from",
                                                           "active_to",        "password",       "permissions",
                                                           "session_duration", "expiration_date"};

// Shared by the listings and the keyring, so both get the same descriptor attributes. Document
// keys also ask for their properties and revision, which folder keys do not have here.
void completeDocumentKeyColumns(DocumentKeyColumns *columns) {
  columns->set_document_key_properties("document_key_properties");
  columns->set_document_key_document_revision("document_key_document_revision");
  selectDescriptorAttributes(columns->mutable_document_key_security_descriptor(), "document_key_security_descriptor",
                   KeyAttributes);
}

void completeFolderKeyColumns(FolderKeyColumns *columns) {
  selectDescriptorAttributes(columns->mutable_folder_key_security_descriptor(), "folder_key_security_descriptor", KeyAttributes);
}

// A key listing: the keys joined with what they open, named after it.
SelectFolderKeyRequest folderKeyListing(const std::string &where) {
  // The join is an inner one: a key whose folder has no row in vorn_folder is not listed.
  SelectFolderKeyRequest request;
  request.add_table_name(
      sqlFragment(JoinTemplate, "vorn_folder_key", "vorn_folder", "folder_key_folder_id", "folder_id"));
  FolderKeyColumns *columns = request.mutable_folder_key_columns();
  columns->set_folder_key_folder_id("folder_key_folder_id");
  columns->set_folder_key_user_id("folder_key_user_id");
  // The name field of the key is filled from the folder's own column, so a renamed folder is
  // listed under its present name.
  columns->set_folder_key_folder_name("folder_name");
  completeFolderKeyColumns(columns);
  // The clause goes in as it comes, so callers must build it from column names and decimal ids
  // alone.
  request.mutable_sql_clauses()->add_where_clause(where);
  request.mutable_sql_clauses()->add_order_by_clause("folder_name");
  return request;
}

// Works as folderKeyListing does, with the document's name as both the shown name and the sort
// order.
SelectDocumentKeyRequest documentKeyListing(const std::string &where) {
  SelectDocumentKeyRequest request;
  request.add_table_name(
      sqlFragment(JoinTemplate, "vorn_document_key", "vorn_document", "document_key_document_id", "document_id"));
  DocumentKeyColumns *columns = request.mutable_document_key_columns();
  columns->set_document_key_document_id("document_key_document_id");
  columns->set_document_key_user_id("document_key_user_id");
  columns->set_document_key_document_name("document_name");
  completeDocumentKeyColumns(columns);
  request.mutable_sql_clauses()->add_where_clause(where);
  request.mutable_sql_clauses()->add_order_by_clause("document_name");
  return request;
}

}  // namespace

SelectGroupKeyRequest groupKeys(std::uint32_t me) {
  SelectGroupKeyRequest request;
  // The group is joined for its name, which is shown and sorted by; the key row is picked by its
  // holder alone.
  request.add_table_name(sqlFragment(JoinTemplate, "vorn_group_key", "vorn_group", "group_key_group_id", "group_id"));
  GroupKeyColumns *columns = request.mutable_group_key_columns();
  columns->set_group_key_group_id("group_key_group_id");
  columns->set_group_key_user_id("group_key_user_id");
  columns->set_group_key_description("group_key_description");
  columns->set_group_key_properties("group_key_properties");
  columns->set_group_key_group_name("group_name");
  request.mutable_sql_clauses()->add_where_clause(sqlFragment(EqualsTemplate, "group_key_user_id", formatInteger(me)));
  request.mutable_sql_clauses()->add_order_by_clause("group_name");
  return request;
}

SelectUserRequest groupMembers(std::uint32_t groupId, std::uint32_t me) {
  SelectUserRequest request;
  request.add_table_name("vorn_user");
  UserColumns *columns = request.mutable_user_columns();
  columns->set_user_id("user_id");
  columns->set_user_last_name("user_last_name");
  columns->set_user_first_name("user_first_name");
  columns->set_user_description("user_description");
  // The lowest bit of active decides: a value of 5 passes, since 5 and 1 share that bit, and a
  // value of 4 does not. The user's own row is taken out by the unequal test.
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment("%1% = %2% AND %3% <> %4% AND BITAND(INTEGER(user_security_descriptor..active), 1) = 1",
                  "user_group_id", formatInteger(groupId), "user_id", formatInteger(me)));
  request.mutable_sql_clauses()->add_order_by_clause("user_last_name");
  return request;
}

SelectFolderKeyRequest userFolderKeys(std::uint32_t userId, std::uint32_t me) {
  // For user 12 and holder 7 the clause begins folder_user_id = 12 AND folder_parent_id = 0 AND
  // folder_key_user_id = 7. Parent 0 marks the top level. The two dots reach into the descriptor
  // for its expiration date, which must be strictly later than now, so a key that ends at this
  // moment is already left out.
  return folderKeyListing(sqlFragment("%1% = %2% AND %3% = %4% AND %5% = %6% AND %7%..%8% > %9%", "folder_user_id",
                                      formatInteger(userId), "folder_parent_id", formatInteger(std::uint32_t{0}),
                                      "folder_key_user_id", formatInteger(me), "folder_key_security_descriptor",
                                      "expiration_date", Sql::NowUtc));
}

SelectDocumentKeyRequest userDocumentKeys(std::uint32_t userId, std::uint32_t me) {
  // A document at the top level has folder id 0, as a top-level folder has parent id 0.
  return documentKeyListing(sqlFragment("%1% = %2% AND %3% = %4% AND %5% = %6% AND %7%..%8% > %9%", "document_user_id",
                                        formatInteger(userId), "document_folder_id", formatInteger(std::uint32_t{0}),
                                        "document_key_user_id", formatInteger(me), "document_key_security_descriptor",
                                        "expiration_date", Sql::NowUtc));
}

SelectFolderKeyRequest folderKeyFolderKeys(std::uint32_t folderId, std::uint32_t me) {
  // The owner is not tested here, unlike in userFolderKeys: the parent folder's id picks the rows,
  // and the holder test keeps out keys granted to others.
  return folderKeyListing(sqlFragment("%1% = %2% AND %3% = %4% AND %5%..%6% > %7%", "folder_parent_id",
                                      formatInteger(folderId), "folder_key_user_id", formatInteger(me),
                                      "folder_key_security_descriptor", "expiration_date", Sql::NowUtc));
}

SelectDocumentKeyRequest folderKeyDocumentKeys(std::uint32_t folderId, std::uint32_t me) {
  return documentKeyListing(sqlFragment("%1% = %2% AND %3% = %4% AND %5%..%6% > %7%", "document_folder_id",
                                        formatInteger(folderId), "document_key_user_id", formatInteger(me),
                                        "document_key_security_descriptor", "expiration_date", Sql::NowUtc));
}

SelectDocumentKeyRequest documentKeyring(const Document &document) {
  SelectDocumentKeyRequest request;
  // The id and name set on the request are plain data beside the select; of the two only the id
  // also enters a clause, further down, as decimal text.
  request.set_document_id(document.document_id());
  request.set_document_name(document.document_name());
  request.add_table_name(
      sqlFragment(JoinTemplate, "vorn_document_key", "vorn_user", "document_key_user_id", "user_id"));
  DocumentKeyColumns *columns = request.mutable_document_key_columns();
  columns->set_document_key_document_id("document_key_document_id");
  columns->set_document_key_user_id("document_key_user_id");
  columns->set_document_key_user_last_name("user_last_name");
  columns->set_document_key_user_first_name("user_first_name");
  columns->set_document_key_user_middle_name("user_middle_name");
  completeDocumentKeyColumns(columns);
  // Neither the holder nor the expiration date is tested, so the keyring also shows expired keys
  // and those of other users.
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(EqualsTemplate, "document_key_document_id", formatInteger(document.document_id())));
  // One clause carries three columns: holders with the same last name are ordered by middle name,
  // and then by first name.
  request.mutable_sql_clauses()->add_order_by_clause(
      sqlFragment(HolderNamesOrder, "user_last_name", "user_middle_name", "user_first_name"));
  return request;
}

SelectFolderKeyRequest folderKeyring(const Folder &folder) {
  SelectFolderKeyRequest request;
  request.set_folder_id(folder.folder_id());
  request.set_folder_name(folder.folder_name());
  // The holders' table is joined, not the folder's: the rows differ by holder, and the folder's
  // name is already on the request.
  request.add_table_name(sqlFragment(JoinTemplate, "vorn_folder_key", "vorn_user", "folder_key_user_id", "user_id"));
  FolderKeyColumns *columns = request.mutable_folder_key_columns();
  columns->set_folder_key_folder_id("folder_key_folder_id");
  columns->set_folder_key_user_id("folder_key_user_id");
  columns->set_folder_key_user_last_name("user_last_name");
  columns->set_folder_key_user_first_name("user_first_name");
  columns->set_folder_key_user_middle_name("user_middle_name");
  completeFolderKeyColumns(columns);
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(EqualsTemplate, "folder_key_folder_id", formatInteger(folder.folder_id())));
  request.mutable_sql_clauses()->add_order_by_clause(
      sqlFragment(HolderNamesOrder, "user_last_name", "user_middle_name", "user_first_name"));
  return request;
}

}  // namespace DocumentBrowserRequests
