// The parts of the document browser below the window: the selects it sends, the session
// countdown, the main and side panes, and the create and add-URL dialogs.

#include "dialog/addurldialog.h"
#include "core/clock.h"
#include "dialog/createdocumentdialog.h"
#include "dialog/createfolderdialog.h"
#include "documentbrowsertestsupport.h"
#include "view/foldertree.h"
#include "tests/testsupport/guitestsupport.h"
#include "model/itemdatarole.h"
#include "model/itemtype.h"
#include "gui/lib/packedrecords.h"
#include "view/listitemrecords.h"
#include "view/mainpanelistwidget.h"
#include "view/recorditemindex.h"
#include "network/registry.h"
#include "view/sessionduration.h"
#include "view/sidepanelistwidget.h"
#include "gui/lib/url.h"

#include "selectdocumentreply.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QtTest>

#include <functional>
#include <map>
#include <optional>

using namespace browsertest;

// A reader of the selected document item that hands its record on: the pane's act and the
// signal that carries the record.
struct DocumentReader {
  // Called when the document is already the pane's current item. It may do nothing, when making
  // the item current is what sends the signal.
  std::function<void(MainPaneListWidget &)> act;
  // A pointer to member lets one test body spy on whichever signal the row names. The signals used
  // must share this signature, since the test reads a Document from the first argument.
  void (MainPaneListWidget::*signal)(const Document &);
};
Q_DECLARE_METATYPE(DocumentReader)

// A change made to a usable key's descriptor before a case uses the key.
using DescriptorChange = std::function<void(SecurityDescriptor &)>;
Q_DECLARE_METATYPE(DescriptorChange)

namespace {

// The user id that init() sets in the registry; the side pane's home folder is expected to carry
// it.
constexpr std::uint32_t Me = 7;

}  // namespace

// The clock stands at fixedNow() for the whole run. init() resets the user id but not the clock,
// so a test that moves the clock has to put it back itself, or the key tests that follow would
// judge dates against another time.
class TestDocumentBrowserPanes : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanupTestCase();

  void countdown_data();
  void countdown();
  void countdownRestartAndStop();

  void mainPaneKeepsOneItemPerRecord();
  void mainPaneKeyLook_data();
  void mainPaneKeyLook();
  void mainPaneKeyRefreshAndExpiry();
  void mainPaneOpenedKeyLosesBold();
  void mainPaneRemovesFolderWithContents();
  void mainPaneRenames();
  void mainPaneSelectionSignals();
  void mainPaneOpeningAddsShortcutFirst();
  void mainPaneDragTargets();

  void sidePaneFixedEntries();
  void sidePaneHomeGroupsClick();
  void sidePaneShortcutsAreUnique();
  void sidePaneAppendedShortcutsLaidOutOnce();
  void sidePaneFolderKeyShortcutUpdate_data();
  void sidePaneFolderKeyShortcutUpdate();
  void sidePaneRenameAndRemove();
  void sidePaneCursorKeysMoveNothing();
  void folderSubtree_data();
  void folderSubtree();
  void panesTellListedParents();

  void recordIndexFollowsTheList_data();
  void recordIndexFollowsTheList();
  void panesFindItemsAfterChanges();
  void listingTakesWhatAddingOneByOneGives_data();
  void listingTakesWhatAddingOneByOneGives();
  void itemsOfOneKindShareOneIcon();
  void readersGetTheWholeListedRecord_data();
  void readersGetTheWholeListedRecord();

  void createDialogsTrim_data();
  void createDialogsTrim();
  void addUrlDialogOkFollowsAddress_data();
  void addUrlDialogOkFollowsAddress();
};

// QSignalSpy stores signal arguments as QVariants, so the record types that the panes' signals
// carry are registered before any spy is made.
void TestDocumentBrowserPanes::initTestCase() {
  qRegisterMetaType<Folder>();
  qRegisterMetaType<Document>();
  qRegisterMetaType<FolderKey>();
  qRegisterMetaType<DocumentKey>();
  qRegisterMetaType<GroupKey>();
  qRegisterMetaType<User>();
  // Expiry dates, active hours and sessions are judged against the time. A fixed one keeps the
  // expected looks of the keys the same on any day and at any hour the tests run.
  Clock::setFixedTime(fixedNow());
}

// Qt Test calls this before each test function and each data row, so panes built in a test find
// the user id already set.
void TestDocumentBrowserPanes::init() { registry()->setUserId(Me); }

void TestDocumentBrowserPanes::cleanupTestCase() { Clock::setFixedTime(boost::posix_time::not_a_date_time); }

// --- countdown ---------------------------------------------------------------------------------

void TestDocumentBrowserPanes::countdown_data() {
  // The text shows whole hours and minutes, rounded down, and the colour turns from gray to red
  // below one hour. So 3600 seconds give 01:00 in gray, and 3599 give 00:59 in red.
  QTest::addColumn<int>("seconds");
  QTest::addColumn<int>("ticks");  // one a minute, the clock moving with them
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("colour");
  QTest::addColumn<bool>("closed");

  // Zero seconds means no limit: no text, and five ticks do not close the window. The empty colour
  // tells the test to leave the style sheet unchecked.
  QTest::newRow("no limit") << 0 << 5 << ""
                            << "" << false;
  QTest::newRow("30 seconds, at start") << 30 << 0 << "Session Duration [00:00]"
                                        << "red" << false;
  // The first tick comes at 60 seconds, which is past the 30 allowed, so the window closes there.
  QTest::newRow("30 seconds, first tick closes") << 30 << 1 << "Session Duration [00:00]"
                                                 << "red" << true;
  QTest::newRow("one hour") << 3600 << 0 << "Session Duration [01:00]"
                            << "gray" << false;
  QTest::newRow("one second under the hour") << 3599 << 0 << "Session Duration [00:59]"
                                             << "red" << false;
  QTest::newRow("90 minutes") << 5400 << 0 << "Session Duration [01:30]"
                              << "gray" << false;
  // 31 ticks are 1860 seconds; 5400 - 1860 leaves 3540, or 59 minutes, just below the change of
  // colour.
  QTest::newRow("90 minutes after 31 ticks") << 5400 << 31 << "Session Duration [00:59]"
                                             << "red" << false;
  // 89 ticks are 5340 seconds, which leaves 60: the last minute is shown and the window is still
  // open.
  QTest::newRow("90 minutes after 89 ticks") << 5400 << 89 << "Session Duration [00:01]"
                                             << "red" << false;
  // At tick 90 nothing is left and the window closes. The label still reads 00:01, the text of
  // tick 89, so the closing tick does not write a new one.
  QTest::newRow("90 minutes after 90 ticks") << 5400 << 90 << "Session Duration [00:01]"
                                             << "red" << true;
}

void TestDocumentBrowserPanes::countdown() {
  QFETCH(int, seconds);
  QFETCH(int, ticks);
  QFETCH(QString, text);
  QFETCH(QString, colour);
  QFETCH(bool, closed);

  QMainWindow window;
  window.show();
  SessionDuration countdown(&window);
  auto *label = window.statusBar()->findChild<QLabel *>(QLatin1String(SessionDuration::LabelName));
  QVERIFY(label != nullptr);
  countdown.start(static_cast<std::uint32_t>(seconds));
  // The test drives the ticks by hand. The clock is moved before each tick, so the tick sees the
  // new minute, and the loop stops once a tick has closed the window.
  for (int tick = 1; tick <= ticks && window.isVisible(); ++tick) {
    Clock::setFixedTime(fixedNow() + boost::posix_time::minutes(tick));
    countdown.tick();
  }
  // Put back before the checks: a failing QCOMPARE returns from the function at once and would
  // leave the moved clock to the tests that follow.
  Clock::setFixedTime(fixedNow());
  QCOMPARE(label->text(), text);
  if (!colour.isEmpty())
    QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { color : %1}").arg(colour));
  // Closing is observed through the window's visibility, which is why the window has to be shown
  // before the countdown starts.
  QCOMPARE(!window.isVisible(), closed);
}

void TestDocumentBrowserPanes::countdownRestartAndStop() {
  QMainWindow window;
  window.show();
  SessionDuration countdown(&window);
  auto *label = window.statusBar()->findChild<QLabel *>(QLatin1String(SessionDuration::LabelName));
  countdown.start(600);
  QCOMPARE(label->text(), QStringLiteral("Session Duration [00:10]"));
  // A new start replaces the running countdown and adds nothing to it: the label reads 02:00 and
  // not 02:10.
  countdown.start(7200);
  QCOMPARE(label->text(), QStringLiteral("Session Duration [02:00]"));
  countdown.start(60);
  countdown.stop();
  QCOMPARE(label->text(), QString());
  // Stopping clears the text but leaves the style sheet. The red comes from the 60-second
  // countdown started just before, which is below one hour.
  QCOMPARE(label->styleSheet(), QStringLiteral("QLabel { color : red}"));
  // Stopped, a tick long after the end closes nothing.
  Clock::setFixedTime(fixedNow() + boost::posix_time::hours(5));
  countdown.tick();
  Clock::setFixedTime(fixedNow());
  QVERIFY(window.isVisible());
  // start(0) stops as well.
  countdown.start(60);
  countdown.start(0);
  QCOMPARE(label->text(), QString());
}

// --- main pane ---------------------------------------------------------------------------------

void TestDocumentBrowserPanes::mainPaneKeepsOneItemPerRecord() {
  MainPaneListWidget pane;
  // The second round adds the same six records again. The list must keep one item for each, in the
  // order of the first round.
  for (int round = 0; round < 2; ++round) {
    pane.addFolderItem(folder(31, 0, "Projects"));
    pane.addDocumentItem(document(90, 0, "Plan"));
    pane.addGroupKeyItem(groupKey(5, "Staff"));
    pane.addUserItem(user(12, "Brooks", "Bob"));
    pane.addFolderKeyItem(folderKey(44, "Shared"));
    pane.addDocumentKeyItem(documentKey(91, "Notes"));
  }
  QCOMPARE(texts(pane), (QStringList{"Projects", "Plan", "Staff", "Brooks, Bob", "Shared", "Notes"}));
  // Ids are per type: a document with a folder's id is another item.
  pane.addDocumentItem(document(31, 0, "Same id"));
  QCOMPARE(pane.count(), 7);
  QCOMPARE(pane.item(0)->type(), int(FolderItemType));
  QCOMPARE(qvariant_cast<Folder>(pane.item(0)->data(FolderDataRole)).folder_id(), 31u);
}

void TestDocumentBrowserPanes::mainPaneKeyLook_data() {
  // For a row that is not listed, the test stops after counting the items, so the values for
  // usable, bold and toolTip are not looked at there.
  QTest::addColumn<bool>("documentKind");
  QTest::addColumn<DescriptorChange>("change");
  QTest::addColumn<std::uint32_t>("properties");
  QTest::addColumn<bool>("listed");
  QTest::addColumn<bool>("usable");
  QTest::addColumn<bool>("bold");
  QTest::addColumn<QString>("toolTip");

  const DescriptorChange none = [](SecurityDescriptor &) {};
  // Clears bit 0 and leaves the other bits, so the key is inactive through this bit alone.
  const DescriptorChange inactive = [](SecurityDescriptor &d) { d.set_active(d.active() & ~1u); };
  const DescriptorChange noView = [](SecurityDescriptor &d) { d.set_permissions(d.permissions() & ~1u); };
  const DescriptorChange inactiveNoView = [](SecurityDescriptor &d) {
    d.set_active(d.active() & ~1u);
    d.set_permissions(d.permissions() & ~1u);
  };
  // An hour-long window in UTC. The row holds as long as the fixed clock stands outside 01:00 to
  // 02:00.
  const DescriptorChange outsideHours = [](SecurityDescriptor &d) {
    d.set_active_region("UTC");
    d.set_active_from("01:00:00");
    d.set_active_to("02:00:00");
  };
  const DescriptorChange expired = [](SecurityDescriptor &d) {
    d.set_expiration_date("2020-01-01 00:00:00.000000000000");
  };
  // A session that has run out does not count as an expired key: the rows that use this expect the
  // key listed, usable and bold, like one not opened yet.
  const DescriptorChange sessionOver = [](SecurityDescriptor &d) {
    d.set_session_date("2026-06-17 08:00:00");
    d.set_session_duration(60);
  };
  // A date that cannot be read is treated as an expired one, and the key is not listed.
  const DescriptorChange unreadable = [](SecurityDescriptor &d) { d.set_expiration_date("soon"); };

  // Folder keys and document keys are expected to follow the same rules, so each case is written
  // once and run for both kinds.
  for (bool documentKind : {false, true}) {
    const char *kind = documentKind ? "document key" : "folder key";
    QTest::addRow("%s, usable", kind) << documentKind << none << 0u << true << true << false << QString();
    // Properties of 1 mark a key not opened yet, shown in bold. The inactive row below has the
    // same value and is not bold, so bold needs a usable key as well.
    QTest::addRow("%s, not opened yet", kind) << documentKind << none << 1u << true << true << true << QString();
    QTest::addRow("%s, inactive", kind) << documentKind << inactive << 1u << true << false << false << "KeyInactive";
    QTest::addRow("%s, outside hours", kind)
        << documentKind << outsideHours << 0u << true << false << false << "KeyInactive";
    QTest::addRow("%s, no view permission", kind)
        << documentKind << noView << 0u << true << false << false << "KeyViewPermissionDenied";
    // With both reasons present, the tool tip names the missing permission and not the inactivity,
    // which fixes the order in which the two are judged.
    QTest::addRow("%s, inactive without view permission", kind)
        << documentKind << inactiveNoView << 0u << true << false << false << "KeyViewPermissionDenied";
    QTest::addRow("%s, expired", kind) << documentKind << expired << 0u << false << false << false << QString();
    QTest::addRow("%s, session over", kind) << documentKind << sessionOver << 1u << true << true << true << QString();
    QTest::addRow("%s, unreadable date", kind)
        << documentKind << unreadable << 0u << false << false << false << QString();
  }
}

void TestDocumentBrowserPanes::mainPaneKeyLook() {
  QFETCH(bool, documentKind);
  QFETCH(DescriptorChange, change);
  QFETCH(std::uint32_t, properties);
  QFETCH(bool, listed);
  QFETCH(bool, usable);
  QFETCH(bool, bold);
  QFETCH(QString, toolTip);

  MainPaneListWidget pane;
  if (documentKind) {
    // The change works on the key's own descriptor through the mutable accessor, so it must run
    // before the key is handed to the pane.
    DocumentKey key = documentKey(91, "Notes");
    change(*key.mutable_document_key_security_descriptor());
    key.set_document_key_properties(properties);
    pane.addDocumentKeyItem(key);
  } else {
    FolderKey key = folderKey(44, "Notes");
    change(*key.mutable_folder_key_security_descriptor());
    key.set_folder_key_properties(properties);
    pane.addFolderKeyItem(key);
  }
  QCOMPARE(pane.count(), listed ? 1 : 0);
  // There is no item to look at, and item(0) would be null.
  if (!listed)
    return;
  QListWidgetItem *item = pane.item(0);
  // A key that cannot be used stays in view but has no flags at all, so it can be neither selected
  // nor opened.
  QCOMPARE(item->flags(), usable ? Qt::ItemFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled) : Qt::NoItemFlags);
  QCOMPARE(item->font().bold(), bold);
  QCOMPARE(item->toolTip(), toolTip);
}

void TestDocumentBrowserPanes::mainPaneKeyRefreshAndExpiry() {
  MainPaneListWidget pane;
  DocumentKey key = documentKey(91, "Notes");
  key.set_document_key_properties(1);
  pane.addDocumentKeyItem(key);
  QVERIFY(pane.item(0)->font().bold());

  // Added again: the look is refreshed, the stored record kept.
  DocumentKey again = key;
  again.set_document_key_document_name("Renamed");
  // 0xffffe has bit 0 clear, which makes the key inactive. Its properties are still 1, so the bold
  // font can only go because the key is no longer usable.
  again.mutable_document_key_security_descriptor()->set_active(0xffffe);
  pane.addDocumentKeyItem(again);
  QCOMPARE(pane.count(), 1);
  QCOMPARE(pane.item(0)->flags(), Qt::NoItemFlags);
  QVERIFY(!pane.item(0)->font().bold());
  // The name in the second record is not taken over: adding a listed key again changes how the
  // item looks but not what it holds. Replacing the record is the work of updateDocumentKeyItem.
  QCOMPARE(qvariant_cast<DocumentKey>(pane.item(0)->data(DocumentKeyDataRole)).document_key_document_name(),
           std::string("Notes"));

  // Expired now: it goes.
  again.mutable_document_key_security_descriptor()->set_expiration_date("2020-01-01 00:00:00.000000000000");
  // The same call that adds a key also removes the listed item when the key has expired since.
  pane.addDocumentKeyItem(again);
  QCOMPARE(pane.count(), 0);
}

void TestDocumentBrowserPanes::mainPaneOpenedKeyLosesBold() {
  MainPaneListWidget pane;
  DocumentKey key = documentKey(91, "Notes");
  key.set_document_key_properties(1);
  pane.addDocumentKeyItem(key);
  key.set_document_key_properties(0);
  // Unlike adding again, an update replaces the stored record along with the look, so the
  // properties read back below are the new ones.
  pane.updateDocumentKeyItem(key);
  QVERIFY(!pane.item(0)->font().bold());
  QCOMPARE(qvariant_cast<DocumentKey>(pane.item(0)->data(DocumentKeyDataRole)).document_key_properties(), 0u);
  // The look follows the record both ways: a key marked as not opened again turns bold again.
  key.set_document_key_properties(1);
  pane.updateDocumentKeyItem(key);
  QVERIFY(pane.item(0)->font().bold());
  // Another key's update finds nothing.
  pane.updateDocumentKeyItem(documentKey(92, "Other"));
  QCOMPARE(pane.count(), 1);
}

void TestDocumentBrowserPanes::mainPaneRemovesFolderWithContents() {
  MainPaneListWidget pane;
  QSignalSpy shortcut(&pane, &MainPaneListWidget::removeFolderShortcutItem);
  pane.addFolderItem(folder(31, 0, "Projects"));
  pane.addFolderItem(folder(32, 31, "2024"));
  pane.addFolderItem(folder(33, 0, "Personal"));
  pane.addDocumentItem(document(90, 31, "Plan"));
  pane.addDocumentItem(document(91, 0, "List"));
  pane.addGroupKeyItem(groupKey(31, "Group with the same id"));
  // Folder 31 takes along the items whose parent id is 31, here folder 32 and document 90. The
  // items with parent 0 stay, and so does the group key with id 31, since an id counts only within
  // its type.
  pane.removeFolderItem(folder(31, 0, "Projects"));
  QCOMPARE(texts(pane), (QStringList{"Personal", "List", "Group with the same id"}));
  // Two folders left the list, but the signal comes once, for the folder that was asked to go and
  // not for the one inside it.
  QCOMPARE(shortcut.count(), 1);
  QCOMPARE(qvariant_cast<Folder>(shortcut.at(0).at(0)).folder_id(), 31u);

  pane.removeDocumentItem(document(91, 0, "List"));
  // Removing a document that is not listed changes nothing.
  pane.removeDocumentItem(document(99, 0, "Unknown"));
  QCOMPARE(texts(pane), (QStringList{"Personal", "Group with the same id"}));
}

void TestDocumentBrowserPanes::mainPaneRenames() {
  MainPaneListWidget pane;
  QSignalSpy shortcut(&pane, &MainPaneListWidget::renameFolderShortcutItem);
  Folder projects = folder(31, 0, "Projects");
  projects.set_folder_description("kept");
  pane.addFolderItem(projects);
  pane.addDocumentItem(document(90, 31, "Plan"));
  // The record passed in has no description. The pane takes the name from it and keeps the rest of
  // the stored record, as the check of the description below shows.
  pane.renameFolderItem(folder(31, 0, "Work"));
  pane.renameDocumentItem(document(90, 31, "Budget"));
  QCOMPARE(texts(pane), (QStringList{"Work", "Budget"}));
  const Folder stored = qvariant_cast<Folder>(pane.item(0)->data(FolderDataRole));
  QCOMPARE(stored.folder_name(), std::string("Work"));
  QCOMPARE(stored.folder_description(), std::string("kept"));
  // The shortcut hears of every folder rename, listed here or not.
  pane.renameFolderItem(folder(77, 0, "Elsewhere"));
  // One signal for folder 31 and one for folder 77, which this pane does not list.
  QCOMPARE(shortcut.count(), 2);
}

void TestDocumentBrowserPanes::mainPaneSelectionSignals() {
  MainPaneListWidget pane;
  pane.addFolderItem(folder(31, 0, "Projects"));
  pane.addDocumentItem(document(90, 31, "Plan"));
  pane.addUserItem(user(12, "Brooks", "Bob"));
  QSignalSpy none(&pane, &MainPaneListWidget::noItemSelected);
  QSignalSpy folders(&pane, &MainPaneListWidget::folderItemSelected);
  QSignalSpy documents(&pane, &MainPaneListWidget::documentItemSelected);
  QSignalSpy users(&pane, &MainPaneListWidget::userItemSelected);

  // Making an item current also selects it, and the pane answers with the signal for that item's
  // type, carrying the stored record.
  pane.setCurrentItem(pane.item(1));
  QCOMPARE(documents.count(), 1);
  QCOMPARE(qvariant_cast<Document>(documents.at(0).at(0)).document_id(), 90u);
  pane.clearSelection();
  QCOMPARE(none.count(), 1);
  pane.setCurrentItem(pane.item(0));
  QCOMPARE(folders.count(), 1);
  pane.setCurrentItem(pane.item(2));
  QCOMPARE(users.count(), 1);
  QCOMPARE(qvariant_cast<User>(users.at(0).at(0)).user_id(), 12u);
}

void TestDocumentBrowserPanes::mainPaneOpeningAddsShortcutFirst() {
  MainPaneListWidget pane;
  // The lambdas write into one list, so the test can check the order across different signals;
  // separate spies would only give counts.
  QStringList order;
  connect(&pane, &MainPaneListWidget::addFolderShortcutItem, this, [&] { order << "shortcut"; });
  connect(&pane, &MainPaneListWidget::openFolder, this, [&] { order << "open folder"; });
  connect(&pane, &MainPaneListWidget::addUserShortcutItem, this, [&] { order << "user shortcut"; });
  connect(&pane, &MainPaneListWidget::openUser, this, [&] { order << "open user"; });
  connect(&pane, &MainPaneListWidget::openDocument, this, [&] { order << "open document"; });
  connect(&pane, &MainPaneListWidget::openDocumentKey, this, [&] { order << "open document key"; });
  connect(&pane, &MainPaneListWidget::copyDocument, this, [&] { order << "copy"; });
  pane.addFolderItem(folder(31, 0, "Projects"));
  pane.addDocumentItem(document(90, 31, "Plan"));
  pane.addUserItem(user(12, "Brooks", "Bob"));
  pane.addDocumentKeyItem(documentKey(91, "Notes"));

  // Activates the four items in turn. Folders and users send their shortcut signal before they
  // open; documents and document keys open without one.
  for (int row = 0; row < pane.count(); ++row)
    emit pane.itemActivated(pane.item(row));
  QCOMPARE(order, (QStringList{"shortcut", "open folder", "open document", "user shortcut", "open user",
                               "open document key"}));

  // The menu actions work on the single selection only: copy is for documents.
  order.clear();
  // Nothing is selected yet, so this does nothing. The next call finds a folder selected and does
  // nothing either, which is why a single copy is expected.
  pane.copyItem();
  pane.setCurrentItem(pane.item(0));
  pane.copyItem();
  pane.setCurrentItem(pane.item(1));
  pane.copyItem();
  pane.openItem();
  QCOMPARE(order, (QStringList{"copy", "open document"}));
}

void TestDocumentBrowserPanes::mainPaneDragTargets() {
  MainPaneListWidget pane;
  // The pane gets a size and is shown so that its rows have real positions for the events sent
  // below.
  pane.resize(300, 300);
  pane.show();
  pane.addFolderItem(folder(31, 0, "Projects"));
  pane.addDocumentItem(document(90, 0, "Plan"));
  // The signal is overloaded, so qOverload picks the version that takes a document and a folder
  // id.
  QSignalSpy moves(&pane, qOverload<const Document &, ACE_UINT32>(&MainPaneListWidget::moveDocument));
  QMimeData data;
  // The format name tells the pane what is dragged, and the bytes are the serialized record. The
  // document's id, 95, is not in the list.
  data.setData(QStringLiteral("vorn/proto/Document"),
               QByteArray::fromStdString(document(95, 0, "Moved").SerializeAsString()));

  const QPoint overFolder = pane.visualItemRect(pane.item(0)).center();
  const QPoint overDocument = pane.visualItemRect(pane.item(1)).center();
  // Ten pixels above the lower edge of a pane 300 high, below the two rows, so no item lies under
  // it.
  const QPoint empty(150, 290);
  struct Case {
    QPoint position;
    bool accepted;
  };
  // Moves reach the pane once it took the drag's entry.
  QDragEnterEvent enter(empty, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(pane.viewport(), &enter);
  QVERIFY(enter.isAccepted());
  // A document may be moved onto a folder or onto empty space, but not onto another document.
  for (const Case &each : {Case{overFolder, true}, Case{empty, true}, Case{overDocument, false}}) {
    QDragMoveEvent move(each.position, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(pane.viewport(), &move);
    QCOMPARE(move.isAccepted(), each.accepted);
  }
  // The same spot accepted a move above, so the refusal here is due to the copy action and not to
  // the position.
  QDragMoveEvent copy(overFolder, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(pane.viewport(), &copy);
  QVERIFY(!copy.isAccepted());

  // A press on empty space drops the selection.
  pane.setCurrentItem(pane.item(1));
  QTest::mousePress(pane.viewport(), Qt::LeftButton, Qt::NoModifier, empty);
  QVERIFY(pane.selectedItems().isEmpty());

  // A drop whose drag did not start in a list widget is ignored.
  QDropEvent drop(overFolder, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  // An event built by hand has no source widget. The position and action are ones a move was
  // accepted for, so it is the missing source that keeps moveDocument from being sent.
  QApplication::sendEvent(pane.viewport(), &drop);
  QCOMPARE(moves.count(), 0);
}

// --- side pane ---------------------------------------------------------------------------------

void TestDocumentBrowserPanes::sidePaneFixedEntries() {
  SidePaneListWidget pane;
  QCOMPARE(texts(pane), (QStringList{"HomeFolder", "HomeGroups"}));
  QCOMPARE(pane.item(0)->type(), int(HomeFolderItemType));
  QCOMPARE(pane.item(1)->type(), int(HomeGroupsItemType));
  const Folder home = qvariant_cast<Folder>(pane.item(0)->data(FolderDataRole));
  // The home folder has id 0, which is also what an unset field reads as. The check that the field
  // is present tells the two apart.
  QVERIFY(home.has_folder_id());
  QCOMPARE(home.folder_id(), 0u);
  // The entry is made with the pane and takes the user id from the registry, so the id has to be
  // set before the pane is built, as init() does.
  QCOMPARE(home.folder_user_id(), Me);
  QCOMPARE(pane.selectionMode(), QAbstractItemView::SingleSelection);
  QCOMPARE(pane.dragDropMode(), QAbstractItemView::DropOnly);

  QSignalSpy selected(&pane, &SidePaneListWidget::folderShortcutItemSelected);
  QSignalSpy opened(&pane, &SidePaneListWidget::openHomeFolder);
  // One click sends both signals: the selection with the home folder's record, and the request to
  // open it.
  emit pane.itemClicked(pane.item(0));
  QCOMPARE(selected.count(), 1);
  QCOMPARE(qvariant_cast<Folder>(selected.at(0).at(0)).folder_user_id(), Me);
  QCOMPARE(opened.count(), 1);
}

void TestDocumentBrowserPanes::sidePaneHomeGroupsClick() {
  SidePaneListWidget pane;
  QStringList order;
  connect(&pane, &SidePaneListWidget::groupKeyItemSelected, this,
          [&](const GroupKey &key) { order << QStringLiteral("selected %1").arg(key.ByteSizeLong()); });
  connect(&pane, &SidePaneListWidget::openHomeGroups, this, [&] { order << "open"; });
  // The selection comes first and carries an empty GroupKey, whose serialized size is 0, since the
  // entry stands for no single group.
  emit pane.itemClicked(pane.item(1));
  QCOMPARE(order, (QStringList{"selected 0", "open"}));
}

void TestDocumentBrowserPanes::sidePaneShortcutsAreUnique() {
  SidePaneListWidget pane;
  pane.addFolderShortcutItem(folder(31, 0, "Projects"));
  pane.addUserShortcutItem(user(12, "Brooks", "Bob"));
  pane.addGroupKeyShortcutItem(groupKey(5, "Staff"));
  pane.addFolderKeyShortcutItem(folderKey(44, "Shared"));
  // Adding a shortcut makes it current. Adding one that exists makes the existing entry current
  // instead, so the list stays at the two fixed entries and four shortcuts.
  QCOMPARE(pane.currentItem()->text(), QStringLiteral("Shared"));
  pane.addFolderShortcutItem(folder(31, 0, "Projects"));
  QCOMPARE(pane.currentItem()->text(), QStringLiteral("Projects"));
  pane.addUserShortcutItem(user(12, "Brooks", "Bob"));
  pane.addGroupKeyShortcutItem(groupKey(5, "Staff"));
  pane.addFolderKeyShortcutItem(folderKey(44, "Shared"));
  QCOMPARE(texts(pane), (QStringList{"HomeFolder", "HomeGroups", "Projects", "Brooks, Bob", "Staff", "Shared"}));

  // A click on each shortcut opens it.
  QSignalSpy folders(&pane, &SidePaneListWidget::openFolder);
  QSignalSpy users(&pane, &SidePaneListWidget::openUser);
  QSignalSpy groups(&pane, &SidePaneListWidget::openGroupKey);
  QSignalSpy keys(&pane, &SidePaneListWidget::openFolderKey);
  // Starts at row 2, past the two fixed entries, so four clicks are to give four signals.
  for (int row = 2; row < pane.count(); ++row)
    emit pane.itemClicked(pane.item(row));
  QCOMPARE(folders.count() + users.count() + groups.count() + keys.count(), 4);
  QCOMPARE(qvariant_cast<FolderKey>(keys.at(0).at(0)).folder_key_folder_id(), 44u);
}

namespace {

// A side pane that counts how often its rows are laid out.
class CountingSidePane : public SidePaneListWidget {
public:
  // Qt calls this virtual when the view lays out its rows, so overriding it counts layouts without
  // changing them.
  void doItemsLayout() override {
    ++layouts;
    SidePaneListWidget::doItemsLayout();
  }
  int layouts = 0;
};

}  // namespace

void TestDocumentBrowserPanes::sidePaneAppendedShortcutsLaidOutOnce() {
  CountingSidePane pane;
  pane.resize(200, 120);
  pane.show();
  QVERIFY(QTest::qWaitForWindowExposed(&pane));
  // Lets the layout caused by showing the pane finish before the counter is set to zero; otherwise
  // it would be counted with the shortcuts.
  QCoreApplication::processEvents();
  pane.layouts = 0;
  QSignalSpy currents(&pane, &QListWidget::currentItemChanged);

  // Adds 40 shortcuts, with ids 100 to 139, without returning to the event loop in between, so a
  // pane that laid out its rows for each addition would count about 40.
  for (std::uint32_t id = 100; id < 140; ++id)
    pane.addFolderShortcutItem(folder(id, 0, "Folder " + std::to_string(id)));

  // Each new shortcut is current and selected at once, as before ...
  QCOMPARE(currents.count(), 40);
  QCOMPARE(pane.currentItem()->text(), QStringLiteral("Folder 139"));
  QCOMPARE(pane.selectedItems(), QList<QListWidgetItem *>{pane.currentItem()});
  // ... but the rows are laid out once for all of them, and the last one is brought into view.
  QVERIFY2(pane.layouts <= 1, qPrintable(QString::number(pane.layouts)));
  // A layout that was put off runs here. At most one is allowed before this point and exactly one
  // after it, so the layout is neither repeated nor left out.
  QCoreApplication::processEvents();
  QCOMPARE(pane.layouts, 1);
  // 42 rows do not fit in a pane 120 pixels high, so the last one is visible only if the pane has
  // scrolled to it.
  QVERIFY(pane.viewport()->rect().contains(pane.visualItemRect(pane.currentItem())));

  // An existing shortcut made current shows at once.
  pane.addFolderShortcutItem(folder(100, 0, ""));
  QCOMPARE(pane.currentItem()->text(), QStringLiteral("Folder 100"));
  QVERIFY(pane.viewport()->rect().contains(pane.visualItemRect(pane.currentItem())));
}

void TestDocumentBrowserPanes::sidePaneFolderKeyShortcutUpdate_data() {
  QTest::addColumn<DescriptorChange>("change");
  QTest::addColumn<bool>("kept");
  QTest::newRow("usable") << DescriptorChange([](SecurityDescriptor &) {}) << true;
  // As in the main pane, a session that is over does not make the key unusable, so the shortcut
  // stays.
  QTest::newRow("session over") << DescriptorChange([](SecurityDescriptor &d) {
    d.set_session_date("2026-06-17 08:00:00");
    d.set_session_duration(60);
  }) << true;
  QTest::newRow("inactive") << DescriptorChange([](SecurityDescriptor &d) { d.set_active(0xffffe); }) << false;
  // The value is 0xfe001: bit 0 and bits 13 to 19 are set, bits 1 to 12 are clear. The key counts
  // as active by bit 0, yet the shortcut goes because none of the twelve months is set.
  QTest::newRow("no month") << DescriptorChange([](SecurityDescriptor &d) { d.set_active(1 | (0x7f << 13)); }) << false;
  QTest::newRow("expired") << DescriptorChange([](SecurityDescriptor &d) {
    d.set_expiration_date("2020-01-01 00:00:00.000000000000");
  }) << false;
  // 0x7e has bits 1 to 6 set and bit 0, the one for viewing, clear.
  QTest::newRow("no view permission") << DescriptorChange([](SecurityDescriptor &d) { d.set_permissions(0x7e); })
                                      << false;
}

void TestDocumentBrowserPanes::sidePaneFolderKeyShortcutUpdate() {
  QFETCH(DescriptorChange, change);
  QFETCH(bool, kept);
  SidePaneListWidget pane;
  pane.addFolderKeyShortcutItem(folderKey(44, "Shared"));
  FolderKey update = folderKey(44, "Shared");
  update.set_folder_key_properties(1);
  change(*update.mutable_folder_key_security_descriptor());
  // An update replaces the record when the key can still be used and removes the shortcut when it
  // cannot. The main pane differs: there an inactive key stays listed but disabled.
  pane.updateFolderKeyShortcutItem(update);
  // A key for no shortcut changes nothing.
  pane.updateFolderKeyShortcutItem(folderKey(45, "Other"));
  // The two fixed entries plus the shortcut, if it was kept. The same count shows that the update
  // for key 45 added nothing.
  QCOMPARE(pane.count(), kept ? 3 : 2);
  if (kept)
    QCOMPARE(qvariant_cast<FolderKey>(pane.item(2)->data(FolderKeyDataRole)).folder_key_properties(), 1u);
}

void TestDocumentBrowserPanes::sidePaneRenameAndRemove() {
  SidePaneListWidget pane;
  pane.addFolderShortcutItem(folder(31, 0, "Projects"));
  pane.addFolderShortcutItem(folder(33, 0, "Personal"));
  pane.renameFolderShortcutItem(folder(31, 0, "Work"));
  QCOMPARE(qvariant_cast<Folder>(pane.item(2)->data(FolderDataRole)).folder_name(), std::string("Work"));
  pane.removeFolderShortcutItem(folder(33, 0, "Personal"));
  // The home folder entry holds a folder record with id 0 as well, but its item type is another
  // one, so a shortcut's removal must not match it.
  pane.removeFolderShortcutItem(folder(0, 0, "Not the home folder"));
  QCOMPARE(texts(pane), (QStringList{"HomeFolder", "HomeGroups", "Work"}));
}

void TestDocumentBrowserPanes::sidePaneCursorKeysMoveNothing() {
  SidePaneListWidget pane;
  pane.show();
  pane.setCurrentRow(0);
  // In an ordinary list widget this key would make the next row current.
  QTest::keyClick(&pane, Qt::Key_Down);
  QCOMPARE(pane.currentRow(), 0);
}

// --- finding items by record ------------------------------------------------------------------

namespace {

// One step of a list's life, on a list whose items hold folders (F), documents (D) or users
// (U) with a one-digit id, or the home folder entry (H):
//   +D3 append   ^D3 insert at the top   -2 delete row 2   ~2 take row 2 out
//   =1D5 give row 1 another record       t1 rename row 1   c clear   s sort   S keep sorted
void applyStep(QListWidget &list, const QString &step) {
  // The item type and the data role must match the record. F and H items both hold a Folder under
  // FolderDataRole and differ in type alone, which is what the home folder case relies on.
  const auto newItem = [](QChar kind, int id) {
    switch (kind.toLatin1()) {
    case 'F':
      return ListItemRecords::recordItem("folder.png", QStringLiteral("F%1").arg(id), FolderItemType, FolderDataRole,
                                         folder(id, 0, "f"));
    case 'U':
      return ListItemRecords::recordItem("user.png", QStringLiteral("U%1").arg(id), UserItemType, UserDataRole,
                                         user(id, "u", "u"));
    case 'H':
      return ListItemRecords::recordItem("home.png", QStringLiteral("H"), HomeFolderItemType, FolderDataRole,
                                         folder(0, 0, "home"));
    default:
      return ListItemRecords::recordItem("document_empty.png", QStringLiteral("D%1").arg(id), DocumentItemType,
                                         DocumentDataRole, document(id, 0, "d"));
    }
  };
  const QChar op = step.at(0);
  // The digit after the letter is a row number. For + and ^ a letter stands there, so the number
  // is 0 and goes unused.
  const int number = step.size() > 1 && step.at(1).isDigit() ? step.at(1).digitValue() : 0;
  switch (op.toLatin1()) {
  case '+':
    // The home folder step, +H, has no digit, so the id is read only when there is a third
    // character.
    list.addItem(newItem(step.at(1), step.size() > 2 ? step.at(2).digitValue() : 0));
    break;
  case '^':
    list.insertItem(0, newItem(step.at(1), step.at(2).digitValue()));
    break;
  case '-':
    // Deleting a QListWidgetItem makes it remove itself from its list, which is a different path
    // from taking it out first.
    delete list.item(number);
    break;
  case '~':
    // takeItem gives the item back to the caller, so it has to be deleted here or it would leak.
    delete list.takeItem(number);
    break;
  case '=':
    // The record changes inside an item that stays in its row, so no insertion or removal tells an
    // index that the id is now another.
    list.item(number)->setData(DocumentDataRole, QVariant::fromValue(document(step.at(3).digitValue(), 0, "d")));
    break;
  case 't':
    list.item(number)->setText(QStringLiteral("renamed %1").arg(number));
    break;
  case 'c':
    list.clear();
    break;
  case 's':
    // Sorting moves the rows without adding or removing items, so the first of two duplicates may
    // become the later one.
    list.sortItems(Qt::DescendingOrder);
    break;
  case 'S':
    // From here on the list places new items by their text, and a rename can move an item, so the
    // end of the list is no longer where additions go.
    list.setSortingEnabled(true);
    break;
  default:
    QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
  }
}

// The first item of the type whose record has the id, walking the list from the top.
QListWidgetItem *walkTo(const QListWidget &list, int type, std::uint32_t id) {
  // A plain walk with nothing remembered from earlier steps, which makes it the measure for the
  // index's answers.
  for (int row = 0; row < list.count(); ++row) {
    QListWidgetItem *item = list.item(row);
    if (item->type() == type && ListItemRecords::recordId(item) == id)
      return item;
  }
  return nullptr;
}

}  // namespace

void TestDocumentBrowserPanes::recordIndexFollowsTheList_data() {
  QTest::addColumn<QString>("steps");
  QTest::newRow("appended") << "+F1 +D1 +U1 +D2";
  QTest::newRow("same id, other type") << "+F1 +D1 -0";
  // The first removal leaves D1 D2 D1, the second D2 D1. The item found for id 1 must move on to
  // the next duplicate each time.
  QTest::newRow("duplicates: the first is found") << "+D1 +D1 +D2 +D1 -0 -0";
  // The list is D2 D1 D1 D2 after the insertions. Removing row 0 leaves D1 D1 D2, so id 2 must
  // lead to the old item at the bottom again.
  QTest::newRow("inserted above a duplicate") << "+D1 +D2 ^D1 ^D2 -0";
  QTest::newRow("the later duplicate removed") << "+D1 +D1 -1 +D1";
  QTest::newRow("taken out and added again") << "+D1 +D2 ~0 +D1 ~1";
  // The ids run D1 D2, D3 D2, D3 D3, D1 D3, and the removal leaves D1. Along the way an id
  // disappears, becomes a duplicate and comes back.
  QTest::newRow("a record that changes its id") << "+D1 +D2 =0D3 =1D3 =0D1 -1";
  QTest::newRow("renamed") << "+F1 +D1 t0 t1 -0";
  QTest::newRow("cleared and filled again") << "+F1 +D1 +D1 c +D1 +F2";
  QTest::newRow("sorted") << "+D3 +D1 +D2 +D1 s -3";
  QTest::newRow("kept sorted: items go in between") << "S +D3 +D1 +D2 +D1 t0 -1 +D1";
  // The home entry and the folder share id 0 and the data role. A lookup for one type must not
  // return the other, also after either has been removed.
  QTest::newRow("the home folder entry is no folder") << "+H +F0 -1 +F0 -0";
  QString many;
  // 60 additions with ids 0 to 6, so there are many duplicates. After each fifth one a row from 0
  // to 2 is removed: 12 removals, which leave 48 items.
  for (int i = 0; i < 60; ++i)
    many += QStringLiteral("+D%1 ").arg(i % 7) + (i % 5 == 4 ? QStringLiteral("-%1 ").arg(i % 3) : QString());
  // Trimmed because a blank at the end would give an empty last step, and applyStep reads the
  // first character without asking.
  QTest::newRow("many, with removals") << many.trimmed();
}

void TestDocumentBrowserPanes::recordIndexFollowsTheList() {
  QFETCH(QString, steps);
  QListWidget list;
  // Made while the list is still empty, so what it knows must come from following the steps.
  const RecordItemIndex index(&list);
  for (const QString &step : steps.split(QLatin1Char(' '))) {
    applyStep(list, step);
    // After each step, 4 types times 10 ids are looked up. Ids that are not in the list count too:
    // both sides must then give null.
    for (int type : {int(FolderItemType), int(DocumentItemType), int(UserItemType), int(HomeFolderItemType)}) {
      for (std::uint32_t id = 0; id < 10; ++id) {
        if (index.item(type, id) != walkTo(list, type, id))
          QFAIL(qPrintable(QStringLiteral("after %1: type %2, id %3").arg(step).arg(type).arg(id)));
      }
    }
  }
}

void TestDocumentBrowserPanes::panesFindItemsAfterChanges() {
  MainPaneListWidget pane;
  for (std::uint32_t id = 1; id <= 300; ++id)
    pane.addDocumentItem(document(id, 0, "Document " + std::to_string(id)));
  pane.addFolderItem(folder(7, 0, "Folder 7"));
  pane.removeDocumentItem(document(150, 0, ""));
  pane.renameDocumentItem(document(151, 0, "Renamed"));
  pane.addDocumentItem(document(151, 0, "Again"));  // listed already
  pane.addDocumentItem(document(150, 0, "Back"));   // gone, so added at the end
  // 300 documents and a folder make 301; one document went and came back, and the second addition
  // of 151 was ignored.
  QCOMPARE(pane.count(), 301);
  // Document 151 stood in row 150 and moved up to 149 when document 150 was removed from above it.
  // The folder is now in row 299, and the document added back follows it in the last row.
  QCOMPARE(pane.item(149)->text(), QStringLiteral("Renamed"));
  QCOMPARE(pane.item(300)->text(), QStringLiteral("Back"));
  pane.removeFolderItem(folder(7, 0, ""));
  // The additions below use ids that were listed before. If the pane still remembered them after
  // clearing, it would take them for listed and add nothing.
  pane.clear();
  pane.addDocumentItem(document(1, 0, "After clearing"));
  pane.addFolderItem(folder(7, 0, "Folder 7"));
  QCOMPARE(texts(pane), (QStringList{"After clearing", "Folder 7"}));

  SidePaneListWidget side;
  side.addFolderShortcutItem(folder(31, 0, "Projects"));
  side.removeFolderShortcutItem(folder(31, 0, ""));
  // After the removal, id 31 is free again, so this one is added with its new name; the next, with
  // the same id, is not.
  side.addFolderShortcutItem(folder(31, 0, "Projects again"));
  side.addFolderShortcutItem(folder(31, 0, "Listed already"));
  QCOMPARE(texts(side), (QStringList{"HomeFolder", "HomeGroups", "Projects again"}));
}

void TestDocumentBrowserPanes::listingTakesWhatAddingOneByOneGives_data() {
  QTest::addColumn<QList<uint>>("listed");  // documents listed before the listing
  QTest::addColumn<QList<uint>>("reply");   // the listing's documents, in reply order
  QTest::newRow("an empty pane") << QList<uint>{} << QList<uint>{3, 1, 2};
  QTest::newRow("nothing in the reply") << QList<uint>{1} << QList<uint>{};
  QTest::newRow("a document listed already") << QList<uint>{2} << QList<uint>{1, 2, 3};
  QTest::newRow("a document twice in the reply") << QList<uint>{} << QList<uint>{1, 2, 1, 3};
}

// A folder's listing keeps the records as the reply carried them; the pane shows and holds
// what adding each document in turn gives.
void TestDocumentBrowserPanes::listingTakesWhatAddingOneByOneGives() {
  QFETCH(QList<uint>, listed);
  QFETCH(QList<uint>, reply);
  // Fills in dates and a descriptor besides the id and the name, so that comparing whole records
  // below covers more than the visible text.
  const auto make = [](uint id) {
    Document record = document(id, 4, "Document " + std::to_string(id) + " of a listing");
    record.set_document_creation_date("2026-05-01 10:00:00.000000000000");
    record.mutable_document_security_descriptor()->set_expiration_date("9999-12-31 00:00:00.000000000000");
    return record;
  };
  MainPaneListWidget added;
  MainPaneListWidget taken;
  for (uint id : listed) {
    // Same ids but another name and parent than the reply's records, so it would show if the
    // listing replaced a document that is already there.
    added.addDocumentItem(document(id, 0, "Before"));
    taken.addDocumentItem(document(id, 0, "Before"));
  }
  SelectDocumentReply answer;
  // The same records go one by one into the first pane and together into the reply that the second
  // pane takes.
  for (uint id : reply) {
    *answer.add_document() = make(id);
    added.addDocumentItem(make(id));
  }
  std::optional<std::vector<PackedRecords::ListedDocument>> listing =
      PackedRecords::listedDocuments(answer.SerializeAsString());
  // The result is an optional that is empty when the bytes cannot be read, so it is checked before
  // it is used.
  QVERIFY(listing);
  taken.takeDocumentItems(*listing);

  QCOMPARE(texts(taken), texts(added));
  for (int row = 0; row < added.count(); ++row) {
    QCOMPARE(taken.item(row)->type(), added.item(row)->type());
    // Equal cache keys mean that the two items share the same icon data, not just icons that look
    // alike.
    QCOMPARE(taken.item(row)->icon().cacheKey(), added.item(row)->icon().cacheKey());
    const Document held = ListItemRecords::recordOf<Document>(taken.item(row), DocumentDataRole);
    // Comparing the serialized bytes covers the record's fields at once, including those the list
    // does not show.
    QCOMPARE(held.SerializeAsString(),
             ListItemRecords::recordOf<Document>(added.item(row), DocumentDataRole).SerializeAsString());
  }
  // The pane finds what it listed, as after single additions: listed again, nothing is added.
  const int count = taken.count();
  for (uint id : reply)
    taken.addDocumentItem(make(id));
  QCOMPARE(taken.count(), count);
}

// Every reader of a document item gets the whole record the server listed (descriptor,
// description and all), whether the item came from a folder's listing or was added alone,
// and after the item was renamed.
void TestDocumentBrowserPanes::readersGetTheWholeListedRecord_data() {
  QTest::addColumn<bool>("fromListing");
  QTest::addColumn<bool>("renamed");
  QTest::addColumn<DocumentReader>("reader");

  // The entry for the selection does nothing, since the test makes the item current anyway and
  // that sends the signal. Six readers, two origins and renamed or not make 24 rows.
  const std::map<QString, DocumentReader> readers = {
      {"selected", {[](MainPaneListWidget &) {}, &MainPaneListWidget::documentItemSelected}},
      {"opened",
       {[](MainPaneListWidget &pane) { emit pane.itemActivated(pane.currentItem()); },
        &MainPaneListWidget::openDocument}},
      {"copied", {[](MainPaneListWidget &pane) { pane.copyItem(); }, &MainPaneListWidget::copyDocument}},
      {"deleted", {[](MainPaneListWidget &pane) { pane.deleteItem(); }, &MainPaneListWidget::deleteDocument}},
      {"renamed by the user",
       {[](MainPaneListWidget &pane) { pane.renameItem(); }, &MainPaneListWidget::renameDocument}},
      {"keyring opened",
       {[](MainPaneListWidget &pane) { pane.openItemKeyring(); }, &MainPaneListWidget::openDocumentKeyring}},
  };
  for (const auto &[name, reader] : readers) {
    for (bool fromListing : {true, false}) {
      for (bool renamed : {false, true})
        QTest::addRow("%s, %s%s", qPrintable(name), fromListing ? "listed" : "added alone",
                      renamed ? ", renamed before" : "")
            << fromListing << renamed << reader;
    }
  }
}

void TestDocumentBrowserPanes::readersGetTheWholeListedRecord() {
  QFETCH(bool, fromListing);
  QFETCH(bool, renamed);
  QFETCH(DocumentReader, reader);

  // The fields set here go beyond what the list displays, so a record cut down to id, parent and
  // name would fail the comparison at the end.
  Document record = document(90, 31, "Plan");
  record.set_document_description("Next year's");
  record.set_document_properties(3);
  *record.mutable_document_security_descriptor() = usableDescriptor(0xfff);
  record.mutable_document_security_descriptor()->set_password("digest kept as listed");
  MainPaneListWidget pane;
  // A document before and one after put the record under test in row 1 either way, so a reader
  // that took the wrong row would be noticed.
  pane.addDocumentItem(document(89, 31, "Before"));
  if (fromListing) {
    SelectDocumentReply answer;
    *answer.add_document() = record;
    *answer.add_document() = document(91, 31, "After");
    std::optional<std::vector<PackedRecords::ListedDocument>> listing =
        PackedRecords::listedDocuments(answer.SerializeAsString());
    QVERIFY(listing);
    pane.takeDocumentItems(*listing);
  } else {
    pane.addDocumentItem(record);
    pane.addDocumentItem(document(91, 31, "After"));
  }
  if (renamed) {
    // The rename carries parent 0 while the listed record has 31. The expected record changes in
    // its name alone, so the parent and the other fields must survive.
    pane.renameDocumentItem(document(90, 0, "Budget"));
    record.set_document_name("Budget");
  }
  QCOMPARE(texts(pane), (QStringList{"Before", renamed ? "Budget" : "Plan", "After"}));

  // The spy is set up before the item is made current, because in the selection case that call is
  // the one that sends the signal.
  QSignalSpy heard(&pane, reader.signal);
  pane.setCurrentItem(pane.item(1));
  reader.act(pane);
  QVERIFY(!heard.isEmpty());
  // The last signal is taken, as it is the one that follows the reader's act if there were
  // several.
  QCOMPARE(qvariant_cast<Document>(heard.last().at(0)).SerializeAsString(), record.SerializeAsString());
}

void TestDocumentBrowserPanes::itemsOfOneKindShareOneIcon() {
  MainPaneListWidget pane;
  SidePaneListWidget side;
  for (std::uint32_t id = 1; id <= 2; ++id) {
    pane.addFolderItem(folder(id, 0, "f"));
    pane.addDocumentItem(document(id, 0, "d"));
    pane.addUserItem(user(id, "u", "u"));
    pane.addFolderKeyItem(folderKey(id, "k"));
    side.addFolderShortcutItem(folder(id, 0, "f"));
  }
  // Rows: folder, document, user, folder key, then the same again.
  for (int row = 0; row < 4; ++row) {
    const QIcon icon = pane.item(row)->icon();
    // Makes sure the icon can really be drawn; two missing pictures could otherwise pass as a
    // shared one.
    QVERIFY2(!icon.pixmap(32, 32).isNull(), qPrintable(pane.item(row)->text()));
    // Four kinds are added in each round, so the second item of a kind stands four rows below the
    // first.
    QCOMPARE(pane.item(row + 4)->icon().cacheKey(), icon.cacheKey());
    for (int other = 0; other < row; ++other)
      QVERIFY(pane.item(other)->icon().cacheKey() != icon.cacheKey());
  }
  // A folder shortcut is drawn with the folder items' icon.
  QCOMPARE(side.item(2)->icon().cacheKey(), pane.item(0)->icon().cacheKey());
  QCOMPARE(side.item(3)->icon().cacheKey(), pane.item(0)->icon().cacheKey());
}

// --- dialogs -----------------------------------------------------------------------------------

void TestDocumentBrowserPanes::folderSubtree_data() {
  // The question for a row is whether target lies in the subtree of folder, the folder itself
  // included. Swapping the two turns a child into a parent, as the rows for 32 and 31 show.
  QTest::addColumn<std::uint32_t>("target");
  QTest::addColumn<std::uint32_t>("folder");
  QTest::addColumn<bool>("within");
  // Known parents: 31 in Home; 32 in 31; 33 in 32; 40 in Home; 50 in 77 (not known); 60 and
  // 61 in each other (stale records).
  QTest::newRow("the folder itself") << 31u << 31u << true;
  QTest::newRow("a child") << 32u << 31u << true;
  // The walk goes from 33 to 32 to 31 and ends there with a match.
  QTest::newRow("a grandchild") << 33u << 31u << true;
  QTest::newRow("its parent") << 31u << 32u << false;
  QTest::newRow("a sibling's subtree") << 33u << 40u << false;
  QTest::newRow("home") << 0u << 31u << false;
  QTest::newRow("home itself") << 0u << 0u << true;
  // 50 leads to 77, and nothing is known about 77, so the walk ends without a match.
  QTest::newRow("an unknown link ends the walk") << 50u << 31u << false;
  QTest::newRow("a folder not known") << 99u << 31u << false;
  // 60 and 61 name each other as parent, so following parents would go round for good. The walk
  // must notice that and answer false.
  QTest::newRow("a loop of stale records") << 60u << 31u << false;
  // The loop does not hide a match: 61 is found one step up from 60.
  QTest::newRow("a loop that holds the folder") << 60u << 61u << true;
}

void TestDocumentBrowserPanes::folderSubtree() {
  QFETCH(std::uint32_t, target);
  QFETCH(std::uint32_t, folder);
  QFETCH(bool, within);
  const std::map<std::uint32_t, std::uint32_t> parents = {{31, 0},  {32, 31}, {33, 32}, {40, 0},
                                                          {50, 77}, {60, 61}, {61, 60}};
  // Gives no value for an id missing from the map. That includes 0, the home folder, so a walk
  // that reaches Home has no further parent to ask for.
  const FolderTree::ParentOf parentOf = [&](std::uint32_t id) -> std::optional<std::uint32_t> {
    const auto found = parents.find(id);
    return found == parents.end() ? std::nullopt : std::optional<std::uint32_t>(found->second);
  };
  QCOMPARE(FolderTree::liesWithin(target, folder, parentOf), within);
}

void TestDocumentBrowserPanes::panesTellListedParents() {
  MainPaneListWidget main;
  // Parent 32 is not listed itself; the answer comes from the stored record of folder 33.
  main.addFolderItem(folder(33, 32, "Old"));
  main.addDocumentItem(document(34, 32, "Plan"));
  QCOMPARE(main.listedParentOf(33), std::optional<std::uint32_t>(32));
  QCOMPARE(main.listedParentOf(34), std::optional<std::uint32_t>());  // a document, not a folder
  SidePaneListWidget side;
  side.addFolderShortcutItem(folder(32, 31, "Drafts"));
  QCOMPARE(side.listedParentOf(32), std::optional<std::uint32_t>(31));
  QCOMPARE(side.listedParentOf(0), std::optional<std::uint32_t>());  // Home has no parent
  // Folder 33 is listed in the main pane but not here, and each pane answers from its own items
  // alone.
  QCOMPARE(side.listedParentOf(33), std::optional<std::uint32_t>());
}

void TestDocumentBrowserPanes::createDialogsTrim_data() {
  QTest::addColumn<bool>("folderKind");
  QTest::addColumn<QString>("typedName");
  QTest::addColumn<QString>("typedDescription");
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("description");
  for (bool folderKind : {false, true}) {
    const char *kind = folderKind ? "folder" : "document";
    QTest::addRow("%s, padded", kind) << folderKind << "  Plan \t"
                                      << " first draft "
                                      << "Plan"
                                      << "first draft";
    // A name of blanks trims to an empty string, and the dialog passes that on as the name.
    QTest::addRow("%s, blanks only", kind) << folderKind << "   "
                                           << ""
                                           << ""
                                           << "";
  }
}

void TestDocumentBrowserPanes::createDialogsTrim() {
  QFETCH(bool, folderKind);
  QFETCH(QString, typedName);
  QFETCH(QString, typedDescription);
  QFETCH(QString, name);
  QFETCH(QString, description);
  std::unique_ptr<QDialog> dialog;
  if (folderKind)
    dialog = std::make_unique<CreateFolderDialog>();
  else
    dialog = std::make_unique<CreateDocumentDialog>();
  // findChildren gives the fields in the order in which they were added to their parent: the name
  // first, then the description. The check of the count guards the indexing below.
  const QList<QLineEdit *> edits = dialog->findChildren<QLineEdit *>();
  QCOMPARE(edits.size(), 2);
  edits[0]->setText(typedName);
  edits[1]->setText(typedDescription);
  // The first button stays enabled for the blanks-only rows too, so the dialog does not itself
  // refuse an empty name.
  QVERIFY(dialog->findChildren<QPushButton *>().first()->isEnabled());
  if (folderKind) {
    // name() and description() do not belong to QDialog, hence the casts. They are valid because
    // the same flag chose which dialog was made.
    QCOMPARE(static_cast<CreateFolderDialog *>(dialog.get())->name(), name);
    QCOMPARE(static_cast<CreateFolderDialog *>(dialog.get())->description(), description);
  } else {
    QCOMPARE(static_cast<CreateDocumentDialog *>(dialog.get())->name(), name);
    QCOMPARE(static_cast<CreateDocumentDialog *>(dialog.get())->description(), description);
  }
}

void TestDocumentBrowserPanes::addUrlDialogOkFollowsAddress_data() {
  QTest::addColumn<QString>("typed");  // replaces the address by typing; empty: only cleared
  QTest::addColumn<bool>("enabled");
  // A complete address with plain http is refused, while the https one below is accepted; the
  // capital letters in the third row make no difference.
  QTest::newRow("http") << "http://example.org/" << false;
  QTest::newRow("https") << "https://example.org/page" << true;
  QTest::newRow("capital scheme") << "HTTPS://example.org/" << true;
  QTest::newRow("no scheme") << "example.org" << false;
  QTest::newRow("cleared") << "" << false;
}

void TestDocumentBrowserPanes::addUrlDialogOkFollowsAddress() {
  QFETCH(QString, typed);
  QFETCH(bool, enabled);
  AddUrlDialog dialog;
  const QList<QLineEdit *> edits = dialog.findChildren<QLineEdit *>();
  QPushButton *ok = dialog.findChildren<QPushButton *>().first();
  // The field opens with the scheme filled in, and that alone does not enable the button: an
  // address has to follow it.
  QCOMPARE(edits[0]->text(), QStringLiteral("https://"));
  QVERIFY(!ok->isEnabled());
  QCOMPARE(edits[0]->maxLength(), 2000);
  QCOMPARE(edits[1]->maxLength(), 256);

  // The field is emptied and filled with key events, as a user would do it, so signals that
  // QLineEdit sends only for edits by the user are covered, which setText would skip.
  edits[0]->selectAll();
  QTest::keyClick(edits[0], Qt::Key_Delete);
  // For the cleared row this types nothing, so the button is judged with an empty field.
  QTest::keyClicks(edits[0], typed);
  QCOMPARE(ok->isEnabled(), enabled);
  // The dialog keeps no rule of its own: it asks the address.
  QCOMPARE(ok->isEnabled(), Url(typed).isSecure());
  QTest::keyClicks(edits[1], QStringLiteral(" padded "));
  QCOMPARE(dialog.url(), typed);
  // The blanks around the description are kept here, unlike in the create dialogs, which trim both
  // their fields.
  QCOMPARE(dialog.description(), QStringLiteral(" padded "));
}

QTEST_MAIN(TestDocumentBrowserPanes)
#include "tst_documentbrowserpanes.moc"
