#pragma once

#include "abstractviewmanager.h"

namespace vorn {
class Message;
}

// Opens the message editor window of a message the logged-on user wrote (raising the windows that already
// show it) and closes the windows of such a message when it was deleted.
class MessageEditorManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit MessageEditorManager(AbstractApplicationComponentBase *application);
  ~MessageEditorManager() override;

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
