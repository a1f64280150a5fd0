/*
 * Turns a repeating Qt timer into ClockTick events on the bus. Requests from above start and stop
 * the timer, and each timeout sends one event up.
 */
#include "clockcomponent.h"

#include <QTimer>

ClockComponent::ClockComponent(QObject *parent, int intervalMilliseconds)
    : Component(parent), m_timer(new QTimer(this)), m_interval(intervalMilliseconds) {
  m_timer->setSingleShot(false);
  // Called during construction, this runs ClockComponent's own connectTimer even if a subclass
  // overrides it.
  connectTimer();
}

ClockComponent::~ClockComponent() = default;

bool ClockComponent::isRunning() const { return m_timer->isActive(); }

int ClockComponent::interval() const { return m_interval; }

int ClockComponent::remainingTime() const { return m_timer->remainingTime(); }

void ClockComponent::connectTimer() { connect(m_timer, &QTimer::timeout, this, &ClockComponent::handleTimeout); }

void ClockComponent::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &) {
  if (majorOpcode == common::StartClock) {
    // A start while running restarts: the next tick comes a full interval from now.
    m_timer->start(m_interval);
  } else if (majorOpcode == common::StopClock) {
    // Stopping an idle timer does nothing, so StopClock needs no earlier start.
    m_timer->stop();
  }
}

void ClockComponent::handleTimeout() { emit deliverEvent(common::ClockTick, common::NoEv, std::string()); }
