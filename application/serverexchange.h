#pragma once

#include "network/buscodes.h"

#include <string>
#include <utility>

// What one exchange with the server produced.
struct ExchangeResult {
  // True when a reply arrived and decrypted, whatever its error codes say.
  bool completed = false;
  // After a failure: 0 and 0 when no reply header arrived, else the header's codes.
  common::Ercode majorErcode = common::UnsetEr;
  common::Ercode minorErcode = common::UnsetEr;
  std::string reply;
  // After a failure: a reply part was longer than the part limit.
  bool replyTooLong = false;
  // The whole request was written: after a failure the server may have carried it out.
  bool requestSent = false;

  // The codes an exchange that did not complete is told with: ServiceReplyTooLongEr for a reply
  // part past the limit; when nothing usable arrived (no header, or one that announced success
  // and then no reply), ServiceOutcomeUnknownEr once the whole request went out and
  // ServiceNoReplyEr before; else the header's codes (a failure the reply broke off after).
  std::pair<common::Ercode, common::Ercode> failureCodes() const;
};

// The server component's way to the server: one blocking request and reply. The program uses
// ServerRequest over TLS; tests answer in-process.
class ServerExchange {
public:
  virtual ~ServerExchange();
  // May throw what the exchange's cipher throws.
  virtual ExchangeResult execute(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                 const std::string &request) = 0;
};

// The exchange through ServerRequest: the configured server, the session key and session id.
class ServerRequestExchange : public ServerExchange {
public:
  ~ServerRequestExchange() override;
  ExchangeResult execute(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) override;
};
