#pragma once

#include <QAbstractItemModel>

#include <vector>

class TreeItem;

// A tree model whose rows are TreeItems. The invisible root holds the header texts in its
// cells; every cell answers every role from its own list, the item flags (role -1)
// included. Derived models build their top-level rows in createItem.
class AbstractItemModel : public QAbstractItemModel {
  Q_OBJECT

public:
  explicit AbstractItemModel(QObject *parent = nullptr);
  ~AbstractItemModel() override;

  QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
  QModelIndex parent(const QModelIndex &index) const override;
  int rowCount(const QModelIndex &parent = QModelIndex()) const override;
  int columnCount(const QModelIndex &parent = QModelIndex()) const override;
  QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
  bool insertColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
  bool removeRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;
  bool removeColumns(int column, int count, const QModelIndex &parent = QModelIndex()) override;
  Qt::ItemFlags flags(const QModelIndex &index) const override;
  // A row whose children are put off (TreeItem::deferChildren) can fetch them: rowCount counts
  // them already, so fetching only makes them. Views and proxies that see a row can fetch
  // take it to have children without asking for them, and leave them unmade until shown.
  bool canFetchMore(const QModelIndex &parent) const override;
  void fetchMore(const QModelIndex &parent) override;

  // The item of an index; the root for an invalid index.
  virtual TreeItem *item(const QModelIndex &index) const;
  // The top-level ancestor of an index (the index itself for a top-level row).
  virtual QModelIndex topLevelIndex(const QModelIndex &index) const;
  virtual int topLevelRow(const QModelIndex &index) const;
  virtual bool setFlags(const QModelIndex &index, Qt::ItemFlags flags);
  // A new top-level row, owned by the caller until inserted.
  virtual TreeItem *createItem();
  // Puts rows built and filled beforehand in at once (one rowsInserted for all), so that a
  // long list costs one insertion. The model takes the items when it returns true; it refuses
  // (and the caller keeps) an empty list, a row out of range, or a null item, one that
  // already has a parent or one given twice.
  bool insertItems(int row, const QList<TreeItem *> &items, const QModelIndex &parent = QModelIndex());

  TreeItem *rootItem() const { return m_rootItem; }

protected:
  // Appends one header section per key, its title the key translated in the model's own
  // context (its class name, under which the catalogue files what the model's code marks with
  // QT_TR_NOOP), or in the given context for keys marked elsewhere.
  void appendHeaderSections(const std::vector<const char *> &keys, const char *context = nullptr);

private:
  TreeItem *m_rootItem;
};
