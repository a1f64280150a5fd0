#include "documentkeyitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "documentkeyreader.h"
#include "documentkeywriter.h"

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

}  // namespace

DocumentKeyItemModel::DocumentKeyItemModel(QObject *parent) : AbstractItemModel(parent) {
  appendHeaderSections({QT_TR_NOOP("User"), QT_TR_NOOP("Version")});
  appendHeaderSections(activeHeaderKeys());
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Expiration")});
}

DocumentKeyItemModel::~DocumentKeyItemModel() = default;

void DocumentKeyItemModel::sort(int, Qt::SortOrder) {}

TreeItem *DocumentKeyItemModel::createItem() {
  auto *row = new TreeItem;
  for (int column = 0; column < ColumnCount; ++column) {
    const bool isCheck = column >= ActiveColumn && column < HoursColumn;
    row->appendColumn(isCheck ? ItemDataList{ItemData{Qt::CheckStateRole, checkState(false)}} : ItemDataList());
  }
  for (int column = 0; column < ColumnCount; ++column) {
    const bool isCheck = column >= ActiveColumn && column < HoursColumn;
    row->setFlags(isCheck ? CheckableFlags : EnabledFlags, column);
  }
  appendPermissionRows(row, permissions(), EnabledFlags, CheckableFlags);
  return row;
}

TreeItem *DocumentKeyItemModel::setDocumentKey(TreeItem *item, const DocumentKey &key) {
  item->setItemData(QVariant::fromValue(key), DocumentKeyDataRole);
  const DocumentKeyReader reader(key);
  QString text;

  item->setData(fromUtf8(reader.userNameLastFirst()), UserColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.documentRevisionText()), VersionColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.documentRevision()), VersionColumn, AuxiliaryDataRole);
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

DocumentKey &DocumentKeyItemModel::documentKey(DocumentKey &key, const TreeItem *item) {
  key.CopyFrom(item->itemData(DocumentKeyDataRole).value<DocumentKey>());
  DocumentKeyWriter writer(key);
  writer.setDocumentRevision(item->data(VersionColumn, AuxiliaryDataRole).toString().toStdString());
  readActiveCells(item, writer, ActiveColumn);

  const TreeItem *checks = permissionsRow(item);
  int row = 0;
  for (const Permission &permission : permissions())
    writer.setPermission(permission.bit, isChecked(checks->child(row++)->data(0, Qt::CheckStateRole)));
  return key;
}
