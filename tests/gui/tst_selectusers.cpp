// The user selection widget and its dialog against a server answered in-process: the
// selects it sends, the groups and candidates it lists, the exclusions, the moves between
// the lists and the state of its buttons.

#include "tests/testsupport/acelogcapture.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "gui/dialog/selectusersdialog.h"
#include "gui/dialog/selectuserswidget.h"
#include "network/serverrequest.h"

#include "group.pb.h"
#include "selectgroupreply.pb.h"
#include "selectgrouprequest.pb.h"
#include "selectusergroupreply.pb.h"
#include "selectusergrouprequest.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QApplication>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <memory>
#include <set>

namespace {

// One above 99999, the last id for which noGroupsForSystemIds expects no select at all, so
// listings asked for Me do reach the server.
constexpr std::uint32_t Me = 100000;

// Middle name and description stay unset, so the lists show "Last, First": user(100001, "Bob",
// "Brooks") appears as "Brooks, Bob".
User user(std::uint32_t id, const char *first, const char *last) {
  User record;
  record.set_user_id(id);
  record.set_user_first_name(first);
  record.set_user_last_name(last);
  return record;
}

// The ids inside the "(... NOT IN (a,b,c))" clause.
std::set<std::uint32_t> notInIds(const std::string &clause) {
  std::set<std::uint32_t> ids;
  // Traced for "(group_id NOT IN (0,1))": "NOT IN (" starts at 10 and is 8 characters long, so the
  // ids start at 18; the first ')' after it is at 21, which leaves 21 - 10 - 8 = 3 characters,
  // "0,1", and the result is {0, 1}. A clause without the phrase gives an empty set, so nothing is
  // filtered out.
  const QString text = QString::fromStdString(clause);
  const int open = text.indexOf(QLatin1String("NOT IN ("));
  if (open < 0)
    return ids;
  const QString list = text.mid(open + 8, text.indexOf(QLatin1Char(')'), open) - open - 8);
  for (const QString &id : list.split(QLatin1Char(',')))
    ids.insert(id.toUInt());
  return ids;
}

// The number in "(column = N)".
std::uint32_t equalsId(const std::string &clause) {
  const QString text = QString::fromStdString(clause);
  // For "(user_group_id = 2)" the text after the sign is " 2)", which becomes "2" once the bracket
  // and the blank are gone. Text that is no number gives 0.
  const int equals = text.indexOf(QLatin1Char('='));
  return text.mid(equals + 1).remove(QLatin1Char(')')).trimmed().toUInt();
}

// A directory of groups and members. It filters by the NOT IN lists the client sends, as the
// server's database does, and keeps every request it was sent.
struct DirectoryServer {
  // The rows to answer with. They are kept in the order a test gives them, and the handler ignores
  // the order clause, so sorted lists in the widget are the widget's own doing.
  std::vector<Group> homeGroups;
  std::vector<UserGroup> userGroups;
  // Members by group id, home groups and user groups apart, as the two kinds are selected through
  // different tables.
  std::map<std::uint32_t, std::vector<User>> homeMembers;
  std::map<std::uint32_t, std::vector<User>> userGroupMembers;
  // Every reply gets a body that does not parse, whichever select was asked for.
  bool garbled = false;
  // With 0 no group of the directory is refused, since their ids are 2, 3, 7 and 8.
  std::uint32_t refusedGroup = 0;  // its member select is refused with a database error
  bool refusedListings = false;    // the listings of groups are refused with a database error
  // The requests in the order they came, one vector per kind. A reference to an element holds only
  // until the next select of that kind, because push_back may move the elements.
  std::vector<SelectGroupRequest> groupSelects;
  std::vector<SelectUserGroupRequest> userGroupSelects;
  std::vector<SelectUserRequest> userSelects;

  // Answers the three selects the widget sends. The lambda keeps a pointer to this object, so the
  // object must outlive the server, and a flag a test changes later takes effect from the next
  // request on.
  DirectServer::Handler handler() {
    return [this](const DirectServer::Request &request) {
      DirectServer::Reply reply;
      std::string body;
      if (request.majorOpcode == common::SelectGroup) {
        SelectGroupRequest select;
        select.ParseFromString(request.body);
        groupSelects.push_back(select);
        // Clause 0 says whose groups are asked for and clause 1 which to leave out, so a request
        // must carry both. Only clause 1 is applied here: any user id gets the same groups, and
        // the tests check clause 0 on the recorded request.
        const std::set<std::uint32_t> excluded = notInIds(select.sql_clauses().where_clause(1));
        SelectGroupReply rows;
        for (const Group &group : homeGroups) {
          if (excluded.count(group.group_id()) == 0)
            *rows.add_group() = group;
        }
        // A refused reply still carries its rows. A client that looked at the body and not at the
        // error code would list them, and failedListings would notice.
        body = rows.SerializeAsString();
        if (refusedListings)
          reply.majorErcode = common::DatabaseEr;
      } else if (request.majorOpcode == common::SelectUserGroup) {
        SelectUserGroupRequest select;
        select.ParseFromString(request.body);
        userGroupSelects.push_back(select);
        const std::set<std::uint32_t> excluded = notInIds(select.sql_clauses().where_clause(1));
        SelectUserGroupReply rows;
        for (const UserGroup &group : userGroups) {
          if (excluded.count(group.user_group_group_id()) == 0)
            *rows.add_user_group() = group;
        }
        body = rows.SerializeAsString();
        if (refusedListings)
          reply.majorErcode = common::DatabaseEr;
      } else if (request.majorOpcode == common::SelectUser) {
        SelectUserRequest select;
        select.ParseFromString(request.body);
        userSelects.push_back(select);
        // The plain table name means a home group; the members of a user group are selected
        // through a join, whose longer name does not compare equal.
        const bool home = select.table_name(0) == "vorn_user";
        const std::uint32_t group = equalsId(select.sql_clauses().where_clause(0));
        const std::set<std::uint32_t> excluded = notInIds(select.sql_clauses().where_clause(1));
        // As with the listings, the rows go out along with the error code, so the widget has to
        // heed the code to offer nobody from this group.
        if (group == refusedGroup)
          reply.majorErcode = common::DatabaseEr;
        SelectUserReply rows;
        // Looking up a group without members adds an empty entry to the map and gives an empty
        // reply, not an error.
        for (const User &member : (home ? homeMembers : userGroupMembers)[group]) {
          if (excluded.count(member.user_id()) == 0)
            *rows.add_user() = member;
        }
        body = rows.SerializeAsString();
      }
      // Comes last so that it replaces the body of any select. The error code stays as it was, so
      // with only this flag set the failure lies in the parsing alone.
      reply.body = garbled ? std::string("\x0a\x09\x01", 3) : body;
      return reply;
    };
  }
};

Group group(std::uint32_t id, const char *name) {
  Group record;
  record.set_group_id(id);
  record.set_group_name(name);
  return record;
}

// Each group belongs to Me, though the handler does not compare the owner with the user id in the
// request.
UserGroup userGroup(std::uint32_t id, const char *name) {
  UserGroup record;
  record.set_user_group_group_id(id);
  record.set_user_group_user_id(Me);
  record.set_user_group_name(name);
  return record;
}

}  // namespace

// Qt Test runs init() before and cleanup() after each test function and each of its data rows, so
// every row starts with a new directory, server and widget. A slot whose name ends in _data fills
// the rows for the slot of the same name without it.
class TestSelectUsers : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void construction();
  void homeGroups();
  void noGroupsForSystemIds_data();
  void noGroupsForSystemIds();
  void myGroupsLeaveOutTheExcludedGroup();
  void includeListsMembersOnce();
  void includeWithNothingNew();
  void exclusions();
  void addAndRemove();
  void preselectedUsers();
  void manyPreselectedUsersAsOneByOne_data();
  void manyPreselectedUsersAsOneByOne();
  void failedListings_data();
  void failedListings();
  void failedInclude_data();
  void failedInclude();
  void unknownGroupItem();
  void dialog();

private:
  template <class T>
  T *child(const char *name) const {
    // The search starts at the host, not at m_widget, because installing the layout makes the host
    // the parent of the controls.
    return requiredChild<T>(m_host.get(), QString::fromLatin1(name));
  }
  QListWidget *groups() const { return child<QListWidget>("userGroupsListWidget"); }
  QListWidget *candidates() const { return child<QListWidget>("unselectedUsersListWidget"); }
  QListWidget *chosen() const { return child<QListWidget>("selectedUsersListWidget"); }
  bool enabled(const char *button) const { return child<QPushButton>(button)->isEnabled(); }
  void selectAll(QListWidget *list, const QStringList &names) const;

  QTranslator m_translator;
  // Declared before the server, so it is destroyed after it; the server's handler points into this
  // object.
  DirectoryServer m_directory;
  std::unique_ptr<DirectServer> m_server;
  std::unique_ptr<QWidget> m_host;
  // Owned by m_host as its Qt parent. It is valid from init() until cleanup() resets the host.
  SelectUsersWidget *m_widget = nullptr;
};

void TestSelectUsers::initTestCase() {
  // The expected texts, from "Home Groups" to the failure messages, are those of the English
  // catalogue. If it does not load, initTestCase fails and Qt Test runs none of the test
  // functions.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

void TestSelectUsers::init() {
  // Warnings are recorded instead of waiting for somebody to close them; failedListings and
  // failedInclude read them back.
  Prompter::setScripted(true);
  resetServerRequestState();
  // Drops the requests and failure flags of the test before, so that counts such as "one group
  // select" start from zero. The assignment keeps the object's address, which the handler made
  // below captures.
  m_directory = DirectoryServer();
  // Listed out of alphabetical order on purpose of the sorting checks: homeGroups expects Guests
  // before Staff.
  m_directory.homeGroups = {group(2, "Staff"), group(3, "Guests")};
  m_directory.userGroups = {userGroup(7, "Team"), userGroup(8, "Board")};
  // The memberships overlap: Carol is in Staff and Guests, Dan in Guests and Team, Bob in Staff
  // and Board. Including both home groups therefore brings Carol twice.
  m_directory.homeMembers[2] = {user(Me, "Alice", "Archer"), user(100001, "Bob", "Brooks"),
                                user(100002, "Carol", "Chen")};
  m_directory.homeMembers[3] = {user(100002, "Carol", "Chen"), user(100003, "Dan", "Diaz")};
  m_directory.userGroupMembers[7] = {user(100003, "Dan", "Diaz")};
  m_directory.userGroupMembers[8] = {user(100001, "Bob", "Brooks"), user(100004, "Eve", "Evans")};
  m_server = std::make_unique<DirectServer>(m_directory.handler());
  setServerHost("directory.test");
  QVERIFY(setServerPort(4433));

  // The widget's controls live in the window that installs its layout, as in the dialog.
  m_host = std::make_unique<QWidget>();
  // The host owns the widget through the parent argument, and owns the controls once the layout is
  // installed by the next line. Without that line child() would find none of them.
  m_widget = new SelectUsersWidget(m_host.get());
  m_host->setLayout(m_widget->buttonLayout());
}

void TestSelectUsers::cleanup() {
  // The host goes first and takes the widget and its controls with it while the server still
  // stands.
  m_host.reset();
  m_server.reset();
  Prompter::setScripted(false);
}

// Sets the selection to exactly the named rows: a row whose text is not in names is deselected,
// and a name that is not in the list is passed over. An empty list of names thus clears the
// selection.
void TestSelectUsers::selectAll(QListWidget *list, const QStringList &names) const {
  for (int row = 0; row < list->count(); ++row)
    list->item(row)->setSelected(names.contains(list->item(row)->text()));
}

void TestSelectUsers::construction() {
  QCOMPARE(child<QRadioButton>("homeGroupsButton")->text(), QStringLiteral("Home Groups"));
  QCOMPARE(child<QRadioButton>("userGroupsButton")->text(), QStringLiteral("My Groups"));
  QStringList labels;
  // Sorted before the comparison, as the order in which findChildren returns the labels is not
  // what is tested.
  for (QLabel *label : m_host->findChildren<QLabel *>())
    labels << label->text();
  labels.sort();
  QCOMPARE(labels, (QStringList{QStringLiteral("Selected users:"), QStringLiteral("Unselected users:")}));
  QVERIFY(!child<QRadioButton>("homeGroupsButton")->isChecked());
  QVERIFY(!child<QRadioButton>("userGroupsButton")->isChecked());
  for (const char *button :
       {"includeButton", "includeAllButton", "addButton", "addAllButton", "removeButton", "removeAllButton"})
    QVERIFY2(!enabled(button), button);
  // Counts cannot be negative, so a sum of 0 means that each of the three lists is empty.
  QCOMPARE(groups()->count() + candidates()->count() + chosen()->count(), 0);
  // Making the widget must not reach for the server; the first select is sent by init().
  QVERIFY(m_directory.groupSelects.empty());
  QVERIFY(m_server->connections().empty());

  // A widget whose layout no window installed takes its controls with it.
  auto *alone = new SelectUsersWidget();
  // Before a window installs the layout the controls have no parent, so findChild cannot reach
  // them from the widget. The list is found through the layout instead: item 0 is a layout of its
  // own, and its item 1 holds a list.
  QPointer<QListWidget> list = alone->findChild<QListWidget *>();
  QVERIFY(list.isNull());
  list = qobject_cast<QListWidget *>(alone->buttonLayout()->itemAt(0)->layout()->itemAt(1)->widget());
  QVERIFY(!list.isNull());
  // QPointer turns null when its object is destroyed, which shows that the destructor deleted the
  // parentless list and did not leak it.
  delete alone;
  QVERIFY(list.isNull());
}

void TestSelectUsers::homeGroups() {
  // The id has to be set before init(), which puts it into the where clause of its select.
  m_widget->setUserId(Me, true);
  QSignalSpy spy(m_widget, &SelectUsersWidget::setMode);
  m_widget->init();

  QCOMPARE(m_directory.groupSelects.size(), std::size_t{1});
  // Refers into the vector of recorded requests, so no further group select may be made while it
  // is in use.
  const SelectGroupRequest &sent = m_directory.groupSelects[0];
  QCOMPARE(sent.table_name_size(), 1);
  QCOMPARE(sent.table_name(0), std::string("vorn_group join vorn_group_key on group_id = group_key_group_id"));
  QCOMPARE(sent.group_columns().group_id(), std::string("group_id"));
  QCOMPARE(sent.group_columns().group_name(), std::string("group_name"));
  QCOMPARE(sent.group_columns().group_description(), std::string("group_description"));
  QCOMPARE(sent.sql_clauses().where_clause_size(), 2);
  QCOMPARE(sent.sql_clauses().where_clause(0), std::string("(group_key_user_id = 100000)"));
  // Groups 0 and 1 are left out even though the test excluded none; excludeGroupId adds to these
  // two, as myGroupsLeaveOutTheExcludedGroup shows with (0,1,8).
  QCOMPARE(sent.sql_clauses().where_clause(1), std::string("(group_id NOT IN (0,1))"));
  QCOMPARE(sent.sql_clauses().order_by_clause_size(), 1);
  QCOMPARE(sent.sql_clauses().order_by_clause(0), std::string("group_name"));

  QCOMPARE(texts(groups()), (QStringList{QStringLiteral("Guests"), QStringLiteral("Staff")}));
  // The item type tells the kinds apart: 2007 for a home group, 2014 for a user group and 2009 for
  // a user. Including relies on it, and unknownGroupItem covers a type that is none of the group
  // kinds.
  QCOMPARE(groups()->item(0)->type(), 2007);
  QCOMPARE(modes(spy).last(), 1);
  QVERIFY(child<QRadioButton>("homeGroupsButton")->isChecked());
  QVERIFY(!child<QRadioButton>("userGroupsButton")->isChecked());
  // Include All needs no selection, while Include follows it in both directions: on with the first
  // selected group, off again when none is left.
  QVERIFY(enabled("includeAllButton"));
  QVERIFY(!enabled("includeButton"));

  groups()->item(0)->setSelected(true);
  QVERIFY(enabled("includeButton"));
  groups()->item(0)->setSelected(false);
  QVERIFY(!enabled("includeButton"));
}

void TestSelectUsers::noGroupsForSystemIds_data() {
  QTest::addColumn<uint>("userId");
  // Both ends of the range that gets no listing, 0 and 99999. The next id, 100000, is Me, for
  // which homeGroups does expect a select.
  QTest::newRow("nobody") << 0u;
  QTest::newRow("highest system id") << 99999u;
}

void TestSelectUsers::noGroupsForSystemIds() {
  QFETCH(uint, userId);
  m_widget->setUserId(userId, false);
  QSignalSpy spy(m_widget, &SelectUsersWidget::setMode);
  m_widget->init();
  // Not even a connection is opened, which is stricter than finding no recorded select.
  QVERIFY(m_server->connections().empty());
  QCOMPARE(groups()->count(), 0);
  // The widget still goes into mode 1, exactly once, and Include All is on although the list is
  // empty.
  QCOMPARE(modes(spy), QList<int>{1});
  QVERIFY(enabled("includeAllButton"));
}

void TestSelectUsers::myGroupsLeaveOutTheExcludedGroup() {
  m_widget->setUserId(Me, true);
  // Group 8 is Board, so of Me's two user groups only Team can come back.
  m_widget->excludeGroupId(8);
  m_widget->init();
  // A chosen user survives the switch of kind; the candidates do not.
  selectAll(groups(), {QStringLiteral("Staff")});
  child<QPushButton>("includeButton")->click();
  // Staff has three members, but setUserId(Me, true) excluded Alice, so Bob and Carol remain.
  QCOMPARE(candidates()->count(), 2);
  selectAll(candidates(), {QStringLiteral("Brooks, Bob")});
  child<QPushButton>("addButton")->click();

  // Switching the kind sends a new select, replaces the groups and empties the candidates.
  child<QRadioButton>("userGroupsButton")->click();

  QCOMPARE(m_directory.userGroupSelects.size(), std::size_t{1});
  const SelectUserGroupRequest &sent = m_directory.userGroupSelects[0];
  QCOMPARE(sent.table_name(0), std::string("vorn_user_group"));
  QCOMPARE(sent.user_group_columns().user_group_group_id(), std::string("user_group_group_id"));
  QCOMPARE(sent.user_group_columns().user_group_user_id(), std::string("user_group_user_id"));
  QCOMPARE(sent.user_group_columns().user_group_name(), std::string("user_group_name"));
  QCOMPARE(sent.user_group_columns().user_group_description(), std::string("user_group_description"));
  QCOMPARE(sent.user_group_columns().user_group_creation_date(), std::string("user_group_creation_date"));
  QCOMPARE(sent.sql_clauses().where_clause(0), std::string("(user_group_user_id = 100000)"));
  QCOMPARE(sent.sql_clauses().where_clause(1), std::string("(user_group_group_id NOT IN (0,1,8))"));
  QCOMPARE(sent.sql_clauses().order_by_clause(0), std::string("user_group_name"));

  QCOMPARE(texts(groups()), QStringList{QStringLiteral("Team")});
  QCOMPARE(groups()->item(0)->type(), 2014);
  QVERIFY(child<QRadioButton>("userGroupsButton")->isChecked());
  QVERIFY(!child<QRadioButton>("homeGroupsButton")->isChecked());
  QCOMPARE(candidates()->count(), 0);
  QCOMPARE(texts(chosen()), QStringList{QStringLiteral("Brooks, Bob")});

  // A user group's members come through the membership table.
  groups()->item(0)->setSelected(true);
  child<QPushButton>("includeButton")->click();
  // Taken after the click, as the last recorded select; the include of Staff above recorded one
  // before it.
  const SelectUserRequest &members = m_directory.userSelects.back();
  QCOMPARE(members.table_name(0),
           std::string("vorn_user join vorn_user_group_user on user_id = user_group_user_user_id"));
  QCOMPARE(members.sql_clauses().where_clause(0), std::string("(user_group_user_user_group_group_id = 7)"));
  QCOMPARE(texts(candidates()), QStringList{QStringLiteral("Diaz, Dan")});
}

void TestSelectUsers::includeListsMembersOnce() {
  m_widget->setUserId(Me, true);
  m_widget->init();
  // Chosen before the include, so that Guests brings back somebody who is already in the other
  // list.
  m_widget->addSelectedUser(user(100003, "Dan", "Diaz"));
  QSignalSpy spy(m_widget, &SelectUsersWidget::setMode);

  child<QPushButton>("includeAllButton")->click();

  // One select per included group, not one for both.
  QCOMPARE(m_directory.userSelects.size(), std::size_t{2});
  for (const SelectUserRequest &sent : m_directory.userSelects) {
    QCOMPARE(sent.table_name(0), std::string("vorn_user"));
    QCOMPARE(sent.user_columns().user_id(), std::string("user_id"));
    QCOMPARE(sent.user_columns().user_group_id(), std::string("user_group_id"));
    QCOMPARE(sent.user_columns().user_last_name(), std::string("user_last_name"));
    QCOMPARE(sent.user_columns().user_first_name(), std::string("user_first_name"));
    QCOMPARE(sent.user_columns().user_middle_name(), std::string("user_middle_name"));
    QCOMPARE(sent.user_columns().user_description(), std::string("user_description"));
    QVERIFY(!sent.user_columns().has_user_name());
    // Only the fixed ids and the excluded user are named. Dan, who is chosen, is not in the list,
    // so the server does send him and the widget itself has to leave him out.
    QCOMPARE(sent.sql_clauses().where_clause(1), std::string("(user_id NOT IN (0,1,100000))"));
    QCOMPARE(sent.sql_clauses().order_by_clause_size(), 3);
    QCOMPARE(sent.sql_clauses().order_by_clause(0), std::string("user_last_name"));
    QCOMPARE(sent.sql_clauses().order_by_clause(1), std::string("user_middle_name"));
    QCOMPARE(sent.sql_clauses().order_by_clause(2), std::string("user_first_name"));
  }
  // Compared as a set, because the order in which the two groups are asked for does not matter.
  std::set<std::string> wheres{m_directory.userSelects[0].sql_clauses().where_clause(0),
                               m_directory.userSelects[1].sql_clauses().where_clause(0)};
  QCOMPARE(wheres, (std::set<std::string>{"(user_group_id = 2)", "(user_group_id = 3)"}));

  // Carol is in both groups and listed once; Dan is chosen already and not offered.
  QCOMPARE(texts(candidates()), (QStringList{QStringLiteral("Brooks, Bob"), QStringLiteral("Chen, Carol")}));
  QCOMPARE(candidates()->item(0)->type(), 2009);
  // A group leaves the list once its users were fetched.
  QCOMPARE(groups()->count(), 0);
  const QList<int> emitted = modes(spy);
  // Makes sure that there are two emissions to cut off the end. What came before them is left
  // open; only the closing 6 and 8 are fixed.
  QVERIFY(emitted.size() >= 2);
  QCOMPARE(emitted.mid(emitted.size() - 2), (QList<int>{6, 8}));
  QVERIFY(!enabled("includeButton"));
  QVERIFY(!enabled("includeAllButton"));
  QVERIFY(enabled("addAllButton"));
  QVERIFY(!enabled("addButton"));
}

void TestSelectUsers::includeWithNothingNew() {
  m_widget->setUserId(Me, true);
  m_widget->excludeUserId(100003);
  m_widget->init();
  m_widget->addSelectedUser(user(100002, "Carol", "Chen"));
  QSignalSpy spy(m_widget, &SelectUsersWidget::setMode);

  // Guests: Carol is chosen, Dan excluded; Staff remains listed.
  selectAll(groups(), {QStringLiteral("Guests")});
  child<QPushButton>("includeButton")->click();

  QCOMPARE(candidates()->count(), 0);
  QCOMPARE(texts(groups()), QStringList{QStringLiteral("Staff")});
  // Staff is still listed, and the last mode is 5; in includeListsMembersOnce, where no group was
  // left, 6 was emitted. Mode 8, which came there with new candidates, must not appear when none
  // were added.
  QCOMPARE(modes(spy).last(), 5);
  QVERIFY(!modes(spy).contains(8));
  QVERIFY(!enabled("addAllButton"));
  QVERIFY(enabled("includeAllButton"));
}

void TestSelectUsers::exclusions() {
  // The id already stored adds no exclusion, even when asked to.
  m_widget->setUserId(Me, false);
  // The expected clause below has no 100000 and Alice is offered: the second call finds the same
  // id stored and leaves the exclusions alone.
  m_widget->setUserId(Me, true);
  m_widget->excludeUserId(100002);
  m_widget->init();
  selectAll(groups(), {QStringLiteral("Staff")});
  child<QPushButton>("includeButton")->click();
  QCOMPARE(m_directory.userSelects.back().sql_clauses().where_clause(1), std::string("(user_id NOT IN (0,1,100002))"));
  QCOMPARE(texts(candidates()), (QStringList{QStringLiteral("Archer, Alice"), QStringLiteral("Brooks, Bob")}));

  // A new id with exclude set leaves that user out from then on.
  m_widget->setUserId(100001, true);
  // Needed for the new id to reach the group select. It also lists Staff again, which the include
  // had removed, and empties the candidates, so Bob from the first round does not linger.
  m_widget->init();
  selectAll(groups(), {QStringLiteral("Staff")});
  child<QPushButton>("includeButton")->click();
  // The ids are in ascending order, not in the order of the calls: 100002 was excluded before
  // 100001.
  QCOMPARE(m_directory.userSelects.back().sql_clauses().where_clause(1),
           std::string("(user_id NOT IN (0,1,100001,100002))"));
  QCOMPARE(m_directory.groupSelects.back().sql_clauses().where_clause(0), std::string("(group_key_user_id = 100001)"));
  QCOMPARE(texts(candidates()), QStringList{QStringLiteral("Archer, Alice")});
}

void TestSelectUsers::addAndRemove() {
  m_widget->setUserId(Me, true);
  m_widget->init();
  child<QPushButton>("includeAllButton")->click();
  QCOMPARE(texts(candidates()),
           (QStringList{QStringLiteral("Brooks, Bob"), QStringLiteral("Chen, Carol"), QStringLiteral("Diaz, Dan")}));

  // Named in reverse to show that the chosen list is ordered by name and not by how the users were
  // picked.
  selectAll(candidates(), {QStringLiteral("Diaz, Dan"), QStringLiteral("Brooks, Bob")});
  QVERIFY(enabled("addButton"));
  QSignalSpy spy(m_widget, &SelectUsersWidget::setMode);
  child<QPushButton>("addButton")->click();
  QCOMPARE(texts(chosen()), (QStringList{QStringLiteral("Brooks, Bob"), QStringLiteral("Diaz, Dan")}));
  QCOMPARE(texts(candidates()), QStringList{QStringLiteral("Chen, Carol")});
  QCOMPARE(modes(spy).count(12), 3);  // one per user, one for the grown list
  QVERIFY(modes(spy).contains(9));
  // The selected candidates have moved away and nothing is selected any more, so Add goes off. The
  // moved users arrive unselected, which keeps Remove off too.
  QVERIFY(!enabled("addButton"));
  QVERIFY(enabled("removeAllButton"));
  QVERIFY(!enabled("removeButton"));

  // The users come in the order of the chosen list, Brooks before Diaz, and the reply to the
  // caller holds whole records, so the ids can be checked.
  const Users users = m_widget->selectedUsers();
  QCOMPARE(users.user_size(), 2);
  QCOMPARE(users.user(0).user_id(), 100001u);
  QCOMPARE(users.user(1).user_id(), 100003u);
  QCOMPARE(m_widget->selectedUserItems().size(), 2);

  selectAll(chosen(), {QStringLiteral("Brooks, Bob")});
  QVERIFY(enabled("removeButton"));
  // A removed user goes back among the candidates at the place the sorting gives, so Bob stands
  // before Carol again and is not appended.
  child<QPushButton>("removeButton")->click();
  QCOMPARE(texts(chosen()), QStringList{QStringLiteral("Diaz, Dan")});
  QCOMPARE(texts(candidates()), (QStringList{QStringLiteral("Brooks, Bob"), QStringLiteral("Chen, Carol")}));
  QVERIFY(!enabled("removeButton"));
  QVERIFY(enabled("removeAllButton"));

  child<QPushButton>("addAllButton")->click();
  QCOMPARE(candidates()->count(), 0);
  QVERIFY(!enabled("addAllButton"));
  QCOMPARE(chosen()->count(), 3);

  child<QPushButton>("removeAllButton")->click();
  QCOMPARE(chosen()->count(), 0);
  QCOMPARE(candidates()->count(), 3);
  // Each "all" button goes by whether its own list holds anything, so emptying the chosen list
  // swaps the state of the two.
  QVERIFY(!enabled("removeAllButton"));
  QVERIFY(enabled("addAllButton"));
  QCOMPARE(m_widget->selectedUsers().user_size(), 0);
}

void TestSelectUsers::preselectedUsers() {
  QSignalSpy spy(m_widget, &SelectUsersWidget::setMode);
  m_widget->addSelectedUser(user(100004, "Eve", "Evans"));
  m_widget->addSelectedUser(user(100004, "Eve", "Evans"));
  // The second call finds the id already chosen: it adds no item and emits nothing. Neither
  // setUserId() nor init() is needed for choosing users beforehand.
  QCOMPARE(modes(spy), QList<int>{12});
  QCOMPARE(texts(chosen()), QStringList{QStringLiteral("Evans, Eve")});
  QVERIFY(enabled("removeAllButton"));

  // Remove returns a preselected user among the candidates like any other.
  child<QPushButton>("removeAllButton")->click();
  QCOMPARE(texts(candidates()), QStringList{QStringLiteral("Evans, Eve")});
}

namespace {

// Users written "id first last", one a string.
Users usersOf(const QStringList &rows) {
  Users users;
  for (const QString &row : rows) {
    // Blanks separate the parts, so a name cannot contain one. The id and the first name must be
    // there; value(2) gives an empty last name where at(2) would assert.
    const QStringList parts = row.split(QLatin1Char(' '));
    *users.add_user() =
        user(parts.at(0).toUInt(), parts.at(1).toUtf8().constData(), parts.value(2).toUtf8().constData());
  }
  return users;
}

}  // namespace

void TestSelectUsers::manyPreselectedUsersAsOneByOne_data() {
  // The rows give no expected order. The test gets it from a second widget that is filled user by
  // user.
  QTest::addColumn<QStringList>("before");  // chosen one by one first
  QTest::addColumn<QStringList>("batch");

  QTest::newRow("names out of order") << QStringList()
                                      << QStringList{"100005 Zoe Young", "100006 Ann Adams",     "100007 User Holder",
                                                     "100008 Ben adams", "100009 User10 Holder", "100010 User2 Holder"};
  QTest::newRow("into a list that has users")
      << QStringList{"100003 Dan Diaz", "100004 Eve Evans"}
      << QStringList{"100011 Cy Carter", "100012 Fay Ford", "100013 Dan Diaz", "100014 Al Able"};
  // Each new one goes before those that sort equal with it.
  QTest::newRow("names that sort equal") << QStringList{"100004 Eve Evans"}
                                         << QStringList{"100020 Eve Evans", "100021 Eve Evans", "100022 Ann Adams",
                                                        "100023 Eve Evans"};
  // The id decides, not the name: Ada Abbot has the id of Una Upton, who came first, and is
  // dropped.
  QTest::newRow("a user twice: the first stays")
      << QStringList() << QStringList{"100030 Una Upton", "100031 Al Able", "100030 Ada Abbot"};
  // Nothing is added by this batch, so the test expects no mode at all.
  QTest::newRow("users already chosen are left out")
      << QStringList{"100040 Gil Grant", "100041 Hal Hart"} << QStringList{"100041 Hal Hart", "100040 Gil Grant"};
  QTest::newRow("accents and case") << QStringList()
                                    << QStringList{QString::fromUtf8("100050 \xc3\x89mile \xc3\x89tienne"),
                                                   "100051 emil Etienne", "100052 Emile etienne", "100053 Ed Eaton"};
  QTest::newRow("nobody") << QStringList{"100004 Eve Evans"} << QStringList();
}

// Users chosen in one go land where choosing them one by one puts them, in the same order,
// each user once, and the list says it has chosen users once.
void TestSelectUsers::manyPreselectedUsersAsOneByOne() {
  QFETCH(QStringList, before);
  QFETCH(QStringList, batch);

  // The reference widget has no host. Its layout is never installed, so its controls are destroyed
  // with it at the end of the test.
  SelectUsersWidget oneByOne;
  // Kept in a named variable because user() returns a reference into the message; a temporary in
  // the head of the loop would be gone before the first pass.
  const Users all = usersOf(before + batch);
  for (const User &each : all.user())
    oneByOne.addSelectedUser(each);

  const Users first = usersOf(before);
  for (const User &each : first.user())
    m_widget->addSelectedUser(each);
  // Made after the users chosen beforehand were added, so it records the batch alone.
  QSignalSpy spy(m_widget, &SelectUsersWidget::setMode);
  m_widget->addSelectedUsers(usersOf(batch));

  QStringList expected;
  for (const QListWidgetItem *item : oneByOne.selectedUserItems())
    expected << item->text();
  QCOMPARE(texts(chosen()), expected);
  // Equal names look the same as texts, such as the four of Eve Evans. The serialized records
  // contain the ids, so a different order among equals shows up here.
  QCOMPARE(m_widget->selectedUsers().SerializeAsString(), oneByOne.selectedUsers().SerializeAsString());
  // Two users before and the same two in the batch leave the count at 2, so nothing is expected;
  // from nobody to two users, a single 12 is expected, not one per user.
  QCOMPARE(modes(spy), chosen()->count() > before.size() ? QList<int>{12} : QList<int>{});
}

void TestSelectUsers::failedListings_data() {
  QTest::addColumn<bool>("home");        // the home groups on opening; else My Groups chosen
  QTest::addColumn<QString>("failure");  // "unreachable", "garbled" or "refused"
  QTest::addColumn<QString>("told");
  const QString home =
      QStringLiteral("The home groups could not be listed: %1. Choose Home Groups again to try again.");
  const QString mine = QStringLiteral("Your user groups could not be listed: %1. Choose My Groups again to try again.");
  QTest::newRow("home groups, no exchange")
      << true << "unreachable" << home.arg("no reply was received from the server");
  QTest::newRow("home groups, refused") << true << "refused" << home.arg("database error");
  QTest::newRow("home groups, reply does not parse") << true << "garbled" << home.arg("proto parse from string error");
  QTest::newRow("my groups, no exchange")
      << false << "unreachable" << mine.arg("no reply was received from the server");
  QTest::newRow("my groups, refused") << false << "refused" << mine.arg("database error");
  QTest::newRow("my groups, reply does not parse") << false << "garbled" << mine.arg("proto parse from string error");
}

// A listing of groups that fails shows none, and says so over the window once it is shown: an
// empty list alone would say that there are no groups to choose from.
void TestSelectUsers::failedListings() {
  QFETCH(bool, home);
  QFETCH(QString, failure);
  QFETCH(QString, told);
  // A listing and an include that succeed come first, so that there are candidates the failed
  // listing has to clear away.
  m_widget->setUserId(Me, true);
  m_widget->init();
  child<QPushButton>("includeAllButton")->click();
  selectAll(groups(), {});
  QVERIFY(candidates()->count() > 0);
  m_host->setWindowTitle(QStringLiteral("Host"));
  // Set only now, or the first listing would fail as well. At most one of the three is true in a
  // row, so each failure is seen alone.
  m_server->setRefuseConnections(failure == QLatin1String("unreachable"));
  m_directory.garbled = failure == QLatin1String("garbled");
  m_directory.refusedListings = failure == QLatin1String("refused");

  QSignalSpy spy(m_widget, &SelectUsersWidget::setMode);
  // Both ways ask for a listing: init() for the home groups and a click on the radio button for
  // the user's own.
  if (home)
    m_widget->init();
  else
    child<QRadioButton>("userGroupsButton")->click();
  QCOMPARE(groups()->count(), 0);
  QCOMPARE(candidates()->count(), 0);
  // The mode and the checked button follow the kind that was asked for, 1 or 2, even though its
  // listing failed; choosing it again is what the warning tells the user to do.
  QCOMPARE(modes(spy).last(), home ? 1 : 2);
  QVERIFY(child<QRadioButton>(home ? "homeGroupsButton" : "userGroupsButton")->isChecked());
  // A wait cursor set for the request must be taken back on the failure path too.
  QVERIFY(QApplication::overrideCursor() == nullptr);
  // Gives a warning that is still queued its turn before the prompts are read. failedInclude has
  // no such step, so its warning must be there when click() returns.
  QCoreApplication::processEvents();
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(prompts[0].kind, Prompter::Kind::Warning);
  // The title comes from the host window, which is also the window the warning belongs to.
  QCOMPARE(prompts[0].title, QStringLiteral("Host"));
  QCOMPARE(prompts[0].window, static_cast<const QWidget *>(m_host.get()));
  QCOMPARE(prompts[0].text, told);
}

void TestSelectUsers::failedInclude_data() {
  QTest::addColumn<QString>("failure");
  QTest::addColumn<QStringList>("included");
  QTest::addColumn<QStringList>("groupsAfter");
  QTest::addColumn<QStringList>("offered");
  QTest::addColumn<QString>("said");  // the catalogue's message of the failure

  // In alphabetical order, since the test sorts the texts it finds before comparing them.
  const QStringList both{"Guests", "Staff"};
  QTest::newRow("no exchange") << "unreachable" << QStringList{"Staff"} << both << QStringList()
                               << "no reply was received from the server";
  QTest::newRow("refused by the server") << "refused" << QStringList{"Staff"} << both << QStringList()
                                         << "database error";
  QTest::newRow("reply does not parse") << "garbled" << QStringList{"Staff"} << both << QStringList()
                                        << "proto parse from string error";
  // Only Staff is refused: Guests leaves the list and brings Carol and Dan, Staff stays, and there
  // is one warning.
  QTest::newRow("one of two refused") << "refused" << both << QStringList{"Staff"}
                                      << QStringList{"Chen, Carol", "Diaz, Dan"} << "database error";
}

// A group whose users could not be fetched stays in the list, and the user is told why.
void TestSelectUsers::failedInclude() {
  QFETCH(QString, failure);
  QFETCH(QStringList, included);
  QFETCH(QStringList, groupsAfter);
  QFETCH(QStringList, offered);
  QFETCH(QString, said);
  m_widget->setUserId(Me, true);
  m_widget->init();
  // The failures are switched on after init(), which needs a working server to list the groups.
  m_server->setRefuseConnections(failure == QLatin1String("unreachable"));
  m_directory.garbled = failure == QLatin1String("garbled");
  // Group 2 is Staff; 0 matches no group.
  m_directory.refusedGroup = failure == QLatin1String("refused") ? 2 : 0;
  selectAll(groups(), included);
  child<QPushButton>("includeButton")->click();
  QStringList listed = texts(groups());
  listed.sort();
  QCOMPARE(listed, groupsAfter);
  QStringList candidateNames = texts(candidates());
  candidateNames.sort();
  QCOMPARE(candidateNames, offered);
  QVERIFY(QApplication::overrideCursor() == nullptr);
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(prompts[0].kind, Prompter::Kind::Warning);
  QCOMPARE(prompts[0].text,
           QStringLiteral("The users of a group could not be fetched: %1. The group stays in the list.").arg(said));
}

void TestSelectUsers::unknownGroupItem() {
  m_widget->setUserId(Me, true);
  m_widget->init();
  // UserType is none of the types the widget gives its own groups. The item is made without a list
  // and belongs to it from addItem() on.
  auto *stranger = new QListWidgetItem(QStringLiteral("Stranger"), nullptr, QListWidgetItem::UserType);
  groups()->addItem(stranger);
  selectAll(groups(), {QStringLiteral("Stranger"), QStringLiteral("Staff")});
  // Has to exist before the click to catch the line that the click logs.
  AceLogCapture log;
  child<QPushButton>("includeButton")->click();
  QVERIFY2(log.text().contains(QLatin1String("QListWidgetItem type unknown.")), qPrintable(log.text()));
  // The unknown item sends no select and does not keep Staff, which was selected with it, from
  // being included. Both are gone from the list afterwards.
  QCOMPARE(m_directory.userSelects.size(), std::size_t{1});
  QCOMPARE(texts(groups()), QStringList{QStringLiteral("Guests")});
  QCOMPARE(candidates()->count(), 2);
}

void TestSelectUsers::dialog() {
  // Has a widget of its own but talks to the same server. The widget from init() is never asked to
  // list anything here, so the recorded selects are all the dialog's.
  SelectUsersDialog dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Users"));
  QVERIFY(dialog.minimumWidth() >= 800 && dialog.minimumHeight() >= 600);
  auto *box = dialog.findChild<QDialogButtonBox *>();
  QVERIFY(box != nullptr);
  QVERIFY(box->button(QDialogButtonBox::Ok)->isEnabled());
  QVERIFY(box->button(QDialogButtonBox::Reset) != nullptr);

  dialog.setUserId(Me, true);
  dialog.excludeUserId(100001);
  dialog.excludeGroupId(7);
  dialog.addSelectedUser(user(100004, "Eve", "Evans"));
  dialog.init();
  auto *groupList = dialog.findChild<QListWidget *>(QStringLiteral("userGroupsListWidget"));
  QCOMPARE(groupList->count(), 2);
  QCOMPARE(dialog.selectedUsers().user_size(), 1);

  // Reset lists the home groups again, keeping the chosen users.
  dialog.findChild<QRadioButton *>(QStringLiteral("userGroupsButton"))->click();
  // Group 7, excluded through the dialog, reaches the select, which shows that the dialog passes
  // the call on to its widget.
  QCOMPARE(m_directory.userGroupSelects.back().sql_clauses().where_clause(1),
           std::string("(user_group_group_id NOT IN (0,1,7))"));
  box->button(QDialogButtonBox::Reset)->click();
  // One select from init() and one from Reset.
  QCOMPARE(m_directory.groupSelects.size(), std::size_t{2});
  QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("homeGroupsButton"))->isChecked());
  QCOMPARE(dialog.selectedUsers().user_size(), 1);

  // Ok is never disabled: the dialog ends accepted with nobody chosen.
  dialog.findChild<QPushButton *>(QStringLiteral("removeAllButton"))->click();
  QVERIFY(box->button(QDialogButtonBox::Ok)->isEnabled());
  // exec() returns only when the dialog ends, so the click is queued beforehand and runs in the
  // event loop of exec(). With box as context the timer is dropped if the box is destroyed first.
  QTimer::singleShot(0, box, [box] { box->button(QDialogButtonBox::Ok)->click(); });
  QCOMPARE(dialog.exec(), int(QDialog::Accepted));
  QCOMPARE(dialog.selectedUsers().user_size(), 0);

  // The same dialog is run a second time after it was accepted, and must report the new outcome.
  QTimer::singleShot(0, box, [box] { box->button(QDialogButtonBox::Cancel)->click(); });
  QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because a class with Q_OBJECT that is defined in a source file has its generated code compiled
// there.
QTEST_MAIN(TestSelectUsers)
#include "tst_selectusers.moc"
