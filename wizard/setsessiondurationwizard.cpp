/*
 * Lets the user choose whether a key's sessions are limited in time, and to how many minutes or
 * hours. The choice lives in three wizard fields: restrictedDuration, durationSpinBox and
 * durationComboBox. The getters hand them out unconverted once the wizard has ended, and the
 * confirmation page combines them into one sentence when it is entered. A change to a field name
 * must be made in the getters and the confirmation page alike.
 */
#include "setsessiondurationwizard.h"

#include "selectsessiondurationwizardpage.h"
#include "setwizardtext.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

const char *const SessionDurationLogo = ":icons/32x32/stopwatch.png";

}  // namespace

SetSessionDurationWizard::SetSessionDurationWizard(const QString &itemName, const QString &holderName, QWidget *parent)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetSessionDurationIntroductionWizardPage(itemName, holderName, this)),
      m_selectSessionDurationPage(new SelectSessionDurationWizardPage(this)),
      m_confirmationPage(new SetSessionDurationConfirmationWizardPage(itemName, holderName, this)) {
  // The pages are added only here, after all three exist; their order in this call is the order in
  // which the user meets them.
  setUpSetWizard(this, QCoreApplication::translate("QWizard", "SetSessionDurationWizardTitle"),
                 QLatin1String(SessionDurationLogo), m_introductionPage, m_selectSessionDurationPage,
                 m_confirmationPage);
}

SetSessionDurationWizard::~SetSessionDurationWizard() = default;

bool SetSessionDurationWizard::restrictedDuration() const {
  return field(QStringLiteral("restrictedDuration")).toBool();
}

// Returns the number even when restrictedDuration() is false, and without its unit: 2 may mean two
// minutes or two hours, so callers need all three getters.
int SetSessionDurationWizard::duration() const { return field(QStringLiteral("durationSpinBox")).toInt(); }

int SetSessionDurationWizard::durationUnit() const { return field(QStringLiteral("durationComboBox")).toInt(); }

SetSessionDurationIntroductionWizardPage::SetSessionDurationIntroductionWizardPage(const QString &itemName,
                                                                                   const QString &holderName,
                                                                                   QWidget *parent)
    : SetWizardIntroductionPage(
          itemName, holderName, parent,
          QCoreApplication::translate("QWizardPage", "SetSessionDurationIntroductionWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "SetSessionDurationIntroductionWizardPageSubTitle"),
          QLatin1String(SessionDurationLogo), tr("Text")) {}

SetSessionDurationIntroductionWizardPage::~SetSessionDurationIntroductionWizardPage() = default;

SetSessionDurationConfirmationWizardPage::SetSessionDurationConfirmationWizardPage(const QString &itemName,
                                                                                   const QString &holderName,
                                                                                   QWizard *wizard)
    : SetWizardConfirmationPage(
          itemName, holderName, wizard,
          QCoreApplication::translate("QWizardPage", "SetSessionDurationConfirmationWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "SetSessionDurationConfirmationWizardPageSubTitle")) {}

SetSessionDurationConfirmationWizardPage::~SetSessionDurationConfirmationWizardPage() = default;

// Runs each time the page is entered with Next, so the text follows a choice changed after going
// Back.
void SetSessionDurationConfirmationWizardPage::initializePage() {
  const uint duration = m_wizard->field(QStringLiteral("durationSpinBox")).toUInt();
  // A restricted duration of 0 falls through to the NoRestrictedDuration text, while isComplete()
  // keeps Finish disabled.
  if (m_wizard->field(QStringLiteral("restrictedDuration")).toBool() && duration > 0) {
    // The unit words are translated in the context QObject, not in this page's. The value 0 gives
    // minutes and any other gives hours, as durationUnit() promises its callers.
    const QString unit = m_wizard->field(QStringLiteral("durationComboBox")).toInt() != 0 ? QObject::tr("hours")
                                                                                          : QObject::tr("minutes");
    // For a restricted duration of 8 with unit value 1, %3 becomes "8" and %4 the word for hours;
    // %1 and %2 are item and holder.
    setTextWithValues(m_textEdit, tr("RestrictedDuration"),
                      {m_itemName, m_holderName, QString::number(duration), unit});
    return;
  }
  setTextWithValues(m_textEdit, tr("NoRestrictedDuration"), {m_itemName, m_holderName});
}

// An unrestricted choice is complete whatever number the spin box holds.
bool SetSessionDurationConfirmationWizardPage::isComplete() const {
  return !m_wizard->field(QStringLiteral("restrictedDuration")).toBool() ||
         m_wizard->field(QStringLiteral("durationSpinBox")).toInt() != 0;
}
