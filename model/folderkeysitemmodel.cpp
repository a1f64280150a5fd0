/*
 * Builds the read-only list of held folder keys on HeldKeyRowItem, with a layout that maps its
 * columns to the folder key's fields. takeKeys turns a whole reply into rows ready for
 * insertItems, and setFolderKey refills a single row. The model keeps no list of keys: each row
 * owns its own, and heldKey or folderKey gets it back from there.
 */
#include "folderkeysitemmodel.h"

#include "heldkeyrowitem.h"
#include "itemdatarole.h"
#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include "core/folderkeyreader.h"
#include "core/folderkeyvalidator.h"

using namespace KeyModelSupport;

namespace {

// The columns of a held folder key's row (see HeldKeyRowItem).
struct FolderKeysRowLayout {
  using Key = FolderKey;
  using Reader = FolderKeyReader;
  using Validator = FolderKeyValidator;
  static constexpr int KeyRole = FolderKeyDataRole;
  static constexpr int ColumnCount = FolderKeysItemModel::ColumnCount;
  // HeldKeyRowItem ties the icon, the font and the enabled state to column 0 and not to this
  // constant, so the name has to stay in column 0 to appear with them.
  static constexpr int NameColumn = FolderKeysItemModel::FolderColumn;
  static constexpr int OwnerColumn = FolderKeysItemModel::OwnerColumn;
  static constexpr int ActiveColumn = FolderKeysItemModel::ActiveColumn;
  static constexpr int HoursColumn = FolderKeysItemModel::HoursColumn;
  static constexpr int RegionColumn = FolderKeysItemModel::RegionColumn;
  static constexpr int DurationColumn = FolderKeysItemModel::DurationColumn;
  static constexpr int CreatedColumn = FolderKeysItemModel::CreatedColumn;
  static constexpr int ExpirationColumn = FolderKeysItemModel::ExpirationColumn;

  static const char *kind() { return "folder"; }
  static const std::vector<Permission> &permissions() { return folderKeyPermissions(); }
  static const SecurityDescriptor &descriptor(const FolderKey &key) { return key.folder_key_security_descriptor(); }
  static const std::string &name(const FolderKey &key) { return key.folder_key_folder_name(); }
  static const std::string &creationDate(const FolderKey &key) { return key.folder_key_creation_date(); }
  static std::string ownerSource(const FolderKey &key) {
    return key.folder_key_user_last_name() + '\n' + key.folder_key_user_first_name() + '\n' +
           key.folder_key_user_middle_name() + (key.has_folder_key_user_middle_name() ? "\n1" : "\n0");
  }

  // The row asks this last, when neither a stored value nor one of its own texts answers; the
  // invalid value leaves the cell without data for that role.
  static QVariant otherData(const FolderKey &, int, int) { return QVariant(); }
};

using FolderKeysRow = HeldKeyRowItem<FolderKeysRowLayout>;

}  // namespace

FolderKeysItemModel::FolderKeysItemModel(QObject *parent)
    : AbstractItemModel(parent), m_permissionTexts(permissionTexts(folderKeyPermissions())) {
  appendHeaderSections({QT_TR_NOOP("Folder"), QT_TR_NOOP("Owner")});
  appendHeaderSections(activeHeaderKeys(), ActiveHeaderContext);
  appendHeaderSections({QT_TR_NOOP("Hours"), QT_TR_NOOP("Region"), QT_TR_NOOP("Duration"), QT_TR_NOOP("Created"),
                        QT_TR_NOOP("Expiration")});
}

FolderKeysItemModel::~FolderKeysItemModel() = default;

TreeItem *FolderKeysItemModel::createItem() { return new FolderKeysRow(m_permissionTexts); }

// An item of another kind comes back unchanged. On a refill the icon and font stay, while the
// texts and the usable state are made anew: unreadable hours, creation or expiration dates disable
// the row, an unreadable owner or duration does not.
TreeItem *FolderKeysItemModel::setFolderKey(TreeItem *item, const FolderKey &key) {
  return FolderKeysRow::fill(item, key);
}

// One HeldKeyTexts serves the whole loop, so 50 keys with the same owner have that name read once,
// provided the reading succeeds. The rows have no parent yet and belong to the caller until
// insertItems accepts them.
QList<TreeItem *> FolderKeysItemModel::takeKeys(google::protobuf::RepeatedPtrField<FolderKey> &keys,
                                                const QVariant &icon) {
  QList<TreeItem *> rows;
  rows.reserve(keys.size());
  HeldKeyTexts texts;
  for (FolderKey &key : keys) {
    auto *row = new FolderKeysRow(m_permissionTexts);
    row->take(key, texts);
    row->setData(icon, 0, Qt::DecorationRole);
    rows << row;
  }
  return rows;
}

const FolderKey *FolderKeysItemModel::heldKey(const TreeItem *item) { return FolderKeysRow::keyOf(item); }

// CopyFrom replaces whatever key held before. Items that are not filled rows of this kind are
// asked through the data role instead, and one with no folder key there yields an empty record.
FolderKey &FolderKeysItemModel::folderKey(FolderKey &key, const TreeItem *item) {
  if (const FolderKey *held = heldKey(item))
    key.CopyFrom(*held);
  else
    key.CopyFrom(item->itemData(FolderKeyDataRole).value<FolderKey>());
  return key;
}

FolderKeysItemProxyModel::FolderKeysItemProxyModel(QObject *parent) : QSortFilterProxyModel(parent) {}

FolderKeysItemProxyModel::~FolderKeysItemProxyModel() = default;
