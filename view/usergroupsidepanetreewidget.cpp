/*
 * Lists the logged-on user's groups and links the window to the selected one. The constructor
 * fills the tree through a blocking select; after that the window's signals add, change and remove
 * items, which m_userGroups finds by group id. The record stored in an item under
 * UserGroupDataRole is the source for what the pane emits, so it has to be kept in step with the
 * visible text. Commands act on the single selected item and do nothing without one.
 */
#include "usergroupsidepanetreewidget.h"

#include "gui/dialog/directselect.h"
#include "gui/dialog/grouprecordmetatypes.h"
#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "recorditemindex.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "gui/lib/sharedicon.h"
#include "core/usergrouprequests.h"

#include "selectusergroupreply.pb.h"

#include <QMessageBox>
#include <QTimer>
#include <QTreeWidgetItem>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

// The item belongs to no tree yet; the caller must add it, and the tree owns it from then on.
QTreeWidgetItem *makeUserGroupItem(const UserGroup &userGroup) {
  auto *item = new QTreeWidgetItem(UserGroupItemType);
  item->setText(0, QString::fromStdString(userGroup.user_group_name()));
  item->setIcon(0, sharedIcon(QStringLiteral(":icons/32x32/users_star.png")));
  item->setData(0, UserGroupDataRole, QVariant::fromValue(userGroup));
  return item;
}

// The key by which TreeRecordIndex knows an item; an item that carries no group record has no key.
std::optional<std::uint32_t> userGroupId(const QTreeWidgetItem *item) {
  const QVariant value = item->data(0, UserGroupDataRole);
  const UserGroup *userGroup = recordIn<UserGroup>(value);
  return userGroup != nullptr ? std::optional<std::uint32_t>(userGroup->user_group_group_id()) : std::nullopt;
}

}  // namespace

// The index exists before the first group is added, and the selection signal is connected only
// after loading, so filling the tree sends no modes to the window.
UserGroupSidePaneTreeWidget::UserGroupSidePaneTreeWidget(QWidget *parent)
    : AbstractSidePaneTreeWidget(parent), m_userGroups(new TreeRecordIndex(this, &userGroupId)) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  headerItem()->setHidden(true);
  setHeaderHidden(true);
  loadUserGroups();
  connect(this, &QTreeWidget::itemSelectionChanged, this,
          &UserGroupSidePaneTreeWidget::userGroupsTreeWidgetItemSelectionChanged);
}

UserGroupSidePaneTreeWidget::~UserGroupSidePaneTreeWidget() = default;

void UserGroupSidePaneTreeWidget::loadUserGroups() {
  const std::uint32_t userId = registry()->userId();
  SelectUserGroupReply reply;
  const common::Ercode failure = checkedSelect(common::SelectUserGroup, selectOwnedUserGroups(userId), &reply);
  if (failure == common::NoEr) {
    for (const UserGroup &userGroup : reply.user_group())
      addTopLevelItem(makeUserGroupItem(userGroup));
    return;
  }
  // An empty pane is no answer that the user owns no group: the window says so once it is shown.
  QTimer::singleShot(0, this, [this, text = tr("UserGroupsNotListedWarning").arg(errorCodeText(failure))] {
    // Run from the event loop, when window() is the finished browser and not the half-built pane.
    // With the pane as the timer's context, the warning is dropped if the pane is destroyed first.
    Prompter::warning(window(), window()->windowTitle(), text, QMessageBox::Ok);
  });
}

QTreeWidgetItem *UserGroupSidePaneTreeWidget::selectedItem() const {
  const QList<QTreeWidgetItem *> items = selectedItems();
  return items.size() == 1 ? items.first() : nullptr;
}

UserGroup UserGroupSidePaneTreeWidget::userGroupOf(const QTreeWidgetItem *item) {
  const QVariant value = item->data(0, UserGroupDataRole);
  if (value.userType() == qMetaTypeId<UserGroup>())
    return value.value<UserGroup>();
  return UserGroup();
}

// Mode 1 means no groups at all, 2 groups but none selected, 3 one selected. With a selection the
// mode goes out before the group itself.
void UserGroupSidePaneTreeWidget::userGroupsTreeWidgetItemSelectionChanged() {
  if (topLevelItemCount() == 0) {
    emit setMode(1);
    return;
  }
  if (QTreeWidgetItem *item = selectedItem()) {
    emit setMode(3);
    emit userGroupSelected(userGroupOf(item));
    return;
  }
  emit setMode(2);
}

void UserGroupSidePaneTreeWidget::editUserGroup() {
  QTreeWidgetItem *item = selectedItem();
  if (item != nullptr && item->type() == UserGroupItemType)
    emit editUserGroup(userGroupOf(item));
}

void UserGroupSidePaneTreeWidget::newUser() {
  QTreeWidgetItem *item = selectedItem();
  if (item != nullptr && item->type() == UserGroupItemType)
    emit newUser(userGroupOf(item));
}

void UserGroupSidePaneTreeWidget::deleteUserGroup() {
  QTreeWidgetItem *item = selectedItem();
  if (item == nullptr || item->type() != UserGroupItemType)
    return;
  // A copy, because the question runs an event loop of its own in which a server reply may delete
  // the item. Nothing after the dialog touches the item again.
  const UserGroup userGroup = userGroupOf(item);
  QMessageBox box(QMessageBox::Question, tr("DeleteUserGroupWindowTitle"), tr("DeleteUserGroupConfirmation"),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setInformativeText(QString::fromStdString(userGroup.user_group_name()));
  // Return pressed without thought cancels rather than deletes.
  box.setDefaultButton(QMessageBox::Cancel);
  if (Prompter::exec(box) == QMessageBox::Ok)
    emit deleteUserGroup(userGroup);
}

// The main pane knows only the user; the group is added here from the selection.
void UserGroupSidePaneTreeWidget::deleteUser(const User &user) {
  if (QTreeWidgetItem *item = selectedItem())
    emit deleteUser(userGroupOf(item), user);
}

void UserGroupSidePaneTreeWidget::addUserGroupItem(const UserGroup &userGroup) {
  // A group read back after a lost reply may be listed already.
  if (m_userGroups->item(userGroup.user_group_group_id()) != nullptr)
    return;
  addTopLevelItem(makeUserGroupItem(userGroup));
}

void UserGroupSidePaneTreeWidget::removeUserGroupItem(const UserGroup &userGroup) {
  QTreeWidgetItem *item = m_userGroups->item(userGroup.user_group_group_id());
  if (item == nullptr)
    return;
  // Announced while the item still exists, since deleting it may change the selection and so send
  // a further mode.
  if (item == selectedItem())
    emit setMode(4);
  // The destructor also takes the item out of the tree.
  delete item;
}

void UserGroupSidePaneTreeWidget::updateUserGroup(const UpdateUserGroupRequest &request,
                                                  const UpdateUserGroupReply &reply) {
  QTreeWidgetItem *selected = selectedItem();
  const UserGroup &sent = request.user_group();
  QTreeWidgetItem *item = m_userGroups->item(sent.user_group_group_id());
  if (item == nullptr)
    return;
  // An edit carries the name and the description; a member change names the group by its id
  // alone. The owner and the creation date never change.
  showUserGroup(sent);
  // The main pane lists only the selected group's members, so a reply about another group is not
  // passed on.
  if (item == selected)
    emit updateUserGroup(reply);
}

void UserGroupSidePaneTreeWidget::showUserGroup(const UserGroup &userGroup) {
  QTreeWidgetItem *item = m_userGroups->item(userGroup.user_group_group_id());
  if (item == nullptr)
    return;
  // Merges into a copy of the stored record. A request with id 7 and the name "Ops" changes the
  // name and the item's text but keeps the description; one with id 7 alone changes nothing. A
  // field that is present but empty counts as a change and clears the old text.
  UserGroup stored = userGroupOf(item);
  if (userGroup.has_user_group_name()) {
    stored.set_user_group_name(userGroup.user_group_name());
    item->setText(0, QString::fromStdString(userGroup.user_group_name()));
  }
  if (userGroup.has_user_group_description())
    stored.set_user_group_description(userGroup.user_group_description());
  // The item's data is a value, so the changed copy must be written back or later signals would
  // carry the old record.
  item->setData(0, UserGroupDataRole, QVariant::fromValue(stored));
}
