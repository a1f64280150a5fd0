// Fuzzing of the audit trail: the service router turns the local audit requests of the views
// (copy, export, paste, print) into lines, and writes the line of each audited reply that
// comes up from the server, reading the records of the request and of the reply.
//
// The input is a reply script (replyscript.h). Its selector picks the operation (the audit
// requests first, then the audited replies) and, with its top bit, whether details are
// audited. The first outcome is the request: its major code byte is the minor opcode, its
// bytes the request. The second outcome is the server's reply: its codes and bytes.
// A line that carries a carriage return or line feed could forge a second line: a finding.

#include "application/servicerouter.h"
#include "gui/bus/connector.h"
#include "gui/log/logevent.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "replyscript.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>

namespace {

constexpr common::Opcode AuditRequests[] = {
    common::LogEventCopyDocumentToClipboard,
    common::LogEventCopyMessageToClipboard,
    common::LogEventExportDocumentToPdfFile,
    common::LogEventExportDocumentToTextFile,
    common::LogEventExportMessageToPdfFile,
    common::LogEventExportMessageToTextFile,
    common::LogEventPasteDocumentFromClipboard,
    common::LogEventPasteMessageFromClipboard,
    common::LogEventPrintDocument,
    common::LogEventPrintMessage,
};

constexpr common::Opcode AuditedReplies[] = {
    common::AuthenticateUser,
    common::DeleteDocument,
    common::DeleteFolder,
    common::DeleteMessageDocument,
    common::DeleteMessage,
    common::DeleteMessageUser,
    common::InsertDocumentKey,
    common::InsertDocument,
    common::InsertFolderKey,
    common::InsertFolder,
    common::InsertMessageDocument,
    common::InsertMessage,
    common::InsertMessageUser,
    common::SelectDocument,
    common::SelectFolder,
    common::SelectMessage,
    common::SelectUser,
    common::TerminateUserSession,
    common::UpdateDocument,
    common::UpdateFolder,
    common::UpdateMessage,
};

void setUp() {
  static QCoreApplication *application = nullptr;
  if (application != nullptr)
    return;
  static int argc = 1;
  static char name[] = "fuzz_audit";
  static char *argv[] = {name, nullptr};
  application = new QCoreApplication(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Keltorin"));
  QCoreApplication::setApplicationName(QStringLiteral("QuorvaneClientFuzz"));
  QCoreApplication::setApplicationVersion(QStringLiteral("3.0.7"));
  // The lines go nowhere; the context is fixed, the server's address never looked up.
  ACE_LOG_MSG->priority_mask(0, ACE_Log_Msg::PROCESS);
  LogEvent::setLocalIdentity(LocalIdentity{5120, std::string("WS01"), std::string("user01")});
  ClientLogEvent::setAddressResolver([](const std::string &) { return std::string("10.0.0.5"); });
  setServerHost("server.example");
  setServerPort(4433);
  ServerRequest::setSessionId(19);
  registry()->setUserId(7);
}

void checkLine(const std::string &line) {
  if (line.find_first_of("\r\n") != std::string::npos) {
    std::fprintf(stderr, "an audit line carries a line break: %s\n", line.c_str());
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  setUp();
  const ReplyScript script = ReplyScript::read(data, size);
  registry()->setAudits((script.selector & 0x80) != 0 ? 0x7feu : 0x1ffffeu);
  const ScriptedReply sent = script.replies.size() > 0 ? script.replies[0] : ScriptedReply();
  const ScriptedReply answer = script.replies.size() > 1 ? script.replies[1] : ScriptedReply();
  const auto minorOpcode = static_cast<common::Opcode>(sent.majorErcode);

  ServiceRouter router;
  QObject::connect(&router, &ServiceRouter::deliverEvent,
                   [](common::Evcode, common::Evcode, const std::string &line) { checkLine(line); });
  const unsigned operation = (script.selector & 0x7f) % (std::size(AuditRequests) + std::size(AuditedReplies));
  if (operation < std::size(AuditRequests)) {
    router.receiveRequest(AuditRequests[operation], minorOpcode, sent.bytes);
  } else {
    router.receiveReply(AuditedReplies[operation - std::size(AuditRequests)], minorOpcode, sent.bytes,
                        answer.majorErcode, answer.minorErcode, answer.bytes);
  }
  return 0;
}
