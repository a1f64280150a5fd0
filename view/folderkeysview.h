#pragma once

#include "placeholderviewwindow.h"

// The window listing the folder keys the logged-on user holds.
class FolderKeysView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  explicit FolderKeysView(QWidget *parent = nullptr);
  ~FolderKeysView() override;
};
