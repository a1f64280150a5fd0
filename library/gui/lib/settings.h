#pragma once

#include <QPoint>
#include <QSettings>
#include <QSize>
#include <QString>
#include <QStringList>

class QScreen;
class QWidget;

// The user's settings store under the organisation and application names that start-up gives
// the application object. Settings is used both as the process singleton
// (ACE_Singleton<Settings, ACE_Null_Mutex>; tests start afresh with its close()) and as
// short-lived local objects: all of them read and write the same store, and no operation
// caches a value.
class Settings : public QSettings {
  Q_OBJECT

public:
  // How restoreGeometry and saveGeometry name a widget's group.
  enum KeyMode { ClassNameKey = 0, ObjectNameKey = 1 };

  Settings();
  ~Settings() override;

  // The "PictureDirectory" entries of the array "MachineSettings/PictureDirectories", in
  // stored order.
  QStringList pictureDirectories();
  // The home directory's "Pictures" folder (its name translated) when it exists, else empty.
  static QString defaultPictureDirectory();
  // The default picture directory (when there is one) followed by the stored directories:
  // the search path of "pictures:" image names.
  QStringList pictureDirectoryList();
  // Appends a directory unless the stored list already holds it (case-sensitive).
  void addPictureDirectory(const QString &directory);
  // Replaces the whole stored list.
  void setPictureDirectories(const QStringList &directories);

  // The web browser's home page: the custom address (index 0, when not empty) or one of the
  // five built-in choices.
  QString homePageUrl();

  // Window geometry per available screen size: "<key>/geometry/<width>x<height>/size" and
  // ".../pos". A key mode other than 0 or 1, or an empty name, does nothing.
  void restoreGeometry(QWidget *widget, int keyMode, const QSize &defaultSize, const QPoint &defaultPosition);
  void saveGeometry(QWidget *widget, int keyMode);
  // The size restoreGeometry gives a window of the class (ClassNameKey) on the primary screen,
  // before the window is made.
  QSize restoredSize(const QMetaObject &windowClass, const QSize &defaultSize = QSize(DefaultWidth, DefaultHeight));

  static constexpr int DefaultWidth = 640;
  static constexpr int DefaultHeight = 480;
  static constexpr int DefaultX = 64;
  static constexpr int DefaultY = 48;

private:
  void writePictureDirectories(const QStringList &directories);
  // Enters the widget's geometry group; false (nothing entered) when it has no key.
  bool beginGeometryGroup(QWidget *widget, int keyMode);
  void beginGeometryGroup(const QString &key, const QScreen *screen);
};

// Whether the settings store's file could be read (at start) or written (when a dialog saves):
// after a sync, QSettings::status() tells an access error (a file that cannot be opened or
// written) or a format error (a file that is not in the settings format).
enum class SettingsAccess { Read, Write };
// The status of the store after reading its whole file: the toolkit reads a file's sections only
// as their keys are asked for, and tells a section that is not in the settings format (a file of
// random bytes) only then, so a read of a few keys misses it. Syncs the store first; the store
// must be in no group.
QSettings::Status readWholeSettingsFile(QSettings &settings);
// The warning to show about the file of a store after it was read or written, naming the file
// and what failed; empty when nothing failed. Syncs the store first. The program's stores of
// one file share what was read from it: only the first store to read a file has its status.
QString settingsFileProblem(QSettings &settings, SettingsAccess access);
// The same from a status that store had and its file's name.
QString settingsFileProblem(QSettings::Status status, const QString &fileName, SettingsAccess access);
// Shows that warning (through the prompter, over parent) when there is one; true when nothing
// failed.
bool checkSettingsFile(QWidget *parent, QSettings &settings, SettingsAccess access);

// The three network keys, read by the console window for its logon and network settings
// dialogs. A local object only.
class NetworkSettings : public QSettings {
  Q_OBJECT

public:
  NetworkSettings();
  ~NetworkSettings() override;

  // "NetworkSettings/ServerName"; empty when absent.
  QString serverName() const;
  // "NetworkSettings/ServerPort"; 0 when absent or not a number.
  unsigned int serverPort() const;
  // "NetworkSettings/DefaultTimeZone"; "America/New_York" when absent or empty.
  QString defaultTimeZone() const;
};
