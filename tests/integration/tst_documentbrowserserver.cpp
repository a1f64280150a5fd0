// The document browser against the stand-in server over TLS: opened from the bus as the
// console opens it, it lists a new user's empty home folder and groups, creates folders and
// documents through its dialogs, copies and pastes, renames, and deletes, a non-empty folder
// being refused with the console's message. Each of its writes, with its reply lost or refused,
// leaves the server holding it once at most, and the window shows and says what it holds.
//
// Environment (set by ctest): DEVSERVER_STATE, the server's state folder holding
// ready.json; CLIENT_SETTINGS, the settings file whose digest suffixes the server shares.

#include "application/applicationcomponent.h"
#include "gui/bus/component.h"
#include "network/cryptographer.h"
#include "view/documentbrowserview.h"
#include "view/documenteditorview.h"
#include "tests/testsupport/guitestsupport.h"
#include "model/itemdatarole.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "network/networksettings.h"
#include "network/serverrequest.h"
#include "tests/testsupport/standinserver.h"
#include "core/documentrequests.h"

#include "deletedocumentrequest.pb.h"
#include "deletefolderrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectfolderreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QInputDialog>
#include <QJsonObject>
#include <QLineEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QTranslator>
#include <QUuid>
#include <QtTest>

#include <map>
#include <memory>
#include <optional>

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

// One exchange of the test's own with the server, past the bus and the window: the reply's
// bytes, or nothing when it was refused or lost.
std::optional<std::string> direct(common::Opcode opcode, const google::protobuf::MessageLite &request) {
  // The exchange keeps a reference to the bytes: they must outlive it.
  const std::string bytes = request.SerializeAsString();
  ServerRequest server(opcode, common::NoOp, bytes);
  if (!server.execute() || server.majorErcode() != common::NoEr)
    return std::nullopt;
  return server.reply();
}

// A pasted copy's name without the time it was made at.
QString withoutCopyTime(QString name) {
  const int copy = name.indexOf(QLatin1String(" - Copy ("));
  if (copy >= 0)
    name.truncate(copy + 7);
  return name;
}

// The main pane's items by name, copies without their times, sorted.
QStringList listed(const QListWidget &pane) {
  QStringList names;
  for (const QString &text : texts(pane))
    names << withoutCopyTime(text);
  names.sort();
  return names;
}

// Makes a new record in the browser's folder as a user does: "new folder" and "new document"
// named Lost..., anything else the paste of the item copied before.
void createItem(QWidget *window, const QString &write) {
  if (write == "new folder") {
    nameTheNext(QStringLiteral("LostFolder"), QString());
    action(window, QStringLiteral("NewFolder"))->trigger();
  } else if (write == "new document") {
    nameTheNext(QStringLiteral("LostDocument"), QString());
    action(window, QStringLiteral("NewDocument"))->trigger();
  } else {
    action(window, QStringLiteral("PasteItem"))->trigger();
  }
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
  void lostAndRefusedWrites_data();
  void lostAndRefusedWrites();
  void settledInsertIsForgotten_data();
  void settledInsertIsForgotten();
  void openingThatFailsIsTold_data();
  void openingThatFailsIsTold();

private:
  QString control(const QString &command) { return standin::control(m_ready, command); }
  // Adds a user and returns the id; the name and password go to the pointers.
  quint32 addUser(QString *name, QString *password);
  // Adds a user with a folder and a document at home; the folder's id, 0 when either failed.
  quint32 addUserWithFolderAndDocument(QString *name, QString *password, quint32 *user);
  void logOn(const QString &name, const QString &password);
  DocumentBrowserView *openBrowser();
  void click(DocumentBrowserView *window, const QString &text);
  // What the logged-on user holds on the server, sorted: each folder as "NAME/", each document
  // as "FOLDER/NAME" ("/NAME" at home), copies without their times.
  QStringList stored(quint32 userId) const;
  // The names the server lists in the user's home folder, sorted as listed() sorts a pane.
  QStringList storedAtHome(quint32 userId) const;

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

quint32 TestDocumentBrowserServer::addUserWithFolderAndDocument(QString *name, QString *password, quint32 *user) {
  *user = addUser(name, password);
  if (*user == 0)
    return 0;
  const QString folders = control(QStringLiteral("folders %1 0 1").arg(*user));
  if (!folders.startsWith(QLatin1String("ok ")) ||
      !control(QStringLiteral("documents %1 0 1").arg(*user)).startsWith(QLatin1String("ok "))) {
    qWarning("%s", qPrintable(folders));
    return 0;
  }
  return folders.split(QLatin1Char(' ')).value(1).toUInt();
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

QStringList TestDocumentBrowserServer::stored(quint32 userId) const {
  SelectFolderRequest folders = DocumentRequests::selectFoldersOfFolder(userId, 0);
  folders.mutable_sql_clauses()->set_where_clause(0, "folder_user_id = " + std::to_string(userId));
  SelectDocumentRequest documents = DocumentRequests::selectDocumentsOfFolder(userId, 0);
  documents.mutable_sql_clauses()->set_where_clause(0, "document_user_id = " + std::to_string(userId));
  const std::optional<std::string> folderBytes = direct(common::SelectFolder, folders);
  const std::optional<std::string> documentBytes = direct(common::SelectDocument, documents);
  SelectFolderReply folderRows;
  SelectDocumentReply documentRows;
  if (!folderBytes || !documentBytes || !folderRows.ParseFromString(*folderBytes) ||
      !documentRows.ParseFromString(*documentBytes))
    return {QStringLiteral("the server could not be read")};
  std::map<std::uint32_t, QString> folderNames{{0, QString()}};
  QStringList names;
  for (const Folder &folder : folderRows.folder()) {
    folderNames[folder.folder_id()] = QString::fromStdString(folder.folder_name());
    names << QString::fromStdString(folder.folder_name()) + QLatin1Char('/');
  }
  for (const Document &document : documentRows.document())
    names << folderNames[document.document_folder_id()] + QLatin1Char('/') +
                 withoutCopyTime(QString::fromStdString(document.document_name()));
  names.sort();
  return names;
}

QStringList TestDocumentBrowserServer::storedAtHome(quint32 userId) const {
  QStringList names;
  for (const QString &each : stored(userId))
    if (each.startsWith(QLatin1Char('/')))
      names << each.mid(1);
    else if (each.endsWith(QLatin1Char('/')) && each.count(QLatin1Char('/')) == 1)
      names << each.chopped(1);
  names.sort();
  return names;
}

// Each write of the window with its reply lost after the server acted, with that reply and
// the read back lost too, with no reply while the server held the request and never acted on
// it (the read time-out), and refused (its record deleted behind the window's back first).
// The server holds the write once at most: a lost reply is read back, never told as nothing
// nor as a refusal, and a retry after an unsettled insert makes no second record, whether it
// comes while the read still fails or from a browser opened afterwards; the window lists what
// the server holds when it could tell.
void TestDocumentBrowserServer::lostAndRefusedWrites_data() {
  QTest::addColumn<QString>("write");
  // "lost", "lost and unread", "stalled" or "refused"; an insert's "lost and unread" retried
  // "while unread" or "in a new browser".
  QTest::addColumn<QString>("fault");
  QTest::addColumn<QStringList>("after");
  QTest::addColumn<QString>("named");  // how the refusal names the item

  const QStringList folder{"Folder 1/"};
  const QStringList document{"/Document 1"};
  const struct {
    const char *write;
    QStringList done;     // what the server holds once the write was carried out
    QStringList refused;  // once it was refused
    const char *named;
  } writes[] = {
      {"new folder", {"/Document 1", "Folder 1/", "LostFolder/"}, document, "LostFolder"},
      {"new document", {"/Document 1", "/LostDocument", "Folder 1/"}, document, "LostDocument"},
      {"paste", {"/Document 1", "/Document 1 - Copy", "Folder 1/"}, folder, "Document 1 - Copy ("},
      {"rename folder", {"/Document 1", "Renamed/"}, document, "Renamed"},
      {"rename document", {"/Renamed", "Folder 1/"}, folder, "Renamed"},
      {"move document", {"Folder 1/", "Folder 1/Document 1"}, folder, "Document 1"},
      {"delete document", folder, folder, "Document 1"},
      {"delete folder", document, document, "Folder 1"},
  };
  for (const auto &each : writes) {
    QTest::addRow("%s, reply lost", each.write) << each.write << "lost" << each.done << QString();
    QTest::addRow("%s, reply and read back lost", each.write)
        << each.write << "lost and unread" << each.done << QString();
    QTest::addRow("%s, no reply and not carried out", each.write)
        << each.write << "stalled" << QStringList{"/Document 1", "Folder 1/"} << QString();
    QTest::addRow("%s, refused", each.write) << each.write << "refused" << each.refused << each.named;
  }
  for (const char *write : {"new folder", "new document", "paste"}) {
    const QStringList done = writes[write == QLatin1String("new folder")     ? 0
                                    : write == QLatin1String("new document") ? 1
                                                                             : 2]
                                 .done;
    QTest::addRow("%s, reply and read back lost, retried while unread", write)
        << write << "lost and unread, retried while unread" << done << QString();
    QTest::addRow("%s, reply and read back lost, retried in a new browser", write)
        << write << "lost and unread, retried in a new browser" << done << QString();
  }
  // A folder moved home while it is gone: the refusal names it as the window lists it.
  QTest::newRow("move folder, refused") << "move folder"
                                        << "refused" << document << "Folder 1";
}

void TestDocumentBrowserServer::lostAndRefusedWrites() {
  QFETCH(QString, write);
  QFETCH(QString, fault);
  QFETCH(QStringList, after);
  QFETCH(QString, named);

  QString name, password;
  quint32 me = 0;
  const std::uint32_t folderId = addUserWithFolderAndDocument(&name, &password, &me);
  QVERIFY(folderId != 0);
  logOn(name, password);
  DocumentBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  MainPaneListWidget *main = window->mainPane();
  click(window, QStringLiteral("HomeFolder"));
  QCOMPARE(texts(*main), (QStringList{"Folder 1", "Document 1"}));
  const Folder folder = qvariant_cast<Folder>(main->item(0)->data(FolderDataRole));
  const Document document = qvariant_cast<Document>(main->item(1)->data(DocumentDataRole));
  QCOMPARE(folder.folder_id(), folderId);

  QTranslator english;
  QVERIFY(english.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&english);
  const auto removeEnglish = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });

  const bool insert = write == "new folder" || write == "new document" || write == "paste";
  if (fault == "refused") {
    // What the write names is gone: the folder a new item goes into, or the item itself.
    if (write == "new folder" || write == "new document")
      emit main->itemActivated(main->item(0));
    if (write == "new folder" || write == "new document" || write.endsWith(QLatin1String("folder"))) {
      DeleteFolderRequest gone;
      *gone.mutable_folder() = folder;
      QVERIFY(direct(common::DeleteFolder, gone));
    } else {
      DeleteDocumentRequest gone;
      *gone.mutable_document() = document;
      QVERIFY(direct(common::DeleteDocument, gone));
    }
  } else {
    // The highest id is read before an insert goes out: that read passes.
    const bool stalled = fault == "stalled";
    const QStringList faults = QStringList{insert ? "none" : QString(), stalled ? "stall" : "close-after-header",
                                           fault == "lost" || stalled ? QString() : "close-after-header"};
    for (const QString &each : faults)
      if (!each.isEmpty())
        QCOMPARE(control(QStringLiteral("fault ") + each), QStringLiteral("ok"));
  }
  if (write == "paste") {
    main->setCurrentItem(main->item(1));
    action(window, QStringLiteral("CopyItem"))->trigger();
  }
  const auto act = [&] {
    if (write == "new folder" || write == "new document" || write == "paste") {
      createItem(window, write);
    } else if (write.startsWith(QLatin1String("rename"))) {
      main->setCurrentItem(main->item(write.endsWith(QLatin1String("folder")) ? 0 : 1));
      Prompter::setNextDialog([](QDialog &dialog) {
        static_cast<QInputDialog &>(dialog).setTextValue(QStringLiteral("Renamed"));
        return int(QDialog::Accepted);
      });
      action(window, QStringLiteral("RenameItem"))->trigger();
    } else if (write == "move document") {
      window->moveDocument(document, folderId);
    } else if (write == "move folder") {
      window->moveFolder(folder, 0);
    } else {
      main->setCurrentItem(main->item(write.endsWith(QLatin1String("folder")) ? 0 : 1));
      Prompter::setNextAnswer(QMessageBox::Ok);
      action(window, QStringLiteral("DeleteItem"))->trigger();
    }
  };
  if (fault == "stalled")
    setReadTimeout(1000);
  act();
  setReadTimeout(0);
  const QStringList told = warningTexts();
  const QString status = window->statusBar()->currentMessage();

  if (fault == "stalled") {
    // Read back, the server holds nothing of it: said so, and the lists stay as they were.
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QLatin1String("reading back shows")), qPrintable(told[0]));
    QCOMPARE(listed(*main), storedAtHome(me));
  } else if (fault == "refused") {
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QLatin1String("has not been")) && !told[0].contains(QLatin1String("may have")) &&
                 told[0].contains(QLatin1Char('"') + named),
             qPrintable(told[0]));
  } else if (fault == "lost") {
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
    QVERIFY2(status.contains(QLatin1String("the server's reply was lost")), qPrintable(status));
    QCOMPARE(listed(*main), storedAtHome(me));
  } else {
    QCOMPARE(told.size(), 1);
    QVERIFY2(told[0].contains(QLatin1String("may have been")) && told[0].contains(QLatin1String("reading back failed")),
             qPrintable(told[0]));
    if (fault.endsWith(QLatin1String("while unread"))) {
      // Tried again while the read still fails: told again, and nothing more is sent.
      QCOMPARE(control(QStringLiteral("fault close-after-header")), QStringLiteral("ok"));
      act();
      QCOMPARE(warningTexts(), QStringList({told[0], told[0]}));
    } else if (fault.endsWith(QLatin1String("in a new browser"))) {
      // The earlier try is the session's: a browser opened afterwards reads for it first.
      window->close();
      delete window;
      // Opened as the first one was, its actions named by their keys.
      QCoreApplication::removeTranslator(&english);
      window = openBrowser();
      QCoreApplication::installTranslator(&english);
      QVERIFY(window != nullptr);
      main = window->mainPane();
      click(window, QStringLiteral("HomeFolder"));
      if (write == "paste") {
        main->setCurrentItem(main->findItems(QStringLiteral("Document 1"), Qt::MatchExactly).value(0));
        action(window, QStringLiteral("CopyItem"))->trigger();
      }
      act();
      QCOMPARE(warningTexts(), told);
      const QString found = window->statusBar()->currentMessage();
      QVERIFY2(found.contains(QLatin1String("the server's reply was lost")), qPrintable(found));
      QCOMPARE(listed(*main), storedAtHome(me));
    } else if (insert) {
      // Tried again, the earlier try is read for first: found, listed, and not made twice.
      act();
      QCOMPARE(warningTexts(), told);
      const QString found = window->statusBar()->currentMessage();
      QVERIFY2(found.contains(QLatin1String("the server's reply was lost")), qPrintable(found));
      QCOMPARE(listed(*main), storedAtHome(me));
      // It names the record found, the earlier try's, not the one the retry asked for (a copy
      // is named anew at each paste).
      const QStringList shown = texts(*main);
      const QStringList made =
          shown.filter(QRegularExpression(QStringLiteral("^(LostFolder|LostDocument|Document 1 - Copy)")));
      QCOMPARE(made.size(), 1);
      QVERIFY2(found.contains(made[0]), qPrintable(found + QLatin1String(" / ") + made[0]));
    }
  }
  QCOMPARE(stored(me), after);
}

// An insert whose outcome was left unknown is settled by the next try of the same name: found
// (it had been carried out) or not (the next try is sent). Settled, it is forgotten: a later
// insert of the same name in the session is sent and makes a record of its own, never taken for
// the settled one.
void TestDocumentBrowserServer::settledInsertIsForgotten_data() {
  QTest::addColumn<QString>("write");
  QTest::addColumn<bool>("carriedOut");  // the first try, whose reply and read back were lost
  QTest::addColumn<QStringList>("after");

  QTest::newRow("new folder, found") << "new folder" << true
                                     << QStringList{"/Document 1", "Folder 1/", "LostFolder/", "LostFolder/"};
  QTest::newRow("new folder, not carried out")
      << "new folder" << false << QStringList{"/Document 1", "Folder 1/", "LostFolder/", "LostFolder/"};
  QTest::newRow("new document, found") << "new document" << true
                                       << QStringList{"/Document 1", "/LostDocument", "/LostDocument", "Folder 1/"};
  QTest::newRow("paste, found") << "paste" << true
                                << QStringList{"/Document 1", "/Document 1 - Copy", "/Document 1 - Copy", "Folder 1/"};
}

void TestDocumentBrowserServer::settledInsertIsForgotten() {
  QFETCH(QString, write);
  QFETCH(bool, carriedOut);
  QFETCH(QStringList, after);

  QString name, password;
  quint32 me = 0;
  QVERIFY(addUserWithFolderAndDocument(&name, &password, &me) != 0);
  logOn(name, password);
  DocumentBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  MainPaneListWidget *main = window->mainPane();
  click(window, QStringLiteral("HomeFolder"));
  QCOMPARE(texts(*main), (QStringList{"Folder 1", "Document 1"}));
  if (write == "paste") {
    main->setCurrentItem(main->item(1));
    action(window, QStringLiteral("CopyItem"))->trigger();
  }
  const auto act = [&] { createItem(window, write); };

  // The highest id is read; the insert is carried out and its reply cut, or held unanswered and
  // never carried out; the read back is cut too.
  for (const char *fault : {"none", carriedOut ? "close-after-header" : "stall", "close-after-header"})
    QCOMPARE(control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
  if (!carriedOut)
    setReadTimeout(1000);
  act();
  setReadTimeout(0);
  QCOMPARE(warningTexts().size(), 1);
  QCOMPARE(stored(me).size(), carriedOut ? 3 : 2);

  // Tried again: settled by reading, and sent when it had not been carried out.
  act();
  QCOMPARE(warningTexts().size(), 1);
  QCOMPARE(stored(me).size(), 3);

  // Settled, the earlier try is looked for no more: the next insert is sent.
  act();
  QCOMPARE(warningTexts().size(), 1);
  QCOMPARE(stored(me), after);
  QCOMPARE(listed(*main), storedAtHome(me));
}

void TestDocumentBrowserServer::openingThatFailsIsTold_data() {
  QTest::addColumn<QString>("fault");  // of the select's exchange; empty: none
  QTest::newRow("opened") << QString();
  QTest::newRow("no reply, the server stalls") << "stall";
  QTest::newRow("reply lost, the connection closes") << "close-after-header";
}

// A document whose select gets no reply opens no editor, and the user is told once, over the
// browser, that it could not be opened: neither the editor's manager nor the browser's listing
// says anything besides.
void TestDocumentBrowserServer::openingThatFailsIsTold() {
  QFETCH(QString, fault);
  QString name, password;
  const quint32 me = addUser(&name, &password);
  QVERIFY(me != 0);
  QVERIFY(control(QStringLiteral("documents %1 0 1").arg(me)).startsWith(QLatin1String("ok ")));
  logOn(name, password);
  DocumentBrowserView *window = openBrowser();
  QVERIFY(window != nullptr);
  click(window, QStringLiteral("HomeFolder"));
  QCOMPARE(texts(*window->mainPane()), QStringList{"Document 1"});

  QTranslator english;
  QVERIFY(english.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&english);
  const auto removeEnglish = qScopeGuard([&english] { QCoreApplication::removeTranslator(&english); });
  if (!fault.isEmpty())
    QCOMPARE(control(QStringLiteral("fault ") + fault), QStringLiteral("ok"));
  if (fault == QLatin1String("stall"))
    setReadTimeout(1000);
  emit window->mainPane()->itemActivated(window->mainPane()->item(0));
  setReadTimeout(0);

  int editors = 0;
  for (QWidget *each : QApplication::topLevelWidgets())
    if (qobject_cast<DocumentEditorView *>(each) != nullptr && each->isVisible())
      ++editors;
  const QStringList told = warningTexts();
  if (fault.isEmpty()) {
    QCOMPARE(editors, 1);
    QVERIFY2(told.isEmpty(), qPrintable(told.join(QLatin1Char('\n'))));
    return;
  }
  QCOMPARE(editors, 0);
  QCOMPARE(told.size(), 1);
  QVERIFY2(told[0].startsWith(QLatin1String("The document \"Document 1\" could not be opened: ")) &&
               !told[0].contains(QLatin1String("may have")),
           qPrintable(told[0]));
  QCOMPARE(Prompter::prompts().constLast().window, static_cast<const QWidget *>(window));
}

QTEST_MAIN(TestDocumentBrowserServer)
#include "tst_documentbrowserserver.moc"
