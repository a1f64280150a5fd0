#include "folderkeyringview.h"

#include "createfolderkeywizard.h"
#include "folderkeyitemmodel.h"
#include "folderkeyreader.h"
#include "folderkeywriter.h"
#include "keyringrows.h"
#include "keytreeviews.h"
#include "settings.h"

#include "deletefolderkeyrequest.pb.h"
#include "insertfolderkeyrequest.pb.h"
#include "updatefolderkeyreply.pb.h"
#include "updatefolderkeyrequest.pb.h"

#include <ace/Log_Msg.h>

#include <QAction>
#include <QMenu>
#include <QToolBar>

struct FolderKeyringTraits {
  using Key = FolderKey;
  using Reader = FolderKeyReader;
  using Writer = FolderKeyWriter;
  using InsertRequest = InsertFolderKeyRequest;
  using UpdateRequest = UpdateFolderKeyRequest;
  using DeleteRequest = DeleteFolderKeyRequest;
  static constexpr common::Opcode InsertOpcode = common::InsertFolderKey;
  static constexpr common::Opcode UpdateOpcode = common::UpdateFolderKey;
  static constexpr common::Opcode DeleteOpcode = common::DeleteFolderKey;

  static std::uint32_t userId(const Key &key) { return key.folder_key_user_id(); }
  static std::uint32_t recordId(const Key &key) { return key.folder_key_folder_id(); }
  static void fill(TreeItem *item, const Key &key) { FolderKeyItemModel::setFolderKey(item, key); }
  static Key read(const TreeItem *item) {
    Key key;
    FolderKeyItemModel::folderKey(key, item);
    return key;
  }
  static bool isUnusable(const Key &key) { return isFolderKeyUnusable(key); }
  template <class Request>
  static const Key &requestKey(const Request &request) {
    return request.folder_key();
  }
  template <class Request>
  static Key *mutableRequestKey(Request &request) {
    return request.mutable_folder_key();
  }
};

FolderKeyringView::FolderKeyringView(std::uint32_t folderId, const QString &folderName, QWidget *parent)
    : KeyringView(parent),
      m_folderId(folderId),
      m_folderName(folderName),
      m_itemModel(new FolderKeyItemModel(this)),
      m_treeView(new FolderKeyringPaneTreeView(this)),
      m_newAction(createNewAction()),
      m_rows(std::make_unique<KeyringRows<FolderKeyringTraits>>(
          m_itemModel, m_treeView, [this](common::Opcode opcode, const std::string &bytes) {
            emit deliverRequest(opcode, common::NoOp, bytes);
          })) {
  m_treeView->setModel(itemModel());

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

KeyTreeView *FolderKeyringView::treeView() const { return m_treeView; }

void FolderKeyringView::setupWindow() {
  setupKeyringWindow(tr("%1 Folder Keyring").arg(m_folderName));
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
  m_rows->applyReply(majorOpcode, request, m_folderId);
}

// The wizard's keys are inserted on the server; their rows come with the insert replies.
void FolderKeyringView::newKey() {
  CreateFolderKeyWizard wizard(m_folderId, m_folderName, this);
  if (Prompter::exec(wizard) == QDialog::Accepted)
    insertKeys(wizard.folderKeys());
}

void FolderKeyringView::insertKeys(const std::vector<FolderKey> &folderKeys) { m_rows->insertKeys(folderKeys); }

void FolderKeyringView::saveKey() { m_rows->save(selectedRow()); }

void FolderKeyringView::saveAllKeys() { m_rows->saveAll(); }

void FolderKeyringView::revertKey() { m_rows->revert(selectedRow()); }

void FolderKeyringView::revertAllKeys() { m_rows->revertAll(); }

// Asks first; the row goes when the delete reply comes back.
void FolderKeyringView::deleteKey() { m_rows->deleteKey(this, selectedRow(), tr("ConfirmDeleteFolderKey")); }

void FolderKeyringView::viewMonthsToggled(bool checked) {
  m_treeView->setMonthColumnsVisible(FolderKeyItemModel::ActiveColumn, checked);
}

void FolderKeyringView::viewDaysToggled(bool checked) {
  m_treeView->setDayColumnsVisible(FolderKeyItemModel::ActiveColumn, checked);
}

void FolderKeyringView::viewPermissionsToggled(bool checked) { m_treeView->setPermissionsExpanded(checked); }

void FolderKeyringView::activated(const QModelIndex &) {}

// A click may have toggled one of the row's check cells.
void FolderKeyringView::clicked(const QModelIndex &index) { refreshKeyItem(index); }

void FolderKeyringView::expanded(const QModelIndex &) { m_treeView->resizeColumnsToContents(); }

void FolderKeyringView::changeActiveHours(const ActiveHoursChoice &choice) {
  m_rows->changeActiveHours(selectedRow(), choice);
}

void FolderKeyringView::changeSessionDuration(const SessionDurationChoice &choice) {
  m_rows->changeSessionDuration(selectedRow(), choice);
}

void FolderKeyringView::changeExpirationDate(const ExpirationDateChoice &choice) {
  m_rows->changeExpirationDate(selectedRow(), choice);
}

void FolderKeyringView::changePasscode(const PasscodeChoice &choice) { m_rows->changePasscode(selectedRow(), choice); }

// The set wizards change the selected key when they end accepted; nothing is sent until it is saved.
void FolderKeyringView::setActiveHours() { m_rows->setActiveHours(this, m_folderName, selectedRow(), [this] { return selectedRow(); }); }

void FolderKeyringView::setSessionDuration() { m_rows->setSessionDuration(this, m_folderName, selectedRow(), [this] { return selectedRow(); }); }

void FolderKeyringView::setExpirationDate() { m_rows->setExpirationDate(this, m_folderName, selectedRow(), [this] { return selectedRow(); }); }

void FolderKeyringView::setPasscode() { m_rows->setPasscode(this, m_folderName, selectedRow(), [this] { return selectedRow(); }); }
