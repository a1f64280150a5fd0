#pragma once

#include <QWizardPage>

#include <cstdint>
#include <vector>

class QListWidget;
class QListWidgetItem;
class QToolButton;

// The restore wizard's choice of the folder that receives the document: the user's folder
// tree one level at a time, with Back, Home and Forward over the folders visited. A selected
// folder, or no selection on the top level reached afresh, is the target; a folder that
// already holds a current document of the same name is refused.
class RestoreDocumentSelectFolderWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit RestoreDocumentSelectFolderWizardPage(QWidget *parent = nullptr);
  ~RestoreDocumentSelectFolderWizardPage() override;

  void initializePage() override;
  bool validatePage() override;
  bool isComplete() const override;

  // Lists the sub-folders of the folder (0: the top level) and records it as visited.
  void showFolder(std::uint32_t folderId);

public slots:
  void folderItemClicked(QListWidgetItem *item);
  // Descends into the folder.
  void folderItemDoubleClicked(QListWidgetItem *item);

private slots:
  void undoSelectFolder();
  void selectHomeFolder();
  void redoSelectFolder();

private:
  QListWidget *m_folderListWidget;
  QToolButton *m_backButton;
  QToolButton *m_homeButton;
  QToolButton *m_forwardButton;
  // The last element is the folder whose sub-folders are listed.
  std::vector<std::uint32_t> m_backHistory;
  std::vector<std::uint32_t> m_forwardHistory;
};
