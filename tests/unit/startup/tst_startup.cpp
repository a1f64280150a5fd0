// Runs the program's main body in-process and watches it through the application object,
// from a start-up routine that the toolkit calls when the application object is created.
//
// Built twice: beside a copy of "content.rcc" (EXPECT_CONTENT 1), where the first window must
// be the console window and the body must end normally once that window is up; and in a
// folder without it (EXPECT_CONTENT 0), where the body must return -1 and no window may open.
// Built a third time beside "content.rcc" with a damaged settings file (EXPECT_SETTINGS_WARNING
// 1): the program must say so, naming the file, once its console is up.

#include "application/applicationmain.h"
#include "gui/lib/spellchecker.h"
#include "core/timezonedatabase.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell.hxx>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QMessageBox>
#include <QMetaType>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <string>

#ifndef EXPECT_SETTINGS_WARNING
#define EXPECT_SETTINGS_WARNING 0
#endif

namespace {

struct Observed {
  int windowsShown = 0;
  QString firstWindow;
  QString applicationName;
  QString version;
  QString organization;
  bool windowIcon = false;
  bool licence = false;
  bool translated = false;
  bool timeZones = false;
  bool spelling = false;
  QStringList unregisteredTypes;
  QString warning;      // the text of a message box shown
  QString warningOver;  // the class of the window it stands over
  std::string dictionaryCopy;
  std::string affixCopy;
  bool copiesExistWhileRunning = false;
};

Observed g_observed;

void observeRunningProgram() {
  Observed &o = g_observed;
  o.applicationName = QCoreApplication::applicationName();
  o.version = QCoreApplication::applicationVersion();
  o.organization = QCoreApplication::organizationName();
  o.windowIcon = !QApplication::windowIcon().isNull();
  o.licence = QFile::exists(QStringLiteral(":legal/license.txt"));
  o.translated = QCoreApplication::translate("QToolBar", "StandardToolbar") == QLatin1String("Standard Toolbar");
  const std::vector<std::string> regions =
      ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database().region_list();
  o.timeZones = std::find(regions.begin(), regions.end(), "America/New_York") != regions.end();
  SpellChecker *checker = ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
  o.spelling = checker->hunspell() != nullptr && checker->hunspell()->spell(std::string("document"));
  o.dictionaryCopy = checker->dictionaryPath();
  o.affixCopy = checker->affixPath();
  o.copiesExistWhileRunning =
      QFile::exists(QString::fromStdString(o.dictionaryCopy)) && QFile::exists(QString::fromStdString(o.affixCopy));
  for (const char *name : {"User", "Folder", "Document", "GroupKey", "FolderKey", "DocumentKey", "SecurityDescriptor",
                           "vorn::Message", "MessageFolder"}) {
    if (QMetaType::type(name) == QMetaType::UnknownType)
      o.unregisteredTypes.append(QString::fromLatin1(name));
  }
}

class WindowWatcher : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override {
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow()) {
      if (auto *box = qobject_cast<QMessageBox *>(watched)) {
        // Answered at once; the program goes on to its event loop, which then ends.
        g_observed.warning = box->text();
        if (box->parentWidget() != nullptr)
          g_observed.warningOver = QString::fromLatin1(box->parentWidget()->window()->metaObject()->className());
        QTimer::singleShot(0, box, &QMessageBox::accept);
        QTimer::singleShot(500, qApp, &QCoreApplication::quit);
        return false;
      }
      if (g_observed.windowsShown++ == 0) {
        g_observed.firstWindow = QString::fromLatin1(watched->metaObject()->className());
        observeRunningProgram();
        // Ends the event loop as soon as it runs.
        if (!EXPECT_SETTINGS_WARNING)
          QTimer::singleShot(0, qApp, &QCoreApplication::quit);
      }
    }
    return false;
  }
};

void watchApplication() { qApp->installEventFilter(new WindowWatcher(qApp)); }
Q_COREAPP_STARTUP_FUNCTION(watchApplication)

int g_failures = 0;
int g_passes = 0;

void check(bool condition, const char *what) {
  std::printf("%s: %s\n", condition ? "PASS" : "FAIL", what);
  ++(condition ? g_passes : g_failures);
}

}  // namespace

int main(int argc, char *argv[]) {
  // The program's temporary files go into a folder of the test's own, its settings into the
  // test store inside it.
  QTemporaryDir scratch;
  const QString temporary = scratch.filePath(QStringLiteral("tmp"));
  const QString runtime = scratch.filePath(QStringLiteral("runtime"));
  QDir().mkpath(temporary);
  QDir().mkpath(runtime);
  QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
  qputenv("TMPDIR", temporary.toLocal8Bit());
  qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  // The settings store, too: a damaged file of one build never meets another's run.
  qputenv("HOME", scratch.path().toLocal8Bit());
  qunsetenv("XDG_CONFIG_HOME");
  QStandardPaths::setTestModeEnabled(true);
  QString settingsFile;
  if (EXPECT_SETTINGS_WARNING) {
    // A section heading cut short: the file is not in the settings format.
    QCoreApplication::setOrganizationName(QStringLiteral("Keltorin"));
    QCoreApplication::setApplicationName(QStringLiteral("QuorvaneClient"));
    settingsFile = QSettings().fileName();
    QDir().mkpath(QFileInfo(settingsFile).path());
    QFile damaged(settingsFile);
    if (damaged.open(QIODevice::WriteOnly))
      damaged.write("[NetworkSettings\nServerName=localhost\n");
  }

  const int exitCode = applicationMain(argc, argv);

#if EXPECT_CONTENT
  check(exitCode == 0, "the main body ends with the event loop's result");
  check(g_observed.firstWindow == QLatin1String("ConsoleView"), "the first window is the console window");
  check(g_observed.applicationName == QLatin1String("QuorvaneClient"), "application name");
  check(g_observed.version == QLatin1String("3.0.7"), "application version");
  check(g_observed.organization == QLatin1String("Keltorin"), "organisation name");
  check(g_observed.windowIcon, "window icon");
  check(g_observed.licence, "content.rcc registered at the resource root");
  check(g_observed.translated, "English catalogue installed");
  check(g_observed.timeZones, "time-zone database loaded");
  check(g_observed.spelling, "spell checker loaded from the compiled-in dictionary");
  check(g_observed.copiesExistWhileRunning, "dictionary copies exist while the program runs");
  check(g_observed.unregisteredTypes.isEmpty(), "the nine record types are meta-types");
  check(!g_observed.dictionaryCopy.empty() && !QFile::exists(QString::fromStdString(g_observed.dictionaryCopy)),
        "the dictionary copy is gone after quitting");
  check(!g_observed.affixCopy.empty() && !QFile::exists(QString::fromStdString(g_observed.affixCopy)),
        "the affix copy is gone after quitting");
  check(EXPECT_SETTINGS_WARNING
            ? g_observed.warning.startsWith(
                  QStringLiteral("The settings file %1 could not be read").arg(QDir::toNativeSeparators(settingsFile)))
            : g_observed.warning.isEmpty(),
        "a damaged settings file is told at start, and only then");
  if (EXPECT_SETTINGS_WARNING) {
    check(g_observed.warningOver == QLatin1String("ConsoleView"), "the warning at start stands over the console");
    QFile::remove(settingsFile);
  }
#else
  check(exitCode == -1, "the main body returns -1 without content.rcc");
  check(g_observed.windowsShown == 0, "no window opens");
#endif
  check(QDir(temporary).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty(),
        "no temporary file is left behind");

  std::printf("%d passed, %d failed\n", g_passes, g_failures);
  return g_failures == 0 ? 0 : 1;
}
