#pragma once

#include "setwizardtext.h"

#include <QString>
#include <QWizard>

class SelectSessionDurationWizardPage;
class SetSessionDurationConfirmationWizardPage;
class SetSessionDurationIntroductionWizardPage;

// Chooses the session duration of one key of a keyring window. Changes nothing itself: once
// it ends accepted, the window reads the choice through the getters.
class SetSessionDurationWizard : public QWizard {
  Q_OBJECT

public:
  // itemName: the document or folder; holderName: the key holder's full name.
  SetSessionDurationWizard(const QString &itemName, const QString &holderName, QWidget *parent = nullptr);
  ~SetSessionDurationWizard() override;

  bool restrictedDuration() const;
  int duration() const;
  // 0 minutes, any other value hours.
  int durationUnit() const;

private:
  QString m_itemName;
  QString m_holderName;
  SetSessionDurationIntroductionWizardPage *m_introductionPage;
  SelectSessionDurationWizardPage *m_selectSessionDurationPage;
  SetSessionDurationConfirmationWizardPage *m_confirmationPage;
};

class SetSessionDurationIntroductionWizardPage : public SetWizardIntroductionPage {
  Q_OBJECT

public:
  SetSessionDurationIntroductionWizardPage(const QString &itemName, const QString &holderName, QWidget *parent);
  ~SetSessionDurationIntroductionWizardPage() override;
};

// States the chosen duration; Finish needs a duration other than 0 when it is restricted.
class SetSessionDurationConfirmationWizardPage : public SetWizardConfirmationPage {
  Q_OBJECT

public:
  SetSessionDurationConfirmationWizardPage(const QString &itemName, const QString &holderName, QWizard *wizard);
  ~SetSessionDurationConfirmationWizardPage() override;

  void initializePage() override;
  bool isComplete() const override;
};
