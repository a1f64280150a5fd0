#include "layouttrial.h"

#include "bodyprinting.h"
#include "gui/widgets/textdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMarginsF>
#include <QPageSize>
#include <QPdfWriter>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <QtEndian>

#include <algorithm>
#include <cstdio>

#ifdef Q_OS_LINUX
#include <unistd.h>
#endif

namespace LayoutTrial {

namespace {

constexpr char ReadySign = 'R';
const QString TrialPicturesPath = QStringLiteral("pictures");

bool g_inWorker = false;
bool g_trials = true;
int g_slowLayout = 0;
int g_endedWorkers = 0;

// The worker of this process, driven from the thread of the application object: started when the
// first document of the windows is made, ended at a deadline and started again at once, so that
// the next body finds it ready.
class TrialWorker {
public:
  static TrialWorker &instance() {
    static TrialWorker worker;
    return worker;
  }

  // Starts a worker unless one runs, without waiting for it.
  void prepare() {
    if (!usable())
      return;
    if (m_process != nullptr && m_process->state() == QProcess::NotRunning)
      discard();
    if (m_process == nullptr)
      start();
  }

  quint32 nextId() { return ++m_lastId; }

  // Sends the request to a ready worker: false when there is none.
  bool send(const QByteArray &request) {
    prepare();
    if (m_process == nullptr || !waitReady())
      return false;
    QByteArray size(4, Qt::Uninitialized);
    qToBigEndian(quint32(request.size()), size.data());
    m_process->write(size);
    m_process->write(request);
    // The pipe holds a part of it: the rest goes while the worker reads.
    while (m_process->bytesToWrite() > 0 && m_process->waitForBytesWritten(StartMilliseconds)) {
    }
    // A worker that did not take the whole request would read the next one wrong.
    if (m_process->bytesToWrite() == 0)
      return true;
    end();
    return false;
  }

  // Whether the answer to the request id arrives before the clock reads deadline (ms).
  bool waitFor(quint32 id, const QElapsedTimer &clock, qint64 deadline) {
    if (m_process == nullptr)
      return false;
    for (;;) {
      m_read += m_process->readAllStandardOutput();
      while (m_read.size() >= 4) {
        const quint32 answered = qFromBigEndian<quint32>(m_read.constData());
        m_read.remove(0, 4);
        if (answered == id)
          return true;
      }
      // Past the deadline the pipe is read once more: the answer may have come while this
      // process was busy with its own reading of the body.
      const qint64 left = std::max<qint64>(0, deadline - clock.elapsed());
      if (!m_process->waitForReadyRead(int(left))) {
        m_read += m_process->readAllStandardOutput();
        for (int at = 0; at + 4 <= m_read.size(); at += 4)
          if (qFromBigEndian<quint32>(m_read.constData() + at) == id)
            return true;
        return false;
      }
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

  // Ends the worker (its layout went past the deadline, or was given up) and starts the next.
  void end() {
    if (m_process == nullptr)
      return;
    ++g_endedWorkers;
    m_process->kill();
    m_process->waitForFinished(StartMilliseconds);
    discard();
    start();
  }

private:
  // Trials run where the windows run: in the thread of the application object, never in the
  // worker itself.
  static bool usable() {
    return g_trials && !g_inWorker && QCoreApplication::instance() != nullptr &&
           QThread::currentThread() == QCoreApplication::instance()->thread();
  }

  void start() {
    const QString path = workerPath();
    if (path.isEmpty()) {
      if (!m_missingTold)
        qWarning("The body layout worker is missing: bodies are held by the counts of their bounds alone");
      m_missingTold = true;
      return;
    }
    m_process = new QProcess(QCoreApplication::instance());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_process->setProcessEnvironment(environment);
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // Ended with the program: the application object deletes it after this.
    QObject::connect(QCoreApplication::instance(), &QObject::destroyed, m_process, [process = m_process.data()] {
      process->kill();
      process->waitForFinished(StartMilliseconds);
    });
    m_process->start(path, QStringList());
    m_ready = false;
    m_read.clear();
  }

  void discard() {
    delete m_process;
    m_process = nullptr;
    m_ready = false;
    m_read.clear();
  }

  // Waits for the worker to say it is ready: a worker that does not within StartMilliseconds is
  // ended, and the body is held by the counts alone.
  bool waitReady() {
    if (m_ready)
      return true;
    QElapsedTimer clock;
    clock.start();
    while (m_read.isEmpty()) {
      const qint64 left = StartMilliseconds - clock.elapsed();
      if (left <= 0 || !m_process->waitForReadyRead(int(left))) {
        qWarning("The body layout worker did not start");
        m_process->kill();
        m_process->waitForFinished(StartMilliseconds);
        discard();
        return false;
      }
      m_read += m_process->readAllStandardOutput();
    }
    m_ready = m_read.at(0) == ReadySign;
    m_read.remove(0, 1);
    return m_ready;
  }

  QPointer<QProcess> m_process;
  bool m_ready = false;
  bool m_missingTold = false;
  QByteArray m_read;
  quint32 m_lastId = 0;
};

bool readWorkerInput(char *data, std::size_t size) { return std::fread(data, 1, size, stdin) == size; }

void answerRequest(quint32 id) {
  char bytes[4];
  qToBigEndian(id, bytes);
  std::fwrite(bytes, 1, sizeof bytes, stdout);
  std::fflush(stdout);
}

// Lays the request out as a window shows it, or prints it as the windows print it.
void layOutRequest(const Request &request) {
  // A test's slow layout works the processor as a slow layout does.
  QElapsedTimer slow;
  slow.start();
  while (slow.elapsed() < request.extraMillis) {
  }
  TextDocument document;
  document.setDefaultFont(request.font);
  document.setHtml(request.html);
  if (request.width > 0) {
    document.setTextWidth(request.width);
    document.documentLayout()->documentSize();
    return;
  }
  QBuffer pdf;
  pdf.open(QIODevice::WriteOnly);
  QPdfWriter writer(&pdf);
  writer.setResolution(std::max(1, request.resolution));
  writer.setPageMargins(QMarginsF());
  writer.setPageSize(QPageSize(request.page * 72.0 / std::max(1, request.resolution), QPageSize::Point));
  printBoundedBody(document, writer);
}

}  // namespace

Trial::Trial(Request request) {
  request.extraMillis = g_slowLayout;
  TrialWorker &worker = TrialWorker::instance();
  m_id = worker.nextId();
  QByteArray bytes;
  {
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << m_id << request.font << request.width << request.page << qint32(request.resolution)
           << qint32(request.extraMillis) << QDir::searchPaths(TrialPicturesPath) << request.html;
  }
  const int thousands = request.html.size() / 1000;
  m_deadline = request.width > 0 ? ShownMilliseconds + thousands * BuildSlowness
                                 : PrintedMilliseconds + 2 * thousands * BuildSlowness;
  m_sent = worker.send(bytes);
  m_clock.start();
  m_processorStart = worker.processorMilliseconds();
}

Trial::~Trial() {
  // A trial given up before its answer leaves no layout running for it.
  if (m_sent && !m_done && !TrialWorker::instance().waitFor(m_id, m_clock, 0))
    TrialWorker::instance().end();
}

bool Trial::ended() {
  if (!m_sent || m_done)
    return m_ended;
  m_done = true;
  TrialWorker &worker = TrialWorker::instance();
  qint64 wait = m_deadline;
  for (;;) {
    m_ended = worker.waitFor(m_id, m_clock, wait);
    // The deadline is of the worker's processor time where the system tells it: a worker that had
    // less of it (the machine busy with other work) is waited for on, up to four times the
    // deadline on the clock.
    const qint64 used = m_processorStart < 0 ? -1 : worker.processorMilliseconds() - m_processorStart;
    if (m_ended || used < 0 || used >= m_deadline || m_clock.elapsed() >= 4 * m_deadline)
      break;
    wait = m_clock.elapsed() + m_deadline - used;
  }
  if (!m_ended)
    TrialWorker::instance().end();
  return m_ended;
}

void prepare() { TrialWorker::instance().prepare(); }

int serveRequests() {
  g_inWorker = true;
  std::fputc(ReadySign, stdout);
  std::fflush(stdout);
  for (;;) {
    char size[4];
    if (!readWorkerInput(size, sizeof size))
      return 0;
    QByteArray bytes(static_cast<int>(qFromBigEndian<quint32>(size)), Qt::Uninitialized);
    if (!readWorkerInput(bytes.data(), static_cast<std::size_t>(bytes.size())))
      return 0;
    QDataStream stream(bytes);
    quint32 id = 0;
    Request request;
    qint32 resolution = 0;
    qint32 extra = 0;
    QStringList pictures;
    stream >> id >> request.font >> request.width >> request.page >> resolution >> extra >> pictures >> request.html;
    if (stream.status() != QDataStream::Ok)
      return 1;
    request.resolution = resolution;
    request.extraMillis = extra;
    QDir::setSearchPaths(TrialPicturesPath, pictures);
    layOutRequest(request);
    answerRequest(id);
  }
}

QString workerPath() {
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
int endedWorkers() { return g_endedWorkers; }
void setTrials(bool on) { g_trials = on; }
}  // namespace Testing

}  // namespace LayoutTrial
