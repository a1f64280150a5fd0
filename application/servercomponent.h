#pragma once

#include "abstractservercomponent.h"

#include <string>

namespace vorn {
class Message;
}

// The server component of the bus: exchanges the server operations that come down, performs
// the logon, and gives a user who is not a message's author that user's own view of it (the
// user's folder and flags, kept in the user's row of vorn_message_user) for select, update
// and delete. Every request it accepts is answered with exactly one reply.
class ServerComponent : public AbstractServerComponent {
  Q_OBJECT

public:
  explicit ServerComponent(QObject *parent = nullptr);
  ~ServerComponent() override;

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

private:
  void authenticateUser(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);
  void deleteMessage(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);
  void deleteMessageUser(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                         const vorn::Message &message);
  void updateMessage(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);
  void updateMessageUser(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                         const vorn::Message &message);
  void selectMessage(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);
};
