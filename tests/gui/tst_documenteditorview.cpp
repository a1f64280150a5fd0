// The document editor window itself: permission gating of its editor, actions, tool bars and
// docks; saving with its reply and the size limit; the close question; the audit requests of
// the clipboard, export and print; the session countdown on a fixed clock; a body past a budget
// of the whole body, shown simplified and told so. Requests the window sends are caught on
// deliverRequest and a save is answered at once, as the bus does.

#include "documenteditortestsupport.h"
#include "longrunbodies.h"

#include "core/clock.h"
#include "gui/body/bodybounds.h"
#include "gui/lib/prompter.h"
#include "gui/lib/settings.h"
#include "gui/lib/sqldatetimereader.h"
#include "gui/widgets/textdocument.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "network/serverrequest.h"
#include "tests/testsupport/watchdog.h"

#include "logeventcopydocumenttoclipboardrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "updatedocumentrequest.pb.h"

#include <boost/date_time/posix_time/posix_time.hpp>

#include <map>

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolBar>
#include <QtTest>

using namespace editortest;

class TestDocumentEditorView : public DocumentEditorTest {
  Q_OBJECT

private slots:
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
  void lostReply_data();
  void lostReply();
  void updateFromElsewhereKeepsTheMark();
  void editedBodyIsSavedAsItCame_data();
  void editedBodyIsSavedAsItCame();
  void simplifiedBody_data();
  void simplifiedBody();
  void sizeLimit_data();
  void sizeLimit();
  void closeQuestion_data();
  void closeQuestion();
  void countdown_data();
  void countdown();
  void sessionEndCloses_data();
  void sessionEndCloses();
  void sessionEndsUnderTheCloseQuestion_data();
  void sessionEndsUnderTheCloseQuestion();
  void barsShowWhatMattersAtOpeningSize_data();
  void barsShowWhatMattersAtOpeningSize();
  void bodyPastABudget_data();
  void bodyPastABudget();
  void simplifiedBodyKeepsItsText_data();
  void simplifiedBodyKeepsItsText();
  void charactersOfSignsSavedAsTheyCameIn_data();
  void charactersOfSignsSavedAsTheyCameIn();
};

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
  // The body alone: the name another window may have changed since is never sent back.
  QVERIFY(!request.document().has_document_name());
  QVERIFY(!request.document().has_document_security_descriptor());
  const QString body = QString::fromUtf8(request.document().document_body().c_str());
  QVERIFY(body.contains(QStringLiteral("charset=utf-8")));
  QVERIFY(body.contains(QStringLiteral("First draft \u00e9 second")));
  // The stored record keeps the body it was opened with.
  QCOMPARE(window->document().document_body(), std::string(Body));
}

// What the server holds when the reply to a save is lost, as the window reads it back.
enum StoredAfterLoss { BodyArrived, EarlierBody, FirstBody, ServerGone, ReadRefused };

void TestDocumentEditorView::lostReply_data() {
  QTest::addColumn<int>("stored");
  QTest::addColumn<bool>("closing");  // the save of the close question rather than Save
  QTest::addColumn<bool>("marked");   // the body still marked unsaved afterwards
  QTest::addColumn<QString>("warning");
  QTest::addColumn<QString>("status");

  const QString none;
  const QString saved = QStringLiteral(
      "Saved: the server's reply was lost, and reading the document back shows the server holds the body as saved.");
  QTest::newRow("body arrived") << int(BodyArrived) << false << false << none << saved;
  QTest::newRow("body arrived, closing") << int(BodyArrived) << true << false << none << none;
  QTest::newRow("earlier body held")
      << int(EarlierBody) << false << true
      << "The document has not been saved: no reply was received from the server, which still holds the body "
         "saved on %date."
      << none;
  QTest::newRow("never saved before")
      << int(FirstBody) << false << true
      << "The document has not been saved: no reply was received from the server, which still holds the document "
         "as it was created."
      << none;
  QTest::newRow("earlier body held, closing")
      << int(EarlierBody) << true << true
      << "The document has not been saved: no reply was received from the server, which still holds the body "
         "saved on %date."
      << none;
  QTest::newRow("server gone before the read")
      << int(ServerGone) << false << true
      << "The document may have been saved: no reply was received from the server, and reading the document back "
         "failed: no reply was received from the server. Your changes stay on the screen, marked as unsaved; saving "
         "them again is safe."
      << none;
  QTest::newRow("read refused")
      << int(ReadRefused) << false << true
      << "The document may have been saved: no reply was received from the server, and reading the document back "
         "failed: database execute statement error. Your changes stay on the screen, marked as unsaved; saving them "
         "again is safe."
      << none;
}

// A save whose reply is lost is never told as refused: the window reads the body back and
// says what the server holds, and a body the server has loses its mark.
void TestDocumentEditorView::lostReply() {
  QFETCH(int, stored);
  QFETCH(bool, closing);
  QFETCH(bool, marked);
  QFETCH(QString, warning);
  QFETCH(QString, status);

  const std::string earlierDate = "2026-06-16 09:30:00.000000000000";
  const SqlDateTimeReader dates;
  warning.replace(
      QLatin1String("%date"),
      dates.toLocal(dates.read(earlierDate)).toString(QCoreApplication::translate("QApplication", "QDateTimeFormat")));
  m_saveErcode = common::ServiceOutcomeUnknownEr;
  m_server->setHandler([this, stored, earlierDate](const DirectServer::Request &request) {
    DirectServer::Reply reply;
    if (request.majorOpcode != common::SelectDocument)
      return reply;
    if (stored == ReadRefused) {
      reply.majorErcode = common::DatabaseExecuteStatementEr;
      return reply;
    }
    UpdateDocumentRequest sent;
    sent.ParseFromString(m_sent.back().request);
    SelectDocumentReply held;
    Document *row = held.add_document();
    row->set_document_id(DocumentId);
    row->set_document_body(stored == BodyArrived ? sent.document().document_body() : std::string(Body));
    row->set_document_modification_date(stored == FirstBody ? "1753-01-01 00:00:00.000000000000" : earlierDate);
    reply.body = held.SerializeAsString();
    return reply;
  });
  m_server->setRefuseConnections(stored == ServerGone);

  EditorWindow *window = newWindow(makeDocument(Me, All));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->show();
  edit(window, QStringLiteral(" second"));
  if (closing) {
    Prompter::setNextAnswer(QMessageBox::Save);
    QCOMPARE(window->close(), !marked);
  } else {
    window->save()->trigger();
  }

  // One save went out, and the read after it, unless the server could not be reached.
  QCOMPARE(m_sent.size(), std::size_t(1));
  QCOMPARE(m_server->requests().size(), std::size_t(stored == ServerGone ? 0 : 1));
  if (stored != ServerGone) {
    SelectDocumentRequest read;
    QVERIFY(read.ParseFromString(m_server->requests().at(0).body));
    QCOMPARE(read.sql_clauses().where_clause(0), std::string("document_id = 42"));
  }
  QCOMPARE(window->editorWidget()->document()->isModified(), marked);
  QCOMPARE(window->windowTitle(),
           marked ? QStringLiteral("Plan* [docs.example.org]") : QStringLiteral("Plan [docs.example.org]"));
  QCOMPARE(window->isVisible(), !(closing && !marked));
  QCOMPARE(warningTexts(), warning.isEmpty() ? QStringList() : QStringList(warning));
  QCOMPARE(window->statusBar()->currentMessage(), status);
  // What was typed stays on the screen.
  QVERIFY(window->editorWidget()->toPlainText().endsWith(QStringLiteral(" second")));

  // Saving again after an unknown outcome is safe: the same body, no second record.
  if (marked && !closing) {
    m_saveErcode = common::NoEr;
    window->save()->trigger();
    QCOMPARE(m_sent.size(), std::size_t(2));
    QCOMPARE(m_sent[1].request, m_sent[0].request);
    QVERIFY(!window->editorWidget()->document()->isModified());
  }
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

void TestDocumentEditorView::editedBodyIsSavedAsItCame_data() {
  QTest::addColumn<QString>("html");
  for (const longrunbodies::Body &body : longrunbodies::bodies())
    QTest::newRow(body.name) << body.html;
}

// A body the bounds broke up for the layout (long runs, a long paragraph), edited elsewhere and
// saved, is stored as the editor stores the body itself with that edit: none of the bounds'
// breaks, no paragraph split, not a byte else.
void TestDocumentEditorView::editedBodyIsSavedAsItCame() {
  QFETCH(QString, html);
  Document document = makeDocument(Me, All);
  document.set_document_body(html.toStdString());
  EditorWindow *window = newWindow(document);
  QVERIFY(window->findChild<SimplifiedBodyNotice *>() == nullptr ||
          !window->findChild<SimplifiedBodyNotice *>()->isSimplified());
  edit(window);
  window->save()->trigger();

  QCOMPARE(m_sent.size(), std::size_t(1));
  UpdateDocumentRequest request;
  QVERIFY(request.ParseFromString(m_sent[0].request));
  TextDocument expected;
  expected.setHtml(html);
  QTextCursor cursor(&expected);
  cursor.movePosition(QTextCursor::End);
  cursor.insertText(QStringLiteral(" more"));
  QCOMPARE(QString::fromStdString(request.document().document_body()), expected.toHtml(QByteArrayLiteral("utf-8")));
  QVERIFY(Prompter::prompts().isEmpty());
  QVERIFY(!window->editorWidget()->document()->isModified());
}

void TestDocumentEditorView::simplifiedBody_data() {
  QTest::addColumn<QString>("html");
  QTest::addColumn<bool>("simplified");
  QTest::addColumn<bool>("edited");
  QTest::addColumn<int>("answer");  // to the question before saving
  QTest::addColumn<bool>("sent");
  const QString tables = QStringLiteral("<p>Deep</p>") + longrunbodies::repeated(QStringLiteral("<table><tr><td>cell"),
                                                                                 BodyBounds::MaximumTableDepth + 1);
  const QString picture = QStringLiteral("<p>x<img src=\"data:image/png;base64,iVBORw0KGgo=\"></p>");
  QTest::newRow("tables past the bound, saved") << tables << true << true << int(QMessageBox::Save) << true;
  QTest::newRow("tables past the bound, not saved") << tables << true << true << int(QMessageBox::Cancel) << false;
  QTest::newRow("a refused picture, saved") << picture << true << true << int(QMessageBox::Save) << true;
  QTest::newRow("not edited") << tables << true << false << int(QMessageBox::Save) << false;
  QTest::newRow("long runs only") << longrunbodies::bodies().front().html << false << true << int(QMessageBox::Cancel)
                                  << true;
}

// A body the editor can only show simplified (structure past a bound) is said to be so when the
// window opens, and Save asks before it stores the simplified form; once the server holds it
// the body is the one shown. A body the user did not edit is never stored.
void TestDocumentEditorView::simplifiedBody() {
  QFETCH(QString, html);
  QFETCH(bool, simplified);
  QFETCH(bool, edited);
  QFETCH(int, answer);
  QFETCH(bool, sent);
  Document document = makeDocument(Me, All);
  document.set_document_body(html.toStdString());
  EditorWindow *window = newWindow(document);
  const auto noticeShown = [window] {
    const auto *notice = window->findChild<SimplifiedBodyNotice *>();
    return notice != nullptr && !notice->isHidden() && !notice->text().isEmpty();
  };
  QCOMPARE(noticeShown(), simplified);
  if (edited)
    edit(window);
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  window->save()->trigger();

  const QList<Prompter::Prompt> asked = Prompter::prompts();
  QCOMPARE(asked.size(), simplified && edited ? 1 : 0);
  if (!asked.isEmpty()) {
    QCOMPARE(asked.at(0).kind, Prompter::Kind::Question);
    QCOMPARE(asked.at(0).title, QStringLiteral("Plan* [docs.example.org]"));
    QCOMPARE(asked.at(0).buttons, QMessageBox::Save | QMessageBox::Cancel);
  }
  QCOMPARE(m_sent.size(), std::size_t(sent ? 1 : 0));
  QCOMPARE(window->editorWidget()->document()->isModified(), edited && !sent);
  QCOMPARE(noticeShown(), simplified && !sent);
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
  QCOMPARE(Prompter::prompts().at(0).window, static_cast<const QWidget *>(window));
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

void TestDocumentEditorView::sessionEndsUnderTheCloseQuestion_data() {
  QTest::addColumn<int>("tooLate");   // the answer to the user's question, given after the end
  QTest::addColumn<int>("atTheEnd");  // the answer to the session end's question; 0: none
  QTest::addColumn<bool>("saveSent");

  QTest::newRow("save too late, then discard") << int(QMessageBox::Save) << int(QMessageBox::Discard) << false;
  QTest::newRow("cancel too late, no answer") << int(QMessageBox::Cancel) << 0 << false;
  QTest::newRow("cancel too late, then save") << int(QMessageBox::Cancel) << int(QMessageBox::Save) << true;
}

// The user's Close asks whether to save, and the session ends while the question waits: the
// question ends with the session, and the window closes as at any session end, asking Save or
// Discard with the body out of sight. The late answer to the first question counts for nothing.
void TestDocumentEditorView::sessionEndsUnderTheCloseQuestion() {
  QFETCH(int, tooLate);
  QFETCH(int, atTheEnd);
  QFETCH(bool, saveSent);

  EditorWindow *window = newWindow(makeDocument(Someone, All, 110));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  window->show();
  edit(window);
  bool ticked = false;
  Prompter::setNextAnswer(QMessageBox::StandardButton(tooLate), [&] {
    Clock::setFixedTime(fixedNow() + boost::posix_time::seconds(60));
    window->receiveEvent(common::ClockTick);
    ticked = true;
  });
  if (atTheEnd != 0)
    Prompter::setNextAnswer(QMessageBox::StandardButton(atTheEnd));
  window->close();

  QVERIFY(ticked);
  QVERIFY(!window->isVisible());
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 2);
  QCOMPARE(prompts.at(0).buttons, QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
  QCOMPARE(prompts.at(1).buttons, QMessageBox::Save | QMessageBox::Discard);
  QCOMPARE(prompts.at(1).text, QStringLiteral("Do you want to save changes you made to Plan?"));
  QVERIFY(window->editorWidget()->isHidden());
  QCOMPARE(m_sent.size(), std::size_t(saveSent ? 1 : 0));
  if (saveSent) {
    QCOMPARE(m_sent[0].major, common::UpdateDocument);
    QCOMPARE(m_sent[0].minor, common::SaveOnClose);
  }

  // Ended for good: a later tick asks nothing and sends nothing.
  window->show();
  window->receiveEvent(common::ClockTick);
  QCOMPARE(Prompter::prompts().size(), 2);
  QCOMPARE(m_sent.size(), std::size_t(saveSent ? 1 : 0));
}

// --- the size it opens at ----------------------------------------------------------------------

// At the size the window opens at, with the bars as the options place them first, the standard
// bar and the formatting bar's font, size and style controls stand whole on their bars; what
// a bar cannot show stays reachable through its extension button.
void TestDocumentEditorView::barsShowWhatMattersAtOpeningSize_data() {
  QTest::addColumn<QString>("control");
  for (const char *control : {"save", "print", "undo", "cut", "copy", "paste", "bold", "font name", "font size"})
    QTest::newRow(control) << QString::fromLatin1(control);
}

void TestDocumentEditorView::barsShowWhatMattersAtOpeningSize() {
  QFETCH(QString, control);
  EditorWindow *window = newWindow(makeDocument(Me, All));
  window->show();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QCOMPARE(window->size(), QSize(Settings::DefaultWidth, Settings::DefaultHeight));

  const std::map<QString, QAction *> actions = {
      {QStringLiteral("save"), window->save()}, {QStringLiteral("print"), window->printAction()},
      {QStringLiteral("undo"), window->undo()}, {QStringLiteral("cut"), window->cut()},
      {QStringLiteral("copy"), window->copy()}, {QStringLiteral("paste"), window->paste()},
      {QStringLiteral("bold"), window->bold()}};
  QWidget *shown = nullptr;
  if (control == QLatin1String("font name"))
    shown = window->fontBox();
  else if (control == QLatin1String("font size"))
    shown = window->formattingBar()->findChild<QComboBox *>(QStringLiteral("FontSize"));
  else {
    QAction *action = actions.at(control);
    for (QToolBar *bar : {window->standardBar(), window->formattingBar()}) {
      if (QWidget *button = bar->widgetForAction(action); button != nullptr)
        shown = button;
    }
  }
  QVERIFY(shown != nullptr);
  QVERIFY(shown->isVisible());
  auto *bar = qobject_cast<QToolBar *>(shown->parentWidget());
  QVERIFY(bar != nullptr);
  QVERIFY(bar->isVisible());
  // Whole on its bar, and the bar whole in the window.
  QVERIFY2(bar->rect().contains(QRect(shown->pos(), shown->size())), qPrintable(control));
  QVERIFY2(window->rect().contains(QRect(bar->mapTo(window, QPoint(0, 0)), bar->size())), qPrintable(control));
}

// --- a body past a budget of the whole body ---------------------------------------------------

void TestDocumentEditorView::bodyPastABudget_data() {
  QTest::addColumn<QString>("body");
  QTest::addColumn<QString>("text");
  QTest::addColumn<bool>("simplified");
  QString pictures;
  for (int picture = 0; picture < 10; ++picture)
    pictures += QStringLiteral("<p>p<img src=\"pictures:tall.png\" height=\"100000\"></p>");
  QTest::newRow("ten pictures 100,000 pixels tall") << pictures << QString(10, QLatin1Char('p')) << true;
  QTest::newRow("as saved") << QString::fromUtf8(Body) << QStringLiteral("Firstdraft\u00e9") << false;
}

// A body past a budget of the whole body opens simplified, every character of its text shown,
// the window says so in its status bar, and it is exported to a PDF file to the end; a body
// within the budgets opens as it is, and nothing is said.
void TestDocumentEditorView::bodyPastABudget() {
  QFETCH(QString, body);
  QFETCH(QString, text);
  QFETCH(bool, simplified);
  Document document = makeDocument(Me, All);
  document.set_document_body(body.toStdString());
  EditorWindow *window = newWindow(document);
  const auto *notice = window->findChild<SimplifiedBodyNotice *>();
  QVERIFY(notice != nullptr);
  QVERIFY(window->statusBar()->isAncestorOf(notice));
  QCOMPARE(notice->isVisibleTo(window), simplified);
  QCOMPARE(window->isBodySimplified(), simplified);
  QCOMPARE(window->editorWidget()->toPlainText().remove(QRegularExpression(QStringLiteral("[\\s\\x{fffc}]"))), text);

  const QTemporaryDir folder;
  const QString path = folder.filePath(QStringLiteral("body.pdf"));
  Prompter::setNextFileName(path);
  {
    const Watchdog watchdog("exporting the document to a PDF file", 60);
    window->exportPdf()->trigger();
  }
  QVERIFY(QFileInfo(path).size() > 0);
}

void TestDocumentEditorView::simplifiedBodyKeepsItsText_data() {
  QTest::addColumn<QString>("body");
  QTest::addColumn<QString>("text");   // as the toolkit's reader makes it of the body
  QTest::addColumn<bool>("exported");  // to a text file, else copied whole
  const auto repeated = longrunbodies::repeated;
  const auto lines = [&repeated](const QString &line, int count) {
    return repeated(line + QLatin1Char('\n'), count).chopped(1);
  };
  QString tables;
  for (int level = 0; level < 5; ++level)
    tables += QStringLiteral("<table border=1><tr><td>w%1 ").arg(level);
  tables += repeated(QStringLiteral("</td></tr></table>"), 5);
  const QChar picture(QChar::ObjectReplacementCharacter);
  // Lines past those a plain form shows as lines, each holding every character the signs of joined
  // lines are chosen from but the last ones of the private use area, and a tab.
  QString signLines = QStringLiteral("<style>*{margin:1000px} p{white-space:pre-wrap}</style>");
  QString signText;
  for (int line = 0; line < 3000; ++line) {
    const QString text = QStringLiteral("line %1 \u00b6\u21b5\u2192\u21e5\u2060\u2063\u2064\ue000\tend").arg(line);
    signLines += QStringLiteral("<p>") + text + QStringLiteral("</p>");
    signText += (line > 0 ? QStringLiteral("\n") : QString()) + text;
  }
  const std::tuple<const char *, QString, QString> bodies[] = {
      {"3,000 lines holding the characters of the signs of joined lines", signLines, signText},
      {"9,000 paragraphs with margins",
       QStringLiteral("<style>*{margin:1000px}</style>") + repeated(QStringLiteral("<p>x</p>"), 9000),
       lines(QStringLiteral("x"), 9000)},
      {"84 paragraphs of a picture each",
       repeated(QStringLiteral("<p><img src=\"pictures:tall.png\" height=\"100000\"></p>"), 84), lines(picture, 84)},
      {"a list of 20,000 items",
       QStringLiteral("<ul>") + repeated(QStringLiteral("<li>item</li>"), 20000) + QStringLiteral("</ul>"),
       lines(QStringLiteral("item"), 20000)},
      // Each cell begins a paragraph, and each table's end does.
      {"5 tables in one another", tables, QStringLiteral("\nw0 \nw1 \nw2 \nw3 \nw4 \n\n\n\n\n")},
      {"an e with 100 combining accents", QStringLiteral("<p>e") + QString(100, QChar(0x301)) + QStringLiteral("</p>"),
       QStringLiteral("e") + QString(100, QChar(0x301))},
  };
  for (const auto &[name, body, text] : bodies) {
    QTest::addRow("%s, copied", name) << body << text << false;
    QTest::addRow("%s, exported", name) << body << text << true;
  }
}

// A body shown simplified keeps its text: copied whole, or exported to a text file, it gives the
// text the body itself has, every character and every line of it (but the places of its pictures:
// the plain form holds no pictures).
void TestDocumentEditorView::simplifiedBodyKeepsItsText() {
  QFETCH(QString, body);
  QFETCH(QString, text);
  QFETCH(bool, exported);
  // The text is what the toolkit's reader makes of the body (asked where it answers at once: it
  // numbers a list's items again for each one it reads).
  if (body.size() < 10000) {
    TextDocument own;
    own.setHtml(body);
    QCOMPARE(own.toPlainText(), text);
  }
  Document document = makeDocument(Me, All);
  document.set_document_body(body.toStdString());
  EditorWindow *window = newWindow(document);
  QVERIFY(window->isBodySimplified());

  QString given;
  const QTemporaryDir folder;
  if (exported) {
    const QString path = folder.filePath(QStringLiteral("body.txt"));
    Prompter::setNextFileName(path);
    window->exportText()->trigger();
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    given = QString::fromUtf8(file.readAll());
  } else {
    window->selectAll()->trigger();
    window->copy()->trigger();
    given = QApplication::clipboard()->text();
  }
  text.remove(QChar(QChar::ObjectReplacementCharacter));
  QCOMPARE(given.count(QLatin1Char('\n')), text.count(QLatin1Char('\n')));
  QCOMPARE(given, text);
}

void TestDocumentEditorView::charactersOfSignsSavedAsTheyCameIn_data() {
  QTest::addColumn<bool>("typed");  // else pasted
  QTest::addColumn<QString>("characters");
  QTest::newRow("typed") << true << QStringLiteral("\u21b5 TYPED-A\u21b5B-\u00b6-C\u21e5D\u2192 END");
  QTest::newRow("pasted") << false << QStringLiteral("\u21b5 PASTED-\u00b6\u2192\u21e5\u2060\u2063\ue000\tEND");
}

// Characters that are signs of the joined lines of a simplified body (its line ends shown as
// return arrows and tabs as tab arrows, the body's lines holding pilcrows and right arrows),
// typed or pasted into them, are saved as the characters they are.
void TestDocumentEditorView::charactersOfSignsSavedAsTheyCameIn() {
  QFETCH(bool, typed);
  QFETCH(QString, characters);
  QString text;
  const QString body = longrunbodies::joinedLines(&text);
  text.chop(1);
  Document document = makeDocument(Me, All);
  document.set_document_body(body.toStdString());
  EditorWindow *window = newWindow(document);
  QVERIFY(window->isBodySimplified());
  DocumentEditor *editor = window->editorWidget();
  const QString line = QStringLiteral("line 2500 ");
  QTextCursor cursor = longrunbodies::endOfLine2500(*editor->document());
  QVERIFY(!cursor.isNull());
  QCOMPARE(editor->document()->characterAt(cursor.position()), QChar(0x21b5));
  editor->setTextCursor(cursor);
  if (typed) {
    for (const QChar c : characters) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
      QApplication::sendEvent(editor, &press);
    }
  } else {
    QApplication::clipboard()->setText(characters);
    window->paste()->trigger();
  }
  Prompter::setNextAnswer(QMessageBox::Save);
  window->save()->trigger();

  // The paste is audited first.
  QVERIFY(!m_sent.empty());
  QCOMPARE(m_sent.back().major, common::UpdateDocument);
  UpdateDocumentRequest request;
  QVERIFY(request.ParseFromString(m_sent.back().request));
  TextDocument saved;
  saved.setHtml(QString::fromStdString(request.document().document_body()));
  text.insert(text.indexOf(line) + line.size() + 7, characters);
  QCOMPARE(saved.toPlainText(), text);
}

QTEST_MAIN(TestDocumentEditorView)
#include "tst_documenteditorview.moc"
