/*
 * Reacts to the ApplicationStarted event with minor code NoEv by creating a console window on the
 * default screen widget, attaching it and showing it, whether or not the attachment succeeded.
 */
#include "consolemanager.h"

#include "view/consoleview.h"

#include <QDesktopWidget>

namespace {

// The desktop's default screen widget, the console window's parent.
QWidget *defaultScreen() {
  // The deprecation warning is silenced around this one call only; the pop restores it for later
  // code.
  QT_WARNING_PUSH
  QT_WARNING_DISABLE_DEPRECATED
  return QApplication::desktop()->screen();
  QT_WARNING_POP
}

}  // namespace

ConsoleManager::ConsoleManager(AbstractApplicationComponentBase *application) : AbstractViewManager(application) {}

ConsoleManager::~ConsoleManager() = default;

void ConsoleManager::receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode, const std::string &) {
  if (majorEvcode == common::ApplicationStarted && minorEvcode == common::NoEv) {
    auto *view = new ConsoleView(defaultScreen());
    attachView(view);
    view->show();
  }
}
