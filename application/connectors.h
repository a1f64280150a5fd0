#pragma once

#include "gui/bus/connector.h"

// The three relays of the bus, from the bottom up: the system connector (the server side and
// the clock), the service connector (between the server side and the service router with the
// view managers) and the executive connector (the view managers and the view windows).

class AbstractSystemConnector : public Connector {
  Q_OBJECT

public:
  explicit AbstractSystemConnector(QObject *parent = nullptr);
  ~AbstractSystemConnector() override;
};

class SystemConnector : public AbstractSystemConnector {
  Q_OBJECT

public:
  explicit SystemConnector(QObject *parent = nullptr);
  ~SystemConnector() override;
};

class AbstractServiceConnector : public Connector {
  Q_OBJECT

public:
  explicit AbstractServiceConnector(QObject *parent = nullptr);
  ~AbstractServiceConnector() override;
};

class ServiceConnector : public AbstractServiceConnector {
  Q_OBJECT

public:
  explicit ServiceConnector(QObject *parent = nullptr);
  ~ServiceConnector() override;
};

class AbstractExecutiveConnector : public Connector {
  Q_OBJECT

public:
  explicit AbstractExecutiveConnector(QObject *parent = nullptr);
  ~AbstractExecutiveConnector() override;
};

class ExecutiveConnector : public AbstractExecutiveConnector {
  Q_OBJECT

public:
  explicit ExecutiveConnector(QObject *parent = nullptr);
  ~ExecutiveConnector() override;
};
