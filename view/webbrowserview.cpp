/*
 * Shows web pages in a window with an address box, zoom commands and script options. An address,
 * whether typed, picked, set by a caller or taken from the home page setting, is first put in the
 * box; go() then checks it and emits goToUrl to the page. In the other direction the page's
 * signals update the box, its history, the title and the icon. Settings supply the home page,
 * geometry, zoom and script permissions, and a server event makes an open window read the script
 * permissions again.
 */
#include "webbrowserview.h"

#include "gui/widgets/abstracttexteditorview.h"
#include "gui/lib/prompter.h"
#include "network/serverrequest.h"
#include "gui/lib/settings.h"
#include "gui/lib/url.h"
#include "urltoolbutton.h"
#include "webbrowsermodule.h"
#include "dialog/webbrowseroptionsdialog.h"
#include "webenginepage.h"
#include "webengineview.h"
#include "windowactions.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QLineEdit>
#include <QMenu>
#include <QSizePolicy>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWebEngineSettings>

#include <initializer_list>

namespace {

constexpr int NoticeMilliseconds = 5000;

// The program makes its web browser windows through this, once this code is loaded.
[[maybe_unused]] const bool registered =
    webbrowsermodule::registerFactory([]() -> AbstractMainWindow * { return new WebBrowserView(); });

}  // namespace

// The order matters. setupMenus() must place the actions before separators can be inserted in
// front of them, and goToUrl, the page's signals and the script options must be in place before
// the closing go() requests the home page, or that first load would miss them.
WebBrowserView::WebBrowserView(QWidget *parent)
    : AbstractMainWindow(parent),
      m_closeAction(makeWindowAction(this, nullptr, QWidget::tr("Close"))),
      m_undoAction(makeWindowAction(this, "undo.png", AbstractTextEditorView::tr("Undo"))),
      m_redoAction(makeWindowAction(this, "redo.png", AbstractTextEditorView::tr("Redo"))),
      m_cutAction(makeWindowAction(this, "cut.png", AbstractTextEditorView::tr("Cut"))),
      m_copyAction(makeWindowAction(this, "copy.png", AbstractTextEditorView::tr("Copy"))),
      m_pasteAction(makeWindowAction(this, "clipboard_paste.png", AbstractTextEditorView::tr("Paste"))),
      m_selectAllAction(makeWindowAction(this, nullptr, AbstractTextEditorView::tr("SelectAll"))),
      m_findAction(makeWindowAction(this, "magnifying_glass.png", AbstractTextEditorView::tr("Find"))),
      m_backAction(makeWindowAction(this, "nav_left.png", tr("Back"), QString(), tr("GoBackOnePageToolTip"))),
      m_forwardAction(makeWindowAction(this, "nav_right.png", tr("Forward"), QString(), tr("GoForwardOnePageToolTip"))),
      m_reloadAction(
          makeWindowAction(this, "nav_refresh.png", tr("Reload"), QString(), tr("ReloadCurrentPageToolTip"))),
      m_homeAction(makeWindowAction(this, "home_blue_dark_grey.png", tr("Home"), QString(), tr("HomePageToolTip"))),
      m_urlToolButton(new UrlToolButton(this)),
      m_urlComboBox(new QComboBox(this)),
      m_goAction(makeWindowAction(this, "navigate_check.png", tr("Go"), QString(), tr("GoToCurrentUrlToolTip"))),
      m_zoomInAction(makeWindowAction(this, "zoom_in.png", tr("ZoomIn"))),
      m_zoomOutAction(makeWindowAction(this, "zoom_out.png", tr("ZoomOut"))),
      m_zoomToMenu(new QMenu(tr("ZoomTo"), this)),
      m_resetAction(makeWindowAction(this, nullptr, tr("Reset"))),
      m_optionsAction(makeWindowAction(this, nullptr, tr("Options"))),
      m_aboutAction(makeWindowAction(this, nullptr, QObject::tr("AboutVORN"))),
      m_webEngineView(new WebEngineView(this)),
      m_webEnginePage(new WebEnginePage(this)) {
  setupMenus();

  // No page yet: the window's own title and icon.
  titleChanged(QString());
  // A null icon selects the compass, for the window as well as for the button beside the address.
  iconChanged(QIcon());
  auto *central = new QWidget(this);
  auto *layout = new QVBoxLayout(central);
  layout->addWidget(m_webEngineView);
  setCentralWidget(central);
  connect(this, &WebBrowserView::goToUrl, m_webEnginePage, &WebEnginePage::goToUrl);
  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));

  // Read once: a changed zoom option takes effect in windows opened afterwards.
  bool ok = false;
  const float zoomFactor =
      settings.value(QStringLiteral("WebBrowser/Options/ZoomFactor"), QStringLiteral("1.0")).toFloat(&ok);
  // A stored value that does not read as a number gives the normal size, 1.0.
  setZoomFactor(ok ? zoomFactor : 1.0F);
  m_webEngineView->setPage(m_webEnginePage);
  setupAddressBox();
  connectPage();

  // insertSeparator() puts the line before the given action, so clipboard commands, find, zoom and
  // reset each begin a new section.
  m_editMenu->insertSeparator(m_cutAction);
  m_editMenu->insertSeparator(m_findAction);
  m_viewMenu->insertSeparator(m_zoomInAction);
  m_viewMenu->insertSeparator(m_resetAction);
  createZoomToMenus();
  createToolBars();
  applyJavaScriptOptions();
  // The home page takes the same path as a typed address, so one that go() refuses leaves the page
  // unloaded and a notice in the status bar.
  m_urlComboBox->setEditText(settings.homePageUrl());
  go();
}

// Saved under the same key the constructor restores from, so a window opened later starts with the
// geometry saved last.
WebBrowserView::~WebBrowserView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

// --- set-up ---------------------------------------------------------------------------------

void WebBrowserView::setupMenus() {
  m_fileMenu->addAction(m_closeAction);
  connect(m_closeAction, &QAction::triggered, this, &QWidget::close);

  // The order here is the order in the menu. The constructor's separators rely on the cut and find
  // actions being part of it.
  const std::initializer_list<QAction *> editActions{m_undoAction,  m_redoAction,      m_cutAction, m_copyAction,
                                                     m_pasteAction, m_selectAllAction, m_findAction};
  for (QAction *action : editActions)
    m_editMenu->addAction(action);
  connect(m_undoAction, &QAction::triggered, this, &WebBrowserView::undoEdit);
  connect(m_redoAction, &QAction::triggered, this, &WebBrowserView::redoEdit);
  connect(m_cutAction, &QAction::triggered, this, &WebBrowserView::cutToClipboard);
  connect(m_copyAction, &QAction::triggered, this, &WebBrowserView::copyToClipboard);
  connect(m_pasteAction, &QAction::triggered, this, &WebBrowserView::pasteFromClipboard);
  connect(m_selectAllAction, &QAction::triggered, this, &WebBrowserView::selectAll);
  connect(m_findAction, &QAction::triggered, this, &WebBrowserView::findText);

  const std::initializer_list<QAction *> viewActions{m_backAction, m_forwardAction, m_reloadAction, m_homeAction,
                                                     m_goAction,   m_zoomInAction,  m_zoomOutAction};
  for (QAction *action : viewActions)
    m_viewMenu->addAction(action);
  m_viewMenu->addMenu(m_zoomToMenu);
  m_viewMenu->addAction(m_resetAction);
  connect(m_backAction, &QAction::triggered, this, &WebBrowserView::back);
  connect(m_forwardAction, &QAction::triggered, this, &WebBrowserView::forward);
  connect(m_reloadAction, &QAction::triggered, this, &WebBrowserView::reload);
  connect(m_homeAction, &QAction::triggered, this, &WebBrowserView::home);
  // go() is overloaded, so the version without arguments has to be named; the checked flag of
  // triggered is dropped.
  connect(m_goAction, &QAction::triggered, this, qOverload<>(&WebBrowserView::go));
  connect(m_zoomInAction, &QAction::triggered, this, &WebBrowserView::zoomIn);
  connect(m_zoomOutAction, &QAction::triggered, this, &WebBrowserView::zoomOut);
  connect(m_resetAction, &QAction::triggered, this, &WebBrowserView::reset);

  m_toolsMenu->addAction(m_optionsAction);
  connect(m_optionsAction, &QAction::triggered, this, &WebBrowserView::options);
  m_helpMenu->addAction(m_aboutAction);
  connect(m_aboutAction, &QAction::triggered, this, &WebBrowserView::helpAbout);
}

void WebBrowserView::setupAddressBox() {
  m_urlComboBox->setObjectName(QStringLiteral("url"));
  // Making the box editable creates its line edit and its completer. Both are used below, so this
  // has to come first.
  m_urlComboBox->setEditable(true);
  // Typed text does not enter the list by itself; urlChanged() adds addresses once the page
  // reports them, so mistyped or refused ones stay out of the history.
  m_urlComboBox->setInsertPolicy(QComboBox::NoInsert);
  m_urlComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_urlComboBox->setToolTip(tr("CurrentUrlToolTip"));
  // The history is kept case-sensitively. So is the box's own look-up of typed text, which
  // would otherwise replace an address typed on Return by a listed one that differs in case.
  if (QCompleter *completer = m_urlComboBox->completer(); completer != nullptr)
    completer->setCaseSensitivity(Qt::CaseSensitive);
  m_urlToolButton->setObjectName(QStringLiteral("urlButton"));
  m_urlToolButton->setToolTip(tr("CopyCurrentUrlToClipboardToolTip"));

  connect(m_urlToolButton, &QToolButton::clicked, this, &WebBrowserView::copyLinkToClipboard);
  // Picking a listed address and pressing Return in the line edit are separate signals; both end
  // in go().
  connect(m_urlComboBox, qOverload<int>(&QComboBox::activated), this, &WebBrowserView::activated);
  connect(m_urlComboBox->lineEdit(), &QLineEdit::returnPressed, this, &WebBrowserView::returnPressed);
}

// One urlChanged signal serves two receivers: the button keeps the page's address, while the
// window updates the box and its history. Refusals reported by the page come back as status bar
// notices.
void WebBrowserView::connectPage() {
  WebEnginePage *page = m_webEnginePage;
  connect(page, &QWebEnginePage::urlChanged, m_urlToolButton, &UrlToolButton::setUrl);
  connect(page, &QWebEnginePage::urlChanged, this, &WebBrowserView::urlChanged);
  connect(page, &QWebEnginePage::titleChanged, this, &WebBrowserView::titleChanged);
  connect(page, &QWebEnginePage::iconChanged, this, &WebBrowserView::iconChanged);
  connect(page, &QWebEnginePage::loadFinished, this, &WebBrowserView::loadFinished);
  connect(page, &WebEnginePage::firstPartyUrlInvalid, this, &WebBrowserView::firstPartyUrlInvalid);
  connect(page, &WebEnginePage::firstPartyUrlInvalidScheme, this, &WebBrowserView::firstPartyUrlInvalidScheme);
  connect(page, &WebEnginePage::requestUrlInvalid, this, &WebBrowserView::requestUrlInvalid);
  connect(page, &WebEnginePage::requestUrlInvalidScheme, this, &WebBrowserView::requestUrlInvalidScheme);
  connect(page, &WebEnginePage::acceptRequest, this, &WebBrowserView::acceptRequest);
  connect(page, &WebEnginePage::javaScriptErrorMessage, this, &WebBrowserView::javaScriptErrorMessage);
}

void WebBrowserView::createZoomToMenus() {
  // One submenu per hundred, the percentages below 100 first.
  static const char *const titles[] = {QT_TR_NOOP("zoom025_090"), QT_TR_NOOP("zoom100_190"), QT_TR_NOOP("zoom200_290"),
                                       QT_TR_NOOP("zoom300_390"), QT_TR_NOOP("zoom400_490")};
  QMenu *menu = nullptr;
  // No percentage gives -1, so the first pass creates a submenu and menu is set before it is used.
  int hundred = -1;
  // Relies on ascending percentages below 500. Integer division picks the title: 90 / 100 is 0,
  // 110 / 100 is 1. An unsorted list would open a second submenu for the same hundred, and 500
  // would index past the five titles.
  for (int percentage : webBrowserZoomPercentages()) {
    if (percentage / 100 != hundred) {
      hundred = percentage / 100;
      menu = m_zoomToMenu->addMenu(tr(titles[hundred]));
    }
    const QByteArray text = QByteArray::number(percentage) + '%';
    // The text serves as its own translation key; without a translation the label stays as it is,
    // such as "110%".
    QAction *action = menu->addAction(QObject::tr(text.constData()));
    // The factor zoomTo() reads back from the action, for example 1.1 for 110%.
    action->setData(percentage / 100.0);
    // Quarter steps stand out in bold: 150 leaves no remainder by 25, while 110 leaves 10 and
    // stays plain.
    if (percentage % 25 == 0) {
      QFont font = action->font();
      font.setBold(true);
      action->setFont(font);
    }
    connect(action, &QAction::triggered, this, &WebBrowserView::zoomTo);
  }
}

void WebBrowserView::createToolBars() {
  // The base class goes first because the lines below fill its standard tool bar. The actions are
  // the very ones in the View menu, so a change to one shows in both places.
  AbstractMainWindow::createToolBars();
  m_standardToolBar->addAction(m_backAction);
  m_standardToolBar->addAction(m_forwardAction);
  m_standardToolBar->addAction(m_reloadAction);
  m_standardToolBar->addAction(m_homeAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addWidget(m_urlToolButton);
  m_standardToolBar->addWidget(m_urlComboBox);
  m_standardToolBar->addAction(m_goAction);
}

// Called at construction and again from receiveEvent(), so unlike the zoom option these reach
// windows that are already open. With nothing stored, scripts may run and open windows but may not
// use the clipboard.
void WebBrowserView::applyJavaScriptOptions() {
  Settings settings;
  QWebEngineSettings *pageSettings = m_webEnginePage->settings();
  pageSettings->setAttribute(
      QWebEngineSettings::JavascriptEnabled,
      settings.value(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToRun"), true).toBool());
  pageSettings->setAttribute(
      QWebEngineSettings::JavascriptCanOpenWindows,
      settings.value(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToOpenWindows"), true).toBool());
  pageSettings->setAttribute(
      QWebEngineSettings::JavascriptCanAccessClipboard,
      settings.value(QStringLiteral("WebBrowser/Options/AllowJavaScriptProgramsToReadWriteToClipboard"), false)
          .toBool());
}

// --- the address ------------------------------------------------------------------------------

QUrl WebBrowserView::url() const { return QUrl(m_urlComboBox->currentText(), QUrl::TolerantMode); }

// Goes through the box so that a caller's address meets the same checks as a typed one, and is
// shown even when refused.
void WebBrowserView::setUrl(const QUrl &url) {
  m_urlComboBox->setEditText(url.toString());
  go();
}

void WebBrowserView::go(int) { go(); }

// Has three outcomes. An address that Url finds secure is requested as it stands. One that can be
// turned into a secure form is requested in that form. Anything else, invalid or not convertible,
// only raises a notice: the page stays where it is and the box keeps the text for correction.
void WebBrowserView::go() {
  const QString text = m_urlComboBox->currentText();
  Url url(text);
  if (url.isSecure()) {
    emit goToUrl(url.url());
    return;
  }
  // An invalid address has no text form of its own: the notice names what was typed.
  if (!url.url().isValid()) {
    showUrlNotValid(text);
    return;
  }
  bool changed = false;
  // The address was just found not secure, so a conversion that succeeds without changing anything
  // has not helped and is refused as well.
  if (!url.toSecure(&changed) || !changed) {
    showUrlNotSecure(text);
    return;
  }
  // The box has to show the address really requested, not the one typed.
  m_urlComboBox->setEditText(url.toString());
  emit goToUrl(url.url());
}

// The setting is read at each use, so a changed home page works in windows already open.
void WebBrowserView::home() {
  m_urlComboBox->setEditText(Settings().homePageUrl());
  go();
}

// The index is not needed: picking an entry has already put its text in the box, which is what
// go() reads.
void WebBrowserView::activated(int) { go(); }

void WebBrowserView::returnPressed() { go(); }

// Takes the text of the box, which may be an address typed but not yet visited. If it is not
// secure, the clipboard keeps what it had.
void WebBrowserView::copyLinkToClipboard() {
  const Url url(m_urlComboBox->currentText());
  if (url.isSecure())
    QApplication::clipboard()->setText(url.toString());
}

// The notice clears itself after NoticeMilliseconds, that is five seconds.
void WebBrowserView::showUrlNotValid(const QString &urlText) {
  m_statusBar->showMessage(tr("UrlNotValidMessage").arg(urlText), NoticeMilliseconds);
}

void WebBrowserView::showUrlNotSecure(const QString &urlText) {
  m_statusBar->showMessage(tr("UrlNotSecureMessage").arg(urlText), NoticeMilliseconds);
}

// --- page commands ---------------------------------------------------------------------------

void WebBrowserView::undoEdit() { m_webEnginePage->triggerAction(QWebEnginePage::Undo); }

// The edit commands are sent to the page, so they do not act on text being typed in the address
// box.
void WebBrowserView::redoEdit() { m_webEnginePage->triggerAction(QWebEnginePage::Redo); }

void WebBrowserView::cutToClipboard() { m_webEnginePage->triggerAction(QWebEnginePage::Cut); }

void WebBrowserView::copyToClipboard() { m_webEnginePage->triggerAction(QWebEnginePage::Copy); }

void WebBrowserView::pasteFromClipboard() { m_webEnginePage->triggerAction(QWebEnginePage::Paste); }

void WebBrowserView::selectAll() { m_webEnginePage->triggerAction(QWebEnginePage::SelectAll); }

void WebBrowserView::findText() { m_webEngineView->showFindTextDialog(); }

void WebBrowserView::back() { m_webEnginePage->triggerAction(QWebEnginePage::Back); }

void WebBrowserView::forward() { m_webEnginePage->triggerAction(QWebEnginePage::Forward); }

void WebBrowserView::reload() { m_webEnginePage->triggerAction(QWebEnginePage::Reload); }

// --- zoom ------------------------------------------------------------------------------------

void WebBrowserView::setZoomFactor(float factor) { m_webEnginePage->setZoomFactor(factor); }

void WebBrowserView::zoomIn() {
  const auto factor = static_cast<float>(m_webEnginePage->zoomFactor());
  // The web engine takes factors from 0.25 to 5.0. A step of 0.1 is made only below 4.9, so the
  // result stays within that range: 4.5 becomes 4.6, while 4.95 stays.
  if (factor < 4.9F)
    setZoomFactor(factor + 0.1F);
}

void WebBrowserView::zoomOut() {
  const auto factor = static_cast<float>(m_webEnginePage->zoomFactor());
  // The lower counterpart: 0.4 goes down to 0.3, and there it stops, because another step would
  // give 0.2, less than the engine takes.
  if (factor > 0.35F)
    setZoomFactor(factor - 0.1F);
}

void WebBrowserView::zoomTo() {
  // Works only when called through an action's signal; in a direct call sender() is null and
  // nothing happens.
  const auto *action = qobject_cast<QAction *>(sender());
  if (action == nullptr)
    return;
  bool ok = false;
  const float factor = action->data().toFloat(&ok);
  if (ok)
    setZoomFactor(factor);
}

// Clears the selection and, by searching for an empty text, the find highlights. The zoom returns
// to 1.0, not to the factor stored in the options.
void WebBrowserView::reset() {
  m_webEnginePage->triggerAction(QWebEnginePage::Unselect);
  m_webEnginePage->findText(QString());
  setZoomFactor(1.0F);
  m_webEnginePage->findText(QString());
  m_webEnginePage->triggerAction(QWebEnginePage::Unselect);
}

// --- options ---------------------------------------------------------------------------------

void WebBrowserView::options() {
  // Accepting the dialog changes nothing in this window directly; it only sends a request without
  // content. The script options are applied when receiveEvent() gets WebBrowserOptionsChanged.
  WebBrowserOptionsDialog dialog(this);
  if (Prompter::exec(dialog) == QDialog::Accepted)
    emit deliverRequest(common::ChangeWebBrowserOptions, common::NoOp, std::string());
}

// The event's content is ignored, as the new values are read from the settings. Other events have
// no effect here.
void WebBrowserView::receiveEvent(common::Evcode majorEvcode, common::Evcode, const std::string &) {
  if (majorEvcode == common::WebBrowserOptionsChanged)
    applyJavaScriptOptions();
}

// --- page feedback ---------------------------------------------------------------------------

void WebBrowserView::urlChanged(QUrl url) {
  const QString text = url.toString();
  // Only secure addresses enter the history, newest at the top. One already listed keeps its
  // place, and two that differ only in case are separate entries.
  if (Url(url).isSecure() && m_urlComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
    m_urlComboBox->insertItem(0, text);
  // Set after the insertion, which can itself change the text of an empty box. An address left out
  // of the history is still shown, and anything half typed is replaced.
  m_urlComboBox->setEditText(text);
}

// A page without a title gets the window's own; the server's host is passed along in either case.
void WebBrowserView::titleChanged(QString title) {
  setTitle(title.isEmpty() ? QObject::tr("WebBrowserWindowTitle") : title, QString::fromStdString(serverHost()));
}

void WebBrowserView::iconChanged(QIcon icon) {
  // Pages without an icon, and the time before the first page, get the compass, so neither the
  // window nor the button is left blank.
  const QIcon shown = icon.isNull() ? QIcon(QStringLiteral(":icons/32x32/compass.png")) : icon;
  setWindowIcon(shown);
  m_urlToolButton->setIcon(shown);
}

void WebBrowserView::loadFinished(bool) {}

void WebBrowserView::firstPartyUrlInvalid(QUrl url) { showUrlNotValid(url.toString()); }

// A scheme the page refuses gets the same notice as an address go() could not make secure.
void WebBrowserView::firstPartyUrlInvalidScheme(QUrl url) { showUrlNotSecure(url.toString()); }

void WebBrowserView::requestUrlInvalid(QUrl url) { showUrlNotValid(url.toString()); }

void WebBrowserView::requestUrlInvalidScheme(QUrl url) { showUrlNotSecure(url.toString()); }

void WebBrowserView::acceptRequest(QUrl, QUrl) {}

void WebBrowserView::javaScriptErrorMessage(QString, int, QString) {}
