#include "folderkeysview.h"

#include "cannedrequests.h"
#include "directselect.h"
#include "folderkeysitemmodel.h"
#include "keytreeviews.h"
#include "registry.h"
#include "settings.h"
#include "sqltext.h"
#include "treeitem.h"

#include "openfolderkeyrequest.pb.h"
#include "selectfolderkeyreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QIcon>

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
    : HeldKeysView({"FolderKeysView", "OpenFolder", "FolderKeysViewTitle", ":icons/32x32/folder_document_lock.png",
                    FolderKeysItemModel::ActiveColumn, FolderKeysItemModel::CreatedColumn},
                   new FolderKeysTreeView(), new FolderKeysItemProxyModel(), parent) {
  connect(m_openAction, &QAction::triggered, this, &FolderKeysView::openFolder);
  setupHeldKeysWindow();
}

FolderKeysView::~FolderKeysView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

FolderKeysItemModel *FolderKeysView::sourceModel() const { return static_cast<FolderKeysItemModel *>(heldKeysModel()); }

AbstractItemModel *FolderKeysView::loadKeys() {
  auto *model = new FolderKeysItemModel(this);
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
  return model;
}

// Opens a new document browser at the current row's folder key; the browser checks the key.
void FolderKeysView::openFolder() {
  const TreeItem *item = currentKeyItem();
  if (item == nullptr)
    return;
  OpenFolderKeyRequest openRequest;
  FolderKeysItemModel::folderKey(*openRequest.add_folder_key(), item);
  emit deliverRequest(common::OpenDocumentBrowser, common::OpenFolderKey, openRequest.SerializeAsString());
}
