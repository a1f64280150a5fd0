/*
 * Builds the wizard page that picks the users who get a document key. The constructor asks for the
 * document's present key holders and prepares the selection widget with the result; a failure is
 * kept in m_holdersUnread and blocks the page. Afterwards the widget's setMode signal leads to
 * completeChanged, upon which the wizard asks isComplete again.
 */
#include "selectdocumentkeyuserwizardpage.h"

#include "createdocumentkeywizard.h"
#include "keyholderselection.h"
#include "core/keyrequests.h"
#include "gui/dialog/selectuserswidget.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QWizard>

SelectDocumentKeyUserWizardPage::SelectDocumentKeyUserWizardPage(CreateDocumentKeyWizard *wizard)
    : QWizardPage(wizard), m_selectUsersWidget(new SelectUsersWidget(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectDocumentKeyUserWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectDocumentKeyUserWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/users.png")));
  setLayout(m_selectUsersWidget->buttonLayout());
  // The document id is read from the wizard once, here, so the wizard must already know it when it
  // creates this page. Nothing below sets m_holdersUnread again: after a failure the page stays
  // incomplete and its subtitle gives the reason.
  m_holdersUnread = prepareKeyUserSelection(*m_selectUsersWidget, selectDocumentKeyHolders(wizard->documentId()));
  if (m_holdersUnread != common::NoEr)
    setSubTitle(keyHoldersUnreadText(m_holdersUnread));
  connect(m_selectUsersWidget, &SelectUsersWidget::setMode, this, &SelectDocumentKeyUserWizardPage::setMode);
}

SelectDocumentKeyUserWizardPage::~SelectDocumentKeyUserWizardPage() = default;

void SelectDocumentKeyUserWizardPage::cleanupPage() {}

// Not while the holders are unknown: one of them could be chosen again.
bool SelectDocumentKeyUserWizardPage::isComplete() const {
  return m_holdersUnread == common::NoEr && !selectedUserItems().isEmpty();
}

QList<QListWidgetItem *> SelectDocumentKeyUserWizardPage::selectedUserItems() const {
  return m_selectUsersWidget->selectedUserItems();
}

// The wizard does not poll isComplete, so without this signal Next would keep its old state after
// a user is chosen or dropped.
void SelectDocumentKeyUserWizardPage::setMode(int mode) {
  if (keyUserChoiceMayHaveChanged(mode))
    emit completeChanged();
}
