// Every wizard a user can reach, on every page, at the size it opens at: the controls whole
// (fitting::cutControls), the columns of the page's tables and their titles whole
// (fitting::cutColumns, fitting::cutTitles) and no list or table to scroll sideways, in the font
// of the screenshots' display. A page is also seen in the state a choice on it brings (the
// restricted hours with their region table and its filter, the keypad of a passcode, the lists
// of revisions), which shows more than it opens with. The window keeps its size through the
// choice. The server is answered in-process; names are long so that a column sized to its text
// shows it.

#include "core/clock.h"
#include "core/timezonedatabase.h"
#include "gui/lib/prompter.h"
#include "network/cryptographer.h"
#include "network/registry.h"
#include "tests/testsupport/directserver.h"
#include "tests/testsupport/fitting.h"
#include "tests/testsupport/guitestsupport.h"
#include "wizard/createdocumentkeywizard.h"
#include "wizard/createfolderkeywizard.h"
#include "wizard/resetpasswordwizard.h"
#include "wizard/restoredocumentwizard.h"
#include "wizard/setactivehourswizard.h"
#include "wizard/setdocumentversionwizard.h"
#include "wizard/setexpirationdatewizard.h"
#include "wizard/setpasscodewizard.h"
#include "wizard/setsessiondurationwizard.h"

#include "selectdocumentreply.pb.h"
#include "selectfolderreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QGroupBox>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTreeView>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <tuple>

namespace {

constexpr std::uint32_t UserId = 31;
const QString LongName = QStringLiteral("Quarterly report of the north-western region, second draft");
const QString Holder = QStringLiteral("Annabel Quentin Smith-Worthington");

enum class Kind {
  CreateDocumentKey,
  CreateFolderKey,
  ActiveHours,
  SessionDuration,
  ExpirationDate,
  Passcode,
  DocumentVersion,
  RestoreDocument,
  ResetPassword
};

std::unique_ptr<QWizard> makeWizard(Kind kind) {
  switch (kind) {
  case Kind::CreateDocumentKey:
    return std::make_unique<CreateDocumentKeyWizard>(7, LongName);
  case Kind::CreateFolderKey:
    return std::make_unique<CreateFolderKeyWizard>(9, LongName);
  case Kind::ActiveHours:
    return std::make_unique<SetActiveHoursWizard>(LongName, Holder);
  case Kind::SessionDuration:
    return std::make_unique<SetSessionDurationWizard>(LongName, Holder);
  case Kind::ExpirationDate:
    return std::make_unique<SetExpirationDateWizard>(LongName, Holder);
  case Kind::Passcode:
    return std::make_unique<SetPasscodeWizard>(LongName, Holder);
  case Kind::DocumentVersion:
    return std::make_unique<SetDocumentVersionWizard>(LongName, Holder, nullptr, 7);
  case Kind::RestoreDocument:
    return std::make_unique<RestoreDocumentWizard>();
  case Kind::ResetPassword:
    return std::make_unique<ResetPasswordWizard>();
  }
  return nullptr;
}

// The server's answers: one document (deleted, with past revisions) and one folder, both with
// long names; nothing else.
DirectServer::Reply answer(const DirectServer::Request &request) {
  DirectServer::Reply reply;
  if (request.majorOpcode == common::SelectDocument) {
    SelectDocumentReply documents;
    Document *document = documents.add_document();
    document->set_document_id(7);
    document->set_document_folder_id(9);
    document->set_document_name(LongName.toStdString());
    document->set_sys_start("2026-03-01 08:00:00.000000000000");
    document->set_sys_end("2026-04-30 08:00:00.000000000000");
    documents.SerializeToString(&reply.body);
  } else if (request.majorOpcode == common::SelectFolder) {
    SelectFolderReply folders;
    Folder *folder = folders.add_folder();
    folder->set_folder_id(9);
    folder->set_folder_name(LongName.toStdString());
    folders.SerializeToString(&reply.body);
  }
  return reply;
}

// Makes the choice named on the current page: clicks the button of that name or the first row
// of the list of that name, or checks the group box of that name.
void choose(QWizardPage *page, const QString &name) {
  if (auto *button = page->findChild<QAbstractButton *>(name)) {
    button->click();
  } else if (auto *view = page->findChild<QAbstractItemView *>(name)) {
    QVERIFY(view->model()->rowCount() > 0);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(0, 0)).center());
  } else if (auto *box = page->findChild<QGroupBox *>(name)) {
    box->setChecked(true);
  } else {
    QFAIL(qPrintable(QStringLiteral("no choice %1 on the page").arg(name)));
  }
  QCoreApplication::processEvents();
}

}  // namespace

Q_DECLARE_METATYPE(Kind)

class TestWizardsFit : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanupTestCase();
  void init();
  void cleanup();

  void pagesFitAtOpeningSize_data();
  void pagesFitAtOpeningSize();

private:
  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  std::unique_ptr<fitting::ScreenFont> m_font;
  std::unique_ptr<DirectServer> m_server;
};

void TestWizardsFit::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  m_font = std::make_unique<fitting::ScreenFont>();
  auto *zones = ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance();
  zones->load(TIMEZONE_CSV);
  zones->setTimeZone("America/New_York");
  QVERIFY(cryptographer()->setPasswordDigestSuffix("00112233445566778899AABBCCDDEEFF"));
}

void TestWizardsFit::cleanupTestCase() { m_font.reset(); }

void TestWizardsFit::init() {
  Prompter::setScripted(true);
  Clock::setFixedTime(boost::posix_time::ptime(boost::gregorian::date(2026, 5, 1), boost::posix_time::hours(12)));
  registry()->setUserId(UserId);
  m_server = std::make_unique<DirectServer>(answer);
}

void TestWizardsFit::cleanup() {
  m_server.reset();
  Clock::setFixedTime(boost::posix_time::ptime(boost::posix_time::not_a_date_time));
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  Prompter::setScripted(false);
}

void TestWizardsFit::pagesFitAtOpeningSize_data() {
  QTest::addColumn<Kind>("kind");
  QTest::addColumn<int>("pages");  // how many the wizard has
  QTest::addColumn<int>("page");   // the index in the wizard's page order
  QTest::addColumn<QStringList>("choices");

  const auto everyPage = [](const char *name, Kind kind, int pages) {
    for (int page = 0; page < pages; ++page)
      QTest::addRow("%s, page %d", name, page + 1) << kind << pages << page << QStringList();
  };
  // The create-key wizards: the document key's has the version page second; then come the
  // permissions and the key template pages (active status, months, days, hours, session
  // duration, expiration date, passcode), the key holders and the confirmation.
  for (const auto &[name, kind, pages, hours] : {std::tuple("create document key", Kind::CreateDocumentKey, 12, 6),
                                                 std::tuple("create folder key", Kind::CreateFolderKey, 11, 5)}) {
    everyPage(name, kind, pages);
    QTest::addRow("%s, restricted hours", name) << kind << pages << hours << QStringList{"restrictedHoursRadioButton"};
    QTest::addRow("%s, restricted duration", name)
        << kind << pages << hours + 1 << QStringList{"restrictedDurationRadioButton"};
    QTest::addRow("%s, passcode", name) << kind << pages << hours + 3 << QStringList{"passcodeRadioButton"};
  }
  QTest::newRow("create document key, revisions")
      << Kind::CreateDocumentKey << 12 << 1 << QStringList{"previousVersionRadioButton"};
  everyPage("set active hours", Kind::ActiveHours, 3);
  QTest::newRow("set active hours, restricted hours")
      << Kind::ActiveHours << 3 << 1 << QStringList{"restrictedHoursRadioButton"};
  QTest::newRow("set active hours, region table filtered")
      << Kind::ActiveHours << 3 << 1 << QStringList{"restrictedHoursRadioButton", "filterGroupBox"};
  everyPage("set session duration", Kind::SessionDuration, 3);
  QTest::newRow("set session duration, restricted")
      << Kind::SessionDuration << 3 << 1 << QStringList{"restrictedDurationRadioButton"};
  everyPage("set expiration date", Kind::ExpirationDate, 3);
  everyPage("set passcode", Kind::Passcode, 3);
  QTest::newRow("set passcode, keypad") << Kind::Passcode << 3 << 1 << QStringList{"passcodeRadioButton"};
  everyPage("set document version", Kind::DocumentVersion, 3);
  QTest::newRow("set document version, revisions")
      << Kind::DocumentVersion << 3 << 1 << QStringList{"previousVersionRadioButton"};
  everyPage("restore document", Kind::RestoreDocument, 4);
  QTest::newRow("restore document, revisions of the chosen document")
      << Kind::RestoreDocument << 4 << 1 << QStringList{"documentsTableWidget"};
  everyPage("reset password", Kind::ResetPassword, 4);
}

void TestWizardsFit::pagesFitAtOpeningSize() {
  QFETCH(Kind, kind);
  QFETCH(int, pages);
  QFETCH(int, page);
  QFETCH(QStringList, choices);

  const std::unique_ptr<QWizard> wizard = makeWizard(kind);
  QCOMPARE(wizard->pageIds().size(), pages);
  wizard->setStartId(wizard->pageIds().at(page));
  wizard->show();
  QVERIFY(QTest::qWaitForWindowExposed(wizard.get()));
  const QSize opening = wizard->size();
  for (const QString &choice : choices)
    choose(wizard->currentPage(), choice);
  QCoreApplication::processEvents();
  // A choice shows more of the page within the window as it opened.
  QCOMPARE(wizard->size(), opening);

  const QStringList cut = fitting::cutControls(wizard.get());
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
  for (QAbstractItemView *view : wizard->currentPage()->findChildren<QAbstractItemView *>()) {
    if (!view->isVisibleTo(wizard.get()))
      continue;
    // Its rows whole across: nothing to scroll to sideways.
    QVERIFY2(view->horizontalScrollBar()->maximum() == 0, qPrintable(QStringLiteral("%1 scrolls %2 pixels sideways")
                                                                         .arg(view->objectName())
                                                                         .arg(view->horizontalScrollBar()->maximum())));
    QHeaderView *header = nullptr;
    if (auto *table = qobject_cast<QTableView *>(view))
      header = table->horizontalHeader();
    else if (auto *tree = qobject_cast<QTreeView *>(view))
      header = tree->header();
    if (header == nullptr || header->isHidden())
      continue;
    QStringList columns = fitting::cutTitles(header);
    for (int column = 0; column < header->count(); ++column) {
      if (!header->isSectionHidden(column))
        columns += fitting::cutColumns(header, {column});
    }
    QVERIFY2(columns.isEmpty(), qPrintable(view->objectName() + QLatin1Char(' ') + columns.join(QStringLiteral("; "))));
  }
}

QTEST_MAIN(TestWizardsFit)
#include "tst_wizardsfit.moc"
