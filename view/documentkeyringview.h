#pragma once

#include "keyringview.h"

#include "documentkey.pb.h"

#include <QString>

#include <vector>

// The keyring window of one document.
class DocumentKeyringView : public KeyringView {
  Q_OBJECT

public:
  DocumentKeyringView(std::uint32_t documentId, const QString &documentName, QWidget *parent = nullptr);
  ~DocumentKeyringView() override;

  std::uint32_t id() const override { return m_id; }
  QString name() const { return m_name; }

  // Appends one key and keeps a copy of it.
  void addKeyItem(const DocumentKey &documentKey);
  const std::vector<DocumentKey> &keys() const { return m_keys; }

private:
  std::uint32_t m_id;
  QString m_name;
  std::vector<DocumentKey> m_keys;
};
