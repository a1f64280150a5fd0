// Windows that must close while one of their modal dialogs runs: at the end of a key's session,
// at log-off and by their manager. Each dialog runs its real exec and the closing comes from
// inside it, as the clock tick, the console or a reply would. The window ends the dialog
// (rejected), its caller returns into a window that is still there, and the window is deleted
// only after that; the unsaved-work question still comes first. The same holds for the event
// loop of a drag, which runs inside the mouse handler of the widget it started from; the test
// runs under the program's application object, which notes those handlers.

#include "core/clock.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/abstractapplication.h"
#include "manager/abstractviewmanager.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "view/consoleview.h"
#include "view/documentbrowserview.h"
#include "view/documenteditorview.h"
#include "view/documentkeyringview.h"
#include "view/keyopening.h"
#include "view/messagebrowserview.h"
#include "view/messageeditorview.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <QApplication>
#include <QDialog>
#include <QEventLoop>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr std::uint32_t Me = 7;
constexpr std::uint32_t Someone = 9;

boost::posix_time::ptime fixedNow() { return boost::posix_time::time_from_string("2026-06-17 12:00:00"); }

// A document of someone else's, opened through a key that allows everything for two minutes.
Document keyedDocument() {
  Document document;
  document.set_document_id(42);
  document.set_document_user_id(Someone);
  document.set_document_name("Plan");
  document.set_document_body("<html><body><p>First draft</p></body></html>");
  std::uint32_t all = 0;
  for (int permission : {DocumentPermission::View, DocumentPermission::Update, DocumentPermission::CopyFromClipboard,
                         DocumentPermission::CopyToClipboard, DocumentPermission::ExportToTextFile,
                         DocumentPermission::ExportToPdfFile, DocumentPermission::Print})
    all |= 1u << permission;
  document.mutable_document_security_descriptor()->set_permissions(all);
  document.mutable_document_security_descriptor()->set_session_duration(120);
  return document;
}

enum class Closing { SessionEnd, LogOff, Manager };

// Never made: it only reaches the managers' own way of closing their windows.
struct ManagerClose : AbstractViewManager {
  static void closeWindow(AbstractViewWindow *window) {
    closeViews<AbstractViewWindow>([window](AbstractViewWindow *view) { return view == window; });
  }
};

// A window, the way one of its dialogs opens in it, and the class of that dialog.
struct Opening {
  const char *name;
  std::function<AbstractViewWindow *()> makeWindow;
  std::function<void(AbstractViewWindow *)> open;
  const char *dialogClass;
  bool hasSession;
};

AbstractViewWindow *editorWindow() { return new DocumentEditorView(keyedDocument()); }

// Runs an action, once, when the watched object gets an event of a type, before it handles it.
class EventFilter : public QObject {
public:
  EventFilter(QObject *watched, QEvent::Type type, std::function<void()> action)
      : m_type(type), m_action(std::move(action)) {
    watched->installEventFilter(this);
  }

  bool eventFilter(QObject *, QEvent *event) override {
    if (event->type() == m_type && m_action) {
      const std::function<void()> action = std::move(m_action);
      m_action = nullptr;
      action();
    }
    return false;
  }

private:
  QEvent::Type m_type;
  std::function<void()> m_action;
};

std::function<void(AbstractViewWindow *)> trigger(const char *action) {
  return [action](AbstractViewWindow *window) { actionNamed(window, QLatin1String(action))->trigger(); };
}

const std::vector<Opening> &openings() {
  static const std::vector<Opening> all = {
      {"Find", editorWindow, trigger("Find"), "FindDialog", true},
      {"Replace", editorWindow, trigger("Replace"), "ReplaceDialog", true},
      {"spell check", editorWindow, trigger("CheckSpelling"), "SpellCheckerDialog", true},
      {"insert table", editorWindow, trigger("InsertTable"), "InsertTableDialog", true},
      {"print", editorWindow, trigger("Print"), "QPrintDialog", true},
      {"print preview", editorWindow, trigger("PrintPreview"), "QPrintPreviewDialog", true},
      {"file chooser", editorWindow, trigger("ExportToTextFile"), "QFileDialog", true},
      {"message box", editorWindow,
       [](AbstractViewWindow *window) { static_cast<DocumentEditorView *>(window)->helpAbout(); }, "QMessageBox", true},
      {"user selection", [] { return static_cast<AbstractViewWindow *>(new MessageEditorView(vorn::Message())); },
       [](AbstractViewWindow *window) { static_cast<MessageEditorView *>(window)->addUsersTo(); }, "SelectUsersDialog",
       false},
      {"document selection", [] { return static_cast<AbstractViewWindow *>(new MessageEditorView(vorn::Message())); },
       [](AbstractViewWindow *window) { static_cast<MessageEditorView *>(window)->attachDocument(); },
       "SelectDocumentsDialog", false},
      {"input dialog", [] { return static_cast<AbstractViewWindow *>(new MessageBrowserView()); },
       trigger("NewMessageFolder"), "QInputDialog", false},
      {"passcode", [] { return static_cast<AbstractViewWindow *>(new DocumentBrowserView()); },
       [](AbstractViewWindow *window) { KeyOpening::acceptPasscode(window, "verifier"); }, "PasscodeDialog", false},
      {"wizard", [] { return static_cast<AbstractViewWindow *>(new DocumentKeyringView(42, QStringLiteral("Plan"))); },
       [](AbstractViewWindow *window) { static_cast<DocumentKeyringView *>(window)->newKey(); },
       "CreateDocumentKeyWizard", false},
  };
  return all;
}

}  // namespace

class TestWindowLifetimes : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();

  void windowClosedUnderItsDialog_data();
  void windowClosedUnderItsDialog();
  void unsavedWorkQuestionComesFirst_data();
  void unsavedWorkQuestionComesFirst();
  void dialogsOfOtherWindowsRunOn();
  void sessionEndsUnderTheCloseQuestion();
  void windowClosedUnderADrag();

private:
  void close(AbstractViewWindow *window, Closing closing);

  std::unique_ptr<TemporaryHome> m_home;
  std::unique_ptr<DirectServer> m_server;
  ConsoleView *m_console = nullptr;
  // Ends a dialog left running by its window, so that the test fails instead of waiting.
  QTimer m_rescue;
  bool m_rescued = false;
};

void TestWindowLifetimes::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  m_console = new ConsoleView(nullptr);
  m_rescue.setSingleShot(true);
  m_rescue.setInterval(3000);
  connect(&m_rescue, &QTimer::timeout, this, [this] {
    m_rescued = true;
    while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
      dialog->reject();
  });
}

void TestWindowLifetimes::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(false);
  Clock::setFixedTime(fixedNow());
  registry()->setUserId(Me);
  m_server = std::make_unique<DirectServer>();
  m_rescued = false;
}

void TestWindowLifetimes::cleanup() {
  m_rescue.stop();
  deleteTopLevelWindows<AbstractViewWindow>(m_console);
  m_server.reset();
}

void TestWindowLifetimes::cleanupTestCase() {
  delete m_console;
  Clock::setFixedTime(boost::posix_time::not_a_date_time);
}

void TestWindowLifetimes::close(AbstractViewWindow *window, Closing closing) {
  switch (closing) {
  case Closing::SessionEnd:
    Clock::setFixedTime(fixedNow() + boost::posix_time::seconds(90));
    window->receiveEvent(common::ClockTick);
    break;
  case Closing::LogOff:
    m_console->logOff();
    break;
  case Closing::Manager:
    ManagerClose::closeWindow(window);
    break;
  }
}

void TestWindowLifetimes::windowClosedUnderItsDialog_data() {
  QTest::addColumn<int>("opening");
  QTest::addColumn<int>("closing");
  const struct {
    Closing closing;
    const char *name;
  } closings[] = {{Closing::SessionEnd, "session end"}, {Closing::LogOff, "log-off"}, {Closing::Manager, "manager"}};
  for (std::size_t index = 0; index < openings().size(); ++index) {
    for (const auto &closing : closings) {
      if (closing.closing == Closing::SessionEnd && !openings()[index].hasSession)
        continue;
      QTest::addRow("%s x %s", openings()[index].name, closing.name) << int(index) << int(closing.closing);
    }
  }
}

void TestWindowLifetimes::windowClosedUnderItsDialog() {
  QFETCH(int, opening);
  QFETCH(int, closing);
  const Opening &way = openings()[std::size_t(opening)];

  QPointer<AbstractViewWindow> window = way.makeWindow();
  window->show();
  QPointer<QDialog> dialog;
  QString dialogClass;
  int result = -1;
  bool windowThereInside = false;
  QTimer::singleShot(0, this, [&] {
    dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (dialog.isNull())
      return;
    if (dialog->inherits(way.dialogClass))
      dialogClass = QLatin1String(way.dialogClass);
    connect(dialog, &QDialog::finished, this, [&result](int code) { result = code; });
    close(window, Closing(closing));
    // The window is gone from the screen but not from memory while the dialog unwinds.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windowThereInside = !window.isNull() && !window->isVisible();
  });
  m_rescue.start();
  way.open(window);
  m_rescue.stop();

  QCOMPARE(dialogClass, QLatin1String(way.dialogClass));
  QVERIFY(!m_rescued);
  QCOMPARE(result, int(QDialog::Rejected));
  QVERIFY(windowThereInside);
  // The caller has returned: its dialog is gone and the window goes with the next pass of the
  // event loop.
  QVERIFY(!window.isNull());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
  QVERIFY(dialog.isNull());
}

void TestWindowLifetimes::unsavedWorkQuestionComesFirst_data() {
  QTest::addColumn<int>("closing");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closes");

  QTest::newRow("session end, discard") << int(Closing::SessionEnd) << int(QMessageBox::Discard) << true;
  QTest::newRow("log-off, discard") << int(Closing::LogOff) << int(QMessageBox::Discard) << true;
  QTest::newRow("log-off, cancel") << int(Closing::LogOff) << int(QMessageBox::Cancel) << false;
  QTest::newRow("manager, discard") << int(Closing::Manager) << int(QMessageBox::Discard) << true;
}

// An edited document with Find open: the question about its changes is asked over the still
// running Find; only a close that goes ahead ends Find.
void TestWindowLifetimes::unsavedWorkQuestionComesFirst() {
  QFETCH(int, closing);
  QFETCH(int, answer);
  QFETCH(bool, closes);

  QPointer<AbstractViewWindow> window = editorWindow();
  window->show();
  actionNamed(window, QStringLiteral("InsertHorizontalRuler"))->trigger();

  QPointer<QDialog> find;
  bool findRanUnderQuestion = false;
  QString question;
  int result = -1;
  QTimer::singleShot(0, this, [&] {
    find = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (find.isNull())
      return;
    connect(find, &QDialog::finished, this, [&result](int code) { result = code; });
    QTimer::singleShot(0, this, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (box == nullptr)
        return;
      question = box->text();
      findRanUnderQuestion = !find.isNull() && find->isVisible() && result == -1;
      box->button(QMessageBox::StandardButton(answer))->click();
    });
    close(window, Closing(closing));
    if (!closes && !find.isNull()) {
      // The window stays: so does its dialog, until the user closes it.
      QVERIFY(find->isVisible());
      find->reject();
    }
  });
  m_rescue.start();
  actionNamed(window, QStringLiteral("Find"))->trigger();
  m_rescue.stop();

  QVERIFY(!find.isNull() || result != -1);
  QVERIFY(!m_rescued);
  QCOMPARE(question, QStringLiteral("DoYouWantToSaveChangesYouMadeTo PlanQuestionMark"));
  QVERIFY(findRanUnderQuestion);
  QCOMPARE(result, int(QDialog::Rejected));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(window.isNull(), closes);
}

// Closing one window leaves the dialogs of another running.
void TestWindowLifetimes::dialogsOfOtherWindowsRunOn() {
  QPointer<AbstractViewWindow> closing = editorWindow();
  QPointer<AbstractViewWindow> other = editorWindow();
  closing->show();
  other->show();
  bool stillRunning = false;
  int result = -1;
  QTimer::singleShot(0, this, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (dialog == nullptr)
      return;
    connect(dialog, &QDialog::finished, this, [&result](int code) { result = code; });
    ManagerClose::closeWindow(closing);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    stillRunning = dialog->isVisible() && result == -1 && closing.isNull();
    dialog->accept();
  });
  m_rescue.start();
  actionNamed(other, QStringLiteral("Find"))->trigger();
  m_rescue.stop();
  QVERIFY(!m_rescued);
  QVERIFY(stillRunning);
  QCOMPARE(result, int(QDialog::Accepted));
  QVERIFY(!other.isNull());
}

// The user's Close asks whether to save, and the session ends while that question waits: the
// question is ended, the session's own question (Save or Discard only) follows over the window,
// and the window closes whatever its answer.
void TestWindowLifetimes::sessionEndsUnderTheCloseQuestion() {
  QPointer<AbstractViewWindow> window = editorWindow();
  window->show();
  actionNamed(window, QStringLiteral("InsertHorizontalRuler"))->trigger();

  int firstResult = -1;
  QMessageBox::StandardButtons secondButtons;
  QTimer::singleShot(0, this, [&] {
    auto *question = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (question == nullptr)
      return;
    connect(question, &QDialog::finished, this, [&firstResult](int code) { firstResult = code; });
    QTimer::singleShot(0, this, [&] {
      auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
      if (box == nullptr)
        return;
      secondButtons = box->standardButtons();
      box->button(QMessageBox::Discard)->click();
    });
    close(window, Closing::SessionEnd);
  });
  m_rescue.start();
  const bool closed = window->close();
  m_rescue.stop();

  QVERIFY(!m_rescued);
  QVERIFY(closed);
  QVERIFY(firstResult != -1);
  QCOMPARE(secondButtons, QMessageBox::Save | QMessageBox::Discard);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
}

// A text drag held in a document when its session ends: the window closes under the drag's
// loop, which runs inside the text's mouse handler (here a nested loop stands in for it, as the
// offscreen platform has no real drag). The window outlives that handler and goes after it.
void TestWindowLifetimes::windowClosedUnderADrag() {
  QPointer<AbstractViewWindow> window = editorWindow();
  window->show();
  auto *text = window->findChild<QTextEdit *>();
  QVERIFY(text != nullptr);
  QPointer<QWidget> viewport = text->viewport();

  bool looped = false;
  bool windowThereInside = false;
  EventFilter drag(viewport, QEvent::MouseMove, [&] {
    QEventLoop loop;
    QTimer::singleShot(0, &loop, [&] {
      close(window, Closing::SessionEnd);
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      loop.quit();
    });
    loop.exec();
    looped = true;
    windowThereInside = !window.isNull() && !window->isVisible();
  });
  QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport, &move);

  QVERIFY(looped);
  QVERIFY(windowThereInside);
  QVERIFY(!window.isNull());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
}

int main(int argc, char *argv[]) {
  AbstractApplication application(argc, argv);
  TestWindowLifetimes test;
  QTEST_SET_MAIN_SOURCE_PATH
  return QTest::qExec(&test, argc, argv);
}
#include "tst_windowlifetimes.moc"
