#pragma once

#include "keyringview.h"

#include "folderkey.pb.h"

#include <QString>

#include <vector>

// The keyring window of one folder.
class FolderKeyringView : public KeyringView {
  Q_OBJECT

public:
  FolderKeyringView(std::uint32_t folderId, const QString &folderName, QWidget *parent = nullptr);
  ~FolderKeyringView() override;

  std::uint32_t id() const override { return m_id; }
  QString name() const { return m_name; }

  // Appends one key and keeps a copy of it.
  void addKeyItem(const FolderKey &folderKey);
  const std::vector<FolderKey> &keys() const { return m_keys; }

private:
  std::uint32_t m_id;
  QString m_name;
  std::vector<FolderKey> m_keys;
};
