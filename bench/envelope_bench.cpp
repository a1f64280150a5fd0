// Throughput of sealing and opening envelope bodies against raw EVP AES-128-GCM on the same
// buffers, and the time of one exchange (with a full handshake and resumed) against the best
// bare TLS client (TCP_NODELAY, verified full handshake, connect-send-receive-close) with the
// same server.
//
//   envelope_bench [STATE_DIR]
//
// STATE_DIR (or $DEVSERVER_STATE) is the folder of a running stand-in server (ready.json);
// without it only the first table is printed.

#include "network/message.h"
#include "network/networksettings.h"
#include "network/serverrequest.h"
#include "network/tlssessions.h"

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Gives the floor that sealing and opening are measured against. GCM output is as long as its
// input, so callers pass an out buffer of n bytes and a 16-byte tag. The IV length stays at the
// GCM default of 12, so only the first 12 of the caller's 16 bytes are read.
struct RawGcm {
  static void encrypt(const unsigned char *in, std::size_t n, unsigned char *out, const unsigned char *key,
                      const unsigned char *iv, unsigned char *tag) {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_gcm(), nullptr, key, iv);
    EVP_EncryptUpdate(ctx, out, &len, in, static_cast<int>(n));
    // In GCM this writes no further bytes but completes the tag, so the tag can be fetched only
    // after it.
    EVP_EncryptFinal_ex(ctx, out + len, &len);
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, 16, tag);
    EVP_CIPHER_CTX_free(ctx);
  }
  static bool decrypt(const unsigned char *in, std::size_t n, unsigned char *out, const unsigned char *key,
                      const unsigned char *iv, unsigned char *tag) {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    EVP_DecryptInit_ex(ctx, EVP_aes_128_gcm(), nullptr, key, iv);
    EVP_DecryptUpdate(ctx, out, &len, in, static_cast<int>(n));
    // The expected tag has to be in place before the final call, which compares it with the
    // computed one.
    EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_TAG, 16, tag);
    const bool ok = EVP_DecryptFinal_ex(ctx, out + len, &len) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok;
  }
};

// Best of several rounds of the total time of `iterations` calls of `timed`, each preceded
// by an untimed `prepare`.
template <typename Prepare, typename Timed>
double bestRound(int rounds, int iterations, Prepare prepare, Timed timed) {
  // Larger than any real total, so the first round always replaces it.
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    Clock::duration total{};
    for (int i = 0; i < iterations; ++i) {
      prepare();
      // The clock starts after prepare has returned, so refilling a message is not counted.
      const auto start = Clock::now();
      timed();
      total += Clock::now() - start;
    }
    best = std::min(best, seconds(total));
  }
  return best;
}

void cipherTable() {
  std::printf("Sealing and opening bodies (MB/s; best of 5 rounds; raw EVP makes a context per call too)\n");
  std::printf("%10s %10s %10s %7s %10s %10s %7s\n", "size", "raw enc", "seal", "ratio", "raw dec", "open", "ratio");
  unsigned char key[16];
  RAND_bytes(key, sizeof key);
  for (std::size_t size : {std::size_t(1) << 10, std::size_t(1) << 12, std::size_t(1) << 14, std::size_t(1) << 16,
                           std::size_t(1) << 18, std::size_t(1) << 20, std::size_t(1) << 22, std::size_t(1) << 23}) {
    // Each round handles about 64 MiB whatever the size: 1 KiB gives 65536 calls, 1 MiB gives 64,
    // and 8 MiB gives 8, which is also the lower limit.
    const int iterations = static_cast<int>(std::max<std::size_t>(8, (std::size_t(64) << 20) / size));
    std::string body(size, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(&body[0]), static_cast<int>(size));
    std::vector<unsigned char> out(size), back(size);
    unsigned char iv[16] = {}, tag[16];
    RAND_bytes(iv, sizeof iv);

    const double rawEnc = bestRound(
        5, iterations, [] {},
        [&] { RawGcm::encrypt(reinterpret_cast<const unsigned char *>(body.data()), size, out.data(), key, iv, tag); });
    // Works on the ciphertext and tag that the last raw encryption left in out and tag, so it has
    // to follow that measurement with the same key and iv.
    const double rawDec = bestRound(
        5, iterations, [] {}, [&] { RawGcm::decrypt(out.data(), size, back.data(), key, iv, tag); });

    Message sealer(4433, "localhost");
    // The body is set afresh before each call, outside the timed part, so every call seals the
    // same plaintext.
    const double seal = bestRound(
        5, iterations, [&] { sealer.MessageBody::setText(body); }, [&] { sealer.encrypt(key); });

    // A sealed reply to open again and again.
    Message reply(4433, "localhost");
    reply.MessageBody::setText(body);
    reply.encrypt(key);
    const std::string code = reply.MessageCode::text();
    Message opener(4433, "localhost");
    // The opener needs the IV and tag made when the reply was sealed. They are copied once, while
    // the ciphertext is set again before each timed call.
    std::memcpy(opener.MessageIvec::data(), reply.MessageIvec::data(), 16);
    std::memcpy(opener.MessageAtag::data(), reply.MessageAtag::data(), 16);
    const double open = bestRound(
        5, iterations, [&] { opener.MessageCode::setText(code); },
        [&] {
          // A result of zero or less counts as failure and ends the program, so the time of a
          // failed open never reaches the table.
          if (opener.decrypt(key) <= 0) {
            std::abort();
          }
        });

    // Megabytes of 10^6 bytes handled in one round: 1024 bytes times 65536 calls is 67.1. The
    // ratios below divide raw time by envelope time, so 0.50 means the envelope takes twice as
    // long.
    const double mb = double(size) * iterations / 1e6;
    std::printf("%10zu %10.0f %10.0f %7.2f %10.0f %10.0f %7.2f\n", size, mb / rawEnc, mb / seal, rawEnc / seal,
                mb / rawDec, mb / open, rawDec / open);
  }
}

// The best bare client: connect, TCP_NODELAY, verified TLS handshake (resuming the session
// given, if any), one write, read one reply envelope, close.
class BareTls {
public:
  BareTls(const std::string &caFile, int port) : m_port(port) {
    m_ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
    SSL_CTX_load_verify_locations(m_ctx, caFile.c_str(), nullptr);
    // With peer verification on, the handshake fails unless the server's certificate chains to the
    // CA file loaded above.
    SSL_CTX_set_verify(m_ctx, SSL_VERIFY_PEER, nullptr);
    // The context stores no sessions itself; roundTrip keeps the one it wants in m_session.
    SSL_CTX_set_session_cache_mode(m_ctx, SSL_SESS_CACHE_CLIENT | SSL_SESS_CACHE_NO_INTERNAL_STORE);
  }
  ~BareTls() {
    // Freeing a null session does nothing, so a client that never resumed needs no check here.
    SSL_SESSION_free(m_session);
    SSL_CTX_free(m_ctx);
  }

  // With resume, offers the session of the previous round trip and keeps the new one.
  bool roundTrip(const std::string &request, bool resume) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    SSL *ssl = SSL_new(m_ctx);
    SSL_set_fd(ssl, fd);
    SSL_set_tlsext_host_name(ssl, "localhost");
    SSL_set1_host(ssl, "localhost");
    // The first call with resume has no session yet and makes a full handshake. The session must
    // be set before SSL_connect to be offered.
    if (resume && m_session != nullptr) {
      SSL_set_session(ssl, m_session);
    }
    ok = ok && SSL_connect(ssl) == 1;
    ok = ok && SSL_write(ssl, request.data(), static_cast<int>(request.size())) == int(request.size());
    // The reply header is 92 bytes and ends with five 32-bit part lengths at offsets 72, 76, 80,
    // 84 and 88, read in the host's byte order. Their sum is the number of bytes still to come.
    unsigned char header[92];
    ok = ok && readAll(ssl, header, sizeof header);
    if (ok) {
      std::size_t rest = 0;
      for (int i = 0; i < 5; ++i) {
        uint32_t length;
        std::memcpy(&length, header + 72 + 4 * static_cast<std::size_t>(i), 4);
        rest += length;
      }
      std::vector<unsigned char> parts(rest);
      ok = readAll(ssl, parts.data(), rest);
    }
    if (ok && resume) {
      // The session is taken only after the reply is read, because TLS 1.3 servers send their
      // tickets after the handshake. The old reference is released first, and SSL_get1_session
      // hands over a new one that this object owns.
      SSL_SESSION_free(m_session);
      m_session = SSL_get1_session(ssl);
    }
    SSL_shutdown(ssl);
    // SSL_set_fd leaves the descriptor with the caller, so it is closed separately afterwards.
    SSL_free(ssl);
    ::close(fd);
    return ok;
  }

private:
  // SSL_read may return less than asked for, at most one record at a time, so it is repeated until
  // length bytes are in. A closed connection or an error gives false; a length of zero succeeds
  // without reading.
  static bool readAll(SSL *ssl, unsigned char *buffer, std::size_t length) {
    std::size_t done = 0;
    while (done < length) {
      const int n = SSL_read(ssl, buffer + done, static_cast<int>(length - done));
      if (n <= 0) {
        return false;
      }
      done += static_cast<std::size_t>(n);
    }
    return true;
  }

  SSL_CTX *m_ctx;
  SSL_SESSION *m_session = nullptr;
  int m_port;
};

// Sorts its own copy, so the caller's order is kept. The list must not be empty; with 300 values
// it returns index 150, the upper of the two middle ones.
double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// One line to the stand-in server's control port, its one-line answer back.
std::string control(int port, const std::string &command) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
  std::string answer;
  if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0) {
    const std::string line = command + "\n";
    if (::write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size())) {
      char c = 0;
      while (::read(fd, &c, 1) == 1 && c != '\n') {
        answer += c;
      }
    }
  }
  ::close(fd);
  return answer;
}

// The main listener's resumed handshakes so far, or -1.
int resumedHandshakes(int controlPort) {
  int completed = 0, failed = 0, resumed = -1;
  if (std::sscanf(control(controlPort, "handshakes port").c_str(), "ok %d %d %d", &completed, &failed, &resumed) != 3) {
    return -1;
  }
  return resumed;
}

void exchangeTable(const QString &stateDir) {
  QFile readyFile(stateDir + QStringLiteral("/ready.json"));
  if (!readyFile.open(QIODevice::ReadOnly)) {
    std::printf("\nno stand-in server at %s: exchange not measured\n", qPrintable(stateDir));
    return;
  }
  const QJsonObject ready = QJsonDocument::fromJson(readyFile.readAll()).object();
  const std::string ca = ready.value(QStringLiteral("ca")).toString().toStdString();
  const int port = ready.value(QStringLiteral("port")).toInt();
  const int controlPort = ready.value(QStringLiteral("control_port")).toInt();
  // Names the CA file for OpenSSL's default verify paths, before the first exchange is made.
  setenv("SSL_CERT_FILE", ca.c_str(), 1);
  setServerHost("localhost");
  setServerPort(port);

  // A select under a session the server does not know: answered at once with an error code.
  const std::string request(200, 'r');
  // The same session number goes into the prepared message below, so both clients send the same
  // kind of request.
  ServerRequest::setSessionId(12345);
  Message prepared(static_cast<uint16_t>(port), "localhost");
  prepared.setMajorOpcode(common::SelectUser);
  prepared.setMinorOpcode(common::NoOp);
  prepared.setSessionId(12345);
  prepared.MessageBody::setText(request);
  unsigned char zero[16] = {};
  prepared.encrypt(zero);
  // Encoded once and sent unchanged by the bare clients, so their times hold no sealing or
  // opening, while each ServerRequest is built anew inside the timed part.
  const std::string wire = prepared.encode();

  // Two clients are kept apart: this one is never asked to resume, so its handshakes stay full,
  // while the other carries its session from trip to trip.
  BareTls bare(ca, port);
  BareTls bareResuming(ca, port);
  // Clearing the stored sessions first forces a full handshake. A call with resume set relies on
  // an earlier exchange having left a session behind.
  auto exchangeOnce = [&](bool resume) {
    if (!resume) {
      TlsSessions::instance().clear();
    }
    ServerRequest exchange(common::SelectUser, common::NoOp, request);
    return exchange.execute();
  };
  // Each exchange starts on a settled server: the stand-in's threads of the previous one
  // have finished, as between two actions of a user.
  auto timed = [](auto &&work, std::vector<double> &times, int &failures) {
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    const auto start = Clock::now();
    // A failed trip is counted, but its time still goes into the list.
    failures += work() ? 0 : 1;
    times.push_back(seconds(Clock::now() - start) * 1e3);
  };

  const int iterations = 300;
  // Also leaves the resuming client with a session, so its first timed trip can already offer one.
  for (int i = 0; i < 20; ++i) {  // warm-up
    exchangeOnce(false);
    exchangeOnce(true);
    bare.roundTrip(wire, false);
    bareResuming.roundTrip(wire, true);
  }
  std::vector<double> bareFull, bareResumed, full, resumed;
  int failures = 0;
  // Read after the warm-up, so that the difference taken later covers the timed loop alone.
  const int resumedBefore = resumedHandshakes(controlPort);
  // Taking the four measures in turn spreads any drift of the machine over all of them. The full
  // exchange comes before the resumed one, which needs a session made after the clearing.
  for (int i = 0; i < iterations; ++i) {
    timed([&] { return bare.roundTrip(wire, false); }, bareFull, failures);
    timed([&] { return exchangeOnce(false); }, full, failures);
    timed([&] { return exchangeOnce(true); }, resumed, failures);
    timed([&] { return bareResuming.roundTrip(wire, true); }, bareResumed, failures);
  }
  // Stays negative if either query fails: a failed second one gives -1 minus a count of at least
  // 0. The line about resumed handshakes is then left out.
  const int resumedCount = resumedBefore < 0 ? -1 : resumedHandshakes(controlPort) - resumedBefore;

  const double floor = median(bareFull);
  std::printf("\nOne exchange with the stand-in server (%d of each, interleaved; median ms)\n", iterations);
  std::printf("%-44s %9s %9s %7s %9s %5s\n", "measure", "time", "floor", "ratio", "target", "met");
  auto row = [](const char *measure, double time, double floorTime, const char *target, bool met) {
    std::printf("%-44s %9.3f %9.3f %7.2f %9s %5s\n", measure, time, floorTime, time / floorTime, target,
                met ? "yes" : "NO");
  };
  const double fullMedian = median(full);
  const double resumedMedian = median(resumed);
  std::printf("%-44s %9.3f %9s %7s %9s %5s\n", "bare OpenSSL client, TCP_NODELAY, full (floor)", floor, "", "", "", "");
  row("ServerRequest, full handshake", fullMedian, floor, "<= 1.20", fullMedian / floor <= 1.20);
  row("ServerRequest, resumed", resumedMedian, floor, "< 1.00", resumedMedian < floor);
  // Here the floor is the program's own full exchange, not the bare client.
  row("ServerRequest, resumed against its full", resumedMedian, fullMedian, "< 1.00", resumedMedian < fullMedian);
  std::printf("%-44s %9.3f %9.3f %7.2f %9s %5s\n", "bare OpenSSL client, resumed (reference)", median(bareResumed),
              floor, median(bareResumed) / floor, "", "");
  if (resumedCount >= 0) {
    // Two of the four measures offer a session, hence 2 * 300 = 600 handshakes.
    std::printf("the server resumed %d of the %d handshakes offered a session\n", resumedCount, 2 * iterations);
  }
  if (failures != 0) {
    std::printf("%d round trips failed\n", failures);
  }
}

}  // namespace

int main(int argc, char **argv) {
  cipherTable();
  // The command-line argument takes precedence over the environment variable.
  QString state = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("DEVSERVER_STATE");
  if (!state.isEmpty()) {
    exchangeTable(state);
  }
  return 0;
}
