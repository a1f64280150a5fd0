/*
 * Lets a user manage their own groups, with the groups in the side pane and the selected group's
 * members in the main pane. The panes report what the user chose, the window asks for details in a
 * dialog and sends a request, and processReply turns the answer into signals that update the
 * panes. The lists therefore change after the server has answered, not when the user clicks. If
 * the answer to a change is lost, the server is read back and the lists follow what it holds: a
 * new group does this in newUserGroup, the other changes in settleLostChange.
 */
#include "usergroupbrowserview.h"

#include "gui/dialog/creategroupdialog.h"
#include "gui/dialog/directselect.h"
#include "gui/dialog/editgroupdialog.h"
#include "gui/lib/helpers.h"
#include "gui/lib/mode.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "gui/dialog/selectusersdialog.h"
#include "network/serverrequest.h"
#include "recorditemindex.h"
#include "gui/lib/settings.h"
#include "core/usergrouprequests.h"

#include "deleteusergrouprequest.pb.h"
#include "selectusergroupreply.pb.h"
#include "insertusergroupreply.pb.h"
#include "insertusergrouprequest.pb.h"
#include "selectuserreply.pb.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QToolBar>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QPointer>

#include <algorithm>
#include <optional>
#include <set>

// Members are initialised in the order the class declares them, so m_newMenu must be declared
// ahead of the two actions that are added to it.
UserGroupBrowserView::UserGroupBrowserView(QWidget *parent)
    : AbstractBrowserView<UserGroupMainPaneListWidget, UserGroupSidePaneTreeWidget>(parent),
      m_newMenu(m_fileMenu->addMenu(tr("New"))),
      m_newUserGroupAction(
          m_newMenu->addAction(QIcon(QStringLiteral(":icons/32x32/users_add.png")), QObject::tr("NewUserGroup"))),
      m_newUserAction(m_newMenu->addAction(QIcon(QStringLiteral(":icons/32x32/user_add.png")), QObject::tr("NewUser"))),
      m_editUserGroupAction(
          m_editMenu->addAction(QIcon(QStringLiteral(":icons/32x32/users_edit.png")), QObject::tr("EditUserGroup"))),
      m_deleteUserGroupAction(m_editMenu->addAction(QIcon(QStringLiteral(":icons/32x32/users_delete.png")),
                                                    QObject::tr("DeleteUserGroup"))),
      m_deleteUserAction(
          m_editMenu->addAction(QIcon(QStringLiteral(":icons/32x32/user_delete.png")), QObject::tr("DeleteUser"))),
      m_aboutAction(m_helpMenu->addAction(QObject::tr("AboutVORN"))) {
  for (QAction *action :
       {m_newUserGroupAction, m_newUserAction, m_editUserGroupAction, m_deleteUserGroupAction, m_deleteUserAction})
    action->setIconVisibleInMenu(true);
  connect(m_newUserGroupAction, &QAction::triggered, this, &UserGroupBrowserView::newUserGroup);
  // The menu calls the pane's overload without arguments; this window acts on the overload that
  // carries the group, connected further down.
  connect(m_newUserAction, &QAction::triggered, m_sidePane, qOverload<>(&UserGroupSidePaneTreeWidget::newUser));
  connect(m_editUserGroupAction, &QAction::triggered, m_sidePane,
          qOverload<>(&UserGroupSidePaneTreeWidget::editUserGroup));
  connect(m_deleteUserGroupAction, &QAction::triggered, m_sidePane,
          qOverload<>(&UserGroupSidePaneTreeWidget::deleteUserGroup));
  connect(m_deleteUserAction, &QAction::triggered, m_mainPane, qOverload<>(&UserGroupMainPaneListWidget::deleteUser));
  connect(m_aboutAction, &QAction::triggered, this, &UserGroupBrowserView::helpAbout);

  // A refused change of this window's own is told, and the lists stay as they were. One whose
  // reply was lost is read back, and the lists follow what the server holds (a new group
  // settles its own).
  const auto settle = [this](const Failure &failure) {
    if (failure.outcomeUnknown())
      settleLostChange(failure);
  };
  // QT_TR_NOOP only marks the texts for translation here; the string stored in the table is still
  // the untranslated key.
  setFailureTable(staticMetaObject,
                  {{common::InsertUserGroup, QT_TR_NOOP("InsertUserGroupFailedWarning"), nullptr},
                   {common::UpdateUserGroup, QT_TR_NOOP("UpdateUserGroupFailedWarning"), nullptr, settle},
                   {common::DeleteUserGroup, QT_TR_NOOP("DeleteUserGroupFailedWarning"), nullptr, settle}});
  // The modes must be registered before mode 0 is entered; its row leaves only the new group
  // action enabled.
  registerModes();
  emit setMode(0);

  setTitle(QObject::tr("UserGroupBrowserWindowTitle"), QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/users_star.png")));

  // From here the window's own signals, which processReply and the member methods emit, drive the
  // panes.
  connect(this, &UserGroupBrowserView::addUserGroupItem, m_sidePane, &UserGroupSidePaneTreeWidget::addUserGroupItem);
  connect(this, &UserGroupBrowserView::removeUserGroupItem, m_sidePane,
          &UserGroupSidePaneTreeWidget::removeUserGroupItem);
  connect(
      this,
      qOverload<const UpdateUserGroupRequest &, const UpdateUserGroupReply &>(&UserGroupBrowserView::updateUserGroup),
      m_sidePane,
      qOverload<const UpdateUserGroupRequest &, const UpdateUserGroupReply &>(
          &UserGroupSidePaneTreeWidget::updateUserGroup));
  connect(this, &UserGroupBrowserView::addUserItem, m_mainPane, &UserGroupMainPaneListWidget::addUserItem);
  connect(this, &UserGroupBrowserView::removeUserItem, m_mainPane, &UserGroupMainPaneListWidget::removeUserItem);

  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));

  connect(m_sidePane, &UserGroupSidePaneTreeWidget::setMode, m_mode, &Mode::setMode);
  connect(m_mainPane, &UserGroupMainPaneListWidget::setMode, m_mode, &Mode::setMode);
  connect(m_sidePane, qOverload<const UserGroup &>(&UserGroupSidePaneTreeWidget::editUserGroup), this,
          &UserGroupBrowserView::editUserGroup);
  connect(m_sidePane, qOverload<const UpdateUserGroupReply &>(&UserGroupSidePaneTreeWidget::updateUserGroup), this,
          qOverload<const UpdateUserGroupReply &>(&UserGroupBrowserView::updateUserGroup));
  connect(m_sidePane, qOverload<const UserGroup &>(&UserGroupSidePaneTreeWidget::deleteUserGroup), this,
          &UserGroupBrowserView::deleteUserGroup);
  connect(m_sidePane, &UserGroupSidePaneTreeWidget::userGroupSelected, this, &UserGroupBrowserView::userGroupSelected);
  connect(m_sidePane, qOverload<const UserGroup &>(&UserGroupSidePaneTreeWidget::newUser), this,
          &UserGroupBrowserView::newUser);
  connect(m_sidePane, qOverload<const UserGroup &, const User &>(&UserGroupSidePaneTreeWidget::deleteUser), this,
          &UserGroupBrowserView::deleteUser);
  // Removing a member takes two steps: the main pane knows the user and hands it to the side pane,
  // whose signal with both group and user then reaches deleteUser of this window.
  connect(m_mainPane, qOverload<const User &>(&UserGroupMainPaneListWidget::deleteUser), m_sidePane,
          qOverload<const User &>(&UserGroupSidePaneTreeWidget::deleteUser));

  m_newUserGroupAction->setStatusTip(tr("NewUserGroupStatusTip"));
  m_newUserAction->setStatusTip(tr("NewUserStatusTip"));
  m_editUserGroupAction->setStatusTip(tr("EditUserGroupStatusTip"));
  m_deleteUserGroupAction->setStatusTip(tr("DeleteUserGroupStatusTip"));
  m_deleteUserAction->setStatusTip(tr("DeleteUserStatusTip"));
  m_editMenu->insertSeparator(m_deleteUserGroupAction);
  m_viewMenuAction->setVisible(false);
  m_toolsMenuAction->setVisible(false);

  createToolBars();
}

// Saves under the key the constructor restores from, while the widget base still exists.
UserGroupBrowserView::~UserGroupBrowserView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

void UserGroupBrowserView::createToolBars() {
  // The base goes first; the buttons below are appended to whatever the standard tool bar already
  // holds.
  AbstractBrowserView<UserGroupMainPaneListWidget, UserGroupSidePaneTreeWidget>::createToolBars();
  m_newUserGroupAction->setToolTip(tr("NewUserGroupToolTip"));
  m_newUserAction->setToolTip(tr("NewUserToolTip"));
  m_editUserGroupAction->setToolTip(tr("EditUserGroupToolTip"));
  m_deleteUserGroupAction->setToolTip(tr("DeleteUserGroupToolTip"));
  m_deleteUserAction->setToolTip(tr("DeleteUserToolTip"));
  m_standardToolBar->addAction(m_newUserGroupAction);
  m_standardToolBar->addAction(m_newUserAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_editUserGroupAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_deleteUserGroupAction);
  m_standardToolBar->addAction(m_deleteUserAction);
}

void UserGroupBrowserView::registerModes() {
  // Per mode: newUserGroup, newUser, editUserGroup, deleteUserGroup, deleteUser; -1 leaves it.
  struct Row {
    int mode;
    // One entry for each action: 1 enables it, 0 disables it, and -1 registers nothing for the
    // mode.
    int enabled[5];
  };
  // Modes 5 to 7 change only the last action. Going from mode 3 to mode 7 thus adds deleting a
  // user to the four actions mode 3 enabled, and going on to mode 5 takes only that one away
  // again.
  static const Row table[] = {
      {0, {1, 0, 0, 0, 0}}, {1, {1, 0, 0, 0, 0}},     {2, {1, 0, 0, 0, 0}},     {3, {1, 1, 1, 1, 0}},
      {4, {1, 0, 0, 0, 0}}, {5, {-1, -1, -1, -1, 0}}, {6, {-1, -1, -1, -1, 0}}, {7, {-1, -1, -1, -1, 1}},
  };
  // The order must match the columns of the table, since the column number picks the action.
  QAction *const actions[] = {m_newUserGroupAction, m_newUserAction, m_editUserGroupAction, m_deleteUserGroupAction,
                              m_deleteUserAction};
  for (const Row &row : table) {
    m_mode->registerMode(row.mode);
    for (int column = 0; column < 5; ++column) {
      // For mode 7 this registers one property, the last action's; its four -1 columns are
      // skipped.
      if (row.enabled[column] >= 0)
        m_mode->registerProperty(row.mode, Mode::EnterPhase, actions[column], "enabled", row.enabled[column] == 1);
    }
  }
}

// userGroupSelected only adds members, so the previous group's members have to be cleared here.
// Mode 4 also drops the selection in the side pane.
void UserGroupBrowserView::enterMode(int mode) {
  if (mode == 3) {
    m_mainPane->clear();
  } else if (mode == 4) {
    m_sidePane->clearSelection();
    m_mainPane->clear();
  }
}

// The table registers properties for the enter phase only, so leaving a mode has nothing to undo.
void UserGroupBrowserView::leaveMode(int) {}

// Sends a change whose answer is handled elsewhere: processReply updates the lists, and the
// failure table set in the constructor covers refusals and lost replies. A message that cannot be
// serialised is not sent.
template <class Request>
void UserGroupBrowserView::sendRequest(common::Opcode majorOpcode, const Request &request) {
  std::string bytes;
  if (request.SerializeToString(&bytes))
    deliverOwnRequest(majorOpcode, common::NoOp, bytes);
}

// Creates a group in a way that survives a lost reply. Instead of sending directly, it gives
// WriteReadBack three callbacks: one reads the user's highest group id, one sends, and one looks
// for the new group afterwards.
void UserGroupBrowserView::newUserGroup() {
  CreateGroupDialog dialog(this);
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  const QString name = dialog.groupName();
  if (name.isEmpty())
    return;
  InsertUserGroupRequest request;
  UserGroup *userGroup = request.mutable_user_group();
  // The current user becomes the owner, and the read-back below searches among this user's groups.
  userGroup->set_user_group_user_id(registry()->userId());
  userGroup->set_user_group_name(name.toStdString());
  userGroup->set_user_group_description(dialog.groupDescription().toStdString());
  std::string bytes;
  if (!request.SerializeToString(&bytes))
    return;
  // The callbacks hold bytes by copy, so the request that is sent and the one reported after a
  // read-back are the same.
  WriteReadBack::Insert insert;
  insert.key = "usergroup/" + userGroup->user_group_name();
  insert.name = userGroup->user_group_name();
  // The highest id separates old groups from the new one. If it was 41, a group of the same name
  // with id 42 is the one just created, while one with id 17 existed before.
  insert.highestId = [](common::Ercode *failure) {
    return WriteReadBack::highestId<SelectUserGroupReply>(
        common::SelectUserGroup, selectHighestUserGroupId(registry()->userId()),
        [](const SelectUserGroupReply &reply) {
          // A user without groups gives 0, so any real id counts as newer.
          return reply.user_group_size() > 0 ? reply.user_group(0).user_group_group_id() : 0u;
        },
        failure);
  };
  // Returns NoEr when delivered, otherwise the error that deliverOwnRequest filled in, or UnsetEr
  // if it set none.
  insert.send = [this, bytes] {
    common::Ercode failure = common::UnsetEr;
    return deliverOwnRequest(common::InsertUserGroup, common::NoOp, bytes, nullptr, &failure) ? common::NoEr : failure;
  };
  insert.find = [this, bytes](std::uint32_t highestId, const std::string &asked) {
    InsertUserGroupReply found;
    const WriteReadBack::Outcome outcome = WriteReadBack::read<SelectUserGroupReply>(
        common::SelectUserGroup, selectUserGroupsNamedAfter(registry()->userId(), asked, highestId),
        [&](const SelectUserGroupReply &reply) {
          // Both conditions are needed: the name alone could match an older group, and the id
          // alone a different group created in the meantime.
          for (const UserGroup &each : reply.user_group())
            if (each.user_group_group_id() > highestId && each.user_group_name() == asked) {
              *found.mutable_user_group() = each;
              return true;
            }
          return false;
        });
    // Listed as the lost reply would have listed it, here and in the other windows.
    if (outcome.settled == WriteReadBack::Settled::Done)
      followSettledWrite(common::InsertUserGroup, common::NoOp, bytes, found.SerializeAsString());
    return outcome;
  };
  WriteReadBack::insert(this, failureTitle(), insert);
}

void UserGroupBrowserView::editUserGroup(const UserGroup &userGroup) {
  // Without an id or a name there is no group to edit.
  if (userGroup.user_group_group_id() == 0 || userGroup.user_group_name().empty())
    return;
  EditGroupDialog dialog(this);
  dialog.setGroupName(QString::fromStdString(userGroup.user_group_name()));
  dialog.setGroupDescription(QString::fromStdString(userGroup.user_group_description()));
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  const QString name = dialog.groupName();
  if (name.isEmpty())
    return;
  // Only what the user changed goes to the server: a name or description another window changed
  // since this one listed the group stays as the server holds it.
  UpdateUserGroupRequest request;
  // A field that is not set means unchanged. If only the description was edited, the request
  // carries the id and the new description but no name.
  UserGroup *changed = request.mutable_user_group();
  changed->set_user_group_group_id(userGroup.user_group_group_id());
  if (name.toStdString() != userGroup.user_group_name())
    changed->set_user_group_name(name.toStdString());
  // Emptying the description is a change too: the field is then set to an empty text rather than
  // left out.
  const std::string description = dialog.groupDescription().toStdString();
  if (description != userGroup.user_group_description())
    changed->set_user_group_description(description);
  // Pressing OK without a change sends nothing.
  if (changed->has_user_group_name() || changed->has_user_group_description())
    sendRequest(common::UpdateUserGroup, request);
}

// Adds users to the group. Its present members are read from the server first, so that the dialog
// can leave them out.
void UserGroupBrowserView::newUser(const UserGroup &userGroup) {
  const std::vector<User> members = selectMembers(userGroup.user_group_group_id());
  SelectUsersDialog dialog(this);
  dialog.setUserId(registry()->userId(), true);
  for (const User &member : members)
    dialog.excludeUserId(member.user_id());
  // All exclusions are given to the dialog before init().
  dialog.excludeGroupId(userGroup.user_group_group_id());
  dialog.init();
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  const Users chosen = dialog.selectedUsers();
  if (chosen.user_size() == 0)
    return;
  // The group by its id alone: the name the window lists may be older than the server's.
  UpdateUserGroupRequest request;
  request.mutable_user_group()->set_user_group_group_id(userGroup.user_group_group_id());
  // All chosen users go into one request, so one reply covers them together.
  for (const User &user : chosen.user())
    request.add_insert_user_id(user.user_id());
  sendRequest(common::UpdateUserGroup, request);
}

// Takes the user out of this group only: the request is an update of the group, and the user's
// account is not touched.
void UserGroupBrowserView::deleteUser(const UserGroup &userGroup, const User &user) {
  QMessageBox box(QMessageBox::Question, QObject::tr("DeleteUserWindowTitle"),
                  QObject::tr("DeleteUserConfirmation").arg(QString::fromStdString(userGroup.user_group_name())),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setWindowIcon(QIcon(QStringLiteral(":icons/32x32/user_delete.png")));
  box.setInformativeText(formatPersonName(user.user_first_name(), user.user_middle_name(), user.user_last_name()));
  // Cancel is the default, so pressing Enter by habit removes nobody.
  box.setDefaultButton(QMessageBox::Cancel);
  if (Prompter::exec(box) != QMessageBox::Ok)
    return;
  UpdateUserGroupRequest request;
  request.mutable_user_group()->set_user_group_group_id(userGroup.user_group_group_id());
  request.add_delete_user_id(user.user_id());
  sendRequest(common::UpdateUserGroup, request);
}

// The id is enough for the server, and processReply later takes the group to remove from this same
// request.
void UserGroupBrowserView::deleteUserGroup(const UserGroup &userGroup) {
  DeleteUserGroupRequest request;
  request.mutable_user_group()->set_user_group_group_id(userGroup.user_group_group_id());
  sendRequest(common::DeleteUserGroup, request);
}

// Reads the members from the server on each call. A failed read and a group without members both
// give an empty list, so callers cannot tell them apart.
std::vector<User> UserGroupBrowserView::selectMembers(ACE_UINT32 userGroupId) {
  SelectUserReply reply;
  if (!directSelect(common::SelectUser, selectUserGroupMembers(userGroupId), &reply))
    return {};
  return std::vector<User>(reply.user().begin(), reply.user().end());
}

void UserGroupBrowserView::userGroupSelected(const UserGroup &userGroup) {
  for (const User &user : selectMembers(userGroup.user_group_group_id()))
    emit addUserItem(user);
}

// Reached by way of the side pane: processReply emits the request and reply to it, and the pane's
// signal brings the reply here. The reply names members by id only, so added users are read from
// the server before they can be listed, while removing needs just the id.
void UserGroupBrowserView::updateUserGroup(const UpdateUserGroupReply &reply) {
  if (reply.insert_user_id_size() > 0) {
    const std::vector<std::uint32_t> ids(reply.insert_user_id().begin(), reply.insert_user_id().end());
    SelectUserReply users;
    // If this read fails, no user is added, but the removals below still take place.
    if (directSelect(common::SelectUser, selectUsersById(ids), &users)) {
      for (const User &user : users.user())
        emit addUserItem(user);
    }
  }
  for (ACE_UINT32 id : reply.delete_user_id())
    emit removeUserItem(id);
}

// Gives an empty text when the side pane does not list the group.
QString UserGroupBrowserView::listedGroupName(std::uint32_t userGroupId) const {
  const QTreeWidgetItem *item = m_sidePane->m_userGroups->item(userGroupId);
  return item != nullptr ? item->text(0) : QString();
}

// Finds out whether an edit or deletion whose reply was lost took effect. It recovers the request
// from the failure, reads the group and, if needed, its members, updates the lists to match, and
// finally tells the user the outcome.
void UserGroupBrowserView::settleLostChange(const Failure &failure) {
  UserGroup sent;
  UpdateUserGroupRequest update;
  WriteReadBack::Change change = WriteReadBack::Change::Edit;
  if (failure.majorOpcode == common::DeleteUserGroup) {
    DeleteUserGroupRequest parsed;
    if (!parsed.ParseFromString(failure.request))
      return;
    sent = parsed.user_group();
    change = WriteReadBack::Change::Delete;
  } else {
    if (!update.ParseFromString(failure.request))
      return;
    sent = update.user_group();
  }
  const std::uint32_t groupId = sent.user_group_group_id();
  // The name for the message: the new one if the request carried a name, otherwise the listed one.
  // It must be taken now, because following a deletion below removes the group from the tree.
  const QString item =
      sent.has_user_group_name() ? QString::fromStdString(sent.user_group_name()) : listedGroupName(groupId);
  // The group as it is now, by its id: gone, or holding the name and description as sent.
  std::optional<UserGroup> held;
  WriteReadBack::Outcome outcome = WriteReadBack::read<SelectUserGroupReply>(
      common::SelectUserGroup, selectOwnedUserGroup(registry()->userId(), groupId),
      [&](const SelectUserGroupReply &reply) {
        // A missing group proves a deletion, but means that an edit did not take hold.
        if (reply.user_group_size() == 0)
          return change == WriteReadBack::Change::Delete;
        const UserGroup &now = reply.user_group(0);
        // Kept even when it does not match what was sent, so that the tree can show the server's
        // state at the end.
        held = now;
        // Only fields that were sent are compared. A change of members alone sends neither name
        // nor description, so it passes here as soon as the group exists and is decided by the
        // member check.
        return change == WriteReadBack::Change::Edit &&
               (!sent.has_user_group_name() || now.user_group_name() == sent.user_group_name()) &&
               (!sent.has_user_group_description() || now.user_group_description() == sent.user_group_description());
      });
  // And its members, when the change named any: those added are in, those removed are out.
  if (outcome.settled == WriteReadBack::Settled::Done &&
      (update.insert_user_id_size() > 0 || update.delete_user_id_size() > 0))
    outcome = WriteReadBack::read<SelectUserReply>(
        common::SelectUser, selectUserGroupMembers(groupId), [&](const SelectUserReply &reply) {
          std::set<std::uint32_t> members;
          for (const User &member : reply.user())
            members.insert(member.user_id());
          // If user 5 was added and user 7 removed, members 3 and 5 confirm the change, while 5
          // and 7 do not. An empty list of ids passes its half of the test.
          return std::all_of(update.insert_user_id().begin(), update.insert_user_id().end(),
                             [&](std::uint32_t id) { return members.count(id) > 0; }) &&
                 std::none_of(update.delete_user_id().begin(), update.delete_user_id().end(),
                              [&](std::uint32_t id) { return members.count(id) > 0; });
        });
  // Following the write runs other code that may delete this window, so the pointer is tested
  // before the panes are used again.
  const QPointer<UserGroupBrowserView> self(this);
  if (outcome.settled == WriteReadBack::Settled::Done) {
    // The lists follow as they follow the reply that was lost, which names the members changed,
    // here and in the other windows.
    UpdateUserGroupReply changed;
    *changed.mutable_insert_user_id() = update.insert_user_id();
    *changed.mutable_delete_user_id() = update.delete_user_id();
    // The ids from the request stand for the lost reply. For a deletion both lists are empty,
    // which is enough because processReply then reads only the request.
    followSettledWrite(failure.majorOpcode, failure.minorOpcode, failure.request, changed.SerializeAsString());
  }
  if (self.isNull())
    return;
  // The group as the read found it: its name may have changed since the window listed it.
  if (held)
    m_sidePane->showUserGroup(*held);
  // The user is told last, when the lists already show the result.
  WriteReadBack::tell(this, failureTitle(), change, item, outcome);
}

QString UserGroupBrowserView::failureTitle() const { return QObject::tr("UserGroupBrowserWindowTitle"); }

// Picks the message that holds what the panes need, and changes nothing if it cannot be parsed. A
// deletion is described by its request alone.
void UserGroupBrowserView::processReply(common::Opcode majorOpcode, common::Opcode, const std::string &request,
                                        const std::string &reply) {
  switch (majorOpcode) {
  case common::DeleteUserGroup: {
    DeleteUserGroupRequest deleted;
    if (deleted.ParseFromString(request))
      emit removeUserGroupItem(deleted.user_group());
    break;
  }
  case common::InsertUserGroup: {
    // A new group is taken from the reply, since the request was built without the group's id.
    InsertUserGroupReply inserted;
    if (inserted.ParseFromString(reply))
      emit addUserGroupItem(inserted.user_group());
    break;
  }
  case common::UpdateUserGroup: {
    UpdateUserGroupRequest sent;
    UpdateUserGroupReply changed;
    // The side pane gets both: the request says which group and fields were sent, the reply which
    // members were added or removed.
    if (sent.ParseFromString(request) && changed.ParseFromString(reply))
      emit updateUserGroup(sent, changed);
    break;
  }
  default:
    break;
  }
}
