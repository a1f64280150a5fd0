#pragma once

#include "abstractviewmanager.h"

// Opens the keyring window of a folder when its keys were selected for it, or raises the one
// already open for that folder.
class FolderKeyringManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit FolderKeyringManager(AbstractApplicationComponentBase *application);
  ~FolderKeyringManager() override;

public slots:
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
};
