#pragma once

#include <QHash>
#include <QObject>
#include <QPersistentModelIndex>
#include <QSet>

#include <cstdint>
#include <functional>
#include <optional>

class QAbstractItemModel;

// Finds the rows of one level of a model (its top level, or the children of one row) by a key
// in constant time. The index is kept beside the model and follows it: rows inserted, removed,
// moved, changed and the model reset. Each row is known by the item that holds it (itemOf)
// and has at most one key (keyOf, read again whenever the row's data changes). Of several rows
// with one key, the first is found, as a walk from the top would find it.
class RowIndex : public QObject {
  Q_OBJECT

public:
  using Key = std::uint64_t;
  using ItemOf = std::function<void *(const QModelIndex &)>;
  using KeyOf = std::function<std::optional<Key>(const QModelIndex &)>;

  // A key made of a kind (an item type) and a record id.
  static constexpr Key key(int kind, std::uint32_t id) { return (Key(static_cast<std::uint32_t>(kind)) << 32) | id; }

  // Indexes the rows under parent (the top level when invalid) at once; the index is a child
  // of the model unless an owner is given.
  RowIndex(QAbstractItemModel *model, ItemOf itemOf, KeyOf keyOf, const QModelIndex &parent = QModelIndex(),
           QObject *owner = nullptr);
  ~RowIndex() override;

  // The item of the first row with the key, or null.
  void *find(Key key) const;
  // The first row with the key (column 0), or an invalid index.
  QModelIndex findIndex(Key key) const;
  // The number of rows that have a key.
  int size() const { return m_keys.size(); }

private slots:
  void rowsInserted(const QModelIndex &parent, int first, int last);
  void rowsAboutToBeRemoved(const QModelIndex &parent, int first, int last);
  void rowsRemoved(const QModelIndex &parent);
  void dataChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
  void clear();
  void rebuild();

private:
  struct Entry {
    void *first = nullptr;
    int rows = 0;
    mutable int rowHint = 0;  // where the first row was last seen
  };

  bool watches(const QModelIndex &parent) const;
  QModelIndex rowIndex(int row) const;
  // Adds a row; returns its key when it has one and other rows share it.
  std::optional<Key> add(int row);
  // Takes a row out; returns its key when the row was the first of several with it.
  std::optional<Key> remove(void *item);
  // Finds the first row with the key again, walking the level.
  void refind(Key key);
  // Brings the row hint of every key up to date, walking the level.
  void refreshRowHints() const;

  QAbstractItemModel *m_model;
  ItemOf m_itemOf;
  KeyOf m_keyOf;
  QPersistentModelIndex m_parent;
  bool m_topLevel;
  QHash<Key, Entry> m_entries;
  QHash<void *, Key> m_keys;
  QSet<Key> m_refind;  // keys whose first row is being removed
};

class AbstractItemModel;
class TreeItem;

// The top-level rows of an AbstractItemModel by the id of the record each row's item holds,
// found in constant time.
class TreeItemIndex : public RowIndex {
public:
  // The id of a row's record; none while the row holds no record.
  using IdOf = std::optional<std::uint32_t> (*)(const TreeItem *item);

  TreeItemIndex(AbstractItemModel *model, IdOf idOf, QObject *owner = nullptr);
  ~TreeItemIndex() override;

  // The first row whose record has the id, or -1.
  int row(std::uint32_t id) const;
};
