#pragma once

#include "abstractviewmanager.h"

// Opens a new folder keys window on each OpenFolderKeys request (never looks for an open one).
class FolderKeysManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit FolderKeysManager(AbstractApplicationComponentBase *application);
  ~FolderKeysManager() override;

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;
};
