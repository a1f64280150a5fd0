#include "bodypictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextDocument>
#include <QUrl>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace BodyPictures {

namespace {

const QString PicturesPrefix = QStringLiteral("pictures");

const QImage &missingPicture() {
  static const QImage missing = [] {
    QImage image(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    if (image.isNull()) {
      // Never a null image: the toolkit would then load the name itself.
      image = QImage(16, 16, QImage::Format_ARGB32);
      image.fill(Qt::lightGray);
    }
    return image;
  }();
  return missing;
}

bool isInside(const QString &path, const QString &directory) {
  const QString root = directory.endsWith(QLatin1Char('/')) ? directory : directory + QLatin1Char('/');
  return path.startsWith(root) && path.size() > root.size();
}

// Reads a regular file of bounded size without blocking: a file swapped for a FIFO or a device
// after the checks is refused before a byte is read.
QByteArray readPictureFile(const QString &path) {
  const QByteArray local = QFile::encodeName(path);
  const int fd = ::open(local.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0)
    return QByteArray();
  QByteArray bytes;
  struct stat status = {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size <= MaximumPictureBytes) {
    bytes.resize(static_cast<int>(status.st_size));
    qint64 done = 0;
    while (done < bytes.size()) {
      const ssize_t got = ::read(fd, bytes.data() + done, static_cast<size_t>(bytes.size() - done));
      if (got <= 0)
        break;
      done += got;
    }
    bytes.truncate(static_cast<int>(done));
  }
  ::close(fd);
  return bytes;
}

// The resource path (":...") a name stands for, or empty when it names none.
QString resourcePath(const QUrl &name) {
  if (name.scheme() == QLatin1String("qrc"))
    return QLatin1Char(':') + name.path();
  // A name such as :icons/32x32/copy.png is no valid URL (a colon before any slash), but
  // its path keeps the text.
  QString path = name.path();
  if (name.scheme().isEmpty() && path.startsWith(QLatin1Char(':')))
    return path;
  return QString();
}

}  // namespace

QString picturePath(const QString &pictureName) {
  if (pictureName.isEmpty())
    return QString();
  for (const QString &directory : QDir::searchPaths(PicturesPrefix)) {
    const QString root = QFileInfo(directory).canonicalFilePath();
    if (root.isEmpty())
      continue;
    // Looking, not opening: a FIFO or a device is found here but never opened.
    const QFileInfo candidate(directory + QLatin1Char('/') + pictureName);
    if (!candidate.exists())
      continue;
    QString path = candidate.canonicalFilePath();
    const QFileInfo target(path);
    if (path.isEmpty() || !isInside(path, root) || !target.isFile() || target.size() > MaximumPictureBytes)
      return QString();
    return path;
  }
  return QString();
}

QImage picture(const QUrl &name) {
  QImage image;
  const QString resource = resourcePath(name);
  if (!resource.isEmpty()) {
    // Resources live inside the program; a name like ":/../x" finds none.
    if (QFile::exists(resource))
      image = QImage(resource);
  } else if (name.scheme() == PicturesPrefix) {
    // The name as the body wrote it: "#" and "?" are part of a file name here.
    QString pictureName = name.path(QUrl::FullyDecoded);
    if (name.hasQuery())
      pictureName += QLatin1Char('?') + name.query(QUrl::FullyDecoded);
    if (name.hasFragment())
      pictureName += QLatin1Char('#') + name.fragment(QUrl::FullyDecoded);
    const QString path = name.host().isEmpty() ? picturePath(pictureName) : QString();
    if (!path.isEmpty())
      image = QImage::fromData(readPictureFile(path));
  }
  return image.isNull() ? missingPicture() : image;
}

QVariant resource(int type, const QUrl &name) {
  if (type == QTextDocument::ImageResource)
    return picture(name);
  return QVariant(QString(QLatin1String("")));
}

}  // namespace BodyPictures
