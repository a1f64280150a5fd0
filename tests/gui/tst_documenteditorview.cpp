// The document editor window: permission gating of its editor, actions, tool bars and docks;
// saving with its reply and the size limit; the close question; the audit requests of the
// clipboard, export and print; the session countdown on a fixed clock; the options dialog and
// the re-placing of bars and docks; the revision history and the web pages, with their direct
// selects answered in-process. Requests the window sends are caught on deliverRequest and a
// save is answered at once, as the bus does.

#include "core/clock.h"
#include "tests/testsupport/directserver.h"
#include "dialog/documenteditoroptionsdialog.h"
#include "view/documenteditorview.h"
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "core/securitydescriptorbits.h"
#include "network/serverrequest.h"
#include "view/sessionduration.h"
#include "gui/lib/url.h"
#include "view/urldockwidget.h"
#include "view/urltoolbutton.h"

#include "deletedocumentwebpagerequest.pb.h"
#include "insertdocumentwebpagerequest.pb.h"
#include "logeventcopydocumenttoclipboardrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectdocumentwebpagereply.pb.h"
#include "selectdocumentwebpagerequest.pb.h"
#include "updatedocumentrequest.pb.h"
#include "updatedocumentwebpagerequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <boost/date_time/posix_time/posix_time.hpp>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <memory>
#include <vector>

namespace {

constexpr std::uint32_t Me = 7;
constexpr std::uint32_t Someone = 9;
constexpr std::uint32_t DocumentId = 42;
const char *const Name = "Plan";
const char *const Body =
    "<html><head><meta name=\"qrichtext\" content=\"1\" /><meta http-equiv=\"Content-Type\" "
    "content=\"text/html; charset=utf-8\" /></head><body><p>First draft \xc3\xa9</p></body></html>";

boost::posix_time::ptime fixedNow() { return boost::posix_time::time_from_string("2026-06-17 12:00:00"); }

enum Bits : std::uint32_t {
  View = 1u << DocumentPermission::View,
  Update = 1u << DocumentPermission::Update,
  CopyFrom = 1u << DocumentPermission::CopyFromClipboard,
  CopyTo = 1u << DocumentPermission::CopyToClipboard,
  ExportText = 1u << DocumentPermission::ExportToTextFile,
  ExportPdf = 1u << DocumentPermission::ExportToPdfFile,
  Print = 1u << DocumentPermission::Print,
  All = View | Update | CopyFrom | CopyTo | ExportText | ExportPdf | Print
};

// The document as the manager hands it over; without a descriptor when hasDescriptor is false.
Document makeDocument(std::uint32_t owner, std::uint32_t permissions, std::uint32_t sessionSeconds = 0,
                      bool hasDescriptor = true) {
  Document document;
  document.set_document_id(DocumentId);
  document.set_document_user_id(owner);
  document.set_document_name(Name);
  document.set_document_body(Body);
  if (hasDescriptor) {
    document.mutable_document_security_descriptor()->set_permissions(permissions);
    document.mutable_document_security_descriptor()->set_session_duration(sessionSeconds);
  }
  return document;
}

struct Sent {
  common::Opcode major;
  common::Opcode minor;
  std::string request;
};

// The window with its protected controls in reach.
class EditorWindow : public DocumentEditorView {
public:
  using DocumentEditorView::DocumentEditorView;

  DocumentEditor *editorWidget() const { return editor; }
  QAction *save() const { return m_saveAction; }
  QAction *cut() const { return m_cutAction; }
  QAction *copy() const { return m_copyAction; }
  QAction *paste() const { return m_pasteAction; }
  QAction *selectAll() const { return m_selectAllAction; }
  QAction *find() const { return m_findAction; }
  QAction *undo() const { return m_undoAction; }
  QAction *bold() const { return m_boldAction; }
  QAction *exportText() const { return m_exportToTextFileAction; }
  QAction *exportPdf() const { return m_exportToPdfFileAction; }
  QAction *printAction() const { return m_printAction; }
  QAction *printPreviewAction() const { return m_printPreviewAction; }
  QAction *options() const { return m_toolsMenu->actions().last(); }
  QMenu *toolsMenu() const { return m_toolsMenu; }
  QMenu *viewMenu() const { return m_viewMenu; }
  QComboBox *fontBox() const { return m_fontComboBox; }
  QToolBar *standardBar() const { return m_standardToolBar; }
  QToolBar *formattingBar() const { return m_formattingToolBar; }
  QToolBar *iconBar() const { return m_iconToolBar; }
  UrlDockWidget *urlDock() const { return findChild<UrlDockWidget *>(QStringLiteral("UrlAttachmentsDockWidget")); }
  QDockWidget *revisionDock() const { return findChild<QDockWidget *>(QStringLiteral("RevisionHistoryDockWidget")); }
  QListWidget *revisionList() const { return qobject_cast<QListWidget *>(revisionDock()->widget()); }
  QLabel *countdown() const { return findChild<QLabel *>(QLatin1String(SessionDuration::LabelName)); }
  QToolButton *urlButton(const char *name) const { return urlDock()->findChild<QToolButton *>(QLatin1String(name)); }
};

// Marks the body modified by typing into it.
void edit(EditorWindow *window, const QString &text = QStringLiteral(" more")) {
  QTextCursor cursor(window->editorWidget()->document());
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(text);
}

}  // namespace

class TestDocumentEditorView : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();
  void cleanupTestCase();

  void openedWindow();
  void permissions_data();
  void permissions();
  void auditedOperations_data();
  void auditedOperations();
  void everyClipboardWayIsAudited_data();
  void everyClipboardWayIsAudited();
  void exportProposesAPlainFileName_data();
  void exportProposesAPlainFileName();
  void save_data();
  void save();
  void updateFromElsewhereKeepsTheMark();
  void sizeLimit_data();
  void sizeLimit();
  void closeQuestion_data();
  void closeQuestion();
  void countdown_data();
  void countdown();
  void sessionEndCloses_data();
  void sessionEndCloses();
  void optionsQuestion_data();
  void optionsQuestion();
  void optionsChangedReplacesBars();
  void revisionHistory();
  void revisionHistoryWhileAnotherWindowIsActive();
  void revisionClickOutcomes_data();
  void revisionClickOutcomes();

  void optionsDialogDefaults();
  void optionsDialogReset_data();
  void optionsDialogReset();
  void optionsDialogBadArea();

  void urlSecurity_data();
  void urlSecurity();
  void webPagesListed();
  void webPageRequests();
  void webPageDrops_data();
  void webPageDrops();
  void editDescription_data();
  void editDescription();
  void webPageRefusals_data();
  void webPageRefusals();
  void outsideTextShownAsTyped_data();
  void outsideTextShownAsTyped();
  void setButtonEnabledRange();
  void toolButtonDragCondition_data();
  void toolButtonDragCondition();

private:
  EditorWindow *newWindow(const Document &document);

  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  QList<QPointer<EditorWindow>> m_windows;
  std::vector<Sent> m_sent;
  // The error codes the bus answers a save and a web-page change with.
  common::Ercode m_saveErcode = common::NoEr;
  common::Ercode m_webpageErcode = common::NoEr;
  std::unique_ptr<DirectServer> m_server;
};

void TestDocumentEditorView::initTestCase() {
  m_home = std::make_unique<TemporaryHome>();
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
  qRegisterMetaType<Url>();
}

void TestDocumentEditorView::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  Clock::setFixedTime(fixedNow());
  ACE_Singleton<Registry, ACE_Null_Mutex>::instance()->setUserId(Me);
  m_server = std::make_unique<DirectServer>();
  setServerHost("docs.example.org");
  m_sent.clear();
  m_saveErcode = common::NoEr;
  m_webpageErcode = common::NoEr;
}

void TestDocumentEditorView::cleanup() {
  for (const QPointer<EditorWindow> &window : m_windows)
    delete window.data();
  m_windows.clear();
  m_server.reset();
  Prompter::setScripted(false);
}

void TestDocumentEditorView::cleanupTestCase() { Clock::setFixedTime(boost::posix_time::not_a_date_time); }

EditorWindow *TestDocumentEditorView::newWindow(const Document &document) {
  auto *window = new EditorWindow(document);
  m_windows << window;
  connect(window, &AbstractViewWindow::deliverRequest, this,
          [this, window](common::Opcode major, common::Opcode minor, const std::string &request) {
            m_sent.push_back({major, minor, request});
            if (major == common::UpdateDocument)
              window->receiveReply(major, minor, request, m_saveErcode, common::NoEr, std::string());
            else if (major == common::InsertDocumentWebpage || major == common::UpdateDocumentWebpage ||
                     major == common::DeleteDocumentWebpage)
              window->receiveReply(major, minor, request, m_webpageErcode, common::NoEr, std::string());
          });
  return window;
}

// --- the window --------------------------------------------------------------------------------

void TestDocumentEditorView::openedWindow() {
  EditorWindow *window = newWindow(makeDocument(Me, All));
  QCOMPARE(window->windowTitle(), QStringLiteral("Plan [docs.example.org]"));
  QCOMPARE(window->document().document_id(), DocumentId);
  QCOMPARE(window->editorWidget()->toPlainText(), QStringLiteral("First draft \u00e9"));
  // Loading the body does not mark it modified.
  QVERIFY(!window->editorWidget()->document()->isModified());
  QCOMPARE(window->options()->text(), QStringLiteral("Options..."));
  QVERIFY(window->toolsMenu()->actions().at(window->toolsMenu()->actions().size() - 2)->isSeparator());
  QCOMPARE(window->urlDock()->windowTitle(), QStringLiteral("URL Attachments for Plan"));
  QCOMPARE(window->revisionDock()->windowTitle(), QStringLiteral("Revision History for Plan"));

  // The View menu ends with the toggles of the three bars and the two docks.
  const QList<QAction *> view = window->viewMenu()->actions();
  QVERIFY(view.size() >= 5);
  QCOMPARE(view.at(view.size() - 2)->statusTip(), QStringLiteral("View URL attachments to the document."));
  QCOMPARE(view.last()->statusTip(), QStringLiteral("View previous versions of the document."));

  edit(window);
  QCOMPARE(window->windowTitle(), QStringLiteral("Plan* [docs.example.org]"));

  setServerHost(std::string());
  EditorWindow *bare = newWindow(makeDocument(Me, All));
  QCOMPARE(bare->windowTitle(), QStringLiteral("Plan"));
}

void TestDocumentEditorView::permissions_data() {
  QTest::addColumn<std::uint32_t>("owner");
  QTest::addColumn<std::uint32_t>("bits");
  QTest::addColumn<bool>("hasDescriptor");
  // save cut copy paste selectAll find exportText exportPdf print preview options bold font
  QTest::addColumn<QString>("actions");
  QTest::addColumn<bool>("editorShown");
  QTest::addColumn<bool>("readOnly");
  QTest::addColumn<int>("interaction");
  QTest::addColumn<bool>("barsShown");
  // url dock enabled, load add edit remove close, revision toggle enabled
  QTest::addColumn<QString>("docks");

  const int editable = Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable;
  QTest::newRow("owner, everything") << Me << std::uint32_t(All) << true << "1111111111111" << true << false << editable
                                     << true << "1111111";
  QTest::newRow("view and copy") << Me << std::uint32_t(View | CopyTo) << true << "0010110000100" << true << true
                                 << int(Qt::TextSelectableByMouse) << false << "1100011";
  QTest::newRow("view only") << Me << std::uint32_t(View) << true << "0000010000100" << true << true
                             << int(Qt::NoTextInteraction) << false << "1100011";
  QTest::newRow("update without copy to clipboard")
      << Me << std::uint32_t(View | Update | CopyFrom) << true << "1001010000111" << true << false << editable << true
      << "1111111";
  QTest::newRow("update without copy from clipboard")
      << Me << std::uint32_t(View | Update | CopyTo) << true << "1110110000111" << true << false << editable << true
      << "1111111";
  QTest::newRow("exports and print without update")
      << Me << std::uint32_t(View | ExportText | ExportPdf | Print) << true << "0000011111100" << true << true
      << int(Qt::NoTextInteraction) << false << "1100011";
  QTest::newRow("update without view") << Me << std::uint32_t(Update | CopyTo | CopyFrom | Print) << true
                                       << "0000000000100" << false << true << int(Qt::NoTextInteraction) << false
                                       << "0000011";
  QTest::newRow("no descriptor") << Me << std::uint32_t(0) << false << "0000000000100" << false << true
                                 << int(Qt::NoTextInteraction) << false << "0000011";
  QTest::newRow("someone else's document")
      << Someone << std::uint32_t(All) << true << "1111111111011" << true << false << editable << true << "1111110";
}

void TestDocumentEditorView::permissions() {
  QFETCH(std::uint32_t, owner);
  QFETCH(std::uint32_t, bits);
  QFETCH(bool, hasDescriptor);
  QFETCH(QString, actions);
  QFETCH(bool, editorShown);
  QFETCH(bool, readOnly);
  QFETCH(int, interaction);
  QFETCH(bool, barsShown);
  QFETCH(QString, docks);

  QSettings().setValue(QStringLiteral("DocumentEditor/Options/IconToolBarDisplay"), true);
  QSettings().setValue(QStringLiteral("DocumentEditor/Options/UrlAttachmentsDockWidgetDisplay"), true);
  EditorWindow *window = newWindow(makeDocument(owner, bits, 0, hasDescriptor));

  const QList<QObject *> gated = {
      window->save(),    window->cut(),        window->copy(),      window->paste(),       window->selectAll(),
      window->find(),    window->exportText(), window->exportPdf(), window->printAction(), window->printPreviewAction(),
      window->options(), window->bold(),       window->fontBox()};
  QString enabled;
  for (QObject *each : gated)
    enabled += each->property("enabled").toBool() ? QLatin1Char('1') : QLatin1Char('0');
  QCOMPARE(enabled, actions);
  QCOMPARE(window->undo()->isEnabled(), actions.at(0) == QLatin1Char('1'));

  QCOMPARE(!window->editorWidget()->isHidden(), editorShown);
  QCOMPARE(window->editorWidget()->isReadOnly(), readOnly);
  QCOMPARE(int(window->editorWidget()->textInteractionFlags()), interaction);
  for (QToolBar *bar : {window->standardBar(), window->formattingBar(), window->iconBar()}) {
    QCOMPARE(!bar->isHidden(), barsShown);
    QCOMPARE(bar->isEnabled(), barsShown);
  }

  UrlDockWidget *dock = window->urlDock();
  QString dockState;
  const auto bit = [&dockState](bool on) { dockState += on ? QLatin1Char('1') : QLatin1Char('0'); };
  bit(dock->isEnabled() && dock->toggleViewAction()->isEnabled());
  for (const char *name : {"LoadButton", "AddButton", "EditButton", "RemoveButton", "CloseButton"})
    bit(window->urlButton(name)->isEnabledTo(dock));
  bit(window->revisionDock()->toggleViewAction()->isEnabled());
  QCOMPARE(dockState, docks);
  QCOMPARE(!dock->isHidden(), docks.at(0) == QLatin1Char('1'));
  QVERIFY(window->revisionDock()->isHidden());
}

// --- clipboard, export, print --------------------------------------------------------------------

void TestDocumentEditorView::auditedOperations_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<QByteArray>("windowSignal");
  QTest::addColumn<QString>("signalArgument");
  QTest::addColumn<QByteArray>("editorReport");
  QTest::addColumn<int>("auditOpcode");

  QTest::newRow("cut") << "cut" << QByteArray(SIGNAL(cutToClipboard())) << QString()
                       << QByteArray("cutBytesToClipboard") << int(common::LogEventCopyDocumentToClipboard);
  QTest::newRow("copy") << "copy" << QByteArray(SIGNAL(copyToClipboard())) << QString()
                        << QByteArray("copyBytesToClipboard") << int(common::LogEventCopyDocumentToClipboard);
  QTest::newRow("paste") << "paste" << QByteArray(SIGNAL(pasteFromClipboard())) << QString()
                         << QByteArray("pasteBytesFromClipboard") << int(common::LogEventPasteDocumentFromClipboard);
  QTest::newRow("text export") << "exportText" << QByteArray(SIGNAL(exportToTextFile(QString))) << "Plan"
                               << QByteArray("exportBytesToTextFile") << int(common::LogEventExportDocumentToTextFile);
  QTest::newRow("pdf export") << "exportPdf" << QByteArray(SIGNAL(exportToPdfFile(QString))) << "Plan"
                              << QByteArray("exportBytesToPdfFile") << int(common::LogEventExportDocumentToPdfFile);
  QTest::newRow("print") << "print" << QByteArray(SIGNAL(print(QString))) << "Plan" << QByteArray("printBytes")
                         << int(common::LogEventPrintDocument);
  QTest::newRow("print preview") << "preview" << QByteArray(SIGNAL(printPreview(QString))) << "Plan" << QByteArray()
                                 << 0;
}

void TestDocumentEditorView::auditedOperations() {
  QFETCH(QString, action);
  QFETCH(QByteArray, windowSignal);
  QFETCH(QString, signalArgument);
  QFETCH(QByteArray, editorReport);
  QFETCH(int, auditOpcode);

  EditorWindow *window = newWindow(makeDocument(Me, All));
  DocumentEditor *editor = window->editorWidget();
  // The editor's own clipboard, file and printer work is not this window's: cut it off.
  window->disconnect(editor);
  edit(window, QStringLiteral(" edited"));

  QSignalSpy forwarded(window, windowSignal.constData());
  QAction *trigger = action == QLatin1String("cut")          ? window->cut()
                     : action == QLatin1String("copy")       ? window->copy()
                     : action == QLatin1String("paste")      ? window->paste()
                     : action == QLatin1String("exportText") ? window->exportText()
                     : action == QLatin1String("exportPdf")  ? window->exportPdf()
                     : action == QLatin1String("print")      ? window->printAction()
                                                             : window->printPreviewAction();
  trigger->trigger();
  QCOMPARE(forwarded.count(), 1);
  if (!signalArgument.isEmpty())
    QCOMPARE(forwarded.at(0).at(0).toString(), signalArgument);
  QVERIFY(m_sent.empty());
  if (editorReport.isEmpty())
    return;

  QVERIFY(QMetaObject::invokeMethod(editor, editorReport.constData(), Qt::DirectConnection, Q_ARG(uint, 1234u)));
  QCOMPARE(m_sent.size(), std::size_t(1));
  QCOMPARE(int(m_sent[0].major), auditOpcode);
  QCOMPARE(m_sent[0].minor, common::NoOp);
  // All five audit records share their layout; the copy request reads them all.
  LogEventCopyDocumentToClipboardRequest audit;
  QVERIFY(audit.ParseFromString(m_sent[0].request));
  QCOMPARE(audit.size(), 1234u);
  // The record as opened, not the edited body.
  QCOMPARE(audit.document().SerializeAsString(), window->document().SerializeAsString());
  QCOMPARE(audit.document().document_body(), std::string(Body));
}

void TestDocumentEditorView::everyClipboardWayIsAudited_data() {
  QTest::addColumn<std::uint32_t>("bits");
  QTest::addColumn<QString>("way");  // "copy", "cut" and "paste" keys, or a "drop" of outside text
  QTest::addColumn<int>("audit");    // the audit request's major opcode; 0 for none
  QTest::addColumn<uint>("size");
  QTest::addColumn<QString>("text");  // the body afterwards
  const std::uint32_t noCopyTo = View | Update | CopyFrom;
  const std::uint32_t noCopyFrom = View | Update | CopyTo;
  const int copy = common::LogEventCopyDocumentToClipboard, paste = common::LogEventPasteDocumentFromClipboard;
  QTest::newRow("copy key") << std::uint32_t(All) << "copy" << copy << 5u << "First draft \u00e9";
  QTest::newRow("cut key") << std::uint32_t(All) << "cut" << copy << 5u << " draft \u00e9";
  QTest::newRow("paste key") << std::uint32_t(All) << "paste" << paste << 3u << "xyz draft \u00e9";
  QTest::newRow("drop") << std::uint32_t(All) << "drop" << paste << 3u << "xyzFirst draft \u00e9";
  QTest::newRow("copy key without copy to") << noCopyTo << "copy" << 0 << 0u << "First draft \u00e9";
  QTest::newRow("cut key without copy to") << noCopyTo << "cut" << 0 << 0u << "First draft \u00e9";
  QTest::newRow("paste key without copy from") << noCopyFrom << "paste" << 0 << 0u << "First draft \u00e9";
  QTest::newRow("drop without copy from") << noCopyFrom << "drop" << 0 << 0u << "First draft \u00e9";
}

// The keys and drops reach the same rights and the same audit requests as the Edit actions.
void TestDocumentEditorView::everyClipboardWayIsAudited() {
  QFETCH(std::uint32_t, bits);
  QFETCH(QString, way);
  QFETCH(int, audit);
  QFETCH(uint, size);
  EditorWindow *window = newWindow(makeDocument(Someone, bits));
  window->show();
  DocumentEditor *editor = window->editorWidget();
  QTextCursor first(editor->document());
  first.setPosition(5, QTextCursor::KeepAnchor);
  editor->setTextCursor(first);
  QApplication::clipboard()->setText(QStringLiteral("xyz"));
  QMimeData outside;
  outside.setText(QStringLiteral("xyz"));

  if (way == QLatin1String("copy"))
    QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
  else if (way == QLatin1String("cut"))
    QTest::keyClick(editor, Qt::Key_X, Qt::ControlModifier);
  else if (way == QLatin1String("paste"))
    QTest::keyClick(editor, Qt::Key_V, Qt::ControlModifier);
  else {
    const QPoint start = editor->cursorRect(QTextCursor(editor->document())).center();
    QDragEnterEvent enter(start, Qt::CopyAction, &outside, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &enter);
    QDropEvent drop(start, Qt::CopyAction, &outside, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(editor->viewport(), &drop);
  }

  QTEST(editor->toPlainText(), "text");
  QCOMPARE(m_sent.size(), std::size_t(audit != 0 ? 1 : 0));
  if (audit == 0)
    return;
  QCOMPARE(int(m_sent[0].major), audit);
  LogEventCopyDocumentToClipboardRequest record;
  QVERIFY(record.ParseFromString(m_sent[0].request));
  QCOMPARE(record.size(), size);
  QCOMPARE(record.document().document_id(), DocumentId);
}

void TestDocumentEditorView::exportProposesAPlainFileName_data() {
  QTest::addColumn<bool>("pdf");
  QTest::newRow("text file") << false;
  QTest::newRow("PDF file") << true;
}

// A document's name never proposes another folder to write into.
void TestDocumentEditorView::exportProposesAPlainFileName() {
  QFETCH(bool, pdf);
  Document document = makeDocument(Me, All);
  document.set_document_name("../../home/me/.profile");
  EditorWindow *window = newWindow(document);
  window->disconnect(window->editorWidget());
  QSignalSpy proposed(window, pdf ? SIGNAL(exportToPdfFile(QString)) : SIGNAL(exportToTextFile(QString)));
  (pdf ? window->exportPdf() : window->exportText())->trigger();
  QCOMPARE(proposed.count(), 1);
  QCOMPARE(proposed.at(0).at(0).toString(), QStringLiteral(".._.._home_me_.profile"));
}

// --- saving --------------------------------------------------------------------------------------

void TestDocumentEditorView::save_data() {
  QTest::addColumn<std::uint32_t>("bits");
  QTest::addColumn<bool>("edited");
  QTest::addColumn<int>("replyErcode");
  QTest::addColumn<bool>("sent");
  QTest::addColumn<QString>("titleAfter");
  QTest::addColumn<QString>("warning");  // after each of the two saves

  QTest::newRow("saved") << std::uint32_t(All) << true << int(common::NoEr) << true << "Plan [docs.example.org]"
                         << QString();
  QTest::newRow("refused") << std::uint32_t(All) << true << int(common::ServiceNoReplyEr) << true
                           << "Plan* [docs.example.org]"
                           << "The document has not been saved: no reply was received from the server.";
  QTest::newRow("refused by the database")
      << std::uint32_t(All) << true << int(common::DatabaseExecuteStatementEr) << true << "Plan* [docs.example.org]"
      << "The document has not been saved: database execute statement error.";
  QTest::newRow("nothing changed") << std::uint32_t(All) << false << int(common::NoEr) << false
                                   << "Plan [docs.example.org]" << QString();
  QTest::newRow("no update permission") << std::uint32_t(View | CopyTo) << true << int(common::NoEr) << false
                                        << "Plan* [docs.example.org]" << QString();
}

void TestDocumentEditorView::save() {
  QFETCH(std::uint32_t, bits);
  QFETCH(bool, edited);
  QFETCH(int, replyErcode);
  QFETCH(bool, sent);
  QFETCH(QString, titleAfter);
  QFETCH(QString, warning);

  m_saveErcode = common::Ercode(replyErcode);
  EditorWindow *window = newWindow(makeDocument(Me, bits));
  if (edited)
    edit(window, QStringLiteral(" second"));
  window->save()->trigger();
  // The slot itself, as with a disabled action, sends nothing without update.
  QVERIFY(QMetaObject::invokeMethod(window, "saveDocument", Qt::DirectConnection));

  QCOMPARE(m_sent.size(), std::size_t(sent ? (replyErcode == common::NoEr ? 1 : 2) : 0));
  QCOMPARE(window->windowTitle(), titleAfter);
  // A refused save says so, each time; the window names the document in the box's title.
  QCOMPARE(warningTexts(), warning.isEmpty() ? QStringList() : QStringList({warning, warning}));
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    QCOMPARE(prompt.title, titleAfter);
  QCOMPARE(window->editorWidget()->document()->isModified(), edited && !(sent && replyErcode == common::NoEr));
  if (!sent)
    return;
  QCOMPARE(m_sent[0].major, common::UpdateDocument);
  QCOMPARE(m_sent[0].minor, common::NoOp);
  UpdateDocumentRequest request;
  QVERIFY(request.ParseFromString(m_sent[0].request));
  QCOMPARE(request.document().document_id(), DocumentId);
  QCOMPARE(request.document().document_name(), std::string(Name));
  QVERIFY(!request.document().has_document_security_descriptor());
  const QString body = QString::fromUtf8(request.document().document_body().c_str());
  QVERIFY(body.contains(QStringLiteral("charset=utf-8")));
  QVERIFY(body.contains(QStringLiteral("First draft \u00e9 second")));
  // The stored record keeps the body it was opened with.
  QCOMPARE(window->document().document_body(), std::string(Body));
}

void TestDocumentEditorView::updateFromElsewhereKeepsTheMark() {
  EditorWindow *window = newWindow(makeDocument(Me, All));
  edit(window);
  // The document browser renames the document: its update of the same id succeeds.
  UpdateDocumentRequest rename;
  rename.mutable_document()->set_document_id(DocumentId);
  rename.mutable_document()->set_document_name("Renamed");
  window->receiveReply(common::UpdateDocument, common::NoOp, rename.SerializeAsString());
  QVERIFY(window->editorWidget()->document()->isModified());
  QCOMPARE(window->windowTitle(), QStringLiteral("Plan* [docs.example.org]"));

  // A rename is taken over, so that the next save keeps the new name; the mark stays.
  window->receiveReply(common::UpdateDocument, common::RenameDocument, rename.SerializeAsString());
  QVERIFY(window->editorWidget()->document()->isModified());
  QCOMPARE(window->windowTitle(), QStringLiteral("Renamed* [docs.example.org]"));

  // Replies of other kinds or for other documents change nothing either.
  window->receiveReply(common::SelectDocument, common::NoOp, rename.SerializeAsString());
  QVERIFY(window->editorWidget()->document()->isModified());
}

void TestDocumentEditorView::sizeLimit_data() {
  QTest::addColumn<int>("overLimit");
  QTest::newRow("exactly the limit") << 0;
  QTest::newRow("one byte over") << 1;
}

void TestDocumentEditorView::sizeLimit() {
  QFETCH(int, overLimit);
  EditorWindow *window = newWindow(makeDocument(Me, All));
  QTextDocument *document = window->editorWidget()->document();
  // The bulk sits in a link's address, which costs no layout: one character of text carrying
  // an address grown to the size wanted.
  const int target = DocumentEditorView::MaximumBodySize + overLimit;
  const auto fill = [document](int addressLength) {
    document->clear();
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QString(addressLength, QLatin1Char('x')));
    QTextCursor(document).insertText(QStringLiteral("y"), link);
    return document->toHtml(QByteArrayLiteral("utf-8")).toUtf8().size();
  };
  const int base = fill(1);
  QCOMPARE(fill(1 + target - base), target);
  document->setModified(true);

  window->save()->trigger();
  if (overLimit == 0) {
    QCOMPARE(m_sent.size(), std::size_t(1));
    QVERIFY(Prompter::prompts().isEmpty());
    return;
  }
  QVERIFY(m_sent.empty());
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().at(0).text,
           QStringLiteral("The document contains 1 excess characters.<br />Please delete at least 1 characters."));
  QVERIFY(document->isModified());
}

// --- closing -------------------------------------------------------------------------------------

void TestDocumentEditorView::closeQuestion_data() {
  QTest::addColumn<std::uint32_t>("bits");
  QTest::addColumn<bool>("edited");
  QTest::addColumn<int>("answer");
  QTest::addColumn<int>("replyErcode");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("saveSent");
  QTest::addColumn<bool>("closed");

  const int ok = common::NoEr;
  QTest::newRow("unchanged closes silently")
      << std::uint32_t(All) << false << int(QMessageBox::Save) << ok << false << false << true;
  QTest::newRow("save, saved") << std::uint32_t(All) << true << int(QMessageBox::Save) << ok << true << true << true;
  QTest::newRow("save, refused") << std::uint32_t(All) << true << int(QMessageBox::Save)
                                 << int(common::ServiceNoReplyEr) << true << true << false;
  QTest::newRow("discard") << std::uint32_t(All) << true << int(QMessageBox::Discard) << ok << true << false << true;
  QTest::newRow("cancel") << std::uint32_t(All) << true << int(QMessageBox::Cancel) << ok << true << false << false;
  // Changed through a table action without update: saving is not possible, only Discard closes.
  QTest::newRow("save without update") << std::uint32_t(View) << true << int(QMessageBox::Save) << ok << true << false
                                       << false;
  QTest::newRow("discard without update")
      << std::uint32_t(View) << true << int(QMessageBox::Discard) << ok << true << false << true;
}

void TestDocumentEditorView::closeQuestion() {
  QFETCH(std::uint32_t, bits);
  QFETCH(bool, edited);
  QFETCH(int, answer);
  QFETCH(int, replyErcode);
  QFETCH(bool, asked);
  QFETCH(bool, saveSent);
  QFETCH(bool, closed);

  m_saveErcode = common::Ercode(replyErcode);
  EditorWindow *window = newWindow(makeDocument(Me, bits));
  window->show();
  if (edited)
    edit(window);
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  QCOMPARE(window->close(), closed);

  // A refused save is reported after the question, and the window stays.
  const bool refused = saveSent && replyErcode != common::NoEr;
  QCOMPARE(Prompter::prompts().size(), (asked ? 1 : 0) + (refused ? 1 : 0));
  if (asked) {
    QCOMPARE(Prompter::prompts().at(0).kind, Prompter::Kind::Question);
    QCOMPARE(Prompter::prompts().at(0).title, QCoreApplication::applicationName());
    QCOMPARE(Prompter::prompts().at(0).text, QStringLiteral("Do you want to save changes you made to Plan?"));
  }
  if (refused)
    QCOMPARE(warningTexts(),
             QStringList(QStringLiteral("The document has not been saved: no reply was received from the server.")));
  QCOMPARE(m_sent.size(), std::size_t(saveSent ? 1 : 0));
  if (saveSent) {
    QCOMPARE(m_sent[0].major, common::UpdateDocument);
    QCOMPARE(m_sent[0].minor, common::SaveOnClose);
  }
}

// --- session countdown ---------------------------------------------------------------------------

void TestDocumentEditorView::countdown_data() {
  QTest::addColumn<std::uint32_t>("seconds");
  QTest::addColumn<QString>("shown");
  QTest::addColumn<int>("secondsLater");
  QTest::addColumn<QString>("shownLater");
  QTest::addColumn<bool>("closedLater");

  QTest::newRow("no limit") << 0u << QString() << 36000 << QString() << false;
  QTest::newRow("ninety minutes") << 5400u << "Session Duration [01:30]" << 31 * 60 << "Session Duration [00:59]"
                                  << false;
  QTest::newRow("under a minute left") << 5400u << "Session Duration [01:30]" << 89 * 60 + 30 << QString() << true;
  QTest::newRow("thirty seconds") << 30u << "Session Duration [00:00]" << 0 << QString() << true;
}

void TestDocumentEditorView::countdown() {
  QFETCH(std::uint32_t, seconds);
  QFETCH(QString, shown);
  QFETCH(int, secondsLater);
  QFETCH(QString, shownLater);
  QFETCH(bool, closedLater);

  EditorWindow *window = newWindow(makeDocument(Someone, All, seconds));
  window->show();
  QVERIFY(window->countdown() != nullptr);
  QCOMPARE(window->countdown()->text(), shown);

  Clock::setFixedTime(fixedNow() + boost::posix_time::seconds(secondsLater));
  window->receiveEvent(common::ClockTick);
  QCOMPARE(window->isVisible(), !closedLater);
  if (!closedLater)
    QCOMPARE(window->countdown()->text(), shownLater);
}

void TestDocumentEditorView::sessionEndCloses_data() {
  QTest::addColumn<bool>("edited");
  QTest::addColumn<int>("answer");  // 0: none queued, the box is left as it opened
  QTest::addColumn<int>("replyErcode");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("saveSent");

  const int ok = common::NoEr;
  QTest::newRow("unchanged closes silently") << false << 0 << ok << false << false;
  QTest::newRow("save, saved") << true << int(QMessageBox::Save) << ok << true << true;
  QTest::newRow("save, refused") << true << int(QMessageBox::Save) << int(common::ServiceNoReplyEr) << true << true;
  QTest::newRow("discard") << true << int(QMessageBox::Discard) << ok << true << false;
  QTest::newRow("no answer") << true << 0 << ok << true << false;
  QTest::newRow("cancel is no answer") << true << int(QMessageBox::Cancel) << ok << true << false;
}

// When the session runs out the window closes whatever the user answers: Save and Discard
// only, and a refused save closes it all the same, after saying so. Later ticks ask nothing.
void TestDocumentEditorView::sessionEndCloses() {
  QFETCH(bool, edited);
  QFETCH(int, answer);
  QFETCH(int, replyErcode);
  QFETCH(bool, asked);
  QFETCH(bool, saveSent);

  m_saveErcode = common::Ercode(replyErcode);
  EditorWindow *window = newWindow(makeDocument(Someone, All, 120));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->show();
  if (edited)
    edit(window);
  if (answer != 0)
    Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  Clock::setFixedTime(fixedNow() + boost::posix_time::seconds(90));
  window->receiveEvent(common::ClockTick);

  QVERIFY(!window->isVisible());
  // The window closes all the same, but a refused save is not passed over in silence.
  const int prompts = (asked ? 1 : 0) + (saveSent && replyErcode != common::NoEr ? 1 : 0);
  QCOMPARE(Prompter::prompts().size(), prompts);
  if (prompts == 2)
    QCOMPARE(warningTexts(),
             QStringList(QStringLiteral("The session has ended and the document has not been saved: no reply was "
                                        "received from the server. Your changes to it are lost.")));
  if (asked) {
    const Prompter::Prompt prompt = Prompter::prompts().at(0);
    QCOMPARE(prompt.kind, Prompter::Kind::Question);
    QCOMPARE(prompt.text, QStringLiteral("Do you want to save changes you made to Plan?"));
    QCOMPARE(prompt.buttons, QMessageBox::Save | QMessageBox::Discard);
    // The body is out of sight while the question waits.
    QVERIFY(window->editorWidget()->isHidden());
  }
  QCOMPARE(m_sent.size(), std::size_t(saveSent ? 1 : 0));
  if (saveSent) {
    QCOMPARE(m_sent[0].major, common::UpdateDocument);
    QCOMPARE(m_sent[0].minor, common::SaveOnClose);
  }

  // The session stays ended: a later tick neither asks again nor sends anything.
  window->show();
  window->receiveEvent(common::ClockTick);
  QVERIFY(window->isVisible());
  QCOMPARE(Prompter::prompts().size(), prompts);
  QCOMPARE(m_sent.size(), std::size_t(saveSent ? 1 : 0));
}

// --- options -------------------------------------------------------------------------------------

void TestDocumentEditorView::optionsQuestion_data() {
  QTest::addColumn<int>("dialogResult");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("sent");

  QTest::newRow("saved and applied") << int(QDialog::Accepted) << int(QMessageBox::Yes) << true << true;
  QTest::newRow("saved, not applied") << int(QDialog::Accepted) << int(QMessageBox::No) << true << false;
  QTest::newRow("cancelled") << int(QDialog::Rejected) << int(QMessageBox::Yes) << false << false;
}

void TestDocumentEditorView::optionsQuestion() {
  QFETCH(int, dialogResult);
  QFETCH(int, answer);
  QFETCH(bool, asked);
  QFETCH(bool, sent);

  EditorWindow *window = newWindow(makeDocument(Me, All));
  bool ran = false;
  Prompter::setNextDialog([&ran, dialogResult](QDialog &dialog) {
    ran = qobject_cast<DocumentEditorOptionsDialog *>(&dialog) != nullptr;
    return dialogResult;
  });
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  window->options()->trigger();
  QVERIFY(ran);

  QList<Prompter::Prompt> questions;
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    if (prompt.kind == Prompter::Kind::Question)
      questions << prompt;
  QCOMPARE(questions.size(), asked ? 1 : 0);
  if (asked) {
    QCOMPARE(questions.at(0).title, window->windowTitle());
    QCOMPARE(questions.at(0).text, QStringLiteral("You have successfully updated the options. Do you want to apply "
                                                  "the updated options immediately?"));
  }
  QCOMPARE(m_sent.size(), std::size_t(sent ? 1 : 0));
  if (sent) {
    QCOMPARE(m_sent[0].major, common::ChangeDocumentEditorOptions);
    QVERIFY(m_sent[0].request.empty());
  }
}

void TestDocumentEditorView::optionsChangedReplacesBars() {
  EditorWindow *mine = newWindow(makeDocument(Me, All));
  Document other = makeDocument(Someone, All);
  other.set_document_id(DocumentId + 1);
  EditorWindow *theirs = newWindow(other);
  for (EditorWindow *window : {mine, theirs}) {
    window->show();
    QCOMPARE(window->toolBarArea(window->formattingBar()), Qt::TopToolBarArea);
    QVERIFY(window->iconBar()->isHidden());
  }
  mine->revisionDock()->show();

  QSettings settings;
  settings.setValue(QStringLiteral("DocumentEditor/Options/FormattingToolBarArea"), 8);
  settings.setValue(QStringLiteral("DocumentEditor/Options/IconToolBarDisplay"), true);
  settings.setValue(QStringLiteral("DocumentEditor/Options/StandardToolBarArea"), 3);
  settings.sync();
  for (EditorWindow *window : {mine, theirs})
    window->receiveEvent(common::DocumentEditorOptionsChanged);

  QCOMPARE(mine->toolBarArea(mine->formattingBar()), Qt::BottomToolBarArea);
  QVERIFY(!mine->iconBar()->isHidden());
  // An area that names no side takes the bar out of the window.
  QVERIFY(mine->standardBar()->isHidden());
  QVERIFY(mine->revisionDock()->isHidden());
  // Only the windows of the user's own documents follow the options.
  QCOMPARE(theirs->toolBarArea(theirs->formattingBar()), Qt::TopToolBarArea);
  QVERIFY(theirs->iconBar()->isHidden());
  QVERIFY(!theirs->standardBar()->isHidden());
  // Clock ticks and other events do not touch the bars.
  theirs->receiveEvent(common::Evcode(12345));
  QCOMPARE(theirs->toolBarArea(theirs->formattingBar()), Qt::TopToolBarArea);
}

// --- revision history ----------------------------------------------------------------------------

namespace {

SelectDocumentReply revisions() {
  SelectDocumentReply reply;
  Document *newer = reply.add_document();
  newer->set_document_id(DocumentId);
  newer->set_document_name("Plan");
  newer->set_document_modification_date("2026-06-16 09:30:15.000000");
  newer->set_sys_start("2026-06-16 09:30:15.123456789012");
  newer->set_sys_end("2026-06-17 08:00:00.000000000000");
  Document *older = reply.add_document();
  older->set_document_id(DocumentId);
  older->set_document_name("Old plan");
  older->set_document_modification_date("not a date");
  older->set_sys_start("2026-06-01 10:00:00.000000000000");
  older->set_sys_end("2026-06-16 09:30:15.123456789012");
  return reply;
}

SelectDocumentReply revisionBody(const std::string &body, int count = 1) {
  SelectDocumentReply reply;
  for (int index = 0; index < count; ++index)
    reply.add_document()->set_document_body(body);
  return reply;
}

}  // namespace

void TestDocumentEditorView::revisionHistory() {
  m_server->setHandler([](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.minorOpcode == common::ListRevisions)
      reply.body = revisions().SerializeAsString();
    else if (request.minorOpcode == common::ShowRevision)
      reply.body = revisionBody("<html><body><p>Version one</p></body></html>").SerializeAsString();
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All, 3600));
  window->show();
  QApplication::setActiveWindow(window);
  edit(window, QStringLiteral(" unsaved"));
  QTextDocument *body = window->editorWidget()->document();

  window->revisionDock()->toggleViewAction()->trigger();
  QVERIFY(!window->revisionDock()->isHidden());

  // The list query.
  QCOMPARE(m_server->requests().size(), std::size_t(1));
  const DirectServer::Request &list = m_server->requests().at(0);
  QCOMPARE(list.majorOpcode, int(common::SelectDocument));
  QCOMPARE(list.minorOpcode, int(common::ListRevisions));
  SelectDocumentRequest listRequest;
  QVERIFY(listRequest.ParseFromString(list.body));
  QCOMPARE(listRequest.table_name_size(), 1);
  QCOMPARE(listRequest.table_name(0), std::string("vorn_document"));
  QCOMPARE(listRequest.document_columns().document_name(), std::string("document_name"));
  QCOMPARE(listRequest.document_columns().sys_start(), std::string("sys_start"));
  QVERIFY(!listRequest.document_columns().has_document_body());
  QCOMPARE(listRequest.sql_clauses().for_clause(),
           std::string("system_time FROM '1753-01-01 00:00:00.000000000000' TO '9999-12-31 00:00:00.000000000000'"));
  QCOMPARE(listRequest.sql_clauses().where_clause(0),
           std::string("(document_user_id = 7) AND (document_id = 42) AND (sys_end <> "
                       "'9999-12-31 00:00:00.000000000000') AND (document_modification_date > "
                       "'1753-01-01 00:00:00.000000000000')"));
  QCOMPARE(listRequest.sql_clauses().order_by_clause(0), std::string("sys_start DESC"));

  // Newest first as the server sent them; an unparsable date leaves "revised" and a space.
  QListWidget *versions = window->revisionList();
  QCOMPARE(texts(versions),
           QStringList({QStringLiteral("Plan revised 2026-06-16 09:30:15"), QStringLiteral("Old plan revised ")}));
  QCOMPARE(versions->item(0)->data(Qt::UserRole).toString(), QStringLiteral("2026-06-16 09:30:15.123456789012"));

  // The revision view: read-only with copy, no tool bar, no saving; the session runs on.
  QVERIFY(window->editorWidget()->document() != body);
  QVERIFY(window->editorWidget()->isReadOnly());
  QVERIFY(!window->save()->isEnabled());
  QVERIFY(window->copy()->isEnabled());
  QVERIFY(window->standardBar()->isHidden());
  QVERIFY(!window->urlButton("AddButton")->isEnabled());
  QCOMPARE(window->countdown()->text(), QStringLiteral("Session Duration [01:00]"));

  // Clicking a version shows exactly its body.
  m_server->clearRequests();
  emit versions->itemClicked(versions->item(0));
  QCOMPARE(m_server->requests().size(), std::size_t(1));
  QCOMPARE(m_server->requests().at(0).minorOpcode, int(common::ShowRevision));
  SelectDocumentRequest showRequest;
  QVERIFY(showRequest.ParseFromString(m_server->requests().at(0).body));
  QCOMPARE(showRequest.document_columns().document_body(), std::string("document_body"));
  QCOMPARE(showRequest.sql_clauses().for_clause(),
           std::string("system_time BETWEEN '2026-06-16 09:30:15.123456789012' AND "
                       "'2026-06-16 09:30:15.123456789012'"));
  QCOMPARE(showRequest.sql_clauses().where_clause(0),
           std::string("document_user_id = 7 AND document_id = 42 AND sys_end <> '9999-12-31 00:00:00.000000000000'"));
  QCOMPARE(window->editorWidget()->toPlainText(), QStringLiteral("Version one"));
  // Closing now asks nothing: the revision document is never modified.
  QVERIFY(!window->editorWidget()->document()->isModified());

  // Hiding the dock brings back the edited body and its mark; the countdown goes on from where
  // it is, never from the start.
  Clock::setFixedTime(fixedNow() + boost::posix_time::minutes(10));
  window->receiveEvent(common::ClockTick);
  QCOMPARE(window->countdown()->text(), QStringLiteral("Session Duration [00:50]"));
  window->revisionDock()->toggleViewAction()->trigger();
  QCOMPARE(window->editorWidget()->document(), body);
  QVERIFY(body->isModified());
  QVERIFY(window->editorWidget()->toPlainText().endsWith(QStringLiteral(" unsaved")));
  QCOMPARE(versions->count(), 0);
  QVERIFY(window->save()->isEnabled());
  QVERIFY(!window->standardBar()->isHidden());
  QCOMPARE(window->countdown()->text(), QStringLiteral("Session Duration [00:50]"));

  // Showing it again queries anew.
  m_server->clearRequests();
  window->revisionDock()->toggleViewAction()->trigger();
  QCOMPARE(m_server->requests().size(), std::size_t(1));
  QCOMPARE(versions->count(), 2);
}

void TestDocumentEditorView::revisionHistoryWhileAnotherWindowIsActive() {
  m_server->setHandler([](const DirectServer::Request &) {
    DirectServer::Reply reply;
    reply.body = revisions().SerializeAsString();
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All));
  window->show();
  // The list answers the window's own query: it is shown whichever window is active.
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  window->revisionDock()->toggleViewAction()->trigger();
  QCOMPARE(m_server->requests().size(), std::size_t(1));
  QCOMPARE(window->revisionList()->count(), 2);
}

void TestDocumentEditorView::revisionClickOutcomes_data() {
  QTest::addColumn<bool>("refuse");
  QTest::addColumn<int>("ercode");
  QTest::addColumn<int>("documents");
  QTest::addColumn<QString>("shown");

  QTest::newRow("one version") << false << int(common::NoEr) << 1 << "Version two";
  QTest::newRow("no reply keeps the view") << true << int(common::NoEr) << 1 << "Before";
  QTest::newRow("error reply empties") << false << 2 << 0 << "";
  QTest::newRow("two documents empty") << false << int(common::NoEr) << 2 << "";
}

void TestDocumentEditorView::revisionClickOutcomes() {
  QFETCH(bool, refuse);
  QFETCH(int, ercode);
  QFETCH(int, documents);
  QFETCH(QString, shown);

  m_server->setHandler([ercode, documents](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.minorOpcode == common::ListRevisions) {
      reply.body = revisions().SerializeAsString();
    } else {
      reply.majorErcode = ercode;
      reply.body = revisionBody("<p>Version two</p>", documents).SerializeAsString();
    }
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All));
  window->show();
  QApplication::setActiveWindow(window);
  window->revisionDock()->toggleViewAction()->trigger();
  QCOMPARE(window->revisionList()->count(), 2);
  window->editorWidget()->setPlainText(QStringLiteral("Before"));

  m_server->setRefuseConnections(refuse);
  QListWidget *list = window->revisionList();
  emit list->itemClicked(list->item(1));
  QCOMPARE(window->editorWidget()->toPlainText(), shown);
}

// --- options dialog ------------------------------------------------------------------------------

namespace {

struct DialogGroups {
  explicit DialogGroups(QDialog &dialog) {
    boxes = dialog.findChildren<QGroupBox *>();
    buttons = dialog.findChild<QDialogButtonBox *>();
  }
  QRadioButton *radio(int group, int index) const { return boxes.at(group)->findChildren<QRadioButton *>().at(index); }
  QCheckBox *check(int group, int index) const { return boxes.at(group)->findChildren<QCheckBox *>().at(index); }
  QList<QGroupBox *> boxes;
  QDialogButtonBox *buttons;
};

// The twelve stored values in a fixed order, "-" for a missing key.
QStringList storedOptions() {
  QSettings settings;
  QStringList out;
  for (const char *key :
       {"StandardToolBarDisplay", "FormattingToolBarDisplay", "IconToolBarDisplay", "UrlAttachmentsDockWidgetDisplay",
        "StandardToolBarArea", "FormattingToolBarArea", "IconToolBarArea", "UrlAttachmentsDockWidgetArea",
        "RevisionHistoryDockWidgetArea", "StandardToolBarBreak", "FormattingToolBarBreak", "IconToolBarBreak"}) {
    const QString name = QStringLiteral("DocumentEditor/Options/") + QLatin1String(key);
    out << (settings.contains(name) ? settings.value(name).toString() : QStringLiteral("-"));
  }
  return out;
}

const QStringList DefaultOptions = {QStringLiteral("true"),  QStringLiteral("true"), QStringLiteral("false"),
                                    QStringLiteral("false"), QStringLiteral("4"),    QStringLiteral("4"),
                                    QStringLiteral("4"),     QStringLiteral("8"),    QStringLiteral("1"),
                                    QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("false")};

}  // namespace

void TestDocumentEditorView::optionsDialogDefaults() {
  DocumentEditorOptionsDialog dialog;
  DialogGroups groups(dialog);
  QCOMPARE(groups.boxes.size(), 5);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Document Editor Options"));
  QVERIFY(groups.check(0, 0)->isChecked());
  QVERIFY(groups.check(1, 0)->isChecked());
  QVERIFY(!groups.check(2, 0)->isChecked());
  QVERIFY(!groups.check(3, 0)->isChecked());
  QVERIFY(groups.radio(0, 2)->isChecked());  // top
  QVERIFY(groups.radio(3, 3)->isChecked());  // bottom
  QVERIFY(groups.radio(4, 0)->isChecked());  // left
  QVERIFY(!groups.check(0, 1)->isChecked());
  QVERIFY(groups.check(1, 1)->isChecked());
  for (const QString &value : storedOptions())
    QCOMPARE(value, QStringLiteral("-"));

  groups.buttons->button(QDialogButtonBox::Save)->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  QCOMPARE(storedOptions(), DefaultOptions);
}

void TestDocumentEditorView::optionsDialogReset_data() {
  QTest::addColumn<bool>("save");
  QTest::newRow("reset then cancel") << false;
  QTest::newRow("reset then save") << true;
}

void TestDocumentEditorView::optionsDialogReset() {
  QFETCH(bool, save);
  QSettings settings;
  settings.setValue(QStringLiteral("DocumentEditor/Options/StandardToolBarDisplay"), false);
  settings.setValue(QStringLiteral("DocumentEditor/Options/RevisionHistoryDockWidgetArea"), 2);
  settings.sync();
  const QStringList before = storedOptions();

  DocumentEditorOptionsDialog dialog;
  DialogGroups groups(dialog);
  QVERIFY(!groups.check(0, 0)->isChecked());
  QVERIFY(groups.radio(4, 1)->isChecked());
  groups.buttons->button(QDialogButtonBox::Reset)->click();
  QVERIFY(groups.check(0, 0)->isChecked());
  QVERIFY(groups.radio(4, 0)->isChecked());
  QCOMPARE(storedOptions(), before);
  groups.buttons->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Cancel)->click();
  QCOMPARE(dialog.result(), int(save ? QDialog::Accepted : QDialog::Rejected));
  QCOMPARE(storedOptions(), save ? DefaultOptions : before);
}

void TestDocumentEditorView::optionsDialogBadArea() {
  QSettings().setValue(QStringLiteral("DocumentEditor/Options/IconToolBarArea"), 3);
  DocumentEditorOptionsDialog dialog;
  DialogGroups groups(dialog);
  QVERIFY(groups.radio(2, 2)->isChecked());
  groups.buttons->button(QDialogButtonBox::Save)->click();
  QCOMPARE(QSettings().value(QStringLiteral("DocumentEditor/Options/IconToolBarArea")).toInt(), 4);
}

// --- web pages -----------------------------------------------------------------------------------

void TestDocumentEditorView::urlSecurity_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("secure");
  QTest::addColumn<bool>("madeSecure");
  QTest::addColumn<bool>("changed");

  QTest::newRow("https") << "https://example.org/a" << true << true << false;
  QTest::newRow("HTTPS in capitals") << "HTTPS://example.org/" << true << true << false;
  QTest::newRow("http in capitals") << "HTTP://example.org/" << false << true << true;
  QTest::newRow("ftp") << "ftp://example.org/file" << false << true << true;
  QTest::newRow("empty") << "" << false << false << false;
}

void TestDocumentEditorView::urlSecurity() {
  QFETCH(QString, text);
  QFETCH(bool, secure);
  QFETCH(bool, madeSecure);
  QFETCH(bool, changed);

  Url url(text);
  QCOMPARE(url.isSecure(), secure);
  bool reported = !changed;
  QCOMPARE(url.toSecure(&reported), madeSecure);
  QCOMPARE(reported, changed);
  if (madeSecure)
    QVERIFY(url.toString().startsWith(QStringLiteral("https://")));
}

void TestDocumentEditorView::webPagesListed() {
  m_server->setHandler([](const DirectServer::Request &) {
    SelectDocumentWebpageReply pages;
    for (const char *address :
         {"https://b.example.org/", "http://plain.example.org/", "https://a.example.org/", "https://b.example.org/"}) {
      DocumentWebpage *row = pages.add_document_webpage();
      row->set_document_webpage_document_id(DocumentId);
      row->set_document_webpage_url(address);
      row->set_document_webpage_description(std::string("About ") + address);
    }
    DirectServer::Reply reply;
    reply.body = pages.SerializeAsString();
    return reply;
  });
  EditorWindow *window = newWindow(makeDocument(Me, All));
  window->show();
  UrlDockWidget *dock = window->urlDock();
  dock->toggleViewAction()->trigger();
  QVERIFY(!dock->isHidden());

  QCOMPARE(m_server->requests().size(), std::size_t(1));
  QCOMPARE(m_server->requests().at(0).majorOpcode, int(common::SelectDocumentWebpage));
  SelectDocumentWebpageRequest request;
  QVERIFY(request.ParseFromString(m_server->requests().at(0).body));
  QCOMPARE(request.table_name(0), std::string("vorn_document_webpage"));
  QCOMPARE(request.document_webpage_columns().document_webpage_url(), std::string("document_webpage_url"));
  QCOMPARE(request.sql_clauses().where_clause(0), std::string("document_webpage_document_id = 42"));

  QListWidget *list = dock->urlListWidget();
  QCOMPARE(texts(list),
           QStringList({QStringLiteral("https://a.example.org/"), QStringLiteral("https://b.example.org/")}));
  QCOMPARE(list->item(0)->statusTip(), QStringLiteral("About https://a.example.org/"));

  // Hiding and showing again lists anew without doubling what is listed.
  dock->toggleViewAction()->trigger();
  dock->toggleViewAction()->trigger();
  QCOMPARE(m_server->requests().size(), std::size_t(2));
  QCOMPARE(list->count(), 2);

  // Clicking shows the description; the description label keeps it.
  QLabel *label = dock->findChild<QLabel *>(QStringLiteral("DescriptionLabel"));
  QVERIFY(label != nullptr);
  emit list->itemClicked(list->item(1));
  QCOMPARE(label->text(), QStringLiteral("About https://b.example.org/"));
  // An item without a description leaves the label as it was.
  dock->addUrl(Url(QStringLiteral("https://c.example.org/")));
  emit list->itemClicked(list->findItems(QStringLiteral("https://c.example.org/"), Qt::MatchExactly).at(0));
  QCOMPARE(label->text(), QStringLiteral("About https://b.example.org/"));
}

void TestDocumentEditorView::webPageRequests() {
  EditorWindow *window = newWindow(makeDocument(Me, All));
  UrlDockWidget *dock = window->urlDock();
  QListWidget *list = dock->urlListWidget();

  // Adding through the dialog: an insert and one item, twice the same address gives one item.
  for (int round = 0; round < 2; ++round) {
    Prompter::setNextDialog([](QDialog &dialog) {
      const QList<QLineEdit *> lines = dialog.findChildren<QLineEdit *>();
      lines.at(0)->setText(QStringLiteral("https://example.org/page"));
      lines.at(1)->setText(QStringLiteral("The page"));
      return int(QDialog::Accepted);
    });
    window->urlButton("AddButton")->click();
  }
  QCOMPARE(m_sent.size(), std::size_t(2));
  QCOMPARE(list->count(), 1);
  InsertDocumentWebpageRequest insert;
  QCOMPARE(m_sent[0].major, common::InsertDocumentWebpage);
  QVERIFY(insert.ParseFromString(m_sent[0].request));
  QCOMPARE(insert.document_webpage().document_webpage_document_id(), DocumentId);
  QCOMPARE(insert.document_webpage().document_webpage_url(), std::string("https://example.org/page"));
  QCOMPARE(insert.document_webpage().document_webpage_description(), std::string("The page"));
  QVERIFY(!insert.document_webpage().has_document_webpage_properties());

  // Opening the selected page.
  m_sent.clear();
  list->item(0)->setSelected(true);
  window->urlButton("LoadButton")->click();
  QCOMPARE(m_sent.size(), std::size_t(1));
  QCOMPARE(m_sent[0].major, common::OpenUrl);
  QCOMPARE(m_sent[0].request, std::string("https://example.org/page"));
  // An address that is not https is never opened or inserted.
  m_sent.clear();
  const Url plain(QStringLiteral("http://x.org/"));
  for (const char *slot : {"loadUrl", "newUrl"})
    QVERIFY(QMetaObject::invokeMethod(window, slot, Qt::DirectConnection, Q_ARG(Url, plain)));
  QVERIFY(m_sent.empty());

  // Removing two selected pages: two deletes, no question.
  dock->addUrl(Url(QStringLiteral("https://example.org/other")));
  QCOMPARE(list->count(), 2);
  list->selectAll();
  window->urlButton("RemoveButton")->click();
  QCOMPARE(list->count(), 0);
  QCOMPARE(m_sent.size(), std::size_t(2));
  for (const Sent &sent : m_sent) {
    QCOMPARE(sent.major, common::DeleteDocumentWebpage);
    DeleteDocumentWebpageRequest remove;
    QVERIFY(remove.ParseFromString(sent.request));
    QCOMPARE(remove.document_webpage().document_webpage_document_id(), DocumentId);
  }
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    QCOMPARE(prompt.kind, Prompter::Kind::Dialog);
}

void TestDocumentEditorView::webPageDrops_data() {
  QTest::addColumn<std::uint32_t>("bits");
  QTest::addColumn<QStringList>("addresses");
  QTest::addColumn<bool>("accepted");
  QTest::addColumn<int>("inserts");

  const QStringList three = {QStringLiteral("https://one.example.org/"), QStringLiteral("https://two.example.org/"),
                             QStringLiteral("https://three.example.org/")};
  QStringList withPlain = three;
  withPlain[1] = QStringLiteral("http://two.example.org/");
  QTest::newRow("three https") << std::uint32_t(All) << three << true << 3;
  QTest::newRow("one http among three") << std::uint32_t(All) << withPlain << false << 0;
  QTest::newRow("without update") << std::uint32_t(View) << three << false << 0;
}

void TestDocumentEditorView::webPageDrops() {
  QFETCH(std::uint32_t, bits);
  QFETCH(QStringList, addresses);
  QFETCH(bool, accepted);
  QFETCH(int, inserts);

  EditorWindow *window = newWindow(makeDocument(Me, bits));
  UrlDockWidget *dock = window->urlDock();
  QMimeData data;
  QList<QUrl> urls;
  for (const QString &address : addresses)
    urls << QUrl(address);
  data.setUrls(urls);

  QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  enter.ignore();
  QApplication::sendEvent(dock, &enter);
  QCOMPARE(enter.isAccepted(), accepted);
  if (!accepted)
    return;
  QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(dock, &drop);
  QCOMPARE(int(m_sent.size()), inserts);
  QCOMPARE(dock->urlListWidget()->count(), inserts);
  InsertDocumentWebpageRequest first;
  QVERIFY(first.ParseFromString(m_sent[0].request));
  QCOMPARE(first.document_webpage().document_webpage_url(), addresses.at(0).toStdString());
}

void TestDocumentEditorView::editDescription_data() {
  QTest::addColumn<QString>("description");
  QTest::addColumn<int>("result");
  QTest::addColumn<bool>("taken");

  QTest::newRow("255 characters") << QString(255, QLatin1Char('d')) << int(QDialog::Accepted) << true;
  QTest::newRow("256 characters") << QString(256, QLatin1Char('d')) << int(QDialog::Accepted) << false;
  QTest::newRow("empty") << QString() << int(QDialog::Accepted) << false;
  QTest::newRow("cancelled") << QStringLiteral("New") << int(QDialog::Rejected) << false;
}

void TestDocumentEditorView::editDescription() {
  QFETCH(QString, description);
  QFETCH(int, result);
  QFETCH(bool, taken);

  EditorWindow *window = newWindow(makeDocument(Me, All));
  UrlDockWidget *dock = window->urlDock();
  Url page(QStringLiteral("https://example.org/page"));
  page.setDescription(QStringLiteral("Old"));
  dock->addUrl(page);
  QListWidget *list = dock->urlListWidget();
  list->item(0)->setSelected(true);

  QString title;
  QString prefilled;
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *input = qobject_cast<QInputDialog *>(&dialog);
    title = dialog.windowTitle();
    prefilled = input->textValue();
    input->setTextValue(description);
    return result;
  });
  window->urlButton("EditButton")->click();
  QCOMPARE(title, QStringLiteral("Edit URL Description [https://example.org/page]"));
  QCOMPARE(prefilled, QStringLiteral("Old"));
  QCOMPARE(list->item(0)->statusTip(), taken ? description : QStringLiteral("Old"));
  QCOMPARE(m_sent.size(), std::size_t(taken ? 1 : 0));
  if (taken) {
    UpdateDocumentWebpageRequest update;
    QCOMPARE(m_sent[0].major, common::UpdateDocumentWebpage);
    QVERIFY(update.ParseFromString(m_sent[0].request));
    QCOMPARE(update.document_webpage().document_webpage_description(), description.toStdString());
    QCOMPARE(update.document_webpage().document_webpage_url(), std::string("https://example.org/page"));
  }
}

void TestDocumentEditorView::webPageRefusals_data() {
  QTest::addColumn<QString>("change");
  QTest::addColumn<QString>("warning");

  QTest::newRow("adding") << "add"
                          << "The web page has not been attached: database execute statement error.";
  QTest::newRow("dropping") << "drop"
                            << "The web page has not been attached: database execute statement error.";
  QTest::newRow("editing") << "edit"
                           << "The web page's description has not been changed: database execute statement error.";
  QTest::newRow("removing") << "remove"
                            << "The web page has not been removed: database execute statement error.";
}

// The list shows what the server holds: a refused change leaves it as it was and says why.
void TestDocumentEditorView::webPageRefusals() {
  QFETCH(QString, change);
  QFETCH(QString, warning);

  m_webpageErcode = common::DatabaseExecuteStatementEr;
  EditorWindow *window = newWindow(makeDocument(Me, All));
  UrlDockWidget *dock = window->urlDock();
  Url page(QStringLiteral("https://example.org/page"));
  page.setDescription(QStringLiteral("Old"));
  dock->addUrl(page);
  QListWidget *list = dock->urlListWidget();
  list->item(0)->setSelected(true);
  const QLabel *label = dock->findChild<QLabel *>(QStringLiteral("DescriptionLabel"));
  const QString labelBefore = label->text();

  if (change == QLatin1String("add")) {
    Prompter::setNextDialog([](QDialog &dialog) {
      const QList<QLineEdit *> lines = dialog.findChildren<QLineEdit *>();
      lines.at(0)->setText(QStringLiteral("https://example.org/new"));
      lines.at(1)->setText(QStringLiteral("New"));
      return int(QDialog::Accepted);
    });
    window->urlButton("AddButton")->click();
  } else if (change == QLatin1String("drop")) {
    QMimeData data;
    data.setUrls({QUrl(QStringLiteral("https://example.org/new"))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dock, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(dock, &drop);
  } else if (change == QLatin1String("edit")) {
    Prompter::setNextDialog([](QDialog &dialog) {
      qobject_cast<QInputDialog *>(&dialog)->setTextValue(QStringLiteral("New"));
      return int(QDialog::Accepted);
    });
    window->urlButton("EditButton")->click();
  } else {
    window->urlButton("RemoveButton")->click();
  }

  QCOMPARE(m_sent.size(), std::size_t{1});
  QCOMPARE(texts(list), QStringList(QStringLiteral("https://example.org/page")));
  QCOMPARE(list->item(0)->statusTip(), QStringLiteral("Old"));
  QCOMPARE(label->text(), labelBefore);
  QCOMPARE(warningTexts(), QStringList(warning));
}

void TestDocumentEditorView::outsideTextShownAsTyped_data() {
  QTest::addColumn<QString>("place");
  QTest::newRow("the close question naming the document") << "close";
  QTest::newRow("a web page's description written by a key holder") << "listed";
  QTest::newRow("a web page's description as typed here") << "edited";
}

void TestDocumentEditorView::outsideTextShownAsTyped() {
  QFETCH(QString, place);
  Document record = makeDocument(Me, All);
  record.set_document_name(HostileText.toStdString());
  EditorWindow *window = newWindow(record);
  if (place == QLatin1String("close")) {
    edit(window);
    Prompter::setNextAnswer(QMessageBox::Cancel);
    QVERIFY(!window->close());
    QCOMPARE(Prompter::prompts().size(), 1);
    const Prompter::Prompt asked = Prompter::prompts().first();
    QCOMPARE(shownText(asked.text, asked.textFormat),
             QStringLiteral("Do you want to save changes you made to %1?").arg(HostileText));
    return;
  }
  UrlDockWidget *dock = window->urlDock();
  Url page(QStringLiteral("https://example.org/page"));
  page.setDescription(place == QLatin1String("listed") ? HostileText : QStringLiteral("Old"));
  dock->addUrl(page);
  QListWidget *list = dock->urlListWidget();
  list->item(0)->setSelected(true);
  if (place == QLatin1String("listed")) {
    emit list->itemClicked(list->item(0));
  } else {
    Prompter::setNextDialog([](QDialog &dialog) {
      qobject_cast<QInputDialog *>(&dialog)->setTextValue(HostileText);
      return int(QDialog::Accepted);
    });
    window->urlButton("EditButton")->click();
  }
  const QLabel *label = dock->findChild<QLabel *>(QStringLiteral("DescriptionLabel"));
  QVERIFY(label != nullptr);
  QCOMPARE(shownText(label), HostileText);
}

void TestDocumentEditorView::setButtonEnabledRange() {
  UrlDockWidget dock;
  const QList<QToolButton *> buttons = dock.findChildren<QToolButton *>();
  dock.setButtonEnabled(UrlDockWidget::AllButtons, false);
  QTest::ignoreMessage(QtWarningMsg, "UrlDockWidget::setButtonEnabled: bad button");
  dock.setButtonEnabled(6, true);
  for (QToolButton *button : buttons)
    if (!button->objectName().isEmpty())
      QVERIFY(!button->isEnabled());
  dock.setButtonEnabled(UrlDockWidget::CloseButton, true);
  QVERIFY(dock.findChild<QToolButton *>(QStringLiteral("CloseButton"))->isEnabled());
  QVERIFY(!dock.findChild<QToolButton *>(QStringLiteral("LoadButton"))->isEnabled());
}

namespace {

class ProbeButton : public UrlToolButton {
public:
  using UrlToolButton::shouldStartDrag;
};

}  // namespace

void TestDocumentEditorView::toolButtonDragCondition_data() {
  QTest::addColumn<QString>("address");
  QTest::addColumn<bool>("leftHeld");
  QTest::addColumn<int>("distance");
  QTest::addColumn<bool>("starts");

  const int far = QApplication::startDragDistance() + 1;
  QTest::newRow("https, far enough") << "https://example.org/" << true << far << true;
  QTest::newRow("no address") << "" << true << far << false;
  QTest::newRow("http") << "http://example.org/" << true << far << false;
  QTest::newRow("too short a move") << "https://example.org/" << true << QApplication::startDragDistance() << false;
  QTest::newRow("button not held") << "https://example.org/" << false << far << false;
}

void TestDocumentEditorView::toolButtonDragCondition() {
  QFETCH(QString, address);
  QFETCH(bool, leftHeld);
  QFETCH(int, distance);
  QFETCH(bool, starts);

  ProbeButton button;
  button.setUrl(QUrl(address));
  QCOMPARE(button.shouldStartDrag(leftHeld ? Qt::LeftButton : Qt::NoButton, QPoint(distance, 0)), starts);
}

QTEST_MAIN(TestDocumentEditorView)
#include "tst_documenteditorview.moc"
