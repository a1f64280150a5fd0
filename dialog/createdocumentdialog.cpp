/*
 * Gives the shared two-line form the title, icon and captions for a new document and hands back
 * both texts trimmed.
 */
#include "createdocumentdialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CreateDocumentDialog::CreateDocumentDialog(QWidget *parent) : TwoLineDialog(parent) {
  setWindowTitle(QCoreApplication::translate("QDialog", "CreateDocumentDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/document_empty_add.png")));
  m_firstLabel->setText(QCoreApplication::translate("QDialog", "DocumentName"));
  m_secondLabel->setText(QCoreApplication::translate("QDialog", "DocumentDescription"));
  m_okButton->setText(QObject::tr("Ok"));
  m_cancelButton->setText(QObject::tr("Cancel"));
}

CreateDocumentDialog::~CreateDocumentDialog() = default;

// Trimming happens on reading and leaves the field alone: "  Plan " gives "Plan", and blanks alone
// give an empty string.
QString CreateDocumentDialog::name() const { return m_firstLineEdit->text().trimmed(); }

QString CreateDocumentDialog::description() const { return m_secondLineEdit->text().trimmed(); }
