#pragma once

#include "network/buscodes.h"

#include <QList>
#include <QWizardPage>

class CreateFolderKeyWizard;
class QListWidgetItem;
class SelectUsersWidget;

// Chooses the users who receive a copy of the new folder key. Users who already hold a key
// on the folder, and the logged-on user, are never offered. Complete once a user is chosen and
// those holders were read.
class SelectFolderKeyUserWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit SelectFolderKeyUserWizardPage(CreateFolderKeyWizard *wizard);
  ~SelectFolderKeyUserWizardPage() override;

  // Going Back keeps the choice.
  void cleanupPage() override;
  bool isComplete() const override;

  SelectUsersWidget *selectUsersWidget() const { return m_selectUsersWidget; }
  // The chosen users' items in list order, each keeping its User under UserDataRole.
  QList<QListWidgetItem *> selectedUserItems() const;

private slots:
  void setMode(int mode);

private:
  SelectUsersWidget *m_selectUsersWidget;
  // The read of the users who hold a key already failed so: nobody can be chosen.
  common::Ercode m_holdersUnread = common::NoEr;
};
