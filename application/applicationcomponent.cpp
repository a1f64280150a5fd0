#include "applicationcomponent.h"

#include "clockcomponent.h"
#include "consolemanager.h"
#include "documentbrowsermanager.h"
#include "documenteditormanager.h"
#include "documentkeyringmanager.h"
#include "documentkeysmanager.h"
#include "folderkeyringmanager.h"
#include "folderkeysmanager.h"
#include "messagebrowsermanager.h"
#include "messageeditormanager.h"
#include "messagereadermanager.h"
#include "usergroupbrowsermanager.h"
#include "webbrowsermanager.h"

#include <initializer_list>

ApplicationComponent::ApplicationComponent(QObject *parent)
    : AbstractApplicationComponent(parent), m_clock(new ClockComponent(this)) {
  // Creation order is delivery order: the managers see what comes up after the service
  // router, and one another in this order.
  const std::initializer_list<AbstractViewManager *> managers = {
      new ConsoleManager(this),         new UserGroupBrowserManager(this), new DocumentBrowserManager(this),
      new WebBrowserManager(this),      new DocumentEditorManager(this),   new FolderKeyringManager(this),
      new DocumentKeyringManager(this), new DocumentKeysManager(this),     new FolderKeysManager(this),
      new MessageBrowserManager(this),  new MessageEditorManager(this),    new MessageReaderManager(this)};

  // The clock hangs below the system connector; the managers sit between the service and the
  // executive connector. The first connection that fails leaves the rest unmade.
  bool wired = bus::wireBelow(m_clock, systemConnector());
  for (AbstractViewManager *manager : managers) {
    wired = wired && bus::wireComponent(serviceConnector(), manager, executiveConnector());
  }

  emit deliverEvent(common::ApplicationStarted, common::NoEv, std::string());
  emit deliverRequest(common::StartClock, common::NoOp, std::string());
}

ApplicationComponent::~ApplicationComponent() { emit deliverRequest(common::StopClock, common::NoOp, std::string()); }
