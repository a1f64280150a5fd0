#pragma once

#include <QString>
#include <QWizard>
#include <QWizardPage>

#include <cstdint>
#include <string>

class QTextEdit;
class SelectDocumentVersionWizardPage;
class SetDocumentVersionConfirmationWizardPage;
class SetDocumentVersionIntroductionWizardPage;

// Chooses the version of its document that one document key opens. Changes nothing itself:
// once it ends accepted, the keyring window reads the choice through the getters.
class SetDocumentVersionWizard : public QWizard {
  Q_OBJECT

public:
  // itemName: the document; holderName: the key holder's full name; documentId: the document
  // whose past revisions are offered.
  SetDocumentVersionWizard(const QString &itemName, const QString &holderName, QWidget *parent,
                           std::uint32_t documentId);
  ~SetDocumentVersionWizard() override;

  bool currentVersion() const;
  // The chosen revision's start of validity (UTF-8), empty when none is chosen.
  std::string revisionSysStart() const;

private:
  QString m_itemName;
  QString m_holderName;
  SetDocumentVersionIntroductionWizardPage *m_introductionPage;
  SelectDocumentVersionWizardPage *m_selectDocumentVersionPage;
  SetDocumentVersionConfirmationWizardPage *m_confirmationPage;
};

class SetDocumentVersionIntroductionWizardPage : public QWizardPage {
  Q_OBJECT

public:
  SetDocumentVersionIntroductionWizardPage(const QString &itemName, const QString &holderName, QWidget *parent);
  ~SetDocumentVersionIntroductionWizardPage() override;

private:
  QString m_itemName;
  QString m_holderName;
};

// States the chosen version; Finish is always available.
class SetDocumentVersionConfirmationWizardPage : public QWizardPage {
  Q_OBJECT

public:
  SetDocumentVersionConfirmationWizardPage(const QString &itemName, const QString &holderName, QWizard *wizard);
  ~SetDocumentVersionConfirmationWizardPage() override;

  void initializePage() override;
  void cleanupPage() override;
  bool isComplete() const override;

private:
  QString m_itemName;
  QString m_holderName;
  QWizard *m_wizard;
  QTextEdit *m_textEdit;
};
