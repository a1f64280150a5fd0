// The 31 audit events: each class's signature id, name, severity and kind, and what each parse
// pattern reads of the request or the reply (local action, one record, link, key, new record,
// id list, none), with its warnings and the cases that write no line.

#include "auditfixture.h"

#include "gui/log/replylogevents.h"
#include "gui/log/requestlogevents.h"

#include "deletedocumentrequest.pb.h"
#include "deletefolderrequest.pb.h"
#include "deletemessagedocumentrequest.pb.h"
#include "deletemessagerequest.pb.h"
#include "deletemessageuserrequest.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertfolderkeyrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "insertmessagedocumentrequest.pb.h"
#include "insertmessagereply.pb.h"
#include "insertmessagerequest.pb.h"
#include "insertmessageuserrequest.pb.h"
#include "logeventcopydocumenttoclipboardrequest.pb.h"
#include "logeventcopymessagetoclipboardrequest.pb.h"
#include "logeventexportdocumenttopdffilerequest.pb.h"
#include "logeventexportdocumenttotextfilerequest.pb.h"
#include "logeventexportmessagetopdffilerequest.pb.h"
#include "logeventexportmessagetotextfilerequest.pb.h"
#include "logeventpastedocumentfromclipboardrequest.pb.h"
#include "logeventpastemessagefromclipboardrequest.pb.h"
#include "logeventprintdocumentrequest.pb.h"
#include "logeventprintmessagerequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectfolderreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectuserreply.pb.h"
#include "updatedocumentrequest.pb.h"
#include "updatefolderrequest.pb.h"
#include "updatemessagerequest.pb.h"

#include <QtTest>

#include <functional>
#include <memory>
#include <type_traits>

namespace {

// --- the catalogue ----------------------------------------------------------------------------

struct CatalogueEntry {
  // Must equal what `metaObject()->className()` returns for the event, so it is the bare class
  // name without a namespace. It also names the test row.
  const char *className;
  // Makes a new event on each call and hands ownership to the caller, so rows share no event
  // object. The base class pointer lets one table hold events whose constructors differ.
  std::function<std::unique_ptr<ClientLogEvent>()> make;
  // Copied from the class constant `Event::Kind`, not asked of an object, and held as int because
  // a test data column carries it.
  int kind;
};

// Wraps an event class that is built from a request alone: two operation codes and the request
// bytes. The bytes can stay empty here because the catalogue test reads the event's fixed
// properties and never formats it. The lambda captures nothing; the class is fixed by the template
// argument.
template <class Event>
CatalogueEntry requestEvent(const char *className) {
  return {className, [] { return std::make_unique<Event>(common::NoOp, common::NoOp, std::string()); }, Event::Kind};
}

// The counterpart for event classes that also judge a reply. Their constructor takes three more
// arguments: a major and a minor error code and the reply bytes. Choosing the wrong helper for a
// class fails to compile unless that class has a matching constructor.
template <class Event>
CatalogueEntry replyEvent(const char *className) {
  return {className,
          [] {
            return std::make_unique<Event>(common::NoOp, common::NoOp, std::string(), common::NoEr, common::NoEr,
                                           std::string());
          },
          Event::Kind};
}

// The order matters: `catalogue_data()` pairs entry i with its own row i by position alone, so a
// new event has to be inserted at the same place in both lists. The first ten entries are built
// from a request, the other twenty-one from a request and a reply.
const std::vector<CatalogueEntry> &catalogueEntries() {
  // Built on the first call and kept until the program ends, so the references and row names taken
  // from it stay valid in both the data function and the test.
  static const std::vector<CatalogueEntry> entries = {
      requestEvent<CopyDocumentToClipboardLogEvent>("CopyDocumentToClipboardLogEvent"),
      requestEvent<CopyMessageToClipboardLogEvent>("CopyMessageToClipboardLogEvent"),
      requestEvent<ExportDocumentToPdfFileLogEvent>("ExportDocumentToPdfFileLogEvent"),
      requestEvent<ExportDocumentToTextFileLogEvent>("ExportDocumentToTextFileLogEvent"),
      requestEvent<ExportMessageToPdfFileLogEvent>("ExportMessageToPdfFileLogEvent"),
      requestEvent<ExportMessageToTextFileLogEvent>("ExportMessageToTextFileLogEvent"),
      requestEvent<PasteDocumentFromClipboardLogEvent>("PasteDocumentFromClipboardLogEvent"),
      requestEvent<PasteMessageFromClipboardLogEvent>("PasteMessageFromClipboardLogEvent"),
      requestEvent<PrintDocumentLogEvent>("PrintDocumentLogEvent"),
      requestEvent<PrintMessageLogEvent>("PrintMessageLogEvent"),
      replyEvent<AuthenticateUserLogEvent>("AuthenticateUserLogEvent"),
      replyEvent<DeleteDocumentLogEvent>("DeleteDocumentLogEvent"),
      replyEvent<DeleteFolderLogEvent>("DeleteFolderLogEvent"),
      replyEvent<DeleteMessageDocumentLogEvent>("DeleteMessageDocumentLogEvent"),
      replyEvent<DeleteMessageLogEvent>("DeleteMessageLogEvent"),
      replyEvent<DeleteMessageUserLogEvent>("DeleteMessageUserLogEvent"),
      replyEvent<InsertDocumentKeyLogEvent>("InsertDocumentKeyLogEvent"),
      replyEvent<InsertDocumentLogEvent>("InsertDocumentLogEvent"),
      replyEvent<InsertFolderKeyLogEvent>("InsertFolderKeyLogEvent"),
      replyEvent<InsertFolderLogEvent>("InsertFolderLogEvent"),
      replyEvent<InsertMessageDocumentLogEvent>("InsertMessageDocumentLogEvent"),
      replyEvent<InsertMessageLogEvent>("InsertMessageLogEvent"),
      replyEvent<InsertMessageUserLogEvent>("InsertMessageUserLogEvent"),
      replyEvent<SelectDocumentLogEvent>("SelectDocumentLogEvent"),
      replyEvent<SelectFolderLogEvent>("SelectFolderLogEvent"),
      replyEvent<SelectMessageLogEvent>("SelectMessageLogEvent"),
      replyEvent<SelectUserLogEvent>("SelectUserLogEvent"),
      replyEvent<TerminateUserSessionLogEvent>("TerminateUserSessionLogEvent"),
      replyEvent<UpdateDocumentLogEvent>("UpdateDocumentLogEvent"),
      replyEvent<UpdateFolderLogEvent>("UpdateFolderLogEvent"),
      replyEvent<UpdateMessageLogEvent>("UpdateMessageLogEvent"),
  };
  return entries;
}

// --- records ----------------------------------------------------------------------------------

void fill(Document *document, std::uint32_t id, const std::string &name) {
  // The three `fill` overloads give documents, messages and folders one call shape: id, then name
  // or subject. `localRequest` and `oneRecord` depend on this, since overload resolution on the
  // record pointer picks the right setters. A further record type needs its own overload before
  // those templates accept it.
  document->set_document_id(id);
  document->set_document_name(name);
}

// A message has a subject where the other two have a name; the cases accordingly expect the label
// `messageSubject` beside `messageId`.
void fill(vorn::Message *message, std::uint32_t id, const std::string &subject) {
  message->set_message_id(id);
  message->set_message_subject(subject);
}

// Used for requests, replies and select lists alike. Folder id 0 can be set on purpose: the case
// "delete folder 0" needs it to get "Invalid folder id!".
void fill(Folder *folder, std::uint32_t id, const std::string &name) {
  folder->set_folder_id(id);
  folder->set_folder_name(name);
}

// Tells at compile time whether a request type has a `mutable_document()` accessor. This primary
// template is the fallback and answers false, as for `LogEventPrintMessageRequest`, which carries
// a message instead.
template <class Request, class = void>
struct HoldsDocument : std::false_type {};
// Preferred whenever the call inside `decltype` is well formed; otherwise substitution fails
// silently and the fallback stays. `LogEventPrintDocumentRequest` has the accessor and so gets
// true. `declval` supplies a request for the expression without constructing one.
template <class Request>
struct HoldsDocument<Request, std::void_t<decltype(std::declval<Request &>().mutable_document())>> : std::true_type {};

// A local audit request on a document or a message.
template <class Request>
std::string localRequest(std::uint32_t id, const std::string &text, std::uint32_t size) {
  // One template serves the ten local actions, because their requests differ only in whether they
  // carry a document or a message.
  Request request;
  // Has to be `if constexpr`: the branch not taken is discarded for the given type, whereas an
  // ordinary `if` would compile both and fail on the accessor the request lacks.
  if constexpr (HoldsDocument<Request>::value)
    fill(request.mutable_document(), id, text);
  else
    fill(request.mutable_message(), id, text);
  // Set even when it is 0. The case that exports an empty document expects `out=0`, so a zero size
  // is still reported, unlike an empty name, whose `cs1` pair is left out. Pasting reports the
  // same number as `in` with `deviceDirection=0`, the other actions as `out` with
  // `deviceDirection=1`.
  request.set_size(size);
  return bytes(request);
}

// A request or reply that carries one record in its field "document", "folder" or "message".
template <class Message, class Record>
std::string oneRecord(Record *(Message::*field)(), std::uint32_t id, const std::string &text) {
  // The accessor pointer settles both template types. `&UpdateFolderRequest::mutable_folder` makes
  // Message an `UpdateFolderRequest` and Record a `Folder`, so callers name neither. It fits
  // single fields only; a repeated field has an `add_` accessor instead, which is why the select
  // replies are built separately.
  Message message;
  // The inner parentheses are required, because a call binds tighter than `.*`. The accessor
  // creates the record inside the message and returns a pointer to it, which `fill` writes
  // through.
  fill((message.*field)(), id, text);
  return bytes(message);
}

// Serves both the insert and the delete request, which share the field `message_document`. The ids
// are separate parameters so that a case can zero either one and see which warning it brings.
template <class Request>
std::string messageDocumentRequest(std::uint32_t messageId, std::uint32_t documentId) {
  Request request;
  request.mutable_message_document()->set_message_document_message_id(messageId);
  request.mutable_message_document()->set_message_document_document_id(documentId);
  // The name is there to be ignored: the link cases with details expect only the two ids, with no
  // `cs1` pair.
  request.mutable_message_document()->set_message_document_document_name("Q3 plan");
  return bytes(request);
}

// Same scheme for a message and a user. With both ids 0 the expected list holds just "Invalid
// message id!", so the message id is checked first and the user id is not reported as well.
template <class Request>
std::string messageUserRequest(std::uint32_t messageId, std::uint32_t userId) {
  Request request;
  request.mutable_message_user()->set_message_user_message_id(messageId);
  request.mutable_message_user()->set_message_user_user_id(userId);
  // Also expected to be absent from the line, even with the detail bits set. Key events differ
  // here: they do report the user's names.
  request.mutable_message_user()->set_message_user_user_last_name("Smith");
  return bytes(request);
}

// Fills in everything a key event can show with details, apart from a middle name. The expected
// line therefore ends its strings at `cs3=Ann` and has no `cs4` pair.
std::string documentKeyRequest(std::uint32_t documentId, std::uint32_t userId) {
  InsertDocumentKeyRequest request;
  DocumentKey *key = request.mutable_document_key();
  key->set_document_key_document_id(documentId);
  key->set_document_key_user_id(userId);
  key->set_document_key_document_name("Q3 plan");
  key->set_document_key_user_last_name("Smith");
  key->set_document_key_user_first_name("Ann");
  return bytes(request);
}

// Unlike the document key, this one has a middle name, which brings the fourth string `cs4=B` with
// its label. Without the detail bits the same request yields just the two ids and the outcome.
std::string folderKeyRequest(std::uint32_t folderId, std::uint32_t userId) {
  InsertFolderKeyRequest request;
  FolderKey *key = request.mutable_folder_key();
  key->set_folder_key_folder_id(folderId);
  key->set_folder_key_user_id(userId);
  key->set_folder_key_folder_name("Reports");
  key->set_folder_key_user_last_name("Smith");
  key->set_folder_key_user_first_name("Ann");
  key->set_folder_key_user_middle_name("B");
  return bytes(request);
}

std::string selectDocumentReply(const std::vector<std::uint32_t> &ids) {
  SelectDocumentReply reply;
  // Called for its effect: a `mutable_` accessor marks the sub-message as present. Even with no
  // ids the reply then serialises to some bytes, so a select that found nothing differs from the
  // empty reply string used when no reply arrived.
  reply.mutable_sql_diag_rec();
  // Records are added in the order given, and the expected list keeps it: 3, 17, 5 comes out as
  // "3, 17, 5", unsorted. The name "named" must not show up, with or without details.
  for (const std::uint32_t id : ids)
    fill(reply.add_document(), id, "named");
  return bytes(reply);
}

// Fails to parse as any protobuf message. The first bytes form a field tag whose low three bits
// are all set, and that is wire type 7, which the encoding does not define.
const std::string NotAMessage("\xff\xff\xff not a message");

// --- pattern cases ----------------------------------------------------------------------------

using Format = std::function<std::string()>;

// Packs building and formatting an event into a callable without the event's type, so that
// differing classes fit in one table.
template <class Event>
Format request(const std::string &bytes) {
  // The event is built when the closure runs, not when the table is filled. By then the test has
  // set the audit flags and put its recorders in place; formatting earlier would miss both. The
  // bytes are captured by value because the argument is usually a temporary that is gone by that
  // time.
  return [bytes] {
    Event event(common::NoOp, common::NoOp, bytes);
    // Formatting stands in a statement of its own so that it surely happens before
    // `recordExtensions`; within one `+` expression the order of the two calls would not be fixed.
    const std::string line = event.format();
    return line + '\t' + recordExtensions(event);
  };
}

// The same for events with a reply. A case chooses the major error code, which decides the outcome
// and is printed as the reason: `ServiceBadNameEr` gives `outcome=failure reason=28`. The minor
// code is `NoEr` in all cases.
template <class Event>
Format reply(const std::string &requestBytes, common::Ercode majorErcode, const std::string &replyBytes) {
  return [requestBytes, majorErcode, replyBytes] {
    Event event(common::NoOp, common::NoOp, requestBytes, majorErcode, common::NoEr, replyBytes);
    const std::string line = event.format();
    return line + '\t' + recordExtensions(event);
  };
}

// One row of the pattern test. The expected line and the expected warning are independent of each
// other: with both null, as for a successful select without records, the event has to stay silent
// altogether.
struct PatternCase {
  const char *name;
  // Put in force before the format runs. An event looks at the bits of its own severity: printing
  // has severity 7, so bit 7 turns its line on and bit 17 adds the details. `AllSeverities`
  // contains the first but not the second.
  std::uint32_t audits;
  Format format;        // the line and the record extensions, separated by a tab
  // Compared as a whole string, so pair order and spacing count. The keys stand in alphabetical
  // order. On a failure `msg` is expected only with details, while `outcome` and `reason` appear
  // either way.
  const char *written;  // the record extensions of the line; nullptr: no line
  // A case expects at most one warning, and the list of warnings has to match exactly; an
  // additional one fails the row too.
  const char *warning;  // nullptr: none
};

// The document name shared by requests and expectations, which spell it out as `cs1=Q3 plan`. It
// contains a space, so the cases also show that a space in a value is written as it is.
const std::string Plan("Q3 plan");
// Printed as `reason=2147483646`, one below the largest signed 32-bit value. It has no message of
// its own in these cases: with details the text is "unknown error". Cases using it pass an empty
// reply, and the event must not complain that the reply lacks an id or records.
constexpr common::Ercode NoReply = common::ServiceNoReplyEr;

// Returns the table by reference so that rows can carry an index instead of a copy. Filling it
// serialises the requests and replies but formats nothing, so it needs no audit context, and none
// exists yet when `patterns_data()` makes the first call.
const std::vector<PatternCase> &patternCases() {
  // Insert events take the new id from the reply and the name from the request. With request id 0
  // and reply id 77 the line has `cn1=77` and `cs1=Q3 plan`. Without details the request is not
  // needed, so one that does not parse still gives a line; with details it gives a warning
  // instead. A missing new id is accepted for a failed insert, which is written without `cn1`, but
  // not for a successful one.
  static const std::vector<PatternCase> cases = {
      // Local actions.
      {"print document, details", AllSeveritiesWithDetails,
       request<PrintDocumentLogEvent>(localRequest<LogEventPrintDocumentRequest>(42, Plan, 5120)),
       "cn1=42 cn1Label=documentId cs1=Q3 plan cs1Label=documentName deviceDirection=1 out=5120", nullptr},
      {"paste document, details", AllSeveritiesWithDetails,
       request<PasteDocumentFromClipboardLogEvent>(
           localRequest<LogEventPasteDocumentFromClipboardRequest>(42, Plan, 5120)),
       "cn1=42 cn1Label=documentId cs1=Q3 plan cs1Label=documentName deviceDirection=0 in=5120", nullptr},
      {"print document, no details", AllSeverities,
       request<PrintDocumentLogEvent>(localRequest<LogEventPrintDocumentRequest>(42, Plan, 5120)),
       "cn1=42 cn1Label=documentId", nullptr},
      {"print document without a name", AllSeveritiesWithDetails,
       request<PrintDocumentLogEvent>(localRequest<LogEventPrintDocumentRequest>(42, "", 5120)),
       "cn1=42 cn1Label=documentId deviceDirection=1 out=5120", nullptr},
      {"export empty document to a PDF file", AllSeveritiesWithDetails,
       request<ExportDocumentToPdfFileLogEvent>(localRequest<LogEventExportDocumentToPdfFileRequest>(42, Plan, 0)),
       "cn1=42 cn1Label=documentId cs1=Q3 plan cs1Label=documentName deviceDirection=1 out=0", nullptr},
      {"export document to a text file", AllSeveritiesWithDetails,
       request<ExportDocumentToTextFileLogEvent>(localRequest<LogEventExportDocumentToTextFileRequest>(42, Plan, 9)),
       "cn1=42 cn1Label=documentId cs1=Q3 plan cs1Label=documentName deviceDirection=1 out=9", nullptr},
      {"copy document to the clipboard", AllSeveritiesWithDetails,
       request<CopyDocumentToClipboardLogEvent>(localRequest<LogEventCopyDocumentToClipboardRequest>(42, Plan, 7)),
       "cn1=42 cn1Label=documentId cs1=Q3 plan cs1Label=documentName deviceDirection=1 out=7", nullptr},
      {"copy message to the clipboard", AllSeveritiesWithDetails,
       request<CopyMessageToClipboardLogEvent>(
           localRequest<vorn::LogEventCopyMessageToClipboardRequest>(40, "Plan", 3)),
       "cn1=40 cn1Label=messageId cs1=Plan cs1Label=messageSubject deviceDirection=1 out=3", nullptr},
      {"paste message", AllSeveritiesWithDetails,
       request<PasteMessageFromClipboardLogEvent>(
           localRequest<vorn::LogEventPasteMessageFromClipboardRequest>(40, "Plan", 4)),
       "cn1=40 cn1Label=messageId cs1=Plan cs1Label=messageSubject deviceDirection=0 in=4", nullptr},
      {"export message to a PDF file", AllSeveritiesWithDetails,
       request<ExportMessageToPdfFileLogEvent>(
           localRequest<vorn::LogEventExportMessageToPdfFileRequest>(40, "Plan", 5)),
       "cn1=40 cn1Label=messageId cs1=Plan cs1Label=messageSubject deviceDirection=1 out=5", nullptr},
      {"export message to a text file", AllSeverities,
       request<ExportMessageToTextFileLogEvent>(
           localRequest<vorn::LogEventExportMessageToTextFileRequest>(40, "Plan", 5)),
       "cn1=40 cn1Label=messageId", nullptr},
      {"print message without a subject", AllSeveritiesWithDetails,
       request<PrintMessageLogEvent>(localRequest<vorn::LogEventPrintMessageRequest>(40, "", 6)),
       "cn1=40 cn1Label=messageId deviceDirection=1 out=6", nullptr},
      {"print document 0", AllSeveritiesWithDetails,
       request<PrintDocumentLogEvent>(localRequest<LogEventPrintDocumentRequest>(0, Plan, 5)), nullptr,
       "Invalid document id!"},
      {"print message 0", AllSeveritiesWithDetails,
       request<PrintMessageLogEvent>(localRequest<vorn::LogEventPrintMessageRequest>(0, "Plan", 5)), nullptr,
       "Invalid message id!"},
      {"print, bytes that do not parse", AllSeveritiesWithDetails, request<PrintDocumentLogEvent>(NotAMessage), nullptr,
       "ParseFromString failed!"},

      // One record.
      {"update folder, details", AllSeveritiesWithDetails,
       reply<UpdateFolderLogEvent>(oneRecord(&UpdateFolderRequest::mutable_folder, 5, "Reports"), common::NoEr, ""),
       "cn1=5 cn1Label=folderId cs1=Reports cs1Label=folderName outcome=success", nullptr},
      {"delete folder, no details", AllSeverities,
       reply<DeleteFolderLogEvent>(oneRecord(&DeleteFolderRequest::mutable_folder, 5, "Reports"), common::NoEr, ""),
       "cn1=5 cn1Label=folderId outcome=success", nullptr},
      {"update document, details", AllSeveritiesWithDetails,
       reply<UpdateDocumentLogEvent>(oneRecord(&UpdateDocumentRequest::mutable_document, 42, Plan), common::NoEr, ""),
       "cn1=42 cn1Label=documentId cs1=Q3 plan cs1Label=documentName outcome=success", nullptr},
      {"update message without a subject", AllSeveritiesWithDetails,
       reply<UpdateMessageLogEvent>(oneRecord(&vorn::UpdateMessageRequest::mutable_message, 40, ""), common::NoEr, ""),
       "cn1=40 cn1Label=messageId outcome=success", nullptr},
      {"delete message, details", AllSeveritiesWithDetails,
       reply<DeleteMessageLogEvent>(oneRecord(&vorn::DeleteMessageRequest::mutable_message, 40, "Plan"), common::NoEr,
                                    ""),
       "cn1=40 cn1Label=messageId cs1=Plan cs1Label=messageSubject outcome=success", nullptr},
      {"delete folder 0", AllSeveritiesWithDetails,
       reply<DeleteFolderLogEvent>(oneRecord(&DeleteFolderRequest::mutable_folder, 0, "Reports"), common::NoEr, ""),
       nullptr, "Invalid folder id!"},
      {"delete document, no reply arrived", AllSeverities,
       reply<DeleteDocumentLogEvent>(oneRecord(&DeleteDocumentRequest::mutable_document, 42, Plan), NoReply, ""),
       "cn1=42 cn1Label=documentId outcome=failure reason=2147483646", nullptr},
      {"delete document, request that does not parse", AllSeverities,
       reply<DeleteDocumentLogEvent>(NotAMessage, common::NoEr, ""), nullptr, "ParseFromString failed!"},

      // Links.
      {"insert message user, details", AllSeveritiesWithDetails,
       reply<InsertMessageUserLogEvent>(messageUserRequest<InsertMessageUserRequest>(40, 4), common::NoEr, ""),
       "cn1=40 cn1Label=messageId cn2=4 cn2Label=userId outcome=success", nullptr},
      {"delete message user", AllSeverities,
       reply<DeleteMessageUserLogEvent>(messageUserRequest<DeleteMessageUserRequest>(40, 4), common::NoEr, ""),
       "cn1=40 cn1Label=messageId cn2=4 cn2Label=userId outcome=success", nullptr},
      {"insert message document, details", AllSeveritiesWithDetails,
       reply<InsertMessageDocumentLogEvent>(messageDocumentRequest<InsertMessageDocumentRequest>(40, 42), common::NoEr,
                                            ""),
       "cn1=40 cn1Label=messageId cn2=42 cn2Label=documentId outcome=success", nullptr},
      {"delete message document, failed", AllSeveritiesWithDetails,
       reply<DeleteMessageDocumentLogEvent>(messageDocumentRequest<DeleteMessageDocumentRequest>(40, 42),
                                            common::ServiceBadMessageDocumentDocumentIdEr, ""),
       "cn1=40 cn1Label=messageId cn2=42 cn2Label=documentId msg=service bad message document document id error "
       "outcome=failure reason=16",
       nullptr},
      {"message user 0 for user 0", AllSeveritiesWithDetails,
       reply<DeleteMessageUserLogEvent>(messageUserRequest<DeleteMessageUserRequest>(0, 0), common::NoEr, ""), nullptr,
       "Invalid message id!"},
      {"message user for user 0", AllSeveritiesWithDetails,
       reply<InsertMessageUserLogEvent>(messageUserRequest<InsertMessageUserRequest>(40, 0), common::NoEr, ""), nullptr,
       "Invalid user id!"},
      {"message document for document 0", AllSeveritiesWithDetails,
       reply<InsertMessageDocumentLogEvent>(messageDocumentRequest<InsertMessageDocumentRequest>(40, 0), common::NoEr,
                                            ""),
       nullptr, "Invalid document id!"},

      // Keys.
      {"document key, details", AllSeveritiesWithDetails,
       reply<InsertDocumentKeyLogEvent>(documentKeyRequest(9, 4), common::NoEr, ""),
       "cn1=9 cn1Label=documentId cn2=4 cn2Label=userId cs1=Q3 plan cs1Label=documentName cs2=Smith "
       "cs2Label=userLastName cs3=Ann cs3Label=userFirstName outcome=success",
       nullptr},
      {"folder key, details", AllSeveritiesWithDetails,
       reply<InsertFolderKeyLogEvent>(folderKeyRequest(5, 4), common::NoEr, ""),
       "cn1=5 cn1Label=folderId cn2=4 cn2Label=userId cs1=Reports cs1Label=folderName cs2=Smith "
       "cs2Label=userLastName cs3=Ann cs3Label=userFirstName cs4=B cs4Label=userMiddleName outcome=success",
       nullptr},
      {"folder key, no details", AllSeverities,
       reply<InsertFolderKeyLogEvent>(folderKeyRequest(5, 4), common::NoEr, ""),
       "cn1=5 cn1Label=folderId cn2=4 cn2Label=userId outcome=success", nullptr},
      {"folder key for user 0", AllSeveritiesWithDetails,
       reply<InsertFolderKeyLogEvent>(folderKeyRequest(5, 0), common::NoEr, ""), nullptr, "Invalid user id!"},
      {"document key for document 0 and user 0", AllSeveritiesWithDetails,
       reply<InsertDocumentKeyLogEvent>(documentKeyRequest(0, 0), common::NoEr, ""), nullptr, "Invalid document id!"},

      // New records.
      {"insert document, details", AllSeveritiesWithDetails,
       reply<InsertDocumentLogEvent>(oneRecord(&InsertDocumentRequest::mutable_document, 0, Plan), common::NoEr,
                                     oneRecord(&InsertDocumentReply::mutable_document, 77, "")),
       "cn1=77 cn1Label=documentId cs1=Q3 plan cs1Label=documentName outcome=success", nullptr},
      {"insert folder, no details", AllSeverities,
       reply<InsertFolderLogEvent>(oneRecord(&InsertFolderRequest::mutable_folder, 0, "Reports"), common::NoEr,
                                   oneRecord(&InsertFolderReply::mutable_folder, 6, "")),
       "cn1=6 cn1Label=folderId outcome=success", nullptr},
      {"insert message, details", AllSeveritiesWithDetails,
       reply<InsertMessageLogEvent>(oneRecord(&vorn::InsertMessageRequest::mutable_message, 0, "Plan"), common::NoEr,
                                    oneRecord(&vorn::InsertMessageReply::mutable_message, 41, "")),
       "cn1=41 cn1Label=messageId cs1=Plan cs1Label=messageSubject outcome=success", nullptr},
      {"insert message, details, request that does not parse", AllSeveritiesWithDetails,
       reply<InsertMessageLogEvent>(NotAMessage, common::NoEr,
                                    oneRecord(&vorn::InsertMessageReply::mutable_message, 41, "")),
       nullptr, "ParseFromString failed!"},
      {"insert message, no details, request that does not parse", AllSeverities,
       reply<InsertMessageLogEvent>(NotAMessage, common::NoEr,
                                    oneRecord(&vorn::InsertMessageReply::mutable_message, 41, "")),
       "cn1=41 cn1Label=messageId outcome=success", nullptr},
      {"insert document, reply that does not parse", AllSeveritiesWithDetails,
       reply<InsertDocumentLogEvent>(oneRecord(&InsertDocumentRequest::mutable_document, 0, Plan), common::NoEr,
                                     NotAMessage),
       nullptr, "ParseFromString failed!"},
      {"refused insert without a new id", AllSeveritiesWithDetails,
       reply<InsertDocumentLogEvent>(oneRecord(&InsertDocumentRequest::mutable_document, 0, Plan),
                                     common::ServiceBadNameEr, bytes(InsertDocumentReply())),
       "cs1=Q3 plan cs1Label=documentName msg=service bad name error outcome=failure reason=28", nullptr},
      {"insert folder, no reply arrived", AllSeverities,
       reply<InsertFolderLogEvent>(oneRecord(&InsertFolderRequest::mutable_folder, 0, "Reports"), NoReply, ""),
       "outcome=failure reason=2147483646", nullptr},
      {"successful insert without a new id", AllSeveritiesWithDetails,
       reply<InsertDocumentLogEvent>(oneRecord(&InsertDocumentRequest::mutable_document, 0, Plan), common::NoEr,
                                     bytes(InsertDocumentReply())),
       nullptr, "Invalid document id!"},

      // Id lists.
      {"select documents 3, 17, 5, no details", AllSeverities,
       reply<SelectDocumentLogEvent>("", common::NoEr, selectDocumentReply({3, 17, 5})),
       "cs1=3, 17, 5 cs1Label=documentIdList outcome=success", nullptr},
      {"select documents 3, 17, 5, details", AllSeveritiesWithDetails,
       reply<SelectDocumentLogEvent>("", common::NoEr, selectDocumentReply({3, 17, 5})),
       "cs1=3, 17, 5 cs1Label=documentIdList outcome=success", nullptr},
      {"select one folder", AllSeverities,
       reply<SelectFolderLogEvent>("", common::NoEr,
                                   [] {
                                     // The reply is built in a lambda called on the spot, so
                                     // several statements fit inside the table's initialiser. The
                                     // name "Reports" must stay out of the line, which lists ids
                                     // only.
                                     SelectFolderReply answer;
                                     fill(answer.add_folder(), 12, "Reports");
                                     return bytes(answer);
                                   }()),
       "cs1=12 cs1Label=folderIdList outcome=success", nullptr},
      {"select messages", AllSeverities,
       reply<SelectMessageLogEvent>("", common::NoEr,
                                    [] {
                                      // Two records, so that the separator between ids is tested
                                      // for messages as well.
                                      vorn::SelectMessageReply answer;
                                      fill(answer.add_message(), 40, "Plan");
                                      // The largest 32-bit unsigned id. The expected text is
                                      // 4294967295; a conversion to a signed 32-bit number on the
                                      // way would print -1.
                                      fill(answer.add_message(), 4294967295u, "Last");
                                      return bytes(answer);
                                    }()),
       "cs1=40, 4294967295 cs1Label=messageIdList outcome=success", nullptr},
      {"select users", AllSeverities,
       reply<SelectUserLogEvent>("", common::NoEr,
                                 [] {
                                   // Users have no `fill` overload, and an id list needs nothing
                                   // beyond the ids, so they are set directly.
                                   SelectUserReply answer;
                                   answer.add_user()->set_user_id(4);
                                   answer.add_user()->set_user_id(7);
                                   return bytes(answer);
                                 }()),
       "cs1=4, 7 cs1Label=userIdList outcome=success", nullptr},
      {"successful select without records", AllSeveritiesWithDetails,
       reply<SelectDocumentLogEvent>("", common::NoEr, selectDocumentReply({})), nullptr, nullptr},
      {"failed select", AllSeverities,
       reply<SelectDocumentLogEvent>("", common::DatabaseExecuteStatementEr, selectDocumentReply({})),
       "outcome=failure reason=4", nullptr},
      {"select, no reply arrived", AllSeveritiesWithDetails, reply<SelectUserLogEvent>("", NoReply, ""),
       "msg=unknown error outcome=failure reason=2147483646", nullptr},
      {"select, reply that does not parse", AllSeverities, reply<SelectFolderLogEvent>("", common::NoEr, NotAMessage),
       nullptr, "ParseFromString failed!"},

      // None.
      {"logon", AllSeveritiesWithDetails, reply<AuthenticateUserLogEvent>(NotAMessage, common::NoEr, NotAMessage),
       "outcome=success", nullptr},
      {"refused logon", AllSeveritiesWithDetails, reply<AuthenticateUserLogEvent>("", common::ServiceBadPasswordEr, ""),
       "msg=service bad password error outcome=failure reason=29", nullptr},
      {"log-off, no reply arrived", AllSeverities, reply<TerminateUserSessionLogEvent>("", NoReply, ""),
       "outcome=failure reason=2147483646", nullptr},
  };
  return cases;
}

}  // namespace

// Qt Test finds the private slots by name through the meta-object, which is why the generated moc
// file is included at the end of this source. A slot with the suffix `_data` supplies the rows for
// the slot it is named after and runs before them, outside `init()` and `cleanup()`. Those two
// enclose each row, so no row sees the audit context of another.
class TestAuditCatalogue : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void catalogue_data();
  void catalogue();
  void patterns_data();
  void patterns();

private:
  // A member, because the application keeps just a pointer to an installed translator and does not
  // own it. It has to outlive every row.
  AuditCatalogue m_catalogue;
  // Held by pointer so that it can be created and destroyed around each row; null outside of them.
  std::unique_ptr<AuditContext> m_context;
};

// Runs once before all rows. The isolation comes first, so that settings and modal boxes are
// already redirected when anything else starts.
void TestAuditCatalogue::initTestCase() {
  isolateTestRun();
  // The expected names and messages, such as "print document" or "service bad name error", are the
  // catalogue's English texts. Qt falls back to the source text when no translator answers, so
  // without this the comparisons would see the keys.
  QCoreApplication::installTranslator(&m_catalogue);
}

// Starts from flag word 0, with no severity audited. The pattern test replaces it with its row's
// word; the catalogue test leaves it, since it writes no line.
void TestAuditCatalogue::init() { m_context = std::make_unique<AuditContext>(0); }

// Takes the context down after each row, also when a check failed and left the test function
// early.
void TestAuditCatalogue::cleanup() { m_context.reset(); }

// The `entry` column is the index that links a row to its class in `catalogueEntries()`; the other
// columns hold the values expected of it.
void TestAuditCatalogue::catalogue_data() {
  QTest::addColumn<int>("entry");
  QTest::addColumn<int>("signatureId");
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<int>("severity");
  QTest::addColumn<int>("kind");

  // Written out independently of the classes, so that a changed id, name, severity or kind fails a
  // row. By severity, copying, exporting and printing have 7, deleting 5, inserting, updating,
  // logon and log-off 4, pasting 2 and selecting 1. That number also selects the audit bits, so
  // changing it changes which flags turn an event on.
  const struct {
    int signatureId;
    const char *name;
    int severity;
    common::Evcode kind;
  } rows[] = {
      {4, "copy document to clipboard", 7, common::CopyDocumentToClipboardLogged},
      {5, "copy message to clipboard", 7, common::CopyMessageToClipboardLogged},
      {19, "export document to pdf file", 7, common::ExportDocumentToPdfFileLogged},
      {20, "export document to text file", 7, common::ExportDocumentToTextFileLogged},
      {21, "export message to pdf file", 7, common::ExportMessageToPdfFileLogged},
      {22, "export message to text file", 7, common::ExportMessageToTextFileLogged},
      {36, "paste document from clipboard", 2, common::PasteDocumentFromClipboardLogged},
      {37, "paste message from clipboard", 2, common::PasteMessageFromClipboardLogged},
      {38, "print document", 7, common::PrintDocumentLogged},
      {39, "print message", 7, common::PrintMessageLogged},
      {1, "authenticate user", 4, common::AuthenticateUserLogged},
      {7, "delete document", 5, common::DeleteDocumentLogged},
      {9, "delete folder", 5, common::DeleteFolderLogged},
      {14, "delete message document", 5, common::DeleteMessageDocumentLogged},
      {13, "delete message", 5, common::DeleteMessageLogged},
      {16, "delete message user", 5, common::DeleteMessageUserLogged},
      {25, "insert document key", 4, common::InsertDocumentKeyLogged},
      {24, "insert document", 4, common::InsertDocumentLogged},
      {27, "insert folder key", 4, common::InsertFolderKeyLogged},
      {26, "insert folder", 4, common::InsertFolderLogged},
      {31, "insert message document", 4, common::InsertMessageDocumentLogged},
      {30, "insert message", 4, common::InsertMessageLogged},
      {33, "insert message user", 4, common::InsertMessageUserLogged},
      {41, "select document", 1, common::SelectDocumentLogged},
      {43, "select folder", 1, common::SelectFolderLogged},
      {48, "select message", 1, common::SelectMessageLogged},
      {52, "select user", 1, common::SelectUserLogged},
      {54, "terminate user session", 4, common::TerminateUserSessionLogged},
      {56, "update document", 4, common::UpdateDocumentLogged},
      {58, "update folder", 4, common::UpdateFolderLogged},
      {62, "update message", 4, common::UpdateMessageLogged},
  };
  // Has to precede the loop: on a mismatch it returns before an index can run past the shorter
  // list, and it catches a class added to one list only. It cannot detect a wrong order; that
  // shows as failing rows in `catalogue()`.
  QCOMPARE(std::size(rows), catalogueEntries().size());
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    // Values are streamed in column order, and each must have exactly the column's declared type.
    // Hence the casts: neither a `std::size_t` index nor a `common::Evcode` would be accepted for
    // an int column.
    QTest::newRow(catalogueEntries()[i].className)
        << int(i) << rows[i].signatureId << QByteArray(rows[i].name) << rows[i].severity << int(rows[i].kind);
  }
}

void TestAuditCatalogue::catalogue() {
  QFETCH(int, entry);
  QFETCH(int, signatureId);
  QFETCH(QByteArray, name);
  QFETCH(int, severity);
  QFETCH(int, kind);
  // Refers into the static table, so nothing is copied and the reference holds for the whole row.
  const CatalogueEntry &made = catalogueEntries()[static_cast<std::size_t>(entry)];

  // The event is never formatted here, so its request and reply bytes do not matter and nothing is
  // written to the log.
  const std::unique_ptr<ClientLogEvent> event = made.make();

  // The class name is the translation context of the name.
  QCOMPARE(event->metaObject()->className(), made.className);
  QCOMPARE(event->signatureId(), signatureId);
  // Converted to `QByteArray` so that a failing comparison prints both texts.
  QCOMPARE(QByteArray::fromStdString(event->name()), name);
  QCOMPARE(event->severity(), severity);
  // Compares the table's copy of `Event::Kind`, as the kind is a property of the class and is not
  // read from the event object.
  QCOMPARE(made.kind, kind);
  QCOMPARE(event->version(), std::string("CEF:0"));
}

void TestAuditCatalogue::patterns_data() {
  // The row carries an index because a `PatternCase` holds a `std::function` and is not a type
  // that test data knows without registration.
  QTest::addColumn<int>("index");
  for (std::size_t i = 0; i < patternCases().size(); ++i)
    QTest::newRow(patternCases()[i].name) << int(i);
}

void TestAuditCatalogue::patterns() {
  QFETCH(int, index);
  const PatternCase &pattern = patternCases()[static_cast<std::size_t>(index)];
  // Must come before the format runs, because the flags decide whether a line is written and
  // whether it has details.
  AuditContext::setAudits(pattern.audits);
  // Both recorders take effect on construction and put back what they replaced on destruction. A
  // check that fails returns from the function at once, and the logging is restored even then.
  AceLogRecorder log;
  WarningRecorder warnings;

  // Here the event is built, parsed and formatted, all within the recorders' lifetime. Formatting
  // also writes the line to the ACE log, so a single call yields the returned text, the log record
  // and the warnings checked below.
  const std::string result = pattern.format();
  // The first tab separates the line from the extensions, which relies on the line containing no
  // tab. The format functions always insert one, so the search succeeds. If no line was written
  // the tab is at position 0, `line` becomes empty and `made` is the rest.
  const std::size_t tab = result.find('\t');
  const std::string line = result.substr(0, tab);
  const std::string made = result.substr(tab + 1);

  // Checked before the two kinds of case part, so a written line must also come without unexpected
  // warnings.
  QCOMPARE(warnings.warnings(),
           pattern.warning != nullptr ? QStringList{QString::fromLatin1(pattern.warning)} : QStringList());
  // Warnings must not name a source file or line. With no warnings at all this holds trivially.
  QVERIFY(!warnings.anyWithPosition());
  // A null expectation means no line at all. An empty string would mean something else: a line
  // without any record extensions.
  if (pattern.written == nullptr) {
    QCOMPARE(QByteArray::fromStdString(line), QByteArray());
    // An empty return value is not enough; the event must not have logged anything either.
    QVERIFY(log.records().empty());
    // The checks that follow require a line and a log record, which this case must not have.
    return;
  }
  // Checks the extensions apart from the line, so the expected strings need not repeat the context
  // pairs such as session and user, nor `cnt`.
  QCOMPARE(QByteArray::fromStdString(made), QByteArray(pattern.written));
  // `rfind` with start position 0 can match only at the beginning, so this is a prefix test that
  // does not search the rest of the line. It covers the leading fields, which are the same for
  // every event.
  QVERIFY(line.rfind("CEF:0|Keltorin|QuorvaneClient|3.0.7|", 0) == 0);
  // One event gives one record. It is also the guard for the index in the next check, because a
  // failure returns here.
  QCOMPARE(log.records().size(), std::size_t{1});
  // The logged text is the returned line plus a newline; the newline belongs to the log record and
  // is not part of what `format()` returns.
  QCOMPARE(log.records()[0].text, line + '\n');
}

// Runs the class under a `QCoreApplication`, so the test needs no display.
QTEST_GUILESS_MAIN(TestAuditCatalogue)
#include "tst_auditcatalogue.moc"
