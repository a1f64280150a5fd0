#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The shape of the small dialogs that ask for two lines of text: each label beside its line
// edit in a two-row grid, a sunken line, then OK, a stretch and Cancel. OK accepts, Cancel
// and closing the window reject. The derived dialog sets the texts and limits.
class TwoLineDialog : public QDialog {
  Q_OBJECT

public:
  explicit TwoLineDialog(QWidget *parent = nullptr);
  ~TwoLineDialog() override;

protected:
  QLabel *m_firstLabel;
  QLabel *m_secondLabel;
  QLineEdit *m_firstLineEdit;
  QLineEdit *m_secondLineEdit;
  QPushButton *m_okButton;
  QPushButton *m_cancelButton;
};
