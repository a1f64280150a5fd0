// The message reader window: the select of the keys to the attached documents, the header
// (author, other recipients, subject, reply buttons), the key list and its refresh on key
// updates, replying and forwarding with the editor opened on the reply, opening an attachment
// through its key, the filter boxes and the audit requests. The window's direct selects
// (recipients, chain, keys) are answered in-process; the bus is a spy on deliverRequest that
// hands replies back as the executive would.

#include "core/cannedrequests.h"
#include "core/clock.h"
#include "network/cryptographer.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "view/messagereaderview.h"
#include "view/writereadback.h"
#include "gui/lib/settings.h"
#include "core/messagerequests.h"
#include "gui/lib/prompter.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textreader.h"
#include "drawnplaces.h"
#include "writtenorder.h"

#include "insertmessagereply.pb.h"
#include "insertmessagerequest.pb.h"
#include "logeventcopymessagetoclipboardrequest.pb.h"
#include "logeventexportmessagetopdffilerequest.pb.h"
#include "logeventexportmessagetotextfilerequest.pb.h"
#include "logeventprintmessagerequest.pb.h"
#include "openmessagerequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectmessagereply.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QCursor>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// The fixture's logged-on user: init() registers this id in the registry, so the keys belong to
// it, replies are authored by it, and the recipient selects leave it out when they carry the
// clause "user_id <> 100001".
constexpr std::uint32_t Me = 100001;
constexpr std::uint32_t Author = 100002;
// The message on show. Its parent id is 69, the id earlierMessage() uses, so the two make one
// chain; replies built by the window are expected to name 70 as their parent.
constexpr std::uint32_t MessageId = 70;

// Whether a message select is the read of an author's highest message id.
bool isHighestIdRead(const std::string &body) {
  // Two kinds of read arrive under the same SelectMessage opcode: the bound taken before an insert
  // goes out, and the search for a stored message after a lost reply. The requested column tells
  // them apart. A body that does not parse counts as the second kind.
  vorn::SelectMessageRequest select;
  return select.ParseFromString(body) && select.message_columns().message_id() == "MAX(message_id)";
}
// Bits 0 to 19 set. With every one of them on, a key passes its activity check at the fixed time;
// the "inactive key" row clears bit 0 alone and expects the refusal ConditionKeyNotActive.
constexpr std::uint32_t AllActiveBits = 0xFFFFF;

// View, and copy, export to text and PDF, print.
constexpr std::uint32_t ViewAndUse = 0x79;
// Bits 8, 9 and 10, which header_data() takes one by one: 0x100 enables the reply, 0x200 the reply
// to all, 0x400 the forward. None implies another, so a case that needs the buttons has to add
// this to ViewAndUse (bits 0 and 3 to 6).
constexpr std::uint32_t ReplyBits = 0x700;

// The subject ends in a two-byte UTF-8 letter, so each check on a title, a line edit or a reply's
// subject also checks that the text is decoded from and encoded to UTF-8. The caller chooses the
// permissions, since buttons, actions and filters depend on them.
vorn::Message shownMessage(std::uint32_t permissions) {
  vorn::Message m;
  m.set_message_id(MessageId);
  m.set_message_user_id(Author);
  m.set_message_user_first_name("Bob");
  m.set_message_user_middle_name("B");
  m.set_message_user_last_name("Baker");
  m.set_message_parent_id(69);
  m.set_message_subject("Budget \xc3\xbc");
  m.set_message_body("<p>Own body</p>");
  m.set_message_creation_date("2026-01-02 03:04:05.000000000000");
  m.set_message_modification_date("1753-01-01 00:00:00.000000000000");
  m.mutable_message_security_descriptor()->set_permissions(permissions);
  return m;
}

// The parent of shownMessage(), used as the rest of the chain. Its permissions matter apart from
// those of the shown message: with 0x1 it is dropped from the page as soon as a filter box is
// checked, with ViewAndUse it stays.
vorn::Message earlierMessage(std::uint32_t permissions) {
  vorn::Message m;
  m.set_message_id(69);
  m.set_message_user_first_name("Ann");
  m.set_message_user_last_name("Able");
  m.set_message_subject("Earlier");
  m.set_message_body("<p>Earlier body</p>");
  m.mutable_message_security_descriptor()->set_permissions(permissions);
  return m;
}

User user(std::uint32_t id, const char *first, const char *last) {
  User u;
  u.set_user_id(id);
  u.set_user_first_name(first);
  u.set_user_last_name(last);
  return u;
}

// Builds a key that passes the opening checks unless a case spoils it: the active bits are set, it
// carries no password, and it expires in 2030, after the fixed clock's June 2026. Bit 0 of the
// properties marks the key as not opened yet, which the list draws in bold.
DocumentKey attachedKey(std::uint32_t documentId, const char *name, std::uint32_t properties) {
  DocumentKey key;
  key.set_document_key_document_id(documentId);
  key.set_document_key_user_id(Me);
  key.set_document_key_properties(properties);
  key.set_document_key_document_name(name);
  key.set_document_key_document_revision(DateTimeText::OpenEnd);
  SecurityDescriptor *descriptor = key.mutable_document_key_security_descriptor();
  descriptor->set_active(AllActiveBits);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_permissions(1u << DocumentPermission::View);
  descriptor->set_expiration_date("2030-01-01 00:00:00.000000000000");
  return key;
}

QStringList list(const google::protobuf::RepeatedPtrField<std::string> &texts) {
  QStringList out;
  for (const std::string &text : texts)
    out << QString::fromStdString(text);
  return out;
}

// Finds actions by their text, which works while no translator is installed, because the texts are
// then the untranslated keys. The search is recursive, so actions of menus and toolbars count too.
QStringList enabledActions(const QWidget *window, const QStringList &names) {
  QStringList out;
  for (const QAction *action : window->findChildren<QAction *>()) {
    if (names.contains(action->text()) && action->isEnabled())
      out << action->text();
  }
  // The order in which child objects are found depends on how the window is built, so the result
  // is sorted; a caller has to sort its expected list as well.
  out.sort();
  return out;
}

// The actions that depend on the filter boxes. "Find" is left out because it stays enabled with no
// box checked.
const QStringList GatedActions = {"Copy", "SelectAll", "ExportToTextFile", "ExportToPdfFile", "Print", "PrintPreview"};

// One request as it left through deliverRequest. The bytes are copied, so a case can parse them
// after the window that sent them is gone.
struct Sent {
  common::Opcode major;
  common::Opcode minor;
  std::string request;
};

using Recipients = QList<QPair<uint, int>>;  // user id, field

}  // namespace

// The lambda installed in init() reads the member lists at the moment of each request. Data set
// before newWindow() therefore shapes what the constructor reads, and data changed afterwards
// shapes the later reads, such as the fresh read of recipients on a reply to all. Windows are not
// deleted by the cases: they close themselves or are removed in cleanup().
class TestMessageReaderView : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void cleanup();

  void header_data();
  void header();
  void headerTextsKeepTheirOrder();
  void menusAndBars();
  void keyList();
  void failedSelectsLeaveEmptyLists();
  void replies_data();
  void replies();
  void replyToAllWithRecipientsUnreadSendsNothing_data();
  void replyToAllWithRecipientsUnreadSendsNothing();
  void editorOpensOnTheInsertReply_data();
  void editorOpensOnTheInsertReply();
  void lostInsertIsNeverMadeTwice_data();
  void lostInsertIsNeverMadeTwice();
  void lostInsertTakesNoEarlierMessage_data();
  void lostInsertTakesNoEarlierMessage();
  void openAttachment_data();
  void openAttachment();
  void unreadableAttachmentKeyIsRefused_data();
  void unreadableAttachmentKeyIsRefused();
  void keyUpdatesRefreshTheItem_data();
  void keyUpdatesRefreshTheItem();
  void repliesRunNoPendingEvents_data();
  void repliesRunNoPendingEvents();
  void filtersGateActionsAndText_data();
  void filtersGateActionsAndText();
  void chainCacheIsShownOnce();
  void contextMenu();
  void auditRequests_data();
  void auditRequests();
  void exportProposesAPlainFileName_data();
  void exportProposesAPlainFileName();
  void copyReportsTheSelection();
  void filterBoxesFitAtOpeningSize();
  void bodyIsDrawnInItsPlace_data();
  void bodyIsDrawnInItsPlace();

private:
  // The window belongs to the fixture's cleanup, not to the caller. A case that expects it to
  // close must hold it in a QPointer and not touch the plain pointer afterwards.
  MessageReaderView *newWindow(const vorn::Message &message);
  int countRequests(common::Opcode major) const;

  // Created once for the whole run, while the server below is made anew for each case.
  std::unique_ptr<TemporaryHome> m_home;
  std::unique_ptr<DirectServer> m_server;
  // What the server answers with: the chain, the To and Cc recipients and the attached keys. They
  // are returned in full without applying the request's conditions, except the one that excludes
  // the logged-on user.
  std::vector<vorn::Message> m_chain;
  std::vector<User> m_to;
  std::vector<User> m_cc;
  std::vector<DocumentKey> m_keys;
  // The bus requests in the order they left, from whichever windows the case opened with
  // newWindow(). Direct selects are not in here; countRequests() looks those up at the server.
  std::vector<Sent> m_sent;
  // The messages the server stored for the window's inserts, and how many of the window's
  // next reads of them fail.
  std::vector<vorn::Message> m_stored;
  int m_failingReads = 0;
  // How many of the window's next reads of recipients are answered before every later one gets
  // no reply; negative: all are answered.
  int m_userReadsAnswered = -1;
  // How many of the window's next reads of the author's highest message id fail.
  int m_failingBoundReads = 0;
  // Answers the window's bus requests as the executive would, before the emission returns.
  std::function<void(MessageReaderView *, const Sent &)> m_bus;
};

// The clock stands at noon on 15 June 2026 for the whole run, so that the checks on a key's active
// bits, hours and expiration give the same answer on any day the tests are run.
void TestMessageReaderView::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  Clock::setFixedTime(boost::posix_time::ptime(boost::gregorian::date(2026, 6, 15), boost::posix_time::hours(12)));
}

void TestMessageReaderView::cleanupTestCase() { Clock::setFixedTime(boost::posix_time::not_a_date_time); }

// Puts back the state a case may have changed. The registry singleton is closed in cleanup(), so
// the user id has to be registered again here, before a window is made that reads it.
void TestMessageReaderView::init() {
  TemporaryHome::clearSettings();
  // Scripted prompts are recorded instead of waiting for a person, which lets the cases read them
  // back through Prompter::prompts() and keeps a warning from blocking the run.
  Prompter::setScripted(true);
  registry()->setUserId(Me);
  // Each case is a session of its own.
  WriteReadBack::UnsettledInserts::session().clear();
  m_chain.clear();
  // By default the message went to the logged-on user alone, so a reply to all has no other
  // recipient than the author until a case adds some.
  m_to = {user(Me, "Mia", "Me")};
  m_cc.clear();
  m_keys.clear();
  m_sent.clear();
  m_stored.clear();
  m_failingReads = 0;
  m_userReadsAnswered = -1;
  m_failingBoundReads = 0;
  // With no bus function a request is still recorded but gets no reply.
  m_bus = nullptr;
  // The user select keeps the logged-on user out when the request says so, as the server does.
  m_server = std::make_unique<DirectServer>([this](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    // The order of the branches matters. The read of the highest id is tested before the plain
    // message read, so it does not use up m_failingReads, and the silent recipient read is tested
    // before the answered one. An opcode without a branch gets the default reply.
    if (request.majorOpcode == common::SelectMessageChain) {
      vorn::SelectMessageChainReply chain;
      for (const vorn::Message &each : m_chain)
        *chain.add_message() = each;
      reply.body = chain.SerializeAsString();
    } else if (request.majorOpcode == common::SelectUser && m_userReadsAnswered == 0) {
      reply.silent = true;
    } else if (request.majorOpcode == common::SelectUser) {
      SelectUserRequest select;
      select.ParseFromString(request.body);
      // The last clause names the recipient field and ends in a digit and a bracket. For "... =
      // 1)" the character before the last is '1' and the Cc list is returned; another digit gives
      // the To list. The request must carry at least one clause, since the index is the count
      // minus one.
      const std::string &last = select.sql_clauses().where_clause(select.sql_clauses().where_clause_size() - 1);
      const bool cc = last.at(last.size() - 2) == '1';
      const QStringList clauses = list(select.sql_clauses().where_clause());
      // The logged-on user is filtered out only when the window asked for it. A window that
      // dropped this clause would show its own user among the other recipients, and the header and
      // reply cases would fail.
      const bool excludeMe = clauses.contains(QStringLiteral("user_id <> %1").arg(Me));
      // Only a positive count goes down, so -1 keeps answering without end. With 1, the first read
      // (To) is answered and brings the count to 0, and the next read (Cc) falls into the silent
      // branch above.
      if (m_userReadsAnswered > 0)
        --m_userReadsAnswered;
      SelectUserReply users;
      for (const User &each : cc ? m_cc : m_to) {
        if (!(excludeMe && each.user_id() == Me))
          *users.add_user() = each;
      }
      reply.body = users.SerializeAsString();
    } else if (request.majorOpcode == common::SelectMessage && isHighestIdRead(request.body)) {
      // The author's highest message id, read before an insert goes out.
      vorn::SelectMessageReply highest;
      // Zero stands for "nothing stored": the reply then carries no row at all, as opposed to a
      // row with id 0. With messages 80 and 90 stored, the reply holds 90.
      std::uint32_t top = 0;
      for (const vorn::Message &each : m_stored)
        top = std::max(top, each.message_id());
      if (top != 0)
        highest.add_message()->set_message_id(top);
      // The test comes before the decrement: with a count of 1 the first such read is silent and
      // the second is answered. The count then runs below zero, which reads as "no more failures".
      reply.silent = m_failingBoundReads-- > 0;
      reply.body = highest.SerializeAsString();
    } else if (request.majorOpcode == common::SelectMessage && m_failingReads-- > 0) {
      reply.silent = true;
    } else if (request.majorOpcode == common::SelectMessage) {
      vorn::SelectMessageReply stored;
      // The stored messages go out newest first and unfiltered. A window that asks for messages
      // above a bound still receives the older ones, so it has to compare the ids itself before it
      // takes a row for its own.
      for (auto each = m_stored.rbegin(); each != m_stored.rend(); ++each)
        *stored.add_message() = *each;
      reply.body = stored.SerializeAsString();
    } else if (request.majorOpcode == common::SelectDocumentKey) {
      SelectDocumentKeyReply keys;
      for (const DocumentKey &each : m_keys)
        *keys.add_document_key() = each;
      reply.body = keys.SerializeAsString();
    }
    return reply;
  });
}

// The order matters: the windows go first, while the server and the registry they may still use
// exist. Deletions posted with deleteLater() do not run by themselves outside an event loop, so
// they are delivered by hand before the server is reset.
void TestMessageReaderView::cleanup() {
  deleteTopLevelWindows<AbstractViewWindow>();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_server.reset();
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  Prompter::setScripted(false);
}

// The constructor makes its direct selects before it returns, so the server's data must be ready
// by then. The wait in settleBodies() lets the text of the bodies arrive, after which a case can
// read the pane.
MessageReaderView *TestMessageReaderView::newWindow(const vorn::Message &message) {
  auto *window = new MessageReaderView(message);
  connect(window, &AbstractViewWindow::deliverRequest, this,
          [this, window](common::Opcode major, common::Opcode minor, const std::string &request) {
            const Sent sent{major, minor, request};
            // The request is recorded before it is answered, because handling the reply can send
            // the next one from inside m_bus: an insert answered with success leads to
            // OpenMessage, and the list must read insert, then open. The bus gets the local copy,
            // not the list's element, as such a nested push may move the elements.
            m_sent.push_back(sent);
            if (m_bus)
              m_bus(window, sent);
          });
  settleBodies(*window);
  return window;
}

// Counts the direct selects since the server was made or since clearRequests(), by major opcode
// alone.
int TestMessageReaderView::countRequests(common::Opcode major) const {
  int count = 0;
  for (const DirectServer::Request &request : m_server->requests())
    count += request.majorOpcode == int(major) ? 1 : 0;
  return count;
}

// --- construction ------------------------------------------------------------------------------

void TestMessageReaderView::header_data() {
  QTest::addColumn<uint>("permissions");
  QTest::addColumn<QList<bool>>("enabled");  // reply, reply to all, forward

  // Each row keeps bit 0 and adds one reply right, the last row adds the three together. "reply to
  // all" with 0x201 shows that this right does not bring the plain reply with it.
  QTest::newRow("no reply rights") << 0x1u << QList<bool>{false, false, false};
  QTest::newRow("reply") << 0x101u << QList<bool>{true, false, false};
  QTest::newRow("reply to all") << 0x201u << QList<bool>{false, true, false};
  QTest::newRow("forward") << 0x401u << QList<bool>{false, false, true};
  QTest::newRow("all three") << 0x701u << QList<bool>{true, true, true};
}

// The logged-on user is put in the To list on purpose: since the server leaves it out only on
// request, the expected line also proves that the window asked for that.
void TestMessageReaderView::header() {
  QFETCH(uint, permissions);
  QFETCH(QList<bool>, enabled);

  m_to = {user(Me, "Mia", "Me"), user(100003, "Cid", "Carter")};
  m_cc = {user(100004, "Dee", "Dunn")};
  MessageReaderView *window = newWindow(shownMessage(permissions));

  // The subject stands between U+2068 and U+2069, the marks that isolate a piece of text from the
  // direction of its neighbours, so the server's name after it keeps its place. In the line of the
  // other recipients each name is isolated on its own, so the separators between them stay in
  // order too.
  QCOMPARE(window->windowTitle(), QStringLiteral("\u2068Budget \u00fc\u2069 [localhost]"));
  QCOMPARE(QList<bool>({window->replyToButton()->isEnabled(), window->replyToAllButton()->isEnabled(),
                        window->forwardToButton()->isEnabled()}),
           enabled);
  QCOMPARE(window->replyToLineEdit()->text(), QStringLiteral("Baker, Bob B"));
  // The other recipients, To before Cc, without the logged-on user.
  QCOMPARE(window->replyToAllLineEdit()->text(), QStringLiteral("\u2068Carter, Cid\u2069; \u2068Dunn, Dee\u2069"));
  QCOMPARE(window->subjectLineEdit()->text(), QStringLiteral("Budget \u00fc"));
  for (const QLineEdit *line : {window->replyToLineEdit(), window->replyToAllLineEdit(), window->subjectLineEdit()})
    QVERIFY(line->isReadOnly());
  // Blind copies are never asked for.
  for (const DirectServer::Request &request : m_server->requests()) {
    if (request.majorOpcode != common::SelectUser)
      continue;
    SelectUserRequest select;
    QVERIFY(select.ParseFromString(request.body));
    const QStringList clauses = list(select.sql_clauses().where_clause());
    // The field is again read off the end of the last clause: 0 is To, 1 is Cc, and 2 would be the
    // blind copies.
    QVERIFY(!clauses.last().endsWith(QStringLiteral("= 2)")));
  }
  QVERIFY(window->reader()->toPlainText().contains(QStringLiteral("Own body")));
  // Opening the reader puts nothing on the bus; what it needs comes through the direct selects.
  QVERIFY(m_sent.empty());
}

// A subject or a name holding a right-to-left override reorders nothing beside it: the server's
// name in the title, the names after it in the line of the other recipients, the header lines
// of the page after it.
void TestMessageReaderView::headerTextsKeepTheirOrder() {
  // The name with the override comes first, so that "Evans, Eve" in the same list and "Dunn, Dee"
  // from the Cc list both follow it. An override left open would run on to the end of the line and
  // turn them around.
  m_to = {user(Me, "Mia", "Me"), user(100003, "Cid", "Carter\u202e"), user(100005, "Eve", "Evans")};
  m_cc = {user(100004, "Dee", "Dunn")};
  vorn::Message message = shownMessage(ViewAndUse);
  message.set_message_subject("Budget\u202e");
  message.set_message_user_first_name("Bob\u202e");
  MessageReaderView *window = newWindow(message);

  using writtenorder::inWrittenOrder;
  QVERIFY2(inWrittenOrder(window->windowTitle(), QStringLiteral(" [localhost]")), qPrintable(window->windowTitle()));
  const QString others = window->replyToAllLineEdit()->text();
  QVERIFY2(inWrittenOrder(others, QStringLiteral("Evans, Eve")), qPrintable(others));
  QVERIFY2(inWrittenOrder(others, QStringLiteral("Dunn, Dee")), qPrintable(others));
  // The check of the page needs the finished layout, because it asks where the text is drawn and
  // not just what the document contains.
  QVERIFY(bodyLaidOut(window->reader()));
  QTextDocument *page = window->reader()->document();
  for (const char *line : {"Created: 2026-01-02 03:04:05", "Modified:", "Subject:", "To:", "Evans, Eve", "Cc:"})
    QVERIFY2(inWrittenOrder(page, QString::fromUtf8(line)), line);
}

// No translator is installed, so menus and actions are compared by their keys, with "|" standing
// for a separator.
void TestMessageReaderView::menusAndBars() {
  MessageReaderView *window = newWindow(shownMessage(0x1));
  QStringList menus;
  for (QAction *menu : window->menuBar()->actions()) {
    if (menu->isVisible())
      menus << menu->text();
  }
  QCOMPARE(menus, (QStringList{"File", "Edit", "Help"}));
  // The indexes below run over the hidden menus as well: Help is the third one shown but sits at
  // position 4, behind two that are not visible.
  const QList<QAction *> bar = window->menuBar()->actions();
  QCOMPARE(actionTexts(bar[0]->menu()->actions()),
           (QStringList{"Close", "|", "ExportToTextFile", "ExportToPdfFile", "|", "Print", "PrintPreview"}));
  QCOMPARE(actionTexts(bar[1]->menu()->actions()), (QStringList{"Copy", "|", "SelectAll", "|", "Find"}));
  QCOMPARE(actionTexts(bar[4]->menu()->actions()), QStringList{"AboutVORN"});

  // The addressee bar is the only bar shown, fixed in place.
  QToolBar *addressees = nullptr;
  // The window is not shown here, so isVisible() would be false for each bar. isVisibleTo(window)
  // tells whether the bar would appear together with the window. A hidden bar must be the standard
  // one.
  for (QToolBar *each : window->findChildren<QToolBar *>()) {
    if (each->isVisibleTo(window))
      addressees = each;
    else
      QCOMPARE(each->windowTitle(), QStringLiteral("StandardToolbar"));
  }
  QVERIFY(addressees != nullptr);
  QCOMPARE(addressees->windowTitle(), QStringLiteral("AddresseeToolbar"));
  QVERIFY(!addressees->isMovable() && !addressees->isFloatable());
  QCOMPARE(window->toolBarArea(addressees), Qt::TopToolBarArea);

  // The mixin is a second base class, so its part of the object may lie at another address than
  // the window itself. The cast moves the pointer to that part before the comparison; comparing
  // with the plain window pointer could fail although the lookup is right.
  QVERIFY(window->qt_metacast("MessageReaderMixin") == static_cast<MessageReaderMixin *>(window));
  QVERIFY(window->qt_metacast("MessageReaderView") == window);

  // Closing only posts the deletion. The QPointer turns null when the object is really destroyed,
  // which happens in the forced delivery below.
  QPointer<MessageReaderView> guard(window);
  actionNamed(window, QStringLiteral("Close"))->trigger();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(guard.isNull());
}

// The keys are given out of order to show the sorting by name. Document 32 has properties 0 and is
// drawn in normal weight; 33 and 31 have bit 0 set and are bold.
void TestMessageReaderView::keyList() {
  m_keys = {attachedKey(31, "Zeta plan", 1), attachedKey(32, "Alpha notes", 0), attachedKey(33, "Mid report", 1)};
  MessageReaderView *window = newWindow(shownMessage(0x1));

  QCOMPARE(countRequests(common::SelectDocumentKey), 1);
  for (const DirectServer::Request &request : m_server->requests()) {
    if (request.majorOpcode != common::SelectDocumentKey)
      continue;
    QCOMPARE(request.minorOpcode, int(common::NoOp));
    // The server stub ignores the conditions of this select, so a wrong user or message id would
    // go unnoticed in the list. Comparing the bytes with the canned request closes that gap.
    QCOMPARE(request.body, makeSelectMessageDocumentKeysRequest(Me, MessageId).SerializeAsString());
  }

  QListWidget *keys = window->documentKeyList();
  QCOMPARE(texts(keys), (QStringList{"Alpha notes", "Mid report", "Zeta plan"}));
  const QList<int> weights{QFont::Normal, QFont::Bold, QFont::Bold};
  const QList<uint> documents{32, 33, 31};
  for (int row = 0; row < keys->count(); ++row) {
    const QListWidgetItem *item = keys->item(row);
    QCOMPARE(item->type(), int(DocumentKeyItemType));
    QCOMPARE(item->font().weight(), weights[row]);
    QVERIFY(!item->icon().isNull());
    QCOMPARE(qvariant_cast<DocumentKey>(item->data(DocumentKeyDataRole)).document_key_document_id(), documents[row]);
  }
}

// Connections are refused before the window is made, so the constructor's own reads fail. The
// author's name survives because it comes from the message itself, while the lines filled from
// selects stay empty and no prompt is raised.
void TestMessageReaderView::failedSelectsLeaveEmptyLists() {
  m_keys = {attachedKey(31, "Plan", 1)};
  m_server->setRefuseConnections(true);
  MessageReaderView *window = newWindow(shownMessage(0x701));
  QCOMPARE(window->documentKeyList()->count(), 0);
  QVERIFY(window->replyToAllLineEdit()->text().isEmpty());
  QCOMPARE(window->replyToLineEdit()->text(), QStringLiteral("Baker, Bob B"));
  QVERIFY(Prompter::prompts().isEmpty());
}

// --- replying and forwarding -------------------------------------------------------------------

void TestMessageReaderView::replies_data() {
  QTest::addColumn<QString>("button");
  QTest::addColumn<QList<User>>("to");
  QTest::addColumn<QList<User>>("cc");
  QTest::addColumn<int>("relation");
  QTest::addColumn<Recipients>("recipients");

  // The logged-on user is among the To recipients here and must not turn up in any expected list.
  // A reply to all puts the author in To and moves the others, former To recipients included, to
  // Cc; a forward starts without recipients.
  const QList<User> meAndCid{user(Me, "Mia", "Me"), user(100003, "Cid", "Carter")};
  const QList<User> dee{user(100004, "Dee", "Dunn")};
  QTest::newRow("reply") << "ReplyTo" << meAndCid << dee << int(vorn::Message::PARENT_RELATION_REPLY)
                         << Recipients{{Author, MessageUser::TO}};
  QTest::newRow("reply to all") << "ReplyToAll" << meAndCid << dee << int(vorn::Message::PARENT_RELATION_REPLY_ALL)
                                << Recipients{
                                       {Author, MessageUser::TO}, {100003, MessageUser::CC}, {100004, MessageUser::CC}};
  QTest::newRow("reply to all, to me alone")
      << "ReplyToAll" << QList<User>{user(Me, "Mia", "Me")} << QList<User>{}
      << int(vorn::Message::PARENT_RELATION_REPLY_ALL) << Recipients{{Author, MessageUser::TO}};
  QTest::newRow("reply to all, me among the copies")
      << "ReplyToAll" << QList<User>{} << QList<User>{user(Me, "Mia", "Me"), user(100004, "Dee", "Dunn")}
      << int(vorn::Message::PARENT_RELATION_REPLY_ALL)
      << Recipients{{Author, MessageUser::TO}, {100004, MessageUser::CC}};
  QTest::newRow("forward") << "ForwardTo" << meAndCid << dee << int(vorn::Message::PARENT_RELATION_FORWARD)
                           << Recipients{};
}

// Follows one click through to its request: the window reads what it needs, sends a single
// InsertMessage, and on the successful reply schedules its own deletion.
void TestMessageReaderView::replies() {
  QFETCH(QString, button);
  QFETCH(QList<User>, to);
  QFETCH(QList<User>, cc);
  QFETCH(int, relation);
  QFETCH(Recipients, recipients);

  m_to.assign(to.begin(), to.end());
  m_cc.assign(cc.begin(), cc.end());
  // The server creates the message (its record is not needed here).
  m_bus = [](MessageReaderView *sender, const Sent &sent) {
    sender->receiveReply(sent.major, sent.minor, sent.request, common::NoEr, common::NoEr, std::string());
  };
  MessageReaderView *window = newWindow(shownMessage(ViewAndUse | ReplyBits));
  QPointer<MessageReaderView> guard(window);
  QPushButton *clicked = nullptr;
  // The buttons have no translated text in this case, so the key from the data row finds the right
  // one.
  for (QPushButton *each : window->findChildren<QPushButton *>()) {
    if (each->text() == button)
      clicked = each;
  }
  QVERIFY(clicked != nullptr);
  // The recipients are read afresh for the request.
  m_server->clearRequests();
  clicked->click();

  QCOMPARE(m_sent.size(), std::size_t{1});
  QCOMPARE(m_sent[0].major, common::InsertMessage);
  QCOMPARE(m_sent[0].minor, common::NoOp);
  vorn::InsertMessageRequest request;
  QVERIFY(request.ParseFromString(m_sent[0].request));
  const vorn::Message &created = request.message();
  QCOMPARE(created.message_user_id(), Me);
  // Presence is checked apart from the value, because a field that was left out also reads as 0.
  // The same holds for the body and its format below: they have to be sent explicitly even though
  // they are empty or zero.
  QVERIFY(created.has_message_message_folder_id());
  QCOMPARE(created.message_message_folder_id(), 0u);
  QCOMPARE(created.message_parent_id(), MessageId);
  QCOMPARE(int(created.message_parent_relation()), relation);
  // The prefix is the same in each row, forwarding included; what tells the kinds apart is the
  // parent relation.
  QCOMPARE(created.message_subject(), std::string("RE: Budget \xc3\xbc"));
  QVERIFY(created.has_message_body() && created.message_body().empty());
  QVERIFY(created.has_message_body_format());
  QCOMPARE(created.message_body_format(), 0u);
  QCOMPARE(created.message_security_descriptor().SerializeAsString(), defaultSecurityDescriptor().SerializeAsString());
  // The new message has no id yet, since the server assigns it. For the same reason the recipients
  // below carry no message id.
  QVERIFY(!created.has_message_id());
  QCOMPARE(request.message_document_size(), 0);

  Recipients got;
  for (const MessageUser &each : request.message_user()) {
    QVERIFY(!each.has_message_user_message_id());
    QVERIFY(each.has_message_user_message_folder_id());
    QCOMPARE(each.message_user_message_folder_id(), 0u);
    got << qMakePair(uint(each.message_user_user_id()), int(each.message_user_field()));
  }
  QCOMPARE(got, recipients);
  if (button == QLatin1String("ReplyToAll"))
    QCOMPARE(countRequests(common::SelectUser), 2);

  // The window is gone once the message was created.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(guard.isNull());
}

void TestMessageReaderView::replyToAllWithRecipientsUnreadSendsNothing_data() {
  QTest::addColumn<int>("answered");  // recipient reads answered before the rest get no reply
  QTest::addColumn<bool>("unreachable");
  // With 0 the first read, To, stays silent. With 1 To is answered and Cc is silent. The last row
  // leaves the count unlimited and makes the connection itself fail.
  QTest::newRow("To unread") << 0 << false;
  QTest::newRow("Cc unread") << 1 << false;
  QTest::newRow("server unreachable") << -1 << true;
}

// Reply to All reads the recipients afresh: a read that fails sends no reply, which would reach
// the author alone as if the others were none, and tells why.
void TestMessageReaderView::replyToAllWithRecipientsUnreadSendsNothing() {
  QFETCH(int, answered);
  QFETCH(bool, unreachable);
  m_to = {user(100003, "Cid", "Carter")};
  m_cc = {user(100004, "Dee", "Dunn")};
  m_bus = [](MessageReaderView *sender, const Sent &sent) {
    sender->receiveReply(sent.major, sent.minor, sent.request, common::NoEr, common::NoEr, std::string());
  };
  MessageReaderView *window = newWindow(shownMessage(ViewAndUse | ReplyBits));
  QVERIFY(Prompter::prompts().isEmpty());
  // The failures are set up after the window was built, because its constructor reads the same
  // recipients for the header line and would use up the count.
  m_userReadsAnswered = answered;
  m_server->setRefuseConnections(unreachable);
  window->replyToAllButton()->click();
  m_server->setRefuseConnections(false);
  QVERIFY(m_sent.empty());
  const QStringList warnings = warningTexts();
  QCOMPARE(warnings.size(), 1);
  // Only the start is compared: no translator is installed, so the warning begins with its key,
  // and the rest depends on the reason for the failure.
  QVERIFY2(warnings.constFirst().startsWith(QStringLiteral("ReplyToAllRecipientsUnreadWarning")),
           qPrintable(warnings.constFirst()));
}

void TestMessageReaderView::editorOpensOnTheInsertReply_data() {
  QTest::addColumn<bool>("active");
  QTest::addColumn<int>("ercode");
  QTest::addColumn<bool>("garbled");
  QTest::addColumn<bool>("opened");
  QTest::addColumn<QString>("warning");  // empty: the message was created and the reader closes

  // The reply to the window's own insert opens the editor whichever window is active.
  QTest::newRow("active window") << true << int(common::NoEr) << false << true << QString();
  QTest::newRow("another window active") << false << int(common::NoEr) << false << true << QString();
  // Nothing was created: the reader stays, with the message still to answer, and says why.
  QTest::newRow("refused") << true << int(common::DatabaseEr) << false << false
                           << "The new message has not been created: database error.";
  QTest::newRow("no reply") << true << int(common::ServiceNoReplyEr) << false << false
                            << "The new message has not been created: no reply was received from the server.";
  // Created, but its record cannot be read: the editor cannot open on it.
  QTest::newRow("unreadable reply") << true << int(common::NoEr) << true << false << QString();
}

// Traces the reply to the window's own insert. A readable success leads to OpenMessage and closes
// the reader, an error leaves it open with one warning, and a success whose record cannot be read
// closes it without opening anything.
void TestMessageReaderView::editorOpensOnTheInsertReply() {
  QFETCH(bool, active);
  QFETCH(int, ercode);
  QFETCH(bool, garbled);
  QFETCH(bool, opened);
  QFETCH(QString, warning);
  QTranslator translator;  // goes with the test
  // The expected warnings are full English sentences, so the real translation has to be loaded;
  // without it the prompts would hold their keys.
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);

  MessageReaderView *window = newWindow(shownMessage(ViewAndUse | ReplyBits));
  QPointer<MessageReaderView> guard(window);
  QWidget other;
  window->show();
  other.show();
  QCoreApplication::processEvents();
  QApplication::setActiveWindow(active ? static_cast<QWidget *>(window) : &other);

  vorn::InsertMessageReply reply;
  vorn::Message *inserted = reply.mutable_message();
  inserted->set_message_id(90);
  inserted->set_message_user_id(Me);
  inserted->set_message_subject("RE: Budget \xc3\xbc");
  // The garbled bytes stand for a reply record that cannot be parsed. The length is passed
  // explicitly, so the string does not depend on a terminator.
  const std::string replyBytes = garbled ? std::string("\x5a\x07\x01", 3) : reply.SerializeAsString();
  // Only the insert is answered. OpenMessage, which the window sends while this reply is being
  // handled, is just recorded by the spy.
  m_bus = [&](MessageReaderView *sender, const Sent &sent) {
    if (sent.major == common::InsertMessage)
      sender->receiveReply(sent.major, sent.minor, sent.request, static_cast<common::Ercode>(ercode), common::NoEr,
                           replyBytes);
  };
  // The insert reply of another window's request, arriving first, opens nothing here.
  window->receiveReply(common::InsertMessage, common::NoOp, std::string(), common::NoEr, common::NoEr, replyBytes);
  QVERIFY(m_sent.empty());
  window->replyToAllButton()->click();

  QList<int> majors;
  for (const Sent &each : m_sent)
    majors << each.major;
  QCOMPARE(majors,
           opened ? QList<int>({common::InsertMessage, common::OpenMessage}) : QList<int>{common::InsertMessage});
  if (opened) {
    QCOMPARE(m_sent[1].minor, common::NoOp);
    vorn::OpenMessageRequest open;
    QVERIFY(open.ParseFromString(m_sent[1].request));
    // The editor is opened on the record the server returned, byte for byte, with its new id 90,
    // and not on the one the window had put into its request.
    QCOMPARE(open.message().SerializeAsString(), reply.message().SerializeAsString());
  }
  QCOMPARE(warningTexts(), warning.isEmpty() ? QStringList() : QStringList(warning));
  QCOMPARE(Prompter::prompts().size(), warning.isEmpty() ? 0 : 1);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  // No warning expected means the reader must be gone, a warning means it must still exist.
  // Testing this first is what allows the window pointer to be used below.
  QCOMPARE(guard.isNull(), warning.isEmpty());
  if (!warning.isEmpty())
    QVERIFY(window->isVisible());
}

void TestMessageReaderView::lostInsertIsNeverMadeTwice_data() {
  QTest::addColumn<QList<bool>>("stores");  // whether the server stored each insert before its reply was lost
  QTest::addColumn<int>("failingReads");
  QTest::addColumn<int>("clicks");
  QTest::addColumn<QStringList>("warnings");
  QTest::addColumn<int>("inserts");
  QTest::addColumn<bool>("unanswered");  // the lost inserts get no reply at all, not even a failed one

  const QString notStored = QStringLiteral(
      "The new message has not been created: no reply was received from the server, and it holds no such message.");
  const QString unknown = QStringLiteral(
      "The new message may have been created: no reply was received from the server, and reading your messages back "
      "failed: no reply was received from the server. Trying again looks for the message first and creates it only "
      "if the server does not have it.");
  // One insert is stored as message 90 and its reply is lost. The read that follows finds 90 and
  // the editor opens on it: one insert, no warning.
  QTest::newRow("stored, reply lost") << QList<bool>{true} << 0 << 1 << QStringList() << 1 << false;
  QTest::newRow("stored, no reply at all") << QList<bool>{true} << 0 << 1 << QStringList() << 1 << true;
  // The first click's read finds nothing, so the user is told that no message was created. The
  // second click may send again at once, and its insert is answered: two inserts, one message
  // stored.
  QTest::newRow("not stored, then answered") << QList<bool>{false} << 0 << 2 << QStringList{notStored} << 2 << false;
  // The read after the first click fails too, so the outcome stays open. The second click searches
  // before it sends, finds 90 and opens it; the count of inserts stays at 1. In the row below the
  // same search finds nothing and a second insert goes out.
  QTest::newRow("stored, reply and read lost, retry finds it")
      << QList<bool>{true} << 1 << 2 << QStringList{unknown} << 1 << false;
  QTest::newRow("not stored, reply and read lost, retry creates it")
      << QList<bool>{false} << 1 << 2 << QStringList{unknown} << 2 << false;
}

// A reply whose insert got no answer is looked for before anything is said or sent again: the
// editor opens on the message the server stored, and no second one is made.
void TestMessageReaderView::lostInsertIsNeverMadeTwice() {
  QFETCH(QList<bool>, stores);
  QFETCH(int, failingReads);
  QFETCH(int, clicks);
  QFETCH(QStringList, warnings);
  QFETCH(int, inserts);
  QFETCH(bool, unanswered);
  QTranslator translator;  // goes with the test
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);

  m_failingReads = failingReads;
  // Counts the inserts that reached the server, which is what proves that a retry did not create a
  // second message.
  int insertsSeen = 0;
  m_bus = [&](MessageReaderView *sender, const Sent &sent) {
    if (sent.major != common::InsertMessage)
      return;
    vorn::InsertMessageRequest request;
    request.ParseFromString(sent.request);
    vorn::Message created = request.message();
    // Ids start at 90 and rise with the stored messages. An insert that was not stored uses up no
    // number, so the retry after it gets 90 again.
    created.set_message_id(90 + std::uint32_t(m_stored.size()));
    // The first insert loses its reply; later ones are answered.
    const bool lost = insertsSeen++ < stores.size();
    // Since the counter has already moved on, the entry of this insert is at the counter minus
    // one. An answered insert is stored without looking into the list, which has no entry for it.
    if (!lost || stores.at(insertsSeen - 1))
      m_stored.push_back(created);
    vorn::InsertMessageReply reply;
    *reply.mutable_message() = created;
    // The emission returns without any call to receiveReply(), so the window has to notice by
    // itself that its insert went unanswered.
    if (lost && unanswered)
      return;
    if (lost)
      sender->receiveReply(sent.major, sent.minor, sent.request, common::ServiceOutcomeUnknownEr, common::UnsetEr,
                           std::string());
    else
      sender->receiveReply(sent.major, sent.minor, sent.request, common::NoEr, common::NoEr, reply.SerializeAsString());
  };
  MessageReaderView *window = newWindow(shownMessage(ViewAndUse | ReplyBits));
  QPointer<MessageReaderView> guard(window);
  window->show();
  // A warning leaves the reader open for the next click, whereas success closes it. Delivering the
  // posted deletion after each click makes the check at the top of the loop catch a reader that
  // closed too early.
  for (int click = 0; click < clicks; ++click) {
    QVERIFY(!guard.isNull());
    window->replyToAllButton()->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  QCOMPARE(warningTexts(), warnings);
  QCOMPARE(insertsSeen, inserts);
  // The server holds one reply, and the editor opened on it.
  QCOMPARE(m_stored.size(), std::size_t{1});
  // The open request must be the last one to leave: nothing may be sent once the message was found
  // or created.
  QCOMPARE(m_sent.back().major, common::OpenMessage);
  vorn::OpenMessageRequest open;
  QVERIFY(open.ParseFromString(m_sent.back().request));
  QCOMPARE(open.message().message_id(), m_stored.front().message_id());
  QCOMPARE(open.message().message_parent_id(), MessageId);
  QVERIFY(guard.isNull());
}

void TestMessageReaderView::lostInsertTakesNoEarlierMessage_data() {
  QTest::addColumn<bool>("earlierAlike");  // the user answered the message alike before
  QTest::addColumn<int>("failingBoundReads");
  QTest::addColumn<QStringList>("warnings");
  QTest::addColumn<int>("inserts");  // sent by the first click

  const QString notStored = QStringLiteral(
      "The new message has not been created: no reply was received from the server, and it holds no such message.");
  const QString notSent = QStringLiteral(
      "The new message has not been sent: reading your messages before sending it failed: no reply was received from "
      "the server.");
  // The highest id before the insert is 80, the earlier reply itself. After the lost insert the
  // read still returns 80, which is not above the bound, so the window must report that nothing
  // was created. In the row below nothing is stored and the read returns no message.
  QTest::newRow("a second reply lost, the first one alike") << true << 0 << QStringList{notStored} << 1;
  QTest::newRow("a reply lost, none before") << false << 0 << QStringList{notStored} << 1;
  // Without the bound, a lost reply could not be told from the earlier message: not sent.
  QTest::newRow("highest id unread") << true << 1 << QStringList{notSent} << 0;
}

// A reply whose insert was lost before the server stored it is never settled by an earlier
// message that merely looks alike (the user's first reply to the same message): only a message
// stored after the author's highest id read before the insert went out counts as its.
void TestMessageReaderView::lostInsertTakesNoEarlierMessage() {
  QFETCH(bool, earlierAlike);
  QFETCH(int, failingBoundReads);
  QFETCH(QStringList, warnings);
  QFETCH(int, inserts);
  QTranslator translator;  // goes with the test
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);

  MessageReaderView *window = newWindow(shownMessage(ViewAndUse | ReplyBits));
  if (earlierAlike) {
    // The same author, folder, subject, parent and relation.
    vorn::Message earlier;
    // Whatever a comparison of contents could use agrees with the reply about to be sent. The id
    // is the one thing that gives this message away, so the case fails if the window matches by
    // contents alone.
    earlier.set_message_id(80);
    earlier.set_message_user_id(Me);
    earlier.set_message_message_folder_id(0);
    earlier.set_message_parent_id(MessageId);
    earlier.set_message_parent_relation(vorn::Message::PARENT_RELATION_REPLY_ALL);
    earlier.set_message_subject("RE: Budget \xc3\xbc");
    m_stored.push_back(earlier);
  }
  m_failingBoundReads = failingBoundReads;
  int insertsSeen = 0;
  // The insert reaches the server, which never stores it; its reply is lost.
  m_bus = [&insertsSeen](MessageReaderView *sender, const Sent &sent) {
    if (sent.major != common::InsertMessage)
      return;
    ++insertsSeen;
    // ServiceOutcomeUnknownEr means the request left but its effect is not known, as opposed to an
    // error that says nothing was created. It is what makes the window read the messages back.
    sender->receiveReply(sent.major, sent.minor, sent.request, common::ServiceOutcomeUnknownEr, common::UnsetEr,
                         std::string());
  };
  QPointer<MessageReaderView> guard(window);
  window->show();
  window->replyToAllButton()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

  // Nothing opened, the reader stays, and says the message was not created.
  QCOMPARE(insertsSeen, inserts);
  QCOMPARE(warningTexts(), warnings);
  // Goes through all requests, not just the last, because an open sent at any point would show the
  // user an old reply as the new one.
  for (const Sent &each : m_sent)
    QVERIFY2(each.major != common::OpenMessage, "an earlier message opened as the new one");
  QVERIFY(!guard.isNull());
  QVERIFY(window->isVisible());
}

// --- attached documents ------------------------------------------------------------------------

void TestMessageReaderView::openAttachment_data() {
  QTest::addColumn<uint>("active");
  QTest::addColumn<uint>("properties");
  QTest::addColumn<int>("selectErcode");  // of the document select's reply
  QTest::addColumn<QList<int>>("sent");
  QTest::addColumn<QString>("refusal");

  // A key with bit 0 set needs two requests: the select of the document, then an update that takes
  // the mark away. A key without it needs just the select. When the select is refused the update
  // must not follow, or the key would count as opened although nothing was shown.
  QTest::newRow("not opened yet") << uint(AllActiveBits) << 1u << int(common::NoEr)
                                  << QList<int>{common::SelectDocument, common::UpdateDocumentKey} << "";
  QTest::newRow("opened before") << uint(AllActiveBits) << 0u << int(common::NoEr) << QList<int>{common::SelectDocument}
                                 << "";
  // The refusal is told: nothing opening says nothing of why.
  QTest::newRow("refused select keeps the mark") << uint(AllActiveBits) << 1u << int(common::ServiceBadDocumentKeyIdEr)
                                                 << QList<int>{common::SelectDocument} << "OpenDocumentKeyFailed";
  QTest::newRow("inactive key") << uint(AllActiveBits & ~1u) << 1u << int(common::NoEr) << QList<int>{}
                                << "ConditionKeyNotActive";
}

// The whole exchange runs inside the double click: the slot checks the key and sends, the bus
// answers before the emission returns, and the reply to the key update refreshes the list item.
// The results can therefore be checked straight after the emission.
void TestMessageReaderView::openAttachment() {
  QFETCH(uint, active);
  QFETCH(uint, properties);
  QFETCH(int, selectErcode);
  QFETCH(QList<int>, sent);
  QFETCH(QString, refusal);

  DocumentKey key = attachedKey(31, "Plan", properties);
  key.mutable_document_key_security_descriptor()->set_active(active);
  // A second key makes sure the request is built from the item that was clicked.
  m_keys = {key, attachedKey(32, "Other", 0)};
  MessageReaderView *window = newWindow(shownMessage(0x1));
  // The bus answers the select and the key update as the server does, and notes the wait
  // cursor.
  QList<bool> waiting;
  m_bus = [&waiting, selectErcode](MessageReaderView *sender, const Sent &each) {
    // overrideCursor() is null when no override is set, so it is tested before its shape is read.
    // One entry is noted per request.
    waiting << (QGuiApplication::overrideCursor() != nullptr &&
                QGuiApplication::overrideCursor()->shape() == Qt::WaitCursor);
    const common::Ercode ercode =
        each.major == common::SelectDocument ? static_cast<common::Ercode>(selectErcode) : common::NoEr;
    SelectDocumentReply documents;
    if (each.major == common::SelectDocument)
      documents.add_document()->set_document_id(31);
    sender->receiveReply(each.major, each.minor, each.request, ercode, common::NoEr, documents.SerializeAsString());
  };

  QListWidget *keys = window->documentKeyList();
  // value(0) gives a null pointer when nothing was found, where an index would run past the end of
  // the list.
  QListWidgetItem *plan = keys->findItems(QStringLiteral("Plan"), Qt::MatchExactly).value(0);
  QVERIFY(plan != nullptr);
  // Emitting the signal directly reaches the slot without a shown window or mouse coordinates.
  emit keys->itemDoubleClicked(plan);

  QList<int> majors;
  for (const Sent &each : m_sent) {
    majors << each.major;
    QCOMPARE(each.minor, common::OpenDocumentKey);
  }
  QCOMPARE(majors, sent);
  // The wait cursor shows while both leave, and goes afterwards.
  QCOMPARE(waiting.size(), sent.size());
  QVERIFY(!waiting.contains(false));
  if (!m_sent.empty()) {
    SelectDocumentRequest select;
    QVERIFY(select.ParseFromString(m_sent[0].request));
    // The select carries the key as it was listed, with the "not opened yet" bit still set; the
    // mark is cleared by the update afterwards.
    QCOMPARE(select.document_key().SerializeAsString(), key.SerializeAsString());
  }
  QStringList warnings;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    warnings << prompt.text;
  QCOMPARE(warnings, refusal.isEmpty() ? QStringList() : QStringList{refusal});
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);

  // Once opened, the key is no longer shown as new.
  const bool stillNew = (properties & 1u) != 0 && !sent.contains(common::UpdateDocumentKey);
  QCOMPARE(plan->font().weight(), int(stillNew ? QFont::Bold : QFont::Normal));
  QCOMPARE(qvariant_cast<DocumentKey>(plan->data(DocumentKeyDataRole)).document_key_properties() & 1u,
           stillNew ? 1u : 0u);
}

// Each row spoils one field and leaves the other valid, so each check on the key is exercised
// alone.
void TestMessageReaderView::unreadableAttachmentKeyIsRefused_data() {
  QTest::addColumn<QString>("expiration");
  QTest::addColumn<QString>("verifier");
  QTest::newRow("unreadable expiration date") << "soon"
                                              << "";
  QTest::newRow("verifier of the wrong size") << "2030-01-01 00:00:00.000000000000"
                                              << "0123456789";
}

// The key's checks cannot read it: the user is told, nothing is sent, no error leaves the slot.
void TestMessageReaderView::unreadableAttachmentKeyIsRefused() {
  QFETCH(QString, expiration);
  QFETCH(QString, verifier);
  DocumentKey key = attachedKey(31, "Plan", 1);
  key.mutable_document_key_security_descriptor()->set_expiration_date(expiration.toStdString());
  key.mutable_document_key_security_descriptor()->set_password(verifier.toStdString());
  m_keys = {key};
  MessageReaderView *window = newWindow(shownMessage(0x1));
  QListWidget *keys = window->documentKeyList();
  QListWidgetItem *plan = keys->findItems(QStringLiteral("Plan"), Qt::MatchExactly).value(0);
  QVERIFY(plan != nullptr);
  Prompter::setNextDialog([](QDialog &) { return int(QDialog::Accepted); });  // the passcode pad
  // The typed passcode's digest can be made: only the stored verifier is at fault.
  Cryptographer *cryptographer = ::cryptographer();
  QVERIFY(cryptographer->setPasswordDigestSuffix("5AD91CD99721CFE06995294A189883E1"));

  // The slot runs inside the emission, so an exception leaving it would surface here. Catching it
  // turns that into a failed check with the error's text.
  try {
    emit keys->itemDoubleClicked(plan);
  } catch (const std::exception &error) {
    QFAIL(error.what());
  }
  QVERIFY(m_sent.empty());
  QVERIFY(QGuiApplication::overrideCursor() == nullptr);
  QCOMPARE(warningTexts(), QStringList{"ConditionKeyUnreadable"});
  QCOMPARE(plan->font().weight(), int(QFont::Bold));  // still not opened
}

void TestMessageReaderView::keyUpdatesRefreshTheItem_data() {
  QTest::addColumn<int>("minor");
  QTest::addColumn<int>("ercode");
  QTest::addColumn<uint>("documentId");
  QTest::addColumn<uint>("properties");
  QTest::addColumn<QList<int>>("weights");  // of "Alpha" (32, opened) and "Beta" (31, new)

  const QList<int> unchanged{QFont::Normal, QFont::Bold};
  // Document 31 starts as new and arrives without the bit, so its item turns normal. Document 32
  // in the next row goes the other way. The last three rows must change nothing: no such document
  // in the list, no OpenDocumentKey tag, or an update that failed.
  QTest::newRow("opened from another window")
      << int(common::OpenDocumentKey) << int(common::NoEr) << 31u << 0u << QList<int>{QFont::Normal, QFont::Normal};
  QTest::newRow("marked new again") << int(common::OpenDocumentKey) << int(common::NoEr) << 32u << 1u
                                    << QList<int>{QFont::Bold, QFont::Bold};
  QTest::newRow("document not listed") << int(common::OpenDocumentKey) << int(common::NoEr) << 40u << 0u << unchanged;
  QTest::newRow("without the purpose tag") << int(common::NoOp) << int(common::NoEr) << 31u << 0u << unchanged;
  QTest::newRow("failed update") << int(common::OpenDocumentKey) << int(common::DatabaseEr) << 31u << 0u << unchanged;
}

// The reply is handed in directly, as if another window had sent the update. The window takes the
// new key from the request that comes back with the reply.
void TestMessageReaderView::keyUpdatesRefreshTheItem() {
  QFETCH(int, minor);
  QFETCH(int, ercode);
  QFETCH(uint, documentId);
  QFETCH(uint, properties);
  QFETCH(QList<int>, weights);

  m_keys = {attachedKey(31, "Beta", 1), attachedKey(32, "Alpha", 0)};
  MessageReaderView *window = newWindow(shownMessage(0x1));
  UpdateDocumentKeyRequest update;
  DocumentKey *key = update.mutable_document_key();
  *key = attachedKey(documentId, "Renamed", properties);
  // The date differs from that of the listed keys, so the comparison of bytes below can tell the
  // request's key from the one the list held before.
  key->set_document_key_creation_date("2026-02-02 00:00:00.000000000000");
  window->receiveReply(common::UpdateDocumentKey, static_cast<common::Opcode>(minor), update.SerializeAsString(),
                       static_cast<common::Ercode>(ercode), common::NoEr, std::string());

  QListWidget *keys = window->documentKeyList();
  // The key in the request is named "Renamed", yet the texts stay: a refresh replaces the key and
  // its weight but neither renames nor moves the item.
  QCOMPARE(texts(keys), (QStringList{"Alpha", "Beta"}));
  QCOMPARE(QList<int>({keys->item(0)->font().weight(), keys->item(1)->font().weight()}), weights);
  // The refreshed item holds the request's key.
  bool refreshed = false;
  for (int row = 0; row < keys->count(); ++row) {
    const DocumentKey held = qvariant_cast<DocumentKey>(keys->item(row)->data(DocumentKeyDataRole));
    refreshed = refreshed || held.SerializeAsString() == key->SerializeAsString();
  }
  // The weights of the rows without effect are Normal and Bold, and in those rows no item may hold
  // the request's key.
  QCOMPARE(refreshed, weights != QList<int>({QFont::Normal, QFont::Bold}));
  QVERIFY(m_sent.empty());
}

void TestMessageReaderView::repliesRunNoPendingEvents_data() {
  QTest::addColumn<int>("major");
  QTest::newRow("another window's save") << int(common::UpdateDocument);
  QTest::newRow("an insert") << int(common::InsertMessage);
  QTest::newRow("a key update") << int(common::UpdateDocumentKey);
}

// Input that waits while another window's request is exchanged (keys typed into an editor
// during its save) runs after the reply has been handled, never inside the reader's handling.
void TestMessageReaderView::repliesRunNoPendingEvents() {
  QFETCH(int, major);
  MessageReaderView *window = newWindow(shownMessage(0x1));
  bool ran = false;
  // A timer with no delay is an event that waits for the next turn of the event loop. If the
  // reader processed events while handling the reply, the flag would already be set at the first
  // check; the second check runs the loop until the timer fires.
  QTimer::singleShot(0, window, [&ran] { ran = true; });
  window->receiveReply(static_cast<common::Opcode>(major), common::NoOp, std::string("request"), common::NoEr,
                       common::NoEr, std::string());
  QVERIFY(!ran);
  QTRY_VERIFY(ran);
}

// --- filters -----------------------------------------------------------------------------------

void TestMessageReaderView::filtersGateActionsAndText_data() {
  QTest::addColumn<int>("box");  // 0 copied, 1 text file, 2 PDF file, 3 printed
  QTest::addColumn<QStringList>("actions");

  QTest::newRow("copied") << 0 << QStringList{"Copy", "SelectAll"};
  QTest::newRow("text file") << 1 << QStringList{"ExportToTextFile"};
  QTest::newRow("PDF file") << 2 << QStringList{"ExportToPdfFile"};
  QTest::newRow("printed") << 3 << QStringList{"Print", "PrintPreview"};
}

// Checking a box has three effects that are tested together: its actions are enabled, text
// selection is switched for the copy box, and the page is built again with just the messages that
// allow this use. Unchecking has to undo them.
void TestMessageReaderView::filtersGateActionsAndText() {
  QFETCH(int, box);
  QFETCH(QStringList, actions);

  // The earlier message may only be viewed: every box hides it.
  m_chain = {earlierMessage(0x1)};
  MessageReaderView *window = newWindow(shownMessage(ViewAndUse));
  // The order follows the "box" column of the data, which is used as the index.
  QCheckBox *boxes[] = {window->copiedCheckBox(), window->textFileCheckBox(), window->pdfFileCheckBox(),
                        window->printedCheckBox()};
  for (QCheckBox *each : boxes)
    QVERIFY(!each->isChecked());
  QVERIFY(enabledActions(window, GatedActions).isEmpty());
  QVERIFY(actionNamed(window, QStringLiteral("Find"))->isEnabled());
  QCOMPARE(window->reader()->textInteractionFlags(), Qt::NoTextInteraction);
  QVERIFY(window->reader()->toPlainText().contains(QStringLiteral("Earlier body")));
  // Taken after the window was built, so that the later comparison counts just the select caused
  // by the box.
  const int chainSelects = countRequests(common::SelectMessageChain);

  boxes[box]->setChecked(true);
  settleBodies(*window);
  actions.sort();
  QCOMPARE(enabledActions(window, GatedActions), actions);
  QCOMPARE(window->reader()->textInteractionFlags(),
           box == 0 ? Qt::TextInteractionFlags(Qt::TextSelectableByMouse) : Qt::NoTextInteraction);
  // Rendered again from the server, without the message that does not allow the use.
  QCOMPARE(countRequests(common::SelectMessageChain), chainSelects + 1);
  QVERIFY(window->reader()->toPlainText().contains(QStringLiteral("Own body")));
  QVERIFY(!window->reader()->toPlainText().contains(QStringLiteral("Earlier body")));

  boxes[box]->setChecked(false);
  settleBodies(*window);
  QVERIFY(enabledActions(window, GatedActions).isEmpty());
  QCOMPARE(window->reader()->textInteractionFlags(), Qt::NoTextInteraction);
  QVERIFY(window->reader()->toPlainText().contains(QStringLiteral("Earlier body")));
  QVERIFY(m_sent.empty());
}

// A message can arrive with its chain already rendered. The window shows that page without a
// select and then drops it from its copy of the message, so a later rebuild has to ask the server
// and the page does not travel along in later requests.
void TestMessageReaderView::chainCacheIsShownOnce() {
  m_chain = {earlierMessage(0x1)};
  vorn::Message message = shownMessage(ViewAndUse);
  message.set_message_chain_cache("<p>Cached page</p>");
  MessageReaderView *window = newWindow(message);

  QCOMPARE(countRequests(common::SelectMessageChain), 0);
  // Compared whole and not by part: the handed-over page is shown as it is, without header lines
  // added around it.
  QCOMPARE(window->reader()->toPlainText(), QStringLiteral("Cached page"));
  QVERIFY(!window->message().has_message_chain_cache());
  QCOMPARE(window->message().message_id(), MessageId);

  window->printedCheckBox()->setChecked(true);
  settleBodies(*window);
  QCOMPARE(countRequests(common::SelectMessageChain), 1);
  QVERIFY(!window->reader()->toPlainText().contains(QStringLiteral("Cached page")));
  QVERIFY(window->reader()->toPlainText().contains(QStringLiteral("Own body")));
}

void TestMessageReaderView::contextMenu() {
  MessageReaderView *window = newWindow(shownMessage(ViewAndUse));
  window->show();
  QStringList shown;
  bool ran = false;
  // The menu runs its own event loop inside the emission below, so the checks have to be queued
  // beforehand. The timer fires in that loop, reads the menu and closes it, which lets the
  // emission return. If no menu is open the flag stays false and the case fails.
  QTimer::singleShot(0, [&] {
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    if (menu == nullptr)
      return;
    ran = true;
    QCOMPARE(menu->parentWidget(), static_cast<QWidget *>(window));
    shown = actionTexts(menu->actions());
    menu->close();
  });
  emit window->reader()->customContextMenuRequested(QPoint(5, 5));
  QVERIFY(ran);
  QCOMPARE(shown, (QStringList{"Copy", "|", "SelectAll", "|", "Find"}));
}

// --- export, print, copy and the audit ---------------------------------------------------------

void TestMessageReaderView::exportProposesAPlainFileName_data() {
  QTest::addColumn<QString>("action");
  QTest::newRow("text file") << "ExportToTextFile";
  QTest::newRow("PDF file") << "ExportToPdfFile";
}

// Another user's subject never proposes a folder to write into.
void TestMessageReaderView::exportProposesAPlainFileName() {
  QFETCH(QString, action);
  vorn::Message message = shownMessage(ViewAndUse);
  message.set_message_subject("..\\..\\Startup\\run.cmd");
  MessageReaderView *window = newWindow(message);
  // A disabled action ignores trigger(), so the boxes that enable the exports are checked first.
  window->textFileCheckBox()->setChecked(true);
  window->pdfFileCheckBox()->setChecked(true);
  QSignalSpy proposed(window, action == QLatin1String("ExportToTextFile") ? SIGNAL(exportToTextFile(QString))
                                                                          : SIGNAL(exportToPdfFile(QString)));
  actionNamed(window, action)->trigger();
  QCOMPARE(proposed.count(), 1);
  // Each backslash becomes an underscore while the dots stay, which leaves one plain name without
  // any folder part.
  QCOMPARE(proposed.at(0).at(0).toString(), QStringLiteral(".._.._Startup_run.cmd"));
}

void TestMessageReaderView::auditRequests_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("major");

  QTest::newRow("copy") << "Copy" << int(common::LogEventCopyMessageToClipboard);
  QTest::newRow("text file") << "ExportToTextFile" << int(common::LogEventExportMessageToTextFile);
  QTest::newRow("PDF file") << "ExportToPdfFile" << int(common::LogEventExportMessageToPdfFile);
  QTest::newRow("print") << "Print" << int(common::LogEventPrintMessage);
  QTest::newRow("print preview") << "PrintPreview" << int(common::LogEventPrintMessage);
}

// Works in two halves: the action must ask the pane through exactly one signal, and the pane's
// report of a byte count must become the matching audit request. In between nothing may be sent,
// since an action that was not carried out is not logged.
void TestMessageReaderView::auditRequests() {
  QFETCH(QString, action);
  QFETCH(int, major);

  vorn::Message message = shownMessage(ViewAndUse);
  message.set_message_chain_cache("<p>Cached page</p>");
  MessageReaderView *window = newWindow(message);
  for (QCheckBox *box :
       {window->copiedCheckBox(), window->textFileCheckBox(), window->pdfFileCheckBox(), window->printedCheckBox()})
    box->setChecked(true);

  // The action asks the pane, with the subject as the proposed name; the pane asks the user,
  // who declines here, so nothing leaves and nothing is reported.
  QSignalSpy exports(window, &MessageReaderView::exportToTextFile);
  QSignalSpy pdfs(window, &MessageReaderView::exportToPdfFile);
  QSignalSpy prints(window, &MessageReaderView::print);
  QSignalSpy previews(window, &MessageReaderView::printPreview);
  QSignalSpy copies(window, &MessageReaderView::copyToClipboard);
  // Picks the spy that has to fire. The sum of the counts being 1 together with this spy's own
  // count of 1 shows that no other signal was emitted.
  QSignalSpy *asked = action == QLatin1String("Copy")               ? &copies
                      : action == QLatin1String("ExportToTextFile") ? &exports
                      : action == QLatin1String("ExportToPdfFile")  ? &pdfs
                      : action == QLatin1String("Print")            ? &prints
                                                                    : &previews;
  actionNamed(window, action)->trigger();
  QCOMPARE(exports.count() + pdfs.count() + prints.count() + previews.count() + copies.count(), 1);
  QCOMPARE(asked->count(), 1);
  // Copying proposes no name and asks nothing. It reports nothing here either, since no text has
  // been selected; copyReportsTheSelection() covers the case with a selection.
  if (asked != &copies) {
    QCOMPARE(asked->at(0).at(0).toString(), QStringLiteral("Budget \u00fc"));
    QCOMPARE(Prompter::prompts().size(), 1);
  }
  QVERIFY(m_sent.empty());

  // The pane's report becomes the audit request with the count.
  TextReader *pane = window->reader();
  // The pane's signal is emitted directly with a made-up count of 17, which stands in for a
  // finished export, print or copy. Printing and previewing share the default branch because both
  // are logged as LogEventPrintMessage.
  switch (major) {
  case common::LogEventCopyMessageToClipboard:
    emit pane->copyBytesToClipboard(17);
    break;
  case common::LogEventExportMessageToTextFile:
    emit pane->exportBytesToTextFile(17);
    break;
  case common::LogEventExportMessageToPdfFile:
    emit pane->exportBytesToPdfFile(17);
    break;
  default:
    emit pane->printBytes(17);
    break;
  }
  QCOMPARE(m_sent.size(), std::size_t{1});
  QCOMPARE(int(m_sent[0].major), major);
  QCOMPARE(m_sent[0].minor, common::NoOp);
  vorn::Message audited;
  std::uint32_t size = 0;
  // The four audit records have different types but the same two fields. The generic lambda takes
  // an empty record of the wanted type, parses into it and copies the fields out, so the checks
  // below need to be written once.
  const auto read = [&](auto record) {
    if (!record.ParseFromString(m_sent[0].request))
      return false;
    audited = record.message();
    size = record.size();
    return true;
  };
  bool parsed = false;
  switch (major) {
  case common::LogEventCopyMessageToClipboard:
    parsed = read(vorn::LogEventCopyMessageToClipboardRequest());
    break;
  case common::LogEventExportMessageToTextFile:
    parsed = read(vorn::LogEventExportMessageToTextFileRequest());
    break;
  case common::LogEventExportMessageToPdfFile:
    parsed = read(vorn::LogEventExportMessageToPdfFileRequest());
    break;
  default:
    parsed = read(vorn::LogEventPrintMessageRequest());
    break;
  }
  QVERIFY(parsed);
  QCOMPARE(size, 17u);
  // The message as the window keeps it: without the page the browser handed over.
  message.clear_message_chain_cache();
  QCOMPARE(audited.SerializeAsString(), message.SerializeAsString());
}

// The same path as in the audit cases, but with a real selection: the copy fills the clipboard and
// the pane itself reports the size.
void TestMessageReaderView::copyReportsTheSelection() {
  MessageReaderView *window = newWindow(shownMessage(ViewAndUse));
  window->copiedCheckBox()->setChecked(true);
  settleBodies(*window);
  actionNamed(window, QStringLiteral("SelectAll"))->trigger();
  const QString selected = window->reader()->textCursor().selectedText();
  QVERIFY(selected.contains(QStringLiteral("Own body")));
  actionNamed(window, QStringLiteral("Copy"))->trigger();

  QCOMPARE(m_sent.size(), std::size_t{1});
  QCOMPARE(m_sent[0].major, common::LogEventCopyMessageToClipboard);
  vorn::LogEventCopyMessageToClipboardRequest record;
  QVERIFY(record.ParseFromString(m_sent[0].request));
  // The size is counted in QString units, not in UTF-8 bytes: a letter such as the one that ends
  // the subject counts once although it takes two bytes.
  QCOMPARE(record.size(), uint(selected.size()));
  QCOMPARE(record.message().message_id(), MessageId);
  QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral("Own body")));
}

// At the size the window opens at, the filter's label and each of its boxes show their whole
// text.
void TestMessageReaderView::filterBoxesFitAtOpeningSize() {
  // Widths depend on the language, so the check is made with the English texts the user sees and
  // not with the shorter or longer keys.
  QTranslator translator;  // goes with the test
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);
  MessageReaderView *window = newWindow(shownMessage(0x1));
  window->show();
  // Before the window is exposed the layout need not have given the widgets their final sizes, and
  // the comparison of widths would mean nothing.
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QCOMPARE(window->size(), QSize(Settings::DefaultWidth, Settings::DefaultHeight));
  QCOMPARE(window->textFileCheckBox()->text(), QStringLiteral("Exported to a Text File"));
  const QRect central = window->centralWidget()->rect();
  for (QWidget *box :
       {static_cast<QWidget *>(window->filterLabel()), static_cast<QWidget *>(window->copiedCheckBox()),
        static_cast<QWidget *>(window->textFileCheckBox()), static_cast<QWidget *>(window->pdfFileCheckBox()),
        static_cast<QWidget *>(window->printedCheckBox())}) {
    // The label and the check boxes share no class that offers text(), so it is read through the
    // property both have.
    const QString text = box->property("text").toString();
    QVERIFY2(box->isVisible(), qPrintable(text));
    QVERIFY2(box->sizeHint().width() <= box->width(),
             qPrintable(QStringLiteral("%1: %2 > %3").arg(text).arg(box->sizeHint().width()).arg(box->width())));
    const QRect shown(box->mapTo(window->centralWidget(), QPoint(0, 0)), box->size());
    // A box can be wide enough and still be pushed beyond the edge, so its rectangle is also
    // compared in the coordinates of the central widget.
    QVERIFY2(central.contains(shown), qPrintable(text));
  }
  QCoreApplication::removeTranslator(&translator);
}

void TestMessageReaderView::bodyIsDrawnInItsPlace_data() {
  QTest::addColumn<QByteArray>("body");
  QTest::addColumn<bool>("bounded");     // the pane tells its page simplified
  QTest::addColumn<bool>("handedOver");  // the page the browser rendered, the body the earlier message's
  // Each body gives two rows, one for each way the page reaches the window.
  for (const drawnplaces::Body &body : drawnplaces::bodies()) {
    QTest::addRow("%s, read by the window", body.name) << body.html << body.bounded << false;
    QTest::addRow("%s, handed over by the browser", body.name) << body.html << body.bounded << true;
  }
}

// The reader pane shows the message and its chain in one text, each body in its own place: as the
// window lays its page out, nothing of a body paints over a header line, its own message's or the
// other's, and the body's text stands between its header and the next, within the pane's width;
// whether the window read the page itself or got it rendered from the browser.
void TestMessageReaderView::bodyIsDrawnInItsPlace() {
  QFETCH(QByteArray, body);
  QFETCH(bool, bounded);
  QFETCH(bool, handedOver);
  m_cc = {user(100004, "Dee", "Dunn")};
  m_chain = {earlierMessage(ViewAndUse)};
  // The message is taken by value, so the page stored in it for the handed-over case does not leak
  // into the caller's copy.
  const auto open = [this](vorn::Message message, bool rendered) {
    if (rendered) {
      MessageViewer browser;
      message.set_message_chain_cache(
          browser.renderMessageChain(message, false, false, false, false).messageHtml.toStdString());
    }
    MessageReaderView *window = newWindow(message);
    window->show();
    return window;
  };
  // The reference window is opened first, while both bodies are still ordinary. Opening it after
  // the next step would put the body under test into the reference page as well when the page is
  // handed over.
  MessageReaderView *plain = open(shownMessage(ViewAndUse), handedOver);
  // The body under test goes into the shown message when the window reads the page itself, and
  // into the earlier message when the page is handed over, so both places in the chain are
  // covered.
  vorn::Message message = shownMessage(ViewAndUse);
  (handedOver ? m_chain.front() : message).set_message_body(body.toStdString());
  MessageReaderView *window = open(message, handedOver);
  QVERIFY(QTest::qWaitForWindowExposed(plain));
  QVERIFY(QTest::qWaitForWindowExposed(window));

  QTextDocument *page = window->reader()->document();
  // Fixes the number of header lines for the two messages, so that the comparison below cannot
  // pass on two pages that both show none.
  QCOMPARE(drawnplaces::headerLines(plain->reader()->document()).size(), std::size_t{12});
  QVERIFY2(drawnplaces::headerLinesDrawnAlike(page, plain->reader()->document()), qPrintable(page->toPlainText()));
  const std::vector<drawnplaces::Misplaced> misplaced = drawnplaces::misplacedParts(page);
  QVERIFY2(misplaced.empty(), qPrintable(drawnplaces::describe(misplaced)));
  QCOMPARE(drawnplaces::blocksDrawnAsHeaders(page, plain->reader()->document()), 2);
  // The notice has to follow the body and not the way it came: a page rendered beforehand must
  // still be reported as simplified when its body was.
  QCOMPARE(window->simplifiedNotice()->isSimplified(SimplifiedBodyNotice::Chain), bounded);
}

// Creates the application object and runs the private slots in order, a slot named with "_data"
// supplying the rows for the one it is named after. The class is declared in this source file, so
// its generated meta-object code has to be included here at the end.
QTEST_MAIN(TestMessageReaderView)
#include "tst_messagereaderview.moc"
