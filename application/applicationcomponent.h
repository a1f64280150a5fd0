#pragma once

#include "gui/bus/abstractapplicationcomponent.h"
#include "connectors.h"
#include "servercomponent.h"
#include "servicerouter.h"
#include "systemrouter.h"

class ClockComponent;

// The root of the bus: on top of the bus skeleton it creates the clock and the twelve view
// managers, announces that the application has started and starts the clock; destroying it
// stops the clock.
class ApplicationComponent : public AbstractApplicationComponent<SystemConnector, SystemRouter, ServerComponent,
                                                                 ServiceConnector, ServiceRouter, ExecutiveConnector> {
  Q_OBJECT

public:
  explicit ApplicationComponent(QObject *parent = nullptr);
  ~ApplicationComponent() override;

  ClockComponent *clock() const { return m_clock; }

private:
  ClockComponent *m_clock;
};
