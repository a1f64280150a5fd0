#pragma once

#include "abstractviewmanager.h"

namespace vorn {
class Message;
}

// Opens the message reader window of a message another user wrote (raising the windows that already
// show it) and closes the windows of such a message when it was deleted.
class MessageReaderManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit MessageReaderManager(AbstractApplicationComponentBase *application);
  ~MessageReaderManager() override;

public slots:
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

private:
  // Whether this manager's windows show the message.
  static bool isMine(const vorn::Message &message);
};
