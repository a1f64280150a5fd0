#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QPushButton;

// The modal keypad on which a user types the passcode of a key. It only collects digits: the
// window that opened it checks them against the key.
class PasscodeDialog : public QDialog {
  Q_OBJECT

public:
  explicit PasscodeDialog(QWidget *parent = nullptr);
  ~PasscodeDialog() override;

  // The digits typed when Enter ended the dialog; empty when it ended any other way.
  QString passcode() const { return m_passcode; }

private slots:
  void passcode1ButtonClicked(bool checked);
  void passcode2ButtonClicked(bool checked);
  void passcode3ButtonClicked(bool checked);
  void passcode4ButtonClicked(bool checked);
  void passcode5ButtonClicked(bool checked);
  void passcode6ButtonClicked(bool checked);
  void passcode7ButtonClicked(bool checked);
  void passcode8ButtonClicked(bool checked);
  void passcode9ButtonClicked(bool checked);
  void passcode10ButtonClicked(bool checked);
  void passcode11ButtonClicked(bool checked);
  void passcode12ButtonClicked(bool checked);

private:
  void appendDigit(const QString &digit);

  QLineEdit *m_display;
  QString m_passcode;
  QPushButton *m_buttons[12];
};
