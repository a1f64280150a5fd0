#pragma once

#include <QDialog>
#include <QWidget>

#include <cstddef>

class QCheckBox;
class QDialogButtonBox;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vorn {
class Message;
}

// The subject and read-only choice of a new message.
class CreateMessageDialogGeneralTab : public QWidget {
  Q_OBJECT

public:
  CreateMessageDialogGeneralTab(vorn::Message &message, QWidget *parent = nullptr);
  ~CreateMessageDialogGeneralTab() override;

  QLineEdit *subjectEdit() const { return m_subjectEdit; }

signals:
  void messageSubjectTextEdited(const QString &text);
  void messageReadOnlyStateChanged(int state);

private:
  vorn::Message &m_message;
  QLineEdit *m_subjectEdit;
  QCheckBox *m_readOnlyCheckBox;
};

// What the recipients may do with the message's content.
class CreateMessageDialogMessageContentPermissionsTab : public QWidget {
  Q_OBJECT

public:
  CreateMessageDialogMessageContentPermissionsTab(vorn::Message &message, QWidget *parent = nullptr);
  ~CreateMessageDialogMessageContentPermissionsTab() override;

public slots:
  // Read-only or not, the content rights go back to view only; checked, the boxes lock.
  void messageReadOnlyStateChanged(int state);

private slots:
  void permissionViewMessageContentsStateChanged(int state);
  void permissionCopyMessageContentsToClipboardStateChanged(int state);
  void permissionExportMessageContentsToTextFileStateChanged(int state);
  void permissionExportMessageContentsToPdfFileStateChanged(int state);
  void permissionPrintMessageContentsStateChanged(int state);
  void permissionSearchMessageContentsStateChanged(int state);

private:
  void setPermission(std::size_t bit, int state);

  vorn::Message &m_message;
  QCheckBox *m_viewCheckBox;
  QCheckBox *m_copyCheckBox;
  QCheckBox *m_textFileCheckBox;
  QCheckBox *m_pdfFileCheckBox;
  QCheckBox *m_printCheckBox;
  QCheckBox *m_searchCheckBox;
};

// Whether the recipients may reply, reply to all or forward.
class CreateMessageDialogMessageUserPermissionsTab : public QWidget {
  Q_OBJECT

public:
  CreateMessageDialogMessageUserPermissionsTab(vorn::Message &message, QWidget *parent = nullptr);
  ~CreateMessageDialogMessageUserPermissionsTab() override;

public slots:
  // Checked: no reply, reply-all or forward, boxes locked; unchecked: back to the start.
  void messageReadOnlyStateChanged(int state);

private slots:
  void permissionReplyStateChanged(int state);
  void permissionReplyToAllStateChanged(int state);
  void permissionForwardToOthersStateChanged(int state);

private:
  void setPermission(std::size_t bit, int state);

  vorn::Message &m_message;
  QCheckBox *m_replyCheckBox;
  QCheckBox *m_replyAllCheckBox;
  QCheckBox *m_forwardCheckBox;
};

// Starts a new message: fills the subject and the security descriptor of a record the
// caller prepared and keeps. Sends nothing; OK is enabled only with a non-blank subject.
class CreateMessageDialog : public QDialog {
  Q_OBJECT

public:
  CreateMessageDialog(vorn::Message &message, QWidget *parent = nullptr);
  ~CreateMessageDialog() override;

private slots:
  void messageSubjectTextEdited(const QString &text);

private:
  vorn::Message &m_message;
  QTabWidget *m_tabWidget;
  QDialogButtonBox *m_buttonBox;
  CreateMessageDialogGeneralTab *m_generalTab;
  CreateMessageDialogMessageContentPermissionsTab *m_contentPermissionsTab;
  CreateMessageDialogMessageUserPermissionsTab *m_userPermissionsTab;
  QPushButton *m_okButton;
  QPushButton *m_cancelButton;
};
