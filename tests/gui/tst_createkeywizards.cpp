// The create-key wizards against a server answered in-process: the key each wizard builds
// from its pages' fields (permission, active, hour, duration, revision and passcode steps),
// one finished key per chosen user, the user pages' exclusions and completeness, and the
// confirmation summaries.

#include "wizard/createdocumentkeyconfirmationwizardpage.h"
#include "wizard/createdocumentkeywizard.h"
#include "wizard/createfolderkeyconfirmationwizardpage.h"
#include "wizard/createfolderkeywizard.h"
#include "core/clock.h"
#include "network/cryptographer.h"
#include "tests/testsupport/directserver.h"
#include "core/documentkeywriter.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/inprocessserver.h"
#include "model/itemdatarole.h"
#include "wizard/keysummary.h"
#include "wizard/keytemplatefields.h"
#include "gui/lib/prompter.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "wizard/selectdocumentkeyuserwizardpage.h"
#include "wizard/selectdocumentversionwizardpage.h"
#include "wizard/selectfolderkeyuserwizardpage.h"
#include "gui/dialog/selectuserswidget.h"

#include "group.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectgroupreply.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTextDocument>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

// Registered as the signed-in user in init() and also listed among the group's members, so tests
// that offer three users pass only when the client names this id in its NOT IN list.
constexpr std::uint32_t Me = 100000;
constexpr std::uint32_t DocumentId = 7;
constexpr std::uint32_t FolderId = 9;
// The revision a key carries while it follows the current version of the document. A chosen
// earlier revision replaces it with that revision's start time.
const char *const OpenEnd = "9999-12-31 00:00:00.000000000000";
// Given to the Cryptographer in init(). Without it no passcode verifier can be made, which the
// tests bring about by closing the singleton after init() has run.
const char *const Suffix = "00112233445566778899AABBCCDDEEFF";
// "Now" for every test (TZ is UTC): Friday, May 1, 2026, midday.
const QDate Today(2026, 5, 1);

// Leaves the middle name unset when none is given, rather than setting it to an empty text.
// Reading an unset protobuf string yields an empty one, so comparisons of the two users' names
// still work.
User makeUser(std::uint32_t id, const char *last, const char *first, const char *middle = nullptr) {
  User user;
  user.set_user_id(id);
  user.set_user_last_name(last);
  user.set_user_first_name(first);
  if (middle != nullptr)
    user.set_user_middle_name(middle);
  return user;
}

// The ids inside the "(user_id NOT IN (a,b,c))" clause.
std::set<std::uint32_t> notInIds(const std::string &clause) {
  // Stays empty when the clause has no such list, in which case answer() filters nobody out.
  std::set<std::uint32_t> ids;
  const QString text = QString::fromStdString(clause);
  const int open = text.indexOf(QLatin1String("NOT IN ("));
  if (open < 0)
    return ids;
  // The 8 is the length of "NOT IN (". For "(user_id NOT IN (200,201))" the match is at 9, the ids
  // start at 17 and the closing bracket is at 24, so 24 - 9 - 8 = 7 characters are taken:
  // "200,201". The search for the bracket starts at the match, so an earlier bracket in the clause
  // cannot end the list.
  const QString list = text.mid(open + 8, text.indexOf(QLatin1Char(')'), open) - open - 8);
  for (const QString &id : list.split(QLatin1Char(','), Qt::SkipEmptyParts))
    ids.insert(id.toUInt());
  return ids;
}

// What the in-process server knows: who already holds a key, the one home group's members
// (filtered by the NOT IN list the client sends, as the database does) and the document's
// earlier revisions.
struct Directory {
  // Filled by a test before it builds a wizard. These users are sent back for the query that asks
  // who already has a key, and their ids should then turn up in the NOT IN list of the member
  // query.
  std::vector<User> keyHolders;
  std::vector<User> members;
  // Sent in this order. The revision test expects the first entry to be taken when no other is
  // picked, so the newest goes first.
  std::vector<std::string> revisions;
  // Makes the key holders' reply arrive but fail to parse, while the flag below makes it not
  // arrive at all. If both are set, the lost reply wins because answer() tests it first.
  bool garbleKeyHolders = false;
  bool loseKeyHolders = false;  // no reply comes back
  // Every key-holder request received, kept so that a test can check its tables, conditions and
  // order, and that it was sent exactly once.
  std::vector<SelectUserRequest> keyHolderSelects;

  // Called by the server for each request of the client. Opcodes that have no branch here get a
  // default-constructed reply, so a new kind of request needs its own branch before a test can
  // depend on its rows.
  DirectServer::Reply answer(const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.majorOpcode == common::SelectUser) {
      SelectUserRequest select;
      select.ParseFromString(request.body);
      SelectUserReply rows;
      // Both user queries use the same opcode and are told apart by the first condition only. The
      // key-holder query has a subselect there, while the member query carries its list of numbers
      // in the second condition. A change in the client's spacing or in the order of its
      // conditions would send a query down the wrong branch.
      if (select.sql_clauses().where_clause(0).find(" IN (SELECT ") != std::string::npos) {
        // Recorded before either failure is applied, so the request can be checked even in the
        // rows where its answer is lost or unreadable.
        keyHolderSelects.push_back(select);
        if (loseKeyHolders) {
          reply.silent = true;
          return reply;
        }
        if (garbleKeyHolders) {
          // The explicit length makes the body exactly these three bytes, which do not parse as a
          // complete message. The client therefore gets an answer it cannot read, as opposed to
          // none.
          reply.body = std::string("\x0a\x09\x01", 3);
          return reply;
        }
        for (const User &user : keyHolders)
          *rows.add_user() = user;
      } else {
        // Expects at least two conditions in the member query; the second is the one with the
        // excluded ids. Applying it here means a client that forgets an id gets that user back,
        // and the test sees it in the offered list.
        const std::set<std::uint32_t> excluded = notInIds(select.sql_clauses().where_clause(1));
        for (const User &user : members) {
          if (excluded.count(user.user_id()) == 0)
            *rows.add_user() = user;
        }
      }
      reply.body = rows.SerializeAsString();
    } else if (request.majorOpcode == common::SelectGroup) {
      // The same single group is sent whatever was asked, which is why the user page is expected
      // to list exactly one.
      SelectGroupReply rows;
      Group *group = rows.add_group();
      group->set_group_id(1);
      group->set_group_name("Team");
      reply.body = rows.SerializeAsString();
    } else if (request.majorOpcode == common::SelectDocument) {
      SelectDocumentReply rows;
      // A row holds just the document id and its start time. With no revisions the reply is an
      // empty message, which stands for a document that was never revised.
      for (const std::string &sysStart : revisions) {
        Document *document = rows.add_document();
        document->set_document_id(DocumentId);
        document->set_sys_start(sysStart);
      }
      reply.body = rows.SerializeAsString();
    }
    return reply;
  }
};

// A wizard whose fields are plain values, for the key steps whose inputs the real pages
// never produce (a from time after the to time, an invalid time).
class FieldHolder : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QVariant value READ value WRITE setValue)

public:
  using QWidget::QWidget;
  // Reached through the property system: the wizard reads this when a field registered for the
  // holder is asked for.
  QVariant value() const { return m_value; }
  void setValue(const QVariant &value) { m_value = value; }

private:
  // A QVariant, so one class can hold booleans, numbers, times and texts, a null QTime included.
  QVariant m_value;
};

// Needed because registerField() is protected in QWizardPage, so only a page of its own can
// declare fields.
class FieldPage : public QWizardPage {
public:
  // May be called before the page belongs to a wizard: the page remembers the field and hands it
  // over in addPage(). The holder is a child of the page and is deleted with it.
  void add(const QString &name, const QVariant &value) {
    auto *holder = new FieldHolder(this);
    holder->setValue(value);
    registerField(name, holder, "value");
  }
};

// Runs the expected HTML through the same kind of document that a QTextEdit uses, so list items,
// breaks and entities become the same plain text on both sides and a comparison does not depend on
// the markup.
QString plainText(const QString &html) {
  QTextDocument document;
  document.setHtml(html);
  return document.toPlainText();
}

// Works only while the confirmation page is the current one, so goToLastPage() must come first. On
// a page without this text box findChild() gives null.
QString summaryText(QWizard &wizard) {
  return wizard.currentPage()->findChild<QTextEdit *>(QStringLiteral("summaryTextEdit"))->toPlainText();
}

// The twenty lowest bits: bit 0 is the active status, bits 1 to 12 are January to December and
// bits 13 to 19 are Sunday to Saturday. Tests clear single bits or whole ranges from this word.
const std::uint32_t AllActiveBits = 0xfffff;

}  // namespace

// Qt Test runs init() and cleanup() around every test function and every data row, so a row starts
// with a fresh directory, server, registry and cryptographer. Only the home directory and the
// translator last for the whole run.
class TestCreateKeyWizards : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void pageOrder();
  void freshTemplate();
  void documentPermissionBits_data();
  void documentPermissionBits();
  void folderPermissionBits_data();
  void folderPermissionBits();
  void activeBits_data();
  void activeBits();
  void monthAndDayGroups();
  void activeStatusLogo();
  void hours_data();
  void hours();
  void sessionDuration_data();
  void sessionDuration();
  void zeroSessionDuration();
  void revision();
  void passcode();
  void passcodeWithoutDigestSuffix();
  void finishNeedsAPasscodeThatCanBeKept_data();
  void finishNeedsAPasscodeThatCanBeKept();
  void keysMadeAtFinishAreHandedOver_data();
  void keysMadeAtFinishAreHandedOver();
  void documentKeysPerUser();
  void folderKeysPerUser();
  void userPageExclusions_data();
  void userPageExclusions();
  void userPageCompleteness();
  void finishAvailability();
  void documentSummary_data();
  void documentSummary();
  void documentSummaryWhole();
  void folderSummaryPermissions_data();
  void folderSummaryPermissions();
  void summaryUsersAndDates();

private:
  // The wizard moved forward to its last page.
  void goToLastPage(QWizard &wizard);

  std::unique_ptr<TemporaryHome> m_home;
  // A member because installTranslator() does not take ownership: the object has to outlive the
  // tests that translate through it.
  QTranslator m_translator;
  // Read anew at each request through the server's callback, so a test can change it after init()
  // and the next request sees the change.
  Directory m_directory;
  // Declared after the directory, so it is destroyed before the data its callback reads.
  std::unique_ptr<DirectServer> m_server;
};

// Runs once, before the first init(). The temporary home comes first, so it is in place before any
// wizard or singleton is used. A translation that does not load fails here rather than as many
// differing texts later.
void TestCreateKeyWizards::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

// Sets up all that a wizard's constructor may need, as some pages send requests while they are
// built. A test must therefore change the directory before it creates its wizard if the change is
// to affect those requests.
void TestCreateKeyWizards::init() {
  Prompter::setScripted(true);
  // Every expected date below is counted from this moment: the default expiration of May 1, 2027,
  // the "in 365 days" of the summary, and "today" and "tomorrow".
  Clock::setFixedTime(boost::posix_time::ptime(boost::gregorian::date(2026, 5, 1), boost::posix_time::hours(12)));
  registry()->setUserId(Me);
  m_directory = Directory();
  // Listed by last name, the order in which the tests expect them to be offered. The signed-in
  // user is included so that leaving this user out is the client's doing, not a gap in the data.
  m_directory.members = {makeUser(200, "Adams", "Ann"), makeUser(201, "Brown", "Ben"), makeUser(202, "Clark", "Cid"),
                         makeUser(Me, "Self", "Me")};
  // The callback holds this test object and not a copy of the directory, which lets a test refill
  // or clear the directory while the server is running.
  m_server = std::make_unique<DirectServer>(
      [this](const DirectServer::Request &request) { return m_directory.answer(request); });
  Cryptographer *cryptographer = ::cryptographer();
  QVERIFY(cryptographer->setPasswordDigestSuffix(Suffix));
}

// Undoes init() after each row. Closing the ACE singletons deletes the instances, and the next use
// creates new ones, so neither the user id nor the digest suffix carries over to the next test.
// The server goes first, while the things it was set up with still exist.
void TestCreateKeyWizards::cleanup() {
  m_server.reset();
  Clock::setFixedTime(boost::posix_time::ptime(boost::posix_time::not_a_date_time));
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  ACE_Singleton<Cryptographer, ACE_Null_Mutex>::close();
  Prompter::setScripted(false);
}

// Showing the wizard starts it at its first page; when it is already visible this changes nothing,
// so a test that went back can call this again and carry on from there. The limit of 20 steps is
// above the 11 that the longer wizard needs, so a page that refuses to be left ends in a failed
// check and not in an endless loop.
void TestCreateKeyWizards::goToLastPage(QWizard &wizard) {
  wizard.show();
  const int last = wizard.pageIds().last();
  for (int step = 0; step < 20 && wizard.currentId() != last; ++step)
    wizard.next();
  QCOMPARE(wizard.currentId(), last);
}

// Pins the page ids that other tests use as plain numbers, such as 3 for the active status, 10 for
// the document wizard's users and 11 for its confirmation. Inserting a page means changing those
// too.
void TestCreateKeyWizards::pageOrder() {
  CreateDocumentKeyWizard document(DocumentId, QStringLiteral("Plan"));
  const QStringList documentPages = {"CreateDocumentKeyIntroductionWizardPage",
                                     "SelectDocumentVersionWizardPage",
                                     "SelectDocumentKeyPermissionsWizardPage",
                                     "SelectActiveStatusWizardPage",
                                     "SelectActiveMonthsWizardPage",
                                     "SelectActiveDaysWizardPage",
                                     "SelectActiveHoursWizardPage",
                                     "SelectSessionDurationWizardPage",
                                     "SelectExpirationDateWizardPage",
                                     "SelectPasscodeWizardPage",
                                     "SelectDocumentKeyUserWizardPage",
                                     "CreateDocumentKeyConfirmationWizardPage"};
  // Checked before the loop, so that no id is looked up for which the wizard has no page.
  QCOMPARE(document.pageIds().size(), documentPages.size());
  for (int id = 0; id < documentPages.size(); ++id)
    QCOMPARE(QString::fromLatin1(document.page(id)->metaObject()->className()), documentPages[id]);
  QCOMPARE(document.windowTitle(), QStringLiteral("Create Document Key Wizard"));
  QCOMPARE(document.wizardStyle(), QWizard::ModernStyle);
  QCOMPARE(document.minimumSize(), QSize(800, 600));
  // The casts bring both sides to the same pointer type, which QCOMPARE requires.
  QCOMPARE(static_cast<QWizardPage *>(document.selectDocumentKeyUserWizardPage()), document.page(10));
  QCOMPARE(static_cast<QWizardPage *>(document.selectDocumentVersionWizardPage()), document.page(1));

  CreateFolderKeyWizard folder(FolderId, QStringLiteral("Projects"));
  const QStringList folderPages = {
      "CreateFolderKeyIntroductionWizardPage", "SelectFolderKeyPermissionsWizardPage", "SelectActiveStatusWizardPage",
      "SelectActiveMonthsWizardPage",          "SelectActiveDaysWizardPage",           "SelectActiveHoursWizardPage",
      "SelectSessionDurationWizardPage",       "SelectExpirationDateWizardPage",       "SelectPasscodeWizardPage",
      "SelectFolderKeyUserWizardPage",         "CreateFolderKeyConfirmationWizardPage"};
  // The folder wizard has no version page, so the pages the two have in common come one id earlier
  // here: the users are on page 9 instead of 10.
  QCOMPARE(folder.pageIds().size(), folderPages.size());
  for (int id = 0; id < folderPages.size(); ++id)
    QCOMPARE(QString::fromLatin1(folder.page(id)->metaObject()->className()), folderPages[id]);
  QCOMPARE(folder.windowTitle(), QStringLiteral("Create Folder Key Wizard"));
  QCOMPARE(static_cast<QWizardPage *>(folder.selectFolderKeyUserWizardPage()), folder.page(9));
}

// The single key from documentKey() or folderKey() is a template: it has the settings but no
// document, folder or user. Those are filled in only when a key is made for each chosen user. The
// has_ checks tell a field written with an empty or zero value from one that was never written,
// which a plain read cannot.
void TestCreateKeyWizards::freshTemplate() {
  // One year after the fixed date, at midnight, although the clock stands at midday: only the date
  // counts.
  const std::string inAYear = "2027-05-01 00:00:00.000000000000";
  CreateDocumentKeyWizard document(DocumentId, QStringLiteral("Plan"));
  const DocumentKey key = document.documentKey();
  QCOMPARE(key.document_key_document_revision(), std::string(OpenEnd));
  QVERIFY(!key.has_document_key_document_id());
  QVERIFY(!key.has_document_key_user_id());
  QVERIFY(!key.has_document_key_properties());
  const SecurityDescriptor &descriptor = key.document_key_security_descriptor();
  QCOMPARE(descriptor.active(), AllActiveBits);
  // Bit 0 alone, so a new key permits viewing and nothing more.
  QCOMPARE(descriptor.permissions(), 1u);
  // Both ends at midnight mean that the hours are not restricted. The same pair with an empty
  // region is expected from the "unrestricted" row of hours().
  QCOMPARE(descriptor.active_from(), std::string("00:00:00"));
  QCOMPARE(descriptor.active_to(), std::string("00:00:00"));
  QVERIFY(descriptor.has_active_region());
  QCOMPARE(descriptor.active_region(), std::string());
  QVERIFY(descriptor.has_audits());
  QCOMPARE(descriptor.audits(), 0u);
  QVERIFY(descriptor.has_expiration_action());
  QCOMPARE(descriptor.expiration_action(), 0u);
  QVERIFY(!descriptor.has_session_date());
  QCOMPARE(descriptor.session_duration(), 0u);
  QVERIFY(descriptor.has_password());
  QCOMPARE(descriptor.password(), std::string());
  QCOMPARE(descriptor.expiration_date(), inAYear);

  CreateFolderKeyWizard folder(FolderId, QStringLiteral("Projects"));
  const FolderKey folderKey = folder.folderKey();
  QVERIFY(!folderKey.has_folder_key_folder_id());
  QCOMPARE(folderKey.folder_key_security_descriptor().active(), AllActiveBits);
  QCOMPARE(folderKey.folder_key_security_descriptor().permissions(), 1u);
  QVERIFY(folderKey.folder_key_security_descriptor().has_audits());
  QCOMPARE(folderKey.folder_key_security_descriptor().expiration_date(), inAYear);
}

// Each row gives one page field and the single bit it must set. The used bits are not consecutive:
// after update at bit 1, the next one is search at bit 6, so the position of a field on the page
// does not give its bit.
void TestCreateKeyWizards::documentPermissionBits_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<std::uint32_t>("permissions");
  // An empty name equals none of the fields, so the loop in the test switches all of them off,
  // viewing included.
  QTest::newRow("none") << QString() << 0u;
  QTest::newRow("view") << "permissionViewDocumentContents" << (1u << 0);
  QTest::newRow("update") << "permissionUpdateDocument" << (1u << 1);
  QTest::newRow("search") << "permissionSearchDocumentContents" << (1u << 6);
  QTest::newRow("copy from clipboard") << "permissionCopyDocumentContentsFromClipboard" << (1u << 7);
  QTest::newRow("copy to clipboard") << "permissionCopyDocumentContentsToClipboard" << (1u << 8);
  QTest::newRow("export text") << "permissionExportDocumentContentsToTextFile" << (1u << 9);
  QTest::newRow("export pdf") << "permissionExportDocumentContentsToPdfFile" << (1u << 10);
  QTest::newRow("print") << "permissionPrintDocumentContents" << (1u << 11);
}

void TestCreateKeyWizards::documentPermissionBits() {
  QFETCH(QString, field);
  QFETCH(std::uint32_t, permissions);
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  // Only viewing is chosen at first.
  const QStringList fields = {"permissionViewDocumentContents",
                              "permissionUpdateDocument",
                              "permissionCopyDocumentContentsFromClipboard",
                              "permissionCopyDocumentContentsToClipboard",
                              "permissionExportDocumentContentsToTextFile",
                              "permissionExportDocumentContentsToPdfFile",
                              "permissionPrintDocumentContents",
                              "permissionSearchDocumentContents"};
  for (const QString &name : fields)
    QCOMPARE(wizard.field(name).toBool(), name == fields.first());
  // Writes every field and not just the one under test, because viewing is on at first and would
  // otherwise add bit 0 to each result.
  for (const QString &name : fields)
    wizard.setField(name, name == field);
  QCOMPARE(wizard.documentKey().document_key_security_descriptor().permissions(), permissions);
}

// Uses the same bits as a document key: viewing is bit 0 and searching is bit 6, so both together
// give 1 + 64 = 65.
void TestCreateKeyWizards::folderPermissionBits_data() {
  QTest::addColumn<bool>("view");
  QTest::addColumn<bool>("search");
  QTest::addColumn<std::uint32_t>("permissions");
  QTest::newRow("neither") << false << false << 0u;
  QTest::newRow("view") << true << false << 1u;
  QTest::newRow("search") << false << true << 64u;
  QTest::newRow("both") << true << true << 65u;
}

void TestCreateKeyWizards::folderPermissionBits() {
  QFETCH(bool, view);
  QFETCH(bool, search);
  QFETCH(std::uint32_t, permissions);
  CreateFolderKeyWizard wizard(FolderId, QStringLiteral("Projects"));
  // The starting state is checked before it is overwritten: a new folder key permits viewing but
  // not searching.
  QCOMPARE(wizard.field(QStringLiteral("permissionViewFolderContents")).toBool(), true);
  QCOMPARE(wizard.field(QStringLiteral("permissionSearchFolderContents")).toBool(), false);
  wizard.setField(QStringLiteral("permissionViewFolderContents"), view);
  wizard.setField(QStringLiteral("permissionSearchFolderContents"), search);
  QCOMPARE(wizard.folderKey().folder_key_security_descriptor().permissions(), permissions);
}

void TestCreateKeyWizards::activeBits_data() {
  QTest::addColumn<QString>("field");
  QTest::addColumn<int>("bit");
  // The position in this list is the bit number, so the order must not change. The days begin with
  // Sunday at 13, unlike in the summary, where Monday comes first.
  const QStringList fields = {"active", "january", "february",  "march",    "april",    "may",      "june",
                              "july",   "august",  "september", "october",  "november", "december", "sunday",
                              "monday", "tuesday", "wednesday", "thursday", "friday",   "saturday"};
  for (int bit = 0; bit < fields.size(); ++bit)
    QTest::newRow(qPrintable(fields[bit])) << fields[bit] << bit;
}

void TestCreateKeyWizards::activeBits() {
  QFETCH(QString, field);
  QFETCH(int, bit);
  // Everything stays on except the one bit. For "march", bit 3, this is 0xfffff without 0x8, which
  // is 0xffff7. Both wizards are held to the same word, as they share the layout.
  const std::uint32_t expected = AllActiveBits & ~(1u << bit);
  CreateDocumentKeyWizard document(DocumentId, QStringLiteral("Plan"));
  QVERIFY(document.field(field).toBool());
  document.setField(field, false);
  QCOMPARE(document.documentKey().document_key_security_descriptor().active(), expected);
  CreateFolderKeyWizard folder(FolderId, QStringLiteral("Projects"));
  folder.setField(field, false);
  QCOMPARE(folder.folderKey().folder_key_security_descriptor().active(), expected);
}

void TestCreateKeyWizards::monthAndDayGroups() {
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  auto *months = wizard.findChild<QGroupBox *>(QStringLiteral("activeMonthsGroupBox"));
  auto *days = wizard.findChild<QGroupBox *>(QStringLiteral("activeDaysGroupBox"));
  QVERIFY(months != nullptr && days != nullptr);
  QVERIFY(months->isChecked());
  QVERIFY(days->isChecked());
  // Builds the key again at each call, so it reflects the boxes as they are at that moment.
  const auto wordOf = [&wizard] { return wizard.documentKey().document_key_security_descriptor().active(); };

  // March is switched off on its own first. Checking the group again must then bring it back too,
  // which shows that the group sets all twelve months and does not restore the earlier choice.
  wizard.setField(QStringLiteral("march"), false);
  months->setChecked(false);
  // The mask covers bits 1 to 12, so 0xfffff becomes 0xfe001: the active status and the seven days
  // are left alone.
  QCOMPARE(wordOf(), AllActiveBits & ~(0xfffu << 1));
  months->setChecked(true);
  QCOMPARE(wordOf(), AllActiveBits);

  wizard.setField(QStringLiteral("tuesday"), false);
  // One missing day leaves the group checked; the group goes off only when it is unchecked itself.
  QVERIFY(days->isChecked());
  QCOMPARE(wordOf(), AllActiveBits & ~(1u << 15));
  days->setChecked(false);
  // The mask covers bits 13 to 19, which leaves 0x01fff: the active status and all twelve months.
  QCOMPARE(wordOf(), AllActiveBits & ~(0x7fu << 13));
}

void TestCreateKeyWizards::activeStatusLogo() {
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  QWizardPage *status = wizard.page(3);
  // Compares images, as QPixmap has no equality operator. The page is asked again on each call, so
  // the change is seen right after the field is set.
  const auto logoIs = [status](const char *path) {
    return status->pixmap(QWizard::LogoPixmap).toImage() == QPixmap(QString::fromLatin1(path)).toImage();
  };
  // Without this check a missing resource would go unnoticed: both pixmaps would be null, and two
  // null images count as equal.
  QVERIFY(!QPixmap(QStringLiteral(":icons/32x32/key_play.png")).isNull());
  QVERIFY(logoIs(":icons/32x32/key_play.png"));
  wizard.setField(QStringLiteral("active"), false);
  QVERIFY(logoIs(":icons/32x32/key_stop.png"));
  // The months and days stay as they were.
  QCOMPARE(wizard.documentKey().document_key_security_descriptor().active(), AllActiveBits & ~1u);
  wizard.setField(QStringLiteral("active"), true);
  QVERIFY(logoIs(":icons/32x32/key_play.png"));
}

// The last column tells whether the hours are accepted at all. In the refused rows the expected
// texts are empty because the fields are never written and unset strings read as empty.
void TestCreateKeyWizards::hours_data() {
  QTest::addColumn<bool>("restricted");
  QTest::addColumn<QTime>("from");
  QTest::addColumn<QTime>("to");
  QTest::addColumn<QString>("region");
  QTest::addColumn<QString>("activeFrom");
  QTest::addColumn<QString>("activeTo");
  QTest::addColumn<QString>("activeRegion");
  QTest::addColumn<bool>("written");
  const QString zone = QStringLiteral("Europe/Berlin");
  QTest::newRow("restricted") << true << QTime(8, 0) << QTime(17, 0) << zone << "08:00:00"
                              << "17:00:00" << zone << true;
  // The times and the region are filled in but must be ignored: with the restriction off, the key
  // gets midnight to midnight and no region.
  QTest::newRow("unrestricted") << false << QTime(8, 0) << QTime(17, 0) << zone << "00:00:00"
                                << "00:00:00" << QString() << true;
  // Restricted hours that are no window are refused, never written as unrestricted.
  QTest::newRow("from after to") << true << QTime(17, 0) << QTime(8, 0) << zone << ""
                                 << "" << QString() << false;
  // The From time must be strictly earlier, so a window of no length is refused just like a
  // reversed one.
  QTest::newRow("equal times") << true << QTime(8, 0) << QTime(8, 0) << zone << ""
                               << "" << QString() << false;
  QTest::newRow("invalid time") << true << QTime() << QTime(17, 0) << zone << ""
                                << "" << QString() << false;
  QTest::newRow("no region") << true << QTime(8, 0) << QTime(17, 0) << QString() << ""
                             << "" << QString() << false;
}

// Calls the key step directly on a wizard made of plain values, then asks the check that runs
// before finishing about the same values. The two have to agree: hours that cannot be written must
// also be stopped, with one message to the user.
void TestCreateKeyWizards::hours() {
  QFETCH(bool, restricted);
  QFETCH(QTime, from);
  QFETCH(QTime, to);
  QFETCH(QString, region);
  QFETCH(QString, activeFrom);
  QFETCH(QString, activeTo);
  QFETCH(QString, activeRegion);
  QFETCH(bool, written);
  QWizard wizard;
  // Given to the wizard in addPage(), which takes ownership, so it is not deleted here.
  auto *page = new FieldPage;
  page->add(QStringLiteral("restrictedHours"), restricted);
  page->add(QStringLiteral("fromTime"), from);
  page->add(QStringLiteral("toTime"), to);
  page->add(QStringLiteral("region"), region);
  // The activity step works with these names as well. QWizard warns and returns an invalid value
  // for a field nobody registered, so all of them are supplied, switched on.
  for (const char *name : KeyTemplateFields::activeFields())
    page->add(QString::fromLatin1(name), true);
  wizard.addPage(page);
  DocumentKey key;
  // Writes into the key it is given, so the results are read from that key afterwards.
  DocumentKeyWriter writer(key);
  QCOMPARE(KeyTemplateFields::writeActivity(wizard, writer), written);
  const SecurityDescriptor &descriptor = key.document_key_security_descriptor();
  // A refused window must leave the From time unset. An empty or midnight value there could be
  // taken for unrestricted hours.
  QCOMPARE(descriptor.has_active_from(), written);
  QCOMPARE(QString::fromStdString(descriptor.active_from()), activeFrom);
  QCOMPARE(QString::fromStdString(descriptor.active_to()), activeTo);
  QCOMPARE(QString::fromStdString(descriptor.active_region()), activeRegion);

  // Before finishing, the wizard tells the user and stays.
  QCOMPARE(KeyTemplateFields::hoursCanBeKept(wizard), written);
  // An accepted window must pass silently; a refused one gives exactly one message.
  QCOMPARE(Prompter::prompts().size(), written ? 0 : 1);
  if (!written)
    QCOMPARE(Prompter::prompts().first().text,
             QStringLiteral("The active hours are not a valid window (a From time before the To time, in a region), so "
                            "the key cannot be made. Please go back and correct them."));
}

// The unit is the index in the combo box: 0 counts minutes and 1 counts hours. 90 minutes are 90 *
// 60 = 5400 seconds, and 90 hours are 90 * 3600 = 324000.
void TestCreateKeyWizards::sessionDuration_data() {
  QTest::addColumn<bool>("restricted");
  QTest::addColumn<int>("value");
  QTest::addColumn<int>("unit");
  QTest::addColumn<std::uint32_t>("seconds");
  QTest::newRow("90 minutes") << true << 90 << 0 << 5400u;
  QTest::newRow("90 hours") << true << 90 << 1 << 324000u;
  // The number and unit stay filled in, but with the restriction off the result is 0, which means
  // no limit.
  QTest::newRow("not restricted") << false << 90 << 1 << 0u;
}

void TestCreateKeyWizards::sessionDuration() {
  QFETCH(bool, restricted);
  QFETCH(int, value);
  QFETCH(int, unit);
  QFETCH(std::uint32_t, seconds);
  CreateFolderKeyWizard wizard(FolderId, QStringLiteral("Projects"));
  wizard.setField(QStringLiteral("restrictedDuration"), restricted);
  wizard.setField(QStringLiteral("durationSpinBox"), value);
  wizard.setField(QStringLiteral("durationComboBox"), unit);
  // Shows that the spin box accepted the value. A smaller maximum would cut it down, and the wrong
  // number of seconds would then look like a fault in the calculation.
  QCOMPARE(wizard.field(QStringLiteral("durationSpinBox")).toInt(), value);
  QCOMPARE(wizard.folderKey().folder_key_security_descriptor().session_duration(), seconds);
}

void TestCreateKeyWizards::zeroSessionDuration() {
  // The page's spin box starts at 1; a restricted duration of 0 still means no limit.
  QWizard wizard;
  auto *page = new FieldPage;
  page->add(QStringLiteral("restrictedDuration"), true);
  // Plain holders are used here to get a 0 past the range of the real spin box. With the unit set
  // to hours, 0 * 3600 is 0, the same value an unrestricted key carries.
  page->add(QStringLiteral("durationSpinBox"), 0u);
  page->add(QStringLiteral("durationComboBox"), 1u);
  wizard.addPage(page);
  QCOMPARE(KeyTemplateFields::sessionDuration(wizard), 0u);
}

// Switches between the two version choices and checks the revision that the key takes from them.
// The revisions are set before the wizard is built, and the case without any uses a second wizard.
void TestCreateKeyWizards::revision() {
  m_directory.revisions = {"2024-03-02 09:30:00.123456789012", "2024-02-01 08:00:00.000000000000"};
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  wizard.setField(QStringLiteral("previousVersion"), true);
  QVERIFY(!wizard.field(QStringLiteral("currentVersion")).toBool());
  // No revision is picked, so the first one counts. Its start time goes into the key with all
  // twelve decimals; only the summary shows it shortened.
  QCOMPARE(wizard.documentKey().document_key_document_revision(), m_directory.revisions.front());

  wizard.setField(QStringLiteral("currentVersion"), true);
  QCOMPARE(wizard.documentKey().document_key_document_revision(), std::string(OpenEnd));

  // A document without earlier revisions stays on the current version.
  m_directory.revisions.clear();
  CreateDocumentKeyWizard unrevised(DocumentId, QStringLiteral("Plan"));
  unrevised.setField(QStringLiteral("previousVersion"), true);
  QCOMPARE(unrevised.documentKey().document_key_document_revision(), std::string(OpenEnd));
}

void TestCreateKeyWizards::passcode() {
  const Cryptographer *cryptographer = ::cryptographer();
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  wizard.setField(QStringLiteral("passcode"), QStringLiteral("2468"));
  // Typing a passcode is not enough: until the page marks it as valid, the key is built as if
  // there were none.
  QCOMPARE(wizard.documentKey().document_key_security_descriptor().password(), std::string());

  wizard.setField(QStringLiteral("passcodeIsValid"), true);
  // Kept in a variable so that the checks below all look at one and the same verifier, and not at
  // one made anew by each call.
  const std::string verifier = wizard.documentKey().document_key_security_descriptor().password();
  QCOMPARE(verifier.size(), std::size_t{64});
  // The passcode itself must not appear anywhere in what is stored in the key.
  QVERIFY(verifier.find("2468") == std::string::npos);
  // The check takes the digest of the passcode and not the passcode, so a comparison needs both
  // steps. The line below uses a passcode that differs in its last digit to show that a wrong one
  // is turned down.
  QVERIFY(cryptographer->checkVerifier(cryptographer->passwordDigest("2468"), verifier));
  QVERIFY(!cryptographer->checkVerifier(cryptographer->passwordDigest("2469"), verifier));

  CreateFolderKeyWizard folder(FolderId, QStringLiteral("Projects"));
  folder.setField(QStringLiteral("passcode"), QStringLiteral("13"));
  folder.setField(QStringLiteral("passcodeIsValid"), true);
  QVERIFY(cryptographer->checkVerifier(cryptographer->passwordDigest("13"),
                                       folder.folderKey().folder_key_security_descriptor().password()));
}

void TestCreateKeyWizards::passcodeWithoutDigestSuffix() {
  // A client without its digest suffix cannot make the verifier: no key is made rather than
  // a key without the passcode the user chose.
  ACE_Singleton<Cryptographer, ACE_Null_Mutex>::close();
  // Built after the singleton was closed, so the Cryptographer it uses is a new one that was never
  // given the suffix.
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  wizard.selectDocumentKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
  // The same wizard gives a key as long as no passcode is chosen. This ties the empty result below
  // to the passcode and not to the missing suffix alone.
  QCOMPARE(wizard.documentKeys().size(), std::size_t{1});
  wizard.setField(QStringLiteral("passcode"), QStringLiteral("2468"));
  wizard.setField(QStringLiteral("passcodeIsValid"), true);
  QVERIFY(wizard.documentKeys().empty());
  // The template is still returned, only without a verifier. A caller cannot learn from it that
  // the passcode failed; the empty list from documentKeys() is the sign.
  QCOMPARE(wizard.documentKey().document_key_security_descriptor().password(), std::string());

  CreateFolderKeyWizard folder(FolderId, QStringLiteral("Projects"));
  folder.selectFolderKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
  folder.setField(QStringLiteral("passcode"), QStringLiteral("2468"));
  folder.setField(QStringLiteral("passcodeIsValid"), true);
  QVERIFY(folder.folderKeys().empty());
}

void TestCreateKeyWizards::finishNeedsAPasscodeThatCanBeKept_data() {
  QTest::addColumn<bool>("folderKind");
  QTest::addColumn<bool>("digestSuffix");  // this computer can turn a passcode into its verifier
  QTest::addColumn<bool>("finished");
  // Two kinds of key, each with and without the suffix, give four rows. The expected result
  // follows the suffix alone.
  for (bool folderKind : {false, true}) {
    const char *kind = folderKind ? "folder key" : "document key";
    QTest::addRow("%s, verifier made", kind) << folderKind << true << true;
    QTest::addRow("%s, verifier cannot be made", kind) << folderKind << false << false;
  }
}

// Finish with a passcode that cannot be kept: the user is told and the wizard stays open,
// rather than ending as if keys had been made.
void TestCreateKeyWizards::finishNeedsAPasscodeThatCanBeKept() {
  QFETCH(bool, folderKind);
  QFETCH(bool, digestSuffix);
  QFETCH(bool, finished);
  // Held by its base class so that the rest of the test is the same for both kinds. The chosen
  // user has to be added while the pointer still has its own type.
  std::unique_ptr<QWizard> wizard;
  if (folderKind) {
    auto *folder = new CreateFolderKeyWizard(FolderId, QStringLiteral("Projects"));
    folder->selectFolderKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
    wizard.reset(folder);
  } else {
    auto *document = new CreateDocumentKeyWizard(DocumentId, QStringLiteral("Plan"));
    document->selectDocumentKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
    wizard.reset(document);
  }
  goToLastPage(*wizard);
  wizard->setField(QStringLiteral("passcode"), QStringLiteral("2468"));
  wizard->setField(QStringLiteral("passcodeIsValid"), true);
  // Taken away only after all pages have been passed, so the failure can show up nowhere but at
  // Finish.
  if (!digestSuffix)
    ACE_Singleton<Cryptographer, ACE_Null_Mutex>::close();
  // Connected before the click, because the signal is sent while the click is being handled.
  QSignalSpy accepted(wizard.get(), &QDialog::accepted);
  wizard->button(QWizard::FinishButton)->click();

  // A refusal shows in three ways: no accepted signal, a wizard that is still visible and one
  // warning. A wizard that merely closed without keys would fail the second of these.
  QCOMPARE(accepted.count(), finished ? 1 : 0);
  QCOMPARE(wizard->isVisible(), !finished);
  const QStringList warnings = warningTexts();
  QCOMPARE(warnings.size(), finished ? 0 : 1);
  if (!finished)
    QVERIFY2(warnings.first().startsWith(QLatin1String("The passcode cannot be protected")),
             qPrintable(warnings.first()));
}

void TestCreateKeyWizards::keysMadeAtFinishAreHandedOver_data() {
  QTest::addColumn<bool>("folderKind");
  QTest::newRow("document key") << false;
  QTest::newRow("folder key") << true;
}

// The keys are made once, at Finish: the caller that takes them afterwards gets exactly those,
// with the verifier made then, even when a verifier could no longer be made at that point.
void TestCreateKeyWizards::keysMadeAtFinishAreHandedOver() {
  QFETCH(bool, folderKind);
  std::unique_ptr<QWizard> wizard;
  // Hides which kind of key is in use: it asks the wizard for its keys and returns just their
  // verifiers, so the steps below are written once.
  std::function<std::vector<std::string>()> passwords;
  if (folderKind) {
    auto *folder = new CreateFolderKeyWizard(FolderId, QStringLiteral("Projects"));
    folder->selectFolderKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
    // Captures a plain pointer, which stays valid because the unique_ptr that takes the wizard
    // over lives until the end of the test.
    passwords = [folder] {
      std::vector<std::string> out;
      for (const FolderKey &key : folder->folderKeys())
        out.push_back(key.folder_key_security_descriptor().password());
      return out;
    };
    wizard.reset(folder);
  } else {
    auto *document = new CreateDocumentKeyWizard(DocumentId, QStringLiteral("Plan"));
    document->selectDocumentKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
    passwords = [document] {
      std::vector<std::string> out;
      for (const DocumentKey &key : document->documentKeys())
        out.push_back(key.document_key_security_descriptor().password());
      return out;
    };
    wizard.reset(document);
  }
  goToLastPage(*wizard);
  wizard->setField(QStringLiteral("passcode"), QStringLiteral("2468"));
  wizard->setField(QStringLiteral("passcodeIsValid"), true);
  QSignalSpy accepted(wizard.get(), &QDialog::accepted);
  wizard->button(QWizard::FinishButton)->click();
  QCOMPARE(accepted.count(), 1);

  const std::vector<std::string> finished = passwords();
  // One user was chosen, so there is one key. Its verifier is checked against the passcode first;
  // comparing later results with it would mean little if it were wrong already.
  QCOMPARE(finished.size(), std::size_t{1});
  Cryptographer *cryptographer = ::cryptographer();
  QVERIFY(cryptographer->checkVerifier(cryptographer->passwordDigest("2468"), finished.front()));
  {
    // Random numbers fail for as long as this object lives, so a new verifier could not be made
    // inside the block. Getting the same list all the same shows that the finished keys are handed
    // out again and not rebuilt.
    const testsupport::FailingRandom failing;
    QCOMPARE(passwords(), finished);
  }
  // Asked once more after the block, when new verifiers are possible again: the keys still must
  // not change.
  QCOMPARE(passwords(), finished);
  QVERIFY(warningTexts().isEmpty());
}

void TestCreateKeyWizards::documentKeysPerUser() {
  // The name holds a letter of two bytes in UTF-8. It goes in as a QString and must come out in
  // the key as the same bytes, which a conversion to Latin-1 would break.
  CreateDocumentKeyWizard wizard(DocumentId, QString::fromUtf8("Pl\xc3\xa4n"));
  QVERIFY(wizard.documentKeys().empty());
  SelectUsersWidget *users = wizard.selectDocumentKeyUserWizardPage()->selectUsersWidget();
  // Added in the order 202, 200, 201, which differs from the order by name. Keys made in the order
  // of adding would therefore be noticed.
  const std::vector<User> chosen = {makeUser(202, "Clark", "Cid", "C"), makeUser(200, "Adams", "Ann"),
                                    makeUser(201, "Brown", "Ben", "B")};
  for (const User &user : chosen)
    users->addSelectedUser(user);
  wizard.setField(QStringLiteral("permissionPrintDocumentContents"), true);
  wizard.setField(QStringLiteral("passcode"), QStringLiteral("55"));
  wizard.setField(QStringLiteral("passcodeIsValid"), true);

  // The keys follow the chosen list's order (the list keeps its entries sorted by name).
  const QList<QListWidgetItem *> items = wizard.selectDocumentKeyUserWizardPage()->selectedUserItems();
  const std::vector<DocumentKey> keys = wizard.documentKeys();
  QCOMPARE(keys.size(), chosen.size());
  QCOMPARE(items.size(), int(chosen.size()));
  for (std::size_t i = 0; i < keys.size(); ++i) {
    // Takes the user from the list entry itself, so each key is compared with the entry in the
    // same position and not with the order of adding.
    const User user = qvariant_cast<User>(items.at(int(i))->data(UserDataRole));
    QCOMPARE(keys[i].document_key_document_id(), DocumentId);
    QCOMPARE(keys[i].document_key_document_name(), std::string("Pl\xc3\xa4n"));
    QCOMPARE(keys[i].document_key_user_id(), user.user_id());
    QCOMPARE(keys[i].document_key_user_last_name(), user.user_last_name());
    QCOMPARE(keys[i].document_key_user_first_name(), user.user_first_name());
    QCOMPARE(keys[i].document_key_user_middle_name(), user.user_middle_name());
    QCOMPARE(keys[i].document_key_document_revision(), std::string(OpenEnd));
    // One descriptor for all, the same passcode verifier included.
    QCOMPARE(keys[i].document_key_security_descriptor().SerializeAsString(),
             keys[0].document_key_security_descriptor().SerializeAsString());
  }
  QCOMPARE(keys[0].document_key_user_id(), 200u);
  QCOMPARE(keys[2].document_key_user_middle_name(), std::string("C"));
  // Printing is added to the default viewing permission, so the word is 1 + 2048 = 2049.
  QCOMPARE(keys[0].document_key_security_descriptor().permissions(), (1u << 0) | (1u << 11));
  QCOMPARE(keys[0].document_key_security_descriptor().password().size(), std::size_t{64});

  // An entry that does not hold a user gives a key without user.
  wizard.selectDocumentKeyUserWizardPage()->selectedUserItems().at(1)->setData(UserDataRole, QStringLiteral("x"));
  // The wizard was not finished, so the keys are built again and pick up the changed entry. It
  // still gives a key: there are three as before, and only the user fields of the middle one are
  // empty.
  const std::vector<DocumentKey> again = wizard.documentKeys();
  QCOMPARE(again.size(), std::size_t{3});
  QCOMPARE(again[1].document_key_user_id(), 0u);
  QCOMPARE(again[1].document_key_user_last_name(), std::string());
  QCOMPARE(again[1].document_key_document_id(), DocumentId);
}

void TestCreateKeyWizards::folderKeysPerUser() {
  CreateFolderKeyWizard wizard(FolderId, QStringLiteral("Projects"));
  QVERIFY(wizard.folderKeys().empty());
  SelectUsersWidget *users = wizard.selectFolderKeyUserWizardPage()->selectUsersWidget();
  // Added in the reverse order of their names; the keys below must nevertheless start with user
  // 200.
  users->addSelectedUser(makeUser(201, "Brown", "Ben"));
  users->addSelectedUser(makeUser(200, "Adams", "Ann", "A"));
  wizard.setField(QStringLiteral("permissionSearchFolderContents"), true);
  wizard.setField(QStringLiteral("saturday"), false);

  const std::vector<FolderKey> keys = wizard.folderKeys();
  QCOMPARE(keys.size(), std::size_t{2});
  QCOMPARE(keys[0].folder_key_user_id(), 200u);
  QCOMPARE(keys[0].folder_key_user_middle_name(), std::string("A"));
  QCOMPARE(keys[1].folder_key_user_id(), 201u);
  for (const FolderKey &key : keys) {
    QCOMPARE(key.folder_key_folder_id(), FolderId);
    QCOMPARE(key.folder_key_folder_name(), std::string("Projects"));
    // Viewing from the start plus searching, 1 + 64.
    QCOMPARE(key.folder_key_security_descriptor().permissions(), 65u);
    // Saturday is the last of the twenty bits, 19, so the word is 0x7ffff.
    QCOMPARE(key.folder_key_security_descriptor().active(), AllActiveBits & ~(1u << 19));
    QCOMPARE(key.folder_key_security_descriptor().active_from(), std::string("00:00:00"));
  }
}

void TestCreateKeyWizards::userPageExclusions_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<bool>("garbled");
  QTest::addColumn<QString>("condition");
  QTest::addColumn<QStringList>("offered");  // last names
  // The 7 here and the 9 in the folder condition are the id constants from the top, written out.
  // The whole text is compared, so a changed id or table name must be changed here too.
  const QString documentCondition = QStringLiteral(
      "(user_id IN (SELECT document_key_user_id FROM vorn_document_key WHERE document_key_document_id = 7))");
  const QString folderCondition =
      QStringLiteral("(user_id IN (SELECT folder_key_user_id FROM vorn_folder_key WHERE folder_key_folder_id = 9))");
  // Adams and Brown hold a key already and the signed-in user is left out as well, which leaves
  // one of the four members.
  QTest::newRow("document") << false << false << documentCondition << QStringList{"Clark"};
  QTest::newRow("folder") << true << false << folderCondition << QStringList{"Clark"};
  // Without the key holders' ids the page says so, and nobody can be chosen: a holder offered
  // again would have the new key refused.
  QTest::newRow("unreadable reply") << false << true << documentCondition << QStringList{"Adams", "Brown", "Clark"};
  QTest::newRow("read lost") << false << true << documentCondition << QStringList{"Adams", "Brown", "Clark"};
}

void TestCreateKeyWizards::userPageExclusions() {
  QFETCH(bool, folder);
  QFETCH(bool, garbled);
  QFETCH(QString, condition);
  QFETCH(QStringList, offered);
  m_directory.keyHolders = {makeUser(200, "Adams", "Ann"), makeUser(201, "Brown", "Ben")};
  // Both failing rows set the same flag in the data, and the row's name decides which failure is
  // used. Renaming such a row without changing this line would turn its failure off.
  m_directory.garbleKeyHolders = garbled && QByteArray(QTest::currentDataTag()) == "unreadable reply";
  m_directory.loseKeyHolders = garbled && QByteArray(QTest::currentDataTag()) == "read lost";
  std::unique_ptr<QWizard> wizard;
  if (folder)
    wizard = std::make_unique<CreateFolderKeyWizard>(FolderId, QStringLiteral("Projects"));
  else
    wizard = std::make_unique<CreateDocumentKeyWizard>(DocumentId, QStringLiteral("Plan"));

  // The holders are asked for while the wizard is built, once, before any page is shown.
  QCOMPARE(m_directory.keyHolderSelects.size(), std::size_t{1});
  const SelectUserRequest &select = m_directory.keyHolderSelects.front();
  QCOMPARE(select.table_name_size(), 1);
  QCOMPARE(select.table_name(0), std::string("vorn_user"));
  QCOMPARE(QString::fromStdString(select.sql_clauses().where_clause(0)), condition);
  QCOMPARE(select.sql_clauses().order_by_clause(0), std::string("user_last_name"));
  QCOMPARE(m_server->requests().front().minorOpcode, int{common::NoOp});

  // The home groups are listed already; including the group's members offers only the others.
  auto *groups = wizard->findChild<QListWidget *>(QStringLiteral("userGroupsListWidget"));
  QCOMPARE(groups->count(), 1);
  auto *includeAll = wizard->findChild<QPushButton *>(QStringLiteral("includeAllButton"));
  QVERIFY(includeAll->isEnabled());
  includeAll->click();
  auto *unselected = wizard->findChild<QListWidget *>(QStringLiteral("unselectedUsersListWidget"));
  QStringList shown;
  for (int row = 0; row < unselected->count(); ++row)
    shown << unselected->item(row)->text();
  // The lengths are compared first, so the loop below cannot run past the end of the expected
  // names.
  QCOMPARE(shown.size(), offered.size());
  for (int row = 0; row < shown.size(); ++row)
    QVERIFY2(shown[row].contains(offered[row]), qPrintable(shown.join(QLatin1Char('|'))));

  // Unread holders are told on the page, which then lets nobody be chosen.
  QWizardPage *page = wizard->page(wizard->pageIds().first());
  // The user page has a different id in each wizard, so it is looked up by type. The first page
  // serves only as a starting value that is not null.
  for (QWizardPage *each : wizard->findChildren<QWizardPage *>())
    if (qobject_cast<SelectDocumentKeyUserWizardPage *>(each) || qobject_cast<SelectFolderKeyUserWizardPage *>(each))
      page = each;
  QCOMPARE(page->subTitle().startsWith(QStringLiteral("The users who already hold such a key could not be read")),
           garbled);
  // Tries to choose everybody on offer. In the failing rows the page must stay incomplete in spite
  // of it, so the wizard cannot be finished with a user who might hold a key already.
  wizard->findChild<QPushButton *>(QStringLiteral("addAllButton"))->click();
  QCOMPARE(page->isComplete(), !garbled);
}

void TestCreateKeyWizards::userPageCompleteness() {
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  SelectDocumentKeyUserWizardPage *page = wizard.selectDocumentKeyUserWizardPage();
  // QWizard updates its Next button when this signal arrives. A page that changed its answer
  // without sending it would leave the button in its old state.
  QSignalSpy changes(page, &QWizardPage::completeChanged);
  QVERIFY(!page->isComplete());

  wizard.findChild<QPushButton *>(QStringLiteral("includeAllButton"))->click();
  auto *addAll = wizard.findChild<QPushButton *>(QStringLiteral("addAllButton"));
  QVERIFY(addAll->isEnabled());
  addAll->click();
  QVERIFY(page->isComplete());
  QVERIFY(!changes.isEmpty());
  // Three of the four members, as the signed-in user is not offered.
  QCOMPARE(page->selectedUserItems().size(), 3);

  // Emptied so that the check after the removal counts only the signals which the removal caused.
  changes.clear();
  auto *removeAll = wizard.findChild<QPushButton *>(QStringLiteral("removeAllButton"));
  QVERIFY(removeAll->isEnabled());
  removeAll->click();
  QVERIFY(!page->isComplete());
  QVERIFY(!changes.isEmpty());

  // A user put in by the caller before the run makes the folder page complete from the start.
  CreateFolderKeyWizard folder(FolderId, QStringLiteral("Projects"));
  folder.selectFolderKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(201, "Brown", "Ben"));
  QVERIFY(folder.selectFolderKeyUserWizardPage()->isComplete());
}

void TestCreateKeyWizards::finishAvailability() {
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  wizard.show();
  // Stops on the user page with nobody chosen yet. The limit of 10 is exactly the number of steps
  // from page 0 to page 10.
  for (int step = 0; step < 10 && wizard.currentId() < 10; ++step)
    wizard.next();
  QCOMPARE(wizard.currentId(), 10);
  QVERIFY(!wizard.button(QWizard::NextButton)->isEnabled());
  wizard.selectDocumentKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
  // The button must follow at once when a user is added from code, without a click on the page.
  QVERIFY(wizard.button(QWizard::NextButton)->isEnabled());
  wizard.next();
  QCOMPARE(wizard.currentId(), 11);
  QVERIFY(wizard.button(QWizard::FinishButton)->isVisible());
  QVERIFY(wizard.button(QWizard::FinishButton)->isEnabled());
  // Going Back over every page keeps the choices made on them.
  const QVariantMap choices = {{"permissionPrintDocumentContents", true},
                               {"permissionViewDocumentContents", false},
                               {"active", false},
                               {"may", false},
                               {"tuesday", false}};
  // The fields can be set from the last page, as they belong to the wizard and not to the page
  // that is showing. All of these values differ from the ones a new wizard starts with, so a reset
  // would be seen.
  for (auto choice = choices.cbegin(); choice != choices.cend(); ++choice)
    wizard.setField(choice.key(), choice.value());
  // By default QWizard resets the fields of a page when the user goes back from it, through
  // cleanupPage(). The wizards must not do this, or a look at an earlier page would lose the
  // choices made since.
  for (int step = 0; step < 12 && wizard.currentId() > 0; ++step)
    wizard.back();
  QCOMPARE(wizard.currentId(), 0);
  for (auto choice = choices.cbegin(); choice != choices.cend(); ++choice)
    QCOMPARE(wizard.field(choice.key()), choice.value());
  QCOMPARE(wizard.selectDocumentKeyUserWizardPage()->selectedUserItems().size(), 1);

  CreateFolderKeyWizard folder(FolderId, QStringLiteral("Projects"));
  folder.selectFolderKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
  goToLastPage(folder);
  QCOMPARE(folder.currentId(), 10);
  QVERIFY(folder.button(QWizard::FinishButton)->isEnabled());
}

// The first column is set on the wizard before it runs. The second lists pieces that must appear
// in the summary in this order, though other text may stand between them, so a row names only what
// it is about.
void TestCreateKeyWizards::documentSummary_data() {
  QTest::addColumn<QVariantMap>("fields");
  QTest::addColumn<QStringList>("expected");  // summary pieces, in order
  const QString view = QStringLiteral("<li>Allow the contents of the document to be viewed</li>");
  QTest::newRow("view and print") << QVariantMap{{"permissionPrintDocumentContents", true}}
                                  << QStringList{"The document key will have the following permissions "
                                                 "associated with it: <ul>",
                                                 view, "<li>Allow the contents of the document to be printed</li>"};
  // The update permission has the lower bit but is listed after the export: the order of the
  // summary is its own and not that of the bits.
  QTest::newRow("export before update")
      << QVariantMap{{"permissionUpdateDocument", true},
                     {"permissionExportDocumentContentsToPdfFile", true},
                     {"permissionViewDocumentContents", false}}
      << QStringList{"<li>Allow the contents of the document to be exported to a PDF file</li>",
                     "<li>Allow the contents of the document to be updated</li>"};
  QTest::newRow("no permission") << QVariantMap{{"permissionViewDocumentContents", false}}
                                 << QStringList{"The document key does not have any permissions associated with it."};
  QTest::newRow("inactive") << QVariantMap{{"active", false}}
                            << QStringList{"The document key will not have an active status."};
  // Switches the months off one by one, without the group box. The summary then says so in a
  // sentence instead of showing an empty list, and goes on to the days as usual.
  QVariantMap noMonth;
  for (const char *month : {"january", "february", "march", "april", "may", "june", "july", "august", "september",
                            "october", "november", "december"})
    noMonth.insert(QString::fromLatin1(month), false);
  QTest::newRow("no month") << noMonth
                            << QStringList{"The document key will not be active during any months.",
                                           "The document key will be active on the following days:"};
  QVariantMap sundayMonday;
  for (const char *day : {"tuesday", "wednesday", "thursday", "friday", "saturday"})
    sundayMonday.insert(QString::fromLatin1(day), false);
  // Sunday has the lowest bit of the days, yet it must come last in the text.
  QTest::newRow("monday before sunday") << sundayMonday << QStringList{"<li>Monday</li>", "<li>Sunday</li>"};
  const QDate today = Today;
  // The real hours page is used here, and these rows give its fields a full date and time; only
  // the time of day shows up in the text.
  QTest::newRow("hours") << QVariantMap{{"restrictedHours", true},
                                        {"fromTime", QDateTime(today, QTime(9, 30))},
                                        {"toTime", QDateTime(today, QTime(18, 45))}}
                         << QStringList{"The document key will be active during the time interval from 9:30 AM to "
                                        "6:45 PM."};
  // The summary tells the hours the key is written with: a window that ends where it starts
  // gives none.
  QTest::newRow("hours ending where they start")
      << QVariantMap{{"restrictedHours", true},
                     {"fromTime", QDateTime(today, QTime(9, 30))},
                     {"toTime", QDateTime(today, QTime(9, 30))}}
      << QStringList{"The document key will not be restricted to a time interval during the day."};
  // The unit index 1 means hours. The wording stays in the plural even for a single hour.
  QTest::newRow("one hour") << QVariantMap{{"restrictedDuration", true},
                                           {"durationSpinBox", 1},
                                           {"durationComboBox", 1}}
                            << QStringList{"The document key will have a session duration of 1 hours."};
  // The unit is not set, so this also shows that a new wizard counts in minutes.
  QTest::newRow("minutes") << QVariantMap{{"restrictedDuration", true}, {"durationSpinBox", 45}}
                           << QStringList{"The document key will have a session duration of 45 minutes."};
  QTest::newRow("passcode") << QVariantMap{{"passcode", "12"}, {"passcodeIsValid", true}}
                            << QStringList{"The document key has a passcode that has been entered and validated."};
}

void TestCreateKeyWizards::documentSummary() {
  QFETCH(QVariantMap, fields);
  QFETCH(QStringList, expected);
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  wizard.selectDocumentKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
  // A region to choose (no time-zone database is loaded here): hours need one to be written.
  auto *regions = wizard.findChild<QComboBox *>(QStringLiteral("regionComboBox"));
  QVERIFY(regions != nullptr);
  // Added only to an empty list, so the test also works where the page did find regions of its
  // own.
  if (regions->count() == 0)
    regions->addItem(QStringLiteral("Europe/Berlin"));
  // Twice, as the hours page keeps the from time at or before the to time.
  for (int pass = 0; pass < 2; ++pass) {
    // A QVariantMap is walked in the order of its keys, so fromTime is set before toTime. On the
    // first pass the old To time may still push it back; on the second the new To time is in place
    // and the From time can stay.
    for (auto field = fields.cbegin(); field != fields.cend(); ++field)
      wizard.setField(field.key(), field.value());
  }
  goToLastPage(wizard);
  const QString summary = summaryText(wizard);
  int from = 0;
  for (const QString &piece : expected) {
    // The search starts just after the beginning of the previous match, which enforces the order
    // of the pieces. Both sides are plain text, so the tags in the data serve only to keep it
    // readable.
    const int at = summary.indexOf(plainText(piece).trimmed(), from);
    QVERIFY2(at >= 0, qPrintable(piece + QStringLiteral(" in ") + summary));
    from = at + 1;
  }
}

// Compares the complete text, so a sentence that is added, lost or moved is noticed here even when
// the single pieces of documentSummary() are all still found.
void TestCreateKeyWizards::documentSummaryWhole() {
  m_directory.revisions = {"2024-03-02 09:30:00.123456789012"};
  CreateDocumentKeyWizard wizard(DocumentId, QStringLiteral("Plan"));
  wizard.selectDocumentKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann", "A"));
  // There is no February 29 in between, so 365 days lead to May 1, 2027, the date written out in
  // the expected text.
  const QDate expiry = Today.addDays(365);
  wizard.setField(QStringLiteral("expirationDateCalendar"), expiry);
  goToLastPage(wizard);

  const QString months = QStringLiteral(
      "<li>January</li><li>February</li><li>March</li><li>April</li><li>May</li><li>June</li><li>July</li>"
      "<li>August</li><li>September</li><li>October</li><li>November</li><li>December</li>");
  const QString days = QStringLiteral(
      "<li>Monday</li><li>Tuesday</li><li>Wednesday</li><li>Thursday</li><li>Friday</li><li>Saturday</li>"
      "<li>Sunday</li>");
  // Everything after the permissions. It is the same for both versions of the document, so the two
  // comparisons below differ in their first sentence only.
  const QString tail =
      QStringLiteral("The document key will have an active status.<br /><br />"
                     "The document key will be active during the following months:<ul>") +
      months + QStringLiteral("</ul>The document key will be active on the following days:<ul>") + days +
      QStringLiteral("</ul>The document key will not be restricted to a time interval during the day.<br />"
                     "The document key will not have a session duration associated with it.<br />"
                     "The document key's expiration date will be %1, in 365 days.<br />"
                     "The document key will not have a passcode.<br />"
                     "A document key with these selections will be created for each of the following users:<ul>"
                     "<li>Adams, Ann A</li></ul>")
          .arg(QStringLiteral("Saturday, May 1, 2027"));
  const QString permissions =
      QStringLiteral("The document key will have the following permissions associated with it: <ul>"
                     "<li>Allow the contents of the document to be viewed</li></ul>");
  QCOMPARE(summaryText(wizard),
           plainText(QStringLiteral("The document key will access the current version of the document.<br /><br/>") +
                     permissions + tail));

  // Back to the version page, choose the earlier revision, and forward again: the summary
  // follows.
  while (wizard.currentId() > 1)
    wizard.back();
  wizard.setField(QStringLiteral("previousVersion"), true);
  // Already visible, so the wizard is not restarted and goes on from the version page. The text
  // has to be made again on the way, or it would still speak of the current version.
  goToLastPage(wizard);
  // The revision is stored with twelve decimals but shown with six: .123456789012 becomes .123456.
  QCOMPARE(summaryText(wizard),
           plainText(QStringLiteral("The document key will access version <u>2024-03-02 09:30:00.123456</u> of "
                                    "the document.<br /><br/>") +
                     permissions + tail));
}

void TestCreateKeyWizards::folderSummaryPermissions_data() {
  QTest::addColumn<bool>("view");
  QTest::addColumn<bool>("search");
  QTest::addColumn<QString>("expected");
  QTest::newRow("search only") << false << true
                               << "The folder key will have the following permissions associated with it:<ul>"
                                  "<li>Allow the contents of the folder to be searched</li></ul>";
  QTest::newRow("both") << true << true
                        << "The folder key will have the following permissions associated with it:<ul>"
                           "<li>Allow the contents of the folder to be viewed</li>"
                           "<li>Allow the contents of the folder to be searched</li></ul>";
  // Without any permission there is no list but a warning in red. The colour is lost in the plain
  // text, so the test checks the words alone.
  QTest::newRow("neither") << false << false
                           << "<FONT COLOR=\"RED\">The folder key does not have any permissions associated with "
                              "it.</FONT><br />";
}

void TestCreateKeyWizards::folderSummaryPermissions() {
  QFETCH(bool, view);
  QFETCH(bool, search);
  QFETCH(QString, expected);
  CreateFolderKeyWizard wizard(FolderId, QStringLiteral("Projects"));
  wizard.selectFolderKeyUserWizardPage()->selectUsersWidget()->addSelectedUser(makeUser(200, "Adams", "Ann"));
  wizard.setField(QStringLiteral("permissionViewFolderContents"), view);
  wizard.setField(QStringLiteral("permissionSearchFolderContents"), search);
  goToLastPage(wizard);
  const QString summary = summaryText(wizard);
  // The sentence on the active status is appended to the expected text, so nothing else, such as a
  // further permission, can stand between the two.
  QVERIFY2(summary.startsWith(plainText(expected + QStringLiteral("The folder key will have an active status."))),
           qPrintable(summary));
}

void TestCreateKeyWizards::summaryUsersAndDates() {
  // The helpers are called without a wizard and get their wording through this function. The
  // translation context decides whether the sentences speak of a document key or a folder key.
  const KeySummary::Text text = [](const char *key) {
    return QCoreApplication::translate("CreateDocumentKeyConfirmationWizardPage", key);
  };
  QListWidget list;
  // An empty selection gives a message in red instead of an introduction followed by an empty
  // list.
  QCOMPARE(KeySummary::users({}, text),
           QStringLiteral("<FONT COLOR=\"RED\">No users have been selected.</FONT><br />"));
  // Created with the list as parent, so the list deletes the entry.
  auto *plain = new QListWidgetItem(&list);
  plain->setData(UserDataRole, QVariant::fromValue(makeUser(1, "L", "F")));
  auto *marked = new QListWidgetItem(&list);
  marked->setData(UserDataRole, QVariant::fromValue(makeUser(2, "<b>L</b>", "F", "M")));
  // Two details of the names: the space after the first name stays when there is no middle name,
  // and angle brackets in a name are escaped, since it would otherwise be taken as markup of the
  // summary.
  QCOMPARE(KeySummary::users({plain, marked}, text),
           QStringLiteral("A document key with these selections will be created for each of the following users:<ul>"
                          "<li>L, F </li><li>&lt;b&gt;L&lt;/b&gt;, F M</li></ul>"));

  // A key that expires on the current day is pointed out in red; the later and the earlier date
  // below are plain text.
  QCOMPARE(KeySummary::expiration(Today, text),
           QStringLiteral("<FONT COLOR=\"RED\">The document key's expiration date will be Friday, May 1, 2026, "
                          "today.</FONT><br />"));
  QCOMPARE(KeySummary::expiration(QDate(2026, 5, 2), text),
           QStringLiteral("The document key's expiration date will be Saturday, May 2, 2026, tomorrow.<br />"));
  // From May 1 back to April 28 is three days, and a past date uses the same wording as a future
  // one, with a negative number.
  QCOMPARE(KeySummary::expiration(QDate(2026, 4, 28), text),
           QStringLiteral("The document key's expiration date will be Tuesday, April 28, 2026, in -3 days.<br />"));
}

// Creates the QApplication which the widgets need, then runs the tests. The moc output is included
// below because classes with Q_OBJECT are defined in this source and not in a header.
QTEST_MAIN(TestCreateKeyWizards)
#include "tst_createkeywizards.moc"
