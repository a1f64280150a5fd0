#include "sharedicon.h"

#include <QCoreApplication>
#include <QHash>
#include <QIconEngine>
#include <QObject>
#include <QPointer>

#include <optional>
#include <utility>

namespace {

// An icon whose image is read from its file the first time it is drawn or asked about: a menu of
// some hundred icons made with its window costs nothing until it is shown. Reading an image takes
// as long as decoding it (an SVG file is parsed whole to learn its size), so a window that made
// every icon at once spent a third of its making on icons no one had seen yet.
class DeferredIconEngine : public QIconEngine {
public:
  explicit DeferredIconEngine(QString path) : m_path(std::move(path)) {}

  void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override {
    icon().paint(painter, rect, Qt::AlignCenter, mode, state);
  }
  QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return icon().actualSize(size, mode, state);
  }
  QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    return icon().pixmap(size, mode, state);
  }
  QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override {
    return icon().availableSizes(mode, state);
  }
  void addPixmap(const QPixmap &pixmap, QIcon::Mode mode, QIcon::State state) override {
    icon().addPixmap(pixmap, mode, state);
  }
  void addFile(const QString &fileName, const QSize &size, QIcon::Mode mode, QIcon::State state) override {
    icon().addFile(fileName, size, mode, state);
  }
  QString key() const override { return QStringLiteral("DeferredIconEngine"); }
  QIconEngine *clone() const override { return new DeferredIconEngine(*this); }
  void virtual_hook(int id, void *data) override {
    if (id == QIconEngine::IsNullHook)
      *static_cast<bool *>(data) = icon().isNull();
    else
      QIconEngine::virtual_hook(id, data);
  }

private:
  QIcon &icon() const {
    if (!m_icon)
      m_icon = QIcon(m_path);
    return *m_icon;
  }

  QString m_path;
  mutable std::optional<QIcon> m_icon;  // once read (null where the file holds no image)
};

// The icons made so far; a child of the application object, so they go before it does.
class IconCache : public QObject {
public:
  using QObject::QObject;
  QHash<QString, QIcon> icons;
};

}  // namespace

QIcon sharedIcon(const QString &path) {
  static QPointer<IconCache> cache;
  if (cache.isNull()) {
    QCoreApplication *application = QCoreApplication::instance();
    if (application == nullptr)
      return QIcon(path);
    cache = new IconCache(application);
  }
  auto found = cache->icons.constFind(path);
  if (found == cache->icons.constEnd())
    found = cache->icons.insert(path, QIcon(new DeferredIconEngine(path)));
  return *found;
}
