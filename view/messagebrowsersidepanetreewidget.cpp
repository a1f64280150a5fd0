/*
 * Keeps one tree whose root stands for all messages and whose children each hold a folder record
 * in MessageFolderDataRole. Selections and menu actions are read back from that data and leave as
 * signals carrying a folder record or id, while folder records handed in by the window become,
 * refresh or remove children. Lookups by id go through m_folders, which is given messageFolderId
 * to read an item's id. A drop is turned into a move request signal; no message is changed here.
 */
#include "messagebrowsersidepanetreewidget.h"

#include "model/itemdatarole.h"
#include "messagebrowsermainpanetreeview.h"
#include "recorditemindex.h"
#include "gui/lib/sharedicon.h"

#include <QDropEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMimeData>

#include <utility>

namespace {

// The root has another item type and gives no id, so a lookup by id can't return it in place of a
// folder.
std::optional<std::uint32_t> messageFolderId(const QTreeWidgetItem *item) {
  if (item->type() != MessageFolderItemType)
    return std::nullopt;
  const QVariant value = item->data(0, MessageFolderDataRole);
  const MessageFolder *folder = recordIn<MessageFolder>(value);
  return folder != nullptr ? std::optional<std::uint32_t>(folder->message_folder_id()) : std::nullopt;
}

}  // namespace

// m_folders is handed m_rootItem, so the root must be declared, and thereby initialised, before it
// in the class.
MessageBrowserSidePaneTreeWidget::MessageBrowserSidePaneTreeWidget(QWidget *parent)
    : AbstractSidePaneTreeWidget(parent),
      m_rootItem(new QTreeWidgetItem(this, MessagesItemType)),
      m_folders(new TreeRecordIndex(this, &messageFolderId, m_rootItem)) {
  m_rootItem->setText(0, tr("Messages"));
  // An empty folder record has id 0. Code that reads the selected item's folder id thus gets 0 for
  // the root without a special case.
  m_rootItem->setData(0, MessageFolderDataRole, QVariant::fromValue(MessageFolder()));
  m_rootItem->setIcon(0, QIcon(QStringLiteral(":icons/32x32/mails.png")));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  header()->hide();
  connect(this, &QTreeWidget::itemSelectionChanged, this,
          qOverload<>(&MessageBrowserSidePaneTreeWidget::itemSelectionChanged));
}

MessageBrowserSidePaneTreeWidget::~MessageBrowserSidePaneTreeWidget() = default;

MessageFolder MessageBrowserSidePaneTreeWidget::folderOf(const QTreeWidgetItem *item) {
  return item->data(0, MessageFolderDataRole).value<MessageFolder>();
}

QTreeWidgetItem *MessageBrowserSidePaneTreeWidget::singleSelectedItem() const {
  const QList<QTreeWidgetItem *> selected = selectedItems();
  return selected.size() == 1 ? selected.first() : nullptr;
}

QTreeWidgetItem *MessageBrowserSidePaneTreeWidget::messageFolderItem(uint messageFolderId) const {
  return m_folders->item(messageFolderId);
}

void MessageBrowserSidePaneTreeWidget::hidePane() { hide(); }

void MessageBrowserSidePaneTreeWidget::showPane() {
  // Selecting the root when it was not selected emits itemSelectionChanged, which in turn emits
  // messagesSelected, so the listing starts before the pane is shown.
  m_rootItem->setSelected(true);
  scrollToTop();
  m_rootItem->setExpanded(true);
  show();
}

void MessageBrowserSidePaneTreeWidget::resetPane() {
  // takeChildren hands the items over to the caller, so they must be deleted here. The root stays.
  const QList<QTreeWidgetItem *> children = m_rootItem->takeChildren();
  qDeleteAll(children);
}

void MessageBrowserSidePaneTreeWidget::newMessage() {
  if (QTreeWidgetItem *item = singleSelectedItem())
    emit newMessage(folderOf(item).message_folder_id());
}

void MessageBrowserSidePaneTreeWidget::addMessageItem(vorn::Message message) {
  // The message is passed on while exactly one item is selected; otherwise there is no listing for
  // it to join and it is dropped.
  if (singleSelectedItem() != nullptr)
    emit addMainPaneMessageItem(std::move(message));
}

void MessageBrowserSidePaneTreeWidget::itemSelectionChanged() {
  if (QTreeWidgetItem *item = singleSelectedItem()) {
    if (item->type() == MessagesItemType)
      emit messagesSelected();
    else if (item->type() == MessageFolderItemType)
      emit messageFolderItemSelected(folderOf(item));
  }
  m_rootItem->setExpanded(true);
}

void MessageBrowserSidePaneTreeWidget::newMessageFolder() { emit newMessageFolder(0); }

void MessageBrowserSidePaneTreeWidget::editMessageFolder() {
  QTreeWidgetItem *item = singleSelectedItem();
  if (item != nullptr && item->type() == MessageFolderItemType)
    emit editMessageFolder(folderOf(item));
}

void MessageBrowserSidePaneTreeWidget::deleteMessageFolder() {
  QTreeWidgetItem *item = singleSelectedItem();
  if (item != nullptr && item->type() == MessageFolderItemType)
    emit deleteMessageFolder(folderOf(item));
}

QTreeWidgetItem *MessageBrowserSidePaneTreeWidget::newMessageFolderItem(const MessageFolder &messageFolder) {
  // A parent id other than 0 yields null, and both adding slots skip such a folder.
  if (messageFolder.message_folder_parent_id() != 0)
    return nullptr;
  auto *item = new QTreeWidgetItem(MessageFolderItemType);
  item->setText(0, QString::fromStdString(messageFolder.message_folder_name()));
  item->setData(0, MessageFolderDataRole, QVariant::fromValue(messageFolder));
  item->setIcon(0, sharedIcon(QStringLiteral(":icons/32x32/folder3.png")));
  return item;
}

void MessageBrowserSidePaneTreeWidget::addMessageFolderItem(const MessageFolder &messageFolder) {
  if (QTreeWidgetItem *item = newMessageFolderItem(messageFolder)) {
    m_rootItem->addChild(item);
    scrollToItem(item);
  }
}

void MessageBrowserSidePaneTreeWidget::addMessageFolderItems(const std::vector<const MessageFolder *> &messageFolders) {
  QList<QTreeWidgetItem *> items;
  for (const MessageFolder *messageFolder : messageFolders) {
    if (QTreeWidgetItem *item = newMessageFolderItem(*messageFolder))
      items << item;
  }
  if (items.isEmpty())
    return;
  m_rootItem->addChildren(items);
  scrollToItem(items.last());
}

void MessageBrowserSidePaneTreeWidget::updateMessageFolderItem(const MessageFolder &messageFolder) {
  if (QTreeWidgetItem *item = messageFolderItem(messageFolder.message_folder_id())) {
    item->setText(0, QString::fromStdString(messageFolder.message_folder_name()));
    item->setData(0, MessageFolderDataRole, QVariant::fromValue(messageFolder));
  }
}

void MessageBrowserSidePaneTreeWidget::removeMessageFolderItem(const MessageFolder &messageFolder) {
  QTreeWidgetItem *item = messageFolderItem(messageFolder.message_folder_id());
  if (item == nullptr)
    return;
  // Deleting a selected item would emit itemSelectionChanged and could start another listing.
  // Restoring the earlier state, instead of passing false, keeps a caller's own block in force.
  const bool blocked = blockSignals(true);
  delete item;
  blockSignals(blocked);
}

void MessageBrowserSidePaneTreeWidget::dragEnterEvent(QDragEnterEvent *event) { acceptMessageDrag(event); }

void MessageBrowserSidePaneTreeWidget::dragMoveEvent(QDragMoveEvent *event) { acceptMessageDrag(event); }

void MessageBrowserSidePaneTreeWidget::dropEvent(QDropEvent *event) {
  if (dropMessage(event->source(), event->mimeData(), event->pos(), event->proposedAction()))
    event->acceptProposedAction();
  else
    event->ignore();
}

bool MessageBrowserSidePaneTreeWidget::dropMessage(const QObject *source, const QMimeData *data, const QPoint &position,
                                                   Qt::DropAction action) {
  QTreeWidgetItem *item = itemAt(position);
  if (action != Qt::MoveAction || item == nullptr ||
      (item->type() != MessagesItemType && item->type() != MessageFolderItemType))
    return false;
  const std::optional<vorn::Message> message = draggedMessage(source, data);
  // A message in folder 5 dropped on folder 5 is refused, while on the root it asks for a move to
  // folder 0.
  if (!message || folderOf(item).message_folder_id() == message->message_message_folder_id())
    return false;
  emit moveMessage(*message, folderOf(item).message_folder_id());
  return true;
}

// An invalid index tells the view there is nowhere to go, so the cursor keys leave the current
// item as it is.
QModelIndex MessageBrowserSidePaneTreeWidget::moveCursor(CursorAction, Qt::KeyboardModifiers) { return QModelIndex(); }
