/*
 * Gives the inherited group dialog its own title and icon and writes the given texts into the
 * inherited fields, where the user edits them.
 */
#include "editgroupdialog.h"

#include <QIcon>
#include <QLineEdit>

EditGroupDialog::EditGroupDialog(QWidget *parent) : CreateGroupDialog(parent) {
  setWindowTitle(QDialog::tr("EditGroupDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/users_edit.png")));
}

EditGroupDialog::~EditGroupDialog() = default;

// Replaces whatever the field held.
void EditGroupDialog::setGroupName(const QString &name) { m_groupNameEdit->setText(name); }

void EditGroupDialog::setGroupDescription(const QString &description) { m_groupDescriptionEdit->setText(description); }
