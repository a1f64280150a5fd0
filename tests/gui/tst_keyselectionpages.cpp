// The selection pages shared by the key wizards: the active hours page with its region table
// and filters, the document version page against a server answered in-process, and the
// expiration date, passcode and session duration pages. The clock is fixed and TZ is UTC, so
// region times and presets do not depend on the day the test runs.

#include "core/clock.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "wizard/revisionhistorylistwidget.h"
#include "wizard/selectactivehourswizardpage.h"
#include "wizard/selectdocumentversionwizardpage.h"
#include "wizard/selectexpirationdatewizardpage.h"
#include "wizard/selectpasscodewizardpage.h"
#include "wizard/selectsessiondurationwizardpage.h"
#include "core/timezonedatabase.h"

#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSortFilterProxyModel>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QTranslator>
#include <QWizard>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace {

using Zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>;
// initTestCase registers this user in the registry, and versionPreviousListsRevisions expects it
// as the literal 31 inside the request's where clause. Change both together.
constexpr std::uint32_t UserId = 31;
// Passed to the version page by the tests and stamped on each revision the server answers with.
// The expected where clause spells it out as 77, so it cannot change alone.
constexpr std::uint32_t DocumentId = 77;

// The default of noon UTC keeps the calendar date the same in the zones tested here: 12:00 on 15
// January is 07:00 in New York and 23:00 in Sydney, both still the 15th.
boost::posix_time::ptime utc(int year, int month, int day, int hour = 12) {
  return boost::posix_time::ptime(boost::gregorian::date(year, month, day), boost::posix_time::hours(hour));
}

// A wizard holding one page, shown, so that visibility is the real one.
template <class Page, class... Args>
std::pair<std::unique_ptr<QWizard>, Page *> shownPage(Args... args) {
  // The wizard is the page's parent and owns it, so the returned page pointer is valid only as
  // long as the returned unique_ptr. Callers bind both in one structured binding, which keeps the
  // wizard alive to the end of the test.
  auto wizard = std::make_unique<QWizard>();
  auto *page = new Page(wizard.get(), args...);
  wizard->addPage(page);
  wizard->show();
  QCoreApplication::processEvents();
  // Moving the unique_ptr hands over ownership without moving the wizard itself, so the raw page
  // pointer stays good.
  return {std::move(wizard), page};
}

// Finds a descendant at any depth by object name and type. A renamed widget or a wrong type gives
// null, and qFatal then ends the whole test program with the name, instead of a null dereference
// later. QVERIFY is no option here, because it returns without a value and this function has to
// return one.
template <class Widget>
Widget *child(QObject *parent, const char *name) {
  auto *found = parent->findChild<Widget *>(QLatin1String(name));
  if (found == nullptr)
    qFatal("no child %s", name);
  return found;
}

// Looks the region up by the exact text of column 0 and reads another cell of the same row. A
// missing region gives a marker text, so that the caller's comparison fails with a readable
// message rather than a crash.
QString rowText(QStandardItemModel *model, const QString &region, int column) {
  const QList<QStandardItem *> found = model->findItems(region, Qt::MatchExactly, 0);
  return found.isEmpty() ? QStringLiteral("<no row>") : model->item(found.first()->row(), column)->text();
}

// Flattens the recorded prompts to "title: text" in the order they were raised and drops those of
// any other kind. passcodeEntry compares the whole list, so an extra or repeated warning fails a
// row as surely as a missing one.
QStringList warnings() {
  QStringList texts;
  for (const Prompter::Prompt &prompt : Prompter::prompts()) {
    if (prompt.kind == Prompter::Kind::Warning)
      texts.append(prompt.title + QLatin1String(": ") + prompt.text);
  }
  return texts;
}

// Builds a superseded version: the end time is a real date, not the 9999-12-31 maximum that the
// page's request filters out. The end is the same for each revision, so tests tell them apart by
// the start time alone.
Document revision(const std::string &sysStart) {
  Document document;
  document.set_document_id(DocumentId);
  document.set_sys_start(sysStart);
  document.set_sys_end("2021-03-01 00:00:00.000000000000");
  return document;
}

// Answers every request with the same list, in the order given; it neither sorts nor filters, so a
// test must pass the revisions as the server would order them. The list is captured by value
// because the handler runs long after the argument, often a temporary, is gone. An empty list
// serializes to an empty body, which still parses as a reply with no documents.
DirectServer::Handler revisionsHandler(const std::vector<std::string> &sysStarts) {
  return [sysStarts](const DirectServer::Request &) {
    SelectDocumentReply reply;
    for (const std::string &sysStart : sysStarts)
      *reply.add_document() = revision(sysStart);
    DirectServer::Reply answer;
    reply.SerializeToString(&answer.body);
    return answer;
  };
}

}  // namespace

// Each test builds its own wizard, while the clock, the prompter, the registry and the zone
// database are process-wide. init therefore puts the clock, prompter and zones into a known state
// before each row, and a test that needs another state changes it before it builds its page.
class TestKeySelectionPages : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  // Active hours.
  void hoursFreshPage();
  // Qt Test pairs a slot with the one of the same name ending in _data: that one fills the table,
  // then the test runs once per row, with init and cleanup around each run.
  void hoursRestrictedShowsTimesAndTable_data();
  void hoursRestrictedShowsTimesAndTable();
  void hoursUnknownSessionZoneTakesFirstRegion();
  void hoursTimesStayOrdered_data();
  void hoursTimesStayOrdered();
  void hoursCompleteness_data();
  void hoursCompleteness();
  void hoursRegionColumns_data();
  void hoursRegionColumns();
  void hoursDaylightSavingCells_data();
  void hoursDaylightSavingCells();
  void hoursFilters();

  // Document version.
  void versionFreshPage();
  void versionPreviousListsRevisions();
  void versionFallsBackToCurrent_data();
  void versionFallsBackToCurrent();
  void versionSelectionDrivesFields();

  // Expiration date.
  void expirationFreshPage();
  void expirationPresets_data();
  void expirationPresets();
  void expirationSelectThenPreset();

  // Passcode.
  void passcodeFreshPage();
  void passcodeEntry_data();
  void passcodeEntry();

  // Session duration.
  void durationFreshPage();
  void durationToggleKeepsValues();
  void durationRange_data();
  void durationRange();

private:
  void loadZones(bool withRegions, const std::string &session = "America/New_York");
  // Acts on the passcode page: P and N press the two radio buttons, digits type, D deletes,
  // E presses Enter.
  void act(SelectPasscodeWizardPage *page, const QString &actions);

  std::unique_ptr<TemporaryHome> m_home;
  // Installing a translator does not pass ownership, so it has to live as long as the tests need
  // the texts. That is why it is a member and not a local of initTestCase.
  QTranslator m_translator;
};

// Runs once before all tests. If the translation file does not load, the QVERIFY fails here and Qt
// Test skips the test functions, rather than letting each text comparison fail on its own. The
// translator is installed before any page exists, so pages pick up the translated texts as they
// are built.
void TestKeySelectionPages::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  registry()->setUserId(UserId);
}

// Runs before every test and every data row. Reloading the zones each time undoes tests that leave
// the singleton empty or with an unknown session zone, such as
// hoursUnknownSessionZoneTakesFirstRegion.
void TestKeySelectionPages::init() {
  Clock::setFixedTime(utc(2021, 1, 15));
  Prompter::setScripted(true);
  loadZones(true);
}

// Runs after each row even when a check in it failed, so the fixed time and the scripted prompter
// do not outlast a test. The zone database is left as it is, because the next init replaces it.
void TestKeySelectionPages::cleanup() {
  Prompter::setScripted(false);
  Clock::setFixedTime(boost::posix_time::ptime(boost::posix_time::not_a_date_time));
}

// close destroys the singleton and the next instance call makes a new, empty one, so nothing from
// an earlier load survives. Anything still pointing into the old database would dangle, which is
// why this has to run before the page is built. Without regions only the session zone is set and
// the region list stays empty.
void TestKeySelectionPages::loadZones(bool withRegions, const std::string &session) {
  Zones::close();
  if (withRegions)
    Zones::instance()->load(TIMEZONE_CSV);
  Zones::instance()->setTimeZone(session);
}

// --- active hours ---------------------------------------------------------------------------

void TestKeySelectionPages::hoursFreshPage() {
  // With nothing chosen, hours are unrestricted, yet the fields already hold a usable window of
  // 08:00 to 17:00 in the session zone that loadZones set. Other hours tests build on these
  // defaults.
  auto [wizard, page] = shownPage<SelectActiveHoursWizardPage>();
  QCOMPARE(wizard->field("restrictedHours").toBool(), false);
  QCOMPARE(wizard->field("fromTime").toTime(), QTime(8, 0));
  QCOMPARE(wizard->field("toTime").toTime(), QTime(17, 0));
  QCOMPARE(wizard->field("region").toString(), QStringLiteral("America/New_York"));
  QVERIFY(child<QRadioButton>(page, "unrestrictedHoursRadioButton")->isChecked());
  QVERIFY(child<QLabel>(page, "firstLine")->isVisible());
  for (const char *hidden :
       {"fromTimeEdit", "toTimeEdit", "regionComboBox", "secondLine", "filterGroupBox", "regionTableView"})
    QVERIFY2(!child<QWidget>(page, hidden)->isVisible(), hidden);

  // The view shows a filter proxy over a standard item model. Checks on content go to the source
  // model, which holds one row for each region whatever the filter lets through.
  auto *table = child<QTableView>(page, "regionTableView");
  auto *proxy = qobject_cast<QSortFilterProxyModel *>(table->model());
  QVERIFY(proxy != nullptr);
  auto *model = qobject_cast<QStandardItemModel *>(proxy->sourceModel());
  QCOMPARE(model->columnCount(), 5);
  QCOMPARE(model->rowCount(), int(Zones::instance()->database().region_list().size()));
  QStringList headers;
  for (int column = 0; column < 5; ++column)
    headers << model->horizontalHeaderItem(column)->text();
  QCOMPARE(headers, QStringList({"Region", "STZ", "DTZ", "Active Hours", "Duration"}));
  QCOMPARE(model->item(0, 0)->text(), QString::fromStdString(Zones::instance()->database().region_list().front()));
  // Enabled and nothing more: cells can be neither selected nor edited, in line with the view's
  // NoSelection mode. The table only informs; the region is chosen in the combo box.
  QCOMPARE(model->item(0, 0)->flags(), Qt::ItemIsEnabled);
  QCOMPARE(table->selectionMode(), QAbstractItemView::NoSelection);

  auto *continents = child<QComboBox>(page, "continentComboBox");
  QCOMPARE(continents->itemText(0), QStringLiteral("Africa"));
  QCOMPARE(continents->itemText(1), QStringLiteral("America"));
  QCOMPARE(continents->findText("Europe") >= 0, true);
  QStringList continentList;
  for (int i = 0; i < continents->count(); ++i)
    continentList << continents->itemText(i);
  // removeDuplicates returns how many entries it took out, so zero proves that each continent is
  // listed once although many regions share it.
  QCOMPARE(continentList.removeDuplicates(), 0);
  auto *zones = child<QComboBox>(page, "timezoneComboBox");
  QStringList zoneList;
  for (int i = 0; i < zones->count(); ++i)
    zoneList << zones->itemText(i);
  // Sorting a copy and comparing it with the original shows that the box is filled in sorted
  // order. The copy then serves for the duplicate check, which would otherwise alter the list
  // under test.
  QStringList sorted = zoneList;
  sorted.sort();
  QCOMPARE(zoneList, sorted);
  QCOMPARE(sorted.removeDuplicates(), 0);
}

void TestKeySelectionPages::hoursRestrictedShowsTimesAndTable_data() {
  QTest::addColumn<bool>("withRegions");
  QTest::newRow("database with regions") << true;
  QTest::newRow("empty database") << false;
}

void TestKeySelectionPages::hoursRestrictedShowsTimesAndTable() {
  QFETCH(bool, withRegions);
  // init has already loaded the regions, so this second load is what gives the empty row its empty
  // database. It comes before the page is built, because the page fills its boxes and table from
  // the database.
  loadZones(withRegions);
  auto [wizard, page] = shownPage<SelectActiveHoursWizardPage>();
  child<QRadioButton>(page, "restrictedHoursRadioButton")->click();
  QCOMPARE(wizard->field("restrictedHours").toBool(), true);
  for (const char *shown : {"fromTimeEdit", "toTimeEdit", "regionComboBox"})
    QVERIFY2(child<QWidget>(page, shown)->isVisible(), shown);
  // With no regions there is nothing to list, so the table, its filters and the line above stay
  // hidden even for restricted hours. The time editors and the region box appear all the same.
  for (const char *table : {"secondLine", "filterGroupBox", "regionTableView"})
    QCOMPARE(child<QWidget>(page, table)->isVisible(), withRegions);
  if (!withRegions)
    QCOMPARE(wizard->field("region").toString(), QString());

  // 09:30 lies before the default end of 17:00, so the ordering rule leaves it alone. The value
  // has to survive the switch to unrestricted hours, which hides the editors but does not reset
  // them.
  child<QTimeEdit>(page, "fromTimeEdit")->setTime(QTime(9, 30));
  child<QRadioButton>(page, "unrestrictedHoursRadioButton")->click();
  for (const char *hidden : {"fromTimeEdit", "regionComboBox", "filterGroupBox", "regionTableView"})
    QVERIFY2(!child<QWidget>(page, hidden)->isVisible(), hidden);
  QCOMPARE(wizard->field("fromTime").toTime(), QTime(9, 30));
}

void TestKeySelectionPages::hoursUnknownSessionZoneTakesFirstRegion() {
  // A session zone that is not in the region list must not leave the box without a choice; the
  // page falls back to the first region of the database.
  loadZones(true, "Nowhere/Special");
  auto [wizard, page] = shownPage<SelectActiveHoursWizardPage>();
  QCOMPARE(wizard->field("region").toString(),
           QString::fromStdString(Zones::instance()->database().region_list().front()));
}

// Each row starts from the default 08:00 to 17:00 and edits one end. An edit that crosses the
// other end drags it along: From set to 18:00 moves To to 18:00, a duration of 00:00. An edit that
// keeps the order touches nothing else: 09:15 to 17:00 is 07:45, and 08:00 to 23:30 is 15:30.
void TestKeySelectionPages::hoursTimesStayOrdered_data() {
  QTest::addColumn<QString>("changed");
  QTest::addColumn<QTime>("time");
  QTest::addColumn<QTime>("from");
  QTest::addColumn<QTime>("to");
  QTest::addColumn<QString>("duration");
  QTest::newRow("from after to moves to") << "fromTimeEdit" << QTime(18, 0) << QTime(18, 0) << QTime(18, 0) << "00:00";
  QTest::newRow("to before from moves from") << "toTimeEdit" << QTime(7, 0) << QTime(7, 0) << QTime(7, 0) << "00:00";
  QTest::newRow("from inside keeps to") << "fromTimeEdit" << QTime(9, 15) << QTime(9, 15) << QTime(17, 0) << "07:45";
  QTest::newRow("to later keeps from") << "toTimeEdit" << QTime(23, 30) << QTime(8, 0) << QTime(23, 30) << "15:30";
}

void TestKeySelectionPages::hoursTimesStayOrdered() {
  QFETCH(QString, changed);
  QFETCH(QTime, time);
  QFETCH(QTime, from);
  QFETCH(QTime, to);
  QFETCH(QString, duration);
  auto [wizard, page] = shownPage<SelectActiveHoursWizardPage>();
  child<QTimeEdit>(page, changed.toLatin1().constData())->setTime(time);
  QCOMPARE(wizard->field("fromTime").toTime(), from);
  QCOMPARE(wizard->field("toTime").toTime(), to);
  auto *proxy = qobject_cast<QSortFilterProxyModel *>(child<QTableView>(page, "regionTableView")->model());
  auto *model = qobject_cast<QStandardItemModel *>(proxy->sourceModel());
  // Converting the window to another zone shifts both ends by the same amount, so the duration
  // column must read alike in each row, including the half-hour zone.
  for (const char *region : {"America/New_York", "Asia/Tokyo", "Asia/Kolkata"})
    QCOMPARE(rowText(model, region, 4), duration);
}

void TestKeySelectionPages::hoursCompleteness_data() {
  QTest::addColumn<bool>("restricted");
  QTest::addColumn<QTime>("from");  // set after "to", so the page's ordering acts on it
  QTest::addColumn<QTime>("to");
  QTest::addColumn<bool>("region");
  QTest::addColumn<bool>("complete");
  // Uses equal times and no region on purpose: neither may hold the page back while hours are
  // unrestricted.
  QTest::newRow("unrestricted") << false << QTime(8, 0) << QTime(8, 0) << false << true;
  QTest::newRow("a window in a region") << true << QTime(8, 0) << QTime(17, 0) << true << true;
  // The smallest window the rows accept: the page compares with the seconds included, so 08:00:00
  // to 08:00:01 counts as a real window.
  QTest::newRow("one second") << true << QTime(8, 0) << QTime(8, 0, 1) << true << true;
  // Equal ends would leave the key without hours; "To" before "From" ends as equal times.
  QTest::newRow("equal times") << true << QTime(13, 5) << QTime(13, 5) << true << false;
  QTest::newRow("from after to") << true << QTime(18, 0) << QTime(17, 0) << true << false;
  QTest::newRow("no region") << true << QTime(8, 0) << QTime(17, 0) << false << false;
}

// Restricted hours keep Next and Finish back until the window is one a key can carry.
void TestKeySelectionPages::hoursCompleteness() {
  QFETCH(bool, restricted);
  QFETCH(QTime, from);
  QFETCH(QTime, to);
  QFETCH(bool, region);
  QFETCH(bool, complete);
  auto [wizard, page] = shownPage<SelectActiveHoursWizardPage>();
  QVERIFY(page->isComplete());
  // The wizard refreshes its buttons when the page emits completeChanged, so the signal matters as
  // much as the answer of isComplete.
  QSignalSpy changes(page, &QWizardPage::completeChanged);
  child<QRadioButton>(page, restricted ? "restrictedHoursRadioButton" : "unrestrictedHoursRadioButton")->click();
  // In the row "from after to", To becomes 17:00 first and From then goes to 18:00, which pulls To
  // up to 18:00. The window ends as 18:00 to 18:00 and is refused for being empty, not for being
  // reversed.
  child<QTimeEdit>(page, "toTimeEdit")->setTime(to);
  child<QTimeEdit>(page, "fromTimeEdit")->setTime(from);
  // Index -1 clears the choice in the combo box, a state the page does not start in when regions
  // are loaded.
  if (!region)
    child<QComboBox>(page, "regionComboBox")->setCurrentIndex(-1);
  QCOMPARE(page->isComplete(), complete);
  // The wizard has a single page, which makes it the final one, so Finish stands for the button
  // that an incomplete page blocks.
  QCOMPARE(wizard->button(QWizard::FinishButton)->isEnabled(), complete);
  // Holds for rows that end as complete as they began, too. In "a window in a region" the times
  // equal the defaults and only the radio button changes, so the signal has to follow the change
  // of mode itself.
  QVERIFY(!changes.isEmpty());
  // When the times are what holds Next back, the page says so.
  auto *hint = child<QLabel>(page, "windowHintLabel");
  // The hint is about the times only. In the row "no region" the page is incomplete but 08:00 is
  // before 17:00, so the hint stays hidden.
  QCOMPARE(hint->isVisible(), restricted && !(from < to));
  // Compared in rows where the label is hidden as well: the text is fixed and only its visibility
  // changes.
  QCOMPARE(hint->text(), QStringLiteral("The From time must be before the To time: a window that ends where it starts "
                                        "would not restrict the key."));

  // Choosing unrestricted hours again always completes the page.
  child<QRadioButton>(page, "unrestrictedHoursRadioButton")->click();
  QVERIFY(!hint->isVisible());
  QVERIFY(page->isComplete());
  QVERIFY(wizard->button(QWizard::FinishButton)->isEnabled());
}

void TestKeySelectionPages::hoursRegionColumns_data() {
  QTest::addColumn<QString>("chosen");
  QTest::addColumn<QString>("row");
  QTest::addColumn<QString>("hours");
  // 15 January 2021: New York on EST (UTC-5), Sydney on AEDT (UTC+11).
  QTest::newRow("own row") << "America/New_York"
                           << "America/New_York"
                           << "08:00 AM - 05:00 PM";
  // The window is read in the chosen region and shown in the local time of each row. 08:00 to
  // 17:00 in New York is 13:00 to 22:00 UTC, which is London's winter time.
  QTest::newRow("London") << "America/New_York"
                          << "Europe/London"
                          << "01:00 PM - 10:00 PM";
  // At UTC+9 the same window runs from 22:00 to 07:00 the next day. The cell gives only times of
  // day, so the end reads earlier than the start.
  QTest::newRow("Tokyo, past midnight") << "America/New_York"
                                        << "Asia/Tokyo"
                                        << "10:00 PM - 07:00 AM";
  // 13:00 UTC plus 5:30 is 18:30, which catches a conversion that works in whole hours.
  QTest::newRow("half-hour zone") << "America/New_York"
                                  << "Asia/Kolkata"
                                  << "06:30 PM - 03:30 AM";
  QTest::newRow("southern summer") << "America/New_York"
                                   << "Australia/Sydney"
                                   << "12:00 AM - 09:00 AM";
  // The opposite direction: 08:00 in Tokyo is 23:00 UTC of the day before, or 18:00 in New York,
  // and 17:00 is 08:00 UTC, or 03:00. It also shows that changing the region recomputes the table
  // that was filled for the session zone.
  QTest::newRow("region chosen later") << "Asia/Tokyo"
                                       << "America/New_York"
                                       << "06:00 PM - 03:00 AM";
}

void TestKeySelectionPages::hoursRegionColumns() {
  QFETCH(QString, chosen);
  QFETCH(QString, row);
  QFETCH(QString, hours);
  auto [wizard, page] = shownPage<SelectActiveHoursWizardPage>();
  auto *regions = child<QComboBox>(page, "regionComboBox");
  // findText gives -1 for a region that is not listed, and that would clear the box. The field
  // check that follows turns this into a clear failure before any cell is read.
  regions->setCurrentIndex(regions->findText(chosen));
  QCOMPARE(wizard->field("region").toString(), chosen);
  auto *proxy = qobject_cast<QSortFilterProxyModel *>(child<QTableView>(page, "regionTableView")->model());
  auto *model = qobject_cast<QStandardItemModel *>(proxy->sourceModel());
  QCOMPARE(rowText(model, row, 3), hours);
  QCOMPARE(rowText(model, row, 4), QStringLiteral("09:00"));
}

void TestKeySelectionPages::hoursDaylightSavingCells_data() {
  QTest::addColumn<QString>("region");
  QTest::addColumn<QString>("standard");
  QTest::addColumn<QString>("daylight");
  QTest::addColumn<QString>("tip");
  // The tooltip on the daylight cell gives the period for the year of the fixed clock: in 2021 New
  // York changes on 14 March and 7 November. Another fixed year in init would need other dates
  // here.
  QTest::newRow("northern") << "America/New_York"
                            << "EST"
                            << "EDT"
                            << "03/14/21 - 11/07/21";
  QTest::newRow("no daylight saving") << "Asia/Tokyo"
                                      << "JST"
                                      << ""
                                      << "Daylight Saving Time not observed";
  // Sydney's daylight saving runs from October into April, so it has no single span inside one
  // calendar year. The abbreviation is still shown, and the row expects no tooltip.
  QTest::newRow("spans the new year") << "Australia/Sydney"
                                      << "AEST"
                                      << "AEDT"
                                      << "";
}

void TestKeySelectionPages::hoursDaylightSavingCells() {
  QFETCH(QString, region);
  QFETCH(QString, standard);
  QFETCH(QString, daylight);
  QFETCH(QString, tip);
  auto [wizard, page] = shownPage<SelectActiveHoursWizardPage>();
  auto *proxy = qobject_cast<QSortFilterProxyModel *>(child<QTableView>(page, "regionTableView")->model());
  auto *model = qobject_cast<QStandardItemModel *>(proxy->sourceModel());
  // findItems searches column 0 for an exact match by default. The list must not be empty when
  // first is called, so a region named in the rows has to exist in the loaded zone data.
  const int row = model->findItems(region).first()->row();
  QCOMPARE(model->item(row, 0)->data(SelectActiveHoursWizardPage::RegionNameRole).toString(), region);
  QCOMPARE(model->item(row, 1)->text(), standard);
  QCOMPARE(model->item(row, 2)->text(), daylight);
  QCOMPARE(model->item(row, 2)->toolTip(), tip);
}

void TestKeySelectionPages::hoursFilters() {
  auto [wizard, page] = shownPage<SelectActiveHoursWizardPage>();
  // The filter group is hidden while hours are unrestricted, so restricted hours come first, as
  // they would for a user.
  child<QRadioButton>(page, "restrictedHoursRadioButton")->click();
  auto *group = child<QGroupBox>(page, "filterGroupBox");
  auto *byContinent = child<QRadioButton>(page, "filterByContinentRadioButton");
  auto *byZone = child<QRadioButton>(page, "filterByTimezoneRadioButton");
  auto *continents = child<QComboBox>(page, "continentComboBox");
  auto *zones = child<QComboBox>(page, "timezoneComboBox");
  auto *proxy = qobject_cast<QSortFilterProxyModel *>(child<QTableView>(page, "regionTableView")->model());
  const std::vector<std::string> regions = Zones::instance()->database().region_list();
  const int all = int(regions.size());
  int europe = 0;
  int est = 0;
  // The expected counts are worked out from the loaded database rather than written down, so they
  // follow the zone data when it changes. rfind with position 0 matches only at the start and so
  // acts as a prefix test.
  for (const std::string &region : regions) {
    europe += region.rfind("Europe", 0) == 0 ? 1 : 0;
    const std::string standard = Zones::instance()->database().time_zone_from_region(region)->std_zone_abbrev();
    // The zone filter is expected to match part of the abbreviation: "AEST" contains "EST", so
    // eastern Australian regions are counted along with the American ones.
    est += standard.find("EST") != std::string::npos ? 1 : 0;
  }
  // Without at least one match for each filter, the row comparisons further down could pass on an
  // empty table and prove nothing.
  QVERIFY(europe > 0 && est > 0);

  // An unchecked checkable group box disables its children. Checking it enables them but applies
  // no filter yet, because neither radio button is chosen, so all rows remain.
  QVERIFY(!byContinent->isEnabled());
  group->setChecked(true);
  QCOMPARE(proxy->rowCount(), all);
  QVERIFY(!byContinent->isChecked() && !byZone->isChecked());

  continents->setCurrentIndex(continents->findText("Europe"));
  // Qt emits textActivated only when a user picks an entry, not on setCurrentIndex, so the test
  // sends it by hand. The index is set first so that the box already shows the text the signal
  // carries.
  emit continents->textActivated(QStringLiteral("Europe"));
  QVERIFY(byContinent->isChecked());
  QCOMPARE(proxy->rowCount(), europe);
  for (int row = 0; row < proxy->rowCount(); ++row)
    QVERIFY(proxy->index(row, 0).data().toString().startsWith(QLatin1String("Europe")));

  zones->setCurrentIndex(zones->findText("EST"));
  emit zones->textActivated(QStringLiteral("EST"));
  // Picking an entry in a box also chooses the radio button beside it, and the two buttons exclude
  // each other, so the zone filter replaces the continent filter rather than narrowing it.
  QVERIFY(byZone->isChecked());
  QVERIFY(!byContinent->isChecked());
  QCOMPARE(proxy->rowCount(), est);
  // Proves the partial match on the rows themselves: at least one visible row has "AEST" as its
  // standard abbreviation after filtering by "EST".
  bool keepsAest = false;
  for (int row = 0; row < proxy->rowCount(); ++row)
    keepsAest = keepsAest || proxy->index(row, 1).data().toString() == QLatin1String("AEST");
  QVERIFY(keepsAest);

  // Unchecking the group lifts the filter without forgetting it; checking it again brings back the
  // same EST rows.
  group->setChecked(false);
  QCOMPARE(proxy->rowCount(), all);
  group->setChecked(true);
  QCOMPARE(proxy->rowCount(), est);

  // Choosing the radio button alone is enough to switch filters, with no new pick in the box: the
  // continent box still stands at Europe.
  byContinent->click();
  QCOMPARE(proxy->rowCount(), europe);
}

// --- document version -----------------------------------------------------------------------

void TestKeySelectionPages::versionFreshPage() {
  DirectServer server;
  auto [wizard, page] = shownPage<SelectDocumentVersionWizardPage>(DocumentId);
  QCOMPARE(wizard->field("currentVersion").toBool(), true);
  QCOMPARE(wizard->field("previousVersion").toBool(), false);
  QCOMPARE(wizard->field("revisionDateTime").toString(), QString());
  QCOMPARE(wizard->field("revisionSysStart").toString(), QString());
  QVERIFY(!child<RevisionHistoryListWidget>(page, "revisionListWidget")->isVisible());
  QVERIFY(page->selectedRevisionItem() == nullptr);
  // Building and showing the page must not contact the server. The list is fetched only once a
  // previous version is asked for.
  QVERIFY(server.requests().empty());
}

void TestKeySelectionPages::versionPreviousListsRevisions() {
  // The times carry twelve fractional digits and are given newest first, because the handler
  // returns them as they stand while the page asks for descending order.
  DirectServer server(revisionsHandler(
      {"2021-02-03 10:11:12.123456789012", "2021-01-20 08:00:00.000001000000", "2020-12-24 18:30:05.500000000000"}));
  auto [wizard, page] = shownPage<SelectDocumentVersionWizardPage>(DocumentId);
  child<QRadioButton>(page, "previousVersionRadioButton")->click();

  // The request and its answer are complete by the time click returns; there is no waiting and no
  // event loop between the click and the checks.
  QCOMPARE(server.requests().size(), std::size_t(1));
  const DirectServer::Request &sent = server.requests().front();
  QCOMPARE(sent.majorOpcode, int(common::SelectDocument));
  QCOMPARE(sent.minorOpcode, int(common::ListRevisions));
  SelectDocumentRequest request;
  QVERIFY(request.ParseFromString(sent.body));
  QCOMPARE(request.table_name_size(), 1);
  QCOMPARE(request.table_name(0), std::string("vorn_document"));
  SelectDocumentRequest::default_instance();
  DocumentColumns columns;
  columns.set_document_id("document_id");
  columns.set_sys_start("sys_start");
  columns.set_sys_end("sys_end");
  // Comparing the serialized forms covers the whole message, so a column too many fails just as a
  // missing one does.
  QCOMPARE(request.document_columns().SerializeAsString(), columns.SerializeAsString());
  // The range spans the whole history of the table. The where clause then drops the row whose
  // sys_end is the 9999 maximum, which is the version still in force, and so leaves only
  // superseded ones.
  QCOMPARE(request.sql_clauses().for_clause(),
           std::string("system_time FROM '1753-01-01 00:00:00.000000000000' TO '9999-12-31 00:00:00.000000000000'"));
  QCOMPARE(request.sql_clauses().where_clause_size(), 1);
  QCOMPARE(request.sql_clauses().where_clause(0),
           std::string("document_user_id = 31 AND document_id = 77 AND sys_end <> '9999-12-31 00:00:00.000000000000'"));
  QCOMPARE(request.sql_clauses().order_by_clause_size(), 1);
  QCOMPARE(request.sql_clauses().order_by_clause(0), std::string("sys_start DESC"));

  auto *list = child<RevisionHistoryListWidget>(page, "revisionListWidget");
  QVERIFY(list->isVisible());
  QCOMPARE(list->count(), 3);
  // The list shows six fractional digits, cut and not rounded: .123456789012 becomes .123456,
  // where rounding would give .123457. The revisionSysStart field keeps all twelve, so the exact
  // start time is not lost to the shorter display.
  QCOMPARE(list->item(0)->text(), QStringLiteral("2021-02-03 10:11:12.123456"));
  QCOMPARE(list->item(2)->text(), QStringLiteral("2020-12-24 18:30:05.500000"));
  // The newest revision comes first and is selected without any action, so the fields are filled
  // as soon as the list appears.
  QVERIFY(list->item(0)->isSelected());
  QCOMPARE(wizard->field("previousVersion").toBool(), true);
  QCOMPARE(wizard->field("currentVersion").toBool(), false);
  QCOMPARE(wizard->field("revisionDateTime").toString(), QStringLiteral("2021-02-03 10:11:12.123456"));
  QCOMPARE(wizard->field("revisionSysStart").toString(), QStringLiteral("2021-02-03 10:11:12.123456789012"));
  QCOMPARE(page->selectedRevisionItem(), list->item(0));
}

void TestKeySelectionPages::versionFallsBackToCurrent_data() {
  QTest::addColumn<int>("failure");  // 0 no revision, 1 refused connection, 2 unparsable reply
  QTest::newRow("no earlier revision") << 0;
  QTest::newRow("server unreachable") << 1;
  QTest::newRow("reply not a document list") << 2;
}

void TestKeySelectionPages::versionFallsBackToCurrent() {
  QFETCH(int, failure);
  DirectServer server(failure == 2 ? DirectServer::Handler([](const DirectServer::Request &) {
    DirectServer::Reply answer;
    // In the protobuf wire format 0x0a opens a length-delimited field 1, and each 0xff says that
    // another length byte follows. The body ends before the length does, so parsing fails. The
    // explicit size of 4 fixes the length of the body whatever the bytes are.
    answer.body = std::string("\x0a\xff\xff\xff", 4);
    return answer;
  })
                                   : revisionsHandler({}));
  server.setRefuseConnections(failure == 1);
  auto [wizard, page] = shownPage<SelectDocumentVersionWizardPage>(DocumentId);
  child<QRadioButton>(page, "previousVersionRadioButton")->click();
  // All three failures must end alike: the page switches itself back to the current version with
  // the list empty and hidden. It does so silently, since no prompt may be recorded.
  QCOMPARE(wizard->field("currentVersion").toBool(), true);
  QCOMPARE(wizard->field("previousVersion").toBool(), false);
  QVERIFY(!child<RevisionHistoryListWidget>(page, "revisionListWidget")->isVisible());
  QCOMPARE(child<RevisionHistoryListWidget>(page, "revisionListWidget")->count(), 0);
  QVERIFY(Prompter::prompts().isEmpty());
}

void TestKeySelectionPages::versionSelectionDrivesFields() {
  DirectServer server(revisionsHandler({"2021-02-03 10:11:12.123456789012", "2021-01-20 08:00:00.000001000000"}));
  auto [wizard, page] = shownPage<SelectDocumentVersionWizardPage>(DocumentId);
  child<QRadioButton>(page, "previousVersionRadioButton")->click();
  auto *list = child<RevisionHistoryListWidget>(page, "revisionListWidget");
  // Making a row current also selects it, and the fields follow the selection, not the order of
  // the list.
  list->setCurrentRow(1);
  QCOMPARE(wizard->field("revisionDateTime").toString(), QStringLiteral("2021-01-20 08:00:00.000001"));
  QCOMPARE(wizard->field("revisionSysStart").toString(), QStringLiteral("2021-01-20 08:00:00.000001000000"));
  // Deselecting leaves the page on "previous version" with nothing chosen. Both fields must then
  // be empty rather than keep the last revision.
  list->item(1)->setSelected(false);
  QCOMPARE(wizard->field("revisionDateTime").toString(), QString());
  QCOMPARE(wizard->field("revisionSysStart").toString(), QString());
  QVERIFY(page->selectedRevisionItem() == nullptr);

  // Going back to the current version empties the list as well as hiding it, so no old selection
  // can linger in the fields.
  child<QRadioButton>(page, "currentVersionRadioButton")->click();
  QCOMPARE(list->count(), 0);
  QVERIFY(!list->isVisible());
  QCOMPARE(wizard->field("revisionSysStart").toString(), QString());

  // Each choice of a previous version asks again.
  child<QRadioButton>(page, "previousVersionRadioButton")->click();
  // Two requests in total, one for each choice of a previous version: the earlier answer is not
  // reused, and the list holds two entries again, not four.
  QCOMPARE(server.requests().size(), std::size_t(2));
  QCOMPARE(list->count(), 2);
}

// --- expiration date ------------------------------------------------------------------------

void TestKeySelectionPages::expirationFreshPage() {
  auto [wizard, page] = shownPage<SelectExpirationDateWizardPage>();
  auto *calendar = child<QCalendarWidget>(page, "expirationDateCalendar");
  QVERIFY(child<QRadioButton>(page, "OneYearExpirationDate")->isChecked());
  // The one-year preset is active from the start and counts from the fixed date of 15 January
  // 2021. The earliest date offered is the next day, the 16th.
  QCOMPARE(wizard->field("expirationDateCalendar").toDate(), QDate(2022, 1, 15));
  // While a preset is chosen the calendar only displays its date; NoSelection keeps clicks in it
  // from changing the date behind the preset.
  QCOMPARE(calendar->selectionMode(), QCalendarWidget::NoSelection);
  QCOMPARE(calendar->minimumDate(), QDate(2021, 1, 16));
  QCOMPARE(calendar->verticalHeaderFormat(), QCalendarWidget::NoVerticalHeader);
  QVERIFY(calendar->isGridVisible());
}

void TestKeySelectionPages::expirationPresets_data() {
  QTest::addColumn<QDate>("today");
  QTest::addColumn<QString>("button");
  QTest::addColumn<QDate>("expected");
  const QDate day(2021, 1, 15);
  // Weeks add days, while months and years keep the day of the month: three months from 15 January
  // is 15 April, whatever the length of the months between.
  QTest::newRow("1 week") << day << "OneWeekExpirationDate" << QDate(2021, 1, 22);
  QTest::newRow("2 weeks") << day << "TwoWeeksExpirationDate" << QDate(2021, 1, 29);
  QTest::newRow("1 month") << day << "OneMonthExpirationDate" << QDate(2021, 2, 15);
  QTest::newRow("3 months") << day << "ThreeMonthsExpirationDate" << QDate(2021, 4, 15);
  QTest::newRow("6 months") << day << "SixMonthsExpirationDate" << QDate(2021, 7, 15);
  QTest::newRow("9 months") << day << "NineMonthsExpirationDate" << QDate(2021, 10, 15);
  QTest::newRow("2 years") << day << "TwoYearsExpirationDate" << QDate(2023, 1, 15);
  QTest::newRow("3 years") << day << "ThreeYearsExpirationDate" << QDate(2024, 1, 15);
  QTest::newRow("4 years") << day << "FourYearsExpirationDate" << QDate(2025, 1, 15);
  QTest::newRow("5 years") << day << "FiveYearsExpirationDate" << QDate(2026, 1, 15);
  QTest::newRow("10 years") << day << "TenYearsExpirationDate" << QDate(2031, 1, 15);
  // When the target month has no such day, the date falls back to the last one it has: 31 January
  // plus a month gives 28 February, and 29 February 2020 plus a year gives 28 February 2021. It
  // does not run over into March.
  QTest::newRow("month end shortens") << QDate(2021, 1, 31) << "OneMonthExpirationDate" << QDate(2021, 2, 28);
  QTest::newRow("leap day plus a year") << QDate(2020, 2, 29) << "OneYearExpirationDate" << QDate(2021, 2, 28);
  QTest::newRow("week over the year end") << QDate(2021, 12, 28) << "OneWeekExpirationDate" << QDate(2022, 1, 4);
}

void TestKeySelectionPages::expirationPresets() {
  QFETCH(QDate, today);
  QFETCH(QString, button);
  QFETCH(QDate, expected);
  // Replaces the date from init, before the page is built, so that the page's minimum date and its
  // presets count from the row's own day. cleanup and the next init undo it.
  Clock::setFixedTime(utc(today.year(), today.month(), today.day()));
  auto [wizard, page] = shownPage<SelectExpirationDateWizardPage>();
  // Choosing "1 Year" again needs another choice first.
  child<QRadioButton>(page, "SelectExpirationDate")->click();
  child<QRadioButton>(page, button.toLatin1().constData())->click();
  QCOMPARE(wizard->field("expirationDateCalendar").toDate(), expected);
  QCOMPARE(child<QCalendarWidget>(page, "expirationDateCalendar")->selectionMode(), QCalendarWidget::NoSelection);
}

void TestKeySelectionPages::expirationSelectThenPreset() {
  auto [wizard, page] = shownPage<SelectExpirationDateWizardPage>();
  auto *calendar = child<QCalendarWidget>(page, "expirationDateCalendar");
  child<QRadioButton>(page, "OneMonthExpirationDate")->click();
  child<QRadioButton>(page, "SelectExpirationDate")->click();
  QCOMPARE(calendar->selectionMode(), QCalendarWidget::SingleSelection);
  // Switching to free selection starts from the last preset's date, here one month on, and not
  // from today or the one-year default.
  QCOMPARE(calendar->selectedDate(), QDate(2021, 2, 15));
  calendar->setSelectedDate(QDate(2021, 3, 3));
  QCOMPARE(wizard->field("expirationDateCalendar").toDate(), QDate(2021, 3, 3));
  // Never a day before tomorrow.
  calendar->setSelectedDate(QDate(2021, 1, 15));
  QCOMPARE(calendar->selectedDate(), QDate(2021, 1, 16));

  // A preset replaces the hand-picked date and counts from today, not from that date: 15 January
  // plus 14 days is the 29th.
  child<QRadioButton>(page, "TwoWeeksExpirationDate")->click();
  QCOMPARE(wizard->field("expirationDateCalendar").toDate(), QDate(2021, 1, 29));
  QCOMPARE(calendar->selectionMode(), QCalendarWidget::NoSelection);
}

// --- passcode -------------------------------------------------------------------------------

void TestKeySelectionPages::act(SelectPasscodeWizardPage *page, const QString &actions) {
  // Characters are handled one at a time from left to right, and one that matches no branch does
  // nothing.
  for (const QChar action : actions) {
    if (action == QLatin1Char('P')) {
      child<QRadioButton>(page, "passcodeRadioButton")->click();
    } else if (action == QLatin1Char('N')) {
      child<QRadioButton>(page, "noPasscodeRadioButton")->click();
    } else if (action == QLatin1Char('E')) {
      child<QPushButton>(page, "passcode10Button")->click();
    } else if (action == QLatin1Char('D')) {
      child<QPushButton>(page, "passcode12Button")->click();
    } else if (action.isDigit()) {
      // The buttons are numbered by key, not by digit: 1 to 9 match their digits, 10 is Enter, 11
      // is zero and 12 is delete. Zero therefore needs its own mapping.
      const int key = action == QLatin1Char('0') ? 11 : action.digitValue();
      auto *button = child<QPushButton>(page, QStringLiteral("passcode%1Button").arg(key).toLatin1().constData());
      // click works on a hidden button too, so without this check a sequence could type into a
      // keypad no user can see. A failure returns from act only; it is recorded, and the calling
      // test goes on to its own checks.
      QVERIFY2(button->isVisible(), "keypad hidden");
      button->click();
    }
    QCoreApplication::processEvents();
  }
}

void TestKeySelectionPages::passcodeFreshPage() {
  auto [wizard, page] = shownPage<SelectPasscodeWizardPage>();
  QCOMPARE(wizard->field("noPasscode").toBool(), true);
  QCOMPARE(wizard->field("passcode").toString(), QString());
  // The validity flag speaks of a confirmed passcode, so it is false here even though choosing no
  // passcode is a complete answer.
  QCOMPARE(wizard->field("passcodeIsValid").toBool(), false);
  QVERIFY(!child<QLabel>(page, "promptLabel")->isVisible());
  QVERIFY(!child<QLineEdit>(page, "passcodeDisplay")->isVisible());
  for (int key = 1; key <= 12; ++key)
    QVERIFY(!child<QPushButton>(page, QStringLiteral("passcode%1Button").arg(key).toLatin1().constData())->isVisible());
  auto *display = child<QLineEdit>(page, "passcodeDisplay");
  // Password mode masks only what is drawn; text still returns the real digits, and passcodeEntry
  // relies on that. Read-only and without focus, the field takes its input from the keypad and not
  // from the keyboard.
  QCOMPARE(display->echoMode(), QLineEdit::Password);
  QVERIFY(display->isReadOnly());
  QCOMPARE(display->focusPolicy(), Qt::NoFocus);
  QCOMPARE(child<QPushButton>(page, "passcode7Button")->text(), QStringLiteral("7 PQRS"));
  // The digit without letters is padded with spaces to the six characters of labels such as "7
  // PQRS".
  QCOMPARE(child<QPushButton>(page, "passcode1Button")->text(), QStringLiteral("1     "));
}

void TestKeySelectionPages::passcodeEntry_data() {
  QTest::addColumn<QString>("actions");
  QTest::addColumn<QString>("prompt");
  QTest::addColumn<QString>("display");
  QTest::addColumn<bool>("keypadShown");
  QTest::addColumn<QString>("passcode");
  QTest::addColumn<bool>("valid");
  QTest::addColumn<QStringList>("warned");
  const QString enter = QStringLiteral("Please enter a passcode.");
  const QString reenter = QStringLiteral("Please re-enter the passcode.");
  const QString done = QStringLiteral("A passcode has been successfully validated and associated with the key.");
  const QString empty = QStringLiteral("Warning: A passcode cannot be empty.");
  const QString mismatch = QStringLiteral("Warning: The passcodes you entered do not match.");
  QTest::newRow("passcode chosen") << "P" << enter << "" << true << "" << false << QStringList();
  QTest::newRow("typing") << "P1234567890" << enter << "1234567890" << true << "" << false << QStringList();
  QTest::newRow("empty entry refused") << "PE" << enter << "" << true << "" << false << QStringList{empty};
  // Typing 1, 2, 3 gives "123", delete leaves "12", and the 4 makes "124". Delete on an empty
  // display does nothing, as the next row shows.
  QTest::newRow("delete then digit") << "P123D4" << enter << "124" << true << "" << false << QStringList();
  QTest::newRow("delete on empty display") << "PDD5" << enter << "5" << true << "" << false << QStringList();
  // The first Enter already stores the entry in the passcode field and clears the display for the
  // second one, while the flag stays false. A reader of the fields must check passcodeIsValid and
  // not merely that passcode has a value.
  QTest::newRow("first entry kept") << "P123D4E" << reenter << "" << true << "124" << false << QStringList();
  QTest::newRow("confirmed") << "P123D4E124E" << done << "" << false << "124" << true << QStringList();
  // A mismatch keeps the first entry, "12", and asks only for the confirmation again, so the
  // retyped row succeeds with one more correct entry.
  QTest::newRow("mismatch asks again") << "P12E13E" << reenter << "" << true << "12" << false << QStringList{mismatch};
  // An empty confirmation is reported as a mismatch; the warning about an empty passcode belongs
  // to the first entry.
  QTest::newRow("empty confirmation") << "P12EE" << reenter << "" << true << "12" << false << QStringList{mismatch};
  QTest::newRow("retyped after mismatch")
      << "P12E13E12E" << done << "" << false << "12" << true << QStringList{mismatch};
  // For rows that end in N the prompt and display columns are not compared, because both widgets
  // are hidden. What counts there is that the stored passcode and its flag are cleared.
  QTest::newRow("no passcode after confirmed") << "P12E12EN" << done << "" << false << "" << false << QStringList();
  QTest::newRow("chosen again starts over") << "P12E12ENP" << enter << "" << true << "" << false << QStringList();
  QTest::newRow("back mid entry clears display") << "P12NP" << enter << "" << true << "" << false << QStringList();
}

void TestKeySelectionPages::passcodeEntry() {
  QFETCH(QString, actions);
  QFETCH(QString, prompt);
  QFETCH(QString, display);
  QFETCH(bool, keypadShown);
  QFETCH(QString, passcode);
  QFETCH(bool, valid);
  QFETCH(QStringList, warned);
  auto [wizard, page] = shownPage<SelectPasscodeWizardPage>();
  act(page, actions);
  // The last action decides the mode, and the rows that return to no passcode all end in N.
  const bool noPasscode = actions.endsWith(QLatin1Char('N'));
  QCOMPARE(wizard->field("noPasscode").toBool(), noPasscode);
  QCOMPARE(wizard->field("passcode").toString(), passcode);
  QCOMPARE(wizard->field("passcodeIsValid").toBool(), valid);
  QCOMPARE(warnings(), warned);
  // The keypad is hidden in two cases: without a passcode, and after a successful confirmation,
  // when only the prompt with the success message stays.
  QCOMPARE(child<QPushButton>(page, "passcode5Button")->isVisible(), keypadShown && !noPasscode);
  QCOMPARE(child<QLineEdit>(page, "passcodeDisplay")->isVisible(), keypadShown && !noPasscode);
  QCOMPARE(child<QLabel>(page, "promptLabel")->isVisible(), !noPasscode);
  if (!noPasscode) {
    QCOMPARE(child<QLabel>(page, "promptLabel")->text(), prompt);
    if (keypadShown)
      QCOMPARE(child<QLineEdit>(page, "passcodeDisplay")->text(), display);
  }
}

// --- session duration -----------------------------------------------------------------------

void TestKeySelectionPages::durationFreshPage() {
  auto [wizard, page] = shownPage<SelectSessionDurationWizardPage>();
  QCOMPARE(wizard->field("restrictedDuration").toBool(), false);
  QCOMPARE(wizard->field("durationSpinBox").toInt(), 60);
  // The field carries the index of the unit, not its text: 0 is minutes and 1 is hours. The
  // default is thus 60 minutes.
  QCOMPARE(wizard->field("durationComboBox").toInt(), 0);
  QVERIFY(child<QRadioButton>(page, "unrestrictedDurationRadioButton")->isChecked());
  for (const char *hidden : {"durationLabel", "unitsLabel", "durationSpinBox", "durationComboBox"})
    QVERIFY2(!child<QWidget>(page, hidden)->isVisible(), hidden);
  auto *units = child<QComboBox>(page, "durationComboBox");
  QCOMPARE(units->count(), 2);
  QCOMPARE(units->itemText(0), QStringLiteral("Minutes"));
  QCOMPARE(units->itemText(1), QStringLiteral("Hours"));
}

void TestKeySelectionPages::durationToggleKeepsValues() {
  auto [wizard, page] = shownPage<SelectSessionDurationWizardPage>();
  child<QRadioButton>(page, "restrictedDurationRadioButton")->click();
  for (const char *shown : {"durationLabel", "unitsLabel", "durationSpinBox", "durationComboBox"})
    QVERIFY2(child<QWidget>(page, shown)->isVisible(), shown);
  // Both values differ from the defaults of 60 and index 0, so the checks at the end tell kept
  // values from reset ones. Code that reads the fields must look at restrictedDuration first,
  // since the number stays set when it does not apply.
  child<QSpinBox>(page, "durationSpinBox")->setValue(90);
  child<QComboBox>(page, "durationComboBox")->setCurrentIndex(1);
  child<QRadioButton>(page, "unrestrictedDurationRadioButton")->click();
  QVERIFY(!child<QWidget>(page, "durationSpinBox")->isVisible());
  QCOMPARE(wizard->field("restrictedDuration").toBool(), false);
  QCOMPARE(wizard->field("durationSpinBox").toInt(), 90);
  QCOMPARE(wizard->field("durationComboBox").toInt(), 1);
}

void TestKeySelectionPages::durationRange_data() {
  QTest::addColumn<int>("unit");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<int>("expected");
  // Zero is below the minimum, so on Enter the box goes back to its previous value, the default
  // 60.
  QTest::newRow("minutes, zero refused") << 0 << "0" << 60;
  QTest::newRow("hours, zero refused") << 1 << "0" << 60;
  // The limit is a plain number shared by both units: choosing hours neither rescales nor lowers
  // it.
  QTest::newRow("minutes, upper limit") << 0 << "28800" << 28800;
  QTest::newRow("hours, upper limit") << 1 << "28800" << 28800;
  // The box refuses a keystroke that would pass the maximum. After "2880" the final 1 would make
  // 28801, so it is dropped and 2880 remains; in the same way "99999" stops at 9999.
  QTest::newRow("minutes, above refused") << 0 << "28801" << 2880;
  QTest::newRow("hours, above refused") << 1 << "99999" << 9999;
  QTest::newRow("lowest") << 0 << "1" << 1;
}

void TestKeySelectionPages::durationRange() {
  QFETCH(int, unit);
  QFETCH(QString, typed);
  QFETCH(int, expected);
  auto [wizard, page] = shownPage<SelectSessionDurationWizardPage>();
  child<QRadioButton>(page, "restrictedDurationRadioButton")->click();
  child<QComboBox>(page, "durationComboBox")->setCurrentIndex(unit);
  auto *spin = child<QSpinBox>(page, "durationSpinBox");
  spin->setFocus();
  // Selecting the whole text makes the first typed digit replace the default; otherwise the keys
  // would be added to the existing 60.
  spin->selectAll();
  QTest::keyClicks(spin, typed);
  // The typed text goes through the box's own validation, and Enter settles it, which is when an
  // unacceptable text such as "0" is replaced. Calling setValue would bypass this path.
  QTest::keyClick(spin, Qt::Key_Enter);
  spin->clearFocus();
  QCOMPARE(wizard->field("durationSpinBox").toInt(), expected);
}

// Generates main with the application object that widgets need. The moc output is included after
// it because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestKeySelectionPages)
#include "tst_keyselectionpages.moc"
