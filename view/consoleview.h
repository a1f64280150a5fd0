#pragma once

#include "placeholderviewwindow.h"

// The console window: log on and off, network settings and the event log.
class ConsoleView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  explicit ConsoleView(QWidget *parent);
  ~ConsoleView() override;
};
