#pragma once

#include "gui/widgets/abstractmainwindow.h"
#include "network/buscodes.h"

#include <QPointer>

class AbstractItemModel;
class KeyTreeView;
class QAction;
class QSortFilterProxyModel;
class TreeItem;

// What the document keys and folder keys windows share: a read-only list of the keys the
// logged-on user holds, loaded when the window is built and at each refresh, with an open
// action, refresh, and the month, weekday and permission views. The concrete window loads the
// list and opens a key.
class HeldKeysView : public AbstractMainWindow {
  Q_OBJECT

public:
  ~HeldKeysView() override;

public slots:
  // Loads a new list, shows it with the default view, and drops the old one; a listing that
  // failed is told once, over the window.
  void refresh();
  void viewMonthsToggled(bool checked);
  void viewDaysToggled(bool checked);
  void viewPermissionsToggled(bool checked);

protected:
  // The window's own texts and look. The texts are looked up in the concrete window's
  // translation context: "<open>StatusTip", "<open>ToolTip", "RefreshStatusTip" and so on;
  // the open action's name itself, like "Refresh", is a common text.
  struct Look {
    const char *textContext;  // the concrete window's class name
    const char *openName;     // "OpenDocument", "OpenFolder"
    const char *title;
    const char *windowIcon;  // a resource path
    int activeColumn;        // the model's active column, which the month and day columns follow
    int createdColumn;       // the column the list is sorted by, newest first
  };

  // The tree and proxy become the window's; call setupHeldKeysWindow() last in the concrete
  // window's constructor.
  HeldKeysView(const Look &look, KeyTreeView *treeView, QSortFilterProxyModel *proxyModel, QWidget *parent);

  // Menus, tool bar, geometry (under the concrete window's class name) and the first load.
  void setupHeldKeysWindow();

  // A new source model, parented to the window, filled with the held keys: one direct
  // exchange under the wait cursor. A failed exchange (a cipher failure included, which goes
  // to the log), a refusal, or a reply that does not parse leaves it empty and gives its code
  // in failure (NoEr otherwise): the window then says the keys could not be listed.
  virtual AbstractItemModel *loadKeys(common::Ercode *failure) = 0;

  // Month and weekday columns hidden, permissions collapsed, newest key first.
  virtual void resetView();
  virtual void setupFileMenu();
  virtual void setupEditMenu();
  virtual void setupViewMenu();
  virtual void setupToolsMenu();
  void createToolBars() override;

  AbstractItemModel *heldKeysModel() const { return m_sourceModel; }
  // The item of the key row under the tree's current index; null when there is none.
  const TreeItem *currentKeyItem() const;

  QAction *m_openAction;

private:
  Look m_look;
  QAction *m_refreshAction;
  QAction *m_viewMonthsAction;
  QAction *m_viewDaysAction;
  QAction *m_viewPermissionsAction;
  QAction *m_aboutAction;
  QSortFilterProxyModel *m_proxyModel;
  KeyTreeView *m_treeView;
  QPointer<AbstractItemModel> m_sourceModel;
};
