/*
 * Leads through an introduction, the choice of hours and a confirmation, and hands the result out
 * through getters. The pages share their data as named wizard fields: the getters and the
 * confirmation page look up the same names, so neither needs a pointer to the selection page. The
 * confirmation page builds its text when it is reached and decides whether the wizard may finish.
 */
#include "setactivehourswizard.h"

#include "selectactivehourswizardpage.h"
#include "setwizardtext.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

const char *const ActiveHoursLogo = ":icons/32x32/clock.png";
const char *const ShownTimeFormat = "h:mm AP";

}  // namespace

// The wizard is the parent of its pages and so owns them. The confirmation page also gets it as a
// QWizard, to read the fields from.
SetActiveHoursWizard::SetActiveHoursWizard(const QString &itemName, const QString &holderName, QWidget *parent)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetActiveHoursIntroductionWizardPage(itemName, holderName, this)),
      m_selectActiveHoursPage(new SelectActiveHoursWizardPage(this)),
      m_confirmationPage(new SetActiveHoursConfirmationWizardPage(itemName, holderName, this)) {
  setUpSetWizard(this, QCoreApplication::translate("QWizard", "SetActiveHoursWizardTitle"),
                 QLatin1String(ActiveHoursLogo), m_introductionPage, m_selectActiveHoursPage, m_confirmationPage);
}

SetActiveHoursWizard::~SetActiveHoursWizard() = default;

// The getters read the fields at the time of the call and keep no copy. A name that is not
// registered gives an empty QVariant, which reads as false here and as an invalid time or empty
// string below, so a misspelled name does not fail loudly.
bool SetActiveHoursWizard::restrictedHours() const { return field(QStringLiteral("restrictedHours")).toBool(); }

QTime SetActiveHoursWizard::fromTime() const { return field(QStringLiteral("fromTime")).toTime(); }

QTime SetActiveHoursWizard::toTime() const { return field(QStringLiteral("toTime")).toTime(); }

QString SetActiveHoursWizard::region() const { return field(QStringLiteral("region")).toString(); }

SetActiveHoursIntroductionWizardPage::SetActiveHoursIntroductionWizardPage(const QString &itemName,
                                                                           const QString &holderName, QWidget *parent)
    : SetWizardIntroductionPage(
          itemName, holderName, parent,
          QCoreApplication::translate("QWizardPage", "SetActiveHoursIntroductionWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "SetActiveHoursIntroductionWizardPageSubTitle"),
          QLatin1String(ActiveHoursLogo), tr("Text")) {}

SetActiveHoursIntroductionWizardPage::~SetActiveHoursIntroductionWizardPage() = default;

SetActiveHoursConfirmationWizardPage::SetActiveHoursConfirmationWizardPage(const QString &itemName,
                                                                           const QString &holderName, QWizard *wizard)
    : SetWizardConfirmationPage(
          itemName, holderName, wizard,
          QCoreApplication::translate("QWizardPage", "SetActiveHoursConfirmationWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "SetActiveHoursConfirmationWizardPageSubTitle")) {}

SetActiveHoursConfirmationWizardPage::~SetActiveHoursConfirmationWizardPage() = default;

// QWizard calls this each time the page is reached with Next, so a choice changed after going Back
// shows up in the text. The times are named only if hours are restricted and both are valid; 17:30
// appears as 5:30 PM.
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

// Unrestricted hours need no further input, so the times and region are not looked at. Otherwise
// the selection page's own static check decides, which keeps one rule for a valid window.
bool SetActiveHoursConfirmationWizardPage::isComplete() const {
  if (!m_wizard->field(QStringLiteral("restrictedHours")).toBool())
    return true;
  return SelectActiveHoursWizardPage::isValidWindow(m_wizard->field(QStringLiteral("fromTime")).toTime(),
                                                    m_wizard->field(QStringLiteral("toTime")).toTime(),
                                                    m_wizard->field(QStringLiteral("region")).toString());
}
