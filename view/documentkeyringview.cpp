#include "documentkeyringview.h"

#include "createdocumentkeywizard.h"
#include "documentkeyitemmodel.h"
#include "documentkeyreader.h"
#include "documentkeywriter.h"
#include "keyringrows.h"
#include "keytreeviews.h"
#include "setdocumentversionwizard.h"
#include "settings.h"
#include "windowactions.h"

#include "deletedocumentkeyrequest.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

struct DocumentKeyringTraits {
  using Key = DocumentKey;
  using Reader = DocumentKeyReader;
  using Writer = DocumentKeyWriter;
  using InsertRequest = InsertDocumentKeyRequest;
  using UpdateRequest = UpdateDocumentKeyRequest;
  using DeleteRequest = DeleteDocumentKeyRequest;
  static constexpr common::Opcode InsertOpcode = common::InsertDocumentKey;
  static constexpr common::Opcode UpdateOpcode = common::UpdateDocumentKey;
  static constexpr common::Opcode DeleteOpcode = common::DeleteDocumentKey;

  static std::uint32_t userId(const Key &key) { return key.document_key_user_id(); }
  static std::uint32_t recordId(const Key &key) { return key.document_key_document_id(); }
  static void fill(TreeItem *item, const Key &key) { DocumentKeyItemModel::setDocumentKey(item, key); }
  static Key read(const TreeItem *item) {
    Key key;
    DocumentKeyItemModel::documentKey(key, item);
    return key;
  }
  static bool isUnusable(const Key &key) { return isDocumentKeyUnusable(key); }
  template <class Request>
  static const Key &requestKey(const Request &request) {
    return request.document_key();
  }
  template <class Request>
  static Key *mutableRequestKey(Request &request) {
    return request.mutable_document_key();
  }
};

DocumentKeyringView::DocumentKeyringView(std::uint32_t documentId, const QString &documentName, QWidget *parent)
    : KeyringView(parent),
      m_documentId(documentId),
      m_documentName(documentName),
      m_itemModel(new DocumentKeyItemModel(this)),
      m_treeView(new DocumentKeyringPaneTreeView(this)),
      m_newAction(createNewAction()),
      m_setDocumentVersionAction(makeWindowAction(this, "document_empty_clock_back.png", tr("SetDocumentVersion"),
                                                  tr("SetDocumentVersionStatusTip"), tr("SetDocumentVersionToolTip"))),
      m_rows(std::make_unique<KeyringRows<DocumentKeyringTraits>>(
          m_itemModel, m_treeView, [this](common::Opcode opcode, const std::string &bytes) {
            emit deliverRequest(opcode, common::NoOp, bytes);
          })) {
  m_treeView->setModel(itemModel());

  connect(m_newAction, &QAction::triggered, this, &DocumentKeyringView::newKey);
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

KeyTreeView *DocumentKeyringView::treeView() const { return m_treeView; }

void DocumentKeyringView::setupWindow() {
  setupKeyringWindow(tr("%1 Document Keyring").arg(m_documentName));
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
  m_rows->applyReply(majorOpcode, request, m_documentId);
}

// The wizard's keys are inserted on the server; their rows come with the insert replies.
void DocumentKeyringView::newKey() {
  CreateDocumentKeyWizard wizard(m_documentId, m_documentName, this);
  if (Prompter::exec(wizard) == QDialog::Accepted)
    insertKeys(wizard.documentKeys());
}

void DocumentKeyringView::insertKeys(const std::vector<DocumentKey> &documentKeys) { m_rows->insertKeys(documentKeys); }

void DocumentKeyringView::closeKeyring() { close(); }

void DocumentKeyringView::saveKey() { m_rows->save(selectedRow()); }

void DocumentKeyringView::saveAllKeys() { m_rows->saveAll(); }

void DocumentKeyringView::revertKey() { m_rows->revert(selectedRow()); }

void DocumentKeyringView::revertAllKeys() { m_rows->revertAll(); }

// Asks first; the row goes when the delete reply comes back.
void DocumentKeyringView::deleteKey() { m_rows->deleteKey(this, selectedRow(), tr("ConfirmDeleteDocumentKey")); }

void DocumentKeyringView::viewMonthsToggled(bool checked) {
  m_treeView->setMonthColumnsVisible(DocumentKeyItemModel::ActiveColumn, checked);
}

void DocumentKeyringView::viewDaysToggled(bool checked) {
  m_treeView->setDayColumnsVisible(DocumentKeyItemModel::ActiveColumn, checked);
}

void DocumentKeyringView::viewPermissionsToggled(bool checked) { m_treeView->setPermissionsExpanded(checked); }

void DocumentKeyringView::activated(const QModelIndex &) {}

// A click may have toggled one of the row's check cells.
void DocumentKeyringView::clicked(const QModelIndex &index) { refreshKeyItem(index); }

void DocumentKeyringView::expanded(const QModelIndex &) { m_treeView->resizeColumnsToContents(); }

void DocumentKeyringView::changeActiveHours(const ActiveHoursChoice &choice) {
  m_rows->changeActiveHours(selectedRow(), choice);
}

void DocumentKeyringView::changeSessionDuration(const SessionDurationChoice &choice) {
  m_rows->changeSessionDuration(selectedRow(), choice);
}

void DocumentKeyringView::changeExpirationDate(const ExpirationDateChoice &choice) {
  m_rows->changeExpirationDate(selectedRow(), choice);
}

void DocumentKeyringView::changePasscode(const PasscodeChoice &choice) {
  m_rows->changePasscode(selectedRow(), choice);
}

void DocumentKeyringView::changeDocumentVersion(const DocumentVersionChoice &choice) {
  m_rows->change(selectedRow(), [&](DocumentKeyWriter &writer) {
    writer.setDocumentRevision(choice.currentVersion ? std::string(DateTimeText::OpenEnd)
                                                     : choice.revisionSysStart.toStdString());
    return true;
  });
}

// The set wizards change the selected key when they end accepted; nothing is sent until it is saved.
void DocumentKeyringView::setActiveHours() { m_rows->setActiveHours(this, m_documentName, selectedRow(), [this] { return selectedRow(); }); }

void DocumentKeyringView::setSessionDuration() { m_rows->setSessionDuration(this, m_documentName, selectedRow(), [this] { return selectedRow(); }); }

void DocumentKeyringView::setExpirationDate() { m_rows->setExpirationDate(this, m_documentName, selectedRow(), [this] { return selectedRow(); }); }

void DocumentKeyringView::setPasscode() { m_rows->setPasscode(this, m_documentName, selectedRow(), [this] { return selectedRow(); }); }

// "Previous version" with no revision left selected keeps the key on the current version.
void DocumentKeyringView::setDocumentVersion() {
  m_rows->runSetWizard(
      selectedRow(), [this] { return selectedRow(); },
      [this](const QString &holder) {
        return std::make_unique<SetDocumentVersionWizard>(m_documentName, holder, this, m_documentId);
      },
      [this](const SetDocumentVersionWizard &wizard) {
        const std::string sysStart = wizard.revisionSysStart();
        changeDocumentVersion({wizard.currentVersion() || sysStart.empty(), QString::fromStdString(sysStart)});
      });
}
