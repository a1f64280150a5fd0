/*
 * Routes OpenMessage requests and successful DeleteMessage replies to the base class templates,
 * with isMine() limiting both to messages whose user id differs from the logged-on user's.
 */
#include "messagereadermanager.h"

#include "view/messagereaderview.h"
#include "network/registry.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

MessageReaderManager::MessageReaderManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

MessageReaderManager::~MessageReaderManager() = default;

bool MessageReaderManager::isMine(const vorn::Message &message) {
  // This must stay the exact opposite of the message editor manager's test; otherwise one message
  // could open in both kinds of window or in neither.
  return message.message_user_id() != registry()->userId();
}

void MessageReaderManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &request) {
  if (majorOpcode == common::OpenMessage) {
    openMessageView<MessageReaderView>(request, &MessageReaderManager::isMine);
  }
}

void MessageReaderManager::receiveReply(common::Opcode majorOpcode, common::Opcode, const std::string &request,
                                        common::Ercode majorErcode, common::Ercode minorErcode, const std::string &) {
  // Success is tested first because the request alone does not show that the message was deleted;
  // a failed delete leaves its readers open.
  if (majorOpcode == common::DeleteMessage && isSuccess(majorErcode, minorErcode)) {
    closeMessageViews<MessageReaderView>(request, &MessageReaderManager::isMine);
  }
}
