#pragma once

#include "gui/widgets/abstractbrowserview.h"
#include "mainpanelistwidget.h"
#include "model/recordmetatypes.h"
#include "sidepanelistwidget.h"
#include "writereadback.h"

#include <ace/Basic_Types.h>

#include <QClipboard>

#include <initializer_list>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class InsertDocumentRequest;
class InsertFolderRequest;
class QAction;
class QMenu;
class SessionDuration;

// The document browser: the user's own folders and documents, the user's groups and their
// members, and what other users share through folder and document keys. The side pane holds
// the home folder, the home groups and the shortcuts opened in this window; the main pane
// shows what was opened last. Lists come from the server's replies; changes go as inserts,
// updates and deletes, and every open browser follows the replies of them. A refused change is
// told with its reason; one whose reply was lost is read back (WriteReadBack), and the window
// follows and tells what the server holds.
class DocumentBrowserView : public AbstractBrowserView<MainPaneListWidget, SidePaneListWidget> {
  Q_OBJECT

public:
  explicit DocumentBrowserView(QWidget *parent = nullptr);
  ~DocumentBrowserView() override;

  // The folder shown: the side pane's single selected entry when it is the home folder (0)
  // or a folder shortcut; none otherwise.
  std::optional<std::uint32_t> currentFolderId() const;

  // The folder keys of the side pane's shortcuts, in order.
  std::vector<FolderKey> shortcutFolderKeys() const;

signals:
  void addFolderItem(const Folder &folder);
  void removeFolderItem(const Folder &folder);
  void renameFolderItem(const Folder &folder);
  void addDocumentItem(const Document &document);
  void removeDocumentItem(const Document &document);
  void renameDocumentItem(const Document &document);
  void addGroupKeyItem(const GroupKey &groupKey);
  void addUserItem(const User &user);
  void addFolderKeyItem(const FolderKey &folderKey);
  void addFolderKeyShortcutItem(const FolderKey &folderKey);
  void updateFolderKeyShortcutItem(const FolderKey &folderKey);
  void addDocumentKeyItem(const DocumentKey &documentKey);
  void updateDocumentKeyItem(const DocumentKey &documentKey);

public slots:
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
  void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), const std::string &reply = std::string()) override;

  void openHomeFolder();
  void openHomeGroups();
  void newFolder();
  void noItemSelected();
  void folderItemSelected(const Folder &folder);
  void folderShortcutItemSelected(const Folder &folder);
  void folderKeyShortcutItemSelected(const FolderKey &folderKey);
  void documentItemSelected(const Document &document);
  void groupKeyItemSelected(const GroupKey &groupKey);
  void userItemSelected(const User &user);
  void folderKeyItemSelected(const FolderKey &folderKey);
  void documentKeyItemSelected(const DocumentKey &documentKey);
  void openFolder(const Folder &folder);
  void deleteFolder(const Folder &folder);
  void renameFolder(const Folder &folder);
  void openFolderKeyring(const Folder &folder);
  void moveFolder(const Folder &folder);
  void moveFolder(const Folder &folder, ACE_UINT32 folderId);
  void newDocument();
  void openDocument(const Document &document);
  void copyDocument(const Document &document);
  void pasteItem();
  void deleteDocument(const Document &document);
  void renameDocument(const Document &document);
  void openDocumentKeyring(const Document &document);
  void moveDocument(const Document &document);
  void moveDocument(const Document &document, ACE_UINT32 folderId);
  void openGroupKey(const GroupKey &groupKey);
  void openUser(const User &user);
  void openFolderKey(const FolderKey &folderKey);
  void openDocumentKey(const DocumentKey &documentKey);
  void clipboardChanged(QClipboard::Mode mode);
  void folderDocumentSearch();

protected:
  void createToolBars() override;

private:
  void setupActions();
  void connectPanes();
  // Empties the main pane for a new listing.
  void clearMainPane();
  // Sets the listed actions; an action paired with nothing is left as it is.
  void setActionStates(std::initializer_list<std::pair<QAction *, bool>> states);
  // Whether the clipboard holds a copied document.
  static bool clipboardHoldsDocument();
  // Asks for a new name; the trimmed text, or nothing when cancelled or left blank (a blank
  // name is refused with a warning titled warningTitle).
  std::optional<std::string> askNewName(const QString &title, const QString &label, const QString &current,
                                        const QString &warningTitle, const QString &emptyWarning);
  // Whether the user confirmed a deletion.
  bool confirmDeletion(const QString &title, const QString &icon, const QString &text, const QString &name);
  template <class Request>
  void send(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request);
  // Asks the keyring manager for the keyring of the folder or document named name; a select
  // refused, unanswered or unreadable is told over this window, which asked.
  template <class Reply, class Request>
  void openKeyring(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request,
                   const std::string &name);
  void tellUnopenedKeyring(common::Ercode failure, const std::string &name);
  // The window's writes and their failures (documentbrowserwrites.cpp).
  // Sends a request of the window's own: NoEr when it was carried out, else the code of its
  // failed reply (UnsetEr when none came).
  template <class Request>
  common::Ercode sendForOutcome(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request);
  // Sends a new folder or document (a pasted copy too) so that neither a lost reply nor a
  // retry makes a second one (WriteReadBack::insert); the key names what it asks for.
  void insertFolder(const InsertFolderRequest &request);
  void insertDocument(common::Opcode minorOpcode, const InsertDocumentRequest &request, const std::string &key);
  // How the window answers its failed changes: a refusal is told with its reason; a rename,
  // move or deletion whose reply was lost is read back by the record's id and the lists follow
  // what the server holds (an insert settles its own).
  void setupFailureTable();
  void settleLostFolderChange(const Failure &failure);
  void settleLostDocumentChange(const Failure &failure);
  // The name a change of the window's own names its folder or document by: the new name of a
  // rename, the listed name of the item a move is sending (a move carries no name).
  QString changedName(const Folder &sent) const;
  QString changedName(const Document &sent) const;
  // Whether a reply fills the main pane: those the window acts on only when it asked for them.
  static bool isListingReply(common::Opcode majorOpcode);
  // Runs a key check; a check that throws counts as a refusal, of which the user is told.
  bool mayOpen(const std::function<bool()> &check);
  // Whether a folder key lets its holder search the folder's documents.
  static bool mayBeSearched(const FolderKey &folderKey);
  // Whether the key is the folder key that last opened in this window (checks and passcode
  // passed): only such a key gets a shortcut and may be searched.
  bool isOpenedFolderKey(const FolderKey &folderKey) const;
  // The parents of folders as this window lists them: the main pane's items first (the newest
  // listing), then the side pane's shortcuts.
  FolderTree::ParentOf folderParents() const;
  // The whole record of a document or folder that a move took into the folder shown, for its
  // list: the one this window moved (own), else as the server holds it; nothing when it
  // cannot be read. A move names only the record and its new place.
  std::optional<Document> movedDocument(const Document &sent, bool own) const;
  std::optional<Folder> movedFolder(const Folder &sent, bool own) const;

  QMenu *m_newMenu;
  QAction *m_newFolderAction;
  QAction *m_newDocumentAction;
  QAction *m_openItemAction;
  QAction *m_closeAction;
  QAction *m_copyItemAction;
  QAction *m_pasteItemAction;
  QAction *m_deleteItemAction;
  QAction *m_renameItemAction;
  QAction *m_openItemKeyringAction;
  QAction *m_folderDocumentSearchAction;
  QAction *m_aboutAction;
  std::unique_ptr<SessionDuration> m_sessionDuration;
  // Whether the failure of the folder's listing shown now was told (once for its two selects).
  bool m_listingFailureShown = false;
  // The folder of the folder key that last opened; none while a key's checks run or refused.
  std::optional<std::uint32_t> m_openedFolderKeyFolderId;
  // The record of this window's move under way, in its new place.
  Document m_movedDocument;
  Folder m_movedFolder;
};
