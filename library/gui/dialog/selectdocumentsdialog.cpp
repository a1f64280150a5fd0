/*
 * Puts a document-choosing widget into a dialog with Ok, Cancel and Reset buttons. The widget does
 * the listing and holds the choice, while the dialog passes calls on to it and follows its mode
 * signal to switch Ok. The user id has to be set before init, because the widget lists nothing for
 * user 0.
 */
#include "selectdocumentsdialog.h"
#include "gui/lib/freedmemory.h"

#include "selectdocumentswidget.h"
#include "selectionlists.h"

#include <QDialogButtonBox>
#include <QIcon>
#include <QPushButton>

SelectDocumentsDialog::SelectDocumentsDialog(QWidget *parent)
    : QDialog(parent),
      m_widget(new SelectDocumentsWidget(this)),
      m_buttonBox(
          new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Reset, this)) {
  setWindowTitle(QDialog::tr("SelectDocumentsDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/documents_empty.png")));
  layOutSelectionDialog(this, m_widget->buttonLayout(), m_buttonBox);

  connect(m_widget, &SelectDocumentsWidget::setMode, this, &SelectDocumentsDialog::setMode);
  // Reset goes back to the top level but keeps the documents already chosen.
  connect(m_buttonBox->button(QDialogButtonBox::Reset), &QPushButton::clicked, m_widget, &SelectDocumentsWidget::init);

  // The widget emits its first mode inside its own constructor, before the connection above
  // exists, so Ok is put off here.
  m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
}

// Its rows go with it; their memory is handed back to the system.
SelectDocumentsDialog::~SelectDocumentsDialog() { releaseFreedMemoryLater(); }

void SelectDocumentsDialog::setUserId(ACE_UINT32 userId) { m_widget->setUserId(userId); }

void SelectDocumentsDialog::excludeDocumentId(ACE_UINT32 documentId) { m_widget->excludeDocumentId(documentId); }

Documents SelectDocumentsDialog::selectedDocuments() const { return m_widget->selectedDocuments(); }

void SelectDocumentsDialog::init() { m_widget->init(); }

// Other modes leave Ok as it is: removing one of three chosen documents ends in mode 13, and Ok
// stays on.
void SelectDocumentsDialog::setMode(int mode) {
  if (mode == 11)
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(false);
  else if (mode == 12)
    m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(true);
}
