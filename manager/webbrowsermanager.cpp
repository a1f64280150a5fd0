#include "webbrowsermanager.h"

#include "gui/widgets/abstractmainwindow.h"
#include "view/webbrowsermodule.h"

#include <QUrl>
#include <QVariant>

WebBrowserManager::WebBrowserManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

WebBrowserManager::~WebBrowserManager() = default;

void WebBrowserManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &request) {
  switch (majorOpcode) {
  case common::OpenWebBrowser: {
    AbstractMainWindow *view = webbrowsermodule::newWebBrowserView();
    if (view == nullptr)
      break;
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
  // The window's class is the web browser module's: its address is reached as a property.
  const QList<AbstractMainWindow *> open = findViews<AbstractMainWindow>([&url](AbstractMainWindow *view) {
    return webbrowsermodule::isWebBrowserView(view) && view->property("url").toUrl() == url;
  });
  if (!open.isEmpty()) {
    raiseView(open.first());
    return;
  }
  AbstractMainWindow *view = webbrowsermodule::newWebBrowserView();
  if (view == nullptr)
    return;
  attachView(view);
  view->setProperty("url", url);
  view->show();
}
