/*
 * Runs the window in which folders, documents, group keys, users and held keys are browsed and
 * changed. The side pane's selection is the container, and the main pane lists what it holds. A
 * choice in a pane or menu becomes a request; its reply reaches processReply, which signals the
 * panes to add, rename or remove items. Replies are handled while the request is still being sent,
 * and the window can be destroyed meanwhile, so code that goes on after a delivery first checks a
 * QPointer to itself. Folder keys are listed only after their checks pass.
 */
#include "documentbrowserview.h"

#include "gui/dialog/directselect.h"
#include "gui/lib/clocktime.h"
#include "gui/lib/freedmemory.h"
#include "gui/lib/packedrecords.h"
#include "core/documentkeywriter.h"
#include "core/documentrequests.h"
#include "editor/folderdocumentsearchdialog.h"
#include "editor/folderkeydocumentsearchdialog.h"
#include "core/folderkeyreader.h"
#include "core/folderkeywriter.h"
#include "foldertree.h"
#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "documentopening.h"
#include "keyopening.h"
#include "listitemrecords.h"
#include "core/keyrequests.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
#include "network/serverrequest.h"
#include "sessionduration.h"
#include "gui/lib/settings.h"
#include "core/usergrouprequests.h"

#include "deletedocumentrequest.pb.h"
#include "deletefolderrequest.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectfolderkeyreply.pb.h"
#include "selectfolderreply.pb.h"
#include "selectgroupkeyreply.pb.h"
#include "selectuserreply.pb.h"
#include "updatedocumentkeyrequest.pb.h"
#include "updatedocumentrequest.pb.h"
#include "updatefolderrequest.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QApplication>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QTime>
#include <QToolBar>

#include <exception>
#include <functional>

#include "dialog/createdocumentdialog.h"
#include "dialog/createfolderdialog.h"

namespace {

// False means malformed bytes. processReply chains it with its other tests, so a request or reply
// that cannot be read leads to no change in the panes.
template <class Record>
bool parse(Record &record, const std::string &bytes) {
  return record.ParseFromString(bytes);
}

// The descriptor given to a new folder or document: active always, no passcode, no session
// limit, never expiring, every permission of the kind.
template <class Writer>
void writeNewItemDescriptor(Writer &writer, unsigned permissionBits) {
  writer.setActive(true);
  writer.setActiveInJanuary(true);
  writer.setActiveInFebruary(true);
  writer.setActiveInMarch(true);
  writer.setActiveInApril(true);
  writer.setActiveInMay(true);
  writer.setActiveInJune(true);
  writer.setActiveInJuly(true);
  writer.setActiveInAugust(true);
  writer.setActiveInSeptember(true);
  writer.setActiveInOctober(true);
  writer.setActiveInNovember(true);
  writer.setActiveInDecember(true);
  writer.setActiveOnSunday(true);
  writer.setActiveOnMonday(true);
  writer.setActiveOnTuesday(true);
  writer.setActiveOnWednesday(true);
  writer.setActiveOnThursday(true);
  writer.setActiveOnFriday(true);
  writer.setActiveOnSaturday(true);
  // The format gives 12:00 with the morning mark for hour 0. Both ends of the daily span get this
  // same text.
  const std::string midnight = QTime(0, 0).toString(QStringLiteral("h:mm AP")).toStdString();
  writer.setActiveFrom(midnight);
  writer.setActiveTo(midnight);
  writer.setAudit(0, false);
  writer.setPassword(std::string());
  // The argument is a count, not a mask: with a count of 8, bits 0 to 7 are set. Folders and
  // documents pass their own counts.
  for (unsigned bit = 0; bit < permissionBits; ++bit)
    writer.setPermission(bit, true);
  writer.setSessionDuration(0);
  writer.setExpirationDate(DateTimeText::OpenEnd);
  writer.setExpirationAction(0, true);
}

// The writer works on a key record, so a key is filled only to get at its descriptor. The
// descriptor is returned as a copy, because the key ends with the function.
SecurityDescriptor newFolderDescriptor() {
  FolderKey scratch;
  FolderKeyWriter writer(scratch);
  writeNewItemDescriptor(writer, FolderPermission::AllBits);
  return scratch.folder_key_security_descriptor();
}

// Built like the folder's, but through the document key's writer and with the document's own
// number of permissions.
SecurityDescriptor newDocumentDescriptor() {
  DocumentKey scratch;
  DocumentKeyWriter writer(scratch);
  writeNewItemDescriptor(writer, DocumentPermission::AllBits);
  return scratch.document_key_security_descriptor();
}

// "Title<p><small>status</small></p>"
QString titledTip(const QString &title, const QString &status) {
  return QStringLiteral("%1<p><small>%2</small></p>").arg(title, status);
}

}  // namespace

// The actions are made in the initializer list, so m_fileMenu must already exist by then. With the
// window as parent they are deleted along with it. The body fills the menus first, then connects
// the panes, and leaves the item actions disabled until a selection enables them.
DocumentBrowserView::DocumentBrowserView(QWidget *parent)
    : AbstractBrowserView<MainPaneListWidget, SidePaneListWidget>(parent),
      m_newMenu(m_fileMenu->addMenu(tr("New"))),
      m_newFolderAction(new QAction(QIcon(QStringLiteral(":icons/32x32/folder_add.png")), tr("NewFolder"), this)),
      m_newDocumentAction(
          new QAction(QIcon(QStringLiteral(":icons/32x32/document_empty_add.png")), tr("NewDocument"), this)),
      m_openItemAction(new QAction(tr("OpenItem"), this)),
      m_closeAction(new QAction(tr("Close"), this)),
      m_copyItemAction(new QAction(QIcon(QStringLiteral(":icons/32x32/copy.png")), tr("CopyItem"), this)),
      m_pasteItemAction(new QAction(QIcon(QStringLiteral(":icons/32x32/clipboard_paste.png")), tr("PasteItem"), this)),
      m_deleteItemAction(
          new QAction(QIcon(QStringLiteral(":icons/32x32/folder_document_delete.png")), tr("DeleteItem"), this)),
      m_renameItemAction(
          new QAction(QIcon(QStringLiteral(":icons/32x32/folder_document_edit.png")), tr("RenameItem"), this)),
      m_openItemKeyringAction(new QAction(QIcon(QStringLiteral(":icons/32x32/keys.png")), tr("OpenItemKeyring"), this)),
      m_folderDocumentSearchAction(new QAction(QIcon(QStringLiteral(":icons/32x32/magnifying_glass.png")),
                                               tr("FolderDocumentSearchItem"), this)),
      m_aboutAction(new QAction(QObject::tr("AboutVORN"), this)) {
  setupActions();
  setupFailureTable();
  m_sessionDuration = std::make_unique<SessionDuration>(this);

  setTitle(QObject::tr("DocumentBrowserWindowTitle"), QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/folder_document.png")));
  // The clipboard belongs to the whole desktop, so a copy made in another window or program also
  // reaches clipboardChanged.
  connect(QApplication::clipboard(), &QClipboard::changed, this, &DocumentBrowserView::clipboardChanged);
  // These signals are the window's only way of filling the panes from most replies: processReply
  // emits one per record, and the pane's slot does the rest. Document listings are the exception
  // and are handed over whole.
  connect(this, &DocumentBrowserView::addFolderItem, m_mainPane, &MainPaneListWidget::addFolderItem);
  connect(this, &DocumentBrowserView::removeFolderItem, m_mainPane, &MainPaneListWidget::removeFolderItem);
  connect(this, &DocumentBrowserView::renameFolderItem, m_mainPane, &MainPaneListWidget::renameFolderItem);
  connect(this, &DocumentBrowserView::addDocumentItem, m_mainPane, &MainPaneListWidget::addDocumentItem);
  connect(this, &DocumentBrowserView::removeDocumentItem, m_mainPane, &MainPaneListWidget::removeDocumentItem);
  connect(this, &DocumentBrowserView::renameDocumentItem, m_mainPane, &MainPaneListWidget::renameDocumentItem);
  connect(this, &DocumentBrowserView::addGroupKeyItem, m_mainPane, &MainPaneListWidget::addGroupKeyItem);
  connect(this, &DocumentBrowserView::addUserItem, m_mainPane, &MainPaneListWidget::addUserItem);
  connect(this, &DocumentBrowserView::addFolderKeyItem, m_mainPane, &MainPaneListWidget::addFolderKeyItem);
  connect(this, &DocumentBrowserView::addFolderKeyShortcutItem, m_sidePane,
          &SidePaneListWidget::addFolderKeyShortcutItem);
  connect(this, &DocumentBrowserView::updateFolderKeyShortcutItem, m_sidePane,
          &SidePaneListWidget::updateFolderKeyShortcutItem);
  connect(this, &DocumentBrowserView::addDocumentKeyItem, m_mainPane, &MainPaneListWidget::addDocumentKeyItem);
  connect(this, &DocumentBrowserView::updateDocumentKeyItem, m_mainPane, &MainPaneListWidget::updateDocumentKeyItem);
  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));

  connectPanes();

  for (QAction *action :
       {m_newFolderAction, m_newDocumentAction, m_copyItemAction, m_pasteItemAction, m_deleteItemAction,
        m_renameItemAction, m_openItemKeyringAction, m_folderDocumentSearchAction})
    action->setIconVisibleInMenu(true);
  m_newFolderAction->setStatusTip(tr("NewFolderStatusTip"));
  m_newDocumentAction->setStatusTip(tr("NewDocumentStatusTip"));
  m_openItemAction->setStatusTip(tr("OpenItemStatusTip"));
  m_closeAction->setStatusTip(QCoreApplication::translate("QWidget", "CloseStatusTip"));
  m_copyItemAction->setStatusTip(tr("CopyItemStatusTip"));
  m_pasteItemAction->setStatusTip(tr("PasteItemStatusTip"));
  m_deleteItemAction->setStatusTip(tr("DeleteItemStatusTip"));
  m_renameItemAction->setStatusTip(tr("RenameItemStatusTip"));
  m_openItemKeyringAction->setStatusTip(tr("OpenItemKeyringStatusTip"));
  m_folderDocumentSearchAction->setStatusTip(tr("FolderDocumentSearchStatusTip"));
  // Close and About are not in this list: they need no selection and stay usable from the start.
  for (QAction *action :
       {m_newFolderAction, m_newDocumentAction, m_openItemAction, m_copyItemAction, m_pasteItemAction,
        m_deleteItemAction, m_renameItemAction, m_openItemKeyringAction, m_folderDocumentSearchAction})
    action->setEnabled(false);
  // A separator goes in front of the action named, which must already be in that menu;
  // setupActions has put it there.
  m_fileMenu->insertSeparator(m_openItemAction);
  m_fileMenu->insertSeparator(m_closeAction);
  m_editMenu->insertSeparator(m_deleteItemAction);
  m_editMenu->insertSeparator(m_renameItemAction);
  m_editMenu->insertSeparator(m_openItemKeyringAction);
  m_editMenu->insertSeparator(m_folderDocumentSearchAction);
  m_viewMenuAction->setVisible(false);
  m_toolsMenuAction->setVisible(false);

  createToolBars();
}

DocumentBrowserView::~DocumentBrowserView() {
  // The body of the destructor runs before the base classes are torn down, so the window still has
  // its geometry to save. The key is the one the constructor restores from.
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

void DocumentBrowserView::setupActions() {
  // The pane's empty-space menu finds the window's actions by these names.
  m_newFolderAction->setObjectName(QStringLiteral("NewFolder"));
  m_newDocumentAction->setObjectName(QStringLiteral("NewDocument"));
  m_pasteItemAction->setObjectName(QStringLiteral("PasteItem"));

  m_newMenu->addAction(m_newFolderAction);
  m_newMenu->addAction(m_newDocumentAction);
  m_fileMenu->addAction(m_openItemAction);
  m_fileMenu->addAction(m_closeAction);
  m_editMenu->addAction(m_copyItemAction);
  m_editMenu->addAction(m_pasteItemAction);
  m_editMenu->addAction(m_deleteItemAction);
  m_editMenu->addAction(m_renameItemAction);
  m_editMenu->addAction(m_openItemKeyringAction);
  m_editMenu->addAction(m_folderDocumentSearchAction);
  m_helpMenu->addAction(m_aboutAction);

  connect(m_newFolderAction, &QAction::triggered, this, &DocumentBrowserView::newFolder);
  connect(m_newDocumentAction, &QAction::triggered, this, &DocumentBrowserView::newDocument);
  // Item actions go to the main pane, which holds the items; its signals, such as openFolder or
  // deleteDocument, then bring the record back to this window. The empty qOverload picks the slot
  // without arguments, so the checked flag of triggered is dropped.
  connect(m_openItemAction, &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::openItem));
  connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
  connect(m_copyItemAction, &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::copyItem));
  // Paste comes straight to the window, because its target is the side pane's folder and not an
  // item of the main pane.
  connect(m_pasteItemAction, &QAction::triggered, this, &DocumentBrowserView::pasteItem);
  connect(m_deleteItemAction, &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::deleteItem));
  connect(m_renameItemAction, &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::renameItem));
  connect(m_openItemKeyringAction, &QAction::triggered, m_mainPane, qOverload<>(&MainPaneListWidget::openItemKeyring));
  connect(m_folderDocumentSearchAction, &QAction::triggered, this, &DocumentBrowserView::folderDocumentSearch);
  connect(m_aboutAction, &QAction::triggered, this, &AbstractMainWindow::helpAbout);
}

void DocumentBrowserView::connectPanes() {
  SidePaneListWidget *side = m_sidePane;
  // Both panes get the same lookup over both listings, so either can follow a chain of parents
  // that leads from one pane into the other.
  side->setFolderParents(folderParents());
  m_mainPane->setFolderParents(folderParents());
  connect(side, &SidePaneListWidget::folderShortcutItemSelected, this,
          &DocumentBrowserView::folderShortcutItemSelected);
  connect(side, &SidePaneListWidget::folderKeyShortcutItemSelected, this,
          &DocumentBrowserView::folderKeyShortcutItemSelected);
  connect(side, &SidePaneListWidget::groupKeyItemSelected, this, &DocumentBrowserView::groupKeyItemSelected);
  connect(side, &SidePaneListWidget::userItemSelected, this, &DocumentBrowserView::userItemSelected);
  connect(side, &SidePaneListWidget::openHomeFolder, this, &DocumentBrowserView::openHomeFolder);
  connect(side, &SidePaneListWidget::openHomeGroups, this, &DocumentBrowserView::openHomeGroups);
  connect(side, &SidePaneListWidget::openGroupKey, this, &DocumentBrowserView::openGroupKey);
  connect(side, &SidePaneListWidget::openFolder, this, &DocumentBrowserView::openFolder);
  connect(side, &SidePaneListWidget::openUser, this, &DocumentBrowserView::openUser);
  connect(side, &SidePaneListWidget::openFolderKey, this, &DocumentBrowserView::openFolderKey);
  connect(side, &SidePaneListWidget::moveDocument, this,
          qOverload<const Document &, ACE_UINT32>(&DocumentBrowserView::moveDocument));
  connect(side, &SidePaneListWidget::moveFolder, this,
          qOverload<const Folder &, ACE_UINT32>(&DocumentBrowserView::moveFolder));

  MainPaneListWidget *main = m_mainPane;
  connect(main, &MainPaneListWidget::noItemSelected, this, &DocumentBrowserView::noItemSelected);
  connect(main, &MainPaneListWidget::folderItemSelected, this, &DocumentBrowserView::folderItemSelected);
  connect(main, &MainPaneListWidget::documentItemSelected, this, &DocumentBrowserView::documentItemSelected);
  connect(main, &MainPaneListWidget::groupKeyItemSelected, this, &DocumentBrowserView::groupKeyItemSelected);
  connect(main, &MainPaneListWidget::userItemSelected, this, &DocumentBrowserView::userItemSelected);
  connect(main, &MainPaneListWidget::folderKeyItemSelected, this, &DocumentBrowserView::folderKeyItemSelected);
  connect(main, &MainPaneListWidget::documentKeyItemSelected, this, &DocumentBrowserView::documentKeyItemSelected);
  connect(main, &MainPaneListWidget::renameFolder, this, &DocumentBrowserView::renameFolder);
  // The overload without an id moves into the current folder, the one with an id into the folder
  // it names. They must be paired by signature, since the names are the same.
  connect(main, qOverload<const Folder &>(&MainPaneListWidget::moveFolder), this,
          qOverload<const Folder &>(&DocumentBrowserView::moveFolder));
  connect(main, qOverload<const Folder &, ACE_UINT32>(&MainPaneListWidget::moveFolder), this,
          qOverload<const Folder &, ACE_UINT32>(&DocumentBrowserView::moveFolder));
  connect(main, &MainPaneListWidget::openFolder, this, &DocumentBrowserView::openFolder);
  connect(main, &MainPaneListWidget::openFolderKeyring, this, &DocumentBrowserView::openFolderKeyring);
  connect(main, &MainPaneListWidget::openDocumentKeyring, this, &DocumentBrowserView::openDocumentKeyring);
  connect(main, &MainPaneListWidget::deleteFolder, this, &DocumentBrowserView::deleteFolder);
  connect(main, &MainPaneListWidget::openDocument, this, &DocumentBrowserView::openDocument);
  connect(main, &MainPaneListWidget::copyDocument, this, &DocumentBrowserView::copyDocument);
  connect(main, &MainPaneListWidget::deleteDocument, this, &DocumentBrowserView::deleteDocument);
  connect(main, &MainPaneListWidget::renameDocument, this, &DocumentBrowserView::renameDocument);
  connect(main, qOverload<const Document &>(&MainPaneListWidget::moveDocument), this,
          qOverload<const Document &>(&DocumentBrowserView::moveDocument));
  connect(main, qOverload<const Document &, ACE_UINT32>(&MainPaneListWidget::moveDocument), this,
          qOverload<const Document &, ACE_UINT32>(&DocumentBrowserView::moveDocument));
  connect(main, &MainPaneListWidget::openGroupKey, this, &DocumentBrowserView::openGroupKey);
  connect(main, &MainPaneListWidget::openUser, this, &DocumentBrowserView::openUser);
  connect(main, &MainPaneListWidget::openFolderKey, this, &DocumentBrowserView::openFolderKey);
  connect(main, &MainPaneListWidget::openDocumentKey, this, &DocumentBrowserView::openDocumentKey);

  // Shortcuts pass directly from the main pane to the side pane, without a step in this window.
  connect(main, &MainPaneListWidget::addFolderShortcutItem, side, &SidePaneListWidget::addFolderShortcutItem);
  connect(main, &MainPaneListWidget::addGroupKeyShortcutItem, side, &SidePaneListWidget::addGroupKeyShortcutItem);
  connect(main, &MainPaneListWidget::addUserShortcutItem, side, &SidePaneListWidget::addUserShortcutItem);
  // A folder key's shortcut is added by openFolderKey, once the key opened.
  connect(main, &MainPaneListWidget::renameFolderShortcutItem, side, &SidePaneListWidget::renameFolderShortcutItem);
  connect(main, &MainPaneListWidget::removeFolderShortcutItem, side, &SidePaneListWidget::removeFolderShortcutItem);
}

void DocumentBrowserView::createToolBars() {
  // The base's version runs first, so that the actions below are appended to a standard tool bar
  // that exists, after whatever it already holds.
  AbstractBrowserView<MainPaneListWidget, SidePaneListWidget>::createToolBars();
  m_newFolderAction->setToolTip(titledTip(tr("NewFolderToolTip"), tr("NewFolderStatusTip")));
  m_newDocumentAction->setToolTip(titledTip(tr("NewDocumentToolTip"), tr("NewDocumentStatusTip")));
  m_copyItemAction->setToolTip(titledTip(tr("CopyItemToolTip"), tr("CopyItemStatusTip")));
  m_pasteItemAction->setToolTip(titledTip(tr("PasteItemToolTip"), tr("PasteItemStatusTip")));
  m_deleteItemAction->setToolTip(titledTip(tr("DeleteItemToolTip"), tr("DeleteItemStatusTip")));
  m_renameItemAction->setToolTip(titledTip(tr("RenameItemToolTip"), tr("RenameItemStatusTip")));
  m_openItemKeyringAction->setToolTip(titledTip(tr("OpenItemKeyringToolTip"), tr("OpenItemKeyringStatusTip")));
  m_folderDocumentSearchAction->setToolTip(
      titledTip(tr("FolderDocumentSearchToolTip"), tr("FolderDocumentSearchStatusTip")));
  m_standardToolBar->addAction(m_newFolderAction);
  m_standardToolBar->addAction(m_newDocumentAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_copyItemAction);
  m_standardToolBar->addAction(m_pasteItemAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_deleteItemAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_renameItemAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_openItemKeyringAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_folderDocumentSearchAction);
}

// --- state -------------------------------------------------------------------------------------

std::optional<std::uint32_t> DocumentBrowserView::currentFolderId() const {
  // An empty result and id 0 mean different things: 0 is the home folder and a valid target, empty
  // means that no single folder is selected. Callers must test the optional and not the number, or
  // the home folder would be taken for none.
  const QList<QListWidgetItem *> selected = m_sidePane->selectedItems();
  if (selected.size() != 1)
    return std::nullopt;
  const QListWidgetItem *item = selected.first();
  if (item->type() != HomeFolderItemType && item->type() != FolderItemType)
    return std::nullopt;
  // An item without a folder record would yield a default Folder, and so id 0, the home folder.
  return qvariant_cast<Folder>(item->data(FolderDataRole)).folder_id();
}

// Reads the keys from the side pane's items at the time of the call, in row order, and returns
// copies. A folder, group or user among the shortcuts is passed over.
std::vector<FolderKey> DocumentBrowserView::shortcutFolderKeys() const {
  std::vector<FolderKey> keys;
  for (int row = 0; row < m_sidePane->count(); ++row) {
    const QListWidgetItem *item = m_sidePane->item(row);
    if (item->type() == FolderKeyItemType)
      keys.push_back(qvariant_cast<FolderKey>(item->data(FolderKeyDataRole)));
  }
  return keys;
}

// Tells only that the format is offered, not that its bytes can be read; pasteItem finds that out
// when it parses them. The clipboard may have no data at all, hence the null test.
bool DocumentBrowserView::clipboardHoldsDocument() {
  const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
  return data != nullptr && data->hasFormat(QLatin1String(ListItemRecords::DocumentMimeType));
}

// Actions not named in the list keep their state. The selection handlers rely on this where an
// action depends on the other pane.
void DocumentBrowserView::setActionStates(std::initializer_list<std::pair<QAction *, bool>> states) {
  for (const auto &[action, enabled] : states)
    action->setEnabled(enabled);
}

void DocumentBrowserView::clearMainPane() {
  // A long listing's items go back to the system before the next listing fills the pane, so
  // listing a large folder again does not leave the process larger each time.
  constexpr int LongListing = 10000;
  // The count must be taken before clear, after which it is 0. A pane of 10000 items is long, one
  // of 9999 is not.
  const bool wasLong = m_mainPane->count() >= LongListing;
  m_mainPane->hide();
  m_mainPane->clear();
  m_mainPane->show();
  if (wasLong)
    releaseFreedMemory();
}

// Delivers the request as this window's own, by which processReply later knows a listing as its
// own. The outcome is not looked at here; a caller that must act on a failure uses
// deliverOwnRequest itself. The window may be gone on return.
template <class Request>
void DocumentBrowserView::send(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request) {
  deliverOwnRequest(majorOpcode, minorOpcode, request.SerializeAsString());
}

// The two New actions are left as they are, because they depend on the container in the side pane
// and not on the main pane's selection.
void DocumentBrowserView::noItemSelected() {
  setActionStates({{m_openItemAction, false},
                   {m_copyItemAction, false},
                   {m_pasteItemAction, false},
                   {m_deleteItemAction, false},
                   {m_renameItemAction, false},
                   {m_openItemKeyringAction, false}});
  const bool inFolder = currentFolderId().has_value();
  m_folderDocumentSearchAction->setEnabled(inFolder);
  // Paste was switched off above and comes back only with a single folder selected in the side
  // pane and a document on the clipboard.
  if (inFolder)
    m_pasteItemAction->setEnabled(clipboardHoldsDocument());
}

// Paste and search go off while a folder is selected in the main pane: both act on the side pane's
// folder, not on the one marked here.
void DocumentBrowserView::folderItemSelected(const Folder &) {
  setActionStates({{m_newFolderAction, true},
                   {m_newDocumentAction, true},
                   {m_openItemAction, true},
                   {m_copyItemAction, false},
                   {m_pasteItemAction, false},
                   {m_deleteItemAction, true},
                   {m_renameItemAction, true},
                   {m_openItemKeyringAction, true},
                   {m_folderDocumentSearchAction, false}});
}

// The New actions are not named: selecting a document does not change the folder it is listed in,
// so their earlier state still holds.
void DocumentBrowserView::documentItemSelected(const Document &) {
  setActionStates({{m_openItemAction, true},
                   {m_copyItemAction, true},
                   {m_pasteItemAction, false},
                   {m_deleteItemAction, true},
                   {m_renameItemAction, true},
                   {m_openItemKeyringAction, true},
                   {m_folderDocumentSearchAction, false}});
}

// Opening is the one thing this window offers for a group key, a user or a held key. The three
// handlers below share this state.
void DocumentBrowserView::groupKeyItemSelected(const GroupKey &) {
  setActionStates({{m_newFolderAction, false},
                   {m_newDocumentAction, false},
                   {m_openItemAction, true},
                   {m_copyItemAction, false},
                   {m_pasteItemAction, false},
                   {m_deleteItemAction, false},
                   {m_renameItemAction, false},
                   {m_openItemKeyringAction, false},
                   {m_folderDocumentSearchAction, false}});
}

// The argument of groupKeyItemSelected is not read, so an empty key is enough.
void DocumentBrowserView::userItemSelected(const User &) { groupKeyItemSelected(GroupKey()); }

void DocumentBrowserView::folderKeyItemSelected(const FolderKey &) { groupKeyItemSelected(GroupKey()); }

void DocumentBrowserView::documentKeyItemSelected(const DocumentKey &) { groupKeyItemSelected(GroupKey()); }

// The folder is now the container: it can take new items, a paste or a search. The actions that
// need an item of the main pane go off.
void DocumentBrowserView::folderShortcutItemSelected(const Folder &) {
  setActionStates({{m_newFolderAction, true},
                   {m_newDocumentAction, true},
                   {m_openItemAction, false},
                   {m_copyItemAction, false},
                   {m_pasteItemAction, clipboardHoldsDocument()},
                   {m_deleteItemAction, false},
                   {m_renameItemAction, false},
                   {m_openItemKeyringAction, false},
                   {m_folderDocumentSearchAction, true}});
}

// Search needs both the permission in the key and a key that is open now. A key that grants the
// search but has not passed its checks since the last opening gives true and false, so the action
// stays off.
void DocumentBrowserView::folderKeyShortcutItemSelected(const FolderKey &folderKey) {
  setActionStates({{m_newFolderAction, false},
                   {m_newDocumentAction, false},
                   {m_openItemAction, false},
                   {m_copyItemAction, false},
                   {m_pasteItemAction, false},
                   {m_deleteItemAction, false},
                   {m_renameItemAction, false},
                   {m_openItemKeyringAction, false},
                   {m_folderDocumentSearchAction, mayBeSearched(folderKey) && isOpenedFolderKey(folderKey)}});
}

void DocumentBrowserView::clipboardChanged(QClipboard::Mode mode) {
  // Changes of the mouse selection on X11 or of the find buffer on macOS are passed over, since
  // copying and pasting here use the Clipboard mode alone.
  if (mode == QClipboard::Clipboard)
    m_pasteItemAction->setEnabled(clipboardHoldsDocument());
}

// Folder keys and document keys both go through this one guard, with this window as parent.
// openFolderKey goes on only if the answer is true; openDocumentKey does not use the answer.
bool DocumentBrowserView::mayOpen(const std::function<bool()> &check) { return KeyOpening::guarded(this, check); }

// --- listings ----------------------------------------------------------------------------------

void DocumentBrowserView::openFolder(const Folder &folder) {
  // Stops the time limit of a folder key opened earlier, which would otherwise run on against the
  // new listing. The other methods that open a container begin in the same way.
  m_sessionDuration->stop();
  clearMainPane();
  // One flag serves both selects below, so it is reset once, before the first goes out.
  m_listingFailureShown = false;
  const QPointer<DocumentBrowserView> self(this);
  // The folders are asked for first. Their reply is handled within this call, so they are in the
  // pane before the documents are requested.
  send(common::SelectFolder, common::OpenFolder,
       DocumentRequests::selectFoldersOfFolder(registry()->userId(), folder.folder_id()));
  // If the window was destroyed during the delivery, this dangles and only the QPointer, now null,
  // may still be read. Without the return the next line would use the registry and members of a
  // dead object.
  if (!self)
    return;
  send(common::SelectDocument, common::OpenFolder,
       DocumentRequests::selectDocumentsOfFolder(registry()->userId(), folder.folder_id()));
}

void DocumentBrowserView::openHomeFolder() {
  const QPointer<DocumentBrowserView> self(this);
  Folder home;
  // Id 0 is the home folder: top-level folders and documents carry it as their parent, so the
  // ordinary select of openFolder finds them.
  home.set_folder_id(0);
  openFolder(home);
  if (!self)
    return;
  // Copy, paste and search are not named and keep the state the selection handlers gave them. The
  // QPointer is needed here as well, since openFolder returns normally even when the window is
  // gone.
  setActionStates({{m_newFolderAction, true},
                   {m_newDocumentAction, true},
                   {m_openItemAction, false},
                   {m_deleteItemAction, false},
                   {m_renameItemAction, false},
                   {m_openItemKeyringAction, false}});
}

void DocumentBrowserView::openHomeGroups() {
  // Group keys are listed in no folder, so the New actions are switched off once the request has
  // been delivered.
  m_sessionDuration->stop();
  clearMainPane();
  const QPointer<DocumentBrowserView> self(this);
  send(common::SelectGroupKey, common::NoOp, selectGroupKeysOfHolder(registry()->userId()));
  if (!self)
    return;
  setActionStates({{m_newFolderAction, false},
                   {m_newDocumentAction, false},
                   {m_openItemAction, false},
                   {m_deleteItemAction, false},
                   {m_renameItemAction, false},
                   {m_openItemKeyringAction, false}});
}

void DocumentBrowserView::openGroupKey(const GroupKey &groupKey) {
  m_sessionDuration->stop();
  clearMainPane();
  // No QPointer is needed, because nothing of the window is used after this send.
  send(common::SelectUser, common::NoOp,
       selectActiveHomeGroupMembersOtherThan(groupKey.group_key_group_id(), registry()->userId()));
}

void DocumentBrowserView::openUser(const User &user) {
  m_sessionDuration->stop();
  clearMainPane();
  const QPointer<DocumentBrowserView> self(this);
  // What is listed are the keys the logged-on user holds to the other user's top level, not that
  // user's folders themselves. Folder keys are requested before document keys, as in openFolder.
  send(common::SelectFolderKey, common::ListFolderKeys,
       selectHeldKeysToTopFoldersOfUser(user.user_id(), registry()->userId()));
  if (!self)
    return;
  send(common::SelectDocumentKey, common::ListDocumentKeys,
       selectHeldKeysToTopDocumentsOfUser(user.user_id(), registry()->userId()));
}

void DocumentBrowserView::openFolderKey(const FolderKey &folderKey) {
  m_sessionDuration->stop();
  clearMainPane();
  // Until the checks pass, nothing of the key is reachable: no search, no shortcut.
  m_openedFolderKeyFolderId.reset();
  // The menu must follow the reset above, or a search could still be started for the key opened
  // before.
  m_folderDocumentSearchAction->setEnabled(false);
  const QPointer<DocumentBrowserView> self(this);
  // The window can go away during the checks, so self is tested after them. A refusal leaves the
  // pane empty, no folder key marked as opened and no time limit running.
  if (!mayOpen([&] { return KeyOpening::mayOpenFolderKey(this, folderKey); }) || !self)
    return;
  // Set before the shortcut is added, so that a selection of that shortcut already finds the key
  // open when folderKeyShortcutItemSelected asks isOpenedFolderKey.
  m_openedFolderKeyFolderId = folderKey.folder_key_folder_id();
  emit addFolderKeyShortcutItem(folderKey);
  if (!self)
    return;
  // A key may open the folder without granting a search in it, so the action follows the
  // permission and not just the successful checks.
  m_folderDocumentSearchAction->setEnabled(mayBeSearched(folderKey));
  const std::uint32_t folderId = folderKey.folder_key_folder_id();
  // A listing that fails is told: an empty pane alone would say that the folder is empty.
  common::Ercode failure = common::UnsetEr;
  // Delivered directly and not through send, because the result and the failure code are needed.
  // The items are added by processReply during this call; no reply text is asked for here.
  const bool folders = deliverOwnRequest(common::SelectFolderKey, common::ListFolderKeys,
                                         selectHeldKeysToSubfolders(folderId, registry()->userId()).SerializeAsString(),
                                         nullptr, &failure);
  if (!self)
    return;
  if (!folders) {
    // A failure without a code is told as no reply. The return skips the document select, so one
    // failed opening is reported once and starts no time limit.
    KeyOpening::reportUnopenedFolder(this, failure != common::UnsetEr ? failure : common::ServiceNoReplyEr);
    return;
  }
  const bool documents = deliverOwnRequest(
      common::SelectDocumentKey, common::ListDocumentKeys,
      selectHeldKeysToDocumentsOfFolder(folderId, registry()->userId()).SerializeAsString(), nullptr, &failure);
  if (!self)
    return;
  if (!documents) {
    KeyOpening::reportUnopenedFolder(this, failure != common::UnsetEr ? failure : common::ServiceNoReplyEr);
    return;
  }
  // Reached only when both listings came, so the time spent loading is not counted against the
  // key's session.
  m_sessionDuration->start(FolderKeyReader(folderKey).sessionDuration());
}

void DocumentBrowserView::openDocumentKey(const DocumentKey &documentKey) {
  // The guard expects an answer, so the function returns true whatever came of the opening.
  // Nothing here depends on it, and no member is used afterwards, so no QPointer is needed.
  mayOpen([&] {
    KeyOpening::openDocumentKey(this, documentKey);
    return true;
  });
}

void DocumentBrowserView::openDocument(const Document &document) { DocumentOpening::openDocument(this, document); }

// Reply stands first in the template because callers must name it, while Request follows from the
// argument. The method opens no window: it sends the request and speaks up only when the keyring
// could not be read.
template <class Reply, class Request>
void DocumentBrowserView::openKeyring(common::Opcode majorOpcode, common::Opcode minorOpcode, const Request &request,
                                      const std::string &name) {
  const QPointer<DocumentBrowserView> self(this);
  std::string reply;
  common::Ercode failure = common::UnsetEr;
  const bool answered = deliverOwnRequest(majorOpcode, minorOpcode, request.SerializeAsString(), &reply, &failure);
  if (!self)
    return;
  Reply keys;
  // The reply is parsed only to learn whether it is readable. Three ways lead out: a readable
  // answer ends here in silence, an unreadable one becomes a parse error, and no answer keeps its
  // own code or, without one, counts as no reply.
  if (answered && keys.ParseFromString(reply))
    return;
  // The manager opens nothing from such a reply: no keyring at all is no keyring without keys.
  if (answered)
    failure = common::ProtoParseFromStringEr;
  else if (failure == common::UnsetEr)
    failure = common::ServiceNoReplyEr;
  tellUnopenedKeyring(failure, name);
}

void DocumentBrowserView::tellUnopenedKeyring(common::Ercode failure, const std::string &name) {
  // Both texts go in through one call of arg, which fills its places in a single pass. A name that
  // itself contains a percent sign and a digit is therefore left as it is.
  Prompter::warning(this, windowTitle(),
                    tr("OpenKeyringFailedWarning").arg(errorCodeText(failure), QString::fromStdString(name)),
                    QMessageBox::Ok);
}

void DocumentBrowserView::openDocumentKeyring(const Document &document) {
  openKeyring<SelectDocumentKeyReply>(common::SelectDocumentKey, common::OpenDocumentKeyring,
                                      selectDocumentKeyring(document), document.document_name());
}

void DocumentBrowserView::openFolderKeyring(const Folder &folder) {
  openKeyring<SelectFolderKeyReply>(common::SelectFolderKey, common::OpenFolderKeyring, selectFolderKeyring(folder),
                                    folder.folder_name());
}

bool DocumentBrowserView::mayBeSearched(const FolderKey &folderKey) {
  return FolderKeyReader(folderKey).hasPermission(FolderPermission::Search);
}

bool DocumentBrowserView::isOpenedFolderKey(const FolderKey &folderKey) const {
  // An empty optional equals no number, so no key counts as opened while none is, not even one for
  // folder 0. Keys are compared by folder id alone.
  return m_openedFolderKeyFolderId == folderKey.folder_key_folder_id();
}

void DocumentBrowserView::folderDocumentSearch() {
  // The side pane's selection decides the kind of search: a folder leads to a search among
  // documents, a folder key to one among document keys. No selection, or more than one, does
  // nothing.
  const QList<QListWidgetItem *> selected = m_sidePane->selectedItems();
  if (selected.size() != 1)
    return;
  const QListWidgetItem *item = selected.first();
  if (item->type() == HomeFolderItemType || item->type() == FolderItemType) {
    const Folder folder = qvariant_cast<Folder>(item->data(FolderDataRole));
    FolderDocumentSearchDialog dialog(folder, this);
    if (Prompter::exec(dialog) != QDialog::Accepted)
      return;
    const QPointer<DocumentBrowserView> self(this);
    // The choice is held in a local of its own for the loop. Opening one document may destroy the
    // window, which is why self is tested before the next.
    const Documents chosen = dialog.selectedDocuments();
    for (const Document &document : chosen.document()) {
      openDocument(document);
      if (!self)
        return;
    }
  } else if (item->type() == FolderKeyItemType) {
    const FolderKey folderKey = qvariant_cast<FolderKey>(item->data(FolderKeyDataRole));
    // Tested again although the action's state depends on it, because the opened key may have
    // changed since that state was set. No dialog appears for a key that is not open.
    if (!isOpenedFolderKey(folderKey))
      return;
    FolderKeyDocumentSearchDialog dialog(folderKey, this);
    if (Prompter::exec(dialog) != QDialog::Accepted)
      return;
    const QPointer<DocumentBrowserView> self(this);
    const DocumentKeys chosen = dialog.selectedDocumentKeys();
    // Each key's mark is cleared by its opening, and only when its document came.
    for (const DocumentKey &documentKey : chosen.document_key()) {
      openDocumentKey(documentKey);
      if (!self)
        return;
    }
  }
}

// --- changes -----------------------------------------------------------------------------------

void DocumentBrowserView::newFolder() {
  // Taken before the dialog opens, so the new folder goes where the user was when choosing the
  // action, even if the selection changes meanwhile. Without a single selected folder there is no
  // target and no dialog.
  const std::optional<std::uint32_t> folderId = currentFolderId();
  if (!folderId)
    return;
  CreateFolderDialog dialog(this);
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  const QString name = dialog.name();
  // An accepted dialog with an empty name sends nothing. Only the name is tested, so an empty
  // description passes.
  if (name.isEmpty()) {
    Prompter::warning(this, QObject::tr("NewFolder"), QObject::tr("FolderNameIsEmptyWarning"));
    return;
  }
  InsertFolderRequest request;
  Folder *folder = request.mutable_folder();
  folder->set_folder_user_id(registry()->userId());
  folder->set_folder_parent_id(*folderId);
  folder->set_folder_name(name.toStdString());
  folder->set_folder_description(dialog.description().toStdString());
  *folder->mutable_folder_security_descriptor() = newFolderDescriptor();
  // The request has no folder id. The item appears when processReply takes the id from the
  // server's reply and finds the target folder still selected.
  insertFolder(request);
}

void DocumentBrowserView::newDocument() {
  const std::optional<std::uint32_t> folderId = currentFolderId();
  if (!folderId)
    return;
  CreateDocumentDialog dialog(this);
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  const QString name = dialog.name();
  if (name.isEmpty()) {
    Prompter::warning(this, QObject::tr("NewDocument"), QObject::tr("DocumentNameIsEmptyWarning"));
    return;
  }
  InsertDocumentRequest request;
  Document *document = request.mutable_document();
  document->set_document_user_id(registry()->userId());
  document->set_document_folder_id(*folderId);
  document->set_document_name(name.toStdString());
  document->set_document_description(dialog.description().toStdString());
  *document->mutable_document_security_descriptor() = newDocumentDescriptor();
  // The last argument names this insert for a retry: a document called Plan in folder 12 gives
  // document/12/Plan. The same name in the same folder gives the same key, and a different folder
  // or name a new one.
  insertDocument(common::NoOp, request, "document/" + std::to_string(*folderId) + "/" + document->document_name());
}

std::optional<std::string> DocumentBrowserView::askNewName(const QString &title, const QString &label,
                                                           const QString &current, const QString &warningTitle,
                                                           const QString &emptyWarning) {
  QInputDialog dialog(this);
  dialog.setWindowTitle(title);
  dialog.setWindowIcon(QIcon(QStringLiteral(":icons/32x32/edit.png")));
  dialog.setInputMode(QInputDialog::TextInput);
  dialog.setLabelText(label);
  dialog.setTextEchoMode(QLineEdit::Normal);
  dialog.setTextValue(current);
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return std::nullopt;
  // Outer blanks do not count: a name typed with blanks around it is stored without them, and one
  // made only of blanks is warned about. Cancelling returns the same empty result, but without a
  // warning.
  const QString name = dialog.textValue().trimmed();
  if (name.isEmpty()) {
    Prompter::warning(this, warningTitle, emptyWarning);
    return std::nullopt;
  }
  return name.toStdString();
}

// The item keeps its old name until the reply reaches processReply, so a refused rename leaves the
// pane as it was. The dialog starts with the present name, and an unchanged name is sent like any
// other.
void DocumentBrowserView::renameFolder(const Folder &folder) {
  const std::optional<std::string> name =
      askNewName(QObject::tr("RenameFolderDialogWindowTitle"), QObject::tr("NewFolderName:"),
                 QString::fromStdString(folder.folder_name()), QObject::tr("RenameFolder"),
                 QObject::tr("FolderNameIsEmptyWarning"));
  if (!name)
    return;
  // The name alone: the window's copy of the other fields may be older than the server's.
  UpdateFolderRequest request;
  request.mutable_folder()->set_folder_id(folder.folder_id());
  request.mutable_folder()->set_folder_name(*name);
  send(common::UpdateFolder, common::RenameFolder, request);
}

void DocumentBrowserView::renameDocument(const Document &document) {
  const std::optional<std::string> name =
      askNewName(QObject::tr("RenameDocumentDialogWindowTitle"), QObject::tr("NewDocumentName:"),
                 QString::fromStdString(document.document_name()), QObject::tr("RenameDocument"),
                 QObject::tr("DocumentNameIsEmptyWarning"));
  if (!name)
    return;
  // Only the id and the new name are set, as in renameFolder. processReply relies on the name
  // being present before it renames the item.
  UpdateDocumentRequest request;
  request.mutable_document()->set_document_id(document.document_id());
  request.mutable_document()->set_document_name(*name);
  send(common::UpdateDocument, common::RenameDocument, request);
}

// Cancel is the default button, so pressing Enter at once deletes nothing, and closing the box
// counts as Cancel too. The item's name goes into the informative text, apart from the translated
// question.
bool DocumentBrowserView::confirmDeletion(const QString &title, const QString &icon, const QString &text,
                                          const QString &name) {
  QMessageBox box(this);
  box.setWindowTitle(title);
  box.setWindowIcon(QIcon(icon));
  box.setText(text);
  box.setInformativeText(name);
  box.setIcon(QMessageBox::Question);
  box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  box.setDefaultButton(QMessageBox::Cancel);
  return Prompter::exec(box) == QMessageBox::Ok;
}

void DocumentBrowserView::deleteFolder(const Folder &folder) {
  if (!confirmDeletion(QObject::tr("DeleteFolderWindowTitle"), QStringLiteral(":icons/32x32/folder3_delete.png"),
                       QObject::tr("DeleteFolderConfirmation"), QString::fromStdString(folder.folder_name())))
    return;
  // The request carries the whole record and not just the id: processReply takes the folder to
  // remove from the request and does not read the reply.
  DeleteFolderRequest request;
  *request.mutable_folder() = folder;
  send(common::DeleteFolder, common::NoOp, request);
}

// The item leaves the pane only when the reply is handled. After a refusal, or after Cancel in the
// question, it is still listed.
void DocumentBrowserView::deleteDocument(const Document &document) {
  if (!confirmDeletion(QObject::tr("DeleteDocumentWindowTitle"),
                       QStringLiteral(":icons/32x32/document_empty_delete.png"),
                       QObject::tr("DeleteDocumentConfirmation"), QString::fromStdString(document.document_name())))
    return;
  DeleteDocumentRequest request;
  *request.mutable_document() = document;
  send(common::DeleteDocument, common::NoOp, request);
}

void DocumentBrowserView::copyDocument(const Document &document) {
  auto *data = new QMimeData;
  // The clipboard holds the record as it was when copied; a rename made afterwards does not reach
  // it. The clipboard takes ownership of the QMimeData, so it must not be deleted here.
  data->setData(QLatin1String(ListItemRecords::DocumentMimeType),
                QByteArray::fromStdString(document.SerializeAsString()));
  QApplication::clipboard()->setMimeData(data, QClipboard::Clipboard);
}

void DocumentBrowserView::pasteItem() {
  const QMimeData *data = QApplication::clipboard()->mimeData(QClipboard::Clipboard);
  // The clipboard can change between the last update of the action and this call, so the format is
  // checked again.
  if (data == nullptr || !data->hasFormat(QLatin1String(ListItemRecords::DocumentMimeType)))
    return;
  const QByteArray bytes = data->data(QLatin1String(ListItemRecords::DocumentMimeType));
  Document copied;
  // The format name does not prove that the bytes are a document record. Unreadable bytes are
  // logged and nothing is sent.
  if (!copied.ParseFromArray(bytes.constData(), bytes.size())) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: document.ParseFromString() error \n")));
    return;
  }
  const std::optional<std::uint32_t> folderId = currentFolderId();
  if (!folderId)
    return;
  // Plan pasted at five past two in the afternoon becomes Plan - Copy (14:05:00.000). The
  // milliseconds keep quick pastes of the same document apart by name.
  const QString name = QStringLiteral("%1 - Copy (%2)")
                           .arg(QString::fromStdString(copied.document_name()),
                                ClockTime::currentDateTime().time().toString(QStringLiteral("hh:mm:ss.zzz")));
  InsertDocumentRequest request;
  Document *document = request.mutable_document();
  // This is the source's id: the CopyDocument request names with it the document to copy.
  // processReply replaces it with the new document's id from the reply before the copy is listed.
  document->set_document_id(copied.document_id());
  document->set_document_user_id(registry()->userId());
  document->set_document_folder_id(*folderId);
  document->set_document_name(name.toStdString());
  // Each paste names its copy anew: a retry is known by the document and the folder.
  insertDocument(common::CopyDocument, request,
                 "copy/" + std::to_string(copied.document_id()) + "/" + std::to_string(*folderId));
}

void DocumentBrowserView::moveDocument(const Document &document) {
  // Folder 0 is a valid target and passes, since the optional is tested and not the id. Without a
  // single selected folder nothing is moved.
  if (const std::optional<std::uint32_t> folderId = currentFolderId())
    moveDocument(document, *folderId);
}

void DocumentBrowserView::moveDocument(const Document &document, ACE_UINT32 folderId) {
  // The folder alone; the window lists the moved document from the record it was moved from.
  UpdateDocumentRequest request;
  request.mutable_document()->set_document_id(document.document_id());
  request.mutable_document()->set_document_folder_id(folderId);
  // Must be set before the send, because the reply is handled within it, and movedDocument then
  // needs the full record. The request has only two fields, too few to show an item. The folder is
  // changed to the new one at once, so the listed record is right.
  m_movedDocument = document;
  m_movedDocument.set_document_folder_id(folderId);
  const QPointer<DocumentBrowserView> self(this);
  send(common::UpdateDocument, common::MoveDocument, request);
  // The record serves this one delivery. If the window was destroyed meanwhile, the member is gone
  // too and must not be touched.
  if (!self.isNull())
    m_movedDocument.Clear();
}

void DocumentBrowserView::moveFolder(const Folder &folder) {
  // The same rule as for documents: the side pane's one selected folder is the target, and without
  // it nothing happens.
  if (const std::optional<std::uint32_t> folderId = currentFolderId())
    moveFolder(folder, *folderId);
}

std::optional<Document> DocumentBrowserView::movedDocument(const Document &sent, bool own) const {
  // Only a move sent from this window, and of this very document, may use the kept record. For a
  // move from elsewhere the request tells just the ids, so the record is read from the server.
  if (own && m_movedDocument.document_id() == sent.document_id())
    return m_movedDocument;
  SelectDocumentReply stored;
  // Exactly one row is accepted. A failed read or a document that is not found yields nothing, and
  // processReply then adds no item.
  if (!directSelect(common::SelectDocument,
                    DocumentRequests::selectListedDocument(registry()->userId(), sent.document_id()), &stored) ||
      stored.document_size() != 1)
    return std::nullopt;
  return stored.document(0);
}

std::optional<Folder> DocumentBrowserView::movedFolder(const Folder &sent, bool own) const {
  // Follows movedDocument: the kept record for the window's own move, otherwise a direct read that
  // must bring exactly one folder.
  if (own && m_movedFolder.folder_id() == sent.folder_id())
    return m_movedFolder;
  SelectFolderReply stored;
  if (!directSelect(common::SelectFolder, DocumentRequests::selectListedFolder(registry()->userId(), sent.folder_id()),
                    &stored) ||
      stored.folder_size() != 1)
    return std::nullopt;
  return stored.folder(0);
}

FolderTree::ParentOf DocumentBrowserView::folderParents() const {
  // The function looks the parent up when it is called, so it follows later changes in the
  // listings. The main pane is asked first, then the side pane; an empty result means that neither
  // knows the folder. It holds a plain pointer to the window and must not outlive it.
  return [this](std::uint32_t folderId) {
    if (const std::optional<std::uint32_t> parent = m_mainPane->listedParentOf(folderId))
      return parent;
    return m_sidePane->listedParentOf(folderId);
  };
}

// With folder 8 in folder 5 and folder 9 in folder 8, moving 5 into 9 ends here without a message,
// because the way up from 9 passes through 5. Moving 9 into 5 goes ahead.
void DocumentBrowserView::moveFolder(const Folder &folder, ACE_UINT32 folderId) {
  // Not into itself nor beneath itself, as far as this window's listings show.
  if (FolderTree::liesWithin(folderId, folder.folder_id(), folderParents()))
    return;
  UpdateFolderRequest request;
  request.mutable_folder()->set_folder_id(folder.folder_id());
  request.mutable_folder()->set_folder_parent_id(folderId);
  // Kept for movedFolder while the request is under way, as m_movedDocument is for documents, and
  // cleared afterwards under the same check.
  m_movedFolder = folder;
  m_movedFolder.set_folder_parent_id(folderId);
  const QPointer<DocumentBrowserView> self(this);
  send(common::UpdateFolder, common::MoveFolder, request);
  if (!self.isNull())
    m_movedFolder.Clear();
}

// --- the bus -----------------------------------------------------------------------------------

void DocumentBrowserView::receiveEvent(common::Evcode majorEvcode, common::Evcode, const std::string &) {
  // The clock tick drives the time limit of an opened folder key; other events are ignored.
  if (majorEvcode == common::ClockTick)
    m_sessionDuration->tick();
}

// Only selects are named here. Replies to inserts, updates and deletions fall under default and
// are handled whichever window sent them, so a change made elsewhere also shows in this one.
bool DocumentBrowserView::isListingReply(common::Opcode majorOpcode) {
  switch (majorOpcode) {
  case common::SelectDocumentKey:
  case common::SelectDocument:
  case common::SelectFolderKey:
  case common::SelectFolder:
  case common::SelectGroupKey:
  case common::SelectUser:
    return true;
  default:
    return false;
  }
}

// Failed replies change nothing here (receiveError is the base's, with the failure table). A
// listing goes only to the window whose request it answers, which is still inside the emission
// of that request.
void DocumentBrowserView::processReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                       const std::string &request, const std::string &reply) {
  // Without this test, a listing asked for by another browser window would be added to this
  // window's pane as well.
  if (isListingReply(majorOpcode) && !isOwnRequest(majorOpcode, minorOpcode, request))
    return;

  switch (majorOpcode) {
  case common::DeleteDocument: {
    DeleteDocumentRequest sent;
    // The sent request names the document to remove; the reply is not read. Which folder is
    // selected does not matter here.
    if (minorOpcode == common::NoOp && parse(sent, request))
      emit removeDocumentItem(sent.document());
    break;
  }
  case common::DeleteFolder: {
    DeleteFolderRequest sent;
    if (minorOpcode == common::NoOp && parse(sent, request))
      emit removeFolderItem(sent.folder());
    break;
  }
  case common::InsertDocument: {
    InsertDocumentRequest sent;
    InsertDocumentReply answer;
    const std::optional<std::uint32_t> folderId = currentFolderId();
    // Only an insert into the folder now selected is listed: with folder 7 selected, a document
    // put into folder 4 adds nothing. The minor opcode is not tested, so new documents and pasted
    // copies both come through here.
    if (!folderId || !parse(sent, request) || !parse(answer, reply) ||
        sent.document().document_folder_id() != *folderId)
      break;
    // The item is the record as sent, with the id the server gave it. For a copy this overwrites
    // the source's id, which the request carried; otherwise two items would answer to the same
    // document.
    Document document = sent.document();
    document.set_document_id(answer.document().document_id());
    emit addDocumentItem(document);
    break;
  }
  case common::InsertFolder: {
    InsertFolderRequest sent;
    InsertFolderReply answer;
    const std::optional<std::uint32_t> folderId = currentFolderId();
    // Differs from documents in that the minor opcode must be NoOp. The parent must again be the
    // selected folder, with 0 for the home folder.
    if (minorOpcode != common::NoOp || !folderId || !parse(sent, request) || !parse(answer, reply) ||
        sent.folder().folder_parent_id() != *folderId)
      break;
    Folder folder = sent.folder();
    folder.set_folder_id(answer.folder().folder_id());
    emit addFolderItem(folder);
    break;
  }
  case common::SelectDocumentKey: {
    SelectDocumentKeyReply answer;
    // A keyring request has the same major opcode and is also this window's own. The minor opcode
    // keeps its keys out of the pane.
    if (minorOpcode == common::ListDocumentKeys && parse(answer, reply))
      for (const DocumentKey &key : answer.document_key())
        emit addDocumentKeyItem(key);
    break;
  }
  case common::SelectDocument: {
    if (minorOpcode != common::OpenFolder)
      break;
    // The documents go to the pane in one call and not by a signal for each, unlike the other
    // listings. A reply that cannot be read gives no value, and the pane stays as it is.
    if (std::optional<std::vector<PackedRecords::ListedDocument>> documents = PackedRecords::listedDocuments(reply))
      m_mainPane->takeDocumentItems(*documents);
    break;
  }
  case common::SelectFolderKey: {
    SelectFolderKeyReply answer;
    if (minorOpcode == common::ListFolderKeys && parse(answer, reply))
      for (const FolderKey &key : answer.folder_key()) {
        // A listed key goes two ways: as an item into the main pane, and to the side pane, where a
        // shortcut made from an older copy of the key can be brought up to date.
        emit addFolderKeyItem(key);
        emit updateFolderKeyShortcutItem(key);
      }
    break;
  }
  case common::SelectFolder: {
    SelectFolderReply answer;
    // Folders reach the pane one by one through the same signal that lists a newly created folder.
    if (minorOpcode == common::OpenFolder && parse(answer, reply))
      for (const Folder &folder : answer.folder())
        emit addFolderItem(folder);
    break;
  }
  case common::SelectGroupKey: {
    SelectGroupKeyReply answer;
    if (minorOpcode == common::NoOp && parse(answer, reply))
      for (const GroupKey &groupKey : answer.group_key())
        emit addGroupKeyItem(groupKey);
    break;
  }
  case common::SelectUser: {
    SelectUserReply answer;
    // The logged-on user is left out here too, whatever the select returned.
    if (minorOpcode == common::NoOp && parse(answer, reply))
      for (const User &user : answer.user())
        if (user.user_id() != registry()->userId())
          emit addUserItem(user);
    break;
  }
  case common::UpdateDocumentKey: {
    UpdateDocumentKeyRequest sent;
    // This is no listing, so the update may come from any window. The item takes the key as it was
    // sent in the request.
    if (minorOpcode == common::OpenDocumentKey && parse(sent, request))
      emit updateDocumentKeyItem(sent.document_key());
    break;
  }
  case common::UpdateDocument: {
    UpdateDocumentRequest sent;
    if (!parse(sent, request))
      break;
    // A rename request without a name is passed over; it would otherwise hand an empty name to the
    // item.
    if (minorOpcode == common::RenameDocument) {
      if (sent.document().has_document_name())
        emit renameDocumentItem(sent.document());
    } else if (minorOpcode == common::MoveDocument) {
      if (const std::optional<std::uint32_t> folderId = currentFolderId()) {
        // With folder 4 selected, a document moved to folder 9 is taken out of the pane, and one
        // moved to 4 is added if its record can be had. A move from 7 to 9 also signals a removal,
        // for a document that was not listed here.
        if (sent.document().document_folder_id() != *folderId)
          emit removeDocumentItem(sent.document());
        else if (const std::optional<Document> moved =
                     movedDocument(sent.document(), isOwnRequest(majorOpcode, minorOpcode, request)))
          emit addDocumentItem(*moved);
      }
    }
    break;
  }
  case common::UpdateFolder: {
    UpdateFolderRequest sent;
    if (!parse(sent, request))
      break;
    if (minorOpcode == common::RenameFolder) {
      if (sent.folder().has_folder_name())
        emit renameFolderItem(sent.folder());
    } else if (minorOpcode == common::MoveFolder) {
      const std::optional<std::uint32_t> folderId = currentFolderId();
      // When the selected folder itself is moved, the pane stays as it is: it shows what the
      // folder holds, and that has not changed. For folder 4 moved under 9 while 4 is selected,
      // the parent test below would otherwise signal a removal.
      if (folderId && sent.folder().folder_id() != *folderId) {
        // The new parent decides as it does for documents: a folder moved elsewhere leaves the
        // pane, and one moved into the selected folder is listed from movedFolder.
        if (sent.folder().folder_parent_id() != *folderId)
          emit removeFolderItem(sent.folder());
        else if (const std::optional<Folder> moved =
                     movedFolder(sent.folder(), isOwnRequest(majorOpcode, minorOpcode, request)))
          emit addFolderItem(*moved);
      }
    }
    break;
  }
  default:
    break;
  }
}
