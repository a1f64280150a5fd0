/*
 * Reads the selected revision out of the list for the two properties, both through one helper that
 * accepts exactly one selected entry.
 */
#include "revisionhistorylistwidget.h"

RevisionHistoryListWidget::RevisionHistoryListWidget(QWidget *parent) : QListWidget(parent) {}

RevisionHistoryListWidget::~RevisionHistoryListWidget() = default;

QListWidgetItem *RevisionHistoryListWidget::singleSelectedItem() const {
  const QList<QListWidgetItem *> selected = selectedItems();
  // No selection and a multiple selection both give nullptr, which the two readers turn into an
  // empty string.
  return selected.size() == 1 ? selected.first() : nullptr;
}

QString RevisionHistoryListWidget::revisionDateTime() const {
  const QListWidgetItem *item = singleSelectedItem();
  return item != nullptr ? item->text() : QString();
}

QString RevisionHistoryListWidget::revisionSysStart() const {
  const QListWidgetItem *item = singleSelectedItem();
  return item != nullptr ? item->data(SysStartRole).toString() : QString();
}
