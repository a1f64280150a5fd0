#include "keytreeviews.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QSignalBlocker>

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

void KeyTreeView::widenColumnsToRow(const QModelIndex &index) {
  if (model() == nullptr || !index.isValid())
    return;
  int level = 0;
  for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
    ++level;
  const int indent = indentation() * (level + (rootIsDecorated() ? 1 : 0));
  const QStyleOptionViewItem option = viewOptions();
  const int treeColumn = treePosition() >= 0 ? treePosition() : header()->logicalIndex(0);
  const int columns = header()->count();
  for (int column = 0; column < columns; ++column) {
    // A hidden column is fitted again when it is shown.
    if (isColumnHidden(column))
      continue;
    const QModelIndex cell = index.sibling(index.row(), column);
    int width = itemDelegate(cell)->sizeHint(option, cell).width();
    if (column == treeColumn)
      width += indent;
    if (!header()->isHidden())
      width = qMax(width, header()->sectionSizeHint(column));
    if (width > columnWidth(column))
      setColumnWidth(column, width);
  }
}

void KeyTreeView::setColumnsHidden(int first, int last, bool hidden) {
  for (int column = first; column <= last; ++column)
    setColumnHidden(column, hidden);
}

void KeyTreeView::setMonthColumnsVisible(int activeColumn, bool visible) {
  setColumnsHidden(activeColumn + 1, activeColumn + 12, !visible);
  resizeColumnsToContents();
}

void KeyTreeView::setDayColumnsVisible(int activeColumn, bool visible) {
  setColumnsHidden(activeColumn + 13, activeColumn + 19, !visible);
  resizeColumnsToContents();
}

void KeyTreeView::setRowsExpanded(bool expanded) {
  // The toolkit tells of every row it expands; the columns are fitted once, after.
  const QSignalBlocker quiet(this);
  if (expanded)
    expandAll();
  else
    collapseAll();
}

void KeyTreeView::setPermissionsExpanded(bool expanded) {
  setRowsExpanded(expanded);
  resizeColumnsToContents();
}

void KeyTreeView::setDefaultLook(int activeColumn) {
  setColumnsHidden(activeColumn + 1, activeColumn + 19, true);
  setRowsExpanded(false);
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
