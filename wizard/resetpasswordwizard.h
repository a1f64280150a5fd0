#pragma once

#include "network/buscodes.h"

#include <QWizard>
#include <QWizardPage>

#include <string>

class QCheckBox;
class QLineEdit;
class QTextEdit;

// Replaces the logged-on user's password. The user authenticates again against what the
// logon left in the registry (no request), chooses a new password under a fixed rule while a
// light shows how far the rule is met, and commits it: the server receives only a verifier
// of its digest, and on success the registry keeps that verifier. The opener runs it
// modally and ignores its result.
class ResetPasswordWizard : public QWizard {
  Q_OBJECT

public:
  enum PageId { IntroductionPage = 0, AuthenticatePage = 1, ReinitializePage = 2, ConfirmationPage = 3 };

  explicit ResetPasswordWizard(QWidget *parent = nullptr);
  ~ResetPasswordWizard() override;

  // Sends the verifier as the logged-on user's new password in one direct exchange under the
  // wait cursor; true when the server answered with success. Otherwise failure, when given,
  // takes the error code to report (ServiceNoReplyEr when no reply arrived).
  static bool updatePassword(const std::string &verifier, common::Ercode *failure = nullptr);
};

class ResetPasswordIntroductionWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit ResetPasswordIntroductionWizardPage(QWidget *parent = nullptr);
  ~ResetPasswordIntroductionWizardPage() override;
};

// The user name and current password, checked against the logon's digest and verifier.
class ResetPasswordAuthenticateWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit ResetPasswordAuthenticateWizardPage(QWidget *parent = nullptr);
  ~ResetPasswordAuthenticateWizardPage() override;

  void initializePage() override;
  bool validatePage() override;

private:
  QLineEdit *m_userNameEdit;
  QLineEdit *m_currentPasswordEdit;
};

// The new password and its confirmation, under the rule: at least 6 characters and at least
// 3 of the classes lowercase, uppercase, digit and symbol. Committing stores it.
class ResetPasswordReinitializeWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit ResetPasswordReinitializeWizardPage(QWidget *parent = nullptr);
  ~ResetPasswordReinitializeWizardPage() override;

  void initializePage() override;
  bool validatePage() override;

private slots:
  // Checks the requirement boxes, words the class boxes and sets the light.
  void newPasswordTextChanged(const QString &text);

private:
  void setLight(const char *path);
  void resetRequirements();

  QCheckBox *m_lengthCheckBox;
  QCheckBox *m_lowercaseCheckBox;
  QCheckBox *m_uppercaseCheckBox;
  QCheckBox *m_numberCheckBox;
  QCheckBox *m_symbolCheckBox;
  QLineEdit *m_newPasswordEdit;
  QLineEdit *m_confirmPasswordEdit;
};

// Tells the length of the new password and the classes it contains.
class ResetPasswordConfirmationWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit ResetPasswordConfirmationWizardPage(QWidget *parent = nullptr);
  ~ResetPasswordConfirmationWizardPage() override;

  void initializePage() override;

private:
  QTextEdit *m_textEdit;
};
