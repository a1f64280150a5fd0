#pragma once

#include "keyringrows.h"
#include "keyringtraits.h"
#include "keyringview.h"
#include "gui/dialog/directselect.h"

#include <QAction>
#include <QMenu>
#include <QModelIndex>
#include <QPointer>
#include <QString>
#include <QToolBar>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

// What the document and folder keyring windows share: the record's id and name, the item
// model and tree of the key rows, the New action, and the actions over the rows (see
// KeyringRows). Traits is DocumentKeyringTraits or FolderKeyringTraits.
// The template has no texts of its own: the concrete window, which keeps Q_OBJECT so that its
// texts are translated and its geometry is kept under its own class name, gives the title,
// the create-key wizard (newKey) and the delete question, saves its geometry in its
// destructor, and calls setupKeyring() last in its constructor.
template <class Traits>
class KeyringWindow : public KeyringView {
public:
  using Key = typename Traits::Key;

  std::uint32_t id() const override { return m_id; }
  QString name() const { return m_name; }
  AbstractItemModel *itemModel() const override { return m_itemModel; }

  // Keeps a copy of the key and appends a row for it.
  void addKeyItem(const Key &key) { m_rows.addKeyItem(key); }
  // The same for many keys (a select reply), in one insertion with the columns fitted once.
  template <class Keys>
  void addKeyItems(const Keys &keys) {
    m_rows.addKeyItems(keys);
  }
  // The current keys of the rows, in row order.
  std::vector<Key> keys() const { return m_rows.keys(); }
  bool hasUnsavedKeys() const override { return m_rows.hasUnsavedKeys(); }

  // Brings a row's icon and colour up to its current key.
  void refreshKeyItem(int row) { m_rows.refreshKeyItem(row); }
  void refreshKeyItem(const QModelIndex &index) { m_rows.refreshKeyItem(m_itemModel->topLevelRow(index)); }

  // The second half of the set actions: the wizard's results written into the selected row's
  // key, which then shows as edited. Nothing is sent; Save sends the key.
  void changeActiveHours(const ActiveHoursChoice &choice) { m_rows.changeActiveHours(selectedRow(), choice); }
  void changeSessionDuration(const SessionDurationChoice &choice) {
    m_rows.changeSessionDuration(selectedRow(), choice);
  }
  void changeExpirationDate(const ExpirationDateChoice &choice) { m_rows.changeExpirationDate(selectedRow(), choice); }
  void changePasscode(const PasscodeChoice &choice) { m_rows.changePasscode(selectedRow(), choice); }
  // The second half of New: one insert request per key the create wizard made. A holder whose
  // earlier insert lost its reply, and whose key the keyring has not shown since, may hold the
  // key already: the keyring is read first, and only a key it does not show is sent again.
  void insertKeys(const std::vector<Key> &keys) {
    std::vector<Key> toSend;
    std::vector<Key> toCheck;
    for (const Key &key : keys)
      (m_unsettledInserts.count(Traits::userId(key)) != 0 ? toCheck : toSend).push_back(key);
    if (!toCheck.empty()) {
      for (const Key &key : toCheck)
        m_lostReplies.push_back({Traits::InsertOpcode, key});
      for (const Key &key : settle(/*sendMissing=*/true))
        toSend.push_back(key);
    }
    if (!toSend.empty())
      reportRefusalsOnce([this, &toSend] { m_rows.insertKeys(toSend); });
  }

  // The slots. Those of KeyringView are overridden here; the others are connected by member
  // pointer in the constructor and in setupKeyring().

  // Acts on the key requests with no purpose tag that succeeded for this document or folder,
  // whichever window sent them; a refusal of one of this window's own is reported.
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string & = std::string()) override {
    if (minorOpcode != common::NoOp)
      return;
    if (majorErcode == common::NoEr && minorErcode == common::NoEr) {
      m_rows.applyReply(majorOpcode, request, m_id);
      return;
    }
    if (!isOwnRequest(majorOpcode, minorOpcode, request))
      return;
    if (majorErcode == common::ServiceOutcomeUnknownEr) {
      // The request went out and no reply came back: the keyring tells what the server did.
      noteLostReply(majorOpcode, request);
      if (!isBatchRunning())
        settleLostReplies();
      return;
    }
    switch (majorOpcode) {
    case Traits::InsertOpcode:
      reportRefusedKeyChange(KeyChange::Insert, majorErcode, minorErcode);
      break;
    case Traits::UpdateOpcode:
      reportRefusedKeyChange(KeyChange::Update, majorErcode, minorErcode);
      break;
    case Traits::DeleteOpcode:
      reportRefusedKeyChange(KeyChange::Delete, majorErcode, minorErcode);
      break;
    default:
      break;
    }
  }
  // Runs the create-key wizard; its keys are inserted on the server, and their rows come with
  // the insert replies.
  virtual void newKey() = 0;
  void settleLostReplies() override { settle(/*sendMissing=*/false); }
  void saveKey() override { m_rows.save(selectedRow()); }
  void saveAllKeys() override {
    reportRefusalsOnce([this] { m_rows.saveAll(); });
  }
  void revertKey() override { m_rows.revert(selectedRow()); }
  void revertAllKeys() override { m_rows.revertAll(); }
  void viewMonthsToggled(bool checked) override {
    m_treeView->setMonthColumnsVisible(Traits::ItemModel::ActiveColumn, checked);
  }
  void viewDaysToggled(bool checked) override {
    m_treeView->setDayColumnsVisible(Traits::ItemModel::ActiveColumn, checked);
  }
  void viewPermissionsToggled(bool checked) override { m_treeView->setPermissionsExpanded(checked); }
  void activated(const QModelIndex &) {}
  // A click may have toggled one of the row's check cells.
  void clicked(const QModelIndex &index) { refreshKeyItem(index); }
  void expanded(const QModelIndex &) { m_treeView->resizeColumnsToContents(); }
  // The set wizards change the selected key when they end accepted; nothing is sent until it
  // is saved.
  void setActiveHours() override { m_rows.setActiveHours(this, m_name, selectedRow(), currentRow()); }
  void setSessionDuration() override { m_rows.setSessionDuration(this, m_name, selectedRow(), currentRow()); }
  void setExpirationDate() override { m_rows.setExpirationDate(this, m_name, selectedRow(), currentRow()); }
  void setPasscode() override { m_rows.setPasscode(this, m_name, selectedRow(), currentRow()); }

protected:
  KeyringWindow(std::uint32_t id, const QString &name, QWidget *parent)
      : KeyringView(parent),
        m_id(id),
        m_name(name),
        m_itemModel(new typename Traits::ItemModel(this)),
        m_treeView(new typename Traits::TreeView(this)),
        m_newAction(createNewAction()),
        m_rows(m_itemModel, m_treeView, [this](common::Opcode opcode, const std::string &bytes) {
          deliverOwnRequest(opcode, common::NoOp, bytes);
        }) {
    m_treeView->setModel(m_itemModel);
    connect(m_newAction, &QAction::triggered, this, &KeyringWindow::newKey);
  }

  // Title, icon, tree and geometry, then menus, tool bar and the tree's signals, with month
  // and weekday columns hidden and permissions collapsed. Called from the concrete window's
  // constructor, so that its own menu and tool bar additions are made and its geometry is
  // restored under its class name.
  void setupKeyring(const QString &title) {
    setupKeyringWindow(title);
    setupFileMenu();
    setupEditMenu();
    setupViewMenu();
    setupToolsMenu();
    createToolBars();

    connect(m_treeView, &QTreeView::activated, this, &KeyringWindow::activated);
    connect(m_treeView, &QTreeView::clicked, this, &KeyringWindow::clicked);
    connect(m_treeView, &QTreeView::expanded, this, &KeyringWindow::expanded);
    viewMonthsToggled(false);
    viewDaysToggled(false);
    viewPermissionsToggled(false);
  }

  KeyTreeView *treeView() const override { return m_treeView; }

  void setupFileMenu() override {
    KeyringView::setupFileMenu();
    insertBefore(m_fileMenu, m_revertAction, m_newAction, true);
  }

  void createToolBars() override {
    KeyringView::createToolBars();
    insertBefore(m_standardToolBar, m_saveAction, m_newAction, true);
  }

  // What a set wizard reads to see whether the row it was opened on is still selected.
  std::function<int()> currentRow() const {
    return [this] { return selectedRow(); };
  }

  // Keeps the key of a request of this window's own whose reply was lost, to be settled.
  void noteLostReply(common::Opcode majorOpcode, const std::string &request) {
    Key sent;
    bool parsed = false;
    if (majorOpcode == Traits::InsertOpcode)
      parsed = parseKey<typename Traits::InsertRequest>(request, &sent);
    else if (majorOpcode == Traits::UpdateOpcode)
      parsed = parseKey<typename Traits::UpdateRequest>(request, &sent);
    // An update names only what it changed: it is settled, and told, as the whole key it
    // would make of the kept copy.
    if (parsed && majorOpcode == Traits::UpdateOpcode)
      sent = m_rows.updatedKey(sent);
    else if (majorOpcode == Traits::DeleteOpcode)
      parsed = parseKey<typename Traits::DeleteRequest>(request, &sent);
    if (parsed)
      m_lostReplies.push_back({majorOpcode, sent});
  }

  template <class Request>
  static bool parseKey(const std::string &bytes, Key *key) {
    Request request;
    if (!request.ParseFromString(bytes))
      return false;
    *key = Traits::requestKey(request);
    return true;
  }

  // Reads the keyring once for the noted lost replies, brings their holders' rows up to what
  // the server holds and tells the user what became of each. With sendMissing (New sending a
  // key again), a key the read shows as not created is not told but returned, to be sent; a
  // key whose outcome stays unknown is never returned.
  std::vector<Key> settle(bool sendMissing) {
    std::vector<Key> missing;
    if (m_lostReplies.empty())
      return missing;
    const std::vector<Lost> lost = std::move(m_lostReplies);
    m_lostReplies.clear();
    const QPointer<KeyringView> self(this);
    typename Traits::SelectReply reply;
    const common::Ercode readFailure =
        checkedSelect(Traits::SelectOpcode, Traits::selectKeyring(m_id, m_name.toStdString()), &reply);
    if (self.isNull())
      return missing;
    std::map<std::uint32_t, const Key *> stored;
    if (readFailure == common::NoEr) {
      for (const Key &key : Traits::keysOf(reply))
        stored[Traits::userId(key)] = &key;
    }
    std::vector<LostReply> outcomes;
    for (const Lost &each : lost) {
      const std::uint32_t holder = Traits::userId(each.sent);
      Settled settled = Settled::Unknown;
      if (readFailure == common::NoEr) {
        const auto found = stored.find(holder);
        settled = m_rows.settle(each.opcode, each.sent, found != stored.end() ? found->second : nullptr);
      }
      const bool insert = each.opcode == Traits::InsertOpcode;
      if (insert && settled == Settled::Unknown)
        m_unsettledInserts.insert(holder);
      else if (insert)
        m_unsettledInserts.erase(holder);
      if (sendMissing && insert && settled == Settled::NotDone) {
        missing.push_back(each.sent);
        continue;
      }
      outcomes.push_back({changeOf(each.opcode),
                          QString::fromStdString(typename Traits::Reader(each.sent).userNameLastFirst()), settled});
    }
    reportLostReplies(outcomes, readFailure);
    return missing;
  }

  static KeyChange changeOf(common::Opcode majorOpcode) {
    return majorOpcode == Traits::InsertOpcode   ? KeyChange::Insert
           : majorOpcode == Traits::DeleteOpcode ? KeyChange::Delete
                                                 : KeyChange::Update;
  }

  // A key request whose reply was lost: what it asked for and the key it carried.
  struct Lost {
    common::Opcode opcode;
    Key sent;
  };
  std::vector<Lost> m_lostReplies;
  // The holders whose insert lost its reply and whose key no read of the keyring has shown
  // since: New reads the keyring before it sends a key for one of them again.
  std::set<std::uint32_t> m_unsettledInserts;

  const std::uint32_t m_id;
  const QString m_name;
  typename Traits::ItemModel *const m_itemModel;
  typename Traits::TreeView *const m_treeView;
  QAction *const m_newAction;
  KeyringRows<Traits> m_rows;
};
