#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

// The connection that carries one envelope to the server and one back. The program uses
// TLS (TlsTransport); tests put an in-process answerer in its place.
class ServerTransport {
public:
  virtual ~ServerTransport();

  // Opens the connection: 0 on success, -1 on any failure (unresolvable host, refused,
  // certificate or host name not verified, time-out).
  virtual int connect(const std::string &host, std::uint16_t port) = 0;
  // Writes the whole buffer as one write. Returns the number of bytes written; fewer than
  // asked means the connection failed or stalled.
  virtual std::size_t send(const char *data, std::size_t length) = 0;
  // Reads exactly length bytes. Returns the number read; fewer means the connection ended,
  // failed or stayed silent past the read time-out.
  virtual std::size_t receive(char *data, std::size_t length) = 0;
  // Closes the reading side, then the session and the socket. Harmless when not connected.
  virtual void close() = 0;
};

using ServerTransportFactory = std::function<std::unique_ptr<ServerTransport>()>;

// Replaces the maker of the connections of every envelope made from now on; an empty
// factory restores TLS. Meant for tests.
void setServerTransportFactory(ServerTransportFactory factory);
std::unique_ptr<ServerTransport> makeServerTransport();
