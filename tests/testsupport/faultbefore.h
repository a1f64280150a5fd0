#pragma once

#include "application/serverexchange.h"
#include "standinserver.h"

#include <QJsonObject>
#include <QString>

#include <utility>

// The program's exchange with the stand-in server, which queues a fault of the main port
// ("fault NAME" on the control port) just before it sends the first request of one operation:
// the fault meets that request, whatever the windows read directly before it. For programs
// that link the application layer, on their server component (setExchange).
class FaultBefore : public ServerExchange {
public:
  FaultBefore(QJsonObject ready, common::Opcode majorOpcode, QString fault)
      : m_ready(std::move(ready)), m_majorOpcode(majorOpcode), m_fault(std::move(fault)) {}

  ExchangeResult execute(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) override {
    if (!m_queued && majorOpcode == m_majorOpcode)
      m_queued = standin::control(m_ready, QStringLiteral("fault ") + m_fault) == QLatin1String("ok");
    return m_exchange.execute(majorOpcode, minorOpcode, request);
  }

  // Whether the fault was queued for a request of the operation.
  bool queued() const { return m_queued; }

private:
  ServerRequestExchange m_exchange;
  const QJsonObject m_ready;
  const common::Opcode m_majorOpcode;
  const QString m_fault;
  bool m_queued = false;
};
