#include "folderkeysview.h"

#include "cannedrequests.h"
#include "directselect.h"
#include "folderkeysitemmodel.h"
#include "keytreeviews.h"
#include "registry.h"
#include "serverrequest.h"
#include "settings.h"
#include "sqltext.h"
#include "treeitem.h"
#include "windowactions.h"

#include "openfolderkeyrequest.pb.h"
#include "selectfolderkeyreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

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
  selectDescriptorAttributes(columns->mutable_folder_key_security_descriptor(), descriptor,
                             {"active", "active_region", "active_from", "active_to", "password", "permissions",
                              "session_duration", "expiration_date"});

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
      m_openFolderAction(makeWindowAction(this, "keyhole.png", QObject::tr("OpenFolder"), tr("OpenFolderStatusTip"),
                                          tr("OpenFolderToolTip"))),
      m_refreshAction(
          makeWindowAction(this, "refresh.png", QObject::tr("Refresh"), tr("RefreshStatusTip"), tr("RefreshToolTip"))),
      m_viewMonthsAction(
          makeWindowAction(this, "calendar.png", tr("ViewMonths"), tr("ViewMonthsStatusTip"), tr("ViewMonthsToolTip"))),
      m_viewDaysAction(
          makeWindowAction(this, "calendar_7.png", tr("ViewDays"), tr("ViewDaysStatusTip"), tr("ViewDaysToolTip"))),
      m_viewPermissionsAction(makeWindowAction(this, "checkbox.png", tr("ViewPermissions"),
                                               tr("ViewPermissionsStatusTip"), tr("ViewPermissionsToolTip"))),
      m_aboutAction(makeWindowAction(this, nullptr, QWidget::tr("AboutVORN"))),
      m_proxyModel(new FolderKeysItemProxyModel(this)),
      m_treeView(new FolderKeysTreeView(this)) {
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

// One direct exchange under the wait cursor. A failed exchange (a cipher failure included, which
// goes to the log), or a reply that does not parse, leaves the list empty.
void FolderKeysView::loadKeys(FolderKeysItemModel *model) {
  const std::uint32_t userId = ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId();
  SelectFolderKeyReply reply;
  if (directSelect(common::SelectFolderKey, common::OpenFolderKeys, selectHeldFolderKeysRequest(userId), &reply)) {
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
  viewMonthsToggled(false);
  viewDaysToggled(false);
  viewPermissionsToggled(false);
  m_treeView->sortByColumn(FolderKeysItemModel::CreatedColumn, Qt::DescendingOrder);
  m_treeView->setSortingEnabled(true);
}

void FolderKeysView::viewMonthsToggled(bool checked) {
  m_viewMonthsAction->setChecked(checked);
  m_treeView->setMonthColumnsVisible(FolderKeysItemModel::ActiveColumn, checked);
}

void FolderKeysView::viewDaysToggled(bool checked) {
  m_viewDaysAction->setChecked(checked);
  m_treeView->setDayColumnsVisible(FolderKeysItemModel::ActiveColumn, checked);
}

void FolderKeysView::viewPermissionsToggled(bool checked) {
  m_viewPermissionsAction->setChecked(checked);
  m_treeView->setPermissionsExpanded(checked);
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
