#pragma once

#include <QTableView>

class QStandardItemModel;

// The criteria table of a search dialog: one row per criterion in a one-column model, each
// row edited in place by an editor that stays open in its only cell. The "+" header appends
// a row, a row's "-" header deletes it. Which editor a row gets is up to the item delegate a
// subclass installs for column 0; the table knows nothing of subjects, predicates or SQL.
class SearchTableView : public QTableView {
  Q_OBJECT

public:
  explicit SearchTableView(QWidget *parent = nullptr);
  ~SearchTableView() override;

  // The row model, the same object for the view's whole life.
  QStandardItemModel *standardItemModel() const { return m_model; }

protected slots:
  // Appends one empty row; the clicked section is ignored.
  void addRow(int logicalIndex);
  // Removes the row whose "-" header was clicked.
  void deleteRow(int logicalIndex);
  // Gives every inserted row its "-" header and an open editor, however it was inserted.
  void rowsInserted(const QModelIndex &parent, int start, int end) override;

private:
  QStandardItemModel *m_model;
};
