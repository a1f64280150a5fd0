#include "treeitem.h"

namespace {

QVariant find(const ItemDataList &list, int role) {
  for (const ItemData &pair : list)
    if (pair.role == role)
      return pair.value;
  return QVariant();
}

void store(ItemDataList &list, int role, const QVariant &value) {
  for (ItemData &pair : list) {
    if (pair.role == role) {
      pair.value = value;
      return;
    }
  }
  list.append(ItemData{role, value});
}

}  // namespace

TreeItem::TreeItem() = default;

TreeItem::~TreeItem() { qDeleteAll(m_children); }

int TreeItem::parentRow() const {
  if (!m_parent || !m_parent->m_parent)
    return -1;
  return m_parent->m_parent->m_children.indexOf(m_parent);
}

QVariant TreeItem::data(int column, int role) const {
  if (column < 0 || column >= m_columns.size())
    return QVariant();
  return find(m_columns.at(column), role);
}

QVariant TreeItem::itemData(int role) const { return find(m_itemData, role); }

void TreeItem::setData(const QVariant &value, int column, int role) {
  if (column < 0 || column >= m_columns.size())
    return;
  store(m_columns[column], role, value);
}

void TreeItem::setItemData(const QVariant &value, int role) { store(m_itemData, role, value); }

int TreeItem::childCount() const { return m_children.size(); }

const TreeItem *TreeItem::child(int row) const {
  if (row < 0 || row >= m_children.size())
    return nullptr;
  return m_children.at(row);
}

TreeItem *TreeItem::child(int row) {
  if (row < 0 || row >= m_children.size())
    return nullptr;
  return m_children.at(row);
}

Qt::ItemFlags TreeItem::flags(int column) const {
  const QVariant value = data(column, FlagsRole);
  bool isNumber = false;
  const int flags = value.toInt(&isNumber);
  if (!value.isValid() || !isNumber)
    return Qt::ItemFlags();
  return Qt::ItemFlags(flags);
}

void TreeItem::setFlags(Qt::ItemFlags flags, int column) { setData(int(flags), column, FlagsRole); }

bool TreeItem::insertChild(int row, TreeItem *child) {
  if (!child || child->m_parent || row < 0 || row > m_children.size())
    return false;
  m_children.insert(row, child);
  child->m_parent = this;
  return true;
}

bool TreeItem::appendChild(TreeItem *child) {
  if (!child || child->m_parent)
    return false;
  m_children.append(child);
  child->m_parent = this;
  return true;
}

bool TreeItem::removeChild(int row) {
  if (row < 0 || row >= m_children.size())
    return false;
  delete m_children.takeAt(row);
  return true;
}

bool TreeItem::insertColumn(int column, const ItemDataList &cell) {
  if (column < 0 || column > m_columns.size())
    return false;
  m_columns.insert(column, cell);
  return true;
}

bool TreeItem::appendColumn(const ItemDataList &cell) {
  m_columns.append(cell);
  return true;
}

bool TreeItem::removeColumn(int column) {
  if (column < 0 || column >= m_columns.size())
    return false;
  m_columns.removeAt(column);
  return true;
}
