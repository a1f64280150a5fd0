#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QTextEdit;
class SimplifiedBodyNotice;

// One past revision of a document, read-only: its body as rich text, with the document's
// name and the moment the revision ended in the title, and over it the line that tells when
// the body is simplified for display. The caller fetches the revision and runs the dialog
// modally; the dialog makes no request. Nothing in it can be selected or copied.
class DocumentRevisionDialog : public QDialog {
  Q_OBJECT

public:
  // revisionEnd is the revision's end of validity in the server's date-time text (UTC);
  // body is the revision's HTML.
  DocumentRevisionDialog(const QString &documentName, const QString &revisionEnd, const QString &body,
                         QWidget *parent = nullptr);
  ~DocumentRevisionDialog() override;

private:
  QString m_documentName;
  QString m_revisionEnd;
  QString m_body;
  QTextEdit *m_textEdit;
  SimplifiedBodyNotice *m_simplifiedNotice;
  QDialogButtonBox *m_buttonBox;
};
