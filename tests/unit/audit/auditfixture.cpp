/*
 * Gives the audit tests fixed surroundings and captures what is logged in them. One recorder hooks
 * into the ACE log and the other into Qt's message handler, and each puts the previous hook back
 * when it ends. The catalogue translates from fixed tables, while the context object sets
 * identity, server address, session and registry to known values. Qt's handler and the address
 * resolver work through variables of this file, so a test should keep one warning recorder and one
 * context alive at a time.
 */
#include "auditfixture.h"

#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "network/serverrequest.h"

#include <ace/Log_Msg.h>
#include <ace/Log_Record.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QHash>
#include <QStandardPaths>

#include <set>

namespace {

// The living recorder, not owned, or null. Qt calls a plain function without an object, and this
// is how that function finds its recorder.
WarningRecorder *g_warnings = nullptr;
// Resolver calls since the latest AuditContext was built; its constructor sets the count back to
// zero.
int g_lookups = 0;

}  // namespace

// --- AceLogRecorder ---------------------------------------------------------------------------

AceLogRecorder::AceLogRecorder() {
  // ACE_LOG_MSG is the calling thread's own instance. The callback therefore sees only what this
  // thread logs, and the recorder has to be destroyed on the thread that created it.
  ACE_Log_Msg *log = ACE_LOG_MSG;
  m_previousFlags = log->flags();
  m_previousCallback = log->msg_callback(this);
  // With the other sinks switched off, records reach the callback without also appearing on stderr
  // or in the system log.
  log->clr_flags(ACE_Log_Msg::STDERR | ACE_Log_Msg::OSTREAM | ACE_Log_Msg::SYSLOG | ACE_Log_Msg::LOGGER);
  log->set_flags(ACE_Log_Msg::MSG_CALLBACK);
}

AceLogRecorder::~AceLogRecorder() {
  ACE_Log_Msg *log = ACE_LOG_MSG;
  // set_flags() adds bits and removes none, so MSG_CALLBACK must be cleared first or it would stay
  // on. If it was on before the recorder, the saved flags bring it back.
  log->clr_flags(ACE_Log_Msg::MSG_CALLBACK);
  log->msg_callback(m_previousCallback);
  log->set_flags(m_previousFlags);
}

void AceLogRecorder::log(ACE_Log_Record &record) {
  // The text is copied because the record need not outlive the callback.
  m_records.push_back(AceRecord{static_cast<unsigned long>(record.type()), std::string(record.msg_data())});
}

// --- WarningRecorder --------------------------------------------------------------------------

WarningRecorder::WarningRecorder() {
  // The pointer is set before the handler is installed, so the first message already finds its
  // recorder. The destructor goes the opposite way: handler out first, then the pointer cleared.
  g_warnings = this;
  m_previous = qInstallMessageHandler(&WarningRecorder::handler);
}

WarningRecorder::~WarningRecorder() {
  qInstallMessageHandler(m_previous);
  g_warnings = nullptr;
}

void WarningRecorder::handler(QtMsgType type, const QMessageLogContext &context, const QString &text) {
  // Messages of other types are dropped, not handed to the previous handler, so they do not appear
  // while a recorder is alive.
  if (type != QtWarningMsg || g_warnings == nullptr)
    return;
  g_warnings->m_warnings << text;
  // One warning with a file or a line sets the flag, and a later one without them does not clear
  // it.
  if (context.file != nullptr || context.line != 0)
    g_warnings->m_withPosition = true;
}

// --- AuditCatalogue ---------------------------------------------------------------------------

QString AuditCatalogue::translate(const char *context, const char *sourceText, const char *, int) const {
  // The key here is the translation context, the event's class name, because the source text is
  // "Name" for all of these. Context "PrintMessageLogEvent" with "Name" gives "print message".
  static const QHash<QString, QString> names = {
      {"CopyDocumentToClipboardLogEvent", "copy document to clipboard"},
      {"CopyMessageToClipboardLogEvent", "copy message to clipboard"},
      {"ExportDocumentToPdfFileLogEvent", "export document to pdf file"},
      {"ExportDocumentToTextFileLogEvent", "export document to text file"},
      {"ExportMessageToPdfFileLogEvent", "export message to pdf file"},
      {"ExportMessageToTextFileLogEvent", "export message to text file"},
      {"PasteDocumentFromClipboardLogEvent", "paste document from clipboard"},
      {"PasteMessageFromClipboardLogEvent", "paste message from clipboard"},
      {"PrintDocumentLogEvent", "print document"},
      {"PrintMessageLogEvent", "print message"},
      {"AuthenticateUserLogEvent", "authenticate user"},
      {"DeleteDocumentLogEvent", "delete document"},
      {"DeleteFolderLogEvent", "delete folder"},
      {"DeleteMessageDocumentLogEvent", "delete message document"},
      {"DeleteMessageLogEvent", "delete message"},
      {"DeleteMessageUserLogEvent", "delete message user"},
      {"InsertDocumentKeyLogEvent", "insert document key"},
      {"InsertDocumentLogEvent", "insert document"},
      {"InsertFolderKeyLogEvent", "insert folder key"},
      {"InsertFolderLogEvent", "insert folder"},
      {"InsertMessageDocumentLogEvent", "insert message document"},
      {"InsertMessageLogEvent", "insert message"},
      {"InsertMessageUserLogEvent", "insert message user"},
      {"SelectDocumentLogEvent", "select document"},
      {"SelectFolderLogEvent", "select folder"},
      {"SelectMessageLogEvent", "select message"},
      {"SelectUserLogEvent", "select user"},
      {"TerminateUserSessionLogEvent", "terminate user session"},
      {"UpdateDocumentLogEvent", "update document"},
      {"UpdateFolderLogEvent", "update folder"},
      {"UpdateMessageLogEvent", "update message"},
  };
  // These labels translate to themselves, so expected texts can use the keys. A label outside the
  // set counts as untranslated.
  static const std::set<QString> labels = {
      "documentId",   "documentName", "documentIdList", "folderId",       "folderName",
      "folderIdList", "messageId",    "messageSubject", "messageIdList",  "userId",
      "userIdList",   "userLastName", "userFirstName",  "userMiddleName",
  };
  // Looked up by source text, and only in the context "ReplyLogEvent".
  static const QHash<QString, QString> messages = {
      {"DatabaseErMsg", "database error"},
      {"DatabaseExecuteStatementErMsg", "database execute statement error"},
      {"DatabasePrepareStatementErMsg", "database prepare statement error"},
      {"ProtoParseFromStringErMsg", "proto parse from string error"},
      {"ProtoSerializeToStringErMsg", "proto serialize to string error"},
      {"ServiceBadDocumentIdErMsg", "service bad document id error"},
      {"ServiceBadDocumentKeyIdErMsg", "service bad document key id error"},
      {"ServiceBadDocumentSysEndErMsg", "service bad document sys end error"},
      {"ServiceBadFolderIdErMsg", "service bad folder id error"},
      {"ServiceBadFolderKeyIdErMsg", "service bad folder key id error"},
      {"ServiceBadGroupIdErMsg", "service bad group id error"},
      {"ServiceBadGroupKeyIdErMsg", "service bad group key id error"},
      {"ServiceBadIdErMsg", "service bad id error"},
      {"ServiceBadMessageDocumentDocumentIdErMsg", "service bad message document document id error"},
      {"ServiceBadMessageDocumentMessageIdErMsg", "service bad message document message id error"},
      {"ServiceBadMessageFolderIdErMsg", "service bad message folder id error"},
      {"ServiceBadMessageFolderNameErMsg", "service bad message folder name error"},
      {"ServiceBadMessageFolderParentIdErMsg", "service bad message folder parent id error"},
      {"ServiceBadMessageFolderUserIdErMsg", "service bad message folder user id error"},
      {"ServiceBadMessageIdErMsg", "service bad message id error"},
      {"ServiceBadMessageSubjectErMsg", "service bad message subject error"},
      {"ServiceBadMessageTimeDifferentialErMsg", "service bad message time differential error"},
      {"ServiceBadMessageUserIdErMsg", "service bad message user id error"},
      {"ServiceBadMessageUserMessageIdErMsg", "service bad message user message id error"},
      {"ServiceBadMessageUserUserIdErMsg", "service bad message user user id error"},
      {"ServiceBadNameErMsg", "service bad name error"},
      {"ServiceBadPasswordErMsg", "service bad password error"},
      {"ServiceBadSequenceValueErMsg", "service bad sequence value error"},
      {"ServiceBadServerTimezoneErMsg", "service bad server time zone error"},
      {"ServiceBadSessionIdErMsg", "service bad session id error"},
      {"ServiceBadUserGroupGroupIdErMsg", "service bad user group group id error"},
      {"ServiceBadUserGroupIdErMsg", "service bad user group id error"},
      {"ServiceBadUserIdErMsg", "service bad user id error"},
      {"ServiceCannotAllocateMessageBlockErMsg", "service cannot allocate message block error"},
      {"ServiceDecryptionAuthenticationErMsg", "service decryption authentication error"},
      {"ServiceEncryptionAuthenticationErMsg", "service encryption authentication error"},
      {"ServiceInsertSessionRecordErMsg", "service insert session record error"},
      {"ServiceInvalidMajorProtocolErMsg", "service invalid major protocol error"},
      {"ServiceInvalidMinorProtocolErMsg", "service invalid minor protocol error"},
      {"ServiceNoDataFoundErMsg", "service no data found error"},
      {"ServiceNoUserFoundErMsg", "service no user found error"},
      {"ServiceVerifyMessageDatabaseErMsg", "service verify message database error"},
      {"UnknownErMsg", "unknown error"},
  };
  const QString where = QString::fromLatin1(context);
  QString key = QString::fromLatin1(sourceText);
  // "Name" is settled first, whatever the context; an unknown context gives a null string from the
  // hash.
  if (key == QLatin1String("Name"))
    return names.value(where);
  if (where == QLatin1String("ClientLogEvent") && labels.count(key) != 0)
    return key;
  if (where == QLatin1String("ReplyLogEvent"))
    return messages.value(key);
  // A null string tells Qt that this translator has no entry. QCoreApplication::translate() then
  // asks the other installed translators and finally falls back to the source text.
  return QString();
}

void isolateTestRun() {
  // Test mode moves the writable standard locations to separate folders, so it has to be on before
  // a path is asked for.
  QStandardPaths::setTestModeEnabled(true);
  Prompter::setScripted(true);
}

// --- AuditContext -----------------------------------------------------------------------------

AuditContext::AuditContext(std::uint32_t audits) {
  // These three are process-wide and stay set after the context ends; the destructor does not
  // restore them.
  QCoreApplication::setOrganizationName(QStringLiteral("Keltorin"));
  QCoreApplication::setApplicationName(QStringLiteral("QuorvaneClient"));
  QCoreApplication::setApplicationVersion(QStringLiteral("3.0.7"));
  LogEvent::setLocalIdentity(LocalIdentity{5120, std::string("WS01"), std::string("user01")});
  g_lookups = 0;
  ClientLogEvent::setAddressResolver([](const std::string &hostName) {
    ++g_lookups;
    return hostName == ServerHost ? std::string("10.0.0.5") : std::string();
  });
  setServerHost(ServerHost);
  setServerPort(4433);
  ServerRequest::setSessionId(19);
  // An earlier registry is destroyed first, so the new one holds no leftovers besides the user id
  // and audits set below.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  Registry *registry = ::registry();
  registry->setUserId(7);
  registry->setAudits(audits);
}

AuditContext::~AuditContext() {
  // Registry, request state, resolver and identity are all shared by the process; without this the
  // next test would start with this one's values.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  resetServerRequestState();
  ClientLogEvent::setAddressResolver({});
  LogEvent::setLocalIdentity(std::nullopt);
}

// Changes the mask in the current registry only; the session and the lookup count go on as they
// were.
void AuditContext::setAudits(std::uint32_t audits) { registry()->setAudits(audits); }

int AuditContext::lookups() const { return g_lookups; }

// Joins the extensions as key=value in the order the event holds them, leaving out those that
// describe the surroundings and not the event. With spid=19, documentId=4 and documentName=Plan
// the result is "documentId=4 documentName=Plan". Values are not escaped, so a space inside one
// looks like a separator.
std::string recordExtensions(const LogEvent &event) {
  static const std::set<std::string> context = {"spid", "shost", "suser", "dpt", "dst", "duid", "externalId", "cnt"};
  std::string text;
  for (const auto &[key, value] : event.extensions()) {
    if (context.count(key) != 0)
      continue;
    // Testing the text, not the position, avoids a leading space when the first extensions were
    // skipped.
    if (!text.empty())
      text += ' ';
    text += key;
    text += '=';
    text += value;
  }
  return text;
}
