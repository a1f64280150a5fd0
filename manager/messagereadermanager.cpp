#include "messagereadermanager.h"

#include "deletemessagerequest.pb.h"
#include "messagereaderview.h"
#include "openmessagerequest.pb.h"
#include "registry.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

MessageReaderManager::MessageReaderManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

MessageReaderManager::~MessageReaderManager() = default;

bool MessageReaderManager::isMine(const vorn::Message &message) {
  return message.message_user_id() != ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->userId();
}

void MessageReaderManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &request) {
  if (majorOpcode != common::OpenMessage) {
    return;
  }
  vorn::OpenMessageRequest openRequest;
  if (!openRequest.ParseFromString(request) || !isMine(openRequest.message())) {
    return;
  }
  const vorn::Message &message = openRequest.message();
  const std::uint32_t messageId = message.message_id();
  const QList<MessageReaderView *> open = findViews<MessageReaderView>(
      [messageId](MessageReaderView *view) { return view->message().message_id() == messageId; });
  if (!open.isEmpty()) {
    for (MessageReaderView *view : open) {
      raiseView(view);
    }
    return;
  }
  auto *view = new MessageReaderView(message);
  if (attachView(view)) {
    view->show();
  }
}

void MessageReaderManager::receiveReply(common::Opcode majorOpcode, common::Opcode, const std::string &request,
                                        common::Ercode majorErcode, common::Ercode minorErcode, const std::string &) {
  if (majorOpcode != common::DeleteMessage || !isSuccess(majorErcode, minorErcode)) {
    return;
  }
  vorn::DeleteMessageRequest deleteRequest;
  if (!deleteRequest.ParseFromString(request) || !isMine(deleteRequest.message())) {
    return;
  }
  const std::uint32_t messageId = deleteRequest.message().message_id();
  const QList<MessageReaderView *> open = findViews<MessageReaderView>(
      [messageId](MessageReaderView *view) { return view->message().message_id() == messageId; });
  for (MessageReaderView *view : open) {
    view->close();
  }
}
