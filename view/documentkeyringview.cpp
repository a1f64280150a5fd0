#include "documentkeyringview.h"

#include "documentkeyitemmodel.h"
#include "documentkeyreader.h"
#include "documentkeywriter.h"
#include "keyringrows.h"
#include "keytreeviews.h"
#include "prompter.h"
#include "serverrequest.h"
#include "settings.h"

#include "deletedocumentkeyrequest.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <QAction>
#include <QDialog>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

struct DocumentKeyringTraits {
  using Key = DocumentKey;
  using Reader = DocumentKeyReader;

  static std::uint32_t userId(const Key &key) { return key.document_key_user_id(); }
  static std::uint32_t recordId(const Key &key) { return key.document_key_document_id(); }
  static void fill(TreeItem *item, const Key &key) { DocumentKeyItemModel::setDocumentKey(item, key); }
  static Key read(const TreeItem *item) {
    Key key;
    DocumentKeyItemModel::documentKey(key, item);
    return key;
  }
  static bool isUnusable(const Key &key) { return isDocumentKeyUnusable(key); }
};

namespace {

// Columns of the months (January to December) and weekdays (Sunday to Saturday).
constexpr int FirstMonthColumn = DocumentKeyItemModel::ActiveColumn + 1;
constexpr int LastMonthColumn = FirstMonthColumn + 11;
constexpr int FirstDayColumn = LastMonthColumn + 1;
constexpr int LastDayColumn = FirstDayColumn + 6;

}  // namespace

DocumentKeyringView::DocumentKeyringView(std::uint32_t documentId, const QString &documentName, QWidget *parent)
    : KeyringView(parent),
      m_documentId(documentId),
      m_documentName(documentName),
      m_itemModel(new DocumentKeyItemModel(this)),
      m_treeView(new DocumentKeyringPaneTreeView(this)),
      m_newAction(new QAction(QIcon(QStringLiteral(":icons/32x32/key_add.png")), KeyringView::tr("New"), this)),
      m_setDocumentVersionAction(new QAction(QIcon(QStringLiteral(":icons/32x32/document_empty_clock_back.png")),
                                             tr("SetDocumentVersion"), this)),
      m_rows(std::make_unique<KeyringRows<DocumentKeyringTraits>>(m_itemModel, m_treeView)) {
  m_treeView->setModel(itemModel());

  m_newAction->setIconVisibleInMenu(true);
  m_newAction->setStatusTip(KeyringView::tr("NewStatusTip"));
  m_newAction->setToolTip(KeyringView::tr("NewToolTip"));
  // New runs the create-key wizard, which is not part of the program yet.
  m_newAction->setEnabled(false);
  connect(m_newAction, &QAction::triggered, this, &DocumentKeyringView::newKey);
  m_setDocumentVersionAction->setIconVisibleInMenu(true);
  m_setDocumentVersionAction->setStatusTip(tr("SetDocumentVersionStatusTip"));
  m_setDocumentVersionAction->setToolTip(tr("SetDocumentVersionToolTip"));
  // Runs the document version wizard, not part of the program yet.
  m_setDocumentVersionAction->setEnabled(false);
  connect(m_setDocumentVersionAction, &QAction::triggered, this, &DocumentKeyringView::setDocumentVersion);

  setupWindow();
  setupFileMenu();
  setupEditMenu();
  setupViewMenu();
  setupToolsMenu();
  createToolBars();

  connect(m_treeView, &QTreeView::activated, this, &DocumentKeyringView::activated);
  connect(m_treeView, &QTreeView::clicked, this, &DocumentKeyringView::clicked);
  connect(m_treeView, &QTreeView::expanded, this, &DocumentKeyringView::expanded);
  viewMonthsToggled(false);
  viewDaysToggled(false);
  viewPermissionsToggled(false);
}

DocumentKeyringView::~DocumentKeyringView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

AbstractItemModel *DocumentKeyringView::itemModel() const { return m_itemModel; }

QTreeView *DocumentKeyringView::treeView() const { return m_treeView; }

void DocumentKeyringView::setupWindow() {
  setTitle(tr("%1 Document Keyring").arg(m_documentName), QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/keys.png")));
  setCentralWidget(m_treeView);
  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
}

void DocumentKeyringView::setupFileMenu() {
  KeyringView::setupFileMenu();
  insertBefore(m_fileMenu, m_revertAction, m_newAction, true);
}

void DocumentKeyringView::setupEditMenu() {
  KeyringView::setupEditMenu();
  insertBefore(m_editMenu, m_deleteAction, m_setDocumentVersionAction, true);
}

void DocumentKeyringView::setupViewMenu() { KeyringView::setupViewMenu(); }

void DocumentKeyringView::setupToolsMenu() { KeyringView::setupToolsMenu(); }

void DocumentKeyringView::createToolBars() {
  KeyringView::createToolBars();
  insertBefore(m_standardToolBar, m_saveAction, m_newAction, true);
  insertBefore(m_standardToolBar, m_deleteAction, m_setDocumentVersionAction, true);
}

void DocumentKeyringView::addKeyItem(const DocumentKey &documentKey) { m_rows->addKeyItem(documentKey); }

std::vector<DocumentKey> DocumentKeyringView::keys() const { return m_rows->keys(); }

bool DocumentKeyringView::hasUnsavedKeys() const { return m_rows->hasUnsavedKeys(); }

void DocumentKeyringView::refreshKeyItem(int row) { m_rows->refreshKeyItem(row); }

void DocumentKeyringView::refreshKeyItem(const QModelIndex &index) {
  m_rows->refreshKeyItem(m_itemModel->topLevelRow(index));
}

// Acts on the key requests with no purpose tag that succeeded for this document, whichever
// window sent them.
void DocumentKeyringView::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                       const std::string &request, common::Ercode majorErcode,
                                       common::Ercode minorErcode, const std::string &) {
  if (minorOpcode != common::NoOp || majorErcode != common::NoEr || minorErcode != common::NoEr)
    return;
  switch (majorOpcode) {
  case common::DeleteDocumentKey: {
    DeleteDocumentKeyRequest deleteRequest;
    if (!deleteRequest.ParseFromString(request) || deleteRequest.document_key().document_key_document_id() != m_documentId)
      return;
    const std::uint32_t userId = deleteRequest.document_key().document_key_user_id();
    if (m_rows->keptCopy(userId) == nullptr)
      return;
    m_rows->forget(userId);
    const int row = m_rows->findKeyRow(userId);
    if (row >= 0)
      m_rows->removeRow(row);
    break;
  }
  case common::InsertDocumentKey: {
    InsertDocumentKeyRequest insertRequest;
    if (!insertRequest.ParseFromString(request) || insertRequest.document_key().document_key_document_id() != m_documentId)
      return;
    addKeyItem(insertRequest.document_key());
    break;
  }
  case common::UpdateDocumentKey: {
    UpdateDocumentKeyRequest updateRequest;
    if (!updateRequest.ParseFromString(request) || updateRequest.document_key().document_key_document_id() != m_documentId)
      return;
    const DocumentKey &saved = updateRequest.document_key();
    if (m_rows->keptCopy(saved.document_key_user_id()) == nullptr)
      return;
    m_rows->keep(saved);
    const int row = m_rows->findKeyRow(saved.document_key_user_id());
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

void DocumentKeyringView::newKey() {
  // Runs CreateDocumentKeyWizard (this document's id and name) and hands its keys to
  // insertKeys; the wizard is not part of the program yet, so the action is disabled.
}

void DocumentKeyringView::insertKeys(const std::vector<DocumentKey> &documentKeys) {
  for (const DocumentKey &key : documentKeys) {
    InsertDocumentKeyRequest insertRequest;
    insertRequest.mutable_document_key()->CopyFrom(key);
    emit deliverRequest(common::InsertDocumentKey, common::NoOp, insertRequest.SerializeAsString());
  }
}

void DocumentKeyringView::closeKeyring() { close(); }

void DocumentKeyringView::saveRow(int row) {
  if (!m_rows->isEdited(row))
    return;
  UpdateDocumentKeyRequest updateRequest;
  updateRequest.mutable_document_key()->CopyFrom(m_rows->currentKey(row));
  emit deliverRequest(common::UpdateDocumentKey, common::NoOp, updateRequest.SerializeAsString());
}

void DocumentKeyringView::saveKey() {
  const int row = selectedRow();
  if (row >= 0)
    saveRow(row);
}

void DocumentKeyringView::saveAllKeys() {
  for (int row = 0; row < m_rows->rowCount(); ++row)
    saveRow(row);
}

void DocumentKeyringView::revertKey() {
  const int row = selectedRow();
  if (row >= 0)
    m_rows->revert(row);
}

void DocumentKeyringView::revertAllKeys() {
  for (int row = 0; row < m_rows->rowCount(); ++row)
    m_rows->revert(row);
}

// Asks first; the row goes when the delete reply comes back.
void DocumentKeyringView::deleteKey() {
  const int row = selectedRow();
  if (row < 0)
    return;
  const DocumentKey *kept = m_rows->keptCopy(m_rows->currentKey(row).document_key_user_id());
  if (kept == nullptr)
    return;
  const DocumentKey keptKey = *kept;
  if (Prompter::question(this, QDialog::tr("ConfirmationDialogTitle"), tr("ConfirmDeleteDocumentKey"),
                         QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
    return;
  DeleteDocumentKeyRequest deleteRequest;
  deleteRequest.mutable_document_key()->CopyFrom(keptKey);
  emit deliverRequest(common::DeleteDocumentKey, common::NoOp, deleteRequest.SerializeAsString());
}

void DocumentKeyringView::viewMonthsToggled(bool checked) {
  setColumnsVisible(FirstMonthColumn, LastMonthColumn, checked);
  resizeColumnsToContents();
}

void DocumentKeyringView::viewDaysToggled(bool checked) {
  setColumnsVisible(FirstDayColumn, LastDayColumn, checked);
  resizeColumnsToContents();
}

void DocumentKeyringView::viewPermissionsToggled(bool checked) {
  setPermissionsExpanded(checked);
  resizeColumnsToContents();
}

void DocumentKeyringView::activated(const QModelIndex &) {}

// A click may have toggled one of the row's check cells.
void DocumentKeyringView::clicked(const QModelIndex &index) { refreshKeyItem(index); }

void DocumentKeyringView::expanded(const QModelIndex &) { resizeColumnsToContents(); }

template <class Apply>
void DocumentKeyringView::changeSelectedKey(Apply apply) {
  const QModelIndex current = m_treeView->currentIndex();
  if (!current.isValid())
    return;
  const int row = m_itemModel->topLevelRow(current);
  if (row < 0 || row >= m_itemModel->rowCount())
    return;
  DocumentKey key = m_rows->currentKey(row);
  DocumentKeyWriter writer(key);
  if (!apply(writer))
    return;
  m_rows->fill(row, key);
  m_rows->refreshKeyItem(row);
  resizeColumnsToContents();
}

void DocumentKeyringView::changeActiveHours(const ActiveHoursChoice &choice) {
  changeSelectedKey([&](DocumentKeyWriter &writer) { return KeyringSetRules::applyActiveHours(writer, choice); });
}

void DocumentKeyringView::changeSessionDuration(const SessionDurationChoice &choice) {
  changeSelectedKey([&](DocumentKeyWriter &writer) { return KeyringSetRules::applySessionDuration(writer, choice); });
}

void DocumentKeyringView::changeExpirationDate(const ExpirationDateChoice &choice) {
  changeSelectedKey([&](DocumentKeyWriter &writer) { return KeyringSetRules::applyExpirationDate(writer, choice); });
}

void DocumentKeyringView::changePasscode(const PasscodeChoice &choice) {
  changeSelectedKey([&](DocumentKeyWriter &writer) { return KeyringSetRules::applyPasscode(writer, choice); });
}

void DocumentKeyringView::changeDocumentVersion(const DocumentVersionChoice &choice) {
  changeSelectedKey([&](DocumentKeyWriter &writer) {
    writer.setDocumentRevision(choice.currentVersion ? std::string(DateTimeText::OpenEnd)
                                                     : choice.revisionSysStart.toStdString());
    return true;
  });
}

// The set wizards (SetActiveHoursWizard and the others, built with the document's name, the
// holder's full name and this window) are not part of the program yet: their actions are
// disabled. Once a wizard ends accepted, its results go to the matching change operation.
void DocumentKeyringView::setActiveHours() {}

void DocumentKeyringView::setSessionDuration() {}

void DocumentKeyringView::setExpirationDate() {}

void DocumentKeyringView::setPasscode() {}

void DocumentKeyringView::setDocumentVersion() {}
