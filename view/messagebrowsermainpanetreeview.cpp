/*
 * Lists messages in a tree with one top-level row for each message and its permissions beneath it.
 * Rows live in m_sourceModel and are shown through the sorting m_proxyModel, so an index from the
 * view has to be mapped before it is used as a row number. m_messageRows finds the row of a
 * message id, and each add or update uses it to refresh a listed row instead of adding a second
 * one. When the row refreshed is the current one, updateMessage passes the new record on. Drags
 * carry just a message id, which the receiving side looks up in the list the drag came from.
 */
#include "messagebrowsermainpanetreeview.h"

#include "model/keymodelsupport.h"
#include "model/messageitemmodel.h"
#include "network/registry.h"
#include "model/rowindex.h"
#include "gui/lib/sharedicon.h"
#include "model/treeitem.h"
#include "core/replyrecords.h"
#include "core/wireformat.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QIcon>
#include <QMimeData>
#include <QMouseEvent>
#include <QPixmap>

namespace {

// messageDragData offers data under this name, and acceptMessageDrag and draggedMessage look for
// it, so the three have to use the same one.
const char *const MessageMimeType = "vorn/proto/Message";

QIcon relationIcon(const vorn::Message &message) {
  switch (message.message_parent_relation()) {
  case vorn::Message::PARENT_RELATION_REPLY:
    return sharedIcon(QStringLiteral(":icons/32x32/mail_reply.png"));
  case vorn::Message::PARENT_RELATION_REPLY_ALL:
    return sharedIcon(QStringLiteral(":icons/32x32/mail_reply_all.png"));
  case vorn::Message::PARENT_RELATION_FORWARD:
    return sharedIcon(QStringLiteral(":icons/32x32/mail_forward.png"));
  // A message with no relation to a parent, or with one not named above, gets the plain outgoing
  // mail icon.
  default:
    return sharedIcon(QStringLiteral(":icons/32x32/mail_out.png"));
  }
}

QVariant boldFont() {
  QFont bold;
  bold.setWeight(QFont::Bold);
  return bold;
}

// The id of the message a row holds; none before the row is filled.
std::optional<std::uint32_t> messageId(const TreeItem *item) {
  // A message row can tell its id without building a record; other items are asked for a stored
  // record instead.
  if (const auto *row = dynamic_cast<const MessageRowItem *>(item))
    return row->hasMessage() ? std::optional<std::uint32_t>(row->messageId()) : std::nullopt;
  const QVariant value = item->itemData(MessageDataRole);
  const vorn::Message *message = recordIn<vorn::Message>(value);
  return message != nullptr ? std::optional<std::uint32_t>(message->message_id()) : std::nullopt;
}

// The record a source row keeps for the whole row (not in any cell).
vorn::Message storedMessage(const MessageItemModel *model, const QModelIndex &sourceIndex) {
  // The record hangs on the row's item, so a cell in any column is first led to column 0. Without
  // an item the result is an empty message, not an error.
  const TreeItem *item = model->item(sourceIndex.sibling(sourceIndex.row(), 0));
  return item != nullptr ? item->itemData(MessageDataRole).value<vorn::Message>() : vorn::Message();
}

}  // namespace

// QDragEnterEvent derives from QDragMoveEvent, so both handlers can share this test. A drag from
// another program has no source object and fails the cast.
void acceptMessageDrag(QDragMoveEvent *event) {
  if (event->mimeData()->hasFormat(QLatin1String(MessageMimeType)) && event->proposedAction() == Qt::MoveAction &&
      qobject_cast<const MessageBrowserMainPaneTreeView *>(event->source()) != nullptr)
    event->accept();
  else
    event->ignore();
}

// Just the id is used from the dragged bytes; the message returned is the source list's own
// record. Nothing is returned when that list no longer holds the message.
std::optional<vorn::Message> draggedMessage(const QObject *source, const QMimeData *data) {
  const auto *list = qobject_cast<const MessageBrowserMainPaneTreeView *>(source);
  if (list == nullptr || data == nullptr || !data->hasFormat(QLatin1String(MessageMimeType)))
    return std::nullopt;
  const QByteArray bytes = data->data(QLatin1String(MessageMimeType));
  vorn::Message dragged;
  if (!dragged.ParseFromArray(bytes.constData(), bytes.size()))
    return std::nullopt;
  return list->listedMessage(dragged.message_id());
}

// m_messageRows is given m_sourceModel, and members are initialized in the order the class
// declares them, so the model has to be declared before the index.
MessageBrowserMainPaneTreeView::MessageBrowserMainPaneTreeView(QWidget *parent)
    : AbstractMainPaneTreeView(parent),
      m_proxyModel(new MessageItemProxyModel(this)),
      m_sourceModel(new MessageItemModel(this)),
      m_messageRows(new TreeItemIndex(m_sourceModel, &messageId, this)),
      m_unopenedFont(boldFont()) {
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  m_proxyModel->setSourceModel(m_sourceModel);
  setModel(m_proxyModel);
  setSortingEnabled(true);
  // With sorting enabled, setting the header's indicator also sorts the view, so the newest
  // messages come first from the start.
  header()->setSortIndicator(MessageItemModel::CreatedColumn, Qt::DescendingOrder);
}

MessageBrowserMainPaneTreeView::~MessageBrowserMainPaneTreeView() = default;

vorn::Message MessageBrowserMainPaneTreeView::storedMessageAt(const QModelIndex &sourceIndex) const {
  return storedMessage(m_sourceModel, sourceIndex);
}

std::optional<vorn::Message> MessageBrowserMainPaneTreeView::listedMessage(std::uint32_t messageId) const {
  const int row = m_messageRows->row(messageId);
  if (row < 0)
    return std::nullopt;
  return storedMessage(m_sourceModel, m_sourceModel->index(row, 0));
}

// Leads any index of the view to the message it belongs to: a cell in a message row to column 0 of
// that row, an index beneath one, such as a permission, to the message above it. An invalid index
// stays invalid.
QModelIndex MessageBrowserMainPaneTreeView::messageSourceIndex(const QModelIndex &viewIndex) const {
  const QModelIndex source = m_proxyModel->mapToSource(viewIndex);
  if (!source.isValid())
    return QModelIndex();
  if (MessageItemModel::isMessageIndex(source))
    return source.sibling(source.row(), 0);
  return MessageItemModel::messageIndexOf(source);
}

// Does more than find: a listed message gets the new record and icon and its row is redrawn. For a
// message that is not listed it returns -1 and changes nothing, which addMessageItem takes as the
// sign to make a row.
int MessageBrowserMainPaneTreeView::findMessageRow(const vorn::Message &message,
                                                   const MessageItemModel::FillTexts &texts) {
  const int row = m_messageRows->row(message.message_id());
  if (row < 0)
    return -1;
  // The record is written straight into the tree item, past the model's own setData, so rowChanged
  // has to follow for the proxy and the view to notice.
  MessageItemModel::setMessage(m_sourceModel->rootItem()->child(row), message, texts);
  rowChanged(row);
  setMessageIcon(row, message);
  return row;
}

void MessageBrowserMainPaneTreeView::rowChanged(int row) {
  const QModelIndex first = m_sourceModel->index(row, 0);
  emit m_sourceModel->dataChanged(first, m_sourceModel->index(row, MessageItemModel::ColumnCount - 1));
  // A permissions branch not made yet shows nothing that could have changed.
  const QModelIndex permissions =
      m_sourceModel->rootItem()->child(row)->childrenMade() ? m_sourceModel->index(0, 0, first) : QModelIndex();
  const int checks = permissions.isValid() ? m_sourceModel->rowCount(permissions) : 0;
  // Three permission lines are reported as rows 0 to 2. With none the last row would be -1, which
  // is no valid index, hence the test.
  if (checks > 0)
    emit m_sourceModel->dataChanged(m_sourceModel->index(0, 0, permissions),
                                    m_sourceModel->index(checks - 1, 0, permissions));
}

void MessageBrowserMainPaneTreeView::setMessageIcon(int row, const vorn::Message &message) {
  m_sourceModel->setData(m_sourceModel->index(row, 0), relationIcon(message), Qt::DecorationRole);
}

// The row is one of the source model, while currentIndex belongs to the sorted proxy, so it is
// mapped first: source row 0 may well be shown sixth. A current index on a permission line does
// not count as its message's row.
bool MessageBrowserMainPaneTreeView::isCurrentRow(int row) const {
  const QModelIndex current = m_proxyModel->mapToSource(currentIndex());
  return MessageItemModel::isMessageIndex(current) && current.row() == row;
}

void MessageBrowserMainPaneTreeView::hidePane() { hide(); }

void MessageBrowserMainPaneTreeView::showPane() {
  scrollToTop();
  show();
}

// Remembers the folder whose messages are to be listed, which moveMessageItem, dropMessage and
// removeMessageFolderMessageItems compare with, and empties the list. The caller adds the messages
// afterwards.
void MessageBrowserMainPaneTreeView::resetPane(uint messageFolderId) {
  m_messageFolderId = messageFolderId;
  if (m_sourceModel->rowCount() > 0)
    m_sourceModel->removeRows(0, m_sourceModel->rowCount());
}

// Folder id 0 stands for no folder being shown, as it does after the shown folder is removed.
void MessageBrowserMainPaneTreeView::resetPane() { resetPane(0); }

void MessageBrowserMainPaneTreeView::editMessage() {
  const QModelIndex source = messageSourceIndex(currentIndex());
  if (!source.isValid())
    return;
  // An empty font takes away the bold one that newMessageRow gave an unopened message.
  m_sourceModel->setData(source.sibling(source.row(), MessageItemModel::ModifiedColumn), QFont(), Qt::FontRole);
  emit editMessage(storedMessage(m_sourceModel, source));
}

// Only asks for the deletion; the row stays until removeMessageItem is called.
void MessageBrowserMainPaneTreeView::deleteMessage() {
  const QModelIndex source = messageSourceIndex(currentIndex());
  if (source.isValid())
    emit deleteMessage(storedMessage(m_sourceModel, source));
}

// Gives the row a serialized copy of its own, starting at 0 and as long as the whole message. The
// raw pointer belongs to the caller until insertItems has accepted it.
TreeItem *MessageBrowserMainPaneTreeView::newMessageRow(const vorn::Message &message, std::uint32_t loggedOnUserId,
                                                        const MessageItemModel::FillTexts &texts) const {
  const std::string bytes = message.SerializeAsString();
  return newMessageRow(message, QByteArray(bytes.data(), int(bytes.size())), 0, int(bytes.size()), loggedOnUserId,
                       texts)
      .release();
}

// Start and size mark the message's own record inside bytes, which may hold many: a record of 120
// bytes at offset 300 is passed as 300 and 120. A QByteArray shares its data when copied, so many
// rows can refer to one buffer.
std::unique_ptr<MessageRowItem>
MessageBrowserMainPaneTreeView::newMessageRow(const vorn::Message &message, const QByteArray &bytes, int start,
                                              int size, std::uint32_t loggedOnUserId,
                                              const MessageItemModel::FillTexts &texts) const {
  // The cast is unchecked and relies on the model's createItem making MessageRowItem objects.
  std::unique_ptr<MessageRowItem> item(static_cast<MessageRowItem *>(m_sourceModel->createItem()));
  item->fill(message, bytes, start, size, texts);
  item->setData(relationIcon(message), 0, Qt::DecorationRole);
  // The lowest bit of the properties marks an unopened message: 5 gives a bold cell, 4 does not.
  if ((message.message_properties() & 1u) != 0)
    item->setData(m_unopenedFont, MessageItemModel::ModifiedColumn, Qt::FontRole);
  if (message.message_user_id() != loggedOnUserId) {
    // Another user's rights on the message are shown, never changed.
    KeyModelSupport::setPermissionFlags(item.get(), Qt::NoItemFlags);
  }
  return item;
}

void MessageBrowserMainPaneTreeView::addMessageItem(const vorn::Message &message) {
  const MessageItemModel::FillTexts texts;
  int row = findMessageRow(message, texts);
  if (row < 0) {
    row = m_sourceModel->rowCount();
    TreeItem *item = newMessageRow(message, registry()->userId(), texts);
    // The model owns the item only once the insertion has succeeded; after a failure it has to be
    // deleted here.
    if (!m_sourceModel->insertItems(row, {item})) {
      delete item;
      return;
    }
  }
  if (isCurrentRow(row))
    emit updateMessage(message);
}

void MessageBrowserMainPaneTreeView::addMessageItems(const std::vector<const vorn::Message *> &messages) {
  const std::uint32_t me = registry()->userId();
  // One FillTexts and one user id serve the whole batch rather than being made anew for each row.
  const MessageItemModel::FillTexts texts;
  std::vector<std::unique_ptr<MessageRowItem>> rows;
  rows.reserve(messages.size());
  for (const vorn::Message *message : messages) {
    const std::string bytes = message->SerializeAsString();
    rows.push_back(
        newMessageRow(*message, QByteArray(bytes.data(), int(bytes.size())), 0, int(bytes.size()), me, texts));
  }
  addMessageRows(std::move(rows));
}

// Rows are first collected and reach the model only when the whole reply has parsed. A reply that
// breaks off halfway returns false, leaves the list unchanged, and the collected rows are freed
// with the vector.
bool MessageBrowserMainPaneTreeView::addListedMessages(const std::string &reply,
                                                       const std::function<bool(const vorn::Message &)> &wanted) {
  const std::uint32_t me = registry()->userId();
  const MessageItemModel::FillTexts texts;
  std::vector<std::unique_ptr<MessageRowItem>> rows;
  // One copy of the reply holds the records of all its rows, rather than one allocation each.
  const QByteArray bytes(reply.data(), int(reply.size()));
  // The offsets are counted from the start of the reply and hold for bytes as well, since that is
  // an exact copy of it.
  const bool parsed =
      forEachReplyRecord<vorn::Message>(reply, nullptr, [&](const vorn::Message &message, int start, int length) {
        if (wanted(message))
          rows.push_back(newMessageRow(message, bytes, start, length, me, texts));
      });
  if (!parsed)
    return false;
  addMessageRows(std::move(rows));
  return true;
}

// Each fresh row goes one of three ways: into an earlier row of the same batch, into a row already
// listed, or to the end of the list. Ids 7, 8 and 7 in one batch, none of them listed, add two
// rows, and the row for 7 ends with the later copy.
void MessageBrowserMainPaneTreeView::addMessageRows(std::vector<std::unique_ptr<MessageRowItem>> rows) {
  QList<TreeItem *> items;
  QHash<std::uint32_t, MessageRowItem *> newRows;  // by message id: a message twice in the reply
  for (std::unique_ptr<MessageRowItem> &fresh : rows) {
    if (MessageRowItem *item = newRows.value(fresh->messageId())) {
      item->takeMessage(*fresh);
      item->setData(fresh->data(0, Qt::DecorationRole), 0, Qt::DecorationRole);
      continue;
    }
    const int row = m_messageRows->row(fresh->messageId());
    if (row >= 0) {
      // A listed message: its row takes the new copy, as a single add refreshes it.
      auto *listed = static_cast<MessageRowItem *>(m_sourceModel->rootItem()->child(row));
      // The listed item stays in place and only takes over the contents, so its position in the
      // model and any selection on it are kept.
      listed->takeMessage(*fresh);
      rowChanged(row);
      m_sourceModel->setData(m_sourceModel->index(row, 0), fresh->data(0, Qt::DecorationRole), Qt::DecorationRole);
      if (isCurrentRow(row))
        emit updateMessage(listed->record());
      continue;
    }
    // The pointer has to be noted before release, which leaves fresh empty. The map does not own
    // the row; it stays alive in items.
    newRows.insert(fresh->messageId(), fresh.get());
    items << fresh.release();
  }
  // All new rows go in with a single insertion, so the views are told once. If it fails the items
  // still belong to this method and are deleted.
  if (!items.isEmpty() && !m_sourceModel->insertItems(m_sourceModel->rowCount(), items))
    qDeleteAll(items);
}

void MessageBrowserMainPaneTreeView::updateMessageItem(const vorn::Message &message) {
  // Permissions changed in the row and not saved stay changed over the new record.
  const int listed = m_messageRows->row(message.message_id());
  std::optional<vorn::Message> edited;
  if (listed >= 0) {
    const TreeItem *item = m_sourceModel->rootItem()->child(listed);
    vorn::Message shown = MessageItemModel::message(item);
    // The cells show the permissions as ticked, the stored record those that last arrived. If they
    // differ, the shown version is kept aside, since findMessageRow is about to overwrite the
    // cells.
    if (shown.message_security_descriptor().permissions() !=
        storedMessage(m_sourceModel, m_sourceModel->index(listed, 0)).message_security_descriptor().permissions())
      edited = std::move(shown);
  }
  const int row = findMessageRow(message, MessageItemModel::FillTexts());
  if (row >= 0 && edited) {
    // Puts the unsaved ticks back over the new record and reports the row a second time, as the
    // cells have changed again since findMessageRow.
    MessageItemModel::setPermissionCells(m_sourceModel->rootItem()->child(row), *edited);
    rowChanged(row);
  }
  if (row >= 0 && isCurrentRow(row))
    emit updateMessage(message);
}

// The message already names its new folder. If that is the one shown, the row is added or
// refreshed; otherwise it is removed, which does nothing when it was not listed.
void MessageBrowserMainPaneTreeView::moveMessageItem(const vorn::Message &message) {
  if (message.message_message_folder_id() == m_messageFolderId)
    addMessageItem(message);
  else
    removeMessageItem(message);
}

void MessageBrowserMainPaneTreeView::removeMessageItem(const vorn::Message &message) {
  const int row = m_messageRows->row(message.message_id());
  if (row < 0)
    return;
  // The viewer is told to reset before the row goes, and for whichever row is removed, not just
  // the current one.
  emit resetMessageViewerPane();
  m_sourceModel->removeRows(row, 1);
  clearSelection();
}

void MessageBrowserMainPaneTreeView::removeMessageFolderMessageItems(const MessageFolder &messageFolder) {
  // When the shown folder itself is removed, everything goes at once and the pane is left showing
  // no folder.
  if (messageFolder.message_folder_id() == m_messageFolderId) {
    m_messageFolderId = 0;
    if (m_sourceModel->rowCount() > 0)
      m_sourceModel->removeRows(0, m_sourceModel->rowCount());
    emit resetMessageViewerPane();
    return;
  }
  // Records are copied out first, because each removal shifts the rows below it; removeMessageItem
  // then finds every message by id again.
  std::vector<vorn::Message> filed;
  for (int row = 0; row < m_sourceModel->rowCount(); ++row) {
    const auto *item = static_cast<const MessageRowItem *>(m_sourceModel->rootItem()->child(row));
    if (item->hasMessage() && item->messageFolderId() == messageFolder.message_folder_id())
      filed.push_back(item->record());
  }
  for (const vorn::Message &message : filed)
    removeMessageItem(message);
}

void MessageBrowserMainPaneTreeView::mousePressEvent(QMouseEvent *event) {
  if (event->button() == Qt::LeftButton)
    m_dragStartPosition = event->pos();
  AbstractMainPaneTreeView::mousePressEvent(event);
}

void MessageBrowserMainPaneTreeView::mouseMoveEvent(QMouseEvent *event) {
  if ((event->buttons() & Qt::LeftButton) == 0)
    return;
  // Asks for 25 pixels more than the usual start distance, so a slightly moved click does not
  // become a drag. With a distance of 10, a move by 20 and 15 is not yet enough, one by 20 and 16
  // is.
  if ((event->pos() - m_dragStartPosition).manhattanLength() <= QApplication::startDragDistance() + 25)
    return;
  startMessageDrag();
}

// Returns null when the index belongs to no message, when its row is not filled yet or when the
// reference does not serialize. Otherwise the caller owns the result; startMessageDrag passes it
// to the drag.
QMimeData *MessageBrowserMainPaneTreeView::messageDragData(const QModelIndex &sourceIndex) const {
  const std::optional<std::uint32_t> id =
      sourceIndex.isValid() ? messageId(m_sourceModel->item(sourceIndex.sibling(sourceIndex.row(), 0))) : std::nullopt;
  if (!id)
    return nullptr;
  // Only the id travels: a drop looks the message up in the list the drag started from, and
  // whatever a drag offers can be taken by any program the mouse passes over.
  vorn::Message reference;
  reference.set_message_id(*id);
  std::string bytes;
  if (!serializeMessage(reference, bytes))
    return nullptr;
  auto *mimeData = new QMimeData;
  mimeData->setData(QLatin1String(MessageMimeType), QByteArray::fromStdString(bytes));
  return mimeData;
}

void MessageBrowserMainPaneTreeView::startMessageDrag() {
  QMimeData *mimeData = messageDragData(messageSourceIndex(currentIndex()));
  if (mimeData == nullptr)
    return;
  auto *drag = new QDrag(this);
  drag->setMimeData(mimeData);
  drag->setPixmap(QPixmap(QStringLiteral(":icons/32x32/mail.png")));
  drag->exec(Qt::MoveAction);
}

void MessageBrowserMainPaneTreeView::dragEnterEvent(QDragEnterEvent *event) { acceptMessageDrag(event); }

void MessageBrowserMainPaneTreeView::dragMoveEvent(QDragMoveEvent *event) { acceptMessageDrag(event); }

void MessageBrowserMainPaneTreeView::dropEvent(QDropEvent *event) {
  if (dropMessage(event->source(), event->mimeData(), event->proposedAction()))
    event->acceptProposedAction();
  else
    event->ignore();
}

// Takes the parts of a drop rather than the event, so the decision does not depend on having one.
// Returns true only when moveMessage was emitted.
bool MessageBrowserMainPaneTreeView::dropMessage(const QObject *source, const QMimeData *data, Qt::DropAction action) {
  if (source == this || action != Qt::MoveAction)
    return false;
  const std::optional<vorn::Message> message = draggedMessage(source, data);
  // A message already filed in the folder shown has nowhere to go, so the drop is refused and no
  // move is requested.
  if (!message || message->message_message_folder_id() == m_messageFolderId)
    return false;
  // Only requests the move; this list changes when moveMessageItem or another of its slots is
  // called.
  emit moveMessage(*message, m_messageFolderId);
  return true;
}

// An invalid index tells the base view that there is nowhere to go, so the arrow and page keys do
// not change the current row.
QModelIndex MessageBrowserMainPaneTreeView::moveCursor(CursorAction, Qt::KeyboardModifiers) { return QModelIndex(); }
