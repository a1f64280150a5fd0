#include "keyringview.h"

#include "abstractitemmodel.h"
#include "documentkeyreader.h"
#include "folderkeyreader.h"
#include "prompter.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QTreeView>

namespace {

QAction *makeAction(QObject *parent, const char *icon, const QString &text) {
  auto *action = icon != nullptr ? new QAction(QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)), text, parent)
                                 : new QAction(text, parent);
  action->setIconVisibleInMenu(true);
  return action;
}

template <class Reader>
bool isUnusable(const Reader &reader) {
  return !reader.isActive() || !reader.isActiveOnAnyDay() || !reader.isActiveInAnyMonth() || reader.hasNoPermissions();
}

}  // namespace

bool isDocumentKeyUnusable(const DocumentKey &key) { return isUnusable(DocumentKeyReader(key)); }

bool isFolderKeyUnusable(const FolderKey &key) { return isUnusable(FolderKeyReader(key)); }

const QColor &KeyringView::usableKeyColour() {
  static const QColor colour(0, 0, 0);
  return colour;
}

const QColor &KeyringView::unusableKeyColour() {
  static const QColor colour(128, 128, 128);
  return colour;
}

KeyringView::KeyringView(QWidget *parent)
    : AbstractMainWindow(parent),
      m_revertAction(makeAction(this, nullptr, tr("Revert"))),
      m_revertAllAction(makeAction(this, nullptr, tr("RevertAll"))),
      m_saveAction(makeAction(this, "floppy_disk.png", tr("Save"))),
      m_saveAllAction(makeAction(this, "floppy_disks.png", tr("SaveAll"))),
      m_closeAction(makeAction(this, nullptr, QWidget::tr("Close"))),
      m_setActiveHoursAction(makeAction(this, "clock.png", tr("SetActiveHours"))),
      m_setSessionDurationAction(makeAction(this, "stopwatch.png", tr("SetSessionDuration"))),
      m_setExpirationDateAction(makeAction(this, "hourglass.png", tr("SetExpirationDate"))),
      m_setPasscodeAction(makeAction(this, "lock3.png", tr("SetPasscode"))),
      m_deleteAction(makeAction(this, "key_delete.png", tr("Delete"))),
      m_viewMonthsAction(makeAction(this, "calendar.png", tr("ViewMonths"))),
      m_viewDaysAction(makeAction(this, "calendar_7.png", tr("ViewDays"))),
      m_viewPermissionsAction(makeAction(this, "checkbox.png", tr("ViewPermissions"))),
      m_aboutAction(makeAction(this, nullptr, QWidget::tr("AboutVORN"))) {
  m_revertAction->setStatusTip(tr("RevertStatusTip"));
  m_revertAllAction->setStatusTip(tr("RevertAllStatusTip"));
  m_saveAction->setStatusTip(tr("SaveStatusTip"));
  m_saveAction->setToolTip(tr("SaveToolTip"));
  m_saveAllAction->setStatusTip(tr("SaveAllStatusTip"));
  m_saveAllAction->setToolTip(tr("SaveAllToolTip"));
  m_closeAction->setStatusTip(tr("CloseStatusTip"));
  m_setActiveHoursAction->setStatusTip(tr("SetActiveHoursStatusTip"));
  m_setActiveHoursAction->setToolTip(tr("SetActiveHoursToolTip"));
  m_setSessionDurationAction->setStatusTip(tr("SetSessionDurationStatusTip"));
  m_setSessionDurationAction->setToolTip(tr("SetSessionDurationToolTip"));
  m_setExpirationDateAction->setStatusTip(tr("SetExpirationDateStatusTip"));
  m_setExpirationDateAction->setToolTip(tr("SetExpirationDateToolTip"));
  m_setPasscodeAction->setStatusTip(tr("SetPasscodeStatusTip"));
  m_setPasscodeAction->setToolTip(tr("SetPasscodeToolTip"));
  m_deleteAction->setStatusTip(tr("DeleteStatusTip"));
  m_deleteAction->setToolTip(tr("DeleteToolTip"));
  m_viewMonthsAction->setStatusTip(tr("ViewMonthsStatusTip"));
  m_viewMonthsAction->setToolTip(tr("ViewMonthsToolTip"));
  m_viewDaysAction->setStatusTip(tr("ViewDaysStatusTip"));
  m_viewDaysAction->setToolTip(tr("ViewDaysToolTip"));
  m_viewPermissionsAction->setStatusTip(tr("ViewPermissionsStatusTip"));
  m_viewPermissionsAction->setToolTip(tr("ViewPermissionsToolTip"));
  for (QAction *view : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction})
    view->setCheckable(true);

  // The set actions run the set wizards, which are not part of the program yet: until they
  // are, the actions stay disabled.
  for (QAction *set : {m_setActiveHoursAction, m_setSessionDurationAction, m_setExpirationDateAction,
                       m_setPasscodeAction})
    set->setEnabled(false);

  connect(m_revertAction, &QAction::triggered, this, &KeyringView::revertKey);
  connect(m_revertAllAction, &QAction::triggered, this, &KeyringView::revertAllKeys);
  connect(m_saveAction, &QAction::triggered, this, &KeyringView::saveKey);
  connect(m_saveAllAction, &QAction::triggered, this, &KeyringView::saveAllKeys);
  connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
  connect(m_setActiveHoursAction, &QAction::triggered, this, &KeyringView::setActiveHours);
  connect(m_setSessionDurationAction, &QAction::triggered, this, &KeyringView::setSessionDuration);
  connect(m_setExpirationDateAction, &QAction::triggered, this, &KeyringView::setExpirationDate);
  connect(m_setPasscodeAction, &QAction::triggered, this, &KeyringView::setPasscode);
  connect(m_deleteAction, &QAction::triggered, this, &KeyringView::deleteKey);
  connect(m_viewMonthsAction, &QAction::triggered, this, &KeyringView::viewMonthsToggled);
  connect(m_viewDaysAction, &QAction::triggered, this, &KeyringView::viewDaysToggled);
  connect(m_viewPermissionsAction, &QAction::triggered, this, &KeyringView::viewPermissionsToggled);
  connect(m_aboutAction, &QAction::triggered, this, &KeyringView::helpAbout);
  m_helpMenu->addAction(m_aboutAction);
}

KeyringView::~KeyringView() = default;

int KeyringView::selectedRow() const {
  const QModelIndex current = treeView()->currentIndex();
  if (!current.isValid())
    return -1;
  const QModelIndex top = itemModel()->topLevelIndex(current);
  return top.isValid() ? top.row() : -1;
}

void KeyringView::setupFileMenu() {
  m_fileMenu->addAction(m_revertAction);
  m_fileMenu->addAction(m_revertAllAction);
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(m_saveAction);
  m_fileMenu->addAction(m_saveAllAction);
  m_fileMenu->addSeparator();
  m_fileMenu->addAction(m_closeAction);
}

void KeyringView::setupEditMenu() {
  m_editMenu->addAction(m_setActiveHoursAction);
  m_editMenu->addAction(m_setSessionDurationAction);
  m_editMenu->addAction(m_setExpirationDateAction);
  m_editMenu->addAction(m_setPasscodeAction);
  m_editMenu->addSeparator();
  m_editMenu->addAction(m_deleteAction);
}

void KeyringView::setupViewMenu() {
  m_viewMenu->addAction(m_viewMonthsAction);
  m_viewMenu->addAction(m_viewDaysAction);
  m_viewMenu->addSeparator();
  m_viewMenu->addAction(m_viewPermissionsAction);
}

void KeyringView::setupToolsMenu() { m_toolsMenuAction->setVisible(false); }

void KeyringView::createToolBars() {
  AbstractMainWindow::createToolBars();
  m_standardToolBar->addAction(m_saveAction);
  m_standardToolBar->addAction(m_saveAllAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_setActiveHoursAction);
  m_standardToolBar->addAction(m_setSessionDurationAction);
  m_standardToolBar->addAction(m_setExpirationDateAction);
  m_standardToolBar->addAction(m_setPasscodeAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_deleteAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_viewMonthsAction);
  m_standardToolBar->addAction(m_viewDaysAction);
  m_standardToolBar->addAction(m_viewPermissionsAction);
}

void KeyringView::insertBefore(QWidget *widget, QAction *before, QAction *action, bool separator) {
  widget->insertAction(before, action);
  if (separator) {
    auto *line = new QAction(widget);
    line->setSeparator(true);
    widget->insertAction(before, line);
  }
}

// Unsaved edits: Save closes only when every update went through (the replies have come
// back when saveAllKeys returns), Discard drops them, Cancel keeps the window open.
void KeyringView::closeEvent(QCloseEvent *event) {
  if (!hasUnsavedKeys()) {
    event->accept();
    return;
  }
  const QString question =
      QStringLiteral("%1%2").arg(QObject::tr("DoYouWantToSaveYourChanges"), QObject::tr("QuestionMark"));
  const QMessageBox::StandardButton answer =
      Prompter::question(this, QCoreApplication::applicationName(), question,
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
  switch (answer) {
  case QMessageBox::Save:
    saveAllKeys();
    if (hasUnsavedKeys())
      event->ignore();
    else
      event->accept();
    break;
  case QMessageBox::Discard:
    event->accept();
    break;
  default:
    event->ignore();
    break;
  }
}

void KeyringView::resizeColumnsToContents() {
  const int columns = itemModel()->columnCount();
  for (int column = 0; column < columns; ++column)
    treeView()->resizeColumnToContents(column);
}

void KeyringView::setColumnsVisible(int first, int last, bool visible) {
  for (int column = first; column <= last; ++column)
    treeView()->setColumnHidden(column, !visible);
}

void KeyringView::setPermissionsExpanded(bool expanded) {
  AbstractItemModel *model = itemModel();
  QTreeView *tree = treeView();
  for (int row = 0; row < model->rowCount(); ++row) {
    const QModelIndex key = model->index(row, 0);
    const QModelIndex permissions = model->index(0, 0, key);
    tree->setExpanded(permissions, expanded);
    tree->setExpanded(key, expanded);
  }
}
