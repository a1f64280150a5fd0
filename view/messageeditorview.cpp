/*
 * Runs the window in which one message is written: its body, subject, recipients and attached
 * documents, with the parent message in a second, read-only pane. User actions become serialised
 * requests; what was carried out comes back through processReply, what was refused or lost its
 * reply through the handlers of the failure table, and there m_message, the subject line and the
 * modified mark are brought in line with the server. That mark, kept by the editor's document, is
 * what saving, sending, discarding and closing decide on. One set of menu actions serves both text
 * panes, so the pane that last took the focus is wired to them and the other is unwired.
 */
#include "messageeditorview.h"

#include "gui/dialog/directselect.h"
#include "gui/body/bodybounds.h"
#include "gui/body/boundmarks.h"
#include "gui/lib/helpers.h"
#include "gui/lib/isolatedtext.h"
#include "listitemrecords.h"
#include "core/messagerequests.h"
#include "recorditemindex.h"
#include "gui/lib/prompter.h"
#include "gui/lib/referencedrow.h"
#include "network/serverrequest.h"
#include "gui/lib/settings.h"
#include "gui/lib/sharedicon.h"
#include "gui/body/bodyshowing.h"
#include "gui/widgets/textdocument.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textpanewiring.h"
#include "gui/widgets/textreader.h"
#include "windowactions.h"
#include "writereadback.h"

#include "deletemessagedocumentrequest.pb.h"
#include "deletemessagereply.pb.h"
#include "deletemessagerequest.pb.h"
#include "logeventcopymessagetoclipboardrequest.pb.h"
#include "logeventexportmessagetopdffilerequest.pb.h"
#include "logeventexportmessagetotextfilerequest.pb.h"
#include "logeventpastemessagefromclipboardrequest.pb.h"
#include "logeventprintmessagerequest.pb.h"
#include "selectmessagereply.pb.h"
#include "updatemessagerequest.pb.h"

#include <ace/Log_Msg.h>

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStringList>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>

namespace {

// How long a passing warning stays in the status bar, which clears it by itself after these four
// seconds.
constexpr int WarningMilliseconds = 4000;

// A bare file name is enough: "mail_edit.png" is looked up as ":icons/32x32/mail_edit.png".
QIcon icon(const char *name) { return sharedIcon(QStringLiteral(":icons/32x32/") + QLatin1String(name)); }

QToolButton *toolButton(const char *iconName, const QString &toolTip, QWidget *parent) {
  auto *button = new QToolButton(parent);
  button->setIcon(icon(iconName));
  button->setToolTip(toolTip);
  return button;
}

}  // namespace

// Reading and laying out the body begins while the arguments for the second constructor are
// evaluated, so before any widget exists. The width is the one saved for this class, asked for
// through staticMetaObject because there is no object yet.
MessageEditorView::MessageEditorView(const vorn::Message &message, QWidget *parent)
    : MessageEditorView(message,
                        BodyShowing::begin(decodeHtmlText(message.message_body()), BodyShowing::Options(),
                                           Settings().restoredSize(staticMetaObject).width()),
                        parent) {}

// The widgets get this window as parent, so Qt deletes them with it. m_attachments is built on
// m_documentList, and members are initialised in the order of their declaration, so the list has
// to stay declared before the index.
MessageEditorView::MessageEditorView(const vorn::Message &message, BodyShowing::Begun body, QWidget *parent)
    : TextEditorView<MessageEditor>(parent),
      MessageReaderMixin(),
      m_message(message),
      m_attachMenu(new QMenu(tr("Attach"), this)),
      m_attachDocumentAction(makeWindowAction(this, "document_empty_add.png", tr("AttachDocument"))),
      m_verifyDocumentKeysAction(makeWindowAction(this, "document_empty_keys_ok.png", tr("VerifyDocumentKeys"))),
      m_addresseeToolBar(new QToolBar(this)),
      m_sendButton(new QPushButton(tr("Send"), this)),
      m_discardButton(new QPushButton(tr("Discard"), this)),
      m_toButton(new QPushButton(tr("To"), this)),
      m_toLineEdit(new QLineEdit(this)),
      m_ccButton(new QPushButton(tr("Cc"), this)),
      m_ccLineEdit(new QLineEdit(this)),
      m_bccButton(new QPushButton(tr("Bcc"), this)),
      m_bccLineEdit(new QLineEdit(this)),
      m_subjectButton(new QPushButton(tr("Subject"), this)),
      m_subjectLineEdit(new QLineEdit(this)),
      m_documentList(new QListWidget(this)),
      m_addDocumentButton(toolButton("document_attachment_add.png", tr("AddDocument"), this)),
      m_removeDocumentButton(toolButton("document_attachment_delete.png", tr("RemoveDocument"), this)),
      m_verifyDocumentsButton(toolButton("document_empty_keys_ok.png", tr("VerifyDocuments"), this)),
      m_attachments(new RecordItemIndex(m_documentList)) {
  // Qt style sheets and findChild address widgets by object name, so renaming one here can
  // silently detach whatever looks it up by that name.
  const std::initializer_list<std::pair<QWidget *, const char *>> names = {
      {m_sendButton, "sendButton"},
      {m_discardButton, "discardButton"},
      {m_toButton, "toButton"},
      {m_toLineEdit, "toLineEdit"},
      {m_ccButton, "ccButton"},
      {m_ccLineEdit, "ccLineEdit"},
      {m_bccButton, "bccButton"},
      {m_bccLineEdit, "bccLineEdit"},
      {m_subjectButton, "subjectButton"},
      {m_subjectLineEdit, "subjectLineEdit"},
      {m_documentList, "documentList"},
      {m_addDocumentButton, "addDocumentButton"},
      {m_removeDocumentButton, "removeDocumentButton"},
      {m_verifyDocumentsButton, "verifyDocumentsButton"}};
  for (const auto &[widget, name] : names)
    widget->setObjectName(QLatin1String(name));

  connect(m_attachDocumentAction, &QAction::triggered, this, &MessageEditorView::attachDocument);
  // verifyDocumentKeys is overloaded: qOverload<> picks the form without arguments for the
  // signals, while closeEvent calls the one that takes a number.
  connect(m_verifyDocumentKeysAction, &QAction::triggered, this, qOverload<>(&MessageEditorView::verifyDocumentKeys));

  setupFailureTable();
  // setupWindow ends by wiring the select-all, find and replace actions to the editor, so those
  // actions must exist before it runs.
  setupWindow();
  setupMenusAndToolBars();
  setupAddresseeToolBar();

  // The body is read once the layout worker has read it (begun before the window was made), and laid
  // out as far as the worker has.
  auto *document = new TextDocument(this);
  setSimplifiedNotice(m_simplifiedNotice);
  BodyShowing *showing = BodyShowing::show(*editor, *document, std::move(body));
  // Filling the document can itself set the modified mark. It is cleared here, when the body is in
  // place, so that merely opening a message is not taken for an edit that closing would ask to
  // save.
  showing->onShown(this, [this, document](const BoundedBody &body) {
    document->setModified(false);
    setBodySimplified(body.simplified, body.picturesLeftOut);
  });
  editor->setFocus();
  connect(document, &QTextDocument::modificationChanged, this, &MessageEditorView::modificationChanged);
  // The signal comes only when the mark changes, so the first title, without the star, is set by
  // hand.
  modificationChanged(false);

  // A list that could not be read is no list of no documents: the window says so once it is
  // shown, and the list is read again before anything is decided on it.
  const common::Ercode attachmentsFailure = listAttachedDocuments();
  tellOpeningReads(m_recipientsUnread, attachmentsFailure);

  if (m_message.has_message_parent_chain_cache()) {
    // The browser rendered the chain already; the text never goes back to the server. It came
    // with the record, so it is bounded as every body is.
    showRenderedPage(m_message.message_parent_chain_cache());
    // discard copies m_message whole into its request, so a cache left in the record would travel
    // with it. Once the cache is cleared, the pane is filled anew from the server when a filter
    // box changes.
    m_message.clear_message_parent_chain_cache();
  } else {
    showParentMessage();
  }

  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
}

// Saved under the same key the constructor restores from, so the next editor opens at this size
// and its body is laid out for that width from the start. While this body runs the object still is
// a MessageEditorView to Qt's meta-object system; in a base class destructor it no longer would
// be.
MessageEditorView::~MessageEditorView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

// --- set-up ---------------------------------------------------------------------------------

void MessageEditorView::setupWindow() {
  // The subject isolated, so that it cannot reorder the server's name or the mark beside it.
  setTitle(isolatedText(subject()), QString::fromStdString(serverHost()));
  setWindowIcon(icon("mail_edit.png"));

  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->addWidget(editor);
  layout->addWidget(m_reader);
  layout->addLayout(makeFilterRow());
  setCentralWidget(central);
  statusBar()->addWidget(m_simplifiedNotice, 1);

  // A line whose read failed says so rather than show no names, and shows none: Send and the
  // next choice read them all again. A failure ends the reads.
  std::array<Users, 3> recipients;
  // One code stands for all three reads. It stays in m_recipientsUnread beyond this method: the
  // constructor passes it to tellOpeningReads.
  m_recipientsUnread = readRecipients(&recipients);
  // The array index is also the field: 0, 1 and 2 are cast to MessageUser::ufield, so the order of
  // the array and of that enum must agree. After a failure all three lines get the placeholder,
  // even if one of them had been read before it.
  for (std::size_t index = 0; index < recipients.size(); ++index) {
    if (m_recipientsUnread == common::NoEr)
      showRecipients(MessageUser::ufield(index), std::move(recipients[index]));
    else
      recipientLine(MessageUser::ufield(index))
          ->setPlaceholderText(QObject::tr("MessageRecipientsNotRead").arg(errorCodeText(m_recipientsUnread)));
  }

  // The lines only display. The subject changes through editSubject and the recipients through the
  // buttons beside their lines, so nothing typed here could bypass a request to the server.
  for (QLineEdit *line : {m_toLineEdit, m_ccLineEdit, m_bccLineEdit, m_subjectLineEdit})
    line->setReadOnly(true);
  m_sendButton->setEnabled(false);

  // Connected after the lines were filled above, so filling them raised no call. The single direct
  // call further down stands in for those signals and settles whether Send, disabled just before,
  // is offered.
  for (QLineEdit *line : {m_toLineEdit, m_ccLineEdit, m_bccLineEdit})
    connect(line, &QLineEdit::textChanged, this, &MessageEditorView::addressLineEditTextChanged);
  connect(m_documentList, &QListWidget::itemDoubleClicked, this, &MessageEditorView::openDocument);
  connect(m_reader, &QWidget::customContextMenuRequested, this, &MessageEditorView::messageReaderContextMenuEvent);

  m_subjectLineEdit->setText(subject());
  // Send stays offered while the lines are unread: it reads the recipients before it sends.
  addressLineEditTextChanged(QString());

  // A parent id of 0 means the message answers no other. Then the reader pane and its filter boxes
  // are hidden, and since the reader cannot take the focus, none of the connections for it are
  // needed.
  if (m_message.message_parent_id() != 0) {
    // Qt calls slots in the order they were connected: for one click the parent message is first
    // read and shown again under the new filter, then the box's own handler switches the actions
    // it governs.
    for (QCheckBox *box : {m_copiedCheckBox, m_textFileCheckBox, m_pdfFileCheckBox, m_printedCheckBox})
      connect(box, &QCheckBox::stateChanged, this, &MessageEditorView::filterStateChanged);
    connect(m_copiedCheckBox, &QCheckBox::stateChanged, this, &MessageEditorView::filterEditCopyStateChanged);
    connect(m_textFileCheckBox, &QCheckBox::stateChanged, this, &MessageEditorView::filterExportToTextFileStateChanged);
    connect(m_pdfFileCheckBox, &QCheckBox::stateChanged, this, &MessageEditorView::filterExportToPdfFileStateChanged);
    connect(m_printedCheckBox, &QCheckBox::stateChanged, this, &MessageEditorView::filterPrintStateChanged);
    connect(editor, &AbstractTextReader::focusIn, this,
            qOverload<QFocusEvent *>(&MessageEditorView::focusInTextEditor));
    connect(m_reader, &AbstractTextReader::focusIn, this,
            qOverload<QFocusEvent *>(&MessageEditorView::focusInMessageReader));
  } else {
    m_reader->hide();
    for (QWidget *widget : filterWidgets())
      widget->hide();
  }

  // The window starts as if the editor had just taken the focus: these are the same three steps as
  // in focusInTextEditor, and they should change together.
  setEditingEnabled(true);
  setFilterBoxesEnabled(false);
  connectTextEditor(true);
}

// The base class goes first, because the attach menu is inserted before m_saveAction, which has to
// be in the file menu by then. The actions are connected to this window and not to a pane; the
// window's slots emit signals that reach the pane wired at that moment.
void MessageEditorView::setupFileMenu() {
  TextEditorView<MessageEditor>::setupFileMenu();
  m_attachMenu->addAction(m_attachDocumentAction);
  m_fileMenu->insertMenu(m_saveAction, m_attachMenu);
  m_fileMenu->insertSeparator(m_saveAction);
  connect(m_saveAction, &QAction::triggered, this, &MessageEditorView::saveMessage);
  connect(m_exportToTextFileAction, &QAction::triggered, this, &MessageEditorView::exportMessageToTextFile);
  connect(m_exportToPdfFileAction, &QAction::triggered, this, &MessageEditorView::exportMessageToPdfFile);
  connect(m_printAction, &QAction::triggered, this, &MessageEditorView::printMessage);
  connect(m_printPreviewAction, &QAction::triggered, this, &MessageEditorView::printPreviewMessage);
  // Both panes are wired for their reports once and for good. Such reports run from a pane to the
  // window, whereas disconnectPanes only cuts what runs from the window or its actions to a pane,
  // so a change of focus leaves them in place.
  for (AbstractTextReader *pane : std::initializer_list<AbstractTextReader *>{editor, m_reader}) {
    TextPaneWiring::reportExportAndPrint(pane, this);
    pane->setExportToPdfAction(m_exportToPdfFileAction);
  }
}

void MessageEditorView::setupEditMenu() {
  TextEditorView<MessageEditor>::setupEditMenu();
  connect(m_cutAction, &QAction::triggered, this, &MessageEditorView::cutMessageToClipboard);
  connect(m_copyAction, &QAction::triggered, this, &MessageEditorView::copyMessageToClipboard);
  connect(m_pasteAction, &QAction::triggered, this, &MessageEditorView::pasteMessageFromClipboard);
  TextPaneWiring::reportClipboard(editor, this);
  // The reader is wired for copies alone: it is never given cut or paste, so it has no such
  // amounts to report.
  connect(m_reader, &AbstractTextReader::copyBytesToClipboard, this, &MessageEditorView::copyBytesToClipboard);
}

void MessageEditorView::setupViewMenu() {
  TextEditorView<MessageEditor>::setupViewMenu();
  m_viewMenuAction->setVisible(false);
}

void MessageEditorView::setupToolsMenu() {
  TextEditorView<MessageEditor>::setupToolsMenu();
  m_toolsMenu->addSeparator();
  m_toolsMenu->addAction(m_verifyDocumentKeysAction);
}

void MessageEditorView::setupAddresseeToolBar() {
  m_sendButton->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  QSizePolicy listPolicy(QSizePolicy::Minimum, QSizePolicy::Expanding);
  listPolicy.setHeightForWidth(true);
  m_documentList->setSizePolicy(listPolicy);
  m_documentList->setSelectionMode(QAbstractItemView::SingleSelection);
  // With sorting on, an attachment added later takes its sorted place at once and shifts the rows
  // below it. Row numbers therefore do not last; processReply finds an item by type and document
  // id through m_attachments.
  m_documentList->setSortingEnabled(true);
  m_documentList->sortItems(Qt::AscendingOrder);

  auto *widget = new QWidget(m_addresseeToolBar);
  auto *row = new QHBoxLayout(widget);
  auto *sendColumn = new QVBoxLayout;
  sendColumn->addWidget(m_sendButton);
  sendColumn->addWidget(m_discardButton);
  row->addLayout(sendColumn);
  auto *grid = new QGridLayout;
  const std::initializer_list<std::pair<QPushButton *, QLineEdit *>> lines = {{m_toButton, m_toLineEdit},
                                                                              {m_ccButton, m_ccLineEdit},
                                                                              {m_bccButton, m_bccLineEdit},
                                                                              {m_subjectButton, m_subjectLineEdit}};
  int gridRow = 0;
  for (const auto &[button, line] : lines) {
    grid->addWidget(button, gridRow, 1);
    grid->addWidget(line, gridRow, 2);
    ++gridRow;
  }
  row->addLayout(grid);
  row->addWidget(m_documentList);
  auto *documentButtons = new QVBoxLayout;
  documentButtons->addStretch();
  documentButtons->addWidget(m_addDocumentButton);
  documentButtons->addStretch();
  documentButtons->addWidget(m_removeDocumentButton);
  documentButtons->addStretch();
  // Two stretches in a row take twice the space of one, which sets the verify button apart from
  // the add and remove buttons.
  documentButtons->addStretch();
  documentButtons->addWidget(m_verifyDocumentsButton);
  documentButtons->addStretch();
  row->addLayout(documentButtons);

  m_addresseeToolBar->setWindowTitle(tr("AddresseeToolbar"));
  // QMainWindow recognises its tool bars by object name when it saves and restores their state, so
  // the name should stay as it is.
  m_addresseeToolBar->setObjectName(QStringLiteral("AddresseeToolBar"));
  m_addresseeToolBar->setMovable(false);
  m_addresseeToolBar->setFloatable(false);
  m_addresseeToolBar->addWidget(widget);
  // The bar goes in before the standard bar, and the break before the standard bar pushes that one
  // to the next row. The address lines thus get a row of their own at the top.
  insertToolBar(m_standardToolBar, m_addresseeToolBar);
  insertToolBarBreak(m_standardToolBar);

  connect(m_sendButton, &QPushButton::clicked, this, &MessageEditorView::send);
  connect(m_discardButton, &QPushButton::clicked, this, &MessageEditorView::discard);
  connect(m_toButton, &QPushButton::clicked, this, &MessageEditorView::addUsersTo);
  connect(m_ccButton, &QPushButton::clicked, this, &MessageEditorView::addUsersCc);
  connect(m_bccButton, &QPushButton::clicked, this, &MessageEditorView::addUsersBcc);
  connect(m_subjectButton, &QPushButton::clicked, this, &MessageEditorView::editSubject);
  connect(m_addDocumentButton, &QToolButton::clicked, this, &MessageEditorView::attachDocument);
  connect(m_removeDocumentButton, &QToolButton::clicked, this, &MessageEditorView::detachDocument);
  connect(m_verifyDocumentsButton, &QToolButton::clicked, this, qOverload<>(&MessageEditorView::verifyDocumentKeys));
}

// Gathers both failures into one box: none when both codes are NoEr, one line for a single
// failure, two lines when both reads failed. The constructor calls this before the window is
// shown, so the box waits for the event loop through a zero timer. With the window as the timer's
// context, nothing is called if it is deleted first, and the text is captured by value because the
// list is gone by then.
void MessageEditorView::tellOpeningReads(common::Ercode recipientsFailure, common::Ercode attachmentsFailure) {
  QStringList told;
  if (recipientsFailure != common::NoEr)
    told << tr("OpeningRecipientsUnreadWarning").arg(errorCodeText(recipientsFailure));
  if (attachmentsFailure != common::NoEr)
    told << tr("OpeningDocumentsUnreadWarning").arg(errorCodeText(attachmentsFailure));
  if (told.isEmpty())
    return;
  // Once, over the window, once it is shown.
  QTimer::singleShot(0, this, [this, text = told.join(QLatin1Char('\n'))] {
    Prompter::warning(this, windowTitle(), text, QMessageBox::Ok);
  });
}

// --- helpers --------------------------------------------------------------------------------

QString MessageEditorView::subject() const { return QString::fromStdString(m_message.message_subject()); }

bool MessageEditorView::isModified() const { return editor->document()->isModified(); }

// Gives UTF-8 bytes of the HTML, not characters. The same method makes the bytes saveMessage sends
// and those a reply is compared with, so a document left alone since the save compares equal.
std::string MessageEditorView::bodyBytes() const {
  // The body as the user edited it, without the marks the bounds put in for the layout.
  return BoundMarks::html(*editor->document()).toUtf8().toStdString();
}

// A request that does not serialise is logged and dropped. The caller is not told, so nothing that
// matters to the user may depend on this call having sent something.
void MessageEditorView::deliver(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                const google::protobuf::MessageLite &request) {
  std::string bytes;
  if (!request.SerializeToString(&bytes)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: request %d does not serialise\n"), int(majorOpcode)));
    return;
  }
  emit deliverRequest(majorOpcode, minorOpcode, bytes);
}

// AuditRequest chooses the protobuf type and majorOpcode the request code. Nothing checks that the
// two belong together, so each caller has to pass a matching pair.
template <class AuditRequest>
void MessageEditorView::audit(common::Opcode majorOpcode, uint size) {
  emit deliverRequest(majorOpcode, common::NoOp, messageAuditRecord<AuditRequest>(m_message, size));
}

// --- body, subject, sending -----------------------------------------------------------------

void MessageEditorView::modificationChanged(bool changed) {
  // The two-argument form of arg replaces both places in one pass, so a subject that itself
  // contains "%2" is shown as typed. Chained calls would put the star into the subject instead.
  // The star stands outside the isolated text and so keeps its place after a right-to-left
  // subject.
  setTitle(QStringLiteral("%1%2").arg(isolatedText(subject()), changed ? QStringLiteral("*") : QString()),
           QString::fromStdString(serverHost()));
}

// Offers the subject of an earlier attempt if that one was not stored. With "Plan" on the server
// and a refused "Plan B", the line still shows "Plan", but the dialog opens with "Plan B". Blank
// input counts as cancelling, so a subject cannot be emptied here.
void MessageEditorView::editSubject() {
  bool ok = false;
  const QString text = Prompter::text(this, tr("EditMessageInputDialog"), tr("MessageSubject:"), QLineEdit::Normal,
                                      m_unsavedSubject.isEmpty() ? m_subjectLineEdit->text() : m_unsavedSubject, &ok)
                           .trimmed();
  if (!ok || text.isEmpty())
    return;
  // The field and the record change only once the server has the subject (processReply). The
  // subject alone goes: the window's copy of the other fields may be older than the server's.
  vorn::UpdateMessageRequest request = updateOfMessage(m_message);
  request.mutable_message()->set_message_subject(text.toStdString());
  std::string serialised;
  if (!request.SerializeToString(&serialised)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: request %d does not serialise\n"), int(common::UpdateMessage)));
    return;
  }
  // Set before the request goes out, because the reply is handled inside deliverOwnRequest:
  // takeOverOwnUpdate clears m_unsavedSubject when it equals the stored subject. Set afterwards, a
  // stored subject would go on being offered as unsaved.
  m_unsavedSubject = text;
  deliverOwnRequest(common::UpdateMessage, common::NoOp, serialised);
}

// Returns nothing: callers learn the outcome from the modified mark, which stays set on every path
// that did not store the body. send and closeEvent both rely on this. saveSimplifiedBody is
// reached only when there is an edit to save and the body has been read.
void MessageEditorView::saveMessage() {
  // A body not read yet holds nothing to save.
  if (!isModified() || BodyShowing::pending(*editor) || !saveSimplifiedBody())
    return;
  const std::string bytes = bodyBytes();
  // The limit counts the bytes of the HTML, markup included, so it is reached before the visible
  // text is that long. A body of exactly the maximum passes; one byte more is reported as an
  // excess of 1.
  if (bytes.size() > std::size_t{MaximumBodyBytes}) {
    Prompter::warning(this, QCoreApplication::applicationName(),
                      tr("MessageContainsExcessCharacters").arg(bytes.size() - std::size_t{MaximumBodyBytes}),
                      QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
    return;
  }
  // The body alone.
  vorn::UpdateMessageRequest request = updateOfMessage(m_message);
  request.mutable_message()->set_message_body(bytes);
  // Its own request: a refusal is reported to this window alone (receiveError).
  std::string serialised;
  if (!request.SerializeToString(&serialised)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: request %d does not serialise\n"), int(common::UpdateMessage)));
    return;
  }
  // The mark is not cleared here. processReply does that once the update is confirmed, or
  // settleLostUpdate when the reply was lost but the body is found stored.
  deliverOwnRequest(common::UpdateMessage, common::NoOp, serialised);
}

// What this adds to a save is the check of the recipients and the closing of the window. The order
// matters: a body that was not stored stops it before the user is asked about recipients, and
// closeEvent then finds nothing left to save.
void MessageEditorView::send() {
  saveMessage();
  // The reply came back before saveMessage returned: a body still modified was not stored.
  if (isModified())
    return;
  // The message goes to the recipients the server holds: never without a word to fewer, or to
  // nobody, than the lines show.
  const QPointer<MessageEditorView> self(this);
  // The window can be deleted while the confirmation runs. self is then null, and close() would be
  // called on an object that no longer exists.
  if (!recipientsConfirmedForSending() || self.isNull())
    return;
  close();
}

void MessageEditorView::discard() {
  // An empty body is discarded without a question. With text in it the user has to confirm, and
  // Cancel is the default button, so a hasty Enter deletes nothing.
  if (!editor->document()->isEmpty()) {
    QMessageBox box(QMessageBox::Question,
                    QCoreApplication::translate("MessageBrowserView", "DeleteMessageDialogTitle"),
                    QCoreApplication::translate("MessageBrowserView", "DeleteMessageDialogText"),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.setWindowIcon(icon("mail_delete.png"));
    box.setInformativeText(subject());
    box.setDefaultButton(QMessageBox::Cancel);
    if (Prompter::exec(box) != QMessageBox::Ok)
      return;
  }
  // The window closes once the message is gone: nothing of the body is left to save.
  const bool modified = editor->document()->isModified();
  // Cleared before the request, since a reply can close the window while deliverOwnRequest still
  // runs, and closeEvent would offer to save a message that is gone. The old value is kept for the
  // case that the deletion fails.
  editor->document()->setModified(false);
  vorn::DeleteMessageRequest request;
  *request.mutable_message() = m_message;
  std::string bytes;
  if (!request.SerializeToString(&bytes)) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: request %d does not serialise\n"), int(common::DeleteMessage)));
    return;
  }
  // Tells apart two cases in which deliverOwnRequest returns false. After a refusal m_discarded
  // stays false and the mark is restored; after a lost reply settleLostDiscard may find the
  // message gone and set it to true within that call, and the mark stays cleared.
  m_discarded = false;
  const QPointer<MessageEditorView> self(this);
  const bool deleted = deliverOwnRequest(common::DeleteMessage, common::NoOp, bytes);
  // Not deleted, or not known to be: the window stays with its body as it was.
  if (!self.isNull() && !deleted && !m_discarded)
    editor->document()->setModified(modified);
}

// Every way of closing comes through here, also the close at the end of send and of a settled
// discard, and the document keys are verified each time, before any question about saving. An
// event that is not accepted keeps the window open.
void MessageEditorView::closeEvent(QCloseEvent *event) {
  verifyDocumentKeys(1);
  if (isModified()) {
    const QString text = QStringLiteral("%1 %2%3").arg(QObject::tr("DoYouWantToSaveChangesYouMadeTo"), subject(),
                                                       QObject::tr("QuestionMark"));
    // Saving returns nothing, so it is passed together with a second function that tells whether
    // edits are still unsaved. A refused save can thus be told from a successful one.
    event->setAccepted(Prompter::saveBeforeClosing(
        this, text, [this] { saveMessage(); }, [this] { return isModified(); }));
    return;
  }
  event->accept();
}

// --- replies --------------------------------------------------------------------------------

// A refused update of this window's own is reported; a lost one is settled by reading the
// message back.
void MessageEditorView::setupFailureTable() {
  // editSubject sends a subject alone and saveMessage a body alone, so the presence of the subject
  // field tells which change failed. An update that carried both would be reported as a subject
  // change only.
  const auto settleUpdate = [this](Failure &failure) {
    vorn::UpdateMessageRequest sent;
    if (!sent.ParseFromString(failure.request)) {
      failure.warning = nullptr;
    } else if (failure.outcomeUnknown()) {
      settleLostUpdate(sent);
    } else if (sent.message().has_message_subject()) {
      // The field keeps the subject the server holds; the next change offers the typed one.
      failure.warning = QT_TR_NOOP("ChangeSubjectFailedWarning");
      failure.detail = subject();
    }
    // Otherwise the body stays marked as modified, so Send and closing keep the window open:
    // the warning says why.
  };
  // Discard: a refusal is told with its reason (one that a reply answers in the status bar, and
  // the console's box); a lost reply is read back by the message's id.
  const auto settleDiscard = [this](Failure &failure) {
    failure.detail = subject();
    // This one refusal is told in the status bar; the warning is cleared so that it is not told a
    // second time.
    if (failure.ercode == common::DatabaseEr && refusedByReference<vorn::DeleteMessageReply>(failure.reply)) {
      failure.warning = nullptr;
      statusBar()->showMessage(QCoreApplication::translate("MessageBrowserView", "DeleteMessageWarning"),
                               WarningMilliseconds);
    }
    if (failure.outcomeUnknown())
      settleLostDiscard(failure.request);
  };
  // The recipients and attachments a choice writes: the choice tells in one box those that did
  // not come out as chosen, with the lines and the list read back from the server.
  setFailureTable(staticMetaObject,
                  {{common::UpdateMessage, QT_TR_NOOP("SaveMessageFailedWarning"), nullptr, settleUpdate},
                   {common::DeleteMessage, QT_TR_NOOP("DeleteMessageFailedWarning"), nullptr, settleDiscard},
                   {common::InsertMessageUser, nullptr, nullptr},
                   {common::DeleteMessageUser, nullptr, nullptr},
                   {common::InsertMessageDocument, nullptr, nullptr},
                   {common::DeleteMessageDocument, nullptr, nullptr},
                   // The keys made for the recipients: told per document in one box as well.
                   {common::InsertDocumentKey, nullptr, nullptr},
                   {common::UpdateDocumentKey, nullptr, nullptr}});
}

void MessageEditorView::settleLostDiscard(const std::string &request) {
  const std::uint32_t messageId = m_message.message_id();
  // The message as it is now, by its id: gone, or still there.
  const WriteReadBack::Outcome outcome = WriteReadBack::read<vorn::SelectMessageReply>(
      common::SelectMessage, selectStoredMessage(messageId), [messageId](const vorn::SelectMessageReply &reply) {
        // None of the returned records may carry the id, so an empty reply counts as deleted and a
        // reply that still holds the message as not deleted. The id is copied into the lambda,
        // which needs nothing of the window.
        return std::none_of(reply.message().begin(), reply.message().end(),
                            [messageId](const vorn::Message &each) { return each.message_id() == messageId; });
      });
  if (outcome.settled == WriteReadBack::Settled::Done) {
    // Only the answer went missing: the window closes as after a reply, and the other windows
    // (the browser's list) follow the deletion as they follow a reply.
    m_discarded = true;
    // Whoever follows the deletion may close and delete this window, so the pointer is checked
    // before close() is called.
    const QPointer<MessageEditorView> self(this);
    followSettledWrite(common::DeleteMessage, common::NoOp, request);
    if (!self.isNull())
      close();
    return;
  }
  WriteReadBack::tell(this, windowTitle(), WriteReadBack::Change::Delete, subject(), outcome);
}

// Updates made by other windows arrive here too, so each case first checks that the request names
// this message. Only the request is read: it holds what was stored, and the reply's bytes are not
// needed.
void MessageEditorView::processReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                                     const std::string &) {
  switch (majorOpcode) {
  case common::DeleteMessageDocument: {
    DeleteMessageDocumentRequest parsed;
    if (!parsed.ParseFromString(request) ||
        parsed.message_document().message_document_message_id() != m_message.message_id())
      break;
    // Deleting a QListWidgetItem also takes it out of its list. If the document is not listed the
    // pointer is null, and deleting null does nothing.
    delete m_attachments->item(DocumentItemType, parsed.message_document().message_document_document_id());
    break;
  }
  case common::UpdateMessage: {
    vorn::UpdateMessageRequest parsed;
    if (!parsed.ParseFromString(request) || parsed.message().message_id() != m_message.message_id())
      break;
    // The fields other windows change are taken from any update of this message, subject and body
    // only from this window's own. Another window's older copy of the text therefore cannot
    // replace the one held here.
    takeOverOutsideFields(parsed.message());
    if (isOwnRequest(majorOpcode, minorOpcode, request))
      takeOverOwnUpdate(parsed.message());
    m_subjectLineEdit->setText(subject());
    // The mark goes only when the server now holds the body the editor shows: a subject
    // change or another window's update of the message leaves unsaved edits marked.
    if (isModified() && parsed.message().has_message_body() && parsed.message().message_body() == bodyBytes())
      bodyStored();
    else
      modificationChanged(isModified());
    break;
  }
  default:
    break;
  }
}

// Both callers have checked that the mark is set, so clearing it emits modificationChanged, which
// takes the star off the title. The server now holds exactly what the editor shows, so the body no
// longer counts as a simplified form of it.
void MessageEditorView::bodyStored() {
  editor->document()->setModified(false);
  setBodySimplified(false);
}

void MessageEditorView::takeOverOwnUpdate(const vorn::Message &stored) {
  if (stored.has_message_subject()) {
    // Cleared only when it is the subject just stored: a different one still waiting stays on
    // offer in editSubject. Both sides are compared as UTF-8, the form in which the subject was
    // sent.
    if (stored.message_subject() == m_unsavedSubject.toStdString())
      m_unsavedSubject.clear();
    m_message.set_message_subject(stored.message_subject());
  }
  if (stored.has_message_body())
    m_message.set_message_body(stored.message_body());
}

// Reads the message back and settles one of three outcomes: unknown when the read fails, arrived
// when the stored field equals the one sent, and otherwise not stored. Only an arrived change goes
// through takeOverOwnUpdate, just as after a normal reply.
void MessageEditorView::settleLostUpdate(const vorn::UpdateMessageRequest &sent) {
  const bool subjectChange = sent.message().has_message_subject();
  vorn::SelectMessageReply stored;
  const DirectExchangeResult read =
      exchangeDirectly(common::SelectMessage, common::NoOp, selectStoredMessage(sent.message().message_id()));
  // Exactly one record is needed. If the read itself worked but gave none, or several, there is no
  // error code to show, so ProtoParseFromStringEr stands in for it in the warning.
  if (!read.parsedInto(&stored) || stored.message_size() != 1) {
    // Nothing tells whether the change arrived: the field and the mark stay as last confirmed,
    // and sending the same change again is safe.
    const common::Ercode readFailure = read.succeeded() ? common::ProtoParseFromStringEr : read.ercode();
    Prompter::warning(this, windowTitle(),
                      tr(subjectChange ? QT_TR_NOOP("ChangeSubjectOutcomeUnknownWarning")
                                       : QT_TR_NOOP("SaveMessageOutcomeUnknownWarning"))
                          .arg(errorCodeText(readFailure)),
                      QMessageBox::Ok);
    return;
  }
  const vorn::Message &held = stored.message(0);
  // The whole field is compared. If "Plan B" was sent and someone else has since stored "Plan C",
  // the change counts as not arrived and the line goes on to show "Plan C".
  const bool arrived = subjectChange ? held.message_subject() == sent.message().message_subject()
                                     : held.message_body() == sent.message().message_body();
  if (arrived) {
    // Only the answer went missing: as after a reply.
    takeOverOwnUpdate(sent.message());
    m_subjectLineEdit->setText(subject());
    if (isModified() && sent.message().has_message_body() && sent.message().message_body() == bodyBytes())
      bodyStored();
    else
      modificationChanged(isModified());
    // Shown without a time limit, so it stays until another status message replaces it.
    statusBar()->showMessage(tr(subjectChange ? QT_TR_NOOP("ChangeSubjectReplyLostButStoredStatus")
                                              : QT_TR_NOOP("SaveMessageReplyLostButStoredStatus")));
    return;
  }
  const QString reason = tr("ReplyLostNotStoredReason");
  if (subjectChange) {
    // The field shows what the server holds.
    m_message.set_message_subject(held.message_subject());
    m_subjectLineEdit->setText(subject());
    modificationChanged(isModified());
    Prompter::warning(this, windowTitle(), tr("ChangeSubjectFailedWarning").arg(reason, subject()), QMessageBox::Ok);
  } else {
    // Neither the record nor the mark is touched: the edits stay in the editor as unsaved, and
    // saving again sends them again.
    Prompter::warning(this, windowTitle(), tr("SaveMessageFailedWarning").arg(reason), QMessageBox::Ok);
  }
}

// The message browser moves a message and changes its permissions and its unopened mark: what
// such an update stored is taken over, so that the window's record shows the server's. The
// subject and the body are this window's own and stay as they are here.
void MessageEditorView::takeOverOutsideFields(const vorn::Message &updated) {
  if (updated.has_message_message_folder_id())
    m_message.set_message_message_folder_id(updated.message_message_folder_id());
  // Merged, not assigned: fields the update leaves unset keep their present value in the window's
  // record, while an assignment would reset them.
  if (updated.has_message_security_descriptor())
    m_message.mutable_message_security_descriptor()->MergeFrom(updated.message_security_descriptor());
  if (updated.has_message_properties())
    m_message.set_message_properties(updated.message_properties());
}

// --- reader pane and routing ----------------------------------------------------------------

void MessageEditorView::showParentMessage() {
  // Without a parent there is nothing to show. A failed read, or one that does not give exactly
  // one record, also ends quietly, and the pane keeps what it showed before.
  if (m_message.message_parent_id() == 0)
    return;
  const vorn::SelectMessageRequest request = selectParentMessage(m_message.message_parent_id());
  vorn::SelectMessageReply reply;
  if (!directSelect(common::SelectMessage, request, &reply) || reply.message_size() != 1)
    return;
  showFilteredMessage(reply.message(0));
}

// Cuts what the window and its shared actions send to either pane; nullptr as the slot matches
// every slot of that pane. Each connection made when a pane is wired needs its counterpart here.
// Without it a second focus change would connect it twice, and one click would act twice or reach
// the wrong pane.
void MessageEditorView::disconnectPanes() {
  for (QObject *pane : {static_cast<QObject *>(editor), static_cast<QObject *>(m_reader)}) {
    disconnect(this, &MessageEditorView::exportToTextFile, pane, nullptr);
    disconnect(this, &MessageEditorView::exportToPdfFile, pane, nullptr);
    disconnect(this, &MessageEditorView::print, pane, nullptr);
    disconnect(this, &MessageEditorView::printPreview, pane, nullptr);
    disconnect(this, &MessageEditorView::cutToClipboard, pane, nullptr);
    disconnect(this, &MessageEditorView::copyToClipboard, pane, nullptr);
    disconnect(this, &MessageEditorView::pasteFromClipboard, pane, nullptr);
    disconnect(m_selectAllAction, &QAction::triggered, pane, nullptr);
    disconnect(m_findAction, &QAction::triggered, pane, nullptr);
    disconnect(m_replaceAction, &QAction::triggered, pane, nullptr);
  }
}

// Both panes are unwired first, so at most one answers the actions. With false neither does.
void MessageEditorView::connectTextEditor(bool connectPane) {
  disconnectPanes();
  if (!connectPane)
    return;
  TextPaneWiring::forwardExportAndPrint(this, editor);
  TextPaneWiring::forwardClipboard(this, editor);
  connect(m_selectAllAction, &QAction::triggered, editor, &QTextEdit::selectAll);
  connect(m_findAction, &QAction::triggered, editor, &AbstractTextReader::findText);
  connect(m_replaceAction, &QAction::triggered, editor, &TextEditor::replaceText);
}

// The reader gets copy but neither cut, paste nor replace, as its text is not edited. Those
// signals reach no pane while it is wired.
void MessageEditorView::connectMessageReader(bool connectPane) {
  disconnectPanes();
  if (!connectPane)
    return;
  TextPaneWiring::forwardExportAndPrint(this, m_reader);
  connect(this, &MessageEditorView::copyToClipboard, m_reader, &AbstractTextReader::copyToClipboard);
  connect(m_selectAllAction, &QAction::triggered, m_reader, &QTextEdit::selectAll);
  connect(m_findAction, &QAction::triggered, m_reader, &AbstractTextReader::findText);
}

void MessageEditorView::setFilterBoxesEnabled(bool enabled) {
  for (QWidget *widget : filterWidgets())
    widget->setEnabled(enabled);
}

void MessageEditorView::setReaderSelectable(bool selectable) {
  // Without text interaction nothing can be selected by mouse or keyboard, so there is no
  // selection to copy.
  m_reader->setTextInteractionFlags(selectable ? Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard
                                               : Qt::NoTextInteraction);
}

void MessageEditorView::focusInTextEditor(QFocusEvent *) { focusInTextEditor(); }

void MessageEditorView::focusInTextEditor() {
  setEditingEnabled(true);
  setFilterBoxesEnabled(false);
  connectTextEditor(true);
}

void MessageEditorView::focusInMessageReader(QFocusEvent *) { focusInMessageReader(); }

// Depends on the pane focused last, not on where the focus is now: moving from the reader to a
// filter box keeps the boxes enabled, and only focusing the editor disables them again.
void MessageEditorView::focusInMessageReader() {
  setEditingEnabled(false);
  setFilterBoxesEnabled(true);
  // Finding is allowed in the reader whatever the filter boxes say, so it is switched on by itself
  // after editing was switched off.
  m_findAction->setEnabled(true);
  connectMessageReader(true);
  // The boxes signal only when their state changes, so their present states are applied by hand.
  // Otherwise copy, export and print would stay as the editor left them.
  filterEditCopyStateChanged(m_copiedCheckBox->checkState());
  filterExportToTextFileStateChanged(m_textFileCheckBox->checkState());
  filterExportToPdfFileStateChanged(m_pdfFileCheckBox->checkState());
  filterPrintStateChanged(m_printedCheckBox->checkState());
}

// The parent is read from the server again on each change, so a page that came ready-made with the
// record is replaced at the first click on a box.
void MessageEditorView::filterStateChanged(int) { showParentMessage(); }

// Only a full tick counts; a partly checked box is treated as unchecked. Without it select-all,
// copy and the selection in the reader are all off, so the menu and the mouse follow the same
// rule.
void MessageEditorView::filterEditCopyStateChanged(int state) {
  const bool checked = state == Qt::Checked;
  m_selectAllAction->setEnabled(checked);
  m_copyAction->setEnabled(checked);
  setReaderSelectable(checked);
}

void MessageEditorView::filterExportToTextFileStateChanged(int state) {
  m_exportToTextFileAction->setEnabled(state == Qt::Checked);
}

void MessageEditorView::filterExportToPdfFileStateChanged(int state) {
  m_exportToPdfFileAction->setEnabled(state == Qt::Checked);
}

void MessageEditorView::filterPrintStateChanged(int state) {
  m_printAction->setEnabled(state == Qt::Checked);
  m_printPreviewAction->setEnabled(state == Qt::Checked);
}

void MessageEditorView::messageReaderContextMenuEvent(const QPoint &pos) {
  // The menu is built from the window's own actions, so its entries are enabled exactly as the
  // filter boxes have left them.
  execReaderMenu(this, pos, m_copyAction, m_selectAllAction, m_findAction);
}

// --- export, print, clipboard and their audit requests --------------------------------------

void MessageEditorView::exportMessageToTextFile() { emit exportToTextFile(proposedFileName(subject())); }

// The way of every export and print: the action calls a slot here, the slot emits a signal with a
// name made from the subject, and the wired pane does the work. The amount it wrote comes back to
// a slot such as exportBytesToPdfFile, which sends the audit record.
void MessageEditorView::exportMessageToPdfFile() { emit exportToPdfFile(proposedFileName(subject())); }

void MessageEditorView::printMessage() { emit print(subject()); }

void MessageEditorView::printPreviewMessage() { emit printPreview(subject()); }

void MessageEditorView::cutMessageToClipboard() { emit cutToClipboard(); }

void MessageEditorView::copyMessageToClipboard() { emit copyToClipboard(); }

void MessageEditorView::pasteMessageFromClipboard() { emit pasteFromClipboard(); }

void MessageEditorView::exportBytesToTextFile(uint bytesOut) {
  audit<vorn::LogEventExportMessageToTextFileRequest>(common::LogEventExportMessageToTextFile, bytesOut);
}

void MessageEditorView::exportBytesToPdfFile(uint bytesOut) {
  audit<vorn::LogEventExportMessageToPdfFileRequest>(common::LogEventExportMessageToPdfFile, bytesOut);
}

void MessageEditorView::printBytes(uint bytesOut) {
  audit<vorn::LogEventPrintMessageRequest>(common::LogEventPrintMessage, bytesOut);
}

// There is no cut record: a cut is logged as a copy.
void MessageEditorView::cutBytesToClipboard(uint bytesOut) {
  audit<vorn::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard, bytesOut);
}

void MessageEditorView::copyBytesToClipboard(uint bytesOut) {
  audit<vorn::LogEventCopyMessageToClipboardRequest>(common::LogEventCopyMessageToClipboard, bytesOut);
}

// Reached from the editor alone, the only pane to which pasting is forwarded.
void MessageEditorView::pasteBytesFromClipboard(uint bytesIn) {
  audit<vorn::LogEventPasteMessageFromClipboardRequest>(common::LogEventPasteMessageFromClipboard, bytesIn);
}
