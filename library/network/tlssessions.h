#pragma once

#include <openssl/ssl.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>

// The TLS session of the last full handshake with each server (host name and port), kept in
// memory only, so that the next connection to the same server resumes it instead of making
// the whole handshake again. A TLS 1.3 session resumes once, so each resumed connection's
// new ticket takes its place: it carries on the same session and the chain verified at that
// full handshake. A session is never offered to another server; clearing the session
// registry (log-off) forgets every one. Reached through instance().
class TlsSessions {
public:
  static TlsSessions &instance();

  TlsSessions(const TlsSessions &) = delete;
  TlsSessions &operator=(const TlsSessions &) = delete;

  // Keeps the session for the server, in place of the one kept before; takes over the
  // caller's reference.
  void keep(const std::string &host, std::uint16_t port, SSL_SESSION *session);
  // The session kept for exactly this host name and port, or null. The reference stays here.
  SSL_SESSION *find(const std::string &host, std::uint16_t port) const;
  void forget(const std::string &host, std::uint16_t port);
  void clear();

private:
  TlsSessions();
  ~TlsSessions();

  struct Free {
    void operator()(SSL_SESSION *session) const;
  };
  std::map<std::pair<std::string, std::uint16_t>, std::unique_ptr<SSL_SESSION, Free>> m_sessions;
};
