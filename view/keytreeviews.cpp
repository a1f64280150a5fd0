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

namespace {

// Whether a cell shows anything: a text, a check box or an icon.
bool showsSomething(const QModelIndex &cell) {
  return !cell.data(Qt::DisplayRole).toString().isEmpty() || cell.data(Qt::CheckStateRole).isValid() ||
         cell.data(Qt::DecorationRole).isValid();
}

// Takes up to AMOUNT from the columns' widths, each column giving in proportion to its share of
// SPARE (by column), never more than its share; returns what was taken.
int takeWidth(QTreeView *view, const std::vector<int> &spare, int amount) {
  long long total = 0;
  for (int has : spare)
    total += has;
  if (total == 0 || amount <= 0)
    return 0;
  int left = amount;
  for (std::size_t column = 0; column < spare.size() && left > 0; ++column) {
    const int has = spare[column];
    const int given =
        std::min({has, left, static_cast<int>((static_cast<long long>(has) * amount + total - 1) / total)});
    if (given <= 0)
      continue;
    view->setColumnWidth(static_cast<int>(column), view->columnWidth(static_cast<int>(column)) - given);
    left -= given;
  }
  return amount - left;
}

}  // namespace

std::vector<bool> KeyTreeView::emptyColumns() const {
  const int columns = header()->count();
  std::vector<bool> empty(static_cast<std::size_t>(columns), false);
  std::vector<int> open;  // the shown columns not known to show anything yet
  for (int column = 0; column < columns; ++column) {
    if (!isColumnHidden(column))
      open.push_back(column);
  }
  // The rows the view shows: the top ones and, below an expanded row, its own.
  std::vector<QModelIndex> parents{rootIndex()};
  while (!parents.empty() && !open.empty()) {
    const QModelIndex parent = parents.back();
    parents.pop_back();
    const int rows = model()->rowCount(parent);
    for (int row = 0; row < rows && !open.empty(); ++row) {
      open.erase(std::remove_if(open.begin(), open.end(),
                                [&](int column) { return showsSomething(model()->index(row, column, parent)); }),
                 open.end());
      const QModelIndex first = model()->index(row, 0, parent);
      if (isExpanded(first))
        parents.push_back(first);
    }
  }
  for (int column : open)
    empty[static_cast<std::size_t>(column)] = true;
  return empty;
}

// The width the shown columns need beyond the viewport's comes first from the columns empty in
// every row shown, each giving up its title's room down to the header's least section (its
// title then cut), so that the names of the keys stay whole; then from the name columns, each
// down to its title's width. Each group's columns give in proportion to what they have beyond
// those floors. When both together cannot give enough (the month and day columns shown), the
// columns keep their contents' and titles' widths and the view scrolls.
void KeyTreeView::fitNameColumns() {
  if (m_nameColumns == 0 || model() == nullptr || !isVisible())
    return;
  const int columns = header()->count();
  int shown = 0;
  for (int column = 0; column < columns; ++column) {
    if (!isColumnHidden(column))
      shown += columnWidth(column);
  }
  const int over = shown - viewport()->width();
  if (over <= 0)
    return;
  const int minimum = header()->minimumSectionSize();
  std::vector<int> emptySpare(static_cast<std::size_t>(columns), 0);
  std::vector<int> nameSpare(static_cast<std::size_t>(columns), 0);
  int spareTotal = 0;
  const std::vector<bool> empty = emptyColumns();
  for (int column = 0; column < columns; ++column) {
    const auto at = static_cast<std::size_t>(column);
    if (isColumnHidden(column))
      continue;
    if (empty[at])
      emptySpare[at] = std::max(columnWidth(column) - minimum, 0);
    else if (column < m_nameColumns)
      nameSpare[at] = std::max(columnWidth(column) - std::max(titleWidth(column), minimum), 0);
    spareTotal += emptySpare[at] + nameSpare[at];
  }
  if (spareTotal < over)
    return;
  takeWidth(this, nameSpare, over - takeWidth(this, emptySpare, over));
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
