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
struct FolderKeyRowLayout {
  using Key = FolderKey;
  using Reader = FolderKeyReader;
  using Writer = FolderKeyWriter;
  static constexpr int KeyRole = FolderKeyDataRole;
  static constexpr int ColumnCount = FolderKeyItemModel::ColumnCount;
  static constexpr int UserColumn = FolderKeyItemModel::UserColumn;
  static constexpr int ActiveColumn = FolderKeyItemModel::ActiveColumn;
  static constexpr int FirstCheckableColumn = FolderKeyItemModel::UserColumn;
  static constexpr int HoursColumn = FolderKeyItemModel::HoursColumn;
  static constexpr int RegionColumn = FolderKeyItemModel::RegionColumn;
  static constexpr int DurationColumn = FolderKeyItemModel::DurationColumn;
  static constexpr int ExpirationColumn = FolderKeyItemModel::ExpirationColumn;

  static const std::vector<Permission> &permissions() { return folderKeyPermissions(); }
  static QVariant otherData(const FolderKey &, int, int) { return QVariant(); }
};

using FolderKeyRow = KeyRowItem<FolderKeyRowLayout>;

}  // namespace

FolderKeyItemModel::FolderKeyItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(folderKeyPermissions())) {
  appendHeaderSections({QT_TR_NOOP("User")});
  appendHeaderSections(activeHeaderKeys());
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

FolderKey &FolderKeyItemModel::folderKey(FolderKey &key, const TreeItem *item) {
  return FolderKeyRow::readBack(key, item);
}
