#include "folderkeyitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "core/folderkeyreader.h"
#include "core/folderkeywriter.h"

using namespace KeyModelSupport;

FolderKeyItemModel::FolderKeyItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(folderKeyPermissions())) {
  appendHeaderSections({QT_TR_NOOP("User")});
  appendHeaderSections(activeHeaderKeys());
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Expiration")});
}

FolderKeyItemModel::~FolderKeyItemModel() = default;

void FolderKeyItemModel::sort(int, Qt::SortOrder) {}

TreeItem *FolderKeyItemModel::createItem() {
  TreeItem *row = newKeyRow(ColumnCount, ActiveColumn, HoursColumn, m_permissionTexts, EnabledFlags, CheckableFlags);
  // The "User" cell is user-checkable too, but holds no check state and shows no box.
  for (int column = 0; column < ColumnCount; ++column)
    row->setFlags(column < HoursColumn ? CheckableFlags : EnabledFlags, column);
  return row;
}

TreeItem *FolderKeyItemModel::setFolderKey(TreeItem *item, const FolderKey &key) {
  item->setItemData(QVariant::fromValue(key), FolderKeyDataRole);
  const FolderKeyReader reader(key);
  item->setData(fromUtf8(reader.userNameLastFirst()), UserColumn, Qt::DisplayRole);
  fillDescriptorCells(item, reader, {ActiveColumn, HoursColumn, RegionColumn, DurationColumn, -1, ExpirationColumn},
                      folderKeyPermissions());
  return item;
}

FolderKey &FolderKeyItemModel::folderKey(FolderKey &key, const TreeItem *item) {
  key.CopyFrom(item->itemData(FolderKeyDataRole).value<FolderKey>());
  FolderKeyWriter writer(key);
  readActiveCells(item, writer, ActiveColumn);
  readPermissionCells(item, writer, folderKeyPermissions());
  return key;
}
