#include "keytreeviews.h"

#include "gui/lib/columnwidths.h"

#include <QAbstractItemDelegate>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <vector>

KeyTreeView::KeyTreeView(QWidget *parent) : QTreeView(parent) {
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
}

KeyTreeView::~KeyTreeView() = default;

void KeyTreeView::resizeColumnsToContents() {
  if (model() == nullptr)
    return;
  ::resizeColumnsToContents(this, header());
  fitNameColumns();
}

int KeyTreeView::titleWidth(int column) {
  QHeaderView *titles = header();
  if (!titles->isSortIndicatorShown() || titles->sortIndicatorSection() == column)
    return titles->sectionSizeHint(column);
  titles->setSortIndicatorShown(false);
  const int width = titles->sectionSizeHint(column);
  titles->setSortIndicatorShown(true);
  return width;
}

void KeyTreeView::setNameColumns(int count) { m_nameColumns = count; }

void KeyTreeView::showEvent(QShowEvent *event) {
  QTreeView::showEvent(event);
  // Once the window's layout has given the view its width.
  if (!event->spontaneous())
    QTimer::singleShot(0, this, &KeyTreeView::fitNameColumns);
}

// The width the shown columns need beyond the viewport's comes from the name columns, each
// giving in proportion to what it has beyond its title's width. When that is not enough (the
// month and day columns shown), the columns keep their contents' widths and the view scrolls.
void KeyTreeView::fitNameColumns() {
  if (m_nameColumns == 0 || model() == nullptr || !isVisible())
    return;
  int shown = 0;
  for (int column = 0; column < header()->count(); ++column) {
    if (!isColumnHidden(column))
      shown += columnWidth(column);
  }
  const int over = shown - viewport()->width();
  const int names = std::min(m_nameColumns, header()->count());
  std::vector<int> spare(static_cast<std::size_t>(names), 0);
  int spareTotal = 0;
  for (int column = 0; column < names; ++column) {
    if (isColumnHidden(column))
      continue;
    const int floor = std::max(titleWidth(column), header()->minimumSectionSize());
    spare[static_cast<std::size_t>(column)] = std::max(columnWidth(column) - floor, 0);
    spareTotal += spare[static_cast<std::size_t>(column)];
  }
  if (over <= 0 || spareTotal < over)
    return;
  int left = over;
  for (int column = 0; column < names && left > 0; ++column) {
    const int has = spare[static_cast<std::size_t>(column)];
    const int given = std::min({has, left, (has * over + spareTotal - 1) / spareTotal});
    setColumnWidth(column, columnWidth(column) - given);
    left -= given;
  }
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
