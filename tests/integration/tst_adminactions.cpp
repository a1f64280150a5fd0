// The console's administration actions against the stand-in server over TLS: restoring
// deleted documents through the restore wizard (the deleted documents newest first, their
// revisions, the former or a chosen folder, the same-name refusal) and resetting the
// password, after which only the new password logs on.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "core/clock.h"
#include "view/consoleview.h"
#include "network/cryptographer.h"
#include "tests/testsupport/faultbefore.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"
#include "core/wireformat.h"
#include "wizard/restoredocumentwizard.h"

#include "deletedocumentrequest.pb.h"
#include "insertdocumentreply.pb.h"
#include "insertdocumentrequest.pb.h"
#include "insertfolderreply.pb.h"
#include "insertfolderrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "updatedocumentrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QJsonObject>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTranslator>
#include <QWizard>
#include <QtTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// A current document of the user as the server holds it.
struct Stored {
  // 0 is the top level, as in the tests that insert a document outside of a folder.
  std::uint32_t folderId;
  std::string name;
  std::string body;
};

}  // namespace

// Each test runs against a newly built application and a server user of its own, so what an
// earlier test stored does not show up in its listings. A test sets up documents with direct
// exchanges, drives a wizard through the scripted prompter, then reads the server's state or the
// recorded prompts to see what came of it.
class TestAdminActions : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void restoreIntoTheFormerFolder();
  void restoreAnOlderRevisionIntoAChosenFolder();
  void restoreWhoseReplyIsLost_data();
  void restoreWhoseReplyIsLost();
  void unlistedRevisionsAreTold_data();
  void unlistedRevisionsAreTold();
  void sameNameIsRefused();
  void resetPassword();

private:
  ConsoleView *startApplication();
  void logOn(const QString &name, const QString &password);
  void addUserAndLogOn();
  QAction *action(const QString &text) const;

  // Direct exchanges of the test's own, under the session the console opened.
  template <class Reply>
  bool exchange(common::Opcode opcode, const google::protobuf::MessageLite &request, Reply *reply);
  std::uint32_t insertFolder(const char *name);
  std::uint32_t insertDocument(std::uint32_t folderId, const char *name, const char *body);
  void updateBody(std::uint32_t documentId, const char *body);
  void deleteDocument(std::uint32_t documentId);
  std::map<std::uint32_t, Stored> currentDocuments();

  // Runs the restore wizard from the console's action; the steps drive it and say whether
  // it finishes.
  void runRestoreWizard(const std::function<bool(QWizard &)> &steps);

  // Moves the stand-in's clock a second on, so that what it stores next is dated apart from
  // what it stored before, and fixes the client's clock at the same time, where the restore
  // wizard's window of deletion times then ends.
  void passTime();

  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  QJsonObject m_ready;
  // Owned here: startApplication deletes the previous one before it builds the next, and cleanup
  // deletes the last.
  ApplicationComponent *m_app = nullptr;
  // The visible console window startApplication found. It is deleted as a top-level window, not
  // through this pointer.
  ConsoleView *m_console = nullptr;
  // Name and password of the current test's user, set by addUserAndLogOn.
  QString m_name;
  QString m_password;
};

void TestAdminActions::initTestCase() { standin::setUpProgram(m_home, m_translator, m_ready); }

void TestAdminActions::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  QVERIFY(standin::resetSession());
  m_console = startApplication();
  QVERIFY(m_console != nullptr);
}

void TestAdminActions::cleanup() {
  deleteTopLevelWindows<AbstractViewWindow>();
  delete m_app;
  m_app = nullptr;
  standin::control(m_ready, QStringLiteral("clock system"));
  Clock::setFixedTime(boost::posix_time::not_a_date_time);
  Prompter::setScripted(false);
}

// Replaces the running program with a new one and returns its visible console, or null when none
// is shown. The old console is deleted here, so m_console is stale until the caller stores the
// result. The registry is left alone: a caller that wants a logged-off start has to reset it as
// well.
ConsoleView *TestAdminActions::startApplication() {
  deleteTopLevelWindows<ConsoleView>();
  delete m_app;
  m_app = new ApplicationComponent();
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *each = qobject_cast<ConsoleView *>(window); each != nullptr && each->isVisible())
      return each;
  }
  return nullptr;
}

// The dialog's answer has to be in place first, since the dialog is met while the console's logOn
// runs.
void TestAdminActions::logOn(const QString &name, const QString &password) {
  standin::answerLogOnDialog(name, password, m_ready.value(QStringLiteral("port")).toInt());
  m_console->logOn();
}

void TestAdminActions::addUserAndLogOn() {
  const QString answer = standin::addUser(m_ready, QStringLiteral("admin-"), &m_name, &m_password);
  QVERIFY2(answer.startsWith(QLatin1String("ok ")), qPrintable(answer));
  logOn(m_name, m_password);
  // The answer is "ok " and the user's number, so for "ok 31" the text from position 3 is "31". A
  // logon that failed leaves a different number in the registry.
  QCOMPARE(registry()->userId(), answer.mid(3).toUInt());
}

// Finds an action by its whole text, dots included, as the loaded translation shows it. Null when
// there is none, which callers check before they trigger it.
QAction *TestAdminActions::action(const QString &text) const {
  for (QAction *each : m_console->findChildren<QAction *>()) {
    if (each->text() == text)
      return each;
  }
  return nullptr;
}

// Sends one request and parses the answer into reply. False when the request cannot be serialized,
// the exchange fails, the server reports a major error or the answer does not parse. With a null
// reply the answer's body is not looked at and success means the server accepted the request.
template <class Reply>
bool TestAdminActions::exchange(common::Opcode opcode, const google::protobuf::MessageLite &request, Reply *reply) {
  std::string bytes;
  if (!serializeMessage(request, bytes))
    return false;
  ServerRequest server(opcode, common::NoOp, bytes);
  if (!server.execute() || server.majorErcode() != common::NoEr)
    return false;
  return reply == nullptr || reply->ParseFromString(server.reply());
}

// Creates a folder at the top level (parent 0) and returns its number. 0 means the exchange
// failed, so tests check for it before they build on the folder.
std::uint32_t TestAdminActions::insertFolder(const char *name) {
  InsertFolderRequest request;
  request.mutable_folder()->set_folder_name(name);
  request.mutable_folder()->set_folder_parent_id(0);
  InsertFolderReply reply;
  return exchange(common::InsertFolder, request, &reply) ? reply.folder().folder_id() : 0;
}

// Returns the new document's number, or 0 when the exchange failed. A folderId of 0 puts the
// document at the top level.
std::uint32_t TestAdminActions::insertDocument(std::uint32_t folderId, const char *name, const char *body) {
  InsertDocumentRequest request;
  request.mutable_document()->set_document_folder_id(folderId);
  request.mutable_document()->set_document_name(name);
  request.mutable_document()->set_document_body(body);
  InsertDocumentReply reply;
  return exchange(common::InsertDocument, request, &reply) ? reply.document().document_id() : 0;
}

void TestAdminActions::updateBody(std::uint32_t documentId, const char *body) {
  UpdateDocumentRequest request;
  request.mutable_document()->set_document_id(documentId);
  request.mutable_document()->set_document_body(body);
  // The reply type is named only because a null pointer gives the template nothing to deduce it
  // from. No SelectDocumentReply is parsed.
  QVERIFY(exchange<SelectDocumentReply>(common::UpdateDocument, request, nullptr));
}

void TestAdminActions::deleteDocument(std::uint32_t documentId) {
  DeleteDocumentRequest request;
  request.mutable_document()->set_document_id(documentId);
  QVERIFY(exchange<SelectDocumentReply>(common::DeleteDocument, request, nullptr));
}

// Reads the user's current documents straight from the server, by document number, so that a test
// compares what is stored and not what the console shows. The map is also empty when the exchange
// fails, so a test looks for the number it expects before it reads the entry.
std::map<std::uint32_t, Stored> TestAdminActions::currentDocuments() {
  SelectDocumentRequest request;
  request.add_table_name("vorn_document");
  DocumentColumns *columns = request.mutable_document_columns();
  columns->set_document_id("document_id");
  columns->set_document_folder_id("document_folder_id");
  columns->set_document_name("document_name");
  columns->set_document_body("document_body");
  // The tests share one server, and this keeps the documents of other tests' users out of the map.
  request.mutable_sql_clauses()->add_where_clause("document_user_id = " + std::to_string(registry()->userId()));
  SelectDocumentReply reply;
  std::map<std::uint32_t, Stored> out;
  if (exchange(common::SelectDocument, request, &reply)) {
    for (const Document &each : reply.document())
      out[each.document_id()] = Stored{each.document_folder_id(), each.document_name(), each.document_body()};
  }
  return out;
}

void TestAdminActions::passTime() {
  const boost::posix_time::ptime now = standin::advanceClock(m_ready, 1);
  // Checked before the client's clock is set: an invalid time would release that clock, as cleanup
  // does, and not fix it.
  QVERIFY(!now.is_not_a_date_time());
  Clock::setFixedTime(now);
}

// The handler given to the prompter takes the place of the user: trigger() runs it with the wizard
// the action built, and the result it returns is the one the console gets. When steps returns
// false the wizard counts as cancelled and nothing is restored. The ran flag catches an action
// that opened no dialog, which would otherwise pass unnoticed.
void TestAdminActions::runRestoreWizard(const std::function<bool(QWizard &)> &steps) {
  QAction *restore = action(QStringLiteral("Restore Document..."));
  QVERIFY(restore != nullptr && restore->isEnabled());
  bool ran = false;
  Prompter::setNextDialog([&](QDialog &dialog) {
    ran = true;
    auto &wizard = dynamic_cast<QWizard &>(dialog);
    // Showing a QWizard starts it on its first page. Before that it has no current page for next()
    // to leave.
    wizard.show();
    const bool finish = steps(wizard);
    wizard.hide();
    return int(finish ? QDialog::Accepted : QDialog::Rejected);
  });
  restore->trigger();
  QVERIFY(ran);
}

namespace {

QStringList rowNames(QWizard &wizard) {
  auto *table = wizard.findChild<QTableWidget *>(QStringLiteral("documentsTableWidget"));
  QStringList names;
  // A row without an item in the first column still gives an entry, an empty one, so the list is
  // as long as the table.
  for (int row = 0; row < table->rowCount(); ++row)
    names << (table->item(row, 0) != nullptr ? table->item(row, 0)->text() : QString());
  return names;
}

// Clicks the first row whose first column reads name, the way a user does: the row becomes
// selected, then the click signal is sent by hand, as selecting alone does not emit it. False when
// no row has the name, and the steps then give up.
bool clickRow(QWizard &wizard, const QString &name) {
  auto *table = wizard.findChild<QTableWidget *>(QStringLiteral("documentsTableWidget"));
  for (int row = 0; row < table->rowCount(); ++row) {
    if (table->item(row, 0) != nullptr && table->item(row, 0)->text() == name) {
      table->selectRow(row);
      emit table->itemClicked(table->item(row, 0));
      return true;
    }
  }
  return false;
}

QListWidget *revisionList(QWizard &wizard) {
  return wizard.findChild<QListWidget *>(QStringLiteral("revisionsListWidget"));
}

}  // namespace

void TestAdminActions::restoreIntoTheFormerFolder() {
  addUserAndLogOn();
  const std::uint32_t reports = insertFolder("Reports");
  QVERIFY(reports != 0);
  const std::uint32_t alpha = insertDocument(reports, "Alpha", "<p>Alpha one</p>");
  updateBody(alpha, "<p>Alpha two</p>");
  const std::uint32_t beta = insertDocument(0, "Beta", "<p>Beta</p>");
  const std::uint32_t kept = insertDocument(reports, "Kept", "<p>Kept</p>");
  QVERIFY(alpha != 0 && beta != 0 && kept != 0);
  deleteDocument(alpha);
  // Dates the two deletions a second apart, Alpha's first, which gives the newest-first order
  // something to show. The second call below brings the client's clock past Beta's deletion too,
  // so that the wizard's window takes it in.
  passTime();
  deleteDocument(beta);
  passTime();

  QStringList listed;
  int revisions = 0;
  runRestoreWizard([&](QWizard &wizard) {
    wizard.next();
    listed = rowNames(wizard);
    if (!clickRow(wizard, QStringLiteral("Alpha")))
      return false;
    revisions = revisionList(wizard)->count();
    wizard.next();  // the former folder
    // From page 1 the wizard goes straight to page 3, since page 2 with the folder list is only
    // visited for a chosen folder. Validating the last page stands for the check that Finish
    // makes.
    return wizard.currentId() == 3 && wizard.validateCurrentPage();
  });
  // Newest deletion first; the document that still exists is not listed.
  QCOMPARE(listed, QStringList({"Beta", "Alpha"}));
  // One revision from the insertion and one from the update. The deletion ends the second and adds
  // none.
  QCOMPARE(revisions, 2);

  // The console sent the restore on the bus: Alpha is back in Reports with its last body.
  const std::map<std::uint32_t, Stored> documents = currentDocuments();
  // Checked before at(), which throws for a number that is not in the map.
  QVERIFY(documents.count(alpha) == 1);
  QCOMPARE(documents.at(alpha).folderId, reports);
  QCOMPARE(documents.at(alpha).name, std::string("Alpha"));
  QCOMPARE(documents.at(alpha).body, std::string("<p>Alpha two</p>"));
  QVERIFY(documents.count(beta) == 0);

  // It is no longer listed as deleted.
  runRestoreWizard([&](QWizard &wizard) {
    wizard.next();
    listed = rowNames(wizard);
    return false;
  });
  QCOMPARE(listed, QStringList({"Beta"}));
}

// The fault texts are keys that the test compares: those starting with "reply" install a faulty
// exchange before the wizard opens, while the other two act at the wizard's last page. Each
// expected text starts with the kind of prompt, so a warning shown as information fails as well.
void TestAdminActions::restoreWhoseReplyIsLost_data() {
  QTest::addColumn<QString>("fault");  // what the restore meets
  QTest::addColumn<QString>("said");
  QTest::newRow("reply cut") << "reply cut"
                             << "Information: The document \"Alpha\" has been restored: the server's reply was lost, "
                                "and reading the document back shows the server holds it again. Refresh the document "
                                "browser to see it.";
  QTest::newRow("reply and read back cut")
      << "reply and read back cut"
      << "Warning: The document \"Alpha\" may have been restored: no reply was received from the server, and "
         "reading it back failed: no reply was received from the server. Look for it in the document browser before "
         "restoring it again.";
  QTest::newRow("server gone") << "server gone"
                               << "Warning: The document \"Alpha\" has not been restored: no reply was received from "
                                  "the server.";
  // A try whose outcome is not known, made again from a wizard that listed the document before
  // it landed (another client's, or one opened before): the server refuses a second restore.
  QTest::newRow("restored since the wizard listed it")
      << "restored meanwhile"
      << "Information: The document \"Alpha\" has been restored already: the server holds it as a current document, "
         "so it was not restored again. Refresh the document browser to see it.";
}

// A restore that got no answer says what the server holds: restored once, or not at all; one
// that the server holds already is told so, and not sent again.
void TestAdminActions::restoreWhoseReplyIsLost() {
  QFETCH(QString, fault);
  QFETCH(QString, said);
  addUserAndLogOn();
  const std::uint32_t alpha = insertDocument(0, "Alpha", "<p>Alpha</p>");
  QVERIFY(alpha != 0);
  deleteDocument(alpha);
  passTime();
  // Kept because the "server gone" row points the client at a closed port, and the check of the
  // server's state needs the real one again.
  const int port = m_ready.value(QStringLiteral("port")).toInt();
  // The faults meet the restore the console sends, and the connection after it (the read back).
  const QString cut = QStringLiteral("close-after-header");
  // One fault cuts only the restore's reply, so reading the document back succeeds. Two cut both.
  // The exchange waits for InsertDocument, so the listings the wizard makes before it do not use
  // the faults up.
  if (fault.startsWith(QLatin1String("reply")))
    m_app->serverComponent()->setExchange(
        std::make_unique<FaultBefore>(m_ready, common::InsertDocument,
                                      fault == QLatin1String("reply cut") ? QStringList{cut} : QStringList{cut, cut}));
  runRestoreWizard([&](QWizard &wizard) {
    wizard.next();
    if (!clickRow(wizard, QStringLiteral("Alpha")))
      return false;
    wizard.next();
    if (wizard.currentId() != 3 || !wizard.validateCurrentPage())
      return false;
    // Done last: listing the documents, their revisions and the same-name check need the server,
    // and only the restore that follows the wizard is to find the port closed.
    if (fault == QLatin1String("server gone"))
      return setServerPort(standin::closedPort());
    // The test restores the document itself, using the end time of the revision picked in the
    // wizard. The wizard is then accepted with a listing that is out of date, and the console
    // meets a document that is current already.
    if (fault == QLatin1String("restored meanwhile")) {
      const auto &restore = dynamic_cast<const RestoreDocumentWizard &>(wizard);
      InsertDocumentRequest request;
      Document *document = request.mutable_document();
      document->set_document_id(alpha);
      document->set_document_user_id(registry()->userId());
      document->set_document_folder_id(0);
      document->set_document_name("Alpha");
      document->set_sys_end(restore.documentSysEnd().toStdString());
      return exchange<InsertDocumentReply>(common::InsertDocument, request, nullptr);
    }
    return true;
  });
  // The fault and the closed port are taken away before currentDocuments, which has to reach the
  // server.
  m_app->serverComponent()->setExchange(nullptr);
  QVERIFY(setServerPort(port));
  // A cut reply comes after the server has done its work, so the document is there once in those
  // rows. Only a server that was never reached leaves it deleted.
  QCOMPARE(currentDocuments().count(alpha), std::size_t(fault == QLatin1String("server gone") ? 0 : 1));
  QStringList shown;
  // Dialogs are recorded as prompts too, and only messages count here. Comparing the whole list
  // also fails on a second message.
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    if (prompt.kind == Prompter::Kind::Information || prompt.kind == Prompter::Kind::Warning)
      shown << (prompt.kind == Prompter::Kind::Information ? QStringLiteral("Information: ")
                                                           : QStringLiteral("Warning: ")) +
                   prompt.text;
  QCOMPARE(shown, QStringList(said));
}

void TestAdminActions::unlistedRevisionsAreTold_data() {
  QTest::addColumn<QString>("fault");  // what the listing of the revisions meets
  QTest::newRow("reply cut") << "close-after-header";
  QTest::newRow("reply that cannot be opened") << "wrong-tag";
}

// The revisions of a deleted document whose listing fails: the list says why it shows none, and
// nothing can be restored from it; choosing the document again lists them.
void TestAdminActions::unlistedRevisionsAreTold() {
  QFETCH(QString, fault);
  addUserAndLogOn();
  const std::uint32_t alpha = insertDocument(0, "Alpha", "<p>Alpha one</p>");
  updateBody(alpha, "<p>Alpha two</p>");
  deleteDocument(alpha);
  passTime();

  QStringList unlisted;
  // Starts with the value that fails the check below, as listedAgain does with 0, so steps that
  // stop early cannot pass.
  bool chosenWithout = true;
  int listedAgain = 0;
  runRestoreWizard([&](QWizard &wizard) {
    wizard.next();
    // A click makes the row current and clicks it: both list the revisions, and both meet the
    // fault.
    for (int each = 0; each < 2; ++each)
      if (standin::control(m_ready, QStringLiteral("fault ") + fault) != QLatin1String("ok"))
        return false;
    if (!clickRow(wizard, QStringLiteral("Alpha")))
      return false;
    QListWidget *list = revisionList(wizard);
    unlisted = texts(list);
    // Read while the list holds only the message, because the next click fills it with revisions.
    chosenWithout = wizard.currentPage()->isComplete();
    // Both faults are used up by now, so the revisions arrive.
    if (!clickRow(wizard, QStringLiteral("Alpha")))
      return false;
    listedAgain = list->count();
    return false;
  });
  // The size comes first, since first() must not be called on an empty list.
  QCOMPARE(unlisted.size(), 1);
  QVERIFY2(unlisted.first().startsWith(QStringLiteral("The revisions could not be listed: ")),
           qPrintable(unlisted.first()));
  QVERIFY(!chosenWithout);
  QCOMPARE(listedAgain, 2);
}

// Three revisions are stored, "one", "two" and "three", and the oldest is restored to the top
// level although the document was deleted from Reports. Both choices differ from what the wizard
// would do by itself.
void TestAdminActions::restoreAnOlderRevisionIntoAChosenFolder() {
  addUserAndLogOn();
  const std::uint32_t reports = insertFolder("Reports");
  const std::uint32_t alpha = insertDocument(reports, "Alpha", "<p>Alpha one</p>");
  updateBody(alpha, "<p>Alpha two</p>");
  updateBody(alpha, "<p>Alpha three</p>");
  deleteDocument(alpha);
  passTime();

  QStringList ends;
  runRestoreWizard([&](QWizard &wizard) {
    wizard.next();
    if (!clickRow(wizard, QStringLiteral("Alpha")))
      return false;
    QListWidget *list = revisionList(wizard);
    for (int row = 0; row < list->count(); ++row)
      ends << list->item(row)->data(1002).toString();
    // With the newest first, the last of the three rows is row 2, the one with the body "Alpha
    // one".
    list->setCurrentRow(list->count() - 1);  // the first revision
    wizard.findChild<QRadioButton *>(QStringLiteral("selectedFolderRadioButton"))->setChecked(true);
    wizard.next();
    // The chosen-folder button makes the wizard stop at page 2, which it passes over for the
    // former folder.
    if (wizard.currentId() != 2)
      return false;
    wizard.next();  // the top level, without a selection
    return wizard.currentId() == 3 && wizard.validateCurrentPage();
  });
  // Newest revision first.
  QCOMPARE(ends.size(), 3);
  // The ends are compared as text. That follows time as long as they are written from the year
  // down with a fixed width.
  QVERIFY(ends[0] > ends[1] && ends[1] > ends[2]);

  const std::map<std::uint32_t, Stored> documents = currentDocuments();
  QVERIFY(documents.count(alpha) == 1);
  QCOMPARE(documents.at(alpha).folderId, 0u);
  QCOMPARE(documents.at(alpha).body, std::string("<p>Alpha one</p>"));
}

void TestAdminActions::sameNameIsRefused() {
  addUserAndLogOn();
  const std::uint32_t reports = insertFolder("Reports");
  const std::uint32_t other = insertFolder("Other");
  const std::uint32_t gone = insertDocument(reports, "O'Neil's plan", "<p>old</p>");
  deleteDocument(gone);
  // Inserted after the deletion, so the name is held by one current document and one deleted one
  // in the same folder. Restoring the deleted one to Reports would give the folder two of that
  // name.
  const std::uint32_t current = insertDocument(reports, "O'Neil's plan", "<p>new</p>");
  QVERIFY(current != 0);
  passTime();

  int formerPage = -1;
  int chosenPage = -1;
  QStringList warnings;
  runRestoreWizard([&](QWizard &wizard) {
    wizard.next();
    if (!clickRow(wizard, QStringLiteral("O'Neil's plan")))
      return false;
    wizard.next();  // the former folder holds a document of that name
    // A refused next() leaves the wizard where it was, so this is still page 1. The chosen-folder
    // button then opens the way to page 2.
    formerPage = wizard.currentId();
    wizard.findChild<QRadioButton *>(QStringLiteral("selectedFolderRadioButton"))->setChecked(true);
    wizard.next();
    auto *folders = wizard.findChild<QListWidget *>(QStringLiteral("folderListWidget"));
    const QList<QListWidgetItem *> named = folders->findItems(QStringLiteral("Reports"), Qt::MatchExactly);
    if (named.size() != 1)
      return false;
    folders->setCurrentItem(named.first());
    // Choosing the former folder by hand meets the same check, and the wizard stays on page 2 with
    // its list, where the next lines pick Other.
    wizard.next();  // refused again
    const QList<QListWidgetItem *> others = folders->findItems(QStringLiteral("Other"), Qt::MatchExactly);
    folders->setCurrentItem(others.first());
    wizard.next();
    chosenPage = wizard.currentId();
    return wizard.currentId() == 3 && wizard.validateCurrentPage();
  });
  for (const Prompter::Prompt &prompt : Prompter::prompts()) {
    if (prompt.kind == Prompter::Kind::Warning)
      warnings << prompt.text;
  }
  QCOMPARE(formerPage, 1);
  QCOMPARE(chosenPage, 3);
  // One warning for the former folder on page 1 and one for Reports chosen on page 2. Other holds
  // no document of that name and adds none.
  QCOMPARE(warnings.size(), 2);
  QCOMPARE(warnings.first(), QStringLiteral("The selected folder already contains a document with the same name as "
                                            "the name of the document to be restored."));

  const std::map<std::uint32_t, Stored> documents = currentDocuments();
  QCOMPARE(documents.at(gone).folderId, other);
  QCOMPARE(documents.at(gone).body, std::string("<p>old</p>"));
  // The document that caused the refusals has not been moved or replaced.
  QCOMPARE(documents.at(current).folderId, reports);
}

void TestAdminActions::resetPassword() {
  addUserAndLogOn();
  const std::uint32_t userId = registry()->userId();
  const std::string before = registry()->password();
  // Differs for each user, as the end of the old password does: "pw-0123456789ab" gives
  // "Fresh-6789ab9a", with capitals, small letters and digits.
  const QString newPassword = QStringLiteral("Fresh-") + m_password.right(6) + QStringLiteral("9a");
  QAction *reset = action(QStringLiteral("Reset Password..."));
  QVERIFY(reset != nullptr && reset->isEnabled());

  int page = -1;
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto &wizard = dynamic_cast<QWizard &>(dialog);
    wizard.show();
    wizard.next();
    wizard.findChild<QLineEdit *>(QStringLiteral("userName"))->setText(m_name);
    wizard.findChild<QLineEdit *>(QStringLiteral("currentPassword"))->setText(m_password);
    wizard.next();
    wizard.findChild<QLineEdit *>(QStringLiteral("enterNewPassword"))->setText(newPassword);
    wizard.findChild<QLineEdit *>(QStringLiteral("confirmNewPassword"))->setText(newPassword);
    wizard.next();
    // Page 3 is reached only if both the current password and the new pair were accepted, because
    // a refused next() would leave a lower number here.
    page = wizard.currentId();
    wizard.hide();
    return int(QDialog::Accepted);
  });
  reset->trigger();
  QCOMPARE(page, 3);
  QCOMPARE(Prompter::prompts().size(), 2);  // the logon dialog and the wizard: no warning
  QVERIFY(registry()->password() != before);
  // The registry holds a verifier, so the new password's digest is checked against it and not
  // compared for equality.
  QVERIFY(cryptographer()->checkVerifier(cryptographer()->passwordDigest(newPassword.toStdString()),
                                         registry()->password()));

  // A new run of the program: the old password is refused, the new one logs on.
  m_console = startApplication();
  // Drops the registry with the user's number in it, and the next use creates an empty one.
  // Without this the check for 0 after the refused logon would find the number of the earlier
  // session.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  logOn(m_name, m_password);
  QCOMPARE(registry()->userId(), 0u);
  QVERIFY2(Prompter::prompts().last().text.startsWith(QLatin1String("Incorrect password")),
           qPrintable(Prompter::prompts().last().text));
  logOn(m_name, newPassword);
  // The same number as before the reset: the new password opens the same account.
  QCOMPARE(registry()->userId(), userId);
}

QTEST_MAIN(TestAdminActions)
#include "tst_adminactions.moc"
