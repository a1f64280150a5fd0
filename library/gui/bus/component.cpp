/*
 * A message that reaches one of these empty receivers ends there: nothing is emitted, so passing
 * it on is left to an override.
 */
#include "component.h"

IComponent::~IComponent() = default;

Component::Component(QObject *parent) : QObject(parent) {}

Component::~Component() = default;

void Component::receiveEvent(common::Evcode, common::Evcode, const std::string &) {}

void Component::receiveReply(common::Opcode, common::Opcode, const std::string &, common::Ercode, common::Ercode,
                             const std::string &) {}

void Component::receiveRequest(common::Opcode, common::Opcode, const std::string &) {}
