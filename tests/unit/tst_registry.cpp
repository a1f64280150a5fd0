// The session registry across a logon and a log-off.

#include "network/registry.h"

#include <QtTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

using RegistrySingleton = ACE_Singleton<Registry, ACE_Null_Mutex>;

// Every test works on the one process-wide registry, which instance() creates on demand. A pointer
// it returned is dead once close() has run, so no test keeps one across that call.
class TestRegistry : public QObject {
  Q_OBJECT

private slots:
  // Closing before and after each test stops state from leaking. The audit flags need this most,
  // since clear() leaves them in place.
  void init() { RegistrySingleton::close(); }
  void cleanup() { RegistrySingleton::close(); }

  void startsEmpty();
  void clearKeepsAuditFlags();
  void ownValueGivenBack();
  void resetMakesFreshRegistry();
};

void TestRegistry::startsEmpty() {
  const Registry *registry = RegistrySingleton::instance();
  QCOMPARE(registry->userId(), 0u);
  QVERIFY(registry->userName().empty());
  QVERIFY(registry->password().empty());
  QCOMPARE(registry->audits(), 0u);
}

void TestRegistry::clearKeepsAuditFlags() {
  Registry *registry = RegistrySingleton::instance();
  registry->setUserId(100004);
  registry->setPassword(std::string(64, 'B'));
  registry->setAudits(0x7fe);
  registry->setUserName(std::string(64, 'A'));

  // Clearing drops the identity only: user id 100004 becomes 0 and both texts become empty, while
  // audits stays 0x7fe.
  registry->clear();
  QCOMPARE(registry->userId(), 0u);
  QVERIFY(registry->userName().empty());
  QVERIFY(registry->password().empty());
  QCOMPARE(registry->audits(), 0x7feu);
}

void TestRegistry::ownValueGivenBack() {
  Registry *registry = RegistrySingleton::instance();
  registry->setUserName(std::string(64, 'C'));
  // The value set is the one already held. It must come back whole even if a setter wipes its old
  // text before storing the new one.
  registry->setUserName(registry->userName());
  QCOMPARE(registry->userName(), std::string(64, 'C'));
  // The getters hand out copies.
  std::string copy = registry->userName();
  copy[0] = 'x';
  QCOMPARE(registry->userName(), std::string(64, 'C'));
}

void TestRegistry::resetMakesFreshRegistry() {
  RegistrySingleton::instance()->setAudits(3);
  RegistrySingleton::instance()->setUserId(7);
  // Unlike clear(), this discards the object itself, so the audit flags 3 are gone too.
  RegistrySingleton::close();
  QCOMPARE(RegistrySingleton::instance()->audits(), 0u);
  QCOMPARE(RegistrySingleton::instance()->userId(), 0u);
}

QTEST_GUILESS_MAIN(TestRegistry)
#include "tst_registry.moc"
