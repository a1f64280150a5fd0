/*
 * Moves users through three lists: groups, the candidates fetched from the groups the user
 * includes, and the chosen users. Each item carries its whole record under a data role, so moving
 * a user between candidates and chosen needs no further select, while the two ListRecordIds tell
 * by id whether a user is already listed. The slots emit setMode() to switch the buttons, using
 * the table built in registerModes(). The user and the exclusions have to be set before init(),
 * because a select takes them as they stand when it runs.
 */
#include "selectuserswidget.h"

#include "directselect.h"
#include "grouprecordmetatypes.h"
#include "listrecordids.h"
#include "gui/lib/helpers.h"
#include "gui/lib/mode.h"
#include "gui/lib/prompter.h"
#include "gui/lib/uniformrowsdelegate.h"
#include "selectionlists.h"
#include "core/usergrouprequests.h"

#include "selectgroupreply.pb.h"
#include "selectusergroupreply.pb.h"
#include "selectuserreply.pb.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

#include <ace/Log_Msg.h>

#include <algorithm>
#include <cstdint>
#include <unordered_set>
#include <utility>
#include <vector>

// Users ride in the items as the item models keep them.
Q_DECLARE_METATYPE(User)

namespace {

// The item types and data roles shared with the item models.
constexpr int GroupItemType = 2007;
constexpr int UserItemType = 2009;
constexpr int UserGroupItemType = 2014;
// A record has to be read back under the role and as the type it was stored with; the item's type
// tells which pair applies.
constexpr int GroupDataRole = 261;
constexpr int UserDataRole = 263;
constexpr int UserGroupDataRole = 267;

QString userName(const User &user) {
  return formatPersonName(user.user_first_name(), user.user_middle_name(), user.user_last_name());
}

QString userIconPath() { return QStringLiteral(":icons/32x32/user.png"); }

// A user as both user lists show one: the formatted name and the user icon.
QListWidgetItem *userItem(const User &user) {
  return recordItem(userIconPath(), userName(user), UserItemType, UserDataRole, user);
}

// A user item with the icon that takes the record over, leaving user empty.
QListWidgetItem *userItemTaking(const QIcon &icon, User &user, const QString &name) {
  // The variant is built around an empty User and the swap is done inside its storage, so a large
  // record need not be copied. The caller's user is empty afterwards, which is why the name comes
  // in as a separate argument, formed beforehand.
  QVariant record = QVariant::fromValue(User());
  static_cast<User *>(record.data())->Swap(&user);
  auto *item = new QListWidgetItem(icon, name, nullptr, UserItemType);
  item->setData(UserDataRole, record);
  return item;
}

}  // namespace

// The controls are made without a parent; they get one when a window installs m_layout. Members
// are initialised in the order the header declares them, so the lists exist before the
// ListRecordIds built on them.
SelectUsersWidget::SelectUsersWidget(QWidget *parent)
    : QWidget(parent),
      m_homeGroupsButton(new QRadioButton(QRadioButton::tr("HomeGroups"))),
      m_userGroupsButton(new QRadioButton(QRadioButton::tr("UserGroups"))),
      m_userGroupsListWidget(new QListWidget()),
      m_selectedUsersLabel(new QLabel(QLabel::tr("SelectedUsers"))),
      m_selectedUsersListWidget(new QListWidget()),
      m_includeButton(listButton(QPushButton::tr("Include"), ":icons/32x32/users_right.png", "includeButton")),
      m_includeAllButton(
          listButton(QPushButton::tr("IncludeAll"), ":icons/32x32/users4_right.png", "includeAllButton")),
      m_unselectedUsersLabel(new QLabel(QLabel::tr("UnselectedUsers"))),
      m_unselectedUsersListWidget(new QListWidget()),
      m_addButton(listButton(QPushButton::tr("Add"), ":icons/32x32/users_add.png", "addButton")),
      m_addAllButton(listButton(QPushButton::tr("AddAll"), ":icons/32x32/users4_add.png", "addAllButton")),
      m_removeButton(listButton(QPushButton::tr("Remove"), ":icons/32x32/users_delete.png", "removeButton")),
      m_removeAllButton(listButton(QPushButton::tr("RemoveAll"), ":icons/32x32/users4_delete.png", "removeAllButton")),
      m_layout(new QHBoxLayout()),
      m_mode(new Mode(this)),
      m_selectedUserIds(new ListRecordIds(m_selectedUsersListWidget, recordIdOf(UserDataRole, &User::user_id))),
      m_unselectedUserIds(new ListRecordIds(m_unselectedUsersListWidget, recordIdOf(UserDataRole, &User::user_id))) {
  m_homeGroupsButton->setObjectName(QStringLiteral("homeGroupsButton"));
  m_userGroupsButton->setObjectName(QStringLiteral("userGroupsButton"));
  m_userGroupsListWidget->setObjectName(QStringLiteral("userGroupsListWidget"));
  m_selectedUsersListWidget->setObjectName(QStringLiteral("selectedUsersListWidget"));
  m_unselectedUsersListWidget->setObjectName(QStringLiteral("unselectedUsersListWidget"));

  // The table has to be filled and the signal connected before the first setMode(0), which starts
  // the widget with both radio buttons unchecked and all six list buttons disabled.
  registerModes();
  connect(this, &SelectUsersWidget::setMode, m_mode, &Mode::setMode);
  emit setMode(0);

  // The radio buttons and the labels head the three columns; one fixed height of 20 for them lets
  // the lists below start level.
  for (QWidget *fixed : std::initializer_list<QWidget *>{m_homeGroupsButton, m_userGroupsButton, m_selectedUsersLabel,
                                                         m_unselectedUsersLabel}) {
    fixed->setSizePolicy(fixed->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    fixed->setMinimumHeight(20);
    fixed->setMaximumHeight(20);
  }
  m_homeGroupsButton->setIcon(QIcon(QStringLiteral(":icons/32x32/houses.png")));
  m_userGroupsButton->setIcon(QIcon(QStringLiteral(":icons/32x32/users_star.png")));
  // With MultiSelection a click toggles one row and leaves the others selected. Sorting has to be
  // on for SortedInserter to look for a place by name; without it the inserter appends.
  for (QListWidget *list : {m_userGroupsListWidget, m_unselectedUsersListWidget, m_selectedUsersListWidget}) {
    list->setSelectionMode(QAbstractItemView::MultiSelection);
    list->setSortingEnabled(true);
  }
  // Thousands of users each show the user icon beside a name: the lists size their rows as one.
  for (QListWidget *list : {m_unselectedUsersListWidget, m_selectedUsersListWidget})
    UniformRowsDelegate::install(list);

  // clicked, unlike toggled, is not emitted when code sets the checked property. Modes 1 and 2 set
  // it, so entering them does not start another listing. Clicking the button that is already
  // checked lists its groups again.
  connect(m_homeGroupsButton, &QRadioButton::clicked, this, &SelectUsersWidget::selectHomeGroups);
  connect(m_userGroupsButton, &QRadioButton::clicked, this, &SelectUsersWidget::selectUserGroups);
  connect(m_userGroupsListWidget, &QListWidget::itemSelectionChanged, this,
          &SelectUsersWidget::userGroupsListWidgetItemSelectionChanged);
  connect(m_unselectedUsersListWidget, &QListWidget::itemSelectionChanged, this,
          &SelectUsersWidget::unselectedUsersListWidgetItemSelectionChanged);
  connect(m_selectedUsersListWidget, &QListWidget::itemSelectionChanged, this,
          &SelectUsersWidget::selectedUsersListWidgetItemSelectionChanged);
  connect(m_includeButton, &QPushButton::clicked, this, &SelectUsersWidget::include);
  connect(m_includeAllButton, &QPushButton::clicked, this, &SelectUsersWidget::includeAll);
  connect(m_addButton, &QPushButton::clicked, this, &SelectUsersWidget::add);
  connect(m_addAllButton, &QPushButton::clicked, this, &SelectUsersWidget::addAll);
  connect(m_removeButton, &QPushButton::clicked, this, &SelectUsersWidget::remove);
  connect(m_removeAllButton, &QPushButton::clicked, this, &SelectUsersWidget::removeAll);

  auto *kindRow = new QHBoxLayout();
  kindRow->addWidget(m_homeGroupsButton);
  kindRow->addWidget(m_userGroupsButton);
  kindRow->addStretch();
  auto *includeRow = new QHBoxLayout();
  includeRow->addWidget(m_includeButton);
  includeRow->addWidget(m_includeAllButton);
  auto *groupsColumn = new QVBoxLayout();
  groupsColumn->addLayout(kindRow);
  groupsColumn->addWidget(m_userGroupsListWidget);
  groupsColumn->addLayout(includeRow);

  auto *addRow = new QHBoxLayout();
  addRow->addWidget(m_addButton);
  addRow->addWidget(m_addAllButton);
  auto *candidatesColumn = new QVBoxLayout();
  candidatesColumn->addWidget(m_unselectedUsersLabel);
  candidatesColumn->addWidget(m_unselectedUsersListWidget);
  candidatesColumn->addLayout(addRow);

  auto *removeRow = new QHBoxLayout();
  removeRow->addWidget(m_removeButton);
  removeRow->addWidget(m_removeAllButton);
  auto *chosenColumn = new QVBoxLayout();
  chosenColumn->addWidget(m_selectedUsersLabel);
  chosenColumn->addWidget(m_selectedUsersListWidget);
  chosenColumn->addLayout(removeRow);

  m_layout->addLayout(groupsColumn);
  m_layout->addLayout(candidatesColumn);
  m_layout->addLayout(chosenColumn);

  // Ids 0 and 1 are in each exclusion set from the start, and callers only add to them. The sets
  // go into the select requests; addSelectedUser() and addSelectedUsers() do not consult them.
  for (std::set<ACE_UINT32> *excluded : {&m_excludedUserIds, &m_excludedHomeGroupIds, &m_excludedUserGroupIds})
    excluded->insert({0u, 1u});
}

SelectUsersWidget::~SelectUsersWidget() {
  // Each control the constructor makes has to be named here, a new one included: when no window
  // installed the layout, the control has no parent that would delete it.
  deleteUninstalledLayout(m_layout.data(),
                          {m_homeGroupsButton, m_userGroupsButton, m_userGroupsListWidget, m_selectedUsersLabel,
                           m_selectedUsersListWidget, m_includeButton, m_includeAllButton, m_unselectedUsersLabel,
                           m_unselectedUsersListWidget, m_addButton, m_addAllButton, m_removeButton, m_removeAllButton},
                          this);
}

// A mode names only the properties it changes, so modes entered one after another add up. Modes 1
// and 2 follow a listing of home or user groups, 3 to 6 steer the Include buttons, 7 to 10 the Add
// buttons and 11 to 14 the Remove buttons.
void SelectUsersWidget::registerModes() {
  const auto enter = [this](int mode, QObject *object, const char *property, bool value) {
    m_mode->registerProperty(mode, Mode::EnterPhase, object, property, value);
  };
  // The bound is the highest mode used below; a further mode needs it raised too.
  for (int mode = 0; mode <= 14; ++mode)
    m_mode->registerMode(mode);

  for (QObject *object : std::initializer_list<QObject *>{m_homeGroupsButton, m_userGroupsButton})
    enter(0, object, "checked", false);
  for (QObject *object : std::initializer_list<QObject *>{m_includeButton, m_includeAllButton, m_addButton,
                                                          m_addAllButton, m_removeButton, m_removeAllButton})
    enter(0, object, "enabled", false);

  enter(1, m_homeGroupsButton, "checked", true);
  enter(1, m_userGroupsButton, "checked", false);
  enter(2, m_homeGroupsButton, "checked", false);
  enter(2, m_userGroupsButton, "checked", true);
  // A listing has just emptied the candidates, so both Add buttons go off, while the Remove
  // buttons are left out because the chosen users stay. IncludeAll is enabled even for an empty
  // listing; include() then finds nothing selected and returns.
  for (int mode : {1, 2}) {
    enter(mode, m_includeButton, "enabled", false);
    enter(mode, m_includeAllButton, "enabled", true);
    enter(mode, m_addButton, "enabled", false);
    enter(mode, m_addAllButton, "enabled", false);
  }
  enter(3, m_includeButton, "enabled", false);
  enter(4, m_includeButton, "enabled", true);
  enter(5, m_includeButton, "enabled", false);
  enter(6, m_includeButton, "enabled", false);
  enter(6, m_includeAllButton, "enabled", false);
  enter(7, m_addButton, "enabled", false);
  enter(7, m_addAllButton, "enabled", false);
  // Candidates that have just arrived are not selected, so only AddAll is enabled; Add waits for a
  // selection, mode 10. Mode 12 does the same for RemoveAll on the chosen side.
  enter(8, m_addAllButton, "enabled", true);
  enter(9, m_addButton, "enabled", false);
  enter(10, m_addButton, "enabled", true);
  enter(10, m_addAllButton, "enabled", true);
  enter(11, m_removeButton, "enabled", false);
  enter(11, m_removeAllButton, "enabled", false);
  enter(12, m_removeAllButton, "enabled", true);
  enter(13, m_removeButton, "enabled", false);
  enter(14, m_removeButton, "enabled", true);
  enter(14, m_removeAllButton, "enabled", true);
}

// Only stores the id; the lists keep showing the former user's groups until the next listing.
// Exclusions pile up: setUserId(100001, true) followed by setUserId(100002, true) leaves both
// users excluded.
void SelectUsersWidget::setUserId(ACE_UINT32 userId, bool exclude) {
  if (userId == m_userId)
    return;
  if (exclude)
    m_excludedUserIds.insert(userId);
  m_userId = userId;
}

// Counts from the next Include on; a user already among the candidates or the chosen stays there.
void SelectUsersWidget::excludeUserId(ACE_UINT32 userId) { m_excludedUserIds.insert(userId); }

void SelectUsersWidget::excludeGroupId(ACE_UINT32 userGroupId) { m_excludedUserGroupIds.insert(userGroupId); }

// The new item is not selected, so mode 12 enables RemoveAll and leaves Remove as it was.
void SelectUsersWidget::addSelectedUser(const User &user) {
  if (isSelectedUser(user))
    return;
  m_selectedUsersListWidget->addItem(userItem(user));
  emit setMode(12);
}

void SelectUsersWidget::addSelectedUsers(Users users) {
  // The first of each user not yet chosen, by name in the list's order, so that each item
  // lands next to the one before it; names that sort equal keep the order they came in, and
  // the list puts each before the last, as one by one.
  std::vector<std::pair<QString, User *>> named;
  // isSelectedUser() knows only users already in the list, and nothing is inserted until the last
  // loop, so repeats within the argument are caught here. With user 9 already chosen, the ids 7,
  // 7, 9 leave a single entry for 7.
  std::unordered_set<std::uint32_t> seen;
  // The entries point into users, so that message must not gain or lose elements until the items
  // have taken the records.
  for (User &user : *users.mutable_user()) {
    if (!isSelectedUser(user) && seen.insert(user.user_id()).second)
      named.emplace_back(userName(user), &user);
  }
  // localeAwareCompare is also how QListWidgetItem orders texts by default. Any other order here
  // would send the inserter back to its binary search for items that land out of turn.
  std::stable_sort(named.begin(), named.end(),
                   [](const auto &a, const auto &b) { return a.first.localeAwareCompare(b.first) < 0; });
  const QIcon icon = sharedIcon(userIconPath());
  SortedInserter selected(m_selectedUsersListWidget);
  for (auto &[name, user] : named)
    selected.insert(userItemTaking(icon, *user, name));
  // One mode change covers the whole batch; when nobody was new, the buttons stay as they are.
  if (!named.empty())
    emit setMode(12);
}

Users SelectUsersWidget::selectedUsers() const {
  Users users;
  for (QListWidgetItem *item : selectedUserItems())
    *users.add_user() = itemRecord<User>(item, UserDataRole);
  return users;
}

QList<QListWidgetItem *> SelectUsersWidget::selectedUserItems() const {
  QList<QListWidgetItem *> items;
  for (int row = 0; row < m_selectedUsersListWidget->count(); ++row)
    items << m_selectedUsersListWidget->item(row);
  return items;
}

// Passes true because the slot takes the radio button's state and ignores false; mode 1, entered
// at its end, then checks the button.
void SelectUsersWidget::init() { selectHomeGroups(true); }

// Empties the groups and the candidates before asking, so a failed select leaves them empty
// instead of showing an earlier listing. Clearing can change the selections and so enter other
// modes; mode 1 comes last to settle the buttons, and it is entered whether the select succeeded,
// failed or was skipped.
void SelectUsersWidget::selectHomeGroups(bool checked) {
  if (!checked)
    return;
  m_userGroupsListWidget->clear();
  m_unselectedUsersListWidget->clear();
  // Ids up to 99999 belong to the system's own accounts, which hold no home groups.
  if (m_userId > 99999) {
    SelectGroupReply reply;
    const common::Ercode failure =
        checkedSelect(common::SelectGroup, selectHomeGroupsOfKeyHolder(m_userId, m_excludedHomeGroupIds), &reply);
    if (failure == common::NoEr) {
      for (const Group &group : reply.group())
        m_userGroupsListWidget->addItem(recordItem(QStringLiteral(":icons/32x32/users.png"),
                                                   QString::fromStdString(group.group_name()), GroupItemType,
                                                   GroupDataRole, group));
    }
    tellUnlistedGroups(failure, QT_TR_NOOP("HomeGroupsNotListedWarning"));
  }
  emit setMode(1);
}

// Takes the same path as selectHomeGroups() and fills the same list widget, but with UserGroup
// records under their own item type, by which include() later picks the members' request.
void SelectUsersWidget::selectUserGroups(bool checked) {
  if (!checked)
    return;
  m_userGroupsListWidget->clear();
  m_unselectedUsersListWidget->clear();
  // The same limit as for home groups: 99999 asks nothing and shows an empty list without a
  // warning, 100000 is the first id that is looked up.
  if (m_userId > 99999) {
    SelectUserGroupReply reply;
    const common::Ercode failure =
        checkedSelect(common::SelectUserGroup, selectOwnedUserGroupsExcept(m_userId, m_excludedUserGroupIds), &reply);
    if (failure == common::NoEr) {
      for (const UserGroup &userGroup : reply.user_group())
        m_userGroupsListWidget->addItem(recordItem(QStringLiteral(":icons/32x32/users_star.png"),
                                                   QString::fromStdString(userGroup.user_group_name()),
                                                   UserGroupItemType, UserGroupDataRole, userGroup));
    }
    tellUnlistedGroups(failure, QT_TR_NOOP("UserGroupsNotListedWarning"));
  }
  emit setMode(2);
}

// Both listings call this whatever came of their select, so NoEr has to return quietly. The
// warning arrives as an untranslated key, marked by QT_TR_NOOP at the caller, and is translated
// here. The timer has this widget as its context, so the box is dropped if the widget is deleted
// first.
void SelectUsersWidget::tellUnlistedGroups(common::Ercode failure, const char *warning) {
  if (failure == common::NoEr)
    return;
  // The dialog or page may not be shown yet (the groups are listed before it opens): the box
  // stands over it once it is.
  QTimer::singleShot(0, this, [this, text = tr(warning).arg(errorCodeText(failure))] {
    // window() is asked only now, when the widget may have been placed in its final window.
    Prompter::warning(this, window()->windowTitle(), text, QMessageBox::Ok);
  });
}

// Runs for changes made by code as well as by clicks, such as selectAll() or the deletion of
// selected items. The slots that make such changes therefore emit their own closing mode
// afterwards.
void SelectUsersWidget::userGroupsListWidgetItemSelectionChanged() {
  emit setMode(m_userGroupsListWidget->selectedItems().isEmpty() ? 3 : 4);
}

void SelectUsersWidget::unselectedUsersListWidgetItemSelectionChanged() {
  emit setMode(m_unselectedUsersListWidget->selectedItems().isEmpty() ? 9 : 10);
}

void SelectUsersWidget::selectedUsersListWidgetItemSelectionChanged() {
  emit setMode(m_selectedUsersListWidget->selectedItems().isEmpty() ? 13 : 14);
}

// Both kinds of group end in the same user select through includeMembers(); only the request
// differs.
common::Ercode SelectUsersWidget::includeHomeGroup(const Group &group) {
  return includeMembers(selectHomeGroupMembersExcept(group.group_id(), m_excludedUserIds));
}

common::Ercode SelectUsersWidget::includeUserGroup(const UserGroup &userGroup) {
  return includeMembers(selectUserGroupMembersExcept(userGroup.user_group_group_id(), m_excludedUserIds));
}

// A failure returns before the list is touched, so the group adds nobody and can be tried again.
common::Ercode SelectUsersWidget::includeMembers(const SelectUserRequest &request) {
  SelectUserReply reply;
  const common::Ercode failure = checkedSelect(common::SelectUser, request, &reply);
  if (failure != common::NoEr)
    return failure;
  SortedInserter candidates(m_unselectedUsersListWidget);
  // The id lookups follow the lists as items arrive, so a member of several groups is listed once.
  // If one group holds users 5 and 6, another 6 and 7, and 7 is already chosen, the candidates
  // become 5 and 6.
  for (const User &user : reply.user()) {
    if (!isUnselectedUser(user) && !isSelectedUser(user))
      candidates.insert(userItem(user));
  }
  return common::NoEr;
}

bool SelectUsersWidget::isSelectedUser(const User &user) const { return m_selectedUserIds->contains(user.user_id()); }

bool SelectUsersWidget::isUnselectedUser(const User &user) const {
  return m_unselectedUserIds->contains(user.user_id());
}

// Works on a snapshot of the selected items, since includeItems() deletes each one whose members
// were fetched.
void SelectUsersWidget::include() {
  const QList<QListWidgetItem *> items = m_userGroupsListWidget->selectedItems();
  if (items.isEmpty())
    return;
  // Groups may bring nobody new, when their members are excluded or already listed. Comparing this
  // count afterwards keeps AddAll from being enabled by an Include that added no one.
  const int candidates = m_unselectedUsersListWidget->count();
  const common::Ercode failure = includeItems(items, [this](QListWidgetItem *item) {
    if (item->type() == GroupItemType)
      return includeHomeGroup(itemRecord<Group>(item, GroupDataRole));
    if (item->type() == UserGroupItemType)
      return includeUserGroup(itemRecord<UserGroup>(item, UserGroupDataRole));
    // NoEr makes includeItems() treat the item as fetched, so an item of another type is logged
    // and leaves the list.
    ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] %s\n"), ACE_TEXT("QListWidgetItem type unknown.")));
    return common::NoEr;
  });
  // Follows the selection modes that the deletions set off. With groups left, mode 5 turns off
  // Include and keeps IncludeAll; with none left, mode 6 turns off both.
  emit setMode(m_userGroupsListWidget->count() > 0 ? 5 : 6);
  if (m_unselectedUsersListWidget->count() > candidates)
    emit setMode(8);
  // Told last, when lists and buttons already show the outcome. Several groups may have failed,
  // but only the first failure's code is named.
  if (failure != common::NoEr)
    Prompter::warning(this, window()->windowTitle(), tr("IncludeGroupFailedWarning").arg(errorCodeText(failure)),
                      QMessageBox::Ok);
}

// Selecting everything first lets include() do the work for both buttons; on an empty list it
// finds no items and returns.
void SelectUsersWidget::includeAll() {
  m_userGroupsListWidget->selectAll();
  include();
}

// Copies the selected candidates into the chosen list, then deletes the originals in one go, after
// the loop has read their records.
void SelectUsersWidget::add() {
  const QList<QListWidgetItem *> items = m_unselectedUsersListWidget->selectedItems();
  if (items.isEmpty())
    return;
  const int chosen = m_selectedUsersListWidget->count();
  SortedInserter selected(m_selectedUsersListWidget);
  for (QListWidgetItem *item : items) {
    const User user = itemRecord<User>(item, UserDataRole);
    // A candidate may have been chosen meanwhile through addSelectedUser(). Such a user gets no
    // second item, but the candidate is still deleted below.
    if (isSelectedUser(user))
      continue;
    // The original still belongs to the candidates' list, so a new item is made; it reuses the
    // icon and the formatted name.
    auto *copy = new QListWidgetItem(item->icon(), item->text(), nullptr, UserItemType);
    copy->setData(UserDataRole, QVariant::fromValue(user));
    selected.insert(copy);
    emit setMode(12);
  }
  deleteListItems(m_unselectedUsersListWidget, items);
  // With 3 of 10 candidates added, mode 9 turns off Add and leaves AddAll on; with all 10 added,
  // mode 7 turns off both.
  emit setMode(m_unselectedUsersListWidget->count() > 0 ? 9 : 7);
  if (m_selectedUsersListWidget->count() > chosen)
    emit setMode(12);
}

void SelectUsersWidget::addAll() {
  m_unselectedUsersListWidget->selectAll();
  add();
}

// Puts the users back among the candidates whichever groups are listed now, and without consulting
// the exclusions. They stay there until they are added again or the next listing of groups empties
// that list.
void SelectUsersWidget::remove() {
  const QList<QListWidgetItem *> items = m_selectedUsersListWidget->selectedItems();
  if (items.isEmpty())
    return;
  const int candidates = m_unselectedUsersListWidget->count();
  SortedInserter unselected(m_unselectedUsersListWidget);
  // The records are read here, before deleteListItems() destroys the items that hold them.
  for (QListWidgetItem *item : items)
    unselected.insert(userItem(itemRecord<User>(item, UserDataRole)));
  deleteListItems(m_selectedUsersListWidget, items);
  // Mode 13 keeps RemoveAll on while chosen users are left, and mode 11 turns off both buttons.
  // Mode 8 below touches only AddAll, so the two do not undo each other.
  emit setMode(m_selectedUsersListWidget->count() > 0 ? 13 : 11);
  if (m_unselectedUsersListWidget->count() > candidates)
    emit setMode(8);
}

void SelectUsersWidget::removeAll() {
  m_selectedUsersListWidget->selectAll();
  remove();
}
