/*
 * Keeps a one-column table of criteria whose header clicks add and delete rows. A click on the
 * column header inserts a row into the model, and the model's signal then brings control to
 * rowsInserted, which dresses the row.
 */
#include "searchtableview.h"

#include <QHeaderView>
#include <QStandardItemModel>

SearchTableView::SearchTableView(QWidget *parent) : QTableView(parent), m_model(new QStandardItemModel(0, 1, this)) {
  setModel(m_model);
  m_model->setHeaderData(0, Qt::Horizontal, tr("+"), Qt::EditRole);
  horizontalHeader()->setStretchLastSection(true);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &SearchTableView::addRow);
  connect(verticalHeader(), &QHeaderView::sectionClicked, this, &SearchTableView::deleteRow);
}

SearchTableView::~SearchTableView() = default;

void SearchTableView::addRow(int /*logicalIndex*/) {
  // No selection can form while the row goes in; afterwards the mode is single selection, whatever
  // it was before.
  setSelectionMode(QAbstractItemView::NoSelection);
  m_model->insertRow(m_model->rowCount(), QModelIndex());
  setSelectionMode(QAbstractItemView::SingleSelection);
}

void SearchTableView::deleteRow(int logicalIndex) { m_model->removeRow(logicalIndex, QModelIndex()); }

void SearchTableView::rowsInserted(const QModelIndex &parent, int start, int end) {
  // The base class must learn of the rows before editors open in them.
  QTableView::rowsInserted(parent, start, end);
  if (parent.isValid())
    return;
  for (int row = start; row <= end; ++row) {
    m_model->setHeaderData(row, Qt::Vertical, tr("-"), Qt::EditRole);
    openPersistentEditor(m_model->index(row, 0));
  }
}
