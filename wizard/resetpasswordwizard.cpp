/*
 * Leads a user through a password change in four pages: introduction, proof of the current
 * password, choice of a new one, and a summary. The authenticate page compares the typed name and
 * password with the digest and verifier in the registry. The reinitialize page grades the new
 * password as it is typed and, on commit, sends its verifier to the server, then puts it in the
 * registry. The summary page reads the fields the reinitialize page registered, so the field names
 * must agree in both places.
 */
#include "resetpasswordwizard.h"

#include "network/cryptographer.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "gui/lib/directexchange.h"

#include "updateuserrequest.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QLineEdit>
#include <QTextEdit>
#include <QVBoxLayout>

#include <exception>

namespace {

constexpr int MinimumLength = 6;
// Three classes out of the four will do: "abcDEF1" has lowercase, uppercase and a digit and
// passes, while "abcdef1" has only two and is refused.
constexpr int RequiredClasses = 3;
// The symbol class; the double quote and the apostrophe are not in it.
const QString Symbols = QStringLiteral("!#$%&()*+,-./:;<=>?@[\\]^_{|}~`");

// A check box reads a single "&" as the mark of its shortcut key: the "&" of a requirement
// (one of the symbols) is doubled so that it shows.
QString checkBoxText(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

const char *const RedLight = ":icons/32x32/trafficlight_red.png";
const char *const YellowLight = ":icons/32x32/trafficlight_yellow.png";
const char *const GreenLight = ":icons/32x32/trafficlight_green.png";
const char *const PasswordFieldIcon = ":icons/32x32/password_field.png";

// Looks the key up in the context QWizardPage, whichever page class asks for it.
QString resetPasswordPageText(const char *key) { return QCoreApplication::translate("QWizardPage", key); }

// Which classes of the rule a password contains (ASCII only).
struct PasswordClasses {
  bool lowercase = false;
  bool uppercase = false;
  bool digit = false;
  bool symbol = false;

  // Characters outside the four classes set no flag, though they still count toward the length:
  // "ÄÖa1" has four characters but only two classes, lowercase and digit.
  explicit PasswordClasses(const QString &text) {
    for (const QChar c : text) {
      const ushort u = c.unicode();
      lowercase = lowercase || (u >= 'a' && u <= 'z');
      uppercase = uppercase || (u >= 'A' && u <= 'Z');
      digit = digit || (u >= '0' && u <= '9');
      symbol = symbol || Symbols.contains(c);
    }
  }
  // Each flag adds 0 or 1, so the result runs from 0 to 4; "Abc1!" gives 4.
  int count() const { return int(lowercase) + int(uppercase) + int(digit) + int(symbol); }
};

// A password as typed is used without its outer white space, as the logon uses it.
QString typedPassword(const QLineEdit *edit) { return edit->text().trimmed(); }

// The digests are taken over bytes, so every name and password goes through this one encoding;
// another encoding could give the same text a different digest.
std::string utf8(const QString &text) { return text.toUtf8().toStdString(); }

// A verifier check that a malformed digest or stored verifier (or a cipher failure) answers
// with "does not match" instead of an exception escaping into the event loop.
bool verifierMatches(const std::string &digest, const std::string &verifier) {
  try {
    return cryptographer()->checkVerifier(digest, verifier);
  } catch (const std::exception &error) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: the password could not be checked: %C\n"), error.what()));
    return false;
  }
}

}  // namespace

ResetPasswordWizard::ResetPasswordWizard(QWidget *parent) : QWizard(parent) {
  setWindowTitle(QCoreApplication::translate("QWizard", "ResetPasswordWizardTitle"));
  setWindowIcon(QIcon(QLatin1String(PasswordFieldIcon)));
  setMinimumSize(640, 480);
  setWizardStyle(QWizard::ModernStyle);
  // The last page is reached only after the password has been changed, so nothing is left there to
  // cancel.
  setOptions(QWizard::NoCancelButtonOnLastPage);
  // QWizard by default moves on to the next higher page id, so the order shown follows the values
  // of these ids, not the order of the calls.
  setPage(IntroductionPage, new ResetPasswordIntroductionWizardPage(this));
  setPage(AuthenticatePage, new ResetPasswordAuthenticateWizardPage(this));
  setPage(ReinitializePage, new ResetPasswordReinitializeWizardPage(this));
  setPage(ConfirmationPage, new ResetPasswordConfirmationWizardPage(this));
}

ResetPasswordWizard::~ResetPasswordWizard() = default;

// Sends the user's id and the new verifier to the server and tells whether the change succeeded.
// On failure the code is written to failure, when given; on success failure is left as it was. The
// registry is not touched, so the caller must update it after a success.
bool ResetPasswordWizard::updatePassword(const std::string &verifier, common::Ercode *failure) {
  UpdateUserRequest request;
  request.mutable_user()->set_user_id(registry()->userId());
  request.mutable_user()->mutable_user_security_descriptor()->set_password(verifier);
  WaitCursor waitCursor;
  const DirectExchangeResult result = exchangeDirectly(common::UpdateUser, common::NoOp, request);
  if (result.succeeded())
    return true;
  // A lost reply keeps its own code: the password may have changed all the same.
  if (failure != nullptr)
    *failure = result.ercode();
  return false;
}

ResetPasswordIntroductionWizardPage::ResetPasswordIntroductionWizardPage(QWidget *parent) : QWizardPage(parent) {
  setTitle(resetPasswordPageText("ResetPasswordIntroductionWizardPageTitle"));
  setSubTitle(resetPasswordPageText("ResetPasswordIntroductionWizardPageSubTitle"));
  setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":icons/256x256/magic_wand_password_field.png")));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(PasswordFieldIcon)));
}

ResetPasswordIntroductionWizardPage::~ResetPasswordIntroductionWizardPage() = default;

ResetPasswordAuthenticateWizardPage::ResetPasswordAuthenticateWizardPage(QWidget *parent)
    : QWizardPage(parent), m_userNameEdit(new QLineEdit(this)), m_currentPasswordEdit(new QLineEdit(this)) {
  setTitle(resetPasswordPageText("ResetPasswordAuthenticateWizardPageTitle"));
  setSubTitle(resetPasswordPageText("ResetPasswordAuthenticateWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(PasswordFieldIcon)));
  m_userNameEdit->setObjectName(QStringLiteral("userName"));
  m_currentPasswordEdit->setObjectName(QStringLiteral("currentPassword"));
  m_currentPasswordEdit->setEchoMode(QLineEdit::Password);
  registerField(QStringLiteral("userName"), m_userNameEdit);
  registerField(QStringLiteral("currentPassword"), m_currentPasswordEdit);
  auto *layout = new QFormLayout(this);
  layout->addRow(tr("UserName"), m_userNameEdit);
  layout->addRow(tr("CurrentPassword"), m_currentPasswordEdit);
}

ResetPasswordAuthenticateWizardPage::~ResetPasswordAuthenticateWizardPage() = default;

// QWizard calls this when the page is reached by Next, so a name or password typed on an earlier
// visit has to be entered again.
void ResetPasswordAuthenticateWizardPage::initializePage() {
  m_userNameEdit->clear();
  m_currentPasswordEdit->clear();
}

// The wizard goes on only when this returns true. Empty entries are refused before anything is
// digested, then the name is checked, then the password, so the user gets one warning, about the
// first thing that does not fit.
bool ResetPasswordAuthenticateWizardPage::validatePage() {
  const QString userName = m_userNameEdit->text().trimmed();
  const QString password = typedPassword(m_currentPasswordEdit);
  const char *refusal = nullptr;
  if (userName.isEmpty()) {
    refusal = "UserNameEmptyWarning";
  } else if (password.isEmpty()) {
    refusal = "CurrentPasswordEmptyWarning";
  } else {
    try {
      // The registry holds the user name as a digest, so the typed name is digested and the two
      // are compared directly. The password's digest has to go through the verifier check instead.
      if (cryptographer()->userNameDigest(utf8(userName)) != registry()->userName())
        refusal = "InvalidUserNameWarning";
      else if (!verifierMatches(cryptographer()->passwordDigest(utf8(password)), registry()->password()))
        refusal = "InvalidPasswordWarning";
    } catch (const std::exception &error) {
      // verifierMatches handles its own exceptions, so this catches failures outside it, such as a
      // digest that cannot be made.
      ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: the user could not be authenticated: %C\n"), error.what()));
      refusal = "InvalidUserNameWarning";
    }
  }
  if (refusal == nullptr)
    return true;
  Prompter::warning(this, resetPasswordPageText("ResetPasswordAuthenticateWizardPageTitle"),
                    resetPasswordPageText(refusal), QMessageBox::Ok);
  return false;
}

ResetPasswordReinitializeWizardPage::ResetPasswordReinitializeWizardPage(QWidget *parent)
    : QWizardPage(parent),
      m_lengthCheckBox(new QCheckBox(this)),
      m_lowercaseCheckBox(new QCheckBox(this)),
      m_uppercaseCheckBox(new QCheckBox(this)),
      m_numberCheckBox(new QCheckBox(this)),
      m_symbolCheckBox(new QCheckBox(this)),
      m_newPasswordEdit(new QLineEdit(this)),
      m_confirmPasswordEdit(new QLineEdit(this)) {
  setTitle(resetPasswordPageText("ResetPasswordReinitializeWizardPageTitle"));
  setSubTitle(resetPasswordPageText("ResetPasswordReinitializeWizardPageSubTitle"));
  // On a commit page Next becomes Commit, and the user cannot come back to it afterwards, as the
  // change cannot be undone by going back.
  setCommitPage(true);

  auto *requirements = new QGroupBox(tr("PasswordRequirements"), this);
  auto *requirementsLayout = new QVBoxLayout(requirements);
  m_lengthCheckBox->setObjectName(QStringLiteral("lengthRequirement"));
  m_lowercaseCheckBox->setObjectName(QStringLiteral("lowercaseRequirement"));
  m_uppercaseCheckBox->setObjectName(QStringLiteral("uppercaseRequirement"));
  m_numberCheckBox->setObjectName(QStringLiteral("numberRequirement"));
  m_symbolCheckBox->setObjectName(QStringLiteral("symbolRequirement"));
  // The length text has a single wording and is set once here; the other four change with the
  // password and are set in resetRequirements and newPasswordTextChanged.
  m_lengthCheckBox->setText(checkBoxText(tr("PasswordLengthRequirement")));
  for (QCheckBox *box :
       {m_lengthCheckBox, m_lowercaseCheckBox, m_uppercaseCheckBox, m_numberCheckBox, m_symbolCheckBox}) {
    // The boxes are indicators only: disabled for the user, ticked by newPasswordTextChanged.
    box->setEnabled(false);
    requirementsLayout->addWidget(box);
  }
  // Registered so that the confirmation page can read which classes the password had; for a check
  // box the field's value is its checked state.
  registerField(QStringLiteral("passwordLowercaseRequirement"), m_lowercaseCheckBox);
  registerField(QStringLiteral("passwordUppercaseRequirement"), m_uppercaseCheckBox);
  registerField(QStringLiteral("passwordNumberRequirement"), m_numberCheckBox);
  registerField(QStringLiteral("passwordSymbolRequirement"), m_symbolCheckBox);

  m_newPasswordEdit->setObjectName(QStringLiteral("enterNewPassword"));
  m_confirmPasswordEdit->setObjectName(QStringLiteral("confirmNewPassword"));
  m_newPasswordEdit->setEchoMode(QLineEdit::Password);
  m_confirmPasswordEdit->setEchoMode(QLineEdit::Password);
  // Opened by newPasswordTextChanged once the new password meets the rules.
  m_confirmPasswordEdit->setEnabled(false);
  registerField(QStringLiteral("enterNewPassword"), m_newPasswordEdit);
  registerField(QStringLiteral("confirmNewPassword"), m_confirmPasswordEdit);

  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Raised);
  line->setMinimumHeight(10);

  // Created without a parent, since addLayout below makes it a child of the page's layout.
  auto *form = new QFormLayout();
  form->addRow(tr("EnterNewPassword"), m_newPasswordEdit);
  form->addRow(tr("ConfirmNewPassword"), m_confirmPasswordEdit);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(requirements);
  layout->addWidget(line);
  layout->addLayout(form);

  resetRequirements();
  setLight(RedLight);
  connect(m_newPasswordEdit, &QLineEdit::textChanged, this,
          &ResetPasswordReinitializeWizardPage::newPasswordTextChanged);
}

ResetPasswordReinitializeWizardPage::~ResetPasswordReinitializeWizardPage() = default;

// The page's logo serves as the rating: red for empty or too short, yellow for long enough but
// with too few classes, green when the password may be confirmed.
void ResetPasswordReinitializeWizardPage::setLight(const char *path) {
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(path)));
}

// Restores the state for an empty password: no box ticked and every class worded as required.
void ResetPasswordReinitializeWizardPage::resetRequirements() {
  for (QCheckBox *box :
       {m_lengthCheckBox, m_lowercaseCheckBox, m_uppercaseCheckBox, m_numberCheckBox, m_symbolCheckBox})
    box->setChecked(false);
  m_lowercaseCheckBox->setText(checkBoxText(tr("PasswordLowercaseRequirement")));
  m_uppercaseCheckBox->setText(checkBoxText(tr("PasswordUppercaseRequirement")));
  m_numberCheckBox->setText(checkBoxText(tr("PasswordNumberRequirement")));
  m_symbolCheckBox->setText(checkBoxText(tr("PasswordSymbolRequirement")));
}

// Clearing an edit emits textChanged only if it held text, so the slot cannot be counted on to
// reset the page; the boxes, the confirmation and the light are reset here directly.
void ResetPasswordReinitializeWizardPage::initializePage() {
  resetRequirements();
  m_newPasswordEdit->clear();
  m_confirmPasswordEdit->clear();
  m_confirmPasswordEdit->setEnabled(false);
  setLight(RedLight);
}

void ResetPasswordReinitializeWizardPage::newPasswordTextChanged(const QString &text) {
  // Trimmed as in validatePage, so outer blanks add nothing to the length and a password of blanks
  // alone counts as empty.
  const QString password = text.trimmed();
  if (password.isEmpty()) {
    resetRequirements();
    m_confirmPasswordEdit->clear();
    m_confirmPasswordEdit->setEnabled(false);
    setLight(RedLight);
    return;
  }

  const PasswordClasses classes(password);
  const bool longEnough = password.size() >= MinimumLength;
  m_lengthCheckBox->setChecked(longEnough);
  m_lowercaseCheckBox->setChecked(classes.lowercase);
  m_uppercaseCheckBox->setChecked(classes.uppercase);
  m_numberCheckBox->setChecked(classes.digit);
  m_symbolCheckBox->setChecked(classes.symbol);

  // Below three classes every class is required; from three on a missing class, and with
  // all four every class, is worded as optional.
  const int present = classes.count();
  // With "abcDEF" (two classes) all four texts say required; with "abcDEF1" (three) only the
  // missing symbol says optional; with "abcDEF1!" (four) all say optional.
  const auto word = [present](bool has, const QString &required, const QString &optional) {
    return checkBoxText((present == 4 || (present == 3 && !has)) ? optional : required);
  };
  m_lowercaseCheckBox->setText(
      word(classes.lowercase, tr("PasswordLowercaseRequirement"), tr("PasswordLowercaseRequirementOptional")));
  m_uppercaseCheckBox->setText(
      word(classes.uppercase, tr("PasswordUppercaseRequirement"), tr("PasswordUppercaseRequirementOptional")));
  m_numberCheckBox->setText(
      word(classes.digit, tr("PasswordNumberRequirement"), tr("PasswordNumberRequirementOptional")));
  m_symbolCheckBox->setText(
      word(classes.symbol, tr("PasswordSymbolRequirement"), tr("PasswordSymbolRequirementOptional")));

  // These are the same length and class limits that validatePage applies. A confirmation already
  // typed is kept while the password stays acceptable, even if the two no longer agree;
  // validatePage compares them at commit.
  if (longEnough && present >= RequiredClasses) {
    setLight(GreenLight);
    m_confirmPasswordEdit->setEnabled(true);
    return;
  }
  // "abcdefg" is long enough but has one class and shows yellow; "aB1" has three classes but is
  // too short and shows red.
  setLight(longEnough ? YellowLight : RedLight);
  m_confirmPasswordEdit->clear();
  m_confirmPasswordEdit->setEnabled(false);
}

// The wizard leaves this page only when the server has reported the change as done. The rules are
// tested again here, since the light and the disabled confirmation do not stop a commit. Each
// refusal or failure shows one warning and returns false.
bool ResetPasswordReinitializeWizardPage::validatePage() {
  const QString password = typedPassword(m_newPasswordEdit);
  const QString confirmation = typedPassword(m_confirmPasswordEdit);
  const char *refusal = nullptr;
  // Declared out here because the digest is used twice: to compare with the current password and,
  // after all tests, to make the new verifier.
  std::string digest;
  // The page stays with its input; the user is told why and may commit again.
  const auto notChanged = [this](common::Ercode failure) {
    Prompter::warning(this, resetPasswordPageText("ResetPasswordReinitializeWizardPageTitle"),
                      resetPasswordPageText("PasswordNotChangedWarning").arg(errorCodeText(failure)), QMessageBox::Ok);
    return false;
  };
  if (password.isEmpty()) {
    refusal = "EnterNewPasswordEmptyWarning";
  } else if (password.size() < MinimumLength) {
    refusal = "NewPasswordFailsLengthRequirementWarning";
  } else if (PasswordClasses(password).count() < RequiredClasses) {
    refusal = "NewPasswordFailsOptionalRequirementsWarning";
  } else {
    try {
      digest = cryptographer()->passwordDigest(utf8(password));
    } catch (const std::exception &error) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the new password cannot be digested: %C\n"), error.what()));
      // Nothing has been sent yet, so there is no server code to show and UnsetEr takes its place
      // in the message.
      return notChanged(common::UnsetEr);
    }
    // A match means that the new password is the current one. This is tested before the
    // confirmation, so the user is not asked to confirm a password that would be refused anyway.
    if (verifierMatches(digest, registry()->password()))
      refusal = "NewPasswordCannotEqualCurrentPasswordWarning";
    else if (confirmation.isEmpty())
      refusal = "ConfirmNewPasswordEmptyWarning";
    else if (confirmation != password)
      refusal = "NewPasswordNotConfirmedWarning";
  }
  if (refusal != nullptr) {
    Prompter::warning(this, resetPasswordPageText("ResetPasswordReinitializeWizardPageTitle"),
                      resetPasswordPageText(refusal), QMessageBox::Ok);
    return false;
  }

  std::string verifier;
  try {
    // Made only after every test has passed; the same text is sent to the server and then kept in
    // the registry, so both hold the same verifier.
    verifier = cryptographer()->makeVerifier(digest);
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: no verifier for the new password: %C\n"), error.what()));
    return notChanged(common::UnsetEr);
  }
  // Overwritten by updatePassword when it fails.
  common::Ercode failure = common::UnsetEr;
  if (!ResetPasswordWizard::updatePassword(verifier, &failure)) {
    // With this code the server may or may not have made the change, so the plain "not changed"
    // warning would mislead. The registry keeps the old verifier until a commit is answered with
    // success.
    if (failure != common::ServiceOutcomeUnknownEr)
      return notChanged(failure);
    // No select can read a password back: say what may have happened and what to do. The page
    // keeps both entries; committing again sets the same new password, which is safe.
    Prompter::warning(this, resetPasswordPageText("ResetPasswordReinitializeWizardPageTitle"),
                      resetPasswordPageText("PasswordMayHaveChangedWarning"), QMessageBox::Ok);
    return false;
  }
  // Must come after the server's success: the authenticate page and the test against the current
  // password both read this verifier, and an early update would make them expect a password the
  // server had not accepted.
  registry()->setPassword(verifier);
  return true;
}

ResetPasswordConfirmationWizardPage::ResetPasswordConfirmationWizardPage(QWidget *parent)
    : QWizardPage(parent), m_textEdit(new QTextEdit(this)) {
  setTitle(resetPasswordPageText("ResetPasswordConfirmationWizardPageTitle"));
  setSubTitle(resetPasswordPageText("ResetPasswordConfirmationWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/signal_flag_checkered.png")));
  setFinalPage(true);
  m_textEdit->setObjectName(QStringLiteral("confirmation"));
  m_textEdit->setReadOnly(true);
  // A read-only text edit can still take the focus and let its text be selected; this and the next
  // call turn both off.
  m_textEdit->setFocusPolicy(Qt::NoFocus);
  m_textEdit->setTextInteractionFlags(Qt::NoTextInteraction);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_textEdit);
}

ResetPasswordConfirmationWizardPage::~ResetPasswordConfirmationWizardPage() = default;

// The text is built on entry, not in the constructor, because the fields it reads are filled only
// on the page before.
void ResetPasswordConfirmationWizardPage::initializePage() {
  // Trimmed like the password that was set, so " abcDEF1 " is reported as 7 characters, not 9.
  const int length = field(QStringLiteral("enterNewPassword")).toString().trimmed().size();
  QString text = tr("PasswordHasThisLength").arg(length);
  text += QStringLiteral("<br><br>");
  text += tr("PasswordSatisfiesTheseRequirements");
  text += QStringLiteral("<ul>");
  const struct {
    const char *field;
    QString requirement;
  } classes[] = {
      {"passwordLowercaseRequirement", tr("PasswordLowercaseRequirement")},
      {"passwordUppercaseRequirement", tr("PasswordUppercaseRequirement")},
      {"passwordNumberRequirement", tr("PasswordNumberRequirement")},
      {"passwordSymbolRequirement", tr("PasswordSymbolRequirement")},
  };
  // Only the classes found in the password are listed: "abcDEF1" gives lowercase, uppercase and
  // number, and no symbol entry.
  for (const auto &each : classes) {
    if (field(QLatin1String(each.field)).toBool())
      text += QStringLiteral("<li>") + each.requirement + QStringLiteral("</li>");
  }
  text += QStringLiteral("</ul>");
  m_textEdit->setHtml(text);
}
