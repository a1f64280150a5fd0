#include "webbrowsermanager.h"

#include "webbrowserview.h"

#include <QUrl>

WebBrowserManager::WebBrowserManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

WebBrowserManager::~WebBrowserManager() = default;

void WebBrowserManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &request) {
  switch (majorOpcode) {
  case common::OpenWebBrowser: {
    auto *view = new WebBrowserView();
    attachView(view);
    view->show();
    break;
  }
  case common::OpenUrl:
    openUrl(request);
    break;
  case common::ChangeWebBrowserOptions:
    emit deliverEvent(common::WebBrowserOptionsChanged, common::NoEv, std::string());
    break;
  default:
    break;
  }
}

void WebBrowserManager::openUrl(const std::string &request) {
  // The payload is UTF-8 text; a zero byte ends it.
  const QUrl url(QString::fromUtf8(request.c_str()), QUrl::TolerantMode);
  const QList<WebBrowserView *> open =
      findViews<WebBrowserView>([&url](WebBrowserView *view) { return view->url() == url; });
  if (!open.isEmpty()) {
    raiseView(open.first());
    return;
  }
  auto *view = new WebBrowserView();
  attachView(view);
  view->setUrl(url);
  view->show();
}
