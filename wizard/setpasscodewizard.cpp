/*
 * Lets the user give a key a passcode or none, and turns a passcode into a verifier. The state is
 * read through three wizard fields: noPasscode, passcodeIsValid and passcode. The confirmation
 * page uses the first two to choose its text and to allow Finish. passcodeVerifier() reads the
 * third without consulting the others, so a caller has to ask noPasscode() and passcodeIsValid()
 * first.
 */
#include "setpasscodewizard.h"

#include "network/cryptographer.h"
#include "selectpasscodewizardpage.h"
#include "setwizardtext.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QVariant>

namespace {

const char *const PasscodeLogo = ":icons/32x32/lock3.png";

}  // namespace

SetPasscodeWizard::SetPasscodeWizard(const QString &itemName, const QString &holderName, QWidget *parent)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetPasscodeIntroductionWizardPage(itemName, holderName, this)),
      m_selectPasscodePage(new SelectPasscodeWizardPage(this)),
      m_confirmationPage(new SetPasscodeConfirmationWizardPage(itemName, holderName, this)) {
  setUpSetWizard(this, QCoreApplication::translate("QWizard", "SetPasscodeWizardTitle"), QLatin1String(PasscodeLogo),
                 m_introductionPage, m_selectPasscodePage, m_confirmationPage);
}

SetPasscodeWizard::~SetPasscodeWizard() = default;

bool SetPasscodeWizard::noPasscode() const { return field(QStringLiteral("noPasscode")).toBool(); }

bool SetPasscodeWizard::passcodeIsValid() const { return field(QStringLiteral("passcodeIsValid")).toBool(); }

std::string SetPasscodeWizard::passcodeVerifier() const {
  // The :: is needed because the local variable already hides the function of the same name in its
  // own initializer.
  const Cryptographer *cryptographer = ::cryptographer();
  // The passcode is encoded as UTF-8, digested, and the digest made into the verifier. The fixed
  // encoding keeps the bytes of a non-ASCII passcode independent of the platform's locale.
  return cryptographer->makeVerifier(
      cryptographer->passwordDigest(field(QStringLiteral("passcode")).toString().toUtf8().toStdString()));
}

// Title and subtitle are translated in the context QWizardPage, but the body text in this class's
// own context through tr(), so translations must be filed under both.
SetPasscodeIntroductionWizardPage::SetPasscodeIntroductionWizardPage(const QString &itemName, const QString &holderName,
                                                                     QWidget *parent)
    : SetWizardIntroductionPage(itemName, holderName, parent,
                                QCoreApplication::translate("QWizardPage", "SetPasscodeIntroductionWizardPageTitle"),
                                QCoreApplication::translate("QWizardPage", "SetPasscodeIntroductionWizardPageSubTitle"),
                                QLatin1String(PasscodeLogo), tr("Text")) {}

SetPasscodeIntroductionWizardPage::~SetPasscodeIntroductionWizardPage() = default;

SetPasscodeConfirmationWizardPage::SetPasscodeConfirmationWizardPage(const QString &itemName, const QString &holderName,
                                                                     QWizard *wizard)
    : SetWizardConfirmationPage(
          itemName, holderName, wizard,
          QCoreApplication::translate("QWizardPage", "SetPasscodeConfirmationWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "SetPasscodeConfirmationWizardPageSubTitle")) {}

SetPasscodeConfirmationWizardPage::~SetPasscodeConfirmationWizardPage() = default;

// noPasscode is tested first and wins even if passcodeIsValid is also true. Here %1 is the item
// and %2 the holder, the reverse of the introduction page.
void SetPasscodeConfirmationWizardPage::initializePage() {
  if (m_wizard->field(QStringLiteral("noPasscode")).toBool())
    setTextWithValues(m_textEdit, tr("NoPasscode"), {m_itemName, m_holderName});
  else if (m_wizard->field(QStringLiteral("passcodeIsValid")).toBool())
    setTextWithValues(m_textEdit, tr("ValidPasscode"), {m_itemName, m_holderName});
  else
    setTextWithValues(m_textEdit, tr("InvalidPasscode"), {m_itemName, m_holderName});
}

// False in exactly the case where initializePage() shows InvalidPasscode, so the two sets of
// conditions must change together.
bool SetPasscodeConfirmationWizardPage::isComplete() const {
  return m_wizard->field(QStringLiteral("noPasscode")).toBool() ||
         m_wizard->field(QStringLiteral("passcodeIsValid")).toBool();
}
