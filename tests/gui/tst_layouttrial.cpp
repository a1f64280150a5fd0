// The layout worker as the bound of every step a window takes on a body: the first body after the
// worker started is tried like any other, the window reads nothing before the worker's verdict and
// is never held waiting for it, a stopped worker is given up within seconds, the worker ends with
// its program and is held to its limits, printing is done by the worker on the target itself, and
// without a worker the counts alone hold a body, told once.

#include "gui/body/bodyshowing.h"
#include "gui/body/boundmarks.h"
#include "gui/body/layouttrial.h"
#include "gui/body/workerprinting.h"
#include "gui/dialog/searchdialog.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/abstracttexteditor.h"
#include "gui/widgets/abstracttextreader.h"
#include "gui/widgets/textdocument.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/watchdog.h"

#include <QAbstractTextDocumentLayout>
#include <QClipboard>
#include <QMimeData>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest>

#include <csignal>
#include <functional>
#include <memory>
#include <optional>

#include <sys/types.h>

namespace {

// The longest a test waits for the worker (ms): ten of its deadlines.
constexpr int Waited = 10000 * LayoutTrial::BuildSlowness;

// Paragraphs of ordinary words, as the editors write them.
QString ordinaryBody(int paragraphs) {
  QString html;
  for (int i = 0; i < paragraphs; ++i)
    html += QStringLiteral("<p>The quarterly figures show a steady rise in revenue across region %1.</p>").arg(i);
  return html;
}

// The warnings the program gives while it lives.
QStringList &warnings() {
  static QStringList told;
  return told;
}

void noteWarning(QtMsgType type, const QMessageLogContext &, const QString &message) {
  if (type == QtWarningMsg)
    warnings() << message;
}

// The state of a process as its stat file tells it ('Z' a zombie), or none when it has gone.
// Starts the worker and waits until it has read a body: ready, and idle again.
void readyWorker() {
  LayoutTrial::prepare();
  TextDocument read;
  boundBody(QStringLiteral("<p>ready</p>"), read);
}

QChar processState(qint64 pid) {
  QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!stat.open(QIODevice::ReadOnly))
    return QChar();
  const QByteArray line = stat.readAll();
  const int after = line.lastIndexOf(')');
  return after < 0 || after + 2 >= line.size() ? QChar() : QChar(line.at(after + 2));
}

bool processGone(qint64 pid) {
  const QChar state = processState(pid);
  return state.isNull() || state == QLatin1Char('Z') || state == QLatin1Char('X');
}

// A line of the process's limits file, by its name ("Max cpu time"): soft and hard limits.
QStringList processLimit(qint64 pid, const QString &name) {
  QFile limits(QStringLiteral("/proc/%1/limits").arg(pid));
  if (!limits.open(QIODevice::ReadOnly))
    return {};
  for (const QString &line : QString::fromLatin1(limits.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(name))
      return line.mid(name.size()).split(QLatin1Char(' '), Qt::SkipEmptyParts).mid(0, 2);
  }
  return {};
}

// Calls a function with each event an object is sent, before the object takes it.
class EventSpy : public QObject {
public:
  EventSpy(QObject *watched, std::function<void(QEvent *)> seen) : m_seen(std::move(seen)) {
    watched->installEventFilter(this);
  }
  bool eventFilter(QObject *, QEvent *event) override {
    m_seen(event);
    return false;
  }

private:
  std::function<void(QEvent *)> m_seen;
};

// The event loop's turns, counted every 20 ms from its making: the loop ran all the while where it
// turned at least every other time it was due.
class EventLoopClock {
public:
  EventLoopClock() {
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { ++m_ticks; });
    m_timer.start();
    m_elapsed.start();
  }
  qint64 elapsed() const { return m_elapsed.elapsed(); }
  bool ranAllTheWhile() const { return m_ticks >= m_elapsed.elapsed() / 40; }
  QString told() const { return QStringLiteral("%1 ticks in %2 ms").arg(m_ticks).arg(m_elapsed.elapsed()); }

private:
  int m_ticks = 0;
  QTimer m_timer;
  QElapsedTimer m_elapsed;
};

// A pane showing a body, and the showing, waited for until shown (or ten seconds).
struct Shown {
  std::unique_ptr<QTextEdit> pane;
  TextDocument *document;
  BodyShowing *showing = nullptr;

  explicit Shown(const QString &html, QTextEdit *shownIn = new QTextEdit)
      : pane(shownIn), document(new TextDocument(shownIn)) {
    pane->resize(640, 480);
    showing = BodyShowing::show(*pane, *document, html);
    // Its moment, as when the pane is shown.
    showing->settle();
  }
  bool waitShown() {
    return QTest::qWaitFor([this] { return showing->isShown(); }, Waited);
  }
};

}  // namespace

class TestLayoutTrial : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void firstBodyAfterTheWorkerStartedIsTried();
  void windowIsNeverHeldByItsWorker_data();
  void windowIsNeverHeldByItsWorker();
  void workerStoppedBeforeItTakesABodyUpIsReplaced();
  void ordinaryBodyIsShownWhole();
  void bodyIsReadWhileItsWindowIsMade_data();
  void bodyIsReadWhileItsWindowIsMade();
  void firstScreenIsLaidOutBeforeTheRest();
  void zoomIsLaidOutByTheWorkerFirst();
  void longEditsAreLaidOutByTheWorkerFirst();
  void bodyReadOnItsOwnIsReadByTheWorkerFirst();
  void picturesAreTriedWhereTheWindowFindsThem();
  void workerEndsWithItsProgram();
  void workerIsHeldToItsLimits();
  void printingIsDoneByTheWorker_data();
  void printingIsDoneByTheWorker();
  void previewLaysOutNewPagesFirst();
  void withoutAWorkerTheCountsHold();
  void pageOfAWorkerThatDidNotStartIsKeptInPlace();
};

void TestLayoutTrial::initTestCase() {
  QVERIFY(!LayoutTrial::workerPath().isEmpty());
  qInstallMessageHandler(noteWarning);
}

void TestLayoutTrial::init() {
  warnings().clear();
  LayoutTrial::Testing::setSlowLayout(0);
  LayoutTrial::Testing::setSlowRead(0);
  BodyShowing::setMoment(300000);
}

void TestLayoutTrial::cleanup() {
  LayoutTrial::Testing::setSlowLayout(0);
  LayoutTrial::Testing::setSlowRead(0);
  LayoutTrial::Testing::setWorkerPath(QString());
  LayoutTrial::Testing::forgetFailedStart();
}

// A worker started when a window was made has told it is ready long before the user opens a body:
// that body is tried like any other (here its layout, slowed past its deadline, is given up), and
// the healthy worker is never taken for one that did not start.
void TestLayoutTrial::firstBodyAfterTheWorkerStartedIsTried() {
  LayoutTrial::prepare();
  QTest::qWait(1500);
  const qint64 worker = LayoutTrial::Testing::workerProcessId();
  QVERIFY(worker != 0);
  const int ended = LayoutTrial::Testing::endedWorkers();
  LayoutTrial::Testing::setSlowLayout(600000);
  Shown shown(ordinaryBody(20));
  QVERIFY(shown.waitShown());
  QVERIFY(shown.showing->body().laidOutTooSlowly);
  QVERIFY(shown.showing->body().plain);
  QCOMPARE(LayoutTrial::Testing::endedWorkers(), ended + 1);
  QVERIFY2(!warnings().join(QLatin1Char('\n')).contains(QLatin1String("did not start")),
           qPrintable(warnings().join(QLatin1Char('\n'))));
}

void TestLayoutTrial::windowIsNeverHeldByItsWorker_data() {
  QTest::addColumn<int>("slowRead");
  QTest::addColumn<int>("slowLayout");
  QTest::addColumn<bool>("stopped");  // the worker is stopped (SIGSTOP) as it works
  QTest::newRow("slow layout") << 0 << 600000 << false;
  QTest::newRow("slow read") << 600000 << 0 << false;
  QTest::newRow("worker stopped while it reads") << 600000 << 0 << true;
}

// The window shows a body without waiting for the worker past a moment: the event loop runs on
// while the worker works, the body shows nothing read before the worker read it, and a body whose
// read or layout does not end in its time, or whose worker has stopped, is shown in its plain form
// within seconds, the worker ended.
void TestLayoutTrial::windowIsNeverHeldByItsWorker() {
  QFETCH(int, slowRead);
  QFETCH(int, slowLayout);
  QFETCH(bool, stopped);
  readyWorker();
  const int ended = LayoutTrial::Testing::endedWorkers();
  BodyShowing::setMoment(0);
  LayoutTrial::Testing::setSlowRead(slowRead);
  LayoutTrial::Testing::setSlowLayout(slowLayout);
  const EventLoopClock clock;
  // From the body sent, or from the moment the worker was stopped.
  QElapsedTimer held;
  held.start();
  Shown shown(ordinaryBody(20));
  QVERIFY(clock.elapsed() < 1000);
  QCOMPARE(shown.showing->isShown(), false);
  QVERIFY(shown.document->isEmpty());
  if (stopped) {
    // Stopped at its work: once it runs on the body.
    const qint64 worker = LayoutTrial::Testing::workerProcessId();
    QVERIFY(worker != 0);
    QVERIFY(QTest::qWaitFor([worker] { return processState(worker) == QLatin1Char('R'); }, Waited));
    QCOMPARE(::kill(pid_t(worker), SIGSTOP), 0);
    held.restart();
  }
  shown.pane->show();
  QVERIFY(QTest::qWaitFor([&shown] { return shown.showing->isLaidOut(); }, Waited));
  // Given up at its deadline of a second of the worker's processor time, or two seconds after the
  // worker stopped: on the clock, a generous bound for a busy machine.
  const qint64 bound = (stopped ? 4000 : 3000) * LayoutTrial::BuildSlowness;
  QVERIFY2(held.elapsed() < bound, qPrintable(QStringLiteral("%1 ms").arg(held.elapsed())));
  QVERIFY(shown.showing->body().laidOutTooSlowly);
  QVERIFY(BoundMarks::plainText(*shown.document).contains(QStringLiteral("region 19")));
  // Ended (a worker stopped before it told that it took the body up is ended too, and the body
  // tried again by the next).
  QVERIFY(LayoutTrial::Testing::endedWorkers() > ended);
  QVERIFY2(clock.ranAllTheWhile(), qPrintable(clock.told()));
}

// A worker stopped while it has no work is ended two seconds after a body is sent to it, not
// waited for: the body goes to a new worker, which lays it out whole; a window that reads a body on
// its own, blocking, waits no longer.
void TestLayoutTrial::workerStoppedBeforeItTakesABodyUpIsReplaced() {
  readyWorker();
  QVERIFY(LayoutTrial::Testing::workerProcessId() != 0);
  const int ended = LayoutTrial::Testing::endedWorkers();
  const qint64 worker = LayoutTrial::Testing::workerProcessId();
  QCOMPARE(::kill(pid_t(worker), SIGSTOP), 0);
  QElapsedTimer elapsed;
  elapsed.start();
  TextDocument read;
  boundBody(ordinaryBody(20), read);
  QCOMPARE(LayoutTrial::Testing::endedWorkers(), ended + 1);
  QVERIFY(BoundMarks::plainText(read).contains(QStringLiteral("region 19")));
  Shown shown(ordinaryBody(20));
  shown.pane->show();
  QVERIFY(QTest::qWaitFor([&shown] { return shown.showing->isLaidOut(); }, Waited));
  QVERIFY(!shown.showing->body().laidOutTooSlowly);
  QVERIFY2(elapsed.elapsed() < 4000 * LayoutTrial::BuildSlowness,
           qPrintable(QStringLiteral("%1 ms").arg(elapsed.elapsed())));
  QVERIFY(LayoutTrial::Testing::workerProcessId() != worker);
}

// A showing started while its window is made waits for the worker only when the window is shown,
// before its first paint: the window goes on being made while the worker reads (the body goes into
// the worker's pipe when the showing starts or is begun, with no event handled, a body longer than
// the pipe whole). A showing in a pane shown already waits at once.
void TestLayoutTrial::bodyIsReadWhileItsWindowIsMade_data() {
  QTest::addColumn<int>("paragraphs");
  QTest::addColumn<bool>("begun");  // begun before the pane is made
  QTest::newRow("short body") << 20 << false;
  // Its request is longer than the pipe holds: the rest goes in as the worker takes the first part.
  QTest::newRow("body longer than the pipe") << 7000 << false;
  QTest::newRow("begun before its pane") << 20 << true;
}

void TestLayoutTrial::bodyIsReadWhileItsWindowIsMade() {
  // The worker's read is slowed to a second; the window's making takes longer, by the read itself.
  constexpr unsigned long MakingMilliseconds = 2000;
  QFETCH(int, paragraphs);
  QFETCH(bool, begun);
  // The worker is up and done with its work, as in a session.
  Shown earlier(ordinaryBody(1));
  QVERIFY(earlier.waitShown());
  QTest::qWait(200);
  const QString html = ordinaryBody(paragraphs);
  LayoutTrial::Testing::setSlowRead(1000);
  std::optional<BodyShowing::Begun> body;
  if (begun) {
    body.emplace(BodyShowing::begin(html, BodyShowing::Options(), 640));
    // The window's making, longer than the worker's read.
    QThread::msleep(MakingMilliseconds);
  }
  QTextEdit pane;
  pane.resize(640, 480);
  BodyShowing *showing = body ? BodyShowing::show(pane, *new TextDocument(&pane), std::move(*body))
                              : BodyShowing::show(pane, *new TextDocument(&pane), html);
  LayoutTrial::Testing::setSlowRead(0);
  QVERIFY(!showing->isShown());
  // The rest of the window's making, longer than the worker's read.
  if (!begun)
    QThread::msleep(MakingMilliseconds);
  // No event handled since: shown in the pane's own show, the worker's read done meanwhile (a read
  // begun at the show would take its slowed second; the window's own read takes seconds under the
  // sanitizers).
  QElapsedTimer clock;
  clock.start();
  pane.show();
  QVERIFY(showing->isShown());
  QVERIFY2(clock.elapsed() < 1000 * LayoutTrial::BuildSlowness, qPrintable(QString::number(clock.elapsed())));
  QVERIFY(pane.toPlainText().contains(QStringLiteral("across region 19.")));

  BodyShowing *next = BodyShowing::show(pane, *new TextDocument(&pane), html);
  QVERIFY(next->isShown());
}

// An ordinary body is shown whole, laid out by the pane as far as the worker laid it out; the pane
// lays it out again at a narrow width only once the worker has laid it out at the narrowest width,
// and never narrower than that.
void TestLayoutTrial::ordinaryBodyIsShownWhole() {
  BodyShowing::setMoment(0);
  Shown shown(ordinaryBody(2000));
  shown.pane->show();
  QVERIFY(shown.waitShown());
  QVERIFY(!shown.showing->body().simplified);
  QVERIFY(QTest::qWaitFor([&shown] { return shown.showing->isLaidOut(); }, Waited));
  QVERIFY(shown.document->documentLayout()->documentSize().height() > 2000 * 10);
  shown.pane->resize(300, 480);
  QVERIFY(QTest::qWaitFor([&shown] { return shown.document->textWidth() < 300; }, Waited));
  shown.pane->resize(100, 480);
  QTest::qWait(100);
  QVERIFY(shown.document->textWidth() >= 200);
}

// The pane lays out what it shows first and no more before it paints it, as the toolkit paints its
// first screen of a long text: the rest follows in steps. (A list past the budget of its items, so
// that its plain form is laid out in steps whatever the worker has done meanwhile.)
void TestLayoutTrial::firstScreenIsLaidOutBeforeTheRest() {
  BodyShowing::setMoment(0);
  QString list;
  for (int i = 0; i <= BodyBounds::MaximumListItems; ++i)
    list += QStringLiteral("<li>The quarterly figures show a steady rise in revenue across region %1.</li>").arg(i);
  Shown shown(QStringLiteral("<ul>%1</ul>").arg(list));
  // The height laid out when the pane first paints the body.
  double laidOut = -1;
  EventSpy painted(shown.pane->viewport(), [&shown, &laidOut](QEvent *event) {
    if (event->type() != QEvent::Paint || !shown.showing->paneLaysOut() || laidOut >= 0)
      return;
    laidOut = 0;
    for (QTextBlock block = shown.document->begin(); block.isValid() && block.layout()->lineCount() > 0;
         block = block.next())
      laidOut = shown.document->documentLayout()->blockBoundingRect(block).bottom();
  });
  shown.pane->show();
  QVERIFY(QTest::qWaitFor([&shown] { return shown.showing->isLaidOut(); }, Waited));
  QVERIFY(shown.showing->body().plain);
  // The toolkit lays a text out in pieces of some thousands of characters.
  const double whole = shown.document->documentLayout()->documentSize().height();
  QVERIFY2(laidOut >= shown.pane->viewport()->height() && laidOut < whole / 10,
           qPrintable(QStringLiteral("%1 of %2 px").arg(laidOut).arg(whole)));

  // A pane that does not paint (its window not on the screen) has the rest laid out all the same.
  Shown unpainted(QStringLiteral("<ul>%1</ul>").arg(list));
  unpainted.pane->setUpdatesEnabled(false);
  unpainted.pane->show();
  QVERIFY(QTest::qWaitFor([&unpainted] { return unpainted.showing->isLaidOut(); }, Waited));
}

// The wheel turned with Control zooms a read-only pane, as the toolkit does, but only once the
// worker has laid the body out whole at the new size in time: the pane keeps its size meanwhile,
// and keeps it where the worker does not end in time, or where the body would be taller than the
// toolkit lays a text out (whose layout in a pane then goes wrong, and may go on for good), the
// program never held; the text at the top stays there. Zoomed, the pane is not made narrower than
// the worker found it within that height.
void TestLayoutTrial::zoomIsLaidOutByTheWorkerFirst() {
  readyWorker();
  BodyShowing::setMoment(0);
  // A megabyte of paragraphs of a line each.
  Shown shown(ordinaryBody(13000));
  shown.pane->setReadOnly(true);
  shown.pane->show();
  QVERIFY(QTest::qWaitFor([&shown] { return shown.showing->isLaidOut(); }, Waited));
  QTextDocument &document = *shown.document;
  const auto size = [&document] { return document.defaultFont().pointSizeF(); };
  const auto height = [&document] { return document.documentLayout()->documentSize().height(); };
  const auto topBlock = [&shown] { return shown.pane->cursorForPosition(QPoint(0, 0)).block().blockNumber(); };
  const auto turn = [&shown](int points) {
    const QPoint at(10, 10);
    QWheelEvent wheel(at, shown.pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * points), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(shown.pane->viewport(), &wheel);
  };
  const auto zoomEnded = [&shown] { return QTest::qWaitFor([&shown] { return !shown.showing->isZooming(); }, Waited); };
  QCOMPARE(size(), 10.0);
  shown.pane->verticalScrollBar()->setValue(
      qRound(document.documentLayout()->blockBoundingRect(document.findBlockByNumber(5000)).top()));
  const int top = topBlock();
  const double firstHeight = height();

  turn(2);
  QCOMPARE(size(), 10.0);
  QVERIFY(zoomEnded());
  QCOMPARE(size(), 12.0);
  QVERIFY(QTest::qWaitFor([&] { return height() > firstHeight; }, Waited));
  QVERIFY2(qAbs(topBlock() - top) <= 1, qPrintable(QStringLiteral("block %1 at the top").arg(topBlock())));

  // A size at which the body stays within the toolkit's height at the pane's width (some 5 million
  // pixels), but not at the narrowest (some 18 million): the pane keeps its width when made narrow.
  turn(38);
  QVERIFY(zoomEnded());
  QCOMPARE(size(), 50.0);
  const double width = document.textWidth();
  shown.pane->resize(250, 480);
  QTest::qWait(2000 * LayoutTrial::BuildSlowness);
  QCOMPARE(document.textWidth(), width);
  shown.pane->resize(640, 480);

  // Taller than the toolkit lays out at the pane's width (some 19 million pixels): refused.
  turn(45);
  QVERIFY(zoomEnded());
  QCOMPARE(size(), 50.0);

  // Not laid out in its time: refused, the worker ended, the event loop running meanwhile.
  const int ended = LayoutTrial::Testing::endedWorkers();
  LayoutTrial::Testing::setSlowLayout(600000);
  const EventLoopClock clock;
  turn(-1);
  QVERIFY(zoomEnded());
  QVERIFY(LayoutTrial::Testing::endedWorkers() > ended);
  QVERIFY2(clock.ranAllTheWhile(), qPrintable(clock.told()));
  LayoutTrial::Testing::setSlowLayout(0);
  QCOMPARE(size(), 50.0);
  // A size asked afterwards is taken, by the next worker.
  turn(-2);
  QVERIFY(zoomEnded());
  QCOMPARE(size(), 48.0);

  // A document changed since it was read is tried as it stands: a short body given the megabyte is
  // refused the size at which the megabyte is taller than the toolkit lays out.
  Shown changed(ordinaryBody(10));
  changed.pane->setReadOnly(true);
  changed.pane->show();
  QVERIFY(QTest::qWaitFor([&changed] { return changed.showing->isLaidOut(); }, Waited));
  QTextCursor end(changed.document);
  end.movePosition(QTextCursor::End);
  end.insertHtml(ordinaryBody(13000));
  const QPoint at(10, 10);
  QWheelEvent wheel(at, changed.pane->viewport()->mapToGlobal(at), QPoint(), QPoint(0, 120 * 85), Qt::NoButton,
                    Qt::ControlModifier, Qt::NoScrollPhase, false);
  QCoreApplication::sendEvent(changed.pane->viewport(), &wheel);
  QVERIFY(QTest::qWaitFor([&changed] { return !changed.showing->isZooming(); }, Waited));
  QCOMPARE(static_cast<const QTextDocument *>(changed.document)->defaultFont().pointSizeF(), 10.0);
}

// A body the program reads only to write it out again (each earlier message of a chain page, read
// on its own) is read by the worker first too: one whose read does not end in its time is not read
// here at all, and its plain form is made from its markup.
// A format given to much of an editor's text, or much text pasted, is made once the worker has laid
// the text out as it makes it, whole and in time; where it has not, nothing is made and the user is
// told. A megabyte of ordinary paragraphs at 72 points is taller than the toolkit lays out: made at
// once, it held the editor for good.
void TestLayoutTrial::longEditsAreLaidOutByTheWorkerFirst() {
  readyWorker();
  BodyShowing::setMoment(0);
  Prompter::setScripted(true);
  auto *editor = new AbstractTextEditor;
  // At 72 points in a pane this narrow, taller than the toolkit lays out; at 20, some 0.7 million pixels.
  constexpr int Paragraphs = 6000;
  Shown shown(ordinaryBody(Paragraphs), editor);
  editor->resize(300, 480);
  editor->show();
  QVERIFY(QTest::qWaitFor([&shown] { return shown.showing->isLaidOut(); }, Waited));
  QTextDocument &document = *shown.document;
  const auto pointsAt = [&document](int block) {
    return QTextCursor(document.findBlockByNumber(block)).charFormat().fontPointSize();
  };
  const auto editEnded = [&shown] { return QTest::qWaitFor([&shown] { return !shown.showing->isEditing(); }, Waited); };
  const auto toldTooLong = [] {
    const QList<Prompter::Prompt> prompts = Prompter::prompts();
    return std::count_if(prompts.cbegin(), prompts.cend(), [](const Prompter::Prompt &prompt) {
      return prompt.kind == Prompter::Kind::Warning && prompt.text == QLatin1String("EditTooLongWarning");
    });
  };
  const Watchdog watchdog("long edits", 120 * LayoutTrial::BuildSlowness);
  editor->selectAll();

  // Tried first, the keys held meanwhile, an edit asked meanwhile after it; made in time, in turn,
  // the selection kept.
  editor->formatFontSize(QStringLiteral("20"));
  QVERIFY(shown.showing->isEditing());
  QCOMPARE(pointsAt(Paragraphs / 2), 0.0);
  QTest::keyClick(editor, Qt::Key_X);
  editor->formatUnderline(true);
  QVERIFY(editEnded());
  QCOMPARE(pointsAt(0), 20.0);
  QCOMPARE(pointsAt(Paragraphs - 1), 20.0);
  QVERIFY(QTextCursor(document.findBlockByNumber(Paragraphs - 1)).charFormat().fontUnderline());
  QVERIFY(document.toPlainText().startsWith(QLatin1String("The quarterly")));
  QCOMPARE(editor->textCursor().selectionEnd() - editor->textCursor().selectionStart(), document.characterCount() - 1);

  // Taller than the toolkit lays out: not made, the user told once the answer is in.
  editor->formatFontSize(QStringLiteral("72"));
  QVERIFY(editEnded());
  QVERIFY(QTest::qWaitFor([&] { return toldTooLong() == 1; }, Waited));
  QCOMPARE(pointsAt(Paragraphs / 2), 20.0);

  // Not laid out in its time: not made, the worker ended, the event loop running meanwhile.
  const int ended = LayoutTrial::Testing::endedWorkers();
  LayoutTrial::Testing::setSlowLayout(600000);
  const EventLoopClock slowClock;
  editor->formatFontSize(QStringLiteral("24"));
  QVERIFY(editEnded());
  QVERIFY(LayoutTrial::Testing::endedWorkers() > ended);
  QVERIFY2(slowClock.ranAllTheWhile(), qPrintable(slowClock.told()));
  LayoutTrial::Testing::setSlowLayout(0);
  QCOMPARE(pointsAt(Paragraphs / 2), 20.0);
  QVERIFY(QTest::qWaitFor([&] { return toldTooLong() == 2; }, Waited));

  // Text pasted where what is typed would be 72 points: a few pages' worth in time, a megabyte
  // (taller than the toolkit lays out) not at all.
  QTextCursor end(&document);
  end.movePosition(QTextCursor::End);
  editor->setTextCursor(end);
  QTextCharFormat large;
  large.setFontPointSize(72);
  editor->mergeCurrentCharFormat(large);
  const QString line = QStringLiteral("A line pasted from another program, of words much like these.\n");
  for (const int lines : {600, 8000}) {
    auto *data = new QMimeData;
    data->setText(line.repeated(lines));
    QGuiApplication::clipboard()->setMimeData(data);
    const int before = document.characterCount();
    editor->pasteFromClipboard();
    QVERIFY(editEnded());
    if (lines == 600) {
      QCOMPARE(document.characterCount(), before + line.size() * lines);
      QCOMPARE(QTextCursor(document.lastBlock()).charFormat().fontPointSize(), 72.0);
    } else {
      QCOMPARE(document.characterCount(), before);
      QVERIFY(QTest::qWaitFor([&] { return toldTooLong() == 3; }, Waited));
    }
  }

  // The text changed while an edit was tried (an undo from the window's menu): the edit is not made,
  // and nothing told.
  editor->selectAll();
  editor->formatBold(true);
  QVERIFY(shown.showing->isEditing());
  const QString before = document.toPlainText();
  document.undo();
  QVERIFY(document.toPlainText() != before);
  QVERIFY(editEnded());
  QCOMPARE(QTextCursor(document.findBlockByNumber(Paragraphs / 2)).charFormat().fontWeight(), int(QFont::Normal));
  QTest::qWait(100);
  QCOMPARE(toldTooLong(), 3);

  // Replace All over the whole text: tried first, made in time.
  {
    ReplaceDialog replace(editor, editor);
    replace.findChild<QLineEdit *>(QStringLiteral("findWhat"))->setText(QStringLiteral("region"));
    replace.findChild<QLineEdit *>(QStringLiteral("replaceWith"))->setText(QStringLiteral("territory"));
    replace.replaceAll();
    QVERIFY(shown.showing->isEditing());
    QVERIFY(editEnded());
    QVERIFY(document.findBlockByNumber(Paragraphs - 1)
                .text()
                .endsWith(QStringLiteral("territory %1.").arg(Paragraphs - 1)));
  }

  // A few words: made at once.
  QTextCursor word(document.findBlockByNumber(10));
  word.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);
  editor->setTextCursor(word);
  editor->formatItalic(true);
  QVERIFY(!shown.showing->isEditing());
  QTextCursor first(document.findBlockByNumber(10));
  first.movePosition(QTextCursor::NextCharacter);
  QVERIFY(first.charFormat().fontItalic());

  // Where the text is past half the toolkit's height, a few words too are tried first.
  editor->selectAll();
  editor->formatFontSize(QStringLiteral("48"));
  QVERIFY(editEnded());
  QCOMPARE(pointsAt(Paragraphs / 2), 48.0);
  QVERIFY(shown.showing->isTall());
  editor->setTextCursor(word);
  editor->formatItalic(false);
  QVERIFY(shown.showing->isEditing());
  QVERIFY(editEnded());
  QVERIFY(!first.charFormat().fontItalic());

  // The text's own copy pasted into it is tried as any: doubled, it would pass the toolkit's height.
  const auto told = toldTooLong();
  editor->selectAll();
  editor->copy();
  editor->moveCursor(QTextCursor::End);
  const int copied = document.characterCount();
  editor->paste();
  QVERIFY(shown.showing->isEditing());
  QVERIFY(editEnded());
  QCOMPARE(document.characterCount(), copied);
  QVERIFY(QTest::qWaitFor([&] { return toldTooLong() == told + 1; }, Waited));
  Prompter::setScripted(false);
}

void TestLayoutTrial::bodyReadOnItsOwnIsReadByTheWorkerFirst() {
  const int ended = LayoutTrial::Testing::endedWorkers();
  LayoutTrial::Testing::setSlowRead(600000);
  TextDocument part(nullptr, TextDocument::Pictures::Unread);
  const BoundedBody read = boundBody(ordinaryBody(5), part);
  LayoutTrial::Testing::setSlowRead(0);
  QVERIFY(read.plain);
  QVERIFY(read.laidOutTooSlowly);
  QVERIFY(BoundMarks::plainText(part).contains(QStringLiteral("region 4")));
  QCOMPARE(LayoutTrial::Testing::endedWorkers(), ended + 1);
  TextDocument next(nullptr, TextDocument::Pictures::Unread);
  QVERIFY(!boundBody(ordinaryBody(5), next).simplified);
}

// The worker reads a body's pictures where the window does: pictures that make the body pass a
// budget only once they are read hold it in the worker too.
void TestLayoutTrial::picturesAreTriedWhereTheWindowFindsThem() {
  const QTemporaryDir folder;
  QImage tall(1, 20000, QImage::Format_RGB32);
  tall.fill(Qt::darkGreen);
  QVERIFY(tall.save(folder.filePath(QStringLiteral("tall.png"))));
  const QStringList saved = QDir::searchPaths(QStringLiteral("pictures"));
  QDir::setSearchPaths(QStringLiteral("pictures"), {folder.path()});
  QString html;
  for (int i = 0; i < 40; ++i)
    html += QStringLiteral("<p>p<img src=\"pictures:tall.png\"></p>");
  Shown shown(html);
  const bool waited = shown.waitShown();
  QDir::setSearchPaths(QStringLiteral("pictures"), saved);
  QVERIFY(waited);
  QVERIFY(shown.showing->body().plain);
  QVERIFY(!shown.showing->body().laidOutTooSlowly);
}

// However the program ends (here its process is killed), its worker ends with it within seconds,
// even before it was sent a body.
void TestLayoutTrial::workerEndsWithItsProgram() {
  QProcess program;
  program.start(QStringLiteral("sh"), {QStringLiteral("-c"),
                                       QStringLiteral("exec 3<&0; QUORVANE_LAYOUT_PARENT=$$ QT_QPA_PLATFORM=offscreen "
                                                      "\"$0\" 0<&3 & echo $!; wait"),
                                       LayoutTrial::workerPath()});
  QVERIFY(program.waitForStarted());
  QVERIFY(program.waitForReadyRead(10000));
  const qint64 worker = program.readAllStandardOutput().trimmed().toLongLong();
  QVERIFY(worker > 0);
  // Up and waiting for its first body.
  QTest::qWait(1000);
  QVERIFY(!processGone(worker));
  QCOMPARE(::kill(pid_t(program.processId()), SIGKILL), 0);
  QVERIFY(QTest::qWaitFor([worker] { return processGone(worker); }, 3000));
  program.waitForFinished();
}

// The worker keeps no core dump of the bodies it holds, and the processor time it may take is
// limited while it works on one.
void TestLayoutTrial::workerIsHeldToItsLimits() {
  Shown shown(ordinaryBody(10));
  QVERIFY(shown.waitShown());
  const qint64 worker = LayoutTrial::Testing::workerProcessId();
  QVERIFY(worker != 0);
  QCOMPARE(processLimit(worker, QStringLiteral("Max core file size")), QStringList({"0", "0"}));
  const QStringList processor = processLimit(worker, QStringLiteral("Max cpu time"));
  QCOMPARE(processor.size(), 2);
  QVERIFY2(processor.at(0) != QLatin1String("unlimited"), qPrintable(processor.join(QLatin1Char(' '))));
}

void TestLayoutTrial::printingIsDoneByTheWorker_data() {
  QTest::addColumn<int>("slowLayout");
  QTest::addColumn<bool>("plain");
  QTest::newRow("in time") << 0 << false;
  // Longer than a shown body's deadline, shorter than a printed one's.
  QTest::newRow("slower than a window's layout") << 1200 * LayoutTrial::BuildSlowness << false;
  QTest::newRow("past its deadline") << 600000 << true;
}

// A document exported to a PDF file is laid out and printed by the worker into the file, every page
// of it; a printing slower than its deadline prints the plain form of the text.
void TestLayoutTrial::printingIsDoneByTheWorker() {
  QFETCH(int, slowLayout);
  QFETCH(bool, plain);
  TextDocument document;
  document.setHtml(ordinaryBody(40) + QStringLiteral("<p style=\"page-break-before: always\">last</p>"));
  const QTemporaryDir folder;
  const QString file = folder.filePath(QStringLiteral("printed.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  LayoutTrial::Testing::setSlowLayout(slowLayout);
  const std::unique_ptr<WorkerPrinting> printing = WorkerPrinting::start(document, printer);
  LayoutTrial::Testing::setSlowLayout(0);
  QVERIFY(printing != nullptr);
  BodyPrinting::Stage stage = printing->stage();
  while (stage == BodyPrinting::Stage::LayingOut)
    stage = printing->step();
  QCOMPARE(stage, BodyPrinting::Stage::Printing);
  // The plain form runs the page break's paragraph on.
  QVERIFY(printing->pages() >= (plain ? 1 : 2));
  printing->printToFile(file);
  while (stage == BodyPrinting::Stage::Printing)
    stage = printing->step();
  QCOMPARE(stage, BodyPrinting::Stage::Printed);
  QCOMPARE(printing->printedPlain(), plain);
  QFile pdf(file);
  QVERIFY(pdf.open(QIODevice::ReadOnly));
  QCOMPARE(int(pdf.readAll().count("/Type /Page\n")), printing->pages());
  // The worker prints the document it read as it stands: the pages of the window's own printing,
  // which prints a copy of the document it shows.
  if (!plain) {
    BodyPrinting here(document, printer);
    while (here.step() == BodyPrinting::Stage::LayingOut) {
    }
    QCOMPARE(here.pages(), printing->pages());
  }
}

// Pages the print preview sets up anew (its orientation, its page set-up) are laid out by the worker
// before the preview paints them, as the first were: where that is not done in its time the plain
// form is painted, the window never laying the body out on pages the worker did not try.
void TestLayoutTrial::previewLaysOutNewPagesFirst() {
  readyWorker();
  AbstractTextReader reader;
  reader.setHtml(ordinaryBody(10) + QStringLiteral("<p style=\"page-break-before: always\">last</p>"));
  const QTemporaryDir folder;
  const QString first = folder.filePath(QStringLiteral("first.pdf"));
  const QString turned = folder.filePath(QStringLiteral("turned.pdf"));
  const QString cancelled = folder.filePath(QStringLiteral("cancelled.pdf"));
  const QString again = folder.filePath(QStringLiteral("again.pdf"));
  const int ended = LayoutTrial::Testing::endedWorkers();
  int endedAtFirst = -1;
  int endedAtTurn = -1;
  Prompter::setScripted(true);
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *preview = qobject_cast<QPrintPreviewDialog *>(&dialog);
    if (preview == nullptr)
      return int(QDialog::Rejected);
    QPrinter *printer = preview->printer();
    printer->setOutputFileName(first);
    emit preview->paintRequested(printer);
    endedAtFirst = LayoutTrial::Testing::endedWorkers() - ended;
    LayoutTrial::Testing::setSlowLayout(600000);
    printer->setPageOrientation(QPageLayout::Landscape);
    printer->setOutputFileName(turned);
    emit preview->paintRequested(printer);
    endedAtTurn = LayoutTrial::Testing::endedWorkers() - ended;
    // Turned back and cancelled: nothing painted, and the pages are laid out again before the next
    // paint of them.
    LayoutTrial::Testing::setSlowLayout(0);
    printer->setPageOrientation(QPageLayout::Portrait);
    printer->setOutputFileName(cancelled);
    Prompter::setNextProgressCancel(0);
    emit preview->paintRequested(printer);
    LayoutTrial::Testing::setSlowLayout(600000);
    printer->setOutputFileName(again);
    emit preview->paintRequested(printer);
    LayoutTrial::Testing::setSlowLayout(0);
    return int(QDialog::Rejected);
  });
  reader.printPreview(QString());
  Prompter::setScripted(false);
  const auto pages = [](const QString &path) {
    QFile pdf(path);
    return pdf.open(QIODevice::ReadOnly) ? int(pdf.readAll().count("/Type /Page\n")) : -1;
  };
  QCOMPARE(endedAtFirst, 0);
  QCOMPARE(pages(first), 2);
  // Not laid out in its time on the turned pages: the worker was ended, and the plain form, which
  // runs the page break's paragraph on, painted.
  QCOMPARE(endedAtTurn, 1);
  QCOMPARE(pages(turned), 1);
  QVERIFY(!QFile::exists(cancelled));
  QCOMPARE(LayoutTrial::Testing::endedWorkers(), ended + 2);
  QCOMPARE(pages(again), 1);
}

// Without a worker (its program missing) a body is held by the counts alone: an ordinary one is
// shown whole, one past a budget plain, and the missing worker is told once.
void TestLayoutTrial::withoutAWorkerTheCountsHold() {
  LayoutTrial::Testing::setWorkerPath(QStringLiteral("/nonexistent/QuorvaneBodyLayout"));
  QVERIFY(!LayoutTrial::available());
  Shown ordinary(ordinaryBody(100));
  QVERIFY(ordinary.waitShown());
  QVERIFY(!ordinary.showing->body().simplified);
  QString deep;
  for (int i = 0; i < 100; ++i)
    deep += QStringLiteral("<blockquote>");
  Shown past(deep + QStringLiteral("deep"));
  QVERIFY(past.waitShown());
  QVERIFY(past.showing->body().plain);
  QCOMPARE(warnings().filter(QStringLiteral("worker is missing")).size(), 1);
}

// A worker that ends before it is ready leaves the body to the counts, and a page of messages
// read here then is drawn in its places as one the worker read: a table pulled up over the
// header lines is put back, and the page told simplified.
void TestLayoutTrial::pageOfAWorkerThatDidNotStartIsKeptInPlace() {
  LayoutTrial::Testing::setWorkerPath(QStringLiteral("/bin/true"));
  QTextEdit pane;
  pane.resize(640, 480);
  auto *document = new TextDocument(&pane);
  BodyShowing::Options options;
  options.page = true;
  BodyShowing *showing = BodyShowing::show(
      pane, *document, QStringLiteral("<p>From: Ann</p><table style=\"margin-top:-120px\"><tr><td>x</td></tr></table>"),
      options);
  QVERIFY(QTest::qWaitFor([showing] { return showing->isShown(); }, Waited));
  QVERIFY(showing->body().simplified);
  QVERIFY(!showing->body().plain);
}

QTEST_MAIN(TestLayoutTrial)
#include "tst_layouttrial.moc"
