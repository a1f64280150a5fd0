#pragma once

#include <QHeaderView>

#include <algorithm>

// Column widths of the item views that sort by a column.

// Sizes each column of the view (a QTableView or QTreeView) to its contents and its title,
// with the titles measured without the sort mark: the toolkit keeps room for the mark in every
// title, which makes a view of short columns far wider than what it shows. Only the sorted
// column shows the mark, and it then makes room for it.
template <class View>
void resizeColumnsToContents(View *view, QHeaderView *titles) {
  const bool marked = titles->isSortIndicatorShown();
  titles->setSortIndicatorShown(false);
  const int columns = titles->count();
  for (int column = 0; column < columns; ++column)
    view->resizeColumnToContents(column);
  titles->setSortIndicatorShown(marked);
  const int sorted = titles->sortIndicatorSection();
  if (marked && sorted >= 0 && sorted < columns && !titles->isSectionHidden(sorted))
    view->setColumnWidth(sorted, std::max(view->columnWidth(sorted), titles->sectionSizeHint(sorted)));
}
