#pragma once

// The start of a benchmark that opens real windows, before its application object is made: the
// offscreen platform unless QT_QPA_PLATFORM names another, the given folder as the runtime
// folder unless XDG_RUNTIME_DIR is set (the caller keeps it until the application ends), and
// settings in the toolkit's test store.

#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtGlobal>

inline void prepareOffscreenBench(const QTemporaryDir &runtime) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
  QStandardPaths::setTestModeEnabled(true);
}
