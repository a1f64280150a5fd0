#pragma once

#include "placeholderviewwindow.h"

// The window listing the document keys the logged-on user holds.
class DocumentKeysView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  explicit DocumentKeysView(QWidget *parent = nullptr);
  ~DocumentKeysView() override;
};
