#pragma once

#include "gui/widgets/abstractpanes.h"

#include "user.pb.h"

#include <ace/Basic_Types.h>

class RecordItemIndex;
class UserGroupBrowserView;

// The main pane of the user-group browser: the members of the selected group, one item per
// user keeping the user's record, filled and emptied by the window.
class UserGroupMainPaneListWidget : public AbstractMainPaneListWidget {
  Q_OBJECT
  friend class UserGroupBrowserView;

public:
  explicit UserGroupMainPaneListWidget(QWidget *parent = nullptr);
  ~UserGroupMainPaneListWidget() override;

signals:
  void setMode(int mode);
  // The selected member, on its way to the side pane.
  void deleteUser(const User &user);

private slots:
  void deleteUser();
  // Appends the user unless listed already.
  void addUserItem(const User &user);
  void removeUserItem(ACE_UINT32 userId);
  void userListWidgetItemSelectionChanged();

private:
  QListWidgetItem *selectedItem() const;
  static User userOf(const QListWidgetItem *item);

  RecordItemIndex *m_members;
};
