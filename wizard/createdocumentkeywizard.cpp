/*
 * Collects the fields of the wizard's pages into document keys. buildDocumentKey turns the fields
 * into one key without document or user, and buildDocumentKeys passes it as a recipe to
 * keysForUsers, together with a step that adds the document's id and name. The public const
 * methods run these builders without a failure flag, while makeKeys runs them with one and stores
 * the result in m_madeKeys. From then on documentKeys() returns the stored keys and no longer
 * reads the fields.
 */
#include "createdocumentkeywizard.h"

#include "createdocumentkeyconfirmationwizardpage.h"
#include "core/documentkeyreader.h"
#include "core/documentkeywriter.h"
#include "keytemplatefields.h"
#include "core/securitydescriptorbits.h"
#include "selectdocumentkeypermissionswizardpage.h"
#include "selectdocumentkeyuserwizardpage.h"
#include "selectdocumentversionwizardpage.h"
#include "wizardlook.h"

#include <QCoreApplication>
#include <QPixmap>

#include <array>
#include <utility>

namespace {

// The permission fields with their bits, in the order they are written.
const std::array<std::pair<const char *, unsigned>, 8> PermissionFields = {{
    {"permissionViewDocumentContents", DocumentPermission::View},
    {"permissionUpdateDocument", DocumentPermission::Update},
    {"permissionCopyDocumentContentsFromClipboard", DocumentPermission::CopyFromClipboard},
    {"permissionCopyDocumentContentsToClipboard", DocumentPermission::CopyToClipboard},
    {"permissionExportDocumentContentsToTextFile", DocumentPermission::ExportToTextFile},
    {"permissionExportDocumentContentsToPdfFile", DocumentPermission::ExportToPdfFile},
    {"permissionPrintDocumentContents", DocumentPermission::Print},
    {"permissionSearchDocumentContents", DocumentPermission::Search},
}};

}  // namespace

CreateDocumentKeyIntroductionWizardPage::CreateDocumentKeyIntroductionWizardPage(QWidget *parent)
    : QWizardPage(parent) {
  setPageHeading(this, QCoreApplication::translate("QWizardPage", "CreateDocumentKeyIntroductionWizardPageTitle"),
                 QCoreApplication::translate("QWizardPage", "CreateDocumentKeyIntroductionWizardPageSubTitle"),
                 QStringLiteral(":icons/32x32/key_add.png"));
  setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":icons/256x256/magic_wand_document_key.png")));
}

CreateDocumentKeyIntroductionWizardPage::~CreateDocumentKeyIntroductionWizardPage() = default;

// The pages take the wizard as their parent, so Qt deletes them with it and the destructor has
// nothing to do. They receive a wizard that is not fully built, so their constructors must not
// rely on members initialised later.
CreateDocumentKeyWizard::CreateDocumentKeyWizard(std::uint32_t documentId, const QString &documentName, QWidget *parent)
    : QWizard(parent),
      m_documentId(documentId),
      m_documentName(documentName),
      m_introductionWizardPage(new CreateDocumentKeyIntroductionWizardPage(this)),
      m_selectDocumentVersionWizardPage(new SelectDocumentVersionWizardPage(this, documentId)),
      m_selectDocumentKeyPermissionsWizardPage(new SelectDocumentKeyPermissionsWizardPage(this)),
      m_templatePages(this),
      m_selectDocumentKeyUserWizardPage(new SelectDocumentKeyUserWizardPage(this)),
      m_confirmationWizardPage(new CreateDocumentKeyConfirmationWizardPage(this)) {
  // The list fixes the page order: the confirmation page comes last because it sums up the choices
  // made on the others.
  setUpWizard(this, QCoreApplication::translate("QWizard", "CreateDocumentKeyWizardTitle"),
              QStringLiteral(":icons/32x32/key_add.png"), QSize(800, 600),
              QList<QWizardPage *>{m_introductionWizardPage, m_selectDocumentVersionWizardPage,
                                   m_selectDocumentKeyPermissionsWizardPage} +
                  m_templatePages.pages() +
                  QList<QWizardPage *>{m_selectDocumentKeyUserWizardPage, m_confirmationWizardPage});
}

CreateDocumentKeyWizard::~CreateDocumentKeyWizard() = default;

DocumentKey CreateDocumentKeyWizard::documentKey() const { return buildDocumentKey(nullptr); }

// Returns a key even when a part failed; the caller learns of it through passcodeFailed alone, and
// a null pointer means the caller does not want to know.
DocumentKey CreateDocumentKeyWizard::buildDocumentKey(bool *passcodeFailed) const {
  DocumentKey key;
  DocumentKeyWriter writer(key);

  // Field names must match those the pages register. QWizard returns an empty value for an unknown
  // name, which would read as false here.
  const bool currentVersion = field(QStringLiteral("currentVersion")).toBool();
  std::string revision;
  // The revision is read only when the current version is not chosen, so a revision picked earlier
  // and then dropped does not reach the key.
  if (!currentVersion)
    revision = field(QStringLiteral("revisionSysStart")).toString().toUtf8().toStdString();
  // The open end as revision opens the document's current version.
  writer.setDocumentRevision(revision.empty() ? std::string(DateTimeText::OpenEnd) : revision);

  const bool hoursWritten = KeyTemplateFields::writeActivity(*this, writer);
  writer.setPassword(KeyTemplateFields::passcodeVerifier(*this, passcodeFailed));
  // Hours that could not be written share the passcode's flag, so one check covers both. This
  // comes after the verifier call, so that nothing the call stores in the flag can hide the
  // failure.
  if (!hoursWritten && passcodeFailed != nullptr)
    *passcodeFailed = true;
  // Each bit is written whether its field is on or off, so an unticked permission is stored as an
  // explicit false.
  for (const auto &[name, bit] : PermissionFields)
    writer.setPermission(bit, field(QString::fromLatin1(name)).toBool());
  KeyTemplateFields::writeLimits(*this, writer);
  return key;
}

std::vector<DocumentKey> CreateDocumentKeyWizard::documentKeys() const {
  // Checked first because a rebuild would read the fields again and make new keys instead of those
  // kept at Finish.
  if (m_madeKeys)
    return *m_madeKeys;
  return buildDocumentKeys(nullptr);
}

std::vector<DocumentKey> CreateDocumentKeyWizard::buildDocumentKeys(bool *passcodeFailed) const {
  const std::string documentName = m_documentName.toUtf8().toStdString();
  // The inner lambda passes on the flag it is given, so a failure inside buildDocumentKey reaches
  // whoever called this method.
  return KeyTemplateFields::keysForUsers<DocumentKeyReader, DocumentKeyWriter>(
      m_selectDocumentKeyUserWizardPage->selectedUserItems(),
      [this](bool *passcodeFailed) { return buildDocumentKey(passcodeFailed); },
      [&](DocumentKeyWriter &writer) {
        // These are the two values buildDocumentKey leaves out.
        writer.setDocumentId(m_documentId);
        writer.setDocumentName(documentName);
      },
      passcodeFailed);
}

bool CreateDocumentKeyWizard::makeKeys() {
  // Calls buildDocumentKeys and not documentKeys(), which would drop the failure flag.
  return KeyTemplateFields::makeKeysOnce<DocumentKey>(
      *this, [this](bool *passcodeFailed) { return buildDocumentKeys(passcodeFailed); }, m_madeKeys);
}
