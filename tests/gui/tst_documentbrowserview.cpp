// The document browser window against scripted replies: what it lists and when, the new,
// rename, delete, copy, paste and move requests with the replies that update every open
// browser, the action states, and the folder-key session countdown on a fixed clock. Each
// request a window sends is answered at once and the reply handed to every window of the
// test, as the component bus does.

#include "core/clock.h"
#include "dialog/passcodedialog.h"
#include "network/cryptographer.h"
#include "documentbrowsertestsupport.h"
#include "view/documentbrowserview.h"
#include "view/listitemrecords.h"
#include "editor/folderdocumentsearchdialog.h"
#include "editor/folderkeydocumentsearchdialog.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/testsupport.h"
#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "view/sessionduration.h"

#include "deletedocumentrequest.pb.h"
#include "deletefolderreply.pb.h"
#include "deletefolderrequest.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderkeyreply.pb.h"
#include "selectfolderkeyrequest.pb.h"
#include "selectfolderreply.pb.h"
#include "selectfolderrequest.pb.h"
#include "selectgroupkeyreply.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"
#include "updatedocumentrequest.pb.h"
#include "updatefolderrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QClipboard>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTableWidget>
#include <QToolBar>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <memory>
#include <tuple>

using namespace browsertest;

namespace {

// The logged-on user's id; init() puts it in the registry before each test. The expected where
// clauses further down spell it out as a literal 7, as in "folder_user_id = 7", so a change here
// has to be carried into those strings as well.
constexpr std::uint32_t Me = 7;

// One request as a window sent it. The body stays in its serialized form, and a test turns it back
// into the message type it expects with parsed<T>().
struct Sent {
  common::Opcode major;
  common::Opcode minor;
  std::string request;
};

// The server and the bus of the test: every request is written down and answered from the
// script (by major and minor opcode; inserts get new ids), and the reply goes to every window.
class ScriptedBus : public QObject {
public:
  // Call this once for a window: a second call would connect the signal twice, and each request of
  // that window would then be written down and answered twice.
  void attach(DocumentBrowserView *window) {
    m_windows << window;
    // The window is the context object, so the connection ends when the window is deleted. Both
    // objects live in the same thread, so deliver() runs inside the emit and the reply has reached
    // the windows by the time the sender's emit returns. The lambda holds a plain pointer to the
    // bus, which therefore has to outlive the windows; cleanup() keeps that order.
    connect(window, &AbstractViewWindow::deliverRequest, window,
            [this](common::Opcode major, common::Opcode minor, const std::string &request) {
              deliver(major, minor, request);
            });
  }

  // The ercode given here reaches the windows as the major ercode; deliver() passes NoEr as the
  // minor one in any case.
  void script(common::Opcode major, common::Opcode minor, const std::string &reply,
              common::Ercode majorErcode = common::NoEr) {
    // A script stays in force for any number of exchanges until the same pair of opcodes is
    // scripted again, which replaces reply and ercode together. Tests use this to list one set of
    // items first and then an empty folder.
    m_script[{major, minor}] = {majorErcode, reply};
  }

  // Every listing the side pane's entries ask for comes back empty.
  void scriptEmptyListings() {
    script(common::SelectGroupKey, common::NoOp, SelectGroupKeyReply().SerializeAsString());
    script(common::SelectFolderKey, common::ListFolderKeys, SelectFolderKeyReply().SerializeAsString());
    script(common::SelectDocumentKey, common::ListDocumentKeys, SelectDocumentKeyReply().SerializeAsString());
    script(common::SelectFolder, common::OpenFolder, SelectFolderReply().SerializeAsString());
    script(common::SelectDocument, common::OpenFolder, SelectDocumentReply().SerializeAsString());
  }

  // The requests in the order they were sent. Opening a folder adds two of its own, so most tests
  // clear this after their setup and then index from 0.
  std::vector<Sent> sent;
  // Runs inside every exchange, before the reply comes back (input arriving meanwhile).
  std::function<void()> duringExchange;

private:
  // The order matters: the request is written down first, then the hook runs, then the answer is
  // looked up and handed out. A request sent from inside the hook is therefore recorded after the
  // one that is still waiting for its reply.
  void deliver(common::Opcode major, common::Opcode minor, const std::string &request) {
    sent.push_back({major, minor, request});
    if (duringExchange)
      duringExchange();
    common::Ercode ercode = common::NoEr;
    // A request that is neither scripted nor an insert keeps these defaults, NoEr with an empty
    // body. That is how renames, moves and deletions succeed in tests that script nothing for
    // them.
    std::string reply;
    // The script is asked before the built-in answers for inserts, so a test could script an
    // insert too and no new id would be drawn for it.
    const auto scripted = m_script.find({major, minor});
    if (scripted != m_script.end()) {
      ercode = scripted->second.first;
      reply = scripted->second.second;
    } else if (major == common::InsertFolder) {
      InsertFolderReply answer;
      // The reply carries the new id and nothing else, so the name a window lists for the new item
      // has to come from the request, which receiveReply() gets along with the reply.
      answer.mutable_folder()->set_folder_id(++m_lastId);
      reply = answer.SerializeAsString();
    } else if (major == common::InsertDocument) {
      InsertDocumentReply answer;
      answer.mutable_document()->set_document_id(++m_lastId);
      reply = answer.SerializeAsString();
    }
    // A copy of the list, so that a window attached while a reply is being handled does not
    // disturb the loop. A window deleted on the way turns its QPointer null and is passed over.
    const QList<QPointer<DocumentBrowserView>> windows = m_windows;
    for (const QPointer<DocumentBrowserView> &window : windows)
      if (window)
        window->receiveReply(major, minor, request, ercode, common::NoEr, reply);
  }

  // Deleted windows stay here as null pointers; nothing takes them out during a test.
  QList<QPointer<DocumentBrowserView>> m_windows;
  // Keyed by the major and minor opcode, both as int, so two requests that differ in their minor
  // opcode alone, such as a listing and an opening of documents, are scripted separately.
  std::map<std::pair<int, int>, std::pair<common::Ercode, std::string>> m_script;
  // Raised before use, so the first insert of a test gets 501, the id newItems() looks for.
  // Folders and documents draw from the same counter, and init() starts it afresh with a new bus.
  std::uint32_t m_lastId = 500;
};

// Finds an action by its text, which in these tests is the untranslated message id such as
// "NewFolder", because no translator is installed. findChildren() searches the whole tree, so the
// parent check keeps out actions of child widgets that bear the same text. Returns null when there
// is none, and most callers use the result unchecked.
QAction *action(QWidget *window, const QString &text) {
  for (QAction *each : window->findChildren<QAction *>())
    if (each->text() == text && each->parent() == window)
      return each;
  return nullptr;
}

// The result follows the order of the list below, not that of the menus or the tool bar, so
// expected lists must be written in this order. An action that does not exist counts as disabled.
// Close and AboutVORN are left out on purpose, since they are enabled even in a fresh window.
QStringList enabledActions(QWidget *window) {
  QStringList out;
  for (const char *name : {"NewFolder", "NewDocument", "OpenItem", "CopyItem", "PasteItem", "DeleteItem", "RenameItem",
                           "OpenItemKeyring", "FolderDocumentSearchItem"}) {
    QAction *each = action(window, QLatin1String(name));
    if (each != nullptr && each->isEnabled())
      out << QLatin1String(name);
  }
  return out;
}

// Returns the first match or null. Items of different kinds may share a name, as the folder and
// document "Old" in rename() do, and there a test has to pick by row instead.
QListWidgetItem *itemWithText(const QListWidget *list, const QString &text) {
  const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly);
  return found.isEmpty() ? nullptr : found.first();
}

// Asks the widget for its context menu at pos and returns the entries of the menu that pops up
// ("|" for a separator), after choosing the entry with the text choose (none: the menu is
// closed); empty when no menu shows.
QStringList contextMenu(QWidget *viewport, const QPoint &pos, const QString &choose) {
  // Filled by the lambda below, which holds it, choose and the other locals by reference. The
  // lambda must therefore have run before this function returns, which the processEvents() at the
  // end ensures when no menu holds up the event.
  QStringList entries;
  // Queued before the event is sent, because a menu that pops up runs its own event loop and keeps
  // sendEvent() from returning. The timer fires inside that loop, reads the menu and closes it;
  // set up afterwards, it would come too late.
  QTimer::singleShot(0, [&] {
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (menu == nullptr)
      return;
    QAction *chosen = nullptr;
    for (QAction *each : menu->actions()) {
      entries << (each->isSeparator() ? QStringLiteral("|") : each->text());
      if (!choose.isEmpty() && each->text() == choose)
        chosen = each;
    }
    if (chosen != nullptr) {
      // The entry is chosen by the keyboard rather than by triggering the action, so the menu
      // closes itself and reports the choice the way it does for a user.
      menu->setActiveAction(chosen);
      QTest::keyClick(menu, Qt::Key_Return);
    } else {
      menu->close();
    }
  });
  // Sent to the viewport, the widget a mouse click in a list really hits. pos is in viewport
  // coordinates and the global position is derived from it, so the two cannot disagree.
  QContextMenuEvent event(QContextMenuEvent::Mouse, pos, viewport->mapToGlobal(pos));
  QApplication::sendEvent(viewport, &event);
  QCoreApplication::processEvents();  // the timer, when no menu showed
  return entries;
}

}  // namespace

// Qt Test runs the private slots as tests, in the order declared, and a slot ending in _data
// supplies the rows of the test it is named after. init() and cleanup() run around each row, so a
// row starts with its own bus, no windows, an empty clipboard and the clock at fixedNow(). Windows
// made through newWindow() are attached to the bus and deleted by cleanup().
class TestDocumentBrowserView : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();

  void freshWindow();
  void homeFolderListing_data();
  void homeFolderListing();
  void inputDuringAnExchangeWaits();
  void folderKeyListsInAWindowNotYetActive();
  void groupsAndMembers();
  void userListsMyKeys();
  void openingDocumentsAndKeyrings();
  void newItems_data();
  void newItems();
  void nothingWithoutCurrentFolder();
  void rename_data();
  void rename();
  void deleteItems_data();
  void deleteItems();
  void deleteQuestionShowsTheNameAsTyped_data();
  void deleteQuestionShowsTheNameAsTyped();
  void copyAndPaste();
  void pasteIgnoresOtherClipboardData();
  void pasteWithNothingSelected_data();
  void pasteWithNothingSelected();
  void twoBrowsersFollowEachOther();
  void updatesCarryOnlyTheirChange_data();
  void updatesCarryOnlyTheirChange();
  void moveReplies();
  void folderMovesStayOutOfTheirSubtree_data();
  void folderMovesStayOutOfTheirSubtree();
  void openedKeyLosesItsMark();
  void contextMenus_data();
  void contextMenus();
  void keyItemMenus_data();
  void keyItemMenus();
  void folderKeySession();
  void refusedFolderKeyListsNothing();
  void folderListingThatFailsIsTold_data();
  void folderListingThatFailsIsTold();
  void folderKeyListingThatFailsIsTold_data();
  void folderKeyListingThatFailsIsTold();
  void openingThatFailsIsNoListing_data();
  void openingThatFailsIsNoListing();
  void refusedFolderKeyGetsNoShortcutNorSearch_data();
  void refusedFolderKeyGetsNoShortcutNorSearch();
  void folderKeySearchClearsMarksOfOpenedKeysOnly_data();
  void folderKeySearchClearsMarksOfOpenedKeysOnly();
  void folderDocumentSearch_data();
  void folderDocumentSearch();

private:
  // The window belongs to the test fixture, which deletes it in cleanup(). With active false the
  // platform may still have activated it, so a test that needs another window active has to say so
  // afterwards.
  DocumentBrowserView *newWindow(bool active = true);
  void clickSide(DocumentBrowserView *window, const QString &text);
  // Opens the home folder of the window with these folders and documents in it.
  void showHome(DocumentBrowserView *window, const std::vector<Folder> &folders,
                const std::vector<Document> &documents);

  // Made once in initTestCase() and kept for the whole run; init() clears the settings between
  // tests instead of making a new one.
  std::unique_ptr<TemporaryHome> m_home;
  // A new bus for each row, so neither scripts nor recorded requests carry over.
  std::unique_ptr<ScriptedBus> m_bus;
  // Guarded pointers, because a window deletes itself once it is closed: folderKeySession() ends
  // that way, and cleanup() then finds null here.
  QList<QPointer<DocumentBrowserView>> m_windows;
};

// The record types are registered as metatypes once, before any test stores them in list items as
// QVariant values or passes them through signals.
void TestDocumentBrowserView::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  qRegisterMetaType<Folder>();
  qRegisterMetaType<Document>();
  qRegisterMetaType<FolderKey>();
  qRegisterMetaType<DocumentKey>();
  qRegisterMetaType<GroupKey>();
  qRegisterMetaType<User>();
  Prompter::setScripted(true);
  // The host appears in the window title, which freshWindow() compares in full.
  setServerHost("content.example.org");
}

// Puts back the state that a test may have changed: settings, prompter, clock, user id, clipboard
// and bus. The clock is fixed because expiry checks, the names of pasted copies and the session
// countdown all depend on the current time.
void TestDocumentBrowserView::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  Clock::setFixedTime(fixedNow());
  registry()->setUserId(Me);
  // A document left on the clipboard by an earlier test would enable PasteItem and break the
  // expected lists of enabled actions.
  QApplication::clipboard()->clear();
  m_bus = std::make_unique<ScriptedBus>();
}

// The windows go first and the bus after them, since the connections made in attach() point at the
// bus. Deleting a window that has already gone is harmless, as its QPointer gives null.
void TestDocumentBrowserView::cleanup() {
  for (const QPointer<DocumentBrowserView> &window : m_windows)
    delete window.data();
  m_windows.clear();
  m_bus.reset();
}

void TestDocumentBrowserView::cleanupTestCase() { Clock::setFixedTime(boost::posix_time::not_a_date_time); }

// The order of the steps matters: the window is attached before it is shown, so a request it might
// send early would still be recorded, and the activation asked for by the test comes after the
// pending window events.
DocumentBrowserView *TestDocumentBrowserView::newWindow(bool active) {
  auto *window = new DocumentBrowserView();
  m_windows << window;
  m_bus->attach(window);
  window->show();
  // The platform's activation of the shown window comes first.
  QCoreApplication::processEvents();
  if (active)
    QApplication::setActiveWindow(window);
  return window;
}

// Acts as a click on a side-pane entry. The entry is first made current and then the signal is
// emitted by hand, since setting the current item does not emit itemClicked() by itself.
void TestDocumentBrowserView::clickSide(DocumentBrowserView *window, const QString &text) {
  QListWidgetItem *item = itemWithText(window->sidePane(), text);
  // A failed check leaves this helper only, not the test that called it. The test is marked as
  // failed but goes on, so its later checks may fail too; the text printed here names the entry
  // that was missing.
  QVERIFY2(item != nullptr, qPrintable(text));
  window->sidePane()->setCurrentItem(item);
  emit window->sidePane()->itemClicked(item);
}

// Leaves two requests in sent, the folders' select and the documents' select, and makes the window
// the active one. Tests that use several windows activate the one they want again afterwards.
void TestDocumentBrowserView::showHome(DocumentBrowserView *window, const std::vector<Folder> &folders,
                                       const std::vector<Document> &documents) {
  SelectFolderReply folderReply;
  for (const Folder &each : folders)
    *folderReply.add_folder() = each;
  SelectDocumentReply documentReply;
  for (const Document &each : documents)
    *documentReply.add_document() = each;
  // These scripts outlast the call. Any folder opened later is answered with the same records,
  // Home or not, until the test scripts the two listings again.
  m_bus->script(common::SelectFolder, common::OpenFolder, folderReply.SerializeAsString());
  m_bus->script(common::SelectDocument, common::OpenFolder, documentReply.SerializeAsString());
  QApplication::setActiveWindow(window);
  clickSide(window, QStringLiteral("HomeFolder"));
}

// --- construction and listings -----------------------------------------------------------------

void TestDocumentBrowserView::freshWindow() {
  DocumentBrowserView *window = newWindow();
  QCOMPARE(window->windowTitle(), QStringLiteral("DocumentBrowserWindowTitle [content.example.org]"));
  // Closing the window deletes it, so a pointer kept across a close has to be guarded;
  // folderKeySession() depends on this.
  QVERIFY(window->testAttribute(Qt::WA_DeleteOnClose));
  // Nothing is enabled here for three reasons at once: no folder is current, nothing is selected
  // and the clipboard is empty.
  QCOMPARE(enabledActions(window), QStringList());
  QVERIFY(action(window, "Close")->isEnabled());
  QVERIFY(action(window, "AboutVORN")->isEnabled());
  QCOMPARE(texts(*window->sidePane()), (QStringList{"HomeFolder", "HomeGroups"}));
  QCOMPARE(window->mainPane()->count(), 0);
  // The id is optional because Home itself has id 0: an empty value means that no folder is shown,
  // while 0 means that Home is. A plain test for zero would confuse the two.
  QVERIFY(!window->currentFolderId());

  QStringList menuBar;
  for (QAction *each : window->menuBar()->actions())
    if (each->isVisible())
      menuBar << each->text();
  QCOMPARE(menuBar.size(), 3);  // File, Edit, Help

  QStringList toolBar;
  for (QAction *each : window->findChild<QToolBar *>(QStringLiteral("StandardToolBar"))->actions())
    toolBar << (each->isSeparator() ? QStringLiteral("|") : each->text());
  QCOMPARE(toolBar, (QStringList{"NewFolder", "NewDocument", "|", "CopyItem", "PasteItem", "|", "DeleteItem", "|",
                                 "RenameItem", "|", "OpenItemKeyring", "|", "FolderDocumentSearchItem"}));
  // The tool tip joins two texts, the action's short tip and its status tip in small print, and
  // both show as message ids here.
  QCOMPARE(action(window, "NewFolder")->toolTip(),
           QStringLiteral("NewFolderToolTip<p><small>NewFolderStatusTip</small></p>"));
  // Building and showing a window asks the server for nothing; the first request comes from a
  // click or an opened item.
  QVERIFY(m_bus->sent.empty());
}

void TestDocumentBrowserView::homeFolderListing_data() {
  QTest::addColumn<QString>("active");  // the window that is active when the replies come
  QTest::newRow("the sender is active") << "sender";
  QTest::newRow("another browser is active") << "browser";
  QTest::newRow("another window is active") << "other";
  QTest::newRow("no window is active") << "none";
}

// Two browsers are open so that a listing that went to the wrong one would be seen. The four rows
// change only which window is active, and the part up to the stray replies has to come out the
// same for all of them.
void TestDocumentBrowserView::homeFolderListing() {
  QFETCH(QString, active);
  DocumentBrowserView *window = newWindow();
  DocumentBrowserView *other = newWindow();
  m_bus->script(common::SelectFolder, common::OpenFolder, [] {
    SelectFolderReply reply;
    *reply.add_folder() = folder(31, 0, "Projects");
    *reply.add_folder() = folder(33, 0, "Personal");
    return reply.SerializeAsString();
  }());
  m_bus->script(common::SelectDocument, common::OpenFolder, [] {
    SelectDocumentReply reply;
    *reply.add_document() = document(90, 0, "Plan");
    return reply.SerializeAsString();
  }());
  // Another window of the program (not a browser) may be the active one.
  QWidget elsewhere;
  elsewhere.show();
  QCoreApplication::processEvents();
  // The casts give the branches of the conditional one common type. The null pointer of the last
  // row leaves the application with no active window.
  QApplication::setActiveWindow(active == "sender"    ? static_cast<QWidget *>(window)
                                : active == "browser" ? static_cast<QWidget *>(other)
                                : active == "other"   ? &elsewhere
                                                      : nullptr);
  clickSide(window, QStringLiteral("HomeFolder"));

  // One click makes two requests, folders first and documents second, and the items are listed in
  // the same order.
  QCOMPARE(m_bus->sent.size(), std::size_t{2});
  QCOMPARE(m_bus->sent[0].major, common::SelectFolder);
  QCOMPARE(m_bus->sent[0].minor, common::OpenFolder);
  // Home is no record of its own: its folders are those of the user whose parent id is 0.
  QCOMPARE(parsed<SelectFolderRequest>(m_bus->sent[0].request).sql_clauses().where_clause(0),
           std::string("folder_user_id = 7 AND folder_parent_id = 0"));
  QCOMPARE(m_bus->sent[1].major, common::SelectDocument);
  QCOMPARE(m_bus->sent[1].minor, common::OpenFolder);
  // The listing goes to the browser that asked for it, whichever window is active.
  const QStringList listed{"Projects", "Personal", "Plan"};
  QCOMPARE(texts(*window->mainPane()), listed);
  QCOMPARE(texts(*other->mainPane()), QStringList());
  // The value is there and is 0, which stands for Home.
  QCOMPARE(window->currentFolderId(), std::optional<std::uint32_t>(0));
  // With nothing selected the actions concern the folder itself: creating in it and searching it.
  // PasteItem is missing because init() emptied the clipboard.
  QCOMPARE(enabledActions(window), (QStringList{"NewFolder", "NewDocument", "FolderDocumentSearchItem"}));
  // A listing reply that this window did not ask for adds nothing, active or not.
  SelectFolderReply stray;
  *stray.add_folder() = folder(35, 0, "Stray");
  window->receiveReply(common::SelectFolder, common::OpenFolder, m_bus->sent[0].request, common::NoEr, common::NoEr,
                       stray.SerializeAsString());
  other->receiveReply(common::SelectFolder, common::OpenFolder, m_bus->sent[0].request, common::NoEr, common::NoEr,
                      stray.SerializeAsString());
  QCOMPARE(texts(*window->mainPane()), listed);
  QCOMPARE(texts(*other->mainPane()), QStringList());

  // The selection and opening steps below do not depend on which window was active, so they run
  // for the first row alone.
  if (active != "sender")
    return;
  // Selecting a listed folder, then a document, then nothing.
  window->mainPane()->setCurrentItem(window->mainPane()->item(0));
  // A folder cannot be copied, hence no CopyItem, and the search goes off as soon as an item is
  // selected.
  QCOMPARE(enabledActions(window),
           (QStringList{"NewFolder", "NewDocument", "OpenItem", "DeleteItem", "RenameItem", "OpenItemKeyring"}));
  // Row 2 is the document "Plan", after the two folders; it adds CopyItem to the actions a folder
  // has.
  window->mainPane()->setCurrentItem(window->mainPane()->item(2));
  QCOMPARE(enabledActions(window), (QStringList{"NewFolder", "NewDocument", "OpenItem", "CopyItem", "DeleteItem",
                                                "RenameItem", "OpenItemKeyring"}));
  window->mainPane()->clearSelection();
  QCOMPARE(enabledActions(window), (QStringList{"NewFolder", "NewDocument", "FolderDocumentSearchItem"}));

  // Opening a listed folder lists it and adds its shortcut, which becomes the current folder.
  m_bus->script(common::SelectFolder, common::OpenFolder, SelectFolderReply().SerializeAsString());
  m_bus->script(common::SelectDocument, common::OpenFolder, SelectDocumentReply().SerializeAsString());
  // Activates "Projects", id 31. Two requests were recorded before and the stray replies sent
  // none, so the select of this folder's folders is at index 2, with 31 as the parent id.
  emit window->mainPane()->itemActivated(window->mainPane()->item(0));
  QCOMPARE(parsed<SelectFolderRequest>(m_bus->sent[2].request).sql_clauses().where_clause(0),
           std::string("folder_user_id = 7 AND folder_parent_id = 31"));
  QCOMPARE(window->mainPane()->count(), 0);
  QCOMPARE(window->sidePane()->currentItem()->text(), QStringLiteral("Projects"));
}

void TestDocumentBrowserView::groupsAndMembers() {
  DocumentBrowserView *window = newWindow();
  SelectGroupKeyReply groups;
  *groups.add_group_key() = groupKey(5, "Staff");
  *groups.add_group_key() = groupKey(6, "Guests");
  m_bus->script(common::SelectGroupKey, common::NoOp, groups.SerializeAsString());
  clickSide(window, QStringLiteral("HomeGroups"));
  QCOMPARE(m_bus->sent.back().major, common::SelectGroupKey);
  QCOMPARE(texts(*window->mainPane()), (QStringList{"Staff", "Guests"}));
  // The list of groups is not a folder, so there is nowhere to create or paste, and every action
  // in the list is off until an item is selected.
  QVERIFY(!window->currentFolderId());
  QCOMPARE(enabledActions(window), QStringList());

  // The server's answer holds the logged-on user; the list never does.
  SelectUserReply members;
  *members.add_user() = user(12, "Brooks", "Bob");
  *members.add_user() = user(Me, "Archer", "Alice");
  *members.add_user() = user(13, "Chen", "Carol");
  m_bus->script(common::SelectUser, common::NoOp, members.SerializeAsString());
  emit window->mainPane()->itemActivated(window->mainPane()->item(0));
  QCOMPARE(m_bus->sent.back().major, common::SelectUser);
  // A result of 0 from find() means that the clause begins with this text; whatever follows it is
  // left open. The other key and user listings are checked in the same way.
  QVERIFY(parsed<SelectUserRequest>(m_bus->sent.back().request)
              .sql_clauses()
              .where_clause(0)
              .find("user_group_id = 5 AND user_id <> 7") == 0);
  // Of the three users in the reply, the one with id 7 is left out and the others keep the order
  // of the reply. The request excludes that user as well, so this shows that the window filters
  // for itself and does not rely on the server.
  QCOMPARE(texts(*window->mainPane()), (QStringList{"Brooks, Bob", "Chen, Carol"}));
  QCOMPARE(texts(*window->sidePane()), (QStringList{"HomeFolder", "HomeGroups", "Staff"}));

  window->mainPane()->setCurrentItem(window->mainPane()->item(1));
  // A user can be opened, which lists the keys got from that user, but not renamed, deleted or
  // copied.
  QCOMPARE(enabledActions(window), QStringList{"OpenItem"});
}

void TestDocumentBrowserView::userListsMyKeys() {
  DocumentBrowserView *window = newWindow();
  // Put into the pane directly, so no group has to be listed first and the two key listings are
  // the first requests in sent.
  window->mainPane()->addUserItem(user(12, "Brooks", "Bob"));
  SelectFolderKeyReply folderKeys;
  *folderKeys.add_folder_key() = folderKey(44, "Shared");
  // Its expiration date lies in 2020, well before the fixed clock's June 2026. The reply contains
  // this key all the same, and the window has to leave it out of the list.
  FolderKey expired = folderKey(45, "Old");
  expired.mutable_folder_key_security_descriptor()->set_expiration_date("2020-01-01 00:00:00.000000000000");
  *folderKeys.add_folder_key() = expired;
  SelectDocumentKeyReply documentKeys;
  *documentKeys.add_document_key() = documentKey(91, "Notes of Bob");
  m_bus->script(common::SelectFolderKey, common::ListFolderKeys, folderKeys.SerializeAsString());
  m_bus->script(common::SelectDocumentKey, common::ListDocumentKeys, documentKeys.SerializeAsString());

  emit window->mainPane()->itemActivated(window->mainPane()->item(0));
  QCOMPARE(m_bus->sent.size(), std::size_t{2});
  QCOMPARE(m_bus->sent[0].minor, common::ListFolderKeys);
  // Asks for the top-level folders of user 12 for which user 7 holds a key: the owner is the
  // opened user, the key holder the one logged on.
  QVERIFY(parsed<SelectFolderKeyRequest>(m_bus->sent[0].request)
              .sql_clauses()
              .where_clause(0)
              .find("folder_user_id = 12 AND folder_parent_id = 0 AND folder_key_user_id = 7") == 0);
  QCOMPARE(m_bus->sent[1].minor, common::ListDocumentKeys);
  QCOMPARE(texts(*window->mainPane()), (QStringList{"Shared", "Notes of Bob"}));
  QCOMPARE(texts(*window->sidePane()), (QStringList{"HomeFolder", "HomeGroups", "Brooks, Bob"}));
}

void TestDocumentBrowserView::openingDocumentsAndKeyrings() {
  DocumentBrowserView *window = newWindow();
  showHome(window, {folder(31, 0, "Projects")}, {document(90, 0, "Plan")});
  m_bus->sent.clear();
  // Row 1 is the document, since the one folder is listed before it. Activating an item carries
  // the item with it, whereas OpenItemKeyring acts on the selection, so the steps below set the
  // current item before they trigger it.
  emit window->mainPane()->itemActivated(window->mainPane()->item(1));
  window->mainPane()->setCurrentItem(window->mainPane()->item(1));
  action(window, "OpenItemKeyring")->trigger();
  window->mainPane()->setCurrentItem(window->mainPane()->item(0));
  action(window, "OpenItemKeyring")->trigger();

  QCOMPARE(m_bus->sent.size(), std::size_t{3});
  QCOMPARE(m_bus->sent[0].major, common::SelectDocument);
  QCOMPARE(m_bus->sent[0].minor, common::OpenDocument);
  QCOMPARE(parsed<SelectDocumentRequest>(m_bus->sent[0].request).sql_clauses().where_clause(0),
           std::string("document_id = 90"));
  QCOMPARE(m_bus->sent[1].major, common::SelectDocumentKey);
  QCOMPARE(m_bus->sent[1].minor, common::OpenDocumentKeyring);
  // The keyring request brings the document's name along, so its window can show it without
  // another select.
  QCOMPARE(parsed<SelectDocumentKeyRequest>(m_bus->sent[1].request).document_name(), std::string("Plan"));
  QCOMPARE(m_bus->sent[2].major, common::SelectFolderKey);
  QCOMPARE(m_bus->sent[2].minor, common::OpenFolderKeyring);
  QCOMPARE(parsed<SelectFolderKeyRequest>(m_bus->sent[2].request).folder_id(), 31u);
  // The browser lists nothing from the replies meant for the managers.
  QCOMPARE(window->mainPane()->count(), 2);
}

// --- changes -----------------------------------------------------------------------------------

void TestDocumentBrowserView::newItems_data() {
  QTest::addColumn<bool>("folderKind");
  QTest::addColumn<QString>("typedName");
  QTest::addColumn<bool>("created");
  for (bool folderKind : {true, false}) {
    const char *kind = folderKind ? "folder" : "document";
    // The blanks around the name have to go: "  Budget  " is sent as "Budget". The second row,
    // made of blanks alone, is left empty by the same trimming and is refused.
    QTest::addRow("%s", kind) << folderKind << "  Budget  " << true;
    QTest::addRow("%s, blank name", kind) << folderKind << "   " << false;
  }
}

void TestDocumentBrowserView::newItems() {
  QFETCH(bool, folderKind);
  QFETCH(QString, typedName);
  QFETCH(bool, created);
  DocumentBrowserView *window = newWindow();
  // A second browser on the same folder, which sends nothing itself; it shows that a reply updates
  // windows other than the sender.
  DocumentBrowserView *twin = newWindow(false);
  showHome(window, {}, {});
  showHome(twin, {}, {});
  QApplication::setActiveWindow(window);
  m_bus->sent.clear();

  bool asked = false;
  // The prompter calls this in place of letting the user answer the next dialog, and takes the
  // returned value as the dialog's result. asked proves that a dialog really came up.
  Prompter::setNextDialog([&](QDialog &dialog) {
    asked = true;
    // The edit fields are found in the order they were added to the dialog: the name first, the
    // description second. Moving them in the dialog would swap the two texts here.
    const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
    edits[0]->setText(typedName);
    edits[1]->setText(QStringLiteral(" for 2027 "));
    return int(QDialog::Accepted);
  });
  action(window, folderKind ? "NewFolder" : "NewDocument")->trigger();
  QVERIFY(asked);

  if (!created) {
    // The blank name is caught in the window, after the dialog was accepted: no request goes out
    // and the user gets a warning under the title of the action.
    QVERIFY(m_bus->sent.empty());
    const QList<Prompter::Prompt> prompts = Prompter::prompts();
    QCOMPARE(prompts.last().kind, Prompter::Kind::Warning);
    QCOMPARE(prompts.last().title, folderKind ? QStringLiteral("NewFolder") : QStringLiteral("NewDocument"));
    QCOMPARE(prompts.last().text,
             folderKind ? QStringLiteral("FolderNameIsEmptyWarning") : QStringLiteral("DocumentNameIsEmptyWarning"));
    return;
  }
  QCOMPARE(m_bus->sent.size(), std::size_t{1});
  QCOMPARE(m_bus->sent[0].minor, common::NoOp);
  SecurityDescriptor descriptor;
  if (folderKind) {
    QCOMPARE(m_bus->sent[0].major, common::InsertFolder);
    const Folder sent = parsed<InsertFolderRequest>(m_bus->sent[0].request).folder();
    QCOMPARE(sent.folder_user_id(), Me);
    QCOMPARE(sent.folder_parent_id(), 0u);
    QCOMPARE(sent.folder_name(), std::string("Budget"));
    QCOMPARE(sent.folder_description(), std::string("for 2027"));
    descriptor = sent.folder_security_descriptor();
    // Seven permission bits, all set, for a folder; a document below has twelve, 0xfff. The
    // creator starts with every one of them.
    QCOMPARE(descriptor.permissions(), 0x7fu);
  } else {
    QCOMPARE(m_bus->sent[0].major, common::InsertDocument);
    const Document sent = parsed<InsertDocumentRequest>(m_bus->sent[0].request).document();
    QCOMPARE(sent.document_user_id(), Me);
    QCOMPARE(sent.document_folder_id(), 0u);
    QCOMPARE(sent.document_name(), std::string("Budget"));
    descriptor = sent.document_security_descriptor();
    QCOMPARE(descriptor.permissions(), 0xfffu);
  }
  QCOMPARE(descriptor.active(), 0xfffffu);
  QCOMPARE(descriptor.active_from(), std::string("12:00 AM"));
  QCOMPARE(descriptor.active_to(), std::string("12:00 AM"));
  // Presence is checked apart from the value: audits, the password and the session duration are
  // sent although they are zero or empty, while the active region and the session date further
  // down must not be in the message at all.
  QVERIFY(descriptor.has_audits());
  QCOMPARE(descriptor.audits(), 0u);
  QVERIFY(descriptor.has_password());
  QVERIFY(descriptor.password().empty());
  QCOMPARE(descriptor.session_duration(), 0u);
  QCOMPARE(descriptor.expiration_date(), std::string("9999-12-31 00:00:00.000000000000"));
  QCOMPARE(descriptor.expiration_action(), 1u);
  QVERIFY(!descriptor.has_active_region());
  QVERIFY(!descriptor.has_session_date());

  // Both browsers that show the folder list the new item under its new id.
  for (DocumentBrowserView *each : {window, twin}) {
    QCOMPARE(texts(*each->mainPane()), QStringList{"Budget"});
    const QListWidgetItem *item = each->mainPane()->item(0);
    // A folder item holds the record itself as its data, while a document's is fetched through
    // ListItemRecords. The id is 501 because this is the first insert on a new bus.
    QCOMPARE(folderKind ? qvariant_cast<Folder>(item->data(FolderDataRole)).folder_id()
                        : ListItemRecords::recordOf<Document>(item, DocumentDataRole).document_id(),
             501u);
  }
}

void TestDocumentBrowserView::nothingWithoutCurrentFolder() {
  DocumentBrowserView *window = newWindow();
  clickSide(window, QStringLiteral("HomeGroups"));
  m_bus->sent.clear();
  // A valid document lies on the clipboard, so the missing folder is the one thing left that can
  // stop the paste. The clipboard takes ownership of the data object.
  QApplication::clipboard()->setMimeData([] {
    auto *data = new QMimeData;
    data->setData(QStringLiteral("vorn/proto/Document"),
                  QByteArray::fromStdString(document(90, 0, "Plan").SerializeAsString()));
    return data;
  }());
  // The slots are called directly, not through their actions, which are disabled here. The check
  // for a current folder therefore has to sit in the slots as well, and it has to come before any
  // dialog: no prompt may appear either.
  window->newFolder();
  window->newDocument();
  window->pasteItem();
  window->moveDocument(document(90, 0, "Plan"));
  window->moveFolder(folder(31, 0, "Projects"));
  QVERIFY(m_bus->sent.empty());
  QVERIFY(Prompter::prompts().isEmpty());
  // The two-argument moves need no current folder.
  window->moveDocument(document(90, 0, "Plan"), 31);
  QCOMPARE(m_bus->sent.size(), std::size_t{1});
  QCOMPARE(m_bus->sent[0].minor, common::MoveDocument);
  QCOMPARE(parsed<UpdateDocumentRequest>(m_bus->sent[0].request).document().document_folder_id(), 31u);
}

void TestDocumentBrowserView::rename_data() {
  QTest::addColumn<bool>("folderKind");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");  // empty: nothing sent
  for (bool folderKind : {true, false}) {
    const char *kind = folderKind ? "folder" : "document";
    QTest::addRow("%s, new name", kind) << folderKind << " Archive "
                                        << "Archive";
    // An unchanged name is still sent; the window does not compare it with the old one. Only a
    // name left empty after trimming holds the request back.
    QTest::addRow("%s, unchanged name", kind) << folderKind << "Old"
                                              << "Old";
    QTest::addRow("%s, blank", kind) << folderKind << "  "
                                     << "";
  }
}

void TestDocumentBrowserView::rename() {
  QFETCH(bool, folderKind);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  // The folder and the document are both named "Old", so the steps below pick them by row, 0 for
  // the folder and 1 for the document, and not by text.
  DocumentBrowserView *window = newWindow();
  Folder old = folder(31, 0, "Old");
  old.set_folder_description("kept");
  showHome(window, {old}, {document(90, 0, "Old")});
  // The shortcut gives the folder a second entry, in row 2 of the side pane after HomeFolder and
  // HomeGroups, which has to take the new name too. Adding a shortcut makes it the current entry,
  // so Home is clicked again before the rename.
  window->sidePane()->addFolderShortcutItem(old);
  clickSide(window, QStringLiteral("HomeFolder"));
  m_bus->sent.clear();

  QString offered;
  Prompter::setNextDialog([&](QDialog &dialog) {
    // The rename dialog is a QInputDialog, and the text it opens with is the present name of the
    // item, read before it is replaced.
    auto &input = static_cast<QInputDialog &>(dialog);
    offered = input.textValue();
    input.setTextValue(typed);
    return int(QDialog::Accepted);
  });
  window->mainPane()->setCurrentItem(window->mainPane()->item(folderKind ? 0 : 1));
  action(window, "RenameItem")->trigger();
  QCOMPARE(offered, QStringLiteral("Old"));

  if (shown.isEmpty()) {
    QVERIFY(m_bus->sent.empty());
    QCOMPARE(Prompter::prompts().last().title,
             folderKind ? QStringLiteral("RenameFolder") : QStringLiteral("RenameDocument"));
    return;
  }
  QCOMPARE(m_bus->sent.size(), std::size_t{1});
  if (folderKind) {
    QCOMPARE(m_bus->sent[0].major, common::UpdateFolder);
    QCOMPARE(m_bus->sent[0].minor, common::RenameFolder);
    const Folder sent = parsed<UpdateFolderRequest>(m_bus->sent[0].request).folder();
    // The name alone: the description the window holds is never written back.
    QVERIFY(!sent.has_folder_description());
    QCOMPARE(QString::fromStdString(sent.folder_name()), shown);
    QCOMPARE(window->sidePane()->item(2)->text(), shown);
  } else {
    QCOMPARE(m_bus->sent[0].major, common::UpdateDocument);
    QCOMPARE(m_bus->sent[0].minor, common::RenameDocument);
  }
  QCOMPARE(window->mainPane()->item(folderKind ? 0 : 1)->text(), shown);
}

void TestDocumentBrowserView::deleteItems_data() {
  QTest::addColumn<bool>("folderKind");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<bool>("notEmpty");  // refused as a folder something still refers to
  QTest::addColumn<QString>("warning");
  QTest::addColumn<bool>("removed");
  for (bool folderKind : {true, false}) {
    // A refusal by the server and an answer of Cancel both leave the item in place, but they
    // differ in what is sent: one request for the refusal, none for the cancellation.
    const char *kind = folderKind ? "folder" : "document";
    const QString refusal =
        folderKind ? QStringLiteral("DeleteFolderFailedWarning") : QStringLiteral("DeleteDocumentFailedWarning");
    QTest::addRow("%s, confirmed", kind) << folderKind << int(QMessageBox::Ok) << false << false << QString() << true;
    QTest::addRow("%s, cancelled", kind) << folderKind << int(QMessageBox::Cancel) << false << false << QString()
                                         << false;
    QTest::addRow("%s, refused by the server", kind)
        << folderKind << int(QMessageBox::Ok) << true << false << refusal << false;
  }
  // The console tells that one in a box of its own.
  QTest::newRow("folder, refused as not empty") << true << int(QMessageBox::Ok) << true << true << QString() << false;
}

void TestDocumentBrowserView::deleteItems() {
  QFETCH(bool, folderKind);
  QFETCH(int, answer);
  QFETCH(bool, refused);
  QFETCH(bool, notEmpty);
  QFETCH(QString, warning);
  QFETCH(bool, removed);
  DocumentBrowserView *window = newWindow();
  showHome(window, {folder(31, 0, "Projects")}, {document(90, 0, "Plan")});
  m_bus->sent.clear();
  // The reply for the row in which the folder is refused as not empty. The window tells this
  // refusal from others by the code in the diagnostic record, and then gives no warning of its
  // own. The other refused rows get an empty body.
  DeleteFolderReply referenced;
  referenced.mutable_sql_diag_rec()->set_sqlc(-532);
  if (refused)
    m_bus->script(folderKind ? common::DeleteFolder : common::DeleteDocument, common::NoOp,
                  notEmpty ? referenced.SerializeAsString() : std::string(), common::DatabaseEr);

  // The answer to the confirmation has to be set before the action is triggered, since the
  // question is asked and answered inside trigger().
  Prompter::setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));
  window->mainPane()->setCurrentItem(window->mainPane()->item(folderKind ? 0 : 1));
  action(window, "DeleteItem")->trigger();

  const Prompter::Prompt asked = Prompter::prompts().first();
  QCOMPARE(asked.title,
           folderKind ? QStringLiteral("DeleteFolderWindowTitle") : QStringLiteral("DeleteDocumentWindowTitle"));
  QCOMPARE(asked.text,
           folderKind ? QStringLiteral("DeleteFolderConfirmation") : QStringLiteral("DeleteDocumentConfirmation"));
  // The request goes out only after the question was answered with Ok.
  QCOMPARE(m_bus->sent.size(), std::size_t{answer == QMessageBox::Ok ? 1u : 0u});
  if (!m_bus->sent.empty()) {
    QCOMPARE(m_bus->sent[0].major, folderKind ? common::DeleteFolder : common::DeleteDocument);
    if (folderKind)
      QCOMPARE(parsed<DeleteFolderRequest>(m_bus->sent[0].request).folder().folder_name(), std::string("Projects"));
    else
      QCOMPARE(parsed<DeleteDocumentRequest>(m_bus->sent[0].request).document().document_id(), 90u);
  }
  // A refusal is told over the window, naming the item, unless the console tells it.
  QCOMPARE(Prompter::prompts().size(), warning.isEmpty() ? 1 : 2);
  if (!warning.isEmpty()) {
    const Prompter::Prompt told = Prompter::prompts().last();
    QCOMPARE(told.kind, Prompter::Kind::Warning);
    QCOMPARE(told.text, warning);
  }
  // The item leaves the list on the server's success and not on the user's Ok: of the folder and
  // the document one remains, and after a refusal or a cancellation both do.
  QCOMPARE(window->mainPane()->count(), removed ? 1 : 2);
}

void TestDocumentBrowserView::deleteQuestionShowsTheNameAsTyped_data() {
  QTest::addColumn<bool>("folderKind");
  QTest::newRow("folder") << true;
  QTest::newRow("document") << false;
}

void TestDocumentBrowserView::deleteQuestionShowsTheNameAsTyped() {
  QFETCH(bool, folderKind);
  DocumentBrowserView *window = newWindow();
  // Folder and document get the same awkward name, so both rows test the same text.
  const std::string name = HostileText.toStdString();
  showHome(window, {folder(31, 0, name.c_str())}, {document(90, 0, name.c_str())});
  m_bus->sent.clear();
  // The question itself is what matters here, so it is cancelled and nothing is deleted.
  Prompter::setNextAnswer(QMessageBox::Cancel);
  window->mainPane()->setCurrentItem(window->mainPane()->item(folderKind ? 0 : 1));
  action(window, "DeleteItem")->trigger();

  QCOMPARE(Prompter::prompts().size(), 1);
  const Prompter::Prompt asked = Prompter::prompts().first();
  // shownText() takes the text together with its format, so this compares what the user gets to
  // see, not the string handed to the box. The name must come out character for character,
  // whatever it contains.
  QCOMPARE(shownText(asked.informative, asked.informativeFormat), HostileText);
  QCOMPARE(shownText(asked.text, asked.textFormat), asked.text);
  QVERIFY(m_bus->sent.empty());
}

void TestDocumentBrowserView::copyAndPaste() {
  DocumentBrowserView *window = newWindow();
  DocumentBrowserView *other = newWindow(false);
  Document plan = document(90, 0, "Plan");
  // The description is there to show that a copy request does not carry it; see the checks on the
  // sent records below.
  plan.set_document_description("not copied");
  showHome(window, {}, {plan});
  // Scripts both listings as empty, so the other browser starts with no items although it shows
  // the same folder. The counts at the end start from 1 and 0 for this reason.
  showHome(other, {}, {});
  QApplication::setActiveWindow(window);
  QVERIFY(!action(window, "PasteItem")->isEnabled());

  window->mainPane()->setCurrentItem(window->mainPane()->item(0));
  action(window, "CopyItem")->trigger();
  const QMimeData *data = QApplication::clipboard()->mimeData();
  QVERIFY(data != nullptr);
  QVERIFY(data->hasFormat(QStringLiteral("vorn/proto/Document")));
  // The other browser was not touched: it follows the change of the clipboard by itself.
  QVERIFY(action(other, "PasteItem")->isEnabled());
  m_bus->sent.clear();

  // Pasting in another browser, twice: each copy is named with the clock's local time of its
  // paste, to the millisecond.
  const QList<int> milliseconds = {250, 1750};
  QStringList copyNames;
  for (int each : milliseconds) {
    Clock::setFixedTime(fixedNow() + boost::posix_time::milliseconds(each));
    action(other, "PasteItem")->trigger();
    // The expected name is worked out through Qt's own conversion to local time, so the test holds
    // in whatever time zone it is run.
    const QDateTime pasted = QDateTime(QDate(2026, 6, 17), QTime(12, 0), Qt::UTC).addMSecs(each).toLocalTime();
    copyNames << QStringLiteral("Plan - Copy (%1)").arg(pasted.toString(QStringLiteral("hh:mm:ss.zzz")));
  }
  Clock::setFixedTime(fixedNow());
  QCOMPARE(m_bus->sent.size(), std::size_t{2});
  for (const Sent &each : m_bus->sent) {
    QCOMPARE(each.major, common::InsertDocument);
    QCOMPARE(each.minor, common::CopyDocument);
    const Document sent = parsed<InsertDocumentRequest>(each.request).document();
    // The request names the source by its id and gives the new owner, folder and name. Description
    // and descriptor are absent, so the old values the clipboard may hold are not sent.
    QCOMPARE(sent.document_id(), 90u);
    QCOMPARE(sent.document_user_id(), Me);
    QCOMPARE(sent.document_folder_id(), 0u);
    QCOMPARE(QString::fromStdString(sent.document_name()), copyNames.takeFirst());
    QVERIFY(!sent.has_document_description());
    QVERIFY(!sent.has_document_security_descriptor());
  }
  // Both copies reach both browsers, under their new ids.
  QCOMPARE(window->mainPane()->count(), 3);
  QCOMPARE(other->mainPane()->count(), 2);
}

void TestDocumentBrowserView::pasteIgnoresOtherClipboardData() {
  DocumentBrowserView *window = newWindow();
  showHome(window, {}, {});
  QApplication::clipboard()->setText(QStringLiteral("plain text"));
  QVERIFY(!action(window, "PasteItem")->isEnabled());
  window->pasteItem();
  auto *garbage = new QMimeData;
  // These bytes are not a readable Document: each has its continuation bit set, so the first field
  // tag never ends and parsing fails. The action looks at the format name alone and is enabled;
  // pasteItem() then reads the bytes and has to give up without a request.
  garbage->setData(QStringLiteral("vorn/proto/Document"), QByteArray("\xff\xff\xff", 3));
  QApplication::clipboard()->setMimeData(garbage);
  QVERIFY(action(window, "PasteItem")->isEnabled());
  window->pasteItem();
  QCOMPARE(m_bus->sent.size(), std::size_t{2});  // the two selects of the listing only
}

void TestDocumentBrowserView::pasteWithNothingSelected_data() {
  QTest::addColumn<QString>("side");         // the side-pane entry opened
  QTest::addColumn<bool>("documentCopied");  // else the clipboard holds plain text
  QTest::addColumn<bool>("enabled");

  // The three things that decide about paste are varied here: what the side pane has open, whether
  // a document is on the clipboard and, with both, whether that entry is a folder of the user's
  // own. A folder key's folder does not count as one to paste into.
  QTest::newRow("home folder") << "HomeFolder" << true << true;
  QTest::newRow("folder shortcut") << "Projects" << true << true;
  QTest::newRow("home folder, text on the clipboard") << "HomeFolder" << false << false;
  QTest::newRow("home groups") << "HomeGroups" << true << false;
  QTest::newRow("folder key shortcut") << "Shared" << true << false;
}

// With nothing selected in the main pane, paste needs a folder to paste into.
void TestDocumentBrowserView::pasteWithNothingSelected() {
  QFETCH(QString, side);
  QFETCH(bool, documentCopied);
  QFETCH(bool, enabled);
  DocumentBrowserView *window = newWindow();
  m_bus->scriptEmptyListings();
  // Both shortcuts are there in each row, whichever entry is opened, so the rows differ in the
  // click alone.
  window->sidePane()->addFolderShortcutItem(folder(31, 0, "Projects"));
  emit window->addFolderKeyShortcutItem(folderKey(44, "Shared"));
  clickSide(window, side);

  // The clipboard changes while the entry is open, then the main pane's selection goes.
  if (documentCopied) {
    auto *data = new QMimeData;
    data->setData(QStringLiteral("vorn/proto/Document"),
                  QByteArray::fromStdString(document(90, 0, "Plan").SerializeAsString()));
    QApplication::clipboard()->setMimeData(data);
  } else {
    QApplication::clipboard()->setText(QStringLiteral("Plan"));
  }
  // Emitted by hand, since nothing was selected and no change of selection would raise it. The
  // action states are worked out anew from the open entry and the clipboard.
  emit window->mainPane()->noItemSelected();
  QCOMPARE(action(window, "PasteItem")->isEnabled(), enabled);
}

// A click that arrives while a listing is exchanged waits until the listing is complete: it
// neither moves the listing into another browser nor runs a second listing inside the first.
void TestDocumentBrowserView::inputDuringAnExchangeWaits() {
  DocumentBrowserView *window = newWindow();
  DocumentBrowserView *other = newWindow();
  SelectFolderReply folders;
  *folders.add_folder() = folder(31, 0, "Projects");
  SelectDocumentReply documents;
  *documents.add_document() = document(90, 0, "Plan");
  SelectGroupKeyReply groups;
  *groups.add_group_key() = groupKey(61, "Team");
  m_bus->script(common::SelectFolder, common::OpenFolder, folders.SerializeAsString());
  m_bus->script(common::SelectDocument, common::OpenFolder, documents.SerializeAsString());
  m_bus->script(common::SelectGroupKey, common::NoOp, groups.SerializeAsString());
  // During the first exchange the user clicks Home Groups in the same window and then the
  // other browser, which the window system activates.
  bool clicked = false;
  m_bus->duringExchange = [this, window, other, &clicked] {
    // The hook runs in every exchange, but the clicks are to arrive once. Without this the listing
    // started by the queued click would queue another one, and so on without end.
    if (clicked)
      return;
    clicked = true;
    // Queued and not called directly, as real input is: it runs whenever events are next
    // processed. Should the window process such events during its exchange, the click would come
    // in the middle of the listing.
    QTimer::singleShot(0, window, [this, window] { clickSide(window, QStringLiteral("HomeGroups")); });
    QTimer::singleShot(0, other, [other] { QApplication::setActiveWindow(other); });
  };
  QApplication::setActiveWindow(window);
  clickSide(window, QStringLiteral("HomeFolder"));

  // Still two requests: the queued click has not started its own listing, though it was queued
  // during the first of them.
  QCOMPARE(m_bus->sent.size(), std::size_t{2});
  QCOMPARE(texts(*window->mainPane()), (QStringList{"Projects", "Plan"}));
  QCOMPARE(texts(*other->mainPane()), QStringList());
  // Then the click runs, as a listing of its own.
  QTRY_COMPARE(m_bus->sent.size(), std::size_t{3});
  QCOMPARE(m_bus->sent[2].major, common::SelectGroupKey);
  QCOMPARE(texts(*window->mainPane()), QStringList{"Team"});
  QCOMPARE(texts(*other->mainPane()), QStringList());
  // The hook holds a reference to the local variable clicked, so it is taken off the bus before
  // that variable goes.
  m_bus->duringExchange = nullptr;
}

// The manager opens a browser for a folder key of the Folder Keys window before the window
// system has activated it: the key's listing still fills it.
void TestDocumentBrowserView::folderKeyListsInAWindowNotYetActive() {
  QWidget folderKeysWindow;
  folderKeysWindow.show();
  QCoreApplication::processEvents();
  QApplication::setActiveWindow(&folderKeysWindow);
  DocumentBrowserView *window = newWindow(false);
  // Showing the new browser may have made it active, so the other window is activated again to get
  // the situation under test.
  QApplication::setActiveWindow(&folderKeysWindow);
  SelectFolderKeyReply folderKeys;
  *folderKeys.add_folder_key() = folderKey(45, "Below");
  SelectDocumentKeyReply documentKeys;
  *documentKeys.add_document_key() = documentKey(91, "Inside");
  m_bus->script(common::SelectFolderKey, common::ListFolderKeys, folderKeys.SerializeAsString());
  m_bus->script(common::SelectDocumentKey, common::ListDocumentKeys, documentKeys.SerializeAsString());
  const FolderKey key = folderKey(44, "Shared");
  // The same two steps in the same order: first the shortcut, then the opening of the key. The
  // listing must reach this window although a different one is active.
  emit window->addFolderKeyShortcutItem(key);
  window->openFolderKey(key);
  QCOMPARE(m_bus->sent.size(), std::size_t{2});
  QCOMPARE(texts(*window->mainPane()), (QStringList{"Below", "Inside"}));
}

void TestDocumentBrowserView::twoBrowsersFollowEachOther() {
  // A move names the document alone: the browser that did not send it reads it.
  DirectServer server([](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    SelectDocumentReply documents;
    // Answers a select of documents with "Plan", whatever the request says. This server is a
    // channel apart from the bus, so the browser's own reading of the moved document does not show
    // up in m_bus->sent, whose last entry remains the move.
    if (request.majorOpcode == common::SelectDocument)
      *documents.add_document() = document(90, 0, "Plan");
    reply.body = documents.SerializeAsString();
    return reply;
  });
  DocumentBrowserView *home = newWindow(false);
  DocumentBrowserView *projects = newWindow();
  showHome(home, {folder(31, 0, "Projects")}, {document(90, 0, "Plan")});
  projects->sidePane()->addFolderShortcutItem(folder(31, 0, "Projects"));
  // From here on folders are listed as empty, so "Projects" opens with nothing in it while the
  // home browser keeps the items it has already listed.
  m_bus->script(common::SelectFolder, common::OpenFolder, SelectFolderReply().SerializeAsString());
  m_bus->script(common::SelectDocument, common::OpenFolder, SelectDocumentReply().SerializeAsString());
  QApplication::setActiveWindow(projects);
  clickSide(projects, QStringLiteral("Projects"));
  QCOMPARE(projects->currentFolderId(), std::optional<std::uint32_t>(31));

  // Dropped on the folder's item in one browser: it leaves that list and joins the other.
  QApplication::setActiveWindow(home);
  // Emitted as the pane does on a drop. The window sends the request, and the one reply works in
  // both browsers: the document goes from the list of folder 0 and appears in the list of folder
  // 31.
  emit home->mainPane()->moveDocument(document(90, 0, "Plan"), 31);
  QCOMPARE(m_bus->sent.back().minor, common::MoveDocument);
  QCOMPARE(texts(*home->mainPane()), QStringList{"Projects"});
  QCOMPARE(texts(*projects->mainPane()), QStringList{"Plan"});

  // Dropped on the empty space of the other: it moves into that browser's folder.
  emit projects->mainPane()->moveFolder(folder(33, 0, "Personal"));
  QCOMPARE(m_bus->sent.back().minor, common::MoveFolder);
  QCOMPARE(parsed<UpdateFolderRequest>(m_bus->sent.back().request).folder().folder_parent_id(), 31u);
  QCOMPARE(texts(*projects->mainPane()), (QStringList{"Plan", "Personal"}));

  // Dropped on the home folder entry: back to the top level.
  emit projects->sidePane()->moveDocument(document(90, 31, "Plan"), 0);
  QCOMPARE(texts(*home->mainPane()), (QStringList{"Projects", "Plan"}));
  QCOMPARE(texts(*projects->mainPane()), QStringList{"Personal"});
}

void TestDocumentBrowserView::updatesCarryOnlyTheirChange_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<int>("minor");
  QTest::addColumn<QByteArray>("sent");  // the record the update carries
  // The four expected records hold the id and the one changed field. Whatever else an update
  // carried would add bytes and make the comparison fail.
  Folder renamedFolder;
  renamedFolder.set_folder_id(31);
  renamedFolder.set_folder_name("Archive");
  Document renamedDocument;
  renamedDocument.set_document_id(90);
  renamedDocument.set_document_name("Archive");
  Document movedDocument;
  movedDocument.set_document_id(90);
  movedDocument.set_document_folder_id(40);
  Folder movedFolder;
  movedFolder.set_folder_id(31);
  movedFolder.set_folder_parent_id(40);
  // Takes the common base class of the messages, so one lambda serves folders and documents alike.
  const auto bytesOf = [](const google::protobuf::MessageLite &record) {
    return QByteArray::fromStdString(record.SerializeAsString());
  };
  QTest::newRow("folder renamed") << "rename folder" << int(common::RenameFolder) << bytesOf(renamedFolder);
  QTest::newRow("document renamed") << "rename document" << int(common::RenameDocument) << bytesOf(renamedDocument);
  QTest::newRow("document moved") << "move document" << int(common::MoveDocument) << bytesOf(movedDocument);
  QTest::newRow("folder moved") << "move folder" << int(common::MoveFolder) << bytesOf(movedFolder);
}

// A rename or move names the record by its id and carries the one field it changes: the
// window's copy of the rest (the name, the description, the descriptor) may be older than the
// server's and is never written back.
void TestDocumentBrowserView::updatesCarryOnlyTheirChange() {
  QFETCH(QString, change);
  QFETCH(int, minor);
  QFETCH(QByteArray, sent);
  DocumentBrowserView *window = newWindow();
  Folder stale = folder(31, 0, "Old");
  stale.set_folder_description("an old description");
  Document staleDocument = document(90, 0, "Old");
  staleDocument.set_document_description("an old description");
  showHome(window, {stale}, {staleDocument});
  m_bus->sent.clear();

  // Used by the two renaming rows; the moves ask nothing, so for them it stays unused.
  Prompter::setNextDialog([](QDialog &dialog) {
    static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("Archive"));
    return int(QDialog::Accepted);
  });
  // The record handed over is the stale one with its old name and description, so the window has
  // them at hand and must still leave them out of the request.
  if (change == QLatin1String("rename folder"))
    window->renameFolder(stale);
  else if (change == QLatin1String("rename document"))
    window->renameDocument(staleDocument);
  else if (change == QLatin1String("move document"))
    window->moveDocument(staleDocument, 40);
  else
    window->moveFolder(stale, 40);

  QCOMPARE(m_bus->sent.size(), std::size_t{1});
  QCOMPARE(int(m_bus->sent[0].minor), minor);
  // The major opcode decides which request type the bytes are read as; reading them as the wrong
  // one would compare fields that mean something else.
  const std::string carried =
      m_bus->sent[0].major == common::UpdateFolder
          ? parsed<UpdateFolderRequest>(m_bus->sent[0].request).folder().SerializeAsString()
          : parsed<UpdateDocumentRequest>(m_bus->sent[0].request).document().SerializeAsString();
  // Compared as hex, so a failing test prints readable bytes. Equal bytes mean the same fields and
  // values, with none added.
  QCOMPARE(testsupport::hex(carried), testsupport::hex(sent.toStdString()));
}

void TestDocumentBrowserView::moveReplies() {
  DocumentBrowserView *window = newWindow();
  showHome(window, {folder(31, 0, "Projects"), folder(33, 0, "Personal")}, {});
  // The shown folder's own move does not list it inside itself.
  Folder home = folder(0, 31, "");
  UpdateFolderRequest ownMove;
  *ownMove.mutable_folder() = home;
  // Such a reply reaches every browser. Here the moved record has id 0, the folder this window
  // shows, so no item may be added for it and none removed.
  window->receiveReply(common::UpdateFolder, common::MoveFolder, ownMove.SerializeAsString());
  QCOMPARE(window->mainPane()->count(), 2);
  // A failed move changes nothing.
  window->moveFolder(folder(33, 0, "Personal"), 31);
  // "Personal" was moved into folder 31 and so has left the list of Home; "Projects" alone
  // remains.
  QCOMPARE(window->mainPane()->count(), 1);
  UpdateFolderRequest failed;
  *failed.mutable_folder() = folder(31, 44, "Projects");
  // The request says that folder 31 went to folder 44, which on success would take "Projects" out
  // of the list. The ercode has to be looked at before the request is applied.
  window->receiveReply(common::UpdateFolder, common::MoveFolder, failed.SerializeAsString(), common::DatabaseEr);
  QCOMPARE(texts(*window->mainPane()), QStringList{"Projects"});
}

void TestDocumentBrowserView::folderMovesStayOutOfTheirSubtree_data() {
  // The window climbs from the target through the parents it knows. For 31 onto 34 the way is 34,
  // 32, 31, which meets the moved folder, so nothing is sent. For 33 onto 31 it is 31 and then
  // Home, which does not, so the move goes out.
  QTest::addColumn<QString>("via");  // "side": a shortcut; "main": a folder item; "empty": the main pane's space
  QTest::addColumn<std::uint32_t>("moved");
  QTest::addColumn<std::uint32_t>("target");
  QTest::addColumn<bool>("sent");
  // Shortcuts: Projects 31 in Home, Drafts 32 in Projects, Old 33 in Drafts, Personal 40 in
  // Home. Drafts is shown: Old 33 and Notes 34 are listed in it.
  QTest::newRow("onto its own shortcut") << "side" << 31u << 31u << false;
  QTest::newRow("onto a sub-folder's shortcut") << "side" << 31u << 32u << false;
  QTest::newRow("onto a deeper shortcut") << "side" << 31u << 33u << false;
  QTest::newRow("onto a listed sub-folder") << "main" << 31u << 34u << false;
  QTest::newRow("into the shown sub-folder") << "empty" << 31u << 32u << false;
  QTest::newRow("onto another folder") << "side" << 31u << 40u << true;
  QTest::newRow("onto the home folder") << "side" << 32u << 0u << true;
  QTest::newRow("a sub-folder up beside its parent") << "side" << 33u << 31u << true;
  QTest::newRow("into the shown folder from elsewhere") << "empty" << 40u << 32u << true;
  // What no listing shows is left to the server, which refuses a move into the subtree too.
  QTest::newRow("onto a folder not listed") << "side" << 31u << 99u << true;
}

// A folder never goes into itself or beneath one of its sub-folders as far as the window's
// shortcuts and listed items show: such a move would take the subtree out of reach of Home.
void TestDocumentBrowserView::folderMovesStayOutOfTheirSubtree() {
  QFETCH(QString, via);
  QFETCH(std::uint32_t, moved);
  QFETCH(std::uint32_t, target);
  QFETCH(bool, sent);
  DocumentBrowserView *window = newWindow();
  // The arguments are id, parent id and name, so the tree can be read from here: 31 and 40 at the
  // top, 32 in 31, 33 and 34 in 32. Folder 99 is in the map but never shown to the window, and
  // neither is its parent 77.
  const std::map<std::uint32_t, Folder> folders = {{31, folder(31, 0, "Projects")}, {32, folder(32, 31, "Drafts")},
                                                   {33, folder(33, 32, "Old")},     {34, folder(34, 32, "Notes")},
                                                   {40, folder(40, 0, "Personal")}, {99, folder(99, 77, "Elsewhere")}};
  // The last shortcut added becomes the current one, so 32 stands at the end to make "Drafts" the
  // shown folder. The check of currentFolderId() below confirms it.
  for (std::uint32_t id : {31u, 33u, 40u, 32u})
    window->sidePane()->addFolderShortcutItem(folders.at(id));
  // Folder 33 is known both as a shortcut and as a listed item, 34 as a listed item alone, so the
  // row that moves onto 34 depends on the main pane being searched too.
  for (std::uint32_t id : {33u, 34u})
    window->mainPane()->addFolderItem(folders.at(id));
  QCOMPARE(window->currentFolderId(), std::optional<std::uint32_t>(32));
  m_bus->sent.clear();

  const Folder &folderMoved = folders.at(moved);
  // These are the signals the panes emit on a drop; the one without a target means the empty space
  // and takes the shown folder, 32.
  if (via == QLatin1String("side"))
    emit window->sidePane()->moveFolder(folderMoved, target);
  else if (via == QLatin1String("main"))
    emit window->mainPane()->moveFolder(folderMoved, target);
  else
    emit window->mainPane()->moveFolder(folderMoved);

  QCOMPARE(m_bus->sent.size(), std::size_t(sent ? 1 : 0));
  if (sent) {
    QCOMPARE(m_bus->sent[0].major, common::UpdateFolder);
    QCOMPARE(m_bus->sent[0].minor, common::MoveFolder);
    const Folder request = parsed<UpdateFolderRequest>(m_bus->sent[0].request).folder();
    QCOMPARE(request.folder_id(), moved);
    QCOMPARE(request.folder_parent_id(), target);
  }
}

void TestDocumentBrowserView::openedKeyLosesItsMark() {
  DocumentBrowserView *window = newWindow();
  DocumentKey key = documentKey(91, "Notes");
  // The value 1 marks a key that was not opened yet, and its item is drawn in bold; 0 takes the
  // mark away.
  key.set_document_key_properties(1);
  window->mainPane()->addDocumentKeyItem(key);
  QVERIFY(window->mainPane()->item(0)->font().bold());
  key.set_document_key_properties(0);
  UpdateDocumentKeyRequest update;
  *update.mutable_document_key() = key;
  // Any window's successful update reaches every browser, active or not.
  QApplication::setActiveWindow(nullptr);
  // The reply comes without this window having sent anything, as it would when another window
  // opened the key.
  window->receiveReply(common::UpdateDocumentKey, common::OpenDocumentKey, update.SerializeAsString());
  QVERIFY(!window->mainPane()->item(0)->font().bold());

  // Opened from the list: the document's select, then the update that clears the mark, whose
  // reply makes the item normal.
  SelectDocumentReply selected;
  *selected.add_document() = document(92, 0, "Fresh");
  // The mark is cleared only when a document comes back, so the select has to be answered with one
  // here.
  m_bus->script(common::SelectDocument, common::OpenDocumentKey, selected.SerializeAsString());
  DocumentKey unopened = documentKey(92, "Fresh");
  unopened.set_document_key_properties(1);
  window->mainPane()->addDocumentKeyItem(unopened);
  QVERIFY(window->mainPane()->item(1)->font().bold());
  // One activation leads to two requests in turn: the select first, and the update once the
  // document has arrived.
  emit window->mainPane()->itemActivated(window->mainPane()->item(1));
  QCOMPARE(m_bus->sent.size(), std::size_t{2});
  QCOMPARE(m_bus->sent[0].major, common::SelectDocument);
  QCOMPARE(m_bus->sent[0].minor, common::OpenDocumentKey);
  QCOMPARE(parsed<SelectDocumentRequest>(m_bus->sent[0].request).document_key().document_key_document_id(), 92u);
  QCOMPARE(m_bus->sent[1].major, common::UpdateDocumentKey);
  // The key named by its document and holder, and its mark alone.
  DocumentKey cleared;
  cleared.set_document_key_document_id(92);
  cleared.set_document_key_user_id(unopened.document_key_user_id());
  // Setting the field to 0 still writes it into the message, so the server is told to clear the
  // mark; a record without the field would have different bytes.
  cleared.set_document_key_properties(0);
  QCOMPARE(
      testsupport::hex(parsed<UpdateDocumentKeyRequest>(m_bus->sent[1].request).document_key().SerializeAsString()),
      testsupport::hex(cleared.SerializeAsString()));
  QVERIFY(!window->mainPane()->item(1)->font().bold());
  // The item keeps its whole key, the mark cleared.
  const DocumentKey kept = qvariant_cast<DocumentKey>(window->mainPane()->item(1)->data(DocumentKeyDataRole));
  unopened.set_document_key_properties(0);
  QCOMPARE(testsupport::hex(kept.SerializeAsString()), testsupport::hex(unopened.SerializeAsString()));
}

void TestDocumentBrowserView::contextMenus_data() {
  QTest::addColumn<QString>("selected");  // the listed item selected; empty: none
  QTest::addColumn<bool>("groups");       // the home groups are shown instead of the home folder
  QTest::addColumn<QString>("choose");
  QTest::addColumn<QStringList>("entries");
  QTest::addColumn<int>("sentMinor");  // of the one request the choice sent; 0: none

  QTest::newRow("folder, open keyring") << "Projects" << false << "OpenItemKeyring"
                                        << QStringList{"OpenItem",   "|", "DeleteItem",     "|",
                                                       "RenameItem", "|", "OpenItemKeyring"}
                                        << int(common::OpenFolderKeyring);
  QTest::newRow("document, open") << "Plan" << false << "OpenItem"
                                  << QStringList{"OpenItem",   "|", "CopyItem",       "|", "DeleteItem", "|",
                                                 "RenameItem", "|", "OpenItemKeyring"}
                                  << int(common::OpenDocument);
  QTest::newRow("document key with view permission") << "Notes" << false << "" << QStringList{"OpenItem"} << 0;
  QTest::newRow("empty space, paste possible")
      << "" << false << "" << QStringList{"PasteItem", "|", "NewFolder", "NewDocument"} << 0;
  // The choice opens the dialog for a new folder, whose name is filled in by the handler in
  // contextMenus(); the insert that follows has the minor opcode NoOp.
  QTest::newRow("empty space, new folder chosen")
      << "" << false << "NewFolder" << QStringList{"PasteItem", "|", "NewFolder", "NewDocument"} << int(common::NoOp);
  // No folder is shown, so neither paste nor the new items apply. No menu pops up at all, and
  // contextMenu() then returns an empty list.
  QTest::newRow("empty space, nothing possible") << "" << true << "" << QStringList() << 0;
}

void TestDocumentBrowserView::contextMenus() {
  QFETCH(QString, selected);
  QFETCH(bool, groups);
  QFETCH(QString, choose);
  QFETCH(QStringList, entries);
  QFETCH(int, sentMinor);
  DocumentBrowserView *window = newWindow();
  // Set before anything is listed, so that "paste possible" is true for the rows of the home
  // folder. In the row with the groups it shows that the clipboard alone does not bring up the
  // menu.
  QApplication::clipboard()->setMimeData([] {
    auto *data = new QMimeData;
    data->setData(QStringLiteral("vorn/proto/Document"),
                  QByteArray::fromStdString(document(90, 0, "Plan").SerializeAsString()));
    return data;
  }());
  if (groups) {
    m_bus->script(common::SelectGroupKey, common::NoOp, SelectGroupKeyReply().SerializeAsString());
    clickSide(window, QStringLiteral("HomeGroups"));
  } else {
    showHome(window, {folder(31, 0, "Projects")}, {document(90, 0, "Plan")});
    window->mainPane()->addDocumentKeyItem(documentKey(91, "Notes"));
  }
  MainPaneListWidget *pane = window->mainPane();
  if (!selected.isEmpty())
    pane->setCurrentItem(itemWithText(pane, selected));
  m_bus->sent.clear();
  // Answers the new-folder dialog in the one row that opens it; the first edit field is the name,
  // and a name left blank would be refused without a request.
  Prompter::setNextDialog([](QDialog &dialog) {
    dialog.findChildren<QLineEdit *>().first()->setText(QStringLiteral("From the menu"));
    return int(QDialog::Accepted);
  });

  // The point near the bottom edge is the same for all rows, so the entries follow from what is
  // selected and not from where the menu was asked for.
  QCOMPARE(contextMenu(pane->viewport(), QPoint(5, pane->viewport()->height() - 5), choose), entries);
  QCOMPARE(m_bus->sent.size(), std::size_t{sentMinor != 0 ? 1u : 0u});
  if (sentMinor != 0)
    QCOMPARE(int(m_bus->sent[0].minor), sentMinor);
}

void TestDocumentBrowserView::keyItemMenus_data() {
  QTest::addColumn<int>("type");  // the key item's type
  QTest::addColumn<quint32>("permissions");
  QTest::addColumn<bool>("open");  // the menu offers Open

  // Bit 0 allows viewing and bit 6 searching; together they make 0x41, the value the search tests
  // below give their keys.
  const quint32 viewBit = 1u << 0;
  const quint32 searchBit = 1u << 6;
  const quint32 allDocument = 0xfff;
  const quint32 allFolder = 0x7f;
  // The six rows are made for both kinds of key, each with its own full set of bits. Without the
  // view bit that is 0xffe for a document key and 0x7e for a folder key: every other permission
  // together still does not offer Open.
  for (const auto &[type, kind, all] :
       {std::tuple<int, const char *, quint32>{DocumentKeyItemType, "document key", allDocument},
        std::tuple<int, const char *, quint32>{FolderKeyItemType, "folder key", allFolder}}) {
    QTest::addRow("%s, view only", kind) << type << viewBit << true;
    QTest::addRow("%s, every permission", kind) << type << all << true;
    QTest::addRow("%s, view and search", kind) << type << (viewBit | searchBit) << true;
    QTest::addRow("%s, every permission but view", kind) << type << (all & ~viewBit) << false;
    QTest::addRow("%s, search only", kind) << type << searchBit << false;
    QTest::addRow("%s, no permission", kind) << type << 0u << false;
  }
  // Document bits above the folder's range.
  QTest::newRow("document key, update and print") << int(DocumentKeyItemType) << ((1u << 1) | (1u << 11)) << false;
  // 0x801, the view bit and bit 11. The row before has 0x802, where bit 11 is set as well but
  // viewing is not allowed, so the menu stays away.
  QTest::newRow("document key, view and print") << int(DocumentKeyItemType) << ((1u << 0) | (1u << 11)) << true;
}

// The key a listed item holds can change after it was listed (an update reaches the window):
// its menu follows the view permission of the key it holds now.
void TestDocumentBrowserView::keyItemMenus() {
  QFETCH(int, type);
  QFETCH(quint32, permissions);
  QFETCH(bool, open);
  DocumentBrowserView *window = newWindow();
  m_bus->scriptEmptyListings();
  MainPaneListWidget *pane = window->mainPane();
  FolderKey shared = folderKey(44, "Shared");
  DocumentKey notes = documentKey(91, "Notes");
  // The key is listed with the permissions it has from folderKey() or documentKey(), and only then
  // is the record in the item replaced. A menu that relied on what was known when the item was
  // added would offer the wrong entry.
  if (type == FolderKeyItemType) {
    pane->addFolderKeyItem(shared);
    shared.mutable_folder_key_security_descriptor()->set_permissions(permissions);
    pane->item(0)->setData(FolderKeyDataRole, QVariant::fromValue(shared));
  } else {
    pane->addDocumentKeyItem(notes);
    notes.mutable_document_key_security_descriptor()->set_permissions(permissions);
    pane->item(0)->setData(DocumentKeyDataRole, QVariant::fromValue(notes));
  }
  pane->setCurrentItem(pane->item(0));
  QVERIFY(pane->item(0)->isSelected());
  m_bus->sent.clear();

  // Here the menu is asked for on the item itself, which is selected already.
  const QPoint onItem = pane->visualItemRect(pane->item(0)).center();
  // Choosing an entry that is not there closes whatever menu came up; with no view permission
  // there is none, and the list stays empty.
  QCOMPARE(contextMenu(pane->viewport(), onItem, QStringLiteral("OpenItem")),
           open ? QStringList{"OpenItem"} : QStringList());
  if (!open) {
    QVERIFY(m_bus->sent.empty());
  } else if (type == FolderKeyItemType) {
    // The key's folder is listed.
    QCOMPARE(m_bus->sent.size(), std::size_t{2});
    QCOMPARE(m_bus->sent[0].minor, common::ListFolderKeys);
    QCOMPARE(m_bus->sent[1].minor, common::ListDocumentKeys);
  } else {
    // The key's document is asked for.
    QVERIFY(!m_bus->sent.empty());
    QCOMPARE(m_bus->sent[0].major, common::SelectDocument);
    QCOMPARE(m_bus->sent[0].minor, common::OpenDocumentKey);
    QCOMPARE(parsed<SelectDocumentRequest>(m_bus->sent[0].request).document_key().document_key_document_id(), 91u);
  }
}

void TestDocumentBrowserView::folderKeySession() {
  DocumentBrowserView *window = newWindow();
  // Turns null when the window is deleted, which the last line of this test waits for.
  QPointer<DocumentBrowserView> guard(window);
  FolderKey key = folderKey(44, "Shared");
  // 5400 seconds are 90 minutes, shown as 01:30 as soon as the key is opened.
  key.mutable_folder_key_security_descriptor()->set_session_duration(5400);
  SelectDocumentKeyReply documentKeys;
  *documentKeys.add_document_key() = documentKey(91, "Inside");
  m_bus->script(common::SelectDocumentKey, common::ListDocumentKeys, documentKeys.SerializeAsString());
  m_bus->script(common::SelectFolderKey, common::ListFolderKeys, SelectFolderKeyReply().SerializeAsString());
  window->mainPane()->addFolderKeyItem(key);
  emit window->mainPane()->itemActivated(window->mainPane()->item(0));

  QCOMPARE(m_bus->sent.size(), std::size_t{2});
  QVERIFY(parsed<SelectFolderKeyRequest>(m_bus->sent[0].request)
              .sql_clauses()
              .where_clause(0)
              .find("folder_parent_id = 44 AND folder_key_user_id = 7") == 0);
  QVERIFY(parsed<SelectDocumentKeyRequest>(m_bus->sent[1].request)
              .sql_clauses()
              .where_clause(0)
              .find("document_folder_id = 44 AND document_key_user_id = 7") == 0);
  QCOMPARE(texts(*window->mainPane()), QStringList{"Inside"});
  QCOMPARE(window->sidePane()->currentItem()->text(), QStringLiteral("Shared"));
  auto *label = window->findChild<QLabel *>(QLatin1String(SessionDuration::LabelName));
  QCOMPARE(label->text(), QStringLiteral("Session Duration [01:30]"));

  // Other events do nothing; the clock's ticks count down.
  Clock::setFixedTime(fixedNow() + boost::posix_time::minutes(31));
  // The clock is already 31 minutes further, but this event is not the tick, so the label keeps
  // its old text.
  window->receiveEvent(common::ApplicationStarted);
  QCOMPARE(label->text(), QStringLiteral("Session Duration [01:30]"));
  // The tick makes the window read the clock again: 90 minus 31 leaves 59 minutes. The time left
  // is worked out from the start of the session and not counted down by ticks, so ticks left out
  // do no harm.
  window->receiveEvent(common::ClockTick);
  QCOMPARE(label->text(), QStringLiteral("Session Duration [00:59]"));
  Clock::setFixedTime(fixedNow() + boost::posix_time::minutes(89));
  // After 89 minutes one full minute remains, the last value that is shown with the window open.
  window->receiveEvent(common::ClockTick);
  QCOMPARE(label->text(), QStringLiteral("Session Duration [00:01]"));
  QVERIFY(window->isVisible());
  // Under a minute left: the window closes.
  Clock::setFixedTime(fixedNow() + boost::posix_time::minutes(89) + boost::posix_time::seconds(30));
  // Thirty seconds are left, less than a full minute, so the window closes now and does not show
  // 00:00.
  window->receiveEvent(common::ClockTick);
  QVERIFY(!window->isVisible());
  // Closing hides the window at once, but the deletion is carried out later by the event loop,
  // hence the wait. Cleanup then finds a null pointer and has nothing left to delete.
  QTRY_VERIFY(!guard);
}

void TestDocumentBrowserView::refusedFolderKeyListsNothing() {
  DocumentBrowserView *window = newWindow();
  // An item from an earlier listing; it has to go even though the key is refused, so that it is
  // not taken for the content of the refused folder.
  window->mainPane()->addFolderItem(folder(31, 0, "Projects"));
  FolderKey key = folderKey(44, "Shared");
  // One of the twenty bits that a new item has set, as 0xfffff in newItems(), is cleared here, and
  // at the fixed time the key is refused because of it.
  key.mutable_folder_key_security_descriptor()->set_active(0xffffe);
  key.mutable_folder_key_security_descriptor()->set_session_duration(5400);
  window->openFolderKey(key);
  QVERIFY(m_bus->sent.empty());
  QCOMPARE(window->mainPane()->count(), 0);
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().first().kind, Prompter::Kind::Warning);
  auto *label = window->findChild<QLabel *>(QLatin1String(SessionDuration::LabelName));
  // The key has a session duration, but the countdown starts only when a key was really opened.
  QCOMPARE(label->text(), QString());
}

void TestDocumentBrowserView::folderListingThatFailsIsTold_data() {
  QTest::addColumn<int>("folders");    // how the select of the folder's folders ends
  QTest::addColumn<int>("documents");  // and of its documents
  QTest::newRow("folders refused") << int(common::DatabaseEr) << int(common::NoEr);
  QTest::newRow("documents, no reply") << int(common::NoEr) << int(common::ServiceNoReplyEr);
  QTest::newRow("both, no reply") << int(common::ServiceNoReplyEr) << int(common::ServiceNoReplyEr);
}

// A folder whose listing fails says so, once for its two selects: an empty pane alone would say
// that the folder is empty. Listed again once the server answers, nothing more is said.
void TestDocumentBrowserView::folderListingThatFailsIsTold() {
  QFETCH(int, folders);
  QFETCH(int, documents);
  DocumentBrowserView *window = newWindow();
  // The body is a valid empty reply even in the failing rows, so the ercode alone has to tell a
  // failure from an empty folder.
  m_bus->script(common::SelectFolder, common::OpenFolder, SelectFolderReply().SerializeAsString(),
                common::Ercode(folders));
  m_bus->script(common::SelectDocument, common::OpenFolder, SelectDocumentReply().SerializeAsString(),
                common::Ercode(documents));
  QApplication::setActiveWindow(window);
  clickSide(window, QStringLiteral("HomeFolder"));
  QCOMPARE(m_bus->sent.size(), std::size_t{2});
  // Both selects are sent even when the first fails, and the third row, where both fail, still
  // gives a single warning.
  QCOMPARE(warningTexts(), QStringList{QStringLiteral("FolderNotListedWarning")});

  showHome(window, {folder(31, 0, "Projects")}, {});
  QCOMPARE(texts(*window->mainPane()), QStringList{"Projects"});
  // warningTexts() still holds the warning of the first attempt, so one entry means that the
  // successful listing added none.
  QCOMPARE(warningTexts(), QStringList{QStringLiteral("FolderNotListedWarning")});
}

void TestDocumentBrowserView::folderKeyListingThatFailsIsTold_data() {
  QTest::addColumn<int>("listing");  // the minor opcode of the listing that fails
  QTest::addColumn<int>("ercode");
  QTest::addColumn<int>("sent");  // the listings sent

  for (int listing : {int(common::ListFolderKeys), int(common::ListDocumentKeys)}) {
    const char *which = listing == common::ListFolderKeys ? "folders" : "documents";
    // When the listing of folders fails, the documents are not asked for, so one request is sent.
    // When the documents fail, the folders were listed before them, which makes two.
    const int sent = listing == common::ListFolderKeys ? 1 : 2;
    QTest::addRow("%s refused", which) << listing << int(common::DatabaseEr) << sent;
    QTest::addRow("%s reply lost", which) << listing << int(common::ServiceOutcomeUnknownEr) << sent;
  }
}

// A folder key whose listing fails says so: an empty pane alone would say that the folder is
// empty. The key opened, so its shortcut stays.
void TestDocumentBrowserView::folderKeyListingThatFailsIsTold() {
  QFETCH(int, listing);
  QFETCH(int, ercode);
  QFETCH(int, sent);
  DocumentBrowserView *window = newWindow();
  m_bus->scriptEmptyListings();
  // Scripted after scriptEmptyListings(), so it replaces one of the two empty replies and leaves
  // the other listing to succeed.
  if (listing == common::ListFolderKeys)
    m_bus->script(common::SelectFolderKey, common::ListFolderKeys, std::string(), common::Ercode(ercode));
  else
    m_bus->script(common::SelectDocumentKey, common::ListDocumentKeys, std::string(), common::Ercode(ercode));
  window->openFolderKey(folderKey(44, "Shared"));
  QCOMPARE(int(m_bus->sent.size()), sent);
  QCOMPARE(warningTexts(), QStringList{QStringLiteral("OpenFolderKeyFailed")});
  // The shortcut lets the user try the listing again, unlike a key that was refused, which gets
  // none.
  QVERIFY(itemWithText(window->sidePane(), QStringLiteral("Shared")) != nullptr);
}

void TestDocumentBrowserView::openingThatFailsIsNoListing_data() {
  QTest::addColumn<QString>("from");  // where the user opens the document: the list, or a search's results
  QTest::addColumn<int>("ercode");
  QTest::addColumn<int>("told");  // the reason the warning gives
  QTest::newRow("refused") << "list" << int(common::DatabaseEr) << int(common::DatabaseEr);
  QTest::newRow("no reply") << "list" << int(common::ServiceNoReplyEr) << int(common::ServiceNoReplyEr);
  // A select carries nothing out: its lost reply is one that never came.
  QTest::newRow("reply lost") << "list" << int(common::ServiceOutcomeUnknownEr) << int(common::ServiceNoReplyEr);
  QTest::newRow("search result refused") << "search" << int(common::DatabaseEr) << int(common::DatabaseEr);
  QTest::newRow("search result, reply lost")
      << "search" << int(common::ServiceOutcomeUnknownEr) << int(common::ServiceNoReplyEr);
}

// The select of a document the user opens fails: the user is told once, over the window, that
// the document could not be opened and why; the folder was listed and is still, and the window
// does not say that it could not be listed.
void TestDocumentBrowserView::openingThatFailsIsNoListing() {
  QFETCH(QString, from);
  QFETCH(int, ercode);
  QFETCH(int, told);
  DocumentBrowserView *window = newWindow();
  showHome(window, {folder(31, 0, "Projects")}, {document(90, 0, "Plan")});
  m_bus->script(common::SelectDocument, common::OpenDocument, std::string(), common::Ercode(ercode));
  m_bus->sent.clear();
  // This test checks a whole sentence with the name and the reason filled in, so it needs real
  // texts. The others compare message ids and run without a translator.
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);
  // Fetched while the translator is installed, so it is worded as the window will word it.
  const QString reason = errorCodeText(common::Ercode(told));
  if (from == QLatin1String("list")) {
    emit window->mainPane()->itemActivated(itemWithText(window->mainPane(), QStringLiteral("Plan")));
  } else {
    Prompter::setNextDialog([](QDialog &dialog) {
      // The search found the document, and the user chose it.
      auto *results = dialog.findChild<QTableWidget *>();
      // Any other dialog, or one without a result table, is rejected. The test then fails on the
      // number of requests instead of on a null pointer.
      if (qobject_cast<FolderDocumentSearchDialog *>(&dialog) == nullptr || results == nullptr)
        return int(QDialog::Rejected);
      results->setRowCount(1);
      auto *row = new QTableWidgetItem(QStringLiteral("Plan"));
      // The search's caller reads the chosen document from the item's data, not from its text, so
      // the record has to be stored under this role and the row selected.
      row->setData(DocumentDataRole, QVariant::fromValue(document(90, 0, "Plan")));
      results->setItem(0, 0, row);
      row->setSelected(true);
      return int(QDialog::Accepted);
    });
    window->folderDocumentSearch();
  }
  // Taken off before the first check that could end the test early, since the tests that follow
  // expect message ids.
  QCoreApplication::removeTranslator(&translator);
  // The opening is tried once, and its failure neither repeats it nor lists the folder again.
  QCOMPARE(m_bus->sent.size(), std::size_t{1});
  QCOMPARE(m_bus->sent[0].minor, common::OpenDocument);
  QCOMPARE(warningTexts(), QStringList{"The document \"Plan\" could not be opened: " + reason + "."});
  const Prompter::Prompt warning = Prompter::prompts().constLast();
  QCOMPARE(warning.title, window->windowTitle());
  QCOMPARE(warning.window, static_cast<const QWidget *>(window));
  QCOMPARE(texts(*window->mainPane()), (QStringList{"Projects", "Plan"}));
}

namespace {

// Makes the value a key stores for its passcode: the digest first, and the verifier from that. It
// depends on the digest suffix set by the calling test, so the suffix has to be set before this is
// called.
std::string verifierOf(const std::string &passcode) {
  return cryptographer()->makeVerifier(cryptographer()->passwordDigest(passcode));
}

// The next passcode pad gets these digits and Enter; an empty text cancels it. ran tells
// whether a pad came.
void typeNextPasscode(const QString &digits, bool *ran) {
  // The lambda keeps the digits by value but ran as a pointer, so the variable behind it has to
  // live until the pad has come up. Another dialog in its place sets it to false.
  Prompter::setNextDialog([digits, ran](QDialog &dialog) {
    *ran = qobject_cast<PasscodeDialog *>(&dialog) != nullptr;
    // Rejects the pad without pressing a button, as closing it would.
    if (digits.isEmpty())
      return int(QDialog::Rejected);
    // The buttons are found in the order they were added: 1 to 9 at the indexes 0 to 8, Enter at 9
    // and 0 at 10. The passcode "13" thus clicks the indexes 0 and 2 and then 9.
    const QList<QPushButton *> pad = dialog.findChildren<QPushButton *>();
    for (QChar digit : digits)
      pad[digit == QLatin1Char('0') ? 10 : digit.digitValue() - 1]->click();
    pad[9]->click();
    // The pad decides by itself whether the passcode is right, so its own result is passed on and
    // not a fixed Accepted.
    return dialog.result();
  });
}

}  // namespace

void TestDocumentBrowserView::refusedFolderKeyGetsNoShortcutNorSearch_data() {
  QTest::addColumn<QString>("from");   // "list": the main pane's key item; "shortcut": its side entry
  QTest::addColumn<QString>("typed");  // on the passcode pad; empty: cancelled
  QTest::newRow("pad cancelled, from the list") << "list"
                                                << "";
  // The key's passcode is 13, so these digits are complete but wrong.
  QTest::newRow("wrong passcode, from the list") << "list"
                                                 << "14";
  QTest::newRow("pad cancelled, from the shortcut") << "shortcut"
                                                    << "";
}

// A folder key whose checks or passcode were refused lists nothing, gets no shortcut, and
// cannot be searched; the same key opened with its passcode gets both.
void TestDocumentBrowserView::refusedFolderKeyGetsNoShortcutNorSearch() {
  QFETCH(QString, from);
  QFETCH(QString, typed);
  // Verifiers are made and checked with the same suffix, so it is set before the key gets its
  // passcode below.
  QVERIFY(cryptographer()->setPasswordDigestSuffix("5AD91CD99721CFE06995294A189883E1"));
  DocumentBrowserView *window = newWindow();
  m_bus->scriptEmptyListings();
  FolderKey key = folderKey(44, "Shared");
  // View and search, 0x41: the key may be searched by its permissions, so a disabled search below
  // can only come from the refused opening.
  key.mutable_folder_key_security_descriptor()->set_permissions(0x41);
  key.mutable_folder_key_security_descriptor()->set_password(verifierOf("13"));
  QAction *search = action(window, "FolderDocumentSearchItem");
  MainPaneListWidget *pane = window->mainPane();
  bool padRan = false;

  if (from == QLatin1String("shortcut")) {
    // Opened once with its passcode: the shortcut comes, and the search with it.
    pane->addFolderKeyItem(key);
    typeNextPasscode(QStringLiteral("13"), &padRan);
    emit pane->itemActivated(pane->item(0));
    QVERIFY(padRan);
    QVERIFY(itemWithText(window->sidePane(), QStringLiteral("Shared")) != nullptr);
    QVERIFY(search->isEnabled());
    // The same key is opened a second time through its shortcut and asks for the passcode again;
    // having been opened before does not count.
    typeNextPasscode(typed, &padRan);
    m_bus->sent.clear();
    clickSide(window, QStringLiteral("Shared"));
  } else {
    pane->addFolderKeyItem(key);
    typeNextPasscode(typed, &padRan);
    m_bus->sent.clear();
    emit pane->itemActivated(pane->item(0));
    // The shortcut comes with a successful opening, so the side pane must not have one here.
    QVERIFY(itemWithText(window->sidePane(), QStringLiteral("Shared")) == nullptr);
  }
  QVERIFY(padRan);
  // The passcode is checked in the window before anything is listed, so a refused key causes no
  // request.
  QVERIFY(m_bus->sent.empty());
  QVERIFY(!search->isEnabled());
  // Selecting the entry again does not bring the search back, nor does calling it.
  if (from == QLatin1String("shortcut"))
    window->folderKeyShortcutItemSelected(key);
  QVERIFY(!search->isEnabled());
  bool searched = false;
  Prompter::setNextDialog([&](QDialog &) {
    searched = true;
    return int(QDialog::Accepted);
  });
  // Called directly, past the disabled action, so the slot needs its own check. The handler above
  // would note a dialog if one came.
  window->folderDocumentSearch();
  QVERIFY(!searched);
  QVERIFY(m_bus->sent.empty());
}

void TestDocumentBrowserView::folderKeySearchClearsMarksOfOpenedKeysOnly_data() {
  QTest::addColumn<QString>("outcome");  // of the chosen key's opening
  QTest::addColumn<bool>("cleared");
  QTest::newRow("document came") << "document" << true;
  QTest::newRow("select found no document") << "empty" << false;
  QTest::newRow("select refused") << "refused" << false;
  QTest::newRow("pad cancelled") << "cancelled" << false;
}

// A key chosen in the folder-key search loses its "not yet opened" mark only when its
// document arrived.
void TestDocumentBrowserView::folderKeySearchClearsMarksOfOpenedKeysOnly() {
  QFETCH(QString, outcome);
  QFETCH(bool, cleared);
  QVERIFY(cryptographer()->setPasswordDigestSuffix("5AD91CD99721CFE06995294A189883E1"));
  DocumentBrowserView *window = newWindow();
  m_bus->scriptEmptyListings();
  FolderKey shared = folderKey(44, "Shared");
  shared.mutable_folder_key_security_descriptor()->set_permissions(0x41);
  window->mainPane()->addFolderKeyItem(shared);
  // The folder key has no passcode here, so it opens at once and becomes the key whose documents
  // the search covers.
  emit window->mainPane()->itemActivated(window->mainPane()->item(0));
  QVERIFY(itemWithText(window->sidePane(), QStringLiteral("Shared")) != nullptr);

  DocumentKey chosen = documentKey(91, "Inside");
  chosen.set_document_key_properties(1);
  // A passcode on the chosen key brings up the pad; in the other rows none may come, which the
  // check of padRan after the search confirms.
  if (outcome == QLatin1String("cancelled"))
    chosen.mutable_document_key_security_descriptor()->set_password(verifierOf("13"));
  SelectDocumentReply selected;
  if (outcome != QLatin1String("empty"))
    *selected.add_document() = document(91, 44, "Inside");
  // The scripted body still holds the document in the refused row. The ercode has to outweigh it,
  // or the mark would be cleared for a key that did not open.
  m_bus->script(common::SelectDocument, common::OpenDocumentKey, selected.SerializeAsString(),
                outcome == QLatin1String("refused") ? common::ServiceBadDocumentKeyIdEr : common::NoEr);
  // This answers the first dialog, the search. In the cancelled row a second handler is queued
  // after it for the passcode pad, so the order of the two calls has to match the order in which
  // the dialogs appear.
  Prompter::setNextDialog([&](QDialog &dialog) {
    // The search found the key, and the user chose it.
    auto *results = dialog.findChild<QTableWidget *>();
    if (qobject_cast<FolderKeyDocumentSearchDialog *>(&dialog) == nullptr || results == nullptr)
      return int(QDialog::Rejected);
    results->setRowCount(1);
    auto *row = new QTableWidgetItem(QStringLiteral("Inside"));
    row->setData(DocumentKeyDataRole, QVariant::fromValue(chosen));
    results->setItem(0, 0, row);
    row->setSelected(true);
    return int(QDialog::Accepted);
  });
  bool padRan = false;
  if (outcome == QLatin1String("cancelled"))
    typeNextPasscode(QString(), &padRan);
  m_bus->sent.clear();
  window->folderDocumentSearch();
  QCOMPARE(padRan, outcome == QLatin1String("cancelled"));
  std::size_t updates = 0;
  // The requests are counted by kind, because the select of the document is recorded as well in
  // every row but the cancelled one.
  for (const Sent &each : m_bus->sent)
    if (each.major == common::UpdateDocumentKey)
      ++updates;
  QCOMPARE(updates, std::size_t(cleared ? 1 : 0));
}

// Supplies main(). The moc output is included here because the Q_OBJECT class is declared in this
// source and not in a header. The methods defined after it are members like the others, declared
// in the class above.
QTEST_MAIN(TestDocumentBrowserView)
#include "tst_documentbrowserview.moc"

void TestDocumentBrowserView::folderDocumentSearch_data() {
  QTest::addColumn<QString>("side");         // the side-pane entry selected
  QTest::addColumn<quint32>("permissions");  // of the folder key, when a key is selected
  QTest::addColumn<bool>("enabled");
  QTest::addColumn<QString>("dialog");  // the search dialog the slot runs; empty: none

  QTest::newRow("home folder") << "HomeFolder" << 0u << true << "FolderDocumentSearchDialog";
  QTest::newRow("home groups") << "HomeGroups" << 0u << false << "";
  // 0x41 has the search bit, bit 6, beside the view bit; 0x01 in the next row is viewing alone,
  // which leaves the action disabled.
  QTest::newRow("folder key that may be searched") << "Shared" << 0x41u << true << "FolderKeyDocumentSearchDialog";
  QTest::newRow("folder key without search") << "Shared" << 0x01u << false << "FolderKeyDocumentSearchDialog";
}

// The search follows the side pane: the user's own folders, and folder keys that allow it.
void TestDocumentBrowserView::folderDocumentSearch() {
  QFETCH(QString, side);
  QFETCH(quint32, permissions);
  QFETCH(bool, enabled);
  QFETCH(QString, dialog);
  DocumentBrowserView *window = newWindow();
  FolderKey key = folderKey(44, "Shared");
  key.mutable_folder_key_security_descriptor()->set_permissions(permissions);
  m_bus->script(common::SelectGroupKey, common::NoOp, SelectGroupKeyReply().SerializeAsString());
  m_bus->script(common::SelectFolderKey, common::ListFolderKeys, SelectFolderKeyReply().SerializeAsString());
  m_bus->script(common::SelectDocumentKey, common::ListDocumentKeys, SelectDocumentKeyReply().SerializeAsString());
  // The shortcut has to exist before it can be clicked; the home entries are in the side pane from
  // the start.
  if (side == QLatin1String("Shared"))
    emit window->addFolderKeyShortcutItem(key);
  if (side == QLatin1String("HomeFolder"))
    showHome(window, {}, {});
  else
    clickSide(window, side);
  // Works the action states out for an empty selection in the main pane, the state in which the
  // search may be enabled at all.
  window->noItemSelected();
  if (side == QLatin1String("Shared"))
    window->folderKeyShortcutItemSelected(key);
  QAction *search = action(window, "FolderDocumentSearchItem");
  QCOMPARE(search->isEnabled(), enabled);

  m_bus->sent.clear();
  QString shown;
  Prompter::setNextDialog([&](QDialog &asked) {
    // The class name tells which of the two search dialogs came up: the one for the user's own
    // folders or the one for a folder key. It stays empty when no dialog is shown, as for the
    // groups.
    shown = QString::fromLatin1(asked.metaObject()->className());
    return int(QDialog::Accepted);
  });
  window->folderDocumentSearch();
  QCOMPARE(shown, dialog);
  // Nothing was chosen in the dialog: nothing is opened.
  QVERIFY(m_bus->sent.empty());
}
