/*
 * Lists the folder keys the logged-on user holds and opens a folder through the key of the current
 * row. loadKeys fills a new model from one select, and openFolder packs the row's key into a
 * request and emits it for others to carry out.
 */
#include "folderkeysview.h"

#include "gui/dialog/directselect.h"
#include "model/folderkeysitemmodel.h"
#include "core/keyrequests.h"
#include "keytreeviews.h"
#include "network/registry.h"
#include "gui/lib/settings.h"
#include "gui/lib/sharedicon.h"
#include "model/treeitem.h"

#include "openfolderkeyrequest.pb.h"
#include "selectfolderkeyreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QIcon>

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

// The cast relies on loadKeys, which makes the model as this type.
FolderKeysItemModel *FolderKeysView::sourceModel() const { return static_cast<FolderKeysItemModel *>(heldKeysModel()); }

AbstractItemModel *FolderKeysView::loadKeys(common::Ercode *failure) {
  auto *model = new FolderKeysItemModel(this);
  const std::uint32_t userId = registry()->userId();
  SelectFolderKeyReply reply;
  *failure =
      checkedSelect(common::SelectFolderKey, common::OpenFolderKeys, selectHeldFolderKeysRequest(userId), &reply);
  // A user without keys gets an empty model with NoEr; after a failed select the model is empty
  // too, and only *failure tells the two apart.
  if (*failure == common::NoEr) {
    const QList<TreeItem *> rows =
        model->takeKeys(*reply.mutable_folder_key(), sharedIcon(QStringLiteral(":icons/32x32/key.png")));
    if (!rows.isEmpty())
      model->insertItems(0, rows);
  }
  return model;
}

// Opens a new document browser at the current row's folder key; the browser checks the key.
void FolderKeysView::openFolder() {
  const TreeItem *item = currentKeyItem();
  // Without a key in the current row no request goes out.
  if (item == nullptr)
    return;
  OpenFolderKeyRequest openRequest;
  // The key is written straight into the entry just added, so the request carries exactly one.
  FolderKeysItemModel::folderKey(*openRequest.add_folder_key(), item);
  emit deliverRequest(common::OpenDocumentBrowser, common::OpenFolderKey, openRequest.SerializeAsString());
}
