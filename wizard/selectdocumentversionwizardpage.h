#pragma once

#include <QWizardPage>

#include <cstdint>

class QListWidgetItem;
class QRadioButton;
class RevisionHistoryListWidget;

// Chooses the version of a document that a document key opens: the current one, or one of
// the document's past revisions, fetched from the server (a direct exchange) each time
// "Previous version" is chosen. A document without past revisions falls back to the current
// version at once.
//
// Fields: "currentVersion" and "previousVersion" (flags), "revisionDateTime" (the selected
// revision as shown) and "revisionSysStart" (its whole start of validity).
class SelectDocumentVersionWizardPage : public QWizardPage {
  Q_OBJECT

public:
  SelectDocumentVersionWizardPage(QWidget *parent, std::uint32_t documentId);
  ~SelectDocumentVersionWizardPage() override;

  // Going Back keeps the choice.
  void cleanupPage() override;

  // The first selected revision entry, or null.
  QListWidgetItem *selectedRevisionItem() const;

private slots:
  void toggleCurrentVersion(bool state);

private:
  // Lists the past revisions of the document, newest first, and selects the newest.
  // Returns whether there is at least one.
  bool fillRevisionList();

  std::uint32_t m_documentId;
  QRadioButton *m_currentVersionRadioButton;
  QRadioButton *m_previousVersionRadioButton;
  RevisionHistoryListWidget *m_revisionListWidget;
};
