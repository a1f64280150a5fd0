/*
 * Builds a wizard page that sets an expiration date by one of twelve preset periods or by hand in
 * a calendar. The calendar's selected date is the only registered field, so each way of choosing
 * ends there and a reader need not know which button is checked. A preset button passes its date,
 * counted from today, to selectPresetDate, which also locks the calendar; the last button unlocks
 * it. The buttons exclude each other, so every switch calls two slots, one with false and one with
 * true, and only the latter acts.
 */
#include "selectexpirationdatewizardpage.h"

#include "core/clock.h"

#include <QCalendarWidget>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPixmap>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizard>

namespace {

// key: a QT_TRANSLATE_NOOP text of context QWizardPage.
QRadioButton *radioButton(const char *key, QWidget *parent) {
  // The key serves twice: translated as the label, and unchanged as an object name that does not
  // depend on the language. Since it reaches translate as a variable, the callers must mark their
  // texts with QT_TRANSLATE_NOOP for the translation tools to find them.
  auto *button = new QRadioButton(QCoreApplication::translate("QWizardPage", key), parent);
  button->setObjectName(QLatin1String(key));
  return button;
}

}  // namespace

SelectExpirationDateWizardPage::SelectExpirationDateWizardPage(QWidget *parent)
    : QWizardPage(parent),
      m_oneWeekRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "OneWeekExpirationDate"), this)),
      m_twoWeeksRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "TwoWeeksExpirationDate"), this)),
      m_oneMonthRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "OneMonthExpirationDate"), this)),
      m_threeMonthsRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "ThreeMonthsExpirationDate"), this)),
      m_sixMonthsRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "SixMonthsExpirationDate"), this)),
      m_nineMonthsRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "NineMonthsExpirationDate"), this)),
      m_oneYearRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "OneYearExpirationDate"), this)),
      m_twoYearsRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "TwoYearsExpirationDate"), this)),
      m_threeYearsRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "ThreeYearsExpirationDate"), this)),
      m_fourYearsRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "FourYearsExpirationDate"), this)),
      m_fiveYearsRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "FiveYearsExpirationDate"), this)),
      m_tenYearsRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "TenYearsExpirationDate"), this)),
      m_selectRadioButton(radioButton(QT_TRANSLATE_NOOP("QWizardPage", "SelectExpirationDate"), this)),
      m_calendar(new QCalendarWidget(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectExpirationDateWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectExpirationDateWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/hourglass.png")));

  m_calendar->setObjectName(QStringLiteral("expirationDateCalendar"));
  m_calendar->setGridVisible(true);
  m_calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
  // Tomorrow is the earliest date on offer. The shortest preset lies 7 days ahead, so no preset
  // falls below this limit.
  m_calendar->setMinimumDate(today().addDays(1));

  // Checked before the connections are made, so toggleOneYearExpirationDate does not run for it;
  // the last line of the constructor sets the matching date instead.
  m_oneYearRadioButton->setChecked(true);
  registerField(QStringLiteral("expirationDateCalendar"), m_calendar, "selectedDate");

  // The order of the buttons from top to bottom. A button left out here would exist but have no
  // place in the layout.
  const QList<QRadioButton *> buttons{m_oneWeekRadioButton,     m_twoWeeksRadioButton,  m_oneMonthRadioButton,
                                      m_threeMonthsRadioButton, m_sixMonthsRadioButton, m_nineMonthsRadioButton,
                                      m_oneYearRadioButton,     m_twoYearsRadioButton,  m_threeYearsRadioButton,
                                      m_fourYearsRadioButton,   m_fiveYearsRadioButton, m_tenYearsRadioButton,
                                      m_selectRadioButton};
  auto *buttonLayout = new QVBoxLayout;
  for (QRadioButton *button : buttons)
    buttonLayout->addWidget(button);
  auto *calendarLayout = new QVBoxLayout;
  calendarLayout->addWidget(m_calendar);
  auto *layout = new QHBoxLayout(this);
  layout->addLayout(buttonLayout);
  layout->addLayout(calendarLayout);

  using Page = SelectExpirationDateWizardPage;
  connect(m_oneWeekRadioButton, &QRadioButton::toggled, this, &Page::toggleOneWeekExpirationDate);
  connect(m_twoWeeksRadioButton, &QRadioButton::toggled, this, &Page::toggleTwoWeeksExpirationDate);
  connect(m_oneMonthRadioButton, &QRadioButton::toggled, this, &Page::toggleOneMonthExpirationDate);
  connect(m_threeMonthsRadioButton, &QRadioButton::toggled, this, &Page::toggleThreeMonthsExpirationDate);
  connect(m_sixMonthsRadioButton, &QRadioButton::toggled, this, &Page::toggleSixMonthsExpirationDate);
  connect(m_nineMonthsRadioButton, &QRadioButton::toggled, this, &Page::toggleNineMonthsExpirationDate);
  connect(m_oneYearRadioButton, &QRadioButton::toggled, this, &Page::toggleOneYearExpirationDate);
  connect(m_twoYearsRadioButton, &QRadioButton::toggled, this, &Page::toggleTwoYearsExpirationDate);
  connect(m_threeYearsRadioButton, &QRadioButton::toggled, this, &Page::toggleThreeYearsExpirationDate);
  connect(m_fourYearsRadioButton, &QRadioButton::toggled, this, &Page::toggleFourYearsExpirationDate);
  connect(m_fiveYearsRadioButton, &QRadioButton::toggled, this, &Page::toggleFiveYearsExpirationDate);
  connect(m_tenYearsRadioButton, &QRadioButton::toggled, this, &Page::toggleTenYearsExpirationDate);
  connect(m_selectRadioButton, &QRadioButton::toggled, this, &Page::toggleSelectExpirationDate);

  // Does by hand what the slot of the preselected button would do. Without it the calendar would
  // keep its own starting date and accept clicks although "one year" is checked. A different
  // default needs a change here as well as at the setChecked above.
  selectPresetDate(today().addYears(1));
}

SelectExpirationDateWizardPage::~SelectExpirationDateWizardPage() = default;

// The base version would reset the calendar, which is a field, but not the radio buttons, which
// are not. Date and checked button would then disagree.
void SelectExpirationDateWizardPage::cleanupPage() {}

// Local date of the program's Clock as a QDate. Both libraries count months from 1, so the parts
// carry over unchanged. It is read anew at each call, so a preset counts from the day on which it
// is chosen.
QDate SelectExpirationDateWizardPage::today() {
  const boost::gregorian::date date = Clock::localTime().date();
  return QDate(date.year(), date.month(), date.day());
}

// NoSelection only stops the user from picking a date; setting one from code still works, and that
// is how the preset shows up in the calendar and in the field.
void SelectExpirationDateWizardPage::selectPresetDate(const QDate &date) {
  m_calendar->setSelectionMode(QCalendarWidget::NoSelection);
  m_calendar->setSelectedDate(date);
}

// Counts calendar days across month ends: 28 December gives 4 January.
void SelectExpirationDateWizardPage::toggleOneWeekExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addDays(7));
}

void SelectExpirationDateWizardPage::toggleTwoWeeksExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addDays(14));
}

// addMonths keeps the day of the month where it exists and otherwise takes the last day: 31
// January gives 28 February, or 29 in a leap year.
void SelectExpirationDateWizardPage::toggleOneMonthExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addMonths(1));
}

// The same rule shortens 31 January to 30 April.
void SelectExpirationDateWizardPage::toggleThreeMonthsExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addMonths(3));
}

void SelectExpirationDateWizardPage::toggleSixMonthsExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addMonths(6));
}

// From 31 May this reaches the last day of February in the next year.
void SelectExpirationDateWizardPage::toggleNineMonthsExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addMonths(9));
}

// Must stay the same period as the one the constructor sets for the preselected button. 29
// February gives 28 February of the next year.
void SelectExpirationDateWizardPage::toggleOneYearExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addYears(1));
}

void SelectExpirationDateWizardPage::toggleTwoYearsExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addYears(2));
}

void SelectExpirationDateWizardPage::toggleThreeYearsExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addYears(3));
}

// Four years after a 29 February there is normally a 29 February again, so the day is kept, unlike
// with the one-, two- and three-year presets.
void SelectExpirationDateWizardPage::toggleFourYearsExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addYears(4));
}

void SelectExpirationDateWizardPage::toggleFiveYearsExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addYears(5));
}

void SelectExpirationDateWizardPage::toggleTenYearsExpirationDate(bool state) {
  if (state)
    selectPresetDate(today().addYears(10));
}

// Only unlocks the calendar. The date of the preset chosen before stays selected, and so remains
// the value of the field until the user clicks another day. Going back to a preset overwrites a
// date picked by hand.
void SelectExpirationDateWizardPage::toggleSelectExpirationDate(bool state) {
  if (state)
    m_calendar->setSelectionMode(QCalendarWidget::SingleSelection);
}
