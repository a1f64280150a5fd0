#include "documentkeysitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "core/documentkeyreader.h"
#include "core/documentkeyvalidator.h"

using namespace KeyModelSupport;

DocumentKeysItemModel::DocumentKeysItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(documentKeyPermissions())) {
  appendHeaderSections({QT_TR_NOOP("Document"), QT_TR_NOOP("Owner"), QT_TR_NOOP("Version")});
  appendHeaderSections(activeHeaderKeys());
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Created"),
                        QT_TR_NOOP("Expiration")});
}

DocumentKeysItemModel::~DocumentKeysItemModel() = default;

void DocumentKeysItemModel::sort(int, Qt::SortOrder) {}

TreeItem *DocumentKeysItemModel::createItem() {
  TreeItem *row = newKeyRow(ColumnCount, ActiveColumn, HoursColumn, m_permissionTexts, EnabledFlags, Qt::ItemFlags());
  return row;
}

TreeItem *DocumentKeysItemModel::setDocumentKey(TreeItem *item, const DocumentKey &key) {
  item->setItemData(QVariant::fromValue(key), DocumentKeyDataRole);
  const DocumentKeyReader reader(key);
  item->setData(fromUtf8(key.document_key_document_name()), DocumentColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.userNameLastFirst()), OwnerColumn, Qt::DisplayRole);
  item->setData(fromUtf8(reader.documentRevisionText()), VersionColumn, Qt::DisplayRole);
  const bool readable = fillDescriptorCells(
      item, reader, {ActiveColumn, HoursColumn, RegionColumn, DurationColumn, CreatedColumn, ExpirationColumn},
      documentKeyPermissions());
  const bool usable = readable && isUsableNow<DocumentKeyValidator>(key, "document");
  item->setFlags(usable ? EnabledFlags : Qt::ItemFlags(), DocumentColumn);
  return item;
}

DocumentKey &DocumentKeysItemModel::documentKey(DocumentKey &key, const TreeItem *item) {
  key.CopyFrom(item->itemData(DocumentKeyDataRole).value<DocumentKey>());
  return key;
}

DocumentKeysItemProxyModel::DocumentKeysItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

DocumentKeysItemProxyModel::~DocumentKeysItemProxyModel() = default;
