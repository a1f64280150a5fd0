#pragma once

#include <QDate>
#include <QWizardPage>

class QCalendarWidget;
class QRadioButton;

// Chooses the day from which a key no longer works: a period from today (one week to ten
// years) or a day picked in the calendar, never earlier than tomorrow.
//
// Field: "expirationDateCalendar" (the calendar's selected date).
class SelectExpirationDateWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit SelectExpirationDateWizardPage(QWidget *parent = nullptr);
  ~SelectExpirationDateWizardPage() override;

  // Going Back keeps the choice.
  void cleanupPage() override;

  // The computer's local date, read from the program's clock.
  static QDate today();

private slots:
  void toggleOneWeekExpirationDate(bool state);
  void toggleTwoWeeksExpirationDate(bool state);
  void toggleOneMonthExpirationDate(bool state);
  void toggleThreeMonthsExpirationDate(bool state);
  void toggleSixMonthsExpirationDate(bool state);
  void toggleNineMonthsExpirationDate(bool state);
  void toggleOneYearExpirationDate(bool state);
  void toggleTwoYearsExpirationDate(bool state);
  void toggleThreeYearsExpirationDate(bool state);
  void toggleFourYearsExpirationDate(bool state);
  void toggleFiveYearsExpirationDate(bool state);
  void toggleTenYearsExpirationDate(bool state);
  void toggleSelectExpirationDate(bool state);

private:
  // Locks the calendar on the date.
  void selectPresetDate(const QDate &date);

  QRadioButton *m_oneWeekRadioButton;
  QRadioButton *m_twoWeeksRadioButton;
  QRadioButton *m_oneMonthRadioButton;
  QRadioButton *m_threeMonthsRadioButton;
  QRadioButton *m_sixMonthsRadioButton;
  QRadioButton *m_nineMonthsRadioButton;
  QRadioButton *m_oneYearRadioButton;
  QRadioButton *m_twoYearsRadioButton;
  QRadioButton *m_threeYearsRadioButton;
  QRadioButton *m_fourYearsRadioButton;
  QRadioButton *m_fiveYearsRadioButton;
  QRadioButton *m_tenYearsRadioButton;
  QRadioButton *m_selectRadioButton;
  QCalendarWidget *m_calendar;
};
