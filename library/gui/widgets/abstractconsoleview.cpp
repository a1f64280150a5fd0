/*
 * Runs the session side of the console window and its log pane. Logging on goes from the dialog to
 * authenticateUser, and the answer comes back through processAuthenticateUserReply, which switches
 * the session actions; logOff switches them back. Audit lines enter through receiveEvent and are
 * appended only while the View Log action is checked, so that action's state is the one flag that
 * turns the pane on. The constructor creates the actions and the pane, but the setup methods must
 * run before the window is usable.
 */
#include "abstractconsoleview.h"

#include "gui/dialog/logondialog.h"
#include "gui/dialog/networksettingsdialog.h"
#include "gui/lib/prompter.h"
#include "gui/lib/settings.h"

#include <ace/OS_NS_unistd.h>

#include <QAction>
#include <QCloseEvent>
#include <QDateTime>
#include <QIcon>
#include <QLocale>
#include <QMenu>
#include <QPalette>
#include <QScrollBar>
#include <QStatusBar>
#include <QSysInfo>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolBar>

namespace {

// Passed to the status bar, which removes the message by itself after 10 seconds.
constexpr int SuccessMessageTimeout = 10000;  // milliseconds
// Serves both as the separator that appendLogLine splits on and as the text it puts back in red,
// so the two cannot drift apart.
const QString FailureOutcome = QStringLiteral("outcome=failure");

// The computer's host name (at most 255 characters), else its name, else empty.
QString hostName() {
  // Zero-filled, and one byte less than its size is offered to the call, so the last byte stays
  // '\0' even if a 255-byte name is written without a terminator.
  char name[256] = {0};
  if (ACE_OS::hostname(name, sizeof(name) - 1) == 0 && name[0] != '\0')
    return QString::fromLocal8Bit(name).left(255);
  return QSysInfo::machineHostName();
}

enum class BoxKind { Warning, Critical };

// Lets failedLogon stay free of any window: it only picks the box and the text, and the caller
// shows them.
struct LogonOutcome {
  BoxKind kind;
  QString text;
};

// How a failed logon is shown, by its major error code.
LogonOutcome failedLogon(common::Ercode majorErcode, common::Ercode minorErcode) {
  // Only the major code selects the case. Wrong credentials, protocol mismatches and lost replies
  // give a warning; the other failures give a critical box.
  switch (majorErcode) {
  case common::DatabaseExecuteStatementEr:
    return {BoxKind::Critical, QObject::tr("AuthenticateUserDatabaseExecuteStatementEr")};
  case common::DatabasePrepareStatementEr:
    return {BoxKind::Critical, QObject::tr("AuthenticateUserDatabasePrepareStatementEr")};
  case common::ServiceBadPasswordEr:
    return {BoxKind::Warning, QObject::tr("AuthenticateUserServiceBadPasswordEr")};
  case common::ServiceBadSequenceValueEr:
    return {BoxKind::Critical, QObject::tr("AuthenticateUserServiceBadSequenceValueEr")};
  case common::ServiceDecryptionAuthenticationEr:
    return {BoxKind::Critical, QObject::tr("AuthenticateUserServiceDecryptionAuthenticationEr")};
  case common::ServiceEncryptionAuthenticationEr:
    return {BoxKind::Critical, QObject::tr("AuthenticateUserServiceEncryptionAuthenticationEr")};
  case common::ServiceInsertSessionRecordEr:
    return {BoxKind::Critical, QObject::tr("AuthenticateUserServiceInsertSessionRecordEr")};
  case common::ServiceInvalidMajorProtocolEr:
    return {BoxKind::Warning, QObject::tr("AuthenticateUserServiceInvalidMajorProtocolEr")};
  case common::ServiceInvalidMinorProtocolEr:
    return {BoxKind::Warning, QObject::tr("AuthenticateUserServiceInvalidMinorProtocolEr")};
  case common::ServiceNoUserFoundEr:
    return {BoxKind::Warning, QObject::tr("AuthenticateUserServiceNoUserFoundEr")};
  case common::ServiceNoReplyEr:
  case common::ServiceOutcomeUnknownEr:
    // A logon whose reply was lost left no session the client can use: log on again.
    return {BoxKind::Warning, QObject::tr("AuthenticateUserServiceNoReplyEr")};
  default:
    // The first arg() fills the lowest numbered place marker and the second the next, so a
    // translation with %1 and %2 shows the major code, then the minor. The casts make both codes
    // print as plain numbers.
    return {BoxKind::Critical, QObject::tr("AuthenticateUserDefaultEr")
                                   .arg(static_cast<qint32>(majorErcode))
                                   .arg(static_cast<qint32>(minorErcode))};
  }
}

}  // namespace

const QColor AbstractConsoleView::LogOffColor(211, 211, 211);
const QColor AbstractConsoleView::LogOnColor(255, 255, 255);

// The base class has already built the menus, so the actions can be added to them here and are
// owned by them. The log pane is only a child widget until setupWindow makes it the central one.
AbstractConsoleView::AbstractConsoleView(QWidget *parent)
    : AbstractMainWindow(parent),
      m_logOnAction(m_fileMenu->addAction(QIcon(QStringLiteral(":icons/32x32/log_in.png")), QObject::tr("LogOn"))),
      m_logOffAction(m_fileMenu->addAction(QIcon(QStringLiteral(":icons/32x32/log_out.png")), QObject::tr("LogOff"))),
      m_networkSettingsAction(m_editMenu->addAction(QIcon(QStringLiteral(":icons/32x32/client_network.png")),
                                                    QObject::tr("NetworkSettings"))),
      m_viewLogAction(
          m_viewMenu->addAction(QIcon(QStringLiteral(":icons/32x32/history2.png")), QObject::tr("ViewLog"))),
      m_aboutAction(m_helpMenu->addAction(QObject::tr("AboutVORN"))),
      m_logView(new QTextEdit(this)) {
  for (QAction *action : {m_logOnAction, m_logOffAction, m_networkSettingsAction, m_viewLogAction, m_aboutAction})
    action->setShortcut(QKeySequence());
  // The connections name virtual slots, so an override in the concrete window is what runs. The
  // result of logOff is dropped here; only closeEvent looks at it.
  connect(m_logOnAction, &QAction::triggered, this, &AbstractConsoleView::logOn);
  connect(m_logOffAction, &QAction::triggered, this, &AbstractConsoleView::logOff);
  connect(m_networkSettingsAction, &QAction::triggered, this, &AbstractConsoleView::networkSettings);
  connect(m_aboutAction, &QAction::triggered, this, &AbstractConsoleView::helpAbout);
}

AbstractConsoleView::~AbstractConsoleView() = default;

void AbstractConsoleView::setupWindow() {
  setCentralWidget(m_logView);
  // Without a timeout the greeting stays until another message replaces it.
  m_statusBar->showMessage(tr("Greeting"));
}

void AbstractConsoleView::setupFileMenu() {
  m_logOnAction->setIconVisibleInMenu(true);
  m_logOnAction->setStatusTip(tr("LogOnStatusTip"));
  m_logOffAction->setIconVisibleInMenu(true);
  m_logOffAction->setStatusTip(tr("LogOffStatusTip"));
  // There is no session at the start; a successful logon reply enables this action.
  m_logOffAction->setEnabled(false);
}

void AbstractConsoleView::setupEditMenu() {
  m_networkSettingsAction->setIconVisibleInMenu(true);
  m_networkSettingsAction->setStatusTip(tr("NetworkSettingsStatusTip"));
}

void AbstractConsoleView::setupViewMenu() {
  m_viewLogAction->setIconVisibleInMenu(true);
  m_viewLogAction->setStatusTip(tr("ViewLogStatusTip"));
  m_viewLogAction->setCheckable(true);
  // Connected here and not in the constructor, so a second call of this method would make each
  // toggle run twice.
  connect(m_viewLogAction, &QAction::toggled, this, &AbstractConsoleView::toggleViewLog);
}

void AbstractConsoleView::setupLogView() {
  // The View Log action starts unchecked and emits no toggled signal for that, so the matching
  // grey has to be set by hand.
  setLogViewColor(LogOffColor);
  m_logView->setReadOnly(true);
  m_logView->setLineWrapMode(QTextEdit::NoWrap);
}

void AbstractConsoleView::createToolBars() {
  // The base adds the tool bar to the window first. The buttons share the menu's actions, so
  // enabling or disabling an action changes both places at once.
  AbstractMainWindow::createToolBars();
  m_logOnAction->setToolTip(tr("LogOnToolTip"));
  m_logOffAction->setToolTip(tr("LogOffToolTip"));
  m_networkSettingsAction->setToolTip(tr("NetworkSettingsToolTip"));
  m_viewLogAction->setToolTip(tr("ViewLogToolTip"));
  m_standardToolBar->addAction(m_logOnAction);
  m_standardToolBar->addAction(m_logOffAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_networkSettingsAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_viewLogAction);
}

void AbstractConsoleView::processAuthenticateUserReply(common::Opcode, common::Opcode, const std::string &,
                                                       common::Ercode majorErcode, common::Ercode minorErcode,
                                                       const std::string &) {
  // The network settings are locked during a session, and logOff unlocks them. A failure leaves
  // the actions as they are, so the user can try again at once.
  if (majorErcode == common::NoEr) {
    m_logOnAction->setEnabled(false);
    m_networkSettingsAction->setEnabled(false);
    m_logOffAction->setEnabled(true);
    m_statusBar->showMessage(QObject::tr("AuthenticateUserNoEr"), SuccessMessageTimeout);
    return;
  }
  const LogonOutcome outcome = failedLogon(majorErcode, minorErcode);
  const QString title = QObject::tr("AuthenticateUser");
  // The text is rendered as rich text; it comes from the translations and two numbers, not from
  // the reply.
  if (outcome.kind == BoxKind::Warning)
    Prompter::warning(this, title, outcome.text, QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
  else
    Prompter::critical(this, title, outcome.text, QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
}

void AbstractConsoleView::logOn() {
  // Read anew on each logon, so settings saved since the last attempt appear in the dialog.
  const NetworkSettings settings;
  // On the stack with this window as its parent, so the window must outlive the dialog's event
  // loop.
  LogonDialog dialog(this);
  dialog.initialize(settings.serverName(), settings.serverPort(), settings.defaultTimeZone());
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  authenticateUser(dialog.userName(), dialog.password(), dialog.serverName(), dialog.serverPort(),
                   dialog.defaultTimeZone());
}

// Switches the actions without looking at the current state, so closing a window that never logged
// on is harmless. This version cannot refuse; an override that returns false keeps the window
// open.
bool AbstractConsoleView::logOff() {
  m_logOnAction->setEnabled(true);
  m_logOffAction->setEnabled(false);
  m_networkSettingsAction->setEnabled(true);
  return true;
}

// A save that cannot be written is told, and the dialog comes back with what the user typed,
// until it is written or the user cancels.
void AbstractConsoleView::networkSettings() {
  QString serverName;
  unsigned int serverPort = 0;
  QString defaultTimeZone;
  {
    // The block ends the reading object before the loop creates one for writing; from here on the
    // loop works on copies.
    const NetworkSettings stored;
    serverName = stored.serverName();
    serverPort = stored.serverPort();
    defaultTimeZone = stored.defaultTimeZone();
  }
  for (;;) {
    // Each round builds a new dialog. If the stored port is 5000, the user enters 6000 and the
    // write fails, the next dialog opens with 6000.
    NetworkSettingsDialog dialog(this);
    dialog.initialize(serverName, serverPort, defaultTimeZone);
    if (Prompter::exec(dialog) != QDialog::Accepted)
      return;
    serverName = dialog.serverName();
    serverPort = dialog.serverPort();
    defaultTimeZone = dialog.defaultTimeZone();
    NetworkSettings settings;
    settings.setValue(QStringLiteral("NetworkSettings/ServerPort"), serverPort);
    settings.setValue(QStringLiteral("NetworkSettings/ServerName"), serverName);
    settings.setValue(QStringLiteral("NetworkSettings/DefaultTimeZone"), defaultTimeZone);
    // Must come after the three setValue calls, since it reports on the file they are written to.
    if (checkSettingsFile(this, settings, SettingsAccess::Write))
      return;
  }
}

void AbstractConsoleView::toggleViewLog(bool toggled) {
  if (toggled) {
    setLogViewColor(LogOnColor);
  } else {
    setLogViewColor(LogOffColor);
    // Switching off discards the shown lines, so the pane is empty when it is switched on again.
    m_logView->clear();
  }
}

void AbstractConsoleView::receiveEvent(common::Evcode majorEvcode, common::Evcode, const std::string &event) {
  // Lines that arrive while the log is off are dropped, not kept for later.
  if (majorEvcode != common::LogLine || !m_viewLogAction->isChecked() || event.empty())
    return;
  // The size is passed along, so a zero byte inside the line does not cut it short.
  appendLogLine(QString::fromUtf8(event.data(), static_cast<int>(event.size())));
}

void AbstractConsoleView::appendLogLine(const QString &line) {
  // The wall-clock time, not Clock's: a log line tells when it really arrived, also while a
  // test fixes "now".
  const QString stamp = QLocale::system().toString(QDateTime::currentDateTime(), QStringLiteral("MMM dd hh:mm:ss"));

  QScrollBar *scroll = m_logView->verticalScrollBar();
  // Must be read before the insert, which raises the maximum. At 100 of 100 the view follows the
  // new line; at 40 of 100 it stays where the reader scrolled. A pane without a scroll range has 0
  // of 0 and counts as at the end.
  const bool atEnd = scroll->value() == scroll->maximum();

  // The line goes in as text, never as markup: names and subjects inside it show as typed.
  QTextCursor cursor(m_logView->document());
  // A cursor of its own, so the insert does not replace text the reader has selected.
  cursor.movePosition(QTextCursor::End);
  QTextCharFormat plain;
  QTextCharFormat failure;
  failure.setForeground(QColor(Qt::red));
  // An empty document already has one block; a new one there would leave a blank first line. The
  // plain format keeps red from carrying over after a line that ended in the failure text.
  if (!m_logView->document()->isEmpty())
    cursor.insertBlock(QTextBlockFormat(), plain);
  cursor.insertText(stamp + QLatin1Char(' ') + hostName() + QLatin1Char(' '), plain);
  // Splitting gives one part more than there are matches, so the red text goes before each part
  // but the first. "a outcome=failure" gives "a " and an empty part: the marker is still written,
  // and the empty part is skipped.
  const QStringList parts = line.split(FailureOutcome);
  for (int i = 0; i < parts.size(); ++i) {
    if (i > 0)
      cursor.insertText(FailureOutcome, failure);
    if (!parts.at(i).isEmpty())
      cursor.insertText(parts.at(i), plain);
  }

  if (atEnd)
    scroll->setValue(scroll->maximum());
}

// The base window sets WA_DeleteOnClose, so accepting the event also deletes the window.
void AbstractConsoleView::closeEvent(QCloseEvent *event) {
  if (logOff())
    event->accept();
  else
    event->ignore();
}

void AbstractConsoleView::setLogViewColor(const QColor &color) {
  // Changes a copy of the current palette, so the pane's other colours are kept.
  QPalette palette = m_logView->palette();
  palette.setColor(QPalette::Base, color);
  m_logView->setPalette(palette);
}
