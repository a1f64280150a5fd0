#pragma once

#include "connector.h"

class AbstractServiceRouter : public Connector {
  Q_OBJECT

public:
  explicit AbstractServiceRouter(QObject *parent = nullptr);
  ~AbstractServiceRouter() override;
};

// Sits between the service connector (below) and the executive connector (above): every
// request of the views goes down through it and every reply and event comes up through it,
// before the view managers see them. For now it relays everything unchanged.
class ServiceRouter : public AbstractServiceRouter {
  Q_OBJECT

public:
  explicit ServiceRouter(QObject *parent = nullptr);
  ~ServiceRouter() override;
};
