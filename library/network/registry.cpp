/*
 * Holds the logged-on user's values in one process-wide object, and overwrites the characters of
 * both strings when the registry is cleared or destroyed.
 */
#include "registry.h"

#include "tlssessions.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <openssl/crypto.h>

namespace {

void wipe(std::string &text) {
  if (!text.empty()) {
    // A plain memset could be optimised away, as the bytes are not read again. This must precede
    // clear(), which sets the size to 0 and would leave nothing to overwrite.
    OPENSSL_cleanse(&text[0], text.size());
  }
  text.clear();
}

}  // namespace

Registry::~Registry() {
  wipe(m_userName);
  wipe(m_password);
}

void Registry::setUserId(std::uint32_t userId) {
  if (userId != m_userId) {
    m_userId = userId;
  }
}

void Registry::setUserName(const std::string &userName) {
  // Comparing first also makes passing the registry's own string back a no-op.
  if (userName != m_userName) {
    m_userName = userName;
  }
}

void Registry::setPassword(const std::string &password) {
  if (password != m_password) {
    m_password = password;
  }
}

void Registry::setAudits(std::uint32_t audits) {
  if (audits != m_audits) {
    m_audits = audits;
  }
}

void Registry::clear() {
  // The next user starts with full handshakes.
  TlsSessions::instance().clear();
  m_userId = 0;
  wipe(m_userName);
  wipe(m_password);
}

Registry *registry() { return ACE_Singleton<Registry, ACE_Null_Mutex>::instance(); }
