/*
 * Shows a list of directory paths and lets the user add, rename and remove them. Adding takes a
 * path from a chooser and renaming takes a typed one; both ask isListed before they touch the
 * list, which keeps entries unique provided the opener filled it without duplicates. Renaming and
 * removing act on the item from selectedItem. Changes go into the list widget at once, and Cancel
 * does not undo them: it only ends the dialog as rejected.
 */
#include "picturedirectoriesdialog.h"

#include "gui/lib/prompter.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

PictureDirectoriesDialog::PictureDirectoriesDialog(QWidget *parent)
    : QDialog(parent),
      m_directoryListWidget(new QListWidget(this)),
      m_addButton(new QPushButton(tr("Add"), this)),
      m_editButton(new QPushButton(tr("Edit"), this)),
      m_removeButton(new QPushButton(tr("Remove"), this)),
      m_okButton(new QPushButton(tr("Ok"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this)) {
  // The title is looked up in the QDialog translation context, the button captions in this class's
  // own.
  setWindowTitle(QCoreApplication::translate("QDialog", "PictureDirectoriesDialogTitle"));
  // Object names stay the same in every language, unlike the captions, so widgets can be found by
  // them.
  m_directoryListWidget->setObjectName(QStringLiteral("directoryList"));
  m_addButton->setObjectName(QStringLiteral("add"));
  m_editButton->setObjectName(QStringLiteral("edit"));
  m_removeButton->setObjectName(QStringLiteral("remove"));
  m_okButton->setObjectName(QStringLiteral("ok"));
  m_cancelButton->setObjectName(QStringLiteral("cancel"));

  auto *buttons = new QVBoxLayout();
  buttons->addWidget(m_addButton);
  buttons->addWidget(m_editButton);
  buttons->addWidget(m_removeButton);
  buttons->addStretch();
  buttons->addWidget(m_okButton);
  buttons->addWidget(m_cancelButton);
  auto *layout = new QHBoxLayout(this);
  layout->addWidget(m_directoryListWidget);
  layout->addLayout(buttons);

  // The buttons stay enabled whatever is selected; the edit and remove slots check the selection
  // themselves.
  connect(m_addButton, &QPushButton::clicked, this, &PictureDirectoriesDialog::addDirectory);
  connect(m_editButton, &QPushButton::clicked, this, &PictureDirectoriesDialog::editDirectory);
  connect(m_removeButton, &QPushButton::clicked, this, &PictureDirectoriesDialog::removeDirectory);
  connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

PictureDirectoriesDialog::~PictureDirectoriesDialog() = default;

// A list widget allows a single selection by default, so the size is 0 or 1 unless the mode is
// changed through directoryListWidget().
QListWidgetItem *PictureDirectoriesDialog::selectedItem() const {
  const QList<QListWidgetItem *> selected = m_directoryListWidget->selectedItems();
  return selected.size() == 1 ? selected.first() : nullptr;
}

// Compares the exact text, including case, without resolving paths: "/img" and "/img/" count as
// different entries.
bool PictureDirectoriesDialog::isListed(const QString &directory) const {
  for (int row = 0; row < m_directoryListWidget->count(); ++row) {
    if (m_directoryListWidget->item(row)->text() == directory)
      return true;
  }
  return false;
}

void PictureDirectoriesDialog::addDirectory() {
  // The chooser is given the current working directory as its starting point.
  const QString directory = Prompter::existingDirectory(this, tr("SelectPictureDirectory"), QStringLiteral("."));
  if (directory.isEmpty() || isListed(directory))
    return;
  m_directoryListWidget->addItem(directory);
}

// Passes the typed name through its checks in turn: confirmed, not empty, changed, not yet listed,
// and an existing directory. Only then is the item's text replaced; failing any of them leaves the
// list as it is.
void PictureDirectoriesDialog::editDirectory() {
  QListWidgetItem *item = selectedItem();
  if (item == nullptr)
    return;
  bool ok = false;
  const QString name = Prompter::text(this, tr("EditDirectoryDialogTitle"), tr("EditDirectoryDialogLabel"),
                                      QLineEdit::Normal, item->text(), &ok);
  // An empty name must stop here, since it would fail the directory test below and bring up the
  // warning.
  if (!ok || name.isEmpty() || name == item->text())
    return;
  // Renaming onto another entry would list one directory twice: the list stays as it is,
  // as when a listed directory is added again.
  if (isListed(name))
    return;
  // False for a missing path and for a plain file alike, so both lead to the warning. A relative
  // name is resolved against the current working directory.
  if (QFileInfo(name).isDir()) {
    item->setText(name);
    return;
  }
  QMessageBox box(QMessageBox::Warning, tr("DirectoryDoesNotExistDialogTitle"), tr("DirectoryDoesNotExist"),
                  QMessageBox::Ok, this);
  // The refused name appears in the message; to correct it the user has to start the edit again.
  box.setInformativeText(name);
  Prompter::exec(box);
}

void PictureDirectoriesDialog::removeDirectory() {
  QListWidgetItem *item = selectedItem();
  if (item == nullptr)
    return;
  // Deleting a list widget item also takes it out of its list, so no takeItem is needed.
  delete item;
}
