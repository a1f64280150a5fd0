/*
 * Creates, attaches and shows a user and user-group browser for each matching request. The minor
 * opcode and payload are ignored, and a failed attachment does not stop the window from being
 * shown.
 */
#include "usergroupbrowsermanager.h"

#include "view/usergroupbrowserview.h"

UserGroupBrowserManager::UserGroupBrowserManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

UserGroupBrowserManager::~UserGroupBrowserManager() = default;

void UserGroupBrowserManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &) {
  if (majorOpcode == common::OpenUserGroupBrowser) {
    auto *view = new UserGroupBrowserView();
    attachView(view);
    view->show();
  }
}
