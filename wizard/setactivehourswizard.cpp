#include "setactivehourswizard.h"

#include "selectactivehourswizardpage.h"
#include "setwizardtext.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QTextEdit>

namespace {

const char *const Logo = ":icons/32x32/clock.png";
const char *const ConfirmationLogo = ":icons/32x32/signal_flag_checkered.png";
const char *const ShownTimeFormat = "h:mm AP";

}  // namespace

SetActiveHoursWizard::SetActiveHoursWizard(const QString &itemName, const QString &holderName, QWidget *parent)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetActiveHoursIntroductionWizardPage(itemName, holderName, this)),
      m_selectActiveHoursPage(new SelectActiveHoursWizardPage(this)),
      m_confirmationPage(new SetActiveHoursConfirmationWizardPage(itemName, holderName, this)) {
  setWindowTitle(QCoreApplication::translate("QWizard", "SetActiveHoursWizardTitle"));
  setWindowIcon(QIcon(QLatin1String(Logo)));
  setWizardStyle(QWizard::ModernStyle);
  setMinimumSize(640, 480);
  addPage(m_introductionPage);
  addPage(m_selectActiveHoursPage);
  addPage(m_confirmationPage);
}

SetActiveHoursWizard::~SetActiveHoursWizard() = default;

bool SetActiveHoursWizard::restrictedHours() const { return field(QStringLiteral("restrictedHours")).toBool(); }

QTime SetActiveHoursWizard::fromTime() const { return field(QStringLiteral("fromTime")).toTime(); }

QTime SetActiveHoursWizard::toTime() const { return field(QStringLiteral("toTime")).toTime(); }

QString SetActiveHoursWizard::region() const { return field(QStringLiteral("region")).toString(); }

SetActiveHoursIntroductionWizardPage::SetActiveHoursIntroductionWizardPage(const QString &itemName,
                                                                           const QString &holderName, QWidget *parent)
    : QWizardPage(parent), m_itemName(itemName), m_holderName(holderName) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetActiveHoursIntroductionWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetActiveHoursIntroductionWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(Logo)));
  setTextWithValues(addReadOnlyTextEdit(this), tr("Text"), {m_holderName, m_itemName});
}

SetActiveHoursIntroductionWizardPage::~SetActiveHoursIntroductionWizardPage() = default;

SetActiveHoursConfirmationWizardPage::SetActiveHoursConfirmationWizardPage(const QString &itemName,
                                                                           const QString &holderName, QWizard *wizard)
    : QWizardPage(wizard),
      m_itemName(itemName),
      m_holderName(holderName),
      m_wizard(wizard),
      m_textEdit(addReadOnlyTextEdit(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetActiveHoursConfirmationWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetActiveHoursConfirmationWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(ConfirmationLogo)));
}

SetActiveHoursConfirmationWizardPage::~SetActiveHoursConfirmationWizardPage() = default;

void SetActiveHoursConfirmationWizardPage::initializePage() {
  const QTime from = m_wizard->field(QStringLiteral("fromTime")).toTime();
  const QTime to = m_wizard->field(QStringLiteral("toTime")).toTime();
  if (m_wizard->field(QStringLiteral("restrictedHours")).toBool() && from.isValid() && to.isValid()) {
    setTextWithValues(m_textEdit, tr("RestrictedHours"),
                      {m_itemName, m_holderName, from.toString(QLatin1String(ShownTimeFormat)),
                       to.toString(QLatin1String(ShownTimeFormat))});
    return;
  }
  setTextWithValues(m_textEdit, tr("NoRestrictedHours"), {m_itemName, m_holderName});
}

void SetActiveHoursConfirmationWizardPage::cleanupPage() {}

bool SetActiveHoursConfirmationWizardPage::isComplete() const {
  if (!m_wizard->field(QStringLiteral("restrictedHours")).toBool())
    return true;
  return m_wizard->field(QStringLiteral("fromTime")).toTime().isValid() &&
         m_wizard->field(QStringLiteral("toTime")).toTime().isValid() &&
         !m_wizard->field(QStringLiteral("region")).toString().isEmpty();
}
