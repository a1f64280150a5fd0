// The view managers, in their places on the bus: which windows they open, find, raise and
// close for the codes they know, and that they ignore everything else.

#include "application/applicationcomponent.h"
#include "tests/testsupport/busrecorder.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/bus/buswiring.h"
#include "view/consoleview.h"
#include "view/documentbrowserview.h"
#include "view/documenteditorview.h"
#include "view/documentkeyringview.h"
#include "view/documentkeysview.h"
#include "view/folderkeyringview.h"
#include "view/folderkeysview.h"
#include "view/messagebrowserview.h"
#include "view/messageeditorview.h"
#include "view/messagereaderview.h"
#include "gui/lib/prompter.h"
#include "tests/testsupport/scriptedexchange.h"
#include "core/securitydescriptorbits.h"
#include "gui/lib/settings.h"
#include "view/usergroupbrowserview.h"
#include "view/webbrowsermodule.h"
#include "view/webbrowserview.h"
#include "tests/testsupport/webenginetestmain.h"

#include "deletedocumentrequest.pb.h"
#include "deletemessagerequest.pb.h"
#include "openfolderkeyrequest.pb.h"
#include "openmessagerequest.pb.h"
#include "network/registry.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderkeyreply.pb.h"
#include "selectfolderkeyrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QRegularExpression>
#include <QtTest>

namespace {

// The user that init() puts in the registry as the current one. Records made with this id count as
// the user's own; the cases use 8 as the author or key owner who is somebody else.
constexpr std::uint32_t UserId = 4;

// Works for any protobuf record. The result is binary and may hold zero bytes, so it has to travel
// as a std::string with its length and never as a C string.
template <class Record>
std::string bytes(const Record &record) {
  std::string out;
  record.SerializeToString(&out);
  return out;
}

// Stands for a request or a reply that does not parse. The length is given explicitly, so the
// string holds exactly these three bytes.
const std::string Garbage("\x52\x05\x01", 3);

// Compares the name of the window's actual class, so that a data row can name its view as plain
// text. A subclass of the named view would not count, and neither does a hidden window.
int openCount(const QString &className) {
  int count = 0;
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (window->isVisible() && QLatin1String(window->metaObject()->className()) == className) {
      ++count;
    }
  }
  return count;
}

// The permissions 0x1 are chosen to differ from the 0x3 that
// documentEditorOpensSelectedDocuments() gives to its key, so a test can tell from an editor which
// descriptor it works under.
Document document(std::uint32_t id) {
  Document record;
  record.set_document_id(id);
  record.set_document_name("document " + std::to_string(id));
  record.mutable_document_security_descriptor()->set_permissions(0x1);
  return record;
}

// Only the id and the author are set. These are the two values on which the message window cases
// depend: the author decides between editor and reader, and both together say which message a
// window shows.
vorn::Message message(std::uint32_t id, std::uint32_t author) {
  vorn::Message record;
  record.set_message_id(id);
  record.set_message_user_id(author);
  return record;
}

std::string openMessage(std::uint32_t id, std::uint32_t author) {
  vorn::OpenMessageRequest request;
  *request.mutable_message() = message(id, author);
  return bytes(request);
}

std::string deleteMessage(std::uint32_t id, std::uint32_t author) {
  vorn::DeleteMessageRequest request;
  *request.mutable_message() = message(id, author);
  return bytes(request);
}

}  // namespace

// QtTest runs init() before and cleanup() after every data row, so each row gets its own
// application, registry and exchange and starts without windows. A slot whose name ends in _data
// fills the table for the slot of the same name; the column names there must match the QFETCH
// names, and the column types must match too.
class TestViewManagers : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void consoleOnApplicationStarted_data();
  void consoleOnApplicationStarted();
  void newWindowPerRequest_data();
  void newWindowPerRequest();
  void documentBrowserPerFolderKey_data();
  void documentBrowserPerFolderKey();
  void webBrowserShowsAnAddressOnce_data();
  void webBrowserShowsAnAddressOnce();
  void webEngineRefusesToStart_data();
  void webEngineRefusesToStart();
  void webBrowserRefusedAsRootIsToldNotFatal_data();
  void webBrowserRefusedAsRootIsToldNotFatal();
  void optionsChangedGoesUpToTheWindows_data();
  void optionsChangedGoesUpToTheWindows();
  void documentEditorOpensSelectedDocuments_data();
  void documentEditorOpensSelectedDocuments();
  void documentEditorClosesDeletedDocument_data();
  void documentEditorClosesDeletedDocument();
  void keyringOpensOncePerRecord_data();
  void keyringOpensOncePerRecord();
  void messageWindowsSplitByAuthor_data();
  void messageWindowsSplitByAuthor();
  void messageWindowsCloseOnDeletion_data();
  void messageWindowsCloseOnDeletion();
  void hiddenOrClosedWindowsAreNotRaised();
  void managersIgnoreWhatIsNotTheirs();

private:
  // A reply coming up from the server side, as the managers meet it.
  void replyArrives(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                    common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) {
    // Enters at the service connector, the lower end of the bus. The original request travels with
    // the reply, and several managers take from it what the reply does not say, such as the
    // deleted record or the name for a keyring.
    m_app->serviceConnector()->receiveReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  }
  // A request a window sends.
  void windowSends(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                   const std::string &request = std::string()) {
    // Enters at the executive connector, where the windows' deliverRequest signals are connected,
    // so no window is needed to send.
    m_app->executiveConnector()->receiveRequest(majorOpcode, minorOpcode, request);
  }
  // Whether a window hangs from the executive connector with all three connections.
  template <class View>
  bool isAttached(View *view) const {
    Connector *executive = m_app->executiveConnector();
    // QObject::disconnect() returns true only if there was such a connection, which makes it a
    // probe for one. The probe also cuts what it finds: after a successful call the window is off
    // the bus, so a second call for the same view returns false. Ask once per window, and only
    // after everything that needs the window's connections.
    return QObject::disconnect(executive, &Connector::deliverEvent, view, bus::eventReceiver<View>()) &&
           QObject::disconnect(executive, &Connector::deliverReply, view, bus::replyReceiver<View>()) &&
           QObject::disconnect(view, &View::deliverRequest, executive, &Connector::receiveRequest);
  }

  // Built in init() and deleted in cleanup(), so it is valid only while a test row runs.
  ApplicationComponent *m_app = nullptr;
  // A plain look at the exchange that the server component owns through a unique_ptr. The tests
  // read its recorded calls and script its answers, but must not delete it.
  ScriptedExchange *m_exchange = nullptr;
};

// The order matters: settings, registry and prompter are prepared before the application is built,
// because building it already opens a console window and may use all of them.
void TestViewManagers::init() {
  // The console window keeps its geometry in the settings store: the test store, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  // A web browser window loads its home page at once: keep it off the network.
  Settings().setValue(QStringLiteral("WebBrowser/Options/HomePageCustomUrl"), QStringLiteral("https://127.0.0.1:1/"));
  // Closing the singleton deletes its instance, so nothing that an earlier row left in the
  // registry reaches this one. The user id must therefore be set after this call, not before.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  registry()->setUserId(UserId);
  // A window may tell the user something (a bare folder key cannot be opened): no box waits.
  Prompter::setScripted(true);
  m_app = new ApplicationComponent();
  // Nothing here should reach a server; an exchange would answer with no reply.
  m_exchange = new ScriptedExchange();
  // The server component takes ownership here; m_exchange stays behind as a second, non-owning
  // pointer.
  m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(m_exchange));
  // The console window that opened with the application is not part of the cases.
  qDeleteAll(windowsOf<ConsoleView>());
}

void TestViewManagers::cleanup() {
  // The windows go first, while the connectors they are connected to still exist. Deleting the
  // application comes after that.
  deleteTopLevelWindows<AbstractViewWindow>();
  delete m_app;
  m_app = nullptr;
  Prompter::setScripted(false);
}

// The minor code counts as well as the major one: the same ApplicationStarted opens a console with
// NoEv, but none with 2 or LogLine.
void TestViewManagers::consoleOnApplicationStarted_data() {
  QTest::addColumn<int>("major");
  QTest::addColumn<int>("minor");
  QTest::addColumn<int>("consoles");

  QTest::newRow("application started") << int(common::ApplicationStarted) << int(common::NoEv) << 1;
  QTest::newRow("application started, minor 2") << int(common::ApplicationStarted) << 2 << 0;
  QTest::newRow("application started, minor LogLine") << int(common::ApplicationStarted) << int(common::LogLine) << 0;
  QTest::newRow("clock tick") << int(common::ClockTick) << int(common::NoEv) << 0;
}

// init() has deleted the console that opened with the application, so a console found here was
// opened by the event sent below. In the rows that expect none, the loop over the open consoles
// does not run.
void TestViewManagers::consoleOnApplicationStarted() {
  QFETCH(int, major);
  QFETCH(int, minor);
  QFETCH(int, consoles);

  m_app->serviceConnector()->receiveEvent(static_cast<common::Evcode>(major), static_cast<common::Evcode>(minor));

  // The list is taken once and used for both the count and the checks, and each console is passed
  // to isAttached() a single time.
  const QList<ConsoleView *> open = windowsOf<ConsoleView>();
  QCOMPARE(open.size(), consoles);
  for (ConsoleView *console : open) {
    QVERIFY(console->isWindow());
    QVERIFY(isAttached(console));
  }
}

// These requests name no record, so there is nothing to find again: every request opens another
// window, and two requests give two windows. The last row has a minor code that the document
// browser does not know and expects 0.
void TestViewManagers::newWindowPerRequest_data() {
  QTest::addColumn<int>("major");
  QTest::addColumn<int>("minor");
  QTest::addColumn<QString>("view");
  QTest::addColumn<int>("windows");  // after the request was sent twice

  QTest::newRow("user-group browser") << int(common::OpenUserGroupBrowser) << 1 << "UserGroupBrowserView" << 2;
  // The minor code OpenUser makes no difference here, unlike in the document browser rows below,
  // where the minor code selects the variant.
  QTest::newRow("user-group browser, any minor")
      << int(common::OpenUserGroupBrowser) << int(common::OpenUser) << "UserGroupBrowserView" << 2;
  QTest::newRow("document keys") << int(common::OpenDocumentKeys) << 1 << "DocumentKeysView" << 2;
  QTest::newRow("folder keys") << int(common::OpenFolderKeys) << 1 << "FolderKeysView" << 2;
  QTest::newRow("message browser") << int(common::OpenMessageBrowser) << 1 << "MessageBrowserView" << 2;
  QTest::newRow("web browser") << int(common::OpenWebBrowser) << 1 << "WebBrowserView" << 2;
  QTest::newRow("document browser") << int(common::OpenDocumentBrowser) << 1 << "DocumentBrowserView" << 2;
  QTest::newRow("document browser, unknown variant")
      << int(common::OpenDocumentBrowser) << int(common::OpenFolder) << "DocumentBrowserView" << 0;
}

void TestViewManagers::newWindowPerRequest() {
  QFETCH(int, major);
  QFETCH(int, minor);
  QFETCH(QString, view);
  QFETCH(int, windows);

  windowSends(static_cast<common::Opcode>(major), static_cast<common::Opcode>(minor));
  windowSends(static_cast<common::Opcode>(major), static_cast<common::Opcode>(minor));
  QCOMPARE(openCount(view), windows);

  // A new window's own requests reach the bus: it asks for one more window of its kind.
  if (windows > 0) {
    // The signal is sent by a window that a manager opened, not through windowSends(), so it
    // arrives only if the manager connected deliverRequest. The loop stops after the first match,
    // because exactly one more window is expected: with windows = 2 the count must become 3.
    for (QWidget *each : QApplication::topLevelWidgets()) {
      if (QLatin1String(each->metaObject()->className()) == view) {
        emit qobject_cast<AbstractViewWindow *>(each)->deliverRequest(static_cast<common::Opcode>(major),
                                                                      static_cast<common::Opcode>(minor));
        break;
      }
    }
    QCOMPARE(openCount(view), windows + 1);
  }
}

// The number of ids is also the number of windows expected. A request without keys and a request
// that does not parse both open nothing, but by different routes: the first is read and found
// empty, the second is Garbage and its ids are never sent.
void TestViewManagers::documentBrowserPerFolderKey_data() {
  QTest::addColumn<QList<quint32>>("folderIds");
  QTest::addColumn<bool>("parses");
  QTest::addColumn<bool>("usable");

  QTest::newRow("three keys") << QList<quint32>{11, 12, 13} << true << true;
  QTest::newRow("one key") << QList<quint32>{11} << true << true;
  QTest::newRow("no key") << QList<quint32>{} << true << true;
  QTest::newRow("request does not parse") << QList<quint32>{} << false << true;
  // A key whose checks fail opens a browser, but gives it no shortcut and lists nothing.
  QTest::newRow("expired key") << QList<quint32>{11} << true << false;
}

// Sends one request holding several keys, then checks three results: one window per key, the
// shortcut in each window, and the folder listings that went down to the exchange.
void TestViewManagers::documentBrowserPerFolderKey() {
  QFETCH(QList<quint32>, folderIds);
  QFETCH(bool, parses);
  QFETCH(bool, usable);
  OpenFolderKeyRequest request;
  for (quint32 id : folderIds) {
    FolderKey *key = request.add_folder_key();
    key->set_folder_key_folder_id(id);
    key->set_folder_key_user_id(UserId);
    // Usable at any time, with the view permission and no passcode.
    SecurityDescriptor *descriptor = key->mutable_folder_key_security_descriptor();
    descriptor->set_active(0xfffff);
    descriptor->set_active_from(DateTimeText::Midnight);
    descriptor->set_active_to(DateTimeText::Midnight);
    descriptor->set_permissions(0x7f);
    // Only the expiration date differs between the usable and the unusable rows. With 2001-01-01
    // the key has run out while all its other settings stay valid, so the refusal can only come
    // from the date.
    descriptor->set_expiration_date(usable ? DateTimeText::OpenEnd : "2001-01-01 00:00:00.000000000000");
  }

  windowSends(common::OpenDocumentBrowser, common::OpenFolderKey, parses ? bytes(request) : Garbage);

  const QList<DocumentBrowserView *> open = windowsOf<DocumentBrowserView>();
  QCOMPARE(open.size(), folderIds.size());
  // The ids are collected from all windows and sorted before they are compared, because the order
  // in which Qt lists top-level windows is not fixed. The ids in the data rows are already in
  // rising order.
  QList<quint32> shortcuts;
  for (DocumentBrowserView *view : open) {
    // Each window got its key as a shortcut once the key opened.
    QCOMPARE(view->shortcutFolderKeys().size(), std::size_t{usable ? 1u : 0u});
    if (usable)
      shortcuts << view->shortcutFolderKeys()[0].folder_key_folder_id();
    QVERIFY(isAttached(view));
  }
  std::sort(shortcuts.begin(), shortcuts.end());
  QCOMPARE(shortcuts, usable ? folderIds : QList<quint32>{});
  if (!usable) {
    // An expired key still gets its window, but the exchange must not have seen a listing of
    // folder keys or document keys. The listing check further down would not fit this case, so the
    // test ends here.
    for (const ScriptedExchange::Call &call : m_exchange->calls)
      QVERIFY(call.minorOpcode != common::ListFolderKeys && call.minorOpcode != common::ListDocumentKeys);
    return;
  }

  // Each key was opened: its folder's listing went to the server, once.
  QList<quint32> listed;
  // The exchange records everything that was sent, so calls of other kinds are skipped. For keys
  // 11, 12 and 13 three folder listings must remain.
  for (const ScriptedExchange::Call &call : m_exchange->calls) {
    if (call.majorOpcode != common::SelectFolderKey || call.minorOpcode != common::ListFolderKeys)
      continue;
    SelectFolderKeyRequest listing;
    QVERIFY(listing.ParseFromString(call.request));
    QCOMPARE(listing.sql_clauses().where_clause_size(), 1);
    const QString where = QString::fromStdString(listing.sql_clauses().where_clause(0));
    // The folder id is read back out of the SQL condition. A clause that begins with
    // "folder_parent_id = 11 AND " yields 11; the caret makes sure that the parent condition comes
    // first.
    const QRegularExpressionMatch parent =
        QRegularExpression(QStringLiteral("^folder_parent_id = (\\d+) AND ")).match(where);
    QVERIFY2(parent.hasMatch(), qPrintable(where));
    listed << parent.captured(1).toUInt();
  }
  std::sort(listed.begin(), listed.end());
  // Comparing the whole sorted list also catches repeats: a folder listed twice would give 11, 11,
  // 12, 13, which is not equal to 11, 12, 13.
  QCOMPARE(listed, folderIds);
}

// An address that is already shown must not open a second window, so the expected list holds each
// address once, in sorted order.
void TestViewManagers::webBrowserShowsAnAddressOnce_data() {
  QTest::addColumn<QList<QByteArray>>("addresses");
  QTest::addColumn<QStringList>("shown");

  QTest::newRow("new address") << QList<QByteArray>{"https://127.0.0.1:1/"} << QStringList{"https://127.0.0.1:1/"};
  QTest::newRow("same address twice") << QList<QByteArray>{"https://127.0.0.1:1/", "https://127.0.0.1:1/"}
                                      << QStringList{"https://127.0.0.1:1/"};
  QTest::newRow("two addresses") << QList<QByteArray>{"https://127.0.0.1:1/", "https://127.0.0.2:1/"}
                                 << QStringList{"https://127.0.0.1:1/", "https://127.0.0.2:1/"};
  // The address is 20 characters long; with the zero byte and "junk" that makes 25. The explicit
  // length keeps the part after the zero byte, which a plain C string would lose. Both requests
  // must come out as the same address, so one window is expected.
  QTest::newRow("a zero byte ends the address")
      << QList<QByteArray>{QByteArray("https://127.0.0.1:1/\0junk", 25), "https://127.0.0.1:1/"}
      << QStringList{"https://127.0.0.1:1/"};
}

void TestViewManagers::webBrowserShowsAnAddressOnce() {
  QFETCH(QList<QByteArray>, addresses);
  QFETCH(QStringList, shown);

  for (const QByteArray &address : addresses) {
    // toStdString() copies the full length, so the row with the zero byte reaches the manager with
    // its tail still attached.
    windowSends(common::OpenUrl, common::NoOp, address.toStdString());
  }

  QStringList urls;
  for (WebBrowserView *view : windowsOf<WebBrowserView>()) {
    urls << view->url().toString();
    QVERIFY(isAttached(view));
  }
  // The windows come in no fixed order, while the expected list is sorted, so the addresses are
  // sorted before the comparison.
  urls.sort();
  QCOMPARE(urls, shown);
}

void TestViewManagers::optionsChangedGoesUpToTheWindows_data() {
  QTest::addColumn<int>("request");
  QTest::addColumn<int>("event");

  QTest::newRow("web browser") << int(common::ChangeWebBrowserOptions) << int(common::WebBrowserOptionsChanged);
  QTest::newRow("document editor") << int(common::ChangeDocumentEditorOptions)
                                   << int(common::DocumentEditorOptionsChanged);
}

void TestViewManagers::optionsChangedGoesUpToTheWindows() {
  QFETCH(int, request);
  QFETCH(int, event);
  // Both recorders write to one journal. An event that wrongly went down to the service side would
  // appear there beside the expected one and make the comparison fail, so a single check covers
  // both directions.
  BusRecorder window(QStringLiteral("window"));
  BusRecorder serviceSide(QStringLiteral("service side"), window.sharedJournal());
  // Attaches the recorder as if it were a window, so that its request goes into the bus and the
  // event comes back to it on the usual connections.
  QVERIFY(m_app->attachView(&window));
  QObject::connect(m_app->serviceConnector(), &Connector::deliverEvent, &serviceSide, &BusRecorder::receiveEvent);

  // The minor code and the text are there to be dropped: the expected event carries NoEv and empty
  // data whatever the request brought along.
  emit window.deliverRequest(static_cast<common::Opcode>(request), common::OpenFolder, "ignored");

  // One event to the windows, none below.
  const BusJournal expected = {eventRecord(QStringLiteral("window"), event, common::NoEv, "")};
  QVERIFY2(window.journal() == expected, qPrintable(describe(window.journal())));
}

// The minor opcode is the purpose tag that went out with the select and came back with the reply.
// It decides whether editors open at all, and whether the key in the request is consulted.
void TestViewManagers::documentEditorOpensSelectedDocuments_data() {
  QTest::addColumn<int>("minor");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<QList<quint32>>("documents");  // in the reply
  QTest::addColumn<QList<quint32>>("alreadyOpen");
  QTest::addColumn<quint32>("keyDocument");  // the key in the request
  QTest::addColumn<quint32>("keyUser");
  QTest::addColumn<QList<quint32>>("editors");  // open afterwards, sorted
  QTest::addColumn<bool>("keyDescriptor");      // the new editor works under the key's descriptor

  const int openDocument = common::OpenDocument;
  const int openKey = common::OpenDocumentKey;
  QTest::newRow("open two") << openDocument << 1 << QList<quint32>{5, 6} << QList<quint32>{} << 0u << 0u
                            << QList<quint32>{5, 6} << false;
  QTest::newRow("open one already open") << openDocument << 1 << QList<quint32>{5} << QList<quint32>{5} << 0u << 0u
                                         << QList<quint32>{5} << false;
  // Document 5 is found and 6 is new, so one editor is added and each document ends up with
  // exactly one.
  QTest::newRow("open one of two already open")
      << openDocument << 1 << QList<quint32>{5, 6} << QList<quint32>{5} << 0u << 0u << QList<quint32>{5, 6} << false;
  // The reply still carries document 5, so it is the error code, not an empty reply, that keeps
  // the editor from opening.
  QTest::newRow("failed select") << openDocument << 2 << QList<quint32>{5} << QList<quint32>{} << 0u << 0u
                                 << QList<quint32>{} << false;
  // The key names document 5 and the current user, and the reply holds just that document. The
  // rows below break one of these conditions at a time, and each of them must open nothing.
  QTest::newRow("through the user's key")
      << openKey << 1 << QList<quint32>{5} << QList<quint32>{} << 5u << UserId << QList<quint32>{5} << true;
  QTest::newRow("through another user's key")
      << openKey << 1 << QList<quint32>{5} << QList<quint32>{} << 5u << 8u << QList<quint32>{} << false;
  QTest::newRow("through a key for another document")
      << openKey << 1 << QList<quint32>{5} << QList<quint32>{} << 6u << UserId << QList<quint32>{} << false;
  // A key opens one document. Two in the reply, even with the same id as the key, are refused
  // altogether; the first is not opened either.
  QTest::newRow("through a key, two documents")
      << openKey << 1 << QList<quint32>{5, 5} << QList<quint32>{} << 5u << UserId << QList<quint32>{} << false;
  QTest::newRow("unknown purpose") << int(common::OpenFolder) << 1 << QList<quint32>{5} << QList<quint32>{} << 0u << 0u
                                   << QList<quint32>{} << false;
}

// Opens some editors by hand, lets a select reply arrive, and then compares the ids of all open
// editors with the expected list.
void TestViewManagers::documentEditorOpensSelectedDocuments() {
  QFETCH(int, minor);
  QFETCH(int, minorErcode);
  QFETCH(QList<quint32>, documents);
  QFETCH(QList<quint32>, alreadyOpen);
  QFETCH(quint32, keyDocument);
  QFETCH(quint32, keyUser);
  QFETCH(QList<quint32>, editors);
  QFETCH(bool, keyDescriptor);

  // These editors are created directly and not by a manager, so they are not connected to the bus.
  // They must be shown, because the managers do not find hidden windows.
  for (quint32 id : alreadyOpen) {
    auto *view = new DocumentEditorView(document(id));
    view->show();
  }
  SelectDocumentReply reply;
  for (quint32 id : documents) {
    *reply.add_document() = document(id);
  }
  SelectDocumentRequest request;
  // The key is filled in for every row, also where the tag is OpenDocument. There the editor must
  // keep the document's own 0x1, which shows that the 0x3 of the key is used only with the
  // OpenDocumentKey tag.
  request.mutable_document_key()->set_document_key_document_id(keyDocument);
  request.mutable_document_key()->set_document_key_user_id(keyUser);
  request.mutable_document_key()->mutable_document_key_security_descriptor()->set_permissions(0x3);

  replyArrives(common::SelectDocument, static_cast<common::Opcode>(minor), bytes(request), common::NoEr,
               static_cast<common::Ercode>(minorErcode), bytes(reply));

  QList<quint32> open;
  for (DocumentEditorView *view : windowsOf<DocumentEditorView>()) {
    open << view->document().document_id();
    // The attachment and descriptor checks apply only to editors that the manager opened; the ones
    // made by hand above would fail isAttached().
    if (!alreadyOpen.contains(view->document().document_id())) {
      QVERIFY(isAttached(view));
      QCOMPARE(view->document().document_security_descriptor().permissions(), keyDescriptor ? 0x3u : 0x1u);
    }
  }
  std::sort(open.begin(), open.end());
  QCOMPARE(open, editors);
}

// Document 5 is open twice and 6 once. A successful deletion of 5 must close both of its editors,
// not just the first one found; a failed one, or one for document 7, leaves 5, 5, 6.
void TestViewManagers::documentEditorClosesDeletedDocument_data() {
  QTest::addColumn<quint32>("deleted");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<QList<quint32>>("remaining");

  QTest::newRow("deleted") << 5u << 1 << QList<quint32>{6};
  QTest::newRow("deletion failed") << 5u << int(common::DatabaseEr) << QList<quint32>{5, 5, 6};
  QTest::newRow("another document") << 7u << 1 << QList<quint32>{5, 5, 6};
}

void TestViewManagers::documentEditorClosesDeletedDocument() {
  QFETCH(quint32, deleted);
  QFETCH(int, minorErcode);
  QFETCH(QList<quint32>, remaining);
  for (quint32 id : {5u, 5u, 6u}) {
    (new DocumentEditorView(document(id)))->show();
  }
  // The reply itself is empty, so the manager learns from the request which document was deleted.
  DeleteDocumentRequest request;
  *request.mutable_document() = document(deleted);

  replyArrives(common::DeleteDocument, common::NoOp, bytes(request), common::NoEr,
               static_cast<common::Ercode>(minorErcode), std::string());

  // close() hides a window at once, while its deletion may follow later. Only visible windows are
  // collected here, so no event loop has to run before the check.
  QList<quint32> open;
  for (DocumentEditorView *view : windowsOf<DocumentEditorView>()) {
    open << view->document().document_id();
  }
  std::sort(open.begin(), open.end());
  QCOMPARE(open, remaining);
}

// Here the major error code reports the failure, not the minor one as in the document editor
// tests.
void TestViewManagers::keyringOpensOncePerRecord_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<bool>("alreadyOpen");
  QTest::addColumn<int>("minor");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("windows");
  QTest::addColumn<int>("keys");  // in the window for record 5

  // Writes the same four rows for both kinds of keyring, so the two managers are held to the same
  // behaviour.
  for (bool folder : {false, true}) {
    const char *kind = folder ? "folder" : "document";
    const int tag = folder ? common::OpenFolderKeyring : common::OpenDocumentKeyring;
    QTest::addRow("%s, new", kind) << folder << false << tag << 1 << 1 << 2;
    // The window opened by hand has no keys, and the reply brings two. The expected 0 says that
    // the open window is raised as it is and not filled from the reply.
    QTest::addRow("%s, already open", kind) << folder << true << tag << 1 << 1 << 0;
    QTest::addRow("%s, failed select", kind) << folder << false << tag << int(common::DatabaseEr) << 0 << 0;
    // The select succeeded, but its purpose tag is not the keyring's: somebody else asked for
    // these keys, so no window opens.
    QTest::addRow("%s, other purpose", kind) << folder << false << int(common::NoOp) << 1 << 0 << 0;
  }
}

void TestViewManagers::keyringOpensOncePerRecord() {
  QFETCH(bool, folder);
  QFETCH(bool, alreadyOpen);
  QFETCH(int, minor);
  QFETCH(int, majorErcode);
  QFETCH(int, windows);
  QFETCH(int, keys);
  // The two escaped bytes are the letter ü in UTF-8. The name must arrive as five plain characters
  // and one ü; reading the bytes as Latin-1 would give two wrong characters instead.
  const std::string name = "Plan \xc3\xbc";  // UTF-8

  if (folder) {
    if (alreadyOpen) {
      (new FolderKeyringView(5, QStringLiteral("open")))->show();
    }
    SelectFolderKeyRequest request;
    request.set_folder_id(5);
    request.set_folder_name(name);
    SelectFolderKeyReply reply;
    // Two keys of the same folder for different users. The window must show them in the order of
    // the reply, 7 before 8.
    for (std::uint32_t user : {7u, 8u}) {
      FolderKey *key = reply.add_folder_key();
      key->set_folder_key_folder_id(5);
      key->set_folder_key_user_id(user);
    }
    replyArrives(common::SelectFolderKey, static_cast<common::Opcode>(minor), bytes(request),
                 static_cast<common::Ercode>(majorErcode), common::NoEr, bytes(reply));
    const QList<FolderKeyringView *> open = windowsOf<FolderKeyringView>();
    QCOMPARE(open.size(), windows);
    for (FolderKeyringView *view : open) {
      QCOMPARE(view->id(), 5u);
      QCOMPARE(int(view->keys().size()), keys);
      // A window that was already open keeps the name "open", has no keys and was never attached
      // by a manager, so these checks are for new windows only.
      if (!alreadyOpen) {
        QCOMPARE(view->name(), QString::fromUtf8("Plan ü"));
        QCOMPARE(view->keys()[0].folder_key_user_id(), 7u);
        QCOMPARE(view->keys()[1].folder_key_user_id(), 8u);
        QVERIFY(isAttached(view));
      }
    }
  } else {
    if (alreadyOpen) {
      (new DocumentKeyringView(5, QStringLiteral("open")))->show();
    }
    // The document half repeats the folder half with its own request, reply and view types. A
    // change in what is expected of one keyring normally belongs in both.
    SelectDocumentKeyRequest request;
    request.set_document_id(5);
    request.set_document_name(name);
    SelectDocumentKeyReply reply;
    for (std::uint32_t user : {7u, 8u}) {
      DocumentKey *key = reply.add_document_key();
      key->set_document_key_document_id(5);
      key->set_document_key_user_id(user);
    }
    replyArrives(common::SelectDocumentKey, static_cast<common::Opcode>(minor), bytes(request),
                 static_cast<common::Ercode>(majorErcode), common::NoEr, bytes(reply));
    const QList<DocumentKeyringView *> open = windowsOf<DocumentKeyringView>();
    QCOMPARE(open.size(), windows);
    for (DocumentKeyringView *view : open) {
      QCOMPARE(view->id(), 5u);
      QCOMPARE(int(view->keys().size()), keys);
      if (!alreadyOpen) {
        QCOMPARE(view->name(), QString::fromUtf8("Plan ü"));
        QCOMPARE(view->keys()[0].document_key_user_id(), 7u);
        QCOMPARE(view->keys()[1].document_key_user_id(), 8u);
        QVERIFY(isAttached(view));
      }
    }
  }
}

// A message of the user's own opens in an editor, anybody else's in a reader. The second request
// for the same message finds the open window, so the count stays at 1.
void TestViewManagers::messageWindowsSplitByAuthor_data() {
  QTest::addColumn<QList<QByteArray>>("requests");
  QTest::addColumn<int>("editors");
  QTest::addColumn<int>("readers");

  const QByteArray own = QByteArray::fromStdString(openMessage(17, UserId));
  const QByteArray others = QByteArray::fromStdString(openMessage(18, 8));
  QTest::newRow("own message") << QList<QByteArray>{own} << 1 << 0;
  QTest::newRow("another user's message") << QList<QByteArray>{others} << 0 << 1;
  QTest::newRow("own message twice") << QList<QByteArray>{own, own} << 1 << 0;
  QTest::newRow("another user's message twice") << QList<QByteArray>{others, others} << 0 << 1;
  QTest::newRow("both") << QList<QByteArray>{own, others} << 1 << 1;
  // Empty bytes carry no message, so there is no author to decide by, and neither kind of window
  // may open.
  QTest::newRow("no message in the request") << QList<QByteArray>{QByteArray()} << 0 << 0;
}

void TestViewManagers::messageWindowsSplitByAuthor() {
  QFETCH(QList<QByteArray>, requests);
  QFETCH(int, editors);
  QFETCH(int, readers);

  for (const QByteArray &request : requests) {
    windowSends(common::OpenMessage, common::NoOp, request.toStdString());
  }

  QCOMPARE(windowsOf<MessageEditorView>().size(), editors);
  QCOMPARE(windowsOf<MessageReaderView>().size(), readers);
  // The ids make sure that the windows did not swap messages: 17 is the user's own and belongs in
  // the editor, 18 was written by user 8 and belongs in the reader.
  for (MessageEditorView *view : windowsOf<MessageEditorView>()) {
    QCOMPARE(view->message().message_id(), 17u);
    QVERIFY(isAttached(view));
  }
  for (MessageReaderView *view : windowsOf<MessageReaderView>()) {
    QCOMPARE(view->message().message_id(), 18u);
    QVERIFY(isAttached(view));
  }
}

// Both windows are open at the start of every row, so the expected counts show which one closed
// and also that the other stayed.
void TestViewManagers::messageWindowsCloseOnDeletion_data() {
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<int>("editors");
  QTest::addColumn<int>("readers");

  QTest::newRow("own message deleted") << QByteArray::fromStdString(deleteMessage(17, UserId)) << 1 << 0 << 1;
  QTest::newRow("received message deleted") << QByteArray::fromStdString(deleteMessage(18, 8)) << 1 << 1 << 0;
  QTest::newRow("deletion failed") << QByteArray::fromStdString(deleteMessage(17, UserId)) << int(common::DatabaseEr)
                                   << 1 << 1;
  // The editor shows message 17 of the user; a message 17 of someone else is another one.
  QTest::newRow("same id, other author") << QByteArray::fromStdString(deleteMessage(17, 8)) << 1 << 1 << 1;
  QTest::newRow("request does not parse") << QByteArray::fromStdString(Garbage) << 1 << 1 << 1;
}

void TestViewManagers::messageWindowsCloseOnDeletion() {
  QFETCH(QByteArray, request);
  QFETCH(int, minorErcode);
  QFETCH(int, editors);
  QFETCH(int, readers);
  windowSends(common::OpenMessage, common::NoOp, openMessage(17, UserId));
  windowSends(common::OpenMessage, common::NoOp, openMessage(18, 8));
  // Confirms the starting point. Without it, a row that expects 0 editors would also pass if the
  // editor had never opened.
  QCOMPARE(windowsOf<MessageEditorView>().size(), 1);
  QCOMPARE(windowsOf<MessageReaderView>().size(), 1);

  replyArrives(common::DeleteMessage, common::NoOp, request.toStdString(), common::NoEr,
               static_cast<common::Ercode>(minorErcode), std::string());

  QCOMPARE(windowsOf<MessageEditorView>().size(), editors);
  QCOMPARE(windowsOf<MessageReaderView>().size(), readers);
}

// Counts only visible windows, so a count of 1 after hiding the first browser means that a second
// one has opened.
void TestViewManagers::hiddenOrClosedWindowsAreNotRaised() {
  // A hidden window and a closed one (waiting for its deletion) are not found: a new window
  // opens for the same record instead.
  windowSends(common::OpenUrl, common::NoOp, "https://127.0.0.1:1/");
  QCOMPARE(windowsOf<WebBrowserView>().size(), 1);
  windowsOf<WebBrowserView>().first()->hide();
  windowSends(common::OpenUrl, common::NoOp, "https://127.0.0.1:1/");
  QCOMPARE(windowsOf<WebBrowserView>().size(), 1);

  windowSends(common::OpenMessage, common::NoOp, openMessage(17, UserId));
  // QPointer turns null when the window is deleted. This lets the test hold on to a closed window
  // without the danger of using a dangling pointer.
  QPointer<MessageEditorView> closed = windowsOf<MessageEditorView>().first();
  QVERIFY(closed->close());
  QVERIFY(!closed.isNull());  // deleted only when the event loop comes round
  windowSends(common::OpenMessage, common::NoOp, openMessage(17, UserId));
  const QList<MessageEditorView *> editors = windowsOf<MessageEditorView>();
  QCOMPARE(editors.size(), 1);
  // Proves that the second request made a new editor and did not bring back the closed one, which
  // still exists at this point.
  QVERIFY(editors.first() != closed.data());

  // Deleting the message closes the open window only; the closed one is not asked again.
  replyArrives(common::DeleteMessage, common::NoOp, deleteMessage(17, UserId), common::NoEr, common::NoEr, "");
  QVERIFY(windowsOf<MessageEditorView>().isEmpty());
  // No event loop runs inside the test function, so the pending deletion is carried out by hand.
  // Afterwards the closed editor must really be gone.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(closed.isNull());
}

// The web engine runs its pages in a sandbox that does not start for root, and ends the whole
// program rather than run without it, unless its sandbox was switched off on purpose.
void TestViewManagers::webEngineRefusesToStart_data() {
  // Each row gives everything the decision depends on: whether the user is root, the command line,
  // whether the sandbox variable is set, and the engine's flags. Only root can be refused, and any
  // one of the three ways to switch the sandbox off lifts the refusal.
  QTest::addColumn<bool>("root");
  QTest::addColumn<QStringList>("arguments");
  QTest::addColumn<bool>("variable");
  QTest::addColumn<QByteArray>("flags");
  QTest::addColumn<bool>("refused");

  const QStringList program{QStringLiteral("QuorvaneClient")};
  QTest::newRow("an ordinary user") << false << program << false << QByteArray() << false;
  QTest::newRow("root") << true << program << false << QByteArray() << true;
  QTest::newRow("root, other flags") << true << program << false << QByteArray("--disable-gpu") << true;
  QTest::newRow("root, sandbox variable") << true << program << true << QByteArray() << false;
  QTest::newRow("root, argument") << true << (program + QStringList{QStringLiteral("--no-sandbox")}) << false
                                  << QByteArray() << false;
  // The two spaces between the flags are deliberate: the flag must be found among the others even
  // when the list is not evenly spaced.
  QTest::newRow("root, among the flags") << true << program << false << QByteArray("--disable-gpu  --no-sandbox")
                                         << false;
  // Flags are compared whole. "--no-sandboxing" contains "--no-sandbox" but does not switch
  // anything off, so a plain substring search would wrongly let the engine start.
  QTest::newRow("root, a flag that only begins alike")
      << true << program << false << QByteArray("--no-sandboxing") << true;
}

// The function takes all its inputs as arguments, so the test needs neither root rights nor
// changes to the real environment.
void TestViewManagers::webEngineRefusesToStart() {
  QFETCH(bool, root);
  QFETCH(QStringList, arguments);
  QFETCH(bool, variable);
  QFETCH(QByteArray, flags);
  QFETCH(bool, refused);
  QCOMPARE(webbrowsermodule::engineRefusesToStart(root, arguments, variable, flags), refused);
}

// Both ways to a web browser window are covered, since an address that is not yet shown has to
// create a window as well.
void TestViewManagers::webBrowserRefusedAsRootIsToldNotFatal_data() {
  QTest::addColumn<int>("major");
  QTest::addColumn<QByteArray>("request");
  QTest::newRow("new web browser") << int(common::OpenWebBrowser) << QByteArray();
  QTest::newRow("an address") << int(common::OpenUrl) << QByteArray("https://127.0.0.1:1/");
}

// Run as root with the sandbox on, no web browser window is made, which would end the whole
// program as the engine starts: a box says why and what to do, and the program goes on.
void TestViewManagers::webBrowserRefusedAsRootIsToldNotFatal() {
  QFETCH(int, major);
  QFETCH(QByteArray, request);
  // qgetenv() gives an empty value both for an unset variable and for one set to nothing, so
  // whether it was set is remembered separately.
  const bool variableSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
  const QByteArray variable = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
  // The variable alone would lift the refusal, as the row "root, sandbox variable" of
  // webEngineRefusesToStart() shows, so it must be gone while the request is sent.
  qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
  webbrowsermodule::setRunAsRootForTests(true);

  windowSends(static_cast<common::Opcode>(major), common::NoOp, request.toStdString());

  // The root setting and the variable are put back before the first check. A failing QVERIFY or
  // QCOMPARE returns from the function at once, and would otherwise leave both changed for the
  // tests that follow.
  webbrowsermodule::setRunAsRootForTests(false);
  if (variableSet)
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", variable);
  QVERIFY(windowsOf<WebBrowserView>().isEmpty());
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(prompts.at(0).kind, Prompter::Kind::Warning);
  QCOMPARE(prompts.at(0).title, QStringLiteral("WebBrowserNotOpenedTitle"));
  QCOMPARE(prompts.at(0).text, QStringLiteral("WebBrowserRunAsRootWarning"));

  // With the sandbox switched off on purpose, the window opens as before.
  windowSends(static_cast<common::Opcode>(major), common::NoOp, request.toStdString());
  QCOMPARE(windowsOf<WebBrowserView>().size(), 1);
  // Still the one prompt from the refused attempt: opening the window this time told the user
  // nothing.
  QCOMPARE(Prompter::prompts().size(), 1);
}

void TestViewManagers::managersIgnoreWhatIsNotTheirs() {
  // Replies with the local opcodes of requests, requests with the purpose tags of replies,
  // and replies whose bytes do not parse open nothing.
  replyArrives(common::OpenUserGroupBrowser, common::NoOp, "", common::NoEr, common::NoEr, "");
  replyArrives(common::OpenMessage, common::NoOp, openMessage(17, UserId), common::NoEr, common::NoEr, "");
  // The select request on the next line may go on down to the exchange, so an answer is ready for
  // it: no error and an empty reply, which holds no document to open.
  m_exchange->answer(common::NoEr, common::NoEr, "");
  windowSends(common::SelectDocument, common::OpenDocument, "");
  replyArrives(common::SelectDocument, common::OpenDocument, "", common::NoEr, common::NoEr, Garbage);
  // Here the request does not parse and the reply is empty; in the folder case that follows it is
  // the other way round. The purpose tags are the right ones in both, so only the content can keep
  // the windows shut.
  replyArrives(common::SelectDocumentKey, common::OpenDocumentKeyring, Garbage, common::NoEr, common::NoEr, "");
  replyArrives(common::SelectFolderKey, common::OpenFolderKeyring, "", common::NoEr, common::NoEr, Garbage);
  m_app->serviceConnector()->receiveEvent(common::ClockTick);

  // Looks at every top-level window and not just the known views, so that an unexpected window of
  // any class fails the test. Its class name is printed as the reason.
  for (QWidget *window : QApplication::topLevelWidgets()) {
    QVERIFY2(!window->isVisible(), window->metaObject()->className());
  }
}

// The test class has Q_OBJECT and is declared in a .cpp, so the moc output has to be included by
// hand, below the class it refers to.
WEBENGINE_TEST_MAIN(TestViewManagers)
#include "tst_viewmanagers.moc"
