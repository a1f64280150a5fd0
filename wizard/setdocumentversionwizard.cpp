#include "setdocumentversionwizard.h"

#include "selectdocumentversionwizardpage.h"
#include "setwizardtext.h"

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QTextEdit>

namespace {

const char *const Logo = ":icons/32x32/document_empty_clock_back.png";
const char *const ConfirmationLogo = ":icons/32x32/signal_flag_checkered.png";

}  // namespace

SetDocumentVersionWizard::SetDocumentVersionWizard(const QString &itemName, const QString &holderName,
                                                   QWidget *parent, std::uint32_t documentId)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetDocumentVersionIntroductionWizardPage(itemName, holderName, this)),
      m_selectDocumentVersionPage(new SelectDocumentVersionWizardPage(this, documentId)),
      m_confirmationPage(new SetDocumentVersionConfirmationWizardPage(itemName, holderName, this)) {
  setWindowTitle(QCoreApplication::translate("QWizard", "SetDocumentVersionWizardTitle"));
  setWindowIcon(QIcon(QLatin1String(Logo)));
  setWizardStyle(QWizard::ModernStyle);
  setMinimumSize(640, 480);
  addPage(m_introductionPage);
  addPage(m_selectDocumentVersionPage);
  addPage(m_confirmationPage);
}

SetDocumentVersionWizard::~SetDocumentVersionWizard() = default;

bool SetDocumentVersionWizard::currentVersion() const { return field(QStringLiteral("currentVersion")).toBool(); }

std::string SetDocumentVersionWizard::revisionSysStart() const {
  return field(QStringLiteral("revisionSysStart")).toString().toUtf8().toStdString();
}

SetDocumentVersionIntroductionWizardPage::SetDocumentVersionIntroductionWizardPage(const QString &itemName,
                                                                                   const QString &holderName,
                                                                                   QWidget *parent)
    : QWizardPage(parent), m_itemName(itemName), m_holderName(holderName) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetDocumentVersionIntroductionWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetDocumentVersionIntroductionWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(Logo)));
  setTextWithValues(addReadOnlyTextEdit(this), tr("Text"), {m_holderName, m_itemName});
}

SetDocumentVersionIntroductionWizardPage::~SetDocumentVersionIntroductionWizardPage() = default;

SetDocumentVersionConfirmationWizardPage::SetDocumentVersionConfirmationWizardPage(const QString &itemName,
                                                                                   const QString &holderName,
                                                                                   QWizard *wizard)
    : QWizardPage(wizard),
      m_itemName(itemName),
      m_holderName(holderName),
      m_wizard(wizard),
      m_textEdit(addReadOnlyTextEdit(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SetDocumentVersionConfirmationWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SetDocumentVersionConfirmationWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QLatin1String(ConfirmationLogo)));
}

SetDocumentVersionConfirmationWizardPage::~SetDocumentVersionConfirmationWizardPage() = default;

void SetDocumentVersionConfirmationWizardPage::initializePage() {
  if (m_wizard->field(QStringLiteral("currentVersion")).toBool()) {
    m_textEdit->setHtml(tr("CurrentVersion"));
    return;
  }
  m_textEdit->setHtml(fillPlaceholders(tr("PreviousVersion"),
                                       {m_wizard->field(QStringLiteral("revisionDateTime")).toString().toHtmlEscaped()}));
}

void SetDocumentVersionConfirmationWizardPage::cleanupPage() {}

bool SetDocumentVersionConfirmationWizardPage::isComplete() const { return true; }
