// The message browser against the stand-in server over TLS, opened from the console after a
// logon: folders and messages listed, a message created through the create-message dialog,
// moved by drop, edited permissions saved, and the deletions the server refuses, which the
// console reports. A folder created, renamed or deleted with its reply lost or refused leaves
// the server holding it once at most, and the window shows and says what the server holds.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "view/consoleview.h"
#include "tests/testsupport/guitestsupport.h"
#include "view/messagebrowserview.h"
#include "view/messageeditorview.h"
#include "view/messagereaderview.h"
#include "model/messageitemmodel.h"
#include "gui/lib/prompter.h"
#include "network/networksettings.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "gui/lib/settings.h"
#include "gui/lib/spellchecker.h"
#include "gui/widgets/textreader.h"
#include "tests/testsupport/standinserver.h"

#include "core/messagerequests.h"
#include "editor/texteditor.h"
#include "gui/dialog/directselect.h"
#include "tests/testsupport/faultbefore.h"

#include "deletemessagefolderrequest.pb.h"
#include "deletemessagerequest.pb.h"
#include "insertmessagerequest.pb.h"
#include "selectmessagefolderreply.pb.h"
#include "selectmessagereply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QJsonObject>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QStateMachine>
#include <QStatusBar>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

SpellChecker *spellChecker() { return ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance(); }

// The message as the server holds it now; an empty record when it has none.
vorn::Message storedMessage(std::uint32_t messageId) {
  vorn::SelectMessageReply reply;
  if (!directSelect(common::SelectMessage, selectStoredMessage(messageId), &reply) || reply.message_size() != 1)
    return vorn::Message();
  return reply.message(0);
}

// The ids of the user's messages with the subject, as the server holds them now.
QList<quint32> authoredWithSubject(std::uint32_t userId, const char *subject) {
  vorn::SelectMessageReply reply;
  QList<quint32> ids;
  if (directSelect(common::SelectMessage, selectAuthoredMessagesWhere(messagesAuthoredBy(userId)), &reply)) {
    for (const vorn::Message &each : reply.message()) {
      if (each.message_subject() == subject)
        ids << each.message_id();
    }
  }
  return ids;
}

// The names of the user's message folders as the server holds them, sorted; one line saying
// so when they cannot be read.
QStringList storedFolders(quint32 userId) {
  const std::string bytes =
      selectMessageFoldersWhere("message_folder_user_id = " + std::to_string(userId)).SerializeAsString();
  ServerRequest server(common::SelectMessageFolder, common::NoOp, bytes);
  SelectMessageFolderReply reply;
  if (!server.execute() || server.majorErcode() != common::NoEr || !reply.ParseFromString(server.reply()))
    return {QStringLiteral("the server could not be read")};
  QStringList names;
  for (const MessageFolder &folder : reply.message_folder())
    names << QString::fromStdString(folder.message_folder_name());
  names.sort();
  return names;
}

// The folders the side pane lists, sorted.
QStringList listedFolders(MessageBrowserView *window) {
  QStringList names;
  for (int row = 0; row < window->sidePane()->rootItem()->childCount(); ++row)
    names << window->sidePane()->rootItem()->child(row)->text(0);
  names.sort();
  return names;
}

}  // namespace

class TestMessageBrowserServer : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void foldersAndMessages();
  void refusedDeletions();
  void savedPermissionsComeBack();
  void receivedMessageIsFiledPerRecipient();
  void listingAgainstThePartLimit_data();
  void listingAgainstThePartLimit();
  void unopenedMarkAfterSettledSaves();
  void stalledNewMessageIsNoEarlierOne();
  void lostAndRefusedFolderWrites_data();
  void lostAndRefusedFolderWrites();
  void lostReadsTellNoReply_data();
  void lostReadsTellNoReply();
  void replyFoundByARetryIsListed();

private:
  void addUser(const QString &last, const QString &first, QString *name, QString *password, quint32 *id);
  void logOn(const QString &name, const QString &password);
  void logOnNewUser();
  MessageBrowserView *openBrowser();
  QAction *action(QWidget *window, const QString &text) const;
  void createMessage(MessageBrowserView *window, const QString &subject);
  void sendMessage(MessageBrowserView *window, quint32 authorId, quint32 readerId, const char *subject);
  QModelIndex rowOf(MessageBrowserView *window, const QString &subject) const;
  QModelIndex rowOf(MessageBrowserView *window, std::uint32_t messageId) const;
  vorn::Message recordOf(MessageBrowserView *window, const QString &subject) const;
  void click(MessageBrowserView *window, const QModelIndex &index);
  void dropOnFolder(MessageBrowserView *window, const vorn::Message &message, QTreeWidgetItem *target);

  std::unique_ptr<TemporaryHome> m_home;
  QTemporaryDir m_files;
  QTranslator m_translator;
  QJsonObject m_ready;
  ApplicationComponent *m_app = nullptr;
  ConsoleView *m_console = nullptr;
};

void TestMessageBrowserServer::initTestCase() {
  if (!standin::setUpProgram(m_home, m_translator, m_ready))
    return;
  QVERIFY(standin::useDictionary(m_files.path(), "1\nhello\n"));
}

void TestMessageBrowserServer::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  QVERIFY(standin::resetSession());
  QVERIFY(spellChecker()->load());
  m_app = new ApplicationComponent();
  m_console = nullptr;
  for (QWidget *window : QApplication::topLevelWidgets()) {
    if (auto *console = qobject_cast<ConsoleView *>(window))
      m_console = console;
  }
  QVERIFY(m_console != nullptr);
}

void TestMessageBrowserServer::cleanup() {
  setMaxPartBytes(0);
  setReadTimeout(0);
  deleteTopLevelWindows<AbstractViewWindow>();
  delete m_app;
  m_app = nullptr;
  Prompter::setScripted(false);
}

void TestMessageBrowserServer::addUser(const QString &last, const QString &first, QString *name, QString *password,
                                       quint32 *id) {
  const QString answer = standin::addUser(m_ready, QStringLiteral("messages-"), name, password);
  QVERIFY2(answer.startsWith(QLatin1String("ok ")), qPrintable(answer));
  *id = answer.mid(3).toUInt();
  const QString joined =
      standin::control(m_ready, QStringLiteral("homegroup %1 %2 %3 Readers").arg(*id).arg(last, first));
  QVERIFY2(joined.startsWith(QLatin1String("ok ")), qPrintable(joined));
}

void TestMessageBrowserServer::logOn(const QString &name, const QString &password) {
  standin::answerLogOnDialog(name, password, m_ready.value(QStringLiteral("port")).toInt());
  m_console->logOn();
}

void TestMessageBrowserServer::logOnNewUser() {
  QString name, password;
  quint32 id = 0;
  addUser(QStringLiteral("Able"), QStringLiteral("Ann"), &name, &password, &id);
  logOn(name, password);
  QCOMPARE(registry()->userId(), id);
}

QAction *TestMessageBrowserServer::action(QWidget *window, const QString &text) const {
  for (QAction *each : window->findChildren<QAction *>()) {
    if (each->text() == text)
      return each;
  }
  qFatal("no action %s", qPrintable(text));
  return nullptr;
}

// Opens a browser from the console's New menu and lists its Messages item.
MessageBrowserView *TestMessageBrowserServer::openBrowser() {
  const int before = windowsOf<MessageBrowserView>().size();
  action(m_console, QStringLiteral("Message Browser..."))->trigger();
  const QList<MessageBrowserView *> browsers = windowsOf<MessageBrowserView>();
  if (browsers.size() != before + 1)
    return nullptr;
  MessageBrowserView *window = browsers.last();
  // The action machine starts from the event loop.
  [window] { QTRY_VERIFY(window->actionMachine()->isRunning()); }();
  window->sidePane()->rootItem()->setSelected(true);
  return window;
}

// Sends the reader a message of the author's own (logged on, the window the author's), as the
// message editor window would.
void TestMessageBrowserServer::sendMessage(MessageBrowserView *window, quint32 authorId, quint32 readerId,
                                           const char *subject) {
  vorn::InsertMessageRequest insert;
  vorn::Message *sent = insert.mutable_message();
  sent->set_message_user_id(authorId);
  sent->set_message_message_folder_id(0);
  sent->set_message_parent_id(0);
  sent->set_message_parent_relation(vorn::Message::PARENT_RELATION_DEFAULT);
  sent->set_message_subject(subject);
  sent->set_message_body("<p>Hello</p>");
  sent->mutable_message_security_descriptor()->set_permissions(0x387);
  sent->mutable_message_security_descriptor()->set_active(1);
  MessageUser *to = insert.add_message_user();
  to->set_message_user_user_id(readerId);
  to->set_message_user_field(MessageUser::TO);
  emit window->deliverRequest(common::InsertMessage, common::NoOp, insert.SerializeAsString());
}

void TestMessageBrowserServer::createMessage(MessageBrowserView *window, const QString &subject) {
  Prompter::setNextDialog([subject](QDialog &dialog) {
    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("messageSubject")), subject);
    return int(QDialog::Accepted);
  });
  action(window, QStringLiteral("Message..."))->trigger();
}

QModelIndex TestMessageBrowserServer::rowOf(MessageBrowserView *window, const QString &subject) const {
  QAbstractItemModel *model = window->mainPane()->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    if (model->index(row, MessageItemModel::SubjectColumn).data().toString() == subject)
      return model->index(row, 0);
  }
  return QModelIndex();
}

QModelIndex TestMessageBrowserServer::rowOf(MessageBrowserView *window, std::uint32_t messageId) const {
  QAbstractItemModel *model = window->mainPane()->model();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex index = model->index(row, 0);
    if (window->mainPane()->storedMessageAt(window->mainPane()->proxyModel()->mapToSource(index)).message_id() ==
        messageId)
      return index;
  }
  return QModelIndex();
}

vorn::Message TestMessageBrowserServer::recordOf(MessageBrowserView *window, const QString &subject) const {
  return window->mainPane()->storedMessageAt(window->mainPane()->proxyModel()->mapToSource(rowOf(window, subject)));
}

void TestMessageBrowserServer::click(MessageBrowserView *window, const QModelIndex &index) {
  window->mainPane()->setCurrentIndex(index);
  emit window->mainPane()->clicked(index);
}

void TestMessageBrowserServer::dropOnFolder(MessageBrowserView *window, const vorn::Message &message,
                                            QTreeWidgetItem *target) {
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QMimeData mime;
  mime.setData(QStringLiteral("vorn/proto/Message"), QByteArray::fromStdString(message.SerializeAsString()));
  MessageBrowserSidePaneTreeWidget *side = window->sidePane();
  const QPoint at = side->visualItemRect(target).center();
  // The drag starts in the window's own message list.
  QVERIFY(side->dropMessage(window->mainPane(), &mime, at, Qt::MoveAction));
}

void TestMessageBrowserServer::foldersAndMessages() {
  logOnNewUser();
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  QCOMPARE(window->windowTitle(), QStringLiteral("Message Browser [localhost]"));
  QCOMPARE(window->mainPane()->model()->rowCount(), 0);

  Prompter::setNextText(QStringLiteral("Projects"));
  action(window, QStringLiteral("Message Folder..."))->trigger();
  QCOMPARE(window->sidePane()->rootItem()->childCount(), 1);
  QTreeWidgetItem *projects = window->sidePane()->rootItem()->child(0);
  QCOMPARE(projects->text(0), QStringLiteral("Projects"));

  // The new message is filed by the server, listed and opened in the message editor window.
  createMessage(window, QStringLiteral("Plans for May"));
  const vorn::Message created = recordOf(window, QStringLiteral("Plans for May"));
  QVERIFY(created.message_id() != 0);
  QCOMPARE(created.message_user_id(), registry()->userId());
  QCOMPARE(created.message_security_descriptor().permissions(), 0x387u);
  QCOMPARE(windowsOf<MessageEditorView>().size(), 1);

  // Listed again from the server: the message with its author's name.
  window->sidePane()->clearSelection();
  window->sidePane()->rootItem()->setSelected(true);
  QCOMPARE(window->mainPane()->model()->rowCount(), 1);
  QCOMPARE(window->sidePane()->rootItem()->childCount(), 1);
  const QModelIndex listed = rowOf(window, QStringLiteral("Plans for May"));
  QCOMPARE(listed.sibling(listed.row(), MessageItemModel::FromColumn).data().toString().trimmed(),
           QStringLiteral("Me"));

  // Moved into the folder: gone from the Messages list of folder 0, found in the folder. (The
  // listing made the folder items anew.)
  projects = window->sidePane()->rootItem()->child(0);
  click(window, rowOf(window, QStringLiteral("Plans for May")));
  dropOnFolder(window, recordOf(window, QStringLiteral("Plans for May")), projects);
  QVERIFY(!rowOf(window, QStringLiteral("Plans for May")).isValid());
  window->sidePane()->clearSelection();
  projects->setSelected(true);
  QCOMPARE(window->mainPane()->model()->rowCount(), 1);
  const std::uint32_t projectsId = projects->data(0, MessageFolderDataRole).value<MessageFolder>().message_folder_id();
  QCOMPARE(recordOf(window, QStringLiteral("Plans for May")).message_message_folder_id(), projectsId);

  // "Messages in no folder" leaves it out; all messages show it.
  Settings().setValue(QStringLiteral("MessageBrowser/Options/ActivationMode"), 1);
  window->sidePane()->clearSelection();
  window->sidePane()->rootItem()->setSelected(true);
  QCOMPARE(window->mainPane()->model()->rowCount(), 0);
  Settings().setValue(QStringLiteral("MessageBrowser/Options/ActivationMode"), 0);
  action(window, QStringLiteral("Refresh"))->trigger();
  QCOMPARE(window->mainPane()->model()->rowCount(), 1);

  // A renamed folder keeps its item.
  projects = window->sidePane()->messageFolderItem(projectsId);
  QVERIFY(projects != nullptr);
  Prompter::setNextText(QStringLiteral("Plans"));
  window->sidePane()->clearSelection();
  projects->setSelected(true);
  action(window, QStringLiteral("Edit Message Folder..."))->trigger();
  QCOMPARE(projects->text(0), QStringLiteral("Plans"));
}

void TestMessageBrowserServer::refusedDeletions() {
  logOnNewUser();
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  createMessage(window, QStringLiteral("First"));
  const vorn::Message first = recordOf(window, QStringLiteral("First"));
  QVERIFY(first.message_id() != 0);

  // A reply to it, sent as the message editor window would.
  vorn::InsertMessageRequest reply;
  *reply.mutable_message() = first;
  reply.mutable_message()->clear_message_id();
  reply.mutable_message()->set_message_subject("RE: First");
  reply.mutable_message()->set_message_parent_id(first.message_id());
  reply.mutable_message()->set_message_parent_relation(vorn::Message::PARENT_RELATION_REPLY);
  emit window->deliverRequest(common::InsertMessage, common::NoOp, reply.SerializeAsString());
  QVERIFY(rowOf(window, QStringLiteral("RE: First")).isValid());

  // The answered message cannot go: the console says why, the row stays.
  const int promptsBefore = Prompter::prompts().size();
  click(window, rowOf(window, QStringLiteral("First")));
  Prompter::setNextAnswer(QMessageBox::Ok);
  action(window, QStringLiteral("Delete Message..."))->trigger();
  QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), promptsBefore + 2);
  QCOMPARE(prompts.last().text, QStringLiteral("You cannot delete a referenced message."));
  QVERIFY(rowOf(window, QStringLiteral("First")).isValid());

  // The reply itself can go.
  click(window, rowOf(window, QStringLiteral("RE: First")));
  Prompter::setNextAnswer(QMessageBox::Ok);
  action(window, QStringLiteral("Delete Message..."))->trigger();
  QVERIFY(!rowOf(window, QStringLiteral("RE: First")).isValid());

  // A folder with a message in it cannot go either.
  Prompter::setNextText(QStringLiteral("Kept"));
  action(window, QStringLiteral("Message Folder..."))->trigger();
  QTreeWidgetItem *kept = window->sidePane()->rootItem()->child(0);
  QVERIFY(kept != nullptr);
  click(window, rowOf(window, QStringLiteral("First")));
  dropOnFolder(window, recordOf(window, QStringLiteral("First")), kept);
  window->sidePane()->clearSelection();
  kept->setSelected(true);
  Prompter::setNextAnswer(QMessageBox::Ok);
  action(window, QStringLiteral("Delete Message Folder..."))->trigger();
  prompts = Prompter::prompts();
  QCOMPARE(prompts.last().text, QStringLiteral("You cannot delete a non-empty message folder."));
  QCOMPARE(window->sidePane()->rootItem()->childCount(), 1);
  QCOMPARE(window->mainPane()->model()->rowCount(), 1);
}

void TestMessageBrowserServer::savedPermissionsComeBack() {
  logOnNewUser();
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  createMessage(window, QStringLiteral("Rights"));
  QAbstractItemModel *model = window->mainPane()->model();
  const QModelIndex row = rowOf(window, QStringLiteral("Rights"));
  const QModelIndex print = model->index(4, 0, model->index(0, 0, row));  // bit 6
  QVERIFY(model->setData(print, Qt::Checked, Qt::CheckStateRole));
  click(window, print);
  QVERIFY(action(window, QStringLiteral("Save"))->isEnabled());
  action(window, QStringLiteral("Save"))->trigger();
  QVERIFY(!action(window, QStringLiteral("Save All..."))->isEnabled());

  // Listed again from the server: the saved right and a modification time.
  window->sidePane()->clearSelection();
  window->sidePane()->rootItem()->setSelected(true);
  const vorn::Message listed = recordOf(window, QStringLiteral("Rights"));
  QCOMPARE(listed.message_security_descriptor().permissions(), 0x387u | (1u << 6));
  const QModelIndex again = rowOf(window, QStringLiteral("Rights"));
  QVERIFY(!again.sibling(again.row(), MessageItemModel::ModifiedColumn).data().toString().isEmpty());
}

void TestMessageBrowserServer::receivedMessageIsFiledPerRecipient() {
  QString authorName, authorPassword, readerName, readerPassword;
  quint32 authorId = 0, readerId = 0;
  addUser(QStringLiteral("Baker"), QStringLiteral("Bob"), &authorName, &authorPassword, &authorId);
  addUser(QStringLiteral("Cole"), QStringLiteral("Cy"), &readerName, &readerPassword, &readerId);

  // The author sends a message to the reader, as the message editor window would.
  logOn(authorName, authorPassword);
  QCOMPARE(registry()->userId(), authorId);
  MessageBrowserView *sender = openBrowser();
  QVERIFY(sender != nullptr);
  sendMessage(sender, authorId, readerId, "For you");
  QVERIFY(rowOf(sender, QStringLiteral("For you")).isValid());
  QVERIFY(!m_console->logOff());  // closes the windows first
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(m_console->logOff());

  // The reader sees it unopened, from its author, with rights that cannot be changed.
  logOn(readerName, readerPassword);
  QCOMPARE(registry()->userId(), readerId);
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  QModelIndex row = rowOf(window, QStringLiteral("For you"));
  QVERIFY(row.isValid());
  QCOMPARE(row.sibling(row.row(), MessageItemModel::FromColumn).data().toString(), QStringLiteral("Baker, Bob"));
  QVERIFY(qvariant_cast<QFont>(row.sibling(row.row(), MessageItemModel::ModifiedColumn).data(Qt::FontRole)).bold());
  QAbstractItemModel *model = window->mainPane()->model();
  QCOMPARE(model->flags(model->index(0, 0, model->index(0, 0, row))), Qt::ItemFlags());

  // Filed in the reader's own folder: the recipient's row moves, the message stays the author's.
  Prompter::setNextText(QStringLiteral("Letters"));
  action(window, QStringLiteral("Message Folder..."))->trigger();
  QTreeWidgetItem *letters = window->sidePane()->rootItem()->child(0);
  QVERIFY(letters != nullptr);
  const std::uint32_t lettersId = letters->data(0, MessageFolderDataRole).value<MessageFolder>().message_folder_id();
  click(window, row);
  dropOnFolder(window, recordOf(window, QStringLiteral("For you")), letters);
  QVERIFY(!rowOf(window, QStringLiteral("For you")).isValid());
  window->sidePane()->clearSelection();
  letters->setSelected(true);
  const vorn::Message filed = recordOf(window, QStringLiteral("For you"));
  QCOMPARE(filed.message_message_folder_id(), lettersId);
  QCOMPARE(filed.message_user_id(), authorId);

  // Opening it clears the reader's unopened mark and opens the message reader window.
  row = rowOf(window, QStringLiteral("For you"));
  click(window, row);
  click(window, row);
  QCOMPARE(windowsOf<MessageReaderView>().size(), 1);
  window->sidePane()->clearSelection();
  letters = window->sidePane()->messageFolderItem(lettersId);
  letters->setSelected(true);
  QCOMPARE(recordOf(window, QStringLiteral("For you")).message_properties() & 1u, 0u);
}

// Received messages whose bodies add up to 24 x 8 KiB = 192 KiB, listed under a part limit
// set in the settings: below their sum the listing fails and says why, above it every message
// is listed.
void TestMessageBrowserServer::listingAgainstThePartLimit_data() {
  QTest::addColumn<int>("limit");  // "NetworkSettings/MaxPartBytes"
  QTest::addColumn<bool>("listed");
  QTest::newRow("bodies past the limit") << 64 * 1024 << false;
  QTest::newRow("bodies within the limit") << 1024 * 1024 << true;
}

void TestMessageBrowserServer::listingAgainstThePartLimit() {
  QFETCH(int, limit);
  QFETCH(bool, listed);
  constexpr int Count = 24;
  QString authorName, authorPassword, readerName, readerPassword;
  quint32 authorId = 0, readerId = 0;
  addUser(QStringLiteral("Dunn"), QStringLiteral("Di"), &authorName, &authorPassword, &authorId);
  addUser(QStringLiteral("Eames"), QStringLiteral("Eve"), &readerName, &readerPassword, &readerId);
  const QString seeded =
      standin::control(m_ready, QStringLiteral("messages %1 %2 %3 8192").arg(authorId).arg(readerId).arg(Count));
  QVERIFY2(seeded.startsWith(QLatin1String("ok ")), qPrintable(seeded));

  QSettings().setValue(QStringLiteral("NetworkSettings/MaxPartBytes"), limit);
  loadNetworkSettings(QSettings());
  QCOMPARE(maxPartBytes(), std::uint32_t(limit));
  logOn(readerName, readerPassword);
  QCOMPARE(registry()->userId(), readerId);
  const int promptsBefore = Prompter::prompts().size();
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);

  const QList<Prompter::Prompt> prompts = Prompter::prompts().mid(promptsBefore);
  if (listed) {
    QCOMPARE(window->mainPane()->model()->rowCount(), Count);
    QVERIFY(prompts.isEmpty());
  } else {
    QCOMPARE(window->mainPane()->model()->rowCount(), 0);
    QCOMPARE(prompts.size(), 1);
    QCOMPARE(prompts.first().text, QStringLiteral("The messages could not be listed: the server's reply is larger "
                                                  "than the part limit (NetworkSettings/MaxPartBytes)."));
  }
}

// The editor saves a new subject and body, each reply lost after the server took it and
// settled by reading back; the browser listed the message before, with its unopened mark.
// Its copy follows the saves, and opening the message from it clears the mark on the server
// and changes nothing else there.
void TestMessageBrowserServer::unopenedMarkAfterSettledSaves() {
  logOnNewUser();
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  createMessage(window, QStringLiteral("Draft"));
  const vorn::Message listed = recordOf(window, QStringLiteral("Draft"));
  QVERIFY(listed.message_id() != 0);
  QCOMPARE(listed.message_properties() & 1u, 1u);
  QCOMPARE(windowsOf<MessageEditorView>().size(), 1);
  MessageEditorView *editor = windowsOf<MessageEditorView>().first();

  QCOMPARE(standin::control(m_ready, QStringLiteral("fault close-after-header")), QStringLiteral("ok"));
  Prompter::setNextText(QStringLiteral("Final plan"));
  editor->findChild<QPushButton *>(QStringLiteral("subjectButton"))->click();
  auto *text = editor->findChild<MessageEditor *>();
  QVERIFY(text != nullptr);
  text->setFocus();
  QTest::keyClicks(text, QStringLiteral("See you on Monday"));
  QCOMPARE(standin::control(m_ready, QStringLiteral("fault close-after-header")), QStringLiteral("ok"));
  editor->saveMessage();
  QVERIFY2(warningTexts().isEmpty(), qPrintable(warningTexts().join(QLatin1Char('\n'))));
  QCOMPARE(storedMessage(listed.message_id()).message_subject(), std::string("Final plan"));

  // Opened from the browser: a click shows it, the next one opens it.
  QVERIFY(rowOf(window, listed.message_id()).isValid());
  click(window, rowOf(window, listed.message_id()));
  click(window, rowOf(window, listed.message_id()));
  const vorn::Message held = storedMessage(listed.message_id());
  QCOMPARE(held.message_subject(), std::string("Final plan"));
  QVERIFY2(QString::fromStdString(held.message_body()).contains(QStringLiteral("See you on Monday")),
           held.message_body().c_str());
  QCOMPARE(held.message_properties() & 1u, 0u);
  QCOMPARE(held.message_security_descriptor().permissions(), listed.message_security_descriptor().permissions());

  // The browser's row shows what the server holds.
  const QModelIndex row = rowOf(window, listed.message_id());
  QCOMPARE(row.sibling(row.row(), MessageItemModel::SubjectColumn).data().toString(), QStringLiteral("Final plan"));
  QCOMPARE(recordOf(window, QStringLiteral("Final plan")).message_body(), held.message_body());
}

// A New Message whose insert the server took but never acted on (it stalls; the client gives
// up first) with the subject of a message the user wrote before: the read-back does not take
// the earlier message for the new one. The window says the message was not created, and the
// server holds the earlier one alone.
void TestMessageBrowserServer::stalledNewMessageIsNoEarlierOne() {
  logOnNewUser();
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  createMessage(window, QStringLiteral("Minutes"));
  const std::uint32_t earlier = recordOf(window, QStringLiteral("Minutes")).message_id();
  QVERIFY(earlier != 0);
  deleteTopLevelWindows<MessageEditorView>();

  auto *exchange = new FaultBefore(m_ready, common::InsertMessage, QStringLiteral("stall"));
  m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(exchange));
  setReadTimeout(1000);
  // The dialog opens again after the failure; the second time it is cancelled.
  Prompter::setNextDialog([](QDialog &dialog) {
    QTest::keyClicks(dialog.findChild<QLineEdit *>(QStringLiteral("messageSubject")), QStringLiteral("Minutes"));
    return int(QDialog::Accepted);
  });
  Prompter::setNextDialog([](QDialog &) { return int(QDialog::Rejected); });
  action(window, QStringLiteral("Message..."))->trigger();
  setReadTimeout(0);
  QVERIFY(exchange->queued());
  m_app->serverComponent()->setExchange(nullptr);

  QVERIFY(windowsOf<MessageEditorView>().isEmpty());
  QCOMPARE(warningTexts(), QStringList{QStringLiteral(
                               "The new message has not been created: no reply was received from the server, and it "
                               "holds no such message. Your subject and choices are kept: try again or cancel.")});
  QCOMPARE(authoredWithSubject(registry()->userId(), "Minutes"), QList<quint32>{earlier});
}

// A new, renamed or deleted message folder, and a message deleted, moved into the folder, its
// permissions saved or discarded in its editor, with its reply lost after the server acted,
// with that reply and the read back lost too, with no reply while the server held the request
// and never acted on it (the read time-out), and refused (the message deleted elsewhere first;
// a discard also by a server that forgot the session, the logon asked for declined). The server
// holds the write once at most; a lost reply is read back and told, the window shows what the
// server holds, and a retry of a new folder or message whose outcome was left unknown makes no
// second one, even from a browser opened afterwards.
void TestMessageBrowserServer::lostAndRefusedFolderWrites_data() {
  QTest::addColumn<QString>("write");
  // "lost", "lost and unread", "stalled", "refused" or "session refused"; an insert's "lost and
  // unread" retried "in a new browser"; a discard's "lost, the browser's read lost".
  QTest::addColumn<QString>("fault");
  QTest::addColumn<QStringList>("after");

  const struct {
    const char *write;
    QStringList done;
    QStringList refused;
  } writes[] = {
      {"new", {"Box", "LostFolder"}, {"Box"}}, {"rename", {"Renamed"}, {}},        {"delete", {}, {}},
      {"delete message", {"Box"}, {"Box"}},    {"move message", {"Box"}, {"Box"}}, {"save message", {"Box"}, {"Box"}},
      {"discard message", {"Box"}, {"Box"}},
  };
  for (const auto &each : writes) {
    QTest::addRow("%s, reply lost", each.write) << each.write << "lost" << each.done;
    QTest::addRow("%s, reply and read back lost", each.write) << each.write << "lost and unread" << each.done;
    QTest::addRow("%s, no reply and not carried out", each.write) << each.write << "stalled" << QStringList{"Box"};
    QTest::addRow("%s, refused", each.write) << each.write << "refused" << each.refused;
  }
  // The browser reads a lost discard back too: its read lost, the editor's read finds the
  // message gone, and the browser follows the editor.
  QTest::newRow("discard message, reply lost, the browser's read back lost")
      << "discard message"
      << "lost, the browser's read lost" << QStringList{"Box"};
  QTest::newRow("discard message, the session forgotten and the logon declined")
      << "discard message"
      << "session refused" << QStringList{"Box"};
  QTest::newRow("new, reply and read back lost, retried in a new browser")
      << "new"
      << "lost and unread, retried in a new browser" << QStringList{"Box", "LostFolder"};
  QTest::newRow("new message, reply and read back lost, cancelled, made again in a new browser")
      << "new message"
      << "lost and unread, retried in a new browser" << QStringList{"Box"};
}

void TestMessageBrowserServer::lostAndRefusedFolderWrites() {
  QFETCH(QString, write);
  QFETCH(QString, fault);
  QFETCH(QStringList, after);

  QString name, password;
  quint32 me = 0;
  addUser(QStringLiteral("Able"), QStringLiteral("Ann"), &name, &password, &me);
  logOn(name, password);
  QCOMPARE(registry()->userId(), me);
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  Prompter::setNextText(QStringLiteral("Box"));
  action(window, QStringLiteral("Message Folder..."))->trigger();
  QCOMPARE(listedFolders(window), QStringList{"Box"});
  QTreeWidgetItem *box = window->sidePane()->rootItem()->child(0);
  const std::uint32_t boxId = box->data(0, MessageFolderDataRole).value<MessageFolder>().message_folder_id();
  // A message of the user's own, in no folder, listed under Messages; its editor stays open
  // when the write is its Discard.
  const bool newMessage = write == "new message";
  const bool discard = write == "discard message";
  const bool onMessage = write.endsWith(QLatin1String(" message")) && !newMessage;
  std::uint32_t noteId = 0;
  QPointer<MessageEditorView> editor;
  if (onMessage) {
    createMessage(window, QStringLiteral("Note"));
    if (discard)
      editor = windowsOf<MessageEditorView>().value(0);
    else
      deleteTopLevelWindows<MessageEditorView>();
    noteId = recordOf(window, QStringLiteral("Note")).message_id();
    QVERIFY(noteId != 0);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
  }

  // The permissions the server holds before a save of changed ones.
  const std::uint32_t permissionsBefore =
      onMessage ? storedMessage(noteId).message_security_descriptor().permissions() : 0;
  const bool insert = write == "new" || newMessage;
  if (fault == "refused" && onMessage) {
    // The message is gone behind the window's back.
    vorn::DeleteMessageRequest gone;
    gone.mutable_message()->set_message_id(noteId);
    ServerRequest server(common::DeleteMessage, common::NoOp, gone.SerializeAsString());
    QVERIFY(server.execute() && server.majorErcode() == common::NoEr);
  } else if (fault == "refused" && !insert) {
    // The folder is gone behind the window's back.
    DeleteMessageFolderRequest gone;
    gone.mutable_message_folder()->set_message_folder_id(boxId);
    const std::string bytes = gone.SerializeAsString();
    ServerRequest server(common::DeleteMessageFolder, common::NoOp, bytes);
    QVERIFY(server.execute() && server.majorErcode() == common::NoEr);
  }
  // The faults meet the write and the read back, once the folder's selection has listed its
  // messages; a new folder reads the highest id before it goes out, and that read passes.
  bool queued = fault == "refused";
  const auto queueFaults = [&] {
    if (queued)
      return;
    queued = true;
    if (fault == "session refused") {
      // The server restarts; the logon it asks for is declined.
      QVERIFY(standin::control(m_ready, QStringLiteral("forgetsessions")).startsWith(QLatin1String("ok ")));
      Prompter::setNextDialog([](QDialog &) { return int(QDialog::Rejected); });
      return;
    }
    const bool stalled = fault == "stalled";
    // A discard is read back by the editor and by the browser that lists the message.
    const bool twoReads = discard && fault == "lost and unread";
    const QStringList faults = QStringList{insert ? "none" : QString(), stalled ? "stall" : "close-after-header",
                                           fault == "lost" || stalled ? QString() : "close-after-header",
                                           twoReads ? "close-after-header" : QString()};
    for (const QString &each : faults)
      if (!each.isEmpty())
        QCOMPARE(standin::control(m_ready, QStringLiteral("fault ") + each), QStringLiteral("ok"));
  };
  const auto act = [&] {
    if (newMessage) {
      queueFaults();
      createMessage(window, QStringLiteral("Minutes"));
      return;
    }
    if (insert) {
      queueFaults();
      // A blank name is the server's to refuse.
      Prompter::setNextText(fault == "refused" ? QStringLiteral(" ") : QStringLiteral("LostFolder"));
      action(window, QStringLiteral("Message Folder..."))->trigger();
      return;
    }
    if (onMessage) {
      click(window, rowOf(window, noteId));
      const vorn::Message listed = recordOf(window, QStringLiteral("Note"));
      if (write == "save message") {
        // The fifth permission turned over, then saved.
        QAbstractItemModel *model = window->mainPane()->model();
        const QModelIndex check = model->index(4, 0, model->index(0, 0, rowOf(window, noteId)));
        const bool checked = model->data(check, Qt::CheckStateRole).toInt() == Qt::Checked;
        QVERIFY(model->setData(check, checked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole));
        click(window, check);
      }
      queueFaults();
      if (write == "move message") {
        dropOnFolder(window, listed, window->sidePane()->messageFolderItem(boxId));
      } else if (discard) {
        editor->findChild<QPushButton *>(QStringLiteral("discardButton"))->click();
      } else if (write == "save message") {
        action(window, QStringLiteral("Save"))->trigger();
      } else {
        Prompter::setNextAnswer(QMessageBox::Ok);
        action(window, QStringLiteral("Delete Message..."))->trigger();
      }
      return;
    }
    window->sidePane()->clearSelection();
    box->setSelected(true);
    queueFaults();
    if (write == "rename") {
      Prompter::setNextText(QStringLiteral("Renamed"));
      action(window, QStringLiteral("Edit Message Folder..."))->trigger();
    } else {
      Prompter::setNextAnswer(QMessageBox::Ok);
      action(window, QStringLiteral("Delete Message Folder..."))->trigger();
    }
  };
  if (fault == "stalled")
    setReadTimeout(1000);
  act();
  setReadTimeout(0);
  const QStringList told = warningTexts();
  const QString status = window->statusBar()->currentMessage();

  if (fault == "stalled") {
    // Read back, the server holds nothing of it: said so, and the folders stay as they were.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QLatin1String("reading back shows")), qPrintable(told[0]));
    QCOMPARE(listedFolders(window), storedFolders(me));
  } else if (fault == "refused") {
    QCOMPARE(told.size(), 1);
    QVERIFY2((told[0].contains(QLatin1String("has not been")) || told[0].contains(QLatin1String("have not been"))) &&
                 !told[0].contains(QLatin1String("may have")),
             qPrintable(told[0]));
  } else if (fault == "session refused") {
    QCOMPARE(told,
             QStringList{QStringLiteral("The message \"Note\" has not been deleted: service bad session id error.")});
    // Logged on anew, the server is read.
    logOn(name, password);
    QCOMPARE(registry()->userId(), me);
  } else if (fault.startsWith(QLatin1String("lost,"))) {
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
  } else if (fault == "lost") {
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
    // A discarded message's editor closes as after the reply; the browser follows in silence.
    if (!discard)
      QVERIFY2(status.contains(QLatin1String("the server's reply was lost")), qPrintable(status));
    QCOMPARE(listedFolders(window), storedFolders(me));
  } else {
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QLatin1String("may have been")) &&
                 told[0].contains(newMessage ? QLatin1String("reading your messages back failed")
                                             : QLatin1String("reading back failed")),
             qPrintable(told[0]));
    if (fault.endsWith(QLatin1String("in a new browser"))) {
      // The earlier try is the session's: made again from a browser opened afterwards, it is
      // looked for first, found and shown, and not made twice.
      deleteTopLevelWindows<MessageEditorView>();
      window->close();
      delete window;
      window = openBrowser();
      QVERIFY(window != nullptr);
      act();
      QCOMPARE(warningTexts(), told);
      if (newMessage) {
        const QList<quint32> made = authoredWithSubject(me, "Minutes");
        QCOMPARE(made.size(), 1);
        const QList<MessageEditorView *> editors = windowsOf<MessageEditorView>();
        QCOMPARE(editors.size(), 1);
        QCOMPARE(editors.first()->message().message_id(), made.first());
      } else {
        QVERIFY2(window->statusBar()->currentMessage().contains(QLatin1String("the server's reply was lost")),
                 qPrintable(window->statusBar()->currentMessage()));
        QCOMPARE(listedFolders(window), storedFolders(me));
      }
    } else if (insert) {
      // Tried again, the earlier try is read for first: found, listed, and not made twice.
      act();
      QCOMPARE(warningTexts(), told);
      QVERIFY2(window->statusBar()->currentMessage().contains(QLatin1String("the server's reply was lost")),
               qPrintable(window->statusBar()->currentMessage()));
      QCOMPARE(listedFolders(window), storedFolders(me));
    }
  }
  QCOMPARE(storedFolders(me), after);
  // The editor closes once its Discard is known to have deleted the message; it stays after
  // any other outcome, and said why.
  const bool knownCarriedOut = fault == "lost" || fault.startsWith(QLatin1String("lost,"));
  if (discard)
    QCOMPARE(!editor.isNull() && editor->isVisible(), !knownCarriedOut);
  if (onMessage) {
    // Carried out when the reply was lost after the server acted; the list of the messages in
    // no folder shows the message while the server holds it there.
    const vorn::Message held = storedMessage(noteId);
    const bool carriedOut = fault.startsWith(QLatin1String("lost"));
    if (write == "move message" && fault != "refused")
      QCOMPARE(held.message_message_folder_id(), carriedOut ? boxId : 0u);
    else if (write == "save message" && fault != "refused")
      QCOMPARE(held.message_security_descriptor().permissions() != permissionsBefore, carriedOut);
    else
      QCOMPARE(held.message_id(), carriedOut || fault == "refused" ? 0u : noteId);
    if (knownCarriedOut || fault == "stalled")
      QCOMPARE(rowOf(window, noteId).isValid(), held.message_id() != 0 && held.message_message_folder_id() == 0);
  }
}

void TestMessageBrowserServer::lostReadsTellNoReply_data() {
  QTest::addColumn<QString>("read");  // "listing" or "recipients"
  QTest::newRow("a listing") << "listing";
  QTest::newRow("the recipients of a preview") << "recipients";
}

// A select whose reply is lost after the server read it carried nothing out: it is told as a
// reply that never came, never as a request the server may have carried out.
void TestMessageBrowserServer::lostReadsTellNoReply() {
  QFETCH(QString, read);
  logOnNewUser();
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  createMessage(window, QStringLiteral("Note"));
  deleteTopLevelWindows<MessageEditorView>();
  const std::uint32_t noteId = recordOf(window, QStringLiteral("Note")).message_id();
  QVERIFY(noteId != 0);

  if (read == QLatin1String("listing")) {
    // The cut meets the select of the messages (the folders are listed first).
    auto *exchange = new FaultBefore(m_ready, common::SelectMessage, QStringLiteral("close-after-header"));
    m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(exchange));
    window->sidePane()->clearSelection();
    window->sidePane()->rootItem()->setSelected(true);
    QVERIFY(exchange->queued());
    m_app->serverComponent()->setExchange(nullptr);
    QCOMPARE(warningTexts(),
             QStringList{QStringLiteral("The messages could not be listed: no reply was received from the server.")});
  } else {
    // The cut meets the look-up of the recipients, the first exchange of the preview.
    QCOMPARE(standin::control(m_ready, QStringLiteral("fault close-after-header")), QStringLiteral("ok"));
    click(window, rowOf(window, noteId));
    const QString page = window->reader()->toPlainText();
    QVERIFY2(page.contains(QStringLiteral("To: could not be read: no reply was received from the server")) &&
                 !page.contains(QStringLiteral("may have")),
             qPrintable(page));
    QVERIFY2(warningTexts().isEmpty(), qPrintable(warningTexts().join(QLatin1Char('\n'))));
  }
}

// A reply whose insert reply and read back were both lost, answered again from a reader opened
// anew: the reply the server stored is found, opened, and listed by the browser already open, as
// the lost reply would have had it.
void TestMessageBrowserServer::replyFoundByARetryIsListed() {
  QString authorName, authorPassword, readerName, readerPassword;
  quint32 authorId = 0, readerId = 0;
  addUser(QStringLiteral("Baker"), QStringLiteral("Bob"), &authorName, &authorPassword, &authorId);
  addUser(QStringLiteral("Cole"), QStringLiteral("Cy"), &readerName, &readerPassword, &readerId);
  // The author sends a message to the reader.
  logOn(authorName, authorPassword);
  MessageBrowserView *sender = openBrowser();
  QVERIFY(sender != nullptr);
  sendMessage(sender, authorId, readerId, "Question");
  QVERIFY(!m_console->logOff());  // closes the windows first
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(m_console->logOff());

  logOn(readerName, readerPassword);
  QCOMPARE(registry()->userId(), readerId);
  MessageBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  const auto openReader = [&] {
    const QModelIndex row = rowOf(window, QStringLiteral("Question"));
    click(window, row);
    click(window, row);
    return QPointer<MessageReaderView>(windowsOf<MessageReaderView>().value(0));
  };
  QPointer<MessageReaderView> reader = openReader();
  QVERIFY(reader != nullptr);

  // The reader reads the user's highest message id first: the cuts meet the insert and the read
  // back after it.
  const QString cut = QStringLiteral("close-after-header");
  auto *exchange = new FaultBefore(m_ready, common::InsertMessage, QStringList{cut, cut});
  m_app->serverComponent()->setExchange(std::unique_ptr<ServerExchange>(exchange));
  reader->replyToButton()->click();
  QVERIFY(exchange->queued());
  m_app->serverComponent()->setExchange(nullptr);
  QCOMPARE(warningTexts().size(), 1);
  QVERIFY(!rowOf(window, QStringLiteral("RE: Question")).isValid());

  reader->close();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  deleteTopLevelWindows<MessageReaderView>();
  reader = openReader();
  QVERIFY(reader != nullptr);
  reader->replyToButton()->click();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(reader.isNull());
  QCOMPARE(warningTexts().size(), 1);
  QCOMPARE(windowsOf<MessageEditorView>().size(), 1);
  QVERIFY(rowOf(window, QStringLiteral("RE: Question")).isValid());
}

QTEST_MAIN(TestMessageBrowserServer)
#include "tst_messagebrowserserver.moc"
