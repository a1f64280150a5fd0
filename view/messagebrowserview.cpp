/*
 * Runs a window that lists messages by folder, shows the clicked one, and creates, moves, deletes
 * and saves through requests to a server. A menu action usually goes to a pane, whose signal
 * brings the selected record back to a slot here, which sends a request with deliver. The reply is
 * handled in processReply before deliver returns, and several methods read members set on the way.
 * When a reply is lost, the failure table reads the server's state back and, if the change was
 * made, replays processReply. Edited permissions live in the list's rows until saved, so they must
 * be offered for saving before the rows are cleared. The window may be destroyed during an
 * exchange or a dialog, which is why QPointer guards follow such calls.
 */
#include "messagebrowserview.h"

#include "core/securitydescriptorbits.h"
#include "dialog/messagebrowseroptionsdialog.h"
#include "editor/messagesearchdialog.h"
#include "dialog/createmessagedialog.h"
#include "createdmessage.h"
#include "model/messageitemmodel.h"
#include "core/messagerequests.h"
#include "core/messagewriter.h"
#include "gui/lib/directexchange.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "gui/lib/referencedrow.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "gui/lib/settings.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textdocument.h"
#include "gui/widgets/textreader.h"
#include "model/treeitem.h"
#include "core/wireformat.h"

#include "deletemessagefolderreply.pb.h"
#include "deletemessagefolderrequest.pb.h"
#include "deletemessagereply.pb.h"
#include "deletemessagerequest.pb.h"
#include "insertmessagefolderreply.pb.h"
#include "insertmessagefolderrequest.pb.h"
#include "insertmessagereply.pb.h"
#include "insertmessagerequest.pb.h"
#include "openmessagerequest.pb.h"
#include "selectmessagefolderreply.pb.h"
#include "selectmessagefolderrequest.pb.h"
#include "selectmessagereply.pb.h"
#include "selectmessageuserreply.pb.h"
#include "selectmessageuserrequest.pb.h"
#include "selectmessagerequest.pb.h"
#include "updatemessagefolderrequest.pb.h"
#include "updatemessagereply.pb.h"
#include "updatemessagerequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QCloseEvent>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QState>
#include <QStateMachine>
#include <QStatusBar>
#include <QTimerEvent>
#include <QToolBar>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// How long a click is remembered: a second click on the same message within these 5 seconds opens
// it, and timerEvent then forgets the click.
constexpr int PreviewMilliseconds = 5000;

// The icon is a file name within the 32x32 resource folder, so "refresh.png" becomes
// ":icons/32x32/refresh.png". The parent owns the action.
QAction *newAction(const char *icon, const QString &text, QObject *parent) {
  auto *action = new QAction(QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)), text, parent);
  action->setShortcut(QKeySequence());
  return action;
}

}  // namespace

// The New menu is added to m_fileMenu, which the base class must have made by then. The states are
// children of the machine and the machine a child of the window, so none of them is deleted by
// hand.
MessageBrowserView::MessageBrowserView(QWidget *parent)
    : AbstractBrowserView(parent),
      MessageViewer(),
      m_newMenu(m_fileMenu->addMenu(tr("New"))),
      m_newMessageFolderAction(newAction("folder3_add.png", QObject::tr("NewMessageFolder"), this)),
      m_newMessageAction(newAction("mail_add.png", QObject::tr("NewMessage"), this)),
      m_saveAction(newAction("floppy_disk.png", QObject::tr("Save"), this)),
      m_saveAllAction(newAction("floppy_disks.png", QObject::tr("SaveAll"), this)),
      m_editMessageFolderAction(newAction("folder3_edit.png", QObject::tr("EditMessageFolder"), this)),
      m_editMessageAction(newAction("mail_edit.png", QObject::tr("EditMessage"), this)),
      m_deleteMessageFolderAction(newAction("folder3_delete.png", QObject::tr("DeleteMessageFolder"), this)),
      m_deleteMessageAction(newAction("mail_delete.png", QObject::tr("DeleteMessage"), this)),
      m_searchMessagesAction(newAction("magnifying_glass.png", QObject::tr("SearchMessages"), this)),
      m_refreshAction(newAction("refresh.png", tr("Refresh"), this)),
      m_viewPermissionsAction(newAction("checkbox.png", tr("ViewPermissions"), this)),
      m_optionsAction(newAction("window_gear.png", AbstractMainWindow::tr("Options"), this)),
      m_closeAction(new QAction(tr("Close"), this)),
      m_aboutAction(new QAction(QObject::tr("AboutVORN"), this)),
      m_actionMachine(new QStateMachine(this)),
      m_startState(new QState(m_actionMachine)),
      m_messagesState(new QState(m_actionMachine)),
      m_folderState(new QState(m_actionMachine)),
      m_folderDeletedState(new QState(m_actionMachine)),
      m_messageChosenState(new QState(m_actionMachine)),
      m_messageMovedState(new QState(m_actionMachine)),
      m_messageDeletedState(new QState(m_actionMachine)) {
  m_startState->setObjectName(QStringLiteral("StartState"));
  m_messagesState->setObjectName(QStringLiteral("MessagesState"));
  m_folderState->setObjectName(QStringLiteral("FolderState"));
  m_folderDeletedState->setObjectName(QStringLiteral("FolderDeletedState"));
  m_messageChosenState->setObjectName(QStringLiteral("MessageChosenState"));
  m_messageMovedState->setObjectName(QStringLiteral("MessageMovedState"));
  m_messageDeletedState->setObjectName(QStringLiteral("MessageDeletedState"));

  setupFailureTable();
  setupWindow();
  setupFileMenu();
  setupEditMenu();
  createToolBars();
  setupStateProperties();
  setupStateTransitions();
  // The table and the transitions are complete before the start. The machine enters its initial
  // state once control is back in the event loop, not inside this constructor.
  m_actionMachine->setInitialState(m_startState);
  m_actionMachine->start();
}

MessageBrowserView::~MessageBrowserView() {
  m_previewTimer.stop();
  // Saved under the same key from which setupWindow restores it, so that the next window of this
  // class opens where this one closed.
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

// --- set-up ---------------------------------------------------------------------------------

void MessageBrowserView::setupWindow() {
  // The list over the message it shows, beside the folders: the list keeps the window's width
  // for its columns.
  auto *messages = new QSplitter(Qt::Vertical);
  messages->addWidget(m_mainPane);
  messages->addWidget(m_reader);
  messages->setStretchFactor(0, 1);
  messages->setStretchFactor(1, 1);
  // The stretch factors and sizes below address the folders as index 0 and this splitter as index
  // 1, so it has to come second.
  m_splitter->addWidget(messages);
  statusBar()->addWidget(m_simplifiedNotice, 1);
  // Factor 0 leaves the folders their width when the window is resized, and the extra room goes to
  // the messages.
  m_splitter->setStretchFactor(0, 0);
  m_splitter->setStretchFactor(1, 1);
  m_splitter->setSizes({Settings::DefaultWidth / 4, Settings::DefaultWidth * 3 / 4});
  setTitle(QObject::tr("MessageBrowserWindowTitle"), QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/folder3_mail.png")));
  // Parented to the reader, which thereby deletes the document with itself.
  m_reader->setDocument(new TextDocument(m_reader));
  m_reader->setReadOnly(true);
  m_reader->setTextInteractionFlags(Qt::NoTextInteraction);

  // The window's own signals fan out to the panes from here on. These are direct calls in the
  // order of connection, so an emit returns after the connected panes have been changed.
  connect(this, &MessageBrowserView::hidePanes, m_sidePane, &MessageBrowserSidePaneTreeWidget::hidePane);
  connect(this, &MessageBrowserView::hidePanes, m_mainPane, &MessageBrowserMainPaneTreeView::hidePane);
  connect(this, &MessageBrowserView::resetPanes, m_sidePane, &MessageBrowserSidePaneTreeWidget::resetPane);
  connect(this, &MessageBrowserView::resetPanes, m_mainPane, qOverload<>(&MessageBrowserMainPaneTreeView::resetPane));
  connect(this, &MessageBrowserView::resetPanes, m_reader, &QTextEdit::clear);
  connect(this, &MessageBrowserView::showPanes, m_sidePane, &MessageBrowserSidePaneTreeWidget::showPane);
  connect(this, &MessageBrowserView::showPanes, m_mainPane, &MessageBrowserMainPaneTreeView::showPane);
  // Two overloads share the name: the one with a folder id prepares the list for that folder, the
  // one without is also what resetPanes uses.
  connect(this, qOverload<uint>(&MessageBrowserView::resetMainPane), m_mainPane,
          qOverload<uint>(&MessageBrowserMainPaneTreeView::resetPane));
  connect(this, qOverload<>(&MessageBrowserView::resetMainPane), m_mainPane,
          qOverload<>(&MessageBrowserMainPaneTreeView::resetPane));
  connect(this, &MessageBrowserView::resetMessageViewerPane, m_reader, &QTextEdit::clear);
  // An empty reader must not keep the notice of the message shown before. The notice is captured
  // by pointer, and the window as receiver ends the connection when it goes.
  connect(this, &MessageBrowserView::resetMessageViewerPane, m_simplifiedNotice,
          [notice = m_simplifiedNotice] { notice->setSimplified(false, SimplifiedBodyNotice::Chain); });
  // A new message takes the way through the side pane, which forwards it to the list by
  // addMainPaneMessageItem when one item is selected. The connection to the list is made in
  // connectPanes.
  connect(this, &MessageBrowserView::addMessageItem, m_sidePane, &MessageBrowserSidePaneTreeWidget::addMessageItem);
  connect(this, &MessageBrowserView::updateMessageItem, m_mainPane, &MessageBrowserMainPaneTreeView::updateMessageItem);
  connect(this, &MessageBrowserView::moveMessageItem, m_mainPane, &MessageBrowserMainPaneTreeView::moveMessageItem);
  connect(this, &MessageBrowserView::removeMessageItem, m_mainPane, &MessageBrowserMainPaneTreeView::removeMessageItem);
  connect(this, &MessageBrowserView::addMessageFolderItem, m_sidePane,
          &MessageBrowserSidePaneTreeWidget::addMessageFolderItem);
  connect(this, &MessageBrowserView::updateMessageFolderItem, m_sidePane,
          &MessageBrowserSidePaneTreeWidget::updateMessageFolderItem);
  connect(this, &MessageBrowserView::removeMessageFolderItem, m_sidePane,
          &MessageBrowserSidePaneTreeWidget::removeMessageFolderItem);
  connect(this, &MessageBrowserView::removeMessageFolderMessageItems, m_mainPane,
          &MessageBrowserMainPaneTreeView::removeMessageFolderMessageItems);

  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
  connectPanes();
}

void MessageBrowserView::connectPanes() {
  // With this policy the actions added to the widget are its context menu, so they share their
  // enabled state with the menus and the toolbar.
  m_sidePane->setContextMenuPolicy(Qt::ActionsContextMenu);
  m_sidePane->addActions({m_newMessageFolderAction, m_editMessageFolderAction, m_deleteMessageFolderAction});
  m_sidePane->setFocus();
  using Side = MessageBrowserSidePaneTreeWidget;
  using Main = MessageBrowserMainPaneTreeView;
  // The overloads without arguments are slots that menu actions trigger; those chosen here with
  // qOverload are the signals that carry a record or an id.
  connect(m_sidePane, &Side::messagesSelected, this, &MessageBrowserView::messagesSelected);
  connect(m_sidePane, qOverload<uint>(&Side::newMessage), this, &MessageBrowserView::newMessage);
  connect(m_sidePane, qOverload<uint>(&Side::newMessageFolder), this, &MessageBrowserView::newMessageFolder);
  connect(m_sidePane, &Side::moveMessage, this, &MessageBrowserView::moveMessage);
  connect(m_sidePane, &Side::messageFolderItemSelected, this, &MessageBrowserView::messageFolderItemSelected);
  connect(m_sidePane, qOverload<MessageFolder>(&Side::editMessageFolder), this, &MessageBrowserView::editMessageFolder);
  connect(m_sidePane, qOverload<MessageFolder>(&Side::deleteMessageFolder), this,
          &MessageBrowserView::deleteMessageFolder);
  connect(m_sidePane, &Side::addMainPaneMessageItem, m_mainPane, &Main::addMessageItem);

  // A second click on a message opens it, so a double click must not also unfold or fold its
  // permission rows.
  m_mainPane->setExpandsOnDoubleClick(false);
  m_mainPane->setContextMenuPolicy(Qt::ActionsContextMenu);
  m_mainPane->addActions({m_saveAction, m_editMessageAction, m_deleteMessageAction});
  // Both slots answer the same click and run in the order connected: the message is shown or
  // opened first, then Save and SaveAll are set for its row.
  connect(m_mainPane, &QAbstractItemView::clicked, this, &MessageBrowserView::messageItemClicked);
  connect(m_mainPane, &QAbstractItemView::clicked, this, &MessageBrowserView::messageItemClickedUpdateActions);
  connect(m_mainPane, qOverload<vorn::Message>(&Main::editMessage), this, &MessageBrowserView::editMessage);
  connect(m_mainPane, &Main::updateMessage, this, &MessageBrowserView::updateMessage);
  // A message dragged from another message browser's list moves into the folder shown here.
  connect(m_mainPane, &Main::moveMessage, this, &MessageBrowserView::moveMessage);
  connect(m_mainPane, qOverload<vorn::Message>(&Main::deleteMessage), this, &MessageBrowserView::deleteMessage);
  connect(m_mainPane, &Main::resetMessageViewerPane, this, &MessageBrowserView::resetMessageViewerPane);
}

void MessageBrowserView::setupFileMenu() {
  using Side = MessageBrowserSidePaneTreeWidget;
  m_newMenu->addAction(m_newMessageFolderAction);
  m_newMenu->addAction(m_newMessageAction);
  // These two actions go to the side pane and not straight to the window, since the pane knows the
  // selection: newMessage comes back with the selected folder's id, newMessageFolder with 0 for a
  // top-level folder.
  connect(m_newMessageFolderAction, &QAction::triggered, m_sidePane, qOverload<>(&Side::newMessageFolder));
  connect(m_newMessageAction, &QAction::triggered, m_sidePane, qOverload<>(&Side::newMessage));
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(m_saveAction);
  m_fileMenu->addAction(m_saveAllAction);
  connect(m_saveAction, &QAction::triggered, this, &MessageBrowserView::saveMessage);
  connect(m_saveAllAction, &QAction::triggered, this, &MessageBrowserView::saveAllMessages);
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(m_closeAction);
  connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
  m_saveAction->setStatusTip(tr("SaveStatusTip"));
  m_saveAllAction->setStatusTip(tr("SaveAllStatusTip"));
  m_saveAction->setIconVisibleInMenu(true);
  m_saveAllAction->setIconVisibleInMenu(true);

  m_viewMenu->addAction(m_refreshAction);
  m_viewMenu->addSeparator();
  m_viewMenu->addAction(m_viewPermissionsAction);
  m_refreshAction->setStatusTip(tr("ViewRefreshStatusTip"));
  m_viewPermissionsAction->setStatusTip(tr("ViewPermissionsStatusTip"));
  m_refreshAction->setIconVisibleInMenu(true);
  m_viewPermissionsAction->setIconVisibleInMenu(true);
  m_viewPermissionsAction->setCheckable(true);
  m_viewPermissionsAction->setChecked(false);
  connect(m_refreshAction, &QAction::triggered, this, &MessageBrowserView::viewRefresh);
  // toggled carries the new check state, which showListing also reads from the action when a later
  // listing is shown.
  connect(m_viewPermissionsAction, &QAction::toggled, this, &MessageBrowserView::viewPermissionsToggled);

  m_toolsMenu->addAction(m_optionsAction);
  connect(m_optionsAction, &QAction::triggered, this, &MessageBrowserView::toolsOptions);
  m_helpMenu->addAction(m_aboutAction);
  connect(m_aboutAction, &QAction::triggered, this, &MessageBrowserView::helpAbout);
}

void MessageBrowserView::setupEditMenu() {
  using Side = MessageBrowserSidePaneTreeWidget;
  using Main = MessageBrowserMainPaneTreeView;
  m_editMenu->addAction(m_editMessageFolderAction);
  m_editMenu->addAction(m_editMessageAction);
  m_editMenu->addSeparator();
  m_editMenu->addAction(m_deleteMessageFolderAction);
  m_editMenu->addAction(m_deleteMessageAction);
  m_editMenu->addSeparator();
  m_editMenu->addAction(m_searchMessagesAction);
  // The pane looks up its selected record and emits the overload with that record. Without a
  // folder selected the side pane emits nothing, so the window's slot is not reached.
  connect(m_editMessageFolderAction, &QAction::triggered, m_sidePane, qOverload<>(&Side::editMessageFolder));
  connect(m_editMessageAction, &QAction::triggered, m_mainPane, qOverload<>(&Main::editMessage));
  connect(m_deleteMessageFolderAction, &QAction::triggered, m_sidePane, qOverload<>(&Side::deleteMessageFolder));
  connect(m_deleteMessageAction, &QAction::triggered, m_mainPane, qOverload<>(&Main::deleteMessage));
  connect(m_searchMessagesAction, &QAction::triggered, this, &MessageBrowserView::searchMessages);
}

void MessageBrowserView::createToolBars() {
  AbstractBrowserView::createToolBars();
  m_newMessageFolderAction->setToolTip(tr("NewMessageFolderToolTip"));
  m_newMessageAction->setToolTip(tr("NewMessageToolTip"));
  m_saveAction->setToolTip(tr("SaveToolTip"));
  m_saveAllAction->setToolTip(tr("SaveAllToolTip"));
  m_editMessageFolderAction->setToolTip(tr("EditMessageFolderToolTip"));
  m_editMessageAction->setToolTip(tr("EditMessageToolTip"));
  m_deleteMessageFolderAction->setToolTip(tr("DeleteMessageFolderToolTip"));
  m_deleteMessageAction->setToolTip(tr("DeleteMessageToolTip"));
  const QList<QList<QAction *>> groups = {{m_newMessageFolderAction, m_newMessageAction},
                                          {m_saveAction, m_saveAllAction},
                                          {m_editMessageFolderAction, m_editMessageAction},
                                          {m_deleteMessageFolderAction, m_deleteMessageAction},
                                          {m_refreshAction},
                                          {m_viewPermissionsAction},
                                          {m_searchMessagesAction},
                                          {m_optionsAction}};
  // The same action objects as in the menus are used, so that enabling one in the state table
  // changes it in both places.
  for (const QList<QAction *> &group : groups) {
    m_standardToolBar->addActions(group);
    m_standardToolBar->addSeparator();
  }
}

void MessageBrowserView::setupStateProperties() {
  // Per state: NewMessageFolder, NewMessage, Save, SaveAll, EditMessageFolder, EditMessage,
  // DeleteMessageFolder, DeleteMessage, ViewPermissions; -1 leaves the action as it is.
  const QList<QAction *> actions = {m_newMessageFolderAction,
                                    m_newMessageAction,
                                    m_saveAction,
                                    m_saveAllAction,
                                    m_editMessageFolderAction,
                                    m_editMessageAction,
                                    m_deleteMessageFolderAction,
                                    m_deleteMessageAction,
                                    m_viewPermissionsAction};
  // Example: in m_folderState the row 1, 1, 0, -1, 1, 0, 1, 0, 1 enables both New actions,
  // EditMessageFolder, DeleteMessageFolder and ViewPermissions, disables Save, EditMessage and
  // DeleteMessage, and leaves SaveAll alone. m_messageChosenState leaves Save and SaveAll alone
  // because messageItemClickedUpdateActions sets them from the clicked row. A new action needs an
  // entry in the list above and a value in each row here, at the same position.
  const QList<QPair<QState *, QList<int>>> table = {
      {m_startState, {0, 0, 0, 0, 0, 0, 0, 0, 0}},           {m_messagesState, {1, 1, 0, -1, 0, 0, 0, 0, 1}},
      {m_folderState, {1, 1, 0, -1, 1, 0, 1, 0, 1}},         {m_folderDeletedState, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
      {m_messageChosenState, {1, 1, -1, -1, 0, 1, 0, 1, 1}}, {m_messageMovedState, {1, 1, 0, -1, 0, 0, 0, 0, 1}},
      {m_messageDeletedState, {1, 1, 0, -1, 0, 0, 0, 0, 1}}};
  for (const auto &row : table) {
    for (int column = 0; column < actions.size(); ++column) {
      // A property that a state does not assign keeps its value under the machine's default
      // restore policy, which is what makes -1 work.
      if (row.second.at(column) >= 0)
        row.first->assignProperty(actions.at(column), "enabled", row.second.at(column) == 1);
    }
  }
}

void MessageBrowserView::setupStateTransitions() {
  using Side = MessageBrowserSidePaneTreeWidget;
  QState *const all[] = {m_startState,         m_messagesState,     m_folderState,        m_folderDeletedState,
                         m_messageChosenState, m_messageMovedState, m_messageDeletedState};
  // Refresh and the selection of the Messages item lead to m_messagesState from every state.
  // m_startState has no other way out, so a folder selection or a click in the list does not
  // enable anything before the first listing.
  for (QState *state : all) {
    state->addTransition(m_refreshAction, &QAction::triggered, m_messagesState);
    state->addTransition(m_sidePane, &Side::messagesSelected, m_messagesState);
    if (state != m_startState)
      state->addTransition(m_sidePane, &Side::messageFolderItemSelected, m_folderState);
  }
  // The transition follows the side pane's signal, which is emitted for a selected folder and
  // starts the window's deletion slot.
  for (QState *state : {m_folderState, m_messageChosenState})
    state->addTransition(m_sidePane, qOverload<MessageFolder>(&Side::deleteMessageFolder), m_folderDeletedState);
  // m_folderDeletedState is left out along with m_startState: after a folder's deletion a click in
  // the list does not enable the message actions until a folder or the Messages item is selected
  // or the list refreshed.
  for (QState *state :
       {m_messagesState, m_folderState, m_messageChosenState, m_messageMovedState, m_messageDeletedState})
    state->addTransition(m_mainPane, &QAbstractItemView::clicked, m_messageChosenState);
  // Moving and deleting matter to the actions while a message is chosen; both target states switch
  // EditMessage and DeleteMessage off, since the chosen row may leave the list.
  m_messageChosenState->addTransition(m_sidePane, &Side::moveMessage, m_messageMovedState);
  m_messageChosenState->addTransition(
      m_mainPane, qOverload<vorn::Message>(&MessageBrowserMainPaneTreeView::deleteMessage), m_messageDeletedState);
}

// --- requests -------------------------------------------------------------------------------

void MessageBrowserView::deliver(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                 const google::protobuf::MessageLite &request) {
  std::string bytes;
  // A request that can't be serialized ends here and nothing is sent. Callers get no result, so
  // one that needs the outcome must read a member set by processReply or by the failure table.
  if (!serializeMessage(request, bytes))
    return;
  // Sent as this window's own request. isOwnRequest makes that distinction later, when
  // processReply and receiveError also see the exchanges of other windows.
  deliverOwnRequest(majorOpcode, minorOpcode, bytes);
}

// This select and the two below return nothing: their rows are put into the panes by processReply
// before the call comes back, or a failure is told through the failure table.
void MessageBrowserView::selectMessageFolders(const std::string &where) {
  deliver(common::SelectMessageFolder, common::NoOp, selectMessageFoldersWhere(where));
}

void MessageBrowserView::selectReceivedMessages(const std::string &where) {
  deliver(common::SelectMessage, common::NoOp, selectReceivedMessagesWhere(where));
}

void MessageBrowserView::selectAuthoredMessages(const std::string &where) {
  deliver(common::SelectMessage, common::NoOp, selectAuthoredMessagesWhere(where));
}

void MessageBrowserView::sortMainPane() {
  // The listing slots switch sorting off with sort(-1) before rows arrive. Sorting once here,
  // newest first, spares a sort for each insertion, and the header's indicator is set to agree
  // with it.
  m_mainPane->proxyModel()->sort(MessageItemModel::CreatedColumn, Qt::DescendingOrder);
  m_mainPane->header()->setSortIndicator(MessageItemModel::CreatedColumn, Qt::DescendingOrder);
  m_mainPane->setFocus();
}

// Call this after both selects of a listing: expansion and column widths are worked out from the
// rows present at this moment.
void MessageBrowserView::showListing() {
  sortMainPane();
  if (m_viewPermissionsAction->isChecked())
    m_mainPane->expandAll();
  else
    m_mainPane->collapseAll();
  resizeColumnsToContents();
}

// Each column as wide as its contents and its title. When they are wider than the list together,
// the Modified column first gives what its title takes beyond its dates (the whole title's room
// when no message listed was changed, its title then cut), and the dates keep their width; the
// sender and the subject share what is left, so that a long name or subject never pushes the
// dates out of sight: the sender keeps its width when the subject has room for its own beside
// it, and gives way down to a third of what is left only to a subject that needs more. A list
// not shown yet has no width of its own to share.
void MessageBrowserView::resizeColumnsToContents() {
  // First every column takes its full need, title included. The widths read back below are those
  // needs and not the widths of an earlier layout.
  for (int column = 0; column < m_mainPane->model()->columnCount(); ++column)
    m_mainPane->resizeColumnToContents(column);
  // The sharing below relies on the four known columns and on a viewport of real width; in other
  // cases the full needs stay.
  if (!m_mainPane->isVisible() || m_mainPane->model()->columnCount() != MessageItemModel::ColumnCount)
    return;
  const int minimum = m_mainPane->header()->minimumSectionSize();
  const int viewport = m_mainPane->viewport()->width();
  const int fromNeeds = m_mainPane->columnWidth(MessageItemModel::FromColumn);
  const int subjectNeeds = m_mainPane->columnWidth(MessageItemModel::SubjectColumn);
  const int created = m_mainPane->columnWidth(MessageItemModel::CreatedColumn);
  int modified = m_mainPane->columnWidth(MessageItemModel::ModifiedColumn);
  // Example: a viewport of 800 and needs of 200, 500, 120 and 160 for sender, subject, created and
  // modified make 980, so 180 too many. With dates 120 wide, modified becomes max(160 - 180, 120)
  // = 120. Had the excess been 20, it would have become 140 and everything would have fitted.
  const int over = fromNeeds + subjectNeeds + created + modified - viewport;
  if (over > 0) {
    const int dates = std::max(m_mainPane->contentsWidth(MessageItemModel::ModifiedColumn), minimum);
    // The inner min keeps this step from widening the column when its contents measure more than
    // its present width.
    modified = std::max(modified - over, std::min(dates, modified));
    m_mainPane->setColumnWidth(MessageItemModel::ModifiedColumn, modified);
  }
  // Continuing the example, 800 - 120 - 120 leaves 560. The floor of two minimum sections covers a
  // viewport that the dates nearly fill; the columns then take more than the viewport together.
  const int left = std::max(viewport - created - modified, 2 * minimum);
  // In the example the subject needs 500 of the 560, which would leave the sender 60; a third is
  // 186, so the sender gets min(200, 186) = 186 and the subject the remaining 374. With a subject
  // needing 300, 260 would be free and the sender would keep its 200.
  const int from = std::max(std::min(fromNeeds, std::max(left / 3, left - subjectNeeds)), minimum);
  m_mainPane->setColumnWidth(MessageItemModel::FromColumn, from);
  m_mainPane->setColumnWidth(MessageItemModel::SubjectColumn, std::max(std::min(subjectNeeds, left - from), minimum));
}

// --- replies --------------------------------------------------------------------------------

void MessageBrowserView::setupFailureTable() {
  // createMessage resets m_insertOutcome before it sends and reads it afterwards. The table gives
  // this opcode no warning text because createMessage words its own.
  const auto noteOutcome = [this](const Failure &failure) { m_insertOutcome = failure.ercode; };
  // A listing that failed says so, rather than leaving the list looking empty or stale; once
  // for its two selects.
  const auto oncePerListing = [this](Failure &failure) {
    // The first failure keeps its warning and sets the flag, a further one loses it. The listing
    // slots clear the flag before each new listing, so a later failure is told again.
    if (m_listingFailureShown)
      failure.warning = nullptr;
    m_listingFailureShown = true;
  };
  // A folder change names the folder; a lost reply is read back (a new folder settles its own).
  const auto nameFolder = [](Failure &failure) {
    // The detail comes from the request, since a failed reply need not hold the folder. A request
    // that doesn't parse leaves the name empty.
    InsertMessageFolderRequest sent;
    sent.ParseFromString(failure.request);
    failure.detail = QString::fromStdString(sent.message_folder().message_folder_name());
  };
  const auto renameFolder = [this](Failure &failure) {
    UpdateMessageFolderRequest sent;
    sent.ParseFromString(failure.request);
    failure.detail = QString::fromStdString(sent.message_folder().message_folder_name());
    if (failure.outcomeUnknown())
      settleLostFolderChange(failure);
  };
  const auto deleteFolder = [this](Failure &failure) {
    // The deletion carries the folder's id alone. Its name is still to be had from the side pane,
    // because the item is removed by processReply and not before.
    DeleteMessageFolderRequest sent;
    sent.ParseFromString(failure.request);
    failure.detail = listedFolderName(sent.message_folder().message_folder_id());
    // One that is not empty: the console says so in a box of its own.
    if (failure.ercode == common::DatabaseEr && refusedByReference<DeleteMessageFolderReply>(failure.reply))
      failure.warning = nullptr;
    if (failure.outcomeUnknown())
      settleLostFolderChange(failure);
  };
  // A deletion or a move names the message by its subject; a lost reply is read back.
  const auto deleteMessage = [this](Failure &failure) {
    // The deletion request holds the whole message, so the subject is at hand even if the row is
    // gone. The detail has to be set before settling, which uses it as the name in what it tells.
    vorn::DeleteMessageRequest sent;
    const bool parsed = sent.ParseFromString(failure.request);
    failure.detail = QString::fromStdString(sent.message().message_subject());
    // One that a reply answers: the console says so in a box of its own.
    if (failure.ercode == common::DatabaseEr && refusedByReference<vorn::DeleteMessageReply>(failure.reply))
      failure.warning = nullptr;
    if (failure.outcomeUnknown() && parsed)
      settleLostMessageChange(failure, sent.message(), WriteReadBack::Change::Delete);
  };
  // A move, saved permissions or the cleared unopened mark. The mark is told in the status
  // bar alone: the message it was cleared for has opened all the same.
  const auto updateMessage = [this](Failure &failure) {
    // The update carries just the changed fields, without a subject to rely on, so movedSubject
    // finds it by the id.
    vorn::UpdateMessageRequest sent;
    const bool parsed = sent.ParseFromString(failure.request);
    failure.detail = movedSubject(sent.message().message_id());
    // Three kinds of update share one opcode. The minor opcode marks a move, message properties in
    // the request mark a cleared unopened mark, and what remains is a save of permissions.
    const bool move = failure.minorOpcode == common::MoveMessage;
    const bool mark = !move && sent.message().has_message_properties();
    // The table's text for this opcode speaks of a move, so a permission save swaps it. A warning
    // that is already null stays null and is not revived.
    if (!move && !mark && failure.warning != nullptr)
      failure.warning = QT_TR_NOOP("SavePermissionsFailedWarning");
    if (mark) {
      // No box for the mark. A known failure goes to the status bar here; an unknown outcome gets
      // its status text from settleLostMessageChange after the read back.
      failure.warning = nullptr;
      if (!failure.outcomeUnknown())
        statusBar()->showMessage(tr("UnopenedMarkNotClearedStatus").arg(errorCodeText(failure.ercode), failure.detail));
    }
    if (failure.outcomeUnknown() && parsed)
      settleLostMessageChange(failure, sent.message(),
                              move ? WriteReadBack::Change::Move : WriteReadBack::Change::Edit);
  };
  // Each entry ties an opcode to its texts and to a hook that may change the failure before it is
  // told. QT_TR_NOOP merely marks the texts for translation and leaves them untranslated here. An
  // update that needs another text is told apart in its hook, since the opcode has one entry.
  setFailureTable(staticMetaObject,
                  {{common::InsertMessage, nullptr, nullptr, noteOutcome},
                   {common::SelectMessage, QT_TR_NOOP("MessagesNotListedWarning"),
                    QT_TR_NOOP("MessagesNotListedWarning"), oncePerListing},
                   {common::SelectMessageFolder, QT_TR_NOOP("MessageFoldersNotListedWarning"),
                    QT_TR_NOOP("MessageFoldersNotListedWarning"), nullptr},
                   {common::InsertMessageFolder, QT_TR_NOOP("CreateMessageFolderFailedWarning"), nullptr, nameFolder},
                   {common::UpdateMessageFolder, QT_TR_NOOP("RenameMessageFolderFailedWarning"), nullptr, renameFolder},
                   {common::DeleteMessageFolder, QT_TR_NOOP("DeleteMessageFolderFailedWarning"), nullptr, deleteFolder},
                   {common::DeleteMessage, QT_TR_NOOP("DeleteMessageFailedWarning"), nullptr, deleteMessage},
                   {common::UpdateMessage, QT_TR_NOOP("MoveMessageFailedWarning"), nullptr, updateMessage}});
}

// While a move is under way m_movedMessage holds the full record, which is used before the list is
// asked. The test for 0 keeps a cleared m_movedMessage, whose id is 0, from matching. The result
// is empty when neither knows the message.
QString MessageBrowserView::movedSubject(std::uint32_t messageId) const {
  if (m_movedMessage.message_id() == messageId && messageId != 0)
    return QString::fromStdString(m_movedMessage.message_subject());
  const std::optional<vorn::Message> listed = m_mainPane->listedMessage(messageId);
  return listed ? QString::fromStdString(listed->message_subject()) : QString();
}

// The request must carry the author's id as well as the message's, since the author decides which
// record is read back.
void MessageBrowserView::settleLostMessageChange(const Failure &failure, const vorn::Message &sent,
                                                 WriteReadBack::Change change) {
  const QString &item = failure.detail;
  // An edit is the unopened mark or the message's permissions.
  const bool mark = change == WriteReadBack::Change::Edit && sent.has_message_properties();
  const std::uint32_t messageId = sent.message_id();
  const std::uint32_t me = registry()->userId();
  // The message as it is now, by its id: gone, or in the folder asked for, or with the mark
  // cleared, or with the permissions saved, or not. The author's message, and permissions,
  // are read from the message itself; a received one's folder and mark from the user's own
  // row of it, which the user's deletion takes away.
  WriteReadBack::Outcome outcome;
  // Turns what the server holds into whether the change was made. For a move to folder 7, a
  // message found in 7 counts as done, while one found in 3, or none at all, does not; for a
  // deletion, finding none is the success. Arguments that the source read can't supply are passed
  // as 0 and are not looked at for that change.
  const auto settled = [&](bool held, std::uint32_t folderId, std::uint32_t properties, std::uint32_t permissions) {
    if (change == WriteReadBack::Change::Delete)
      return !held;
    if (change == WriteReadBack::Change::Move)
      return held && folderId == sent.message_message_folder_id();
    if (mark)
      return held && (properties & UnopenedMark) == 0;
    return held && permissions == sent.message_security_descriptor().permissions();
  };
  // The message itself is read for the user's own messages and for permissions, whoever wrote the
  // message. A received message's move, deletion or mark falls to the other branch.
  if (sent.message_user_id() == me || (change == WriteReadBack::Change::Edit && !mark)) {
    outcome = WriteReadBack::read<vorn::SelectMessageReply>(
        common::SelectMessage, selectStoredMessage(messageId), [&](const vorn::SelectMessageReply &reply) {
          for (const vorn::Message &each : reply.message())
            if (each.message_id() == messageId)
              return settled(true, each.message_message_folder_id(), each.message_properties(),
                             each.message_security_descriptor().permissions());
          // Reached when the reply has no such id; this is a result, not a failure of the read.
          return settled(false, 0, 0, 0);
        });
  } else {
    outcome = WriteReadBack::read<SelectMessageUserReply>(
        common::SelectMessageUser, selectMessageUserRows(me, {messageId}), [&](const SelectMessageUserReply &reply) {
          // The permissions argument is 0 because a user's row has none to compare; a change of
          // permissions took the branch above.
          for (const MessageUser &row : reply.message_user())
            if (row.message_user_message_id() == messageId)
              return settled(true, row.message_user_message_folder_id(), row.message_user_properties(), 0);
          return settled(false, 0, 0, 0);
        });
    // A select that finds no row of the user's may say so by its code.
    if (outcome.readFailure == common::ServiceNoDataFoundEr)
      outcome = {settled(false, 0, 0, 0) ? WriteReadBack::Settled::Done : WriteReadBack::Settled::NotDone,
                 common::NoEr};
  }
  // The list follows as it follows the reply that was lost.
  if (outcome.settled == WriteReadBack::Settled::Done)
    processReply(failure.majorOpcode, failure.minorOpcode, failure.request, std::string());
  // A move, a deletion and saved permissions are told through WriteReadBack; the mark goes on to
  // the status bar.
  if (!mark) {
    WriteReadBack::tell(this, windowTitle(), change, item, outcome);
    return;
  }
  // Indexed by the numeric value of the outcome, so the order has to follow the Settled
  // enumeration: done, not done, unknown.
  static const char *const MarkTexts[3] = {QT_TR_NOOP("UnopenedMarkReplyLostButClearedStatus"),
                                           QT_TR_NOOP("UnopenedMarkReplyLostNotClearedStatus"),
                                           QT_TR_NOOP("UnopenedMarkReplyLostUnreadStatus")};
  const QString text = tr(MarkTexts[static_cast<int>(outcome.settled)]);
  // A read that got no reply carried nothing out: it is told as a reply that never came.
  const common::Ercode readFailure =
      outcome.readFailure == common::ServiceOutcomeUnknownEr ? common::ServiceNoReplyEr : outcome.readFailure;
  // The text for an unread state takes a second argument, the read's error code; the other two
  // take the subject alone.
  statusBar()->showMessage(
      outcome.settled == WriteReadBack::Settled::Unknown ? text.arg(item, errorCodeText(readFailure)) : text.arg(item));
}

QString MessageBrowserView::listedFolderName(std::uint32_t messageFolderId) const {
  const QTreeWidgetItem *item = m_sidePane->messageFolderItem(messageFolderId);
  return item != nullptr ? item->text(0) : QString();
}

void MessageBrowserView::settleLostFolderChange(const Failure &failure) {
  // The kind of change is taken from the opcode: a deletion is parsed as such and anything else as
  // a rename. A request that doesn't parse gives no id to read back, so the method ends without
  // telling anything.
  MessageFolder sent;
  WriteReadBack::Change change = WriteReadBack::Change::Rename;
  if (failure.majorOpcode == common::DeleteMessageFolder) {
    DeleteMessageFolderRequest parsed;
    if (!parsed.ParseFromString(failure.request))
      return;
    sent = parsed.message_folder();
    change = WriteReadBack::Change::Delete;
  } else {
    UpdateMessageFolderRequest parsed;
    if (!parsed.ParseFromString(failure.request))
      return;
    sent = parsed.message_folder();
  }
  // A deletion names the folder by its id alone.
  QString item = change == WriteReadBack::Change::Delete ? listedFolderName(sent.message_folder_id())
                                                         : QString::fromStdString(sent.message_folder_name());
  // The folder as it is now, by its id: gone, or renamed as asked, or not.
  const WriteReadBack::Outcome outcome = WriteReadBack::read<SelectMessageFolderReply>(
      common::SelectMessageFolder,
      selectMessageFoldersWhere(messageFolderOf(registry()->userId(), sent.message_folder_id())),
      [&](const SelectMessageFolderReply &reply) {
        // No folder with the id means that a deletion was carried out and that a rename has
        // nothing to hold it.
        if (reply.message_folder_size() == 0)
          return change == WriteReadBack::Change::Delete;
        // The side pane may not list the folder, and then its name is taken from the record that
        // is still there. The lambda writes to item by reference, so tell sees the name found
        // here.
        if (item.isEmpty())
          item = QString::fromStdString(reply.message_folder(0).message_folder_name());
        // A folder that is still there settles a deletion as not done. A rename is done when the
        // stored name equals the one sent, byte for byte.
        return change == WriteReadBack::Change::Rename &&
               reply.message_folder(0).message_folder_name() == sent.message_folder_name();
      });
  // The folder list follows as it follows the reply that was lost.
  if (outcome.settled == WriteReadBack::Settled::Done)
    processReply(failure.majorOpcode, failure.minorOpcode, failure.request, std::string());
  WriteReadBack::tell(this, windowTitle(), change, item, outcome);
}

void MessageBrowserView::processReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string &request, const std::string &reply) {
  // Replies to other windows' requests arrive here too. Deletions, insertions and updates are
  // applied whoever sent them, while listings are taken from this window's own selects. Deletions,
  // folder renames and moves are read from the request alone, so the settling methods can replay
  // them with an empty reply.
  switch (majorOpcode) {
  case common::DeleteMessageFolder: {
    DeleteMessageFolderRequest parsed;
    if (parsed.ParseFromString(request)) {
      // The folder's item goes first, with the side pane's signals blocked, and then the messages
      // of that folder leave the list.
      emit removeMessageFolderItem(parsed.message_folder());
      emit removeMessageFolderMessageItems(parsed.message_folder());
    }
    break;
  }
  case common::DeleteMessage: {
    vorn::DeleteMessageRequest parsed;
    if (parsed.ParseFromString(request))
      emit removeMessageItem(parsed.message());
    break;
  }
  case common::InsertMessageFolder: {
    InsertMessageFolderReply parsed;
    // A folder read back after a lost reply may be listed already.
    if (parsed.ParseFromString(reply) &&
        m_sidePane->messageFolderItem(parsed.message_folder().message_folder_id()) == nullptr)
      emit addMessageFolderItem(parsed.message_folder());
    break;
  }
  case common::InsertMessage: {
    vorn::InsertMessageReply parsed;
    if (parsed.ParseFromString(reply)) {
      // The message is taken into the open request first, and the row is made from that copy, so
      // the list and the opened message start from the same record.
      vorn::OpenMessageRequest open;
      *open.mutable_message() = parsed.message();
      emit addMessageItem(open.message());
      // Only the browser that created the message opens it.
      if (isOwnRequest(majorOpcode, minorOpcode, request)) {
        // Tells createMessage, which is still inside its deliver call, that the insertion
        // succeeded. Without it the code would stay UnsetEr and be treated as a lost reply.
        m_insertOutcome = common::NoEr;
        deliver(common::OpenMessage, common::NoOp, open);
      }
    }
    break;
  }
  case common::SelectMessageFolder: {
    SelectMessageFolderReply parsed;
    if (isOwnRequest(majorOpcode, minorOpcode, request) && parsed.ParseFromString(reply)) {
      // The pointers refer into parsed and are good until this case ends. The pane copies each
      // record into its item, so nothing outlives them.
      std::vector<const MessageFolder *> folders;
      folders.reserve(static_cast<std::size_t>(parsed.message_folder_size()));
      for (const MessageFolder &folder : parsed.message_folder())
        folders.push_back(&folder);
      m_sidePane->addMessageFolderItems(folders);
    }
    break;
  }
  case common::SelectMessage: {
    if (!isOwnRequest(majorOpcode, minorOpcode, request))
      break;
    // The filter follows the selection at the time of the reply, which also covers a selection
    // that changed while the request was under way.
    const QList<QTreeWidgetItem *> selected = m_sidePane->selectedItems();
    QTreeWidgetItem *item = selected.size() == 1 ? selected.first() : nullptr;
    // The Messages item takes every message of the reply, whatever its folder. With folder 7
    // selected, a message in folder 3 is left out.
    const bool all = item != nullptr && item->type() == MessagesItemType;
    const std::uint32_t folderId =
        item != nullptr ? item->data(0, MessageFolderDataRole).value<MessageFolder>().message_folder_id() : 0;
    // With no single folder selected, nothing is listed, but the reply is read all the same.
    // The listing shows its rows once both selects have come back (showListing).
    m_mainPane->addListedMessages(reply, [&](const vorn::Message &message) {
      return item != nullptr && (all || message.message_message_folder_id() == folderId);
    });
    break;
  }
  case common::UpdateMessageFolder: {
    UpdateMessageFolderRequest parsed;
    if (parsed.ParseFromString(request))
      emit updateMessageFolderItem(parsed.message_folder());
    break;
  }
  case common::UpdateMessage: {
    // A move changes where the message is listed, so it is handled apart from updates that refresh
    // a row in place.
    if (minorOpcode == common::MoveMessage) {
      vorn::UpdateMessageRequest parsed;
      if (parsed.ParseFromString(request))
        followMove(parsed.message(), isOwnRequest(majorOpcode, minorOpcode, request));
    } else {
      processUpdateMessageReply(request, reply);
    }
    break;
  }
  default:
    break;
  }
}

void MessageBrowserView::followMove(const vorn::Message &moved, bool own) {
  // The move names the message and its new folder only: the rest comes from the record this
  // window moved, or from its own row. A message neither moved from here nor listed here has
  // nothing to show.
  std::optional<vorn::Message> known;
  // m_movedMessage counts for this window's own move and for the same id; another window's move of
  // a message must not pick up a record from here.
  if (own && m_movedMessage.message_id() == moved.message_id())
    known = m_movedMessage;
  else
    known = m_mainPane->listedMessage(moved.message_id());
  if (!known)
    return;
  // Merging lays the fields that the request set over the full record. A record with a subject and
  // folder 3, merged with an id and folder 7, keeps the subject and is now in folder 7.
  known->MergeFrom(moved);
  emit moveMessageItem(*known);
}

void MessageBrowserView::followStoredMessage(const vorn::Message &stored) {
  emit updateMessageItem(stored);
  // A click's copy, kept for a second click to open the message, follows as well; the page
  // of the earlier messages rendered for it stays.
  if (m_clickedMessage.message_id() == stored.message_id() && stored.message_id() != 0) {
    // The stored record may come without the rendered pages, so those of the present copy are
    // carried over before it is replaced. The preview timer is not restarted, and the time left
    // for a second click is unchanged.
    vorn::Message clicked = stored;
    if (m_clickedMessage.has_message_parent_chain_cache())
      clicked.set_message_parent_chain_cache(m_clickedMessage.message_parent_chain_cache());
    if (m_clickedMessage.has_message_chain_cache())
      clicked.set_message_chain_cache(m_clickedMessage.message_chain_cache());
    m_clickedMessage = std::move(clicked);
  }
}

void MessageBrowserView::receiveError(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string &request, common::Ercode majorErcode,
                                      common::Ercode minorErcode, const std::string &reply) {
  // The base class handles the failure first, with this window's hooks and their boxes, and the
  // window may be closed meanwhile. Other failures than an unknown outcome need nothing more.
  const QPointer<MessageBrowserView> self(this);
  AbstractBrowserView::receiveError(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  if (self.isNull() || majorErcode != common::ServiceOutcomeUnknownEr)
    return;
  // This window's own updates and deletions have been read back by its failure table.
  if (isOwnRequest(majorOpcode, minorOpcode, request))
    return;
  // An update or deletion of a listed message whose reply was lost, whichever window sent it
  // (the message editor's save and Discard above all): the row takes what the server now
  // holds, or goes with the message, so that the window never shows, opens or writes back a
  // copy older than the server's.
  if (majorOpcode == common::UpdateMessage) {
    // Just the id is used from the request: what the server holds now decides, not what was asked
    // for.
    vorn::UpdateMessageRequest sent;
    if (sent.ParseFromString(request))
      readBackListedMessage(sent.message().message_id());
  } else if (majorOpcode == common::DeleteMessage) {
    vorn::DeleteMessageRequest sent;
    if (sent.ParseFromString(request))
      readBackListedMessage(sent.message().message_id());
  }
}

void MessageBrowserView::readBackListedMessage(std::uint32_t messageId) {
  // Taken before the exchange as a copy, so that it still names the row when the message turns out
  // to be gone.
  const std::optional<vorn::Message> listed = m_mainPane->listedMessage(messageId);
  // A received message's own folder and flags live in the user's row: only the author's
  // messages are read here.
  if (!listed || listed->message_user_id() != registry()->userId())
    return;
  // The reply is handed back to this method and parsed here, so no listing is started by it. A
  // failed exchange or more than one record for the id leaves the row as it is.
  vorn::SelectMessageReply stored;
  if (!exchangeDirectly(common::SelectMessage, common::NoOp, selectAuthoredMessagesWhere(messageWithId(messageId)))
           .parsedInto(&stored) ||
      stored.message_size() > 1)
    return;
  if (stored.message_size() == 0) {
    // Gone from the server.
    emit removeMessageItem(*listed);
    return;
  }
  const vorn::Message &held = stored.message(0);
  // A changed folder may take the message out of the list, which moveMessageItem deals with;
  // otherwise the row and the clicked copy are refreshed.
  if (held.message_message_folder_id() != listed->message_message_folder_id())
    emit moveMessageItem(held);
  else
    followStoredMessage(held);
}

void MessageBrowserView::processUpdateMessageReply(const std::string &request, const std::string &reply) {
  vorn::UpdateMessageRequest parsedRequest;
  vorn::UpdateMessageReply parsedReply;
  // After a lost reply that was settled as done, reply is an empty string. It parses to a reply
  // without a modification date, so the row then keeps the date it had.
  if (!parsedRequest.ParseFromString(request) || !parsedReply.ParseFromString(reply))
    return;
  // The update carries only what it changed: the row's record takes those fields.
  std::optional<vorn::Message> message = m_mainPane->listedMessage(parsedRequest.message().message_id());
  if (message) {
    // Fields absent from the request keep their value. A saved permission thus becomes part of the
    // stored record, and the row no longer counts as modified in the check below.
    message->MergeFrom(parsedRequest.message());
    // A recipient's update changes only the recipient's own row: the message keeps its time.
    if (parsedReply.has_message_modification_date())
      message->set_message_modification_date(parsedReply.message_modification_date());
    followStoredMessage(*message);
  }
  // The row was refreshed first, so this looks for other unsaved rows. With two rows edited and
  // one saved, SaveAll stays on, and Save goes off if the current row belongs to the saved
  // message.
  if (isAnyPermissionsModified()) {
    setSaveAllEnabled(true);
    const QModelIndex current = m_mainPane->messageSourceIndex(m_mainPane->currentIndex());
    if (current.isValid() && m_mainPane->storedMessageAt(current).message_id() == parsedRequest.message().message_id())
      setSaveEnabled(false);
  } else {
    setSaveEnabled(false);
    setSaveAllEnabled(false);
  }
}

// --- permissions ----------------------------------------------------------------------------

vorn::Message MessageBrowserView::messageAt(const QModelIndex &viewIndex) const {
  // The index may be on the message row or on a row beneath it. The record returned has the
  // permissions as checked in the list, unlike storedMessageAt; without a message it is an empty
  // one with id 0.
  const QModelIndex source = m_mainPane->messageSourceIndex(viewIndex);
  if (!source.isValid())
    return vorn::Message();
  return MessageItemModel::message(m_mainPane->sourceModel()->item(source));
}

// An unsaved edit is the difference between two records of one row: the one the model composes
// from the row with its checks, and the one kept in MessageDataRole. Both out parameters are
// optional and are filled even when the result is false. The row has to exist, since its item is
// used without a test.
bool MessageBrowserView::isPermissionsModified(int sourceRow, vorn::Message *edited, vorn::Message *stored) const {
  MessageItemModel *model = m_mainPane->sourceModel();
  const TreeItem *item = model->item(model->index(sourceRow, 0));
  const vorn::Message editedMessage = MessageItemModel::message(item);
  const vorn::Message storedMessage = item->itemData(MessageDataRole).value<vorn::Message>();
  if (edited != nullptr)
    *edited = editedMessage;
  if (stored != nullptr)
    *stored = storedMessage;
  return editedMessage.message_security_descriptor().permissions() !=
         storedMessage.message_security_descriptor().permissions();
}

// Asks the source model and not the proxy, so the order shown plays no part. It stops at the first
// unsaved row; an empty list gives false.
bool MessageBrowserView::isAnyPermissionsModified() const {
  for (int row = 0; row < m_mainPane->sourceModel()->rowCount(); ++row) {
    if (isPermissionsModified(row))
      return true;
  }
  return false;
}

QStringList MessageBrowserView::modifiedMessageSubjects() const {
  QStringList subjects;
  for (int row = 0; row < m_mainPane->sourceModel()->rowCount(); ++row) {
    // The subject is read from the stored record; the edited one is not asked for.
    vorn::Message stored;
    if (isPermissionsModified(row, nullptr, &stored))
      subjects << QString::fromStdString(stored.message_subject());
  }
  return subjects;
}

// This and setSaveAllEnabled set the actions outside the state machine. Entering a state that
// assigns them overrides the value, while m_messageChosenState leaves it standing.
void MessageBrowserView::setSaveEnabled(bool enabled) { m_saveAction->setEnabled(enabled); }

void MessageBrowserView::setSaveAllEnabled(bool enabled) { m_saveAllAction->setEnabled(enabled); }

// --- slots ----------------------------------------------------------------------------------

void MessageBrowserView::messagesSelected() {
  // A new listing may warn again, once for all its selects.
  m_listingFailureShown = false;
  // Column -1 puts the proxy in source order, so the arriving rows are inserted unsorted until
  // showListing sorts them.
  m_mainPane->proxyModel()->sort(-1);
  // This has to come before the reset, because the edits exist in the rows alone and the reset
  // removes them.
  saveAllMessages();
  // Here the folders are dropped as well as the list, since they are selected again just below.
  // Choosing a single folder resets the list and the reader and leaves the folders.
  emit resetPanes();
  const std::uint32_t user = registry()->userId();
  selectMessageFolders(topMessageFoldersOf(user));
  // In mode 1 the Messages item lists just what lies in no folder, with folder id 0. In other
  // modes it lists the user's messages from every folder.
  if (MessageBrowserOptionsDialog::activationMode() == 1) {
    selectReceivedMessages(messagesReceivedInFolder(user, 0));
    selectAuthoredMessages(unfiledMessagesAuthoredBy(user));
  } else {
    selectReceivedMessages(messagesReceivedBy(user));
    selectAuthoredMessages(messagesAuthoredBy(user));
  }
  showListing();
}

void MessageBrowserView::messageFolderItemSelected(const MessageFolder &messageFolder) {
  // The same order as in messagesSelected holds: clear the flag, stop sorting, save edits, reset,
  // select, show.
  m_listingFailureShown = false;
  m_mainPane->proxyModel()->sort(-1);
  saveAllMessages();
  // The list is given the id of the folder it is about to show, which dropMessage in the list
  // later takes as the target of a move.
  emit resetMainPane(messageFolder.message_folder_id());
  emit resetMessageViewerPane();
  const std::uint32_t folder = messageFolder.message_folder_id();
  // Two selects are needed because a received message's folder is kept in the user's own row of
  // it, whereas an authored message holds its folder itself.
  selectReceivedMessages(messagesReceivedInFolder(registry()->userId(), folder));
  selectAuthoredMessages(messagesAuthoredInFolder(folder));
  showListing();
}

void MessageBrowserView::messageItemClicked(const QModelIndex &index) {
  // A permission row is not a message to open. The remembered click is dropped, so a later click
  // on the message shows it first, and the reader is emptied if this row is the current one.
  if (!MessageItemModel::isMessageIndex(index)) {
    m_previewTimer.stop();
    m_clickedMessage.Clear();
    if (index == m_mainPane->currentIndex()) {
      m_reader->clear();
      m_simplifiedNotice->setSimplified(false, SimplifiedBodyNotice::Chain);
    }
    return;
  }
  const vorn::Message message = messageAt(index);
  // A second click in time: clicked at 0 and 3 seconds, the message opens; clicked at 0 and 6
  // seconds, it is shown again and a new 5 seconds begin. The timer test matters too, as a stopped
  // timer means there is no pending click.
  if (message.message_id() == m_clickedMessage.message_id() && m_previewTimer.isActive()) {
    editMessage(m_clickedMessage);
    return;
  }
  m_previewTimer.stop();
  // Assigned before the render below, so that the caches can be added to the copy and not to the
  // row's record.
  m_clickedMessage = message;
  const MessageChainHtml html = renderMessageChain(message, false, false, false, false);
  showPage(html.messageHtml);
  // The copy keeps what was rendered, and a second click sends it along in the open request. For
  // the user's own message this is the chain of earlier messages, for another's the whole page as
  // shown.
  if (message.message_user_id() == registry()->userId())
    m_clickedMessage.set_message_parent_chain_cache(html.chainHtml.toStdString());
  else
    m_clickedMessage.set_message_chain_cache(html.messageHtml.toStdString());
  m_previewTimer.start(PreviewMilliseconds, this);
}

void MessageBrowserView::messageItemClickedUpdateActions(const QModelIndex &index) {
  const QModelIndex source = m_mainPane->messageSourceIndex(index);
  if (!source.isValid())
    return;
  MessageItemModel *model = m_mainPane->sourceModel();
  // Takes away the bold font that marks an unopened message. It is set on the Modified cell of the
  // message's row whichever column or permission row was clicked.
  model->setData(source.sibling(source.row(), MessageItemModel::ModifiedColumn), QFont(), Qt::FontRole);
  if (isPermissionsModified(source.row())) {
    const QModelIndex current = m_mainPane->currentIndex();
    bool currentAbove = false;
    // Starts at the clicked index itself, so the flag is also set when the clicked index is the
    // current one, and not just when the current one lies above it.
    for (QModelIndex ancestor = index; ancestor.isValid(); ancestor = ancestor.parent()) {
      if (ancestor == current)
        currentAbove = true;
    }
    // Save acts on the current index, while this row was found from the clicked one. It is enabled
    // when the two are siblings or the current one holds the clicked one, as when a permission is
    // clicked beneath the current message.
    setSaveEnabled(index.parent() == current.parent() || currentAbove);
    setSaveAllEnabled(true);
  } else {
    setSaveEnabled(false);
    // This row has no edit, so Save is off, but another row may have one that SaveAll can still
    // save.
    setSaveAllEnabled(isAnyPermissionsModified());
  }
}

void MessageBrowserView::editMessage(const vorn::Message &message) {
  if (message.has_message_properties() && (message.message_properties() & UnopenedMark) != 0) {
    // The mark alone: the window's copy of the rest may be older than what the server holds.
    vorn::UpdateMessageRequest update = updateOfMessage(message);
    // Clears the one bit and keeps the other properties. Setting the field at all is what lets the
    // failure table recognise this update as the mark.
    update.mutable_message()->set_message_properties(message.message_properties() & ~UnopenedMark);
    deliver(common::UpdateMessage, common::NoOp, update);
  }
  // The open request is filled after the mark's update has come back. When message refers to
  // m_clickedMessage, the reply has by then refreshed it through followStoredMessage.
  vorn::OpenMessageRequest open;
  *open.mutable_message() = message;
  deliver(common::OpenMessage, common::NoOp, open);
}

void MessageBrowserView::updateMessage(const vorn::Message &message) {
  // Shows the message in the reader and turns Save off; no request is sent from here.
  setSaveEnabled(false);
  showMessage(message, false, false, false, false);
}

void MessageBrowserView::deleteMessage(const vorn::Message &message) {
  QMessageBox box(QMessageBox::Question, tr("DeleteMessageDialogTitle"), tr("DeleteMessageDialogText"),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setWindowIcon(QIcon(QStringLiteral(":icons/32x32/mail_delete.png")));
  box.setMinimumWidth(400);
  box.setInformativeText(QString::fromStdString(message.message_subject()));
  // Cancel as the default keeps an absent-minded Enter from deleting the message.
  box.setDefaultButton(QMessageBox::Cancel);
  if (Prompter::exec(box) != QMessageBox::Ok)
    return;
  // The whole record is sent, not just the id: the failure table takes the subject from this
  // request, and processReply hands its message to the list for removal.
  vorn::DeleteMessageRequest request;
  *request.mutable_message() = message;
  deliver(common::DeleteMessage, common::NoOp, request);
}

void MessageBrowserView::searchMessages() {
  MessageSearchDialog dialog(this);
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  // Opening runs an exchange, during which this window can go away. The chosen messages are a
  // local copy, and the guard after each one ends the loop before deliver is called on a destroyed
  // window.
  const QPointer<MessageBrowserView> self(this);
  const vorn::Messages chosen = dialog.selectedMessages();
  for (const vorn::Message &message : chosen.message()) {
    vorn::OpenMessageRequest request;
    *request.mutable_message() = message;
    deliver(common::OpenMessage, common::NoOp, request);
    if (!self)
      return;
  }
}

void MessageBrowserView::moveMessage(vorn::Message message, uint messageFolderId) {
  // The folder alone; the window lists the moved message from the record it was moved from.
  vorn::UpdateMessageRequest request = updateOfMessage(message);
  request.mutable_message()->set_message_message_folder_id(messageFolderId);
  // The request was built from the message before this change. The full record with its new folder
  // is kept for the time of the exchange, where followMove lists it and movedSubject takes its
  // subject for a failure.
  message.set_message_message_folder_id(messageFolderId);
  m_movedMessage = std::move(message);
  const QPointer<MessageBrowserView> self(this);
  deliver(common::UpdateMessage, common::MoveMessage, request);
  // Cleared when the exchange is over, so that a later update does not find a stale record. The
  // guard comes first because clearing would touch a destroyed window.
  if (!self.isNull())
    m_movedMessage.Clear();
}

void MessageBrowserView::newMessageFolder(uint messageFolderParentId) {
  bool ok = false;
  const QString name = Prompter::text(this, tr("NewMessageFolderInputDialog"), tr("MessageFolderName"),
                                      QLineEdit::Normal, QString(), &ok);
  // A cancelled dialog and an empty name are treated alike: no folder is made.
  if (!ok || name.isEmpty())
    return;
  InsertMessageFolderRequest request;
  MessageFolder *folder = request.mutable_message_folder();
  folder->set_message_folder_user_id(registry()->userId());
  folder->set_message_folder_parent_id(messageFolderParentId);
  folder->set_message_folder_name(name.toStdString());
  SecurityDescriptor *descriptor = folder->mutable_message_folder_security_descriptor();
  descriptor->set_active(1);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_audits(0);
  descriptor->set_password(std::string());
  descriptor->set_permissions(0);
  descriptor->set_session_duration(0);
  descriptor->set_expiration_date("9999-12-31 00:00:00.000000000000");
  descriptor->set_expiration_action(0);
  std::string bytes;
  // Serialized once, so a repeated send uses identical bytes and the later replay of processReply
  // can pass the same request.
  if (!serializeMessage(request, bytes))
    return;
  WriteReadBack::Insert insert;
  // Built from the parent and the name: a top-level folder "Work" has the key
  // "messagefolder/0/Work".
  insert.key = "messagefolder/" + std::to_string(messageFolderParentId) + "/" + folder->message_folder_name();
  insert.name = folder->message_folder_name();
  // Supplies the bound that tells a new folder from an older one of the same name. With no folders
  // yet it is 0, which every real id exceeds.
  insert.highestId = [](common::Ercode *failure) {
    return WriteReadBack::highestId<SelectMessageFolderReply>(
        common::SelectMessageFolder, selectHighestMessageFolderId(registry()->userId()),
        [](const SelectMessageFolderReply &reply) {
          return reply.message_folder_size() > 0 ? reply.message_folder(0).message_folder_id() : 0u;
        },
        failure);
  };
  // The bytes are captured by value, so the callback does not depend on the request. The failure
  // starts as UnsetEr, which is returned if the delivery fails without giving a code.
  insert.send = [this, bytes] {
    common::Ercode failure = common::UnsetEr;
    return deliverOwnRequest(common::InsertMessageFolder, common::NoOp, bytes, nullptr, &failure) ? common::NoEr
                                                                                                  : failure;
  };
  // Looks for the folder a lost reply would have named. If the highest id was 41, a folder "Work"
  // with id 42 is the new one, while a "Work" with id 17 was there before and does not count.
  insert.find = [this, bytes, asked = *folder](std::uint32_t highestId, const std::string &name) {
    InsertMessageFolderReply found;
    const WriteReadBack::Outcome outcome = WriteReadBack::read<SelectMessageFolderReply>(
        common::SelectMessageFolder,
        selectMessageFoldersWhere(
            messageFoldersNamedAfter(registry()->userId(), asked.message_folder_parent_id(), name, highestId)),
        [&](const SelectMessageFolderReply &reply) {
          // Id and name are tested again here, although the select asks for them, so that a row
          // outside the bound is not taken for the new folder.
          for (const MessageFolder &each : reply.message_folder())
            if (each.message_folder_id() > highestId && each.message_folder_name() == name) {
              *found.mutable_message_folder() = each;
              return true;
            }
          return false;
        });
    // Listed as the lost reply would have listed it.
    if (outcome.settled == WriteReadBack::Settled::Done)
      processReply(common::InsertMessageFolder, common::NoOp, bytes, found.SerializeAsString());
    return outcome;
  };
  WriteReadBack::insert(this, windowTitle(), insert);
}

void MessageBrowserView::newMessage(uint messageFolderId) {
  // One request serves all tries. The dialog edits the message inside it, so what was typed is
  // both what is sent and what the dialog shows again.
  vorn::InsertMessageRequest request;
  vorn::Message *message = request.mutable_message();
  MessageWriter writer(*message);
  writer.setMessageUserId(registry()->userId());
  writer.setMessageFolderId(messageFolderId);
  // Parent id 0 with the default relation makes a message that answers no other.
  writer.setMessageParentId(0);
  writer.setMessageParentRelation(vorn::Message::PARENT_RELATION_DEFAULT);
  CreateMessageDialog dialog(*message, this);
  // After a failure the dialog opens again with what was typed, until the message is there
  // or the user cancels.
  const QPointer<MessageBrowserView> self(this);
  // The loop ends on cancel, on success, or when the window is gone; createMessage returning false
  // brings the dialog back.
  while (Prompter::exec(dialog) == QDialog::Accepted && !self.isNull()) {
    if (createMessage(request) || self.isNull())
      return;
  }
}

// True means that the caller is finished, either because the message exists and is being opened or
// because the window is gone. False means that a warning was shown and the dialog should open
// again.
bool MessageBrowserView::createMessage(const vorn::InsertMessageRequest &request) {
  const QPointer<MessageBrowserView> self(this);
  // An earlier try, from this window or another, may have stored the message: never insert it
  // a second time unread.
  CreatedMessage::Lookup lookup = CreatedMessage::findEarlier(request.message());
  if (self.isNull())
    return true;
  if (lookup.held == CreatedMessage::Held::Yes) {
    openCreatedMessage(lookup.message);
    return true;
  }
  // Whether an earlier try was stored could not be read. Sending now might create a duplicate, so
  // the user is warned and nothing is inserted.
  if (lookup.held == CreatedMessage::Held::Unknown) {
    Prompter::warning(this, windowTitle(), CreatedMessage::failureText(common::ServiceOutcomeUnknownEr, lookup));
    return false;
  }
  // Without the bound a lost reply could not be told from an earlier message alike: the
  // message is not sent.
  const CreatedMessage::Bound bound = CreatedMessage::readBound(request.message().message_user_id());
  if (self.isNull())
    return true;
  if (!bound.read) {
    Prompter::warning(this, windowTitle(), CreatedMessage::unsentText(bound));
    return false;
  }
  // Three outcomes are told apart after the call: processReply sets NoEr, the failure hook sets
  // the error's code, and an untouched UnsetEr means that neither came.
  m_insertOutcome = common::UnsetEr;
  deliver(common::InsertMessage, common::NoOp, request);
  if (self.isNull() || m_insertOutcome == common::NoEr)
    return true;
  // No reply at all counts as a lost one: the request may have reached the server.
  const common::Ercode failure = m_insertOutcome == common::UnsetEr ? common::ServiceOutcomeUnknownEr : m_insertOutcome;
  // A refusal with a definite code needs no lookup. After a lost reply the server is searched with
  // the bound read before sending, and a message found that way is opened as if its reply had
  // arrived.
  if (failure == common::ServiceOutcomeUnknownEr) {
    lookup = CreatedMessage::findLost(request.message(), bound);
    if (self.isNull())
      return true;
    if (lookup.held == CreatedMessage::Held::Yes) {
      openCreatedMessage(lookup.message);
      return true;
    }
  }
  // Warns with the code and, after a lost reply, with what the lookup found, so the user knows
  // whether trying again is sensible.
  Prompter::warning(this, windowTitle(), CreatedMessage::failureText(failure, lookup));
  return false;
}

// Does for a message found by lookup what the InsertMessage case of processReply does for a reply:
// list it, then open it.
void MessageBrowserView::openCreatedMessage(const vorn::Message &message) {
  emit addMessageItem(message);
  vorn::OpenMessageRequest open;
  *open.mutable_message() = message;
  deliver(common::OpenMessage, common::NoOp, open);
}

void MessageBrowserView::saveMessage() {
  // The current index may be a permission row; its message row is what gets saved. Nothing is sent
  // when there is no message or no change in it.
  const QModelIndex source = m_mainPane->messageSourceIndex(m_mainPane->currentIndex());
  vorn::Message edited;
  if (!source.isValid() || !isPermissionsModified(source.row(), &edited))
    return;
  deliver(common::UpdateMessage, common::NoOp, permissionsUpdate(edited));
}

void MessageBrowserView::saveAllMessages() {
  const QStringList subjects = modifiedMessageSubjects();
  // Without unsaved edits no question is asked, so the listing slots and closeEvent can call this
  // each time.
  if (subjects.isEmpty())
    return;
  QMessageBox box(QMessageBox::Question, tr("SaveModifiedPermissionsConfirmationWindowTitle"),
                  tr("SaveModifiedPermissionsConfirmation"), QMessageBox::Yes | QMessageBox::No, this);
  box.setInformativeText(subjects.join(QLatin1Char('\n')));
  box.setDefaultButton(QMessageBox::No);
  // On No the edits stay in the rows. A caller that then resets the list or closes the window
  // gives them up.
  if (Prompter::exec(box) != QMessageBox::Yes)
    return;
  // Collected first: each reply refreshes its row.
  std::vector<vorn::Message> edits;
  for (int row = 0; row < m_mainPane->sourceModel()->rowCount(); ++row) {
    vorn::Message edited;
    if (isPermissionsModified(row, &edited))
      edits.push_back(edited);
  }
  for (const vorn::Message &edited : edits)
    deliver(common::UpdateMessage, common::NoOp, permissionsUpdate(edited));
}

// Adds just the permissions to the basic update, so other parts of a possibly outdated record are
// not written back. An update with message properties would be taken for the unopened mark by the
// failure table, so none are set here.
vorn::UpdateMessageRequest MessageBrowserView::permissionsUpdate(const vorn::Message &edited) {
  vorn::UpdateMessageRequest request = updateOfMessage(edited);
  request.mutable_message()->mutable_message_security_descriptor()->set_permissions(
      edited.message_security_descriptor().permissions());
  return request;
}

void MessageBrowserView::editMessageFolder(const MessageFolder &messageFolder) {
  bool ok = false;
  const QString name =
      Prompter::text(this, tr("EditMessageFolderInputDialog"), tr("MessageFolderName"), QLineEdit::Normal,
                     QString::fromStdString(messageFolder.message_folder_name()), &ok);
  // As with a new folder, cancel and an empty name end here. An unchanged name is sent like any
  // other.
  if (!ok || name.isEmpty())
    return;
  UpdateMessageFolderRequest request;
  // Id and name are enough for both sides: the server's folder is renamed by them, and
  // settleLostFolderChange compares the same two after a lost reply.
  request.mutable_message_folder()->set_message_folder_id(messageFolder.message_folder_id());
  request.mutable_message_folder()->set_message_folder_name(name.toStdString());
  deliver(common::UpdateMessageFolder, common::NoOp, request);
}

void MessageBrowserView::deleteMessageFolder(const MessageFolder &messageFolder) {
  QMessageBox box(QMessageBox::Question, tr("DeleteMessageFolderDialogTitle"), tr("DeleteMessageFolderDialogText"),
                  QMessageBox::Ok | QMessageBox::Cancel, this);
  box.setWindowIcon(QIcon(QStringLiteral(":icons/32x32/folder3_delete.png")));
  box.setInformativeText(QString::fromStdString(messageFolder.message_folder_name()));
  box.setDefaultButton(QMessageBox::Cancel);
  if (Prompter::exec(box) != QMessageBox::Ok)
    return;
  // The id alone is sent. For that reason the failure table and settleLostFolderChange look the
  // name up in the side pane.
  DeleteMessageFolderRequest request;
  request.mutable_message_folder()->set_message_folder_id(messageFolder.message_folder_id());
  deliver(common::DeleteMessageFolder, common::NoOp, request);
}

void MessageBrowserView::viewRefresh() {
  const QList<QTreeWidgetItem *> selected = m_sidePane->selectedItems();
  QTreeWidgetItem *item = selected.size() == 1 ? selected.first() : nullptr;
  // The slots are called directly, because selecting an item that is selected already emits no
  // signal and would list nothing.
  if (item != nullptr && item->type() == MessagesItemType)
    messagesSelected();
  else if (item != nullptr && item->type() == MessageFolderItemType)
    messageFolderItemSelected(item->data(0, MessageFolderDataRole).value<MessageFolder>());
  else
    emit showPanes();
  m_mainPane->setFocus();
}

// Permission rows count in a column's width while they are expanded, so the columns are measured
// again after either change.
void MessageBrowserView::viewPermissionsToggled(bool checked) {
  if (checked)
    m_mainPane->expandAll();
  else
    m_mainPane->collapseAll();
  resizeColumnsToContents();
}

void MessageBrowserView::toolsOptions() {
  // The result needs no handling here: the activation mode is read afresh when the Messages item
  // is next listed.
  MessageBrowserOptionsDialog dialog(this);
  Prompter::exec(dialog);
}

// --- events ---------------------------------------------------------------------------------

void MessageBrowserView::timerEvent(QTimerEvent *event) {
  // Timers of the base class arrive here as well and are passed on below.
  if (event->timerId() == m_previewTimer.timerId()) {
    // The timer would fire again every 5 seconds until stopped. Stopping it and clearing the copy
    // make the next click a first click.
    m_previewTimer.stop();
    m_clickedMessage.Clear();
    return;
  }
  AbstractBrowserView::timerEvent(event);
}

void MessageBrowserView::closeEvent(QCloseEvent *event) {
  // The last chance to save edited permissions. The window closes whatever the answer, as the
  // event is accepted in either case.
  saveAllMessages();
  event->accept();
}
