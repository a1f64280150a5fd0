// The user-group browser's panes inside their window, with the selects answered in-process:
// the group load, the mode numbers the panes emit, and how the items follow the window's
// add, remove and update signals.

#include "tests/testsupport/directserver.h"
#include "gui/dialog/grouprecordmetatypes.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "view/usergroupbrowserview.h"

#include "selectusergroupreply.pb.h"
#include "selectusergrouprequest.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <memory>

namespace {

// The owner of the groups in every test. load() expects this number inside a literal where clause,
// so the two have to change together.
constexpr std::uint32_t Me = 100007;

// Builds a complete record with the same creation date for every group, so that tests can compare
// the stored date with a literal. Both strings end up in protobuf string fields and must not be
// null.
UserGroup userGroup(std::uint32_t id, const char *name, const char *description = "") {
  UserGroup record;
  record.set_user_group_group_id(id);
  record.set_user_group_user_id(Me);
  record.set_user_group_name(name);
  record.set_user_group_description(description);
  record.set_user_group_creation_date("2026-01-02 03:04:05.000000000000");
  return record;
}

User user(std::uint32_t id, const char *first, const char *last) {
  User record;
  record.set_user_id(id);
  record.set_user_first_name(first);
  record.set_user_last_name(last);
  return record;
}

// Answers the group load with its groups and every user select with its users.
struct PaneServer {
  // Copied into the reply in this order and without filtering: the where and order-by clauses of a
  // select are recorded but not carried out.
  std::vector<UserGroup> groups;
  std::vector<User> users;
  // While true, the body of every reply is replaced, whichever request it answers.
  bool garbled = false;
  // Requests are kept parsed and in order of arrival, so back() is the latest one and the size
  // tells how many selects went out.
  std::vector<SelectUserGroupRequest> groupSelects;
  std::vector<SelectUserRequest> userSelects;

  // The handler captures this and reads the fields anew at each request. A test can therefore
  // change users between two selects, but this object has to stay at its address for as long as
  // the server uses the handler.
  DirectServer::Handler handler() {
    return [this](const DirectServer::Request &request) {
      DirectServer::Reply reply;
      std::string body;
      if (request.majorOpcode == common::SelectUserGroup) {
        SelectUserGroupRequest select;
        select.ParseFromString(request.body);
        groupSelects.push_back(select);
        SelectUserGroupReply rows;
        for (const UserGroup &each : groups)
          *rows.add_user_group() = each;
        body = rows.SerializeAsString();
      } else if (request.majorOpcode == common::SelectUser) {
        SelectUserRequest select;
        select.ParseFromString(request.body);
        userSelects.push_back(select);
        SelectUserReply rows;
        for (const User &each : users)
          *rows.add_user() = each;
        body = rows.SerializeAsString();
      }
      // The length is given explicitly, so the string holds exactly these three bytes. With
      // garbled unset, a request of another kind is answered with an empty body.
      reply.body = garbled ? std::string("\x0a\x09\x01", 3) : body;
      return reply;
    };
  }
};

}  // namespace

// Qt Test runs the private slots in turn, with init() and cleanup() around each test and each data
// row. A window, its server and the recorded requests therefore belong to one row and never carry
// over to the next.
class TestUserGroupPanes : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void load();
  void failedLoad_data();
  void failedLoad();
  void panesAndLayout();
  void selectionModes();
  void removeGroupItem();
  void updateGroupItem();
  void memberItems();
  void namesShownAsTyped_data();
  void namesShownAsTyped();
  void refusedChangesAreTold_data();
  void refusedChangesAreTold();

private:
  // Builds the window and keeps it in m_window for cleanup() to delete. The constructor itself
  // loads the groups, so m_directory and m_server must be prepared before this call.
  UserGroupBrowserView *open();

  std::unique_ptr<TemporaryHome> m_home;
  // Installing a translator does not hand over ownership, so it is a member and outlives the tests
  // that compare English text.
  QTranslator m_translator;
  // Declared before m_server and so destroyed after it, because the server's handler points into
  // this object.
  PaneServer m_directory;
  std::unique_ptr<DirectServer> m_server;
  // Turns null by itself if the window is deleted elsewhere, which keeps the delete in cleanup()
  // from hitting a dead object.
  QPointer<UserGroupBrowserView> m_window;
};

void TestUserGroupPanes::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  // A failure here stops the whole run: after a failed initTestCase() Qt Test executes no test
  // function.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

void TestUserGroupPanes::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  registry()->setUserId(Me);
  resetServerRequestState();
  // Assigned in place, which empties the recorded selects and clears garbled left by the row
  // before, while the address captured by handler() stays the same.
  m_directory = PaneServer();
  // Ids 11, 12 and 13 stand at items 0, 1 and 2, and the tests use both numberings. The first
  // group alone has a description, which load() and updateGroupItem() look for.
  m_directory.groups = {userGroup(11, "Board", "the board"), userGroup(12, "Crew"), userGroup(13, "Team")};
  m_directory.users = {user(100001, "Bob", "Brooks"), user(100002, "Carol", "Chen")};
  // A new server for each row, since failedLoad() replaces the handler or makes the server refuse
  // connections and neither may reach the next test.
  m_server = std::make_unique<DirectServer>(m_directory.handler());
  setServerHost("groups.test");
  QVERIFY(setServerPort(4433));
}

void TestUserGroupPanes::cleanup() {
  // The window goes before the server it talks to. Deleting a null pointer does nothing, so a test
  // that failed before open() is cleaned up as well.
  delete m_window.data();
  m_server.reset();
  Prompter::setScripted(false);
}

UserGroupBrowserView *TestUserGroupPanes::open() {
  m_window = new UserGroupBrowserView();
  return m_window.data();
}

// The select is examined directly after the constructor, with no event loop run in between: the
// load has to be finished when open() returns.
void TestUserGroupPanes::load() {
  UserGroupBrowserView *window = open();
  QCOMPARE(m_directory.groupSelects.size(), std::size_t{1});
  const SelectUserGroupRequest &sent = m_directory.groupSelects[0];
  QCOMPARE(sent.table_name_size(), 1);
  QCOMPARE(sent.table_name(0), std::string("vorn_user_group"));
  QCOMPARE(sent.user_group_columns().user_group_group_id(), std::string("user_group_group_id"));
  QCOMPARE(sent.user_group_columns().user_group_user_id(), std::string("user_group_user_id"));
  QCOMPARE(sent.user_group_columns().user_group_name(), std::string("user_group_name"));
  QCOMPARE(sent.user_group_columns().user_group_description(), std::string("user_group_description"));
  QCOMPARE(sent.user_group_columns().user_group_creation_date(), std::string("user_group_creation_date"));
  QCOMPARE(sent.sql_clauses().where_clause_size(), 1);
  // The number comes from the user id that init() put into the registry.
  QCOMPARE(sent.sql_clauses().where_clause(0), std::string("user_group_user_id = 100007"));
  QCOMPARE(sent.sql_clauses().order_by_clause_size(), 1);
  QCOMPARE(sent.sql_clauses().order_by_clause(0), std::string("user_group_name"));

  // In reply order, each item keeping its whole record.
  UserGroupSidePaneTreeWidget *side = window->sidePane();
  QCOMPARE(texts(side), (QStringList{"Board", "Crew", "Team"}));
  QVERIFY(side->isHeaderHidden());
  QCOMPARE(side->selectionMode(), QAbstractItemView::SingleSelection);
  // Role 267 of column 0 holds the whole record, including the columns that the tree does not
  // show. The other tests read it back from there too.
  const UserGroup stored = side->topLevelItem(0)->data(0, 267).value<UserGroup>();
  QCOMPARE(stored.user_group_description(), std::string("the board"));
  QCOMPARE(stored.user_group_creation_date(), std::string("2026-01-02 03:04:05.000000000000"));
  // An override cursor set during the load must have been taken off again; failedLoad() asks the
  // same of the failing paths.
  QVERIFY(QApplication::overrideCursor() == nullptr);
}

void TestUserGroupPanes::failedLoad_data() {
  QTest::addColumn<QString>("failure");  // "no exchange", "garbled" or "refused"
  QTest::addColumn<QString>("reason");
  QTest::newRow("no exchange") << "no exchange"
                               << "no reply was received from the server";
  QTest::newRow("reply does not parse") << "garbled"
                                        << "proto parse from string error";
  QTest::newRow("refused") << "refused"
                           << "database error";
}

// A load that fails shows no group, and says so once the window is shown: an empty pane alone
// would say that the user owns no group.
void TestUserGroupPanes::failedLoad() {
  // The failure is set up before open(), because the constructor sends the select. Afterwards it
  // would come too late to have an effect.
  QFETCH(QString, failure);
  QFETCH(QString, reason);
  m_server->setRefuseConnections(failure == QLatin1String("no exchange"));
  m_directory.garbled = failure == QLatin1String("garbled");
  // The replacement handler answers with an error code and no body, so neither the groups in
  // m_directory nor garbled play a part in this row.
  if (failure == QLatin1String("refused"))
    m_server->setHandler([](const DirectServer::Request &) {
      DirectServer::Reply reply;
      reply.majorErcode = int(common::DatabaseEr);
      return reply;
    });
  UserGroupBrowserView *window = open();
  QCOMPARE(window->sidePane()->topLevelItemCount(), 0);
  QVERIFY(QApplication::overrideCursor() == nullptr);
  // Nothing may be told while the constructor runs. The warning comes with the event loop, which
  // the next line runs once.
  QVERIFY(Prompter::prompts().isEmpty());
  QCoreApplication::processEvents();
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(prompts.first().kind, Prompter::Kind::Warning);
  QCOMPARE(prompts.first().window, static_cast<const QWidget *>(window));
  QCOMPARE(prompts.first().title, window->windowTitle());
  // Just the beginning is compared, so the text may go on after the reason. For the refused row it
  // starts "Your user groups could not be listed: database error."
  QVERIFY2(prompts.first().text.startsWith(QStringLiteral("Your user groups could not be listed: %1.").arg(reason)),
           qPrintable(prompts.first().text));
}

void TestUserGroupPanes::panesAndLayout() {
  UserGroupBrowserView *window = open();
  // qt_metacast answers null for a name that is neither the object's class, one of its bases nor a
  // declared interface. The panes must not pass for bus components themselves; the window speaks
  // for them.
  QVERIFY(window->sidePane()->qt_metacast("IComponent") == nullptr);
  QVERIFY(window->mainPane()->qt_metacast("IComponent") == nullptr);
  // For a class in the chain it returns the object's own address, which shows that both panes
  // derive from the shared pane classes.
  QCOMPARE(window->sidePane()->qt_metacast("AbstractSidePaneTreeWidget"), static_cast<void *>(window->sidePane()));
  QCOMPARE(window->mainPane()->qt_metacast("AbstractMainPaneListWidget"), static_cast<void *>(window->mainPane()));
  auto *splitter = qobject_cast<QSplitter *>(window->centralWidget());
  QVERIFY(splitter != nullptr);
  QCOMPARE(splitter->count(), 2);
  QCOMPARE(splitter->widget(0), static_cast<QWidget *>(window->sidePane()));
  QCOMPARE(splitter->widget(1), static_cast<QWidget *>(window->mainPane()));
}

void TestUserGroupPanes::selectionModes() {
  UserGroupBrowserView *window = open();
  UserGroupSidePaneTreeWidget *side = window->sidePane();
  QSignalSpy sideModes(side, &UserGroupSidePaneTreeWidget::setMode);
  QSignalSpy selected(side, &UserGroupSidePaneTreeWidget::userGroupSelected);
  // Records both signals in one list, as two separate spies could not tell which came first. The
  // -1 stands for the group signal and cannot be confused with the modes 1 to 4.
  QList<int> order;
  connect(side, &UserGroupSidePaneTreeWidget::setMode, this, [&order](int mode) { order << mode; });
  connect(side, &UserGroupSidePaneTreeWidget::userGroupSelected, this, [&order](const UserGroup &) { order << -1; });

  // Selecting a group: mode 3 first, then the group; the members fill the main pane.
  side->topLevelItem(1)->setSelected(true);
  QCOMPARE(order, (QList<int>{3, -1}));
  QCOMPARE(selected.size(), 1);
  QCOMPARE(selected[0][0].value<UserGroup>().user_group_group_id(), 12u);
  // Refers to the last element of a vector that grows with each user select, so it must not be
  // used after another select has gone out.
  const SelectUserRequest &members = m_directory.userSelects.back();
  QCOMPARE(members.table_name(0),
           std::string("vorn_user join vorn_user_group_user on user_id = user_group_user_user_id"));
  QCOMPARE(members.sql_clauses().where_clause(0), std::string("(user_group_user_user_group_group_id = 12)"));
  QCOMPARE(members.sql_clauses().order_by_clause_size(), 3);
  QCOMPARE(texts(window->mainPane()), (QStringList{"Brooks, Bob", "Chen, Carol"}));

  // Nothing selected: mode 2.
  side->clearSelection();
  QCOMPARE(modes(sideModes).last(), 2);
  // A selection change that finds the tree empty: mode 1.
  side->clear();
  // The slot is called by name because clearing a tree without a selection changes no selection,
  // and so nothing else would call it.
  QVERIFY(QMetaObject::invokeMethod(side, "userGroupsTreeWidgetItemSelectionChanged"));
  QCOMPARE(modes(sideModes).last(), 1);
}

void TestUserGroupPanes::removeGroupItem() {
  UserGroupBrowserView *window = open();
  UserGroupSidePaneTreeWidget *side = window->sidePane();
  // Item 2 is "Team" with id 13. The spy is created after this selection, so the mode 3 it causes
  // is not counted below.
  side->topLevelItem(2)->setSelected(true);
  QCOMPARE(window->mainPane()->count(), 2);
  QSignalSpy sideModes(side, &UserGroupSidePaneTreeWidget::setMode);

  // Another group only loses its item.
  emit window->removeUserGroupItem(userGroup(11, "Board"));
  QCOMPARE(texts(side), (QStringList{"Crew", "Team"}));
  QVERIFY(sideModes.isEmpty());
  QCOMPARE(window->mainPane()->count(), 2);

  // An unknown group changes nothing.
  emit window->removeUserGroupItem(userGroup(99, "Team"));
  QCOMPARE(texts(side), (QStringList{"Crew", "Team"}));

  // The selected group: mode 4 while its item is still there, and the member list empties.
  QList<QPair<int, int>> seen;  // mode, items at the time
  connect(side, &UserGroupSidePaneTreeWidget::setMode, this,
          [&seen, side](int mode) { seen << qMakePair(mode, side->topLevelItemCount()); });
  emit window->removeUserGroupItem(userGroup(13, "Team"));
  // "Board" has already gone, so two items are left before this removal: mode 4 with 2 items means
  // that the item was still in place. Further modes may follow, hence contains() and not an exact
  // list.
  QVERIFY(seen.contains(qMakePair(4, 2)));
  QCOMPARE(texts(side), QStringList{"Crew"});
  QVERIFY(side->selectedItems().isEmpty());
  QCOMPARE(window->mainPane()->count(), 0);
}

void TestUserGroupPanes::updateGroupItem() {
  UserGroupBrowserView *window = open();
  UserGroupSidePaneTreeWidget *side = window->sidePane();
  // "Crew" is the selected group throughout this test, so id 11 below takes the path without a
  // selection and id 12 the other.
  side->topLevelItem(1)->setSelected(true);
  int updated = 0;
  // The name is overloaded, so the signal has to be picked by its parameter type.
  connect(side, qOverload<const UpdateUserGroupReply &>(&UserGroupSidePaneTreeWidget::updateUserGroup), this,
          [&updated](const UpdateUserGroupReply &) { ++updated; });

  // A group that is not selected: renamed, nothing emitted; what the request lacks stays.
  UpdateUserGroupRequest rename;
  rename.mutable_user_group()->set_user_group_group_id(11);
  rename.mutable_user_group()->set_user_group_name("Directors");
  emit window->updateUserGroup(rename, UpdateUserGroupReply());
  QCOMPARE(texts(side), (QStringList{"Directors", "Crew", "Team"}));
  QCOMPARE(updated, 0);
  const UserGroup stored = side->topLevelItem(0)->data(0, 267).value<UserGroup>();
  QCOMPARE(stored.user_group_name(), std::string("Directors"));
  QCOMPARE(stored.user_group_description(), std::string("the board"));
  QCOMPARE(stored.user_group_user_id(), Me);
  QCOMPARE(stored.user_group_creation_date(), std::string("2026-01-02 03:04:05.000000000000"));

  // The selected group: the members follow the server's lists.
  m_directory.users = {user(100003, "Dan", "Diaz")};
  UpdateUserGroupRequest members;
  members.mutable_user_group()->set_user_group_group_id(12);
  members.mutable_user_group()->set_user_group_name("Crew");
  UpdateUserGroupReply reply;
  // Two ids are inserted but the server returns one user. Both ids must be in the where clause,
  // while the pane can show only the user it got back.
  reply.add_insert_user_id(100003);
  reply.add_insert_user_id(100004);
  reply.add_delete_user_id(100001);
  emit window->updateUserGroup(members, reply);
  QCOMPARE(updated, 1);
  const SelectUserRequest &added = m_directory.userSelects.back();
  QCOMPARE(added.table_name(0), std::string("vorn_user"));
  QCOMPARE(added.sql_clauses().where_clause(0), std::string("(user_id IN (100003,100004))"));
  QCOMPARE(added.sql_clauses().order_by_clause(0), std::string("user_last_name"));
  // Brooks, Chen minus 100001 plus 100003 gives Chen, Diaz.
  QCOMPARE(texts(window->mainPane()), (QStringList{"Chen, Carol", "Diaz, Dan"}));

  // Nothing inserted: no select, only the removals.
  const std::size_t selects = m_directory.userSelects.size();
  UpdateUserGroupReply removal;
  removal.add_delete_user_id(100002);
  // The same request with a reply that only deletes: Chen goes, Diaz stays, and the number of
  // selects is unchanged.
  emit window->updateUserGroup(members, removal);
  QCOMPARE(m_directory.userSelects.size(), selects);
  QCOMPARE(texts(window->mainPane()), QStringList{"Diaz, Dan"});
}

// No group is selected here, so the main pane starts empty and everything in it comes from the
// window's add signals.
void TestUserGroupPanes::memberItems() {
  UserGroupBrowserView *window = open();
  QListWidget *main = window->mainPane();
  QSignalSpy mainModes(window->mainPane(), &UserGroupMainPaneListWidget::setMode);

  emit window->addUserItem(user(100002, "Carol", "Chen"));
  emit window->addUserItem(user(100001, "Bob", "Brooks"));
  // The same id a second time: three additions give two items, which stay in the order in which
  // they were added.
  emit window->addUserItem(user(100002, "Carol", "Chen"));
  QCOMPARE(texts(main), (QStringList{"Chen, Carol", "Brooks, Bob"}));
  QCOMPARE(main->item(0)->type(), 2009);
  QCOMPARE(main->item(0)->data(263).value<User>().user_id(), 100002u);
  // An id that the list does not hold leaves it unchanged.
  emit window->removeUserItem(4242);
  QCOMPARE(main->count(), 2);

  // The main pane has its own numbers: 7 with a user selected, 6 with none selected, 5 for an
  // empty list.
  main->item(1)->setSelected(true);
  QCOMPARE(modes(mainModes).last(), 7);
  main->clearSelection();
  QCOMPARE(modes(mainModes).last(), 6);
  emit window->removeUserItem(100002);
  emit window->removeUserItem(100001);
  QCOMPARE(main->count(), 0);
  // The list lost its last items while nothing was selected, so the slot is called by name to have
  // it find the list empty.
  QVERIFY(QMetaObject::invokeMethod(main, "userListWidgetItemSelectionChanged"));
  QCOMPARE(modes(mainModes).last(), 5);
}

void TestUserGroupPanes::namesShownAsTyped_data() {
  QTest::addColumn<bool>("member");
  QTest::addColumn<QString>("shown");             // the question as seen
  QTest::addColumn<QString>("shownInformative");  // the name under it as seen
  // The hostile text serves as the group name in the question and as the first name under it, so
  // one row covers both places.
  QTest::newRow("removing a member") << true << QStringLiteral("Remove this user from %1?").arg(HostileText)
                                     << QStringLiteral("Chen, %1").arg(HostileText);
  QTest::newRow("deleting a group") << false << QStringLiteral("Are you sure you want to delete this user group?")
                                    << HostileText;
}

void TestUserGroupPanes::namesShownAsTyped() {
  QFETCH(bool, member);
  const std::string hostile = HostileText.toStdString();
  // Changed before open(), as the tree takes its names from the load in the constructor.
  m_directory.groups[0] = userGroup(11, hostile.c_str());
  UserGroupBrowserView *window = open();
  UserGroupSidePaneTreeWidget *side = window->sidePane();
  side->topLevelItem(0)->setSelected(true);
  if (member)
    QVERIFY(QMetaObject::invokeMethod(window, "deleteUser", Q_ARG(UserGroup, m_directory.groups[0]),
                                      Q_ARG(User, user(100002, hostile.c_str(), "Chen"))));
  else
    QVERIFY(QMetaObject::invokeMethod(side, "deleteUserGroup"));

  QCOMPARE(Prompter::prompts().size(), 1);
  const Prompter::Prompt asked = Prompter::prompts().first();
  // The prompt is reduced to what a reader would see in its text format and compared with the row.
  // The text must come out letter for letter, and not be taken for markup or a placeholder.
  QTEST(shownText(asked.text, asked.textFormat), "shown");
  QTEST(shownText(asked.informative, asked.informativeFormat), "shownInformative");
}

void TestUserGroupPanes::refusedChangesAreTold_data() {
  // The status tip is the key by which the test finds the action, so rewording a tip breaks the
  // lookup.
  QTest::addColumn<QString>("action");  // the status tip of the window's action that sends the change
  QTest::addColumn<int>("ercode");
  QTest::addColumn<QString>("text");

  QTest::newRow("create refused") << "Create a new group" << int(common::ServiceBadUserGroupIdEr)
                                  << "The user group has not been created: service bad user group id error.";
  QTest::newRow("change refused") << "Edit the properties of a group" << int(common::DatabaseEr)
                                  << "The user group has not been changed: database error.";
  QTest::newRow("delete unanswered") << "Delete the selected group" << int(common::ServiceNoReplyEr)
                                     << "The user group has not been deleted: no reply was received from the server.";
  // No reply to a request that went out: the server may have carried it out. Its groups are
  // read back, and none is the new one.
  QTest::newRow("create outcome unknown") << "Create a new group" << int(common::ServiceOutcomeUnknownEr)
                                          << "\"Renamed\" has not been created: no reply was received from the "
                                             "server, and reading back shows that the server does not hold it.";
}

// A change this window sent and the server refused (or never answered) is told, and the
// lists stay as they were; the same failed reply of another window's request says nothing.
void TestUserGroupPanes::refusedChangesAreTold() {
  QFETCH(QString, action);
  QFETCH(int, ercode);
  QFETCH(QString, text);

  UserGroupBrowserView *window = open();
  std::vector<std::string> sent;
  // Takes the place of the bus and answers inside the emission, the time during which the window
  // recognises a reply as its own.
  connect(window, &AbstractViewWindow::deliverRequest, this,
          [window, ercode, &sent](common::Opcode major, common::Opcode minor, const std::string &request) {
            sent.push_back(request);
            window->receiveReply(major, minor, request, common::Ercode(ercode), common::NoEr, std::string());
          });
  // Editing and deleting need a selected group; creating ignores it.
  window->sidePane()->topLevelItem(0)->setSelected(true);
  const QStringList groups = texts(window->sidePane());
  // The scripted dialog serves the create and edit rows, the scripted answer the confirmation of
  // the delete row. Both are set for every row, and each action uses what it asks for.
  Prompter::setNextDialog([](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->setText(QStringLiteral("Renamed"));
    return int(QDialog::Accepted);
  });
  Prompter::setNextAnswer(QMessageBox::Ok);
  QAction *trigger = nullptr;
  // The actions are searched in all descendants of the window. If two had the same tip, the last
  // one found would be triggered.
  for (QAction *each : window->findChildren<QAction *>())
    if (each->statusTip() == action)
      trigger = each;
  QVERIFY(trigger != nullptr);
  trigger->trigger();

  QCOMPARE(sent.size(), std::size_t{1});
  QCOMPARE(texts(window->sidePane()), groups);
  // Other prompts, such as the question before deleting, are recorded as well, so the warnings are
  // filtered out before they are counted.
  QList<Prompter::Prompt> warnings;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    if (prompt.kind == Prompter::Kind::Warning)
      warnings << prompt;
  QCOMPARE(warnings.size(), 1);
  QCOMPARE(warnings[0].title, QStringLiteral("My Groups"));
  QCOMPARE(warnings[0].text, text);
  QCOMPARE(warnings[0].window, static_cast<const QWidget *>(window));

  // The same refusal of a request the window did not send passes in silence.
  window->receiveReply(common::UpdateUserGroup, common::NoOp, sent[0], common::Ercode(ercode));
  window->receiveReply(common::DeleteUserGroup, common::NoOp, sent[0], common::Ercode(ercode));
  // Counts over the whole record of prompts, which still holds the first warning. A total of 1
  // therefore means that nothing was added.
  int after = 0;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    after += prompt.kind == Prompter::Kind::Warning ? 1 : 0;
  QCOMPARE(after, 1);
}

// Creates the application object and runs the slots. The class is declared in a .cpp file, so the
// moc output has to be included below it.
QTEST_MAIN(TestUserGroupPanes)
#include "tst_usergrouppanes.moc"
