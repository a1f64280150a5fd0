// The TLS sessions kept for resumption: offered only to the server whose full handshake made
// them, replaced by that server's next one, and forgotten when the session registry is
// cleared at log-off.

#include "network/registry.h"
#include "network/tlssessions.h"

#include <QtTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <openssl/ssl.h>

namespace {

// A fresh session with one reference for the caller.
SSL_SESSION *newSession() {
  SSL_SESSION *session = SSL_SESSION_new();
  Q_ASSERT(session != nullptr);
  return session;
}

}  // namespace

// Works on the one shared TlsSessions instance, keeping sessions under a host and port and looking
// them up again. The sessions are blank OpenSSL objects, told apart by address alone, so no
// connection is made.
class TestTlsSessions : public QObject {
  Q_OBJECT

private slots:
  // The instance outlives each test, so a session left by one could be found by the next.
  void init() { TlsSessions::instance().clear(); }
  void cleanup() { TlsSessions::instance().clear(); }

  void offeredOnlyToTheSameServer_data();
  void offeredOnlyToTheSameServer();
  void laterHandshakeReplacesTheSession();
  void forgottenAtLogOff();
  void forgettingOneServerKeepsTheOthers();
};

void TestTlsSessions::offeredOnlyToTheSameServer_data() {
  QTest::addColumn<QString>("host");
  QTest::addColumn<int>("port");
  QTest::addColumn<bool>("offered");
  QTest::newRow("same host name and port") << "server.example" << 4433 << true;
  QTest::newRow("same host name, another port") << "server.example" << 4434 << false;
  QTest::newRow("another host name, same port") << "other.example" << 4433 << false;
  // The lookup does not resolve names: an address misses a session kept under a host name.
  QTest::newRow("the address of the same host") << "127.0.0.1" << 4433 << false;
  // Host names are matched letter for letter, although DNS ignores case.
  QTest::newRow("host name in other letter case") << "Server.Example" << 4433 << false;
  QTest::newRow("host name with a trailing dot") << "server.example." << 4433 << false;
}

void TestTlsSessions::offeredOnlyToTheSameServer() {
  QFETCH(QString, host);
  QFETCH(int, port);
  QFETCH(bool, offered);
  SSL_SESSION *session = newSession();
  TlsSessions::instance().keep("server.example", 4433, session);
  SSL_SESSION *found = TlsSessions::instance().find(host.toStdString(), static_cast<std::uint16_t>(port));
  QCOMPARE(found == session, offered);
  // For a row that expects no offer, the check above would also pass on some other session; this
  // one demands null.
  QCOMPARE(found != nullptr, offered);
}

void TestTlsSessions::laterHandshakeReplacesTheSession() {
  TlsSessions::instance().keep("server.example", 4433, newSession());
  // Made while the first session is still kept, so the two have different addresses and the
  // comparison below can tell them apart.
  SSL_SESSION *second = newSession();
  TlsSessions::instance().keep("server.example", 4433, second);
  QCOMPARE(TlsSessions::instance().find("server.example", 4433), second);
}

void TestTlsSessions::forgottenAtLogOff() {
  using RegistrySingleton = ACE_Singleton<Registry, ACE_Null_Mutex>;
  TlsSessions::instance().keep("server.example", 4433, newSession());
  TlsSessions::instance().keep("other.example", 8443, newSession());
  RegistrySingleton::instance()->setUserId(100004);
  // The test does not clear TlsSessions itself here: the registry's clear has to reach both
  // servers' sessions.
  RegistrySingleton::instance()->clear();
  QVERIFY(TlsSessions::instance().find("server.example", 4433) == nullptr);
  QVERIFY(TlsSessions::instance().find("other.example", 8443) == nullptr);
  // Deletes the registry that the first instance() call created, so its state does not reach later
  // tests.
  RegistrySingleton::close();
}

void TestTlsSessions::forgettingOneServerKeepsTheOthers() {
  TlsSessions::instance().keep("server.example", 4433, newSession());
  SSL_SESSION *other = newSession();
  TlsSessions::instance().keep("other.example", 8443, other);
  // Only the entry of this host and port may go; the other must still return the very same
  // pointer.
  TlsSessions::instance().forget("server.example", 4433);
  QVERIFY(TlsSessions::instance().find("server.example", 4433) == nullptr);
  QCOMPARE(TlsSessions::instance().find("other.example", 8443), other);
}

QTEST_GUILESS_MAIN(TestTlsSessions)
#include "tst_tlssessions.moc"
