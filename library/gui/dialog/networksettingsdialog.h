#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

// Edits the three network settings: the server name, the server port and the default time
// zone. The owner constructs it, calls initialize with the current values, runs it modally
// and reads the getters only when it ended accepted; the dialog itself stores nothing.
class NetworkSettingsDialog : public QDialog {
  Q_OBJECT

public:
  explicit NetworkSettingsDialog(QWidget *parent = nullptr);
  ~NetworkSettingsDialog() override;

  // Sets the dialog up: setupWindow, setupLayout, setValues, connectSignals.
  virtual void initialize(const QString &serverName, unsigned int serverPort, const QString &defaultTimeZone);

  // The server name without leading and trailing white space.
  QString serverName() const;
  // 1024 to 65535.
  unsigned int serverPort() const;
  // A region name of the time-zone database, or empty when the database has none.
  QString defaultTimeZone() const;

  static constexpr int MinimumPort = 1024;
  static constexpr int MaximumPort = 65535;

protected:
  virtual void setupWindow();
  virtual void setupLayout();
  virtual void setValues(const QString &serverName, unsigned int serverPort, const QString &defaultTimeZone);
  virtual void connectSignals();

  QLabel *m_serverNameLabel;
  QLabel *m_serverPortLabel;
  QLabel *m_defaultTimeZoneLabel;
  QLineEdit *m_serverNameEdit;
  QSpinBox *m_serverPortSpinBox;
  QComboBox *m_defaultTimeZoneComboBox;
  QPushButton *m_okButton;
  QPushButton *m_cancelButton;
};
