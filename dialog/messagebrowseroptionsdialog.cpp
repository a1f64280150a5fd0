/*
 * Lets the user choose between two activation modes and stores the choice as one integer setting.
 * The tab reads the setting once, when it is built, and checks the matching button; checkedMode
 * turns the buttons back into 0 or 1. Only saveValues writes the setting, so cancelling leaves the
 * stored value as it was.
 */
#include "messagebrowseroptionsdialog.h"

#include "gui/lib/settings.h"

#include <ace/Log_Msg.h>

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Reading and saving share this key, so both stay on the same entry.
const char *const ActivationModeKey = "MessageBrowser/Options/ActivationMode";

}  // namespace

// The captions go through the dialog's tr, so their translations are looked up under the dialog's
// class and not under the tab's.
MessageBrowserOptionsDialogGeneralTab::MessageBrowserOptionsDialogGeneralTab(QWidget *parent)
    : QWidget(parent),
      m_buttonGroup(new QButtonGroup(this)),
      m_allMessagesButton(
          new QRadioButton(MessageBrowserOptionsDialog::tr("MessagesActivationModeShowAllMessages"), this)),
      m_notInFolderButton(new QRadioButton(
          MessageBrowserOptionsDialog::tr("MessagesActivationModeShowMessagesNotAssignedToFolders"), this)) {
  m_allMessagesButton->setObjectName(QStringLiteral("showAllMessages"));
  m_notInFolderButton->setObjectName(QStringLiteral("showMessagesNotAssignedToFolders"));
  // The ids equal the stored values, so a new mode needs its id here, a branch in the reading code
  // below and a result in checkedMode.
  m_buttonGroup->addButton(m_allMessagesButton, 0);
  m_buttonGroup->addButton(m_notInFolderButton, 1);

  auto *groupBox = new QGroupBox(MessageBrowserOptionsDialog::tr("MessagesActivationMode"), this);
  auto *groupLayout = new QVBoxLayout(groupBox);
  groupLayout->addWidget(new QLabel(MessageBrowserOptionsDialog::tr("ActivationModeLabel"), groupBox));
  groupLayout->addWidget(m_allMessagesButton);
  groupLayout->addWidget(m_notInFolderButton);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(groupBox);

  // A missing entry gives 0, and so does one that does not convert to a number; neither causes the
  // warning below.
  const int mode = Settings().value(QLatin1String(ActivationModeKey), 0).toInt();
  if (mode == 1) {
    m_notInFolderButton->setChecked(true);
  } else {
    m_allMessagesButton->setChecked(true);
    // A stored 7, for example, checks the first button and logs a warning. The setting keeps its 7
    // until the user confirms the dialog, which writes 0 or 1.
    if (mode != 0)
      ACE_DEBUG(
          (LM_WARNING, ACE_TEXT("%N(%l) %s\n"), ACE_TEXT("Activation mode value incorrect; using default value.")));
  }
}

MessageBrowserOptionsDialogGeneralTab::~MessageBrowserOptionsDialogGeneralTab() = default;

// The buttons exclude each other and the constructor checks one of them, so testing the second is
// enough.
int MessageBrowserOptionsDialogGeneralTab::checkedMode() const { return m_notInFolderButton->isChecked() ? 1 : 0; }

MessageBrowserOptionsDialog::MessageBrowserOptionsDialog(QWidget *parent)
    : QDialog(parent),
      m_tabWidget(new QTabWidget(this)),
      m_buttonBox(new QDialogButtonBox(this)),
      m_generalTab(new MessageBrowserOptionsDialogGeneralTab(this)),
      m_okButton(new QPushButton(QWidget::tr("Ok"), this)),
      m_cancelButton(new QPushButton(QWidget::tr("Cancel"), this)) {
  setMinimumSize(640, 240);
  // Translation contexts differ here: the title is looked up under QDialog, the button texts under
  // QWidget and the tab caption under this class.
  setWindowTitle(QDialog::tr("MessageBrowserOptionsDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/window_gear.png")));
  m_tabWidget->addTab(m_generalTab, tr("GeneralTab"));
  m_okButton->setObjectName(QStringLiteral("ok"));
  m_cancelButton->setObjectName(QStringLiteral("cancel"));
  // The roles decide which signal the button box emits, so the buttons need no connections of
  // their own.
  m_buttonBox->addButton(m_okButton, QDialogButtonBox::AcceptRole);
  m_buttonBox->addButton(m_cancelButton, QDialogButtonBox::RejectRole);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_tabWidget);
  layout->addWidget(m_buttonBox);
  // Confirming goes to saveValues and not straight to accept, otherwise the dialog would close
  // without storing the choice.
  connect(m_buttonBox, &QDialogButtonBox::accepted, this, &MessageBrowserOptionsDialog::saveValues);
  connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

MessageBrowserOptionsDialog::~MessageBrowserOptionsDialog() = default;

// Static, so the mode can be read without building the dialog. A stored 7 is returned as 7,
// although the dialog would show it as mode 0.
int MessageBrowserOptionsDialog::activationMode() {
  return Settings().value(QLatin1String(ActivationModeKey), 0).toInt();
}

// The value is written before accept, so code that runs once the dialog is accepted already reads
// the new mode.
void MessageBrowserOptionsDialog::saveValues() {
  Settings().setValue(QLatin1String(ActivationModeKey), m_generalTab->checkedMode());
  accept();
}
