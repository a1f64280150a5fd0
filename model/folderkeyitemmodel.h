#pragma once

#include "abstractitemmodel.h"

#include <QStringList>

#include <memory>

#include "folderkey.pb.h"

// The editable keys of one folder (the folder keyring): as the document keyring without
// the version column, with the two folder permissions. The model never sorts itself.
class FolderKeyItemModel : public AbstractItemModel {
  Q_OBJECT

public:
  enum Column {
    UserColumn = 0,
    ActiveColumn = 1,  // then January (2) to December (13), Sunday (14) to Saturday (20)
    HoursColumn = 21,
    RegionColumn = 22,
    DurationColumn = 23,
    ExpirationColumn = 24,
    ColumnCount = 25
  };

  explicit FolderKeyItemModel(QObject *parent = nullptr);
  ~FolderKeyItemModel() override;

  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  TreeItem *createItem() override;

  // Fills a row built by createItem with a copy of the key. The row holds the key alone and
  // makes its cells from it when they are asked for; a text that cannot be read from the key is
  // logged and its cell left empty.
  static TreeItem *setFolderKey(TreeItem *item, const FolderKey &key);
  // The same with a key the row shares with the caller until the row changes it (a tick).
  static TreeItem *setSharedKey(TreeItem *item, std::shared_ptr<FolderKey> key);
  // The key a row holds now, ticks included, or null (a row not filled yet or another item).
  static const FolderKey *heldKey(const TreeItem *item);
  static std::shared_ptr<FolderKey> sharedKey(const TreeItem *item);
  // A copy of the row's key with its status, month, weekday and permission fields marked
  // present.
  static FolderKey &folderKey(FolderKey &key, const TreeItem *item);

private:
  // The translated texts of the permission rows, looked up once.
  QStringList m_permissionTexts;
};
