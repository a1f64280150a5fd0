// The exchange over real TLS with the stand-in server: logon, an encrypted request, the
// certificate checks (the handshake itself must fail, as the server counts), injected faults,
// the time-outs, session resumption and what the log says when a connection fails.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "tests/testsupport/acelogcapture.h"
#include "authenticateuserreply.pb.h"
#include "network/cryptographer.h"
#include "network/networksettings.h"
#include "network/registry.h"
#include "selectuserrequest.pb.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QSettings>
#include <QtTest>

#include <ace/INET_Addr.h>
#include <ace/Null_Mutex.h>
#include <ace/SOCK_Acceptor.h>
#include <ace/SSL/SSL_Context.h>
#include <ace/Singleton.h>

#include <openssl/ssl.h>
#include <openssl/x509_vfy.h>

namespace {

using CryptographerSingleton = ACE_Singleton<Cryptographer, ACE_Null_Mutex>;

struct Outcome {
  bool done = false;
  common::Ercode major = common::UnsetEr;
  common::Ercode minor = common::UnsetEr;
  std::string reply;
};

Outcome exchange(common::Opcode opcode, const std::string &request) {
  ServerRequest serverRequest(opcode, common::NoOp, request);
  Outcome outcome;
  outcome.done = serverRequest.execute();
  outcome.major = serverRequest.majorErcode();
  outcome.minor = serverRequest.minorErcode();
  outcome.reply = serverRequest.reply();
  return outcome;
}

// The logon as the client makes it: session id 0 and the all-zero key.
Outcome logon(const QString &name, const QString &password) {
  cryptographer()->clearKey();
  ServerRequest::setSessionId(0);
  return exchange(common::AuthenticateUser, standin::logonRequest(name, password));
}

}  // namespace

class TestTlsExchange : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();

  void logonThenEncryptedRequests();
  void logonByAddress();
  void logonRefused_data();
  void logonRefused();
  void certificateRejected_data();
  void certificateRejected();
  void connectionRefused();
  void faults_data();
  void faults();
  void timeOuts_data();
  void timeOuts();
  void silentHandshakeTimesOut();
  void sessionsResumedBySameServerOnly();
  void resumedSessionVerifiedAgain();

private:
  // The stand-in server's count of completed, failed and resumed handshakes on a listener.
  struct Handshakes {
    int completed = -1;
    int failed = -1;
    int resumed = -1;
  };
  Handshakes handshakes(const QString &portKey);
  QString control(const QString &command);
  void addUser(QString *name, QString *password, quint32 *id = nullptr);

  QJsonObject m_ready;
};

void TestTlsExchange::initTestCase() {
  m_ready = standin::readReadyAndTrustCa();
  QVERIFY2(!m_ready.isEmpty(), "the stand-in server's ready.json cannot be read");
  QVERIFY(m_ready.contains(QStringLiteral("port")));

  QSettings settings(qEnvironmentVariable("CLIENT_SETTINGS"), QSettings::IniFormat);
  QVERIFY(cryptographer()->loadDigestSuffixes(settings));
}

void TestTlsExchange::init() {
  resetServerRequestState();
  setServerHost("localhost");
  QVERIFY(setServerPort(m_ready.value(QStringLiteral("port")).toInt()));
  setConnectTimeout(0);
  setReadTimeout(0);
  setExchangeTimeout(0);
}

QString TestTlsExchange::control(const QString &command) { return standin::control(m_ready, command); }

TestTlsExchange::Handshakes TestTlsExchange::handshakes(const QString &portKey) {
  const QStringList words = control(QStringLiteral("handshakes ") + portKey).split(QLatin1Char(' '));
  Handshakes counts;
  if (words.size() == 4 && words.at(0) == QLatin1String("ok")) {
    counts.completed = words.at(1).toInt();
    counts.failed = words.at(2).toInt();
    counts.resumed = words.at(3).toInt();
  }
  return counts;
}

void TestTlsExchange::addUser(QString *name, QString *password, quint32 *id) {
  const QString answer = standin::addUser(m_ready, QStringLiteral("user-"), name, password);
  QVERIFY2(answer.startsWith(QLatin1String("ok ")), qPrintable(answer));
  if (id) {
    *id = answer.mid(3).toUInt();
  }
}

void TestTlsExchange::logonThenEncryptedRequests() {
  QString name, password;
  quint32 id = 0;
  addUser(&name, &password, &id);

  const Outcome reply = logon(name, password);
  QVERIFY(reply.done);
  QCOMPARE(reply.major, common::NoEr);
  QCOMPARE(reply.minor, common::NoEr);
  QVERIFY(sessionId() != 0);
  AuthenticateUserReply logonReply;
  QVERIFY(logonReply.ParseFromString(reply.reply));
  QCOMPARE(logonReply.ekey_size(), 16);
  QCOMPARE(logonReply.user().user_id(), id);
  // The stored verifier is that of the password's digest.
  QVERIFY(cryptographer()->checkVerifier(cryptographer()->passwordDigest(password.toStdString()),
                                         logonReply.user().user_security_descriptor().password()));
  for (int i = 0; i < 16; ++i) {
    cryptographer()->key()[i] = static_cast<unsigned char>(logonReply.ekey(i) & 0xff);
  }
  const std::int32_t session = sessionId();

  // A request under the session key: the server opens it and knows the session, so it
  // answers neither "decryption failed" nor "bad session".
  const std::string select = SelectUserRequest().SerializeAsString() + std::string("\x52\x00", 2);
  const Outcome answered = exchange(common::SelectUser, select);
  QVERIFY(answered.done);
  QVERIFY(answered.major != common::ServiceDecryptionAuthenticationEr);
  QVERIFY(answered.major != common::ServiceBadSessionIdEr);
  QCOMPARE(sessionId(), session);

  // The same request under another key is refused by the server.
  cryptographer()->key()[0] ^= 0x01;
  const Outcome wrongKey = exchange(common::SelectUser, select);
  QVERIFY(wrongKey.done);
  QCOMPARE(wrongKey.major, common::ServiceDecryptionAuthenticationEr);
  cryptographer()->key()[0] ^= 0x01;

  // Terminating the session is written without reading; afterwards the session is gone.
  const Outcome terminated = exchange(common::TerminateUserSession, std::string());
  QVERIFY(terminated.done);
  QCOMPARE(terminated.major, common::NoEr);
  QCOMPARE(terminated.minor, common::NoEr);
  QTRY_COMPARE_WITH_TIMEOUT(exchange(common::SelectUser, select).major, common::ServiceBadSessionIdEr, 5000);
}

void TestTlsExchange::logonByAddress() {
  QString name, password;
  addUser(&name, &password);
  setServerHost("127.0.0.1");
  const Outcome reply = logon(name, password);
  QVERIFY(reply.done);
  QCOMPARE(reply.major, common::NoEr);
}

void TestTlsExchange::logonRefused_data() {
  QTest::addColumn<bool>("knownName");
  QTest::addColumn<int>("major");
  QTest::newRow("wrong password") << true << int(common::ServiceBadPasswordEr);
  QTest::newRow("unknown user") << false << int(common::ServiceNoUserFoundEr);
}

void TestTlsExchange::logonRefused() {
  QFETCH(bool, knownName);
  QFETCH(int, major);
  QString name, password;
  addUser(&name, &password);
  const Outcome reply = logon(knownName ? name : name + QStringLiteral("-x"), password + QStringLiteral("-wrong"));
  QVERIFY(reply.done);
  QCOMPARE(int(reply.major), major);
  QCOMPARE(reply.minor, common::NoEr);
  QCOMPARE(sessionId(), 0);
}

void TestTlsExchange::certificateRejected_data() {
  QTest::addColumn<QString>("portKey");
  // What the log says, as the TLS library words it, for the host name and for its address.
  QTest::addColumn<QString>("byName");
  QTest::addColumn<QString>("byAddress");
  const QString mismatch = QStringLiteral("certificate verify failed: hostname mismatch");
  const QString addressMismatch = QStringLiteral("certificate verify failed: IP address mismatch");
  const QString untrusted = QStringLiteral("certificate verify failed: unable to get local issuer certificate");
  const QString expired = QStringLiteral("certificate verify failed: certificate has expired");
  QTest::newRow("certificate for another host") << "wrong_host_port" << mismatch << addressMismatch;
  QTest::newRow("untrusted authority") << "untrusted_port" << untrusted << untrusted;
  QTest::newRow("expired certificate") << "expired_port" << expired << expired;
  QTest::newRow("host named only in the common name") << "cn_only_port" << mismatch << addressMismatch;
}

// The handshake itself fails: the server counts each attempt as a failed handshake, never a
// completed one, so a check made only after the handshake would not pass this test.
void TestTlsExchange::certificateRejected() {
  QFETCH(QString, portKey);
  QFETCH(QString, byName);
  QFETCH(QString, byAddress);
  QString name, password;
  addUser(&name, &password);
  const Handshakes before = handshakes(portKey);
  QVERIFY(before.completed >= 0);
  QVERIFY(setServerPort(m_ready.value(portKey).toInt()));
  for (const char *host : {"localhost", "127.0.0.1"}) {
    setServerHost(host);
    const QString reason = QLatin1String(host) == QLatin1String("localhost") ? byName : byAddress;
    AceLogCapture log;
    const Outcome reply = logon(name, password);
    QVERIFY2(!reply.done, host);
    QCOMPARE(reply.major, common::UnsetEr);
    QCOMPARE(reply.minor, common::UnsetEr);
    QCOMPARE(sessionId(), 0);
    QVERIFY2(log.text().contains(reason), qPrintable(log.text()));
    QVERIFY2(!log.text().contains(QLatin1String("Unknown error")), qPrintable(log.text()));
  }
  QTRY_COMPARE_WITH_TIMEOUT(handshakes(portKey).failed, before.failed + 2, 5000);
  QCOMPARE(handshakes(portKey).completed, before.completed);
}

void TestTlsExchange::connectionRefused() {
  // A port that was just free: nothing listens there.
  ACE_SOCK_Acceptor acceptor;
  ACE_INET_Addr any(static_cast<u_short>(0), "127.0.0.1");
  QCOMPARE(acceptor.open(any, 1), 0);
  ACE_INET_Addr bound;
  acceptor.get_local_addr(bound);
  acceptor.close();
  QVERIFY(setServerPort(bound.get_port_number()));
  const Outcome reply = exchange(common::SelectUser, "x");
  QVERIFY(!reply.done);
  QCOMPARE(reply.major, common::UnsetEr);
}

void TestTlsExchange::faults_data() {
  QTest::addColumn<QString>("fault");
  QTest::addColumn<bool>("done");
  QTest::addColumn<int>("major");
  QTest::newRow("wrong tag") << "wrong-tag" << false << int(common::UnsetEr);
  QTest::newRow("IV length 15") << "iv-15" << false << int(common::NoEr);
  QTest::newRow("IV length 17") << "iv-17" << false << int(common::NoEr);
  QTest::newRow("tag length 15") << "tag-15" << false << int(common::NoEr);
  QTest::newRow("tag length 17") << "tag-17" << false << int(common::NoEr);
  QTest::newRow("closed after the header") << "close-after-header" << false << int(common::NoEr);
  QTest::newRow("closed inside a part") << "close-inside-part" << false << int(common::NoEr);
  QTest::newRow("plain body") << "plain-body" << true << int(common::NoEr);
}

void TestTlsExchange::faults() {
  QFETCH(QString, fault);
  QFETCH(bool, done);
  QFETCH(int, major);
  QString name, password;
  addUser(&name, &password);
  QCOMPARE(control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));

  const Outcome reply = logon(name, password);
  QCOMPARE(reply.done, done);
  QCOMPARE(int(reply.major), major);
  QCOMPARE(int(reply.minor), major);
  if (done) {
    AuthenticateUserReply logonReply;
    QVERIFY(logonReply.ParseFromString(reply.reply));
    QCOMPARE(logonReply.ekey_size(), 16);
  } else {
    QVERIFY(reply.reply.empty());
    QCOMPARE(sessionId(), 0);
  }
}

void TestTlsExchange::timeOuts_data() {
  QTest::addColumn<QString>("fault");
  QTest::addColumn<int>("readTimeout");
  QTest::addColumn<int>("exchangeTimeout");
  QTest::addColumn<int>("bound");  // the time-out that ends the exchange
  // The server says nothing for 60 s: the read time-out ends the wait.
  QTest::newRow("silent reply, read time-out") << "stall" << 800 << 0 << 800;
  QTest::newRow("silent reply, deadline first") << "stall" << 30000 << 800 << 800;
  // A byte every 0.2 s never leaves the reader waiting for a whole second: only the deadline
  // ends the exchange, long before the reply would have trickled in whole.
  QTest::newRow("reply trickling in") << "trickle" << 1000 << 1200 << 1200;
}

// Whatever the peer does, the exchange ends by its time-outs and fails like a short read.
void TestTlsExchange::timeOuts() {
  QFETCH(QString, fault);
  QFETCH(int, readTimeout);
  QFETCH(int, exchangeTimeout);
  QFETCH(int, bound);
  QString name, password;
  addUser(&name, &password);
  QCOMPARE(control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
  setReadTimeout(readTimeout);
  setExchangeTimeout(exchangeTimeout);

  QElapsedTimer timer;
  timer.start();
  const Outcome reply = logon(name, password);
  const qint64 elapsed = timer.elapsed();
  QVERIFY(!reply.done);
  QCOMPARE(reply.major, common::UnsetEr);
  QCOMPARE(reply.minor, common::UnsetEr);
  QVERIFY(reply.reply.empty());
  QCOMPARE(sessionId(), 0);
  QVERIFY2(elapsed >= bound - 100 && elapsed < bound + 10000, qPrintable(QString::number(elapsed)));
}

// A peer that takes the connection but never answers the handshake: the connect time-out
// bounds the wait, and the log says it timed out.
void TestTlsExchange::silentHandshakeTimesOut() {
  ACE_SOCK_Acceptor acceptor;
  ACE_INET_Addr any(static_cast<u_short>(0), "127.0.0.1");
  QCOMPARE(acceptor.open(any, 1), 0);
  ACE_INET_Addr bound;
  acceptor.get_local_addr(bound);
  QVERIFY(setServerPort(bound.get_port_number()));
  setConnectTimeout(800);

  AceLogCapture log;
  QElapsedTimer timer;
  timer.start();
  const Outcome reply = exchange(common::SelectUser, "x");
  const qint64 elapsed = timer.elapsed();
  acceptor.close();
  QVERIFY(!reply.done);
  QCOMPARE(reply.major, common::UnsetEr);
  QVERIFY2(elapsed >= 700 && elapsed < 20000, qPrintable(QString::number(elapsed)));
  QVERIFY2(log.text().contains(QLatin1String(": timed out")), qPrintable(log.text()));
}

// The session of a full handshake is offered again to the same server (host name and port)
// only, and none is offered after log-off clears the session registry. The server answers
// each logon after counting its handshake, so the counts are final when the reply is in.
void TestTlsExchange::sessionsResumedBySameServerOnly() {
  QString name, password;
  addUser(&name, &password);
  Registry *registry = ::registry();
  registry->clear();

  struct Step {
    const char *what;
    const char *host;
    bool logOffFirst;
    bool resumed;
  };
  const Step steps[] = {
      {"first connection", "localhost", false, false},
      {"same server again", "localhost", false, true},
      {"and again", "localhost", false, true},
      {"same port under its address", "127.0.0.1", false, false},
      {"the address again", "127.0.0.1", false, true},
      {"after log-off", "localhost", true, false},
      {"after log-off, again", "localhost", false, true},
      {"the address after log-off", "127.0.0.1", false, false},
  };
  for (const Step &step : steps) {
    if (step.logOffFirst) {
      registry->clear();
    }
    setServerHost(step.host);
    const Handshakes before = handshakes(QStringLiteral("port"));
    const Outcome reply = logon(name, password);
    QVERIFY2(reply.done && reply.major == common::NoEr, step.what);
    const Handshakes after = handshakes(QStringLiteral("port"));
    QVERIFY2(after.completed == before.completed + 1, step.what);
    QVERIFY2(after.resumed == before.resumed + (step.resumed ? 1 : 0), step.what);
  }
  registry->clear();
}

// A resumed handshake brings no certificate, so the TLS library checks nothing; the client
// verifies the chain kept with the session again. Here the authority stops being trusted
// after the session was made: the resumption succeeds on the wire, the connection is
// refused all the same, and the session is forgotten.
void TestTlsExchange::resumedSessionVerifiedAgain() {
  QString name, password;
  addUser(&name, &password);
  registry()->clear();
  QVERIFY(logon(name, password).done);

  SSL_CTX *context = ACE_SSL_Context::instance()->context();
  X509_STORE *trusted = SSL_CTX_get_cert_store(context);
  X509_STORE_up_ref(trusted);
  SSL_CTX_set_cert_store(context, X509_STORE_new());
  const Handshakes before = handshakes(QStringLiteral("port"));
  AceLogCapture log;
  const Outcome refused = logon(name, password);
  SSL_CTX_set_cert_store(context, trusted);

  QVERIFY(!refused.done);
  QCOMPARE(refused.major, common::UnsetEr);
  QVERIFY2(log.text().contains(QLatin1String("was not accepted: unable to get local issuer certificate")),
           qPrintable(log.text()));
  QTRY_COMPARE_WITH_TIMEOUT(handshakes(QStringLiteral("port")).resumed, before.resumed + 1, 5000);

  const Outcome again = logon(name, password);
  QVERIFY(again.done);
  QCOMPARE(handshakes(QStringLiteral("port")).resumed, before.resumed + 1);
  registry()->clear();
}

QTEST_GUILESS_MAIN(TestTlsExchange)
#include "tst_tlsexchange.moc"
