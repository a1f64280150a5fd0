// One exchange: what goes out (opcodes, session id, key), what comes back, and how each
// kind of failure is reported. The server answers in-process.

#include "network/cryptographer.h"
#include "tests/testsupport/inprocessserver.h"
#include "network/networksettings.h"
#include "network/serverrequest.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <cstring>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

using testsupport::bytesOf;
using testsupport::InProcessServer;
using testsupport::stringOf;
using testsupport::WireEnvelope;

namespace {

using CryptographerSingleton = ACE_Singleton<Cryptographer, ACE_Null_Mutex>;

// Runs ServerRequest against a server living in the same process and checks both directions: the
// bytes written, and the codes, reply and session id that come out. answering() supplies a
// callback that opens the request with one key and seals its reply with another, so a client using
// the wrong key shows up as a failed execute. Key, session id, host and port are process-wide, so
// init and cleanup run around each test function and data row. A test that needs its own key or id
// sets them before execute.
const QByteArray ZeroKey(16, '\0');
const QByteArray SessionKey = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");

// Overwrites the key inside the shared Cryptographer. ACE_Singleton keeps one instance per pair of
// type and lock, so an alias with another lock type would reach a different object. The key must
// hold at least 16 bytes, as the copy length is fixed.
void setSessionKey(const QByteArray &key) {
  std::memcpy(CryptographerSingleton::instance()->key(), key.constData(), 16);
}

// A server that opens the request under requestKey and answers with the given codes,
// session id and body, sealed under replyKey.
InProcessServer::Answer answering(int major, int minor, int session, const QByteArray &body,
                                  const QByteArray &requestKey, const QByteArray &replyKey,
                                  QByteArray *requestBody = nullptr) {
  // Captures by value because the callback runs after answering() has returned. For requestBody
  // only the pointer is copied, so the array it points to must outlive the server; the tests
  // declare it before the server for that reason.
  return [=](const QByteArray &bytes) {
    WireEnvelope request;
    // A request that can't be decoded or opened gets an empty answer, which the client sees as a
    // connection closed without a reply, so execute returns false.
    if (!WireEnvelope::decode(bytes, request) || !request.open(requestKey)) {
      return QByteArray();
    }
    if (requestBody) {
      *requestBody = request.body;
    }
    WireEnvelope reply;
    reply.majorOpcode = request.majorOpcode;
    reply.minorOpcode = request.minorOpcode;
    reply.majorErcode = major;
    reply.minorErcode = minor;
    reply.sessionId = session;
    reply.body = body;
    // The body has to be in place before sealing, since the encrypted code is made from it.
    reply.seal(replyKey);
    return reply.encode();
  };
}

}  // namespace

class TestServerRequest : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void ports_data();
  void ports();
  void noServerConfigured_data();
  void noServerConfigured();

  void logonUnderZeroKey();
  void requestUnderSessionKey();
  void callerRequestUnchanged();
  void temporaryRequestBytes();
  void serverErrorCodes_data();
  void serverErrorCodes();
  void terminateReadsNothing();
  void plainBodyReply();

  void failures_data();
  void failures();

  void timeOutSettings_data();
  void timeOutSettings();
};

void TestServerRequest::init() {
  // Deletes the singleton, so the next instance() call builds a new Cryptographer and no key from
  // an earlier test survives.
  CryptographerSingleton::close();
  resetServerRequestState();
  setServerHost("server.example");
  // ports() counts on 4433 being the port in force before it tries its own.
  QVERIFY(setServerPort(4433));
}

void TestServerRequest::cleanup() {
  CryptographerSingleton::close();
  resetServerRequestState();
  // A test may have lowered the limit to 16 bytes or 1 byte; left there, it would make later
  // replies fail.
  setMaxPartBytes(0);
}

void TestServerRequest::ports_data() {
  QTest::addColumn<int>("port");
  QTest::addColumn<bool>("valid");
  QTest::newRow("1023") << 1023 << false;
  QTest::newRow("1024") << 1024 << true;
  QTest::newRow("65535") << 65535 << true;
  QTest::newRow("65536") << 65536 << false;
  QTest::newRow("0") << 0 << false;
  QTest::newRow("negative") << -4433 << false;
}

void TestServerRequest::ports() {
  QFETCH(int, port);
  QFETCH(bool, valid);
  QCOMPARE(isValidPort(port), valid);
  QCOMPARE(setServerPort(port), valid);
  // A rejected port must leave the earlier one in place: after 65536 the port is still 4433 from
  // init.
  QCOMPARE(serverPort(), valid ? port : 4433);
}

void TestServerRequest::noServerConfigured_data() {
  QTest::addColumn<QString>("host");
  QTest::addColumn<bool>("resetPort");
  QTest::newRow("port 0") << QStringLiteral("server.example") << true;
  QTest::newRow("empty host") << QString() << false;
}

void TestServerRequest::noServerConfigured() {
  QFETCH(QString, host);
  QFETCH(bool, resetPort);
  if (resetPort) {
    // Undoes the port that init set. The host is set again below, so in this row only the port is
    // missing; in the other row only the host is.
    resetServerRequestState();
  }
  setServerHost(host.toStdString());
  // This server would answer with success, so a failed execute can only come from the missing host
  // or port. The empty connection list then shows that no connection was even tried.
  InProcessServer server(answering(1, 1, 5, "reply", ZeroKey, ZeroKey));
  const std::string request = "request";
  ServerRequest exchange(common::SelectUser, common::NoOp, request);
  QVERIFY(!exchange.execute());
  QCOMPARE(exchange.majorErcode(), common::UnsetEr);
  QCOMPARE(exchange.minorErcode(), common::UnsetEr);
  QVERIFY(exchange.reply().empty());
  QVERIFY(server.connections().empty());
}

void TestServerRequest::logonUnderZeroKey() {
  ServerRequest::setSessionId(0);
  QByteArray seen;
  InProcessServer server(answering(1, 1, 812, "logon reply", ZeroKey, ZeroKey, &seen));
  const std::string request = "serialised logon request";
  ServerRequest exchange(common::AuthenticateUser, common::NoOp, request);
  QVERIFY(exchange.execute());

  WireEnvelope sent;
  // The recorded bytes are decoded but not opened, so the fields show what is readable on the wire
  // without a key; seen holds what the server decrypted.
  QVERIFY(WireEnvelope::decode(server.connections().front()->written, sent));
  QCOMPARE(sent.majorOpcode, int(common::AuthenticateUser));
  QCOMPARE(sent.minorOpcode, int(common::NoOp));
  QCOMPARE(sent.sessionId, 0);
  QVERIFY(sent.body.isEmpty());  // the request travels encrypted only
  QCOMPARE(seen, bytesOf(request));

  QCOMPARE(exchange.majorErcode(), common::NoEr);
  QCOMPARE(exchange.minorErcode(), common::NoEr);
  QCOMPARE(exchange.reply(), std::string("logon reply"));
  // The session id changed from 0 to 812 because execute takes over the id in the reply.
  QCOMPARE(sessionId(), 812);
  const auto &connection = server.connections().front();
  QCOMPARE(connection->host, std::string("server.example"));
  QCOMPARE(int(connection->port), 4433);
  QVERIFY(connection->closed);
}

void TestServerRequest::requestUnderSessionKey() {
  setSessionKey(SessionKey);
  ServerRequest::setSessionId(812);
  QByteArray seen;
  // The callback opens the request with SessionKey only, so a client still using ZeroKey would get
  // no reply and execute would fail.
  InProcessServer server(answering(1, 1, 812, "select reply", SessionKey, SessionKey, &seen));
  const std::string request = "select request";
  ServerRequest exchange(common::SelectDocument, common::OpenDocument, request);
  QVERIFY(exchange.execute());
  QCOMPARE(seen, bytesOf(request));
  WireEnvelope sent;
  QVERIFY(WireEnvelope::decode(server.connections().front()->written, sent));
  QCOMPARE(sent.sessionId, 812);
  QCOMPARE(sent.minorOpcode, int(common::OpenDocument));
  QCOMPARE(exchange.reply(), std::string("select reply"));
}

void TestServerRequest::callerRequestUnchanged() {
  InProcessServer server(answering(1, 1, 1, "r", ZeroKey, ZeroKey));
  const std::string request = "the caller keeps these bytes";
  ServerRequest exchange(common::SelectUser, common::NoOp, request);
  QVERIFY(exchange.execute());
  // Encrypting in place would change the caller's string, which is passed without a copy being
  // made here.
  QCOMPARE(request, std::string("the caller keeps these bytes"));
}

// The exchange keeps its own copy: bytes made on the spot, as in a call with
// SerializeAsString(), are gone before execute runs.
void TestServerRequest::temporaryRequestBytes() {
  setSessionKey(SessionKey);
  ServerRequest::setSessionId(812);
  QByteArray seen;
  InProcessServer server(answering(1, 1, 812, "reply", SessionKey, SessionKey, &seen));
  // Common std::string implementations don't keep 64 characters inside the object, so these bytes
  // sit on the heap and are freed at the end of this statement.
  ServerRequest exchange(common::SelectDocument, common::NoOp, std::string(64, 'q'));
  std::string overwrite(64, 'z');  // reuses the freed storage when the bytes were only referred to
  QVERIFY(exchange.execute());
  QCOMPARE(seen, bytesOf(std::string(64, 'q')));
}

void TestServerRequest::serverErrorCodes_data() {
  QTest::addColumn<int>("majorIn");
  QTest::addColumn<int>("minorIn");
  QTest::addColumn<int>("majorOut");
  QTest::addColumn<int>("minorOut");
  // A code of 0 is reported as 1, for major and minor separately: 3, 0 becomes 3, 1 and 0, 0
  // becomes 1, 1. Other values pass unchanged.
  QTest::newRow("3, 0") << 3 << 0 << 3 << 1;
  QTest::newRow("bad password") << 29 << 1 << 29 << 1;
  QTest::newRow("0, 0 is success") << 0 << 0 << 1 << 1;
  QTest::newRow("1, 9") << 1 << 9 << 1 << 9;
}

void TestServerRequest::serverErrorCodes() {
  QFETCH(int, majorIn);
  QFETCH(int, minorIn);
  QFETCH(int, majorOut);
  QFETCH(int, minorOut);
  ServerRequest::setSessionId(5);
  InProcessServer server(answering(majorIn, minorIn, 6, QByteArray(), ZeroKey, ZeroKey));
  const std::string request = "request";
  ServerRequest exchange(common::SelectUser, common::NoOp, request);
  // execute returns true even when the server reports an error such as 29, 1: it says that the
  // exchange was completed, not that the server did the work. Callers must look at the codes as
  // well, and the session id is taken over either way.
  QVERIFY(exchange.execute());
  QCOMPARE(int(exchange.majorErcode()), majorOut);
  QCOMPARE(int(exchange.minorErcode()), minorOut);
  QCOMPARE(sessionId(), 6);
  QVERIFY(exchange.reply().empty());
}

void TestServerRequest::terminateReadsNothing() {
  setSessionKey(SessionKey);
  ServerRequest::setSessionId(812);
  // The callback tries ZeroKey on a request sealed with SessionKey, so a client that waited for a
  // reply would get none and fail. Success here means that execute stopped after writing.
  InProcessServer server(answering(32, 1, 0, "never read", ZeroKey, ZeroKey));
  const std::string request;
  ServerRequest exchange(common::TerminateUserSession, common::NoOp, request);
  QVERIFY(exchange.execute());
  QCOMPARE(exchange.majorErcode(), common::NoEr);
  QCOMPARE(exchange.minorErcode(), common::NoEr);
  QVERIFY(exchange.reply().empty());
  QCOMPARE(sessionId(), 812);
  const auto &connection = server.connections().front();
  QVERIFY(!connection->answered);
  // 124 is 92 + 32, the two fixed sizes that failures() counts in front of the code, so an empty
  // request adds nothing behind them.
  QCOMPARE(connection->written.size(), 124);
  QVERIFY(connection->closed);
}

void TestServerRequest::plainBodyReply() {
  // The envelope is not sealed, so it carries a plain body and no code; execute then hands over
  // that body as the reply.
  InProcessServer server([](const QByteArray &) {
    WireEnvelope reply;
    reply.sessionId = 3;
    reply.body = "unencrypted";
    return reply.encode();
  });
  const std::string request = "request";
  ServerRequest exchange(common::SelectUser, common::NoOp, request);
  QVERIFY(exchange.execute());
  QCOMPARE(exchange.reply(), std::string("unencrypted"));
}

// Codes of 0, 0 mean that no outcome from the server is reported. The rows with 5, 1 break after
// the reply header has arrived, so its codes are kept although execute fails.
void TestServerRequest::failures_data() {
  QTest::addColumn<QString>("fault");
  QTest::addColumn<int>("opcode");
  QTest::addColumn<int>("major");
  QTest::addColumn<int>("minor");
  QTest::addColumn<bool>("sent");  // the whole request reached the server: it may have acted
  QTest::newRow("connection refused") << "refuse" << int(common::SelectUser) << 0 << 0 << false;
  QTest::newRow("terminate, connection refused") << "refuse" << int(common::TerminateUserSession) << 0 << 0 << false;
  // Terminating skips the reply but not the check on writing, so a request cut short still counts
  // as a failure.
  QTest::newRow("terminate, write cut") << "write cut" << int(common::TerminateUserSession) << 0 << 0 << false;
  QTest::newRow("write cut") << "write cut" << int(common::SelectUser) << 0 << 0 << false;
  QTest::newRow("closed without a reply") << "silent" << int(common::SelectUser) << 0 << 0 << true;
  QTest::newRow("reply under another key") << "wrong key" << int(common::SelectUser) << 0 << 0 << true;
  QTest::newRow("reply stops after its header") << "header only" << int(common::SelectUser) << 5 << 1 << true;
  QTest::newRow("reply stops inside the code") << "half code" << int(common::SelectUser) << 5 << 1 << true;
  QTest::newRow("reply with IV length 15") << "iv 15" << int(common::SelectUser) << 5 << 1 << true;
  QTest::newRow("reply past the part limit") << "past the limit" << int(common::SelectUser) << 5 << 1 << true;
}

void TestServerRequest::failures() {
  QFETCH(QString, fault);
  QFETCH(int, opcode);
  QFETCH(int, major);
  QFETCH(int, minor);
  QFETCH(bool, sent);
  setSessionKey(SessionKey);
  // The reply carries 301, so finding 300 at the end proves that a failed exchange doesn't take
  // over the id.
  ServerRequest::setSessionId(300);

  const WireEnvelope good = [] {
    WireEnvelope reply;
    reply.majorErcode = 5;
    reply.sessionId = 301;
    reply.body = "reply body that will not arrive whole";
    reply.seal(SessionKey);
    return reply;
  }();
  InProcessServer server([&](const QByteArray &) {
    WireEnvelope reply = good;
    if (fault == "silent") {
      return QByteArray();
    }
    if (fault == "wrong key") {
      reply.body = "reply";
      // Drops the code made with SessionKey before sealing again, so the reply is whole and well
      // formed but the client can't open it with its own key.
      reply.code.clear();
      reply.seal(ZeroKey);
    } else if (fault == "header only") {
      // The first 92 bytes are the header, which already holds the codes and the session id.
      return reply.encode().left(92);
    } else if (fault == "half code") {
      // Goes past the header and the 32 bytes after it, then stops halfway through the code, so
      // the client is left waiting for bytes it was told to expect.
      return reply.encode().left(92 + 32 + reply.code.size() / 2);
    } else if (fault == "iv 15") {
      reply.ivec.chop(1);
    }
    return reply.encode();
  });
  server.setRefuseConnections(fault == "refuse");
  // The reply's code is longer than 16 bytes.
  setMaxPartBytes(fault == "past the limit" ? 16 : 0);
  if (fault == "write cut") {
    // Even an empty request takes 124 bytes, so a limit of 10 cuts any request and requestSent()
    // must stay false.
    server.setWriteLimit(10);
  }

  const std::string request = "request";
  ServerRequest exchange(common::Opcode(opcode), common::NoOp, request);
  QVERIFY(!exchange.execute());
  QCOMPARE(int(exchange.majorErcode()), major);
  QCOMPARE(int(exchange.minorErcode()), minor);
  QCOMPARE(exchange.replyTooLong(), fault == "past the limit");
  QCOMPARE(exchange.requestSent(), sent);
  QVERIFY(exchange.reply().empty());
  QCOMPARE(sessionId(), 300);
  // One connection, refused or not, shows that execute doesn't retry by itself. That matters when
  // requestSent() is true, because a second try could make the server act twice.
  QCOMPARE(server.connections().size(), std::size_t(1));
  QVERIFY(server.connections().front()->closed);
}

void TestServerRequest::timeOutSettings_data() {
  QTest::addColumn<QString>("text");  // the [NetworkSettings] group of the settings file
  QTest::addColumn<int>("connect");
  QTest::addColumn<int>("read");
  QTest::addColumn<int>("exchange");
  // 64 bits wide because the largest expected limit, 0xffffffff, doesn't fit a 32-bit int.
  QTest::addColumn<qint64>("maxPart");
  QTest::newRow("none set") << QString() << DefaultConnectTimeout << DefaultReadTimeout << DefaultExchangeTimeout
                            << qint64(DefaultMaxPartBytes);
  QTest::newRow("all three") << "ConnectTimeout=1500\nReadTimeout=2500\nExchangeTimeout=60000\n"
                             << 1500 << 2500 << 60000 << qint64(DefaultMaxPartBytes);
  QTest::newRow("the exchange only") << "ExchangeTimeout=45000\n"
                                     << DefaultConnectTimeout << DefaultReadTimeout << 45000
                                     << qint64(DefaultMaxPartBytes);
  // Zero, negative and unreadable values fall back to the default just as a missing key does, so a
  // timeout can't be switched off in the file.
  QTest::newRow("zero") << "ExchangeTimeout=0\n"
                        << DefaultConnectTimeout << DefaultReadTimeout << DefaultExchangeTimeout
                        << qint64(DefaultMaxPartBytes);
  QTest::newRow("negative") << "ExchangeTimeout=-5\n"
                            << DefaultConnectTimeout << DefaultReadTimeout << DefaultExchangeTimeout
                            << qint64(DefaultMaxPartBytes);
  QTest::newRow("not a number") << "ExchangeTimeout=soon\n"
                                << DefaultConnectTimeout << DefaultReadTimeout << DefaultExchangeTimeout
                                << qint64(DefaultMaxPartBytes);
  // The part limit beside them.
  const int c = DefaultConnectTimeout, r = DefaultReadTimeout, e = DefaultExchangeTimeout;
  QTest::newRow("part limit of 64 KiB") << "MaxPartBytes=65536\n" << c << r << e << qint64(65536);
  QTest::newRow("part limit 0") << "MaxPartBytes=0\n" << c << r << e << qint64(DefaultMaxPartBytes);
  QTest::newRow("negative part limit") << "MaxPartBytes=-1\n" << c << r << e << qint64(DefaultMaxPartBytes);
  QTest::newRow("part limit not a number") << "MaxPartBytes=lots\n" << c << r << e << qint64(DefaultMaxPartBytes);
  // A value that is too large is cut to 4294967295, the largest 32-bit number, instead of falling
  // back to the default.
  QTest::newRow("part limit past 4 GiB") << "MaxPartBytes=99999999999\n" << c << r << e << qint64(0xffffffffLL);
}

void TestServerRequest::timeOutSettings() {
  QFETCH(QString, text);
  QFETCH(int, connect);
  QFETCH(int, read);
  QFETCH(int, exchange);
  QFETCH(qint64, maxPart);
  QTemporaryDir folder;
  QVERIFY(folder.isValid());
  const QString path = folder.filePath(QStringLiteral("client.ini"));
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write("[NetworkSettings]\n" + text.toUtf8());
  // Closing flushes the buffered text to disk; QSettings opens the file by its path and could
  // otherwise find it empty.
  file.close();
  // Sets values that no row expects, so a setting that loading leaves untouched shows up as 1
  // instead of passing as the default.
  setConnectTimeout(1);
  setReadTimeout(1);
  setExchangeTimeout(1);
  setMaxPartBytes(1);
  loadNetworkSettings(QSettings(path, QSettings::IniFormat));
  QCOMPARE(connectTimeout(), connect);
  QCOMPARE(readTimeout(), read);
  QCOMPARE(exchangeTimeout(), exchange);
  QCOMPARE(qint64(maxPartBytes()), maxPart);
}

// Runs with a QCoreApplication, so the tests need no display.
QTEST_GUILESS_MAIN(TestServerRequest)
#include "tst_serverrequest.moc"
