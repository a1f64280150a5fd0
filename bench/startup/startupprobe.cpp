// A generic toolkit plugin that a start-up measurement loads into a program it starts
// (QT_PLUGIN_PATH pointing at this plugin's folder, QT_QPA_GENERIC_PLUGINS=startupprobe). It
// changes nothing in the program: once the first top-level window has been exposed and painted
// it writes one line to standard output,
//
//   startup-probe <CLOCK_MONOTONIC nanoseconds> <class name of the window>
//
// and ends the event loop, so the program leaves as it would on quitting.

#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <cstdio>
#include <ctime>

namespace {

class FirstWindowWatcher : public QObject {
public:
  explicit FirstWindowWatcher(QObject *parent) : QObject(parent) { qApp->installEventFilter(this); }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (m_seen || event->type() != QEvent::Expose)
      return false;
    auto *window = qobject_cast<QWindow *>(watched);
    if (window == nullptr || !window->isExposed())
      return false;
    m_seen = true;
    // The expose event paints the window; the line is written once that is done.
    QTimer::singleShot(0, this, [window] { report(window); });
    return false;
  }

private:
  static void report(QWindow *window) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    QByteArray name = window->metaObject()->className();
    for (QWidget *widget : QApplication::topLevelWidgets()) {
      if (widget->windowHandle() == window)
        name = widget->metaObject()->className();
    }
    std::printf("startup-probe %lld %s\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                name.constData());
    std::fflush(stdout);
    QCoreApplication::quit();
  }

  bool m_seen = false;
};

}  // namespace

class StartupProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "startupprobe.json")

public:
  QObject *create(const QString &, const QString &) override { return new FirstWindowWatcher(nullptr); }
};

#include "startupprobe.moc"
