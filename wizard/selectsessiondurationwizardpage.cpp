/*
 * Offers an unlimited session or one limited by a number and a unit, and publishes the choice as
 * wizard fields. The number and unit widgets are shown only while the restricted choice is on, but
 * their fields can be read at any time. The page does no conversion: whoever reads the fields
 * combines number and unit.
 */
#include "selectsessiondurationwizardpage.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <QWizard>

SelectSessionDurationWizardPage::SelectSessionDurationWizardPage(QWidget *parent)
    : QWizardPage(parent),
      m_unrestrictedDurationRadioButton(
          new QRadioButton(QCoreApplication::translate("QWizardPage", "UnrestrictedDuration"), this)),
      m_restrictedDurationRadioButton(
          new QRadioButton(QCoreApplication::translate("QWizardPage", "RestrictedDuration"), this)),
      m_durationLabel(new QLabel(QCoreApplication::translate("QWizardPage", "Duration"), this)),
      m_unitsLabel(new QLabel(QCoreApplication::translate("QWizardPage", "Units"), this)),
      m_durationSpinBox(new QSpinBox(this)),
      m_unitsComboBox(new QComboBox(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectSessionDurationWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectSessionDurationWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/stopwatch.png")));

  m_unrestrictedDurationRadioButton->setObjectName(QStringLiteral("unrestrictedDurationRadioButton"));
  m_restrictedDurationRadioButton->setObjectName(QStringLiteral("restrictedDurationRadioButton"));
  m_durationLabel->setObjectName(QStringLiteral("durationLabel"));
  m_unitsLabel->setObjectName(QStringLiteral("unitsLabel"));
  m_durationSpinBox->setObjectName(QStringLiteral("durationSpinBox"));
  m_unitsComboBox->setObjectName(QStringLiteral("durationComboBox"));

  m_unrestrictedDurationRadioButton->setChecked(true);
  // Read this flag first. The other two fields hold values even for an unrestricted session:
  // untouched, they give 60 and index 0.
  registerField(QStringLiteral("restrictedDuration"), m_restrictedDurationRadioButton, "checked");
  registerField(QStringLiteral("durationSpinBox"), m_durationSpinBox, "value");
  registerField(QStringLiteral("durationComboBox"), m_unitsComboBox, "currentIndex");

  // The order is part of the field's meaning, since "durationComboBox" carries the index and not
  // the text. Adding the first item to the empty box also selects it, so minutes are the default.
  m_unitsComboBox->addItem(QObject::tr("Minutes"));
  m_unitsComboBox->addItem(QObject::tr("Hours"));
  // One range serves both units, so the upper limit is 28800 minutes, which is 20 days, or 28800
  // hours, which is 1200 days. Switching the unit keeps the number: 60 minutes becomes 60 hours.
  m_durationSpinBox->setRange(MinimumDuration, MaximumDuration);
  m_durationSpinBox->setValue(60);

  m_durationLabel->setAlignment(Qt::AlignVCenter);
  m_durationLabel->setBuddy(m_durationSpinBox);
  m_unitsLabel->setAlignment(Qt::AlignVCenter);
  m_unitsLabel->setBuddy(m_unitsComboBox);
  // Hidden by hand because the restricted button starts unchecked, so no toggled signal comes to
  // do it.
  for (QWidget *widget :
       std::initializer_list<QWidget *>{m_durationLabel, m_unitsLabel, m_durationSpinBox, m_unitsComboBox})
    widget->hide();

  auto *line = new QLabel(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Raised);
  auto *form = new QFormLayout;
  form->addRow(m_durationLabel, m_durationSpinBox);
  form->addRow(m_unitsLabel, m_unitsComboBox);
  auto *row = new QHBoxLayout;
  row->addLayout(form);
  row->addStretch();
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_unrestrictedDurationRadioButton);
  layout->addWidget(m_restrictedDurationRadioButton);
  layout->addWidget(line);
  layout->addLayout(row);

  // One connection covers both directions: the radio buttons share a parent and exclude each
  // other, so choosing the unrestricted one unchecks this one and emits toggled(false).
  connect(m_restrictedDurationRadioButton, &QRadioButton::toggled, this,
          &SelectSessionDurationWizardPage::toggleRestrictedDuration);
}

SelectSessionDurationWizardPage::~SelectSessionDurationWizardPage() = default;

void SelectSessionDurationWizardPage::cleanupPage() {}

// Changes visibility only. A number entered before switching to unrestricted is still there when
// the user switches back.
void SelectSessionDurationWizardPage::toggleRestrictedDuration(bool state) {
  for (QWidget *widget :
       std::initializer_list<QWidget *>{m_durationLabel, m_unitsLabel, m_durationSpinBox, m_unitsComboBox})
    widget->setVisible(state);
}
