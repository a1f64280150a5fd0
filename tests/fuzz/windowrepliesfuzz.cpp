// Fuzzing of the replies the windows read: the listings of the document browser (folders,
// documents, folder keys, document keys, group keys, users) and what opening their items does
// with the records, its insert replies; the message browser's folders, messages (with the
// message chain of a clicked message) and insert replies; the user-group browser's groups,
// members, insert and update replies; the held keys windows and what opening their keys
// brings; the message reader's attached document keys and its insert reply; the message
// editor's attachments, recipients and the replies to its updates; the document editor's web
// pages, revision history and a past revision's body; and the console's personal dictionary.
//
// The document browser, the held keys windows, the message reader and editor and the console
// hang on a bus wired as the application wires it: their requests go down through the service
// router (which writes the audit trail of what comes back) to a server that answers each from
// the script while the request's emission runs, so a reply arrives inside the window's own
// request; every reply then comes up to all of them and to the view managers, which open the
// document editors, keyring windows, message editors and readers that the replies ask for.
// Further scenarios: the wizards, selection dialogs and search dialogs, whose selects are
// direct exchanges answered from the script; the refusals the console explains, and the bytes
// another program puts on the clipboard or drops: pasted into the document browser and the
// document editor's text, dropped on that text and on its web page list.
//
// The input is a reply script (replyscript.h). Its selector picks the scenario (a window and
// what it is asked); every reply the window then gets, whether it comes up the bus or answers
// one of the window's own direct exchanges, is the script's next outcome.

#include "view/consoleview.h"
#include "tests/testsupport/directserver.h"
#include "view/documentbrowserview.h"
#include "view/documenteditorview.h"
#include "view/documentkeysview.h"
#include "view/folderkeysview.h"
#include "model/itemdatarole.h"
#include "view/mainpanelistwidget.h"
#include "view/messagebrowsermainpanetreeview.h"
#include "view/messagebrowserview.h"
#include "view/messagebrowsersidepanetreewidget.h"
#include "view/messageeditorview.h"
#include "view/messagereaderview.h"
#include "gui/lib/prompter.h"
#include "gui/dialog/grouprecordmetatypes.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "replyscript.h"
#include "view/sidepanelistwidget.h"
#include "gui/lib/spellchecker.h"
#include "core/timezonedatabase.h"
#include "view/usergroupbrowserview.h"
#include "view/usergroupsidepanetreewidget.h"

#include "deletemessagedocumentrequest.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertmessagedocumentrequest.pb.h"
#include "insertfolderrequest.pb.h"
#include "core/securitydescriptorbits.h"
#include "selectdocumentreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectusergroupreply.pb.h"
#include "updatemessagerequest.pb.h"
#include "updateusergrouprequest.pb.h"

#include "core/clock.h"
#include "editor/folderdocumentsearchdialog.h"
#include "editor/folderkeydocumentsearchdialog.h"
#include "editor/messagesearchdialog.h"
#include "editor/texteditor.h"
#include "gui/dialog/selectdocumentsdialog.h"
#include "gui/dialog/selectusersdialog.h"
#include "gui/dialog/selectdocumentswidget.h"
#include "gui/dialog/selectuserswidget.h"
#include "gui/widgets/abstractsearcheditor.h"
#include "wizard/createdocumentkeywizard.h"
#include "wizard/createfolderkeywizard.h"
#include "wizard/resetpasswordwizard.h"
#include "wizard/restoredocumentwizard.h"
#include "wizard/setdocumentversionwizard.h"
#include "gui/bus/abstractapplicationcomponent.h"
#include "gui/bus/buswiring.h"
#include "gui/bus/connector.h"
#include "gui/log/logevent.h"
#include "manager/documenteditormanager.h"
#include "manager/documentkeyringmanager.h"
#include "manager/folderkeyringmanager.h"
#include "manager/messageeditormanager.h"
#include "manager/messagereadermanager.h"
#include "application/servicerouter.h"
#include "network/cryptographer.h"
#include "network/serverrequest.h"
#include "view/listitemrecords.h"
#include "view/urldockwidget.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTextEdit>
#include <QTreeWidget>
#include <QWizard>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTreeView>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr std::uint32_t Me = 100007;

SpellChecker *spellChecker() { return ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance(); }

// The outcomes the windows have not taken yet.
std::deque<ScriptedReply> &pending() {
  static std::deque<ScriptedReply> replies;
  return replies;
}

// The next outcome; past the end of the script, a refusal with nothing in it.
ScriptedReply nextReply() {
  if (pending().empty()) {
    ScriptedReply refusal;
    refusal.majorErcode = common::DatabaseEr;
    return refusal;
  }
  ScriptedReply reply = pending().front();
  pending().pop_front();
  return reply;
}

// The windows' own exchanges are answered from the script.
DirectServer &directServer() {
  static DirectServer server([](const DirectServer::Request &) {
    const ScriptedReply next = nextReply();
    return DirectServer::Reply{next.majorErcode, next.minorErcode, next.bytes};
  });
  return server;
}

// The request a scenario starts with. Until a window sends it, the requests on the bus are
// refused without taking from the script (they are what brings the window back to its start).
struct Awaited {
  common::Opcode majorOpcode;
  common::Opcode minorOpcode;
};
std::optional<Awaited> &awaited() {
  static std::optional<Awaited> request;
  return request;
}
// Awaited by nothing: every request is refused until the scenario clears it.
constexpr Awaited NoRequest{common::NoOp, common::NoOp};

// The server end of the bus: each request is answered at once from the script.
class ScriptedServer : public Component {
public:
  using Component::Component;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) override {
    ScriptedReply reply;
    if (awaited() && (awaited()->majorOpcode != majorOpcode || awaited()->minorOpcode != minorOpcode)) {
      reply.majorErcode = common::DatabaseEr;
    } else {
      awaited().reset();
      reply = nextReply();
    }
    emit deliverReply(majorOpcode, minorOpcode, request, reply.majorErcode, reply.minorErcode, reply.bytes);
  }
};

// The connectors, the service router, the managers of the windows that replies open, and the
// scripted server, wired as in the application.
class Bus : public AbstractApplicationComponentBase {
public:
  Bus() {
    m_executiveConnector = new Connector(this);
    auto *service = new Connector(this);
    bus::wireComponent(service, new ServiceRouter(this), m_executiveConnector);
    for (AbstractViewManager *manager : std::initializer_list<AbstractViewManager *>{
             new DocumentEditorManager(this), new DocumentKeyringManager(this), new FolderKeyringManager(this),
             new MessageEditorManager(this), new MessageReaderManager(this)})
      bus::wireComponent(service, manager, m_executiveConnector);
    auto *server = new ScriptedServer(this);
    QObject::connect(service, &Connector::deliverRequest, server, &ScriptedServer::receiveRequest);
    QObject::connect(server, &ScriptedServer::deliverReply, service, &Connector::receiveReply);
  }
};

Bus &theBus() {
  static Bus *bus = new Bus();
  return *bus;
}

template <class Window>
Window *attached(Window *window) {
  theBus().attachView(window);
  return window;
}

void setUp() {
  static QApplication *application = nullptr;
  if (application != nullptr)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TZ", "UTC");
  // The windows keep their geometry and options in a settings store of their own, on a memory
  // file system where there is one: windows save their geometry as they close.
  static QTemporaryDir home(QDir(QStringLiteral("/dev/shm")).exists()
                                ? QStringLiteral("/dev/shm/fuzz-XXXXXX")
                                : QDir::tempPath() + QStringLiteral("/fuzz-XXXXXX"));
  qputenv("HOME", home.path().toLocal8Bit());
  qunsetenv("XDG_CONFIG_HOME");
  QStandardPaths::setTestModeEnabled(true);
  static int argc = 1;
  static char name[] = "fuzz_windowreplies";
  static char *argv[] = {name, nullptr};
  application = new QApplication(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("Keltorin"));
  QCoreApplication::setApplicationName(QStringLiteral("QuorvaneClientFuzz"));
  ACE_LOG_MSG->priority_mask(0, ACE_Log_Msg::PROCESS);
  ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->load(TIMEZONE_CSV);
  // A spell checker that knows one word; the personal words of every load are added to it.
  for (const auto &[file, text] : {std::pair<const char *, const char *>{"/fuzz.dic", "1\nword\n"},
                                   std::pair<const char *, const char *>{"/fuzz.aff", "SET UTF-8\n"}}) {
    QFile out(home.path() + QLatin1String(file));
    if (out.open(QIODevice::WriteOnly))
      out.write(text);
  }
  spellChecker()->setDictionaryPath((home.path() + QStringLiteral("/fuzz.dic")).toStdString());
  spellChecker()->setAffixPath((home.path() + QStringLiteral("/fuzz.aff")).toStdString());
  spellChecker()->load();
  Clock::setFixedTime(boost::posix_time::ptime(boost::gregorian::date(2026, 6, 17), boost::posix_time::hours(12)));
  directServer();
  // The audit trail names the server's address: looked up here, never in the system's DNS.
  ClientLogEvent::setAddressResolver([](const std::string &) { return std::string("127.0.0.1"); });
  // A deployment's digest suffixes, so that passcodes are checked against their verifiers.
  Cryptographer *cryptographer = ::cryptographer();
  cryptographer->setPasswordDigestSuffix("5A1E0C3F9B7D24E6A8C0F1D3B5E7092C");
  cryptographer->setUserNameDigestSuffix("C2907E5B3D1F0C8A6E42D7B9F3C0E1A5");
  // Every severity audited, with its details: each reply's event reads its records.
  registry()->setAudits(0x1ffffe);
  theBus();
}

// One reply up the bus to a window, as the answer to the request it names.
template <class Window>
void deliver(Window &window, common::Opcode majorOpcode, common::Opcode minorOpcode,
             const std::string &request = std::string()) {
  const ScriptedReply reply = nextReply();
  window.receiveReply(majorOpcode, minorOpcode, request, reply.majorErcode, reply.minorErcode, reply.bytes);
}

// Every reply of the script up the bus to a window, as the answer to the same request.
template <class Window>
void deliverAll(Window &window, common::Opcode majorOpcode, common::Opcode minorOpcode,
                const std::string &request = std::string()) {
  while (!pending().empty())
    deliver(window, majorOpcode, minorOpcode, request);
}

// The window the user works in. It is never shown: nothing here depends on painting, and
// painting would cost more than the rest.
void activate(QWidget &window) { QApplication::setActiveWindow(&window); }

// One window of a kind for the whole run (built on first use, and again should it close):
// building a window costs many times what handling a reply does. It is built with no replies
// at hand, so that what it loads as it opens takes none of the script's, whichever input
// comes first. Each scenario first brings its window back to where a user would start.
// Marks the windows kept for the run; any other main window is closed after each input.
constexpr const char *KeptProperty = "fuzzKept";

template <class Window, class Make>
Window &kept(Make make) {
  static QPointer<Window> window;
  if (window.isNull()) {
    std::deque<ScriptedReply> script;
    script.swap(pending());
    window = make();
    window->setProperty(KeptProperty, true);
    script.swap(pending());
  }
  activate(*window);
  return *window;
}

template <class Window>
Window &kept() {
  return kept<Window>([] { return new Window(); });
}

// --- the document browser -------------------------------------------------------------------

// The browser as it opens: the home folder and home groups alone in the side pane, the home
// folder clicked (the main pane empties, a session countdown stops, and the browser asks for
// the home folder's folders and documents).
DocumentBrowserView &documentBrowser() {
  DocumentBrowserView &window = kept<DocumentBrowserView>([] { return attached(new DocumentBrowserView()); });
  SidePaneListWidget *side = window.sidePane();
  while (side->count() > 2)
    delete side->takeItem(side->count() - 1);
  side->setCurrentRow(0);
  emit side->itemClicked(side->item(0));
  return window;
}

// The listing requests of the document browser, each with the purpose tag of its request.
struct Listing {
  common::Opcode majorOpcode;
  common::Opcode minorOpcode;
};

constexpr Listing BrowserListings[] = {
    {common::SelectFolder, common::OpenFolder},
    {common::SelectDocument, common::OpenFolder},
    {common::SelectFolderKey, common::ListFolderKeys},
    {common::SelectDocumentKey, common::ListDocumentKeys},
    {common::SelectGroupKey, common::NoOp},
    {common::SelectUser, common::NoOp},
};

// Selects each listed item, then opens them in turn as the user would, and asks for the
// keyring of each: the key checks, the passcode pad (declined), the requests of the opening
// and the windows their replies open run on the records as they came. Opening a folder, a
// folder key, a group key or a user lists anew and ends the turn.
void openEachItem(DocumentBrowserView &window) {
  MainPaneListWidget *pane = window.mainPane();
  for (int row = 0; row < pane->count(); ++row)
    pane->setCurrentRow(row);
  for (int row = 0; row < pane->count(); ++row) {
    pane->setCurrentRow(row);
    pane->openItemKeyring();
    if (row < pane->count()) {
      pane->setCurrentRow(row);
      pane->openItem();
    }
  }
}

// Adds an item to the main pane and opens it.
template <class Record>
void openAdded(DocumentBrowserView &window, void (DocumentBrowserView::*add)(const Record &), const Record &record) {
  emit(window.*add)(record);
  MainPaneListWidget *pane = window.mainPane();
  if (pane->count() == 0)
    return;
  pane->setCurrentRow(pane->count() - 1);
  pane->openItem();
}

// The browser asks for a listing as the user goes there: the home folder's folders and
// documents as it is clicked, the home groups' keys as they are clicked, the members of a
// group as its key is opened, a member's folder and document keys as the member is opened.
// The script's first outcome answers that request; the rest answer what follows.
void documentBrowserListing(const Listing &listing) {
  awaited() = Awaited{listing.majorOpcode, listing.minorOpcode};
  DocumentBrowserView &window = documentBrowser();
  switch (listing.majorOpcode) {
  case common::SelectGroupKey:
    window.sidePane()->setCurrentRow(1);
    emit window.sidePane()->itemClicked(window.sidePane()->item(1));
    break;
  case common::SelectUser: {
    GroupKey key;
    key.set_group_key_group_id(41);
    key.set_group_key_user_id(Me);
    key.set_group_key_group_name("Group");
    openAdded(window, &DocumentBrowserView::addGroupKeyItem, key);
    break;
  }
  case common::SelectFolderKey:
  case common::SelectDocumentKey: {
    User user;
    user.set_user_id(100005);
    user.set_user_last_name("Brooks");
    user.set_user_first_name("Bob");
    openAdded(window, &DocumentBrowserView::addUserItem, user);
    break;
  }
  default:
    break;
  }
  awaited().reset();
  openEachItem(window);
}

// A reply to an insert sent from the home folder (by this window or another), naming the new
// record; the rest of the script answers what opening the items asks.
template <class Request>
void documentBrowserInsert(common::Opcode majorOpcode, const Request &request) {
  awaited() = NoRequest;
  DocumentBrowserView &window = documentBrowser();
  awaited().reset();
  deliver(window, majorOpcode, common::NoOp, request.SerializeAsString());
  openEachItem(window);
}

void documentBrowserInsertDocument() {
  InsertDocumentRequest request;
  request.mutable_document()->set_document_folder_id(0);
  request.mutable_document()->set_document_name("draft");
  documentBrowserInsert(common::InsertDocument, request);
}

void documentBrowserInsertFolder() {
  InsertFolderRequest request;
  request.mutable_folder()->set_folder_parent_id(0);
  request.mutable_folder()->set_folder_name("plans");
  documentBrowserInsert(common::InsertFolder, request);
}

// --- the message browser --------------------------------------------------------------------

// Each listed message is clicked: its chain and its recipients come from the script too.
void clickEachMessage(MessageBrowserView &window) {
  MessageBrowserMainPaneTreeView *pane = window.mainPane();
  QAbstractItemModel *model = pane->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    pane->setCurrentIndex(index);
    emit pane->clicked(index);
  }
}

// "Messages" selected in the side pane (the panes empty and the browser asks for the
// listing), then each reply as the answer to what the browser asked.
void messageBrowser(common::Opcode majorOpcode) {
  MessageBrowserView &window = kept<MessageBrowserView>();
  MessageBrowserSidePaneTreeWidget *side = window.sidePane();
  side->clearSelection();
  side->rootItem()->setSelected(true);
  while (!pending().empty()) {
    // The reply answers a request of the window's own, as its listing's replies do.
    const QMetaObject::Connection answer =
        QObject::connect(&window, &AbstractViewWindow::deliverRequest, &window,
                         [&window, majorOpcode, answered = false](common::Opcode major, common::Opcode,
                                                                  const std::string &request) mutable {
                           if (major != majorOpcode || answered)
                             return;
                           answered = true;
                           deliver(window, majorOpcode, common::NoOp, request);
                         });
    window.deliverOwnRequest(majorOpcode, common::NoOp, std::string());
    QObject::disconnect(answer);
    clickEachMessage(window);
  }
}

// --- the user-group browser -------------------------------------------------------------------

// The group of a side pane item.
UserGroup groupOf(const QTreeWidgetItem *item) { return item->data(0, UserGroupDataRole).value<UserGroup>(); }

// Selects the first group (its members load).
void selectFirstGroup(UserGroupSidePaneTreeWidget *side) {
  if (side->topLevelItemCount() > 0)
    side->setCurrentItem(side->topLevelItem(0));
}

// The groups load as a new window opens, and the first group's members as it is selected.
void userGroupBrowserOpens() {
  UserGroupBrowserView window;
  activate(window);
  selectFirstGroup(window.sidePane());
}

// The replies to an insert of a group, then to updates of the selected group (whose added
// members load).
void userGroupBrowserChanges() {
  UserGroupBrowserView &window = kept<UserGroupBrowserView>();
  UserGroupSidePaneTreeWidget *side = window.sidePane();
  side->clear();
  deliver(window, common::InsertUserGroup, common::NoOp);
  selectFirstGroup(side);
  UpdateUserGroupRequest update;
  if (side->topLevelItemCount() > 0) {
    const UserGroup group = groupOf(side->topLevelItem(0));
    update.mutable_user_group()->set_user_group_group_id(group.user_group_group_id());
    update.mutable_user_group()->set_user_group_name(group.user_group_name() + " renamed");
  }
  deliverAll(window, common::UpdateUserGroup, common::NoOp, update.SerializeAsString());
}

// --- the other windows ------------------------------------------------------------------------

// A held keys window, on the bus: opening a key goes down it.
template <class Window>
Window &heldKeysWindow() {
  return kept<Window>([] { return attached(new Window()); });
}

// The held keys windows list the keys as they open and at each refresh.
template <class Window>
void heldKeys() {
  heldKeysWindow<Window>().refresh();
}

// The keys listed at a refresh, then each opened in turn: the key checks and the passcode pad
// (declined) run on the key as it came, and the rest of the script answers the opening (the
// document editor or document browser that the reply opens).
template <class Window>
void heldKeysOpened(void (Window::*open)()) {
  Window &window = heldKeysWindow<Window>();
  window.refresh();
  auto *tree = window.template findChild<QTreeView *>();
  if (tree == nullptr || tree->model() == nullptr)
    return;
  for (int row = 0; row < tree->model()->rowCount() && row < 16; ++row) {
    tree->setCurrentIndex(tree->model()->index(row, 0));
    (window.*open)();
  }
}

// A message reader opened on the first message of a listing: its attached document keys
// load; then the user replies, and the reply to that insert comes back inside it (the reader
// asks for the new message to be opened in an editor, and closes).
void messageReader() {
  vorn::SelectMessageReply listing;
  vorn::Message message;
  if (listing.ParseFromString(nextReply().bytes) && listing.message_size() > 0)
    message = listing.message(0);
  QPointer<MessageReaderView> window = attached(new MessageReaderView(message));
  activate(*window);
  window->replyTo();
  delete window.data();
}

// The owner's document editor: its web pages listed as the dock opens, its past revisions as
// the revision history opens, and the first revision's body as it is clicked.
DocumentEditorView &documentEditor() {
  return kept<DocumentEditorView>([] {
    Document document;
    document.set_document_id(21);
    document.set_document_user_id(Me);
    document.set_document_name("Plan");
    SecurityDescriptor *descriptor = document.mutable_document_security_descriptor();
    descriptor->set_active(0xfffff);
    descriptor->set_permissions(0xfff);
    descriptor->set_expiration_date(DateTimeText::OpenEnd);
    return new DocumentEditorView(document);
  });
}

void documentEditorDocks() {
  DocumentEditorView &window = documentEditor();
  for (const char *name : {"UrlAttachmentsDockWidget", "RevisionHistoryDockWidget"}) {
    auto *dock = window.findChild<QDockWidget *>(QLatin1String(name));
    if (dock == nullptr)
      continue;
    // Closing the dock empties its list; opening it asks the server.
    dock->toggleViewAction()->setChecked(false);
    dock->toggleViewAction()->trigger();
    if (auto *revisions = qobject_cast<QListWidget *>(dock->widget()); revisions != nullptr && revisions->count() > 0)
      emit revisions->itemClicked(revisions->item(0));
  }
}

// The console, on the bus: it sees every reply.
ConsoleView &console() {
  return kept<ConsoleView>([] { return attached(new ConsoleView(nullptr)); });
}

// The console loads the personal dictionary after a logon.
void consoleDictionary() { console().loadDictionary(); }

// The refusals of deletions that the console explains (a folder or message folder that is not
// empty, a message that others refer to): each outcome is a reply to a deletion, the opcode
// picked by its minor code.
void consoleRefusals() {
  constexpr common::Opcode Deletions[] = {common::DeleteFolder, common::DeleteMessageFolder, common::DeleteMessage};
  while (!pending().empty()) {
    const ScriptedReply reply = nextReply();
    console().receiveReply(Deletions[reply.minorErcode % std::size(Deletions)], common::NoOp, std::string(),
                           reply.majorErcode, common::NoEr, reply.bytes);
  }
}

// --- what other programs put on the clipboard or drop -------------------------------------------

// The formats of the pasted or dropped data: the program's own records, and what any other
// program offers.
const char *const MimeFormats[] = {ListItemRecords::DocumentMimeType,
                                   ListItemRecords::FolderMimeType,
                                   "text/plain",
                                   "text/html",
                                   "text/uri-list",
                                   "application/x-qt-richtext",
                                   "image/png"};

// The script's next outcome as data of one format, picked by its minor code.
QMimeData *offeredData() {
  const ScriptedReply reply = nextReply();
  auto *data = new QMimeData();
  data->setData(QLatin1String(MimeFormats[reply.minorErcode % std::size(MimeFormats)]),
                QByteArray::fromStdString(reply.bytes));
  return data;
}

// Pasted into the home folder of the document browser (a copy of a document is inserted; the
// rest of the script answers the insert and what opening the items asks).
void documentBrowserPaste() {
  awaited() = NoRequest;
  DocumentBrowserView &window = documentBrowser();
  awaited().reset();
  QApplication::clipboard()->setMimeData(offeredData());
  window.pasteItem();
  openEachItem(window);
}

// The owner's document editor, its text emptied and unchanged.
DocumentEditorView &documentEditor();

// Pasted into the document editor's text, then dropped on it, then dropped on its list of web
// pages.
void documentEditorPasteAndDrop() {
  DocumentEditorView &window = documentEditor();
  // Back to the body as it opens: a revision shown (by an earlier input) leaves the text and the
  // web pages read-only.
  if (auto *revisions = window.findChild<QDockWidget *>(QStringLiteral("RevisionHistoryDockWidget"));
      revisions != nullptr && revisions->toggleViewAction()->isChecked())
    revisions->toggleViewAction()->trigger();
  auto *editor = window.findChild<AbstractTextEditor *>();
  if (editor != nullptr) {
    editor->document()->clear();
    editor->document()->setModified(false);
    QApplication::clipboard()->setMimeData(offeredData());
    editor->pasteFromClipboard();
    const std::unique_ptr<QMimeData> dropped(offeredData());
    const QPoint centre = editor->viewport()->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(centre, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(editor->viewport(), &drop);
  }
  if (auto *dock = window.findChild<UrlDockWidget *>()) {
    const std::unique_ptr<QMimeData> dropped(offeredData());
    const QPoint centre = dock->rect().center();
    QDragEnterEvent enter(centre, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dock, &enter);
    QDropEvent drop(centre, Qt::CopyAction, dropped.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(dock, &drop);
  }
}

// --- the dialogs and wizards that select from the server --------------------------------------

// What a user does with the lists of a dialog or wizard page, each list loading from the
// server as it is used: every choice of a short combo box taken in turn, every tree item
// expanded and made current, the first row of every list made current and double-clicked,
// and the first row of every table selected. Empty line edits get a text that passes for a
// name or a passcode. In the selection widgets, everything offered is taken in and chosen.
void useListsOnce(QWidget &page) {
  for (QComboBox *box : page.findChildren<QComboBox *>())
    if (box->isEnabled() && box->count() <= 16)
      for (int index = 0; index < box->count(); ++index)
        box->setCurrentIndex(index);
  for (QTreeWidget *tree : page.findChildren<QTreeWidget *>()) {
    for (int index = 0; index < tree->topLevelItemCount() && index < 16; ++index) {
      QTreeWidgetItem *item = tree->topLevelItem(index);
      item->setExpanded(true);
      tree->setCurrentItem(item);
      emit tree->itemClicked(item, 0);
      for (int child = 0; child < item->childCount() && child < 16; ++child) {
        item->child(child)->setExpanded(true);
        tree->setCurrentItem(item->child(child));
      }
    }
  }
  for (QListWidget *list : page.findChildren<QListWidget *>()) {
    if (list->count() == 0)
      continue;
    list->setCurrentRow(0);
    emit list->itemClicked(list->item(0));
    if (list->count() > 0)
      emit list->itemDoubleClicked(list->item(0));
  }
  for (QTableView *table : page.findChildren<QTableView *>())
    if (table->model() != nullptr && table->model()->rowCount() > 0)
      table->selectRow(0);
  for (QLineEdit *edit : page.findChildren<QLineEdit *>())
    if (edit->isEnabled() && !edit->isReadOnly() && edit->text().isEmpty())
      edit->setText(QStringLiteral("Plan-2026-Quorvane"));
  for (QWidget *selection : page.findChildren<QWidget *>())
    if (qobject_cast<SelectUsersWidget *>(selection) != nullptr ||
        qobject_cast<SelectDocumentsWidget *>(selection) != nullptr)
      for (const char *slot : {"includeAll", "addAll"})
        QMetaObject::invokeMethod(selection, slot);
}

// The lists used; then each choice of the page's radio buttons taken in turn (the last one
// stays, which is the one that asks the server in the wizards and selection widgets), and the
// lists used again.
void useLists(QWidget &page) {
  useListsOnce(page);
  bool clicked = false;
  for (QRadioButton *button : page.findChildren<QRadioButton *>())
    if (button->isEnabled() && !button->isChecked()) {
      button->click();
      clicked = true;
    }
  if (clicked)
    useListsOnce(page);
}

// A wizard walked page by page as far as it goes, each page used as it opens (after what
// fill does with it).
void walk(QWizard &wizard, void (*fill)(QWizardPage &) = nullptr) {
  wizard.restart();
  for (int step = 0; step < 12; ++step) {
    QWizardPage *page = wizard.currentPage();
    if (page == nullptr)
      return;
    if (fill != nullptr)
      fill(*page);
    useLists(*page);
    const int before = wizard.currentId();
    wizard.next();
    if (wizard.currentId() == before)
      return;
  }
}

template <class Wizard, class... Arguments>
void walkWizard(Arguments... arguments) {
  Wizard wizard(arguments...);
  walk(wizard);
}

// A search dialog asked for the rows that match one clause of each subject in turn; the
// results are then used as the lists are.
template <class Dialog, class... Arguments>
void searchWith(int subjects, Arguments... arguments) {
  Dialog dialog(arguments...);
  QStandardItemModel *clauses = nullptr;
  for (QTableView *table : dialog.template findChildren<QTableView *>())
    if (auto *model = qobject_cast<QStandardItemModel *>(table->model()); model != nullptr && clauses == nullptr)
      clauses = model;
  for (int subject = 0; subject < subjects; ++subject) {
    if (clauses != nullptr) {
      clauses->clear();
      auto *clause = new QStandardItem();
      clause->setData(subject, SearchSubjectRole);
      clause->setData(0, SearchPredicateRole);
      clause->setData(QStringLiteral("plan"), SearchTextRole);
      clause->setData(QDate(2026, 6, 17), SearchDateRole);
      clauses->appendRow(clause);
    }
    QMetaObject::invokeMethod(&dialog, "search");
  }
  useLists(dialog);
}

// A selection dialog as its callers open it: for the logged-on user (and any further
// arguments of setUserId), its first list loaded as it is initialised.
template <class Dialog, class... Arguments>
void selectWith(Arguments... arguments) {
  Dialog dialog;
  dialog.setUserId(Me, arguments...);
  dialog.init();
  useLists(dialog);
  useLists(dialog);
}

void folderDocumentSearch() {
  Folder home;
  home.set_folder_id(0);
  searchWith<FolderDocumentSearchDialog>(4, home, nullptr);
}

void folderKeyDocumentSearch() {
  FolderKey key;
  key.set_folder_key_folder_id(31);
  key.set_folder_key_user_id(Me);
  key.set_folder_key_folder_name("Shared");
  SecurityDescriptor *descriptor = key.mutable_folder_key_security_descriptor();
  descriptor->set_active(0xfffff);
  descriptor->set_permissions(0xfff);
  descriptor->set_expiration_date(DateTimeText::OpenEnd);
  searchWith<FolderKeyDocumentSearchDialog>(4, key, nullptr);
}

// The reset-password wizard of a user who logged on with the name and passcode that the
// pages are filled with, choosing another passcode: the wizard gets past its checks to the
// update, which the script answers, and to the confirmation.
void resetPasswordWizard() {
  Registry *registry = ::registry();
  const Cryptographer *cryptographer = ::cryptographer();
  // Stretching a passcode costs thousands of digests: the logon's digests are made once.
  static const std::pair<std::string, std::string> logon{
      cryptographer->userNameDigest("Plan-2026-Quorvane"),
      cryptographer->makeVerifier(cryptographer->passwordDigest("Plan-2026-Quorvane"))};
  const std::string userName = registry->userName();
  const std::string password = registry->password();
  registry->setUserName(logon.first);
  registry->setPassword(logon.second);
  ResetPasswordWizard wizard(nullptr);
  walk(wizard, [](QWizardPage &page) {
    for (const char *name : {"enterNewPassword", "confirmNewPassword"})
      if (auto *edit = page.findChild<QLineEdit *>(QLatin1String(name)); edit != nullptr && edit->isEnabled())
        edit->setText(QStringLiteral("Next-2027-Quorvane"));
  });
  registry->setUserName(userName);
  registry->setPassword(password);
}

// --- the message editor -------------------------------------------------------------------------

// The logged-on user's message being written, on the bus.
vorn::Message draftMessage() {
  vorn::Message message;
  message.set_message_id(7);
  message.set_message_user_id(Me);
  message.set_message_parent_id(2);
  message.set_message_subject("Draft");
  message.set_message_body("<p>draft</p>");
  SecurityDescriptor *descriptor = message.mutable_message_security_descriptor();
  descriptor->set_active(0xfffff);
  descriptor->set_permissions(0xff);
  descriptor->set_expiration_date(DateTimeText::OpenEnd);
  return message;
}

// A message editor opening (its attached documents and its parent's chain load from the
// script), the user choosing To recipients (the field's recipients and the users dialog load
// from the script, everything offered is chosen), checking the attachments' keys, saving an
// edited body and discarding the message (each request answered from the script). The rest of
// the script comes up the bus as replies to this window's requests or another's: the minor code
// picks the request (an update of the message, a detached or attached document, a deletion of
// the message), whose bytes are the outcome's own.
void messageEditor() {
  QPointer<MessageEditorView> window = attached(new MessageEditorView(draftMessage()));
  activate(*window);
  Prompter::setNextDialog([](QDialog &dialog) {
    useLists(dialog);
    return int(QDialog::Accepted);
  });
  window->addUsersTo();
  if (window)
    window->verifyDocumentKeys();
  if (auto *editor = window ? window->findChild<AbstractTextEditor *>() : nullptr) {
    editor->textCursor().insertText(QStringLiteral("more"));
    window->saveMessage();
  }
  if (window) {
    if (auto *editor = window->findChild<AbstractTextEditor *>())
      editor->document()->clear();
    window->discard();
  }
  constexpr common::Opcode Requests[] = {common::UpdateMessage, common::DeleteMessageDocument,
                                         common::InsertMessageDocument, common::DeleteMessage};
  while (window && !pending().empty()) {
    const ScriptedReply reply = nextReply();
    const common::Opcode request = Requests[reply.minorErcode % std::size(Requests)];
    window->receiveReply(request, common::NoOp, reply.bytes, reply.majorErcode, common::NoEr, reply.bytes);
  }
  delete window.data();
}

using Scenario = void (*)();

template <std::size_t Index>
void browserListing() {
  documentBrowserListing(BrowserListings[Index]);
}

const Scenario Scenarios[] = {
    browserListing<0>,
    browserListing<1>,
    browserListing<2>,
    browserListing<3>,
    browserListing<4>,
    browserListing<5>,
    documentBrowserInsertDocument,
    documentBrowserInsertFolder,
    [] { messageBrowser(common::SelectMessageFolder); },
    [] { messageBrowser(common::SelectMessage); },
    [] { messageBrowser(common::InsertMessageFolder); },
    [] { messageBrowser(common::InsertMessage); },
    userGroupBrowserOpens,
    userGroupBrowserChanges,
    heldKeys<DocumentKeysView>,
    heldKeys<FolderKeysView>,
    messageReader,
    documentEditorDocks,
    consoleDictionary,
    consoleRefusals,
    documentBrowserPaste,
    documentEditorPasteAndDrop,
    [] { walkWizard<RestoreDocumentWizard>(nullptr); },
    [] { walkWizard<SetDocumentVersionWizard>(QStringLiteral("Plan"), QStringLiteral("Bob Brooks"), nullptr, 21u); },
    [] { walkWizard<CreateDocumentKeyWizard>(21u, QStringLiteral("Plan"), nullptr); },
    [] { walkWizard<CreateFolderKeyWizard>(31u, QStringLiteral("Shared"), nullptr); },
    resetPasswordWizard,
    [] { selectWith<SelectUsersDialog>(true); },
    selectWith<SelectDocumentsDialog>,
    folderDocumentSearch,
    folderKeyDocumentSearch,
    [] { searchWith<MessageSearchDialog>(6, nullptr); },
    [] { heldKeysOpened(&DocumentKeysView::openDocument); },
    [] { heldKeysOpened(&FolderKeysView::openFolder); },
    messageEditor,
};

// The windows that replies opened during one input (editors, keyring windows, readers): closed
// before the next, as their user would.
void closeOpenedWindows() {
  std::vector<QPointer<QWidget>> opened;
  for (QWidget *window : QApplication::topLevelWidgets())
    if (qobject_cast<QMainWindow *>(window) != nullptr && !window->property(KeptProperty).toBool())
      opened.emplace_back(window);
  for (const QPointer<QWidget> &window : opened)
    delete window.data();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  setUp();
  ReplyScript script = ReplyScript::read(data, size);
  pending().assign(std::make_move_iterator(script.replies.begin()), std::make_move_iterator(script.replies.end()));
  registry()->setUserId(Me);
  Prompter::setScripted(true);
  Scenarios[script.selector % std::size(Scenarios)]();
  awaited().reset();
  // The console's log of audit lines starts empty for each input, so that the run keeps its pace.
  for (QTextEdit *log : console().findChildren<QTextEdit *>())
    log->clear();
  pending().clear();
  closeOpenedWindows();
  directServer().clearRequests();
  return 0;
}
