#include "selectdocumentsdialog.h"

#include <QDialogButtonBox>

SelectDocumentsDialog::SelectDocumentsDialog(QWidget *parent)
    : QDialog(parent), m_buttonBox(new QDialogButtonBox(this)) {}

SelectDocumentsDialog::~SelectDocumentsDialog() = default;

void SelectDocumentsDialog::setUserId(ACE_UINT32) {}

void SelectDocumentsDialog::excludeDocumentId(ACE_UINT32) {}

Documents SelectDocumentsDialog::selectedDocuments() const { return Documents(); }

void SelectDocumentsDialog::init() {}
