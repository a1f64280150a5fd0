/*
 * Chooses the transport for each new connection: the replaceable factory's product if one is set,
 * otherwise TLS.
 */
#include "servertransport.h"

#include "tlstransport.h"

namespace {

ServerTransportFactory &transportFactory() {
  // Built on first use, so it is ready even during static initialisation.
  static ServerTransportFactory factory;
  return factory;
}

}  // namespace

ServerTransport::~ServerTransport() = default;

void setServerTransportFactory(ServerTransportFactory factory) { transportFactory() = std::move(factory); }

std::unique_ptr<ServerTransport> makeServerTransport() {
  const ServerTransportFactory &factory = transportFactory();
  if (factory) {
    return factory();
  }
  return std::make_unique<TlsTransport>();
}
