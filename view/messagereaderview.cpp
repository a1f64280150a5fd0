/*
 * Shows one message with its chain in a read-only pane and starts replies and forwards to it. The
 * four filter boxes redraw the pane and switch the copy, export and print actions on and off.
 * Those commands go out as signals to the pane, which does the work and reports a byte count that
 * leaves as an audit request. A reply is looked up on the server before it is inserted and again
 * when its answer is lost, so that a retry does not store it twice. Server exchanges can outlive
 * the window, so the reply path checks a QPointer after each of them before it touches a member.
 */
#include "messagereaderview.h"

#include "core/cannedrequests.h"
#include "createdmessage.h"
#include "gui/dialog/directselect.h"
#include "gui/lib/helpers.h"
#include "gui/lib/isolatedtext.h"
#include "gui/lib/prompter.h"
#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "keyopening.h"
#include "listitemrecords.h"
#include "recorditemindex.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textpanewiring.h"
#include "core/messagereader.h"
#include "core/messagerequests.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
#include "network/serverrequest.h"
#include "gui/lib/settings.h"
#include "gui/widgets/textreader.h"
#include "windowactions.h"

#include "insertmessagereply.pb.h"
#include "logeventcopymessagetoclipboardrequest.pb.h"
#include "logeventexportmessagetopdffilerequest.pb.h"
#include "logeventexportmessagetotextfilerequest.pb.h"
#include "logeventprintmessagerequest.pb.h"
#include "messageuser.pb.h"
#include "openmessagerequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "updatedocumentkeyrequest.pb.h"
#include "user.pb.h"
#include "users.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// The fonts of the keys: bold while a key has not been used yet. The items of a list share
// the two.
struct KeyFonts {
  KeyFonts() {
    unopened.setWeight(QFont::Bold);
    opened.setWeight(QFont::Normal);
  }
  // The font follows one bit of the properties, so the caller has to pass the key's full current
  // value. A value without UnopenedMark gives the normal weight.
  void set(QListWidgetItem *item, std::uint32_t properties) const {
    item->setFont((properties & UnopenedMark) != 0 ? unopened : opened);
  }
  QFont unopened;
  QFont opened;
};

// Adds one recipient row to the insert request itself, so the message and its recipients travel
// together and need no second request. The row names the user, folder 0 and the field.
void addRecipient(vorn::InsertMessageRequest &request, std::uint32_t userId, MessageUser::ufield field) {
  MessageUser *recipient = request.add_message_user();
  recipient->set_message_user_user_id(userId);
  recipient->set_message_user_message_folder_id(0);
  recipient->set_message_user_field(field);
}

}  // namespace

// The page is begun as an argument of the delegated constructor, so the work starts before any
// action or widget exists. The window has no size of its own at that point, which is why the width
// comes from the stored settings.
MessageReaderView::MessageReaderView(const vorn::Message &message, QWidget *parent)
    : MessageReaderView(message, beginMessage(message, Settings().restoredSize(staticMetaObject).width()), parent) {}

// Members are initialised in the order the class declares them, not in the order written here.
// m_documentKeys is built on m_documentKeyList, so the list has to be declared before it.
MessageReaderView::MessageReaderView(const vorn::Message &message, BegunMessage page, QWidget *parent)
    : AbstractMainWindow(parent),
      m_message(message),
      m_closeAction(makeWindowAction(this, nullptr, QWidget::tr("Close"))),
      m_exportToTextFileAction(
          makeWindowAction(this, nullptr, QCoreApplication::translate("AbstractTextEditorView", "ExportToTextFile"))),
      m_exportToPdfFileAction(
          makeWindowAction(this, nullptr, QCoreApplication::translate("AbstractTextEditorView", "ExportToPdfFile"))),
      m_printAction(
          makeWindowAction(this, "printer.png", QCoreApplication::translate("AbstractTextEditorView", "Print"))),
      m_printPreviewAction(
          makeWindowAction(this, nullptr, QCoreApplication::translate("AbstractTextEditorView", "PrintPreview"))),
      m_copyAction(makeWindowAction(this, "copy.png", QCoreApplication::translate("AbstractTextEditorView", "Copy"))),
      m_selectAllAction(
          makeWindowAction(this, nullptr, QCoreApplication::translate("AbstractTextEditorView", "SelectAll"))),
      m_findAction(makeWindowAction(this, "magnifying_glass.png",
                                    QCoreApplication::translate("AbstractTextEditorView", "Find"))),
      m_aboutAction(makeWindowAction(this, nullptr, QWidget::tr("AboutVORN"))),
      m_addresseeToolBar(new QToolBar(tr("AddresseeToolbar"), this)),
      m_replyToButton(new QPushButton(tr("ReplyTo"))),
      m_replyToLineEdit(new QLineEdit()),
      m_replyToAllButton(new QPushButton(tr("ReplyToAll"))),
      m_replyToAllLineEdit(new QLineEdit()),
      m_forwardToButton(new QPushButton(tr("ForwardTo"))),
      m_subjectLabel(new QLabel(tr("Subject"))),
      m_subjectLineEdit(new QLineEdit()),
      m_documentKeyList(new QListWidget()),
      m_documentKeys(new RecordItemIndex(m_documentKeyList)) {
  m_helpMenu->addAction(m_aboutAction);
  connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
  connect(m_aboutAction, &QAction::triggered, this, &MessageReaderView::helpAbout);

  // The tool bar is filled last, after setupWindow has put the text into the lines and set the
  // reply buttons. All the signals are connected before the page is shown.
  createToolBars();
  setupWindow();
  setupFileMenu();
  setupEditMenu();
  setupViewMenu();
  setupToolsMenu();
  setupAddresseeToolBar();
  // A refused reply or forward of this window's own is reported; the window stays open. A lost
  // reply is not a refusal: sendReply reads the server before saying anything.
  setFailureTable(staticMetaObject, {{common::InsertMessage, QT_TR_NOOP("InsertMessageFailedWarning"), nullptr,
                                      [this](const Failure &failure) { m_insertOutcome = failure.ercode; }}});

  // The message browser hands over the page it rendered for the message with its chain (bounded as
  // every body is, as it came with the record); it is shown once, and the window does not keep it.
  // Begun before the window was made.
  showBegunMessage(std::move(page));
  // The page was begun from the constructor's argument, so clearing the member's cache does not
  // touch it. Later uses of m_message, such as the filtered showing and the audit records, go
  // without the cache.
  m_message.clear_message_chain_cache();

  listDocumentKeys();

  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
}

MessageReaderView::~MessageReaderView() {
  Settings settings;
  // Uses the key the constructor restores from, so the next reader window takes the geometry of
  // the one destroyed last.
  settings.saveGeometry(this, Settings::ClassNameKey);
}

void MessageReaderView::createToolBars() {
  // Made by the base window but never added: keep it out of sight.
  m_standardToolBar->hide();
}

void MessageReaderView::setupWindow() {
  // The subject isolated, so that it cannot reorder the server's name beside it.
  setTitle(isolatedText(QString::fromStdString(m_message.message_subject())), QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/mail.png")));

  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  // The pane, the four filter boxes and the notice are not made in the constructor's list above.
  // They must exist before this method runs.
  layout->addWidget(m_reader);
  layout->addLayout(makeFilterRow());
  setCentralWidget(central);
  statusBar()->addWidget(m_simplifiedNotice, 1);

  // Each box is connected twice: here to the common slot that shows the message again, and below
  // to the slot for its own actions. Qt calls slots in the order of connection, so ticking the
  // print box first redraws the chain and then enables Print and Print Preview.
  for (QCheckBox *box : {m_copiedCheckBox, m_textFileCheckBox, m_pdfFileCheckBox, m_printedCheckBox})
    connect(box, &QCheckBox::stateChanged, this, &MessageReaderView::filterStateChanged);
  connect(m_copiedCheckBox, &QCheckBox::stateChanged, this, &MessageReaderView::filterEditCopyStateChanged);
  connect(m_textFileCheckBox, &QCheckBox::stateChanged, this, &MessageReaderView::filterExportToTextFileStateChanged);
  connect(m_pdfFileCheckBox, &QCheckBox::stateChanged, this, &MessageReaderView::filterExportToPdfFileStateChanged);
  connect(m_printedCheckBox, &QCheckBox::stateChanged, this, &MessageReaderView::filterPrintStateChanged);
  // Qt emits this signal only while the pane's context menu policy is Qt::CustomContextMenu, which
  // is not set in this method. Under another policy the menu below would not appear.
  connect(m_reader, &QWidget::customContextMenuRequested, this, &MessageReaderView::messageReaderContextMenuEvent);

  m_replyToLineEdit->setReadOnly(true);
  m_replyToLineEdit->setText(formatPersonName(m_message.message_user_first_name(), m_message.message_user_middle_name(),
                                              m_message.message_user_last_name()));

  // The other recipients; blind copies are never read.
  Users recipients = selectMessageUsers(m_message, MessageUser::TO, true);
  // No failure code is asked for, because these names are only displayed. replyToAll does not rely
  // on them: it reads both fields again and checks each read before anything is sent.
  const Users copies = selectMessageUsers(m_message, MessageUser::CC, true);
  for (const User &user : copies.user())
    *recipients.add_user() = user;
  m_replyToAllLineEdit->setReadOnly(true);
  m_replyToAllLineEdit->setText(formatUserNames(recipients));

  m_subjectLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  m_subjectLineEdit->setReadOnly(true);
  m_subjectLineEdit->setText(QString::fromStdString(m_message.message_subject()));

  // The buttons are set once, from the permissions of the message as it was handed over. The slots
  // behind them do not test the permissions again.
  const MessageReader reader(m_message);
  m_replyToButton->setEnabled(reader.hasPermission(MessagePermission::Reply));
  m_replyToAllButton->setEnabled(reader.hasPermission(MessagePermission::ReplyAll));
  m_forwardToButton->setEnabled(reader.hasPermission(MessagePermission::Forward));
}

void MessageReaderView::setupFileMenu() {
  m_fileMenu->addAction(m_closeAction);
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(m_exportToTextFileAction);
  m_fileMenu->addAction(m_exportToPdfFileAction);
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(m_printAction);
  m_fileMenu->addAction(m_printPreviewAction);
  // stateChanged comes only when a box changes, so the starting state has to be set by hand. The
  // four actions stay off until their box reports Qt::Checked.
  for (QAction *action : {m_exportToTextFileAction, m_exportToPdfFileAction, m_printAction, m_printPreviewAction})
    action->setEnabled(false);

  connect(m_exportToTextFileAction, &QAction::triggered, this, &MessageReaderView::exportMessageToTextFile);
  connect(m_exportToPdfFileAction, &QAction::triggered, this, &MessageReaderView::exportMessageToPdfFile);
  connect(m_printAction, &QAction::triggered, this, &MessageReaderView::printMessage);
  connect(m_printPreviewAction, &QAction::triggered, this, &MessageReaderView::printPreviewMessage);
  // The first call carries this window's export and print signals to the pane, the second brings
  // the pane's byte counts back to the audit slots. Both are needed: without the first the menu
  // entries do nothing, without the second the output leaves no audit request.
  TextPaneWiring::forwardExportAndPrint(this, m_reader);
  TextPaneWiring::reportExportAndPrint(m_reader, this);
  m_reader->setExportToPdfAction(m_exportToPdfFileAction);
}

void MessageReaderView::setupEditMenu() {
  m_editMenu->addAction(m_copyAction);
  m_editMenu->addSeparator();
  m_editMenu->addAction(m_selectAllAction);
  m_editMenu->addSeparator();
  m_editMenu->addAction(m_findAction);
  // Copy and Select All wait for the copy box. Find is left enabled and none of the filter slots
  // changes it.
  m_copyAction->setEnabled(false);
  m_selectAllAction->setEnabled(false);

  // A copy makes a round trip: the action calls copyMessageToClipboard, which emits
  // copyToClipboard to the pane, and the pane's copyBytesToClipboard comes back here with the
  // count. The audit therefore hangs on what the pane reports and not on the click.
  connect(m_copyAction, &QAction::triggered, this, &MessageReaderView::copyMessageToClipboard);
  connect(this, &MessageReaderView::copyToClipboard, m_reader, &AbstractTextReader::copyToClipboard);
  connect(m_reader, &AbstractTextReader::copyBytesToClipboard, this, &MessageReaderView::copyBytesToClipboard);
  connect(m_selectAllAction, &QAction::triggered, m_reader, &QTextEdit::selectAll);
  connect(m_findAction, &QAction::triggered, m_reader, &AbstractTextReader::findText);
}

// The reader puts no entries into the View and Tools menus of the base window, so both are hidden
// instead of opening empty.
void MessageReaderView::setupViewMenu() { m_viewMenuAction->setVisible(false); }

void MessageReaderView::setupToolsMenu() { m_toolsMenuAction->setVisible(false); }

void MessageReaderView::setupAddresseeToolBar() {
  QSizePolicy keyListPolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  keyListPolicy.setHeightForWidth(true);
  m_documentKeyList->setSizePolicy(keyListPolicy);
  // Sorting is on before the first key is added, so each item goes to its sorted place and not to
  // the end. A row number says nothing about the order of the reply, and updateDocumentKeyItem
  // finds its item by document id.
  m_documentKeyList->setSortingEnabled(true);

  auto *grid = new QGridLayout();
  grid->addWidget(m_replyToButton, 0, 0);
  grid->addWidget(m_replyToLineEdit, 0, 1);
  grid->addWidget(m_replyToAllButton, 1, 0);
  grid->addWidget(m_replyToAllLineEdit, 1, 1);
  grid->addWidget(m_forwardToButton, 2, 0);
  grid->addWidget(m_subjectLabel, 3, 0);
  grid->addWidget(m_subjectLineEdit, 3, 1);

  // The buttons, lines and key list were made without a parent. Adding them to this widget's
  // layout gives them one, so they are deleted with the tool bar.
  auto *addressees = new QWidget(m_addresseeToolBar);
  auto *layout = new QHBoxLayout(addressees);
  layout->addLayout(grid);
  layout->addWidget(m_documentKeyList);

  m_addresseeToolBar->setMovable(false);
  m_addresseeToolBar->setFloatable(false);
  m_addresseeToolBar->addWidget(addressees);
  addToolBar(Qt::TopToolBarArea, m_addresseeToolBar);

  connect(m_replyToButton, &QPushButton::clicked, this, &MessageReaderView::replyTo);
  connect(m_replyToAllButton, &QPushButton::clicked, this, &MessageReaderView::replyToAll);
  connect(m_forwardToButton, &QPushButton::clicked, this, &MessageReaderView::forwardTo);
  connect(m_documentKeyList, &QListWidget::itemDoubleClicked, this, &MessageReaderView::documentItemDoubleClicked);
}

// --- the attached documents --------------------------------------------------------------------

// A direct exchange under the wait cursor; a failed one leaves the list empty.
void MessageReaderView::listDocumentKeys() {
  SelectDocumentKeyReply reply;
  if (!directSelect(common::SelectDocumentKey, common::NoOp,
                    makeSelectMessageDocumentKeysRequest(registry()->userId(), m_message.message_id()), &reply))
    return;
  const QIcon icon = sharedIcon(QStringLiteral(":icons/32x32/document_empty_key.png"));
  const KeyFonts fonts;
  RecordPool pool;
  for (DocumentKey &key : *reply.mutable_document_key()) {
    // Read before the item is made: the item's constructor receives the key as a mutable record,
    // and the key is not looked at again afterwards.
    const std::uint32_t properties = key.document_key_properties();
    auto *item = new PackedListItem<DocumentKey>(icon, DocumentKeyItemType, DocumentKeyDataRole, key, &pool);
    fonts.set(item, properties);
    m_documentKeyList->addItem(item);
  }
}

// The type test comes first because recordOf reads the item's data as a DocumentKey, which holds
// only for items of this type.
void MessageReaderView::documentItemDoubleClicked(QListWidgetItem *item) {
  if (item == nullptr || item->type() != DocumentKeyItemType)
    return;
  openDocumentKey(ListItemRecords::recordOf<DocumentKey>(item, DocumentKeyDataRole));
}

void MessageReaderView::openDocumentKey(const DocumentKey &key) { KeyOpening::openDocumentKey(this, key, true); }

void MessageReaderView::updateDocumentKeyItem(const std::string &request) {
  UpdateDocumentKeyRequest update;
  if (!update.ParseFromString(request))
    return;
  // The change is taken from the request that was sent, not from the reply. A document that is not
  // in this window's list is passed over, since the update may belong to another message.
  const DocumentKey &key = update.document_key();
  QListWidgetItem *item = m_documentKeys->item(DocumentKeyItemType, key.document_key_document_id());
  if (item == nullptr)
    return;
  // The update carries only what it changed: the listed key takes those fields.
  DocumentKey stored = ListItemRecords::recordOf<DocumentKey>(item, DocumentKeyDataRole);
  // MergeFrom overwrites the fields set in the update and keeps the others. The result is a copy,
  // so it has to be written back to the item. The font is taken from the merged record: a listed
  // key with UnopenedMark turns from bold to normal once an update brings properties without that
  // bit.
  stored.MergeFrom(key);
  item->setData(DocumentKeyDataRole, QVariant::fromValue(stored));
  KeyFonts().set(item, stored.document_key_properties());
}

// --- replies -----------------------------------------------------------------------------------

void MessageReaderView::processReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                     const std::string &reply) {
  // For a reply of this window's own, this runs inside sendReply's deliverOwnRequest call. The
  // OpenMessage request is thus emitted before sendReply closes the window.
  switch (majorOpcode) {
  case common::InsertMessage:
    // Only the window that created the message opens it: the one still sending the insert.
    if (isOwnRequest(majorOpcode, minorOpcode, request))
      openInsertedMessage(reply);
    break;
  case common::UpdateDocumentKey:
    // Only the update made by opening a document changes how a key is listed; updates under
    // another minor opcode leave the list alone.
    if (minorOpcode == common::OpenDocumentKey)
      updateDocumentKeyItem(request);
    break;
  default:
    break;
  }
}

void MessageReaderView::openInsertedMessage(const std::string &reply) {
  vorn::InsertMessageReply inserted;
  if (!inserted.ParseFromString(reply) || !inserted.has_message())
    return;
  // The message is taken from the reply and not from the request, because the editor needs the
  // record as the server stored it.
  vorn::OpenMessageRequest open;
  *open.mutable_message() = inserted.message();
  emit deliverRequest(common::OpenMessage, common::NoOp, open.SerializeAsString());
}

// --- replying and forwarding -------------------------------------------------------------------

vorn::InsertMessageRequest MessageReaderView::replyRequest(vorn::Message::rfield relation) const {
  // Holds what reply, reply to all and forward have in common: the logged-on user as sender,
  // folder 0, the link to this message as parent, and a subject derived from it. It adds no
  // recipients; the callers do that before sending.
  vorn::InsertMessageRequest request = makeInsertMessageRequest();
  vorn::Message *created = request.mutable_message();
  created->set_message_user_id(registry()->userId());
  created->set_message_message_folder_id(0);
  created->set_message_parent_id(m_message.message_id());
  created->set_message_parent_relation(relation);
  created->set_message_subject(replySubject(m_message).toStdString());
  return request;
}

void MessageReaderView::sendReply(const vorn::InsertMessageRequest &request) {
  // The reply, and with it the editor window, comes back before the emission returns.
  const QPointer<MessageReaderView> self(this);
  // An earlier try, from this reader or another, may have stored the message: never insert it
  // a second time unread.
  const CreatedMessage::Lookup earlier = CreatedMessage::findEarlier(request.message());
  if (self.isNull())
    return;
  // Both a found message and a failed lookup end here, and neither leads to an insert.
  // settleLostInsert opens the message that was found, or reports the read failure and leaves the
  // window open.
  if (earlier.held != CreatedMessage::Held::No) {
    settleLostInsert(request, earlier);
    return;
  }
  // Without the bound a lost reply could not be told from an earlier message alike (a second
  // reply to this message): the message is not sent.
  const CreatedMessage::Bound bound = CreatedMessage::readBound(request.message().message_user_id());
  if (self.isNull())
    return;
  // The bound has to be read before the insert leaves. Read afterwards it could already cover the
  // new message, and findLost could not tell that one from its predecessors.
  if (!bound.read) {
    Prompter::warning(this, windowTitle(), tr("InsertMessageNotSentWarning").arg(errorCodeText(bound.readFailure)),
                      QMessageBox::Ok);
    return;
  }
  // Reset for every try, because the member keeps the code of the last one. The failure table's
  // handler overwrites it during the delivery, so UnsetEr afterwards means that no failure was
  // reported.
  m_insertOutcome = common::UnsetEr;
  const bool created = deliverOwnRequest(common::InsertMessage, common::NoOp, request.SerializeAsString());
  if (self.isNull())
    return;
  if (created) {
    close();
    return;
  }
  // No reply at all counts as a lost one: the request may have reached the server.
  if (m_insertOutcome != common::ServiceOutcomeUnknownEr && m_insertOutcome != common::UnsetEr)
    return;
  // Reached only when the outcome is open. A plain refusal has returned above, already reported
  // through the failure table, and needs no lookup.
  const CreatedMessage::Lookup lookup = CreatedMessage::findLost(request.message(), bound);
  if (!self.isNull())
    settleLostInsert(request, lookup);
}

// Serves both lookups of sendReply, the one before the insert and the one after a lost reply. Only
// a found message closes the window; the other two outcomes give a warning and keep it open, and
// another try begins again with findEarlier.
void MessageReaderView::settleLostInsert(const vorn::InsertMessageRequest &request,
                                         const CreatedMessage::Lookup &lookup) {
  if (lookup.held == CreatedMessage::Held::Yes) {
    // The reply found goes up the bus as the insert's lost reply, so that the browsers list it;
    // then it opens in the editor.
    vorn::InsertMessageReply found;
    *found.mutable_message() = lookup.message;
    const QPointer<MessageReaderView> self(this);
    followSettledWrite(common::InsertMessage, common::NoOp, request.SerializeAsString(), found.SerializeAsString());
    if (self.isNull())
      return;
    // The message is opened from here because the InsertMessage case of processReply opens one
    // only while this window is still sending its insert, and that delivery is over.
    vorn::OpenMessageRequest open;
    *open.mutable_message() = lookup.message;
    emit deliverRequest(common::OpenMessage, common::NoOp, open.SerializeAsString());
    // Receivers of the signal run before the emission returns and may have destroyed the window,
    // so the pointer is tested once more.
    if (!self.isNull())
      close();
    return;
  }
  Prompter::warning(this, windowTitle(),
                    lookup.held == CreatedMessage::Held::No
                        ? tr("InsertMessageReplyLostNotStoredWarning")
                        : tr("InsertMessageOutcomeUnknownWarning").arg(errorCodeText(lookup.readFailure)),
                    QMessageBox::Ok);
}

void MessageReaderView::replyTo() {
  vorn::InsertMessageRequest request = replyRequest(vorn::Message::PARENT_RELATION_REPLY);
  addRecipient(request, m_message.message_user_id(), MessageUser::TO);
  sendReply(request);
}

// The sender goes to To and the others to Cc, whichever of the two fields they were in. If user 5
// wrote to 7 and 8 with a copy to 9, and 7 replies, the request holds 5 in To and 8 and 9 in Cc.
void MessageReaderView::replyToAll() {
  vorn::InsertMessageRequest request = replyRequest(vorn::Message::PARENT_RELATION_REPLY_ALL);
  addRecipient(request, m_message.message_user_id(), MessageUser::TO);
  // Read afresh; the logged-on user and blind copies stay out. A read that fails sends nothing:
  // the reply would reach the sender alone, as if the others were none.
  for (const MessageUser::ufield field : {MessageUser::TO, MessageUser::CC}) {
    // Starts at NoEr for each field, so an empty recipient list can be told from a read that
    // failed. Returning is enough to drop the reply, since the request so far exists only in this
    // method.
    common::Ercode failure = common::NoEr;
    const Users users = selectMessageUsers(m_message, field, true, &failure);
    if (failure != common::NoEr) {
      Prompter::warning(this, windowTitle(), tr("ReplyToAllRecipientsUnreadWarning").arg(errorCodeText(failure)),
                        QMessageBox::Ok);
      return;
    }
    for (const User &user : users.user())
      addRecipient(request, user.user_id(), MessageUser::CC);
  }
  sendReply(request);
}

// The user picks the recipients in the editor.
void MessageReaderView::forwardTo() { sendReply(replyRequest(vorn::Message::PARENT_RELATION_FORWARD)); }

// --- filters -----------------------------------------------------------------------------------

void MessageReaderView::filterStateChanged(int) { showFilteredMessage(m_message); }

// Disabling the two actions would still leave the text selectable with the mouse, so the pane's
// interaction flags change with them. Only Qt::Checked counts as ticked; a partially checked state
// switches copying off.
void MessageReaderView::filterEditCopyStateChanged(int state) {
  const bool ticked = state == Qt::Checked;
  m_selectAllAction->setEnabled(ticked);
  m_copyAction->setEnabled(ticked);
  m_reader->setTextInteractionFlags(ticked ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
}

void MessageReaderView::filterExportToTextFileStateChanged(int state) {
  m_exportToTextFileAction->setEnabled(state == Qt::Checked);
}

void MessageReaderView::filterExportToPdfFileStateChanged(int state) {
  m_exportToPdfFileAction->setEnabled(state == Qt::Checked);
}

// One box governs both actions, so the preview is not available while printing is switched off.
void MessageReaderView::filterPrintStateChanged(int state) {
  m_printAction->setEnabled(state == Qt::Checked);
  m_printPreviewAction->setEnabled(state == Qt::Checked);
}

// The context menu receives the same action objects as the Edit menu, so the copy box governs both
// places without further code.
void MessageReaderView::messageReaderContextMenuEvent(const QPoint &pos) {
  execReaderMenu(this, pos, m_copyAction, m_selectAllAction, m_findAction);
}

// --- export, print, copy and their audit -------------------------------------------------------

void MessageReaderView::exportMessageToTextFile() {
  // Only asks the pane to export, with a file name made from the subject. The audit follows from
  // exportBytesToTextFile.
  emit exportToTextFile(proposedFileName(QString::fromStdString(m_message.message_subject())));
}

void MessageReaderView::exportMessageToPdfFile() {
  emit exportToPdfFile(proposedFileName(QString::fromStdString(m_message.message_subject())));
}

// Passes the subject as it stands, without the conversion to a file name that the exports use.
void MessageReaderView::printMessage() { emit print(QString::fromStdString(m_message.message_subject())); }

void MessageReaderView::printPreviewMessage() {
  emit printPreview(QString::fromStdString(m_message.message_subject()));
}

void MessageReaderView::copyMessageToClipboard() { emit copyToClipboard(); }

// The record type and the opcode are chosen separately by each caller, and the compiler does not
// check that they belong together. A new audit slot has to name the matching pair. The template is
// defined in this source file, so it can be instantiated only here.
template <class Record>
void MessageReaderView::deliverAudit(common::Opcode majorOpcode, uint bytesOut) {
  emit deliverRequest(majorOpcode, common::NoOp, messageAuditRecord<Record>(m_message, bytesOut));
}

void MessageReaderView::exportBytesToTextFile(uint bytesOut) {
  deliverAudit<vorn::LogEventExportMessageToTextFileRequest>(common::LogEventExportMessageToTextFile, bytesOut);
}

void MessageReaderView::exportBytesToPdfFile(uint bytesOut) {
  deliverAudit<vorn::LogEventExportMessageToPdfFileRequest>(common::LogEventExportMessageToPdfFile, bytesOut);
}

void MessageReaderView::printBytes(uint bytesOut) {
  deliverAudit<vorn::LogEventPrintMessageRequest>(common::LogEventPrintMessage, bytesOut);
}

// Called with the count the pane reports for a copy, through the connection made in setupEditMenu.
void MessageReaderView::copyBytesToClipboard(uint bytesOut) {
  deliverAudit<vorn::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard, bytesOut);
}
