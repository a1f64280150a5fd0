/*
 * Defines construction and destruction for the bus's three connectors and their bases. Each
 * constructor only passes its parent up the chain, so the relaying behaviour is inherited from
 * Connector.
 */
#include "connectors.h"

AbstractSystemConnector::AbstractSystemConnector(QObject *parent) : Connector(parent) {}
AbstractSystemConnector::~AbstractSystemConnector() = default;

// Adds nothing to its base here; the same holds for the service and executive pairs.
SystemConnector::SystemConnector(QObject *parent) : AbstractSystemConnector(parent) {}
SystemConnector::~SystemConnector() = default;

AbstractServiceConnector::AbstractServiceConnector(QObject *parent) : Connector(parent) {}
AbstractServiceConnector::~AbstractServiceConnector() = default;

ServiceConnector::ServiceConnector(QObject *parent) : AbstractServiceConnector(parent) {}
ServiceConnector::~ServiceConnector() = default;

AbstractExecutiveConnector::AbstractExecutiveConnector(QObject *parent) : Connector(parent) {}
AbstractExecutiveConnector::~AbstractExecutiveConnector() = default;

ExecutiveConnector::ExecutiveConnector(QObject *parent) : AbstractExecutiveConnector(parent) {}
ExecutiveConnector::~ExecutiveConnector() = default;
