/*
 * Builds requests with their column lists already filled in, so that callers supply only the
 * condition, the ordering and the table text. Each select factory adds those three texts and then
 * sets a column field for every value the reply should carry. Security descriptor columns go
 * through one name-to-setter table, shared by all the factories that need them. Inserted messages
 * start from a default descriptor that is built once and copied into each request.
 */
#include "cannedrequests.h"

#include "messagewriter.h"
#include "securitydescriptorbits.h"
#include "sqltext.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

namespace {

SecurityDescriptor buildDefaultSecurityDescriptor() {
  vorn::Message scratch;
  MessageWriter writer(scratch);
  // The index in this array is the bit number passed to setPermission: 0, 1, 2, 8 and 9 are set,
  // and the other six of the eleven are cleared explicitly. Reordering the entries changes the
  // permissions granted by default.
  const bool permissionBits[] = {true, true, true, false, false, false, false, false, true, true, false};
  for (std::size_t bit = 0; bit < std::size(permissionBits); ++bit)
    writer.setPermission(bit, permissionBits[bit]);

  // Copied only after the loop, since the writer puts the permissions into the scratch message.
  // The copy does not depend on scratch, which ends with this function.
  SecurityDescriptor descriptor(scratch.message_security_descriptor());
  descriptor.set_active(1);
  descriptor.set_active_from(DateTimeText::Midnight);
  descriptor.set_active_to(DateTimeText::Midnight);
  descriptor.set_audits(0);
  descriptor.set_password(std::string());
  descriptor.set_session_duration(0);
  descriptor.set_expiration_date(DateTimeText::OpenEnd);
  descriptor.set_expiration_action(0);
  return descriptor;
}

// One where, one ordering and one table element, whatever their texts.
template <typename Request>
void appendClauses(Request &request, const std::string &where, const std::string &orderBy,
                   const std::string &tableName) {
  // An empty text still adds an element, so on a new request each of the three lists has exactly
  // one entry.
  request.mutable_sql_clauses()->add_where_clause(where);
  request.mutable_sql_clauses()->add_order_by_clause(orderBy);
  request.add_table_name(tableName);
}

// Setter of one attribute field of a SecurityDescriptorColumns.
using AttributeSetter = void (SecurityDescriptorColumns::*)(const std::string &);

// Pairs an attribute's name with the member function that sets its column, so that attributes can
// be chosen by text at run time.
struct Attribute {
  const char *name;
  AttributeSetter set;
};

// Name and setter come from the same token and cannot drift apart: ATTRIBUTE(audits) gives
// "audits" and set_audits. The AttributeSetter type of the member picks the right overload where a
// setter has several.
#define ATTRIBUTE(field)                                                                                               \
  Attribute { #field, &SecurityDescriptorColumns::set_##field }

// An attribute must be listed here before selectDescriptorAttributes() accepts its name.
const Attribute Attributes[] = {ATTRIBUTE(active),           ATTRIBUTE(active_region),    ATTRIBUTE(active_from),
                                ATTRIBUTE(active_to),        ATTRIBUTE(audits),           ATTRIBUTE(password),
                                ATTRIBUTE(permissions),      ATTRIBUTE(session_duration), ATTRIBUTE(expiration_date),
                                ATTRIBUTE(expiration_action)};

#undef ATTRIBUTE

}  // namespace

// Sets one column field for each attribute named and leaves the others as they were. With column
// "message_security_descriptor" and attribute "audits" it calls set_audits with the text that
// descriptorAttribute makes from those two. An unknown name throws std::invalid_argument, and
// fields set for earlier names in the list stay set.
void selectDescriptorAttributes(SecurityDescriptorColumns *columns, const std::string &column,
                                std::initializer_list<const char *> attributes) {
  // Each name is converted to std::string so that the comparison below is between texts; two const
  // char pointers would be compared by address.
  for (const std::string name : attributes) {
    const auto found = std::find_if(std::begin(Attributes), std::end(Attributes),
                                    [&name](const Attribute &attribute) { return name == attribute.name; });
    if (found == std::end(Attributes))
      throw std::invalid_argument("no security descriptor attribute named " + name);
    (columns->*found->set)(descriptorAttribute(column, name));
  }
}

// The part of the document columns that identifies and places a document.
// makeSelectDocumentRequest() starts from it and adds properties, dates and the descriptor, so a
// column added here appears in that request too.
void selectDocumentPlaceColumns(DocumentColumns *columns) {
  columns->set_document_id("document_id");
  columns->set_document_user_id("document_user_id");
  columns->set_document_folder_id("document_folder_id");
  columns->set_document_name("document_name");
  columns->set_document_description("document_description");
}

// Asks for two columns more than makeSelectMessageRequest(): the parent relation and the
// modification date. The descriptor attributes are the same nine in both, without active_region.
void selectAllMessageColumns(vorn::MessageColumns *columns) {
  columns->set_message_id("message_id");
  columns->set_message_user_id("message_user_id");
  // The author's names are user_ columns, so the table text of the request has to bring in a
  // source for them besides the messages.
  columns->set_message_user_last_name("user_last_name");
  columns->set_message_user_first_name("user_first_name");
  columns->set_message_user_middle_name("user_middle_name");
  columns->set_message_message_folder_id("message_message_folder_id");
  columns->set_message_parent_id("message_parent_id");
  columns->set_message_parent_relation("message_parent_relation");
  columns->set_message_subject("message_subject");
  columns->set_message_description("message_description");
  columns->set_message_properties("message_properties");
  columns->set_message_creation_date("message_creation_date");
  columns->set_message_modification_date("message_modification_date");
  columns->set_message_body("message_body");
  columns->set_message_body_format("message_body_format");
  selectDescriptorAttributes(columns->mutable_message_security_descriptor(), "message_security_descriptor",
                             {"active", "active_from", "active_to", "audits", "password", "permissions",
                              "session_duration", "expiration_date", "expiration_action"});
}

const SecurityDescriptor &defaultSecurityDescriptor() {
  // Built on the first call; C++ guarantees that the initialisation of a local static runs once
  // even when threads race. Callers share this object by const reference and copy it when they
  // need to change something.
  static const SecurityDescriptor descriptor = buildDefaultSecurityDescriptor();
  return descriptor;
}

// Gives a message with an empty body, body format 0 and its own copy of the default descriptor.
// Other fields, such as the subject and the author's id, are left for the caller to set.
vorn::InsertMessageRequest makeInsertMessageRequest() {
  vorn::InsertMessageRequest request;
  vorn::Message *message = request.mutable_message();
  message->set_message_body(std::string());
  message->set_message_body_format(0);
  *message->mutable_message_security_descriptor() = defaultSecurityDescriptor();
  return request;
}

// Asks for the key's own columns and for those of the document it belongs to. Of the descriptor
// attributes it leaves out audits and expiration_action, and it is the one factory here that asks
// for active_region.
SelectDocumentKeyRequest makeSelectDocumentKeyRequest(const std::string &where, const std::string &orderBy,
                                                      const std::string &tableName) {
  SelectDocumentKeyRequest request;
  appendClauses(request, where, orderBy, tableName);
  DocumentKeyColumns *columns = request.mutable_document_key_columns();
  columns->set_document_key_document_id("document_key_document_id");
  columns->set_document_key_user_id("document_key_user_id");
  columns->set_document_key_properties("document_key_properties");
  columns->set_document_key_document_revision("document_key_document_revision");
  // From here the field names keep the document_key_ prefix but the columns are plain document_
  // ones, so the table text must make both sets available.
  columns->set_document_key_document_name("document_name");
  columns->set_document_key_document_description("document_description");
  columns->set_document_key_document_properties("document_properties");
  columns->set_document_key_document_creation_date("document_creation_date");
  columns->set_document_key_document_modification_date("document_modification_date");
  selectDescriptorAttributes(columns->mutable_document_key_security_descriptor(), "document_key_security_descriptor",
                             {"active", "active_region", "active_from", "active_to", "password", "permissions",
                              "session_duration", "expiration_date"});
  return request;
}

// The descriptor list has eight attributes, without audits and active_region; a reader of the
// reply should not count on those two.
SelectDocumentRequest makeSelectDocumentRequest(const std::string &where, const std::string &orderBy,
                                                const std::string &tableName) {
  SelectDocumentRequest request;
  appendClauses(request, where, orderBy, tableName);
  DocumentColumns *columns = request.mutable_document_columns();
  selectDocumentPlaceColumns(columns);
  columns->set_document_properties("document_properties");
  columns->set_document_creation_date("document_creation_date");
  columns->set_document_modification_date("document_modification_date");
  selectDescriptorAttributes(columns->mutable_document_security_descriptor(), "document_security_descriptor",
                             {"active", "active_from", "active_to", "password", "permissions", "session_duration",
                              "expiration_date", "expiration_action"});
  return request;
}

// Folders are selected without any descriptor columns, so a reply to this request says nothing
// about permissions.
SelectFolderRequest makeSelectFolderRequest(const std::string &where, const std::string &orderBy,
                                            const std::string &tableName) {
  SelectFolderRequest request;
  appendClauses(request, where, orderBy, tableName);
  FolderColumns *columns = request.mutable_folder_columns();
  columns->set_folder_id("folder_id");
  columns->set_folder_user_id("folder_user_id");
  columns->set_folder_parent_id("folder_parent_id");
  columns->set_folder_name("folder_name");
  columns->set_folder_description("folder_description");
  return request;
}

// Leaves out the modification date and the parent relation; code that needs them has to use
// selectAllMessageColumns() on the column list. The body is included, so replies grow with the
// size of the messages found.
vorn::SelectMessageRequest makeSelectMessageRequest(const std::string &where, const std::string &orderBy,
                                                    const std::string &tableName) {
  vorn::SelectMessageRequest request;
  appendClauses(request, where, orderBy, tableName);
  vorn::MessageColumns *columns = request.mutable_message_columns();
  columns->set_message_id("message_id");
  columns->set_message_user_id("message_user_id");
  columns->set_message_parent_id("message_parent_id");
  columns->set_message_message_folder_id("message_message_folder_id");
  columns->set_message_subject("message_subject");
  columns->set_message_description("message_description");
  columns->set_message_properties("message_properties");
  columns->set_message_creation_date("message_creation_date");
  columns->set_message_body("message_body");
  columns->set_message_body_format("message_body_format");
  columns->set_message_user_last_name("user_last_name");
  columns->set_message_user_middle_name("user_middle_name");
  columns->set_message_user_first_name("user_first_name");
  selectDescriptorAttributes(columns->mutable_message_security_descriptor(), "message_security_descriptor",
                             {"active", "active_from", "active_to", "audits", "password", "permissions",
                              "session_duration", "expiration_date", "expiration_action"});
  return request;
}

// Selects identity, group, names and description, with no descriptor columns.
SelectUserRequest makeSelectUserRequest(const std::string &where, const std::string &orderBy,
                                        const std::string &tableName) {
  SelectUserRequest request;
  appendClauses(request, where, orderBy, tableName);
  UserColumns *columns = request.mutable_user_columns();
  columns->set_user_id("user_id");
  columns->set_user_group_id("user_group_id");
  columns->set_user_last_name("user_last_name");
  columns->set_user_first_name("user_first_name");
  columns->set_user_middle_name("user_middle_name");
  columns->set_user_description("user_description");
  return request;
}
