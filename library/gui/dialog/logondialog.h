#pragma once

#include "networksettingsdialog.h"

class QCheckBox;

// The network settings dialog with the user's name and password above them and an Options
// box that shows or hides the network part. What it returns serves one logon attempt and is
// not stored. Return in one of its fields moves the focus on instead of accepting.
class LogonDialog : public NetworkSettingsDialog {
  Q_OBJECT

public:
  explicit LogonDialog(QWidget *parent = nullptr);
  ~LogonDialog() override;

  // The base set-up, then: the network part hidden (Options unchecked) when a server name is
  // given, shown (Options checked) otherwise; the focus in the user name field.
  void initialize(const QString &serverName, unsigned int serverPort, const QString &defaultTimeZone) override;

  // For logging on again in place, after initialize: the user's name filled in and fixed, the
  // network part and Options hidden (the session's server stays), a line saying why the
  // dialog asks, and the focus in the password field.
  void fixUserName(const QString &userName);

  // Both without leading and trailing white space.
  QString userName() const;
  QString password() const;

  bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
  // Shows the network part for the checked state, hides it otherwise.
  void optionsStateChanged(int state);

protected:
  void setupWindow() override;
  void setupLayout() override;
  void setValues(const QString &serverName, unsigned int serverPort, const QString &defaultTimeZone) override;
  void connectSignals() override;

  QLabel *m_userNameLabel;
  QLabel *m_passwordLabel;
  QLineEdit *m_userNameEdit;
  QLineEdit *m_passwordEdit;
  QCheckBox *m_optionsCheckBox;
  QLabel *m_logOnAgainLabel;

private:
  void setNetworkPartVisible(bool visible);
  bool isFilteredField(QObject *object) const;
};
