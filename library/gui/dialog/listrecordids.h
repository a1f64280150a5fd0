#pragma once

#include "gui/lib/packedrecords.h"

#include <QHash>
#include <QListWidgetItem>
#include <QObject>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <optional>

class QListWidget;

// The ids of the records a list's items keep, counted beside the list, so that whether the
// list holds a record is known without walking it. The count follows the list: items added,
// deleted, taken, changed and the list cleared. A child of the list.
class ListRecordIds : public QObject {
public:
  // The id of the record an item keeps; none for an item that keeps none.
  using IdOf = std::function<std::optional<std::uint32_t>(const QListWidgetItem *)>;

  ListRecordIds(QListWidget *list, IdOf idOf);
  ~ListRecordIds() override;

  // True when an item of the list keeps a record with the id.
  bool contains(std::uint32_t id) const { return m_counts.contains(id); }
  // The number of items that keep a record.
  int size() const { return m_items; }

private:
  void add(int first, int last);
  void remove(int first, int last);
  void rebuild();

  // Null once the list is being destroyed: its model, deleted after it, still reports the
  // list emptied, and the list is no list any more by then.
  QListWidget *m_list;
  IdOf m_idOf;
  QHash<std::uint32_t, int> m_counts;
  int m_items = 0;
};

// The id field of the record of type Record that an item keeps under role, read in place
// (the record is not copied) or told by a packed item; none when the item keeps no such record.
template <class Record>
ListRecordIds::IdOf recordIdOf(int role, std::uint32_t (Record::*field)() const) {
  return [role, field](const QListWidgetItem *item) { return recordIdIn(item, role, field); };
}
