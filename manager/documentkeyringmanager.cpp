/*
 * Passes each reply on unfiltered, because openKeyringView() itself tests the opcodes and both
 * error codes. DocumentKeyringTraits supplies the opcodes, message types and key accessors that
 * make the shared template work for documents.
 */
#include "documentkeyringmanager.h"

#include "view/documentkeyringview.h"

DocumentKeyringManager::DocumentKeyringManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

DocumentKeyringManager::~DocumentKeyringManager() = default;

void DocumentKeyringManager::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                          const std::string &request, common::Ercode majorErcode,
                                          common::Ercode minorErcode, const std::string &reply) {
  openKeyringView<DocumentKeyringView, DocumentKeyringTraits>(majorOpcode, minorOpcode, request, majorErcode,
                                                              minorErcode, reply);
}
