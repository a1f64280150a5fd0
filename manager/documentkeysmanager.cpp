/*
 * Creates, attaches and shows a document keys window for each matching request. The minor opcode
 * and payload are ignored, and a failed attachment does not stop the window from being shown.
 */
#include "documentkeysmanager.h"

#include "view/documentkeysview.h"

DocumentKeysManager::DocumentKeysManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

DocumentKeysManager::~DocumentKeysManager() = default;

void DocumentKeysManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &) {
  if (majorOpcode == common::OpenDocumentKeys) {
    auto *view = new DocumentKeysView();
    attachView(view);
    view->show();
  }
}
