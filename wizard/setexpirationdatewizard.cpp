#include "setexpirationdatewizard.h"

#include "selectexpirationdatewizardpage.h"
#include "setwizardtext.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QTextEdit>

namespace {

const char *const Logo = ":icons/32x32/hourglass.png";
const char *const ConfirmationLogo = ":icons/32x32/signal_flag_checkered.png";
const char *const LongDateFormat = "dddd, MMMM d, yyyy";

}  // namespace

SetExpirationDateWizard::SetExpirationDateWizard(const QString &itemName, const QString &holderName, QWidget *parent)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetExpirationDateIntroductionWizardPage(itemName, holderName, this)),
      m_selectExpirationDatePage(new SelectExpirationDateWizardPage(this)),
      m_confirmationPage(new SetExpirationDateConfirmationWizardPage(itemName, holderName, this)) {
  setWindowTitle(QCoreApplication::translate("QWizard", "SetExpirationDateWizardTitle"));
  setWindowIcon(QIcon(QLatin1String(Logo)));
  setWizardStyle(QWizard::ModernStyle);
  setMinimumSize(640, 480);
  addPage(m_introductionPage);
  addPage(m_selectExpirationDatePage);
  addPage(m_confirmationPage);
}

SetExpirationDateWizard::~SetExpirationDateWizard() = default;

QDate SetExpirationDateWizard::expirationDate() const {
  return field(QStringLiteral("expirationDateCalendar")).toDate();
}

SetExpirationDateIntroductionWizardPage::SetExpirationDateIntroductionWizardPage(const QString &itemName,
                                                                                 const QString &holderName,
                                                                                 QWidget *parent)
    : QWizardPage(parent), m_itemName(itemName), m_holderName(holderName) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetExpirationDateIntroductionWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetExpirationDateIntroductionWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(Logo)));
  setTextWithValues(addReadOnlyTextEdit(this), tr("Text"), {m_holderName, m_itemName});
}

SetExpirationDateIntroductionWizardPage::~SetExpirationDateIntroductionWizardPage() = default;

SetExpirationDateConfirmationWizardPage::SetExpirationDateConfirmationWizardPage(const QString &itemName,
                                                                                 const QString &holderName,
                                                                                 QWizard *wizard)
    : QWizardPage(wizard),
      m_itemName(itemName),
      m_holderName(holderName),
      m_wizard(wizard),
      m_textEdit(addReadOnlyTextEdit(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetExpirationDateConfirmationWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetExpirationDateConfirmationWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(ConfirmationLogo)));
}

SetExpirationDateConfirmationWizardPage::~SetExpirationDateConfirmationWizardPage() = default;

void SetExpirationDateConfirmationWizardPage::initializePage() {
  const QDate date = m_wizard->field(QStringLiteral("expirationDateCalendar")).toDate();
  const qint32 days = static_cast<qint32>(SelectExpirationDateWizardPage::today().daysTo(date));
  const QString shown = date.toString(QLatin1String(LongDateFormat));
  if (days == 0)
    setTextWithValues(m_textEdit, tr("Translation0"), {shown});
  else if (days == 1)
    setTextWithValues(m_textEdit, tr("Translation1"), {shown});
  else
    setTextWithValues(m_textEdit, tr("TranslationN"), {shown, QString::number(days)});
}

void SetExpirationDateConfirmationWizardPage::cleanupPage() {}

bool SetExpirationDateConfirmationWizardPage::isComplete() const {
  return m_wizard->field(QStringLiteral("expirationDateCalendar")).toDate().isValid();
}
