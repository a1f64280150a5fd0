/*
 * Answers the client's server connections inside the process: while an InProcessServer lives, the
 * transport factory makes transports that share its State, and each connect() adds a connection
 * there for tests to inspect. Sent bytes gather in that connection, the first receive() hands them
 * to the answer function, and later calls read on through the reply. WireEnvelope converts between
 * such bytes and fields, with seal() before encode() and open() after decode(). FailingRandom
 * makes OpenSSL's random generator fail while it lives.
 */
#include "inprocessserver.h"

#include "network/cryptographer.h"

#include <QtEndian>

// The failing generator replaces the library's method through the interface that OpenSSL 3
// still honours for this purpose.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/rand.h>

#include <algorithm>
#include <cstring>

namespace testsupport {

namespace {

template <typename T>
void append(QByteArray &bytes, T value) {
  // The field's type decides its width on the wire, so changing one shifts every offset that
  // decode() reads after it.
  char buffer[sizeof(T)];
  qToLittleEndian(value, buffer);
  bytes.append(buffer, sizeof(T));
}

template <typename T>
T take(const QByteArray &bytes, int offset) {
  // Nothing checks the range here: the caller must make sure that the whole value lies within the
  // bytes.
  return qFromLittleEndian<T>(bytes.constData() + offset);
}

class InProcessTransport : public ServerTransport {
public:
  explicit InProcessTransport(std::shared_ptr<InProcessServer::State> state) : m_state(std::move(state)) {}

  int connect(const std::string &host, std::uint16_t port) override {
    m_connection = std::make_shared<InProcessConnection>();
    m_connection->host = host;
    m_connection->port = port;
    m_state->connections.push_back(m_connection);
    // The attempt is already listed by now, so a refused one can be inspected too.
    if (m_state->refuse) {
      return -1;
    }
    m_connection->connected = true;
    return 0;
  }

  std::size_t send(const char *data, std::size_t length) override {
    if (!m_connection || !m_connection->connected) {
      return 0;
    }
    std::size_t accepted = length;
    // A negative limit means none. The limit holds for each call: at 10, a send of 25 bytes keeps
    // the first 10 and returns 10.
    if (m_state->writeLimit >= 0) {
      accepted = std::min(length, static_cast<std::size_t>(m_state->writeLimit));
    }
    m_connection->written.append(data, static_cast<int>(accepted));
    return accepted;
  }

  std::size_t receive(char *data, std::size_t length) override {
    if (!m_connection || !m_connection->connected) {
      return 0;
    }
    // The answer is computed once, from what was written before the first read; bytes sent later
    // do not reach it.
    if (!m_connection->answered) {
      m_connection->answered = true;
      if (m_state->answer) {
        m_connection->reply = m_state->answer(m_connection->written);
      }
    }
    // A 100-byte reply read 64 bytes at a time gives 64, then 36, then 0.
    const std::size_t left = static_cast<std::size_t>(m_connection->reply.size() - m_connection->bytesRead);
    const std::size_t count = std::min(length, left);
    std::memcpy(data, m_connection->reply.constData() + m_connection->bytesRead, count);
    m_connection->bytesRead += static_cast<int>(count);
    return count;
  }

  void close() override {
    if (m_connection) {
      m_connection->closed = true;
    }
  }

private:
  std::shared_ptr<InProcessServer::State> m_state;
  std::shared_ptr<InProcessConnection> m_connection;
};

// OpenSSL takes 1 as success, so 0 reports that no random bytes were made.
int failingBytes(unsigned char *, int) { return 0; }
int failingStatus() { return 0; }

const RAND_METHOD FailingMethod = {nullptr, failingBytes, nullptr, nullptr, failingBytes, failingStatus};

}  // namespace

QByteArray WireEnvelope::encode() const {
  QByteArray bytes;
  append(bytes, version);
  append(bytes, sessionId);
  append(bytes, fixedWord1);
  append(bytes, fixedWord2);
  append(bytes, fixedWord3);
  append(bytes, majorOpcode);
  append(bytes, minorOpcode);
  append(bytes, majorErcode);
  append(bytes, minorErcode);
  append(bytes, year);
  append(bytes, month);
  append(bytes, day);
  append(bytes, hours);
  append(bytes, minutes);
  append(bytes, seconds);
  const QByteArray *parts[5] = {&hmac, &ivec, &atag, &code, &body};
  for (int i = 0; i < 5; ++i) {
    // An override of zero or more replaces the declared length only; the part is still appended in
    // full. Declaring 11 for a 10-byte body makes bytes that decode() refuses.
    const qint64 length = lengthOverride[i] >= 0 ? lengthOverride[i] : parts[i]->size();
    append(bytes, static_cast<quint32>(length));
  }
  for (const QByteArray *part : parts) {
    bytes.append(*part);
  }
  return bytes;
}

bool WireEnvelope::decode(const QByteArray &bytes, WireEnvelope &envelope) {
  // The fixed head is twelve 4-byte fields, three 8-byte ones and five 4-byte lengths: 48 + 24 +
  // 20 = 92.
  if (bytes.size() < 92) {
    return false;
  }
  envelope.version = take<qint32>(bytes, 0);
  envelope.sessionId = take<qint32>(bytes, 4);
  envelope.fixedWord1 = take<qint32>(bytes, 8);
  envelope.fixedWord2 = take<qint32>(bytes, 12);
  envelope.fixedWord3 = take<qint32>(bytes, 16);
  envelope.majorOpcode = take<qint32>(bytes, 20);
  envelope.minorOpcode = take<qint32>(bytes, 24);
  envelope.majorErcode = take<qint32>(bytes, 28);
  envelope.minorErcode = take<qint32>(bytes, 32);
  envelope.year = take<qint32>(bytes, 36);
  envelope.month = take<qint32>(bytes, 40);
  envelope.day = take<qint32>(bytes, 44);
  envelope.hours = take<qint64>(bytes, 48);
  envelope.minutes = take<qint64>(bytes, 56);
  envelope.seconds = take<qint64>(bytes, 64);
  QByteArray *parts[5] = {&envelope.hmac, &envelope.ivec, &envelope.atag, &envelope.code, &envelope.body};
  qint64 offset = 92;
  for (int i = 0; i < 5; ++i) {
    const qint64 length = take<quint32>(bytes, 72 + 4 * i);
    // The sum is taken in 64 bits, so a huge declared length cannot wrap round. On failure the
    // envelope may already be partly filled.
    if (offset + length > bytes.size()) {
      return false;
    }
    *parts[i] = bytes.mid(static_cast<int>(offset), static_cast<int>(length));
    offset += length;
  }
  // Bytes left over after the last part also make the envelope invalid.
  return offset == bytes.size();
}

void WireEnvelope::seal(const QByteArray &key) {
  // An empty body is not encrypted, and open() accepts an empty code to match.
  if (body.isEmpty()) {
    return;
  }
  ivec.resize(16);
  atag.resize(16);
  randomBytes(reinterpret_cast<unsigned char *>(ivec.data()), 16);
  code.resize(body.size());
  aesGcmEncrypt(
      reinterpret_cast<const unsigned char *>(body.constData()), static_cast<std::size_t>(body.size()),
      reinterpret_cast<unsigned char *>(code.data()), reinterpret_cast<const unsigned char *>(key.constData()),
      reinterpret_cast<const unsigned char *>(ivec.constData()), reinterpret_cast<unsigned char *>(atag.data()));
  // Only the encrypted form is left to encode, and a second seal() changes nothing.
  body.clear();
}

bool WireEnvelope::open(const QByteArray &key) {
  if (code.isEmpty()) {
    return true;
  }
  QByteArray plain(code.size(), '\0');
  // Decryption goes to a local buffer, so body and code stay as they were when it fails.
  if (aesGcmDecrypt(reinterpret_cast<const unsigned char *>(code.constData()), static_cast<std::size_t>(code.size()),
                    reinterpret_cast<unsigned char *>(plain.data()),
                    reinterpret_cast<const unsigned char *>(key.constData()),
                    reinterpret_cast<const unsigned char *>(ivec.constData()),
                    reinterpret_cast<const unsigned char *>(atag.constData())) < 0) {
    return false;
  }
  body = plain;
  code.clear();
  return true;
}

InProcessServer::InProcessServer(Answer answer) : m_state(std::make_shared<State>()) {
  m_state->answer = std::move(answer);
  std::shared_ptr<State> state = m_state;
  // The factory holds the state itself, not the server, so a transport that outlives the server
  // still has valid state.
  setServerTransportFactory([state]() { return std::make_unique<InProcessTransport>(state); });
}

// This sets an empty factory, not the one before, so only one server should live at a time.
InProcessServer::~InProcessServer() { setServerTransportFactory(ServerTransportFactory()); }

FailingRandom::FailingRandom() { RAND_set_rand_method(&FailingMethod); }

// Null returns OpenSSL to its default method; one set earlier by other code is not restored.
FailingRandom::~FailingRandom() { RAND_set_rand_method(nullptr); }

// The explicit length keeps zero bytes inside the text, which binary messages can hold.
QByteArray bytesOf(const std::string &text) { return QByteArray(text.data(), static_cast<int>(text.size())); }

std::string stringOf(const QByteArray &bytes) {
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace testsupport
