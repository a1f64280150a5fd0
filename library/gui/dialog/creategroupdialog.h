#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// Asks for the name and description of a new user group. It checks nothing and talks to no
// server: the caller reads the two values once the dialog ends accepted and decides what an
// empty name means.
class CreateGroupDialog : public QDialog {
  Q_OBJECT

public:
  explicit CreateGroupDialog(QWidget *parent = nullptr);
  ~CreateGroupDialog() override;

  // The typed texts without leading and trailing white space.
  QString groupName() const;
  QString groupDescription() const;

protected:
  QLabel *m_groupNameLabel;
  QLabel *m_groupDescriptionLabel;
  QLineEdit *m_groupNameEdit;
  QLineEdit *m_groupDescriptionEdit;
  QPushButton *m_okButton;
  QPushButton *m_cancelButton;
};
