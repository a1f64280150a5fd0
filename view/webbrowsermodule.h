#pragma once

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

// A new web browser window, the module loaded first if need be; null when the module cannot be
// loaded (the reason is logged).
AbstractMainWindow *newWebBrowserView();

// Whether a window is a web browser window.
bool isWebBrowserView(const QObject *window);

}  // namespace webbrowsermodule
