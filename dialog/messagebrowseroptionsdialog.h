#pragma once

#include <QDialog>
#include <QWidget>

class QButtonGroup;
class QDialogButtonBox;
class QPushButton;
class QRadioButton;
class QTabWidget;

// What the message browser lists when its Messages item is selected.
class MessageBrowserOptionsDialogGeneralTab : public QWidget {
  Q_OBJECT

public:
  explicit MessageBrowserOptionsDialogGeneralTab(QWidget *parent = nullptr);
  ~MessageBrowserOptionsDialogGeneralTab() override;

  // The id of the checked radio button: 0 all messages, 1 those in no folder.
  int checkedMode() const;

private:
  QButtonGroup *m_buttonGroup;
  QRadioButton *m_allMessagesButton;
  QRadioButton *m_notInFolderButton;
};

// The message browser's options, read from and saved to "MessageBrowser/Options/...".
class MessageBrowserOptionsDialog : public QDialog {
  Q_OBJECT

public:
  explicit MessageBrowserOptionsDialog(QWidget *parent = nullptr);
  ~MessageBrowserOptionsDialog() override;

  // The stored activation mode as it stands (0 when missing): 0 lists all messages, 1 only
  // those in no folder. Not range-checked: the browser treats every value but 1 as 0.
  static int activationMode();

private slots:
  // Writes the chosen mode, then accepts.
  void saveValues();

private:
  QTabWidget *m_tabWidget;
  QDialogButtonBox *m_buttonBox;
  MessageBrowserOptionsDialogGeneralTab *m_generalTab;
  QPushButton *m_okButton;
  QPushButton *m_cancelButton;
};
