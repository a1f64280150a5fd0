/*
 * Adds the document version of a key to the shared keyring window: an action that ties the
 * selected key to the current version or to one earlier revision. The action is made before
 * setupKeyring runs, and the menu and tool bar overrides place it beside the shared ones. A choice
 * passes from the wizard through changeDocumentVersion into the key of the selected row.
 */
#include "documentkeyringview.h"

#include "wizard/createdocumentkeywizard.h"
#include "wizard/setdocumentversionwizard.h"
#include "gui/lib/settings.h"
#include "windowactions.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>

#include <memory>
#include <string>

DocumentKeyringView::DocumentKeyringView(std::uint32_t documentId, const QString &documentName, QWidget *parent)
    : KeyringWindow(documentId, documentName, parent),
      m_setDocumentVersionAction(makeWindowAction(this, "document_empty_clock_back.png", tr("SetDocumentVersion"),
                                                  tr("SetDocumentVersionStatusTip"), tr("SetDocumentVersionToolTip"))) {
  connect(m_setDocumentVersionAction, &QAction::triggered, this, &DocumentKeyringView::setDocumentVersion);
  setupKeyring(tr("%1 Document Keyring").arg(documentName));
}

DocumentKeyringView::~DocumentKeyringView() {
  // Saved here because the object still has its own dynamic type; in a base destructor virtual
  // calls such as metaObject() would answer for the base class.
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

void DocumentKeyringView::setupEditMenu() {
  KeyringWindow::setupEditMenu();
  // The shared menu is built first, since the new action is placed relative to the delete action.
  insertBefore(m_editMenu, m_deleteAction, m_setDocumentVersionAction, true);
}

void DocumentKeyringView::createToolBars() {
  KeyringWindow::createToolBars();
  insertBefore(m_standardToolBar, m_deleteAction, m_setDocumentVersionAction, true);
}

void DocumentKeyringView::newKey() {
  CreateDocumentKeyWizard wizard(m_id, m_name, this);
  if (Prompter::exec(wizard) == QDialog::Accepted)
    insertKeys(wizard.documentKeys());
}

void DocumentKeyringView::closeKeyring() { close(); }

// Asks first; the row goes when the delete reply comes back.
void DocumentKeyringView::deleteKey() { m_rows.deleteKey(this, selectedRow(), tr("ConfirmDeleteDocumentKey")); }

void DocumentKeyringView::changeDocumentVersion(const DocumentVersionChoice &choice) {
  // The current version is stored as the OpenEnd text and revisionSysStart is then ignored. With
  // currentVersion false the start is written as it stands, so the caller must supply one.
  m_rows.change(selectedRow(), [&](DocumentKeyWriter &writer) {
    writer.setDocumentRevision(choice.currentVersion ? std::string(DateTimeText::OpenEnd)
                                                     : choice.revisionSysStart.toStdString());
    return true;
  });
}

// "Previous version" with no revision left selected keeps the key on the current version.
void DocumentKeyringView::setDocumentVersion() {
  m_rows.runSetWizard(
      selectedRow(), currentRow(),
      [this](const QString &holder) { return std::make_unique<SetDocumentVersionWizard>(m_name, holder, this, m_id); },
      [this](const SetDocumentVersionWizard &wizard) {
        const std::string sysStart = wizard.revisionSysStart();
        // For example, currentVersion() false with an empty start gives {true, ""}, so OpenEnd is
        // written and not an empty revision.
        changeDocumentVersion({wizard.currentVersion() || sysStart.empty(), QString::fromStdString(sysStart)});
      });
}
