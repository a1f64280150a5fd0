#pragma once

#include "gui/widgets/abstractpanes.h"
#include "model/itemtype.h"
#include "model/recordmetatypes.h"

#include <vector>

class TreeRecordIndex;

// The side pane of the message browser: the fixed "Messages" item with the user's top-level
// message folders under it. Selections, actions and message drops become signals for the
// window; folders come and go through its slots.
class MessageBrowserSidePaneTreeWidget : public AbstractSidePaneTreeWidget {
  Q_OBJECT

public:
  explicit MessageBrowserSidePaneTreeWidget(QWidget *parent = nullptr);
  ~MessageBrowserSidePaneTreeWidget() override;

  QTreeWidgetItem *rootItem() const { return m_rootItem; }
  // The folder item of the id; null when there is none.
  QTreeWidgetItem *messageFolderItem(uint messageFolderId) const;

  // What a drop at the position does, given the drag's source: a message dragged from a message
  // list of this program onto the Messages item or a folder other than its own asks for its
  // move there. True when the drop was taken.
  bool dropMessage(const QObject *source, const QMimeData *data, const QPoint &position, Qt::DropAction action);

signals:
  void messagesSelected();
  void messageFolderItemSelected(MessageFolder messageFolder);
  void newMessage(uint messageFolderId);
  void addMainPaneMessageItem(vorn::Message message);
  void newMessageFolder(uint messageFolderParentId);
  void moveMessage(vorn::Message message, uint messageFolderId);
  void editMessageFolder(MessageFolder messageFolder);
  void deleteMessageFolder(MessageFolder messageFolder);

public slots:
  void hidePane();
  void showPane();
  void resetPane();
  void newMessage();
  void addMessageItem(vorn::Message message);
  void itemSelectionChanged();
  void newMessageFolder();
  void editMessageFolder();
  void deleteMessageFolder();
  void addMessageFolderItem(const MessageFolder &messageFolder);
  // Adds the folders of a select reply in one insertion and scrolls to the last one, as
  // addMessageFolderItem one by one would end.
  void addMessageFolderItems(const std::vector<const MessageFolder *> &messageFolders);
  void updateMessageFolderItem(const MessageFolder &messageFolder);
  void removeMessageFolderItem(const MessageFolder &messageFolder);

protected:
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
  static MessageFolder folderOf(const QTreeWidgetItem *item);
  // A folder item, not yet in the tree; null for a folder that is not top-level.
  static QTreeWidgetItem *newMessageFolderItem(const MessageFolder &messageFolder);
  // The selected item when exactly one is selected, else null.
  QTreeWidgetItem *singleSelectedItem() const;

  QTreeWidgetItem *m_rootItem;
  TreeRecordIndex *m_folders;
};
