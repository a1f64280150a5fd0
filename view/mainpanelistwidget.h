#pragma once

#include "gui/widgets/abstractpanes.h"
#include "foldertree.h"
#include "gui/lib/packedrecords.h"
#include "model/recordmetatypes.h"

#include <ace/Basic_Types.h>

#include <QPoint>

#include <vector>

class QAction;
class QListWidgetItem;
class RecordItemIndex;

// The right-hand list of the document browser: the contents of whatever the window opened
// last (folders and documents, keys, group keys or users), one item per record with the
// record inside. It sends nothing itself: the window fills it through its slots and acts
// on its signals.
class MainPaneListWidget : public AbstractMainPaneListWidget {
  Q_OBJECT

public:
  explicit MainPaneListWidget(QWidget *parent = nullptr);
  ~MainPaneListWidget() override;

  // The parent id of a listed folder item, or nothing when the folder is not listed here.
  std::optional<std::uint32_t> listedParentOf(std::uint32_t folderId) const;
  // Where a drop looks up the parents of folders (the window gives what both its panes list);
  // until then the pane knows only its own items.
  void setFolderParents(FolderTree::ParentOf parentOf) { m_folderParents = std::move(parentOf); }

signals:
  void noItemSelected();
  void folderItemSelected(const Folder &folder);
  void documentItemSelected(const Document &document);
  void groupKeyItemSelected(const GroupKey &groupKey);
  void userItemSelected(const User &user);
  void folderKeyItemSelected(const FolderKey &folderKey);
  void documentKeyItemSelected(const DocumentKey &documentKey);

  void addFolderShortcutItem(const Folder &folder);
  void addGroupKeyShortcutItem(const GroupKey &groupKey);
  void addUserShortcutItem(const User &user);
  void addFolderKeyShortcutItem(const FolderKey &folderKey);
  void removeFolderShortcutItem(const Folder &folder);
  void renameFolderShortcutItem(const Folder &folder);

  void openFolder(const Folder &folder);
  void deleteFolder(const Folder &folder);
  void renameFolder(const Folder &folder);
  void openFolderKeyring(const Folder &folder);
  void moveFolder(const Folder &folder);
  void moveFolder(const Folder &folder, ACE_UINT32 folderId);
  void openDocument(const Document &document);
  void copyDocument(const Document &document);
  void deleteDocument(const Document &document);
  void renameDocument(const Document &document);
  void openDocumentKeyring(const Document &document);
  void moveDocument(const Document &document);
  void moveDocument(const Document &document, ACE_UINT32 folderId);
  void openGroupKey(const GroupKey &groupKey);
  void openUser(const User &user);
  void openFolderKey(const FolderKey &folderKey);
  void openDocumentKey(const DocumentKey &documentKey);

public slots:
  // The window's menu actions: each acts on the single selected item.
  void openItem();
  void copyItem();
  void deleteItem();
  void renameItem();
  void openItemKeyring();

  // Fed by the window.
  void addFolderItem(const Folder &folder);
  void addDocumentItem(const Document &document);
  // Lists the documents of a listing that are not listed yet, as addDocumentItem does each,
  // taking their names and packed records out of the list given (which is left with emptied
  // ones) instead of copying them.
  void takeDocumentItems(std::vector<PackedRecords::ListedDocument> &documents);
  void addGroupKeyItem(const GroupKey &groupKey);
  void addUserItem(const User &user);
  void addFolderKeyItem(const FolderKey &folderKey);
  void addDocumentKeyItem(const DocumentKey &documentKey);
  void removeFolderItem(const Folder &folder);
  void removeDocumentItem(const Document &document);
  void renameFolderItem(const Folder &folder);
  void renameDocumentItem(const Document &document);
  void updateDocumentKeyItem(const DocumentKey &documentKey);

private slots:
  void itemSelectionChanged();
  void openItem(QListWidgetItem *item);
  void copyItem(QListWidgetItem *item);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  void dragEnterEvent(QDragEnterEvent *event) override;
  void dragMoveEvent(QDragMoveEvent *event) override;
  void dropEvent(QDropEvent *event) override;

private:
  // The single selected item, or null.
  QListWidgetItem *singleSelectedItem() const;
  // The first item of the type whose record has the id, or null.
  QListWidgetItem *findItem(int type, std::uint32_t id) const;
  void deleteItem(QListWidgetItem *item);
  void renameItem(QListWidgetItem *item);
  void openItemKeyring(QListWidgetItem *item);
  // Emits the folder signal with a folder item's record, the document signal with a document
  // item's; nothing for any other item.
  using FolderSignal = void (MainPaneListWidget::*)(const Folder &);
  using DocumentSignal = void (MainPaneListWidget::*)(const Document &);
  void emitForFolderOrDocument(QListWidgetItem *item, FolderSignal folderSignal, DocumentSignal documentSignal);
  // The key rule shared by folder keys and document keys.
  void addKeyItem(int type, std::uint32_t id, std::uint32_t conditions, bool unopened, const QString &text,
                  const QString &icon, int role, const QVariant &record);
  void beginDrag();
  // The menu offered on empty space: the window's paste, new-folder and new-document actions.
  void showWindowActionsMenu(const QPoint &globalPosition);

  FolderTree::ParentOf m_folderParents;
  QAction *m_openAction;
  QAction *m_copyAction;
  QAction *m_deleteAction;
  QAction *m_renameAction;
  QAction *m_openKeyringAction;
  QPoint m_pressPosition;
  RecordItemIndex *m_items;
};
