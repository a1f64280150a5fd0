#include "webenginepage.h"

#include "webengineurlrequestinterceptor.h"

#include <QWebEngineProfile>

WebEnginePage::WebEnginePage(QObject *parent)
    : QWebEnginePage(QWebEngineProfile::defaultProfile(), parent),
      m_requestInterceptor(new WebEngineUrlRequestInterceptor(this)) {
  // The engine may consult the filter away from the GUI thread: its notices are queued.
  using Filter = WebEngineUrlRequestInterceptor;
  connect(m_requestInterceptor, &Filter::firstPartyUrlInvalid, this, &WebEnginePage::firstPartyUrlInvalid,
          Qt::QueuedConnection);
  connect(m_requestInterceptor, &Filter::firstPartyUrlInvalidScheme, this, &WebEnginePage::firstPartyUrlInvalidScheme,
          Qt::QueuedConnection);
  connect(m_requestInterceptor, &Filter::requestUrlInvalid, this, &WebEnginePage::requestUrlInvalid,
          Qt::QueuedConnection);
  connect(m_requestInterceptor, &Filter::requestUrlInvalidScheme, this, &WebEnginePage::requestUrlInvalidScheme,
          Qt::QueuedConnection);
  connect(m_requestInterceptor, &Filter::acceptRequest, this, &WebEnginePage::acceptRequest, Qt::QueuedConnection);
  // A filter of the page's own, not the profile's: each window keeps its filter whatever the
  // other windows do.
  setUrlRequestInterceptor(m_requestInterceptor);
}

WebEnginePage::~WebEnginePage() {
  // New-tab pages not yet folded in use this page's filter: they go first.
  const QList<QWebEnginePage *> tabs = findChildren<QWebEnginePage *>(QString(), Qt::FindDirectChildrenOnly);
  qDeleteAll(tabs);
  disconnect(m_requestInterceptor, nullptr, this, nullptr);
  setUrlRequestInterceptor(nullptr);
}

void WebEnginePage::goToUrl(QUrl url) { load(url); }

QWebEnginePage *WebEnginePage::createWindow(WebWindowType type) {
  if (type != WebBrowserTab)
    return nullptr;
  // Owned by this page until its first URL change folds it in, so that a tab that never
  // reports one cannot outlive the filter it uses.
  auto *tab = new QWebEnginePage(profile(), this);
  tab->setUrlRequestInterceptor(m_requestInterceptor);
  connect(tab, &QWebEnginePage::urlChanged, this, &WebEnginePage::urlChangedWebBrowserTab);
  return tab;
}

void WebEnginePage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString &message,
                                             int lineNumber, const QString &sourceID) {
  switch (level) {
  case InfoMessageLevel:
    emit javaScriptInfoMessage(message, lineNumber, sourceID);
    break;
  case WarningMessageLevel:
    emit javaScriptWarningMessage(message, lineNumber, sourceID);
    break;
  case ErrorMessageLevel:
    emit javaScriptErrorMessage(message, lineNumber, sourceID);
    break;
  }
}

void WebEnginePage::back() { triggerAction(Back); }

void WebEnginePage::forward() { triggerAction(Forward); }

void WebEnginePage::reload() { triggerAction(Reload); }

void WebEnginePage::urlChangedWebBrowserTab(QUrl url) {
  load(url);
  QObject *tab = sender();
  if (tab != nullptr && tab != this) {
    disconnect(tab, nullptr, this, nullptr);
    tab->deleteLater();
  }
}
