/*
 * Runs a side pane of shortcuts that starts with the entries for the home folder and the home
 * groups. Opening an entry reads the record kept in its item and emits two signals, the selection
 * first and then the request to open. Shortcuts are looked up by type and id in m_shortcuts, so
 * adding one twice selects the existing entry. Appending leaves the view's reaction to the new
 * current item to one queued call. Documents and folders dropped on folder entries become move
 * signals; the drop itself changes nothing in the list.
 */
#include "sidepanelistwidget.h"

#include "core/folderkeyvalidator.h"
#include "listitemrecords.h"
#include "recorditemindex.h"
#include "network/registry.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QContextMenuEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>

#include <utility>

using namespace ListItemRecords;

namespace {

// The conditions under which a folder-key shortcut goes; an expired session alone keeps it.
constexpr std::uint32_t DroppingConditions =
    KeyNotActive | MonthNotActive | DayNotActive | OutsideActiveHours | KeyExpired | NoPermission;

}  // namespace

SidePaneListWidget::SidePaneListWidget(QWidget *parent)
    : AbstractSidePaneListWidget(parent), m_shortcuts(new RecordItemIndex(this)) {
  setSelectionMode(QAbstractItemView::SingleSelection);
  setDragEnabled(false);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DropOnly);
  // dropEvent() passes this to FolderTree::liesWithin. It answers from the stored records of
  // folder shortcuts and gives none for a folder without one.
  m_folderParents = [this](std::uint32_t folderId) { return listedParentOf(folderId); };

  // The home entry carries a real Folder record with id 0, so a drop on it reads its target id as
  // on any other folder entry.
  Folder home;
  home.set_folder_id(0);
  home.set_folder_user_id(registry()->userId());
  home.set_folder_parent_id(0);
  auto *homeFolder = new QListWidgetItem(QIcon(QStringLiteral(":icons/32x32/home.png")), QObject::tr("HomeFolder"),
                                         this, HomeFolderItemType);
  homeFolder->setData(FolderDataRole, QVariant::fromValue(home));
  new QListWidgetItem(QIcon(QStringLiteral(":icons/32x32/houses.png")), QObject::tr("HomeGroups"), this,
                      HomeGroupsItemType);

  // Bound to clicks: setCurrentItem() in selectShortcut() and appendShortcut() does not emit
  // itemClicked, so adding a shortcut selects it without opening it.
  connect(this, &QListWidget::itemClicked, this, &SidePaneListWidget::open);
}

SidePaneListWidget::~SidePaneListWidget() = default;

void SidePaneListWidget::open(QListWidgetItem *item) {
  if (item == nullptr)
    return;
  switch (item->type()) {
  case HomeFolderItemType:
    emit folderShortcutItemSelected(recordOf<Folder>(item, FolderDataRole));
    emit openHomeFolder();
    break;
  case FolderItemType: {
    // The record is copied out before the first signal and the item is not read again, so a slot
    // may remove the shortcut.
    const Folder folder = recordOf<Folder>(item, FolderDataRole);
    emit folderShortcutItemSelected(folder);
    emit openFolder(folder);
    break;
  }
  case FolderKeyItemType: {
    const FolderKey key = recordOf<FolderKey>(item, FolderKeyDataRole);
    emit folderKeyShortcutItemSelected(key);
    emit openFolderKey(key);
    break;
  }
  case HomeGroupsItemType:
    // The home groups entry holds no record, so a default GroupKey reports the selection.
    emit groupKeyItemSelected(GroupKey());
    emit openHomeGroups();
    break;
  case GroupKeyItemType: {
    const GroupKey groupKey = recordOf<GroupKey>(item, GroupKeyDataRole);
    emit groupKeyItemSelected(groupKey);
    emit openGroupKey(groupKey);
    break;
  }
  case UserItemType: {
    const User user = recordOf<User>(item, UserDataRole);
    emit userItemSelected(user);
    emit openUser(user);
    break;
  }
  default:
    break;
  }
}

// --- shortcuts ---------------------------------------------------------------------------------

QListWidgetItem *SidePaneListWidget::findShortcut(int type, std::uint32_t id) const {
  return m_shortcuts->item(type, id);
}

bool SidePaneListWidget::selectShortcut(int type, std::uint32_t id) {
  if (QListWidgetItem *existing = findShortcut(type, id)) {
    setCurrentItem(existing);
    return true;
  }
  return false;
}

// The list takes ownership of the item.
void SidePaneListWidget::appendShortcut(QListWidgetItem *item) {
  addItem(item);
  // The new shortcut is current and selected at once. Showing it (scrolling to it and
  // repainting) needs the rows laid out again, which an added row makes stale: that waits for
  // the event loop, so shortcuts appended together lay the list out once, not once each.
  if (!m_showPending) {
    // Taken for the first item of a batch only: with X current, appending A, B and C in one go
    // keeps X as the previous entry, while C is the one finally shown.
    m_previousBeforeAppending = currentIndex();
    m_showPending = true;
    QTimer::singleShot(0, this, &SidePaneListWidget::showAppendedShortcut);
  }
  // While this is set, currentChanged() and selectionChanged() return before the base class can
  // scroll or repaint; the selection model itself is already up to date.
  m_appending = true;
  setCurrentItem(item);
  m_appending = false;
}

void SidePaneListWidget::showAppendedShortcut() {
  // A current entry set otherwise since the timer was started has cleared the flag, and nothing is
  // left to show.
  if (!m_showPending)
    return;
  m_showPending = false;
  const QModelIndex previous = std::exchange(m_previousBeforeAppending, QPersistentModelIndex());
  QListWidget::selectionChanged(selectionModel()->selection(), QItemSelection());
  QListWidget::currentChanged(currentIndex(), previous);
  // No deselected rows were passed above, so the whole viewport is repainted to clear their old
  // highlight.
  viewport()->update();
}

void SidePaneListWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous) {
  if (m_appending)
    return;
  // A current entry set otherwise shows at once; what the appending left to show is shown now.
  m_showPending = false;
  m_previousBeforeAppending = QPersistentModelIndex();
  QListWidget::currentChanged(current, previous);
}

void SidePaneListWidget::selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) {
  // Nothing is lost by returning: showAppendedShortcut() later hands the base class the whole
  // selection.
  if (m_appending)
    return;
  QListWidget::selectionChanged(selected, deselected);
}

// A folder already listed is only selected; its stored record and its text stay as they were, even
// when the given folder has another name.
void SidePaneListWidget::addFolderShortcutItem(const Folder &folder) {
  if (!selectShortcut(FolderItemType, folder.folder_id()))
    appendShortcut(recordItem("folder.png", fromUtf8(folder.folder_name()), FolderItemType, FolderDataRole, folder));
}

// Folder 5 and a key to folder 5 can both be listed, since the item type is part of the lookup.
void SidePaneListWidget::addFolderKeyShortcutItem(const FolderKey &folderKey) {
  if (!selectShortcut(FolderKeyItemType, folderKey.folder_key_folder_id()))
    appendShortcut(recordItem("folder_lock.png", fromUtf8(folderKey.folder_key_folder_name()), FolderKeyItemType,
                              FolderKeyDataRole, folderKey));
}

void SidePaneListWidget::addGroupKeyShortcutItem(const GroupKey &groupKey) {
  if (!selectShortcut(GroupKeyItemType, groupKey.group_key_group_id()))
    appendShortcut(recordItem("users.png", fromUtf8(groupKey.group_key_group_name()), GroupKeyItemType,
                              GroupKeyDataRole, groupKey));
}

void SidePaneListWidget::addUserShortcutItem(const User &user) {
  if (!selectShortcut(UserItemType, user.user_id()))
    appendShortcut(recordItem("user.png", userText(user), UserItemType, UserDataRole, user));
}

// Acts on a listed key only. One dropping condition is enough to delete the item, which also takes
// it out of the list; otherwise the new record replaces the old one and the item's text stays.
void SidePaneListWidget::updateFolderKeyShortcutItem(const FolderKey &folderKey) {
  QListWidgetItem *item = findShortcut(FolderKeyItemType, folderKey.folder_key_folder_id());
  if (item == nullptr)
    return;
  // A key whose dates or hours cannot be read counts as expired and is not kept.
  if ((keyConditions<FolderKeyValidator>(folderKey) & DroppingConditions) != 0)
    delete item;
  else
    item->setData(FolderKeyDataRole, QVariant::fromValue(folderKey));
}

void SidePaneListWidget::renameFolderShortcutItem(const Folder &folder) {
  QListWidgetItem *item = findShortcut(FolderItemType, folder.folder_id());
  if (item == nullptr)
    return;
  // Only the name is taken over: the stored record keeps its other fields, among them the parent
  // id that listedParentOf() reads.
  Folder stored = recordOf<Folder>(item, FolderDataRole);
  stored.set_folder_name(folder.folder_name());
  item->setData(FolderDataRole, QVariant::fromValue(stored));
  item->setText(fromUtf8(folder.folder_name()));
}

void SidePaneListWidget::removeFolderShortcutItem(const Folder &folder) {
  // Deleting an item takes it out of its list, and deleting null does nothing, so a folder without
  // a shortcut needs no check.
  delete findShortcut(FolderItemType, folder.folder_id());
}

// --- gestures ----------------------------------------------------------------------------------

void SidePaneListWidget::contextMenuEvent(QContextMenuEvent *event) { event->accept(); }

// An invalid index leaves the current entry where it is when arrow, page, Home or End keys are
// pressed.
QModelIndex SidePaneListWidget::moveCursor(CursorAction, Qt::KeyboardModifiers) { return QModelIndex(); }

std::optional<std::uint32_t> SidePaneListWidget::listedParentOf(std::uint32_t folderId) const {
  if (const QListWidgetItem *item = findShortcut(FolderItemType, folderId))
    return recordOf<Folder>(item, FolderDataRole).folder_parent_id();
  return std::nullopt;
}

bool SidePaneListWidget::acceptsDrag(const QDropEvent *event) const {
  // The source is null for a drag from another application, and the cast gives null for a widget
  // that is not a QListWidget; both are refused.
  auto *source = qobject_cast<QListWidget *>(event->source());
  const QMimeData *data = event->mimeData();
  return source != nullptr && source != this && event->proposedAction() == Qt::MoveAction &&
         (data->hasFormat(QLatin1String(DocumentMimeType)) || data->hasFormat(QLatin1String(FolderMimeType)));
}

QListWidgetItem *SidePaneListWidget::folderTargetAt(const QPoint &position) const {
  // Null below the last row. Entries for keys, groups and users are no targets either.
  QListWidgetItem *target = itemAt(position);
  if (target != nullptr && (target->type() == HomeFolderItemType || target->type() == FolderItemType))
    return target;
  return nullptr;
}

// The position is not checked yet: a drag ignored on entry would get no move events, even if it
// went on to a folder entry.
void SidePaneListWidget::dragEnterEvent(QDragEnterEvent *event) {
  if (acceptsDrag(event))
    event->acceptProposedAction();
  else
    event->ignore();
}

void SidePaneListWidget::dragMoveEvent(QDragMoveEvent *event) {
  if (acceptsDrag(event) && folderTargetAt(event->pos()) != nullptr)
    event->acceptProposedAction();
  else
    event->ignore();
}

void SidePaneListWidget::dropEvent(QDropEvent *event) {
  QListWidgetItem *target = folderTargetAt(event->pos());
  if (!acceptsDrag(event) || target == nullptr) {
    event->ignore();
    return;
  }
  // Copied out before the signals, so a slot may change the list; the target item is not used
  // after this.
  const std::uint32_t targetId = recordOf<Folder>(target, FolderDataRole).folder_id();
  const QMimeData *data = event->mimeData();
  // The document format is tried first. If its bytes do not parse, the folder format gets its
  // turn, and the drop is ignored when that fails too.
  const QByteArray documentBytes = data->data(QLatin1String(DocumentMimeType));
  Document document;
  if (data->hasFormat(QLatin1String(DocumentMimeType)) &&
      document.ParseFromArray(documentBytes.constData(), documentBytes.size())) {
    emit moveDocument(document, targetId);
    event->acceptProposedAction();
    return;
  }
  // For example, folder 2 is dropped on the shortcut of folder 3, whose stored parent id is 2:
  // m_folderParents(3) gives 2, so folder 3 lies within folder 2 and no move is emitted.
  const QByteArray folderBytes = data->data(QLatin1String(FolderMimeType));
  Folder folder;
  // A folder dropped on its own shortcut, or on the shortcut of a folder beneath it, would
  // leave its subtree out of reach of the home folder.
  if (data->hasFormat(QLatin1String(FolderMimeType)) &&
      folder.ParseFromArray(folderBytes.constData(), folderBytes.size()) &&
      !FolderTree::liesWithin(targetId, folder.folder_id(), m_folderParents)) {
    emit moveFolder(folder, targetId);
    event->acceptProposedAction();
    return;
  }
  event->ignore();
}
