/*
 * Supplies what keyring windows have in common whatever their kind of key: the actions with their
 * menus and toolbar, the question on closing, and the messages about key changes that failed or
 * got no reply. Actions made in the constructor are connected there to the window's methods, and
 * the setup methods then place the same actions in menus and toolbar. Refusals arrive through
 * reportRefusedKeyChange, which shows them at once or, inside reportRefusalsOnce, gathers them in
 * the batch members for one message at the end. The tree and item model are reached through
 * treeView and itemModel, so both must be in place before the methods that use them run.
 */
#include "keyringview.h"

#include "model/abstractitemmodel.h"
#include "core/documentkeyreader.h"
#include "core/folderkeyreader.h"
#include "keytreeviews.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"
#include "network/serverrequest.h"
#include "gui/lib/settings.h"
#include "windowactions.h"

#include <QAction>
#include <QCloseEvent>
#include <QIcon>
#include <QMenu>
#include <QPointer>
#include <QToolBar>

namespace {

// One failing condition is enough: a key active on some days but in no month is unusable, whatever
// its permissions. Both reader types must offer these four methods.
template <class Reader>
bool isUnusable(const Reader &reader) {
  return !reader.isActive() || !reader.isActiveOnAnyDay() || !reader.isActiveInAnyMonth() || reader.hasNoPermissions();
}

}  // namespace

// Outside a batch the refusal is shown immediately as a single one. Inside a batch it is only
// counted, and reportRefusalsOnce shows the sum.
void KeyringView::reportRefusedKeyChange(KeyChange change, common::Ercode majorErcode, common::Ercode minorErcode) {
  // The major code wins; the minor one is used only when the major code is NoEr.
  const common::Ercode failure = majorErcode != common::NoEr ? majorErcode : minorErcode;
  if (m_batchDepth == 0) {
    showRefusal(change, 1, failure);
    return;
  }
  // The increment returns the old count, so only the first refusal stores its change and code.
  // After three refusals the count is 3 and the message gives the first one's reason.
  if (m_batchRefusals++ == 0) {
    m_batchChange = change;
    m_batchFailure = failure;
  }
}

// Runs the requests as one batch and shows at most one message for the refusals counted in it.
// Batches may nest: an inner one takes the depth from 2 to 1 and returns, leaving its count for
// the outermost to report.
void KeyringView::reportRefusalsOnce(const std::function<void()> &requests) {
  // The window may be destroyed while the requests run, so the guard is tested before any member
  // is touched again. In the test below it must stay to the left of the decrement.
  const QPointer<KeyringView> self(this);
  ++m_batchDepth;
  requests();
  if (self.isNull() || --m_batchDepth > 0)
    return;
  // The depth is back at zero here, so a refusal reported directly during this call is shown by
  // itself and not added to the count. The window may go away in this call too, hence the second
  // test of the guard.
  settleLostReplies();
  if (self.isNull() || m_batchRefusals == 0)
    return;
  const int count = m_batchRefusals;
  // Cleared before the warning opens, so a batch that starts while it is on screen counts from
  // zero.
  m_batchRefusals = 0;
  showRefusal(m_batchChange, count, m_batchFailure);
}

// The texts are only marked for translation in the switch and translated afterwards by tr. A new
// KeyChange value needs its own case, or text stays null.
void KeyringView::showRefusal(KeyChange change, int count, common::Ercode failure) {
  const char *text = nullptr;
  switch (change) {
  case KeyChange::Insert:
    text = count > 1 ? QT_TR_NOOP("InsertKeysFailedWarning") : QT_TR_NOOP("InsertKeyFailedWarning");
    break;
  case KeyChange::Update:
    text = count > 1 ? QT_TR_NOOP("UpdateKeysFailedWarning") : QT_TR_NOOP("UpdateKeyFailedWarning");
    break;
  case KeyChange::Delete:
    // Deletion has one text for any count, so no number is filled in for it below.
    text = QT_TR_NOOP("DeleteKeyFailedWarning");
    break;
  }
  QString message = tr(text);
  // QString::arg replaces the lowest-numbered marker, so the order counts: for 3 refused inserts
  // the 3 goes in first and the error text takes the next marker. For a deletion the count would
  // take the error text's place.
  if (count > 1 && change != KeyChange::Delete)
    message = message.arg(count);
  Prompter::warning(this, windowTitle(), message.arg(errorCodeText(failure)), QMessageBox::Ok);
}

// Tells the user what became of changes whose replies were lost, one line per change. The heading
// depends on whether the keyring could be read, with NoEr meaning it could.
void KeyringView::reportLostReplies(const std::vector<LostReply> &outcomes, common::Ercode readFailure) {
  if (outcomes.empty())
    return;
  // Starting from true is sound because an empty list has already returned. Outcomes of Done and
  // Unknown give allDone false and anyUnknown true, so the advice is added.
  bool allDone = true;
  bool anyUnknown = false;
  QStringList lines;
  for (const LostReply &outcome : outcomes) {
    allDone = allDone && outcome.settled == Settled::Done;
    anyUnknown = anyUnknown || outcome.settled == Settled::Unknown;
    lines << KeyOutcomes::line(outcome.change, outcome.settled, outcome.holder);
  }
  const QString heading = readFailure == common::NoEr ? tr("LostReplyKeyringRead")
                                                      : tr("LostReplyKeyringUnread").arg(errorCodeText(readFailure));
  KeyOutcomes::tell(this, windowTitle(), heading, lines, anyUnknown ? tr("LostReplyKeyringAdvice") : QString(),
                    allDone);
}

// Defined outside the unnamed namespace, like the folder version, so that the keyring traits can
// call it.
bool isDocumentKeyUnusable(const DocumentKey &key) { return isUnusable(DocumentKeyReader(key)); }

bool isFolderKeyUnusable(const FolderKey &key) { return isUnusable(FolderKeyReader(key)); }

// The colour is built on the first call and lives until the program ends, so callers may keep the
// reference.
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
      m_revertAction(makeWindowAction(this, nullptr, tr("Revert"), tr("RevertStatusTip"))),
      m_revertAllAction(makeWindowAction(this, nullptr, tr("RevertAll"), tr("RevertAllStatusTip"))),
      m_saveAction(makeWindowAction(this, "floppy_disk.png", tr("Save"), tr("SaveStatusTip"), tr("SaveToolTip"))),
      m_saveAllAction(
          makeWindowAction(this, "floppy_disks.png", tr("SaveAll"), tr("SaveAllStatusTip"), tr("SaveAllToolTip"))),
      m_closeAction(makeWindowAction(this, nullptr, QWidget::tr("Close"), tr("CloseStatusTip"))),
      m_setActiveHoursAction(makeWindowAction(this, "clock.png", tr("SetActiveHours"), tr("SetActiveHoursStatusTip"),
                                              tr("SetActiveHoursToolTip"))),
      m_setSessionDurationAction(makeWindowAction(this, "stopwatch.png", tr("SetSessionDuration"),
                                                  tr("SetSessionDurationStatusTip"), tr("SetSessionDurationToolTip"))),
      m_setExpirationDateAction(makeWindowAction(this, "hourglass.png", tr("SetExpirationDate"),
                                                 tr("SetExpirationDateStatusTip"), tr("SetExpirationDateToolTip"))),
      m_setPasscodeAction(
          makeWindowAction(this, "lock3.png", tr("SetPasscode"), tr("SetPasscodeStatusTip"), tr("SetPasscodeToolTip"))),
      m_deleteAction(
          makeWindowAction(this, "key_delete.png", tr("Delete"), tr("DeleteStatusTip"), tr("DeleteToolTip"))),
      m_viewMonthsAction(
          makeWindowAction(this, "calendar.png", tr("ViewMonths"), tr("ViewMonthsStatusTip"), tr("ViewMonthsToolTip"))),
      m_viewDaysAction(
          makeWindowAction(this, "calendar_7.png", tr("ViewDays"), tr("ViewDaysStatusTip"), tr("ViewDaysToolTip"))),
      m_viewPermissionsAction(makeWindowAction(this, "checkbox.png", tr("ViewPermissions"),
                                               tr("ViewPermissionsStatusTip"), tr("ViewPermissionsToolTip"))),
      m_aboutAction(makeWindowAction(this, nullptr, QWidget::tr("AboutVORN"))) {
  // A checkable action flips its state before triggered is emitted, so the slots connected below
  // find the new state already set.
  for (QAction *view : {m_viewMonthsAction, m_viewDaysAction, m_viewPermissionsAction})
    view->setCheckable(true);

  connect(m_revertAction, &QAction::triggered, this, &KeyringView::revertKey);
  connect(m_revertAllAction, &QAction::triggered, this, &KeyringView::revertAllKeys);
  connect(m_saveAction, &QAction::triggered, this, &KeyringView::saveKey);
  connect(m_saveAllAction, &QAction::triggered, this, &KeyringView::saveAllKeys);
  // Goes through QWidget::close, so closeEvent still gets to ask about unsaved keys.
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
  // Used during construction, so the base class must have created the help menu already. The other
  // menus are filled by the setup methods.
  m_helpMenu->addAction(m_aboutAction);
}

KeyringView::~KeyringView() = default;

// Gives the row of the key that the current item belongs to, or -1 when there is none. With the
// current item somewhere beneath the third key, the result is 2.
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

// Hiding the action takes the menu off the menu bar but leaves the menu object in place.
void KeyringView::setupToolsMenu() { m_toolsMenuAction->setVisible(false); }

void KeyringView::createToolBars() {
  // Has to come first, as the lines below add to m_standardToolBar. The actions are the same
  // objects as in the menus, so disabling one greys it in both.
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

// Both insertions go in front of the same action, so the separator lands after the new one: New
// put before Save gives New, line, Save. With a null before, Qt appends instead.
void KeyringView::insertBefore(QWidget *widget, QAction *before, QAction *action, bool separator) {
  widget->insertAction(before, action);
  if (separator) {
    // The widget is the separator's parent and deletes it along with itself.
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
  // Both parts are passed in one arg call, so a percent marker inside the first text is not taken
  // as a place for the second.
  const QString question =
      QStringLiteral("%1%2").arg(QObject::tr("DoYouWantToSaveYourChanges"), QObject::tr("QuestionMark"));
  // The second callable asks afresh when it is called, because saveAllKeys may have changed the
  // answer obtained above. An event that is not accepted leaves the window open.
  event->setAccepted(Prompter::saveBeforeClosing(
      this, question, [this] { saveAllKeys(); }, [this] { return hasUnsavedKeys(); }));
}

void KeyringView::setupKeyringWindow(const QString &title) {
  setTitle(title, QString::fromStdString(serverHost()));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/keys.png")));
  // The main window takes ownership of the tree here, so the tree must already exist and must not
  // be deleted separately.
  setCentralWidget(treeView());
  Settings settings;
  settings.restoreGeometry(this, Settings::ClassNameKey, QSize(Settings::DefaultWidth, Settings::DefaultHeight),
                           QPoint(Settings::DefaultX, Settings::DefaultY));
}

// Each call makes another action and neither connects it nor places it in a menu or toolbar; the
// caller has to do both.
QAction *KeyringView::createNewAction() {
  return makeWindowAction(this, "key_add.png", tr("New"), tr("NewStatusTip"), tr("NewToolTip"));
}
