/*
 * Presents a tree of TreeItem objects through Qt's item model interface. Each valid index carries
 * its row's item as internal pointer, and item() turns an index back into that item, with the
 * invalid index standing for a hidden root. The root's children are the top-level rows and its
 * columns hold the header texts. Reads and edits go through item(), and structural edits check
 * their range first and then change the tree between Qt's begin and end calls, so that views and
 * persistent indexes stay in step.
 */
#include "abstractitemmodel.h"

#include "treeitem.h"

#include <QCoreApplication>

// The root is made here and deleted by the destructor, so item() has a target even in an empty
// model.
AbstractItemModel::AbstractItemModel(QObject *parent) : QAbstractItemModel(parent), m_rootItem(new TreeItem) {}

AbstractItemModel::~AbstractItemModel() { delete m_rootItem; }

void AbstractItemModel::appendHeaderSections(const std::vector<const char *> &keys, const char *context) {
  // Called from the derived model's constructor, where the meta-object is already its own.
  const char *where = context ? context : metaObject()->className();
  // Each key adds one column to the root, so three keys give three header sections and a top-level
  // columnCount() of 3.
  for (const char *key : keys)
    m_rootItem->appendColumn({ItemData{Qt::DisplayRole, QCoreApplication::translate(where, key)}});
}

TreeItem *AbstractItemModel::item(const QModelIndex &index) const {
  // The cast relies on createIndex() being given a TreeItem in index() and parent(); an index from
  // another model, such as a proxy, must be mapped to this one first.
  if (index.isValid())
    return static_cast<TreeItem *>(index.internalPointer());
  return m_rootItem;
}

QModelIndex AbstractItemModel::index(int row, int column, const QModelIndex &parent) const {
  if (row < 0 || column < 0 || (parent.isValid() && parent.column() != 0))
    return QModelIndex();
  TreeItem *parentItem = item(parent);
  TreeItem *childItem = parentItem ? parentItem->child(row) : nullptr;
  if (!childItem)
    return QModelIndex();
  // The pointer is the row's item, shared by all cells of the row; the column is kept only in the
  // index.
  return createIndex(row, column, childItem);
}

QModelIndex AbstractItemModel::parent(const QModelIndex &index) const {
  if (!index.isValid())
    return QModelIndex();
  TreeItem *childItem = item(index);
  if (!childItem)
    return QModelIndex();
  TreeItem *parentItem = childItem->parent();
  // The root is never given an index of its own, so a top-level row reports the invalid index as
  // its parent.
  if (!parentItem || parentItem == m_rootItem)
    return QModelIndex();
  const int row = parentItem->row();
  if (row < 0)
    return QModelIndex();
  // The parent index is in column 0, the only column under which index() finds children.
  return createIndex(row, 0, parentItem);
}

int AbstractItemModel::rowCount(const QModelIndex &parent) const {
  // Children hang under column 0 only; other cells of a row report none, as index() gives
  // none under them.
  if (parent.isValid() && parent.column() != 0)
    return 0;
  // For the invalid index this is the root, so the count is that of the top-level rows.
  const TreeItem *parentItem = item(parent);
  return parentItem ? parentItem->childCount() : 0;
}

int AbstractItemModel::columnCount(const QModelIndex &parent) const {
  if (parent.isValid() && parent.column() != 0)
    return 0;
  const TreeItem *parentItem = item(parent);
  return parentItem ? parentItem->columns().size() : 0;
}

QVariant AbstractItemModel::data(const QModelIndex &index, int role) const {
  if (!index.isValid() || index.column() < 0)
    return QVariant();
  const TreeItem *cellItem = item(index);
  return cellItem ? cellItem->data(index.column(), role) : QVariant();
}

bool AbstractItemModel::setData(const QModelIndex &index, const QVariant &value, int role) {
  if (!index.isValid() || index.column() < 0)
    return false;
  TreeItem *cellItem = item(index);
  if (!cellItem)
    return false;
  cellItem->setData(value, index.column(), role);
  // An empty role list tells views that any role may have changed, so they refresh the whole cell.
  emit dataChanged(index, index, {});
  return true;
}

QVariant AbstractItemModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal)
    return QVariant();
  // Header texts are the root's own column data, put there by appendHeaderSections(); vertical
  // headers get nothing.
  return m_rootItem->data(section, role);
}

Qt::ItemFlags AbstractItemModel::flags(const QModelIndex &index) const {
  if (!index.isValid())
    return Qt::ItemFlags();
  const TreeItem *cellItem = item(index);
  return cellItem ? cellItem->flags(index.column()) : Qt::ItemFlags();
}

bool AbstractItemModel::canFetchMore(const QModelIndex &parent) const {
  if (parent.isValid() && parent.column() != 0)
    return false;
  const TreeItem *parentItem = item(parent);
  // An item offers more only until its children have been made, which stops views from fetching
  // again.
  return parentItem != nullptr && !parentItem->childrenMade();
}

void AbstractItemModel::fetchMore(const QModelIndex &parent) {
  // The result of children() is dropped; the call is there to make the children of an item that
  // has none made yet.
  if (canFetchMore(parent))
    item(parent)->children();
}

bool AbstractItemModel::setFlags(const QModelIndex &index, Qt::ItemFlags flags) {
  if (!index.isValid())
    return false;
  TreeItem *cellItem = item(index);
  if (!cellItem)
    return false;
  cellItem->setFlags(flags, index.column());
  emit dataChanged(index, index, {});
  return true;
}

bool AbstractItemModel::insertRows(int row, int count, const QModelIndex &parent) {
  TreeItem *target = item(parent);
  // A row equal to childCount() is allowed and appends.
  if (!target || row < 0 || row > target->childCount() || count < 1)
    return false;
  // Qt wants the last row inclusive: 3 rows inserted at row 2 are announced as 2 to 4.
  beginInsertRows(parent, row, row + count - 1);
  // New top-level rows come from createItem(), deeper ones are plain TreeItem objects. Going
  // upwards by row + i keeps them at the announced positions.
  for (int i = 0; i < count; ++i)
    target->insertChild(row + i, target == m_rootItem ? createItem() : new TreeItem);
  endInsertRows();
  return true;
}

bool AbstractItemModel::removeRows(int row, int count, const QModelIndex &parent) {
  TreeItem *target = item(parent);
  // The count is compared with the rows left instead of adding row and count, which could
  // overflow: with 5 children and row 3, at most 2 can go.
  if (!target || row < 0 || row >= target->childCount() || count < 1 || count > target->childCount() - row)
    return false;
  beginRemoveRows(parent, row, row + count - 1);
  target->removeChildren(row, count);
  endRemoveRows();
  return true;
}

bool AbstractItemModel::insertItems(int row, const QList<TreeItem *> &items, const QModelIndex &parent) {
  TreeItem *target = item(parent);
  // The target judges the row and the items before anything is announced, because
  // beginInsertRows() must be followed by a real insertion. On false the items were not inserted
  // and remain with the caller.
  if (!target || items.isEmpty() || !target->acceptsChildren(row, items))
    return false;
  beginInsertRows(parent, row, row + items.size() - 1);
  target->insertChildren(row, items);
  endInsertRows();
  return true;
}

bool AbstractItemModel::insertColumns(int column, int count, const QModelIndex &parent) {
  TreeItem *target = item(parent);
  // A column equal to the present number appends; the columns changed are those of the parent's
  // item, and each starts with an empty data list.
  if (!target || column < 0 || column > target->columns().size() || count < 1)
    return false;
  beginInsertColumns(parent, column, column + count - 1);
  for (int i = 0; i < count; ++i)
    target->insertColumn(column + i, ItemDataList());
  endInsertColumns();
  return true;
}

bool AbstractItemModel::removeColumns(int column, int count, const QModelIndex &parent) {
  TreeItem *target = item(parent);
  if (!target || column < 0 || column >= target->columns().size() || count < 1 ||
      count > target->columns().size() - column)
    return false;
  beginRemoveColumns(parent, column, column + count - 1);
  // The same position is removed each time because later columns move left: taking 2 columns at 1
  // from A, B, C, D removes B, then C.
  for (int i = 0; i < count; ++i)
    target->removeColumn(column);
  endRemoveColumns();
  return true;
}

QModelIndex AbstractItemModel::topLevelIndex(const QModelIndex &index) const {
  if (!index.isValid())
    return QModelIndex();
  QModelIndex current = index;
  // The climb ends at the row whose parent is invalid. A top-level index comes back unchanged,
  // column included, while a deeper one ends in column 0, since parent() returns that column.
  for (QModelIndex up = current.parent(); up.isValid(); up = current.parent())
    current = up;
  return current;
}

int AbstractItemModel::topLevelRow(const QModelIndex &index) const {
  const QModelIndex top = topLevelIndex(index);
  // The value -1 means there is no row, as for an invalid index.
  return top.isValid() ? top.row() : -1;
}

// insertRows() hands the result to the root, so each call must return a new item.
TreeItem *AbstractItemModel::createItem() { return new TreeItem; }
