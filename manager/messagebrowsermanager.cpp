/*
 * Creates, attaches and shows a message browser for each matching request. The minor opcode and
 * payload are ignored, and a failed attachment does not stop the window from being shown.
 */
#include "messagebrowsermanager.h"

#include "view/messagebrowserview.h"

MessageBrowserManager::MessageBrowserManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

MessageBrowserManager::~MessageBrowserManager() = default;

void MessageBrowserManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &) {
  if (majorOpcode == common::OpenMessageBrowser) {
    auto *view = new MessageBrowserView();
    attachView(view);
    view->show();
  }
}
