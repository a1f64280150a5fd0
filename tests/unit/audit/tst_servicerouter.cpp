// The service router: audit requests become LogLine events and go no further, audited replies
// are preceded by their LogLine event, everything else passes unchanged; and the same seen
// from a window on the application's bus, logon included.

#include "auditfixture.h"

#include "application/applicationcomponent.h"
#include "application/connectors.h"
#include "application/servercomponent.h"
#include "tests/testsupport/busrecorder.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/bus/buswiring.h"
#include "tests/testsupport/scriptedexchange.h"
#include "application/servicerouter.h"

#include "gui/widgets/abstractviewwindow.h"
#include "authenticateuserreply.pb.h"
#include "authenticateuserrequest.pb.h"
#include "deletedocumentrequest.pb.h"
#include "gui/log/replylogevents.h"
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
#include "network/registry.h"
#include "network/serverrequest.h"

#include <ace/Log_Priority.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QtTest>

#include <memory>

// Pushes single requests, replies and events into the service router and compares what comes out
// with journals written by hand. The narrow tests place the router between two bare connectors; a
// call enters at one end, and recorders at both ends write to one shared journal, so order across
// the two sides can be checked. Two wider tests put a scripted server exchange below and a
// recording window above, and read the results straight after the emit. The audit context, the
// registry and the session id are shared state, so they must be set before a call is sent.
Q_DECLARE_METATYPE(BusRecord)

namespace {

// Works for a generated request type that has a document and a size. The result is the serialized
// message, the form in which the bus carries a request.
template <class Request>
std::string documentAction() {
  Request request;
  request.mutable_document()->set_document_id(42);
  request.mutable_document()->set_document_name("Q3 plan");
  request.set_size(1834);
  return bytes(request);
}

// The counterpart for requests that carry a message, with message id and subject in place of
// document id and name.
template <class Request>
std::string messageAction() {
  Request request;
  request.mutable_message()->set_message_id(40);
  request.mutable_message()->set_message_subject("Plan");
  request.set_size(3);
  return bytes(request);
}

// The id 42 set here is what writtenReplyLine expects to find again as cn1=42, because the line
// for a reply takes its document from the request that the reply carries.
std::string deleteDocumentRequest() {
  DeleteDocumentRequest request;
  request.mutable_document()->set_document_id(42);
  request.mutable_document()->set_document_name("Q3 plan");
  return bytes(request);
}

// Takes the record by value, so the caller's copy keeps its own name. Calls are built with an
// empty name and compared under the name of the recorder that should have seen them; the other
// fields must match as sent.
BusRecord renamed(BusRecord record, const QString &who) {
  record.who = who;
  return record;
}

// Sends one call into a connector, which passes it on as its own signal.
void deliver(Connector *connector, const BusRecord &call) {
  // A record keeps its codes as plain numbers, hence the casts back to the enums. An event has no
  // payload field of its own: its text travels in the request field.
  switch (call.kind) {
  case BusRecord::Event:
    connector->receiveEvent(static_cast<common::Evcode>(call.major), static_cast<common::Evcode>(call.minor),
                            call.request);
    break;
  case BusRecord::Reply:
    connector->receiveReply(static_cast<common::Opcode>(call.major), static_cast<common::Opcode>(call.minor),
                            call.request, static_cast<common::Ercode>(call.majorErcode),
                            static_cast<common::Ercode>(call.minorErcode), call.reply);
    break;
  case BusRecord::Request:
    connector->receiveRequest(static_cast<common::Opcode>(call.major), static_cast<common::Opcode>(call.minor),
                              call.request);
    break;
  }
}

// The router wired between two connectors, with what leaves it below and above written down.
struct RouterBench {
  // The signals connected below run into the two recorders, so a call that takes the wrong
  // direction shows up under the wrong name instead of vanishing.
  Connector lower;
  ServiceRouter router;
  Connector upper;
  // Must be declared before the recorder above, whose initializer takes this one's journal;
  // members are initialized in declaration order.
  BusRecorder below{QStringLiteral("below")};
  BusRecorder above{QStringLiteral("above"), below.sharedJournal()};

  RouterBench() {
    // The arguments run from bottom to top: the lower connector, the component, the upper
    // connector. The recorders then listen to the outer signals, requests leaving at the bottom
    // and events and replies leaving at the top.
    bus::wireComponent(&lower, &router, &upper);
    QObject::connect(&lower, &Connector::deliverRequest, &below, &BusRecorder::receiveRequest);
    QObject::connect(&upper, &Connector::deliverEvent, &above, &BusRecorder::receiveEvent);
    QObject::connect(&upper, &Connector::deliverReply, &above, &BusRecorder::receiveReply);
  }
  // Either recorder could answer, since both append to the same journal.
  const BusJournal &journal() const { return below.journal(); }
};

}  // namespace

// Qt Test runs the private slots in declaration order and pairs a test with its rows by the _data
// suffix, so renaming one of a pair without the other breaks the link. init and cleanup run around
// each row, not just around each test function.
class TestServiceRouter : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void auditRequestsBecomeLines_data();
  void auditRequestsBecomeLines();
  void auditRequestWithTheGateClosed();
  void auditedRepliesFollowTheirLine_data();
  void auditedRepliesFollowTheirLine();
  void writtenReplyLine();
  void otherTrafficPassesUnchanged_data();
  void otherTrafficPassesUnchanged();
  void shortenedReplyForm();
  void applicationBus();
  void logonLine_data();
  void logonLine();

private:
  // Installing a translator does not hand over ownership, so the catalogue is a member and lives
  // as long as the test object.
  AuditCatalogue m_catalogue;
  // Held by pointer so that it can be replaced for each row.
  std::unique_ptr<AuditContext> m_context;
};

void TestServiceRouter::initTestCase() {
  isolateTestRun();
  QCoreApplication::installTranslator(&m_catalogue);
}

// A new context for each row keeps a test that calls setAudits(0) from handing its closed gate to
// the next one.
void TestServiceRouter::init() { m_context = std::make_unique<AuditContext>(AllSeveritiesWithDetails); }

// Qt Test calls this even when a check has failed and returned early, so windows left open by a
// failed row are removed too.
void TestServiceRouter::cleanup() {
  m_context.reset();
  // The console window the application opened.
  deleteTopLevelWindows<AbstractViewWindow>();
}

void TestServiceRouter::auditRequestsBecomeLines_data() {
  // Opcodes and event codes travel as int, which Qt already knows as a metatype; the enums would
  // need a declaration of their own.
  QTest::addColumn<int>("opcode");
  QTest::addColumn<int>("kind");
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<QByteArray>("name");

  // The name column holds three neighbouring header fields of the CEF line: event id, name and
  // severity. The bars at both ends matter: "|4|copy document" cannot match a line whose id merely
  // ends in 4, such as 14.
  const auto row = [](const char *tag, common::Opcode opcode, common::Evcode kind, const std::string &request,
                      const char *name) {
    QTest::newRow(tag) << int(opcode) << int(kind) << QByteArray::fromStdString(request) << QByteArray(name);
  };
  row("copy document", common::LogEventCopyDocumentToClipboard, common::CopyDocumentToClipboardLogged,
      documentAction<LogEventCopyDocumentToClipboardRequest>(), "|4|copy document to clipboard|7|");
  row("copy message", common::LogEventCopyMessageToClipboard, common::CopyMessageToClipboardLogged,
      messageAction<vorn::LogEventCopyMessageToClipboardRequest>(), "|5|copy message to clipboard|7|");
  row("export document to PDF", common::LogEventExportDocumentToPdfFile, common::ExportDocumentToPdfFileLogged,
      documentAction<LogEventExportDocumentToPdfFileRequest>(), "|19|export document to pdf file|7|");
  row("export document to text", common::LogEventExportDocumentToTextFile, common::ExportDocumentToTextFileLogged,
      documentAction<LogEventExportDocumentToTextFileRequest>(), "|20|export document to text file|7|");
  row("export message to PDF", common::LogEventExportMessageToPdfFile, common::ExportMessageToPdfFileLogged,
      messageAction<vorn::LogEventExportMessageToPdfFileRequest>(), "|21|export message to pdf file|7|");
  row("export message to text", common::LogEventExportMessageToTextFile, common::ExportMessageToTextFileLogged,
      messageAction<vorn::LogEventExportMessageToTextFileRequest>(), "|22|export message to text file|7|");
  // The two paste rows expect severity 2, while the copy, export and print rows expect 7.
  row("paste document", common::LogEventPasteDocumentFromClipboard, common::PasteDocumentFromClipboardLogged,
      documentAction<LogEventPasteDocumentFromClipboardRequest>(), "|36|paste document from clipboard|2|");
  row("paste message", common::LogEventPasteMessageFromClipboard, common::PasteMessageFromClipboardLogged,
      messageAction<vorn::LogEventPasteMessageFromClipboardRequest>(), "|37|paste message from clipboard|2|");
  row("print document", common::LogEventPrintDocument, common::PrintDocumentLogged,
      documentAction<LogEventPrintDocumentRequest>(), "|38|print document|7|");
  row("print message", common::LogEventPrintMessage, common::PrintMessageLogged,
      messageAction<vorn::LogEventPrintMessageRequest>(), "|39|print message|7|");
}

void TestServiceRouter::auditRequestsBecomeLines() {
  QFETCH(int, opcode);
  QFETCH(int, kind);
  QFETCH(QByteArray, request);
  QFETCH(QByteArray, name);
  RouterBench bench;
  AceLogRecorder log;

  // Enters from the top, as a request from a window does. Anything the router let through would be
  // recorded as "below" and make the journal longer than one.
  bench.upper.receiveRequest(static_cast<common::Opcode>(opcode), common::NoOp, request.toStdString());

  // Up as one LogLine event of its kind; nothing goes down.
  QCOMPARE(bench.journal().size(), std::size_t{1});
  // A failing QCOMPARE returns from the test, so the size check has to come before this index.
  const BusRecord &event = bench.journal()[0];
  QCOMPARE(event.who, QStringLiteral("above"));
  QCOMPARE(event.kind, BusRecord::Event);
  QCOMPARE(event.major, int(common::LogLine));
  QCOMPARE(event.minor, kind);
  // Only the id, name and severity are compared here; the extensions after them are left to
  // writtenReplyLine and logonLine.
  QVERIFY2(QByteArray::fromStdString(event.request).contains(name), event.request.c_str());
  // The payload is the line written, once.
  QCOMPARE(log.records().size(), std::size_t{1});
  // The event carries the line without its end; the newline appears only in the log.
  QCOMPARE(log.records()[0].text, event.request + '\n');
}

// With no audit flags set the event is still sent, with its own kind but an empty payload, and
// nothing is logged. A window therefore cannot take the arrival of a LogLine event as proof that a
// line was written.
void TestServiceRouter::auditRequestWithTheGateClosed() {
  AuditContext::setAudits(0);
  RouterBench bench;
  AceLogRecorder log;

  bench.upper.receiveRequest(common::LogEventPrintDocument, common::NoOp,
                             documentAction<LogEventPrintDocumentRequest>());

  // Comparing the whole journal also shows that no request went down.
  const BusJournal expected = {eventRecord(QStringLiteral("above"), common::LogLine, common::PrintDocumentLogged, "")};
  QVERIFY2(bench.journal() == expected, qPrintable(describe(bench.journal())));
  QVERIFY(log.records().empty());
}

void TestServiceRouter::auditedRepliesFollowTheirLine_data() {
  QTest::addColumn<int>("opcode");
  QTest::addColumn<int>("kind");

  // The pairs are written out so that a swapped mapping inside the router is caught; each opcode
  // must give its own event code.
  const std::pair<common::Opcode, common::Evcode> audited[] = {
      {common::AuthenticateUser, common::AuthenticateUserLogged},
      {common::DeleteDocument, common::DeleteDocumentLogged},
      {common::DeleteFolder, common::DeleteFolderLogged},
      {common::DeleteMessageDocument, common::DeleteMessageDocumentLogged},
      {common::DeleteMessage, common::DeleteMessageLogged},
      {common::DeleteMessageUser, common::DeleteMessageUserLogged},
      {common::InsertDocumentKey, common::InsertDocumentKeyLogged},
      {common::InsertDocument, common::InsertDocumentLogged},
      {common::InsertFolderKey, common::InsertFolderKeyLogged},
      {common::InsertFolder, common::InsertFolderLogged},
      {common::InsertMessageDocument, common::InsertMessageDocumentLogged},
      {common::InsertMessage, common::InsertMessageLogged},
      {common::InsertMessageUser, common::InsertMessageUserLogged},
      {common::SelectDocument, common::SelectDocumentLogged},
      {common::SelectFolder, common::SelectFolderLogged},
      {common::SelectMessage, common::SelectMessageLogged},
      {common::SelectUser, common::SelectUserLogged},
      {common::TerminateUserSession, common::TerminateUserSessionLogged},
      {common::UpdateDocument, common::UpdateDocumentLogged},
      {common::UpdateFolder, common::UpdateFolderLogged},
      {common::UpdateMessage, common::UpdateMessageLogged},
  };
  // The opcode number serves as the row name, so a failing row is found by its number in the enum.
  for (const auto &[opcode, kind] : audited)
    QTest::addRow("%d", int(opcode)) << int(opcode) << int(kind);
}

void TestServiceRouter::auditedRepliesFollowTheirLine() {
  QFETCH(int, opcode);
  QFETCH(int, kind);
  // The closed gate makes every payload empty, so one expected journal fits all the opcodes,
  // whatever their lines would contain.
  AuditContext::setAudits(0);
  RouterBench bench;

  // The purpose tag and the error codes do not choose the event.
  const BusRecord reply = replyRecord({}, opcode, common::SaveOnClose, std::string("\0q", 2),
                                      common::ServiceBadPasswordEr, 7, std::string("r\0", 2));
  // Request and reply are two bytes each, one of them zero: "\0q" and "r\0". They are built with
  // an explicit length, so a router that passed them on as C strings would cut them short and fail
  // the comparison.
  deliver(&bench.lower, reply);

  // The order is part of the check: the event first, then the reply with its purpose tag, both
  // error codes and both byte strings intact.
  const BusJournal expected = {
      eventRecord(QStringLiteral("above"), common::LogLine, kind, ""),
      renamed(reply, QStringLiteral("above")),
  };
  QVERIFY2(bench.journal() == expected, qPrintable(describe(bench.journal())));
}

// The gate is open here, so the text itself can be checked for one failed delete.
void TestServiceRouter::writtenReplyLine() {
  RouterBench bench;
  AceLogRecorder log;

  const BusRecord reply = replyRecord({}, common::DeleteDocument, common::NoOp, deleteDocumentRequest(),
                                      common::ServiceBadDocumentIdEr, common::NoEr, "");
  deliver(&bench.lower, reply);

  QCOMPARE(bench.journal().size(), std::size_t{2});
  const BusRecord &event = bench.journal()[0];
  QCOMPARE(event.kind, BusRecord::Event);
  QCOMPARE(event.minor, int(common::DeleteDocumentLogged));
  // rfind with position 0 can match only at the start, which makes this a prefix test. The blank
  // after cn1=42 keeps a longer id such as 421 from matching.
  QVERIFY(event.request.rfind("CEF:0|Keltorin|QuorvaneClient|3.0.7|7|delete document|5|cn1=42 ", 0) == 0);
  // The major code decides: it is an error here, and the line reports a failure although the minor
  // code is NoEr.
  QVERIFY(event.request.find(" outcome=failure reason=8 ") != std::string::npos);
  QCOMPARE(log.records().size(), std::size_t{1});
  // This line has severity 5 and is logged as a warning; the logon line in logonLine has severity
  // 4 and is logged as information.
  QCOMPARE(log.records()[0].priority, static_cast<unsigned long>(LM_WARNING));
  QCOMPARE(log.records()[0].text, event.request + '\n');
  QVERIFY(bench.journal()[1] == renamed(reply, QStringLiteral("above")));
}

void TestServiceRouter::otherTrafficPassesUnchanged_data() {
  // A whole record as a column works only because BusRecord is declared as a metatype at the top.
  QTest::addColumn<BusRecord>("call");
  QTest::addColumn<QString>("to");

  // Close relatives of audited opcodes are listed on purpose to be told apart: InsertDocumentKey
  // is audited but UpdateDocumentKey is not, and SelectUser is but UpdateUser is not.
  const common::Opcode unaudited[] = {
      common::DeleteDocumentKey,     common::DeleteFolderKey,
      common::DeleteMessageFolder,   common::DeleteUserGroup,
      common::InsertDictionary,      common::InsertMessageFolder,
      common::InsertUserGroup,       common::SelectDictionary,
      common::SelectDocumentKey,     common::SelectFolderKey,
      common::SelectGroupKey,        common::SelectGroup,
      common::SelectMessageChain,    common::SelectMessageFolder,
      common::SelectMessageUser,     common::SelectUserGroup,
      common::UpdateDocumentKey,     common::UpdateFolderKey,
      common::UpdateMessageFolder,   common::UpdateMessageUser,
      common::UpdateUserGroup,       common::UpdateUser,
      common::InsertDocumentWebpage, common::UpdateDocumentWebpage,
      common::DeleteDocumentWebpage, common::SelectDocumentWebpage,
  };
  for (const common::Opcode opcode : unaudited) {
    // Error codes, purpose tag and both payloads are filled, so a reply rebuilt with defaults on
    // its way through would be noticed.
    QTest::addRow("reply %d", int(opcode))
        << replyRecord({}, opcode, common::OpenDocument, "q", common::DatabaseEr, 3, "r") << "above";
  }
  QTest::newRow("reply to a local request")
      << replyRecord({}, common::OpenDocumentBrowser, common::NoOp, "", 1, 1, "") << "above";
  // The reply to DeleteDocument is audited, but the request on its way down must cause neither an
  // event nor a log line.
  QTest::newRow("server request") << requestRecord({}, common::DeleteDocument, common::NoOp, deleteDocumentRequest())
                                  << "below";
  QTest::newRow("select request") << requestRecord({}, common::SelectDocument, common::OpenDocument, "q") << "below";
  QTest::newRow("local request") << requestRecord({}, common::OpenDocumentBrowser, common::OpenFolderKey, "")
                                 << "below";
  QTest::newRow("clock tick") << eventRecord({}, common::ClockTick, common::NoEv, "") << "above";
  // A LogLine event that arrives from below is passed on as it is; it is neither rewritten nor
  // logged a second time.
  QTest::newRow("a line from below") << eventRecord({}, common::LogLine, common::PrintDocumentLogged, "CEF:0|x")
                                     << "above";
}

void TestServiceRouter::otherTrafficPassesUnchanged() {
  QFETCH(BusRecord, call);
  QFETCH(QString, to);
  RouterBench bench;
  AceLogRecorder log;

  // Requests enter at the top and travel down; replies and events enter at the bottom and travel
  // up.
  deliver(call.kind == BusRecord::Request ? &bench.upper : &bench.lower, call);

  QCOMPARE(bench.journal().size(), std::size_t{1});
  QVERIFY2(bench.journal()[0] == renamed(call, to), qPrintable(describe(bench.journal())));
  // The gate is open in this test, so an empty log means that the router did not try to write a
  // line, not that one was held back.
  QVERIFY(log.records().empty());
}

void TestServiceRouter::shortenedReplyForm() {
  // Major opcode only: the event reads an empty request, finds no document id and writes
  // nothing; the reply still passes, with the defaults.
  RouterBench bench;
  AceLogRecorder log;
  WarningRecorder warnings;

  // Called on the router itself, because deliver fills in all the arguments and so cannot show
  // what the defaults are.
  bench.router.receiveReply(common::DeleteDocument);

  const BusJournal expected = {
      eventRecord(QStringLiteral("above"), common::LogLine, common::DeleteDocumentLogged, ""),
      replyRecord(QStringLiteral("above"), common::DeleteDocument, common::NoOp, "", 1, 1, ""),
  };
  QVERIFY2(bench.journal() == expected, qPrintable(describe(bench.journal())));
  // The warning proves that the empty payload comes from the missing id; a closed gate would give
  // the same journal.
  QCOMPARE(warnings.warnings(), QStringList{QStringLiteral("Invalid document id!")});
  QVERIFY(log.records().empty());
}

void TestServiceRouter::applicationBus() {
  ApplicationComponent application;
  // The server component takes ownership in the next statement. The raw pointer is kept to script
  // answers and read the calls, and is valid only while the component holds the exchange.
  auto *exchange = new ScriptedExchange();
  application.serverComponent()->setExchange(std::unique_ptr<ServerExchange>(exchange));
  // Declared after the application, so it is destroyed first.
  BusRecorder window(QStringLiteral("window"));
  QVERIFY(application.attachView(&window));
  AceLogRecorder log;

  // An audit request never reaches the server.
  emit window.deliverRequest(common::LogEventPrintDocument, common::NoOp,
                             documentAction<LogEventPrintDocumentRequest>());
  QVERIFY(exchange->calls.empty());
  QCOMPARE(window.journal().size(), std::size_t{1});
  QCOMPARE(window.journal()[0].minor, int(common::PrintDocumentLogged));
  QVERIFY(!window.journal()[0].request.empty());

  // An audited operation: its line reaches the window before its reply.
  window.clear();
  // The answer must be scripted before the request is emitted, since the reply is already in the
  // journal when the emit returns.
  exchange->answer(common::NoEr, common::NoEr, "");
  emit window.deliverRequest(common::DeleteDocument, common::NoOp, deleteDocumentRequest());
  QCOMPARE(exchange->calls.size(), std::size_t{1});
  QCOMPARE(window.journal().size(), std::size_t{2});
  QCOMPARE(window.journal()[0].kind, BusRecord::Event);
  QCOMPARE(window.journal()[0].minor, int(common::DeleteDocumentLogged));
  QVERIFY(window.journal()[0].request.find(" outcome=success ") != std::string::npos);
  QCOMPARE(window.journal()[1].kind, BusRecord::Reply);
  QCOMPARE(window.journal()[1].major, int(common::DeleteDocument));
  // Two lines in all: the print line from the first half and the delete line from the second.
  // Clearing the window empties its journal but not the log.
  QCOMPARE(log.records().size(), std::size_t{2});
}

void TestServiceRouter::logonLine_data() {
  QTest::addColumn<quint32>("keptAudits");
  QTest::addColumn<bool>("accepted");
  // Null and empty are different values here: the test asks isNull to decide whether a line is
  // expected at all.
  QTest::addColumn<QByteArray>("extensions");  // null: no line

  // The server component fills the registry and the session before the reply passes the
  // router: an accepted logon is gated by the new user's flags and names the new session; a
  // refused one is gated by the flags kept from before and names no user and no session.
  QTest::newRow("accepted, flags 0 before")
      << 0u << true << QByteArray("cnt=%1 dpt=4433 dst=10.0.0.5 duid=9 externalId=77 outcome=success");
  QTest::newRow("refused, flags 0 before") << 0u << false << QByteArray();
  // Only the kept flags differ from the row before, so they alone bring the line out. It lacks
  // duid and externalId, although the scripted reply carries a user id and a session.
  QTest::newRow("refused, flags kept from before")
      << auditBit(4) << false << QByteArray("cnt=%1 dpt=4433 dst=10.0.0.5 outcome=failure reason=3");
}

void TestServiceRouter::logonLine() {
  QFETCH(quint32, keptAudits);
  QFETCH(bool, accepted);
  QFETCH(QByteArray, extensions);
  // The leading colons are needed: the new variable hides the function of the same name from its
  // own initializer on.
  Registry *registry = ::registry();
  // User, flags and session outlive a row, so they are reset by hand. Starting from 0 means that
  // duid=9 and externalId=77 can come only from this row's reply.
  registry->setUserId(0);
  registry->setAudits(keptAudits);
  ServerRequest::setSessionId(0);
  // The server side and the router as the application wires them, without the view managers.
  SystemConnector system;
  ServerComponent server;
  ServiceConnector service;
  ServiceRouter router;
  ExecutiveConnector executive;
  // The two calls share the service connector, which is the top of the server component and the
  // bottom of the router; that is what joins them into one chain.
  QVERIFY(bus::wireComponent(&system, &server, &service));
  QVERIFY(bus::wireComponent(&service, &router, &executive));
  auto *exchange = new ScriptedExchange();
  server.setExchange(std::unique_ptr<ServerExchange>(exchange));
  BusRecorder window(QStringLiteral("window"));
  QVERIFY(bus::attachAbove(&executive, &window));

  AuthenticateUserRequest request;
  // The expected line ends in suser=user01, so this name must not turn up in it.
  request.mutable_user()->set_user_name(std::string(64, 'D'));
  AuthenticateUserReply reply;
  reply.mutable_user()->set_user_id(9);
  // The flags arrive inside the reply. In the first row the registry holds 0 when the request
  // leaves, and the line is written only if these flags are stored before the router handles the
  // reply.
  reply.mutable_user()->mutable_user_security_descriptor()->set_audits(auditBit(4));
  for (unsigned element = 0; element < 16; ++element)
    reply.add_ekey(element);
  // Both outcomes send the same reply body and session 77, so a refused logon is also tested for
  // ignoring them.
  exchange->answer(accepted ? common::NoEr : common::DatabaseEr, common::NoEr, bytes(reply), 77);
  AceLogRecorder log;

  emit window.deliverRequest(common::AuthenticateUser, common::NoOp, bytes(request));

  QCOMPARE(window.journal().size(), std::size_t{2});
  const BusRecord &event = window.journal()[0];
  QCOMPARE(event.minor, int(common::AuthenticateUserLogged));
  QCOMPARE(window.journal()[1].kind, BusRecord::Reply);
  if (extensions.isNull()) {
    QVERIFY(event.request.empty());
    QVERIFY(log.records().empty());
    return;
  }
  // Successes and failures are counted separately. The totals are read after the logon rather than
  // fixed in the row, since they depend on which logons ran before in the same process.
  const std::uint32_t count =
      accepted ? AuthenticateUserLogEvent::successCount() : AuthenticateUserLogEvent::failureCount();
  // The count replaces %1 in the extensions, and the whole line is compared, so the order of its
  // fields is checked as well.
  QCOMPARE(QByteArray::fromStdString(event.request), "CEF:0|Keltorin|QuorvaneClient|3.0.7|1|authenticate user|4|" +
                                                         QString::fromLatin1(extensions).arg(count).toLatin1() +
                                                         " shost=WS01 spid=5120 suser=user01");
  QCOMPARE(log.records().size(), std::size_t{1});
  QCOMPARE(log.records()[0].priority, static_cast<unsigned long>(LM_INFO));
}

// Creates the application object and runs the slots. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestServiceRouter)
#include "tst_servicerouter.moc"
