/*
 * Sums up the folder key the wizard would make and guards Finish. Each visit builds a key from the
 * current fields, reads its permissions back through FolderKeyReader, then adds the schedule and
 * the chosen users and shows the result as HTML. The summary key is dropped afterwards;
 * validatePage has the wizard make and keep the ones the caller receives.
 */
#include "createfolderkeyconfirmationwizardpage.h"

#include "createfolderkeywizard.h"
#include "core/folderkeyreader.h"
#include "keysummary.h"
#include "keytemplatefields.h"
#include "selectfolderkeyuserwizardpage.h"
#include "wizardlook.h"

#include <QCoreApplication>
#include <QTextEdit>

namespace {

// The summary's texts, for the translation tools; looked up by key when the summary is built.
[[maybe_unused]] const char *const FolderKeySummaryKeys[] = {
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationA"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationB"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationC"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationD"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationE"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationF"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationG"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationH"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationI"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationJ"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationK"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationN"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationO"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationP"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationQ"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationR"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationS"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationT"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationU"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationV"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationW"),
    QT_TRANSLATE_NOOP("CreateFolderKeyConfirmationWizardPage", "TranslationX"),
};

}  // namespace

// Stores the wizard without calling it, because this page is created from the wizard's own
// initialiser list.
CreateFolderKeyConfirmationWizardPage::CreateFolderKeyConfirmationWizardPage(CreateFolderKeyWizard *wizard)
    : QWizardPage(wizard),
      m_wizard(wizard),
      m_textEdit(setUpConfirmationPage(
          this, QCoreApplication::translate("QWizardPage", "CreateFolderKeyConfirmationWizardPageTitle"),
          QCoreApplication::translate("QWizardPage", "CreateFolderKeyConfirmationWizardPageSubTitle"),
          QStringLiteral("summaryTextEdit"))) {}

CreateFolderKeyConfirmationWizardPage::~CreateFolderKeyConfirmationWizardPage() = default;

// Overridden to be empty because the QWizardPage version would put the page's fields back to their
// earlier values.
void CreateFolderKeyConfirmationWizardPage::cleanupPage() {}

bool CreateFolderKeyConfirmationWizardPage::validatePage() {
  // The hours are checked before any key is made: if they cannot be kept, makeKeys is skipped and
  // the page stays open with nothing stored.
  return KeyTemplateFields::hoursCanBeKept(*m_wizard) && m_wizard->makeKeys();
}

void CreateFolderKeyConfirmationWizardPage::initializePage() {
  // The lambda ties the shared KeySummary code to this class's translation context, so the same
  // key letter can have different wording here and on another page.
  const KeySummary::Text text = [](const char *key) { return tr(key); };
  // No failure flag is passed on this path, so a passcode problem does not show until Finish.
  const FolderKey key = m_wizard->folderKey();
  const FolderKeyReader reader(key);
  QString html;

  const bool view = reader.hasPermission(FolderPermission::View);
  const bool search = reader.hasPermission(FolderPermission::Search);
  // View and Search are the two permissions buildFolderKey writes, so both being off means the key
  // grants nothing.
  if (!view && !search) {
    html += text("TranslationA");
  } else {
    QString list;
    if (view)
      list += text("TranslationC");
    if (search)
      list += text("TranslationX");
    // The entries go into the placeholder of TranslationB, so that text must hold the whole list
    // around it, and TranslationC and TranslationX must bring their own entry markup. With view on
    // and search off, the list is TranslationC alone.
    html += text("TranslationB").arg(list);
  }

  html += KeySummary::schedule(reader, *m_wizard, text);
  // Taken from the user page because folderKey() carries no user.
  html += KeySummary::users(m_wizard->selectFolderKeyUserWizardPage()->selectedUserItems(), text);
  // Replaces the summary of an earlier visit as a whole.
  m_textEdit->setHtml(html);
}
