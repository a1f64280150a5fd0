#pragma once

#include <QCoreApplication>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

// A private home folder and settings store for the test program: call from initTestCase,
// before any settings object exists. Every test then starts from an empty store with
// clearSettings().
class TemporaryHome {
public:
  TemporaryHome() {
    qputenv("HOME", m_home.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
    QStandardPaths::setTestModeEnabled(true);
    QCoreApplication::setOrganizationName(QStringLiteral("Keltorin"));
    QCoreApplication::setApplicationName(QStringLiteral("QuorvaneClientTest"));
  }
  QString path() const { return m_home.path(); }

  static void clearSettings() {
    QSettings settings;
    settings.clear();
    settings.sync();
  }

private:
  QTemporaryDir m_home;
};
