/*
 * Builds the untyped base; m_executiveConnector stays null until a derived constructor sets it.
 */
#include "abstractapplicationcomponent.h"

AbstractApplicationComponentBase::AbstractApplicationComponentBase(QObject *parent) : Component(parent) {}

AbstractApplicationComponentBase::~AbstractApplicationComponentBase() = default;
