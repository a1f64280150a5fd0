/*
 * Lets the user choose between unrestricted hours and a daily window of two times in a region, and
 * shows that window in a table with one row per known region. The constructor fills the table and
 * the combo boxes from the time zone database before it connects any signal. After that, a change
 * of time or region runs fillActiveHoursColumns, which rewrites the rows of the source model,
 * while the filter controls act only on the proxy between model and view. The choice leaves the
 * page through the fields "restrictedHours", "fromTime", "toTime" and "region".
 */
#include "selectactivehourswizardpage.h"

#include "core/regiontime.h"
#include "core/timezonedatabase.h"
#include "gui/lib/columnwidths.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWizard>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The one source of region names for the table, the combo boxes and hasRegions(); each call asks
// the database again and returns a list of its own.
std::vector<std::string> regionNames() {
  return ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database().region_list();
}

QLabel *separatorLine(QWidget *parent) {
  auto *line = new QLabel(parent);
  line->setFrameStyle(QFrame::HLine | QFrame::Raised);
  return line;
}

// A mnemonic in the label's text moves the focus to the buddy, which must exist before the label
// is made.
QLabel *buddyLabel(const QString &text, QWidget *buddy, QWidget *parent) {
  auto *label = new QLabel(text, parent);
  label->setAlignment(Qt::AlignVCenter);
  label->setBuddy(buddy);
  return label;
}

// A cell the user can neither select nor edit.
QStandardItem *readOnlyItem(const QString &text) {
  auto *item = new QStandardItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  return item;
}

}  // namespace

// Radio buttons with the same parent exclude each other. The two for the hours belong to the page
// and the two for the filter to the group box, so they form two independent pairs.
SelectActiveHoursWizardPage::SelectActiveHoursWizardPage(QWidget *parent)
    : QWizardPage(parent),
      m_unrestrictedHoursRadioButton(
          new QRadioButton(QCoreApplication::translate("QWizardPage", "UnrestrictedHours"), this)),
      m_restrictedHoursRadioButton(
          new QRadioButton(QCoreApplication::translate("QWizardPage", "RestrictedHours"), this)),
      m_fromLabel(nullptr),
      m_firstLine(separatorLine(this)),
      m_secondLine(separatorLine(this)),
      m_toLabel(nullptr),
      m_regionLabel(nullptr),
      m_fromTimeEdit(new QTimeEdit(this)),
      m_toTimeEdit(new QTimeEdit(this)),
      m_regionComboBox(new QComboBox(this)),
      m_windowHintLabel(new QLabel(QCoreApplication::translate("QWizardPage", "ActiveHoursFromNotBeforeTo"), this)),
      m_filterGroupBox(new QGroupBox(tr("TableFilterGroupBoxTitle"), this)),
      m_filterByContinentRadioButton(new QRadioButton(tr("FilterTableByContinent"), m_filterGroupBox)),
      m_continentComboBox(new QComboBox(m_filterGroupBox)),
      m_filterByTimezoneRadioButton(new QRadioButton(tr("FilterTableByTimezone"), m_filterGroupBox)),
      m_timezoneComboBox(new QComboBox(m_filterGroupBox)),
      m_regionTableView(new QTableView(this)),
      m_regionTableModel(new QStandardItemModel(0, 3, this)),
      m_filterProxy(new QSortFilterProxyModel(this)) {
  // The labels start as nullptr in the initializer list and are made here, once the widgets they
  // are buddies of exist.
  m_fromLabel = buddyLabel(QCoreApplication::translate("QWizardPage", "From"), m_fromTimeEdit, this);
  m_toLabel = buddyLabel(QCoreApplication::translate("QWizardPage", "To"), m_toTimeEdit, this);
  m_regionLabel = buddyLabel(QCoreApplication::translate("QWizardPage", "Region"), m_regionComboBox, this);

  setTitle(QCoreApplication::translate("QWizardPage", "SelectActiveHoursWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectActiveHoursWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/clock.png")));

  m_unrestrictedHoursRadioButton->setObjectName(QStringLiteral("unrestrictedHoursRadioButton"));
  m_restrictedHoursRadioButton->setObjectName(QStringLiteral("restrictedHoursRadioButton"));
  m_fromTimeEdit->setObjectName(QStringLiteral("fromTimeEdit"));
  m_toTimeEdit->setObjectName(QStringLiteral("toTimeEdit"));
  m_regionComboBox->setObjectName(QStringLiteral("regionComboBox"));
  m_windowHintLabel->setObjectName(QStringLiteral("windowHintLabel"));
  m_windowHintLabel->setWordWrap(true);
  m_filterGroupBox->setObjectName(QStringLiteral("filterGroupBox"));
  m_filterByContinentRadioButton->setObjectName(QStringLiteral("filterByContinentRadioButton"));
  m_continentComboBox->setObjectName(QStringLiteral("continentComboBox"));
  m_filterByTimezoneRadioButton->setObjectName(QStringLiteral("filterByTimezoneRadioButton"));
  m_timezoneComboBox->setObjectName(QStringLiteral("timezoneComboBox"));
  m_regionTableView->setObjectName(QStringLiteral("regionTableView"));
  m_firstLine->setObjectName(QStringLiteral("firstLine"));
  m_secondLine->setObjectName(QStringLiteral("secondLine"));

  auto *timeRow = new QHBoxLayout;
  timeRow->addWidget(m_fromLabel);
  timeRow->addWidget(m_fromTimeEdit);
  timeRow->addWidget(m_toLabel);
  timeRow->addWidget(m_toTimeEdit);
  timeRow->addWidget(m_regionLabel);
  timeRow->addWidget(m_regionComboBox);
  timeRow->addStretch();

  m_filterGroupBox->setFlat(false);
  m_filterGroupBox->setCheckable(true);
  // Unchecked before toggled is connected, so no filter runs during construction; an unchecked
  // group box also keeps the controls inside it disabled.
  m_filterGroupBox->setChecked(false);
  auto *filterRow = new QHBoxLayout(m_filterGroupBox);
  filterRow->addWidget(m_filterByContinentRadioButton);
  filterRow->addWidget(m_continentComboBox);
  filterRow->addWidget(m_filterByTimezoneRadioButton);
  filterRow->addWidget(m_timezoneComboBox);
  filterRow->addStretch();

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_unrestrictedHoursRadioButton);
  layout->addWidget(m_restrictedHoursRadioButton);
  layout->addWidget(m_firstLine);
  layout->addLayout(timeRow);
  layout->addWidget(m_windowHintLabel);
  layout->addWidget(m_secondLine);
  layout->addWidget(m_filterGroupBox);
  layout->addWidget(m_regionTableView);

  m_unrestrictedHoursRadioButton->setChecked(true);
  m_fromTimeEdit->setTime(QTime(8, 0));
  m_toTimeEdit->setTime(QTime(17, 0));

  // Without a property name QWizard takes its default for the widget class: "checked" for the
  // radio button and "dateTime" for the time edits, so "fromTime" and "toTime" hold a QDateTime of
  // which the time part counts.
  registerField(QStringLiteral("restrictedHours"), m_restrictedHoursRadioButton);
  registerField(QStringLiteral("fromTime"), m_fromTimeEdit);
  registerField(QStringLiteral("toTime"), m_toTimeEdit);
  // The default property of a combo box is its index; naming "currentText" makes the field hold
  // the region's name instead.
  registerField(QStringLiteral("region"), m_regionComboBox, "currentText");

  // Both fills come before the connects below, since selecting the current region would otherwise
  // already run regionChanged. The rows must also exist before fillActiveHoursColumns writes into
  // them.
  fillRegionTable();
  fillRegionComboBoxes();

  m_regionTableView->setSelectionMode(QAbstractItemView::NoSelection);
  m_regionTableView->setSortingEnabled(true);
  m_regionTableView->verticalHeader()->hide();
  m_regionTableView->hide();
  // The view sees only the proxy. Sorting and filtering rearrange the proxy's rows, while the
  // source model keeps its own, so the code can go through all regions by row number whatever the
  // table shows.
  m_filterProxy->setSourceModel(m_regionTableModel);
  m_regionTableView->setModel(m_filterProxy);

  fillActiveHoursColumns(m_regionComboBox->currentText(), m_fromTimeEdit->time(), m_toTimeEdit->time());

  // A direct connection within one thread: the proxy is invalidated before the emit returns, so
  // the lines after each emit already work on the refreshed proxy.
  connect(this, &SelectActiveHoursWizardPage::invalidateTableFilter, m_filterProxy, &QSortFilterProxyModel::invalidate);
  // The column sorted by shows the sort mark: it makes room for it.
  connect(m_regionTableView->horizontalHeader(), &QHeaderView::sortIndicatorChanged, this,
          &SelectActiveHoursWizardPage::fitRegionColumns);
  connect(m_restrictedHoursRadioButton, &QRadioButton::toggled, this,
          &SelectActiveHoursWizardPage::toggleRestrictedHours);
  connect(m_fromTimeEdit, &QTimeEdit::timeChanged, this, &SelectActiveHoursWizardPage::fromTimeChanged);
  connect(m_toTimeEdit, &QTimeEdit::timeChanged, this, &SelectActiveHoursWizardPage::toTimeChanged);
  // The combo box is not editable: its text changes exactly when its entry does.
  connect(m_regionComboBox, &QComboBox::currentTextChanged, this, &SelectActiveHoursWizardPage::regionChanged);
  connect(m_filterGroupBox, &QGroupBox::toggled, this, &SelectActiveHoursWizardPage::toggleTableFilter);
  connect(m_filterByContinentRadioButton, &QRadioButton::toggled, this,
          &SelectActiveHoursWizardPage::toggleFilterTableByContinent);
  // textActivated is emitted only when the user picks an entry, not when code fills the box or
  // changes its index.
  connect(m_continentComboBox, &QComboBox::textActivated, this,
          &SelectActiveHoursWizardPage::filterTableByContinentActivated);
  connect(m_filterByTimezoneRadioButton, &QRadioButton::toggled, this,
          &SelectActiveHoursWizardPage::toggleFilterTableByTimezone);
  connect(m_timezoneComboBox, &QComboBox::textActivated, this,
          &SelectActiveHoursWizardPage::filterTableByTimezoneActivated);

  // The page starts with unrestricted hours, so everything that belongs to a window is hidden. An
  // explicit hide() lasts when the page itself is shown; toggleRestrictedHours brings the widgets
  // back.
  for (QWidget *widget : std::initializer_list<QWidget *>{
           m_fromLabel, m_toLabel, m_regionLabel, m_fromTimeEdit, m_toTimeEdit, m_regionComboBox, m_secondLine,
           m_filterGroupBox, m_filterByContinentRadioButton, m_continentComboBox, m_filterByTimezoneRadioButton,
           m_timezoneComboBox, m_regionTableView, m_windowHintLabel})
    widget->hide();
  m_firstLine->show();
}

SelectActiveHoursWizardPage::~SelectActiveHoursWizardPage() = default;

// The base version would put the registered fields back to their initial values; doing nothing
// keeps the window when the user goes Back.
void SelectActiveHoursWizardPage::cleanupPage() {}

// The start must lie strictly before the end on the same day: 08:00 to 17:00 is valid, 08:00 to
// 08:00 is not, and neither is 22:00 to 06:00, which would run past midnight. With no regions in
// the combo box the name is empty and no window is valid.
bool SelectActiveHoursWizardPage::isValidWindow(const QTime &from, const QTime &to, const QString &region) {
  return from.isValid() && to.isValid() && from < to && !region.isEmpty();
}

// Unrestricted hours are complete whatever the hidden time edits hold. Every slot that changes an
// input of this test emits completeChanged(), because QWizard asks again only then.
bool SelectActiveHoursWizardPage::isComplete() const {
  return !m_restrictedHoursRadioButton->isChecked() ||
         isValidWindow(m_fromTimeEdit->time(), m_toTimeEdit->time(), m_regionComboBox->currentText());
}

// Looks at the times only, not at the region. As the time slots move the other edit along, the
// case left to explain is two equal times.
void SelectActiveHoursWizardPage::updateWindowHint() {
  m_windowHintLabel->setVisible(m_restrictedHoursRadioButton->isChecked() &&
                                !(m_fromTimeEdit->time() < m_toTimeEdit->time()));
}

bool SelectActiveHoursWizardPage::hasRegions() const { return !regionNames().empty(); }

// One row per region. Name, standard name and daylight saving name are filled once here; the last
// two columns stay empty until fillActiveHoursColumns writes them.
void SelectActiveHoursWizardPage::fillRegionTable() {
  m_regionTableModel->setHorizontalHeaderItem(RegionColumn, new QStandardItem(QObject::tr("Region")));
  m_regionTableModel->setHorizontalHeaderItem(StandardNameColumn, new QStandardItem(QObject::tr("STZ")));
  m_regionTableModel->setHorizontalHeaderItem(DstNameColumn, new QStandardItem(QObject::tr("DTZ")));
  m_regionTableModel->setHorizontalHeaderItem(ActiveHoursColumn, new QStandardItem(QObject::tr("ActiveHours")));
  m_regionTableModel->setHorizontalHeaderItem(DurationColumn, new QStandardItem(QObject::tr("Duration")));

  for (const std::string &name : regionNames()) {
    const TimeZoneRegion region(name);
    const QString regionName = QString::fromStdString(name);
    QStandardItem *nameItem = readOnlyItem(regionName);
    // The name is kept under a role of its own, so that the later lookup of the row's region does
    // not depend on the displayed text.
    nameItem->setData(regionName, RegionNameRole);
    QStandardItem *dstItem = readOnlyItem(QString::fromStdString(region.dstName()));
    dstItem->setToolTip(region.hasDst() ? QString::fromStdString(region.dstPeriodText()) : tr("DSTNotObserved"));
    // appendRow places the items from column 0 on, so their order here must agree with the column
    // constants used for the headers.
    m_regionTableModel->appendRow({nameItem, readOnlyItem(QString::fromStdString(region.standardName())), dstItem,
                                   readOnlyItem(QString()), readOnlyItem(QString())});
  }
}

void SelectActiveHoursWizardPage::fillRegionComboBoxes() {
  const std::vector<std::string> names = regionNames();
  QStringList continents;
  std::vector<std::string> standardNames;
  for (const std::string &name : names) {
    m_regionComboBox->addItem(QString::fromStdString(name));
    // The part before the first slash: "Europe/Berlin" gives "Europe". A name without a slash,
    // such as "UTC", makes find() return npos, and substr() then takes the whole name.
    const QString continent = QString::fromStdString(name.substr(0, name.find('/')));
    // Compares with the last continent only, which is enough as long as the names of one continent
    // stand together in the list.
    if (continents.isEmpty() || continents.last() != continent)
      continents.append(continent);
    standardNames.push_back(TimeZoneRegion(name).standardName());
  }
  if (!names.empty()) {
    // Preselects the region that the time zone database names as its own, or the first entry when
    // the list does not contain it (findText gives -1).
    const QString current =
        QString::fromStdString(ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->timeZoneName());
    const int index = m_regionComboBox->findText(current, Qt::MatchExactly | Qt::MatchCaseSensitive);
    m_regionComboBox->setCurrentIndex(index >= 0 ? index : 0);
  }
  m_continentComboBox->addItems(continents);

  // std::unique removes only equal neighbours, so the names are sorted first: CET, EET, CET
  // becomes CET, CET, EET and then CET, EET. Many regions share a standard name, and each is
  // offered once.
  std::sort(standardNames.begin(), standardNames.end());
  standardNames.erase(std::unique(standardNames.begin(), standardNames.end()), standardNames.end());
  for (const std::string &standardName : standardNames)
    m_timezoneComboBox->addItem(QString::fromStdString(standardName));
}

// Takes the window as times of the chosen region and writes into each row the same window as text
// for that row's region. It goes through the source model, so rows hidden by the filter are up to
// date when they appear again.
void SelectActiveHoursWizardPage::fillActiveHoursColumns(const QString &region, const QTime &from, const QTime &to) {
  // Without regions the combo box is empty, and no TimeZoneRegion is built from an empty name;
  // only the columns are fitted.
  if (hasRegions()) {
    const TimeZoneRegion chosen(region.toStdString());
    const RegionTime fromTime(from.hour(), from.minute(), from.second(), chosen);
    const RegionTime toTime(to.hour(), to.minute(), to.second(), chosen);
    // The length depends on the chosen times and region alone, so it is worked out once and
    // written into every row.
    const QString length = QString::fromStdString(fromTime.text24(toTime));
    for (int row = 0; row < m_regionTableModel->rowCount(); ++row) {
      const QString rowName = m_regionTableModel->item(row, RegionColumn)->data(RegionNameRole).toString();
      const TimeZoneRegion rowRegion(rowName.toStdString());
      m_regionTableModel->item(row, ActiveHoursColumn)
          ->setText(QStringLiteral("%1 - %2").arg(QString::fromStdString(fromTime.text12(rowRegion)),
                                                  QString::fromStdString(toTime.text12(rowRegion))));
      m_regionTableModel->item(row, DurationColumn)->setText(length);
    }
  }
  // The new texts can be wider or narrower than the old ones, so the widths are fitted after all
  // rows are written.
  fitRegionColumns();
}

void SelectActiveHoursWizardPage::fitRegionColumns() {
  resizeColumnsToContents(m_regionTableView, m_regionTableView->horizontalHeader());
}

// Runs on both changes of the restricted radio button: checking it shows the window's controls,
// choosing unrestricted hours hides them. The widgets keep their values while hidden, so switching
// back restores the same window.
void SelectActiveHoursWizardPage::toggleRestrictedHours(bool state) {
  for (QWidget *widget : std::initializer_list<QWidget *>{m_fromLabel, m_toLabel, m_regionLabel, m_fromTimeEdit,
                                                          m_toTimeEdit, m_regionComboBox})
    widget->setVisible(state);
  updateWindowHint();
  // Makes the wizard ask isComplete() again: an invalid window no longer counts once the hours are
  // unrestricted.
  emit completeChanged();
  // With no regions the table would be empty and the filter without entries, so these widgets stay
  // hidden; the time controls above follow the state in any case.
  if (!hasRegions())
    return;
  for (QWidget *widget : std::initializer_list<QWidget *>{
           m_secondLine, m_filterGroupBox, m_filterByContinentRadioButton, m_continentComboBox,
           m_filterByTimezoneRadioButton, m_timezoneComboBox, m_regionTableView})
    widget->setVisible(state);
}

// Keeps the end from lying before the start by moving it along. With 08:00 to 17:00, setting the
// start to 18:00 sets the end to 18:00 too; this runs toTimeChanged, which finds 18:00 not before
// 18:00 and moves nothing, so the two slots cannot call each other endlessly. The window is then
// 18:00 to 18:00, which is incomplete and shows the hint until the user sets a later end.
void SelectActiveHoursWizardPage::fromTimeChanged(QTime time) {
  if (m_toTimeEdit->time() < time)
    m_toTimeEdit->setTime(time);
  fillActiveHoursColumns(m_regionComboBox->currentText(), m_fromTimeEdit->time(), m_toTimeEdit->time());
  updateWindowHint();
  emit completeChanged();
}

// The mirror of fromTimeChanged: with a start of 08:00, an end of 07:00 pulls the start back to
// 07:00. The strict comparison ends the exchange between the two slots as soon as the times are
// equal.
void SelectActiveHoursWizardPage::toTimeChanged(QTime time) {
  if (time < m_fromTimeEdit->time())
    m_fromTimeEdit->setTime(time);
  fillActiveHoursColumns(m_regionComboBox->currentText(), m_fromTimeEdit->time(), m_toTimeEdit->time());
  updateWindowHint();
  emit completeChanged();
}

// The hint depends on the times alone and needs no update here, but completeness also depends on
// the region's name.
void SelectActiveHoursWizardPage::regionChanged(const QString &region) {
  fillActiveHoursColumns(region, m_fromTimeEdit->time(), m_toTimeEdit->time());
  emit completeChanged();
}

// The wildcard matches any text. The key column is set back as well, since the time zone filter
// leaves it on the standard names.
void SelectActiveHoursWizardPage::showAllRows() {
  m_filterProxy->setFilterKeyColumn(RegionColumn);
  m_filterProxy->setFilterWildcard(QStringLiteral("*"));
}

// Starts from the full table in both directions. Switching off ends there; switching on applies
// the filter whose radio button is checked, with the entry its combo box shows.
void SelectActiveHoursWizardPage::toggleTableFilter(bool state) {
  emit invalidateTableFilter();
  showAllRows();
  if (!state)
    return;
  // Neither radio button is checked at first, and then the table keeps all its rows until the user
  // picks a filter.
  if (m_filterByContinentRadioButton->isChecked())
    filterTableByContinentActivated(m_continentComboBox->currentText());
  else if (m_filterByTimezoneRadioButton->isChecked())
    filterTableByTimezoneActivated(m_timezoneComboBox->currentText());
}

// Reached from the combo box, the radio button and the group box. The expression is anchored at
// the start of the region name, so "Europe" keeps "Europe/Berlin" and drops a name that merely
// contains the word further on.
void SelectActiveHoursWizardPage::filterTableByContinentActivated(const QString &continent) {
  // Picking an entry also chooses this kind of filter. If the button was unchecked, its toggled
  // signal runs this method once more from within, and the other button's slot shows all rows; so
  // this call must come before the filter is set.
  m_filterByContinentRadioButton->setChecked(true);
  emit invalidateTableFilter();
  m_filterProxy->setFilterKeyColumn(RegionColumn);
  // The continent is matched as it is written, whatever characters it holds.
  m_filterProxy->setFilterRegularExpression(
      QRegularExpression(QStringLiteral("^%1").arg(QRegularExpression::escape(continent))));
  fitRegionColumns();
}

// Changing from one filter to the other runs both toggle slots. Qt unchecks the old button before
// the new one emits toggled, so the old filter is cleared first and the new one stays in force.
void SelectActiveHoursWizardPage::toggleFilterTableByContinent(bool state) {
  if (state) {
    filterTableByContinentActivated(m_continentComboBox->currentText());
    return;
  }
  emit invalidateTableFilter();
  showAllRows();
}

// Same course as filterTableByContinentActivated, but on the column of standard names and with the
// text taken literally. The button is checked first here too, because the signals it sets off
// replace the filter.
void SelectActiveHoursWizardPage::filterTableByTimezoneActivated(const QString &timezone) {
  m_filterByTimezoneRadioButton->setChecked(true);
  emit invalidateTableFilter();
  m_filterProxy->setFilterKeyColumn(StandardNameColumn);
  m_filterProxy->setFilterFixedString(timezone);
  fitRegionColumns();
}

// The counterpart of toggleFilterTableByContinent: checking applies the entry shown in the combo
// box, unchecking gives all rows back so that the other filter starts from the full table.
void SelectActiveHoursWizardPage::toggleFilterTableByTimezone(bool state) {
  if (state) {
    filterTableByTimezoneActivated(m_timezoneComboBox->currentText());
    return;
  }
  emit invalidateTableFilter();
  showAllRows();
}
