#pragma once

#include "keyringwindow.h"

#include <QString>

#include <cstdint>

// The keyring window of one document: the keys its owner granted on it, and which version of
// the document each key opens.
class DocumentKeyringView : public KeyringWindow<DocumentKeyringTraits> {
  Q_OBJECT

public:
  DocumentKeyringView(std::uint32_t documentId, const QString &documentName, QWidget *parent = nullptr);
  ~DocumentKeyringView() override;

  // What the document version wizard hands back.
  struct DocumentVersionChoice {
    bool currentVersion = true;
    QString revisionSysStart;
  };

  // The second half of Set Document Version: the selected row's key then opens the chosen
  // version and shows as edited. Nothing is sent; Save sends the key.
  void changeDocumentVersion(const DocumentVersionChoice &choice);

public slots:
  void newKey() override;
  // Closes the window.
  void closeKeyring();
  void deleteKey() override;
  void setDocumentVersion();

protected:
  void setupEditMenu() override;
  void createToolBars() override;

private:
  QAction *m_setDocumentVersionAction;
};
