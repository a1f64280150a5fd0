#pragma once

#include "network/buscodes.h"

#include "group.pb.h"
#include "selectuserrequest.pb.h"
#include "user.pb.h"
#include "usergroup.pb.h"
#include "users.pb.h"

#include <QList>
#include <QPointer>
#include <QHBoxLayout>
#include <QWidget>

#include <ace/Basic_Types.h>

#include <set>

class ListRecordIds;
class Mode;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;

// Chooses other users by way of groups. The left column lists either the home groups whose
// key the user holds or the user groups the user owns; Include puts the members of the
// selected groups among the candidates, Add and Remove move users between the candidates
// and the chosen users. Every listing is a blocking select of the widget's own. The window
// that embeds the widget installs buttonLayout() in its own layout.
class SelectUsersWidget : public QWidget {
  Q_OBJECT

public:
  explicit SelectUsersWidget(QWidget *parent = nullptr);
  ~SelectUsersWidget() override;

  // The three columns; the widget never installs it on itself.
  QHBoxLayout *buttonLayout() const { return m_layout; }

  // Stores the user whose groups are listed; with exclude set that user is never offered.
  // The id already stored changes nothing (and excludes nothing).
  void setUserId(ACE_UINT32 userId, bool exclude);
  void excludeUserId(ACE_UINT32 userId);
  // Leaves that user group out of the My Groups listing.
  void excludeGroupId(ACE_UINT32 userGroupId);
  // Puts a user among the chosen ones unless already chosen.
  void addSelectedUser(const User &user);
  // Puts each of the users among the chosen ones unless already chosen, as addSelectedUser
  // one by one would, at a cost that stays near one append a user; the items take the
  // records over.
  void addSelectedUsers(Users users);

  // The chosen users in the list's order.
  Users selectedUsers() const;
  // The chosen users' items in the list's order; the list keeps them.
  QList<QListWidgetItem *> selectedUserItems() const;

signals:
  void setMode(int mode);

public slots:
  // Lists the home groups.
  void init();

private slots:
  void selectHomeGroups(bool checked);
  void selectUserGroups(bool checked);
  void userGroupsListWidgetItemSelectionChanged();
  void unselectedUsersListWidgetItemSelectionChanged();
  void selectedUsersListWidgetItemSelectionChanged();
  void include();
  void includeAll();
  void add();
  void addAll();
  void remove();
  void removeAll();

private:
  void registerModes();
  // Each lists a group's users among the candidates: NoEr, or the code of the failure.
  common::Ercode includeHomeGroup(const Group &group);
  common::Ercode includeUserGroup(const UserGroup &userGroup);
  common::Ercode includeMembers(const SelectUserRequest &request);
  // A listing of groups that failed (NoEr: listed) is told, under the warning's key, never
  // shown as no groups.
  void tellUnlistedGroups(common::Ercode failure, const char *warning);
  bool isSelectedUser(const User &user) const;
  bool isUnselectedUser(const User &user) const;

  QRadioButton *m_homeGroupsButton;
  QRadioButton *m_userGroupsButton;
  QListWidget *m_userGroupsListWidget;
  QLabel *m_selectedUsersLabel;
  QListWidget *m_selectedUsersListWidget;
  QPushButton *m_includeButton;
  QPushButton *m_includeAllButton;
  QLabel *m_unselectedUsersLabel;
  QListWidget *m_unselectedUsersListWidget;
  QPushButton *m_addButton;
  QPushButton *m_addAllButton;
  QPushButton *m_removeButton;
  QPushButton *m_removeAllButton;
  QPointer<QHBoxLayout> m_layout;  // goes with the window that installs it
  ACE_UINT32 m_userId = 0;
  std::set<ACE_UINT32> m_excludedUserIds;
  std::set<ACE_UINT32> m_excludedHomeGroupIds;
  std::set<ACE_UINT32> m_excludedUserGroupIds;
  Mode *m_mode;
  // The users of the two user lists by id, kept beside the lists.
  ListRecordIds *m_selectedUserIds;
  ListRecordIds *m_unselectedUserIds;
};
