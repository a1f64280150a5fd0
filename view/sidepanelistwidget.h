#pragma once

#include "gui/widgets/abstractpanes.h"
#include "foldertree.h"
#include "model/recordmetatypes.h"

#include <ace/Basic_Types.h>

class QListWidgetItem;
class RecordItemIndex;

// The left-hand list of the document browser: the home folder and the home groups, then a
// shortcut to each folder, folder key, group key and user opened in this window. A click
// opens the entry; documents and folders dropped on the home folder or a folder shortcut
// move there. It sends nothing itself.
class SidePaneListWidget : public AbstractSidePaneListWidget {
  Q_OBJECT

public:
  explicit SidePaneListWidget(QWidget *parent = nullptr);
  ~SidePaneListWidget() override;

  // The parent id of a folder shortcut's folder, or nothing when it has no shortcut here.
  std::optional<std::uint32_t> listedParentOf(std::uint32_t folderId) const;
  // Where a drop looks up the parents of folders (the window gives what both its panes list);
  // until then the pane knows only its own shortcuts.
  void setFolderParents(FolderTree::ParentOf parentOf) { m_folderParents = std::move(parentOf); }

signals:
  void openHomeFolder();
  void openHomeGroups();
  void folderShortcutItemSelected(const Folder &folder);
  void folderKeyShortcutItemSelected(const FolderKey &folderKey);
  void groupKeyItemSelected(const GroupKey &groupKey);
  void userItemSelected(const User &user);
  void openFolder(const Folder &folder);
  void openFolderKey(const FolderKey &folderKey);
  void openGroupKey(const GroupKey &groupKey);
  void openUser(const User &user);
  void moveDocument(const Document &document, ACE_UINT32 folderId);
  void moveFolder(const Folder &folder, ACE_UINT32 folderId);

public slots:
  void addFolderShortcutItem(const Folder &folder);
  void addFolderKeyShortcutItem(const FolderKey &folderKey);
  void addGroupKeyShortcutItem(const GroupKey &groupKey);
  void addUserShortcutItem(const User &user);
  void updateFolderKeyShortcutItem(const FolderKey &folderKey);
  void renameFolderShortcutItem(const Folder &folder);
  void removeFolderShortcutItem(const Folder &folder);

private slots:
  void open(QListWidgetItem *item);

protected:
  void contextMenuEvent(QContextMenuEvent *event) override;
  QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;
  void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
  void selectionChanged(const QItemSelection &selected, const QItemSelection &deselected) override;

private:
  FolderTree::ParentOf m_folderParents;

  // The first shortcut of the type whose record has the id, or null.
  QListWidgetItem *findShortcut(int type, std::uint32_t id) const;
  // Makes an existing shortcut current, or appends and selects a new one; false when it existed.
  bool selectShortcut(int type, std::uint32_t id);
  void appendShortcut(QListWidgetItem *item);
  // Whether the drag may end here: another list's move of a document or folder.
  bool acceptsDrag(const QDropEvent *event) const;
  // The home folder entry or folder shortcut at the position, or null.
  QListWidgetItem *folderTargetAt(const QPoint &position) const;
  // Brings the current shortcut into view and repaints, once after shortcuts were appended.
  void showAppendedShortcut();

  RecordItemIndex *m_shortcuts;
  // While a new shortcut is made current its showing waits (see appendShortcut).
  bool m_appending = false;
  bool m_showPending = false;
  QPersistentModelIndex m_previousBeforeAppending;  // the current entry before the appending
};
