/*
 * Builds the select requests for document, folder and group keys, for the users holding them and
 * for the document a key opens. In a request, each columns message maps a field of the result to
 * the SQL column that fills it, so a key's name fields can be filled from a joined table. Table
 * names, conditions and ordering go in beside it as SQL text, and nothing is executed here. The
 * held-key selects join their tables through where clauses, while the listings and keyrings put
 * the join into the table name. A separate function reduces an edited descriptor to the attributes
 * that changed.
 */
#include "keyrequests.h"

#include "cannedrequests.h"
#include "securitydescriptorbits.h"
#include "sqltext.h"

#include <google/protobuf/descriptor.h>

#include <initializer_list>
#include <string>

namespace {

// The text between the quotes of an SQL string literal: the value with its inner quotes
// doubled, for templates that quote it themselves.
std::string quotedText(const std::string &value) {
  // Relies on the literal having exactly one quote at each end: a value of it's becomes 'it''s',
  // and cutting off both ends leaves it''s.
  const std::string literal = sqlLiteral(value);
  return literal.substr(1, literal.size() - 2);
}

// The clauses of a held-keys select: the holder, the keys not yet expired, the join of each
// key with its record and of the record with its owner, oldest key first.
struct HeldKeyNames {
  const char *userColumn;      // "document_key_user_id"
  const char *descriptor;      // "document_key_security_descriptor"
  const char *recordColumn;    // "document_key_document_id"
  const char *recordId;        // "document_id"
  const char *ownerColumn;     // "document_user_id"
  const char *creationColumn;  // "document_key_creation_date"
};

void addHeldKeyClauses(SqlClauses *clauses, const HeldKeyNames &names, std::uint32_t userId) {
  clauses->add_where_clause(sqlFragment("%1% = %2%", names.userColumn, formatInteger(userId)));
  // The comparison is strict, so a key expiring at exactly that moment is left out. In SQL a null
  // expiration date compares as unknown, which leaves the key out too.
  clauses->add_where_clause(sqlFragment("%1%..%2% > %3%", names.descriptor, "expiration_date", Sql::NowUtc));
  // This condition and the next tie the three tables together; without them every key would be
  // paired with unrelated records and users.
  clauses->add_where_clause(sqlFragment("%1% = %2%", names.recordColumn, names.recordId));
  // The user row is matched to the record's owner, not to the key's holder, so the selected names
  // are the owner's.
  clauses->add_where_clause(sqlFragment("%1% = %2%", names.ownerColumn, "user_id"));
  clauses->add_order_by_clause(names.creationColumn);
}

// The eight descriptor attributes a held key is checked by.
const std::initializer_list<const char *> KeyAttributes = {"active",           "active_region",  "active_from",
                                                           "active_to",        "password",       "permissions",
                                                           "session_duration", "expiration_date"};

// Audits, expiration actions and the session date are not among the attributes, so code that uses
// keys fetched this way must not take their absence as the stored state.
void selectHeldKeyDescriptor(SecurityDescriptorColumns *columns, const char *descriptor) {
  selectDescriptorAttributes(columns, descriptor, KeyAttributes);
}

// Fills in to, for example, "vorn_folder_key join vorn_folder on folder_key_folder_id =
// folder_id", which is then added as a single table name.
const char *const JoinTemplate = "%1% join %2% on %3% = %4%";
const char *const HolderNamesOrder = "%1%, %2%, %3%";

// The columns every key listing of the document browser needs to judge and show a key.
void completeDocumentKeyColumns(DocumentKeyColumns *columns) {
  // The ids and the names are left to the caller, because their sources differ between a listing
  // and a keyring.
  columns->set_document_key_properties("document_key_properties");
  columns->set_document_key_document_revision("document_key_document_revision");
  selectHeldKeyDescriptor(columns->mutable_document_key_security_descriptor(), "document_key_security_descriptor");
}

// Folder keys add the descriptor alone; the properties and the pinned revision are selected for
// document keys only.
void completeFolderKeyColumns(FolderKeyColumns *columns) {
  selectHeldKeyDescriptor(columns->mutable_folder_key_security_descriptor(), "folder_key_security_descriptor");
}

// A key listing: the keys joined with what they open, named after it.
SelectFolderKeyRequest folderKeyListing(const std::string &where) {
  // The condition is added as it stands, so the caller must have formatted its values already.
  // Creation dates and user names are not selected, and a key from this listing does not carry
  // them.
  SelectFolderKeyRequest request;
  // An inner join, so a key whose folder has no row is not listed.
  request.add_table_name(
      sqlFragment(JoinTemplate, "vorn_folder_key", "vorn_folder", "folder_key_folder_id", "folder_id"));
  FolderKeyColumns *columns = request.mutable_folder_key_columns();
  columns->set_folder_key_folder_id("folder_key_folder_id");
  columns->set_folder_key_user_id("folder_key_user_id");
  // The name is taken from the joined folder row and so follows a renaming of the folder.
  columns->set_folder_key_folder_name("folder_name");
  completeFolderKeyColumns(columns);
  request.mutable_sql_clauses()->add_where_clause(where);
  request.mutable_sql_clauses()->add_order_by_clause("folder_name");
  return request;
}

SelectDocumentKeyRequest documentKeyListing(const std::string &where) {
  // Follows the same steps as folderKeyListing, but also brings the properties and the pinned
  // revision through completeDocumentKeyColumns.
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

// The users, by last name, among the holders of the keys on one document or folder.
SelectUserRequest selectKeyHolders(const char *tableName, const char *userColumn, const char *objectColumn,
                                   std::uint32_t objectId) {
  // For document 7 the condition reads (user_id IN (SELECT document_key_user_id FROM
  // vorn_document_key WHERE document_key_document_id = 7)). The subselect yields a user once even
  // if several keys match, where a join would repeat the row. Expiration is not tested, so holders
  // of expired keys are included.
  const std::string condition = sqlFragment("(%1% IN (SELECT %2% FROM %3% WHERE %4% = %5%))", "user_id", userColumn,
                                            tableName, objectColumn, formatInteger(objectId));
  return makeSelectUserRequest(condition, "user_last_name", "vorn_user");
}

}  // namespace

// Selects a document key with its creation date but without user names. The document_name column
// belongs to the document table, so a request using these columns must also name vorn_document.
void selectDocumentKeyColumns(DocumentKeyColumns *columns) {
  columns->set_document_key_document_id("document_key_document_id");
  columns->set_document_key_user_id("document_key_user_id");
  columns->set_document_key_properties("document_key_properties");
  columns->set_document_key_creation_date("document_key_creation_date");
  columns->set_document_key_document_revision("document_key_document_revision");
  columns->set_document_key_document_name("document_name");
  selectHeldKeyDescriptor(columns->mutable_document_key_security_descriptor(), "document_key_security_descriptor");
}

SelectDocumentKeyRequest selectHeldDocumentKeysRequest(std::uint32_t userId) {
  SelectDocumentKeyRequest request;
  // The key row gives the rights, the document row the name and the owner's id, and the user row
  // the owner's names. The clauses added below join them.
  request.add_table_name("vorn_document_key");
  request.add_table_name("vorn_document");
  request.add_table_name("vorn_user");

  DocumentKeyColumns *columns = request.mutable_document_key_columns();
  selectDocumentKeyColumns(columns);
  // The names of the document's owner.
  columns->set_document_key_user_last_name("user_last_name");
  columns->set_document_key_user_first_name("user_first_name");
  columns->set_document_key_user_middle_name("user_middle_name");

  // The braces fill HeldKeyNames by position. All its members are C strings, so two swapped names
  // would still compile and produce a wrong query.
  addHeldKeyClauses(request.mutable_sql_clauses(),
                    {"document_key_user_id", "document_key_security_descriptor", "document_key_document_id",
                     "document_id", "document_user_id", "document_key_creation_date"},
                    userId);
  return request;
}

SelectFolderKeyRequest selectHeldFolderKeysRequest(std::uint32_t userId) {
  SelectFolderKeyRequest request;
  // Mirrors the document select with the folder tables, and depends on the same helper for its
  // joins and expiration test.
  request.add_table_name("vorn_folder_key");
  request.add_table_name("vorn_folder");
  request.add_table_name("vorn_user");

  FolderKeyColumns *columns = request.mutable_folder_key_columns();
  columns->set_folder_key_folder_id("folder_key_folder_id");
  columns->set_folder_key_user_id("folder_key_user_id");
  columns->set_folder_key_creation_date("folder_key_creation_date");
  columns->set_folder_key_folder_name("folder_name");
  // The names of the folder's owner.
  columns->set_folder_key_user_last_name("user_last_name");
  columns->set_folder_key_user_first_name("user_first_name");
  columns->set_folder_key_user_middle_name("user_middle_name");
  selectHeldKeyDescriptor(columns->mutable_folder_key_security_descriptor(), "folder_key_security_descriptor");

  // The order must again follow the members of HeldKeyNames: holder, descriptor, record reference,
  // record id, owner, creation date.
  addHeldKeyClauses(request.mutable_sql_clauses(),
                    {"folder_key_user_id", "folder_key_security_descriptor", "folder_key_folder_id", "folder_id",
                     "folder_user_id", "folder_key_creation_date"},
                    userId);
  return request;
}

SelectDocumentRequest selectDocumentOfKey(const DocumentKey &key) {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  selectDocumentPlaceColumns(columns);
  columns->set_sys_start("sys_start");
  columns->set_sys_end("sys_end");
  columns->set_document_body("document_body");
  // The whole key travels in the request, not just the document id used in the conditions below.
  request.mutable_document_key()->CopyFrom(key);

  SqlClauses *clauses = request.mutable_sql_clauses();
  const std::string documentId = formatInteger(key.document_key_document_id());
  // A key is pinned only if it names a revision other than OpenEnd. An absent revision and OpenEnd
  // both lead to the current row.
  if (key.has_document_key_document_revision() && key.document_key_document_revision() != DateTimeText::OpenEnd) {
    // The past row whose period starts at the pinned revision, over the whole history.
    clauses->set_for_clause(
        sqlFragment("%1% FROM '%2%' TO '%3%'", "system_time", DateTimeText::Earliest, DateTimeText::OpenEnd));
    // The sys_end test leaves out the row that is still current, whose period ends at OpenEnd. The
    // revision is text from the key and the template supplies the quotes around it, so quotedText
    // doubles any quote inside; unescaped, one would end the literal early.
    clauses->add_where_clause(sqlFragment("%1% = %2% AND %3% = %4%('%5%') AND %6% <> '%7%'", "document_id", documentId,
                                          "sys_start", "TIMESTAMP", quotedText(key.document_key_document_revision()),
                                          "sys_end", DateTimeText::OpenEnd));
  } else {
    // With no for clause, the query sees only the current state of the table, and the id alone
    // identifies the row.
    clauses->add_where_clause(sqlFragment("%1% = %2%", "document_id", documentId));
  }
  return request;
}

namespace {

// A descriptor with one attribute of the record's, or none when the record lacks it.
SecurityDescriptor attributeOf(SecurityDescriptor record, const google::protobuf::FieldDescriptor *field) {
  SecurityDescriptor one;
  // The swap takes the field out of record, which is harmless only because record is a by-value
  // copy of the caller's descriptor. A field that is not set stays unset in the result.
  SecurityDescriptor::GetReflection()->SwapFields(&one, &record, {field});
  return one;
}

}  // namespace

// Starts from the edited descriptor and clears what equals the listed one. With session duration
// 3600 in both and active going from 1 to 3, only active = 3 remains. An attribute present in the
// listed descriptor but missing from the edited one leaves no trace in the result, so a removal
// cannot be detected from it.
SecurityDescriptor changedDescriptorAttributes(const SecurityDescriptor &listed, const SecurityDescriptor &edited) {
  SecurityDescriptor changed = edited;
  const google::protobuf::Descriptor *type = SecurityDescriptor::descriptor();
  const google::protobuf::Reflection *reflection = SecurityDescriptor::GetReflection();
  for (int index = 0; index < type->field_count(); ++index) {
    const google::protobuf::FieldDescriptor *field = type->field(index);
    // Comparing the serialized single-field messages works for any field type without a case for
    // each. HasField may only be asked of singular fields, so a repeated field added to
    // SecurityDescriptor would need its own handling here.
    if (reflection->HasField(changed, field) && reflection->HasField(listed, field) &&
        attributeOf(listed, field).SerializeAsString() == attributeOf(edited, field).SerializeAsString())
      reflection->ClearField(&changed, field);
  }
  return changed;
}

SelectUserRequest selectDocumentKeyHolders(std::uint32_t documentId) {
  return selectKeyHolders("vorn_document_key", "document_key_user_id", "document_key_document_id", documentId);
}

SelectUserRequest selectFolderKeyHolders(std::uint32_t folderId) {
  return selectKeyHolders("vorn_folder_key", "folder_key_user_id", "folder_key_folder_id", folderId);
}

// Group keys are listed without a descriptor and without an expiration test, unlike the held
// document and folder keys.
SelectGroupKeyRequest selectGroupKeysOfHolder(std::uint32_t holderId) {
  SelectGroupKeyRequest request;
  request.add_table_name(sqlFragment(JoinTemplate, "vorn_group_key", "vorn_group", "group_key_group_id", "group_id"));
  GroupKeyColumns *columns = request.mutable_group_key_columns();
  columns->set_group_key_group_id("group_key_group_id");
  columns->set_group_key_user_id("group_key_user_id");
  columns->set_group_key_description("group_key_description");
  columns->set_group_key_properties("group_key_properties");
  // The group's name comes from the joined group row, which is also what the result is ordered by.
  columns->set_group_key_group_name("group_name");
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(Sql::EqualsTemplate, "group_key_user_id", formatInteger(holderId)));
  request.mutable_sql_clauses()->add_order_by_clause("group_name");
  return request;
}

// A parent id of 0 marks a folder that lies in no other. For owner 3 and holder 8 the condition
// begins folder_user_id = 3 AND folder_parent_id = 0 AND folder_key_user_id = 8. Both parameters
// have the same type, so swapping them compiles and asks for the opposite direction.
SelectFolderKeyRequest selectHeldKeysToTopFoldersOfUser(std::uint32_t ownerId, std::uint32_t holderId) {
  return folderKeyListing(sqlFragment("%1% = %2% AND %3% = %4% AND %5% = %6% AND %7%..%8% > %9%", "folder_user_id",
                                      formatInteger(ownerId), "folder_parent_id", formatInteger(std::uint32_t{0}),
                                      "folder_key_user_id", formatInteger(holderId), "folder_key_security_descriptor",
                                      "expiration_date", Sql::NowUtc));
}

// The counterpart for documents tests document_folder_id for 0, since a document refers to its
// folder and not to a parent.
SelectDocumentKeyRequest selectHeldKeysToTopDocumentsOfUser(std::uint32_t ownerId, std::uint32_t holderId) {
  return documentKeyListing(sqlFragment("%1% = %2% AND %3% = %4% AND %5% = %6% AND %7%..%8% > %9%", "document_user_id",
                                        formatInteger(ownerId), "document_folder_id", formatInteger(std::uint32_t{0}),
                                        "document_key_user_id", formatInteger(holderId),
                                        "document_key_security_descriptor", "expiration_date", Sql::NowUtc));
}

// Only direct subfolders match; deeper levels need a call for each folder. The owner is not
// tested, so a folder id of 0 would match the top folders of all users instead of one user's.
SelectFolderKeyRequest selectHeldKeysToSubfolders(std::uint32_t folderId, std::uint32_t holderId) {
  return folderKeyListing(sqlFragment("%1% = %2% AND %3% = %4% AND %5%..%6% > %7%", "folder_parent_id",
                                      formatInteger(folderId), "folder_key_user_id", formatInteger(holderId),
                                      "folder_key_security_descriptor", "expiration_date", Sql::NowUtc));
}

// As with subfolders, the owner is not part of the condition, and an id of 0 would match the top
// documents of all users.
SelectDocumentKeyRequest selectHeldKeysToDocumentsOfFolder(std::uint32_t folderId, std::uint32_t holderId) {
  return documentKeyListing(sqlFragment("%1% = %2% AND %3% = %4% AND %5%..%6% > %7%", "document_folder_id",
                                        formatInteger(folderId), "document_key_user_id", formatInteger(holderId),
                                        "document_key_security_descriptor", "expiration_date", Sql::NowUtc));
}

// Unlike the held-key selects, this has no expiration condition, so expired keys appear in the
// keyring as well.
SelectDocumentKeyRequest selectDocumentKeyring(const Document &document) {
  SelectDocumentKeyRequest request;
  // The document's id and name are set on the request itself; the name is not selected as a
  // column, because the document table is not joined.
  request.set_document_id(document.document_id());
  request.set_document_name(document.document_name());
  // The user is joined through the key, so the names selected below are the holder's, whereas the
  // held-key selects fill the same fields with the owner's.
  request.add_table_name(
      sqlFragment(JoinTemplate, "vorn_document_key", "vorn_user", "document_key_user_id", "user_id"));
  DocumentKeyColumns *columns = request.mutable_document_key_columns();
  columns->set_document_key_document_id("document_key_document_id");
  columns->set_document_key_user_id("document_key_user_id");
  columns->set_document_key_user_last_name("user_last_name");
  columns->set_document_key_user_first_name("user_first_name");
  columns->set_document_key_user_middle_name("user_middle_name");
  completeDocumentKeyColumns(columns);
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(Sql::EqualsTemplate, "document_key_document_id", formatInteger(document.document_id())));
  request.mutable_sql_clauses()->add_order_by_clause(
      sqlFragment(HolderNamesOrder, "user_last_name", "user_middle_name", "user_first_name"));
  return request;
}

SelectDocumentKeyRequest selectDocumentKeysOfHolders(const Document &document,
                                                     const std::vector<std::uint32_t> &holderIds) {
  // Builds on the full keyring and narrows it with a second where clause, so columns, join and
  // order stay the same as there. This needs the where clauses to be combined with AND.
  SelectDocumentKeyRequest request = selectDocumentKeyring(document);
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment("%1% IN (%2%)", "document_key_user_id", formatIntegerList(holderIds)));
  return request;
}

// The folder counterpart of selectDocumentKeyring: it too names the holders and keeps expired
// keys.
SelectFolderKeyRequest selectFolderKeyring(const Folder &folder) {
  SelectFolderKeyRequest request;
  request.set_folder_id(folder.folder_id());
  request.set_folder_name(folder.folder_name());
  request.add_table_name(sqlFragment(JoinTemplate, "vorn_folder_key", "vorn_user", "folder_key_user_id", "user_id"));
  FolderKeyColumns *columns = request.mutable_folder_key_columns();
  columns->set_folder_key_folder_id("folder_key_folder_id");
  columns->set_folder_key_user_id("folder_key_user_id");
  columns->set_folder_key_user_last_name("user_last_name");
  columns->set_folder_key_user_first_name("user_first_name");
  columns->set_folder_key_user_middle_name("user_middle_name");
  completeFolderKeyColumns(columns);
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment(Sql::EqualsTemplate, "folder_key_folder_id", formatInteger(folder.folder_id())));
  request.mutable_sql_clauses()->add_order_by_clause(
      sqlFragment(HolderNamesOrder, "user_last_name", "user_middle_name", "user_first_name"));
  return request;
}
