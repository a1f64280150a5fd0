#pragma once

#include "abstractsearchdialog.h"
#include "documentsearchtableview.h"

#include <memory>
#include <string>

// The document search frame: the document result columns (name, creation and modification
// date) and the criteria rows as one where clause. Shown only through the folder and
// folder-key searches.
class DocumentSearchDialog : public AbstractSearchDialog<DocumentSearchTableView> {
  Q_OBJECT

public:
  explicit DocumentSearchDialog(QWidget *parent = nullptr);
  ~DocumentSearchDialog() override;

  // The criteria rows joined as the all/any choice says; empty when no row makes a condition.
  std::string whereClause() const;

protected:
  enum Column { NameColumn = 0, CreationColumn = 1, ModificationColumn = 2 };

  // Fills a result row of a record; false (the row left empty) unless both dates parse.
  bool fillRow(int row, const std::string &name, const std::string &created, const std::string &modified, int role,
               const QVariant &record, bool bold = false);
  // Replaces the result rows by count empty ones while rows are filled (sorting suspended).
  void beginFill(int count);
  void endFill();

private:
  std::unique_ptr<DateCellReader> m_fillDates;  // from beginFill to endFill

private slots:
  void itemSelectionChanged() override;
  void reset() override;
};
