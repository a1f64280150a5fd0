/*
 * Ties one server address to one transport for the channel's lifetime, refusing an unusable
 * address before the transport is asked to connect.
 */
#include "messagechannel.h"

#include <ace/Log_Msg.h>

MessageChannel::MessageChannel(std::uint16_t port, const std::string &host)
    : MessageChannel(port, host, makeServerTransport()) {}

MessageChannel::MessageChannel(std::uint16_t port, const std::string &host, std::unique_ptr<ServerTransport> transport)
    : m_port(port), m_host(host), m_transport(std::move(transport)) {}

// Runs even when connect() was not called or failed, so the transport must not be null.
MessageChannel::~MessageChannel() { m_transport->close(); }

int MessageChannel::connect() {
  if (m_host.empty() || m_port == 0) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: no server host name or port\n")));
    return -1;
  }
  return m_transport->connect(m_host, m_port) == 0 ? 0 : -1;
}
