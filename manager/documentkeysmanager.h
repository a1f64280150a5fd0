#pragma once

#include "abstractviewmanager.h"

// Opens a new document keys window on each OpenDocumentKeys request (never looks for an open one).
class DocumentKeysManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit DocumentKeysManager(AbstractApplicationComponentBase *application);
  ~DocumentKeysManager() override;

public slots:
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;
};
