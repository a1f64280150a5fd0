#pragma once

#include "gui/bus/connector.h"

class AbstractServiceRouter : public Connector {
  Q_OBJECT

public:
  explicit AbstractServiceRouter(QObject *parent = nullptr);
  ~AbstractServiceRouter() override;
};

// Sits between the service connector (below) and the executive connector (above): every
// request of the views goes down through it and every reply and event comes up through it,
// before the view managers see them. It is where the audit trail is made: a local audit
// request becomes a LogLine event and goes no further; an audited reply is preceded by its
// LogLine event; the reply of a logon tagged RenewSession (the server component's, to carry
// on after the server forgot the session) is audited and goes no further. Everything else
// passes unchanged.
class ServiceRouter : public AbstractServiceRouter {
  Q_OBJECT

public:
  explicit ServiceRouter(QObject *parent = nullptr);
  ~ServiceRouter() override;

public slots:
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;
};
