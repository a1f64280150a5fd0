#pragma once

#include "folderkey.pb.h"
#include "keytemplatepages.h"

#include <QString>
#include <QWizard>
#include <QWizardPage>

#include <cstdint>
#include <optional>
#include <vector>

class CreateFolderKeyConfirmationWizardPage;
class SelectFolderKeyPermissionsWizardPage;
class SelectFolderKeyUserWizardPage;

// The first page of the create-folder-key wizard: a title and two pictures.
class CreateFolderKeyIntroductionWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit CreateFolderKeyIntroductionWizardPage(QWidget *parent = nullptr);
  ~CreateFolderKeyIntroductionWizardPage() override;
};

// Builds new keys on one folder, one per chosen user: their permissions, when they are
// active, their session duration, expiration date and passcode. It sends nothing; when it
// ends accepted the caller takes folderKeys() and inserts them.
class CreateFolderKeyWizard : public QWizard {
  Q_OBJECT

public:
  CreateFolderKeyWizard(std::uint32_t folderId, const QString &folderName, QWidget *parent = nullptr);
  ~CreateFolderKeyWizard() override;

  std::uint32_t folderId() const { return m_folderId; }
  const QString &folderName() const { return m_folderName; }

  // The key the pages' current choices describe, without folder and user.
  FolderKey folderKey() const;
  // One finished key per user of the user page's chosen list, in list order; all share one
  // descriptor. Empty when no user is chosen, or when a confirmed passcode cannot be turned
  // into a verifier (no key is made without the passcode the user chose). After Finish, the
  // keys made then.
  std::vector<FolderKey> folderKeys() const;
  // At Finish: makes the keys once, with their verifier, and keeps them, so that folderKeys()
  // hands over exactly the keys the user finished with. When the passcode cannot be turned
  // into a verifier the user is told, nothing is kept, and false keeps the wizard open.
  bool makeKeys();

  SelectFolderKeyUserWizardPage *selectFolderKeyUserWizardPage() const { return m_selectFolderKeyUserWizardPage; }

private:
  FolderKey buildFolderKey(bool *passcodeFailed) const;
  std::vector<FolderKey> buildFolderKeys(bool *passcodeFailed) const;

  std::uint32_t m_folderId;
  QString m_folderName;
  CreateFolderKeyIntroductionWizardPage *m_introductionWizardPage;
  SelectFolderKeyPermissionsWizardPage *m_selectFolderKeyPermissionsWizardPage;
  KeyTemplatePages m_templatePages;
  SelectFolderKeyUserWizardPage *m_selectFolderKeyUserWizardPage;
  CreateFolderKeyConfirmationWizardPage *m_confirmationWizardPage;
  // The keys made at Finish.
  // The keys made at Finish, once it succeeded.
  std::optional<std::vector<FolderKey>> m_madeKeys;
};
