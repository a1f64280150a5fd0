/*
 * Builds the SQL conditions and the select and update requests for messages, message folders,
 * recipients and attached documents; nothing is sent from here. The functions that return a string
 * give a bare condition, which a caller can pass to the matching select...Where function, and that
 * select's tables must hold the columns the condition names. Ids enter as decimal text through
 * formatInteger and names and subjects through sqlLiteral, whereas a where text or column name
 * passed in as a parameter goes into the request unchanged.
 */
#include "messagerequests.h"

#include "cannedrequests.h"
#include "keyrequests.h"
#include "sqltext.h"

namespace {

// The messages joined with their authors.
std::string messagesWithAuthors() {
  // An inner join: a message whose author has no vorn_user row does not appear in the result.
  return sqlFragment("%1% JOIN %2% ON %3% = %4%", "vorn_message", "vorn_user", "message_user_id", "user_id");
}

// Every message column over the tables, where, newest first.
vorn::SelectMessageRequest newestMessagesFirst(const std::string &tables, const std::string &where) {
  vorn::SelectMessageRequest request;
  request.add_table_name(tables);
  selectAllMessageColumns(request.mutable_message_columns());
  SqlClauses *clauses = request.mutable_sql_clauses();
  clauses->add_where_clause(where);
  // The creation date is the only sort key, so messages with the same date come in no fixed order
  // among themselves.
  clauses->add_order_by_clause(sqlFragment("%1% %2%", "message_creation_date", "DESC"));
  return request;
}

}  // namespace

// A folder at the top has parent id 0. For user 7 the text is "message_folder_user_id = 7 AND
// message_folder_parent_id = 0".
std::string topMessageFoldersOf(std::uint32_t userId) {
  return sqlFragment("%1% = %2% AND %3% = %4%", "message_folder_user_id", formatInteger(userId),
                     "message_folder_parent_id", formatInteger(0));
}

// The id bound is strict: with highestId 31 a folder of this name and parent matches from id 32
// on. Given the value selectHighestMessageFolderId returned before an insert, this finds the
// folder added since, even when an older one has the same name.
std::string messageFoldersNamedAfter(std::uint32_t userId, std::uint32_t parentId, const std::string &name,
                                     std::uint32_t highestId) {
  return sqlFragment("%1% = %2% AND %3% = %4% AND %5% = %6% AND %7% > %8%", "message_folder_user_id",
                     formatInteger(userId), "message_folder_parent_id", formatInteger(parentId), "message_folder_name",
                     sqlLiteral(name), "message_folder_id", formatInteger(highestId));
}

// The owner is compared as well as the id, so the id of another user's folder matches no row.
std::string messageFolderOf(std::uint32_t userId, std::uint32_t folderId) {
  return sqlFragment("%1% = %2% AND %3% = %4%", "message_folder_user_id", formatInteger(userId), "message_folder_id",
                     formatInteger(folderId));
}

// The column is the recipient's, from vorn_message_user; the similar message_user_id is the
// author's. The condition therefore fits selectReceivedMessagesWhere but not
// selectAuthoredMessagesWhere, whose tables lack this column.
std::string messagesReceivedBy(std::uint32_t userId) {
  return sqlFragment("%1% = %2%", "message_user_user_id", formatInteger(userId));
}

// The folder compared is the one in the recipient's own vorn_message_user row, not
// message_message_folder_id of the message itself, so each recipient can have the same message in
// a different folder.
std::string messagesReceivedInFolder(std::uint32_t userId, std::uint32_t folderId) {
  return sqlFragment("%1% = %2% AND %3% = %4%", "message_user_user_id", formatInteger(userId),
                     "message_user_message_folder_id", formatInteger(folderId));
}

std::string messagesAuthoredBy(std::uint32_t userId) {
  return sqlFragment("%1% = %2%", "message_user_id", formatInteger(userId));
}

// Folder id 0 in the message row stands for a message in no folder.
std::string unfiledMessagesAuthoredBy(std::uint32_t userId) {
  return sqlFragment("%1% = %2% AND %3% = %4%", "message_user_id", formatInteger(userId), "message_message_folder_id",
                     formatInteger(0));
}

// The folder id alone picks the rows; no author is compared.
std::string messagesAuthoredInFolder(std::uint32_t folderId) {
  return sqlFragment("%1% = %2%", "message_message_folder_id", formatInteger(folderId));
}

std::string messageWithId(std::uint32_t messageId) {
  return sqlFragment("%1% = %2%", "message_id", formatInteger(messageId));
}

// Finds a message just stored by what is known of it: author, folder, parent, relation and subject
// must be equal and the id above storedAfterId. The body is not compared, so two messages that
// differ only there both match. The bound is meant to be an id read before the insert, as
// selectHighestMessageIdOf gives: if that was 120, only ids from 121 on are considered.
std::string messagesLike(const vorn::Message &created, std::uint32_t storedAfterId) {
  return sqlFragment("%1% = %2% AND %3% = %4% AND %5% = %6% AND %7% = %8% AND %9% = %10% AND %11% > %12%",
                     "message_user_id", formatInteger(created.message_user_id()), "message_message_folder_id",
                     formatInteger(created.message_message_folder_id()), "message_parent_id",
                     formatInteger(created.message_parent_id()), "message_parent_relation",
                     formatInteger(std::int32_t{created.message_parent_relation()}), "message_subject",
                     sqlLiteral(created.message_subject()), "message_id", formatInteger(storedAfterId));
}

SelectMessageFolderRequest selectMessageFoldersWhere(const std::string &where) {
  SelectMessageFolderRequest request;
  request.add_table_name("vorn_message_folder");
  MessageFolderColumns *columns = request.mutable_message_folder_columns();
  columns->set_message_folder_id("message_folder_id");
  columns->set_message_folder_user_id("message_folder_user_id");
  columns->set_message_folder_parent_id("message_folder_parent_id");
  columns->set_message_folder_name("message_folder_name");
  columns->set_message_folder_description("message_folder_description");
  columns->set_message_folder_properties("message_folder_properties");
  columns->set_message_folder_creation_date("message_folder_creation_date");
  // Only the attributes listed here are requested; code that needs another one from a folder
  // selected this way must add it to the list.
  selectDescriptorAttributes(columns->mutable_message_folder_security_descriptor(),
                             "message_folder_security_descriptor",
                             {"active", "active_from", "active_to", "audits", "password", "permissions",
                              "session_duration", "expiration_date", "expiration_action"});
  // No order is requested, so the rows may come in any order.
  request.mutable_sql_clauses()->add_where_clause(where);
  return request;
}

SelectMessageFolderRequest selectHighestMessageFolderId(std::uint32_t userId) {
  SelectMessageFolderRequest request;
  request.add_table_name("vorn_message_folder");
  // The aggregate takes the place of the id column, so the maximum comes back as the folder id of
  // a single row: folders 12, 15 and 31 give 31. For a user without folders SQL still returns one
  // row, with a null in it.
  request.mutable_message_folder_columns()->set_message_folder_id("MAX(message_folder_id)");
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment("%1% = %2%", "message_folder_user_id", formatInteger(userId)));
  return request;
}

// A message appears once for each of its vorn_message_user rows, so the condition has to narrow
// the recipient if each message is to come once. The user joined in is the author, not the
// recipient.
vorn::SelectMessageRequest selectReceivedMessagesWhere(const std::string &where) {
  return newestMessagesFirst(sqlFragment("%1% JOIN %2% ON %3% = %4% JOIN %5% ON %6% = %7%", "vorn_message",
                                         "vorn_message_user", "message_id", "message_user_message_id", "vorn_user",
                                         "message_user_id", "user_id"),
                             where);
}

vorn::SelectMessageRequest selectAuthoredMessagesWhere(const std::string &where) {
  return newestMessagesFirst(messagesWithAuthors(), where);
}

// Copies just the message's id and author; the caller adds the fields to be changed, and no other
// value of the given message gets into the update.
vorn::UpdateMessageRequest updateOfMessage(const vorn::Message &message) {
  vorn::UpdateMessageRequest request;
  request.mutable_message()->set_message_id(message.message_id());
  request.mutable_message()->set_message_user_id(message.message_user_id());
  return request;
}

// The counterpart of selectHighestMessageFolderId for messages, counted per author: the result
// serves as storedAfterId in messagesLike and has to be fetched before the new message is stored.
vorn::SelectMessageRequest selectHighestMessageIdOf(std::uint32_t authorId) {
  vorn::SelectMessageRequest request;
  request.add_table_name("vorn_message");
  request.mutable_message_columns()->set_message_id(sqlFragment("%1%(%2%)", "MAX", "message_id"));
  request.mutable_sql_clauses()->add_where_clause(sqlFragment("%1% = %2%", "message_user_id", formatInteger(authorId)));
  return request;
}

vorn::SelectMessageRequest selectParentMessage(std::uint32_t parentId) {
  return makeSelectMessageRequest(sqlFragment("%1% = %2%", "message_id", formatInteger(parentId)), "message_subject",
                                  messagesWithAuthors());
}

// Reading back a stored message is the same lookup by id, with the author joined, so a change to
// selectParentMessage changes this one too.
vorn::SelectMessageRequest selectStoredMessage(std::uint32_t messageId) { return selectParentMessage(messageId); }

// The column name goes in unquoted and must come from code, not from user input. For message 42
// and "user_id" the text is "user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE
// message_user_message_id = 42)".
std::string recipientsOfMessage(std::uint32_t messageId, const std::string &userColumn) {
  return sqlFragment("%1% IN (SELECT %2% FROM %3% WHERE %4% = %5%)", userColumn, "message_user_user_id",
                     "vorn_message_user", "message_user_message_id", formatInteger(messageId));
}

SelectUserRequest selectMessageRecipients(std::uint32_t messageId, MessageUser::ufield field,
                                          std::optional<std::uint32_t> excludedUserId) {
  SelectUserRequest request;
  request.add_table_name("vorn_user");
  UserColumns *columns = request.mutable_user_columns();
  columns->set_user_id("user_id");
  columns->set_user_name("user_name");
  columns->set_user_last_name("user_last_name");
  columns->set_user_first_name("user_first_name");
  columns->set_user_middle_name("user_middle_name");
  columns->set_user_description("user_description");
  SqlClauses *clauses = request.mutable_sql_clauses();
  // Tests the lowest bit of the active word and ignores the others: 3 passes, since 3 AND 1 is 1,
  // while 2 gives 0 and is left out.
  clauses->add_where_clause(sqlFragment("(BITAND(%1%(%2%..%3%), %4%) = %5%)", "INTEGER", "user_security_descriptor",
                                        "active", formatInteger(1), formatInteger(1)));
  // Tests whether an id was given, not its value: an id of 0 still adds the clause, and
  // std::nullopt leaves it out.
  if (excludedUserId)
    clauses->add_where_clause(sqlFragment("%1% <> %2%", "user_id", formatInteger(*excludedUserId)));
  // The bound is strict, so 100000 is the lowest user id that can appear.
  clauses->add_where_clause(sqlFragment("(%1% > %2%)", "user_id", formatInteger(99999)));
  // A subquery instead of a join keeps a user to one row even if several rows of the message name
  // them in this field.
  clauses->add_where_clause(sqlFragment("%1% IN (SELECT %2% FROM %3% WHERE %4% = %5% AND %6% = %7%)", "user_id",
                                        "message_user_user_id", "vorn_message_user", "message_user_message_id",
                                        formatInteger(messageId), "message_user_field",
                                        formatInteger(static_cast<std::int32_t>(field))));
  return request;
}

// With recipients 5, 8 and 9 and a key held by 8, the result is 5 and 9. The key subquery has no
// expiration test, so a user whose key has expired still counts as holding one.
SelectUserRequest selectRecipientsLackingDocumentKey(std::uint32_t messageId, std::uint32_t documentId) {
  const std::string recipients = recipientsOfMessage(messageId, "user_id");
  const std::string keyless =
      sqlFragment("%1% NOT IN (SELECT %2% FROM %3% WHERE %4% = %5%)", "user_id", "document_key_user_id",
                  "vorn_document_key", "document_key_document_id", formatInteger(documentId));
  // Each condition has its own parentheses, so the AND joins them whole whatever operators they
  // contain.
  return makeSelectUserRequest(sqlFragment("(%1%) AND (%2%)", recipients, keyless), "user_last_name", "vorn_user");
}

// Starts from the link table, so a message without attachments gives no rows.
SelectDocumentRequest selectAttachedDocuments(std::uint32_t messageId) {
  return makeSelectDocumentRequest(sqlFragment("%1% = %2%", "message_document_message_id", formatInteger(messageId)),
                                   "document_name",
                                   sqlFragment("%1% JOIN %2% ON %3% = %4%", "vorn_message_document", "vorn_document",
                                               "message_document_document_id", "document_id"));
}

SelectDocumentKeyRequest makeSelectMessageDocumentKeysRequest(std::uint32_t userId, std::uint32_t messageId) {
  SelectDocumentKeyRequest request;
  // The join is needed for the document's name, which is among the columns
  // selectDocumentKeyColumns requests and is not in the key's own table.
  request.add_table_name(sqlFragment("%1% JOIN %2% ON %3% = %4%", "vorn_document_key", "vorn_document",
                                     "document_key_document_id", "document_id"));

  selectDocumentKeyColumns(request.mutable_document_key_columns());

  SqlClauses *clauses = request.mutable_sql_clauses();
  // Several keys of the user on one attached document each give a row of their own.
  clauses->add_where_clause(sqlFragment("(%1% = %2%)", "document_key_user_id", formatInteger(userId)));
  // Keys not yet expired.
  clauses->add_where_clause(
      sqlFragment("(%1%..%2% > %3%)", "document_key_security_descriptor", "expiration_date", Sql::NowUtc));
  // Documents attached to the message.
  clauses->add_where_clause(sqlFragment("(%1% IN (SELECT %2% FROM %3% WHERE %4% = %5%))", "document_key_document_id",
                                        "message_document_document_id", "vorn_message_document",
                                        "message_document_message_id", formatInteger(messageId)));
  return request;
}

// A message for which the user has no vorn_message_user row gives no row here, and no order is
// requested, so results have to be matched to messageIds by message id and not by position.
SelectMessageUserRequest selectMessageUserRows(std::uint32_t userId, const std::vector<std::uint32_t> &messageIds) {
  SelectMessageUserRequest query;
  query.add_table_name("vorn_message_user");
  MessageUserColumns *columns = query.mutable_message_user_columns();
  columns->set_message_user_message_id("message_user_message_id");
  columns->set_message_user_message_folder_id("message_user_message_folder_id");
  columns->set_message_user_properties("message_user_properties");
  query.mutable_sql_clauses()->add_where_clause(sqlFragment("%1% = %2% AND %3% IN (%4%)", "message_user_user_id",
                                                            formatInteger(userId), "message_user_message_id",
                                                            formatIntegerList(messageIds)));
  return query;
}
