#pragma once

#include <cstdint>
#include <string>

// Who is logged on: the user's id (0 when nobody is), the user-name digest the logon
// request carried (never the clear name), the password verifier and the audit flags.
// Reached through registry(); tests reset it with
// ACE_Singleton<Registry, ACE_Null_Mutex>::close().
class Registry {
public:
  Registry() = default;
  virtual ~Registry();

  std::uint32_t userId() const { return m_userId; }
  void setUserId(std::uint32_t userId);

  std::string userName() const { return m_userName; }
  void setUserName(const std::string &userName);

  std::string password() const { return m_password; }
  void setPassword(const std::string &password);

  std::uint32_t audits() const { return m_audits; }
  void setAudits(std::uint32_t audits);

  // Back to nobody logged on, every kept TLS session forgotten; the audit flags stay.
  void clear();

private:
  std::uint32_t m_userId = 0;
  std::string m_userName;
  std::string m_password;
  std::uint32_t m_audits = 0;
};

// The process's registry (an ACE singleton; tests reset it with
// ACE_Singleton<Registry, ACE_Null_Mutex>::close()).
Registry *registry();
