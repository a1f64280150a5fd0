// Requests about users, home groups and user groups: the listings of the user choice and of
// the user group browser. Exact texts, built without any window.
#include "tests/testsupport/testsupport.h"

#include "core/usergrouprequests.h"

#include <QtTest>

namespace {

constexpr std::uint32_t Me = 100000;

// Turns a repeated field into a list, so that one comparison covers the number of clauses, their
// order and their texts.
QStringList asList(const google::protobuf::RepeatedPtrField<std::string> &texts) {
  QStringList list;
  for (const std::string &text : texts)
    list << QString::fromStdString(text);
  return list;
}

// A serialized request fits a plain QByteArray column, so builders for different cases can share
// one table; the test function parses the bytes back into the message.
QByteArray bytesOf(const google::protobuf::MessageLite &request) {
  return QByteArray::fromStdString(request.SerializeAsString());
}

// The order counts: rows are sorted by last name, then middle name, then first name.
const QStringList NameOrder{"user_last_name", "user_middle_name", "user_first_name"};
// Membership of a user group is in a table of its own, so listing members needs this join; a home
// group's id is a column of the user row and needs none.
const QString MembersTable = QStringLiteral("vorn_user join vorn_user_group_user on user_id = user_group_user_user_id");

}  // namespace

// Calls each request builder and compares tables, columns, conditions and sort order with literal
// texts. The two data-driven tests get their requests as bytes and parse them first; the other two
// look at the returned message directly.
class TestUserGroupRequests : public QObject {
  Q_OBJECT

private slots:
  void userSelects_data();
  void userSelects();
  void userGroupSelects_data();
  void userGroupSelects();
  void homeGroups();
  void activeHomeGroupMembers();
};

void TestUserGroupRequests::userSelects_data() {
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<QString>("table");
  QTest::addColumn<QStringList>("where");

  QTest::newRow("members of a user group") << bytesOf(selectUserGroupMembers(12)) << MembersTable
                                           << QStringList{"(user_group_user_user_group_group_id = 12)"};
  // The excluded ids arrive as 100000, 1, 0 and must come out ascending as 0,1,100000. The group
  // and the exclusion are two separate where clauses, each in its own parentheses.
  QTest::newRow("members of a user group except some")
      << bytesOf(selectUserGroupMembersExcept(7, {Me, 1, 0})) << MembersTable
      << QStringList{"(user_group_user_user_group_group_id = 7)", "(user_id NOT IN (0,1,100000))"};
  // Sorting shows here again: 100002 is given before 100001 but is written after it.
  QTest::newRow("users of a home group except some")
      << bytesOf(selectHomeGroupMembersExcept(5, {0, 1, 100002, 100001})) << "vorn_user"
      << QStringList{"(user_group_id = 5)", "(user_id NOT IN (0,1,100001,100002))"};
  // Unlike the exclusion lists, these ids are not sorted: 100004 stays ahead of 100003.
  QTest::newRow("users by id, in the given order")
      << bytesOf(selectUsersById({100004, 100003})) << "vorn_user" << QStringList{"(user_id IN (100004,100003))"};
  // The top of the unsigned 32-bit range must not turn into a negative number in the text.
  QTest::newRow("one user by id, the largest")
      << bytesOf(selectUsersById({4294967295u})) << "vorn_user" << QStringList{"(user_id IN (4294967295))"};
}

void TestUserGroupRequests::userSelects() {
  QFETCH(QByteArray, request);
  QFETCH(QString, table);
  QFETCH(QStringList, where);

  SelectUserRequest sent;
  // Stops the test on bytes that do not parse, before any field is compared.
  QVERIFY(sent.ParseFromString(request.toStdString()));
  QCOMPARE(asList(sent.table_name()), QStringList{table});
  QCOMPARE(asList(sent.sql_clauses().where_clause()), where);
  QCOMPARE(asList(sent.sql_clauses().order_by_clause()), NameOrder);
  const UserColumns &columns = sent.user_columns();
  QCOMPARE(columns.user_id(), std::string("user_id"));
  QCOMPARE(columns.user_group_id(), std::string("user_group_id"));
  QCOMPARE(columns.user_last_name(), std::string("user_last_name"));
  QCOMPARE(columns.user_first_name(), std::string("user_first_name"));
  QCOMPARE(columns.user_middle_name(), std::string("user_middle_name"));
  QCOMPARE(columns.user_description(), std::string("user_description"));
  // The user name column must be left unset, not merely empty, so presence is checked instead of
  // the value.
  QVERIFY(!columns.has_user_name());
}

void TestUserGroupRequests::userGroupSelects_data() {
  QTest::addColumn<QByteArray>("request");
  QTest::addColumn<QStringList>("where");

  // A lone condition has no parentheses here, while the row below, with an exclusion added, has
  // them around both. The comparison is exact, so this difference matters.
  QTest::newRow("owned") << bytesOf(selectOwnedUserGroups(100007)) << QStringList{"user_group_user_id = 100007"};
  QTest::newRow("owned except some") << bytesOf(selectOwnedUserGroupsExcept(Me, {8, 0, 1}))
                                     << QStringList{"(user_group_user_id = 100000)",
                                                    "(user_group_group_id NOT IN (0,1,8))"};
}

void TestUserGroupRequests::userGroupSelects() {
  QFETCH(QByteArray, request);
  QFETCH(QStringList, where);

  SelectUserGroupRequest sent;
  QVERIFY(sent.ParseFromString(request.toStdString()));
  QCOMPARE(asList(sent.table_name()), QStringList{"vorn_user_group"});
  QCOMPARE(asList(sent.sql_clauses().where_clause()), where);
  QCOMPARE(asList(sent.sql_clauses().order_by_clause()), QStringList{"user_group_name"});
  const UserGroupColumns &columns = sent.user_group_columns();
  QCOMPARE(columns.user_group_group_id(), std::string("user_group_group_id"));
  QCOMPARE(columns.user_group_user_id(), std::string("user_group_user_id"));
  QCOMPARE(columns.user_group_name(), std::string("user_group_name"));
  QCOMPARE(columns.user_group_description(), std::string("user_group_description"));
  QCOMPARE(columns.user_group_creation_date(), std::string("user_group_creation_date"));
}

void TestUserGroupRequests::homeGroups() {
  // The groups are found through the keys the user holds, hence the join with the key table and
  // the condition on the key's user id, not on the user's own home group.
  const SelectGroupRequest sent = selectHomeGroupsOfKeyHolder(Me, {1, 0});
  QCOMPARE(asList(sent.table_name()), QStringList{"vorn_group join vorn_group_key on group_id = group_key_group_id"});
  QCOMPARE(sent.group_columns().group_id(), std::string("group_id"));
  QCOMPARE(sent.group_columns().group_name(), std::string("group_name"));
  QCOMPARE(sent.group_columns().group_description(), std::string("group_description"));
  // The extra parentheses keep the comma between the two strings from being read by the
  // preprocessor as another argument of QCOMPARE.
  QCOMPARE(asList(sent.sql_clauses().where_clause()),
           (QStringList{"(group_key_user_id = 100000)", "(group_id NOT IN (0,1))"}));
  QCOMPARE(asList(sent.sql_clauses().order_by_clause()), QStringList{"group_name"});
}

// The members the document browser lists under a group key: the active ones, me left out.
void TestUserGroupRequests::activeHomeGroupMembers() {
  // The first argument is the home group and the second the user to leave out: 5 ends up in
  // user_group_id = 5 and 7 in user_id <> 7.
  const SelectUserRequest sent = selectActiveHomeGroupMembersOtherThan(5, 7);
  QCOMPARE(asList(sent.table_name()), QStringList{"vorn_user"});
  // All three conditions form a single where clause joined by AND, unlike the separate clauses of
  // the other member listings. The active attribute is converted to an integer and its lowest bit
  // tested, so other bits do not matter.
  QCOMPARE(
      asList(sent.sql_clauses().where_clause()),
      QStringList{"user_group_id = 5 AND user_id <> 7 AND BITAND(INTEGER(user_security_descriptor..active), 1) = 1"});
  // Sorted by last name alone, not by the three names of NameOrder.
  QCOMPARE(asList(sent.sql_clauses().order_by_clause()), QStringList{"user_last_name"});
  QVERIFY(!sent.sql_clauses().has_for_clause());
  const UserColumns &columns = sent.user_columns();
  QCOMPARE(columns.user_id(), std::string("user_id"));
  QCOMPARE(columns.user_last_name(), std::string("user_last_name"));
  QCOMPARE(columns.user_first_name(), std::string("user_first_name"));
  QCOMPARE(columns.user_description(), std::string("user_description"));
}

QTEST_GUILESS_MAIN(TestUserGroupRequests)
#include "tst_usergrouprequests.moc"
