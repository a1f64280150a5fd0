#pragma once

#include "setwizardtext.h"

#include <QString>
#include <QWizard>

#include <string>

class SelectPasscodeWizardPage;
class SetPasscodeConfirmationWizardPage;
class SetPasscodeIntroductionWizardPage;

// Chooses the passcode of one key of a keyring window, or none. Changes nothing itself: once
// it ends accepted, the window reads the choice through the getters. The passcode itself never
// leaves the wizard; only a verifier of its digest does.
class SetPasscodeWizard : public QWizard {
  Q_OBJECT

public:
  // itemName: the document or folder; holderName: the key holder's full name.
  SetPasscodeWizard(const QString &itemName, const QString &holderName, QWidget *parent = nullptr);
  ~SetPasscodeWizard() override;

  bool noPasscode() const;
  bool passcodeIsValid() const;
  // A verifier (64 characters) of the digest of the passcode, with fresh salt on every call.
  // Throws what Cryptographer throws when no digest can be made.
  std::string passcodeVerifier() const;

private:
  QString m_itemName;
  QString m_holderName;
  SetPasscodeIntroductionWizardPage *m_introductionPage;
  SelectPasscodeWizardPage *m_selectPasscodePage;
  SetPasscodeConfirmationWizardPage *m_confirmationPage;
};

class SetPasscodeIntroductionWizardPage : public SetWizardIntroductionPage {
  Q_OBJECT

public:
  SetPasscodeIntroductionWizardPage(const QString &itemName, const QString &holderName, QWidget *parent);
  ~SetPasscodeIntroductionWizardPage() override;
};

// States whether a passcode will be set; Finish needs "no passcode" or a confirmed one.
class SetPasscodeConfirmationWizardPage : public SetWizardConfirmationPage {
  Q_OBJECT

public:
  SetPasscodeConfirmationWizardPage(const QString &itemName, const QString &holderName, QWizard *wizard);
  ~SetPasscodeConfirmationWizardPage() override;

  void initializePage() override;
  bool isComplete() const override;
};
