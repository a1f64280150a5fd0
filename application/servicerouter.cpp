#include "servicerouter.h"

AbstractServiceRouter::AbstractServiceRouter(QObject *parent) : Connector(parent) {}
AbstractServiceRouter::~AbstractServiceRouter() = default;

ServiceRouter::ServiceRouter(QObject *parent) : AbstractServiceRouter(parent) {}
ServiceRouter::~ServiceRouter() = default;
