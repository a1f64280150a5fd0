/*
 * Builds a wizard page with one check box per month inside a checkable group box. Each entry of
 * Months gives a box its label, its object name and the wizard field that carries the choice.
 * Toggling the group box sets all twelve boxes through toggleCheckBoxes; nothing runs the other
 * way, so changing a single month leaves the group box as it is.
 */
#include "selectactivemonthswizardpage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWizard>

namespace {

struct Month {
  const char *field;
  const char *text;
};

// In calendar order, which m_monthCheckBoxes takes over by index. The texts are only marked here;
// their context must match the one the constructor passes to translate.
const std::array<Month, 12> Months = {{
    {"january", QT_TRANSLATE_NOOP("QObject", "January")},
    {"february", QT_TRANSLATE_NOOP("QObject", "February")},
    {"march", QT_TRANSLATE_NOOP("QObject", "March")},
    {"april", QT_TRANSLATE_NOOP("QObject", "April")},
    {"may", QT_TRANSLATE_NOOP("QObject", "May")},
    {"june", QT_TRANSLATE_NOOP("QObject", "June")},
    {"july", QT_TRANSLATE_NOOP("QObject", "July")},
    {"august", QT_TRANSLATE_NOOP("QObject", "August")},
    {"september", QT_TRANSLATE_NOOP("QObject", "September")},
    {"october", QT_TRANSLATE_NOOP("QObject", "October")},
    {"november", QT_TRANSLATE_NOOP("QObject", "November")},
    {"december", QT_TRANSLATE_NOOP("QObject", "December")},
}};

}  // namespace

SelectActiveMonthsWizardPage::SelectActiveMonthsWizardPage(QWidget *parent)
    : QWizardPage(parent), m_groupBox(new QGroupBox(this)), m_monthCheckBoxes{} {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectActiveMonthsWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectActiveMonthsWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/calendar.png")));
  m_groupBox->setObjectName(QStringLiteral("activeMonthsGroupBox"));
  m_groupBox->setTitle(QCoreApplication::translate("QWizardPage", "ActiveMonths"));

  auto *boxLayout = new QVBoxLayout(m_groupBox);
  for (std::size_t i = 0; i < Months.size(); ++i) {
    auto *checkBox = new QCheckBox(QCoreApplication::translate("QObject", Months[i].text), m_groupBox);
    checkBox->setObjectName(QString::fromLatin1(Months[i].field));
    registerField(QString::fromLatin1(Months[i].field), checkBox, "checked");
    boxLayout->addWidget(checkBox);
    m_monthCheckBoxes[i] = checkBox;
  }
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_groupBox);

  m_groupBox->setCheckable(true);
  // A checkable group box starts out checked and emits toggled only on a change. Unchecking it
  // first makes the setChecked(true) below a real change, which ticks every month through the
  // slot. That call must come after the loop, since the slot uses all twelve pointers.
  m_groupBox->setChecked(false);
  connect(m_groupBox, &QGroupBox::toggled, this, &SelectActiveMonthsWizardPage::toggleCheckBoxes);
  m_groupBox->setChecked(true);
}

SelectActiveMonthsWizardPage::~SelectActiveMonthsWizardPage() = default;

// The base version would put the fields back to their initial values.
void SelectActiveMonthsWizardPage::cleanupPage() {}

void SelectActiveMonthsWizardPage::toggleCheckBoxes(bool state) {
  for (QCheckBox *checkBox : m_monthCheckBoxes)
    checkBox->setChecked(state);
}
