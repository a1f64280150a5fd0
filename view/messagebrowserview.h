#pragma once

#include "createdmessage.h"
#include "gui/widgets/abstractbrowserview.h"
#include "messagebrowsermainpanetreeview.h"
#include "messagebrowsersidepanetreewidget.h"
#include "messageviewer.h"
#include "model/recordmetatypes.h"
#include "writereadback.h"

#include <QBasicTimer>
#include <QStringList>

#include <string>
#include <vector>

namespace vorn {
class InsertMessageRequest;
class UpdateMessageRequest;
}  // namespace vorn

namespace google::protobuf {
class MessageLite;
}

class QAction;
class QMenu;
class QState;
class QStateMachine;

// The message browser: the user's message folders beside the messages of the chosen item,
// and a preview of the clicked message with its chain. Folders are created, renamed and
// deleted here, messages created, deleted, moved between folders and opened, and the
// permissions of one's own messages edited in place. Every open browser applies every
// insert, update and delete reply; a select reply fills only the browser that asked.
class MessageBrowserView : public AbstractBrowserView<MessageBrowserMainPaneTreeView, MessageBrowserSidePaneTreeWidget>,
                           public MessageViewer {
  Q_OBJECT

public:
  explicit MessageBrowserView(QWidget *parent = nullptr);
  ~MessageBrowserView() override;

  QStateMachine *actionMachine() const { return m_actionMachine; }

signals:
  void hidePanes();
  void resetPanes();
  void showPanes();
  void resetMainPane(uint messageFolderId);
  void resetMainPane();
  void resetMessageViewerPane();
  void addMessageItem(vorn::Message message);
  void updateMessageItem(vorn::Message message);
  void moveMessageItem(vorn::Message message);
  void removeMessageItem(vorn::Message message);
  void addMessageFolderItem(MessageFolder messageFolder);
  void updateMessageFolderItem(MessageFolder messageFolder);
  void removeMessageFolderItem(MessageFolder messageFolder);
  void removeMessageFolderMessageItems(MessageFolder messageFolder);

public slots:
  void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), const std::string &reply = std::string()) override;
  void receiveError(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                    common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) override;

protected:
  void timerEvent(QTimerEvent *event) override;
  void closeEvent(QCloseEvent *event) override;
  void createToolBars() override;
  virtual void setupFileMenu();
  virtual void setupEditMenu();
  virtual void setupWindow();

private slots:
  void messagesSelected();
  void messageFolderItemSelected(const MessageFolder &messageFolder);
  void messageItemClicked(const QModelIndex &index);
  void messageItemClickedUpdateActions(const QModelIndex &index);
  void editMessage(const vorn::Message &message);
  void updateMessage(const vorn::Message &message);
  void deleteMessage(const vorn::Message &message);
  // Runs the message search and opens each message chosen there.
  void searchMessages();
  void moveMessage(vorn::Message message, uint messageFolderId);
  void newMessageFolder(uint messageFolderParentId);
  void newMessage(uint messageFolderId);
  void saveMessage();
  void saveAllMessages();
  void editMessageFolder(const MessageFolder &messageFolder);
  void deleteMessageFolder(const MessageFolder &messageFolder);
  void viewRefresh();
  void viewPermissionsToggled(bool checked);
  void toolsOptions();

private:
  void setupStateProperties();
  void setupStateTransitions();
  void connectPanes();

  // Serialises and sends a request of this window's own: the replies that come back while
  // it is emitted are recognised as answering this window (isOwnRequest), those of every
  // other window's requests, and every later one, are not. A request that does not serialise
  // is not sent.
  void deliver(common::Opcode majorOpcode, common::Opcode minorOpcode, const google::protobuf::MessageLite &request);
  // The failed replies to the window's own creations, listings, folder changes, deletions
  // and moves of messages.
  void setupFailureTable();
  // Reads back a deletion, move or edit (the permissions or the unopened mark) of the message
  // sent, whose reply was lost, by the message's id (a move by its id and folder); the list
  // follows what the server holds, and the failure's detail names the message.
  void settleLostMessageChange(const Failure &failure, const vorn::Message &sent, WriteReadBack::Change change);
  // The subject of the message this window moves, or of its row; empty when it has neither.
  QString movedSubject(std::uint32_t messageId) const;
  // Reads back a rename or deletion of a message folder whose reply was lost; the folder list
  // follows what the server holds.
  void settleLostFolderChange(const Failure &failure);
  // The name the side pane lists for the folder; empty when it lists none.
  QString listedFolderName(std::uint32_t messageFolderId) const;
  void selectMessageFolders(const std::string &where);
  void selectReceivedMessages(const std::string &where);
  void selectAuthoredMessages(const std::string &where);
  void sortMainPane();
  // The rows of both selects of a listing shown: sorted newest first, each message's
  // permissions shown or not as the action says, the columns fitted to them, once for both.
  void showListing();
  void resizeColumnsToContents();
  void processUpdateMessageReply(const std::string &request, const std::string &reply);
  // A move's reply: the moved message, from the record this window moved (own) or from its
  // row, goes to the folder named.
  void followMove(const vorn::Message &moved, bool own);
  // The row of the message, and a click's copy of it, take the record.
  void followStoredMessage(const vorn::Message &stored);
  // Reads an own listed message from the server into its row; the row goes when the server no
  // longer holds the message.
  void readBackListedMessage(std::uint32_t messageId);
  // The update of an edited row's permissions: the message's id, author and permissions.
  static vorn::UpdateMessageRequest permissionsUpdate(const vorn::Message &edited);
  // Inserts the new message, or finds it on the server when an earlier try of the session may
  // have stored it, and opens it: true when it is there (or the window is gone); false after
  // saying why not.
  bool createMessage(const vorn::InsertMessageRequest &request);
  // Lists and opens a message of this window's making.
  void openCreatedMessage(const vorn::Message &message);

  // The record of a view row with its edited permissions.
  vorn::Message messageAt(const QModelIndex &viewIndex) const;
  // Whether the permissions of a source message row differ from its stored record; fills
  // both records when asked.
  bool isPermissionsModified(int sourceRow, vorn::Message *edited = nullptr, vorn::Message *stored = nullptr) const;
  bool isAnyPermissionsModified() const;
  QStringList modifiedMessageSubjects() const;
  void setSaveEnabled(bool enabled);
  void setSaveAllEnabled(bool enabled);

  QMenu *m_newMenu;
  QAction *m_newMessageFolderAction;
  QAction *m_newMessageAction;
  QAction *m_saveAction;
  QAction *m_saveAllAction;
  QAction *m_editMessageFolderAction;
  QAction *m_editMessageAction;
  QAction *m_deleteMessageFolderAction;
  QAction *m_deleteMessageAction;
  QAction *m_searchMessagesAction;
  QAction *m_refreshAction;
  QAction *m_viewPermissionsAction;
  QAction *m_optionsAction;
  QAction *m_closeAction;
  QAction *m_aboutAction;

  QStateMachine *m_actionMachine;
  QState *m_startState;
  QState *m_messagesState;
  QState *m_folderState;
  QState *m_folderDeletedState;
  QState *m_messageChosenState;
  QState *m_messageMovedState;
  QState *m_messageDeletedState;

  QBasicTimer m_previewTimer;
  // Whether the listing under way has already said that it failed.
  bool m_listingFailureShown = false;
  // The outcome of this window's insert of a new message: UnsetEr while no reply has come.
  common::Ercode m_insertOutcome = common::UnsetEr;
  vorn::Message m_clickedMessage;
  // The record of this window's move under way, with its new folder.
  vorn::Message m_movedMessage;
};
