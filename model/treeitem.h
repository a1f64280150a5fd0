#pragma once

#include <QList>
#include <QVariant>
#include <Qt>

// One (role, value) pair of a cell or of a row. Role -1 holds a cell's item flags.
struct ItemData {
  int role;
  QVariant value;
};

using ItemDataList = QList<ItemData>;

// One row of an AbstractItemModel: its children, values that belong to the row as a whole
// (the record it shows) and its cells, each an open list of (role, value) pairs. Within a
// list a role occurs at most once. An item owns its children.
class TreeItem {
public:
  static constexpr int FlagsRole = -1;

  TreeItem();
  virtual ~TreeItem();

  TreeItem(const TreeItem &) = delete;
  TreeItem &operator=(const TreeItem &) = delete;

  // The position of the parent among its own parent's children; -1 when there is none.
  virtual int parentRow() const;
  virtual QVariant data(int column, int role) const;
  virtual QVariant itemData(int role) const;
  // Does nothing for a column the item does not have.
  virtual void setData(const QVariant &value, int column, int role);
  virtual void setItemData(const QVariant &value, int role);
  virtual int childCount() const;
  virtual const TreeItem *child(int row) const;
  virtual TreeItem *child(int row);
  virtual Qt::ItemFlags flags(int column) const;
  virtual void setFlags(Qt::ItemFlags flags, int column);
  // The insert operations refuse an item that already has a parent.
  virtual bool insertChild(int row, TreeItem *child);
  virtual bool appendChild(TreeItem *child);
  // Deletes the child with its subtree.
  virtual bool removeChild(int row);
  virtual bool insertColumn(int column, const ItemDataList &cell);
  virtual bool appendColumn(const ItemDataList &cell);
  virtual bool removeColumn(int column);

  TreeItem *parent() const { return m_parent; }
  const QList<TreeItem *> &children() const { return m_children; }
  const QList<ItemDataList> &columns() const { return m_columns; }

private:
  TreeItem *m_parent = nullptr;
  QList<TreeItem *> m_children;
  ItemDataList m_itemData;
  QList<ItemDataList> m_columns;
};
