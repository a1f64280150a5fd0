// The user-group browser over TLS against the stand-in server: the groups the user owns, the
// members of the selected group, and creating, changing and deleting a group and adding and
// removing members, with the questions the user is asked and the state of the actions. A
// second window follows the changes made in the first. Each change with its reply lost leaves
// the server holding it once at most, and the window shows and says what the server holds.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "gui/bus/component.h"
#include "network/cryptographer.h"
#include "gui/dialog/grouprecordmetatypes.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "gui/dialog/selectusersdialog.h"
#include "network/networksettings.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"
#include "view/usergroupbrowserview.h"

#include "core/usergrouprequests.h"

#include "deleteusergrouprequest.pb.h"
#include "insertusergroupreply.pb.h"
#include "insertusergrouprequest.pb.h"
#include "selectusergroupreply.pb.h"
#include "selectuserreply.pb.h"

#include <QAction>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QTranslator>
#include <QTreeWidget>
#include <QtTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <memory>
#include <vector>

namespace {

// A window on the bus that keeps the replies that reach it: every request any window sends
// comes back up to all of them.
class ReplyCollector : public Component {
public:
  // The minor codes are dropped. The request bytes are kept beside the reply so that a test can
  // parse what a window really sent, and not only see the effect of the answer.
  struct Reply {
    common::Opcode major;
    common::Ercode majorErcode;
    std::string request;
    std::string reply;
  };

  // Appends in order of arrival, so replies.back() is the newest reply and replies[0] the first
  // since the last clear(). insertGroup() counts on one request adding exactly one entry here.
  void receiveReply(common::Opcode majorOpcode, common::Opcode, const std::string &request, common::Ercode majorErcode,
                    common::Ercode, const std::string &reply) override {
    replies.push_back(Reply{majorOpcode, majorErcode, request, reply});
  }

  // The one collector lives through the whole run, so init() empties this list before each test.
  // Tests that send set-up requests clear it again, so that index 0 is the request under test.
  std::vector<Reply> replies;
};

// One select of the test's own, past the bus: the parsed reply, or false.
template <class Reply, class Request>
bool selectDirectly(common::Opcode opcode, const Request &request, Reply *reply) {
  const std::string bytes = request.SerializeAsString();
  ServerRequest server(opcode, common::NoOp, bytes);
  // The chain stops at the first failure: an exchange that did not complete, then an error code
  // from the server, then bytes that do not parse. *reply is therefore only touched when the
  // server answered without an error.
  return server.execute() && server.majorErcode() == common::NoEr && reply->ParseFromString(server.reply());
}

}  // namespace

// Exercises the browser window by triggering its actions, filling its dialogs from callbacks, and
// comparing what goes over the bus, what the panes show and what the server holds. initTestCase()
// builds one program, four users and one logon that all tests share; cleanup() removes only the
// windows. Groups made by one test can stay on the server for the next, so tests find theirs by
// names carrying m_homeGroup and compare row counts with a count taken before, never with a fixed
// total.
class TestUserGroupBrowser : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void newWindow();
  void createGroup_data();
  void createGroup();
  void addUsersAndListMembers();
  void addUsersWithNobodyChosen();
  void removeMember();
  void editGroup();
  void deleteGroup();
  void errorReplyChangesNothing();
  void secondWindowFollows();
  void lostChanges_data();
  void lostChanges();
  void editKeepsAnotherWindowsChange_data();
  void editKeepsAnotherWindowsChange();
  void failedListingsAreTold_data();
  void failedListingsAreTold();

private:
  QString control(const QString &command) { return standin::control(m_ready, command); }
  quint32 addUser(const QString &last, const QString &first, QString *name = nullptr, QString *password = nullptr);
  UserGroupBrowserView *openBrowser();
  // Looks an action up by its status tip, because the visible texts are not unique: the tool bar
  // shows "User Group..." twice.
  QAction *action(UserGroupBrowserView *window, const QString &statusTip) const;
  // Creates a group on the server through the bus and returns its id.
  quint32 insertGroup(const QString &name, const QString &description);
  int selectGroup(UserGroupBrowserView *window, const QString &name);
  QList<bool> actionStates(UserGroupBrowserView *window) const;
  // The user's groups whose names hold the mark, as the server holds them, sorted: "NAME:"
  // followed by the members' last names.
  QStringList storedGroups(const QString &mark) const;

  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  // The server's ready.json: control() needs it for each command, and the port for the client's
  // own requests is read from it.
  QJsonObject m_ready;
  // Holds the milliseconds of the run's start, so it differs from that of an earlier run against
  // the same server state. It also serves as the unique part of the group names the tests make.
  QString m_homeGroup;
  // Id of the logged-on user. insertGroup() names it as owner and storedGroups() lists by it, so
  // both see the same set of groups.
  quint32 m_me = 0;
  quint32 m_archer = 0;
  quint32 m_brooks = 0;
  quint32 m_chen = 0;
  // Made once with the logon and kept from test to test; only browser windows come and go.
  ApplicationComponent *m_app = nullptr;
  ReplyCollector *m_bus = nullptr;
};

void TestUserGroupBrowser::initTestCase() {
  // Fills the three members passed in. Nothing below can work without them, since m_ready gives
  // the server's port.
  if (!standin::setUpProgram(m_home, m_translator, m_ready))
    return;
  QSettings settings(qEnvironmentVariable("CLIENT_SETTINGS"), QSettings::IniFormat);
  // Loaded before any logon, since the client and the server must form password digests with the
  // same suffixes to agree on a password.
  QVERIFY(cryptographer()->loadDigestSuffixes(settings));

  // close() destroys the current instance, and the next access makes a new one. The user id
  // checked at the end can then only come from the logon made here.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  resetServerRequestState();
  // The host name also shows in the window title, which newWindow() expects as "My Groups
  // [localhost]".
  setServerHost("localhost");
  QVERIFY(setServerPort(m_ready.value(QStringLiteral("port")).toInt()));
  // With scripted prompts, dialogs and boxes are answered by what setNextDialog() and
  // setNextAnswer() were given, and prompts() records what was asked.
  Prompter::setScripted(true);
  m_app = new ApplicationComponent();
  m_bus = new ReplyCollector();
  // The collector must be attached before the first request, because the tests send their requests
  // by emitting its signal and read the answers from its list.
  QVERIFY(m_app->attachView(m_bus));

  // The logged-on user and three others, all in one fresh home group.
  m_homeGroup = QStringLiteral("Crew%1").arg(QDateTime::currentMSecsSinceEpoch());
  QString name, password;
  m_me = addUser(QStringLiteral("Owner"), QStringLiteral("Olga"), &name, &password);
  // Chen is created before Archer and Brooks, so the order Archer, Brooks, Chen that the tests
  // expect in lists cannot be the order of creation.
  m_chen = addUser(QStringLiteral("Chen"), QStringLiteral("Carol"));
  m_archer = addUser(QStringLiteral("Archer"), QStringLiteral("Alice"));
  m_brooks = addUser(QStringLiteral("Brooks"), QStringLiteral("Bob"));
  // addUser() already ends the run on a refusal; this catches an "ok" answer whose rest is not a
  // number, for which toUInt() gives 0.
  QVERIFY(m_brooks != 0);

  // The emit returns only after the exchange is done and the reply has been handed round, so the
  // registry can be checked on the next line. All tests rely on this: they check results right
  // after the emit or trigger() without waiting.
  emit m_bus->deliverRequest(common::AuthenticateUser, common::NoOp, standin::logonRequest(name, password));
  QCOMPARE(registry()->userId(), m_me);
}

void TestUserGroupBrowser::init() {
  // Settings written by the windows of one test must not shape those of the next.
  TemporaryHome::clearSettings();
  // Tests such as removeMember() expect exactly one prompt after their first question, so no
  // prompt or prepared answer of the test before may carry over past this point.
  Prompter::setScripted(true);
  m_bus->replies.clear();
}

void TestUserGroupBrowser::cleanup() {
  // A window left open would go on following the bus during the next test and react to its
  // requests.
  deleteTopLevelWindows<UserGroupBrowserView>();
  // A null cursor means the override stack is empty: each wait cursor set during the test was also
  // restored, on the failure paths too.
  QVERIFY(QApplication::overrideCursor() == nullptr);
}

// Creates the user, then gives it its last and first name and puts it into m_homeGroup with a
// second command. The name and password are made up by the server helper and handed back only
// where a pointer is given. A refusal ends the whole run, because every test needs these users.
quint32 TestUserGroupBrowser::addUser(const QString &last, const QString &first, QString *name, QString *password) {
  QString userName, userPassword;
  const QString added = standin::addUser(m_ready, QStringLiteral("ug-"), &userName, &userPassword);
  if (!added.startsWith(QLatin1String("ok ")))
    qFatal("adduser: %s", qPrintable(added));
  // The id follows the three characters "ok ", so "ok 57" gives 57.
  const quint32 id = added.mid(3).toUInt();
  // Once %1 has taken the id, the three-argument call fills %2 to %4 in a single pass, so a
  // percent sign inside a name is not taken for another place to fill.
  const QString joined = control(QStringLiteral("homegroup %1 %2 %3 %4").arg(id).arg(last, first, m_homeGroup));
  if (!joined.startsWith(QLatin1String("ok ")))
    qFatal("homegroup: %s", qPrintable(joined));
  if (name != nullptr)
    *name = userName;
  if (password != nullptr)
    *password = userPassword;
  return id;
}

// The request gives no pointer back, so the new window is found as the browser that was not among
// the top-level widgets before. Without that comparison, secondWindowFollows() could be handed its
// first window twice. Returns null when no browser was opened.
UserGroupBrowserView *TestUserGroupBrowser::openBrowser() {
  const QList<QWidget *> before = QApplication::topLevelWidgets();
  emit m_bus->deliverRequest(common::OpenUserGroupBrowser);
  for (QWidget *window : QApplication::topLevelWidgets()) {
    auto *browser = qobject_cast<UserGroupBrowserView *>(window);
    if (browser != nullptr && !before.contains(window))
      return browser;
  }
  return nullptr;
}

QAction *TestUserGroupBrowser::action(UserGroupBrowserView *window, const QString &statusTip) const {
  for (QAction *each : window->findChildren<QAction *>()) {
    if (each->statusTip() == statusTip)
      return each;
  }
  // qFatal() ends the program, so callers may use the result without a null check; the return
  // below only satisfies the signature.
  qFatal("no action %s", qPrintable(statusTip));
  return nullptr;
}

// New group, new user, edit group, delete group, remove user.
QList<bool> TestUserGroupBrowser::actionStates(UserGroupBrowserView *window) const {
  // Callers compare the list by position, and some read only last() as the state of Remove User,
  // so the order of the tips below must not change.
  QList<bool> states;
  for (const char *tip :
       {"Create a new group", "Add one or more users to the selected group", "Edit the properties of a group",
        "Delete the selected group", "Remove the selected user from the group"})
    states << action(window, QString::fromLatin1(tip))->isEnabled();
  return states;
}

// Returns 0 when the group was not made, which no caller takes for a valid id. It leaves its own
// reply in m_bus->replies, so a test that counts requests from zero must clear the list
// afterwards.
quint32 TestUserGroupBrowser::insertGroup(const QString &name, const QString &description) {
  InsertUserGroupRequest request;
  request.mutable_user_group()->set_user_group_user_id(m_me);
  request.mutable_user_group()->set_user_group_name(name.toStdString());
  request.mutable_user_group()->set_user_group_description(description.toStdString());
  const std::size_t before = m_bus->replies.size();
  emit m_bus->deliverRequest(common::InsertUserGroup, common::NoOp, request.SerializeAsString());
  // The size is checked first: without a new entry, back() would give an older reply, or be
  // undefined on an empty list.
  if (m_bus->replies.size() != before + 1 || m_bus->replies.back().majorErcode != common::NoEr)
    return 0;
  InsertUserGroupReply reply;
  reply.ParseFromString(m_bus->replies.back().reply);
  // The id comes from the reply because the request carried none; the server assigns it.
  return reply.user_group().user_group_group_id();
}

// Selects the first group with exactly this name and returns its row, or -1 when it is not listed.
// It adds to the selection rather than replacing it, so callers start from a window with nothing
// selected.
int TestUserGroupBrowser::selectGroup(UserGroupBrowserView *window, const QString &name) {
  QTreeWidget *tree = window->sidePane();
  for (int index = 0; index < tree->topLevelItemCount(); ++index) {
    if (tree->topLevelItem(index)->text(0) == name) {
      tree->topLevelItem(index)->setSelected(true);
      return index;
    }
  }
  return -1;
}

void TestUserGroupBrowser::newWindow() {
  const QString first = QStringLiteral("Alpha %1").arg(m_homeGroup);
  const QString second = QStringLiteral("Beta %1").arg(m_homeGroup);
  // Beta is stored before Alpha, so Alpha being listed first below shows sorting by name and not
  // the order of creation.
  QVERIFY(insertGroup(second, QString()) != 0);
  QVERIFY(insertGroup(first, QStringLiteral("first")) != 0);

  UserGroupBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  QCOMPARE(window->windowTitle(), QStringLiteral("My Groups [localhost]"));
  QVERIFY(window->isVisible());

  // The user's own groups by name, none selected; only New Group is enabled.
  const QStringList groups = texts(window->sidePane());
  // The first condition is needed because a missing group gives -1, which would pass as smaller
  // than any row.
  QVERIFY(groups.indexOf(first) >= 0 && groups.indexOf(first) < groups.indexOf(second));
  QVERIFY(window->sidePane()->selectedItems().isEmpty());
  QCOMPARE(window->sidePane()->topLevelItem(0)->type(), 2014);
  QCOMPARE(actionStates(window), (QList<bool>{true, false, false, false, false}));
  QCOMPARE(window->mainPane()->count(), 0);

  // Menus and tool bar.
  QStringList toolBar;
  // Separators are actions as well; written as "|" they let one comparison check the order and the
  // grouping of the buttons.
  for (QAction *each : window->findChild<QToolBar *>(QStringLiteral("StandardToolBar"))->actions())
    toolBar << (each->isSeparator() ? QStringLiteral("|") : each->text());
  QCOMPARE(toolBar, (QStringList{"User Group...", "User...", "|", "User Group...", "|", "Delete User Group...",
                                 "Remove User..."}));
  QCOMPARE(action(window, QStringLiteral("Create a new group"))->toolTip(),
           QStringLiteral("New Group<p><small>Create a new group.</small></p>"));

  // Selecting one group enables everything but Remove User.
  selectGroup(window, first);
  QCOMPARE(actionStates(window), (QList<bool>{true, true, true, true, false}));
  window->sidePane()->clearSelection();
  QCOMPARE(actionStates(window), (QList<bool>{true, false, false, false, false}));
}

void TestUserGroupBrowser::createGroup_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<bool>("accepted");
  // An empty text means that nothing may be sent or listed, for a blank name just as for a
  // cancelled dialog. In the other columns and here, %1 stands for the home group's name, which
  // the test fills in.
  QTest::addColumn<QString>("shown");
  // The blanks around the typed name are trimmed: "  Created Crew5  " is sent and listed as
  // "Created Crew5".
  QTest::newRow("name") << "  Created %1  " << true << "Created %1";
  QTest::newRow("blank name") << "   " << true << "";
  QTest::newRow("cancelled") << "Cancelled %1" << false << "";
}

void TestUserGroupBrowser::createGroup() {
  QFETCH(QString, typed);
  QFETCH(bool, accepted);
  QFETCH(QString, shown);
  typed.replace(QLatin1String("%1"), m_homeGroup);
  shown.replace(QLatin1String("%1"), m_homeGroup);

  UserGroupBrowserView *window = openBrowser();
  const int before = window->sidePane()->topLevelItemCount();
  // Without this flag the blank and cancelled rows would pass even if the dialog never opened,
  // since they expect no request.
  bool ran = false;
  // The callback plays the user: it gets the open dialog, fills it and returns the dialog's
  // result. It runs inside trigger() below, so capturing locals by reference is sound.
  Prompter::setNextDialog([&](QDialog &dialog) {
    ran = true;
    dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->setText(typed);
    dialog.findChild<QLineEdit *>(QStringLiteral("groupDescriptionEdit"))->setText(QStringLiteral(" about "));
    return accepted ? int(QDialog::Accepted) : int(QDialog::Rejected);
  });
  action(window, QStringLiteral("Create a new group"))->trigger();
  QVERIFY(ran);
  // value(0) yields an empty prompt when none was recorded, so a missing dialog fails the
  // comparison instead of reading past the list.
  QCOMPARE(Prompter::prompts().value(0).title, QStringLiteral("Create Group"));

  if (shown.isEmpty()) {
    QVERIFY(m_bus->replies.empty());
    QCOMPARE(window->sidePane()->topLevelItemCount(), before);
    return;
  }
  // One entry means the window sent the insert and nothing else over the bus; the new row is not
  // the fruit of a second listing sent there.
  QCOMPARE(m_bus->replies.size(), std::size_t{1});
  QCOMPARE(m_bus->replies[0].major, common::InsertUserGroup);
  InsertUserGroupRequest sent;
  QVERIFY(sent.ParseFromString(m_bus->replies[0].request));
  QCOMPARE(sent.user_group().user_group_user_id(), m_me);
  QCOMPARE(QString::fromStdString(sent.user_group().user_group_name()), shown);
  QCOMPARE(sent.user_group().user_group_description(), std::string("about"));
  // The window leaves the id unset, as the server chooses it.
  QVERIFY(!sent.user_group().has_user_group_group_id());
  // Added at the end, not selected.
  QCOMPARE(window->sidePane()->topLevelItemCount(), before + 1);
  // Rows count from 0, so the old count is the index of the new last row: after 5 groups the new
  // one is item 5.
  QCOMPARE(window->sidePane()->topLevelItem(before)->text(0), shown);
  QVERIFY(window->sidePane()->selectedItems().isEmpty());
}

void TestUserGroupBrowser::addUsersAndListMembers() {
  const QString name = QStringLiteral("Members %1").arg(m_homeGroup);
  const quint32 groupId = insertGroup(name, QString());
  QVERIFY(groupId != 0);
  // Drops the reply of insertGroup(), so that index 0 below is the update sent by the dialog.
  m_bus->replies.clear();
  UserGroupBrowserView *window = openBrowser();
  QVERIFY(selectGroup(window, name) >= 0);
  QCOMPARE(window->mainPane()->count(), 0);

  // The dialog offers the home group's members except the user; the user takes two of them.
  QStringList offered;
  // The steps follow the dialog's own order: choose the home group, include its members as
  // candidates, select some of them, add them, accept.
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *groups = dialog.findChild<QListWidget *>(QStringLiteral("userGroupsListWidget"));
    auto *candidates = dialog.findChild<QListWidget *>(QStringLiteral("unselectedUsersListWidget"));
    for (int row = 0; row < groups->count(); ++row)
      groups->item(row)->setSelected(groups->item(row)->text() == m_homeGroup);
    dialog.findChild<QPushButton *>(QStringLiteral("includeButton"))->click();
    // Read before Add is clicked, so that it records the whole offer and not what is left after
    // the choice.
    offered = texts(candidates);
    for (int row = 0; row < candidates->count(); ++row)
      candidates->item(row)->setSelected(candidates->item(row)->text() != QLatin1String("Archer, Alice"));
    dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
    return int(QDialog::Accepted);
  });
  action(window, QStringLiteral("Add one or more users to the selected group"))->trigger();
  QCOMPARE(Prompter::prompts().value(0).title, QStringLiteral("Select Users"));
  QCOMPARE(offered, (QStringList{"Archer, Alice", "Brooks, Bob", "Chen, Carol"}));

  // The dialog has also read groups and users from the server, yet only the update shows here:
  // those reads do not pass over the bus.
  QCOMPARE(m_bus->replies.size(), std::size_t{1});
  QCOMPARE(m_bus->replies[0].major, common::UpdateUserGroup);
  QCOMPARE(m_bus->replies[0].majorErcode, common::NoEr);
  UpdateUserGroupRequest sent;
  QVERIFY(sent.ParseFromString(m_bus->replies[0].request));
  // The group by its id and the members alone: no name the window holds is sent back.
  QCOMPARE(sent.user_group().user_group_group_id(), groupId);
  QVERIFY(!sent.user_group().has_user_group_name());
  QVERIFY(!sent.user_group().has_user_group_description());
  QCOMPARE(sent.insert_user_id_size(), 2);
  QCOMPARE(sent.delete_user_id_size(), 0);
  QCOMPARE(window->mainPane()->item(0)->type(), 2009);
  QCOMPARE(texts(window->mainPane()), (QStringList{"Brooks, Bob", "Chen, Carol"}));

  // A fresh selection lists the members by last name; current members are not offered again.
  window->sidePane()->clearSelection();
  // Clearing the selection leaves the old members on show; it is the new selection below that
  // lists them afresh.
  QCOMPARE(window->mainPane()->count(), 2);
  selectGroup(window, name);
  QCOMPARE(texts(window->mainPane()), (QStringList{"Brooks, Bob", "Chen, Carol"}));
  // Collects first the offered users and then the names under My Groups in one list, so that the
  // four checks after the dialog can look in a single place.
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *groups = dialog.findChild<QListWidget *>(QStringLiteral("userGroupsListWidget"));
    groups->selectAll();
    dialog.findChild<QPushButton *>(QStringLiteral("includeButton"))->click();
    offered = texts(dialog.findChild<QListWidget *>(QStringLiteral("unselectedUsersListWidget")));
    // The group being filled is not among My Groups.
    dialog.findChild<QRadioButton *>(QStringLiteral("userGroupsButton"))->click();
    for (int row = 0; row < groups->count(); ++row)
      offered << groups->item(row)->text();
    return int(QDialog::Rejected);
  });
  action(window, QStringLiteral("Add one or more users to the selected group"))->trigger();
  QVERIFY(offered.contains(QStringLiteral("Archer, Alice")));
  QVERIFY(!offered.contains(QStringLiteral("Brooks, Bob")));
  QVERIFY(!offered.contains(QStringLiteral("Owner, Olga")));
  QVERIFY(!offered.contains(name));
  // Still the one update from the first dialog: cancelling the second sent nothing.
  QCOMPARE(m_bus->replies.size(), std::size_t{1});
}

void TestUserGroupBrowser::addUsersWithNobodyChosen() {
  const QString name = QStringLiteral("Nobody %1").arg(m_homeGroup);
  QVERIFY(insertGroup(name, QString()) != 0);
  m_bus->replies.clear();
  UserGroupBrowserView *window = openBrowser();
  selectGroup(window, name);
  // Accepts the dialog untouched. An empty choice counts as nothing to do, so neither an empty
  // update nor a further box may follow.
  Prompter::setNextDialog([](QDialog &) { return int(QDialog::Accepted); });
  action(window, QStringLiteral("Add one or more users to the selected group"))->trigger();
  QCOMPARE(Prompter::prompts().size(), 1);
  QVERIFY(m_bus->replies.empty());
}

void TestUserGroupBrowser::removeMember() {
  const QString name = QStringLiteral("Remove %1").arg(m_homeGroup);
  const quint32 groupId = insertGroup(name, QString());
  UpdateUserGroupRequest fill;
  fill.mutable_user_group()->set_user_group_group_id(groupId);
  fill.mutable_user_group()->set_user_group_name(name.toStdString());
  fill.add_insert_user_id(m_archer);
  fill.add_insert_user_id(m_chen);
  // Sent before the window is opened, so the members shown after the selection are read from the
  // server and not taken from this reply.
  emit m_bus->deliverRequest(common::UpdateUserGroup, common::NoOp, fill.SerializeAsString());
  m_bus->replies.clear();

  UserGroupBrowserView *window = openBrowser();
  selectGroup(window, name);
  QCOMPARE(texts(window->mainPane()), (QStringList{"Archer, Alice", "Chen, Carol"}));
  QCOMPARE(actionStates(window).last(), false);
  // Row 1 is Chen, as the list is sorted by last name; the request's user id is checked against
  // m_chen further down.
  window->mainPane()->item(1)->setSelected(true);
  QCOMPARE(actionStates(window), (QList<bool>{true, true, true, true, true}));

  // Cancel (the default) sends nothing.
  QAction *remove = action(window, QStringLiteral("Remove the selected user from the group"));
  remove->trigger();
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts()[0].kind, Prompter::Kind::MessageBox);
  QCOMPARE(Prompter::prompts()[0].title, QStringLiteral("Remove User"));
  QCOMPARE(Prompter::prompts()[0].text, QStringLiteral("Remove this user from %1?").arg(name));
  QVERIFY(m_bus->replies.empty());
  QCOMPARE(window->mainPane()->count(), 2);

  // Must be set before trigger(), because the question is asked and answered inside that call.
  Prompter::setNextAnswer(QMessageBox::Ok);
  remove->trigger();
  QCOMPARE(m_bus->replies.size(), std::size_t{1});
  UpdateUserGroupRequest sent;
  QVERIFY(sent.ParseFromString(m_bus->replies[0].request));
  QCOMPARE(sent.user_group().user_group_group_id(), groupId);
  QVERIFY(!sent.user_group().has_user_group_name());
  QCOMPARE(sent.insert_user_id_size(), 0);
  QCOMPARE(sent.delete_user_id_size(), 1);
  QCOMPARE(sent.delete_user_id(0), m_chen);
  QCOMPARE(texts(window->mainPane()), QStringList{"Archer, Alice"});
  // The removed row took the selection with it, so Remove User must be disabled again although a
  // member is still listed.
  QCOMPARE(actionStates(window).last(), false);
}

void TestUserGroupBrowser::editGroup() {
  const QString name = QStringLiteral("Edit %1").arg(m_homeGroup);
  const quint32 groupId = insertGroup(name, QStringLiteral("before"));
  m_bus->replies.clear();
  UserGroupBrowserView *window = openBrowser();
  // The row is kept because the renamed group is expected to stay in its place; it is looked up by
  // this number after the edit.
  const int row = selectGroup(window, name);
  QAction *edit = action(window, QStringLiteral("Edit the properties of a group"));

  // A name that trims to nothing sends nothing.
  QString shownName, shownDescription;
  // The shown texts are read before the name is overwritten, so they tell how the dialog was
  // filled from the group's record.
  Prompter::setNextDialog([&](QDialog &dialog) {
    shownName = dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->text();
    shownDescription = dialog.findChild<QLineEdit *>(QStringLiteral("groupDescriptionEdit"))->text();
    dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->setText(QStringLiteral("  "));
    return int(QDialog::Accepted);
  });
  edit->trigger();
  QCOMPARE(Prompter::prompts().value(0).title, QStringLiteral("Edit Group"));
  QCOMPARE(shownName, name);
  QCOMPARE(shownDescription, QStringLiteral("before"));
  QVERIFY(m_bus->replies.empty());

  const QString renamed = QStringLiteral("Edited %1").arg(m_homeGroup);
  Prompter::setNextDialog([&](QDialog &dialog) {
    // The blanks around the name must not reach the server: the request is checked for the trimmed
    // name.
    dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->setText(QStringLiteral(" %1 ").arg(renamed));
    dialog.findChild<QLineEdit *>(QStringLiteral("groupDescriptionEdit"))->setText(QStringLiteral("after"));
    return int(QDialog::Accepted);
  });
  edit->trigger();
  QCOMPARE(m_bus->replies.size(), std::size_t{1});
  QCOMPARE(m_bus->replies[0].majorErcode, common::NoEr);
  UpdateUserGroupRequest sent;
  QVERIFY(sent.ParseFromString(m_bus->replies[0].request));
  QCOMPARE(sent.user_group().user_group_group_id(), groupId);
  QCOMPARE(QString::fromStdString(sent.user_group().user_group_name()), renamed);
  QCOMPARE(sent.user_group().user_group_description(), std::string("after"));
  // Neither size can be negative, so a sum of 0 means that both lists are empty and the edit
  // touches no member.
  QCOMPARE(sent.insert_user_id_size() + sent.delete_user_id_size(), 0);
  QCOMPARE(window->sidePane()->topLevelItem(row)->text(0), renamed);

  // A membership change carries no description and leaves the stored one alone; the next
  // edit starts from the changed record.
  UpdateUserGroupRequest fill;
  fill.mutable_user_group()->set_user_group_group_id(groupId);
  fill.mutable_user_group()->set_user_group_name(renamed.toStdString());
  fill.add_insert_user_id(m_archer);
  // Here the window is already open with the group selected, so its member list must follow a
  // change that reaches it over the bus.
  emit m_bus->deliverRequest(common::UpdateUserGroup, common::NoOp, fill.SerializeAsString());
  QCOMPARE(texts(window->mainPane()), QStringList{"Archer, Alice"});
  m_bus->replies.clear();
  Prompter::setNextDialog([&](QDialog &dialog) {
    shownName = dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->text();
    shownDescription = dialog.findChild<QLineEdit *>(QStringLiteral("groupDescriptionEdit"))->text();
    return int(QDialog::Rejected);
  });
  edit->trigger();
  QCOMPARE(shownName, renamed);
  // The member update above held no description. Had the window replaced its record by the one in
  // that request, the dialog would now show an empty text instead of "after".
  QCOMPARE(shownDescription, QStringLiteral("after"));
  QVERIFY(m_bus->replies.empty());
}

void TestUserGroupBrowser::deleteGroup() {
  const QString name = QStringLiteral("Delete %1").arg(m_homeGroup);
  const quint32 groupId = insertGroup(name, QString());
  UpdateUserGroupRequest fill;
  fill.mutable_user_group()->set_user_group_group_id(groupId);
  fill.mutable_user_group()->set_user_group_name(name.toStdString());
  // The group gets a member so that the pane has something to lose: it goes from 1 entry to 0 when
  // the group is deleted.
  fill.add_insert_user_id(m_brooks);
  emit m_bus->deliverRequest(common::UpdateUserGroup, common::NoOp, fill.SerializeAsString());
  m_bus->replies.clear();

  UserGroupBrowserView *window = openBrowser();
  const int before = window->sidePane()->topLevelItemCount();
  selectGroup(window, name);
  QCOMPARE(window->mainPane()->count(), 1);
  QAction *remove = action(window, QStringLiteral("Delete the selected group"));

  // No answer is prepared, so the question counts as cancelled: nothing is sent and the group
  // stays listed.
  remove->trigger();
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts()[0].title, QStringLiteral("Delete User Group"));
  QCOMPARE(Prompter::prompts()[0].text, QStringLiteral("Are you sure you want to delete this user group?"));
  QVERIFY(m_bus->replies.empty());
  QCOMPARE(window->sidePane()->topLevelItemCount(), before);

  Prompter::setNextAnswer(QMessageBox::Ok);
  remove->trigger();
  QCOMPARE(m_bus->replies.size(), std::size_t{1});
  QCOMPARE(m_bus->replies[0].major, common::DeleteUserGroup);
  QCOMPARE(m_bus->replies[0].majorErcode, common::NoEr);
  QCOMPARE(window->sidePane()->topLevelItemCount(), before - 1);
  QVERIFY(!texts(window->sidePane()).contains(name));
  QCOMPARE(window->mainPane()->count(), 0);
  QVERIFY(window->sidePane()->selectedItems().isEmpty());
  QCOMPARE(actionStates(window), (QList<bool>{true, false, false, false, false}));

  // The server agrees: a new window no longer lists the group.
  QVERIFY(!texts(openBrowser()->sidePane()).contains(name));
}

void TestUserGroupBrowser::errorReplyChangesNothing() {
  const QString name = QStringLiteral("Refused %1").arg(m_homeGroup);
  QVERIFY(insertGroup(name, QString()) != 0);
  UserGroupBrowserView *window = openBrowser();
  const QStringList groups = texts(window->sidePane());
  selectGroup(window, name);

  // A group the user does not own cannot be deleted; the server refuses and nothing changes.
  UserGroup other;
  other.set_user_group_group_id(0x7ffffff0);
  DeleteUserGroupRequest request;
  *request.mutable_user_group() = other;
  m_bus->replies.clear();
  emit m_bus->deliverRequest(common::DeleteUserGroup, common::NoOp, request.SerializeAsString());
  QCOMPARE(m_bus->replies.size(), std::size_t{1});
  // Only the refusal matters here, so the exact error code is left open.
  QVERIFY(m_bus->replies[0].majorErcode != common::NoEr);

  // Refused changes of the selected group itself, as the server would send them up.
  UpdateUserGroupRequest rename;
  // The selected item carries its UserGroup record as item data. Taking the id from there makes
  // the refused replies name a group that this window really shows; with an unknown id there would
  // be nothing to change, and the checks would prove nothing.
  rename.mutable_user_group()->set_user_group_group_id(
      window->sidePane()->selectedItems().first()->data(0, 267).value<UserGroup>().user_group_group_id());
  rename.mutable_user_group()->set_user_group_name("Renamed");
  UpdateUserGroupReply changed;
  // The reply has content although its error code says refused, so the window must go by the code
  // and not by what the message holds.
  changed.add_delete_user_id(m_me);
  // Handed straight to the window, without the server or the bus. The codes and bytes are made up
  // here, which gives the refusal an otherwise valid request.
  window->receiveReply(common::UpdateUserGroup, common::NoOp, rename.SerializeAsString(), common::DatabaseEr,
                       common::DatabaseExecuteStatementEr, changed.SerializeAsString());
  DeleteUserGroupRequest drop;
  *drop.mutable_user_group() = rename.user_group();
  window->receiveReply(common::DeleteUserGroup, common::NoOp, drop.SerializeAsString(), common::DatabaseEr,
                       common::NoEr, std::string());
  QCOMPARE(texts(window->sidePane()), groups);
  QCOMPARE(window->sidePane()->selectedItems().size(), 1);
  // The window opens no box for refusals that reach it in this way.
  QVERIFY(Prompter::prompts().isEmpty());
}

void TestUserGroupBrowser::secondWindowFollows() {
  // Both windows are open before the first change, so the second can learn of each change only by
  // following the replies, not from its own first listing.
  UserGroupBrowserView *first = openBrowser();
  UserGroupBrowserView *second = openBrowser();
  QVERIFY(first != second);
  const QString name = QStringLiteral("Shared %1").arg(m_homeGroup);
  Prompter::setNextDialog([&](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->setText(name);
    return int(QDialog::Accepted);
  });
  action(first, QStringLiteral("Create a new group"))->trigger();
  QCOMPARE(texts(second->sidePane()).last(), name);
  QCOMPARE(texts(first->sidePane()).last(), name);

  // Renamed in the first window, the second follows without its own selection.
  selectGroup(first, name);
  const QString renamed = QStringLiteral("Renamed %1").arg(m_homeGroup);
  Prompter::setNextDialog([&](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->setText(renamed);
    return int(QDialog::Accepted);
  });
  action(first, QStringLiteral("Edit the properties of a group"))->trigger();
  QCOMPARE(texts(second->sidePane()).last(), renamed);
  QVERIFY(second->sidePane()->selectedItems().isEmpty());

  // Deleted in the first, gone from the second.
  Prompter::setNextAnswer(QMessageBox::Ok);
  action(first, QStringLiteral("Delete the selected group"))->trigger();
  QVERIFY(!texts(second->sidePane()).contains(renamed));
  QVERIFY(!texts(first->sidePane()).contains(renamed));
}

// Reads past the bus, so neither the windows nor the collector notice. A group with members gives
// "Group #3 Crew5: Archer Brooks", an empty one "Group #3 Crew5:". When a read fails, the result
// is one line saying so, because an empty list is a valid answer and is what the rows for a
// deleted group expect.
QStringList TestUserGroupBrowser::storedGroups(const QString &mark) const {
  SelectUserGroupReply groups;
  if (!selectDirectly(common::SelectUserGroup, selectOwnedUserGroups(m_me), &groups))
    return {QStringLiteral("the server could not be read")};
  QStringList found;
  for (const UserGroup &group : groups.user_group()) {
    const QString name = QString::fromStdString(group.user_group_name());
    if (!name.contains(mark))
      continue;
    SelectUserReply members;
    if (!selectDirectly(common::SelectUser, selectUserGroupMembers(group.user_group_group_id()), &members))
      return {QStringLiteral("the server could not be read")};
    QString line = name + QLatin1Char(':');
    // The members keep the order in which the server's reply lists them; only the groups are
    // sorted.
    for (const User &member : members.user())
      line += QLatin1Char(' ') + QString::fromStdString(member.user_last_name());
    found << line;
  }
  // The expected lists are written in sorted order, as in "Group" before "Lost", so the order of
  // the server's reply does not matter.
  found.sort();
  return found;
}

// A change of each kind with its reply lost after the server acted, with that reply and the
// read back lost too, and with no reply while the server held the request and never acted on
// it (the read time-out); refusals are told as the panes' test refusedChangesAreTold shows.
// The server holds the change once at most, a lost reply is read back and told, and a new
// group whose outcome was left unknown is not made twice when tried again.
void TestUserGroupBrowser::lostChanges_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("fault");      // "lost", "lost and unread" or "stalled"
  QTest::addColumn<QStringList>("after");  // "Group", "Lost" and "Edited" stand for the row's names

  // "done" is what the server holds once the change was carried out, and so serves both kinds of
  // lost reply. In the stalled rows the expected state is the starting one. Five changes with
  // three faults each make 15 rows, to which three follow-up rows are added below.
  const struct {
    const char *change;
    QStringList done;
  } changes[] = {
      {"new group", {"Group: Archer", "Lost:"}},
      {"edit", {"Edited: Archer"}},
      {"add member", {"Group: Archer Brooks"}},
      {"remove member", {"Group:"}},
      {"delete", {}},
  };
  for (const auto &each : changes) {
    QTest::addRow("%s, reply lost", each.change) << each.change << "lost" << each.done;
    QTest::addRow("%s, reply and read back lost", each.change) << each.change << "lost and unread" << each.done;
    QTest::addRow("%s, no reply and not carried out", each.change)
        << each.change << "stalled" << QStringList{"Group: Archer"};
  }
  // After an edit whose reply and read back were both lost (the server holds the new name, the
  // window still lists the old one), a member change keeps the server's name.
  QTest::newRow("add member after an unsettled edit, reply lost") << "add member after an unsettled edit"
                                                                  << "lost" << QStringList{"Edited: Archer Brooks"};
  QTest::newRow("remove member after an unsettled edit, reply lost") << "remove member after an unsettled edit"
                                                                     << "lost" << QStringList{"Edited:"};
  // So does an edit of the description alone, made in the dialog that still shows the old name.
  QTest::newRow("edit description after an unsettled edit, reply lost") << "edit description after an unsettled edit"
                                                                        << "lost" << QStringList{"Edited: Archer"};
}

// Runs in a fixed order: make a group with one member, optionally leave an edit unsettled, queue
// the faults, make the change through the window, and only then collect what was told, listed and
// stored. A queued fault is used up by the next exchange, so any request added between queueing
// and acting would shift the faults onto the wrong reply.
void TestUserGroupBrowser::lostChanges() {
  QFETCH(QString, change);
  QFETCH(QString, fault);
  QFETCH(QStringList, after);
  // The suffix is cut off after it has been noted: "add member after an unsettled edit" becomes
  // "add member", its first two words. The rest of the test then treats the row like a plain one.
  const bool afterEdit = change.endsWith(QLatin1String(" after an unsettled edit"));
  if (afterEdit)
    change = change.section(QLatin1Char(' '), 0, 1);

  // Names of this row's own.
  static int rows = 0;
  // The counter outlives each call, as the function runs once per row. The blank after the number
  // keeps rows apart when names are searched by mark: "#1 Crew5" does not occur in "#11 Crew5".
  const QString mark = QStringLiteral("#%1 %2").arg(++rows).arg(m_homeGroup);
  const QString group = QStringLiteral("Group ") + mark;
  const QString lost = QStringLiteral("Lost ") + mark;
  const QString edited = QStringLiteral("Edited ") + mark;
  // The colon belongs to the searched text, so only the name at the start of a line is replaced:
  // "Edited: Archer" becomes "Edited #7 Crew5: Archer".
  for (QString &line : after)
    line.replace(QLatin1String("Group:"), group + QLatin1Char(':'))
        .replace(QLatin1String("Lost:"), lost + QLatin1Char(':'))
        .replace(QLatin1String("Edited:"), edited + QLatin1Char(':'));
  // Each row starts from this group with Archer as its member, which is also the state the stalled
  // rows expect at the end.
  const quint32 groupId = insertGroup(group, QStringLiteral("before"));
  QVERIFY(groupId != 0);
  UpdateUserGroupRequest fill;
  fill.mutable_user_group()->set_user_group_group_id(groupId);
  fill.mutable_user_group()->set_user_group_name(group.toStdString());
  fill.add_insert_user_id(m_archer);
  emit m_bus->deliverRequest(common::UpdateUserGroup, common::NoOp, fill.SerializeAsString());
  UserGroupBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  if (change != QLatin1String("new group"))
    QVERIFY(selectGroup(window, group) >= 0);
  if (afterEdit) {
    // The edit reaches the server; its reply and the read back are cut.
    for (int cut = 0; cut < 2; ++cut)
      QCOMPARE(control(QStringLiteral("fault close-after-header")), QStringLiteral("ok"));
    // The callback changes the name only; the first cut then takes the reply to this edit and the
    // second the read back.
    Prompter::setNextDialog([edited](QDialog &dialog) {
      dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->setText(edited);
      return int(QDialog::Accepted);
    });
    action(window, QStringLiteral("Edit the properties of a group"))->trigger();
    // The three checks pin down the unsettled state the next change starts from: the user was
    // warned once, the server holds the new name, and the window still lists the old one.
    QCOMPARE(warningTexts().size(), 1);
    QCOMPARE(storedGroups(mark), QStringList{edited + QStringLiteral(": Archer")});
    QCOMPARE(texts(window->sidePane()).filter(mark), QStringList{group});
  }
  // The unsettled edit has left prompts of its own; the warnings about the change are counted from
  // here.
  const int promptsBefore = Prompter::prompts().size();
  if (change == QLatin1String("remove member")) {
    QCOMPARE(texts(window->mainPane()), QStringList{"Archer, Alice"});
    window->mainPane()->item(0)->setSelected(true);
  }

  // The faults meet the change and the read back; a new group reads the highest id before it
  // goes out, and that read passes. Adding members queues them once its dialog has read the
  // users it offers.
  bool queued = false;
  // Acts once at most. The dialog callback calls it from inside, and a second round of faults
  // would hit the reads made by the checks.
  const auto queueFaults = [&] {
    if (queued)
      return;
    queued = true;
    const bool stalled = fault == QLatin1String("stalled");
    // One entry per exchange, in order; null entries are skipped. A new group with its reply lost
    // gives "none", "close-after-header"; with the read back lost too, "close-after-header" comes
    // twice; a stalled edit gives "stall" alone.
    const QStringList faults{change == QLatin1String("new group") ? "none" : QString(),
                             stalled ? "stall" : "close-after-header",
                             fault == QLatin1String("lost") || stalled ? QString() : "close-after-header"};
    for (const QString &each : faults)
      if (!each.isEmpty())
        QCOMPARE(control(QStringLiteral("fault ") + each), QStringLiteral("ok"));
  };
  // Adding members is left out because the dialog's own reads of groups and users would use up the
  // faults before the update is sent.
  if (change != QLatin1String("add member"))
    queueFaults();
  // Makes the change through the window's own action, as the user would. It is a function so that
  // the last branch below can try a new group a second time.
  const auto act = [&] {
    if (change == QLatin1String("new group") || change == QLatin1String("edit")) {
      const QString name = change == QLatin1String("edit") ? edited : lost;
      Prompter::setNextDialog([name](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->setText(name);
        dialog.findChild<QLineEdit *>(QStringLiteral("groupDescriptionEdit"))->setText(QStringLiteral("after"));
        return int(QDialog::Accepted);
      });
      action(window, change == QLatin1String("edit") ? QStringLiteral("Edit the properties of a group")
                                                     : QStringLiteral("Create a new group"))
          ->trigger();
    } else if (change == QLatin1String("edit description")) {
      Prompter::setNextDialog([](QDialog &dialog) {
        dialog.findChild<QLineEdit *>(QStringLiteral("groupDescriptionEdit"))->setText(QStringLiteral("after"));
        return int(QDialog::Accepted);
      });
      action(window, QStringLiteral("Edit the properties of a group"))->trigger();
    } else if (change == QLatin1String("add member")) {
      Prompter::setNextDialog([this, &queueFaults](QDialog &dialog) {
        auto *groups = dialog.findChild<QListWidget *>(QStringLiteral("userGroupsListWidget"));
        auto *candidates = dialog.findChild<QListWidget *>(QStringLiteral("unselectedUsersListWidget"));
        for (int row = 0; row < groups->count(); ++row)
          groups->item(row)->setSelected(groups->item(row)->text() == m_homeGroup);
        dialog.findChild<QPushButton *>(QStringLiteral("includeButton"))->click();
        for (int row = 0; row < candidates->count(); ++row)
          candidates->item(row)->setSelected(candidates->item(row)->text() == QLatin1String("Brooks, Bob"));
        dialog.findChild<QPushButton *>(QStringLiteral("addButton"))->click();
        queueFaults();
        return int(QDialog::Accepted);
      });
      action(window, QStringLiteral("Add one or more users to the selected group"))->trigger();
    } else {
      // Removing a member and deleting a group both ask first; without this answer the box would
      // count as cancelled and nothing would be sent.
      Prompter::setNextAnswer(QMessageBox::Ok);
      action(window, change == QLatin1String("delete") ? QStringLiteral("Delete the selected group")
                                                       : QStringLiteral("Remove the selected user from the group"))
          ->trigger();
    }
  };
  // Only a stalled server needs the limit: it holds the request without answering, and the
  // exchange then ends after 1000 ms.
  if (fault == QLatin1String("stalled"))
    setReadTimeout(1000);
  act();
  // Put back before the checks, because storedGroups() reads from the same server under the same
  // time-outs.
  setReadTimeout(0);
  // The warnings about the change, not the edit before it.
  const auto warningsOfTheChange = [promptsBefore] {
    QStringList texts;
    for (const Prompter::Prompt &prompt : Prompter::prompts().mid(promptsBefore))
      if (prompt.kind == Prompter::Kind::Warning)
        texts << prompt.text;
    return texts;
  };
  const QStringList told = warningsOfTheChange();
  // Taken at once, as currentMessage() gives only the latest text.
  const QString status = window->statusBar()->currentMessage();
  QStringList listed;
  for (const QString &name : texts(window->sidePane()))
    if (name.contains(mark))
      listed << name;
  listed.sort();
  QStringList storedNames;
  // Cuts each line at its first colon, so "Group #3 Crew5: Archer" leaves the bare name to compare
  // with the window's rows. The names themselves must therefore hold no colon.
  for (const QString &line : storedGroups(mark))
    storedNames << line.section(QLatin1Char(':'), 0, 0);

  if (fault == QLatin1String("stalled")) {
    // Read back, the server holds nothing of it: said so, and the lists stay as they were.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QLatin1String("reading back shows")), qPrintable(told[0]));
    QCOMPARE(listed, storedNames);
  } else if (fault == QLatin1String("lost")) {
    // The read back has settled the outcome, so no warning box is due; the status bar alone
    // mentions the lost reply.
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
    QVERIFY2(status.contains(QLatin1String("the server's reply was lost")), qPrintable(status));
    QCOMPARE(listed, storedNames);
    if (change == QLatin1String("add member"))
      QCOMPARE(texts(window->mainPane()), (QStringList{"Archer, Alice", "Brooks, Bob"}));
    else if (change == QLatin1String("remove member"))
      QCOMPARE(texts(window->mainPane()), QStringList());
  } else {
    // With the read back cut as well, the window cannot know the outcome, so the warning must
    // leave it open. Its list is not compared with the server here, since it may still show the
    // old state.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QLatin1String("may have been")) && told[0].contains(QLatin1String("reading back failed")),
             qPrintable(told[0]));
    if (change == QLatin1String("new group")) {
      // Tried again, the earlier try is read for first: found, listed, and not made twice.
      act();
      // Equal to the earlier list: the second try adds no warning of its own.
      QCOMPARE(warningsOfTheChange(), told);
      QVERIFY2(window->statusBar()->currentMessage().contains(QLatin1String("the server's reply was lost")),
               qPrintable(window->statusBar()->currentMessage()));
    }
  }
  // Compares whole lists, so a group made twice would show as a second "Lost" line and fail.
  QCOMPARE(storedGroups(mark), after);
}

void TestUserGroupBrowser::editKeepsAnotherWindowsChange_data() {
  QTest::addColumn<QString>("elsewhere");  // what another window changed: "name" or "description"
  QTest::newRow("description changed elsewhere, name edited here") << "description";
  QTest::newRow("name changed elsewhere, description edited here") << "name";
}

// Another window (of this user, or of another program) changes the group after this window
// listed it. Edited here, the group keeps that change: only what the user changed in the dialog
// is sent, never the old value the dialog showed unchanged.
void TestUserGroupBrowser::editKeepsAnotherWindowsChange() {
  QFETCH(QString, elsewhere);
  static int rows = 0;
  const QString mark = QStringLiteral("#%1 %2").arg(++rows).arg(m_homeGroup);
  const QString listedName = QStringLiteral("Listed ") + mark;
  const quint32 groupId = insertGroup(listedName, QStringLiteral("before"));
  QVERIFY(groupId != 0);
  UserGroupBrowserView *window = openBrowser();
  QVERIFY(selectGroup(window, listedName) >= 0);

  // The other window's change goes to the server past this window, which does not follow it.
  const QString otherName = QStringLiteral("Elsewhere ") + mark;
  UpdateUserGroupRequest other;
  // Only the id and the one changed field are set; a field left unset leaves the stored value
  // alone.
  other.mutable_user_group()->set_user_group_group_id(groupId);
  if (elsewhere == QLatin1String("name"))
    other.mutable_user_group()->set_user_group_name(otherName.toStdString());
  else
    other.mutable_user_group()->set_user_group_description("elsewhere");
  const std::string otherBytes = other.SerializeAsString();
  ServerRequest change(common::UpdateUserGroup, common::NoOp, otherBytes);
  QVERIFY(change.execute() && change.majorErcode() == common::NoEr);

  const QString editedName = QStringLiteral("Edited ") + mark;
  // Touches the one field the other change did not. With the description changed elsewhere, the
  // dialog still shows "before" while the server holds "elsewhere"; if the window sent the shown
  // text along with the new name, the stored description would fall back to "before".
  Prompter::setNextDialog([&](QDialog &dialog) {
    if (elsewhere == QLatin1String("name"))
      dialog.findChild<QLineEdit *>(QStringLiteral("groupDescriptionEdit"))->setText(QStringLiteral("here"));
    else
      dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit"))->setText(editedName);
    return int(QDialog::Accepted);
  });
  action(window, QStringLiteral("Edit the properties of a group"))->trigger();
  // A change made elsewhere to another field is no conflict, so the user is told nothing.
  QVERIFY2(warningTexts().isEmpty(), qPrintable(warningTexts().join(QLatin1Char('\n'))));

  SelectUserGroupReply groups;
  QVERIFY(selectDirectly(common::SelectUserGroup, selectOwnedUserGroups(m_me), &groups));
  // Name and description of the one group, found by its id because the name may have changed. If
  // the group were gone the list would stay empty and the comparison fail.
  QStringList stored;
  for (const UserGroup &group : groups.user_group())
    if (group.user_group_group_id() == groupId)
      stored << QString::fromStdString(group.user_group_name())
             << QString::fromStdString(group.user_group_description());
  if (elsewhere == QLatin1String("name"))
    QCOMPARE(stored, (QStringList{otherName, QStringLiteral("here")}));
  else
    QCOMPARE(stored, (QStringList{editedName, QStringLiteral("elsewhere")}));
}

void TestUserGroupBrowser::failedListingsAreTold_data() {
  QTest::addColumn<QString>("listing");  // "groups of the browser", "home groups", "my groups"
  QTest::addColumn<QString>("fault");    // what the listing's reply meets
  QTest::addColumn<QString>("told");     // the start of the warning
  // Three listings with two faults each make six rows. The expected texts stop after the colon,
  // because the reason that follows is not part of the check.
  for (const char *fault : {"close-after-header", "wrong-tag"}) {
    QTest::addRow("groups of the browser, %s", fault)
        << "groups of the browser" << fault << "Your user groups could not be listed: ";
    QTest::addRow("home groups of Select Users, %s", fault)
        << "home groups" << fault << "The home groups could not be listed: ";
    QTest::addRow("my groups of Select Users, %s", fault)
        << "my groups" << fault << "Your user groups could not be listed: ";
  }
}

// A listing whose reply is cut or cannot be opened shows no group and says why, over its
// window once it is shown; an empty list alone would say there is no group.
void TestUserGroupBrowser::failedListingsAreTold() {
  QFETCH(QString, listing);
  QFETCH(QString, fault);
  QFETCH(QString, told);
  // The time in the name keeps the rows apart, as each one adds a group and the name must select
  // the right one.
  const QString name = QStringLiteral("Listed %1 %2").arg(m_homeGroup).arg(QDateTime::currentMSecsSinceEpoch());
  // The user now owns at least this group, so an empty list below can only come from the failed
  // listing.
  QVERIFY(insertGroup(name, QString()) != 0);
  const QWidget *over = nullptr;  // the window the box must stand over
  // Starts at -1, so a dialog that never opened, or a callback that left early, cannot pass for an
  // empty list.
  int listed = -1;
  if (listing == QLatin1String("groups of the browser")) {
    // Queued before the window is opened, since the listing made on opening has to meet it.
    QCOMPARE(control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
    UserGroupBrowserView *window = openBrowser();
    QVERIFY(window != nullptr);
    over = window;
    listed = window->sidePane()->topLevelItemCount();
    // The warning waits until the window is shown; this lets the pending events deliver it before
    // the checks.
    QCoreApplication::processEvents();
  } else {
    UserGroupBrowserView *window = openBrowser();
    QVERIFY(selectGroup(window, name) >= 0);
    const bool home = listing == QLatin1String("home groups");
    // The members of the group are read first, then the home groups.
    if (home) {
      // "none" lets the read of the group's members pass, so that the fault meets the listing of
      // the home groups.
      QCOMPARE(control(QStringLiteral("fault none")), QStringLiteral("ok"));
      QCOMPARE(control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
    }
    Prompter::setNextDialog([&](QDialog &dialog) {
      over = &dialog;
      auto *groups = dialog.findChild<QListWidget *>(QStringLiteral("userGroupsListWidget"));
      if (!home) {
        // A plain test, because QCOMPARE returns without a value and so cannot stand in a callback
        // that returns int. The fault is queued only now, when the dialog's first reads are over,
        // and so meets the listing that the click below asks for.
        if (control(QStringLiteral("fault ") + fault) != QLatin1String("ok"))
          return int(QDialog::Rejected);
        dialog.findChild<QRadioButton *>(QStringLiteral("userGroupsButton"))->click();
      }
      listed = groups->count();
      // The box comes once the dialog is shown.
      QCoreApplication::processEvents();
      return int(QDialog::Rejected);
    });
    action(window, QStringLiteral("Add one or more users to the selected group"))->trigger();
  }
  QCOMPARE(listed, 0);
  const QStringList warnings = warningTexts();
  QCOMPARE(warnings.size(), 1);
  QVERIFY2(warnings.first().startsWith(told), qPrintable(warnings.first()));
  QVERIFY(over != nullptr);
  // Only the addresses are compared. The dialog may be gone by now, so the pointer must not be
  // followed.
  QCOMPARE(Prompter::prompts().last().window, over);
}

// The windows and dialogs need a QApplication, which this macro creates before it runs the tests.
QTEST_MAIN(TestUserGroupBrowser)
#include "tst_usergroupbrowser.moc"
