#pragma once

#include <QList>
#include <QVector>
#include <QVariant>
#include <Qt>

// One (role, value) pair of a cell or of a row. Role -1 holds a cell's item flags.
struct ItemData {
  int role;
  QVariant value;
};

// One allocation per cell, whatever the number of roles it holds.
using ItemDataList = QVector<ItemData>;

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
  // The item's position among its parent's children; -1 without a parent. Constant time, but
  // for the first call after children were put in or taken out above it, which numbers the
  // parent's children again once.
  int row() const;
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
  // Puts several children in at once; refuses them all (and takes none) when the row is out
  // of range or a child is null, already has a parent or occurs twice.
  bool acceptsChildren(int row, const QList<TreeItem *> &children) const;
  bool insertChildren(int row, const QList<TreeItem *> &children);
  // Deletes the child with its subtree.
  virtual bool removeChild(int row);
  // Deletes count children from row on, with their subtrees.
  bool removeChildren(int row, int count);
  virtual bool insertColumn(int column, const ItemDataList &cell);
  virtual bool appendColumn(const ItemDataList &cell);
  virtual bool removeColumn(int column);

  TreeItem *parent() const { return m_parent; }
  const QList<TreeItem *> &children() const;
  const QList<ItemDataList> &columns() const { return m_columns; }
  // Whether the children the item put off have been made (always true for an item that puts
  // none off).
  bool childrenMade() const { return m_deferredChildren == 0; }

protected:
  // A derived item may put off making its children until they are first asked for (a child,
  // the list of them, or a change to it): it says here how many it will make, and childCount
  // counts them from now on. Call it while the item has no children.
  void deferChildren(int count);
  // Makes the children put off, appending exactly as many as deferChildren said; called once.
  virtual void makeDeferredChildren();
  // Gives the item these cells; a list shared with other items is copied only when one of
  // them changes a cell (an item that makes its cells' values itself keeps it shared).
  void setColumns(const QList<ItemDataList> &columns) { m_columns = columns; }

private:
  // The first row from which the children's own row numbers may be out of date.
  void childrenMovedFrom(int row) const;
  // Makes the children put off, if any are.
  void makeChildren() const;

  TreeItem *m_parent = nullptr;
  QList<TreeItem *> m_children;
  // The children before this one know their row (m_row); those after may not.
  mutable int m_numberedChildren = 0;
  mutable int m_row = -1;
  // How many children are put off and not made yet.
  mutable int m_deferredChildren = 0;
  ItemDataList m_itemData;
  QList<ItemDataList> m_columns;
};
