#include "applicationcomponent.h"

#include "clockcomponent.h"
#include "manager/consolemanager.h"
#include "manager/documentbrowsermanager.h"
#include "manager/documenteditormanager.h"
#include "manager/documentkeyringmanager.h"
#include "manager/documentkeysmanager.h"
#include "manager/folderkeyringmanager.h"
#include "manager/folderkeysmanager.h"
#include "manager/messagebrowsermanager.h"
#include "manager/messageeditormanager.h"
#include "manager/messagereadermanager.h"
#include "manager/usergroupbrowsermanager.h"
#include "manager/webbrowsermanager.h"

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
