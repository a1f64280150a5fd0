/*
 * Runs one request and its reply, taking the host, port and session id from variables shared by
 * the whole process. The request is encrypted before the connection is opened, and a reply is
 * awaited for every opcode but TerminateUserSession. On success the envelope's session id is
 * stored, so the next request carries it.
 */
#include "serverrequest.h"

#include "cryptographer.h"
#include "message.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <utility>

namespace {

std::string g_serverHost;
int g_serverPort = 0;
std::int32_t g_sessionId = 0;

}  // namespace

bool isValidPort(int port) { return port >= 1024 && port <= 65535; }

std::string serverHost() { return g_serverHost; }

void setServerHost(const std::string &host) {
  if (host != g_serverHost) {
    g_serverHost = host;
  }
}

int serverPort() { return g_serverPort; }

bool setServerPort(int port) {
  // A refused port leaves the earlier one in place: after 8443, passing 80 returns false and
  // serverPort() still gives 8443.
  if (!isValidPort(port)) {
    return false;
  }
  g_serverPort = port;
  return true;
}

std::int32_t sessionId() { return g_sessionId; }

void resetServerRequestState() {
  g_serverHost.clear();
  g_serverPort = 0;
  g_sessionId = 0;
}

ServerRequest::ServerRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, std::string request)
    : m_majorOpcode(majorOpcode), m_minorOpcode(minorOpcode), m_request(std::move(request)) {}

ServerRequest::~ServerRequest() = default;

void ServerRequest::setSessionId(std::int32_t sessionId) { g_sessionId = sessionId; }

bool ServerRequest::execute() {
  // The envelope, and with it the connection, ends with this scope.
  Message message(static_cast<std::uint16_t>(g_serverPort & 0xffff), g_serverHost);
  message.setMajorOpcode(m_majorOpcode);
  message.setMinorOpcode(m_minorOpcode);
  message.setSessionId(g_sessionId);
  message.MessageBody::setText(m_request);

  Cryptographer *cryptographer = ::cryptographer();
  // Done before connect(), so an exception from the cipher leaves with no connection opened and
  // m_requestSent still false.
  message.encrypt(cryptographer->key());

  m_requestSent = message.connect() == 0 && message.send() != -1;
  // When this request could not be sent, control skips the receiving branch and reaches the common
  // failure code at the end.
  if (m_majorOpcode == common::TerminateUserSession) {
    // Sent without waiting for a reply.
    if (m_requestSent) {
      m_majorErcode = common::NoEr;
      m_minorErcode = common::NoEr;
      g_sessionId = message.sessionId();
      return true;
    }
  } else if (m_requestSent && message.receive() == 0) {
    // A result of 0 counts as failure too. Returning here keeps the stored session id unchanged by
    // a reply that did not decrypt.
    if (message.decrypt(cryptographer->key()) <= 0) {
      ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the reply to opcode %d did not decrypt\n"), int(m_majorOpcode)));
      return false;
    }
    m_majorErcode = message.majorErcode();
    m_minorErcode = message.minorErcode();
    g_sessionId = message.sessionId();
    m_reply = message.MessageBody::takeText();
    return true;
  }

  // 0 and 0 unless a reply header was read before the failure.
  m_replyTooLong = message.refusedPartLength() != 0;
  m_majorErcode = message.majorErcode();
  m_minorErcode = message.minorErcode();
  return false;
}
