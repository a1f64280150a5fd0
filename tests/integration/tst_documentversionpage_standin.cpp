// The document version page against the stand-in server over TLS: the past revisions of a
// document are listed newest first from the select the page writes, only for the owner, and a
// document that was never changed falls back to the current version.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "gui/bus/component.h"
#include "network/cryptographer.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "wizard/revisionhistorylistwidget.h"
#include "wizard/selectdocumentversionwizardpage.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"

#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "updatedocumentrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QJsonObject>
#include <QRadioButton>
#include <QSettings>
#include <QWizard>
#include <QtTest>

#include <memory>

namespace {

// Attached to the application as a view, this is the object the tests emit their logon and session
// end requests from. It keeps just the major code of the latest reply.
class ReplyCollector : public Component {
public:
  void receiveReply(common::Opcode, common::Opcode, const std::string &, common::Ercode majorErcode, common::Ercode,
                    const std::string &) override {
    last = majorErcode;
  }
  // Starts as UnsetEr, so a logon that got no answer at all does not read as a success.
  common::Ercode last = common::UnsetEr;
};

struct Account {
  QString name;
  QString password;
  std::uint32_t id = 0;
};

// Sends one request straight to the server, not through the application's components. True means
// the exchange ran and the major code is NoEr; on failure *reply is left untouched. Pass nullptr
// when the answer's body is not needed.
bool exchange(common::Opcode opcode, const google::protobuf::MessageLite &request, std::string *reply) {
  // The exchange keeps a reference to the bytes: they must outlive it.
  const std::string bytes = request.SerializeAsString();
  ServerRequest server(opcode, common::NoOp, bytes);
  if (!server.execute() || server.majorErcode() != common::NoEr) {
    qWarning("exchange %d answered %d/%d", int(opcode), int(server.majorErcode()), int(server.minorErcode()));
    return false;
  }
  if (reply != nullptr)
    *reply = server.reply();
  return true;
}

// Fills every descriptor field the insert sends. The active mask has its low 20 bits set: (1 <<
// 20) - 1 = 0xFFFFF.
void descriptor(SecurityDescriptor *descriptor) {
  descriptor->set_active((1u << 20) - 1);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_audits(0);
  descriptor->set_password("");
  descriptor->set_permissions(0xFFF);
  descriptor->set_session_duration(0);
  descriptor->set_expiration_date("9999-12-31 00:00:00.000000000000");
  descriptor->set_expiration_action(1);
}

}  // namespace

// The application, the window and both accounts are made once and shared by the tests. The
// logged-on user carries over from one test to the next, so each test logs on first and makes its
// own document.
class TestDocumentVersionPageStandIn : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();

  void listsPastRevisionsNewestFirst();
  void neverChangedFallsBack();
  void anotherUsersDocumentListsNothing();

private:
  void addAccount(Account *account);
  bool logOn(const Account &account);
  std::uint32_t document(const std::string &name, int updates);
  // Chooses "Previous version" on a fresh page for the document; returns the entries shown.
  QStringList previousVersions(std::uint32_t documentId, QStringList *sysStarts, bool *current);

  QJsonObject m_ready;
  std::unique_ptr<ApplicationComponent> m_app;
  std::unique_ptr<ReplyCollector> m_window;
  Account m_alice;
  Account m_bob;
};

void TestDocumentVersionPageStandIn::initTestCase() {
  QStandardPaths::setTestModeEnabled(true);
  Prompter::setScripted(true);
  m_ready = standin::readReadyAndTrustCa();
  QVERIFY2(!m_ready.isEmpty(), "the stand-in server's ready.json cannot be read");
  QSettings settings(qEnvironmentVariable("CLIENT_SETTINGS"), QSettings::IniFormat);
  QVERIFY(cryptographer()->loadDigestSuffixes(settings));
  // The connection state is cleared before the host and port are set, and all of it comes before
  // addAccount and the first logon.
  resetServerRequestState();
  setServerHost("localhost");
  QVERIFY(setServerPort(m_ready.value(QStringLiteral("port")).toInt()));
  m_app = std::make_unique<ApplicationComponent>();
  m_window = std::make_unique<ReplyCollector>();
  QVERIFY(m_app->attachView(m_window.get()));
  addAccount(&m_alice);
  addAccount(&m_bob);
}

void TestDocumentVersionPageStandIn::cleanupTestCase() {
  // Qt Test runs this even when initTestCase failed early, when there may be no window to send
  // from. The session is ended while the window and the application both still exist.
  if (m_window)
    emit m_window->deliverRequest(common::TerminateUserSession);
  m_window.reset();
  m_app.reset();
}

// A failed QVERIFY2 returns from this helper alone, not from its caller, but it still marks
// initTestCase as failed, so no test runs with a half-made account.
void TestDocumentVersionPageStandIn::addAccount(Account *account) {
  const QString answer = standin::addUser(m_ready, QStringLiteral("version-"), &account->name, &account->password);
  QVERIFY2(answer.startsWith(QLatin1String("ok ")), qPrintable(answer));
  // The id follows the three characters "ok ": "ok 17" gives 17. The next command needs it.
  account->id = answer.mid(3).toUInt();
  const QString named = standin::control(m_ready, QStringLiteral("homegroup %1 Tester Version Staff").arg(account->id));
  QVERIFY2(named.startsWith(QLatin1String("ok ")), qPrintable(named));
}

// The result is read as soon as emit returns, so the reply must have been delivered by then.
// Comparing the user id shows that the registry has moved to this account and not stayed with the
// one before.
bool TestDocumentVersionPageStandIn::logOn(const Account &account) {
  emit m_window->deliverRequest(common::AuthenticateUser, common::NoOp,
                                standin::logonRequest(account.name, account.password));
  return m_window->last == common::NoEr && registry()->userId() == account.id;
}

// Inserts a document owned by the logged-on user, then updates it the given number of times. Needs
// a logon first; returns 0 if any exchange fails, which callers must check.
std::uint32_t TestDocumentVersionPageStandIn::document(const std::string &name, int updates) {
  InsertDocumentRequest request;
  Document *record = request.mutable_document();
  record->set_document_user_id(registry()->userId());
  record->set_document_folder_id(0);
  record->set_document_name(name);
  record->set_document_description("");
  descriptor(record->mutable_document_security_descriptor());
  std::string bytes;
  InsertDocumentReply reply;
  if (!exchange(common::InsertDocument, request, &bytes) || !reply.ParseFromString(bytes))
    return 0;
  const std::uint32_t id = reply.document().document_id();
  // Each pass replaces the body, so 3 updates leave four versions: the insert, "Version 1" and
  // "Version 2" as past ones, and "Version 3" as current. With 0 the document stays as inserted.
  for (int update = 1; update <= updates; ++update) {
    UpdateDocumentRequest change;
    change.mutable_document()->set_document_id(id);
    change.mutable_document()->set_document_name(name);
    change.mutable_document()->set_document_body("<p>Version " + std::to_string(update) + "</p>");
    if (!exchange(common::UpdateDocument, change, nullptr))
      return 0;
  }
  return id;
}

// Appends to sysStarts without clearing it, so callers pass an empty list; current is overwritten.
QStringList TestDocumentVersionPageStandIn::previousVersions(std::uint32_t documentId, QStringList *sysStarts,
                                                             bool *current) {
  QWizard wizard;
  // addPage hands the page to the wizard, which deletes it on return. Texts and start times are
  // therefore copied out before then.
  auto *page = new SelectDocumentVersionWizardPage(&wizard, documentId);
  wizard.addPage(page);
  // Showing the wizard starts it, which initializes its first page before the button is clicked.
  wizard.show();
  // click() runs the connected slots before it returns, and no event loop is spun afterwards, so
  // the list has to be filled within the click.
  page->findChild<QRadioButton *>(QStringLiteral("previousVersionRadioButton"))->click();
  auto *list = page->findChild<RevisionHistoryListWidget *>(QStringLiteral("revisionListWidget"));
  QStringList shown;
  for (int row = 0; row < list->count(); ++row) {
    shown << list->item(row)->text();
    sysStarts->append(list->item(row)->data(RevisionHistoryListWidget::SysStartRole).toString());
  }
  *current = wizard.field(QStringLiteral("currentVersion")).toBool();
  return shown;
}

void TestDocumentVersionPageStandIn::listsPastRevisionsNewestFirst() {
  QVERIFY(logOn(m_alice));
  const std::uint32_t id = document("Changed three times", 3);
  QVERIFY(id != 0);
  QStringList sysStarts;
  // Set to the opposite of the expected result, here and in the other tests, so that a value never
  // written fails the check.
  bool current = true;
  const QStringList shown = previousVersions(id, &sysStarts, &current);
  // The insert and two of the three updates are past rows; the third update is current.
  QCOMPARE(shown.size(), 3);
  QVERIFY(!current);
  QStringList newestFirst = sysStarts;
  // Text order equals time order for fixed-width stamps that run from year down to fraction, so a
  // descending sort gives newest first.
  std::sort(newestFirst.begin(), newestFirst.end(), std::greater<QString>());
  QCOMPARE(sysStarts, newestFirst);
  for (int row = 0; row < shown.size(); ++row) {
    QCOMPARE(sysStarts.at(row).size(), 32);
    // The entry shows the start time without its last six digits: in the layout of descriptor's
    // expiration date, 32 characters hold 12 fraction digits and the first 26 keep 6 of them.
    QCOMPARE(shown.at(row), sysStarts.at(row).left(26));
  }
}

void TestDocumentVersionPageStandIn::neverChangedFallsBack() {
  QVERIFY(logOn(m_alice));
  const std::uint32_t id = document("Never changed", 0);
  QVERIFY(id != 0);
  QStringList sysStarts;
  bool current = false;
  QVERIFY(previousVersions(id, &sysStarts, &current).isEmpty());
  QVERIFY(current);
}

// Two updates give the document past versions, so the empty list comes from Bob being logged on
// and not from a lack of history. The page then ends up as it does for an unchanged document.
void TestDocumentVersionPageStandIn::anotherUsersDocumentListsNothing() {
  QVERIFY(logOn(m_alice));
  const std::uint32_t id = document("Alice's changed document", 2);
  QVERIFY(id != 0);
  QVERIFY(logOn(m_bob));
  QStringList sysStarts;
  bool current = false;
  QVERIFY(previousVersions(id, &sysStarts, &current).isEmpty());
  QVERIFY(current);
}

QTEST_MAIN(TestDocumentVersionPageStandIn)
#include "tst_documentversionpage_standin.moc"
