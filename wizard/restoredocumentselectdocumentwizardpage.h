#pragma once

#include "network/buscodes.h"

#include <QDateTime>
#include <QWizardPage>

#include <cstdint>
#include <string>

class SelectDocumentReply;

class QDateTimeEdit;
class QListWidget;
class QListWidgetItem;
class QRadioButton;
class QTableWidget;
class QTableWidgetItem;

// The restore wizard's choice of the document: the documents of the user that no longer
// exist and were deleted inside a time window, the revisions of the current one, whether
// reached by mouse or keyboard (a double-click shows a revision read-only), and whether the document goes back to the
// folder that held it or to a folder picked on the next page. Every query is a direct select over the history of the
// document table.
class RestoreDocumentSelectDocumentWizardPage : public QWizardPage {
  Q_OBJECT

public:
  // Item data of the table rows and revision items.
  enum Role { DocumentIdRole = 1001, DocumentNameRole = 1002, DocumentFolderIdRole = 1003 };
  // A revision item keeps its end of validity under the name role's number.
  static constexpr int RevisionSysEndRole = DocumentNameRole;

  explicit RestoreDocumentSelectDocumentWizardPage(QWidget *parent = nullptr);
  ~RestoreDocumentSelectDocumentWizardPage() override;

  void initializePage() override;
  bool validatePage() override;
  bool isComplete() const override;
  int nextId() const override;

public slots:
  // Shows the revision read-only.
  void revisionsListWidgetItemDoubleClicked(QListWidgetItem *item);

private slots:
  void fromDateTimeChanged(const QDateTime &dateTime);
  void toDateTimeChanged(const QDateTime &dateTime);
  void documentsTableWidgetItemClicked(QTableWidgetItem *tableWidgetItem);
  void documentsTableWidgetCurrentItemChanged(QTableWidgetItem *current);

private:
  // Fills the table with the documents deleted between from and to (UTC texts), newest
  // deletion first. A listing that fails says why.
  void selectDeletedDocuments(const std::string &from, const std::string &to, QTableWidget *table);
  // The rows of the deleted documents, their places read in one select; when that select
  // fails, each document's place is read on its own, and only a row whose own read fails is
  // listed without a name (it cannot be chosen). NoEr, or the first failure.
  common::Ercode addDeletedDocumentRows(const SelectDocumentReply &reply, QTableWidget *table);
  // Lists the revisions of the row's document unless the list already shows them.
  void listRevisionsOf(QTableWidgetItem *tableWidgetItem);
  // Lists the revisions of the document, newest first, and makes the newest current; a listing
  // that fails is told by a line in the list that cannot be chosen.
  void selectDocumentRevisions(std::uint32_t documentId, QListWidget *list);
  void addDocumentRevisionItems(const SelectDocumentReply &reply, QListWidget *list);
  // The first selected row's item and revision, when both exist, carry their data and belong
  // to one document.
  bool selectedItems(QTableWidgetItem **document, QListWidgetItem **revision) const;

  QDateTimeEdit *m_fromDateTimeEdit;
  QDateTimeEdit *m_toDateTimeEdit;
  QTableWidget *m_documentsTableWidget;
  QListWidget *m_revisionsListWidget;
  QRadioButton *m_originalFolderRadioButton;
  QRadioButton *m_selectedFolderRadioButton;
};
