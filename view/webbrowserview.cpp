#include "webbrowserview.h"

#include "abstracttexteditorview.h"
#include "prompter.h"
#include "serverrequest.h"
#include "settings.h"
#include "url.h"
#include "urltoolbutton.h"
#include "webbrowseroptionsdialog.h"
#include "webenginepage.h"
#include "webengineview.h"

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
const char *const CompassIcon = ":icons/32x32/compass.png";

QAction *newAction(const char *icon, const QString &text, QObject *parent) {
  if (icon == nullptr)
    return new QAction(text, parent);
  return new QAction(QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)), text, parent);
}

QString serverHostName() { return QString::fromStdString(serverHost()); }

}  // namespace

WebBrowserView::WebBrowserView(QWidget *parent)
    : AbstractMainWindow(parent),
      m_closeAction(newAction(nullptr, QWidget::tr("Close"), this)),
      m_undoAction(newAction("undo.png", AbstractTextEditorView::tr("Undo"), this)),
      m_redoAction(newAction("redo.png", AbstractTextEditorView::tr("Redo"), this)),
      m_cutAction(newAction("cut.png", AbstractTextEditorView::tr("Cut"), this)),
      m_copyAction(newAction("copy.png", AbstractTextEditorView::tr("Copy"), this)),
      m_pasteAction(newAction("clipboard_paste.png", AbstractTextEditorView::tr("Paste"), this)),
      m_selectAllAction(newAction(nullptr, AbstractTextEditorView::tr("SelectAll"), this)),
      m_findAction(newAction("magnifying_glass.png", AbstractTextEditorView::tr("Find"), this)),
      m_backAction(newAction("nav_left.png", tr("Back"), this)),
      m_forwardAction(newAction("nav_right.png", tr("Forward"), this)),
      m_reloadAction(newAction("nav_refresh.png", tr("Reload"), this)),
      m_homeAction(newAction("home_blue_dark_grey.png", tr("Home"), this)),
      m_urlToolButton(new UrlToolButton(this)),
      m_urlComboBox(new QComboBox(this)),
      m_goAction(newAction("navigate_check.png", tr("Go"), this)),
      m_zoomInAction(newAction("zoom_in.png", tr("ZoomIn"), this)),
      m_zoomOutAction(newAction("zoom_out.png", tr("ZoomOut"), this)),
      m_zoomToMenu(new QMenu(tr("ZoomTo"), this)),
      m_resetAction(newAction(nullptr, tr("Reset"), this)),
      m_optionsAction(newAction(nullptr, tr("Options"), this)),
      m_aboutAction(newAction(nullptr, QObject::tr("AboutVORN"), this)),
      m_webEngineView(new WebEngineView(this)),
      m_webEnginePage(new WebEnginePage(this)) {
  setupMenus();

  setTitle(QObject::tr("WebBrowserWindowTitle"), serverHostName());
  setWindowIcon(QIcon(QLatin1String(CompassIcon)));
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
  setZoomFactor(ok ? zoomFactor : 1.0F);
  m_webEngineView->setPage(m_webEnginePage);
  setupAddressBox();
  connectPage();

  m_editMenu->insertSeparator(m_cutAction);
  m_editMenu->insertSeparator(m_findAction);
  m_viewMenu->insertSeparator(m_zoomInAction);
  m_viewMenu->insertSeparator(m_resetAction);
  createZoomToMenus();
  createToolBars();
  applyJavaScriptOptions();
  m_urlComboBox->setEditText(settings.homePageUrl());
  go();
}

WebBrowserView::~WebBrowserView() {
  Settings settings;
  settings.saveGeometry(this, Settings::ClassNameKey);
}

// --- set-up ---------------------------------------------------------------------------------

void WebBrowserView::setupMenus() {
  m_fileMenu->addAction(m_closeAction);
  connect(m_closeAction, &QAction::triggered, this, &QWidget::close);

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
  connect(m_goAction, &QAction::triggered, this, qOverload<>(&WebBrowserView::go));
  connect(m_zoomInAction, &QAction::triggered, this, &WebBrowserView::zoomIn);
  connect(m_zoomOutAction, &QAction::triggered, this, &WebBrowserView::zoomOut);
  connect(m_resetAction, &QAction::triggered, this, &WebBrowserView::reset);

  m_toolsMenu->addAction(m_optionsAction);
  connect(m_optionsAction, &QAction::triggered, this, &WebBrowserView::options);
  m_helpMenu->addAction(m_aboutAction);
  connect(m_aboutAction, &QAction::triggered, this, &WebBrowserView::helpAbout);

  m_backAction->setToolTip(tr("GoBackOnePageToolTip"));
  m_forwardAction->setToolTip(tr("GoForwardOnePageToolTip"));
  m_reloadAction->setToolTip(tr("ReloadCurrentPageToolTip"));
  m_homeAction->setToolTip(tr("HomePageToolTip"));
  m_goAction->setToolTip(tr("GoToCurrentUrlToolTip"));
}

void WebBrowserView::setupAddressBox() {
  m_urlComboBox->setObjectName(QStringLiteral("url"));
  m_urlComboBox->setEditable(true);
  m_urlComboBox->setInsertPolicy(QComboBox::NoInsert);
  m_urlComboBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  m_urlComboBox->setToolTip(tr("CurrentUrlToolTip"));
  // The history is kept case-sensitively. So is the box's own look-up of typed text, which
  // would otherwise replace an address typed on Return by a listed one that differs in case.
  if (QCompleter *completer = m_urlComboBox->completer(); completer != nullptr)
    completer->setCaseSensitivity(Qt::CaseSensitive);
  m_urlToolButton->setObjectName(QStringLiteral("urlButton"));
  m_urlToolButton->setIcon(QIcon(QLatin1String(CompassIcon)));
  m_urlToolButton->setToolTip(tr("CopyCurrentUrlToClipboardToolTip"));

  connect(m_urlToolButton, &QToolButton::clicked, this, &WebBrowserView::copyLinkToClipboard);
  connect(m_urlComboBox, qOverload<int>(&QComboBox::activated), this, &WebBrowserView::activated);
  connect(m_urlComboBox->lineEdit(), &QLineEdit::returnPressed, this, &WebBrowserView::returnPressed);
}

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
  struct ZoomGroup {
    QString title;
    QList<int> percentages;
  };
  const QList<int> steps{0, 10, 20, 25, 30, 40, 50, 60, 70, 75, 80, 90};
  const auto hundred = [&steps](int base) {
    QList<int> percentages;
    for (int step : steps)
      percentages << base + step;
    return percentages;
  };
  const QList<ZoomGroup> groups{{tr("zoom025_090"), {25, 30, 40, 50, 60, 70, 75, 80, 90}},
                                {tr("zoom100_190"), hundred(100)},
                                {tr("zoom200_290"), hundred(200)},
                                {tr("zoom300_390"), hundred(300)},
                                {tr("zoom400_490"), hundred(400)}};
  for (const ZoomGroup &group : groups) {
    QMenu *menu = m_zoomToMenu->addMenu(group.title);
    for (int percentage : group.percentages) {
      const QByteArray text = QByteArray::number(percentage) + '%';
      QAction *action = menu->addAction(QObject::tr(text.constData()));
      action->setData(percentage / 100.0);
      if (percentage % 25 == 0) {
        QFont font = action->font();
        font.setBold(true);
        action->setFont(font);
      }
      connect(action, &QAction::triggered, this, &WebBrowserView::zoomTo);
    }
  }
}

void WebBrowserView::createToolBars() {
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

void WebBrowserView::setUrl(const QUrl &url) {
  m_urlComboBox->setEditText(url.toString());
  go();
}

void WebBrowserView::go(int) { go(); }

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
  if (!url.toSecure(&changed) || !changed) {
    showUrlNotSecure(text);
    return;
  }
  m_urlComboBox->setEditText(url.toString());
  emit goToUrl(url.url());
}

void WebBrowserView::home() {
  m_urlComboBox->setEditText(Settings().homePageUrl());
  go();
}

void WebBrowserView::activated(int) { go(); }

void WebBrowserView::returnPressed() { go(); }

void WebBrowserView::copyLinkToClipboard() {
  const Url url(m_urlComboBox->currentText());
  if (url.isSecure())
    QApplication::clipboard()->setText(url.toString());
}

void WebBrowserView::showUrlNotValid(const QString &urlText) {
  m_statusBar->showMessage(tr("UrlNotValidMessage").arg(urlText), NoticeMilliseconds);
}

void WebBrowserView::showUrlNotSecure(const QString &urlText) {
  m_statusBar->showMessage(tr("UrlNotSecureMessage").arg(urlText), NoticeMilliseconds);
}

// --- page commands ---------------------------------------------------------------------------

void WebBrowserView::undoEdit() { m_webEnginePage->triggerAction(QWebEnginePage::Undo); }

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
  if (factor < 4.9F)
    setZoomFactor(factor + 0.1F);
}

void WebBrowserView::zoomOut() {
  const auto factor = static_cast<float>(m_webEnginePage->zoomFactor());
  if (factor > 0.35F)
    setZoomFactor(factor - 0.1F);
}

void WebBrowserView::zoomTo() {
  const auto *action = qobject_cast<QAction *>(sender());
  if (action == nullptr)
    return;
  bool ok = false;
  const float factor = action->data().toFloat(&ok);
  if (ok)
    setZoomFactor(factor);
}

void WebBrowserView::reset() {
  m_webEnginePage->triggerAction(QWebEnginePage::Unselect);
  m_webEnginePage->findText(QString());
  setZoomFactor(1.0F);
  m_webEnginePage->findText(QString());
  m_webEnginePage->triggerAction(QWebEnginePage::Unselect);
}

// --- options ---------------------------------------------------------------------------------

void WebBrowserView::options() {
  WebBrowserOptionsDialog dialog;
  if (Prompter::exec(dialog) == QDialog::Accepted)
    emit deliverRequest(common::ChangeWebBrowserOptions, common::NoOp, std::string());
}

void WebBrowserView::receiveEvent(common::Evcode majorEvcode, common::Evcode, const std::string &) {
  if (majorEvcode == common::WebBrowserOptionsChanged)
    applyJavaScriptOptions();
}

// --- page feedback ---------------------------------------------------------------------------

void WebBrowserView::urlChanged(QUrl url) {
  const QString text = url.toString();
  if (Url(url).isSecure() && m_urlComboBox->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive) < 0)
    m_urlComboBox->insertItem(0, text);
  m_urlComboBox->setEditText(text);
}

void WebBrowserView::titleChanged(QString title) {
  setTitle(title.isEmpty() ? QObject::tr("WebBrowserWindowTitle") : title, serverHostName());
}

void WebBrowserView::iconChanged(QIcon icon) {
  const QIcon shown = icon.isNull() ? QIcon(QLatin1String(CompassIcon)) : icon;
  setWindowIcon(shown);
  m_urlToolButton->setIcon(shown);
}

void WebBrowserView::loadFinished(bool) {}

void WebBrowserView::firstPartyUrlInvalid(QUrl url) { showUrlNotValid(url.toString()); }

void WebBrowserView::firstPartyUrlInvalidScheme(QUrl url) { showUrlNotSecure(url.toString()); }

void WebBrowserView::requestUrlInvalid(QUrl url) { showUrlNotValid(url.toString()); }

void WebBrowserView::requestUrlInvalidScheme(QUrl url) { showUrlNotSecure(url.toString()); }

void WebBrowserView::acceptRequest(QUrl, QUrl) {}

void WebBrowserView::javaScriptErrorMessage(QString, int, QString) {}
