// The document selection widget and its dialog against a server answered in-process: the
// folder and document selects they send, the folder navigation and its history, the
// candidates Include brings, the moves between the lists and the state of the buttons.

#include "tests/testsupport/directserver.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "gui/dialog/selectdocumentsdialog.h"
#include "gui/dialog/selectdocumentswidget.h"
#include "gui/lib/packedrecords.h"

#include "network/buscodes.h"
#include "document.pb.h"
#include "folder.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectfolderreply.pb.h"
#include "selectfolderrequest.pb.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Owner of all rows the store returns. The expected where clauses in homeLevel and include_data
// spell this id out as 100000, so a change here has to be made in those strings too.
constexpr std::uint32_t Me = 100000;

// The ids of a "(document_id NOT IN (a, b))" part, and the clause without that list.
std::set<std::uint32_t> notInIds(const std::string &clause, QString *rest = nullptr) {
  // A set, because the order in which the ids stand in the clause is not part of what the tests
  // check.
  std::set<std::uint32_t> ids;
  QString text = QString::fromStdString(clause);
  // The capture runs to the first closing parenthesis: "(document_id NOT IN (121, 100))" captures
  // "121, 100", which gives the ids 100 and 121.
  const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("NOT IN \\(([^)]*)\\)")).match(text);
  if (match.hasMatch()) {
    for (const QString &id : match.captured(1).split(QStringLiteral(", ")))
      ids.insert(id.toUInt());
    // The match offsets belong to the unchanged text, so this is the first edit made to it. Only
    // the ids are replaced and the parentheses stay, giving "(document_id NOT IN (...))". A clause
    // without a list reaches rest unaltered, with an empty set returned.
    text.replace(match.capturedStart(1), match.capturedLength(1), QStringLiteral("..."));
  }
  if (rest != nullptr)
    *rest = text;
  return ids;
}

// A user's folder tree and documents. It answers the folder and document selects as the
// server's database would for the where clauses the widget sends, and keeps the requests.
struct FolderStore {
  // One shape serves both tables, and parent links them: folder 20 with parent 10 lies in folder
  // 10, document 100 with parent 10 is in that same folder. Parent 0 is the top level, which has
  // no entry of its own.
  struct Entry {
    std::uint32_t id;
    std::uint32_t parent;  // the parent folder of a folder, the folder of a document
    const char *name;
  };
  std::vector<Entry> folders;
  std::vector<Entry> documents;
  // While set, the body of a reply is replaced by bytes that do not parse. A refused document
  // select returns before that step and keeps its own body.
  bool garbled = false;
  std::uint32_t refusedFolder = 0;  // its document select is refused with a database error
  // Both request lists grow in order of arrival, before the answer is worked out, so a refused or
  // garbled select is recorded as well.
  std::vector<SelectFolderRequest> folderSelects;
  std::vector<SelectDocumentRequest> documentSelects;

  // Called through the handler that init gives the server. It reads the current fields on each
  // call, so a test can switch garbled or refusedFolder between two clicks. A request with another
  // opcode gets the default reply, apart from the garbling.
  DirectServer::Reply answer(const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.majorOpcode == common::SelectFolder) {
      SelectFolderRequest select;
      // The where clause is read at index 0 below, so a select has to carry at least one.
      select.ParseFromString(request.body);
      folderSelects.push_back(select);
      // Anchored at both ends: a clause with anything before or after these two conditions matches
      // nothing and brings an empty listing, which the tests then notice in the list widget.
      const QRegularExpressionMatch where =
          QRegularExpression(QStringLiteral("^folder_user_id = (\\d+) AND folder_parent_id = (\\d+)$"))
              .match(QString::fromStdString(select.sql_clauses().where_clause(0)));
      SelectFolderReply rows;
      // Rows go out in store order and the order-by clause is ignored. Reports, Archive, Letters
      // leave here in that order, so the alphabetical order the tests expect is made on the
      // widget's side.
      for (const Entry &entry : folders) {
        if (where.hasMatch() && where.captured(1).toUInt() == Me && where.captured(2).toUInt() == entry.parent) {
          Folder *folder = rows.add_folder();
          folder->set_folder_id(entry.id);
          folder->set_folder_user_id(Me);
          folder->set_folder_parent_id(entry.parent);
          folder->set_folder_name(entry.name);
        }
      }
      reply.body = rows.SerializeAsString();
    } else if (request.majorOpcode == common::SelectDocument) {
      SelectDocumentRequest select;
      select.ParseFromString(request.body);
      documentSelects.push_back(select);
      const std::string &clause = select.sql_clauses().where_clause(0);
      // Anchored only at the start, because a NOT IN part may follow the user and folder
      // conditions. That part is read separately by notInIds.
      const QRegularExpressionMatch where =
          QRegularExpression(QStringLiteral("^\\(document_user_id = (\\d+)\\) AND \\(document_folder_id = (\\d+)\\)"))
              .match(QString::fromStdString(clause));
      const std::set<std::uint32_t> excluded = notInIds(clause);
      // The default of 0 is no folder's id in the store, so nothing is refused unless a test names
      // a folder.
      if (where.hasMatch() && where.captured(2).toUInt() == refusedFolder) {
        reply.majorErcode = common::DatabaseEr;
        // The body is an empty reply that still parses, so the error code alone marks this failure
        // and it stays distinct from the garbled case.
        reply.body = SelectDocumentReply().SerializeAsString();
        return reply;
      }
      SelectDocumentReply rows;
      for (const Entry &entry : documents) {
        if (where.hasMatch() && where.captured(1).toUInt() == Me && where.captured(2).toUInt() == entry.parent &&
            excluded.count(entry.id) == 0) {
          *rows.add_document() = record(entry);
        }
      }
      reply.body = rows.SerializeAsString();
    }
    // The error code is left as it was, so this failure can only be noticed by parsing the body.
    if (garbled)
      reply.body = std::string("\x0a\x09\x01", 3);
    return reply;
  }

  // A document's whole record as the select returns it.
  static Document record(const Entry &entry) {
    // Used both for the reply and, in chosenRecordsAreTheListedOnes, for the expected value. A
    // field set here is therefore checked for surviving the moves between the lists without
    // further test code.
    Document document;
    document.set_document_id(entry.id);
    document.set_document_user_id(Me);
    document.set_document_folder_id(entry.parent);
    document.set_document_name(entry.name);
    document.set_document_description(std::string("About ") + entry.name);
    document.set_document_properties(1);
    document.set_document_creation_date("2026-05-01 10:00:00.000000000000");
    // The nested message is filled too, so a copy that kept only the top-level fields would differ
    // in the byte comparison.
    SecurityDescriptor *descriptor = document.mutable_document_security_descriptor();
    descriptor->set_active(0xfffff);
    descriptor->set_permissions(0xfff);
    descriptor->set_expiration_date("9999-12-31 00:00:00.000000000000");
    return document;
  }

  // One parent id per folder select, in the order sent, so the result shows both where the widget
  // went and how often it asked. The id is the text after the last space: "folder_user_id = 100000
  // AND folder_parent_id = 10" gives 10.
  std::vector<std::uint32_t> listedParents() const {
    std::vector<std::uint32_t> parents;
    for (const SelectFolderRequest &select : folderSelects) {
      const QString where = QString::fromStdString(select.sql_clauses().where_clause(0));
      parents.push_back(where.mid(where.lastIndexOf(QLatin1Char(' ')) + 1).toUInt());
    }
    return parents;
  }
};

using Parents = std::vector<std::uint32_t>;

}  // namespace

// Lets Parents be a test data column, as addColumn and QFETCH need a declared metatype. The macro
// specializes a Qt template and so has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(Parents)

class TestSelectDocuments : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void construction();
  void labelRowFillersDrawNothing();
  void homeLevel();
  void nothingListedWithoutUser();
  void navigation_data();
  void navigation();
  void failedListings_data();
  void failedListings();
  void include_data();
  void include();
  void failedInclude_data();
  void failedInclude();
  void addAndRemove();
  void addDropsAnAlreadyChosenCandidate();
  void selectedDocumentsInListOrder();
  void chosenRecordsAreTheListedOnes_data();
  void chosenRecordsAreTheListedOnes();
  void dialog();

private:
  template <class T>
  T *child(const char *name) const {
    // The search starts at the host window, not at m_widget, because the controls become children
    // of whichever window installs the layout.
    return requiredChild<T>(m_host.get(), QString::fromLatin1(name));
  }
  QListWidget *folders() const { return child<QListWidget>("foldersListWidget"); }
  QListWidget *candidates() const { return child<QListWidget>("unselectedDocumentsListWidget"); }
  QListWidget *chosen() const { return child<QListWidget>("selectedDocumentsListWidget"); }
  // Works for the push buttons only; the back and forward buttons are QToolButtons and do not fit
  // this type.
  bool enabled(const char *button) const { return child<QPushButton>(button)->isEnabled(); }
  // Looks for the common base class so that push buttons and tool buttons both work.
  // QAbstractButton::click() does nothing on a disabled button, so a click without effect may mean
  // either a disabled button or a handler that declined.
  void click(const char *button) const { child<QAbstractButton>(button)->click(); }
  static void select(QListWidget *list, const QStringList &names);
  void open(const QString &folder) const;
  // Includes the folders and adds the documents named.
  void choose(const QStringList &folderNames, const QStringList &documentNames) const;

  // A member, because an installed translator has to stay alive as long as the application looks
  // texts up in it.
  QTranslator m_translator;
  // Declared before the server, whose handler reads it, so it is destroyed after the server.
  FolderStore m_store;
  std::unique_ptr<DirectServer> m_server;
  std::unique_ptr<QWidget> m_host;
  // Owned by m_host. The pointer dangles between cleanup and the next init.
  SelectDocumentsWidget *m_widget = nullptr;
};

// The tests compare visible labels, button texts and messages with the English catalogue. If it
// does not load, this check fails and Qt Test runs none of the test functions.
void TestSelectDocuments::initTestCase() {
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

// Qt Test calls this before each test function and again for each data row, so no row sees lists,
// histories or requests left by the one before.
void TestSelectDocuments::init() {
  Prompter::setScripted(true);
  // A fresh store also drops the recorded selects and switches off garbled and refusedFolder.
  m_store = FolderStore();
  // Three folders at the top; Reports (10) holds 2023 (20) and 2024 (21), and 2023 holds Q1 (30).
  // That gives the navigation tests three levels to go through.
  m_store.folders = {{10, 0, "Reports"}, {11, 0, "Archive"}, {12, 0, "Letters"},
                     {20, 10, "2023"},   {21, 10, "2024"},   {30, 20, "Q1"}};
  // Five documents lie in top-level folders. January lies one level deeper, in 2023, so including
  // all folders of the top level has to offer five documents and not six.
  m_store.documents = {{100, 10, "Budget"}, {101, 10, "Summary"}, {110, 11, "Old plan"},
                       {120, 12, "Cover"},  {121, 12, "Apply"},   {200, 20, "January"}};
  // The handler captures this and looks the store up at each call, so changes a test makes to
  // m_store apply to the next request.
  m_server =
      std::make_unique<DirectServer>([this](const DirectServer::Request &request) { return m_store.answer(request); });

  // The widget's controls live in the window that installs its layout, as in the dialog.
  m_host = std::make_unique<QWidget>();
  m_widget = new SelectDocumentsWidget(m_host.get());
  m_host->setLayout(m_widget->buttonLayout());
}

// The host goes first and takes the widget with it, so the widget is never left alive without its
// server.
void TestSelectDocuments::cleanup() {
  m_host.reset();
  m_server.reset();
  Prompter::setScripted(false);
}

// Sets the whole selection: named rows are selected and all others deselected, so an earlier
// selection never carries over. A name not in the list is ignored, and several rows with the same
// text are all selected.
void TestSelectDocuments::select(QListWidget *list, const QStringList &names) {
  for (int row = 0; row < list->count(); ++row)
    list->item(row)->setSelected(names.contains(list->item(row)->text()));
}

void TestSelectDocuments::open(const QString &folder) const {
  const QList<QListWidgetItem *> items = folders()->findItems(folder, Qt::MatchExactly);
  // A missing or ambiguous folder is a mistake in the test itself. QVERIFY would only return from
  // this helper and let the caller go on, so the run is ended instead.
  if (items.size() != 1)
    qFatal("no folder %s", qPrintable(folder));
  // The signal is emitted directly, which needs neither a shown window nor mouse coordinates.
  emit folders()->itemDoubleClicked(items.front());
}

// The folders must be in the level now shown. The steps build on each other: the candidates exist
// only after Include, and Add moves only the selected ones. Afterwards the included folders are
// gone from the list and the unnamed documents remain candidates.
void TestSelectDocuments::choose(const QStringList &folderNames, const QStringList &documentNames) const {
  select(folders(), folderNames);
  click("includeButton");
  select(candidates(), documentNames);
  click("addButton");
}

void TestSelectDocuments::construction() {
  QStringList labels;
  for (QLabel *label : m_host->findChildren<QLabel *>())
    labels << label->text();
  // Sorted so that the order in which the labels were created does not matter.
  labels.sort();
  QCOMPARE(labels, (QStringList{QStringLiteral("Selected documents:"), QStringLiteral("Unselected documents:")}));
  // The keys are pointers, so the iteration order is arbitrary; each button is checked on its own.
  const std::map<const char *, const char *> buttons{{"includeButton", "Include"}, {"includeAllButton", "Include All"},
                                                     {"addButton", "Add"},         {"addAllButton", "Add All"},
                                                     {"removeButton", "Remove"},   {"removeAllButton", "Remove All"}};
  for (const auto &[name, text] : buttons) {
    QCOMPARE(child<QPushButton>(name)->text(), QString::fromLatin1(text));
    QVERIFY2(!enabled(name), name);
  }
  QCOMPARE(child<QToolButton>("backButton")->arrowType(), Qt::LeftArrow);
  QCOMPARE(child<QToolButton>("forwardButton")->arrowType(), Qt::RightArrow);
  for (QListWidget *list : {folders(), candidates(), chosen()}) {
    QCOMPARE(list->count(), 0);
    QCOMPARE(list->selectionMode(), QAbstractItemView::MultiSelection);
    QVERIFY(list->isSortingEnabled());
  }
  // Constructing the widget must not contact the server; the first request belongs to init().
  QVERIFY(m_server->requests().empty());

  // A widget whose layout no window installed takes its controls with it.
  auto *alone = new SelectDocumentsWidget();
  // Before a layout is installed the controls are not children of the widget, so deleting them
  // with it is not something Qt's parent ownership does here.
  QVERIFY(alone->findChild<QListWidget *>() == nullptr);
  // Reaches the list by position, as the second item of the first column, since there is no parent
  // to search from. Rearranging the layout means changing these indexes.
  QPointer<QListWidget> list =
      qobject_cast<QListWidget *>(alone->buttonLayout()->itemAt(0)->layout()->itemAt(1)->widget());
  QVERIFY(!list.isNull());
  delete alone;
  // A QPointer becomes null when its object is destroyed, which shows that the list went with the
  // widget.
  QVERIFY(list.isNull());
}

// Beside each list's label sits a filler that keeps the label row as tall as the navigation
// row; it must not be seen.
void TestSelectDocuments::labelRowFillersDrawNothing() {
  m_host->resize(800, 500);
  m_host->show();
  // Geometry is settled only once the window is shown; reading positions or grabbing earlier could
  // measure an unfinished layout.
  QVERIFY(QTest::qWaitForWindowExposed(m_host.get()));
  const QImage image = m_host->grab().toImage();
  const QColor background = m_host->palette().color(QPalette::Window);
  // Its height is the measure for the navigation row that the label rows must match.
  const QToolButton *back = child<QToolButton>("backButton");
  const QPoint origin;

  for (const auto &[labelText, list] : {std::pair<QString, QListWidget *>{"Unselected documents:", candidates()},
                                        std::pair<QString, QListWidget *>{"Selected documents:", chosen()}}) {
    const QLabel *label = nullptr;
    for (const QLabel *each : m_host->findChildren<QLabel *>())
      if (each->text() == labelText)
        label = each;
    QVERIFY2(label != nullptr, qPrintable(labelText));
    // Label and list may have different parents, so both are mapped into the host's coordinates,
    // the same ones the grabbed image uses.
    const QRect labelRect(label->mapTo(m_host.get(), origin), label->size());
    QVERIFY2(labelRect.height() >= back->height(), qPrintable(labelText));

    // From the end of the label's text to the list's right edge, only the background shows.
    const int left = labelRect.left() + label->fontMetrics().horizontalAdvance(labelText) + 2;
    // The last column that belongs to the list, as the loop below includes its end: a list at x
    // 200 and 300 wide ends at column 499.
    const int right = list->mapTo(m_host.get(), origin).x() + list->width() - 1;
    // Counts instead of stopping at the first hit, so the failure message tells how much was
    // drawn.
    int drawn = 0;
    for (int y = labelRect.top(); y <= labelRect.bottom(); ++y)
      for (int x = left; x <= right; ++x)
        if (image.pixelColor(x, y) != background)
          ++drawn;
    QVERIFY2(drawn == 0, qPrintable(QStringLiteral("%1 %2 pixels drawn").arg(labelText).arg(drawn)));
  }
}

void TestSelectDocuments::homeLevel() {
  m_host->show();
  QApplication::setActiveWindow(m_host.get());
  QVERIFY(QTest::qWaitForWindowActive(m_host.get()));
  // Focus is first put on a different list. Otherwise the later check could pass without init()
  // having moved it. Focus is only reported in an active window, hence the wait above.
  chosen()->setFocus();
  QVERIFY(chosen()->hasFocus());

  m_widget->setUserId(Me);
  // The spy is set up before init() so that it sees the modes of the first listing.
  QSignalSpy spy(m_widget, &SelectDocumentsWidget::setMode);
  m_widget->init();

  // A single request: listing the top level must not fetch documents as well.
  QCOMPARE(m_server->requests().size(), std::size_t{1});
  QCOMPARE(m_server->requests()[0].majorOpcode, int(common::SelectFolder));
  QCOMPARE(m_server->requests()[0].minorOpcode, int(common::NoOp));
  const SelectFolderRequest &sent = m_store.folderSelects.at(0);
  QCOMPARE(sent.table_name_size(), 1);
  QCOMPARE(sent.table_name(0), std::string("vorn_folder"));
  QCOMPARE(sent.sql_clauses().where_clause_size(), 1);
  QCOMPARE(sent.sql_clauses().where_clause(0), std::string("folder_user_id = 100000 AND folder_parent_id = 0"));
  QCOMPARE(sent.sql_clauses().order_by_clause_size(), 1);
  QCOMPARE(sent.sql_clauses().order_by_clause(0), std::string("folder_name"));
  QCOMPARE(sent.folder_columns().folder_id(), std::string("folder_id"));
  QCOMPARE(sent.folder_columns().folder_name(), std::string("folder_name"));

  QCOMPARE(texts(folders()),
           (QStringList{QStringLiteral("Archive"), QStringLiteral("Letters"), QStringLiteral("Reports")}));
  // Folder items have type 2002, while the items of both document lists have type 2004 in the
  // tests below.
  QCOMPARE(folders()->item(0)->type(), 2002);
  // A listing that brought folders ends in mode 2; failedListings expects 1 at the same point when
  // the list stays empty.
  QCOMPARE(modes(spy).last(), 2);
  QVERIFY(folders()->hasFocus());
  QVERIFY(enabled("includeAllButton"));
  QVERIFY(!enabled("includeButton"));
  // No override cursor may be left on the application's stack once the listing is over.
  QVERIFY(QApplication::overrideCursor() == nullptr);

  // Include follows the selection in both directions, while Include All only needs a folder in the
  // list.
  folders()->item(2)->setSelected(true);
  QVERIFY(enabled("includeButton"));
  folders()->item(2)->setSelected(false);
  QVERIFY(!enabled("includeButton"));
}

void TestSelectDocuments::nothingListedWithoutUser() {
  // No user: nothing is asked and nothing is cleared.
  m_widget->setUserId(Me);
  m_widget->init();
  // A valid listing is on screen before the user is taken away, so there is something that could
  // wrongly be cleared.
  m_widget->setUserId(0);
  QSignalSpy spy(m_widget, &SelectDocumentsWidget::setMode);
  m_widget->init();
  click("homeButton");
  // The one request is from the first init(); neither the second init() nor Home adds to it.
  QCOMPARE(m_server->requests().size(), std::size_t{1});
  QCOMPARE(folders()->count(), 3);
  QVERIFY(spy.isEmpty());
}

void TestSelectDocuments::navigation_data() {
  QTest::addColumn<QStringList>("steps");  // "open:<folder>", "back", "forward", "home"
  QTest::addColumn<QStringList>("shown");
  QTest::addColumn<Parents>("listed");  // the parent ids of the folder selects, init's first

  const QStringList top{QStringLiteral("Archive"), QStringLiteral("Letters"), QStringLiteral("Reports")};
  const QStringList years{QStringLiteral("2023"), QStringLiteral("2024")};
  // Init asks for parent 0, then opening Reports asks for its id, 10.
  QTest::newRow("open a folder") << QStringList{"open:Reports"} << years << Parents{0, 10};
  QTest::newRow("open a folder without sub-folders") << QStringList{"open:Archive"} << QStringList() << Parents{0, 11};
  // Letters was included before the steps and left the list.
  QTest::newRow("back at the home level does nothing")
      << QStringList{"back"} << QStringList{QStringLiteral("Archive"), QStringLiteral("Reports")} << Parents{0};
  // Going back asks the server again, so parent 0 appears a second time and Letters, included
  // earlier, is in the list again.
  QTest::newRow("back from a sub-folder") << QStringList{"open:Reports", "back"} << top << Parents{0, 10, 0};
  QTest::newRow("forward returns to the sub-folder")
      << QStringList{"open:Reports", "back", "forward"} << years << Parents{0, 10, 0, 10};
  // Down through 10 and 20, back to 10 and then 0, forward to 10 and then 20. Both histories have
  // to work as stacks for the ids to come in this order.
  QTest::newRow("two levels back and forward again")
      << QStringList{"open:Reports", "open:2023", "back", "back", "forward", "forward"}
      << QStringList{QStringLiteral("Q1")} << Parents{0, 10, 20, 10, 0, 10, 20};
  QTest::newRow("forward without history does nothing")
      << QStringList{"open:Reports", "forward"} << years << Parents{0, 10};
  // Back leaves Reports (10) in the forward history. Opening Archive (11) does not discard it,
  // unlike in a web browser, so Forward goes to 10.
  QTest::newRow("opening keeps the forward history")
      << QStringList{"open:Reports", "back", "open:Archive", "forward"} << years << Parents{0, 10, 0, 11, 10};
  // The back step leaves 2023 to go forward to and the top level to go back to. After Home neither
  // is there: the last two steps add no id behind the final 0.
  QTest::newRow("home empties both histories")
      << QStringList{"open:Reports", "open:2023", "back", "home", "forward", "back"} << top
      << Parents{0, 10, 20, 10, 0};
}

void TestSelectDocuments::navigation() {
  QFETCH(QStringList, steps);
  QFETCH(QStringList, shown);
  QFETCH(Parents, listed);
  m_widget->setUserId(Me);
  m_widget->init();
  // The candidates go with every listing; the chosen documents stay.
  choose({QStringLiteral("Letters")}, {QStringLiteral("Cover")});
  // Letters holds Cover and Apply; Cover was moved to the chosen list, so Apply is left.
  QCOMPARE(candidates()->count(), 1);

  for (const QString &step : steps) {
    if (step.startsWith(QLatin1String("open:")))
      open(step.mid(5));
    else if (step == QLatin1String("back"))
      click("backButton");
    else if (step == QLatin1String("forward"))
      click("forwardButton");
    else if (step == QLatin1String("home"))
      click("homeButton");
  }

  QCOMPARE(texts(folders()), shown);
  // Compares every level asked for, so an extra or missing request fails even when the final list
  // looks right.
  QCOMPARE(m_store.listedParents(), listed);
  QCOMPARE(texts(chosen()), QStringList{QStringLiteral("Cover")});
  // With only init's listing in the record no step asked for a level, and the candidate is rightly
  // still there.
  if (listed.size() > 1)
    QCOMPARE(candidates()->count(), 0);
  QCOMPARE(enabled("includeAllButton"), !shown.isEmpty());
  QVERIFY(!enabled("includeButton"));
}

void TestSelectDocuments::failedListings_data() {
  QTest::addColumn<bool>("refused");
  QTest::newRow("no exchange") << true;
  QTest::newRow("reply does not parse") << false;
}

void TestSelectDocuments::failedListings() {
  QFETCH(bool, refused);
  m_widget->setUserId(Me);
  m_widget->init();
  open(QStringLiteral("Reports"));
  // Including 2024 takes it out of the list. That makes the shown list differ from a fresh
  // listing, which has both years again.
  select(folders(), {QStringLiteral("2024")});
  click("includeButton");
  QCOMPARE(texts(folders()), QStringList{QStringLiteral("2023")});
  // One flag drives both switches so that exactly one kind of failure is active: either the
  // connection is refused, or an answer arrives that does not parse.
  m_server->setRefuseConnections(refused);
  m_store.garbled = !refused;

  // Opening 2023 fails: both lists are left empty and the level is not recorded.
  QSignalSpy spy(m_widget, &SelectDocumentsWidget::setMode);
  open(QStringLiteral("2023"));
  QCOMPARE(folders()->count(), 0);
  QCOMPARE(candidates()->count(), 0);
  QCOMPARE(modes(spy).last(), 1);
  QVERIFY(!enabled("includeAllButton"));
  QVERIFY(QApplication::overrideCursor() == nullptr);

  // Back returns from the level last shown, Reports, to the top.
  m_server->setRefuseConnections(false);
  m_store.garbled = false;
  // Had the failed level been recorded, this step would list Reports again instead of the top
  // level.
  click("backButton");
  QCOMPARE(texts(folders()),
           (QStringList{QStringLiteral("Archive"), QStringLiteral("Letters"), QStringLiteral("Reports")}));

  // A failed Forward loses its level from both histories.
  click("forwardButton");
  // 2024 is back although it was included before, because the level was fetched anew.
  QCOMPARE(texts(folders()), (QStringList{QStringLiteral("2023"), QStringLiteral("2024")}));
  // Puts Reports into the forward history again, as the level the failing step will try.
  click("backButton");
  m_server->setRefuseConnections(refused);
  m_store.garbled = !refused;
  click("forwardButton");
  QCOMPARE(folders()->count(), 0);
  m_server->setRefuseConnections(false);
  m_store.garbled = false;
  // Counted after the failure and with the server answering again. If either of the next two
  // clicks still had a level to go to, its select would reach the store and raise the count.
  const std::size_t asked = m_store.folderSelects.size();
  click("forwardButton");
  click("backButton");
  QCOMPARE(m_store.folderSelects.size(), asked);
}

void TestSelectDocuments::include_data() {
  QTest::addColumn<QStringList>("chosenFirst");  // added from Reports and Letters before
  QTest::addColumn<QList<uint>>("excluded");
  QTest::addColumn<QStringList>("included");
  QTest::addColumn<QStringList>("offered");
  QTest::addColumn<QStringList>("wheres");  // a NOT IN list as "...": its ids may come in any order
  QTest::addColumn<QList<uint>>("notIn");
  QTest::addColumn<QList<int>>("lastModes");

  // The expected clauses are written out in full so that the brackets and the order of the
  // conditions are checked as well.
  const QString reports = QStringLiteral("(document_user_id = 100000) AND (document_folder_id = 10)");
  const QString letters = QStringLiteral("(document_user_id = 100000) AND (document_folder_id = 12)");
  // The last two modes are compared. When a folder remains the first is 5; the second is 8 when
  // candidates are offered and 7 when there are none.
  QTest::newRow("one folder") << QStringList() << QList<uint>() << QStringList{"Reports"}
                              << QStringList{"Budget", "Summary"} << QStringList{reports} << QList<uint>()
                              << QList<int>{5, 8};
  QTest::newRow("two folders") << QStringList() << QList<uint>() << QStringList{"Reports", "Letters"}
                               << QStringList{"Apply", "Budget", "Cover", "Summary"} << QStringList{letters, reports}
                               << QList<uint>() << QList<int>{5, 8};
  // With all three folders included the folder list runs empty, and the first of the two modes is
  // 6 instead of 5.
  QTest::newRow("the last folders")
      << QStringList() << QList<uint>() << QStringList{"Reports", "Letters", "Archive"}
      << QStringList{"Apply", "Budget", "Cover", "Old plan", "Summary"}
      << QStringList{QStringLiteral("(document_user_id = 100000) AND (document_folder_id = 11)"), letters, reports}
      << QList<uint>() << QList<int>{6, 8};
  // Both selects carry the whole list of excluded ids, although 100 is in Reports and 121 in
  // Letters. Budget and Apply are then held back by the server.
  QTest::newRow("excluded documents") << QStringList() << QList<uint>{121, 100} << QStringList{"Reports", "Letters"}
                                      << QStringList{"Cover", "Summary"}
                                      << QStringList{letters + QStringLiteral(" AND (document_id NOT IN (...))"),
                                                     reports + QStringLiteral(" AND (document_id NOT IN (...))")}
                                      << QList<uint>{100, 121} << QList<int>{5, 8};
  // Archive's only document is excluded. The folder still leaves the list, as an empty answer is
  // not a failure.
  QTest::newRow("nothing to offer") << QStringList() << QList<uint>{110} << QStringList{"Archive"} << QStringList()
                                    << QStringList{QStringLiteral(
                                           "(document_user_id = 100000) AND (document_folder_id = 11) AND "
                                           "(document_id NOT IN (...))")}
                                    << QList<uint>{110} << QList<int>{5, 7};
  // Chosen documents are not named in the clause: the server returns all four and the widget
  // itself must leave out Budget and Cover.
  QTest::newRow("chosen documents") << QStringList{"Budget", "Cover"} << QList<uint>()
                                    << QStringList{"Reports", "Letters"} << QStringList{"Apply", "Summary"}
                                    << QStringList{letters, reports} << QList<uint>() << QList<int>{5, 8};
}

void TestSelectDocuments::include() {
  QFETCH(QStringList, chosenFirst);
  QFETCH(QList<uint>, excluded);
  QFETCH(QStringList, included);
  QFETCH(QStringList, offered);
  QFETCH(QStringList, wheres);
  QFETCH(QList<uint>, notIn);
  QFETCH(QList<int>, lastModes);
  m_widget->setUserId(Me);
  // Exclusions are given before init() and have to hold for the selects sent later.
  for (uint id : excluded)
    m_widget->excludeDocumentId(id);
  if (!excluded.isEmpty())
    m_widget->excludeDocumentId(excluded.front());  // a repeat changes nothing
  m_widget->init();
  if (!chosenFirst.isEmpty()) {
    // Choosing takes Reports and Letters out of the folder list; Home brings them back so that
    // they can be included again. The selects of this preparation are then forgotten, leaving only
    // those of the tested Include.
    choose({QStringLiteral("Reports"), QStringLiteral("Letters")}, chosenFirst);
    click("homeButton");
    m_store.documentSelects.clear();
  }

  QSignalSpy spy(m_widget, &SelectDocumentsWidget::setMode);
  select(folders(), included);
  click("includeButton");

  QCOMPARE(texts(candidates()), offered);
  for (int row = 0; row < candidates()->count(); ++row)
    QCOMPARE(candidates()->item(row)->type(), 2004);
  QCOMPARE(texts(chosen()), chosenFirst);
  for (const QString &name : included)
    QVERIFY(folders()->findItems(name, Qt::MatchExactly).isEmpty());
  const QList<int> emitted = modes(spy);
  // Guards the mid() below, whose start would be negative with fewer than two signals.
  QVERIFY(emitted.size() >= 2);
  QCOMPARE(emitted.mid(emitted.size() - 2), lastModes);
  QCOMPARE(enabled("addAllButton"), !offered.isEmpty());
  QVERIFY(!enabled("addButton"));
  QCOMPARE(enabled("includeAllButton"), folders()->count() > 0);
  QVERIFY(!enabled("includeButton"));

  QStringList sentWheres;
  for (const SelectDocumentRequest &sent : m_store.documentSelects) {
    QCOMPARE(sent.table_name_size(), 1);
    QCOMPARE(sent.table_name(0), std::string("vorn_document"));
    QCOMPARE(sent.sql_clauses().where_clause_size(), 1);
    QCOMPARE(sent.sql_clauses().order_by_clause_size(), 1);
    QCOMPARE(sent.sql_clauses().order_by_clause(0), std::string("document_name"));
    QCOMPARE(sent.document_columns().document_id(), std::string("document_id"));
    QCOMPARE(sent.document_columns().document_name(), std::string("document_name"));
    QString rest;
    const std::set<std::uint32_t> ids = notInIds(sent.sql_clauses().where_clause(0), &rest);
    // Also covers the rows without exclusions: the set must then be empty.
    QCOMPARE(ids, (std::set<std::uint32_t>(notIn.begin(), notIn.end())));
    sentWheres << rest;
  }
  // Both sides are sorted because the order in which the folders are asked for is not fixed by the
  // test.
  sentWheres.sort();
  wheres.sort();
  QCOMPARE(sentWheres, wheres);
  // Goes through all requests since init, the preparation included.
  for (const DirectServer::Request &request : m_server->requests()) {
    if (request.majorOpcode == common::SelectDocument)
      QCOMPARE(request.minorOpcode, int(common::NoOp));
  }
}

void TestSelectDocuments::failedInclude_data() {
  QTest::addColumn<QString>("failure");
  QTest::addColumn<QStringList>("included");
  QTest::addColumn<QStringList>("foldersAfter");
  QTest::addColumn<QStringList>("offered");
  QTest::addColumn<QString>("said");  // the catalogue's message of the failure
  QTest::addColumn<QList<int>>("lastModes");

  const QStringList all{"Archive", "Letters", "Reports"};
  QTest::newRow("no exchange") << "unreachable" << QStringList{"Reports"} << all << QStringList()
                               << "no reply was received from the server" << QList<int>{5, 7};
  QTest::newRow("refused by the server") << "refused" << QStringList{"Reports"} << all << QStringList()
                                         << "database error" << QList<int>{5, 7};
  QTest::newRow("reply does not parse") << "garbled" << QStringList{"Reports"} << all << QStringList()
                                        << "proto parse from string error" << QList<int>{5, 7};
  // Reports succeeds and leaves the list while the refused Letters stays, so one failure must not
  // undo or stop the other folder.
  QTest::newRow("one of two refused") << "refused" << QStringList{"Reports", "Letters"}
                                      << QStringList{"Archive", "Letters"} << QStringList{"Budget", "Summary"}
                                      << "database error" << QList<int>{5, 8};
}

// A folder whose documents could not be fetched stays in the list, and the user is told why.
void TestSelectDocuments::failedInclude() {
  QFETCH(QString, failure);
  QFETCH(QStringList, included);
  QFETCH(QStringList, foldersAfter);
  QFETCH(QStringList, offered);
  QFETCH(QString, said);
  QFETCH(QList<int>, lastModes);
  m_widget->setUserId(Me);
  m_widget->init();
  // The failure is switched on only after init(), so the top level is listed normally and there
  // are folders to include.
  m_server->setRefuseConnections(failure == QLatin1String("unreachable"));
  m_store.garbled = failure == QLatin1String("garbled");
  // Picks the folder to refuse from the row: 12 if Letters is among the included, otherwise 10. In
  // the row with both folders this leaves Reports to succeed.
  m_store.refusedFolder =
      failure == QLatin1String("refused") ? (included.contains(QStringLiteral("Letters")) ? 12 : 10) : 0;
  QSignalSpy spy(m_widget, &SelectDocumentsWidget::setMode);
  select(folders(), included);
  click("includeButton");
  QCOMPARE(texts(candidates()), offered);
  QCOMPARE(texts(folders()), foldersAfter);
  QCOMPARE(modes(spy).mid(modes(spy).size() - 2), lastModes);
  QVERIFY(QApplication::overrideCursor() == nullptr);
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  // One warning, also in the row where one folder of two fails.
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(prompts[0].kind, Prompter::Kind::Warning);
  QCOMPARE(
      prompts[0].text,
      QStringLiteral("The documents of a folder could not be fetched: %1. The folder stays in the list.").arg(said));
}

void TestSelectDocuments::addAndRemove() {
  m_widget->setUserId(Me);
  m_widget->init();
  // Include All covers the folders listed, not their sub-folders: January in 2023 is not offered.
  click("includeAllButton");
  QCOMPARE(texts(candidates()), (QStringList{"Apply", "Budget", "Cover", "Old plan", "Summary"}));
  QVERIFY(enabled("addAllButton"));

  select(candidates(), {QStringLiteral("Summary"), QStringLiteral("Cover")});
  QVERIFY(enabled("addButton"));
  QSignalSpy spy(m_widget, &SelectDocumentsWidget::setMode);
  click("addButton");
  QCOMPARE(texts(chosen()), (QStringList{"Cover", "Summary"}));
  QCOMPARE(texts(candidates()), (QStringList{"Apply", "Budget", "Old plan"}));
  QCOMPARE(chosen()->item(0)->type(), 2004);
  // Cover and Summary make two signals, and the third follows for the list as a whole.
  QCOMPARE(modes(spy).count(12), 3);  // one per document, one for the grown list
  QCOMPARE(modes(spy).last(), 12);
  QVERIFY(!enabled("addButton"));
  QVERIFY(enabled("addAllButton"));
  QVERIFY(enabled("removeAllButton"));
  QVERIFY(!enabled("removeButton"));

  select(chosen(), {QStringLiteral("Cover")});
  QVERIFY(enabled("removeButton"));
  // Cleared so that the modes of Add are not mistaken for those of Remove.
  spy.clear();
  click("removeButton");
  QCOMPARE(texts(chosen()), QStringList{"Summary"});
  QCOMPARE(texts(candidates()), (QStringList{"Apply", "Budget", "Cover", "Old plan"}));
  QCOMPARE(modes(spy).mid(modes(spy).size() - 2), (QList<int>{13, 8}));
  QVERIFY(!enabled("removeButton"));
  QVERIFY(enabled("removeAllButton"));

  click("addAllButton");
  QCOMPARE(candidates()->count(), 0);
  // Summary was chosen already and the four remaining candidates join it.
  QCOMPARE(chosen()->count(), 5);
  QVERIFY(!enabled("addAllButton"));
  QVERIFY(!enabled("addButton"));

  // Remove returns the documents among the candidates whatever folder is shown.
  click("homeButton");
  open(QStringLiteral("Reports"));
  // Opening a level clears the candidates, so whatever is in that list after Remove All comes from
  // the chosen documents.
  QCOMPARE(candidates()->count(), 0);
  spy.clear();
  click("removeAllButton");
  QCOMPARE(chosen()->count(), 0);
  QCOMPARE(texts(candidates()), (QStringList{"Apply", "Budget", "Cover", "Old plan", "Summary"}));
  QCOMPARE(modes(spy).mid(modes(spy).size() - 2), (QList<int>{11, 8}));
  QVERIFY(!enabled("removeAllButton"));
  QVERIFY(!enabled("removeButton"));
  QVERIFY(enabled("addAllButton"));
  QCOMPARE(m_widget->selectedDocuments().document_size(), 0);

  // With nothing selected the plain forms do nothing.
  spy.clear();
  click("addButton");
  click("removeButton");
  click("includeButton");
  QVERIFY(spy.isEmpty());
}

void TestSelectDocuments::addDropsAnAlreadyChosenCandidate() {
  m_widget->setUserId(Me);
  m_widget->init();
  choose({QStringLiteral("Reports")}, {QStringLiteral("Budget")});
  // Has the id of the Budget already chosen, but only two fields filled.
  Document budget;
  budget.set_document_id(100);
  budget.set_document_name("Budget");
  // Put straight into the list, since Include would have left a chosen document out.
  auto *stale = new QListWidgetItem(QStringLiteral("Budget"), nullptr, 2004);
  // Role 259 is where a document item carries its record; selectedDocumentsInListOrder replaces
  // the data of the same role.
  stale->setData(259, QVariant::fromValue(budget));
  candidates()->addItem(stale);

  QSignalSpy spy(m_widget, &SelectDocumentsWidget::setMode);
  // Selects only the planted item, as the real Budget is no longer among the candidates.
  select(candidates(), {QStringLiteral("Budget")});
  click("addButton");
  QCOMPARE(texts(chosen()), QStringList{"Budget"});
  QCOMPARE(texts(candidates()), QStringList{"Summary"});
  // Mode 12 accompanies a growing chosen list in addAndRemove. Its absence shows that the
  // duplicate was dropped from the candidates without being added.
  QVERIFY(!modes(spy).contains(12));
  QCOMPARE(modes(spy).last(), 9);
}

void TestSelectDocuments::selectedDocumentsInListOrder() {
  m_widget->setUserId(Me);
  m_widget->init();
  click("includeAllButton");
  // Added in an order that is neither alphabetical nor by id, so the result can only match if it
  // follows the sorted list.
  for (const char *name : {"Summary", "Apply", "Budget"}) {
    select(candidates(), {QString::fromLatin1(name)});
    click("addButton");
  }
  // An item whose data is no document stands for the empty record.
  auto *foreign = new QListWidgetItem(QStringLiteral("Zeta"), nullptr, 2004);
  foreign->setData(259, QStringLiteral("not a document"));
  chosen()->addItem(foreign);

  const Documents documents = m_widget->selectedDocuments();
  QCOMPARE(documents.document_size(), 4);
  const std::vector<std::uint32_t> ids{documents.document(0).document_id(), documents.document(1).document_id(),
                                       documents.document(2).document_id(), documents.document(3).document_id()};
  // Apply, Budget, Summary, then Zeta: 121, 100, 101, and 0 for the item whose data is a plain
  // string.
  QCOMPARE(ids, (std::vector<std::uint32_t>{121, 100, 101, 0}));
  QCOMPARE(documents.document(0).document_name(), std::string("Apply"));
  QCOMPARE(documents.document(0).document_folder_id(), 12u);
  QCOMPARE(documents.document(0).document_user_id(), Me);
  // The name is unset, not just empty, so the text of the item was not used to fill the record.
  QVERIFY(!documents.document(3).has_document_name());
  // Reading the selection takes nothing out of the list.
  QCOMPARE(chosen()->count(), 4);
}

// However the documents went back and forth between the lists, the chosen ones are the
// whole records the select returned.
void TestSelectDocuments::chosenRecordsAreTheListedOnes_data() {
  QTest::addColumn<QStringList>("steps");  // "+name": add it, "-name": remove it, "+*" and "-*": all
  QTest::addColumn<QStringList>("chosen");

  QTest::newRow("added") << QStringList{"+Budget"} << QStringList{"Budget"};
  QTest::newRow("all added") << QStringList{"+*"} << QStringList{"Apply", "Budget", "Cover", "Old plan", "Summary"};
  // Budget is read from an item that has been through both lists, while Cover has moved only once.
  QTest::newRow("added, removed, added again")
      << QStringList{"+Budget", "+Cover", "-Budget", "+Budget"} << QStringList{"Budget", "Cover"};
  QTest::newRow("all removed, one added back") << QStringList{"+*", "-*", "+Apply"} << QStringList{"Apply"};
}

void TestSelectDocuments::chosenRecordsAreTheListedOnes() {
  QFETCH(QStringList, steps);
  QFETCH(QStringList, chosen);

  m_widget->setUserId(Me);
  m_widget->init();
  click("includeAllButton");
  for (const QString &step : steps) {
    const bool adding = step.startsWith(QLatin1Char('+'));
    const QString name = step.mid(1);
    // The method is called through this because the fetched column of the same name hides it.
    QListWidget *from = adding ? candidates() : this->chosen();
    if (name == QLatin1String("*"))
      from->selectAll();
    else
      select(from, {name});
    click(adding ? "addButton" : "removeButton");
  }
  QCOMPARE(texts(this->chosen()), chosen);
  const Documents documents = m_widget->selectedDocuments();
  QCOMPARE(documents.document_size(), chosen.size());
  for (int row = 0; row < documents.document_size(); ++row) {
    // Row n of the result belongs to name n of the expected list, as both are in list order. The
    // lookup by name relies on the document names in the store being unique.
    const auto entry = std::find_if(m_store.documents.begin(), m_store.documents.end(),
                                    [&](const auto &each) { return QString::fromLatin1(each.name) == chosen.at(row); });
    QVERIFY(entry != m_store.documents.end());
    // Comparing the serialized bytes covers all fields at once, including the nested descriptor.
    QCOMPARE(documents.document(row).SerializeAsString(), FolderStore::record(*entry).SerializeAsString());
  }
}

void TestSelectDocuments::dialog() {
  SelectDocumentsDialog dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Documents"));
  QVERIFY(dialog.minimumWidth() >= 800 && dialog.minimumHeight() >= 600);
  auto *box = dialog.findChild<QDialogButtonBox *>();
  QVERIFY(box != nullptr);
  QPushButton *ok = box->button(QDialogButtonBox::Ok);
  QVERIFY(!ok->isEnabled());
  QVERIFY(box->button(QDialogButtonBox::Cancel) != nullptr);
  QVERIFY(box->button(QDialogButtonBox::Reset) != nullptr);
  // Returns null for an unknown name, so the names used below must match the widget's object
  // names.
  const auto find = [&dialog](const char *name) {
    return dialog.findChild<QAbstractButton *>(QString::fromLatin1(name));
  };
  auto *folderList = dialog.findChild<QListWidget *>(QStringLiteral("foldersListWidget"));
  auto *candidateList = dialog.findChild<QListWidget *>(QStringLiteral("unselectedDocumentsListWidget"));

  dialog.setUserId(Me);
  // Summary is excluded, which leaves Budget as the only document that Reports can offer.
  dialog.excludeDocumentId(101);
  dialog.init();
  QCOMPARE(folderList->count(), 3);
  // Listing folders is not enough for Ok; it needs a chosen document.
  QVERIFY(!ok->isEnabled());

  // Ok follows the chosen list: on with the first document, off when it empties again.
  select(folderList, {QStringLiteral("Reports")});
  find("includeButton")->click();
  QCOMPARE(texts(candidateList), QStringList{"Budget"});
  find("addAllButton")->click();
  QVERIFY(ok->isEnabled());
  find("removeAllButton")->click();
  QVERIFY(!ok->isEnabled());
  find("addAllButton")->click();
  QVERIFY(ok->isEnabled());

  // Reset lists the top level again with empty histories and keeps the chosen documents.
  QCOMPARE(m_store.listedParents(), (Parents{0}));
  box->button(QDialogButtonBox::Reset)->click();
  // The second 0 is the listing made by Reset.
  QCOMPARE(m_store.listedParents(), (Parents{0, 0}));
  // The history is empty, so no third select is sent.
  find("backButton")->click();
  QCOMPARE(m_store.listedParents().size(), std::size_t{2});
  // Reports was included earlier and is listed again after Reset.
  QCOMPARE(folderList->count(), 3);
  QVERIFY(ok->isEnabled());

  // exec() blocks until the dialog closes, so the click is queued beforehand and runs in the
  // dialog's own event loop.
  QTimer::singleShot(0, ok, [ok] { ok->click(); });
  QCOMPARE(dialog.exec(), int(QDialog::Accepted));
  // The selection can still be read after the dialog has closed.
  QCOMPARE(dialog.selectedDocuments().document_size(), 1);
  QCOMPARE(dialog.selectedDocuments().document(0).document_id(), 100u);

  // The same dialog is run a second time, so closing it once must leave it usable.
  QTimer::singleShot(0, box, [box] { box->button(QDialogButtonBox::Cancel)->click(); });
  QCOMPARE(dialog.exec(), int(QDialog::Rejected));
}

// Supplies main() with an application object. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSelectDocuments)
#include "tst_selectdocuments.moc"
