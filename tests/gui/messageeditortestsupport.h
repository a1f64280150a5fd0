#pragma once

#include "gui/widgets/textreader.h"
#include "model/recordmetatypes.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "view/messageeditorview.h"

#include "selectmessagereply.pb.h"

#include <QAction>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTranslator>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The message editor window as its tests open it: the users, documents and messages of the
// cases, and a test object that stands in for the bus (every reply comes back to every open
// editor window) and for the server of the window's direct selects, answering from what the
// test put into its fields.
namespace messagetest {

constexpr std::uint32_t Me = 100001;
constexpr std::uint32_t MessageId = 42;
constexpr std::uint32_t ParentId = 41;
constexpr std::uint32_t Bob = 100011;
constexpr std::uint32_t Carol = 100012;
constexpr std::uint32_t Dan = 100013;
constexpr std::uint32_t Eve = 100014;

User user(std::uint32_t id);
// "Last, First" as the recipient lines show a user.
QString nameOf(std::uint32_t id);
// The names as a recipient line shows them: joined by "; ", each isolated when there are several.
QString namesOf(const QList<uint> &ids);
QString namesOf(std::initializer_list<std::uint32_t> ids);
Document document(std::uint32_t id, const char *name);
vorn::Message ownMessage(std::uint32_t parentId = 0, const char *body = "<p>Hello</p>");
// By default view and copy only: the copy filter keeps it, the print filter hides it.
vorn::Message parentMessage(const char *subject, std::uint32_t permissions = 0x9);
// The number after "<column> = " in a where clause.
std::uint32_t idAfter(const std::string &where, const std::string &column);

struct Sent {
  common::Opcode major;
  common::Opcode minor;
  std::string request;
};

}  // namespace messagetest

// The set-up the message editor test programs share: a private home with the English
// catalogue, the user logged on as messagetest::Me, and the windows opened through open()
// deleted after each test.
class MessageEditorTest : public QObject {
  Q_OBJECT

public:
  ~MessageEditorTest() override;

protected slots:
  void initTestCase();
  void init();
  void cleanup();

protected:
  MessageEditorView *open(const vorn::Message &message);
  void deliver(common::Opcode major, common::Opcode minor, const std::string &request);
  std::vector<messagetest::Sent> sentOf(common::Opcode major) const;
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
  std::vector<messagetest::Sent> m_sent;

  // What the server holds and how it answers.
  std::map<int, std::vector<User>> m_recipients;
  std::vector<Document> m_attached;
  // The recipients without a key, by document, until the server holds one for them.
  std::map<std::uint32_t, std::vector<User>> m_lacking;
  std::map<std::uint32_t, std::vector<DocumentKey>> m_held;  // the keys, by document
  // How the server answers the insert or update of a holder's document key: "made" (the
  // default), "refused", "lost after made" (the key is stored, the reply does not come back),
  // "lost after made for another revision" (stored with another document revision than the
  // one sent), "lost, not made", or "unanswered after made" (stored, and no reply at all, not
  // even a failed one, reaches the windows); a made key joins m_held, or replaces the holder's
  // there.
  std::map<std::uint32_t, QString> m_keyInserts;
  bool m_keyReadsLost = false;  // the selects of document keys get no reply
  std::vector<vorn::Message> m_parents;
  bool m_refuseUpdates = false;
  bool m_loseUpdateReplies = false;  // updates arrive, their replies do not
  bool m_refuseDetach = false;
  // How the select that opens a document ends.
  common::Ercode m_openAnswer = common::NoEr;
  std::uint32_t m_refusedAttachment = 0;  // 0: every attachment is inserted
  // How the server answers the insert or delete of a recipient (by user id) or of an attached
  // document (by document id): "made" (the default: the rows above follow it), "refused",
  // "refused, made elsewhere" (another window made the same change first: the rows follow it,
  // and this one is refused as a duplicate or a row gone), "lost after made" (the rows follow
  // it, the reply does not come back), "lost, not made", or "unanswered after made" (the rows
  // follow it, and no reply at all, not even a failed one, reaches the windows).
  std::map<std::uint32_t, QString> m_rowWrites;
  // The documents the server knows, by id, for the attachments it makes.
  std::map<std::uint32_t, Document> m_library;
  // How the server answers the reads of recipients, of the recipients lacking a key and of the
  // attached documents: "" answered, "lost" (no reply) or "refused"; the reads of recipients
  // also "lost after To" (the To recipients answered, the others lost).
  QString m_recipientReads;
  QString m_lackingReads;
  QString m_attachmentReads;
  std::string m_deleteSqlState;  // empty: deletions succeed
};
