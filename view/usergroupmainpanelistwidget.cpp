#include "usergroupmainpanelistwidget.h"

#include "helpers.h"
#include "itemdatarole.h"
#include "itemtype.h"
#include "recordmetatypes.h"

#include <QIcon>

UserGroupMainPaneListWidget::UserGroupMainPaneListWidget(QWidget *parent) : AbstractMainPaneListWidget(parent) {
  connect(this, &QListWidget::itemSelectionChanged, this,
          &UserGroupMainPaneListWidget::userListWidgetItemSelectionChanged);
}

UserGroupMainPaneListWidget::~UserGroupMainPaneListWidget() = default;

User UserGroupMainPaneListWidget::userOf(const QListWidgetItem *item) {
  const QVariant value = item->data(UserDataRole);
  if (value.userType() == qMetaTypeId<User>())
    return value.value<User>();
  return User();
}

QListWidgetItem *UserGroupMainPaneListWidget::selectedItem() const {
  const QList<QListWidgetItem *> items = selectedItems();
  return items.size() == 1 ? items.first() : nullptr;
}

void UserGroupMainPaneListWidget::deleteUser() {
  if (QListWidgetItem *item = selectedItem())
    emit deleteUser(userOf(item));
}

void UserGroupMainPaneListWidget::addUserItem(const User &user) {
  for (int row = 0; row < count(); ++row) {
    if (userOf(item(row)).user_id() == user.user_id())
      return;
  }
  auto *entry = new QListWidgetItem(QIcon(QStringLiteral(":icons/32x32/user.png")),
                                    formatPersonName(user.user_first_name(), user.user_middle_name(),
                                                     user.user_last_name()),
                                    nullptr, UserItemType);
  entry->setData(UserDataRole, QVariant::fromValue(user));
  addItem(entry);
}

void UserGroupMainPaneListWidget::removeUserItem(ACE_UINT32 userId) {
  for (int row = 0; row < count(); ++row) {
    if (userOf(item(row)).user_id() == userId) {
      delete takeItem(row);
      return;
    }
  }
}

void UserGroupMainPaneListWidget::userListWidgetItemSelectionChanged() {
  if (count() == 0)
    emit setMode(5);
  else
    emit setMode(selectedItem() != nullptr ? 7 : 6);
}
