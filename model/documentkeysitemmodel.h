#pragma once

#include "abstractitemmodel.h"

#include <QStringList>

#include "documentkey.pb.h"

#include <QSortFilterProxyModel>

// The read-only list of the document keys the logged-on user holds. Only a key that can be
// used now gets an enabled, selectable first cell; a key whose texts cannot be read is
// shown disabled. Nothing is editable and the model never sorts itself.
class DocumentKeysItemModel : public AbstractItemModel {
  Q_OBJECT

public:
  enum Column {
    DocumentColumn = 0,
    OwnerColumn = 1,
    VersionColumn = 2,
    ActiveColumn = 3,  // then January (4) to December (15), Sunday (16) to Saturday (22)
    HoursColumn = 23,
    RegionColumn = 24,
    DurationColumn = 25,
    CreatedColumn = 26,
    ExpirationColumn = 27,
    ColumnCount = 28
  };

  explicit DocumentKeysItemModel(QObject *parent = nullptr);
  ~DocumentKeysItemModel() override;

  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  TreeItem *createItem() override;

  // Fills a row built by createItem, its enabled state included (set again on every fill).
  static TreeItem *setDocumentKey(TreeItem *item, const DocumentKey &key);
  // The key stored in the row.
  static DocumentKey &documentKey(DocumentKey &key, const TreeItem *item);

private:
  // The translated texts of the permission rows, looked up once.
  QStringList m_permissionTexts;
};

// Sorts and filters the list by the toolkit's defaults (display texts).
class DocumentKeysItemProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

public:
  explicit DocumentKeysItemProxyModel(QObject *parent = nullptr);
  ~DocumentKeysItemProxyModel() override;
};
