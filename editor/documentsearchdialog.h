#pragma once

#include "abstractsearchdialog.h"
#include "documentsearchtableview.h"

#include <array>
#include <string>
#include <vector>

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

  // What a result row shows of a record: nothing unless listed; else its name, its two
  // server date-times and whether it is bold.
  struct ResultFields {
    bool listed = false;
    const std::string *name = nullptr;
    const std::string *created = nullptr;
    const std::string *modified = nullptr;
    bool bold = false;
  };

  // Replaces the results by one row per record of a select reply of Records, in the reply's
  // order: each reads its cells from fields(record) and keeps its record packed under role in
  // its name cell; a record not listed, or whose dates do not both parse, leaves its row empty.
  // Each record is parsed once. False, with the results as they were, when the reply does not
  // parse.
  template <class Record, class Fields>
  bool fillFromReply(const std::string &reply, int role, const Fields &fields) {
    const DateCellReader dates;
    std::vector<std::array<QTableWidgetItem *, 3>> rows;
    const bool parsed = forEachReplyRecord<Record>(reply, nullptr, [&](const Record &record, int start, int length) {
      std::array<QTableWidgetItem *, 3> cells{};
      const ResultFields shown = fields(record);
      QString creationCell, modificationCell;
      if (shown.listed && dateCells(dates, *shown.created, *shown.modified, &creationCell, &modificationCell)) {
        cells[NameColumn] = packedRecordCell<Record>(QString::fromStdString(*shown.name), role,
                                                     QByteArray(reply.data() + start, length), shown.bold);
        cells[CreationColumn] = new QTableWidgetItem(creationCell);
        cells[ModificationColumn] = new QTableWidgetItem(modificationCell);
      }
      rows.push_back(cells);
    });
    if (!parsed) {
      for (const auto &cells : rows)
        qDeleteAll(cells);
      return false;
    }
    m_resultTable->setSortingEnabled(false);
    m_resultTable->setRowCount(0);
    m_resultTable->setRowCount(int(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
      for (int column = 0; column < 3; ++column) {
        if (rows[row][std::size_t(column)] != nullptr)
          m_resultTable->setItem(int(row), column, rows[row][std::size_t(column)]);
      }
    }
    m_resultTable->setSortingEnabled(true);
    return true;
  }

private slots:
  void itemSelectionChanged() override;
  void reset() override;
};
