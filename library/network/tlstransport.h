#pragma once

#include "servertransport.h"

#include <ace/SSL/SSL_SOCK_Stream.h>
#include <ace/Time_Value.h>

#include <memory>
#include <string>

// A TLS client connection on ACE_SSL over the process-wide TLS context. The context
// verifies the peer's chain against the system's trusted roots (SSL_CERT_FILE and
// SSL_CERT_DIR are honoured) and offers TLS 1.2 and later only; each connection checks that
// the certificate names the host name (or IP address) it was opened for in its subject
// alternative names. The socket sends without delay (no Nagle). A connection to a server
// offers the session kept from the last full handshake with it (TlsSessions); a resumed
// session's chain and name are verified again before the connection is used. A handshake
// that fails is logged with the TLS library's own reason, or "timed out".
//
// One deadline, the exchange time-out, bounds everything from connect() on: connecting, the
// handshake, sending and receiving all end when it passes, however the peer trickles its
// bytes. Within it, connecting is bounded by the connect time-out and each wait for the peer
// while sending or receiving by the read time-out.
class TlsTransport : public ServerTransport {
public:
  TlsTransport();
  ~TlsTransport() override;

  int connect(const std::string &host, std::uint16_t port) override;
  std::size_t send(const char *data, std::size_t length) override;
  std::size_t receive(char *data, std::size_t length) override;
  void close() override;

  // The host name and port the connection was opened for.
  const std::string &host() const { return m_host; }
  std::uint16_t port() const { return m_port; }

private:
  bool prepareStream();
  // After a completed handshake: false, with the reason, when the peer must not be used.
  bool acceptPeer(std::string &reason);
  // Waits until the TLS layer can go on after the error it reported for the last read or
  // write, at most the read time-out and never past the deadline; false when it cannot.
  bool waitToRetry(int sslError);
  // Sends or receives exactly length bytes unless the connection fails or runs out of time;
  // returns the count moved.
  std::size_t transfer(char *data, std::size_t length, bool sending);

  std::unique_ptr<ACE_SSL_SOCK_Stream> m_stream;
  std::string m_host;
  std::uint16_t m_port = 0;
  ACE_Time_Value m_deadline;
  bool m_connected = false;
  bool m_deadlineLogged = false;
};
