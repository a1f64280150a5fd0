/*
 * Checks what happens to an exception that leaves an event handler, and when a window counts as
 * busy, with an AbstractApplication delivering the events. Small objects throw or run a given
 * action when a user event reaches them, and the tests send or post such events. Warnings go to a
 * shared list through a message handler that is installed before each test and removed after it,
 * so a test can compare the whole list with what it expects.
 */
#include "gui/lib/prompter.h"
#include "gui/widgets/abstractapplication.h"

#include <QSemaphore>
#include <QThread>
#include <QTimer>
#include <QWidget>
#include <QtTest>

#include <functional>

#include <stdexcept>

namespace {

QStringList g_warnings;

void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtWarningMsg)
    g_warnings.append(message);
}

// Throws from its event handler, as a slot or handler of the program may.
class Thrower : public QObject {
public:
  enum What { LengthError, RuntimeError, Integer };
  explicit Thrower(What what) : m_what(what) {}

  bool event(QEvent *event) override {
    if (event->type() != QEvent::User)
      return QObject::event(event);
    switch (m_what) {
    case LengthError:
      throw std::length_error("bad pass size");
    case RuntimeError:
      throw std::runtime_error("EVP_DecryptFinal_ex failed");
    case Integer:
      // An int does not derive from std::exception, so a handler for standard exceptions does not
      // match it.
      throw 42;
    }
    return true;
  }

private:
  What m_what;
};

// Runs an action inside the handling of a user event.
template <class Base>
class Handler : public Base {
public:
  explicit Handler(std::function<void()> action) : m_action(std::move(action)) {}

  bool event(QEvent *event) override {
    if (event->type() != QEvent::User)
      return Base::event(event);
    m_action();
    return true;
  }

private:
  std::function<void()> m_action;
};

}  // namespace

class TestAbstractApplication : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void standardExceptionsAreLoggedOnce_data();
  void standardExceptionsAreLoggedOnce();
  void otherExceptionsPass();
  void throwingSlotKeepsTheLoopRunning();
  void handlingInAnotherThreadIsNoWindows();

private:
  QtMessageHandler m_previous = nullptr;
};

void TestAbstractApplication::init() {
  // This runs before each data row too, so a row never sees the warnings of the one before.
  g_warnings.clear();
  m_previous = qInstallMessageHandler(collectWarnings);
}

void TestAbstractApplication::cleanup() { qInstallMessageHandler(m_previous); }

void TestAbstractApplication::standardExceptionsAreLoggedOnce_data() {
  QTest::addColumn<int>("what");
  QTest::addColumn<QString>("warning");
  QTest::newRow("length error") << int(Thrower::LengthError) << "std::length_error: bad pass size";
  QTest::newRow("other standard exception")
      << int(Thrower::RuntimeError) << "std::exception: EVP_DecryptFinal_ex failed";
}

void TestAbstractApplication::standardExceptionsAreLoggedOnce() {
  QFETCH(int, what);
  Thrower thrower{Thrower::What(what)};
  QEvent event(QEvent::User);
  // The event counts as not handled.
  QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
  QFETCH(QString, warning);
  // Comparing the whole list also fails on a second copy of the warning or on an unrelated one.
  QCOMPARE(g_warnings, QStringList({warning}));
}

void TestAbstractApplication::otherExceptionsPass() {
  Thrower thrower{Thrower::Integer};
  QEvent event(QEvent::User);
  bool caught = false;
  try {
    QCoreApplication::sendEvent(&thrower, &event);
  } catch (int value) {
    caught = value == 42;
  }
  QVERIFY(caught);
  QVERIFY(g_warnings.isEmpty());
}

void TestAbstractApplication::throwingSlotKeepsTheLoopRunning() {
  bool later = false;
  QTimer::singleShot(0, [] { throw std::length_error("bad key size"); });
  // This fires after the throwing timer, so it sets the flag only if the loop survived the
  // exception.
  QTimer::singleShot(10, [&] { later = true; });
  QTRY_VERIFY(later);
  QCOMPARE(g_warnings, QStringList({"std::length_error: bad key size"}));
}

// A window is busy while its own handlers run, and an event handled in another thread meanwhile
// is none of them: once the window's handler has returned, the window is idle although the
// other thread's handler still runs.
void TestAbstractApplication::handlingInAnotherThreadIsNoWindows() {
  // Both semaphores start at zero: the first holds the window's handler until the worker's has
  // begun, the second keeps the worker's running until the window has been asked again.
  QSemaphore entered;
  QSemaphore released;
  QThread thread;
  auto *worker = new Handler<QObject>([&] {
    entered.release();
    released.acquire();
  });
  worker->moveToThread(&thread);
  connect(&thread, &QThread::finished, worker, &QObject::deleteLater);
  thread.start();

  bool busyInside = false;
  Handler<QWidget> window([&] {
    QCoreApplication::postEvent(worker, new QEvent(QEvent::User));
    entered.acquire();
    busyInside = Prompter::isBusy(&window);
  });
  QEvent event(QEvent::User);
  QCoreApplication::sendEvent(&window, &event);
  // Must be read before the release below; otherwise the worker's handler might already have ended
  // and an idle window would prove nothing.
  const bool busyAfter = Prompter::isBusy(&window);
  released.release();
  thread.quit();
  QVERIFY(thread.wait(10000));

  // The results are checked only once the thread has ended: a failing QVERIFY returns at once,
  // which would destroy a QThread that is still running.
  QVERIFY(busyInside);
  QVERIFY(!busyAfter);
}

int main(int argc, char *argv[]) {
  AbstractApplication application(argc, argv);
  TestAbstractApplication test;
  return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
