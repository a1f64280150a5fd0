#pragma once

#include <QWizardPage>

class CreateDocumentKeyWizard;
class QTextEdit;

// The last page of the create-document-key wizard: a summary of the key that Finish will
// create (version, permissions, activity, limits, passcode and users), rebuilt on every
// visit from the wizard's current choices.
class CreateDocumentKeyConfirmationWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit CreateDocumentKeyConfirmationWizardPage(CreateDocumentKeyWizard *wizard);
  ~CreateDocumentKeyConfirmationWizardPage() override;

  void initializePage() override;
  // Going Back does nothing.
  void cleanupPage() override;
  // Finish: only when the wizard could make its keys with the chosen passcode.
  bool validatePage() override;

private:
  CreateDocumentKeyWizard *m_wizard;
  QTextEdit *m_textEdit;
};
