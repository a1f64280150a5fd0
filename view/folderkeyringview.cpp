#include "folderkeyringview.h"

#include "folderkeyitemmodel.h"
#include "folderkeyreader.h"
#include "folderkeywriter.h"
#include "keyringrows.h"
#include "keytreeviews.h"
#include "prompter.h"
#include "serverrequest.h"
#include "settings.h"

#include "deletefolderkeyrequest.pb.h"
#include "insertfolderkeyrequest.pb.h"
#include "updatefolderkeyreply.pb.h"
#include "updatefolderkeyrequest.pb.h"

#include <ace/Log_Msg.h>

#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

struct FolderKeyringTraits {
  using Key = FolderKey;
  using Reader = FolderKeyReader;

  static std::uint32_t userId(const Key &key) { return key.folder_key_user_id(); }
  static std::uint32_t recordId(const Key &key) { return key.folder_key_folder_id(); }
  static void fill(TreeItem *item, const Key &key) { FolderKeyItemModel::setFolderKey(item, key); }
  static Key read(const TreeItem *item) {
    Key key;
    FolderKeyItemModel::folderKey(key, item);
    return key;
  }
  static bool isUnusable(const Key &key) { return isFolderKeyUnusable(key); }
};

namespace {

// Columns of the months (January to December) and weekdays (Sunday to Saturday).
constexpr int FirstMonthColumn = FolderKeyItemModel::ActiveColumn + 1;
constexpr int LastMonthColumn = FirstMonthColumn + 11;
constexpr int FirstDayColumn = LastMonthColumn + 1;
constexpr int LastDayColumn = FirstDayColumn + 6;

}  // namespace

FolderKeyringView::FolderKeyringView(std::uint32_t folderId, const QString &folderName, QWidget *parent)
    : KeyringView(parent),
      m_folderId(folderId),
      m_folderName(folderName),
      m_itemModel(new FolderKeyItemModel(this)),
      m_treeView(new FolderKeyringPaneTreeView(this)),
      m_newAction(new QAction(QIcon(QStringLiteral(":icons/32x32/key_add.png")), KeyringView::tr("New"), this)),
      m_rows(std::make_unique<KeyringRows<FolderKeyringTraits>>(m_itemModel, m_treeView)) {
  m_treeView->setModel(itemModel());

  m_newAction->setIconVisibleInMenu(true);
  m_newAction->setStatusTip(KeyringView::tr("NewStatusTip"));
  m_newAction->setToolTip(KeyringView::tr("NewToolTip"));
  // New runs the create-key wizard, which is not part of the program yet.
  m_newAction->setEnabled(false);
  connect(m_newAction, &QAction::triggered, this, &FolderKeyringView::newKey);

  setupWindow();
  setupFileMenu();
  setupEditMenu();
  setupViewMenu();
  setupToolsMenu();
  createToolBars();

  connect(m_treeView, &QTreeView::activated, this, &FolderKeyringView::activated);
  connect(m_treeView, &QTreeView::clicked, this, &FolderKeyringView::clicked);
  connect(m_treeView, &QTreeView::expanded, this, &FolderKeyringView::expanded);
  viewMonthsToggled(false);
  viewDaysToggled(false);
  viewPermissionsToggled(false);
}

FolderKeyringView::~FolderKeyringView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

AbstractItemModel *FolderKeyringView::itemModel() const { return m_itemModel; }

QTreeView *FolderKeyringView::treeView() const { return m_treeView; }

void FolderKeyringView::setupWindow() {
  setTitle(tr("%1 Folder Keyring").arg(m_folderName), QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/keys.png")));
  setCentralWidget(m_treeView);
  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
}

void FolderKeyringView::setupFileMenu() {
  KeyringView::setupFileMenu();
  insertBefore(m_fileMenu, m_revertAction, m_newAction, true);
}

void FolderKeyringView::setupEditMenu() { KeyringView::setupEditMenu(); }

void FolderKeyringView::setupViewMenu() { KeyringView::setupViewMenu(); }

void FolderKeyringView::setupToolsMenu() { KeyringView::setupToolsMenu(); }

void FolderKeyringView::createToolBars() {
  KeyringView::createToolBars();
  insertBefore(m_standardToolBar, m_saveAction, m_newAction, true);
}

void FolderKeyringView::addKeyItem(const FolderKey &folderKey) { m_rows->addKeyItem(folderKey); }

std::vector<FolderKey> FolderKeyringView::keys() const { return m_rows->keys(); }

bool FolderKeyringView::hasUnsavedKeys() const { return m_rows->hasUnsavedKeys(); }

void FolderKeyringView::refreshKeyItem(int row) { m_rows->refreshKeyItem(row); }

void FolderKeyringView::refreshKeyItem(const QModelIndex &index) {
  m_rows->refreshKeyItem(m_itemModel->topLevelRow(index));
}

void FolderKeyringView::logFailedUpdate(const std::string &reply) {
  UpdateFolderKeyReply updateReply;
  if (!updateReply.ParseFromString(reply) || updateReply.sql_diag_rec().sqlc() == 0)
    return;
  const SQLDiagRec &diagnostic = updateReply.sql_diag_rec();
  ACE_DEBUG((LM_INFO, ACE_TEXT("[%N:%l] SQLC: %d\n"), int(diagnostic.sqlc())));
  ACE_DEBUG((LM_INFO, ACE_TEXT("[%N:%l] SQLS: %C\n"), diagnostic.sqls().c_str()));
  ACE_DEBUG((LM_INFO, ACE_TEXT("[%N:%l] SQLM: %C\n"), diagnostic.sqlm().c_str()));
}

// Acts on the key requests with no purpose tag that succeeded for this folder, whichever
// window sent them; a failed update only leaves its SQL diagnostics in the log.
void FolderKeyringView::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                     const std::string &request, common::Ercode majorErcode,
                                     common::Ercode minorErcode, const std::string &reply) {
  if (minorOpcode != common::NoOp)
    return;
  if (majorOpcode == common::UpdateFolderKey && majorErcode != common::NoEr) {
    logFailedUpdate(reply);
    return;
  }
  if (majorErcode != common::NoEr || minorErcode != common::NoEr)
    return;
  switch (majorOpcode) {
  case common::DeleteFolderKey: {
    DeleteFolderKeyRequest deleteRequest;
    if (!deleteRequest.ParseFromString(request) || deleteRequest.folder_key().folder_key_folder_id() != m_folderId)
      return;
    const std::uint32_t userId = deleteRequest.folder_key().folder_key_user_id();
    if (m_rows->keptCopy(userId) == nullptr)
      return;
    m_rows->forget(userId);
    const int row = m_rows->findKeyRow(userId);
    if (row >= 0)
      m_rows->removeRow(row);
    break;
  }
  case common::InsertFolderKey: {
    InsertFolderKeyRequest insertRequest;
    if (!insertRequest.ParseFromString(request) || insertRequest.folder_key().folder_key_folder_id() != m_folderId)
      return;
    addKeyItem(insertRequest.folder_key());
    break;
  }
  case common::UpdateFolderKey: {
    UpdateFolderKeyRequest updateRequest;
    if (!updateRequest.ParseFromString(request) || updateRequest.folder_key().folder_key_folder_id() != m_folderId)
      return;
    const FolderKey &saved = updateRequest.folder_key();
    if (m_rows->keptCopy(saved.folder_key_user_id()) == nullptr)
      return;
    m_rows->keep(saved);
    const int row = m_rows->findKeyRow(saved.folder_key_user_id());
    if (row >= 0) {
      m_rows->setLook(row, false, saved);
      m_rows->refreshKeyItem(row);
    }
    break;
  }
  default:
    break;
  }
}

void FolderKeyringView::newKey() {
  // Runs CreateFolderKeyWizard (this folder's id and name) and hands its keys to insertKeys;
  // the wizard is not part of the program yet, so the action is disabled.
}

void FolderKeyringView::insertKeys(const std::vector<FolderKey> &folderKeys) {
  for (const FolderKey &key : folderKeys) {
    InsertFolderKeyRequest insertRequest;
    insertRequest.mutable_folder_key()->CopyFrom(key);
    emit deliverRequest(common::InsertFolderKey, common::NoOp, insertRequest.SerializeAsString());
  }
}

void FolderKeyringView::saveRow(int row) {
  if (!m_rows->isEdited(row))
    return;
  UpdateFolderKeyRequest updateRequest;
  updateRequest.mutable_folder_key()->CopyFrom(m_rows->currentKey(row));
  emit deliverRequest(common::UpdateFolderKey, common::NoOp, updateRequest.SerializeAsString());
}

void FolderKeyringView::saveKey() {
  const int row = selectedRow();
  if (row >= 0)
    saveRow(row);
}

void FolderKeyringView::saveAllKeys() {
  for (int row = 0; row < m_rows->rowCount(); ++row)
    saveRow(row);
}

void FolderKeyringView::revertKey() {
  const int row = selectedRow();
  if (row >= 0)
    m_rows->revert(row);
}

void FolderKeyringView::revertAllKeys() {
  for (int row = 0; row < m_rows->rowCount(); ++row)
    m_rows->revert(row);
}

// Asks first; the row goes when the delete reply comes back.
void FolderKeyringView::deleteKey() {
  const int row = selectedRow();
  if (row < 0)
    return;
  const FolderKey *kept = m_rows->keptCopy(m_rows->currentKey(row).folder_key_user_id());
  if (kept == nullptr)
    return;
  const FolderKey keptKey = *kept;
  if (Prompter::question(this, QDialog::tr("ConfirmationDialogTitle"), tr("ConfirmDeleteFolderKey"),
                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  DeleteFolderKeyRequest deleteRequest;
  deleteRequest.mutable_folder_key()->CopyFrom(keptKey);
  emit deliverRequest(common::DeleteFolderKey, common::NoOp, deleteRequest.SerializeAsString());
}

void FolderKeyringView::viewMonthsToggled(bool checked) {
  setColumnsVisible(FirstMonthColumn, LastMonthColumn, checked);
  resizeColumnsToContents();
}

void FolderKeyringView::viewDaysToggled(bool checked) {
  setColumnsVisible(FirstDayColumn, LastDayColumn, checked);
  resizeColumnsToContents();
}

void FolderKeyringView::viewPermissionsToggled(bool checked) {
  setPermissionsExpanded(checked);
  resizeColumnsToContents();
}

void FolderKeyringView::activated(const QModelIndex &) {}

// A click may have toggled one of the row's check cells.
void FolderKeyringView::clicked(const QModelIndex &index) { refreshKeyItem(index); }

void FolderKeyringView::expanded(const QModelIndex &) { resizeColumnsToContents(); }

template <class Apply>
void FolderKeyringView::changeSelectedKey(Apply apply) {
  const QModelIndex current = m_treeView->currentIndex();
  if (!current.isValid())
    return;
  const int row = m_itemModel->topLevelRow(current);
  if (row < 0 || row >= m_itemModel->rowCount())
    return;
  FolderKey key = m_rows->currentKey(row);
  FolderKeyWriter writer(key);
  if (!apply(writer))
    return;
  m_rows->fill(row, key);
  m_rows->refreshKeyItem(row);
  resizeColumnsToContents();
}

void FolderKeyringView::changeActiveHours(const ActiveHoursChoice &choice) {
  changeSelectedKey([&](FolderKeyWriter &writer) { return KeyringSetRules::applyActiveHours(writer, choice); });
}

void FolderKeyringView::changeSessionDuration(const SessionDurationChoice &choice) {
  changeSelectedKey([&](FolderKeyWriter &writer) { return KeyringSetRules::applySessionDuration(writer, choice); });
}

void FolderKeyringView::changeExpirationDate(const ExpirationDateChoice &choice) {
  changeSelectedKey([&](FolderKeyWriter &writer) { return KeyringSetRules::applyExpirationDate(writer, choice); });
}

void FolderKeyringView::changePasscode(const PasscodeChoice &choice) {
  changeSelectedKey([&](FolderKeyWriter &writer) { return KeyringSetRules::applyPasscode(writer, choice); });
}

// The set wizards (SetActiveHoursWizard and the others, built with the folder's name, the
// holder's full name and this window) are not part of the program yet: their actions are
// disabled. Once a wizard ends accepted, its results go to the matching change operation.
void FolderKeyringView::setActiveHours() {}

void FolderKeyringView::setSessionDuration() {}

void FolderKeyringView::setExpirationDate() {}

void FolderKeyringView::setPasscode() {}
