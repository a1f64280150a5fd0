/*
 * Builds a wizard page with a column of check boxes, one per entry of the Permissions table. An
 * entry supplies the label, the first state and the name of the wizard field through which the
 * choice is read. The boxes are independent: no box changes another, and no field is mandatory, so
 * the page does not hold up the wizard.
 */
#include "selectdocumentkeypermissionswizardpage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWizard>

namespace {

struct Permission {
  const char *field;
  const char *text;
  bool initial;
};

// The order here is the order on the page. The size must agree with that of
// m_permissionCheckBoxes, which the constructor fills by the same index without a bounds check: a
// ninth entry here alone would be written past its end.
const std::array<Permission, 8> Permissions = {{
    {"permissionViewDocumentContents", QT_TRANSLATE_NOOP("QObject", "PermissionViewDocumentContents"), true},
    {"permissionUpdateDocument", QT_TRANSLATE_NOOP("QObject", "PermissionUpdateDocument"), false},
    {"permissionCopyDocumentContentsFromClipboard",
     QT_TRANSLATE_NOOP("QObject", "PermissionCopyDocumentContentsFromClipboard"), false},
    {"permissionCopyDocumentContentsToClipboard",
     QT_TRANSLATE_NOOP("QObject", "PermissionCopyDocumentContentsToClipboard"), false},
    {"permissionExportDocumentContentsToTextFile",
     QT_TRANSLATE_NOOP("QObject", "PermissionExportDocumentContentsToTextFile"), false},
    {"permissionExportDocumentContentsToPdfFile",
     QT_TRANSLATE_NOOP("QObject", "PermissionExportDocumentContentsToPdfFile"), false},
    {"permissionPrintDocumentContents", QT_TRANSLATE_NOOP("QObject", "PermissionPrintDocumentContents"), false},
    {"permissionSearchDocumentContents", QT_TRANSLATE_NOOP("QObject", "PermissionSearchDocumentContents"), false},
}};

}  // namespace

SelectDocumentKeyPermissionsWizardPage::SelectDocumentKeyPermissionsWizardPage(QWidget *parent)
    : QWizardPage(parent), m_permissionCheckBoxes{} {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectDocumentKeyPermissionsWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectDocumentKeyPermissionsWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/checkbox.png")));

  auto *layout = new QVBoxLayout(this);
  for (std::size_t i = 0; i < Permissions.size(); ++i) {
    auto *checkBox = new QCheckBox(QCoreApplication::translate("QObject", Permissions[i].text), this);
    checkBox->setObjectName(QString::fromLatin1(Permissions[i].field));
    // Set before the field is registered, so the initial value the wizard records for the field is
    // the one from the table.
    checkBox->setChecked(Permissions[i].initial);
    registerField(QString::fromLatin1(Permissions[i].field), checkBox, "checked");
    layout->addWidget(checkBox);
    m_permissionCheckBoxes[i] = checkBox;
  }
}

SelectDocumentKeyPermissionsWizardPage::~SelectDocumentKeyPermissionsWizardPage() = default;

// Empty because the base version would reset each field to its initial value, leaving only viewing
// ticked.
void SelectDocumentKeyPermissionsWizardPage::cleanupPage() {}
