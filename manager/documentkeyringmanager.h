#pragma once

#include "abstractviewmanager.h"

// Opens the keyring window of a document when its keys were selected for it, or raises the one
// already open for that document.
class DocumentKeyringManager : public AbstractViewManager {
  Q_OBJECT

public:
  explicit DocumentKeyringManager(AbstractApplicationComponentBase *application);
  ~DocumentKeyringManager() override;

public slots:
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
};
