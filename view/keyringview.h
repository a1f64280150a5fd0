#pragma once

#include "placeholderviewwindow.h"

#include <cstdint>

// The keys granted on one document or one folder.
class KeyringView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  explicit KeyringView(QWidget *parent = nullptr);
  ~KeyringView() override;

  // The id of the document or folder whose keys the window shows.
  virtual std::uint32_t id() const = 0;
};
