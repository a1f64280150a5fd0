#pragma once

#include "documentkey.pb.h"
#include "keytemplatepages.h"

#include <QString>
#include <QWizard>
#include <QWizardPage>

#include <cstdint>
#include <optional>
#include <vector>

class CreateDocumentKeyConfirmationWizardPage;
class SelectDocumentKeyPermissionsWizardPage;
class SelectDocumentKeyUserWizardPage;
class SelectDocumentVersionWizardPage;

// The first page of the create-document-key wizard: a title and two pictures.
class CreateDocumentKeyIntroductionWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit CreateDocumentKeyIntroductionWizardPage(QWidget *parent = nullptr);
  ~CreateDocumentKeyIntroductionWizardPage() override;
};

// Builds new keys on one document, one per chosen user: the revision the keys open, their
// permissions, when they are active, their session duration, expiration date and passcode.
// It sends nothing; when it ends accepted the caller takes documentKeys() and inserts them.
class CreateDocumentKeyWizard : public QWizard {
  Q_OBJECT

public:
  CreateDocumentKeyWizard(std::uint32_t documentId, const QString &documentName, QWidget *parent = nullptr);
  ~CreateDocumentKeyWizard() override;

  std::uint32_t documentId() const { return m_documentId; }
  const QString &documentName() const { return m_documentName; }

  // The key the pages' current choices describe, without document and user.
  DocumentKey documentKey() const;
  // One finished key per user of the user page's chosen list, in list order; all share one
  // descriptor. Empty when no user is chosen, or when a confirmed passcode cannot be turned
  // into a verifier (no key is made without the passcode the user chose). After Finish, the
  // keys made then.
  std::vector<DocumentKey> documentKeys() const;
  // At Finish: makes the keys once, with their verifier, and keeps them, so that documentKeys()
  // hands over exactly the keys the user finished with. When the passcode cannot be turned
  // into a verifier the user is told, nothing is kept, and false keeps the wizard open.
  bool makeKeys();

  SelectDocumentVersionWizardPage *selectDocumentVersionWizardPage() const { return m_selectDocumentVersionWizardPage; }
  SelectDocumentKeyUserWizardPage *selectDocumentKeyUserWizardPage() const { return m_selectDocumentKeyUserWizardPage; }

private:
  DocumentKey buildDocumentKey(bool *passcodeFailed) const;
  std::vector<DocumentKey> buildDocumentKeys(bool *passcodeFailed) const;

  std::uint32_t m_documentId;
  QString m_documentName;
  CreateDocumentKeyIntroductionWizardPage *m_introductionWizardPage;
  SelectDocumentVersionWizardPage *m_selectDocumentVersionWizardPage;
  SelectDocumentKeyPermissionsWizardPage *m_selectDocumentKeyPermissionsWizardPage;
  KeyTemplatePages m_templatePages;
  SelectDocumentKeyUserWizardPage *m_selectDocumentKeyUserWizardPage;
  CreateDocumentKeyConfirmationWizardPage *m_confirmationWizardPage;
  // The keys made at Finish.
  // The keys made at Finish, once it succeeded.
  std::optional<std::vector<DocumentKey>> m_madeKeys;
};
