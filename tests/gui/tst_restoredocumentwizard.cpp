// The restore-document wizard against a server answered in-process: the window of deletion
// times, the deleted documents (newest deletion first) and their revisions, the former folder
// that no longer exists, the same-name refusal, the read-only preview of a revision, the
// folder page's Back, Home and Forward, and the confirmation text.

#include "core/clock.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "model/itemdatarole.h"
#include "gui/lib/prompter.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "wizard/restoredocumentselectdocumentwizardpage.h"
#include "wizard/restoredocumentselectfolderwizardpage.h"
#include "wizard/restoredocumentwizard.h"

#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderreply.pb.h"
#include "selectfolderrequest.pb.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QDateTimeEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QSet>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

// init puts this id into the registry, and the expected where texts spell it out as
// "document_user_id = 31", so changing the value here also means changing those strings.
constexpr std::uint32_t UserId = 31;

// The user's records as the in-process server knows them.
struct Records {
  // One document that no longer has a current row. Because revisions run newest first, front()
  // doubles as the time of deletion, and index 0 is the revision whose name and folder the page
  // should show.
  struct Deleted {
    std::uint32_t id;
    std::string name;
    std::uint32_t folderId;
    std::vector<std::string> revisions;  // ends of validity, newest first
    // When false, the listing still reports the document with its end time, but the history
    // look-ups for its name and folder leave out the newest revision. The two answers then
    // disagree on purpose.
    bool placeKept = true;               // the history still has the revision that ended last
  };
  std::vector<Deleted> deleted;
  // A folder without sub-folders needs no entry, since answer reads this map with operator[],
  // which yields an empty list for an unknown parent. Folders 6 and 7 of init are such cases.
  std::map<std::uint32_t, std::vector<Folder>> children;  // by parent id
  // The name part is compared with the SQL text as it stands, so a quote in a name must be doubled
  // in the key: O'Brien is entered as O''Brien.
  std::map<std::string, int> currentNames;                // "folder/name" -> current documents
  std::vector<std::string> documentWheres;                // where texts of the name look-ups

  // Searches the levels one after the other and returns a copy. When no folder matches, the result
  // is a default Folder whose id is 0, which answer takes as not found.
  Folder folder(std::uint32_t id) const {
    for (const auto &level : children) {
      for (const Folder &each : level.second) {
        if (each.folder_id() == id)
          return each;
      }
    }
    return Folder();
  }
};

Folder makeFolder(std::uint32_t id, std::uint32_t parent, const char *name) {
  Folder folder;
  folder.set_folder_id(id);
  folder.set_folder_parent_id(parent);
  folder.set_folder_name(name);
  return folder;
}

// The number after "column = " in a where text, or -1.
long long valueAfter(const std::string &where, const std::string &column) {
  // The search includes " = ", so "document_user_id = 31" is no match for "document_id". The 3
  // added below skips those same three characters, and stoll stops at the first character after
  // the digits: "document_id = 11 AND" gives 11.
  const std::size_t at = where.find(column + " = ");
  if (at == std::string::npos)
    return -1;
  return std::stoll(where.substr(at + column.size() + 3));
}

// Plays the server's database without parsing SQL: the opcodes, the first table name and a few
// pieces of the first where text pick the branch. The order of the branches matters, as later ones
// assume that earlier shapes are ruled out. A request must carry at least one where clause, and a
// document select also one table name, because index 0 is read without a check. The records are
// taken by non-const reference since the name look-ups are logged in them.
DirectServer::Reply answer(Records &records, const DirectServer::Request &request) {
  DirectServer::Reply reply;
  if (request.majorOpcode == common::SelectFolder) {
    SelectFolderRequest select;
    select.ParseFromString(request.body);
    const std::string where = select.sql_clauses().where_clause(0);
    SelectFolderReply folders;
    // A condition on the parent asks for the contents of a folder; without it the request is for
    // one folder by its id.
    if (where.find("folder_parent_id") != std::string::npos) {
      for (const Folder &folder : records.children[std::uint32_t(valueAfter(where, "folder_parent_id"))])
        *folders.add_folder() = folder;
    } else {
      const Folder found = records.folder(std::uint32_t(valueAfter(where, "folder_id")));
      // Id 0 marks the default Folder of a failed search. Leaving the reply empty is how a folder
      // that no longer exists looks to the wizard.
      if (found.folder_id() != 0)
        *folders.add_folder() = found;
    }
    folders.SerializeToString(&reply.body);
    return reply;
  }

  SelectDocumentRequest select;
  select.ParseFromString(request.body);
  const std::string table = select.table_name(0);
  const std::string where = select.sql_clauses().where_clause(0);
  SelectDocumentReply documents;
  // Both kinds of ListRevisions request arrive with the same opcode. The one for the deleted
  // documents groups by document, while the one for a single document's revisions does not, so the
  // group-by clause tells them apart.
  if (request.minorOpcode == common::ListRevisions && select.sql_clauses().group_by_clause_size() > 0) {
    // The having and order-by clauses are not applied: the documents come back in the order of the
    // records whatever the window is. Tests of the window therefore look at the query text and the
    // edits, not at which rows appear.
    for (const auto &each : records.deleted) {
      Document *row = documents.add_document();
      row->set_document_id(each.id);
      // Stands for MAX(sys_end) of the group, which holds because the revisions are stored newest
      // first.
      row->set_sys_end(each.revisions.front());
    }
  } else if (request.minorOpcode == common::ListRevisions) {
    for (const auto &each : records.deleted) {
      // Both sides are compared as signed 64-bit numbers, so the -1 of a missing condition matches
      // no document id.
      if (std::int64_t(each.id) != valueAfter(where, "document_id"))
        continue;
      for (const std::string &end : each.revisions) {
        Document *row = documents.add_document();
        row->set_document_id(each.id);
        row->set_sys_end(end);
      }
    }
  } else if (table == "vorn_document_history" && where.find("document_id IN (") != std::string::npos) {
    // Every ended revision of the documents listed; the earlier ones were elsewhere and
    // named otherwise.
    std::set<std::uint32_t> ids;
    // 16 is the length of "document_id IN (", so the stream starts at the first id.
    std::istringstream list(where.substr(where.find("document_id IN (") + 16));
    // For "12, 11))" getline yields "12" and " 11))"; stoul skips the leading blank and stops at
    // the bracket, giving 12 and 11. An empty list begins with a bracket and ends the loop before
    // stoul could throw.
    for (std::string id; std::getline(list, id, ',') && !id.empty() && id[0] != ')';)
      ids.insert(std::uint32_t(std::stoul(id)));
    for (const auto &each : records.deleted) {
      if (ids.count(each.id) == 0)
        continue;
      // Starting at 1 drops the newest revision of a document whose place was not kept. "Notes"
      // has a single revision, so nothing is returned for it in that case.
      for (std::size_t at = each.placeKept ? 0 : 1; at < each.revisions.size(); ++at) {
        Document *row = documents.add_document();
        row->set_document_id(each.id);
        row->set_sys_end(each.revisions[at]);
        // The earlier revisions get another name and folder 99, so a page that picked the wrong
        // row for a document would show "Plan draft" instead of "Plan".
        row->set_document_name(at == 0 ? each.name : each.name + " draft");
        row->set_document_folder_id(at == 0 ? each.folderId : 99);
      }
    }
  } else if (table == "vorn_document_history") {
    // Serves two requests about one document: the body for the preview, or the folder for its
    // place. The requested columns decide which. The time of the revision is not looked at, so the
    // body is the same for each revision of a document.
    for (const auto &each : records.deleted) {
      if (std::int64_t(each.id) != valueAfter(where, "document_id") ||
          (!each.placeKept && !select.document_columns().has_document_body()))
        continue;
      Document *row = documents.add_document();
      row->set_document_name(each.name);
      if (select.document_columns().has_document_body())
        row->set_document_body("<p>Body of " + each.name + "</p>");
      else
        row->set_document_folder_id(each.folderId);
    }
  } else {
    // What remains is the look-up of current documents by folder and name. The where text is
    // recorded before matching, so a test can check it even when nothing is found.
    records.documentWheres.push_back(where);
    for (const auto &entry : records.currentNames) {
      // The first slash separates folder and name, so a name may itself contain slashes.
      const std::size_t slash = entry.first.find('/');
      const std::string folder = entry.first.substr(0, slash);
      const std::string name = entry.first.substr(slash + 1);
      // The blank after the folder id keeps folder 5 from matching "document_folder_id = 50". It
      // also means that the folder condition cannot be the last one in the text.
      if (where.find("document_folder_id = " + folder + " ") != std::string::npos &&
          where.find("document_name = '" + name + "'") != std::string::npos) {
        // A count of 2 yields ids 900 and 901, and a count of 0 adds no row. Several rows let the
        // tests check that more than one document of the same name still counts as a name in use.
        for (int i = 0; i < entry.second; ++i)
          documents.add_document()->set_document_id(900 + std::uint32_t(i));
      }
    }
  }
  documents.SerializeToString(&reply.body);
  return reply;
}

}  // namespace

// QtTest runs the private slots in the order declared, calling init and cleanup around each
// function and each of its data rows. A slot ending in _data supplies the rows of the function it
// is named after. The usual course of a test is to adjust m_records, build a wizard with
// wizardOnDocumentPage, act on its widgets, and then compare the widgets, the wizard's values, the
// requests the server noted and the prompts recorded.
class TestRestoreDocumentWizard : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void deletedDocumentsQuery();
  void manyDeletedDocumentsOneLookUp_data();
  void manyDeletedDocumentsOneLookUp();
  void placeNotFoundIsLeftOut();
  void failedReadsSayWhy_data();
  void failedReadsSayWhy();
  void windowEndsAtTheClocksNow();
  void deletedDocumentsNewestFirst();
  void nothingDeleted();
  void dateWindow_data();
  void dateWindow();
  void revisionsAndFormerFolder_data();
  void revisionsAndFormerFolder();
  void revisionsFollowTheCurrentRow_data();
  void revisionsFollowTheCurrentRow();
  void revisionOfAnotherDocumentIsNotTaken();
  void formerFolderVanished();
  void revisionPreview();
  void folderHasDocumentNamed_data();
  void folderHasDocumentNamed();
  void folderPageHistory();
  void folderPageSameName_data();
  void folderPageSameName();
  void confirmation_data();
  void confirmation();

private:
  std::unique_ptr<RestoreDocumentWizard> wizardOnDocumentPage();
  // The table belongs to the wizard, so the pointer is good only as long as the wizard lives.
  // findChild goes by object name; renaming the widget makes this return null.
  QTableWidget *table(QWizard &wizard) const { return wizard.findChild<QTableWidget *>("documentsTableWidget"); }
  QListWidget *revisions(QWizard &wizard) const { return wizard.findChild<QListWidget *>("revisionsListWidget"); }
  // Clicks the table row holding the named document.
  void clickDocument(QWizard &wizard, const QString &name);

  // Created once in initTestCase and kept until the test object goes, so it is shared by the tests
  // and not renewed by init.
  std::unique_ptr<TemporaryHome> m_home;
  // Qt keeps a pointer to an installed translator and does not copy it, so it has to be a member
  // and not a local of initTestCase.
  QTranslator m_translator;
  // The server's handler reads this at the time of each request, so a change made by a test after
  // init still takes effect if it comes before the wizard asks. Being declared before m_server, it
  // is also destroyed after it.
  Records m_records;
  std::unique_ptr<DirectServer> m_server;
};

void TestRestoreDocumentWizard::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  // The expected texts are those of the English translation. If loading fails here, QtTest skips
  // the test functions instead of letting them fail one by one on their texts.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

// Runs before each data row as well, so a row never sees records changed by the row before it.
void TestRestoreDocumentWizard::init() {
  Prompter::setScripted(true);
  // Must be set before a wizard is built, as the queries filter by this user.
  registry()->setUserId(UserId);
  m_records = Records();
  // "Plan" (folder 5) was deleted after "Notes" (top level), though its id is lower.
  m_records.deleted = {
      {12, "Notes", 0, {"2024-03-01 10:00:00.000000000000"}},
      {11, "Plan", 5, {"2024-03-02 09:30:00.500000000000", "2024-02-01 08:00:00.000000000000"}},
  };
  // "2024" lies inside "Projects", which gives the folder page two levels to walk. The order
  // matters too: the folder tests expect Projects in row 0 and Personal in row 1.
  m_records.children[0] = {makeFolder(5, 0, "Projects"), makeFolder(6, 0, "Personal")};
  m_records.children[5] = {makeFolder(7, 5, "2024")};
  m_server = std::make_unique<DirectServer>(
      [this](const DirectServer::Request &request) { return answer(m_records, request); });
}

// Runs even when a failed check has left the test function early, which makes it the right place
// to undo global state. The test's own wizard is a local and is already gone by then, so it cannot
// ask a server that was destroyed.
void TestRestoreDocumentWizard::cleanup() {
  m_server.reset();
  // Keeps the time fixed by windowEndsAtTheClocksNow out of the tests that follow it.
  Clock::setFixedTime(boost::posix_time::not_a_date_time);
  // Drops the Registry instance along with the user id, so the next test starts with a new one.
  // The template arguments are part of the singleton's type: another lock class would name a
  // different instance and leave this one in place.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  Prompter::setScripted(false);
}

// The returned wizard has already read the deleted documents, so records, clock and handler must
// be set up before the call. The caller owns it, and it closes when the test function ends.
std::unique_ptr<RestoreDocumentWizard> TestRestoreDocumentWizard::wizardOnDocumentPage() {
  auto wizard = std::make_unique<RestoreDocumentWizard>();
  // A QWizard enters its start page when it is shown; without this, next would have no current
  // page to leave.
  wizard->show();
  wizard->next();
  return wizard;
}

// Stands in for a mouse click: selectRow moves the selection and the current row, then the click
// signal is sent by hand since no mouse event takes place. revisionsFollowTheCurrentRow covers
// real key and mouse events.
void TestRestoreDocumentWizard::clickDocument(QWizard &wizard, const QString &name) {
  QTableWidget *documents = table(wizard);
  for (int row = 0; row < documents->rowCount(); ++row) {
    if (documents->item(row, 0) != nullptr && documents->item(row, 0)->text() == name) {
      documents->selectRow(row);
      emit documents->itemClicked(documents->item(row, 0));
      return;
    }
  }
  // QFAIL marks the test as failed but returns from this helper alone, so the caller goes on with
  // its next statement.
  QFAIL("no such document row");
}

void TestRestoreDocumentWizard::deletedDocumentsQuery() {
  auto wizard = wizardOnDocumentPage();
  const auto *from = wizard->findChild<QDateTimeEdit *>("fromDateTimeEdit");
  const auto *to = wizard->findChild<QDateTimeEdit *>("toDateTimeEdit");
  // Without any input the window spans one day.
  QCOMPARE(from->dateTime().secsTo(to->dateTime()), qint64(24 * 3600));

  // The first exchange lists the deleted documents over the whole history of the table.
  const DirectServer::Request &first = m_server->requests().front();
  QCOMPARE(first.majorOpcode, int(common::SelectDocument));
  QCOMPARE(first.minorOpcode, int(common::ListRevisions));
  SelectDocumentRequest select;
  QVERIFY(select.ParseFromString(first.body));
  QCOMPARE(select.table_name_size(), 1);
  QCOMPARE(select.table_name(0), std::string("vorn_document"));
  QCOMPARE(select.document_columns().document_id(), std::string("document_id"));
  QCOMPARE(select.document_columns().sys_end(), std::string("MAX(sys_end)"));
  const SqlClauses &clauses = select.sql_clauses();
  QCOMPARE(clauses.for_clause(),
           std::string("system_time FROM '1753-01-01 00:00:00.000000000000' TO '9999-12-31 00:00:00.000000000000'"));
  QCOMPARE(clauses.where_clause(0),
           std::string("(document_user_id = 31) AND document_id NOT IN (SELECT document_id FROM vorn_document)"));
  QCOMPARE(clauses.group_by_clause(0), std::string("document_id"));
  // The edits hold local time while the query is in UTC, with milliseconds, so the expected text
  // is built by the same conversion from what the edits show.
  const QString fromText = from->dateTime().toUTC().toString("yyyy-MM-dd HH:mm:ss.zzz");
  const QString toText = to->dateTime().toUTC().toString("yyyy-MM-dd HH:mm:ss.zzz");
  QCOMPARE(QString::fromStdString(clauses.having_clause(0)),
           QStringLiteral("MAX(sys_end) BETWEEN '%1' AND '%2'").arg(fromText, toText));
  QCOMPARE(clauses.order_by_clause(0), std::string("document_id DESC"));

  // Then one look-up of the past revisions of them all, for the name and folder of the last.
  SelectDocumentRequest lookUp;
  QVERIFY(lookUp.ParseFromString(m_server->requests()[1].body));
  QCOMPARE(lookUp.table_name(0), std::string("vorn_document_history"));
  // The ids stand in the order of the server's reply, 12 before 11, although the table later shows
  // document 11 first.
  QCOMPARE(lookUp.sql_clauses().where_clause(0), std::string("(document_user_id = 31) AND (document_id IN (12, 11))"));
  QCOMPARE(lookUp.document_columns().document_id(), std::string("document_id"));
  QCOMPARE(lookUp.document_columns().sys_end(), std::string("sys_end"));
  // The count shows that revisions and folders are not asked for until a document is chosen.
  QCOMPARE(m_server->requests().size(), std::size_t{2});
}

// However many documents were deleted, their places come in one look-up, and each row shows
// the name and folder of the revision that ended when its document was deleted.
void TestRestoreDocumentWizard::manyDeletedDocumentsOneLookUp_data() {
  QTest::addColumn<int>("count");
  QTest::newRow("one") << 1;
  QTest::newRow("a hundred") << 100;
}

void TestRestoreDocumentWizard::manyDeletedDocumentsOneLookUp() {
  QFETCH(int, count);
  m_records.deleted.clear();
  for (int i = 0; i < count; ++i) {
    // The documents share one deletion time and one folder but differ in name. Each also has an
    // earlier revision, which the server reports with a "draft" name and folder 99, so mixing up
    // the rows of the single reply would be noticed.
    m_records.deleted.push_back({std::uint32_t(100 + i),
                                 "Document " + std::to_string(i),
                                 std::uint32_t(5),
                                 {"2024-03-02 09:30:00.000000000000", "2024-02-01 08:00:00.000000000000"}});
  }
  auto wizard = wizardOnDocumentPage();
  // One listing and one look-up, for a hundred documents as for one.
  QCOMPARE(m_server->requests().size(), std::size_t{2});
  QTableWidget *documents = table(*wizard);
  QCOMPARE(documents->rowCount(), count);
  // With equal deletion times the test does not rely on the order of the rows. As many different
  // names as rows means that no document is shown twice or left out.
  QSet<QString> names;
  for (int row = 0; row < count; ++row) {
    names << documents->item(row, 0)->text();
    QCOMPARE(documents->item(row, 0)->data(1003).toUInt(), 5u);
  }
  QCOMPARE(names.size(), count);
  QVERIFY(!names.contains(QStringLiteral("Document 0 draft")));
}

// A document whose last revision the history no longer has is not listed (no empty row).
void TestRestoreDocumentWizard::placeNotFoundIsLeftOut() {
  // Entry 0 is "Notes". The listing still reports it, but the look-up of places returns nothing
  // for it.
  m_records.deleted[0].placeKept = false;
  auto wizard = wizardOnDocumentPage();
  QTableWidget *documents = table(*wizard);
  QCOMPARE(documents->rowCount(), 1);
  QCOMPARE(documents->item(0, 0)->text(), QStringLiteral("Plan"));
  QVERIFY(documents->item(0, 1) != nullptr);
}

void TestRestoreDocumentWizard::failedReadsSayWhy_data() {
  QTest::addColumn<bool>("listingFails");    // the select of the deleted documents
  QTest::addColumn<bool>("placesFail");      // the one look-up of their places
  QTest::addColumn<QList<int>>("rowsFail");  // the documents whose own look-up fails too
  QTest::addColumn<QString>("revisions");    // how the listing of a document's revisions ends: "", "lost", "refused"
  QTest::addColumn<QStringList>("names");    // listed, newest deletion first
  QTest::addColumn<int>("requests");
  QTest::addColumn<QString>("warning");

  // The two requests are the listing and the joint look-up. Where the joint look-up fails, two
  // more follow, one for each document, which makes 4.
  QTest::newRow("all read") << false << false << QList<int>() << "" << QStringList{"Plan", "Notes"} << 2 << QString();
  // Without a listing there is nothing to look up, so it stays at one request.
  QTest::newRow("listing lost") << true << false << QList<int>() << "" << QStringList() << 1
                                << "The deleted documents could not be listed: no reply was received from the "
                                   "server. Change the dates to try again.";
  // The one look-up fails: each document is looked up on its own, and all are listed.
  QTest::newRow("places lost, each read alone")
      << false << true << QList<int>() << "" << QStringList{"Plan", "Notes"} << 4 << QString();
  // Only the row whose own look-up fails stays without a name.
  QTest::newRow("places and one row lost")
      << false << true << QList<int>{12} << "" << QStringList{"Plan", QString()} << 4
      << "Some deleted documents could not be looked up: no reply was received from the server. Their rows show no "
         "name and cannot be chosen; change the dates to try again.";
  // The revisions of the document chosen: the list says why it shows none, as an empty list
  // would say there is none to restore.
  QTest::newRow("revisions lost") << false << false << QList<int>() << "lost" << QStringList{"Plan", "Notes"} << 2
                                  << QString();
  // The server answers here, but with an error code. The same message must then name another
  // reason than a lost reply, and no warning prompt is expected in either case.
  QTest::newRow("revisions refused") << false << false << QList<int>() << "refused" << QStringList{"Plan", "Notes"} << 2
                                     << QString();
}

// A failed read is never shown as an empty or shorter list in silence.
void TestRestoreDocumentWizard::failedReadsSayWhy() {
  QFETCH(bool, listingFails);
  QFETCH(bool, placesFail);
  QFETCH(QList<int>, rowsFail);
  QFETCH(QString, revisions);
  QFETCH(QStringList, names);
  QFETCH(int, requests);
  QFETCH(QString, warning);
  // Replaces the handler of init for this test and falls back to answer for whatever is not meant
  // to fail. It captures the fetched values by reference, which works because the wizard is
  // declared later and so is destroyed before them.
  m_server->setHandler([&](const DirectServer::Request &request) {
    SelectDocumentRequest select;
    // The sizes are checked first because the code below reads table name 0 and where clause 0.
    // Requests of another shape, such as those for folders, go straight to answer.
    if (request.majorOpcode != common::SelectDocument || !select.ParseFromString(request.body) ||
        select.table_name_size() == 0 || select.sql_clauses().where_clause_size() == 0)
      return answer(m_records, request);
    const std::string where = select.sql_clauses().where_clause(0);
    DirectServer::Reply lost;
    // A silent reply is what the page reports as "no reply was received from the server".
    lost.silent = true;
    if (listingFails && select.sql_clauses().group_by_clause_size() > 0)
      return lost;
    // ListRevisions without grouping is the listing of one document's revisions, the request sent
    // once a document is chosen.
    if (request.minorOpcode == common::ListRevisions && select.sql_clauses().group_by_clause_size() == 0 &&
        !revisions.isEmpty()) {
      DirectServer::Reply refused;
      refused.majorErcode = int(common::DatabaseEr);
      return revisions == QLatin1String("lost") ? lost : refused;
    }
    if (select.table_name(0) == "vorn_document_history" && where.find("document_id IN (") != std::string::npos) {
      // A comma followed by a blank occurs only where several ids are listed. "IN (12, 11)" is
      // lost, while the later "IN (12)" gets through unless rowsFail names it.
      if (placesFail && where.find(", ") != std::string::npos)
        return lost;
      // The closing bracket is part of the pattern, so id 12 matches the look-up of that document
      // alone and not the joint one.
      for (int id : rowsFail)
        if (where.find("IN (" + std::to_string(id) + ")") != std::string::npos)
          return lost;
    }
    return answer(m_records, request);
  });
  auto wizard = wizardOnDocumentPage();
  QTableWidget *documents = table(*wizard);
  QStringList shown;
  for (int row = 0; row < documents->rowCount(); ++row)
    shown << documents->item(row, 0)->text();
  QCOMPARE(shown, names);
  // Compared before a document is clicked, since the click sends a further request for the
  // revisions.
  QCOMPARE(int(m_server->requests().size()), requests);
  if (names.contains(QStringLiteral("Plan"))) {
    clickDocument(*wizard, QStringLiteral("Plan"));
    // The fetched string named revisions hides the member function, hence the explicit this.
    QListWidget *list = this->revisions(*wizard);
    // "Plan" has two revisions; after a failure a single line with the reason takes their place.
    QCOMPARE(list->count(), revisions.isEmpty() ? 2 : 1);
    if (!revisions.isEmpty()) {
      const QString reason = revisions == QLatin1String("lost")
                                 ? QStringLiteral("no reply was received from the server")
                                 : QStringLiteral("database error");
      QCOMPARE(
          list->item(0)->text(),
          QStringLiteral("The revisions could not be listed: %1. Choose the document again to try again.").arg(reason));
      // Without flags the line can be neither selected nor activated, so the message cannot be
      // taken for a revision to restore.
      QCOMPARE(list->item(0)->flags(), Qt::NoItemFlags);
    }
    QCOMPARE(wizard->button(QWizard::NextButton)->isEnabled(), revisions.isEmpty());
  }
  // Failures of the listing and of the places are told by a prompt, and failed revisions in the
  // list itself. Comparing the whole list also catches a warning shown twice or one that has no
  // cause.
  QStringList warnings;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    if (prompt.kind == Prompter::Kind::Warning)
      warnings << prompt.text;
  QCOMPARE(warnings, warning.isEmpty() ? QStringList() : QStringList(warning));
  // A row without a name cannot be chosen.
  for (int row = 0; row < documents->rowCount(); ++row) {
    if (!documents->item(row, 0)->text().isEmpty())
      continue;
    // In the row where document 12 is lost, "Plan" was chosen just before and the page was
    // complete. Moving to the nameless row has to take that back.
    documents->selectRow(row);
    emit documents->itemClicked(documents->item(row, 0));
    QVERIFY(!wizard->currentPage()->isComplete());
  }
}

void TestRestoreDocumentWizard::windowEndsAtTheClocksNow() {
  // Has to precede the wizard, which takes the end of its window from the clock. The time given is
  // UTC, so 01:02:03 appears as 10:02:03 in the edits.
  Clock::setFixedTime(boost::posix_time::time_from_string("2024-03-03 01:02:03"));
  auto wizard = wizardOnDocumentPage();
  const auto *from = wizard->findChild<QDateTimeEdit *>("fromDateTimeEdit");
  const auto *to = wizard->findChild<QDateTimeEdit *>("toDateTimeEdit");
  // Tokyo time (UTC+9).
  QCOMPARE(to->dateTime(), QDateTime(QDate(2024, 3, 3), QTime(10, 2, 3)));
  QCOMPARE(from->dateTime(), QDateTime(QDate(2024, 3, 2), QTime(10, 2, 3)));
  // Neither edit accepts a time later than now, as no deletion can lie there.
  QCOMPARE(to->maximumDateTime(), to->dateTime());
  QCOMPARE(from->maximumDateTime(), to->dateTime());
  SelectDocumentRequest select;
  QVERIFY(select.ParseFromString(m_server->requests().front().body));
  // The same window as in the edits, turned back to UTC: 10:02:03 in Tokyo is 01:02:03 in the
  // query.
  QCOMPARE(select.sql_clauses().having_clause(0),
           std::string("MAX(sys_end) BETWEEN '2024-03-02 01:02:03.000' AND '2024-03-03 01:02:03.000'"));
}

void TestRestoreDocumentWizard::deletedDocumentsNewestFirst() {
  auto wizard = wizardOnDocumentPage();
  QTableWidget *documents = table(*wizard);
  QCOMPARE(documents->rowCount(), 2);
  // Tokyo time (UTC+9).
  QCOMPARE(documents->item(0, 0)->text(), QStringLiteral("Plan"));
  // The stored end is 09:30:00.5 UTC; nine hours are added and the fraction of a second is dropped
  // for display.
  QCOMPARE(documents->item(0, 1)->text(), QStringLiteral("2024-03-02 18:30:00"));
  QCOMPARE(documents->item(1, 0)->text(), QStringLiteral("Notes"));
  QCOMPARE(documents->item(1, 1)->text(), QStringLiteral("2024-03-01 19:00:00"));
  // Both cells of a row carry the same data, so it makes no difference which column is clicked:
  // 1001 holds the document id, 1002 the name and 1003 the former folder's id.
  for (int column = 0; column < 2; ++column) {
    QTableWidgetItem *item = documents->item(0, column);
    QCOMPARE(item->data(1001).toUInt(), 11u);
    QCOMPARE(item->data(1002).toString(), QStringLiteral("Plan"));
    QCOMPARE(item->data(1003).toUInt(), 5u);
    QCOMPARE(item->flags(), Qt::ItemIsSelectable | Qt::ItemIsEnabled);
  }
  // Rows are listed, but none is chosen on entry, so Next must wait for the user.
  QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
}

void TestRestoreDocumentWizard::nothingDeleted() {
  m_records.deleted.clear();
  auto wizard = wizardOnDocumentPage();
  QCOMPARE(table(*wizard)->rowCount(), 0);
  QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
}

// The times are whole hours before now, so a larger number is an earlier time and a valid window
// has from greater than to.
void TestRestoreDocumentWizard::dateWindow_data() {
  QTest::addColumn<QString>("edit");  // the edit the user sets
  QTest::addColumn<int>("toFirst");   // hours before now the to edit is set first (0: left)
  QTest::addColumn<int>("value");     // hours before now the edit is then set to
  QTest::addColumn<int>("from");      // hours before now of both edits afterwards
  QTest::addColumn<int>("to");

  QTest::newRow("from at to: the last day") << "from" << 0 << 0 << 24 << 0;
  // With to at 72 hours ago, setting from to 48 puts it after to. The to edit then follows to one
  // day after from, which is 24 hours ago.
  QTest::newRow("from after to: to one day later") << "from" << 72 << 48 << 48 << 24;
  // From at 12 hours ago would push to 12 hours past now. That exceeds the maximum, so the window
  // falls back to the last day.
  QTest::newRow("from after to near the end: the last day") << "from" << 36 << 12 << 24 << 0;
  QTest::newRow("from before to: unchanged") << "from" << 0 << 30 << 30 << 0;
  QTest::newRow("to at from: from one day earlier") << "to" << 0 << 24 << 48 << 24;
  // Here the edit that was not touched gives way in the other direction: from moves to 30 + 24 =
  // 54 hours ago.
  QTest::newRow("to before from") << "to" << 0 << 30 << 54 << 30;
}

void TestRestoreDocumentWizard::dateWindow() {
  QFETCH(QString, edit);
  QFETCH(int, toFirst);
  QFETCH(int, value);
  QFETCH(int, from);
  QFETCH(int, to);

  auto wizard = wizardOnDocumentPage();
  auto *fromEdit = wizard->findChild<QDateTimeEdit *>("fromDateTimeEdit");
  auto *toEdit = wizard->findChild<QDateTimeEdit *>("toDateTimeEdit");
  // The clock is not fixed in this test, so now is taken from the wizard's own limit. Reading the
  // clock again could differ by the time that has passed since.
  const QDateTime now = toEdit->maximumDateTime();
  QCOMPARE(fromEdit->maximumDateTime(), now);
  if (toFirst != 0)
    toEdit->setDateTime(now.addSecs(qint64(-3600) * toFirst));
  // A document is chosen first so that losing the choice can be seen, and the requests are cleared
  // so that those found later stem from the change of date.
  clickDocument(*wizard, QStringLiteral("Plan"));
  QVERIFY(revisions(*wizard)->count() > 0);
  m_server->clearRequests();

  (edit == QLatin1String("from") ? fromEdit : toEdit)->setDateTime(now.addSecs(qint64(-3600) * value));
  QCOMPARE(fromEdit->dateTime().secsTo(now), qint64(3600) * from);
  QCOMPARE(toEdit->dateTime().secsTo(now), qint64(3600) * to);
  // Every change lists the deleted documents again and forgets the selection.
  QVERIFY(!m_server->requests().empty());
  QCOMPARE(revisions(*wizard)->count(), 0);
  QVERIFY(!wizard->button(QWizard::NextButton)->isEnabled());
}

void TestRestoreDocumentWizard::revisionsAndFormerFolder_data() {
  QTest::addColumn<QString>("document");
  QTest::addColumn<bool>("former");    // restore in the former folder
  QTest::addColumn<int>("sameNames");  // current documents of that name in the target
  QTest::addColumn<int>("nextPage");   // -1: the page stays
  QTest::addColumn<uint>("folderId");
  QTest::addColumn<QString>("folderName");

  // Page ids: 3 is the confirmation, 2 the choice of a folder.
  QTest::newRow("former folder") << "Plan" << true << 0 << 3 << 5u << "Projects";
  QTest::newRow("former top level") << "Notes" << true << 0 << 3 << 0u << "";
  // The refusal leaves the folder values at 0 and empty, although the former folder is 5.
  QTest::newRow("former folder holds the name") << "Plan" << true << 1 << -1 << 0u << "";
  QTest::newRow("former folder holds two of the name") << "Plan" << true << 2 << -1 << 0u << "";
  // The former folder holds the name here too, but that does not matter once the user goes on to
  // pick another folder.
  QTest::newRow("folder chosen next") << "Plan" << false << 1 << 2 << 0u << "";
}

void TestRestoreDocumentWizard::revisionsAndFormerFolder() {
  QFETCH(QString, document);
  QFETCH(bool, former);
  QFETCH(int, sameNames);
  QFETCH(int, nextPage);
  QFETCH(uint, folderId);
  QFETCH(QString, folderName);
  // Repeats the folders that init gives the two documents: 5 for "Plan" and the top level for
  // "Notes".
  const std::uint32_t formerFolder = document == QLatin1String("Plan") ? 5 : 0;
  m_records.currentNames[std::to_string(formerFolder) + "/" + document.toStdString()] = sameNames;

  auto wizard = wizardOnDocumentPage();
  clickDocument(*wizard, document);
  QListWidget *list = revisions(*wizard);
  // Newest revision first, and current at once: Next is enabled.
  const std::vector<std::string> &ends =
      document == QLatin1String("Plan") ? m_records.deleted[1].revisions : m_records.deleted[0].revisions;
  QCOMPARE(list->count(), int(ends.size()));
  // Role 1002 of a revision keeps the server's text with its full fraction. The displayed time is
  // rounded to seconds and in local time, so it could not identify the revision.
  for (int row = 0; row < list->count(); ++row)
    QCOMPARE(list->item(row)->data(1002).toString().toStdString(), ends[std::size_t(row)]);
  QCOMPARE(list->currentRow(), 0);
  QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
  if (!former)
    wizard->findChild<QRadioButton *>("selectedFolderRadioButton")->setChecked(true);

  // Next first lets the page validate itself, and that is where the check for the same name takes
  // place. If it refuses, the wizard stays on page 1.
  wizard->next();
  QCOMPARE(wizard->currentId(), nextPage == -1 ? 1 : nextPage);
  // Document, name and revision are expected even after a refusal; the folder alone is left unset
  // in that case.
  QCOMPARE(wizard->documentId(), document == QLatin1String("Plan") ? 11u : 12u);
  QCOMPARE(wizard->documentName(), document);
  QCOMPARE(wizard->documentSysEnd().toStdString(), ends.front());
  QCOMPARE(wizard->documentFolderId(), folderId);
  QCOMPARE(wizard->documentFolderName(), folderName);
  if (nextPage == -1) {
    QCOMPARE(Prompter::prompts().size(), 1);
    QCOMPARE(Prompter::prompts().first().title, QStringLiteral("Restore Document"));
    QCOMPARE(Prompter::prompts().first().text,
             QStringLiteral("The selected folder already contains a document with the same name as the name of the "
                            "document to be restored."));
  } else {
    QVERIFY(Prompter::prompts().isEmpty());
  }
}

// The moves differ in the signals they cause: keys and setCurrentCell change the current row
// without a click, so a page that listened to clicks alone would fail most of these rows.
void TestRestoreDocumentWizard::revisionsFollowTheCurrentRow_data() {
  QTest::addColumn<QString>("move");  // how the current row goes from "Plan" to "Notes"
  QTest::newRow("arrow key") << "Down";
  QTest::newRow("page down key") << "PageDown";
  QTest::newRow("typing the name's first letter") << "N";
  QTest::newRow("current cell set") << "cell";
  QTest::newRow("click on the other column") << "click";
}

// However the current row moves, the list shows its document's revisions, and Next takes that
// document with one of its own revisions.
void TestRestoreDocumentWizard::revisionsFollowTheCurrentRow() {
  QFETCH(QString, move);
  auto wizard = wizardOnDocumentPage();
  clickDocument(*wizard, QStringLiteral("Plan"));
  QTableWidget *documents = table(*wizard);
  QCOMPARE(documents->currentRow(), 0);
  QCOMPARE(revisions(*wizard)->count(), 2);

  // The keys and the mouse click pass through the table's own event handling, unlike
  // clickDocument, which sends the click signal itself.
  if (move == QLatin1String("Down"))
    QTest::keyClick(documents, Qt::Key_Down);
  else if (move == QLatin1String("PageDown"))
    QTest::keyClick(documents, Qt::Key_PageDown);
  else if (move == QLatin1String("N"))
    QTest::keyClicks(documents, move);
  else if (move == QLatin1String("cell"))
    documents->setCurrentCell(1, 0);
  else
    QTest::mouseClick(documents->viewport(), Qt::LeftButton, {},
                      documents->visualItemRect(documents->item(1, 1)).center());
  QCOMPARE(documents->currentRow(), 1);

  const std::string notesEnd = m_records.deleted[0].revisions.front();
  QListWidget *list = revisions(*wizard);
  QCOMPARE(list->count(), 1);
  // The revision carries its document's id in role 1001, which lets the page tell whether the list
  // belongs to the selected row.
  QCOMPARE(list->item(0)->data(1001).toUInt(), 12u);
  QCOMPARE(list->item(0)->data(1002).toString().toStdString(), notesEnd);
  QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
  wizard->next();
  // "Notes" was at the top level and no current document there has its name, so Next leads
  // straight to the confirmation.
  QCOMPARE(wizard->currentId(), int(RestoreDocumentWizard::ConfirmationPage));
  QCOMPARE(wizard->documentId(), 12u);
  QCOMPARE(wizard->documentName(), QStringLiteral("Notes"));
  QCOMPARE(wizard->documentSysEnd().toStdString(), notesEnd);
}

// The selection can leave the row whose revisions are listed (a control-click): the page is
// then not complete, and Next takes nothing.
void TestRestoreDocumentWizard::revisionOfAnotherDocumentIsNotTaken() {
  auto wizard = wizardOnDocumentPage();
  clickDocument(*wizard, QStringLiteral("Plan"));
  QTableWidget *documents = table(*wizard);
  // Changing the selection through the model leaves the current row where it was. The selected row
  // is then "Notes" while the list still shows the revisions of "Plan".
  documents->selectionModel()->select(documents->model()->index(1, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  QCOMPARE(documents->selectedItems().first()->text(), QStringLiteral("Notes"));
  QCOMPARE(revisions(*wizard)->item(0)->data(1001).toUInt(), 11u);

  auto *page = wizard->findChild<RestoreDocumentSelectDocumentWizardPage *>();
  QVERIFY(!page->isComplete());
  // Called directly because Next is not available on an incomplete page. Validation must refuse by
  // itself and leave the wizard's values as they were.
  QVERIFY(!page->validatePage());
  QCOMPARE(wizard->documentId(), 0u);
  QCOMPARE(wizard->documentSysEnd(), QString());
}

void TestRestoreDocumentWizard::formerFolderVanished() {
  // Removes "Projects" from the top level and its contents below, while the deleted "Plan" still
  // refers to folder 5.
  m_records.children[0] = {makeFolder(6, 0, "Personal")};
  m_records.children.erase(5);
  auto wizard = wizardOnDocumentPage();
  clickDocument(*wizard, QStringLiteral("Plan"));
  QVERIFY(wizard->button(QWizard::NextButton)->isEnabled());
  QVERIFY(!wizard->findChild<QRadioButton *>("originalFolderRadioButton")->isEnabled());
  QVERIFY(wizard->findChild<QRadioButton *>("selectedFolderRadioButton")->isChecked());
  // The option to choose a folder was set by the page and not by the test, so Next leads to the
  // folder page.
  wizard->next();
  QCOMPARE(wizard->currentId(), int(RestoreDocumentWizard::SelectFolderPage));
}

void TestRestoreDocumentWizard::revisionPreview() {
  auto wizard = wizardOnDocumentPage();
  clickDocument(*wizard, QStringLiteral("Plan"));
  QString title;
  QString body;
  // Registered before the double-click, because the dialog is opened and closed within that
  // signal. The returned value serves as the dialog's result, and the two strings carry what was
  // seen out to the checks.
  Prompter::setNextDialog([&](QDialog &dialog) {
    title = dialog.windowTitle();
    // Has to come before the text is read, so that the body is in place by then.
    settleBodies(dialog);
    body = dialog.findChild<QTextEdit *>()->toPlainText();
    return int(QDialog::Rejected);
  });
  QListWidget *list = revisions(*wizard);
  emit list->itemDoubleClicked(list->item(1));
  // Row 1 is the earlier revision: 08:00 UTC is 17:00 in Tokyo. The title shows the name from the
  // table.
  QCOMPARE(title, QStringLiteral("Document 'Plan' (revision 2024-02-01 17:00:00)"));
  QCOMPARE(body, QStringLiteral("Body of Plan"));
  QCOMPARE(wizard->currentId(), int(RestoreDocumentWizard::SelectDocumentPage));
}

void TestRestoreDocumentWizard::folderHasDocumentNamed_data() {
  QTest::addColumn<int>("count");
  QTest::addColumn<bool>("unreachable");
  QTest::addColumn<bool>("found");
  QTest::newRow("one") << 1 << false << true;
  QTest::newRow("none") << 0 << false << false;
  QTest::newRow("two") << 2 << false << true;
  QTest::newRow("three") << 3 << false << true;
  QTest::newRow("server unreachable") << 1 << true << false;
}

void TestRestoreDocumentWizard::folderHasDocumentNamed() {
  QFETCH(int, count);
  QFETCH(bool, unreachable);
  QFETCH(bool, found);
  // The key holds the quotes doubled, as they appear in the where text. A look-up that failed to
  // double them would find nothing.
  m_records.currentNames["7/O''Brien''s plan"] = count;
  m_server->setRefuseConnections(unreachable);
  // The leading :: is needed because this test function has the same name and would hide the free
  // function.
  QCOMPARE(::folderHasDocumentNamed(7, QStringLiteral("O'Brien's plan")), found);
  // With connections refused, no request gets as far as answer, so there is no where text to
  // compare. The result is then false even though the records hold such a document.
  if (!unreachable) {
    QCOMPARE(m_records.documentWheres.size(), std::size_t{1});
    QCOMPARE(m_records.documentWheres.front(),
             std::string("document_user_id = 31 AND document_folder_id = 7 AND document_name = 'O''Brien''s plan'"));
  }
}

void TestRestoreDocumentWizard::folderPageHistory() {
  auto wizard = wizardOnDocumentPage();
  clickDocument(*wizard, QStringLiteral("Plan"));
  wizard->findChild<QRadioButton *>("selectedFolderRadioButton")->setChecked(true);
  wizard->next();
  QCOMPARE(wizard->currentId(), int(RestoreDocumentWizard::SelectFolderPage));
  auto *folders = wizard->findChild<QListWidget *>("folderListWidget");
  auto *back = wizard->findChild<QToolButton *>("back");
  auto *home = wizard->findChild<QToolButton *>("home");
  auto *forward = wizard->findChild<QToolButton *>("forward");
  // Reads the list anew on each call, since moving to another folder replaces its items.
  auto names = [folders] {
    QStringList out;
    for (int row = 0; row < folders->count(); ++row)
      out << folders->item(row)->text();
    return out;
  };
  QAbstractButton *next = wizard->button(QWizard::NextButton);

  // The top level, entered afresh: Next without a selection.
  QCOMPARE(names(), QStringList({"Projects", "Personal"}));
  // The item type and the Folder stored under FolderDataRole are part of what is checked, besides
  // the visible name.
  QCOMPARE(folders->item(0)->type(), 2002);
  QCOMPARE(folders->item(0)->data(FolderDataRole).value<Folder>().folder_id(), 5u);
  QVERIFY(next->isEnabled());
  back->click();     // nothing to go back to
  forward->click();  // nothing to go forward to
  QCOMPARE(names(), QStringList({"Projects", "Personal"}));
  QVERIFY(next->isEnabled());

  // Into Projects: Next needs a selection there.
  emit folders->itemDoubleClicked(folders->item(0));
  QCOMPARE(names(), QStringList({"2024"}));
  QVERIFY(!next->isEnabled());
  // Into 2024, which has no sub-folders; Back returns to Projects.
  emit folders->itemDoubleClicked(folders->item(0));
  QCOMPARE(names(), QStringList());
  back->click();
  QCOMPARE(names(), QStringList({"2024"}));
  back->click();
  QCOMPARE(names(), QStringList({"Projects", "Personal"}));
  // Back on the top level with a forward history: a selection is needed.
  QVERIFY(!next->isEnabled());
  // Back was pressed twice, so one step forward leads to the contents of Projects and not yet into
  // the folder 2024.
  forward->click();
  QCOMPARE(names(), QStringList({"2024"}));
  // Home shows the same two folders as Back did, but counts as entering afresh: Next is enabled
  // again without a selection.
  home->click();
  QCOMPARE(names(), QStringList({"Projects", "Personal"}));
  QVERIFY(next->isEnabled());

  // Next without a selection: the top level.
  wizard->next();
  QCOMPARE(wizard->currentId(), int(RestoreDocumentWizard::ConfirmationPage));
  QCOMPARE(wizard->documentFolderId(), 0u);
  QCOMPARE(wizard->documentFolderName(), QString());
  // The wizard stores the top level as id 0 with an empty name; the word 'Home' appears in the
  // text alone.
  QVERIFY(
      wizard->findChild<QTextEdit *>("confirmation")->toPlainText().endsWith(QLatin1String("in the 'Home' folder.")));
}

void TestRestoreDocumentWizard::folderPageSameName_data() {
  QTest::addColumn<int>("sameNames");  // current documents named "Plan" in Personal
  QTest::newRow("one") << 1;
  QTest::newRow("two") << 2;
}

void TestRestoreDocumentWizard::folderPageSameName() {
  QFETCH(int, sameNames);
  m_records.currentNames["6/Plan"] = sameNames;
  auto wizard = wizardOnDocumentPage();
  clickDocument(*wizard, QStringLiteral("Plan"));
  wizard->findChild<QRadioButton *>("selectedFolderRadioButton")->setChecked(true);
  wizard->next();
  auto *folders = wizard->findChild<QListWidget *>("folderListWidget");
  // Selecting the folder is enough; it need not be opened for Next to take it.
  folders->setCurrentRow(1);  // Personal holds a "Plan"
  wizard->next();
  QCOMPARE(wizard->currentId(), int(RestoreDocumentWizard::SelectFolderPage));
  QCOMPARE(Prompter::prompts().size(), 1);
  // After the refusal the wizard must not keep the id of Personal, 6.
  QCOMPARE(wizard->documentFolderId(), 0u);

  // The refusal is not final: another choice on the same page goes through without starting over.
  folders->setCurrentRow(0);  // Projects
  wizard->next();
  QCOMPARE(wizard->currentId(), int(RestoreDocumentWizard::ConfirmationPage));
  QCOMPARE(wizard->documentFolderId(), 5u);
  QCOMPARE(wizard->documentFolderName(), QStringLiteral("Projects"));
}

void TestRestoreDocumentWizard::confirmation_data() {
  QTest::addColumn<QString>("sysEnd");
  QTest::addColumn<uint>("folderId");
  QTest::addColumn<QString>("folderName");
  QTest::addColumn<QString>("text");

  // The name contains markup and a percent sign on purpose. Both have to appear as typed, neither
  // rendered as bold nor treated as a placeholder.
  QTest::newRow("a folder") << "2024-03-02 09:30:00.500000000000" << 5u << "Projects"
                            << "Click Finish to restore '<b>Plan</b> 100%' (revision 2024-03-02 18:30:00) in the "
                               "'Projects' folder.";
  QTest::newRow("the top level") << "2024-03-02 09:30:00.500000000000" << 0u << ""
                                 << "Click Finish to restore '<b>Plan</b> 100%' (revision 2024-03-02 18:30:00) in the "
                                    "'Home' folder.";
  // A time that cannot be parsed leaves the brackets empty but does not block the page.
  QTest::newRow("revision that does not parse") << "someday" << 0u << ""
                                                << "Click Finish to restore '<b>Plan</b> 100%' (revision ) in the "
                                                   "'Home' folder.";
  // Id 5 without a name fits neither the top level nor a known folder, so the page shows no text
  // and does not validate.
  QTest::newRow("folder without a name") << "2024-03-02 09:30:00.500000000000" << 5u << ""
                                         << "";
}

void TestRestoreDocumentWizard::confirmation() {
  QFETCH(QString, sysEnd);
  QFETCH(uint, folderId);
  QFETCH(QString, folderName);
  QFETCH(QString, text);

  // This wizard is never shown. The setters supply what the earlier pages would have stored, and
  // the page is then initialised directly, which permits combinations that clicking through would
  // not produce.
  RestoreDocumentWizard wizard;
  wizard.setDocumentId(11);
  wizard.setDocumentName(QStringLiteral("<b>Plan</b> 100%"));
  wizard.setDocumentSysEnd(sysEnd);
  wizard.setDocumentFolderId(folderId);
  wizard.setDocumentFolderName(folderName);
  QWizardPage *page = wizard.page(RestoreDocumentWizard::ConfirmationPage);
  page->initializePage();
  QCOMPARE(wizard.findChild<QTextEdit *>("confirmation")->toPlainText(), text);
  // The page may be finished exactly when it has something to confirm.
  QCOMPARE(page->validatePage(), !text.isEmpty());
  QVERIFY(Prompter::prompts().isEmpty());
}

// Supplies a main that creates the application object and runs the test class. The .moc file has
// to be included below because a class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_MAIN(TestRestoreDocumentWizard)
#include "tst_restoredocumentwizard.moc"
