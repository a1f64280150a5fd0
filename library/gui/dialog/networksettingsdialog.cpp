/*
 * Holds the three network settings in widgets made by the constructor; initialize then titles,
 * lays out, fills and connects them through four virtual steps that a derived dialog can replace.
 * The values stay in the widgets, and the getters read them from there at the moment of the call.
 * Ok and Cancel only end the dialog, so nothing is checked on the way out, an empty server name
 * included.
 */
#include "networksettingsdialog.h"

#include "core/timezonedatabase.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <string>
#include <vector>

// Makes the widgets but runs none of the set-up steps: virtual calls from a constructor would not
// reach a derived class's overrides.
NetworkSettingsDialog::NetworkSettingsDialog(QWidget *parent)
    : QDialog(parent),
      m_serverNameLabel(new QLabel(QLabel::tr("ServerName"), this)),
      m_serverPortLabel(new QLabel(QLabel::tr("ServerPort"), this)),
      m_defaultTimeZoneLabel(new QLabel(QLabel::tr("DefaultTimeZone"), this)),
      m_serverNameEdit(new QLineEdit(this)),
      m_serverPortSpinBox(new QSpinBox(this)),
      m_defaultTimeZoneComboBox(new QComboBox(this)),
      m_okButton(new QPushButton(tr("Ok"), this)),
      m_cancelButton(new QPushButton(tr("Cancel"), this)) {
  m_serverNameEdit->setObjectName(QStringLiteral("serverName"));
  m_serverPortSpinBox->setObjectName(QStringLiteral("serverPort"));
  m_defaultTimeZoneComboBox->setObjectName(QStringLiteral("defaultTimeZone"));
  m_okButton->setObjectName(QStringLiteral("ok"));
  m_cancelButton->setObjectName(QStringLiteral("cancel"));
  // A spin box goes from 0 to 99 by default and would cut a port such as 8080 down to 99.
  m_serverPortSpinBox->setRange(MinimumPort, MaximumPort);
  m_defaultTimeZoneComboBox->setEditable(false);
  m_serverNameLabel->setBuddy(m_serverNameEdit);
  m_serverPortLabel->setBuddy(m_serverPortSpinBox);
  m_defaultTimeZoneLabel->setBuddy(m_defaultTimeZoneComboBox);
}

NetworkSettingsDialog::~NetworkSettingsDialog() = default;

// Meant to run once per dialog: a second run would try to set another layout and would connect the
// buttons twice. The signals come last, so filling in the values sets off none of the slots
// connected there.
void NetworkSettingsDialog::initialize(const QString &serverName, unsigned int serverPort,
                                       const QString &defaultTimeZone) {
  setupWindow();
  setupLayout();
  setValues(serverName, serverPort, defaultTimeZone);
  connectSignals();
}

QString NetworkSettingsDialog::serverName() const { return m_serverNameEdit->text().trimmed(); }

// The range keeps the value positive, so the cast loses nothing.
unsigned int NetworkSettingsDialog::serverPort() const {
  return static_cast<unsigned int>(m_serverPortSpinBox->value());
}

QString NetworkSettingsDialog::defaultTimeZone() const { return m_defaultTimeZoneComboBox->currentText(); }

void NetworkSettingsDialog::setupWindow() {
  setWindowTitle(QDialog::tr("NetworkSettingsDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/server_client.png")));
  setMinimumWidth(250);
}

void NetworkSettingsDialog::setupLayout() {
  auto *form = new QFormLayout;
  form->addRow(m_serverNameLabel, m_serverNameEdit);
  form->addRow(m_serverPortLabel, m_serverPortSpinBox);
  form->addRow(m_defaultTimeZoneLabel, m_defaultTimeZoneComboBox);
  form->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);

  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Raised);
  line->setMinimumHeight(10);

  auto *buttons = new QHBoxLayout;
  buttons->addWidget(m_okButton);
  buttons->addStretch();
  buttons->addWidget(m_cancelButton);

  auto *layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(line);
  layout->addLayout(buttons);
}

void NetworkSettingsDialog::setValues(const QString &serverName, unsigned int serverPort,
                                      const QString &defaultTimeZone) {
  // An empty name leaves the field as it is.
  if (!serverName.isEmpty())
    m_serverNameEdit->setText(serverName);

  // A port outside the range (0 when none is stored) leaves the spin box at its minimum.
  m_serverPortSpinBox->setRange(MinimumPort, MaximumPort);
  // Compared as unsigned, before the cast, so a huge number cannot turn negative. Without the
  // check, setValue would pull 70000 down to 65535 instead of leaving 1024.
  if (serverPort >= static_cast<unsigned int>(MinimumPort) && serverPort <= static_cast<unsigned int>(MaximumPort))
    m_serverPortSpinBox->setValue(static_cast<int>(serverPort));

  // The database lists its regions in ascending byte order.
  const std::vector<std::string> regions =
      ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database().region_list();
  // Clearing first makes count() below start at 0 and keeps a repeated call from listing the
  // regions twice.
  m_defaultTimeZoneComboBox->clear();
  // Stays 0 when the given zone is empty or not in the database, so the first region is chosen.
  int current = 0;
  for (const std::string &region : regions) {
    const QString name = QString::fromStdString(region);
    // The count before adding is the index this region is about to get: with two regions in the
    // box, the third gets index 2. The match is exact, case included.
    if (name == defaultTimeZone)
      current = m_defaultTimeZoneComboBox->count();
    m_defaultTimeZoneComboBox->addItem(name);
  }
  // With no regions there is no index to choose, and defaultTimeZone returns an empty text.
  if (m_defaultTimeZoneComboBox->count() > 0)
    m_defaultTimeZoneComboBox->setCurrentIndex(current);
}

void NetworkSettingsDialog::connectSignals() {
  connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
  connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}
