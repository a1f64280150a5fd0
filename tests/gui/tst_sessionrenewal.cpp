// Logging on again in place when the server no longer knows the session: a request of the bus
// and a direct exchange refused with ServiceBadSessionIdEr ask for the password in the logon
// dialog (the user's name fixed), log on under the all-zero key, and go out once more under the
// new session; the windows see only the final outcome and the service router audits the logon.
// A cancelled or refused logon puts the session of before back. The bus's server answers from
// a script; the direct exchanges reach a server answered in-process.

#include "application/applicationcomponent.h"
#include "gui/bus/eventcodes.h"
#include "gui/dialog/sessionrenewal.h"
#include "gui/lib/directexchange.h"
#include "gui/lib/prompter.h"
#include "network/cryptographer.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "tests/testsupport/busrecorder.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/scriptedexchange.h"
#include "view/consoleview.h"

#include "authenticateuserreply.pb.h"
#include "authenticateuserrequest.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCheckBox>
#include <QCursor>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

using testsupport::WireEnvelope;

namespace {

constexpr std::uint32_t UserId = 4242;
constexpr std::int32_t FirstSession = 77;
constexpr std::int32_t NewSession = 88;
// The in-process server of the direct exchanges opens every request under this key.
const QByteArray DirectKey = QByteArray::fromHex("0f1e2d3c4b5a69788796a5b4c3d2e1f0");
const QByteArray NewKey = QByteArray::fromHex("a0b1c2d3e4f5061728394a5b6c7d8e9f");
const char *const PasswordSuffix = "5A1E0C3F9B7D24E6A8C0F1D3B5E7092C";
const char *const UserNameSuffix = "C3B1E8F02A4D6C9E1B3F5A7D9C0E2B46";

QByteArray currentKey() { return QByteArray(reinterpret_cast<const char *>(cryptographer()->key()), 16); }

std::string logonReply(const QByteArray &key) {
  AuthenticateUserReply reply;
  reply.mutable_user()->set_user_id(UserId);
  reply.mutable_user()->mutable_user_security_descriptor()->set_password(std::string(64, 'A'));
  // Every audit line on, so that the logon's line is written.
  reply.mutable_user()->mutable_user_security_descriptor()->set_audits(0xffffffffu);
  for (char byte : key)
    reply.add_ekey(static_cast<unsigned char>(byte));
  return reply.SerializeAsString();
}

// A reply the windows can read.
std::string theUsers() {
  SelectUserReply reply;
  reply.add_user()->set_user_id(UserId);
  return reply.SerializeAsString();
}

std::string selectUser() {
  SelectUserRequest request;
  request.add_table_name("vorn_user");
  return request.SerializeAsString();
}

// The logon request the client sends for the name and password.
std::string logonRequest(const char *name, const char *password) {
  AuthenticateUserRequest request;
  request.mutable_user()->set_user_name(cryptographer()->userNameDigest(name));
  request.mutable_user()->mutable_user_security_descriptor()->set_password(cryptographer()->passwordDigest(password));
  return request.SerializeAsString();
}

// What the next logon dialog showed.
struct Shown {
  bool ran = false;
  QString userName;
  bool userNameFixed = false;
  bool networkPartHidden = false;
  bool explained = false;
  bool waitCursor = true;
  std::uint32_t userId = 0;
  QByteArray key;
  std::int32_t session = -1;
};

// Answers the next logon dialog with the password (Rejected when it is null) and writes down
// what it showed and the session that stood meanwhile.
void answerLogonDialog(const char *password, std::shared_ptr<Shown> shown = std::make_shared<Shown>()) {
  Prompter::setNextDialog([password, shown](QDialog &dialog) {
    shown->ran = true;
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("userName"));
    shown->userName = name->text();
    shown->userNameFixed = name->isReadOnly();
    shown->networkPartHidden = dialog.findChild<QCheckBox *>(QStringLiteral("options"))->isHidden() &&
                               dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->isHidden() &&
                               dialog.findChild<QSpinBox *>(QStringLiteral("serverPort"))->isHidden();
    shown->explained = !dialog.findChild<QLabel *>(QStringLiteral("logOnAgain"))->isHidden();
    shown->waitCursor = QGuiApplication::overrideCursor() != nullptr;
    shown->userId = registry()->userId();
    shown->key = currentKey();
    shown->session = sessionId();
    if (password == nullptr)
      return int(QDialog::Rejected);
    dialog.findChild<QLineEdit *>(QStringLiteral("password"))->setText(QLatin1String(password));
    return int(QDialog::Accepted);
  });
}

int countPrompts(Prompter::Kind kind) {
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  return static_cast<int>(
      std::count_if(prompts.begin(), prompts.end(), [kind](const Prompter::Prompt &p) { return p.kind == kind; }));
}

}  // namespace

class TestSessionRenewal : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void busRequestGoesOutAgainUnderTheNewSession();
  void cancelledLogonLeavesTheSessionAndReportsTheRefusal();
  void oneRefusedSessionAsksOnce();
  void refusedLogonAsksAgain_data();
  void refusedLogonAsksAgain();
  void requestGoesOutAgainOnlyOnce_data();
  void requestGoesOutAgainOnlyOnce();
  void directExchangeGoesOutAgainUnderTheNewSession();
  void nothingIsAsked_data();
  void nothingIsAsked();

private:
  // Sends the request down the bus as a window does; the replies reach m_above.
  void sendFromAbove(common::Opcode majorOpcode, const std::string &request) {
    emit m_above->deliverRequest(majorOpcode, common::NoOp, request);
  }
  // The replies and audit-line kinds that reached the windows' level.
  BusJournal repliesAbove() const;
  QList<common::Evcode> logLinesAbove() const;

  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  ApplicationComponent *m_app = nullptr;
  ScriptedExchange *m_exchange = nullptr;
  ConsoleView *m_console = nullptr;
  BusRecorder *m_above = nullptr;
  std::unique_ptr<DirectServer> m_direct;
};

void TestSessionRenewal::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

void TestSessionRenewal::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  cryptographer()->clearKey();
  QVERIFY(cryptographer()->setPasswordDigestSuffix(PasswordSuffix));
  QVERIFY(cryptographer()->setUserNameDigestSuffix(UserNameSuffix));
  resetServerRequestState();
  m_direct = std::make_unique<DirectServer>();

  m_app = new ApplicationComponent();
  m_exchange = new ScriptedExchange();
  m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(m_exchange));
  m_above = new BusRecorder(QStringLiteral("above"));
  QVERIFY(m_app->attachView(m_above));
  const QList<ConsoleView *> consoles = windowsOf<ConsoleView>();
  QCOMPARE(consoles.size(), 1);
  m_console = consoles.first();

  // Logged on through the console as alice, in session 77.
  Prompter::setNextDialog([](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("userName"))->setText(QStringLiteral("alice"));
    dialog.findChild<QLineEdit *>(QStringLiteral("password"))->setText(QStringLiteral("correct horse"));
    dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->setText(QStringLiteral("localhost"));
    dialog.findChild<QSpinBox *>(QStringLiteral("serverPort"))->setValue(4433);
    return int(QDialog::Accepted);
  });
  m_exchange->answer(common::NoEr, common::NoEr, logonReply(DirectKey), FirstSession);
  m_console->logOn();
  QCOMPARE(registry()->userId(), UserId);
  QCOMPARE(sessionId(), FirstSession);
  QCOMPARE(SessionRenewal::userName(), QStringLiteral("alice"));
  m_exchange->calls.clear();
  m_above->clear();
  m_direct->clearRequests();
  Prompter::setScripted(true);
}

void TestSessionRenewal::cleanup() {
  deleteTopLevelWindows<AbstractViewWindow>();
  delete m_above;
  m_above = nullptr;
  delete m_app;
  m_app = nullptr;
  m_direct.reset();
  SessionRenewal::setUserName(QString());
  Prompter::setScripted(false);
}

BusJournal TestSessionRenewal::repliesAbove() const {
  BusJournal replies;
  for (const BusRecord &record : m_above->journal())
    if (record.kind == BusRecord::Reply)
      replies.push_back(record);
  return replies;
}

QList<common::Evcode> TestSessionRenewal::logLinesAbove() const {
  QList<common::Evcode> kinds;
  for (const BusRecord &record : m_above->journal())
    if (record.kind == BusRecord::Event && record.major == common::LogLine)
      kinds << static_cast<common::Evcode>(record.minor);
  return kinds;
}

void TestSessionRenewal::busRequestGoesOutAgainUnderTheNewSession() {
  auto shown = std::make_shared<Shown>();
  answerLogonDialog("new horse", shown);
  m_exchange->answer(common::ServiceBadSessionIdEr, common::NoEr, std::string());
  m_exchange->answer(common::NoEr, common::NoEr, logonReply(NewKey), NewSession);
  m_exchange->answer(common::NoEr, common::NoEr, theUsers());
  sendFromAbove(common::SelectUser, selectUser());

  // The dialog: the same user, name fixed, no server to change, why it asks; no wait cursor
  // over it.
  QVERIFY(shown->ran);
  QCOMPARE(shown->userName, QStringLiteral("alice"));
  QVERIFY(shown->userNameFixed);
  QVERIFY(shown->networkPartHidden);
  QVERIFY(shown->explained);
  QVERIFY(!shown->waitCursor);
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);

  // Refused, the logon under the all-zero key without a session, the same request again
  // under the new session.
  const std::vector<ScriptedExchange::Call> &calls = m_exchange->calls;
  QCOMPARE(calls.size(), std::size_t(3));
  QCOMPARE(calls[0].majorOpcode, common::SelectUser);
  QCOMPARE(calls[0].sessionId, FirstSession);
  QCOMPARE(calls[1].majorOpcode, common::AuthenticateUser);
  QCOMPARE(calls[1].request, logonRequest("alice", "new horse"));
  QCOMPARE(calls[1].key, std::string(16, '\0'));
  QCOMPARE(calls[1].sessionId, 0);
  QCOMPARE(calls[2].majorOpcode, common::SelectUser);
  QCOMPARE(calls[2].request, calls[0].request);
  QCOMPARE(QByteArray::fromStdString(calls[2].key), NewKey);
  QCOMPARE(calls[2].sessionId, NewSession);

  // The windows see the final reply only; the logon is audited in the new session.
  const BusJournal replies = repliesAbove();
  QCOMPARE(replies.size(), std::size_t(1));
  QCOMPARE(replies[0].major, std::int32_t(common::SelectUser));
  QCOMPARE(replies[0].majorErcode, std::int32_t(common::NoEr));
  QCOMPARE(replies[0].reply, std::string(theUsers()));
  QCOMPARE(logLinesAbove().count(common::AuthenticateUserLogged), 1);
  for (const BusRecord &record : m_above->journal())
    if (record.kind == BusRecord::Event && record.minor == common::AuthenticateUserLogged) {
      QVERIFY2(record.request.find("duid=4242") != std::string::npos, record.request.c_str());
      QVERIFY2(record.request.find("externalId=88") != std::string::npos, record.request.c_str());
    }
  QCOMPARE(registry()->userId(), UserId);
  QCOMPARE(currentKey(), NewKey);
  QCOMPARE(sessionId(), NewSession);
  QCOMPARE(countPrompts(Prompter::Kind::Warning), 0);
}

void TestSessionRenewal::cancelledLogonLeavesTheSessionAndReportsTheRefusal() {
  const std::string userName = registry()->userName();
  answerLogonDialog(nullptr);
  m_exchange->answer(common::ServiceBadSessionIdEr, common::NoEr, std::string());
  sendFromAbove(common::SelectUser, selectUser());

  QCOMPARE(m_exchange->calls.size(), std::size_t(1));
  const BusJournal replies = repliesAbove();
  QCOMPARE(replies.size(), std::size_t(1));
  QCOMPARE(replies[0].majorErcode, std::int32_t(common::ServiceBadSessionIdEr));
  QVERIFY(!logLinesAbove().contains(common::AuthenticateUserLogged));
  QCOMPARE(registry()->userId(), UserId);
  QCOMPARE(registry()->userName(), userName);
  QCOMPARE(currentKey(), DirectKey);
  QCOMPARE(sessionId(), FirstSession);
  QCOMPARE(countPrompts(Prompter::Kind::Dialog), 1);
}

// A window that opens sends several requests, all refused with the one session: declined once,
// the others of that action fail as they came without asking again; the next action, once the
// event loop has turned, asks anew, as does a refusal after a new logon.
void TestSessionRenewal::oneRefusedSessionAsksOnce() {
  answerLogonDialog(nullptr);
  for (int i = 0; i < 3; ++i) {
    m_exchange->answer(common::ServiceBadSessionIdEr, common::NoEr, std::string());
    sendFromAbove(common::SelectUser, selectUser());
  }
  QCOMPARE(m_exchange->calls.size(), std::size_t(3));
  const BusJournal replies = repliesAbove();
  QCOMPARE(replies.size(), std::size_t(3));
  for (const BusRecord &reply : replies)
    QCOMPARE(reply.majorErcode, std::int32_t(common::ServiceBadSessionIdEr));
  QCOMPARE(countPrompts(Prompter::Kind::Dialog), 1);
  QCOMPARE(sessionId(), FirstSession);

  // The user acts again: asked again, and declined again for that action.
  QTest::qWait(10);
  answerLogonDialog(nullptr);
  for (int i = 0; i < 2; ++i) {
    m_exchange->answer(common::ServiceBadSessionIdEr, common::NoEr, std::string());
    sendFromAbove(common::SelectUser, selectUser());
  }
  QCOMPARE(countPrompts(Prompter::Kind::Dialog), 2);

  // The console's logon starts another session: its refusal asks again.
  SessionRenewal::setUserName(QStringLiteral("alice"));
  answerLogonDialog(nullptr);
  m_exchange->answer(common::ServiceBadSessionIdEr, common::NoEr, std::string());
  sendFromAbove(common::SelectUser, selectUser());
  QCOMPARE(countPrompts(Prompter::Kind::Dialog), 3);
}

void TestSessionRenewal::refusedLogonAsksAgain_data() {
  QTest::addColumn<int>("refusal");  // the logon's major error code; 0: no reply at all
  QTest::addColumn<QString>("told");
  QTest::addColumn<bool>("secondAccepted");

  QTest::newRow("wrong password, then the right one")
      << int(common::ServiceBadPasswordEr) << QStringLiteral("Incorrect password; please try again.") << true;
  QTest::newRow("wrong password, then cancelled")
      << int(common::ServiceBadPasswordEr) << QStringLiteral("Incorrect password; please try again.") << false;
  QTest::newRow("no reply, then cancelled")
      << 0 << QStringLiteral("You are not logged on again: no reply was received from the server.") << false;
}

void TestSessionRenewal::refusedLogonAsksAgain() {
  QFETCH(int, refusal);
  QFETCH(QString, told);
  QFETCH(bool, secondAccepted);

  const std::string userName = registry()->userName();
  const std::string password = registry()->password();
  answerLogonDialog("wrong");
  auto second = std::make_shared<Shown>();
  answerLogonDialog(secondAccepted ? "correct horse" : nullptr, second);
  m_exchange->answer(common::ServiceBadSessionIdEr, common::NoEr, std::string());
  if (refusal == 0)
    m_exchange->fail();
  else
    m_exchange->answer(static_cast<common::Ercode>(refusal), common::NoEr, std::string(), 0);
  if (secondAccepted) {
    m_exchange->answer(common::NoEr, common::NoEr, logonReply(NewKey), NewSession);
    m_exchange->answer(common::NoEr, common::NoEr, theUsers());
  }
  sendFromAbove(common::SelectUser, selectUser());

  // The refusal was told, and the session of before stood again when the dialog came back.
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(countPrompts(Prompter::Kind::Dialog), 2);
  QCOMPARE(countPrompts(Prompter::Kind::Warning), 1);
  for (const Prompter::Prompt &prompt : prompts)
    if (prompt.kind == Prompter::Kind::Warning)
      QCOMPARE(prompt.text, told);
  QVERIFY(second->ran);
  QCOMPARE(second->userId, UserId);
  QCOMPARE(second->key, DirectKey);
  QCOMPARE(second->session, FirstSession);
  // The failed logon is audited as one, outside any session.
  QVERIFY(logLinesAbove().contains(common::AuthenticateUserLogged));
  for (const BusRecord &record : m_above->journal())
    if (record.kind == BusRecord::Event && record.minor == common::AuthenticateUserLogged &&
        record.request.find("outcome=failure") != std::string::npos)
      QVERIFY2(record.request.find("duid=") == std::string::npos, record.request.c_str());

  const BusJournal replies = repliesAbove();
  QCOMPARE(replies.size(), std::size_t(1));
  QCOMPARE(replies[0].major, std::int32_t(common::SelectUser));
  if (secondAccepted) {
    QCOMPARE(replies[0].majorErcode, std::int32_t(common::NoEr));
    QCOMPARE(m_exchange->calls.size(), std::size_t(4));
    QCOMPARE(m_exchange->calls[3].sessionId, NewSession);
    QCOMPARE(sessionId(), NewSession);
  } else {
    QCOMPARE(replies[0].majorErcode, std::int32_t(common::ServiceBadSessionIdEr));
    QCOMPARE(m_exchange->calls.size(), std::size_t(2));
    QCOMPARE(registry()->userId(), UserId);
    QCOMPARE(registry()->userName(), userName);
    QCOMPARE(registry()->password(), password);
    QCOMPARE(currentKey(), DirectKey);
    QCOMPARE(sessionId(), FirstSession);
  }
}

void TestSessionRenewal::requestGoesOutAgainOnlyOnce_data() {
  QTest::addColumn<bool>("direct");
  QTest::newRow("through the bus") << false;
  QTest::newRow("exchanged directly") << true;
}

// The server refuses the session again after the user has logged on again: the refusal
// stands, and the user is not asked again and again.
void TestSessionRenewal::requestGoesOutAgainOnlyOnce() {
  QFETCH(bool, direct);
  answerLogonDialog("correct horse");
  answerLogonDialog("correct horse");
  if (direct) {
    m_direct->setHandler([](const DirectServer::Request &) {
      DirectServer::Reply reply;
      reply.majorErcode = common::ServiceBadSessionIdEr;
      return reply;
    });
    // Enough logons for a renewal after each refusal.
    m_exchange->answer(common::NoEr, common::NoEr, logonReply(DirectKey), NewSession);
    m_exchange->answer(common::NoEr, common::NoEr, logonReply(DirectKey), NewSession);
    SelectUserRequest request;
    request.add_table_name("vorn_user");
    const DirectExchangeResult result = exchangeDirectly(common::SelectUser, common::NoOp, request);

    QCOMPARE(result.majorErcode, common::ServiceBadSessionIdEr);
    QCOMPARE(m_direct->requests().size(), std::size_t(2));
    QCOMPARE(m_exchange->calls.size(), std::size_t(1));
  } else {
    m_exchange->answer(common::ServiceBadSessionIdEr, common::NoEr, std::string());
    m_exchange->answer(common::NoEr, common::NoEr, logonReply(NewKey), NewSession);
    m_exchange->answer(common::ServiceBadSessionIdEr, common::NoEr, std::string());
    sendFromAbove(common::SelectUser, selectUser());

    QCOMPARE(m_exchange->calls.size(), std::size_t(3));
    const BusJournal replies = repliesAbove();
    QCOMPARE(replies.size(), std::size_t(1));
    QCOMPARE(replies[0].majorErcode, std::int32_t(common::ServiceBadSessionIdEr));
  }
  QCOMPARE(countPrompts(Prompter::Kind::Dialog), 1);
}

void TestSessionRenewal::directExchangeGoesOutAgainUnderTheNewSession() {
  int asked = 0;
  m_direct->setHandler([&asked](const DirectServer::Request &) {
    DirectServer::Reply reply;
    if (++asked == 1) {
      reply.majorErcode = common::ServiceBadSessionIdEr;
      return reply;
    }
    reply.body = theUsers();
    return reply;
  });
  const std::size_t earlierConnections = m_direct->connections().size();
  answerLogonDialog("correct horse");
  // The direct server opens every request under its own key: the new session's key is that.
  m_exchange->answer(common::NoEr, common::NoEr, logonReply(DirectKey), NewSession);
  SelectUserRequest request;
  request.add_table_name("vorn_user");
  const DirectExchangeResult result = exchangeDirectly(common::SelectUser, common::NoOp, request);

  QVERIFY(result.succeeded());
  QCOMPARE(result.reply, std::string(theUsers()));
  QCOMPARE(countPrompts(Prompter::Kind::Dialog), 1);
  QCOMPARE(m_exchange->calls.size(), std::size_t(1));
  QCOMPARE(m_exchange->calls[0].majorOpcode, common::AuthenticateUser);
  const std::vector<DirectServer::Request> &seen = m_direct->requests();
  QCOMPARE(seen.size(), std::size_t(2));
  QCOMPARE(seen[1].body, seen[0].body);
  std::vector<std::int32_t> sessions;
  for (std::size_t i = earlierConnections; i < m_direct->connections().size(); ++i) {
    WireEnvelope envelope;
    if (WireEnvelope::decode(m_direct->connections()[i]->written, envelope))
      sessions.push_back(envelope.sessionId);
  }
  QVERIFY(sessions == (std::vector<std::int32_t>{FirstSession, NewSession}));
  QCOMPARE(logLinesAbove().count(common::AuthenticateUserLogged), 1);
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
}

void TestSessionRenewal::nothingIsAsked_data() {
  QTest::addColumn<QString>("situation");
  QTest::newRow("while the session ends") << QStringLiteral("suppressed");
  QTest::newRow("no name held") << QStringLiteral("no name");
  QTest::newRow("nobody logged on") << QStringLiteral("logged off");
  QTest::newRow("another refusal") << QStringLiteral("other refusal");
}

void TestSessionRenewal::nothingIsAsked() {
  QFETCH(QString, situation);
  std::unique_ptr<SessionRenewal::Suppression> suppression;
  common::Ercode refusal = common::ServiceBadSessionIdEr;
  if (situation == QLatin1String("suppressed"))
    suppression = std::make_unique<SessionRenewal::Suppression>();
  else if (situation == QLatin1String("no name"))
    SessionRenewal::setUserName(QString());
  else if (situation == QLatin1String("logged off"))
    registry()->clear();
  else
    refusal = common::ServiceDecryptionAuthenticationEr;
  answerLogonDialog("correct horse");
  m_direct->setHandler([refusal](const DirectServer::Request &) {
    DirectServer::Reply reply;
    reply.majorErcode = refusal;
    return reply;
  });
  m_exchange->answer(refusal, common::NoEr, std::string());

  sendFromAbove(common::SelectUser, selectUser());
  SelectUserRequest request;
  const DirectExchangeResult result = exchangeDirectly(common::SelectUser, common::NoOp, request);

  QCOMPARE(countPrompts(Prompter::Kind::Dialog), 0);
  QCOMPARE(m_exchange->calls.size(), std::size_t(1));
  QCOMPARE(m_direct->requests().size(), std::size_t(1));
  QCOMPARE(result.majorErcode, refusal);
  const BusJournal replies = repliesAbove();
  QCOMPARE(replies.size(), std::size_t(1));
  QCOMPARE(replies[0].majorErcode, std::int32_t(refusal));
}

QTEST_MAIN(TestSessionRenewal)
#include "tst_sessionrenewal.moc"
