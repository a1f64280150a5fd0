/*
 * Turns the criteria rows into a where clause and wires the result table and the Reset button to
 * the shared frame. search() stays pure virtual here, so a derived dialog has to run the query and
 * fill the table.
 */
#include "documentsearchdialog.h"

#include "documentsearcheditor.h"
#include "searchclauses.h"

DocumentSearchDialog::DocumentSearchDialog(QWidget *parent) : AbstractSearchDialog<DocumentSearchTableView>(parent) {
  // The order must match the Column enum, by which fillFromReply places its cells.
  setResultColumns({tr("DocumentName"), tr("CreationDate"), tr("ModificationDate")});
  connect(m_resultTable, &QTableWidget::itemSelectionChanged, this, &DocumentSearchDialog::itemSelectionChanged);
  connect(m_buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, this, &DocumentSearchDialog::reset);
}

DocumentSearchDialog::~DocumentSearchDialog() = default;

// Each row adds one condition, chosen by its subject: name and content use the row's text, the two
// dates its date. A subject code outside the enum adds none.
std::string DocumentSearchDialog::whereClause() const {
  std::vector<std::string> conditions;
  for (const SearchRow &row : readSearchRows(*m_searchTable->standardItemModel())) {
    switch (static_cast<DocumentSearchSubject>(row.subject)) {
    case DocumentSearchSubject::DocumentName:
      conditions.push_back(documentNameSearchClause(row.text.toStdString(), row.predicate));
      break;
    case DocumentSearchSubject::DocumentContent:
      conditions.push_back(contentSearchClause(row.text.toStdString(), "document_body", row.predicate));
      break;
    case DocumentSearchSubject::DocumentCreationDate:
      conditions.push_back(dateSearchClause(row.date, "document_creation_date", row.predicate));
      break;
    case DocumentSearchSubject::DocumentModificationDate:
      conditions.push_back(dateSearchClause(row.date, "document_modification_date", row.predicate));
      break;
    }
  }
  return joinSearchConditions(conditions, allOf());
}

// The base is a template and cannot carry Q_OBJECT, so the slots are declared in this class and
// forward to it.
void DocumentSearchDialog::itemSelectionChanged() { AbstractSearchDialog::itemSelectionChanged(); }

void DocumentSearchDialog::reset() { AbstractSearchDialog::reset(); }
