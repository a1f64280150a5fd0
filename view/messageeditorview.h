#pragma once

#include "keyoutcomes.h"
#include "messageviewer.h"
#include "texteditorview.h"
#include "editor/texteditor.h"
#include "gui/body/bodyshowing.h"

#include "document.pb.h"
#include "documentkey.pb.h"
#include "message.pb.h"
#include "messageuser.pb.h"
#include "users.pb.h"

#include <array>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QCloseEvent;
class QFocusEvent;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QMenu;
class QPoint;
class QPushButton;
class QToolBar;
class QToolButton;
class RecordItemIndex;
class RecordPool;
class SortedInserter;

namespace vorn {
class UpdateMessageRequest;
}

namespace google::protobuf {
class MessageLite;
}

// The window in which the logged-on user writes one message of their own: the rich-text body,
// the subject, the To, Cc and Bcc recipients and the attached documents. The message exists
// on the server already; every change leaves at once as its own request (a recipient chosen
// or removed, a document attached or detached, a new subject, a saved body), so sending is
// saving the body and closing the window. A reply or forward shows its parent message with
// the chain below the editor, in a read-only reader pane whose four filter boxes decide which
// messages of the chain are shown and, while the pane has the focus, which of its copy, export
// and print actions are on. The window's export, print and clipboard commands go to the pane
// that has the focus, and each copy, cut, paste, export and print is followed by its audit
// request.
class MessageEditorView : public TextEditorView<MessageEditor>, public MessageReaderMixin {
  Q_OBJECT

public:
  // The window keeps its own copy of the message.
  explicit MessageEditorView(const vorn::Message &message, QWidget *parent = nullptr);
  ~MessageEditorView() override;

  const vorn::Message &message() const { return m_message; }

  // Bodies above this many UTF-8 bytes are not saved.
  static constexpr int MaximumBodyBytes = 0x800000;

public slots:
  // Detached documents and message updates.
  void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), const std::string &reply = std::string()) override;

  void messageReaderContextMenuEvent(const QPoint &pos);
  void exportMessageToTextFile();
  void exportMessageToPdfFile();
  void printMessage();
  void printPreviewMessage();
  void cutMessageToClipboard();
  void copyMessageToClipboard();
  void pasteMessageFromClipboard();
  // The audit requests, each with a copy of the message and the count.
  void exportBytesToTextFile(uint bytesOut);
  void exportBytesToPdfFile(uint bytesOut);
  void printBytes(uint bytesOut);
  void cutBytesToClipboard(uint bytesOut);
  void copyBytesToClipboard(uint bytesOut);
  void pasteBytesFromClipboard(uint bytesIn);

  void attachDocument();
  void detachDocument();
  void openDocument(QListWidgetItem *item);
  // Offers to create the document keys that recipients lack for the attached documents;
  // confirmation 0 also reports a clean result, any other value stays quiet then.
  void verifyDocumentKeys(int confirmation);
  void verifyDocumentKeys();
  void addressLineEditTextChanged(const QString &text);
  void modificationChanged(bool changed);
  void send();
  void discard();
  void addUsersTo();
  void addUsersCc();
  void addUsersBcc();
  void editSubject();
  void saveMessage();
  void focusInTextEditor(QFocusEvent *event);
  void focusInTextEditor();
  void focusInMessageReader(QFocusEvent *event);
  void focusInMessageReader();
  void filterStateChanged(int state);
  void filterEditCopyStateChanged(int state);
  void filterExportToTextFileStateChanged(int state);
  void filterExportToPdfFileStateChanged(int state);
  void filterPrintStateChanged(int state);

protected:
  void closeEvent(QCloseEvent *event) override;
  void setupFileMenu() override;
  void setupEditMenu() override;
  void setupViewMenu() override;
  void setupToolsMenu() override;
  virtual void setupWindow();

private:
  // The body's showing begins before the window is made: the layout worker reads it meanwhile.
  MessageEditorView(const vorn::Message &message, BodyShowing::Begun body, QWidget *parent);
  void setupAddresseeToolBar();
  // Takes over the folder, permissions and mark that an update of this message stored.
  void takeOverOutsideFields(const vorn::Message &updated);
  // An update of this window's own whose reply was lost: reads the message back and says
  // what the server holds; a subject or body that arrived is taken over as saved.
  void settleLostUpdate(const vorn::UpdateMessageRequest &sent);
  // The failed replies to the window's own updates and deletion.
  void setupFailureTable();
  // Discard whose reply was lost (request: the delete sent): reads the message back by its id;
  // when it is gone the deletion goes up the bus as its reply would have and the window closes,
  // and otherwise the window says what the read showed.
  void settleLostDiscard(const std::string &request);
  // The update of this window's own reached the server: its subject and body are stored.
  void takeOverOwnUpdate(const vorn::Message &stored);
  // The server holds the body the editor shows: the mark goes, and the body is no longer one
  // shown simplified.
  void bodyStored();
  // Shows the parent message with its chain in the reader pane under the boxes' states.
  void showParentMessage();
  // Routes the window's seven signals and Select All, Find and Replace to one pane.
  void connectTextEditor(bool connect);
  void connectMessageReader(bool connect);
  void disconnectPanes();
  void setFilterBoxesEnabled(bool enabled);
  void setReaderSelectable(bool selectable);

  // One row the window writes beside the message (a recipient or an attached document), and
  // how its request came back: NoEr when carried out, ServiceOutcomeUnknownEr when no reply
  // came back, otherwise the code of the refusal.
  struct RowWrite {
    std::uint32_t id;
    QString name;
    bool adds;
    common::Ercode failure;
  };
  enum class RowKind { Recipient, Document };

  // Recipients: the dialog for one field, which starts from the recipients the server holds
  // when it opens, the requests for what changed, and the lines, which show what the server
  // holds once a request failed or lost its reply.
  void addUsers(MessageUser::ufield field);
  // Each sends one request per user, the window's own, and appends its outcome to writes; false
  // when the window went meanwhile.
  bool insertMessageUsers(const Users &users, MessageUser::ufield field, std::vector<RowWrite> *writes);
  bool deleteMessageUsers(const Users &users, std::vector<RowWrite> *writes);
  // Reads the To, Cc and Bcc recipients from the server, in that order: NoEr, or the code of the
  // first read that failed, which ends the reads.
  common::Ercode readRecipients(std::array<Users, 3> *recipients);
  // The line of one field.
  QLineEdit *recipientLine(MessageUser::ufield field) const;
  // The line of the field shows the users by name, whatever order they came in, and the window
  // notes their ids as the ones the line shows.
  void showRecipients(MessageUser::ufield field, Users users);
  // The three lines show the recipients read, and none says it is unread.
  void showRecipientLines(std::array<Users, 3> recipients);
  // Reads the three recipient lines from the server before the window closes to send: false,
  // after saying why, when the server holds no recipient, holds others than the lines show, or
  // cannot be read.
  bool recipientsConfirmedForSending();
  // Tells in one box the reads made on opening that failed (NoEr: read), once the window is
  // shown.
  void tellOpeningReads(common::Ercode recipientsFailure, common::Ercode attachmentsFailure);
  // Fills the document list from the server: NoEr, or the code of the failed read, which
  // leaves the list as it was and marks it unsettled.
  common::Ercode listAttachedDocuments();
  // Reads the list again from the server, telling a failure under title: false when it could not
  // be read, or the window went meanwhile.
  bool rereadAttachments(const QString &title);
  // Attachments whose insert or delete failed: the list is read again from the server and the
  // failures are told; a list that could not be read back stays marked as unsettled.
  void settleDocumentWrites(const std::vector<RowWrite> &writes);
  // Sends one row write of the window's own and gives its outcome (RowWrite::failure). The
  // window may be gone when it returns.
  common::Ercode sendRowWrite(common::Opcode majorOpcode, const google::protobuf::MessageLite &request);
  // Tells in one box the writes of one choice that did not come out as chosen. held: the ids
  // the server holds, as read since the writes (nothing when that read failed with
  // readFailure); it settles the writes whose replies were lost, and a refused one that the
  // server holds as chosen all the same (another window made the change) is told as made
  // already.
  void tellRowWrites(RowKind kind, const std::vector<RowWrite> &writes,
                     const std::optional<std::set<std::uint32_t>> &held, common::Ercode readFailure);
  void addDocumentItem(Document &document, RecordPool *pool, SortedInserter &inserter);
  // Sends the keys the wizard made for one attached document: an update for a holder whose key
  // can no longer open it (holders), an insert for each other. When one is refused or its
  // reply is lost, one box tells what became of every key; a lost one is read back from the
  // server, never sent again.
  void sendDocumentKeys(const Document &document, const std::vector<DocumentKey> &keys,
                        const std::set<std::uint32_t> &holders);
  static bool grantsAsSent(const DocumentKey &stored, const DocumentKey &sent);
  static QString replacedKeyLine(KeyOutcomes::Settled settled, const QString &holder);

  QString subject() const;
  bool isModified() const;
  // The body as the server stores it: the document's HTML without the bounds' marks, declared
  // and encoded UTF-8.
  std::string bodyBytes() const;
  void deliver(common::Opcode majorOpcode, common::Opcode minorOpcode, const google::protobuf::MessageLite &request);
  template <class AuditRequest>
  void audit(common::Opcode majorOpcode, uint size);

  // The message as the server last confirmed it: a subject or body is set here only once the
  // server has it, so that a refused one is not sent again with the next change.
  vorn::Message m_message;
  // A subject the server did not take, offered again by the next change of subject.
  QString m_unsavedSubject;
  // The message is gone from the server after a Discard whose reply was lost.
  bool m_discarded = false;
  // The ids of the users each recipient line shows (To, Cc, Bcc): Send compares them with the
  // recipients the server holds, as sets.
  std::array<std::set<std::uint32_t>, 3> m_shownRecipients;
  // Why the recipient lines could not all be read (NoEr once they show what was read): an
  // unread line shows no names, and Send and the next choice read them all again.
  common::Ercode m_recipientsUnread = common::NoEr;
  // The list of attached documents may not show what the server holds: its read failed, or a
  // change whose reply was lost could not be read back. The check of the keys reads it again
  // first.
  bool m_attachmentsUnsettled = false;
  QMenu *m_attachMenu;
  QAction *m_attachDocumentAction;
  QAction *m_verifyDocumentKeysAction;
  QToolBar *m_addresseeToolBar;
  QPushButton *m_sendButton;
  QPushButton *m_discardButton;
  QPushButton *m_toButton;
  QLineEdit *m_toLineEdit;
  QPushButton *m_ccButton;
  QLineEdit *m_ccLineEdit;
  QPushButton *m_bccButton;
  QLineEdit *m_bccLineEdit;
  QPushButton *m_subjectButton;
  QLineEdit *m_subjectLineEdit;
  QListWidget *m_documentList;
  QToolButton *m_addDocumentButton;
  QToolButton *m_removeDocumentButton;
  QToolButton *m_verifyDocumentsButton;
  RecordItemIndex *m_attachments;  // the items of m_documentList
};
