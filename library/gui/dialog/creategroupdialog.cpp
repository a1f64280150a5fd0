/*
 * Asks for the name and description of a group and hands both back without surrounding white
 * space. The buttons only end the dialog as accepted or rejected; the fields are not checked on
 * the way, so an accepted dialog may return an empty name.
 */
#include "creategroupdialog.h"
#include "gui/lib/freedmemory.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CreateGroupDialog::CreateGroupDialog(QWidget *parent)
    : QDialog(parent),
      m_groupNameLabel(new QLabel(tr("GroupName"), this)),
      m_groupDescriptionLabel(new QLabel(tr("GroupDescription"), this)),
      m_groupNameEdit(new QLineEdit(this)),
      m_groupDescriptionEdit(new QLineEdit(this)),
      m_okButton(new QPushButton(tr("Ok"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this)) {
  m_groupNameEdit->setObjectName(QStringLiteral("groupNameEdit"));
  m_groupDescriptionEdit->setObjectName(QStringLiteral("groupDescriptionEdit"));
  m_okButton->setObjectName(QStringLiteral("okButton"));
  m_cancelButton->setObjectName(QStringLiteral("cancelButton"));

  // Looked up in the QDialog translation context: a translation filed under another context is not
  // found.
  setWindowTitle(QDialog::tr("CreateGroupDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/users_add.png")));
  setMinimumWidth(300);

  m_groupNameLabel->setBuddy(m_groupNameEdit);
  m_groupDescriptionLabel->setBuddy(m_groupDescriptionEdit);

  auto *separator = new QFrame(this);
  separator->setFrameStyle(QFrame::HLine | QFrame::Raised);
  separator->setMinimumHeight(10);

  auto *grid = new QGridLayout();
  grid->addWidget(m_groupNameLabel, 0, 0);
  grid->addWidget(m_groupNameEdit, 0, 1);
  grid->addWidget(m_groupDescriptionLabel, 1, 0);
  grid->addWidget(m_groupDescriptionEdit, 1, 1);

  auto *buttons = new QHBoxLayout();
  buttons->addWidget(m_okButton);
  // The stretch takes the spare width, holding Ok at the left edge and Cancel at the right.
  buttons->addStretch();
  buttons->addWidget(m_cancelButton);

  // addLayout takes over the parentless grid and button row, and setLayout gives the whole tree to
  // the dialog, which deletes it.
  auto *layout = new QVBoxLayout();
  layout->addLayout(grid);
  layout->addWidget(separator);
  layout->addLayout(buttons);
  setLayout(layout);

  connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

// Its rows go with it; their memory is handed back to the system.
CreateGroupDialog::~CreateGroupDialog() { releaseFreedMemoryLater(); }

// Trimmed on reading, so the field keeps what was typed: "  staff " gives "staff", blanks alone an
// empty string.
QString CreateGroupDialog::groupName() const { return m_groupNameEdit->text().trimmed(); }

QString CreateGroupDialog::groupDescription() const { return m_groupDescriptionEdit->text().trimmed(); }
