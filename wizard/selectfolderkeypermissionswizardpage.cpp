/*
 * Builds a page of two check boxes, view and search, and publishes each as a wizard field, so the
 * choice is read through the wizard rather than from the page. Neither field is mandatory, so
 * clearing both boxes still leaves the page complete.
 */
#include "selectfolderkeypermissionswizardpage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWizard>

SelectFolderKeyPermissionsWizardPage::SelectFolderKeyPermissionsWizardPage(QWidget *parent)
    : QWizardPage(parent),
      m_viewCheckBox(new QCheckBox(tr("PermissionViewFolderContents"), this)),
      m_searchCheckBox(new QCheckBox(tr("PermissionSearchFolderContents"), this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectFolderKeyPermissionsWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectFolderKeyPermissionsWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/checkbox.png")));
  m_viewCheckBox->setObjectName(QStringLiteral("permissionViewFolderContents"));
  m_searchCheckBox->setObjectName(QStringLiteral("permissionSearchFolderContents"));
  m_viewCheckBox->setChecked(true);
  registerField(QStringLiteral("permissionViewFolderContents"), m_viewCheckBox, "checked");
  registerField(QStringLiteral("permissionSearchFolderContents"), m_searchCheckBox, "checked");

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_viewCheckBox);
  layout->addWidget(m_searchCheckBox);
}

SelectFolderKeyPermissionsWizardPage::~SelectFolderKeyPermissionsWizardPage() = default;

// QWizardPage's own version would put the fields back to their earlier values; the empty body is
// what keeps them.
void SelectFolderKeyPermissionsWizardPage::cleanupPage() {}
