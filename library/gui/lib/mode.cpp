/*
 * Keeps property assignments in lists keyed by mode and phase, and plays them onto their objects
 * when the mode switches. A mode must be registered before it can be given assignments or entered;
 * refusals are logged and leave the tables as they were. A switch finishes the old mode's list and
 * signal before the new mode's begin.
 */
#include "mode.h"

#include <ace/Log_Msg.h>

Mode::Mode(QObject *parent) : QObject(parent) {}

Mode::~Mode() = default;

void Mode::registerMode(int mode) {
  if (m_modes.contains(mode)) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("[%N:%l] %s\n"), ACE_TEXT("Mode already registered.")));
    return;
  }
  m_modes.insert(mode);
}

void Mode::registerProperty(int mode, int phase, QObject *object, const QByteArray &property, const QVariant &value) {
  if (!m_modes.contains(mode)) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("[%N:%l] %s\n"), ACE_TEXT("Unregistered mode.")));
    return;
  }
  if (object == nullptr || property.isEmpty() || !value.isValid() ||
      !object->property(property.constData()).isValid()) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("[%N:%l] %s\n"), ACE_TEXT("Invalid object or property value.")));
    return;
  }
  std::vector<Assignment> &list = m_assignments[Key(mode, phase)];
  for (const Assignment &assignment : list) {
    if (assignment.object == object && assignment.property == property) {
      ACE_ERROR((LM_WARNING, ACE_TEXT("[%N:%l] %s\n"), ACE_TEXT("Property value already registered.")));
      return;
    }
  }
  list.push_back(Assignment{object, property, value});
}

void Mode::setMode(int mode) {
  if (!m_modes.contains(mode)) {
    ACE_ERROR((LM_WARNING, ACE_TEXT("[%N:%l] %s\n"), ACE_TEXT("Unregistered mode.")));
    return;
  }
  if (m_modes.contains(m_currentMode)) {
    const int previous = m_currentMode;
    apply(previous, LeavePhase);
    emit leaveMode(previous);
  }
  // Set before the enter list runs, so a nested setMode from a property change or slot leaves this
  // mode, not the previous one.
  m_currentMode = mode;
  apply(mode, EnterPhase);
  emit enterMode(mode);
}

void Mode::apply(int mode, int phase) {
  const auto found = m_assignments.find(Key(mode, phase));
  if (found == m_assignments.end())
    return;
  // A copy: a property change may run code that registers further assignments.
  const std::vector<Assignment> list = found->second;
  // Assignments registered as A, B, C run as C, B, A: where setting one property affects another,
  // the earliest registered has the last word.
  for (auto assignment = list.rbegin(); assignment != list.rend(); ++assignment) {
    // A target destroyed before its mode table is skipped.
    if (assignment->object)
      assignment->object->setProperty(assignment->property.constData(), assignment->value);
  }
}
