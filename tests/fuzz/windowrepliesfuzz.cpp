// Fuzzing of the replies the windows read: the listings of the document browser (folders,
// documents, folder keys, document keys, group keys, users) and what opening their items does
// with the records, its insert replies; the message browser's folders, messages (with the
// message chain of a clicked message) and insert replies; the user-group browser's groups,
// members, insert and update replies; the held keys windows; the message reader's attached
// document keys and its insert reply; the document editor's web pages, revision history and
// a past revision's body; and the console's personal dictionary.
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

#include "insertdocumentrequest.pb.h"
#include "insertfolderrequest.pb.h"
#include "core/securitydescriptorbits.h"
#include "selectdocumentreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectusergroupreply.pb.h"
#include "updateusergrouprequest.pb.h"

#include "core/clock.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QListWidget>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstdint>
#include <deque>
#include <iterator>
#include <memory>
#include <string>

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

void setUp() {
  static QApplication *application = nullptr;
  if (application != nullptr)
    return;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("TZ", "UTC");
  // The windows keep their geometry and options in a settings store of their own, on a memory
  // file system where there is one: windows save their geometry as they close.
  static QTemporaryDir home(QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm/fuzz-XXXXXX")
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
template <class Window, class Make>
Window &kept(Make make) {
  static QPointer<Window> window;
  if (window.isNull()) {
    std::deque<ScriptedReply> script;
    script.swap(pending());
    window = make();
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
// folder clicked (the main pane empties and a session countdown stops).
DocumentBrowserView &documentBrowser() {
  DocumentBrowserView &window = kept<DocumentBrowserView>();
  SidePaneListWidget *side = window.sidePane();
  while (side->count() > 2)
    delete side->takeItem(side->count() - 1);
  side->setCurrentRow(0);
  emit side->itemClicked(side->item(0));
  return window;
}

// The listing replies of the document browser, each with the purpose tag of its request.
struct Listing {
  common::Opcode majorOpcode;
  common::Opcode minorOpcode;
};

constexpr Listing BrowserListings[] = {
    {common::SelectFolder, common::OpenFolder},         {common::SelectDocument, common::OpenFolder},
    {common::SelectFolderKey, common::ListFolderKeys},  {common::SelectDocumentKey, common::ListDocumentKeys},
    {common::SelectGroupKey, common::NoOp},             {common::SelectUser, common::NoOp},
};

// Selects each listed item, then opens them in turn as the user would: the key checks, the
// passcode pad (declined) and the requests of the opening run on the records as they came.
// Opening a folder, a folder key, a group key or a user empties the list and ends the turn.
void openEachItem(DocumentBrowserView &window) {
  MainPaneListWidget *pane = window.mainPane();
  for (int row = 0; row < pane->count(); ++row)
    pane->setCurrentRow(row);
  for (int row = 0; row < pane->count(); ++row) {
    pane->setCurrentRow(row);
    pane->openItem();
  }
}

void documentBrowserListing(const Listing &listing) {
  DocumentBrowserView &window = documentBrowser();
  deliverAll(window, listing.majorOpcode, listing.minorOpcode);
  openEachItem(window);
}

// An insert sent from the home folder, and the replies that name the new record.
template <class Request>
void documentBrowserInsert(common::Opcode majorOpcode, const Request &request) {
  DocumentBrowserView &window = documentBrowser();
  deliverAll(window, majorOpcode, common::NoOp, request.SerializeAsString());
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
    MessageBrowserView::requester = &window;
    deliver(window, majorOpcode, common::NoOp);
    clickEachMessage(window);
  }
  MessageBrowserView::requester = nullptr;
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

// The held keys windows list the keys as they open and at each refresh.
template <class Window>
void heldKeys() {
  kept<Window>().refresh();
}

// A message reader opened on the first message of a listing: its attached document keys
// load, then comes the reply to a message it created.
void messageReader() {
  vorn::SelectMessageReply listing;
  vorn::Message message;
  if (listing.ParseFromString(nextReply().bytes) && listing.message_size() > 0)
    message = listing.message(0);
  MessageReaderView window(message);
  activate(window);
  deliverAll(window, common::InsertMessage, common::NoOp);
}

// The owner's document editor: its web pages listed as the dock opens, its past revisions as
// the revision history opens, and the first revision's body as it is clicked.
void documentEditor() {
  DocumentEditorView &window = kept<DocumentEditorView>([] {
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

// The console loads the personal dictionary after a logon.
void consoleDictionary() {
  static ConsoleView *console = new ConsoleView(nullptr);
  console->loadDictionary();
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
    documentEditor,
    consoleDictionary,
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  setUp();
  ReplyScript script = ReplyScript::read(data, size);
  pending().assign(std::make_move_iterator(script.replies.begin()), std::make_move_iterator(script.replies.end()));
  ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUserId(Me);
  Prompter::setScripted(true);
  Scenarios[script.selector % std::size(Scenarios)]();
  pending().clear();
  directServer().clearRequests();
  return 0;
}
