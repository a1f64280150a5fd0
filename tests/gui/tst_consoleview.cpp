// The console window on the bus: its actions before and after logon, the logon request and
// the presentation of every logon outcome, the event log pane, the boxes for deletions refused
// by a reference, log-off with and without other windows, and the personal dictionary's way
// to and from the server. The bus's server answers from a script; the dictionary's direct
// exchanges reach a server answered in-process.

#include "tests/testsupport/acelogcapture.h"
#include "application/applicationcomponent.h"
#include "view/consoleview.h"
#include "network/cryptographer.h"
#include "view/documentbrowserview.h"
#include "view/documenteditorview.h"
#include "view/documentkeyringview.h"
#include "view/documentkeysview.h"
#include "view/folderkeyringview.h"
#include "view/folderkeysview.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/inprocessserver.h"
#include "view/messagebrowserview.h"
#include "view/messageeditorview.h"
#include "view/messagereaderview.h"
#include "gui/dialog/networksettingsdialog.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "tests/testsupport/scriptedexchange.h"
#include "network/serverrequest.h"
#include "gui/lib/settings.h"
#include "gui/lib/spellchecker.h"
#include "core/timezonedatabase.h"
#include "view/usergroupbrowserview.h"
#include "view/webbrowserview.h"
#include "tests/testsupport/webenginetestmain.h"

#include "authenticateuserreply.pb.h"
#include "authenticateuserrequest.pb.h"
#include "deletefolderreply.pb.h"
#include "deletemessagefolderreply.pb.h"
#include "deletemessagereply.pb.h"
#include "insertdictionaryrequest.pb.h"
#include "selectdictionaryreply.pb.h"
#include "selectdictionaryrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell.hxx>

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSpinBox>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>

using testsupport::InProcessServer;
using testsupport::WireEnvelope;

namespace {

// The scripted logon reply and the rows of the dictionary select both carry this id. The expected
// where clause further down spells it out as the literal 4242, so the two have to change together.
constexpr std::uint32_t UserId = 4242;
// Sixteen bytes, handed to the client by logonReply() and used by DictionaryServer to open
// requests and seal replies. Both sides must hold the same value, or the in-process server cannot
// open what the client sends after logon.
const QByteArray SessionKey = QByteArray::fromHex("00112233445566778899aabbccddeeff");
// Set again by init() for each test, because one test closes the Cryptographer singleton and would
// otherwise leave the following ones without the suffixes.
const char *const PasswordSuffix = "5AD91CD99721CFE06995294A189883E1";
const char *const UserNameSuffix = "C3B1E8F02A4D6C9E1B3F5A7D9C0E2B46";

// The template arguments are part of the singleton's identity: another lock type here would give a
// second, separate instance. ACE_Null_Mutex does no locking, so these accessors belong on the GUI
// thread.
SpellChecker *spellChecker() { return ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance(); }
TimeZoneDatabase *zones() { return ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance(); }

// Serializes any protobuf record. The result is binary and may hold zero bytes, so callers must
// carry its length along, as QByteArray::fromStdString does, and not treat it as a C string.
template <class Record>
std::string bytes(const Record &record) {
  std::string out;
  record.SerializeToString(&out);
  return out;
}

// Builds the accepting answer of the bus's server: the user's id, a password field of 64
// characters and the session key, which the client needs for the direct dictionary exchanges that
// follow.
std::string logonReply(std::uint32_t userId) {
  AuthenticateUserReply reply;
  reply.mutable_user()->set_user_id(userId);
  reply.mutable_user()->mutable_user_security_descriptor()->set_password(std::string(64, 'A'));
  // The key goes out as one repeated element per byte. The cast matters from the byte 0x88 on:
  // where char is signed it would be widened as -120 instead of 136, and the client would end up
  // with another key.
  for (char byte : SessionKey)
    reply.add_ekey(static_cast<unsigned char>(byte));
  return bytes(reply);
}

// Looks at the whole key buffer, so a log-off that cleared just a part of the key would still be
// noticed.
bool keyIsZero() {
  const unsigned char *key = cryptographer()->key();
  return std::all_of(key, key + Cryptographer::KeySize, [](unsigned char byte) { return byte == 0; });
}

// The server behind the console's direct exchanges: it answers the dictionary select with
// its stored words and writes down every insert; the words it refuses are answered with an
// error and not stored.
struct DictionaryServer {
  // Returned by a select in this order. An insert does not add to it; a test that wants a later
  // logon to see the inserted words copies insertedWords() in here itself.
  QStringList stored;
  // Compared as whole words and case-sensitively with the word in each insert.
  QStringList refused;
  // Replaces the rows of the select's reply, while its error codes stay NoEr and the request is
  // still counted. The client can therefore notice the failure only when it parses the body.
  bool garbledSelect = false;
  // How inserts are answered once stored: "readable"; "undecryptable" (sealed under another
  // key); "cut short" (the header, then the connection ends). Or "session unknown": refused
  // unstored, as by a server that restarted and forgot the session.
  QString insertReplies = QStringLiteral("readable");
  // Requests that do not decode or do not open with SessionKey are not counted.
  int selects = 0;
  SelectDictionaryRequest lastSelect;
  // In order of arrival, and including the words whose replies the client cannot read. Refused
  // words and those of an unknown session are left out. The list grows over all sessions of one
  // test, until init() replaces the whole object.
  std::vector<Dictionary> inserts;
  // How many exchanges the bus's server had seen when each insert arrived.
  std::vector<std::size_t> busCallsAtInsert;
  // Not owned: it points to the exchange that the application's server component holds. While it
  // is null, inserts record a count of 0.
  ScriptedExchange *bus = nullptr;

  // The returned callback holds this pointer and reads the fields at the time of each request. A
  // test can thus change the behaviour between two log-offs, but the object must neither move nor
  // die while the InProcessServer still uses the callback.
  InProcessServer::Answer answer() {
    return [this](const QByteArray &sent) {
      WireEnvelope request;
      if (!WireEnvelope::decode(sent, request) || !request.open(SessionKey))
        return QByteArray();
      WireEnvelope reply;
      // Opcodes and session id are echoed from the request and success is assumed. The branches
      // below only change what differs, and a request of any other kind gets this reply with an
      // empty body.
      reply.majorOpcode = request.majorOpcode;
      reply.minorOpcode = request.minorOpcode;
      reply.majorErcode = common::NoEr;
      reply.minorErcode = common::NoEr;
      reply.sessionId = request.sessionId;
      if (request.majorOpcode == common::SelectDictionary) {
        ++selects;
        // Overwritten by each select, so after several logons it describes the latest one.
        lastSelect.ParseFromArray(request.body.constData(), request.body.size());
        SelectDictionaryReply rows;
        for (const QString &word : stored) {
          Dictionary *row = rows.add_dictionary();
          row->set_dictionary_user_id(UserId);
          row->set_dictionary_word(word.toStdString());
        }
        reply.body = garbledSelect ? QByteArray("\x52\x05\x01", 3) : QByteArray::fromStdString(bytes(rows));
      } else if (request.majorOpcode == common::InsertDictionary) {
        InsertDictionaryRequest insert;
        insert.ParseFromArray(request.body.constData(), request.body.size());
        // Comes before the refused words and before the recording: the session is turned down
        // without a look at the word, and inserts stays as it was.
        if (insertReplies == QLatin1String("session unknown")) {
          reply.majorErcode = common::ServiceBadSessionIdEr;
          reply.seal(SessionKey);
          return reply.encode();
        }
        // A refusal is a properly sealed reply that carries an error code. The client can read it
        // and knows the outcome, unlike with the unreadable replies further down.
        if (refused.contains(QString::fromStdString(insert.dictionary().dictionary_word()))) {
          reply.majorErcode = common::DatabaseExecuteStatementEr;
          reply.minorErcode = common::DatabaseEr;
          reply.seal(SessionKey);
          return reply.encode();
        }
        inserts.push_back(insert.dictionary());
        // Lets a test prove the order of two separate channels: a count of 1 means that just the
        // logon had gone over the bus when the word arrived, so the session had not been ended
        // yet.
        busCallsAtInsert.push_back(bus != nullptr ? bus->calls.size() : 0);
        // The word has been recorded by now. From here on the server has it and the client has no
        // way to know, which is the doubtful case the tests on kept words are about.
        if (insertReplies != QLatin1String("readable")) {
          // The length is given because the body contains a zero byte; taken as a C string it
          // would end after the first byte.
          reply.body = QByteArray("\x0a\x00", 2);
          const bool sealedElsewhere = insertReplies == QLatin1String("undecryptable");
          // The other key has the same length as the real one, so what differs is the key's value
          // and not its form.
          reply.seal(sealedElsewhere ? QByteArray(SessionKey.size(), '\x5a') : SessionKey);
          const QByteArray encoded = reply.encode();
          return sealedElsewhere ? encoded : encoded.left(96);
        }
      }
      // Reached by selects, garbled or not, and by inserts answered readably. Sealing comes last,
      // after body and error codes are final, and encoding follows it.
      reply.seal(SessionKey);
      return reply.encode();
    };
  }

  // Sorted, so that tests do not depend on the order in which the client sends its words.
  // Duplicates stay in: a word sent twice would appear twice and fail the comparison.
  QStringList insertedWords() const {
    QStringList words;
    for (const Dictionary &row : inserts)
      words << QString::fromStdString(row.dictionary_word());
    words.sort();
    return words;
  }
};

// The texts of the log pane's fragments shown in red.
// Whether the prompt is the warning that words of the personal dictionary were not stored.
bool toldWordsNotStored(const Prompter::Prompt &prompt) {
  // Compares the kind and the opening of the text alone, since the words themselves follow it.
  // Tests that care which words are named look for them separately.
  return prompt.kind == Prompter::Kind::Warning &&
         prompt.text.startsWith(QLatin1String("These words of your personal dictionary may not have been stored"));
}

// Walks every block of the document and, inside it, the fragments, which are runs of text with one
// character format. Neighbouring red runs of the same format would come out as one entry, so two
// separate entries need other text between them.
QStringList redFragments(const QTextDocument *document) {
  QStringList red;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      if (it.fragment().charFormat().foreground().color() == QColor(Qt::red))
        red << it.fragment().text();
    }
  }
  return red;
}

// Runs step inside the event loop; true when it asked the application to quit.
bool quitsTheEventLoop(const std::function<void()> &step) {
  // Quitting has an effect only on a running event loop, so the step is started by a zero timer
  // from inside exec() and not called beforehand.
  QTimer start;
  start.setSingleShot(true);
  QObject::connect(&start, &QTimer::timeout, step);
  start.start(0);
  QTimer guard;
  guard.setSingleShot(true);
  // Ends the loop with code 1 when the step did not quit, so that exec() cannot hang. quit()
  // yields 0, which is how the two cases are told apart; a false result therefore takes the full
  // two seconds.
  QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(1); });
  guard.start(2000);
  return QCoreApplication::exec() == 0;
}

using WindowFactory = QWidget *(*)();

// One kind of window that may be open while the user logs off, with the way log-off is expected to
// treat it.
struct OpenWindowCase {
  const char *name;
  // A function and not a window, because the table is set up before the QApplication exists and
  // widgets cannot be created that early. Each call makes a new window without a parent; cleanup()
  // deletes it.
  WindowFactory make;
  // True where log-off has to restore the minimized window before asking it to close, so that the
  // user can see what a question about saving refers to.
  bool raisedFirst;  // a window that may hold unsaved work
};

// The casts give every lambda the return type QWidget *, which the conversion to WindowFactory
// needs. The test refers to rows by position and takes the number of rows from the array, so a new
// window kind needs nothing but a new row.
const OpenWindowCase OpenWindowCases[] = {
    {"document editor", [] { return static_cast<QWidget *>(new DocumentEditorView(Document())); }, true},
    {"document keyring", [] { return static_cast<QWidget *>(new DocumentKeyringView(7, QStringLiteral("Plan"))); },
     true},
    {"folder keyring", [] { return static_cast<QWidget *>(new FolderKeyringView(8, QStringLiteral("Projects"))); },
     true},
    {"message editor", [] { return static_cast<QWidget *>(new MessageEditorView(vorn::Message())); }, true},
    {"user-group browser", [] { return static_cast<QWidget *>(new UserGroupBrowserView()); }, false},
    {"document browser", [] { return static_cast<QWidget *>(new DocumentBrowserView()); }, false},
    {"web browser", [] { return static_cast<QWidget *>(new WebBrowserView()); }, false},
    {"document keys", [] { return static_cast<QWidget *>(new DocumentKeysView()); }, false},
    {"folder keys", [] { return static_cast<QWidget *>(new FolderKeysView()); }, false},
    {"message browser", [] { return static_cast<QWidget *>(new MessageBrowserView()); }, false},
    {"message reader", [] { return static_cast<QWidget *>(new MessageReaderView(vorn::Message())); }, false},
};

}  // namespace

// Each test runs against a fresh application component and console. Two servers stand behind them:
// m_exchange answers what goes over the bus, such as logon, end of session and deletions, and
// m_server answers the dictionary's direct selects and inserts. A test scripts the dialog and the
// bus answers first and then calls the console, which works through them before it returns.
class TestConsoleView : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void startsLoggedOff();
  void logonSendsTheTwoDigests();
  void logonDialogValuesAreNotStored();
  void logonWithoutDigestSettingsSendsNothing();
  void logonOutcome_data();
  void logonOutcome();
  void newActionsOpenTheirWindows_data();
  void newActionsOpenTheirWindows();
  void networkSettingsStoresOnlyWhenAccepted();
  void networkSettingsThatCannotBeWrittenAreToldAndKept();

  void logPane_data();
  void logPane();
  void logPaneIsGatedByViewLog();

  void refusedDeletion_data();
  void refusedDeletion();
  void refusedDeletionStandsOverTheAskingWindow();

  void logOffRefusedWhileAnotherWindowIsOpen_data();
  void logOffRefusedWhileAnotherWindowIsOpen();
  void logOffStoresNewWordsEndsTheSessionAndQuits();
  void logOffWithoutAddedWordsMakesNoInsert();
  void logOffBeforeLogonDoesNothing();
  void closingAsksLogOff();

  void dictionaryLoadFailuresAddNothing();
  void unstoredWordsAreKeptForTheNextLogOff();
  void wordsLeftInTheSettingsStoreAreNotRead();
  void onlyWordsThatNeverReachedTheServerAreKept_data();
  void onlyWordsThatNeverReachedTheServerAreKept();
  void logOffTellsTheWordsStillWaiting_data();
  void logOffTellsTheWordsStillWaiting();

private:
  QAction *action(const QString &text) const;
  void logOn(const QString &server = QStringLiteral("server.example"), int port = 8443);
  // Enters the word as one added during the session. Log-off sends exactly these entries to the
  // server, unlike words loaded at logon.
  void addWord(const char *word) { spellChecker()->addDictionaryEntry(DictionaryEntry(word)); }

  std::unique_ptr<TemporaryHome> m_home;
  QTemporaryDir m_files;
  QTranslator m_translator;
  ApplicationComponent *m_app = nullptr;
  // Owned by the application component from init() on and gone with it in cleanup(); this pointer
  // only serves to script answers and read the recorded calls.
  ScriptedExchange *m_exchange = nullptr;
  // Not owned by the fixture's members. It may dangle once a test has closed the console, so
  // cleanup() goes by the list of top-level windows and not by this pointer.
  ConsoleView *m_console = nullptr;
  // Declared before m_server, whose callback points into it, so that the server is destroyed
  // first.
  DictionaryServer m_dictionary;
  std::unique_ptr<InProcessServer> m_server;
};

void TestConsoleView::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  zones()->load(TIMEZONE_CSV);

  // A spell checker that knows a handful of words.
  const QString dictionary = m_files.filePath(QStringLiteral("words.dic"));
  const QString affix = m_files.filePath(QStringLiteral("words.aff"));
  QFile dic(dictionary);
  QVERIFY(dic.open(QIODevice::WriteOnly));
  // In a Hunspell word list the first line is the number of words. Words such as zebra, quokka and
  // milestones are absent here, so when the checker accepts one of them it must have come from the
  // personal dictionary.
  dic.write("3\nhello\nworld\nconsole\n");
  dic.close();
  QFile aff(affix);
  QVERIFY(aff.open(QIODevice::WriteOnly));
  // There are no affix rules, so just the listed forms are known: hello is a word, hellos is not.
  aff.write("SET UTF-8\n");
  aff.close();
  // Only the paths are set here; init() loads the files before each test. Both files are closed by
  // then, so their content has been written out.
  spellChecker()->setDictionaryPath(dictionary.toStdString());
  spellChecker()->setAffixPath(affix.toStdString());
}

// Resets the process-wide state first, then builds the application, then the dictionary's server.
// The order matters: the application component must find the singletons and settings already
// reset.
void TestConsoleView::init() {
  TemporaryHome::clearSettings();
  // A web browser window loads its home page at once: keep it off the network.
  Settings().setValue(QStringLiteral("WebBrowser/Options/HomePageCustomUrl"), QStringLiteral("https://127.0.0.1:1/"));
  Prompter::setScripted(true);
  // Drops the registry with the user id the last test left in it; the next access creates a new
  // one, with nobody logged on.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  cryptographer()->clearKey();
  QVERIFY(cryptographer()->setPasswordDigestSuffix(PasswordSuffix));
  QVERIFY(cryptographer()->setUserNameDigestSuffix(UserNameSuffix));
  resetServerRequestState();
  QVERIFY(spellChecker()->load());

  m_app = new ApplicationComponent();
  // The raw pointer is kept for scripting, while ownership passes to the server component in the
  // next line.
  m_exchange = new ScriptedExchange();
  m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(m_exchange));
  m_console = nullptr;
  // The console comes up together with the application component and is picked out of the
  // top-level windows. Windows of the previous test must be gone by now, or the loop might end on
  // the wrong one.
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *console = qobject_cast<ConsoleView *>(window))
      m_console = console;
  }
  QVERIFY(m_console != nullptr);

  // Assigning a fresh value clears all counts, words and flags but keeps the object's address. The
  // bus pointer has to be set after that, since the assignment nulls it.
  m_dictionary = DictionaryServer();
  m_dictionary.bus = m_exchange;
  m_server = std::make_unique<InProcessServer>(m_dictionary.answer());
}

void TestConsoleView::cleanup() {
  // Deleting a window also deletes the windows it owns (its menus): collect them first.
  QList<QPointer<QWidget>> windows;
  // QPointer turns null when a window dies together with its owner, so the second loop meets a
  // null pointer instead of a dangling one and passes over it.
  for (QWidget *window : QApplication::topLevelWidgets())
    windows << window;
  for (const QPointer<QWidget> &window : windows) {
    if (qobject_cast<AbstractViewWindow *>(window.data()) != nullptr)
      delete window.data();
  }
  // The windows are gone by now. This also deletes the exchange, so m_exchange is not valid again
  // until the next init().
  delete m_app;
  m_app = nullptr;
  // Ends the server and its callback before the next init() assigns a new value to m_dictionary.
  m_server.reset();
  Prompter::setScripted(false);
}

// Actions are looked up by the text shown in the menu, so rewording a menu entry means changing it
// in these tests as well.
QAction *TestConsoleView::action(const QString &text) const { return actionNamed(m_console, text); }

// Logs on through the logon dialog; the bus's server accepts.
void TestConsoleView::logOn(const QString &server, int port) {
  // The script runs later, when the console opens its dialog, and so captures its values by copy.
  // It fills in the fields and returns the result the dialog would have given.
  Prompter::setNextDialog([=](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("userName"))->setText(QStringLiteral("alice"));
    dialog.findChild<QLineEdit *>(QStringLiteral("password"))->setText(QStringLiteral("correct horse"));
    dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->setText(server);
    dialog.findChild<QSpinBox *>(QStringLiteral("serverPort"))->setValue(port);
    return int(QDialog::Accepted);
  });
  // Queued before the logon starts, because the console sends its request and takes the reply
  // within the call below. One answer is enough: the select of the dictionary that follows a logon
  // goes to m_server, whatever server name was typed.
  m_exchange->answer(common::NoEr, common::NoEr, logonReply(UserId), 77);
  m_console->logOn();
}

void TestConsoleView::startsLoggedOff() {
  QCOMPARE(m_console->windowTitle(), QStringLiteral("Console"));
  QCOMPARE(m_console->statusBar()->currentMessage(), QStringLiteral("Log on to access your account."));
  QVERIFY(action(QStringLiteral("Log On..."))->isEnabled());
  QVERIFY(action(QStringLiteral("Network Settings..."))->isEnabled());
  QVERIFY(!action(QStringLiteral("Log Off"))->isEnabled());
  QVERIFY(!action(QStringLiteral("View Log"))->isChecked());
  // Plain C strings, because QVERIFY2 takes one as its message and so names the action that
  // failed.
  for (const char *text :
       {"My User Groups...", "Message Browser...", "Document Browser...", "Web Browser", "My Document Keyring...",
        "My Folder Keyring...", "Picture Directories...", "Restore Document...", "Reset Password..."})
    QVERIFY2(!action(QLatin1String(text))->isEnabled(), text);

  auto *log = m_console->findChild<QTextEdit *>();
  QVERIFY(log->isReadOnly());
  QCOMPARE(log->lineWrapMode(), QTextEdit::NoWrap);
  // The grey background marks the pane as switched off; it turns white when View Log is checked.
  QCOMPARE(log->palette().color(QPalette::Base), QColor(211, 211, 211));

  // The menus as the user sees them.
  QStringList menus;
  for (QAction *entry : m_console->menuBar()->actions())
    menus << entry->text();
  QCOMPARE(menus, QStringList({"File", "Edit", "View", "Tools", "Help"}));
  // Goes by position: File is the first menu and New is its last entry. Separators are written as
  // a dash, so the grouping is checked along with the order.
  QMenu *file = m_console->menuBar()->actions().first()->menu();
  QStringList fileEntries;
  for (QAction *entry : file->actions())
    fileEntries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
  QCOMPARE(fileEntries, QStringList({"Log On...", "Log Off", "-", "New"}));
  QStringList newEntries;
  for (QAction *entry : file->actions().last()->menu()->actions())
    newEntries << (entry->isSeparator() ? QStringLiteral("-") : entry->text());
  QCOMPARE(newEntries, QStringList({"My User Groups...", "-", "Message Browser...", "Document Browser...", "-",
                                    "Web Browser", "-", "My Document Keyring...", "My Folder Keyring..."}));
}

void TestConsoleView::logonSendsTheTwoDigests() {
  logOn(QStringLiteral("server.example"), 8443);

  // The dictionary's select at logon does not show up here, as it does not travel over the bus.
  QCOMPARE(m_exchange->calls.size(), std::size_t{1});
  const ScriptedExchange::Call &call = m_exchange->calls.front();
  QCOMPARE(call.majorOpcode, common::AuthenticateUser);
  QCOMPARE(call.minorOpcode, common::NoOp);
  // Exactly the two digests: nothing else is set, and no clear text leaves the client.
  AuthenticateUserRequest expected;
  // The digests come from the same cryptographer the client uses. The comparison therefore proves
  // which digests are sent and that no other field is set, not how a digest is computed.
  expected.mutable_user()->set_user_name(cryptographer()->userNameDigest("alice"));
  expected.mutable_user()->mutable_user_security_descriptor()->set_password(
      cryptographer()->passwordDigest("correct horse"));
  QCOMPARE(QByteArray::fromStdString(call.request), QByteArray::fromStdString(bytes(expected)));
  QVERIFY(!QByteArray::fromStdString(call.request).contains("alice"));
  QVERIFY(!QByteArray::fromStdString(call.request).contains("correct horse"));

  QCOMPARE(serverHost(), std::string("server.example"));
  QCOMPARE(serverPort(), 8443);
  // Nothing was stored and the script left the time zone alone, so this is the value the dialog
  // offers by default.
  QCOMPARE(zones()->timeZoneName(), std::string("America/New_York"));
  QCOMPARE(registry()->userId(), UserId);
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().first().title, QStringLiteral("Log On"));
}

void TestConsoleView::logonDialogValuesAreNotStored() {
  {
    // The block ends the writing object before the logon reads the store.
    NetworkSettings settings;
    settings.setValue(QStringLiteral("NetworkSettings/ServerName"), QStringLiteral("stored.example"));
    settings.setValue(QStringLiteral("NetworkSettings/ServerPort"), 9000u);
    settings.setValue(QStringLiteral("NetworkSettings/DefaultTimeZone"), QStringLiteral("Europe/Paris"));
  }
  QString shownServer;
  uint shownPort = 0;
  QString shownZone;
  bool networkPartHidden = false;
  // Capturing by reference works here because the dialog runs inside the logOn() call below, while
  // these variables still exist.
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto &logon = dynamic_cast<NetworkSettingsDialog &>(dialog);
    shownServer = logon.serverName();
    shownPort = logon.serverPort();
    shownZone = logon.defaultTimeZone();
    // The network fields are hidden in the logon dialog but still exist and count: what is set in
    // them below is used for the attempt.
    networkPartHidden = dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->isHidden();
    // The blanks around the name must be trimmed, giving typed.example.
    dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->setText(QStringLiteral("  typed.example "));
    dialog.findChild<QSpinBox *>(QStringLiteral("serverPort"))->setValue(9100);
    dialog.findChild<QComboBox *>(QStringLiteral("defaultTimeZone"))->setCurrentText(QStringLiteral("Asia/Tokyo"));
    return int(QDialog::Accepted);
  });
  // The logon is turned down on purpose here: the typed values take effect for the attempt itself,
  // whether or not it succeeds.
  m_exchange->answer(common::ServiceBadPasswordEr, common::NoEr, std::string());
  m_console->logOn();

  QCOMPARE(shownServer, QStringLiteral("stored.example"));
  QCOMPARE(shownPort, 9000u);
  QCOMPARE(shownZone, QStringLiteral("Europe/Paris"));
  QVERIFY(networkPartHidden);
  // The attempt used the typed values ...
  QCOMPARE(serverHost(), std::string("typed.example"));
  QCOMPARE(serverPort(), 9100);
  QCOMPARE(zones()->timeZoneName(), std::string("Asia/Tokyo"));
  // ... and the store still holds the old ones.
  const NetworkSettings after;
  QCOMPARE(after.serverName(), QStringLiteral("stored.example"));
  QCOMPARE(after.serverPort(), 9000u);
  QCOMPARE(after.defaultTimeZone(), QStringLiteral("Europe/Paris"));

  // A cancelled logon dialog sends nothing.
  m_exchange->calls.clear();
  m_console->logOn();
  QVERIFY(m_exchange->calls.empty());
}

void TestConsoleView::logonWithoutDigestSettingsSendsNothing() {
  // Deletes the cryptographer that init() has set up. The next use creates a new one without
  // digest suffixes.
  ACE_Singleton<Cryptographer, ACE_Null_Mutex>::close();
  Prompter::setNextDialog([](QDialog &) { return int(QDialog::Accepted); });
  m_console->logOn();

  QVERIFY(m_exchange->calls.empty());
  // The logon dialog and then the error box: the missing setup is reported after the dialog was
  // accepted, and before anything is sent.
  QCOMPARE(Prompter::prompts().size(), 2);
  QCOMPARE(Prompter::prompts().last().kind, Prompter::Kind::Critical);
  QVERIFY(Prompter::prompts().last().text.contains(QStringLiteral("not set up to log on")));
  QVERIFY(action(QStringLiteral("Log On..."))->isEnabled());
}

void TestConsoleView::logonOutcome_data() {
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<bool>("answered");  // false: no reply arrived
  QTest::addColumn<int>("box");        // -1: none; else a Prompter::Kind
  QTest::addColumn<QString>("text");

  // The text column has two uses: for a success it is the status bar message, otherwise the text
  // of the box. The error codes stand as plain numbers because the general message shows them that
  // way.
  const int warning = int(Prompter::Kind::Warning);
  const int critical = int(Prompter::Kind::Critical);
  const QString protocol = QStringLiteral(
      "This version of Quorvane is no longer supported by your server.<p>Please uninstall it and install the latest "
      "version from <a href=\"https://keltorin.example/quorvane/download\">https://keltorin.example/quorvane/"
      "download</a>.</p>");

  QTest::newRow("success") << 1 << 1 << true << -1 << "You have been successfully authenticated.";
  // The major code alone decides about success; a minor code of 7 changes nothing.
  QTest::newRow("success, any minor") << 1 << 7 << true << -1 << "You have been successfully authenticated.";
  QTest::newRow("execute statement") << 4 << 1 << true << critical
                                     << "Cannot execute a database statement; please contact your Quorvane "
                                        "Administrator.";
  QTest::newRow("prepare statement") << 5 << 1 << true << critical
                                     << "Cannot prepare a database statement; please contact your Quorvane "
                                        "Administrator.";
  QTest::newRow("bad password") << 29 << 1 << true << warning << "Incorrect password; please try again.";
  QTest::newRow("bad sequence value") << 30 << 1 << true << critical
                                      << "Bad sequence value: please contact your Quorvane Administrator.";
  QTest::newRow("decryption") << 37 << 1 << true << critical
                              << "Decryption error: please contact your Quorvane Administrator.";
  QTest::newRow("encryption") << 38 << 1 << true << critical
                              << "Encryption error: please contact your Quorvane Administrator.";
  QTest::newRow("session record") << 39 << 1 << true << critical
                                  << "Cannot create a session; please contact your Quorvane Administrator.";
  QTest::newRow("major protocol") << 40 << 1 << true << warning << protocol;
  QTest::newRow("minor protocol") << 41 << 1 << true << warning << protocol;
  QTest::newRow("no user") << 43 << 1 << true << warning << "Incorrect user name; please try again.";
  // Both codes of this row go unused: without an answer the test lets the exchange fail, and the
  // client has to arrive at this message by itself.
  QTest::newRow("no reply") << int(common::ServiceNoReplyEr) << 0 << false << warning
                            << "No reply was received from the server; please verify the following:<ul><li>Your "
                               "computer has network and Internet access</li><li>Your computer has the correct date "
                               "and time settings</li><li>The correct Server Name is displayed in Network "
                               "Settings</li><li>The correct Server Port number is displayed in Network "
                               "Settings</li></ul>";
  QTest::newRow("database error") << 3 << 1 << true << critical
                                  << "Authentication failed (with major error code 3 and minor error code 1); please "
                                     "contact your Quorvane Administrator.";
  // Codes without a text of their own fall back to the general message, which names both numbers.
  // With 42 and 5 differing, the row would also notice if the two were swapped.
  QTest::newRow("no data found") << 42 << 5 << true << critical
                                 << "Authentication failed (with major error code 42 and minor error code 5); please "
                                    "contact your Quorvane Administrator.";
  QTest::newRow("bad session") << 32 << 1 << true << critical
                               << "Authentication failed (with major error code 32 and minor error code 1); please "
                                  "contact your Quorvane Administrator.";
}

void TestConsoleView::logonOutcome() {
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  QFETCH(bool, answered);
  QFETCH(int, box);
  QFETCH(QString, text);

  Prompter::setNextDialog([](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->setText(QStringLiteral("10.0.0.5"));
    return int(QDialog::Accepted);
  });
  // The dictionary cannot be loaded after a successful logon either. The success rows still expect
  // a single prompt, so a failed load must stay silent towards the user.
  m_server->setRefuseConnections(true);
  if (answered) {
    m_exchange->answer(static_cast<common::Ercode>(majorErcode), static_cast<common::Ercode>(minorErcode),
                       majorErcode == common::NoEr ? logonReply(UserId) : std::string());
  } else {
    m_exchange->fail();
  }
  m_console->logOn();

  // No box is expected only when the column holds -1, since the other rows hold a prompt kind.
  const bool success = box < 0;
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  if (success) {
    QCOMPARE(prompts.size(), 1);  // the logon dialog only
    QCOMPARE(m_console->statusBar()->currentMessage(), text);
    QCOMPARE(m_console->windowTitle(), QStringLiteral("Console [10.0.0.5]"));
  } else {
    QCOMPARE(prompts.size(), 2);
    QCOMPARE(int(prompts.last().kind), box);
    QCOMPARE(prompts.last().title, QStringLiteral("Authenticate User"));
    QCOMPARE(prompts.last().text, text);
    QCOMPARE(m_console->windowTitle(), QStringLiteral("Console"));
  }
  // Log On and Network Settings are available while logged off, and everything else checked below
  // is available while logged on, so one flag covers both directions.
  QCOMPARE(action(QStringLiteral("Log On..."))->isEnabled(), !success);
  QCOMPARE(action(QStringLiteral("Network Settings..."))->isEnabled(), !success);
  QCOMPARE(action(QStringLiteral("Log Off"))->isEnabled(), success);
  for (const char *each :
       {"My User Groups...", "Message Browser...", "Document Browser...", "Web Browser", "My Document Keyring...",
        "My Folder Keyring...", "Picture Directories...", "Restore Document...", "Reset Password..."})
    QCOMPARE(action(QLatin1String(each))->isEnabled(), success);
}

void TestConsoleView::newActionsOpenTheirWindows_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QString>("window");

  QTest::newRow("user groups") << "My User Groups..."
                               << "UserGroupBrowserView";
  QTest::newRow("message browser") << "Message Browser..."
                                   << "MessageBrowserView";
  QTest::newRow("document browser") << "Document Browser..."
                                    << "DocumentBrowserView";
  QTest::newRow("web browser") << "Web Browser"
                               << "WebBrowserView";
  QTest::newRow("document keys") << "My Document Keyring..."
                                 << "DocumentKeysView";
  QTest::newRow("folder keys") << "My Folder Keyring..."
                               << "FolderKeysView";
}

void TestConsoleView::newActionsOpenTheirWindows() {
  QFETCH(QString, action);
  QFETCH(QString, window);

  // The actions are disabled until a user is logged on, and triggering a disabled action does
  // nothing.
  logOn();
  // The fetched variable hides the member function of the same name, hence the explicit this.
  // Triggering twice must open two windows and not bring the first one back to the front.
  this->action(action)->trigger();
  this->action(action)->trigger();

  int open = 0;
  // Counts visible windows whose class name is exactly the expected one; hidden windows and
  // subclasses do not count.
  for (QWidget *each : QApplication::topLevelWidgets())
    open += each->isVisible() && QLatin1String(each->metaObject()->className()) == window ? 1 : 0;
  QCOMPARE(open, 2);
}

void TestConsoleView::networkSettingsStoresOnlyWhenAccepted() {
  // A cancelled dialog must not leave a single key behind, not even a default value.
  Prompter::setNextDialog([](QDialog &) { return int(QDialog::Rejected); });
  m_console->networkSettings();
  QVERIFY(QSettings().allKeys().filter(QStringLiteral("NetworkSettings")).isEmpty());

  Prompter::setNextDialog([](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->setText(QStringLiteral(" content.example  "));
    dialog.findChild<QSpinBox *>(QStringLiteral("serverPort"))->setValue(8443);
    dialog.findChild<QComboBox *>(QStringLiteral("defaultTimeZone"))->setCurrentText(QStringLiteral("Europe/Oslo"));
    return int(QDialog::Accepted);
  });
  m_console->networkSettings();
  QCOMPARE(Prompter::prompts().last().title, QStringLiteral("Network Settings"));
  const NetworkSettings stored;
  QCOMPARE(stored.serverName(), QStringLiteral("content.example"));
  QCOMPARE(stored.serverPort(), 8443u);
  QCOMPARE(stored.defaultTimeZone(), QStringLiteral("Europe/Oslo"));

  // Accepted unchanged: the three keys are written again with the same values.
  QSettings().remove(QStringLiteral("NetworkSettings/ServerName"));
  // The server name was taken out of the store just above, so finding it there afterwards proves
  // that accepting writes. The port is not touched by this script; it goes from the store through
  // the dialog and back.
  Prompter::setNextDialog([](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->setText(QStringLiteral("content.example"));
    return int(QDialog::Accepted);
  });
  m_console->networkSettings();
  QCOMPARE(NetworkSettings().serverName(), QStringLiteral("content.example"));
  QCOMPARE(NetworkSettings().serverPort(), 8443u);
}

// A save that cannot be written is told, naming the file, and the dialog comes back with what
// the user typed until it is written or cancelled.
void TestConsoleView::networkSettingsThatCannotBeWrittenAreToldAndKept() {
  const QString path = QSettings().fileName();
  // Brings the file on disk up to date, so that there is a file to remove. A directory then takes
  // its place, and a directory cannot be opened for writing as a file, whatever rights the user
  // has.
  QSettings().sync();
  QVERIFY(QFile::remove(path));
  QVERIFY(QDir().mkpath(path));
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);
  QString shownAgain;
  int shownAgainPort = 0;
  Prompter::setNextDialog([](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->setText(QStringLiteral("content.example"));
    dialog.findChild<QSpinBox *>(QStringLiteral("serverPort"))->setValue(8443);
    return int(QDialog::Accepted);
  });
  // Two scripts are queued. The first one accepts, the save fails and the console opens the dialog
  // again, which takes the second. Its rejection ends the repetition; another acceptance would
  // fail and ask once more.
  Prompter::setNextDialog([&](QDialog &dialog) {
    shownAgain = dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->text();
    shownAgainPort = dialog.findChild<QSpinBox *>(QStringLiteral("serverPort"))->value();
    return int(QDialog::Rejected);
  });
  m_console->networkSettings();
  QCoreApplication::removeTranslator(&translator);
  // Tidied up before the checks, because a failed check returns at once and would leave the
  // directory where the following tests need their settings file.
  QVERIFY(QDir(path).removeRecursively());

  QCOMPARE(warningTexts().size(), 1);
  // Only the beginning is compared, as the message goes on. The path appears with the platform's
  // own separators.
  QVERIFY2(warningTexts()[0].startsWith(QStringLiteral("The settings could not be saved: the settings file %1 could "
                                                       "not be written.")
                                            .arg(QDir::toNativeSeparators(path))),
           qPrintable(warningTexts()[0]));
  QCOMPARE(shownAgain, QStringLiteral("content.example"));
  QCOMPARE(shownAgainPort, 8443);
}

void TestConsoleView::logPane_data() {
  QTest::addColumn<QString>("line");
  QTest::addColumn<QStringList>("red");

  // The part common to all rows. An equals sign inside a value is escaped with a backslash in this
  // format, which is why some rows contain a doubled backslash in the source.
  const QString head = QStringLiteral("CEF:0|Keltorin|QuorvaneClient|3.0.7|31|Select Document|3|");
  QTest::newRow("success") << head + "cnt=1 outcome=success spid=12" << QStringList();
  QTest::newRow("failure") << head + "outcome=failure reason=8" << QStringList({"outcome=failure"});
  // The x between the two keeps the red passages apart, so they show up as two fragments.
  QTest::newRow("two failures") << head + "outcome=failure x outcome=failure"
                                << QStringList({"outcome=failure", "outcome=failure"});
  // If the pane took the line as rich text, the tags would disappear from its plain text and the
  // comparison with the original line would fail.
  QTest::newRow("markup in a subject") << head + "cs1=<b>Hello</b> <a href\\=\"x\">there</a> &amp; outcome=success"
                                       << QStringList();
  // Only the outcome is coloured by the client; the colour asked for inside the subject must
  // remain plain text.
  QTest::newRow("markup and a failure") << head + "cs1=<font color\\=red>mine</font> outcome=failure"
                                        << QStringList({"outcome=failure"});
  // The line crosses the bus as UTF-8 in a std::string and has to come back unchanged.
  QTest::newRow("not latin") << head + "cs1=Grüße 日本 outcome=success" << QStringList();
}

void TestConsoleView::logPane() {
  QFETCH(QString, line);
  QFETCH(QStringList, red);

  auto *log = m_console->findChild<QTextEdit *>();
  action(QStringLiteral("View Log"))->setChecked(true);
  QCOMPARE(log->palette().color(QPalette::Base), QColor(Qt::white));

  // As the audit trail sends it up the bus.
  m_app->serviceConnector()->receiveEvent(common::LogLine, common::SelectDocumentLogged, line.toStdString());
  m_app->serviceConnector()->receiveEvent(common::LogLine, common::SelectDocumentLogged, line.toStdString());

  const QStringList shown = log->toPlainText().split(QLatin1Char('\n'));
  QCOMPARE(shown.size(), 2);
  // A word, a two-digit number and the time, then the host name and the line itself, as in Mar 07
  // 09:15:30 host CEF:0|... The host may be empty in the pattern, because the system may not
  // report a name.
  const QRegularExpression form(QStringLiteral("^[^ ]+ \\d\\d \\d\\d:\\d\\d:\\d\\d (\\S*) (.*)$"));
  for (const QString &each : shown) {
    const QRegularExpressionMatch match = form.match(each);
    QVERIFY2(match.hasMatch(), qPrintable(each));
    QCOMPARE(match.captured(1), QSysInfo::machineHostName());
    // Shown as text: the markup stands as it came.
    QCOMPARE(match.captured(2), line);
  }
  // The line was sent twice, so each expected passage appears twice: the row with two failures
  // expects four fragments.
  QCOMPARE(redFragments(log->document()), red + red);
}

void TestConsoleView::logPaneIsGatedByViewLog() {
  auto *log = m_console->findChild<QTextEdit *>();
  QAction *viewLog = action(QStringLiteral("View Log"));
  // One fixed line for all steps, so that whatever the pane shows depends on the event and on the
  // switch alone.
  const std::string line = "CEF:0|Keltorin|QuorvaneClient|3.0.7|2|Authenticate User|3|outcome=success";

  // Off: dropped, not kept for later.
  m_app->serviceConnector()->receiveEvent(common::LogLine, common::AuthenticateUserLogged, line);
  viewLog->setChecked(true);
  QVERIFY(log->toPlainText().isEmpty());

  // Other events and empty lines are ignored.
  m_app->serviceConnector()->receiveEvent(common::ClockTick, common::NoEv, line);
  m_app->serviceConnector()->receiveEvent(common::LogLine, common::AuthenticateUserLogged, std::string());
  QVERIFY(log->toPlainText().isEmpty());

  m_app->serviceConnector()->receiveEvent(common::LogLine, common::AuthenticateUserLogged, line);
  QVERIFY(log->toPlainText().endsWith(QString::fromStdString(line)));

  // Switching off clears the pane; switching on again starts empty.
  viewLog->setChecked(false);
  QVERIFY(log->toPlainText().isEmpty());
  QCOMPARE(log->palette().color(QPalette::Base), QColor(211, 211, 211));
  viewLog->setChecked(true);
  QVERIFY(log->toPlainText().isEmpty());
  m_app->serviceConnector()->receiveEvent(common::LogLine, common::AuthenticateUserLogged, line);
  // A single line contains no line break, so the lines shown before the pane was switched off have
  // not come back.
  QCOMPARE(log->toPlainText().count(QLatin1Char('\n')), 0);
}

void TestConsoleView::refusedDeletion_data() {
  QTest::addColumn<int>("major");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("sqlc");  // 0: no diagnostic record at all
  QTest::addColumn<QString>("sqls");
  QTest::addColumn<QString>("text");  // empty: no box

  // Held as int because the column is of type int, and the type of each value in a row has to
  // match its column.
  const int folder = common::DeleteFolder;
  const int messageFolder = common::DeleteMessageFolder;
  const int message = common::DeleteMessage;
  const QString nonEmptyFolder = QStringLiteral("You cannot delete a non-empty folder.");
  const QString nonEmptyMessageFolder = QStringLiteral("You cannot delete a non-empty message folder.");
  const QString referencedMessage = QStringLiteral("You cannot delete a referenced message.");

  // The first three rows show that the code or the state is enough on its own. The duplicate has
  // neither of the two values, and the rows after it fail on the missing diagnostic or on the
  // major error code.
  QTest::newRow("folder, code and state") << folder << 3 << -532 << "23504" << nonEmptyFolder;
  QTest::newRow("folder, code only") << folder << 3 << -532 << "" << nonEmptyFolder;
  QTest::newRow("folder, state only") << folder << 3 << 0 << "23504" << nonEmptyFolder;
  QTest::newRow("folder, duplicate") << folder << 3 << -803 << "23505"
                                     << "";
  QTest::newRow("folder, no diagnostic") << folder << 3 << 0 << ""
                                         << "";
  QTest::newRow("folder, other error code") << folder << 4 << -532 << "23504"
                                            << "";
  QTest::newRow("folder, success") << folder << 1 << -532 << "23504"
                                   << "";
  QTest::newRow("message folder") << messageFolder << 3 << -532 << "23504" << nonEmptyMessageFolder;
  // A code that says nothing does not stand in the way of a matching state.
  QTest::newRow("message folder, state only") << messageFolder << 3 << -99 << "23504" << nonEmptyMessageFolder;
  QTest::newRow("message folder, duplicate") << messageFolder << 3 << -803 << "23505"
                                             << "";
  QTest::newRow("message") << message << 3 << -532 << "23504" << referencedMessage;
  QTest::newRow("message, no diagnostic") << message << 3 << 0 << ""
                                          << "";
  // The same diagnostic for other kinds of deletion brings no box from the console.
  QTest::newRow("document") << int(common::DeleteDocument) << 3 << -532 << "23504"
                            << "";
  QTest::newRow("user group") << int(common::DeleteUserGroup) << 3 << -532 << "23504"
                              << "";
}

void TestConsoleView::refusedDeletion() {
  QFETCH(int, major);
  QFETCH(int, majorErcode);
  QFETCH(int, sqlc);
  QFETCH(QString, sqls);
  QFETCH(QString, text);

  SQLDiagRec diagnostic;
  // Both fields are set only when the row gives a value. Without either, the reply still carries a
  // diagnostic record, but an empty one.
  if (sqlc != 0)
    diagnostic.set_sqlc(sqlc);
  if (!sqls.isEmpty())
    diagnostic.set_sqls(sqls.toStdString());
  std::string reply;
  if (major == common::DeleteFolder) {
    DeleteFolderReply record;
    *record.mutable_sql_diag_rec() = diagnostic;
    reply = bytes(record);
  } else if (major == common::DeleteMessageFolder) {
    DeleteMessageFolderReply record;
    *record.mutable_sql_diag_rec() = diagnostic;
    reply = bytes(record);
  } else {
    vorn::DeleteMessageReply record;
    *record.mutable_sql_diag_rec() = diagnostic;
    reply = bytes(record);
  }

  // A reply to another window's request, as it comes up the bus.
  m_app->serviceConnector()->receiveReply(static_cast<common::Opcode>(major), common::NoOp, std::string(),
                                          static_cast<common::Ercode>(majorErcode), common::NoEr, reply);

  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  if (text.isEmpty()) {
    QVERIFY(prompts.isEmpty());
  } else {
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(prompts.first().kind, Prompter::Kind::Information);
    QCOMPARE(prompts.first().title, QStringLiteral("Information"));
    QCOMPARE(prompts.first().text, text);
    // No window asked for it and none is active: the box stands over the console.
    QCOMPARE(prompts.first().window, static_cast<const QWidget *>(m_console));
  }
}

void TestConsoleView::refusedDeletionStandsOverTheAskingWindow() {
  logOn();
  // The window that asked, while the console is hidden behind it.
  AbstractViewWindow asking;
  QVERIFY(m_app->attachView(&asking));
  asking.show();
  m_console->hide();
  DeleteFolderReply refused;
  refused.mutable_sql_diag_rec()->set_sqlc(-532);
  m_exchange->answer(common::DatabaseEr, common::NoEr, bytes(refused));

  // The logon dialog is among the prompts already, so just those added after this point are looked
  // at.
  const int before = Prompter::prompts().size();
  // This time the request really goes over the bus and consumes the answer queued above. That way
  // the box can be tied to the window that asked, even though it is the console that puts it up.
  asking.deliverOwnRequest(common::DeleteFolder, common::NoOp, "folder 7");

  const QList<Prompter::Prompt> prompts = Prompter::prompts().mid(before);
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(prompts.first().kind, Prompter::Kind::Information);
  QCOMPARE(prompts.first().text, QStringLiteral("You cannot delete a non-empty folder."));
  QCOMPARE(prompts.first().window, static_cast<const QWidget *>(&asking));
}

void TestConsoleView::logOffRefusedWhileAnotherWindowIsOpen_data() {
  QTest::addColumn<int>("index");
  // The rows carry an index instead of the factory, since a plain int needs no registration as a
  // meta type.
  for (int i = 0; i < int(std::size(OpenWindowCases)); ++i)
    QTest::newRow(OpenWindowCases[i].name) << i;
}

void TestConsoleView::logOffRefusedWhileAnotherWindowIsOpen() {
  QFETCH(int, index);
  const OpenWindowCase &open = OpenWindowCases[index];

  logOn();
  // An unsaved word, so that a refused log-off which stored it anyway would show up in the inserts
  // below.
  addWord("zebra");
  QPointer<QWidget> window = open.make();
  // Minimized, so that the test can tell whether log-off restored the window before closing it.
  window->showMinimized();
  // A window of no interest to log-off (a plain top-level widget) is left alone.
  QWidget unrelated;
  unrelated.show();
  // Forgets the logon, so that an empty list means that log-off sent nothing.
  m_exchange->calls.clear();

  QVERIFY(!m_console->logOff());

  // The other window was asked to close (the ones with work to save restored first); the
  // session goes on.
  QVERIFY(!window.isNull());
  QVERIFY(!window->isVisible());
  QCOMPARE(bool(window->windowState() & Qt::WindowMinimized), !open.raisedFirst);
  QVERIFY(unrelated.isVisible());
  QVERIFY(m_exchange->calls.empty());
  QVERIFY(m_dictionary.inserts.empty());
  QCOMPARE(registry()->userId(), UserId);
  QVERIFY(action(QStringLiteral("Log Off"))->isEnabled());
  QCOMPARE(spellChecker()->dictionaryEntries().size(), std::size_t{1});

  // Chosen again once the window is gone, log-off goes through.
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  QVERIFY(m_console->logOff());
  QCOMPARE(registry()->userId(), 0u);
}

void TestConsoleView::logOffStoresNewWordsEndsTheSessionAndQuits() {
  // Set before the logon, because the select happens while it is under way.
  m_dictionary.stored = QStringList({"kickoff", "milestones"});
  logOn();

  // The stored words were loaded into the checker at logon, with one select of the user's rows.
  QCOMPARE(m_dictionary.selects, 1);
  QCOMPARE(m_dictionary.lastSelect.table_name_size(), 1);
  QCOMPARE(m_dictionary.lastSelect.table_name(0), std::string("vorn_dictionary"));
  QCOMPARE(m_dictionary.lastSelect.sql_clauses().where_clause_size(), 1);
  QCOMPARE(m_dictionary.lastSelect.sql_clauses().where_clause(0), std::string("dictionary_user_id = 4242"));
  QCOMPARE(m_dictionary.lastSelect.sql_clauses().order_by_clause(0), std::string("dictionary_word"));
  const DictionaryColumns &columns = m_dictionary.lastSelect.dictionary_columns();
  QCOMPARE(columns.dictionary_word(), std::string("dictionary_word"));
  QCOMPARE(columns.dictionary_user_id(), std::string("dictionary_user_id"));
  QCOMPARE(columns.dictionary_definition(), std::string("dictionary_definition"));
  QCOMPARE(columns.dictionary_access(), std::string("dictionary_access"));
  QVERIFY(!columns.has_dictionary_description());
  Hunspell *checker = spellChecker()->hunspell();
  QVERIFY(checker->spell(std::string("milestones")));
  // Loaded words are known to the checker but do not count as added, and that is why they are not
  // sent back at log-off.
  QVERIFY(spellChecker()->dictionaryEntries().empty());
  QCOMPARE(QDir::searchPaths(QStringLiteral("pictures")), Settings().pictureDirectoryList());

  // Words added during the run; one twice.
  addWord("zebra");
  addWord("quokka");
  addWord("zebra");
  m_exchange->answer(common::NoEr, common::NoEr, std::string());

  // A failed check inside the lambda leaves only the lambda, not the test function; the outer
  // check is about quitting.
  QVERIFY(quitsTheEventLoop([this] { QVERIFY(m_console->logOff()); }));

  // One insert per added word, with the user's id; the loaded words are not sent again.
  QCOMPARE(m_dictionary.insertedWords(), QStringList({"quokka", "zebra"}));
  for (const Dictionary &row : m_dictionary.inserts) {
    QCOMPARE(row.dictionary_user_id(), UserId);
    // Presence is checked separately, since an unset field would read as 0 as well.
    QVERIFY(row.has_dictionary_access());
    QCOMPARE(row.dictionary_access(), 0u);
    QVERIFY(!row.has_dictionary_definition());
    QVERIFY(!row.has_dictionary_description());
  }
  // Stored before the session ended, which is the last request on the bus.
  for (std::size_t busCalls : m_dictionary.busCallsAtInsert)
    QCOMPARE(busCalls, std::size_t{1});
  QCOMPARE(m_exchange->calls.size(), std::size_t{2});
  QCOMPARE(m_exchange->calls.back().majorOpcode, common::TerminateUserSession);
  QVERIFY(m_exchange->calls.back().request.empty());

  QCOMPARE(registry()->userId(), 0u);
  QVERIFY(keyIsZero());
  QVERIFY(spellChecker()->dictionaryEntries().empty());
  // The checker is fetched anew, not through the earlier pointer. The loaded words must be
  // forgotten, so that the next user to log on does not inherit them.
  QVERIFY(!spellChecker()->hunspell()->spell(std::string("milestones")));
  QVERIFY(QSettings().allKeys().filter(QStringLiteral("PersonalDictionary")).isEmpty());
  // The program ends without destroying the console: its geometry is kept at log-off.
  QVERIFY(!QSettings().allKeys().filter(QStringLiteral("ConsoleView/geometry")).isEmpty());
  QCOMPARE(m_console->windowTitle(), QStringLiteral("Console"));
  QVERIFY(action(QStringLiteral("Log On..."))->isEnabled());
  QVERIFY(!action(QStringLiteral("Log Off"))->isEnabled());
  QVERIFY(!action(QStringLiteral("Document Browser..."))->isEnabled());
  QVERIFY(!action(QStringLiteral("Picture Directories..."))->isEnabled());
}

void TestConsoleView::logOffWithoutAddedWordsMakesNoInsert() {
  logOn();
  // Counted after the logon, whose select already made a connection; log-off may add none.
  const std::size_t connections = m_server->connections().size();
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  QVERIFY(m_console->logOff());
  QCOMPARE(m_server->connections().size(), connections);
  QCOMPARE(m_exchange->calls.back().majorOpcode, common::TerminateUserSession);
}

void TestConsoleView::logOffBeforeLogonDoesNothing() {
  addWord("zebra");
  // With no session to end, logOff() still returns true but must not quit the application, so this
  // check waits for the guard timer.
  QVERIFY(!quitsTheEventLoop([this] { QVERIFY(m_console->logOff()); }));
  QVERIFY(m_exchange->calls.empty());
  QVERIFY(m_server->connections().empty());
  // The added word stays with the checker, as there is no user yet whose dictionary it could go
  // to.
  QCOMPARE(spellChecker()->dictionaryEntries().size(), std::size_t{1});
}

void TestConsoleView::closingAsksLogOff() {
  // A message browser open: it is closed, the console stays.
  logOn();
  m_console->show();
  QPointer<QWidget> browser = new MessageBrowserView();
  browser->show();
  // The refusal comes back through the close event: close() returns false and the console stays on
  // screen, although the browser has been closed meanwhile.
  QVERIFY(!m_console->close());
  QVERIFY(m_console->isVisible());
  QVERIFY(!browser->isVisible());
  QCOMPARE(registry()->userId(), UserId);

  // With nothing else open, closing logs off and the window goes.
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  // Watched through a QPointer, because closing may delete the window; the checks after it do not
  // touch the console.
  QPointer<ConsoleView> console = m_console;
  QVERIFY(console->close());
  QCOMPARE(m_exchange->calls.back().majorOpcode, common::TerminateUserSession);
  QCOMPARE(registry()->userId(), 0u);
}

void TestConsoleView::dictionaryLoadFailuresAddNothing() {
  // Nobody logged on: nothing is asked.
  m_console->loadDictionary();
  QVERIFY(m_server->connections().empty());

  // A reply that does not parse adds no word and shows nothing.
  m_dictionary.stored = QStringList({"milestones"});
  m_dictionary.garbledSelect = true;
  logOn();
  QCOMPARE(m_dictionary.selects, 1);
  QVERIFY(!spellChecker()->hunspell()->spell(std::string("milestones")));
  // Just the logon dialog: the failed load brings no box and does not undo the logon.
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(registry()->userId(), UserId);
}

void TestConsoleView::unstoredWordsAreKeptForTheNextLogOff() {
  logOn();
  addWord("zebra");
  addWord("quokka");
  // The server cannot be reached at log-off: the log-off goes on, the words are kept.
  m_server->setRefuseConnections(true);
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  {
    AceLogCapture log;
    QVERIFY(m_console->logOff());
    // Reported in the program's log (the words themselves are not written there) ...
    QCOMPARE(log.lines().filter(QStringLiteral("was not stored")).size(), 2);
    QVERIFY(!log.text().contains(QStringLiteral("zebra")));
  }
  // ... and to the user, whose log-off goes on, as the words go with the program.
  QCOMPARE(m_exchange->calls.back().majorOpcode, common::TerminateUserSession);
  QVERIFY(m_dictionary.inserts.empty());
  // The logon dialog and a single warning for both words together.
  QCOMPARE(Prompter::prompts().size(), 2);
  QVERIFY(toldWordsNotStored(Prompter::prompts().back()));
  QVERIFY(Prompter::prompts().back().text.contains(QLatin1String(": quokka, zebra.")));
  QCOMPARE(registry()->userId(), 0u);
  // Kept in memory only: nothing of them is written to the settings store.
  QVERIFY(QSettings().allKeys().filter(QStringLiteral("PersonalDictionary")).isEmpty());
  QSettings().sync();
  QFile store(QSettings().fileName());
  // Either there is no file that can be read, or there is one and the word is not in it.
  QVERIFY(!store.open(QIODevice::ReadOnly) || !store.readAll().contains("quokka"));

  // The next logon of the same user on the same server takes them up again ...
  m_server->setRefuseConnections(false);
  logOn();
  // The kept words come back as added entries, so the next log-off tries to store them again.
  QCOMPARE(spellChecker()->dictionaryEntries().size(), std::size_t{2});
  QVERIFY(spellChecker()->hunspell()->spell(std::string("quokka")));

  // ... and its log-off stores them, after which nothing is kept.
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  QVERIFY(m_console->logOff());
  // One insert per word: the failed attempt never got through to the server, so it left no record.
  QCOMPARE(m_dictionary.insertedWords(), QStringList({"quokka", "zebra"}));
  QVERIFY(QSettings().allKeys().filter(QStringLiteral("PersonalDictionary")).isEmpty());

  // Another user on that server does not inherit them.
  m_server->setRefuseConnections(true);
  logOn();
  addWord("zebra");
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  QVERIFY(m_console->logOff());
  m_server->setRefuseConnections(false);
  // Server name and port are the same as before, so the user id is the only thing that separates
  // the two users' words.
  m_exchange->answer(common::NoEr, common::NoEr, logonReply(UserId + 1), 78);
  Prompter::setNextDialog([](QDialog &dialog) {
    dialog.findChild<QLineEdit *>(QStringLiteral("serverName"))->setText(QStringLiteral("server.example"));
    dialog.findChild<QSpinBox *>(QStringLiteral("serverPort"))->setValue(8443);
    return int(QDialog::Accepted);
  });
  m_console->logOn();
  QCOMPARE(registry()->userId(), UserId + 1);
  QVERIFY(spellChecker()->dictionaryEntries().empty());
}

// Earlier builds wrote unstored words in clear into the settings store: they are neither
// offered again nor left there.
void TestConsoleView::wordsLeftInTheSettingsStoreAreNotRead() {
  {
    // The key contains the same server and user that log on below, so an entry still being read
    // would be found.
    QSettings settings;
    settings.setValue(QStringLiteral("PersonalDictionary/server.example/%1/UnstoredWords").arg(UserId),
                      QStringList{QStringLiteral("zebra")});
  }
  logOn();
  QVERIFY(spellChecker()->dictionaryEntries().empty());
  QVERIFY(!spellChecker()->hunspell()->spell(std::string("zebra")));
  QVERIFY(QSettings().allKeys().filter(QStringLiteral("PersonalDictionary")).isEmpty());
}

void TestConsoleView::onlyWordsThatNeverReachedTheServerAreKept_data() {
  QTest::addColumn<bool>("reachable");
  QTest::addColumn<QString>("replies");      // how the stored words are answered
  QTest::addColumn<QStringList>("refused");  // by the server
  QTest::addColumn<QStringList>("kept");     // for the next log-off
  QTest::addColumn<int>("refusedLines");     // in the program's log
  // What the next logon's read of the server's words shows: "nothing", the words whose
  // inserts "landed" unseen, or a reply that does not parse ("unread").
  QTest::addColumn<QString>("nextRead");

  const QString readable = QStringLiteral("readable");
  const QString nothing = QStringLiteral("nothing");
  const QStringList both{"quokka", "zebra"};
  // A refusal is a known outcome: one log line per refused word, and nothing is kept for later.
  QTest::newRow("both refused") << true << readable << both << QStringList() << 2 << nothing;
  QTest::newRow("one refused, one stored") << true << readable << QStringList{"zebra"} << QStringList() << 1 << nothing;
  // No reply means no refusal, so the log shows none, and both words are kept.
  QTest::newRow("server unreachable") << false << readable << QStringList() << both << 0 << nothing;
  // Whatever the server did, the client cannot tell: the words are offered again unless the
  // next read shows them.
  QTest::newRow("replies do not decrypt") << true << "undecryptable" << QStringList() << both << 0 << nothing;
  QTest::newRow("replies end after the header") << true << "cut short" << QStringList() << both << 0 << nothing;
  // Refused before the server looked at the words: offered again like the words above.
  QTest::newRow("session unknown to the server") << true << "session unknown" << QStringList() << both << 0 << nothing;
  QTest::newRow("replies end after the header, the words landed")
      << true << "cut short" << QStringList() << QStringList() << 0 << "landed";
  // Unread, they are not stored again blind: they wait for a logon that reads the server's.
  QTest::newRow("replies end after the header, the next read fails")
      << true << "cut short" << QStringList() << QStringList() << 0 << "unread";
}

// A word the server refused would be refused again: it is logged and dropped, never retried.
void TestConsoleView::onlyWordsThatNeverReachedTheServerAreKept() {
  QFETCH(bool, reachable);
  QFETCH(QString, replies);
  QFETCH(QStringList, refused);
  QFETCH(QStringList, kept);
  QFETCH(int, refusedLines);
  QFETCH(QString, nextRead);
  logOn();
  addWord("zebra");
  addWord("quokka");
  // Set after the logon, so that only the inserts at log-off are affected.
  m_dictionary.refused = refused;
  m_dictionary.insertReplies = replies;
  m_server->setRefuseConnections(!reachable);
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  {
    AceLogCapture log;
    QVERIFY(m_console->logOff());
    QCOMPARE(log.lines().filter(QStringLiteral("the server refused it")).size(), refusedLines);
    QVERIFY(!log.text().contains(QStringLiteral("zebra")));
  }
  // The logon, and where any word is kept (it goes when the program quits), the user told so.
  const bool told = !reachable || replies != QLatin1String("readable");
  QCOMPARE(Prompter::prompts().size(), told ? 2 : 1);
  // Without a warning the last prompt is the logon dialog, for which this is false.
  QCOMPARE(toldWordsNotStored(Prompter::prompts().back()), told);

  // The next session of that user offers again only the kept words.
  m_server->setRefuseConnections(false);
  m_dictionary.refused.clear();
  m_dictionary.insertReplies = QStringLiteral("readable");
  // Stands for inserts that arrived although their replies were cut short: the next select returns
  // them, and the client can drop what it kept.
  if (nextRead == QLatin1String("landed"))
    m_dictionary.stored = m_dictionary.insertedWords();
  m_dictionary.garbledSelect = nextRead == QLatin1String("unread");
  logOn();
  // The words the next log-off would send, sorted for the comparison.
  const auto offered = [] {
    QStringList words;
    for (const DictionaryEntry &entry : spellChecker()->dictionaryEntries())
      words << QString::fromStdString(entry.word());
    words.sort();
    return words;
  };
  QCOMPARE(offered(), kept);
  if (nextRead != QLatin1String("unread"))
    return;
  // Still known to the spell checker, and offered by the next logon that reads the words.
  QVERIFY(spellChecker()->hunspell()->spell(std::string("quokka")));
  // In this session no word was added and the select could not be read, so log-off must leave the
  // number of inserts as it is.
  const std::size_t inserts = m_dictionary.inserts.size();
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  QVERIFY(m_console->logOff());
  QCOMPARE(m_dictionary.inserts.size(), inserts);
  // This select can be read and shows neither word. Now it is certain that they are missing, and
  // both are offered again.
  m_dictionary.garbledSelect = false;
  logOn();
  QCOMPARE(offered(), (QStringList{"quokka", "zebra"}));
}

void TestConsoleView::logOffTellsTheWordsStillWaiting_data() {
  QTest::addColumn<QString>("added");     // in the second session; empty: none
  QTest::addColumn<bool>("reachable");    // at its log-off
  QTest::addColumn<QStringList>("told");  // the words its warning names, in order
  QTest::newRow("nothing added") << QString() << true << QStringList{"quokka", "zebra"};
  // The added word is stored and so is not named; the two from the earlier session still are.
  QTest::newRow("a word added and stored") << "okapi" << true << QStringList{"quokka", "zebra"};
  // The waiting words come first and the new one after them, so okapi is last although it would be
  // first by alphabet.
  QTest::newRow("a word added that does not reach the server")
      << "okapi" << false << QStringList{"quokka", "zebra", "okapi"};
}

// Words an earlier log-off could not store wait while no logon could read the server's words.
// The next log-off tells them with the words it could not store itself: the program quits, and
// every word it keeps goes with it, the waiting ones too.
void TestConsoleView::logOffTellsTheWordsStillWaiting() {
  QFETCH(QString, added);
  QFETCH(bool, reachable);
  QFETCH(QStringList, told);
  logOn();
  addWord("zebra");
  addWord("quokka");
  // The client cannot tell whether these words arrived, so it keeps them instead of dropping them
  // as refused.
  m_dictionary.insertReplies = QStringLiteral("cut short");
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  QVERIFY(m_console->logOff());
  QVERIFY(toldWordsNotStored(Prompter::prompts().back()));

  // The next logon cannot read the server's words: the two wait, not offered again.
  m_dictionary.insertReplies = QStringLiteral("readable");
  m_dictionary.garbledSelect = true;
  logOn();
  QVERIFY(spellChecker()->dictionaryEntries().empty());
  if (!added.isEmpty())
    addWord(added.toUtf8().constData());
  m_server->setRefuseConnections(!reachable);
  // The prompts of both logons and the first warning are already in the list; only what the second
  // log-off adds is examined.
  const int before = Prompter::prompts().size();
  m_exchange->answer(common::NoEr, common::NoEr, std::string());
  QVERIFY(m_console->logOff());
  QStringList warnings;
  for (const Prompter::Prompt &prompt : Prompter::prompts().mid(before))
    if (toldWordsNotStored(prompt))
      warnings << prompt.text;
  // Exactly one warning, so the waiting words and the newly failed one must share a box.
  QCOMPARE(warnings.size(), 1);
  // The colon before and the full stop after the list are part of the comparison, so a word too
  // many at either end is noticed as well: with okapi added and the server out of reach, the text
  // must contain ': quokka, zebra, okapi. '.
  QVERIFY2(warnings[0].contains(QLatin1String(": ") + told.join(QLatin1String(", ")) + QLatin1String(". ")),
           qPrintable(warnings[0]));
}

// Provides the program's main function for this test class. The moc file is included below because
// the class with Q_OBJECT is declared in this source file and not in a header.
WEBENGINE_TEST_MAIN(TestConsoleView)
#include "tst_consoleview.moc"
