#pragma once

#include "servertransport.h"

#include <ace/SSL/SSL_SOCK_Connector.h>
#include <ace/SSL/SSL_SOCK_Stream.h>

#include <memory>

// A TLS client connection on ACE_SSL over the process-wide TLS context. The context
// verifies the peer's chain against the system's trusted roots (SSL_CERT_FILE and
// SSL_CERT_DIR are honoured), offers TLS 1.2 and later only, and each connection checks
// that the certificate is issued for the host name (or IP address) it was opened for.
class TlsTransport : public ServerTransport {
public:
  TlsTransport();
  ~TlsTransport() override;

  int connect(const std::string &host, std::uint16_t port) override;
  std::size_t send(const char *data, std::size_t length) override;
  std::size_t receive(char *data, std::size_t length) override;
  void close() override;

private:
  bool prepareStream(const std::string &host);

  ACE_SSL_SOCK_Connector m_connector;
  std::unique_ptr<ACE_SSL_SOCK_Stream> m_stream;
  bool m_connected = false;
};
