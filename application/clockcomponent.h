#pragma once

#include "gui/bus/component.h"

class QTimer;

// The bus's time source: between StartClock and StopClock it sends a ClockTick event up once
// per interval (a minute in the program).
class ClockComponent : public Component {
  Q_OBJECT

public:
  static constexpr int TickInterval = 60000;  // milliseconds

  // Tests pass a shorter interval.
  explicit ClockComponent(QObject *parent = nullptr, int intervalMilliseconds = TickInterval);
  ~ClockComponent() override;

  bool isRunning() const;
  int interval() const;
  // Milliseconds until the next tick, -1 when stopped.
  int remainingTime() const;

  virtual void connectTimer();

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;
  void handleTimeout();

private:
  QTimer *m_timer;
  int m_interval;
};
