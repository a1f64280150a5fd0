#pragma once

#include "abstractmainwindow.h"
#include "folderkeysitemmodel.h"

#include "selectfolderkeyrequest.pb.h"

#include <QPointer>

#include <cstdint>

class FolderKeysTreeView;
class QAction;

// The select of the unexpired folder keys a user holds, each with its folder's name and the
// folder owner's names, oldest key first.
SelectFolderKeyRequest selectHeldFolderKeysRequest(std::uint32_t userId);

// The folder keys the logged-on user holds ("My Folder Keyring"): a read-only list, loaded by
// a direct exchange when the window is built and at each refresh. Opening a key opens a new
// document browser at that folder key, which checks the key itself.
class FolderKeysView : public AbstractMainWindow {
  Q_OBJECT

public:
  explicit FolderKeysView(QWidget *parent = nullptr);
  ~FolderKeysView() override;

  // The list's source model (behind the sort and filter proxy the tree shows).
  FolderKeysItemModel *sourceModel() const { return m_sourceModel; }

public slots:
  void openFolder();
  void refresh();
  void viewMonthsToggled(bool checked);
  void viewDaysToggled(bool checked);
  void viewPermissionsToggled(bool checked);

protected:
  virtual void resetView();
  virtual void setupFileMenu();
  virtual void setupEditMenu();
  virtual void setupViewMenu();
  virtual void setupToolsMenu();
  void createToolBars() override;

  // Fills an empty source model with the held keys and puts it behind the proxy.
  void loadKeys(FolderKeysItemModel *model);

private:
  QAction *m_openFolderAction;
  QAction *m_refreshAction;
  QAction *m_viewMonthsAction;
  QAction *m_viewDaysAction;
  QAction *m_viewPermissionsAction;
  QAction *m_aboutAction;
  FolderKeysItemProxyModel *m_proxyModel;
  FolderKeysTreeView *m_treeView;
  QPointer<FolderKeysItemModel> m_sourceModel;
};
