// The document and folder keyring windows: rows and their look, the replies that change them,
// editing, saving, reverting and deleting keys, the close prompt, the set actions and the
// window's furniture. The bus is stood in for by a recorder that can answer each request at
// once, as the real bus does before deliverRequest returns.

#include "tests/testsupport/acelogcapture.h"
#include "model/documentkeyitemmodel.h"
#include "model/itemdatarole.h"
#include "view/keytreeviews.h"
#include "view/documentkeyringview.h"
#include "model/folderkeyitemmodel.h"
#include "view/folderkeyringview.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "model/recordmetatypes.h"
#include "core/documentkeyreader.h"
#include "core/securitydescriptorbits.h"
#include "network/serverrequest.h"
#include "tests/testsupport/directserver.h"

#include "deletedocumentkeyrequest.pb.h"
#include "deletefolderkeyrequest.pb.h"
#include "insertdocumentkeyrequest.pb.h"
#include "insertfolderkeyrequest.pb.h"
#include "updatedocumentkeyrequest.pb.h"
#include "updatefolderkeyreply.pb.h"
#include "updatefolderkeyrequest.pb.h"
#include "selectdocumentkeyreply.pb.h"
#include "selectfolderkeyreply.pb.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QToolBar>
#include <QTranslator>
#include <QTreeView>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

// Serves as the folder's id in the folder tests as well. Rows about another document or folder use
// 6.
constexpr std::uint32_t DocumentId = 5;
// Bit 0 is the status, bits 1 to 12 are the months from January and bits 13 to 19 the weekdays
// from Sunday.
constexpr std::uint32_t AllActiveBits = 0xFFFFF;
// The check box columns follow the order of the active bits, so a bit's column is ActiveColumn
// plus its number. For a document that puts the status in column 2, January in 3 and Sunday in 15;
// a folder's columns lie one to the left.
constexpr int JanuaryColumn = DocumentKeyItemModel::ActiveColumn + 1;

template <class Record>
std::string bytes(const Record &record) {
  return record.SerializeAsString();
}

// Fills in the settings of a key that nothing restricts: all days and months, no hours, no
// passcode, no session limit. The tests start from it and change one thing at a time.
void describe(SecurityDescriptor *descriptor) {
  descriptor->set_active(AllActiveBits);
  descriptor->set_active_from("00:00:00");
  descriptor->set_active_to("00:00:00");
  descriptor->set_active_region("Europe/Berlin");
  descriptor->set_password("");
  // The two lowest permission bits.
  descriptor->set_permissions(0x3);
  descriptor->set_session_duration(0);
  descriptor->set_expiration_date("2030-01-01 00:00:00.000000000000");
}

// A usable key whose holder's name is made from the id, so user 7 is listed as "Holder, User7".
// Two calls with the same ids give equal keys, which lets tests rebuild an untouched key to
// compare with.
DocumentKey documentKey(std::uint32_t userId, std::uint32_t documentId = DocumentId) {
  DocumentKey key;
  key.set_document_key_document_id(documentId);
  key.set_document_key_user_id(userId);
  key.set_document_key_user_last_name("Holder");
  key.set_document_key_user_first_name("User" + std::to_string(userId));
  key.set_document_key_document_revision(DateTimeText::OpenEnd);
  describe(key.mutable_document_key_security_descriptor());
  return key;
}

// Same holder naming as documentKey, but without a revision, which folder keys do not have.
FolderKey folderKey(std::uint32_t userId, std::uint32_t folderId = DocumentId) {
  FolderKey key;
  key.set_folder_key_folder_id(folderId);
  key.set_folder_key_user_id(userId);
  key.set_folder_key_user_last_name("Holder");
  key.set_folder_key_user_first_name("User" + std::to_string(userId));
  describe(key.mutable_folder_key_security_descriptor());
  return key;
}

// A request as the window handed it over, with its body still serialized so that tests can parse
// it or compare its bytes.
struct Sent {
  common::Opcode major;
  common::Opcode minor;
  std::string request;
};

// Stands in for the bus: records what a window sends and, when told, answers it at once.
class Bus {
public:
  // The view is the connection's context, so the connection ends with the window. The lambda also
  // holds this Bus, which therefore has to outlive the view: cleanup deletes the windows while
  // m_bus still exists.
  void attach(AbstractViewWindow *view) {
    QObject::connect(view, &AbstractViewWindow::deliverRequest, view,
                     [this, view](common::Opcode major, common::Opcode minor, const std::string &request) {
                       // Recorded before it is answered, so the order in sent stays right even if
                       // the reply makes the window send again.
                       sent.push_back(Sent{major, minor, request});
                       if (answers)
                         view->receiveReply(major, minor, request, majorErcode, common::NoEr, std::string());
                     });
  }

  // Grows over the whole test and is not cleared by the class; each test gets a new Bus from init.
  std::vector<Sent> sent;
  // While false, requests stay unanswered, as if the reply were still on its way. Tests switch it
  // around a single call.
  bool answers = false;
  // Given back for every request answered while it is set. The reply's body is empty, so the
  // window has only the request and this code to go by.
  common::Ercode majorErcode = common::NoEr;
};

// Icons are compared by their pixels at 32 by 32, since two QIcon objects made from one picture
// cannot be compared directly.
QImage image(const QVariant &icon) { return qvariant_cast<QIcon>(icon).pixmap(32).toImage(); }
QImage image(const char *name) {
  return QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(name)).pixmap(32).toImage();
}

// The texts of a menu's or tool bar's actions, "-" for a separator.
QStringList texts(const QList<QAction *> &actions) {
  // Joins the order and the separators into one list, so a single comparison covers the whole menu
  // or tool bar.
  QStringList all;
  for (QAction *action : actions)
    all << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return all;
}

// Finds the tree anywhere below the window; a keyring window holds one, as its central widget.
QTreeView *treeOf(QWidget *window) { return window->findChild<QTreeView *>(); }

// What a key row shows, in lines: the cells' texts; their check states ("-" for none); their
// flags ("s" selectable and enabled, "c" checkable too, else the number); the version's
// revision (empty for a row without one); the first cell's icon and colour; the permission
// heading's text and flags, then the permission rows' texts, check states and flags.
QString flagsText(Qt::ItemFlags flags) {
  if (flags == (Qt::ItemIsSelectable | Qt::ItemIsEnabled))
    return QStringLiteral("s");
  if (flags == (Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable))
    return QStringLiteral("c");
  // Any other combination is written in hexadecimal within brackets, so an unexpected flag shows
  // in the failure message.
  return QStringLiteral("(%1)").arg(int(flags), 0, 16);
}

// Qt's check states print as their numbers, 0 for unchecked and 2 for checked, so a row's states
// read as a string such as "-202". A cell without a check box gives an invalid variant and the
// dash.
QString checkText(const QVariant &check) { return check.isValid() ? check.toString() : QStringLiteral("-"); }

QStringList shownRow(const AbstractItemModel *model, int row) {
  QStringList texts;
  QString checks;
  QString flags;
  // One character per column goes into checks, and normally one into flags, so a position in those
  // strings is a column number.
  for (int column = 0; column < model->columnCount(); ++column) {
    const QModelIndex cell = model->index(row, column);
    texts << cell.data().toString();
    checks += checkText(cell.data(Qt::CheckStateRole));
    flags += flagsText(model->flags(cell));
  }
  const QModelIndex first = model->index(row, 0);
  // A key row's first cell has one child, the permission heading, and the permission rows hang
  // below that. Reaching a permission therefore takes two steps down from the key.
  const QModelIndex heading = model->index(0, 0, first);
  QStringList permissions;
  QString permissionChecks;
  QString permissionFlags;
  // The count comes from the model, since a document key has eight permission rows and a folder
  // key two.
  for (int permission = 0; permission < model->rowCount(heading); ++permission) {
    const QModelIndex check = model->index(permission, 0, heading);
    permissions << check.data().toString();
    permissionChecks += checkText(check.data(Qt::CheckStateRole));
    permissionFlags += flagsText(model->flags(check));
  }
  // Nine strings in the order given above. The icon and colour stand at index 4, which
  // rowsShowTheirKey picks out for its second row. The revision is read from column 1 through
  // AuxiliaryDataRole, because the cell's text shortens it.
  return {
      texts.join(QLatin1Char('|')),
      checks,
      flags,
      model->index(row, 1).data(AuxiliaryDataRole).toString(),
      QStringLiteral("%1 %2").arg(image(first.data(Qt::DecorationRole)) == image("key_edit.png") ? "key_edit" : "key",
                                  qvariant_cast<QColor>(first.data(Qt::ForegroundRole)).name()),
      heading.data().toString() + QLatin1Char(' ') + flagsText(model->flags(heading)),
      permissions.join(QLatin1Char('|')),
      permissionChecks,
      permissionFlags};
}

// One holder's key with every shown field set: a past version, some months and weekdays, hours,
// a region, a session, an expiration date and two permissions.
void describeShown(SecurityDescriptor *descriptor) {
  // Each enumerator is a bit number. The five bits set here are the ones that appear as a 2 in the
  // expected check strings.
  descriptor->set_active((1u << ActiveStatus) | (1u << March) | (1u << June) | (1u << Monday) | (1u << Friday));
  descriptor->set_active_from("08:00:00");
  descriptor->set_active_to("17:30:00");
  descriptor->set_active_region("Europe/London");
  // 5400 seconds, which the row shows as 90 minutes.
  descriptor->set_session_duration(5400);
  descriptor->set_expiration_date("2030-06-15 00:00:00.000000000000");
  // Bit 6 is the search permission. It is the last of a document's eight permission rows and the
  // second of a folder's two, so a permission row's number is not its bit number.
  descriptor->set_permissions((1u << 0) | (1u << 6));
}

// Takes a keyring window with the shown key in its first row through one step: "filled" leaves
// it, "edited" unticks March and flips the second permission, then the edit is saved (the
// server takes or refuses it), reverted, or saved, edited again and reverted.
template <class View>
void takeStep(View *view, Bus *bus, const QString &step, int activeColumn) {
  AbstractItemModel *model = view->itemModel();
  // Makes two changes of different kinds, one in the key's own row and one in a permission row
  // below it, so a save or revert that handled one of them alone would show.
  const auto edit = [&] {
    // Three columns after the status column is March, in both kinds of keyring.
    const QModelIndex march = model->index(0, activeColumn + 3);
    QVERIFY(model->setData(march, Qt::Unchecked, Qt::CheckStateRole));
    // No mouse event reaches the tree here, so the window's click handler is called by hand after
    // the model has changed, as it would be after a real click.
    view->clicked(march);
    const QModelIndex permission = model->index(1, 0, model->index(0, 0, model->index(0, 0)));
    // Flipped, not simply ticked: the document key lacks its second permission and gains it, the
    // folder key has it and loses it.
    const int flipped = permission.data(Qt::CheckStateRole).toInt() == Qt::Checked ? Qt::Unchecked : Qt::Checked;
    QVERIFY(model->setData(permission, flipped, Qt::CheckStateRole));
    view->clicked(permission);
  };
  // saveKey works on the current row, so that is set first. The bus answers only during this call,
  // and the answer has arrived when saveKey returns.
  const auto save = [&](common::Ercode answer) {
    treeOf(view)->setCurrentIndex(model->index(0, 0));
    bus->answers = true;
    bus->majorErcode = answer;
    view->saveKey();
    bus->answers = false;
  };
  // The listed row serves as the baseline for the other steps.
  if (step == QLatin1String("filled"))
    return;
  // Every remaining step begins with the same edit; "edited" matches none of the branches below
  // and stops here.
  edit();
  if (step == QLatin1String("saved")) {
    save(common::NoEr);
  } else if (step == QLatin1String("refused save")) {
    save(common::DatabaseEr);
  } else if (step == QLatin1String("reverted")) {
    treeOf(view)->setCurrentIndex(model->index(0, 0));
    // Nothing has been saved yet, so this goes back to the key as it was listed.
    view->revertKey();
  } else if (step == QLatin1String("saved, edited again, reverted")) {
    save(common::NoEr);
    // The second edit touches the status, which the first one left alone. The revert must undo
    // this one and keep the saved March and permission.
    const QModelIndex active = model->index(0, activeColumn);
    QVERIFY(model->setData(active, Qt::Unchecked, Qt::CheckStateRole));
    view->clicked(active);
    view->revertKey();
  }
}

// The keys of a keyring as the server holds them, for the direct select that reads it again.
void addTo(SelectDocumentKeyReply &reply, const DocumentKey &key) { reply.add_document_key()->CopyFrom(key); }
// The two overloads of each helper here hide the differing field names, so that loseReply can be
// written once for both kinds of key.
void addTo(SelectFolderKeyReply &reply, const FolderKey &key) { reply.add_folder_key()->CopyFrom(key); }
// The traits object is an unused tag that picks the overload: the two functions differ in what
// they return, and C++ does not overload on the return type.
DocumentKey makeKey(DocumentKeyringTraits, std::uint32_t userId) { return documentKey(userId); }
FolderKey makeKey(FolderKeyringTraits, std::uint32_t userId) { return folderKey(userId); }
// Returns a pointer into the key it is given, so it is used while that key is still alive.
SecurityDescriptor *descriptorOf(DocumentKey &key) { return key.mutable_document_key_security_descriptor(); }
SecurityDescriptor *descriptorOf(FolderKey &key) { return key.mutable_folder_key_security_descriptor(); }
QString expirationOf(const DocumentKey &key) {
  return QString::fromStdString(key.document_key_security_descriptor().expiration_date());
}
QString expirationOf(const FolderKey &key) {
  return QString::fromStdString(key.folder_key_security_descriptor().expiration_date());
}

// An expiration date of the server's that differs from the window's copy.
constexpr const char *ServerExpiration = "2031-03-03 00:00:00.000000000000";

// What a keyring window shows after one of its key requests lost its reply.
struct LostReplyOutcome {
  QList<uint> holders;  // the rows' holders, in order
  // Taken before the revert below, which would clear it.
  bool edited = false;  // whether a row shows as edited
  // Stays empty when holder 8 has no row any more, and then so does reverted.
  QString expiration;   // holder 8's expiration date as the row shows it
  QString reverted;     // the same after Revert
  int reads = 0;        // the direct reads of the keyring
  // One for each test change, which shows that a request with a lost reply is not simply sent
  // again.
  int sent = 0;         // the requests sent on the bus
};

// Holder 8's key (row 1) is saved with its first month off, deleted, or a key for holder 30 is
// created ("save", "delete", "new"); the request goes out and its reply is lost. The keyring
// read afterwards shows the server having carried it out ("done"), not ("not done": holder 8's
// key as before, but with another expiration date), or it gets no reply either ("unread").
template <class Traits, class View>
LostReplyOutcome loseReply(View *view, Bus *bus, const QString &change, const QString &server) {
  using Key = typename Traits::Key;
  AbstractItemModel *model = view->itemModel();
  // Filled in just before the save. The server's handler holds it by reference and so can give
  // back the very key the window sent.
  Key sentKey;
  int reads = 0;
  // Answers the window's direct read of the keyring, which does not go over the bus. It lives
  // until this function returns, so it is there when the lost reply sets off the read.
  DirectServer directServer([&](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    // Counts only selects of this kind of keyring.
    if (request.majorOpcode == int(Traits::SelectOpcode))
      ++reads;
    // A silent reply makes the read fail as well, so the window has nothing to judge the request
    // by.
    if (server == QLatin1String("unread")) {
      reply.silent = true;
      return reply;
    }
    const bool done = server == QLatin1String("done");
    typename Traits::SelectReply keys;
    // Holder 7 is listed in every answer, as a row that no change concerns.
    addTo(keys, makeKey(Traits(), 7));
    Key stored = makeKey(Traits(), 8);
    // Gives the server's copy a date the window has not seen, so a row showing it must have taken
    // it from the read.
    descriptorOf(stored)->set_expiration_date(ServerExpiration);
    // A save that was done returns the edited key, otherwise the old one. A delete that was done
    // leaves holder 8 out altogether, and a new key leaves holder 8 as he was.
    if (change == QLatin1String("save"))
      addTo(keys, done ? sentKey : stored);
    else if (change == QLatin1String("delete") && !done)
      addTo(keys, stored);
    else if (change == QLatin1String("new"))
      addTo(keys, makeKey(Traits(), 8));
    // Holder 30 is listed only if the insert was carried out; his absence is what tells the window
    // otherwise.
    if (change == QLatin1String("new") && done)
      addTo(keys, makeKey(Traits(), 30));
    reply.body = keys.SerializeAsString();
    return reply;
  });
  bus->answers = true;
  // This code means the request went out and its outcome is not known, which the window has to
  // treat differently from a refusal.
  bus->majorErcode = common::ServiceOutcomeUnknownEr;
  // Row 1 is holder 8. Saving, deleting and reverting all go by the current row.
  treeOf(view)->setCurrentIndex(model->index(1, 0));
  if (change == QLatin1String("save")) {
    const QModelIndex month = model->index(1, Traits::ItemModel::ActiveColumn + 1);
    model->setData(month, Qt::Unchecked, Qt::CheckStateRole);
    view->clicked(month);
    // Copied after the edit and before the save, because the read runs inside saveKey and needs it
    // by then.
    sentKey = view->keys()[1];
    view->saveKey();
  } else if (change == QLatin1String("delete")) {
    // The answer is registered before the call, since deleteKey asks its question at once.
    Prompter::setNextAnswer(QMessageBox::Ok);
    view->deleteKey();
  } else {
    // An insert needs no current row; the key comes with the call.
    view->insertKeys({makeKey(Traits(), 30)});
  }
  bus->answers = false;

  // The counts and the edited state are recorded first, as the loop below changes the window by
  // reverting a row.
  LostReplyOutcome outcome;
  outcome.reads = reads;
  outcome.sent = int(bus->sent.size());
  outcome.edited = view->hasUnsavedKeys();
  const std::vector<Key> keys = view->keys();
  for (std::size_t row = 0; row < keys.size(); ++row) {
    outcome.holders << Traits::userId(keys[row]);
    if (Traits::userId(keys[row]) != 8)
      continue;
    outcome.expiration = expirationOf(keys[row]);
    // The row may have moved when the window took over the read, so it is looked up by its holder
    // and made current again before the revert.
    treeOf(view)->setCurrentIndex(model->index(int(row), 0));
    view->revertKey();
    // Shows which copy the window now keeps as the saved one: the server's after a successful
    // read, otherwise the one it had before.
    outcome.reverted = expirationOf(view->keys()[row]);
  }
  return outcome;
}

}  // namespace

// Covers both keyring windows, with most of the detail on the document one. A test fills a window
// with keys, attaches it to m_bus, makes a row current, calls a window method or delivers a reply,
// and then compares keys(), the model, the recorded requests and the prompts.
class TestKeyringViews : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  // Runs after each data row, also after a failed one, so windows a test did not get round to
  // deleting are still removed.
  void cleanup();

  void furniture_data();
  void furniture();
  void rowLook_data();
  void rowLook();
  void rowsShowTheirKey_data();
  void rowsShowTheirKey();
  void fillInOneStep_data();
  void fillInOneStep();
  void columnsFitRowsAddedLater();
  void documentReplies_data();
  void documentReplies();
  void folderReplies_data();
  void folderReplies();
  void failedFolderUpdateLogsItsDiagnostics();
  void editedRowIsSavedAndComesBack();
  void toggledBackIsNotEdited();
  void saveAllSendsOneUpdatePerEditedRow();
  void revert();
  void deleteAsks_data();
  void deleteAsks();
  void closePrompt_data();
  void closePrompt();
  void setActions_data();
  void setActions();
  void folderSetActions();
  void setActionsNeedACurrentRow();
  void clickOnEmptySpaceLeavesNoKey();
  void viewToggles();
  void insertKeysSendsOneInsertEach();
  void refusedOwnChangesAreReported_data();
  void refusedOwnChangesAreReported();
  void lostRepliesAreSettledByReadingTheKeyring_data();
  void lostRepliesAreSettledByReadingTheKeyring();
  void newKeyAfterAnUnsettledInsertReadsFirst_data();
  void newKeyAfterAnUnsettledInsertReadsFirst();
  void actionsRunTheirWizards_data();
  void actionsRunTheirWizards();
  void setWizardChangesTheKeyItWasOpenedOn_data();
  void setWizardChangesTheKeyItWasOpenedOn();
  void geometryKeptUnderTheWindowsClass();

private:
  // The window returned belongs to nobody in particular: cleanup deletes it with the other
  // top-level keyring windows.
  DocumentKeyringView *openDocumentKeyring(int keys);
  // Makes a key row current. Without it the actions on one key do nothing.
  void select(QWidget *window, int row, int column = 0);

  // Kept for the whole run, so the settings the windows write go to a temporary place. init
  // empties them before each row.
  std::unique_ptr<TemporaryHome> m_home;
  // Replaced in init, after cleanup has deleted the windows connected to the previous one.
  std::unique_ptr<Bus> m_bus;
};

void TestKeyringViews::initTestCase() { m_home = std::make_unique<TemporaryHome>(); }

void TestKeyringViews::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  // A new recorder has no requests and does not answer, so a test has to switch the answers on.
  m_bus = std::make_unique<Bus>();
}

void TestKeyringViews::cleanup() {
  // The windows go before the prompts leave scripted mode, so a box raised while closing would not
  // wait for a user.
  deleteTopLevelWindows<KeyringView>();
  Prompter::setScripted(false);
  resetServerRequestState();
}

// A document keyring with keys for users 7, 8, ... attached to the stand-in bus.
DocumentKeyringView *TestKeyringViews::openDocumentKeyring(int keys) {
  // Created without a parent, which makes it a top-level window that cleanup can find.
  auto *view = new DocumentKeyringView(DocumentId, QStringLiteral("Plan"));
  for (int i = 0; i < keys; ++i)
    view->addKeyItem(documentKey(7 + static_cast<std::uint32_t>(i)));
  // Attached after the rows are in; filling the window sends nothing, so no request is missed.
  m_bus->attach(view);
  return view;
}

void TestKeyringViews::select(QWidget *window, int row, int column) {
  // The index is made with no parent, so this reaches key rows but not the permission rows below
  // them. The column matters little: the actions take the key of the row.
  QTreeView *tree = treeOf(window);
  tree->setCurrentIndex(tree->model()->index(row, column));
}

void TestKeyringViews::furniture_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<QString>("title");
  QTest::addColumn<QStringList>("file");
  QTest::addColumn<QStringList>("edit");
  QTest::addColumn<QStringList>("toolBar");

  // The three view actions end both tool bars, without the separator that the menu puts before the
  // last one.
  const QStringList view = {"ViewMonths", "ViewDays", "ViewPermissions"};
  // The document keyring has one action more than the folder's, SetDocumentVersion, in a group of
  // its own, since only document keys name a version.
  QTest::newRow("document") << false << "Plan Document Keyring [keys.example]"
                            << QStringList{"New", "-", "Revert", "RevertAll", "-", "Save", "SaveAll", "-", "Close"}
                            << QStringList{"SetActiveHours",
                                           "SetSessionDuration",
                                           "SetExpirationDate",
                                           "SetPasscode",
                                           "-",
                                           "SetDocumentVersion",
                                           "-",
                                           "Delete"}
                            << QStringList{"New",
                                           "-",
                                           "Save",
                                           "SaveAll",
                                           "-",
                                           "SetActiveHours",
                                           "SetSessionDuration",
                                           "SetExpirationDate",
                                           "SetPasscode",
                                           "-",
                                           "SetDocumentVersion",
                                           "-",
                                           "Delete",
                                           "-"} +
                                   view;
  // Same order as for a document, with the version action and one separator left out.
  QTest::newRow("folder")
      << true << "Plan Folder Keyring [keys.example]"
      << QStringList{"New", "-", "Revert", "RevertAll", "-", "Save", "SaveAll", "-", "Close"}
      << QStringList{"SetActiveHours", "SetSessionDuration", "SetExpirationDate", "SetPasscode", "-", "Delete"}
      << QStringList{"New",
                     "-",
                     "Save",
                     "SaveAll",
                     "-",
                     "SetActiveHours",
                     "SetSessionDuration",
                     "SetExpirationDate",
                     "SetPasscode",
                     "-",
                     "Delete",
                     "-"} +
             view;
}

void TestKeyringViews::furniture() {
  QFETCH(bool, folder);
  QFETCH(QString, title);
  QFETCH(QStringList, file);
  QFETCH(QStringList, edit);
  QFETCH(QStringList, toolBar);

  // Set before the window is made, because the title is composed with the host's name.
  setServerHost("keys.example");
  // The two branches have unrelated pointer types as far as the conditional operator is concerned,
  // so one is cast to the common base.
  KeyringView *view = folder ? static_cast<KeyringView *>(new FolderKeyringView(DocumentId, QStringLiteral("Plan")))
                             : new DocumentKeyringView(DocumentId, QStringLiteral("Plan"));
  QCOMPARE(view->windowTitle(), title);
  QCOMPARE(view->centralWidget(), static_cast<QWidget *>(treeOf(view)));
  QCOMPARE(view->itemModel(), treeOf(view)->model());
  // The document's extra column is its version, next to the holder.
  QCOMPARE(view->itemModel()->columnCount(), folder ? 25 : 26);
  QList<QMenu *> menus;
  // The menus are then addressed by position: File, Edit, View, Tools and Help, from 0 to 4.
  for (QAction *action : view->menuBar()->actions())
    menus << action->menu();
  QCOMPARE(texts(menus[0]->actions()), file);
  QCOMPARE(texts(menus[1]->actions()), edit);
  QCOMPARE(texts(menus[2]->actions()), QStringList({"ViewMonths", "ViewDays", "-", "ViewPermissions"}));
  QVERIFY(!view->menuBar()->actions()[3]->isVisible());  // Tools
  QCOMPARE(texts(menus[4]->actions()), QStringList({"AboutVORN"}));
  QCOMPARE(texts(view->findChild<QToolBar *>(QStringLiteral("StandardToolBar"))->actions()), toolBar);

  // The wizard actions are ready at once; the view actions start unchecked.
  for (QAction *action : view->findChildren<QAction *>()) {
    const QString text = action->text();
    if (text == QLatin1String("New") || text.startsWith(QLatin1String("Set")))
      QVERIFY2(action->isEnabled(), qPrintable(text));
    // The plain "View" is the menu's own action, which is not a toggle, so it is left out.
    if (text.startsWith(QLatin1String("View")) && text != QLatin1String("View")) {
      QVERIFY(action->isCheckable());
      QVERIFY(!action->isChecked());
    }
  }
  // Months and weekdays start hidden, the other columns shown.
  QTreeView *tree = treeOf(view);
  // The status column stays visible in front of the months. With 12 months and 7 weekdays, 19
  // columns are hidden: 3 to 21 for a document and 2 to 20 for a folder.
  const int firstMonth = folder ? 2 : 3;
  for (int column = 0; column < view->itemModel()->columnCount(); ++column)
    QCOMPARE(tree->isColumnHidden(column), column >= firstMonth && column < firstMonth + 19);
}

void TestKeyringViews::rowLook_data() {
  QTest::addColumn<DocumentKey>("key");
  // Whether the row is drawn black or grey. It reflects what the key allows at all, not whether it
  // could be used at this moment.
  QTest::addColumn<bool>("usable");

  const DocumentKey usable = documentKey(7);
  QTest::newRow("complete") << usable << true;
  DocumentKey changed = usable;
  changed.mutable_document_key_security_descriptor()->set_active(AllActiveBits & ~1u);
  QTest::newRow("inactive") << changed << false;
  changed = usable;
  // Bits 0 to 12 alone: active in all months but on no weekday, so no day qualifies.
  changed.mutable_document_key_security_descriptor()->set_active(0x1FFF);
  QTest::newRow("no weekday") << changed << false;
  changed = usable;
  // The reverse case: bits 13 to 19 and the status, with no month set.
  changed.mutable_document_key_security_descriptor()->set_active(0xFE001);
  QTest::newRow("no month") << changed << false;
  changed = usable;
  changed.mutable_document_key_security_descriptor()->set_permissions(0);
  QTest::newRow("no permission") << changed << false;
  changed = usable;
  // An expired key keeps the normal colour, as do keys outside their hours; grey is for keys whose
  // bits or permissions leave nothing usable.
  changed.mutable_document_key_security_descriptor()->set_expiration_date("2001-01-01 00:00:00.000000000000");
  QTest::newRow("expired") << changed << true;
  changed = usable;
  // A narrow window of one hour. The row stays black whatever the time the test runs at, since the
  // hours do not affect the colour.
  changed.mutable_document_key_security_descriptor()->set_active_from("01:00:00");
  changed.mutable_document_key_security_descriptor()->set_active_to("02:00:00");
  QTest::newRow("outside its hours") << changed << true;
  changed = usable;
  // Sixty-four characters as a passcode entry. A passcode restricts the opening but does not make
  // the row grey.
  changed.mutable_document_key_security_descriptor()->set_password(std::string(64, 'A'));
  QTest::newRow("with passcode") << changed << true;
}

void TestKeyringViews::rowLook() {
  QFETCH(DocumentKey, key);
  QFETCH(bool, usable);

  // Held on the stack and not attached to the bus, as the test looks at the row and sends nothing.
  DocumentKeyringView view(DocumentId, QStringLiteral("Plan"));
  view.addKeyItem(key);
  const QModelIndex cell = view.itemModel()->index(0, 0);
  // Black for a usable key and mid grey for one that cannot be used.
  QCOMPARE(qvariant_cast<QColor>(cell.data(Qt::ForegroundRole)), usable ? QColor(0, 0, 0) : QColor(128, 128, 128));
  QCOMPARE(image(cell.data(Qt::DecorationRole)), image("key.png"));
  // Listing a key, even an unusable one, is not an edit.
  QVERIFY(!view.hasUnsavedKeys());
  QCOMPARE(view.keys().size(), std::size_t{1});
  QCOMPARE(view.keys()[0].document_key_user_id(), 7u);
}

void TestKeyringViews::rowsShowTheirKey_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<QString>("step");
  // What hasUnsavedKeys must say after the step; it goes along with the key_edit icon in every row
  // below.
  QTest::addColumn<bool>("unsaved");
  QTest::addColumn<QStringList>("shown");

  // What a row of the key shows: what no step changes (texts, flags, version, permission
  // texts), with the check states, icon and permission states of the step.
  const auto document = [](const char *checks, const char *icon, const char *permissionChecks) {
    // The nine strings of shownRow. The run of empty texts is the status, month and weekday cells,
    // which have check boxes instead. The version's cell shows six fraction digits, the auxiliary
    // string all twelve.
    return QStringList{"Holder, User7 Q|2019-03-04 10:11:12.123456|||||||||||||||||||||08:00 AM - 05:30 PM|"
                       "Europe/London|90 minutes|2030-06-15",
                       checks,
                       "ssccccccccccccccccccccssss",
                       "2019-03-04 10:11:12.123456000000",
                       QStringLiteral("%1 #000000").arg(QLatin1String(icon)),
                       "Permissions s",
                       "PermissionViewDocumentContents|PermissionUpdateDocument|"
                       "PermissionCopyDocumentContentsFromClipboard|PermissionCopyDocumentContentsToClipboard|"
                       "PermissionExportDocumentContentsToTextFile|PermissionExportDocumentContentsToPdfFile|"
                       "PermissionPrintDocumentContentsFile|PermissionSearchDocumentContents",
                       permissionChecks,
                       "cccccccc"};
  };
  const auto folder = [](const char *checks, const char *icon, const char *permissionChecks) {
    // One text fewer than for a document, as there is no version, and an empty revision string.
    // The expiration date has another form here: 06/15/30 where the document row shows 2030-06-15.
    return QStringList{"Holder, User7 Q|||||||||||||||||||||08:00 AM - 05:30 PM|Europe/London|90 minutes|06/15/30",
                       checks,
                       "cccccccccccccccccccccssss",
                       "",
                       QStringLiteral("%1 #000000").arg(QLatin1String(icon)),
                       "Permissions s",
                       "PermissionViewFolderContents|PermissionSearchFolderContents",
                       permissionChecks,
                       "cc"};
  };
  // Active, March, June, Monday and Friday ticked; then March unticked.
  const char *listed = "--20020020000000200020----";
  // The two strings differ at index 5, March's column: status 2, January 3, February 4, March 5.
  // The dashes are the two cells before the status and the four after the weekdays.
  const char *noMarch = "--20000020000000200020----";
  QTest::newRow("document, listed") << false << "filled" << false << document(listed, "key", "20000002");
  // The permission string goes from 20000002 to 22000002, as the step ticks the second permission.
  // The last 2 is the search permission.
  QTest::newRow("document, edited") << false << "edited" << true << document(noMarch, "key_edit", "22000002");
  QTest::newRow("document, saved") << false << "saved" << false << document(noMarch, "key", "22000002");
  // A refused save leaves the same row as an edit without a save: the new values, the edit icon
  // and the unsaved state.
  QTest::newRow("document, save refused")
      << false << "refused save" << true << document(noMarch, "key_edit", "22000002");
  QTest::newRow("document, reverted") << false << "reverted" << false << document(listed, "key", "20000002");
  // Ends like "saved": the revert goes back to the last key the server accepted, not to the one
  // first listed.
  QTest::newRow("document, saved, edited again, reverted")
      << false << "saved, edited again, reverted" << false << document(noMarch, "key", "22000002");
  // Skips one leading dash, because a folder row has no version cell before the status. The
  // remaining 25 characters match the folder's 25 columns.
  const char *folderListed = listed + 1;
  const char *folderNoMarch = noMarch + 1;
  QTest::newRow("folder, listed") << true << "filled" << false << folder(folderListed, "key", "22");
  // The folder key starts with both permissions, so the same step takes the second one away: 22
  // becomes 20.
  QTest::newRow("folder, edited") << true << "edited" << true << folder(folderNoMarch, "key_edit", "20");
  QTest::newRow("folder, saved") << true << "saved" << false << folder(folderNoMarch, "key", "20");
  QTest::newRow("folder, save refused") << true << "refused save" << true << folder(folderNoMarch, "key_edit", "20");
  QTest::newRow("folder, reverted") << true << "reverted" << false << folder(folderListed, "key", "22");
  QTest::newRow("folder, saved, edited again, reverted")
      << true << "saved, edited again, reverted" << false << folder(folderNoMarch, "key", "20");
}

// A row shows its key's texts, check states and flags, with the look of a saved or edited key,
// whether the key was just listed, edited, saved, refused or reverted.
void TestKeyringViews::rowsShowTheirKey() {
  QFETCH(bool, folder);
  QFETCH(QString, step);
  QFETCH(bool, unsaved);
  QFETCH(QStringList, shown);

  // Each branch works on the concrete window, whose key type differs, and leaves the common base
  // here for the checks.
  KeyringView *view = nullptr;
  if (folder) {
    auto *folderView = new FolderKeyringView(DocumentId, QStringLiteral("Projects"));
    FolderKey key = folderKey(7);
    // The middle name is set so that the holder's text is seen to include it after the first name.
    key.set_folder_key_user_middle_name("Q");
    describeShown(key.mutable_folder_key_security_descriptor());
    folderView->addKeyItem(key);
    // A second key, which the step does not touch, so that a change reaching the wrong row would
    // show.
    folderView->addKeyItem(folderKey(8));
    m_bus->attach(folderView);
    takeStep(folderView, m_bus.get(), step, FolderKeyItemModel::ActiveColumn);
    view = folderView;
  } else {
    auto *documentView = new DocumentKeyringView(DocumentId, QStringLiteral("Plan"));
    DocumentKey key = documentKey(7);
    key.set_document_key_user_middle_name("Q");
    // A past revision instead of the open end, so the version column has a date to show.
    key.set_document_key_document_revision("2019-03-04 10:11:12.123456000000");
    describeShown(key.mutable_document_key_security_descriptor());
    documentView->addKeyItem(key);
    documentView->addKeyItem(documentKey(8));
    m_bus->attach(documentView);
    takeStep(documentView, m_bus.get(), step, DocumentKeyItemModel::ActiveColumn);
    view = documentView;
  }
  const QStringList lines = shownRow(view->itemModel(), 0);
  QCOMPARE(lines, shown);
  // The window's own answer has to agree with what the row's icon says.
  QCOMPARE(view->hasUnsavedKeys(), unsaved);
  // The second row is left as it was listed.
  QCOMPARE(shownRow(view->itemModel(), 1).at(4), QStringLiteral("key #000000"));
}

// The rows of a select reply, put in at once, look as those added one by one, are found by
// holder, and the columns fit them.
void TestKeyringViews::fillInOneStep_data() {
  QTest::addColumn<QList<uint>>("holders");
  QTest::addColumn<QList<uint>>("unusable");  // holders whose key has no permission
  // The holder may be one the window does not list, in which case the reply changes nothing.
  QTest::addColumn<uint>("deleted");          // a delete reply for this holder follows
  QTest::addColumn<QList<uint>>("after");

  // An empty fill must work, and so must a delete reply for a window without rows.
  QTest::newRow("none") << QList<uint>{} << QList<uint>{} << 7u << QList<uint>{};
  // The only row is taken out again, which leaves the model empty.
  QTest::newRow("one") << QList<uint>{7} << QList<uint>{7} << 7u << QList<uint>{};
  // The row deleted is also an unusable one, and the rows after it move up: holder 10 goes from
  // row 3 to row 2.
  QTest::newRow("several, the middle one deleted")
      << QList<uint>{7, 8, 9, 10} << QList<uint>{9} << 9u << QList<uint>{7, 8, 10};
  // The holders are not in order of id; the rows keep the order of the reply, and the holder is
  // looked up, not computed from a position.
  QTest::newRow("several, the last one deleted")
      << QList<uint>{12, 7, 30} << QList<uint>{} << 30u << QList<uint>{12, 7};
  QTest::newRow("an unknown holder deleted") << QList<uint>{7, 8} << QList<uint>{8} << 40u << QList<uint>{7, 8};
}

void TestKeyringViews::fillInOneStep() {
  QFETCH(QList<uint>, holders);
  QFETCH(QList<uint>, unusable);
  QFETCH(uint, deleted);
  QFETCH(QList<uint>, after);

  std::vector<DocumentKey> keys;
  for (uint holder : holders) {
    keys.push_back(documentKey(holder));
    // Holders with an even id get a long name, so the widest cell is often not in the first row
    // and a width taken from that row alone would be too small.
    if (holder % 2 == 0)
      keys.back().set_document_key_user_last_name("Holder with a much longer family name than the others");
    // Without permissions the row is grey, so the colour comparison below has both cases to
    // compare.
    if (unusable.contains(holder))
      keys.back().mutable_document_key_security_descriptor()->set_permissions(0);
  }
  // The reference window, filled row by row. It is not attached to the bus and sends nothing.
  auto *oneByOne = new DocumentKeyringView(DocumentId, QStringLiteral("Plan"));
  for (const DocumentKey &key : keys)
    oneByOne->addKeyItem(key);
  auto *atOnce = new DocumentKeyringView(DocumentId, QStringLiteral("Plan"));
  atOnce->addKeyItems(keys);
  m_bus->attach(atOnce);

  // Created after the fill, so it checks the filled model and then watches the removal that the
  // delete reply causes further down.
  QAbstractItemModelTester tester(atOnce->itemModel(), QAbstractItemModelTester::FailureReportingMode::QtTest);
  AbstractItemModel *expected = oneByOne->itemModel();
  AbstractItemModel *model = atOnce->itemModel();
  QCOMPARE(model->rowCount(), holders.size());
  for (int row = 0; row < holders.size(); ++row) {
    for (int column = 0; column < model->columnCount(); ++column) {
      const QModelIndex cell = model->index(row, column);
      const QModelIndex same = expected->index(row, column);
      // Text, check state and colour are compared as values. The icon is compared separately as an
      // image, since icon objects cannot be compared this way.
      for (int role : {int(Qt::DisplayRole), int(Qt::CheckStateRole), int(Qt::ForegroundRole)})
        QCOMPARE(cell.data(role), same.data(role));
      QCOMPARE(model->flags(cell), expected->flags(same));
    }
    QCOMPARE(image(model->index(row, 0).data(Qt::DecorationRole)), image("key.png"));
    // The rows put in at once must have their permission rows too, not just the cells of the top
    // level.
    QCOMPARE(model->rowCount(model->index(0, 0, model->index(row, 0))), 8);  // the permission rows
  }
  QCOMPARE(atOnce->keys().size(), keys.size());
  QVERIFY(!atOnce->hasUnsavedKeys());

  // Fitted once, the columns are as wide as a fit over all rows makes them.
  QTreeView *tree = treeOf(atOnce);
  // The widths are noted before the new fit, which overwrites them; comparing afterwards shows
  // that the fit changed nothing.
  QList<int> widths;
  for (int column = 0; column < model->columnCount(); ++column)
    widths << tree->columnWidth(column);
  static_cast<KeyTreeView *>(tree)->resizeColumnsToContents();
  for (int column = 0; column < model->columnCount(); ++column)
    QCOMPARE(tree->columnWidth(column), widths.at(column));

  DeleteDocumentKeyRequest request;
  *request.mutable_document_key() = documentKey(deleted);
  // The reply is given directly, as if another window had sent the request. The key in it has the
  // short name while the row may have the long one, so the row is found by its ids.
  atOnce->receiveReply(common::DeleteDocumentKey, common::NoOp, bytes(request));
  QList<uint> rows;
  for (const DocumentKey &key : atOnce->keys())
    rows << key.document_key_user_id();
  QCOMPARE(rows, after);
  // Not needed any longer. Had a check failed before this, cleanup would have deleted the window.
  delete oneByOne;
}

// A key added after the fill (an insert reply) widens the columns it does not fit, as a new
// fit over all rows would.
void TestKeyringViews::columnsFitRowsAddedLater() {
  DocumentKeyringView *view = openDocumentKeyring(3);
  auto *tree = static_cast<KeyTreeView *>(treeOf(view));
  DocumentKey longer = documentKey(20);
  longer.set_document_key_user_last_name("Holder with a family name longer than any other in the list");
  // A long region as well, so that two separate columns have to grow for the one row.
  longer.mutable_document_key_security_descriptor()->set_active_region("America/Argentina/ComodRivadavia");
  const int userWidth = tree->columnWidth(DocumentKeyItemModel::UserColumn);
  const int regionWidth = tree->columnWidth(DocumentKeyItemModel::RegionColumn);
  view->addKeyItem(longer);
  // A short key added after the long one must not narrow the columns again.
  view->addKeyItem(documentKey(21));
  QVERIFY(tree->columnWidth(DocumentKeyItemModel::UserColumn) > userWidth);
  QVERIFY(tree->columnWidth(DocumentKeyItemModel::RegionColumn) > regionWidth);
  // Noted before the full fit, so the comparison shows that growing row by row arrives at the same
  // widths.
  QList<int> widths;
  for (int column = 0; column < view->itemModel()->columnCount(); ++column)
    widths << tree->columnWidth(column);
  tree->resizeColumnsToContents();
  for (int column = 0; column < view->itemModel()->columnCount(); ++column)
    QCOMPARE(tree->columnWidth(column), widths.at(column));
}

void TestKeyringViews::documentReplies_data() {
  QTest::addColumn<int>("major");
  QTest::addColumn<int>("minor");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<uint>("documentId");
  QTest::addColumn<uint>("userId");
  QTest::addColumn<QList<uint>>("users");  // rows after the reply
  // Only the update rows can make this true; the other replies leave the edit on user 8 as it is,
  // or remove the row.
  QTest::addColumn<bool>("savedAgain");    // the edited row of user 8 counts as saved

  // The rows as openDocumentKeyring(3) lists them, which is also the result of every reply that
  // must be passed over.
  const QList<uint> before = {7, 8, 9};
  // The plain 1 means no purpose tag in the minor column and success in majorErcode.
  QTest::newRow("insert") << int(common::InsertDocumentKey) << 1 << 1 << DocumentId << 10u << QList<uint>{7, 8, 9, 10}
                          << false;
  QTest::newRow("insert for another document")
      << int(common::InsertDocumentKey) << 1 << 1 << 6u << 10u << before << false;
  // The same opcode tagged as an opening belongs to that action, so the keyring does not list the
  // key. KeyOpening tags its update of a key in this way.
  QTest::newRow("insert with a purpose tag")
      << int(common::InsertDocumentKey) << int(common::OpenDocumentKey) << 1 << DocumentId << 10u << before << false;
  QTest::newRow("failed insert") << int(common::InsertDocumentKey) << 1 << int(common::DatabaseEr) << DocumentId << 10u
                                 << before << false;
  QTest::newRow("delete") << int(common::DeleteDocumentKey) << 1 << 1 << DocumentId << 8u << QList<uint>{7, 9} << false;
  QTest::newRow("delete for another document")
      << int(common::DeleteDocumentKey) << 1 << 1 << 6u << 8u << before << false;
  // The holder has no row, so there is nothing to remove and the edit on user 8 stays.
  QTest::newRow("delete of an unknown holder")
      << int(common::DeleteDocumentKey) << 1 << 1 << DocumentId << 11u << before << false;
  QTest::newRow("failed delete") << int(common::DeleteDocumentKey) << 1 << int(common::ServiceBadDocumentIdEr)
                                 << DocumentId << 8u << before << false;
  QTest::newRow("update") << int(common::UpdateDocumentKey) << 1 << 1 << DocumentId << 8u << before << true;
  QTest::newRow("update for another document")
      << int(common::UpdateDocumentKey) << 1 << 1 << 6u << 8u << before << false;
  // The edited row must keep its mark, since the server did not take the change.
  QTest::newRow("failed update") << int(common::UpdateDocumentKey) << 1 << int(common::DatabaseEr) << DocumentId << 8u
                                 << before << false;
}

// Whoever sent them, the window follows the successful key requests without purpose tag
// for its document.
void TestKeyringViews::documentReplies() {
  QFETCH(int, major);
  QFETCH(int, minor);
  QFETCH(int, majorErcode);
  QFETCH(uint, documentId);
  QFETCH(uint, userId);
  QFETCH(QList<uint>, users);
  QFETCH(bool, savedAgain);

  DocumentKeyringView *view = openDocumentKeyring(3);
  // User 8's row edited: January switched off.
  AbstractItemModel *model = view->itemModel();
  // Gives the window something unsaved, so a reply that wrongly reset the rows would be noticed.
  model->setData(model->index(1, JanuaryColumn), Qt::Unchecked, Qt::CheckStateRole);
  view->clicked(model->index(1, JanuaryColumn));
  const DocumentKey edited = view->keys()[1];

  // For user 8 of this document the request carries the key as edited, as a real save would, so an
  // accepted update leaves no difference. Otherwise a fresh key with the given ids is enough.
  DocumentKey key = userId == 8 && documentId == DocumentId ? edited : documentKey(userId, documentId);
  key.set_document_key_document_id(documentId);
  std::string request;
  // The request's type has to fit the opcode, because the window reads the key from the request
  // and gets no body in the reply.
  if (major == common::InsertDocumentKey) {
    InsertDocumentKeyRequest insert;
    *insert.mutable_document_key() = key;
    request = bytes(insert);
  } else if (major == common::DeleteDocumentKey) {
    DeleteDocumentKeyRequest remove;
    *remove.mutable_document_key() = key;
    request = bytes(remove);
  } else {
    UpdateDocumentKeyRequest update;
    *update.mutable_document_key() = key;
    request = bytes(update);
  }
  view->receiveReply(static_cast<common::Opcode>(major), static_cast<common::Opcode>(minor), request,
                     static_cast<common::Ercode>(majorErcode), common::NoEr, std::string());

  QList<uint> rows;
  for (const DocumentKey &each : view->keys())
    rows << each.document_key_user_id();
  QCOMPARE(rows, users);
  const bool userEightListed = users.contains(8u);
  // After user 8 has been deleted there is no edited row left to look at.
  if (userEightListed) {
    QCOMPARE(view->hasUnsavedKeys(), !savedAgain);
    // The row is looked up by the holder's place in the expected list, which is the same as the
    // rows just compared.
    QCOMPARE(image(model->index(users.indexOf(8u), 0).data(Qt::DecorationRole)),
             image(savedAgain ? "key.png" : "key_edit.png"));
  }
  // Replies that do not parse change nothing either.
  view->receiveReply(static_cast<common::Opcode>(major), common::NoOp, "\x0a\x05", common::NoEr, common::NoEr,
                     std::string());
  // The request given above announces a field of five bytes and then ends, so parsing fails and
  // the rows stay as the first reply left them.
  QCOMPARE(int(view->keys().size()), users.size());
  // Following a reply is passive: the window changes its rows and sends nothing back.
  QVERIFY(m_bus->sent.empty());
}

void TestKeyringViews::folderReplies_data() {
  QTest::addColumn<int>("major");
  QTest::addColumn<uint>("folderId");
  QTest::addColumn<uint>("userId");
  QTest::addColumn<QList<uint>>("users");

  // Two rows to begin with, holders 7 and 8; a new one is added at the end.
  QTest::newRow("insert") << int(common::InsertFolderKey) << DocumentId << 10u << QList<uint>{7, 8, 10};
  QTest::newRow("insert for another folder") << int(common::InsertFolderKey) << 6u << 10u << QList<uint>{7, 8};
  QTest::newRow("delete") << int(common::DeleteFolderKey) << DocumentId << 7u << QList<uint>{8};
  QTest::newRow("delete for another folder") << int(common::DeleteFolderKey) << 6u << 7u << QList<uint>{7, 8};
  // A document key opcode is not the folder's.
  QTest::newRow("document key insert") << int(common::InsertDocumentKey) << DocumentId << 10u << QList<uint>{7, 8};
}

void TestKeyringViews::folderReplies() {
  QFETCH(int, major);
  QFETCH(uint, folderId);
  QFETCH(uint, userId);
  QFETCH(QList<uint>, users);

  // Not attached to the bus, as the replies are delivered by hand.
  FolderKeyringView view(DocumentId, QStringLiteral("Projects"));
  view.addKeyItem(folderKey(7));
  view.addKeyItem(folderKey(8));
  std::string request;
  // The row with a document opcode also takes the insert branch below, so its bytes are a proper
  // folder insert and the opcode alone must keep it out.
  if (major == common::DeleteFolderKey) {
    DeleteFolderKeyRequest remove;
    *remove.mutable_folder_key() = folderKey(userId, folderId);
    request = bytes(remove);
  } else {
    InsertFolderKeyRequest insert;
    *insert.mutable_folder_key() = folderKey(userId, folderId);
    request = bytes(insert);
  }
  // The error codes say success and the request has no purpose tag, so the ids and the opcode
  // decide what happens.
  view.receiveReply(static_cast<common::Opcode>(major), common::NoOp, request, common::NoEr, common::NoEr,
                    std::string());
  QList<uint> rows;
  for (const FolderKey &each : view.keys())
    rows << each.folder_key_user_id();
  QCOMPARE(rows, users);
}

void TestKeyringViews::failedFolderUpdateLogsItsDiagnostics() {
  FolderKeyringView view(DocumentId, QStringLiteral("Projects"));
  view.addKeyItem(folderKey(7));
  // Column 2 is January in a folder keyring. The edit is there to show below that a refused update
  // does not lose it.
  view.itemModel()->setData(view.itemModel()->index(0, 2), Qt::Unchecked, Qt::CheckStateRole);
  UpdateFolderKeyRequest update;
  *update.mutable_folder_key() = view.keys()[0];
  UpdateFolderKeyReply reply;
  // A negative code with a state and a message; the window logs each of the three on a line of its
  // own.
  reply.mutable_sql_diag_rec()->set_sqlc(-803);
  reply.mutable_sql_diag_rec()->set_sqls("23505");
  // The message contains a percent sequence on purpose: it must reach the log as it is and not be
  // taken as a format.
  reply.mutable_sql_diag_rec()->set_sqlm("duplicate %s key");

  // Starts collecting after the window has been set up, so that only the lines of the reply are
  // counted.
  AceLogCapture log;
  view.receiveReply(common::UpdateFolderKey, common::NoOp, bytes(update), common::DatabaseEr, common::NoEr,
                    bytes(reply));
  const QStringList lines = log.lines();
  QCOMPARE(lines.size(), 3);
  // The end of the line is compared, which leaves room for whatever the log puts in front.
  QVERIFY2(lines[0].endsWith(QLatin1String("SQLC: -803")), qPrintable(lines[0]));
  QVERIFY2(lines[1].endsWith(QLatin1String("SQLS: 23505")), qPrintable(lines[1]));
  QVERIFY2(lines[2].endsWith(QLatin1String("SQLM: duplicate %s key")), qPrintable(lines[2]));
  // The edit stays.
  QVERIFY(view.hasUnsavedKeys());

  // No SQL code, or another opcode: nothing logged.
  log.clear();
  // The code decides whether there is anything to log, even when the state and the message are
  // still filled in.
  reply.mutable_sql_diag_rec()->set_sqlc(0);
  view.receiveReply(common::UpdateFolderKey, common::NoOp, bytes(update), common::DatabaseEr, common::NoEr,
                    bytes(reply));
  reply.mutable_sql_diag_rec()->set_sqlc(-803);
  view.receiveReply(common::DeleteFolderKey, common::NoOp, bytes(update), common::DatabaseEr, common::NoEr,
                    bytes(reply));
  // Read after both replies, so neither of them may have logged a line.
  QVERIFY(log.lines().isEmpty());
}

void TestKeyringViews::editedRowIsSavedAndComesBack() {
  DocumentKeyringView *view = openDocumentKeyring(2);
  AbstractItemModel *model = view->itemModel();
  // The key as listed, from which both the expected request and the expected row are worked out.
  const DocumentKey kept = view->keys()[1];
  const QModelIndex january = model->index(1, JanuaryColumn);
  model->setData(january, Qt::Unchecked, Qt::CheckStateRole);
  view->clicked(january);
  // The icon changes as soon as the click has been handled, before anything is saved.
  QCOMPARE(image(model->index(1, 0).data(Qt::DecorationRole)), image("key_edit.png"));
  QVERIFY(view->hasUnsavedKeys());

  // No current row: nothing to save.
  view->saveKey();
  QVERIFY(m_bus->sent.empty());

  // The current cell is in the middle of the row; the save takes the key of the row whatever the
  // column.
  select(view, 1, JanuaryColumn);
  // Switched on only now, so the call without a current row could not have been answered either.
  m_bus->answers = true;
  view->saveKey();
  QCOMPARE(m_bus->sent.size(), std::size_t{1});
  QCOMPARE(m_bus->sent[0].major, common::UpdateDocumentKey);
  QCOMPARE(m_bus->sent[0].minor, common::NoOp);
  UpdateDocumentKeyRequest update;
  QVERIFY(update.ParseFromString(m_bus->sent[0].request));
  // The key named by its document and holder, with the one changed attribute: nothing else of
  // the kept copy (the holder's unopened mark, the names) is written back.
  DocumentKey expected;
  expected.set_document_key_document_id(kept.document_key_document_id());
  expected.set_document_key_user_id(kept.document_key_user_id());
  // January is bit 1, so the value sent is 0xFFFFF & ~0x2 = 0xFFFFD. The whole mask is sent, as
  // the twenty bits form one attribute.
  expected.mutable_document_key_security_descriptor()->set_active(AllActiveBits & ~(1u << January));
  QCOMPARE(update.document_key().SerializeAsString(), expected.SerializeAsString());
  // The reply made the key it came to the kept copy: the rest of the key stays.
  QVERIFY(!view->hasUnsavedKeys());
  DocumentKey whole = kept;
  whole.mutable_document_key_security_descriptor()->set_active(AllActiveBits & ~(1u << January));
  QCOMPARE(DocumentKeyReader(view->keys()[1]) != DocumentKeyReader(whole), false);
  // The request did not contain the holder's name, so the name must come from the copy the window
  // already had and not from the request that was answered.
  QCOMPARE(view->keys()[1].document_key_user_last_name(), kept.document_key_user_last_name());
  QCOMPARE(image(model->index(1, 0).data(Qt::DecorationRole)), image("key.png"));
  // With no row edited any more, saving everything sends nothing, and the count stays at one.
  view->saveAllKeys();
  QCOMPARE(m_bus->sent.size(), std::size_t{1});
}

void TestKeyringViews::toggledBackIsNotEdited() {
  DocumentKeyringView *view = openDocumentKeyring(1);
  AbstractItemModel *model = view->itemModel();
  const QModelIndex january = model->index(0, JanuaryColumn);
  model->setData(january, Qt::Unchecked, Qt::CheckStateRole);
  view->clicked(january);
  // Ticking the box again restores the mask to its old value. The edited state comes from
  // comparing the key with the kept copy, so two changes that cancel out leave no edit.
  model->setData(january, Qt::Checked, Qt::CheckStateRole);
  view->clicked(january);
  QCOMPARE(image(model->index(0, 0).data(Qt::DecorationRole)), image("key.png"));
  QVERIFY(!view->hasUnsavedKeys());
  // The saving goes by the same comparison, so no update is sent for a key that ends up unchanged.
  view->saveAllKeys();
  QVERIFY(m_bus->sent.empty());
}

void TestKeyringViews::saveAllSendsOneUpdatePerEditedRow() {
  DocumentKeyringView *view = openDocumentKeyring(4);
  AbstractItemModel *model = view->itemModel();
  // The rows are edited out of order to show that the updates go out in row order. Row 1, holder
  // 8, is left alone and must not be sent. The column is June.
  for (int row : {3, 0, 2})
    model->setData(model->index(row, JanuaryColumn + 5), Qt::Unchecked, Qt::CheckStateRole);
  // Called without a click or a current row: the edits are found by going through the keys.
  view->saveAllKeys();
  QCOMPARE(m_bus->sent.size(), std::size_t{3});
  QList<uint> users;
  for (const Sent &sent : m_bus->sent) {
    QCOMPARE(sent.major, common::UpdateDocumentKey);
    UpdateDocumentKeyRequest update;
    QVERIFY(update.ParseFromString(sent.request));
    users << update.document_key().document_key_user_id();
  }
  // Rows 0, 2 and 3 belong to holders 7, 9 and 10.
  QCOMPARE(users, QList<uint>({7, 9, 10}));
  // Nothing came back: the rows stay edited.
  QVERIFY(view->hasUnsavedKeys());
}

void TestKeyringViews::revert() {
  DocumentKeyringView *view = openDocumentKeyring(3);
  AbstractItemModel *model = view->itemModel();
  // Copies of all rows from before the edits, to compare with after each revert.
  const std::vector<DocumentKey> kept = view->keys();
  for (int row : {0, 1, 2}) {
    model->setData(model->index(row, JanuaryColumn), Qt::Unchecked, Qt::CheckStateRole);
    view->clicked(model->index(row, JanuaryColumn));
  }

  // A permission row stands for its key row.
  const QModelIndex permissions = model->index(0, 0, model->index(1, 0));
  treeOf(view)->setCurrentIndex(model->index(0, 0, permissions));
  view->revertKey();
  QCOMPARE(view->keys()[1].SerializeAsString(), kept[1].SerializeAsString());
  QCOMPARE(image(model->index(1, 0).data(Qt::DecorationRole)), image("key.png"));
  // Reverting one key leaves the edits of the others in place.
  QVERIFY(view->keys()[0].SerializeAsString() != kept[0].SerializeAsString());

  view->revertAllKeys();
  // Checks the key and the check box separately, since the view must follow the key that was put
  // back.
  for (int row : {0, 1, 2}) {
    QCOMPARE(view->keys()[row].SerializeAsString(), kept[row].SerializeAsString());
    QCOMPARE(model->index(row, JanuaryColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
  }
  QVERIFY(!view->hasUnsavedKeys());
  // The kept copies are in the window, so a revert needs no request.
  QVERIFY(m_bus->sent.empty());
}

void TestKeyringViews::deleteAsks_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("sent");

  QTest::newRow("document, OK") << false << int(QMessageBox::Ok) << true;
  QTest::newRow("document, Cancel") << false << int(QMessageBox::Cancel) << false;
  QTest::newRow("folder, OK") << true << int(QMessageBox::Ok) << true;
  // Closing the box without choosing counts as a refusal, like Cancel.
  QTest::newRow("folder, box closed") << true << int(QMessageBox::Escape) << false;
}

void TestKeyringViews::deleteAsks() {
  QFETCH(bool, folder);
  QFETCH(int, answer);
  QFETCH(bool, sent);

  KeyringView *view = nullptr;
  if (folder) {
    auto *folderView = new FolderKeyringView(DocumentId, QStringLiteral("Projects"));
    folderView->addKeyItem(folderKey(7));
    folderView->addKeyItem(folderKey(8));
    view = folderView;
  } else {
    view = openDocumentKeyring(2);
  }
  // openDocumentKeyring has attached its window already; a second connection would record each
  // request twice.
  if (folder)
    m_bus->attach(view);
  // An unsaved edit on the row: the delete names the key as kept.
  view->itemModel()->setData(view->itemModel()->index(1, folder ? 2 : 3), Qt::Unchecked, Qt::CheckStateRole);

  // Without a current row the question is not even asked.
  view->deleteKey();  // no current row
  QVERIFY(Prompter::prompts().isEmpty());

  // The second key, holder 8, is the one that must appear in the request.
  select(view, 1);
  Prompter::setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));
  view->deleteKey();
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  // One question for one delete, whatever the answer.
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(prompts[0].kind, Prompter::Kind::Question);
  QCOMPARE(prompts[0].title, QStringLiteral("ConfirmationDialogTitle"));
  QCOMPARE(prompts[0].text,
           folder ? QStringLiteral("ConfirmDeleteFolderKey") : QStringLiteral("ConfirmDeleteDocumentKey"));
  QCOMPARE(m_bus->sent.size(), std::size_t{sent ? 1u : 0u});
  if (sent) {
    QCOMPARE(m_bus->sent[0].major, folder ? common::DeleteFolderKey : common::DeleteDocumentKey);
    QCOMPARE(m_bus->sent[0].minor, common::NoOp);
    if (folder) {
      DeleteFolderKeyRequest remove;
      QVERIFY(remove.ParseFromString(m_bus->sent[0].request));
      // Compared with a freshly built key, in which January is still set, so the unsaved edit must
      // not be in the request.
      QCOMPARE(remove.folder_key().SerializeAsString(), folderKey(8).SerializeAsString());
    } else {
      DeleteDocumentKeyRequest remove;
      QVERIFY(remove.ParseFromString(m_bus->sent[0].request));
      QCOMPARE(remove.document_key().SerializeAsString(), documentKey(8).SerializeAsString());
    }
  }
  // The row stays until the reply comes.
  QCOMPARE(view->itemModel()->rowCount(), 2);
}

void TestKeyringViews::closePrompt_data() {
  QTest::addColumn<bool>("edited");
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("majorErcode");  // of the updates Save sends
  QTest::addColumn<bool>("closed");
  QTest::addColumn<int>("updates");

  // The answer is Cancel, so if the question were asked in spite of there being no edits, the
  // window would stay open and the row would fail.
  QTest::newRow("nothing edited") << false << int(QMessageBox::Cancel) << 1 << true << 0;
  QTest::newRow("Cancel keeps the edits") << true << int(QMessageBox::Cancel) << 1 << false << 0;
  QTest::newRow("box closed") << true << int(QMessageBox::Escape) << 1 << false << 0;
  QTest::newRow("Discard") << true << int(QMessageBox::Discard) << 1 << true << 0;
  // Two rows are edited, so Save sends two updates, and the window closes only when both have been
  // accepted.
  QTest::newRow("Save, every update succeeds") << true << int(QMessageBox::Save) << 1 << true << 2;
  // The window stays open with its edits, so the user can try again or revert.
  QTest::newRow("Save, the updates fail") << true << int(QMessageBox::Save) << int(common::DatabaseEr) << false << 2;
}

void TestKeyringViews::closePrompt() {
  QFETCH(bool, edited);
  QFETCH(int, answer);
  QFETCH(int, majorErcode);
  QFETCH(bool, closed);
  QFETCH(int, updates);

  // Closing may destroy the window. The guarded pointer becomes null then, and the checks below
  // touch the window only when it stayed open.
  QPointer<DocumentKeyringView> view = openDocumentKeyring(3);
  // A window that has not been shown could not prove through isVisible that it stayed open.
  view->show();
  // The updates are answered inside close(), so the window knows their outcome before it decides
  // whether to close.
  m_bus->answers = true;
  m_bus->majorErcode = static_cast<common::Ercode>(majorErcode);
  if (edited) {
    for (int row : {0, 2})
      view->itemModel()->setData(view->itemModel()->index(row, JanuaryColumn), Qt::Unchecked, Qt::CheckStateRole);
  }
  Prompter::setNextAnswer(static_cast<QMessageBox::StandardButton>(answer));

  // close() returns false when the window refuses the close event, which is how keeping the edits
  // shows.
  QCOMPARE(view->close(), closed);
  // Refused updates are told in one box after the question.
  const bool refused = updates > 0 && majorErcode != common::NoEr;
  // With edits there is the question, and refused updates add one box in all, not one for each of
  // the two.
  QCOMPARE(Prompter::prompts().size(), (edited ? 1 : 0) + (refused ? 1 : 0));
  if (refused)
    QCOMPARE(warningTexts().size(), 1);
  if (edited) {
    QCOMPARE(Prompter::prompts()[0].title, QCoreApplication::applicationName());
    QCOMPARE(Prompter::prompts()[0].text, QStringLiteral("DoYouWantToSaveYourChangesQuestionMark"));
  }
  QCOMPARE(int(m_bus->sent.size()), updates);
  if (!closed) {
    QVERIFY(view->isVisible());
    QVERIFY(view->hasUnsavedKeys());
  }
}

void TestKeyringViews::setActions_data() {
  QTest::addColumn<QString>("action");
  // The values in the order of the chosen action's argument, which setActions unpacks by position.
  QTest::addColumn<QVariantList>("choice");
  QTest::addColumn<QVariantMap>("written");  // descriptor fields (and "revision") after the action

  const QVariantMap nothing;
  // The order is whether hours apply, from, to and region.
  QTest::newRow("hours") << "hours" << QVariantList{true, QTime(8, 0), QTime(17, 30), "America/New_York"}
                         << QVariantMap{{"active_from", "08:00:00"},
                                        {"active_to", "17:30:00"},
                                        {"active_region", "America/New_York"}};
  // The start must lie before the end. This choice and the four kinds below it with empty
  // expectations leave the key as it was.
  QTest::newRow("hours from later than to")
      << "hours" << QVariantList{true, QTime(17, 0), QTime(8, 0), "Europe/Paris"} << nothing;
  QTest::newRow("hours from equal to to")
      << "hours" << QVariantList{true, QTime(8, 0), QTime(8, 0), "Europe/Paris"} << nothing;
  QTest::newRow("hours without region") << "hours" << QVariantList{true, QTime(8, 0), QTime(9, 0), ""} << nothing;
  QTest::newRow("hours with an invalid time")
      << "hours" << QVariantList{true, QTime(), QTime(9, 0), "Europe/Paris"} << nothing;
  // Turning the hours off resets both times to midnight and ignores the region that came with the
  // choice.
  QTest::newRow("hours turned off keep the region")
      << "hours" << QVariantList{false, QTime(8, 0), QTime(9, 0), "Asia/Tokyo"}
      << QVariantMap{{"active_from", "00:00:00"}, {"active_to", "00:00:00"}};
  // The last number is the unit, 0 for minutes and 1 for hours: 90 * 60 = 5400 seconds here and 2
  // * 3600 = 7200 in the next row.
  QTest::newRow("session of 90 minutes") << "session" << QVariantList{true, 90u, 0}
                                         << QVariantMap{{"session_duration", 5400u}};
  QTest::newRow("session of 2 hours") << "session" << QVariantList{true, 2u, 1}
                                      << QVariantMap{{"session_duration", 7200u}};
  // A limit of zero and no limit at all are stored alike, as a duration of 0; in the next row the
  // amount of 5 is ignored.
  QTest::newRow("restricted session of 0")
      << "session" << QVariantList{true, 0u, 1} << QVariantMap{{"session_duration", 0u}};
  QTest::newRow("session not restricted")
      << "session" << QVariantList{false, 5u, 1} << QVariantMap{{"session_duration", 0u}};
  // The date is stored as midnight of that day, in the long form with twelve fraction digits.
  QTest::newRow("expiration date") << "expiration" << QVariantList{QDate(2027, 2, 28)}
                                   << QVariantMap{{"expiration_date", "2027-02-28 00:00:00.000000000000"}};
  QTest::newRow("invalid expiration date") << "expiration" << QVariantList{QDate()} << nothing;
  // The two flags say that no passcode is wanted and that the entered one is valid. The first
  // clears the stored one.
  QTest::newRow("no passcode") << "passcode" << QVariantList{true, false, ""} << QVariantMap{{"password", ""}};
  QTest::newRow("valid passcode") << "passcode" << QVariantList{false, true, QString(64, QLatin1Char('C'))}
                                  << QVariantMap{{"password", QString(64, QLatin1Char('C'))}};
  // Neither flag is set, so the text is ignored and the old passcode stays.
  QTest::newRow("invalid passcode") << "passcode" << QVariantList{false, false, QString(64, QLatin1Char('C'))}
                                    << nothing;
  // For the current version the revision passed along is ignored and the open end is written in
  // its place.
  QTest::newRow("current version") << "version" << QVariantList{true, "2024-01-01 10:00:00.000000000000"}
                                   << QVariantMap{{"revision", "9999-12-31 00:00:00.000000000000"}};
  QTest::newRow("earlier revision") << "version" << QVariantList{false, "2024-01-01 10:00:00.123456000000"}
                                    << QVariantMap{{"revision", "2024-01-01 10:00:00.123456000000"}};
}

// Each set action writes exactly its fields into the selected key; nothing is sent.
void TestKeyringViews::setActions() {
  QFETCH(QString, action);
  QFETCH(QVariantList, choice);
  QFETCH(QVariantMap, written);

  DocumentKeyringView *view = openDocumentKeyring(2);
  // The third row, holder 9, is the one changed; the first two are there to show that no other key
  // is touched.
  DocumentKey start = documentKey(9);
  // A passcode and a pinned revision to start from, so that clearing them shows.
  start.mutable_document_key_security_descriptor()->set_password(std::string(64, 'B'));
  // Ten minutes to begin with, so writing a duration of 0 is a real change and counts as an edit.
  start.mutable_document_key_security_descriptor()->set_session_duration(600);
  start.set_document_key_document_revision("2023-05-05 05:05:05.000000000000");
  view->addKeyItem(start);
  const std::vector<DocumentKey> before = view->keys();
  // An ordinary cell within the row, May's, is enough to choose the key.
  select(view, 2, JanuaryColumn + 4);

  if (action == QLatin1String("hours"))
    view->changeActiveHours({choice[0].toBool(), choice[1].toTime(), choice[2].toTime(), choice[3].toString()});
  else if (action == QLatin1String("session"))
    view->changeSessionDuration({choice[0].toBool(), choice[1].toUInt(), choice[2].toInt()});
  else if (action == QLatin1String("expiration"))
    view->changeExpirationDate({choice[0].toDate()});
  else if (action == QLatin1String("passcode"))
    view->changePasscode({choice[0].toBool(), choice[1].toBool(), choice[2].toString().toStdString()});
  else
    view->changeDocumentVersion({choice[0].toBool(), choice[1].toString()});

  // Starts from the key as it was and applies just the listed fields, so any other difference
  // fails the comparison.
  DocumentKey expected = before[2];
  SecurityDescriptor *descriptor = expected.mutable_document_key_security_descriptor();
  for (auto field = written.cbegin(); field != written.cend(); ++field) {
    const std::string text = field.value().toString().toStdString();
    if (field.key() == QLatin1String("active_from"))
      descriptor->set_active_from(text);
    else if (field.key() == QLatin1String("active_to"))
      descriptor->set_active_to(text);
    else if (field.key() == QLatin1String("active_region"))
      descriptor->set_active_region(text);
    else if (field.key() == QLatin1String("session_duration"))
      descriptor->set_session_duration(field.value().toUInt());
    else if (field.key() == QLatin1String("expiration_date"))
      descriptor->set_expiration_date(text);
    else if (field.key() == QLatin1String("password"))
      descriptor->set_password(text);
    else
      expected.set_document_key_document_revision(text);
  }
  const std::vector<DocumentKey> after = view->keys();
  QCOMPARE(after[2].SerializeAsString(), expected.SerializeAsString());
  QCOMPARE(after[0].SerializeAsString(), before[0].SerializeAsString());
  QCOMPARE(after[1].SerializeAsString(), before[1].SerializeAsString());
  // Derived from the two keys, so choices that are refused expect no edit, the plain icon and no
  // request.
  const bool changed = expected.SerializeAsString() != before[2].SerializeAsString();
  QCOMPARE(view->hasUnsavedKeys(), changed);
  QCOMPARE(image(view->itemModel()->index(2, 0).data(Qt::DecorationRole)), image(changed ? "key_edit.png" : "key.png"));
  QVERIFY(m_bus->sent.empty());

  // Save sends the changed key; Revert brings back the kept one.
  view->saveKey();
  QCOMPARE(m_bus->sent.size(), std::size_t{changed ? 1u : 0u});
  // For this reason the revert returns to the key from before the action, not to the one just
  // sent.
  view->revertKey();
  QCOMPARE(view->keys()[2].SerializeAsString(), before[2].SerializeAsString());
}

// The session and expiration actions work on folder keys in the same way as on document keys.
void TestKeyringViews::folderSetActions() {
  FolderKeyringView view(DocumentId, QStringLiteral("Projects"));
  view.addKeyItem(folderKey(7));
  const FolderKey before = view.keys()[0];
  // The current row is used by both actions below, so their changes add up in one key.
  treeOf(&view)->setCurrentIndex(view.itemModel()->index(0, 0));
  view.changeSessionDuration({true, 45, 0});
  view.changeExpirationDate({QDate(2031, 12, 1)});
  FolderKey expected = before;
  // 45 minutes times 60 is 2700 seconds.
  expected.mutable_folder_key_security_descriptor()->set_session_duration(2700);
  expected.mutable_folder_key_security_descriptor()->set_expiration_date("2031-12-01 00:00:00.000000000000");
  QCOMPARE(view.keys()[0].SerializeAsString(), expected.SerializeAsString());
  QVERIFY(view.hasUnsavedKeys());
}

// No row is selected in this test. Each choice would be accepted for a selected key, so the
// missing row is the only reason that nothing changes.
void TestKeyringViews::setActionsNeedACurrentRow() {
  DocumentKeyringView *view = openDocumentKeyring(2);
  const std::vector<DocumentKey> before = view->keys();
  view->changeSessionDuration({true, 2, 1});
  view->changeExpirationDate({QDate(2027, 1, 1)});
  view->changeDocumentVersion({true, QString()});
  const std::vector<DocumentKey> after = view->keys();
  for (std::size_t row = 0; row < before.size(); ++row)
    QCOMPARE(after[row].SerializeAsString(), before[row].SerializeAsString());
  QVERIFY(!view->hasUnsavedKeys());
}

void TestKeyringViews::clickOnEmptySpaceLeavesNoKey() {
  DocumentKeyringView *view = openDocumentKeyring(1);
  // An edit, so that saveKey would have something to send if it still found a key.
  view->itemModel()->setData(view->itemModel()->index(0, JanuaryColumn), Qt::Unchecked, Qt::CheckStateRole);
  view->show();
  // The row's place in the viewport is known only once the window has been laid out and shown.
  QVERIFY(QTest::qWaitForWindowExposed(view));
  QTreeView *tree = treeOf(view);
  // Checked as valid next, so that the empty index after the click is an effect of the click.
  select(view, 0);
  QVERIFY(tree->currentIndex().isValid());
  // A point three pixels above the lower edge, where a single collapsed row does not reach; the
  // next check confirms that no row is there.
  const QPoint below(5, tree->viewport()->height() - 3);
  QVERIFY(!tree->indexAt(below).isValid());
  QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, below);
  QVERIFY(!tree->currentIndex().isValid());
  // The highlight has to go together with the current index, otherwise a row would look chosen
  // while the actions ignore it.
  QVERIFY(tree->selectionModel()->selectedIndexes().isEmpty());
  view->saveKey();
  // The answer would confirm the delete if the question came up, so an empty request list shows
  // that no key was found for it.
  Prompter::setNextAnswer(QMessageBox::Ok);
  view->deleteKey();
  QVERIFY(m_bus->sent.empty());
}

void TestKeyringViews::viewToggles() {
  DocumentKeyringView *view = openDocumentKeyring(2);
  QTreeView *tree = treeOf(view);
  AbstractItemModel *model = view->itemModel();
  // Called directly with the new state, as the toggled menu action would do.
  view->viewPermissionsToggled(true);
  for (int row : {0, 1}) {
    QVERIFY(tree->isExpanded(model->index(row, 0)));
    // Two levels have to open, the key row and the permission heading below it, before the
    // permissions can be seen.
    QVERIFY(tree->isExpanded(model->index(0, 0, model->index(row, 0))));
  }
  view->viewMonthsToggled(true);
  // A row added later starts collapsed; the months stay shown for it.
  view->addKeyItem(documentKey(20));
  // The toggle expands the rows present at the time, while hiding columns applies to the whole
  // tree and so covers later rows.
  QVERIFY(!tree->isExpanded(model->index(2, 0)));
  QVERIFY(!tree->isColumnHidden(JanuaryColumn));
  // The weekdays have a toggle of their own; showing the months ends at December, JanuaryColumn +
  // 11.
  QVERIFY(tree->isColumnHidden(JanuaryColumn + 12));  // Sunday
  view->viewPermissionsToggled(false);
  QVERIFY(!tree->isExpanded(model->index(0, 0)));
  // The inner level is collapsed too, so opening a key row by hand later does not show its
  // permissions at once.
  QVERIFY(!tree->isExpanded(model->index(0, 0, model->index(0, 0))));
  view->viewDaysToggled(true);
  QVERIFY(!tree->isColumnHidden(JanuaryColumn + 12));
}

void TestKeyringViews::insertKeysSendsOneInsertEach() {
  DocumentKeyringView *view = openDocumentKeyring(0);
  // Each insert is answered as it is sent, and the new row comes from that reply and not from the
  // call itself.
  m_bus->answers = true;
  view->insertKeys({documentKey(30), documentKey(31)});
  QCOMPARE(m_bus->sent.size(), std::size_t{2});
  QList<uint> rows;
  for (const DocumentKey &key : view->keys())
    rows << key.document_key_user_id();
  // The rows follow the order in which the keys were given.
  QCOMPARE(rows, QList<uint>({30, 31}));
}

void TestKeyringViews::refusedOwnChangesAreReported_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("warning");

  // The texts name the error in words, "database error" for DatabaseEr, and then say what becomes
  // of the key.
  const QString notSaved = QStringLiteral("The key has not been saved: database error. Its changes stay marked as "
                                          "edited until they are saved or reverted.");
  const QString notDeleted =
      QStringLiteral("The key has not been deleted: database error. Its holder keeps the access it grants.");
  const QString notCreated = QStringLiteral("The key has not been created: database error.");
  // Both kinds of window use the same wording, so each case is added once for either.
  for (bool folder : {false, true}) {
    const char *kind = folder ? "folder" : "document";
    QTest::addRow("%s, save", kind) << folder << "save" << notSaved;
    QTest::addRow("%s, delete", kind) << folder << "delete" << notDeleted;
    QTest::addRow("%s, new", kind) << folder << "new" << notCreated;
    // Several refusals of one action are told once.
    QTest::addRow("%s, save all", kind) << folder << "save all"
                                        << "2 keys have not been saved: database error. Their changes stay marked "
                                           "as edited until they are saved or reverted.";
    QTest::addRow("%s, new for two", kind) << folder << "new for two"
                                           << "2 keys have not been created: database error.";
  }
}

// A refused save, delete or insert of the window's own leaves the rows as they were and says
// so; the same refusal of a request another window sent is not this window's to report.
void TestKeyringViews::refusedOwnChangesAreReported() {
  QFETCH(bool, folder);
  QFETCH(QString, change);
  QFETCH(QString, warning);
  // The complete English sentences are compared, with their plural forms, so the real translation
  // is needed.
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);

  KeyringView *view = nullptr;
  FolderKeyringView *folderView = nullptr;
  DocumentKeyringView *documentView = nullptr;
  if (folder) {
    folderView = new FolderKeyringView(DocumentId, QStringLiteral("Projects"));
    folderView->addKeyItem(folderKey(7));
    folderView->addKeyItem(folderKey(8));
    m_bus->attach(folderView);
    view = folderView;
  } else {
    documentView = openDocumentKeyring(2);
    view = documentView;
  }
  AbstractItemModel *model = view->itemModel();
  // Both rows edited.
  for (int row : {0, 1}) {
    const QModelIndex cell = model->index(row, folder ? 2 : 3);
    model->setData(cell, Qt::Unchecked, Qt::CheckStateRole);
    if (folder)
      folderView->clicked(cell);
    else
      documentView->clicked(cell);
  }
  // Saving or deleting one key then concerns holder 8; saving all and creating keys do not use the
  // current row.
  select(view, 1);
  m_bus->answers = true;
  // Every request is refused with the same code, so two refusals of one action can be put into one
  // message.
  m_bus->majorErcode = common::DatabaseEr;

  if (change == QLatin1String("save")) {
    view->saveKey();
  } else if (change == QLatin1String("save all")) {
    view->saveAllKeys();
  } else if (change == QLatin1String("delete")) {
    // The delete asks first, and its question is recorded among the prompts ahead of the warning.
    Prompter::setNextAnswer(QMessageBox::Ok);
    view->deleteKey();
  } else {
    const bool two = change == QLatin1String("new for two");
    if (folder)
      folderView->insertKeys(two ? std::vector<FolderKey>{folderKey(30), folderKey(31)}
                                 : std::vector<FolderKey>{folderKey(30)});
    else
      documentView->insertKeys(two ? std::vector<DocumentKey>{documentKey(30), documentKey(31)}
                                   : std::vector<DocumentKey>{documentKey(30)});
  }
  // All boxes have been shown by now, since the bus answered inside the calls above.
  QCoreApplication::removeTranslator(&translator);

  const bool two = change == QLatin1String("save all") || change == QLatin1String("new for two");
  // Each key has a request of its own, even where the refusals are told together.
  QCOMPARE(m_bus->sent.size(), std::size_t{two ? 2u : 1u});
  // The whole list of warnings is compared, so a second box for the second key would fail.
  QCOMPARE(warningTexts(), QStringList(warning));
  // The last prompt is the warning in every case; for a delete the question came before it.
  const Prompter::Prompt shown = Prompter::prompts().last();
  QCOMPARE(shown.title, view->windowTitle());
  // Both rows stay, still marked as edited.
  QCOMPARE(model->rowCount(), 2);
  QVERIFY(view->hasUnsavedKeys());
  for (int row : {0, 1})
    QCOMPARE(image(model->index(row, 0).data(Qt::DecorationRole)), image("key_edit.png"));

  // The same refusal coming up for another window's request.
  view->receiveReply(m_bus->sent.front().major, common::NoOp, m_bus->sent.front().request, common::DatabaseEr,
                     common::NoEr, std::string());
  // The reply given above repeats the window's own request byte for byte, but it comes when the
  // window is waiting for nothing. The content cannot tell whose request it was, so the window
  // must go by what it has under way.
  QCOMPARE(warningTexts().size(), 1);
}

void TestKeyringViews::lostRepliesAreSettledByReadingTheKeyring_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("server");
  QTest::addColumn<QList<uint>>("holders");
  QTest::addColumn<bool>("edited");
  // The expiration date of holder 8's row tells which copy is shown: the listed one or the one
  // only the server had.
  QTest::addColumn<QString>("expiration");
  QTest::addColumn<QString>("reverted");
  // False stands for an information box, used where the request turned out to have been carried
  // out.
  QTest::addColumn<bool>("warning");
  QTest::addColumn<QString>("text");

  const QString listed = QStringLiteral("2030-01-01 00:00:00.000000000000");
  const QString server = QString::fromLatin1(ServerExpiration);
  // %1 takes the holder's number, 8 for a save or delete and 30 for a new key.
  const QString read = QStringLiteral("No reply came back from the server for a key request of this window, so the "
                                      "keyring was read again. As the server holds it now:\nHolder, User%1: ");
  const QString unread =
      QStringLiteral("No reply came back from the server for a key request of this window, and the keyring could "
                     "not be read again since: no reply was received from the server. The server may have carried "
                     "out the request:\nHolder, User%1: ");
  // Added only when the keyring could not be read, since the rows may then differ from what the
  // server holds.
  const QString advice = QStringLiteral(
      "\nClose this keyring and open it again from the document browser to see the keys as the server holds them. A "
      "key that may have been created is not sent again until the keyring shows that its holder has none.");
  for (bool folder : {false, true}) {
    const char *kind = folder ? "folder" : "document";
    // The server's copy equals the edited one, so the edit is settled and a revert changes
    // nothing.
    QTest::addRow("%s, save, done", kind)
        << folder << "save"
        << "done" << QList<uint>{7, 8} << false << listed << listed << false << read.arg(8) + "the key has been saved.";
    // The user's changes stay; Revert shows the server's key.
    QTest::addRow("%s, save, not done", kind)
        << folder << "save"
        << "not done" << QList<uint>{7, 8} << true << listed << server << true
        << read.arg(8) +
               "the key has not been saved. Your changes stay marked as edited; Revert shows the key as the server "
               "holds it.";
    // Without a read there is no newer copy, so the edit stays and a revert goes back to the key
    // as it was listed.
    QTest::addRow("%s, save, unread", kind)
        << folder << "save"
        << "unread" << QList<uint>{7, 8} << true << listed << listed << true
        << unread.arg(8) + "the key may have been saved; your changes stay marked as edited." + advice;
    // Holder 8 has no row any more, so there is no date to show either before or after a revert.
    QTest::addRow("%s, delete, done", kind) << folder << "delete"
                                            << "done" << QList<uint>{7} << false << QString() << QString() << false
                                            << read.arg(8) + "the key has been deleted.";
    // The row shows the key the server still holds.
    QTest::addRow("%s, delete, not done", kind)
        << folder << "delete"
        << "not done" << QList<uint>{7, 8} << false << server << server << true
        << read.arg(8) +
               "the key has not been deleted; its holder keeps the access it grants. The row shows the key as the "
               "server holds it.";
    // The row stays although the key may be gone. Removing it would claim more than the window
    // knows.
    QTest::addRow("%s, delete, unread", kind)
        << folder << "delete"
        << "unread" << QList<uint>{7, 8} << false << listed << listed << true
        << unread.arg(8) + "the key may have been deleted; its row stays until the keyring is opened again." + advice;
    QTest::addRow("%s, new, done", kind) << folder << "new"
                                         << "done" << QList<uint>{7, 8, 30} << false << listed << listed << false
                                         << read.arg(30) + "the key has been created.";
    // The keyring has been read and lacks holder 30, so it is certain that the key may be sent
    // again.
    QTest::addRow("%s, new, not done", kind) << folder << "new"
                                             << "not done" << QList<uint>{7, 8} << false << listed << listed << true
                                             << read.arg(30) + "the key has not been created; you may create it again.";
    // Holder 30 is not listed, as nothing confirmed the insert, but a later attempt for him has to
    // read the keyring first.
    QTest::addRow("%s, new, unread", kind) << folder << "new"
                                           << "unread" << QList<uint>{7, 8} << false << listed << listed << true
                                           << unread.arg(30) + "the key may have been created." + advice;
  }
}

// A key request of the window's own that went out and got no reply is never told as refused:
// the window reads the keyring once, shows the rows as the server holds them, and says what
// became of the request, or that it may have been carried out when the read fails too.
void TestKeyringViews::lostRepliesAreSettledByReadingTheKeyring() {
  QFETCH(bool, folder);
  QFETCH(QString, change);
  QFETCH(QString, server);
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);

  LostReplyOutcome outcome;
  if (folder) {
    auto *view = new FolderKeyringView(DocumentId, QStringLiteral("Projects"));
    // Both rows are put in at once, holder 7 in row 0 and holder 8 in row 1, as loseReply expects.
    view->addKeyItems(std::vector<FolderKey>{folderKey(7), folderKey(8)});
    m_bus->attach(view);
    // The traits name the opcodes and message types of the folder keyring; the steps are the same
    // for both windows.
    outcome = loseReply<FolderKeyringTraits>(view, m_bus.get(), change, server);
  } else {
    DocumentKeyringView *view = openDocumentKeyring(2);
    outcome = loseReply<DocumentKeyringTraits>(view, m_bus.get(), change, server);
  }
  QCoreApplication::removeTranslator(&translator);

  // The request is not repeated, since it may already have been carried out.
  QCOMPARE(outcome.sent, 1);
  // One read settles the matter, and a failed read is not tried again.
  QCOMPARE(outcome.reads, 1);
  QTEST(outcome.holders, "holders");
  QTEST(outcome.edited, "edited");
  QTEST(outcome.expiration, "expiration");
  QTEST(outcome.reverted, "reverted");
  // Deleting has asked its question first; the other changes show the outcome alone.
  QCOMPARE(Prompter::prompts().size(), change == QLatin1String("delete") ? 2 : 1);
  const Prompter::Prompt told = Prompter::prompts().last();
  QTEST(told.kind == Prompter::Kind::Warning, "warning");
  // Where no warning is expected, the box must be an information and not some other kind.
  if (told.kind != Prompter::Kind::Warning)
    QCOMPARE(told.kind, Prompter::Kind::Information);
  QTEST(told.text, "text");
  // The text contains holders' names, which must appear as written and not be read as markup.
  QCOMPARE(told.textFormat, Qt::PlainText);
}

void TestKeyringViews::newKeyAfterAnUnsettledInsertReadsFirst_data() {
  QTest::addColumn<QString>("server");
  // Inserts sent by the second attempt; the first one is not counted.
  QTest::addColumn<int>("inserts");
  QTest::addColumn<QList<uint>>("holders");
  QTest::addColumn<QString>("told");

  // The server holds the key of the first insert: no second one is sent.
  QTest::newRow("the keyring shows the key")
      << "holds it" << 0 << QList<uint>{7, 8, 30} << "Holder, User30: the key has been created.";
  // The read shows no key for holder 30, so the insert goes out, and its successful reply adds the
  // row.
  QTest::newRow("the keyring shows none") << "has none" << 1 << QList<uint>{7, 8, 30} << QString();
  // With the outcome still unknown, sending again could create the key twice, so nothing is sent
  // and the user is told.
  QTest::newRow("the keyring cannot be read")
      << "unread" << 0 << QList<uint>{7, 8} << "Holder, User30: the key may have been created.";
}

// An insert whose reply was lost and whose keyring could not be read leaves its holder
// unsettled: New for that holder reads the keyring before it sends anything, and sends the
// key only when the keyring shows none.
void TestKeyringViews::newKeyAfterAnUnsettledInsertReadsFirst() {
  QFETCH(QString, server);
  QFETCH(int, inserts);
  QFETCH(QString, told);
  QTranslator translator;
  QVERIFY(translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&translator);
  DocumentKeyringView *view = openDocumentKeyring(2);
  // At first the server answers no read, so the lost insert cannot be settled and holder 30 stays
  // in doubt.
  DirectServer directServer([](const DirectServer::Request &) {
    DirectServer::Reply lost;
    lost.silent = true;
    return lost;
  });
  m_bus->answers = true;
  m_bus->majorErcode = common::ServiceOutcomeUnknownEr;
  // This first attempt goes out on the bus and loses its reply, which sets the scene for the
  // second one.
  view->insertKeys({documentKey(30)});
  QCOMPARE(m_bus->sent.size(), std::size_t{1});
  // No row is added for a key that may or may not exist.
  QCOMPARE(view->keys().size(), std::size_t{2});
  // Starts the recording afresh, so the box about the first attempt is not counted below.
  Prompter::setScripted(true);

  // From here on the server behaves as the row says. The list has holders 7 and 8 in any case, and
  // 30 only if the first insert had been carried out.
  directServer.setHandler([&](const DirectServer::Request &) {
    DirectServer::Reply reply;
    reply.silent = server == QLatin1String("unread");
    SelectDocumentKeyReply keys;
    for (std::uint32_t holder : {7u, 8u})
      addTo(keys, documentKey(holder));
    if (server == QLatin1String("holds it"))
      addTo(keys, documentKey(30));
    reply.body = keys.SerializeAsString();
    return reply;
  });
  // Forgets the failed read of the first attempt, so the count below is that of the second one
  // alone.
  directServer.clearRequests();
  // Any insert sent from now on succeeds, so a request sent by mistake would also show as a new
  // row.
  m_bus->majorErcode = common::NoEr;
  view->insertKeys({documentKey(30)});
  // One read, and it comes before the decision to send.
  QCOMPARE(directServer.requests().size(), std::size_t{1});
  QCOMPARE(directServer.requests()[0].majorOpcode, int(common::SelectDocumentKey));
  // The first attempt's insert is still in the recorder and is taken off.
  QCOMPARE(int(m_bus->sent.size()) - 1, inserts);
  QList<uint> holders;
  for (const DocumentKey &key : view->keys())
    holders << key.document_key_user_id();
  QTEST(holders, "holders");
  QCoreApplication::removeTranslator(&translator);
  // What the read showed is told; a key sent again is told by its own reply.
  QCOMPARE(Prompter::prompts().size(), told.isEmpty() ? 0 : 1);
  // Only the part about the holder is compared; the full wording is covered by the test of the
  // lost replies.
  if (!told.isEmpty())
    QVERIFY2(Prompter::prompts()[0].text.contains(told), qPrintable(Prompter::prompts()[0].text));
}

void TestKeyringViews::actionsRunTheirWizards_data() {
  QTest::addColumn<bool>("folder");
  QTest::addColumn<QString>("action");
  // The class name of the dialog that has to open, as its meta object gives it.
  QTest::addColumn<QString>("wizard");
  QTest::newRow("document, new") << false << "New"
                                 << "CreateDocumentKeyWizard";
  QTest::newRow("document, hours") << false << "SetActiveHours"
                                   << "SetActiveHoursWizard";
  QTest::newRow("document, session") << false << "SetSessionDuration"
                                     << "SetSessionDurationWizard";
  QTest::newRow("document, expiration") << false << "SetExpirationDate"
                                        << "SetExpirationDateWizard";
  QTest::newRow("document, passcode") << false << "SetPasscode"
                                      << "SetPasscodeWizard";
  QTest::newRow("document, version") << false << "SetDocumentVersion"
                                     << "SetDocumentVersionWizard";
  // Creating a key has a wizard for each kind of keyring, while the passcode wizard is shared by
  // both.
  QTest::newRow("folder, new") << true << "New"
                               << "CreateFolderKeyWizard";
  QTest::newRow("folder, passcode") << true << "SetPasscode"
                                    << "SetPasscodeWizard";
}

// Each wizard action runs its wizard over the selected key; a cancelled wizard changes and
// sends nothing.
void TestKeyringViews::actionsRunTheirWizards() {
  QFETCH(bool, folder);
  QFETCH(QString, action);
  QFETCH(QString, wizard);
  KeyringView *view = nullptr;
  if (folder) {
    auto *folderView = new FolderKeyringView(DocumentId, QStringLiteral("Plan"));
    folderView->addKeyItem(folderKey(7));
    m_bus->attach(folderView);
    view = folderView;
  } else {
    view = openDocumentKeyring(1);
  }
  select(view, 0);
  QString shown;
  // Runs in place of the user: it notes which dialog was opened and cancels it. If none opens,
  // shown stays empty and the comparison fails.
  Prompter::setNextDialog([&](QDialog &dialog) {
    shown = QString::fromLatin1(dialog.metaObject()->className());
    return int(QDialog::Rejected);
  });
  // The action is found by its text, so the test goes the way of the menu and the tool bar and
  // does not call the window's method.
  QAction *chosen = nullptr;
  for (QAction *each : view->findChildren<QAction *>())
    if (each->text() == action)
      chosen = each;
  QVERIFY(chosen != nullptr);
  // Triggering runs the connected code before it returns, so the wizard has been opened and
  // cancelled by the next statement.
  chosen->trigger();
  QCOMPARE(shown, wizard);
  QVERIFY(!view->hasUnsavedKeys());
  QVERIFY(m_bus->sent.empty());
  // Reached when all checks have passed; after a failure cleanup deletes the window.
  delete view;
}

void TestKeyringViews::setWizardChangesTheKeyItWasOpenedOn_data() {
  QTest::addColumn<bool>("moveSelection");  // the user selects another row while the wizard runs
  QTest::newRow("same row") << false;
  QTest::newRow("selection moved meanwhile") << true;
}

// An accepted wizard writes its choice (here: no session limit) into the key it was opened
// on, and into no other.
void TestKeyringViews::setWizardChangesTheKeyItWasOpenedOn() {
  QFETCH(bool, moveSelection);
  auto *view = new DocumentKeyringView(DocumentId, QStringLiteral("Plan"));
  for (std::uint32_t holder : {7u, 8u}) {
    DocumentKey key = documentKey(holder);
    // Both keys begin with a limit of ten minutes, so the wizard's choice of no limit, stored as
    // 0, can be seen on whichever key it was written to.
    key.mutable_document_key_security_descriptor()->set_session_duration(600);
    view->addKeyItem(key);
  }
  m_bus->attach(view);
  // The wizard is opened for holder 8 in row 1.
  select(view, 1);
  // The handler runs while setSessionDuration waits for its wizard, which is the one moment at
  // which the selection can move underneath it.
  Prompter::setNextDialog([&](QDialog &) {
    if (moveSelection)
      select(view, 0);
    // Accepted without touching a field, so the choice is the one the wizard starts with.
    return int(QDialog::Accepted);
  });
  view->setSessionDuration();
  const std::vector<DocumentKey> keys = view->keys();
  QCOMPARE(keys[0].document_key_security_descriptor().session_duration(), 600u);
  // If the selection has moved, the choice is dropped: holder 8 keeps 600, and holder 7, now
  // selected, must not get it either.
  QCOMPARE(keys[1].document_key_security_descriptor().session_duration(), moveSelection ? 600u : 0u);
  QCOMPARE(view->hasUnsavedKeys(), !moveSelection);
  QVERIFY(m_bus->sent.empty());  // nothing goes out before Save
  delete view;
}

void TestKeyringViews::geometryKeptUnderTheWindowsClass() {
  // The helper receives a function that makes the window, so it decides itself when one is
  // created. The name has to match the class, under which the geometry is stored.
  QVERIFY(keepsGeometryUnder(QStringLiteral("DocumentKeyringView"),
                             [] { return new DocumentKeyringView(DocumentId, QStringLiteral("Plan")); }));
  QVERIFY(keepsGeometryUnder(QStringLiteral("FolderKeyringView"),
                             [] { return new FolderKeyringView(DocumentId, QStringLiteral("Projects")); }));
}

// Supplies main with a QApplication for the windows. The moc output is included because the test
// class is declared in this source file.
QTEST_MAIN(TestKeyringViews)
#include "tst_keyringviews.moc"
