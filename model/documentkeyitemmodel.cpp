#include "documentkeyitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "core/documentkeyreader.h"
#include "core/documentkeywriter.h"

using namespace KeyModelSupport;

DocumentKeyItemModel::DocumentKeyItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(documentKeyPermissions())) {
  appendHeaderSections({QT_TR_NOOP("User"), QT_TR_NOOP("Version")});
  appendHeaderSections(activeHeaderKeys());
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Expiration")});
}

DocumentKeyItemModel::~DocumentKeyItemModel() = default;

void DocumentKeyItemModel::sort(int, Qt::SortOrder) {}

TreeItem *DocumentKeyItemModel::createItem() {
  TreeItem *row = newKeyRow(ColumnCount, ActiveColumn, HoursColumn, m_permissionTexts, EnabledFlags, CheckableFlags);
  for (int column = 0; column < ColumnCount; ++column) {
    const bool isCheck = column >= ActiveColumn && column < HoursColumn;
    row->setFlags(isCheck ? CheckableFlags : EnabledFlags, column);
  }
  return row;
}

TreeItem *DocumentKeyItemModel::setDocumentKey(TreeItem *item, const DocumentKey &key) {
  item->setItemData(QVariant::fromValue(key), DocumentKeyDataRole);
  const DocumentKeyReader reader(key);
  item->setData(fromUtf8(reader.userNameLastFirst()), UserColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.documentRevisionText()), VersionColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.documentRevision()), VersionColumn, AuxiliaryDataRole);
  fillDescriptorCells(item, reader, {ActiveColumn, HoursColumn, RegionColumn, DurationColumn, -1, ExpirationColumn},
                      documentKeyPermissions());
  return item;
}

DocumentKey &DocumentKeyItemModel::documentKey(DocumentKey &key, const TreeItem *item) {
  key.CopyFrom(item->itemData(DocumentKeyDataRole).value<DocumentKey>());
  DocumentKeyWriter writer(key);
  writer.setDocumentRevision(item->data(VersionColumn, AuxiliaryDataRole).toString().toStdString());
  readActiveCells(item, writer, ActiveColumn);
  readPermissionCells(item, writer, documentKeyPermissions());
  return key;
}
