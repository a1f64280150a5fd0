#include "webbrowsermodule.h"

#include <ace/Log_Msg.h>

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QObject>

#include <unistd.h>

namespace webbrowsermodule {

namespace {

const char *const ModuleName = "QuorvaneWebBrowser";
const char *const ViewClassName = "WebBrowserView";

Factory &registeredFactory() {
  static Factory factory = nullptr;
  return factory;
}

bool &runAsRootForTests() {
  static bool root = false;
  return root;
}

// Whether this process would have the web engine end it as it starts.
bool engineRefusesToStartHere() {
  return engineRefusesToStart(runAsRootForTests() || ::geteuid() == 0, QCoreApplication::arguments(),
                              qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
                              qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"));
}

// Loads the module beside the program; its web browser code registers its factory as it is
// loaded. Every symbol is resolved at once, so that a module that does not fit the program fails
// here rather than when a window uses it. The module stays loaded.
bool loadModule(QString *whyNot) {
  QLibrary module(QCoreApplication::applicationDirPath() + QDir::separator() + QString::fromLatin1(ModuleName));
  module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
  QString failure;
  if (!module.load())
    failure = module.errorString();
  else if (registeredFactory() == nullptr)
    failure = QStringLiteral("the web browser module makes no window");
  if (failure.isNull())
    return true;
  ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot load the web browser: %C\n"), qPrintable(failure)));
  if (whyNot != nullptr)
    *whyNot = QCoreApplication::translate("WebBrowserModule", "WebBrowserModuleNotLoadedWarning").arg(failure);
  return false;
}

}  // namespace

bool registerFactory(Factory factory) {
  registeredFactory() = factory;
  return true;
}

bool engineRefusesToStart(bool root, const QStringList &arguments, bool sandboxVariableSet,
                          const QByteArray &chromiumFlags) {
  const QString noSandbox = QStringLiteral("--no-sandbox");
  if (!root || sandboxVariableSet || arguments.mid(1).contains(noSandbox))
    return false;
  return !QString::fromLocal8Bit(chromiumFlags).split(QLatin1Char(' '), Qt::SkipEmptyParts).contains(noSandbox);
}

AbstractMainWindow *newWebBrowserView(QString *whyNot) {
  // Checked before every window: the engine reads its switches once, as it first starts, and
  // ends the program then; once it runs, the check has passed.
  if (engineRefusesToStartHere()) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: %C\n"),
               "no web browser window: the web engine does not run its sandbox for the root user"));
    if (whyNot != nullptr)
      *whyNot = QCoreApplication::translate("WebBrowserModule", "WebBrowserRunAsRootWarning");
    return nullptr;
  }
  if (registeredFactory() == nullptr && !loadModule(whyNot))
    return nullptr;
  return registeredFactory()();
}

void setRunAsRootForTests(bool root) { runAsRootForTests() = root; }

bool isWebBrowserView(const QObject *window) { return window != nullptr && window->inherits(ViewClassName); }

}  // namespace webbrowsermodule
