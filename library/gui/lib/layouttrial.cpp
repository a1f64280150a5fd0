#include "layouttrial.h"

#include "boundedbody.h"
#include "gui/widgets/textdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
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

namespace LayoutTrial {

namespace {

constexpr char ReadySign = 'R';
const QString TrialPicturesPath = QStringLiteral("pictures");

bool g_inWorker = false;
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
    return m_process->bytesToWrite() == 0;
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
      const qint64 left = deadline - clock.elapsed();
      if (left <= 0 || !m_process->waitForReadyRead(int(left)))
        return false;
    }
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
    return !g_inWorker && QCoreApplication::instance() != nullptr &&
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
  if (request.extraMillis > 0)
    QThread::msleep(static_cast<unsigned long>(request.extraMillis));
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
  m_deadline = request.width > 0 ? ShownMilliseconds + thousands : PrintedMilliseconds + 2 * thousands;
  m_sent = worker.send(bytes);
  m_clock.start();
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
  m_ended = TrialWorker::instance().waitFor(m_id, m_clock, m_deadline);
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
}  // namespace Testing

}  // namespace LayoutTrial
