#pragma once

#include "buscodes.h"

#include <cstdint>
#include <string>

// The process-wide server host name, port and session id of the exchange.
bool isValidPort(int port);  // 1024 to 65535
std::string serverHost();
void setServerHost(const std::string &host);
int serverPort();  // 0 until a valid port is set
// Stores the port only when isValidPort(port); returns isValidPort(port).
bool setServerPort(int port);
std::int32_t sessionId();
// Back to the start: no host, port 0, session id 0. For tests.
void resetServerRequestState();

// One blocking exchange with the server: one connection, one envelope each way, encrypted
// under the session key. Used once: construct, execute, read the results.
class ServerRequest {
public:
  ServerRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, std::string request);
  virtual ~ServerRequest();

  ServerRequest(const ServerRequest &) = delete;
  ServerRequest &operator=(const ServerRequest &) = delete;

  static void setSessionId(std::int32_t sessionId);

  // True when a reply arrived and decrypted (whatever its error codes say), and for
  // TerminateUserSession as soon as the request is written. False otherwise, with error
  // codes 0 and 0 when no reply header arrived or the reply did not decrypt, or the reply
  // header's codes when the reply broke off after its header. Library failures of the
  // cipher throw OpenSSLRuntimeError.
  bool execute();

  common::Ercode majorErcode() const { return m_majorErcode; }
  common::Ercode minorErcode() const { return m_minorErcode; }
  std::string reply() const { return m_reply; }
  // Whether the last execute() failed because a reply part was longer than the part limit.
  bool replyTooLong() const { return m_replyTooLong; }
  // Whether the whole request was written to the server: after a failure, the server may
  // still have carried it out.
  bool requestSent() const { return m_requestSent; }

private:
  common::Opcode m_majorOpcode;
  common::Opcode m_minorOpcode;
  std::string m_request;
  common::Ercode m_majorErcode = common::UnsetEr;
  common::Ercode m_minorErcode = common::UnsetEr;
  std::string m_reply;
  bool m_replyTooLong = false;
  bool m_requestSent = false;
};
