#pragma once

#include "gui/bus/component.h"
#include "serverexchange.h"

#include <memory>
#include <string>

// Where requests leave the bus for the server: every request that comes down is exchanged
// unchanged and answered upwards with exactly one reply.
class AbstractServerComponent : public Component {
  Q_OBJECT

public:
  explicit AbstractServerComponent(QObject *parent = nullptr);
  ~AbstractServerComponent() override;

  // Replaces the way to the server (tests answer in-process); null restores ServerRequest.
  void setExchange(std::unique_ptr<ServerExchange> exchange);

  // One exchange of the request unchanged; the reply goes up with the request's opcodes and
  // bytes and the exchange's outcome.
  virtual void sendRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

protected:
  // One exchange under the wait cursor. An exception thrown inside the exchange (a failure of
  // the cipher library) is logged and counts as an exchange that got no reply header. A request
  // refused because the server no longer knows the session is exchanged once more when the
  // user has logged on again in its course (SessionRenewal).
  ExchangeResult exchange(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);

  // Emits the reply for the outcome of an exchange: the exchange's codes and reply when it
  // completed, otherwise a failure with its failureCodes() and no reply.
  void emitOutcome(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                   const ExchangeResult &result);

  // Emits a failure with an empty reply.
  void emitFailure(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                   common::Ercode majorErcode, common::Ercode minorErcode);

private:
  ExchangeResult exchangeOnce(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);

  std::unique_ptr<ServerExchange> m_exchange;
};
