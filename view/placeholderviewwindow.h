#pragma once

#include "abstractviewwindow.h"

// Stand-in base of the view windows that are not built yet: a plain view window on the bus
// that is destroyed when closed, as every view window is. Each window moves to its real base
// when it is built; the view managers do not change then.
class PlaceholderViewWindow : public AbstractViewWindow {
  Q_OBJECT

public:
  explicit PlaceholderViewWindow(QWidget *parent = nullptr);
  ~PlaceholderViewWindow() override;
};
