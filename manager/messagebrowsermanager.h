#pragma once

#include "abstractviewmanager.h"

// Opens a new message browser on each OpenMessageBrowser request (never looks for an open one).
class MessageBrowserManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit MessageBrowserManager(AbstractApplicationComponentBase *application);
  ~MessageBrowserManager() override;

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;
};
