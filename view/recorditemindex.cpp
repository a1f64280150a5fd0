/*
 * Supplies RowIndex with what it needs to find widget items by record id: the model, a function
 * from a row to its item, a function from a row to its key, and the level of the model to cover. A
 * row without an id gives no key. The lookups build their key the same way and cast the untyped
 * pointer back to the item type that the first function returned.
 */
#include "recorditemindex.h"

#include "listitemrecords.h"

#include <QListWidget>
#include <QTreeWidget>

namespace {

// Record ids are keyed with kind 0 where one level holds one kind.
constexpr int AnyKind = 0;

}  // namespace

RecordItemIndex::RecordItemIndex(QListWidget *list)
    : RowIndex(
          list->model(), [list](const QModelIndex &index) -> void * { return list->item(index.row()); },
          [list](const QModelIndex &index) -> std::optional<Key> {
            const QListWidgetItem *item = list->item(index.row());
            if (item == nullptr)
              return std::nullopt;
            const std::optional<std::uint32_t> id = ListItemRecords::recordId(item);
            // The item type is part of the key, so two records with id 7 but different item types
            // stay apart.
            return id ? std::optional<Key>(key(item->type(), *id)) : std::nullopt;
          },
          QModelIndex(), list) {}

RecordItemIndex::~RecordItemIndex() = default;

QListWidgetItem *RecordItemIndex::item(int type, std::uint32_t id) const {
  return static_cast<QListWidgetItem *>(find(key(type, id)));
}

namespace {

QTreeWidgetItem *treeItemAt(const QTreeWidget *tree, QTreeWidgetItem *topLevelParent, int row) {
  return topLevelParent != nullptr ? topLevelParent->child(row) : tree->topLevelItem(row);
}

QModelIndex levelOf(const QTreeWidget *tree, QTreeWidgetItem *topLevelParent) {
  // An invalid index stands for the top level. A parent that is not itself a top-level item has
  // position -1 and would give the invalid index too.
  return topLevelParent != nullptr ? tree->model()->index(tree->indexOfTopLevelItem(topLevelParent), 0) : QModelIndex();
}

}  // namespace

TreeRecordIndex::TreeRecordIndex(QTreeWidget *tree, IdOf idOf, QTreeWidgetItem *topLevelParent)
    : RowIndex(
          tree->model(),
          [tree, topLevelParent](const QModelIndex &index) -> void * {
            return treeItemAt(tree, topLevelParent, index.row());
          },
          [tree, topLevelParent, idOf](const QModelIndex &index) -> std::optional<Key> {
            const QTreeWidgetItem *item = treeItemAt(tree, topLevelParent, index.row());
            const std::optional<std::uint32_t> id = item != nullptr ? idOf(item) : std::nullopt;
            return id ? std::optional<Key>(key(AnyKind, *id)) : std::nullopt;
          },
          levelOf(tree, topLevelParent), tree) {}

TreeRecordIndex::~TreeRecordIndex() = default;

QTreeWidgetItem *TreeRecordIndex::item(std::uint32_t id) const {
  return static_cast<QTreeWidgetItem *>(find(key(AnyKind, id)));
}
