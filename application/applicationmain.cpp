#include "applicationmain.h"

#include "gui/widgets/abstractapplication.h"
#include "applicationcomponent.h"
#include "network/coredumps.h"
#include "network/cryptographer.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/abstractviewwindow.h"
#include "gui/lib/settings.h"
#include "network/networksettings.h"
#include "model/recordmetatypes.h"
#include "gui/lib/spellchecker.h"
#include "core/timezonedatabase.h"
#include "core/wireformat.h"

#include "document.pb.h"
#include "folder.pb.h"
#include "groupkey.pb.h"
#include "messagefolder.pb.h"
#include "securitydescriptor.pb.h"
#include "user.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMetaType>
#include <QPointer>
#include <QResource>
#include <QSettings>
#include <QTemporaryFile>
#include <QTranslator>

#include <exception>
#include <memory>

namespace {

const char *const ApplicationName = "QuorvaneClient";
const char *const ApplicationVersion = "3.0.7";
const char *const OrganizationName = "Keltorin";
const char *const OrganizationDomain = "keltorin.example";
const char *const StyleName = "Plastique";
const char *const ContentResourceFile = "content.rcc";
const char *const Translation = ":translations/client_en.qm";
const char *const TimeZoneResource = ":resources/resource.tmz";
const char *const DictionaryResource = ":resources/resource.dic";
const char *const AffixResource = ":resources/resource.aff";

// A file path as the C and C++ libraries open it.
std::string filePath(const QString &path) { return QFile::encodeName(path).toStdString(); }

void loadTimeZones() {
  QTemporaryFile copy;
  const QString path = readTemporaryFileText(QString::fromLatin1(TimeZoneResource), copy);
  try {
    ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->load(filePath(path));
  } catch (const std::exception &error) {
    // The program goes on without time zones rather than not at all.
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot load the time-zone database: %C\n"), error.what()));
  }
}

// The checker is built on a worker thread while the first window comes up; its first use
// waits for it.
void loadSpellChecker(QTemporaryFile &dictionary, QTemporaryFile &affix) {
  SpellChecker *checker = ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance();
  checker->setDictionaryPath(readTemporaryFileText(QString::fromLatin1(DictionaryResource), dictionary).toStdString());
  checker->setAffixPath(readTemporaryFileText(QString::fromLatin1(AffixResource), affix).toStdString());
  checker->loadInBackground();
}

// How the first read of the settings file went: the program's later stores of the file share
// what it read, and do not see a failure again.
struct SettingsFileRead {
  QSettings::Status status;
  QString fileName;
};

// The deployment settings of the server exchange: connection time-outs, the part limit and the
// two digest suffixes shared with the server. The first read of the settings file.
SettingsFileRead loadExchangeSettings() {
  QSettings settings;
  const QSettings::Status status = readWholeSettingsFile(settings);
  loadNetworkSettings(settings);
  if (!cryptographer()->loadDigestSuffixes(settings))
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: %C\n"), "the digest suffixes are not configured: logon is not possible"));
  return {status, settings.fileName()};
}

void registerRecordTypes() {
  qRegisterMetaType<User>("User");
  qRegisterMetaType<Folder>("Folder");
  qRegisterMetaType<Document>("Document");
  qRegisterMetaType<GroupKey>("GroupKey");
  qRegisterMetaType<FolderKey>("FolderKey");
  qRegisterMetaType<DocumentKey>("DocumentKey");
  qRegisterMetaType<SecurityDescriptor>("SecurityDescriptor");
  qRegisterMetaType<vorn::Message>("vorn::Message");
  qRegisterMetaType<MessageFolder>("MessageFolder");
}

// The window that the warnings at start stand over: the console, shown by then.
QWidget *startWindow() {
  for (QWidget *widget : QApplication::topLevelWidgets()) {
    if (widget->isVisible() && qobject_cast<AbstractViewWindow *>(widget) != nullptr)
      return widget;
  }
  return nullptr;
}

// Deletes the view windows still open that have no parent to delete them (the console goes with
// the desktop's screen widget, its parent). A web browser window's page must go before the web
// engine's profile, which is released as the application object ends.
void deleteOpenWindows() {
  QList<QPointer<QWidget>> windows;
  for (QWidget *widget : QApplication::topLevelWidgets()) {
    if (widget->parentWidget() == nullptr && qobject_cast<AbstractViewWindow *>(widget) != nullptr)
      windows << widget;
  }
  for (const QPointer<QWidget> &window : windows)
    delete window.data();
}

}  // namespace

int applicationMain(int argc, char *argv[]) {
  ACE_LOG_MSG->open(ACE_TEXT(ApplicationName), ACE_Log_Msg::SYSLOG, nullptr);
  ACE_LOG_MSG->priority_mask(LM_INFO | LM_NOTICE | LM_WARNING | LM_ERROR | LM_CRITICAL, ACE_Log_Msg::PROCESS);
  keepSecretsOutOfCoreDumps();
  installProtobufLogHandler();

  // The web browser windows' engine shares its GL contexts; this must precede the application.
  QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
  auto *application = new AbstractApplication(argc, argv);
  // Qt 5 has no "Plastique" style: the default style stays, as for any missing style.
  QApplication::setStyle(QString::fromLatin1(StyleName));
  QApplication::setWindowIcon(QIcon(QStringLiteral(":icons/32x32/shield_key.png")));

  Q_INIT_RESOURCE(client);
  const QString content =
      QCoreApplication::applicationDirPath() + QDir::separator() + QString::fromLatin1(ContentResourceFile);
  if (!QResource::registerResource(content)) {
    ACE_ERROR((LM_CRITICAL, ACE_TEXT("%C\n"), "VORN Client: cannot register content resources!"));
    delete application;
    return -1;
  }

  QCoreApplication::setApplicationName(QString::fromLatin1(ApplicationName));
  QCoreApplication::setApplicationVersion(QString::fromLatin1(ApplicationVersion));
  QCoreApplication::setOrganizationName(QString::fromLatin1(OrganizationName));
  QCoreApplication::setOrganizationDomain(QString::fromLatin1(OrganizationDomain));
  const SettingsFileRead settingsRead = loadExchangeSettings();

  auto translator = std::make_unique<QTranslator>();
  if (translator->load(QString::fromLatin1(Translation), QString(), QString(), QString()))
    QCoreApplication::installTranslator(translator.get());

  loadTimeZones();

  // The copies stay on disk while the program runs: every log-off reloads the checker.
  QTemporaryFile dictionary;
  QTemporaryFile affix;
  loadSpellChecker(dictionary, affix);

  registerRecordTypes();

  int exitCode = 0;
  try {
    new ApplicationComponent(application);
    // A settings file that cannot be read is told at start: without it the program only finds
    // later that it is not set up to log on.
    const QString settingsProblem =
        settingsFileProblem(settingsRead.status, settingsRead.fileName, SettingsAccess::Read);
    if (!settingsProblem.isEmpty())
      Prompter::warning(startWindow(), QCoreApplication::translate("Settings", "SettingsFileTitle"), settingsProblem);
    exitCode = QApplication::exec();
  } catch (...) {
    ACE_ERROR((LM_CRITICAL, ACE_TEXT("%C\n"), "VORN Client: uncaught exception!"));
    exitCode = 1;
  }

  // The windows go while the bus still stands; then the application object destroys the bus
  // (the clock is stopped first); then the temporary copies and the translator go.
  deleteOpenWindows();
  delete application;
  // A checker still being built reads the copies: they go only once it is done.
  ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance()->finishLoading();
  return exitCode;
}
