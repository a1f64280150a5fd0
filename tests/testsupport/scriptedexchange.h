#pragma once

#include "busrecorder.h"
#include "application/serverexchange.h"

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// An in-process server: answers each exchange with the next scripted outcome (or throws it)
// and writes down what was sent, with the session key and session id at that moment.
class ScriptedExchange : public ServerExchange {
public:
  struct Call {
    common::Opcode majorOpcode;
    common::Opcode minorOpcode;
    std::string request;
    std::string key;  // the 16 session key bytes when the exchange ran
    std::int32_t sessionId;
    bool waitCursor;  // the wait cursor was shown
  };

  struct Outcome {
    ExchangeResult result;
    std::string throwText;  // when not empty, the exchange throws OpenSSLRuntimeError with it
    std::int32_t replySessionId = -1;
  };

  ~ScriptedExchange() override;

  // A reply arrived, with these codes and bytes; a session id of 0 or more is stored as the
  // reply header's, as the real exchange does.
  void answer(common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
              std::int32_t replySessionId = -1);
  // The request never reached the server (no connection): no reply header arrived.
  void fail();
  // The whole request went out and nothing came back: the server may have acted on it.
  void loseReply();
  // The reply broke off after a header with these codes.
  void breakAfterHeader(common::Ercode majorErcode, common::Ercode minorErcode);
  // The cipher library fails inside the exchange.
  void throwCryptoError(const std::string &step);

  ExchangeResult execute(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) override;

  std::vector<Call> calls;
  // When set, each exchange is also written there, as a request received by "server".
  std::shared_ptr<BusJournal> journal;

private:
  std::deque<Outcome> m_outcomes;
};
