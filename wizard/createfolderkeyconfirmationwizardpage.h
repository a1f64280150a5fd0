#pragma once

#include <QWizardPage>

class CreateFolderKeyWizard;
class QTextEdit;

// The last page of the create-folder-key wizard: a summary of the key that Finish will
// create (permissions, activity, limits, passcode and users), rebuilt on every
// visit from the wizard's current choices.
class CreateFolderKeyConfirmationWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit CreateFolderKeyConfirmationWizardPage(CreateFolderKeyWizard *wizard);
  ~CreateFolderKeyConfirmationWizardPage() override;

  void initializePage() override;
  // Going Back does nothing.
  void cleanupPage() override;
  // Finish: only when the wizard could make its keys with the chosen passcode.
  bool validatePage() override;

private:
  CreateFolderKeyWizard *m_wizard;
  QTextEdit *m_textEdit;
};
