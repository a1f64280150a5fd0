#pragma once

#include "setwizardtext.h"

#include <QDate>
#include <QString>
#include <QWizard>

class SelectExpirationDateWizardPage;
class SetExpirationDateConfirmationWizardPage;
class SetExpirationDateIntroductionWizardPage;

// Chooses the expiration date of one key of a keyring window. Changes nothing itself: once it
// ends accepted, the window reads the choice through the getter.
class SetExpirationDateWizard : public QWizard {
  Q_OBJECT

public:
  // itemName: the document or folder; holderName: the key holder's full name.
  SetExpirationDateWizard(const QString &itemName, const QString &holderName, QWidget *parent = nullptr);
  ~SetExpirationDateWizard() override;

  QDate expirationDate() const;

private:
  QString m_itemName;
  QString m_holderName;
  SetExpirationDateIntroductionWizardPage *m_introductionPage;
  SelectExpirationDateWizardPage *m_selectExpirationDatePage;
  SetExpirationDateConfirmationWizardPage *m_confirmationPage;
};

class SetExpirationDateIntroductionWizardPage : public SetWizardIntroductionPage {
  Q_OBJECT

public:
  SetExpirationDateIntroductionWizardPage(const QString &itemName, const QString &holderName, QWidget *parent);
  ~SetExpirationDateIntroductionWizardPage() override;
};

// States the chosen date and how far off it is; Finish needs a valid date.
class SetExpirationDateConfirmationWizardPage : public SetWizardConfirmationPage {
  Q_OBJECT

public:
  SetExpirationDateConfirmationWizardPage(const QString &itemName, const QString &holderName, QWizard *wizard);
  ~SetExpirationDateConfirmationWizardPage() override;

  void initializePage() override;
  bool isComplete() const override;
};
