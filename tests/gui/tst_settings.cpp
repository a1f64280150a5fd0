/*
 * Checks how the client keeps its settings: network values, picture folders, home page choice,
 * window geometry, and the warning about a settings file that cannot be read or written. Many
 * tests write raw keys through QSettings and read them through the typed classes, or the reverse,
 * so the key paths are pinned along with the values. They share one temporary home for the whole
 * run; the stored settings are cleared before each test, and the singleton and the Pictures folder
 * go after it. The file problem rows use a settings file of their own in a temporary folder and
 * look at the prompts the scripted prompter collected.
 */
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/settings.h"
#include "gui/lib/prompter.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QDir>
#include <QFile>
#include <QTranslator>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

#include <memory>

// A top-level window named by its class, as the view windows are.
class GeometryProbeView : public QWidget {
  Q_OBJECT
};

// Qt Test runs the private slots in the order declared and pairs a test with the slot of the same
// name ending in _data. init and cleanup run around each data row, not just around each function,
// so one row cannot see what another stored.
class TestSettings : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void networkDefaults();
  void networkStoredValues_data();
  void networkStoredValues();
  void pictureDirectoryList();
  void addPictureDirectory();
  void setPictureDirectoriesReplacesAll();
  void homePageUrl_data();
  void homePageUrl();
  void geometryDefaults();
  void geometryRoundTripsPerScreenSize();
  void geometryByObjectName();
  void geometryWithoutKeyDoesNothing();
  void singletonSharesTheStore();
  void settingsFileProblems_data();
  void settingsFileProblems();

private:
  QString screenGroup() const;
  // Kept as a member because it has to last from initTestCase to the end of the run: the picture
  // folder tests compare against paths inside it.
  std::unique_ptr<TemporaryHome> m_home;
};

void TestSettings::initTestCase() { m_home = std::make_unique<TemporaryHome>(); }

// The tests compare whole lists and even the whole set of keys, so a single value left over from
// an earlier test would fail them.
void TestSettings::init() { TemporaryHome::clearSettings(); }

// Runs after a failed test too. Closing the singleton deletes its instance, so the next instance()
// call builds a new one; if none was made, close does nothing.
void TestSettings::cleanup() {
  ACE_Singleton<Settings, ACE_Null_Mutex>::close();
  // Only pictureDirectoryList makes this folder. In the other tests rmdir finds nothing and
  // returns false, which is ignored.
  QDir(m_home->path()).rmdir(QStringLiteral("Pictures"));
}

// Names the group the way Settings does when it saves geometry, from the available area without
// panels or task bars. An area 1920 wide and 1040 high gives "1920x1040".
QString TestSettings::screenGroup() const {
  const QSize size = QGuiApplication::primaryScreen()->availableGeometry().size();
  return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

// With nothing stored the name is empty, the port is 0 and the zone has a fixed default. The port
// literal is unsigned because QCOMPARE takes two values of one type.
void TestSettings::networkDefaults() {
  NetworkSettings settings;
  QCOMPARE(settings.serverName(), QString());
  QCOMPARE(settings.serverPort(), 0u);
  QCOMPARE(settings.defaultTimeZone(), QStringLiteral("America/New_York"));
}

// The stored values are QVariant so that a row can put text where a number belongs; the expected
// columns have the types of the getters.
void TestSettings::networkStoredValues_data() {
  QTest::addColumn<QVariant>("name");
  QTest::addColumn<QVariant>("port");
  QTest::addColumn<QVariant>("zone");
  QTest::addColumn<QString>("expectedName");
  QTest::addColumn<uint>("expectedPort");
  QTest::addColumn<QString>("expectedZone");

  QTest::newRow("all set") << QVariant("content.example") << QVariant(8443) << QVariant("Europe/Paris")
                           << "content.example" << 8443u << "Europe/Paris";
  // An empty zone counts as none: the getter gives the same default as for a missing key.
  QTest::newRow("empty zone") << QVariant("host") << QVariant(1024) << QVariant("") << "host" << 1024u
                              << "America/New_York";
  // Text that does not convert to a number reads as port 0, the same as no port stored. The name
  // and the zone beside it are still read.
  QTest::newRow("port not a number") << QVariant("host") << QVariant("eighty") << QVariant("UTC") << "host" << 0u
                                     << "UTC";
}

void TestSettings::networkStoredValues() {
  QFETCH(QVariant, name);
  QFETCH(QVariant, port);
  QFETCH(QVariant, zone);
  {
    // The block ends this QSettings, which writes out its pending changes, before the object under
    // test is made.
    QSettings store;
    store.setValue(QStringLiteral("NetworkSettings/ServerName"), name);
    store.setValue(QStringLiteral("NetworkSettings/ServerPort"), port);
    store.setValue(QStringLiteral("NetworkSettings/DefaultTimeZone"), zone);
  }
  NetworkSettings settings;
  // QTEST looks up the expected value in the current row by column name, so these columns need no
  // QFETCH.
  QTEST(settings.serverName(), "expectedName");
  QTEST(settings.serverPort(), "expectedPort");
  QTEST(settings.defaultTimeZone(), "expectedZone");
}

// The default folder counts only while it exists on disk. The same Settings object gives an empty
// list before mkpath and one entry after it, so the answer must not be remembered from the first
// call. Folders that were added follow the default one.
void TestSettings::pictureDirectoryList() {
  Settings settings;
  QCOMPARE(Settings::defaultPictureDirectory(), QString());
  QCOMPARE(settings.pictureDirectoryList(), QStringList());

  const QString pictures = m_home->path() + QStringLiteral("/Pictures");
  QVERIFY(QDir().mkpath(pictures));
  QCOMPARE(Settings::defaultPictureDirectory(), pictures);
  QCOMPARE(settings.pictureDirectoryList(), QStringList({pictures}));

  settings.addPictureDirectory(QStringLiteral("/srv/photos"));
  QCOMPARE(settings.pictureDirectoryList(), QStringList({pictures, "/srv/photos"}));
}

// Adding a folder a second time changes nothing and keeps its first place. Paths are compared with
// regard to case, so "/data/photos" is a third entry beside "/data/Photos".
void TestSettings::addPictureDirectory() {
  Settings settings;
  settings.addPictureDirectory(QStringLiteral("/data/Photos"));
  settings.addPictureDirectory(QStringLiteral("/data/Scans"));
  settings.addPictureDirectory(QStringLiteral("/data/Photos"));
  QCOMPARE(settings.pictureDirectories(), QStringList({"/data/Photos", "/data/Scans"}));
  settings.addPictureDirectory(QStringLiteral("/data/photos"));
  QCOMPARE(settings.pictureDirectories(), QStringList({"/data/Photos", "/data/Scans", "/data/photos"}));

  // Stored in the array form, counted from 1.
  QSettings store;
  // The keys are spelled out because getter and setter would still agree with each other after a
  // change of layout, while lists already stored would be lost.
  QCOMPARE(store.value(QStringLiteral("MachineSettings/PictureDirectories/size")).toInt(), 3);
  QCOMPARE(store.value(QStringLiteral("MachineSettings/PictureDirectories/1/PictureDirectory")).toString(),
           QStringLiteral("/data/Photos"));
}

// Going from three entries to one must not leave "/b" and "/c" behind, and an empty list must
// clear the last one.
void TestSettings::setPictureDirectoriesReplacesAll() {
  Settings settings;
  settings.setPictureDirectories({"/a", "/b", "/c"});
  settings.setPictureDirectories({"/z"});
  QCOMPARE(settings.pictureDirectories(), QStringList({"/z"}));
  settings.setPictureDirectories({});
  QCOMPARE(settings.pictureDirectories(), QStringList());
}

// An invalid index or an empty address means that the key is not stored. Index 0 stands for the
// user's own address; the other rows expect one of the numbered choices.
void TestSettings::homePageUrl_data() {
  QTest::addColumn<QVariant>("index");
  QTest::addColumn<QString>("custom");
  QTest::addColumn<QString>("expected");

  QTest::newRow("nothing stored") << QVariant() << QString() << "HomePageChoice1Url";
  QTest::newRow("custom") << QVariant(0) << "https://intranet.example/"
                          << "https://intranet.example/";
  // Choosing an own address without having stored one falls back to the first choice.
  QTest::newRow("custom empty") << QVariant(0) << QString() << "HomePageChoice1Url";
  // A stored address has no effect unless the index is 0.
  QTest::newRow("index 1") << QVariant(1) << "https://ignored.example/"
                           << "HomePageChoice1Url";
  QTest::newRow("index 2") << QVariant(2) << QString() << "HomePageChoice2Url";
  QTest::newRow("index 5") << QVariant(5) << QString() << "HomePageChoice5Url";
  // An index outside the choices, above or below, gives the first choice as well.
  QTest::newRow("index 7") << QVariant(7) << QString() << "HomePageChoice1Url";
  QTest::newRow("negative") << QVariant(-1) << QString() << "HomePageChoice1Url";
}

void TestSettings::homePageUrl() {
  QFETCH(QVariant, index);
  QFETCH(QString, custom);
  QFETCH(QString, expected);
  {
    QSettings store;
    // A stored 0 selects the custom address, so "not stored" needs a value of its own: the invalid
    // QVariant.
    if (index.isValid())
      store.setValue(QStringLiteral("WebBrowser/Options/HomePageUrlIndex"), index);
    if (!custom.isEmpty())
      store.setValue(QStringLiteral("WebBrowser/Options/HomePageCustomUrl"), custom);
  }
  // No catalogue is installed here: a choice shows as its key.
  QCOMPARE(Settings().homePageUrl(), expected);
}

// The view starts with another size and place, so the values compared can only come from
// restoreGeometry. It is not shown, so no window manager has a say in them.
void TestSettings::geometryDefaults() {
  GeometryProbeView view;
  view.resize(300, 200);
  view.move(5, 5);
  Settings().restoreGeometry(&view, Settings::ClassNameKey, QSize(640, 480), QPoint(64, 48));
  QCOMPARE(view.size(), QSize(640, 480));
  QCOMPARE(view.pos(), QPoint(64, 48));
  // The size a window of the class will be restored at, before it is made.
  QCOMPARE(Settings().restoredSize(GeometryProbeView::staticMetaObject, QSize(640, 480)), QSize(640, 480));
}

// Saves from one view, checks the raw keys, and restores into a second view of the same class.
// Then the same values are moved to another screen size, where they must no longer be found.
void TestSettings::geometryRoundTripsPerScreenSize() {
  {
    GeometryProbeView view;
    view.resize(700, 500);
    view.move(30, 20);
    Settings().saveGeometry(&view, Settings::ClassNameKey);
  }
  // The path is made of the class name, "geometry" and the screen size, with "size" and "pos" as
  // the keys below it.
  const QString stored = QStringLiteral("GeometryProbeView/geometry/%1").arg(screenGroup());
  {
    QSettings store;
    QCOMPARE(store.value(stored + QStringLiteral("/size")).toSize(), QSize(700, 500));
    QCOMPARE(store.value(stored + QStringLiteral("/pos")).toPoint(), QPoint(30, 20));
  }
  {
    GeometryProbeView view;
    Settings().restoreGeometry(&view, Settings::ClassNameKey, QSize(640, 480), QPoint(64, 48));
    QCOMPARE(view.size(), QSize(700, 500));
    QCOMPARE(view.pos(), QPoint(30, 20));
  }
  // Needs only the meta object, no window, and must agree with what restoreGeometry has just
  // applied.
  QCOMPARE(Settings().restoredSize(GeometryProbeView::staticMetaObject, QSize(640, 480)), QSize(700, 500));

  // What was saved on a screen of another size does not apply here.
  {
    // The values stay in the store under the same class, only below "1x1". Removing the old group
    // takes both its keys, so the defaults that follow show that the screen size decides.
    QSettings store;
    const QString other = QStringLiteral("GeometryProbeView/geometry/1x1");
    store.setValue(other + QStringLiteral("/size"), store.value(stored + QStringLiteral("/size")));
    store.setValue(other + QStringLiteral("/pos"), store.value(stored + QStringLiteral("/pos")));
    store.remove(stored);
  }
  {
    GeometryProbeView view;
    Settings().restoreGeometry(&view, Settings::ClassNameKey, QSize(640, 480), QPoint(64, 48));
    QCOMPARE(view.size(), QSize(640, 480));
    QCOMPARE(view.pos(), QPoint(64, 48));
  }
  QCOMPARE(Settings().restoredSize(GeometryProbeView::staticMetaObject, QSize(640, 480)), QSize(640, 480));
}

// A plain QWidget would share its class name with others; with ObjectNameKey the object name takes
// that place in the path.
void TestSettings::geometryByObjectName() {
  QWidget view;
  view.setObjectName(QStringLiteral("Inspector"));
  view.resize(650, 490);
  view.move(1, 2);
  Settings().saveGeometry(&view, Settings::ObjectNameKey);
  QSettings store;
  QCOMPARE(store.value(QStringLiteral("Inspector/geometry/%1/size").arg(screenGroup())).toSize(), QSize(650, 490));
}

// A widget without an object name, or the key kind 2, gives no name to store under. Saving then
// writes nothing, and restoring does not even apply the default size: the view stays at 300 by
// 300.
void TestSettings::geometryWithoutKeyDoesNothing() {
  QWidget unnamed;
  unnamed.resize(650, 490);
  Settings().saveGeometry(&unnamed, Settings::ObjectNameKey);
  GeometryProbeView view;
  Settings().saveGeometry(&view, 2);
  // Compares the whole store, so a key written under an empty or odd name would show too.
  QCOMPARE(QSettings().allKeys(), QStringList());

  view.resize(300, 300);
  Settings().restoreGeometry(&view, 2, QSize(640, 480), QPoint(64, 48));
  QCOMPARE(view.size(), QSize(300, 300));
}

// The singleton and a separate Settings object see the same list because it lives in the store,
// not in the object.
void TestSettings::singletonSharesTheStore() {
  using SettingsSingleton = ACE_Singleton<Settings, ACE_Null_Mutex>;
  Settings *singleton = SettingsSingleton::instance();
  QVERIFY(singleton != nullptr);
  QCOMPARE(SettingsSingleton::instance(), singleton);
  singleton->addPictureDirectory(QStringLiteral("/shared"));
  QCOMPARE(Settings().pictureDirectories(), QStringList({"/shared"}));
}

// The first column names a situation that the test sets up on disk. The texts keep their %1, since
// the path is known only once the test has made its temporary folder.
void TestSettings::settingsFileProblems_data() {
  QTest::addColumn<QString>("file");
  QTest::addColumn<bool>("write");
  QTest::addColumn<QString>("told");  // how the warning begins; empty for none

  const QString unread = QStringLiteral("The settings file %1 could not be read: the program has no access");
  const QString malformed = QStringLiteral("The settings file %1 could not be read: it is not in the settings format");
  const QString unwritten =
      QStringLiteral("The settings could not be saved: the settings file %1 could not be written");
  // A file that does not exist yet is the normal first start, so neither reading nor writing gives
  // a warning.
  QTest::newRow("no file yet, read") << "none" << false << QString();
  QTest::newRow("no file yet, written") << "none" << true << QString();
  QTest::newRow("sound, read") << "sound" << false << QString();
  QTest::newRow("malformed, read") << "malformed" << false << malformed;
  // Bytes without a section line: the toolkit finds them not in the format only when it reads
  // the keys of the section they fall in.
  QTest::newRow("random bytes, read") << "random bytes" << false << malformed;
  // The write replaces it with what could be read and the new value.
  QTest::newRow("malformed, written") << "malformed" << true << QString();
  // Found not in the format as the save reads it, and the save fails: told as a failed save, not as
  // one that replaced the file.
  QTest::newRow("random bytes that cannot be replaced, written")
      << "random bytes, no room beside it" << true << unwritten;
  QTest::newRow("a folder in its place, read") << "folder" << false << unread;
  QTest::newRow("a folder in its place, written") << "folder" << true << unwritten;
  // With a plain file where the folder should be, reading looks the same as having no file, while
  // writing fails because nothing can be created there.
  QTest::newRow("its folder is a file, read") << "under a file" << false << QString();
  QTest::newRow("its folder is a file, written") << "under a file" << true << unwritten;
}

// A settings file that cannot be read or written is told with its name and what failed: after
// the read at start, or after a dialog's save.
void TestSettings::settingsFileProblems() {
  QFETCH(QString, file);
  QFETCH(bool, write);
  QFETCH(QString, told);
  // The warnings are compared in their translated form. homePageUrl expects bare keys, so the
  // catalogue is installed for this test only.
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);
  const QTemporaryDir folder;
  QString path = folder.filePath(QStringLiteral("client.conf"));
  // The two contents differ only in the closing bracket of the section line.
  if (file == QLatin1String("sound") || file == QLatin1String("malformed")) {
    QFile stored(path);
    QVERIFY(stored.open(QIODevice::WriteOnly));
    stored.write(file == QLatin1String("sound") ? "[NetworkSettings]\nServerPort=8443\n"
                                                : "[NetworkSettings\nServerPort=8443\n");
  } else if (file.startsWith(QLatin1String("random bytes"))) {
    // 245 letters and ".conf" make 250 characters. With ".lock" that is 255, the usual limit for a
    // file name; with ".XXXXXX" it would be 257.
    if (file == QLatin1String("random bytes, no room beside it")) {
      // A name of 250 characters: the lock file beside it (".lock") can be made, the temporary
      // file that would replace it (".XXXXXX") cannot, even for root.
      path = folder.filePath(QString(245, QLatin1Char('c')) + QStringLiteral(".conf"));
    }
    QFile stored(path);
    QVERIFY(stored.open(QIODevice::WriteOnly));
    stored.write(QByteArray::fromHex(
        "a54dca182530bb1d6d132cded6237b2ed91e3f721fcb1971174494d6493c9d5c3460be31201e69fedaa0eee8b9997f5c"));
  } else if (file == QLatin1String("folder")) {
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("client.conf")));
  } else if (file == QLatin1String("under a file")) {
    QFile plain(folder.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    path = folder.filePath(QStringLiteral("plain/client.conf"));
  }

  Prompter::setScripted(true);
  bool fine = false;
  {
    // setValue changes only memory, so a failed write cannot show before a sync is tried. The
    // block also ends this object before the file is read again below.
    QSettings settings(path, QSettings::IniFormat);
    if (write)
      settings.setValue(QStringLiteral("NetworkSettings/ServerName"), QStringLiteral("content.example"));
    fine = checkSettingsFile(nullptr, settings, write ? SettingsAccess::Write : SettingsAccess::Read);
  }
  // Copied out, and scripting and translator undone, before the first comparison: a failed
  // QCOMPARE leaves the function at once and would skip the undoing.
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  Prompter::setScripted(false);
  QCoreApplication::removeTranslator(&translator);

  // The return value and the prompt have to agree: true with no prompt, or false with exactly one.
  QCOMPARE(fine, told.isEmpty());
  QCOMPARE(prompts.size(), told.isEmpty() ? 0 : 1);
  if (!told.isEmpty()) {
    QCOMPARE(prompts[0].kind, Prompter::Kind::Warning);
    QCOMPARE(prompts[0].title, QStringLiteral("Settings File"));
    QVERIFY2(prompts[0].text.startsWith(told.arg(QDir::toNativeSeparators(path))), qPrintable(prompts[0].text));
  }
  // For the malformed row this also shows that the file is in the settings format again after the
  // save.
  if (write && fine) {
    // What was saved is there to read.
    const QSettings reread(path, QSettings::IniFormat);
    QCOMPARE(reread.status(), QSettings::NoError);
    QCOMPARE(reread.value(QStringLiteral("NetworkSettings/ServerName")).toString(), QStringLiteral("content.example"));
  }
}

// Makes the application object that the widgets and primaryScreen() need. The included moc file
// holds the meta-object code for the classes declared in this source file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
