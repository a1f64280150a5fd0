#pragma once

#include "creategroupdialog.h"

// The group dialog for changing an existing user group: its own title and icon, and the
// fields filled with the group's current values.
class EditGroupDialog : public CreateGroupDialog {
  Q_OBJECT

public:
  explicit EditGroupDialog(QWidget *parent = nullptr);
  ~EditGroupDialog() override;

  void setGroupName(const QString &name);
  void setGroupDescription(const QString &description);
};
