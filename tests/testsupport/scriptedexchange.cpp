/*
 * Replays a queue of outcomes in place of a server. The scripting methods append at the back and
 * execute takes from the front, so a test queues outcomes in the order its exchanges will run.
 * Each call is recorded before an outcome is chosen, which keeps a record even of an exchange that
 * throws.
 */
#include "scriptedexchange.h"

#include "network/cryptographer.h"
#include "network/serverrequest.h"

#include <QCursor>
#include <QGuiApplication>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

ScriptedExchange::~ScriptedExchange() = default;

void ScriptedExchange::answer(common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply,
                              std::int32_t replySessionId) {
  m_outcomes.push_back({ExchangeResult{true, majorErcode, minorErcode, reply}, {}, replySessionId});
}

void ScriptedExchange::fail() { m_outcomes.push_back({ExchangeResult{}, {}, -1}); }

void ScriptedExchange::loseReply() {
  ExchangeResult lost;
  lost.requestSent = true;
  m_outcomes.push_back({lost, {}, -1});
}

void ScriptedExchange::breakAfterHeader(common::Ercode majorErcode, common::Ercode minorErcode) {
  ExchangeResult broken{false, majorErcode, minorErcode, {}};
  broken.requestSent = true;
  m_outcomes.push_back({broken, {}, -1});
}

void ScriptedExchange::throwCryptoError(const std::string &step) { m_outcomes.push_back({ExchangeResult{}, step, -1}); }

ExchangeResult ScriptedExchange::execute(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                         const std::string &request) {
  const unsigned char *key = cryptographer()->key();
  // The key is raw bytes that may contain zeros, so it is copied with its explicit size.
  calls.push_back(Call{majorOpcode, minorOpcode, request,
                       std::string(reinterpret_cast<const char *>(key), Cryptographer::KeySize), sessionId(),
                       QGuiApplication::overrideCursor() != nullptr &&
                           QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor});
  if (journal) {
    journal->push_back(requestRecord(QStringLiteral("server"), majorOpcode, minorOpcode, request));
  }
  // front() on an empty deque is undefined, so one exchange more than was scripted ends here.
  if (m_outcomes.empty()) {
    throw std::logic_error("an exchange nobody scripted");
  }
  const Outcome outcome = m_outcomes.front();
  m_outcomes.pop_front();
  if (!outcome.throwText.empty()) {
    throw OpenSSLRuntimeError(outcome.throwText);
  }
  // Zero is stored too. The recorded call still shows the id from before this reply.
  if (outcome.replySessionId >= 0) {
    ServerRequest::setSessionId(outcome.replySessionId);
  }
  return outcome.result;
}
