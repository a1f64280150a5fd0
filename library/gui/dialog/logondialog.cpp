/*
 * Adds the logon fields to the network settings form by overriding the steps that the base's
 * initialize runs. Once they have run, initialize here decides whether the network part shows and
 * where the focus goes; fixUserName may then narrow the dialog to the password alone. The Options
 * box and both of these methods show or hide the network part through setNetworkPartVisible. An
 * event filter on the five fields turns Return into a step along the tab order.
 */
#include "logondialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

// The base constructor has already made the network fields and both buttons; the widgets made here
// get their places only in setupLayout.
LogonDialog::LogonDialog(QWidget *parent)
    : NetworkSettingsDialog(parent),
      m_userNameLabel(new QLabel(QLabel::tr("UserName"), this)),
      m_passwordLabel(new QLabel(QLabel::tr("UserPassword"), this)),
      m_userNameEdit(new QLineEdit(this)),
      m_passwordEdit(new QLineEdit(this)),
      m_optionsCheckBox(new QCheckBox(tr("Options"), this)),
      m_logOnAgainLabel(new QLabel(tr("LogOnAgainExplanation"), this)) {
  m_userNameEdit->setObjectName(QStringLiteral("userName"));
  m_passwordEdit->setObjectName(QStringLiteral("password"));
  m_optionsCheckBox->setObjectName(QStringLiteral("options"));
  m_userNameLabel->setBuddy(m_userNameEdit);
  m_passwordLabel->setBuddy(m_passwordEdit);
  m_logOnAgainLabel->setObjectName(QStringLiteral("logOnAgain"));
  m_logOnAgainLabel->setWordWrap(true);
  m_logOnAgainLabel->setVisible(false);
}

LogonDialog::~LogonDialog() {
  // The typed password goes with the dialog.
  m_passwordEdit->clear();
}

void LogonDialog::initialize(const QString &serverName, unsigned int serverPort, const QString &defaultTimeZone) {
  // The base calls its steps virtually, so this class's layout, values and connections are in
  // place when it returns.
  NetworkSettingsDialog::initialize(serverName, serverPort, defaultTimeZone);
  // A name of white space alone counts as none, so the network part is shown for it.
  const bool named = !serverName.trimmed().isEmpty();
  m_optionsCheckBox->setChecked(!named);
  // Called directly because the box signals only a change: it starts unchecked, so unchecking it
  // for a given server name would leave the network part visible.
  setNetworkPartVisible(!named);
  m_userNameEdit->setFocus();
}

void LogonDialog::fixUserName(const QString &userName) {
  m_userNameEdit->setText(userName);
  m_userNameEdit->setReadOnly(true);
  // A read-only field would still take the focus by click or Tab; this leaves the password as the
  // first stop.
  m_userNameEdit->setFocusPolicy(Qt::NoFocus);
  m_optionsCheckBox->setChecked(false);
  m_optionsCheckBox->setVisible(false);
  setNetworkPartVisible(false);
  m_logOnAgainLabel->setVisible(true);
  // Must come last: unchecking Options above may run optionsStateChanged, which moves the focus to
  // the user name.
  m_passwordEdit->setFocus();
}

QString LogonDialog::userName() const { return m_userNameEdit->text().trimmed(); }

QString LogonDialog::password() const { return m_passwordEdit->text().trimmed(); }

void LogonDialog::setupWindow() {
  setWindowTitle(QDialog::tr("LogonDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/log_in.png")));
  setMinimumWidth(250);
}

// Replaces the base's layout instead of extending it, since a widget takes only one top-level
// layout. The base's fields and buttons are placed here again, so one added to the base needs a
// row here too.
void LogonDialog::setupLayout() {
  auto *picture = new QLabel(this);
  picture->setPixmap(QPixmap(QStringLiteral(":images/login.jpg")));
  // Equal stretches on both sides keep the picture centred.
  auto *pictureRow = new QHBoxLayout;
  pictureRow->addStretch();
  pictureRow->addWidget(picture);
  pictureRow->addStretch();

  auto *form = new QFormLayout;
  form->addRow(m_userNameLabel, m_userNameEdit);
  form->addRow(m_passwordLabel, m_passwordEdit);
  form->addRow(m_serverNameLabel, m_serverNameEdit);
  form->addRow(m_serverPortLabel, m_serverPortSpinBox);
  form->addRow(m_defaultTimeZoneLabel, m_defaultTimeZoneComboBox);

  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Raised);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(m_okButton);
  buttons->addWidget(m_cancelButton);
  buttons->addSpacing(25);
  buttons->addStretch();
  buttons->addWidget(m_optionsCheckBox);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(pictureRow);
  layout->addSpacing(25);
  layout->addWidget(m_logOnAgainLabel);
  layout->addLayout(form);
  layout->addSpacing(25);
  layout->addWidget(line);
  layout->addLayout(buttons);
  // The dialog follows its contents: it shrinks and grows with the network part.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // The tab order follows the form from top to bottom.
  QWidget::setTabOrder(m_userNameEdit, m_passwordEdit);
  QWidget::setTabOrder(m_passwordEdit, m_serverNameEdit);
  QWidget::setTabOrder(m_serverNameEdit, m_serverPortSpinBox);
  QWidget::setTabOrder(m_serverPortSpinBox, m_defaultTimeZoneComboBox);
  QWidget::setTabOrder(m_defaultTimeZoneComboBox, m_okButton);
  QWidget::setTabOrder(m_okButton, m_cancelButton);
  QWidget::setTabOrder(m_cancelButton, m_optionsCheckBox);
}

void LogonDialog::setValues(const QString &serverName, unsigned int serverPort, const QString &defaultTimeZone) {
  NetworkSettingsDialog::setValues(serverName, serverPort, defaultTimeZone);
  m_passwordEdit->setEchoMode(QLineEdit::Password);
  // The same five fields are named in isFilteredField; a field missing from either list keeps the
  // usual Return, which can press the dialog's default button.
  for (QWidget *field : {static_cast<QWidget *>(m_userNameEdit), static_cast<QWidget *>(m_passwordEdit),
                         static_cast<QWidget *>(m_serverNameEdit), static_cast<QWidget *>(m_serverPortSpinBox),
                         static_cast<QWidget *>(m_defaultTimeZoneComboBox)}) {
    field->installEventFilter(this);
  }
}

void LogonDialog::connectSignals() {
  NetworkSettingsDialog::connectSignals();
  connect(m_optionsCheckBox, &QCheckBox::stateChanged, this, &LogonDialog::optionsStateChanged);
}

void LogonDialog::optionsStateChanged(int state) {
  setNetworkPartVisible(state == Qt::Checked);
  // The focus may have been in a field that has just been hidden, so it is put back in one that
  // stays visible.
  m_userNameEdit->setFocus();
}

void LogonDialog::setNetworkPartVisible(bool visible) {
  for (QWidget *widget :
       {static_cast<QWidget *>(m_serverNameLabel), static_cast<QWidget *>(m_serverPortLabel),
        static_cast<QWidget *>(m_defaultTimeZoneLabel), static_cast<QWidget *>(m_serverNameEdit),
        static_cast<QWidget *>(m_serverPortSpinBox), static_cast<QWidget *>(m_defaultTimeZoneComboBox)}) {
    // Label and field are hidden together, which lets the form close up the whole row.
    widget->setVisible(visible);
  }
}

bool LogonDialog::isFilteredField(QObject *object) const {
  return object == m_userNameEdit || object == m_passwordEdit || object == m_serverNameEdit ||
         object == m_serverPortSpinBox || object == m_defaultTimeZoneComboBox;
}

bool LogonDialog::eventFilter(QObject *watched, QEvent *event) {
  // Return of the main keyboard moves on to the next field; the keypad's Enter still
  // reaches the dialog.
  if (isFilteredField(watched) && event->type() == QEvent::KeyPress &&
      static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return) {
    // Hidden fields are passed over: from the password, Return goes to the server name when the
    // network part shows and to Ok when it is hidden.
    focusNextChild();
    // Stops the key here, so neither the field nor the dialog handles it.
    return true;
  }
  return NetworkSettingsDialog::eventFilter(watched, event);
}
