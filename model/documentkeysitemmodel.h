#pragma once

#include "abstractitemmodel.h"

#include <QList>
#include <QStringList>

#include "documentkey.pb.h"

#include <google/protobuf/repeated_field.h>

#include <QSortFilterProxyModel>

#include <functional>

// The read-only list of the document keys the logged-on user holds. Only a key that can be
// used now gets an enabled, selectable first cell; a key whose texts cannot be read is
// shown disabled. Nothing is editable and the model never sorts itself. Each row holds its key
// and makes its cells from it when they are asked for.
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

  // Fills a row built by createItem with a copy of the key, its enabled state included (set
  // again on every fill).
  static TreeItem *setDocumentKey(TreeItem *item, const DocumentKey &key);
  // Rows for the keys of a reply, to be inserted in one step: each takes its key out of the
  // list (leaving an empty record), and look gives it its icon and font. The texts that repeat
  // down a column are read once for all.
  QList<TreeItem *> takeKeys(google::protobuf::RepeatedPtrField<DocumentKey> &keys,
                             const std::function<void(TreeItem *, const DocumentKey &)> &look);
  // The key a row holds; null for a row not filled yet or another item.
  static const DocumentKey *heldKey(const TreeItem *item);
  // A copy of the key stored in the row.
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
