#pragma once

#include "gui/widgets/abstractbrowserview.h"
#include "usergroupmainpanelistwidget.h"
#include "usergroupsidepanetreewidget.h"
#include "writereadback.h"

#include "updateusergroupreply.pb.h"
#include "updateusergrouprequest.pb.h"
#include "user.pb.h"
#include "usergroup.pb.h"

#include <ace/Basic_Types.h>

#include <vector>

class QAction;
class QMenu;

// The user-group browser: the user groups the logged-on user owns on the left, the members
// of the selected group on the right. Creating, changing and deleting a group and adding and
// removing members go to the server on the bus; every open browser follows the replies. The
// lists are read by blocking selects of the window's and the side pane's own.
class UserGroupBrowserView : public AbstractBrowserView<UserGroupMainPaneListWidget, UserGroupSidePaneTreeWidget> {
  Q_OBJECT

public:
  explicit UserGroupBrowserView(QWidget *parent = nullptr);
  ~UserGroupBrowserView() override;

signals:
  void addUserGroupItem(const UserGroup &userGroup);
  void removeUserGroupItem(const UserGroup &userGroup);
  void updateUserGroup(const UpdateUserGroupRequest &request, const UpdateUserGroupReply &reply);
  void addUserItem(const User &user);
  void removeUserItem(ACE_UINT32 userId);

protected slots:
  void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), const std::string &reply = std::string()) override;

protected:
  void createToolBars() override;
  // The failure warnings are titled with the browser's name alone.
  QString failureTitle() const override;

private slots:
  void enterMode(int mode) override;
  void leaveMode(int mode) override;
  void newUserGroup();
  void newUser(const UserGroup &userGroup);
  void editUserGroup(const UserGroup &userGroup);
  void updateUserGroup(const UpdateUserGroupReply &reply);
  void deleteUserGroup(const UserGroup &userGroup);
  void deleteUser(const UserGroup &userGroup, const User &user);
  void userGroupSelected(const UserGroup &userGroup);

private:
  void registerModes();
  // The group's members ordered by last, middle and first name; empty when the select fails.
  std::vector<User> selectMembers(ACE_UINT32 userGroupId);
  template <class Request>
  void sendRequest(common::Opcode majorOpcode, const Request &request);
  // Reads back a change or deletion of a group whose reply was lost (by the group's id, and
  // its members when the change named any); the lists follow what the server holds.
  void settleLostChange(const Failure &failure);
  // The name the side pane lists for the group; empty when it lists none.
  QString listedGroupName(std::uint32_t userGroupId) const;

  QMenu *m_newMenu;
  QAction *m_newUserGroupAction;
  QAction *m_newUserAction;
  QAction *m_editUserGroupAction;
  QAction *m_deleteUserGroupAction;
  QAction *m_deleteUserAction;
  QAction *m_aboutAction;
};
