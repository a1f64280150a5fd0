#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class AbstractMainWindow;
class QObject;

// The web browser window and the web engine under it are built as a module of their own,
// "QuorvaneWebBrowser" beside the program, which is loaded when the first web browser window is
// made: the program starts without loading the web engine's libraries. Code linked with the web
// browser directly (the tests) has it at once.
namespace webbrowsermodule {

using Factory = AbstractMainWindow *(*)();

// Called by the web browser code as it is loaded; returns true.
bool registerFactory(Factory factory);

// Whether the web engine refuses to start in a process run by root (effective user 0) with
// these program arguments and variables: it runs its pages in a sandbox that does not start as
// root, and rather than run them without it, the engine ends the whole program, unless its
// sandbox was switched off on purpose (QTWEBENGINE_DISABLE_SANDBOX set to anything, or
// --no-sandbox among the arguments or in QTWEBENGINE_CHROMIUM_FLAGS). A process not run by root
// is never refused.
bool engineRefusesToStart(bool root, const QStringList &arguments, bool sandboxVariableSet,
                          const QByteArray &chromiumFlags);

// A new web browser window, the module loaded first if need be. Null when none can be made:
// the engine would refuse to start in this process, or the module cannot be loaded; whyNot,
// when given, then receives the warning to show, which says why and what to do (also logged).
AbstractMainWindow *newWebBrowserView(QString *whyNot = nullptr);

// For tests: counts this process as run by root (true) or as it is (false).
void setRunAsRootForTests(bool root);

// Whether a window is a web browser window.
bool isWebBrowserView(const QObject *window);

}  // namespace webbrowsermodule
