// A generic toolkit plugin that the core dump test loads into the built program
// (QT_PLUGIN_PATH and QT_QPA_GENERIC_PLUGINS=coredumpprobe). When the console window shows, it
// writes whether the process may still be dumped and its core size limit, then quits. It gives
// up after 60 s.
//
//   console shown; dumpable: 0; core limit: 0

#include <QApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QTimer>
#include <QWidget>

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cstdio>

namespace {

class CoreDumpProbe : public QObject {
public:
  explicit CoreDumpProbe(QObject *parent) : QObject(parent) {
    qApp->installEventFilter(this);
    QTimer::singleShot(60000, this, [] {
      std::printf("no console window within 60 s\n");
      std::fflush(stdout);
      QCoreApplication::exit(3);
    });
  }

  bool eventFilter(QObject *watched, QEvent *event) override {
    if (m_done || event->type() != QEvent::Show || !watched->isWidgetType() || !watched->inherits("ConsoleView"))
      return false;
    m_done = true;
    struct rlimit limit = {};
    const bool known = getrlimit(RLIMIT_CORE, &limit) == 0;
    std::printf("console shown; dumpable: %d; core limit: %lld\n", prctl(PR_GET_DUMPABLE, 0, 0, 0, 0),
                known ? static_cast<long long>(limit.rlim_cur) : -1LL);
    std::fflush(stdout);
    QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    return false;
  }

private:
  bool m_done = false;
};

}  // namespace

class CoreDumpProbePlugin : public QGenericPlugin {
  Q_OBJECT
  Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "coredumpprobe.json")

public:
  QObject *create(const QString &, const QString &) override { return new CoreDumpProbe(nullptr); }
};

#include "coredumpprobe.moc"
