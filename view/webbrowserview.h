#pragma once

#include "placeholderviewwindow.h"

#include <QUrl>

// The built-in web browser.
class WebBrowserView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  explicit WebBrowserView(QWidget *parent = nullptr);
  ~WebBrowserView() override;

  // The address the window shows.
  QUrl url() const;
  // Shows the address and navigates to it.
  void setUrl(const QUrl &url);

private:
  QUrl m_url;
};
