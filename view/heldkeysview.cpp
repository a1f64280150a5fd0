/*
 * Runs a window that lists held keys through a chain of source model, sorting proxy and tree.
 * Construction has two stages: the constructor makes the actions and takes over the tree and
 * proxy, then setupHeldKeysWindow(), called by the concrete class, fills the menus and tool bar
 * and calls refresh(). Each refresh() gets a fresh model from loadKeys(), puts it behind the proxy
 * and resets the view. The view toggles act on the tree without loading again, and
 * currentKeyItem() goes back through the proxy to the source row.
 */
#include "heldkeysview.h"

#include "model/abstractitemmodel.h"
#include "keytreeviews.h"
#include "network/serverrequest.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "gui/lib/settings.h"
#include "windowactions.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QTimer>
#include <QToolBar>

namespace {

// Qt returns the key itself when the context has no translation for it, so a missing text shows up
// as, for example, "OpenFolderStatusTip".
QString windowText(const char *context, const QByteArray &key) {
  return QCoreApplication::translate(context, key.constData());
}

}  // namespace

// The initialisers read the look parameter, not m_look: members are initialised in declaration
// order, and m_openAction is declared before m_look. The copy in m_look holds bare pointers that
// refresh() reads later, so the strings must outlive the window. The open action is left
// unconnected here.
HeldKeysView::HeldKeysView(const Look &look, KeyTreeView *treeView, QSortFilterProxyModel *proxyModel, QWidget *parent)
    : AbstractMainWindow(parent),
      m_openAction(makeWindowAction(this, "keyhole.png", QCoreApplication::translate("QObject", look.openName),
                                    windowText(look.textContext, QByteArray(look.openName) + "StatusTip"),
                                    windowText(look.textContext, QByteArray(look.openName) + "ToolTip"))),
      m_look(look),
      m_refreshAction(makeWindowAction(this, "refresh.png", QObject::tr("Refresh"),
                                       windowText(look.textContext, "RefreshStatusTip"),
                                       windowText(look.textContext, "RefreshToolTip"))),
      m_viewMonthsAction(makeWindowAction(this, "calendar.png", windowText(look.textContext, "ViewMonths"),
                                          windowText(look.textContext, "ViewMonthsStatusTip"),
                                          windowText(look.textContext, "ViewMonthsToolTip"))),
      m_viewDaysAction(makeWindowAction(this, "calendar_7.png", windowText(look.textContext, "ViewDays"),
                                        windowText(look.textContext, "ViewDaysStatusTip"),
                                        windowText(look.textContext, "ViewDaysToolTip"))),
      m_viewPermissionsAction(makeWindowAction(this, "checkbox.png", windowText(look.textContext, "ViewPermissions"),
                                               windowText(look.textContext, "ViewPermissionsStatusTip"),
                                               windowText(look.textContext, "ViewPermissionsToolTip"))),
      m_aboutAction(makeWindowAction(this, nullptr, QWidget::tr("AboutVORN"))),
      m_proxyModel(proxyModel),
      m_treeView(treeView) {
  // From here the window deletes the proxy; setCentralWidget() below does the same for the tree.
  m_proxyModel->setParent(this);
  // A checkable action passes its new state with triggered(), which the view slots take as their
  // argument; otherwise they would get false at each click.
  for (QAction *view : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction})
    view->setCheckable(true);
  connect(m_refreshAction, &QAction::triggered, this, &HeldKeysView::refresh);
  connect(m_viewMonthsAction, &QAction::triggered, this, &HeldKeysView::viewMonthsToggled);
  connect(m_viewDaysAction, &QAction::triggered, this, &HeldKeysView::viewDaysToggled);
  connect(m_viewPermissionsAction, &QAction::triggered, this, &HeldKeysView::viewPermissionsToggled);
  connect(m_aboutAction, &QAction::triggered, this, &HeldKeysView::helpAbout);

  setTitle(windowText(look.textContext, look.title), QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QString::fromLatin1(look.windowIcon)));
  setCentralWidget(m_treeView);
  // The key's document or folder and its owner make room for the dates.
  m_treeView->setNameColumns(2);
}

HeldKeysView::~HeldKeysView() = default;

// Must not move into this class's constructor: loadKeys() is pure virtual and the setup methods
// are virtual, so the concrete class's versions are reached only once its own constructor body
// runs. The load comes last, when the menus and tool bars are in place.
void HeldKeysView::setupHeldKeysWindow() {
  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
  setupFileMenu();
  setupEditMenu();
  setupViewMenu();
  setupToolsMenu();
  createToolBars();
  refresh();
}

void HeldKeysView::setupFileMenu() { m_fileMenu->addAction(m_openAction); }

void HeldKeysView::setupEditMenu() { m_editMenuAction->setVisible(false); }

void HeldKeysView::setupViewMenu() {
  m_viewMenu->addAction(m_refreshAction);
  m_viewMenu->addSeparator();
  m_viewMenu->addAction(m_viewMonthsAction);
  m_viewMenu->addAction(m_viewDaysAction);
  m_viewMenu->addSeparator();
  m_viewMenu->addAction(m_viewPermissionsAction);
  m_helpMenu->addAction(m_aboutAction);
}

void HeldKeysView::setupToolsMenu() { m_toolsMenuAction->setVisible(false); }

void HeldKeysView::createToolBars() {
  // The base version runs first because the actions below go onto m_standardToolBar, which this
  // class does not create itself.
  AbstractMainWindow::createToolBars();
  m_standardToolBar->addAction(m_openAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_refreshAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_viewMonthsAction);
  m_standardToolBar->addAction(m_viewDaysAction);
  m_standardToolBar->addAction(m_viewPermissionsAction);
}

void HeldKeysView::refresh() {
  const QPointer<AbstractItemModel> previous = m_sourceModel;
  common::Ercode failure = common::NoEr;
  m_sourceModel = loadKeys(&failure);
  m_proxyModel->setSourceModel(m_sourceModel);
  m_treeView->setModel(m_proxyModel);
  resetView();
  // The old model goes only after the proxy has switched to the new one, so neither proxy nor tree
  // is left on a destroyed model. On the first load previous is null and the delete does nothing.
  delete previous.data();
  if (failure == common::NoEr)
    return;
  // The empty list is no answer that no key is held: the window says so once it is shown.
  QTimer::singleShot(0, this, [this, failure] {
    // Runs from the event loop, since the first refresh() happens during construction. With the
    // window as the timer's context object, destroying the window drops the pending call. The
    // failure code is captured by value because refresh() has returned by then.
    Prompter::warning(this, windowTitle(),
                      windowText(m_look.textContext, "KeysNotListedWarning").arg(errorCodeText(failure)),
                      QMessageBox::Ok);
  });
}

// Unchecking the actions in code emits toggled() but not triggered(), so the view slots do not
// run; the tree itself is put back by setDefaultLook().
void HeldKeysView::resetView() {
  for (QAction *view : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction})
    view->setChecked(false);
  // Sorted first: the fit then gives the sorted column room for its sort mark.
  m_treeView->sortByColumn(m_look.createdColumn, Qt::DescendingOrder);
  // Enabling sorting sorts at once by the header's current column and order, so these have to be
  // set beforehand.
  m_treeView->setSortingEnabled(true);
  m_treeView->setDefaultLook(m_look.activeColumn);
}

// A click has already changed the action's state, so setChecked() matters when the slot is called
// directly. It cannot call the slot again, as it does not emit triggered().
void HeldKeysView::viewMonthsToggled(bool checked) {
  m_viewMonthsAction->setChecked(checked);
  m_treeView->setMonthColumnsVisible(m_look.activeColumn, checked);
}

void HeldKeysView::viewDaysToggled(bool checked) {
  m_viewDaysAction->setChecked(checked);
  m_treeView->setDayColumnsVisible(m_look.activeColumn, checked);
}

void HeldKeysView::viewPermissionsToggled(bool checked) {
  m_viewPermissionsAction->setChecked(checked);
  m_treeView->setPermissionsExpanded(checked);
}

// The tree's index is a proxy index and follows the sort order: the key shown first may be row 7
// of the source, so the index is mapped before its row is used. The item comes from the source
// model, which refresh() deletes, so callers must not keep the pointer across a refresh.
const TreeItem *HeldKeysView::currentKeyItem() const {
  const QModelIndex current = m_treeView->currentIndex();
  if (!current.isValid() || m_sourceModel == nullptr)
    return nullptr;
  const int row = m_sourceModel->topLevelRow(m_proxyModel->mapToSource(current));
  if (row < 0)
    return nullptr;
  return m_sourceModel->item(m_sourceModel->index(row, 0));
}
