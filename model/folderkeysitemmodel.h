#pragma once

#include "abstractitemmodel.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include "folderkey.pb.h"

#include <google/protobuf/repeated_field.h>

#include <QSortFilterProxyModel>

// The read-only list of the folder keys the logged-on user holds. Only a key that can be
// used now gets an enabled, selectable first cell; a key whose texts cannot be read is
// shown disabled. Nothing is editable; the toolkit's sort, which
// does nothing, is kept, so the model never reorders its rows. Each row holds its key and
// makes its cells from it when they are asked for.
class FolderKeysItemModel : public AbstractItemModel {
  Q_OBJECT

public:
  enum Column {
    FolderColumn = 0,
    OwnerColumn = 1,
    ActiveColumn = 2,  // then January (3) to December (14), Sunday (15) to Saturday (21)
    HoursColumn = 22,
    RegionColumn = 23,
    DurationColumn = 24,
    CreatedColumn = 25,
    ExpirationColumn = 26,
    ColumnCount = 27
  };

  explicit FolderKeysItemModel(QObject *parent = nullptr);
  ~FolderKeysItemModel() override;

  TreeItem *createItem() override;

  // Fills a row built by createItem with a copy of the key, its enabled state included (set
  // again on every fill).
  static TreeItem *setFolderKey(TreeItem *item, const FolderKey &key);
  // Rows for the keys of a reply, each with the icon, to be inserted in one step: each takes
  // its key out of the list (leaving an empty record). The texts that repeat down a column are
  // read once for all.
  QList<TreeItem *> takeKeys(google::protobuf::RepeatedPtrField<FolderKey> &keys, const QVariant &icon);
  // The key a row holds; null for a row not filled yet or another item.
  static const FolderKey *heldKey(const TreeItem *item);
  // A copy of the key stored in the row.
  static FolderKey &folderKey(FolderKey &key, const TreeItem *item);

private:
  // The translated texts of the permission rows, looked up once.
  QStringList m_permissionTexts;
};

// Sorts and filters the list by the toolkit's defaults (display texts).
class FolderKeysItemProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

public:
  explicit FolderKeysItemProxyModel(QObject *parent = nullptr);
  ~FolderKeysItemProxyModel() override;
};
