#pragma once

#include "application/serverexchange.h"
#include "standinserver.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <utility>

// The program's exchange with the stand-in server, which queues a fault of the main port
// ("fault NAME" on the control port) just before it sends the first request of one operation:
// the fault meets that request, whatever the windows read directly before it. Several faults
// are queued together: the first meets the request, the others the connections after it. For
// programs that link the application layer, on their server component (setExchange).
class FaultBefore : public ServerExchange {
public:
  FaultBefore(QJsonObject ready, common::Opcode majorOpcode, QString fault)
      : FaultBefore(std::move(ready), majorOpcode, QStringList{std::move(fault)}) {}
  FaultBefore(QJsonObject ready, common::Opcode majorOpcode, QStringList faults)
      : m_ready(std::move(ready)), m_majorOpcode(majorOpcode), m_faults(std::move(faults)) {}

  ExchangeResult execute(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) override {
    if (!m_queued && majorOpcode == m_majorOpcode) {
      m_queued = true;
      for (const QString &fault : m_faults)
        m_queued = standin::control(m_ready, QStringLiteral("fault ") + fault) == QLatin1String("ok") && m_queued;
    }
    return m_exchange.execute(majorOpcode, minorOpcode, request);
  }

  // Whether the faults were queued for a request of the operation.
  bool queued() const { return m_queued; }

private:
  ServerRequestExchange m_exchange;
  const QJsonObject m_ready;
  const common::Opcode m_majorOpcode;
  const QStringList m_faults;
  bool m_queued = false;
};
