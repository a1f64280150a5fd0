/*
 * Creates, attaches and shows a folder keys window for each matching request. The minor opcode and
 * payload are ignored, and a failed attachment does not stop the window from being shown.
 */
#include "folderkeysmanager.h"

#include "view/folderkeysview.h"

FolderKeysManager::FolderKeysManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

FolderKeysManager::~FolderKeysManager() = default;

void FolderKeysManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &) {
  if (majorOpcode == common::OpenFolderKeys) {
    auto *view = new FolderKeysView();
    attachView(view);
    view->show();
  }
}
