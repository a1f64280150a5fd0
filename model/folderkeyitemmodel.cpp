/*
 * Puts folder keys into editable rows and reads them back, with KeyRowItem doing the work for a
 * layout that adds no column of its own. setFolderKey stores a copy and setSharedKey the caller's
 * own object; heldKey and sharedKey give access to what the row holds, and folderKey writes it
 * into a record of the caller's.
 */
#include "folderkeyitemmodel.h"

#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "keyrowitem.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "core/folderkeyreader.h"
#include "core/folderkeywriter.h"

using namespace KeyModelSupport;

namespace {

// The columns of a folder key row (see KeyRowItem). The "User" cell is user-checkable too,
// but holds no check state and shows no box.
struct FolderKeyRowLayout : KeyRowColumns<FolderKeyItemModel, FolderKey, FolderKeyReader, FolderKeyWriter,
                                          FolderKeyDataRole, FolderKeyItemModel::UserColumn> {
  static const std::vector<Permission> &permissions() { return folderKeyPermissions(); }
  static QVariant otherData(const FolderKey &, int, int) { return QVariant(); }
};

using FolderKeyRow = KeyRowItem<FolderKeyRowLayout>;

}  // namespace

FolderKeyItemModel::FolderKeyItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(folderKeyPermissions())) {
  // The order must match the Column enum: User is section 0, the shared status, month and weekday
  // keys have to fill 1 to 20, and Hours then falls on 21.
  appendHeaderSections({QT_TR_NOOP("User")});
  appendHeaderSections(activeHeaderKeys(), ActiveHeaderContext);
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Expiration")});
}

FolderKeyItemModel::~FolderKeyItemModel() = default;

void FolderKeyItemModel::sort(int, Qt::SortOrder) {}

TreeItem *FolderKeyItemModel::createItem() { return new FolderKeyRow(m_permissionTexts); }

TreeItem *FolderKeyItemModel::setFolderKey(TreeItem *item, const FolderKey &key) {
  return FolderKeyRow::fill(item, std::make_shared<FolderKey>(key));
}

TreeItem *FolderKeyItemModel::setSharedKey(TreeItem *item, std::shared_ptr<FolderKey> key) {
  return FolderKeyRow::fill(item, std::move(key));
}

const FolderKey *FolderKeyItemModel::heldKey(const TreeItem *item) { return FolderKeyRow::keyOf(item); }

std::shared_ptr<FolderKey> FolderKeyItemModel::sharedKey(const TreeItem *item) {
  return FolderKeyRow::sharedKeyOf(item);
}

// There is no version field to complete here, so the result of readBack is returned as it is.
FolderKey &FolderKeyItemModel::folderKey(FolderKey &key, const TreeItem *item) {
  return FolderKeyRow::readBack(key, item);
}
