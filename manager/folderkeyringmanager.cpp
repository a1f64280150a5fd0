#include "folderkeyringmanager.h"

#include "view/folderkeyringview.h"
#include "selectfolderkeyreply.pb.h"
#include "selectfolderkeyrequest.pb.h"

FolderKeyringManager::FolderKeyringManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

FolderKeyringManager::~FolderKeyringManager() = default;

void FolderKeyringManager::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                        const std::string &request, common::Ercode majorErcode,
                                        common::Ercode minorErcode, const std::string &reply) {
  // A failed or unreadable reply opens nothing: the window that asked tells it.
  if (majorOpcode != common::SelectFolderKey || minorOpcode != common::OpenFolderKeyring ||
      !isSuccess(majorErcode, minorErcode)) {
    return;
  }
  SelectFolderKeyRequest selectRequest;
  if (!selectRequest.ParseFromString(request)) {
    return;
  }
  const std::uint32_t folderId = selectRequest.folder_id();
  const QList<FolderKeyringView *> open =
      findViews<FolderKeyringView>([folderId](FolderKeyringView *view) { return view->id() == folderId; });
  if (!open.isEmpty()) {
    // The open window keeps its own rows.
    raiseView(open.first());
    return;
  }
  SelectFolderKeyReply selectReply;
  if (!selectReply.ParseFromString(reply)) {
    return;
  }
  auto *view = new FolderKeyringView(folderId, QString::fromStdString(selectRequest.folder_name()));
  view->addKeyItems(selectReply.folder_key());
  attachView(view);
  view->show();
}
