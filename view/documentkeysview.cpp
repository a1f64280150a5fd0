#include "documentkeysview.h"

#include "cannedrequests.h"
#include "directselect.h"
#include "documentkeysitemmodel.h"
#include "keyopening.h"
#include "keytreeviews.h"
#include "registry.h"
#include "serverrequest.h"
#include "settings.h"
#include "sqltext.h"
#include "treeitem.h"
#include "windowactions.h"

#include "selectdocumentkeyreply.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

namespace {

// The unopened mark of a key's properties.
constexpr std::uint32_t UnopenedMark = 0x1;

// Bold for a key not opened yet.
QFont keyFont(std::uint32_t properties) {
  QFont font;
  font.setWeight((properties & UnopenedMark) != 0 ? QFont::Bold : QFont::Normal);
  return font;
}

}  // namespace

SelectDocumentKeyRequest selectHeldDocumentKeysRequest(std::uint32_t userId) {
  SelectDocumentKeyRequest request;
  request.add_table_name("vorn_document_key");
  request.add_table_name("vorn_document");
  request.add_table_name("vorn_user");

  DocumentKeyColumns *columns = request.mutable_document_key_columns();
  columns->set_document_key_document_id("document_key_document_id");
  columns->set_document_key_user_id("document_key_user_id");
  columns->set_document_key_properties("document_key_properties");
  columns->set_document_key_creation_date("document_key_creation_date");
  columns->set_document_key_document_revision("document_key_document_revision");
  columns->set_document_key_document_name("document_name");
  // The names of the document's owner.
  columns->set_document_key_user_last_name("user_last_name");
  columns->set_document_key_user_first_name("user_first_name");
  columns->set_document_key_user_middle_name("user_middle_name");
  const std::string descriptor = "document_key_security_descriptor";
  selectDescriptorAttributes(columns->mutable_document_key_security_descriptor(), descriptor,
                             {"active", "active_region", "active_from", "active_to", "password", "permissions",
                              "session_duration", "expiration_date"});

  SqlClauses *clauses = request.mutable_sql_clauses();
  clauses->add_where_clause(sqlFragment("%1% = %2%", "document_key_user_id", formatInteger(userId)));
  clauses->add_where_clause(sqlFragment("%1%..%2% > %3%", descriptor, "expiration_date", Sql::NowUtc));
  clauses->add_where_clause(sqlFragment("%1% = %2%", "document_key_document_id", "document_id"));
  clauses->add_where_clause(sqlFragment("%1% = %2%", "document_user_id", "user_id"));
  clauses->add_order_by_clause("document_key_creation_date");
  return request;
}

DocumentKeysView::DocumentKeysView(QWidget *parent)
    : AbstractMainWindow(parent),
      m_openDocumentAction(makeWindowAction(this, "keyhole.png", QObject::tr("OpenDocument"),
                                            tr("OpenDocumentStatusTip"), tr("OpenDocumentToolTip"))),
      m_refreshAction(
          makeWindowAction(this, "refresh.png", QObject::tr("Refresh"), tr("RefreshStatusTip"), tr("RefreshToolTip"))),
      m_viewMonthsAction(
          makeWindowAction(this, "calendar.png", tr("ViewMonths"), tr("ViewMonthsStatusTip"), tr("ViewMonthsToolTip"))),
      m_viewDaysAction(
          makeWindowAction(this, "calendar_7.png", tr("ViewDays"), tr("ViewDaysStatusTip"), tr("ViewDaysToolTip"))),
      m_viewPermissionsAction(makeWindowAction(this, "checkbox.png", tr("ViewPermissions"),
                                               tr("ViewPermissionsStatusTip"), tr("ViewPermissionsToolTip"))),
      m_aboutAction(makeWindowAction(this, nullptr, QWidget::tr("AboutVORN"))),
      m_proxyModel(new DocumentKeysItemProxyModel(this)),
      m_treeView(new DocumentKeysTreeView(this)) {
  for (QAction *view : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction})
    view->setCheckable(true);
  connect(m_openDocumentAction, &QAction::triggered, this, &DocumentKeysView::openDocument);
  connect(m_refreshAction, &QAction::triggered, this, &DocumentKeysView::refresh);
  connect(m_viewMonthsAction, &QAction::triggered, this, &DocumentKeysView::viewMonthsToggled);
  connect(m_viewDaysAction, &QAction::triggered, this, &DocumentKeysView::viewDaysToggled);
  connect(m_viewPermissionsAction, &QAction::triggered, this, &DocumentKeysView::viewPermissionsToggled);
  connect(m_aboutAction, &QAction::triggered, this, &DocumentKeysView::helpAbout);

  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
  setTitle(tr("DocumentKeysViewTitle"), QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/document_text_lock.png")));
  setCentralWidget(m_treeView);

  setupFileMenu();
  setupEditMenu();
  setupViewMenu();
  setupToolsMenu();
  createToolBars();

  m_sourceModel = new DocumentKeysItemModel(this);
  loadKeys(m_sourceModel);
  resetView();
}

DocumentKeysView::~DocumentKeysView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

void DocumentKeysView::setupFileMenu() { m_fileMenu->addAction(m_openDocumentAction); }

void DocumentKeysView::setupEditMenu() { m_editMenuAction->setVisible(false); }

void DocumentKeysView::setupViewMenu() {
  m_viewMenu->addAction(m_refreshAction);
  m_viewMenu->addSeparator();
  m_viewMenu->addAction(m_viewMonthsAction);
  m_viewMenu->addAction(m_viewDaysAction);
  m_viewMenu->addSeparator();
  m_viewMenu->addAction(m_viewPermissionsAction);
  m_helpMenu->addAction(m_aboutAction);
}

void DocumentKeysView::setupToolsMenu() { m_toolsMenuAction->setVisible(false); }

void DocumentKeysView::createToolBars() {
  AbstractMainWindow::createToolBars();
  m_standardToolBar->addAction(m_openDocumentAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_refreshAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_viewMonthsAction);
  m_standardToolBar->addAction(m_viewDaysAction);
  m_standardToolBar->addAction(m_viewPermissionsAction);
}

// One direct exchange under the wait cursor. A failed exchange (a cipher failure included, which
// goes to the log), or a reply that does not parse, leaves the list empty.
void DocumentKeysView::loadKeys(DocumentKeysItemModel *model) {
  const std::uint32_t userId = ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId();
  SelectDocumentKeyReply reply;
  if (directSelect(common::SelectDocumentKey, common::OpenDocumentKeys, selectHeldDocumentKeysRequest(userId), &reply)) {
    const QIcon icon(QStringLiteral(":icons/32x32/key.png"));
    for (const DocumentKey &key : reply.document_key()) {
      const int row = model->rowCount();
      model->insertRows(row, 1);
      const QModelIndex cell = model->index(row, 0);
      DocumentKeysItemModel::setDocumentKey(model->item(cell), key);
      model->setData(cell, icon, Qt::DecorationRole);
      if ((key.document_key_properties() & UnopenedMark) != 0)
        model->setData(cell, keyFont(key.document_key_properties()), Qt::FontRole);
    }
  }
  m_proxyModel->setSourceModel(model);
  m_treeView->setModel(m_proxyModel);
}

void DocumentKeysView::refresh() {
  const QPointer<DocumentKeysItemModel> previous = m_sourceModel;
  m_sourceModel = new DocumentKeysItemModel(this);
  loadKeys(m_sourceModel);
  resetView();
  delete previous.data();
}

// Month and weekday columns hidden, permissions collapsed, newest key first.
void DocumentKeysView::resetView() {
  viewMonthsToggled(false);
  viewDaysToggled(false);
  viewPermissionsToggled(false);
  m_treeView->sortByColumn(DocumentKeysItemModel::CreatedColumn, Qt::DescendingOrder);
  m_treeView->setSortingEnabled(true);
}

void DocumentKeysView::viewMonthsToggled(bool checked) {
  m_viewMonthsAction->setChecked(checked);
  m_treeView->setMonthColumnsVisible(DocumentKeysItemModel::ActiveColumn, checked);
}

void DocumentKeysView::viewDaysToggled(bool checked) {
  m_viewDaysAction->setChecked(checked);
  m_treeView->setDayColumnsVisible(DocumentKeysItemModel::ActiveColumn, checked);
}

void DocumentKeysView::viewPermissionsToggled(bool checked) {
  m_viewPermissionsAction->setChecked(checked);
  m_treeView->setPermissionsExpanded(checked);
}

void DocumentKeysView::processReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                    const std::string &request, const std::string &) {
  if (majorOpcode == common::UpdateDocumentKey && minorOpcode == common::OpenDocumentKey)
    processUpdateDocumentKeyReply(request);
}

// The first row of the key's document whose properties differ takes the new ones.
void DocumentKeysView::processUpdateDocumentKeyReply(const std::string &request) {
  UpdateDocumentKeyRequest updateRequest;
  if (!updateRequest.ParseFromString(request) || m_sourceModel == nullptr)
    return;
  const DocumentKey &updated = updateRequest.document_key();
  DocumentKeysItemModel *model = m_sourceModel;
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex cell = model->index(row, 0);
    TreeItem *item = model->item(cell);
    DocumentKey stored;
    DocumentKeysItemModel::documentKey(stored, item);
    if (stored.document_key_document_id() != updated.document_key_document_id() ||
        stored.document_key_properties() == updated.document_key_properties())
      continue;
    item->setData(keyFont(updated.document_key_properties()), 0, Qt::FontRole);
    stored.set_document_key_properties(updated.document_key_properties());
    DocumentKeysItemModel::setDocumentKey(item, stored);
    emit model->dataChanged(cell, cell);
    return;
  }
}

void DocumentKeysView::openDocument() {
  const QModelIndex current = m_treeView->currentIndex();
  if (!current.isValid() || m_sourceModel == nullptr)
    return;
  const int row = m_sourceModel->topLevelRow(m_proxyModel->mapToSource(current));
  if (row < 0)
    return;
  const TreeItem *item = m_sourceModel->item(m_sourceModel->index(row, 0));
  if (item == nullptr)
    return;
  DocumentKey key;
  DocumentKeysItemModel::documentKey(key, item);
  KeyOpening::openDocumentKey(this, key);
}
