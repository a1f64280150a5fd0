// Writes the seed inputs of the reply, key and body fuzz targets: replies as the stand-in
// server gives them, with the records, keys and bodies a real session holds and the refusals
// and broken exchanges it can meet. Usage: fuzz_seeds <folder>; the seeds go to
// <folder>/<target>/<name> (the committed corpora are tests/fuzz/corpora/<target>).

#include "replyscript.h"
#include "core/securitydescriptorbits.h"

#include "authenticateuserreply.pb.h"
#include "deletedocumentrequest.pb.h"
#include "deletefolderreply.pb.h"
#include "deletemessagefolderreply.pb.h"
#include "deletemessagedocumentrequest.pb.h"
#include "deletemessagereply.pb.h"
#include "deletemessageuserreply.pb.h"
#include "documentkey.pb.h"
#include "folderkey.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertmessagefolderreply.pb.h"
#include "insertmessagedocumentrequest.pb.h"
#include "insertmessagereply.pb.h"
#include "insertmessagerequest.pb.h"
#include "logeventcopydocumenttoclipboardrequest.pb.h"
#include "logeventpastemessagefromclipboardrequest.pb.h"
#include "updatemessagerequest.pb.h"
#include "network/buscodes.h"
#include "insertusergroupreply.pb.h"
#include "selectdictionaryreply.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentwebpagereply.pb.h"
#include "selectfolderkeyreply.pb.h"
#include "selectfolderreply.pb.h"
#include "selectgroupreply.pb.h"
#include "selectgroupkeyreply.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectmessagefolderreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectmessageuserreply.pb.h"
#include "selectusergroupreply.pb.h"
#include "selectuserreply.pb.h"
#include "updatemessageuserreply.pb.h"
#include "updateusergroupreply.pb.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The user of the fuzz targets' sessions, and another user.
constexpr std::uint32_t Me = 100007;
constexpr std::uint32_t Other = 100005;

// A verifier as the server stores it: 32 characters of salt, 32 of stretched digest.
const std::string Verifier = "0123456789ABCDEF0123456789ABCDEF"
                             "FEDCBA9876543210FEDCBA9876543210";

// Serializes at once, so a message changed afterwards leaves the outcome as it was. The kind and
// both codes keep the defaults of ScriptedReply, Answered and NoEr, which is a plain success.
ScriptedReply answered(const google::protobuf::MessageLite &reply) {
  ScriptedReply outcome;
  outcome.bytes = reply.SerializeAsString();
  return outcome;
}

// The kind stays Answered: the exchange itself completes, and only the major code in its header
// tells of the refusal. The bytes are empty unless the caller passes a body, as the refused
// deletions do to hand over their SQL diagnostic.
ScriptedReply refused(common::Ercode majorErcode, const std::string &bytes = std::string()) {
  ScriptedReply outcome;
  outcome.majorErcode = majorErcode;
  outcome.minorErcode = common::NoEr;
  outcome.bytes = bytes;
  return outcome;
}

// For the kinds other than Answered. BrokenAfterHeader has a header, so it carries a database
// error and NoEr; NoHeader and CipherFailure get UnsetEr for both codes. The bytes stay empty in
// each case.
ScriptedReply broken(ScriptedReply::Kind kind) {
  ScriptedReply outcome;
  outcome.kind = kind;
  outcome.majorErcode = kind == ScriptedReply::BrokenAfterHeader ? common::DatabaseExecuteStatementEr : common::UnsetEr;
  outcome.minorErcode = kind == ScriptedReply::BrokenAfterHeader ? common::NoEr : common::UnsetEr;
  return outcome;
}

// Puts each seed at folder/target/name. Scripts are encoded first and then go the same way as raw
// bytes, through raw(). Target and name together must be unique: a second seed with the same pair
// replaces the first, since the stream truncates the file it opens.
class Writer {
public:
  explicit Writer(fs::path folder) : m_folder(std::move(folder)) {}

  // Only the low byte of the selector and of each error code reaches the file, so a value past 255
  // would come back changed from ReplyScript::read().
  void script(const std::string &target, const std::string &name, unsigned selector,
              std::vector<ScriptedReply> replies) {
    ReplyScript script;
    script.selector = selector;
    script.replies = std::move(replies);
    raw(target, name, script.write());
  }

  void raw(const std::string &target, const std::string &name, const std::string &bytes) {
    // The stream creates no missing folder, so the target's folder is made first; where it exists
    // already, the call does nothing.
    fs::create_directories(m_folder / target);
    // Binary mode keeps line feed bytes as they are on platforms whose text mode would translate
    // them; serialized records can hold such a byte anywhere.
    std::ofstream out(m_folder / target / name, std::ios::binary);
    out << bytes;
  }

private:
  fs::path m_folder;
};

// --- records ----------------------------------------------------------------------------------

SecurityDescriptor usable(std::uint32_t permissions) {
  // The base that descriptors() varies and that the other records embed unchanged. Callers pass
  // the permissions that go with the record: 0x7f for folders, 0xfff for documents, 0xff for
  // messages and 0x3 for group keys.
  SecurityDescriptor descriptor;
  descriptor.set_active(0xfffff);
  descriptor.set_active_from(DateTimeText::Midnight);
  descriptor.set_active_to(DateTimeText::Midnight);
  descriptor.set_permissions(permissions);
  descriptor.set_session_duration(0);
  descriptor.set_expiration_date(DateTimeText::OpenEnd);
  return descriptor;
}

// The descriptors a key meets: usable, office hours in a region, a session and a passcode,
// expired, and dates and hours the date library cannot read.
std::vector<SecurityDescriptor> descriptors(std::uint32_t permissions) {
  // All six start out as the usable one, so each block below sets just what differs and all[0]
  // stays usable. The order matters to keySeeds(), which names its seeds and steps the clock by
  // the position in this list.
  std::vector<SecurityDescriptor> all(6, usable(permissions));
  all[1].set_active_from("08:00:00");
  all[1].set_active_to("17:30:00");
  all[1].set_active_region("America/New_York");
  // Sets bits 0, 9 to 13 and 20 to 31, where usable() sets bits 0 to 19.
  all[1].set_active(0x1 | 0x3e00 | 0xfff00000);
  // A session and a stored verifier in one key. For the keys target this session starts ahead of
  // the clock, which runs there from 7 March to 4 April 2026. The password also makes keySeeds()
  // ask for the passcode check.
  all[2].set_session_date("2026-06-17 11:00:00.000000000000");
  all[2].set_session_duration(5400);
  all[2].set_password(Verifier);
  // Past at every moment the keys target sets, since its clock starts in March 2026. The same key
  // also has no active bit at all.
  all[3].set_expiration_date("2020-01-01 00:00:00.000000000000");
  all[3].set_active(0);
  // The date is written day first and the starting time has hour 25 and minute 61, while the
  // ending time and the region can be read. A reader thus fails on one part of the hours and not
  // on the other.
  all[4].set_expiration_date("31/12/9999");
  all[4].set_active_from("25:61:00");
  all[4].set_active_to("08:00:00");
  all[4].set_active_region("Europe/Berlin");
  // The session date is a word, and the password has 5 characters where Verifier has 64. As a
  // password is set, this key gets the passcode check too and so brings it a stored text of the
  // wrong length.
  all[5].set_session_date("yesterday");
  all[5].set_session_duration(60);
  all[5].set_password("short");
  return all;
}

// The key of a document, held by Me, with the given descriptor copied in. It has a middle name,
// which folderKey() leaves out, so the name readers meet both forms.
DocumentKey documentKey(std::uint32_t documentId, const SecurityDescriptor &descriptor) {
  DocumentKey key;
  key.set_document_key_document_id(documentId);
  key.set_document_key_user_id(Me);
  key.set_document_key_user_last_name("Brooks");
  key.set_document_key_user_first_name("Bob");
  key.set_document_key_user_middle_name("B.");
  key.set_document_key_description("read the plan");
  key.set_document_key_properties(1);
  key.set_document_key_creation_date("2026-01-02 03:04:05.000000000000");
  *key.mutable_document_key_security_descriptor() = descriptor;
  key.set_document_key_document_name("Plan " + std::to_string(documentId));
  // Odd ids get the open end and even ids a date, so a run of ids gives both: 37 has the open end,
  // 38 the date.
  key.set_document_key_document_revision(documentId % 2 ? DateTimeText::OpenEnd : "2026-02-03 04:05:06.000000000000");
  return key;
}

// Differs from documentKey() in having neither a middle name nor a revision.
FolderKey folderKey(std::uint32_t folderId, const SecurityDescriptor &descriptor) {
  FolderKey key;
  key.set_folder_key_folder_id(folderId);
  key.set_folder_key_user_id(Me);
  key.set_folder_key_user_last_name("Brooks");
  key.set_folder_key_user_first_name("Bob");
  key.set_folder_key_description("the shared folder");
  key.set_folder_key_properties(1);
  key.set_folder_key_creation_date("2026-01-02 03:04:05.000000000000");
  *key.mutable_folder_key_security_descriptor() = descriptor;
  key.set_folder_key_folder_name("Shared " + std::to_string(folderId));
  return key;
}

// The user name is the first and last name run together, such as "AliceAdams". An empty middle
// name is left unset instead of being set to an empty text.
User user(std::uint32_t id, const std::string &last, const std::string &first, const std::string &middle = {}) {
  User record;
  record.set_user_id(id);
  record.set_user_name(first + last);
  record.set_user_last_name(last);
  record.set_user_first_name(first);
  if (!middle.empty())
    record.set_user_middle_name(middle);
  record.set_user_description("the " + first);
  return record;
}

// A complete message by the given author. Callers that need another body or no chain cache change
// the copy they got.
vorn::Message message(std::uint32_t id, std::uint32_t author, std::uint32_t folder) {
  vorn::Message record;
  record.set_message_id(id);
  record.set_message_user_id(author);
  record.set_message_user_last_name("Chen");
  record.set_message_user_first_name("Carol");
  record.set_message_message_folder_id(folder);
  // Each message answers the one with the id before it: message 3 has parent 2, and message 1 has
  // parent 0. The listing and chain replies rely on this to fit together.
  record.set_message_parent_id(id > 1 ? id - 1 : 0);
  record.set_message_subject("Subject <b>" + std::to_string(id) + "</b>");
  record.set_message_properties(1);
  record.set_message_creation_date("2026-03-04 05:06:07.000000000000");
  record.set_message_modification_date(DateTimeText::Earliest);
  record.set_message_body("<p>Hello <i>there</i> 100%</p>");
  *record.mutable_message_security_descriptor() = usable(0xff);
  record.set_message_chain_cache("<p>earlier</p>");
  return record;
}

// --- the server component -----------------------------------------------------------------------

void serverComponentSeeds(Writer &out) {
  const std::string target = "servercomponent";
  // These numbers go out as the selector byte, 0 for Logon to 3 for Update, so their order is part
  // of what a written seed means.
  enum { Logon, Select, Delete, Update };

  // Sixteen key elements from 0x10 in steps of 7. The last one is 16 + 15 * 7 = 121, so each fits
  // in a byte, and the two altered copies below each break one property: the count or the range.
  AuthenticateUserReply logon;
  for (std::uint32_t i = 0; i < 16; ++i)
    logon.add_ekey(0x10 + i * 7);
  *logon.mutable_user() = user(Me, "Adams", "Alice");
  logon.mutable_user()->mutable_user_security_descriptor()->set_password(Verifier);
  logon.mutable_user()->mutable_user_security_descriptor()->set_audits(0x1f);
  out.script(target, "logon", Logon, {answered(logon)});
  AuthenticateUserReply shortKey = logon;
  shortKey.mutable_ekey()->RemoveLast();
  out.script(target, "logon-fifteen-key-elements", Logon, {answered(shortKey)});
  // Element 3 was 0x10 + 21 = 0x25 and now needs 32 bits, while the count stays at sixteen.
  AuthenticateUserReply wideKey = logon;
  wideKey.set_ekey(3, 0xfffffff0u);
  out.script(target, "logon-key-element-past-a-byte", Logon, {answered(wideKey)});
  out.script(target, "logon-refused", Logon, {refused(common::ServiceBadPasswordEr)});
  out.script(target, "logon-no-reply", Logon, {broken(ScriptedReply::NoHeader)});

  // The listing: one message of the user's, two of others', each with the user's own row.
  vorn::SelectMessageReply listing;
  *listing.add_message() = message(1, Me, 0);
  *listing.add_message() = message(2, Other, 0);
  *listing.add_message() = message(3, Other, 4);
  // Builds one reply with a row for each given message id. The rows all belong to Me and lie in
  // message folder 5, so they differ only in the message they name.
  auto rows = [](const std::vector<std::uint32_t> &ids) {
    SelectMessageUserReply reply;
    for (std::uint32_t id : ids) {
      MessageUser *row = reply.add_message_user();
      row->set_message_user_message_id(id);
      row->set_message_user_user_id(Me);
      row->set_message_user_message_folder_id(5);
      row->set_message_user_properties(1);
    }
    return reply;
  };
  // The same two rows arrive in two ways: here as one reply for message 2 and one for message 3,
  // in the next seed together in the reply that follows the listing. An exchange after that one
  // would find the script at its end and get no reply.
  out.script(target, "select-row-per-message", Select, {answered(listing), answered(rows({2})), answered(rows({3}))});
  out.script(target, "select-rows-in-one-reply", Select, {answered(listing), answered(rows({2, 3}))});
  // No row for the first of the two messages, then a row for the second: the script still has an
  // answer ready after the one that found nothing.
  out.script(target, "select-no-row", Select,
             {answered(listing), refused(common::ServiceNoDataFoundEr), answered(rows({3}))});
  // This seed and the next two keep the good listing and let the first row exchange fail in three
  // ways: by an error code, by a break after the header, and in the cipher.
  out.script(target, "select-row-refused", Select, {answered(listing), refused(common::DatabaseEr)});
  out.script(target, "select-row-broken", Select, {answered(listing), broken(ScriptedReply::BrokenAfterHeader)});
  out.script(target, "select-row-cipher-failure", Select, {answered(listing), broken(ScriptedReply::CipherFailure)});
  out.script(target, "select-refused", Select, {refused(common::DatabaseExecuteStatementEr)});

  // The same diagnostic is sent twice, once under a success code and once under DatabaseEr. The
  // body is alike in both seeds, so only the header tells them apart.
  DeleteMessageUserReply deleted;
  deleted.mutable_sql_diag_rec()->set_sqlc(0);
  deleted.mutable_sql_diag_rec()->set_sqlm("1 row deleted");
  out.script(target, "delete-recipient-row", Delete, {answered(deleted)});
  out.script(target, "delete-recipient-row-refused", Delete,
             {refused(common::DatabaseEr, deleted.SerializeAsString())});
  // The reverse of the case above: the header reports success while the diagnostic carries -532
  // and 23504, the pair that the refused folder deletion in windowSeeds() also carries.
  UpdateMessageUserReply updated;
  updated.mutable_sql_diag_rec()->set_sqlc(-532);
  updated.mutable_sql_diag_rec()->set_sqls("23504");
  out.script(target, "update-recipient-row", Update, {answered(updated)});
  out.script(target, "update-recipient-row-no-reply", Update, {broken(ScriptedReply::NoHeader)});
}

// --- the windows ----------------------------------------------------------------------------------

void windowSeeds(Writer &out) {
  const std::string target = "windowreplies";
  // The scenarios, in the order of the fuzz target's table.
  enum {
    // The values run from 0 for Folders to 34 for MessageEditor and go out as the selector byte. A
    // scenario inserted in the middle would change the meaning of each committed seed after it, so
    // additions belong at the end.
    Folders,
    Documents,
    FolderKeys,
    DocumentKeys,
    GroupKeys,
    Users,
    InsertDocument,
    InsertFolder,
    MessageFolders,
    Messages,
    InsertMessageFolder,
    InsertMessage,
    UserGroupsOpen,
    UserGroupsChange,
    HeldDocumentKeys,
    HeldFolderKeys,
    MessageReader,
    DocumentEditor,
    Dictionary,
    ConsoleRefusals,
    BrowserPaste,
    EditorPasteAndDrop,
    // This is number 22. dialogSeeds() writes that number out and counts on from it to
    // MessageSearch, 31, so this stretch must keep both its place and its order.
    RestoreWizard,
    VersionWizard,
    DocumentKeyWizard,
    FolderKeyWizard,
    ResetPasswordWizard,
    SelectUsers,
    SelectDocuments,
    FolderSearch,
    FolderKeySearch,
    MessageSearch,
    HeldDocumentKeysOpened,
    HeldFolderKeysOpened,
    MessageEditor
  };

  SelectFolderReply folders;
  // Folder 11 comes twice, so the list also meets an id it already holds. The names carry markup.
  for (std::uint32_t id : {11, 12, 11}) {
    Folder *folder = folders.add_folder();
    folder->set_folder_id(id);
    folder->set_folder_user_id(Me);
    folder->set_folder_name("Folder <i>" + std::to_string(id) + "</i>");
    *folder->mutable_folder_security_descriptor() = usable(0x7f);
  }
  out.script(target, "document-browser-folders", Folders, {answered(folders)});

  // The first of these, document 21, is used again below: as the document opened from the browser,
  // the one opened under a held key, and the record pasted from the clipboard.
  SelectDocumentReply documents;
  for (std::uint32_t id : {21, 22}) {
    Document *document = documents.add_document();
    document->set_document_id(id);
    document->set_document_user_id(Me);
    document->set_document_folder_id(0);
    document->set_document_name("Document " + std::to_string(id));
    document->set_document_body("<html><body><p>Body</p></body></html>");
    *document->mutable_document_security_descriptor() = usable(0xfff);
  }
  out.script(target, "document-browser-documents", Documents, {answered(documents)});

  SelectFolderKeyReply folderKeys;
  // One counter serves both key lists. It is raised before each use, so the six folder keys get 31
  // to 36 and the six document keys 37 to 42, and no id occurs in both.
  std::uint32_t id = 30;
  for (const SecurityDescriptor &descriptor : descriptors(0x7f))
    *folderKeys.add_folder_key() = folderKey(++id, descriptor);
  out.script(target, "document-browser-folder-keys", FolderKeys, {answered(folderKeys)});
  SelectDocumentKeyReply documentKeys;
  for (const SecurityDescriptor &descriptor : descriptors(0xfff))
    *documentKeys.add_document_key() = documentKey(++id, descriptor);
  out.script(target, "document-browser-document-keys", DocumentKeys, {answered(documentKeys)});
  // A document listed, its keyring asked for (the keyring window opens with its keys), then the
  // document opened (its editor opens with the body).
  SelectDocumentReply opened;
  *opened.add_document() = documents.document(0);
  out.script(target, "document-browser-document-keyring-and-editor", Documents,
             {answered(opened), answered(documentKeys), answered(opened)});
  // The body is the complete key list and could be shown as it is; only the major code says that
  // the request was refused.
  out.script(target, "document-browser-document-keys-refused", DocumentKeys,
             {refused(common::DatabaseEr, documentKeys.SerializeAsString())});

  SelectGroupKeyReply groupKeys;
  for (std::uint32_t group : {41, 42}) {
    GroupKey *key = groupKeys.add_group_key();
    key->set_group_key_group_id(group);
    key->set_group_key_user_id(Me);
    key->set_group_key_group_name("Group " + std::to_string(group));
    *key->mutable_group_key_security_descriptor() = usable(0x3);
  }
  out.script(target, "document-browser-group-keys", GroupKeys, {answered(groupKeys)});

  // Three shapes of name: first and last, the same with a middle name, and an empty last name,
  // which leaves "Nobody" as the whole user name.
  SelectUserReply users;
  *users.add_user() = user(Me, "Adams", "Alice");
  *users.add_user() = user(Other, "Brooks", "Bob", "B.");
  *users.add_user() = user(100009, "", "Nobody");
  out.script(target, "document-browser-users", Users, {answered(users)});

  // Only the new id is set, with no name, owner or dates. The paste seed further down answers its
  // insertion with the same reply.
  InsertDocumentReply insertedDocument;
  insertedDocument.mutable_document()->set_document_id(51);
  out.script(target, "document-browser-insert-document", InsertDocument, {answered(insertedDocument)});
  InsertFolderReply insertedFolder;
  insertedFolder.mutable_folder()->set_folder_id(52);
  out.script(target, "document-browser-insert-folder", InsertFolder, {answered(insertedFolder)});

  SelectMessageFolderReply messageFolders;
  for (std::uint32_t folder : {4, 5}) {
    MessageFolder *record = messageFolders.add_message_folder();
    record->set_message_folder_id(folder);
    record->set_message_folder_user_id(Me);
    // Box 5 lies inside box 4, and box 4 has parent 0, so the two records form a small tree.
    record->set_message_folder_parent_id(folder == 5 ? 4 : 0);
    record->set_message_folder_name("Box " + std::to_string(folder));
  }
  out.script(target, "message-browser-folders", MessageFolders, {answered(messageFolders)});

  vorn::SelectMessageReply messages;
  *messages.add_message() = message(2, Other, 0);
  *messages.add_message() = message(3, Me, 4);
  // Message 1 is the parent of message 2 in the listing, because message() links each id to the
  // one before it.
  vorn::SelectMessageChainReply chain;
  *chain.add_message() = message(1, Other, 0);
  SelectUserReply recipients;
  *recipients.add_user() = user(Me, "Adams", "Alice");
  // The replies answer in this order: the listing, the chain of earlier messages, then two lists
  // of recipients that are alike here.
  out.script(target, "message-browser-messages", Messages,
             {answered(messages), answered(chain), answered(recipients), answered(recipients)});

  InsertMessageFolderReply insertedMessageFolder;
  insertedMessageFolder.mutable_message_folder()->set_message_folder_id(6);
  insertedMessageFolder.mutable_message_folder()->set_message_folder_name("New box");
  out.script(target, "message-browser-insert-folder", InsertMessageFolder, {answered(insertedMessageFolder)});
  vorn::InsertMessageReply insertedMessage;
  *insertedMessage.mutable_message() = message(7, Me, 0);
  out.script(target, "message-browser-insert-message", InsertMessage, {answered(insertedMessage)});

  SelectUserGroupReply groups;
  for (std::uint32_t group : {61, 62}) {
    UserGroup *record = groups.add_user_group();
    record->set_user_group_group_id(group);
    record->set_user_group_user_id(Me);
    record->set_user_group_name("Team " + std::to_string(group));
    record->set_user_group_creation_date("2026-01-02 03:04:05.000000000000");
  }
  InsertUserGroupReply insertedGroup;
  insertedGroup.mutable_user_group()->set_user_group_group_id(63);
  insertedGroup.mutable_user_group()->set_user_group_name("Crew");
  // One reply both adds a member and removes another, so a window that applies it has to handle
  // the two lists together.
  UpdateUserGroupReply changedGroup;
  changedGroup.add_insert_user_id(Other);
  changedGroup.add_delete_user_id(Me);
  out.script(target, "user-group-browser-opens", UserGroupsOpen, {answered(groups), answered(users)});
  // Each change is followed by a list of users: the group is inserted and users come, then the
  // membership changes and users come again.
  out.script(target, "user-group-browser-changes", UserGroupsChange,
             {answered(insertedGroup), answered(users), answered(changedGroup), answered(users)});

  // The reply is the one from the document browser's key seed, all six descriptors included; only
  // the selector differs, and it sends the keys to another window.
  out.script(target, "document-keys-window", HeldDocumentKeys, {answered(documentKeys)});
  out.script(target, "folder-keys-window", HeldFolderKeys, {answered(folderKeys)});
  // A usable held key opened: its document comes (an editor opens under the key), then the
  // key's unopened mark is taken off.
  SelectDocumentKeyReply heldDocumentKey;
  *heldDocumentKey.add_document_key() = documentKey(21, usable(0xfff));
  // Document 21 is the one that the held key above names, so key and document fit together.
  SelectDocumentReply keyDocument;
  *keyDocument.add_document() = documents.document(0);
  out.script(target, "document-keys-window-opened", HeldDocumentKeysOpened,
             {answered(heldDocumentKey), answered(keyDocument), answered(keyDocument)});
  SelectFolderKeyReply heldFolderKey;
  *heldFolderKey.add_folder_key() = folderKey(31, usable(0x7f));
  out.script(target, "folder-keys-window-opened", HeldFolderKeysOpened, {answered(heldFolderKey), answered(folders)});

  vorn::SelectMessageReply openedMessage;
  *openedMessage.add_message() = message(2, Other, 0);
  out.script(target, "message-reader", MessageReader,
             {answered(openedMessage), answered(recipients), answered(recipients), answered(documentKeys),
              answered(insertedMessage), answered(insertedMessage)});

  // A body naming a device as its picture: the reader must show it missing, never read it.
  vorn::SelectMessageReply devicePicture;
  *devicePicture.add_message() = message(2, Other, 0);
  devicePicture.mutable_message(0)->set_message_body("<p>look<img src=\"/dev/zero\"></p>");
  // message() fills in a chain cache; with it cleared, the body that holds the picture is the only
  // body text left in the message.
  devicePicture.mutable_message(0)->clear_message_chain_cache();
  out.script(target, "message-reader-device-picture", MessageReader, {answered(devicePicture)});

  SelectDocumentWebpageReply pages;
  // A secure address, a plain one and a text that is no address. Each description repeats its
  // address after a b tag that is never closed.
  for (const char *address : {"https://a.example.org/", "http://plain.example.org/", "not an address"}) {
    DocumentWebpage *page = pages.add_document_webpage();
    page->set_document_webpage_document_id(21);
    page->set_document_webpage_url(address);
    page->set_document_webpage_description(std::string("About <b>") + address);
  }
  SelectDocumentReply revisions;
  // Two revisions of the same document 21. The second has a text that is no date, both as its
  // modification date and as its start.
  for (const char *start : {"2026-02-03 04:05:06.000000000000", "not a date"}) {
    Document *revision = revisions.add_document();
    revision->set_document_id(21);
    revision->set_document_name("Plan");
    revision->set_document_modification_date(start);
    revision->set_sys_start(start);
  }
  // The accented letter is the single byte 0xe9, which does not form valid UTF-8 before a "<". The
  // text can therefore be read only by following the character set that the meta tag declares.
  SelectDocumentReply revisionBody;
  revisionBody.add_document()->set_document_body(
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
      "<body><p>caf\xe9</p><table><tr><td>1</td></tr></table></body></html>");
  out.script(target, "document-editor-web-pages-and-revisions", DocumentEditor,
             {answered(pages), answered(revisions), answered(revisionBody)});
  SelectDocumentReply deviceRevision;
  deviceRevision.add_document()->set_document_body("<html><body><p>look<img src=\"/dev/zero\"></p></body></html>");
  out.script(target, "document-editor-revision-device-picture", DocumentEditor,
             {answered(pages), answered(revisions), answered(deviceRevision)});

  // A message of the user's being written: its attachment and parent load as the editor opens,
  // the To recipients are chosen (the field's recipients, the home groups' and user groups'
  // members offered), the attachment's keys checked, the body saved and the message discarded
  // (refused: others refer to it); then replies to updates of the message, a detached and an
  // attached document, and a deletion, each request picked by the minor code.
  SelectGroupReply homeGroups;
  Group *homeGroup = homeGroups.add_group();
  homeGroup->set_group_id(41);
  homeGroup->set_group_name("Group 41");
  vorn::SelectMessageReply parent;
  *parent.add_message() = message(2, Other, 0);
  // The outcomes for requests 0 to 2 carry the request itself as their bytes (the update, the
  // detached and the attached document); the one for request 3 carries the diagnostic of a refused
  // deletion.
  vorn::UpdateMessageRequest draftUpdate;
  *draftUpdate.mutable_message() = message(7, Me, 4);
  draftUpdate.mutable_message()->set_message_body("<p>draft</p>");
  DeleteMessageDocumentRequest detached;
  detached.mutable_message_document()->set_message_document_message_id(7);
  detached.mutable_message_document()->set_message_document_document_id(21);
  InsertMessageDocumentRequest attached;
  attached.mutable_message_document()->set_message_document_message_id(7);
  attached.mutable_message_document()->set_message_document_document_id(22);
  auto onRequest = [](int request, ScriptedReply reply) {
    // The minor code is used here as a number from 0 to 3 and not as an error. It is set last,
    // over what answered() or refused() put there, while the major code stays: request 2 still
    // comes with DatabaseEr.
    reply.minorErcode = static_cast<common::Ercode>(request);
    return reply;
  };
  // Only sqls is set, whereas the folder refusal below sets sqlc as well. Code that explains a
  // refusal therefore meets the state both with and without the number.
  vorn::DeleteMessageReply stillReferenced;
  stillReferenced.mutable_sql_diag_rec()->set_sqls("23504");
  SelectUserGroupReply ownGroups;
  *ownGroups.add_user_group() = groups.user_group(0);
  // Replies are used up strictly in order, so each entry has to stand where the editor makes that
  // request; one entry added or dropped shifts all those after it. The empty SelectUserReply
  // entries are lists with nobody in them, and they still take up their exchange.
  out.script(target, "message-editor", MessageEditor,
             {answered(opened),
              answered(parent),
              answered(recipients),
              answered(SelectUserReply()),
              answered(SelectUserReply()),
              answered(homeGroups),
              answered(users),
              answered(ownGroups),
              answered(users),
              answered(SelectUserReply()),
              answered(SelectUserReply()),
              answered(users),
              answered(documentKeys),
              answered(SelectUserReply()),
              refused(common::DatabaseEr),
              refused(common::DatabaseEr, stillReferenced.SerializeAsString()),
              onRequest(0, answered(draftUpdate)),
              onRequest(1, answered(detached)),
              onRequest(2, refused(common::DatabaseEr, attached.SerializeAsString())),
              onRequest(3, refused(common::DatabaseEr, stillReferenced.SerializeAsString()))});

  SelectDictionaryReply dictionary;
  // A plain word, one with a two-byte UTF-8 letter, an empty one and one with a space. The record
  // type needs its leading colons below because the enumerator Dictionary hides the name in this
  // function.
  for (const char *word : {"quorvane", "na\xc3\xafve", "", "two words"}) {
    ::Dictionary *row = dictionary.add_dictionary();
    row->set_dictionary_user_id(Me);
    row->set_dictionary_word(word);
  }
  out.script(target, "console-dictionary", Dictionary, {answered(dictionary)});

  // The refusals of deletions the console explains: the minor code picks the deletion (a
  // folder, a message folder, a message), the reply says why.
  DeleteFolderReply notEmpty;
  notEmpty.mutable_sql_diag_rec()->set_sqlc(-532);
  notEmpty.mutable_sql_diag_rec()->set_sqls("23504");
  vorn::DeleteMessageReply referenced;
  referenced.mutable_sql_diag_rec()->set_sqls("23504");
  ScriptedReply folderRefused = refused(common::DatabaseEr, notEmpty.SerializeAsString());
  // A copy of the folder's refusal with the same body and major code. The minor code alone makes
  // it a message folder's: NoEr, as refused() sets it, stays for the folder, 1 marks the message
  // folder and 2 the message.
  ScriptedReply messageFolderRefused = folderRefused;
  messageFolderRefused.minorErcode = static_cast<common::Ercode>(1);
  ScriptedReply messageRefused = refused(common::DatabaseEr, referenced.SerializeAsString());
  messageRefused.minorErcode = static_cast<common::Ercode>(2);
  out.script(target, "console-refusals", ConsoleRefusals, {folderRefused, messageFolderRefused, messageRefused});

  // Data another program offers, the minor code picking its format: a document record
  // pasted into the document browser, whose copy is then inserted; HTML pasted and dropped
  // into the document editor, and secure addresses dropped on its web pages (a drop that
  // holds any other address is refused as it enters).
  auto offered = [](int format, const std::string &bytes) {
    // Not a reply from the server: the kind and the major code keep their defaults, the minor code
    // is the index of the format, and the bytes are the offered data as they are.
    ScriptedReply outcome;
    outcome.minorErcode = static_cast<common::Ercode>(format);
    outcome.bytes = bytes;
    return outcome;
  };
  // The position of each name is the number written, so FolderFormat holds place 1 and keeps
  // TextFormat at 2, HtmlFormat at 3 and UriListFormat at 4.
  enum { DocumentFormat, FolderFormat, TextFormat, HtmlFormat, UriListFormat };
  // The first entry is the data on the clipboard, and the second answers the insertion that the
  // paste leads to.
  out.script(target, "document-browser-paste", BrowserPaste,
             {offered(DocumentFormat, documents.document(0).SerializeAsString()), answered(insertedDocument)});
  // The address list ends each line with carriage return and line feed, as the URI list format
  // asks, and its second address has a query and a fragment.
  out.script(target, "document-editor-paste-and-drop", EditorPasteAndDrop,
             {offered(HtmlFormat, "<p>pasted <img src=\"pictures:x.png\"> <b>text</b></p>"),
              offered(TextFormat, "dropped text"),
              offered(UriListFormat, "https://a.example.org/\r\nhttps://b.example.org/x?y=1#z\r\n")});
}

// The wizards, selection dialogs and search dialogs: what their pages and lists select.
void dialogSeeds(Writer &out) {
  const std::string target = "windowreplies";
  enum {
    // Has to equal the value of the same name in windowSeeds(), since both functions write seeds
    // for one target and the selector picks the scenario. The names after it count on to 31.
    RestoreWizard = 22,
    VersionWizard,
    DocumentKeyWizard,
    FolderKeyWizard,
    ResetPasswordWizard,
    SelectUsers,
    SelectDocuments,
    FolderSearch,
    FolderKeySearch,
    MessageSearch
  };
  SelectFolderReply folders;
  Folder *folder = folders.add_folder();
  folder->set_folder_id(11);
  folder->set_folder_user_id(Me);
  folder->set_folder_name("Folder 11");
  SelectDocumentReply documents;
  for (std::uint32_t id : {21, 22}) {
    Document *document = documents.add_document();
    document->set_document_id(id);
    document->set_document_user_id(Me);
    // The documents lie in folder 11, the folder listed above, whereas those of windowSeeds() lie
    // in folder 0. A dialog that opens the folder gets documents that belong to it.
    document->set_document_folder_id(11);
    document->set_document_name("Document " + std::to_string(id));
    document->set_document_creation_date("2026-01-02 03:04:05.000000000000");
    document->set_document_modification_date("2026-02-03 04:05:06.000000000000");
    document->set_sys_start("2026-02-03 04:05:06.000000000000");
    // Document 21 has a readable end to its period, and document 22 a text that is no date.
    document->set_sys_end(id == 21 ? "2026-03-03 04:05:06.000000000000" : "not a date");
  }
  SelectUserReply users;
  *users.add_user() = user(Me, "Adams", "Alice");
  *users.add_user() = user(Other, "Brooks", "Bob", "B.");
  SelectUserGroupReply groups;
  UserGroup *group = groups.add_user_group();
  group->set_user_group_group_id(61);
  group->set_user_group_user_id(Me);
  group->set_user_group_name("Team 61");
  SelectDocumentKeyReply documentKeys;
  *documentKeys.add_document_key() = documentKey(21, usable(0xfff));
  vorn::SelectMessageReply messages;
  *messages.add_message() = message(2, Other, 0);
  *messages.add_message() = message(3, Me, 4);

  out.script(target, "restore-wizard", RestoreWizard,
             {answered(folders), answered(documents), answered(documents), answered(documents)});
  // A deleted document, the place of its last revision, its revisions (the first one's body
  // shown), then another folder chosen for it: the folders listed and one opened.
  SelectDocumentReply deleted;
  *deleted.add_document() = documents.document(0);
  // The closing SelectDocumentReply is empty, so the folder that is opened last holds no
  // documents. The four replies before the folders are the same one-document list, each time in
  // another role.
  out.script(target, "restore-wizard-into-folder", RestoreWizard,
             {answered(deleted), answered(deleted), answered(deleted), answered(deleted), answered(folders),
              answered(folders), answered(folders), answered(SelectDocumentReply())});
  out.script(target, "version-wizard", VersionWizard, {answered(documents), answered(documents)});
  out.script(target, "document-key-wizard", DocumentKeyWizard,
             {answered(groups), answered(users), answered(users), answered(users)});
  out.script(target, "folder-key-wizard", FolderKeyWizard, {answered(groups), answered(users), answered(users)});
  // Only the user is set. The key elements that the server component's logon seeds carry are left
  // out here.
  AuthenticateUserReply logon;
  *logon.mutable_user() = user(Me, "Adams", "Alice");
  out.script(target, "reset-password-wizard", ResetPasswordWizard, {answered(logon), answered(users)});
  out.script(target, "reset-password-wizard-refused", ResetPasswordWizard, {refused(common::DatabaseEr)});
  out.script(target, "select-users", SelectUsers, {answered(groups), answered(users), answered(users)});
  out.script(target, "select-documents", SelectDocuments,
             {answered(folders), answered(documents), answered(folders), answered(documents)});
  // A folder opened in the documents dialog, then all its documents taken in.
  out.script(target, "select-documents-included", SelectDocuments,
             {answered(folders), answered(folders), answered(documents), answered(documents)});
  out.script(target, "folder-document-search", FolderSearch, {answered(documents), answered(documents)});
  out.script(target, "folder-key-document-search", FolderKeySearch, {answered(documentKeys)});
  out.script(target, "message-search", MessageSearch, {answered(messages), answered(messages)});
}

// --- the audit trail -------------------------------------------------------------------------------

void auditSeeds(Writer &out) {
  const std::string target = "audit";
  // The operations, in the order of the fuzz target's tables: the audit requests, then the
  // audited replies.
  enum {
    // Only the operations that have a seed are named, so the numbers have gaps and are written
    // out. They must match the positions in the target's tables.
    CopyDocument = 0,
    PasteMessage = 7,
    Logon = 10,
    DeleteDocument = 11,
    InsertDocument = 17,
    InsertMessage = 21,
    SelectDocument = 23,
    SelectUser = 26,
    UpdateMessage = 30
  };
  // The request: its minor opcode in the major code byte.
  auto request = [](const google::protobuf::MessageLite &message, common::Opcode minorOpcode = common::NoOp) {
    // The first entry of each audit script is the request and not something the server said. The
    // seeds for copying and pasting end with it; in the others the reply to be audited follows as
    // the second entry.
    ScriptedReply outcome;
    outcome.majorErcode = static_cast<common::Ercode>(minorOpcode);
    outcome.bytes = message.SerializeAsString();
    return outcome;
  };
  Document document;
  document.set_document_id(42);
  document.set_document_folder_id(3);
  // A bar, an equals sign, a backslash and a line feed: characters that would break up a
  // delimited, line-based record unless they are escaped.
  document.set_document_name("Q3 plan|with=bars\\and\nlines");
  LogEventCopyDocumentToClipboardRequest copy;
  *copy.mutable_document() = document;
  copy.set_size(1834);
  out.script(target, "copy-document", CopyDocument, {request(copy)});
  vorn::LogEventPasteMessageFromClipboardRequest paste;
  *paste.mutable_message() = message(40, Me, 0);
  paste.set_size(3);
  // The top bit of the selector is a flag beside the operation: 7 | 0x80 gives 0x87. The operation
  // numbers named here end at 30 and leave that bit free.
  out.script(target, "paste-message-no-details", PasteMessage | 0x80, {request(paste)});

  AuthenticateUserReply logon;
  *logon.mutable_user() = user(Me, "Adams", "Alice");
  // An empty message serializes to no bytes whatever its type, so a reply type can stand in the
  // request's place here. The other seeds that pass a freshly made message do the same.
  out.script(target, "logon", Logon, {request(AuthenticateUserReply()), answered(logon)});
  out.script(target, "logon-refused", Logon, {request(AuthenticateUserReply()), refused(common::ServiceBadPasswordEr)});
  DeleteDocumentRequest deleted;
  *deleted.mutable_document() = document;
  out.script(target, "delete-document", DeleteDocument, {request(deleted), answered(DeleteDocumentRequest())});
  InsertDocumentRequest inserted;
  *inserted.mutable_document() = document;
  InsertDocumentReply insertedReply;
  insertedReply.mutable_document()->set_document_id(51);
  // common::CopyDocument is the opcode that marks this insertion as a copy. The name has to be
  // qualified, because CopyDocument alone is operation 0 of the enum above.
  out.script(target, "insert-document-copy", InsertDocument,
             {request(inserted, common::CopyDocument), answered(insertedReply)});
  vorn::InsertMessageRequest insertedMessage;
  *insertedMessage.mutable_message() = message(7, Me, 0);
  vorn::InsertMessageReply insertedMessageReply;
  *insertedMessageReply.mutable_message() = message(7, Me, 0);
  out.script(target, "insert-message", InsertMessage, {request(insertedMessage), answered(insertedMessageReply)});
  SelectDocumentReply selected;
  *selected.add_document() = document;
  out.script(target, "select-document-open", SelectDocument,
             {request(DocumentKey(), common::OpenDocument), answered(selected)});
  SelectUserReply users;
  *users.add_user() = user(Me, "Adams", "Alice");
  *users.add_user() = user(Other, "Brooks", "Bob", "B.");
  out.script(target, "select-user", SelectUser, {request(SelectUserReply()), answered(users)});
  vorn::UpdateMessageRequest updated;
  *updated.mutable_message() = message(7, Me, 0);
  out.script(target, "update-message-refused", UpdateMessage, {request(updated), refused(common::DatabaseEr)});
}

// --- keys, regions and bodies ------------------------------------------------------------------------

void keySeeds(Writer &out) {
  const std::string target = "keys";
  // Each key moves the clock on by five steps. For key 5 the step value is 3 * 25 = 75; the target
  // divides it by 3 again and adds 25 * 16 = 400 hours to 7 March, which gives 23 March, 16:00.
  // The value has to stay below 0x80, where the passcode bit begins.
  int n = 0;
  for (const SecurityDescriptor &descriptor : descriptors(0xfff)) {
    // Selector: the kind (0 document, 1 folder), a step of the clock, the passcode check.
    const unsigned step = 3 * static_cast<unsigned>(n * 5);
    // Descriptors 2 and 5 have a password, so only their keys ask for the slow passcode check.
    const unsigned check = descriptor.password().empty() ? 0 : 0x80;
    // The selector goes in as a counted character, since for key 0 it is a zero byte, which a
    // plain C string could not hold.
    out.raw(target, "document-key-" + std::to_string(n),
            std::string(1, static_cast<char>(step | check)) + documentKey(21, descriptor).SerializeAsString());
    // Adding 1 changes the remainder by 3 from 0 to 1, which picks the folder key, and leaves the
    // quotient alone: 75 and 76 both give step 25. The two seeds of a pair are therefore read at
    // the same moment.
    out.raw(target, "folder-key-" + std::to_string(n),
            std::string(1, static_cast<char>((step + 1) | check)) + folderKey(31, descriptor).SerializeAsString());
    ++n;
  }
  // Regions: two bytes of time of day, then the name.
  for (std::string region : {"America/New_York", "Europe/Berlin", "Australia/Lord_Howe", "UTC", "Nowhere/Else"}) {
    // The selector comes first: 2 picks the region case at the clock's first moment. Then 0x08 and
    // 0x1e give 8 hours and 30 minutes, so the target builds the times 08:30:00 and 15:29:59 for
    // the region.
    const std::string bytes = std::string("\x02\x08\x1e", 3) + region;
    // A slash in a file name would be taken for a folder, so it becomes a dash. This has to come
    // after the bytes are built, because the input needs the region's real name; the loop variable
    // is a copy for that reason.
    std::replace(region.begin(), region.end(), '/', '-');
    out.raw(target, "region-" + region, bytes);
  }
}

// The bytes of these seeds are the body itself, with no selector in front. The first group shows
// encodings and markup of many kinds, the second goes past the limits on a whole body, and the
// last holds inputs that took long to lay out.
void bodySeeds(Writer &out) {
  const std::string target = "htmlbody";
  out.raw(target, "utf8", "<html><body><p>na\xc3\xafve <b>bold</b></p><hr><br></body></html>");
  out.raw(target, "latin1-meta",
          "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\"></head>"
          "<body>caf\xe9</body></html>");
  // The bytes ff fe mark little-endian UTF-16. Its ASCII letters each bring a zero byte, so the
  // length is passed: a plain literal would end at the first zero.
  out.raw(target, "utf16-bom", std::string("\xff\xfe<\0p\0>\0x\0<\0/\0p\0>\0", 16));
  out.raw(target, "table-image-list",
          "<table border=1><tr><td colspan=2>a</td></tr><tr><td>b</td><td><img src=\":/icons/x.png\" "
          "width=16></td></tr></table><ul><li>one<li>two</ul><a href=\"https://example.org\">link</a>");
  out.raw(target, "plain", "just text, no markup");
  // Oversized widths as a percentage, as a plain number and in exponent form, next to a negative
  // height, with the pictures inside three nested tables.
  out.raw(target, "nested-tables-picture-wider-than-the-layout",
          "<table><tr><td><table width=99999999%><tr><td width=99999999><table><tr><td>"
          "<img src=\":/icons/32x32/calendar.png\" width=99999999> words<img width=1e9 height=-1e9>"
          "</td><td>y</td></tr></table></td></tr></table></td></tr></table>");
  // The pictures come from three kinds of source: the pictures: prefix, a local file address and a
  // resource path. Around them stand right-to-left text, a floating block, a page break, a list
  // that starts at 5 and a cell that spans more rows than there are.
  out.raw(target, "pictures-styles-frames",
          "<html><head><style>p{margin-top:4px;text-indent:12px}</style></head><body dir=\"rtl\">"
          "<img src=\"pictures:chart.png\" width=20 height=20><img src=\"file:///etc/passwd\">"
          "<img src=\":/icons/32x32/calendar.png\"><div style=\"float:right;width:50%\">side</div>"
          "<p style=\"page-break-before:always;-qt-block-indent:3\">x</p><ol type=a start=5><li>five</ol>"
          "<table width=\"100%\"><caption>c</caption><thead><tr><th rowspan=3>h</th></tr></thead></table>"
          "</body></html>");
  // Some values show only once escapes are decoded: in CSS, \61 is the letter a, so d\61ta reads
  // as data, and &#57; is the character reference for the digit 9. Code that looks at the markup
  // as written sees neither.
  out.raw(target, "style-sizes-out-of-bounds",
          "<style>p { font-size: 1000px; line-height: 10000px; margin: 1e9px; letter-spacing: 1e9px }</style>"
          "<p style=\"font-size:1\\0000000px; width: 99999999%; background-image: url(d\\ata:x)\">words</p>"
          "<style>td { width: &#57;99999999px; background-image: url(\"d\\61ta:x\") }</style>");
  // Two pictures in each of 600 rounds, 1200 in all, half of them inline data and half resource
  // paths.
  std::string pictures;
  for (int picture = 0; picture < 600; ++picture)
    pictures += "picture <img src=\"data:image/png;base64,AAAA\"><img src=\":/icons/x.png\">";
  out.raw(target, "pictures-past-the-bounds", pictures);

  // Bodies past the budgets of the whole body, each within every bound of one element: sizes that
  // add up past the layout's range (or a printer's), counts, runs that never wrap or never end a
  // character, and a style that hides text.
  const auto repeated = [](const std::string &unit, int count) {
    std::string text;
    text.reserve(unit.size() * static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
      text += unit;
    return text;
  };
  // Each picture declares a height of 100000, so the heights add up to 1,000,000 for 10 of them
  // and 8,400,000 for 84. The 900 tables after them reach 90,000,000.
  const std::string tallPicture = "<p>p<img src=\"pictures:tall.png\" height=\"100000\"></p>";
  out.raw(target, "budget-pictures-10-tall", repeated(tallPicture, 10));
  out.raw(target, "budget-pictures-84-tall", repeated(tallPicture, 84));
  out.raw(target, "budget-tables-900-tall", repeated("<table height=\"100000\"><tr><td>t</td></tr></table>", 900));
  // The margin stands once in the style sheet and applies to 9000 paragraphs whose own markup
  // shows no size. The height of such a body cannot be found by adding up attributes.
  out.raw(target, "budget-style-sheet-margins", "<style>*{margin:1000px}</style>" + repeated("<p>x</p>", 9000));
  // An em is the font's size, so the number 1000 stands for many times as many pixels.
  out.raw(target, "budget-margins-in-em", repeated("<p style=\"margin:1000em\">x</p>", 400));
  // The paragraphs are never closed; each p tag ends the one before. At 1000 pixels a line, 8400
  // of them come to 8,400,000, the same sum as the 84 pictures.
  out.raw(target, "budget-line-heights", "<style>p{line-height:1000px}</style>" + repeated("<p>x", 8400));
  out.raw(target, "budget-cell-padding", "<table cellpadding=10000000 cellspacing=10000000 border=10000000><tr><td>c");
  out.raw(target, "budget-list-items", "<ul>" + repeated("<li>", 20000));
  // 100 rows of 100 cells make 10,000 cells, although neither a row nor the number of rows is
  // large by itself. The seed after it puts 20,000 cells into one row.
  out.raw(target, "budget-table-100-by-100", "<table>" + repeated("<tr>" + repeated("<td>c", 100), 100));
  out.raw(target, "budget-row-of-cells", "<table><tr>" + repeated("<td>", 20000));
  // Only 2000 cells are written, but each spans 100 columns: a row is 10,000 columns wide, and 20
  // rows cover 200,000 places in the grid.
  out.raw(target, "budget-rows-spanning", "<table>" + repeated("<tr>" + repeated("<td colspan=100>", 100), 20));
  out.raw(target, "budget-line-breaks", "<p>start" + repeated("<br>", 10100) + "end");
  // 32,768 words of five characters make a line of 163,840 characters, which the pre tag keeps
  // from wrapping.
  out.raw(target, "budget-preformatted-line", "<pre>" + repeated("word ", 1 << 15));
  out.raw(target, "budget-tabs-preformatted", "<p style=\"white-space:pre\">x" + std::string(1 << 17, '\t') + "y");
  // The two bytes are the combining acute accent, U+0301. All 65,536 of them attach to the one
  // letter a, so the text has no character boundary to break at.
  out.raw(target, "budget-combining-marks", "<p>a" + repeated("\xcc\x81", 1 << 16));
  // 3000 times 18 characters put 54,000 into a single cell, text that cannot fit on one printed
  // page.
  out.raw(target, "budget-printed-cell", "<table><tr><td>" + repeated("lorem ipsum dolor ", 3000));
  // The same property hides text in two ways, once in the element's own style and once by a rule
  // in a style sheet that follows.
  out.raw(target, "style-hiding-text",
          "<p style=\"-qt-paragraph-type:empty\">hidden</p><style>p{-qt-paragraph-type:"
          "empty}</style><p>hidden too</p>");

  // Each kind of body the budgets read from the markup let through, at the smallest size whose
  // run took more than a second of processor time before the budgets bounded what the toolkit
  // made of it (measured on a loaded machine): margins of rules, blocks that line feeds and
  // paragraph separators make, words in columns narrower than a word, formats and inline
  // elements, and line breaks, slow but bounded. (Pictures at their own size, and pictures costly
  // to decode together, need picture files the target has none of.)
  const auto numbered = [](const std::string &before, const std::string &after, int count) {
    // Puts a running number into each unit, so that no two are alike: the font families become f0,
    // f1, f2 and so on, and no span can share its format with another.
    std::string text;
    for (int i = 0; i < count; ++i)
      text += before + std::to_string(i) + after;
    return text;
  };
  out.raw(target, "slow-rules-with-margins", "<style>hr{margin:1000px}</style>" + repeated("<hr>", 693));
  // With pre-wrap each line feed in the text ends a line, so a single paragraph tag gives 4170
  // lines. The next seed does the same with pre-line, set by a style sheet.
  out.raw(target, "slow-pre-wrap-lines", "<p style=\"white-space:pre-wrap\">" + repeated("x\n", 4170) + "</p>");
  out.raw(target, "slow-pre-line-lines", "<style>p{white-space:pre-line}</style><p>" + repeated("x\n", 7283) + "</p>");
  // The three bytes are U+2029, the paragraph separator: it splits the text into paragraphs with
  // no tag to count.
  out.raw(target, "slow-paragraph-separators", "<p>" + repeated("x\xe2\x80\xa9", 3331) + "</p>");
  out.raw(target, "slow-words-in-a-narrow-table",
          "<table width=\"1\"><tr><td>" + repeated("w ", 15330) + "</td></tr></table>");
  // The first cell asks for a width of 100000, so the second has to lay out its 95,762 words in
  // what is left. In the seed before, the table's own width of 1 makes the column narrow.
  out.raw(target, "slow-words-beside-a-wide-cell",
          "<table><tr><td width=100000>c</td><td>" + repeated("w ", 95762) + "</td></tr></table>");
  out.raw(target, "slow-words-under-a-margin", "<p style=\"margin-left:1000px\">" + repeated("w ", 136710) + "</p>");
  out.raw(target, "slow-words-under-an-indent", "<p style=\"-qt-block-indent:1000\">" + repeated("w ", 18255) + "</p>");
  out.raw(target, "slow-font-families", numbered("<span style=\"font-family:f", "\">w</span>", 3753));
  out.raw(target, "slow-links", "<p>" + repeated("<a href=\"x\">w</a> ", 3846) + "</p>");
  std::string colours = "<p>";
  // Room for the hash sign, six hex digits and the closing zero.
  char colour[8];
  for (int span = 0; span < 7120; ++span) {
    // Multiplying by 83 spreads the colours: span 1 gives #000053 and the last, 7119, gives
    // #09041d. The products stay below 0x1000000, so no colour comes twice; the remainder keeps
    // the text to six digits should the count grow.
    std::snprintf(colour, sizeof colour, "#%06x", span * 83 % 0x1000000);
    colours += std::string("<span style=\"color:") + colour + "\">w</span>";
  }
  out.raw(target, "slow-colours", colours + "</p>");
  out.raw(target, "slow-line-breaks", "<p>start" + repeated("<br>", 126015) + "end</p>");
}

}  // namespace

// --- listing --------------------------------------------------------------------------------

// The listing target reads its input as a select-document reply: replies as the server gives
// them, and each way of writing the wire format that the library's parse refuses, or accepts
// although a reader by hand might not (long tags, lengths and varints, wire types, groups,
// nesting to the recursion limit).
void listingSeeds(Writer &out) {
  const std::string target = "listing";
  // Writes seven bits a byte, lowest first, with the top bit set on each byte but the last: 300
  // becomes 0xac 0x02. It gives the shortest form, so the overlong forms below are written out by
  // hand.
  const auto varint = [](std::uint64_t value) {
    std::string bytes;
    while (value >= 0x80) {
      bytes += static_cast<char>((value & 0x7f) | 0x80);
      value >>= 7;
    }
    return bytes + static_cast<char>(value);
  };
  // Field number and wire type in one varint: field 11 with type 2 is 11 * 8 + 2 = 0x5a. From
  // field 16 on a tag needs two bytes, as the unknown fields 98 and 99 do.
  const auto tag = [&varint](int field, int wireType) {
    return varint((static_cast<std::uint64_t>(field) << 3) | static_cast<std::uint64_t>(wireType));
  };
  const auto delimited = [&](int field, const std::string &contents) {
    return tag(field, 2) + varint(contents.size()) + contents;
  };
  // Opens the given number of groups and then closes them all, so the number is the depth of
  // nesting: groups(2) is 0x2b 0x2b 0x2c 0x2c.
  const auto groups = [&tag](int count) {
    std::string bytes;
    for (int i = 0; i < count; ++i)
      bytes += tag(5, 3);
    for (int i = 0; i < count; ++i)
      bytes += tag(5, 4);
    return bytes;
  };
  // Takes the size because several of the byte strings contain a zero, where a plain literal would
  // end.
  const auto raw = [](const char *text, std::size_t size) { return std::string(text, size); };

  Document document;
  document.set_document_id(42);
  document.set_document_user_id(Me);
  document.set_document_folder_id(3);
  document.set_document_name("Q3 plan");
  document.set_document_creation_date("2026-06-17 11:00:00.000000000000");
  *document.mutable_document_security_descriptor() = usable(0xfff);
  // Each record is copied into the reply as it stands, so one Document, changed in between, serves
  // for both. After the second copy it holds document 43, which is the record written on its own
  // below.
  SelectDocumentReply reply;
  reply.mutable_sql_diag_rec()->set_sqlm("ok");
  *reply.add_document() = document;
  document.set_document_id(43);
  document.set_document_name("Minutes");
  *reply.add_document() = document;
  out.raw(target, "two-documents", reply.SerializeAsString());
  // A bare record and not a reply, because the target also reads its whole input as one document's
  // packed bytes.
  out.raw(target, "one-document-record", document.SerializeAsString());

  // Two bytes, 0x50 0x05: field 10 as a varint with the value 5. It is the smallest record used
  // here, and most seeds below wrap it in field 11 to see whether it is still found beside the odd
  // part.
  const std::string id = tag(10, 0) + "\x05";
  // The low bits of this tag and the next two give 0x5a, the usual tag of a record. Here the fifth
  // byte, 0x10 shifted by 28, sets bit 32, past what a 32-bit tag holds; the longer two add only
  // zero bits.
  out.raw(target, "tag-5-bytes", raw("\xda\x80\x80\x80\x10", 5) + varint(id.size()) + id);
  out.raw(target, "tag-6-bytes", raw("\xda\x80\x80\x80\x80\x00", 6) + varint(id.size()) + id);
  out.raw(target, "tag-10-bytes", raw("\xda\x80\x80\x80\x80\x80\x80\x80\x80\x00", 10) + varint(id.size()) + id);
  // The value is 2, the true size of the record, padded to five bytes. The fifth byte then varies:
  // 0x10 adds 2 to the power of 32, and 0x08 adds 2 to the power of 31, which no longer fits a
  // signed 32-bit size. The six-byte form is 2 again.
  out.raw(target, "length-5-bytes", tag(11, 2) + raw("\x82\x80\x80\x80\x00", 5) + id);
  out.raw(target, "length-5-bytes-past-2-31", tag(11, 2) + raw("\x82\x80\x80\x80\x10", 5) + id);
  out.raw(target, "length-5-bytes-fifth-0x08", tag(11, 2) + raw("\x82\x80\x80\x80\x08", 5) + id);
  out.raw(target, "length-6-bytes", tag(11, 2) + raw("\x82\x80\x80\x80\x80\x00", 6) + id);
  // The tenth byte lands at bit 63, so only the lowest of its seven bits fits in 64. The seed
  // after this one is a byte longer than the ten that a 64-bit value can need.
  out.raw(target, "varint-10-bytes-past-2-64",
          delimited(11, tag(10, 0) + raw("\x85\x80\x80\x80\x80\x80\x80\x80\x80\x7f", 10)));
  out.raw(target, "varint-11-bytes",
          delimited(11, tag(10, 0) + raw("\x85\x80\x80\x80\x80\x80\x80\x80\x80\x80\x01", 11)));
  // The wire format defines types 0 to 5 only. Type 6 stands here beside the record, and the next
  // seed puts type 7 inside it.
  out.raw(target, "wire-type-6", tag(99, 6) + delimited(11, id));
  out.raw(target, "wire-type-7-in-record", delimited(11, id + tag(99, 7) + "\x01"));
  // Field numbers start at 1, so a tag with number 0 is malformed even though its varint reads
  // well.
  out.raw(target, "field-0", delimited(11, id + tag(0, 0) + "\x01"));
  // A fixed64 value takes eight bytes and the reply ends after seven.
  out.raw(target, "fixed64-cut-off", delimited(11, id) + tag(99, 1) + "abcdefg");
  out.raw(target, "fixed64-past-record", delimited(11, id + tag(99, 1) + "abc") + tag(98, 0) + "\x01");
  // The unknown field claims three bytes, but the record ends right after its length. Exactly
  // three bytes follow in the reply, so a reader that checks against the reply's end instead of
  // the record's would swallow the next field and go on.
  out.raw(target, "unknown-field-past-record", delimited(11, id + tag(99, 2) + "\x03") + tag(98, 0) + "\x01");
  // A well-formed unknown group with a four-byte field inside, which has to be skipped to reach
  // the record. The next seed closes field 99 with the end tag of field 98.
  out.raw(target, "group", tag(99, 3) + tag(98, 5) + "abcd" + tag(99, 4) + delimited(11, id));
  out.raw(target, "group-other-end", tag(99, 3) + tag(98, 4) + delimited(11, id));
  // These pairs stand on both sides of the library's default nesting limit of 100. A record around
  // the groups uses up one level and a descriptor inside it another, hence 100 and 101, then 99
  // and 100, then 98 and 99.
  out.raw(target, "groups-100", groups(100) + delimited(11, id));
  out.raw(target, "groups-101", groups(101) + delimited(11, id));
  out.raw(target, "groups-99-in-record", delimited(11, id + groups(99)));
  out.raw(target, "groups-100-in-record", delimited(11, id + groups(100)));
  out.raw(target, "groups-98-in-descriptor", delimited(11, id + delimited(20, groups(98))));
  out.raw(target, "groups-99-in-descriptor", delimited(11, id + delimited(20, groups(99))));
  // Bare records again, for the reading of the input as one document: with no reply around them,
  // the groups themselves may go to 100.
  out.raw(target, "record-groups-100", id + groups(100));
  out.raw(target, "record-groups-101", id + groups(101));
  // The descriptor's own length is right, but a field within it claims 127 bytes and has none. The
  // fault lies one level below the record, so walking the record's own fields does not meet it.
  out.raw(target, "record-descriptor-not-parsing", id + delimited(20, tag(11, 2) + "\x7f"));
}

int main(int argc, char **argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  // Running this again writes over the seeds of the same names and removes nothing, so files from
  // renamed seeds, or others put in the folders, stay there.
  Writer out{fs::path(argv[1])};
  serverComponentSeeds(out);
  windowSeeds(out);
  dialogSeeds(out);
  keySeeds(out);
  bodySeeds(out);
  auditSeeds(out);
  listingSeeds(out);
  return 0;
}
