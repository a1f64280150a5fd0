// The message browser window and its panes against scripted bus replies: listing the Messages
// item and folders, two windows side by side, a new message through the create-message
// dialog, moving by drop, deleting, the permission rows and saving edited permissions, the
// preview and opening a message, and the pictures a previewed body may show. The message
// viewer's direct selects are answered in-process.

#include "picturesources.h"
#include "tests/testsupport/fitting.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/testsupport.h"
#include "view/messagebrowsermainpanetreeview.h"
#include "view/messagebrowsersidepanetreewidget.h"
#include "view/messagebrowserview.h"
#include "view/writereadback.h"
#include "model/messageitemmodel.h"
#include "model/treeitem.h"
#include "core/messagereader.h"
#include "core/securitydescriptorbits.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "gui/lib/settings.h"
#include "gui/widgets/textreader.h"

#include "deletemessagefolderrequest.pb.h"

#include <map>
#include "deletemessagerequest.pb.h"
#include "deletemessagereply.pb.h"
#include "insertmessagefolderreply.pb.h"
#include "insertmessagefolderrequest.pb.h"
#include "insertmessagereply.pb.h"
#include "insertmessagerequest.pb.h"
#include "openmessagerequest.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectmessagefolderreply.pb.h"
#include "selectmessagefolderrequest.pb.h"
#include "selectmessagereply.pb.h"
#include "selectmessagerequest.pb.h"
#include "selectmessageuserreply.pb.h"
#include "selectuserreply.pb.h"
#include "updatemessagefolderrequest.pb.h"
#include "updatemessagereply.pb.h"
#include "updatemessagerequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStateMachine>
#include <QStatusBar>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

// Registers the enum as a Qt metatype so that addColumn and QFETCH can carry it through the data
// tables of deleteMessage and saveAllAsksFirst. The macro specialises a template of Qt's, so it
// has to stand at global scope, outside the unnamed namespace, and before its first use.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {

// The user the session runs as: init puts this id into the registry, and the where clauses the
// tests expect spell it out as 100001. message() names this author Ann Able and any other author
// Bob Baker.
constexpr std::uint32_t Me = 100001;
constexpr std::uint32_t Other = 100002;
// Id of the one top-level folder in the starting data. Messages 12 and 13 are filed in it, message
// 11 in none, and folder 6 hangs below it.
constexpr std::uint32_t Projects = 5;
// Bits 0, 1, 2, 7, 8 and 9 are set. Tests that edit rights pick bits with a known start: setting
// bit 3 gives 0x38F, setting bit 6 gives 0x3C7, and clearing bit 0 gives 0x386.
constexpr std::uint32_t StartingRights = 0x387;  // view, 1, 2, search, reply, reply to all

// The record a listed row keeps.
vorn::Message recordAt(MessageBrowserView *window, const QModelIndex &viewIndex) {
  // The tests hold indexes of the view's sorting proxy, while storedMessageAt takes an index of
  // the source model. Without the mapping a sorted list would give the record of another row.
  return window->mainPane()->storedMessageAt(window->mainPane()->proxyModel()->mapToSource(viewIndex));
}

// Serialises a protobuf record. The scripted servers use it for reply bodies, and the tests use it
// to compare whole records, so that a field nobody named in a check still makes the comparison
// fail when it differs.
template <class Record>
std::string bytes(const Record &record) {
  std::string out;
  record.SerializeToString(&out);
  return out;
}

// Builds a complete record as a listing would return it. Properties are 0, so the message counts
// as opened; a test that needs the unopened mark sets it afterwards. The author id decides the
// name, and the body is never empty, which the drag test relies on.
vorn::Message message(std::uint32_t id, std::uint32_t author, std::uint32_t folder, const char *subject,
                      const char *created, vorn::Message::rfield relation = vorn::Message::PARENT_RELATION_DEFAULT) {
  vorn::Message m;
  m.set_message_id(id);
  m.set_message_user_id(author);
  m.set_message_user_first_name(author == Me ? "Ann" : "Bob");
  m.set_message_user_last_name(author == Me ? "Able" : "Baker");
  m.set_message_message_folder_id(folder);
  m.set_message_parent_relation(relation);
  m.set_message_subject(subject);
  m.set_message_properties(0);
  m.set_message_creation_date(created);
  // With this date the Modified column stays blank, which previewThenOpen checks after a received
  // message was opened. A test that wants a date shown there sets another one.
  m.set_message_modification_date("1753-01-01 00:00:00.000000000000");
  m.set_message_body("<p>body</p>");
  m.mutable_message_security_descriptor()->set_permissions(StartingRights);
  return m;
}

// Builds a folder owned by the session's user. A parent of 0 puts it at the top level, which is
// the parent the window's folder select asks for; another parent makes it a nested folder.
MessageFolder folder(std::uint32_t id, std::uint32_t parent, const char *name) {
  MessageFolder f;
  f.set_message_folder_id(id);
  f.set_message_folder_user_id(Me);
  f.set_message_folder_parent_id(parent);
  f.set_message_folder_name(name);
  return f;
}

// The server behind the bus: what it holds, what it was sent, and how it answers.
struct ScriptedBus {
  // One request as it left a window. The bytes stay unparsed, since the two opcodes decide which
  // protobuf type they hold. The window is kept because in tests with two browsers it matters
  // which one sent the request.
  struct Sent {
    common::Opcode major;
    common::Opcode minor;
    std::string request;
    MessageBrowserView *window;
  };
  // Answered whole to a folder select, whatever its where clause says. The nested folder therefore
  // comes back too, and it is the window that must not show it under the Messages item.
  std::vector<MessageFolder> folders;
  // The answer to the select that joins vorn_message_user, unfiltered by folder. A window showing
  // one folder has to drop the rest itself.
  std::vector<vorn::Message> received;
  // The answer to the select of the user's own messages. A stored insert is appended here, so
  // later listings see it, and so does the lookup that newMessageFailures scripts on the direct
  // server.
  std::vector<vorn::Message> authored;
  // Grows in sending order and includes local requests that get no answer here. Tests clear it
  // after their setup, so that the counts that follow cover just the action under test.
  std::vector<Sent> sent;
  // Borrowed pointers in the order of attaching. The test class owns the windows: cleanup deletes
  // them, and the next init replaces the whole bus, so no request may be delivered between the
  // two.
  std::vector<MessageBrowserView *> windows;
  // Refuses a deletion with a database error whose body carries a diagnostic record. messageGone
  // refuses with an empty body instead, and deleteMessage expects the window to warn in that
  // second case alone.
  bool refuseDeletes = false;
  common::Ercode messageGone = common::NoEr;           // how deletes and updates are refused, NoEr: they are not
  bool loseMessageWrites = false;                      // deletes and updates get no reply back
  common::Ercode listingFailure = common::NoEr;        // how the message selects fail, NoEr: they do not
  common::Ercode folderListingFailure = common::NoEr;  // and the select of the message folders
  std::string receivedTail;                            // bytes put after the received messages' reply
  // Starts above the ids of the starting data and of the earlier message 400, so an id of 500 or
  // more marks something created during the test. Folder and message inserts draw from the same
  // counter.
  std::uint32_t nextId = 500;
  // How the next inserts of a message end, first first; an empty queue answers them all.
  // UnansweredAfterStoring: stored, and no reply at all, not even a failed one, reaches the
  // windows.
  enum Insert { Answered, Refused, Unreached, LostAfterStoring, LostBeforeStoring, UnansweredAfterStoring };
  // Unreached reports that no reply came, so nothing can have been stored; the two Lost outcomes
  // report an unknown outcome, and the window has to read back to learn which of them happened.
  // Consumed from the front, one for each insert request.
  std::vector<Insert> inserts;

  // Joins a window to the bus. Sender and receiver live in one thread, so the connection is
  // direct: emitting deliverRequest runs deliver and handles the replies before the emit returns,
  // and the tests can check results without waiting. With the window as context, the connection
  // ends when the window is deleted.
  void attach(MessageBrowserView *window) {
    windows.push_back(window);
    QObject::connect(window, &AbstractViewWindow::deliverRequest, window,
                     [this, window](common::Opcode major, common::Opcode minor, const std::string &request) {
                       deliver(window, major, minor, request);
                     });
  }

  // Returns copies in sending order. They stay usable after sent is cleared or grows, which
  // references into the vector would not.
  std::vector<Sent> sentOf(common::Opcode major) const {
    std::vector<Sent> found;
    for (const Sent &each : sent) {
      if (each.major == major)
        found.push_back(each);
    }
    return found;
  }

  // Records the request, works out an error code and a reply body for it, and hands both to the
  // attached windows along with the original request, from which a window can tell whether the
  // exchange was its own. Where clauses are not evaluated; a test that cares about them reads them
  // from the recorded requests.
  void deliver(MessageBrowserView *window, common::Opcode major, common::Opcode minor, const std::string &request) {
    sent.push_back({major, minor, request, window});
    // Returns after the recording above and before any reply is made. Tests can therefore count
    // such requests in sent, while the windows get nothing back for them.
    if (major > 0x7f000000)
      return;  // local requests go to the managers, not to the server
    common::Ercode majorEr = common::NoEr;
    std::string reply;
    switch (major) {
    case common::SelectMessageFolder: {
      SelectMessageFolderReply r;
      for (const MessageFolder &f : folders)
        *r.add_message_folder() = f;
      reply = bytes(r);
      // The error replaces the reply that was just built. A failure that still carried folders
      // would let a window list them and hide a missing error check.
      if (folderListingFailure != common::NoEr) {
        majorEr = folderListingFailure;
        reply.clear();
      }
      break;
    }
    case common::SelectMessage: {
      const auto select = parsed<vorn::SelectMessageRequest>(request);
      // Tells the two message selects apart by their tables. The received form joins
      // vorn_message_user; the authored form names "vorn_message JOIN vorn_user ON message_user_id
      // = user_id", which does not contain that text.
      const bool receivedForm = select.table_name(0).find("vorn_message_user") != std::string::npos;
      vorn::SelectMessageReply r;
      for (const vorn::Message &m : receivedForm ? received : authored)
        *r.add_message() = m;
      reply = bytes(r);
      // Added after the complete serialised reply, so the records in front of it are well formed.
      // The test can then see that a window drops the whole reply and does not keep the part that
      // was readable.
      if (receivedForm)
        reply += receivedTail;
      // Hits both message selects, since the check stands after the two forms have joined again.
      // One listing thus fails twice, and failedListingSaysWhy expects a single message for it.
      if (listingFailure != common::NoEr) {
        majorEr = listingFailure;
        reply.clear();
      }
      break;
    }
    case common::InsertMessageFolder: {
      InsertMessageFolderReply r;
      *r.mutable_message_folder() = parsed<InsertMessageFolderRequest>(request).message_folder();
      // The reply echoes the folder as it was sent and adds just the id, so a window can list the
      // new folder from the reply without another select.
      r.mutable_message_folder()->set_message_folder_id(nextId++);
      reply = bytes(r);
      break;
    }
    case common::InsertMessage: {
      // Takes the next scripted outcome and removes it. With {Unreached, Answered} the first
      // insert fails and the second succeeds; a third would find the queue empty and succeed as
      // well.
      const Insert outcome = inserts.empty() ? Answered : inserts.front();
      if (!inserts.empty())
        inserts.erase(inserts.begin());
      vorn::InsertMessageReply r;
      *r.mutable_message() = parsed<vorn::InsertMessageRequest>(request).message();
      // These three outcomes store the message and give it an id and a creation date, as a server
      // would. They differ in what the sender hears: a full reply, an unknown outcome, or nothing.
      if (outcome == Answered || outcome == LostAfterStoring || outcome == UnansweredAfterStoring) {
        r.mutable_message()->set_message_id(nextId++);
        r.mutable_message()->set_message_creation_date("2026-06-01 12:00:00.000000000000");
        authored.push_back(r.message());
      }
      // Leaves deliver before the loop over the windows, so not even the failure is reported. The
      // message is already in authored, and a later lookup can find it.
      if (outcome == UnansweredAfterStoring)
        return;
      reply = bytes(r);
      // A refusal keeps its body, while the outcomes below clear theirs. Nothing was stored and no
      // id was set, so the record in the body is what the sender sent.
      if (outcome == Refused) {
        majorEr = common::DatabaseEr;
      } else if (outcome != Answered) {
        // The two codes lead a window down different paths. After no reply it may offer to send
        // again at once; after an unknown outcome it first has to look whether the message exists,
        // or a retry could create it twice.
        majorEr = outcome == Unreached ? common::ServiceNoReplyEr : common::ServiceOutcomeUnknownEr;
        reply.clear();
      }
      break;
    }
    case common::UpdateMessage: {
      vorn::UpdateMessageReply r;
      // A modification date is returned just for the author's own update. A recipient's update,
      // such as clearing the unopened mark of message 12, changes that user's row alone, so the
      // reply has no date and the Modified column keeps its text.
      if (parsed<vorn::UpdateMessageRequest>(request).message().message_user_id() == Me)
        r.set_message_modification_date("2026-06-02 08:30:00.000000000000");
      if (messageGone != common::NoEr) {
        majorEr = messageGone;
        r.Clear();
      }
      // Checked after messageGone and overrides it: with both set an update ends as unknown. In
      // the deletion below the first match wins, so there messageGone would prevail.
      if (loseMessageWrites) {
        majorEr = common::ServiceOutcomeUnknownEr;
        r.Clear();
      }
      reply = bytes(r);
      break;
    }
    case common::DeleteMessage: {
      vorn::DeleteMessageReply r;
      // The codes fill the diagnostic record, which is what makes this refusal differ from the
      // others. The first match of this chain decides, so refuseDeletes outranks messageGone and
      // loseMessageWrites.
      if (refuseDeletes) {
        majorEr = common::DatabaseEr;
        r.mutable_sql_diag_rec()->set_sqlc(-532);
        r.mutable_sql_diag_rec()->set_sqls("23504");
      } else if (messageGone != common::NoEr) {
        majorEr = messageGone;
      } else if (loseMessageWrites) {
        majorEr = common::ServiceOutcomeUnknownEr;
      }
      reply = bytes(r);
      break;
    }
    // Requests without a case, such as renaming or deleting a folder, succeed with an empty body.
    // The window then has to take what changed from its own request, which comes back with the
    // reply.
    default:
      break;
    }
    // Every attached window sees every reply, as on the bus.
    const std::vector<MessageBrowserView *> receivers = windows;
    // The loop runs over the copy made above, so a window that attaches while a reply is handled
    // does not disturb the iteration. Windows that did not send the request get the reply too;
    // that is how a folder created in one browser appears in another.
    for (MessageBrowserView *each : receivers)
      each->receiveReply(major, minor, request, majorEr, common::NoEr, reply);
  }
};

// Whether the window would still take a reply to one of the requests sent so far for its own.
bool claimsASentRequest(const ScriptedBus &bus, const MessageBrowserView *window) {
  // A request counts as claimed as long as isOwnRequest still says yes to it. After an exchange
  // has ended this should be false for the whole history, or the window would take a later reply
  // of the same form for its own.
  return std::any_of(bus.sent.cbegin(), bus.sent.cend(), [window](const ScriptedBus::Sent &each) {
    return window->isOwnRequest(each.major, each.minor, each.request);
  });
}

}  // namespace

// QtTest calls init and cleanup around each test function and around each row of its data table,
// so a case starts with fresh settings, servers and data: folder Projects with a nested one, own
// messages 11 and 13, and received message 12. A case opens windows with openWindow, lists with
// selectRoot, clears what was sent and then acts.
class TestMessageBrowser : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  // QtTest finds these slots through the meta-object. A slot whose name ends in _data is not a
  // test; it fills the table for the slot of the same name without the ending, which then runs
  // once for each row.
  void startsWithNothingListed();
  void listingMessages_data();
  void listingMessages();
  void listingFolderAddsOnlyItsMessages();
  void listedRowsShowTheirRecords_data();
  void listedRowsShowTheirRecords();
  void failedListingSaysWhy_data();
  void failedListingSaysWhy();
  void rowsShowRelationUnopenedAndLockedRights();
  void repeatedAddOnlyRefreshes();
  void twoWindows();
  void newMessageThroughTheDialog();
  void newMessageCancelledSendsNothing();
  void newMessageFailures_data();
  void newMessageFailures();
  void folderActions();
  void dropMovesMessage_data();
  void dropMovesMessage();
  void dropsFromOtherProgramsAreRefused();
  void dragCarriesOnlyTheMessageId_data();
  void dragCarriesOnlyTheMessageId();
  void mainPaneDropMovesIntoTheShownFolder_data();
  void mainPaneDropMovesIntoTheShownFolder();
  void deleteMessage_data();
  void deleteMessage();
  void lostMessageWritesAreReadBack_data();
  void lostMessageWritesAreReadBack();
  void deletingFolders();
  void subjectsAndNamesShownAsTyped_data();
  void subjectsAndNamesShownAsTyped();
  void viewPermissionsExpandsRows();
  void permissionsShownUnderTheirOwnMessage_data();
  void permissionsShownUnderTheirOwnMessage();
  void saveEditedPermissions();
  void updatesCarryOnlyTheirChange_data();
  void updatesCarryOnlyTheirChange();
  void saveAllAsksFirst_data();
  void saveAllAsksFirst();
  void previewThenOpen();
  void openingLeavesLaterInsertsToTheirSender();
  void previewShowsOnlyAllowedPictures_data();
  void previewShowsOnlyAllowedPictures();
  void permissionRowForgetsClickedMessage();
  void keyboardDoesNotMoveRows();
  void optionsRoundTripChangesListing();
  void searchRunsTheMessageSearch();
  void panesFindRowsThroughChanges_data();
  void panesFindRowsThroughChanges();
  void columnsFitAtOpeningSize_data();
  void columnsFitAtOpeningSize();

private:
  MessageBrowserView *openWindow();
  void selectRoot(MessageBrowserView *window);
  void selectFolder(MessageBrowserView *window, std::uint32_t folderId);
  // The view index of the listed message with that id; invalid when not listed.
  QModelIndex rowOf(MessageBrowserView *window, std::uint32_t id) const;
  // check counts the rows below the "Permissions" heading, not the permission bits: rows 0 to 8
  // stand for bits 0, 3, 4, 5, 6, 7, 8, 9 and 10, so row 4 is bit 6.
  QModelIndex permissionRow(MessageBrowserView *window, std::uint32_t id, int check) const;
  void click(MessageBrowserView *window, const QModelIndex &index);
  QStringList activeStates(MessageBrowserView *window) const;
  std::vector<std::string> whereClauses(common::Opcode major) const;

  // Lives for the whole run and is declared first, so it is destroyed last, after the members that
  // may still use settings. The settings in it are emptied before each case.
  std::unique_ptr<TemporaryHome> m_home;
  std::unique_ptr<PictureFolder> m_pictures;
  // An installed translator is used by pointer, so it has to live as long as the texts are looked
  // up. As a member it outlasts the cases.
  QTranslator m_translator;
  // Answers selects that do not go over the bus: those of the preview, of a lost write read back,
  // and of a new message looked up. Created anew for each case, so a handler set by one test does
  // not reach the next.
  std::unique_ptr<DirectServer> m_direct;
  // Reset by assignment, not by creating another object, so the address that attach captures stays
  // the same for the life of the test class.
  ScriptedBus m_bus;
  // A QPointer turns null when its window is destroyed by someone else, so the delete in cleanup
  // then does nothing instead of freeing the window twice.
  QList<QPointer<MessageBrowserView>> m_windows;
};

// Runs once, before the first init. The temporary home has to exist before anything reads or
// writes settings. When a QVERIFY fails here, QtTest skips the test functions, which is right
// because the expected texts depend on the loaded translation.
void TestMessageBrowser::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  m_pictures = std::make_unique<PictureFolder>();
  QVERIFY(m_pictures->isValid());
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

// Prepares one case, before any window exists. The user id and the settings have to be in place
// first, because the listing requests the tests compare contain the id and depend on the stored
// options.
void TestMessageBrowser::init() {
  // listingMessages and the options test store an activation mode. Left behind, it would change
  // the where clauses of the cases that follow.
  TemporaryHome::clearSettings();
  // Questions, warnings and dialogs are then recorded and answered by script, so no case stops to
  // wait for a user. An unscripted dialog is rejected, and an unscripted question counts as
  // declined; several tests build on that.
  Prompter::setScripted(true);
  registry()->setUserId(Me);
  // Each case is a session of its own.
  WriteReadBack::UnsettledInserts::session().clear();
  // The viewer's chain select answers no earlier message; its recipient select one user.
  m_direct = std::make_unique<DirectServer>([](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    // This user ends up in the header of a preview: previewThenOpen looks for "Able, Ann" on the
    // To line. Requests of other kinds get an empty chain reply, which means there is no earlier
    // message to show.
    if (request.majorOpcode == common::SelectUser) {
      SelectUserReply users;
      User *user = users.add_user();
      user->set_user_id(Me);
      user->set_user_first_name("Ann");
      user->set_user_last_name("Able");
      reply.body = bytes(users);
    } else {
      reply.body = bytes(vorn::SelectMessageChainReply());
    }
    return reply;
  });
  // A fresh bus forgets the requests, windows, refusals and scripted outcomes of the case before,
  // and its id counter starts at 500 again.
  m_bus = ScriptedBus();
  // The second folder hangs below the first and is there to be left out: the Messages item is
  // expected to get one child, Projects.
  m_bus.folders = {folder(Projects, 0, "Projects"), folder(6, Projects, "Nested")};
  // Together with message 12 the three creation dates fall in January, February and March, so
  // newest first gives 13, 12, 11. One message is in no folder and two are in Projects, which lets
  // folder listings and moves go either way.
  m_bus.authored = {message(11, Me, 0, "Own plain", "2026-01-01 09:00:00.000000000000"),
                    message(13, Me, Projects, "Own forward", "2026-03-01 09:00:00.000000000000",
                            vorn::Message::PARENT_RELATION_FORWARD)};
  vorn::Message received = message(12, Other, Projects, "Received reply", "2026-02-01 09:00:00.000000000000",
                                   vorn::Message::PARENT_RELATION_REPLY);
  // Makes 12 the one unopened message of the starting data. Opening it has to send an update that
  // clears the mark, while opening 11 sends none.
  received.set_message_properties(UnopenedMark);
  m_bus.received = {received};
}

// QtTest calls this after failed cases as well. The windows go first, while the direct server they
// may be using still exists; then the server, and scripted prompting last.
void TestMessageBrowser::cleanup() {
  for (const QPointer<MessageBrowserView> &window : m_windows)
    delete window.data();
  m_windows.clear();
  m_direct.reset();
  Prompter::setScripted(false);
}

// Opens a browser that is ready to be driven: attached to the bus, shown, and with its state
// machine running. cleanup deletes it, so a test must not.
MessageBrowserView *TestMessageBrowser::openWindow() {
  auto *window = new MessageBrowserView();
  m_windows << window;
  // Attached before it is shown, so a request sent during opening would be recorded too. That
  // gives weight to the check in startsWithNothingListed that nothing was sent.
  m_bus.attach(window);
  window->show();
  // Reported but not counted as a failure, since a display may be slow to expose a window and most
  // checks here need no pixels.
  if (!QTest::qWaitForWindowExposed(window))
    qWarning("window not exposed");
  // The action machine starts from the event loop.
  [window] { QTRY_VERIFY(window->actionMachine()->isRunning()); }();
  // On failure QTRY_VERIFY returns from its function without a value, which a function returning a
  // pointer does not allow; hence the lambda above. After a timeout the case is marked as failed,
  // but the window is still returned and the caller goes on.
  return window;
}

// Lists the Messages item. The selection is cleared first because setSelected on an item that is
// already selected signals no change, and a second listing would not start. On return the scripted
// replies have been handled.
void TestMessageBrowser::selectRoot(MessageBrowserView *window) {
  window->sidePane()->clearSelection();
  window->sidePane()->rootItem()->setSelected(true);
}

// Lists one folder. The folder items come from a listing of the Messages item, so selectRoot has
// to run before this. QVERIFY leaves just this helper when the item is missing: the case fails,
// but the caller continues.
void TestMessageBrowser::selectFolder(MessageBrowserView *window, std::uint32_t folderId) {
  QTreeWidgetItem *item = window->sidePane()->messageFolderItem(folderId);
  QVERIFY(item != nullptr);
  window->sidePane()->clearSelection();
  item->setSelected(true);
}

// Searches the top-level rows by the id in the stored record, so the result does not depend on
// sorting. The index belongs to the view's model and goes stale when rows change, which is why
// tests ask again after each step.
QModelIndex TestMessageBrowser::rowOf(MessageBrowserView *window, std::uint32_t id) const {
  QAbstractItemModel *model = window->mainPane()->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (recordAt(window, index).message_id() == id)
      return index;
  }
  return QModelIndex();
}

// Walks from the message row to its first child, the "Permissions" heading, and from there to the
// wanted row. The message has to be listed: Qt models take an invalid parent for the root, so an
// unknown id would start the walk at the first message.
QModelIndex TestMessageBrowser::permissionRow(MessageBrowserView *window, std::uint32_t id, int check) const {
  const QModelIndex message = rowOf(window, id);
  return window->mainPane()->model()->index(check, 0, window->mainPane()->model()->index(0, 0, message));
}

// Sets the current row and emits the signal the view sends for a mouse click, without needing the
// row to be visible or laid out. Two calls for the same row in quick succession preview the
// message and then open it.
void TestMessageBrowser::click(MessageBrowserView *window, const QModelIndex &index) {
  window->mainPane()->setCurrentIndex(index);
  emit window->mainPane()->clicked(index);
}

// Names the active states of the machine that switches the window's actions on and off. The
// configuration is a set without a fixed order, so the tests compare it with lists of one name.
QStringList TestMessageBrowser::activeStates(MessageBrowserView *window) const {
  QStringList names;
  for (QAbstractState *state : window->actionMachine()->configuration())
    names << state->objectName();
  return names;
}

// Reads the first where clause of each recorded select of one kind, in sending order. Besides the
// folder select it takes everything for a message select, so it must not be called with another
// opcode.
std::vector<std::string> TestMessageBrowser::whereClauses(common::Opcode major) const {
  std::vector<std::string> clauses;
  for (const ScriptedBus::Sent &each : m_bus.sentOf(major)) {
    if (major == common::SelectMessageFolder)
      clauses.push_back(parsed<SelectMessageFolderRequest>(each.request).sql_clauses().where_clause(0));
    else
      clauses.push_back(parsed<vorn::SelectMessageRequest>(each.request).sql_clauses().where_clause(0));
  }
  return clauses;
}

// Checks a new window before anything is selected: item-related actions are off, both panes are
// empty and no request went out. Refresh then has to start the first listing by itself.
void TestMessageBrowser::startsWithNothingListed() {
  MessageBrowserView *window = openWindow();
  QCOMPARE(window->windowTitle(), QStringLiteral("Message Browser [localhost]"));
  QCOMPARE(activeStates(window), QStringList{"StartState"});
  for (const char *text : {"Message Folder...", "Message...", "Save", "Save All...", "Edit Message Folder...",
                           "Edit Message...", "Delete Message Folder...", "Delete Message...", "View Permissions"})
    QVERIFY2(!actionNamed(window, QString::fromLatin1(text))->isEnabled(), text);
  QVERIFY(actionNamed(window, QStringLiteral("Search Messages..."))->isEnabled());
  QVERIFY(actionNamed(window, QStringLiteral("Refresh"))->isEnabled());
  QCOMPARE(window->sidePane()->rootItem()->text(0), QStringLiteral("Messages"));
  QCOMPARE(window->sidePane()->rootItem()->childCount(), 0);
  QCOMPARE(window->mainPane()->model()->rowCount(), 0);
  QVERIFY(m_bus.sent.empty());

  // Refresh with nothing selected shows the panes, which selects the Messages item.
  actionNamed(window, QStringLiteral("Refresh"))->trigger();
  QVERIFY(window->sidePane()->rootItem()->isSelected());
  // One listing makes two selects, one for received messages and one for the user's own, because
  // they come from different tables.
  QCOMPARE(m_bus.sentOf(common::SelectMessage).size(), std::size_t{2});
  QCOMPARE(activeStates(window), QStringList{"MessagesState"});
}

// An invalid QVariant stands for a setting that was never written. Mode 1 adds a folder condition
// to both selects; the value 7, which is no valid mode, has to give the same clauses as no
// setting.
void TestMessageBrowser::listingMessages_data() {
  QTest::addColumn<QVariant>("mode");
  QTest::addColumn<QString>("receivedWhere");
  QTest::addColumn<QString>("authoredWhere");
  QTest::newRow("all messages (no setting)") << QVariant() << "message_user_user_id = 100001"
                                             << "message_user_id = 100001";
  QTest::newRow("messages in no folder") << QVariant(1)
                                         << "message_user_user_id = 100001 AND message_user_message_folder_id = 0"
                                         << "message_user_id = 100001 AND message_message_folder_id = 0";
  QTest::newRow("a wrong value lists all") << QVariant(7) << "message_user_user_id = 100001"
                                           << "message_user_id = 100001";
}

// Checks the requests of a listing and then the rows made from the replies. The scripted server
// ignores where clauses, so three rows appear in mode 1 too; the mode shows in the requests alone.
void TestMessageBrowser::listingMessages() {
  QFETCH(QVariant, mode);
  QFETCH(QString, receivedWhere);
  QFETCH(QString, authoredWhere);
  // Written before the window is opened, and left out for the row without a setting, so that case
  // really runs on the default.
  if (mode.isValid())
    Settings().setValue(QStringLiteral("MessageBrowser/Options/ActivationMode"), mode);
  MessageBrowserView *window = openWindow();
  selectRoot(window);

  QCOMPARE(whereClauses(common::SelectMessageFolder),
           std::vector<std::string>{"message_folder_user_id = 100001 AND message_folder_parent_id = 0"});
  // The order is part of what is checked: the select for received messages goes out first, the one
  // for the user's own second. Other tests rely on it when they take the last clause for the
  // authored one.
  const std::vector<ScriptedBus::Sent> selects = m_bus.sentOf(common::SelectMessage);
  QCOMPARE(selects.size(), std::size_t{2});
  const auto receivedSelect = parsed<vorn::SelectMessageRequest>(selects[0].request);
  const auto authoredSelect = parsed<vorn::SelectMessageRequest>(selects[1].request);
  QCOMPARE(receivedSelect.table_name(0), std::string("vorn_message JOIN vorn_message_user ON message_id = "
                                                     "message_user_message_id JOIN vorn_user ON message_user_id = "
                                                     "user_id"));
  QCOMPARE(authoredSelect.table_name(0), std::string("vorn_message JOIN vorn_user ON message_user_id = user_id"));
  QCOMPARE(QString::fromStdString(receivedSelect.sql_clauses().where_clause(0)), receivedWhere);
  QCOMPARE(QString::fromStdString(authoredSelect.sql_clauses().where_clause(0)), authoredWhere);
  QCOMPARE(receivedSelect.sql_clauses().order_by_clause(0), std::string("message_creation_date DESC"));
  QCOMPARE(receivedSelect.message_columns().message_user_last_name(), std::string("user_last_name"));
  QCOMPARE(receivedSelect.message_columns().message_security_descriptor().permissions(),
           std::string("message_security_descriptor..permissions"));
  QVERIFY(!receivedSelect.message_columns().has_sys_start());

  // One folder item (the nested folder has none); every message, newest first.
  QCOMPARE(window->sidePane()->rootItem()->childCount(), 1);
  QCOMPARE(window->sidePane()->rootItem()->child(0)->text(0), QStringLiteral("Projects"));
  QAbstractItemModel *model = window->mainPane()->model();
  // The messages filed in Projects are listed as well, and messages of the two replies are merged
  // into one order by creation date.
  QCOMPARE(model->rowCount(), 3);
  QCOMPARE(model->index(0, 1).data().toString(), QStringLiteral("Own forward"));
  QCOMPARE(model->index(1, 1).data().toString(), QStringLiteral("Received reply"));
  QCOMPARE(model->index(2, 1).data().toString(), QStringLiteral("Own plain"));
  QCOMPARE(window->mainPane()->header()->sortIndicatorSection(), 2);
  QCOMPARE(window->mainPane()->header()->sortIndicatorOrder(), Qt::DescendingOrder);

  QCOMPARE(activeStates(window), QStringList{"MessagesState"});
  QVERIFY(actionNamed(window, QStringLiteral("Message..."))->isEnabled());
  QVERIFY(!actionNamed(window, QStringLiteral("Edit Message..."))->isEnabled());
  QVERIFY(!actionNamed(window, QStringLiteral("Edit Message Folder..."))->isEnabled());
  // Both message selects and the folder select have been answered, so the window must have let go
  // of them. A claim left over would make it treat another window's later reply as its own.
  QVERIFY(!claimsASentRequest(m_bus, window));
}

// A listing that fails is not left looking like an empty list: the window says why, once
// for its two selects.
void TestMessageBrowser::failedListingSaysWhy_data() {
  // The failing select is either the one for folders or the pair for messages, and the wording
  // differs between them. The error code decides the reason given after the colon.
  QTest::addColumn<int>("failure");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("folders");  // the select of the message folders fails, else those of the messages
  QTest::newRow("reply past the part limit")
      << int(common::ServiceReplyTooLongEr)
      << "The messages could not be listed: the server's reply is larger than the part limit "
         "(NetworkSettings/MaxPartBytes)."
      << false;
  QTest::newRow("no reply") << int(common::ServiceNoReplyEr)
                            << "The messages could not be listed: no reply was received from the server." << false;
  QTest::newRow("message folders, no reply")
      << int(common::ServiceNoReplyEr)
      << "The message folders could not be listed: no reply was received from the server." << true;
}

void TestMessageBrowser::failedListingSaysWhy() {
  QFETCH(int, failure);
  QFETCH(QString, text);
  QFETCH(bool, folders);
  (folders ? m_bus.folderListingFailure : m_bus.listingFailure) = common::Ercode(failure);
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  // When just the folder select fails, the message selects still succeed and may fill the list, so
  // the empty list is checked for failing message selects alone.
  if (!folders)
    QCOMPARE(window->mainPane()->model()->rowCount(), 0);
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  // Two message selects fail in one listing, yet the user should be told once. A count of two here
  // would mean that each reply raised its own warning.
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(prompts.first().text, text);

  // Listed again once the server answers: no further word.
  m_bus.listingFailure = common::NoEr;
  // Both failures are cleared whichever was set, so the second listing succeeds. The prompt count
  // has to stay at one, which shows that the earlier failure is not told again.
  m_bus.folderListingFailure = common::NoEr;
  selectRoot(window);
  QVERIFY(window->mainPane()->model()->rowCount() > 0);
  QCOMPARE(Prompter::prompts().size(), 1);
}

// Selects a folder after the Messages item has been listed and checks requests, rows and actions.
// It also shows the difference between choosing a folder and refreshing it: the rows are fetched
// again, but the folder actions go off.
void TestMessageBrowser::listingFolderAddsOnlyItsMessages() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  m_bus.sent.clear();
  selectFolder(window, Projects);

  QVERIFY(m_bus.sentOf(common::SelectMessageFolder).empty());  // folders are not listed again
  QCOMPARE(whereClauses(common::SelectMessage),
           (std::vector<std::string>{"message_user_user_id = 100001 AND message_user_message_folder_id = 5",
                                     "message_message_folder_id = 5"}));
  // The scripted server answers every message: only those filed in the folder are added.
  QCOMPARE(window->mainPane()->model()->rowCount(), 2);
  // Message 11 is in no folder. The server sent it all the same, so its absence shows that the
  // window compares the folder of each record with the one it lists.
  QVERIFY(!rowOf(window, 11).isValid());
  QCOMPARE(window->mainPane()->messageFolderId(), Projects);
  QCOMPARE(activeStates(window), QStringList{"FolderState"});
  QVERIFY(actionNamed(window, QStringLiteral("Edit Message Folder..."))->isEnabled());
  QVERIFY(actionNamed(window, QStringLiteral("Delete Message Folder..."))->isEnabled());

  // Refresh lists the folder again but leaves the folder actions off.
  m_bus.sent.clear();
  actionNamed(window, QStringLiteral("Refresh"))->trigger();
  QCOMPARE(m_bus.sentOf(common::SelectMessage).size(), std::size_t{2});
  // The state after Refresh is the same as for the Messages item, although a folder is listed.
  // That is why the folder actions are off until a folder is selected again.
  QCOMPARE(activeStates(window), QStringList{"MessagesState"});
  QVERIFY(!actionNamed(window, QStringLiteral("Edit Message Folder..."))->isEnabled());
}

// Each listed row shows its record's texts and keeps the record as the reply carried it; a
// message twice in a reply makes one row, with the later copy; listing again shows the new
// copies, and a reply that does not parse lists none of its messages.
void TestMessageBrowser::listedRowsShowTheirRecords_data() {
  // The last column counts rows after the second listing. A broken reply loses received message
  // 12, while the two own messages come in a reply of their own and stay, which leaves 2 of 3.
  QTest::addColumn<int>("copies");   // how often the received message is in the reply
  QTest::addColumn<bool>("broken");  // the second listing's reply ends inside a record
  QTest::addColumn<int>("rows");     // rows after the second listing
  QTest::newRow("once, listed twice") << 1 << false << 3;
  QTest::newRow("twice in the reply") << 2 << false << 3;
  QTest::newRow("second reply broken") << 1 << true << 2;
}

// Lists a record with many fields set, compares it with what the row shows and stores, then
// changes the server's copy and lists again.
void TestMessageBrowser::listedRowsShowTheirRecords() {
  QFETCH(int, copies);
  QFETCH(bool, broken);
  QFETCH(int, rows);
  // Fields that the starting data leaves unset are filled here, so a field lost on the way from
  // the reply into the row would show in the byte comparison further down.
  vorn::Message first = m_bus.received.front();
  first.set_message_user_middle_name("Carl");
  first.set_message_description("described");
  first.set_message_parent_id(7);
  first.set_message_body_format(1);
  first.set_sys_start("2026-02-01 09:00:00.000000000000");
  first.set_message_modification_date("2026-02-03 10:15:00.000000000000");
  // The same id with another subject, without the unopened mark and with other rights. Since it
  // differs in text, mark and check boxes, a row that mixed the two copies would be noticed.
  vorn::Message later = first;
  later.set_message_subject("Later copy");
  later.set_message_properties(0);
  later.mutable_message_security_descriptor()->set_permissions(0x1);
  m_bus.received = {first};
  if (copies == 2)
    m_bus.received.push_back(later);
  MessageBrowserView *window = openWindow();
  selectRoot(window);

  // The model's own formatter supplies the expected dates, so the test does not depend on the
  // locale or on a date format written out here.
  const MessageItemModel::FillTexts texts;
  // Compares one row with one record: sender, subject, dates, the stored bytes by two ways of
  // reading them, and the nine permission rows. A failure inside leaves the lambda alone; the test
  // goes on but is marked as failed.
  const auto check = [&](const vorn::Message &record, const QString &from) {
    const QModelIndex row = rowOf(window, record.message_id());
    QVERIFY(row.isValid());
    QCOMPARE(row.sibling(row.row(), MessageItemModel::FromColumn).data().toString(), from);
    QCOMPARE(row.sibling(row.row(), MessageItemModel::SubjectColumn).data().toString(),
             QString::fromStdString(record.message_subject()));
    QCOMPARE(row.sibling(row.row(), MessageItemModel::CreatedColumn).data().toString(),
             texts.createdText(record.message_creation_date()));
    QCOMPARE(row.sibling(row.row(), MessageItemModel::ModifiedColumn).data(),
             texts.modifiedText(record.message_modification_date()));
    // Whole records are compared as hex text, which covers fields without a column of their own
    // and stays readable when a comparison fails.
    const QByteArray expected = QByteArray::fromStdString(bytes(record)).toHex();
    QCOMPARE(QByteArray::fromStdString(bytes(recordAt(window, row))).toHex(), expected);
    QCOMPARE(QByteArray::fromStdString(bytes(window->mainPane()->listedMessage(record.message_id()).value())).toHex(),
             expected);
    // The permission rows in order: view, copy, text, PDF, print, search, reply, reply to all, forward.
    const unsigned bits[] = {0, 3, 4, 5, 6, 7, 8, 9, 10};
    // Row number and bit number differ, so each row looks up its bit. With rights 0x387 the rows
    // 0, 5, 6 and 7 are checked (bits 0, 7, 8 and 9) and the others are not. The value 2 is
    // Qt::Checked.
    for (int check = 0; check < 9; ++check)
      QCOMPARE(permissionRow(window, record.message_id(), check).data(Qt::CheckStateRole).toInt(),
               (record.message_security_descriptor().permissions() >> bits[check] & 1u) != 0 ? 2 : 0);
  };
  // With two copies in one reply the later one has to win, and the row count stays at three
  // because both have the id 12.
  const vorn::Message shown = copies == 2 ? later : first;
  QCOMPARE(window->mainPane()->model()->rowCount(), 3);
  check(shown, QStringLiteral("Baker, Bob Carl"));
  check(m_bus.authored.front(), MessageItemModel::tr("Me"));
  check(m_bus.authored.back(), MessageItemModel::tr("Me"));

  // Listed again: the server's copy has changed.
  vorn::Message changed = shown;
  changed.set_message_subject("Changed");
  changed.set_message_modification_date("2026-02-04 11:00:00.000000000000");
  m_bus.received = {changed};
  // The reply still begins with the complete changed record. The row has to be missing afterwards,
  // not changed and not left with its old text.
  if (broken)
    m_bus.receivedTail = std::string("\x5a\x05\x50\x01", 4);
  selectRoot(window);
  QCOMPARE(window->mainPane()->model()->rowCount(), rows);
  if (broken)
    QVERIFY(!rowOf(window, changed.message_id()).isValid());
  else
    check(changed, QStringLiteral("Baker, Bob Carl"));
  // The select for the user's own messages had an intact reply, so a broken one beside it must not
  // cost these rows.
  check(m_bus.authored.front(), MessageItemModel::tr("Me"));
}

// Covers what a row shows apart from its texts: the icon for the relation to a parent message,
// bold type for the unopened mark, and whether the rights can be changed.
void TestMessageBrowser::rowsShowRelationUnopenedAndLockedRights() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  // QIcon has no comparison, so both icons are drawn at the same size and their pixels compared.
  const auto iconImage = [](const QIcon &icon) { return icon.pixmap(16, 16).toImage(); };
  const struct {
    std::uint32_t id;
    const char *icon;
  } icons[] = {{11, "mail_out.png"}, {12, "mail_reply.png"}, {13, "mail_forward.png"}};
  for (const auto &expected : icons) {
    const QIcon shown = qvariant_cast<QIcon>(rowOf(window, expected.id).data(Qt::DecorationRole));
    QCOMPARE(iconImage(shown), iconImage(QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(expected.icon))));
  }
  // The unopened received message shows its Modified column bold; the others do not.
  const auto modifiedFont = [&](std::uint32_t id) {
    const QModelIndex row = rowOf(window, id);
    return qvariant_cast<QFont>(row.sibling(row.row(), MessageItemModel::ModifiedColumn).data(Qt::FontRole));
  };
  QVERIFY(modifiedFont(12).bold());
  QVERIFY(!modifiedFont(11).bold());
  // Another user's rights are shown locked; one's own can be changed.
  QAbstractItemModel *model = window->mainPane()->model();
  // Message 12 was written by another user, so its nine rows have no flags at all: they cannot be
  // selected, checked or edited. Message 11 is the user's own, and its rows accept a change.
  for (int check = 0; check < 9; ++check) {
    QCOMPARE(model->flags(permissionRow(window, 12, check)), Qt::ItemFlags());
    QVERIFY(model->flags(permissionRow(window, 11, check)) & Qt::ItemIsUserCheckable);
  }

  // Clicking the row takes the bold away on screen.
  click(window, rowOf(window, 12));
  // One click just previews, and previewThenOpen shows that it sends nothing. The bold goes before
  // any update has been sent, so the font alone does not tell whether the server still holds the
  // mark.
  QVERIFY(!modifiedFont(12).bold());
}

// Announces a message that is already listed, as happens when the same record arrives twice. The
// row has to take the new subject and icon without a second row appearing.
void TestMessageBrowser::repeatedAddOnlyRefreshes() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  vorn::Message again = m_bus.received.front();
  again.set_message_subject("Renamed");
  again.set_message_parent_relation(vorn::Message::PARENT_RELATION_FORWARD);
  again.set_message_user_id(Me);  // a refresh does not unlock the rights
  emit window->addMessageItem(again);
  QCOMPARE(window->mainPane()->model()->rowCount(), 3);
  const QModelIndex row = rowOf(window, 12);
  QCOMPARE(row.sibling(row.row(), MessageItemModel::SubjectColumn).data().toString(), QStringLiteral("Renamed"));
  QCOMPARE(qvariant_cast<QIcon>(row.data(Qt::DecorationRole)).pixmap(16, 16).toImage(),
           QIcon(QStringLiteral(":icons/32x32/mail_forward.png")).pixmap(16, 16).toImage());
  // The repeated record names the session's user as author, and the rights stay locked even so.
  // Whether they can be changed was settled when the row was first made.
  QCOMPARE(window->mainPane()->model()->flags(permissionRow(window, 12, 0)), Qt::ItemFlags());
}

// Two browsers on one bus see each other's replies. A listing must stay with the window that asked
// for it, while a created folder belongs in both.
void TestMessageBrowser::twoWindows() {
  MessageBrowserView *first = openWindow();
  MessageBrowserView *second = openWindow();
  selectRoot(second);
  QCOMPARE(second->mainPane()->model()->rowCount(), 3);

  // A listing in one window fills only that one.
  m_bus.authored.push_back(message(14, Me, 0, "Later", "2026-04-01 09:00:00.000000000000"));
  // The second window was listed before message 14 existed. If it took the replies meant for the
  // first one, its count would rise from 3 to 4 as well.
  selectRoot(first);
  QCOMPARE(first->mainPane()->model()->rowCount(), 4);
  QCOMPARE(second->mainPane()->model()->rowCount(), 3);
  QCOMPARE(second->sidePane()->rootItem()->childCount(), 1);

  // A folder created in one appears in both.
  Prompter::setNextText(QStringLiteral("Archive"));
  actionNamed(first, QStringLiteral("Message Folder..."))->trigger();
  const std::vector<ScriptedBus::Sent> inserts = m_bus.sentOf(common::InsertMessageFolder);
  QCOMPARE(inserts.size(), std::size_t{1});
  const MessageFolder sent = parsed<InsertMessageFolderRequest>(inserts[0].request).message_folder();
  QCOMPARE(sent.message_folder_name(), std::string("Archive"));
  QCOMPARE(sent.message_folder_user_id(), Me);
  // The field has to be present and 0, not just absent: reading an absent field also yields 0, so
  // the value alone would not show the difference.
  QVERIFY(sent.has_message_folder_parent_id() && sent.message_folder_parent_id() == 0);
  QCOMPARE(sent.message_folder_security_descriptor().active(), 1u);
  QCOMPARE(sent.message_folder_security_descriptor().expiration_date(),
           std::string("9999-12-31 00:00:00.000000000000"));
  QVERIFY(!sent.message_folder_security_descriptor().has_active_region());
  QCOMPARE(first->sidePane()->rootItem()->childCount(), 2);
  QCOMPARE(second->sidePane()->rootItem()->childCount(), 2);
}

// Follows a new message from the dialog through the insert to the opening. The creator shows
// Projects, so that folder has to be in the request; the other window shows the Messages item and
// learns of the message from the reply.
void TestMessageBrowser::newMessageThroughTheDialog() {
  MessageBrowserView *creator = openWindow();
  MessageBrowserView *other = openWindow();
  selectRoot(other);
  selectRoot(creator);
  selectFolder(creator, Projects);
  m_bus.sent.clear();

  bool ran = false;
  // The function runs in place of the user once the dialog is open, and its result is taken as the
  // dialog's. ran proves that it was called, since without a dialog the checks on the typed
  // subject would mean nothing.
  Prompter::setNextDialog([&ran](QDialog &dialog) {
    ran = true;
    auto *subject = dialog.findChild<QLineEdit *>(QStringLiteral("messageSubject"));
    // Typed with blanks at both ends on purpose. The request has to carry "Quarterly figures"
    // without them.
    QTest::keyClicks(subject, QStringLiteral("  Quarterly figures "));
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("ok"));
    // OK is accepted only when the button could really have been pressed. A dialog that refused
    // the subject would thus be cancelled here, and the count of inserts would be 0.
    return ok != nullptr && ok->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  actionNamed(creator, QStringLiteral("Message..."))->trigger();
  QVERIFY(ran);

  const std::vector<ScriptedBus::Sent> inserts = m_bus.sentOf(common::InsertMessage);
  QCOMPARE(inserts.size(), std::size_t{1});
  const vorn::Message sent = parsed<vorn::InsertMessageRequest>(inserts[0].request).message();
  QCOMPARE(sent.message_user_id(), Me);
  QCOMPARE(sent.message_message_folder_id(), Projects);
  // As with a new folder, the parent and the relation have to be sent explicitly even though they
  // equal what an absent field would read as.
  QVERIFY(sent.has_message_parent_id() && sent.message_parent_id() == 0);
  QVERIFY(sent.has_message_parent_relation() &&
          sent.message_parent_relation() == vorn::Message::PARENT_RELATION_DEFAULT);
  QCOMPARE(sent.message_subject(), std::string("Quarterly figures"));
  QCOMPARE(sent.message_security_descriptor().permissions(), StartingRights);

  // Both windows list it; only the creator opens it.
  QVERIFY(rowOf(creator, 500).isValid());
  QVERIFY(rowOf(other, 500).isValid());
  const std::vector<ScriptedBus::Sent> opens = m_bus.sentOf(common::OpenMessage);
  // Both windows handle the same insert reply, so an opening by each would give two requests. The
  // message gets id 500, the first one the bus hands out.
  QCOMPARE(opens.size(), std::size_t{1});
  QCOMPARE(opens[0].window, creator);
  QCOMPARE(parsed<vorn::OpenMessageRequest>(opens[0].request).message().message_id(), 500u);
}

void TestMessageBrowser::newMessageCancelledSendsNothing() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  m_bus.sent.clear();
  actionNamed(window, QStringLiteral("Message..."))->trigger();  // the scripted dialog is rejected
  // A rejected dialog ends the action before anything is sent. The empty folder name below is
  // different: the input is accepted, but there is no name to create a folder with.
  QVERIFY(m_bus.sent.empty());
  Prompter::setNextText(QString(), true);  // an empty folder name
  actionNamed(window, QStringLiteral("Message Folder..."))->trigger();
  QVERIFY(m_bus.sent.empty());
}

// A row reads as a small script: what happens to each insert, how many reads fail, and then how
// often the dialog opens, what is told, and how many inserts and lookups go out. lookups counts
// failed ones too.
void TestMessageBrowser::newMessageFailures_data() {
  QTest::addColumn<QList<int>>("inserts");  // how each insert ends
  QTest::addColumn<bool>("earlierAlike");   // the user wrote a message alike before
  QTest::addColumn<int>("failedBounds");    // the first reads of the user's highest message id that fail
  QTest::addColumn<int>("failedLookups");   // the first lookups of the new message that fail
  QTest::addColumn<int>("dialogs");         // times the dialog opens (OK each time but the last)
  QTest::addColumn<QStringList>("warnings");
  QTest::addColumn<int>("insertsSent");
  QTest::addColumn<int>("lookups");
  QTest::addColumn<bool>("opened");

  using Bus = ScriptedBus;
  // Three texts for three degrees of knowledge: surely not created, looked for and not found, and
  // not known. The third must not say that nothing was created, because the message may be stored.
  const QString refused = QStringLiteral("The new message has not been created: %1. Your subject and choices are "
                                         "kept: try again or cancel.");
  const QString notStored = QStringLiteral("The new message has not been created: no reply was received from the "
                                           "server, and it holds no such message. Your subject and choices are kept: "
                                           "try again or cancel.");
  const QString unknown = QStringLiteral(
      "The new message may have been created: no reply was received from the server, and reading your messages back "
      "failed: no reply was received from the server. Your subject and choices are kept; trying again looks for the "
      "message first and creates it only if the server does not have it.");
  // The first insert never reached the server, so there is nothing to look up: one warning, a
  // second dialog, a second insert, and 0 lookups.
  QTest::newRow("server unreachable, then created")
      << QList<int>{Bus::Unreached, Bus::Answered} << false << 0 << 0 << 2
      << QStringList{refused.arg(QStringLiteral("no reply was received from the server"))} << 2 << 0 << true;
  QTest::newRow("refused, then cancelled")
      << QList<int>{Bus::Refused} << false << 0 << 0 << 2 << QStringList{refused.arg(QStringLiteral("database error"))}
      << 1 << 0 << false;
  // The server stored the message, and the first lookup finds it. The user sees no warning and no
  // second dialog, just the opened message after 1 insert and 1 lookup.
  QTest::newRow("reply lost, message stored")
      << QList<int>{Bus::LostAfterStoring} << false << 0 << 0 << 1 << QStringList() << 1 << 1 << true;
  // No reply at all is a lost one too: the message is looked for, found and opened.
  QTest::newRow("no reply at all, message stored")
      << QList<int>{Bus::UnansweredAfterStoring} << false << 0 << 0 << 1 << QStringList() << 1 << 1 << true;
  // The lookup succeeds but finds nothing, so it is known that the first insert was lost. The
  // second dialog may send again, which makes 2 inserts with 1 lookup between them.
  QTest::newRow("reply lost, nothing stored, then created")
      << QList<int>{Bus::LostBeforeStoring, Bus::Answered} << false << 0 << 0 << 2 << QStringList{notStored} << 2 << 1
      << true;
  // The read after the loss fails too: the retry reads first and finds the stored message.
  QTest::newRow("reply and read lost, retry finds it")
      << QList<int>{Bus::LostAfterStoring} << false << 0 << 1 << 2 << QStringList{unknown} << 1 << 2 << true;
  // Lookup 1 fails and the user is told that the outcome is unknown. The retry looks again, finds
  // nothing, and just then sends insert 2: 2 inserts and 2 lookups in all.
  QTest::newRow("reply and read lost, retry finds nothing and creates it")
      << QList<int>{Bus::LostBeforeStoring, Bus::Answered} << false << 0 << 1 << 2 << QStringList{unknown} << 2 << 2
      << true;
  // Both lookups fail, so no second insert is sent although the user tried again. The third dialog
  // is cancelled, and the message stays on the server without being opened.
  QTest::newRow("reply and reads lost, cancelled")
      << QList<int>{Bus::LostAfterStoring} << false << 0 << 2 << 3 << QStringList{unknown, unknown} << 1 << 2 << false;
  // A message written before with the same subject in the same folder is not the new one.
  QTest::newRow("reply lost, nothing stored, an earlier one alike")
      << QList<int>{Bus::LostBeforeStoring, Bus::Answered} << true << 0 << 0 << 2 << QStringList{notStored} << 2 << 1
      << true;
  // Two messages with the same subject are stored, 400 and 500. The one to be opened is the new
  // one, which is told apart by an id above the highest the user had before the insert.
  QTest::newRow("reply lost, message stored, an earlier one alike")
      << QList<int>{Bus::LostAfterStoring} << true << 0 << 0 << 1 << QStringList() << 1 << 1 << true;
  // Without the user's highest message id a lost reply could not be settled: nothing is sent.
  QTest::newRow("highest id unread, then created")
      << QList<int>{Bus::Answered} << true << 1 << 0 << 2
      << QStringList{QStringLiteral("The new message has not been sent: reading your messages before sending it "
                                    "failed: no reply was received from the server. Your subject and choices are "
                                    "kept: try again or cancel.")}
      << 1 << 0 << true;
}

// A new message that failed is never told in silence and never made twice: the dialog opens
// again with the subject typed; after a lost reply the author's messages are read before
// anything is said or sent again, and a stored message is opened.
void TestMessageBrowser::newMessageFailures() {
  // Scripts the bus and the direct server from the row, queues the answers for the dialogs,
  // triggers the action once and then checks the outcome. The whole exchange with its retries runs
  // inside that one trigger.
  QFETCH(QList<int>, inserts);
  QFETCH(bool, earlierAlike);
  QFETCH(int, failedBounds);
  QFETCH(int, failedLookups);
  QFETCH(int, dialogs);
  QFETCH(QStringList, warnings);
  QFETCH(int, insertsSent);
  QFETCH(int, lookups);
  QFETCH(bool, opened);

  for (int each : inserts)
    m_bus.inserts.push_back(ScriptedBus::Insert(each));
  // Id 400 lies below the ids the bus assigns. Folder, subject and parent match the message about
  // to be written, so the id is what sets the two apart.
  if (earlierAlike) {
    vorn::Message earlier = message(400, Me, Projects, "Quarterly figures", "2026-01-01 09:00:00.000000000000");
    earlier.set_message_parent_id(0);
    m_bus.authored.push_back(earlier);
  }
  // Counted in the handler and captured by reference, so these locals have to live as long as the
  // handler can be called in this test.
  int lookupsSeen = 0;
  int boundsSeen = 0;
  // Replaces the default answers of init. Two kinds of message select are recognised by their
  // content, the one for the highest id and the one for the lost message; the rest, such as the
  // selects of a preview, gets an empty reply.
  m_direct->setHandler(
      [this, &lookupsSeen, failedLookups, &boundsSeen, failedBounds](const DirectServer::Request &request) {
        DirectServer::Reply reply;
        if (request.majorOpcode != common::SelectMessage)
          return reply;
        const auto select = parsed<vorn::SelectMessageRequest>(request.body);
        // The aggregate in the id column marks this select. It is answered from the same data as
        // the lookup, so an earlier message 400 yields 400, and without it the result is 13.
        if (select.message_columns().message_id() == "MAX(message_id)") {
          // The user's highest message id, read before the first insert goes out.
          vorn::SelectMessageReply highest;
          std::uint32_t top = 0;
          for (const vorn::Message &each : m_bus.authored)
            top = std::max(top, each.message_id());
          if (top != 0)
            highest.add_message()->set_message_id(top);
          // The first failedBounds calls go unanswered and later ones succeed: with 1, the call
          // seeing 0 is silent and the call seeing 1 is answered. The comparison uses the count
          // before it is raised.
          reply.silent = boundsSeen++ < failedBounds;
          reply.body = bytes(highest);
          return reply;
        }
        if (select.sql_clauses().where_clause(0).find("message_subject = 'Quarterly figures'") == std::string::npos)
          return reply;
        // The same scheme for lookups. The count rises for unanswered lookups as well, so that
        // lookupsSeen can be compared with the lookups column at the end.
        if (lookupsSeen++ < failedLookups) {
          reply.silent = true;
          return reply;
        }
        vorn::SelectMessageReply found;
        // Newest first, and without applying the other conditions of the select. The earlier
        // message 400 is therefore among the results, and the window has to see by itself that it
        // is not the new one.
        for (auto each = m_bus.authored.rbegin(); each != m_bus.authored.rend(); ++each)
          if (each->message_subject() == "Quarterly figures")
            *found.add_message() = *each;
        reply.body = bytes(found);
        return reply;
      });

  MessageBrowserView *window = openWindow();
  selectRoot(window);
  selectFolder(window, Projects);
  m_bus.sent.clear();
  QStringList subjectsShown;
  // The answers are queued before the action starts, since the trigger does not return until the
  // last dialog is closed. One is queued for each dialog that is expected.
  for (int dialog = 0; dialog < dialogs; ++dialog) {
    // Accepts every dialog but the last, and the last one too when the message is to be opened.
    // For three dialogs and opened false this gives accept, accept, cancel.
    const bool accept = dialog + 1 < dialogs || opened;
    Prompter::setNextDialog([&subjectsShown, dialog, accept](QDialog &shown) {
      auto *subject = shown.findChild<QLineEdit *>(QStringLiteral("messageSubject"));
      subjectsShown << subject->text();
      // The subject is typed just once. From the second dialog on it has to be there already,
      // which the texts collected in subjectsShown prove.
      if (dialog == 0)
        QTest::keyClicks(subject, QStringLiteral("Quarterly figures"));
      auto *ok = shown.findChild<QPushButton *>(QStringLiteral("ok"));
      return accept && ok->isEnabled() ? int(QDialog::Accepted) : int(QDialog::Rejected);
    });
  }
  actionNamed(window, QStringLiteral("Message..."))->trigger();

  // Each time the dialog opens again it shows what was typed.
  QCOMPARE(subjectsShown.size(), dialogs);
  for (int dialog = 1; dialog < dialogs; ++dialog)
    QCOMPARE(subjectsShown.at(dialog), QStringLiteral("Quarterly figures"));
  QCOMPARE(warningTexts(), warnings);
  QCOMPARE(int(m_bus.sentOf(common::InsertMessage).size()), insertsSent);
  QCOMPARE(lookupsSeen, lookups);
  // The server never holds two of it.
  int stored = 0;
  for (const vorn::Message &each : m_bus.authored)
    stored += each.message_subject() == "Quarterly figures" ? 1 : 0;
  // The earlier message counts as one. The new one counts when it was opened, or when it was
  // stored and then given up: in the cancelled case with lost reads the sum is 0 + 1 although
  // nothing was opened.
  QCOMPARE(stored, (earlierAlike ? 1 : 0) + (opened ? 1 : (inserts.contains(ScriptedBus::LostAfterStoring) ? 1 : 0)));
  const std::vector<ScriptedBus::Sent> opens = m_bus.sentOf(common::OpenMessage);
  QCOMPARE(opens.size(), std::size_t(opened ? 1 : 0));
  if (opened) {
    const vorn::Message open = parsed<vorn::OpenMessageRequest>(opens[0].request).message();
    QCOMPARE(open.message_subject(), std::string("Quarterly figures"));
    // Ids from 500 up come from inserts of this case. With the earlier message 400 in play this
    // shows that the right one was opened.
    QVERIFY(open.message_id() >= 500u);
    QVERIFY(rowOf(window, open.message_id()).isValid());
  }
}

// Renames a folder and then declines to delete it. The declined question shows that the actions
// follow the attempt, not the result: they go off although the folder is still there.
void TestMessageBrowser::folderActions() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  selectFolder(window, Projects);
  m_bus.sent.clear();

  Prompter::setNextText(QStringLiteral("Plans"));
  actionNamed(window, QStringLiteral("Edit Message Folder..."))->trigger();
  const std::vector<ScriptedBus::Sent> renames = m_bus.sentOf(common::UpdateMessageFolder);
  QCOMPARE(renames.size(), std::size_t{1});
  const MessageFolder renamed = parsed<UpdateMessageFolderRequest>(renames[0].request).message_folder();
  QCOMPARE(renamed.message_folder_id(), Projects);
  QCOMPARE(renamed.message_folder_name(), std::string("Plans"));
  // The update carries the id and the new name but not the owner, so nothing is written back that
  // the user did not change.
  QVERIFY(!renamed.has_message_folder_user_id());
  // The scripted reply to a rename is empty. The new name therefore reaches the item from the
  // request that comes back with the reply.
  QCOMPARE(window->sidePane()->messageFolderItem(Projects)->text(0), QStringLiteral("Plans"));
  const Prompter::Prompt asked = Prompter::prompts().last();
  QCOMPARE(asked.title, QStringLiteral("Edit Message Folder"));
  QCOMPARE(asked.text, QStringLiteral("Message folder name:"));

  // A cancelled deletion sends nothing but still leaves the folder actions off.
  actionNamed(window, QStringLiteral("Delete Message Folder..."))->trigger();
  QVERIFY(m_bus.sentOf(common::DeleteMessageFolder).empty());
  QCOMPARE(activeStates(window), QStringList{"FolderDeletedState"});
  QVERIFY(!actionNamed(window, QStringLiteral("Delete Message Folder..."))->isEnabled());
}

// moved says whether an update is sent, not whether it succeeds: in the refused case it is true,
// and told holds the warning. Each of the other refusals breaks one condition: same folder, wrong
// action, foreign source, or an id that is not listed.
void TestMessageBrowser::dropMovesMessage_data() {
  QTest::addColumn<bool>("ontoFolder");  // else onto the Messages item
  QTest::addColumn<std::uint32_t>("messageId");
  QTest::addColumn<Qt::DropAction>("proposed");
  QTest::addColumn<QString>("source");  // "list": this window's list; "program": another program
  QTest::addColumn<bool>("moved");
  QTest::addColumn<QStringList>("told");  // the server refuses the move when a warning is told
  QTest::newRow("own message into a folder") << true << 11u << Qt::MoveAction << "list" << true << QStringList();
  QTest::newRow("received message out of its folder")
      << false << 12u << Qt::MoveAction << "list" << true << QStringList();
  QTest::newRow("into the folder it is in") << true << 12u << Qt::MoveAction << "list" << false << QStringList();
  QTest::newRow("copy action") << true << 11u << Qt::CopyAction << "list" << false << QStringList();
  // Only drags that started in this program's lists count.
  QTest::newRow("from another program") << true << 11u << Qt::MoveAction << "program" << false << QStringList();
  QTest::newRow("not listed by the source") << true << 99u << Qt::MoveAction << "list" << false << QStringList();
  // The message is gone from the server: said with the reason, and the row stays where it was.
  QTest::newRow("refused by the server")
      << true << 11u << Qt::MoveAction << "list" << true
      << QStringList{"The message \"Own plain\" has not been moved: service bad message id error."};
}

// Calls the side pane's drop handling directly with prepared drag data, since a real drag would
// need the window system. The bytes carry a changed subject, so a handler that forwarded them
// would be found out.
void TestMessageBrowser::dropMovesMessage() {
  QFETCH(bool, ontoFolder);
  QFETCH(std::uint32_t, messageId);
  QFETCH(Qt::DropAction, proposed);
  QFETCH(QString, source);
  QFETCH(bool, moved);
  QFETCH(QStringList, told);
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  // Remembered because the row with id 99 is never listed. Such a case has to end with the message
  // still missing, the others with the row still present.
  const bool listedBefore = rowOf(window, messageId).isValid();
  if (listedBefore)
    click(window, rowOf(window, messageId));
  m_bus.sent.clear();
  if (!told.isEmpty())
    m_bus.messageGone = common::ServiceBadMessageIdEr;

  // The dragged bytes are not trusted: a changed subject never reaches the server.
  vorn::Message dragged = message(messageId, Me, 0, "Listed", "2026-01-01 09:00:00.000000000000");
  if (listedBefore)
    dragged = recordAt(window, rowOf(window, messageId));
  const vorn::Message listed = dragged;
  dragged.set_message_subject("Rewritten by the drag");
  QMimeData mime;
  mime.setData(QStringLiteral("vorn/proto/Message"), QByteArray::fromStdString(bytes(dragged)));
  MessageBrowserSidePaneTreeWidget *side = window->sidePane();
  QTreeWidgetItem *target = ontoFolder ? side->messageFolderItem(Projects) : side->rootItem();
  // The drop position decides the target, so the centre of the item's rectangle is used, in the
  // coordinates of the tree's viewport.
  const QPoint at = side->visualItemRect(target).center();
  // The source object stands for where the drag began. Null is what Qt reports for a drag from
  // another program.
  const QObject *origin = source == QLatin1String("list") ? window->mainPane() : nullptr;
  QCOMPARE(side->dropMessage(origin, &mime, at, proposed), moved);

  const std::vector<ScriptedBus::Sent> moves = m_bus.sentOf(common::UpdateMessage);
  QCOMPARE(moves.size(), std::size_t(moved ? 1 : 0));
  if (!moved) {
    QCOMPARE(rowOf(window, messageId).isValid(), listedBefore);
    return;
  }
  // A move is an update with a minor opcode of its own, which sets it apart from saved permissions
  // and the cleared mark, both sent with NoOp.
  QCOMPARE(moves[0].minor, common::MoveMessage);
  const vorn::Message sent = parsed<vorn::UpdateMessageRequest>(moves[0].request).message();
  // Dropping onto the Messages item means taking the message out of its folder, which is written
  // as folder 0.
  QCOMPARE(sent.message_message_folder_id(), ontoFolder ? Projects : 0u);
  QCOMPARE(sent.message_id(), listed.message_id());
  QVERIFY(!sent.has_message_subject());
  QCOMPARE(warningTexts(), told);
  // The Messages item shows folder 0: a message moved into a folder leaves the list at once.
  QCOMPARE(rowOf(window, messageId).isValid(), !ontoFolder || !told.isEmpty());
  // The state is the same for an accepted and a refused move. What differs is the row: it stays
  // when the server refuses, or when the message was moved out to the Messages item that is shown.
  QCOMPARE(activeStates(window), QStringList{"MessageMovedState"});
}

// Sends real drag events to both panes. The data is a complete record of a listed message, so the
// missing source is the reason left for refusing it.
void TestMessageBrowser::dropsFromOtherProgramsAreRefused() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  m_bus.sent.clear();
  QMimeData mime;
  mime.setData(QStringLiteral("vorn/proto/Message"),
               QByteArray::fromStdString(bytes(recordAt(window, rowOf(window, 11)))));
  // A drag from another program has no source in this one: refused on entry and at the drop.
  for (QAbstractItemView *pane : std::initializer_list<QAbstractItemView *>{window->sidePane(), window->mainPane()}) {
    const QPoint at = pane == window->sidePane()
                          ? window->sidePane()->visualItemRect(window->sidePane()->messageFolderItem(Projects)).center()
                          : QPoint(5, 5);
    // No drag is under way in this program, so the event has no source object, just as with a drag
    // from outside. The events go to the viewport, where item views receive them.
    QDragEnterEvent enter(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pane->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QDropEvent drop(at, Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(pane->viewport(), &drop);
    QVERIFY(!drop.isAccepted());
  }
  QVERIFY(m_bus.sentOf(common::UpdateMessage).empty());
}

// Message 11 moves into Projects and message 12 out of it, so both directions are covered. The
// third row starts the drag on a permission row, which has to stand for the message above it.
void TestMessageBrowser::dragCarriesOnlyTheMessageId_data() {
  QTest::addColumn<std::uint32_t>("messageId");
  QTest::addColumn<int>("check");            // -1: the message row itself, else one of its permission rows
  QTest::addColumn<std::uint32_t>("shown");  // the folder the list dropped on shows
  QTest::newRow("own message") << 11u << -1 << Projects;
  QTest::newRow("received message") << 12u << -1 << 0u;
  QTest::newRow("from a permission row") << 11u << 0 << Projects;
}

// Whatever a drag offers, any program under the mouse may take: a message drag holds the id
// alone, and a drop on another list still moves that list's whole record.
void TestMessageBrowser::dragCarriesOnlyTheMessageId() {
  // Builds the drag data as the list would, checks that it holds nothing but an id, and drops it
  // on the second browser. The record that appears there must then have come from the first list
  // and not from the drag.
  QFETCH(std::uint32_t, messageId);
  QFETCH(int, check);
  QFETCH(std::uint32_t, shown);
  MessageBrowserView *from = openWindow();
  selectRoot(from);
  MessageBrowserView *into = openWindow();
  selectRoot(into);
  if (shown != 0)
    selectFolder(into, shown);
  const QModelIndex row = check < 0 ? rowOf(from, messageId) : permissionRow(from, messageId, check);
  QVERIFY(row.isValid());
  const vorn::Message listed = recordAt(from, rowOf(from, messageId));
  // A precondition for the checks below: if the listed record had no body, its absence from the
  // drag data would prove nothing.
  QVERIFY(!listed.message_body().empty());
  m_bus.sent.clear();

  MessageBrowserMainPaneTreeView *pane = from->mainPane();
  // The caller owns the drag data it gets, hence the unique_ptr. The index is mapped to the source
  // model first, because messageDragData takes source indexes.
  std::unique_ptr<QMimeData> mime(pane->messageDragData(pane->messageSourceIndex(row)));
  QVERIFY(mime != nullptr);
  // One format and no plain text or other copy beside it, which another program could read without
  // knowing the record type.
  QCOMPARE(mime->formats(), QStringList{"vorn/proto/Message"});
  vorn::Message carried = parsed<vorn::Message>(mime->data(QStringLiteral("vorn/proto/Message")).toStdString());
  vorn::Message idOnly;
  idOnly.set_message_id(messageId);
  // Comparing the serialised forms covers fields the test does not name: any further field in the
  // drag would add bytes.
  QCOMPARE(QByteArray::fromStdString(bytes(carried)), QByteArray::fromStdString(bytes(idOnly)));

  QVERIFY(into->mainPane()->dropMessage(pane, mime.get(), Qt::MoveAction));
  const std::vector<ScriptedBus::Sent> moves = m_bus.sentOf(common::UpdateMessage);
  QCOMPARE(moves.size(), std::size_t(1));
  // The move names the message and its new folder; the list it joins shows the record the
  // list it came from holds.
  const vorn::Message sent = parsed<vorn::UpdateMessageRequest>(moves[0].request).message();
  QCOMPARE(sent.message_id(), messageId);
  QCOMPARE(sent.message_user_id(), listed.message_user_id());
  QCOMPARE(sent.message_message_folder_id(), shown);
  QVERIFY(!sent.has_message_subject() && !sent.has_message_body());
  // The drag held no subject or body and the update names neither, yet the joined row has both.
  // The folder is the new one, so the row is the old record with just that field changed.
  const vorn::Message joined = recordAt(into, rowOf(into, messageId));
  QCOMPARE(joined.message_subject(), listed.message_subject());
  QCOMPARE(joined.message_body(), listed.message_body());
  QCOMPARE(joined.message_message_folder_id(), shown);

  // An invalid index, as from a drag begun on empty space, gives null and not an empty object.
  QVERIFY(pane->messageDragData(QModelIndex()) == nullptr);
}

void TestMessageBrowser::mainPaneDropMovesIntoTheShownFolder_data() {
  QTest::addColumn<QString>("source");       // "other": another browser's list; "own": this list; "program"
  QTest::addColumn<std::uint32_t>("shown");  // the folder the list dropped on shows
  QTest::addColumn<std::uint32_t>("messageId");
  QTest::addColumn<bool>("moved");
  // Just the first row moves. In the second the message is in the shown folder already. In the
  // third, 13 is in Projects and the list shows folder 0, so the origin alone rules the move out.
  // The fourth has no source.
  QTest::newRow("from another browser") << "other" << Projects << 11u << true;
  QTest::newRow("already in the shown folder") << "other" << Projects << 13u << false;
  QTest::newRow("from its own list") << "own" << 0u << 13u << false;
  QTest::newRow("from another program") << "program" << Projects << 11u << false;
}

// The list of one browser takes a message dragged from another browser's list: the message
// moves into the folder it shows, and it is that list's own record that is sent.
void TestMessageBrowser::mainPaneDropMovesIntoTheShownFolder() {
  // Two browsers list the same messages and the second one narrows to a folder. The drop target is
  // the list itself, so the folder it shows decides where the message goes.
  QFETCH(QString, source);
  QFETCH(std::uint32_t, shown);
  QFETCH(std::uint32_t, messageId);
  QFETCH(bool, moved);
  MessageBrowserView *from = openWindow();
  selectRoot(from);
  MessageBrowserView *into = openWindow();
  selectRoot(into);
  if (shown != 0)
    selectFolder(into, shown);
  QCOMPARE(into->mainPane()->messageFolderId(), shown);
  m_bus.sent.clear();

  // For the "own" case the drag begins in the window it ends in. For "program" the record still
  // comes from the first browser, but no source object is passed along with it.
  MessageBrowserView *origin = source == QLatin1String("own") ? into : from;
  const QModelIndex row = rowOf(origin, messageId);
  QVERIFY(row.isValid());
  vorn::Message dragged = recordAt(origin, row);
  const vorn::Message listed = dragged;
  dragged.set_message_subject("Rewritten by the drag");
  QMimeData mime;
  mime.setData(QStringLiteral("vorn/proto/Message"), QByteArray::fromStdString(bytes(dragged)));
  const QObject *dragSource = source == QLatin1String("program") ? nullptr : origin->mainPane();
  QCOMPARE(into->mainPane()->dropMessage(dragSource, &mime, Qt::MoveAction), moved);

  const std::vector<ScriptedBus::Sent> moves = m_bus.sentOf(common::UpdateMessage);
  QCOMPARE(moves.size(), std::size_t(moved ? 1 : 0));
  if (!moved)
    return;
  QCOMPARE(moves[0].minor, common::MoveMessage);
  // The browser that took the drop sends the update. The first one learns of the move from the
  // reply, which the bus hands to both, and drops its row because of it.
  QCOMPARE(moves[0].window, into);
  const vorn::Message sent = parsed<vorn::UpdateMessageRequest>(moves[0].request).message();
  QCOMPARE(sent.message_message_folder_id(), shown);
  QCOMPARE(sent.message_id(), listed.message_id());
  QVERIFY(!sent.has_message_subject());
  // It leaves the list it came from and joins the one it was dropped on.
  QVERIFY(!rowOf(from, messageId).isValid());
  QVERIFY(rowOf(into, messageId).isValid());
}

// refused and told script two kinds of refusal. Both send the request and keep the row; they
// differ in who tells the user, the console or this window.
void TestMessageBrowser::deleteMessage_data() {
  QTest::addColumn<QMessageBox::StandardButton>("answer");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<bool>("sent");
  QTest::addColumn<bool>("removed");
  QTest::addColumn<QStringList>("told");  // the server refuses it as gone when a warning is told
  QTest::newRow("confirmed") << QMessageBox::Ok << false << true << true << QStringList();
  // A message that a reply answers: the console tells that refusal.
  QTest::newRow("refused by the server") << QMessageBox::Ok << true << true << false << QStringList();
  QTest::newRow("refused by the server, gone")
      << QMessageBox::Ok << false << true << false
      << QStringList{"The message \"Own forward\" has not been deleted: service bad message id error."};
  QTest::newRow("cancelled") << QMessageBox::Cancel << false << false << false << QStringList();
}

// Asks for the deletion from a permission row of message 13, answers the question and checks the
// request, the row and the warnings.
void TestMessageBrowser::deleteMessage() {
  QFETCH(QMessageBox::StandardButton, answer);
  QFETCH(bool, refused);
  QFETCH(bool, sent);
  QFETCH(bool, removed);
  QFETCH(QStringList, told);
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  click(window, permissionRow(window, 13, 2));  // a permission row stands for its message
  m_bus.refuseDeletes = refused;
  if (!told.isEmpty())
    m_bus.messageGone = common::ServiceBadMessageIdEr;
  m_bus.sent.clear();
  Prompter::setNextAnswer(answer);
  actionNamed(window, QStringLiteral("Delete Message..."))->trigger();

  const Prompter::Prompt asked = Prompter::prompts().first();
  QCOMPARE(asked.title, QStringLiteral("Delete Message"));
  QCOMPARE(asked.text, QStringLiteral("Are you sure you want to delete this message?"));
  const std::vector<ScriptedBus::Sent> deletes = m_bus.sentOf(common::DeleteMessage);
  QCOMPARE(deletes.size(), std::size_t(sent ? 1 : 0));
  if (sent) {
    const vorn::Message record = parsed<vorn::DeleteMessageRequest>(deletes[0].request).message();
    QCOMPARE(record.message_id(), 13u);
    // Unlike an update, which carries just its change, a deletion carries the complete record; the
    // subject stands here for the rest of it.
    QCOMPARE(record.message_subject(), std::string("Own forward"));  // the whole listed record
  }
  QCOMPARE(rowOf(window, 13).isValid(), !removed);
  // Besides the question, the window tells only a refusal the console does not report.
  QCOMPARE(warningTexts(), told);
  // The question itself is one recorded prompt, so the total is 1 plus the warnings. An additional
  // dialog of another kind would show up here though warningTexts does not list it.
  QCOMPARE(Prompter::prompts().size(), 1 + told.size());
  // Confirmed or not, the message actions stay off until the next click.
  QCOMPARE(activeStates(window), QStringList{"MessageDeletedState"});
  QVERIFY(!actionNamed(window, QStringLiteral("Edit Message..."))->isEnabled());
  QVERIFY(!actionNamed(window, QStringLiteral("Delete Message..."))->isEnabled());
}

// A deletion, a move, saved permissions or the unopened mark cleared by opening, of a message
// whose reply was lost, read back by the message's id: the author's own message itself, a
// received one's folder and mark by the user's own row of it. The window says what the read
// found (the mark in the status bar alone) and its list follows; the write is never sent twice.
void TestMessageBrowser::lostMessageWritesAreReadBack_data() {
  // A row names the write that is lost, the message, what the read afterwards finds, and then what
  // the window says and whether the row is still listed. status is empty when the news goes into a
  // warning.
  QTest::addColumn<QString>("write");  // "delete", "move" (into the nested folder), "save" or "open"
  QTest::addColumn<std::uint32_t>("messageId");
  // What the read finds: "moved", "saved", "opened", "kept", "gone", "no data" or "no reply".
  QTest::addColumn<QString>("held");
  QTest::addColumn<QString>("status");
  QTest::addColumn<QStringList>("told");
  QTest::addColumn<bool>("listed");

  // The same phrase is used for the lost reply and for a failed read, so a message about both
  // contains it twice.
  const QString lost = QStringLiteral("no reply was received from the server");
  QTest::newRow("own message moved")
      << "move" << 11u << "moved"
      << "\"Own plain\" moved: the server's reply was lost, and reading back shows it in "
         "its new place."
      << QStringList() << false;
  QTest::newRow("received message moved") << "move" << 12u << "moved"
                                          << "\"Received reply\" moved: the server's reply was lost, and reading back "
                                             "shows it in its new place."
                                          << QStringList() << false;
  QTest::newRow("received message not moved")
      << "move" << 12u << "kept" << QString()
      << QStringList{"\"Received reply\" has not been moved: " + lost +
                     ", and reading back shows that the server did not move it."}
      << true;
  QTest::newRow("received message deleted")
      << "delete" << 12u << "gone"
      << "\"Received reply\" deleted: the server's reply was lost, and reading back shows it gone." << QStringList()
      << false;
  QTest::newRow("received message deleted, no row found")
      << "delete" << 12u << "no data"
      << "\"Received reply\" deleted: the server's reply was lost, and reading back shows it gone." << QStringList()
      << false;
  QTest::newRow("received message not deleted")
      << "delete" << 12u << "kept" << QString()
      << QStringList{"\"Received reply\" has not been deleted: " + lost +
                     ", and reading back shows that the server still holds it."}
      << true;
  QTest::newRow("own message, read back lost")
      << "delete" << 11u << "no reply" << QString()
      << QStringList{"\"Own plain\" may have been deleted: " + lost + ", and reading back failed: " + lost + "."}
      << true;
  QTest::newRow("own message's permissions saved")
      << "save" << 11u << "saved"
      << "\"Own plain\" changed: the server's reply was lost, and reading back shows the change." << QStringList()
      << true;
  QTest::newRow("own message's permissions not saved")
      << "save" << 11u << "kept" << QString()
      << QStringList{"\"Own plain\" has not been changed: " + lost +
                     ", and reading back shows that the server did not change it."}
      << true;
  QTest::newRow("received message opened, mark cleared")
      << "open" << 12u << "opened"
      << "\"Received reply\" is marked opened: the server's reply was lost, and reading back shows the mark cleared."
      << QStringList() << true;
  QTest::newRow("received message opened, mark kept")
      << "open" << 12u << "kept"
      << "\"Received reply\" is still marked unopened: " + lost + ", and reading back shows the mark." << QStringList()
      << true;
  QTest::newRow("own message opened, read back lost")
      << "open" << 11u << "no reply"
      << "\"Own plain\" may still be marked unopened: " + lost + ", and reading back failed: " + lost + "."
      << QStringList() << true;
}

// Prepares the read's answer, lists and clicks, then makes the bus lose writes and performs one.
// Setup requests are cleared before the write, so the counts afterwards concern the write and its
// read alone.
void TestMessageBrowser::lostMessageWritesAreReadBack() {
  QFETCH(QString, write);
  QFETCH(std::uint32_t, messageId);
  QFETCH(QString, held);
  QFETCH(QString, status);
  QFETCH(QStringList, told);
  QFETCH(bool, listed);
  // The target of the moves. It differs from the places the two messages start in, folder 0 for 11
  // and folder 5 for 12, so a read can tell a move from none.
  constexpr std::uint32_t Nested = 6;
  m_direct->setHandler([&](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    reply.silent = held == QLatin1String("no reply");
    // "gone" and "no data" are two ways to learn that the message is missing: an empty but
    // successful reply, and an error that says nothing was found. Both have to count as deleted.
    const bool there = held != QLatin1String("gone") && held != QLatin1String("no data");
    // Gives 6 after a successful move; otherwise the folder the message started in, which is 0 for
    // message 11 and Projects for message 12.
    const std::uint32_t folderId = held == QLatin1String("moved") ? Nested : messageId == 11 ? 0 : Projects;
    // The mark counts as still set unless the read is meant to find it cleared. Rows about moves
    // or deletions carry it too and should not be influenced by it.
    const std::uint32_t properties = held == QLatin1String("opened") ? 0 : UnopenedMark;
    // An own message is read from the messages themselves, a received one from the user's own row
    // in the other branch. A read of the wrong kind ends in the last branch with an error, so the
    // expected text would not appear.
    if (request.majorOpcode == common::SelectMessage && messageId == 11) {
      vorn::SelectMessageReply found;
      if (there) {
        vorn::Message *own = found.add_message();
        *own = message(messageId, Me, folderId, "Own plain", "2026-01-01 09:00:00.000000000000");
        own->set_message_properties(properties);
        // Bit 6 is the permission the test checks further down, so the record that is read back
        // equals what the user wanted to save: 0x387 with bit 6 is 0x3C7.
        if (held == QLatin1String("saved"))
          own->mutable_message_security_descriptor()->set_permissions(StartingRights | (1u << 6));
      }
      reply.body = bytes(found);
    } else if (request.majorOpcode == common::SelectMessageUser && messageId == 12) {
      SelectMessageUserReply rows;
      if (there) {
        MessageUser *row = rows.add_message_user();
        row->set_message_user_message_id(messageId);
        row->set_message_user_user_id(Me);
        row->set_message_user_message_folder_id(folderId);
        row->set_message_user_properties(properties);
      }
      if (held == QLatin1String("no data"))
        reply.majorErcode = common::ServiceNoDataFoundEr;
      reply.body = bytes(rows);
    } else {
      reply.majorErcode = common::ServiceBadMessageIdEr;  // not the read this write asks for
    }
    return reply;
  });
  // Opening sends an update just when there is a mark to clear, and message 11 has none in the
  // starting data. The marks are set before the listing so that the rows take them over.
  if (write == QLatin1String("open")) {
    for (vorn::Message &each : m_bus.authored)
      each.set_message_properties(UnopenedMark);
    for (vorn::Message &each : m_bus.received)
      each.set_message_properties(UnopenedMark);
  }
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  // The first click previews the message and makes it the current one, which the delete action
  // needs. In the "open" case it is also the first of the two clicks.
  click(window, rowOf(window, messageId));
  const vorn::Message record = recordAt(window, rowOf(window, messageId));
  if (write == QLatin1String("save")) {
    QVERIFY(window->mainPane()->model()->setData(permissionRow(window, messageId, 4), Qt::Checked,
                                                 Qt::CheckStateRole));  // bit 6
    click(window, permissionRow(window, messageId, 4));
  }
  // Switched on after the listing and the preview. clearRequests then removes the selects the
  // preview made, so the first recorded direct request is the one that reads back.
  m_bus.loseMessageWrites = true;
  m_bus.sent.clear();
  m_direct->clearRequests();
  if (write == QLatin1String("move")) {
    // The signal a drop would lead to is emitted directly, as the nested folder has no item in the
    // side pane to drop on.
    emit window->sidePane()->moveMessage(record, Nested);
  } else if (write == QLatin1String("save")) {
    actionNamed(window, QStringLiteral("Save"))->trigger();
  } else if (write == QLatin1String("open")) {
    click(window, rowOf(window, messageId));
  } else {
    Prompter::setNextAnswer(QMessageBox::Ok);
    actionNamed(window, QStringLiteral("Delete Message..."))->trigger();
  }

  // One write and no repetition, whatever the read found. Sending it again is left to the user,
  // who is told the outcome.
  QCOMPARE(m_bus.sentOf(write == QLatin1String("delete") ? common::DeleteMessage : common::UpdateMessage).size(),
           std::size_t{1});
  // One read back; an opened row that takes the cleared mark renders its preview again.
  const int read = messageId == 11 ? common::SelectMessage : common::SelectMessageUser;
  if (write != QLatin1String("open"))
    QCOMPARE(m_direct->requests().size(), std::size_t{1});
  // Guards the access to the first element below. In the "open" case the number of requests is not
  // fixed, so just the first one and the count of its kind are checked.
  QVERIFY(!m_direct->requests().empty());
  QCOMPARE(m_direct->requests()[0].majorOpcode, read);
  QCOMPARE(std::count_if(m_direct->requests().begin(), m_direct->requests().end(),
                         [read](const DirectServer::Request &request) { return request.majorOpcode == read; }),
           std::ptrdiff_t{1});
  // The news appears in one place: rows with a warning expect an empty status bar, and rows with a
  // status text expect no warning.
  QCOMPARE(warningTexts(), told);
  QCOMPARE(window->statusBar()->currentMessage(), status);
  QCOMPARE(rowOf(window, messageId).isValid(), listed);
  // The row shows what the server holds.
  const vorn::Message shown = listed ? recordAt(window, rowOf(window, messageId)) : vorn::Message();
  // After a lost save the stored record follows the server: 0x3C7 when the read shows the change,
  // and 0x387 when it was not made.
  if (write == QLatin1String("save"))
    QCOMPARE(shown.message_security_descriptor().permissions(),
             held == QLatin1String("saved") ? StartingRights | (1u << 6) : StartingRights);
  if (write == QLatin1String("open"))
    QCOMPARE(shown.message_properties() & UnopenedMark, held == QLatin1String("opened") ? 0u : UnopenedMark);
}

// Deletes one folder that is not shown and then the one that is, and looks at the list, the
// preview and the folder items after each.
void TestMessageBrowser::deletingFolders() {
  MessageBrowserView *window = openWindow();
  m_bus.folders.push_back(folder(7, 0, "Old"));
  m_bus.authored.push_back(message(15, Me, 7, "Filed old", "2026-05-01 09:00:00.000000000000"));
  selectRoot(window);
  QCOMPARE(window->mainPane()->model()->rowCount(), 4);

  // Another folder than the one shown (the Messages item lists folder 0): only its messages
  // leave the list.
  DeleteMessageFolderRequest request;
  request.mutable_message_folder()->set_message_folder_id(Projects);
  // Feeds the reply in as if another window had deleted the folder; this window sent no request of
  // its own. The reply body is empty, so the folder id has to come from the request bytes.
  window->processReply(common::DeleteMessageFolder, common::NoOp, bytes(request), std::string());
  QVERIFY(window->sidePane()->messageFolderItem(Projects) == nullptr);
  QVERIFY(rowOf(window, 15).isValid());
  QVERIFY(rowOf(window, 11).isValid());
  // Messages 12 and 13 were filed in the deleted folder. Of the four rows 11 and 15 are left, the
  // first in no folder and the second in folder 7.
  QCOMPARE(window->mainPane()->model()->rowCount(), 2);

  // The folder shown: the list and the preview empty, and removing its selected item
  // selects nothing.
  selectFolder(window, 7);
  QCOMPARE(window->mainPane()->model()->rowCount(), 1);
  click(window, rowOf(window, 15));
  QVERIFY(!window->reader()->toPlainText().isEmpty());
  // The spies start after folder 7 was selected, so they see just what the deletion causes. If
  // removing the item moved the selection to a neighbour, one of them would count a signal.
  QSignalSpy messagesSelected(window->sidePane(), &MessageBrowserSidePaneTreeWidget::messagesSelected);
  QSignalSpy folderSelected(window->sidePane(), &MessageBrowserSidePaneTreeWidget::messageFolderItemSelected);
  m_bus.sent.clear();
  Prompter::setNextAnswer(QMessageBox::Ok);
  actionNamed(window, QStringLiteral("Delete Message Folder..."))->trigger();
  const Prompter::Prompt asked = Prompter::prompts().last();
  QCOMPARE(asked.text, QStringLiteral("Are you sure you want to delete this folder?"));
  const std::vector<ScriptedBus::Sent> deletes = m_bus.sentOf(common::DeleteMessageFolder);
  QCOMPARE(deletes.size(), std::size_t{1});
  const MessageFolder sent = parsed<DeleteMessageFolderRequest>(deletes[0].request).message_folder();
  QCOMPARE(sent.message_folder_id(), 7u);
  // The name is left out: a folder is deleted by its id, and a name could be out of date.
  QVERIFY(!sent.has_message_folder_name());
  QVERIFY(window->sidePane()->messageFolderItem(7) == nullptr);
  QCOMPARE(window->mainPane()->model()->rowCount(), 0);
  QVERIFY(window->reader()->toPlainText().isEmpty());
  // The pane goes back to folder 0 along with the emptied list; otherwise a later message for
  // folder 7 would still seem to belong here.
  QCOMPARE(window->mainPane()->messageFolderId(), 0u);
  QCOMPARE(messagesSelected.count() + folderSelected.count(), 0);
}

// The names and subjects are the same awkward text with a number added, so each place that shows
// one has its own expected text. Saving lists one subject to a line.
void TestMessageBrowser::subjectsAndNamesShownAsTyped_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("shown");  // the informative text under the question, as seen
  QTest::newRow("deleting another user's message") << "Delete Message..." << HostileText;
  QTest::newRow("saving all edited permissions")
      << "Save All..." << HostileText + QLatin1Char('\n') + HostileText + " 2";
  QTest::newRow("deleting a folder") << "Delete Message Folder..." << HostileText + " 3";
}

// Puts the text into messages and a folder, asks the question that shows it and compares what a
// user would see with what was typed. Subjects are written by other people, so markup in them must
// appear as plain characters.
void TestMessageBrowser::subjectsAndNamesShownAsTyped() {
  QFETCH(QString, action);
  QFETCH(QString, shown);
  const std::string hostile = HostileText.toStdString();
  m_bus.received[0].set_message_subject(hostile);
  m_bus.authored[0].set_message_subject(hostile);
  m_bus.authored[1].set_message_subject(hostile + " 2");
  m_bus.folders.push_back(folder(7, 0, (hostile + " 3").c_str()));
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  if (action == QLatin1String("Save All...")) {
    QAbstractItemModel *model = window->mainPane()->model();
    // Two own messages with changed rights are needed, as the question of Save All lists the
    // subjects of the edited messages.
    QVERIFY(model->setData(permissionRow(window, 11, 1), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(model->setData(permissionRow(window, 13, 0), Qt::Unchecked, Qt::CheckStateRole));
  }
  click(window, rowOf(window, 12));
  if (action == QLatin1String("Delete Message Folder..."))
    selectFolder(window, 7);
  m_bus.sent.clear();
  actionNamed(window, action)->trigger();

  QCOMPARE(Prompter::prompts().size(), 1);
  const Prompter::Prompt asked = Prompter::prompts().first();
  // shownText gives the text as displayed in the given format. For the question itself the result
  // equals the raw text; the informative text is where the subjects and names stand.
  QCOMPARE(shownText(asked.text, asked.textFormat), asked.text);
  QCOMPARE(shownText(asked.informative, asked.informativeFormat), shown);
  QVERIFY(m_bus.sent.empty());  // declined
}

// The check state of the action governs whether rows are expanded, and the choice belongs to the
// window, not to a listing: rows made by a later listing follow it too.
void TestMessageBrowser::viewPermissionsExpandsRows() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  QAction *view = actionNamed(window, QStringLiteral("View Permissions"));
  QVERIFY(view->isCheckable() && !view->isChecked());
  QVERIFY(!window->mainPane()->isExpanded(rowOf(window, 11)));
  view->setChecked(true);
  QVERIFY(window->mainPane()->isExpanded(rowOf(window, 11)));
  // The heading below the message has to be expanded as well, or the permissions themselves would
  // stay hidden behind a second click.
  QVERIFY(window->mainPane()->isExpanded(rowOf(window, 11).model()->index(0, 0, rowOf(window, 11))));
  // A new listing keeps the choice.
  selectRoot(window);
  QVERIFY(window->mainPane()->isExpanded(rowOf(window, 12)));
  view->setChecked(false);
  QVERIFY(!window->mainPane()->isExpanded(rowOf(window, 12)));
}

// Each row sorts the list differently before the permission rows exist, so that making them later
// cannot depend on the order in which the messages were added.
void TestMessageBrowser::permissionsShownUnderTheirOwnMessage_data() {
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("order");
  QTest::newRow("newest first, as listed") << int(MessageItemModel::CreatedColumn) << int(Qt::DescendingOrder);
  QTest::newRow("by subject") << int(MessageItemModel::SubjectColumn) << int(Qt::AscendingOrder);
  QTest::newRow("by sender, descending") << int(MessageItemModel::FromColumn) << int(Qt::DescendingOrder);
}

// The permission rows of a listed message are made when the message is first expanded; sorted
// any way first, each message shows its own rights under it.
void TestMessageBrowser::permissionsShownUnderTheirOwnMessage() {
  // Gives three messages different rights, sorts, expands them one after another and compares each
  // check box with the rights of the message above it. Rows made for the wrong message would show
  // another pattern.
  QFETCH(int, column);
  QFETCH(int, order);
  const std::map<std::uint32_t, std::uint32_t> rights = {{11, 1u << MessagePermission::View},
                                                         {12, (1u << MessagePermission::Print) | (1u << 10)},
                                                         {13, (1u << MessagePermission::Search) | 0x7F9u}};
  for (vorn::Message &m : m_bus.authored)
    m.mutable_message_security_descriptor()->set_permissions(rights.at(m.message_id()));
  m_bus.received.front().mutable_message_security_descriptor()->set_permissions(rights.at(12));
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  MessageBrowserMainPaneTreeView *pane = window->mainPane();
  const TreeItem *root = pane->sourceModel()->rootItem();
  // Asked of the source model's own items, since asking the view could itself cause children to be
  // made.
  QCOMPARE(root->childCount(), 3);
  for (int row = 0; row < root->childCount(); ++row)
    QVERIFY(!root->child(row)->childrenMade());

  pane->sortByColumn(column, Qt::SortOrder(order));
  const unsigned bits[] = {0, 3, 4, 5, 6, 7, 8, 9, 10};  // the rows' permissions, in row order
  QAbstractItemModel *model = pane->model();
  const auto *proxy = qobject_cast<const QSortFilterProxyModel *>(model);
  QVERIFY(proxy != nullptr);
  for (const auto &[id, granted] : rights) {
    const QModelIndex row = rowOf(window, id);
    // The row has to report children before they are made, or the view would offer nothing to
    // expand.
    QVERIFY(model->hasChildren(row));
    pane->expand(row);
    const QModelIndex heading = model->index(0, 0, row);
    QCOMPARE(heading.data().toString(), QStringLiteral("Permissions"));
    pane->expand(heading);
    QVERIFY(pane->isExpanded(heading));
    QCOMPARE(model->rowCount(heading), 9);
    for (int check = 0; check < 9; ++check) {
      // Sorted by a column the permission rows have, they are sorted too: the source row
      // says which permission a row is.
      const QModelIndex shown = model->index(check, 0, heading);
      const int permission = proxy->mapToSource(shown).row();
      QVERIFY(permission >= 0 && permission < 9);
      // Message 13 has 0x7F9, which contains the bits of all nine rows, so each of them is
      // checked. Message 12 has bit 10 set, which is the last row in source order.
      QCOMPARE(shown.data(Qt::CheckStateRole).toInt(), (granted >> bits[permission] & 1u) != 0 ? 2 : 0);
      QCOMPARE(bool(model->flags(shown) & Qt::ItemIsUserCheckable), id != 12);
    }
    pane->collapse(row);
    QVERIFY(!pane->isExpanded(row));
    // Making and showing the permission rows must leave the stored record as it was; a changed one
    // would count as an edit and switch on Save All.
    QCOMPARE(recordAt(window, row).message_security_descriptor().permissions(), granted);
  }
  // Nothing was edited: nothing to save.
  QVERIFY(!actionNamed(window, QStringLiteral("Save All..."))->isEnabled());
}

// Follows one edit from the check box to the stored record, and watches when Save and Save All are
// on: Save concerns the clicked message, Save All the edited ones wherever the click is.
void TestMessageBrowser::saveEditedPermissions() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  QAction *save = actionNamed(window, QStringLiteral("Save"));
  QAction *saveAll = actionNamed(window, QStringLiteral("Save All..."));
  QAbstractItemModel *model = window->mainPane()->model();

  // Allow printing (the fifth check row, bit 6) of an own message.
  const QModelIndex print = permissionRow(window, 11, 4);
  QVERIFY(model->setData(print, Qt::Checked, Qt::CheckStateRole));
  click(window, print);
  QVERIFY(save->isEnabled());
  QVERIFY(saveAll->isEnabled());

  // Another message clicked: only Save All stays on.
  click(window, rowOf(window, 13));
  QVERIFY(!save->isEnabled());
  QVERIFY(saveAll->isEnabled());

  // Save on the permission row saves that row's message.
  click(window, print);
  m_bus.sent.clear();
  // The bus answers within the trigger, so the checks below see the state after the reply. The
  // update carries rights 0x3C7, that is 0x387 with bit 6.
  save->trigger();
  const std::vector<ScriptedBus::Sent> updates = m_bus.sentOf(common::UpdateMessage);
  QCOMPARE(updates.size(), std::size_t{1});
  QCOMPARE(updates[0].minor, common::NoOp);
  const vorn::Message sent = parsed<vorn::UpdateMessageRequest>(updates[0].request).message();
  QCOMPARE(sent.message_id(), 11u);
  QCOMPARE(sent.message_security_descriptor().permissions(), StartingRights | (1u << 6));
  QVERIFY(!sent.has_message_subject());

  // The reply makes the saved record the row's own: nothing is edited any more.
  const vorn::Message stored = recordAt(window, rowOf(window, 11));
  QCOMPARE(stored.message_security_descriptor().permissions(), StartingRights | (1u << 6));
  // The date comes from the server's reply, not from the client, and is returned because the
  // update names the user as author.
  QCOMPARE(stored.message_modification_date(), std::string("2026-06-02 08:30:00.000000000000"));
  QVERIFY(!save->isEnabled());
  QVERIFY(!saveAll->isEnabled());
  QVERIFY(Prompter::prompts().isEmpty());  // a listing now asks nothing
  // A listing throws the rows away, and with them unsaved edits, so it would have to ask first.
  // That it does not ask shows the save has ended the edit.
  selectRoot(window);
  QVERIFY(Prompter::prompts().isEmpty());
}

// The expected request is given as bytes, so a field too many fails a case as surely as a missing
// one. refusal is both the switch for refusing and the text expected for it.
void TestMessageBrowser::updatesCarryOnlyTheirChange_data() {
  QTest::addColumn<QString>("change");  // "open", "drop" or "save"
  QTest::addColumn<std::uint32_t>("messageId");
  QTest::addColumn<bool>("unsavedPermissions");  // the row's permissions were changed first, not saved
  QTest::addColumn<QByteArray>("sent");          // the record the update carries
  QTest::addColumn<QString>("refusal");          // the server refuses it, and the window tells this; empty: it does not

  // Builds the smallest record an update may carry: the id, the author, and what the given
  // function adds.
  const auto record = [](std::uint32_t id, std::uint32_t author, const std::function<void(vorn::Message &)> &change) {
    vorn::Message m;
    m.set_message_id(id);
    m.set_message_user_id(author);
    change(m);
    return QByteArray::fromStdString(bytes(m));
  };
  // Setting the field to 0 is not the same as leaving it out: the explicit zero is written into
  // the bytes and is what clears the mark on the server.
  const auto opened = [](vorn::Message &m) { m.set_message_properties(0); };
  const auto saved = [](vorn::Message &m) {
    m.mutable_message_security_descriptor()->set_permissions(StartingRights | (1u << 6));
  };
  QTest::newRow("received message opened") << "open" << 12u << false << record(12, Other, opened) << QString();
  QTest::newRow("own message opened") << "open" << 11u << false << record(11, Me, opened) << QString();
  QTest::newRow("own message opened with unsaved permissions")
      << "open" << 11u << true << record(11, Me, opened) << QString();
  QTest::newRow("moved by a drop") << "drop" << 11u << false << record(11, Me, [](vorn::Message &m) {
    m.set_message_message_folder_id(Projects);
  }) << QString();
  QTest::newRow("permissions saved") << "save" << 11u << true << record(11, Me, saved) << QString();
  // Refused: the mark in the status bar (the message opens all the same), the permissions in a
  // warning; the row keeps the mark, or the unsaved permissions.
  QTest::newRow("received message opened, mark refused")
      << "open" << 12u << false << record(12, Other, opened)
      << "\"Received reply\" is still marked unopened: service bad message id error.";
  QTest::newRow("permissions saved, refused")
      << "save" << 11u << true << record(11, Me, saved)
      << "The permissions of the message \"Own plain\" have not been saved: service bad message id error.";
}

// An update names the message (its id, and its author, by whom a recipient's own row is told
// from the author's) and carries what it changes, nothing else: the window's copy of the rest
// may be older than the server's, and the mark must never save permissions the user has not
// saved. The row keeps such unsaved changes over the update's reply.
void TestMessageBrowser::updatesCarryOnlyTheirChange() {
  // Performs one kind of change, compares the update's bytes, and then checks what the row keeps
  // after an accepted and after a refused update.
  QFETCH(QString, change);
  QFETCH(std::uint32_t, messageId);
  QFETCH(bool, unsavedPermissions);
  QFETCH(QByteArray, sent);
  QFETCH(QString, refusal);
  // Gives the own messages the unopened mark, so that opening one has something to clear. Message
  // 12 has it from init.
  for (vorn::Message &each : m_bus.authored)
    each.set_message_properties(UnopenedMark);
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  QAbstractItemModel *model = window->mainPane()->model();
  if (unsavedPermissions)
    QVERIFY(model->setData(permissionRow(window, messageId, 4), Qt::Checked, Qt::CheckStateRole));  // bit 6
  m_bus.sent.clear();
  if (!refusal.isEmpty())
    m_bus.messageGone = common::ServiceBadMessageIdEr;

  if (change == QLatin1String("open")) {
    // The first click previews and the second one opens. Just the second sends the update, so the
    // count of one below holds for both clicks together.
    click(window, rowOf(window, messageId));
    click(window, rowOf(window, messageId));
  } else if (change == QLatin1String("drop")) {
    click(window, rowOf(window, messageId));
    // As in a real drag, the data names the message by its id alone. Author and folder of the
    // update have to come from the list.
    vorn::Message reference;
    reference.set_message_id(messageId);
    QMimeData mime;
    mime.setData(QStringLiteral("vorn/proto/Message"), QByteArray::fromStdString(bytes(reference)));
    MessageBrowserSidePaneTreeWidget *side = window->sidePane();
    const QPoint at = side->visualItemRect(side->messageFolderItem(Projects)).center();
    QVERIFY(side->dropMessage(window->mainPane(), &mime, at, Qt::MoveAction));
  } else {
    click(window, permissionRow(window, messageId, 4));
    actionNamed(window, QStringLiteral("Save"))->trigger();
  }

  const std::vector<ScriptedBus::Sent> updates = m_bus.sentOf(common::UpdateMessage);
  QCOMPARE(updates.size(), std::size_t{1});
  QCOMPARE(testsupport::hex(bytes(parsed<vorn::UpdateMessageRequest>(updates[0].request).message())),
           testsupport::hex(sent.toStdString()));
  const bool refused = !refusal.isEmpty();
  const bool open = change == QLatin1String("open");
  QCOMPARE(warningTexts(), refused && !open ? QStringList{refusal} : QStringList());
  // Without a refusal the expected text is empty, so this also checks that a successful opening
  // leaves nothing in the status bar.
  if (open)
    QCOMPARE(window->statusBar()->currentMessage(), refusal);
  if (change == QLatin1String("save")) {
    // Refused, the permissions stay changed, unsaved.
    QCOMPARE(recordAt(window, rowOf(window, messageId)).message_security_descriptor().permissions(),
             refused ? StartingRights : StartingRights | (1u << 6));
    // After a refusal the edit is still there and can be saved again, so Save All stays on; after
    // success nothing is left to save.
    QCOMPARE(actionNamed(window, QStringLiteral("Save All..."))->isEnabled(), refused);
  }
  if (!open)
    return;
  // The row's record took the cleared mark, unless refused; changed permissions stay changed,
  // unsaved.
  const QModelIndex row = rowOf(window, messageId);
  QCOMPARE(recordAt(window, row).message_properties() & UnopenedMark, refused ? UnopenedMark : 0u);
  QCOMPARE(recordAt(window, row).message_subject(),
           messageId == 12 ? std::string("Received reply") : std::string("Own plain"));
  // The stored record keeps the server's rights, while the check box below shows the user's edit.
  // The two are held apart so that a save knows what changed.
  QCOMPARE(recordAt(window, row).message_security_descriptor().permissions(), StartingRights);
  QCOMPARE(model->data(permissionRow(window, messageId, 4), Qt::CheckStateRole).toInt(),
           int(unsavedPermissions ? Qt::Checked : Qt::Unchecked));
  QCOMPARE(actionNamed(window, QStringLiteral("Save All..."))->isEnabled(), unsavedPermissions);
}

void TestMessageBrowser::saveAllAsksFirst_data() {
  QTest::addColumn<QMessageBox::StandardButton>("answer");
  QTest::newRow("yes") << QMessageBox::Yes;
  QTest::newRow("no") << QMessageBox::No;
}

// Edits two messages in opposite directions, one right granted and one withdrawn, and answers the
// single question that covers both.
void TestMessageBrowser::saveAllAsksFirst() {
  QFETCH(QMessageBox::StandardButton, answer);
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  QAbstractItemModel *model = window->mainPane()->model();
  QVERIFY(model->setData(permissionRow(window, 11, 1), Qt::Checked, Qt::CheckStateRole));
  QVERIFY(model->setData(permissionRow(window, 13, 0), Qt::Unchecked, Qt::CheckStateRole));
  m_bus.sent.clear();
  Prompter::setNextAnswer(answer);
  actionNamed(window, QStringLiteral("Save All..."))->trigger();

  QCOMPARE(Prompter::prompts().size(), 1);
  const Prompter::Prompt asked = Prompter::prompts().first();
  QCOMPARE(asked.title, QStringLiteral("Save Modified Message Permissions"));
  QCOMPARE(asked.text, QStringLiteral("Save permissions for messages with the following subjects?"));
  const std::vector<ScriptedBus::Sent> updates = m_bus.sentOf(common::UpdateMessage);
  // Declining sends nothing, and the edits are not thrown away, so the user can still save them
  // later.
  if (answer == QMessageBox::No) {
    QVERIFY(updates.empty());
    // The edits stay in the rows.
    QCOMPARE(model->data(permissionRow(window, 11, 1), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    return;
  }
  QCOMPARE(updates.size(), std::size_t{2});
  std::vector<std::uint32_t> ids;
  ids.reserve(updates.size());
  for (const ScriptedBus::Sent &each : updates)
    ids.push_back(parsed<vorn::UpdateMessageRequest>(each.request).message().message_id());
  QCOMPARE(ids, (std::vector<std::uint32_t>{11, 13}));  // in the order the rows were added
  // Row 1 stands for bit 3, so 0x387 becomes 0x38F for message 11. For message 13, row 0 is bit 0,
  // and clearing it gives 0x386.
  QCOMPARE(parsed<vorn::UpdateMessageRequest>(updates[0].request).message().message_security_descriptor().permissions(),
           StartingRights | (1u << 3));
  QCOMPARE(parsed<vorn::UpdateMessageRequest>(updates[1].request).message().message_security_descriptor().permissions(),
           StartingRights & ~1u);
  QVERIFY(!actionNamed(window, QStringLiteral("Save All..."))->isEnabled());
}

// Goes through the two-click sequence, first for a received message with the unopened mark and
// then for an own one without it, and compares what is sent in each case.
void TestMessageBrowser::previewThenOpen() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  m_bus.sent.clear();
  m_direct->clearRequests();

  // The first click previews: one chain select and the To and Cc selects of the block.
  click(window, rowOf(window, 12));
  QVERIFY(m_bus.sent.empty());
  // The preview reads through the direct server and sends nothing over the bus: looking at a
  // message must not yet clear its mark.
  QCOMPARE(m_direct->requests().size(), std::size_t{3});
  QCOMPARE(std::count_if(m_direct->requests().begin(), m_direct->requests().end(),
                         [](const DirectServer::Request &request) {
                           return request.majorOpcode == int(common::SelectMessageChain);
                         }),
           std::ptrdiff_t{1});
  const QString preview = window->reader()->toPlainText();
  // Each name and subject isolated from the header lines around it.
  QVERIFY2(preview.contains(QStringLiteral("Subject: \u2068Received reply\u2069")), qPrintable(preview));
  // The From line writes the name as first and last name, the To line as last name, comma, first
  // name. The characters around each name keep text of another writing direction from reordering
  // the header.
  QVERIFY2(preview.contains(QStringLiteral("From: \u2068Bob Baker\u2069")), qPrintable(preview));
  QVERIFY2(preview.contains(QStringLiteral("To: \u2068Able, Ann\u2069")), qPrintable(preview));
  QCOMPARE(activeStates(window), QStringList{"MessageChosenState"});
  QVERIFY(actionNamed(window, QStringLiteral("Edit Message..."))->isEnabled());

  // The second click within the preview time opens it, clearing the unopened mark first.
  click(window, rowOf(window, 12));
  QCOMPARE(m_bus.sent.size(), std::size_t{2});
  // The order matters: first the update that clears the mark, then the request to open. The opened
  // record further down is the one the next viewer works from.
  QCOMPARE(m_bus.sent[0].major, common::UpdateMessage);
  QCOMPARE(m_bus.sent[0].minor, common::NoOp);
  const vorn::Message cleared = parsed<vorn::UpdateMessageRequest>(m_bus.sent[0].request).message();
  QCOMPARE(cleared.message_properties() & UnopenedMark, 0u);
  QCOMPARE(m_bus.sent[1].major, common::OpenMessage);
  const vorn::Message opened = parsed<vorn::OpenMessageRequest>(m_bus.sent[1].request).message();
  QCOMPARE(opened.message_id(), 12u);
  // Another user's message carries the whole rendered chain.
  QVERIFY(QString::fromStdString(opened.message_chain_cache()).contains(QStringLiteral("Received reply")));
  QVERIFY(!opened.has_message_parent_chain_cache());
  // The received message keeps its time: the recipient's update changes only their row.
  const QModelIndex row = rowOf(window, 12);
  QVERIFY(row.sibling(row.row(), MessageItemModel::ModifiedColumn).data().toString().isEmpty());

  // An own message opens with the earlier messages only (none here), and without an update.
  m_bus.sent.clear();
  click(window, rowOf(window, 11));
  click(window, rowOf(window, 11));
  // Message 11 was never marked, so there is no update: one request for the two clicks.
  QCOMPARE(m_bus.sent.size(), std::size_t{1});
  const vorn::Message own = parsed<vorn::OpenMessageRequest>(m_bus.sent[0].request).message();
  // Present but empty says that there are no earlier messages; an absent field would leave it open
  // whether they were looked for.
  QVERIFY(own.has_message_parent_chain_cache());
  QVERIFY(own.message_parent_chain_cache().empty());
  QVERIFY(!own.has_message_chain_cache());
}

// Opening a message gets no reply. The browser that opened it must not take the next reply
// on the bus for its own: a reader's insert (a reply it sends) is listed here, but only the
// reader opens it.
void TestMessageBrowser::openingLeavesLaterInsertsToTheirSender() {
  // Opens a message, checks that no claim is left, and then plays in an insert that another window
  // sent. The insert must add a row and nothing else.
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  click(window, rowOf(window, 11));
  click(window, rowOf(window, 11));
  QCOMPARE(m_bus.sentOf(common::OpenMessage).size(), std::size_t{1});
  QVERIFY(!claimsASentRequest(m_bus, window));

  m_bus.sent.clear();
  vorn::InsertMessageRequest insert;
  vorn::Message *created = insert.mutable_message();
  *created =
      message(0, Me, 0, "Re: Received reply", "2026-06-01 12:00:00.000000000000", vorn::Message::PARENT_RELATION_REPLY);
  // A message on its way to the server has no id yet. The reply below carries the same record with
  // the id 600 added.
  created->clear_message_id();
  created->set_message_parent_id(12);
  vorn::InsertMessageReply inserted;
  *inserted.mutable_message() = insert.message();
  inserted.mutable_message()->set_message_id(600);
  window->receiveReply(common::InsertMessage, common::NoOp, bytes(insert), common::NoEr, common::NoEr, bytes(inserted));
  QVERIFY(rowOf(window, 600).isValid());
  QVERIFY(m_bus.sentOf(common::OpenMessage).empty());
}

// The table is built from the shared picture sources, so a source added there is tested here as
// well. The enum for what should be seen travels as an int, as the column has that type.
void TestMessageBrowser::previewShowsOnlyAllowedPictures_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<int>("shown");
  for (const PictureSource &each : pictureSources(*m_pictures))
    QTest::newRow(each.name) << each.source << int(each.shown);
}

// Places a picture reference in the body of the received message and previews it. Both the
// document and the file system are checked, because a picture could be fetched without being
// shown.
void TestMessageBrowser::previewShowsOnlyAllowedPictures() {
  QFETCH(QString, source);
  QFETCH(int, shown);
  m_bus.received[0].set_message_body(bodyWithPicture(source).toStdString());
  // Set up before the window exists, so an opening of the FIFO at any moment of the listing or the
  // preview is noticed.
  const FifoWatch fifo(m_pictures->fifo());
  MessageBrowserView *window = openWindow();
  selectRoot(window);

  click(window, rowOf(window, 12));
  // Lets pending events run once. Pictures may be loaded when the text is painted, so the checks
  // would otherwise come too early.
  QTest::qWait(0);  // painted

  QVERIFY(window->reader()->toPlainText().contains(QStringLiteral("before")));
  QVERIFY(showsExpectedPicture(window->reader()->document(), source, static_cast<Shown>(shown)));
  QVERIFY2(!fifo.opened(), "the FIFO was opened");
}

// A click on a permission row empties the preview and ends the two-click sequence. The next click
// on the message is a first click again and must not open it.
void TestMessageBrowser::permissionRowForgetsClickedMessage() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  click(window, rowOf(window, 11));
  QVERIFY(!window->reader()->toPlainText().isEmpty());
  click(window, permissionRow(window, 11, 0));
  QVERIFY(window->reader()->toPlainText().isEmpty());
  m_bus.sent.clear();
  click(window, rowOf(window, 11));  // renders again instead of opening
  QVERIFY(m_bus.sent.empty());
  QVERIFY(!window->reader()->toPlainText().isEmpty());
}

// A key press does not change the current row, so the preview and the actions, which follow
// clicks, cannot get out of step with the row marked as current.
void TestMessageBrowser::keyboardDoesNotMoveRows() {
  MessageBrowserView *window = openWindow();
  selectRoot(window);
  const QModelIndex first = window->mainPane()->model()->index(0, 0);
  window->mainPane()->setCurrentIndex(first);
  window->mainPane()->setFocus();
  QTest::keyClick(window->mainPane(), Qt::Key_Down);
  QCOMPARE(window->mainPane()->currentIndex(), first);
}

// Changes the option through the real dialog controls and checks both the stored value and its
// effect on the next listing in the same window.
void TestMessageBrowser::optionsRoundTripChangesListing() {
  MessageBrowserView *window = openWindow();
  bool ran = false;
  Prompter::setNextDialog([&ran](QDialog &dialog) {
    ran = true;
    dialog.findChild<QRadioButton *>(QStringLiteral("showMessagesNotAssignedToFolders"))->setChecked(true);
    // Clicking OK runs the dialog's own accept code, which stores the option; returning Accepted
    // without the click would skip it.
    QTest::mouseClick(dialog.findChild<QPushButton *>(QStringLiteral("ok")), Qt::LeftButton);
    return dialog.result();
  });
  actionNamed(window, QStringLiteral("Options..."))->trigger();
  QVERIFY(ran);
  QCOMPARE(Settings().value(QStringLiteral("MessageBrowser/Options/ActivationMode")).toInt(), 1);
  selectRoot(window);
  // The last message select is the one for the user's own messages, and its clause now asks for
  // folder 0.
  QCOMPARE(whereClauses(common::SelectMessage).back(),
           std::string("message_user_id = 100001 AND message_message_folder_id = 0"));
}

void TestMessageBrowser::panesFindRowsThroughChanges_data() {
  // Steps on the panes of a window showing the Messages item; messages with an even id are
  // filed in folder 4, the others in none.
  //   +3 add message 3      a3 add it again with a new subject      u3 update it
  //   -3 remove it          m3 move it to folder 4                  n3 move it back
  //   x4 remove folder 4's messages                                 r reset the list
  //   F3 add folder 3       T3 rename folder 3    D3 delete folder 3    R reset the folders
  //   L1,2,1 list messages 1, 2 and 1 in one step (a select reply)    G3,5 add folders 3 and 5 so
  QTest::addColumn<QString>("steps");
  QTest::newRow("listed once each") << "+1 +2 +1 +3";
  // u9 updates a message that was never added and must change nothing, and a2 adds one that is
  // there already and must keep its place.
  QTest::newRow("refilled in place") << "+1 +2 u2 a1 u9 a2";
  QTest::newRow("removed and added again") << "+1 +2 +3 -2 -9 +2 -1 u2";
  QTest::newRow("moved away and back") << "+1 +3 m1 n1 m3 u1";
  QTest::newRow("reset and filled again") << "+1 +2 r +2 +1 a2";
  QTest::newRow("a folder's messages removed") << "+1 +2 +3 +4 x4 +4 u4";
  QTest::newRow("folders") << "F3 F5 T3 F3 D5 F5 T5 R F3 D3 T3";
  QTest::newRow("listed in one step") << "L1,2,3 u2 -1 +1 a3";
  // Message 1 is named twice in one step and is not listed before it: it becomes one row with the
  // second text, while 2, already listed, is refilled where it stands.
  QTest::newRow("one step over listed rows, one twice") << "+2 +4 L1,2,5,1,6 u1 -2 L2,7";
  QTest::newRow("one step after removals and a reset") << "+1 +2 +3 -1 L3,4,1 r L5,6 x4 +6";
  QTest::newRow("folders in one step") << "F3 G5,7,3 T7 D3 G8 R G1,2";
  QString many;
  // Makes a long mixed sequence by fixed rules, so it is the same in each run. It begins "+0 -0 u0
  // +1 +2 +3 -3", and id 8 adds "+8 u3". Numbers repeat after ten, so many steps meet rows that
  // exist or were removed.
  for (int id = 0; id < 40; ++id)
    many += QStringLiteral("+%1 ").arg(id % 10) + (id % 3 == 0 ? QStringLiteral("-%1 ").arg(id % 7) : QString()) +
            (id % 8 == 0 ? QStringLiteral("u%1 ").arg(id % 5) : QString());
  // The trailing blank has to go, or splitting at blanks would yield an empty last step with no
  // first character to read.
  QTest::newRow("many") << many.trimmed();
}

// Runs each step on the real panes and on two plain lists that say what should be there, and
// compares them after each step. A lookup table that lost track of its rows would show up at the
// step that broke it.
void TestMessageBrowser::panesFindRowsThroughChanges() {
  QFETCH(QString, steps);
  MessageBrowserMainPaneTreeView mainPane;
  MessageBrowserSidePaneTreeWidget sidePane;
  // What each pane should hold, in order: (id, subject or name).
  std::vector<std::pair<std::uint32_t, QString>> messages;
  std::vector<std::pair<std::uint32_t, QString>> folders;
  // Returns the first entry with the id, or the end. For folders that may be listed twice, "first"
  // is also what the pane itself is expected to find.
  const auto find = [](auto &list, std::uint32_t id) {
    return std::find_if(list.begin(), list.end(), [id](const auto &entry) { return entry.first == id; });
  };
  // The folder follows from the id, 4 for even and 0 for odd, so step x4 can be modelled by
  // removing the even ids.
  const auto record = [](std::uint32_t id, const QString &subject) {
    vorn::Message m = message(id, Other, id % 2 == 0 ? 4 : 0, "", "2026-01-01 09:00:00.000000000000");
    m.set_message_subject(subject.toStdString());
    return m;
  };

  // Qt's tester listens to the source model and checks each change for consistency, such as row
  // counts and parents. It is declared after the pane and so is destroyed before it.
  QAbstractItemModelTester tester(mainPane.sourceModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  for (const QString &step : steps.split(QLatin1Char(' '))) {
    const QChar op = step.at(0);
    if (op == QLatin1Char('L') || op == QLatin1Char('G')) {
      std::vector<vorn::Message> listedRecords;
      std::vector<MessageFolder> folderRecords;
      for (const QString &number : step.mid(1).split(QLatin1Char(','))) {
        const std::uint32_t id = number.toUInt();
        const QString text = step + QStringLiteral(" text ") + number;
        // Folders are appended without looking for the id, unlike messages, which replace the text
        // of an entry that exists.
        if (op == QLatin1Char('G')) {
          folderRecords.push_back(folder(id, 0, text.toUtf8().constData()));
          folders.emplace_back(id, text);
          continue;
        }
        listedRecords.push_back(record(id, text));
        auto listed = find(messages, id);
        if (listed == messages.end())
          messages.emplace_back(id, text);
        else
          listed->second = text;
      }
      // The pointers are collected after the vector of records is complete. Taken while it was
      // still growing, they would dangle after a reallocation.
      std::vector<const vorn::Message *> listedPointers;
      listedPointers.reserve(listedRecords.size());
      for (const vorn::Message &each : listedRecords)
        listedPointers.push_back(&each);
      std::vector<const MessageFolder *> folderPointers;
      folderPointers.reserve(folderRecords.size());
      for (const MessageFolder &each : folderRecords)
        folderPointers.push_back(&each);
      if (op == QLatin1Char('L'))
        mainPane.addMessageItems(listedPointers);
      else
        sidePane.addMessageFolderItems(folderPointers);
    }
    // For a step with several numbers the conversion fails at the comma and gives 0. That does no
    // harm, because L and G have done their work above and the switch ignores them.
    const std::uint32_t id = step.size() > 1 ? step.mid(1).toUInt() : 0;
    const QString text = step + QStringLiteral(" text");
    auto listed = find(messages, id);
    auto filed = find(folders, id);
    switch (op.toLatin1()) {
    case '+':
    case 'a':
      mainPane.addMessageItem(record(id, text));
      if (listed == messages.end())
        messages.emplace_back(id, text);
      else
        listed->second = text;
      break;
    case 'u':
      // An update of an id that is not listed must not add a row, so the expected list changes
      // just when the entry exists.
      mainPane.updateMessageItem(record(id, text));
      if (listed != messages.end())
        listed->second = text;
      break;
    case '-':
      mainPane.removeMessageItem(record(id, text));
      if (listed != messages.end())
        messages.erase(listed);
      break;
    case 'm': {
      vorn::Message moved = record(id, text);
      moved.set_message_message_folder_id(4);
      // The pane shows folder 0, so a move to folder 4 takes the row away, whether or not the
      // message was even.
      mainPane.moveMessageItem(moved);
      if (listed != messages.end())
        messages.erase(listed);
      break;
    }
    case 'n': {
      vorn::Message moved = record(id, text);
      moved.set_message_message_folder_id(0);
      // The way back: a message that arrives in the shown folder gets a row at the end, or
      // refreshes the one it has.
      mainPane.moveMessageItem(moved);
      if (listed == messages.end())
        messages.emplace_back(id, text);
      else
        listed->second = text;
      break;
    }
    case 'x':
      // The pane judges by the folder stored in each record. The expected list uses the even ids,
      // which fits because the steps use x with 4 alone.
      mainPane.removeMessageFolderMessageItems(folder(id, 0, "Filed"));
      messages.erase(
          std::remove_if(messages.begin(), messages.end(), [](const auto &entry) { return entry.first % 2 == 0; }),
          messages.end());
      break;
    case 'r':
      mainPane.resetPane();
      messages.clear();
      break;
    case 'L':
    case 'G':
      break;
    case 'F':
      sidePane.addMessageFolderItem(folder(id, 0, text.toUtf8().constData()));
      // Appended even when the id is there already, since the side pane lists such a folder twice.
      // Later steps then concern the first of the two.
      folders.emplace_back(id, text);
      break;
    case 'T':
      sidePane.updateMessageFolderItem(folder(id, 0, text.toUtf8().constData()));
      if (filed != folders.end())
        filed->second = text;
      break;
    case 'D':
      sidePane.removeMessageFolderItem(folder(id, 0, ""));
      if (filed != folders.end())
        folders.erase(filed);
      break;
    case 'R':
      sidePane.resetPane();
      folders.clear();
      break;
    default:
      QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
    }

    // Read from the source model, which keeps the order of adding. The proxy would sort, and the
    // comparison by position would not hold.
    std::vector<std::pair<std::uint32_t, QString>> rows;
    MessageItemModel *model = mainPane.sourceModel();
    for (int row = 0; row < model->rowCount(); ++row) {
      const QModelIndex index = model->index(row, 0);
      rows.emplace_back(mainPane.storedMessageAt(index).message_id(),
                        index.sibling(row, MessageItemModel::SubjectColumn).data().toString());
    }
    QVERIFY2(rows == messages, qPrintable(QStringLiteral("messages after ") + step));
    std::vector<std::pair<std::uint32_t, QString>> items;
    for (int child = 0; child < sidePane.rootItem()->childCount(); ++child) {
      const QTreeWidgetItem *item = sidePane.rootItem()->child(child);
      items.emplace_back(item->data(0, MessageFolderDataRole).value<MessageFolder>().message_folder_id(),
                         item->text(0));
    }
    // A folder added twice is listed twice; the first one is found.
    QVERIFY2(items == folders, qPrintable(QStringLiteral("folders after ") + step));
    // Asks for ids beyond those used as well, so that a removed or unknown folder has to give null
    // and not an item that is gone.
    for (std::uint32_t folderId = 0; folderId < 10; ++folderId) {
      QTreeWidgetItem *found = sidePane.messageFolderItem(folderId);
      const auto expected = find(items, folderId);
      QVERIFY2(expected == items.end() ? found == nullptr
                                       : found == sidePane.rootItem()->child(int(expected - items.begin())),
               qPrintable(QStringLiteral("folder %1 after %2").arg(folderId).arg(step)));
    }
  }
}

// At the size it opens at, in the font of the screenshots' display, the list shows the subject
// and both dates inside its viewport, however long the names and subjects listed are; a sender
// is cut only to make room for a subject that needs it, never beside short subjects and an
// empty Modified column.
void TestMessageBrowser::columnsFitAtOpeningSize_data() {
  // Subjects of three lengths. senderWhole says whether the From column must fit its content; the
  // long subject is the one case where it may be cut.
  QTest::addColumn<QString>("subject");
  QTest::addColumn<bool>("senderWhole");
  QTest::newRow("short subject") << QStringLiteral("Plan") << true;
  QTest::newRow("longer subject, no message changed") << QStringLiteral("RE: Welcome to the team") << true;
  QTest::newRow("long subject") << QStringLiteral("A subject long enough to take the whole width of the list "
                                                  "and more, written by someone who never stops typing")
                                << false;
}

// Opens the window at its default size and measures the columns in viewport coordinates. The
// subject under test is in an additional message, so the starting rows are there too.
void TestMessageBrowser::columnsFitAtOpeningSize() {
  QFETCH(QString, subject);
  QFETCH(bool, senderWhole);
  // Created before the window, because widths are computed from font metrics when the list is
  // filled.
  const fitting::ScreenFont font;  // goes with the test
  m_bus.authored.push_back(message(14, Me, 0, subject.toUtf8().constData(), "2026-04-01 09:00:00.000000000000"));
  MessageBrowserView *window = openWindow();
  QCOMPARE(window->size(), QSize(Settings::DefaultWidth, Settings::DefaultHeight));
  selectRoot(window);
  QVERIFY(window->mainPane()->model()->rowCount() > 0);

  QTreeView *list = window->mainPane();
  const QHeaderView *header = list->header();
  const int width = list->viewport()->width();
  // A plausibility check: in a viewport that is hardly there, the comparisons below would say
  // nothing about the layout a user sees.
  QVERIFY2(width >= Settings::DefaultWidth / 2, qPrintable(QString::number(width)));
  // Every column the model gives, so that a column added later is held to the width too.
  QVERIFY(header->count() >= MessageItemModel::ColumnCount);
  QCOMPARE(header->count(), list->model()->columnCount());
  for (int column = 0; column < header->count(); ++column) {
    QVERIFY2(!header->isSectionHidden(column), qPrintable(QString::number(column)));
    const int left = header->sectionViewportPosition(column);
    const int right = left + header->sectionSize(column);
    // No column may begin left of the viewport or end right of it, so the list needs no horizontal
    // scrolling.
    QVERIFY2(left >= 0 && right <= width,
             qPrintable(QStringLiteral("column %1 at %2..%3 of %4").arg(column).arg(left).arg(right).arg(width)));
    QVERIFY2(header->sectionSize(column) >= header->minimumSectionSize(), qPrintable(QString::number(column)));
  }
  // A short date is shown whole.
  const QModelIndex created = list->model()->index(0, MessageItemModel::CreatedColumn);
  // Compared with the newest message, which is in row 0. The section has to be wider than the bare
  // text, as the cell has margins of its own.
  QVERIFY(list->fontMetrics().horizontalAdvance(created.data().toString()) <
          header->sectionSize(MessageItemModel::CreatedColumn));
  if (senderWhole) {
    // As wide as the senders need.
    const int given = header->sectionSize(MessageItemModel::FromColumn);
    // Resizing the column to its contents is a way to learn the width it needs. It changes the
    // layout, so the given width is read first and this check comes last.
    list->resizeColumnToContents(MessageItemModel::FromColumn);
    const int needed = header->sectionSize(MessageItemModel::FromColumn);
    QVERIFY2(given >= needed, qPrintable(QStringLiteral("%1 < %2").arg(given).arg(needed)));
  }
}

// Provides main with a QApplication and runs the slots. The class is declared in a source file, so
// the generated moc code has to be included after it; the members defined below are found by the
// linker as usual.
QTEST_MAIN(TestMessageBrowser)
#include "tst_messagebrowser.moc"

// Search opens the message search; closing it without a choice opens nothing.
void TestMessageBrowser::searchRunsTheMessageSearch() {
  // No listing is needed, since the search action is on from the start. The class name taken from
  // the meta-object shows which dialog came up, without including its header.
  MessageBrowserView *window = openWindow();
  QString shown;
  Prompter::setNextDialog([&](QDialog &dialog) {
    shown = QString::fromLatin1(dialog.metaObject()->className());
    return int(QDialog::Rejected);
  });
  actionNamed(window, QStringLiteral("Search Messages..."))->trigger();
  QCOMPARE(shown, QStringLiteral("MessageSearchDialog"));
  // A cancelled search must not leave traces on the bus, neither a select nor a request to open a
  // message.
  QVERIFY(m_bus.sent.empty());
}
