#pragma once

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QVariant>

#include <map>
#include <utility>
#include <vector>

// The declarative state of a window or widget. The owner registers mode numbers and, per mode,
// property assignments on its child objects ("enabled", "checked", ...); setMode applies a
// mode's assignments in one step and announces the switch. Owners never enable or disable
// their controls one by one.
class Mode : public QObject {
  Q_OBJECT

public:
  // When an assignment list applies.
  enum Phase { EnterPhase = 0, LeavePhase = 1 };

  explicit Mode(QObject *parent = nullptr);
  ~Mode() override;

  void registerMode(int mode);
  // Adds one assignment; refused (and logged) for an unregistered mode, a null object, an
  // empty property name, an invalid value, a property the object does not have, or an object
  // and property already registered under the same mode and phase.
  void registerProperty(int mode, int phase, QObject *object, const QByteArray &property, const QVariant &value);

public slots:
  // Leaves the current mode (its leave list, then leaveMode) and enters the new one (its
  // enter list, then enterMode). An unregistered mode is logged and changes nothing.
  void setMode(int mode);

signals:
  void enterMode(int mode);
  void leaveMode(int mode);

private:
  struct Assignment {
    QPointer<QObject> object;
    QByteArray property;
    QVariant value;
  };
  using Key = std::pair<int, int>;  // (mode, phase)

  void apply(int mode, int phase);

  int m_currentMode = -1;
  QSet<int> m_modes;
  // In registration order; applied and read back newest first.
  std::map<Key, std::vector<Assignment>> m_assignments;
};
