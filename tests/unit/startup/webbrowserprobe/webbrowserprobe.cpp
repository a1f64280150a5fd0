// A generic toolkit plugin that the web browser module test loads into the built program
// (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=webbrowserprobe). When the console window shows, it
// writes whether the web engine's libraries are loaded, then asks the console for a web browser
// window; when that window shows, it writes its class and quits. It gives up after 60 s.
//
//   console shown; web engine loaded: no
//   web browser window shown: WebBrowserView

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

#include <cstdio>

namespace {

bool webEngineLoaded() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt5WebEngineCore");
}

void say(const QByteArray &line) {
  std::printf("%s\n", line.constData());
  std::fflush(stdout);
}

class WebBrowserProbe : public QObject {
public:
  explicit WebBrowserProbe(QObject *parent) : QObject(parent) {
    qApp->installEventFilter(this);
    QTimer::singleShot(60000, this, [] {
      say("no web browser window within 60 s");
      QCoreApplication::exit(3);
    });
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() != QEvent::Show || !watched->isWidgetType() || !static_cast<QWidget *>(watched)->isWindow())
      return false;
    if (!m_consoleSeen && watched->inherits("ConsoleView")) {
      m_consoleSeen = true;
      say(QByteArray("console shown; web engine loaded: ") + (webEngineLoaded() ? "yes" : "no"));
      // The console's own command, as its menu runs it once a user is logged on.
      QTimer::singleShot(0, watched, [watched] { QMetaObject::invokeMethod(watched, "newWebBrowser"); });
    } else if (m_consoleSeen && watched->inherits("AbstractMainWindow") && !watched->inherits("ConsoleView")) {
      say(QByteArray("web browser window shown: ") + watched->metaObject()->className());
      QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    }
    return false;
  }

private:
  bool m_consoleSeen = false;
};

}  // namespace

class WebBrowserProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "webbrowserprobe.json")

public:
  QObject *create(const QString &, const QString &) override { return new WebBrowserProbe(nullptr); }
};

#include "webbrowserprobe.moc"
