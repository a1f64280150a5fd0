/*
 * Exercises the common base of the view windows through small subclasses that record or provoke
 * what the base does. Replies enter through receiveReply(), called directly or passed on by a
 * Connector, and end in processReply() or receiveError(); requests leave through deliverRequest().
 * A request sent with deliverOwnRequest() counts as the window's own just while that signal is
 * being emitted, so the tests answer from inside a handler of the signal. Tests that inspect
 * prompts switch the Prompter to scripted mode first, and cleanup() switches it back. The last
 * test leaves it off and runs real nested dialogs instead.
 */
#include "gui/widgets/abstractmainwindow.h"
#include "gui/bus/buswiring.h"
#include "gui/bus/connector.h"
#include "gui/lib/helpers.h"
#include "gui/lib/mode.h"
#include "gui/lib/prompter.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QResource>
#include <QTextStream>
#include <QTimer>
#include <QToolBar>
#include <QTranslator>
#include <QtTest>

#include <tuple>

namespace {

// One reply as a window received it. For a "process" entry both codes are filled in as NoEr, since
// processReply() is not told them.
struct Call {
  QString kind;  // "process" or "error"
  common::Opcode major = common::NoOp;
  common::Opcode minor = common::NoOp;
  std::string request;
  common::Ercode majorEr = common::UnsetEr;
  common::Ercode minorEr = common::UnsetEr;
  std::string reply;
  bool own = false;  // whether the window took it for the reply to a request of its own
};

}  // namespace

// A view window that records the replies handed to it.
class RecordingView : public AbstractMainWindow {
  Q_OBJECT

public:
  explicit RecordingView(QWidget *parent = nullptr) : AbstractMainWindow(parent) {}

  // Does not call the base version, so a failed reply is recorded here and shows no warning.
  void receiveError(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                    common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) override {
    // Ownership is asked for during the call and stored, because the answer changes as soon as the
    // emission has returned.
    calls.append(Call{QStringLiteral("error"), majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply,
                      isOwnRequest(majorOpcode, minorOpcode, request)});
  }
  void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                    const std::string &reply) override {
    calls.append(Call{QStringLiteral("process"), majorOpcode, minorOpcode, request, common::NoEr, common::NoEr, reply,
                      isOwnRequest(majorOpcode, minorOpcode, request)});
  }

  QList<Call> calls;
};

// A window as the derived views build themselves: tool bars and a mode table in its constructor.
class ModalView : public AbstractMainWindow {
  Q_OBJECT

public:
  // The tool bars are created here because the base constructor does not place any. The modes are
  // registered before the properties that refer to them.
  ModalView() : m_save(new QAction(QStringLiteral("Save"), this)) {
    createToolBars();
    m_mode->registerMode(1);
    m_mode->registerMode(2);
    // The value is applied on entering the mode: mode 1 disables the action and mode 2 enables it.
    m_mode->registerProperty(1, Mode::EnterPhase, m_save, "enabled", false);
    m_mode->registerProperty(2, Mode::EnterPhase, m_save, "enabled", true);
  }
  QAction *save() const { return m_save; }
  QToolBar *standardToolBar() const { return m_standardToolBar; }
  // Listed in the order of the menu bar, which furniture() compares with menuActions() position by
  // position.
  QList<QMenu *> menus() const { return {m_fileMenu, m_editMenu, m_viewMenu, m_toolsMenu, m_helpMenu}; }
  QList<QAction *> menuActions() const {
    return {m_fileMenuAction, m_editMenuAction, m_viewMenuAction, m_toolsMenuAction, m_helpMenuAction};
  }
  // Records the call without passing it to the base. The enabled state of the action comes from
  // the mode table and not from here.
  void enterMode(int mode) override { entered.append(mode); }
  void leaveMode(int mode) override { left.append(mode); }

  QList<int> entered;
  QList<int> left;

private:
  QAction *m_save;
};

// A window that runs a dialog of its own on the stack, opened from a widget inside it as the
// editors' Find is, and touches itself again once the dialog has returned.
class DialogView : public AbstractMainWindow {
  Q_OBJECT

public:
  DialogView() : m_pane(new QWidget(this)) {
    setCentralWidget(m_pane);
    setWindowTitle(QStringLiteral("Plan"));
  }
  void runDialog() {
    // The dialog lives on the stack but has a parent inside the window. If the window were
    // destroyed during exec, it would delete this child although it was never allocated on the
    // heap.
    QDialog dialog(m_pane);
    result = Prompter::exec(dialog);
    // Reads a member function's result and writes a field after exec has returned, which requires
    // that the window still exists.
    titleAfterwards = windowTitle();
  }

  // Neither Accepted nor Rejected, so a dialog that never returned a result can be told apart.
  int result = -1;
  QString titleAfterwards;

private:
  QWidget *m_pane;
};

// A window with one failure row of each shape. Its keys are in no catalogue: they show as
// they stand, their %1 the reason.
class FailingView : public AbstractMainWindow {
  Q_OBJECT

public:
  FailingView() {
    setWindowTitle(QStringLiteral("Folders"));
    // Notes the code that the action was given. The size of the list then tells how often an
    // action ran.
    const auto note = [this](const Failure &failure) { actions.append(failure.ercode); };
    // A row holds the opcode, the wording for a refusal, the wording for an unknown outcome or
    // null, and optionally an action that may alter the failure before it is shown.
    setFailureTable(staticMetaObject,
                    {{common::InsertFolder, "refused: %1", "may have been stored: %1"},
                     {common::UpdateFolder, "refused: %1", nullptr, note},
                     {common::DeleteFolder, "refused: %1", nullptr,
                      [note](Failure &failure) {
                        note(failure);
                        // The action replaces the row's wording, with %1 for the reason and %2 for
                        // the detail.
                        failure.warning = "not deleted: %1 (%2)";
                        // The detail contains a %1 of its own, which must be shown as it stands
                        // and not be filled with the reason in a second pass.
                        failure.detail = QStringLiteral("Plans %1");
                      }},
                     {common::DeleteFolderKey, "refused: %1", "may have been deleted: %1", [note](Failure &failure) {
                        note(failure);
                        // A null warning means that the action has dealt with the failure: no box
                        // appears, even though the row has wording for both cases.
                        failure.warning = nullptr;
                      }}});
  }
  // Sends a request of its own that comes back with these codes.
  void failOwnRequest(common::Opcode majorOpcode, common::Ercode majorErcode, common::Ercode minorErcode) {
    // Connected for this one request. The answer has to come inside the emission, or the window
    // would not take it for its own and the table would not apply.
    const QMetaObject::Connection answer = connect(
        this, &AbstractViewWindow::deliverRequest,
        [this, majorErcode, minorErcode](common::Opcode major, common::Opcode minor, const std::string &request) {
          receiveReply(major, minor, request, majorErcode, minorErcode);
        });
    deliverOwnRequest(majorOpcode, common::NoOp, "request");
    // Without this, a later request would also be answered with the codes of this call.
    disconnect(answer);
  }

  QList<common::Ercode> actions;
};

class TestViewWindow : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void cleanup();

  void replyDispatch_data();
  void replyDispatch();
  void repliesArriveThroughTheExecutiveConnector();
  void requestWithMajorOpcodeOnly();
  void ownRequests_data();
  void ownRequests();
  void failureTable_data();
  void failureTable();
  void answersTheInterfaceCast();
  void furniture();
  void minimumSizeAndDeleteOnClose();
  void modeDrivesTheWindow();
  void setTitle_data();
  void setTitle();
  void aboutShowsTheLicence();
  void goneUnderItsOwnDialog_data();
  void goneUnderItsOwnDialog();

private:
  QTranslator m_translator;
};

void TestViewWindow::initTestCase() {
  // The expected menu titles and error texts are English, so the catalogue has to be loaded before
  // any window is built.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  QVERIFY(QResource::registerResource(QStringLiteral(CLIENT_CONTENT_RCC)));
}

// Runs after each row, also a failed one, so scripted prompts cannot leak into
// goneUnderItsOwnDialog(), which needs real ones.
void TestViewWindow::cleanup() { Prompter::setScripted(false); }

void TestViewWindow::replyDispatch_data() {
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<QString>("kind");

  // Success takes a 1 in both codes. A 0 is an error as well, so a code that was never set is not
  // mistaken for success.
  QTest::newRow("success") << 1 << 1 << "process";
  QTest::newRow("minor error only") << 1 << 0 << "error";
  QTest::newRow("minor server error") << 1 << 29 << "error";
  QTest::newRow("major error") << 3 << 1 << "error";
  QTest::newRow("no reply") << int(common::ServiceNoReplyEr) << int(common::UnsetEr) << "error";
  QTest::newRow("unset") << 0 << 0 << "error";
}

void TestViewWindow::replyDispatch() {
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  QFETCH(QString, kind);

  RecordingView view;
  // The odd minor opcode shows that the value is handed on unchanged and plays no part in choosing
  // the handler.
  view.receiveReply(common::SelectDocument, common::Opcode(0x7ffffff0), "request bytes", common::Ercode(majorErcode),
                    common::Ercode(minorErcode), "reply bytes");
  QCOMPARE(view.calls.size(), 1);
  const Call &call = view.calls.first();
  QCOMPARE(call.kind, kind);
  QCOMPARE(call.major, common::SelectDocument);
  QCOMPARE(call.minor, common::Opcode(0x7ffffff0));
  QCOMPARE(call.request, std::string("request bytes"));
  QCOMPARE(call.reply, std::string("reply bytes"));
  // Compared for errors only, as the recorder fills in NoEr itself for a processed reply.
  if (kind == QLatin1String("error")) {
    QCOMPARE(int(call.majorEr), majorErcode);
    QCOMPARE(int(call.minorEr), minorErcode);
  }
}

void TestViewWindow::repliesArriveThroughTheExecutiveConnector() {
  // Declared before the windows, so it is destroyed after them.
  Connector executive;
  RecordingView first;
  RecordingView second;
  QVERIFY(bus::attachAbove(&executive, &first));
  QVERIFY(bus::attachAbove(&executive, &second));

  // Every attached window sees every reply, also those to other windows' requests.
  executive.receiveReply(common::SelectFolder, common::NoOp, "q", common::NoEr, common::NoEr, "r");
  // With just the opcode given, the defaults apply: an empty request and codes that count as
  // success, hence "process" below.
  executive.receiveReply(common::SelectFolder);
  QCOMPARE(first.calls.size(), 2);
  QCOMPARE(second.calls.size(), 2);
  QCOMPARE(first.calls.at(1).request, std::string());
  QCOMPARE(first.calls.at(1).kind, QStringLiteral("process"));

  // A window that overrides nothing ignores them.
  AbstractMainWindow plain;
  QVERIFY(bus::attachAbove(&executive, &plain));
  executive.receiveReply(common::SelectFolder, common::NoOp, "q", common::ServiceNoReplyEr, common::UnsetEr);
  QCOMPARE(first.calls.last().kind, QStringLiteral("error"));
}

void TestViewWindow::requestWithMajorOpcodeOnly() {
  Connector executive;
  RecordingView view;
  QVERIFY(bus::attachAbove(&executive, &view));
  QList<std::tuple<common::Opcode, common::Opcode, std::string>> sent;
  connect(&executive, &Connector::deliverRequest,
          [&](common::Opcode major, common::Opcode minor, const std::string &request) {
            sent.append(std::make_tuple(major, minor, request));
          });
  // The signal's defaults have to survive the way through the connector: NoOp as the minor opcode
  // and an empty request.
  emit view.deliverRequest(common::SelectDocument);
  QCOMPARE(sent.size(), 1);
  QCOMPARE(std::get<0>(sent.first()), common::SelectDocument);
  QCOMPARE(std::get<1>(sent.first()), common::NoOp);
  QCOMPARE(std::get<2>(sent.first()), std::string());
}

void TestViewWindow::ownRequests_data() {
  // With 0 the handler sends no reply that matches, and just the one with other bytes arrives.
  QTest::addColumn<int>("majorErcode");  // of the reply; 0 for no reply at all
  QTest::addColumn<bool>("succeeded");

  QTest::newRow("success") << int(common::NoEr) << true;
  QTest::newRow("refused") << int(common::DatabaseEr) << false;
  QTest::newRow("no reply arrived") << int(common::ServiceNoReplyEr) << false;
  QTest::newRow("nothing comes back") << 0 << false;
}

// Two windows on one bus: the reply to one window's request is that window's own while its
// emission runs, and the other window's never; a reply with other bytes answers neither.
void TestViewWindow::ownRequests() {
  QFETCH(int, majorErcode);
  QFETCH(bool, succeeded);

  Connector executive;
  RecordingView sender;
  RecordingView other;
  QVERIFY(bus::attachAbove(&executive, &sender));
  QVERIFY(bus::attachAbove(&executive, &other));
  connect(&executive, &Connector::deliverRequest,
          [&](common::Opcode major, common::Opcode minor, const std::string &request) {
            // Comes first and reports success for the same opcodes. If the request bytes were not
            // compared, deliverOwnRequest() would return true even in the rows that fail.
            executive.receiveReply(major, minor, "other bytes", common::NoEr, common::NoEr, "r");
            if (majorErcode != 0)
              executive.receiveReply(major, minor, request, common::Ercode(majorErcode), common::NoEr, "r");
          });

  // The result is known on return because the replies arrive inside the emission. It is true just
  // for a matching reply with NoEr.
  QCOMPARE(sender.deliverOwnRequest(common::SelectFolder, common::OpenFolder, "q"), succeeded);
  // One reply with other bytes, plus the matching one unless the row leaves it out.
  QCOMPARE(sender.calls.size(), majorErcode != 0 ? 2 : 1);
  QVERIFY(!sender.calls.at(0).own);
  if (majorErcode != 0)
    QVERIFY(sender.calls.at(1).own);
  // The second window gets the same replies with the same bytes, so ownership must depend on who
  // sent the request and not on its content alone.
  for (const Call &call : other.calls)
    QVERIFY(!call.own);
  // Once the emission has returned the same reply is nobody's.
  QVERIFY(!sender.isOwnRequest(common::SelectFolder, common::OpenFolder, "q"));
  sender.receiveReply(common::SelectFolder, common::OpenFolder, "q");
  QVERIFY(!sender.calls.last().own);
  // A request emitted past deliverOwnRequest is not taken for the window's own either.
  emit sender.deliverRequest(common::SelectFolder, common::OpenFolder, "q");
  QVERIFY(!sender.calls.last().own);
}

void TestViewWindow::failureTable_data() {
  QTest::addColumn<int>("major");
  QTest::addColumn<int>("majorErcode");
  QTest::addColumn<int>("minorErcode");
  QTest::addColumn<bool>("own");
  QTest::addColumn<QString>("warning");  // empty: no box
  QTest::addColumn<int>("actions");

  // Builds the expected text from the same function that names the codes, so rewording an error
  // does not break these rows.
  const auto reason = [](common::Ercode ercode) { return errorCodeText(ercode); };
  const int unknown = common::ServiceOutcomeUnknownEr;
  QTest::newRow("refused") << int(common::InsertFolder) << int(common::DatabaseEr) << int(common::NoEr) << true
                           << "refused: " + reason(common::DatabaseEr) << 0;
  QTest::newRow("refused in the minor code")
      << int(common::InsertFolder) << int(common::NoEr) << int(common::ServiceBadPasswordEr) << true
      << "refused: " + reason(common::ServiceBadPasswordEr) << 0;
  QTest::newRow("no reply arrived") << int(common::InsertFolder) << int(common::ServiceNoReplyEr)
                                    << int(common::UnsetEr) << true << "refused: " + reason(common::ServiceNoReplyEr)
                                    << 0;
  // InsertFolder has wording for both cases, and this code selects the second one.
  QTest::newRow("outcome unknown, its own wording")
      << int(common::InsertFolder) << unknown << int(common::UnsetEr) << true
      << "may have been stored: " + reason(common::ServiceOutcomeUnknownEr) << 0;
  // The row for UpdateFolder has null for this case: its action runs once and no box is shown.
  QTest::newRow("outcome unknown, settled by the action")
      << int(common::UpdateFolder) << unknown << int(common::UnsetEr) << true << QString() << 1;
  QTest::newRow("refused, the action runs first")
      << int(common::UpdateFolder) << int(common::DatabaseEr) << int(common::NoEr) << true
      << "refused: " + reason(common::DatabaseEr) << 1;
  // Worked out: "not deleted: %1 (%2)" with the database error and "Plans %1" ends in "(Plans
  // %1)", the inner placeholder untouched.
  QTest::newRow("the action words it") << int(common::DeleteFolder) << int(common::DatabaseEr) << int(common::NoEr)
                                       << true << "not deleted: " + reason(common::DatabaseEr) + " (Plans %1)" << 1;
  QTest::newRow("refused, the action answers")
      << int(common::DeleteFolderKey) << int(common::DatabaseEr) << int(common::NoEr) << true << QString() << 1;
  QTest::newRow("unknown, the action answers")
      << int(common::DeleteFolderKey) << unknown << int(common::UnsetEr) << true << QString() << 1;
  QTest::newRow("another window's request")
      << int(common::InsertFolder) << int(common::DatabaseEr) << int(common::NoEr) << false << QString() << 0;
  // The request is the window's own, but without a row for its opcode the failure is passed over
  // in silence.
  QTest::newRow("not in the table") << int(common::SelectFolder) << int(common::DatabaseEr) << int(common::NoEr) << true
                                    << QString() << 0;
}

// The failure path of every view window: a failed reply to a request of the window's own, of
// a kind in its table, runs the row's action and shows the warning over the window.
void TestViewWindow::failureTable() {
  QFETCH(int, major);
  QFETCH(int, majorErcode);
  QFETCH(int, minorErcode);
  QFETCH(bool, own);
  QFETCH(QString, warning);
  QFETCH(int, actions);

  Prompter::setScripted(true);
  FailingView view;
  // The same codes by two routes: through the window's own emission, or as a bare reply that no
  // request of this window precedes.
  if (own)
    view.failOwnRequest(common::Opcode(major), common::Ercode(majorErcode), common::Ercode(minorErcode));
  else
    view.receiveReply(common::Opcode(major), common::NoOp, "request", common::Ercode(majorErcode),
                      common::Ercode(minorErcode));

  QCOMPARE(view.actions.size(), actions);
  for (common::Ercode ercode : view.actions)
    QCOMPARE(int(ercode), majorErcode != common::NoEr ? majorErcode : minorErcode);
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  // An empty expected text stands for no box at all, and the remaining checks would then have no
  // prompt to look at.
  QCOMPARE(prompts.size(), warning.isEmpty() ? 0 : 1);
  if (warning.isEmpty())
    return;
  QCOMPARE(prompts.first().kind, Prompter::Kind::Warning);
  QCOMPARE(prompts.first().title, QStringLiteral("Folders"));
  QCOMPARE(prompts.first().text, warning);
  QCOMPARE(prompts.first().buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
  QCOMPARE(prompts.first().window, static_cast<const QWidget *>(&view));
}

void TestViewWindow::answersTheInterfaceCast() {
  RecordingView view;
  QObject *object = &view;
  // The cast starts from a plain QObject, so it depends on the class declaring the interface to Qt
  // and not on C++ inheritance alone.
  IComponent *component = qobject_cast<IComponent *>(object);
  QVERIFY(component != nullptr);
  // Called through the interface, yet it has to arrive in the override of the recording window.
  component->receiveReply(common::SelectUser);
  QCOMPARE(view.calls.size(), 1);
  // The pointer is converted to the base class before it becomes void, as with several bases the
  // parts of one object can have different addresses.
  QCOMPARE(object->qt_metacast("AbstractViewWindow"), static_cast<void *>(static_cast<AbstractViewWindow *>(&view)));
}

void TestViewWindow::furniture() {
  ModalView view;
  QStringList titles;
  for (QMenu *menu : view.menus())
    titles << menu->title();
  QCOMPARE(titles, QStringList({"File", "Edit", "View", "Tools", "Help"}));
  // Compares the complete list, so an extra or misplaced menu fails as well.
  QCOMPARE(view.menuBar()->actions(), view.menuActions());
  for (int i = 0; i < 5; ++i)
    QCOMPARE(view.menuActions().at(i)->menu(), view.menus().at(i));

  QCOMPARE(view.standardToolBar()->windowTitle(), QStringLiteral("Standard Toolbar"));
  // QMainWindow uses the object name to find a tool bar again when it restores a saved state.
  QCOMPARE(view.standardToolBar()->objectName(), QStringLiteral("StandardToolBar"));
  QCOMPARE(view.toolBarArea(view.standardToolBar()), Qt::TopToolBarArea);
  QVERIFY(view.statusBar() != nullptr);
  QCOMPARE(view.findChildren<Mode *>().size(), 1);

  // The base constructor adds no tool bar by itself.
  RecordingView bare;
  QCOMPARE(bare.findChildren<QToolBar *>().size(), 1);
  QCOMPARE(bare.toolBarArea(bare.findChild<QToolBar *>()), Qt::NoToolBarArea);
}

void TestViewWindow::minimumSizeAndDeleteOnClose() {
  // On the heap, because the window deletes itself on closing. The QPointer shows when that has
  // happened.
  QPointer<RecordingView> view = new RecordingView;
  view->show();
  // Smaller than the minimum on purpose: the window has to stay at 640 by 480 or above.
  view->resize(300, 200);
  QVERIFY(view->width() >= 640);
  QVERIFY(view->height() >= 480);
  QVERIFY(view->testAttribute(Qt::WA_DeleteOnClose));
  view->close();
  // The deletion may need the event loop, so the condition is polled and not checked once.
  QTRY_VERIFY(view.isNull());
}

void TestViewWindow::modeDrivesTheWindow() {
  ModalView view;
  // The mode is set through the window's signal, the way panes and views announce it, and takes
  // effect before emit returns.
  emit view.setMode(1);
  QVERIFY(!view.save()->isEnabled());
  emit view.setMode(2);
  QVERIFY(view.save()->isEnabled());
  QCOMPARE(view.entered, QList<int>({1, 2}));
  // The first change has no mode to leave. Going from 1 to 2 leaves 1, so the list has one entry
  // although two modes were entered.
  QCOMPARE(view.left, QList<int>({1}));
}

void TestViewWindow::setTitle_data() {
  QTest::addColumn<QString>("title");
  QTest::addColumn<QString>("detail");
  QTest::addColumn<QString>("expected");
  QTest::newRow("with server") << "Console"
                               << "content.example"
                               << "Console [content.example]";
  // Without a detail the brackets and the space before them are left out too.
  QTest::newRow("bare") << "Console"
                        << ""
                        << "Console";
}

void TestViewWindow::setTitle() {
  QFETCH(QString, title);
  QFETCH(QString, detail);
  RecordingView view;
  view.setTitle(title, detail);
  QTEST(view.windowTitle(), "expected");
}

void TestViewWindow::aboutShowsTheLicence() {
  QFile file(QStringLiteral(":legal/license.txt"));
  QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
  // The expected text is read from the resource itself, so an updated licence needs no change
  // here.
  const QString licence = QTextStream(&file).readAll();

  Prompter::setScripted(true);
  RecordingView view;
  view.helpAbout();
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 1);
  QCOMPARE(prompts.first().kind, Prompter::Kind::MessageBox);
  QCOMPARE(prompts.first().title, QStringLiteral("About Quorvane..."));
  // The version is written out here and has to be changed along with the application's own.
  QVERIFY(prompts.first().text.contains(QLatin1String("3.0.7")));
  QCOMPARE(prompts.first().detail, licence);
  // Guards the comparison above, which would also succeed if both texts were empty.
  QVERIFY(licence.contains(QLatin1String("THIRD-PARTY")));
}

void TestViewWindow::goneUnderItsOwnDialog_data() {
  QTest::addColumn<bool>("closed");  // else deleted later without a close
  QTest::addColumn<bool>("nested");  // from inside a message box that the dialog opened

  QTest::newRow("closed") << true << false;
  QTest::newRow("deleted later") << false << false;
  QTest::newRow("closed under a nested box") << true << true;
  QTest::newRow("deleted later under a nested box") << false << true;
}

// A window that closes or is deleted while its dialogs run ends them, the innermost first, and
// is deleted only after the outermost exec has returned: the dialog's caller goes on in a
// window that is still there.
void TestViewWindow::goneUnderItsOwnDialog() {
  QFETCH(bool, closed);
  QFETCH(bool, nested);

  // On the heap and never deleted by the test: either way of going has to end in the window's own
  // deletion.
  QPointer<DialogView> view = new DialogView;
  view->show();
  bool thereInside = false;
  const auto go = [&] {
    if (closed)
      view->close();
    else
      view->deleteLater();
    // Forces pending deletions through at once. A window that did not hold its deletion back while
    // a dialog runs would be gone after this line, and thereInside would be false.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    thereInside = !view.isNull();
  };
  bool boxEnded = false;
  // Starts as Ok, so that the NoButton expected below can only come from the box having been ended
  // without an answer.
  QMessageBox::StandardButton boxAnswer = QMessageBox::Ok;
  // Fires once the dialog's own event loop runs, as runDialog() further down blocks until the
  // dialog has ended.
  QTimer::singleShot(0, this, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    if (dialog == nullptr)
      return;
    if (!nested) {
      go();
      return;
    }
    // Scheduled before the box is opened, since information() blocks as well; go then runs inside
    // the innermost of the two loops.
    QTimer::singleShot(0, this, go);
    boxAnswer = Prompter::information(dialog, QStringLiteral("Title"), QStringLiteral("Text"));
    boxEnded = true;
  });
  // Should a dialog be left running, it is ended here so that the test fails instead of waiting.
  QTimer rescue;
  bool rescued = false;
  rescue.setSingleShot(true);
  connect(&rescue, &QTimer::timeout, this, [&rescued] {
    rescued = true;
    // Each rejection makes the next outer dialog the active one, so the loop works through the
    // nesting from the inside.
    while (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
      dialog->reject();
  });
  // Three seconds. The timer also fires inside the nested loops, and it is stopped as soon as the
  // dialog has returned.
  rescue.start(3000);
  view->runDialog();
  rescue.stop();

  QVERIFY(!rescued);
  QVERIFY(thereInside);
  // The dialog was ended by the window going away, which has to look like a cancel to its caller.
  QCOMPARE(view->result, int(QDialog::Rejected));
  QCOMPARE(view->titleAfterwards, QStringLiteral("Plan"));
  QCOMPARE(boxEnded, nested);
  if (nested)
    QCOMPARE(boxAnswer, QMessageBox::NoButton);
  // The outermost exec has returned, so the deletion that was held back may now take place and the
  // pointer turns null.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(view.isNull());
}

// As the window classes and the test class have Q_OBJECT in a .cpp file, the moc output must be
// included after them.
QTEST_MAIN(TestViewWindow)
#include "tst_viewwindow.moc"
