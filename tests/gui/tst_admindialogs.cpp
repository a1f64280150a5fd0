// The console's administration dialogs: the picture directories dialog on its own and through
// the console (the round trip through the settings store and the "pictures" search path),
// the document revision dialog, and the console's hand-over of a restore wizard's selection
// to the bus.

#include "view/consoleview.h"
#include "gui/dialog/documentrevisiondialog.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "dialog/picturedirectoriesdialog.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "wizard/restoredocumentwizard.h"
#include "gui/lib/settings.h"

#include "insertdocumentrequest.pb.h"
#include "selectdocumentreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QDialogButtonBox>
#include <QDir>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <memory>

namespace {

// What the settings store holds under "MachineSettings/PictureDirectories".
QStringList storedDirectories() {
  // A fresh QSettings opens the same store the console writes to. An absent array reads as size 0,
  // so the result is then an empty list; otherwise the entries come in stored order.
  QSettings settings;
  QStringList out;
  const int size = settings.beginReadArray(QStringLiteral("MachineSettings/PictureDirectories"));
  for (int i = 0; i < size; ++i) {
    settings.setArrayIndex(i);
    out << settings.value(QStringLiteral("PictureDirectory")).toString();
  }
  settings.endArray();
  return out;
}

// Finds a button by object name, not by its label. An unknown name gives null, which the callers
// use unchecked, so a name here has to match the dialog's own.
QPushButton *button(QDialog &dialog, const char *name) { return dialog.findChild<QPushButton *>(QLatin1String(name)); }

}  // namespace

// QtTest runs initTestCase once and init and cleanup around each data row. A test first queues the
// answer with Prompter, then clicks or triggers, and afterwards compares the recorded prompts and
// the state that resulted.
class TestAdminDialogs : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void addDirectory_data();
  void addDirectory();
  void editDirectory_data();
  void editDirectory();
  void defaultDirectoryCannotBeSelected();
  void removeDirectory();
  void okAndCancel();

  void consolePictureDirectories_data();
  void consolePictureDirectories();

  void revisionTitle_data();
  void revisionTitle();
  void revisionBodyIsReadOnly();

  void consoleRestoreDocument_data();
  void consoleRestoreDocument();
  void restoreRetriedAfterItsReplyAndReadWereLost();

private:
  // A dialog filled as the console fills it: the default directory, then two others.
  void fill(PictureDirectoriesDialog &dialog);
  // Matches the whole visible text, trailing dots included, so it depends on the English
  // translator being installed.
  QAction *action(ConsoleView &console, const QString &text) const;

  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  // Absolute paths under the temporary home, set once in initTestCase. Entries are compared with
  // them as text.
  QString m_default;
  QString m_first;
  QString m_second;
};

void TestAdminDialogs::initTestCase() {
  // The home has to exist before the default picture directory is asked for below, because that
  // directory is expected inside it.
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  QDir home(m_home->path());
  QVERIFY(home.mkpath(QStringLiteral("Pictures")));
  QVERIFY(home.mkpath(QStringLiteral("first")));
  QVERIFY(home.mkpath(QStringLiteral("second")));
  // Exists on disk but is not in the list that fill() makes, so the edit test can type it as a
  // valid new name.
  QVERIFY(home.mkpath(QStringLiteral("third")));
  m_default = Settings::defaultPictureDirectory();
  // Fails the whole program early if the default directory lies anywhere but in the temporary
  // home, since the later tests build on this path.
  QCOMPARE(m_default, home.filePath(QStringLiteral("Pictures")));
  m_first = home.filePath(QStringLiteral("first"));
  m_second = home.filePath(QStringLiteral("second"));
}

void TestAdminDialogs::init() {
  // Keeps directories stored by one data row from showing up in the next.
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
}

// QtTest calls this after a failed test too, so a check that returns early does not leave the
// prompter scripted.
void TestAdminDialogs::cleanup() { Prompter::setScripted(false); }

void TestAdminDialogs::fill(PictureDirectoriesDialog &dialog) {
  // The row numbers matter to the tests: 0 is the default directory, 1 is m_first, 2 is m_second.
  QListWidget *list = dialog.directoryListWidget();
  (new QListWidgetItem(m_default, list))->setFlags(Qt::NoItemFlags);
  // Passing the list as the parent appends the item and makes the list its owner, so nothing has
  // to be deleted here.
  new QListWidgetItem(m_first, list);
  new QListWidgetItem(m_second, list);
}

// Returns the first match among all descendants of the console, or null if there is none; the
// callers check for null before they use it.
QAction *TestAdminDialogs::action(ConsoleView &console, const QString &text) const {
  for (QAction *each : console.findChildren<QAction *>()) {
    if (each->text() == text)
      return each;
  }
  return nullptr;
}

void TestAdminDialogs::addDirectory_data() {
  QTest::addColumn<QString>("chosen");  // "first", "default" or a path; empty: cancelled
  // Whether the chosen path becomes a new last entry; if not, the list must stay exactly as it
  // was.
  QTest::addColumn<bool>("appended");

  QTest::newRow("a new directory") << "/srv/pictures" << true;
  QTest::newRow("a listed directory") << "first" << false;
  QTest::newRow("the default directory") << "default" << false;
  // Stands for the whole path of m_first in capitals. It is appended because the check for
  // duplicates tells upper from lower case.
  QTest::newRow("the same path in other letters") << "FIRST" << true;
  QTest::newRow("chooser cancelled") << "" << false;
}

void TestAdminDialogs::addDirectory() {
  QFETCH(QString, chosen);
  QFETCH(bool, appended);
  // Turns the words of the data rows into real paths; other text, the empty one included, passes
  // through unchanged.
  if (chosen == QLatin1String("first"))
    chosen = m_first;
  else if (chosen == QLatin1String("default"))
    chosen = m_default;
  else if (chosen == QLatin1String("FIRST"))
    chosen = m_first.toUpper();

  PictureDirectoriesDialog dialog;
  fill(dialog);
  const QStringList before = texts(dialog.directoryListWidget());
  // Has to be queued before the click, because the click runs the dialog's handler to its end
  // before it returns.
  Prompter::setNextFileName(chosen);
  button(dialog, "add")->click();

  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  // One prompt in each row: choosing a directory that is already listed is ignored without a
  // message.
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(int(prompts.first().kind), int(Prompter::Kind::ExistingDirectory));
  QCOMPARE(prompts.first().title, QStringLiteral("Select Picture Directory"));
  // Choosing "/srv/pictures" gives four entries with the new one last; choosing "first" leaves the
  // three of fill().
  QCOMPARE(texts(dialog.directoryListWidget()), appended ? before + QStringList(chosen) : before);
}

void TestAdminDialogs::editDirectory_data() {
  QTest::addColumn<QString>("typed");   // "second": the other entry; "own": the entry's text
  QTest::addColumn<bool>("accepted");   // the edit box ended with OK
  QTest::addColumn<QString>("result");  // the entry afterwards; empty: unchanged
  QTest::addColumn<bool>("warned");

  QTest::newRow("an existing directory") << "third" << true << "third" << false;
  // The entry keeps the relative text as typed, although the directory is found through the
  // current directory.
  QTest::newRow("relative to the current directory") << "rel" << true << "rel" << false;
  QTest::newRow("a directory that does not exist") << "missing" << true << "" << true;
  QTest::newRow("a missing directory named with markup") << "markup" << true << "" << true;
  // An empty name leaves the entry alone without the warning that a missing directory gets.
  QTest::newRow("an empty name") << "" << true << "" << false;
  QTest::newRow("its own text") << "own" << true << "" << false;
  // Would make two equal entries, so the edit is dropped, again without a warning.
  QTest::newRow("the text of another entry") << "second" << true << "" << false;
  QTest::newRow("edit box cancelled") << "third" << false << "" << false;
}

void TestAdminDialogs::editDirectory() {
  QFETCH(QString, typed);
  QFETCH(bool, accepted);
  QFETCH(QString, result);
  QFETCH(bool, warned);

  QTemporaryDir current;
  QVERIFY(QDir(current.path()).mkpath(QStringLiteral("rel")));
  // The current directory belongs to the whole process, so it is put back right after the click
  // and before the first check: a failing check returns at once and would leave the process in a
  // directory that is about to be deleted.
  const QString previous = QDir::currentPath();
  QDir::setCurrent(current.path());
  const QString third = QDir(m_home->path()).filePath(QStringLiteral("third"));
  const QString missing = QDir(m_home->path()).filePath(QStringLiteral("missing"));
  // Serves both the typed text and the expected result, so one word means the same path in both
  // columns. Words it does not know, such as "rel", come back as they are.
  auto resolve = [&](const QString &text) {
    if (text == QLatin1String("third"))
      return third;  // NOLINT(performance-no-automatic-move): a captured path, returned again later
    if (text == QLatin1String("missing"))
      return missing;  // NOLINT(performance-no-automatic-move): a captured path, returned again later
    if (text == QLatin1String("markup"))
      return QDir(m_home->path()).filePath(HostileText);
    if (text == QLatin1String("own"))
      return m_first;
    if (text == QLatin1String("second"))
      return m_second;
    return text;
  };

  PictureDirectoriesDialog dialog;
  fill(dialog);
  QListWidget *list = dialog.directoryListWidget();
  // Edit works on the selected entry, here the one holding m_first.
  list->item(1)->setSelected(true);
  Prompter::setNextText(resolve(typed), accepted);
  button(dialog, "edit")->click();
  QDir::setCurrent(previous);

  // An empty result means the old text stays: typing "missing" leaves m_first, while typing
  // "third" puts the path of that directory there.
  QCOMPARE(list->item(1)->text(), result.isEmpty() ? m_first : resolve(result));
  // Shows that the following entry is untouched and that editing has added no entry at the end.
  QCOMPARE(texts(list).mid(2), QStringList(m_second));
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(int(prompts.first().kind), int(Prompter::Kind::Text));
  QCOMPARE(prompts.first().title, QStringLiteral("Edit Directory Name"));
  QCOMPARE(prompts.first().text, QStringLiteral("Edit the name of the picture directory:"));
  // With a warning there are two prompts, the edit box and then the message box; the edit box does
  // not open again after it.
  QCOMPARE(prompts.size(), warned ? 2 : 1);
  if (warned) {
    QCOMPARE(int(prompts.last().kind), int(Prompter::Kind::MessageBox));
    QCOMPARE(prompts.last().title, QStringLiteral("Warning"));
    QCOMPARE(prompts.last().text,
             QStringLiteral("You have entered the name of a directory that does not currently exist."));
    // The name as typed under it, never read as markup.
    QCOMPARE(shownText(prompts.last().informative, prompts.last().informativeFormat), resolve(typed));
  }
}

void TestAdminDialogs::defaultDirectoryCannotBeSelected() {
  PictureDirectoriesDialog dialog;
  fill(dialog);
  // The dialog has to be on screen, as the click below is aimed at the laid out rectangle of an
  // item.
  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  QListWidget *list = dialog.directoryListWidget();
  // The item rectangle is in viewport coordinates, so the click goes to the viewport and not to
  // the list itself.
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
  // The default entry has no item flags, neither selectable nor enabled, so a click on it selects
  // nothing.
  QVERIFY(list->selectedItems().isEmpty());

  // With nothing selected, Edit asks nothing and Remove removes nothing.
  button(dialog, "edit")->click();
  button(dialog, "remove")->click();
  QVERIFY(Prompter::prompts().isEmpty());
  QCOMPARE(texts(list), QStringList({m_default, m_first, m_second}));
}

void TestAdminDialogs::removeDirectory() {
  PictureDirectoriesDialog dialog;
  fill(dialog);
  QListWidget *list = dialog.directoryListWidget();
  list->item(2)->setSelected(true);
  button(dialog, "remove")->click();
  QCOMPARE(texts(list), QStringList({m_default, m_first}));
  // Removing an entry asks for no confirmation.
  QVERIFY(Prompter::prompts().isEmpty());
}

void TestAdminDialogs::okAndCancel() {
  PictureDirectoriesDialog dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Picture Directories"));
  QCOMPARE(button(dialog, "add")->text(), QStringLiteral("Add..."));
  // The buttons set the result even though the dialog was never shown or executed, so one dialog
  // serves for both: the second click overwrites the first result.
  button(dialog, "ok")->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  button(dialog, "cancel")->click();
  QCOMPARE(dialog.result(), int(QDialog::Rejected));
}

void TestAdminDialogs::consolePictureDirectories_data() {
  QTest::addColumn<bool>("accept");
  QTest::newRow("accepted") << true;
  QTest::newRow("cancelled") << false;
}

void TestAdminDialogs::consolePictureDirectories() {
  QFETCH(bool, accept);

  // Stored before the console is made, so the dialog has two directories to show.
  Settings().setPictureDirectories({m_first, m_second});
  // A value that neither row expects, so the last check can pass only if the console has set the
  // search path itself, in the cancelled row too.
  QDir::setSearchPaths(QStringLiteral("pictures"), {QStringLiteral("/elsewhere")});
  ConsoleView console(nullptr);
  QAction *pictures = action(console, QStringLiteral("Picture Directories..."));
  QVERIFY(pictures != nullptr);
  // Enabled by hand so that trigger() reaches the console whatever state its constructor left the
  // action in.
  pictures->setEnabled(true);

  // The callback only records what it sees and the checks follow after trigger(): a failing
  // QCOMPARE returns without a value, which a lambda returning int cannot do.
  QStringList shown;
  Qt::ItemFlags defaultFlags;
  Prompter::setNextDialog([&](QDialog &dialog) {
    // The cast to a reference throws if the console opens any other dialog.
    auto &directories = dynamic_cast<PictureDirectoriesDialog &>(dialog);
    QListWidget *list = directories.directoryListWidget();
    shown = texts(list);
    defaultFlags = list->item(0)->flags();
    // The user removes the first stored directory and adds another.
    delete list->item(1);
    // The list is changed in both rows, so the cancelled one shows that the changes are dropped.
    list->addItem(QStringLiteral("/srv/pictures"));
    return int(accept ? QDialog::Accepted : QDialog::Rejected);
  });
  pictures->trigger();

  QCOMPARE(shown, QStringList({m_default, m_first, m_second}));
  QCOMPARE(defaultFlags, Qt::ItemFlags(Qt::NoItemFlags));
  // Accepting turns default, first, second into default, second, "/srv/pictures". The default
  // entry is left out of the store, so two directories remain.
  const QStringList expected =
      accept ? QStringList({m_second, QStringLiteral("/srv/pictures")}) : QStringList({m_first, m_second});
  QCOMPARE(storedDirectories(), expected);
  // The default directory heads the search path although it is not among the stored ones.
  QCOMPARE(QDir::searchPaths(QStringLiteral("pictures")), QStringList(m_default) + expected);
}

void TestAdminDialogs::revisionTitle_data() {
  QTest::addColumn<QString>("revisionEnd");
  QTest::addColumn<QString>("title");

  // The program runs with TZ=Asia/Tokyo (UTC+9, no daylight saving).
  QTest::newRow("server text") << "2024-03-05 14:07:33.123456000000"
                               << "Document 'Plan 50%' (revision 2024-03-05 23:07:33)";
  // 20:00 plus nine hours is 05:00 of the next day, which here also moves the month and the year.
  QTest::newRow("across midnight") << "2024-12-31 20:00:00.000000000000"
                                   << "Document 'Plan 50%' (revision 2025-01-01 05:00:00)";
  QTest::newRow("empty") << ""
                         << "";
  QTest::newRow("malformed") << "yesterday"
                             << "";
}

void TestAdminDialogs::revisionTitle() {
  QFETCH(QString, revisionEnd);
  QFETCH(QString, title);
  // An empty title marks the rows whose time cannot be read. The expected warning has to be
  // announced before the constructor runs, and the test fails if it does not come.
  if (title.isEmpty())
    QTest::ignoreMessage(QtWarningMsg,
                         "DocumentRevisionDialog::DocumentRevisionDialog: not documentRevisionDateTimeUTC.isValid()");
  DocumentRevisionDialog dialog(QStringLiteral("Plan 50%"), revisionEnd, QStringLiteral("<p>Body</p>"));
  settleBodies(dialog);
  QCOMPARE(dialog.windowTitle(), title);
  // The body is shown even when the revision time is unreadable and the title stays empty.
  QCOMPARE(dialog.findChild<QTextEdit *>()->toPlainText(), QStringLiteral("Body"));
}

void TestAdminDialogs::revisionBodyIsReadOnly() {
  DocumentRevisionDialog dialog(QStringLiteral("Plan"), QStringLiteral("2024-03-05 14:07:33.000000000000"),
                                QStringLiteral("<p>Secret <a href=\"https://example.org\">link</a></p>"));
  auto *view = dialog.findChild<QTextEdit *>();
  QVERIFY(view->isReadOnly());
  // Read-only alone would still let the text be selected; without interaction flags there is
  // neither selection nor a link to follow.
  QCOMPARE(view->textInteractionFlags(), Qt::TextInteractionFlags(Qt::NoTextInteraction));
  QVERIFY(dialog.minimumSize() == QSize(800, 600));
  auto *buttons = dialog.findChild<QDialogButtonBox *>();
  QCOMPARE(buttons->standardButtons(), QDialogButtonBox::StandardButtons(QDialogButtonBox::Close));

  dialog.show();
  QVERIFY(QTest::qWaitForWindowExposed(&dialog));
  // Select all must have no effect, which the empty selection below confirms.
  QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier);
  QVERIFY(!view->textCursor().hasSelection());
  buttons->button(QDialogButtonBox::Close)->click();
  QVERIFY(!dialog.isVisible());
  QCOMPARE(dialog.result(), int(QDialog::Rejected));

  // The time is valid here, so only the null body is under test: it must give an empty document.
  DocumentRevisionDialog empty(QStringLiteral("Plan"), QStringLiteral("2024-03-05 14:07:33.000000000000"), QString());
  QVERIFY(empty.findChild<QTextEdit *>()->document()->isEmpty());
}

void TestAdminDialogs::consoleRestoreDocument_data() {
  QTest::addColumn<bool>("accept");
  QTest::newRow("finished") << true;
  QTest::newRow("cancelled") << false;
}

void TestAdminDialogs::consoleRestoreDocument() {
  QFETCH(bool, accept);
  // Set before the restore is triggered, as the request must carry this id as the document's user.
  registry()->setUserId(77);

  ConsoleView console(nullptr);
  QAction *restore = action(console, QStringLiteral("Restore Document..."));
  QVERIFY(restore != nullptr);
  restore->setEnabled(true);
  struct Sent {
    common::Opcode major;
    common::Opcode minor;
    std::string bytes;
  };
  std::vector<Sent> sent;
  // The server restores the document: a reply with both codes 1 comes back while the request
  // is sent, as over the bus (no reply at all would be an outcome the console must find out).
  connect(&console, &ConsoleView::deliverRequest, this,
          [&](common::Opcode major, common::Opcode minor, const std::string &bytes) {
            // The request is recorded first, because the reply is handled by the console while it
            // is still inside its own emit.
            sent.push_back({major, minor, bytes});
            console.receiveReply(major, minor, bytes, common::NoEr, common::NoEr, std::string());
          });

  Prompter::setNextDialog([&](QDialog &dialog) {
    auto &wizard = dynamic_cast<RestoreDocumentWizard &>(dialog);
    // Fills the wizard through its setters in place of a user walking its pages.
    wizard.setDocumentId(4711);
    wizard.setDocumentName(QStringLiteral("Plan \u00e9t\u00e9"));
    wizard.setDocumentSysEnd(QStringLiteral("2024-03-05 14:07:33.123456000000"));
    wizard.setDocumentFolderId(12);
    wizard.setDocumentFolderName(QStringLiteral("Reports"));
    return int(accept ? QDialog::Accepted : QDialog::Rejected);
  });
  restore->trigger();
  // Drops the registry so that user 77 does not last into later tests. It comes before the checks,
  // since a failing one returns at once.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();

  // The wizard is the only prompt: a restore confirmed by its reply brings up no further message.
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().first().title, QStringLiteral("Restore Document Wizard"));
  if (!accept) {
    QVERIFY(sent.empty());
    return;
  }
  QCOMPARE(sent.size(), std::size_t{1});
  QCOMPARE(sent.front().major, common::InsertDocument);
  QCOMPARE(sent.front().minor, common::RestoreDocument);
  InsertDocumentRequest expected;
  // The folder name set in the wizard is not expected in the request; the folder goes by its id
  // alone.
  Document *document = expected.mutable_document();
  document->set_document_id(4711);
  document->set_document_user_id(77);
  // The UTF-8 form of the name given above: U+00E9 becomes the bytes c3 a9. The letter t ends the
  // escape before it, since it is no hexadecimal digit.
  document->set_document_name("Plan \xc3\xa9t\xc3\xa9");
  document->set_document_folder_id(12);
  document->set_sys_end("2024-03-05 14:07:33.123456000000");
  InsertDocumentRequest request;
  QVERIFY(request.ParseFromString(sent.front().bytes));
  // Comparing the whole serialized messages also catches a field the console filled beyond those
  // expected.
  QCOMPARE(request.SerializeAsString(), expected.SerializeAsString());
}

// A restore whose reply and read back were both lost, tried again: the server's state is read
// first, and the console tells that the document was restored, sending nothing twice.
void TestAdminDialogs::restoreRetriedAfterItsReplyAndReadWereLost() {
  registry()->setUserId(77);
  bool restored = false;  // the server holds the document as a current one
  // While true, the server leaves every request unanswered, so the console cannot find out how the
  // first insert ended.
  bool readsLost = true;
  // Declared before the console and so destroyed after it. The handler looks at both flags anew
  // for each request, so the test steers the server by changing them.
  DirectServer server([&](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    reply.silent = readsLost;
    if (request.majorOpcode == common::SelectDocument) {
      // A list holding the document says that it is current, an empty list that it is not.
      SelectDocumentReply documents;
      if (restored)
        documents.add_document()->set_document_id(4711);
      reply.body = documents.SerializeAsString();
    }
    return reply;
  });
  ConsoleView console(nullptr);
  QAction *restore = action(console, QStringLiteral("Restore Document..."));
  QVERIFY(restore != nullptr);
  restore->setEnabled(true);
  int inserts = 0;
  // The first insert restores the document and loses its reply; the server refuses any other
  // for a document that is current.
  connect(&console, &ConsoleView::deliverRequest, this,
          [&](common::Opcode major, common::Opcode minor, const std::string &bytes) {
            ++inserts;
            // Chosen before the flag changes: the first insert sees false and gets the unknown
            // outcome, a second one would see true and be refused.
            const common::Ercode answer = restored ? common::ServiceBadDocumentIdEr : common::ServiceOutcomeUnknownEr;
            restored = true;
            console.receiveReply(major, minor, bytes, answer, common::NoEr, std::string());
          });
  // The dialog answer is queued anew for each run, so both attempts carry the same selection.
  const auto run = [&] {
    Prompter::setNextDialog([](QDialog &dialog) {
      auto &wizard = dynamic_cast<RestoreDocumentWizard &>(dialog);
      wizard.setDocumentId(4711);
      wizard.setDocumentName(QStringLiteral("Plan"));
      wizard.setDocumentSysEnd(QStringLiteral("2024-03-05 14:07:33.123456000000"));
      wizard.setDocumentFolderId(12);
      return int(QDialog::Accepted);
    });
    restore->trigger();
  };
  run();
  QCOMPARE(inserts, 1);
  // With the reply lost and the read silent, the console can only warn that the document may have
  // been restored.
  QCOMPARE(warningTexts().size(), 1);
  QVERIFY2(warningTexts().first().startsWith(QStringLiteral("The document \"Plan\" may have been restored")),
           qPrintable(warningTexts().first()));

  // From here on the server answers, and as the first insert set the flag, a read finds document
  // 4711.
  readsLost = false;
  run();
  // Still the insert of the first run: the second attempt read the state and sent no request of
  // its own.
  QCOMPARE(inserts, 1);
  // The one warning is from the first run; the second ends with an information message instead.
  QCOMPARE(warningTexts().size(), 1);
  QCOMPARE(Prompter::prompts().last().kind, Prompter::Kind::Information);
  QVERIFY2(Prompter::prompts().last().text.startsWith(QStringLiteral("The document \"Plan\" has been restored")),
           qPrintable(Prompter::prompts().last().text));
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
}

// Creates the QApplication that the widgets need and runs the tests. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestAdminDialogs)
#include "tst_admindialogs.moc"
