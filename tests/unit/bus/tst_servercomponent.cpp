// The server component: what it exchanges and drops, the reply it sends for every outcome of
// an exchange, the logon, and a recipient's own view of delete, update and select of messages.

#include "tests/testsupport/busrecorder.h"
#include "tests/testsupport/scriptedexchange.h"
#include "application/servercomponent.h"

#include "authenticateuserreply.pb.h"
#include "authenticateuserrequest.pb.h"
#include "network/cryptographer.h"
#include "deletemessagereply.pb.h"
#include "deletemessagerequest.pb.h"
#include "deletemessageuserreply.pb.h"
#include "deletemessageuserrequest.pb.h"
#include "network/registry.h"
#include "selectmessagereply.pb.h"
#include "selectmessagerequest.pb.h"
#include "selectmessageuserreply.pb.h"
#include "selectmessageuserrequest.pb.h"
#include "network/serverrequest.h"
#include "tests/testsupport/testsupport.h"
#include "updatemessagereply.pb.h"
#include "updatemessagerequest.pb.h"
#include "updatemessageuserreply.pb.h"
#include "updatemessageuserrequest.pb.h"

#include <algorithm>
#include <functional>

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QGuiApplication>
#include <QtTest>

// Feeds requests to a ServerComponent whose exchange with the server is scripted, and checks both
// sides: the calls that went out to the server and the replies that came up. Each test queues the
// outcomes first, in the order in which the component will ask, and then sends one request; the
// component works synchronously, so the journal is complete when send returns. Who wrote a message
// decides the path: messages by the user in the registry are handled as they are, those by others
// through the user's own rows. Registry, cryptographer and session id are process-wide, so init
// sets them back before each row.
Q_DECLARE_METATYPE(BusRecord)

namespace {

// The user that init logs on. A message with this author counts as the user's own, and one with
// another author makes the user a recipient. The where clause in perUserQuery spells the number
// out as 4, so both must change together.
constexpr std::uint32_t UserId = 4;
const std::string ZeroKey(16, '\0');

std::string sessionKey() {
  // The length is passed explicitly because key bytes may be zero, and a C string would end at the
  // first of them.
  return std::string(reinterpret_cast<const char *>(cryptographer()->key()), Cryptographer::KeySize);
}

// Records are compared through their serialized bytes, which also shows a field that is present
// but should be absent, even when its value equals the default.
template <class Record>
std::string bytes(const Record &record) {
  std::string out;
  record.SerializeToString(&out);
  return out;
}

// Bytes that no record parses: field 10, length 5, one byte present.
const std::string Garbage("\x52\x05\x01", 3);

SQLDiagRec diagnostics(int sqlc, const std::string &text) {
  SQLDiagRec diag;
  diag.set_sqlc(sqlc);
  diag.set_sqlm(text);
  return diag;
}

// The subject is derived from the id, "subject 17" for message 17, so a test can see that fields
// other than folder and properties survive when a message is changed.
vorn::Message message(std::uint32_t id, std::uint32_t author) {
  vorn::Message record;
  record.set_message_id(id);
  record.set_message_user_id(author);
  record.set_message_subject("subject " + std::to_string(id));
  return record;
}

// How one exchange ends.
enum Script {
  Answered,         // (1, 1) with the given reply
  Refused,          // (DatabaseEr, 1) with the given reply
  NoHeader,         // no reply header: the request never reached the server
  LostReply,        // the whole request went out, then nothing came back
  BrokenAfter,      // header (DatabaseExecuteStatementEr, 1), then nothing
  BrokenAfterNoEr,  // header (1, 1), then nothing
  Unparsable,       // (1, 1) with bytes that do not parse
  CryptoFailure,    // the cipher library throws
};

// Queues the outcome of one exchange; several calls are used up in the order they were made. The
// reply counts only for Answered and Refused. Unparsable puts its own bytes in its place, and the
// remaining steps have no reply body to give.
void script(ScriptedExchange *exchange, Script step, const std::string &reply) {
  switch (step) {
  case Answered:
    exchange->answer(common::NoEr, common::NoEr, reply);
    break;
  case Refused:
    exchange->answer(common::DatabaseEr, common::NoEr, reply);
    break;
  case NoHeader:
    exchange->fail();
    break;
  case LostReply:
    exchange->loseReply();
    break;
  case BrokenAfter:
    exchange->breakAfterHeader(common::DatabaseExecuteStatementEr, common::NoEr);
    break;
  case BrokenAfterNoEr:
    exchange->breakAfterHeader(common::NoEr, common::NoEr);
    break;
  case Unparsable:
    exchange->answer(common::NoEr, common::NoEr, Garbage);
    break;
  case CryptoFailure:
    exchange->throwCryptoError("EVP_DecryptUpdate");
    break;
  }
}

}  // namespace

class TestServerComponent : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  void dropsWithoutExchange_data();
  void dropsWithoutExchange();
  void exchangesAsTheyArrive_data();
  void exchangesAsTheyArrive();
  void answersEveryOutcomeOnce_data();
  void answersEveryOutcomeOnce();
  void logon_data();
  void logon();
  void deleteMessage_data();
  void deleteMessage();
  void updateMessage_data();
  void updateMessage();
  void malformedDeleteOrUpdateIsDropped_data();
  void malformedDeleteOrUpdateIsDropped();
  void selectMessageGivesRecipientsTheirOwnView_data();
  void selectMessageGivesRecipientsTheirOwnView();
  void failedRowSelectAsksForEachMessageAlone_data();
  void failedRowSelectAsksForEachMessageAlone();
  void rowSelectWithoutUsableReplyEndsTheListing_data();
  void rowSelectWithoutUsableReplyEndsTheListing();
  void manyMessagesInChunks_data();
  void manyMessagesInChunks();
  void failedSelectMessage_data();
  void failedSelectMessage();

private:
  // Sends a request down to the component and returns what came up.
  BusJournal send(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);

  // The fixture creates these three anew in init and frees them in cleanup, so no row sees the
  // scripts or the entries of another.
  ServerComponent *m_server = nullptr;
  // This is a second, non-owning pointer: the server component owns the exchange and destroys it.
  // It may be used only while m_server is alive, and cleanup must not delete it.
  ScriptedExchange *m_exchange = nullptr;
  BusRecorder *m_above = nullptr;
};

void TestServerComponent::init() {
  // Closing a singleton discards its instance, and the next access creates a fresh one. The lock
  // type is part of the singleton's type, so it must be the same here as where the instance is
  // used; with another one a different singleton would be closed.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  ACE_Singleton<Cryptographer, ACE_Null_Mutex>::close();
  ServerRequest::setSessionId(0);
  // The user id has to be set after the closing above, or it would be written into the instance
  // that is thrown away.
  registry()->setUserId(UserId);

  m_server = new ServerComponent();
  m_exchange = new ScriptedExchange();
  m_server->setExchange(std::unique_ptr<ServerExchange>(m_exchange));
  m_above = new BusRecorder(QStringLiteral("above"));
  // The tests expect replies only, but events and requests are connected too, so that a stray one
  // appears as an extra journal entry.
  QObject::connect(m_server, &Component::deliverReply, m_above, &BusRecorder::receiveReply);
  QObject::connect(m_server, &Component::deliverEvent, m_above, &BusRecorder::receiveEvent);
  QObject::connect(m_server, &Component::deliverRequest, m_above, &BusRecorder::receiveRequest);
}

void TestServerComponent::cleanup() {
  delete m_above;
  delete m_server;
  // The cursor is checked after each row, whatever its outcome was: a component that sets the wait
  // cursor for an exchange must restore it on failures and exceptions too. A null override cursor
  // means that no setting is left on Qt's stack.
  QVERIFY2(QGuiApplication::overrideCursor() == nullptr, "the wait cursor was left on");
}

BusJournal TestServerComponent::send(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                     const std::string &request) {
  // Clearing first makes the result belong to this request alone, so a test may send more than
  // once. The journal can be returned at once because no reply is still pending when
  // receiveRequest returns.
  m_above->clear();
  m_server->receiveRequest(majorOpcode, minorOpcode, request);
  return m_above->journal();
}

void TestServerComponent::dropsWithoutExchange_data() {
  QTest::addColumn<int>("major");
  // SelectMessageUser and UpdateMessageUser stand here although the component sends them itself
  // for a recipient's rows: as requests from above they are dropped. Zero, a negative number and
  // the largest 32-bit value check both ends of the range.
  const std::vector<std::pair<const char *, std::int32_t>> dropped = {
      {"0", 0},
      {"NoOp", common::NoOp},
      {"reserved 8", 8},
      {"reserved 9", 9},
      {"reserved 15", 15},
      {"reserved 21", 21},
      {"reserved 22", 22},
      {"reserved 28", 28},
      {"SelectMessageChain", common::SelectMessageChain},
      {"reserved 37", 37},
      {"SelectMessageUser", common::SelectMessageUser},
      {"reserved 49", 49},
      {"reserved 50", 50},
      {"reserved 51", 51},
      {"UpdateMessageUser", common::UpdateMessageUser},
      {"UpdateUser", common::UpdateUser},
      {"SelectDocumentWebpage", common::SelectDocumentWebpage},
      {"61", 61},
      {"negative", -5},
      {"StartClock", common::StartClock},
      {"OpenDocumentBrowser", common::OpenDocumentBrowser},
      {"LogEventPrintDocument", common::LogEventPrintDocument},
      {"SaveOnClose as a major", common::SaveOnClose},
      {"0x7fffffff", 0x7fffffff},
  };
  for (const auto &row : dropped) {
    QTest::newRow(row.first) << int(row.second);
  }
}

void TestServerComponent::dropsWithoutExchange() {
  QFETCH(int, major);
  // An answer is waiting although none should be fetched. If the component did make an exchange,
  // it would complete normally and show up both as a call and as a reply.
  m_exchange->answer(common::NoEr, common::NoEr, "unused");
  // Dropping means silence: no reply, not even one with an error code, comes up for these opcodes.
  QVERIFY(send(static_cast<common::Opcode>(major), common::OpenDocument, "request").empty());
  QVERIFY(m_exchange->calls.empty());
}

void TestServerComponent::exchangesAsTheyArrive_data() {
  QTest::addColumn<int>("major");
  // These numbers are left out because they do not belong to the plain pass-through. The ten
  // reserved numbers of the dropping table are among them. The loop covers the 57 numbers from 3
  // to 59, 17 of which are in this set (2 lies below the start), so 40 rows remain.
  const std::set<int> elsewhere = {2, 8, 9, 12, 15, 21, 22, 28, 36, 37, 39, 40, 49, 50, 51, 53, 54, 56};
  for (int major = 3; major <= 59; ++major) {
    if (elsewhere.count(major) == 0) {
      QTest::addRow("%d", major) << major;
    }
  }
}

void TestServerComponent::exchangesAsTheyArrive() {
  QFETCH(int, major);
  const auto opcode = static_cast<common::Opcode>(major);
  // The reply carries an uncommon pair of codes, with a minor code other than NoEr. Codes that the
  // component replaced or reset on the way up would therefore differ from the expected ones.
  m_exchange->answer(common::ServiceBadIdEr, common::ProtoParseFromStringEr, "reply bytes");

  // The request has a NUL in its middle and is given with its length of 8, so a handling as C
  // string would cut it down to two bytes. It is no serialized record either, since the component
  // must not look into the requests of these opcodes.
  const BusJournal up = send(opcode, common::OpenDocument, std::string("re\0quest", 8));

  QCOMPARE(m_exchange->calls.size(), std::size_t{1});
  QCOMPARE(m_exchange->calls[0].majorOpcode, opcode);
  QCOMPARE(m_exchange->calls[0].minorOpcode, common::OpenDocument);
  QCOMPARE(m_exchange->calls[0].request, std::string("re\0quest", 8));
  // The cursor state was noted while the exchange ran. Together with the check in cleanup this
  // shows that the wait cursor is on during the exchange and off after it.
  QVERIFY(m_exchange->calls[0].waitCursor);
  const BusJournal expected = {replyRecord(QStringLiteral("above"), major, common::OpenDocument,
                                           std::string("re\0quest", 8), common::ServiceBadIdEr,
                                           common::ProtoParseFromStringEr, "reply bytes")};
  QVERIFY2(up == expected, qPrintable(describe(up)));
}

void TestServerComponent::answersEveryOutcomeOnce_data() {
  QTest::addColumn<int>("step");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<QByteArray>("reply");

  // In this table a minor code of 1 comes from a header the server sent, and 0 goes with the codes
  // the component chooses itself when an exchange did not complete.
  QTest::newRow("answered") << int(Answered) << 1 << 1 << QByteArray("records");
  QTest::newRow("refused by the server") << int(Refused) << int(common::DatabaseEr) << 1 << QByteArray("records");
  QTest::newRow("no reply header") << int(NoHeader) << int(common::ServiceNoReplyEr) << 0 << QByteArray();
  // An error header already tells the outcome, so its codes are kept although the body never came;
  // only the reply stays empty.
  QTest::newRow("broken after an error header")
      << int(BrokenAfter) << int(common::DatabaseExecuteStatementEr) << 1 << QByteArray();
  QTest::newRow("reply lost after the request went out")
      << int(LostReply) << int(common::ServiceOutcomeUnknownEr) << 0 << QByteArray();
  // A success header without its body is not reported as success: the reply is incomplete, so it
  // is treated like a reply that was lost after the request had gone out.
  QTest::newRow("broken after a success header")
      << int(BrokenAfterNoEr) << int(common::ServiceOutcomeUnknownEr) << 0 << QByteArray();
  QTest::newRow("cipher library failure") << int(CryptoFailure) << int(common::ServiceNoReplyEr) << 0 << QByteArray();
}

void TestServerComponent::answersEveryOutcomeOnce() {
  QFETCH(int, step);
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  QFETCH(QByteArray, reply);
  // The reply text is passed for all steps, but only the answered and the refused one use it. That
  // is why just these two rows expect "records" to come up.
  script(m_exchange, static_cast<Script>(step), "records");

  const BusJournal up = send(common::SelectUser, common::OpenUser, "query");

  // The journal must equal this single reply, which means exactly one reply per request, with the
  // sender's opcodes and request bytes, even when the exchange throws.
  const BusJournal expected = {replyRecord(QStringLiteral("above"), common::SelectUser, common::OpenUser, "query",
                                           majorErcode, minorErcode, reply.toStdString())};
  QVERIFY2(up == expected, qPrintable(describe(up)));
}

void TestServerComponent::logon_data() {
  QTest::addColumn<int>("step");
  QTest::addColumn<QList<quint32>>("ekey");
  QTest::addColumn<bool>("loggedOn");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<bool>("replyUnchanged");

  QList<quint32> sixteen;
  for (quint32 i = 0; i < 16; ++i) {
    // The values are 1, 17, 33 and so on, except for two that do not fit in a byte: element 3 is
    // 0x1ff and element 4 is 0x100. They show how the component narrows an element to a key byte.
    sixteen << (i == 3 ? 0x1ffu : i == 4 ? 0x100u : i * 16 + 1);
  }
  // One element too few and one too many. Either count makes the logon fail although the header
  // reports success, and the server's reply is then not passed up.
  const QList<quint32> fifteen = sixteen.mid(0, 15);
  const QList<quint32> seventeen = sixteen + QList<quint32>{42};

  QTest::newRow("accepted") << int(Answered) << sixteen << true << 1 << 1 << true;
  QTest::newRow("15 key elements") << int(Answered) << fifteen << false << int(common::ServiceNoReplyEr) << 0 << false;
  QTest::newRow("17 key elements") << int(Answered) << seventeen << false << int(common::ServiceNoReplyEr) << 0
                                   << false;
  QTest::newRow("no key") << int(Answered) << QList<quint32>() << false << int(common::ServiceNoReplyEr) << 0 << false;
  QTest::newRow("reply does not parse") << int(Unparsable) << sixteen << false << int(common::ServiceNoReplyEr) << 0
                                        << false;
  // A refusal keeps the server's codes and its reply bytes, yet the reply's key and user must not
  // be taken over: the bytes come up unchanged while the user is not logged on.
  QTest::newRow("refused") << int(Refused) << sixteen << false << int(common::DatabaseEr) << 1 << true;
  QTest::newRow("no reply") << int(NoHeader) << sixteen << false << int(common::ServiceNoReplyEr) << 0 << false;
  QTest::newRow("reply lost") << int(LostReply) << sixteen << false << int(common::ServiceOutcomeUnknownEr) << 0
                              << false;
  QTest::newRow("broken after a success header")
      << int(BrokenAfterNoEr) << sixteen << false << int(common::ServiceOutcomeUnknownEr) << 0 << false;
  QTest::newRow("cipher library failure")
      << int(CryptoFailure) << sixteen << false << int(common::ServiceNoReplyEr) << 0 << false;
}

void TestServerComponent::logon() {
  QFETCH(int, step);
  QFETCH(QList<quint32>, ekey);
  QFETCH(bool, loggedOn);
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  QFETCH(bool, replyUnchanged);

  // A previous session.
  registry()->setUserId(7);
  // The leftovers of the earlier session differ from everything the new reply contains. After the
  // logon each field therefore shows whether it was taken over, cleared or left alone.
  registry()->setUserName("OLD NAME DIGEST");
  registry()->setPassword("OLD VERIFIER");
  registry()->setAudits(5);
  std::fill(cryptographer()->key(), cryptographer()->key() + Cryptographer::KeySize, 0xAA);
  ServerRequest::setSessionId(1234);

  const std::string nameDigest(64, 'D');
  const std::string verifier(64, 'V');
  AuthenticateUserRequest request;
  // Name and password are chosen so that their source can be seen. After a logon the registry must
  // hold the name from the request, not the reply's "server's own name field", and the password
  // from the reply (all V), not the one from the request (all P).
  request.mutable_user()->set_user_name(nameDigest);
  request.mutable_user()->mutable_user_security_descriptor()->set_password(std::string(64, 'P'));
  AuthenticateUserReply reply;
  reply.mutable_user()->set_user_id(9);
  reply.mutable_user()->set_user_name("server's own name field");
  reply.mutable_user()->mutable_user_security_descriptor()->set_password(verifier);
  reply.mutable_user()->mutable_user_security_descriptor()->set_audits(0x801);
  for (quint32 element : ekey) {
    reply.add_ekey(element);
  }
  // Only these two steps call the exchange directly, because script() cannot pass on a session id.
  // The 77 must become the current session id when the logon is accepted and must be ignored when
  // it is refused.
  if (step == Answered || step == Refused) {
    m_exchange->answer(step == Answered ? common::NoEr : common::DatabaseEr, common::NoEr, bytes(reply), 77);
  } else {
    script(m_exchange, static_cast<Script>(step), bytes(reply));
  }

  const BusJournal up = send(common::AuthenticateUser, common::NoOp, bytes(request));

  // The logon travels under the all-zero key, without a session.
  QCOMPARE(m_exchange->calls.size(), std::size_t{1});
  QCOMPARE(testsupport::hex(m_exchange->calls[0].key), testsupport::hex(ZeroKey));
  // Session 1234 was set before the request, so seeing 0 here means that the old session is
  // dropped before the exchange and not only once its reply has arrived.
  QCOMPARE(m_exchange->calls[0].sessionId, 0);

  const BusJournal expected = {replyRecord(QStringLiteral("above"), common::AuthenticateUser, common::NoOp,
                                           bytes(request), majorErcode, minorErcode,
                                           replyUnchanged ? bytes(reply) : std::string())};
  QVERIFY2(up == expected, qPrintable(describe(up)));

  if (loggedOn) {
    QCOMPARE(registry()->userId(), 9u);
    QCOMPARE(registry()->userName(), nameDigest);
    QCOMPARE(registry()->password(), verifier);
    QCOMPARE(registry()->audits(), 0x801u);
    // Each element gives its low 8 bits: 0x1ff is 0xff, 0x100 is 0.
    const unsigned char expectedKey[16] = {0x01, 0x11, 0x21, 0xff, 0x00, 0x51, 0x61, 0x71,
                                           0x81, 0x91, 0xa1, 0xb1, 0xc1, 0xd1, 0xe1, 0xf1};
    // The keys are compared as hex text so that a mismatch prints readable bytes. The first
    // elements give 01, 11, 21, ff and 00.
    QCOMPARE(testsupport::hex(sessionKey()),
             testsupport::hex(std::string(reinterpret_cast<const char *>(expectedKey), 16)));
    QCOMPARE(sessionId(), 77);
  } else {
    // Each kind of failure ends here, a refusal included: a failed logon does not fall back to the
    // earlier session of user 7.
    QCOMPARE(registry()->userId(), 0u);
    QCOMPARE(registry()->userName(), std::string());
    QCOMPARE(registry()->password(), std::string());
    QCOMPARE(registry()->audits(), 5u);  // the clearing keeps the audit flags
    QCOMPARE(testsupport::hex(sessionKey()), testsupport::hex(ZeroKey));
    QCOMPARE(sessionId(), 0);
  }
}

void TestServerComponent::deleteMessage_data() {
  QTest::addColumn<quint32>("author");
  QTest::addColumn<int>("step");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<bool>("carriesDiagnostics");

  // The author's deletion goes to the server as it is; the server's answer comes back as it is.
  QTest::newRow("author") << quint32(UserId) << int(Answered) << 1 << 1 << false;
  // The server answers a recipient's deletion with a reply for the user's row. What comes up has
  // to be a reply to the deletion itself, so only the diagnostics are carried over into a new
  // record.
  QTest::newRow("recipient, accepted") << quint32(8) << int(Answered) << 1 << 1 << true;
  QTest::newRow("recipient, refused") << quint32(8) << int(Refused) << int(common::DatabaseEr) << 1 << true;
  // A per-user exchange that does not complete fails as the deletion's own would: unknown once
  // the whole request went out, when the server may have carried it out.
  QTest::newRow("recipient, no reply") << quint32(8) << int(NoHeader) << int(common::ServiceNoReplyEr) << 0 << false;
  QTest::newRow("recipient, reply lost") << quint32(8) << int(LostReply) << int(common::ServiceOutcomeUnknownEr) << 0
                                         << false;
  // An error header decides the result here too, so its codes come up, but without a body there
  // are no diagnostics to carry and the reply is empty.
  QTest::newRow("recipient, broken after header")
      << quint32(8) << int(BrokenAfter) << int(common::DatabaseExecuteStatementEr) << 1 << false;
  QTest::newRow("recipient, success header then nothing")
      << quint32(8) << int(BrokenAfterNoEr) << int(common::ServiceOutcomeUnknownEr) << 0 << false;
  // A success whose body cannot be read comes up with both codes 0, unlike the same case of a
  // logon or a select, which reports ServiceNoReplyEr.
  QTest::newRow("recipient, success that does not parse") << quint32(8) << int(Unparsable) << 0 << 0 << false;
  QTest::newRow("recipient, cipher library failure")
      << quint32(8) << int(CryptoFailure) << int(common::ServiceNoReplyEr) << 0 << false;
}

void TestServerComponent::deleteMessage() {
  QFETCH(quint32, author);
  QFETCH(int, step);
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  QFETCH(bool, carriesDiagnostics);
  // The same test separates the two paths in the component: the author named in the request
  // against the user id in the registry. With UserId 4, author 8 makes the user a recipient.
  const bool recipient = author != UserId;

  vorn::DeleteMessageRequest request;
  *request.mutable_message() = message(17, author);
  DeleteMessageUserReply userReply;
  *userReply.mutable_sql_diag_rec() = diagnostics(-1, "row gone");
  // The author's reply is plain text and not a record, so it can come up unchanged only if the
  // component passes it on without parsing it.
  const std::string serverReply = recipient ? bytes(userReply) : std::string("owner reply");
  script(m_exchange, static_cast<Script>(step), serverReply);

  const BusJournal up = send(common::DeleteMessage, common::MoveMessage, bytes(request));

  QCOMPARE(m_exchange->calls.size(), std::size_t{1});
  if (recipient) {
    // Exactly the user's own row: the message id and the user id, nothing else.
    DeleteMessageUserRequest expectedRequest;
    // The row is identified by the pair of message 17 and user 4. The author and the subject from
    // the sender's request must not appear, which the comparison of the whole byte string below
    // would show.
    expectedRequest.mutable_message_user()->set_message_user_message_id(17);
    expectedRequest.mutable_message_user()->set_message_user_user_id(UserId);
    QCOMPARE(m_exchange->calls[0].majorOpcode, common::DeleteMessageUser);
    QCOMPARE(m_exchange->calls[0].minorOpcode, common::NoOp);
    QCOMPARE(testsupport::hex(m_exchange->calls[0].request), testsupport::hex(bytes(expectedRequest)));
  } else {
    // For the author both opcodes and all bytes go out as they came. The recipient's exchange, in
    // contrast, uses NoOp as its minor opcode, and MoveMessage returns only in the reply that goes
    // up.
    QCOMPARE(m_exchange->calls[0].majorOpcode, common::DeleteMessage);
    QCOMPARE(m_exchange->calls[0].minorOpcode, common::MoveMessage);
    QCOMPARE(m_exchange->calls[0].request, bytes(request));
  }

  // A recipient's reply is empty unless diagnostics could be read. The server's bytes for the
  // per-user row are not shown to the sender, since they belong to another reply type.
  std::string expectedReply = recipient ? std::string() : serverReply;
  if (carriesDiagnostics) {
    vorn::DeleteMessageReply messageReply;
    *messageReply.mutable_sql_diag_rec() = userReply.sql_diag_rec();
    expectedReply = bytes(messageReply);
  }
  // Under the sender's opcodes, with the sender's request bytes.
  const BusJournal expected = {replyRecord(QStringLiteral("above"), common::DeleteMessage, common::MoveMessage,
                                           bytes(request), majorErcode, minorErcode, expectedReply)};
  QVERIFY2(up == expected, qPrintable(describe(up)));
}

void TestServerComponent::updateMessage_data() {
  QTest::addColumn<quint32>("author");
  QTest::addColumn<int>("fields");  // 1 folder, 2 properties
  QTest::addColumn<int>("step");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<bool>("carriesDiagnostics");

  // The author's row sets both fields, and the request still has to leave without being rewritten.
  // The recipient rows cover folder alone, properties alone and both, because each is copied into
  // the user's row only if the request contains it.
  QTest::newRow("author") << quint32(UserId) << 3 << int(Answered) << 1 << 1 << false;
  QTest::newRow("recipient moves it") << quint32(8) << 1 << int(Answered) << 1 << 1 << true;
  QTest::newRow("recipient marks it") << quint32(8) << 2 << int(Answered) << 1 << 1 << true;
  QTest::newRow("recipient moves and marks it") << quint32(8) << 3 << int(Answered) << 1 << 1 << true;
  QTest::newRow("recipient, refused") << quint32(8) << 1 << int(Refused) << int(common::DatabaseEr) << 1 << true;
  QTest::newRow("recipient, no reply") << quint32(8) << 1 << int(NoHeader) << int(common::ServiceNoReplyEr) << 0
                                       << false;
  QTest::newRow("recipient, reply lost") << quint32(8) << 1 << int(LostReply) << int(common::ServiceOutcomeUnknownEr)
                                         << 0 << false;
  // As with a deletion, a success that cannot be read comes up with both codes 0 and an empty
  // reply.
  QTest::newRow("recipient, success that does not parse") << quint32(8) << 2 << int(Unparsable) << 0 << 0 << false;
}

void TestServerComponent::updateMessage() {
  QFETCH(quint32, author);
  QFETCH(int, fields);
  QFETCH(int, step);
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  QFETCH(bool, carriesDiagnostics);
  const bool recipient = author != UserId;

  vorn::UpdateMessageRequest request;
  *request.mutable_message() = message(17, author);
  // The column is a set of bits: 1 sets the folder, 2 sets the properties, and 3 sets both. A
  // field whose bit is missing stays absent from the request.
  if (fields & 1) {
    request.mutable_message()->set_message_message_folder_id(0);  // present even when 0
  }
  if (fields & 2) {
    request.mutable_message()->set_message_properties(6);
  }
  UpdateMessageUserReply userReply;
  *userReply.mutable_sql_diag_rec() = diagnostics(0, "updated");
  const std::string serverReply = recipient ? bytes(userReply) : std::string("owner reply");
  script(m_exchange, static_cast<Script>(step), serverReply);

  const BusJournal up = send(common::UpdateMessage, common::MoveMessage, bytes(request));

  QCOMPARE(m_exchange->calls.size(), std::size_t{1});
  if (recipient) {
    UpdateMessageUserRequest expectedRequest;
    MessageUser *row = expectedRequest.mutable_message_user();
    row->set_message_user_message_id(17);
    row->set_message_user_user_id(UserId);
    // The folder is set to 0 on purpose. A component that tested the value instead of the field's
    // presence would leave it out, and the bytes compared below would then differ.
    if (fields & 1) {
      row->set_message_user_message_folder_id(0);
    }
    if (fields & 2) {
      row->set_message_user_properties(6);
    }
    QCOMPARE(m_exchange->calls[0].majorOpcode, common::UpdateMessageUser);
    QCOMPARE(m_exchange->calls[0].minorOpcode, common::NoOp);
    QCOMPARE(testsupport::hex(m_exchange->calls[0].request), testsupport::hex(bytes(expectedRequest)));
  } else {
    // The author's update is not reduced to folder and properties: the complete message, subject
    // included, goes to the server.
    QCOMPARE(m_exchange->calls[0].majorOpcode, common::UpdateMessage);
    QCOMPARE(m_exchange->calls[0].request, bytes(request));
  }

  std::string expectedReply = recipient ? std::string() : serverReply;
  if (carriesDiagnostics) {
    vorn::UpdateMessageReply messageReply;  // no modification date
    *messageReply.mutable_sql_diag_rec() = userReply.sql_diag_rec();
    // The recipient's update is answered with a reply of the type the sender expects, holding only
    // the diagnostics from the row's reply.
    expectedReply = bytes(messageReply);
  }
  const BusJournal expected = {replyRecord(QStringLiteral("above"), common::UpdateMessage, common::MoveMessage,
                                           bytes(request), majorErcode, minorErcode, expectedReply)};
  QVERIFY2(up == expected, qPrintable(describe(up)));
}

void TestServerComponent::malformedDeleteOrUpdateIsDropped_data() {
  QTest::addColumn<int>("major");
  QTest::newRow("DeleteMessage") << int(common::DeleteMessage);
  QTest::newRow("UpdateMessage") << int(common::UpdateMessage);
}

void TestServerComponent::malformedDeleteOrUpdateIsDropped() {
  QFETCH(int, major);
  // These two opcodes need the author from the request to choose a path, so bytes that do not
  // parse end here without an exchange and without a reply. The plain opcodes send such bytes on,
  // since their requests are not read.
  QVERIFY(send(static_cast<common::Opcode>(major), common::NoOp, Garbage).empty());
  QVERIFY(m_exchange->calls.empty());

  // A recipient's update that changes neither folder nor flags is refused without exchange.
  if (major == common::UpdateMessage) {
    vorn::UpdateMessageRequest request;
    *request.mutable_message() = message(17, 8);
    // Message 17 has author 8, so user 4 is a recipient, and a recipient's row has no place for a
    // subject. With neither folder nor properties set there is nothing to send. Unlike the
    // unreadable bytes above, this request is answered, with an error.
    request.mutable_message()->set_message_subject("new subject");
    const BusJournal up = send(common::UpdateMessage, common::NoOp, bytes(request));
    const BusJournal expected = {replyRecord(QStringLiteral("above"), common::UpdateMessage, common::NoOp,
                                             bytes(request), common::ServiceBadMessageFolderIdEr, common::NoEr, "")};
    QVERIFY2(up == expected, qPrintable(describe(up)));
    QVERIFY(m_exchange->calls.empty());
  }
}

namespace {

// The query for the user's own rows of a chunk of messages, as the server must receive it.
std::string perUserQuery(const std::vector<std::uint32_t> &messageIds) {
  // The result is compared byte for byte with what the component sent, so the columns, the spacing
  // of the clause and the order of the ids all count. A change to the query in the component needs
  // the same change here.
  SelectMessageUserRequest query;
  query.add_table_name("vorn_message_user");
  MessageUserColumns *columns = query.mutable_message_user_columns();
  columns->set_message_user_message_id("message_user_message_id");
  columns->set_message_user_message_folder_id("message_user_message_folder_id");
  columns->set_message_user_properties("message_user_properties");
  std::string ids;
  for (std::uint32_t id : messageIds)
    ids += (ids.empty() ? "" : ", ") + std::to_string(id);
  // For messages 17 and 18 the clause ends in "IN (17, 18)". The first condition limits the rows
  // to the user of these tests, so the rows of other recipients are not asked for.
  query.mutable_sql_clauses()->add_where_clause("message_user_user_id = 4 AND message_user_message_id IN (" + ids +
                                                ")");
  return bytes(query);
}

// One row of the user's: the message it belongs to (0: the row lacks the field), the folder
// and the properties.
struct Row {
  std::uint32_t messageId;
  std::uint32_t folder;
  std::uint32_t properties;
};

// Folder and properties are set even when they are 0, so the reply contains them as present
// fields. Only the message id can be left out, by giving 0, to imitate an incomplete row.
std::string rows(const std::vector<Row> &list) {
  SelectMessageUserReply reply;
  for (const Row &row : list) {
    MessageUser *user = reply.add_message_user();
    if (row.messageId != 0)
      user->set_message_user_message_id(row.messageId);
    user->set_message_user_message_folder_id(row.folder);
    user->set_message_user_properties(row.properties);
  }
  return bytes(reply);
}

vorn::SelectMessageReply threeMessages() {
  vorn::SelectMessageReply reply;
  *reply.mutable_sql_diag_rec() = diagnostics(0, "three");
  *reply.add_message() = message(17, 8);
  // Folder 3 and properties 1 differ from the values in the user's row (55 and 7), so it is
  // visible whether they were replaced. Message 18 gets neither field, so there they have to be
  // added.
  reply.mutable_message(0)->set_message_message_folder_id(3);  // the author's folder
  reply.mutable_message(0)->set_message_properties(1);
  *reply.add_message() = message(1, UserId);
  // The user's own message stands between the two others. It must keep its place and its folder 2,
  // although it is left out of the query for the rows.
  reply.mutable_message(1)->set_message_message_folder_id(2);
  *reply.add_message() = message(18, 9);
  return reply;
}

// The reply that came up for a select: its codes, then its messages.
vorn::SelectMessageReply listed(const BusJournal &up) {
  vorn::SelectMessageReply patched;
  // The size is tested first because front() needs an entry. If no usable list came up, the
  // journal is put into the diagnostic text; the caller compares that text with "three", so its
  // failure message shows what arrived instead.
  if (up.size() != 1 || up.front().majorErcode != 1 || up.front().minorErcode != 1 ||
      !patched.ParseFromString(up.front().reply))
    patched.mutable_sql_diag_rec()->set_sqlm("no list came up: " + describe(up).toStdString());
  return patched;
}

}  // namespace

void TestServerComponent::selectMessageGivesRecipientsTheirOwnView_data() {
  // What the server answers to the one query for the user's rows of messages 17 and 18.
  QTest::addColumn<QByteArray>("ownRows");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<QList<quint32>>("messageIds");

  auto bytesOf = [](const std::vector<Row> &list) { return QByteArray::fromStdString(rows(list)); };
  QTest::newRow("every row found") << bytesOf({{17, 55, 7}, {18, 56, 0}}) << 1 << QList<quint32>{17, 1, 18};
  QTest::newRow("rows in another order") << bytesOf({{18, 56, 0}, {17, 55, 7}}) << 1 << QList<quint32>{17, 1, 18};
  QTest::newRow("no row: left out") << bytesOf({{18, 56, 0}}) << 1 << QList<quint32>{1, 18};
  // Message 17 has two rows that contradict each other, folder 55 against folder 56. Neither is
  // chosen: the message is left out, and message 18 is not affected.
  QTest::newRow("two rows: left out") << bytesOf({{17, 55, 7}, {18, 56, 0}, {17, 56, 0}}) << 1 << QList<quint32>{1, 18};
  // The row without an id must not be assigned by its position. Though it comes first and holds
  // the values meant for 17, message 17 counts as having no row.
  QTest::newRow("a row without its message id counts for none")
      << bytesOf({{0, 55, 7}, {18, 56, 0}}) << 1 << QList<quint32>{1, 18};
  QTest::newRow("a row of a message not asked for is ignored")
      << bytesOf({{17, 55, 7}, {99, 1, 1}, {18, 56, 0}}) << 1 << QList<quint32>{17, 1, 18};
  // This error code is not a failure of the listing: it says that the user has no row for these
  // messages. The list still comes up as a success and holds only the user's own message.
  QTest::newRow("no data found: both left out")
      << QByteArray() << int(common::ServiceNoDataFoundEr) << QList<quint32>{1};
}

void TestServerComponent::selectMessageGivesRecipientsTheirOwnView() {
  QFETCH(QByteArray, ownRows);
  QFETCH(int, majorErcode);
  QFETCH(QList<quint32>, messageIds);
  const vorn::SelectMessageReply received = threeMessages();
  // The outcomes are queued in the order of the exchanges: the first answers the select itself,
  // the second the query for the rows.
  m_exchange->answer(common::NoEr, common::NoEr, bytes(received));
  m_exchange->answer(static_cast<common::Ercode>(majorErcode), common::NoEr, ownRows.toStdString());

  const BusJournal up = send(common::SelectMessage, common::OpenFolder, "select");

  // The select as it arrived, then one query for the rows of both messages of other authors.
  QCOMPARE(m_exchange->calls.size(), std::size_t{2});
  QCOMPARE(m_exchange->calls[0].majorOpcode, common::SelectMessage);
  QCOMPARE(m_exchange->calls[0].minorOpcode, common::OpenFolder);
  QCOMPARE(m_exchange->calls[0].request, std::string("select"));
  QVERIFY(m_exchange->calls[1].waitCursor);
  QCOMPARE(m_exchange->calls[1].majorOpcode, common::SelectMessageUser);
  QCOMPARE(m_exchange->calls[1].minorOpcode, common::NoOp);
  // Both messages are asked for in one query although their authors are 8 and 9, in the order of
  // the list. Message 1 is missing from it because it is the user's own.
  QCOMPARE(testsupport::hex(m_exchange->calls[1].request), testsupport::hex(perUserQuery({17, 18})));

  QCOMPARE(up.size(), std::size_t{1});
  const BusRecord &reply = up.front();
  QCOMPARE(reply.major, int(common::SelectMessage));
  QCOMPARE(reply.minor, int(common::OpenFolder));
  QCOMPARE(reply.request, std::string("select"));
  const vorn::SelectMessageReply patched = listed(up);
  // The diagnostics still come from the select; those of the query for the rows do not replace
  // them.
  QCOMPARE(patched.sql_diag_rec().sqlm(), std::string("three"));
  QList<quint32> ids;
  for (const vorn::Message &each : patched.message()) {
    ids << each.message_id();
    if (each.message_id() == 1) {
      QCOMPARE(bytes(each), bytes(received.message(1)));  // the user's own: unchanged
    } else if (each.message_id() == 17) {
      QCOMPARE(each.message_message_folder_id(), 55u);
      QCOMPARE(each.message_properties(), 7u);
      // The subject shows that only folder and properties were exchanged and that the rest of the
      // message stayed as the server sent it.
      QCOMPARE(each.message_subject(), std::string("subject 17"));
    } else {
      // Message 18 arrived without these fields, and a getter returns 0 for an absent field. Only
      // the has-calls can show that the 0 of the row was really written.
      QVERIFY(each.has_message_message_folder_id() && each.has_message_properties());
      QCOMPARE(each.message_message_folder_id(), 56u);
      QCOMPARE(each.message_properties(), 0u);
    }
  }
  // The messages keep the order of the select, 17, 1, 18, even in the row where the server gave
  // the user's rows the other way round.
  QCOMPARE(ids, messageIds);
}

void TestServerComponent::failedRowSelectAsksForEachMessageAlone_data() {
  // The query for the rows of messages 17 and 18 is refused; then 17 and 18 are asked for alone.
  QTest::addColumn<int>("together");  // how the query for both fails
  QTest::addColumn<int>("alone18");   // how the query for message 18 alone ends
  QTest::addColumn<QList<quint32>>("messageIds");

  QTest::newRow("refused, then both answered") << int(Refused) << int(Answered) << QList<quint32>{17, 1, 18};
  QTest::newRow("refused, then 18 refused") << int(Refused) << int(Refused) << QList<quint32>{17, 1};
  // An error header without a body counts as a refusal like a complete one: the outcome is known,
  // so asking again in smaller parts makes sense.
  QTest::newRow("broken after an error header, then 18 refused")
      << int(BrokenAfter) << int(Refused) << QList<quint32>{17, 1};
  QTest::newRow("refused, then 18 broken after an error header")
      << int(Refused) << int(BrokenAfter) << QList<quint32>{17, 1};
}

void TestServerComponent::failedRowSelectAsksForEachMessageAlone() {
  QFETCH(int, together);
  QFETCH(int, alone18);
  QFETCH(QList<quint32>, messageIds);
  const vorn::SelectMessageReply received = threeMessages();
  m_exchange->answer(common::NoEr, common::NoEr, bytes(received));
  // The refused reply contains usable rows on purpose. The component must not take them but has to
  // ask again; in the rows where 18 also fails alone, taking them would leave 18 in the list.
  script(m_exchange, static_cast<Script>(together), rows({{17, 55, 7}, {18, 56, 0}}));
  script(m_exchange, Answered, rows({{17, 55, 7}}));
  script(m_exchange, static_cast<Script>(alone18), rows({{18, 56, 0}}));

  const BusJournal up = send(common::SelectMessage, common::OpenFolder, "select");

  // The four calls are the select, the query for both messages, the one for 17 and the one for 18.
  // A message refused alone is not asked for again.
  QCOMPARE(m_exchange->calls.size(), std::size_t{4});
  QCOMPARE(testsupport::hex(m_exchange->calls[1].request), testsupport::hex(perUserQuery({17, 18})));
  QCOMPARE(testsupport::hex(m_exchange->calls[2].request), testsupport::hex(perUserQuery({17})));
  QCOMPARE(testsupport::hex(m_exchange->calls[3].request), testsupport::hex(perUserQuery({18})));
  for (std::size_t call = 1; call < 4; ++call) {
    QCOMPARE(m_exchange->calls[call].majorOpcode, common::SelectMessageUser);
    QCOMPARE(m_exchange->calls[call].minorOpcode, common::NoOp);
    QVERIFY(m_exchange->calls[call].waitCursor);
  }
  // The listing comes up as a success even when a single message was refused. That message is
  // missing from it, and the diagnostics of the select stay as they were.
  const vorn::SelectMessageReply patched = listed(up);
  QCOMPARE(patched.sql_diag_rec().sqlm(), std::string("three"));
  QList<quint32> ids;
  for (const vorn::Message &each : patched.message()) {
    ids << each.message_id();
    if (each.message_id() == 17) {
      QCOMPARE(each.message_message_folder_id(), 55u);
      QCOMPARE(each.message_properties(), 7u);
    } else if (each.message_id() == 18) {
      QCOMPARE(each.message_message_folder_id(), 56u);
      QCOMPARE(each.message_properties(), 0u);
    }
  }
  QCOMPARE(ids, messageIds);
}

void TestServerComponent::rowSelectWithoutUsableReplyEndsTheListing_data() {
  // The query for the rows of messages 17 and 18 (or, after a refusal, the one for 17 alone)
  // gets no usable reply: the listing fails at once, as its own select would have, and
  // nothing more is asked.
  QTest::addColumn<bool>("afterRefusal");
  QTest::addColumn<int>("step");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");

  QTest::newRow("no reply") << false << int(NoHeader) << int(common::ServiceNoReplyEr) << 0;
  QTest::newRow("reply lost") << false << int(LostReply) << int(common::ServiceOutcomeUnknownEr) << 0;
  QTest::newRow("broken after a success header")
      << false << int(BrokenAfterNoEr) << int(common::ServiceOutcomeUnknownEr) << 0;
  QTest::newRow("reply does not parse") << false << int(Unparsable) << int(common::ServiceNoReplyEr) << 0;
  QTest::newRow("cipher failure") << false << int(CryptoFailure) << int(common::ServiceNoReplyEr) << 0;
  // The value -1 is no Script step and makes the test queue its own answer. A refused session is a
  // complete error reply, yet it ends the listing like a missing reply and is not followed by
  // queries for the halves.
  QTest::newRow("session refused") << false << -1 << int(common::ServiceBadSessionIdEr) << 1;
  QTest::newRow("refused, then the half without reply") << true << int(NoHeader) << int(common::ServiceNoReplyEr) << 0;
  QTest::newRow("refused, then the half's reply lost")
      << true << int(LostReply) << int(common::ServiceOutcomeUnknownEr) << 0;
}

void TestServerComponent::rowSelectWithoutUsableReplyEndsTheListing() {
  QFETCH(bool, afterRefusal);
  QFETCH(int, step);
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  m_exchange->answer(common::NoEr, common::NoEr, bytes(threeMessages()));
  // This refusal is used up by the query for both messages, so the step under test then meets the
  // query for 17 alone.
  if (afterRefusal)
    script(m_exchange, Refused, rows({}));
  if (step < 0)
    m_exchange->answer(common::ServiceBadSessionIdEr, common::NoEr, rows({}));
  else
    script(m_exchange, static_cast<Script>(step), rows({{17, 55, 7}, {18, 56, 0}}));
  // Whatever else would be asked finds an answer, so that a further query shows as a call.
  for (int spare = 0; spare < 4; ++spare)
    m_exchange->answer(common::NoEr, common::NoEr, rows({{17, 55, 7}, {18, 56, 0}}));

  const BusJournal up = send(common::SelectMessage, common::OpenFolder, "select");

  // With a refusal before it there are three calls: the select, the refused pair and the query for
  // 17. The one for 18 is not sent once 17 has ended the listing. Without the refusal it stops
  // after two.
  QCOMPARE(m_exchange->calls.size(), std::size_t(afterRefusal ? 3 : 2));
  QCOMPARE(testsupport::hex(m_exchange->calls[1].request), testsupport::hex(perUserQuery({17, 18})));
  if (afterRefusal)
    QCOMPARE(testsupport::hex(m_exchange->calls[2].request), testsupport::hex(perUserQuery({17})));
  QCOMPARE(up.size(), std::size_t{1});
  QCOMPARE(up.front().major, int(common::SelectMessage));
  QCOMPARE(up.front().minor, int(common::OpenFolder));
  QCOMPARE(up.front().request, std::string("select"));
  // The codes of the failed query for the rows come up under the opcodes of the select, because
  // the sender knows nothing of that second query.
  QCOMPARE(up.front().majorErcode, majorErcode);
  QCOMPARE(up.front().minorErcode, minorErcode);
  // No list: a reply at most carries the server's diagnostic.
  vorn::SelectMessageReply carried;
  QVERIFY(carried.ParseFromString(up.front().reply));
  QCOMPARE(carried.message_size(), 0);
}

void TestServerComponent::manyMessagesInChunks_data() {
  // Two full chunks and 203 more messages of other authors ask for their rows in three chunks.
  // When a chunk is refused, its halves are asked for apart (a half is refused the same way
  // while it holds a message whose own select is refused: every eleventh), down to single
  // messages, and only those messages are left out. A chunk without a usable reply ends the
  // listing there: no half, no later chunk is asked for, and the listing fails.
  QTest::addColumn<int>("failedChunk");  // -1: none
  QTest::addColumn<int>("step");         // how it fails

  // No chunk has the index -1, so the step of this row is never used for a failure and all three
  // chunks are answered.
  QTest::newRow("every chunk answered") << -1 << int(Answered);
  QTest::newRow("first chunk without reply") << 0 << int(NoHeader);
  QTest::newRow("middle chunk broken after an error header") << 1 << int(BrokenAfter);
  QTest::newRow("middle chunk broken after a success header") << 1 << int(BrokenAfterNoEr);
  QTest::newRow("middle chunk does not parse") << 1 << int(Unparsable);
  QTest::newRow("last chunk refused") << 2 << int(Refused);
  QTest::newRow("last chunk cipher failure") << 2 << int(CryptoFailure);
  QTest::newRow("first chunk refused") << 0 << int(Refused);
  QTest::newRow("middle chunk reply lost") << 1 << int(LostReply);
}

void TestServerComponent::manyMessagesInChunks() {
  QFETCH(int, failedChunk);
  QFETCH(int, step);
  constexpr std::uint32_t Chunk = ServerComponent::MessagesPerUserRowSelect;
  // The number follows from the component's own limit, so the test stays valid when the limit
  // changes, as long as it is at least 203. With a smaller limit the rest would fill more than one
  // chunk, and chunks below has room for just three.
  constexpr std::uint32_t Others = 2 * Chunk + 203;
  constexpr std::uint32_t FirstId = 1000;
  // Every seventh message has no row of the user's; every hundredth is the user's own.
  auto missing = [](std::uint32_t id) { return id % 7 == 0; };
  vorn::SelectMessageReply received;
  std::vector<std::vector<std::uint32_t>> chunks(3);
  for (std::uint32_t id = FirstId; id < FirstId + Others; ++id) {
    // The user's own messages get ids far away from the others, 501000 next to 1000, and are not
    // entered in a chunk. They lie scattered between the others and must not use up places in a
    // query.
    if (id % 100 == 0)
      *received.add_message() = message(500000 + id, UserId);
    *received.add_message() = message(id, 8 + id % 3);
    // Chunks are cut by position among the messages of other authors: id 1000 falls into chunk 0,
    // 1000 + Chunk into chunk 1, and the last 203 into chunk 2. The authors are 8, 9 or 10 and so
    // never the user.
    chunks[(id - FirstId) / Chunk].push_back(id);
  }
  QCOMPARE(chunks.back().size(), std::size_t{203});

  // This matters only inside a chunk that was refused. It overlaps with the missing rows: 1001 can
  // be divided by 7 and by 11, while 1012 has a row but cannot be asked for.
  auto lookupFails = [](std::uint32_t id) { return id % 11 == 0; };
  m_exchange->answer(common::NoEr, common::NoEr, bytes(received));
  // The queries the server must receive, in order.
  std::vector<std::string> queries;
  // The rows of some messages, in reverse order, as the server may give them.
  auto rowsOf = [&missing](const std::vector<std::uint32_t> &ids) {
    std::vector<Row> found;
    // The rows run backwards, so the component has to match them by message id and not by
    // position. Message 1003, for example, gets folder 3 and properties 1.
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
      if (!missing(*id))
        found.push_back({*id, *id % 5, *id % 3});
    }
    return found;
  };
  // A part of a failed chunk: asked for, and split when it fails.
  std::function<void(const std::vector<std::uint32_t> &)> expectPart = [&](const std::vector<std::uint32_t> &ids) {
    // A part fails as soon as it contains one message that cannot be asked for. The outcome for
    // the exchange and the expected query are added together, so the two lists stay in step.
    const bool fails = std::any_of(ids.begin(), ids.end(), lookupFails);
    script(m_exchange, fails ? static_cast<Script>(step) : Answered, rows(rowsOf(ids)));
    queries.push_back(perUserQuery(ids));
    // A part that was answered needs no splitting, and a single message cannot be split: if it
    // fails, it is left out for good and the recursion ends.
    if (!fails || ids.size() == 1)
      return;
    // The half is rounded down, so 203 messages give parts of 101 and 102. The component must cut
    // at the same place, because the queries are compared exactly. The first part is followed down
    // to its end before the second is asked for.
    const auto middle = ids.begin() + static_cast<std::ptrdiff_t>(ids.size() / 2);
    expectPart(std::vector<std::uint32_t>(ids.begin(), middle));
    expectPart(std::vector<std::uint32_t>(middle, ids.end()));
  };
  // Only a refusal, told in full or by its header, is asked for again in parts.
  const bool refusal = step == Refused || step == BrokenAfter;
  for (int chunk = 0; chunk < 3; ++chunk) {
    // The chosen chunk fails as a whole here, whatever it contains. The rule of the eleventh
    // message applies only to the parts it is then split into.
    script(m_exchange, chunk == failedChunk ? static_cast<Script>(step) : Answered, rows(rowsOf(chunks[chunk])));
    queries.push_back(perUserQuery(chunks[chunk]));
    if (chunk != failedChunk)
      continue;
    // Without a refusal the listing ends at this chunk. The loop stops as well, so no query of a
    // later chunk is expected.
    if (!refusal)
      break;
    // The whole chunk has been scripted already, so the splitting starts with its two halves and
    // not with expectPart for all of it.
    const auto middle = chunks[chunk].begin() + static_cast<std::ptrdiff_t>(chunks[chunk].size() / 2);
    expectPart(std::vector<std::uint32_t>(chunks[chunk].begin(), middle));
    expectPart(std::vector<std::uint32_t>(middle, chunks[chunk].end()));
  }

  // A query beyond those expected finds an answer, so that it shows as a call.
  m_exchange->answer(common::NoEr, common::NoEr, rows({}));

  const BusJournal up = send(common::SelectMessage, common::NoOp, "select");

  // One more call than queries, since the first call is the select. The query with index 0
  // therefore belongs to call 1, and the loop below compares with that shift.
  QCOMPARE(m_exchange->calls.size(), queries.size() + 1);
  for (std::size_t call = 1; call < m_exchange->calls.size(); ++call) {
    QCOMPARE(m_exchange->calls[call].majorOpcode, common::SelectMessageUser);
    // Only the number of the call is printed on a mismatch, because the queries list very many
    // ids.
    QVERIFY2(m_exchange->calls[call].request == queries[call - 1], qPrintable(QString::number(call)));
  }
  if (failedChunk >= 0 && !refusal) {
    // One failure for the whole listing, never a list without the chunk's messages.
    QCOMPARE(up.size(), std::size_t{1});
    QCOMPARE(up.front().major, int(common::SelectMessage));
    // Any error code is enough here; which code belongs to which kind of failure is fixed in the
    // test with three messages.
    QVERIFY(up.front().majorErcode != common::NoEr);
    QVERIFY(up.front().reply.empty());
    return;
  }
  const vorn::SelectMessageReply patched = listed(up);
  std::vector<std::uint32_t> expected;
  for (const vorn::Message &each : received.message()) {
    const std::uint32_t id = each.message_id();
    const bool own = each.message_user_id() == UserId;
    // The test for the own messages comes first because their ids lie outside the numbering of the
    // chunks, so the division would give them a meaningless index. With failedChunk at -1 no
    // message is counted in.
    const bool inFailedChunk = !own && int((id - FirstId) / Chunk) == failedChunk;
    // The user's own messages always stay. One by another author stays if it has a row and was not
    // refused alone in the failed chunk, so a refusal costs only every eleventh message there and
    // not the whole chunk.
    if (own || (!missing(id) && !(inFailedChunk && lookupFails(id))))
      expected.push_back(id);
  }
  std::vector<std::uint32_t> ids;
  for (const vorn::Message &each : patched.message()) {
    ids.push_back(each.message_id());
    const std::uint32_t id = each.message_id();
    if (each.message_user_id() != UserId &&
        (each.message_message_folder_id() != id % 5 || each.message_properties() != id % 3))
      QFAIL(qPrintable(QStringLiteral("message %1 did not get its own row").arg(each.message_id())));
  }
  // The sizes are compared first because that failure prints both numbers. The comparison after it
  // then also covers the order, which must be that of the select.
  QCOMPARE(ids.size(), expected.size());
  QVERIFY(ids == expected);
}

void TestServerComponent::failedSelectMessage_data() {
  // A failed select answers with one failure, never with a list.
  QTest::addColumn<int>("selectStep");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<bool>("serverReply");  // the server's reply bytes come up unchanged

  // After a refusal the server's bytes come up as they arrived, and the error code tells the
  // receiver that the select failed. In the other rows the reply is empty.
  QTest::newRow("select refused") << int(Refused) << int(common::DatabaseEr) << 1 << true;
  QTest::newRow("select without reply") << int(NoHeader) << int(common::ServiceNoReplyEr) << 0 << false;
  QTest::newRow("select broken after header")
      << int(BrokenAfter) << int(common::DatabaseExecuteStatementEr) << 1 << false;
  // The header reports success here, but a list that cannot be read cannot be given the user's own
  // rows, so the select fails as if no reply had come.
  QTest::newRow("select reply does not parse") << int(Unparsable) << int(common::ServiceNoReplyEr) << 0 << false;
  QTest::newRow("select cipher failure") << int(CryptoFailure) << int(common::ServiceNoReplyEr) << 0 << false;
}

void TestServerComponent::failedSelectMessage() {
  QFETCH(int, selectStep);
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  QFETCH(bool, serverReply);
  const std::string received = bytes(threeMessages());
  script(m_exchange, static_cast<Script>(selectStep), received);

  const BusJournal up = send(common::SelectMessage, common::OpenFolder, "select");

  // One call only: when the select itself fails, the rows of the user are not asked for, even if
  // the refused reply contains messages of other authors.
  QCOMPARE(m_exchange->calls.size(), std::size_t{1});
  const BusJournal expected = {replyRecord(QStringLiteral("above"), common::SelectMessage, common::OpenFolder, "select",
                                           majorErcode, minorErcode, serverReply ? received : std::string())};
  QVERIFY2(up == expected, qPrintable(describe(up)));
}

// The tests look at the override cursor, which belongs to QGuiApplication, so the main function
// made here must create an application object with GUI support.
QTEST_MAIN(TestServerComponent)
#include "tst_servercomponent.moc"
