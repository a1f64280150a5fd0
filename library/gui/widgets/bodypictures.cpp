#include "bodypictures.h"

#include "picturebudget.h"

#include <ace/Log_Msg.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QTextDocument>
#include <QThread>
#include <QUrl>

#include <atomic>
#include <cerrno>
#include <utility>

#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace BodyPictures {

namespace {

const QString PicturesPrefix = QStringLiteral("pictures");

std::atomic<quint64> lookupCount{0};
std::atomic<quint64> decodeCount{0};
bool nameWalk = false;
std::function<void()> beforeResolve;

// A file descriptor closed when it goes.
class ClosingDescriptor {
public:
  explicit ClosingDescriptor(int fd = -1) : m_fd(fd) {}
  ClosingDescriptor(ClosingDescriptor &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
  ClosingDescriptor &operator=(ClosingDescriptor &&other) noexcept {
    std::swap(m_fd, other.m_fd);
    return *this;
  }
  ClosingDescriptor(const ClosingDescriptor &) = delete;
  ClosingDescriptor &operator=(const ClosingDescriptor &) = delete;
  ~ClosingDescriptor() {
    if (m_fd >= 0)
      ::close(m_fd);
  }
  int get() const { return m_fd; }
  bool isValid() const { return m_fd >= 0; }

private:
  int m_fd;
};

// What looking for a name beneath one picture directory found.
enum class Found { Nothing, Refused, Picture };

// Opens a directory beneath root, following no symbolic link at any level (nor "..", which a
// clean relative name no longer holds). On failure *error is the reason: ENOENT when a
// directory on the way is not there.
ClosingDescriptor openDirectoryBeneath(int root, const QByteArray &directory, int *error) {
  constexpr int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  if (!directory.isEmpty() && !nameWalk) {
    open_how how = {};
    how.flags = flags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    const long fd = ::syscall(SYS_openat2, root, directory.constData(), &how, sizeof how);
    *error = errno;
    // Kernels before 5.6 lack the call; some container filters answer EPERM for it.
    if (fd >= 0 || (*error != ENOSYS && *error != EPERM))
      return ClosingDescriptor(static_cast<int>(fd));
  }
  // One name at a time, each opened beneath the one before and refused when it is a link.
  ClosingDescriptor current(::openat(root, ".", flags));
  *error = errno;
  if (!directory.isEmpty()) {
    for (const QByteArray &part : directory.split('/')) {
      if (!current.isValid())
        break;
      ClosingDescriptor next(::openat(current.get(), part.constData(), flags));
      *error = errno;
      current = std::move(next);
    }
  }
  return current;
}

// Reads the picture a clean relative name stands for beneath the directory root: a regular
// file of bounded size, reached without a link at any level. The file is looked at before it
// is opened, so a FIFO or a device is never opened; one swapped in between is opened without
// blocking and refused before a byte is read.
Found readBeneath(int root, const QString &name, QByteArray *bytes) {
  const QByteArray local = QFile::encodeName(name);
  const int slash = local.lastIndexOf('/');
  const QByteArray leaf = local.mid(slash + 1);
  int error = 0;
  const ClosingDescriptor directory = openDirectoryBeneath(root, slash < 0 ? QByteArray() : local.left(slash), &error);
  if (!directory.isValid())
    return error == ENOENT ? Found::Nothing : Found::Refused;

  struct stat seen = {};
  if (::fstatat(directory.get(), leaf.constData(), &seen, AT_SYMLINK_NOFOLLOW) != 0)
    return errno == ENOENT ? Found::Nothing : Found::Refused;
  if (!S_ISREG(seen.st_mode) || seen.st_size > MaximumPictureBytes)
    return Found::Refused;

  const ClosingDescriptor file(
      ::openat(directory.get(), leaf.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC));
  struct stat opened = {};
  if (!file.isValid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode) ||
      opened.st_dev != seen.st_dev || opened.st_ino != seen.st_ino || opened.st_size > MaximumPictureBytes)
    return Found::Refused;

  bytes->resize(static_cast<int>(opened.st_size));
  qint64 done = 0;
  while (done < bytes->size()) {
    const ssize_t got = ::read(file.get(), bytes->data() + done, static_cast<size_t>(bytes->size() - done));
    if (got < 0 && errno == EINTR)
      continue;
    if (got <= 0)
      break;
    done += got;
  }
  bytes->truncate(static_cast<int>(done));
  return Found::Picture;
}

// The bytes of the picture a clean relative name stands for. As with the toolkit's own lookup,
// the first picture directory holding the name decides.
QByteArray pictureBytes(const QString &name) {
  ++lookupCount;
  for (const QString &directory : QDir::searchPaths(PicturesPrefix)) {
    // The directory itself is the user's choice and may be reached through a link.
    const ClosingDescriptor root(::open(QFile::encodeName(directory).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.isValid())
      continue;
    if (beforeResolve)
      beforeResolve();
    QByteArray bytes;
    switch (readBeneath(root.get(), name, &bytes)) {
    case Found::Nothing:
      continue;
    case Found::Refused:
      ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: picture refused, not a bounded regular file beneath %C: %C\n"),
                 QFile::encodeName(directory).constData(), name.toUtf8().constData()));
      return QByteArray();
    case Found::Picture:
      return bytes;
    }
  }
  return QByteArray();
}

// The format a picture file is read as, from its first bytes: raster formats only, none of
// which names another file.
QByteArray rasterFormat(const QByteArray &bytes) {
  if (bytes.startsWith("\x89PNG\r\n\x1a\n"))
    return QByteArrayLiteral("png");
  if (bytes.startsWith("\xff\xd8\xff"))
    return QByteArrayLiteral("jpeg");
  if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a"))
    return QByteArrayLiteral("gif");
  if (bytes.startsWith("BM"))
    return QByteArrayLiteral("bmp");
  return QByteArray();
}

// Decodes a picture file when decoding it stays within its decode budget, its header declares no
// more pixels than one picture and the document's budget allow, and the work of decoding it no
// more than is left of the document's; the pixels declared and the work are taken from the
// budgets.
QImage decodePicture(const QString &name, QByteArray bytes, qint64 *pixelsLeft, qint64 *workLeft) {
  const QByteArray format = rasterFormat(bytes);
  if (format.isEmpty())
    return QImage();
  // Before the toolkit reads a byte of it: reading a PNG's size already unpacks its texts.
  if (!withinDecodeBudget(bytes, format)) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: picture refused, its decoding past the budget: %C\n"),
               name.toUtf8().constData()));
    return QImage();
  }
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, format);
  // Only the handler of that format, never another plugin probing the bytes.
  reader.setAutoDetectImageFormat(false);
  const QSize size = reader.size();
  if (size.isEmpty())
    return QImage();
  const qint64 pixels = qint64(size.width()) * size.height();
  if (pixels > MaximumPicturePixels || pixels > *pixelsLeft) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: picture refused, %d x %d pixels: %C\n"), size.width(), size.height(),
               name.toUtf8().constData()));
    return QImage();
  }
  const qint64 work = decodeWork(bytes, format, pixels);
  if (work > *workLeft) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: picture refused, the body's pictures past their decoding budget: %C\n"),
               name.toUtf8().constData()));
    return QImage();
  }
  *pixelsLeft -= pixels;
  *workLeft -= work;
  ++decodeCount;
  QImage image = reader.read();
  // Never more than the header promised.
  if (image.size() != size)
    return QImage();
  return image;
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

// The name a "pictures:" URL stands for beneath the picture directories, clean (no "." or ".."
// parts, no doubled slashes), or empty when it would leave them.
QString cleanPictureName(const QUrl &name) {
  if (!name.host().isEmpty())
    return QString();
  // The name as the body wrote it: "#" and "?" are part of a file name here.
  QString pictureName = name.path(QUrl::FullyDecoded);
  if (name.hasQuery())
    pictureName += QLatin1Char('?') + name.query(QUrl::FullyDecoded);
  if (name.hasFragment())
    pictureName += QLatin1Char('#') + name.fragment(QUrl::FullyDecoded);
  if (pictureName.isEmpty() || pictureName.contains(QChar(0)))
    return QString();
  const QString clean = QDir::cleanPath(pictureName);
  if (clean == QLatin1String(".") || clean == QLatin1String("..") || clean.startsWith(QLatin1Char('/')) ||
      clean.startsWith(QLatin1String("../")))
    return QString();
  return clean;
}

// A picture as a document keeps it: a pixmap where one can be made, so that no layout or
// paint converts it again.
QVariant shown(QImage image) {
  const QCoreApplication *application = QCoreApplication::instance();
  if (qobject_cast<const QGuiApplication *>(application) != nullptr &&
      QThread::currentThread() == application->thread())
    return QPixmap::fromImage(std::move(image));
  return image;
}

}  // namespace

const QImage &missingPicture() {
  static const QImage missing = [] {
    QImage image(QStringLiteral(":/qt-project.org/styles/commonstyle/images/file-16.png"));
    if (image.isNull()) {
      // Never a null image: the toolkit would then load the name itself.
      image = QImage(16, 16, QImage::Format_ARGB32);
      image.fill(Qt::lightGray);
    }
    // As a pixmap keeps it, so that the picture shown is this one to the last bit.
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  }();
  return missing;
}

QImage readPictureFile(const QString &path) {
  QFile file(path);
  if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
    return QImage();
  const QByteArray bytes = file.read(MaximumPictureBytes + 1);
  if (bytes.isEmpty() || bytes.size() > MaximumPictureBytes)
    return QImage();
  qint64 pixelsLeft = MaximumPicturePixels;
  qint64 workLeft = MaximumDocumentDecodeWork;
  return decodePicture(path, bytes, &pixelsLeft, &workLeft);
}

PictureCache::PictureCache() : m_workLeft(MaximumDocumentDecodeWork) {}

QVariant PictureCache::resource(int type, const QUrl &name) {
  if (type == QTextDocument::ImageResource)
    return picture(name);
  return QVariant(QString(QLatin1String("")));
}

void PictureCache::clear() {
  m_pictures.clear();
  m_missing = QVariant();
  m_pixelsLeft = MaximumDocumentPixels;
  m_workLeft = MaximumDocumentDecodeWork;
}

void PictureCache::contentsChanged(const QTextDocument &document, int position, int added) {
  if (position == 0 && added == 0 && document.isEmpty())
    clear();
}

QVariant PictureCache::picture(const QUrl &name) {
  QString key = resourcePath(name);
  const bool isResource = !key.isEmpty();
  if (!isResource && name.scheme() == PicturesPrefix) {
    const QString clean = cleanPictureName(name);
    if (!clean.isEmpty())
      key = PicturesPrefix + QLatin1Char(':') + clean;
  }
  if (key.isEmpty()) {
    if (!m_missing.isValid())
      m_missing = shown(missingPicture());
    return m_missing;
  }

  const auto kept = m_pictures.constFind(key);
  if (kept != m_pictures.constEnd())
    return kept.value();

  QImage image;
  if (isResource) {
    // The program's own pictures (the editor's icon library is SVG); a name like ":/../x"
    // finds none.
    if (QFile::exists(key))
      image = QImage(key);
  } else {
    const QString clean = key.mid(PicturesPrefix.size() + 1);
    const QByteArray bytes = pictureBytes(clean);
    if (!bytes.isEmpty())
      image = decodePicture(clean, bytes, &m_pixelsLeft, &m_workLeft);
  }
  const QVariant picture = shown(image.isNull() ? missingPicture() : std::move(image));
  m_pictures.insert(key, picture);
  return picture;
}

namespace Testing {

quint64 lookups() { return lookupCount; }
quint64 decodes() { return decodeCount; }
void setNameWalk(bool walk) { nameWalk = walk; }
void setBeforeResolve(std::function<void()> hook) { beforeResolve = std::move(hook); }

}  // namespace Testing

}  // namespace BodyPictures
