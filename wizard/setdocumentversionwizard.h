#pragma once

#include "setwizardtext.h"

#include <QString>
#include <QWizard>

#include <cstdint>
#include <string>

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

class SetDocumentVersionIntroductionWizardPage : public SetWizardIntroductionPage {
  Q_OBJECT

public:
  SetDocumentVersionIntroductionWizardPage(const QString &itemName, const QString &holderName, QWidget *parent);
  ~SetDocumentVersionIntroductionWizardPage() override;
};

// States the chosen version; Finish is always available.
class SetDocumentVersionConfirmationWizardPage : public SetWizardConfirmationPage {
  Q_OBJECT

public:
  SetDocumentVersionConfirmationWizardPage(const QString &itemName, const QString &holderName, QWizard *wizard);
  ~SetDocumentVersionConfirmationWizardPage() override;

  void initializePage() override;
  bool isComplete() const override;
};
