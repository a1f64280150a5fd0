#include "layouttrial.h"

#include "bodyprinting.h"
#include "boundmarks.h"
#include "parsedbody.h"
#include "plainform.h"
#include "gui/widgets/textdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPdfWriter>
#include <QPointer>
#include <QPrinter>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTextBlock>
#include <QThread>
#include <QTimer>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <poll.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <sys/prctl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#endif

namespace LayoutTrial {

// A request to the worker: its fields, streamed, and the body's HTML after them. The HTML goes as
// its characters stand in memory (the worker is on the same machine), copied only into the pipe's
// buffer and read where it arrived: a long body is not turned around on its way.
struct Request {
  QByteArray head;
  QString html;
  bool hasHtml = false;
};

namespace {

Request headOnly(const QByteArray &head) { return Request{head, QString(), false}; }

// What the program asks of the worker, and what the worker tells; each a frame of a 32-bit length
// (big-endian) and a data stream.
enum class Ask : quint8 { Show = 1, Print, PrintTo, Cancel };
enum class Tell : quint8 {
  Ready = 1,
  Started,
  Read,
  Measured,
  Progress,
  LaidOut,
  Narrowest,
  PrintProgress,
  PrintLaidOut,
  Printed,
  Left
};
constexpr QDataStream::Version StreamVersion = QDataStream::Qt_5_15;
const QString TrialPicturesPath = QStringLiteral("pictures");
// The worker tells how far it has come at most this often (ms), and looks for a cancellation then.
constexpr int ProgressMilliseconds = 10;
// The pipes' capacity the worker asks for (the most the system gives without privilege), and the
// heap it keeps mapped between bodies.
constexpr int PipeBytes = 1 << 20;
constexpr int KeptHeapBytes = 64 << 20;
// A request longer than the pipe goes on into a worker ready and idle as it takes it out, for this
// long (ms) at most.
constexpr int WriteMilliseconds = 50;

bool g_inWorker = false;
bool g_trials = true;
int g_slowLayout = 0;
int g_slowRead = 0;
int g_endedWorkers = 0;
QString g_workerPath;

// A frame of the payload, or its beginning where more bytes (trailing) follow it in the frame.
QByteArray frame(const QByteArray &payload, int trailing = 0) {
  QByteArray bytes(4, Qt::Uninitialized);
  qToBigEndian(quint32(payload.size() + trailing), bytes.data());
  return bytes + payload;
}

// The request as its frame begins (the size of the whole, the fields, the HTML's size), and its HTML.
QByteArray frameHead(const Request &request, QByteArray &htmlBytes) {
  if (!request.hasHtml) {
    htmlBytes.clear();
    return frame(request.head);
  }
  htmlBytes = QByteArray::fromRawData(reinterpret_cast<const char *>(request.html.utf16()),
                                      request.html.size() * int(sizeof(QChar)));
  QByteArray fields = request.head;
  fields.resize(fields.size() + 4);
  qToBigEndian(quint32(htmlBytes.size()), fields.data() + request.head.size());
  return frame(fields, htmlBytes.size());
}

// The HTML after a request's fields, read straight from the payload.
QString takeHtml(QDataStream &stream, const QByteArray &payload) {
  quint32 size = 0;
  stream >> size;
  const qint64 at = stream.device()->pos();
  if (stream.status() != QDataStream::Ok || size == 0xffffffffu || size % sizeof(QChar) != 0 ||
      qint64(size) > payload.size() - at) {
    stream.setStatus(QDataStream::ReadCorruptData);
    return QString();
  }
  stream.skipRawData(int(size));
  return QString(reinterpret_cast<const QChar *>(payload.constData() + at), int(size / sizeof(QChar)));
}

// Works the processor for milliseconds, as a slow read or layout would.
void busy(int milliseconds) {
  QElapsedTimer slow;
  slow.start();
  while (slow.elapsed() < milliseconds) {
  }
}

// --- the worker ----------------------------------------------------------------------------------

// The processor time (ms) this process has had.
qint64 ownProcessorMilliseconds() {
#ifdef Q_OS_LINUX
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
#else
  return 0;
#endif
}

// Holds the worker to the processor time a step may take, twice its deadline and a second more,
// whatever the program does meanwhile: past it the system ends the worker (SIGXCPU).
void limitProcessorTime(int deadlineMilliseconds) {
#ifdef Q_OS_LINUX
  rlimit limit{};
  getrlimit(RLIMIT_CPU, &limit);
  const rlim_t seconds = rlim_t(ownProcessorMilliseconds() / 1000 + 2 * deadlineMilliseconds / 1000 + 2);
  limit.rlim_cur = limit.rlim_max == RLIM_INFINITY ? seconds : std::min(seconds, limit.rlim_max);
  setrlimit(RLIMIT_CPU, &limit);
#else
  Q_UNUSED(deadlineMilliseconds)
#endif
}

// The worker ends with the program however it ends, and keeps the bodies it holds as the program
// keeps its secrets: no core dump, and no other process of the user may attach to it.
void holdWorker() {
#ifdef Q_OS_LINUX
  const pid_t parent = pid_t(qEnvironmentVariableIntValue("QUORVANE_LAYOUT_PARENT"));
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  // The program may have ended before the signal was asked for.
  if (parent > 0 && getppid() != parent)
    _exit(0);
  prctl(PR_SET_DUMPABLE, 0);
  const rlimit none{0, 0};
  setrlimit(RLIMIT_CORE, &none);
#endif
}

// Lays a little text out in the fonts a window's body is shown in, with the kinds of text a body
// commonly holds, so that what a first layout loads (the font configuration, the fonts' files and
// glyphs, the shaper's tables) is loaded before the first body comes: its layout would otherwise
// pay for it within a window's moment (some milliseconds for a short body).
void warmLayout() {
  for (const QFont &font : {TextDocument::defaultFont(), QGuiApplication::font()}) {
    TextDocument document;
    document.setDefaultFont(font);
    document.setHtml(QStringLiteral("<h1>Heading</h1><p>Text <b>bold</b> <i>italic</i> <tt>fixed</tt></p>"
                                    "<table border=\"1\"><tr><td>cell</td></tr></table><ul><li>item</li></ul>"));
    document.setTextWidth(NarrowestWidth);
    document.documentLayout()->documentSize();
  }
}

// Readies the worker for its first body while it waits for it: a body comes through the pipe in one
// write, and its document finds the memory it takes already mapped and kept between bodies (a fresh
// process faults on every page a long body's document first touches).
void readyForBodies() {
#ifdef Q_OS_LINUX
  fcntl(0, F_SETPIPE_SZ, PipeBytes);
  fcntl(1, F_SETPIPE_SZ, PipeBytes);
#endif
#ifdef __GLIBC__
  mallopt(M_MMAP_THRESHOLD, KeptHeapBytes);
  mallopt(M_TRIM_THRESHOLD, KeptHeapBytes);
  // Each page touched once (as written through, which no compiler leaves out), then given back to
  // the heap, which keeps it.
  if (auto *heap = static_cast<volatile char *>(std::malloc(KeptHeapBytes / 2))) {
    for (int at = 0; at < KeptHeapBytes / 2; at += 4096)
      heap[at] = 0;
    std::free(const_cast<char *>(heap));
  }
#endif
}

class Server {
public:
  int run() {
    holdWorker();
    readyForBodies();
    tell(Tell::Ready, 0);
    // After telling it is ready: the program then watches it as a worker at work (one stopped is
    // ended within seconds), where a worker not yet ready has the longer time a start may take.
    warmLayout();
    for (;;) {
      QByteArray request;
      if (!nextRequest(request))
        return 0;
      if (!handle(request))
        return 1;
    }
  }

private:
  // --- standard input, read with the system's calls so that a request waiting there is seen
  bool readSome(bool block) {
#ifdef Q_OS_LINUX
    if (!block) {
      pollfd input{0, POLLIN, 0};
      if (poll(&input, 1, 0) <= 0)
        return true;
    }
    static std::vector<char> buffer(PipeBytes);
    for (;;) {
      const ssize_t got = ::read(0, buffer.data(), buffer.size());
      if (got > 0) {
        m_input.append(buffer.data(), int(got));
        return true;
      }
      if (got < 0 && errno == EINTR)
        continue;
      m_closed = true;
      return false;
    }
#else
    Q_UNUSED(block)
    return false;
#endif
  }

  // Takes a whole frame from what was read; false when none is whole yet.
  bool takeFrame(QByteArray &payload) {
    if (m_input.size() < 4)
      return false;
    const quint32 size = qFromBigEndian<quint32>(m_input.constData());
    if (quint32(m_input.size() - 4) < size)
      return false;
    payload = m_input.mid(4, int(size));
    m_input.remove(0, int(size) + 4);
    return true;
  }

  bool nextRequest(QByteArray &request) {
    if (!m_waiting.empty()) {
      request = m_waiting.front();
      m_waiting.pop_front();
      return true;
    }
    while (!takeFrame(request)) {
      if (m_closed || !readSome(true))
        return false;
    }
    return true;
  }

  // Reads what the program has sent meanwhile, without waiting: true when it gave the request id
  // up. Other requests wait their turn, and one given up before its turn is left.
  bool givenUp(quint32 id) {
    if (m_closed)
      return true;
    readSome(false);
    bool up = false;
    QByteArray payload;
    while (takeFrame(payload)) {
      QDataStream stream(payload);
      stream.setVersion(StreamVersion);
      quint8 ask = 0;
      quint32 asked = 0;
      stream >> ask >> asked;
      if (Ask(ask) != Ask::Cancel) {
        m_waiting.push_back(payload);
        continue;
      }
      if (asked == id) {
        up = true;
        tell(Tell::Left, id);
        continue;
      }
      const auto waiting = std::find_if(m_waiting.begin(), m_waiting.end(), [asked](const QByteArray &other) {
        return qFromBigEndian<quint32>(other.constData() + 1) == asked;
      });
      if (waiting != m_waiting.end())
        m_waiting.erase(waiting);
      if (m_printId == asked)
        dropPrint();
      tell(Tell::Left, asked);
    }
    return up;
  }

  template <typename... Values>
  void tell(Tell what, quint32 id, const Values &...values) {
    QByteArray payload;
    {
      QDataStream stream(&payload, QIODevice::WriteOnly);
      stream.setVersion(StreamVersion);
      stream << quint8(what) << id;
      ((stream << values), ...);
    }
    const QByteArray bytes = frame(payload);
#ifdef Q_OS_LINUX
    for (int written = 0; written < bytes.size();) {
      const ssize_t put = ::write(1, bytes.constData() + written, std::size_t(bytes.size() - written));
      if (put < 0 && errno == EINTR)
        continue;
      if (put <= 0)
        _exit(0);  // the program has gone
      written += int(put);
    }
#endif
  }

  bool handle(const QByteArray &request) {
    QDataStream stream(request);
    stream.setVersion(StreamVersion);
    quint8 ask = 0;
    quint32 id = 0;
    stream >> ask >> id;
    switch (Ask(ask)) {
    case Ask::Show:
      return show(id, stream, request);
    case Ask::Print:
      return print(id, stream, request);
    case Ask::PrintTo:
      return printTo(id, stream);
    case Ask::Cancel:
      // Given up after it was done: nothing runs for it.
      return true;
    }
    return false;
  }

  // Reads the HTML into the document as the windows read a body, after the pictures' folders.
  void read(QTextDocument &document, const QString &html, const QFont &font, int slow) {
    busy(slow);
    document.setDefaultFont(font);
    BoundMarks::setHtml(document, html);
  }

  enum class Layout { Whole, GivenUp, PastTheRange };

  // Lays the document out at the width, block after block, telling how far it came when progress:
  // given up when the program gave the request up meanwhile, and ended where it passes the height
  // the toolkit lays out within (told with how far it came when progress).
  Layout layOut(quint32 id, QTextDocument &document, double width, bool progress) {
    document.setTextWidth(width);
    QAbstractTextDocumentLayout *layout = document.documentLayout();
    QElapsedTimer since;
    since.start();
    bool firstScreen = false;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
      // Asking for a block's place lays the document out up to its end.
      const QRectF place = layout->blockBoundingRect(block);
      if (place.bottom() > TallestLayout) {
        if (progress)
          tell(Tell::Progress, id, qint32(block.position() + block.length()), place.bottom());
        return Layout::PastTheRange;
      }
      // The first screen is told as soon as it is laid out, the rest at most every few milliseconds.
      const bool screenDone = progress && !firstScreen && block.position() + block.length() >= FirstScreenCharacters;
      firstScreen = firstScreen || screenDone;
      if (screenDone || since.elapsed() >= ProgressMilliseconds) {
        if (givenUp(id))
          return Layout::GivenUp;
        // The layout at the narrowest width gives way to the next body, which is waited for.
        if (!progress && !m_waiting.empty()) {
          tell(Tell::Narrowest, id, false);
          return Layout::GivenUp;
        }
        if (progress)
          tell(Tell::Progress, id, qint32(block.position() + block.length()), place.bottom());
        since.restart();
      }
    }
    return Layout::Whole;
  }

  bool show(quint32 id, QDataStream &stream, const QByteArray &payload) {
    QFont font;
    double width = 0;
    double narrowest = 0;
    qint32 dpi = 0;
    double walkWidth = 0;
    qint32 deadline = 0;
    qint32 slowRead = 0;
    qint32 slowLayout = 0;
    QStringList pictures;
    stream >> font >> width >> narrowest >> dpi >> walkWidth >> deadline >> slowRead >> slowLayout >> pictures;
    const QString html = takeHtml(stream, payload);
    if (stream.status() != QDataStream::Ok)
      return false;
    tell(Tell::Started, id);
    limitProcessorTime(deadline);
    QDir::setSearchPaths(TrialPicturesPath, pictures);
    TextDocument document;
    read(document, html, font, slowRead);
    if (givenUp(id))
      return true;
    tell(Tell::Read, id);
    if (walkWidth > 0) {
      const bool within = ParsedBody::withinBudgets(ParsedBody::measure(document, walkWidth));
      tell(Tell::Measured, id, within);
      if (!within)
        return true;
    }
    // Only read: a body the program writes out again without laying it out.
    if (width <= 0)
      return true;
    // The window's resolution where it is not this process's own: the layout takes its fonts' sizes
    // from the device it lays out for.
    QImage device(1, 1, QImage::Format_ARGB32);
    if (dpi > 0 && dpi != qt_defaultDpiY()) {
      device.setDotsPerMeterX(qRound(dpi / 0.0254));
      device.setDotsPerMeterY(qRound(dpi / 0.0254));
      document.documentLayout()->setPaintDevice(&device);
    }
    busy(slowLayout);
    switch (layOut(id, document, width, true)) {
    case Layout::GivenUp:
      return true;
    case Layout::PastTheRange:
      // Told with its height; the narrowest width would only be taller.
      tell(Tell::Narrowest, id, false);
      return true;
    case Layout::Whole:
      break;
    }
    tell(Tell::LaidOut, id, qint32(document.characterCount()), document.documentLayout()->documentSize().height());
    if (narrowest <= 0 || narrowest >= width) {
      tell(Tell::Narrowest, id, true);
      return true;
    }
    tell(Tell::Started, id);
    limitProcessorTime(deadline);
    busy(slowLayout);
    const Layout narrowLayout = layOut(id, document, narrowest, false);
    if (narrowLayout != Layout::GivenUp)
      tell(Tell::Narrowest, id, narrowLayout == Layout::Whole);
    return true;
  }

  void dropPrint() {
    m_printing.reset();
    m_printer.reset();
    m_printId = 0;
  }

  bool print(quint32 id, QDataStream &stream, const QByteArray &payload) {
    QFont font;
    QPageSize::PageSizeId pageId = QPageSize::A4;
    QSizeF pagePoints;
    qint32 orientation = 0;
    QMarginsF margins;
    qint32 resolution = 0;
    qint32 fromPage = 0;
    qint32 toPage = 0;
    bool plain = false;
    qint32 deadline = 0;
    qint32 slowLayout = 0;
    QStringList pictures;
    qint32 pageIdValue = 0;
    stream >> font >> pageIdValue >> pagePoints >> orientation >> margins >> resolution >> fromPage >> toPage >>
        plain >> deadline >> slowLayout >> pictures;
    const QString html = takeHtml(stream, payload);
    if (stream.status() != QDataStream::Ok)
      return false;
    pageId = QPageSize::PageSizeId(pageIdValue);
    dropPrint();
    tell(Tell::Started, id);
    limitProcessorTime(deadline);
    QDir::setSearchPaths(TrialPicturesPath, pictures);
    std::unique_ptr<QTextDocument> document = std::make_unique<TextDocument>();
    read(*document, html, font, 0);
    if (plain) {
      auto shown = std::make_unique<TextDocument>();
      const BoundedBody form = plainBody(BoundMarks::plainText(*document));
      read(*shown, form.html, font, 0);
      document = std::move(shown);
    }
    m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setResolution(resolution);
    const QPageSize page = pageId == QPageSize::Custom ? QPageSize(pagePoints, QPageSize::Point) : QPageSize(pageId);
    m_printer->setPageLayout(QPageLayout(page, QPageLayout::Orientation(orientation), margins, QPageLayout::Point));
    if (fromPage != 0 || toPage != 0)
      m_printer->setFromTo(fromPage, toPage);
    // A test's slow layout stands for a construct of the body, which its plain form has none of.
    busy(plain ? 0 : slowLayout);
    // Read only to be printed: printed as it stands, not copied.
    m_printing = std::make_unique<BodyPrinting>(std::move(document), *m_printer);
    m_printId = id;
    QElapsedTimer since;
    since.start();
    BodyPrinting::Stage stage = m_printing->stage();
    while (stage == BodyPrinting::Stage::LayingOut) {
      stage = m_printing->step();
      if (since.elapsed() >= ProgressMilliseconds) {
        if (givenUp(id)) {
          dropPrint();
          return true;
        }
        tell(Tell::PrintProgress, id, m_printing->laidOut(), qint32(0));
        since.restart();
      }
    }
    using PrintLayout = Trial::PrintLayout;
    const PrintLayout outcome = stage == BodyPrinting::Stage::Printing       ? PrintLayout::Printable
                                : stage == BodyPrinting::Stage::PastTheRange ? PrintLayout::PastTheRange
                                                                             : PrintLayout::Failed;
    tell(Tell::PrintLaidOut, id, qint32(outcome), qint32(m_printing->pages()), qint32(m_printing->mostPages()),
         m_printing->printedPlain());
    if (outcome != PrintLayout::Printable)
      dropPrint();
    return true;
  }

  bool printTo(quint32 id, QDataStream &stream) {
    PrintTarget target;
    qint32 deadline = 0;
    stream >> target.pdfPath >> target.printerName >> target.outputFileName >> target.documentName >> target.copies >>
        target.collate >> target.duplex >> target.colorMode >> deadline;
    if (stream.status() != QDataStream::Ok)
      return false;
    if (m_printId != id || !m_printing) {
      tell(Tell::Printed, id, false);
      return true;
    }
    tell(Tell::Started, id);
    limitProcessorTime(deadline);
    QFile file(target.pdfPath);
    std::unique_ptr<QPdfWriter> pdf;
    std::unique_ptr<QPrinter> printer;
    if (!target.pdfPath.isEmpty()) {
      if (!file.open(QIODevice::WriteOnly)) {
        tell(Tell::Printed, id, false);
        dropPrint();
        return true;
      }
      pdf = std::make_unique<QPdfWriter>(&file);
      pdf->setResolution(m_printer->resolution());
      pdf->setPageLayout(m_printer->pageLayout());
      pdf->setTitle(target.documentName);
      m_printing->printOn(*pdf);
    } else {
      printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
      if (target.outputFileName.isEmpty()) {
        printer->setOutputFormat(QPrinter::NativeFormat);
        printer->setPrinterName(target.printerName);
      } else {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(target.outputFileName);
      }
      printer->setResolution(m_printer->resolution());
      printer->setPageLayout(m_printer->pageLayout());
      printer->setDocName(target.documentName);
      printer->setCopyCount(target.copies);
      printer->setCollateCopies(target.collate);
      printer->setDuplex(QPrinter::DuplexMode(target.duplex));
      printer->setColorMode(QPrinter::ColorMode(target.colorMode));
      m_printing->printOn(*printer);
    }
    QElapsedTimer since;
    since.start();
    BodyPrinting::Stage stage = m_printing->stage();
    while (stage == BodyPrinting::Stage::Printing) {
      stage = m_printing->step();
      if (since.elapsed() >= ProgressMilliseconds || stage != BodyPrinting::Stage::Printing) {
        if (givenUp(id)) {
          m_printing->close();
          if (printer)
            printer->abort();
          dropPrint();
          return true;
        }
        tell(Tell::PrintProgress, id, 1.0, qint32(m_printing->printedPages()));
        since.restart();
      }
    }
    m_printing->close();
    pdf.reset();
    file.close();
    tell(Tell::Printed, id, stage == BodyPrinting::Stage::Printed && file.error() == QFileDevice::NoError);
    dropPrint();
    return true;
  }

  QByteArray m_input;
  bool m_closed = false;
  std::deque<QByteArray> m_waiting;
  // The print laid out and waiting for its target.
  quint32 m_printId = 0;
  std::unique_ptr<QPrinter> m_printer;
  std::unique_ptr<BodyPrinting> m_printing;
};

}  // namespace

// --- the program's side --------------------------------------------------------------------------

// The worker of this process, driven from the thread of the application object: started when the
// first document of the windows is made, ended at a deadline and started again at once, so that
// the next body finds it ready. Its answers arrive through the event loop (or while a window waits
// a moment for them); what it was sent is kept until answered, and sent again to a new worker when
// the one it went to ended for another's sake.
class Worker : public QObject {
public:
  // The worker of the application object; null without one.
  static Worker *instance() {
    static QPointer<Worker> worker;
    if (worker.isNull() && QCoreApplication::instance() != nullptr)
      worker = new Worker(QCoreApplication::instance());
    return worker.data();
  }

  bool usable() const {
    return g_trials && !g_inWorker && QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread() && !workerPath().isEmpty() &&
           !(m_failedStart.isValid() && m_failedStart.elapsed() < 60000);
  }

  void prepare() {
    if (usable() && m_process == nullptr)
      start();
  }

  // Tells once that the program has no worker, where it would try a body in one.
  void tellMissing() {
    if (g_trials && !g_inWorker && workerPath().isEmpty() && !m_missingTold)
      qWarning("The body layout worker is missing: bodies are held by the counts of their bounds alone");
    m_missingTold = m_missingTold || workerPath().isEmpty();
  }

  qint64 processId() const { return m_process != nullptr ? m_process->processId() : 0; }

  void forgetFailedStart() { m_failedStart.invalidate(); }

  // Sends the request for the trial; the trial is told NoWorker when there is none.
  void send(Trial *trial, const Request &request, bool walked = false, bool readOnly = false) {
    prepare();
    Sent sent;
    sent.trial = trial;
    sent.id = trial->m_id;
    sent.deadline = trial->m_deadline;
    sent.walked = walked;
    sent.readOnly = readOnly;
    sent.requests.push_back(request);
    m_sent.push_back(sent);
    if (m_process == nullptr) {
      noWorker();
      return;
    }
    write(request, takenUpFromNow(trial->m_id));
    watch();
  }

  // An idle worker takes the request up from now: the time it was idle is no stall. Whether it was
  // ready and idle.
  bool takenUpFromNow(quint32 id) {
    if (std::any_of(m_sent.begin(), m_sent.end(), [id](const Sent &sent) { return sent.id != id && !sent.parked; }))
      return false;
    m_processorMoved.start();
    return m_ready;
  }

  // A further request of a trial already sent (a print's target).
  void sendMore(Trial *trial, const Request &request) {
    Sent *sent = find(trial->m_id);
    if (sent == nullptr || m_process == nullptr) {
      trial->m_stage = Trial::Stage::Slow;
      told(trial);
      return;
    }
    sent->requests.push_back(request);
    sent->parked = false;
    write(request, takenUpFromNow(sent->id));
    watch();
  }

  // The trial has gone: the worker leaves its work at once where it can.
  void cancel(quint32 id) {
    Sent *sent = find(id);
    if (sent == nullptr)
      return;
    sent->trial = nullptr;
    sent->cancelled = true;
    if (m_process == nullptr) {
      forget(id);
      return;
    }
    QByteArray request;
    {
      QDataStream stream(&request, QIODevice::WriteOnly);
      stream.setVersion(StreamVersion);
      stream << quint8(Ask::Cancel) << id;
    }
    write(headOnly(request));
    watch();
  }

  // Handles the worker's answers, blocking, until done() or for milliseconds (negative: with no
  // limit but the trials' own).
  void pump(int milliseconds, const std::function<bool()> &done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
      if (m_process == nullptr)
        return;
      const qint64 left = milliseconds < 0 ? 25 : std::min<qint64>(25, milliseconds - clock.elapsed());
      if (left <= 0)
        return;
      if (m_process->waitForReadyRead(int(left)))
        output();
      else if (m_process != nullptr && m_process->state() == QProcess::NotRunning)
        ended();
      check();
    }
  }

private:
  struct Sent {
    QPointer<Trial> trial;
    quint32 id = 0;
    std::vector<Request> requests;  // what was sent for it, to send again to a new worker
    bool started = false;           // the worker works on it now
    bool parked = false;            // a print laid out, waiting for its target
    bool cancelled = false;
    bool walked = false;    // the worker tells its walk of the body
    bool readOnly = false;  // and only reads it
    int deadline = 0;       // ms of processor time for each step
    qint64 processorStart = 0;
    QElapsedTimer clock;
  };

  explicit Worker(QObject *parent) : QObject(parent) {
    m_watch.setInterval(25);
    connect(&m_watch, &QTimer::timeout, this, &Worker::check);
    m_startWatch.setSingleShot(true);
    connect(&m_startWatch, &QTimer::timeout, this, &Worker::check);
  }
  ~Worker() override { stop(); }

  // The trial has news.
  static void told(Trial *trial) {
    ++trial->m_answers;
    emit trial->changed();
  }

  Sent *find(quint32 id) {
    const auto at = std::find_if(m_sent.begin(), m_sent.end(), [id](const Sent &sent) { return sent.id == id; });
    return at == m_sent.end() ? nullptr : &*at;
  }
  void forget(quint32 id) {
    m_sent.erase(std::remove_if(m_sent.begin(), m_sent.end(), [id](const Sent &sent) { return sent.id == id; }),
                 m_sent.end());
  }

  // Writes the request into the pipe at once, so that the worker reads it while the window goes on:
  // as far as the pipe takes it, and on into a worker ready and idle as it takes it out (some
  // milliseconds for a body of megabytes, WriteMilliseconds at most where the worker does not take
  // it; answers to earlier work may be handed on meanwhile, and may end this worker).
  void write(const Request &request, bool idle = false) {
    QByteArray html;
    m_process->write(frameHead(request, html));
    if (!html.isEmpty())
      m_process->write(html);
    QElapsedTimer clock;
    clock.start();
    while (m_process != nullptr && m_process->bytesToWrite() > 0 &&
           m_process->waitForBytesWritten(idle ? int(std::max<qint64>(0, WriteMilliseconds - clock.elapsed())) : 0)) {
    }
  }

  void watch() {
    if (!m_watch.isActive())
      m_watch.start();
  }

  void start() {
    const QString path = workerPath();
    if (path.isEmpty()) {
      if (!m_missingTold)
        qWarning("The body layout worker is missing: bodies are held by the counts of their bounds alone");
      m_missingTold = true;
      return;
    }
    m_process = new QProcess(this);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("QUORVANE_LAYOUT_PARENT"), QString::number(QCoreApplication::applicationPid()));
    // The worker reads the marks of the bodies it is sent as the program does.
    environment.insert(QLatin1String(BoundMarks::PrefixVariable), BoundMarks::markNamePrefix());
    m_process->setProcessEnvironment(environment);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    connect(m_process, &QProcess::readyReadStandardOutput, this, &Worker::output);
    connect(m_process, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this, &Worker::ended);
    connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
      if (error == QProcess::FailedToStart)
        ended();
    });
    m_ready = false;
    m_read.clear();
    m_lastProcessor = -1;
    m_process->start(path, QStringList());
    m_started.start();
    m_startWatch.start(StartMilliseconds);
  }

  // Ends the worker at once (no answer of it is handled after this).
  void stop() {
    if (m_process == nullptr)
      return;
    QProcess *process = m_process;
    m_process = nullptr;
    process->disconnect(this);
    process->kill();
    process->waitForFinished(1000);
    // It may be telling that it finished right now.
    process->deleteLater();
    m_startWatch.stop();
  }

  // The worker failed to start, or ended.
  void ended() {
    if (m_process == nullptr)
      return;
    const bool wasReady = m_ready;
    stop();
    if (!wasReady) {
      m_failedStart.start();
      qWarning("The body layout worker did not start: bodies are held by the counts of their bounds alone");
      noWorker();
      return;
    }
    // It ended on the work it was doing: the toolkit fails on that body, which is given up.
    giveUpWorking(false);
  }

  void noWorker() {
    std::vector<QPointer<Trial>> trials;
    for (const Sent &sent : m_sent)
      trials.push_back(sent.trial);
    m_sent.clear();
    for (const QPointer<Trial> &trial : trials) {
      if (trial.isNull())
        continue;
      trial->m_stage = Trial::Stage::NoWorker;
      told(trial);
    }
  }

  // The work the worker does now is given up: the worker ended (when it still runs), a new one
  // started, and what the others were sent is sent to it again.
  void giveUpWorking(bool end) {
    if (end) {
      ++g_endedWorkers;
      stop();
    }
    QPointer<Trial> slow;
    const auto working = std::find_if(m_sent.begin(), m_sent.end(), [](const Sent &sent) { return sent.started; });
    if (working != m_sent.end()) {
      slow = working->trial;
      m_sent.erase(working);
    }
    m_sent.erase(std::remove_if(m_sent.begin(), m_sent.end(), [](const Sent &sent) { return sent.cancelled; }),
                 m_sent.end());
    if (!m_sent.empty() || usable())
      start();
    if (m_process == nullptr) {
      noWorker();
    }
    for (Sent &sent : m_sent) {
      sent.started = false;
      sent.parked = false;
      for (const Request &request : sent.requests)
        write(request);
    }
    if (!slow.isNull()) {
      // Laid out in time at its width, the body is slow only at the narrowest width.
      if (slow->m_stage == Trial::Stage::LaidOut)
        slow->m_narrowest = Trial::Narrowest::Slow;
      else
        slow->m_stage = Trial::Stage::Slow;
      told(slow);
    }
  }

  // The processor time (ms) the worker has had, or -1 where the system does not tell it.
  qint64 processorMilliseconds() const {
#ifdef Q_OS_LINUX
    if (m_process == nullptr)
      return -1;
    QFile stat(QStringLiteral("/proc/%1/stat").arg(m_process->processId()));
    if (!stat.open(QIODevice::ReadOnly))
      return -1;
    const QByteArray line = stat.readAll();
    // After the name in parentheses: the state, then ten fields, then the user and system times.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    const long ticks = sysconf(_SC_CLK_TCK);
    if (fields.size() < 13 || ticks <= 0)
      return -1;
    return (fields.at(11).toLongLong() + fields.at(12).toLongLong()) * 1000 / ticks;
#else
    return -1;
#endif
  }

  // Whether the work the worker does now is past its deadline: of processor time where the system
  // tells it, of the clock otherwise and on a machine too busy to give it any.
  bool pastDeadline(const Sent &sent) const {
    const int deadline = sent.deadline;
    const qint64 processor = processorMilliseconds();
    if (processor >= 0 && processor - sent.processorStart > deadline)
      return true;
    return sent.clock.elapsed() > qint64(ClockFactor) * deadline;
  }

  // Runs every few milliseconds while the worker has work, and as answers come: gives up the
  // work past its deadline, or of a worker that has stopped, and a worker that does not start.
  void check() {
    if (m_process == nullptr) {
      m_watch.stop();
      return;
    }
    if (!m_ready) {
      if (m_started.elapsed() > StartMilliseconds) {
        m_process->kill();
        ended();
      }
      return;
    }
    const auto working = std::find_if(m_sent.begin(), m_sent.end(), [](const Sent &sent) { return sent.started; });
    if (working == m_sent.end() &&
        std::all_of(m_sent.begin(), m_sent.end(), [](const Sent &sent) { return sent.parked; })) {
      m_watch.stop();
      return;
    }
    // Work it has not taken up yet is waited for as work it does: a worker stopped before it took
    // up the next body is ended like one stopped at its work.
    const qint64 processor = processorMilliseconds();
    if (processor != m_lastProcessor) {
      m_lastProcessor = processor;
      m_processorMoved.start();
    }
    if ((working != m_sent.end() && pastDeadline(*working)) || m_processorMoved.elapsed() > StalledMilliseconds)
      giveUpWorking(true);
  }

  // Reads what the worker told and hands each answer to its trial. A trial told may wait for the
  // worker in turn (a body bounded where another was refused): what it waits for is read then, each
  // answer taken out before it is handed on.
  void output() {
    if (m_process == nullptr)
      return;
    m_read += m_process->readAllStandardOutput();
    while (m_read.size() >= 4 && m_process != nullptr) {
      const quint32 size = qFromBigEndian<quint32>(m_read.constData());
      if (quint32(m_read.size() - 4) < size)
        break;
      const QByteArray payload = m_read.mid(4, int(size));
      m_read.remove(0, int(size) + 4);
      answer(payload);
    }
  }

  void answer(const QByteArray &payload) {
    QDataStream stream(payload);
    stream.setVersion(StreamVersion);
    quint8 what = 0;
    quint32 id = 0;
    stream >> what >> id;
    const Tell told = Tell(what);
    if (told == Tell::Ready) {
      m_ready = true;
      m_startWatch.stop();
      m_processorMoved.start();
      return;
    }
    Sent *sent = find(id);
    if (sent == nullptr)
      return;
    if (told == Tell::Started) {
      sent->started = true;
      sent->processorStart = std::max<qint64>(0, processorMilliseconds());
      sent->clock.start();
      m_processorMoved.start();
      watch();
      return;
    }
    // An answer that comes after the deadline is past it: the worker's time told it.
    if (sent->started && pastDeadline(*sent)) {
      giveUpWorking(true);
      return;
    }
    if (told == Tell::Left || sent->trial.isNull()) {
      if (told == Tell::Left || finalAnswer(told, stream, *sent))
        forget(id);
      return;
    }
    QPointer<Trial> trial = sent->trial;
    bool final = false;
    switch (told) {
    case Tell::Read:
      trial->m_stage = Trial::Stage::Read;
      trial->m_measured = !sent->walked;
      final = sent->readOnly && !sent->walked;
      break;
    case Tell::Measured:
      stream >> trial->m_within;
      trial->m_measured = true;
      final = !trial->m_within || sent->readOnly;
      break;
    case Tell::Progress: {
      qint32 position = 0;
      stream >> position >> trial->m_laidOutHeight;
      trial->m_laidOutTo = std::max(trial->m_laidOutTo, int(position));
      trial->m_stage = Trial::Stage::LayingOut;
      break;
    }
    case Tell::LaidOut: {
      qint32 position = 0;
      stream >> position >> trial->m_laidOutHeight;
      trial->m_laidOutTo = position;
      trial->m_stage = Trial::Stage::LaidOut;
      // The layout at the narrowest width is timed from its own start.
      sent->started = false;
      break;
    }
    case Tell::Narrowest: {
      bool inTime = false;
      stream >> inTime;
      trial->m_narrowest = inTime ? Trial::Narrowest::InTime : Trial::Narrowest::Slow;
      final = true;
      break;
    }
    case Tell::PrintProgress: {
      qint32 printed = 0;
      stream >> trial->m_printLaidOut >> printed;
      trial->m_printedPages = printed;
      trial->m_stage = Trial::Stage::Printing;
      break;
    }
    case Tell::PrintLaidOut: {
      qint32 outcome = 0;
      qint32 pages = 0;
      qint32 most = 0;
      stream >> outcome >> pages >> most >> trial->m_printedPlain;
      trial->m_printLayout = Trial::PrintLayout(outcome);
      trial->m_pages = pages;
      trial->m_mostPages = most;
      trial->m_printLaidOut = 1;
      trial->m_stage = Trial::Stage::Printing;
      final = trial->m_printLayout != Trial::PrintLayout::Printable;
      sent->started = false;
      sent->parked = !final;
      break;
    }
    case Tell::Printed: {
      bool printed = false;
      stream >> printed;
      // Not printed in time ends as the worker does; this one could not print at all.
      if (printed)
        trial->m_stage = Trial::Stage::Printed;
      else
        trial->m_printLayout = Trial::PrintLayout::Failed;
      final = true;
      break;
    }
    default:
      break;
    }
    if (final)
      forget(id);
    if (!trial.isNull())
      Worker::told(trial);
  }

  // Whether the answer ends the work of a request nobody waits for any more.
  static bool finalAnswer(Tell told, QDataStream &stream, const Sent &sent) {
    switch (told) {
    case Tell::Narrowest:
    case Tell::Printed:
      return true;
    case Tell::Read:
      return sent.readOnly && !sent.walked;
    case Tell::Measured: {
      bool within = true;
      stream >> within;
      return !within || sent.readOnly;
    }
    case Tell::PrintLaidOut: {
      qint32 outcome = 0;
      stream >> outcome;
      return true;  // its print is dropped with the cancellation the worker reads next
    }
    default:
      return false;
    }
  }

  QProcess *m_process = nullptr;
  bool m_ready = false;
  bool m_missingTold = false;
  QByteArray m_read;
  std::vector<Sent> m_sent;
  QTimer m_watch;
  QTimer m_startWatch;
  QElapsedTimer m_started;
  QElapsedTimer m_failedStart;
  QElapsedTimer m_processorMoved;
  qint64 m_lastProcessor = -1;
  quint32 m_lastId = 0;

  friend class Trial;
};

namespace {

quint32 nextId() {
  static quint32 last = 0;
  return ++last;
}

}  // namespace

int shownDeadline(int htmlCharacters) { return ShownMilliseconds + htmlCharacters / 1000 * BuildSlowness; }
int printedDeadline(int htmlCharacters) { return PrintedMilliseconds + 2 * (htmlCharacters / 1000) * BuildSlowness; }

Trial::~Trial() {
  Worker *worker = Worker::instance();
  if (worker != nullptr && m_stage != Stage::NoWorker && m_stage != Stage::Slow && m_stage != Stage::Printed)
    worker->cancel(m_id);
}

namespace {

// The worker that takes requests now; none (told once) while it cannot.
Worker *usableWorker() {
  Worker *worker = Worker::instance();
  if (worker != nullptr && !worker->usable())
    worker->tellMissing();
  return worker != nullptr && worker->usable() ? worker : nullptr;
}

}  // namespace

std::unique_ptr<Trial> Trial::shown(const Shown &request) {
  Worker *worker = usableWorker();
  if (worker == nullptr)
    return nullptr;
  std::unique_ptr<Trial> trial(new Trial);
  trial->m_id = nextId();
  trial->m_deadline = shownDeadline(request.html.size());
  QByteArray bytes;
  {
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    stream << quint8(Ask::Show) << trial->m_id << request.font << request.width << request.narrowest
           << qint32(request.dpi) << request.walkWidth << qint32(trial->m_deadline) << qint32(g_slowRead)
           << qint32(g_slowLayout) << QDir::searchPaths(TrialPicturesPath);
  }
  worker->send(trial.get(), Request{bytes, request.html, true}, request.walkWidth > 0, request.width <= 0);
  return trial;
}

std::unique_ptr<Trial> Trial::printed(const Printed &request) {
  Worker *worker = usableWorker();
  if (worker == nullptr)
    return nullptr;
  std::unique_ptr<Trial> trial(new Trial);
  trial->m_id = nextId();
  trial->m_deadline = printedDeadline(request.html.size());
  const QPageSize page = request.pageLayout.pageSize();
  QByteArray bytes;
  {
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    stream << quint8(Ask::Print) << trial->m_id << request.font << qint32(page.id()) << page.size(QPageSize::Point)
           << qint32(request.pageLayout.orientation()) << request.pageLayout.margins(QPageLayout::Point)
           << qint32(request.resolution) << qint32(request.fromPage) << qint32(request.toPage) << request.plain
           << qint32(trial->m_deadline) << qint32(g_slowLayout) << QDir::searchPaths(TrialPicturesPath);
  }
  trial->m_stage = Stage::Printing;
  worker->send(trial.get(), Request{bytes, request.html, true});
  return trial;
}

void Trial::printTo(const PrintTarget &target) {
  QByteArray bytes;
  {
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream.setVersion(StreamVersion);
    stream << quint8(Ask::PrintTo) << m_id << target.pdfPath << target.printerName << target.outputFileName
           << target.documentName << target.copies << target.collate << target.duplex << target.colorMode
           << qint32(m_deadline);
  }
  if (Worker *worker = Worker::instance())
    worker->sendMore(this, headOnly(bytes));
}

void Trial::waitAtMost(int milliseconds) {
  Worker *worker = Worker::instance();
  if (worker == nullptr)
    return;
  const int answers = m_answers;
  worker->pump(milliseconds, [&] { return m_answers != answers; });
}

void Trial::waitPast(Stage stage) {
  Worker *worker = Worker::instance();
  if (worker == nullptr)
    return;
  worker->pump(-1, [this, stage] {
    switch (m_stage) {
    case Stage::Slow:
    case Stage::NoWorker:
    case Stage::Printed:
      return true;
    case Stage::LaidOut:
      return stage != Stage::LaidOut || m_narrowest != Narrowest::Pending;
    case Stage::Printing:
      return stage == Stage::Printing ? m_printLayout != PrintLayout::Pending : false;
    default:
      return int(m_stage) > int(stage) || (m_stage == Stage::Read && !m_within);
    }
  });
}

void prepare() {
  if (Worker *worker = Worker::instance())
    worker->prepare();
}

bool available() {
  const Worker *worker = Worker::instance();
  return worker != nullptr && worker->usable();
}

int serveRequests() {
  g_inWorker = true;
  return Server().run();
}

QString workerPath() {
  if (!g_workerPath.isNull())
    return QFileInfo(g_workerPath).isExecutable() ? g_workerPath : QString();
  static const QString path = [] {
    const QString name = QStringLiteral("QuorvaneBodyLayout");
    const QFileInfo beside(QCoreApplication::applicationDirPath() + QLatin1Char('/') + name);
    if (beside.isFile() && beside.isExecutable())
      return beside.filePath();
#ifdef CLIENT_BODY_LAYOUT_WORKER
    const QFileInfo built(QStringLiteral(CLIENT_BODY_LAYOUT_WORKER));
    if (built.isFile() && built.isExecutable())
      return built.filePath();
#endif
    return QString();
  }();
  return path;
}

namespace Testing {
void setSlowLayout(int milliseconds) { g_slowLayout = milliseconds; }
void setSlowRead(int milliseconds) { g_slowRead = milliseconds; }
int endedWorkers() { return g_endedWorkers; }
void setTrials(bool on) { g_trials = on; }
qint64 workerProcessId() {
  const Worker *worker = Worker::instance();
  return worker != nullptr ? worker->processId() : 0;
}
void setWorkerPath(const QString &path) { g_workerPath = path; }
void forgetFailedStart() {
  if (Worker *worker = Worker::instance())
    worker->forgetFailedStart();
}
}  // namespace Testing

}  // namespace LayoutTrial
