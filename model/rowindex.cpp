/*
 * Keeps two hash tables in step with one level of a model: m_keys gives each indexed item its key,
 * and m_entries gives each key its first item and the number of rows that share it. The model's
 * signals drive add and remove, and refind walks the level where the first row of a shared key may
 * have changed. Row numbers are only hints, checked on lookup, so they may go stale. Every key in
 * m_keys has an entry, which remove and refreshRowHints rely on.
 */
#include "rowindex.h"

#include "abstractitemmodel.h"

#include <QAbstractItemModel>

#include <utility>

// m_topLevel is settled here because a persistent index turns invalid when its row is removed,
// which would otherwise read as the top level.
RowIndex::RowIndex(QAbstractItemModel *model, ItemOf itemOf, KeyOf keyOf, const QModelIndex &parent, QObject *owner)
    : QObject(owner != nullptr ? owner : model),
      m_model(model),
      m_itemOf(std::move(itemOf)),
      m_keyOf(std::move(keyOf)),
      m_parent(parent),
      m_topLevel(!parent.isValid()) {
  connect(m_model, &QAbstractItemModel::rowsInserted, this, &RowIndex::rowsInserted);
  // Items have to be dropped before the removal, while itemOf can still reach them; new first rows
  // can be looked for only after it.
  connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, &RowIndex::rowsAboutToBeRemoved);
  connect(m_model, &QAbstractItemModel::rowsRemoved, this, &RowIndex::rowsRemoved);
  connect(m_model, &QAbstractItemModel::dataChanged, this, &RowIndex::dataChanged);
  connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &RowIndex::clear);
  connect(m_model, &QAbstractItemModel::modelReset, this, &RowIndex::rebuild);
  connect(m_model, &QAbstractItemModel::rowsMoved, this, &RowIndex::rebuild);
  connect(m_model, &QAbstractItemModel::layoutChanged, this, &RowIndex::rebuild);
  rebuild();
}

RowIndex::~RowIndex() = default;

bool RowIndex::watches(const QModelIndex &parent) const {
  // A watched parent row that went leaves nothing to watch.
  if (!m_topLevel && !m_parent.isValid())
    return false;
  return parent == m_parent;
}

QModelIndex RowIndex::rowIndex(int row) const { return m_model->index(row, 0, m_parent); }

void *RowIndex::find(Key key) const {
  const auto entry = m_entries.constFind(key);
  return entry != m_entries.constEnd() ? entry->first : nullptr;
}

QModelIndex RowIndex::findIndex(Key key) const {
  const auto entry = m_entries.constFind(key);
  if (entry == m_entries.constEnd())
    return QModelIndex();
  // If the hint is 7 and two rows came in above, row 7 holds another item; one walk then renews
  // the hints and the second try finds row 9.
  QModelIndex index = rowIndex(entry->rowHint);
  if (index.isValid() && m_itemOf(index) == entry->first)
    return index;
  // Rows above it came or went since.
  refreshRowHints();
  index = rowIndex(entry->rowHint);
  return index.isValid() && m_itemOf(index) == entry->first ? index : QModelIndex();
}

void RowIndex::refreshRowHints() const {
  const int rows = m_model->rowCount(m_parent);
  for (int row = 0; row < rows; ++row) {
    void *item = m_itemOf(rowIndex(row));
    const auto key = m_keys.constFind(item);
    if (key == m_keys.constEnd())
      continue;
    const Entry &entry = *m_entries.constFind(*key);
    if (entry.first == item)
      entry.rowHint = row;
  }
}

std::optional<RowIndex::Key> RowIndex::add(int row) {
  const QModelIndex index = rowIndex(row);
  const std::optional<Key> key = m_keyOf(index);
  if (!key)
    return std::nullopt;
  void *item = m_itemOf(index);
  m_keys.insert(item, *key);
  Entry &entry = m_entries[*key];
  // For three rows with one key the count goes 1, 2, 3: the first call returns nothing, the others
  // return the key, so that the caller can check whether the new row stands higher.
  if (++entry.rows == 1) {
    entry.first = item;
    entry.rowHint = row;
    return std::nullopt;
  }
  return key;
}

std::optional<RowIndex::Key> RowIndex::remove(void *item) {
  // The key comes from the table rather than from keyOf, as the row's data may have changed
  // already.
  const auto found = m_keys.find(item);
  if (found == m_keys.end())
    return std::nullopt;
  const Key key = *found;
  m_keys.erase(found);
  const auto entry = m_entries.find(key);
  if (--entry->rows == 0) {
    m_entries.erase(entry);
    return std::nullopt;
  }
  if (entry->first != item)
    return std::nullopt;
  // Until refind runs, find() gives null for this key although other rows still have it.
  entry->first = nullptr;
  return key;
}

void RowIndex::refind(Key key) {
  const auto entry = m_entries.find(key);
  // All rows with the key may have gone in the same removal.
  if (entry == m_entries.end())
    return;
  const int rows = m_model->rowCount(m_parent);
  for (int row = 0; row < rows; ++row) {
    const QModelIndex index = rowIndex(row);
    void *item = m_itemOf(index);
    const auto itemKey = m_keys.constFind(item);
    if (itemKey != m_keys.constEnd() && *itemKey == key) {
      entry->first = item;
      entry->rowHint = row;
      return;
    }
  }
}

void RowIndex::rowsInserted(const QModelIndex &parent, int first, int last) {
  if (!watches(parent))
    return;
  // Rows appended after all others never come before a first row; rows put in between may.
  const bool appended = last == m_model->rowCount(m_parent) - 1;
  // Room for all of them at once, rather than growing the tables step by step.
  m_keys.reserve(m_keys.size() + last - first + 1);
  m_entries.reserve(m_entries.size() + last - first + 1);
  QSet<Key> shared;
  for (int row = first; row <= last; ++row) {
    // When a row with key 5 goes in at 4, above another with that key, add leaves the entry on the
    // lower one, and refind then moves it to row 4.
    if (const std::optional<Key> key = add(row); key && !appended)
      shared.insert(*key);
  }
  for (Key key : shared)
    refind(key);
}

void RowIndex::rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last) {
  if (!watches(parent))
    return;
  for (int row = first; row <= last; ++row) {
    if (const std::optional<Key> key = remove(m_itemOf(rowIndex(row))))
      m_refind.insert(*key);
  }
}

void RowIndex::rowsRemoved(const QModelIndex &parent) {
  if (!watches(parent) || m_refind.isEmpty())
    return;
  const QSet<Key> keys = std::exchange(m_refind, QSet<Key>());
  for (Key key : keys)
    refind(key);
}

void RowIndex::dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight) {
  if (!topLeft.isValid() || !watches(topLeft.parent()))
    return;
  for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
    const QModelIndex index = rowIndex(row);
    void *item = m_itemOf(index);
    const std::optional<Key> key = m_keyOf(index);
    const auto known = m_keys.constFind(item);
    if (known == m_keys.constEnd() ? !key : (key && *key == *known))
      continue;
    // The row's key changed: it leaves the old key's rows and joins the new key's.
    if (const std::optional<Key> old = remove(item))
      refind(*old);
    // The new key may already belong to a row further down, which then is no longer the first.
    if (const std::optional<Key> added = add(row))
      refind(*added);
  }
}

void RowIndex::clear() {
  m_entries.clear();
  m_keys.clear();
  m_refind.clear();
}

void RowIndex::rebuild() {
  clear();
  if (!m_topLevel && !m_parent.isValid())
    return;
  const int rows = m_model->rowCount(m_parent);
  m_keys.reserve(rows);
  m_entries.reserve(rows);
  // Going from the top, the first row added for a key is its first row, so the returned keys can
  // be ignored.
  for (int row = 0; row < rows; ++row)
    add(row);
}

TreeItemIndex::TreeItemIndex(AbstractItemModel *model, IdOf idOf, QObject *owner)
    : RowIndex(
          model, [model](const QModelIndex &index) -> void * { return model->item(index); },
          [model, idOf](const QModelIndex &index) -> std::optional<Key> {
            const std::optional<std::uint32_t> id = idOf(model->item(index));
            return id ? std::optional<Key>(key(0, *id)) : std::nullopt;
          },
          QModelIndex(), owner) {}

TreeItemIndex::~TreeItemIndex() = default;

int TreeItemIndex::row(std::uint32_t id) const {
  // Kind 0 must match the one in the constructor; id 42 gives the key 42, since the kind fills the
  // upper 32 bits.
  const QModelIndex index = findIndex(key(0, id));
  return index.isValid() ? index.row() : -1;
}
