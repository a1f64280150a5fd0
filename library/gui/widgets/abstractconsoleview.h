#pragma once

#include "abstractmainwindow.h"

#include <QColor>
#include <QString>

class QAction;
class QCloseEvent;
class QTextEdit;

// The base of the console window: the session actions (log on, log off, network settings,
// view log, about), the event log pane and the presentation of the logon outcome. The
// concrete window turns the logon dialog's values into a request (authenticateUser), routes
// the logon reply to processAuthenticateUserReply and calls the setup operations from its
// constructor.
class AbstractConsoleView : public AbstractMainWindow {
  Q_OBJECT

public:
  explicit AbstractConsoleView(QWidget *parent = nullptr);
  ~AbstractConsoleView() override;

  // The log pane's background while the log is off and while it is on.
  static const QColor LogOffColor;
  static const QColor LogOnColor;

public slots:
  // Runs the logon dialog over the stored network settings; stores nothing.
  virtual void logOn();
  // LogOn and NetworkSettings enabled, LogOff disabled; true. Also the close event's question.
  virtual bool logOff();
  // Runs the network settings dialog and stores what it returns.
  virtual void networkSettings();
  // Switches the log pane on (white) or off (grey and cleared).
  virtual void toggleViewLog(bool toggled);

  // Shows each audit line (a LogLine event) in the log pane while View Log is checked.
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;

protected:
  virtual void setupWindow();
  virtual void setupFileMenu();
  virtual void setupEditMenu();
  virtual void setupViewMenu();
  virtual void setupLogView();
  // Shows the outcome of a logon by its major error code: success in the status bar and the
  // session actions switched; every failure in a box.
  virtual void processAuthenticateUserReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                            const std::string &request, common::Ercode majorErcode,
                                            common::Ercode minorErcode, const std::string &reply);
  // Sends one logon attempt.
  virtual void authenticateUser(const QString &userName, const QString &password, const QString &serverName,
                                unsigned int serverPort, const QString &timeZone) = 0;
  void createToolBars() override;
  // Closes only when logOff agrees.
  void closeEvent(QCloseEvent *event) override;

  // Appends one line to the log pane as plain text, every "outcome=failure" in red.
  void appendLogLine(const QString &line);

  QAction *m_logOnAction;
  QAction *m_logOffAction;
  QAction *m_networkSettingsAction;
  QAction *m_viewLogAction;
  QAction *m_aboutAction;
  QTextEdit *m_logView;

private:
  void setLogViewColor(const QColor &color);
};
