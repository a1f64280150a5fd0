/*
 * Shows one document in an editor window and limits what the user can do to the permissions in its
 * security descriptor. Construction begins reading the body, sets up the docks, applies options
 * and permissions, and then starts the session countdown. A save leaves through saveDocument and
 * returns through processReply to saved, which clears the modified mark. Showing the revision dock
 * puts another document and a reduced descriptor in force; hiding it restores the body and its own
 * descriptor. If the reply to a save or web-page change is lost, the server is read directly to
 * find out what it holds.
 */
#include "documenteditorview.h"

#include "gui/dialog/directselect.h"
#include "dialog/documenteditoroptionsdialog.h"
#include "core/documentrequests.h"
#include "core/documentkeyreader.h"
#include "core/documentkeywriter.h"
#include "gui/body/bodybounds.h"
#include "gui/body/boundmarks.h"
#include "gui/lib/helpers.h"
#include "gui/lib/sharedicon.h"
#include "gui/lib/sqldatetimereader.h"
#include "gui/lib/prompter.h"
#include "network/registry.h"
#include "core/revisionrequests.h"
#include "core/securitydescriptorbits.h"
#include "network/serverrequest.h"
#include "sessionduration.h"
#include "gui/lib/settings.h"
#include "gui/body/bodyshowing.h"
#include "gui/widgets/simplifiedbodynotice.h"
#include "gui/widgets/textdocument.h"
#include "gui/widgets/textpanewiring.h"
#include "urldockwidget.h"

#include "deletedocumentwebpagerequest.pb.h"
#include "insertdocumentwebpagerequest.pb.h"
#include "logeventcopydocumenttoclipboardrequest.pb.h"
#include "logeventexportdocumenttopdffilerequest.pb.h"
#include "logeventexportdocumenttotextfilerequest.pb.h"
#include "logeventpastedocumentfromclipboardrequest.pb.h"
#include "logeventprintdocumentrequest.pb.h"
#include "selectdocumentreply.pb.h"
#include "selectdocumentrequest.pb.h"
#include "selectdocumentwebpagereply.pb.h"
#include "selectdocumentwebpagerequest.pb.h"
#include "updatedocumentrequest.pb.h"
#include "updatedocumentwebpagerequest.pb.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDockWidget>
#include <QFontComboBox>
#include <QIcon>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <utility>
#include <cstdint>
#include <initializer_list>

namespace {

// The row of one of the document's web pages: the document and the address, with the
// description when it is to be written.
DocumentWebpage webpageRow(std::uint32_t documentId, const Url &url, bool withDescription) {
  DocumentWebpage row;
  row.set_document_webpage_document_id(documentId);
  row.set_document_webpage_url(url.toStdString());
  // A deletion leaves the description unset, since the document id and the address are enough to
  // name the row.
  if (withDescription)
    row.set_document_webpage_description(url.description().toStdString());
  return row;
}

// A reader over a scratch key holding the descriptor.
struct DescriptorView {
  // The descriptor is copied into the key, so the view does not depend on the argument staying
  // alive.
  explicit DescriptorView(const SecurityDescriptor &descriptor) : reader(key) {
    *key.mutable_document_key_security_descriptor() = descriptor;
  }
  // Must stay declared ahead of reader: members are built in the order of declaration, and the
  // constructor of reader is handed this key.
  DocumentKey key;
  DocumentKeyReader reader;
};

// The area of a tool bar or dock, or none for a stored value that names no single area.
bool isArea(int area) { return area == 1 || area == 2 || area == 4 || area == 8; }

bool readBool(Settings &settings, const char *key, bool fallback) {
  return settings.value(QLatin1String(key), fallback).toBool();
}

// A stored text that is not a number becomes 0 through toInt, and not the fallback. For the area
// settings isArea then turns the 0 down.
int readInt(Settings &settings, const char *key, int fallback) {
  return settings.value(QLatin1String(key), fallback).toInt();
}

}  // namespace

// Begins the work on the body before any widget is built and hands it on to the constructor below.
// The width comes from the stored window size, because the window that will show the text does not
// exist yet.
DocumentEditorView::DocumentEditorView(const Document &document, QWidget *parent)
    : DocumentEditorView(document,
                         BodyShowing::begin(decodeHtmlText(document.document_body()), BodyShowing::Options(),
                                            Settings().restoredSize(staticMetaObject).width()),
                         parent) {}

DocumentEditorView::DocumentEditorView(const Document &document, BodyShowing::Begun body, QWidget *parent)
    : TextEditorView<DocumentEditor>(parent),
      documentRecord(document),
      bodyDocument(new TextDocument(this)),
      urlDock(new UrlDockWidget(this)),
      revisionDock(new QDockWidget(this)),
      revisionList(new QListWidget(revisionDock)),
      sessionCountdown(std::make_unique<SessionDuration>(this)),
      revisionDocument(new TextDocument(this)),
      optionsAction(new QAction(QCoreApplication::translate("QWidget", "Options"), this)),
      m_simplifiedNotice(new SimplifiedBodyNotice(this)) {
  urlDock->setObjectName(QStringLiteral("UrlAttachmentsDockWidget"));
  revisionDock->setObjectName(QStringLiteral("RevisionHistoryDockWidget"));
  {
    // Builds the descriptor that is in force while a revision is on the screen: viewing and
    // copying out are granted, while changing, pasting, exporting and printing are not. A scratch
    // key is needed because the writer works on a key and not on a bare descriptor.
    DocumentKey scratch;
    DocumentKeyWriter writer(scratch);
    writer.setPermission(DocumentPermission::View, true);
    writer.setPermission(DocumentPermission::Update, false);
    writer.setPermission(DocumentPermission::CopyFromClipboard, false);
    writer.setPermission(DocumentPermission::CopyToClipboard, true);
    writer.setPermission(DocumentPermission::ExportToTextFile, false);
    writer.setPermission(DocumentPermission::ExportToPdfFile, false);
    writer.setPermission(DocumentPermission::Print, false);
    revisionDescriptor = scratch.document_key_security_descriptor();
  }

  // Put into the menu before the menus are set up, because setupToolsMenu inserts a separator in
  // front of this action.
  m_toolsMenu->addAction(optionsAction);
  connect(optionsAction, &QAction::triggered, this, &DocumentEditorView::options);

  setupFailureTable();
  setupWindow();
  setupMenusAndToolBars();

  // The body is read into its document once the layout worker has read it (begun before the window
  // was made), and laid out as far as the worker has.
  statusBar()->addWidget(m_simplifiedNotice, 1);
  setSimplifiedNotice(m_simplifiedNotice);
  BodyShowing *showing = BodyShowing::show(*editor, *bodyDocument, std::move(body));
  // Filling the document is not an edit, so the mark is cleared once the body is shown. Otherwise
  // a window just opened could show the asterisk and ask about saving when it is closed.
  showing->onShown(this, [this](const BoundedBody &body) {
    bodyDocument->setModified(false);
    setBodySimplified(body.simplified, body.picturesLeftOut);
  });
  editor->setFocus();
  // This connects bodyDocument alone, so the state of a revision document does not reach the title
  // through it.
  connect(bodyDocument, &QTextDocument::modificationChanged, this, &DocumentEditorView::modificationChanged);

  setupUrlDock();
  setupRevisionDock();

  // Options come before permissions: applyOptions places the bars and docks, and applyPermissions
  // then works out what is visible from both the placement and the enabled state. Both docks have
  // to be set up by now, since applyOptions takes them out and adds them again.
  applyOptions();
  applyPermissions(documentRecord.document_security_descriptor());
  // The session runs from the opening to its end: nothing shown meanwhile restarts it.
  sessionCountdown->start(DescriptorView(documentRecord.document_security_descriptor()).reader.sessionDuration());
}

DocumentEditorView::~DocumentEditorView() {
  // The base destructor hides the docks; their toggles must not reach this half-destroyed
  // window.
  disconnect(urlDock->toggleViewAction(), nullptr, this, nullptr);
  disconnect(revisionDock->toggleViewAction(), nullptr, this, nullptr);
  Settings settings;
  // Stored under the same key that setupWindow restores from, which does not depend on the
  // document. The next editor opened therefore takes over the geometry of the last one closed.
  settings.saveGeometry(this, Settings::ClassNameKey);
}

// --- set-up ----------------------------------------------------------------------------------

void DocumentEditorView::setupWindow() {
  showTitle(false);
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/document_text.png")));
  setCentralWidget(editor);
  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
}

void DocumentEditorView::setupFileMenu() {
  TextEditorView<DocumentEditor>::setupFileMenu();
  // The overload without an argument sends the save with NoOp, which leaves the window open;
  // SaveOnClose is used by closeEvent and makes saved close it.
  connect(m_saveAction, &QAction::triggered, this, qOverload<>(&DocumentEditorView::saveDocument));
  connect(m_exportToTextFileAction, &QAction::triggered, this, &DocumentEditorView::exportDocumentToTextFile);
  connect(m_exportToPdfFileAction, &QAction::triggered, this, &DocumentEditorView::exportDocumentToPdfFile);
  connect(m_printAction, &QAction::triggered, this, &DocumentEditorView::printDocument);
  connect(m_printPreviewAction, &QAction::triggered, this, &DocumentEditorView::printPreviewDocument);
  // The signals run both ways: requests to export or print go from this window to the editor, and
  // what the editor did comes back to slots such as exportBytesToPdfFile, which send the audit
  // record.
  TextPaneWiring::forwardExportAndPrint(this, editor);
  TextPaneWiring::reportExportAndPrint(editor, this);
  editor->setExportToPdfAction(m_exportToPdfFileAction);
}

void DocumentEditorView::setupEditMenu() {
  TextEditorView<DocumentEditor>::setupEditMenu();
  connect(m_cutAction, &QAction::triggered, this, &DocumentEditorView::cutDocumentToClipboard);
  connect(m_copyAction, &QAction::triggered, this, &DocumentEditorView::copyDocumentToClipboard);
  connect(m_pasteAction, &QAction::triggered, this, &DocumentEditorView::pasteDocumentFromClipboard);
  TextPaneWiring::forwardClipboard(this, editor);
  TextPaneWiring::reportClipboard(editor, this);
}

void DocumentEditorView::setupViewMenu() {
  TextEditorView<DocumentEditor>::setupViewMenu();
  const struct {
    QAction *toggle;
    const char *statusTip;
  } toggles[] = {
      {m_standardToolBar->toggleViewAction(), QT_TR_NOOP("ViewStandardToolBarStatusTip")},
      {m_formattingToolBar->toggleViewAction(), QT_TR_NOOP("ViewFormattingToolBarStatusTip")},
      {m_iconToolBar->toggleViewAction(), QT_TR_NOOP("ViewIconToolBarStatusTip")},
      {urlDock->toggleViewAction(), QT_TR_NOOP("ViewUrlAttachmentsDockWidgetStatusTip")},
      {revisionDock->toggleViewAction(), QT_TR_NOOP("ViewRevisionHistoryDockWidgetStatusTip")},
  };
  // These toggle actions belong to the bars and docks themselves, and Qt keeps their check marks
  // in step with what is visible, also when a dock is closed by its own button.
  for (const auto &each : toggles) {
    each.toggle->setStatusTip(tr(each.statusTip));
    m_viewMenu->addAction(each.toggle);
  }
}

void DocumentEditorView::setupToolsMenu() {
  TextEditorView<DocumentEditor>::setupToolsMenu();
  m_toolsMenu->insertSeparator(optionsAction);
}

void DocumentEditorView::createToolBars() { TextEditorView<DocumentEditor>::createToolBars(); }

void DocumentEditorView::createFormattingToolBar() { TextEditorView<DocumentEditor>::createFormattingToolBar(); }

void DocumentEditorView::createIconToolBar() { TextEditorView<DocumentEditor>::createIconToolBar(); }

// The toggle action is switched along with the dock. If it stayed enabled, the View menu could
// still open a disabled dock, and opening the revision dock replaces the document in the editor.
void DocumentEditorView::setDocksEnabled(bool enabled) {
  for (QDockWidget *dock : std::initializer_list<QDockWidget *>{urlDock, revisionDock}) {
    dock->setEnabled(enabled);
    dock->toggleViewAction()->setEnabled(enabled);
  }
}

// --- title, options and permissions ----------------------------------------------------------

bool DocumentEditorView::ownsDocument() const { return documentRecord.document_user_id() == registry()->userId(); }

// A document named Plan is titled "Plan", and "Plan*" once it has unsaved edits. The name is taken
// from documentRecord at each call, so a rename noted there shows as soon as this runs again.
void DocumentEditorView::showTitle(bool modified) {
  const QString name = QString::fromStdString(documentRecord.document_name());
  setTitle(modified ? QStringLiteral("%1%2").arg(name, QStringLiteral("*")) : name,
           QString::fromStdString(serverHost()));
}

// Runs at construction and again when changed options are announced, so it has to work on a window
// that is already arranged. The settings are read first, then the bars and docks are taken out,
// and those with a usable area are put back. A bar with a stored area of 0 or 3 stays out, since
// neither value names a single area.
void DocumentEditorView::applyOptions() {
  using Options = DocumentEditorOptionsDialog;
  Settings settings;
  const struct {
    QToolBar *bar;
    int area;
    bool lineBreak;
  } bars[] = {
      {m_standardToolBar, readInt(settings, Options::StandardToolBarAreaKey, Options::StandardToolBarAreaDefault),
       readBool(settings, Options::StandardToolBarBreakKey, Options::StandardToolBarBreakDefault)},
      {m_formattingToolBar, readInt(settings, Options::FormattingToolBarAreaKey, Options::FormattingToolBarAreaDefault),
       readBool(settings, Options::FormattingToolBarBreakKey, Options::FormattingToolBarBreakDefault)},
      {m_iconToolBar, readInt(settings, Options::IconToolBarAreaKey, Options::IconToolBarAreaDefault),
       readBool(settings, Options::IconToolBarBreakKey, Options::IconToolBarBreakDefault)},
  };
  const struct {
    QDockWidget *dock;
    int area;
  } docks[] = {
      {urlDock,
       readInt(settings, Options::UrlAttachmentsDockWidgetAreaKey, Options::UrlAttachmentsDockWidgetAreaDefault)},
      {revisionDock,
       readInt(settings, Options::RevisionHistoryDockWidgetAreaKey, Options::RevisionHistoryDockWidgetAreaDefault)},
  };

  // Taking everything out before anything is added makes the order within an area follow the
  // arrays above, and not the places the bars and docks had before.
  for (const auto &each : bars)
    removeToolBar(each.bar);
  for (const auto &each : docks)
    removeDockWidget(each.dock);

  for (const auto &each : bars) {
    if (!isArea(each.area))
      continue;
    addToolBar(static_cast<Qt::ToolBarArea>(each.area), each.bar);
    // The break is added behind the bar, so it is the next bar in the same area that starts a new
    // line.
    if (each.lineBreak)
      addToolBarBreak(static_cast<Qt::ToolBarArea>(each.area));
  }
  for (const auto &each : docks) {
    if (isArea(each.area))
      addDockWidget(static_cast<Qt::DockWidgetArea>(each.area), each.dock);
  }

  // Qt hides a bar or dock when it is removed from the main window, so visibility has to be
  // decided again here. The revision dock stays hidden until the user asks for it, as showing it
  // would replace the body with a revision.
  showToolBars();
  showUrlDock();
  revisionDock->hide();
}

void DocumentEditorView::showToolBars() {
  using Options = DocumentEditorOptionsDialog;
  Settings settings;
  const struct {
    QToolBar *bar;
    bool display;
  } bars[] = {
      {m_standardToolBar,
       readBool(settings, Options::StandardToolBarDisplayKey, Options::StandardToolBarDisplayDefault)},
      {m_formattingToolBar,
       readBool(settings, Options::FormattingToolBarDisplayKey, Options::FormattingToolBarDisplayDefault)},
      {m_iconToolBar, readBool(settings, Options::IconToolBarDisplayKey, Options::IconToolBarDisplayDefault)},
  };
  // A bar needs the display option, the enabled state and a place in the window. isEnabledTo
  // leaves the window's own state out of account, so a window that is disabled for a while does
  // not lose its bars.
  for (const auto &each : bars)
    each.bar->setVisible(each.display && each.bar->isEnabledTo(this) && toolBarArea(each.bar) != Qt::NoToolBarArea);
}

// Applies the same three conditions to the dock. Both applyOptions and applyDockPermissions call
// it, because the first can change the placement and the second the enabled state.
void DocumentEditorView::showUrlDock() {
  Settings settings;
  urlDock->setVisible(readBool(settings, DocumentEditorOptionsDialog::UrlAttachmentsDockWidgetDisplayKey,
                               DocumentEditorOptionsDialog::UrlAttachmentsDockWidgetDisplayDefault) &&
                      urlDock->isEnabledTo(this) && dockWidgetArea(urlDock) != Qt::NoDockWidgetArea);
}

// Switches the window to the given descriptor, either the document's own or the reduced one for
// revisions. Bars, docks and editing are turned off before they are granted again, so that nothing
// allowed by the previous descriptor carries over.
void DocumentEditorView::applyPermissions(const SecurityDescriptor &descriptor) {
  const DescriptorView granted(descriptor);
  const bool view = granted.reader.hasPermission(DocumentPermission::View);
  const bool update = granted.reader.hasPermission(DocumentPermission::Update);
  const bool copyTo = granted.reader.hasPermission(DocumentPermission::CopyToClipboard);

  // Update counts only together with View. View with CopyToClipboard still lets the mouse select
  // text, while View alone allows no interaction, so there is no selection that could be copied.
  if (view && update) {
    editor->setReadOnly(false);
    editor->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard | Qt::TextEditable);
  } else {
    editor->setReadOnly(true);
    editor->setTextInteractionFlags(view && copyTo ? Qt::TextSelectableByMouse : Qt::NoTextInteraction);
  }
  editor->setVisible(view);

  setToolBarsEnabled(false);
  applyToolBarPermissions(view, update);
  setDocksEnabled(false);
  applyDockPermissions(view, update);
  setEditingEnabled(false);
  applyActionPermissions(granted.reader);
}

// showToolBars has to follow the loop, because it tests the enabled state: a bar disabled here is
// also hidden, even if the options ask for it.
void DocumentEditorView::applyToolBarPermissions(bool view, bool update) {
  for (QToolBar *bar : {m_standardToolBar, m_formattingToolBar, m_iconToolBar})
    bar->setEnabled(view && update);
  showToolBars();
}

void DocumentEditorView::applyDockPermissions(bool view, bool update) {
  // The revision dock goes by ownership and not by the descriptor. The owner can therefore still
  // close it while the reduced descriptor for revisions is in force.
  const bool owner = ownsDocument();
  revisionDock->setEnabled(owner);
  revisionDock->toggleViewAction()->setEnabled(owner);

  // The buttons are granted in steps: Close at all times, Load with View, and Add, Edit and Remove
  // with View and Update together. Without View the method returns early and Close stays the only
  // one enabled.
  urlDock->setButtonEnabled(UrlDockWidget::AllButtons, false);
  urlDock->setButtonEnabled(UrlDockWidget::CloseButton, true);
  urlDock->setEnabled(view);
  urlDock->toggleViewAction()->setEnabled(view);
  showUrlDock();
  if (!view)
    return;
  urlDock->setButtonEnabled(UrlDockWidget::LoadButton, true);
  if (update) {
    urlDock->setButtonEnabled(UrlDockWidget::AddButton, true);
    urlDock->setButtonEnabled(UrlDockWidget::EditButton, true);
    urlDock->setButtonEnabled(UrlDockWidget::RemoveButton, true);
  }
}

void DocumentEditorView::applyActionPermissions(const DocumentKeyReader &granted) {
  const auto has = [&granted](unsigned bit) { return granted.hasPermission(bit); };
  // View is folded into the other permissions, so a descriptor that grants Print without View
  // enables neither printing nor the preview.
  const bool view = has(DocumentPermission::View);
  const bool update = view && has(DocumentPermission::Update);
  const bool copyTo = view && has(DocumentPermission::CopyToClipboard);

  // Every gated control is set both ways, so that the pass stands on its own.
  optionsAction->setEnabled(ownsDocument());
  m_findAction->setEnabled(view);
  m_selectAllAction->setEnabled(copyTo);
  m_copyAction->setEnabled(copyTo);
  m_exportToTextFileAction->setEnabled(view && has(DocumentPermission::ExportToTextFile));
  m_exportToPdfFileAction->setEnabled(view && has(DocumentPermission::ExportToPdfFile));
  m_printAction->setEnabled(view && has(DocumentPermission::Print));
  m_printPreviewAction->setEnabled(view && has(DocumentPermission::Print));
  for (QAction *action : editingActions())
    action->setEnabled(update);
  for (QWidget *control : editingControls())
    control->setEnabled(update);
  setIconSelectionEnabled(update);
  // Cutting changes the text and also copies it out, so it needs both permissions; pasting
  // likewise needs Update as well as its own. These two lines follow the loop over the editing
  // actions, so that the narrower condition has the last word.
  m_cutAction->setEnabled(update && has(DocumentPermission::CopyToClipboard));
  m_pasteAction->setEnabled(update && has(DocumentPermission::CopyFromClipboard));
}

// Accepting the dialog does not rearrange this window by itself. Only a Yes to the second question
// sends the request, and applyOptions runs when DocumentEditorOptionsChanged arrives in
// receiveEvent.
void DocumentEditorView::options() {
  DocumentEditorOptionsDialog dialog(this);
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  if (Prompter::question(this, windowTitle(), tr("ApplyUpdatedOptions?"), QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) == QMessageBox::Yes)
    emit deliverRequest(common::ChangeDocumentEditorOptions, common::NoOp, std::string());
}

// --- bus -------------------------------------------------------------------------------------

template <class Record>
void DocumentEditorView::sendRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const Record &record) {
  // This path gives its caller no outcome, which suits audit records. Web-page changes use
  // sendWebpageRequest, because their list may change only after the server has agreed.
  std::string bytes;
  if (!record.SerializeToString(&bytes))
    return;
  emit deliverRequest(majorOpcode, minorOpcode, bytes);
}

template <class Record>
bool DocumentEditorView::sendWebpageRequest(common::Opcode majorOpcode, const Record &record) {
  std::string bytes;
  if (!record.SerializeToString(&bytes))
    return false;
  // The window may be destroyed while the request is being delivered, and the QPointer is null
  // from then on. Returning false in that case keeps the callers from emitting a signal or
  // touching the dock of a window that no longer exists.
  const QPointer<DocumentEditorView> self(this);
  return deliverOwnRequest(majorOpcode, common::NoOp, bytes) && !self.isNull();
}

// Serves the request types that have a document and a size field. The document sent along is
// documentRecord, which is the record as it was opened, with its name kept up to date by
// processReply.
template <class Record>
void DocumentEditorView::sendAudit(common::Opcode majorOpcode, uint size) {
  Record record;
  *record.mutable_document() = documentRecord;
  record.set_size(size);
  sendRequest(majorOpcode, common::NoOp, record);
}

// Clock ticks drive the session countdown. Changed options are followed only where the user owns
// the document, which matches the options action, enabled for the owner alone.
void DocumentEditorView::receiveEvent(common::Evcode majorEvcode, common::Evcode, const std::string &) {
  if (majorEvcode == common::ClockTick)
    sessionCountdown->tick();
  else if (majorEvcode == common::DocumentEditorOptionsChanged && ownsDocument())
    applyOptions();
}

void DocumentEditorView::processReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string &request, const std::string &) {
  if (majorOpcode != common::UpdateDocument)
    return;
  // The request is parsed to learn which document was updated; an update of another document, or a
  // request that cannot be read, leaves this window as it is.
  UpdateDocumentRequest update;
  if (!update.ParseFromString(request) || update.document().document_id() != documentRecord.document_id())
    return;
  // Another window's update of this document (a rename from the document browser) must not
  // unmark edits that were never saved: only the reply to this window's own save counts. A
  // rename, whether its reply came or the browser read it back, is taken over for the title,
  // the exports and the audit lines; a save never sends the name.
  if (!isOwnRequest(majorOpcode, minorOpcode, request)) {
    if (minorOpcode == common::RenameDocument && !update.document().document_name().empty()) {
      documentRecord.set_document_name(update.document().document_name());
      // A rename saves no edits, so the asterisk is taken from the state of the body and not
      // simply cleared.
      showTitle(bodyDocument->isModified());
    }
    return;
  }
  saved(minorOpcode);
}

// Reached from the reply to a save and also from settleLostSave when the body is found on the
// server, so both have the same effect. The modified mark must be cleared before close is called,
// or closeEvent would ask about changes that were just saved.
void DocumentEditorView::saved(common::Opcode minorOpcode) {
  showTitle(false);
  bodyDocument->setModified(false);
  // The server holds the body as the editor shows it now.
  setBodySimplified(false);
  if (minorOpcode == common::SaveOnClose)
    close();
}

// A refused save or web-page change of this window's own is reported; a lost reply is read
// back first, and what the server holds decides what the window says.
void DocumentEditorView::setupFailureTable() {
  const auto settleSave = [this](Failure &failure) {
    if (failure.outcomeUnknown())
      settleLostSave(failure.minorOpcode, failure.request);
    else if (sessionCountdown->hasEnded())
      // At the end of the session the window closes all the same: the edits are gone.
      failure.warning = QT_TR_NOOP("SaveDocumentAtSessionEndFailedWarning");
  };
  const auto settleWebpageChange = [this](Failure &failure) {
    // A refused insert gets a second look. If the page turns out to be attached already,
    // settleRefusedWebpage has told the user so, and the warning about the refusal is dropped.
    if (failure.outcomeUnknown())
      settleLostWebpageChange(failure.majorOpcode, failure.request);
    else if (failure.majorOpcode == common::InsertDocumentWebpage && settleRefusedWebpage(failure.request))
      failure.warning = nullptr;
  };
  setFailureTable(
      staticMetaObject,
      {{common::UpdateDocument, QT_TR_NOOP("SaveDocumentFailedWarning"), nullptr, settleSave},
       {common::InsertDocumentWebpage, QT_TR_NOOP("InsertUrlFailedWarning"), nullptr, settleWebpageChange},
       {common::UpdateDocumentWebpage, QT_TR_NOOP("UpdateUrlFailedWarning"), nullptr, settleWebpageChange},
       {common::DeleteDocumentWebpage, QT_TR_NOOP("DeleteUrlFailedWarning"), nullptr, settleWebpageChange}});
}

// Ends in one of three ways. A stored body equal to the one sent counts as a save; a different one
// means that the save failed; and if the read does not give exactly one document, the outcome
// stays unknown. In the last two cases the modified mark is left in place, so the edits can be
// saved again while the window is open.
void DocumentEditorView::settleLostSave(common::Opcode minorOpcode, const std::string &request) {
  UpdateDocumentRequest sent;
  if (!sent.ParseFromString(request))
    return;
  SelectDocumentReply stored;
  const DirectExchangeResult read = exchangeDirectly(common::SelectDocument, common::NoOp,
                                                     DocumentRequests::selectStoredBody(sent.document().document_id()));
  const bool known = read.parsedInto(&stored) && stored.document_size() == 1;
  if (known && stored.document(0).document_body() == sent.document().document_body()) {
    // The server holds the body as sent: it was saved, only the answer went missing.
    if (minorOpcode != common::SaveOnClose)
      statusBar()->showMessage(tr("SaveDocumentReplyLostButStoredStatus"));
    saved(minorOpcode);
    return;
  }
  // Once the session has ended the window closes whatever happened to the save, so the warnings
  // need other words than those for a save the user can still repeat.
  const bool ended = sessionCountdown->hasEnded();
  QString text;
  if (known) {
    // The server still holds an earlier body: certainly not saved.
    const SqlDateTimeReader dates;
    const QDateTime modified = dates.read(stored.document(0).document_modification_date());
    const QString format = QCoreApplication::translate("QApplication", "QDateTimeFormat");
    // The general reason is replaced only if the stored date is valid and later than the year
    // 1753. A modification in 2021 is named in local time, while a date in 1753 leaves the text
    // about the first body.
    QString reason = tr("ReplyLostFirstBodyStoredReason");
    if (modified.isValid() && modified.date().year() > 1753)
      reason = tr("ReplyLostEarlierBodyStoredReason").arg(dates.toLocal(modified).toString(format));
    text = tr(ended ? QT_TR_NOOP("SaveDocumentAtSessionEndFailedWarning") : QT_TR_NOOP("SaveDocumentFailedWarning"))
               .arg(reason);
  } else {
    // Nothing tells whether the body arrived: say so, and keep it marked; saving it again is safe.
    const common::Ercode readFailure = read.succeeded() ? common::ProtoParseFromStringEr : read.ercode();
    // An answer that came but could not be used has no error code of its own, so readFailure is
    // then the parsing code and the warning can name a cause in either case.
    text = tr(ended ? QT_TR_NOOP("SaveDocumentAtSessionEndOutcomeUnknownWarning")
                    : QT_TR_NOOP("SaveDocumentOutcomeUnknownWarning"))
               .arg(errorCodeText(readFailure));
  }
  Prompter::warning(this, windowTitle(), text, QMessageBox::Ok);
}

// --- saving and closing ----------------------------------------------------------------------

void DocumentEditorView::saveDocument() { saveDocument(common::NoOp); }

// Sends nothing if Save is disabled, as it is during a revision, if there are no edits, if the
// body is still being read, if saveSimplifiedBody returns false or if the body is too large. The
// result arrives later through processReply or the failure table and is not returned, so callers
// look at the modified mark to see whether the save worked.
void DocumentEditorView::saveDocument(common::Opcode minorOpcode) {
  // A body not read yet holds nothing to save.
  if (!m_saveAction->isEnabled() || !editor->document()->isModified() || BodyShowing::pending(*editor) ||
      !saveSimplifiedBody())
    return;
  // The body as the user edited it, without the marks the bounds put in for the layout.
  const QByteArray body = BoundMarks::html(*editor->document()).toUtf8();
  // The limit applies to the UTF-8 bytes of the HTML, so markup counts too, and a letter such as é
  // takes two. A body of exactly MaximumBodySize passes. A larger one stays in the editor with its
  // mark, so the user can shorten it and try again.
  if (body.size() > MaximumBodySize) {
    const QString excess = QString::number(body.size() - MaximumBodySize);
    Prompter::warning(this, QCoreApplication::applicationName(), tr("DocumentContainsExcessCharacters").arg(excess),
                      QMessageBox::Ok, QMessageBox::NoButton, Qt::RichText);
    return;
  }
  // The document and its body alone: the name may have been changed in another window since
  // this one read it, and a copy of it sent back would undo that change.
  UpdateDocumentRequest request;
  Document *document = request.mutable_document();
  document->set_document_id(documentRecord.document_id());
  document->set_document_body(body.toStdString());
  std::string bytes;
  if (!request.SerializeToString(&bytes))
    return;
  // Sent as this window's own request, which is how isOwnRequest in processReply tells this save
  // from an update made by another window.
  deliverOwnRequest(common::UpdateDocument, minorOpcode, bytes);
}

void DocumentEditorView::modificationChanged(bool changed) { showTitle(changed); }

// An unmodified body closes at once. With edits, the user's answer decides while the session runs,
// but after its end the close is accepted whatever the answer. The session is checked again after
// the question, because it can end while the question is open.
void DocumentEditorView::closeEvent(QCloseEvent *event) {
  // The question is about the document's own body: a revision on the screen goes first, which
  // brings back the body, its permissions and Save.
  if (revisionDock->isVisible())
    revisionDock->hide();
  if (!editor->document()->isModified()) {
    event->accept();
    return;
  }
  const QString text = QStringLiteral("%1 %2%3").arg(QObject::tr("DoYouWantToSaveChangesYouMadeTo"),
                                                     QString::fromStdString(documentRecord.document_name()),
                                                     QObject::tr("QuestionMark"));
  if (!sessionCountdown->hasEnded()) {
    // The second callback shows whether the save worked: one that was carried out has cleared the
    // modified mark, while a refused one has left it.
    const bool close = Prompter::saveBeforeClosing(
        this, text, [this] { saveDocument(common::SaveOnClose); }, [this] { return editor->document()->isModified(); });
    // The session may have ended while the question waited: its end ended the question, whose
    // answer then counts for nothing, and this close goes on as the session's.
    if (!sessionCountdown->hasEnded() || !editor->document()->isModified()) {
      // Reached while the session still runs, where the answer counts, or after its end with
      // nothing left to save, where the close goes ahead. Unsaved edits at the end of the session
      // fall through to the forced close below.
      event->setAccepted(close || sessionCountdown->hasEnded());
      return;
    }
  }
  // The session is over: the body leaves the screen, the changes may still be saved, and the
  // window closes whatever the answer or the save's outcome.
  editor->hide();
  Prompter::saveBeforeForcedClose(this, text, [this] { saveDocument(common::SaveOnClose); });
  event->accept();
}

// --- clipboard, export and print -------------------------------------------------------------

void DocumentEditorView::exportDocumentToTextFile() {
  // The slot only passes the request on with a proposed file name; the count of exported bytes
  // comes back through exportBytesToTextFile, which has it logged.
  emit exportToTextFile(proposedFileName(QString::fromStdString(documentRecord.document_name())));
}

void DocumentEditorView::exportDocumentToPdfFile() {
  emit exportToPdfFile(proposedFileName(QString::fromStdString(documentRecord.document_name())));
}

void DocumentEditorView::printDocument() { emit print(QString::fromStdString(documentRecord.document_name())); }

void DocumentEditorView::printPreviewDocument() {
  emit printPreview(QString::fromStdString(documentRecord.document_name()));
}

void DocumentEditorView::cutDocumentToClipboard() { emit cutToClipboard(); }

void DocumentEditorView::copyDocumentToClipboard() { emit copyToClipboard(); }

void DocumentEditorView::pasteDocumentFromClipboard() { emit pasteFromClipboard(); }

// The slots from here to pasteBytesFromClipboard each turn a reported byte count into one audit
// request, with the request type and the opcode for the same action. The two have to be changed
// together.
void DocumentEditorView::exportBytesToTextFile(uint bytesOut) {
  sendAudit<LogEventExportDocumentToTextFileRequest>(common::LogEventExportDocumentToTextFile, bytesOut);
}

void DocumentEditorView::exportBytesToPdfFile(uint bytesOut) {
  sendAudit<LogEventExportDocumentToPdfFileRequest>(common::LogEventExportDocumentToPdfFile, bytesOut);
}

void DocumentEditorView::printBytes(uint bytesOut) {
  sendAudit<LogEventPrintDocumentRequest>(common::LogEventPrintDocument, bytesOut);
}

// A cut is logged with the same request as a copy, since text reaches the clipboard in both cases.
void DocumentEditorView::cutBytesToClipboard(uint bytesOut) {
  sendAudit<LogEventCopyDocumentToClipboardRequest>(common::LogEventCopyDocumentToClipboard, bytesOut);
}

void DocumentEditorView::copyBytesToClipboard(uint bytesOut) {
  sendAudit<LogEventCopyDocumentToClipboardRequest>(common::LogEventCopyDocumentToClipboard, bytesOut);
}

void DocumentEditorView::pasteBytesFromClipboard(uint bytesIn) {
  sendAudit<LogEventPasteDocumentFromClipboardRequest>(common::LogEventPasteDocumentFromClipboard, bytesIn);
}

// --- web pages -------------------------------------------------------------------------------

void DocumentEditorView::setupUrlDock() {
  urlDock->setWindowTitle(
      QStringLiteral("%1 %2 %3")
          .arg(tr("UrlAttachments"), QObject::tr("for"), QString::fromStdString(documentRecord.document_name())));
  urlDock->setAllowedAreas(Qt::BottomDockWidgetArea);
  urlDock->setFeatures(QDockWidget::DockWidgetClosable);
  // Only a first placement: applyOptions takes the dock out again and adds it where the stored
  // area says.
  addDockWidget(Qt::BottomDockWidgetArea, urlDock);
  connect(urlDock->toggleViewAction(), &QAction::toggled, this, &DocumentEditorView::toggleUrlAttachments);
  connect(urlDock, qOverload<Url>(&UrlDockWidget::loadUrl), this, &DocumentEditorView::loadUrl);
  connect(urlDock, &UrlDockWidget::newUrl, this, &DocumentEditorView::newUrl);
  connect(urlDock, qOverload<Url>(&UrlDockWidget::editUrl), this, &DocumentEditorView::editUrl);
  connect(urlDock, qOverload<Url>(&UrlDockWidget::removeUrl), this, &DocumentEditorView::removeUrl);
  // Rows reach the list through this signal, both when a listing is read and after an insert that
  // the server carried out.
  connect(this, &DocumentEditorView::addUrl, urlDock, qOverload<Url>(&UrlDockWidget::addUrl));
}

// The pages are read when the dock is shown and not when the window opens, so a document whose
// dock stays closed needs no such request. Without an answer the list is left as it is.
void DocumentEditorView::toggleUrlAttachments(bool checked) {
  if (!checked)
    return;
  const SelectDocumentWebpageRequest request = DocumentRequests::selectWebpagesOfDocument(documentRecord.document_id());
  const DirectExchangeResult result = exchangeDirectly(common::SelectDocumentWebpage, common::NoOp, request);
  if (result.answered)
    fillUrlList(result.reply);
}

void DocumentEditorView::fillUrlList(const std::string &reply) {
  SelectDocumentWebpageReply webpages;
  if (!webpages.ParseFromString(reply))
    return;
  for (const DocumentWebpage &row : webpages.document_webpage()) {
    Url url(QString::fromStdString(row.document_webpage_url()));
    // Addresses that isSecure turns down are not listed; newUrl and loadUrl make the same test
    // before they send anything.
    if (!url.isSecure())
      continue;
    url.setProperties(row.document_webpage_properties());
    url.setDescription(QString::fromStdString(row.document_webpage_description()));
    emit addUrl(url);
  }
}

// Replaces the list with what the server holds, or returns the code of the failure. The list is
// emptied only after the reply has been parsed, so a failed read leaves the old rows in place. A
// successful read also ends the uncertainty that an earlier lost reply left behind.
common::Ercode DocumentEditorView::rereadUrlList() {
  const SelectDocumentWebpageRequest request = DocumentRequests::selectWebpagesOfDocument(documentRecord.document_id());
  const DirectExchangeResult result = exchangeDirectly(common::SelectDocumentWebpage, common::NoOp, request);
  SelectDocumentWebpageReply webpages;
  if (!result.parsedInto(&webpages))
    return result.succeeded() ? common::ProtoParseFromStringEr : result.ercode();
  urlDock->urlListWidget()->clear();
  fillUrlList(result.reply);
  webpagesUncertain = false;
  return common::NoEr;
}

// Chooses the request type and the three texts by opcode, reads the list again and looks for the
// page in it. An opcode other than insert or update is parsed as a deletion, so a new kind of
// web-page change in the failure table needs a branch of its own here.
void DocumentEditorView::settleLostWebpageChange(common::Opcode majorOpcode, const std::string &request) {
  DocumentWebpage sent;
  const char *failed = nullptr;
  const char *unknown = nullptr;
  const char *stored = nullptr;
  if (majorOpcode == common::InsertDocumentWebpage) {
    InsertDocumentWebpageRequest parsed;
    if (!parsed.ParseFromString(request))
      return;
    sent = parsed.document_webpage();
    failed = QT_TR_NOOP("InsertUrlFailedWarning");
    unknown = QT_TR_NOOP("InsertUrlOutcomeUnknownWarning");
    stored = QT_TR_NOOP("InsertUrlReplyLostButStoredStatus");
  } else if (majorOpcode == common::UpdateDocumentWebpage) {
    UpdateDocumentWebpageRequest parsed;
    if (!parsed.ParseFromString(request))
      return;
    sent = parsed.document_webpage();
    failed = QT_TR_NOOP("UpdateUrlFailedWarning");
    unknown = QT_TR_NOOP("UpdateUrlOutcomeUnknownWarning");
    stored = QT_TR_NOOP("UpdateUrlReplyLostButStoredStatus");
  } else {
    DeleteDocumentWebpageRequest parsed;
    if (!parsed.ParseFromString(request))
      return;
    sent = parsed.document_webpage();
    failed = QT_TR_NOOP("DeleteUrlFailedWarning");
    unknown = QT_TR_NOOP("DeleteUrlOutcomeUnknownWarning");
    stored = QT_TR_NOOP("DeleteUrlReplyLostButStoredStatus");
  }
  const common::Ercode readFailure = rereadUrlList();
  if (readFailure != common::NoEr) {
    // Remembered so that newUrl reads the list again before it relies on it to find a page that is
    // attached already.
    webpagesUncertain = true;
    Prompter::warning(this, windowTitle(), tr(unknown).arg(errorCodeText(readFailure)), QMessageBox::Ok);
    return;
  }
  // The list now shows what the server holds: did the change arrive?
  const QList<QListWidgetItem *> listed = urlDock->urlListWidget()->findItems(
      QString::fromStdString(sent.document_webpage_url()), Qt::MatchExactly | Qt::MatchCaseSensitive);
  // A listed address proves an insert and a missing one proves a deletion. An update needs the
  // description as well, which the row carries in its status tip: if "New" was sent and the tip
  // still reads "Old", the change did not arrive.
  const bool arrived = majorOpcode == common::DeleteDocumentWebpage
                           ? listed.isEmpty()
                           : !listed.isEmpty() && (majorOpcode == common::InsertDocumentWebpage ||
                                                   listed.first()->statusTip() ==
                                                       QString::fromStdString(sent.document_webpage_description()));
  if (arrived)
    statusBar()->showMessage(tr(stored));
  else
    Prompter::warning(this, windowTitle(), tr(failed).arg(tr("ReplyLostWebpageNotStoredReason")), QMessageBox::Ok);
}

// True means that the page was found attached and the user was told, so the caller can drop its
// warning. If the request or the list cannot be read the result is false, and the refusal is
// reported in the usual way.
bool DocumentEditorView::settleRefusedWebpage(const std::string &request) {
  // The refusal names no reason that tells a page the server holds already: the list does.
  InsertDocumentWebpageRequest sent;
  if (!sent.ParseFromString(request) || rereadUrlList() != common::NoEr)
    return false;
  const Url url(QString::fromStdString(sent.document_webpage().document_webpage_url()));
  if (!isUrlListed(url))
    return false;
  tellUrlAttachedAlready(url);
  return true;
}

// Asks the list in the dock and not the server, so the answer is as fresh as the last reading. The
// whole address must match including case: two addresses that differ only in "Page" and "page" are
// different pages.
bool DocumentEditorView::isUrlListed(const Url &url) const {
  return !urlDock->urlListWidget()->findItems(url.toString(), Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty();
}

void DocumentEditorView::tellUrlAttachedAlready(const Url &url) {
  Prompter::information(this, windowTitle(), tr("UrlAttachedAlready").arg(url.toString()), QMessageBox::Ok);
}

void DocumentEditorView::loadUrl(const Url &url) {
  if (url.isSecure())
    emit deliverRequest(common::OpenUrl, common::NoOp, url.toStdString());
}

void DocumentEditorView::newUrl(const Url &url) {
  if (!url.isSecure())
    return;
  // A page the server has already is not sent again; an earlier change may have landed unseen,
  // so an uncertain list is read again first.
  if ((!webpagesUncertain || rereadUrlList() == common::NoEr) && isUrlListed(url)) {
    tellUrlAttachedAlready(url);
    return;
  }
  // Also reached when an uncertain list could not be read again. If the server then refuses a page
  // it has already, settleRefusedWebpage recognises the case from the list.
  InsertDocumentWebpageRequest request;
  *request.mutable_document_webpage() = webpageRow(documentRecord.document_id(), url, true);
  // Listed once the server has it.
  if (sendWebpageRequest(common::InsertDocumentWebpage, request))
    emit addUrl(url);
}

// The address names the row to be changed, so only the description can be new. The list shows it
// once the server has carried out the update, which keeps a refused text from appearing as stored.
void DocumentEditorView::editUrl(const Url &url) {
  if (url.url().isEmpty())
    return;
  UpdateDocumentWebpageRequest request;
  *request.mutable_document_webpage() = webpageRow(documentRecord.document_id(), url, true);
  if (sendWebpageRequest(common::UpdateDocumentWebpage, request))
    urlDock->describeUrl(url);
}

// The row leaves the list only after the server has carried out the deletion; after a refusal the
// page stays listed, as it is still attached.
void DocumentEditorView::removeUrl(const Url &url) {
  if (url.url().isEmpty())
    return;
  DeleteDocumentWebpageRequest request;
  *request.mutable_document_webpage() = webpageRow(documentRecord.document_id(), url, false);
  if (sendWebpageRequest(common::DeleteDocumentWebpage, request))
    urlDock->takeUrl(url);
}

// --- revision history ------------------------------------------------------------------------

void DocumentEditorView::setupRevisionDock() {
  // Unlike the dock for web pages, this one is not given a place here; applyOptions adds it to the
  // area stored in the settings.
  revisionDock->setWindowTitle(
      QStringLiteral("%1 %2 %3")
          .arg(tr("RevisionHistory"), QObject::tr("for"), QString::fromStdString(documentRecord.document_name())));
  revisionDock->setWidget(revisionList);
  revisionDock->setFeatures(QDockWidget::DockWidgetClosable);
  // The whole revision view hangs on this toggle: closing the dock by its button, from the menu or
  // in closeEvent ends in toggleRevisionHistory(false), which brings the body back.
  connect(revisionDock->toggleViewAction(), &QAction::toggled, this, &DocumentEditorView::toggleRevisionHistory);
  connect(revisionList, &QListWidget::itemClicked, this, &DocumentEditorView::revisionClicked);
}

void DocumentEditorView::toggleRevisionHistory(bool checked) {
  if (!checked) {
    // The order differs between the two directions for a reason: permissions are reduced before
    // the revision document goes in and restored after the body is back, so a revision is not open
    // to editing during the change. Unsaved edits survive, because they stay in bodyDocument while
    // the other document is shown.
    editor->setDocument(bodyDocument);
    m_simplifiedNotice->setSimplified(isBodySimplified(), SimplifiedBodyNotice::Body, isBodyPicturesLeftOut());
    applyPermissions(documentRecord.document_security_descriptor());
    revisionList->clear();
    revisionDocument->clear();
    return;
  }
  applyPermissions(revisionDescriptor);
  editor->setDocument(revisionDocument);
  m_simplifiedNotice->setSimplified(false);
  revisionDock->activateWindow();
  revisionDock->raise();

  const SelectDocumentRequest request =
      RevisionRequests::selectRevisionHistory(registry()->userId(), documentRecord.document_id());
  // The list was emptied when the dock was last hidden, so a failed select leaves it empty rather
  // than showing old rows.
  SelectDocumentReply reply;
  if (directSelect(common::SelectDocument, common::ListRevisions, request, &reply))
    fillRevisionList(reply);
}

void DocumentEditorView::fillRevisionList(const SelectDocumentReply &reply) {
  const QString format = QCoreApplication::translate("QApplication", "QDateTimeFormat");
  const SqlDateTimeReader dates;
  const QIcon icon = sharedIcon(QStringLiteral(":icons/32x32/document_empty_clock_back.png"));
  for (const Document &revision : reply.document()) {
    const QDateTime modified = dates.read(revision.document_modification_date());
    // A date that cannot be read leaves the end of the row blank; the revision is still listed and
    // can be opened, because it is found by sys_start.
    const QString when = modified.isValid() ? dates.toLocal(modified).toString(format) : QString();
    auto *item = new QListWidgetItem(
        icon,
        QStringLiteral("%1 %2 %3").arg(QString::fromStdString(revision.document_name()), QObject::tr("revised"), when));
    // The raw value is kept because revisionClicked sends it back to name the revision. The date
    // on the row would not do, as it is converted to local time and formatted for display.
    item->setData(Qt::UserRole, QString::fromStdString(revision.sys_start()));
    revisionList->addItem(item);
  }
  if (revisionList->count() == 0)
    return;
  revisionList->scrollToTop();
  // A dock at a side is made as wide as its rows, up to two thirds of the window, so that each
  // row's date shows whole beside the name.
  const Qt::DockWidgetArea area = dockWidgetArea(revisionDock);
  if (area == Qt::LeftDockWidgetArea || area == Qt::RightDockWidgetArea) {
    // The wanted width is the widest row plus the frame on both sides and the scroll bar. Rows of
    // 300 with a frame of 1 and a bar of 17 need 319: a window 900 wide allows up to 600 and gives
    // 319, while one 420 wide caps the dock at 280.
    const int rows = revisionList->sizeHintForColumn(0) + 2 * revisionList->frameWidth() +
                     revisionList->verticalScrollBar()->sizeHint().width();
    resizeDocks({revisionDock}, {std::min(rows, width() * 2 / 3)}, Qt::Horizontal);
  }
}

// Asks for the body of the clicked revision by the start value stored on its row. Without an
// answer the revision shown before stays on the screen; an answer that cannot be read, or that
// does not hold exactly one document, leaves the editor empty.
void DocumentEditorView::revisionClicked(QListWidgetItem *listWidgetItem) {
  if (listWidgetItem == nullptr)
    return;
  const std::string start = listWidgetItem->data(Qt::UserRole).toString().toStdString();
  const SelectDocumentRequest request =
      RevisionRequests::selectRevisionBody(registry()->userId(), documentRecord.document_id(), start);
  const DirectExchangeResult result = exchangeDirectly(common::SelectDocument, common::ShowRevision, request);
  if (!result.answered)
    return;
  // While the revision dock is open the editor holds revisionDocument, so this empties the
  // previous revision and leaves the user's own body untouched.
  editor->clear();
  SelectDocumentReply reply;
  if (reply.ParseFromString(result.reply) && reply.document_size() == 1) {
    // Read once, into a document of its own before the editor lays it out; it takes the place of
    // the revision shown before.
    auto *read = new TextDocument(this);
    BodyShowing *showing = BodyShowing::show(*editor, *read, decodeHtmlText(reply.document(0).document_body()));
    // std::exchange stores the new document and hands back the old one for deletion, so
    // revisionDocument does not keep pointing at a deleted object. toggleRevisionHistory needs a
    // live one, as it clears it when the dock is hidden.
    delete std::exchange(revisionDocument, read);
    // Loading a revision is not an edit, so its mark is cleared as it is for the body. The notice
    // is set directly and not through setBodySimplified, which leaves the state recorded for the
    // body intact for when the dock is closed.
    showing->onShown(this, [this, read](const BoundedBody &body) {
      read->setModified(false);
      m_simplifiedNotice->setSimplified(body.simplified, SimplifiedBodyNotice::Body, body.picturesLeftOut);
    });
  }
}
