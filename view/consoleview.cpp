#include "consoleview.h"

#include "network/cryptographer.h"
#include "core/dictionaryrequests.h"
#include "core/documentrequests.h"
#include "gui/dialog/directselect.h"
#include "documentbrowserview.h"
#include "documenteditorview.h"
#include "documentkeyringview.h"
#include "documentkeysview.h"
#include "folderkeyringview.h"
#include "folderkeysview.h"
#include "gui/lib/helpers.h"
#include "messagebrowserview.h"
#include "messageeditorview.h"
#include "messagereaderview.h"
#include "dialog/picturedirectoriesdialog.h"
#include "gui/lib/prompter.h"
#include "gui/lib/referencedrow.h"
#include "gui/dialog/sessionrenewal.h"
#include "network/registry.h"
#include "wizard/resetpasswordwizard.h"
#include "wizard/restoredocumentwizard.h"
#include "network/serverrequest.h"
#include "gui/lib/settings.h"
#include "gui/lib/spellchecker.h"
#include "core/timezonedatabase.h"
#include "usergroupbrowserview.h"
#include "webbrowsermodule.h"
#include "writereadback.h"
#include "core/wireformat.h"

#include "authenticateuserrequest.pb.h"
#include "deletefolderreply.pb.h"
#include "deletemessagefolderreply.pb.h"
#include "deletemessagereply.pb.h"
#include "insertdictionaryrequest.pb.h"
#include "insertdocumentrequest.pb.h"
#include "selectdictionaryreply.pb.h"
#include "selectdocumentreply.pb.h"

#include <ace/Log_Msg.h>
#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell.hxx>

#include <QAction>
#include <QApplication>
#include <QPointer>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QToolBar>

#include <set>

namespace {

SpellChecker *spellChecker() { return ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance(); }

// Whose words a log-off could not bring to the server: the server and the user.
QString unstoredWordsOwner(std::uint32_t userId) {
  return QStringLiteral("%1/%2").arg(QString::fromStdString(serverHost())).arg(userId);
}

// The settings group in which earlier builds wrote such words in clear.
const char *const LegacyDictionaryGroup = "PersonalDictionary";

// The windows log-off asks to close; those that may hold unsaved work are raised first.
enum class OpenWindow { Other, Editing, Browsing };

OpenWindow classify(QWidget *window) {
  if (qobject_cast<DocumentEditorView *>(window) || qobject_cast<DocumentKeyringView *>(window) ||
      qobject_cast<FolderKeyringView *>(window) || qobject_cast<MessageEditorView *>(window))
    return OpenWindow::Editing;
  if (qobject_cast<UserGroupBrowserView *>(window) || qobject_cast<DocumentBrowserView *>(window) ||
      webbrowsermodule::isWebBrowserView(window) || qobject_cast<DocumentKeysView *>(window) ||
      qobject_cast<FolderKeysView *>(window) || qobject_cast<MessageBrowserView *>(window) ||
      qobject_cast<MessageReaderView *>(window))
    return OpenWindow::Browsing;
  return OpenWindow::Other;
}

}  // namespace

ConsoleView::ConsoleView(QWidget *parent)
    : AbstractConsoleView(parent),
      m_userGroupBrowserAction(
          new QAction(QIcon(QStringLiteral(":icons/32x32/users.png")), tr("UserGroupBrowser"), this)),
      m_messageBrowserAction(
          new QAction(QIcon(QStringLiteral(":icons/32x32/folder3_mail.png")), tr("MessageBrowser"), this)),
      m_documentBrowserAction(
          new QAction(QIcon(QStringLiteral(":icons/32x32/folder_document.png")), tr("DocumentBrowser"), this)),
      m_webBrowserAction(new QAction(QIcon(QStringLiteral(":icons/32x32/compass.png")), tr("WebBrowser"), this)),
      m_documentKeysAction(
          new QAction(QIcon(QStringLiteral(":icons/32x32/document_text_lock.png")), tr("DocumentKeys"), this)),
      m_folderKeysAction(
          new QAction(QIcon(QStringLiteral(":icons/32x32/folder_document_lock.png")), tr("FolderKeys"), this)),
      m_pictureDirectoriesAction(
          m_editMenu->addAction(QIcon(QStringLiteral(":icons/32x32/photo_landscape.png")), tr("PictureDirectories"))),
      m_restoreDocumentAction(
          m_toolsMenu->addAction(QIcon(QStringLiteral(":icons/32x32/recycle.png")), tr("RestoreDocument"))),
      m_resetPasswordAction(
          m_toolsMenu->addAction(QIcon(QStringLiteral(":icons/32x32/password_field.png")), tr("ResetPassword"))) {
  connect(m_pictureDirectoriesAction, &QAction::triggered, this, &ConsoleView::pictureDirectories);
  connect(m_restoreDocumentAction, &QAction::triggered, this, &ConsoleView::restoreDocument);
  connect(m_resetPasswordAction, &QAction::triggered, this, &ConsoleView::resetPassword);

  setupWindow();
  setupFileMenu();
  setupEditMenu();
  setupViewMenu();
  setupToolsMenu();
  createToolBars();
  setupLogView();
}

ConsoleView::~ConsoleView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

QList<QAction *> ConsoleView::sessionActions() const {
  return {m_userGroupBrowserAction, m_messageBrowserAction, m_documentBrowserAction, m_webBrowserAction,
          m_documentKeysAction,     m_folderKeysAction,     m_restoreDocumentAction, m_resetPasswordAction};
}

void ConsoleView::setupWindow() {
  AbstractConsoleView::setupWindow();
  setTitle(QObject::tr("ConsoleViewWindowTitle"), QString());
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/shield_key.png")));
  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
}

void ConsoleView::setupFileMenu() {
  AbstractConsoleView::setupFileMenu();
  const struct {
    QAction *action;
    QString statusTip;
    void (ConsoleView::*slot)();
  } entries[] = {
      {m_userGroupBrowserAction, tr("NewUserGroupBrowserStatusTip"), &ConsoleView::newUserGroupBrowser},
      {m_messageBrowserAction, tr("NewMessageBrowserStatusTip"), &ConsoleView::newMessageBrowser},
      {m_documentBrowserAction, tr("NewDocumentBrowserStatusTip"), &ConsoleView::newDocumentBrowser},
      {m_webBrowserAction, tr("NewWebBrowserStatusTip"), &ConsoleView::newWebBrowser},
      {m_documentKeysAction, tr("NewDocumentKeysStatusTip"), &ConsoleView::newDocumentKeys},
      {m_folderKeysAction, tr("NewFolderKeysStatusTip"), &ConsoleView::newFolderKeys},
  };
  for (const auto &entry : entries) {
    entry.action->setIconVisibleInMenu(true);
    entry.action->setStatusTip(entry.statusTip);
    entry.action->setEnabled(false);
  }

  m_fileMenu->addSeparator();
  m_newMenu = m_fileMenu->addMenu(tr("New"));
  m_newMenu->addAction(m_userGroupBrowserAction);
  m_newMenu->addSeparator();
  m_newMenu->addAction(m_messageBrowserAction);
  m_newMenu->addAction(m_documentBrowserAction);
  m_newMenu->addSeparator();
  m_newMenu->addAction(m_webBrowserAction);
  m_newMenu->addSeparator();
  m_newMenu->addAction(m_documentKeysAction);
  m_newMenu->addAction(m_folderKeysAction);

  for (const auto &entry : entries)
    connect(entry.action, &QAction::triggered, this, entry.slot);
}

void ConsoleView::setupEditMenu() {
  AbstractConsoleView::setupEditMenu();
  m_pictureDirectoriesAction->setEnabled(false);
  m_pictureDirectoriesAction->setIconVisibleInMenu(true);
  m_pictureDirectoriesAction->setStatusTip(tr("PictureDirectoriesStatusTip"));
}

void ConsoleView::setupViewMenu() { AbstractConsoleView::setupViewMenu(); }

void ConsoleView::setupToolsMenu() {
  m_restoreDocumentAction->setIconVisibleInMenu(true);
  m_restoreDocumentAction->setStatusTip(tr("RestoreDocumentStatusTip"));
  m_restoreDocumentAction->setEnabled(false);
  m_resetPasswordAction->setIconVisibleInMenu(true);
  m_resetPasswordAction->setStatusTip(tr("ResetPasswordStatusTip"));
  m_resetPasswordAction->setEnabled(false);
  m_toolsMenu->insertSeparator(m_resetPasswordAction);
}

void ConsoleView::createToolBars() {
  AbstractConsoleView::createToolBars();
  m_userGroupBrowserAction->setToolTip(tr("NewUserGroupBrowserToolTip"));
  m_messageBrowserAction->setToolTip(tr("NewMessageBrowserToolTip"));
  m_documentBrowserAction->setToolTip(tr("NewDocumentBrowserToolTip"));
  m_webBrowserAction->setToolTip(tr("NewWebBrowserToolTip"));
  m_documentKeysAction->setToolTip(tr("NewDocumentKeysToolTip"));
  m_folderKeysAction->setToolTip(tr("NewFolderKeysToolTip"));
  m_restoreDocumentAction->setToolTip(tr("RestoreDocumentToolTip"));
  m_resetPasswordAction->setToolTip(tr("ResetPasswordToolTip"));

  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_userGroupBrowserAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_messageBrowserAction);
  m_standardToolBar->addAction(m_documentBrowserAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_webBrowserAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_documentKeysAction);
  m_standardToolBar->addAction(m_folderKeysAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_restoreDocumentAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_resetPasswordAction);
  m_standardToolBar->addSeparator();
}

void ConsoleView::authenticateUser(const QString &userName, const QString &password, const QString &serverName,
                                   unsigned int serverPort, const QString &timeZone) {
  setServerHost(serverName.toUtf8().toStdString());
  setServerPort(static_cast<int>(serverPort));
  ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->setTimeZone(timeZone.toUtf8().toStdString());

  // The digests need the suffixes this installation shares with its server.
  if (!cryptographer()->hasDigestSuffixes()) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: %C\n"), "logon impossible: the digest suffixes are not configured"));
    Prompter::critical(this, QObject::tr("AuthenticateUser"), QObject::tr("AuthenticateUserNotConfigured"),
                       QMessageBox::Ok);
    return;
  }

  AuthenticateUserRequest request;
  User *user = request.mutable_user();
  user->set_user_name(cryptographer()->userNameDigest(userName.toUtf8().toStdString()));
  user->mutable_user_security_descriptor()->set_password(
      cryptographer()->passwordDigest(password.toUtf8().toStdString()));
  std::string bytes;
  if (!serializeMessage(request, bytes))
    return;
  // Kept for logging on again in place should the server forget the session; let go again
  // when this logon fails.
  SessionRenewal::setUserName(userName);
  emit deliverRequest(common::AuthenticateUser, common::NoOp, bytes);
}

void ConsoleView::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                               common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) {
  AbstractConsoleView::receiveReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  if (majorOpcode == common::InsertDocument && minorOpcode == common::RestoreDocument &&
      isOwnRequest(majorOpcode, minorOpcode, request))
    m_restoreOutcome = majorErcode != common::NoEr ? majorErcode : minorErcode;
  switch (majorOpcode) {
  case common::AuthenticateUser:
    processAuthenticateUserReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
    break;
  case common::DeleteFolder:
  case common::DeleteMessageFolder:
  case common::DeleteMessage:
    if (majorErcode == common::DatabaseEr)
      processRefusedDeletion(majorOpcode, minorOpcode, request, reply);
    break;
  default:
    break;
  }
}

void ConsoleView::processRefusedDeletion(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                         const std::string &request, const std::string &reply) {
  QString text;
  if (majorOpcode == common::DeleteFolder && refusedByReference<DeleteFolderReply>(reply))
    text = tr("CannotDeleteNonEmptyFolder");
  else if (majorOpcode == common::DeleteMessageFolder && refusedByReference<DeleteMessageFolderReply>(reply))
    text = tr("CannotDeleteNonEmptyMessageFolder");
  else if (majorOpcode == common::DeleteMessage && refusedByReference<vorn::DeleteMessageReply>(reply))
    text = tr("CannotDeleteReferencedMessage");
  if (text.isEmpty())
    return;
  // Over the window that asked for the deletion, not over the console, which may be hidden.
  QWidget *asking = windowOfRequest(majorOpcode, minorOpcode, request);
  Prompter::information(asking != nullptr ? asking : this, tr("Information"), text, QMessageBox::Ok);
}

void ConsoleView::processAuthenticateUserReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                               const std::string &request, common::Ercode majorErcode,
                                               common::Ercode minorErcode, const std::string &reply) {
  AbstractConsoleView::processAuthenticateUserReply(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
  const bool loggedOn = majorErcode == common::NoEr;
  if (loggedOn) {
    // A new session: no insert of an earlier one is looked for again.
    WriteReadBack::UnsettledInserts::session().clear();
    setTitle(QObject::tr("ConsoleViewWindowTitle"), QString::fromStdString(serverHost()));
    Settings settings;
    QDir::setSearchPaths(QStringLiteral("pictures"), settings.pictureDirectoryList());
    loadDictionary();
    m_pictureDirectoriesAction->setEnabled(true);
  } else {
    SessionRenewal::setUserName(QString());
  }
  for (QAction *action : sessionActions())
    action->setEnabled(loggedOn);
}

bool ConsoleView::logOff() {
  bool othersOpen = false;
  // A close may ask whether to save, and other windows may close and go while it waits (their
  // sessions end): each is held guarded, and one gone meanwhile is passed over.
  QList<QPointer<QWidget>> windows;
  for (QWidget *window : QApplication::topLevelWidgets())
    windows << window;
  for (const QPointer<QWidget> &guarded : qAsConst(windows)) {
    QWidget *const window = guarded.data();
    // A window already closed and waiting for its deletion is no longer open.
    if (window == nullptr || window == this || !window->isVisible())
      continue;
    switch (classify(window)) {
    case OpenWindow::Editing:
      window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
      window->raise();
      window->close();
      othersOpen = true;
      break;
    case OpenWindow::Browsing:
      window->close();
      othersOpen = true;
      break;
    case OpenWindow::Other:
      break;
    }
  }
  if (othersOpen)
    return false;
  if (registry()->userId() == 0)
    return true;

  // Ending the session does not ask to log on again: what the server refuses now stays refused.
  const SessionRenewal::Suppression noRenewal;
  AbstractConsoleView::logOff();
  setTitle(QObject::tr("ConsoleViewWindowTitle"), QString());
  m_pictureDirectoriesAction->setEnabled(false);
  for (QAction *action : sessionActions())
    action->setEnabled(false);
  saveDictionary();
  spellChecker()->load();
  emit deliverRequest(common::TerminateUserSession, common::NoOp, std::string());
  WriteReadBack::UnsettledInserts::session().clear();
  registry()->clear();
  cryptographer()->clearKey();
  SessionRenewal::setUserName(QString());
  // The console has no parent that would destroy it when the program ends: its geometry is
  // stored now, as its destructor would.
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
  QCoreApplication::quit();
  return true;
}

void ConsoleView::loadDictionary() {
  Hunspell *checker = spellChecker()->hunspell();
  const std::uint32_t userId = registry()->userId();
  if (checker == nullptr || userId == 0)
    return;

  SelectDictionaryReply reply;
  const bool read = checkedSelect(common::SelectDictionary, selectDictionaryWordsOf(userId), &reply) == common::NoEr;
  std::set<std::string> held;
  for (const Dictionary &row : reply.dictionary()) {
    checker->add(row.dictionary_word());
    held.insert(row.dictionary_word());
  }

  // Words in clear that earlier builds left in the settings store go unread.
  Settings settings;
  settings.remove(QLatin1String(LegacyDictionaryGroup));

  // Words an earlier log-off of this run could not store become personal entries again, so
  // that this session's log-off stores them; but one whose insert may have landed unseen is
  // stored again only once the server's words were read without it. Those that could not be
  // read wait for a later logon.
  const QStringList unstored = m_unstoredWords.take(unstoredWordsOwner(userId));
  QStringList unread;
  for (const QString &word : unstored) {
    const std::string utf8 = word.toUtf8().toStdString();
    checker->add(utf8);
    if (!read)
      unread << word;
    else if (held.count(utf8) == 0)
      spellChecker()->addDictionaryEntry(DictionaryEntry(utf8));
  }
  if (!unread.isEmpty())
    m_unstoredWords.insert(unstoredWordsOwner(userId), unread);
}

void ConsoleView::saveDictionary() {
  const std::uint32_t userId = registry()->userId();
  QStringList unstored;
  for (const DictionaryEntry &entry : spellChecker()->dictionaryEntries()) {
    InsertDictionaryRequest request;
    *request.mutable_dictionary() = entry.toDictionary();
    request.mutable_dictionary()->set_dictionary_user_id(userId);
    const DirectExchangeResult exchange = exchangeDirectly(common::InsertDictionary, common::NoOp, request);
    if (entry.word().empty())
      continue;  // stores nothing either way
    // Only a reply that was read and decrypted says what the server did; a word it refused
    // would be refused again at every log-off. A server that no longer knew the session (it
    // restarted) refused before it looked at the word: that word waits for a session it knows.
    const bool sessionUnknown = exchange.answered && exchange.majorErcode == common::ServiceBadSessionIdEr;
    if (exchange.answered && !sessionUnknown) {
      if (!exchange.succeeded())
        ACE_ERROR((LM_WARNING,
                   ACE_TEXT("%N:%l: a personal dictionary word was not stored: the server refused it (error codes "
                            "%d and %d); it is dropped\n"),
                   static_cast<int>(exchange.majorErcode), static_cast<int>(exchange.minorErcode)));
      continue;
    }
    // The program quits right after its log-off: the word, kept in memory only, goes with it.
    if (sessionUnknown)
      ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: a personal dictionary word was not stored: the server no longer knew "
                                      "the session; it is kept in memory only and is lost when the program quits "
                                      "after this log-off\n")));
    else if (exchange.requestSent)
      ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: a personal dictionary word may not have been stored: no readable reply "
                                      "came back, so the server may or may not hold it; the client's copy is kept in "
                                      "memory only and is lost when the program quits after this log-off\n")));
    else
      ACE_ERROR((LM_WARNING, ACE_TEXT("%N:%l: a personal dictionary word was not stored: it did not reach the "
                                      "server; it is kept in memory only and is lost when the program quits after "
                                      "this log-off\n")));
    unstored.append(QString::fromUtf8(entry.word().data(), static_cast<int>(entry.word().size())));
  }
  if (!unstored.isEmpty()) {
    // Beside the words that wait for a logon that can read the server's.
    QStringList &kept = m_unstoredWords[unstoredWordsOwner(userId)];
    kept += unstored;
    kept.removeDuplicates();
  }
  // The program quits after its log-off, and the words it keeps with it: the user is told which.
  const QStringList kept = m_unstoredWords.value(unstoredWordsOwner(userId));
  if (!kept.isEmpty())
    Prompter::warning(this, QObject::tr("ConsoleViewWindowTitle"),
                      tr("DictionaryWordsNotStoredWarning").arg(kept.join(QStringLiteral(", "))));
}

void ConsoleView::newUserGroupBrowser() {
  emit deliverRequest(common::OpenUserGroupBrowser, common::NoOp, std::string());
}

void ConsoleView::newMessageBrowser() { emit deliverRequest(common::OpenMessageBrowser, common::NoOp, std::string()); }

void ConsoleView::newDocumentBrowser() {
  emit deliverRequest(common::OpenDocumentBrowser, common::NoOp, std::string());
}

void ConsoleView::newWebBrowser() { emit deliverRequest(common::OpenWebBrowser, common::NoOp, std::string()); }

void ConsoleView::newFolderKeys() { emit deliverRequest(common::OpenFolderKeys, common::NoOp, std::string()); }

void ConsoleView::newDocumentKeys() { emit deliverRequest(common::OpenDocumentKeys, common::NoOp, std::string()); }

void ConsoleView::pictureDirectories() {
  Settings settings;
  PictureDirectoriesDialog dialog(this);
  QListWidget *list = dialog.directoryListWidget();
  const QString defaultDirectory = Settings::defaultPictureDirectory();
  // The default directory is always searched: shown first, but it cannot be changed.
  if (!defaultDirectory.isEmpty())
    (new QListWidgetItem(defaultDirectory, list))->setFlags(Qt::NoItemFlags);
  for (const QString &directory : settings.pictureDirectories())
    new QListWidgetItem(directory, list);

  if (Prompter::exec(dialog) == QDialog::Accepted) {
    QStringList directories;
    for (int row = 0; row < list->count(); ++row) {
      const QString directory = list->item(row)->text();
      if (directory != defaultDirectory)
        directories << directory;
    }
    settings.setPictureDirectories(directories);
  }
  QDir::setSearchPaths(QStringLiteral("pictures"), settings.pictureDirectoryList());
}

void ConsoleView::restoreDocument() {
  RestoreDocumentWizard wizard(this);
  if (Prompter::exec(wizard) != QDialog::Accepted)
    return;
  InsertDocumentRequest request;
  Document *document = request.mutable_document();
  document->set_document_id(wizard.documentId());
  document->set_document_user_id(registry()->userId());
  document->set_document_name(wizard.documentName().toUtf8().toStdString());
  document->set_document_folder_id(wizard.documentFolderId());
  document->set_sys_end(wizard.documentSysEnd().toUtf8().toStdString());
  std::string bytes;
  if (!serializeMessage(request, bytes))
    return;
  // The document may be current already: restored by an earlier try whose reply was lost, or
  // from elsewhere since the wizard listed it. The server's state is read first, and nothing is
  // sent when it holds the document; unread, the restore goes out, and the server refuses a
  // second one.
  if (isCurrent(*document).value_or(false)) {
    const QString title = QCoreApplication::translate("QWizard", "RestoreDocumentWizardTitle");
    const QString name = QString::fromStdString(document->document_name());
    Prompter::information(this, title, tr("RestoreDocumentAlreadyCurrentInformation").arg(name));
    return;
  }
  m_restoreOutcome = common::UnsetEr;
  const QPointer<ConsoleView> self(this);
  if (deliverOwnRequest(common::InsertDocument, common::RestoreDocument, bytes) || self.isNull())
    return;
  // No reply at all counts as a lost one: the request may have reached the server.
  reportFailedRestore(*document,
                      m_restoreOutcome == common::UnsetEr ? common::ServiceOutcomeUnknownEr : m_restoreOutcome);
}

void ConsoleView::reportFailedRestore(const Document &restored, common::Ercode failure) {
  if (failure == common::ServiceOutcomeUnknownEr) {
    tellRestored(restored);
    return;
  }
  const QString title = QCoreApplication::translate("QWizard", "RestoreDocumentWizardTitle");
  const QString name = QString::fromStdString(restored.document_name());
  Prompter::warning(this, title, tr("RestoreDocumentFailedWarning").arg(name, errorCodeText(failure)));
}

std::optional<bool> ConsoleView::isCurrent(const Document &restored, common::Ercode *readFailure) {
  SelectDocumentReply held;
  const DirectExchangeResult read = exchangeDirectly(common::SelectDocument, common::NoOp,
                                                     DocumentRequests::selectStoredBody(restored.document_id()));
  if (!read.parsedInto(&held)) {
    if (readFailure != nullptr)
      *readFailure = read.succeeded() ? common::ProtoParseFromStringEr : read.ercode();
    return std::nullopt;
  }
  return held.document_size() > 0;
}

void ConsoleView::tellRestored(const Document &restored) {
  const QString title = QCoreApplication::translate("QWizard", "RestoreDocumentWizardTitle");
  const QString name = QString::fromStdString(restored.document_name());
  // A restored document is current again under its own id: one read tells.
  common::Ercode readFailure = common::UnsetEr;
  const std::optional<bool> current = isCurrent(restored, &readFailure);
  if (!current)
    Prompter::warning(this, title, tr("RestoreDocumentOutcomeUnknownWarning").arg(name, errorCodeText(readFailure)));
  else if (*current)
    Prompter::information(this, title, tr("RestoreDocumentReplyLostButRestoredInformation").arg(name));
  else
    Prompter::warning(this, title, tr("RestoreDocumentReplyLostNotRestoredWarning").arg(name));
}

// The wizard does all its work itself: its result is not needed here.
void ConsoleView::resetPassword() {
  ResetPasswordWizard wizard(this);
  Prompter::exec(wizard);
}
