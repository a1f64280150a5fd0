#pragma once

#include "gui/bus/connector.h"

class AbstractSystemRouter : public Connector {
  Q_OBJECT

public:
  explicit AbstractSystemRouter(QObject *parent = nullptr);
  ~AbstractSystemRouter() override;
};

// Relays between the system connector (below) and the service connector (above), requests
// downwards, replies and events upwards; it adds nothing to the relay.
class SystemRouter : public AbstractSystemRouter {
  Q_OBJECT

public:
  explicit SystemRouter(QObject *parent = nullptr);
  ~SystemRouter() override;
};
