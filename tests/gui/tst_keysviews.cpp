// The document and folder keys windows: loading the held keys by a direct exchange (answered
// in-process), the rows and their look, failed loads, refresh and the view reset, the unopened
// mark following the update replies, opening a document or folder, and each window's own texts.
// The exact texts of the held-keys selects are checked in tst_keyrequests.

#include "core/clock.h"
#include "network/cryptographer.h"
#include "tests/testsupport/directserver.h"
#include "model/documentkeysitemmodel.h"
#include "view/documentkeysview.h"
#include "model/folderkeysitemmodel.h"
#include "view/folderkeysview.h"
#include "tests/testsupport/fitting.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/settings.h"
#include "core/keyrequests.h"
#include "gui/lib/prompter.h"
#include "model/recordmetatypes.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
#include "network/serverrequest.h"

#include "openfolderkeyrequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectfolderkeyreply.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QImage>
#include <QMainWindow>
#include <QPointer>
#include <QToolBar>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <memory>

namespace {

// The held keys are made out to this user, init() puts the same number in the registry, and the
// expected select bodies are built from it. The three have to agree, or the request comparisons
// fail.
constexpr std::uint32_t UserId = 4242;
// Twenty set bits, 0 to 19: the active status in bit 0, then twelve months and seven weekdays. A
// key with all of them is active on whatever day the clock is fixed to.
constexpr std::uint32_t AllActiveBits = 0xFFFFF;

// The plain descriptor of a key usable on the fixed day. The hours start and end at the same time,
// and openDocument() still expects such a key to open at the fixed noon, so equal hours do not
// shut it out. Region, session and password stay unset; a test that needs them sets them itself.
void describe(SecurityDescriptor *descriptor) {
  descriptor->set_active(AllActiveBits);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_permissions(1u << DocumentPermission::View);
  descriptor->set_expiration_date("2030-01-01 00:00:00.000000000000");
}

// Properties of 1 mark the key as not opened yet, which the list shows in bold; 0 is a key opened
// before. The middle name is left unset rather than empty, because the two give different owner
// texts: "Archer, Alice" here, but "Archer, Alice " with an empty one set.
DocumentKey heldDocumentKey(std::uint32_t documentId, const char *created, std::uint32_t properties) {
  DocumentKey key;
  key.set_document_key_document_id(documentId);
  key.set_document_key_user_id(UserId);
  key.set_document_key_user_last_name("Archer");
  key.set_document_key_user_first_name("Alice");
  key.set_document_key_properties(properties);
  key.set_document_key_creation_date(created);
  key.set_document_key_document_revision(DateTimeText::OpenEnd);
  key.set_document_key_document_name("Document " + std::to_string(documentId));
  describe(key.mutable_document_key_security_descriptor());
  return key;
}

// The folder counterpart of heldDocumentKey(). It takes no properties, and the tests expect no
// bold mark on a folder key's row.
FolderKey heldFolderKey(std::uint32_t folderId, const char *created) {
  FolderKey key;
  key.set_folder_key_folder_id(folderId);
  key.set_folder_key_user_id(UserId);
  key.set_folder_key_user_last_name("Archer");
  key.set_folder_key_user_first_name("Alice");
  key.set_folder_key_creation_date(created);
  key.set_folder_key_folder_name("Folder " + std::to_string(folderId));
  describe(key.mutable_folder_key_security_descriptor());
  return key;
}

// The server behind the windows' direct exchanges: it answers each select with the reply
// given, and writes down the opcodes and bodies it received.
struct HeldKeysServer {
  // Reply and Garbled differ only in the body, so a garbled answer has to be noticed by reading
  // it. Refused sets an error code instead, and NoReply makes the answer silent.
  enum class Mode { Reply, Garbled, NoReply, Refused };
  Mode mode = Mode::Reply;
  std::string reply;
  struct Received {
    int major;
    int minor;
    QByteArray body;
  };
  // In the order of arrival, and written before the answer is chosen, so that a request counts
  // even when it is refused or left without a reply.
  std::vector<Received> received;

  // The handler holds a pointer to this struct, not a copy. Changing mode or reply therefore
  // affects the next request of a server already running, and the struct must outlive that server
  // and stay at its address.
  DirectServer::Handler handler() {
    return [this](const DirectServer::Request &request) {
      received.push_back(Received{request.majorOpcode, request.minorOpcode, QByteArray::fromStdString(request.body)});
      DirectServer::Reply answer;
      answer.silent = mode == Mode::NoReply;
      if (mode == Mode::Refused)
        answer.majorErcode = int(common::DatabaseEr);
      answer.body = mode == Mode::Garbled ? std::string("\x5a\x07\x01", 3) : reply;
      return answer;
    };
  }
};

struct Sent {
  common::Opcode major;
  common::Opcode minor;
  std::string request;
};

// The search goes through all descendants and gives null when there is no tree. The callers use
// the result unchecked, so a window without a tree would crash the test rather than fail it.
QTreeView *treeOf(QWidget *window) { return window->findChild<QTreeView *>(); }

// Matches the whole text as shown at the moment. Without a translator that is the source text,
// such as "ViewMonths"; with the English one installed while the window is built it would be "View
// Months", and this search would give null.
QAction *actionOf(QWidget *window, const QString &text) {
  for (QAction *action : window->findChildren<QAction *>()) {
    if (action->text() == text)
      return action;
  }
  return nullptr;
}

// What a held key's row shows, in lines: the cells' texts; their check states ("-" for none);
// their flags ("s" selectable and enabled, "-" none, else the number); the first cell's font
// ("bold", "normal", "-" for none) and icon; the permission heading's text and flags, then the
// permission rows' texts, check states and flags.
QString flagsText(Qt::ItemFlags flags) {
  // Exact equality, so one flag more or less shows up as a number. An editable cell, for example,
  // has 1 + 2 + 32 = 35 and is written as "(23)", in hexadecimal.
  if (flags == (Qt::ItemIsSelectable | Qt::ItemIsEnabled))
    return QStringLiteral("s");
  if (flags == Qt::ItemFlags())
    return QStringLiteral("-");
  return QStringLiteral("(%1)").arg(int(flags), 0, 16);
}

// A cell without a check box gives "-", while an unticked one gives "0" and a ticked one "2", the
// values of Qt::Unchecked and Qt::Checked. One character a cell lets the expected strings be read
// by column position.
QString checkText(const QVariant &check) { return check.isValid() ? check.toString() : QStringLiteral("-"); }

// No font at all and a font of normal weight are told apart, since a filled row has a font only
// when its key is unopened.
QString fontText(const QVariant &font) {
  if (!font.isValid())
    return QStringLiteral("-");
  return qvariant_cast<QFont>(font).weight() == QFont::Bold ? QStringLiteral("bold") : QStringLiteral("normal");
}

// Walks the three levels of the model: the key's row, the permissions heading as the first child
// of its first cell, and the permissions below that heading. The eight strings come back in a
// fixed order that the expected lists of rowsShowTheirKey_data() repeat, and
// rowsOfOneFillShowTheirOwnTexts() takes the first three by position, so a new entry belongs at
// the end.
QStringList shownRow(const QAbstractItemModel *model, int row) {
  QStringList texts;
  QString checks;
  QString flags;
  for (int column = 0; column < model->columnCount(); ++column) {
    const QModelIndex cell = model->index(row, column);
    texts << cell.data().toString();
    checks += checkText(cell.data(Qt::CheckStateRole));
    flags += flagsText(model->flags(cell));
  }
  const QModelIndex first = model->index(row, 0);
  // Icons have no useful equality of their own, so both are drawn at 32 pixels and compared as
  // images.
  const QImage key = QIcon(QStringLiteral(":icons/32x32/key.png")).pixmap(32).toImage();
  const QImage icon = qvariant_cast<QIcon>(first.data(Qt::DecorationRole)).pixmap(32).toImage();
  const QModelIndex heading = model->index(0, 0, first);
  QStringList permissions;
  QString permissionChecks;
  QString permissionFlags;
  for (int permission = 0; permission < model->rowCount(heading); ++permission) {
    const QModelIndex check = model->index(permission, 0, heading);
    permissions << check.data().toString();
    permissionChecks += checkText(check.data(Qt::CheckStateRole));
    permissionFlags += flagsText(model->flags(check));
  }
  return {texts.join(QLatin1Char('|')),
          checks,
          flags,
          QStringLiteral("%1 %2").arg(fontText(first.data(Qt::FontRole)), icon == key ? "key" : "no key icon"),
          heading.data().toString() + QLatin1Char(' ') + flagsText(model->flags(heading)),
          permissions.join(QLatin1Char('|')),
          permissionChecks,
          permissionFlags};
}

// A key with every shown field set: owner names with a middle name, a past version, some
// months and weekdays, hours in a region, a session, an expiration date and two permissions.
// On the fixed day (Monday 15 June 2026, 13:00 in London) it can be used.
void describeShown(SecurityDescriptor *descriptor, std::uint32_t permissions) {
  // The fixed day needs the status, June and Monday. March and Friday are not needed for use
  // today, but their ticks give the expected string more fixed places, so columns shifted by one
  // would show.
  descriptor->set_active((1u << ActiveStatus) | (1u << March) | (1u << June) | (1u << Monday) | (1u << Friday));
  descriptor->set_active_from("08:00:00");
  descriptor->set_active_to("17:30:00");
  descriptor->set_active_region("Europe/London");
  // In seconds: 5400 / 60 gives the "90 minutes" expected in the session column.
  descriptor->set_session_duration(5400);
  descriptor->set_expiration_date("2030-06-15 00:00:00.000000000000");
  descriptor->set_permissions(permissions);
}

// The shown key changed as a row of the table asks: "usable" leaves it; "unopened" marks it
// not opened yet; "inactive today" clears Monday; "unreadable expiration" and "unreadable
// hours" spoil a text.
void spoil(SecurityDescriptor *descriptor, const QString &change) {
  // Three changes are made here. "usable" and "unopened" match no branch: the unopened mark lies
  // in the key's properties, not in its descriptor, so rowsShowTheirKey() sets it while building
  // the key. A misspelt change would also fall through and leave the key usable.
  if (change == QLatin1String("inactive today"))
    descriptor->set_active(descriptor->active() & ~(1u << Monday));
  else if (change == QLatin1String("unreadable expiration"))
    descriptor->set_expiration_date("soon");
  else if (change == QLatin1String("unreadable hours"))
    descriptor->set_active_from("8 AM");
}

}  // namespace

// Each test sets the server's answer first and builds the window afterwards, because the window
// asks for its keys in its constructor. What the window asked is then found in m_keys.received,
// what it sent over the bus in m_sent once record() is connected, and what it told the user in the
// Prompter's list.
class TestKeysViews : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  // Qt Test runs init() and cleanup() around every row of a data-driven test, not once for each
  // function, so no row sees the settings, prompts or requests of the row before it.
  void init();
  void cleanup();

  void loadsTheHeldDocumentKeys();
  void rowsShowTheirKey_data();
  void rowsShowTheirKey();
  void rowsOfOneFillShowTheirOwnTexts();
  void failedListingIsTold_data();
  void failedListingIsTold();
  void refreshResetsTheView();
  void unopenedMarkFollowsTheUpdateReplies_data();
  void unopenedMarkFollowsTheUpdateReplies();
  void openDocument_data();
  void openDocument();
  void unreadableKeyIsRefused_data();
  void unreadableKeyIsRefused();
  void openFolder();
  void windowTexts_data();
  void windowTexts();
  void geometryKeptUnderTheWindowsClass();
  void columnsFitAtOpeningSize_data();
  void columnsFitAtOpeningSize();

private:
  // Serialises the reply as it is now. Keys added to the message later reach the server only after
  // another call, as refreshResetsTheView() shows. Folder tests set m_keys.reply themselves, since
  // their reply is another message type.
  void answerWith(const SelectDocumentKeyReply &reply) { m_keys.reply = reply.SerializeAsString(); }
  void record(AbstractViewWindow *window);

  std::unique_ptr<TemporaryHome> m_home;
  // Declared before m_server, so it is destroyed after it: the server's handler points into this
  // member.
  HeldKeysServer m_keys;
  std::unique_ptr<DirectServer> m_server;
  std::vector<Sent> m_sent;
};

// Runs once, before any window exists. Noon is the clock's own time, which is 13:00 in London in
// June, and it lies inside the 08:00 to 17:30 hours of describeShown(). Another day or hour would
// change which rows are expected to be enabled.
void TestKeysViews::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  Clock::setFixedTime(boost::posix_time::ptime(boost::gregorian::date(2026, 6, 15), boost::posix_time::hours(12)));
}

void TestKeysViews::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  registry()->setUserId(UserId);
  // Assigned in place, so the member keeps its address for the handler made on the next line. The
  // old server is already gone by then, as cleanup() resets it.
  m_keys = HeldKeysServer();
  m_server = std::make_unique<DirectServer>(m_keys.handler());
  // The host appears in brackets in the window titles the tests expect, so it has to be set before
  // a window is built.
  setServerHost("keys.example");
  QVERIFY(setServerPort(8443));
  m_sent.clear();
}

// Qt Test calls this after a failed check as well. Windows still alive go first, while the server,
// the registry and the cryptographer they may use are there. Closing the singleton then drops the
// Registry with its user, and the key and the request state are reset so that nothing carries over
// to the next row.
void TestKeysViews::cleanup() {
  deleteTopLevelWindows<AbstractViewWindow>();
  m_server.reset();
  ACE_Singleton<Registry, ACE_Null_Mutex>::close();
  cryptographer()->clearKey();
  resetServerRequestState();
  Prompter::setScripted(false);
}

// Call this after building the window; the listing done by the constructor goes through the direct
// server and is not recorded here. The window must outlive the connection, which ends when the
// window, as the sender, is destroyed.
void TestKeysViews::record(AbstractViewWindow *window) {
  // The bus answers at once with success, as the server does for a usable key: a document's
  // select brings the document.
  connect(window, &AbstractViewWindow::deliverRequest, this,
          [this, window](common::Opcode major, common::Opcode minor, const std::string &request) {
            // Recorded before the reply is delivered. The reply is handled inside this call, and a
            // request the window makes while handling it comes back here nested; recording
            // afterwards would put that inner request ahead of the one that caused it.
            m_sent.push_back(Sent{major, minor, request});
            SelectDocumentReply documents;
            // Document 32 is the one whose key openDocument() opens. Every other request is
            // answered with the empty message.
            if (major == common::SelectDocument)
              documents.add_document()->set_document_id(32);
            window->receiveReply(major, minor, request, common::NoEr, common::NoEr, documents.SerializeAsString());
          });
}

void TestKeysViews::loadsTheHeldDocumentKeys() {
  // The dates are neither in rising nor in falling order, so the expected 32 (March), 33
  // (February), 31 (January) can come only from sorting, not from the reply's order or its
  // reverse.
  SelectDocumentKeyReply reply;
  *reply.add_document_key() = heldDocumentKey(31, "2026-01-01 08:00:00.000000000000", 0);
  *reply.add_document_key() = heldDocumentKey(32, "2026-03-01 08:00:00.000000000000", 1);
  *reply.add_document_key() = heldDocumentKey(33, "2026-02-01 08:00:00.000000000000", 0);
  answerWith(reply);

  // The constructor makes the exchange and waits for it: the request is counted and the rows are
  // there on the next lines without running the event loop.
  DocumentKeysView view;
  QCOMPARE(m_keys.received.size(), std::size_t{1});
  QCOMPARE(m_keys.received[0].major, int(common::SelectDocumentKey));
  QCOMPARE(m_keys.received[0].minor, int(common::OpenDocumentKeys));
  QCOMPARE(m_keys.received[0].body.toStdString(), selectHeldDocumentKeysRequest(UserId).SerializeAsString());

  QCOMPARE(view.windowTitle(), QStringLiteral("DocumentKeysViewTitle [keys.example]"));
  QTreeView *tree = treeOf(&view);
  QAbstractItemModel *shown = tree->model();
  // The tree shows a sorting proxy. Row numbers of the tree follow the sort order, while those of
  // sourceModel() follow the server's reply, and the two must not be mixed.
  QVERIFY(shown != view.sourceModel());
  QCOMPARE(view.sourceModel()->rowCount(), 3);
  // Newest first; only the unopened key in bold.
  QCOMPARE(shown->index(0, 0).data().toString(), QStringLiteral("Document 32"));
  QCOMPARE(shown->index(1, 0).data().toString(), QStringLiteral("Document 33"));
  QCOMPARE(shown->index(2, 0).data().toString(), QStringLiteral("Document 31"));
  QCOMPARE(qvariant_cast<QFont>(shown->index(0, 0).data(Qt::FontRole)).weight(), int(QFont::Bold));
  QVERIFY(!shown->index(1, 0).data(Qt::FontRole).isValid());
  QVERIFY(!qvariant_cast<QIcon>(shown->index(1, 0).data(Qt::DecorationRole)).isNull());
  QCOMPARE(shown->index(0, DocumentKeysItemModel::OwnerColumn).data().toString(), QStringLiteral("Archer, Alice"));
  // Columns 4 to 22 are the twelve months and seven weekdays, hidden at first. Column 3, the
  // active status, stays visible.
  for (int column = 0; column < shown->columnCount(); ++column)
    QCOMPARE(tree->isColumnHidden(column), column >= 4 && column <= 22);
  QVERIFY(tree->isSortingEnabled());
  QVERIFY(!tree->isExpanded(shown->index(0, 0)));
}

void TestKeysViews::rowsShowTheirKey_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<QString>("change");
  QTest::addColumn<QStringList>("shown");

  // Active, March, June, Monday and Friday ticked.
  const QString checks = QStringLiteral("20020020000000200020");
  // Builds the eight strings in the order shownRow() gives them. The three leading dashes are the
  // name, owner and revision cells, which have no check box, and the five at the end run from the
  // hours to the expiration date. With the twenty check columns between them that makes 28
  // columns.
  const auto document = [&](const char *texts, const char *look, const QString &active, const char *flags) {
    return QStringList{QString::fromLatin1(texts),
                       QStringLiteral("---") + active + QStringLiteral("-----"),
                       QString::fromLatin1(flags),
                       QString::fromLatin1(look),
                       "Permissions s",
                       "PermissionViewDocumentContents|PermissionUpdateDocument|"
                       "PermissionCopyDocumentContentsFromClipboard|PermissionCopyDocumentContentsToClipboard|"
                       "PermissionExportDocumentContentsToTextFile|PermissionExportDocumentContentsToPdfFile|"
                       "PermissionPrintDocumentContentsFile|PermissionSearchDocumentContents",
                       "20000002",
                       "--------"};
  };
  // A folder key has no revision column, hence two leading dashes and 27 columns in all. Both of
  // its permissions are granted, so the check string is "22".
  const auto folder = [&](const char *texts, const QString &active, const char *flags) {
    return QStringList{QString::fromLatin1(texts),
                       QStringLiteral("--") + active + QStringLiteral("-----"),
                       QString::fromLatin1(flags),
                       "- key",
                       "Permissions s",
                       "PermissionViewFolderContents|PermissionSearchFolderContents",
                       "22",
                       "--"};
  };
  // Only the first cell of a usable row can be selected; the other cells have no flags even then.
  // A row that cannot be used now has none anywhere.
  const char *enabled = "s---------------------------";
  const char *disabled = "----------------------------";
  // Position 0 is the status, 1 to 12 are the months and 13 is the day before Monday, so Monday
  // stands at 14. Clearing it must untick that one box and disable the row, while all texts stay.
  QString noMonday = checks;
  noMonday[14] = QLatin1Char('0');
  // The twenty check columns have no text, which leaves 21 bars in a row between the revision and
  // the hours. The creation date 2026-01-01 comes from the key rowsShowTheirKey() builds.
  const char *documentTexts = "Plan|Archer, Alice Q|2019-03-04 10:11:12.123456|||||||||||||||||||||"
                              "08:00 AM - 05:30 PM|Europe/London|90 minutes|2026-01-01|2030-06-15";
  QTest::newRow("document, usable") << false << "usable" << document(documentTexts, "- key", checks, enabled);
  QTest::newRow("document, unopened") << false << "unopened" << document(documentTexts, "bold key", checks, enabled);
  QTest::newRow("document, inactive today")
      << false << "inactive today" << document(documentTexts, "- key", noMonday, disabled);
  // A date that cannot be read leaves its own cell empty and disables the row; the other cells
  // still show what they can.
  QTest::newRow("document, unreadable expiration")
      << false << "unreadable expiration"
      << document("Plan|Archer, Alice Q|2019-03-04 10:11:12.123456|||||||||||||||||||||"
                  "08:00 AM - 05:30 PM|Europe/London|90 minutes|2026-01-01|",
                  "- key", checks, disabled);
  // The start alone is spoiled, yet the whole hours cell is empty: a range is shown with both ends
  // or not at all.
  QTest::newRow("document, unreadable hours")
      << false << "unreadable hours"
      << document("Plan|Archer, Alice Q|2019-03-04 10:11:12.123456|||||||||||||||||||||"
                  "|Europe/London|90 minutes|2026-01-01|2030-06-15",
                  "- key", checks, disabled);
  // The folder list writes the expiration date in another form than the document list, 06/15/30
  // against 2030-06-15, so the two expected texts cannot be shared.
  const char *folderTexts = "Plans|Archer, Alice Q|||||||||||||||||||||08:00 AM - 05:30 PM|Europe/London|"
                            "90 minutes|2026-01-01|06/15/30";
  const char *folderEnabled = "s--------------------------";
  QTest::newRow("folder, usable") << true << "usable" << folder(folderTexts, checks, folderEnabled);
  // Adding 1 to the pointer skips the first dash, which turns the 28 flags of a document row into
  // the 27 of a folder row.
  QTest::newRow("folder, inactive today") << true << "inactive today" << folder(folderTexts, noMonday, disabled + 1);
  QTest::newRow("folder, unreadable expiration")
      << true << "unreadable expiration"
      << folder("Plans|Archer, Alice Q|||||||||||||||||||||08:00 AM - 05:30 PM|Europe/London|90 minutes|"
                "2026-01-01|",
                checks, disabled + 1);
}

// A listed key's row shows the key's texts, check states and flags, enabled only when the key
// can be used now, and gives back the very key that was listed.
void TestKeysViews::rowsShowTheirKey() {
  QFETCH(bool, folder);
  QFETCH(QString, change);
  QFETCH(QStringList, shown);

  if (folder) {
    FolderKey key = heldFolderKey(41, "2026-01-01 08:00:00.000000000000");
    key.set_folder_key_folder_name("Plans");
    key.set_folder_key_user_middle_name("Q");
    describeShown(key.mutable_folder_key_security_descriptor(), (1u << FolderPermission::View) | (1u << 6));
    spoil(key.mutable_folder_key_security_descriptor(), change);
    SelectFolderKeyReply reply;
    *reply.add_folder_key() = key;
    *reply.add_folder_key() = heldFolderKey(42, "2025-01-01 08:00:00.000000000000");
    m_keys.reply = reply.SerializeAsString();
    FolderKeysView view;
    // The source model keeps the order of the reply, so row 0 is the key under test whatever the
    // view sorts by.
    FolderKeysItemModel *model = view.sourceModel();
    QCOMPARE(shownRow(model, 0), shown);
    FolderKey readBack;
    // Comparing the serialised bytes also checks the fields no cell shows: an unset field must
    // come back unset, and a spoiled text such as "soon" must come back as it was, even though its
    // cell is empty.
    QCOMPARE(FolderKeysItemModel::folderKey(readBack, model->item(model->index(0, 0))).SerializeAsString(),
             key.SerializeAsString());
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Folder 42"));
    return;
  }
  // The unopened mark has to be given here, as spoil() changes only the descriptor.
  DocumentKey key = heldDocumentKey(31, "2026-01-01 08:00:00.000000000000", change == "unopened" ? 1 : 0);
  key.set_document_key_document_name("Plan");
  key.set_document_key_user_middle_name("Q");
  // Twelve digits after the point are stored and six are shown, so the cell reads 10:11:12.123456.
  key.set_document_key_document_revision("2019-03-04 10:11:12.123456000000");
  describeShown(key.mutable_document_key_security_descriptor(),
                (1u << DocumentPermission::View) | (1u << DocumentPermission::Search));
  spoil(key.mutable_document_key_security_descriptor(), change);
  SelectDocumentKeyReply reply;
  *reply.add_document_key() = key;
  *reply.add_document_key() = heldDocumentKey(32, "2025-01-01 08:00:00.000000000000", 1);
  answerWith(reply);
  DocumentKeysView view;
  DocumentKeysItemModel *model = view.sourceModel();
  QCOMPARE(shownRow(model, 0), shown);
  DocumentKey readBack;
  QCOMPARE(DocumentKeysItemModel::documentKey(readBack, model->item(model->index(0, 0))).SerializeAsString(),
           key.SerializeAsString());
  // The other row is its own key's.
  QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("Document 32"));
  QCOMPARE(fontText(model->index(1, 0).data(Qt::FontRole)), QStringLiteral("bold"));
}

// The texts that repeat down a column are read once per fill and shared: each row still shows
// its own key's, as a row filled from that key alone does, down to a middle name that is there
// but empty and hours that differ only in their end.
void TestKeysViews::rowsOfOneFillShowTheirOwnTexts() {
  std::vector<DocumentKey> keys;
  // Variant 0 is the unchanged key. Each of the others changes one or two of the texts that the
  // rest of the column shares, so a text taken from the wrong row shows up as a difference.
  for (int variant = 0; variant < 6; ++variant) {
    DocumentKey key = heldDocumentKey(31 + std::uint32_t(variant), "2026-01-01 08:00:00.000000000000", 0);
    describeShown(key.mutable_document_key_security_descriptor(), 1u << DocumentPermission::View);
    SecurityDescriptor *descriptor = key.mutable_document_key_security_descriptor();
    switch (variant) {
    case 1:
      // Sets the field to an empty text, which is not the same as leaving it out: the owner then
      // ends in a blank, "Archer, Alice ". A shared text looked up by the name's value alone would
      // mix this row with the first.
      key.set_document_key_user_middle_name("");
      break;
    case 2:
      key.set_document_key_user_first_name("Alicia");
      // The start stays 08:00 as in the first row, so the shared hours text must depend on both
      // ends.
      descriptor->set_active_to("17:00:00");
      break;
    case 3:
      key.set_document_key_creation_date("2026-02-01 08:00:00.000000000000");
      descriptor->set_session_duration(3600);
      break;
    case 4:
      descriptor->set_expiration_date("2031-01-01 00:00:00.000000000000");
      // The start now equals the end the other rows have, so a start and an end with the same text
      // meet in one column.
      descriptor->set_active_from("17:30:00");
      break;
    case 5:
      descriptor->set_expiration_date("soon");
      break;
    default:
      break;
    }
    keys.push_back(key);
  }
  SelectDocumentKeyReply reply;
  for (const DocumentKey &key : keys)
    *reply.add_document_key() = key;
  answerWith(reply);
  DocumentKeysView view;
  DocumentKeysItemModel *model = view.sourceModel();
  QCOMPARE(model->rowCount(), int(keys.size()));
  for (int row = 0; row < model->rowCount(); ++row) {
    // A model holding this one key has no other rows to share texts with, which makes it the
    // measure for the same key's row in the full list. The row has to be inserted first, because
    // setDocumentKey() fills an existing item. Texts, check states and flags are compared.
    DocumentKeysItemModel alone;
    QVERIFY(alone.insertRows(0, 1));
    DocumentKeysItemModel::setDocumentKey(alone.item(alone.index(0, 0)), keys[std::size_t(row)]);
    QCOMPARE(shownRow(model, row).mid(0, 3), shownRow(&alone, 0).mid(0, 3));
  }
  // The texts the variants changed.
  QCOMPARE(model->index(1, DocumentKeysItemModel::OwnerColumn).data().toString(), QStringLiteral("Archer, Alice "));
  QCOMPARE(model->index(2, DocumentKeysItemModel::HoursColumn).data().toString(),
           QStringLiteral("08:00 AM - 05:00 PM"));
  QCOMPARE(model->index(4, DocumentKeysItemModel::ExpirationColumn).data().toString(), QStringLiteral("2031-01-01"));
  QCOMPARE(model->index(5, DocumentKeysItemModel::ExpirationColumn).data().toString(), QString());
}

// A listing that fails shows no keys and says so, once for each try, never as a user who holds
// none; Refresh tries again.
void TestKeysViews::failedListingIsTold_data() {
  QTest::addColumn<bool>("folders");
  QTest::addColumn<int>("mode");
  QTest::addColumn<QString>("told");  // empty: nothing
  // All three kinds of failure lead to the same warning; the user is not told which one it was.
  // Holding no keys is a proper answer and gives no warning.
  const QString noReply = QStringLiteral("KeysNotListedWarning");
  QTest::newRow("folder keys, no reply") << true << int(HeldKeysServer::Mode::NoReply) << noReply;
  QTest::newRow("folder keys, garbled reply") << true << int(HeldKeysServer::Mode::Garbled) << noReply;
  QTest::newRow("folder keys, refused") << true << int(HeldKeysServer::Mode::Refused) << noReply;
  QTest::newRow("folder keys, none held") << true << int(HeldKeysServer::Mode::Reply) << QString();
  QTest::newRow("document keys, no reply") << false << int(HeldKeysServer::Mode::NoReply) << noReply;
  QTest::newRow("document keys, refused") << false << int(HeldKeysServer::Mode::Refused) << noReply;
  QTest::newRow("document keys, none held") << false << int(HeldKeysServer::Mode::Reply) << QString();
}

void TestKeysViews::failedListingIsTold() {
  QFETCH(bool, folders);
  QFETCH(int, mode);
  QFETCH(QString, told);
  m_keys.mode = static_cast<HeldKeysServer::Mode>(mode);
  // Each window reads its own reply type, so the keyless reply has to match the window. In the
  // other modes the reply stays as init() left it.
  if (m_keys.mode == HeldKeysServer::Mode::Reply)
    m_keys.reply = folders ? SelectFolderKeyReply().SerializeAsString() : SelectDocumentKeyReply().SerializeAsString();
  std::unique_ptr<QWidget> view;
  if (folders)
    view = std::make_unique<FolderKeysView>();
  else
    view = std::make_unique<DocumentKeysView>();
  QCOMPARE(m_keys.received.size(), std::size_t{1});
  QCOMPARE(m_keys.received[0].major, int(folders ? common::SelectFolderKey : common::SelectDocumentKey));
  QCOMPARE(m_keys.received[0].minor, int(folders ? common::OpenFolderKeys : common::OpenDocumentKeys));
  if (folders)
    QCOMPARE(m_keys.received[0].body.toStdString(), selectHeldFolderKeysRequest(UserId).SerializeAsString());
  QCOMPARE(treeOf(view.get())->model()->rowCount(), 0);
  // Lets a queued warning come up before the count, so a second one arriving late would be caught
  // too.
  QCoreApplication::processEvents();
  const QStringList once = told.isEmpty() ? QStringList() : QStringList{told};
  QCOMPARE(warningTexts(), once);
  // The warning must belong to the window that failed. Testing told first keeps first() from being
  // called on an empty list.
  QVERIFY(told.isEmpty() || Prompter::prompts().first().window == view.get());
  // Refresh tries again, and tells its own failure once.
  QMetaObject::invokeMethod(view.get(), "refresh");
  // The call by name is needed because view is held as a plain QWidget. In the same thread it runs
  // directly, so the second exchange is already complete here.
  QCOMPARE(m_keys.received.size(), std::size_t{2});
  QCoreApplication::processEvents();
  // The prompts add up over the test: one from the constructor and one from the refresh, or still
  // none when the listing succeeded.
  QCOMPARE(warningTexts(), once + once);
}

void TestKeysViews::refreshResetsTheView() {
  SelectDocumentKeyReply reply;
  *reply.add_document_key() = heldDocumentKey(31, "2026-01-01 08:00:00.000000000000", 0);
  answerWith(reply);
  DocumentKeysView view;
  QTreeView *tree = treeOf(&view);

  // The user sorts by name and shows everything.
  tree->sortByColumn(DocumentKeysItemModel::DocumentColumn, Qt::AscendingOrder);
  // The view actions are toggles that start unchecked, so one trigger shows the months, the
  // weekdays or the permissions.
  actionOf(&view, QStringLiteral("ViewMonths"))->trigger();
  actionOf(&view, QStringLiteral("ViewDays"))->trigger();
  actionOf(&view, QStringLiteral("ViewPermissions"))->trigger();
  QVERIFY(!tree->isColumnHidden(4));
  QVERIFY(!tree->isColumnHidden(22));
  QVERIFY(tree->isExpanded(tree->model()->index(0, 0)));
  QVERIFY(actionOf(&view, QStringLiteral("ViewDays"))->isChecked());

  *reply.add_document_key() = heldDocumentKey(32, "2026-05-01 08:00:00.000000000000", 0);
  // Needed again: the server holds the text made by the first call, with document 31 alone.
  answerWith(reply);
  // Refresh replaces the source model and deletes the old one before it returns. A plain pointer
  // or an index kept from before the call would dangle, which the QPointer turns into a null that
  // can be checked.
  QPointer<DocumentKeysItemModel> previous = view.sourceModel();
  view.refresh();
  QVERIFY(previous.isNull());
  QCOMPARE(view.sourceModel()->rowCount(), 2);
  // Document 32 on top proves the sort was reset: it comes second in the reply and would also come
  // second by name.
  QCOMPARE(tree->model()->index(0, 0).data().toString(), QStringLiteral("Document 32"));
  QCOMPARE(tree->header()->sortIndicatorSection(), int(DocumentKeysItemModel::CreatedColumn));
  QCOMPARE(tree->header()->sortIndicatorOrder(), Qt::DescendingOrder);
  for (const char *name : {"ViewMonths", "ViewDays", "ViewPermissions"})
    QVERIFY(!actionOf(&view, QLatin1String(name))->isChecked());
  QVERIFY(tree->isColumnHidden(4));
  QVERIFY(tree->isColumnHidden(22));
  QVERIFY(!tree->isExpanded(tree->model()->index(0, 0)));
}

void TestKeysViews::unopenedMarkFollowsTheUpdateReplies_data() {
  QTest::addColumn<int>("minor");
  QTest::addColumn<uint>("documentId");
  QTest::addColumn<uint>("properties");
  QTest::addColumn<bool>("bold");  // the row of document 32 afterwards

  // The one row in which everything fits: the purpose tag, the document and a changed mark. Each
  // of the next three breaks one of these and must leave document 32 bold.
  QTest::newRow("mark cleared") << int(common::OpenDocumentKey) << 32u << 0u << false;
  QTest::newRow("another document") << int(common::OpenDocumentKey) << 31u << 0u << true;
  QTest::newRow("without the purpose tag") << int(common::NoOp) << 32u << 0u << true;
  QTest::newRow("properties unchanged") << int(common::OpenDocumentKey) << 32u << 1u << true;
}

void TestKeysViews::unopenedMarkFollowsTheUpdateReplies() {
  QFETCH(int, minor);
  QFETCH(uint, documentId);
  QFETCH(uint, properties);
  QFETCH(bool, bold);

  SelectDocumentKeyReply reply;
  *reply.add_document_key() = heldDocumentKey(31, "2026-01-01 08:00:00.000000000000", 0);
  *reply.add_document_key() = heldDocumentKey(32, "2026-03-01 08:00:00.000000000000", 1);
  answerWith(reply);
  DocumentKeysView view;
  DocumentKeysItemModel *model = view.sourceModel();
  // Made after the window has filled its model, so it counts only the changes caused by the
  // replies below.
  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);

  UpdateDocumentKeyRequest update;
  *update.mutable_document_key() = heldDocumentKey(documentId, "2026-03-01 08:00:00.000000000000", properties);
  // The reply's own body is empty. The new properties can be taken only from the request, which is
  // handed back together with the reply.
  view.receiveReply(common::UpdateDocumentKey, static_cast<common::Opcode>(minor), update.SerializeAsString(),
                    common::NoEr, common::NoEr, std::string());
  // A failed update changes nothing.
  update.mutable_document_key()->set_document_key_properties(0);
  // This update would clear the mark of document 32 if its error code were overlooked, and the
  // rows that expect bold would fail.
  view.receiveReply(common::UpdateDocumentKey, common::OpenDocumentKey, update.SerializeAsString(), common::DatabaseEr,
                    common::NoEr, std::string());

  const QModelIndex row = model->index(1, 0);
  // A row without a font also passes as normal here, since the cast then gives a default font. The
  // check holds whether the model removes the font or stores one of normal weight.
  QCOMPARE(qvariant_cast<QFont>(row.data(Qt::FontRole)).weight(), int(bold ? QFont::Bold : QFont::Normal));
  DocumentKey stored;
  DocumentKeysItemModel::documentKey(stored, model->item(row));
  QCOMPARE(stored.document_key_properties(), bold ? 1u : 0u);
  // The model reports a change only when the mark really changed. A reply that concerns another
  // document or alters nothing must not emit dataChanged.
  QCOMPARE(changed.isEmpty(), bold);
}

void TestKeysViews::openDocument_data() {
  QTest::addColumn<int>("active");
  QTest::addColumn<uint>("properties");
  QTest::addColumn<QList<int>>("sent");
  QTest::addColumn<QString>("refusal");

  // A key opened before needs only the select. An unopened one is followed by an update that
  // clears its mark, and that must come after the select, since the order of the list is compared.
  QTest::newRow("opened before") << int(AllActiveBits) << 0u << QList<int>{common::SelectDocument} << "";
  QTest::newRow("not opened yet") << int(AllActiveBits) << 1u
                                  << QList<int>{common::SelectDocument, common::UpdateDocumentKey} << "";
  // Clearing bit 0 gives 0xFFFFE: every month and weekday is still allowed, and only the status
  // refuses the key.
  QTest::newRow("inactive") << int(AllActiveBits & ~1u) << 1u << QList<int>{} << "ConditionKeyNotActive";
}

void TestKeysViews::openDocument() {
  QFETCH(int, active);
  QFETCH(uint, properties);
  QFETCH(QList<int>, sent);
  QFETCH(QString, refusal);

  SelectDocumentKeyReply reply;
  DocumentKey newest = heldDocumentKey(32, "2026-03-01 08:00:00.000000000000", properties);
  newest.mutable_document_key_security_descriptor()->set_active(static_cast<std::uint32_t>(active));
  *reply.add_document_key() = newest;
  *reply.add_document_key() = heldDocumentKey(31, "2026-01-01 08:00:00.000000000000", 0);
  answerWith(reply);
  DocumentKeysView view;
  record(&view);

  // Without a current row the call does nothing at all: no request, and no prompt either, as the
  // comparison of all prompts at the end would show.
  view.openDocument();  // no current row
  QVERIFY(m_sent.empty());

  // The proxy's first row is the newest key. The list makes only a key usable now current;
  // the flow still refuses one that is not.
  QTreeView *tree = treeOf(&view);
  const QModelIndex first = tree->model()->index(0, 0);
  // QAbstractItemView ignores this call for a disabled item, so an inactive key does not become
  // current.
  tree->setCurrentIndex(first);
  QCOMPARE(tree->currentIndex() == first, refusal.isEmpty());
  // The selection model does not look at the item's flags, which gets the disabled row to
  // openDocument() all the same. For a usable key this changes nothing, as it is current already.
  tree->selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
  view.openDocument();
  QList<int> majors;
  for (const Sent &each : m_sent)
    majors << each.major;
  QCOMPARE(majors, sent);
  if (!m_sent.empty()) {
    QCOMPARE(m_sent[0].minor, common::OpenDocumentKey);
    SelectDocumentRequest select;
    QVERIFY(select.ParseFromString(m_sent[0].request));
    // The request carries the held key complete and unchanged, down to the byte, and not just its
    // document number.
    QCOMPARE(select.document_key().SerializeAsString(), newest.SerializeAsString());
  }
  QStringList warnings;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    warnings << prompt.text;
  QCOMPARE(warnings, refusal.isEmpty() ? QStringList() : QStringList{refusal});
}

void TestKeysViews::unreadableKeyIsRefused_data() {
  QTest::addColumn<QString>("expiration");
  QTest::addColumn<QString>("verifier");
  // The first row fails on the key's date, the second on its stored verifier, which is ten
  // characters long. Both must end in the same refusal.
  QTest::newRow("unreadable expiration date") << "soon"
                                              << "";
  QTest::newRow("verifier of the wrong size") << "2030-01-01 00:00:00.000000000000"
                                              << "0123456789";
}

// The key's checks cannot read it: the user is told, nothing is sent, no error leaves the slot.
void TestKeysViews::unreadableKeyIsRefused() {
  QFETCH(QString, expiration);
  QFETCH(QString, verifier);
  DocumentKey damaged = heldDocumentKey(32, "2026-03-01 08:00:00.000000000000", 1);
  damaged.mutable_document_key_security_descriptor()->set_expiration_date(expiration.toStdString());
  damaged.mutable_document_key_security_descriptor()->set_password(verifier.toStdString());
  SelectDocumentKeyReply reply;
  *reply.add_document_key() = damaged;
  answerWith(reply);
  DocumentKeysView view;
  record(&view);
  QTreeView *tree = treeOf(&view);
  // Through the selection model, because a key with an unreadable date has a disabled row that the
  // tree would not make current.
  tree->selectionModel()->setCurrentIndex(tree->model()->index(0, 0), QItemSelectionModel::NoUpdate);
  Prompter::setNextDialog([](QDialog &) { return int(QDialog::Accepted); });  // the passcode pad
  // The typed passcode's digest can be made: only the stored verifier is at fault.
  QVERIFY(cryptographer()->setPasswordDigestSuffix("5AD91CD99721CFE06995294A189883E1"));

  // An exception here would otherwise end the whole test run. Caught, it fails this row with its
  // own text and cleanup() still runs.
  try {
    view.openDocument();
  } catch (const std::exception &error) {
    QFAIL(error.what());
  }
  // The key is marked unopened, so this also shows that a refused key does not get its mark
  // cleared.
  QVERIFY(m_sent.empty());
  QCOMPARE(warningTexts(), QStringList{"ConditionKeyUnreadable"});
}

void TestKeysViews::openFolder() {
  SelectFolderKeyReply reply;
  *reply.add_folder_key() = heldFolderKey(41, "2026-01-01 08:00:00.000000000000");
  // Second in the reply but first in the list, so opening the first row proves that the proxy's
  // row is mapped back to the right key.
  const FolderKey newest = heldFolderKey(42, "2026-04-01 08:00:00.000000000000");
  *reply.add_folder_key() = newest;
  m_keys.reply = reply.SerializeAsString();
  FolderKeysView view;
  record(&view);
  QCOMPARE(view.windowTitle(), QStringLiteral("FolderKeysViewTitle [keys.example]"));

  view.openFolder();
  QVERIFY(m_sent.empty());

  QTreeView *tree = treeOf(&view);
  QCOMPARE(tree->model()->index(0, 0).data().toString(), QStringLiteral("Folder 42"));
  tree->setCurrentIndex(tree->model()->index(0, 0));
  view.openFolder();
  QCOMPARE(m_sent.size(), std::size_t{1});
  // A folder key is not turned into a select by this window. It is handed on, as the only key in
  // the request, to whatever handles OpenDocumentBrowser.
  QCOMPARE(m_sent[0].major, common::OpenDocumentBrowser);
  QCOMPARE(m_sent[0].minor, common::OpenFolderKey);
  OpenFolderKeyRequest open;
  QVERIFY(open.ParseFromString(m_sent[0].request));
  QCOMPARE(open.folder_key_size(), 1);
  QCOMPARE(open.folder_key(0).SerializeAsString(), newest.SerializeAsString());
  // The keys window checks nothing itself.
  QVERIFY(Prompter::prompts().isEmpty());
}

// Both windows share their actions, but each shows the texts of its own translation context.
void TestKeysViews::windowTexts_data() {
  QTest::addColumn<bool>("folders");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QStringList>("actions");
  QTest::addColumn<QStringList>("statusTips");
  // The actions are listed in toolbar order without the separators, and each status tip stands at
  // the same position as its action.
  QTest::newRow("document keys")
      << false << "My Document Keyring [keys.example]"
      << QStringList{"Open Document...", "Refresh", "View Months", "View Days", "View Permissions"}
      << QStringList{"Open the document associated with the document key.", "Refresh the document keys.",
                     "View the months of the year during which the document keys are active.",
                     "View the days of the week on which the document keys are active.",
                     "View the permissions of the document keys."};
  QTest::newRow("folder keys") << true << "My Folder Keyring [keys.example]"
                               << QStringList{"Open Folder...", "Refresh", "View Months", "View Days",
                                              "View Permissions"}
                               << QStringList{"Open the folder associated with the folder key.",
                                              "Refresh the folder keys.",
                                              "View the months of the year during which the folder keys are active.",
                                              "View the days of the week on which the folder keys are active.",
                                              "View the permissions of the folder keys."};
}

void TestKeysViews::windowTexts() {
  QFETCH(bool, folders);
  QFETCH(QString, title);
  QFETCH(QStringList, actions);
  QFETCH(QStringList, statusTips);
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  // The window takes its texts while it is being built, so the translator has to be in place
  // before the constructor. The texts stay after its removal, which comes before the checks so
  // that a failing one does not leave it installed.
  QCoreApplication::installTranslator(&translator);
  std::unique_ptr<QWidget> view(folders ? static_cast<QWidget *>(new FolderKeysView())
                                        : static_cast<QWidget *>(new DocumentKeysView()));
  QCoreApplication::removeTranslator(&translator);

  QCOMPARE(view->windowTitle(), title);
  QToolBar *toolBar = view->findChild<QToolBar *>(QStringLiteral("StandardToolBar"));
  QVERIFY(toolBar != nullptr);
  QStringList shownActions;
  QStringList shownTips;
  for (QAction *action : toolBar->actions()) {
    // A separator is an action too, with no text of its own, and would shift both lists.
    if (action->isSeparator())
      continue;
    shownActions << action->text();
    shownTips << action->statusTip();
  }
  QCOMPARE(shownActions, actions);
  QCOMPARE(shownTips, statusTips);
}

void TestKeysViews::geometryKeptUnderTheWindowsClass() {
  // The names are written out as text, which fixes the spelling each window's geometry is kept
  // under. The lambdas leave the building of the windows to the helper.
  QVERIFY(keepsGeometryUnder(QStringLiteral("DocumentKeysView"), [] { return new DocumentKeysView(); }));
  QVERIFY(keepsGeometryUnder(QStringLiteral("FolderKeysView"), [] { return new FolderKeysView(); }));
}

// At the size the windows open at, every column of the list's first look stands whole in the
// view with its whole title (the sort mark beside the dates' one), however long the names are:
// the key's name and owner make room for the others. A column empty in every row gives up its
// title's room first, so that names of the length of the demo data's show whole beside it.
// Each key is its record's name and its owner's last, first and middle names (none when empty).
void TestKeysViews::columnsFitAtOpeningSize_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<QList<QStringList>>("keys");
  QTest::addColumn<bool>("namesWhole");
  // Wider than the list can show, so namesWhole is false in the rows that use it. They check that
  // the name column gives way and the remaining columns still fit.
  const QString longName =
      QStringLiteral("A name long enough to take the whole width of the list and more, never shortened");
  const auto key = [](const QString &name, const char *last, const char *first, const char *middle) {
    return QStringList{name, QString::fromLatin1(last), QString::fromLatin1(first), QString::fromLatin1(middle)};
  };
  QTest::newRow("document keys") << false
                                 << QList<QStringList>{key(QStringLiteral("Notes of Carol"), "Archer", "Alice",
                                                           "Quentin")}
                                 << true;
  QTest::newRow("document keys, long name")
      << false << QList<QStringList>{key(longName, "Archer", "Alice", "Quentin")} << false;
  QTest::newRow("document keys, demo data")
      << false
      << QList<QStringList>{key(QStringLiteral("Notes of Bob"), "Brooks", "Bob", ""),
                            key(QStringLiteral("Notes of Carol"), "Chen", "Carol", "")}
      << true;
  QTest::newRow("folder keys") << true
                               << QList<QStringList>{key(QStringLiteral("Projects"), "Archer", "Alice", "Quentin")}
                               << true;
  QTest::newRow("folder keys, long name")
      << true << QList<QStringList>{key(longName, "Archer", "Alice", "Quentin")} << false;
}

void TestKeysViews::columnsFitAtOpeningSize() {
  QFETCH(bool, folder);
  QFETCH(QList<QStringList>, keys);
  QFETCH(bool, namesWhole);
  QTranslator translator;  // goes with the test
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);
  const fitting::ScreenFont font;  // goes with the test
  std::unique_ptr<QMainWindow> window;
  if (folder) {
    SelectFolderKeyReply reply;
    for (const QStringList &held : keys) {
      // Numbered from the count so far, 41, 42 and so on, so that every key stands for a folder of
      // its own.
      FolderKey key = heldFolderKey(41 + std::uint32_t(reply.folder_key_size()), "2026-01-01 08:00:00.000000000000");
      key.set_folder_key_folder_name(held[0].toStdString());
      key.set_folder_key_user_last_name(held[1].toStdString());
      key.set_folder_key_user_first_name(held[2].toStdString());
      // An empty middle name has to be left unset. Setting it would add a blank to the owner's
      // text and so change the width being measured.
      if (!held[3].isEmpty())
        key.set_folder_key_user_middle_name(held[3].toStdString());
      *reply.add_folder_key() = key;
    }
    m_keys.reply = reply.SerializeAsString();
    window = std::make_unique<FolderKeysView>();
  } else {
    SelectDocumentKeyReply reply;
    for (const QStringList &held : keys) {
      // Marked unopened, so the rows are in bold, which as a rule takes more room than the normal
      // weight.
      DocumentKey key =
          heldDocumentKey(31 + std::uint32_t(reply.document_key_size()), "2026-01-01 08:00:00.000000000000", 1);
      key.set_document_key_document_name(held[0].toStdString());
      key.set_document_key_user_last_name(held[1].toStdString());
      key.set_document_key_user_first_name(held[2].toStdString());
      if (!held[3].isEmpty())
        key.set_document_key_user_middle_name(held[3].toStdString());
      *reply.add_document_key() = key;
    }
    answerWith(reply);
    window = std::make_unique<DocumentKeysView>();
  }
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window.get()));
  // Holds because init() cleared the settings: with no geometry stored, the window opens at its
  // default size.
  QCOMPARE(window->size(), QSize(Settings::DefaultWidth, Settings::DefaultHeight));

  QTreeView *tree = treeOf(window.get());
  QHeaderView *header = tree->header();
  QCOMPARE(tree->model()->rowCount(), keys.size());
  QVERIFY(header->isSortIndicatorShown());
  for (int column = 0; column < header->count(); ++column) {
    if (header->isSectionHidden(column))
      continue;
    const QString title = header->model()->headerData(column, Qt::Horizontal).toString();
    // One column at a time, so that the failure message can name the column that is cut.
    const QStringList cut = fitting::cutColumns(header, {column});
    QVERIFY2(cut.isEmpty(), qPrintable(title + QLatin1Char(' ') + cut.join(QLatin1Char(' '))));
  }
  // Each title whole but those of the columns no row fills.
  QSet<int> unfilled;
  for (int column = 0; column < header->count(); ++column) {
    // Hidden columns are looked at too. A check state counts as content even when it is unticked,
    // so the month and weekday columns are not taken for unfilled; only a column without text and
    // boxes in every row may have its title cut.
    bool filled = false;
    for (int row = 0; row < tree->model()->rowCount(); ++row) {
      const QModelIndex cell = tree->model()->index(row, column);
      filled = filled || !cell.data().toString().isEmpty() || cell.data(Qt::CheckStateRole).isValid();
    }
    if (!filled)
      unfilled << column;
  }
  const QStringList titles = fitting::cutTitles(header, unfilled);
  QVERIFY2(titles.isEmpty(), qPrintable(titles.join(QStringLiteral("; "))));
  // The names as wide as their cells need.
  for (int column : {0, 1}) {
    // QTreeView makes sizeHintForColumn() protected while its base class has it public, hence the
    // cast. The call is virtual, so the tree's own measure is still used.
    const int needed = static_cast<QAbstractItemView *>(tree)->sizeHintForColumn(column);
    // With namesWhole false this passes at any width. Otherwise the message gives the column, the
    // width it has and the width it needs.
    QVERIFY2(header->sectionSize(column) >= needed || !namesWhole,
             qPrintable(QStringLiteral("column %1: %2 < %3").arg(column).arg(header->sectionSize(column)).arg(needed)));
  }
  const QStringList cut = fitting::cutControls(window.get());
  QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
  QCoreApplication::removeTranslator(&translator);
}

// Makes the application object that the widgets, icons and fonts need and runs the private slots.
// The moc file has to be included below because the Q_OBJECT class is declared in a source file,
// not in a header.
QTEST_MAIN(TestKeysViews)
#include "tst_keysviews.moc"
