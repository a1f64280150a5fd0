/*
 * Shows the members of one user group and turns what is selected into mode numbers and a delete
 * request. An item keeps its whole User record under UserDataRole, while m_members finds items by
 * user id, so adding can refuse duplicates and removing needs the id alone.
 */
#include "usergroupmainpanelistwidget.h"

#include "gui/lib/helpers.h"
#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "recorditemindex.h"
#include "model/recordmetatypes.h"
#include "gui/lib/sharedicon.h"

UserGroupMainPaneListWidget::UserGroupMainPaneListWidget(QWidget *parent)
    : AbstractMainPaneListWidget(parent), m_members(new RecordItemIndex(this)) {
  connect(this, &QListWidget::itemSelectionChanged, this,
          &UserGroupMainPaneListWidget::userListWidgetItemSelectionChanged);
}

UserGroupMainPaneListWidget::~UserGroupMainPaneListWidget() = default;

// An item without a User in its data yields an empty record instead of an error.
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
  // A user already listed keeps the existing item and its record; the newer record is dropped.
  if (m_members->item(UserItemType, user.user_id()) != nullptr)
    return;
  auto *entry = new QListWidgetItem(
      sharedIcon(QStringLiteral(":icons/32x32/user.png")),
      formatPersonName(user.user_first_name(), user.user_middle_name(), user.user_last_name()), nullptr, UserItemType);
  entry->setData(UserDataRole, QVariant::fromValue(user));
  addItem(entry);
}

// An id that is not listed gives null, and deleting null does nothing. Deleting an item also takes
// it out of the list.
void UserGroupMainPaneListWidget::removeUserItem(ACE_UINT32 userId) { delete m_members->item(UserItemType, userId); }

void UserGroupMainPaneListWidget::userListWidgetItemSelectionChanged() {
  // Mode 5 stands for an empty list, 7 for exactly one selected member and 6 for anything else.
  if (count() == 0)
    emit setMode(5);
  else
    emit setMode(selectedItem() != nullptr ? 7 : 6);
}
