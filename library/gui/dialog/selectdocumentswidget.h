#pragma once

#include "network/buscodes.h"

#include "document.pb.h"
#include "documents.pb.h"
#include "folder.pb.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QWidget>

#include <ace/Basic_Types.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

class ListRecordIds;
class Mode;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// Chooses documents from the folders the user owns. The left column shows one level of the
// user's folder tree with back, home and forward navigation; Include puts the documents of the
// selected folders among the candidates, Add and Remove move documents between the candidates
// and the chosen documents. Every listing is a blocking select of the widget's own. The window
// that embeds the widget installs buttonLayout() in its own layout.
class SelectDocumentsWidget : public QWidget {
  Q_OBJECT

public:
  explicit SelectDocumentsWidget(QWidget *parent = nullptr);
  ~SelectDocumentsWidget() override;

  // The three columns; the widget never installs it on itself.
  QHBoxLayout *buttonLayout() const { return m_layout; }

  // The user whose folders and documents are listed; nothing is listed until init().
  void setUserId(ACE_UINT32 userId);
  // A document never offered among the candidates, from the next Include on.
  void excludeDocumentId(ACE_UINT32 documentId);

  // The chosen documents in the list's order.
  Documents selectedDocuments() const;

signals:
  void setMode(int mode);

public slots:
  // Empties the navigation history and lists the top level of the user's folders.
  void init();
  // Opens the folder: lists its sub-folders.
  void folderItemDoubleClicked(QListWidgetItem *item);

protected slots:
  virtual void enterMode(int mode);
  virtual void leaveMode(int mode);

private slots:
  void undoSelectFolder();
  void selectHomeFolder();
  void redoSelectFolder();
  void foldersListWidgetItemSelectionChanged();
  void unselectedDocumentsListWidgetItemSelectionChanged();
  void selectedDocumentsListWidgetItemSelectionChanged();
  void include();
  void includeAll();
  void add();
  void addAll();
  void remove();
  void removeAll();

private:
  void registerModes();
  void selectFolder(ACE_UINT32 parentFolderId);
  // Lists the folder's documents among the candidates: NoEr, or the code of the failure.
  common::Ercode includeFolder(const Folder &folder);
  // The where clause of the user's documents in folder, leaving out the excluded ids.
  static std::string documentsWhereClause(ACE_UINT32 userId, const Folder &folder,
                                          const std::set<ACE_UINT32> &excludedDocumentIds);
  bool isSelectedDocument(std::uint32_t documentId) const;

  QListWidget *m_foldersListWidget;
  QPushButton *m_includeButton;
  QToolButton *m_backButton;
  QToolButton *m_homeButton;
  QToolButton *m_forwardButton;
  QPushButton *m_includeAllButton;
  QLabel *m_unselectedDocumentsLabel;
  QListWidget *m_unselectedDocumentsListWidget;
  QPushButton *m_addButton;
  QPushButton *m_addAllButton;
  QLabel *m_selectedDocumentsLabel;
  QListWidget *m_selectedDocumentsListWidget;
  QPushButton *m_removeButton;
  QPushButton *m_removeAllButton;
  QToolButton *m_unselectedRowFiller;  // invisible: the label rows as tall as the navigation row
  QToolButton *m_selectedRowFiller;
  QPointer<QHBoxLayout> m_layout;  // goes with the window that installs it
  ACE_UINT32 m_userId = 0;
  std::set<ACE_UINT32> m_excludedDocumentIds;
  Mode *m_mode;
  ListRecordIds *m_selectedDocumentIds;      // the chosen documents by id, kept beside their list
  std::vector<ACE_UINT32> m_backHistory;     // parent ids of the listings made; the last is shown
  std::vector<ACE_UINT32> m_forwardHistory;  // levels left by Back, the most recent last
};
