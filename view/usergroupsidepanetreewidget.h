#pragma once

#include "gui/widgets/abstractpanes.h"

#include "updateusergroupreply.pb.h"
#include "updateusergrouprequest.pb.h"
#include "user.pb.h"
#include "usergroup.pb.h"

class QTreeWidgetItem;
class UserGroupBrowserView;

// The side pane of the user-group browser: a flat tree of the user groups the logged-on user
// owns, loaded from the server once, when the pane is built; a listing that fails is told over
// the window once it is shown. Each item keeps its group's
// record; selections become mode numbers and signals to the window, and the window's add,
// remove and update signals change the items.
class TreeRecordIndex;

class UserGroupSidePaneTreeWidget : public AbstractSidePaneTreeWidget {
  Q_OBJECT
  friend class UserGroupBrowserView;

public:
  explicit UserGroupSidePaneTreeWidget(QWidget *parent = nullptr);
  ~UserGroupSidePaneTreeWidget() override;

signals:
  void editUserGroup(const UserGroup &userGroup);
  // The selected group's members changed as the reply reports.
  void updateUserGroup(const UpdateUserGroupReply &reply);
  // Already confirmed by the user.
  void deleteUserGroup(const UserGroup &userGroup);
  void userGroupSelected(const UserGroup &userGroup);
  void newUser(const UserGroup &userGroup);
  void deleteUser(const UserGroup &userGroup, const User &user);
  void setMode(int mode);

private slots:
  void editUserGroup();
  void newUser();
  // Asks first; emits deleteUserGroup on OK only.
  void deleteUserGroup();
  void deleteUser(const User &user);
  void addUserGroupItem(const UserGroup &userGroup);
  void removeUserGroupItem(const UserGroup &userGroup);
  void updateUserGroup(const UpdateUserGroupRequest &request, const UpdateUserGroupReply &reply);
  void userGroupsTreeWidgetItemSelectionChanged();

private:
  void loadUserGroups();
  // The one item of the selection, or null when the selection does not hold exactly one.
  QTreeWidgetItem *selectedItem() const;
  static UserGroup userGroupOf(const QTreeWidgetItem *item);
  // The group's item shows the name and the description the record carries (what it lacks stays).
  void showUserGroup(const UserGroup &userGroup);

  TreeRecordIndex *m_userGroups;
};
