#pragma once

#include "placeholderviewwindow.h"

// The message browser: message folders and their messages.
class MessageBrowserView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  explicit MessageBrowserView(QWidget *parent = nullptr);
  ~MessageBrowserView() override;
};
