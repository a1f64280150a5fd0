#pragma once

#include "placeholderviewwindow.h"

// The browser of users and user groups.
class UserGroupBrowserView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  explicit UserGroupBrowserView(QWidget *parent = nullptr);
  ~UserGroupBrowserView() override;
};
