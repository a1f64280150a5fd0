// The document, folder-key and message searches against the stand-in server over TLS: the
// where, order and table fragments the dialogs write are run by a real SQL engine, and the
// dialogs list exactly the records the criteria and the ownership and key conditions allow.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "gui/widgets/abstractsearcheditor.h"
#include "application/applicationcomponent.h"
#include "core/cannedrequests.h"
#include "gui/bus/component.h"
#include "network/cryptographer.h"
#include "editor/folderdocumentsearchdialog.h"
#include "editor/folderkeydocumentsearchdialog.h"
#include "editor/messagesearchdialog.h"
#include "core/messagewriter.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "gui/lib/searchtableview.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"

#include "insertdocumentkeyrequest.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "insertmessagereply.pb.h"
#include "insertmessagerequest.pb.h"
#include "updatedocumentrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QtTest>

#include <memory>

// Qt needs this declaration at global scope, outside the unnamed namespace below, before a
// std::string can be held in a QVariant.
Q_DECLARE_METATYPE(std::string)

namespace {

// Serves both as an expiration date far in the future and as the revision of document keys. The
// key that has to be expired uses the same layout, with twelve fraction digits.
const std::string OpenEnd = "9999-12-31 00:00:00.000000000000";
// Sets the twenty lowest bits, 0xFFFFF, so no bit of the active mask is left out.
constexpr std::uint32_t AllTimes = (1u << 20) - 1;

// A window on the bus that keeps the error codes of the replies that reach it.
class ReplyCollector : public Component {
public:
  // Only the newest reply is kept, so a caller must read last right after its own request, before
  // another reply overwrites it.
  void receiveReply(common::Opcode, common::Opcode, const std::string &, common::Ercode majorErcode,
                    common::Ercode minorErcode, const std::string &) override {
    last = {majorErcode, minorErcode};
  }
  std::pair<common::Ercode, common::Ercode> last{common::UnsetEr, common::UnsetEr};
};

// Filled in by addAccount; id stays 0 until the server has answered with one.
struct Account {
  QString name;
  QString password;
  std::uint32_t id = 0;
};

// Fills the descriptor fields that folders, documents and document keys have in common, leaving
// the callers to pass what differs. The expiration date is always set to OpenEnd, so a caller
// wanting another date must set it after this call.
void itemDescriptor(SecurityDescriptor *descriptor, std::uint32_t permissions, std::uint32_t expirationAction) {
  descriptor->set_active(AllTimes);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_audits(0);
  descriptor->set_password("");
  descriptor->set_permissions(permissions);
  descriptor->set_session_duration(0);
  descriptor->set_expiration_date(OpenEnd);
  descriptor->set_expiration_action(expirationAction);
}

// One direct exchange that must succeed; its reply parsed into reply.
template <typename Reply>
bool exchange(common::Opcode opcode, const google::protobuf::MessageLite &request, Reply *reply) {
  const std::string bytes = request.SerializeAsString();
  ServerRequest server(opcode, common::NoOp, bytes);
  if (!server.execute() || server.majorErcode() != common::NoEr)
    return false;
  // A null reply means the caller only wants to know whether the server accepted the request. The
  // template argument cannot be deduced from nullptr, so such callers name a reply type that is
  // never parsed, as UpdateDocument and InsertDocumentKey do with InsertDocumentReply.
  return reply == nullptr || reply->ParseFromString(server.reply());
}

QDialogButtonBox *buttons(QDialog *dialog) { return dialog->findChild<QDialogButtonBox *>(); }

// Sets the first criterion through its row editor and presses Search.
void search(QDialog *dialog, int subject, int predicate, const QString &text) {
  SearchTableView *table = dialog->findChild<SearchTableView *>();
  // The criterion editor is the widget placed on the cell at row 0, column 0, not a model item.
  // Without one the cast gives null and QVERIFY leaves this helper only; the calling test runs on,
  // already marked as failed.
  auto *editor = qobject_cast<AbstractSearchEditor *>(table->indexWidget(table->standardItemModel()->index(0, 0)));
  QVERIFY(editor != nullptr);
  editor->setSubject(subject);
  editor->setPredicate(predicate);
  editor->setText(text);
  // Setting a QLineEdit's text from code does not emit editingFinished, so it is emitted here as
  // if the user had left the field. Looking at direct children only passes over line edits nested
  // in other widgets, such as the one inside a date edit.
  emit editor->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)->editingFinished();
  // The callers read the result table straight after this click without waiting, so they count on
  // the search having finished when click() returns.
  buttons(dialog)->button(QDialogButtonBox::Apply)->click();
}

// The texts of one column over the filled result rows, sorted.
QStringList listed(QDialog *dialog, int column) {
  QTableWidget *table = dialog->findChild<QTableWidget *>();
  QStringList texts;
  for (int row = 0; row < table->rowCount(); ++row) {
    // A row may have no item in this column; skipping it keeps empty rows out of the comparison.
    if (table->item(row, column) != nullptr)
      texts << table->item(row, column)->text();
  }
  // Sorting makes the comparison independent of the order in which the server returned the rows,
  // so expected lists must be written in sorted order. Duplicates stay, so a record listed twice
  // still fails the test.
  texts.sort();
  return texts;
}

}  // namespace

// The accounts, folders, documents, keys and messages are made once in initTestCase and shared by
// the tests, which only search them. A record added there must also be added to every expected
// list whose criteria it meets. Each test logs on first, because the results depend on the current
// user.
class TestSearchStandIn : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();

  void folderSearch_data();
  void folderSearch();
  void folderKeySearch();
  void messageSearch_data();
  void messageSearch();

private:
  void addAccount(Account *account, const QString &last, const QString &first, const QString &middle = QString());
  bool logOn(const Account &account);
  std::uint32_t folder(const std::string &name, std::uint32_t parent);
  std::uint32_t document(const std::string &name, std::uint32_t folder, const std::string &body = std::string());
  bool documentKey(std::uint32_t documentId, const std::string &name, std::uint32_t holder, std::uint32_t permissions,
                   const std::string &expiration);
  bool sendMessage(const std::string &subject, std::uint32_t to, bool searchable);

  QJsonObject m_ready;
  // Members are destroyed in reverse order, so the window goes before the application component it
  // is attached to, the same order cleanupTestCase uses.
  std::unique_ptr<ApplicationComponent> m_app;
  std::unique_ptr<ReplyCollector> m_window;
  Account m_alice;
  Account m_bob;
  Account m_carol;
  std::uint32_t m_projects = 0;
  std::uint32_t m_reports = 0;
};

void TestSearchStandIn::initTestCase() {
  // Test mode points QStandardPaths at separate locations, away from the user's own settings and
  // data.
  QStandardPaths::setTestModeEnabled(true);
  Prompter::setScripted(true);
  m_ready = standin::readReadyAndTrustCa();
  QVERIFY2(!m_ready.isEmpty(), "the stand-in server's ready.json cannot be read");
  QSettings settings(qEnvironmentVariable("CLIENT_SETTINGS"), QSettings::IniFormat);
  QVERIFY(cryptographer()->loadDigestSuffixes(settings));
  resetServerRequestState();
  setServerHost("localhost");
  QVERIFY(setServerPort(m_ready.value(QStringLiteral("port")).toInt()));
  m_app = std::make_unique<ApplicationComponent>();
  m_window = std::make_unique<ReplyCollector>();
  QVERIFY(m_app->attachView(m_window.get()));

  addAccount(&m_alice, QStringLiteral("O'Neil"), QStringLiteral("Alice"));
  addAccount(&m_bob, QStringLiteral("Brooks"), QStringLiteral("Bob"));
  // The only author with a middle name.
  addAccount(&m_carol, QStringLiteral("Chen"), QStringLiteral("Carol"), QStringLiteral("Jane"));

  // Alice's documents: Projects > Reports, and the home folder.
  QVERIFY(logOn(m_alice));
  // Parent 0 puts Projects at the top level. Its new id is then the parent of Reports, so the two
  // inserts cannot change places.
  m_projects = folder("Projects", 0);
  m_reports = folder("Reports", m_projects);
  QVERIFY(m_projects != 0 && m_reports != 0);
  const std::uint32_t plan = document("Plan", m_projects);
  // The only document given a body. That makes it the one match for the content search, and also
  // for the modified search, since the body arrives through an update.
  const std::uint32_t memo = document("O'Brien memo", m_projects, "<p>The <b>budget</b> for next year</p>");
  const std::uint32_t expired = document("Expired memo", m_projects);
  QVERIFY(document("Report 2024", m_reports) != 0);
  QVERIFY(document("Home note", 0) != 0);
  QVERIFY(plan != 0 && memo != 0 && expired != 0);
  // Bob's keys to them: searchable, not searchable, expired.
  QVERIFY(documentKey(plan, "Plan", m_bob.id, 0xFFF, OpenEnd));
  // Clears bit 6 alone: 0xFFF without 0x40 is 0xFBF. The other eleven permissions stay, so only
  // the missing search right can keep this key out of the results.
  QVERIFY(documentKey(memo, "O'Brien memo", m_bob.id, 0xFFF & ~(1u << 6), OpenEnd));
  QVERIFY(documentKey(expired, "Expired memo", m_bob.id, 0xFFF, "2001-01-01 00:00:00.000000000000"));
  // Messages to Bob, with and without the right to find them by searching.
  QVERIFY(sendMessage("Welcome", m_bob.id, true));
  // Sent by the same author to the same recipient as Welcome, so only the search right tells the
  // two apart.
  QVERIFY(sendMessage("Hidden", m_bob.id, false));

  QVERIFY(logOn(m_carol));
  QVERIFY(sendMessage("Minutes", m_bob.id, true));

  QVERIFY(logOn(m_bob));
  // Bob is the author here, not the recipient; this message shows that a search also covers what
  // the user has sent.
  QVERIFY(sendMessage("Lunch?", m_alice.id, true));
}

void TestSearchStandIn::cleanupTestCase() {
  // The window is null when initTestCase stopped before making it. The session is ended while both
  // the window and the application component still exist, as the request passes from one to the
  // other.
  if (m_window)
    emit m_window->deliverRequest(common::TerminateUserSession);
  m_window.reset();
  m_app.reset();
  deleteTopLevelWindows<QWidget>();
}

void TestSearchStandIn::addAccount(Account *account, const QString &last, const QString &first, const QString &middle) {
  const QString answer = standin::addUser(m_ready, QStringLiteral("search-"), &account->name, &account->password);
  QVERIFY2(answer.startsWith(QLatin1String("ok ")), qPrintable(answer));
  // The answer is "ok " followed by the new user's id, so "ok 42" gives 42 once three characters
  // are skipped.
  account->id = answer.mid(3).toUInt();
  // The first arg() fills %1 with the id, the second fills %2 to %4 with the names. The optional
  // middle name comes last: with id 7, Carol gives "homegroup 7 Chen Carol Staff Jane", while
  // Bob's line would end in a space that trimmed() removes.
  const QString named = standin::control(
      m_ready, QStringLiteral("homegroup %1 %2 %3 Staff %4").arg(account->id).arg(last, first, middle).trimmed());
  QVERIFY2(named.startsWith(QLatin1String("ok ")), qPrintable(named));
}

bool TestSearchStandIn::logOn(const Account &account) {
  emit m_window->deliverRequest(common::AuthenticateUser, common::NoOp,
                                standin::logonRequest(account.name, account.password));
  // last still holds the previous reply's codes if no new reply came, so the error code alone
  // could pass on an earlier success. Comparing the registry's user id shows that the session
  // really belongs to this account.
  return m_window->last.first == common::NoEr && registry()->userId() == account.id;
}

// Creates the folder for whoever is logged on and returns its id, or 0 when the exchange fails.
// Callers check for 0 themselves.
std::uint32_t TestSearchStandIn::folder(const std::string &name, std::uint32_t parent) {
  InsertFolderRequest request;
  request.mutable_folder()->set_folder_user_id(registry()->userId());
  request.mutable_folder()->set_folder_parent_id(parent);
  request.mutable_folder()->set_folder_name(name);
  request.mutable_folder()->set_folder_description("");
  itemDescriptor(request.mutable_folder()->mutable_folder_security_descriptor(), 0x7F, 1);
  InsertFolderReply reply;
  return exchange(common::InsertFolder, request, &reply) ? reply.folder().folder_id() : 0;
}

std::uint32_t TestSearchStandIn::document(const std::string &name, std::uint32_t folder, const std::string &body) {
  InsertDocumentRequest request;
  Document *record = request.mutable_document();
  record->set_document_user_id(registry()->userId());
  record->set_document_folder_id(folder);
  record->set_document_name(name);
  record->set_document_description("");
  itemDescriptor(record->mutable_document_security_descriptor(), 0xFFF, 1);
  InsertDocumentReply reply;
  if (!exchange(common::InsertDocument, request, &reply))
    return 0;
  const std::uint32_t id = reply.document().document_id();
  // The insert carries no body, so a non-empty one follows in a separate update. If that update is
  // refused the result is 0, although the document itself has already been stored.
  if (!body.empty()) {
    UpdateDocumentRequest update;
    update.mutable_document()->set_document_id(id);
    update.mutable_document()->set_document_name(name);
    update.mutable_document()->set_document_body(body);
    if (!exchange<InsertDocumentReply>(common::UpdateDocument, update, nullptr))
      return 0;
  }
  return id;
}

bool TestSearchStandIn::documentKey(std::uint32_t documentId, const std::string &name, std::uint32_t holder,
                                    std::uint32_t permissions, const std::string &expiration) {
  InsertDocumentKeyRequest request;
  DocumentKey *key = request.mutable_document_key();
  key->set_document_key_document_id(documentId);
  key->set_document_key_document_name(name);
  key->set_document_key_user_id(holder);
  key->set_document_key_document_revision(OpenEnd);
  SecurityDescriptor *descriptor = key->mutable_document_key_security_descriptor();
  itemDescriptor(descriptor, permissions, 0);
  descriptor->set_active_region("");
  // Must come after itemDescriptor, which has just set the date to OpenEnd; the other way round,
  // the expired key would never expire.
  descriptor->set_expiration_date(expiration);
  return exchange<InsertDocumentReply>(common::InsertDocumentKey, request, nullptr);
}

bool TestSearchStandIn::sendMessage(const std::string &subject, std::uint32_t to, bool searchable) {
  vorn::InsertMessageRequest request = makeInsertMessageRequest();
  vorn::Message *message = request.mutable_message();
  message->set_message_user_id(registry()->userId());
  message->set_message_message_folder_id(0);
  message->set_message_parent_id(0);
  message->set_message_subject(subject);
  // Set on the message itself before sending; with false the message is still delivered but must
  // not turn up in searches.
  MessageWriter(*message).setPermission(7, searchable);
  MessageUser *recipient = request.add_message_user();
  recipient->set_message_user_user_id(to);
  recipient->set_message_user_message_folder_id(0);
  recipient->set_message_user_field(MessageUser::TO);
  vorn::InsertMessageReply reply;
  return exchange(common::InsertMessage, request, &reply) && reply.message().message_id() != 0;
}

void TestSearchStandIn::folderSearch_data() {
  QTest::addColumn<bool>("home");
  QTest::addColumn<bool>("subfolders");
  QTest::addColumn<int>("subject");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("expected");
  // "Expired memo" belongs here because only Bob's key to it has expired; the document itself is
  // open-ended and Alice owns it.
  const QStringList projects{"Expired memo", "O'Brien memo", "Plan"};
  QTest::newRow("folder") << false << false << 0 << 2 << "%" << projects;
  QTest::newRow("folder and below") << false << true << 0 << 2 << "%" << (projects + QStringList{"Report 2024"});
  QTest::newRow("home") << true << false << 0 << 2 << "%" << QStringList{"Home note"};
  QTest::newRow("home and below") << true << true << 0 << 2 << "%"
                                  << QStringList{"Expired memo", "Home note", "O'Brien memo", "Plan", "Report 2024"};
  QTest::newRow("name with a quote") << false << true << 0 << 0 << "O'Brien memo" << QStringList{"O'Brien memo"};
  // Were the quote to end the SQL string, the condition would read name = 'x' OR '1'='1' and list
  // all five documents; as plain text it matches none.
  QTest::newRow("quotes stay in the value") << true << true << 0 << 0 << "x' OR '1'='1" << QStringList();
  QTest::newRow("not equal") << false << false << 0 << 1 << "Plan" << QStringList{"Expired memo", "O'Brien memo"};
  QTest::newRow("not like") << false << true << 0 << 3 << "%memo" << QStringList{"Plan", "Report 2024"};
  QTest::newRow("content") << true << true << 1 << 0 << "budget" << QStringList{"O'Brien memo"};
  QTest::newRow("created today") << true << true << 2 << 0 << ""
                                 << QStringList{"Expired memo", "Home note", "O'Brien memo", "Plan", "Report 2024"};
  QTest::newRow("created before today") << true << true << 2 << 2 << "" << QStringList();
  QTest::newRow("modified today") << true << true << 3 << 5 << "" << QStringList{"O'Brien memo"};
}

void TestSearchStandIn::folderSearch() {
  QFETCH(bool, home);
  QFETCH(bool, subfolders);
  QFETCH(int, subject);
  QFETCH(int, predicate);
  QFETCH(QString, text);
  QFETCH(QStringList, expected);
  QVERIFY(logOn(m_alice));
  Folder folder;
  // For the home folder the message stays at its defaults, with folder id 0, the same value the
  // setup used as the folder of "Home note".
  if (!home) {
    folder.set_folder_id(m_projects);
    folder.set_folder_name("Projects");
  }
  FolderDocumentSearchDialog dialog(folder);
  dialog.findChild<QCheckBox *>()->setChecked(subfolders);
  search(&dialog, subject, predicate, text);
  QCOMPARE(listed(&dialog, 0), expected);
}

void TestSearchStandIn::folderKeySearch() {
  QVERIFY(logOn(m_bob));
  FolderKey folderKey;
  folderKey.set_folder_key_folder_id(m_projects);
  FolderKeyDocumentSearchDialog dialog(folderKey);
  search(&dialog, 0, 2, QStringLiteral("%"));
  // Only the key that grants searching and has not expired.
  QCOMPARE(listed(&dialog, 0), QStringList{"Plan"});
  QTableWidget *table = dialog.findChild<QTableWidget *>();
  // listed() skips rows without an item, so the row count is checked separately to rule out extra
  // empty rows.
  QCOMPARE(table->rowCount(), 1);
  // A key never opened shows in bold.
  QVERIFY(table->item(0, 0)->font().bold());
  table->selectRow(0);
  const DocumentKeys keys = dialog.selectedDocumentKeys();
  QCOMPARE(keys.document_key_size(), 1);
  QCOMPARE(keys.document_key(0).document_key_user_id(), m_bob.id);
  QCOMPARE(keys.document_key(0).document_key_document_name(), std::string("Plan"));
}

void TestSearchStandIn::messageSearch_data() {
  QTest::addColumn<int>("subject");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QStringList>("expected");
  // What Bob may find: the two searchable messages sent to him and the one he sent. "Hidden" is
  // missing although he is its recipient.
  const QStringList all{"Lunch?", "Minutes", "Welcome"};
  QTest::newRow("any subject") << 1 << 2 << "%" << all;
  QTest::newRow("from, quote in the name") << 0 << 0 << "O'Neil" << QStringList{"Welcome"};
  // Matches the first name Bob; his last name, Brooks, does not begin with "Bo". One matching name
  // is enough.
  QTest::newRow("from, like") << 0 << 2 << "Bo%" << QStringList{"Lunch?"};
  QTest::newRow("subject equal") << 1 << 0 << "Hidden" << QStringList();
  QTest::newRow("created today") << 3 << 0 << "" << all;
  // Authors with and without a middle name; a missing name matches no text.
  QTest::newRow("from, middle name") << 0 << 0 << "Jane" << QStringList{"Minutes"};
  QTest::newRow("from, like a middle name") << 0 << 2 << "J%" << QStringList{"Minutes"};
  // The negated predicates need every name of the author to differ, so Alice O'Neil's message is
  // dropped even though "Alice" is not "O'Neil".
  QTest::newRow("from, not a last name") << 0 << 1 << "O'Neil" << QStringList{"Lunch?", "Minutes"};
  QTest::newRow("from, not a first name") << 0 << 1 << "Bob" << QStringList{"Minutes", "Welcome"};
  QTest::newRow("from, not a middle name") << 0 << 1 << "Jane" << QStringList{"Lunch?", "Welcome"};
  QTest::newRow("from, not a name anyone has") << 0 << 1 << "Zed" << all;
  QTest::newRow("from, not like") << 0 << 3 << "C%" << QStringList{"Lunch?", "Welcome"};
  QTest::newRow("from, not like a middle name") << 0 << 3 << "J%" << QStringList{"Lunch?", "Welcome"};
  QTest::newRow("from, not like anything") << 0 << 3 << "%" << QStringList();
}

void TestSearchStandIn::messageSearch() {
  QFETCH(int, subject);
  QFETCH(int, predicate);
  QFETCH(QString, text);
  QFETCH(QStringList, expected);
  QVERIFY(logOn(m_bob));
  MessageSearchDialog dialog;
  search(&dialog, subject, predicate, text);
  // Column 1 holds the subjects here, whereas the document searches read their names from column
  // 0.
  QCOMPARE(listed(&dialog, 1), expected);
}

// Supplies a main() with the QApplication that the dialogs need. The moc file is included after it
// because the Q_OBJECT class is defined in this source file, not in a header.
QTEST_MAIN(TestSearchStandIn)
#include "tst_searchdialogs_standin.moc"
