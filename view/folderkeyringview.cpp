/*
 * Runs the shared keyring window for the keys of one folder, with its own wizard for new keys and
 * its own question before a delete. receiveReply looks at a reply before the shared code does,
 * only to log the SQL diagnostics of a failed key update, and then passes it on unchanged.
 */
#include "folderkeyringview.h"

#include "wizard/createfolderkeywizard.h"
#include "gui/lib/settings.h"

#include "updatefolderkeyreply.pb.h"

#include <ace/Log_Msg.h>

FolderKeyringView::FolderKeyringView(std::uint32_t folderId, const QString &folderName, QWidget *parent)
    : KeyringWindow(folderId, folderName, parent) {
  setupKeyring(tr("%1 Folder Keyring").arg(folderName));
}

FolderKeyringView::~FolderKeyringView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

void FolderKeyringView::logFailedUpdate(const std::string &reply) {
  UpdateFolderKeyReply updateReply;
  // Protobuf hands out a default record when none was sent, so a failure without diagnostics reads
  // sqlc 0 and logs nothing.
  if (!updateReply.ParseFromString(reply) || updateReply.sql_diag_rec().sqlc() == 0)
    return;
  const SQLDiagRec &diagnostic = updateReply.sql_diag_rec();
  ACE_DEBUG((LM_INFO, ACE_TEXT("%N:%l: SQLC: %d\n"), int(diagnostic.sqlc())));
  // In ACE formats %C takes a narrow string whatever the width of ACE_TCHAR, which suits c_str().
  ACE_DEBUG((LM_INFO, ACE_TEXT("%N:%l: SQLS: %C\n"), diagnostic.sqls().c_str()));
  ACE_DEBUG((LM_INFO, ACE_TEXT("%N:%l: SQLM: %C\n"), diagnostic.sqlm().c_str()));
}

// A failed update leaves its SQL diagnostics in the log as well; the rest is the shared keyring's.
void FolderKeyringView::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                     common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) {
  // Only updates without a minor opcode are logged here.
  if (minorOpcode == common::NoOp && majorOpcode == common::UpdateFolderKey && majorErcode != common::NoEr)
    logFailedUpdate(reply);
  KeyringWindow::receiveReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
}

void FolderKeyringView::newKey() {
  CreateFolderKeyWizard wizard(m_id, m_name, this);
  // A cancelled wizard adds no rows.
  if (Prompter::exec(wizard) == QDialog::Accepted)
    insertKeys(wizard.folderKeys());
}

// Asks first; the row goes when the delete reply comes back.
void FolderKeyringView::deleteKey() { m_rows.deleteKey(this, selectedRow(), tr("ConfirmDeleteFolderKey")); }
