/*
 * Shows records as list items of six kinds and turns what the user does with them into signals.
 * The window fills the list through the add, remove, rename and update slots, which look items up
 * by type and id in m_items so that a record is not listed twice. Selecting, activating, choosing
 * from the context menu or dropping reads the record back out of the item and emits it; nothing is
 * opened, deleted or moved here. Rows leave or change when the window calls the matching slot
 * afterwards. The five menu actions are shared by every kind of item, so contextMenuEvent sets
 * them up anew each time.
 */
#include "mainpanelistwidget.h"

#include "core/documentkeyreader.h"
#include "core/documentkeyvalidator.h"
#include "core/folderkeyreader.h"
#include "core/folderkeyvalidator.h"
#include "gui/bus/eventcodes.h"
#include "listitemrecords.h"
#include "recorditemindex.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

using namespace ListItemRecords;

namespace {

// The folder of a document item's record, read from a packed record without unpacking it; 0
// when the record does not read, as for the empty record.
std::uint32_t documentFolderId(const QListWidgetItem *item) {
  // Document items can be of two kinds: a packed one gives up the single field, any other goes
  // through recordOf, which hands over a whole Document.
  if (const auto *packed = dynamic_cast<const PackedRecordItem *>(item))
    return packed->uint32Field(Document::kDocumentFolderIdFieldNumber).value_or(0);
  return recordOf<Document>(item, DocumentDataRole).document_folder_id();
}

}  // namespace

namespace {

// On the weight scale of Qt 5, 50 is a normal font and 75 a bold one; addKeyItem and
// updateDocumentKeyItem both use them to mark unopened keys.
constexpr int NormalWeight = 50;
constexpr int BoldWeight = 75;

// The conditions that leave a listed key drawn disabled.
constexpr std::uint32_t UnusableConditions =
    KeyNotActive | MonthNotActive | DayNotActive | OutsideActiveHours | NoPermission;

// The serialized form may contain zero bytes; fromStdString copies by length, so they survive the
// step into the QByteArray.
template <class Record>
QByteArray serialized(const Record &record) {
  return QByteArray::fromStdString(record.SerializeAsString());
}

// Appends the actions to an empty menu, a separator between each two.
void addSeparated(QMenu &menu, std::initializer_list<QAction *> actions) {
  // The first action meets an empty menu and so gets no separator before it: a folder's four
  // actions give three separators, with none at either end.
  for (QAction *action : actions) {
    if (!menu.isEmpty())
      menu.addSeparator();
    menu.addAction(action);
  }
}

// Looks only at the formats on offer, which is cheap enough for every drag move; the record itself
// is parsed in dropEvent.
bool holdsItemRecord(const QMimeData *data) {
  return data->hasFormat(QLatin1String(DocumentMimeType)) || data->hasFormat(QLatin1String(FolderMimeType));
}

}  // namespace

// The actions and the item index get this widget as parent, so Qt deletes them with it. The
// actions are not connected to slots here: contextMenuEvent gives each a code as its data and acts
// on the one chosen.
MainPaneListWidget::MainPaneListWidget(QWidget *parent)
    : AbstractMainPaneListWidget(parent),
      m_openAction(new QAction(QCoreApplication::translate("DocumentBrowserView", "OpenItem"), this)),
      m_copyAction(new QAction(QIcon(QStringLiteral(":icons/32x32/copy.png")),
                               QCoreApplication::translate("DocumentBrowserView", "CopyItem"), this)),
      m_deleteAction(new QAction(QIcon(QStringLiteral(":icons/32x32/folder_document_delete.png")),
                                 QCoreApplication::translate("DocumentBrowserView", "DeleteItem"), this)),
      m_renameAction(new QAction(QIcon(QStringLiteral(":icons/32x32/folder_document_edit.png")),
                                 QCoreApplication::translate("DocumentBrowserView", "RenameItem"), this)),
      m_openKeyringAction(new QAction(QIcon(QStringLiteral(":icons/32x32/keys.png")),
                                      QCoreApplication::translate("DocumentBrowserView", "OpenItemKeyring"), this)),
      m_items(new RecordItemIndex(this)) {
  for (QAction *action : {m_openAction, m_copyAction, m_deleteAction, m_renameAction, m_openKeyringAction})
    action->setIconVisibleInMenu(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  // Every item is one line of text beside an icon of one size: the list is laid out from one
  // item's size rather than by measuring every name, which in a folder of many documents took
  // longer than filling the list.
  setUniformItemSizes(true);
  setDragEnabled(true);
  setAcceptDrops(true);
  setDropIndicatorShown(true);
  setDragDropMode(QAbstractItemView::DragDrop);
  // The lookup used until setFolderParents replaces it. It captures this widget, so a copy of it
  // must not be called once the widget is gone.
  m_folderParents = [this](std::uint32_t folderId) { return listedParentOf(folderId); };
  // The slot has the same name as the QListWidget signal and hides it within this class, so the
  // class written before the name decides which of the two is meant.
  connect(this, &QListWidget::itemSelectionChanged, this, &MainPaneListWidget::itemSelectionChanged);
  // openItem also exists without arguments, hence the explicit choice of the overload that takes
  // the activated item.
  connect(this, &QListWidget::itemActivated, this, qOverload<QListWidgetItem *>(&MainPaneListWidget::openItem));
}

MainPaneListWidget::~MainPaneListWidget() = default;

// --- selection and opening -------------------------------------------------------------------

QListWidgetItem *MainPaneListWidget::singleSelectedItem() const {
  const QList<QListWidgetItem *> selected = selectedItems();
  return selected.size() == 1 ? selected.first() : nullptr;
}

// Exactly one signal goes out for each change, so a receiver can switch its state on it without
// remembering the last one.
void MainPaneListWidget::itemSelectionChanged() {
  QListWidgetItem *item = singleSelectedItem();
  // With no single selected item the switch runs on 0 and ends in the default branch, which emits
  // noItemSelected. This relies on no record type having the value 0.
  switch (item != nullptr ? item->type() : 0) {
  case FolderItemType:
    emit folderItemSelected(recordOf<Folder>(item, FolderDataRole));
    break;
  case FolderKeyItemType:
    emit folderKeyItemSelected(recordOf<FolderKey>(item, FolderKeyDataRole));
    break;
  case DocumentItemType:
    emit documentItemSelected(recordOf<Document>(item, DocumentDataRole));
    break;
  case DocumentKeyItemType:
    emit documentKeyItemSelected(recordOf<DocumentKey>(item, DocumentKeyDataRole));
    break;
  case GroupKeyItemType:
    emit groupKeyItemSelected(recordOf<GroupKey>(item, GroupKeyDataRole));
    break;
  case UserItemType:
    emit userItemSelected(recordOf<User>(item, UserDataRole));
    break;
  default:
    emit noItemSelected();
  }
}

// Folders, folder keys, group keys and users are announced as a shortcut before the open signal
// goes out; documents and document keys are only opened.
void MainPaneListWidget::openItem(QListWidgetItem *item) {
  if (item == nullptr)
    return;
  switch (item->type()) {
  case FolderItemType: {
    // The record is copied out before the first signal, so that the second does not depend on the
    // item still being there after the receivers of the first have run.
    const Folder folder = recordOf<Folder>(item, FolderDataRole);
    emit addFolderShortcutItem(folder);
    emit openFolder(folder);
    break;
  }
  case FolderKeyItemType: {
    const FolderKey key = recordOf<FolderKey>(item, FolderKeyDataRole);
    emit addFolderKeyShortcutItem(key);
    emit openFolderKey(key);
    break;
  }
  case DocumentItemType:
    emit openDocument(recordOf<Document>(item, DocumentDataRole));
    break;
  case DocumentKeyItemType:
    emit openDocumentKey(recordOf<DocumentKey>(item, DocumentKeyDataRole));
    break;
  case GroupKeyItemType: {
    const GroupKey groupKey = recordOf<GroupKey>(item, GroupKeyDataRole);
    emit addGroupKeyShortcutItem(groupKey);
    emit openGroupKey(groupKey);
    break;
  }
  case UserItemType: {
    const User user = recordOf<User>(item, UserDataRole);
    emit addUserShortcutItem(user);
    emit openUser(user);
    break;
  }
  default:
    break;
  }
}

// Only documents can be copied. For any other item, or for none, the call does nothing, so the
// window's action may be triggered whatever is selected.
void MainPaneListWidget::copyItem(QListWidgetItem *item) {
  if (item != nullptr && item->type() == DocumentItemType)
    emit copyDocument(recordOf<Document>(item, DocumentDataRole));
}

// Signals are ordinary member functions, so a pointer to one can be passed in and called on this
// object. The two pointers have different parameter types, which keeps a folder from being sent
// with a document signal.
void MainPaneListWidget::emitForFolderOrDocument(QListWidgetItem *item, FolderSignal folderSignal,
                                                 DocumentSignal documentSignal) {
  if (item == nullptr)
    return;
  if (item->type() == FolderItemType)
    emit(this->*folderSignal)(recordOf<Folder>(item, FolderDataRole));
  else if (item->type() == DocumentItemType)
    emit(this->*documentSignal)(recordOf<Document>(item, DocumentDataRole));
}

// Only asks for the deletion: the item stays listed until removeFolderItem or removeDocumentItem
// is called.
void MainPaneListWidget::deleteItem(QListWidgetItem *item) {
  emitForFolderOrDocument(item, &MainPaneListWidget::deleteFolder, &MainPaneListWidget::deleteDocument);
}

void MainPaneListWidget::renameItem(QListWidgetItem *item) {
  emitForFolderOrDocument(item, &MainPaneListWidget::renameFolder, &MainPaneListWidget::renameDocument);
}

void MainPaneListWidget::openItemKeyring(QListWidgetItem *item) {
  emitForFolderOrDocument(item, &MainPaneListWidget::openFolderKeyring, &MainPaneListWidget::openDocumentKeyring);
}

void MainPaneListWidget::openItem() { openItem(singleSelectedItem()); }

void MainPaneListWidget::copyItem() { copyItem(singleSelectedItem()); }

void MainPaneListWidget::deleteItem() { deleteItem(singleSelectedItem()); }

void MainPaneListWidget::renameItem() { renameItem(singleSelectedItem()); }

void MainPaneListWidget::openItemKeyring() { openItemKeyring(singleSelectedItem()); }

// --- filling -----------------------------------------------------------------------------------

QListWidgetItem *MainPaneListWidget::findItem(int type, std::uint32_t id) const { return m_items->item(type, id); }

// A folder already listed is left exactly as it is, without taking over a new name;
// renameFolderItem does that. Documents, group keys and users are treated the same way when added.
void MainPaneListWidget::addFolderItem(const Folder &folder) {
  if (findItem(FolderItemType, folder.folder_id()) == nullptr)
    addItem(recordItem("folder.png", fromUtf8(folder.folder_name()), FolderItemType, FolderDataRole, folder));
}

void MainPaneListWidget::addDocumentItem(const Document &document) {
  if (findItem(DocumentItemType, document.document_id()) == nullptr)
    addItem(documentItem(documentIcon(), {document.document_id(), document.has_document_id(),
                                          fromUtf8(document.document_name()), PackedRecords::pack(document)}));
}

void MainPaneListWidget::takeDocumentItems(std::vector<PackedRecords::ListedDocument> &documents) {
  // The icon is fetched once for the whole batch instead of once for each document.
  const QIcon icon = documentIcon();
  for (PackedRecords::ListedDocument &document : documents) {
    // Only a document that is about to be listed is handed over with std::move; the entry of one
    // already listed is passed over.
    if (findItem(DocumentItemType, document.id) == nullptr)
      addItem(documentItem(icon, std::move(document)));
  }
}

// The item is identified by the id of the group, not of the key, so a further key for the same
// group adds no second item.
void MainPaneListWidget::addGroupKeyItem(const GroupKey &groupKey) {
  if (findItem(GroupKeyItemType, groupKey.group_key_group_id()) == nullptr)
    addItem(recordItem("users.png", fromUtf8(groupKey.group_key_group_name()), GroupKeyItemType, GroupKeyDataRole,
                       groupKey));
}

void MainPaneListWidget::addUserItem(const User &user) {
  if (findItem(UserItemType, user.user_id()) == nullptr)
    addItem(recordItem("user.png", userText(user), UserItemType, UserDataRole, user));
}

// The key is listed under its folder's id, so another key for the same folder reaches the listed
// item. The lowest bit of the properties tells addKeyItem that the key is unopened: 3 has it set,
// 2 does not.
void MainPaneListWidget::addFolderKeyItem(const FolderKey &folderKey) {
  addKeyItem(FolderKeyItemType, folderKey.folder_key_folder_id(), keyConditions<FolderKeyValidator>(folderKey),
             (folderKey.folder_key_properties() & 1U) != 0, fromUtf8(folderKey.folder_key_folder_name()),
             QStringLiteral(":icons/32x32/folder_lock.png"), FolderKeyDataRole, QVariant::fromValue(folderKey));
}

void MainPaneListWidget::addDocumentKeyItem(const DocumentKey &documentKey) {
  addKeyItem(DocumentKeyItemType, documentKey.document_key_document_id(),
             keyConditions<DocumentKeyValidator>(documentKey), (documentKey.document_key_properties() & 1U) != 0,
             fromUtf8(documentKey.document_key_document_name()), QStringLiteral(":icons/32x32/document_empty_lock.png"),
             DocumentKeyDataRole, QVariant::fromValue(documentKey));
}

// Conditions decide what becomes of the key. An expired key is never listed, and one already
// listed is removed. A key with any of UnusableConditions is listed but disabled, with a tooltip
// giving the reason. Any other key is enabled, and bold while unopened. For a key listed before,
// the font and flags are worked out again while its text, icon and stored record stay.
void MainPaneListWidget::addKeyItem(int type, std::uint32_t id, std::uint32_t conditions, bool unopened,
                                    const QString &text, const QString &icon, int role, const QVariant &record) {
  const bool expired = (conditions & KeyExpired) != 0;
  QListWidgetItem *item = findItem(type, id);
  if (item != nullptr) {
    if (expired) {
      // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is
      // needed.
      delete item;
      return;
    }
    QFont font = item->font();
    // Starts again from the normal weight, so that a key drawn bold earlier loses it when it has
    // since been opened or become unusable. The bold weight is set again further down if it still
    // applies.
    font.setWeight(NormalWeight);
    item->setFont(font);
  } else {
    if (expired)
      return;
    // Created without a list, so that its record, flags and font are complete before the view
    // learns of it; the last step adds it.
    item = new QListWidgetItem(sharedIcon(icon), text, nullptr, type);
    item->setData(role, record);
  }
  // Begins with no flags at all, so the unusable branch needs to do nothing more to leave the item
  // disabled and unselectable.
  item->setFlags(Qt::NoItemFlags);
  if ((conditions & UnusableConditions) != 0) {
    // The missing permission wins when several conditions hold: NoPermission together with
    // DayNotActive shows the text about permission, DayNotActive alone the one about an inactive
    // key.
    item->setToolTip((conditions & NoPermission) != 0 ? tr("KeyViewPermissionDenied") : tr("KeyInactive"));
  } else {
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (unopened) {
      QFont font = item->font();
      font.setWeight(BoldWeight);
      item->setFont(font);
    }
  }
  // A new item belongs to no list yet, while one found by findItem does and must not be added
  // again.
  if (item->listWidget() == nullptr)
    addItem(item);
}

// Removes the folder's own item, the folders directly inside it and the documents filed in it.
// Folders further down are not matched, since only the direct parent id is compared.
void MainPaneListWidget::removeFolderItem(const Folder &folder) {
  const std::uint32_t id = folder.folder_id();
  // The items are gathered first and deleted after the loop. Deleting row 2 during the loop would
  // move row 3 up to 2, and the next step to row 3 would pass over it.
  std::vector<QListWidgetItem *> doomed;
  for (int row = 0; row < count(); ++row) {
    QListWidgetItem *each = item(row);
    if (each->type() == FolderItemType) {
      // The variant is kept in a local because eachFolder points to the record inside it.
      const QVariant value = each->data(FolderDataRole);
      const Folder *eachFolder = recordIn<Folder>(value);
      if (eachFolder != nullptr && (eachFolder->folder_id() == id || eachFolder->folder_parent_id() == id))
        doomed.push_back(each);
    } else if (each->type() == DocumentItemType && documentFolderId(each) == id) {
      doomed.push_back(each);
    }
  }
  for (QListWidgetItem *each : doomed)
    delete each;
  // Sent even when nothing was listed here, because the folder may still have a shortcut elsewhere
  // in the window.
  emit removeFolderShortcutItem(folder);
}

void MainPaneListWidget::removeDocumentItem(const Document &document) {
  // findItem gives null for a document that is not listed, and deleting null does nothing.
  delete findItem(DocumentItemType, document.document_id());
}

void MainPaneListWidget::renameFolderItem(const Folder &folder) {
  if (QListWidgetItem *item = findItem(FolderItemType, folder.folder_id())) {
    // Only the name is taken from the argument; the other fields keep what was listed, so the
    // caller need fill in no more than id and name.
    Folder stored = recordOf<Folder>(item, FolderDataRole);
    stored.set_folder_name(folder.folder_name());
    // Record and text have to change together: the text is what the list shows, the record is what
    // later signals carry.
    item->setData(FolderDataRole, QVariant::fromValue(stored));
    item->setText(fromUtf8(folder.folder_name()));
  }
  emit renameFolderShortcutItem(folder);
}

// Works like renameFolderItem on a listed document, but there is no shortcut to rename, so nothing
// is emitted.
void MainPaneListWidget::renameDocumentItem(const Document &document) {
  if (QListWidgetItem *item = findItem(DocumentItemType, document.document_id())) {
    Document stored = recordOf<Document>(item, DocumentDataRole);
    stored.set_document_name(document.document_name());
    item->setData(DocumentDataRole, QVariant::fromValue(stored));
    item->setText(fromUtf8(document.document_name()));
  }
}

void MainPaneListWidget::updateDocumentKeyItem(const DocumentKey &documentKey) {
  QListWidgetItem *item = findItem(DocumentKeyItemType, documentKey.document_key_document_id());
  if (item == nullptr)
    return;
  QFont font = item->font();
  font.setWeight((documentKey.document_key_properties() & 1U) != 0 ? BoldWeight : NormalWeight);
  item->setFont(font);
  // The update carries only what it changed: the listed key takes those fields.
  DocumentKey stored = recordOf<DocumentKey>(item, DocumentKeyDataRole);
  // MergeFrom overwrites the single fields that are set in the update and leaves the unset ones,
  // but it appends to repeated fields rather than replacing them.
  stored.MergeFrom(documentKey);
  item->setData(DocumentKeyDataRole, QVariant::fromValue(stored));
}

// --- mouse and context menu --------------------------------------------------------------------

void MainPaneListWidget::mousePressEvent(QMouseEvent *event) {
  // Clearing the selection on empty space is also what lets contextMenuEvent offer the window's
  // actions there, as it tests for an empty selection.
  if (itemAt(event->pos()) == nullptr)
    clearSelection();
  QListWidget::mousePressEvent(event);
  // Only the left button marks the start of a drag, matching the button that mouseMoveEvent tests
  // for.
  if (event->button() == Qt::LeftButton)
    m_pressPosition = event->pos();
}

// The base class is not called, so its own drag handling never starts and beginDrag alone decides
// what is dragged. The distance is the sum of both axes: with a start distance of 10, a move by 6
// and 5 begins a drag, one by 5 and 5 does not.
void MainPaneListWidget::mouseMoveEvent(QMouseEvent *event) {
  if ((event->buttons() & Qt::LeftButton) != 0 &&
      (event->pos() - m_pressPosition).manhattanLength() > QApplication::startDragDistance())
    beginDrag();
}

void MainPaneListWidget::beginDrag() {
  QListWidgetItem *item = currentItem();
  if (item == nullptr)
    return;
  // Held by a unique_ptr because an item that is neither folder nor document leaves the method
  // early; release passes the data to the drag, which owns it from then on.
  auto mimeData = std::make_unique<QMimeData>();
  QString icon;
  if (item->type() == FolderItemType) {
    mimeData->setData(QLatin1String(FolderMimeType), serialized(recordOf<Folder>(item, FolderDataRole)));
    icon = QStringLiteral(":icons/32x32/folder.png");
  } else if (item->type() == DocumentItemType) {
    mimeData->setData(QLatin1String(DocumentMimeType), serialized(recordOf<Document>(item, DocumentDataRole)));
    icon = QStringLiteral(":icons/32x32/document_empty.png");
  } else {
    return;
  }
  auto *drag = new QDrag(this);
  drag->setMimeData(mimeData.release());
  drag->setPixmap(QIcon(icon).pixmap(32, 32));
  drag->exec(Qt::MoveAction);
}

void MainPaneListWidget::contextMenuEvent(QContextMenuEvent *event) {
  if (selectedItems().isEmpty()) {
    showWindowActionsMenu(event->globalPos());
    return;
  }
  QListWidgetItem *item = singleSelectedItem();
  if (item == nullptr || item->isHidden())
    return;
  // The key branches below may have left the open action disabled the last time, and the same
  // action objects serve each menu.
  for (QAction *action : {m_openAction, m_deleteAction, m_renameAction, m_openKeyringAction})
    action->setEnabled(true);

  QMenu menu(this);
  switch (item->type()) {
  case FolderItemType:
    // The code stored in the action is what the switch at the end reads back once the user has
    // chosen.
    m_openAction->setData(int(common::OpenFolder));
    m_deleteAction->setData(int(common::DeleteFolder));
    m_renameAction->setData(int(common::RenameFolder));
    m_openKeyringAction->setData(int(common::SelectFolderKey));
    addSeparated(menu, {m_openAction, m_deleteAction, m_renameAction, m_openKeyringAction});
    break;
  case DocumentItemType:
    m_openAction->setData(int(common::OpenDocument));
    m_copyAction->setData(int(common::CopyDocument));
    m_deleteAction->setData(int(common::DeleteDocument));
    m_renameAction->setData(int(common::RenameDocument));
    m_openKeyringAction->setData(int(common::SelectDocumentKey));
    addSeparated(menu, {m_openAction, m_copyAction, m_deleteAction, m_renameAction, m_openKeyringAction});
    break;
  case FolderKeyItemType: {
    const FolderKey key = recordOf<FolderKey>(item, FolderKeyDataRole);
    // Without the view permission the open action is not added, so the menu stays empty and is not
    // shown at all.
    m_openAction->setEnabled(FolderKeyReader(key).hasPermission(FolderPermission::View));
    m_openAction->setData(int(common::OpenFolderKey));
    if (m_openAction->isEnabled())
      menu.addAction(m_openAction);
    break;
  }
  case DocumentKeyItemType: {
    const DocumentKey key = recordOf<DocumentKey>(item, DocumentKeyDataRole);
    m_openAction->setEnabled(DocumentKeyReader(key).hasPermission(DocumentPermission::View));
    m_openAction->setData(int(common::OpenDocumentKey));
    if (m_openAction->isEnabled())
      menu.addAction(m_openAction);
    break;
  }
  case GroupKeyItemType:
    m_openAction->setData(int(common::OpenGroupKey));
    menu.addAction(m_openAction);
    break;
  case UserItemType:
    m_openAction->setData(int(common::OpenUser));
    menu.addAction(m_openAction);
    break;
  default:
    return;
  }
  if (menu.isEmpty())
    return;
  // Blocks until the menu closes and returns null when it is dismissed. The menu is a local, but
  // the actions belong to the widget and outlive it.
  QAction *chosen = menu.exec(event->globalPos());
  if (chosen == nullptr)
    return;
  switch (chosen->data().toInt()) {
  case common::DeleteFolder:
  case common::DeleteDocument:
    deleteItem(item);
    break;
  case common::SelectFolderKey:
  case common::SelectDocumentKey:
    openItemKeyring(item);
    break;
  case common::RenameFolder:
  case common::RenameDocument:
    renameItem(item);
    break;
  case common::CopyDocument:
    copyItem(item);
    break;
  // Covers all the open codes, whatever the kind of record, because openItem tells the kinds apart
  // by the item's type.
  default:
    openItem(item);
  }
}

void MainPaneListWidget::showWindowActionsMenu(const QPoint &globalPosition) {
  QWidget *window = ownerWindow();
  // The class is tested by its name, so this code needs no header of the browser window; in any
  // other window there is no menu on empty space.
  if (window == nullptr || !window->inherits("DocumentBrowserView"))
    return;
  // The window's actions are found by object name, so renaming one there drops it from this menu
  // without an error. Missing and disabled actions are left out rather than shown grey.
  auto *paste = window->findChild<QAction *>(QStringLiteral("PasteItem"));
  auto *newFolder = window->findChild<QAction *>(QStringLiteral("NewFolder"));
  auto *newDocument = window->findChild<QAction *>(QStringLiteral("NewDocument"));
  QMenu menu(this);
  if (paste != nullptr && paste->isEnabled()) {
    menu.addAction(paste);
    menu.addSeparator();
  }
  if (newFolder != nullptr && newFolder->isEnabled())
    menu.addAction(newFolder);
  if (newDocument != nullptr && newDocument->isEnabled())
    menu.addAction(newDocument);
  if (!menu.actions().isEmpty())
    menu.exec(globalPosition);
}

// --- drag and drop ---------------------------------------------------------------------------

std::optional<std::uint32_t> MainPaneListWidget::listedParentOf(std::uint32_t folderId) const {
  if (const QListWidgetItem *item = findItem(FolderItemType, folderId))
    return recordOf<Folder>(item, FolderDataRole).folder_parent_id();
  return std::nullopt;
}

void MainPaneListWidget::dragEnterEvent(QDragEnterEvent *event) {
  if (holdsItemRecord(event->mimeData()) && event->proposedAction() == Qt::MoveAction)
    event->acceptProposedAction();
  else
    event->ignore();
}

// Items can be dropped on a folder or on empty space, so the cursor refuses any other item while
// the mouse is over it. dropEvent checks again, and also looks at where the drag came from.
void MainPaneListWidget::dragMoveEvent(QDragMoveEvent *event) {
  QListWidgetItem *target = itemAt(event->pos());
  if (holdsItemRecord(event->mimeData()) && event->proposedAction() == Qt::MoveAction &&
      (target == nullptr || target->type() == FolderItemType))
    event->acceptProposedAction();
  else
    event->ignore();
}

void MainPaneListWidget::dropEvent(QDropEvent *event) {
  QListWidgetItem *target = itemAt(event->pos());
  // The source is null for a drag from another program, so the cast refuses that along with
  // widgets that are not lists.
  const bool fromList = qobject_cast<QListWidget *>(event->source()) != nullptr;
  // Empty space stands for the contents now shown, so dropping an item of this list there would
  // move it to where it already is.
  if (!fromList || event->proposedAction() != Qt::MoveAction || (event->source() == this && target == nullptr)) {
    event->ignore();
    return;
  }
  if (target != nullptr && target->type() != FolderItemType) {
    event->ignore();
    return;
  }
  const QMimeData *data = event->mimeData();
  if (data->hasFormat(QLatin1String(DocumentMimeType))) {
    Document document;
    const QByteArray bytes = data->data(QLatin1String(DocumentMimeType));
    // The data travels as bytes and has to parse before anything is emitted; on failure the drop
    // is refused and the list stays as it was.
    if (!document.ParseFromArray(bytes.constData(), bytes.size())) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: document.ParseFromString() error \n")));
      event->ignore();
      return;
    }
    // On empty space no folder id is sent, which leaves the destination to the receiver; on a
    // folder item that folder's id goes along.
    if (target == nullptr)
      emit moveDocument(document);
    else
      emit moveDocument(document, recordOf<Folder>(target, FolderDataRole).folder_id());
    event->acceptProposedAction();
  } else if (data->hasFormat(QLatin1String(FolderMimeType))) {
    Folder folder;
    const QByteArray bytes = data->data(QLatin1String(FolderMimeType));
    if (!folder.ParseFromArray(bytes.constData(), bytes.size())) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: folder.ParseFromString() error \n")));
      event->ignore();
      return;
    }
    if (target == nullptr) {
      emit moveFolder(folder);
    } else {
      const std::uint32_t targetId = recordOf<Folder>(target, FolderDataRole).folder_id();
      // A folder dropped on its own item, or on a folder beneath it, would leave its subtree
      // out of reach of the home folder.
      if (FolderTree::liesWithin(targetId, folder.folder_id(), m_folderParents)) {
        // With folder 9 inside folder 4, dropping 4 on 9 or on itself ends here, while dropping 9
        // on 4 goes on to the signal. The answer is only as complete as the parents
        // m_folderParents can look up.
        event->ignore();
        return;
      }
      emit moveFolder(folder, targetId);
    }
    event->acceptProposedAction();
  } else {
    event->ignore();
  }
}
