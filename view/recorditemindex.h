#pragma once

#include "model/rowindex.h"

#include <cstdint>
#include <optional>

class QListWidget;
class QListWidgetItem;
class QTreeWidget;
class QTreeWidgetItem;

// The items of a list widget by type and record id (ListItemRecords::recordId), found in
// constant time; a child of the list.
class RecordItemIndex : public RowIndex {
public:
  explicit RecordItemIndex(QListWidget *list);
  ~RecordItemIndex() override;

  // The first item of the type whose record has the id, or null.
  QListWidgetItem *item(int type, std::uint32_t id) const;
};

// The top-level items of a tree widget, or the children of one top-level item, by record id,
// found in constant time; a child of the tree.
class TreeRecordIndex : public RowIndex {
public:
  // The id of an item's record; none when the item is not one to find.
  using IdOf = std::optional<std::uint32_t> (*)(const QTreeWidgetItem *item);

  TreeRecordIndex(QTreeWidget *tree, IdOf idOf, QTreeWidgetItem *topLevelParent = nullptr);
  ~TreeRecordIndex() override;

  // The first item whose record has the id, or null.
  QTreeWidgetItem *item(std::uint32_t id) const;
};
