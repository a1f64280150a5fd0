#pragma once

#include "abstractviewmanager.h"

// Opens a new user and user-group browser on each OpenUserGroupBrowser request (never looks for an open one).
class UserGroupBrowserManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit UserGroupBrowserManager(AbstractApplicationComponentBase *application);
  ~UserGroupBrowserManager() override;

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;
};
