#pragma once

#include "users.pb.h"

#include <QDialog>

#include <ace/Basic_Types.h>

class QDialogButtonBox;
class SelectUsersWidget;
class User;

// The modal dialog around one SelectUsersWidget. It can be accepted with nobody chosen.
class SelectUsersDialog : public QDialog {
  Q_OBJECT

public:
  explicit SelectUsersDialog(QWidget *parent = nullptr);
  ~SelectUsersDialog() override;

  // Handed to the widget's operations of the same names.
  void setUserId(ACE_UINT32 userId, bool exclude);
  void excludeUserId(ACE_UINT32 userId);
  void excludeGroupId(ACE_UINT32 userGroupId);
  void addSelectedUser(const User &user);
  void addSelectedUsers(Users users);

  Users selectedUsers() const;

  SelectUsersWidget *widget() const { return m_widget; }

public slots:
  // Lists the home groups.
  void init();

private:
  SelectUsersWidget *m_widget;
  QDialogButtonBox *m_buttonBox;
};
