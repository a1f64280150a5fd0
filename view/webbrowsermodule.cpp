#include "webbrowsermodule.h"

#include <ace/Log_Msg.h>

#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QObject>

namespace webbrowsermodule {

namespace {

const char *const ModuleName = "QuorvaneWebBrowser";
const char *const ViewClassName = "WebBrowserView";

Factory &registeredFactory() {
  static Factory factory = nullptr;
  return factory;
}

// Loads the module beside the program; its web browser code registers its factory as it is
// loaded. Every symbol is resolved at once, so that a module that does not fit the program fails
// here rather than when a window uses it. The module stays loaded.
bool loadModule() {
  QLibrary module(QCoreApplication::applicationDirPath() + QDir::separator() + QString::fromLatin1(ModuleName));
  module.setLoadHints(QLibrary::ResolveAllSymbolsHint);
  if (!module.load()) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: cannot load the web browser: %C\n"), qPrintable(module.errorString())));
    return false;
  }
  if (registeredFactory() == nullptr) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: %C\n"), "the web browser module makes no window"));
    return false;
  }
  return true;
}

}  // namespace

bool registerFactory(Factory factory) {
  registeredFactory() = factory;
  return true;
}

AbstractMainWindow *newWebBrowserView() {
  if (registeredFactory() == nullptr && !loadModule())
    return nullptr;
  return registeredFactory()();
}

bool isWebBrowserView(const QObject *window) { return window != nullptr && window->inherits(ViewClassName); }

}  // namespace webbrowsermodule
