#include "folderkeysitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "core/folderkeyreader.h"
#include "core/folderkeyvalidator.h"

using namespace KeyModelSupport;

FolderKeysItemModel::FolderKeysItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(folderKeyPermissions())) {
  appendHeaderSections({QT_TR_NOOP("Folder"), QT_TR_NOOP("Owner")});
  appendHeaderSections(activeHeaderKeys());
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Created"),
                        QT_TR_NOOP("Expiration")});
}

FolderKeysItemModel::~FolderKeysItemModel() = default;

TreeItem *FolderKeysItemModel::createItem() {
  TreeItem *row = newKeyRow(ColumnCount, ActiveColumn, HoursColumn, m_permissionTexts, EnabledFlags, Qt::ItemFlags());
  return row;
}

TreeItem *FolderKeysItemModel::setFolderKey(TreeItem *item, const FolderKey &key) {
  item->setItemData(QVariant::fromValue(key), FolderKeyDataRole);
  const FolderKeyReader reader(key);
  item->setData(fromUtf8(key.folder_key_folder_name()), FolderColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.userNameLastFirst()), OwnerColumn, Qt::DisplayRole);
  const bool readable = fillDescriptorCells(
      item, reader, {ActiveColumn, HoursColumn, RegionColumn, DurationColumn, CreatedColumn, ExpirationColumn},
      folderKeyPermissions());
  const bool usable = readable && isUsableNow<FolderKeyValidator>(key, "folder");
  item->setFlags(usable ? EnabledFlags : Qt::ItemFlags(), FolderColumn);
  return item;
}

FolderKey &FolderKeysItemModel::folderKey(FolderKey &key, const TreeItem *item) {
  key.CopyFrom(item->itemData(FolderKeyDataRole).value<FolderKey>());
  return key;
}

FolderKeysItemProxyModel::FolderKeysItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

FolderKeysItemProxyModel::~FolderKeysItemProxyModel() = default;
