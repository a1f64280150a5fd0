/*
 * Routes OpenMessage requests and successful DeleteMessage replies to the base class templates,
 * with isMine() limiting both to messages whose user id is the logged-on user's.
 */
#include "messageeditormanager.h"

#include "view/messageeditorview.h"
#include "network/registry.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

MessageEditorManager::MessageEditorManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

MessageEditorManager::~MessageEditorManager() = default;

bool MessageEditorManager::isMine(const vorn::Message &message) {
  // The message reader manager tests the opposite, so with user 7 logged on a message of user 7
  // belongs here and one of user 8 there.
  return message.message_user_id() == registry()->userId();
}

void MessageEditorManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &request) {
  if (majorOpcode == common::OpenMessage) {
    openMessageView<MessageEditorView>(request, &MessageEditorManager::isMine);
  }
}

void MessageEditorManager::receiveReply(common::Opcode majorOpcode, common::Opcode, const std::string &request,
                                        common::Ercode majorErcode, common::Ercode minorErcode, const std::string &) {
  if (majorOpcode == common::DeleteMessage && isSuccess(majorErcode, minorErcode)) {
    // The message is read from the delete request, which must therefore carry its user id as well
    // as its message id for isMine() to decide.
    closeMessageViews<MessageEditorView>(request, &MessageEditorManager::isMine);
  }
}
