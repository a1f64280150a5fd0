// The document browser against the stand-in server over TLS: opened from the bus as the
// console opens it, it lists a new user's empty home folder and groups, creates folders and
// documents through its dialogs, copies and pastes, renames, and deletes, a non-empty folder
// being refused with the console's message.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "gui/bus/component.h"
#include "network/cryptographer.h"
#include "view/documentbrowserview.h"
#include "tests/testsupport/guitestsupport.h"
#include "model/itemdatarole.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QInputDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QSettings>
#include <QUuid>
#include <QtTest>

#include <memory>

namespace {

// A window on the bus that only sends: the logon, and the console's request for a browser.
class Sender : public Component {};

QAction *action(QWidget *window, const QString &text) {
  for (QAction *each : window->findChildren<QAction *>())
    if (each->text() == text && each->parent() == window)
      return each;
  return nullptr;
}

// Answers the next create dialog with a name and a description.
void nameTheNext(const QString &name, const QString &description) {
  Prompter::setNextDialog([=](QDialog &dialog) {
    const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
    edits[0]->setText(name);
    edits[1]->setText(description);
    return int(QDialog::Accepted);
  });
}

}  // namespace

class TestDocumentBrowserServer : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void ownFoldersAndDocuments();
  void homeGroupsAndMembers();

private:
  QString control(const QString &command) { return standin::control(m_ready, command); }
  // Adds a user and returns the id; the name and password go to the pointers.
  quint32 addUser(QString *name, QString *password);
  void logOn(const QString &name, const QString &password);
  DocumentBrowserView *openBrowser();
  void click(DocumentBrowserView *window, const QString &text);

  std::unique_ptr<TemporaryHome> m_home;
  QJsonObject m_ready;
  ApplicationComponent *m_app = nullptr;
  Sender *m_sender = nullptr;
};

void TestDocumentBrowserServer::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  Prompter::setScripted(true);
  m_ready = standin::readReadyAndTrustCa();
  QVERIFY2(!m_ready.isEmpty(), "the stand-in server's ready.json cannot be read");
  QSettings settings(qEnvironmentVariable("CLIENT_SETTINGS"), QSettings::IniFormat);
  QVERIFY(cryptographer()->loadDigestSuffixes(settings));
}

void TestDocumentBrowserServer::init() {
  Prompter::setScripted(true);
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  resetServerRequestState();
  setServerHost("localhost");
  QVERIFY(setServerPort(m_ready.value(QStringLiteral("port")).toInt()));
  m_app = new ApplicationComponent();
  m_sender = new Sender();
  QVERIFY(m_app->attachView(m_sender));
}

void TestDocumentBrowserServer::cleanup() {
  delete m_sender;
  delete m_app;
  deleteTopLevelWindows<AbstractViewWindow>();
}

quint32 TestDocumentBrowserServer::addUser(QString *name, QString *password) {
  const QString answer = standin::addUser(m_ready, QStringLiteral("browser-"), name, password);
  if (!answer.startsWith(QLatin1String("ok ")))
    qWarning("%s", qPrintable(answer));
  return answer.mid(3).toUInt();
}

void TestDocumentBrowserServer::logOn(const QString &name, const QString &password) {
  emit m_sender->deliverRequest(common::AuthenticateUser, common::NoOp, standin::logonRequest(name, password));
  QVERIFY(registry()->userId() != 0);
}

DocumentBrowserView *TestDocumentBrowserServer::openBrowser() {
  emit m_sender->deliverRequest(common::OpenDocumentBrowser, common::NoOp);
  for (QWidget *window : QApplication::topLevelWidgets())
    if (auto *browser = qobject_cast<DocumentBrowserView *>(window)) {
      QApplication::setActiveWindow(browser);
      return browser;
    }
  return nullptr;
}

void TestDocumentBrowserServer::click(DocumentBrowserView *window, const QString &text) {
  const QList<QListWidgetItem *> found = window->sidePane()->findItems(text, Qt::MatchExactly);
  QVERIFY2(!found.isEmpty(), qPrintable(text));
  window->sidePane()->setCurrentItem(found.first());
  emit window->sidePane()->itemClicked(found.first());
}

void TestDocumentBrowserServer::ownFoldersAndDocuments() {
  QString name, password;
  QVERIFY(addUser(&name, &password) != 0);
  logOn(name, password);
  DocumentBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  MainPaneListWidget *main = window->mainPane();

  click(window, QStringLiteral("HomeFolder"));
  QCOMPARE(main->count(), 0);

  nameTheNext(QStringLiteral(" Projects "), QStringLiteral("work"));
  action(window, QStringLiteral("NewFolder"))->trigger();
  nameTheNext(QStringLiteral("Plan"), QString());
  action(window, QStringLiteral("NewDocument"))->trigger();
  QCOMPARE(texts(*main), (QStringList{"Projects", "Plan"}));
  const Folder projects = qvariant_cast<Folder>(main->item(0)->data(FolderDataRole));
  QVERIFY(projects.folder_id() != 0);

  // Listed again from the server, the same two.
  click(window, QStringLiteral("HomeFolder"));
  QCOMPARE(texts(*main), (QStringList{"Projects", "Plan"}));

  // A document inside the folder, then back home.
  emit main->itemActivated(main->item(0));
  QCOMPARE(window->currentFolderId(), std::optional<std::uint32_t>(projects.folder_id()));
  nameTheNext(QStringLiteral("Inside"), QString());
  action(window, QStringLiteral("NewDocument"))->trigger();
  QCOMPARE(texts(*main), QStringList{"Inside"});
  click(window, QStringLiteral("HomeFolder"));

  // Copy and paste the top-level document.
  main->setCurrentItem(main->item(1));
  action(window, QStringLiteral("CopyItem"))->trigger();
  QVERIFY(action(window, QStringLiteral("PasteItem"))->isEnabled());
  action(window, QStringLiteral("PasteItem"))->trigger();
  QCOMPARE(main->count(), 3);
  QVERIFY(main->item(2)->text().startsWith(QLatin1String("Plan - Copy (")));

  // Rename the copy; the server keeps the name.
  main->setCurrentItem(main->item(2));
  Prompter::setNextDialog([](QDialog &dialog) {
    static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("Plan B"));
    return int(QDialog::Accepted);
  });
  action(window, QStringLiteral("RenameItem"))->trigger();
  click(window, QStringLiteral("HomeFolder"));
  QCOMPARE(texts(*main), (QStringList{"Projects", "Plan", "Plan B"}));

  // The folder holds a document: the server refuses, the console says so, the item stays.
  main->setCurrentItem(main->item(0));
  Prompter::setNextAnswer(QMessageBox::Ok);
  action(window, QStringLiteral("DeleteItem"))->trigger();
  QCOMPARE(main->count(), 3);
  QStringList said;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    said << prompt.text;
  QVERIFY2(said.contains(QStringLiteral("CannotDeleteNonEmptyFolder")), qPrintable(said.join('|')));

  // A document goes.
  main->setCurrentItem(main->item(2));
  Prompter::setNextAnswer(QMessageBox::Ok);
  action(window, QStringLiteral("DeleteItem"))->trigger();
  QCOMPARE(texts(*main), (QStringList{"Projects", "Plan"}));
  click(window, QStringLiteral("HomeFolder"));
  QCOMPARE(texts(*main), (QStringList{"Projects", "Plan"}));
}

void TestDocumentBrowserServer::homeGroupsAndMembers() {
  QString name, password, otherName, otherPassword;
  const quint32 me = addUser(&name, &password);
  const quint32 other = addUser(&otherName, &otherPassword);
  QVERIFY(me != 0 && other != 0);
  const QString group = QStringLiteral("Crew-%1").arg(me);
  QVERIFY(control(QStringLiteral("homegroup %1 Archer Alice %2").arg(me).arg(group)).startsWith("ok "));
  QVERIFY(control(QStringLiteral("homegroup %1 Brooks Bob %2").arg(other).arg(group)).startsWith("ok "));
  logOn(name, password);
  DocumentBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);

  click(window, QStringLiteral("HomeGroups"));
  QCOMPARE(texts(*window->mainPane()), QStringList{group});
  emit window->mainPane()->itemActivated(window->mainPane()->item(0));
  QCOMPARE(texts(*window->mainPane()), QStringList{"Brooks, Bob"});
  QCOMPARE(texts(*window->sidePane()), (QStringList{"HomeFolder", "HomeGroups", group}));
}

QTEST_MAIN(TestDocumentBrowserServer)
#include "tst_documentbrowserserver.moc"
