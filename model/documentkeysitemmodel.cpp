#include "documentkeysitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "documentkeyreader.h"
#include "documentkeyvalidator.h"
#include "timezonedatabase.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <exception>

using namespace KeyModelSupport;

namespace {

const std::vector<Permission> &permissions() {
  static const std::vector<Permission> list = {
      {QT_TR_NOOP("PermissionViewDocumentContents"), DocumentPermission::View},
      {QT_TR_NOOP("PermissionUpdateDocument"), DocumentPermission::Update},
      {QT_TR_NOOP("PermissionCopyDocumentContentsFromClipboard"), DocumentPermission::CopyFromClipboard},
      {QT_TR_NOOP("PermissionCopyDocumentContentsToClipboard"), DocumentPermission::CopyToClipboard},
      {QT_TR_NOOP("PermissionExportDocumentContentsToTextFile"), DocumentPermission::ExportToTextFile},
      {QT_TR_NOOP("PermissionExportDocumentContentsToPdfFile"), DocumentPermission::ExportToPdfFile},
      {QT_TR_NOOP("PermissionPrintDocumentContentsFile"), DocumentPermission::Print},
      {QT_TR_NOOP("PermissionSearchDocumentContents"), DocumentPermission::Search}};
  return list;
}

// The conditions that keep a key from being picked; an expired session alone does not.
constexpr std::uint32_t BlockingConditions =
    KeyNotActive | MonthNotActive | DayNotActive | OutsideActiveHours | KeyExpired | NoPermission;

}  // namespace

DocumentKeysItemModel::DocumentKeysItemModel(QObject *parent) : AbstractItemModel(parent) {
  appendHeaderSections({QT_TR_NOOP("Document"), QT_TR_NOOP("Owner"), QT_TR_NOOP("Version")});
  appendHeaderSections(activeHeaderKeys());
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Created"),
                        QT_TR_NOOP("Expiration")});
}

DocumentKeysItemModel::~DocumentKeysItemModel() = default;

void DocumentKeysItemModel::sort(int, Qt::SortOrder) {}

TreeItem *DocumentKeysItemModel::createItem() {
  auto *row = new TreeItem;
  for (int column = 0; column < ColumnCount; ++column) {
    const bool isCheck = column >= ActiveColumn && column < HoursColumn;
    row->appendColumn(isCheck ? ItemDataList{ItemData{Qt::CheckStateRole, checkState(false)}} : ItemDataList());
  }
  appendPermissionRows(row, permissions(), EnabledFlags, Qt::ItemFlags());
  return row;
}

TreeItem *DocumentKeysItemModel::setDocumentKey(TreeItem *item, const DocumentKey &key) {
  item->setItemData(QVariant::fromValue(key), DocumentKeyDataRole);
  const DocumentKeyReader reader(key);
  bool readable = true;
  QString text;

  item->setData(fromUtf8(key.document_key_document_name()), DocumentColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.userNameLastFirst()), OwnerColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.documentRevisionText()), VersionColumn, Qt::DisplayRole);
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
      const DocumentKeyValidator validator(key,
                                           ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database());
      usable = (validator.conditions() & BlockingConditions) == 0;
    } catch (const std::exception &error) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: a document key cannot be evaluated: %C\n"), error.what()));
    }
  }
  item->setFlags(usable ? EnabledFlags : Qt::ItemFlags(), DocumentColumn);
  return item;
}

DocumentKey &DocumentKeysItemModel::documentKey(DocumentKey &key, const TreeItem *item) {
  key.CopyFrom(item->itemData(DocumentKeyDataRole).value<DocumentKey>());
  return key;
}

DocumentKeysItemProxyModel::DocumentKeysItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

DocumentKeysItemProxyModel::~DocumentKeysItemProxyModel() = default;
