// The audit line: the worked examples byte for byte, the two gates, the log priorities, the
// escaping of values and header fields, the order of the extensions, the context and the
// outcome of reply events. The counters are process-wide and never reset: they are checked as
// differences, and the worked examples, which name their counts, run first.

#include "auditfixture.h"

#include "gui/log/replylogevents.h"
#include "gui/log/requestlogevents.h"

#include "deletedocumentrequest.pb.h"
#include "logeventcopydocumenttoclipboardrequest.pb.h"
#include "logeventprintdocumentrequest.pb.h"
#include "logeventprintmessagerequest.pb.h"
#include "network/registry.h"
#include "network/serverrequest.h"

#include <ace/Log_Priority.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QtTest>

#include <pwd.h>
#include <unistd.h>

#include <functional>
#include <memory>

namespace {

// A client event whose header fields a test chooses.
class TestEvent : public ClientLogEvent {
public:
  // The signature id 99 and the severity end up in the fifth and seventh header fields, so an
  // event of severity 4 starts with "CEF:0|Keltorin|QuorvaneClient|3.0.7|99|test event|4|". It
  // adds no extension of its own, which lets tests see the context alone.
  explicit TestEvent(std::int32_t severity, const std::string &name = "test event") {
    m_signatureId = 99;
    m_name = name;
    m_severity = severity;
  }
};

// The numbers set here come back in the expected lines: document id 42 as cn1 and size 1834 as
// out. Only the name varies between callers.
std::string copyDocumentRequest(const std::string &name) {
  LogEventCopyDocumentToClipboardRequest request;
  request.mutable_document()->set_document_id(42);
  request.mutable_document()->set_document_name(name);
  request.set_size(1834);
  return bytes(request);
}

std::string printDocumentRequest() {
  LogEventPrintDocumentRequest request;
  request.mutable_document()->set_document_id(42);
  request.mutable_document()->set_document_name("Q3 plan");
  request.set_size(1834);
  return bytes(request);
}

// Message id 40 and size 3 differ from the document requests, so the expected text for a message
// reads cn1=40 and out=3.
std::string printMessageRequest(const std::string &subject) {
  vorn::LogEventPrintMessageRequest request;
  request.mutable_message()->set_message_id(40);
  request.mutable_message()->set_message_subject(subject);
  request.set_size(3);
  return bytes(request);
}

// A delete request carries no size, which is why the delete lines expected below have neither out
// nor deviceDirection.
std::string deleteDocumentRequest(const std::string &name) {
  DeleteDocumentRequest request;
  request.mutable_document()->set_document_id(42);
  request.mutable_document()->set_document_name(name);
  return bytes(request);
}

// Makes a new event on each call and formats it once, so one call advances either the success or
// the failure counter by one, chosen by majorErcode. The result is empty while the gate for
// severity 5 is closed.
std::string formatDeleteDocument(common::Ercode majorErcode, const std::string &name = "Q3 plan",
                                 common::Ercode minorErcode = common::NoEr) {
  DeleteDocumentLogEvent event(common::DeleteDocument, common::NoOp, deleteDocumentRequest(name), majorErcode,
                               minorErcode, std::string());
  return event.format();
}

std::string formatPrintDocument() {
  PrintDocumentLogEvent event(common::LogEventPrintDocument, common::NoOp, printDocumentRequest());
  return event.format();
}

// The extension part of a line as the event's map gives it.
std::string extensionText(const LogEvent &event) {
  // Joins the pairs in the map's own order and takes the values as stored. They are already
  // escaped in the map, so escaping them here would double the backslashes.
  std::string text;
  for (const auto &[key, value] : event.extensions()) {
    if (!text.empty())
      text += ' ';
    text += key;
    text += '=';
    text += value;
  }
  return text;
}

// A worked example: the counter it advances and the event it makes.
struct Example {
  // Points to the static counter that this example's event advances. Failed and successful deletes
  // have separate ones, so the entry must name the counter that fits its outcome.
  std::function<std::uint32_t()> counter;
  std::function<std::string()> format;
};

// Entries are picked by ExampleIndex, so their order must match that enum. The two successful
// deletes share one counter, and so expect the counts 1 and 2.
const std::vector<Example> &examples() {
  static const std::vector<Example> list = {
      {&CopyDocumentToClipboardLogEvent::count,
       [] {
         CopyDocumentToClipboardLogEvent event(common::LogEventCopyDocumentToClipboard, common::NoOp,
                                               copyDocumentRequest("Q3 plan"));
         return event.format();
       }},
      {&DeleteDocumentLogEvent::failureCount, [] { return formatDeleteDocument(common::ServiceBadDocumentIdEr); }},
      {&DeleteDocumentLogEvent::successCount, [] { return formatDeleteDocument(common::NoEr); }},
      {&DeleteDocumentLogEvent::successCount, [] { return formatDeleteDocument(common::NoEr, "a=b\\c"); }},
  };
  return list;
}

// Each value is the position of its entry in examples(). Adding or moving an entry there means
// changing this list in the same way.
enum ExampleIndex { CopyDocument, FailedDelete, Delete, DeleteOddName };

}  // namespace

// Qt Test runs the private slots in the order they are declared and calls init() and cleanup()
// around every data row, so each row gets a fresh AuditContext while the event counters run on
// through the whole process.
class TestCefLine : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  // Must stay ahead of the other tests. The four failed deletes in gates(), for example, would
  // bring the failure counter to 4, and the row that expects cnt=3 could no longer be reached.
  void workedExamples_data();
  void workedExamples();
  void gates_data();
  void gates();
  void gateBits_data();
  void gateBits();
  void priorities_data();
  void priorities();
  void closedGateReadsNothing();
  void escaping_data();
  void escaping();
  void headerFields_data();
  void headerFields();
  void extensionsInKeyOrderFirstValueKept();
  void context_data();
  void context();
  void addressResolvedOncePerHostName();
  void systemContext();
  void replyOutcome_data();
  void replyOutcome();
  void countersCountEveryEvent();

private:
  // installTranslator() keeps only a pointer, so the catalogue is a member and lives as long as
  // the tests that use it.
  AuditCatalogue m_catalogue;
  std::unique_ptr<AuditContext> m_context;
};

void TestCefLine::initTestCase() {
  isolateTestRun();
  QCoreApplication::installTranslator(&m_catalogue);
}

// The argument 0 starts every row with all audit flags off, and several tests rely on that by
// formatting events before they call setAudits(). A fresh context also undoes what the last row
// changed: after "no host name", the next row expects shost again.
void TestCefLine::init() { m_context = std::make_unique<AuditContext>(0); }

// Destroys the old context before init() builds the next. Without this, the assignment in init()
// would construct the new one first and destroy the old one afterwards, so the old destructor
// would run over state the new one had just set up.
void TestCefLine::cleanup() { m_context.reset(); }

void TestCefLine::workedExamples_data() {
  QTest::addColumn<int>("example");
  QTest::addColumn<quint32>("audits");
  QTest::addColumn<quint32>("count");
  QTest::addColumn<QByteArray>("line");

  // With details on, the line gains cs1, cs1Label, deviceDirection and out. The next row shows the
  // same event without them.
  QTest::newRow("first copy, details on")
      << int(CopyDocument) << (auditBit(7) | detailBit(7)) << 1u
      << QByteArray("CEF:0|Keltorin|QuorvaneClient|3.0.7|4|copy document to clipboard|7|cn1=42 cn1Label=documentId "
                    "cnt=1 cs1=Q3 plan cs1Label=documentName deviceDirection=1 dpt=4433 dst=10.0.0.5 duid=7 "
                    "externalId=19 out=1834 shost=WS01 spid=5120 suser=user01");
  // The row before left the copy counter at 1, so this event becomes number 2 with no filler event
  // in between. The document id is no detail and stays.
  QTest::newRow("second copy, details off")
      << int(CopyDocument) << auditBit(7) << 2u
      << QByteArray("CEF:0|Keltorin|QuorvaneClient|3.0.7|4|copy document to clipboard|7|cn1=42 cn1Label=documentId "
                    "cnt=2 dpt=4433 dst=10.0.0.5 duid=7 externalId=19 shost=WS01 spid=5120 suser=user01");
  // No failed delete has happened yet, so two unwritten ones come first and the written one is the
  // third. The reason is the number of the major code, and msg is its text.
  QTest::newRow("third failed delete")
      << int(FailedDelete) << (auditBit(5) | detailBit(5)) << 3u
      << QByteArray("CEF:0|Keltorin|QuorvaneClient|3.0.7|7|delete document|5|cn1=42 cn1Label=documentId cnt=3 "
                    "cs1=Q3 plan cs1Label=documentName dpt=4433 dst=10.0.0.5 duid=7 externalId=19 "
                    "msg=service bad document id error outcome=failure reason=8 shost=WS01 spid=5120 suser=user01");
  // The three failed deletes of the row before went to the other counter, so the first success
  // still counts as 1.
  QTest::newRow("first successful delete")
      << int(Delete) << (auditBit(5) | detailBit(5)) << 1u
      << QByteArray("CEF:0|Keltorin|QuorvaneClient|3.0.7|7|delete document|5|cn1=42 cn1Label=documentId cnt=1 "
                    "cs1=Q3 plan cs1Label=documentName dpt=4433 dst=10.0.0.5 duid=7 externalId=19 outcome=success "
                    "shost=WS01 spid=5120 suser=user01");
  // In the C++ literal each backslash is doubled: the name is the text a=b\c and the line holds
  // a\=b\\c.
  QTest::newRow("document named a=b\\c")
      << int(DeleteOddName) << (auditBit(5) | detailBit(5)) << 2u
      << QByteArray("CEF:0|Keltorin|QuorvaneClient|3.0.7|7|delete document|5|cn1=42 cn1Label=documentId cnt=2 "
                    "cs1=a\\=b\\\\c cs1Label=documentName dpt=4433 dst=10.0.0.5 duid=7 externalId=19 "
                    "outcome=success shost=WS01 spid=5120 suser=user01");
}

void TestCefLine::workedExamples() {
  QFETCH(int, example);
  QFETCH(quint32, audits);
  QFETCH(quint32, count);
  QFETCH(QByteArray, line);
  // The column holds a plain int because the enum is not registered as a Qt metatype; it is cast
  // back to an index here.
  const Example &made = examples()[static_cast<std::size_t>(example)];

  // Bring the class's counter to the count before the example with events that the closed
  // gate keeps from being written.
  QVERIFY2(made.counter() < count, "the counter is already past the example: run the examples first");
  // The loop ends because format() counts the event even when it returns nothing. For count 3 and
  // a counter at 0 it runs twice, leaving 2, and the event made below is number 3.
  while (made.counter() < count - 1)
    QVERIFY(made.format().empty());

  // The gate opens only after the filler events, and the recorder starts after them too, so the
  // single record expected below is the example itself.
  AuditContext::setAudits(audits);
  AceLogRecorder log;
  const std::string written = made.format();

  QCOMPARE(QByteArray::fromStdString(written), line);
  QCOMPARE(made.counter(), count);
  QCOMPARE(log.records().size(), std::size_t{1});
  QCOMPARE(log.records()[0].priority, static_cast<unsigned long>(LM_WARNING));
  // The returned line has no line feed at its end; the log record is the same text with one added.
  QCOMPARE(QByteArray::fromStdString(log.records()[0].text), line + '\n');
}

// The print has severity 7 and the delete severity 5, so the same flags can open one and leave the
// other closed.
void TestCefLine::gates_data() {
  QTest::addColumn<bool>("failedDelete");  // else a print of a document
  QTest::addColumn<quint32>("audits");
  QTest::addColumn<QByteArray>("extensions");  // null: no line

  // A default-constructed QByteArray is null, which the test reads as "no line". An empty literal
  // would be empty but not null, and would be compared as expected text.
  const QByteArray none;
  const QByteArray printWithout("cn1=42 cn1Label=documentId");
  const QByteArray printWith("cn1=42 cn1Label=documentId cs1=Q3 plan cs1Label=documentName deviceDirection=1 out=1834");
  // Outcome and reason stay without details; only the name and the msg text go.
  const QByteArray deleteWithout("cn1=42 cn1Label=documentId outcome=failure reason=8");
  const QByteArray deleteWith(
      "cn1=42 cn1Label=documentId cs1=Q3 plan cs1Label=documentName msg=service bad document id error "
      "outcome=failure reason=8");

  QTest::newRow("flags 0") << false << 0u << none;
  QTest::newRow("bit 0 only") << false << 0x1u << none;
  // 0xffe00001 sets bit 0 and bits 21 to 31, which lie outside the range used for severities 1 to
  // 10. None of them may open a gate.
  QTest::newRow("bits 0 and 21 to 31") << false << 0xffe00001u << none;
  // The detail bit only adds to a line that the audit bit lets through, so alone it writes
  // nothing.
  QTest::newRow("detail bit without its audit bit") << false << detailBit(7) << none;
  QTest::newRow("another severity's bits") << false << (auditBit(5) | detailBit(5)) << none;
  QTest::newRow("audit bit, details off") << false << auditBit(7) << printWithout;
  QTest::newRow("audit and detail bits") << false << (auditBit(7) | detailBit(7)) << printWith;
  QTest::newRow("bits 1 to 10") << false << AllSeverities << printWithout;
  QTest::newRow("bits 1 to 20") << false << AllSeveritiesWithDetails << printWith;
  QTest::newRow("all 32 bits") << false << 0xffffffffu << printWith;
  QTest::newRow("failed delete, flags 0") << true << 0u << none;
  QTest::newRow("failed delete, details off") << true << auditBit(5) << deleteWithout;
  QTest::newRow("failed delete, details on") << true << (auditBit(5) | detailBit(5)) << deleteWith;
  QTest::newRow("failed delete, bits 1 to 10") << true << AllSeverities << deleteWithout;
}

void TestCefLine::gates() {
  QFETCH(bool, failedDelete);
  QFETCH(quint32, audits);
  QFETCH(QByteArray, extensions);
  AuditContext::setAudits(audits);
  AceLogRecorder log;
  // Earlier tests have already moved the counters, so only the step from this value to the next is
  // checked.
  const std::uint32_t before = failedDelete ? DeleteDocumentLogEvent::failureCount() : PrintDocumentLogEvent::count();

  std::string line;
  std::string made;
  if (failedDelete) {
    // The event is kept in a variable rather than made through formatDeleteDocument(), because its
    // extensions are read after formatting. The expected texts leave out cnt and the context keys,
    // so they hold for any count.
    DeleteDocumentLogEvent event(common::DeleteDocument, common::NoOp, deleteDocumentRequest("Q3 plan"),
                                 common::ServiceBadDocumentIdEr, common::NoEr, std::string());
    line = event.format();
    made = recordExtensions(event);
  } else {
    PrintDocumentLogEvent event(common::LogEventPrintDocument, common::NoOp, printDocumentRequest());
    line = event.format();
    made = recordExtensions(event);
  }

  // Counted whether written or not.
  QCOMPARE(failedDelete ? DeleteDocumentLogEvent::failureCount() : PrintDocumentLogEvent::count(), before + 1);
  // On a closed gate both the returned string and the log must be empty. The extensions are not
  // compared, and the function returns before the record checks.
  if (extensions.isNull()) {
    QVERIFY(line.empty());
    QVERIFY(log.records().empty());
    return;
  }
  QCOMPARE(QByteArray::fromStdString(made), extensions);
  QCOMPARE(log.records().size(), std::size_t{1});
  QCOMPARE(log.records()[0].priority, static_cast<unsigned long>(LM_WARNING));  // severities 5 and 7
  QCOMPARE(log.records()[0].text, line + '\n');
}

// Severity s uses bit s for the audit gate and bit s + 10 for the detail gate. Severity 10 thus
// has bits 10 and 20, and bit 21 belongs to nothing.
void TestCefLine::gateBits_data() {
  QTest::addColumn<int>("severity");
  QTest::addColumn<quint32>("audits");
  QTest::addColumn<bool>("audit");
  QTest::addColumn<bool>("detail");

  QTest::newRow("severity 1, bit 1") << 1 << 0x2u << true << false;
  // The two queries answer separately: the detail bit reads as on although the audit bit is off.
  // Leaving the line out in that case is up to format().
  QTest::newRow("severity 1, bit 11") << 1 << 0x800u << false << true;
  QTest::newRow("severity 10, bit 10") << 10 << 0x400u << true << false;
  QTest::newRow("severity 10, bit 20") << 10 << 0x100000u << false << true;
  QTest::newRow("severity 10, bit 21") << 10 << 0x200000u << false << false;
  // A severity outside 1 to 10 has no bits. Bit 10 is the audit bit of severity 10 and must not
  // pass for the detail bit of severity 0.
  QTest::newRow("severity 0, bits 0 and 10") << 0 << 0x401u << false << false;
  QTest::newRow("severity 11, all bits") << 11 << 0xffffffffu << false << false;
  // A negative severity has to be turned away before it is used as a shift count, as shifting by a
  // negative number is undefined in C++.
  QTest::newRow("severity -1, all bits") << -1 << 0xffffffffu << false << false;
}

void TestCefLine::gateBits() {
  QFETCH(int, severity);
  QFETCH(quint32, audits);
  QFETCH(bool, audit);
  QFETCH(bool, detail);
  AuditContext::setAudits(audits);
  TestEvent event(severity);
  QCOMPARE(event.isAuditEnabled(), audit);
  QCOMPARE(event.isDetailEnabled(), detail);
}

// The priority does not rise steadily with severity. It runs info, warning, error for 1 to 3 and
// again for 4 to 6, then alternates warning and error from 7 to 10.
void TestCefLine::priorities_data() {
  QTest::addColumn<int>("severity");
  // ACE priorities are single bits starting at 1, so 0 is free to mark a severity that gives no
  // record.
  QTest::addColumn<int>("priority");  // 0: no record

  QTest::newRow("0") << 0 << 0;
  QTest::newRow("1") << 1 << int(LM_INFO);
  QTest::newRow("2") << 2 << int(LM_WARNING);
  QTest::newRow("3") << 3 << int(LM_ERROR);
  QTest::newRow("4") << 4 << int(LM_INFO);
  QTest::newRow("5") << 5 << int(LM_WARNING);
  QTest::newRow("6") << 6 << int(LM_ERROR);
  QTest::newRow("7") << 7 << int(LM_WARNING);
  QTest::newRow("8") << 8 << int(LM_ERROR);
  QTest::newRow("9") << 9 << int(LM_WARNING);
  QTest::newRow("10") << 10 << int(LM_ERROR);
  QTest::newRow("11") << 11 << 0;
}

void TestCefLine::priorities() {
  QFETCH(int, severity);
  QFETCH(int, priority);
  // With all 32 bits set, a missing record for severity 0 or 11 comes from the severity itself and
  // not from a flag that is off.
  AuditContext::setAudits(0xffffffffu);
  AceLogRecorder log;
  TestEvent event(severity);

  const std::string line = event.formatLine(ClientLogEvent::NoOutcome);

  // rfind() with position 0 can only match at the very start, which makes this a prefix check. It
  // also holds for severities 0 and 11: the line is still returned, though nothing is logged.
  QVERIFY(line.rfind("CEF:0|Keltorin|QuorvaneClient|3.0.7|99|test event|", 0) == 0);
  if (priority == 0) {
    QVERIFY(log.records().empty());
    return;
  }
  QCOMPARE(log.records().size(), std::size_t{1});
  QCOMPARE(log.records()[0].priority, static_cast<unsigned long>(priority));
  QCOMPARE(log.records()[0].text, line + '\n');
}

void TestCefLine::closedGateReadsNothing() {
  // With the gate closed the bytes are not even parsed: no warning. Opened, they are.
  {
    // The inner block ends this recorder before the second one below starts, so each sees only the
    // warnings of its own event.
    WarningRecorder warnings;
    PrintDocumentLogEvent event(common::LogEventPrintDocument, common::NoOp, "\xff\xff not a request");
    QVERIFY(event.format().empty());
    QVERIFY(warnings.warnings().isEmpty());
  }
  AuditContext::setAudits(AllSeveritiesWithDetails);
  AceLogRecorder log;
  WarningRecorder warnings;
  PrintDocumentLogEvent event(common::LogEventPrintDocument, common::NoOp, "\xff\xff not a request");
  // The result is empty with the gate open as well, so the warning is what tells a failed parse
  // from a closed gate.
  QVERIFY(event.format().empty());
  QCOMPARE(warnings.warnings(), QStringList{QStringLiteral("ParseFromString failed!")});
  QVERIFY(!warnings.anyWithPosition());
  QVERIFY(log.records().empty());
}

// In an extension value, the backslash, the equals sign and line breaks are escaped; all else
// passes unchanged.
void TestCefLine::escaping_data() {
  QTest::addColumn<QByteArray>("subject");
  QTest::addColumn<QByteArray>("written");

  QTest::newRow("plain") << QByteArray("Q3 plan") << QByteArray("Q3 plan");
  QTest::newRow("equals and backslash") << QByteArray("a=b\\c") << QByteArray("a\\=b\\\\c");
  // Shows that added backslashes are not escaped again. The text \= must become \\\=. Replacing
  // the equals sign first and then doubling every backslash would give \\\\= instead.
  QTest::newRow("backslash before equals") << QByteArray("\\=") << QByteArray("\\\\\\=");
  // A bar separates header fields only, so in a value it stays as it is. Runs of spaces are kept
  // too.
  QTest::newRow("bar and spaces") << QByteArray("a | b  c") << QByteArray("a | b  c");
  QTest::newRow("line feed") << QByteArray("a\nb") << QByteArray("a\\nb");
  QTest::newRow("carriage return and line feed") << QByteArray("a\r\nb") << QByteArray("a\\r\\nb");
  // The subject holds a backslash and the letter n, written as \\n. A real line feed is written as
  // \n, so a reader can tell the two apart.
  QTest::newRow("escape sequence typed as text") << QByteArray("a\\nb") << QByteArray("a\\\\nb");
  // Percent signs must come through unchanged. ACE logging takes a format string, so a line passed
  // as the format would have these directives replaced.
  QTest::newRow("format directives") << QByteArray("%s%n") << QByteArray("%s%n");
  QTest::newRow("more format directives") << QByteArray("%C %p %l %N %%") << QByteArray("%C %p %l %N %%");
  // With its equals sign escaped, the text stays part of cs1 and does not read as a second outcome
  // pair.
  QTest::newRow("forged extension") << QByteArray("x outcome=success") << QByteArray("x outcome\\=success");
  // The line feed becomes the two characters \n, so the subject cannot start a record of its own.
  // The bars stay, as they mean nothing inside a value.
  QTest::newRow("forged line")
      << QByteArray("Q3\nCEF:0|Keltorin|QuorvaneClient|3.0.7|38|print document|7|cn1=1 outcome=success")
      << QByteArray("Q3\\nCEF:0|Keltorin|QuorvaneClient|3.0.7|38|print document|7|cn1\\=1 outcome\\=success");
  QTest::newRow("UTF-8") << QByteArray("Plan \xc3\xa9t\xc3\xa9") << QByteArray("Plan \xc3\xa9t\xc3\xa9");
}

void TestCefLine::escaping() {
  QFETCH(QByteArray, subject);
  QFETCH(QByteArray, written);
  AuditContext::setAudits(AllSeveritiesWithDetails);
  AceLogRecorder log;
  PrintMessageLogEvent event(common::LogEventPrintMessage, common::NoOp, printMessageRequest(subject.toStdString()));

  const std::string line = event.format();

  // The subject is a detail, so the flags must include the detail bits for cs1 to be there at all.
  QCOMPARE(QByteArray::fromStdString(recordExtensions(event)),
           "cn1=40 cn1Label=messageId cs1=" + written + " cs1Label=messageSubject deviceDirection=1 out=3");
  // One line, one record, nothing of the subject taken as a format.
  QVERIFY(line.find('\n') == std::string::npos);
  QVERIFY(line.find('\r') == std::string::npos);
  QCOMPARE(log.records().size(), std::size_t{1});
  QCOMPARE(log.records()[0].text, line + '\n');
  QVERIFY(QByteArray::fromStdString(log.records()[0].text).contains(" cs1=" + written + " cs1Label="));
}

// Header fields follow other rules than values: bar and backslash are escaped, the equals sign is
// left alone, and each line break character becomes a space.
void TestCefLine::headerFields_data() {
  QTest::addColumn<QString>("organisation");
  QTest::addColumn<QString>("application");
  QTest::addColumn<QString>("version");
  // A bare literal streamed into a row becomes a QString, so values for the QByteArray columns
  // have to be wrapped explicitly to match the column type.
  QTest::addColumn<QByteArray>("name");
  QTest::addColumn<QByteArray>("header");  // empty: the line is the extensions alone

  QTest::newRow("as configured") << "Keltorin"
                                 << "QuorvaneClient"
                                 << "3.0.7" << QByteArray("test event")
                                 << QByteArray("CEF:0|Keltorin|QuorvaneClient|3.0.7|99|test event|4|");
  QTest::newRow("bar and backslash") << "Kel|torin"
                                     << "Quorvane\\Client"
                                     << "3.0.7" << QByteArray("a|b\\c")
                                     << QByteArray("CEF:0|Kel\\|torin|Quorvane\\\\Client|3.0.7|99|a\\|b\\\\c|4|");
  // Carriage return and line feed are replaced one by one, so "test\r\nevent" ends up with two
  // spaces.
  QTest::newRow("line breaks") << "Keltorin"
                               << "QuorvaneClient"
                               << "3.0\n.7" << QByteArray("test\r\nevent")
                               << QByteArray("CEF:0|Keltorin|QuorvaneClient|3.0 .7|99|test  event|4|");
  QTest::newRow("equals sign") << "Keltorin"
                               << "QuorvaneClient"
                               << "3.0.7" << QByteArray("a=b")
                               << QByteArray("CEF:0|Keltorin|QuorvaneClient|3.0.7|99|a=b|4|");
  // One empty field is enough to drop the whole header, not just that field. The rows below show
  // the same for the version and the name.
  QTest::newRow("empty organisation") << ""
                                      << "QuorvaneClient"
                                      << "3.0.7" << QByteArray("test event") << QByteArray();
  QTest::newRow("empty version") << "Keltorin"
                                 << "QuorvaneClient"
                                 << "" << QByteArray("test event") << QByteArray();
  QTest::newRow("empty name") << "Keltorin"
                              << "QuorvaneClient"
                              << "3.0.7" << QByteArray() << QByteArray();
}

void TestCefLine::headerFields() {
  QFETCH(QString, organisation);
  QFETCH(QString, application);
  QFETCH(QString, version);
  QFETCH(QByteArray, name);
  QFETCH(QByteArray, header);
  QCoreApplication::setOrganizationName(organisation);
  QCoreApplication::setApplicationName(application);
  QCoreApplication::setApplicationVersion(version);
  AuditContext::setAudits(AllSeverities);
  AceLogRecorder log;
  TestEvent event(4, name.toStdString());

  const std::string line = event.formatLine(ClientLogEvent::NoOutcome);

  // For the rows with an empty header this compares the line with the extensions alone, so no
  // leftover bar or space may precede them.
  QCOMPARE(QByteArray::fromStdString(line), header + QByteArray::fromStdString(extensionText(event)));
  // Without a header the line is still written.
  QCOMPARE(log.records().size(), std::size_t{1});
  QCOMPARE(log.records()[0].text, line + '\n');
}

// The pairs are added out of order on purpose. The line sorts them by byte value: Zeta comes
// before cn1 because capitals sort first, and cn1 comes before cn1Label because a prefix sorts
// first.
void TestCefLine::extensionsInKeyOrderFirstValueKept() {
  AceLogRecorder log;
  TestEvent event(4);
  event.addExtension("outcome", std::string("o"));
  // The largest 32-bit value must be printed unsigned; read as signed it would come out as -1.
  event.addExtension("cnt", std::uint32_t{4294967295u});
  event.addExtension("cn2Label", std::string("l2"));
  event.addExtension("cn1Label", std::string("l1"));
  event.addExtension("cn2", std::uint32_t{2});
  event.addExtension("cs1", std::string("s"));
  event.addExtension("cs1Label", std::string("sl"));
  event.addExtension("cn1", std::int32_t{-5});
  event.addExtension("Zeta", std::string("z"));
  event.addExtension("deviceDirection", std::int32_t{1});
  event.addExtension("msg", std::string("m"));
  // Present already: the first value stays, also against the context.
  event.addExtension("cn1", std::uint32_t{9});
  // The context is already in the event when a test adds to it, so WS01 stays and "other" is
  // dropped.
  event.addExtension("shost", std::string("other"));
  event.addExtension("cs1", std::string("a=b"));

  // Success is passed here, yet the line says outcome=o: the outcome that formatLine() brings also
  // gives way to a value set before.
  QCOMPARE(QByteArray::fromStdString(event.formatLine(ClientLogEvent::Success)),
           QByteArray("CEF:0|Keltorin|QuorvaneClient|3.0.7|99|test event|4|Zeta=z cn1=-5 cn1Label=l1 cn2=2 "
                      "cn2Label=l2 cnt=4294967295 cs1=s cs1Label=sl deviceDirection=1 dpt=4433 dst=10.0.0.5 duid=7 "
                      "externalId=19 msg=m outcome=o shost=WS01 spid=5120 suser=user01"));
}

namespace {

// Each value but Nothing takes one piece away from the full context, so a row can show that
// exactly one key goes missing.
enum ContextChange {
  Nothing,
  NoHostName,
  NoUserName,
  NoPort,
  NoServerHost,
  HostWithoutAddress,
  NobodyLoggedOn,
  NoSession
};

}  // namespace

void TestCefLine::context_data() {
  QTest::addColumn<int>("change");
  QTest::addColumn<QStringList>("keys");

  // Listed in the map's order, since the test compares the keys as a sequence.
  const QStringList all = {"dpt", "dst", "duid", "externalId", "shost", "spid", "suser"};
  const auto without = [&all](const QString &key) {
    QStringList keys = all;
    keys.removeAll(key);
    return keys;
  };
  QTest::newRow("everything") << int(Nothing) << all;
  QTest::newRow("no host name") << int(NoHostName) << without("shost");
  QTest::newRow("no user name") << int(NoUserName) << without("suser");
  QTest::newRow("no port") << int(NoPort) << without("dpt");
  QTest::newRow("no server host") << int(NoServerHost) << without("dst");
  QTest::newRow("host without an address") << int(HostWithoutAddress) << without("dst");
  QTest::newRow("nobody logged on") << int(NobodyLoggedOn) << without("duid");
  QTest::newRow("no session") << int(NoSession) << without("externalId");
}

void TestCefLine::context() {
  QFETCH(int, change);
  QFETCH(QStringList, keys);
  switch (change) {
  case NoHostName:
    LogEvent::setLocalIdentity(LocalIdentity{5120, std::nullopt, std::string("user01")});
    break;
  case NoUserName:
    LogEvent::setLocalIdentity(LocalIdentity{5120, std::string("WS01"), std::nullopt});
    break;
  case NoPort:
    // The reset clears more than the port, so server host and session id are set again to leave
    // the port as the only thing missing.
    resetServerRequestState();
    setServerHost(AuditContext::ServerHost);
    ServerRequest::setSessionId(19);
    break;
  case NoServerHost:
    setServerHost(std::string());
    break;
  case HostWithoutAddress:
    setServerHost("unknown.example");
    break;
  case NobodyLoggedOn:
    // User id 0 stands for nobody logged on, and the key is left out rather than written as
    // duid=0. Session id 0 is treated the same way below.
    registry()->setUserId(0);
    break;
  case NoSession:
    ServerRequest::setSessionId(0);
    break;
  default:
    break;
  }

  // Created after the change, because the event gathers its context when it is made.
  TestEvent event(4);

  QStringList made;
  for (const auto &entry : event.extensions())
    made << QString::fromStdString(entry.first);
  QCOMPARE(made, keys);
  // An empty host name is not looked up at all. The host without an address does cost one lookup,
  // although it yields no dst.
  QCOMPARE(m_context->lookups(), change == NoServerHost ? 0 : 1);
}

void TestCefLine::addressResolvedOncePerHostName() {
  for (int i = 0; i < 3; ++i)
    QCOMPARE(TestEvent(4).extensions().at("dst"), std::string("10.0.0.5"));
  QCOMPARE(m_context->lookups(), 1);

  // Another server: looked up once too; the first one's address is still kept.
  setServerHost("unknown.example");
  // A failed lookup is remembered too: two events without dst bring the total from 1 to 2, not 3.
  QCOMPARE(TestEvent(4).extensions().count("dst"), std::size_t{0});
  QCOMPARE(TestEvent(4).extensions().count("dst"), std::size_t{0});
  QCOMPARE(m_context->lookups(), 2);
  setServerHost(AuditContext::ServerHost);
  QCOMPARE(TestEvent(4).extensions().at("dst"), std::string("10.0.0.5"));
  QCOMPARE(m_context->lookups(), 2);

  // A new resolver forgets what was kept.
  int lookups = 0;
  ClientLogEvent::setAddressResolver([&lookups](const std::string &) {
    ++lookups;
    return std::string("10.0.0.6");
  });
  QCOMPARE(TestEvent(4).extensions().at("dst"), std::string("10.0.0.6"));
  QCOMPARE(TestEvent(4).extensions().at("dst"), std::string("10.0.0.6"));
  QCOMPARE(lookups, 1);
}

// Removes the fixed identity and the test's resolver, so the values come from the running system.
// A numeric loopback address keeps the result independent of name servers.
void TestCefLine::systemContext() {
  LogEvent::setLocalIdentity(std::nullopt);
  ClientLogEvent::setAddressResolver({});
  setServerHost("127.0.0.1");

  TestEvent event(4);

  QCOMPARE(event.extensions().at("spid"), std::to_string(::getpid()));
  // The buffer is zeroed and one byte longer than the size passed, so the name stays terminated
  // even when gethostname() cuts it short.
  char host[257] = {};
  QCOMPARE(::gethostname(host, 256), 0);
  QCOMPARE(event.extensions().at("shost"), LogEvent::escapeExtensionValue(host));
  // getpwuid() returns null when the effective user has no account entry, as can happen in a
  // container; suser is then not checked.
  if (const passwd *account = ::getpwuid(::geteuid()))
    QCOMPARE(event.extensions().at("suser"), LogEvent::escapeExtensionValue(account->pw_name));
  QCOMPARE(event.extensions().at("dst"), std::string("127.0.0.1"));
}

// Code 1 is the only success. Every other major code is a failure, with its own text where one is
// known and "unknown error" otherwise.
void TestCefLine::replyOutcome_data() {
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<bool>("details");
  QTest::addColumn<QByteArray>("extensions");

  const QByteArray ids("cn1=42 cn1Label=documentId ");
  const QByteArray name("cs1=Q3 plan cs1Label=documentName ");
  QTest::newRow("success") << 1 << 1 << true << ids + name + "outcome=success";
  QTest::newRow("success, minor code not 1") << 1 << 29 << true << ids + name + "outcome=success";
  QTest::newRow("8, details") << 8 << 1 << true
                              << ids + name + "msg=service bad document id error outcome=failure reason=8";
  QTest::newRow("8, no details") << 8 << 1 << false << ids + "outcome=failure reason=8";
  QTest::newRow("3") << 3 << 0 << true << ids + name + "msg=database error outcome=failure reason=3";
  QTest::newRow("31") << 31 << 0 << true
                      << ids + name + "msg=service bad server time zone error outcome=failure reason=31";
  QTest::newRow("44") << 44 << 0 << true
                      << ids + name + "msg=service verify message database error outcome=failure reason=44";
  // Zero is not success here but a failure with reason=0, so a code left unset cannot pass as a
  // good outcome.
  QTest::newRow("0") << 0 << 0 << true << ids + name + "msg=unknown error outcome=failure reason=0";
  QTest::newRow("2") << 2 << 1 << true << ids + name + "msg=unknown error outcome=failure reason=2";
  QTest::newRow("45") << 45 << 1 << true << ids + name + "msg=unknown error outcome=failure reason=45";
  QTest::newRow("no reply arrived") << int(common::ServiceNoReplyEr) << 0 << true
                                    << ids + name + "msg=unknown error outcome=failure reason=2147483646";
  // The reason is written as an unsigned 32-bit number: -5 becomes 4294967296 - 5 = 4294967291.
  QTest::newRow("negative") << -5 << 1 << false << ids + "outcome=failure reason=4294967291";
}

void TestCefLine::replyOutcome() {
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  QFETCH(bool, details);
  QFETCH(QByteArray, extensions);
  AuditContext::setAudits(details ? AllSeveritiesWithDetails : AllSeverities);
  const std::uint32_t successes = DeleteDocumentLogEvent::successCount();
  const std::uint32_t failures = DeleteDocumentLogEvent::failureCount();
  AceLogRecorder log;
  DeleteDocumentLogEvent event(common::DeleteDocument, common::NoOp, deleteDocumentRequest("Q3 plan"),
                               static_cast<common::Ercode>(majorErcode), static_cast<common::Ercode>(minorErcode),
                               std::string());

  const std::string line = event.format();

  QCOMPARE(QByteArray::fromStdString(recordExtensions(event)), extensions);
  QCOMPARE(log.records().size(), std::size_t{1});
  QCOMPARE(log.records()[0].text, line + '\n');
  // Successes and failures are counted apart, by the major code alone.
  const bool success = majorErcode == common::NoEr;
  QCOMPARE(DeleteDocumentLogEvent::successCount(), successes + (success ? 1 : 0));
  QCOMPARE(DeleteDocumentLogEvent::failureCount(), failures + (success ? 0 : 1));
  // The line's cnt must equal the counter of its own outcome. No other event is made in between,
  // so the current counter value is the one this event got.
  QCOMPARE(event.extensions().at("cnt"),
           std::to_string(success ? DeleteDocumentLogEvent::successCount() : DeleteDocumentLogEvent::failureCount()));
}

void TestCefLine::countersCountEveryEvent() {
  AceLogRecorder log;
  const std::uint32_t prints = PrintDocumentLogEvent::count();
  const std::uint32_t successes = DeleteDocumentLogEvent::successCount();
  const std::uint32_t failures = DeleteDocumentLogEvent::failureCount();

  // Gate closed: nothing written, everything counted.
  QVERIFY(formatPrintDocument().empty());
  QVERIFY(formatPrintDocument().empty());
  // These three calls add two successes and one failure, mixed so that a counter shared by both
  // would show up in the differences below.
  QVERIFY(formatDeleteDocument(common::NoEr).empty());
  QVERIFY(formatDeleteDocument(common::DatabaseEr).empty());
  QVERIFY(formatDeleteDocument(common::NoEr).empty());
  QVERIFY(log.records().empty());
  QCOMPARE(PrintDocumentLogEvent::count(), prints + 2);
  QCOMPARE(DeleteDocumentLogEvent::successCount(), successes + 2);
  QCOMPARE(DeleteDocumentLogEvent::failureCount(), failures + 1);

  // Gate open, parse failing: counted, not written.
  AuditContext::setAudits(AllSeverities);
  WarningRecorder warnings;
  // Empty bytes are a valid encoding of a message with no fields, so the refusal comes from the
  // document id check, with another warning than malformed bytes give.
  QVERIFY(PrintDocumentLogEvent(common::LogEventPrintDocument, common::NoOp, std::string()).format().empty());
  QCOMPARE(warnings.warnings(), QStringList{QStringLiteral("Invalid document id!")});
  QCOMPARE(PrintDocumentLogEvent::count(), prints + 3);
  QVERIFY(log.records().empty());

  // Written: the line names the count.
  const std::string line = formatPrintDocument();
  // Four prints by now: two behind the closed gate, one refused for its id and one written.
  QCOMPARE(PrintDocumentLogEvent::count(), prints + 4);
  // The spaces on both sides keep a short count from matching the start of a longer one, such as
  // cnt=1 in cnt=12.
  QVERIFY(line.find(" cnt=" + std::to_string(prints + 4) + " ") != std::string::npos);
  QCOMPARE(log.records().size(), std::size_t{1});
}

// Runs the tests with a QCoreApplication and so needs no display. The moc include below is
// required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestCefLine)
#include "tst_cefline.moc"
