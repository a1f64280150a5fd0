// The dialogs of the document browser, the editors, the console and the web browser, each
// opened at the size it opens at with the catalogue's English texts and the font of the
// screenshots' display: every control shows whole, and the result columns of the searches stand
// whole in their table.

#include "dialog/addurldialog.h"
#include "dialog/createdocumentdialog.h"
#include "dialog/createfolderdialog.h"
#include "dialog/inserttabledialog.h"
#include "dialog/passcodedialog.h"
#include "dialog/picturedirectoriesdialog.h"
#include "dialog/spellcheckerdialog.h"
#include "dialog/webbrowseroptionsdialog.h"
#include "editor/folderdocumentsearchdialog.h"
#include "editor/folderkeydocumentsearchdialog.h"
#include "editor/messagesearchdialog.h"
#include "gui/dialog/documentrevisiondialog.h"
#include "gui/dialog/searchdialog.h"
#include "gui/dialog/selectdocumentsdialog.h"
#include "gui/lib/spellchecker.h"
#include "network/registry.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/fitting.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/searchcriteria.h"

#include "folder.pb.h"
#include "folderkey.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectmessagereply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QHeaderView>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTranslator>
#include <QtTest>

#include <functional>
#include <memory>
#include <string>

namespace {

using SpellCheckerSingleton = ACE_Singleton<SpellChecker, ACE_Null_Mutex>;

// A dialog to open, with what it needs alive as long as it is.
struct Opened {
  // Members are destroyed in reverse order, so the dialog goes before the text it was given as a
  // raw pointer. Swapping the two members would leave the dialog with a dangling pointer during
  // its destruction.
  std::unique_ptr<QWidget> owner;  // the text a dialog works on, when it has one
  std::unique_ptr<QDialog> dialog;
};
using Opener = std::function<Opened()>;

// The text the spell checker and the replace dialog walk.
std::unique_ptr<QTextEdit> textToCheck() {
  auto edit = std::make_unique<QTextEdit>();
  edit->setPlainText(QStringLiteral("Quarterly figures of the northern branch"));
  return edit;
}

// The id the search test sets as the signed-on user. The documents in the replies carry it too,
// while the message comes from Me + 1, which is 101, so its sender is somebody else.
constexpr std::uint32_t Me = 100;
const std::string Created = "2026-03-05 14:07:33.000000000000";
const std::string Modified = "2026-04-01 09:00:00.000000000000";

// A search dialog, its reply to every select and whether it needs a criterion to search.
struct Search {
  // A factory rather than a dialog: the data function runs before the rows are tested, and the
  // dialog must be built after the test has set the user id and started its server.
  std::function<std::unique_ptr<QDialog>()> open;
  // The serialized reply message. The test's server sends these bytes back whatever the request
  // asks, so they must be of the reply type the dialog in open expects.
  std::string reply;
  // The two folder searches leave this out of their braces and get true; the message search passes
  // false and is run without a criterion.
  bool needsCriterion = true;
};

}  // namespace

// Both types travel through the test data table inside a QVariant, which addColumn and QFETCH can
// only do for declared metatypes.
Q_DECLARE_METATYPE(Opener)
Q_DECLARE_METATYPE(Search)

class TestDialogsFit : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();

  void showWholeAtOpeningSize_data();
  void showWholeAtOpeningSize();
  void searchResultsStandWhole_data();
  void searchResultsStandWhole();

private:
  std::unique_ptr<TemporaryHome> m_home;
  // An installed translator is used by pointer and not copied, so it lives as long as the test
  // object.
  QTranslator m_translator;
  QFont m_platformFont;
};

void TestDialogsFit::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  // A failed check in initTestCase keeps Qt Test from running the test functions, so the dialogs
  // are not measured with untranslated keys, whose widths would say nothing about the English
  // texts.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  // The font of the screenshots' display (9 points at 75 dots an inch), not the larger one the
  // test gets at 96.
  m_platformFont = QApplication::font();
  QFont screenFont = m_platformFont;
  // Integer arithmetic: 9 * 75 is 675, and 675 / 72 gives 9 pixels. A size in pixels does not
  // depend on the screen's resolution, whereas 9 points at 96 dots an inch would come out as 12
  // pixels.
  screenFont.setPixelSize(9 * 75 / 72);
  QApplication::setFont(screenFont);
  // No dictionary: every word of the checked text is unknown, so the checker stops at once.
  SpellCheckerSingleton::close();
}

// Undoes the two application-wide settings of initTestCase, the font and the translator.
void TestDialogsFit::cleanupTestCase() {
  QApplication::setFont(m_platformFont);
  QCoreApplication::removeTranslator(&m_translator);
}

void TestDialogsFit::showWholeAtOpeningSize_data() {
  // The rows hold openers, not dialogs, since the whole table is filled before the first row is
  // tested. Each dialog is then built, shown and destroyed within its own row.
  QTest::addColumn<Opener>("open");
  QTest::addColumn<bool>("results");  // a table of results whose columns must stand whole
  // Wraps a factory for a dialog that works on no other object: the owner stays null, and the
  // factory's pointer to the concrete dialog converts to one to QDialog.
  const auto only = [](auto make) { return Opener([make] { return Opened{nullptr, make()}; }); };

  // Captured by value below. The opener runs after this function has returned, so a reference to
  // the local would dangle.
  Folder folder;
  folder.set_folder_id(31);
  folder.set_folder_name("Projects");
  QTest::newRow("folder document search")
      << only([folder] { return std::make_unique<FolderDocumentSearchDialog>(folder); }) << true;
  FolderKey folderKey;
  folderKey.set_folder_key_folder_id(31);
  folderKey.set_folder_key_folder_name("Projects");
  QTest::newRow("folder-key document search")
      << only([folderKey] { return std::make_unique<FolderKeyDocumentSearchDialog>(folderKey); }) << true;
  QTest::newRow("select documents") << only([] { return std::make_unique<SelectDocumentsDialog>(); }) << false;
  QTest::newRow("document revision") << only([] {
    return std::make_unique<DocumentRevisionDialog>(QStringLiteral("Project plan"),
                                                    QStringLiteral("2026-03-05 14:07:33.000000000000"),
                                                    QStringLiteral("<p>The plan as it stood.</p>"));
  }) << false;
  QTest::newRow("insert table") << only([] { return std::make_unique<InsertTableDialog>(); }) << false;
  QTest::newRow("spell checker") << Opener([] {
    // The dialog takes the plain pointer before the owner is moved. Moving a unique_ptr hands over
    // ownership but leaves the editor where it is, so the dialog's pointer stays good.
    std::unique_ptr<QTextEdit> text = textToCheck();
    auto dialog = std::make_unique<SpellCheckerDialog>(text.get(), nullptr);
    return Opened{std::move(text), std::move(dialog)};
  }) << false;
  QTest::newRow("replace") << Opener([] {
    std::unique_ptr<QTextEdit> text = textToCheck();
    auto dialog = std::make_unique<ReplaceDialog>(text.get(), nullptr);
    return Opened{std::move(text), std::move(dialog)};
  }) << false;
  QTest::newRow("add url") << only([] { return std::make_unique<AddUrlDialog>(); }) << false;
  QTest::newRow("passcode") << only([] { return std::make_unique<PasscodeDialog>(); }) << false;
  QTest::newRow("picture directories") << only([] { return std::make_unique<PictureDirectoriesDialog>(); }) << false;
  QTest::newRow("create document") << only([] { return std::make_unique<CreateDocumentDialog>(); }) << false;
  QTest::newRow("create folder") << only([] { return std::make_unique<CreateFolderDialog>(); }) << false;
  QTest::newRow("web browser options") << only([] { return std::make_unique<WebBrowserOptionsDialog>(); }) << false;
}

void TestDialogsFit::showWholeAtOpeningSize() {
  QFETCH(Opener, open);
  QFETCH(bool, results);
  // Holds the dialog and its text to the end of the test, also when a failing check returns early.
  const Opened opened = open();
  QDialog *dialog = opened.dialog.get();
  dialog->show();
  // Sizes are final only once the window is shown and laid out, so nothing is measured before the
  // window is exposed.
  QVERIFY(QTest::qWaitForWindowExposed(dialog));

  // The cut controls are gathered in one list, so a single failure message names them together,
  // separated by semicolons.
  const QStringList cut = fitting::cutControls(dialog);
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
  if (results) {
    auto *table = dialog->findChild<QTableWidget *>();
    QVERIFY(table != nullptr);
    const QHeaderView *header = table->horizontalHeader();
    // Without this, a table with no columns would pass, because the loop below would have nothing
    // to check.
    QVERIFY(header->count() > 0);
    for (int column = 0; column < header->count(); ++column) {
      const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
      // One column at a time, so that a failure message can begin with the title of the column it
      // is about.
      const QStringList columns = fitting::cutColumns(header, {column});
      QVERIFY2(columns.isEmpty(), qPrintable(title + QLatin1Char(' ') + columns.join(QLatin1Char(' '))));
      // The size hint of a section is the width its title needs. A column can lie wholly inside
      // the table and still be too narrow for its title, which cutColumns is not relied on to
      // report.
      QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column), qPrintable(title));
    }
  }
}

// After a search, at the size the dialog opens at, each result column stands whole and as wide
// as its title: a long name or subject is elided rather than pushing the dates out of sight.
void TestDialogsFit::searchResultsStandWhole_data() {
  QTest::addColumn<Search>("search");
  const std::string longName =
      "A name long enough to take the whole width of the results and more, never shortened by the server";
  // Each of the three searches is run with a short and a long name, giving six rows. The long name
  // is the one that would push the date columns out if the name column grew with its content.
  for (const std::string &name : {std::string("Project plan"), longName}) {
    const char *kind = name == longName ? "long name" : "short name";
    Folder folder;
    folder.set_folder_id(31);
    folder.set_folder_name("Projects");
    SelectDocumentReply documents;
    Document *document = documents.add_document();
    document->set_document_id(7);
    document->set_document_user_id(Me);
    document->set_document_name(name);
    document->set_document_creation_date(Created);
    document->set_document_modification_date(Modified);
    // The reply is serialized here, so the row keeps plain bytes and does not depend on the local
    // message, which ends with this turn of the loop.
    QTest::addRow("folder document search, %s", kind) << Search{
        [folder] { return std::make_unique<FolderDocumentSearchDialog>(folder); }, documents.SerializeAsString()};

    FolderKey folderKey;
    folderKey.set_folder_key_folder_id(31);
    folderKey.set_folder_key_folder_name("Projects");
    SelectDocumentKeyReply keys;
    DocumentKey *key = keys.add_document_key();
    key->set_document_key_document_id(7);
    key->set_document_key_user_id(Me);
    key->set_document_key_document_name(name);
    key->set_document_key_document_creation_date(Created);
    key->set_document_key_document_modification_date(Modified);
    QTest::addRow("folder-key document search, %s", kind) << Search{
        [folderKey] { return std::make_unique<FolderKeyDocumentSearchDialog>(folderKey); }, keys.SerializeAsString()};

    vorn::SelectMessageReply messages;
    vorn::Message *message = messages.add_message();
    message->set_message_id(9);
    message->set_message_user_id(Me + 1);
    message->set_message_user_first_name("Bob");
    message->set_message_user_last_name("Brooks");
    message->set_message_subject(name);
    message->set_message_creation_date(Created);
    message->set_message_modification_date(Modified);
    QTest::addRow("message search, %s", kind)
        << Search{[] { return std::make_unique<MessageSearchDialog>(); }, messages.SerializeAsString(), false};
  }
}

void TestDialogsFit::searchResultsStandWhole() {
  QFETCH(Search, search);
  // Closing an ACE singleton destroys its instance. It comes before the user id is set, so that a
  // row starts without state from the row before and the id is not lost.
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  registry()->setUserId(Me);
  const std::string reply = search.reply;
  // The handler keeps its own copy of the bytes and gives the same answer to each request. The
  // server is declared before the dialog, so it outlives the dialog that sends to it.
  DirectServer server([reply](const DirectServer::Request &) {
    DirectServer::Reply answer;
    answer.body = reply;
    return answer;
  });
  const std::unique_ptr<QDialog> dialog = search.open();
  dialog->show();
  QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
  if (search.needsCriterion)
    setSearchCriterion(dialog.get(), 0, 0, 2, QStringLiteral("%"));  // names like anything
  // The Apply button starts the search. The table is read right after the click without waiting,
  // so the test relies on the reply being handled before click() returns.
  dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Apply)->click();

  auto *table = dialog->findChild<QTableWidget *>();
  // An empty table would leave nothing but the headers to measure, and the long name would go
  // untested.
  QVERIFY(table->rowCount() > 0);
  const QHeaderView *header = table->horizontalHeader();
  for (int column = 0; column < header->count(); ++column) {
    const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
    const QStringList cut = fitting::cutColumns(header, {column});
    QVERIFY2(cut.isEmpty(), qPrintable(title + QLatin1Char(' ') + cut.join(QLatin1Char(' '))));
    QVERIFY2(header->sectionSize(column) >= header->sectionSizeHint(column), qPrintable(title));
  }
  // The controls are checked again with results in the table, since filling it may have changed
  // the layout.
  const QStringList cut = fitting::cutControls(dialog.get());
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

// Makes the QApplication that widgets need and runs the slots. The moc file is included after it
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDialogsFit)
#include "tst_dialogsfit.moc"
