#pragma once

#include "network/buscodes.h"

#include <string>

namespace google::protobuf {
class MessageLite;
}

// Whether the operation only reads (a select). A select whose reply was lost carried nothing
// out: its failure is told as a reply that never came, never as a request the server may
// have carried out.
bool isSelect(common::Opcode majorOpcode);

// The outcome of one direct exchange.
struct DirectExchangeResult {
  bool answered = false;      // a reply arrived and decrypted, whatever its error codes say
  bool replyTooLong = false;  // a reply part was longer than the part limit
  bool requestSent = false;   // the whole request was written: the server may have acted on it
  bool select = false;        // the request only read: whatever became of it, it changed nothing
  common::Ercode majorErcode = common::UnsetEr;
  common::Ercode minorErcode = common::UnsetEr;
  std::string reply;

  // A reply arrived with both error codes 1.
  bool succeeded() const { return answered && majorErcode == common::NoEr && minorErcode == common::NoEr; }
  // The code to report: NoEr on success; otherwise the first of the reply's codes that is not
  // 1, ServiceReplyTooLongEr, ServiceOutcomeUnknownEr when a write went out and no reply
  // arrived, or ServiceNoReplyEr when the request never went out or was a select.
  common::Ercode ercode() const;
  // The request went out and no usable reply came back: the server may have carried it out.
  bool outcomeUnknown() const { return ercode() == common::ServiceOutcomeUnknownEr; }
  // Parses the reply of a success into the given reply message; false on failure or when the
  // reply does not parse.
  template <class Reply>
  bool parsedInto(Reply *parsed) const {
    return succeeded() && parsed->ParseFromString(reply);
  }
};

// One blocking exchange of the caller's own, past the bus: serialises the request and
// exchanges it with the server under the wait cursor. Nothing else sees it: no audit line, no
// other window, no manager. A request that cannot be serialised is not sent, and a failure of
// the cipher library is logged; both count as an exchange without a reply. Every exchange
// that a window, dialog or wizard makes outside the bus goes through here. A request refused
// because the server no longer knows the session goes out once more when the user has logged
// on again in its course (SessionRenewal).
DirectExchangeResult exchangeDirectly(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const google::protobuf::MessageLite &request);
