/*
 * Builds one check box per weekday from a table and registers each as a wizard field, so that
 * other pages can read the days by name. The group box acts as a master switch through
 * toggleCheckBoxes, in that direction only: changing a single day leaves the group box as it is.
 */
#include "selectactivedayswizardpage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWizard>

namespace {

struct Day {
  const char *field;
  const char *text;
};

// The order gives both the order on the page and the index in m_dayCheckBoxes. QT_TRANSLATE_NOOP
// only marks the text; the constructor translates it.
const std::array<Day, 7> Days = {{
    {"monday", QT_TRANSLATE_NOOP("QObject", "Monday")},
    {"tuesday", QT_TRANSLATE_NOOP("QObject", "Tuesday")},
    {"wednesday", QT_TRANSLATE_NOOP("QObject", "Wednesday")},
    {"thursday", QT_TRANSLATE_NOOP("QObject", "Thursday")},
    {"friday", QT_TRANSLATE_NOOP("QObject", "Friday")},
    {"saturday", QT_TRANSLATE_NOOP("QObject", "Saturday")},
    {"sunday", QT_TRANSLATE_NOOP("QObject", "Sunday")},
}};

}  // namespace

SelectActiveDaysWizardPage::SelectActiveDaysWizardPage(QWidget *parent)
    : QWizardPage(parent), m_groupBox(new QGroupBox(this)), m_dayCheckBoxes{} {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectActiveDaysWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectActiveDaysWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/calendar_7.png")));
  m_groupBox->setObjectName(QStringLiteral("activeDaysGroupBox"));
  m_groupBox->setTitle(QCoreApplication::translate("QWizardPage", "ActiveDays"));

  auto *boxLayout = new QVBoxLayout(m_groupBox);
  for (std::size_t i = 0; i < Days.size(); ++i) {
    auto *checkBox = new QCheckBox(QCoreApplication::translate("QObject", Days[i].text), m_groupBox);
    checkBox->setObjectName(QString::fromLatin1(Days[i].field));
    registerField(QString::fromLatin1(Days[i].field), checkBox, "checked");
    boxLayout->addWidget(checkBox);
    m_dayCheckBoxes[i] = checkBox;
  }
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_groupBox);

  m_groupBox->setCheckable(true);
  // setCheckable(true) leaves the box checked, and setChecked(true) would then emit nothing.
  // Unchecking it first, before the connect, makes the last call a real change: toggled fires and
  // checks all seven days.
  m_groupBox->setChecked(false);
  connect(m_groupBox, &QGroupBox::toggled, this, &SelectActiveDaysWizardPage::toggleCheckBoxes);
  m_groupBox->setChecked(true);
}

SelectActiveDaysWizardPage::~SelectActiveDaysWizardPage() = default;

// The base version would reset the fields to their initial values.
void SelectActiveDaysWizardPage::cleanupPage() {}

void SelectActiveDaysWizardPage::toggleCheckBoxes(bool state) {
  for (QCheckBox *checkBox : m_dayCheckBoxes)
    checkBox->setChecked(state);
}
