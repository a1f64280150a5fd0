// The message editor window against scripted bus replies and an in-process server for its
// direct selects: opening (recipient lines, attachments, the parent's reader pane), saving at
// the body size limit, the subject, Send, Discard and a refused deletion, closing with unsaved
// changes, recipients, attachments, the document key check, the routing of the clipboard,
// export and print commands between the two panes, and the audit requests that follow them.

#include "core/cannedrequests.h"
#include "core/clock.h"
#include "wizard/createdocumentkeywizard.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "view/messageeditorrecipients.h"
#include "view/messageeditorview.h"
#include "gui/lib/prompter.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
#include "wizard/selectdocumentkeyuserwizardpage.h"
#include "gui/dialog/selectdocumentsdialog.h"
#include "gui/dialog/selectusersdialog.h"
#include "gui/dialog/selectuserswidget.h"
#include "core/sqltext.h"
#include "gui/widgets/textreader.h"

#include "deletemessagedocumentrequest.pb.h"
#include "deletemessagereply.pb.h"
#include "deletemessagerequest.pb.h"
#include "deletemessageuserrequest.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "insertmessagedocumentrequest.pb.h"
#include "insertmessageuserrequest.pb.h"
#include "logeventcopymessagetoclipboardrequest.pb.h"
#include "logeventexportmessagetotextfilerequest.pb.h"
#include "logeventprintmessagerequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectmessagerequest.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"
#include "updatemessagerequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t Me = 100001;
constexpr std::uint32_t MessageId = 42;
constexpr std::uint32_t ParentId = 41;
constexpr std::uint32_t Bob = 100011;
constexpr std::uint32_t Carol = 100012;
constexpr std::uint32_t Dan = 100013;
constexpr std::uint32_t Eve = 100014;

template <class Record>
Record parsed(const std::string &data) {
  Record record;
  if (!record.ParseFromString(data))
    qFatal("bytes do not parse");
  return record;
}

User user(std::uint32_t id) {
  static const std::map<std::uint32_t, std::pair<const char *, const char *>> names = {
      {Bob, {"Bob", "Baker"}}, {Carol, {"Carol", "Cole"}}, {Dan, {"Dan", "Drake"}}, {Eve, {"Eve", "Evans"}}};
  User u;
  u.set_user_id(id);
  u.set_user_first_name(names.at(id).first);
  u.set_user_last_name(names.at(id).second);
  return u;
}

QString nameOf(std::uint32_t id) {
  const User u = user(id);
  return QStringLiteral("%1, %2").arg(QString::fromStdString(u.user_last_name()),
                                      QString::fromStdString(u.user_first_name()));
}

Document document(std::uint32_t id, const char *name) {
  Document d;
  d.set_document_id(id);
  d.set_document_user_id(Me);
  d.set_document_name(name);
  return d;
}

vorn::Message ownMessage(std::uint32_t parentId = 0, const char *body = "<p>Hello</p>") {
  vorn::Message m;
  m.set_message_id(MessageId);
  m.set_message_user_id(Me);
  m.set_message_parent_id(parentId);
  m.set_message_subject("Plans");
  m.set_message_body(body);
  m.mutable_message_security_descriptor()->set_permissions(0x7F);
  return m;
}

// By default view and copy only: the copy filter keeps it, the print filter hides it.
vorn::Message parentMessage(const char *subject, std::uint32_t permissions = 0x9) {
  vorn::Message m;
  m.set_message_id(ParentId);
  m.set_message_user_id(Bob);
  m.set_message_user_first_name("Bob");
  m.set_message_user_last_name("Baker");
  m.set_message_parent_id(0);
  m.set_message_subject(subject);
  m.set_message_body("<p>Parent body</p>");
  m.mutable_message_security_descriptor()->set_permissions(permissions);
  return m;
}

// The number after "<column> = " in a where clause.
std::uint32_t idAfter(const std::string &where, const std::string &column) {
  const std::size_t at = where.find(column + " = ");
  return at == std::string::npos ? 0 : std::stoul(where.substr(at + column.size() + 3));
}

struct Sent {
  common::Opcode major;
  common::Opcode minor;
  std::string request;
};

}  // namespace

class TestMessageEditorView : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void opening_data();
  void opening();
  void readerPane_data();
  void readerPane();
  void sendFollowsRecipientLines_data();
  void sendFollowsRecipientLines();

  void saveAtTheSizeLimit_data();
  void saveAtTheSizeLimit();
  void subject_data();
  void subject();
  void updateReplies_data();
  void updateReplies();
  void updatesFromElsewhereAreTakenOver_data();
  void updatesFromElsewhereAreTakenOver();
  void subjectsAndNamesShownAsTyped_data();
  void subjectsAndNamesShownAsTyped();
  void send_data();
  void send();
  void closing_data();
  void closing();
  void discard_data();
  void discard();
  void refusedDeletionShowsOnlyInTheSendingWindow_data();
  void refusedDeletionShowsOnlyInTheSendingWindow();

  void recipientChanges_data();
  void recipientChanges();
  void addUsers_data();
  void addUsers();
  void attachedDocuments();
  void detach_data();
  void detach();
  void openDocument();
  void attachCancelledSendsNothing();
  void attachInsertsEachChosenDocument_data();
  void attachInsertsEachChosenDocument();
  void verifyDocumentKeys_data();
  void verifyDocumentKeys();
  void heldKeysAreJudged_data();
  void heldKeysAreJudged();

  void readerFocus_data();
  void readerFocus();
  void editorFocusRestoresEditing();
  void noParentNeverLeavesTheEditor();
  void commandsGoToTheFocusedPane_data();
  void commandsGoToTheFocusedPane();
  void exportProposesAPlainFileName_data();
  void exportProposesAPlainFileName();
  void audits_data();
  void audits();
  void cutIsAuditedAsACopy();

private:
  MessageEditorView *open(const vorn::Message &message);
  void deliver(common::Opcode major, common::Opcode minor, const std::string &request);
  std::vector<Sent> sentOf(common::Opcode major) const;
  // The direct exchanges of one kind the in-process server answered.
  std::vector<DirectServer::Request> directOf(common::Opcode major) const;
  int directCount(common::Opcode major) const { return int(directOf(major).size()); }
  QAction *action(MessageEditorView *window, const char *key) const;
  static MessageEditor *editorOf(MessageEditorView *window) { return window->findChild<MessageEditor *>(); }
  static TextReader *readerOf(MessageEditorView *window) { return window->findChild<TextReader *>(); }
  template <class T>
  static T *child(MessageEditorView *window, const char *name) {
    T *found = window->findChild<T *>(QLatin1String(name));
    if (found == nullptr)
      qFatal("no child %s", name);
    return found;
  }

  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  std::unique_ptr<DirectServer> m_server;
  QList<QPointer<MessageEditorView>> m_windows;
  std::vector<Sent> m_sent;

  // What the server holds and how it answers.
  std::map<int, std::vector<User>> m_recipients;
  std::vector<Document> m_attached;
  std::map<std::uint32_t, std::vector<User>> m_lacking;
  std::map<std::uint32_t, std::vector<DocumentKey>> m_held;  // the recipients' keys, by document
  std::vector<vorn::Message> m_parents;
  bool m_refuseUpdates = false;
  bool m_refuseDetach = false;
  std::uint32_t m_refusedAttachment = 0;  // 0: every attachment is inserted
  std::string m_deleteSqlState;           // empty: deletions succeed
};

void TestMessageEditorView::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  qRegisterMetaType<Document>("Document");
}

void TestMessageEditorView::init() {
  TemporaryHome::clearSettings();
  ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUserId(Me);
  Prompter::setScripted(true);
  m_sent.clear();
  m_recipients.clear();
  m_attached.clear();
  m_lacking.clear();
  m_held.clear();
  m_parents.clear();
  m_refuseUpdates = false;
  m_refuseDetach = false;
  m_refusedAttachment = 0;
  m_deleteSqlState.clear();
  m_server = std::make_unique<DirectServer>([this](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    switch (request.majorOpcode) {
    case common::SelectUser: {
      const auto select = parsed<SelectUserRequest>(request.body);
      const auto &clauses = select.sql_clauses().where_clause();
      SelectUserReply users;
      if (clauses.size() == 1 && clauses.Get(0).find("NOT IN") != std::string::npos) {
        for (const User &each : m_lacking[idAfter(clauses.Get(0), "document_key_document_id")])
          *users.add_user() = each;
      } else if (!clauses.empty()) {
        const std::string &last = clauses.Get(clauses.size() - 1);
        for (const User &each : m_recipients[last.at(last.size() - 2) - '0'])
          *users.add_user() = each;
      }
      reply.body = users.SerializeAsString();
      break;
    }
    case common::SelectDocumentKey: {
      const auto select = parsed<SelectDocumentKeyRequest>(request.body);
      SelectDocumentKeyReply keys;
      for (const DocumentKey &each : m_held[idAfter(select.sql_clauses().where_clause(0), "document_key_document_id")])
        *keys.add_document_key() = each;
      reply.body = keys.SerializeAsString();
      break;
    }
    case common::SelectDocument: {
      SelectDocumentReply documents;
      for (const Document &each : m_attached)
        *documents.add_document() = each;
      reply.body = documents.SerializeAsString();
      break;
    }
    case common::SelectMessage: {
      vorn::SelectMessageReply messages;
      for (const vorn::Message &each : m_parents)
        *messages.add_message() = each;
      reply.body = messages.SerializeAsString();
      break;
    }
    case common::SelectMessageChain:
      reply.body = vorn::SelectMessageChainReply().SerializeAsString();
      break;
    default:
      break;
    }
    return reply;
  });
}

void TestMessageEditorView::cleanup() {
  for (const QPointer<MessageEditorView> &window : m_windows)
    delete window.data();
  m_windows.clear();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_server.reset();
  Prompter::setScripted(false);
}

MessageEditorView *TestMessageEditorView::open(const vorn::Message &message) {
  auto *window = new MessageEditorView(message);
  m_windows << window;
  connect(window, &AbstractViewWindow::deliverRequest, this, &TestMessageEditorView::deliver);
  return window;
}

// The bus: every reply comes back to every open editor window before the request returns.
void TestMessageEditorView::deliver(common::Opcode major, common::Opcode minor, const std::string &request) {
  m_sent.push_back({major, minor, request});
  if (major > 0x7f000000)
    return;  // local requests reach the service router only
  common::Ercode majorEr = common::NoEr;
  std::string reply;
  switch (major) {
  case common::UpdateMessage:
    if (m_refuseUpdates)
      majorEr = common::DatabaseEr;
    break;
  case common::DeleteMessageDocument:
    if (m_refuseDetach)
      majorEr = common::DatabaseEr;
    break;
  case common::InsertMessageDocument:
    if (parsed<InsertMessageDocumentRequest>(request).message_document().message_document_document_id() ==
        m_refusedAttachment)
      majorEr = common::DatabaseEr;
    break;
  case common::DeleteMessage:
    if (!m_deleteSqlState.empty()) {
      majorEr = common::DatabaseEr;
      vorn::DeleteMessageReply r;
      r.mutable_sql_diag_rec()->set_sqls(m_deleteSqlState);
      reply = r.SerializeAsString();
    }
    break;
  default:
    break;
  }
  const QList<QPointer<MessageEditorView>> receivers = m_windows;
  for (const QPointer<MessageEditorView> &each : receivers) {
    if (each)
      each->receiveReply(major, minor, request, majorEr, common::NoEr, reply);
  }
}

std::vector<Sent> TestMessageEditorView::sentOf(common::Opcode major) const {
  std::vector<Sent> found;
  for (const Sent &each : m_sent) {
    if (each.major == major)
      found.push_back(each);
  }
  return found;
}

std::vector<DirectServer::Request> TestMessageEditorView::directOf(common::Opcode major) const {
  std::vector<DirectServer::Request> found;
  for (const DirectServer::Request &each : m_server->requests()) {
    if (each.majorOpcode == int(major))
      found.push_back(each);
  }
  return found;
}

QAction *TestMessageEditorView::action(MessageEditorView *window, const char *key) const {
  const QString text = QCoreApplication::translate("AbstractTextEditorView", key);
  const QString close = QCoreApplication::translate("QWidget", key);
  for (QAction *each : window->findChildren<QAction *>()) {
    if (each->text() == text || each->text() == close)
      return each;
  }
  qFatal("no action %s", key);
  return nullptr;
}

// --- opening --------------------------------------------------------------------------------

void TestMessageEditorView::opening_data() {
  QTest::addColumn<QString>("subject");
  QTest::addColumn<QString>("title");
  QTest::newRow("plain subject") << QStringLiteral("Plans") << QStringLiteral("Plans [localhost]");
  QTest::newRow("subject with markers") << QStringLiteral("50% of %1") << QStringLiteral("50% of %1 [localhost]");
}

void TestMessageEditorView::opening() {
  QFETCH(QString, subject);
  QFETCH(QString, title);
  m_recipients[MessageUser::TO] = {user(Bob), user(Carol)};
  m_recipients[MessageUser::BCC] = {user(Dan)};
  vorn::Message message = ownMessage(0, "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; "
                                        "charset=utf-8\" /></head><body><p>Gr\xc3\xbc\xc3\x9f"
                                        "e</p></body></html>");
  message.set_message_subject(subject.toStdString());
  MessageEditorView *window = open(message);

  QCOMPARE(window->windowTitle(), title);
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), nameOf(Bob) + QStringLiteral("; ") + nameOf(Carol));
  QCOMPARE(child<QLineEdit>(window, "ccLineEdit")->text(), QString());
  QCOMPARE(child<QLineEdit>(window, "bccLineEdit")->text(), nameOf(Dan));
  QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), subject);
  for (const char *line : {"toLineEdit", "ccLineEdit", "bccLineEdit", "subjectLineEdit"})
    QVERIFY(child<QLineEdit>(window, line)->isReadOnly());
  // The declared charset decodes the body; an unchanged body is not modified.
  QCOMPARE(editorOf(window)->toPlainText(), QString::fromUtf8("Gr\xc3\xbc\xc3\x9f"
                                                              "e"));
  QVERIFY(!editorOf(window)->document()->isModified());
  // The View menu is hidden; Attach comes first in the File menu, before Save.
  bool viewShown = false;
  for (QAction *menu : window->menuBar()->actions())
    viewShown =
        viewShown || (menu->isVisible() && menu->text() == QCoreApplication::translate("AbstractMainWindow", "View"));
  QVERIFY(!viewShown);
  QMenu *fileMenu = window->menuBar()->actions().first()->menu();
  QVERIFY(fileMenu != nullptr);
  const QList<QAction *> fileActions = fileMenu->actions();
  QVERIFY(fileActions.size() > 3);
  QVERIFY(fileActions.at(0)->menu() != nullptr);
  QCOMPARE(fileActions.at(0)->menu()->title(), QStringLiteral("Attach"));
  QCOMPARE(fileActions.at(0)->menu()->actions().first()->text(), QStringLiteral("Document..."));
  QVERIFY(fileActions.at(1)->isSeparator());
  QCOMPARE(fileActions.at(2), action(window, "Save"));
  // Nothing was asked of the bus while opening.
  QVERIFY(m_sent.empty());
}

void TestMessageEditorView::readerPane_data() {
  QTest::addColumn<int>("parentId");
  QTest::addColumn<bool>("cached");
  QTest::addColumn<int>("parentsServed");
  QTest::addColumn<bool>("paneShown");
  QTest::addColumn<QString>("paneText");  // a part of the pane's text, or empty for an empty pane
  QTest::addColumn<int>("parentSelects");
  QTest::newRow("no parent") << 0 << false << 1 << false << QString() << 0;
  QTest::newRow("parent fetched") << int(ParentId) << false << 1 << true << QStringLiteral("Earlier plans") << 1;
  QTest::newRow("chain cached by the browser")
      << int(ParentId) << true << 1 << true << QStringLiteral("Cached chain") << 0;
  QTest::newRow("parent not found") << int(ParentId) << false << 0 << true << QString() << 1;
  QTest::newRow("two parents returned") << int(ParentId) << false << 2 << true << QString() << 1;
}

void TestMessageEditorView::readerPane() {
  QFETCH(int, parentId);
  QFETCH(bool, cached);
  QFETCH(int, parentsServed);
  QFETCH(bool, paneShown);
  QFETCH(QString, paneText);
  QFETCH(int, parentSelects);
  for (int i = 0; i < parentsServed; ++i)
    m_parents.push_back(parentMessage("Earlier plans"));
  vorn::Message message = ownMessage(std::uint32_t(parentId));
  if (cached)
    message.set_message_parent_chain_cache("<p>Cached chain</p>");
  MessageEditorView *window = open(message);

  QCOMPARE(!readerOf(window)->isHidden(), paneShown);
  QCOMPARE(!window->filterLabel()->isHidden(), paneShown);
  QCOMPARE(!window->printedCheckBox()->isHidden(), paneShown);
  if (paneText.isEmpty())
    QCOMPARE(readerOf(window)->toPlainText(), QString());
  else
    QVERIFY2(readerOf(window)->toPlainText().contains(paneText), qPrintable(readerOf(window)->toPlainText()));
  // The cached chain never travels back with an update.
  QVERIFY(!window->message().has_message_parent_chain_cache());
  const std::vector<DirectServer::Request> selects = directOf(common::SelectMessage);
  QCOMPARE(int(selects.size()), parentSelects);
  const std::string expected = makeSelectMessageRequest("message_id = 41", "message_subject",
                                                        "vorn_message JOIN vorn_user ON message_user_id = user_id")
                                   .SerializeAsString();
  for (const DirectServer::Request &request : selects)
    QCOMPARE(request.body, expected);
}

void TestMessageEditorView::sendFollowsRecipientLines_data() {
  QTest::addColumn<int>("field");  // -1: nobody
  QTest::addColumn<bool>("enabled");
  QTest::newRow("no recipients") << -1 << false;
  QTest::newRow("To only") << int(MessageUser::TO) << true;
  QTest::newRow("Cc only") << int(MessageUser::CC) << true;
  QTest::newRow("Bcc only") << int(MessageUser::BCC) << true;
}

void TestMessageEditorView::sendFollowsRecipientLines() {
  QFETCH(int, field);
  QFETCH(bool, enabled);
  if (field >= 0)
    m_recipients[field] = {user(Bob)};
  MessageEditorView *window = open(ownMessage());
  QCOMPARE(child<QPushButton>(window, "sendButton")->isEnabled(), enabled);
}

// --- body, subject, sending -----------------------------------------------------------------

void TestMessageEditorView::saveAtTheSizeLimit_data() {
  QTest::addColumn<int>("extra");  // bytes over the limit
  QTest::newRow("exactly the limit") << 0;
  QTest::newRow("one byte more") << 1;
}

void TestMessageEditorView::saveAtTheSizeLimit() {
  QFETCH(int, extra);
  MessageEditorView *window = open(ownMessage());
  QTextDocument *body = editorOf(window)->document();
  const auto htmlSize = [body] { return body->toHtml(QByteArrayLiteral("utf-8")).toUtf8().size(); };
  // Paragraphs of plain letters: one more letter is one more byte of HTML.
  constexpr int Paragraphs = 1024;
  constexpr int Letters = 8000;
  const QString line = QString(Letters, QLatin1Char('x'));
  QStringList lines;
  for (int i = 0; i < Paragraphs; ++i)
    lines << line;
  body->setPlainText(lines.join(QLatin1Char('\n')));
  const int overhead = htmlSize() - Paragraphs * Letters;
  QVERIFY(Paragraphs * Letters + overhead < MessageEditorView::MaximumBodyBytes);
  lines.last() =
      QString(MessageEditorView::MaximumBodyBytes + extra - overhead - (Paragraphs - 1) * Letters, QLatin1Char('x'));
  body->setPlainText(lines.join(QLatin1Char('\n')));
  QCOMPARE(htmlSize(), MessageEditorView::MaximumBodyBytes + extra);
  body->setModified(true);

  action(window, "Save")->trigger();

  const std::vector<Sent> updates = sentOf(common::UpdateMessage);
  if (extra == 0) {
    QCOMPARE(int(updates.size()), 1);
    QCOMPARE(int(parsed<vorn::UpdateMessageRequest>(updates.front().request).message().message_body().size()),
             MessageEditorView::MaximumBodyBytes);
    QVERIFY(Prompter::prompts().isEmpty());
    QVERIFY(!body->isModified());
  } else {
    QVERIFY(updates.empty());
    QCOMPARE(Prompter::prompts().size(), 1);
    QVERIFY2(Prompter::prompts().first().text.startsWith(QStringLiteral("The message contains 1 excess characters.")),
             qPrintable(Prompter::prompts().first().text));
    QVERIFY(body->isModified());
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("Plans*")));
  }
}

void TestMessageEditorView::subject_data() {
  QTest::addColumn<QString>("entered");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<QString>("sent");  // empty: nothing sent
  QTest::addColumn<QString>("shown");
  QTest::newRow("cancelled") << QStringLiteral("New") << false << false << QString() << QStringLiteral("Plans");
  QTest::newRow("blanks only") << QStringLiteral("   ") << true << false << QString() << QStringLiteral("Plans");
  QTest::newRow("trimmed") << QStringLiteral("  New plans \t") << true << false << QStringLiteral("New plans")
                           << QStringLiteral("New plans");
  QTest::newRow("refused update") << QStringLiteral("New plans") << true << true << QStringLiteral("New plans")
                                  << QStringLiteral("Plans");
}

void TestMessageEditorView::subject() {
  QFETCH(QString, entered);
  QFETCH(bool, accepted);
  QFETCH(bool, refused);
  QFETCH(QString, sent);
  QFETCH(QString, shown);
  m_refuseUpdates = refused;
  MessageEditorView *window = open(ownMessage());
  Prompter::setNextText(entered, accepted);
  child<QPushButton>(window, "subjectButton")->click();

  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().first().title, QStringLiteral("Edit Message"));
  QCOMPARE(Prompter::prompts().first().text, QStringLiteral("Message subject:"));
  const std::vector<Sent> updates = sentOf(common::UpdateMessage);
  if (sent.isEmpty()) {
    QVERIFY(updates.empty());
  } else {
    QCOMPARE(int(updates.size()), 1);
    QCOMPARE(
        QString::fromStdString(parsed<vorn::UpdateMessageRequest>(updates.front().request).message().message_subject()),
        sent);
  }
  // The line and the title follow the reply only.
  QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), shown);
  QCOMPARE(window->windowTitle(), shown + QStringLiteral(" [localhost]"));
}

void TestMessageEditorView::updateReplies_data() {
  QTest::addColumn<QString>("sender");
  QTest::addColumn<bool>("modifiedAfter");
  QTest::newRow("own save") << QStringLiteral("save") << false;
  QTest::newRow("another window sends the body shown") << QStringLiteral("same body") << false;
  QTest::newRow("subject change before the body is saved") << QStringLiteral("subject") << true;
  QTest::newRow("another window sends an older body") << QStringLiteral("older body") << true;
  QTest::newRow("update of another message") << QStringLiteral("other message") << true;
}

void TestMessageEditorView::updateReplies() {
  QFETCH(QString, sender);
  QFETCH(bool, modifiedAfter);
  MessageEditorView *window = open(ownMessage());
  QTextDocument *body = editorOf(window)->document();
  QTextCursor(body).insertText(QStringLiteral("Edited "));
  QVERIFY(body->isModified());
  QVERIFY(window->windowTitle().startsWith(QStringLiteral("Plans*")));

  vorn::UpdateMessageRequest request;
  *request.mutable_message() = window->message();
  if (sender == QLatin1String("save")) {
    action(window, "Save")->trigger();
  } else if (sender == QLatin1String("subject")) {
    Prompter::setNextText(QStringLiteral("Renamed"));
    window->editSubject();
    QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), QStringLiteral("Renamed"));
  } else {
    if (sender == QLatin1String("same body"))
      request.mutable_message()->set_message_body(body->toHtml(QByteArrayLiteral("utf-8")).toUtf8().toStdString());
    if (sender == QLatin1String("other message"))
      request.mutable_message()->set_message_id(MessageId + 1);
    window->receiveReply(common::UpdateMessage, common::NoOp, request.SerializeAsString(), common::NoEr, common::NoEr,
                         std::string());
  }
  QCOMPARE(body->isModified(), modifiedAfter);
  QCOMPARE(window->windowTitle().contains(QLatin1Char('*')), modifiedAfter);
}

void TestMessageEditorView::updatesFromElsewhereAreTakenOver_data() {
  QTest::addColumn<int>("minor");
  QTest::addColumn<uint>("folder");
  QTest::addColumn<uint>("permissions");
  QTest::addColumn<uint>("properties");
  QTest::newRow("moved by the message browser") << int(common::MoveMessage) << 9u << 0x7Fu << 1u;
  QTest::newRow("permissions saved by the message browser") << int(common::NoOp) << 0u << 0x3Fu << 1u;
  QTest::newRow("unopened mark cleared by the message browser") << int(common::NoOp) << 0u << 0x7Fu << 0u;
}

// The next save keeps what the other window stored; the subject and body stay this window's.
void TestMessageEditorView::updatesFromElsewhereAreTakenOver() {
  QFETCH(int, minor);
  QFETCH(uint, folder);
  QFETCH(uint, permissions);
  QFETCH(uint, properties);
  vorn::Message opened = ownMessage();
  opened.set_message_message_folder_id(0);
  opened.set_message_properties(1);
  MessageEditorView *window = open(opened);

  vorn::UpdateMessageRequest elsewhere;
  *elsewhere.mutable_message() = opened;
  elsewhere.mutable_message()->set_message_subject("Stale subject");
  elsewhere.mutable_message()->set_message_body("<p>Stale body</p>");
  elsewhere.mutable_message()->set_message_message_folder_id(folder);
  elsewhere.mutable_message()->mutable_message_security_descriptor()->set_permissions(permissions);
  elsewhere.mutable_message()->set_message_properties(properties);
  window->receiveReply(common::UpdateMessage, common::Opcode(minor), elsewhere.SerializeAsString(), common::NoEr,
                       common::NoEr, std::string());

  QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("Edited "));
  action(window, "Save")->trigger();
  const std::vector<Sent> updates = sentOf(common::UpdateMessage);
  QCOMPARE(updates.size(), std::size_t{1});
  const vorn::Message saved = parsed<vorn::UpdateMessageRequest>(updates.front().request).message();
  QCOMPARE(saved.message_message_folder_id(), folder);
  QCOMPARE(saved.message_security_descriptor().permissions(), permissions);
  QCOMPARE(saved.message_properties(), properties);
  QCOMPARE(saved.message_subject(), std::string("Plans"));
  QVERIFY(saved.message_body().find("Edited") != std::string::npos);
  QCOMPARE(child<QLineEdit>(window, "subjectLineEdit")->text(), QStringLiteral("Plans"));
}

void TestMessageEditorView::send_data() {
  QTest::addColumn<bool>("edited");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<int>("updates");
  QTest::addColumn<bool>("closed");
  QTest::newRow("unchanged body") << false << false << 0 << true;
  QTest::newRow("saved body") << true << false << 1 << true;
  QTest::newRow("refused save") << true << true << 1 << false;
}

void TestMessageEditorView::send() {
  QFETCH(bool, edited);
  QFETCH(bool, refused);
  QFETCH(int, updates);
  QFETCH(bool, closed);
  m_recipients[MessageUser::TO] = {user(Bob)};
  m_refuseUpdates = refused;
  QPointer<MessageEditorView> window = open(ownMessage());
  if (edited)
    QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("More "));
  child<QPushButton>(window, "sendButton")->click();
  QCOMPARE(int(sentOf(common::UpdateMessage).size()), updates);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(window.isNull(), closed);
  // The window that stays open says why.
  QCOMPARE(warningTexts(),
           refused ? QStringList(QStringLiteral("The message has not been saved: database error.")) : QStringList());
  if (closed)
    return;
  QVERIFY(editorOf(window)->document()->isModified());
  // Another window's refused update of the message is not this window's to report.
  vorn::UpdateMessageRequest elsewhere;
  *elsewhere.mutable_message() = window->message();
  window->receiveReply(common::UpdateMessage, common::NoOp, elsewhere.SerializeAsString(), common::DatabaseEr,
                       common::NoEr, std::string());
  QCOMPARE(warningTexts().size(), 1);
}

void TestMessageEditorView::closing_data() {
  QTest::addColumn<bool>("edited");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<int>("updates");
  QTest::addColumn<bool>("closed");
  QTest::newRow("unchanged: no question") << false << int(QMessageBox::Cancel) << false << 0 << true;
  QTest::newRow("save") << true << int(QMessageBox::Save) << false << 1 << true;
  QTest::newRow("save refused") << true << int(QMessageBox::Save) << true << 1 << false;
  QTest::newRow("discard") << true << int(QMessageBox::Discard) << false << 0 << true;
  QTest::newRow("cancel") << true << int(QMessageBox::Cancel) << false << 0 << false;
}

void TestMessageEditorView::closing() {
  QFETCH(bool, edited);
  QFETCH(int, answer);
  QFETCH(bool, refused);
  QFETCH(int, updates);
  QFETCH(bool, closed);
  m_refuseUpdates = refused;
  QPointer<MessageEditorView> window = open(ownMessage());
  if (edited)
    QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("More "));
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  QCOMPARE(window->close(), closed);

  QCOMPARE(Prompter::prompts().size(), (edited ? 1 : 0) + (refused ? 1 : 0));
  if (edited)
    QCOMPARE(Prompter::prompts().first().text, QStringLiteral("Do you want to save changes you made to Plans?"));
  if (refused)
    QCOMPARE(warningTexts(), QStringList(QStringLiteral("The message has not been saved: database error.")));
  QCOMPARE(int(sentOf(common::UpdateMessage).size()), updates);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCOMPARE(window.isNull(), closed);
}

void TestMessageEditorView::discard_data() {
  QTest::addColumn<QString>("body");
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("questions");
  QTest::addColumn<bool>("deleted");
  QTest::newRow("empty body: no question") << QString() << int(QMessageBox::Cancel) << 0 << true;
  QTest::newRow("confirmed") << QStringLiteral("Draft") << int(QMessageBox::Ok) << 1 << true;
  QTest::newRow("cancelled") << QStringLiteral("Draft") << int(QMessageBox::Cancel) << 1 << false;
}

void TestMessageEditorView::discard() {
  QFETCH(QString, body);
  QFETCH(int, answer);
  QFETCH(int, questions);
  QFETCH(bool, deleted);
  MessageEditorView *window = open(ownMessage(0, ""));
  QTextDocument *document = editorOf(window)->document();
  if (!body.isEmpty())
    QTextCursor(document).insertText(body);
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  child<QPushButton>(window, "discardButton")->click();

  QCOMPARE(Prompter::prompts().size(), questions);
  if (questions > 0) {
    QCOMPARE(Prompter::prompts().first().title, QStringLiteral("Delete Message"));
    QCOMPARE(Prompter::prompts().first().text, QStringLiteral("Are you sure you want to delete this message?"));
  }
  const std::vector<Sent> deletes = sentOf(common::DeleteMessage);
  QCOMPARE(int(deletes.size()), deleted ? 1 : 0);
  if (deleted) {
    QCOMPARE(parsed<vorn::DeleteMessageRequest>(deletes.front().request).message().message_id(), MessageId);
    QVERIFY(!document->isModified());
  } else {
    QVERIFY(document->isModified());
  }
  QVERIFY(MessageEditorView::discardingView == nullptr);
}

void TestMessageEditorView::subjectsAndNamesShownAsTyped_data() {
  QTest::addColumn<QString>("place");
  QTest::addColumn<QString>("shown");             // the question as seen
  QTest::addColumn<QString>("shownInformative");  // the text under it as seen
  QTest::newRow("discarding") << "discard" << QStringLiteral("Are you sure you want to delete this message?")
                              << HostileText;
  QTest::newRow("closing with unsaved changes")
      << "close" << QStringLiteral("Do you want to save changes you made to %1?").arg(HostileText) << QString();
  // The catalogue's question is rich on purpose; the document's name under it is not.
  QTest::newRow("creating keys for an attached document")
      << "keys"
      << QCoreApplication::translate("MessageEditorView", "CreateDocumentKeysForMessageUsersConfirmation")
             .replace(QStringLiteral("<br>"), QStringLiteral("\n"))
      << HostileText;
}

void TestMessageEditorView::subjectsAndNamesShownAsTyped() {
  QFETCH(QString, place);
  const std::string hostile = HostileText.toStdString();
  m_attached = {document(7, hostile.c_str())};
  m_lacking[7] = {user(Bob)};
  vorn::Message opened = ownMessage();
  opened.set_message_subject(hostile);
  MessageEditorView *window = open(opened);
  QTextCursor(editorOf(window)->document()).insertText(QStringLiteral("Draft "));
  Prompter::setNextAnswer(place == QLatin1String("keys") ? QMessageBox::No : QMessageBox::Cancel);
  if (place == QLatin1String("discard"))
    child<QPushButton>(window, "discardButton")->click();
  else if (place == QLatin1String("close"))
    QVERIFY(!window->close());
  else
    child<QToolButton>(window, "verifyDocumentsButton")->click();

  QVERIFY(!Prompter::prompts().isEmpty());
  const Prompter::Prompt asked = Prompter::prompts().last();
  QTEST(shownText(asked.text, asked.textFormat), "shown");
  QTEST(shownText(asked.informative, asked.informativeFormat), "shownInformative");
}

void TestMessageEditorView::refusedDeletionShowsOnlyInTheSendingWindow_data() {
  QTest::addColumn<QString>("sqlState");
  QTest::addColumn<QString>("shown");
  QTest::newRow("part of a chain")
      << QStringLiteral("23504")
      << QStringLiteral("This message is part of a message chain and cannot be deleted at this time.");
  QTest::newRow("other refusal") << QStringLiteral("57011") << QString();
}

void TestMessageEditorView::refusedDeletionShowsOnlyInTheSendingWindow() {
  QFETCH(QString, sqlState);
  QFETCH(QString, shown);
  m_deleteSqlState = sqlState.toStdString();
  MessageEditorView *sender = open(ownMessage(0, ""));
  vorn::Message other = ownMessage(0, "");
  other.set_message_id(MessageId + 1);
  MessageEditorView *bystander = open(other);

  sender->discard();
  QCOMPARE(sender->statusBar()->currentMessage(), shown);
  QCOMPARE(bystander->statusBar()->currentMessage(), QString());
  QVERIFY(MessageEditorView::discardingView == nullptr);

  // A later refusal of someone else's deletion is not this window's to report.
  vorn::DeleteMessageReply refusal;
  refusal.mutable_sql_diag_rec()->set_sqls("23504");
  sender->statusBar()->clearMessage();
  sender->receiveReply(common::DeleteMessage, common::NoOp, std::string(), common::DatabaseEr, common::NoEr,
                       refusal.SerializeAsString());
  QCOMPARE(sender->statusBar()->currentMessage(), QString());
}

// --- recipients and attachments -------------------------------------------------------------

void TestMessageEditorView::recipientChanges_data() {
  QTest::addColumn<QList<uint>>("chosen");
  QTest::addColumn<QList<uint>>("current");
  QTest::addColumn<QList<uint>>("added");
  QTest::addColumn<QList<uint>>("removed");
  QTest::newRow("same users") << QList<uint>{Carol, Bob} << QList<uint>{Bob, Carol} << QList<uint>{} << QList<uint>{};
  QTest::newRow("all removed") << QList<uint>{} << QList<uint>{Carol, Bob} << QList<uint>{} << QList<uint>{Bob, Carol};
  QTest::newRow("first choice") << QList<uint>{Eve, Bob} << QList<uint>{} << QList<uint>{Bob, Eve} << QList<uint>{};
  QTest::newRow("some kept") << QList<uint>{Eve, Carol, Dan} << QList<uint>{Carol, Bob} << QList<uint>{Dan, Eve}
                             << QList<uint>{Bob};
}

void TestMessageEditorView::recipientChanges() {
  QFETCH(QList<uint>, chosen);
  QFETCH(QList<uint>, current);
  QFETCH(QList<uint>, added);
  QFETCH(QList<uint>, removed);
  const auto users = [](const QList<uint> &ids) {
    Users out;
    for (uint id : ids)
      *out.add_user() = user(id);
    return out;
  };
  const auto ids = [](const Users &list) {
    QList<uint> out;
    for (const User &each : list.user())
      out << each.user_id();
    return out;
  };
  const RecipientChanges changes = ::recipientChanges(users(chosen), users(current));
  QCOMPARE(ids(changes.added), added);
  QCOMPARE(ids(changes.removed), removed);
}

void TestMessageEditorView::addUsers_data() {
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<QList<uint>>("chosen");  // in the dialog's order
  QTest::addColumn<QList<uint>>("inserted");
  QTest::addColumn<QList<uint>>("deleted");
  QTest::addColumn<QString>("line");
  QTest::addColumn<bool>("sendEnabled");
  // The server's order on opening; the dialog lists its chosen users by name.
  const QString current = nameOf(Carol) + QStringLiteral("; ") + nameOf(Bob);
  const QString kept = nameOf(Bob) + QStringLiteral("; ") + nameOf(Carol);
  QTest::newRow("rejected") << false << QList<uint>{} << QList<uint>{} << QList<uint>{} << current << true;
  QTest::newRow("current users kept") << true << QList<uint>{Carol, Bob} << QList<uint>{} << QList<uint>{} << kept
                                      << true;
  QTest::newRow("all removed") << true << QList<uint>{} << QList<uint>{} << QList<uint>{Bob, Carol} << QString()
                               << false;
  QTest::newRow("inserts before deletes")
      << true << QList<uint>{Eve, Carol, Dan} << QList<uint>{Dan, Eve} << QList<uint>{Bob}
      << nameOf(Carol) + QStringLiteral("; ") + nameOf(Dan) + QStringLiteral("; ") + nameOf(Eve) << true;
}

void TestMessageEditorView::addUsers() {
  QFETCH(bool, accepted);
  QFETCH(QList<uint>, chosen);
  QFETCH(QList<uint>, inserted);
  QFETCH(QList<uint>, deleted);
  QFETCH(QString, line);
  QFETCH(bool, sendEnabled);
  // The server lists recipients in its own order, not by id.
  m_recipients[MessageUser::TO] = {user(Carol), user(Bob)};
  MessageEditorView *window = open(ownMessage());
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), nameOf(Carol) + QStringLiteral("; ") + nameOf(Bob));

  bool ran = false;
  QList<uint> preselected;
  Prompter::setNextDialog([&](QDialog &dialog) {
    ran = true;
    auto *select = qobject_cast<SelectUsersDialog *>(&dialog);
    if (select == nullptr)
      return int(QDialog::Rejected);
    const Users before = select->selectedUsers();
    for (const User &each : before.user())
      preselected << each.user_id();
    qDeleteAll(select->widget()->selectedUserItems());
    for (uint id : chosen)
      select->addSelectedUser(user(id));
    return int(accepted ? QDialog::Accepted : QDialog::Rejected);
  });
  child<QPushButton>(window, "toButton")->click();
  QVERIFY(ran);
  std::sort(preselected.begin(), preselected.end());
  QCOMPARE(preselected, (QList<uint>{Bob, Carol}));

  // Inserts first, each in ascending id; kept users cause no request.
  QList<uint> insertedIds;
  QList<uint> deletedIds;
  bool deleteSeen = false;
  for (const Sent &each : m_sent) {
    if (each.major == common::InsertMessageUser) {
      QVERIFY(!deleteSeen);
      const MessageUser row = parsed<InsertMessageUserRequest>(each.request).message_user();
      QCOMPARE(row.message_user_message_id(), MessageId);
      QCOMPARE(row.message_user_message_folder_id(), 0u);
      QCOMPARE(row.message_user_field(), MessageUser::TO);
      insertedIds << row.message_user_user_id();
    } else if (each.major == common::DeleteMessageUser) {
      deleteSeen = true;
      const MessageUser row = parsed<DeleteMessageUserRequest>(each.request).message_user();
      QCOMPARE(row.message_user_message_id(), MessageId);
      QVERIFY(!row.has_message_user_field());
      deletedIds << row.message_user_user_id();
    } else {
      QFAIL("unexpected request");
    }
  }
  QCOMPARE(insertedIds, inserted);
  QCOMPARE(deletedIds, deleted);
  QCOMPARE(child<QLineEdit>(window, "toLineEdit")->text(), line);
  QCOMPARE(child<QPushButton>(window, "sendButton")->isEnabled(), sendEnabled);
}

void TestMessageEditorView::attachedDocuments() {
  m_attached = {document(7, "Zeta"), document(8, "Alpha")};
  MessageEditorView *window = open(ownMessage());
  auto *list = child<QListWidget>(window, "documentList");
  QCOMPARE(texts(list), (QStringList{QStringLiteral("Alpha"), QStringLiteral("Zeta")}));
  QCOMPARE(list->item(0)->type(), int(DocumentItemType));
  QCOMPARE(qvariant_cast<Document>(list->item(0)->data(DocumentDataRole)).document_id(), 8u);

  const std::vector<DirectServer::Request> selects = directOf(common::SelectDocument);
  QCOMPARE(int(selects.size()), 1);
  const SelectDocumentRequest expected = makeSelectDocumentRequest(
      "message_document_message_id = 42", "document_name",
      "vorn_message_document JOIN vorn_document ON message_document_document_id = document_id");
  QCOMPARE(selects.front().body, expected.SerializeAsString());
}

void TestMessageEditorView::detach_data() {
  QTest::addColumn<bool>("selected");
  QTest::addColumn<bool>("refused");
  QTest::addColumn<int>("requests");
  QTest::addColumn<QStringList>("left");
  QTest::newRow("nothing selected") << false << false << 0 << QStringList{"Alpha", "Zeta"};
  QTest::newRow("detached") << true << false << 1 << QStringList{"Alpha"};
  QTest::newRow("refused") << true << true << 1 << QStringList{"Alpha", "Zeta"};
}

void TestMessageEditorView::detach() {
  QFETCH(bool, selected);
  QFETCH(bool, refused);
  QFETCH(int, requests);
  QFETCH(QStringList, left);
  m_attached = {document(7, "Zeta"), document(8, "Alpha")};
  m_refuseDetach = refused;
  MessageEditorView *window = open(ownMessage());
  auto *list = child<QListWidget>(window, "documentList");
  if (selected)
    list->item(1)->setSelected(true);
  child<QToolButton>(window, "removeDocumentButton")->click();

  const std::vector<Sent> deletes = sentOf(common::DeleteMessageDocument);
  QCOMPARE(int(deletes.size()), requests);
  if (requests > 0) {
    const MessageDocument row = parsed<DeleteMessageDocumentRequest>(deletes.front().request).message_document();
    QCOMPARE(row.message_document_message_id(), MessageId);
    QCOMPARE(row.message_document_document_id(), 7u);
  }
  QCOMPARE(texts(list), left);
}

void TestMessageEditorView::openDocument() {
  m_attached = {document(7, "Zeta")};
  MessageEditorView *window = open(ownMessage());
  auto *list = child<QListWidget>(window, "documentList");
  emit list->itemDoubleClicked(list->item(0));
  const std::vector<Sent> selects = sentOf(common::SelectDocument);
  QCOMPARE(int(selects.size()), 1);
  QCOMPARE(selects.front().minor, common::OpenDocument);
  const auto request = parsed<SelectDocumentRequest>(selects.front().request);
  QCOMPARE(request.table_name(0), std::string("vorn_document"));
  QCOMPARE(request.sql_clauses().where_clause(0), std::string("document_id = 7"));
  QCOMPARE(request.document_columns().document_body(), std::string("document_body"));
  QCOMPARE(request.document_columns().document_security_descriptor().expiration_action(),
           std::string("document_security_descriptor..expiration_action"));
}

void TestMessageEditorView::attachCancelledSendsNothing() {
  MessageEditorView *window = open(ownMessage());
  child<QToolButton>(window, "addDocumentButton")->click();
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().first().kind, Prompter::Kind::Dialog);
  QVERIFY(m_sent.empty());
  QCOMPARE(child<QListWidget>(window, "documentList")->count(), 0);
}

void TestMessageEditorView::attachInsertsEachChosenDocument_data() {
  QTest::addColumn<uint>("refused");
  QTest::addColumn<QStringList>("listed");
  QTest::newRow("all inserted") << 0u << QStringList{"Beta", "Gamma", "Zeta"};
  // Listed when sent, taken off when the server refuses it.
  QTest::newRow("one refused") << 10u << QStringList{"Beta", "Zeta"};
}

void TestMessageEditorView::attachInsertsEachChosenDocument() {
  QFETCH(uint, refused);
  QFETCH(QStringList, listed);
  m_refusedAttachment = refused;
  m_attached = {document(7, "Zeta")};
  MessageEditorView *window = open(ownMessage());
  QList<uint> offered;
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *select = qobject_cast<SelectDocumentsDialog *>(&dialog);
    auto *chosen = dialog.findChild<QListWidget *>(QStringLiteral("selectedDocumentsListWidget"));
    if (select == nullptr || chosen == nullptr)
      return int(QDialog::Rejected);
    for (const Document &each : {document(10, "Gamma"), document(9, "Beta")}) {
      auto *item = new QListWidgetItem(QString::fromStdString(each.document_name()), nullptr, DocumentItemType);
      item->setData(DocumentDataRole, QVariant::fromValue(each));
      chosen->addItem(item);
    }
    const Documents documents = select->selectedDocuments();
    for (const Document &each : documents.document())
      offered << each.document_id();
    return int(QDialog::Accepted);
  });
  child<QToolButton>(window, "addDocumentButton")->click();

  QCOMPARE(offered.size(), 2);
  QList<uint> inserted;
  for (const Sent &each : m_sent) {
    QCOMPARE(each.major, common::InsertMessageDocument);
    const MessageDocument row = parsed<InsertMessageDocumentRequest>(each.request).message_document();
    QCOMPARE(row.message_document_message_id(), MessageId);
    inserted << row.message_document_document_id();
  }
  QCOMPARE(inserted, offered);
  QCOMPARE(texts(child<QListWidget>(window, "documentList")), listed);
}

void TestMessageEditorView::verifyDocumentKeys_data() {
  QTest::addColumn<bool>("attached");
  QTest::addColumn<bool>("lacking");
  QTest::addColumn<bool>("fromClose");
  QTest::addColumn<int>("answer");  // to each question
  QTest::addColumn<bool>("wizardAccepted");
  QTest::addColumn<QStringList>("prompts");  // titles, in order
  QTest::addColumn<int>("keys");
  const QString question = QStringLiteral("Create Document Keys");
  const QString wizard = QStringLiteral("wizard");
  QTest::newRow("no attachments") << false << false << false << int(QMessageBox::Yes) << true << QStringList{} << 0;
  QTest::newRow("all hold keys, from the menu") << true << false << false << int(QMessageBox::Yes) << true
                                                << QStringList{QStringLiteral("Verify Document Keys")} << 0;
  QTest::newRow("all hold keys, on closing")
      << true << false << true << int(QMessageBox::Yes) << true << QStringList{} << 0;
  QTest::newRow("two lacking, both created")
      << true << true << false << int(QMessageBox::Yes) << true << QStringList{question, wizard, question, wizard} << 3;
  QTest::newRow("two lacking, wizard cancelled") << true << true << false << int(QMessageBox::Yes) << false
                                                 << QStringList{question, wizard, question, wizard} << 0;
  QTest::newRow("two lacking, declined") << true << true << false << int(QMessageBox::No) << true
                                         << QStringList{question, question} << 0;
  QTest::newRow("lacking, on closing") << true << true << true << int(QMessageBox::No) << true
                                       << QStringList{question, question} << 0;
}

void TestMessageEditorView::verifyDocumentKeys() {
  QFETCH(bool, attached);
  QFETCH(bool, lacking);
  QFETCH(bool, fromClose);
  QFETCH(int, answer);
  QFETCH(bool, wizardAccepted);
  QFETCH(QStringList, prompts);
  QFETCH(int, keys);
  if (attached)
    m_attached = {document(7, "Zeta"), document(8, "Alpha")};
  if (lacking) {
    m_lacking[7] = {user(Bob)};
    m_lacking[8] = {user(Carol), user(Dan)};
  }
  QPointer<MessageEditorView> window = open(ownMessage());
  QList<QList<uint>> wizardUsers;
  for (int i = 0; i < 2; ++i) {
    Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
    Prompter::setNextDialog([&](QDialog &dialog) {
      auto *wizard = qobject_cast<CreateDocumentKeyWizard *>(&dialog);
      if (wizard == nullptr)
        return int(QDialog::Rejected);
      QList<uint> ids;
      const Users chosen = wizard->selectDocumentKeyUserWizardPage()->selectUsersWidget()->selectedUsers();
      for (const User &each : chosen.user())
        ids << each.user_id();
      wizardUsers << ids;
      return int(wizardAccepted ? QDialog::Accepted : QDialog::Rejected);
    });
  }
  if (fromClose)
    QVERIFY(window->close());
  else
    child<QToolButton>(window, "verifyDocumentsButton")->click();

  QStringList titles;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    titles << (prompt.kind == Prompter::Kind::Dialog ? QStringLiteral("wizard") : prompt.title);
  QCOMPARE(titles, prompts);
  if (prompts.contains(QStringLiteral("wizard")))
    QCOMPARE(wizardUsers, (QList<QList<uint>>{{Carol, Dan}, {Bob}}));  // list order: Alpha, then Zeta
  const std::vector<Sent> inserts = sentOf(common::InsertDocumentKey);
  QCOMPARE(int(inserts.size()), keys);
  for (const Sent &each : inserts) {
    const DocumentKey key = parsed<InsertDocumentKeyRequest>(each.request).document_key();
    QVERIFY(key.document_key_document_id() == 7 || key.document_key_document_id() == 8);
  }
  int keySelects = 0;
  for (const DirectServer::Request &request : directOf(common::SelectUser)) {
    const auto select = parsed<SelectUserRequest>(request.body);
    if (select.sql_clauses().where_clause(0).find("NOT IN") == std::string::npos)
      continue;
    ++keySelects;
    const SelectUserRequest expected = makeSelectUserRequest(
        sqlFragment(
            "(%1%) AND (%2%)",
            "user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE message_user_message_id = 42)",
            "user_id NOT IN (SELECT document_key_user_id FROM vorn_document_key WHERE "
            "document_key_document_id = " +
                std::to_string(idAfter(select.sql_clauses().where_clause(0), "document_key_document_id")) + ")"),
        "user_last_name", "vorn_user");
    QCOMPARE(request.body, expected.SerializeAsString());
  }
  QCOMPARE(keySelects, attached ? 2 : 0);
}

void TestMessageEditorView::heldKeysAreJudged_data() {
  QTest::addColumn<QString>("state");  // of the key Eve holds for the attachment
  QTest::addColumn<bool>("verified");  // all keys verified; otherwise asked, and a new key made
  const QString usable = QStringLiteral("usable");
  QTest::newRow("usable") << usable << true;
  // Keys that open again by themselves count as held.
  QTest::newRow("outside its hours") << QStringLiteral("hours") << true;
  QTest::newRow("session ran out") << QStringLiteral("session") << true;
  // Keys that can no longer open the document count as none.
  QTest::newRow("expired") << QStringLiteral("expired") << false;
  QTest::newRow("switched off") << QStringLiteral("inactive") << false;
  QTest::newRow("without view") << QStringLiteral("noView") << false;
}

// A recipient is judged by the key they hold: one that cannot open the attachment any more is
// asked about like a missing one, and the new key replaces it (an update, as a holder has one
// key per document) while keyless recipients get theirs inserted.
void TestMessageEditorView::heldKeysAreJudged() {
  QFETCH(QString, state);
  QFETCH(bool, verified);
  Clock::setFixedTime(boost::posix_time::time_from_string("2026-06-15 12:00:00"));
  m_attached = {document(8, "Alpha")};
  DocumentKey key;
  key.set_document_key_document_id(8);
  key.set_document_key_user_id(Eve);
  key.set_document_key_user_first_name("Eve");
  key.set_document_key_user_last_name("Evans");
  SecurityDescriptor *descriptor = key.mutable_document_key_security_descriptor();
  descriptor->set_active(0xFFFFF);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_permissions(1u << DocumentPermission::View);
  descriptor->set_expiration_date("9999-12-31 00:00:00.000000000000");
  if (state == QLatin1String("hours")) {
    descriptor->set_active_from("00:00:01");
    descriptor->set_active_to("00:00:02");
    descriptor->set_active_region("Etc/Nowhere");
  } else if (state == QLatin1String("session")) {
    descriptor->set_session_duration(60);
    descriptor->set_session_date("2026-06-15 10:00:00");
  } else if (state == QLatin1String("expired")) {
    descriptor->set_expiration_date("2026-06-01 00:00:00.000000000000");
  } else if (state == QLatin1String("inactive")) {
    descriptor->set_active(0xFFFFE);
  } else if (state == QLatin1String("noView")) {
    descriptor->set_permissions(1u << DocumentPermission::Update);
  }
  m_held[8] = {key};
  if (!verified)
    m_lacking[8] = {user(Bob)};

  QPointer<MessageEditorView> window = open(ownMessage());
  QList<uint> wizardUsers;
  Prompter::setNextAnswer(QMessageBox::Yes);
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *wizard = qobject_cast<CreateDocumentKeyWizard *>(&dialog);
    if (wizard == nullptr)
      return int(QDialog::Rejected);
    const Users chosen = wizard->selectDocumentKeyUserWizardPage()->selectUsersWidget()->selectedUsers();
    for (const User &each : chosen.user())
      wizardUsers << each.user_id();
    return int(QDialog::Accepted);
  });
  child<QToolButton>(window, "verifyDocumentsButton")->click();
  Clock::setFixedTime(boost::posix_time::ptime(boost::posix_time::not_a_date_time));

  QStringList titles;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    titles << (prompt.kind == Prompter::Kind::Dialog ? QStringLiteral("wizard") : prompt.title);
  const QStringList asked = verified ? QStringList{QStringLiteral("Verify Document Keys")}
                                     : QStringList{QStringLiteral("Create Document Keys"), QStringLiteral("wizard")};
  QCOMPARE(titles, asked);
  // The keys asked for are those of the message's recipients for this document.
  const std::vector<DirectServer::Request> keySelects = directOf(common::SelectDocumentKey);
  QCOMPARE(int(keySelects.size()), 1);
  const auto select = parsed<SelectDocumentKeyRequest>(keySelects[0].body);
  QCOMPARE(select.sql_clauses().where_clause_size(), 2);
  QCOMPARE(select.sql_clauses().where_clause(0), std::string("document_key_document_id = 8"));
  QCOMPARE(select.sql_clauses().where_clause(1),
           std::string("document_key_user_id IN (SELECT message_user_user_id FROM vorn_message_user WHERE "
                       "message_user_message_id = 42)"));

  const std::vector<Sent> inserts = sentOf(common::InsertDocumentKey);
  const std::vector<Sent> updates = sentOf(common::UpdateDocumentKey);
  if (verified) {
    QVERIFY(inserts.empty());
    QVERIFY(updates.empty());
    return;
  }
  QCOMPARE(wizardUsers, (QList<uint>{Bob, Eve}));
  QCOMPARE(int(inserts.size()), 1);
  QCOMPARE(parsed<InsertDocumentKeyRequest>(inserts[0].request).document_key().document_key_user_id(), Bob);
  QCOMPARE(int(updates.size()), 1);
  QCOMPARE(updates[0].minor, common::NoOp);
  const DocumentKey replaced = parsed<UpdateDocumentKeyRequest>(updates[0].request).document_key();
  QCOMPARE(replaced.document_key_user_id(), Eve);
  QCOMPARE(replaced.document_key_document_id(), 8u);
  // The wizard's key, not the old one: active, with view, and the wizard's own expiration date.
  const SecurityDescriptor &fresh = replaced.document_key_security_descriptor();
  QCOMPARE(fresh.active() & 1u, 1u);
  QCOMPARE(fresh.permissions() & 1u, 1u);
  QVERIFY(fresh.has_expiration_date());
  QVERIFY(fresh.expiration_date() != "2026-06-01 00:00:00.000000000000");
}

// --- the reader pane and the routing of commands ---------------------------------------------

void TestMessageEditorView::readerFocus_data() {
  QTest::addColumn<QList<int>>("ticked");  // 0 copy, 1 text file, 2 PDF file, 3 print
  QTest::addColumn<QStringList>("enabled");
  const QStringList none;
  QTest::newRow("no box ticked") << QList<int>{} << none;
  QTest::newRow("copy") << QList<int>{0} << QStringList{"Copy", "SelectAll"};
  QTest::newRow("text file") << QList<int>{1} << QStringList{"ExportToTextFile"};
  QTest::newRow("PDF file") << QList<int>{2} << QStringList{"ExportToPdfFile"};
  QTest::newRow("print") << QList<int>{3} << QStringList{"Print", "PrintPreview"};
  QTest::newRow("all") << QList<int>{0, 1, 2, 3}
                       << QStringList{"Copy",  "SelectAll",   "ExportToTextFile", "ExportToPdfFile",
                                      "Print", "PrintPreview"};
}

void TestMessageEditorView::readerFocus() {
  QFETCH(QList<int>, ticked);
  QFETCH(QStringList, enabled);
  m_parents = {parentMessage("Earlier plans")};
  MessageEditorView *window = open(ownMessage(ParentId));
  TextReader *reader = readerOf(window);
  const QList<QCheckBox *> boxes = {window->copiedCheckBox(), window->textFileCheckBox(), window->pdfFileCheckBox(),
                                    window->printedCheckBox()};
  for (QCheckBox *box : boxes)
    QVERIFY(!box->isEnabled());

  emit reader->focusIn(nullptr);
  for (QCheckBox *box : boxes)
    QVERIFY(box->isEnabled());
  QVERIFY(window->filterLabel()->isEnabled());
  const int selectsBefore = directCount(common::SelectMessage);
  for (int index : ticked)
    boxes.at(index)->setChecked(true);
  // Each ticked box renders the parent again under the new filter.
  QCOMPARE(directCount(common::SelectMessage), selectsBefore + ticked.size());

  const QStringList gated = {"Copy", "SelectAll", "ExportToTextFile", "ExportToPdfFile", "Print", "PrintPreview"};
  for (const QString &key : gated)
    QVERIFY2(action(window, qPrintable(key))->isEnabled() == enabled.contains(key), qPrintable(key));
  QVERIFY(action(window, "Find")->isEnabled());
  for (const char *editing : {"Cut", "Paste", "Replace", "Save", "Undo", "Bold"})
    QVERIFY2(!action(window, editing)->isEnabled(), editing);
  const bool selectable = ticked.contains(0);
  QCOMPARE(reader->textInteractionFlags(),
           selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard : Qt::NoTextInteraction);

  // Focus back in the reader keeps the boxes' decisions.
  emit editorOf(window)->focusIn(nullptr);
  emit reader->focusIn(nullptr);
  for (const QString &key : gated)
    QVERIFY2(action(window, qPrintable(key))->isEnabled() == enabled.contains(key), qPrintable(key));
}

void TestMessageEditorView::editorFocusRestoresEditing() {
  m_parents = {parentMessage("Earlier plans")};
  MessageEditorView *window = open(ownMessage(ParentId));
  emit readerOf(window)->focusIn(nullptr);
  emit editorOf(window)->focusIn(nullptr);
  for (const char *key : {"Cut", "Copy", "Paste", "SelectAll", "Find", "Replace", "Save", "ExportToTextFile",
                          "ExportToPdfFile", "Print", "PrintPreview"})
    QVERIFY2(action(window, key)->isEnabled(), key);
  for (QCheckBox *box : window->findChildren<QCheckBox *>())
    QVERIFY(!box->isEnabled());
  QVERIFY(!window->filterLabel()->isEnabled());
}

void TestMessageEditorView::noParentNeverLeavesTheEditor() {
  MessageEditorView *window = open(ownMessage());
  // The panes' focus is not wired: the editor state stays.
  emit readerOf(window)->focusIn(nullptr);
  QVERIFY(action(window, "Paste")->isEnabled());
  QVERIFY(action(window, "Print")->isEnabled());
  QCOMPARE(directCount(common::SelectMessage), 0);
}

void TestMessageEditorView::exportProposesAPlainFileName_data() {
  QTest::addColumn<QString>("key");
  QTest::newRow("text file") << "ExportToTextFile";
  QTest::newRow("PDF file") << "ExportToPdfFile";
}

// A subject never proposes a folder to write into.
void TestMessageEditorView::exportProposesAPlainFileName() {
  QFETCH(QString, key);
  vorn::Message message = ownMessage();
  message.set_message_subject("/etc/cron.d/job");
  MessageEditorView *window = open(message);
  QSignalSpy proposed(window, key == QLatin1String("ExportToTextFile") ? SIGNAL(exportToTextFile(QString))
                                                                       : SIGNAL(exportToPdfFile(QString)));
  action(window, key.toLatin1().constData())->trigger();
  QCOMPARE(proposed.count(), 1);
  QCOMPARE(proposed.at(0).at(0).toString(), QStringLiteral("_etc_cron.d_job"));
}

void TestMessageEditorView::commandsGoToTheFocusedPane_data() {
  QTest::addColumn<bool>("readerFocused");
  QTest::newRow("editor") << false;
  QTest::newRow("reader") << true;
}

void TestMessageEditorView::commandsGoToTheFocusedPane() {
  QFETCH(bool, readerFocused);
  m_parents = {parentMessage("Earlier plans", 0x79)};  // view, copy, both exports, print
  MessageEditorView *window = open(ownMessage(ParentId, "<p>My own words</p>"));
  MessageEditor *editor = editorOf(window);
  TextReader *reader = readerOf(window);
  if (readerFocused) {
    emit reader->focusIn(nullptr);
    for (QCheckBox *box : window->findChildren<QCheckBox *>())
      box->setChecked(true);
  }
  QTextEdit *focused = readerFocused ? static_cast<QTextEdit *>(reader) : static_cast<QTextEdit *>(editor);
  const QString focusedText = focused->toPlainText();
  QVERIFY(focusedText.contains(readerFocused ? QStringLiteral("Parent body") : QStringLiteral("My own words")));

  // Select All and Copy: the focused pane's text reaches the clipboard, and the copy is audited.
  QGuiApplication::clipboard()->clear();
  action(window, "SelectAll")->trigger();
  action(window, "Copy")->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), focusedText);
  std::vector<Sent> copies = sentOf(common::LogEventCopyMessageToClipboard);
  QCOMPARE(int(copies.size()), 1);
  QCOMPARE(parsed<vorn::LogEventCopyMessageToClipboardRequest>(copies.front().request).size(),
           uint(focused->textCursor().selectedText().size()));

  // Export to a text file: the subject is proposed, the focused pane's text is written.
  QSignalSpy proposed(window, &MessageEditorView::exportToTextFile);
  QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("out.txt"));
  Prompter::setNextFileName(path);
  action(window, "ExportToTextFile")->trigger();
  QCOMPARE(proposed.size(), 1);
  QCOMPARE(proposed.first().first().toString(), QStringLiteral("Plans"));
  QFile written(path);
  QVERIFY(written.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(written.readAll()).trimmed(), focusedText.trimmed());
  const std::vector<Sent> exports = sentOf(common::LogEventExportMessageToTextFile);
  QCOMPARE(int(exports.size()), 1);
  QCOMPARE(parsed<vorn::LogEventExportMessageToTextFileRequest>(exports.front().request).size(),
           uint(focusedText.size()));

  // Paste goes to the editor only.
  QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
  const QString editorBefore = editor->toPlainText();
  if (readerFocused) {
    emit window->pasteFromClipboard();
    QCOMPARE(editor->toPlainText(), editorBefore);
    QVERIFY(sentOf(common::LogEventPasteMessageFromClipboard).empty());
  } else {
    action(window, "Paste")->trigger();
    QVERIFY(editor->toPlainText().contains(QStringLiteral("pasted")));
    QCOMPARE(int(sentOf(common::LogEventPasteMessageFromClipboard).size()), 1);
  }
}

void TestMessageEditorView::audits_data() {
  QTest::addColumn<bool>("fromReader");
  QTest::addColumn<QString>("signal");
  QTest::addColumn<int>("opcode");
  QTest::newRow("editor copy") << false << "copy" << int(common::LogEventCopyMessageToClipboard);
  QTest::newRow("editor cut") << false << "cut" << int(common::LogEventCopyMessageToClipboard);
  QTest::newRow("editor paste") << false << "paste" << int(common::LogEventPasteMessageFromClipboard);
  QTest::newRow("editor text file") << false << "text" << int(common::LogEventExportMessageToTextFile);
  QTest::newRow("editor PDF file") << false << "pdf" << int(common::LogEventExportMessageToPdfFile);
  QTest::newRow("editor print") << false << "print" << int(common::LogEventPrintMessage);
  QTest::newRow("reader copy") << true << "copy" << int(common::LogEventCopyMessageToClipboard);
  QTest::newRow("reader text file") << true << "text" << int(common::LogEventExportMessageToTextFile);
  QTest::newRow("reader PDF file") << true << "pdf" << int(common::LogEventExportMessageToPdfFile);
  QTest::newRow("reader print") << true << "print" << int(common::LogEventPrintMessage);
}

void TestMessageEditorView::audits() {
  QFETCH(bool, fromReader);
  QFETCH(QString, signal);
  QFETCH(int, opcode);
  MessageEditorView *window = open(ownMessage(ParentId));
  AbstractTextReader *pane = fromReader ? static_cast<AbstractTextReader *>(readerOf(window))
                                        : static_cast<AbstractTextReader *>(editorOf(window));
  constexpr uint Size = 1234;
  if (signal == QLatin1String("copy"))
    emit pane->copyBytesToClipboard(Size);
  else if (signal == QLatin1String("cut"))
    emit editorOf(window)->cutBytesToClipboard(Size);
  else if (signal == QLatin1String("paste"))
    emit editorOf(window)->pasteBytesFromClipboard(Size);
  else if (signal == QLatin1String("text"))
    emit pane->exportBytesToTextFile(Size);
  else if (signal == QLatin1String("pdf"))
    emit pane->exportBytesToPdfFile(Size);
  else
    emit pane->printBytes(Size);

  QCOMPARE(int(m_sent.size()), 1);
  QCOMPARE(int(m_sent.front().major), opcode);
  QCOMPARE(m_sent.front().minor, common::NoOp);
  // Every audit record has the message in field 10 and the size in field 20.
  vorn::LogEventPrintMessageRequest record;
  QVERIFY(record.ParseFromString(m_sent.front().request));
  QCOMPARE(record.size(), Size);
  QCOMPARE(record.message().message_id(), MessageId);
  QCOMPARE(record.message().message_subject(), std::string("Plans"));
}

void TestMessageEditorView::cutIsAuditedAsACopy() {
  MessageEditorView *window = open(ownMessage(0, "<p>Cut me</p>"));
  action(window, "SelectAll")->trigger();
  action(window, "Cut")->trigger();
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("Cut me"));
  const std::vector<Sent> copies = sentOf(common::LogEventCopyMessageToClipboard);
  QCOMPARE(int(copies.size()), 1);
  QCOMPARE(parsed<vorn::LogEventCopyMessageToClipboardRequest>(copies.front().request).size(), 6u);
  QCOMPARE(int(m_sent.size()), 1);
}

QTEST_MAIN(TestMessageEditorView)
#include "tst_messageeditorview.moc"
