/*
 * Builds the four pages of the restore wizard and supplies the functions that check, look up and
 * format what the user selected. The wizard's five properties are the state its pages share:
 * takeTargetFolder writes the two folder properties, and the confirmation page reads all of the
 * selection back through hasCompleteSelection. The free functions reach the properties by name on
 * a plain QWizard, so the names in their strings must match the Q_PROPERTY declarations. The
 * folder and document lookups are direct exchanges with the server that return their result to the
 * caller.
 */
#include "restoredocumentwizard.h"

#include "core/documentrequests.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "gui/lib/sqldatetimereader.h"
#include "network/registry.h"
#include "restoredocumentselectdocumentwizardpage.h"
#include "restoredocumentselectfolderwizardpage.h"
#include "gui/lib/directexchange.h"
#include "gui/lib/freedmemory.h"

#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderreply.pb.h"
#include "selectfolderrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QIcon>
#include <QPixmap>
#include <QTextEdit>
#include <QVBoxLayout>

namespace {

// Looks the key up in the "QWizardPage" context; translate() returns the key itself when no
// translation is loaded.
QString restoreDocumentPageText(const char *key) { return QCoreApplication::translate("QWizardPage", key); }

}  // namespace

RestoreDocumentWizard::RestoreDocumentWizard(QWidget *parent) : QWizard(parent) {
  setWindowTitle(QCoreApplication::translate("QWizard", "RestoreDocumentWizardTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/recycle.png")));
  // 24 pixels higher than the other windows: the document page's search sentence stands on a
  // line of its own, and its table still shows rows.
  setMinimumSize(640, 504);
  setWizardStyle(QWizard::ModernStyle);
  // The ids fix the order of the pages: unless a page overrides nextId(), QWizard goes to the next
  // higher id, here 0, 1, 2, 3. The wizard is the parent of the pages and deletes them.
  setPage(IntroductionPage, new RestoreDocumentIntroductionWizardPage(this));
  setPage(SelectDocumentPage, new RestoreDocumentSelectDocumentWizardPage(this));
  setPage(SelectFolderPage, new RestoreDocumentSelectFolderWizardPage(this));
  setPage(ConfirmationPage, new RestoreDocumentConfirmationWizardPage(this));
}

// Its table can hold many thousands of rows: their memory goes back to the system on close.
RestoreDocumentWizard::~RestoreDocumentWizard() { releaseFreedMemoryLater(); }

void RestoreDocumentWizard::setDocumentId(uint documentId) {
  if (m_documentId != documentId)
    m_documentId = documentId;
}

void RestoreDocumentWizard::setDocumentName(const QString &documentName) {
  if (m_documentName != documentName)
    m_documentName = documentName;
}

void RestoreDocumentWizard::setDocumentSysEnd(const QString &documentSysEnd) {
  if (m_documentSysEnd != documentSysEnd)
    m_documentSysEnd = documentSysEnd;
}

void RestoreDocumentWizard::setDocumentFolderId(uint documentFolderId) {
  if (m_documentFolderId != documentFolderId)
    m_documentFolderId = documentFolderId;
}

void RestoreDocumentWizard::setDocumentFolderName(const QString &documentFolderName) {
  if (m_documentFolderName != documentFolderName)
    m_documentFolderName = documentFolderName;
}

// Works on the property values alone, so it can be asked at any time and changes nothing. With a
// document and a revision set, folder 0 with an empty name passes, while folder 5 with an empty
// name fails.
bool hasCompleteSelection(const QWizard *wizard) {
  if (wizard == nullptr)
    return false;
  bool ok = false;
  // A wizard without this property gives an invalid QVariant, for which toUInt() sets ok to false;
  // id 0 means that no document has been chosen yet.
  const uint documentId = wizard->property("documentId").toUInt(&ok);
  if (!ok || documentId == 0)
    return false;
  if (wizard->property("documentName").toString().isEmpty() || wizard->property("documentSysEnd").toString().isEmpty())
    return false;
  const QVariant folderIdValue = wizard->property("documentFolderId");
  // Unlike the document's id, 0 is a real choice here (the top level), so only ok can tell a
  // missing property from it.
  const uint folderId = folderIdValue.toUInt(&ok);
  const QVariant folderName = wizard->property("documentFolderName");
  // An invalid QVariant does not convert to QString: this refuses a missing name property, while
  // an existing but empty name goes on to the last test.
  if (!ok || !folderName.canConvert<QString>())
    return false;
  return folderId == 0 || !folderName.toString().isEmpty();
}

Folder findFolder(std::uint32_t folderId) {
  const SelectFolderRequest request = DocumentRequests::selectFolderOfUser(registry()->userId(), folderId);
  WaitCursor waitCursor;
  const DirectExchangeResult result = exchangeDirectly(common::SelectFolder, common::NoOp, request);
  SelectFolderReply reply;
  // The order of the tests matters: the reply is parsed only when an answer came, and its folder
  // is read only when there is exactly one.
  if (result.answered && reply.ParseFromString(result.reply) && reply.folder_size() == 1)
    return reply.folder(0);
  // A default message has folder_id 0, which callers test as "not found"; asking for folder 0
  // itself therefore cannot be told from a failure.
  return Folder();
}

bool folderHasDocumentNamed(std::uint32_t folderId, const QString &documentName) {
  const SelectDocumentRequest request =
      DocumentRequests::selectDocumentsNamed(registry()->userId(), folderId, documentName.toUtf8().toStdString());
  WaitCursor waitCursor;
  const DirectExchangeResult result = exchangeDirectly(common::SelectDocument, common::NoOp, request);
  SelectDocumentReply reply;
  // One record or more: the name is taken, so no second document of it can be restored there.
  return result.answered && reply.ParseFromString(result.reply) && reply.document_size() > 0;
}

// Checks the name first, for the top level as well, and writes the properties only as the last
// step, so a refused folder leaves the previous target in place.
bool takeTargetFolder(QWizardPage *page, QWizard *restore, std::uint32_t folderId, const QString &documentName) {
  if (folderHasDocumentNamed(folderId, documentName)) {
    Prompter::warning(
        page, QCoreApplication::translate("QWizardPage", "RestoreDocumentSelectFolderWizardPageTitle"),
        QCoreApplication::translate("RestoreDocumentWizard", "FolderIsParentOfDocumentWithNameOfDocumentToBeRestored"),
        QMessageBox::Ok);
    return false;
  }
  // The top level has no folder record to look up. Nothing is written here, so the caller must
  // have documentFolderId at 0 and documentFolderName empty beforehand.
  if (folderId == 0)
    return true;
  // The name comes from the server rather than from the page, and the lookup also shows that the
  // folder still exists. A failed lookup refuses the folder without a message.
  const Folder folder = findFolder(folderId);
  if (folder.folder_id() == 0)
    return false;
  restore->setProperty("documentFolderId", uint(folder.folder_id()));
  restore->setProperty("documentFolderName", QString::fromStdString(folder.folder_name()));
  return true;
}

QString localDateTimeText(const std::string &serverDateTime) {
  return localDateTimeText(serverDateTime, SqlDateTimeReader());
}

QString localDateTimeText(const std::string &serverDateTime, const SqlDateTimeReader &reader) {
  const QDateTime utc = reader.read(serverDateTime);
  // An unreadable text gives an empty string, so callers show a blank instead of a wrong date.
  if (!utc.isValid())
    return QString();
  return reader.toLocal(utc).toString(QCoreApplication::translate("QApplication", "QDateTimeFormat"));
}

RestoreDocumentIntroductionWizardPage::RestoreDocumentIntroductionWizardPage(QWidget *parent) : QWizardPage(parent) {
  setTitle(restoreDocumentPageText("RestoreDocumentIntroductionWizardPageTitle"));
  setSubTitle(restoreDocumentPageText("RestoreDocumentIntroductionWizardPageSubTitle"));
  setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":icons/256x256/magic_wand_recycle.png")));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/recycle.png")));
}

RestoreDocumentIntroductionWizardPage::~RestoreDocumentIntroductionWizardPage() = default;

RestoreDocumentConfirmationWizardPage::RestoreDocumentConfirmationWizardPage(QWidget *parent)
    : QWizardPage(parent), m_textEdit(new QTextEdit(this)) {
  setTitle(restoreDocumentPageText("RestoreDocumentConfirmationWizardPageTitle"));
  setSubTitle(restoreDocumentPageText("RestoreDocumentConfirmationWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/signal_flag_checkered.png")));
  m_textEdit->setObjectName(QStringLiteral("confirmation"));
  m_textEdit->setReadOnly(true);
  // Together with the read-only state this makes the text a pure display: it takes no keyboard
  // focus and cannot be selected.
  m_textEdit->setFocusPolicy(Qt::NoFocus);
  m_textEdit->setTextInteractionFlags(Qt::NoTextInteraction);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_textEdit);
}

RestoreDocumentConfirmationWizardPage::~RestoreDocumentConfirmationWizardPage() = default;

// QWizard calls this each time the page is reached with Next, so the text follows a selection
// changed after going Back. The three values go into a single arg() call, which keeps a "%1"
// inside a document name from being replaced by the next value.
void RestoreDocumentConfirmationWizardPage::initializePage() {
  if (!hasCompleteSelection(wizard())) {
    // Removes the text of an earlier visit, which would otherwise describe a selection that no
    // longer holds.
    m_textEdit->clear();
    return;
  }
  const QString revision = localDateTimeText(wizard()->property("documentSysEnd").toString().toUtf8().toStdString());
  const QString folder = wizard()->property("documentFolderId").toUInt() == 0
                             ? QStringLiteral("Home")
                             : wizard()->property("documentFolderName").toString();
  // The names are shown as they are, never read as markup.
  m_textEdit->setPlainText(tr("ConfirmationText").arg(wizard()->property("documentName").toString(), revision, folder));
}

// Checked again because the page can be open with an incomplete selection: initializePage() then
// only leaves the text empty.
bool RestoreDocumentConfirmationWizardPage::validatePage() { return hasCompleteSelection(wizard()); }
