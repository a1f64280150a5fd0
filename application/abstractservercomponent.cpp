/*
 * Carries each request that comes down the bus through a replaceable exchange object and sends the
 * outcome up as a reply. receiveRequest hands over to the virtual sendRequest, which feeds the
 * result of exchange to emitOutcome. All of this happens within the one call: the reply is emitted
 * before sendRequest returns.
 */
#include "abstractservercomponent.h"

#include "gui/dialog/sessionrenewal.h"
#include "gui/lib/helpers.h"

#include <ace/Log_Msg.h>

#include <exception>

AbstractServerComponent::AbstractServerComponent(QObject *parent)
    : Component(parent), m_exchange(std::make_unique<ServerRequestExchange>()) {}

AbstractServerComponent::~AbstractServerComponent() = default;

void AbstractServerComponent::setExchange(std::unique_ptr<ServerExchange> exchange) {
  // With the constructor's default this keeps m_exchange non-null, so exchangeOnce calls through
  // it unchecked. The previous exchange is destroyed here and must not be in the middle of
  // execute.
  m_exchange = exchange ? std::move(exchange) : std::make_unique<ServerRequestExchange>();
}

void AbstractServerComponent::receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                             const std::string &request) {
  sendRequest(majorOpcode, minorOpcode, request);
}

void AbstractServerComponent::sendRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                          const std::string &request) {
  emitOutcome(majorOpcode, minorOpcode, request, exchange(majorOpcode, minorOpcode, request));
}

ExchangeResult AbstractServerComponent::exchange(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                 const std::string &request) {
  ExchangeResult result = exchangeOnce(majorOpcode, minorOpcode, request);
  // Refused for a session the server no longer knows, the request did nothing: once the user
  // has logged on again it goes out once more, under the new session.
  if (SessionRenewal::renewAfter(majorOpcode, result.completed, result.majorErcode))
    result = exchangeOnce(majorOpcode, minorOpcode, request);
  // There are at most two attempts: a second refusal is returned as it stands.
  return result;
}

ExchangeResult AbstractServerComponent::exchangeOnce(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                                     const std::string &request) {
  // Lives for one attempt only, so it is gone by the time exchange calls renewAfter.
  WaitCursor waitCursor;
  try {
    return m_exchange->execute(majorOpcode, minorOpcode, request);
  } catch (const std::exception &error) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the exchange of opcode %d failed: %C\n"), static_cast<int>(majorOpcode),
               error.what()));
    // A default result is not completed, so emitOutcome reports it through failureCodes().
    return ExchangeResult();
  }
}

void AbstractServerComponent::emitOutcome(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                          const std::string &request, const ExchangeResult &result) {
  // Completed does not mean granted: a refusal also goes up here, with its own codes and reply.
  if (result.completed) {
    emit deliverReply(majorOpcode, minorOpcode, request, result.majorErcode, result.minorErcode, result.reply);
  } else {
    const auto [majorErcode, minorErcode] = result.failureCodes();
    emitFailure(majorOpcode, minorOpcode, request, majorErcode, minorErcode);
  }
}

void AbstractServerComponent::emitFailure(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                          const std::string &request, common::Ercode majorErcode,
                                          common::Ercode minorErcode) {
  emit deliverReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, std::string());
}
