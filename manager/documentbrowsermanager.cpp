/*
 * Turns an OpenDocumentBrowser request into new browser windows, chosen by the minor opcode: NoOp
 * gives one empty window, OpenFolderKey one for each folder key in the payload. Other minor
 * opcodes do nothing.
 */
#include "documentbrowsermanager.h"

#include "view/documentbrowserview.h"
#include "openfolderkeyrequest.pb.h"

DocumentBrowserManager::DocumentBrowserManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

DocumentBrowserManager::~DocumentBrowserManager() = default;

void DocumentBrowserManager::receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                            const std::string &request) {
  if (majorOpcode != common::OpenDocumentBrowser) {
    return;
  }
  if (minorOpcode == common::NoOp) {
    auto *view = new DocumentBrowserView();
    attachView(view);
    view->show();
  } else if (minorOpcode == common::OpenFolderKey) {
    OpenFolderKeyRequest openRequest;
    if (!openRequest.ParseFromString(request)) {
      return;
    }
    // No open window is looked for, so a key listed twice gets two windows and an empty list opens
    // none. Each window is attached and shown before it is given its key.
    for (const FolderKey &folderKey : openRequest.folder_key()) {
      auto *view = new DocumentBrowserView();
      attachView(view);
      view->show();
      // The browser adds the key's shortcut once the key's checks pass.
      view->openFolderKey(folderKey);
    }
  }
}
