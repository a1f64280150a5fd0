// Throughput of sealing and opening envelope bodies against raw EVP AES-128-GCM on the same
// buffers, and the time of one exchange against a bare TLS connect-send-receive-close with
// the same server.
//
//   envelope_bench [STATE_DIR]
//
// STATE_DIR (or $DEVSERVER_STATE) is the folder of a running stand-in server (ready.json);
// without it only the first table is printed.

#include "message.h"
#include "networksettings.h"
#include "serverrequest.h"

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
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

struct RawGcm {
  static void encrypt(const unsigned char *in, std::size_t n, unsigned char *out, const unsigned char *key,
                      const unsigned char *iv, unsigned char *tag) {
    EVP_CIPHER_CTX *ctx = EVP_CIPHER_CTX_new();
    int len = 0;
    EVP_EncryptInit_ex(ctx, EVP_aes_128_gcm(), nullptr, key, iv);
    EVP_EncryptUpdate(ctx, out, &len, in, static_cast<int>(n));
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
  double best = 1e30;
  for (int r = 0; r < rounds; ++r) {
    Clock::duration total{};
    for (int i = 0; i < iterations; ++i) {
      prepare();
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
    const int iterations = static_cast<int>(std::max<std::size_t>(8, (std::size_t(64) << 20) / size));
    std::string body(size, '\0');
    RAND_bytes(reinterpret_cast<unsigned char *>(&body[0]), static_cast<int>(size));
    std::vector<unsigned char> out(size), back(size);
    unsigned char iv[16] = {}, tag[16];
    RAND_bytes(iv, sizeof iv);

    const double rawEnc = bestRound(5, iterations, [] {}, [&] {
      RawGcm::encrypt(reinterpret_cast<const unsigned char *>(body.data()), size, out.data(), key, iv, tag);
    });
    const double rawDec = bestRound(5, iterations, [] {}, [&] {
      RawGcm::decrypt(out.data(), size, back.data(), key, iv, tag);
    });

    Message sealer(4433, "localhost");
    const double seal = bestRound(5, iterations, [&] { sealer.MessageBody::setText(body); }, [&] { sealer.encrypt(key); });

    // A sealed reply to open again and again.
    Message reply(4433, "localhost");
    reply.MessageBody::setText(body);
    reply.encrypt(key);
    const std::string code = reply.MessageCode::text();
    Message opener(4433, "localhost");
    std::memcpy(opener.MessageIvec::data(), reply.MessageIvec::data(), 16);
    std::memcpy(opener.MessageAtag::data(), reply.MessageAtag::data(), 16);
    const double open = bestRound(5, iterations, [&] { opener.MessageCode::setText(code); }, [&] {
      if (opener.decrypt(key) <= 0) {
        std::abort();
      }
    });

    const double mb = double(size) * iterations / 1e6;
    std::printf("%10zu %10.0f %10.0f %7.2f %10.0f %10.0f %7.2f\n", size, mb / rawEnc, mb / seal, rawEnc / seal,
                mb / rawDec, mb / open, rawDec / open);
  }
}

// A bare client: connect, verified TLS handshake, one write, read one reply envelope, close.
class BareTls {
public:
  BareTls(const std::string &caFile, int port) : m_port(port) {
    m_ctx = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(m_ctx, TLS1_2_VERSION);
    SSL_CTX_load_verify_locations(m_ctx, caFile.c_str(), nullptr);
    SSL_CTX_set_verify(m_ctx, SSL_VERIFY_PEER, nullptr);
  }
  ~BareTls() { SSL_CTX_free(m_ctx); }

  bool roundTrip(const std::string &request) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(m_port));
    inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    bool ok = ::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
    SSL *ssl = SSL_new(m_ctx);
    SSL_set_fd(ssl, fd);
    SSL_set_tlsext_host_name(ssl, "localhost");
    SSL_set1_host(ssl, "localhost");
    ok = ok && SSL_connect(ssl) == 1;
    ok = ok && SSL_write(ssl, request.data(), static_cast<int>(request.size())) == int(request.size());
    unsigned char header[92];
    ok = ok && readAll(ssl, header, sizeof header);
    if (ok) {
      std::size_t rest = 0;
      for (int i = 0; i < 5; ++i) {
        uint32_t length;
        std::memcpy(&length, header + 72 + 4 * i, 4);
        rest += length;
      }
      std::vector<unsigned char> parts(rest);
      ok = readAll(ssl, parts.data(), rest);
    }
    SSL_shutdown(ssl);
    SSL_free(ssl);
    ::close(fd);
    return ok;
  }

private:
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
  int m_port;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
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
  setenv("SSL_CERT_FILE", ca.c_str(), 1);
  setServerHost("localhost");
  setServerPort(port);

  // A select under a session the server does not know: answered at once with an error code.
  const std::string request(200, 'r');
  ServerRequest::setSessionId(12345);
  Message prepared(static_cast<uint16_t>(port), "localhost");
  prepared.setMajorOpcode(common::SelectUser);
  prepared.setMinorOpcode(common::NoOp);
  prepared.setSessionId(12345);
  prepared.MessageBody::setText(request);
  unsigned char zero[16] = {};
  prepared.encrypt(zero);
  const std::string wire = prepared.encode();

  BareTls bare(ca, port);
  const int iterations = 300;
  std::vector<double> exchangeTimes, bareTimes;
  for (int i = 0; i < 20; ++i) {  // warm-up
    ServerRequest warm(common::SelectUser, common::NoOp, request);
    warm.execute();
    bare.roundTrip(wire);
  }
  int failures = 0;
  for (int i = 0; i < iterations; ++i) {
    auto start = Clock::now();
    ServerRequest exchange(common::SelectUser, common::NoOp, request);
    failures += exchange.execute() ? 0 : 1;
    exchangeTimes.push_back(seconds(Clock::now() - start) * 1e3);
    start = Clock::now();
    failures += bare.roundTrip(wire) ? 0 : 1;
    bareTimes.push_back(seconds(Clock::now() - start) * 1e3);
  }
  const double exchangeMedian = median(exchangeTimes);
  const double bareMedian = median(bareTimes);
  std::printf("\nOne exchange against a bare TLS round trip (%d each, interleaved, ms)\n", iterations);
  std::printf("%22s %10s %10s\n", "", "median", "mean");
  auto mean = [](const std::vector<double> &v) {
    double s = 0;
    for (double x : v) s += x;
    return s / v.size();
  };
  std::printf("%22s %10.3f %10.3f\n", "ServerRequest", exchangeMedian, mean(exchangeTimes));
  std::printf("%22s %10.3f %10.3f\n", "bare TLS", bareMedian, mean(bareTimes));
  std::printf("%22s %10.3f %10.3f\n", "ratio", exchangeMedian / bareMedian, mean(exchangeTimes) / mean(bareTimes));
  if (failures != 0) {
    std::printf("%d round trips failed\n", failures);
  }
}

}  // namespace

int main(int argc, char **argv) {
  cipherTable();
  QString state = argc > 1 ? QString::fromLocal8Bit(argv[1]) : qEnvironmentVariable("DEVSERVER_STATE");
  if (!state.isEmpty()) {
    exchangeTable(state);
  }
  return 0;
}
