#include "folderkeyitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "folderkeyreader.h"
#include "folderkeywriter.h"

using namespace KeyModelSupport;

namespace {

const std::vector<Permission> &permissions() {
  static const std::vector<Permission> list = {
      {QT_TR_NOOP("PermissionViewFolderContents"), FolderPermission::View},
      {QT_TR_NOOP("PermissionSearchFolderContents"), FolderPermission::Search}};
  return list;
}

}  // namespace

FolderKeyItemModel::FolderKeyItemModel(QObject *parent) : AbstractItemModel(parent) {
  appendHeaderSections({QT_TR_NOOP("User")});
  appendHeaderSections(activeHeaderKeys());
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Expiration")});
}

FolderKeyItemModel::~FolderKeyItemModel() = default;

void FolderKeyItemModel::sort(int, Qt::SortOrder) {}

TreeItem *FolderKeyItemModel::createItem() {
  auto *row = new TreeItem;
  for (int column = 0; column < ColumnCount; ++column) {
    const bool isCheck = column >= ActiveColumn && column < HoursColumn;
    row->appendColumn(isCheck ? ItemDataList{ItemData{Qt::CheckStateRole, checkState(false)}} : ItemDataList());
  }
  // The "User" cell is user-checkable too, but holds no check state and shows no box.
  for (int column = 0; column < ColumnCount; ++column)
    row->setFlags(column < HoursColumn ? CheckableFlags : EnabledFlags, column);
  appendPermissionRows(row, permissions(), EnabledFlags, CheckableFlags);
  return row;
}

TreeItem *FolderKeyItemModel::setFolderKey(TreeItem *item, const FolderKey &key) {
  item->setItemData(QVariant::fromValue(key), FolderKeyDataRole);
  const FolderKeyReader reader(key);
  QString text;

  item->setData(fromUtf8(reader.userNameLastFirst()), UserColumn, Qt::DisplayRole);
  fillActiveCells(item, reader, ActiveColumn);
  readText(text, [&] { return reader.activeHoursText(); }, "active hours");
  item->setData(text, HoursColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.activeRegion()), RegionColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.sessionDurationText()), DurationColumn, Qt::DisplayRole);
  readText(text, [&] { return reader.expirationDateText(); }, "expiration date");
  item->setData(text, ExpirationColumn, Qt::DisplayRole);

  TreeItem *checks = permissionsRow(item);
  int row = 0;
  for (const Permission &permission : permissions())
    checks->child(row++)->setData(checkState(reader.hasPermission(permission.bit)), 0, Qt::CheckStateRole);
  return item;
}

FolderKey &FolderKeyItemModel::folderKey(FolderKey &key, const TreeItem *item) {
  key.CopyFrom(item->itemData(FolderKeyDataRole).value<FolderKey>());
  FolderKeyWriter writer(key);
  readActiveCells(item, writer, ActiveColumn);

  const TreeItem *checks = permissionsRow(item);
  int row = 0;
  for (const Permission &permission : permissions())
    writer.setPermission(permission.bit, isChecked(checks->child(row++)->data(0, Qt::CheckStateRole)));
  return key;
}
