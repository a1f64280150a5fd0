#pragma once

#include "setwizardtext.h"

#include <QString>
#include <QTime>
#include <QWizard>

class SelectActiveHoursWizardPage;
class SetActiveHoursConfirmationWizardPage;
class SetActiveHoursIntroductionWizardPage;

// Chooses the active hours of one key of a keyring window. Changes nothing itself: once it
// ends accepted, the window reads the choice through the getters.
class SetActiveHoursWizard : public QWizard {
  Q_OBJECT

public:
  // itemName: the document or folder; holderName: the key holder's full name.
  SetActiveHoursWizard(const QString &itemName, const QString &holderName, QWidget *parent = nullptr);
  ~SetActiveHoursWizard() override;

  bool restrictedHours() const;
  QTime fromTime() const;
  QTime toTime() const;
  QString region() const;

private:
  QString m_itemName;
  QString m_holderName;
  SetActiveHoursIntroductionWizardPage *m_introductionPage;
  SelectActiveHoursWizardPage *m_selectActiveHoursPage;
  SetActiveHoursConfirmationWizardPage *m_confirmationPage;
};

class SetActiveHoursIntroductionWizardPage : public SetWizardIntroductionPage {
  Q_OBJECT

public:
  SetActiveHoursIntroductionWizardPage(const QString &itemName, const QString &holderName, QWidget *parent);
  ~SetActiveHoursIntroductionWizardPage() override;
};

// States the chosen hours; Finish needs valid times and a region when hours are restricted.
class SetActiveHoursConfirmationWizardPage : public SetWizardConfirmationPage {
  Q_OBJECT

public:
  SetActiveHoursConfirmationWizardPage(const QString &itemName, const QString &holderName, QWizard *wizard);
  ~SetActiveHoursConfirmationWizardPage() override;

  void initializePage() override;
  bool isComplete() const override;
};
