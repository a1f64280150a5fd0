/*
 * Searches a shared folder through the user's document keys when Apply is clicked. The criteria
 * become a condition text, the request is limited to the folder id held in the folder key, and
 * each key in the reply supplies one result's name, dates and opened state. selectedDocumentKeys()
 * reads the records back from the selected rows.
 */
#include "folderkeydocumentsearchdialog.h"

#include "gui/lib/directexchange.h"
#include "model/itemdatarole.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "core/searchrequests.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

// Bit 0 of a key's properties: the key has not been opened yet.
constexpr std::uint32_t NotYetOpened = 1u;

}  // namespace

// Only a reference to the folder key is kept, and its folder id is read again at each search.
FolderKeyDocumentSearchDialog::FolderKeyDocumentSearchDialog(const FolderKey &folderKey, QWidget *parent)
    : DocumentSearchDialog(parent), m_folderKey(folderKey) {
  connect(m_buttonBox->button(QDialogButtonBox::Apply), &QPushButton::clicked, this,
          &FolderKeyDocumentSearchDialog::search);
}

FolderKeyDocumentSearchDialog::~FolderKeyDocumentSearchDialog() = default;

DocumentKeys FolderKeyDocumentSearchDialog::selectedDocumentKeys() const {
  return selectedRecords<DocumentKeys, DocumentKey>(DocumentKeyDataRole,
                                                    [](DocumentKeys &list) { return list.add_document_key(); });
}

void FolderKeyDocumentSearchDialog::search() {
  m_resultTable->setFocus();
  const std::string rows = whereClause();
  // An empty condition sends nothing, so fillFromReply is not reached.
  if (!rows.empty()) {
    const std::uint32_t userId = registry()->userId();
    const SelectDocumentKeyRequest request =
        selectFolderKeyDocumentsMatching(userId, m_folderKey.folder_key_folder_id(), rows);

    const DirectExchangeResult result = exchangeDirectly(common::SelectDocumentKey, common::SearchFolderKey, request);
    if (result.answered) {
      // The last field tests bit 0 alone: properties 5 (binary 101) gives true, 4 (binary 100)
      // gives false, whatever the other bits hold.
      fillFromReply<DocumentKey>(result.reply, DocumentKeyDataRole, [userId](const DocumentKey &key) {
        return ResultFields{key.document_key_user_id() == userId, &key.document_key_document_name(),
                            &key.document_key_document_creation_date(), &key.document_key_document_modification_date(),
                            (key.document_key_properties() & NotYetOpened) != 0};
      });
    }
  }
  if (m_resultTable->rowCount() > 0)
    fitResultColumns();
}
