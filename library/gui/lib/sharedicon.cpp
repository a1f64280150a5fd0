#include "sharedicon.h"

#include <QCoreApplication>
#include <QHash>
#include <QObject>
#include <QPointer>

namespace {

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
    found = cache->icons.insert(path, QIcon(path));
  return *found;
}
