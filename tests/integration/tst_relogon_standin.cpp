// Logging on again in place against the stand-in server over TLS, after it forgot its
// sessions as a restart does: the document editor keeps its unsaved body and saves it once the
// user has logged on again; a cancelled logon keeps the window and its work and reports the
// refusal; a wrong password asks again; an insert sent again makes one record; a dialog's own
// lookup takes the same way. The server's records are read back to check each outcome.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "editor/folderdocumentsearchdialog.h"
#include "editor/texteditor.h"
#include "gui/bus/component.h"
#include "gui/bus/eventcodes.h"
#include "gui/lib/prompter.h"
#include "tests/testsupport/searchcriteria.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/standinserver.h"
#include "view/consoleview.h"
#include "view/documentbrowserview.h"
#include "view/documenteditorview.h"
#include "view/messagebrowsersidepanetreewidget.h"
#include "view/messagebrowserview.h"

#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderreply.pb.h"
#include "selectfolderrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTextCursor>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <utility>
#include <vector>

namespace {

// A component on the bus: keeps the replies and the audit lines that come up to the windows.
class Probe : public Component {
public:
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode, const std::string &) override {
    if (majorEvcode == common::LogLine)
      logged << minorEvcode;
  }
  void receiveReply(common::Opcode majorOpcode, common::Opcode, const std::string &, common::Ercode majorErcode,
                    common::Ercode, const std::string &) override {
    replies.push_back({majorOpcode, majorErcode});
  }
  // The replies to the opcode, by major error code.
  QList<common::Ercode> ercodes(common::Opcode opcode) const {
    QList<common::Ercode> found;
    for (const auto &reply : replies)
      if (reply.first == opcode)
        found << reply.second;
    return found;
  }

  QList<common::Evcode> logged;
  std::vector<std::pair<common::Opcode, common::Ercode>> replies;
};

// Triggers an action of the browser's own (not of a window it made) by its catalogue key.
void triggerBrowserAction(DocumentBrowserView *browser, const char *key) {
  const QString text = QCoreApplication::translate("DocumentBrowserView", key);
  for (QAction *each : browser->findChildren<QAction *>())
    if (each->text() == text && each->parent() == browser)
      each->trigger();
}

DocumentEditor *editorOf(DocumentEditorView *window) { return qobject_cast<DocumentEditor *>(window->centralWidget()); }

// Replaces the whole body as a user types it.
void retype(DocumentEditorView *window, const QString &text) {
  QTextCursor cursor(editorOf(window)->document());
  cursor.select(QTextCursor::Document);
  cursor.insertText(text);
}

// Answers the next dialog by typing its name into the first field.
void answerNameDialog(const QString &name) {
  Prompter::setNextDialog([name](QDialog &dialog) {
    dialog.findChildren<QLineEdit *>().value(0)->setText(name);
    return int(QDialog::Accepted);
  });
}

// What the logon dialogs of the renewals showed.
struct Shown {
  QStringList userNames;
  bool allFixed = true;
};

// Answers the next logon dialog with the password (Rejected when it is null).
void answerLogonAgain(const QString &password, std::shared_ptr<Shown> shown) {
  Prompter::setNextDialog([password, shown](QDialog &dialog) {
    auto *name = dialog.findChild<QLineEdit *>(QStringLiteral("userName"));
    shown->userNames << name->text();
    shown->allFixed = shown->allFixed && name->isReadOnly();
    if (password.isNull())
      return int(QDialog::Rejected);
    dialog.findChild<QLineEdit *>(QStringLiteral("password"))->setText(password);
    return int(QDialog::Accepted);
  });
}

// One exchange straight with the server under the current session; the reply body, or false
// when the server refused.
bool direct(common::Opcode opcode, const google::protobuf::MessageLite &request, std::string *reply) {
  const std::string bytes = request.SerializeAsString();
  ServerRequest server(opcode, common::NoOp, bytes);
  if (!server.execute() || server.majorErcode() != common::NoEr)
    return false;
  *reply = server.reply();
  return true;
}

// The bodies the server holds for the document: the current row and the rows its updates
// replaced. Empty when they cannot be read.
QStringList storedBodies(std::uint32_t documentId, const char *table) {
  SelectDocumentRequest request;
  request.add_table_name(table);
  request.mutable_document_columns()->set_document_body("document_body");
  request.mutable_sql_clauses()->add_where_clause("document_id = " + std::to_string(documentId));
  std::string bytes;
  SelectDocumentReply reply;
  QStringList bodies;
  if (!direct(common::SelectDocument, request, &bytes) || !reply.ParseFromString(bytes))
    return bodies;
  for (const Document &row : reply.document())
    bodies << QString::fromStdString(row.document_body());
  return bodies;
}

// The user's folders of that name on the server; -1 when they cannot be read.
int storedFolders(std::uint32_t userId, const QString &name) {
  SelectFolderRequest request;
  request.add_table_name("vorn_folder");
  request.mutable_folder_columns()->set_folder_id("folder_id");
  request.mutable_sql_clauses()->add_where_clause("folder_user_id = " + std::to_string(userId));
  request.mutable_sql_clauses()->add_where_clause("folder_name = '" + name.toStdString() + "'");
  std::string bytes;
  SelectFolderReply reply;
  if (!direct(common::SelectFolder, request, &bytes) || !reply.ParseFromString(bytes))
    return -1;
  return reply.folder_size();
}

}  // namespace

class TestRelogonStandIn : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void editorSavesOnceLoggedOnAgain();
  void cancelledLogonKeepsTheUnsavedWork();
  void wrongPasswordAsksAgain();
  void insertSentAgainMakesOneRecord();
  void dialogLookupOnceLoggedOnAgain();
  void listingUnderAForgottenSessionAsksOnce();

private:
  // The server forgets every session, as when it restarts.
  void forgetSessions() { QVERIFY(standin::control(m_ready, QStringLiteral("forgetsessions")).startsWith("ok ")); }
  void save() {
    const QString text = QCoreApplication::translate("AbstractTextEditorView", "Save");
    for (QAction *each : m_editor->findChildren<QAction *>())
      if (each->text() == text && each->isEnabled()) {
        each->trigger();
        return;
      }
    QFAIL("no Save action enabled");
  }

  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  QJsonObject m_ready;
  ApplicationComponent *m_app = nullptr;
  Probe *m_probe = nullptr;
  ConsoleView *m_console = nullptr;
  QPointer<DocumentBrowserView> m_browser;
  QPointer<DocumentEditorView> m_editor;
  QString m_user;
  QString m_password;
  std::uint32_t m_userId = 0;
  std::uint32_t m_documentId = 0;
};

void TestRelogonStandIn::initTestCase() { standin::setUpProgram(m_home, m_translator, m_ready); }

// A new user, audited, logged on through the console; the browser open on the home folder
// with one new document, open in the editor.
void TestRelogonStandIn::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  QVERIFY(standin::resetSession());
  const QString added = standin::addUser(m_ready, QStringLiteral("relogon-"), &m_user, &m_password);
  QVERIFY2(added.startsWith(QLatin1String("ok ")), qPrintable(added));
  m_userId = added.mid(3).toUInt();
  QVERIFY(standin::control(m_ready, QStringLiteral("audits %1 4294967295").arg(m_user)).startsWith("ok "));

  m_app = new ApplicationComponent();
  m_probe = new Probe();
  QVERIFY(m_app->attachView(m_probe));
  const QList<ConsoleView *> consoles = windowsOf<ConsoleView>();
  QCOMPARE(consoles.size(), 1);
  m_console = consoles.first();
  standin::answerLogOnDialog(m_user, m_password, m_ready.value(QStringLiteral("port")).toInt());
  m_console->logOn();
  QCOMPARE(registry()->userId(), m_userId);

  emit m_probe->deliverRequest(common::OpenDocumentBrowser, common::NoOp);
  const QList<DocumentBrowserView *> browsers = windowsOf<DocumentBrowserView>();
  QCOMPARE(browsers.size(), 1);
  m_browser = browsers.first();
  QApplication::setActiveWindow(m_browser);
  const QList<QListWidgetItem *> home = m_browser->sidePane()->findItems(QObject::tr("HomeFolder"), Qt::MatchExactly);
  QCOMPARE(home.size(), 1);
  m_browser->sidePane()->setCurrentItem(home.first());
  emit m_browser->sidePane()->itemClicked(home.first());
  answerNameDialog(QStringLiteral("Plan"));
  triggerBrowserAction(m_browser, "NewDocument");
  const QList<QListWidgetItem *> found = m_browser->mainPane()->findItems(QStringLiteral("Plan"), Qt::MatchExactly);
  QCOMPARE(found.size(), 1);
  m_browser->mainPane()->setCurrentItem(found.first());
  triggerBrowserAction(m_browser, "OpenItem");
  const QList<DocumentEditorView *> editors = windowsOf<DocumentEditorView>();
  QCOMPARE(editors.size(), 1);
  m_editor = editors.first();
  m_documentId = m_editor->document().document_id();
  QVERIFY(m_documentId != 0);
  QApplication::setActiveWindow(m_editor);
  Prompter::setScripted(true);
  m_probe->logged.clear();
  m_probe->replies.clear();
}

void TestRelogonStandIn::cleanup() {
  // Nothing unsaved may ask a question on the way out.
  if (m_editor)
    editorOf(m_editor)->document()->setModified(false);
  deleteTopLevelWindows<AbstractViewWindow>();
  delete m_probe;
  m_probe = nullptr;
  delete m_app;
  m_app = nullptr;
  Prompter::setScripted(false);
}

void TestRelogonStandIn::editorSavesOnceLoggedOnAgain() {
  const QString text = QStringLiteral("Written before the server restarted");
  const int replaced = storedBodies(m_documentId, "vorn_document_history").size();
  retype(m_editor, text);
  forgetSessions();
  const std::int32_t forgotten = sessionId();
  auto shown = std::make_shared<Shown>();
  answerLogonAgain(m_password, shown);
  save();

  // Asked once, as the same user; the window saw only the save's success.
  QCOMPARE(shown->userNames, QStringList{m_user});
  QVERIFY(shown->allFixed);
  QVERIFY(m_editor);
  QCOMPARE(m_probe->ercodes(common::UpdateDocument), QList<common::Ercode>{common::NoEr});
  QVERIFY(!editorOf(m_editor)->document()->isModified());
  QVERIFY(sessionId() != forgotten);
  QCOMPARE(registry()->userId(), m_userId);
  // The logon is audited as any logon; no window was told of a failure.
  QCOMPARE(m_probe->logged.count(common::AuthenticateUserLogged), 1);
  QVERIFY(m_probe->logged.contains(common::UpdateDocumentLogged));
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    QVERIFY2(prompt.kind == Prompter::Kind::Dialog, qPrintable(prompt.text));

  // The server holds the new body, and one update replaced the first row: the refused request
  // left nothing behind.
  const QStringList current = storedBodies(m_documentId, "vorn_document");
  QCOMPARE(current.size(), 1);
  QVERIFY2(current.first().contains(text), qPrintable(current.first()));
  QCOMPARE(storedBodies(m_documentId, "vorn_document_history").size(), replaced + 1);
}

void TestRelogonStandIn::cancelledLogonKeepsTheUnsavedWork() {
  const QString text = QStringLiteral("Kept while not logged on");
  const int replaced = storedBodies(m_documentId, "vorn_document_history").size();
  retype(m_editor, text);
  forgetSessions();
  auto shown = std::make_shared<Shown>();
  answerLogonAgain(QString(), shown);
  save();

  // The window stays with its work and says why the save failed.
  QCOMPARE(shown->userNames.size(), 1);
  QVERIFY(m_editor);
  QVERIFY(m_editor->isVisible());
  QVERIFY(editorOf(m_editor)->document()->isModified());
  QCOMPARE(editorOf(m_editor)->toPlainText(), text);
  QCOMPARE(m_probe->ercodes(common::UpdateDocument), QList<common::Ercode>{common::ServiceBadSessionIdEr});
  QVERIFY(!m_probe->logged.contains(common::AuthenticateUserLogged));
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 2);
  QCOMPARE(prompts.last().kind, Prompter::Kind::Warning);
  QVERIFY2(prompts.last().text.contains(QLatin1String("service bad session id error")),
           qPrintable(prompts.last().text));
  QVERIFY(m_browser);
  QCOMPARE(registry()->userId(), m_userId);

  // Saved again later (the event loop has turned), the user logs on this time and the same
  // work reaches the server.
  QTest::qWait(10);
  answerLogonAgain(m_password, shown);
  save();
  QVERIFY(!editorOf(m_editor)->document()->isModified());
  const QStringList current = storedBodies(m_documentId, "vorn_document");
  QCOMPARE(current.size(), 1);
  QVERIFY2(current.first().contains(text), qPrintable(current.first()));
  QCOMPARE(storedBodies(m_documentId, "vorn_document_history").size(), replaced + 1);
}

void TestRelogonStandIn::wrongPasswordAsksAgain() {
  retype(m_editor, QStringLiteral("Saved at the second attempt"));
  forgetSessions();
  auto shown = std::make_shared<Shown>();
  answerLogonAgain(QStringLiteral("not-") + m_password, shown);
  answerLogonAgain(m_password, shown);
  save();

  QCOMPARE(shown->userNames, (QStringList{m_user, m_user}));
  QList<Prompter::Prompt> warnings;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    if (prompt.kind == Prompter::Kind::Warning)
      warnings << prompt;
  QCOMPARE(warnings.size(), 1);
  QCOMPARE(warnings.first().text, QStringLiteral("Incorrect password; please try again."));
  QCOMPARE(m_probe->ercodes(common::UpdateDocument), QList<common::Ercode>{common::NoEr});
  QVERIFY(!editorOf(m_editor)->document()->isModified());
  // Both attempts are audited as logons.
  QCOMPARE(m_probe->logged.count(common::AuthenticateUserLogged), 2);
  QVERIFY(storedBodies(m_documentId, "vorn_document").value(0).contains(QLatin1String("Saved at the second attempt")));
}

void TestRelogonStandIn::insertSentAgainMakesOneRecord() {
  QApplication::setActiveWindow(m_browser);
  forgetSessions();
  auto shown = std::make_shared<Shown>();
  answerNameDialog(QStringLiteral("Once"));
  answerLogonAgain(m_password, shown);
  triggerBrowserAction(m_browser, "NewFolder");

  QCOMPARE(shown->userNames.size(), 1);
  QCOMPARE(m_probe->ercodes(common::InsertFolder), QList<common::Ercode>{common::NoEr});
  QCOMPARE(m_browser->mainPane()->findItems(QStringLiteral("Once"), Qt::MatchExactly).size(), 1);
  QCOMPARE(storedFolders(m_userId, QStringLiteral("Once")), 1);
}

void TestRelogonStandIn::dialogLookupOnceLoggedOnAgain() {
  FolderDocumentSearchDialog dialog{Folder()};
  forgetSessions();
  auto shown = std::make_shared<Shown>();
  answerLogonAgain(m_password, shown);

  // Documents whose name matches anything.
  setSearchCriterion(&dialog, 0, 0, 2, QStringLiteral("%"));
  dialog.findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply)->click();

  QCOMPARE(shown->userNames, QStringList{m_user});
  QTableWidget *results = dialog.findChild<QTableWidget *>();
  QCOMPARE(results->rowCount(), 1);
  QCOMPARE(results->item(0, 0)->text(), QStringLiteral("Plan"));
  // The editor was left as it was.
  QVERIFY(m_editor);
}

// Listing the messages sends several requests, every one refused once the server forgot the
// session: declined, the user is asked once, not once a request.
void TestRelogonStandIn::listingUnderAForgottenSessionAsksOnce() {
  emit m_probe->deliverRequest(common::OpenMessageBrowser, common::NoOp);
  const QList<MessageBrowserView *> browsers = windowsOf<MessageBrowserView>();
  QCOMPARE(browsers.size(), 1);
  QApplication::setActiveWindow(browsers.first());
  QTRY_VERIFY(browsers.first()->actionMachine()->isRunning());
  Prompter::setScripted(true);
  m_probe->replies.clear();
  forgetSessions();
  auto shown = std::make_shared<Shown>();
  for (int i = 0; i < 8; ++i)
    answerLogonAgain(QString(), shown);
  browsers.first()->sidePane()->rootItem()->setSelected(true);
  QVERIFY(m_probe->ercodes(common::SelectMessageFolder).size() + m_probe->ercodes(common::SelectMessage).size() > 1);
  QCOMPARE(shown->userNames, QStringList{m_user});
  QVERIFY(!m_probe->logged.contains(common::AuthenticateUserLogged));
}

QTEST_MAIN(TestRelogonStandIn)
#include "tst_relogon_standin.moc"
