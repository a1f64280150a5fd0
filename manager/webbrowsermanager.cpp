#include "webbrowsermanager.h"

#include "gui/lib/prompter.h"
#include "gui/widgets/abstractmainwindow.h"
#include "view/webbrowsermodule.h"

#include <QApplication>
#include <QUrl>
#include <QVariant>

namespace {

// A new web browser window; when none can be made, a box over the window that asked for it
// says why and what to do, and the program goes on.
AbstractMainWindow *newWebBrowserView() {
  QString whyNot;
  AbstractMainWindow *view = webbrowsermodule::newWebBrowserView(&whyNot);
  if (view == nullptr && !whyNot.isEmpty())
    Prompter::warning(QApplication::activeWindow(), WebBrowserManager::tr("WebBrowserNotOpenedTitle"), whyNot);
  return view;
}

}  // namespace

WebBrowserManager::WebBrowserManager(AbstractApplicationComponentBase *application)
    : AbstractViewManager(application) {}

WebBrowserManager::~WebBrowserManager() = default;

void WebBrowserManager::receiveRequest(common::Opcode majorOpcode, common::Opcode, const std::string &request) {
  switch (majorOpcode) {
  case common::OpenWebBrowser: {
    AbstractMainWindow *view = newWebBrowserView();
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
  AbstractMainWindow *view = newWebBrowserView();
  if (view == nullptr)
    return;
  attachView(view);
  view->setProperty("url", url);
  view->show();
}
