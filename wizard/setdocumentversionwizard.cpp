/*
 * Leads through an introduction, the choice of a document version and a confirmation, and hands
 * the result out through getters. The choice travels as named wizard fields, which the getters and
 * the confirmation page read on demand. Whether the current version was chosen decides how the
 * rest is read: the revision matters only when it was not.
 */
#include "setdocumentversionwizard.h"

#include "selectdocumentversionwizardpage.h"
#include "setwizardtext.h"

#include <QCoreApplication>
#include <QTextEdit>

namespace {

const char *const DocumentVersionLogo = ":icons/32x32/document_empty_clock_back.png";

}  // namespace

// The document id goes only to the selection page and is not kept by the wizard. The pages have
// the wizard as parent, so it owns them.
SetDocumentVersionWizard::SetDocumentVersionWizard(const QString &itemName, const QString &holderName, QWidget *parent,
                                                   std::uint32_t documentId)
    : QWizard(parent),
      m_itemName(itemName),
      m_holderName(holderName),
      m_introductionPage(new SetDocumentVersionIntroductionWizardPage(itemName, holderName, this)),
      m_selectDocumentVersionPage(new SelectDocumentVersionWizardPage(this, documentId)),
      m_confirmationPage(new SetDocumentVersionConfirmationWizardPage(itemName, holderName, this)) {
  setUpSetWizard(this, QCoreApplication::translate("QWizard", "SetDocumentVersionWizardTitle"),
                 QLatin1String(DocumentVersionLogo), m_introductionPage, m_selectDocumentVersionPage,
                 m_confirmationPage);
}

SetDocumentVersionWizard::~SetDocumentVersionWizard() = default;

// Ask this before revisionSysStart, which does not say by itself whether the current version was
// chosen.
bool SetDocumentVersionWizard::currentVersion() const { return field(QStringLiteral("currentVersion")).toBool(); }

// Gives the field's text as UTF-8 bytes. A field without a value comes out as an empty string, not
// as an error.
std::string SetDocumentVersionWizard::revisionSysStart() const {
  return field(QStringLiteral("revisionSysStart")).toString().toUtf8().toStdString();
}

SetDocumentVersionIntroductionWizardPage::SetDocumentVersionIntroductionWizardPage(const QString &itemName,
                                                                                   const QString &holderName,
                                                                                   QWidget *parent)
    : SetWizardIntroductionPage(
          itemName, holderName, parent,
          QCoreApplication::translate("QWizardPage", "SetDocumentVersionIntroductionWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "SetDocumentVersionIntroductionWizardPageSubTitle"),
          QLatin1String(DocumentVersionLogo), tr("Text")) {}

SetDocumentVersionIntroductionWizardPage::~SetDocumentVersionIntroductionWizardPage() = default;

SetDocumentVersionConfirmationWizardPage::SetDocumentVersionConfirmationWizardPage(const QString &itemName,
                                                                                   const QString &holderName,
                                                                                   QWizard *wizard)
    : SetWizardConfirmationPage(
          itemName, holderName, wizard,
          QCoreApplication::translate("QWizardPage", "SetDocumentVersionConfirmationWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "SetDocumentVersionConfirmationWizardPageSubTitle")) {}

SetDocumentVersionConfirmationWizardPage::~SetDocumentVersionConfirmationWizardPage() = default;

// Runs each time the page is reached with Next, so the text follows a changed choice.
void SetDocumentVersionConfirmationWizardPage::initializePage() {
  if (m_wizard->field(QStringLiteral("currentVersion")).toBool()) {
    m_textEdit->setHtml(tr("CurrentVersion"));
    return;
  }
  // The revision is shown by its "revisionDateTime" field, while the wizard's getter returns
  // "revisionSysStart"; the two must describe the same revision. The value is escaped before it
  // goes into the template because setHtml would read a "<" in it as the start of a tag.
  m_textEdit->setHtml(fillPlaceholders(
      tr("PreviousVersion"), {m_wizard->field(QStringLiteral("revisionDateTime")).toString().toHtmlEscaped()}));
}

// This page never holds back Finish, whatever the fields contain, so a needed choice has to be
// enforced before the user gets here.
bool SetDocumentVersionConfirmationWizardPage::isComplete() const { return true; }
