#pragma once

#include "selectgrouprequest.pb.h"
#include "selectusergrouprequest.pb.h"
#include "selectuserrequest.pb.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Requests about users, home groups and user groups. Ids enter the clauses as their decimal
// text; an id list is written in ascending order (sets) or as given (vectors), joined by ",".
// Members are ordered by last, middle and first name.

// The home groups whose group key the user holds, except the excluded groups, by name.
SelectGroupRequest selectHomeGroupsOfKeyHolder(std::uint32_t userId, const std::set<std::uint32_t> &excludedGroupIds);

// The user groups the user owns, by name.
SelectUserGroupRequest selectOwnedUserGroups(std::uint32_t userId);
// The same except the excluded user groups; the owner clause is bracketed.
SelectUserGroupRequest selectOwnedUserGroupsExcept(std::uint32_t userId,
                                                   const std::set<std::uint32_t> &excludedUserGroupIds);

// What a new user group is told apart by from the groups stored before it: the highest id
// among the user's groups, as the one record's id (unset, read as 0, when the user has none),
// read before the insert goes out.
SelectUserGroupRequest selectHighestUserGroupId(std::uint32_t userId);
// The user's groups of that name (UTF-8) with an id above highestId, by id: where an insert
// whose reply was lost left its group, if the server stored it.
SelectUserGroupRequest selectUserGroupsNamedAfter(std::uint32_t userId, const std::string &name,
                                                  std::uint32_t highestId);
// One of the user's groups by its id: read back after a change or deletion whose reply was lost.
SelectUserGroupRequest selectOwnedUserGroup(std::uint32_t userId, std::uint32_t userGroupId);

// The members of a user group.
SelectUserRequest selectUserGroupMembers(std::uint32_t userGroupId);
// The same except the excluded users.
SelectUserRequest selectUserGroupMembersExcept(std::uint32_t userGroupId,
                                               const std::set<std::uint32_t> &excludedUserIds);
// The users of a home group except the excluded users.
SelectUserRequest selectHomeGroupMembersExcept(std::uint32_t groupId, const std::set<std::uint32_t> &excludedUserIds);

// The users with the given ids.
SelectUserRequest selectUsersById(const std::vector<std::uint32_t> &userIds);

// The active users of a home group other than the given user, by last name: id, names and
// description.
SelectUserRequest selectActiveHomeGroupMembersOtherThan(std::uint32_t groupId, std::uint32_t userId);
