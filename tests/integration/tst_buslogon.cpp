// The logon and a following request through the component bus, over TLS to the stand-in
// server: the server component fills the registry and the session key, and the next request
// travels under that key and session and is answered.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "core/cannedrequests.h"
#include "network/cryptographer.h"
#include "network/networksettings.h"
#include "gui/lib/prompter.h"
#include "gui/widgets/abstractviewwindow.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"
#include "core/sqltext.h"

#include "selectuserreply.pb.h"

#include <QJsonObject>
#include <QSettings>
#include <QtTest>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

namespace {

bool keyIsZero() {
  const unsigned char *key = cryptographer()->key();
  return std::all_of(key, key + Cryptographer::KeySize, [](unsigned char byte) { return byte == 0; });
}

// A window on the bus that keeps the replies that reach it.
class ReplyCollector : public Component {
public:
  struct Reply {
    common::Opcode major;
    common::Ercode majorErcode;
    common::Ercode minorErcode;
    std::string reply;
  };

  void receiveReply(common::Opcode majorOpcode, common::Opcode, const std::string &, common::Ercode majorErcode,
                    common::Ercode minorErcode, const std::string &reply) override {
    replies.push_back(Reply{majorOpcode, majorErcode, minorErcode, reply});
  }

  std::vector<Reply> replies;
};

}  // namespace

class TestBusLogon : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void logonThenRequest();
  void refusedLogonStoresNothing();

private:
  QString control(const QString &command);
  void addUser(QString *name, QString *password, quint32 *id);

  QJsonObject m_ready;
  ApplicationComponent *m_app = nullptr;
  ReplyCollector *m_window = nullptr;
};

void TestBusLogon::initTestCase() {
  // The console window keeps its geometry in the settings store: the test store, not the user's.
  QStandardPaths::setTestModeEnabled(true);
  // The console window that the application opens shows the refused logon in a box.
  Prompter::setScripted(true);
  m_ready = standin::readReadyAndTrustCa();
  QVERIFY2(!m_ready.isEmpty(), "the stand-in server's ready.json cannot be read");
  QVERIFY(m_ready.contains(QStringLiteral("port")));
  QSettings settings(qEnvironmentVariable("CLIENT_SETTINGS"), QSettings::IniFormat);
  QVERIFY(cryptographer()->loadDigestSuffixes(settings));
}

void TestBusLogon::init() {
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  resetServerRequestState();
  setServerHost("localhost");
  QVERIFY(setServerPort(m_ready.value(QStringLiteral("port")).toInt()));
  m_app = new ApplicationComponent();
  m_window = new ReplyCollector();
  QVERIFY(m_app->attachView(m_window));
}

void TestBusLogon::cleanup() {
  delete m_window;
  delete m_app;
  deleteTopLevelWindows<AbstractViewWindow>();
}

QString TestBusLogon::control(const QString &command) { return standin::control(m_ready, command); }

void TestBusLogon::addUser(QString *name, QString *password, quint32 *id) {
  const QString answer = standin::addUser(m_ready, QStringLiteral("bus-"), name, password);
  QVERIFY2(answer.startsWith(QLatin1String("ok ")), qPrintable(answer));
  *id = answer.mid(3).toUInt();
}

void TestBusLogon::logonThenRequest() {
  QString name, password;
  quint32 id = 0;
  addUser(&name, &password, &id);

  emit m_window->deliverRequest(common::AuthenticateUser, common::NoOp, standin::logonRequest(name, password));

  QCOMPARE(m_window->replies.size(), std::size_t{1});
  QCOMPARE(m_window->replies[0].major, common::AuthenticateUser);
  QCOMPARE(m_window->replies[0].majorErcode, common::NoEr);
  QCOMPARE(m_window->replies[0].minorErcode, common::NoEr);
  QCOMPARE(registry()->userId(), id);
  QCOMPARE(registry()->userName(), cryptographer()->userNameDigest(name.toStdString()));
  QVERIFY(
      cryptographer()->checkVerifier(cryptographer()->passwordDigest(password.toStdString()), registry()->password()));
  QVERIFY(!keyIsZero());
  QVERIFY(sessionId() != 0);

  // The next request goes under the session key and session; the server opens and answers it.
  const SelectUserRequest select = makeSelectUserRequest(
      sqlFragment("%1% = %2%", "user_id", formatInteger(std::uint32_t{id})), std::string(), "vorn_user");
  emit m_window->deliverRequest(common::SelectUser, common::OpenUser, select.SerializeAsString());

  QCOMPARE(m_window->replies.size(), std::size_t{2});
  QCOMPARE(m_window->replies[1].major, common::SelectUser);
  QCOMPARE(m_window->replies[1].majorErcode, common::NoEr);
  QCOMPARE(m_window->replies[1].minorErcode, common::NoEr);
  SelectUserReply users;
  QVERIFY(users.ParseFromString(m_window->replies[1].reply));
  QCOMPARE(users.user_size(), 1);
  QCOMPARE(users.user(0).user_id(), id);

  // Log-off's request is sent without waiting for an answer.
  emit m_window->deliverRequest(common::TerminateUserSession);
  QCOMPARE(m_window->replies.size(), std::size_t{3});
  QCOMPARE(m_window->replies[2].majorErcode, common::NoEr);
  QCOMPARE(m_window->replies[2].reply, std::string());
}

void TestBusLogon::refusedLogonStoresNothing() {
  QString name, password;
  quint32 id = 0;
  addUser(&name, &password, &id);
  registry()->setUserId(99);
  cryptographer()->key()[0] = 0x5a;

  emit m_window->deliverRequest(common::AuthenticateUser, common::NoOp,
                                standin::logonRequest(name, password + QStringLiteral("-wrong")));

  QCOMPARE(m_window->replies.size(), std::size_t{1});
  QCOMPARE(m_window->replies[0].majorErcode, common::ServiceBadPasswordEr);
  QCOMPARE(registry()->userId(), 0u);
  QVERIFY(registry()->userName().empty());
  QVERIFY(keyIsZero());
  QCOMPARE(sessionId(), 0);
}

QTEST_MAIN(TestBusLogon)
#include "tst_buslogon.moc"
