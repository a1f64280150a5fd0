#include "documentkeysview.h"

#include "documentkeysitemmodel.h"
#include "helpers.h"
#include "keyopening.h"
#include "keytreeviews.h"
#include "registry.h"
#include "serverrequest.h"
#include "settings.h"
#include "sqltext.h"
#include "treeitem.h"

#include "selectdocumentkeyreply.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

#include <exception>

namespace {

// The unopened mark of a key's properties.
constexpr std::uint32_t UnopenedMark = 0x1;

// Columns of the months (January to December) and weekdays (Sunday to Saturday).
constexpr int FirstMonthColumn = DocumentKeysItemModel::ActiveColumn + 1;
constexpr int LastMonthColumn = FirstMonthColumn + 11;
constexpr int FirstDayColumn = LastMonthColumn + 1;
constexpr int LastDayColumn = FirstDayColumn + 6;

QAction *makeAction(QObject *parent, const char *icon, const QString &text) {
  auto *action = icon != nullptr ? new QAction(QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)), text, parent)
                                 : new QAction(text, parent);
  action->setIconVisibleInMenu(true);
  return action;
}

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
  SecurityDescriptorColumns *attributes = columns->mutable_document_key_security_descriptor();
  attributes->set_active(sqlFragment("%1%..%2%", descriptor, "active"));
  attributes->set_active_region(sqlFragment("%1%..%2%", descriptor, "active_region"));
  attributes->set_active_from(sqlFragment("%1%..%2%", descriptor, "active_from"));
  attributes->set_active_to(sqlFragment("%1%..%2%", descriptor, "active_to"));
  attributes->set_password(sqlFragment("%1%..%2%", descriptor, "password"));
  attributes->set_permissions(sqlFragment("%1%..%2%", descriptor, "permissions"));
  attributes->set_session_duration(sqlFragment("%1%..%2%", descriptor, "session_duration"));
  attributes->set_expiration_date(sqlFragment("%1%..%2%", descriptor, "expiration_date"));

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
      m_openDocumentAction(makeAction(this, "keyhole.png", QObject::tr("OpenDocument"))),
      m_refreshAction(makeAction(this, "refresh.png", QObject::tr("Refresh"))),
      m_viewMonthsAction(makeAction(this, "calendar.png", tr("ViewMonths"))),
      m_viewDaysAction(makeAction(this, "calendar_7.png", tr("ViewDays"))),
      m_viewPermissionsAction(makeAction(this, "checkbox.png", tr("ViewPermissions"))),
      m_aboutAction(makeAction(this, nullptr, QWidget::tr("AboutVORN"))),
      m_proxyModel(new DocumentKeysItemProxyModel(this)),
      m_treeView(new DocumentKeysTreeView(this)) {
  m_openDocumentAction->setStatusTip(tr("OpenDocumentStatusTip"));
  m_openDocumentAction->setToolTip(tr("OpenDocumentToolTip"));
  m_refreshAction->setStatusTip(tr("RefreshStatusTip"));
  m_refreshAction->setToolTip(tr("RefreshToolTip"));
  m_viewMonthsAction->setStatusTip(tr("ViewMonthsStatusTip"));
  m_viewMonthsAction->setToolTip(tr("ViewMonthsToolTip"));
  m_viewDaysAction->setStatusTip(tr("ViewDaysStatusTip"));
  m_viewDaysAction->setToolTip(tr("ViewDaysToolTip"));
  m_viewPermissionsAction->setStatusTip(tr("ViewPermissionsStatusTip"));
  m_viewPermissionsAction->setToolTip(tr("ViewPermissionsToolTip"));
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

// One direct exchange under the wait cursor. A failed exchange, or a reply that does not
// parse, leaves the list empty.
void DocumentKeysView::loadKeys(DocumentKeysItemModel *model) {
  const std::string request =
      selectHeldDocumentKeysRequest(ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId()).SerializeAsString();
  ServerRequest exchange(common::SelectDocumentKey, common::OpenDocumentKeys, request);
  bool replied = false;
  {
    WaitCursor cursor;
    try {
      replied = exchange.execute();
    } catch (const std::exception &error) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] %C\n"), error.what()));
    }
  }
  SelectDocumentKeyReply reply;
  if (replied && reply.ParseFromString(exchange.reply())) {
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
  m_viewMonthsAction->setChecked(false);
  viewMonthsToggled(false);
  m_viewDaysAction->setChecked(false);
  viewDaysToggled(false);
  m_viewPermissionsAction->setChecked(false);
  viewPermissionsToggled(false);
  m_treeView->sortByColumn(DocumentKeysItemModel::CreatedColumn, Qt::DescendingOrder);
  m_treeView->setSortingEnabled(true);
}

void DocumentKeysView::resizeColumnsToContents() {
  for (int column = 0; column < m_proxyModel->columnCount(); ++column)
    m_treeView->resizeColumnToContents(column);
}

void DocumentKeysView::viewMonthsToggled(bool checked) {
  m_viewMonthsAction->setChecked(checked);
  for (int column = FirstMonthColumn; column <= LastMonthColumn; ++column)
    m_treeView->setColumnHidden(column, !checked);
  resizeColumnsToContents();
}

void DocumentKeysView::viewDaysToggled(bool checked) {
  m_viewDaysAction->setChecked(checked);
  for (int column = FirstDayColumn; column <= LastDayColumn; ++column)
    m_treeView->setColumnHidden(column, !checked);
  resizeColumnsToContents();
}

void DocumentKeysView::viewPermissionsToggled(bool checked) {
  m_viewPermissionsAction->setChecked(checked);
  for (int row = 0; row < m_proxyModel->rowCount(); ++row) {
    const QModelIndex key = m_proxyModel->index(row, 0);
    m_treeView->setExpanded(m_proxyModel->index(0, 0, key), checked);
    m_treeView->setExpanded(key, checked);
  }
  resizeColumnsToContents();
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
