// The built-in web browser: its request filter (https only), the page that relays the filter's
// notices, the window's address handling, history, zoom, clipboard, options and menus, the find
// dialog and the web browser options dialog. Nothing leaves the machine: the only addresses
// loaded are local (data: pages, and a closed port on the loopback interface).

#include "view/findtextdialog.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "gui/lib/settings.h"
#include "dialog/webbrowseroptionsdialog.h"
#include "view/webbrowserview.h"
#include "view/webenginepage.h"
#include "tests/testsupport/webenginetestmain.h"
#include "view/webengineurlrequestinterceptor.h"
#include "view/webengineview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QWebEngineSettings>
#include <QtTest>

#include <memory>
#include <string>
#include <vector>

namespace {

// A port on the loopback interface where nothing listens: a load there fails at once.
const QString ClosedPort = QStringLiteral("127.0.0.1:1");

QString local(const QString &path) { return QStringLiteral("https://") + ClosedPort + path; }

// Tests compare this text whole with the status bar, so a change to the translated wording must be
// repeated here. The address goes in exactly as the notice shows it.
QString notSecure(const QString &url) {
  return QStringLiteral("Web page blocked: the web page %1 is not secure!").arg(url);
}

QString notValid(const QString &url) {
  return QStringLiteral("Web page blocked: the web page %1 is invalid.").arg(url);
}

// The five filter signals, watched together.
struct FilterSpies {
  // Source can be the filter or the page that relays it, so both must declare the five signals
  // under the same names. The spies record from construction on, so this object has to exist
  // before the call under test.
  template <class Source>
  explicit FilterSpies(Source *source)
      : firstPartyInvalid(source, &Source::firstPartyUrlInvalid),
        firstPartyScheme(source, &Source::firstPartyUrlInvalidScheme),
        requestInvalid(source, &Source::requestUrlInvalid),
        requestScheme(source, &Source::requestUrlInvalidScheme),
        accepted(source, &Source::acceptRequest) {}

  // The name of the one signal caught, "" when none, "several" when more than one.
  QString caught() const {
    // The names gathered here are the strings that the data rows expect. Each spy adds its name at
    // most once, however often its signal came.
    QStringList names;
    if (!firstPartyInvalid.isEmpty())
      names << QStringLiteral("firstPartyUrlInvalid");
    if (!firstPartyScheme.isEmpty())
      names << QStringLiteral("firstPartyUrlInvalidScheme");
    if (!requestInvalid.isEmpty())
      names << QStringLiteral("requestUrlInvalid");
    if (!requestScheme.isEmpty())
      names << QStringLiteral("requestUrlInvalidScheme");
    if (!accepted.isEmpty())
      names << QStringLiteral("acceptRequest");
    // The names alone would miss one signal emitted twice: that gives a single name but a total of
    // two emissions. The sum covers that case, so one name comes back only for exactly one
    // emission.
    if (names.size() > 1 || firstPartyInvalid.size() + firstPartyScheme.size() + requestInvalid.size() +
                                    requestScheme.size() + accepted.size() >
                                1)
      return QStringLiteral("several");
    // With an empty list, value(0) gives an empty string instead of failing, which is how a caller
    // sees that nothing was emitted.
    return names.value(0);
  }

  // The URL the notice named (the first-party URL for an accepted request).
  QUrl named() const {
    // The URL is argument 0 in all five signals. The first spy that caught something decides, so
    // the result means something only when caught() names a single signal.
    for (const QSignalSpy *spy : {&firstPartyInvalid, &firstPartyScheme, &requestInvalid, &requestScheme, &accepted}) {
      if (!spy->isEmpty())
        return spy->first().at(0).toUrl();
    }
    // An empty URL is also the right answer for an accepted request without a first party, so
    // compare caught() first to tell that case from no signal at all.
    return QUrl();
  }

  // A QSignalSpy is a list with one entry of arguments per emission, which is why caught() and
  // named() can treat the members as plain lists.
  QSignalSpy firstPartyInvalid;
  QSignalSpy firstPartyScheme;
  QSignalSpy requestInvalid;
  QSignalSpy requestScheme;
  QSignalSpy accepted;
};

// Only a direct child of the window counts, so a page that hangs deeper, such as one made for a
// new tab below the page itself, is not picked up by mistake. The result is null when there is
// none, and the callers use it unchecked.
WebEnginePage *pageOf(QObject *window) {
  return window->findChild<WebEnginePage *>(QString(), Qt::FindDirectChildrenOnly);
}

// The filter is looked up below the window's own page, not below the window, so each window yields
// the filter that its own page uses.
WebEngineUrlRequestInterceptor *filterOf(QObject *window) {
  return pageOf(window)->findChild<WebEngineUrlRequestInterceptor *>();
}

QComboBox *addressBox(QObject *window) { return window->findChild<QComboBox *>(QStringLiteral("url")); }

// The spy is set up before setHtml so that the end of the load can't be missed. The wait runs the
// event loop for up to 20 seconds. False means either that no answer came in time or that the page
// reported a failed load.
bool loadHtml(QWebEnginePage *page, const QString &html) {
  QSignalSpy finished(page, &QWebEnginePage::loadFinished);
  page->setHtml(html);
  return finished.wait(20000) && finished.first().at(0).toBool();
}

}  // namespace

// Qt Test runs initTestCase once, then each test slot with init before it and cleanup after it. A
// slot whose name ends in _data only fills a table: the slot of the same name then runs once per
// row, again with init and cleanup around each row. Every row therefore starts from cleared
// settings and without windows left from the row before.
class TestWebBrowserView : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void filterBlocksWhatIsNotHttps_data();
  void filterBlocksWhatIsNotHttps();
  void filterNoticesReachTheWindow_data();
  void filterNoticesReachTheWindow();
  void plainHttpLoadIsBlockedInEveryOpenWindow();

  void addressIsUpgradedToHttps_data();
  void addressIsUpgradedToHttps();
  void setUrlAndHomeNavigate();
  void historyKeepsSecureAddressesOnce_data();
  void historyKeepsSecureAddressesOnce();
  void urlButtonCopiesSecureAddressesOnly_data();
  void urlButtonCopiesSecureAddressesOnly();

  void zoomStaysInItsRange_data();
  void zoomStaysInItsRange();
  void zoomFactorOptionIsReadAtConstruction_data();
  void zoomFactorOptionIsReadAtConstruction();
  void zoomToMenusListTheFactors();

  void menusAndToolBar();
  void geometryIsStoredWhenClosed();
  void optionsRequestChangeOnlyWhenSaved_data();
  void optionsRequestChangeOnlyWhenSaved();
  void javaScriptOptionsApplyOnTheEvent_data();
  void javaScriptOptionsApplyOnTheEvent();
  void newTabOpensInTheSamePage();

  void findDialogFlags_data();
  void findDialogFlags();
  void findReportsUnmatchedText_data();
  void findReportsUnmatchedText();

  void optionsDialogDefaults();
  void optionsDialogSavesAndReopens_data();
  void optionsDialogSavesAndReopens();
  void optionsDialogUpgradesCustomAddress_data();
  void optionsDialogUpgradesCustomAddress();
  void optionsDialogCancelWritesNothing();

private:
  WebBrowserView *openWindow();

  // Created in initTestCase, before anything reads or writes settings, and kept until the test
  // object itself goes.
  std::unique_ptr<TemporaryHome> m_home;
  // installTranslator doesn't take ownership, so the translator is a member and lives as long as
  // the tests that need its texts.
  QTranslator m_translator;
  // A closed window deletes itself, and its pointer here then turns null. Tests wait for that to
  // see the end of a window, and cleanup can go through the list without deleting one twice.
  QList<QPointer<WebBrowserView>> m_windows;
};

void TestWebBrowserView::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  // The tests find actions and compare notices by their English text, and the preset home page
  // addresses are translations too. A failure here ends the run before the first test.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

void TestWebBrowserView::init() {
  // Sizes and options stored by one row would otherwise reach the windows of the next one.
  TemporaryHome::clearSettings();
  // A home page that is refused before anything is loaded, so that a new window stays quiet.
  Settings settings;
  // The space in the host name makes the URL invalid. The refusal leaves a notice in the status
  // bar, which tests that look at that bar clear first. The key also counts as stored:
  // optionsDialogCancelWritesNothing includes it in its three keys.
  settings.setValue(QStringLiteral("WebBrowser/Options/HomePageCustomUrl"), QStringLiteral("https://a b/"));
  // While this is on, a test supplies the handling of the next dialog with setNextDialog and reads
  // the message boxes from prompts(), so no row waits for a user.
  Prompter::setScripted(true);
}

// Qt Test calls this after a failed row too, so a check that returns early from a test leaves no
// window behind. Deleting the null pointer of a window that has already gone does nothing.
void TestWebBrowserView::cleanup() {
  for (const QPointer<WebBrowserView> &window : qAsConst(m_windows))
    delete window.data();
  m_windows.clear();
  Prompter::setScripted(false);
}

// The window has no parent to delete it, so it goes into m_windows at once. Open windows through
// this method only, or cleanup won't know of them. Options are read during construction, so a test
// must store its settings before the call.
WebBrowserView *TestWebBrowserView::openWindow() {
  auto *window = new WebBrowserView;
  m_windows << window;
  window->show();
  return window;
}

// --- the request filter ------------------------------------------------------------------------

void TestWebBrowserView::filterBlocksWhatIsNotHttps_data() {
  // The values in each row follow the order of these columns. The first two are the arguments of
  // blocks(), the third its result, and the last two say which signal must come and which URL it
  // must carry.
  QTest::addColumn<QUrl>("firstParty");
  QTest::addColumn<QUrl>("request");
  QTest::addColumn<bool>("blocked");
  QTest::addColumn<QString>("signal");
  QTest::addColumn<QUrl>("named");

  const QUrl https(local(QStringLiteral("/page")));
  const QUrl http(QStringLiteral("http://127.0.0.1:1/image.png"));
  const QUrl invalid(QStringLiteral("https://a b/"));
  const QString accept = QStringLiteral("acceptRequest");
  // For an accepted request the named URL is the first party, not the request. The test checks the
  // request separately, as the second argument of the signal.
  QTest::newRow("both https") << https << https << false << accept << https;
  QTest::newRow("both empty") << QUrl() << QUrl() << false << accept << QUrl();
  // An empty first party passes, while an invalid one is refused in the rows further down. The two
  // cases must stay apart, although QUrl calls both of them not valid.
  QTest::newRow("no first party, https request") << QUrl() << https << false << accept << QUrl();
  QTest::newRow("data request") << https << QUrl(QStringLiteral("data:text/plain,hi")) << false << accept << https;
  QTest::newRow("blob request") << https << QUrl(QStringLiteral("blob:https://127.0.0.1:1/1f2e")) << false << accept
                                << https;
  QTest::newRow("http request") << https << http << true << QStringLiteral("requestUrlInvalidScheme") << http;
  QTest::newRow("http request, no first party")
      << QUrl() << http << true << QStringLiteral("requestUrlInvalidScheme") << http;
  QTest::newRow("upper-case http request")
      << https << QUrl(QStringLiteral("HTTP://127.0.0.1:1/x")) << true << QStringLiteral("requestUrlInvalidScheme")
      << QUrl(QStringLiteral("http://127.0.0.1:1/x"));
  QTest::newRow("http first party") << http << https << true << QStringLiteral("firstPartyUrlInvalidScheme") << http;
  // Both URLs are refusable here, and just the first party is reported. This row and the one with
  // the invalid first party fix the order: the first party is judged before the request, and the
  // first refusal ends the check.
  QTest::newRow("http first party before invalid request")
      << http << invalid << true << QStringLiteral("firstPartyUrlInvalidScheme") << http;
  QTest::newRow("invalid first party") << invalid << https << true << QStringLiteral("firstPartyUrlInvalid") << invalid;
  QTest::newRow("invalid first party before http request")
      << invalid << http << true << QStringLiteral("firstPartyUrlInvalid") << invalid;
  QTest::newRow("invalid request") << https << invalid << true << QStringLiteral("requestUrlInvalid") << invalid;
  // Only https, wss, data, blob and about pass; every other scheme is refused like http.
  QTest::newRow("wss request") << https << QUrl(QStringLiteral("wss://127.0.0.1:1/socket")) << false << accept << https;
  QTest::newRow("about request") << https << QUrl(QStringLiteral("about:blank")) << false << accept << https;
  QTest::newRow("about first party") << QUrl(QStringLiteral("about:blank")) << https << false << accept
                                     << QUrl(QStringLiteral("about:blank"));
  const QString refused = QStringLiteral("requestUrlInvalidScheme");
  // Each string serves as the row's name and as its request URL, so a failing scheme can be read
  // straight from the test output. The qrc entry shows that even the program's own resources are
  // refused as a request.
  for (const char *other : {"ws://127.0.0.1:1/socket", "ftp://127.0.0.1:1/file", "file:///etc/passwd",
                            "gopher://127.0.0.1:1/", "javascript:alert(1)", "qrc:/icons/32x32/copy.png"}) {
    const QUrl url(QString::fromLatin1(other));
    QTest::newRow(other) << https << url << true << refused << url;
  }
  const QUrl fileFirstParty(QStringLiteral("file:///tmp/page.html"));
  QTest::newRow("file first party") << fileFirstParty << https << true << QStringLiteral("firstPartyUrlInvalidScheme")
                                    << fileFirstParty;
}

void TestWebBrowserView::filterBlocksWhatIsNotHttps() {
  QFETCH(QUrl, firstParty);
  QFETCH(QUrl, request);
  QFETCH(bool, blocked);
  QFETCH(QString, signal);
  QFETCH(QUrl, named);

  // The filter stands alone, without page or window. Its signals arrive directly, so the spies can
  // be read as soon as blocks() returns.
  WebEngineUrlRequestInterceptor filter;
  FilterSpies spies(&filter);
  // One call gives the verdict twice, as the return value and as a signal. The row requires both,
  // so a request can't be blocked without a notice, nor reported as blocked and let through.
  QCOMPARE(filter.blocks(firstParty, request), blocked);
  QCOMPARE(spies.caught(), signal);
  QCOMPARE(spies.named(), named);
  if (signal == QLatin1String("acceptRequest"))
    QCOMPARE(spies.accepted.first().at(1).toUrl(), request);
}

void TestWebBrowserView::filterNoticesReachTheWindow_data() {
  QTest::addColumn<QUrl>("firstParty");
  QTest::addColumn<QUrl>("request");
  QTest::addColumn<QString>("notice");

  const QUrl https(local(QStringLiteral("/page")));
  const QUrl http(QStringLiteral("http://127.0.0.1:1/script.js"));
  QTest::newRow("http request") << https << http << notSecure(http.toString());
  QTest::newRow("http first party") << http << https << notSecure(http.toString());
  // An invalid URL has no text of its own: the notice names nothing.
  QTest::newRow("invalid request") << https << QUrl(QStringLiteral("https://a b/")) << notValid(QString());
  // An accepted request must leave the status bar empty, although its signal still passes through
  // the page.
  QTest::newRow("accepted") << https << https << QString();
}

// The page passes the filter's notices on, queued, and the window shows them.
void TestWebBrowserView::filterNoticesReachTheWindow() {
  QFETCH(QUrl, firstParty);
  QFETCH(QUrl, request);
  QFETCH(QString, notice);

  WebBrowserView *window = openWindow();
  // The refused home page left its own notice when the window opened. Without this line the
  // accepted row would find that text instead of an empty bar.
  window->statusBar()->clearMessage();
  FilterSpies pageSpies(pageOf(window));
  filterOf(window)->blocks(firstParty, request);
  // Nothing may have arrived yet. This proves that the page queues the notice instead of passing
  // it on within the filter's call.
  QCOMPARE(pageSpies.caught(), QString());
  // Delivers the queued calls at once, so no waiting is needed before the checks below.
  QCoreApplication::sendPostedEvents();
  QVERIFY(!pageSpies.caught().isEmpty());
  QVERIFY(pageSpies.caught() != QLatin1String("several"));
  QCOMPARE(window->statusBar()->currentMessage(), notice);
}

// Each window's page has a filter of its own: closing one window leaves the other's in force.
void TestWebBrowserView::plainHttpLoadIsBlockedInEveryOpenWindow() {
  WebBrowserView *first = openWindow();
  WebBrowserView *second = openWindow();
  const QString http = QStringLiteral("http://127.0.0.1:1/first");

  // A real load, unlike the direct calls to blocks() above: the notice appears only if the engine
  // hands its requests to the page's filter.
  pageOf(first)->load(QUrl(http));
  QTRY_COMPARE_WITH_TIMEOUT(first->statusBar()->currentMessage(), notSecure(http), 20000);

  first->close();
  // The window goes some time after close() returns. The second load has to start after the first
  // page and its filter are gone, or the test would not show that the second filter stands by
  // itself.
  QTRY_VERIFY(m_windows.first().isNull());
  const QString other = QStringLiteral("http://127.0.0.1:1/second");
  // The new path ties the notice below to this load and not to the first one.
  pageOf(second)->load(QUrl(other));
  QTRY_COMPARE_WITH_TIMEOUT(second->statusBar()->currentMessage(), notSecure(other), 20000);
}

// --- the address ---------------------------------------------------------------------------------

void TestWebBrowserView::addressIsUpgradedToHttps_data() {
  QTest::addColumn<QStringList>("history");
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<QString>("loaded");
  QTest::addColumn<QString>("notice");

  const QString a = local(QStringLiteral("/a"));
  const QString b = local(QStringLiteral("/b"));
  QTest::newRow("https") << QStringList() << a << a << a << QString();
  QTest::newRow("upper-case scheme") << QStringList() << QStringLiteral("HTTPS://127.0.0.1:1/b")
                                     << QStringLiteral("HTTPS://127.0.0.1:1/b") << b << QString();
  QTest::newRow("http upgraded") << QStringList() << QStringLiteral("http://127.0.0.1:1/c?q=1")
                                 << local(QStringLiteral("/c?q=1")) << local(QStringLiteral("/c?q=1")) << QString();
  QTest::newRow("ftp upgraded") << QStringList() << QStringLiteral("ftp://127.0.0.1:1/d") << local(QStringLiteral("/d"))
                                << local(QStringLiteral("/d")) << QString();
  QTest::newRow("empty") << QStringList() << QString() << QString() << QString() << notValid(QString());
  // Refused text stays in the box unchanged, scheme included, so the user can correct it. The
  // notice repeats it.
  QTest::newRow("invalid") << QStringList() << QStringLiteral("http://a b/") << QStringLiteral("http://a b/")
                           << QString() << notValid(QStringLiteral("http://a b/"));
  // The box's own look-up of typed text in its list must not navigate a second time.
  QTest::newRow("older history entry") << QStringList{a, b} << a << a << a << QString();
  // The typed text matches nothing in the list, but the upgraded text equals an entry. It must
  // still lead to a single navigation.
  QTest::newRow("upgraded to a history entry")
      << QStringList{a, b} << QStringLiteral("http://127.0.0.1:1/a") << a << a << QString();
  // The list holds /b and the text asks for /B. Paths are case-sensitive, so the box may not put
  // its own entry in place of what was typed.
  QTest::newRow("history entry in other case")
      << QStringList{a, b} << local(QStringLiteral("/B")) << local(QStringLiteral("/B")) << local(QStringLiteral("/B"))
      << QString();
}

// Typed into the address box and confirmed with Return.
void TestWebBrowserView::addressIsUpgradedToHttps() {
  QFETCH(QStringList, history);
  QFETCH(QString, typed);
  QFETCH(QString, shown);
  QFETCH(QString, loaded);
  QFETCH(QString, notice);

  WebBrowserView *window = openWindow();
  // Emitting the page's signal fills the history without loading anything. The last address also
  // stays in the box until the text is replaced below.
  for (const QString &url : history)
    emit pageOf(window)->urlChanged(QUrl(url));
  window->statusBar()->clearMessage();
  QSignalSpy goTo(window, &WebBrowserView::goToUrl);
  QLineEdit *edit = addressBox(window)->lineEdit();
  edit->setText(typed);
  // Typed as the user types: through the window to the focused line edit. One Return
  // navigates once.
  window->activateWindow();
  // A key sent to the window goes to the widget that has the focus, so the line edit needs it and
  // the window must be active before Return is sent.
  edit->setFocus();
  QVERIFY(QTest::qWaitForWindowActive(window));
  // Sending the key to the window handle and not to the line edit takes it through the window's
  // normal key handling, where a second reaction to the same Return would show up as a second
  // goToUrl.
  QTest::keyClick(window->windowHandle(), Qt::Key_Return);

  QCOMPARE(edit->text(), shown);
  QCOMPARE(window->statusBar()->currentMessage(), notice);
  if (loaded.isEmpty()) {
    QCOMPARE(goTo.count(), 0);
  } else {
    // The exact count matters: the Return in the line edit and the box's own choice of an entry
    // could each start a navigation.
    QCOMPARE(goTo.count(), 1);
    QCOMPARE(goTo.first().at(0).toUrl(), QUrl(loaded));
    QCOMPARE(window->url(), QUrl(shown));
  }
}

void TestWebBrowserView::setUrlAndHomeNavigate() {
  WebBrowserView *window = openWindow();
  // The refused home page of init: the window opened without loading anything.
  QCOMPARE(window->statusBar()->currentMessage(), notValid(QStringLiteral("https://a b/")));
  QSignalSpy goTo(window, &WebBrowserView::goToUrl);

  // An address set by code gets the same upgrade as a typed one: the http scheme turns into https
  // in the box and in the signal.
  window->setUrl(QUrl(QStringLiteral("http://127.0.0.1:1/set")));
  QCOMPARE(window->url(), QUrl(local(QStringLiteral("/set"))));
  QCOMPARE(goTo.count(), 1);
  // Taking the entry out empties the spy, so the count after Home covers Home alone.
  QCOMPARE(goTo.takeFirst().at(0).toUrl(), QUrl(local(QStringLiteral("/set"))));

  // The window is already open when the option changes, so this shows that Home reads the settings
  // each time it is triggered.
  Settings().setValue(QStringLiteral("WebBrowser/Options/HomePageCustomUrl"), local(QStringLiteral("/home")));
  actionNamed(window, QStringLiteral("Home"))->trigger();
  QCOMPARE(addressBox(window)->currentText(), local(QStringLiteral("/home")));
  QCOMPARE(goTo.count(), 1);
  QCOMPARE(goTo.first().at(0).toUrl(), QUrl(local(QStringLiteral("/home"))));

  // A preset home page.
  Settings().setValue(QStringLiteral("WebBrowser/Options/HomePageUrlIndex"), 3);
  // The custom address is still stored at this point. With index 3 selected the preset must win
  // over it.
  goTo.clear();
  actionNamed(window, QStringLiteral("Home"))->trigger();
  QCOMPARE(addressBox(window)->currentText(), QObject::tr("HomePageChoice3Url"));
  QCOMPARE(goTo.count(), 1);
}

void TestWebBrowserView::historyKeepsSecureAddressesOnce_data() {
  QTest::addColumn<QStringList>("visited");
  QTest::addColumn<QStringList>("history");

  const QString a = local(QStringLiteral("/a"));
  const QString b = local(QStringLiteral("/b"));
  QTest::newRow("newest first") << QStringList{a, b} << QStringList{b, a};
  // The list grows from [a] to [b, a]. The second visit to a leaves it as it is: a known address
  // keeps its place and is not moved to the front.
  QTest::newRow("same address twice") << QStringList{a, b, a} << QStringList{b, a};
  QTest::newRow("case matters") << QStringList{a, local(QStringLiteral("/A"))}
                                << QStringList{local(QStringLiteral("/A")), a};
  // An http address still appears in the box while the page is there, as the check inside the loop
  // requires, but it doesn't enter the list.
  QTest::newRow("http never listed") << QStringList{QStringLiteral("http://127.0.0.1:1/x"), a} << QStringList{a};
  QTest::newRow("data never listed") << QStringList{QStringLiteral("data:text/html,x")} << QStringList{};
}

// The page's URL changes fill the address box and its history.
void TestWebBrowserView::historyKeepsSecureAddressesOnce() {
  QFETCH(QStringList, visited);
  QFETCH(QStringList, history);

  WebBrowserView *window = openWindow();
  QSignalSpy goTo(window, &WebBrowserView::goToUrl);
  for (const QString &url : visited) {
    // Stands for the page reaching a new address. The box must follow, whether or not the address
    // is fit for the history.
    emit pageOf(window)->urlChanged(QUrl(url));
    QCOMPARE(addressBox(window)->currentText(), url);
  }
  QCOMPARE(texts(addressBox(window)), history);
  // Filling the box and its list must not count as a choice by the user, or every page change
  // would start another load.
  QCOMPARE(goTo.count(), 0);
}

void TestWebBrowserView::urlButtonCopiesSecureAddressesOnly_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<QString>("clipboard");

  // Must be the same text that the test puts on the clipboard before the click. Finding it again
  // afterwards shows that the button copied nothing.
  const QString before = QStringLiteral("untouched");
  QTest::newRow("https") << local(QStringLiteral("/copy")) << local(QStringLiteral("/copy"));
  QTest::newRow("http") << QStringLiteral("http://127.0.0.1:1/copy") << before;
  QTest::newRow("empty") << QString() << before;
  QTest::newRow("invalid") << QStringLiteral("https://a b/") << before;
}

void TestWebBrowserView::urlButtonCopiesSecureAddressesOnly() {
  QFETCH(QString, address);
  QFETCH(QString, clipboard);

  WebBrowserView *window = openWindow();
  QApplication::clipboard()->setText(QStringLiteral("untouched"));
  // This changes the text without confirming it, so the button works on what stands in the box and
  // not on the page loaded.
  addressBox(window)->setEditText(address);
  auto *button = window->findChild<QToolButton *>(QStringLiteral("urlButton"));
  QVERIFY(button != nullptr);
  button->click();
  QCOMPARE(QApplication::clipboard()->text(), clipboard);
}

// --- zoom ------------------------------------------------------------------------------------------

void TestWebBrowserView::zoomStaysInItsRange_data() {
  QTest::addColumn<QString>("start");
  QTest::addColumn<QString>("command");
  QTest::addColumn<double>("factor");

  // One step is 0.1, and the commands stop at 4.9 and 0.3: from 480% Zoom In gives 4.9, and a
  // further one stays there. The 25% entry of the menus lies below the range that Zoom Out can
  // reach.
  QTest::newRow("in from 100%") << QStringLiteral("100%") << QStringLiteral("Zoom In") << 1.1;
  QTest::newRow("in from 480%") << QStringLiteral("480%") << QStringLiteral("Zoom In") << 4.9;
  QTest::newRow("in at 490%") << QStringLiteral("490%") << QStringLiteral("Zoom In") << 4.9;
  QTest::newRow("out from 100%") << QStringLiteral("100%") << QStringLiteral("Zoom Out") << 0.9;
  QTest::newRow("out from 40%") << QStringLiteral("40%") << QStringLiteral("Zoom Out") << 0.3;
  QTest::newRow("out at 30%") << QStringLiteral("30%") << QStringLiteral("Zoom Out") << 0.3;
  QTest::newRow("reset from 275%") << QStringLiteral("275%") << QStringLiteral("Reset") << 1.0;
}

void TestWebBrowserView::zoomStaysInItsRange() {
  QFETCH(QString, start);
  QFETCH(QString, command);
  QFETCH(double, factor);

  WebBrowserView *window = openWindow();
  QVERIFY(loadHtml(pageOf(window), QStringLiteral("<p>zoom</p>")));
  // The start text doubles as the name of the menu entry that sets it, so it must match an entry
  // exactly. The check below drops the per cent sign and compares numbers: "480%" gives 480.
  actionNamed(window, start)->trigger();
  QCOMPARE(qRound(pageOf(window)->zoomFactor() * 100), start.chopped(1).toInt());
  actionNamed(window, command)->trigger();
  // Factors are sums of steps such as 0.1, which have no exact binary form, so a small tolerance
  // replaces an equality test.
  QVERIFY2(qAbs(pageOf(window)->zoomFactor() - factor) < 0.001,
           qPrintable(QString::number(pageOf(window)->zoomFactor())));
}

void TestWebBrowserView::zoomFactorOptionIsReadAtConstruction_data() {
  QTest::addColumn<QVariant>("stored");
  QTest::addColumn<double>("factor");

  // An invalid QVariant means that the key isn't written at all, which is a different case from a
  // stored value that can't be read as a number. Both must give 1.0.
  QTest::newRow("absent") << QVariant() << 1.0;
  QTest::newRow("1.5") << QVariant(1.5F) << 1.5;
  QTest::newRow("text 0.75") << QVariant(QStringLiteral("0.75")) << 0.75;
  QTest::newRow("not a number") << QVariant(QStringLiteral("large")) << 1.0;
}

void TestWebBrowserView::zoomFactorOptionIsReadAtConstruction() {
  QFETCH(QVariant, stored);
  QFETCH(double, factor);

  if (stored.isValid())
    Settings().setValue(QStringLiteral("WebBrowser/Options/ZoomFactor"), stored);
  WebBrowserView *window = openWindow();
  QVERIFY(qAbs(pageOf(window)->zoomFactor() - factor) < 0.001);
  // Not re-applied to an open window.
  Settings().setValue(QStringLiteral("WebBrowser/Options/ZoomFactor"), 3.0F);
  // The same event makes the window apply changed script options, so it has to be shown that the
  // zoom is left alone. A user's current zoom would otherwise be lost whenever the options are
  // saved.
  window->receiveEvent(common::WebBrowserOptionsChanged);
  QVERIFY(qAbs(pageOf(window)->zoomFactor() - factor) < 0.001);
}

void TestWebBrowserView::zoomToMenusListTheFactors() {
  WebBrowserView *window = openWindow();
  QMenu *zoomTo = nullptr;
  for (QMenu *menu : window->findChildren<QMenu *>()) {
    if (menu->title() == QLatin1String("Zoom To..."))
      zoomTo = menu;
  }
  QVERIFY(zoomTo != nullptr);
  QCOMPARE(actionTexts(zoomTo->actions()),
           (QStringList{QStringLiteral("25%"), QStringLiteral("100%"), QStringLiteral("200%"), QStringLiteral("300%"),
                        QStringLiteral("400%")}));
  QStringList entries;
  QStringList bold;
  // The five top entries only group the factors. Each must open a submenu, and the entries are
  // collected across all of them in menu order.
  for (QAction *group : zoomTo->actions()) {
    QVERIFY(group->menu() != nullptr);
    for (QAction *entry : group->menu()->actions()) {
      entries << entry->text();
      const int percentage = entry->text().chopped(1).toInt();
      // The entry's data holds the factor that its text promises: "125%" must carry 1.25.
      QCOMPARE(entry->data().toDouble(), percentage / 100.0);
      if (entry->font().bold())
        bold << entry->text();
    }
  }
  // The list joins two series. The tens from 30 to 490 make 47 entries, and the multiples of 25
  // that are not tens, from 25 to 475, add 10 more. That puts 100% at index 9 and 125% at index
  // 12. The options dialog stores an index into a list of the same length, so a new entry here
  // would shift what a stored index means.
  QCOMPARE(entries.size(), 57);
  QCOMPARE(entries.first(), QStringLiteral("25%"));
  QCOMPARE(entries.at(9), QStringLiteral("100%"));
  QCOMPARE(entries.at(12), QStringLiteral("125%"));
  QCOMPARE(entries.last(), QStringLiteral("490%"));
  // The bold entries are the multiples of 25, whether or not they are also tens.
  QCOMPARE(bold,
           (QStringList{QStringLiteral("25%"), QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                        QStringLiteral("125%"), QStringLiteral("150%"), QStringLiteral("175%"), QStringLiteral("200%"),
                        QStringLiteral("225%"), QStringLiteral("250%"), QStringLiteral("275%"), QStringLiteral("300%"),
                        QStringLiteral("325%"), QStringLiteral("350%"), QStringLiteral("375%"), QStringLiteral("400%"),
                        QStringLiteral("425%"), QStringLiteral("450%"), QStringLiteral("475%")}));
}

// --- menus, options, scripts -------------------------------------------------------------------

void TestWebBrowserView::menusAndToolBar() {
  WebBrowserView *window = openWindow();
  QCOMPARE(window->windowTitle(), QStringLiteral("Web Browser"));
  QStringList menus;
  QList<QStringList> entries;
  // Texts are compared in order, with "|" for a separator, so moving an entry or a separator
  // breaks this test as surely as renaming one.
  for (QAction *menu : window->menuBar()->actions()) {
    menus << menu->text();
    entries << actionTexts(menu->menu()->actions());
  }
  QCOMPARE(menus.size(), 5);
  QCOMPARE(entries.at(0), QStringList{QStringLiteral("Close")});
  QCOMPARE(entries.at(1), (QStringList{QStringLiteral("Undo"), QStringLiteral("Redo"), QStringLiteral("|"),
                                       QStringLiteral("Cut"), QStringLiteral("Copy"), QStringLiteral("Paste"),
                                       QStringLiteral("Select All"), QStringLiteral("|"), QStringLiteral("Find...")}));
  QCOMPARE(entries.at(2), (QStringList{QStringLiteral("Back"), QStringLiteral("Forward"), QStringLiteral("Reload"),
                                       QStringLiteral("Home"), QStringLiteral("Go"), QStringLiteral("|"),
                                       QStringLiteral("Zoom In"), QStringLiteral("Zoom Out"),
                                       QStringLiteral("Zoom To..."), QStringLiteral("|"), QStringLiteral("Reset")}));
  QCOMPARE(entries.at(3), QStringList{QStringLiteral("Options")});
  QCOMPARE(entries.at(4), QStringList{QStringLiteral("About Quorvane...")});

  auto *toolBar = window->findChild<QToolBar *>(QStringLiteral("StandardToolBar"));
  QVERIFY(toolBar != nullptr);
  QStringList tools;
  for (QAction *action : toolBar->actions()) {
    // A widget put on the tool bar gets an action without text, so its tool tip must be read from
    // the widget itself. The text has to be checked as well, because widgetForAction also returns
    // a button for ordinary actions.
    if (QWidget *widget = toolBar->widgetForAction(action);
        widget != nullptr && !action->isSeparator() && action->text().isEmpty())
      tools << widget->toolTip();
    else
      tools << (action->isSeparator() ? QStringLiteral("|") : action->toolTip());
  }
  QCOMPARE(tools, (QStringList{QStringLiteral("Go back one page"), QStringLiteral("Go forward one page"),
                               QStringLiteral("Reload current page"), QStringLiteral("Home Page"), QStringLiteral("|"),
                               QStringLiteral("Copy current URL to clipboard"), QStringLiteral("Current URL"),
                               QStringLiteral("Go to current URL")}));

  QComboBox *box = addressBox(window);
  QVERIFY(box->isEditable());
  // Keeps the box from adding typed text by itself. Entries come from the page's address changes,
  // which leave out what isn't https.
  QCOMPARE(box->insertPolicy(), QComboBox::NoInsert);

  // The page's title names the window; an empty one gives the default title back.
  emit pageOf(window)->titleChanged(QStringLiteral("Start"));
  QCOMPARE(window->windowTitle(), QStringLiteral("Start"));
  emit pageOf(window)->titleChanged(QString());
  QCOMPARE(window->windowTitle(), QStringLiteral("Web Browser"));

  // Find opens the view's find dialog modally.
  QString asked;
  // The handler is set before the action is triggered and runs in place of the modal dialog. It
  // answers -1 for a dialog of the wrong type, and the title it records shows afterwards that it
  // ran.
  Prompter::setNextDialog([&asked](QDialog &dialog) {
    asked = dialog.windowTitle();
    return qobject_cast<FindTextDialog *>(&dialog) != nullptr ? int(QDialog::Accepted) : -1;
  });
  actionNamed(window, QStringLiteral("Find..."))->trigger();
  QCOMPARE(asked, QStringLiteral("Find Text"));
}

void TestWebBrowserView::geometryIsStoredWhenClosed() {
  WebBrowserView *window = openWindow();
  // The size used when no geometry is stored, which holds because init cleared the settings.
  QCOMPARE(window->size(), QSize(640, 480));
  window->resize(700, 500);
  window->close();
  // Waits until the closed window has gone, so the settings are read after its closing is
  // complete.
  QTRY_VERIFY(m_windows.first().isNull());
  Settings stored;
  const QStringList keys = stored.allKeys().filter(QStringLiteral("WebBrowserView/geometry/"));
  QCOMPARE(keys.size(), 2);
  // The second window must take its size from the settings, since nothing else links it to the
  // first.
  WebBrowserView *reopened = openWindow();
  QCOMPARE(reopened->size(), QSize(700, 500));
}

void TestWebBrowserView::optionsRequestChangeOnlyWhenSaved_data() {
  QTest::addColumn<bool>("save");
  QTest::newRow("saved") << true;
  QTest::newRow("cancelled") << false;
}

void TestWebBrowserView::optionsRequestChangeOnlyWhenSaved() {
  QFETCH(bool, save);

  WebBrowserView *window = openWindow();
  struct Sent {
    common::Opcode major;
    common::Opcode minor;
    std::string payload;
  };
  std::vector<Sent> requests;
  // Collects what the window asks for. Opcodes and payload are copied into the vector, so they can
  // be checked after the dialog has closed.
  connect(window, &AbstractViewWindow::deliverRequest, this,
          [&requests](common::Opcode major, common::Opcode minor, const std::string &payload) {
            requests.push_back({major, minor, payload});
          });
  bool ran = false;
  Prompter::setNextDialog([&](QDialog &dialog) {
    // The window's own dialog, which the window's end would end.
    ran = qobject_cast<WebBrowserOptionsDialog *>(&dialog) != nullptr && dialog.parentWidget() == window;
    // The option is off by default, so a save writes a value that differs, and the cancelled row
    // has a real change to throw away.
    dialog.findChild<QCheckBox *>(QStringLiteral("allowJavaScriptClipboard"))->setChecked(true);
    auto *buttons = dialog.findChild<QDialogButtonBox *>();
    // The click ends the dialog through its own buttons, and the result it leaves is handed back
    // as the answer of the modal call.
    buttons->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Cancel)->click();
    return dialog.result();
  });
  actionNamed(window, QStringLiteral("Options"))->trigger();
  QVERIFY(ran);
  // An invalid QVariant means that the key is absent, so the cancelled row fails even if the
  // default value had been written.
  QCOMPARE(Settings().value(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToReadWriteToClipboard")),
           save ? QVariant(true) : QVariant());
  if (save) {
    // One save sends one request with an empty payload: the new values are in the settings, and
    // the request says only that they changed.
    QCOMPARE(requests.size(), std::size_t(1));
    QCOMPARE(requests.front().major, common::ChangeWebBrowserOptions);
    QCOMPARE(requests.front().minor, common::NoOp);
    QVERIFY(requests.front().payload.empty());
  } else {
    QVERIFY(requests.empty());
  }
}

void TestWebBrowserView::javaScriptOptionsApplyOnTheEvent_data() {
  QTest::addColumn<bool>("run");
  QTest::addColumn<bool>("openWindows");
  QTest::addColumn<bool>("clipboard");
  QTest::newRow("all off") << false << false << false;
  QTest::newRow("all on") << true << true << true;
  QTest::newRow("only run") << true << false << false;
}

void TestWebBrowserView::javaScriptOptionsApplyOnTheEvent() {
  QFETCH(bool, run);
  QFETCH(bool, openWindows);
  QFETCH(bool, clipboard);

  // Two windows, because each one has to apply the options to its own page when it receives the
  // event.
  const QList<WebBrowserView *> windows{openWindow(), openWindow()};
  for (WebBrowserView *window : windows) {
    // The defaults when nothing is stored.
    QWebEngineSettings *settings = pageOf(window)->settings();
    QVERIFY(settings->testAttribute(QWebEngineSettings::JavascriptEnabled));
    QVERIFY(settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows));
    QVERIFY(!settings->testAttribute(QWebEngineSettings::JavascriptCanAccessClipboard));
  }
  Settings stored;
  stored.setValue(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToRun"), run);
  stored.setValue(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToOpenWindows"), openWindows);
  stored.setValue(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToReadWriteToClipboard"), clipboard);

  // Another event changes nothing.
  windows.first()->receiveEvent(common::NoEv);
  QVERIFY(pageOf(windows.first())->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled));

  // Each window gets the event by a call of its own. Receiving it in one window isn't expected to
  // update the other.
  for (WebBrowserView *window : windows)
    window->receiveEvent(common::WebBrowserOptionsChanged);
  for (WebBrowserView *window : windows) {
    QWebEngineSettings *settings = pageOf(window)->settings();
    QCOMPARE(settings->testAttribute(QWebEngineSettings::JavascriptEnabled), run);
    QCOMPARE(settings->testAttribute(QWebEngineSettings::JavascriptCanOpenWindows), openWindows);
    QCOMPARE(settings->testAttribute(QWebEngineSettings::JavascriptCanAccessClipboard), clipboard);
  }
}

// A link into a new tab loads in the window's own page; a script's new window opens nothing.
void TestWebBrowserView::newTabOpensInTheSamePage() {
  WebBrowserView *window = openWindow();
  WebEnginePage *page = pageOf(window);
  QVERIFY(loadHtml(
      page, QStringLiteral("<a id=\"tab\" href=\"%1\" target=\"_blank\">tab</a>").arg(local(QStringLiteral("/tab")))));
  // Counted after the window is open and the page is loaded, so any difference at the end comes
  // from the two scripts.
  const int windowsBefore = QApplication::topLevelWidgets().size();

  // The popup is tried before the link. Once the link's address has arrived, the earlier script
  // has had its turn, and the checks on windows and history below cover it.
  page->runJavaScript(
      QStringLiteral("window.open('%1', 'popup', 'width=200,height=200');").arg(local(QStringLiteral("/popup"))));
  page->runJavaScript(QStringLiteral("document.getElementById('tab').click();"));
  // The address is enough here: nothing listens on the port, so the load itself can't succeed.
  QTRY_COMPARE_WITH_TIMEOUT(page->url(), QUrl(local(QStringLiteral("/tab"))), 20000);
  QCOMPARE(addressBox(window)->currentText(), local(QStringLiteral("/tab")));
  // The tab's own page is gone once folded in.
  QTRY_COMPARE(page->findChildren<QWebEnginePage *>().size(), 0);
  QCOMPARE(QApplication::topLevelWidgets().size(), windowsBefore);
  QVERIFY(!texts(addressBox(window)).contains(local(QStringLiteral("/popup"))));
}

// --- the find dialog -----------------------------------------------------------------------------

void TestWebBrowserView::findDialogFlags_data() {
  QTest::addColumn<QString>("direction");
  QTest::addColumn<QString>("letterCase");
  QTest::addColumn<int>("flags");

  // Empty names leave the buttons as the dialog set them. Forward and case-insensitive have no
  // flag of their own, so the initial state is 0.
  QTest::newRow("initial") << QString() << QString() << 0;
  QTest::newRow("backward") << QStringLiteral("searchBackward") << QString() << int(QWebEnginePage::FindBackward);
  QTest::newRow("case sensitive") << QString() << QStringLiteral("caseSensitive")
                                  << int(QWebEnginePage::FindCaseSensitively);
  QTest::newRow("backward, case sensitive") << QStringLiteral("searchBackward") << QStringLiteral("caseSensitive")
                                            << int(QWebEnginePage::FindBackward | QWebEnginePage::FindCaseSensitively);
  QTest::newRow("back to forward, insensitive")
      << QStringLiteral("searchForward") << QStringLiteral("caseInsensitive") << 0;
}

void TestWebBrowserView::findDialogFlags() {
  QFETCH(QString, direction);
  QFETCH(QString, letterCase);
  QFETCH(int, flags);

  WebEngineView view;
  // The dialog is already there as a child of the view, so its flags can be read without opening
  // it.
  auto *dialog = view.findChild<FindTextDialog *>();
  QVERIFY(dialog != nullptr);
  QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("searchForward"))->isChecked());
  QVERIFY(dialog->findChild<QRadioButton *>(QStringLiteral("caseInsensitive"))->isChecked());
  if (!direction.isEmpty()) {
    // The opposite choice is made first. For searchForward this sets the backward flag and then
    // has to clear it again. For searchBackward the next line changes nothing.
    dialog->findChild<QRadioButton *>(QStringLiteral("searchBackward"))->setChecked(true);
    dialog->findChild<QRadioButton *>(direction)->setChecked(true);
  }
  if (!letterCase.isEmpty()) {
    dialog->findChild<QRadioButton *>(QStringLiteral("caseSensitive"))->setChecked(true);
    dialog->findChild<QRadioButton *>(letterCase)->setChecked(true);
  }
  QCOMPARE(int(dialog->findFlags()), flags);
}

void TestWebBrowserView::findReportsUnmatchedText_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("caseSensitive");
  QTest::addColumn<bool>("found");

  QTest::newRow("same case") << QStringLiteral("Alpha") << true << true;
  QTest::newRow("other case, sensitive") << QStringLiteral("ALPHA") << true << false;
  QTest::newRow("other case, insensitive") << QStringLiteral("ALPHA") << false << true;
  QTest::newRow("absent") << QStringLiteral("gamma") << false << false;
}

// Each search is followed by one that cannot match: the engine answers in order, so once the
// second answer is in, the first one's box (if any) has been asked for too.
void TestWebBrowserView::findReportsUnmatchedText() {
  QFETCH(QString, text);
  QFETCH(bool, caseSensitive);
  QFETCH(bool, found);

  WebEngineView view;
  view.show();
  QVERIFY(loadHtml(view.page(), QStringLiteral("<p>Alpha beta alpha</p>")));
  auto *dialog = view.findChild<FindTextDialog *>();
  dialog->findChild<QRadioButton *>(caseSensitive ? QStringLiteral("caseSensitive") : QStringLiteral("caseInsensitive"))
      ->setChecked(true);
  auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("findText"));
  auto *find = dialog->findChild<QPushButton *>(QStringLiteral("find"));
  edit->setText(text);
  // The search runs from the button although the dialog was never opened, which decides where the
  // message box stands, as checked at the end.
  find->click();
  edit->setText(QStringLiteral("no such words here"));
  find->click();

  // The second search always adds one box. A first search without a match adds another, so "Alpha"
  // ends with one box and "gamma" with two.
  const int expected = found ? 1 : 2;
  QTRY_COMPARE_WITH_TIMEOUT(Prompter::prompts().size(), expected, 20000);
  // The wait ends as soon as the count fits. Handling the events still pending and comparing again
  // catches a box too many, for instance a second one in a row that expects one.
  QCoreApplication::processEvents();
  QCOMPARE(Prompter::prompts().size(), expected);
  // This may be the box of the first or of the second search, depending on the row. Both must look
  // the same, so the checks hold for either.
  const Prompter::Prompt prompt = Prompter::prompts().first();
  QCOMPARE(prompt.kind, Prompter::Kind::Information);
  QCOMPARE(prompt.title, QString());
  QCOMPARE(prompt.text, QStringLiteral("Text not found."));
  // The dialog is not open: the box stands over the window searched.
  QCOMPARE(prompt.window, static_cast<const QWidget *>(&view));
}

// --- the options dialog --------------------------------------------------------------------------

void TestWebBrowserView::optionsDialogDefaults() {
  // Nothing stored (init's custom home page removed).
  Settings().remove(QStringLiteral("WebBrowser/Options/HomePageCustomUrl"));
  // The dialog reads the settings in its constructor, so the stored address had to be removed
  // before this line.
  WebBrowserOptionsDialog fresh;
  QCOMPARE(fresh.windowTitle(), QStringLiteral("Web Browser Options"));
  auto *homePage = fresh.findChild<QComboBox *>(QStringLiteral("homePage"));
  auto *zoom = fresh.findChild<QComboBox *>(QStringLiteral("zoomFactor"));
  auto *custom = fresh.findChild<QLineEdit *>(QStringLiteral("homePageCustomUrl"));
  // The custom choice stands at index 0 and the five presets follow it. Stored indexes depend on
  // this order.
  QCOMPARE(homePage->count(), 6);
  QCOMPARE(homePage->currentText(), QStringLiteral("Custom Url..."));
  QCOMPARE(homePage->itemText(3), QObject::tr("HomePageChoice3Url"));
  QVERIFY(homePage->itemText(3).startsWith(QLatin1String("https://")));
  QVERIFY(custom->text().isEmpty());
  QVERIFY(!custom->isHidden());
  QCOMPARE(zoom->count(), 57);
  QCOMPARE(zoom->currentText(), QStringLiteral("100%"));
  QCOMPARE(zoom->currentData().toDouble(), 1.0);
  QCOMPARE(zoom->itemText(zoom->count() - 1), QStringLiteral("490%"));
  QVERIFY(fresh.findChild<QCheckBox *>(QStringLiteral("allowJavaScriptToRun"))->isChecked());
  QVERIFY(fresh.findChild<QCheckBox *>(QStringLiteral("allowJavaScriptToOpenWindows"))->isChecked());
  QVERIFY(!fresh.findChild<QCheckBox *>(QStringLiteral("allowJavaScriptClipboard"))->isChecked());

  // The field shows for the custom choice only.
  emit homePage->activated(2);
  QVERIFY(custom->isHidden());
  emit homePage->activated(0);
  QVERIFY(!custom->isHidden());
}

void TestWebBrowserView::optionsDialogSavesAndReopens_data() {
  QTest::addColumn<int>("homePageIndex");
  QTest::addColumn<QString>("custom");
  QTest::addColumn<int>("zoomIndex");
  QTest::addColumn<QString>("storedCustom");
  QTest::addColumn<float>("storedFactor");

  // With a preset chosen, the custom address is stored as empty even though the field holds text.
  // Zoom index 12 is the 125% entry, hence the factor 1.25.
  QTest::newRow("preset 3, 125%") << 3 << QStringLiteral("https://127.0.0.1:1/typed") << 12 << QString() << 1.25F;
  QTest::newRow("custom, 25%") << 0 << QStringLiteral("https://127.0.0.1:1/typed") << 0
                               << QStringLiteral("https://127.0.0.1:1/typed") << 0.25F;
  // Saving doesn't check the address. The upgrade happens when editing ends, and setText doesn't
  // cause that, so the text arrives as it was set. Index 56 is the last of the 57 entries, 490%.
  QTest::newRow("custom stored as typed")
      << 0 << QStringLiteral("not an address") << 56 << QStringLiteral("not an address") << 4.9F;
}

void TestWebBrowserView::optionsDialogSavesAndReopens() {
  QFETCH(int, homePageIndex);
  QFETCH(QString, custom);
  QFETCH(int, zoomIndex);
  QFETCH(QString, storedCustom);
  QFETCH(float, storedFactor);

  {
    // The inner block ends this dialog before another is built, so the second one can only know
    // the values from the settings.
    WebBrowserOptionsDialog dialog;
    dialog.findChild<QComboBox *>(QStringLiteral("homePage"))->setCurrentIndex(homePageIndex);
    dialog.findChild<QLineEdit *>(QStringLiteral("homePageCustomUrl"))->setText(custom);
    dialog.findChild<QComboBox *>(QStringLiteral("zoomFactor"))->setCurrentIndex(zoomIndex);
    dialog.findChild<QCheckBox *>(QStringLiteral("allowJavaScriptToRun"))->setChecked(false);
    dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save)->click();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
  }
  Settings stored;
  QCOMPARE(stored.value(QStringLiteral("WebBrowser/Options/HomePageUrlIndex")).toInt(), homePageIndex);
  QCOMPARE(stored.value(QStringLiteral("WebBrowser/Options/HomePageCustomUrl")).toString(), storedCustom);
  // The zoom is stored twice. The dialog uses the index to select its entry again, and a new
  // browser window reads the factor.
  QCOMPARE(stored.value(QStringLiteral("WebBrowser/Options/ZoomFactorIndex")).toInt(), zoomIndex);
  QCOMPARE(stored.value(QStringLiteral("WebBrowser/Options/ZoomFactor")).toFloat(), storedFactor);
  QCOMPARE(stored.value(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToRun")).toBool(), false);
  QCOMPARE(stored.value(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToOpenWindows")).toBool(), true);
  QCOMPARE(stored.value(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToReadWriteToClipboard")).toBool(),
           false);

  WebBrowserOptionsDialog reopened;
  QCOMPARE(reopened.findChild<QComboBox *>(QStringLiteral("homePage"))->currentIndex(), homePageIndex);
  // The field must be hidden or shown from the start according to the stored index, without
  // waiting for the user to pick an entry.
  QCOMPARE(reopened.findChild<QLineEdit *>(QStringLiteral("homePageCustomUrl"))->isHidden(), homePageIndex != 0);
  QCOMPARE(reopened.findChild<QLineEdit *>(QStringLiteral("homePageCustomUrl"))->text(), storedCustom);
  QCOMPARE(reopened.findChild<QComboBox *>(QStringLiteral("zoomFactor"))->currentIndex(), zoomIndex);
  QVERIFY(!reopened.findChild<QCheckBox *>(QStringLiteral("allowJavaScriptToRun"))->isChecked());
}

void TestWebBrowserView::optionsDialogUpgradesCustomAddress_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("shown");

  QTest::newRow("http") << QStringLiteral("http://127.0.0.1:1/start") << QStringLiteral("https://127.0.0.1:1/start");
  // An address that is already https keeps its exact spelling, so neither the upper-case scheme
  // nor the capital in /Start is rewritten.
  QTest::newRow("https untouched") << QStringLiteral("HTTPS://127.0.0.1:1/Start")
                                   << QStringLiteral("HTTPS://127.0.0.1:1/Start");
  QTest::newRow("empty") << QString() << QString();
  QTest::newRow("invalid") << QStringLiteral("http://a b/") << QStringLiteral("http://a b/");
}

void TestWebBrowserView::optionsDialogUpgradesCustomAddress() {
  QFETCH(QString, typed);
  QFETCH(QString, shown);

  WebBrowserOptionsDialog dialog;
  auto *custom = dialog.findChild<QLineEdit *>(QStringLiteral("homePageCustomUrl"));
  custom->setText(typed);
  // setText doesn't emit this signal, so the test sends it as leaving the field would. The upgrade
  // hangs on it.
  emit custom->editingFinished();
  QCOMPARE(custom->text(), shown);
}

void TestWebBrowserView::optionsDialogCancelWritesNothing() {
  Settings stored;
  stored.setValue(QStringLiteral("WebBrowser/Options/HomePageUrlIndex"), 2);
  // The zoom list runs from 0 to 56, so 99 selects nothing.
  stored.setValue(QStringLiteral("WebBrowser/Options/ZoomFactorIndex"), 99);
  WebBrowserOptionsDialog dialog;
  // A stored index that names no entry shows the default entry.
  QCOMPARE(dialog.findChild<QComboBox *>(QStringLiteral("zoomFactor"))->currentText(), QStringLiteral("100%"));
  dialog.findChild<QComboBox *>(QStringLiteral("homePage"))->setCurrentIndex(0);
  dialog.findChild<QComboBox *>(QStringLiteral("zoomFactor"))->setCurrentIndex(3);
  dialog.findChild<QCheckBox *>(QStringLiteral("allowJavaScriptClipboard"))->setChecked(true);
  dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Cancel)->click();
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
  // The three keys are the two written above and the custom home page from init. A fourth would
  // mean that the cancelled dialog had stored something.
  QCOMPARE(stored.allKeys().size(), 3);
  QCOMPARE(stored.value(QStringLiteral("WebBrowser/Options/HomePageUrlIndex")).toInt(), 2);
  // Showing 100% in place of the unusable index must not correct the stored value: 99 stays until
  // the user saves.
  QCOMPARE(stored.value(QStringLiteral("WebBrowser/Options/ZoomFactorIndex")).toInt(), 99);
}

// The class with Q_OBJECT is defined in this source file and not in a header, so the generated moc
// code has to be included after it.
WEBENGINE_TEST_MAIN(TestWebBrowserView)
#include "tst_webbrowserview.moc"
