#pragma once

#include <QDialog>
#include <QWebEnginePage>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QWebEngineView;

// Finds text in the page of the web view it belongs to, forward or backward, with or without
// case, and stays open for further searches until it is closed.
class FindTextDialog : public QDialog {
  Q_OBJECT

public:
  explicit FindTextDialog(QWebEngineView *view);
  ~FindTextDialog() override;

  // The search flags the radio buttons choose.
  QWebEnginePage::FindFlags findFlags() const;

private slots:
  // Searches the page for the line edit's text; a search without a match says so.
  void find();

private:
  QWebEngineView *m_view;
  QLineEdit *m_lineEdit;
  QRadioButton *m_searchForwardButton;
  QRadioButton *m_searchBackwardButton;
  QRadioButton *m_caseSensitiveButton;
  QRadioButton *m_caseInsensitiveButton;
  QPushButton *m_findButton;
  QPushButton *m_closeButton;
};
