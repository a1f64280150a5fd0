#include "folderdocumentsearchdialog.h"

#include "cannedrequests.h"
#include "directselect.h"
#include "itemdatarole.h"
#include "recordmetatypes.h"
#include "registry.h"
#include "sqltext.h"

#include "selectdocumentreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCheckBox>

namespace {

// Every folder below the anchor folder, at any depth; the depth bound only keeps the
// recursion finite.
constexpr const char *SubfolderQuery =
    "WITH vorn_cte (depth, folder_id) AS (SELECT 1, folder_id FROM vorn_folder WHERE folder_parent_id = %1% "
    "UNION ALL SELECT parent.depth + 1, child.folder_id FROM vorn_folder AS child, vorn_cte AS parent "
    "WHERE child.folder_parent_id = parent.folder_id AND parent.depth < 2147483647)";

}  // namespace

FolderDocumentSearchDialog::FolderDocumentSearchDialog(const Folder &folder, QWidget *parent)
    : DocumentSearchDialog(parent),
      m_folder(folder),
      m_subfolderBox(new QCheckBox(QCoreApplication::translate("QDialog", "SearchSubfolders"))) {
  m_conjunctionLayout->addWidget(m_subfolderBox);
  const QString folderName = m_folder.folder_id() != 0 ? QString::fromStdString(m_folder.folder_name())
                                                       : QCoreApplication::translate("DocumentSearchDialog", "HomeFolder");
  setWindowTitle(QCoreApplication::translate("DocumentSearchDialog", "WindowTitle").arg(folderName));
  connect(m_buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          &FolderDocumentSearchDialog::search);
}

FolderDocumentSearchDialog::~FolderDocumentSearchDialog() = default;

Documents FolderDocumentSearchDialog::selectedDocuments() const {
  return selectedRecords<Documents, Document>(DocumentDataRole, [](Documents &list) { return list.add_document(); });
}

void FolderDocumentSearchDialog::search() {
  m_resultTable->setFocus();
  const std::string rows = whereClause();
  if (!rows.empty()) {
    const std::uint32_t userId = ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId();
    const std::uint32_t folderId = m_folder.folder_id();
    SelectDocumentRequest request = makeSelectDocumentRequest(rows, "document_name", "vorn_document");
    SqlClauses *clauses = request.mutable_sql_clauses();
    clauses->add_where_clause(sqlFragment("%1% = %2%", "document_user_id", formatInteger(userId)));
    if (!m_subfolderBox->isChecked()) {
      clauses->add_where_clause(sqlFragment("%1% = %2%", "document_folder_id", formatInteger(folderId)));
    } else if (folderId != 0) {
      clauses->add_where_clause(
          sqlFragment("(document_folder_id = %1% OR document_folder_id IN (SELECT folder_id FROM vorn_cte))",
                      formatInteger(folderId)));
      clauses->set_common_table_expression_clause(sqlFragment(SubfolderQuery, formatInteger(folderId)));
    }

    SelectDocumentReply reply;
    if (directSelect(common::SelectDocument, request, &reply)) {
      beginFill(reply.document_size());
      for (int i = 0; i < reply.document_size(); ++i) {
        const Document &document = reply.document(i);
        if (document.document_user_id() != userId)
          continue;
        fillRow(i, document.document_name(), document.document_creation_date(),
                document.document_modification_date(), DocumentDataRole, QVariant::fromValue(document));
      }
      endFill();
    }
  }
  if (m_resultTable->rowCount() > 0)
    m_resultTable->resizeColumnsToContents();
}
