/*
 * Checks the pane widgets singly and the browser window that joins a side pane and a main pane in
 * a splitter. One test is driven by a table of class names, which makePane turns into widgets
 * whose meta-object answers are compared with the table. The other three build a Browser whose
 * side pane is a probing subclass, then look at the build order and layout, at how widths follow a
 * resize, and at what is left after deletion. The tests share no state, as each builds its own
 * window.
 */
#include "gui/widgets/abstractbrowserview.h"
#include "gui/widgets/abstractpanes.h"

#include <QPointer>
#include <QtTest>

// A side pane that looks, while it is being built, for the main pane of its window.
class ProbingSidePane : public AbstractSidePaneTreeWidget {
  Q_OBJECT

public:
  explicit ProbingSidePane(QWidget *parent) : AbstractSidePaneTreeWidget(parent) {
    // The search goes down through the whole tree below the parent, which must not be null. It has
    // to run in the constructor: once the browser is complete both panes exist, and the order they
    // were built in can no longer be told.
    sawMainPane = parent->findChild<AbstractMainPaneListWidget *>() != nullptr;
  }
  bool sawMainPane = false;
};

using Browser = AbstractBrowserView<AbstractMainPaneListWidget, ProbingSidePane>;

class TestPanes : public QObject {
  Q_OBJECT

private slots:
  void interfaceAndNames_data();
  void interfaceAndNames();
  void browserLayout();
  void onlyTheMainPaneWidens();
  void destroyingTheBrowserDestroysThePanes();
};

namespace {

// The parent owns the result. A name without a branch here gives null, which the caller checks
// before it uses the pane.
QWidget *makePane(const QString &name, QWidget *parent) {
  if (name == QLatin1String("AbstractPaneListWidget"))
    return new AbstractPaneListWidget(parent);
  if (name == QLatin1String("AbstractPaneTreeView"))
    return new AbstractPaneTreeView(parent);
  if (name == QLatin1String("AbstractPaneTreeWidget"))
    return new AbstractPaneTreeWidget(parent);
  if (name == QLatin1String("AbstractMainPaneListWidget"))
    return new AbstractMainPaneListWidget(parent);
  if (name == QLatin1String("AbstractSidePaneListWidget"))
    return new AbstractSidePaneListWidget(parent);
  if (name == QLatin1String("AbstractMainPaneTreeView"))
    return new AbstractMainPaneTreeView(parent);
  if (name == QLatin1String("AbstractSidePaneTreeWidget"))
    return new AbstractSidePaneTreeWidget(parent);
  return nullptr;
}

}  // namespace

// For the three plain panes both columns are equal, because inherits() also accepts the object's
// own class.
void TestPanes::interfaceAndNames_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("paneBase");
  QTest::newRow("list pane") << "AbstractPaneListWidget"
                             << "AbstractPaneListWidget";
  QTest::newRow("tree view pane") << "AbstractPaneTreeView"
                                  << "AbstractPaneTreeView";
  QTest::newRow("tree widget pane") << "AbstractPaneTreeWidget"
                                    << "AbstractPaneTreeWidget";
  QTest::newRow("main list") << "AbstractMainPaneListWidget"
                             << "AbstractPaneListWidget";
  QTest::newRow("side list") << "AbstractSidePaneListWidget"
                             << "AbstractPaneListWidget";
  QTest::newRow("main tree view") << "AbstractMainPaneTreeView"
                                  << "AbstractPaneTreeView";
  QTest::newRow("side tree widget") << "AbstractSidePaneTreeWidget"
                                    << "AbstractPaneTreeWidget";
}

void TestPanes::interfaceAndNames() {
  QFETCH(QString, name);
  QFETCH(QString, paneBase);
  QWidget window;
  QWidget *pane = makePane(name, &window);
  QVERIFY(pane != nullptr);
  // A pane takes no part in the bus: its window sends and answers for it.
  QVERIFY(pane->qt_metacast("IComponent") == nullptr);
  // The cast by name succeeds when the class has its own Q_OBJECT; without the macro the name
  // would be unknown to the meta-object and the result null.
  QCOMPARE(pane->qt_metacast(name.toLatin1().constData()), static_cast<void *>(pane));
  QVERIFY(pane->inherits(paneBase.toLatin1().constData()));
  QCOMPARE(pane->parentWidget(), &window);
}

void TestPanes::browserLayout() {
  Browser browser;
  // The main pane has to be built first, although it takes the second place in the splitter.
  QVERIFY(browser.sidePane()->sawMainPane);
  auto *splitter = qobject_cast<QSplitter *>(browser.centralWidget());
  QVERIFY(splitter != nullptr);
  QCOMPARE(splitter->orientation(), Qt::Horizontal);
  QCOMPARE(splitter->count(), 2);
  QCOMPARE(splitter->widget(0), static_cast<QWidget *>(browser.sidePane()));
  QCOMPARE(splitter->widget(1), static_cast<QWidget *>(browser.mainPane()));
  // The splitter is now the panes' direct parent, so ownerWindow() has to look further up than
  // that.
  QCOMPARE(browser.mainPane()->ownerWindow(), static_cast<QWidget *>(&browser));
  QCOMPARE(browser.sidePane()->ownerWindow(), static_cast<QWidget *>(&browser));
}

void TestPanes::onlyTheMainPaneWidens() {
  Browser browser;
  browser.resize(800, 600);
  browser.show();
  QVERIFY(QTest::qWaitForWindowExposed(&browser));
  // Widths are read after the window is exposed, since the layout is not settled before that.
  const int side = browser.sidePane()->width();
  const int main = browser.mainPane()->width();
  browser.resize(1100, 600);
  // The new size may reach the panes later, so this waits. The window grows by 1100 - 800 = 300,
  // and the main pane must take all of it.
  QTRY_VERIFY(browser.mainPane()->width() > main);
  QCOMPARE(browser.sidePane()->width(), side);
  QCOMPARE(browser.mainPane()->width() - main, 300);
}

void TestPanes::destroyingTheBrowserDestroysThePanes() {
  auto *browser = new Browser;
  // A QPointer turns null when its object is destroyed, so it can still be asked after the delete.
  QPointer<QWidget> main = browser->mainPane();
  QPointer<QWidget> side = browser->sidePane();
  QPointer<QWidget> splitter = browser->centralWidget();
  delete browser;
  QVERIFY(main.isNull());
  QVERIFY(side.isNull());
  QVERIFY(splitter.isNull());
}

QTEST_MAIN(TestPanes)
#include "tst_panes.moc"
