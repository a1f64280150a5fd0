#include "folderkeysitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "folderkeyreader.h"
#include "folderkeyvalidator.h"
#include "timezonedatabase.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <exception>

using namespace KeyModelSupport;

namespace {

const std::vector<Permission> &permissions() {
  static const std::vector<Permission> list = {
      {QT_TR_NOOP("PermissionViewFolderContents"), FolderPermission::View},
      {QT_TR_NOOP("PermissionSearchFolderContents"), FolderPermission::Search}};
  return list;
}

// The conditions that keep a key from being picked; an expired session alone does not.
constexpr std::uint32_t BlockingConditions =
    KeyNotActive | MonthNotActive | DayNotActive | OutsideActiveHours | KeyExpired | NoPermission;

}  // namespace

FolderKeysItemModel::FolderKeysItemModel(QObject *parent) : AbstractItemModel(parent) {
  appendHeaderSections({QT_TR_NOOP("Folder"), QT_TR_NOOP("Owner")});
  appendHeaderSections(activeHeaderKeys());
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Created"),
                        QT_TR_NOOP("Expiration")});
}

FolderKeysItemModel::~FolderKeysItemModel() = default;

TreeItem *FolderKeysItemModel::createItem() {
  auto *row = new TreeItem;
  for (int column = 0; column < ColumnCount; ++column) {
    const bool isCheck = column >= ActiveColumn && column < HoursColumn;
    row->appendColumn(isCheck ? ItemDataList{ItemData{Qt::CheckStateRole, checkState(false)}} : ItemDataList());
  }
  appendPermissionRows(row, permissions(), EnabledFlags, Qt::ItemFlags());
  return row;
}

TreeItem *FolderKeysItemModel::setFolderKey(TreeItem *item, const FolderKey &key) {
  item->setItemData(QVariant::fromValue(key), FolderKeyDataRole);
  const FolderKeyReader reader(key);
  bool readable = true;
  QString text;

  item->setData(fromUtf8(key.folder_key_folder_name()), FolderColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.userNameLastFirst()), OwnerColumn, Qt::DisplayRole);
  fillActiveCells(item, reader, ActiveColumn);
  readable &= readText(text, [&] { return reader.activeHoursText(); }, "active hours");
  item->setData(text, HoursColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.activeRegion()), RegionColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.sessionDurationText()), DurationColumn, Qt::DisplayRole);
  readable &= readText(text, [&] { return reader.creationDateText(); }, "creation date");
  item->setData(text, CreatedColumn, Qt::DisplayRole);
  readable &= readText(text, [&] { return reader.expirationDateText(); }, "expiration date");
  item->setData(text, ExpirationColumn, Qt::DisplayRole);

  TreeItem *checks = permissionsRow(item);
  int row = 0;
  for (const Permission &permission : permissions())
    checks->child(row++)->setData(checkState(reader.hasPermission(permission.bit)), 0, Qt::CheckStateRole);

  bool usable = false;
  if (readable) {
    try {
      const FolderKeyValidator validator(key,
                                           ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database());
      usable = (validator.conditions() & BlockingConditions) == 0;
    } catch (const std::exception &error) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: a folder key cannot be evaluated: %C\n"), error.what()));
    }
  }
  item->setFlags(usable ? EnabledFlags : Qt::ItemFlags(), FolderColumn);
  return item;
}

FolderKey &FolderKeysItemModel::folderKey(FolderKey &key, const TreeItem *item) {
  key.CopyFrom(item->itemData(FolderKeyDataRole).value<FolderKey>());
  return key;
}

FolderKeysItemProxyModel::FolderKeysItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

FolderKeysItemProxyModel::~FolderKeysItemProxyModel() = default;
