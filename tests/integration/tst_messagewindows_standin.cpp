// The message reader and message editor windows against the stand-in server over TLS. An
// author writes to a reader with documents attached; the reader's window lists the keys the
// reader holds to them and the other recipients, and its Reply, Reply to All and Forward
// create the new message on the server and open the editor on it with the parent shown. The
// editor's subject, body, recipients and attached documents reach the server, the check of
// recipients lacking keys reads the server's keys, and Discard deletes the message.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "gui/widgets/abstractviewwindow.h"
#include "application/applicationcomponent.h"
#include "core/cannedrequests.h"
#include "wizard/createdocumentkeywizard.h"
#include "gui/dialog/directselect.h"
#include "view/documenteditorview.h"
#include "tests/testsupport/guitestsupport.h"
#include "model/itemdatarole.h"
#include "core/keyrequests.h"
#include "view/messageeditorrecipients.h"
#include "view/messageeditorview.h"
#include "view/messagereaderview.h"
#include "core/messagerequests.h"
#include "gui/lib/prompter.h"
#include "model/recordmetatypes.h"
#include "network/networksettings.h"
#include "network/registry.h"
#include "gui/dialog/selectdocumentsdialog.h"
#include "gui/dialog/selectusersdialog.h"
#include "gui/dialog/selectuserswidget.h"
#include "network/serverrequest.h"
#include "gui/lib/spellchecker.h"
#include "core/sqltext.h"
#include "tests/testsupport/faultbefore.h"
#include "tests/testsupport/standinserver.h"
#include "gui/widgets/textreader.h"

#include "deletemessageuserrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "insertmessagereply.pb.h"
#include "insertmessagerequest.pb.h"
#include "insertmessageuserrequest.pb.h"
#include "openmessagerequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectuserreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QFont>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

SpellChecker *spellChecker() { return ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance(); }

constexpr const char *Future = "2099-01-01 00:00:00.000000000000";
constexpr const char *Past = "2001-01-01 00:00:00.000000000000";

// A user of the stand-in with the names its home group gave.
struct Person {
  quint32 id = 0;
  QString name;
  QString password;
  QString last;
  QString first;

  QString shown() const { return last + QStringLiteral(", ") + first; }
  User record() const {
    User user;
    user.set_user_id(id);
    user.set_user_last_name(last.toStdString());
    user.set_user_first_name(first.toStdString());
    return user;
  }
};

template <class T>
T *child(QWidget *window, const char *name) {
  T *found = window->findChild<T *>(QLatin1String(name));
  if (found == nullptr)
    qFatal("no child %s", name);
  return found;
}

QList<quint32> ids(const Users &users) {
  QList<quint32> all;
  for (const User &user : users.user())
    all << user.user_id();
  std::sort(all.begin(), all.end());
  return all;
}

// The recipients of one field of a message, as the server holds them now.
Users recipientsOf(quint32 messageId, MessageUser::ufield field) {
  const SelectUserRequest request = makeSelectUserRequest(
      sqlFragment("%1% IN (SELECT %2% FROM %3% WHERE %4% = %5% AND %6% = %7%)", "user_id", "message_user_user_id",
                  "vorn_message_user", "message_user_message_id", formatInteger(std::uint32_t{messageId}),
                  "message_user_field", formatInteger(static_cast<std::int32_t>(field))),
      "user_id", "vorn_user");
  SelectUserReply reply;
  Users users;
  if (directSelect(common::SelectUser, request, &reply)) {
    for (const User &user : reply.user())
      *users.add_user() = user;
  }
  return users;
}

// The documents attached to a message, as the server holds them now.
QList<quint32> attachmentsOf(quint32 messageId) {
  const SelectDocumentRequest request = makeSelectDocumentRequest(
      sqlFragment("%1% IN (SELECT %2% FROM %3% WHERE %4% = %5%)", "document_id", "message_document_document_id",
                  "vorn_message_document", "message_document_message_id", formatInteger(std::uint32_t{messageId})),
      "document_id", "vorn_document");
  SelectDocumentReply reply;
  QList<quint32> all;
  if (directSelect(common::SelectDocument, request, &reply)) {
    for (const Document &document : reply.document())
      all << document.document_id();
  }
  return all;
}

// The ids of the messages that answer or forward the parent, as the server holds them now.
QList<quint32> answersTo(quint32 parentId) {
  const vorn::SelectMessageRequest request = makeSelectMessageRequest(
      sqlFragment("%1% = %2%", "message_parent_id", formatInteger(std::uint32_t{parentId})), "message_id",
      sqlFragment("%1% JOIN %2% ON %3% = %4%", "vorn_message", "vorn_user", "message_user_id", "user_id"));
  vorn::SelectMessageReply reply;
  QList<quint32> all;
  if (directSelect(common::SelectMessage, request, &reply)) {
    for (const vorn::Message &message : reply.message())
      all << message.message_id();
  }
  return all;
}

// The recipients of the draft who lack a key to the report, and those whose key opens nothing;
// a read that fails fails the test.
Users lackingKeys(quint32 draft, quint32 report) {
  common::Ercode failure = common::UnsetEr;
  const Users users = selectUsersLackingDocumentKey(draft, report, &failure);
  if (failure != common::NoEr)
    qWarning("the recipients lacking a key could not be read: %d", int(failure));
  return users;
}

Users unusableKeys(quint32 draft, const Document &report) {
  common::Ercode failure = common::UnsetEr;
  const Users users = selectUsersHoldingUnusableDocumentKey(draft, report, &failure);
  if (failure != common::NoEr)
    qWarning("the unusable keys could not be read: %d", int(failure));
  return users;
}

// The message with its author's names, as the message browser hands it to a window; an empty
// record when the server has no such message.
vorn::Message storedMessage(quint32 messageId) {
  vorn::SelectMessageRequest request = makeSelectMessageRequest(
      sqlFragment("%1% = %2%", "message_id", formatInteger(std::uint32_t{messageId})), "message_id",
      sqlFragment("%1% JOIN %2% ON %3% = %4%", "vorn_message", "vorn_user", "message_user_id", "user_id"));
  // The canned list leaves the relation out; the tests compare it.
  request.mutable_message_columns()->set_message_parent_relation("message_parent_relation");
  vorn::SelectMessageReply reply;
  if (!directSelect(common::SelectMessage, request, &reply) || reply.message_size() != 1)
    return vorn::Message();
  return reply.message(0);
}

}  // namespace

class TestMessageWindowsStandin : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void readerListsKeysAndRecipients();
  void replyOpensTheEditorOnTheNewMessage_data();
  void replyOpensTheEditorOnTheNewMessage();
  void subjectAndBodyAreSaved();
  void recipientsAreAddedAndRemoved();
  void attachedDocumentsAndLackingKeys();
  void discard_data();
  void discard();
  void lostReplies_data();
  void lostReplies();
  void lostKeyReplies_data();
  void lostKeyReplies();
  void stalledSecondReplyIsNotTheFirst();
  void rowWritesUnderFaults_data();
  void rowWritesUnderFaults();
  void firstSendGoesWhateverTheOrder();
  void choiceStartsFromTheServersRecipients();
  void unsettledAttachmentsAreReadFirst_data();
  void unsettledAttachmentsAreReadFirst();

private:
  Person addPerson(const QString &last, const QString &first);
  void logOn(const Person &person);
  quint32 insertFolder(const char *name);
  // A message of the logged-on user with its recipients and attached documents.
  quint32 insertMessage(const char *subject, const char *body, std::uint32_t permissions,
                        const QList<QPair<Person, MessageUser::ufield>> &recipients, const QList<quint32> &documents);
  // Opens the stored message in its window, as the message browser does.
  void open(quint32 messageId);
  MessageEditorView *openOwn(quint32 messageId);
  // Ben, logged on, writes to the cast (Ann To, Cy Cc, Di Bcc) a message about a document
  // "Report" of his, attached or not; the message's id (0 when it could not be made).
  quint32 draftReportToTheCast(bool attached, quint32 *report);
  // Answers the next recipient dialog with the users, and clicks the field's button.
  QList<quint32> chooseRecipients(MessageEditorView *window, const char *button, const QList<Person> &chosen);
  // Clicks the window's attach button and answers the dialog from the one folder it lists: the
  // documents it offers there, the first of them attached when take is set (else the dialog is
  // cancelled).
  QStringList attachFromTheFolder(MessageEditorView *window, bool take);

  std::unique_ptr<TemporaryHome> m_home;
  QTemporaryDir m_files;
  QTranslator m_translator;
  QJsonObject m_ready;
  ApplicationComponent *m_app = nullptr;
  LastReply *m_bus = nullptr;

  // The cast of most cases: Ann writes to Ben (To), Cy (Cc) and Di (Bcc).
  void meetTheCast();
  Person m_author;
  Person m_reader;
  Person m_copied;
  Person m_blind;
};

void TestMessageWindowsStandin::initTestCase() {
  if (!standin::setUpProgram(m_home, m_translator, m_ready))
    return;
  QVERIFY(standin::useDictionary(m_files.path(), "1\nhello\n"));
}

void TestMessageWindowsStandin::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  QVERIFY(standin::resetSession());
  QVERIFY(spellChecker()->load());
  setServerHost("localhost");
  QVERIFY(setServerPort(m_ready.value(QStringLiteral("port")).toInt()));
  m_app = new ApplicationComponent();
  m_bus = new LastReply();
  QVERIFY(m_app->attachView(m_bus));
}

void TestMessageWindowsStandin::cleanup() {
  setReadTimeout(0);
  deleteTopLevelWindows<AbstractViewWindow>();
  delete m_bus;
  delete m_app;
  m_bus = nullptr;
  m_app = nullptr;
  Prompter::setScripted(false);
}

Person TestMessageWindowsStandin::addPerson(const QString &last, const QString &first) {
  Person person;
  person.last = last;
  person.first = first;
  const QString answer = standin::addUser(m_ready, QStringLiteral("mw-"), &person.name, &person.password);
  if (!answer.startsWith(QLatin1String("ok ")))
    return person;
  const quint32 id = answer.mid(3).toUInt();
  const QString joined =
      standin::control(m_ready, QStringLiteral("homegroup %1 %2 %3 Writers").arg(id).arg(last, first));
  if (joined.startsWith(QLatin1String("ok ")))
    person.id = id;
  return person;
}

void TestMessageWindowsStandin::meetTheCast() {
  m_author = addPerson(QStringLiteral("Archer"), QStringLiteral("Ann"));
  m_reader = addPerson(QStringLiteral("Brooks"), QStringLiteral("Ben"));
  m_copied = addPerson(QStringLiteral("Chen"), QStringLiteral("Cy"));
  m_blind = addPerson(QStringLiteral("Dunn"), QStringLiteral("Di"));
  QVERIFY(m_author.id != 0 && m_reader.id != 0 && m_copied.id != 0 && m_blind.id != 0);
}

void TestMessageWindowsStandin::logOn(const Person &person) {
  m_bus->send(common::AuthenticateUser, standin::logonRequest(person.name, person.password));
  QCOMPARE(registry()->userId(), person.id);
}

quint32 TestMessageWindowsStandin::insertFolder(const char *name) {
  InsertFolderRequest request;
  request.mutable_folder()->set_folder_name(name);
  request.mutable_folder()->set_folder_parent_id(0);
  InsertFolderReply reply;
  if (!reply.ParseFromString(m_bus->send(common::InsertFolder, request.SerializeAsString())))
    return 0;
  return reply.folder().folder_id();
}

quint32 TestMessageWindowsStandin::insertMessage(const char *subject, const char *body, std::uint32_t permissions,
                                                 const QList<QPair<Person, MessageUser::ufield>> &recipients,
                                                 const QList<quint32> &documents) {
  vorn::InsertMessageRequest request = makeInsertMessageRequest();
  vorn::Message *message = request.mutable_message();
  message->set_message_user_id(registry()->userId());
  message->set_message_message_folder_id(0);
  message->set_message_parent_id(0);
  message->set_message_parent_relation(vorn::Message::PARENT_RELATION_DEFAULT);
  message->set_message_subject(subject);
  message->set_message_body(body);
  message->mutable_message_security_descriptor()->set_permissions(permissions);
  for (const auto &[person, field] : recipients) {
    MessageUser *row = request.add_message_user();
    row->set_message_user_user_id(person.id);
    row->set_message_user_message_folder_id(0);
    row->set_message_user_field(field);
  }
  for (quint32 documentId : documents)
    request.add_message_document()->set_message_document_document_id(documentId);
  vorn::InsertMessageReply reply;
  if (!reply.ParseFromString(m_bus->send(common::InsertMessage, request.SerializeAsString())))
    return 0;
  return reply.message().message_id();
}

void TestMessageWindowsStandin::open(quint32 messageId) {
  vorn::OpenMessageRequest request;
  *request.mutable_message() = storedMessage(messageId);
  emit m_bus->deliverRequest(common::OpenMessage, common::NoOp, request.SerializeAsString());
}

MessageEditorView *TestMessageWindowsStandin::openOwn(quint32 messageId) {
  open(messageId);
  for (MessageEditorView *window : windowsOf<MessageEditorView>()) {
    if (window->message().message_id() == messageId)
      return window;
  }
  return nullptr;
}

QList<quint32> TestMessageWindowsStandin::chooseRecipients(MessageEditorView *window, const char *button,
                                                           const QList<Person> &chosen) {
  QList<quint32> preselected;
  bool ran = false;
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *select = qobject_cast<SelectUsersDialog *>(&dialog);
    if (select == nullptr)
      return int(QDialog::Rejected);
    ran = true;
    preselected = ids(select->selectedUsers());
    qDeleteAll(select->widget()->selectedUserItems());
    for (const Person &person : chosen)
      select->addSelectedUser(person.record());
    return int(QDialog::Accepted);
  });
  child<QPushButton>(window, button)->click();
  if (!ran)
    qWarning("the recipient dialog did not open");
  return preselected;
}

QStringList TestMessageWindowsStandin::attachFromTheFolder(MessageEditorView *window, bool take) {
  QStringList offered;
  Prompter::setNextDialog([&offered, take](QDialog &dialog) {
    auto *folders = dialog.findChild<QListWidget *>(QStringLiteral("foldersListWidget"));
    auto *candidates = dialog.findChild<QListWidget *>(QStringLiteral("unselectedDocumentsListWidget"));
    if (qobject_cast<SelectDocumentsDialog *>(&dialog) == nullptr || folders == nullptr || candidates == nullptr ||
        folders->count() != 1)
      return int(QDialog::Rejected);
    folders->item(0)->setSelected(true);
    child<QPushButton>(&dialog, "includeButton")->click();
    offered = texts(candidates);
    if (!take || candidates->count() == 0)
      return int(QDialog::Rejected);
    candidates->item(0)->setSelected(true);
    child<QPushButton>(&dialog, "addButton")->click();
    return int(QDialog::Accepted);
  });
  child<QToolButton>(window, "addDocumentButton")->click();
  return offered;
}

// --- the reader window ----------------------------------------------------------------------

void TestMessageWindowsStandin::readerListsKeysAndRecipients() {
  meetTheCast();
  logOn(m_author);
  const quint32 folder = insertFolder("Shared");
  const quint32 plan = standin::insertDocument(*m_bus, folder, "Plan");
  const quint32 old = standin::insertDocument(*m_bus, folder, "Old");
  const quint32 secret = standin::insertDocument(*m_bus, folder, "Secret");
  QVERIFY(plan != 0 && old != 0 && secret != 0);
  standin::grantDocumentKey(*m_bus, plan, m_reader.id, Future);
  standin::grantDocumentKey(*m_bus, old, m_reader.id, Past);
  standin::grantDocumentKey(*m_bus, secret, m_copied.id, Future);
  // A key to a document the message does not carry stays out of its list.
  const quint32 elsewhere = standin::insertDocument(*m_bus, folder, "Elsewhere");
  standin::grantDocumentKey(*m_bus, elsewhere, m_reader.id, Future);
  const quint32 budget = insertMessage(
      "Budget", "<p>Numbers for May</p>", 0x707u,
      {{m_reader, MessageUser::TO}, {m_copied, MessageUser::CC}, {m_blind, MessageUser::BCC}}, {plan, old, secret});
  QVERIFY(budget != 0);

  logOn(m_reader);
  open(budget);
  const QList<MessageReaderView *> readers = windowsOf<MessageReaderView>();
  QCOMPARE(readers.size(), 1);
  MessageReaderView *window = readers.first();
  QCOMPARE(window->message().message_id(), budget);

  // Only the unexpired key to an attached document, not opened yet.
  QCOMPARE(texts(window->documentKeyList()), QStringList{QStringLiteral("Plan")});
  QListWidgetItem *key = window->documentKeyList()->item(0);
  QCOMPARE(qvariant_cast<DocumentKey>(key->data(DocumentKeyDataRole)).document_key_document_id(), plan);
  QCOMPARE(key->font().weight(), int(QFont::Bold));

  // The author, the other recipients without the reader and without blind copies.
  QCOMPARE(window->replyToLineEdit()->text(), m_author.shown());
  QCOMPARE(window->replyToAllLineEdit()->text(), m_copied.shown());
  QCOMPARE(window->subjectLineEdit()->text(), QStringLiteral("Budget"));
  QVERIFY(window->reader()->toPlainText().contains(QStringLiteral("Numbers for May")));
  QVERIFY(window->replyToButton()->isEnabled());
  QVERIFY(window->replyToAllButton()->isEnabled());
  QVERIFY(window->forwardToButton()->isEnabled());

  // Opened through the key: the document's editor window, the key's mark gone there and on
  // the server.
  emit window->documentKeyList()->itemDoubleClicked(key);
  const QList<DocumentEditorView *> documents = windowsOf<DocumentEditorView>();
  QCOMPARE(documents.size(), 1);
  QCOMPARE(documents.first()->document().document_id(), plan);
  QCOMPARE(window->documentKeyList()->item(0)->font().weight(), int(QFont::Normal));
  SelectDocumentKeyReply keys;
  QVERIFY(directSelect(common::SelectDocumentKey, makeSelectMessageDocumentKeysRequest(m_reader.id, budget), &keys));
  QCOMPARE(keys.document_key_size(), 1);
  QCOMPARE(keys.document_key(0).document_key_properties() & 1u, 0u);
  QVERIFY(Prompter::prompts().isEmpty());
}

// --- replies open the editor ----------------------------------------------------------------

void TestMessageWindowsStandin::replyOpensTheEditorOnTheNewMessage_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<int>("relation");
  QTest::addColumn<bool>("toAuthor");
  QTest::addColumn<bool>("ccOthers");
  QTest::newRow("reply") << QStringLiteral("reply") << int(vorn::Message::PARENT_RELATION_REPLY) << true << false;
  QTest::newRow("reply to all") << QStringLiteral("all") << int(vorn::Message::PARENT_RELATION_REPLY_ALL) << true
                                << true;
  QTest::newRow("forward") << QStringLiteral("forward") << int(vorn::Message::PARENT_RELATION_FORWARD) << false
                           << false;
}

void TestMessageWindowsStandin::replyOpensTheEditorOnTheNewMessage() {
  QFETCH(QString, button);
  QFETCH(int, relation);
  QFETCH(bool, toAuthor);
  QFETCH(bool, ccOthers);
  meetTheCast();
  logOn(m_author);
  const quint32 budget =
      insertMessage("Budget", "<p>Numbers for May</p>", 0x707u,
                    {{m_reader, MessageUser::TO}, {m_copied, MessageUser::CC}, {m_blind, MessageUser::BCC}}, {});
  QVERIFY(budget != 0);

  logOn(m_reader);
  open(budget);
  QCOMPARE(windowsOf<MessageReaderView>().size(), 1);
  QPointer<MessageReaderView> reader = windowsOf<MessageReaderView>().first();
  QCoreApplication::processEvents();
  QApplication::setActiveWindow(reader);
  QPushButton *clicked = button == QLatin1String("reply") ? reader->replyToButton()
                         : button == QLatin1String("all") ? reader->replyToAllButton()
                                                          : reader->forwardToButton();
  clicked->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(reader.isNull());

  // The server holds the new message of the reader, answering the shown one.
  const QList<MessageEditorView *> editors = windowsOf<MessageEditorView>();
  QCOMPARE(editors.size(), 1);
  MessageEditorView *window = editors.first();
  const quint32 created = window->message().message_id();
  QVERIFY(created != 0 && created != budget);
  const vorn::Message stored = storedMessage(created);
  QCOMPARE(stored.message_id(), created);
  QCOMPARE(stored.message_user_id(), m_reader.id);
  QCOMPARE(stored.message_parent_id(), budget);
  QCOMPARE(int(stored.message_parent_relation()), relation);
  QCOMPARE(int(window->message().message_parent_relation()), relation);
  QCOMPARE(stored.message_subject(), std::string("RE: Budget"));

  // Its recipients: the author, then the others who were not blind copies.
  const QList<quint32> to = toAuthor ? QList<quint32>{m_author.id} : QList<quint32>{};
  const QList<quint32> cc = ccOthers ? QList<quint32>{m_copied.id} : QList<quint32>{};
  QCOMPARE(ids(recipientsOf(created, MessageUser::TO)), to);
  QCOMPARE(ids(recipientsOf(created, MessageUser::CC)), cc);
  QCOMPARE(ids(recipientsOf(created, MessageUser::BCC)), QList<quint32>{});
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), toAuthor ? m_author.shown() : QString());
  QCOMPARE(child<QLineEdit>(window, "ccLineEdit")->text(), ccOthers ? m_copied.shown() : QString());
  QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), QStringLiteral("RE: Budget"));

  // The parent, read from the server, under the editor.
  QVERIFY(window->reader()->isVisibleTo(window));
  QVERIFY2(window->reader()->toPlainText().contains(QStringLiteral("Numbers for May")),
           qPrintable(window->reader()->toPlainText()));
  QVERIFY(Prompter::prompts().isEmpty());
}

// --- the editor's changes -------------------------------------------------------------------

void TestMessageWindowsStandin::subjectAndBodyAreSaved() {
  meetTheCast();
  logOn(m_reader);
  const quint32 draft = insertMessage("Draft", "", 0x307u, {{m_author, MessageUser::TO}}, {});
  QVERIFY(draft != 0);
  MessageEditorView *window = openOwn(draft);
  QVERIFY(window != nullptr);

  // A new subject, stored and shown.
  Prompter::setNextText(QStringLiteral("Final plan"));
  child<QPushButton>(window, "subjectButton")->click();
  QCOMPARE(storedMessage(draft).message_subject(), std::string("Final plan"));
  QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), QStringLiteral("Final plan"));

  // A written body, saved: the server holds it and the mark goes.
  auto *editor = window->findChild<MessageEditor *>();
  QVERIFY(editor != nullptr);
  editor->setFocus();
  QTest::keyClicks(editor, QStringLiteral("See you on Monday"));
  QVERIFY(editor->document()->isModified());
  QVERIFY(window->windowTitle().contains(QLatin1Char('*')));
  window->saveMessage();
  QVERIFY(!editor->document()->isModified());
  QVERIFY(!window->windowTitle().contains(QLatin1Char('*')));
  const vorn::Message stored = storedMessage(draft);
  QVERIFY(QString::fromStdString(stored.message_body()).contains(QStringLiteral("See you on Monday")));
  QCOMPARE(stored.message_subject(), std::string("Final plan"));

  // Opened again, the editor shows what the server stored.
  deleteTopLevelWindows<MessageEditorView>();
  window = openOwn(draft);
  QVERIFY(window != nullptr);
  QVERIFY(window->findChild<MessageEditor *>()->toPlainText().contains(QStringLiteral("See you on Monday")));
  QVERIFY(!window->findChild<MessageEditor *>()->document()->isModified());

  // Sending saves what was added and closes the window.
  QPointer<MessageEditorView> sending = window;
  QTest::keyClicks(window->findChild<MessageEditor *>(), QStringLiteral(" at nine"));
  QVERIFY(child<QPushButton>(window, "sendButton")->isEnabled());
  child<QPushButton>(window, "sendButton")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(sending.isNull() || !sending->isVisible());
  QVERIFY(QString::fromStdString(storedMessage(draft).message_body()).contains(QStringLiteral("at nine")));
  QCOMPARE(Prompter::prompts().size(), 1);  // the subject's input only
}

void TestMessageWindowsStandin::recipientsAreAddedAndRemoved() {
  meetTheCast();
  logOn(m_reader);
  const quint32 draft = insertMessage("Plans", "<p>Soon</p>", 0x307u, {{m_author, MessageUser::TO}}, {});
  QVERIFY(draft != 0);
  MessageEditorView *window = openOwn(draft);
  QVERIFY(window != nullptr);
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), m_author.shown());

  // To gains Cy; the dialog offered the stored recipient as chosen.
  QCOMPARE(chooseRecipients(window, "toButton", {m_author, m_copied}), QList<quint32>{m_author.id});
  QCOMPARE(ids(recipientsOf(draft, MessageUser::TO)), (QList<quint32>{m_author.id, m_copied.id}));

  // Bcc gains Di.
  QCOMPARE(chooseRecipients(window, "bccButton", {m_blind}), QList<quint32>{});
  QCOMPARE(ids(recipientsOf(draft, MessageUser::BCC)), QList<quint32>{m_blind.id});
  QCOMPARE(child<QLineEdit>(window, "bccLineEdit")->text(), m_blind.shown());

  // To loses Ann: her row goes, the others stay.
  QCOMPARE(chooseRecipients(window, "toButton", {m_copied}), (QList<quint32>{m_author.id, m_copied.id}));
  QCOMPARE(ids(recipientsOf(draft, MessageUser::TO)), QList<quint32>{m_copied.id});
  QCOMPARE(ids(recipientsOf(draft, MessageUser::BCC)), QList<quint32>{m_blind.id});
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), m_copied.shown());

  // Everyone removed: no rows, and nothing to send to.
  chooseRecipients(window, "toButton", {});
  chooseRecipients(window, "bccButton", {});
  for (MessageUser::ufield field : {MessageUser::TO, MessageUser::CC, MessageUser::BCC})
    QCOMPARE(ids(recipientsOf(draft, field)), QList<quint32>{});
  QVERIFY(!child<QPushButton>(window, "sendButton")->isEnabled());
  QCOMPARE(Prompter::prompts().size(), 5);
}

quint32 TestMessageWindowsStandin::draftReportToTheCast(bool attached, quint32 *report) {
  meetTheCast();
  logOn(m_reader);
  const quint32 folder = insertFolder("Mine");
  *report = standin::insertDocument(*m_bus, folder, "Report");
  if (*report == 0)
    return 0;
  return insertMessage("Report", "<p>Attached</p>", 0x307u,
                       {{m_author, MessageUser::TO}, {m_copied, MessageUser::CC}, {m_blind, MessageUser::BCC}},
                       attached ? QList<quint32>{*report} : QList<quint32>{});
}

void TestMessageWindowsStandin::attachedDocumentsAndLackingKeys() {
  quint32 report = 0;
  const quint32 draft = draftReportToTheCast(false, &report);
  QVERIFY(draft != 0);
  MessageEditorView *window = openOwn(draft);
  QVERIFY(window != nullptr);
  auto *list = child<QListWidget>(window, "documentList");
  QCOMPARE(list->count(), 0);

  // Chosen from the user's folder as the dialog lists it from the server.
  QCOMPARE(attachFromTheFolder(window, true), QStringList{QStringLiteral("Report")});
  QCOMPARE(texts(list), QStringList{QStringLiteral("Report")});
  QCOMPARE(attachmentsOf(draft), QList<quint32>{report});

  // Listed from the server when the window opens again.
  deleteTopLevelWindows<MessageEditorView>();
  window = openOwn(draft);
  QVERIFY(window != nullptr);
  list = child<QListWidget>(window, "documentList");
  QCOMPARE(texts(list), QStringList{QStringLiteral("Report")});

  // No recipient holds a key yet; an expired key still counts as one.
  QCOMPARE(ids(lackingKeys(draft, report)), (QList<quint32>{m_author.id, m_copied.id, m_blind.id}));
  standin::grantDocumentKey(*m_bus, report, m_author.id, Past);
  const Users lacking = lackingKeys(draft, report);
  QCOMPARE(ids(lacking), (QList<quint32>{m_copied.id, m_blind.id}));
  QCOMPARE(lacking.user(0).user_last_name(), std::string("Chen"));  // by last name

  // The check asks about the document; declined, nothing is created.
  const int before = Prompter::prompts().size();
  Prompter::setNextAnswer(QMessageBox::No);
  child<QToolButton>(window, "verifyDocumentsButton")->click();
  QCOMPARE(Prompter::prompts().size(), before + 1);
  QCOMPARE(Prompter::prompts().last().title, QStringLiteral("Create Document Keys"));
  QCOMPARE(ids(lackingKeys(draft, report)), (QList<quint32>{m_copied.id, m_blind.id}));

  // Once every recipient holds a key, the check still asks about the expired one, which opens
  // nothing: the wizard's new key replaces it on the server.
  standin::grantDocumentKey(*m_bus, report, m_copied.id, Future);
  standin::grantDocumentKey(*m_bus, report, m_blind.id, Future);
  Document reportRecord;
  reportRecord.set_document_id(report);
  reportRecord.set_document_name("Report");
  QCOMPARE(ids(unusableKeys(draft, reportRecord)), QList<quint32>{m_author.id});
  bool replaced = false;
  Prompter::setNextAnswer(QMessageBox::Yes);
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *wizard = qobject_cast<CreateDocumentKeyWizard *>(&dialog);
    const std::vector<DocumentKey> keys = wizard != nullptr ? wizard->documentKeys() : std::vector<DocumentKey>();
    replaced = keys.size() == 1 && keys[0].document_key_user_id() == m_author.id;
    return int(replaced ? QDialog::Accepted : QDialog::Rejected);
  });
  child<QToolButton>(window, "verifyDocumentsButton")->click();
  QVERIFY(replaced);
  QCOMPARE(Prompter::prompts().at(before + 1).title, QStringLiteral("Create Document Keys"));
  QCOMPARE(ids(unusableKeys(draft, reportRecord)), QList<quint32>{});
  QCOMPARE(ids(lackingKeys(draft, report)), QList<quint32>{});

  // Every recipient can open it now, and the check says so.
  child<QToolButton>(window, "verifyDocumentsButton")->click();
  QCOMPARE(Prompter::prompts().last().title, QStringLiteral("Verify Document Keys"));

  // Detached: the row goes on the server, the item with it.
  list->item(0)->setSelected(true);
  child<QToolButton>(window, "removeDocumentButton")->click();
  QCOMPARE(attachmentsOf(draft), QList<quint32>{});
  QCOMPARE(list->count(), 0);
}

// --- discarding -----------------------------------------------------------------------------

void TestMessageWindowsStandin::discard_data() {
  QTest::addColumn<QString>("body");
  QTest::addColumn<int>("answer");  // to the question, when one comes
  QTest::addColumn<int>("questions");
  QTest::addColumn<bool>("deleted");
  QTest::newRow("empty body, no question") << QString() << int(QMessageBox::Cancel) << 0 << true;
  QTest::newRow("written body, confirmed") << QStringLiteral("<p>Not needed</p>") << int(QMessageBox::Ok) << 1 << true;
  QTest::newRow("written body, kept") << QStringLiteral("<p>Not needed</p>") << int(QMessageBox::Cancel) << 1 << false;
}

void TestMessageWindowsStandin::discard() {
  QFETCH(QString, body);
  QFETCH(int, answer);
  QFETCH(int, questions);
  QFETCH(bool, deleted);
  meetTheCast();
  logOn(m_reader);
  const quint32 draft = insertMessage("Scrap", body.toUtf8().constData(), 0x307u, {{m_author, MessageUser::TO}}, {});
  QVERIFY(draft != 0);
  QPointer<MessageEditorView> window = openOwn(draft);
  QVERIFY(window != nullptr);

  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  child<QPushButton>(window, "discardButton")->click();
  QCOMPARE(Prompter::prompts().size(), questions);
  QCOMPARE(storedMessage(draft).message_id(), deleted ? 0u : draft);
  QCOMPARE(ids(recipientsOf(draft, MessageUser::TO)), deleted ? QList<quint32>{} : QList<quint32>{m_author.id});
  // The deleted message's window closes; a kept one stays open.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(!window.isNull() && window->isVisible(), !deleted);
}

// --- lost replies ---------------------------------------------------------------------------

void TestMessageWindowsStandin::lostReplies_data() {
  QTest::addColumn<QString>("change");  // "reply", "subject" or "body"
  QTest::addColumn<bool>("reached");    // the server got it and cut its reply; else it was gone
  for (const char *change : {"reply", "subject", "body"}) {
    QTest::addRow("%s, reply cut", change) << QString::fromLatin1(change) << true;
    QTest::addRow("%s, server gone", change) << QString::fromLatin1(change) << false;
  }
  // The reply stored, its reply and the read back cut: the reader stays and says so; closed,
  // opened again and answered again, it looks for the first try and opens it.
  QTest::newRow("reply, reply and read back cut, retried from a reopened reader")
      << QStringLiteral("reply from a reopened reader") << true;
}

// What the server holds after a change whose reply was lost or that never reached it, and
// what the windows show: one reply message at most, opened in the editor, whichever reader
// tries again; a subject or body that arrived is taken as saved, one that did not keeps what
// was typed.
void TestMessageWindowsStandin::lostReplies() {
  QFETCH(QString, change);
  QFETCH(bool, reached);
  meetTheCast();
  logOn(m_author);
  const quint32 budget = insertMessage("Budget", "<p>Numbers</p>", 0x707u, {{m_reader, MessageUser::TO}}, {});
  QVERIFY(budget != 0);
  logOn(m_reader);
  const int port = m_ready.value(QStringLiteral("port")).toInt();
  const auto fault = [&] {
    if (reached)
      QCOMPARE(standin::control(m_ready, QStringLiteral("fault close-after-header")), QStringLiteral("ok"));
    else
      QVERIFY(setServerPort(standin::closedPort()));
  };

  if (change.startsWith(QLatin1String("reply"))) {
    const bool reopened = change == QLatin1String("reply from a reopened reader");
    open(budget);
    QPointer<MessageReaderView> reader = windowsOf<MessageReaderView>().value(0);
    QVERIFY(reader != nullptr);
    // The reader reads the user's highest message id first: the cut meets the insert itself
    // (and, reopened, the read back after it).
    const QString cut = QStringLiteral("close-after-header");
    auto *exchange =
        new FaultBefore(m_ready, common::InsertMessage, reopened ? QStringList{cut, cut} : QStringList{cut});
    if (reached)
      m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(exchange));
    else
      fault();
    reader->replyToButton()->click();
    if (reached) {
      QVERIFY(exchange->queued());
      m_app->serverComponent()->setExchange(nullptr);
    } else {
      delete exchange;
    }
    QVERIFY(setServerPort(port));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (reopened) {
      QVERIFY(!reader.isNull());
      const QStringList told = warningTexts();
      QCOMPARE(told.size(), 1);
      QVERIFY2(told.first().contains(QStringLiteral("may have been created")), qPrintable(told.first()));
      QCOMPARE(answersTo(budget).size(), 1);
      reader->close();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
      deleteTopLevelWindows<MessageReaderView>();
      open(budget);
      reader = windowsOf<MessageReaderView>().value(0);
      QVERIFY(reader != nullptr);
      reader->replyToButton()->click();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    if (!reached) {
      // Nothing was made: the reader stays, says why, and the next try makes the one reply.
      QVERIFY(!reader.isNull());
      QCOMPARE(warningTexts().size(), 1);
      QVERIFY(answersTo(budget).isEmpty());
      reader->replyToButton()->click();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QVERIFY(reader.isNull());
    const QList<quint32> answers = answersTo(budget);
    QCOMPARE(answers.size(), 1);
    const QList<MessageEditorView *> editors = windowsOf<MessageEditorView>();
    QCOMPARE(editors.size(), 1);
    QCOMPARE(editors.first()->message().message_id(), answers.first());
    QCOMPARE(warningTexts().size(), reached && !reopened ? 0 : 1);
    return;
  }

  const quint32 draft = insertMessage("Draft", "", 0x307u, {{m_author, MessageUser::TO}}, {});
  MessageEditorView *window = openOwn(draft);
  QVERIFY(window != nullptr);
  auto *editor = window->findChild<MessageEditor *>();
  if (change == QLatin1String("subject")) {
    Prompter::setNextText(QStringLiteral("Final plan"));
    fault();
    child<QPushButton>(window, "subjectButton")->click();
    QVERIFY(setServerPort(port));
    const QString held = reached ? QStringLiteral("Final plan") : QStringLiteral("Draft");
    QCOMPARE(QString::fromStdString(storedMessage(draft).message_subject()), held);
    QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), held);
    QCOMPARE(window->message().message_subject(), held.toStdString());
    if (!reached) {
      // The subject the server did not take is not sent again with the next save.
      QTest::keyClicks(editor, QStringLiteral("Body"));
      window->saveMessage();
      QCOMPARE(storedMessage(draft).message_subject(), std::string("Draft"));
    }
  } else {
    editor->setFocus();
    QTest::keyClicks(editor, QStringLiteral("See you on Monday"));
    fault();
    window->saveMessage();
    QVERIFY(setServerPort(port));
    QCOMPARE(QString::fromStdString(storedMessage(draft).message_body()).contains(QStringLiteral("See you on Monday")),
             reached);
    QCOMPARE(editor->document()->isModified(), !reached);
    QVERIFY(editor->toPlainText().contains(QStringLiteral("See you on Monday")));
  }
  const QStringList warnings = warningTexts();
  QCOMPARE(warnings.size(), reached ? 0 : 1);
  if (!reached)
    QVERIFY2(!warnings.first().contains(QStringLiteral("may have")), qPrintable(warnings.first()));
}

void TestMessageWindowsStandin::lostKeyReplies_data() {
  QTest::addColumn<QString>("fault");       // what Ann's key, the first sent, meets
  QTest::addColumn<bool>("annExpired");     // she holds an expired key, which hers replaces
  QTest::addColumn<bool>("annHolds");       // whether the server holds a key of Ann's afterwards
  QTest::addColumn<QString>("annOutcome");  // her line in the box, after her name
  QTest::addColumn<bool>("allCreated");     // the box is an information, not a warning
  QTest::addColumn<bool>("offeredAgain");   // the next check offers Ann a key
  QTest::newRow("reply lost after the insert was made")
      << "close-after-header" << false << true << ": the key has been created." << true << false;
  // The server waits before it acts; the client gives up first, and the server never acts.
  QTest::newRow("reply lost, insert not made")
      << "stall" << false << false << ": the key has not been created; you may create it again." << false << true;
  // Another window gave Ann a key meanwhile: the server refuses a second one.
  QTest::newRow("refused") << "granted meanwhile" << false << true << ": the key has not been created: " << false
                           << false;
  QTest::newRow("reply lost after the replacement was saved")
      << "close-after-header" << true << true << ": the key that replaces the unusable one has been saved." << true
      << false;
  QTest::newRow("reply lost, replacement not saved")
      << "stall" << true << true
      << ": the unusable key has not been replaced; Verify Document Keys offers to replace it again." << false << true;
}

// The keys the editor's check makes for its recipients when one insert or replacement loses its
// reply or is refused: the box names each key's fate as the server holds it, and every
// recipient ends with one key, never two.
void TestMessageWindowsStandin::lostKeyReplies() {
  QFETCH(QString, fault);
  QFETCH(bool, annExpired);
  QFETCH(bool, annHolds);
  QFETCH(QString, annOutcome);
  QFETCH(bool, allCreated);
  QFETCH(bool, offeredAgain);
  quint32 report = 0;
  const quint32 draft = draftReportToTheCast(true, &report);
  QVERIFY(draft != 0);
  if (annExpired)
    standin::grantDocumentKey(*m_bus, report, m_author.id, Past);
  MessageEditorView *window = openOwn(draft);
  QVERIFY(window != nullptr);
  Document reportRecord;
  reportRecord.set_document_id(report);
  reportRecord.set_document_name("Report");
  const auto keysHeld = [&](const Person &person) {
    SelectDocumentKeyReply keys;
    if (!directSelect(common::SelectDocumentKey, selectDocumentKeyring(reportRecord), &keys))
      return -1;
    return int(std::count_if(keys.document_key().begin(), keys.document_key().end(),
                             [&](const DocumentKey &key) { return key.document_key_user_id() == person.id; }));
  };

  // The inserts follow the wizard's list, Ann first: the fault is queued for her insert, the
  // next connection, once the check's selects are done.
  bool faulted = false;
  Prompter::setNextAnswer(QMessageBox::Yes);
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *wizard = qobject_cast<CreateDocumentKeyWizard *>(&dialog);
    const std::vector<DocumentKey> keys = wizard != nullptr ? wizard->documentKeys() : std::vector<DocumentKey>();
    if (keys.size() != 3 || keys[0].document_key_user_id() != m_author.id)
      return int(QDialog::Rejected);
    if (fault == QLatin1String("granted meanwhile")) {
      standin::grantDocumentKey(*m_bus, report, m_author.id, Future);
    } else {
      if (fault == QLatin1String("stall"))
        setReadTimeout(1000);
      if (standin::control(m_ready, QStringLiteral("fault ") + fault) != QLatin1String("ok"))
        return int(QDialog::Rejected);
    }
    faulted = true;
    return int(QDialog::Accepted);
  });
  child<QToolButton>(window, "verifyDocumentsButton")->click();
  setReadTimeout(0);
  QVERIFY(faulted);

  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 3);  // the question, the wizard, the box
  const Prompter::Prompt &told = prompts.last();
  QCOMPARE(told.kind, allCreated ? Prompter::Kind::Information : Prompter::Kind::Warning);
  const QStringList lines = told.text.split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 4);
  QVERIFY2(lines[1].startsWith(m_author.shown() + annOutcome), qPrintable(lines[1]));
  QCOMPARE(lines[2], m_copied.shown() + QStringLiteral(": the key has been created."));
  QCOMPARE(lines[3], m_blind.shown() + QStringLiteral(": the key has been created."));
  QCOMPARE(keysHeld(m_author), annHolds ? 1 : 0);
  QCOMPARE(keysHeld(m_copied), 1);
  QCOMPARE(keysHeld(m_blind), 1);

  // The next check reads the server's keys: it offers a key to Ann only when she has none.
  QList<quint32> offered;
  Prompter::setNextAnswer(QMessageBox::Yes);
  Prompter::setNextDialog([&](QDialog &dialog) {
    if (auto *wizard = qobject_cast<CreateDocumentKeyWizard *>(&dialog)) {
      for (const DocumentKey &key : wizard->documentKeys())
        offered << key.document_key_user_id();
    }
    return int(QDialog::Accepted);
  });
  child<QToolButton>(window, "verifyDocumentsButton")->click();
  QCOMPARE(offered, offeredAgain ? QList<quint32>{m_author.id} : QList<quint32>{});
  QCOMPARE(keysHeld(m_author), 1);
  if (!offeredAgain)
    QCOMPARE(Prompter::prompts().last().title, QStringLiteral("Verify Document Keys"));
  else
    QCOMPARE(Prompter::prompts().size(), prompts.size() + 2);  // the question and the wizard, no box
}

// A second reply to the same message, whose insert the server took but never acted on (it
// stalls; the client gives up first): the first reply looks just like it, but the editor does
// not open on it. The reader stays and says the message was not created; the server holds
// the first reply alone.
void TestMessageWindowsStandin::stalledSecondReplyIsNotTheFirst() {
  meetTheCast();
  logOn(m_author);
  const quint32 budget = insertMessage("Budget", "<p>Numbers</p>", 0x707u, {{m_reader, MessageUser::TO}}, {});
  QVERIFY(budget != 0);
  logOn(m_reader);
  open(budget);
  windowsOf<MessageReaderView>().value(0)->replyToButton()->click();
  const QList<quint32> first = answersTo(budget);
  QCOMPARE(first.size(), 1);
  deleteTopLevelWindows<MessageEditorView>();

  open(budget);
  QPointer<MessageReaderView> reader = windowsOf<MessageReaderView>().value(0);
  QVERIFY(reader != nullptr);
  auto *exchange = new FaultBefore(m_ready, common::InsertMessage, QStringLiteral("stall"));
  m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(exchange));
  setReadTimeout(1000);
  reader->replyToButton()->click();
  setReadTimeout(0);
  QVERIFY(exchange->queued());
  m_app->serverComponent()->setExchange(nullptr);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  QVERIFY(windowsOf<MessageEditorView>().isEmpty());
  QVERIFY(!reader.isNull());
  QCOMPARE(warningTexts(), QStringList{QStringLiteral("The new message has not been created: no reply was received "
                                                      "from the server, and it holds no such message.")});
  QCOMPARE(answersTo(budget), first);
}

void TestMessageWindowsStandin::rowWritesUnderFaults_data() {
  QTest::addColumn<QString>("change");  // "add", "remove", "attach", "detach"
  QTest::addColumn<QString>("fault");   // what the write meets
  for (const char *change : {"add", "remove", "attach", "detach"}) {
    // Carried out, its reply cut: the read back shows it made, and nothing is told.
    QTest::addRow("%s, reply cut", change) << QString::fromLatin1(change) << QStringLiteral("close-after-header");
    // Never acted on, the client gave up waiting: told as not made, the server's rows shown.
    QTest::addRow("%s, stalled", change) << QString::fromLatin1(change) << QStringLiteral("stall");
  }
}

// A recipient or an attachment whose write loses its reply, carried out or not: the line or
// the list shows what the server holds, and only a change not made is told.
void TestMessageWindowsStandin::rowWritesUnderFaults() {
  QFETCH(QString, change);
  QFETCH(QString, fault);
  const bool recipients = change == QLatin1String("add") || change == QLatin1String("remove");
  meetTheCast();
  logOn(m_reader);
  const quint32 folder = insertFolder("Mine");
  const quint32 report = standin::insertDocument(*m_bus, folder, "Report");
  QVERIFY(report != 0);
  const quint32 draft =
      insertMessage("Plans", "<p>Soon</p>", 0x307u, {{m_author, MessageUser::TO}, {m_copied, MessageUser::TO}},
                    change == QLatin1String("detach") ? QList<quint32>{report} : QList<quint32>{});
  QVERIFY(draft != 0);
  MessageEditorView *window = openOwn(draft);
  QVERIFY(window != nullptr);
  auto *list = child<QListWidget>(window, "documentList");

  const common::Opcode opcode = change == QLatin1String("add")      ? common::InsertMessageUser
                                : change == QLatin1String("remove") ? common::DeleteMessageUser
                                : change == QLatin1String("attach") ? common::InsertMessageDocument
                                                                    : common::DeleteMessageDocument;
  auto *exchange = new FaultBefore(m_ready, opcode, fault);
  m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(exchange));
  if (fault == QLatin1String("stall"))
    setReadTimeout(1000);
  if (change == QLatin1String("add")) {
    chooseRecipients(window, "toButton", {m_author, m_copied, m_blind});
  } else if (change == QLatin1String("remove")) {
    chooseRecipients(window, "toButton", {m_author});
  } else if (change == QLatin1String("attach")) {
    QCOMPARE(attachFromTheFolder(window, true), QStringList{QStringLiteral("Report")});
  } else {
    list->item(0)->setSelected(true);
    child<QToolButton>(window, "removeDocumentButton")->click();
  }
  setReadTimeout(0);
  QVERIFY(exchange->queued());
  m_app->serverComponent()->setExchange(nullptr);

  const bool made = fault == QLatin1String("close-after-header");
  if (recipients) {
    const QList<quint32> held = ids(recipientsOf(draft, MessageUser::TO));
    const Person &changed = change == QLatin1String("add") ? m_blind : m_copied;
    QCOMPARE(held.contains(changed.id), change == QLatin1String("add") ? made : !made);
    // The line shows the server's recipients.
    QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text().contains(changed.shown()), held.contains(changed.id));
    QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text().contains(m_author.shown()), true);
  } else {
    const bool held = attachmentsOf(draft).contains(report);
    QCOMPARE(held, change == QLatin1String("attach") ? made : !made);
    QCOMPARE(texts(list), held ? QStringList{QStringLiteral("Report")} : QStringList{});
  }
  const QStringList warnings = warningTexts();
  QCOMPARE(warnings.size(), made ? 0 : 1);
  if (!made)
    QVERIFY2(warnings.first().contains(QStringLiteral("reading it back shows the change was not made")),
             qPrintable(warnings.first()));
}

// --- ordinary work --------------------------------------------------------------------------

// Recipients whose ids sort the other way from their names, chosen in one go: the first Send
// goes, whatever order the server lists them in.
void TestMessageWindowsStandin::firstSendGoesWhateverTheOrder() {
  meetTheCast();
  const Person dave = addPerson(QStringLiteral("Aardvark"), QStringLiteral("Dave"));
  QVERIFY(dave.id > m_copied.id);
  logOn(m_reader);
  const quint32 draft = insertMessage("Plans", "<p>Soon</p>", 0x307u, {}, {});
  QVERIFY(draft != 0);
  QPointer<MessageEditorView> window = openOwn(draft);
  QVERIFY(window != nullptr);
  chooseRecipients(window, "toButton", {m_copied, dave});
  QCOMPARE(ids(recipientsOf(draft, MessageUser::TO)), (QList<quint32>{m_copied.id, dave.id}));
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), QChar(0x2068) + dave.shown() + QChar(0x2069) +
                                                               QStringLiteral("; ") + QChar(0x2068) + m_copied.shown() +
                                                               QChar(0x2069));

  child<QPushButton>(window, "sendButton")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull() || !window->isVisible());
  QVERIFY2(warningTexts().isEmpty(), qPrintable(warningTexts().join(QLatin1Char('|'))));
}

// Another window adds a recipient and removes one while the editor is open: the next choice
// offers the server's recipients, writes only what the user changed, and tells nothing as an
// error.
void TestMessageWindowsStandin::choiceStartsFromTheServersRecipients() {
  meetTheCast();
  const Person dave = addPerson(QStringLiteral("Aardvark"), QStringLiteral("Dave"));
  logOn(m_reader);
  const quint32 draft =
      insertMessage("Plans", "<p>Soon</p>", 0x307u, {{m_author, MessageUser::TO}, {m_copied, MessageUser::TO}}, {});
  QVERIFY(draft != 0);
  MessageEditorView *window = openOwn(draft);
  QVERIFY(window != nullptr);

  InsertMessageUserRequest added;
  added.mutable_message_user()->set_message_user_message_id(draft);
  added.mutable_message_user()->set_message_user_user_id(m_blind.id);
  added.mutable_message_user()->set_message_user_message_folder_id(0);
  added.mutable_message_user()->set_message_user_field(MessageUser::TO);
  m_bus->send(common::InsertMessageUser, added.SerializeAsString());
  DeleteMessageUserRequest removed;
  removed.mutable_message_user()->set_message_user_message_id(draft);
  removed.mutable_message_user()->set_message_user_user_id(m_copied.id);
  m_bus->send(common::DeleteMessageUser, removed.SerializeAsString());

  // OK without a change: the server's recipients, offered and shown, nothing undone.
  QCOMPARE(chooseRecipients(window, "toButton", {m_author, m_blind}), (QList<quint32>{m_author.id, m_blind.id}));
  QCOMPARE(ids(recipientsOf(draft, MessageUser::TO)), (QList<quint32>{m_author.id, m_blind.id}));
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), QChar(0x2068) + m_author.shown() + QChar(0x2069) +
                                                               QStringLiteral("; ") + QChar(0x2068) + m_blind.shown() +
                                                               QChar(0x2069));
  // Dave added: his row alone.
  chooseRecipients(window, "toButton", {m_author, m_blind, dave});
  QCOMPARE(ids(recipientsOf(draft, MessageUser::TO)), (QList<quint32>{m_author.id, m_blind.id, dave.id}));
  QVERIFY2(warningTexts().isEmpty(), qPrintable(warningTexts().join(QLatin1Char('|'))));
}

void TestMessageWindowsStandin::unsettledAttachmentsAreReadFirst_data() {
  QTest::addColumn<bool>("attach");            // attach the report, then attach again; else detach it and Send
  QTest::addColumn<bool>("readAtCloseFails");  // the read of the list when the window closes is cut too
  QTest::newRow("attached, then attached again") << true << false;
  QTest::newRow("detached, list read again at close") << false << false;
  QTest::newRow("detached, list read at close cut as well") << false << true;
}

// An attach or a detach whose reply and read back are both cut "may have been" made, and the list
// shows what was last confirmed. The next attach reads the server's list first and does not offer
// the document again, so it is not sent twice. Send closes the window, and the check of the keys
// reads the list first: it asks about no document the server does not hold as attached, nor on a
// guess when it cannot read it.
void TestMessageWindowsStandin::unsettledAttachmentsAreReadFirst() {
  QFETCH(bool, attach);
  QFETCH(bool, readAtCloseFails);
  quint32 report = 0;
  const quint32 draft = draftReportToTheCast(!attach, &report);
  QVERIFY(draft != 0);
  QPointer<MessageEditorView> window = openOwn(draft);
  QVERIFY(window != nullptr);
  auto *list = child<QListWidget>(window, "documentList");
  const QStringList reportOnly{QStringLiteral("Report")};

  const QString cut = QStringLiteral("close-after-header");
  auto *exchange = new FaultBefore(m_ready, attach ? common::InsertMessageDocument : common::DeleteMessageDocument,
                                   QStringList{cut, cut});
  m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(exchange));
  if (attach) {
    QCOMPARE(attachFromTheFolder(window, true), reportOnly);
  } else {
    list->item(0)->setSelected(true);
    child<QToolButton>(window, "removeDocumentButton")->click();
  }
  QVERIFY(exchange->queued());
  m_app->serverComponent()->setExchange(nullptr);
  QCOMPARE(attachmentsOf(draft), attach ? QList<quint32>{report} : QList<quint32>{});
  QCOMPARE(texts(list), attach ? QStringList{} : reportOnly);
  QCOMPARE(warningTexts().size(), 1);
  QVERIFY2(warningTexts().first().contains(attach ? QStringLiteral("\"Report\" may have been attached.")
                                                  : QStringLiteral("\"Report\" may have been detached.")),
           qPrintable(warningTexts().first()));

  if (attach) {
    // Attaching again: the list is read first and shows the document; the dialog offers it no
    // more.
    QCOMPARE(attachFromTheFolder(window, false), QStringList{});
    QCOMPARE(texts(list), reportOnly);
    QCOMPARE(attachmentsOf(draft), QList<quint32>{report});
    QCOMPARE(warningTexts().size(), 1);
    return;
  }
  // Send reads the three recipient lines, then the check of the keys reads the list.
  if (readAtCloseFails)
    for (const QString &fault : {QStringLiteral("none"), QStringLiteral("none"), QStringLiteral("none"), cut})
      QCOMPARE(standin::control(m_ready, QStringLiteral("fault ") + fault), QStringLiteral("ok"));
  Prompter::setNextAnswer(QMessageBox::Yes);
  child<QPushButton>(window, "sendButton")->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull() || !window->isVisible());
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    QVERIFY2(prompt.title != QLatin1String("Create Document Keys"), qPrintable(prompt.informative));
  const QStringList warnings = warningTexts();
  QCOMPARE(warnings.size(), readAtCloseFails ? 2 : 1);
  if (readAtCloseFails)
    QVERIFY2(warnings.last().startsWith(QStringLiteral("The attached documents could not be read from the server")),
             qPrintable(warnings.last()));
  // No key was made for the document the message no longer carries.
  QCOMPARE(lackingKeys(draft, report).user_size(), 3);
}

QTEST_MAIN(TestMessageWindowsStandin)
#include "tst_messagewindows_standin.moc"
