/*
 * Searches one folder's documents when Apply is clicked and lists the matches. The criteria rows
 * become a condition text, which goes into a request together with the user id, the folder id and
 * the state of the subfolder box. The exchange is direct, and its reply is turned into table rows
 * whose records selectedDocuments() later reads back.
 */
#include "folderdocumentsearchdialog.h"

#include "gui/lib/directexchange.h"
#include "model/itemdatarole.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "core/searchrequests.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCheckBox>

FolderDocumentSearchDialog::FolderDocumentSearchDialog(const Folder &folder, QWidget *parent)
    : DocumentSearchDialog(parent),
      m_folder(folder),
      m_subfolderBox(new QCheckBox(QCoreApplication::translate("QDialog", "SearchSubfolders"))) {
  // The box is created without a parent; the layout gives it one, which then owns it.
  m_conjunctionLayout->addWidget(m_subfolderBox);
  // Folder id 0 has no name of its own to show, so the title takes the translated home folder
  // text.
  const QString folderName = m_folder.folder_id() != 0
                                 ? QString::fromStdString(m_folder.folder_name())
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
  // Without a condition no request is sent, so blank criteria do not list the whole folder.
  if (!rows.empty()) {
    const std::uint32_t userId = registry()->userId();
    const SelectDocumentRequest request =
        selectFolderDocumentsMatching(userId, m_folder.folder_id(), m_subfolderBox->isChecked(), rows);

    const DirectExchangeResult result = exchangeDirectly(common::SelectDocument, common::NoOp, request);
    if (result.answered) {
      // The name and date fields are pointers into the document handed to the lambda, so they are
      // good only while that record exists.
      fillFromReply<Document>(result.reply, DocumentDataRole, [userId](const Document &document) {
        return ResultFields{document.document_user_id() == userId, &document.document_name(),
                            &document.document_creation_date(), &document.document_modification_date(), false};
      });
    }
  }
  if (m_resultTable->rowCount() > 0)
    fitResultColumns();
}
