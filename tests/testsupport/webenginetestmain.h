#pragma once

#include <QApplication>
#include <QByteArray>
#include <QtTest>

// The main of a test program that opens web browser windows. The web engine needs a platform it
// can draw on without a screen, no sandbox (the tests may run as root) and GL contexts shared
// before the application object exists. The program keeps its own settings (test mode) unless
// the test sets up another home; prepare() runs after the application exists, before the tests.
#define WEBENGINE_TEST_MAIN(TestObject, prepare)                                                                 \
  int main(int argc, char *argv[]) {                                                                           \
    qputenv("QT_QPA_PLATFORM", "minimal");                                                                     \
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");                                                               \
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);                                                \
    QApplication application(argc, argv);                                                                      \
    prepare();                                                                                                 \
    TestObject test;                                                                                           \
    QTEST_SET_MAIN_SOURCE_PATH                                                                                 \
    return QTest::qExec(&test, argc, argv);                                                                    \
  }
