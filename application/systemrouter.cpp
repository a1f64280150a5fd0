/*
 * Builds and destroys a relay whose whole forwarding behaviour is inherited from Connector.
 */
#include "systemrouter.h"

AbstractSystemRouter::AbstractSystemRouter(QObject *parent) : Connector(parent) {}
AbstractSystemRouter::~AbstractSystemRouter() = default;

SystemRouter::SystemRouter(QObject *parent) : AbstractSystemRouter(parent) {}
SystemRouter::~SystemRouter() = default;
