#pragma once

#include "buswiring.h"
#include "component.h"
#include "connector.h"

// The root of the bus as the view managers see it: the executive connector, where the view
// windows hang, and the operation that attaches a window to it.
class AbstractApplicationComponentBase : public Component {
  Q_OBJECT

public:
  explicit AbstractApplicationComponentBase(QObject *parent = nullptr);
  ~AbstractApplicationComponentBase() override;

  Connector *executiveConnector() const { return m_executiveConnector; }

  // Connects the executive connector's events and replies to the window and the window's
  // requests to the executive connector, in this order; stops at the first connection that
  // cannot be made and reports whether all three were made.
  template <class View>
  bool attachView(View *view) const {
    return bus::attachAbove(m_executiveConnector, view);
  }

protected:
  Connector *m_executiveConnector = nullptr;
};

// The bus skeleton: creates the three connectors, the two routers and the server component as
// its children, in the order of the parameters, and wires them. The application component
// itself sits between the system and the service connector and ignores what it receives.
template <class SystemConnectorT, class SystemRouterT, class ServerComponentT, class ServiceConnectorT,
          class ServiceRouterT, class ExecutiveConnectorT>
class AbstractApplicationComponent : public AbstractApplicationComponentBase {
public:
  explicit AbstractApplicationComponent(QObject *parent = nullptr)
      : AbstractApplicationComponentBase(parent),
        m_systemConnector(new SystemConnectorT(this)),
        m_systemRouter(new SystemRouterT(this)),
        m_serverComponent(new ServerComponentT(this)),
        m_serviceConnector(new ServiceConnectorT(this)),
        m_serviceRouter(new ServiceRouterT(this)),
        m_executive(new ExecutiveConnectorT(this)) {
    m_executiveConnector = m_executive;
    // A failed wiring does not stop the next one.
    bus::wireSystemRouter(m_systemConnector, m_systemRouter, m_serviceConnector);
    bus::wireComponent(m_serviceConnector, m_serviceRouter, m_executive);
    bus::wireComponent(m_systemConnector, m_serverComponent, m_serviceConnector);
    bus::wireComponent(m_systemConnector, static_cast<AbstractApplicationComponentBase *>(this), m_serviceConnector);
  }

  SystemConnectorT *systemConnector() const { return m_systemConnector; }
  SystemRouterT *systemRouter() const { return m_systemRouter; }
  ServerComponentT *serverComponent() const { return m_serverComponent; }
  ServiceConnectorT *serviceConnector() const { return m_serviceConnector; }
  ServiceRouterT *serviceRouter() const { return m_serviceRouter; }

private:
  SystemConnectorT *m_systemConnector;
  SystemRouterT *m_systemRouter;
  ServerComponentT *m_serverComponent;
  ServiceConnectorT *m_serviceConnector;
  ServiceRouterT *m_serviceRouter;
  ExecutiveConnectorT *m_executive;
};
