/*
 * Turns stored keys into directory lists, a home page address, window geometry and network values,
 * with a fallback where a key is absent, and words the warnings about the settings file. The
 * groups and arrays a method enters are state of the store object, so each must be left again or
 * later keys would resolve beneath them. The problem check runs in steps: read the whole file,
 * judge the status, translate it, show it.
 */
#include "settings.h"

#include "prompter.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const QString PictureDirectoriesKey = QStringLiteral("MachineSettings/PictureDirectories");
const QString PictureDirectoryKey = QStringLiteral("PictureDirectory");

}  // namespace

Settings::Settings() = default;

Settings::~Settings() = default;

QStringList Settings::pictureDirectories() {
  QStringList directories;
  // The stored count bounds the loop. Index 0 is written by QSettings as
  // "MachineSettings/PictureDirectories/1/PictureDirectory".
  const int count = beginReadArray(PictureDirectoriesKey);
  for (int i = 0; i < count; ++i) {
    setArrayIndex(i);
    directories.append(value(PictureDirectoryKey).toString());
  }
  endArray();
  return directories;
}

QString Settings::defaultPictureDirectory() {
  const QString path = QDir::homePath() + QLatin1Char('/') + QSettings::tr("Pictures");
  return QDir(path).exists() ? path : QString();
}

QStringList Settings::pictureDirectoryList() {
  QStringList directories;
  const QString defaultDirectory = defaultPictureDirectory();
  if (!defaultDirectory.isEmpty())
    directories.append(defaultDirectory);
  directories.append(pictureDirectories());
  return directories;
}

void Settings::addPictureDirectory(const QString &directory) {
  QStringList directories = pictureDirectories();
  // The comparison is by text alone, so "/a" and "/a/" count as two directories.
  if (directories.contains(directory, Qt::CaseSensitive))
    return;
  directories.append(directory);
  writePictureDirectories(directories);
}

void Settings::setPictureDirectories(const QStringList &directories) { writePictureDirectories(directories); }

void Settings::writePictureDirectories(const QStringList &directories) {
  // Rewriting the whole array also drops the entries of a longer earlier list.
  remove(PictureDirectoriesKey);
  // Passing the size stores it even for an empty list, which then reads back as a count of 0.
  beginWriteArray(PictureDirectoriesKey, directories.size());
  for (int i = 0; i < directories.size(); ++i) {
    setArrayIndex(i);
    setValue(PictureDirectoryKey, directories.at(i));
  }
  endArray();
}

QString Settings::homePageUrl() {
  // An absent or non-numeric index becomes 0, so a custom address is used even when no choice was
  // stored.
  const int index = value(QStringLiteral("WebBrowser/Options/HomePageUrlIndex"), 0).toInt();
  const QString custom = value(QStringLiteral("WebBrowser/Options/HomePageCustomUrl")).toString();
  switch (index) {
  case 0:
    return custom.isEmpty() ? QObject::tr("HomePageChoice1Url") : custom;
  case 2:
    return QObject::tr("HomePageChoice2Url");
  case 3:
    return QObject::tr("HomePageChoice3Url");
  case 4:
    return QObject::tr("HomePageChoice4Url");
  case 5:
    return QObject::tr("HomePageChoice5Url");
  // Index 1 lands here together with unknown numbers: 1 and 9 both give the first choice.
  default:
    return QObject::tr("HomePageChoice1Url");
  }
}

// After true, three groups are open and the caller must call endGroup() three times; after false,
// it must call none.
bool Settings::beginGeometryGroup(QWidget *widget, int keyMode) {
  if (widget == nullptr)
    return false;
  QString key;
  if (keyMode == ClassNameKey)
    key = QString::fromLatin1(widget->metaObject()->className());
  else if (keyMode == ObjectNameKey)
    key = widget->objectName();
  else
    return false;
  // Without a key, unnamed widgets would all share one geometry group.
  if (key.isEmpty())
    return false;
  beginGeometryGroup(key, widget->screen());
  return true;
}

void Settings::beginGeometryGroup(const QString &key, const QScreen *screen) {
  if (screen == nullptr)
    screen = QGuiApplication::primaryScreen();
  // With no screen at all the size is invalid and the group is named "-1x-1". An available area of
  // 1920 by 1040 gives "1920x1040", so a changed resolution starts from the defaults.
  const QSize available = screen != nullptr ? screen->availableGeometry().size() : QSize();
  const QString screenGroup = QStringLiteral("%1x%2").arg(available.width()).arg(available.height());

  beginGroup(key);
  beginGroup(QStringLiteral("geometry"));
  beginGroup(screenGroup);
}

QSize Settings::restoredSize(const QMetaObject &windowClass, const QSize &defaultSize) {
  // No widget exists yet to ask for its screen, so null selects the primary one.
  beginGeometryGroup(QString::fromLatin1(windowClass.className()), nullptr);
  const QSize size = value(QStringLiteral("size"), defaultSize).toSize();
  endGroup();
  endGroup();
  endGroup();
  return size;
}

void Settings::restoreGeometry(QWidget *widget, int keyMode, const QSize &defaultSize, const QPoint &defaultPosition) {
  if (!beginGeometryGroup(widget, keyMode))
    return;
  // Size and position fall back separately: a group holding only "size" still takes the default
  // position.
  widget->resize(value(QStringLiteral("size"), defaultSize).toSize());
  widget->move(value(QStringLiteral("pos"), defaultPosition).toPoint());
  endGroup();
  endGroup();
  endGroup();
}

void Settings::saveGeometry(QWidget *widget, int keyMode) {
  if (!beginGeometryGroup(widget, keyMode))
    return;
  // size() leaves out the window frame and pos() includes it, which is what resize() and move()
  // expect on restoring.
  setValue(QStringLiteral("size"), widget->size());
  setValue(QStringLiteral("pos"), widget->pos());
  endGroup();
  endGroup();
  endGroup();
}

QSettings::Status readWholeSettingsFile(QSettings &settings) {
  // The order matters: sync first, then parse, and ask for the status last, when both steps could
  // have set it.
  settings.sync();
  // Asking for every key parses every section.
  settings.allKeys();
  return settings.status();
}

QString settingsFileProblem(QSettings &settings, SettingsAccess access) {
  QSettings::Status status = readWholeSettingsFile(settings);
  // An access error, or a format error on reading, is reported as it stands.
  if (status == QSettings::FormatError && access == SettingsAccess::Write) {
    // The first error stays: a store read with a format error reports it after any write.
    // The file read afresh tells whether the write replaced it.
    QSettings written(settings.fileName(), settings.format());
    status = readWholeSettingsFile(written);
  }
  return settingsFileProblem(status, settings.fileName(), access);
}

QString settingsFileProblem(QSettings::Status status, const QString &fileName, SettingsAccess access) {
  // Each status either returns or sets the text, so it is not null at the translation below. The
  // macro only marks the keys for the catalogue.
  const char *text = nullptr;
  switch (status) {
  case QSettings::NoError:
    return QString();
  case QSettings::AccessError:
    text = access == SettingsAccess::Read ? QT_TRANSLATE_NOOP("Settings", "SettingsFileUnreadable")
                                          : QT_TRANSLATE_NOOP("Settings", "SettingsFileUnwritable");
    break;
  case QSettings::FormatError:
    text = QT_TRANSLATE_NOOP("Settings", "SettingsFileMalformed");
    break;
  }
  // The catalogue's text needs a %1 to show the file name.
  return QCoreApplication::translate("Settings", text).arg(QDir::toNativeSeparators(fileName));
}

bool checkSettingsFile(QWidget *parent, QSettings &settings, SettingsAccess access) {
  const QString problem = settingsFileProblem(settings, access);
  if (problem.isEmpty())
    return true;
  Prompter::warning(parent, QCoreApplication::translate("Settings", "SettingsFileTitle"), problem, QMessageBox::Ok);
  return false;
}

NetworkSettings::NetworkSettings() = default;

NetworkSettings::~NetworkSettings() = default;

QString NetworkSettings::serverName() const { return value(QStringLiteral("NetworkSettings/ServerName")).toString(); }

unsigned int NetworkSettings::serverPort() const {
  bool ok = false;
  // A failed conversion is told by the flag, since 0 is also a number that could be stored.
  const unsigned int port = value(QStringLiteral("NetworkSettings/ServerPort")).toUInt(&ok);
  return ok ? port : 0;
}

QString NetworkSettings::defaultTimeZone() const {
  const QString zone = value(QStringLiteral("NetworkSettings/DefaultTimeZone")).toString();
  // Testing the result, not passing a default to value(), also covers a key stored with an empty
  // value.
  return zone.isEmpty() ? QStringLiteral("America/New_York") : zone;
}
