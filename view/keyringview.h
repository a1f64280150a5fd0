#pragma once

#include "gui/widgets/abstractmainwindow.h"
#include "keyoutcomes.h"

#include "documentkey.pb.h"
#include "folderkey.pb.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>

#include <cstdint>
#include <functional>
#include <vector>

class AbstractItemModel;
class KeyTreeView;
class QAction;
class QCloseEvent;

// The keys granted on one document or one folder, one row per key holder. The owner changes
// the keys in place; the changes stay in the window until saved. Each row keeps a copy of
// its key as last known on the server (the kept copy): a row that differs from it is edited.
// The window brings its rows up to date from the insert, update and delete replies that reach
// it, whichever window sent them.
class KeyringView : public AbstractMainWindow {
  Q_OBJECT

public:
  explicit KeyringView(QWidget *parent = nullptr);
  ~KeyringView() override;

  // The id of the document or folder whose keys the window shows.
  virtual std::uint32_t id() const = 0;
  // The window's item model; its tree shows it.
  virtual AbstractItemModel *itemModel() const = 0;
  // The key row of the tree's current index (a permission row counts as its key row); -1
  // when there is none.
  int selectedRow() const;

  // What the set wizards hand back, read when they end accepted.
  struct ActiveHoursChoice {
    bool restrictedHours = false;
    QTime fromTime;
    QTime toTime;
    QString region;
  };
  struct SessionDurationChoice {
    bool restrictedDuration = false;
    std::uint32_t duration = 0;
    int durationUnit = 0;  // 0 minutes, otherwise hours
  };
  struct ExpirationDateChoice {
    QDate expirationDate;
  };
  struct PasscodeChoice {
    bool noPasscode = false;
    bool passcodeIsValid = false;
    std::string passcodeVerifier;
  };

  // Look of a key row: black for a usable key, grey for one that cannot be used at all.
  static const QColor &usableKeyColour();
  static const QColor &unusableKeyColour();

  // Whether a row with a kept copy differs from it.
  virtual bool hasUnsavedKeys() const = 0;

  // A key request of this window's own whose reply was lost, as the keyring read since shows
  // it: carried out, not carried out, or still unknown (the read failed too).
  using Settled = KeyOutcomes::Settled;

public slots:
  virtual void revertKey() = 0;
  virtual void revertAllKeys() = 0;
  virtual void saveKey() = 0;
  virtual void saveAllKeys() = 0;
  virtual void setActiveHours() = 0;
  virtual void setSessionDuration() = 0;
  virtual void setExpirationDate() = 0;
  virtual void setPasscode() = 0;
  virtual void deleteKey() = 0;
  virtual void viewMonthsToggled(bool checked) = 0;
  virtual void viewDaysToggled(bool checked) = 0;
  virtual void viewPermissionsToggled(bool checked) = 0;

protected:
  virtual KeyTreeView *treeView() const = 0;
  virtual void setupFileMenu();
  virtual void setupEditMenu();
  virtual void setupViewMenu();
  virtual void setupToolsMenu();
  void createToolBars() override;
  void closeEvent(QCloseEvent *event) override;

  // The window's title, icon, tree and geometry.
  void setupKeyringWindow(const QString &title);
  // The New action of the concrete window, which runs its create-key wizard.
  QAction *createNewAction();

  // What a key request of the window's own asked for.
  using KeyChange = KeyOutcomes::Change;
  // Tells the user that the server refused a key request of this window's own (the row stays
  // as it was: edited after a refused save, listed after a refused delete).
  void reportRefusedKeyChange(KeyChange change, common::Ercode majorErcode, common::Ercode minorErcode);
  // Runs several key requests of one kind (Save All, the inserts of New); the refusals among
  // them are told once, at the end, in one box, and the lost replies among them are settled
  // once, at the end, with one read of the keyring.
  void reportRefusalsOnce(const std::function<void()> &requests);
  // Whether reportRefusalsOnce is running.
  bool isBatchRunning() const { return m_batchDepth > 0; }

  struct LostReply {
    KeyChange change;
    QString holder;  // the holder's name as the rows show it, shown as text
    Settled settled;
  };
  // Reads the keyring and brings the rows of the lost replies' holders up to what the server
  // holds; called once the requests that lost their replies have run.
  virtual void settleLostReplies() = 0;
  // Tells the user, in one box, what became of the requests whose replies were lost: one line
  // per key. readFailure is the code of the failed read of the keyring, NoEr when it was read.
  void reportLostReplies(const std::vector<LostReply> &outcomes, common::Ercode readFailure);

  // Puts a make-new or set action into a menu and the tool bar before another action.
  static void insertBefore(QWidget *widget, QAction *before, QAction *action, bool separator);

  QAction *m_revertAction;
  QAction *m_revertAllAction;
  QAction *m_saveAction;
  QAction *m_saveAllAction;
  QAction *m_closeAction;
  QAction *m_setActiveHoursAction;
  QAction *m_setSessionDurationAction;
  QAction *m_setExpirationDateAction;
  QAction *m_setPasscodeAction;
  QAction *m_deleteAction;
  QAction *m_viewMonthsAction;
  QAction *m_viewDaysAction;
  QAction *m_viewPermissionsAction;
  QAction *m_aboutAction;

private:
  void showRefusal(KeyChange change, int count, common::Ercode failure);

  // The refusals gathered while reportRefusalsOnce runs: how many, and the first one.
  int m_batchDepth = 0;
  int m_batchRefusals = 0;
  KeyChange m_batchChange = KeyChange::Update;
  common::Ercode m_batchFailure = common::UnsetEr;
};

// Whether a key cannot be used at all: inactive, or with no weekday, no month or no
// permission. Hours, session, passcode and expiration do not count.
bool isDocumentKeyUnusable(const DocumentKey &key);
bool isFolderKeyUnusable(const FolderKey &key);
