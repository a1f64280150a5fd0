#pragma once

#include "createdmessage.h"
#include "gui/widgets/abstractmainwindow.h"
#include "messageviewer.h"

#include "documentkey.pb.h"
#include "insertmessagerequest.pb.h"
#include "message.pb.h"
#include "selectdocumentkeyrequest.pb.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolBar;
class RecordItemIndex;

// The read-only window of one message another user wrote to the logged-on user: the message
// with its chain of earlier messages, the author and the other recipients, the subject and the
// user's keys to the attached documents. From here the user replies to the author, replies to
// all or forwards, each creating a new message for the editor window, after which the reader
// closes (it stays when the message could not be created). Copying, exporting and printing are allowed only through the
// four filter boxes, which at the same time keep out of the pane the messages that do not allow that use.
class MessageReaderView : public AbstractMainWindow, public MessageReaderMixin {
  Q_OBJECT

public:
  // The window keeps its own copy of the message.
  explicit MessageReaderView(const vorn::Message &message, QWidget *parent = nullptr);
  ~MessageReaderView() override;

  const vorn::Message &message() const { return m_message; }

  QPushButton *replyToButton() const { return m_replyToButton; }
  QLineEdit *replyToLineEdit() const { return m_replyToLineEdit; }
  QPushButton *replyToAllButton() const { return m_replyToAllButton; }
  QLineEdit *replyToAllLineEdit() const { return m_replyToAllLineEdit; }
  QPushButton *forwardToButton() const { return m_forwardToButton; }
  QLineEdit *subjectLineEdit() const { return m_subjectLineEdit; }
  QListWidget *documentKeyList() const { return m_documentKeyList; }

signals:
  // Connected to the reader pane's slots of the same names; each argument is the proposed
  // file or document name.
  void exportToTextFile(QString pathName);
  void exportToPdfFile(QString pathName);
  void print(QString fileName);
  void printPreview(QString fileName);
  void copyToClipboard();

public slots:
  // The base's default arguments give the shorter forms (empty texts, minor NoOp).
  void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), const std::string &reply = std::string()) override;
  void messageReaderContextMenuEvent(const QPoint &pos);
  void exportMessageToTextFile();
  void exportMessageToPdfFile();
  void printMessage();
  void printPreviewMessage();
  void copyMessageToClipboard();
  // The pane's reports after text left the program: each delivers its audit request.
  void exportBytesToTextFile(uint bytesOut);
  void exportBytesToPdfFile(uint bytesOut);
  void printBytes(uint bytesOut);
  void copyBytesToClipboard(uint bytesOut);
  void replyTo();
  void replyToAll();
  void forwardTo();
  void filterStateChanged(int state);
  void filterEditCopyStateChanged(int state);
  void filterExportToTextFileStateChanged(int state);
  void filterExportToPdfFileStateChanged(int state);
  void filterPrintStateChanged(int state);
  void documentItemDoubleClicked(QListWidgetItem *item);

protected:
  // The reader window shows no standard tool bar.
  void createToolBars() override;
  virtual void setupWindow();
  virtual void setupFileMenu();
  virtual void setupEditMenu();
  virtual void setupViewMenu();
  virtual void setupToolsMenu();

  void setupAddresseeToolBar();
  // Fills the key list by a direct select.
  void listDocumentKeys();
  // Opens an attached document through the user's key, under the wait cursor.
  void openDocumentKey(const DocumentKey &key);
  // The item of the updated key's document takes the key and the font of its unopened mark.
  void updateDocumentKeyItem(const std::string &request);

private:
  // The message's page begins before the window is made: the layout worker reads it meanwhile.
  MessageReaderView(const vorn::Message &message, BegunMessage page, QWidget *parent);
  // A new message of the logged-on user answering or forwarding the shown one.
  vorn::InsertMessageRequest replyRequest(vorn::Message::rfield relation) const;
  // Sends the new message, then closes the window once the server has created it. After an
  // insert whose reply was lost, from this window or another of the session, it reads the
  // user's messages first, and opens the one the server stored instead of making a second.
  void sendReply(const vorn::InsertMessageRequest &request);
  // What a read for the message of an insert (request) whose reply was lost showed: when the
  // server has the message it goes up the bus as the insert's reply would have (the browsers
  // list it), is opened and the window closed; otherwise the window says so.
  void settleLostInsert(const vorn::InsertMessageRequest &request, const CreatedMessage::Lookup &lookup);
  // The editor opens on the message the server created.
  void openInsertedMessage(const std::string &reply);
  template <class Record>
  void deliverAudit(common::Opcode majorOpcode, uint bytesOut);

  vorn::Message m_message;
  // The failure of this window's last insert; UnsetEr while no reply came.
  common::Ercode m_insertOutcome = common::UnsetEr;
  QAction *m_closeAction;
  QAction *m_exportToTextFileAction;
  QAction *m_exportToPdfFileAction;
  QAction *m_printAction;
  QAction *m_printPreviewAction;
  QAction *m_copyAction;
  QAction *m_selectAllAction;
  QAction *m_findAction;
  QAction *m_aboutAction;
  QToolBar *m_addresseeToolBar;
  QPushButton *m_replyToButton;
  QLineEdit *m_replyToLineEdit;
  QPushButton *m_replyToAllButton;
  QLineEdit *m_replyToAllLineEdit;
  QPushButton *m_forwardToButton;
  QLabel *m_subjectLabel;
  QLineEdit *m_subjectLineEdit;
  QListWidget *m_documentKeyList;
  RecordItemIndex *m_documentKeys;  // the items of m_documentKeyList
};
