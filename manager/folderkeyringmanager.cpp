/*
 * Passes each reply on unfiltered, because openKeyringView() itself tests the opcodes and both
 * error codes. FolderKeyringTraits supplies the opcodes, message types and key accessors that make
 * the shared template work for folders.
 */
#include "folderkeyringmanager.h"

#include "view/folderkeyringview.h"

FolderKeyringManager::FolderKeyringManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

FolderKeyringManager::~FolderKeyringManager() = default;

void FolderKeyringManager::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                        const std::string &request, common::Ercode majorErcode,
                                        common::Ercode minorErcode, const std::string &reply) {
  openKeyringView<FolderKeyringView, FolderKeyringTraits>(majorOpcode, minorOpcode, request, majorErcode, minorErcode,
                                                          reply);
}
