/*
 * Keeps one implicitly shared copy of equal byte strings during a fill, and reports a repacked
 * record to the model of the list that holds the item.
 */
#include "packedrecorditem.h"

#include <QAbstractItemModel>
#include <QListWidget>

QByteArray RecordPool::shared(const QByteArray &bytes) {
  const auto found = m_bytes.constFind(bytes);
  if (found != m_bytes.constEnd())
    return *found;
  m_bytes.insert(bytes);
  return bytes;
}

PackedRecordItem::PackedRecordItem(const QIcon &icon, const QString &text, int type, int role)
    : QListWidgetItem(icon, text, nullptr, type), m_role(role) {}

PackedRecordItem::~PackedRecordItem() = default;

void PackedRecordItem::recordChanged() {
  QListWidget *list = listWidget();
  // An item outside a list has no model to notify.
  if (list == nullptr)
    return;
  QAbstractItemModel *model = list->model();
  const QModelIndex index = model->index(list->row(this), 0);
  emit model->dataChanged(index, index, {m_role});
}
