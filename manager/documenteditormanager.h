#pragma once

#include "abstractviewmanager.h"

class Document;

// Opens a document editor window for each document selected to be opened (raising the
// windows that already show it), closes the windows of a deleted document and tells every
// window that the document editor options changed. A select to open a document that failed
// opens nothing here: the window that sent it tells the user (DocumentOpening, KeyOpening).
class DocumentEditorManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit DocumentEditorManager(AbstractApplicationComponentBase *application);
  ~DocumentEditorManager() override;

public slots:
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

private:
  void openDocuments(const std::string &reply);
  void openDocumentKey(const std::string &request, const std::string &reply);
  void closeDocument(const std::string &request);
  void openEditor(const Document &document);
};
