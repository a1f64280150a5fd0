#pragma once

#include <QWebEngineView>

class FindTextDialog;

// The web view of a web browser window; it owns the window's find dialog.
class WebEngineView : public QWebEngineView {
  Q_OBJECT

public:
  explicit WebEngineView(QWidget *parent = nullptr);
  ~WebEngineView() override;

  // Shows the find dialog modally; returns when it is closed.
  void showFindTextDialog();

private:
  FindTextDialog *m_findTextDialog;
};
