#include "folderkeysview.h"

#include "folderkeysitemmodel.h"
#include "helpers.h"
#include "keytreeviews.h"
#include "registry.h"
#include "serverrequest.h"
#include "settings.h"
#include "sqltext.h"
#include "treeitem.h"

#include "openfolderkeyrequest.pb.h"
#include "selectfolderkeyreply.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

#include <exception>

namespace {

// Columns of the months (January to December) and weekdays (Sunday to Saturday).
constexpr int FirstMonthColumn = FolderKeysItemModel::ActiveColumn + 1;
constexpr int LastMonthColumn = FirstMonthColumn + 11;
constexpr int FirstDayColumn = LastMonthColumn + 1;
constexpr int LastDayColumn = FirstDayColumn + 6;

QAction *makeAction(QObject *parent, const char *icon, const QString &text) {
  auto *action = icon != nullptr ? new QAction(QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)), text, parent)
                                 : new QAction(text, parent);
  action->setIconVisibleInMenu(true);
  return action;
}

}  // namespace

SelectFolderKeyRequest selectHeldFolderKeysRequest(std::uint32_t userId) {
  SelectFolderKeyRequest request;
  request.add_table_name("vorn_folder_key");
  request.add_table_name("vorn_folder");
  request.add_table_name("vorn_user");

  FolderKeyColumns *columns = request.mutable_folder_key_columns();
  columns->set_folder_key_folder_id("folder_key_folder_id");
  columns->set_folder_key_user_id("folder_key_user_id");
  columns->set_folder_key_creation_date("folder_key_creation_date");
  columns->set_folder_key_folder_name("folder_name");
  // The names of the folder's owner.
  columns->set_folder_key_user_last_name("user_last_name");
  columns->set_folder_key_user_first_name("user_first_name");
  columns->set_folder_key_user_middle_name("user_middle_name");
  const std::string descriptor = "folder_key_security_descriptor";
  SecurityDescriptorColumns *attributes = columns->mutable_folder_key_security_descriptor();
  attributes->set_active(sqlFragment("%1%..%2%", descriptor, "active"));
  attributes->set_active_region(sqlFragment("%1%..%2%", descriptor, "active_region"));
  attributes->set_active_from(sqlFragment("%1%..%2%", descriptor, "active_from"));
  attributes->set_active_to(sqlFragment("%1%..%2%", descriptor, "active_to"));
  attributes->set_password(sqlFragment("%1%..%2%", descriptor, "password"));
  attributes->set_permissions(sqlFragment("%1%..%2%", descriptor, "permissions"));
  attributes->set_session_duration(sqlFragment("%1%..%2%", descriptor, "session_duration"));
  attributes->set_expiration_date(sqlFragment("%1%..%2%", descriptor, "expiration_date"));

  SqlClauses *clauses = request.mutable_sql_clauses();
  clauses->add_where_clause(sqlFragment("%1% = %2%", "folder_key_user_id", formatInteger(userId)));
  clauses->add_where_clause(sqlFragment("%1%..%2% > %3%", descriptor, "expiration_date", Sql::NowUtc));
  clauses->add_where_clause(sqlFragment("%1% = %2%", "folder_key_folder_id", "folder_id"));
  clauses->add_where_clause(sqlFragment("%1% = %2%", "folder_user_id", "user_id"));
  clauses->add_order_by_clause("folder_key_creation_date");
  return request;
}

FolderKeysView::FolderKeysView(QWidget *parent)
    : AbstractMainWindow(parent),
      m_openFolderAction(makeAction(this, "keyhole.png", QObject::tr("OpenFolder"))),
      m_refreshAction(makeAction(this, "refresh.png", QObject::tr("Refresh"))),
      m_viewMonthsAction(makeAction(this, "calendar.png", tr("ViewMonths"))),
      m_viewDaysAction(makeAction(this, "calendar_7.png", tr("ViewDays"))),
      m_viewPermissionsAction(makeAction(this, "checkbox.png", tr("ViewPermissions"))),
      m_aboutAction(makeAction(this, nullptr, QWidget::tr("AboutVORN"))),
      m_proxyModel(new FolderKeysItemProxyModel(this)),
      m_treeView(new FolderKeysTreeView(this)) {
  m_openFolderAction->setStatusTip(tr("OpenFolderStatusTip"));
  m_openFolderAction->setToolTip(tr("OpenFolderToolTip"));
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
  connect(m_openFolderAction, &QAction::triggered, this, &FolderKeysView::openFolder);
  connect(m_refreshAction, &QAction::triggered, this, &FolderKeysView::refresh);
  connect(m_viewMonthsAction, &QAction::triggered, this, &FolderKeysView::viewMonthsToggled);
  connect(m_viewDaysAction, &QAction::triggered, this, &FolderKeysView::viewDaysToggled);
  connect(m_viewPermissionsAction, &QAction::triggered, this, &FolderKeysView::viewPermissionsToggled);
  connect(m_aboutAction, &QAction::triggered, this, &FolderKeysView::helpAbout);

  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
  setTitle(tr("FolderKeysViewTitle"), QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/folder_document_lock.png")));
  setCentralWidget(m_treeView);

  setupFileMenu();
  setupEditMenu();
  setupViewMenu();
  setupToolsMenu();
  createToolBars();

  m_sourceModel = new FolderKeysItemModel(this);
  loadKeys(m_sourceModel);
  resetView();
}

FolderKeysView::~FolderKeysView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

void FolderKeysView::setupFileMenu() { m_fileMenu->addAction(m_openFolderAction); }

void FolderKeysView::setupEditMenu() { m_editMenuAction->setVisible(false); }

void FolderKeysView::setupViewMenu() {
  m_viewMenu->addAction(m_refreshAction);
  m_viewMenu->addSeparator();
  m_viewMenu->addAction(m_viewMonthsAction);
  m_viewMenu->addAction(m_viewDaysAction);
  m_viewMenu->addSeparator();
  m_viewMenu->addAction(m_viewPermissionsAction);
  m_helpMenu->addAction(m_aboutAction);
}

void FolderKeysView::setupToolsMenu() { m_toolsMenuAction->setVisible(false); }

void FolderKeysView::createToolBars() {
  AbstractMainWindow::createToolBars();
  m_standardToolBar->addAction(m_openFolderAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_refreshAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_viewMonthsAction);
  m_standardToolBar->addAction(m_viewDaysAction);
  m_standardToolBar->addAction(m_viewPermissionsAction);
}

// One direct exchange under the wait cursor. A failed exchange, or a reply that does not
// parse, leaves the list empty.
void FolderKeysView::loadKeys(FolderKeysItemModel *model) {
  const std::string request =
      selectHeldFolderKeysRequest(ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId()).SerializeAsString();
  ServerRequest exchange(common::SelectFolderKey, common::OpenFolderKeys, request);
  bool replied = false;
  {
    WaitCursor cursor;
    try {
      replied = exchange.execute();
    } catch (const std::exception &error) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] %C\n"), error.what()));
    }
  }
  SelectFolderKeyReply reply;
  if (replied && reply.ParseFromString(exchange.reply())) {
    const QIcon icon(QStringLiteral(":icons/32x32/key.png"));
    for (const FolderKey &key : reply.folder_key()) {
      const int row = model->rowCount();
      model->insertRows(row, 1);
      const QModelIndex cell = model->index(row, 0);
      FolderKeysItemModel::setFolderKey(model->item(cell), key);
      model->setData(cell, icon, Qt::DecorationRole);
    }
  }
  m_proxyModel->setSourceModel(model);
  m_treeView->setModel(m_proxyModel);
}

void FolderKeysView::refresh() {
  const QPointer<FolderKeysItemModel> previous = m_sourceModel;
  m_sourceModel = new FolderKeysItemModel(this);
  loadKeys(m_sourceModel);
  resetView();
  delete previous.data();
}

// Month and weekday columns hidden, permissions collapsed, newest key first.
void FolderKeysView::resetView() {
  m_viewMonthsAction->setChecked(false);
  viewMonthsToggled(false);
  m_viewDaysAction->setChecked(false);
  viewDaysToggled(false);
  m_viewPermissionsAction->setChecked(false);
  viewPermissionsToggled(false);
  m_treeView->sortByColumn(FolderKeysItemModel::CreatedColumn, Qt::DescendingOrder);
  m_treeView->setSortingEnabled(true);
}

void FolderKeysView::resizeColumnsToContents() {
  for (int column = 0; column < m_proxyModel->columnCount(); ++column)
    m_treeView->resizeColumnToContents(column);
}

void FolderKeysView::viewMonthsToggled(bool checked) {
  m_viewMonthsAction->setChecked(checked);
  for (int column = FirstMonthColumn; column <= LastMonthColumn; ++column)
    m_treeView->setColumnHidden(column, !checked);
  resizeColumnsToContents();
}

void FolderKeysView::viewDaysToggled(bool checked) {
  m_viewDaysAction->setChecked(checked);
  for (int column = FirstDayColumn; column <= LastDayColumn; ++column)
    m_treeView->setColumnHidden(column, !checked);
  resizeColumnsToContents();
}

void FolderKeysView::viewPermissionsToggled(bool checked) {
  m_viewPermissionsAction->setChecked(checked);
  for (int row = 0; row < m_proxyModel->rowCount(); ++row) {
    const QModelIndex key = m_proxyModel->index(row, 0);
    m_treeView->setExpanded(m_proxyModel->index(0, 0, key), checked);
    m_treeView->setExpanded(key, checked);
  }
  resizeColumnsToContents();
}

// Opens a new document browser at the current row's folder key; the browser checks the key.
void FolderKeysView::openFolder() {
  const QModelIndex current = m_treeView->currentIndex();
  if (!current.isValid() || m_sourceModel == nullptr)
    return;
  const int row = m_sourceModel->topLevelRow(m_proxyModel->mapToSource(current));
  if (row < 0)
    return;
  const TreeItem *item = m_sourceModel->item(m_sourceModel->index(row, 0));
  if (item == nullptr)
    return;
  OpenFolderKeyRequest openRequest;
  FolderKeysItemModel::folderKey(*openRequest.add_folder_key(), item);
  emit deliverRequest(common::OpenDocumentBrowser, common::OpenFolderKey, openRequest.SerializeAsString());
}
