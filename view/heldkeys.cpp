/*
 * Sends one select for held keys and parses the reply, turning a standard exception into a logged
 * false.
 */
#include "heldkeys.h"

#include "helpers.h"
#include "serverrequest.h"

#include <ace/Log_Msg.h>

#include <exception>

bool selectHeldKeys(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                    google::protobuf::MessageLite &reply) {
  ServerRequest exchange(majorOpcode, minorOpcode, request);
  bool replied = false;
  {
    // The inner block ends the wait cursor before the reply is parsed.
    WaitCursor cursor;
    try {
      replied = exchange.execute();
    } catch (const std::exception &error) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("[%N:%l] %C\n"), error.what()));
    }
  }
  return replied && reply.ParseFromString(exchange.reply());
}
