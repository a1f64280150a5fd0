#pragma once

#include "gui/widgets/abstractpanes.h"
#include "model/itemdatarole.h"
#include "model/messageitemmodel.h"
#include "model/recordmetatypes.h"

#include <QModelIndex>
#include <QPoint>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class TreeItem;
class TreeItemIndex;

// The message list of the message browser: one row per message with its permission check
// rows beneath, sorted through a proxy. It turns actions and drops into signals for its
// window, and the window's signals into rows; it is the source of message drags.
class MessageBrowserMainPaneTreeView : public AbstractMainPaneTreeView {
  Q_OBJECT

public:
  explicit MessageBrowserMainPaneTreeView(QWidget *parent = nullptr);
  ~MessageBrowserMainPaneTreeView() override;

  MessageItemModel *sourceModel() const { return m_sourceModel; }
  MessageItemProxyModel *proxyModel() const { return m_proxyModel; }
  // The folder whose messages are shown; 0 for the Messages item or none.
  uint messageFolderId() const { return m_messageFolderId; }
  // The width the cells of a column need, without its title (as the toolkit measures them to
  // fit a column to its contents).
  int contentsWidth(int column) const { return sizeHintForColumn(column); }

  // The source-model message row that holds a view index (the row itself, or the message
  // row above a "Permissions" or permission row); invalid when there is none.
  QModelIndex messageSourceIndex(const QModelIndex &viewIndex) const;
  // The record stored for the source row of an index (without edited permissions).
  vorn::Message storedMessageAt(const QModelIndex &sourceIndex) const;
  // The stored record of the listed message with the id; nothing when it is not listed.
  std::optional<vorn::Message> listedMessage(std::uint32_t messageId) const;

  // The data a drag of the source row's message carries (owned by the caller): the format
  // "vorn/proto/Message" holding a record with the message's id alone, never its contents.
  // Null when the row holds no message.
  QMimeData *messageDragData(const QModelIndex &sourceIndex) const;

  // What a drop on the pane does, given the drag's source: a message dragged from another
  // message list of this program, into a folder other than its own, asks for its move into the
  // folder shown. True when the drop was taken.
  bool dropMessage(const QObject *source, const QMimeData *data, Qt::DropAction action);

signals:
  void editMessage(vorn::Message message);
  void updateMessage(vorn::Message message);
  void deleteMessage(vorn::Message message);
  void moveMessage(vorn::Message message, uint messageFolderId);
  void resetMessageViewerPane();

public:
  // Lists the messages of a select reply's bytes that wanted accepts, as addMessageItems does,
  // each row keeping its record's bytes as they came; false, and nothing listed, when the
  // reply does not parse.
  bool addListedMessages(const std::string &reply, const std::function<bool(const vorn::Message &)> &wanted);

public slots:
  void hidePane();
  void showPane();
  void resetPane(uint messageFolderId);
  void resetPane();
  void editMessage();
  void deleteMessage();
  void addMessageItem(const vorn::Message &message);
  // Lists the messages of a select reply as addMessageItem does one by one: a listed
  // message's row is refreshed, the others are appended in one insertion.
  void addMessageItems(const std::vector<const vorn::Message *> &messages);
  void updateMessageItem(const vorn::Message &message);
  void moveMessageItem(const vorn::Message &message);
  void removeMessageItem(const vorn::Message &message);
  void removeMessageFolderMessageItems(const MessageFolder &messageFolder);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
  // Refreshes the row of the message (record, texts, checks, icon) and returns its source
  // row, or -1 when the message is not listed.
  int findMessageRow(const vorn::Message &message, const MessageItemModel::FillTexts &texts);
  // Tells the views that a source row changed, with its permission rows when they are made.
  void rowChanged(int row);
  // Lists filled rows as addMessageItems does (it takes them all).
  void addMessageRows(std::vector<std::unique_ptr<MessageRowItem>> rows);
  void setMessageIcon(int row, const vorn::Message &message);
  // A filled row for a message, not yet in the model: icon, the bold "Modified" of an
  // unopened message, and another user's permissions shown but not changeable.
  TreeItem *newMessageRow(const vorn::Message &message, std::uint32_t loggedOnUserId,
                          const MessageItemModel::FillTexts &texts) const;
  // The same from the message's wire bytes, the size bytes from start of a reply the rows
  // share.
  std::unique_ptr<MessageRowItem> newMessageRow(const vorn::Message &message, const QByteArray &bytes, int start,
                                                int size, std::uint32_t loggedOnUserId,
                                                const MessageItemModel::FillTexts &texts) const;
  // Whether the view's current index is the given source row itself.
  bool isCurrentRow(int row) const;
  void startMessageDrag();

  QPoint m_dragStartPosition;
  uint m_messageFolderId = 0;
  MessageItemProxyModel *m_proxyModel;
  MessageItemModel *m_sourceModel;
  TreeItemIndex *m_messageRows;
  // The font of an unopened message's "Modified" cell, one value for all its rows.
  const QVariant m_unopenedFont;
};

// Accepts a drag that offers a message to move and started in a message list of this program.
void acceptMessageDrag(QDragMoveEvent *event);

// The message a drag carries, as its source lists it: only a drag that started in a message
// list of this program counts (another program's drag has no source here), and what is moved is
// that list's own record of the message, never the dragged bytes. Nothing otherwise.
std::optional<vorn::Message> draggedMessage(const QObject *source, const QMimeData *data);
