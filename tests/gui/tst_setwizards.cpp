// The five set wizards of the keyring windows: their pages and texts, the confirmation text
// each builds from the choice on its selection page (rebuilt on every entry), whether Finish is
// available, and the getters the keyring windows read. Names from records are shown as
// written, never as markup. The clock is fixed and TZ is UTC.

#include "core/clock.h"
#include "network/cryptographer.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "wizard/revisionhistorylistwidget.h"
#include "wizard/setactivehourswizard.h"
#include "wizard/setdocumentversionwizard.h"
#include "wizard/setexpirationdatewizard.h"
#include "wizard/setpasscodewizard.h"
#include "wizard/setsessiondurationwizard.h"
#include "core/timezonedatabase.h"

#include "selectdocumentreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>
#include <QTimeEdit>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

using Zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>;

// Both names are written out inside the expected texts of the data rows, so changing one here
// means changing it there.
const QString Item = QStringLiteral("Plans");
const QString Holder = QStringLiteral("Anna Smith");

// Noon keeps the calendar day the same in the zone the tests select: 12:00 UTC in January is 7:00
// in New York, still the same date.
boost::posix_time::ptime utc(int year, int month, int day) {
  return boost::posix_time::ptime(boost::gregorian::date(year, month, day), boost::posix_time::hours(12));
}

// Searches the whole tree below the parent by type and object name. A missing widget ends the
// program through qFatal, so callers may use the result without a null check, but a renamed widget
// stops the whole run and not just one test.
template <class Widget>
Widget *child(QObject *parent, const char *name) {
  auto *found = parent->findChild<Widget *>(QLatin1String(name));
  if (found == nullptr)
    qFatal("no child %s", name);
  return found;
}

// Searches within one page because the introduction and the confirmation each have a child called
// "textEdit"; a search from the wizard could find the wrong one.
QTextEdit *pageText(QWizard &wizard, int id) { return child<QTextEdit>(wizard.page(id), "textEdit"); }

bool finishEnabled(QWizard &wizard) { return wizard.button(QWizard::FinishButton)->isEnabled(); }

// Shows the wizard, lets the choice act on the selection page and goes on to the confirmation.
void toConfirmation(QWizard &wizard, const std::function<void(QWizardPage *)> &choose) {
  // Showing the wizard is what enters its first page. Before that there is no current page, and
  // next() would do nothing.
  wizard.show();
  QCoreApplication::processEvents();
  wizard.next();
  // A failed QCOMPARE returns from this helper only. The failure is recorded, but the calling test
  // goes on with its own checks.
  QCOMPARE(wizard.currentId(), 1);
  QCoreApplication::processEvents();
  // The choice runs after the page has been entered, so it acts on top of the defaults the page
  // set up and is not overwritten by them.
  choose(wizard.currentPage());
  QCoreApplication::processEvents();
  // QWizard::next() asks validateCurrentPage, not whether the Next button is enabled. That lets
  // the tests reach the confirmation with a choice that a user could not take past the selection
  // page.
  wizard.next();
  QCOMPARE(wizard.currentId(), 2);
}

// Takes digits and "E". Button 10 is the enter key and button 11 is zero, so "40E" clicks
// passcode4Button, passcode11Button and passcode10Button. Another character gives digit value -1,
// finds no button and ends the run in child().
void typeOnKeypad(QWizardPage *page, const QString &keys) {
  for (const QChar key : keys) {
    const int number = key == QLatin1Char('E') ? 10 : (key == QLatin1Char('0') ? 11 : key.digitValue());
    // The temporary byte array lives until the end of the whole statement, so the pointer from
    // constData() stays valid throughout the search.
    child<QPushButton>(page, QStringLiteral("passcode%1Button").arg(number).toLatin1().constData())->click();
    QCoreApplication::processEvents();
  }
}

}  // namespace

// Lets std::string be a column type for addColumn and QFETCH. It has to stand outside the unnamed
// namespace and before the first use in documentVersion_data.
Q_DECLARE_METATYPE(std::string)

class TestSetWizards : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void wizardFrames_data();
  void wizardFrames();
  void namesShownAsWritten();

  void activeHours_data();
  void activeHours();
  void documentVersion_data();
  void documentVersion();
  void expirationDate_data();
  void expirationDate();
  void expirationDateLeftOpenOverMidnight();
  void passcode_data();
  void passcode();
  void passcodeVerifierIsFreshAndChecks();
  void sessionDuration_data();
  void sessionDuration();
  void confirmationFollowsBackAndNext();

private:
  std::unique_ptr<TemporaryHome> m_home;
  // A member because the application keeps only a pointer to an installed translator; it has to
  // live as long as the tests that compare translated texts.
  QTranslator m_translator;
};

// Sets up what the whole run shares. If a check fails here, Qt Test runs none of the tests, so a
// missing catalogue shows as one failure and not as many wrong texts.
void TestSetWizards::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  registry()->setUserId(31);
  // Drops an instance that may already exist, so the table is loaded into a new one, and loads it
  // before a zone is chosen by name. The active hours rows later look up "Europe/London" among the
  // regions.
  Zones::close();
  Zones::instance()->load(TIMEZONE_CSV);
  Zones::instance()->setTimeZone("America/New_York");
  // The suffix has to be in place before a digest is made: passcodeVerifierIsFreshAndChecks
  // compares digests and verifiers made by this same cryptographer.
  QVERIFY(cryptographer()->setPasswordDigestSuffix("00112233445566778899AABBCCDDEEFF"));
}

// The expected dates are counted from this day, Friday, January 15, 2021. It is set before every
// row because expirationDateLeftOpenOverMidnight moves the clock on.
void TestSetWizards::init() {
  Clock::setFixedTime(utc(2021, 1, 15));
  Prompter::setScripted(true);
}

// Runs after failed tests as well, so neither scripted prompts nor a moved clock carry over into
// the next one.
void TestSetWizards::cleanup() {
  Prompter::setScripted(false);
  Clock::setFixedTime(boost::posix_time::ptime(boost::posix_time::not_a_date_time));
}

// The number in the first column selects the wizard in the switch of wizardFrames, so the two have
// to be changed together. The document version row has a confirmation subtitle of its own, in the
// singular, because that wizard asks for one thing only.
void TestSetWizards::wizardFrames_data() {
  QTest::addColumn<int>("kind");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("subtitle");
  QTest::addColumn<QString>("introduction");
  QTest::addColumn<QString>("confirmationSubtitle");
  const QString selections = QStringLiteral("Please confirm your selections.");
  QTest::newRow("active hours")
      << 0 << "Set Active Hours Wizard"
      << "This wizard will guide you through setting the active hours of a key."
      << "This wizard allows you to select the hours of the day during which Anna Smith will have access to "
         "'Plans' and its contents."
      << selections;
  QTest::newRow("document version")
      << 1 << "Set Document Version Wizard"
      << "This wizard will guide you through setting the document version of a key."
      << "This wizard allows you to specify the version of 'Plans' that Anna Smith can access with the key."
      << "Please confirm your selection.";
  QTest::newRow("expiration date")
      << 2 << "Set Expiration Date Wizard"
      << "This wizard will guide you through setting the expiration date of a key."
      << "This wizard allows you to set or modify the expiration date of the key that grants Anna Smith access to "
         "'Plans' and its contents."
      << selections;
  QTest::newRow("passcode") << 3 << "Set Passcode Wizard"
                            << "This wizard will guide you through setting the passcode of a key."
                            << "This wizard allows you to set or modify the passcode of the key that grants Anna "
                               "Smith access to 'Plans' and its contents."
                            << selections;
  QTest::newRow("session duration")
      << 4 << "Set Session Duration Wizard"
      << "This wizard will guide you through setting the session duration of a key."
      << "This wizard allows you to set the session duration of the key that grants Anna Smith access to 'Plans' "
         "and its contents."
      << selections;
}

// The wizard is built but not shown, so the titles and the introduction have to be complete after
// construction, without a page being entered.
void TestSetWizards::wizardFrames() {
  QFETCH(int, kind);
  QFETCH(QString, title);
  QFETCH(QString, subtitle);
  QFETCH(QString, introduction);
  QFETCH(QString, confirmationSubtitle);
  std::unique_ptr<QWizard> wizard;
  switch (kind) {
  case 0:
    wizard = std::make_unique<SetActiveHoursWizard>(Item, Holder);
    break;
  case 1:
    wizard = std::make_unique<SetDocumentVersionWizard>(Item, Holder, nullptr, 77);
    break;
  case 2:
    wizard = std::make_unique<SetExpirationDateWizard>(Item, Holder);
    break;
  case 3:
    wizard = std::make_unique<SetPasscodeWizard>(Item, Holder);
    break;
  // Stands for kind 4, but would take any other number too. A row for a further wizard needs its
  // own case, or it would silently be compared with the session duration wizard.
  default:
    wizard = std::make_unique<SetSessionDurationWizard>(Item, Holder);
    break;
  }
  QCOMPARE(wizard->windowTitle(), title);
  QCOMPARE(wizard->wizardStyle(), QWizard::ModernStyle);
  QCOMPARE(wizard->minimumSize(), QSize(640, 480));
  // The other tests rely on these ids: 0 is the introduction, 1 the selection and 2 the
  // confirmation.
  QCOMPARE(wizard->pageIds(), QList<int>({0, 1, 2}));
  QCOMPARE(wizard->page(0)->title(), QStringLiteral("Introduction"));
  QCOMPARE(wizard->page(0)->subTitle(), subtitle);
  QCOMPARE(wizard->page(2)->title(), QStringLiteral("Confirmation"));
  QCOMPARE(wizard->page(2)->subTitle(), confirmationSubtitle);
  QTextEdit *text = pageText(*wizard, 0);
  QCOMPARE(text->toPlainText(), introduction);
  // The text edit serves as a label here: it cannot be edited, takes no focus and lets no text be
  // selected.
  QVERIFY(text->isReadOnly());
  QCOMPARE(text->focusPolicy(), Qt::NoFocus);
  QCOMPARE(text->textInteractionFlags(), Qt::NoTextInteraction);
}

// The names hold tags, an ampersand and a place marker. Read as markup, "<b>Plans</b>" would come
// out of toPlainText() as "Plans"; with the names filled in one after the other, the "%2" in the
// first would be replaced by the second.
void TestSetWizards::namesShownAsWritten() {
  const QString item = QStringLiteral("<b>Plans</b> & %2");
  const QString holder = QStringLiteral("Bob <i>Jones</i>");
  SetPasscodeWizard wizard(item, holder);
  QCOMPARE(
      pageText(wizard, 0)->toPlainText(),
      QStringLiteral("This wizard allows you to set or modify the passcode of the key that grants Bob <i>Jones</i> "
                     "access to '<b>Plans</b> & %2' and its contents."));
  // The red text is markup of its own; the names in it stay text.
  toConfirmation(wizard, [](QWizardPage *page) {
    child<QRadioButton>(page, "passcodeRadioButton")->click();
    QCoreApplication::processEvents();
    // One entry without its confirmation leaves the passcode invalid, which is what brings up the
    // red text.
    typeOnKeypad(page, QStringLiteral("12E"));
  });
  QCOMPARE(pageText(wizard, 2)->toPlainText().trimmed(),
           QStringLiteral("An invalid passcode has been selected for the key that grants Bob <i>Jones</i> access to "
                          "'<b>Plans</b> & %2' and its contents."));
  // The colour in the HTML shows that the wizard's own markup was read as markup, while the plain
  // text above still has the tags of the names.
  QVERIFY(pageText(wizard, 2)->toHtml().contains(QLatin1String("#ff0000")));
}

// The last column is used twice: for Finish on the confirmation page and for Next on the selection
// page.
void TestSetWizards::activeHours_data() {
  QTest::addColumn<bool>("restricted");
  QTest::addColumn<QTime>("from");
  QTest::addColumn<QTime>("to");
  QTest::addColumn<bool>("noRegion");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("finish");
  const QString none =
      QStringLiteral("The key that grants Anna Smith access to 'Plans' will not have restricted hours.");
  QTest::newRow("unrestricted") << false << QTime(8, 0) << QTime(17, 0) << false << none << true;
  // The region matters only for restricted hours, so leaving it out does not hold back an
  // unrestricted key.
  QTest::newRow("unrestricted, no region") << false << QTime(8, 0) << QTime(17, 0) << true << none << true;
  QTest::newRow("restricted")
      << true << QTime(8, 0) << QTime(17, 0) << false
      << "The key that grants Anna Smith access to 'Plans' will be active from 8:00 AM to 5:00 PM." << true;
  // A window that ends where it starts would give a key without hours: never finished.
  QTest::newRow("restricted, equal times")
      << true << QTime(13, 5) << QTime(13, 5) << false
      << "The key that grants Anna Smith access to 'Plans' will be active from 1:05 PM to 1:05 PM." << false;
  // The text is the same as with a region; only the buttons show that something is missing.
  QTest::newRow("restricted, no region")
      << true << QTime(8, 0) << QTime(17, 0) << true
      << "The key that grants Anna Smith access to 'Plans' will be active from 8:00 AM to 5:00 PM." << false;
}

void TestSetWizards::activeHours() {
  QFETCH(bool, restricted);
  QFETCH(QTime, from);
  QFETCH(QTime, to);
  QFETCH(bool, noRegion);
  QFETCH(QString, text);
  QFETCH(bool, finish);
  SetActiveHoursWizard wizard(Item, Holder);
  // Read inside the choice, because after next() the button's state belongs to the confirmation
  // page.
  bool next = false;
  toConfirmation(wizard, [&](QWizardPage *page) {
    child<QRadioButton>(page, restricted ? "restrictedHoursRadioButton" : "unrestrictedHoursRadioButton")->click();
    child<QTimeEdit>(page, "toTimeEdit")->setTime(to);
    child<QTimeEdit>(page, "fromTimeEdit")->setTime(from);
    auto *regions = child<QComboBox>(page, "regionComboBox");
    // Index -1 clears the selection. findText also gives -1 if the region is not in the list,
    // which would then show in the comparison of region() below.
    regions->setCurrentIndex(noRegion ? -1 : regions->findText("Europe/London"));
    next = wizard.button(QWizard::NextButton)->isEnabled();
  });
  // The selection page holds back what the confirmation would not finish.
  QCOMPARE(next, finish);
  QCOMPARE(pageText(wizard, 2)->toPlainText(), text);
  QCOMPARE(finishEnabled(wizard), finish);
  // The getters return what the widgets hold even when the hours are unrestricted, so a caller has
  // to ask restrictedHours() before using the times or the region.
  QCOMPARE(wizard.restrictedHours(), restricted);
  QCOMPARE(wizard.fromTime(), from);
  QCOMPARE(wizard.toTime(), to);
  QCOMPARE(wizard.region(), noRegion ? QString() : QStringLiteral("Europe/London"));
}

// The text shows six digits of the fraction, cut and not rounded: .123456789012 appears as
// .123456, where rounding would give .123457. The getter is expected to keep all twelve digits, so
// it cannot be derived from the text.
void TestSetWizards::documentVersion_data() {
  QTest::addColumn<bool>("previous");
  QTest::addColumn<int>("row");  // the revision chosen, -1 for none
  QTest::addColumn<QString>("text");
  QTest::addColumn<std::string>("sysStart");
  // For the current version there is no revision to name, so the start time comes back empty.
  QTest::newRow("current") << false << -1 << "The document key will access the current version of the document."
                           << std::string();
  QTest::newRow("newest revision") << true << 0
                                   << "The document key will access version 2021-02-03 10:11:12.123456 of the document."
                                   << std::string("2021-02-03 10:11:12.123456789012");
  QTest::newRow("older revision") << true << 1
                                  << "The document key will access version 2020-11-30 23:59:59.999999 of the document."
                                  << std::string("2020-11-30 23:59:59.999999000000");
}

void TestSetWizards::documentVersion() {
  QFETCH(bool, previous);
  QFETCH(int, row);
  QFETCH(QString, text);
  QFETCH(std::string, sysStart);
  // Gives the same two revisions, newest first, whatever is asked. Declared before the wizard, so
  // it is there for requests from the wizard and is destroyed after it.
  DirectServer server([](const DirectServer::Request &) {
    SelectDocumentReply reply;
    for (const char *start : {"2021-02-03 10:11:12.123456789012", "2020-11-30 23:59:59.999999000000"})
      reply.add_document()->set_sys_start(start);
    DirectServer::Reply answer;
    reply.SerializeToString(&answer.body);
    return answer;
  });
  SetDocumentVersionWizard wizard(Item, Holder, nullptr, 77);
  toConfirmation(wizard, [&](QWizardPage *page) {
    // The current version is the page's own default, so this row goes on without touching the
    // page.
    if (!previous)
      return;
    child<QRadioButton>(page, "previousVersionRadioButton")->click();
    // Rows follow the order of the reply: 0 is the revision of 2021, 1 the one of 2020.
    child<RevisionHistoryListWidget>(page, "revisionListWidget")->setCurrentRow(row);
  });
  QCOMPARE(pageText(wizard, 2)->toPlainText(), text);
  // Only the text for a previous version has an underlined part, so the underline must be absent
  // for the current one.
  QCOMPARE(pageText(wizard, 2)->toHtml().contains(QLatin1String("underline")), previous);
  QVERIFY(finishEnabled(wizard));
  QCOMPARE(wizard.currentVersion(), !previous);
  QCOMPARE(wizard.revisionSysStart(), sysStart);
}

// An empty button name leaves the page's default choice, and 0 days leaves the calendar alone.
void TestSetWizards::expirationDate_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("pickedDays");  // days from today picked in the calendar with "Select"
  QTest::addColumn<QString>("text");
  // The default is a year ahead: from January 15, 2021 to the same day in 2022 is 365 days, as no
  // February 29 lies between.
  QTest::newRow("default year") << "" << 0
                                << "The expiration date of the key will be Saturday, January 15, 2022, in 365 days.";
  QTest::newRow("1 week") << "OneWeekExpirationDate" << 0
                          << "The expiration date of the key will be Friday, January 22, 2021, in 7 days.";
  // One day ahead is worded as "tomorrow" and not as a number of days.
  QTest::newRow("tomorrow") << "SelectExpirationDate" << 1
                            << "The expiration date of the key will be Saturday, January 16, 2021, tomorrow.";
  // 16 days are left in January after the 15th, so 30 days ahead is February 14.
  QTest::newRow("30 days") << "SelectExpirationDate" << 30
                           << "The expiration date of the key will be Sunday, February 14, 2021, in 30 days.";
}

void TestSetWizards::expirationDate() {
  QFETCH(QString, button);
  QFETCH(int, pickedDays);
  QFETCH(QString, text);
  SetExpirationDateWizard wizard(Item, Holder);
  toConfirmation(wizard, [&](QWizardPage *page) {
    if (!button.isEmpty())
      child<QRadioButton>(page, button.toLatin1().constData())->click();
    // The start date is written out and has to match the clock set in init.
    if (pickedDays > 0)
      child<QCalendarWidget>(page, "expirationDateCalendar")->setSelectedDate(QDate(2021, 1, 15).addDays(pickedDays));
  });
  QCOMPARE(pageText(wizard, 2)->toPlainText().trimmed(), text);
  QVERIFY(finishEnabled(wizard));
  // The expected date is cut from the text. Split at ", ", "... Saturday, January 15, 2022, in 365
  // days." has "January 15" and "2022" as parts 1 and 2, which section joins again to "January 15,
  // 2022".
  QCOMPARE(wizard.expirationDate(), QDate::fromString(text.section(QLatin1String(", "), 1, 2), "MMMM d, yyyy"));
}

// The date is picked while it is still tomorrow, then the day changes on the open page. The
// confirmation has to say "today", in red, so it must be worked out from the clock on entry and
// not from the moment of picking. Finish stays available, since today is still accepted.
void TestSetWizards::expirationDateLeftOpenOverMidnight() {
  SetExpirationDateWizard wizard(Item, Holder);
  toConfirmation(wizard, [](QWizardPage *page) {
    child<QRadioButton>(page, "SelectExpirationDate")->click();
    child<QCalendarWidget>(page, "expirationDateCalendar")->setSelectedDate(QDate(2021, 1, 16));
    Clock::setFixedTime(utc(2021, 1, 16));
  });
  QCOMPARE(pageText(wizard, 2)->toPlainText().trimmed(),
           QStringLiteral("The expiration date of the key will be Saturday, January 16, 2021, today."));
  QVERIFY(pageText(wizard, 2)->toHtml().contains(QLatin1String("#ff0000")));
  QVERIFY(finishEnabled(wizard));
}

// An empty string already means that no passcode is wanted, so "-" stands for choosing a passcode
// and then typing nothing.
void TestSetWizards::passcode_data() {
  QTest::addColumn<QString>("keys");  // empty: no passcode; else P then the keypad
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("red");
  QTest::addColumn<bool>("finish");
  QTest::newRow("no passcode")
      << ""
      << "No passcode will be set for the key that grants Anna Smith access to 'Plans' and its contents." << false
      << true;
  // The passcode, enter, the same passcode again, enter: only the second entry makes it valid.
  QTest::newRow("confirmed") << "4711E4711E"
                             << "A valid passcode has been selected and will be set for the key that grants Anna "
                                "Smith access to 'Plans' and its contents."
                             << false << true;
  QTest::newRow("entered, not confirmed")
      << "4711E"
      << "An invalid passcode has been selected for the key that grants Anna Smith access to 'Plans' and its contents."
      << true << false;
  QTest::newRow("nothing typed")
      << "-"
      << "An invalid passcode has been selected for the key that grants Anna Smith access to 'Plans' and its contents."
      << true << false;
}

void TestSetWizards::passcode() {
  QFETCH(QString, keys);
  QFETCH(QString, text);
  QFETCH(bool, red);
  QFETCH(bool, finish);
  SetPasscodeWizard wizard(Item, Holder);
  toConfirmation(wizard, [&](QWizardPage *page) {
    if (keys.isEmpty())
      return;
    child<QRadioButton>(page, "passcodeRadioButton")->click();
    QCoreApplication::processEvents();
    // The "-" is taken out because the keypad has no such key. It is removed from a copy, as
    // remove() changes the string itself and the checks below still need the original keys to tell
    // "nothing typed" from "no passcode".
    typeOnKeypad(page, QString(keys).remove(QLatin1Char('-')));
  });
  QCOMPARE(pageText(wizard, 2)->toPlainText().trimmed(), text);
  QCOMPARE(pageText(wizard, 2)->toHtml().contains(QLatin1String("#ff0000")), red);
  QCOMPARE(finishEnabled(wizard), finish);
  QCOMPARE(wizard.noPasscode(), keys.isEmpty());
  // Without a passcode Finish is available, yet passcodeIsValid() is false: there is nothing to be
  // valid. Callers therefore need noPasscode() as well.
  QCOMPARE(wizard.passcodeIsValid(), finish && !keys.isEmpty());
}

// Two verifiers made from the same passcode have to differ from each other, and both have to match
// its digest. Comparing verifiers as strings therefore cannot tell whether two passcodes are
// equal; checkVerifier has to be used.
void TestSetWizards::passcodeVerifierIsFreshAndChecks() {
  SetPasscodeWizard wizard(Item, Holder);
  toConfirmation(wizard, [](QWizardPage *page) {
    child<QRadioButton>(page, "passcodeRadioButton")->click();
    QCoreApplication::processEvents();
    typeOnKeypad(page, QStringLiteral("4711E4711E"));
  });
  QVERIFY(wizard.passcodeIsValid());
  const std::string first = wizard.passcodeVerifier();
  const std::string second = wizard.passcodeVerifier();
  QCOMPARE(first.size(), std::size_t(64));
  QVERIFY(first != second);
  const std::string digest = cryptographer()->passwordDigest("4711");
  QVERIFY(cryptographer()->checkVerifier(digest, first));
  QVERIFY(cryptographer()->checkVerifier(digest, second));
  // A passcode that differs in its last digit must not match, which shows that the check does not
  // accept just any digest.
  QVERIFY(!cryptographer()->checkVerifier(cryptographer()->passwordDigest("4712"), first));
  // Neither the passcode's digest nor its text stands in it (a random verifier of 64 hexadecimal
  // digits holds any four digits about once in a thousand: the passcode's text is looked for
  // where it would stand in the clear, at the start or the end).
  QVERIFY(first.find(digest) == std::string::npos);
  // Searching backwards from position 0 can match only at the very start, so this asks whether the
  // verifier begins with the passcode.
  QVERIFY(first.rfind("4711", 0) == std::string::npos);
  // The size is unsigned, so subtracting 4 from a shorter string would wrap to a huge position;
  // the first condition prevents that.
  QVERIFY(first.size() < 4 || first.compare(first.size() - 4, 4, "4711") != 0);
}

// The unit is the index in the combo box: the rows expect minutes for 0 and hours for 1.
void TestSetWizards::sessionDuration_data() {
  QTest::addColumn<bool>("restricted");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("unit");
  QTest::addColumn<QString>("text");
  const QString none = QStringLiteral(
      "The session duration of the key that grants Anna Smith access to 'Plans' and its contents will not be set.");
  // A value and a unit are entered here too, but the text must not mention them.
  QTest::newRow("unrestricted") << false << 90 << 1 << none;
  QTest::newRow("1 hour") << true << 1 << 1
                          << "The session duration of the key that grants Anna Smith access to 'Plans' and its "
                             "contents will be set to 1 hours.";
  QTest::newRow("90 minutes") << true << 90 << 0
                              << "The session duration of the key that grants Anna Smith access to 'Plans' and its "
                                 "contents will be set to 90 minutes.";
  QTest::newRow("untouched default") << true << 60 << 0
                                     << "The session duration of the key that grants Anna Smith access to 'Plans' and "
                                        "its contents will be set to 60 minutes.";
}

void TestSetWizards::sessionDuration() {
  QFETCH(bool, restricted);
  QFETCH(int, value);
  QFETCH(int, unit);
  QFETCH(QString, text);
  SetSessionDurationWizard wizard(Item, Holder);
  toConfirmation(wizard, [&](QWizardPage *page) {
    if (restricted)
      child<QRadioButton>(page, "restrictedDurationRadioButton")->click();
    // Value and unit are set even for the unrestricted row, so the checks below can show that the
    // getters return them regardless.
    child<QSpinBox>(page, "durationSpinBox")->setValue(value);
    child<QComboBox>(page, "durationComboBox")->setCurrentIndex(unit);
  });
  QCOMPARE(pageText(wizard, 2)->toPlainText(), text);
  QVERIFY(finishEnabled(wizard));
  // duration() and durationUnit() give the widgets' values in either case; whether they apply is
  // told by restrictedDuration() alone.
  QCOMPARE(wizard.restrictedDuration(), restricted);
  QCOMPARE(wizard.duration(), value);
  QCOMPARE(wizard.durationUnit(), unit);
}

// The first pass makes no choice and so confirms the default, no duration. After going back and
// choosing, the same page has to show the new text, which it can do only if the text is built on
// each entry.
void TestSetWizards::confirmationFollowsBackAndNext() {
  SetSessionDurationWizard wizard(Item, Holder);
  toConfirmation(wizard, [](QWizardPage *) {});
  QVERIFY(pageText(wizard, 2)->toPlainText().endsWith(QLatin1String("will not be set.")));
  wizard.back();
  QCOMPARE(wizard.currentId(), 1);
  child<QRadioButton>(wizard.currentPage(), "restrictedDurationRadioButton")->click();
  child<QSpinBox>(wizard.currentPage(), "durationSpinBox")->setValue(5);
  wizard.next();
  // The unit was not touched, so this also holds the default unit at minutes.
  QVERIFY(pageText(wizard, 2)->toPlainText().endsWith(QLatin1String("will be set to 5 minutes.")));
  // Back and forth again keeps the choice.
  wizard.back();
  // This step leaves the selection page itself backwards, where QWizard calls cleanupPage, and
  // next() then enters it again through initializePage. Neither may reset what the user chose.
  wizard.back();
  wizard.next();
  QVERIFY(child<QRadioButton>(wizard.currentPage(), "restrictedDurationRadioButton")->isChecked());
  QCOMPARE(child<QSpinBox>(wizard.currentPage(), "durationSpinBox")->value(), 5);
}

// Makes the application object the wizards need, then runs the slots. The included moc file holds
// the meta-object code of the test class, which is declared in this source file and not in a
// header.
QTEST_MAIN(TestSetWizards)
#include "tst_setwizards.moc"
