// The application component: what it builds, in which order, how it is wired, and what it
// sends when it starts and ends.

#include "application/applicationcomponent.h"
#include "tests/testsupport/busrecorder.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/bus/buswiring.h"
#include "application/clockcomponent.h"
#include "view/consoleview.h"
#include "view/documenteditorview.h"
#include "tests/testsupport/scriptedexchange.h"

#include "network/registry.h"
#include "selectdocumentreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QtTest>

namespace {

int openEditors() { return windowsOf<DocumentEditorView>().size(); }

// A window that also notes how many document editors were open when each reply reached it.
class EditorCountingWindow : public BusRecorder {
public:
  using BusRecorder::BusRecorder;

  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                    common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) override {
    editorsAtReply.push_back(openEditors());
    BusRecorder::receiveReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  }

  std::vector<int> editorsAtReply;
};

}  // namespace

class TestApplicationComponent : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void buildsInOrder();
  void startsConsoleAndClock();
  void destructionStopsTheClock();
  void serverRequestTravelsDownAndItsReplyUpOnce();
  void windowsSeeRepliesBeforeTheManagers();
  void clockIsReachedFromAbove();
  void ticksGoUpToTheWindows();

private:
  ApplicationComponent *m_app = nullptr;
  ScriptedExchange *m_exchange = nullptr;
};

void TestApplicationComponent::init() {
  // The console window keeps its geometry in the settings store: the test store, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  m_app = new ApplicationComponent();
  m_exchange = new ScriptedExchange();
  m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(m_exchange));
}

void TestApplicationComponent::cleanup() {
  delete m_app;
  m_app = nullptr;
  deleteTopLevelWindows<AbstractViewWindow>();
}

void TestApplicationComponent::buildsInOrder() {
  // Children in creation order: the six bus objects, the clock, then the twelve managers.
  QStringList built;
  for (QObject *child : m_app->children()) {
    built << QLatin1String(child->metaObject()->className());
  }
  const QStringList expected = {
      "SystemConnector",         "SystemRouter",           "ServerComponent",      "ServiceConnector",
      "ServiceRouter",           "ExecutiveConnector",     "ClockComponent",       "ConsoleManager",
      "UserGroupBrowserManager", "DocumentBrowserManager", "WebBrowserManager",    "DocumentEditorManager",
      "FolderKeyringManager",    "DocumentKeyringManager", "DocumentKeysManager",  "FolderKeysManager",
      "MessageBrowserManager",   "MessageEditorManager",   "MessageReaderManager",
  };
  QCOMPARE(built, expected);
}

void TestApplicationComponent::startsConsoleAndClock() {
  // ApplicationStarted went up to the console manager, StartClock down to the clock.
  QCOMPARE(windowsOf<ConsoleView>().size(), 1);
  QVERIFY(m_app->clock()->isRunning());
  QCOMPARE(m_app->clock()->interval(), ClockComponent::TickInterval);
  // The console hangs from the executive connector.
  ConsoleView *console = windowsOf<ConsoleView>().first();
  QVERIFY(QObject::disconnect(m_app->executiveConnector(), &Connector::deliverEvent, console,
                              bus::eventReceiver<ConsoleView>()));
}

void TestApplicationComponent::destructionStopsTheClock() {
  BusRecorder below(QStringLiteral("below"));
  QVERIFY(bus::wireBelow(&below, m_app->systemConnector()));
  QPointer<ClockComponent> clock = m_app->clock();

  delete m_app;
  m_app = nullptr;

  const BusJournal expected = {requestRecord(QStringLiteral("below"), common::StopClock, common::NoOp, "")};
  QVERIFY2(below.journal() == expected, qPrintable(describe(below.journal())));
  QVERIFY(clock.isNull());
}

void TestApplicationComponent::serverRequestTravelsDownAndItsReplyUpOnce() {
  auto journal = std::make_shared<BusJournal>();
  BusRecorder first(QStringLiteral("first"), journal);
  BusRecorder second(QStringLiteral("second"), journal);
  BusRecorder below(QStringLiteral("below system connector"), journal);
  QVERIFY(m_app->attachView(&first));
  QVERIFY(m_app->attachView(&second));
  QVERIFY(bus::wireBelow(&below, m_app->systemConnector()));
  m_exchange->journal = journal;
  m_exchange->answer(common::NoEr, common::NoEr, "groups");

  emit first.deliverRequest(common::SelectGroup, common::OpenGroupKey, "q");

  // Down past the system router and the system connector to the server component, once; the
  // reply up to every window, once.
  const BusJournal expected = {
      requestRecord(QStringLiteral("below system connector"), common::SelectGroup, common::OpenGroupKey, "q"),
      requestRecord(QStringLiteral("server"), common::SelectGroup, common::OpenGroupKey, "q"),
      replyRecord(QStringLiteral("first"), common::SelectGroup, common::OpenGroupKey, "q", 1, 1, "groups"),
      replyRecord(QStringLiteral("second"), common::SelectGroup, common::OpenGroupKey, "q", 1, 1, "groups"),
  };
  QVERIFY2(*journal == expected, qPrintable(describe(*journal)));
}

void TestApplicationComponent::windowsSeeRepliesBeforeTheManagers() {
  // The service router passes the reply on to the windows before the document editor manager
  // opens the editor for it.
  EditorCountingWindow window(QStringLiteral("window"));
  QVERIFY(m_app->attachView(&window));
  SelectDocumentReply reply;
  reply.add_document()->set_document_id(5);
  std::string replyBytes;
  reply.SerializeToString(&replyBytes);
  m_exchange->answer(common::NoEr, common::NoEr, replyBytes);

  emit window.deliverRequest(common::SelectDocument, common::OpenDocument, "q");

  QCOMPARE(window.editorsAtReply, std::vector<int>{0});
  QCOMPARE(openEditors(), 1);
}

void TestApplicationComponent::clockIsReachedFromAbove() {
  BusRecorder window(QStringLiteral("window"));
  QVERIFY(m_app->attachView(&window));

  emit window.deliverRequest(common::StopClock);
  QVERIFY(!m_app->clock()->isRunning());
  emit window.deliverRequest(common::StartClock);
  QVERIFY(m_app->clock()->isRunning());
  QVERIFY(m_exchange->calls.empty());  // local requests never reach the server
}

void TestApplicationComponent::ticksGoUpToTheWindows() {
  BusRecorder window(QStringLiteral("window"));
  BusRecorder below(QStringLiteral("below"), window.sharedJournal());
  QVERIFY(m_app->attachView(&window));
  QVERIFY(bus::wireBelow(&below, m_app->systemConnector()));

  m_app->clock()->handleTimeout();

  const BusJournal expected = {eventRecord(QStringLiteral("window"), common::ClockTick, common::NoEv, "")};
  QVERIFY2(window.journal() == expected, qPrintable(describe(window.journal())));
}

QTEST_MAIN(TestApplicationComponent)
#include "tst_applicationcomponent.moc"
