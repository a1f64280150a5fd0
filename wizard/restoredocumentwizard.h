#pragma once

#include "folder.pb.h"

#include <QString>
#include <QWizard>
#include <QWizardPage>

#include <cstdint>
#include <string>

class SqlDateTimeReader;

class QTextEdit;

// Brings back a document the logged-on user deleted: the user narrows the time of the
// deletion, picks the document and one of its revisions, keeps its former folder or picks
// another, and confirms. The wizard only selects; its opener restores the document from the
// five properties when the wizard ends accepted.
class RestoreDocumentWizard : public QWizard {
  Q_OBJECT
  Q_PROPERTY(uint documentId READ documentId WRITE setDocumentId)
  Q_PROPERTY(QString documentName READ documentName WRITE setDocumentName)
  Q_PROPERTY(QString documentSysEnd READ documentSysEnd WRITE setDocumentSysEnd)
  Q_PROPERTY(uint documentFolderId READ documentFolderId WRITE setDocumentFolderId)
  Q_PROPERTY(QString documentFolderName READ documentFolderName WRITE setDocumentFolderName)

public:
  enum PageId { IntroductionPage = 0, SelectDocumentPage = 1, SelectFolderPage = 2, ConfirmationPage = 3 };

  explicit RestoreDocumentWizard(QWidget *parent = nullptr);
  ~RestoreDocumentWizard() override;

  // The deleted document.
  uint documentId() const { return m_documentId; }
  void setDocumentId(uint documentId);
  // Its name, of its last revision.
  QString documentName() const { return m_documentName; }
  void setDocumentName(const QString &documentName);
  // The chosen revision's end of validity, as the server wrote it.
  QString documentSysEnd() const { return m_documentSysEnd; }
  void setDocumentSysEnd(const QString &documentSysEnd);
  // The folder that receives the document; 0 is the user's top level.
  uint documentFolderId() const { return m_documentFolderId; }
  void setDocumentFolderId(uint documentFolderId);
  // That folder's name; empty for the top level.
  QString documentFolderName() const { return m_documentFolderName; }
  void setDocumentFolderName(const QString &documentFolderName);

private:
  uint m_documentId = 0;
  QString m_documentName;
  QString m_documentSysEnd;
  uint m_documentFolderId = 0;
  QString m_documentFolderName;
};

// True when the wizard's properties name a document, a revision and a target folder (a
// folder other than the top level needs its name).
bool hasCompleteSelection(const QWizard *wizard);

// The logged-on user's folder of that id, or an empty folder (folder_id 0) when the select
// fails or does not find exactly one.
Folder findFolder(std::uint32_t folderId);

// True when the user's folder of that id (0: the top level) holds one or more current
// documents of that name; a failed select answers false.
bool folderHasDocumentNamed(std::uint32_t folderId, const QString &documentName);

// Takes the user's folder of that id (0: the top level) as the one that receives the document
// named documentName: into the restore wizard's documentFolderId and documentFolderName (left 0
// and empty for the top level). False, and the user told over the page, where the folder already
// holds a document of that name; false where the folder is not found.
bool takeTargetFolder(QWizardPage *page, QWizard *restore, std::uint32_t folderId, const QString &documentName);

// A server date-time text (UTC) as local time in the "QDateTimeFormat"; empty when the text
// does not parse. A list reads its rows with one reader (the time zone looked up once).
QString localDateTimeText(const std::string &serverDateTime);
QString localDateTimeText(const std::string &serverDateTime, const SqlDateTimeReader &reader);

class RestoreDocumentIntroductionWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit RestoreDocumentIntroductionWizardPage(QWidget *parent = nullptr);
  ~RestoreDocumentIntroductionWizardPage() override;
};

// States what Finish will do; refuses Finish, silently, while the selection is incomplete.
class RestoreDocumentConfirmationWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit RestoreDocumentConfirmationWizardPage(QWidget *parent = nullptr);
  ~RestoreDocumentConfirmationWizardPage() override;

  void initializePage() override;
  bool validatePage() override;

private:
  QTextEdit *m_textEdit;
};
