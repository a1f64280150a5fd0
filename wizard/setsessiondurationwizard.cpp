#include "setsessiondurationwizard.h"

#include "selectsessiondurationwizardpage.h"
#include "setwizardtext.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QTextEdit>

namespace {

const char *const Logo = ":icons/32x32/stopwatch.png";
const char *const ConfirmationLogo = ":icons/32x32/signal_flag_checkered.png";

}  // namespace

SetSessionDurationWizard::SetSessionDurationWizard(const QString &itemName, const QString &holderName,
                                                   QWidget *parent)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetSessionDurationIntroductionWizardPage(itemName, holderName, this)),
      m_selectSessionDurationPage(new SelectSessionDurationWizardPage(this)),
      m_confirmationPage(new SetSessionDurationConfirmationWizardPage(itemName, holderName, this)) {
  setWindowTitle(QCoreApplication::translate("QWizard", "SetSessionDurationWizardTitle"));
  setWindowIcon(QIcon(QLatin1String(Logo)));
  setWizardStyle(QWizard::ModernStyle);
  setMinimumSize(640, 480);
  addPage(m_introductionPage);
  addPage(m_selectSessionDurationPage);
  addPage(m_confirmationPage);
}

SetSessionDurationWizard::~SetSessionDurationWizard() = default;

bool SetSessionDurationWizard::restrictedDuration() const {
  return field(QStringLiteral("restrictedDuration")).toBool();
}

int SetSessionDurationWizard::duration() const { return field(QStringLiteral("durationSpinBox")).toInt(); }

int SetSessionDurationWizard::durationUnit() const { return field(QStringLiteral("durationComboBox")).toInt(); }

SetSessionDurationIntroductionWizardPage::SetSessionDurationIntroductionWizardPage(const QString &itemName,
                                                                                   const QString &holderName,
                                                                                   QWidget *parent)
    : QWizardPage(parent), m_itemName(itemName), m_holderName(holderName) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetSessionDurationIntroductionWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetSessionDurationIntroductionWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(Logo)));
  setTextWithValues(addReadOnlyTextEdit(this), tr("Text"), {m_holderName, m_itemName});
}

SetSessionDurationIntroductionWizardPage::~SetSessionDurationIntroductionWizardPage() = default;

SetSessionDurationConfirmationWizardPage::SetSessionDurationConfirmationWizardPage(const QString &itemName,
                                                                                   const QString &holderName,
                                                                                   QWizard *wizard)
    : QWizardPage(wizard),
      m_itemName(itemName),
      m_holderName(holderName),
      m_wizard(wizard),
      m_textEdit(addReadOnlyTextEdit(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetSessionDurationConfirmationWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetSessionDurationConfirmationWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(ConfirmationLogo)));
}

SetSessionDurationConfirmationWizardPage::~SetSessionDurationConfirmationWizardPage() = default;

void SetSessionDurationConfirmationWizardPage::initializePage() {
  const uint duration = m_wizard->field(QStringLiteral("durationSpinBox")).toUInt();
  if (m_wizard->field(QStringLiteral("restrictedDuration")).toBool() && duration > 0) {
    const QString unit =
        m_wizard->field(QStringLiteral("durationComboBox")).toInt() != 0 ? QObject::tr("hours") : QObject::tr("minutes");
    setTextWithValues(m_textEdit, tr("RestrictedDuration"), {m_itemName, m_holderName, QString::number(duration), unit});
    return;
  }
  setTextWithValues(m_textEdit, tr("NoRestrictedDuration"), {m_itemName, m_holderName});
}

void SetSessionDurationConfirmationWizardPage::cleanupPage() {}

bool SetSessionDurationConfirmationWizardPage::isComplete() const {
  return !m_wizard->field(QStringLiteral("restrictedDuration")).toBool() ||
         m_wizard->field(QStringLiteral("durationSpinBox")).toInt() != 0;
}
