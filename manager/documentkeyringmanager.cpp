#include "documentkeyringmanager.h"

#include "view/documentkeyringview.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentkeyrequest.pb.h"

DocumentKeyringManager::DocumentKeyringManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

DocumentKeyringManager::~DocumentKeyringManager() = default;

void DocumentKeyringManager::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                          const std::string &request, common::Ercode majorErcode,
                                          common::Ercode minorErcode, const std::string &reply) {
  // A failed or unreadable reply opens nothing: the window that asked tells it.
  if (majorOpcode != common::SelectDocumentKey || minorOpcode != common::OpenDocumentKeyring ||
      !isSuccess(majorErcode, minorErcode)) {
    return;
  }
  SelectDocumentKeyRequest selectRequest;
  if (!selectRequest.ParseFromString(request)) {
    return;
  }
  const std::uint32_t documentId = selectRequest.document_id();
  const QList<DocumentKeyringView *> open =
      findViews<DocumentKeyringView>([documentId](DocumentKeyringView *view) { return view->id() == documentId; });
  if (!open.isEmpty()) {
    // The open window keeps its own rows.
    raiseView(open.first());
    return;
  }
  SelectDocumentKeyReply selectReply;
  if (!selectReply.ParseFromString(reply)) {
    return;
  }
  auto *view = new DocumentKeyringView(documentId, QString::fromStdString(selectRequest.document_name()));
  view->addKeyItems(selectReply.document_key());
  attachView(view);
  view->show();
}
