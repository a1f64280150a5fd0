#pragma once

// Picture sources that a body from the server or another user may name, for the tests of every
// widget that shows one. PictureFolder makes a picture directory holding a good picture in each
// raster format, an oversized file, a FIFO, a symbolic link to a picture beside the directory, a
// link to a directory beside it, and SVG drawings that name the FIFO and the picture beside the
// directory, and sets the "pictures" search path to it; pictureSources lists the sources with
// the picture each must show.

#include "gui/widgets/bodypictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

// What a source must show.
enum class Shown { Missing, Picture, Icon };

class PictureFolder {
public:
  PictureFolder() : m_saved(QDir::searchPaths(QStringLiteral("pictures"))) {
    QDir().mkpath(pictures());
    QImage good(5, 3, QImage::Format_RGB32);
    good.fill(Qt::red);
    good.save(pictures() + QStringLiteral("/good.png"));
    good.save(outside());
    // A good picture made too large by what follows it: a reader would still decode it.
    QFile big(pictures() + QStringLiteral("/big.png"));
    if (big.open(QIODevice::WriteOnly)) {
      QFile source(pictures() + QStringLiteral("/good.png"));
      source.open(QIODevice::ReadOnly);
      big.write(source.readAll());
      big.write(QByteArray(int(BodyPictures::MaximumPictureBytes), '\0'));
    }
    good.save(pictures() + QStringLiteral("/good.jpg"), "JPEG", 100);
    good.save(pictures() + QStringLiteral("/good.bmp"), "BMP");
    write(QStringLiteral("/good.gif"), goodGif());
    QDir().mkpath(pictures() + QStringLiteral("/sub"));
    good.save(pictures() + QStringLiteral("/sub/good.png"));
    m_fifoMade = mkfifo(QFile::encodeName(fifo()).constData(), 0600) == 0;
    QFile::link(outside(), pictures() + QStringLiteral("/link.png"));
    QDir().mkpath(m_root.filePath(QStringLiteral("elsewhere")));
    good.save(m_root.filePath(QStringLiteral("elsewhere/good.png")));
    QFile::link(m_root.filePath(QStringLiteral("elsewhere")), pictures() + QStringLiteral("/linked"));
    // Drawings that would open the FIFO and the picture beside the directory if drawn.
    const QByteArray drawing = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" "
                                              "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"5\" height=\"3\">"
                                              "<image xlink:href=\"%1\" width=\"5\" height=\"3\"/>"
                                              "<image xlink:href=\"%2\" width=\"5\" height=\"3\"/></svg>")
                                   .arg(fifo(), outside())
                                   .toUtf8();
    write(QStringLiteral("/drawing.svg"), drawing);
    write(QStringLiteral("/drawing.png"), drawing);
    QDir::setSearchPaths(QStringLiteral("pictures"), {pictures()});
  }
  ~PictureFolder() { QDir::setSearchPaths(QStringLiteral("pictures"), m_saved); }

  bool isValid() const {
    for (const char *name : {"/big.png", "/good.jpg", "/good.bmp", "/good.gif", "/sub/good.png", "/linked/good.png",
                             "/drawing.svg", "/drawing.png"}) {
      if (!QFile::exists(pictures() + QLatin1String(name)))
        return false;
    }
    return m_fifoMade;
  }
  QString pictures() const { return m_root.filePath(QStringLiteral("pictures")); }
  QString outside() const { return m_root.filePath(QStringLiteral("outside.png")); }
  QString fifo() const { return pictures() + QStringLiteral("/fifo.png"); }

  // A GIF of 5 x 3 red pixels (written by hand: the toolkit writes no GIF).
  static QByteArray goodGif() {
    static const char bytes[] = "GIF89a\x05\x00\x03\x00\x80\x00\x00\xff\x00\x00\x00\x00\x00\x2c\x00\x00\x00"
                                "\x00\x05\x00\x03\x00\x00\x02\x09\x04\x08\x10\x20\x40\x80\x00\x01\xa2\x00\x3b";
    return QByteArray(bytes, int(sizeof bytes) - 1);
  }

private:
  void write(const QString &name, const QByteArray &bytes) const {
    QFile file(pictures() + name);
    if (file.open(QIODevice::WriteOnly))
      file.write(bytes);
  }

  QTemporaryDir m_root;
  QStringList m_saved;
  bool m_fifoMade = false;
};

// Notices whether anyone opens the FIFO for reading, even without blocking and only for a
// moment: a writer waits in a blocking open of the write end, which a reader's open wakes at
// once. The watch ends by opening the read end itself.
class FifoWatch {
public:
  // Returns once the writer waits in its open, so that no reader's open comes before.
  explicit FifoWatch(const QString &path) : m_path(QFile::encodeName(path)), m_thread([this] { watch(); }) {
    for (int wait = 0; wait < 2500 && !m_ended && !writerWaits(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ~FifoWatch() {
    m_stop = true;
    // Lets the writer's open return; held until the writer has gone.
    const int reader = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
    m_thread.join();
    if (reader >= 0)
      ::close(reader);
  }
  // Whether a reader opened the FIFO before this call: the writer woken by it has noted it, or
  // is on its way to (it no longer waits in its open).
  bool opened() const {
    for (int wait = 0; wait < 2500 && !m_opened && !m_ended && !writerWaits(); ++wait)
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    return m_opened;
  }

private:
  // Whether the writer sleeps in its open, as the kernel shows its thread: asleep, inside the
  // call. A writer that a reader has woken is runnable again, though still inside the call.
  bool writerWaits() const {
    if (m_writer == 0)
      return false;
    // The call first: a writer woken after it was read is no longer asleep when the state is.
    // (Where the call cannot be read, its sleep tells alone.)
    const QString task = QStringLiteral("/proc/self/task/%1/").arg(m_writer.load());
    QFile call(task + QStringLiteral("syscall"));
    if (call.open(QIODevice::ReadOnly) && !call.readAll().startsWith(QByteArray::number(SYS_openat) + ' '))
      return false;
    QFile stat(task + QStringLiteral("stat"));
    if (!stat.open(QIODevice::ReadOnly))
      return false;
    const QByteArray state = stat.readAll();
    const int name = state.lastIndexOf(')');
    return name >= 0 && state.mid(name + 2, 1) == "S";
  }

  void watch() {
    m_writer = static_cast<int>(::syscall(SYS_gettid));
    while (!m_stop) {
      const int fd = ::open(m_path.constData(), O_WRONLY);
      if (fd < 0 && errno == EINTR)
        continue;
      if (fd < 0)
        break;  // no FIFO to watch
      if (!m_stop)
        m_opened = true;
      ::close(fd);
    }
    m_ended = true;
  }

  QByteArray m_path;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_opened{false};
  std::atomic<bool> m_ended{false};
  std::atomic<int> m_writer{0};
  std::thread m_thread;
};

inline QString picturesIcon() { return QStringLiteral(":icons/32x32/copy.png"); }

struct PictureSource {
  const char *name;
  QString source;
  Shown shown;
};

// The sources a body may name, each with what it must show.
inline std::vector<PictureSource> pictureSources(const PictureFolder &folder) {
  const QString pictures = folder.pictures();
  return {
      {"device", QStringLiteral("/dev/zero"), Shown::Missing},
      {"FIFO by path", folder.fifo(), Shown::Missing},
      {"FIFO by picture name", QStringLiteral("pictures:fifo.png"), Shown::Missing},
      {"absolute path", pictures + QStringLiteral("/good.png"), Shown::Missing},
      {"file URL", QUrl::fromLocalFile(pictures + QStringLiteral("/good.png")).toString(), Shown::Missing},
      {"relative path", QStringLiteral("good.png"), Shown::Missing},
      {"dot-dot escape", QStringLiteral("pictures:../outside.png"), Shown::Missing},
      {"symbolic link out", QStringLiteral("pictures:link.png"), Shown::Missing},
      {"oversized file", QStringLiteral("pictures:big.png"), Shown::Missing},
      {"other scheme", QStringLiteral("https://example.org/good.png"), Shown::Missing},
      {"no such picture", QStringLiteral("pictures:none.png"), Shown::Missing},
      {"directory link on the path", QStringLiteral("pictures:linked/good.png"), Shown::Missing},
      {"SVG drawing naming files", QStringLiteral("pictures:drawing.svg"), Shown::Missing},
      {"SVG drawing named as PNG", QStringLiteral("pictures:drawing.png"), Shown::Missing},
      {"picture name", QStringLiteral("pictures:good.png"), Shown::Picture},
      {"picture in a subdirectory", QStringLiteral("pictures:sub/good.png"), Shown::Picture},
      {"JPEG picture", QStringLiteral("pictures:good.jpg"), Shown::Picture},
      {"GIF picture", QStringLiteral("pictures:good.gif"), Shown::Picture},
      {"BMP picture", QStringLiteral("pictures:good.bmp"), Shown::Picture},
      {"icon resource", picturesIcon(), Shown::Icon},
      {"icon resource with slash", QStringLiteral(":/icons/32x32/copy.png"), Shown::Icon},
      {"icon resource URL", QStringLiteral("qrc:/icons/32x32/copy.png"), Shown::Icon},
  };
}

// A body holding the picture, as a document or message body would.
inline QString bodyWithPicture(const QString &source) {
  return QStringLiteral("<html><body><p>before<img src=\"%1\">after</p></body></html>").arg(source.toHtmlEscaped());
}

// Checks the picture a shown document resolved for the source.
inline bool showsExpectedPicture(const QTextDocument *document, const QString &source, Shown shown) {
  const QImage image = document->resource(QTextDocument::ImageResource, QUrl(source)).value<QImage>();
  QImage expected;
  switch (shown) {
  case Shown::Missing:
    expected = BodyPictures::missingPicture();
    break;
  case Shown::Picture:
    expected = QImage(5, 3, QImage::Format_RGB32);
    expected.fill(Qt::red);
    break;
  case Shown::Icon:
    expected = QImage(picturesIcon());
    break;
  }
  if (expected.isNull() || image.size() != expected.size())
    return false;
  const QImage shownPixels = image.convertToFormat(QImage::Format_ARGB32);
  const QImage expectedPixels = expected.convertToFormat(QImage::Format_ARGB32);
  if (shown != Shown::Picture)
    return shownPixels == expectedPixels;
  // A JPEG comes back a shade off.
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      const QRgb a = shownPixels.pixel(x, y);
      const QRgb b = expectedPixels.pixel(x, y);
      if (qAbs(qRed(a) - qRed(b)) > 8 || qAbs(qGreen(a) - qGreen(b)) > 8 || qAbs(qBlue(a) - qBlue(b)) > 8 ||
          qAlpha(a) != qAlpha(b))
        return false;
    }
  }
  return true;
}
