// Windows that must close while a nested event loop that they started runs: at the end of a
// key's session, at log-off and by their manager. Each loop is the real one (a dialog's exec,
// a context menu's exec from the mouse or the keyboard's menu key, a drag) and the closing comes
// from inside it, as the clock tick, the console or a reply would. The window ends the loop (the
// dialog rejected, the menu closed with nothing chosen, the drag dropping nothing), the code
// that ran it returns into a window that is still there, and the window is deleted only after
// that; the unsaved-work question still comes first, except at the end of a session, when
// the window's dialogs and menus leave the screen before it. Every dialog a window opens is
// its own, so that nothing a dialog would send goes out after the window's end; and what
// closes several windows passes over those gone meanwhile. The test runs under the program's
// application object, which notes the events each window's objects are handling. The offscreen
// platform runs no drag: the drag's cases run again in a process of their own on a virtual X
// display.

#include "documentbrowsertestsupport.h"

#include "core/clock.h"
#include "gui/body/bodyshowing.h"
#include "gui/body/layouttrial.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/abstractapplication.h"
#include "gui/widgets/textreader.h"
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
#include "view/messagereaderview.h"
#include "view/urldockwidget.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <new>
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

struct ClosingName {
  Closing closing;
  const char *name;
};
constexpr ClosingName Closings[] = {
    {Closing::SessionEnd, "session end"}, {Closing::LogOff, "log-off"}, {Closing::Manager, "manager"}};

// Never made: it only reaches the managers' own way of closing their windows.
struct ManagerClose : AbstractViewManager {
  static void closeWindow(AbstractViewWindow *window) {
    closeViews<AbstractViewWindow>([window](AbstractViewWindow *view) { return view == window; });
  }
  static void closeEditors() {
    closeViews<DocumentEditorView>([](DocumentEditorView *) { return true; });
  }
};

// A window, a nested loop that code of the window's runs, and the class of the dialog or popup
// that shows while it runs; whether the window asks about unsaved work once its text is edited.
struct NestedLoop {
  const char *name;
  std::function<AbstractViewWindow *()> makeWindow;
  std::function<void(AbstractViewWindow *)> run;
  const char *shownClass;
  bool hasSession;
  bool asksBeforeClosing = false;
};

AbstractViewWindow *editorWindow() { return new DocumentEditorView(keyedDocument()); }

// An editor of the user's own document, which has no session and whose options the user sets.
AbstractViewWindow *ownEditorWindow() {
  Document document = keyedDocument();
  document.set_document_user_id(Me);
  document.mutable_document_security_descriptor()->set_session_duration(0);
  return new DocumentEditorView(document);
}

// An editor window whose memory cannot be read once it is deleted: code that touches the window
// after its deletion stops the program there, as the sanitizer build would, instead of reading
// freed memory unnoticed.
class FencedEditor : public DocumentEditorView {
public:
  using DocumentEditorView::DocumentEditorView;

  static void *operator new(std::size_t size) {
    void *memory = mmap(nullptr, pages(size), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
      throw std::bad_alloc();
    return memory;
  }
  // The pages stay reserved, so that no later allocation is given their addresses.
  static void operator delete(void *memory, std::size_t size) { mprotect(memory, pages(size), PROT_NONE); }

private:
  static std::size_t pages(std::size_t size) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
  }
};

UrlDockWidget *urlDockOf(AbstractViewWindow *window) { return window->findChild<UrlDockWidget *>(); }

// A button of the URL attachments dock, clicked.
std::function<void(AbstractViewWindow *)> clickUrlButton(const char *button) {
  return [button](AbstractViewWindow *window) {
    urlDockOf(window)->findChild<QToolButton *>(QLatin1String(button))->click();
  };
}

// The editor lists two web pages of the document's, both selected.
AbstractViewWindow *editorWithWebPages() {
  AbstractViewWindow *window = editorWindow();
  UrlListWidget *list = urlDockOf(window)->urlListWidget();
  list->addUrl(Url(QStringLiteral("https://example.org/one")));
  list->addUrl(Url(QStringLiteral("https://example.org/two")));
  list->selectAll();
  return window;
}

// A document browser showing what a folder key grants, one document, for two minutes; its
// listings are answered at once.
AbstractViewWindow *keyedBrowser() {
  auto *browser = new DocumentBrowserView();
  QObject::connect(browser, &AbstractViewWindow::deliverRequest, browser,
                   [browser](common::Opcode major, common::Opcode minor, const std::string &request) {
                     std::string reply;
                     if (major == common::SelectDocumentKey) {
                       SelectDocumentKeyReply keys;
                       *keys.add_document_key() = browsertest::documentKey(91, "Inside");
                       reply = keys.SerializeAsString();
                     } else if (major == common::SelectFolderKey) {
                       reply = SelectFolderKeyReply().SerializeAsString();
                     }
                     browser->receiveReply(major, minor, request, common::NoEr, common::NoEr, reply);
                   });
  // It lists only while it is the active window.
  browser->show();
  QApplication::setActiveWindow(browser);
  FolderKey key = browsertest::folderKey(44, "Shared");
  key.mutable_folder_key_security_descriptor()->set_session_duration(120);
  browser->openFolderKey(key);
  return browser;
}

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

QTextEdit *textOf(AbstractViewWindow *window) { return window->findChild<QTextEdit *>(); }

// The right mouse button on a widget asks it for its context menu.
void rightClick(QWidget *widget, const QPoint &position) {
  QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
  QApplication::sendEvent(widget, &event);
}

// The keyboard's menu key: the platform asks the window, which asks the widget with the focus.
void menuKey(AbstractViewWindow *window, QWidget *focus) {
  QApplication::setActiveWindow(window);
  focus->setFocus();
  const QPoint position = focus->mapTo(window, QPoint(10, 10));
  QContextMenuEvent event(QContextMenuEvent::Keyboard, position, window->mapToGlobal(position));
  QApplication::sendEvent(window->windowHandle(), &event);
}

void rightClickFirstItem(AbstractViewWindow *window) {
  MainPaneListWidget *list = static_cast<DocumentBrowserView *>(window)->mainPane();
  QListWidgetItem *item = list->item(0);
  list->setCurrentItem(item);
  rightClick(list->viewport(), list->visualItemRect(item).center());
}

// A dialog that a slot of the window's runs itself, outside the prompter, as a queued call
// reaches it.
void plainDialog(AbstractViewWindow *window) {
  QMetaObject::invokeMethod(
      window,
      [window] {
        QDialog dialog(window);
        dialog.exec();
      },
      Qt::QueuedConnection);
  QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
}

// A dialog that a slot of the window's makes without a parent and runs through the prompter,
// as a queued call reaches it.
void dialogWithoutParent(AbstractViewWindow *window) {
  QMetaObject::invokeMethod(
      window,
      [] {
        QDialog dialog;
        Prompter::exec(dialog);
      },
      Qt::QueuedConnection);
  QCoreApplication::sendPostedEvents(window, QEvent::MetaCall);
}

const std::vector<NestedLoop> &nestedLoops() {
  static const std::vector<NestedLoop> all = {
      {"Find", editorWindow, trigger("Find"), "FindDialog", true, true},
      {"Replace", editorWindow, trigger("Replace"), "ReplaceDialog", true, true},
      {"spell check", editorWindow, trigger("CheckSpelling"), "SpellCheckerDialog", true, true},
      {"insert table", editorWindow, trigger("InsertTable"), "InsertTableDialog", true, true},
      {"print", editorWindow, trigger("Print"), "QPrintDialog", true, true},
      {"print preview", editorWindow, trigger("PrintPreview"), "QPrintPreviewDialog", true, true},
      // Laid out slowly, so that the progress is there however fast the machine.
      {"PDF export's progress", editorWindow,
       [](AbstractViewWindow *window) {
         LayoutTrial::Testing::setSlowLayout(500);
         actionNamed(window, QStringLiteral("ExportToPdfFile"))->trigger();
         LayoutTrial::Testing::setSlowLayout(0);
       },
       "QProgressDialog", true, true},
      {"file chooser", editorWindow, trigger("ExportToTextFile"), "QFileDialog", true, true},
      {"message box", editorWindow,
       [](AbstractViewWindow *window) { static_cast<DocumentEditorView *>(window)->helpAbout(); }, "QMessageBox", true,
       true},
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
      {"dialog outside the prompter", editorWindow, plainDialog, "QDialog", true, true},
      {"dialog made without a parent", editorWindow, dialogWithoutParent, "QDialog", true, true},
      {"text context menu", editorWindow,
       [](AbstractViewWindow *window) { rightClick(textOf(window)->viewport(), QPoint(20, 10)); }, "QMenu", true, true},
      {"text menu key", editorWindow, [](AbstractViewWindow *window) { menuKey(window, textOf(window)); }, "QMenu",
       true, true},
      {"list context menu", keyedBrowser, rightClickFirstItem, "QMenu", true},
      {"message context menu", [] { return static_cast<AbstractViewWindow *>(new MessageReaderView(vorn::Message())); },
       [](AbstractViewWindow *window) { rightClick(window->findChild<TextReader *>()->viewport(), QPoint(20, 10)); },
       "QMenu", false},
      {"add URL", editorWindow, clickUrlButton("AddButton"), "AddUrlDialog", true, true},
      {"URL description", editorWithWebPages, clickUrlButton("EditButton"), "QInputDialog", true, true},
      {"editor options", ownEditorWindow,
       [](AbstractViewWindow *window) { QMetaObject::invokeMethod(window, "options"); }, "DocumentEditorOptionsDialog",
       false},
  };
  return all;
}

// Mouse input as the platform gives it to a widget.
void mouse(QWidget *widget, QEvent::Type type, const QPoint &position, Qt::MouseButtons buttons) {
  const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
  QMouseEvent event(type, position, widget->mapToGlobal(position), button, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

// Runs the current row of a test function again in a process of this program's own on a
// virtual X display (the build's packages include Xvfb, which picks a free display itself):
// the offscreen platform has no drag and drop. Fails with that process's output.
void runOnVirtualDisplay(const char *function) {
  QProcess server;
  server.start(QStringLiteral("Xvfb"),
               {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                QStringLiteral("1280x800x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
  if (!server.waitForStarted(10000))
    QSKIP("Xvfb cannot be started");
  QByteArray display;
  while (!display.contains('\n') && server.waitForReadyRead(10000))
    display += server.readAllStandardOutput();
  QVERIFY2(display.contains('\n'), "Xvfb told no display");

  QProcess test;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + QString::fromLatin1(display.trimmed()));
  environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  test.setProcessEnvironment(environment);
  test.setProcessChannelMode(QProcess::MergedChannels);
  test.start(QCoreApplication::applicationFilePath(),
             {QStringLiteral("%1:%2").arg(QLatin1String(function), QLatin1String(QTest::currentDataTag()))});
  const bool finished = test.waitForFinished(60000);
  if (!finished)
    test.kill();
  test.waitForFinished();
  const QByteArray output = test.readAll();
  server.terminate();
  server.waitForFinished(10000);
  QVERIFY2(finished && test.exitStatus() == QProcess::NormalExit && test.exitCode() == 0, output.constData());
  // A row that the other process skipped has not passed.
  QVERIFY2(!output.contains("SKIP"), output.constData());
}

// On the event loop's next pass, answers the question then shown (a message box) with Discard,
// once seen has noted what the test looks for in it.
void discardNextQuestion(QObject *context, std::function<void(QMessageBox &)> seen) {
  QTimer::singleShot(0, context, [seen = std::move(seen)] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr)
      return;
    seen(*box);
    box->button(QMessageBox::Discard)->click();
  });
}

// Runs act from the event loop after delay ms, once the menu or dialog of the class is shown (a
// layout's progress dialog may come first, and go before it shows: looked for again every 10 ms,
// for a second at most).
void afterShown(QObject *context, const char *className, int delay, std::function<void()> act, int tries = 100) {
  QTimer::singleShot(delay, context, [context, className, act = std::move(act), tries]() mutable {
    QWidget *shown = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                                  : QApplication::activeModalWidget();
    if (tries > 0 && (shown == nullptr || !shown->inherits(className))) {
      afterShown(context, className, 10, std::move(act), tries - 1);
      return;
    }
    act();
  });
}

}  // namespace

class TestWindowLifetimes : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();

  void windowClosedUnderItsNestedLoop_data();
  void windowClosedUnderItsNestedLoop();
  void windowWaitingForItsBodyCloses_data();
  void windowWaitingForItsBodyCloses();
  void bodyIsReadWhileItsWindowIsMade_data();
  void bodyIsReadWhileItsWindowIsMade();
  void unsavedWorkQuestionComesFirst_data();
  void unsavedWorkQuestionComesFirst();
  void unsavedWorkQuestionUnderAContextMenu_data();
  void unsavedWorkQuestionUnderAContextMenu();
  void dialogsOfOtherWindowsRunOn();
  void sessionEndsUnderTheCloseQuestion();
  void windowClosedUnderADrag();
  void textDragEndsWithTheWindow_data();
  void textDragEndsWithTheWindow();
  void sessionEndsWhileASaveClosesTheWindow_data();
  void sessionEndsWhileASaveClosesTheWindow();
  void windowsGoneUnderACloseQuestion_data();
  void windowsGoneUnderACloseQuestion();
  void sessionEndEndsTheDialogsBeforeTheQuestion_data();
  void sessionEndEndsTheDialogsBeforeTheQuestion();
  void dialogSendsNothingAfterTheSession_data();
  void dialogSendsNothingAfterTheSession();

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
    while (QWidget *popup = QApplication::activePopupWidget())
      popup->close();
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

void TestWindowLifetimes::windowClosedUnderItsNestedLoop_data() {
  QTest::addColumn<int>("loop");
  QTest::addColumn<int>("closing");
  QTest::addColumn<bool>("timed");  // the closing comes in a timer's event, as the session's clock ticks
  for (std::size_t index = 0; index < nestedLoops().size(); ++index) {
    for (const ClosingName &closing : Closings) {
      if (closing.closing == Closing::SessionEnd && !nestedLoops()[index].hasSession)
        continue;
      QTest::addRow("%s x %s", nestedLoops()[index].name, closing.name) << int(index) << int(closing.closing) << false;
      QTest::addRow("%s x %s, from a timer", nestedLoops()[index].name, closing.name)
          << int(index) << int(closing.closing) << true;
    }
  }
}

void TestWindowLifetimes::windowClosedUnderItsNestedLoop() {
  QFETCH(int, loop);
  QFETCH(int, closing);
  QFETCH(bool, timed);
  const NestedLoop &way = nestedLoops()[std::size_t(loop)];

  QPointer<AbstractViewWindow> window = way.makeWindow();
  window->show();
  QPointer<QWidget> shown;
  QString shownClass;
  std::unique_ptr<EventFilter> hiding;
  bool ended = false;
  int result = -1;
  bool windowThereInside = false;
  afterShown(this, way.shownClass, timed ? 1 : 0, [&] {
    shown = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                         : QApplication::activeModalWidget();
    if (shown.isNull())
      return;
    if (shown->inherits(way.shownClass))
      shownClass = QLatin1String(way.shownClass);
    hiding = std::make_unique<EventFilter>(shown, QEvent::Hide, [&ended] { ended = true; });
    if (auto *dialog = qobject_cast<QDialog *>(shown))
      connect(dialog, &QDialog::finished, this, [&result](int code) { result = code; });
    close(window, Closing(closing));
    // The window is gone from the screen but not from memory while the loop unwinds.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windowThereInside = !window.isNull() && !window->isVisible();
  });
  m_rescue.start();
  way.run(window);
  m_rescue.stop();

  QCOMPARE(shownClass, QLatin1String(way.shownClass));
  QVERIFY(!m_rescued);
  QVERIFY(ended);
  if (qstrcmp(way.shownClass, "QMenu") != 0)
    QCOMPARE(result, int(QDialog::Rejected));
  QVERIFY(windowThereInside);
  // The code that ran the loop has returned: its dialog or menu is gone and the window goes with
  // the next pass of the event loop.
  QVERIFY(!window.isNull());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
  QVERIFY(shown.isNull());
}

void TestWindowLifetimes::windowWaitingForItsBodyCloses_data() {
  QTest::addColumn<int>("closing");
  for (const ClosingName &closing : Closings)
    QTest::newRow(closing.name) << int(closing.closing);
}

// A window whose body the layout worker is still laying out (here slowly) waits for nothing: the
// end of its session, a log-off or its manager closes it at once, and the worker's work on the body
// is given up by its deadline.
void TestWindowLifetimes::windowWaitingForItsBodyCloses() {
  QFETCH(int, closing);
  BodyShowing::setMoment(0);
  LayoutTrial::Testing::setSlowLayout(600000);
  QPointer<AbstractViewWindow> window = editorWindow();
  LayoutTrial::Testing::setSlowLayout(0);
  const int ended = LayoutTrial::Testing::endedWorkers();
  window->show();
  BodyShowing::setMoment(300000);
  // Read and walked: the worker is laying the body out.
  QTRY_VERIFY_WITH_TIMEOUT(BodyShowing::of(*textOf(window))->isShown(), LayoutTrial::ShownMilliseconds);
  QVERIFY(!BodyShowing::of(*textOf(window))->isLaidOut());
  close(window, Closing(closing));
  QVERIFY(window.isNull() || !window->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
  // The worker is held to twice its deadline of processor time and two seconds more.
  QTRY_VERIFY_WITH_TIMEOUT(LayoutTrial::Testing::endedWorkers() > ended, 3 * LayoutTrial::ShownMilliseconds + 5000);
}

// Holds the program for a while when the first child is added to a main window, as the making of a
// window with much to make would.
class SlowMaking : public QObject {
public:
  explicit SlowMaking(int milliseconds) : m_milliseconds(milliseconds) { qApp->installEventFilter(this); }
  ~SlowMaking() override { qApp->removeEventFilter(this); }
  bool slowed() const { return m_slowed; }

protected:
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (!m_slowed && event->type() == QEvent::ChildAdded && qobject_cast<QMainWindow *>(watched) != nullptr) {
      m_slowed = true;
      QThread::msleep(static_cast<unsigned long>(m_milliseconds));
    }
    return false;
  }

private:
  int m_milliseconds;
  bool m_slowed = false;
};

// The showing of the window's body, in whichever of its panes shows it.
BodyShowing *bodyShowingOf(const QWidget &window) {
  for (const QTextEdit *pane : window.findChildren<QTextEdit *>())
    if (BodyShowing *showing = BodyShowing::of(*pane))
      return showing;
  return nullptr;
}

enum class BodyWindow { DocumentEditor, MessageEditor, MessageReader };

void TestWindowLifetimes::bodyIsReadWhileItsWindowIsMade_data() {
  QTest::addColumn<int>("kind");
  QTest::newRow("document editor") << int(BodyWindow::DocumentEditor);
  QTest::newRow("message editor") << int(BodyWindow::MessageEditor);
  QTest::newRow("message reader") << int(BodyWindow::MessageReader);
}

// The layout worker reads a window's body while the window is made, from its first part on: here
// the worker's read is slowed to a second and the making of the window's first part (before its
// own set-up) to a second and a half, and the body is there when the window is shown.
void TestWindowLifetimes::bodyIsReadWhileItsWindowIsMade() {
  QFETCH(int, kind);
  QString html;
  for (int i = 0; i < 20; ++i)
    html += QStringLiteral("<p>The quarterly figures show a steady rise in revenue across region %1.</p>").arg(i);
  // The worker up and idle, as in a session once a window has shown a body.
  {
    std::unique_ptr<AbstractViewWindow> earlier(editorWindow());
    settleBodies(*earlier);
  }
  QTest::qWait(200);
  QElapsedTimer clock;
  clock.start();
  LayoutTrial::Testing::setSlowRead(1000);
  std::unique_ptr<AbstractViewWindow> window;
  {
    SlowMaking slowMaking(1500);
    vorn::Message message;
    message.set_message_body(html.toStdString());
    message.mutable_message_security_descriptor()->set_permissions(1u << MessagePermission::View);
    Document document = keyedDocument();
    document.set_document_body(html.toStdString());
    switch (BodyWindow(kind)) {
    case BodyWindow::DocumentEditor:
      window.reset(new DocumentEditorView(document));
      break;
    case BodyWindow::MessageEditor:
      window.reset(new MessageEditorView(message));
      break;
    case BodyWindow::MessageReader:
      window.reset(new MessageReaderView(message));
      break;
    }
    QVERIFY(slowMaking.slowed());
  }
  LayoutTrial::Testing::setSlowRead(0);
  window->show();
  BodyShowing *showing = bodyShowingOf(*window);
  QVERIFY(showing != nullptr);
  QVERIFY(showing->isShown());
  // The window's making and the worker's read side by side: a read after the making would end 2.5 s
  // on.
  QVERIFY2(clock.elapsed() < 2200, qPrintable(QString::number(clock.elapsed())));
}

void TestWindowLifetimes::unsavedWorkQuestionComesFirst_data() {
  QTest::addColumn<int>("closing");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("closes");
  QTest::addColumn<bool>("findUnderQuestion");

  QTest::newRow("session end, discard") << int(Closing::SessionEnd) << int(QMessageBox::Discard) << true << false;
  QTest::newRow("log-off, discard") << int(Closing::LogOff) << int(QMessageBox::Discard) << true << true;
  QTest::newRow("log-off, cancel") << int(Closing::LogOff) << int(QMessageBox::Cancel) << false << true;
  QTest::newRow("manager, discard") << int(Closing::Manager) << int(QMessageBox::Discard) << true << true;
}

// An edited document with Find open: the question about its changes is asked over the still
// running Find, and only a close that goes ahead ends Find; but at the end of its session the
// document leaves the screen first, Find with it, and the question follows.
void TestWindowLifetimes::unsavedWorkQuestionComesFirst() {
  QFETCH(int, closing);
  QFETCH(int, answer);
  QFETCH(bool, closes);
  QFETCH(bool, findUnderQuestion);

  QPointer<AbstractViewWindow> window = editorWindow();
  window->show();
  actionNamed(window, QStringLiteral("InsertHorizontalRuler"))->trigger();

  QPointer<QDialog> find;
  bool findRanUnderQuestion = false;
  bool findEndedBeforeQuestion = false;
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
      findEndedBeforeQuestion = (find.isNull() || !find->isVisible()) && result == int(QDialog::Rejected);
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
  QCOMPARE(findRanUnderQuestion, findUnderQuestion);
  QCOMPARE(findEndedBeforeQuestion, !findUnderQuestion);
  QCOMPARE(result, int(QDialog::Rejected));
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(window.isNull(), closes);
}

void TestWindowLifetimes::unsavedWorkQuestionUnderAContextMenu_data() {
  QTest::addColumn<int>("closing");
  for (const ClosingName &closing : Closings)
    QTest::newRow(closing.name) << int(closing.closing);
}

// An edited document with its text's context menu open when the window must close: the question
// about its changes comes (the menu closes for it), and the window goes only once the menu's
// exec has returned.
void TestWindowLifetimes::unsavedWorkQuestionUnderAContextMenu() {
  QFETCH(int, closing);

  QPointer<AbstractViewWindow> window = editorWindow();
  window->show();
  actionNamed(window, QStringLiteral("InsertHorizontalRuler"))->trigger();
  bool menuShown = false;
  QString question;
  bool windowThereInside = false;
  QTimer::singleShot(0, this, [&] {
    menuShown = qobject_cast<QMenu *>(QApplication::activePopupWidget()) != nullptr;
    if (!menuShown)
      return;
    discardNextQuestion(this, [&](QMessageBox &box) { question = box.text(); });
    close(window, Closing(closing));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    windowThereInside = !window.isNull() && !window->isVisible();
  });
  m_rescue.start();
  rightClick(textOf(window)->viewport(), QPoint(20, 10));
  m_rescue.stop();

  QVERIFY(!m_rescued);
  QVERIFY(menuShown);
  QCOMPARE(question, QStringLiteral("DoYouWantToSaveChangesYouMadeTo PlanQuestionMark"));
  QVERIFY(windowThereInside);
  QVERIFY(!window.isNull());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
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
    discardNextQuestion(this, [&](QMessageBox &box) { secondButtons = box.standardButtons(); });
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

void TestWindowLifetimes::textDragEndsWithTheWindow_data() {
  QTest::addColumn<int>("closing");
  for (const ClosingName &closing : Closings)
    QTest::newRow(closing.name) << int(closing.closing);
}

// Text dragged out of a document whose window closes meanwhile (its session ends, log-off, its
// manager): the drag ends there, and the user who goes on to drop the text on another window
// drops nothing. The window outlives the handler in which the drag ran and goes after it.
void TestWindowLifetimes::textDragEndsWithTheWindow() {
  QFETCH(int, closing);
  if (QGuiApplication::platformName() == QLatin1String("offscreen")) {
    runOnVirtualDisplay("textDragEndsWithTheWindow");
    return;
  }

  QPointer<AbstractViewWindow> window = editorWindow();
  window->setGeometry(0, 0, 640, 480);
  window->show();
  QTextEdit elsewhere;
  elsewhere.setPlainText(QStringLiteral("Kept"));
  elsewhere.setGeometry(700, 0, 300, 200);
  elsewhere.show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QVERIFY(QTest::qWaitForWindowExposed(&elsewhere));
  QTextEdit *text = textOf(window);
  text->selectAll();
  QTextCursor second(text->document());
  second.setPosition(2);
  const QPoint start = text->cursorRect(second).center();

  bool dragReturned = false;
  bool dragRanAtTheClose = false;
  bool returnedBeforeTheDrop = false;
  bool dropTried = false;
  QTimer::singleShot(100, this, [&] {
    dragRanAtTheClose = !dragReturned;
    close(window, Closing(closing));
  });
  QTimer::singleShot(400, this, [&] {
    returnedBeforeTheDrop = dragReturned;
    QWidget *target = elsewhere.viewport();
    mouse(target, QEvent::MouseMove, QPoint(20, 20), Qt::LeftButton);
    QTest::qWait(50);
    mouse(target, QEvent::MouseMove, QPoint(30, 20), Qt::LeftButton);
    QTest::qWait(50);
    mouse(target, QEvent::MouseButtonRelease, QPoint(30, 20), Qt::NoButton);
    dropTried = true;
  });
  m_rescue.start();
  mouse(text->viewport(), QEvent::MouseButtonPress, start, Qt::LeftButton);
  // Far enough to start the drag, whose loop runs until the drag ends.
  mouse(text->viewport(), QEvent::MouseMove, start + QPoint(60, 40), Qt::LeftButton);
  dragReturned = true;
  m_rescue.stop();
  const bool windowThereAfterTheDrag = !window.isNull() && !window->isVisible();
  QTRY_VERIFY(dropTried);

  QVERIFY(dragRanAtTheClose);
  QCOMPARE(elsewhere.toPlainText(), QStringLiteral("Kept"));
  QVERIFY(returnedBeforeTheDrop);
  QVERIFY(windowThereAfterTheDrag);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
}

void TestWindowLifetimes::sessionEndsWhileASaveClosesTheWindow_data() {
  QTest::addColumn<bool>("afterTheReply");
  QTest::newRow("as the save goes out") << false;
  QTest::newRow("once the save is answered") << true;
}

// The user's Close asks whether to save, the answer is Save, and the session ends while that
// save, answered in time, still closes the window: the body is saved, nothing is left to ask
// about, and the window closes.
void TestWindowLifetimes::sessionEndsWhileASaveClosesTheWindow() {
  QFETCH(bool, afterTheReply);
  Prompter::setScripted(true);
  QPointer<AbstractViewWindow> window = editorWindow();
  window->show();
  actionNamed(window, QStringLiteral("InsertHorizontalRuler"))->trigger();
  int saves = 0;
  connect(window, &AbstractViewWindow::deliverRequest, this,
          [&](common::Opcode major, common::Opcode minor, const std::string &request) {
            if (major != common::UpdateDocument)
              return;
            ++saves;
            if (!afterTheReply)
              close(window, Closing::SessionEnd);
            window->receiveReply(major, minor, request, common::NoEr, common::NoEr, std::string());
            if (afterTheReply && !window.isNull())
              close(window, Closing::SessionEnd);
          });
  Prompter::setNextAnswer(QMessageBox::Save);

  QVERIFY(window->close());
  QCOMPARE(saves, 1);
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().first().buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  QVERIFY(!window->isVisible());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
}

void TestWindowLifetimes::windowsGoneUnderACloseQuestion_data() {
  QTest::addColumn<int>("closing");
  QTest::newRow("log-off") << int(Closing::LogOff);
  QTest::newRow("manager") << int(Closing::Manager);
}

// Three edited documents, each open through a key with a session, closed together (log-off, or
// their manager): the first asks whether to save its changes, and while it asks the sessions of
// the other two end; they ask in their turn and are deleted, with no loop of theirs running,
// before the first question returns. What closes them goes on past the two without touching
// them (their memory cannot be read once they are gone).
void TestWindowLifetimes::windowsGoneUnderACloseQuestion() {
  QFETCH(int, closing);
  Prompter::setScripted(true);
  QList<QPointer<AbstractViewWindow>> windows;
  for (int each = 0; each < 3; ++each) {
    windows << new FencedEditor(keyedDocument());
    windows.last()->show();
    actionNamed(windows.last(), QStringLiteral("InsertHorizontalRuler"))->trigger();
  }
  int goneUnderQuestion = 0;
  Prompter::setNextAnswer(QMessageBox::Discard, [&] {
    const QWidget *asking = Prompter::prompts().constLast().window;
    Clock::setFixedTime(fixedNow() + boost::posix_time::seconds(90));
    for (const QPointer<AbstractViewWindow> &window : qAsConst(windows))
      if (!window.isNull() && window.data() != asking)
        window->receiveEvent(common::ClockTick);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    goneUnderQuestion = int(std::count_if(windows.cbegin(), windows.cend(),
                                          [](const QPointer<AbstractViewWindow> &window) { return window.isNull(); }));
  });
  Prompter::setNextAnswer(QMessageBox::Discard);
  Prompter::setNextAnswer(QMessageBox::Discard);

  if (Closing(closing) == Closing::LogOff)
    QVERIFY(!m_console->logOff());
  else
    ManagerClose::closeEditors();

  QCOMPARE(goneUnderQuestion, 2);
  QCOMPARE(Prompter::prompts().size(), 3);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (const QPointer<AbstractViewWindow> &window : qAsConst(windows))
    QVERIFY(window.isNull());
}

void TestWindowLifetimes::sessionEndEndsTheDialogsBeforeTheQuestion_data() {
  QTest::addColumn<int>("loop");
  for (std::size_t index = 0; index < nestedLoops().size(); ++index)
    if (nestedLoops()[index].hasSession && nestedLoops()[index].asksBeforeClosing)
      QTest::newRow(nestedLoops()[index].name) << int(index);
}

// An edited document whose session ends while a dialog or menu of its window is open: the
// dialog or menu is gone from the screen before the question about the changes is asked (a
// preview, the spelling dialog or Find would show the document meanwhile, for as long as the
// question waits), and the window closes after the answer.
void TestWindowLifetimes::sessionEndEndsTheDialogsBeforeTheQuestion() {
  QFETCH(int, loop);
  const NestedLoop &way = nestedLoops()[std::size_t(loop)];

  QPointer<AbstractViewWindow> window = way.makeWindow();
  window->show();
  actionNamed(window, QStringLiteral("InsertHorizontalRuler"))->trigger();
  QPointer<QWidget> shown;
  QString question;
  bool shownAtTheQuestion = true;
  afterShown(this, way.shownClass, 0, [&] {
    shown = QApplication::activePopupWidget() != nullptr ? QApplication::activePopupWidget()
                                                         : QApplication::activeModalWidget();
    if (shown.isNull() || !shown->inherits(way.shownClass))
      return;
    discardNextQuestion(this, [&](QMessageBox &box) {
      question = box.text();
      shownAtTheQuestion = !shown.isNull() && shown->isVisible();
    });
    close(window, Closing::SessionEnd);
  });
  m_rescue.start();
  way.run(window);
  m_rescue.stop();

  QVERIFY(!m_rescued);
  QCOMPARE(question, QStringLiteral("DoYouWantToSaveChangesYouMadeTo PlanQuestionMark"));
  QVERIFY(!shownAtTheQuestion);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
}

void TestWindowLifetimes::dialogSendsNothingAfterTheSession_data() {
  QTest::addColumn<int>("loop");
  QTest::addColumn<int>("write");
  const auto rowOf = [](const char *name) {
    for (std::size_t index = 0; index < nestedLoops().size(); ++index)
      if (qstrcmp(nestedLoops()[index].name, name) == 0)
        return int(index);
    qFatal("no nested loop %s", name);
  };
  QTest::newRow("add URL") << rowOf("add URL") << int(common::InsertDocumentWebpage);
  QTest::newRow("URL descriptions") << rowOf("URL description") << int(common::UpdateDocumentWebpage);
}

// The session of a document ends while the user fills in a dialog of its window about its web
// pages (a page to add; the descriptions of two pages, one after the other), and the user goes
// on to fill in and accept whatever dialog is on the screen: nothing reaches the server.
void TestWindowLifetimes::dialogSendsNothingAfterTheSession() {
  QFETCH(int, loop);
  QFETCH(int, write);
  const NestedLoop &way = nestedLoops()[std::size_t(loop)];

  QPointer<AbstractViewWindow> window = way.makeWindow();
  window->show();
  int writes = 0;
  connect(window, &AbstractViewWindow::deliverRequest, this,
          [&](common::Opcode major, common::Opcode minor, const std::string &request) {
            if (major == common::Opcode(write))
              ++writes;
            window->receiveReply(major, minor, request, common::NoEr, common::NoEr, std::string());
          });
  // The user, after the end: fills in and accepts the dialog on the screen, if one is.
  int accepted = 0;
  QTimer user;
  user.setInterval(0);
  connect(&user, &QTimer::timeout, this, [&accepted] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible())
      return;
    const QList<QLineEdit *> lines = dialog->findChildren<QLineEdit *>();
    if (!lines.isEmpty())
      lines.first()->setText(QStringLiteral("https://example.org/after"));
    if (lines.size() > 1)
      lines.at(1)->setText(QStringLiteral("After the session"));
    if (auto *input = qobject_cast<QInputDialog *>(dialog))
      input->setTextValue(QStringLiteral("After the session"));
    ++accepted;
    dialog->accept();
  });
  bool dialogShown = false;
  QTimer::singleShot(0, this, [&] {
    dialogShown =
        QApplication::activeModalWidget() != nullptr && QApplication::activeModalWidget()->inherits(way.shownClass);
    close(window, Closing::SessionEnd);
    user.start();
  });
  m_rescue.start();
  way.run(window);
  m_rescue.stop();
  user.stop();

  QVERIFY(dialogShown);
  QVERIFY(!m_rescued);
  QCOMPARE(accepted, 0);
  QCOMPARE(writes, 0);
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
