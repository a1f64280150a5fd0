/*
 * Runs a three-page choice of an expiration date: an introduction, a selection and a confirmation
 * page, handed to setUpSetWizard in that order. The date is kept in no member here. It travels as
 * the wizard field expirationDateCalendar, which the confirmation page reads for its text and its
 * completeness, and which expirationDate() reads for the caller. Each of these lookups must use
 * the same field name.
 */
#include "setexpirationdatewizard.h"

#include "selectexpirationdatewizardpage.h"
#include "setwizardtext.h"

#include <QCoreApplication>
#include <QVariant>

namespace {

const char *const ExpirationDateLogo = ":icons/32x32/hourglass.png";
const char *const LongDateFormat = "dddd, MMMM d, yyyy";

}  // namespace

// The confirmation page receives the wizard before setUpSetWizard has added any page, so its
// constructor must not look up fields; it first does so in initializePage() and isComplete().
SetExpirationDateWizard::SetExpirationDateWizard(const QString &itemName, const QString &holderName, QWidget *parent)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetExpirationDateIntroductionWizardPage(itemName, holderName, this)),
      m_selectExpirationDatePage(new SelectExpirationDateWizardPage(this)),
      m_confirmationPage(new SetExpirationDateConfirmationWizardPage(itemName, holderName, this)) {
  setUpSetWizard(this, QCoreApplication::translate("QWizard", "SetExpirationDateWizardTitle"),
                 QLatin1String(ExpirationDateLogo), m_introductionPage, m_selectExpirationDatePage, m_confirmationPage);
}

SetExpirationDateWizard::~SetExpirationDateWizard() = default;

// An unknown field name gives an empty QVariant, and so a null date.
QDate SetExpirationDateWizard::expirationDate() const {
  return field(QStringLiteral("expirationDateCalendar")).toDate();
}

SetExpirationDateIntroductionWizardPage::SetExpirationDateIntroductionWizardPage(const QString &itemName,
                                                                                 const QString &holderName,
                                                                                 QWidget *parent)
    : SetWizardIntroductionPage(
          itemName, holderName, parent,
          QCoreApplication::translate("QWizardPage", "SetExpirationDateIntroductionWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "SetExpirationDateIntroductionWizardPageSubTitle"),
          QLatin1String(ExpirationDateLogo), tr("Text")) {}

SetExpirationDateIntroductionWizardPage::~SetExpirationDateIntroductionWizardPage() = default;

SetExpirationDateConfirmationWizardPage::SetExpirationDateConfirmationWizardPage(const QString &itemName,
                                                                                 const QString &holderName,
                                                                                 QWizard *wizard)
    : SetWizardConfirmationPage(
          itemName, holderName, wizard,
          QCoreApplication::translate("QWizardPage", "SetExpirationDateConfirmationWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "SetExpirationDateConfirmationWizardPageSubTitle")) {}

SetExpirationDateConfirmationWizardPage::~SetExpirationDateConfirmationWizardPage() = default;

void SetExpirationDateConfirmationWizardPage::initializePage() {
  const QDate date = m_wizard->field(QStringLiteral("expirationDateCalendar")).toDate();
  // With today 1 March, choosing 1 March gives 0, 2 March gives 1 and 31 March gives 30. An
  // invalid date also gives 0, but isComplete() then keeps Finish disabled.
  const qint32 days = static_cast<qint32>(SelectExpirationDateWizardPage::today().daysTo(date));
  const QString shown = date.toString(QLatin1String(LongDateFormat));
  // The first two texts receive only the date, as %1; the last also receives the day count as %2.
  if (days == 0)
    setTextWithValues(m_textEdit, tr("Translation0"), {shown});
  else if (days == 1)
    setTextWithValues(m_textEdit, tr("Translation1"), {shown});
  else
    setTextWithValues(m_textEdit, tr("TranslationN"), {shown, QString::number(days)});
}

// QWizard asks this again when it shows the page, so a date changed after going Back counts
// without a completeChanged signal.
bool SetExpirationDateConfirmationWizardPage::isComplete() const {
  return m_wizard->field(QStringLiteral("expirationDateCalendar")).toDate().isValid();
}
