/*
 * Turns the wizard's current choices into an HTML summary and guards Finish. On entry the page
 * asks the wizard for a key that has no document or user yet, reads it back through
 * DocumentKeyReader, and appends version, permissions, schedule and users in that order before
 * giving the text to the text edit. That key serves the summary alone. At Finish, validatePage has
 * the wizard make and keep the keys that are handed out.
 */
#include "createdocumentkeyconfirmationwizardpage.h"

#include "createdocumentkeywizard.h"
#include "core/documentkeyreader.h"
#include "keysummary.h"
#include "keytemplatefields.h"
#include "selectdocumentkeyuserwizardpage.h"
#include "selectdocumentversionwizardpage.h"
#include "wizardlook.h"

#include <QCoreApplication>
#include <QListWidgetItem>
#include <QTextEdit>

#include <array>
#include <utility>

namespace {

// The summary's texts, for the translation tools; looked up by key when the summary is built.
[[maybe_unused]] const char *const DocumentKeySummaryKeys[] = {
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationA"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationB"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationD"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationE"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationF"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationG"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationH"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationI"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationJ"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationK"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationN"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationO"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationP"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationQ"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationR"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationS"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationT"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationU"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationV"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationW"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationX"),
    QT_TRANSLATE_NOOP("CreateDocumentKeyConfirmationWizardPage", "TranslationY"),
};

// The permissions in the order the summary lists them.
const std::array<std::pair<unsigned, const char *>, 8> ListedPermissions = {{
    {DocumentPermission::View, QT_TRANSLATE_NOOP("QObject", "PermissionViewDocumentContents")},
    {DocumentPermission::ExportToTextFile, QT_TRANSLATE_NOOP("QObject", "PermissionExportDocumentContentsToTextFile")},
    {DocumentPermission::ExportToPdfFile, QT_TRANSLATE_NOOP("QObject", "PermissionExportDocumentContentsToPdfFile")},
    {DocumentPermission::Update, QT_TRANSLATE_NOOP("QObject", "PermissionUpdateDocument")},
    {DocumentPermission::CopyToClipboard, QT_TRANSLATE_NOOP("QObject", "PermissionCopyDocumentContentsToClipboard")},
    {DocumentPermission::CopyFromClipboard,
     QT_TRANSLATE_NOOP("QObject", "PermissionCopyDocumentContentsFromClipboard")},
    {DocumentPermission::Print, QT_TRANSLATE_NOOP("QObject", "PermissionPrintDocumentContents")},
    {DocumentPermission::Search, QT_TRANSLATE_NOOP("QObject", "PermissionSearchDocumentContents")},
}};

}  // namespace

// The wizard is still being constructed when it creates this page, so the pointer is just stored
// here; the wizard's methods are first called from initializePage.
CreateDocumentKeyConfirmationWizardPage::CreateDocumentKeyConfirmationWizardPage(CreateDocumentKeyWizard *wizard)
    : QWizardPage(wizard),
      m_wizard(wizard),
      m_textEdit(setUpConfirmationPage(
          this, QCoreApplication::translate("QWizardPage", "CreateDocumentKeyConfirmationWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "CreateDocumentKeyConfirmationWizardPageSubTitle"),
          QStringLiteral("summaryTextEdit"))) {}

CreateDocumentKeyConfirmationWizardPage::~CreateDocumentKeyConfirmationWizardPage() = default;

// QWizardPage's own version puts the page's fields back to their earlier values; the empty
// override leaves them alone.
void CreateDocumentKeyConfirmationWizardPage::cleanupPage() {}

bool CreateDocumentKeyConfirmationWizardPage::validatePage() {
  // The order matters: when the hours cannot be kept, && stops there, so makeKeys does not run and
  // no keys are stored. False from either call keeps the wizard on this page.
  return KeyTemplateFields::hoursCanBeKept(*m_wizard) && m_wizard->makeKeys();
}

void CreateDocumentKeyConfirmationWizardPage::initializePage() {
  // tr looks keys up in this class's translation context, so the shared KeySummary code gets this
  // page's wording. The context named in DocumentKeySummaryKeys has to match the class name.
  const KeySummary::Text text = [](const char *key) { return tr(key); };
  // Built without a failure flag, so a passcode that cannot become a verifier is not reported here
  // but at Finish.
  const DocumentKey key = m_wizard->documentKey();
  const DocumentKeyReader reader(key);
  QString html;

  const QListWidgetItem *revision = m_wizard->selectDocumentVersionWizardPage()->selectedRevisionItem();
  // Without a selected revision the summary uses the current-version text, just as
  // buildDocumentKey writes the open end for an empty revision.
  if (!field(QStringLiteral("currentVersion")).toBool() && revision != nullptr)
    html += text("TranslationX").arg(revision->text().toHtmlEscaped());
  else
    html += text("TranslationY");

  if (reader.hasNoPermissions()) {
    html += text("TranslationA");
  } else {
    // This text has to open the list, since the entries and the closing tag are appended
    // separately below.
    html += text("TranslationB");
    for (const auto &[bit, permission] : ListedPermissions) {
      // A key with Print and View lists View first, because ListedPermissions sets the order.
      if (reader.hasPermission(bit))
        html += KeySummary::listEntry(QCoreApplication::translate("QObject", permission));
    }
    html += QStringLiteral("</ul>");
  }

  html += KeySummary::schedule(reader, *m_wizard, text);
  // The users come from the page's selection because documentKey() leaves the user out.
  html += KeySummary::users(m_wizard->selectDocumentKeyUserWizardPage()->selectedUserItems(), text);
  // setHtml replaces the old content, so a second visit does not add a second summary.
  m_textEdit->setHtml(html);
}
