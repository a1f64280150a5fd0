/*
 * Collects the fields of the wizard's pages into folder keys. buildFolderKey makes one key without
 * folder or user, and buildFolderKeys has keysForUsers apply it to the chosen users and add the
 * folder's id and name. A failure travels back through the passcodeFailed pointer, which makeKeys
 * uses and the public const methods leave null. Once makeKeys has filled m_madeKeys, folderKeys()
 * returns those keys.
 */
#include "createfolderkeywizard.h"

#include "createfolderkeyconfirmationwizardpage.h"
#include "core/folderkeyreader.h"
#include "core/folderkeywriter.h"
#include "keytemplatefields.h"
#include "selectfolderkeypermissionswizardpage.h"
#include "selectfolderkeyuserwizardpage.h"
#include "wizardlook.h"

#include <QCoreApplication>
#include <QPixmap>

#include <utility>

CreateFolderKeyIntroductionWizardPage::CreateFolderKeyIntroductionWizardPage(QWidget *parent) : QWizardPage(parent) {
  setPageHeading(this, QCoreApplication::translate("QWizardPage", "CreateFolderKeyIntroductionWizardPageTitle"),
                 QCoreApplication::translate("QWizardPage", "CreateFolderKeyIntroductionWizardPageSubTitle"),
                 QStringLiteral(":icons/32x32/key_add.png"));
  setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":icons/256x256/magic_wand_folder_key.png")));
}

CreateFolderKeyIntroductionWizardPage::~CreateFolderKeyIntroductionWizardPage() = default;

// The members are initialised in the order the header declares them, so a page constructor must
// not use a page that comes after it. Qt deletes the pages as children of the wizard.
CreateFolderKeyWizard::CreateFolderKeyWizard(std::uint32_t folderId, const QString &folderName, QWidget *parent)
    : QWizard(parent),
      m_folderId(folderId),
      m_folderName(folderName),
      m_introductionWizardPage(new CreateFolderKeyIntroductionWizardPage(this)),
      m_selectFolderKeyPermissionsWizardPage(new SelectFolderKeyPermissionsWizardPage(this)),
      m_templatePages(this),
      m_selectFolderKeyUserWizardPage(new SelectFolderKeyUserWizardPage(this)),
      m_confirmationWizardPage(new CreateFolderKeyConfirmationWizardPage(this)) {
  // The user and confirmation pages follow the template pages, so the summary is reached after the
  // choices it shows.
  setUpWizard(this, QCoreApplication::translate("QWizard", "CreateFolderKeyWizardTitle"),
              QStringLiteral(":icons/32x32/folder_key.png"), QSize(800, 600),
              QList<QWizardPage *>{m_introductionWizardPage, m_selectFolderKeyPermissionsWizardPage} +
                  m_templatePages.pages() +
                  QList<QWizardPage *>{m_selectFolderKeyUserWizardPage, m_confirmationWizardPage});
}

CreateFolderKeyWizard::~CreateFolderKeyWizard() = default;

FolderKey CreateFolderKeyWizard::folderKey() const { return buildFolderKey(nullptr); }

// A failed part does not stop the build: the key is still returned, and a caller that cares must
// pass a flag and check it.
FolderKey CreateFolderKeyWizard::buildFolderKey(bool *passcodeFailed) const {
  FolderKey key;
  FolderKeyWriter writer(key);
  const bool hoursWritten = KeyTemplateFields::writeActivity(*this, writer);
  writer.setPassword(KeyTemplateFields::passcodeVerifier(*this, passcodeFailed));
  // Unwritten hours are reported through the passcode's flag. Setting it after the verifier call
  // keeps that call from overwriting it.
  if (!hoursWritten && passcodeFailed != nullptr)
    *passcodeFailed = true;
  // The field names must match the registered ones; an unknown name gives an empty value, and the
  // permission would be written as off.
  writer.setPermission(FolderPermission::View, field(QStringLiteral("permissionViewFolderContents")).toBool());
  writer.setPermission(FolderPermission::Search, field(QStringLiteral("permissionSearchFolderContents")).toBool());
  KeyTemplateFields::writeLimits(*this, writer);
  return key;
}

std::vector<FolderKey> CreateFolderKeyWizard::folderKeys() const {
  // Kept keys take precedence, so changes to the fields after Finish have no effect on the result.
  if (m_madeKeys)
    return *m_madeKeys;
  return buildFolderKeys(nullptr);
}

std::vector<FolderKey> CreateFolderKeyWizard::buildFolderKeys(bool *passcodeFailed) const {
  const std::string folderName = m_folderName.toUtf8().toStdString();
  // folderName is captured by reference, so it has to live until keysForUsers returns.
  return KeyTemplateFields::keysForUsers<FolderKeyReader, FolderKeyWriter>(
      m_selectFolderKeyUserWizardPage->selectedUserItems(),
      [this](bool *passcodeFailed) { return buildFolderKey(passcodeFailed); },
      [&](FolderKeyWriter &writer) {
        writer.setFolderId(m_folderId);
        writer.setFolderName(folderName);
      },
      passcodeFailed);
}

bool CreateFolderKeyWizard::makeKeys() {
  // Uses the builder that carries the flag, since folderKeys() would lose a failure.
  return KeyTemplateFields::makeKeysOnce<FolderKey>(
      *this, [this](bool *passcodeFailed) { return buildFolderKeys(passcodeFailed); }, m_madeKeys);
}
