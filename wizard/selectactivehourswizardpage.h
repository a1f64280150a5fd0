#pragma once

#include <QString>
#include <QTime>
#include <QWizardPage>

class QComboBox;
class QGroupBox;
class QLabel;
class QRadioButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;
class QTimeEdit;

// Chooses the hours of the day during which a key may be used: none, or a window from a
// start to an end time of day in one time-zone region. A table lists every region of the
// time-zone database with its abbreviations and the window in that region's local time, and
// can be filtered by continent or by standard-time abbreviation.
//
// Fields: "restrictedHours" (flag), "fromTime" and "toTime" (date-times of the two edits;
// readers take their time of day) and "region" (the region's name). With restricted hours
// the page is complete only once the window is one a key can carry: see isValidWindow.
class SelectActiveHoursWizardPage : public QWizardPage {
  Q_OBJECT

public:
  // Item data role under which column 0 keeps the region name.
  static constexpr int RegionNameRole = Qt::UserRole;
  enum Column { RegionColumn, StandardNameColumn, DstNameColumn, ActiveHoursColumn, DurationColumn };

  explicit SelectActiveHoursWizardPage(QWidget *parent = nullptr);
  ~SelectActiveHoursWizardPage() override;

  // Going Back keeps every choice.
  void cleanupPage() override;
  // Unrestricted hours, or a valid window.
  bool isComplete() const override;

  // A window of restricted hours: two valid times of day, the start strictly before the end
  // (windows do not wrap past midnight, and equal times would leave the key unrestricted), and
  // a region.
  static bool isValidWindow(const QTime &from, const QTime &to, const QString &region);

signals:
  void invalidateTableFilter();

private slots:
  void toggleRestrictedHours(bool state);
  void fromTimeChanged(QTime time);
  void toTimeChanged(QTime time);
  void regionChanged(const QString &region);
  void toggleTableFilter(bool state);
  void toggleFilterTableByContinent(bool state);
  void filterTableByContinentActivated(const QString &continent);
  void toggleFilterTableByTimezone(bool state);
  void filterTableByTimezoneActivated(const QString &timezone);

private:
  void fillRegionTable();
  void fillRegionComboBoxes();
  // Columns 3 and 4 of every row from the region and the two times.
  void fillActiveHoursColumns(const QString &region, const QTime &from, const QTime &to);
  // Every column of the table to its contents and title, the sort mark only in the sorted one.
  void fitRegionColumns();
  void showAllRows();
  bool hasRegions() const;
  // Shows why Next is disabled while restricted hours end where they start.
  void updateWindowHint();

  QRadioButton *m_unrestrictedHoursRadioButton;
  QRadioButton *m_restrictedHoursRadioButton;
  QLabel *m_fromLabel;
  QLabel *m_firstLine;
  QLabel *m_secondLine;
  QLabel *m_toLabel;
  QLabel *m_regionLabel;
  QTimeEdit *m_fromTimeEdit;
  QTimeEdit *m_toTimeEdit;
  QComboBox *m_regionComboBox;
  QLabel *m_windowHintLabel;
  QGroupBox *m_filterGroupBox;
  QRadioButton *m_filterByContinentRadioButton;
  QComboBox *m_continentComboBox;
  QRadioButton *m_filterByTimezoneRadioButton;
  QComboBox *m_timezoneComboBox;
  QTableView *m_regionTableView;
  QStandardItemModel *m_regionTableModel;
  QSortFilterProxyModel *m_filterProxy;
};
