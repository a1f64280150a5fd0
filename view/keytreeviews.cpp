#include "keytreeviews.h"

#include <QItemSelectionModel>
#include <QMouseEvent>

KeyTreeView::KeyTreeView(QWidget *parent) : QTreeView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

KeyTreeView::~KeyTreeView() = default;

void KeyTreeView::mousePressEvent(QMouseEvent *event) {
  if (!indexAt(event->pos()).isValid()) {
    clearSelection();
    if (selectionModel() != nullptr)
      selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
  }
  QTreeView::mousePressEvent(event);
}
