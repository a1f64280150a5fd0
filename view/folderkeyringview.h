#pragma once

#include "keyringwindow.h"

#include <QString>

#include <cstdint>
#include <string>

// The keyring window of one folder: the keys its owner granted on it.
class FolderKeyringView : public KeyringWindow<FolderKeyringTraits> {
  Q_OBJECT

public:
  FolderKeyringView(std::uint32_t folderId, const QString &folderName, QWidget *parent = nullptr);
  ~FolderKeyringView() override;

public slots:
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void newKey() override;
  void deleteKey() override;

private:
  // Writes the SQL diagnostics of a failed key update to the log.
  static void logFailedUpdate(const std::string &reply);
};
