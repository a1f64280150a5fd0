#pragma once

#include "network/buscodes.h"

#include <string>

namespace google::protobuf {
class MessageLite;
}

// The outcome of one direct exchange of the wizards.
struct WizardExchangeResult {
  bool answered = false;  // a reply arrived and decrypted
  common::Ercode majorErcode = common::UnsetEr;
  common::Ercode minorErcode = common::UnsetEr;
  std::string reply;

  bool succeeded() const { return answered && majorErcode == common::NoEr && minorErcode == common::NoEr; }
};

// Serialises the request and exchanges it with the server, blocking, outside the bus: no
// audit line, no other window sees it. A request that cannot be serialised is not sent; a
// failure of the cipher library counts as an exchange without a reply.
WizardExchangeResult exchangeRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                     const google::protobuf::MessageLite &request);
