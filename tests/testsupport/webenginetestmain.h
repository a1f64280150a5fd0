#pragma once

#include <QApplication>
#include <QByteArray>
#include <QtTest>

// The main of a test program that opens web browser windows. The web engine needs a platform it
// can draw on without a screen, no sandbox (the tests may run as root) and GL contexts shared
// before the application object exists.
#define WEBENGINE_TEST_MAIN(TestObject)                                                                                \
  int main(int argc, char *argv[]) {                                                                                   \
    qputenv("QT_QPA_PLATFORM", "minimal");                                                                             \
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                                                       \
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                                        \
    QApplication application(argc, argv);                                                                              \
    TestObject test;                                                                                                   \
    QTEST_SET_MAIN_SOURCE_PATH                                                                                         \
    return QTest::qExec(&test, argc, argv);                                                                            \
  }
