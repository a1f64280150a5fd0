/*
 * Plays the server for message editor windows under test and keeps what they sent. Reads that go
 * to the direct server are answered by the function set in init, while requests a window emits go
 * through deliver, which changes the stored rows and replies at once. Both work on the same
 * recipients, attachments and document keys, so a write made through deliver shows in the next
 * read. Outcome words and flags, reset by init, choose which reads and writes are refused, lost or
 * left unanswered. A window must be opened after init, and cleanup takes the windows down before
 * the server they read from.
 */
#include "messageeditortestsupport.h"

#include "gui/lib/prompter.h"
#include "network/registry.h"

#include "deletemessagereply.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"
#include "deletemessagedocumentrequest.pb.h"
#include "deletemessageuserrequest.pb.h"
#include "insertmessagedocumentrequest.pb.h"
#include "insertmessageuserrequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentkeyrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectmessagechainreply.pb.h"
#include "selectuserreply.pb.h"
#include "selectuserrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QCoreApplication>
#include <QString>
#include <QtTest>

#include <algorithm>

namespace messagetest {

// Only the four ids in the table have a name: at() throws for another id, so a recipient inserted
// through deliver must be one of them too.
User user(std::uint32_t id) {
  static const std::map<std::uint32_t, std::pair<const char *, const char *>> names = {
      {Bob, {"Bob", "Baker"}}, {Carol, {"Carol", "Cole"}}, {Dan, {"Dan", "Drake"}}, {Eve, {"Eve", "Evans"}}};
  User u;
  u.set_user_id(id);
  u.set_user_first_name(names.at(id).first);
  u.set_user_last_name(names.at(id).second);
  return u;
}

// Last name first, as in "Baker, Bob" for Bob.
QString nameOf(std::uint32_t id) {
  const User u = user(id);
  return QStringLiteral("%1, %2").arg(QString::fromStdString(u.user_last_name()),
                                      QString::fromStdString(u.user_first_name()));
}

QString namesOf(const QList<uint> &ids) {
  QStringList names;
  // Among several names each stands between U+2068 and U+2069, the Unicode isolates that keep one
  // name's writing direction from reordering its neighbours. A single name stays bare, and an
  // empty list gives an empty string.
  for (const uint id : ids)
    names << (ids.size() > 1 ? QChar(0x2068) + nameOf(id) + QChar(0x2069) : nameOf(id));
  return names.join(QStringLiteral("; "));
}

QString namesOf(std::initializer_list<std::uint32_t> ids) { return namesOf(QList<uint>(ids.begin(), ids.end())); }

Document document(std::uint32_t id, const char *name) {
  Document d;
  d.set_document_id(id);
  d.set_document_user_id(Me);
  d.set_document_name(name);
  return d;
}

// The message id is the same on each call, so messages built here differ only in their parent and
// body.
vorn::Message ownMessage(std::uint32_t parentId, const char *body) {
  vorn::Message m;
  m.set_message_id(MessageId);
  m.set_message_user_id(Me);
  m.set_message_parent_id(parentId);
  m.set_message_subject("Plans");
  m.set_message_body(body);
  m.mutable_message_security_descriptor()->set_permissions(0x7F);
  return m;
}

vorn::Message parentMessage(const char *subject, std::uint32_t permissions) {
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

// Reads the number after the first "column = ", where 3 is the length of " = ". In
// "(document_key_document_id = 42)" the column is found at 1 and is 24 long, so reading starts at
// 28 and stoul stops at the bracket, giving 42. A clause without the column gives 0; one with no
// number after the equals sign makes stoul throw.
std::uint32_t idAfter(const std::string &where, const std::string &column) {
  const std::size_t at = where.find(column + " = ");
  return at == std::string::npos ? 0 : std::stoul(where.substr(at + column.size() + 3));
}

}  // namespace messagetest

using namespace messagetest;

MessageEditorTest::~MessageEditorTest() = default;

void MessageEditorTest::initTestCase() {
  // Made before anything else here, so that settings opened later land in the private home. The
  // member keeps the folder alive, since a QTemporaryDir removes its folder when destroyed.
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  // The action lookup compares translated texts, so the translation has to be installed before
  // windows are built.
  QCoreApplication::installTranslator(&m_translator);
  qRegisterMetaType<Document>("Document");
}

// Puts back the state in which reads are answered and writes are made. The server function reads
// these members when a request arrives, so a test can change them after this, even with a window
// already open.
void MessageEditorTest::init() {
  TemporaryHome::clearSettings();
  registry()->setUserId(Me);
  Prompter::setScripted(true);
  m_sent.clear();
  m_recipients.clear();
  m_attached.clear();
  m_lacking.clear();
  m_held.clear();
  m_keyInserts.clear();
  m_keyReadsLost = false;
  m_parents.clear();
  m_refuseUpdates = false;
  m_loseUpdateReplies = false;
  m_refuseDetach = false;
  m_openAnswer = common::NoEr;
  m_refusedAttachment = 0;
  m_rowWrites.clear();
  // Documents an attach request can name by id. Their order by id (Zeta, Alpha, Beta, Gamma)
  // differs from their order by name, so the two kinds of sorting can be told apart.
  m_library = {
      {7, document(7, "Zeta")}, {8, document(8, "Alpha")}, {9, document(9, "Beta")}, {10, document(10, "Gamma")}};
  m_recipientReads.clear();
  m_lackingReads.clear();
  m_attachmentReads.clear();
  m_deleteSqlState.clear();
  m_server = std::make_unique<DirectServer>([this](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    // A read that is lost or refused.
    const auto failed = [&reply](const QString &how) {
      reply.silent = how == QLatin1String("lost");
      if (how == QLatin1String("refused"))
        reply.majorErcode = int(common::DatabaseEr);
      // An empty word means the read is answered. With another word the caller leaves the body
      // empty: "lost" holds the reply back and "refused" sends the database error.
      return !how.isEmpty();
    };
    switch (request.majorOpcode) {
    case common::SelectUser: {
      const auto select = parsed<SelectUserRequest>(request.body);
      const auto &clauses = select.sql_clauses().where_clause();
      SelectUserReply users;
      // A single clause with NOT IN asks for the users who lack a document's key; other reads with
      // clauses ask for the recipients of one field. That field is the character before the last
      // one, so a clause ending in "= 2)" gives 2, and only one digit is read.
      const bool lacking = clauses.size() == 1 && clauses.Get(0).find("NOT IN") != std::string::npos;
      // The field of a read of recipients: the digit that ends its last clause.
      const int field = lacking || clauses.empty() ? -1 : clauses.Get(clauses.size() - 1).rbegin()[1] - '0';
      // With "lost after To" the read of the To field gets an empty word and is answered, while
      // the recipient reads of other fields are lost. Reads of users lacking a key follow their
      // own word.
      if (failed(lacking                                                                          ? m_lackingReads
                 : m_recipientReads == QLatin1String("lost after To") && field == MessageUser::TO ? QString()
                 : m_recipientReads == QLatin1String("lost after To") ? QStringLiteral("lost")
                                                                      : m_recipientReads))
        break;
      if (lacking) {
        const std::uint32_t documentId = idAfter(clauses.Get(0), "document_key_document_id");
        // Users who hold a key by now are left out, so once deliver has stored a key for someone,
        // the same read no longer lists them.
        for (const User &each : m_lacking[documentId]) {
          const std::vector<DocumentKey> &held = m_held[documentId];
          if (std::none_of(held.begin(), held.end(),
                           [&each](const DocumentKey &key) { return key.document_key_user_id() == each.user_id(); }))
            *users.add_user() = each;
        }
      } else if (field >= 0) {
        for (const User &each : m_recipients[field])
          *users.add_user() = each;
      }
      reply.body = users.SerializeAsString();
      break;
    }
    case common::SelectDocumentKey: {
      if (m_keyReadsLost) {
        reply.silent = true;
        break;
      }
      const auto select = parsed<SelectDocumentKeyRequest>(request.body);
      SelectDocumentKeyReply keys;
      // The document id is taken from the first clause, so the request must have one. A document
      // without stored keys gives an empty reply.
      for (const DocumentKey &each : m_held[idAfter(select.sql_clauses().where_clause(0), "document_key_document_id")])
        *keys.add_document_key() = each;
      reply.body = keys.SerializeAsString();
      break;
    }
    case common::SelectDocument: {
      if (failed(m_attachmentReads))
        break;
      SelectDocumentReply documents;
      // The clauses of the request are not looked at: the reply holds the whole attachment list,
      // whichever message was asked about.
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

// A window that is already gone has left a null QPointer, and deleting null does nothing.
void MessageEditorTest::cleanup() {
  for (const QPointer<MessageEditorView> &window : m_windows)
    delete window.data();
  m_windows.clear();
  // Objects given to deleteLater wait for an event loop, so they are destroyed here by hand, while
  // the server still exists.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  m_server.reset();
  Prompter::setScripted(false);
}

// The connection is made after the window is built and its bodies are settled, so requests emitted
// before that are not recorded by deliver. The window belongs to the test, and cleanup deletes it
// if it still exists.
MessageEditorView *MessageEditorTest::open(const vorn::Message &message) {
  auto *window = new MessageEditorView(message);
  settleBodies(*window);
  m_windows << window;
  connect(window, &AbstractViewWindow::deliverRequest, this, &MessageEditorTest::deliver);
  return window;
}

// The bus: every reply comes back to every open editor window before the request returns.
void MessageEditorTest::deliver(common::Opcode major, common::Opcode minor, const std::string &request) {
  // Recorded before the outcome is decided, so local, refused and unanswered requests are found by
  // sentOf as well.
  m_sent.push_back({major, minor, request});
  if (major > 0x7f000000)
    return;  // local requests reach the service router only
  common::Ercode majorEr = common::NoEr;
  std::string reply;
  switch (major) {
  case common::UpdateMessage:
    // Refusal wins when both flags are set.
    if (m_refuseUpdates)
      majorEr = common::DatabaseEr;
    else if (m_loseUpdateReplies)
      majorEr = common::ServiceOutcomeUnknownEr;
    break;
  case common::InsertMessageUser:
  case common::DeleteMessageUser:
  case common::InsertMessageDocument:
  case common::DeleteMessageDocument: {
    const bool userRow = major == common::InsertMessageUser || major == common::DeleteMessageUser;
    const MessageUser userWrite =
        major == common::InsertMessageUser   ? parsed<InsertMessageUserRequest>(request).message_user()
        : major == common::DeleteMessageUser ? parsed<DeleteMessageUserRequest>(request).message_user()
                                             : MessageUser();
    const std::uint32_t documentId =
        major == common::InsertMessageDocument
            ? parsed<InsertMessageDocumentRequest>(request).message_document().message_document_document_id()
        : major == common::DeleteMessageDocument
            ? parsed<DeleteMessageDocumentRequest>(request).message_document().message_document_document_id()
            : 0;
    const std::uint32_t id = userRow ? userWrite.message_user_user_id() : documentId;
    // Outcomes are looked up by id alone, so a user and a document with the same number share one.
    // An id without an entry is "made".
    const auto answer = m_rowWrites.find(id);
    QString outcome = answer != m_rowWrites.end() ? answer->second : QStringLiteral("made");
    // These two settings override the outcome stored for the id.
    if ((major == common::InsertMessageDocument && id == m_refusedAttachment) ||
        (major == common::DeleteMessageDocument && m_refuseDetach))
      outcome = QStringLiteral("refused");
    // The end of the word decides whether the rows change, and its start decides the answer. "lost
    // after made" changes them and "lost" does not, yet both answer with the same unknown outcome,
    // so only a new read tells them apart.
    if (outcome == QLatin1String("made") || outcome.endsWith(QLatin1String("after made")) ||
        outcome.endsWith(QLatin1String("made elsewhere"))) {
      const auto sameUser = [id](const User &each) { return each.user_id() == id; };
      const auto sameDocument = [id](const Document &each) { return each.document_id() == id; };
      switch (major) {
      case common::InsertMessageUser:
        m_recipients[userWrite.message_user_field()].push_back(user(id));
        break;
      case common::DeleteMessageUser:
        // The user is taken out of every field, not just the one named in the request.
        for (auto &field : m_recipients)
          field.second.erase(std::remove_if(field.second.begin(), field.second.end(), sameUser), field.second.end());
        break;
      case common::InsertMessageDocument:
        m_attached.push_back(m_library.count(id) != 0 ? m_library.at(id) : document(id, "Untitled"));
        break;
      default:
        // Only the delete of an attachment is left for the default case.
        m_attached.erase(std::remove_if(m_attached.begin(), m_attached.end(), sameDocument), m_attached.end());
        break;
      }
    }
    if (outcome.startsWith(QLatin1String("refused")))
      majorEr = common::DatabaseEr;
    else if (outcome.startsWith(QLatin1String("lost")))
      majorEr = common::ServiceOutcomeUnknownEr;
    else if (outcome.startsWith(QLatin1String("unanswered")))
      return;  // no reply reaches any window
    break;
  }
  case common::SelectDocument:
    if (minor == common::OpenDocument)
      majorEr = m_openAnswer;
    break;
  case common::InsertDocumentKey:
  case common::UpdateDocumentKey: {
    const DocumentKey key = major == common::InsertDocumentKey
                                ? parsed<InsertDocumentKeyRequest>(request).document_key()
                                : parsed<UpdateDocumentKeyRequest>(request).document_key();
    // Looked up by the key's holder, so the outcome holds for that user whatever the document.
    const auto answer = m_keyInserts.find(key.document_key_user_id());
    const QString outcome = answer != m_keyInserts.end() ? answer->second : QStringLiteral("made");
    // The words are searched for anywhere, not just at the end, because "for another revision" may
    // follow them, as in "lost after made for another revision".
    if (outcome == QLatin1String("made") || outcome.contains(QLatin1String(" after made"))) {
      // An update puts the key in the place of the holder's one; the server may keep it for
      // another revision than the one sent.
      DocumentKey kept = key;
      if (outcome.endsWith(QLatin1String("for another revision")))
        kept.set_document_key_document_revision("2026-01-01 00:00:00.000000000000");
      std::vector<DocumentKey> &held = m_held[kept.document_key_document_id()];
      const auto same = std::find_if(held.begin(), held.end(), [&kept](const DocumentKey &each) {
        return each.document_key_user_id() == kept.document_key_user_id();
      });
      // An insert adds a key even if the user already holds one; an update with no key to replace
      // adds it as well.
      if (major == common::UpdateDocumentKey && same != held.end())
        *same = kept;
      else
        held.push_back(kept);
    }
    if (outcome == QLatin1String("refused"))
      majorEr = common::DatabaseEr;
    else if (outcome.startsWith(QLatin1String("lost")))
      majorEr = common::ServiceOutcomeUnknownEr;
    else if (outcome.startsWith(QLatin1String("unanswered")))
      return;  // no reply reaches any window
    break;
  }
  case common::DeleteMessage:
    // A state set by the test makes the delete fail and travels in the reply; an empty one lets it
    // succeed with an empty reply.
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
  // A reply may make a window open or close others, so the loop runs over a copy of the list, and
  // the null check skips those deleted along the way.
  const QList<QPointer<MessageEditorView>> receivers = m_windows;
  for (const QPointer<MessageEditorView> &each : receivers) {
    if (each)
      each->receiveReply(major, minor, request, majorEr, common::NoEr, reply);
  }
}

std::vector<Sent> MessageEditorTest::sentOf(common::Opcode major) const {
  std::vector<Sent> found;
  for (const Sent &each : m_sent) {
    if (each.major == major)
      found.push_back(each);
  }
  return found;
}

// Covers the requests that reached the direct server; those emitted by windows are found with
// sentOf.
std::vector<DirectServer::Request> MessageEditorTest::directOf(common::Opcode major) const {
  std::vector<DirectServer::Request> found;
  for (const DirectServer::Request &each : m_server->requests()) {
    if (each.majorOpcode == int(major))
      found.push_back(each);
  }
  return found;
}

// The key is the untranslated text. It is translated in the editor's context and in that of
// QWidget, and the first action below the window that shows either text is returned.
QAction *MessageEditorTest::action(MessageEditorView *window, const char *key) const {
  const QString text = QCoreApplication::translate("AbstractTextEditorView", key);
  const QString close = QCoreApplication::translate("QWidget", key);
  for (QAction *each : window->findChildren<QAction *>()) {
    if (each->text() == text || each->text() == close)
      return each;
  }
  // qFatal ends the program, so callers need not check for null.
  qFatal("no action %s", key);
  return nullptr;
}
