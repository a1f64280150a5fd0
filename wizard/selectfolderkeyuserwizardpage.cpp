/*
 * Wraps a user selection widget as a wizard page. The constructor prepares the widget once from
 * the folder's key holders and keeps the resulting code; after that, the widget's mode signal
 * makes the wizard ask isComplete again.
 */
#include "selectfolderkeyuserwizardpage.h"

#include "createfolderkeywizard.h"
#include "keyholderselection.h"
#include "core/keyrequests.h"
#include "gui/dialog/selectuserswidget.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWizard>

SelectFolderKeyUserWizardPage::SelectFolderKeyUserWizardPage(CreateFolderKeyWizard *wizard)
    : QWizardPage(wizard), m_selectUsersWidget(new SelectUsersWidget(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectFolderKeyUserWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectFolderKeyUserWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/users.png")));
  setLayout(m_selectUsersWidget->buttonLayout());
  m_holdersUnread = prepareKeyUserSelection(*m_selectUsersWidget, selectFolderKeyHolders(wizard->folderId()));
  // The error text replaces the normal subtitle. The read is not repeated, so after a failure this
  // page object stays incomplete.
  if (m_holdersUnread != common::NoEr)
    setSubTitle(keyHoldersUnreadText(m_holdersUnread));
  connect(m_selectUsersWidget, &SelectUsersWidget::setMode, this, &SelectFolderKeyUserWizardPage::setMode);
}

SelectFolderKeyUserWizardPage::~SelectFolderKeyUserWizardPage() = default;

void SelectFolderKeyUserWizardPage::cleanupPage() {}

// Not while the holders are unknown: one of them could be chosen again.
bool SelectFolderKeyUserWizardPage::isComplete() const {
  return m_holdersUnread == common::NoEr && !selectedUserItems().isEmpty();
}

QList<QListWidgetItem *> SelectFolderKeyUserWizardPage::selectedUserItems() const {
  return m_selectUsersWidget->selectedUserItems();
}

// While the page is shown, QWizard refreshes its buttons on completeChanged; without it, Next
// would not follow the selection.
void SelectFolderKeyUserWizardPage::setMode(int mode) {
  if (keyUserChoiceMayHaveChanged(mode))
    emit completeChanged();
}
