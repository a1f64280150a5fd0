#pragma once

// Shared fixtures of the network tests: an envelope codec written from the wire layout
// (independent of the client's own), a server answered in-process, and a random generator
// that fails on demand.

#include "network/servertransport.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace testsupport {

// One envelope as the bytes on the wire. Lengths follow the parts unless overridden.
struct WireEnvelope {
  std::int32_t version = 1;
  std::int32_t sessionId = 0;
  std::int32_t fixedWord1 = 0;
  std::int32_t fixedWord2 = 1000;
  std::int32_t fixedWord3 = 1;
  std::int32_t majorOpcode = 0;
  std::int32_t minorOpcode = 0;
  std::int32_t majorErcode = 0;
  std::int32_t minorErcode = 0;
  std::int32_t year = 2024;
  std::int32_t month = 1;
  std::int32_t day = 1;
  std::int64_t hours = 0;
  std::int64_t minutes = 0;
  std::int64_t seconds = 0;
  QByteArray hmac;
  QByteArray ivec = QByteArray(16, '\0');
  QByteArray atag = QByteArray(16, '\0');
  QByteArray code;
  QByteArray body;
  // Header lengths that differ from the parts (for malformed replies); -1 keeps the part's.
  qint64 lengthOverride[5] = {-1, -1, -1, -1, -1};

  QByteArray encode() const;
  // Decodes a whole envelope; false when the bytes do not hold exactly one.
  static bool decode(const QByteArray &bytes, WireEnvelope &envelope);

  // Body into code under the key with a random IV (nothing for an empty body).
  void seal(const QByteArray &key);
  // Code into body; false when the tag does not verify.
  bool open(const QByteArray &key);
};

// One connection an envelope made, as the in-process server saw it.
struct InProcessConnection {
  std::string host;
  std::uint16_t port = 0;
  bool connected = false;
  bool closed = false;
  QByteArray written;  // what the client sent
  QByteArray reply;    // what the server answered, once the client began to read
  bool answered = false;
  int bytesRead = 0;  // how much of the reply the client took
};

// While alive, every envelope connects to this server instead of over TLS. The answer is
// asked for when the client first reads, with everything the client has written.
class InProcessServer {
public:
  using Answer = std::function<QByteArray(const QByteArray &request)>;

  explicit InProcessServer(Answer answer = Answer());
  ~InProcessServer();

  void setAnswer(Answer answer) { m_state->answer = std::move(answer); }
  void setRefuseConnections(bool refuse) { m_state->refuse = refuse; }
  // The client's writes are cut after this many bytes (-1: no limit).
  void setWriteLimit(int limit) { m_state->writeLimit = limit; }

  const std::vector<std::shared_ptr<InProcessConnection>> &connections() const { return m_state->connections; }

  struct State {
    Answer answer;
    bool refuse = false;
    int writeLimit = -1;
    std::vector<std::shared_ptr<InProcessConnection>> connections;
  };

private:
  std::shared_ptr<State> m_state;
};

// While alive, the crypto library's random generator fails.
class FailingRandom {
public:
  FailingRandom();
  ~FailingRandom();
};

QByteArray bytesOf(const std::string &text);
std::string stringOf(const QByteArray &bytes);

}  // namespace testsupport
