#include "setpasscodewizard.h"

#include "cryptographer.h"
#include "selectpasscodewizardpage.h"
#include "setwizardtext.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QTextEdit>

namespace {

const char *const Logo = ":icons/32x32/lock3.png";
const char *const ConfirmationLogo = ":icons/32x32/signal_flag_checkered.png";

}  // namespace

SetPasscodeWizard::SetPasscodeWizard(const QString &itemName, const QString &holderName, QWidget *parent)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetPasscodeIntroductionWizardPage(itemName, holderName, this)),
      m_selectPasscodePage(new SelectPasscodeWizardPage(this)),
      m_confirmationPage(new SetPasscodeConfirmationWizardPage(itemName, holderName, this)) {
  setWindowTitle(QCoreApplication::translate("QWizard", "SetPasscodeWizardTitle"));
  setWindowIcon(QIcon(QLatin1String(Logo)));
  setWizardStyle(QWizard::ModernStyle);
  setMinimumSize(640, 480);
  addPage(m_introductionPage);
  addPage(m_selectPasscodePage);
  addPage(m_confirmationPage);
}

SetPasscodeWizard::~SetPasscodeWizard() = default;

bool SetPasscodeWizard::noPasscode() const { return field(QStringLiteral("noPasscode")).toBool(); }

bool SetPasscodeWizard::passcodeIsValid() const { return field(QStringLiteral("passcodeIsValid")).toBool(); }

std::string SetPasscodeWizard::passcodeVerifier() const {
  const Cryptographer *cryptographer = ACE_Singleton<Cryptographer, ACE_Null_Mutex>::instance();
  return cryptographer->makeVerifier(
      cryptographer->passwordDigest(field(QStringLiteral("passcode")).toString().toUtf8().toStdString()));
}

SetPasscodeIntroductionWizardPage::SetPasscodeIntroductionWizardPage(const QString &itemName,
                                                                     const QString &holderName, QWidget *parent)
    : QWizardPage(parent), m_itemName(itemName), m_holderName(holderName) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetPasscodeIntroductionWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetPasscodeIntroductionWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(Logo)));
  setTextWithValues(addReadOnlyTextEdit(this), tr("Text"), {m_holderName, m_itemName});
}

SetPasscodeIntroductionWizardPage::~SetPasscodeIntroductionWizardPage() = default;

SetPasscodeConfirmationWizardPage::SetPasscodeConfirmationWizardPage(const QString &itemName,
                                                                     const QString &holderName, QWizard *wizard)
    : QWizardPage(wizard),
      m_itemName(itemName),
      m_holderName(holderName),
      m_wizard(wizard),
      m_textEdit(addReadOnlyTextEdit(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetPasscodeConfirmationWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetPasscodeConfirmationWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(ConfirmationLogo)));
}

SetPasscodeConfirmationWizardPage::~SetPasscodeConfirmationWizardPage() = default;

void SetPasscodeConfirmationWizardPage::initializePage() {
  if (m_wizard->field(QStringLiteral("noPasscode")).toBool())
    setTextWithValues(m_textEdit, tr("NoPasscode"), {m_itemName, m_holderName});
  else if (m_wizard->field(QStringLiteral("passcodeIsValid")).toBool())
    setTextWithValues(m_textEdit, tr("ValidPasscode"), {m_itemName, m_holderName});
  else
    setTextWithValues(m_textEdit, tr("InvalidPasscode"), {m_itemName, m_holderName});
}

void SetPasscodeConfirmationWizardPage::cleanupPage() {}

bool SetPasscodeConfirmationWizardPage::isComplete() const {
  return m_wizard->field(QStringLiteral("noPasscode")).toBool() ||
         m_wizard->field(QStringLiteral("passcodeIsValid")).toBool();
}
