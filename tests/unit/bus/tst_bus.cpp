// The bus classes: relaying, the do-nothing component, the defaults of the shortened forms,
// the two wiring patterns and the bus skeleton with its delivery order.

#include "gui/bus/abstractapplicationcomponent.h"
#include "tests/testsupport/busrecorder.h"
#include "gui/bus/buswiring.h"
#include "application/connectors.h"
#include "gui/widgets/abstractviewwindow.h"
#include "application/servicerouter.h"
#include "application/systemrouter.h"

#include <QtTest>

#include <functional>
#include <memory>

// Sends calls through single bus classes, through hand-wired groups of them and through a complete
// skeleton, and compares what arrives, and in which order, with written-out journals. The test
// doubles here write into one journal shared through g_journal, so a single list shows the path
// across several participants. Requests travel down, replies and events travel up. The server
// double replies from inside its own receiving, so a whole round trip is finished when the emit
// that began it returns. The journal has to exist before a recording relay receives its first
// call.
Q_DECLARE_METATYPE(BusRecord)

namespace {

// The doubles dereference this without a check, so it must be set before one of them receives.
// Recorders that are given the same pointer write into the same list, which is what makes the
// order between participants comparable.
std::shared_ptr<BusJournal> g_journal;

// A relay that writes down what it receives before passing it on.
class RecordingRelay : public Connector {
public:
  explicit RecordingRelay(QObject *parent = nullptr) : Connector(parent) {}

  // Default arguments come from the static type of a call, not from the override that runs. They
  // are repeated here so that a call with a major code alone also compiles on a RecordingRelay.
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override {
    // The entry has to come before the relaying. Connector passes the call on synchronously, so
    // writing afterwards would list the farthest receiver first and turn the expected journals
    // around.
    g_journal->push_back(eventRecord(objectName(), majorEvcode, minorEvcode, event));
    Connector::receiveEvent(majorEvcode, minorEvcode, event);
  }
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override {
    g_journal->push_back(replyRecord(objectName(), majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply));
    Connector::receiveReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  }
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override {
    g_journal->push_back(requestRecord(objectName(), majorOpcode, minorOpcode, request));
    Connector::receiveRequest(majorOpcode, minorOpcode, request);
  }
};

// A server side that answers every request with one reply, (1, 1) and "answer".
class AnsweringServer : public Component {
public:
  explicit AnsweringServer(QObject *parent = nullptr) : Component(parent) {}

  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) override {
    g_journal->push_back(requestRecord(QStringLiteral("server component"), majorOpcode, minorOpcode, request));
    // The emit runs inside the receiving of the request, so the reply has reached the top before
    // this method returns. Opcodes and request are echoed because the expected reply entries carry
    // them too.
    emit deliverReply(majorOpcode, minorOpcode, request, common::NoEr, common::NoEr, "answer");
  }
};

using Skeleton = AbstractApplicationComponent<RecordingRelay, RecordingRelay, AnsweringServer, RecordingRelay,
                                              RecordingRelay, RecordingRelay>;

// The skeleton with the application component's own receiving written down.
class RecordingSkeleton : public Skeleton {
public:
  // RecordingRelay signs its entries with objectName(), so each of the five relays needs a name
  // before the first call; without one its entries could not be told from those of another relay.
  // The server double and the application component write fixed names instead.
  RecordingSkeleton() {
    systemConnector()->setObjectName(QStringLiteral("system connector"));
    systemRouter()->setObjectName(QStringLiteral("system router"));
    serviceConnector()->setObjectName(QStringLiteral("service connector"));
    serviceRouter()->setObjectName(QStringLiteral("service router"));
    executiveConnector()->setObjectName(QStringLiteral("executive connector"));
  }

  // The three overrides only write the call down and do not call the base class, so a call that
  // reaches the application component goes no further from here.
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode, const std::string &event) override {
    g_journal->push_back(eventRecord(QStringLiteral("application"), majorEvcode, minorEvcode, event));
  }
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                    common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) override {
    g_journal->push_back(
        replyRecord(QStringLiteral("application"), majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply));
  }
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) override {
    g_journal->push_back(requestRecord(QStringLiteral("application"), majorOpcode, minorOpcode, request));
  }
};

// Sends one call into a participant through its receiving operation.
void deliver(IComponent *target, const BusRecord &call) {
  // The record keeps its codes as plain integers, so each call casts them back to the
  // enumerations. All arguments are passed explicitly, which keeps the defaults of the interface
  // out of the relaying test.
  switch (call.kind) {
  case BusRecord::Event:
    // An event has no field of its own in the record: its text is stored in request, the field
    // that holds the request bytes for the other two kinds.
    target->receiveEvent(static_cast<common::Evcode>(call.major), static_cast<common::Evcode>(call.minor),
                         call.request);
    break;
  case BusRecord::Reply:
    target->receiveReply(static_cast<common::Opcode>(call.major), static_cast<common::Opcode>(call.minor), call.request,
                         static_cast<common::Ercode>(call.majorErcode), static_cast<common::Ercode>(call.minorErcode),
                         call.reply);
    break;
  case BusRecord::Request:
    target->receiveRequest(static_cast<common::Opcode>(call.major), static_cast<common::Opcode>(call.minor),
                           call.request);
    break;
  }
}

// Connects all three signals of a node to a recorder.
template <class Node>
void listen(Node *node, BusRecorder *recorder) {
  // The signals are named through Node, so the template accepts both Connector and Component as
  // long as the three signals have parameters that fit the recorder's receiving operations.
  // Listening to all three also shows a call that comes out as the wrong kind.
  QObject::connect(node, &Node::deliverEvent, recorder, &BusRecorder::receiveEvent);
  QObject::connect(node, &Node::deliverReply, recorder, &BusRecorder::receiveReply);
  QObject::connect(node, &Node::deliverRequest, recorder, &BusRecorder::receiveRequest);
}

// Every relay class of the bus, by name.
const std::vector<std::pair<const char *, std::function<Connector *()>>> &relayMakers() {
  // The list holds factories, not objects, so each test row gets a fresh relay, which the caller
  // then owns. Rows refer to an entry by its index, so the data function and the test must both
  // read this same list.
  static const std::vector<std::pair<const char *, std::function<Connector *()>>> makers = {
      {"Connector", [] { return new Connector(); }},
      {"SystemConnector", [] { return new SystemConnector(); }},
      {"ServiceConnector", [] { return new ServiceConnector(); }},
      {"ExecutiveConnector", [] { return new ExecutiveConnector(); }},
      {"SystemRouter", [] { return new SystemRouter(); }},
      // The service router is no plain relay: it turns audit requests and audited replies into
      // audit lines (tests/unit/audit/tst_servicerouter.cpp).
  };
  return makers;
}

// Expected records are built with an empty name, because the tables do not know who will receive
// them. The record is taken by value, so the caller's one stays as it was and can be renamed again
// for a second receiver.
BusRecord renamed(BusRecord record, const QString &who) {
  record.who = who;
  return record;
}

}  // namespace

// Qt Test runs the private slots as tests, feeds a test from the slot with the same name and the
// ending _data, and calls init before each test and before each row of such a table.
class TestBus : public QObject {
  Q_OBJECT

private slots:
  // A new journal is made instead of clearing the old one, so an object that still held the
  // previous pointer could not write into the journal of the next test.
  void init() { g_journal = std::make_shared<BusJournal>(); }

  void relaysReEmitExactly_data();
  void relaysReEmitExactly();
  void componentIgnoresEverything();
  void shortenedFormsDeliverDefaults_data();
  void shortenedFormsDeliverDefaults();
  void interfaceCast();
  void wiredComponentMeetsOnlyItsNeighbours();
  void systemRouterPassesRequestsDownAndEventsUp();
  void skeletonDeliversInOrder();
  void skeletonAnswersEveryAttachedWindowOnce();
  void attachViewStopsAtFirstFailure();
  void windowAttachedTwiceReceivesTwice();
};

void TestBus::relaysReEmitExactly_data() {
  QTest::addColumn<int>("relay");
  QTest::addColumn<BusRecord>("call");

  // Each relay is crossed with each call: five relays and six calls give thirty rows. A relay
  // added to relayMakers() is therefore covered without a change here.
  const auto &relays = relayMakers();
  // The binary request is built with an explicit length of 3, because its first byte is a NUL and
  // a plain C string would end there. A relay that handled the bytes as a C string would fail on
  // that row.
  const std::vector<std::pair<const char *, BusRecord>> calls = {
      {"request 5 7 abc", requestRecord({}, 5, 7, "abc")},
      {"request with binary bytes",
       requestRecord({}, common::SelectDocument, common::OpenDocument, std::string("\0\x01\xff", 3))},
      {"reply with every field", replyRecord({}, 5, 7, "abc", 29, 3, "xyz")},
      {"reply SaveOnClose no-reply", replyRecord({}, common::UpdateDocument, common::SaveOnClose, "r",
                                                 common::ServiceNoReplyEr, common::UnsetEr, "")},
      {"event ApplicationStarted", eventRecord({}, common::ApplicationStarted, common::NoEv, "")},
      {"event LogLine with text", eventRecord({}, common::LogLine, common::PrintDocumentLogged, "CEF:0|x")},
  };
  for (std::size_t r = 0; r < relays.size(); ++r) {
    for (const auto &call : calls) {
      QTest::addRow("%s %s", relays[r].first, call.first) << int(r) << call.second;
    }
  }
}

void TestBus::relaysReEmitExactly() {
  QFETCH(int, relay);
  QFETCH(BusRecord, call);
  // The factory returns a bare pointer, and the unique_ptr takes ownership so that the relay is
  // also freed when a failed check leaves the function early.
  std::unique_ptr<Connector> connector(relayMakers()[static_cast<std::size_t>(relay)].second());
  BusRecorder recorder(QStringLiteral("above"));
  listen(connector.get(), &recorder);

  deliver(connector.get(), call);

  // The size is checked first because a failed QCOMPARE returns from the test, so front() is not
  // called on an empty journal. It also catches a relay that emits a call twice.
  QCOMPARE(recorder.journal().size(), std::size_t{1});
  QVERIFY2(recorder.journal().front() == renamed(call, QStringLiteral("above")),
           qPrintable(describe(recorder.journal())));
}

void TestBus::componentIgnoresEverything() {
  Component component;
  BusRecorder recorder(QStringLiteral("listener"));
  listen(&component, &recorder);

  component.receiveRequest(common::SelectDocument, common::OpenDocument, "abc");
  component.receiveReply(common::SelectDocument, common::OpenDocument, "abc", common::NoEr, common::NoEr, "xyz");
  // Only the major code is given, so this call also uses the default arguments of Component's own
  // receiving operation.
  component.receiveEvent(common::ClockTick);

  QVERIFY(recorder.journal().empty());
}

void TestBus::shortenedFormsDeliverDefaults_data() {
  QTest::addColumn<int>("arguments");
  QTest::addColumn<BusRecord>("expected");

  // The table writes the defaults as the literal 1 and not as NoOp, NoEr or NoEv. A default
  // argument that changed to another value would then differ from the table instead of changing
  // along with it.
  QTest::newRow("request, major only") << 1 << requestRecord({}, 5, 1, "");
  QTest::newRow("request, major and minor") << 2 << requestRecord({}, 5, 7, "");
  QTest::newRow("reply, major only") << 1 << replyRecord({}, 5, 1, "", 1, 1, "");
  QTest::newRow("reply, three") << 3 << replyRecord({}, 5, 7, "abc", 1, 1, "");
  QTest::newRow("reply, four") << 4 << replyRecord({}, 5, 7, "abc", 29, 1, "");
  QTest::newRow("reply, five") << 5 << replyRecord({}, 5, 7, "abc", 29, 3, "");
  QTest::newRow("event, major only") << 1 << eventRecord({}, common::ClockTick, 1, "");
  QTest::newRow("event, major and minor") << 2 << eventRecord({}, common::LogLine, common::SelectUserLogged, "");
}

void TestBus::shortenedFormsDeliverDefaults() {
  QFETCH(int, arguments);
  QFETCH(BusRecord, expected);
  Component source;
  BusRecorder recorder(QStringLiteral("listener"));
  listen(&source, &recorder);

  const auto opcode = [](std::int32_t value) { return static_cast<common::Opcode>(value); };
  const auto evcode = [](std::int32_t value) { return static_cast<common::Evcode>(value); };
  // The column "arguments" selects the form of the emit, and the expected record supplies the
  // codes. The last branch of each kind takes all remaining counts: for replies that is whatever
  // is not 1, 3 or 4, so a row with a new count needs a branch of its own.
  switch (expected.kind) {
  case BusRecord::Request:
    if (arguments == 1) {
      emit source.deliverRequest(opcode(expected.major));
    } else {
      emit source.deliverRequest(opcode(expected.major), opcode(expected.minor));
    }
    break;
  case BusRecord::Reply:
    if (arguments == 1) {
      emit source.deliverReply(opcode(expected.major));
    } else if (arguments == 3) {
      emit source.deliverReply(opcode(expected.major), opcode(expected.minor), "abc");
    } else if (arguments == 4) {
      // The table expects 29 and 3 for the codes passed by name here and in the next form, so
      // these rows also hold the two names to those numbers.
      emit source.deliverReply(opcode(expected.major), opcode(expected.minor), "abc", common::ServiceBadPasswordEr);
    } else {
      emit source.deliverReply(opcode(expected.major), opcode(expected.minor), "abc", common::ServiceBadPasswordEr,
                               common::DatabaseEr);
    }
    break;
  case BusRecord::Event:
    if (arguments == 1) {
      emit source.deliverEvent(evcode(expected.major));
    } else {
      emit source.deliverEvent(evcode(expected.major), evcode(expected.minor));
    }
    break;
  }

  QCOMPARE(recorder.journal().size(), std::size_t{1});
  QVERIFY2(recorder.journal().front() == renamed(expected, QStringLiteral("listener")),
           qPrintable(describe(recorder.journal())));
}

void TestBus::interfaceCast() {
  Component component;
  Connector connector;
  ServiceRouter router;
  AbstractViewWindow window;
  // The interface part of an object may lie at another address than its QObject part, so the cast
  // is compared with static_cast and not merely checked for null. qobject_cast finds an interface
  // only when the class announces it to Qt's meta-object system; inheriting from it is not enough.
  QVERIFY(qobject_cast<IComponent *>(&component) == static_cast<IComponent *>(&component));
  QVERIFY(qobject_cast<IComponent *>(&connector) == static_cast<IComponent *>(&connector));
  QVERIFY(qobject_cast<IComponent *>(&router) == static_cast<IComponent *>(&router));
  QVERIFY(qobject_cast<IComponent *>(&window) == static_cast<IComponent *>(&window));
  QObject plain;
  QVERIFY(qobject_cast<IComponent *>(&plain) == nullptr);

  // Through the interface a relay still relays.
  BusRecorder recorder(QStringLiteral("above"));
  listen(&connector, &recorder);
  // Here the defaults come from the declaration in IComponent, since that is the static type of
  // the pointer.
  qobject_cast<IComponent *>(&connector)->receiveRequest(common::OpenWebBrowser);
  QCOMPARE(recorder.journal().size(), std::size_t{1});
}

void TestBus::wiredComponentMeetsOnlyItsNeighbours() {
  Connector lower;
  Connector upper;
  BusRecorder node(QStringLiteral("node"), g_journal);
  BusRecorder below(QStringLiteral("below"), g_journal);
  BusRecorder above(QStringLiteral("above"), g_journal);
  // The order of the arguments is lower neighbour, node, upper neighbour. The two outer recorders
  // are connected only afterwards and stand for whatever lies beyond the neighbours.
  QVERIFY(bus::wireComponent(&lower, &node, &upper));
  QObject::connect(&lower, &Connector::deliverRequest, &below, &BusRecorder::receiveRequest);
  QObject::connect(&upper, &Connector::deliverEvent, &above, &BusRecorder::receiveEvent);
  QObject::connect(&upper, &Connector::deliverReply, &above, &BusRecorder::receiveReply);

  // What the node emits: requests down, replies and events up.
  emit node.deliverRequest(common::SelectUser, common::NoOp, "down");
  // Each emit passes through one neighbour: the request leaves by lower's deliverRequest and
  // reaches "below", while the reply and the event leave by upper and reach "above".
  emit node.deliverReply(common::SelectUser, common::NoOp, "down", common::NoEr, common::NoEr, "up");
  emit node.deliverEvent(common::ClockTick);
  const BusJournal emitted = {
      requestRecord(QStringLiteral("below"), common::SelectUser, common::NoOp, "down"),
      replyRecord(QStringLiteral("above"), common::SelectUser, common::NoOp, "down", 1, 1, "up"),
      eventRecord(QStringLiteral("above"), common::ClockTick, common::NoEv, ""),
  };
  // The whole journal is compared, not one recorder's part of it, so a node that heard its own
  // request, reply or event come back would show up as an extra entry.
  QVERIFY2(*g_journal == emitted, qPrintable(describe(*g_journal)));

  // What the node hears: events and replies from below, requests from above, nothing else.
  g_journal->clear();
  // These signals are emitted on the neighbours directly, as if each had just relayed a call. The
  // first three must reach the node; the last three are travelling away from it and must pass it
  // by.
  emit lower.deliverEvent(common::ClockTick);
  emit lower.deliverReply(common::SelectUser, common::NoOp, "q", common::DatabaseEr);
  emit upper.deliverRequest(common::OpenMessageBrowser);
  emit lower.deliverRequest(common::StartClock);        // on its way down
  emit upper.deliverEvent(common::ApplicationStarted);  // on its way up
  emit upper.deliverReply(common::SelectUser);          // on its way up
  const BusJournal heard = {
      eventRecord(QStringLiteral("node"), common::ClockTick, common::NoEv, ""),
      replyRecord(QStringLiteral("node"), common::SelectUser, common::NoOp, "q", common::DatabaseEr, 1, ""),
      requestRecord(QStringLiteral("node"), common::OpenMessageBrowser, common::NoOp, ""),
  };
  // Only the node's own entries count here, because the last three emits also reach "below" and
  // "above", which write into the same journal.
  QVERIFY2(node.mine() == heard, qPrintable(describe(*g_journal)));
}

void TestBus::systemRouterPassesRequestsDownAndEventsUp() {
  SystemConnector system;
  ServiceConnector service;
  SystemRouter router;
  QVERIFY(bus::wireSystemRouter(&system, &router, &service));
  BusRecorder below(QStringLiteral("below"), g_journal);
  BusRecorder above(QStringLiteral("above"), g_journal);
  QObject::connect(&system, &Connector::deliverRequest, &below, &BusRecorder::receiveRequest);
  QObject::connect(&service, &Connector::deliverEvent, &above, &BusRecorder::receiveEvent);
  QObject::connect(&service, &Connector::deliverReply, &above, &BusRecorder::receiveReply);

  // The request enters at the upper connector and has to come out under the lower one; the event
  // and the reply enter at the lower connector and have to come out above. Each one crosses the
  // router on its way.
  service.receiveRequest(common::StartClock, common::NoOp, "");
  system.receiveEvent(common::ClockTick);
  system.receiveReply(common::SelectUser, common::OpenUser, "q", common::DatabaseEr, common::NoEr, "r");

  const BusJournal expected = {
      requestRecord(QStringLiteral("below"), common::StartClock, common::NoOp, ""),
      eventRecord(QStringLiteral("above"), common::ClockTick, common::NoEv, ""),
      replyRecord(QStringLiteral("above"), common::SelectUser, common::OpenUser, "q", common::DatabaseEr, 1, "r"),
  };
  QVERIFY2(*g_journal == expected, qPrintable(describe(*g_journal)));
}

void TestBus::skeletonDeliversInOrder() {
  RecordingSkeleton skeleton;
  BusRecorder window(QStringLiteral("window"), g_journal);
  QVERIFY(skeleton.attachView(&window));

  // The window emits its signal just as a real window would, and the request enters the skeleton
  // at the executive connector. When the emit returns, all eleven entries below have been written.
  emit window.deliverRequest(common::SelectFolder, common::OpenFolder, "q");

  // Down through the service router, the service connector, the system router and the system
  // connector to the server component; the application component last. The reply goes up the
  // same way inside the server's call, so it arrives before the application sees the request.
  const BusJournal expected = {
      requestRecord(QStringLiteral("executive connector"), common::SelectFolder, common::OpenFolder, "q"),
      requestRecord(QStringLiteral("service router"), common::SelectFolder, common::OpenFolder, "q"),
      requestRecord(QStringLiteral("service connector"), common::SelectFolder, common::OpenFolder, "q"),
      requestRecord(QStringLiteral("system router"), common::SelectFolder, common::OpenFolder, "q"),
      requestRecord(QStringLiteral("system connector"), common::SelectFolder, common::OpenFolder, "q"),
      requestRecord(QStringLiteral("server component"), common::SelectFolder, common::OpenFolder, "q"),
      replyRecord(QStringLiteral("service connector"), common::SelectFolder, common::OpenFolder, "q", 1, 1, "answer"),
      replyRecord(QStringLiteral("service router"), common::SelectFolder, common::OpenFolder, "q", 1, 1, "answer"),
      replyRecord(QStringLiteral("executive connector"), common::SelectFolder, common::OpenFolder, "q", 1, 1, "answer"),
      replyRecord(QStringLiteral("window"), common::SelectFolder, common::OpenFolder, "q", 1, 1, "answer"),
      requestRecord(QStringLiteral("application"), common::SelectFolder, common::OpenFolder, "q"),
  };
  // The first reply entry is the service connector's; the expected journal holds none for the
  // system connector, the system router or the application. Qt calls the receivers of one signal
  // in the order in which they were connected, so connecting the parts of the skeleton in another
  // order can change this list.
  QVERIFY2(*g_journal == expected, qPrintable(describe(*g_journal)));

  // An event from below passes the system router to the service side; the application
  // component hears it from the system connector.
  g_journal->clear();
  skeleton.systemConnector()->receiveEvent(common::ClockTick);
  const BusJournal tick = {
      eventRecord(QStringLiteral("system connector"), common::ClockTick, common::NoEv, ""),
      eventRecord(QStringLiteral("system router"), common::ClockTick, common::NoEv, ""),
      eventRecord(QStringLiteral("service connector"), common::ClockTick, common::NoEv, ""),
      eventRecord(QStringLiteral("service router"), common::ClockTick, common::NoEv, ""),
      eventRecord(QStringLiteral("executive connector"), common::ClockTick, common::NoEv, ""),
      eventRecord(QStringLiteral("window"), common::ClockTick, common::NoEv, ""),
      eventRecord(QStringLiteral("application"), common::ClockTick, common::NoEv, ""),
  };
  QVERIFY2(*g_journal == tick, qPrintable(describe(*g_journal)));
}

void TestBus::skeletonAnswersEveryAttachedWindowOnce() {
  RecordingSkeleton skeleton;
  BusRecorder first(QStringLiteral("first"), g_journal);
  BusRecorder second(QStringLiteral("second"), g_journal);
  QVERIFY(skeleton.attachView(&first));
  QVERIFY(skeleton.attachView(&second));

  // Only one window asks, yet both receive the answer: a reply is spread to all attached windows
  // and is not addressed to the one that sent the request.
  emit first.deliverRequest(common::SelectUser);

  const BusRecord answer = replyRecord({}, common::SelectUser, common::NoOp, "", 1, 1, "answer");
  QCOMPARE(first.mine(), BusJournal{renamed(answer, QStringLiteral("first"))});
  QCOMPARE(second.mine(), BusJournal{renamed(answer, QStringLiteral("second"))});
}

void TestBus::attachViewStopsAtFirstFailure() {
  RecordingSkeleton skeleton;
  AbstractViewWindow *missing = nullptr;
  // The expected warning must be announced before the call that causes it. Qt Test then also fails
  // the test if no matching warning appears, so this line checks that a connect was really
  // attempted with the null pointer.
  QTest::ignoreMessage(QtWarningMsg, QRegularExpression("QObject::connect.*invalid nullptr parameter"));
  QVERIFY(!skeleton.attachView(missing));
}

void TestBus::windowAttachedTwiceReceivesTwice() {
  RecordingSkeleton skeleton;
  BusRecorder window(QStringLiteral("window"), g_journal);
  QVERIFY(skeleton.attachView(&window));
  // The second attaching succeeds as well and adds a second set of connections, since a repeated
  // connection is not refused. From then on each call to the window arrives twice.
  QVERIFY(skeleton.attachView(&window));

  // Both calls enter at the service connector, above the server component, so no answer of the
  // server double mixes with them. The event is delivered twice before the reply starts, which
  // gives the order of the expected list.
  skeleton.serviceConnector()->receiveEvent(common::ClockTick);
  skeleton.serviceConnector()->receiveReply(common::SelectUser);

  const BusJournal expected = {
      eventRecord(QStringLiteral("window"), common::ClockTick, common::NoEv, ""),
      eventRecord(QStringLiteral("window"), common::ClockTick, common::NoEv, ""),
      replyRecord(QStringLiteral("window"), common::SelectUser, common::NoOp, "", 1, 1, ""),
      replyRecord(QStringLiteral("window"), common::SelectUser, common::NoOp, "", 1, 1, ""),
  };
  QVERIFY2(window.mine() == expected, qPrintable(describe(*g_journal)));
}

// The moc output is included below because a class with Q_OBJECT is declared in this source file
// and not in a header.
QTEST_MAIN(TestBus)
#include "tst_bus.moc"
