/*
 * Prepares a criteria table for use: the delegate goes in before the first row, which it edits.
 */
#include "documentsearchtableview.h"

#include "searchdelegates.h"

DocumentSearchTableView::DocumentSearchTableView(QWidget *parent) : SearchTableView(parent) {
  setItemDelegateForColumn(0, new DocumentSearchDelegate(this));
  addRow(0);
  resizeColumnToContents(0);
  show();
}

DocumentSearchTableView::~DocumentSearchTableView() = default;
