/*
 * Keeps a count of items per record id by listening to the list's model. Inserted rows are added
 * once they are there, and leaving rows are subtracted while their items can still be read;
 * changed data or a reset starts the count again from nothing. Each path stops touching items once
 * the list is being destroyed.
 */
#include "listrecordids.h"

#include <QListWidget>

#include <utility>

ListRecordIds::ListRecordIds(QListWidget *list, IdOf idOf) : QObject(list), m_list(list), m_idOf(std::move(idOf)) {
  QAbstractItemModel *model = list->model();
  // A widget says it is destroyed before it deletes its children, the model among them.
  connect(list, &QObject::destroyed, this, [this] { m_list = nullptr; });
  connect(model, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex &parent, int first, int last) {
    if (!parent.isValid())
      add(first, last);
  });
  // After the removal the items could no longer be asked for their ids.
  connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this,
          [this](const QModelIndex &parent, int first, int last) {
            if (!parent.isValid())
              remove(first, last);
          });
  // A changed record may carry another id; changes are rare, so the count is made again.
  connect(model, &QAbstractItemModel::dataChanged, this, &ListRecordIds::rebuild);
  connect(model, &QAbstractItemModel::modelReset, this, &ListRecordIds::rebuild);
  rebuild();
}

ListRecordIds::~ListRecordIds() = default;

void ListRecordIds::add(int first, int last) {
  if (m_list == nullptr)
    return;
  for (int row = first; row <= last; ++row) {
    if (const std::optional<std::uint32_t> id = m_idOf(m_list->item(row))) {
      // A new id starts at 0, so two items with id 7 make 2; removing one leaves 1, and
      // contains(7) stays true.
      ++m_counts[*id];
      ++m_items;
    }
  }
}

void ListRecordIds::remove(int first, int last) {
  if (m_list == nullptr)
    return;
  for (int row = first; row <= last; ++row) {
    const std::optional<std::uint32_t> id = m_idOf(m_list->item(row));
    if (!id)
      continue;
    const auto count = m_counts.find(*id);
    if (count == m_counts.end())
      continue;
    // A zero entry must go, since contains asks only whether the key exists.
    if (--*count == 0)
      m_counts.erase(count);
    --m_items;
  }
}

void ListRecordIds::rebuild() {
  m_counts.clear();
  m_items = 0;
  // An empty list gives add(0, -1), which runs no turn.
  if (m_list != nullptr)
    add(0, m_list->count() - 1);
}
