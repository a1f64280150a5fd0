#pragma once

#include <QWizardPage>

class QCheckBox;

// Chooses what a new folder key allows: viewing the folder's contents (chosen at first) and
// searching them, as the fields "permissionViewFolderContents" and
// "permissionSearchFolderContents".
class SelectFolderKeyPermissionsWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit SelectFolderKeyPermissionsWizardPage(QWidget *parent = nullptr);
  ~SelectFolderKeyPermissionsWizardPage() override;

  // Going Back keeps the choices.
  void cleanupPage() override;

private:
  QCheckBox *m_viewCheckBox;
  QCheckBox *m_searchCheckBox;
};
