#include "tlssessions.h"

TlsSessions &TlsSessions::instance() {
  static TlsSessions sessions;
  return sessions;
}

TlsSessions::TlsSessions() {
  // The library's own clean-up at exit must come after this object's: initialising it first
  // registers that clean-up first, so it runs last.
  OPENSSL_init_ssl(0, nullptr);
}

TlsSessions::~TlsSessions() = default;

void TlsSessions::Free::operator()(SSL_SESSION *session) const { SSL_SESSION_free(session); }

void TlsSessions::keep(const std::string &host, std::uint16_t port, SSL_SESSION *session) {
  m_sessions[std::make_pair(host, port)].reset(session);
}

SSL_SESSION *TlsSessions::find(const std::string &host, std::uint16_t port) const {
  const auto found = m_sessions.find(std::make_pair(host, port));
  return found == m_sessions.end() ? nullptr : found->second.get();
}

void TlsSessions::forget(const std::string &host, std::uint16_t port) { m_sessions.erase(std::make_pair(host, port)); }

void TlsSessions::clear() { m_sessions.clear(); }
