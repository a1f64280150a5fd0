#pragma once

#include "servertransport.h"

#include <cstdint>
#include <memory>
#include <string>

// The connection of one envelope: the server's host name and port and the transport that
// reaches it (TLS unless a test has put another in its place). Nothing is connected until
// connect(); destroying the channel closes the connection.
class MessageChannel {
public:
  MessageChannel(std::uint16_t port, const std::string &host);
  MessageChannel(std::uint16_t port, const std::string &host, std::unique_ptr<ServerTransport> transport);
  virtual ~MessageChannel();

  MessageChannel(const MessageChannel &) = delete;
  MessageChannel &operator=(const MessageChannel &) = delete;

  // 0 on success; -1 for an empty host, port 0 or any failure of the transport.
  int connect();

  std::uint16_t port() const { return m_port; }
  const std::string &host() const { return m_host; }

protected:
  ServerTransport &transport() { return *m_transport; }

private:
  std::uint16_t m_port;
  std::string m_host;
  std::unique_ptr<ServerTransport> m_transport;
};
