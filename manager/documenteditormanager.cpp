/*
 * Keeps document editor windows in step with server replies. A successful select leads through
 * openDocuments() or openDocumentKey() to openEditor(), which raises the windows already showing
 * the document or creates one. A successful delete closes the document's windows, and an options
 * request is turned into an event. Windows are found by document id at the moment of need; no list
 * is kept here.
 */
#include "documenteditormanager.h"

#include "deletedocumentrequest.pb.h"
#include "view/documenteditorview.h"
#include "network/registry.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

// Whether an editor window shows the document with this id.
auto showsDocument(std::uint32_t documentId) {
  // The id is captured by value, so the predicate stays valid after this function returns.
  return [documentId](DocumentEditorView *view) { return view->document().document_id() == documentId; };
}

}  // namespace

DocumentEditorManager::DocumentEditorManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

DocumentEditorManager::~DocumentEditorManager() = default;

void DocumentEditorManager::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                         const std::string &request, common::Ercode majorErcode,
                                         common::Ercode minorErcode, const std::string &reply) {
  // Failed replies stop here, so a refused delete leaves the document's editors open.
  if (!isSuccess(majorErcode, minorErcode)) {
    return;
  }
  // The minor opcode tells why the document was selected; a SelectDocument with some other minor
  // opcode opens no editor.
  if (majorOpcode == common::SelectDocument && minorOpcode == common::OpenDocument) {
    openDocuments(reply);
  } else if (majorOpcode == common::SelectDocument && minorOpcode == common::OpenDocumentKey) {
    openDocumentKey(request, reply);
  } else if (majorOpcode == common::DeleteDocument) {
    closeDocument(request);
  }
}

void DocumentEditorManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &) {
  if (majorOpcode == common::ChangeDocumentEditorOptions) {
    emit deliverEvent(common::DocumentEditorOptionsChanged, common::NoEv, std::string());
  }
}

void DocumentEditorManager::openDocuments(const std::string &reply) {
  SelectDocumentReply selectReply;
  if (!selectReply.ParseFromString(reply)) {
    return;
  }
  // Documents with the same id share a window: once the first is shown, the next one with that id
  // raises it.
  for (const Document &document : selectReply.document()) {
    openEditor(document);
  }
}

void DocumentEditorManager::openDocumentKey(const std::string &request, const std::string &reply) {
  SelectDocumentReply selectReply;
  // One key opens one document, so a reply with none or with several is dropped.
  if (!selectReply.ParseFromString(reply) || selectReply.document_size() != 1) {
    return;
  }
  SelectDocumentRequest selectRequest;
  if (!selectRequest.ParseFromString(request)) {
    return;
  }
  // The key must be this document's and the logged-on user's; the editor then works under the
  // key's descriptor instead of the document's own.
  const DocumentKey &key = selectRequest.document_key();
  // A copy is taken because the descriptor is replaced below and the parsed reply is const.
  Document document = selectReply.document(0);
  // Both ids must match: a key for document 5 and user 7 opens nothing if the reply holds document
  // 6 or user 8 is logged on.
  if (key.document_key_document_id() != document.document_id() || key.document_key_user_id() != registry()->userId()) {
    return;
  }
  document.mutable_document_security_descriptor()->CopyFrom(key.document_key_security_descriptor());
  openEditor(document);
}

void DocumentEditorManager::closeDocument(const std::string &request) {
  DeleteDocumentRequest deleteRequest;
  if (!deleteRequest.ParseFromString(request)) {
    return;
  }
  // The id comes from the request, which names the deleted document.
  closeViews<DocumentEditorView>(showsDocument(deleteRequest.document().document_id()));
}

void DocumentEditorManager::openEditor(const Document &document) {
  // When a window already shows the id, the document passed in is not used, so a descriptor taken
  // from a key does not reach that window.
  if (raiseViews<DocumentEditorView>(showsDocument(document.document_id()))) {
    return;
  }
  auto *view = new DocumentEditorView(document);
  attachView(view);
  view->show();
}
