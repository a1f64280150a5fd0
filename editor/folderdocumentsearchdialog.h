#pragma once

#include "documentsearchdialog.h"

#include "documents.pb.h"
#include "folder.pb.h"

class QCheckBox;

// Searches the user's own documents in a folder (folder_id 0: the home folder) and, when
// asked, in every folder below it.
class FolderDocumentSearchDialog : public DocumentSearchDialog {
  Q_OBJECT

public:
  // The folder is the caller's and must outlive the dialog.
  FolderDocumentSearchDialog(const Folder &folder, QWidget *parent = nullptr);
  ~FolderDocumentSearchDialog() override;

  // After Open: one document per selected row.
  Documents selectedDocuments() const;

private slots:
  void search() override;

private:
  // A copy: the folder the dialog was opened on may be gone before a search is made.
  const Folder m_folder;
  QCheckBox *m_subfolderBox;
};
