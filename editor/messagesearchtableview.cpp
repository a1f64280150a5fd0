/*
 * Prepares the message criteria table, with the delegate in place before the first row is added.
 */
#include "messagesearchtableview.h"

#include "searchdelegates.h"

MessageSearchTableView::MessageSearchTableView(QWidget *parent) : SearchTableView(parent) {
  setItemDelegateForColumn(0, new MessageSearchDelegate(this));
  addRow(0);
  resizeColumnToContents(0);
  show();
}

MessageSearchTableView::~MessageSearchTableView() = default;
