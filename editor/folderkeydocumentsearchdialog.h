#pragma once

#include "documentsearchdialog.h"

#include "documentkeys.pb.h"
#include "folderkey.pb.h"

// Searches the documents of a folder that another user shares, through the user's document
// keys that grant the search permission and have not expired.
class FolderKeyDocumentSearchDialog : public DocumentSearchDialog {
  Q_OBJECT

public:
  // The folder key is the caller's and must outlive the dialog.
  FolderKeyDocumentSearchDialog(const FolderKey &folderKey, QWidget *parent = nullptr);
  ~FolderKeyDocumentSearchDialog() override;

  // After Open: one document key per selected row.
  DocumentKeys selectedDocumentKeys() const;

private slots:
  void search() override;

private:
  const FolderKey &m_folderKey;
};
