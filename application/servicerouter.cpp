/*
 * Turns audit requests and audited replies into LogLine events and relays the remaining traffic
 * between the layers below and above. Two switches on the major opcode pick the log event class,
 * and a pair of templates builds that event from the message and takes its kind and text. An
 * optional result carries the decision back: a value makes the router emit the event, and no value
 * means the message is not audited. For a request, a value also ends its way; for a reply, the
 * event comes first and the reply normally follows. The router keeps no state of its own between
 * calls.
 */
#include "servicerouter.h"

#include "gui/log/replylogevents.h"
#include "gui/log/requestlogevents.h"

#include <optional>

namespace {

// The payload and the kind of one LogLine event; the text is empty when nothing was written.
struct AuditLine {
  common::Evcode kind;
  std::string text;
};

// Event can't be deduced from the arguments, so each caller names it. It must offer a constructor
// from the two opcodes and the request, a static Kind and a format() whose result fits the text.
// The event lives only for this call; the returned line holds its own string.
template <class Event>
AuditLine requestLine(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) {
  Event event(majorOpcode, minorOpcode, request);
  return {Event::Kind, event.format()};
}

// The counterpart of requestLine for replies: Event is also built from both error codes and the
// reply. The codes are passed on unchecked, so the reply of a failed operation gets a line as
// well, and what its text says about the failure is left to Event.
template <class Event>
AuditLine replyLine(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                    common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) {
  Event event(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  return {Event::Kind, event.format()};
}

// The line of a local audit request; nothing for any other request.
std::optional<AuditLine> auditRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string &request) {
  // A case here does two things: it chooses the log event class and it keeps the request from
  // going down. A new local audit opcode therefore needs its own case, or receiveRequest would
  // relay it like a server operation.
  switch (majorOpcode) {
  case common::LogEventCopyDocumentToClipboard:
    return requestLine<CopyDocumentToClipboardLogEvent>(majorOpcode, minorOpcode, request);
  case common::LogEventCopyMessageToClipboard:
    return requestLine<CopyMessageToClipboardLogEvent>(majorOpcode, minorOpcode, request);
  case common::LogEventExportDocumentToPdfFile:
    return requestLine<ExportDocumentToPdfFileLogEvent>(majorOpcode, minorOpcode, request);
  case common::LogEventExportDocumentToTextFile:
    return requestLine<ExportDocumentToTextFileLogEvent>(majorOpcode, minorOpcode, request);
  case common::LogEventExportMessageToPdfFile:
    return requestLine<ExportMessageToPdfFileLogEvent>(majorOpcode, minorOpcode, request);
  case common::LogEventExportMessageToTextFile:
    return requestLine<ExportMessageToTextFileLogEvent>(majorOpcode, minorOpcode, request);
  case common::LogEventPasteDocumentFromClipboard:
    return requestLine<PasteDocumentFromClipboardLogEvent>(majorOpcode, minorOpcode, request);
  case common::LogEventPasteMessageFromClipboard:
    return requestLine<PasteMessageFromClipboardLogEvent>(majorOpcode, minorOpcode, request);
  case common::LogEventPrintDocument:
    return requestLine<PrintDocumentLogEvent>(majorOpcode, minorOpcode, request);
  case common::LogEventPrintMessage:
    return requestLine<PrintMessageLogEvent>(majorOpcode, minorOpcode, request);
  default:
    // No value is not the same as a line with an empty text: no value lets the request go on down,
    // while an empty text still stops it.
    return std::nullopt;
  }
}

// The line of the reply of an audited server operation, chosen by the major opcode alone;
// nothing for any other reply.
std::optional<AuditLine> auditReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                    common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) {
  // Neither the minor opcode nor the error codes influence the choice. An AuthenticateUser reply
  // tagged RenewSession, for example, takes the first case like any other logon, which is how a
  // renewal gets its audit line.
  switch (majorOpcode) {
  case common::AuthenticateUser:
    return replyLine<AuthenticateUserLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::DeleteDocument:
    return replyLine<DeleteDocumentLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::DeleteFolder:
    return replyLine<DeleteFolderLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::DeleteMessageDocument:
    return replyLine<DeleteMessageDocumentLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::DeleteMessage:
    return replyLine<DeleteMessageLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::DeleteMessageUser:
    return replyLine<DeleteMessageUserLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::InsertDocumentKey:
    return replyLine<InsertDocumentKeyLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::InsertDocument:
    return replyLine<InsertDocumentLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::InsertFolderKey:
    return replyLine<InsertFolderKeyLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::InsertFolder:
    return replyLine<InsertFolderLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::InsertMessageDocument:
    return replyLine<InsertMessageDocumentLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::InsertMessage:
    return replyLine<InsertMessageLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::InsertMessageUser:
    return replyLine<InsertMessageUserLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::SelectDocument:
    return replyLine<SelectDocumentLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::SelectFolder:
    return replyLine<SelectFolderLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::SelectMessage:
    return replyLine<SelectMessageLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::SelectUser:
    return replyLine<SelectUserLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::TerminateUserSession:
    return replyLine<TerminateUserSessionLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::UpdateDocument:
    return replyLine<UpdateDocumentLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::UpdateFolder:
    return replyLine<UpdateFolderLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  case common::UpdateMessage:
    return replyLine<UpdateMessageLogEvent>(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  default:
    // A reply without a case loses nothing but the audit line; receiveReply still sends it up.
    return std::nullopt;
  }
}

}  // namespace

AbstractServiceRouter::AbstractServiceRouter(QObject *parent) : Connector(parent) {}
AbstractServiceRouter::~AbstractServiceRouter() = default;

ServiceRouter::ServiceRouter(QObject *parent) : AbstractServiceRouter(parent) {}
ServiceRouter::~ServiceRouter() = default;

// Sends exactly one signal per call. A PrintMessage request gives one LogLine event upwards and
// nothing downwards, and its sender gets no reply from here; a SelectMessage request gives no
// event at this point and goes down unchanged, to be audited when its reply comes back.
void ServiceRouter::receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) {
  // An audit request ends here: the server side never sees it. Its LogLine event goes up
  // also when nothing was written (an empty text).
  if (const std::optional<AuditLine> line = auditRequest(majorOpcode, minorOpcode, request)) {
    emit deliverEvent(common::LogLine, line->kind, line->text);
    return;
  }
  emit deliverRequest(majorOpcode, minorOpcode, request);
}

// Sends up to two signals per reply. SelectMessage gives the event and then the reply; an opcode
// without an audit case gives the reply alone; AuthenticateUser with RenewSession gives the event
// alone. The filter has to stay behind the audit step, because returning earlier would leave
// renewals out of the log.
void ServiceRouter::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                 common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) {
  // The audit line first, so that everything above sees it before the reply.
  if (const std::optional<AuditLine> line =
          auditReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply))
    emit deliverEvent(common::LogLine, line->kind, line->text);
  // A logon made to carry on after the server forgot the session is audited as any logon; no
  // window asked for it, and a window waiting for its own reply must not take it for one.
  if (majorOpcode == common::AuthenticateUser && minorOpcode == common::RenewSession)
    return;
  // Both opcodes must match for a reply to be held back, so an ordinary logon still arrives here,
  // as does a reply of another major opcode whatever its minor opcode.
  emit deliverReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
}
