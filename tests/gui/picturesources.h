#pragma once

// Picture sources that a body from the server or another user may name, for the tests of every
// widget that shows one. PictureFolder makes a picture directory holding a good picture, an
// oversized file, a FIFO and a symbolic link to a picture beside the directory, and sets the
// "pictures" search path to it; pictureSources lists the sources with the picture each must
// show.

#include "gui/widgets/bodypictures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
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
    m_fifoMade = mkfifo(QFile::encodeName(fifo()).constData(), 0600) == 0;
    QFile::link(outside(), pictures() + QStringLiteral("/link.png"));
    QDir::setSearchPaths(QStringLiteral("pictures"), {pictures()});
  }
  ~PictureFolder() { QDir::setSearchPaths(QStringLiteral("pictures"), m_saved); }

  bool isValid() const { return m_fifoMade && QFile::exists(pictures() + QStringLiteral("/big.png")); }
  QString pictures() const { return m_root.filePath(QStringLiteral("pictures")); }
  QString outside() const { return m_root.filePath(QStringLiteral("outside.png")); }
  QString fifo() const { return pictures() + QStringLiteral("/fifo.png"); }

private:
  QTemporaryDir m_root;
  QStringList m_saved;
  bool m_fifoMade = false;
};

// Notices whether anyone opens the FIFO for reading: its write end opens only then. Each time
// it does, the writer closes at once, so a reader that opened it is not left blocked.
class FifoWatch {
public:
  explicit FifoWatch(const QString &path) : m_path(QFile::encodeName(path)), m_thread([this] { watch(); }) {}
  ~FifoWatch() {
    m_stop = true;
    m_thread.join();
  }
  bool opened() const { return m_opened; }

private:
  void watch() {
    while (!m_stop) {
      const int fd = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        m_opened = true;
        ::close(fd);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  QByteArray m_path;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_opened{false};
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
      {"picture name", QStringLiteral("pictures:good.png"), Shown::Picture},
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
    expected = BodyPictures::picture(QUrl());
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
  return image.convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32);
}
