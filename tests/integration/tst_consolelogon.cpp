// The console window against the stand-in server over TLS, with no display: logon through
// the logon dialog and what goes on the wire, the failures a user meets (refusals, no server,
// certificates that must not be trusted), and log-off with the personal dictionary stored
// and loaded again at the next logon.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "view/consoleview.h"
#include "network/cryptographer.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/inprocessserver.h"
#include "view/messagebrowserview.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"
#include "gui/lib/spellchecker.h"
#include "network/tlstransport.h"

#include "insertdictionaryrequest.pb.h"

#include <ace/INET_Addr.h>
#include <ace/Null_Mutex.h>
#include <ace/SOCK_Acceptor.h>
#include <ace/Singleton.h>
#include <hunspell.hxx>

#include <QAction>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <vector>

using testsupport::WireEnvelope;

namespace {

SpellChecker *spellChecker() { return ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance(); }

// One connection the client opened, with what it wrote and the session key of that moment.
struct Connection {
  std::uint16_t port = 0;
  QByteArray written;
  QByteArray key;
};

// The TLS connection of the program, writing down what it sends.
class RecordingTransport : public ServerTransport {
public:
  explicit RecordingTransport(std::shared_ptr<std::vector<Connection>> log) : m_log(std::move(log)) {}

  int connect(const std::string &host, std::uint16_t port) override {
    Connection connection;
    connection.port = port;
    connection.key = QByteArray(reinterpret_cast<const char *>(cryptographer()->key()), Cryptographer::KeySize);
    m_log->push_back(connection);
    m_index = m_log->size() - 1;
    return m_tls.connect(host, port);
  }
  std::size_t send(const char *data, std::size_t length) override {
    (*m_log)[m_index].written.append(data, static_cast<int>(length));
    return m_tls.send(data, length);
  }
  std::size_t receive(char *data, std::size_t length) override { return m_tls.receive(data, length); }
  void close() override { m_tls.close(); }

private:
  std::shared_ptr<std::vector<Connection>> m_log;
  std::size_t m_index = 0;
  TlsTransport m_tls;
};

// The opened envelope of a connection; false when it does not open under its key.
bool openEnvelope(const Connection &connection, WireEnvelope &envelope) {
  return WireEnvelope::decode(connection.written, envelope) && envelope.open(connection.key);
}

// A port on loopback where nothing listens.
int closedPort() {
  ACE_SOCK_Acceptor acceptor;
  ACE_INET_Addr any(static_cast<u_short>(0), "127.0.0.1");
  if (acceptor.open(any, 1) == -1)
    return 0;
  ACE_INET_Addr bound;
  acceptor.get_local_addr(bound);
  acceptor.close();
  return bound.get_port_number();
}

}  // namespace

class TestConsoleLogon : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void logonSendsTheTwoDigests();
  void failedLogon_data();
  void failedLogon();
  void logOffWithAnotherWindowOpenStops();
  void dictionaryIsStoredAtLogOffAndLoadedAtLogon();

private:
  QString control(const QString &command);
  void addUser(QString *name, QString *password, quint32 *id);
  ConsoleView *startApplication();
  void logOn(const QString &name, const QString &password, int port, const QString &server = "localhost");
  QList<common::Opcode> sentOpcodes() const;

  std::unique_ptr<TemporaryHome> m_home;
  QTemporaryDir m_files;
  QTranslator m_translator;
  QJsonObject m_ready;
  ApplicationComponent *m_app = nullptr;
  ConsoleView *m_console = nullptr;
  std::shared_ptr<std::vector<Connection>> m_connections;
};

void TestConsoleLogon::initTestCase() {
  if (!standin::setUpProgram(m_home, m_translator, m_ready))
    return;
  QVERIFY(m_ready.contains(QStringLiteral("port")));

  QVERIFY(standin::useDictionary(m_files.path(), "2\nhello\nworld\n"));
}

void TestConsoleLogon::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  QVERIFY(standin::resetSession());
  QVERIFY(spellChecker()->load());
  m_connections = std::make_shared<std::vector<Connection>>();
  auto log = m_connections;
  setServerTransportFactory([log] { return std::make_unique<RecordingTransport>(log); });
  m_console = startApplication();
  QVERIFY(m_console != nullptr);
}

void TestConsoleLogon::cleanup() {
  deleteTopLevelWindows<AbstractViewWindow>();
  delete m_app;
  m_app = nullptr;
  setServerTransportFactory(ServerTransportFactory());
  Prompter::setScripted(false);
}

// A new run of the program's bus, the console of the previous one gone; returns its console.
ConsoleView *TestConsoleLogon::startApplication() {
  deleteTopLevelWindows<ConsoleView>();
  delete m_app;
  m_app = new ApplicationComponent();
  ConsoleView *console = nullptr;
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *each = qobject_cast<ConsoleView *>(window); each != nullptr && each->isVisible())
      console = each;
  }
  return console;
}

QString TestConsoleLogon::control(const QString &command) { return standin::control(m_ready, command); }

void TestConsoleLogon::addUser(QString *name, QString *password, quint32 *id) {
  const QString answer = standin::addUser(m_ready, QStringLiteral("console-"), name, password);
  QVERIFY2(answer.startsWith(QLatin1String("ok ")), qPrintable(answer));
  *id = answer.mid(3).toUInt();
}

// Logs on through the logon dialog, as a user types it.
void TestConsoleLogon::logOn(const QString &name, const QString &password, int port, const QString &server) {
  standin::answerLogOnDialog(name, password, port, server);
  m_console->logOn();
}

QList<common::Opcode> TestConsoleLogon::sentOpcodes() const {
  QList<common::Opcode> opcodes;
  for (const Connection &connection : *m_connections) {
    WireEnvelope envelope;
    if (WireEnvelope::decode(connection.written, envelope))
      opcodes << static_cast<common::Opcode>(envelope.majorOpcode);
  }
  return opcodes;
}

void TestConsoleLogon::logonSendsTheTwoDigests() {
  QString name, password;
  quint32 id = 0;
  addUser(&name, &password, &id);

  logOn(name, password, m_ready.value(QStringLiteral("port")).toInt());

  // What went on the wire: the logon (under the all-zero key) carrying the two digests and
  // nothing else, then the personal dictionary's select under the new session key.
  QCOMPARE(sentOpcodes(), QList<common::Opcode>({common::AuthenticateUser, common::SelectDictionary}));
  WireEnvelope logon;
  QVERIFY(openEnvelope(m_connections->front(), logon));
  QCOMPARE(m_connections->front().key, QByteArray(16, '\0'));
  QCOMPARE(logon.body, QByteArray::fromStdString(standin::logonRequest(name, password)));
  QVERIFY(!m_connections->front().written.contains(name.toUtf8()));
  QVERIFY(!m_connections->front().written.contains(password.toUtf8()));

  // Logged on: the server in the title, the session in the registry.
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(m_console->windowTitle(), QStringLiteral("Console [localhost]"));
  QCOMPARE(registry()->userId(), id);
  QCOMPARE(registry()->userName(), cryptographer()->userNameDigest(name.toStdString()));
  QVERIFY(sessionId() != 0);
  QVERIFY(m_connections->back().key != QByteArray(16, '\0'));
}

void TestConsoleLogon::failedLogon_data() {
  QTest::addColumn<QString>("situation");
  QTest::addColumn<int>("box");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("sent");  // the logon reached the peer

  const QString noReply = QStringLiteral("No reply was received from the server;");
  QTest::newRow("wrong password") << "password" << int(Prompter::Kind::Warning)
                                  << "Incorrect password; please try again." << true;
  QTest::newRow("unknown user") << "user" << int(Prompter::Kind::Warning) << "Incorrect user name; please try again."
                                << true;
  QTest::newRow("reply fails authentication") << "wrong-tag" << int(Prompter::Kind::Warning) << noReply << true;
  // The digests never reach a peer that is not the trusted server.
  QTest::newRow("nothing listens") << "closed" << int(Prompter::Kind::Warning) << noReply << false;
  QTest::newRow("untrusted certificate") << "untrusted_port" << int(Prompter::Kind::Warning) << noReply << false;
  QTest::newRow("certificate of another host") << "wrong_host_port" << int(Prompter::Kind::Warning) << noReply << false;
  QTest::newRow("expired certificate") << "expired_port" << int(Prompter::Kind::Warning) << noReply << false;
}

void TestConsoleLogon::failedLogon() {
  QFETCH(QString, situation);
  QFETCH(int, box);
  QFETCH(QString, text);
  QFETCH(bool, sent);

  QString name, password;
  quint32 id = 0;
  addUser(&name, &password, &id);
  int port = m_ready.value(QStringLiteral("port")).toInt();
  if (situation == QLatin1String("password"))
    password += QStringLiteral("-wrong");
  else if (situation == QLatin1String("user"))
    name += QStringLiteral("-nobody");
  else if (situation == QLatin1String("closed"))
    port = closedPort();
  else if (situation.endsWith(QLatin1String("_port")))
    port = m_ready.value(situation).toInt();
  else
    QCOMPARE(control(QStringLiteral("fault ") + situation), QStringLiteral("ok"));
  QVERIFY(port != 0);

  logOn(name, password, port);

  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 2);
  QCOMPARE(int(prompts.last().kind), box);
  QCOMPARE(prompts.last().title, QStringLiteral("Authenticate User"));
  QVERIFY2(prompts.last().text.startsWith(text), qPrintable(prompts.last().text));
  // One attempt, and nothing of a session: no title detail, no user, no further request.
  QCOMPARE(m_connections->size(), std::size_t{1});
  QCOMPARE(!m_connections->front().written.isEmpty(), sent);
  QCOMPARE(m_console->windowTitle(), QStringLiteral("Console"));
  QCOMPARE(registry()->userId(), 0u);
}

void TestConsoleLogon::logOffWithAnotherWindowOpenStops() {
  QString name, password;
  quint32 id = 0;
  addUser(&name, &password, &id);
  logOn(name, password, m_ready.value(QStringLiteral("port")).toInt());
  QCOMPARE(registry()->userId(), id);

  // A message browser opened from the console's New menu.
  QAction *messageBrowser = nullptr;
  for (QAction *action : m_console->findChildren<QAction *>())
    messageBrowser = action->text() == QLatin1String("Message Browser...") ? action : messageBrowser;
  messageBrowser->trigger();
  QPointer<MessageBrowserView> browser;
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *each = qobject_cast<MessageBrowserView *>(window))
      browser = each;
  }
  QVERIFY(browser && browser->isVisible());
  spellChecker()->addDictionaryEntry(DictionaryEntry("zebra"));
  const int sent = sentOpcodes().size();

  QVERIFY(!m_console->logOff());
  QVERIFY(!browser->isVisible());
  QCOMPARE(sentOpcodes().size(), sent);
  QCOMPARE(registry()->userId(), id);

  // The second time nothing else is open: the word is stored and the session ends.
  QVERIFY(m_console->logOff());
  QCOMPARE(sentOpcodes().mid(sent), QList<common::Opcode>({common::InsertDictionary, common::TerminateUserSession}));
  QCOMPARE(registry()->userId(), 0u);
}

void TestConsoleLogon::dictionaryIsStoredAtLogOffAndLoadedAtLogon() {
  QString name, password;
  quint32 id = 0;
  addUser(&name, &password, &id);
  const int port = m_ready.value(QStringLiteral("port")).toInt();

  // First run: two words added, one of them twice.
  logOn(name, password, port);
  spellChecker()->addDictionaryEntry(DictionaryEntry("quokka"));
  spellChecker()->addDictionaryEntry(DictionaryEntry("zebra"));
  spellChecker()->addDictionaryEntry(DictionaryEntry("quokka"));
  m_connections->clear();
  QVERIFY(m_console->logOff());
  QCOMPARE(sentOpcodes(),
           QList<common::Opcode>({common::InsertDictionary, common::InsertDictionary, common::TerminateUserSession}));
  QStringList stored;
  for (int i = 0; i < 2; ++i) {
    WireEnvelope envelope;
    QVERIFY(openEnvelope(m_connections->at(static_cast<std::size_t>(i)), envelope));
    InsertDictionaryRequest insert;
    QVERIFY(insert.ParseFromArray(envelope.body.constData(), envelope.body.size()));
    QCOMPARE(insert.dictionary().dictionary_user_id(), id);
    QCOMPARE(insert.dictionary().dictionary_access(), 0u);
    QVERIFY(!insert.dictionary().has_dictionary_definition());
    stored << QString::fromStdString(insert.dictionary().dictionary_word());
  }
  stored.sort();
  QCOMPARE(stored, QStringList({"quokka", "zebra"}));
  QCOMPARE(registry()->userId(), 0u);
  QVERIFY(!spellChecker()->hunspell()->spell(std::string("quokka")));

  // Second run: the stored words come back at logon; only the new word is stored at log-off.
  m_console = startApplication();
  logOn(name, password, port);
  QVERIFY(spellChecker()->hunspell()->spell(std::string("quokka")));
  QVERIFY(spellChecker()->hunspell()->spell(std::string("zebra")));
  QVERIFY(!spellChecker()->hunspell()->spell(std::string("wombat")));
  spellChecker()->addDictionaryEntry(DictionaryEntry("wombat"));
  m_connections->clear();
  QVERIFY(m_console->logOff());
  QCOMPARE(sentOpcodes(), QList<common::Opcode>({common::InsertDictionary, common::TerminateUserSession}));
  WireEnvelope envelope;
  QVERIFY(openEnvelope(m_connections->front(), envelope));
  InsertDictionaryRequest insert;
  QVERIFY(insert.ParseFromArray(envelope.body.constData(), envelope.body.size()));
  QCOMPARE(insert.dictionary().dictionary_word(), std::string("wombat"));

  // Third run: all three are the user's now.
  m_console = startApplication();
  logOn(name, password, port);
  for (const char *word : {"quokka", "zebra", "wombat"})
    QVERIFY2(spellChecker()->hunspell()->spell(std::string(word)), word);
}

QTEST_MAIN(TestConsoleLogon)
#include "tst_consolelogon.moc"
