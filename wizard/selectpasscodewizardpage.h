#pragma once

#include <QString>
#include <QWizardPage>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QState;
class QStateMachine;

// Lets the user attach a numeric passcode to a key: typed on an on-screen keypad, then typed
// again to confirm it. A small state machine leads through the two entries; the passcode is
// valid only once both agree. The display shows bullets, never the digits.
//
// Fields: "noPasscode" (flag), "passcode" (the digits) and "passcodeIsValid" (flag).
class SelectPasscodeWizardPage : public QWizardPage {
  Q_OBJECT
  Q_PROPERTY(QString passcode READ passcode WRITE setPasscode)
  Q_PROPERTY(bool passcodeIsValid READ passcodeIsValid WRITE setPasscodeIsValid)

public:
  explicit SelectPasscodeWizardPage(QWidget *parent = nullptr);
  ~SelectPasscodeWizardPage() override;

  // Going Back keeps the choice.
  void cleanupPage() override;

  QString passcode() const { return m_passcode; }
  void setPasscode(const QString &passcode);
  bool passcodeIsValid() const { return m_passcodeIsValid; }
  void setPasscodeIsValid(bool valid);

signals:
  void validPasscodeEntered();
  void invalidPasscodeEntered();
  void validPasscodeReentered();
  void invalidPasscodeReentered();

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
  void passcode11ButtonClicked(bool checked);
  void passcode12ButtonClicked(bool checked);
  void validatingEnteredPasscode();
  void validatingReenteredPasscode();

private:
  static constexpr int KeyCount = 12;

  void appendDigit(char digit);
  void assignKeypadVisible(QState *state, bool visible);

  QRadioButton *m_noPasscodeRadioButton;
  QRadioButton *m_passcodeRadioButton;
  QLabel *m_promptLabel;
  QLineEdit *m_display;
  QString m_passcode;
  bool m_passcodeIsValid = false;
  QPushButton *m_keys[KeyCount];
  QStateMachine *m_machine;
  QState *m_noPasscodeState;
  QState *m_passcodeState;
  QState *m_enterPasscodeState;
  QState *m_validatingPasscodeState;
  QState *m_reenterPasscodeState;
  QState *m_validatingReenteredPasscodeState;
  QState *m_passcodeHasBeenEnteredState;
};
