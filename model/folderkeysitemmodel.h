#pragma once

#include "abstractitemmodel.h"

#include <QStringList>

#include "folderkey.pb.h"

#include <QSortFilterProxyModel>

// The read-only list of the folder keys the logged-on user holds. Only a key that can be
// used now gets an enabled, selectable first cell; a key whose texts cannot be read is
// shown disabled. Nothing is editable; the toolkit's sort, which
// does nothing, is kept, so the model never reorders its rows.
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

  // Fills a row built by createItem, its enabled state included (set again on every fill).
  static TreeItem *setFolderKey(TreeItem *item, const FolderKey &key);
  // The key stored in the row.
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
