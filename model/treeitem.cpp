#include "treeitem.h"

#include <algorithm>
#include <functional>
#include <vector>

namespace {

QVariant find(const ItemDataList &list, int role) {
  for (const ItemData &pair : list)
    if (pair.role == role)
      return pair.value;
  return QVariant();
}

// Cells that hold nothing but a check state share one list per state: most cells of a key
// row are such, and a list of their own would cost an allocation each.
const ItemDataList *sharedCheckCell(const QVariant &value) {
  static const ItemDataList unchecked{ItemData{Qt::CheckStateRole, int(Qt::Unchecked)}};
  static const ItemDataList checked{ItemData{Qt::CheckStateRole, int(Qt::Checked)}};
  if (value.userType() != QMetaType::Int)
    return nullptr;
  switch (value.toInt()) {
  case Qt::Unchecked:
    return &unchecked;
  case Qt::Checked:
    return &checked;
  default:
    return nullptr;
  }
}

void store(ItemDataList &list, int role, const QVariant &value) {
  if (role == Qt::CheckStateRole && (list.isEmpty() || (list.size() == 1 && list.constFirst().role == role))) {
    if (const ItemDataList *shared = sharedCheckCell(value)) {
      list = *shared;
      return;
    }
  }
  // Read first: a list shared with other cells is copied only when it changes.
  for (int index = 0; index < list.size(); ++index) {
    if (list.at(index).role == role) {
      list[index].value = value;
      return;
    }
  }
  // Cells rarely gain a role after their fill: the list grows by exactly one, not by the
  // toolkit's usual margin, which would add a third to every row.
  list.reserve(list.size() + 1);
  list.append(ItemData{role, value});
}

}  // namespace

TreeItem::TreeItem() = default;

TreeItem::~TreeItem() { qDeleteAll(m_children); }

int TreeItem::parentRow() const { return m_parent ? m_parent->row() : -1; }

int TreeItem::row() const {
  if (!m_parent)
    return -1;
  const QList<TreeItem *> &siblings = m_parent->m_children;
  if (m_row >= 0 && m_row < m_parent->m_numberedChildren && siblings.at(m_row) == this)
    return m_row;
  for (int row = m_parent->m_numberedChildren; row < siblings.size(); ++row)
    siblings.at(row)->m_row = row;
  m_parent->m_numberedChildren = siblings.size();
  return m_row;
}

void TreeItem::childrenMovedFrom(int row) const { m_numberedChildren = std::min(m_numberedChildren, row); }

void TreeItem::deferChildren(int count) {
  if (m_children.isEmpty())
    m_deferredChildren = std::max(count, 0);
}

void TreeItem::makeDeferredChildren() {}

void TreeItem::makeChildren() const {
  if (m_deferredChildren == 0)
    return;
  // Cleared first: making them appends children, which must not ask again.
  m_deferredChildren = 0;
  const_cast<TreeItem *>(this)->makeDeferredChildren();
}

const QList<TreeItem *> &TreeItem::children() const {
  makeChildren();
  return m_children;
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
  if (role != Qt::DisplayRole || value.userType() != QMetaType::QString) {
    store(m_columns[column], role, value);
    return;
  }
  // A list filled row by row often shows one text down a column (an owner, a time span, a
  // date): a text equal to the one last put in that column shares its memory.
  static QVector<QVariant> lastTexts(64);
  if (column >= lastTexts.size()) {
    store(m_columns[column], role, value);
    return;
  }
  QVariant &last = lastTexts[column];
  if (last.userType() != QMetaType::QString ||
      *static_cast<const QString *>(last.constData()) != *static_cast<const QString *>(value.constData()))
    last = value;
  store(m_columns[column], role, last);
}

void TreeItem::setItemData(const QVariant &value, int role) { store(m_itemData, role, value); }

int TreeItem::childCount() const { return m_children.size() + m_deferredChildren; }

const TreeItem *TreeItem::child(int row) const {
  makeChildren();
  if (row < 0 || row >= m_children.size())
    return nullptr;
  return m_children.at(row);
}

TreeItem *TreeItem::child(int row) {
  makeChildren();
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
  makeChildren();
  if (!child || child->m_parent || row < 0 || row > m_children.size())
    return false;
  m_children.insert(row, child);
  child->m_parent = this;
  child->m_row = row;
  childrenMovedFrom(row);
  return true;
}

bool TreeItem::acceptsChildren(int row, const QList<TreeItem *> &children) const {
  makeChildren();
  if (row < 0 || row > m_children.size())
    return false;
  // One item given twice shows as two equal neighbours once they are in order.
  std::vector<const TreeItem *> given;
  given.reserve(static_cast<std::size_t>(children.size()));
  for (const TreeItem *child : children) {
    if (!child || child->m_parent || child == this)
      return false;
    given.push_back(child);
  }
  std::sort(given.begin(), given.end(), std::less<const TreeItem *>());
  return std::adjacent_find(given.begin(), given.end()) == given.end();
}

bool TreeItem::insertChildren(int row, const QList<TreeItem *> &children) {
  if (!acceptsChildren(row, children))
    return false;
  if (row == m_children.size()) {
    m_children.append(children);
  } else {
    QList<TreeItem *> tail = m_children.mid(row);
    m_children.erase(m_children.begin() + row, m_children.end());
    m_children.append(children);
    m_children.append(tail);
  }
  for (int offset = 0; offset < children.size(); ++offset) {
    children.at(offset)->m_parent = this;
    children.at(offset)->m_row = row + offset;
  }
  childrenMovedFrom(row);
  return true;
}

bool TreeItem::appendChild(TreeItem *child) {
  makeChildren();
  if (!child || child->m_parent)
    return false;
  child->m_parent = this;
  child->m_row = m_children.size();
  m_children.append(child);
  return true;
}

bool TreeItem::removeChild(int row) {
  makeChildren();
  if (row < 0 || row >= m_children.size())
    return false;
  delete m_children.takeAt(row);
  childrenMovedFrom(row);
  return true;
}

bool TreeItem::removeChildren(int row, int count) {
  makeChildren();
  if (row < 0 || count < 0 || count > m_children.size() - row)
    return false;
  const auto first = m_children.begin() + row;
  const auto last = first + count;
  for (auto child = first; child != last; ++child)
    delete *child;
  m_children.erase(first, last);
  childrenMovedFrom(row);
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
