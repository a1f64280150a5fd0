#include "createfolderkeywizard.h"

#include "createfolderkeyconfirmationwizardpage.h"
#include "folderkeyreader.h"
#include "folderkeywriter.h"
#include "keytemplatefields.h"
#include "selectactivedayswizardpage.h"
#include "selectactivehourswizardpage.h"
#include "selectactivemonthswizardpage.h"
#include "selectactivestatuswizardpage.h"
#include "selectexpirationdatewizardpage.h"
#include "selectfolderkeypermissionswizardpage.h"
#include "selectfolderkeyuserwizardpage.h"
#include "selectpasscodewizardpage.h"
#include "selectsessiondurationwizardpage.h"
#include "wizardlook.h"

#include <QCoreApplication>
#include <QPixmap>

CreateFolderKeyIntroductionWizardPage::CreateFolderKeyIntroductionWizardPage(QWidget *parent) : QWizardPage(parent) {
  setPageHeading(this, QCoreApplication::translate("QWizardPage", "CreateFolderKeyIntroductionWizardPageTitle"),
                 QCoreApplication::translate("QWizardPage", "CreateFolderKeyIntroductionWizardPageSubTitle"),
                 QStringLiteral(":icons/32x32/key_add.png"));
  setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":icons/256x256/magic_wand_folder_key.png")));
}

CreateFolderKeyIntroductionWizardPage::~CreateFolderKeyIntroductionWizardPage() = default;

CreateFolderKeyWizard::CreateFolderKeyWizard(std::uint32_t folderId, const QString &folderName, QWidget *parent)
    : QWizard(parent),
      m_folderId(folderId),
      m_folderName(folderName),
      m_introductionWizardPage(new CreateFolderKeyIntroductionWizardPage(this)),
      m_selectFolderKeyPermissionsWizardPage(new SelectFolderKeyPermissionsWizardPage(this)),
      m_selectActiveStatusWizardPage(new SelectActiveStatusWizardPage(this)),
      m_selectActiveMonthsWizardPage(new SelectActiveMonthsWizardPage(this)),
      m_selectActiveDaysWizardPage(new SelectActiveDaysWizardPage(this)),
      m_selectActiveHoursWizardPage(new SelectActiveHoursWizardPage(this)),
      m_selectSessionDurationWizardPage(new SelectSessionDurationWizardPage(this)),
      m_selectExpirationDateWizardPage(new SelectExpirationDateWizardPage(this)),
      m_selectPasscodeWizardPage(new SelectPasscodeWizardPage(this)),
      m_selectFolderKeyUserWizardPage(new SelectFolderKeyUserWizardPage(this)),
      m_confirmationWizardPage(new CreateFolderKeyConfirmationWizardPage(this)) {
  setUpWizard(this, QCoreApplication::translate("QWizard", "CreateFolderKeyWizardTitle"),
              QStringLiteral(":icons/32x32/folder_key.png"), QSize(800, 600),
              {m_introductionWizardPage, m_selectFolderKeyPermissionsWizardPage, m_selectActiveStatusWizardPage,
               m_selectActiveMonthsWizardPage, m_selectActiveDaysWizardPage, m_selectActiveHoursWizardPage,
               m_selectSessionDurationWizardPage, m_selectExpirationDateWizardPage, m_selectPasscodeWizardPage,
               m_selectFolderKeyUserWizardPage, m_confirmationWizardPage});
}

CreateFolderKeyWizard::~CreateFolderKeyWizard() = default;

FolderKey CreateFolderKeyWizard::folderKey() const { return buildFolderKey(nullptr); }

FolderKey CreateFolderKeyWizard::buildFolderKey(bool *passcodeFailed) const {
  FolderKey key;
  FolderKeyWriter writer(key);
  KeyTemplateFields::writeActivity(*this, writer);
  writer.setPassword(KeyTemplateFields::passcodeVerifier(*this, passcodeFailed));
  writer.setPermission(FolderPermission::View, field(QStringLiteral("permissionViewFolderContents")).toBool());
  writer.setPermission(FolderPermission::Search, field(QStringLiteral("permissionSearchFolderContents")).toBool());
  KeyTemplateFields::writeLimits(*this, writer);
  return key;
}

std::vector<FolderKey> CreateFolderKeyWizard::folderKeys() const {
  const std::string folderName = m_folderName.toUtf8().toStdString();
  return KeyTemplateFields::keysForUsers<FolderKeyReader, FolderKeyWriter>(
      m_selectFolderKeyUserWizardPage->selectedUserItems(),
      [this](bool *passcodeFailed) { return buildFolderKey(passcodeFailed); },
      [&](FolderKeyWriter &writer) {
        writer.setFolderId(m_folderId);
        writer.setFolderName(folderName);
      });
}
