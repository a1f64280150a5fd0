/*
 * Builds the select requests for users, home groups and user groups by filling protobuf messages
 * with table names, column expressions and SQL clauses. The public functions start from a shared
 * column set or name their own columns, then add where and order clauses to the request's
 * sql_clauses. Nothing is sent from here and no state is kept between calls; each request is
 * returned by value to the caller.
 */
#include "usergrouprequests.h"

#include "cannedrequests.h"
#include "sqltext.h"

#include <string>

namespace {

// Most significant first. selectMembers uses the entries by position, so reordering them changes
// how member lists are sorted.
const char *const MemberOrder[] = {"user_last_name", "user_middle_name", "user_first_name"};

// The decimal texts of the ids joined by "," (no space), in the container's order.
template <typename Ids>
std::string idList(const Ids &ids) {
  // The ids 3 and 7 give "3,7". A set brings its ids sorted and without duplicates, a vector keeps
  // both its order and its repeats, and no ids give the empty text.
  std::string list;
  for (std::uint32_t id : ids) {
    if (!list.empty())
      list += ',';
    list += formatInteger(id);
  }
  return list;
}

// "(column NOT IN (0,1,...))" of the ids, in ascending order.
std::string notInClause(const std::string &column, const std::set<std::uint32_t> &ids) {
  return sqlFragment("(%1% NOT IN (%2%))", column, idList(ids));
}

// "(column = id)".
std::string equalsClause(const std::string &column, std::uint32_t id) {
  return sqlFragment("(%1% = %2%)", column, formatInteger(id));
}

// The clauses of the user choice's group listings: the groups of the user, except the
// excluded ones, by name.
void addGroupListingClauses(SqlClauses *clauses, const char *userColumn, std::uint32_t userId, const char *groupColumn,
                            const std::set<std::uint32_t> &excludedGroupIds, const char *nameColumn) {
  // The two conditions are separate entries, each in its own parentheses: for user 5 with groups 0
  // and 2 excluded, "(user_group_user_id = 5)" and "(user_group_group_id NOT IN (0,2))".
  clauses->add_where_clause(equalsClause(userColumn, userId));
  clauses->add_where_clause(notInClause(groupColumn, excludedGroupIds));
  clauses->add_order_by_clause(nameColumn);
}

// The user select of makeSelectUserRequest ordered by the three names.
SelectUserRequest selectMembers(const std::string &where, const std::string &tableName) {
  // The last name goes in with the request itself and the other two are appended after it, so they
  // only break ties: first by middle name, then by first name.
  SelectUserRequest request = makeSelectUserRequest(where, MemberOrder[0], tableName);
  request.mutable_sql_clauses()->add_order_by_clause(MemberOrder[1]);
  request.mutable_sql_clauses()->add_order_by_clause(MemberOrder[2]);
  return request;
}

// The users joined with their user group memberships.
std::string userGroupMembersTable() {
  // The whole join text is passed as one table name. A user appears in it once per membership, so
  // a caller has to narrow it to one user group to get each member once.
  return sqlFragment("%1% join %2% on %3% = %4%", "vorn_user", "vorn_user_group_user", "user_id",
                     "user_group_user_user_id");
}

// Every column of a user group from "vorn_user_group".
SelectUserGroupRequest selectUserGroups() {
  SelectUserGroupRequest request;
  request.add_table_name("vorn_user_group");
  // The column fields hold SQL expressions, here plain column names; selectHighestUserGroupId puts
  // an aggregate into the same id field.
  UserGroupColumns *columns = request.mutable_user_group_columns();
  columns->set_user_group_group_id("user_group_group_id");
  columns->set_user_group_user_id("user_group_user_id");
  columns->set_user_group_name("user_group_name");
  columns->set_user_group_description("user_group_description");
  columns->set_user_group_creation_date("user_group_creation_date");
  return request;
}

}  // namespace

SelectGroupRequest selectHomeGroupsOfKeyHolder(std::uint32_t userId, const std::set<std::uint32_t> &excludedGroupIds) {
  SelectGroupRequest request;
  // The inner join leaves only groups that have a key row; the condition on group_key_user_id then
  // narrows those to the keys of this user.
  request.add_table_name(
      sqlFragment("%1% join %2% on %3% = %4%", "vorn_group", "vorn_group_key", "group_id", "group_key_group_id"));
  GroupColumns *columns = request.mutable_group_columns();
  columns->set_group_id("group_id");
  columns->set_group_name("group_name");
  columns->set_group_description("group_description");
  addGroupListingClauses(request.mutable_sql_clauses(), "group_key_user_id", userId, "group_id", excludedGroupIds,
                         "group_name");
  return request;
}

SelectUserGroupRequest selectOwnedUserGroups(std::uint32_t userId) {
  SelectUserGroupRequest request = selectUserGroups();
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment("%1% = %2%", "user_group_user_id", formatInteger(userId)));
  request.mutable_sql_clauses()->add_order_by_clause(sqlFragment("%1%", "user_group_name"));
  return request;
}

SelectUserGroupRequest selectOwnedUserGroupsExcept(std::uint32_t userId,
                                                   const std::set<std::uint32_t> &excludedUserGroupIds) {
  SelectUserGroupRequest request = selectUserGroups();
  addGroupListingClauses(request.mutable_sql_clauses(), "user_group_user_id", userId, "user_group_group_id",
                         excludedUserGroupIds, "user_group_name");
  return request;
}

SelectUserGroupRequest selectHighestUserGroupId(std::uint32_t userId) {
  SelectUserGroupRequest request;
  request.add_table_name("vorn_user_group");
  // The maximum takes the place of the id, so it is read from the reply like an ordinary group id.
  // The other columns stay unset because an aggregate without GROUP BY cannot stand beside plain
  // columns.
  request.mutable_user_group_columns()->set_user_group_group_id("MAX(user_group_group_id)");
  request.mutable_sql_clauses()->add_where_clause(equalsClause("user_group_user_id", userId));
  return request;
}

SelectUserGroupRequest selectUserGroupsNamedAfter(std::uint32_t userId, const std::string &name,
                                                  std::uint32_t highestId) {
  SelectUserGroupRequest request = selectUserGroups();
  // User 5, name Team and highest id 41 give "user_group_user_id = 5 AND user_group_name = 'Team'
  // AND user_group_group_id > 41". The comparison is strict, so a group of the same name that
  // already existed at id 41 or below is left out, while a highest id of 0 admits every id from 1
  // up. The name is the one free text here and therefore goes through sqlLiteral.
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment("%1% = %2% AND %3% = %4% AND %5% > %6%", "user_group_user_id", formatInteger(userId),
                  "user_group_name", sqlLiteral(name), "user_group_group_id", formatInteger(highestId)));
  request.mutable_sql_clauses()->add_order_by_clause("user_group_group_id");
  return request;
}

SelectUserGroupRequest selectOwnedUserGroup(std::uint32_t userId, std::uint32_t userGroupId) {
  SelectUserGroupRequest request = selectUserGroups();
  // The owner condition stands beside the id, so the id of another user's group selects nothing.
  request.mutable_sql_clauses()->add_where_clause(sqlFragment("%1% = %2% AND %3% = %4%", "user_group_user_id",
                                                              formatInteger(userId), "user_group_group_id",
                                                              formatInteger(userGroupId)));
  return request;
}

SelectUserRequest selectUserGroupMembers(std::uint32_t userGroupId) {
  // The condition is on a column of the membership table, which is why this select needs the join
  // and not vorn_user alone.
  return selectMembers(equalsClause("user_group_user_user_group_group_id", userGroupId), userGroupMembersTable());
}

SelectUserRequest selectUserGroupMembersExcept(std::uint32_t userGroupId,
                                               const std::set<std::uint32_t> &excludedUserIds) {
  SelectUserRequest request = selectUserGroupMembers(userGroupId);
  // This adds to the group condition already in the request and does not replace it.
  request.mutable_sql_clauses()->add_where_clause(notInClause("user_id", excludedUserIds));
  return request;
}

SelectUserRequest selectHomeGroupMembersExcept(std::uint32_t groupId, const std::set<std::uint32_t> &excludedUserIds) {
  // user_group_id is the home group column of vorn_user, not the id of a user group
  // (user_group_group_id), so no join is needed.
  SelectUserRequest request = selectMembers(equalsClause("user_group_id", groupId), "vorn_user");
  request.mutable_sql_clauses()->add_where_clause(notInClause("user_id", excludedUserIds));
  return request;
}

SelectUserRequest selectUsersById(const std::vector<std::uint32_t> &userIds) {
  // A repeated id still yields its user once, and the order of the ids does not carry over to the
  // result, which is sorted by name.
  return selectMembers(sqlFragment("(%1% IN (%2%))", "user_id", idList(userIds)), "vorn_user");
}

SelectUserRequest selectActiveHomeGroupMembersOtherThan(std::uint32_t groupId, std::uint32_t userId) {
  SelectUserRequest request;
  request.add_table_name("vorn_user");
  // These columns are set by hand instead of through selectMembers: the middle name is not
  // requested, and the sort uses the last name alone.
  UserColumns *columns = request.mutable_user_columns();
  columns->set_user_id("user_id");
  columns->set_user_last_name("user_last_name");
  columns->set_user_first_name("user_first_name");
  columns->set_user_description("user_description");
  // BITAND with 1 keeps bit 0 of the active word, ActiveStatus: a word of 8191 gives 1 and passes,
  // 8190 gives 0 and drops the user. The month and weekday bits play no part.
  request.mutable_sql_clauses()->add_where_clause(
      sqlFragment("%1% = %2% AND %3% <> %4% AND BITAND(INTEGER(user_security_descriptor..active), 1) = 1",
                  "user_group_id", formatInteger(groupId), "user_id", formatInteger(userId)));
  request.mutable_sql_clauses()->add_order_by_clause("user_last_name");
  return request;
}
