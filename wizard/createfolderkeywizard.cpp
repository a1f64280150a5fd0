#include "createfolderkeywizard.h"

#include "createfolderkeyconfirmationwizardpage.h"
#include "folderkeyreader.h"
#include "folderkeywriter.h"
#include "itemdatarole.h"
#include "keytemplatefields.h"
#include "recordmetatypes.h"
#include "selectactivedayswizardpage.h"
#include "selectactivehourswizardpage.h"
#include "selectactivemonthswizardpage.h"
#include "selectactivestatuswizardpage.h"
#include "selectexpirationdatewizardpage.h"
#include "selectfolderkeypermissionswizardpage.h"
#include "selectfolderkeyuserwizardpage.h"
#include "selectpasscodewizardpage.h"
#include "selectsessiondurationwizardpage.h"

#include <QCoreApplication>
#include <QIcon>
#include <QListWidgetItem>
#include <QPixmap>

CreateFolderKeyIntroductionWizardPage::CreateFolderKeyIntroductionWizardPage(QWidget *parent) : QWizardPage(parent) {
  setTitle(QCoreApplication::translate("QWizardPage", "CreateFolderKeyIntroductionWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "CreateFolderKeyIntroductionWizardPageSubTitle"));
  setPixmap(QWizard::WatermarkPixmap, QPixmap(QStringLiteral(":icons/256x256/magic_wand_folder_key.png")));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/key_add.png")));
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
  setWindowTitle(QCoreApplication::translate("QWizard", "CreateFolderKeyWizardTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/folder_key.png")));
  setWizardStyle(QWizard::ModernStyle);
  setMinimumSize(800, 600);
  addPage(m_introductionWizardPage);
  addPage(m_selectFolderKeyPermissionsWizardPage);
  addPage(m_selectActiveStatusWizardPage);
  addPage(m_selectActiveMonthsWizardPage);
  addPage(m_selectActiveDaysWizardPage);
  addPage(m_selectActiveHoursWizardPage);
  addPage(m_selectSessionDurationWizardPage);
  addPage(m_selectExpirationDateWizardPage);
  addPage(m_selectPasscodeWizardPage);
  addPage(m_selectFolderKeyUserWizardPage);
  addPage(m_confirmationWizardPage);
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
  std::vector<FolderKey> keys;
  const QList<QListWidgetItem *> items = m_selectFolderKeyUserWizardPage->selectedUserItems();
  if (items.isEmpty())
    return keys;
  bool passcodeFailed = false;
  const FolderKey keyTemplate = buildFolderKey(&passcodeFailed);
  if (passcodeFailed)
    return keys;
  const FolderKeyReader templateReader(keyTemplate);
  const std::string folderName = m_folderName.toUtf8().toStdString();
  for (const QListWidgetItem *item : items) {
    FolderKey key;
    FolderKeyWriter writer(key);
    writer.assign(templateReader);
    writer.setFolderId(m_folderId);
    writer.setFolderName(folderName);
    const User user = qvariant_cast<User>(item->data(UserDataRole));
    writer.setUserId(user.user_id());
    writer.setUserLastName(user.user_last_name());
    writer.setUserFirstName(user.user_first_name());
    writer.setUserMiddleName(user.user_middle_name());
    keys.push_back(key);
  }
  return keys;
}
