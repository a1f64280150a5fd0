#pragma once

#include "abstractviewmanager.h"

// Opens document browser windows: an empty one, or one per folder key handed over.
class DocumentBrowserManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit DocumentBrowserManager(AbstractApplicationComponentBase *application);
  ~DocumentBrowserManager() override;

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;
};
