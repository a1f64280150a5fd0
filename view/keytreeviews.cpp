#include "keytreeviews.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

KeyTreeView::KeyTreeView(QWidget *parent) : QTreeView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

KeyTreeView::~KeyTreeView() = default;

void KeyTreeView::resizeColumnsToContents() {
  if (model() == nullptr)
    return;
  const int columns = model()->columnCount();
  for (int column = 0; column < columns; ++column)
    resizeColumnToContents(column);
}

void KeyTreeView::setMonthColumnsVisible(int activeColumn, bool visible) {
  for (int column = activeColumn + 1; column <= activeColumn + 12; ++column)
    setColumnHidden(column, !visible);
  resizeColumnsToContents();
}

void KeyTreeView::setDayColumnsVisible(int activeColumn, bool visible) {
  for (int column = activeColumn + 13; column <= activeColumn + 19; ++column)
    setColumnHidden(column, !visible);
  resizeColumnsToContents();
}

void KeyTreeView::setPermissionsExpanded(bool expanded) {
  if (model() != nullptr) {
    for (int row = 0; row < model()->rowCount(); ++row) {
      const QModelIndex key = model()->index(row, 0);
      setExpanded(model()->index(0, 0, key), expanded);
      setExpanded(key, expanded);
    }
  }
  resizeColumnsToContents();
}

void KeyTreeView::mousePressEvent(QMouseEvent *event) {
  if (!indexAt(event->pos()).isValid()) {
    clearSelection();
    if (selectionModel() != nullptr)
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  QTreeView::mousePressEvent(event);
}
