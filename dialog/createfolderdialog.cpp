/*
 * Gives the shared two-line form the title, icon and captions for a new folder and hands back both
 * texts trimmed.
 */
#include "createfolderdialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

CreateFolderDialog::CreateFolderDialog(QWidget *parent) : TwoLineDialog(parent) {
  setWindowTitle(QCoreApplication::translate("QDialog", "CreateFolderDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/folder_add.png")));
  // Captions are looked up in the QDialog context and button texts in QObject, so their
  // translations must sit there.
  m_firstLabel->setText(QCoreApplication::translate("QDialog", "FolderName"));
  m_secondLabel->setText(QCoreApplication::translate("QDialog", "FolderDescription"));
  m_okButton->setText(QObject::tr("Ok"));
  m_cancelButton->setText(QObject::tr("Cancel"));
}

CreateFolderDialog::~CreateFolderDialog() = default;

QString CreateFolderDialog::name() const { return m_firstLineEdit->text().trimmed(); }

QString CreateFolderDialog::description() const { return m_secondLineEdit->text().trimmed(); }
