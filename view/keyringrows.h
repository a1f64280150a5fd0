#pragma once

#include "model/abstractitemmodel.h"
#include "network/buscodes.h"
#include "core/keyrequests.h"
#include "keyringview.h"
#include "keytreeviews.h"
#include "gui/lib/prompter.h"
#include "model/rowindex.h"
#include "wizard/setactivehourswizard.h"
#include "wizard/setexpirationdatewizard.h"
#include "wizard/setpasscodewizard.h"
#include "wizard/setsessiondurationwizard.h"
#include "gui/lib/sharedicon.h"
#include "model/treeitem.h"

#include <ace/Log_Msg.h>

#include <QDialog>

#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The rows and kept copies of a keyring window, the same for document and folder keys, and
// the key requests the window sends and the replies it follows.
// Traits names the key record (Key), its reader (Reader) and writer (Writer), the insert,
// update and delete requests (InsertRequest, UpdateRequest, DeleteRequest) with their
// opcodes (InsertOpcode, UpdateOpcode, DeleteOpcode), and gives userId, recordId (the
// document or folder id), fill (a row from a shared key), read (a copy of a row's current
// key), keyOf (the row's own current key), isUnusable, requestKey (the key a request
// carries) and mutableRequestKey.
// A row and the kept copy of its key share one key until the user changes the row, which then
// makes a copy of its own; a revert shares the kept copy again.
template <class Traits>
class KeyringRows {
public:
  using Key = typename Traits::Key;
  using Reader = typename Traits::Reader;
  using Writer = typename Traits::Writer;
  // Hands a request (opcode, bytes) to the bus with no purpose tag.
  using Send = std::function<void(common::Opcode, const std::string &)>;

  KeyringRows(AbstractItemModel *model, KeyTreeView *tree, Send send)
      : m_model(model), m_tree(tree), m_send(std::move(send)), m_holders(new TreeItemIndex(model, &holderOf, model)) {}

  int rowCount() const { return m_model->rowCount(); }

  // The key a row holds now, with the user's unsaved changes; an empty key for no row.
  Key currentKey(int row) const {
    const TreeItem *item = rowItem(row);
    return item != nullptr ? Traits::read(item) : Key();
  }

  // The kept copy of a holder's key, or null.
  const Key *keptCopy(std::uint32_t userId) const {
    const auto found = m_kept.find(userId);
    return found != m_kept.end() ? found->second.get() : nullptr;
  }
  void keep(const Key &key) { keep(std::make_shared<Key>(key)); }
  void keep(std::shared_ptr<Key> key) {
    const std::uint32_t userId = Traits::userId(*key);
    m_kept[userId] = std::move(key);
  }
  void forget(std::uint32_t userId) { m_kept.erase(userId); }
  std::size_t keptCount() const { return m_kept.size(); }

  // Whether a row has a kept copy and differs from it.
  bool isEdited(int row) const {
    const TreeItem *item = rowItem(row);
    if (item == nullptr)
      return false;
    const Key *current = Traits::keyOf(item);
    if (current == nullptr)
      return false;
    const Key *kept = keptCopy(Traits::userId(*current));
    return kept != nullptr && kept != current && Reader(*current) != Reader(*kept);
  }

  bool hasUnsavedKeys() const {
    for (int row = 0; row < rowCount(); ++row) {
      if (isEdited(row))
        return true;
    }
    return false;
  }

  // The row whose current key is the holder's; -1 when there is none.
  int findKeyRow(std::uint32_t userId) const { return m_holders->row(userId); }

  // Keeps the key and appends a row for it. The columns are fitted to the first row, and
  // widen for a later one that they do not fit: the other rows are not measured again.
  void addKeyItem(const Key &key) {
    const int row = rowCount();
    if (!m_model->insertItems(row, {newRow(key)}))
      return;
    if (row == 0)
      m_tree->resizeColumnsToContents();
    else
      m_tree->widenColumnsToRow(m_model->index(row, 0));
  }

  // Keeps the keys and appends their rows in one insertion; the columns are fitted once, after
  // the rows are in.
  template <class Keys>
  void addKeyItems(const Keys &keys) {
    QList<TreeItem *> items;
    for (const Key &key : keys)
      items << newRow(key);
    if (items.isEmpty() || !m_model->insertItems(rowCount(), items))
      return;
    m_tree->resizeColumnsToContents();
  }

  // Fills an existing row from a key, which it shares.
  void fill(int row, std::shared_ptr<Key> key) {
    TreeItem *item = rowItem(row);
    if (item == nullptr)
      return;
    Traits::fill(item, std::move(key));
    const QModelIndex first = m_model->index(row, 0);
    emit m_model->dataChanged(first, m_model->index(row, m_model->columnCount() - 1));
    m_tree->viewport()->update();
  }

  // The icon (saved or edited) and colour (usable or not) of a row's first cell.
  void setLook(int row, bool edited, const Key &key) {
    TreeItem *item = rowItem(row);
    if (item == nullptr)
      return;
    setLook(item, edited, key);
    const QModelIndex cell = m_model->index(row, 0);
    emit m_model->dataChanged(cell, cell, {});
  }

  // Brings a row's icon and colour up to its current key; only rows below the number of kept
  // copies, and only when the holder has one.
  void refreshKeyItem(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= keptCount() || rowItem(row) == nullptr)
      return;
    const Key *current = Traits::keyOf(rowItem(row));
    const Key *kept = current != nullptr ? keptCopy(Traits::userId(*current)) : nullptr;
    if (kept == nullptr)
      return;
    setLook(row, kept != current && Reader(*current) != Reader(*kept), *current);
    m_tree->update(m_model->index(row, 0));
  }

  // Puts a row back to its kept copy when it differs from it; the row shares the copy again.
  void revert(int row) {
    if (!isEdited(row))
      return;
    fill(row, m_kept.at(Traits::userId(*Traits::keyOf(rowItem(row)))));
    refreshKeyItem(row);
  }

  void removeRow(int row) { m_model->removeRows(row, 1); }

  void revertAll() {
    for (int row = 0; row < rowCount(); ++row)
      revert(row);
  }

  // The current keys of all rows, in row order.
  std::vector<Key> keys() const {
    std::vector<Key> all;
    for (int row = 0; row < rowCount(); ++row)
      all.push_back(currentKey(row));
    return all;
  }

  // Follows a delete, insert or update of a key that succeeded for this document or folder:
  // a delete drops the kept copy and the row, an insert appends a row, an update becomes the
  // kept copy and leaves the row saved. Keys of other records and unknown holders are left.
  void applyReply(common::Opcode majorOpcode, const std::string &request, std::uint32_t recordId) {
    switch (majorOpcode) {
    case Traits::DeleteOpcode: {
      typename Traits::DeleteRequest deleteRequest;
      if (!deleteRequest.ParseFromString(request) || Traits::recordId(Traits::requestKey(deleteRequest)) != recordId)
        return;
      const std::uint32_t userId = Traits::userId(Traits::requestKey(deleteRequest));
      if (keptCopy(userId) == nullptr)
        return;
      forget(userId);
      const int row = findKeyRow(userId);
      if (row >= 0)
        removeRow(row);
      break;
    }
    case Traits::InsertOpcode: {
      typename Traits::InsertRequest insertRequest;
      if (!insertRequest.ParseFromString(request) || Traits::recordId(Traits::requestKey(insertRequest)) != recordId)
        return;
      addKeyItem(Traits::requestKey(insertRequest));
      break;
    }
    case Traits::UpdateOpcode: {
      typename Traits::UpdateRequest updateRequest;
      if (!updateRequest.ParseFromString(request) || Traits::recordId(Traits::requestKey(updateRequest)) != recordId)
        return;
      if (keptCopy(Traits::userId(Traits::requestKey(updateRequest))) == nullptr)
        return;
      const Key saved = updatedKey(Traits::requestKey(updateRequest));
      keep(saved);
      const int row = findKeyRow(Traits::userId(saved));
      if (row >= 0) {
        setLook(row, false, saved);
        refreshKeyItem(row);
      }
      break;
    }
    default:
      break;
    }
  }

  // Brings a holder's row up to the key the server holds, which becomes the kept copy: a row
  // the user has not changed shows it, a changed row keeps the user's changes (edited against
  // the server's key), and a holder without a row gets one.
  void adopt(const Key &stored) {
    const int row = findKeyRow(Traits::userId(stored));
    if (row < 0) {
      addKeyItem(stored);
      return;
    }
    const bool edited = isEdited(row);
    auto kept = std::make_shared<Key>(stored);
    keep(kept);
    if (!edited)
      fill(row, std::move(kept));
    refreshKeyItem(row);
  }

  // After a lost reply to an insert, update or delete of the key sent: what the server holds
  // for its holder (stored, null for no key) says whether it was carried out, and the rows
  // follow it. A key still stored after its delete, or stored otherwise than saved, is adopted;
  // a key gone after its delete leaves with its row.
  KeyringView::Settled settle(common::Opcode majorOpcode, const Key &sent, const Key *stored) {
    const std::uint32_t userId = Traits::userId(sent);
    switch (majorOpcode) {
    case Traits::InsertOpcode:
      if (stored == nullptr)
        return KeyringView::Settled::NotDone;
      adopt(*stored);
      return KeyringView::Settled::Done;
    case Traits::UpdateOpcode:
      if (stored == nullptr)
        return KeyringView::Settled::NotDone;
      adopt(*stored);
      return Reader(*stored) != Reader(sent) ? KeyringView::Settled::NotDone : KeyringView::Settled::Done;
    case Traits::DeleteOpcode:
      if (stored != nullptr) {
        adopt(*stored);
        return KeyringView::Settled::NotDone;
      }
      forget(userId);
      if (const int row = findKeyRow(userId); row >= 0)
        removeRow(row);
      return KeyringView::Settled::Done;
    default:
      return KeyringView::Settled::Unknown;
    }
  }

  // One insert request per key.
  void insertKeys(const std::vector<Key> &keys) {
    for (const Key &key : keys) {
      typename Traits::InsertRequest insertRequest;
      Traits::mutableRequestKey(insertRequest)->CopyFrom(key);
      m_send(Traits::InsertOpcode, insertRequest.SerializeAsString());
    }
  }

  // Sends the update of a row when it differs from its kept copy: the key's record and holder
  // with the descriptor attributes the user changed, nothing else of the kept copy (the
  // holder's unopened mark, the names), which may be older than what the server holds.
  void save(int row) {
    if (!isEdited(row))
      return;
    const Key current = currentKey(row);
    const Key &kept = *keptCopy(Traits::userId(current));
    typename Traits::UpdateRequest updateRequest;
    Traits::mutableRequestKey(updateRequest)
        ->CopyFrom(Traits::identified(
            current, changedDescriptorAttributes(Traits::descriptor(kept), Traits::descriptor(current))));
    m_send(Traits::UpdateOpcode, updateRequest.SerializeAsString());
  }

  // The whole key an update of this holder's came to, by the kept copy: an update carries only
  // what it changes. The update's own key when there is no kept copy.
  Key updatedKey(const Key &sent) const {
    const Key *kept = keptCopy(Traits::userId(sent));
    if (kept == nullptr)
      return sent;
    Key whole = *kept;
    whole.MergeFrom(sent);
    return whole;
  }

  void saveAll() {
    for (int row = 0; row < rowCount(); ++row)
      save(row);
  }

  // Asks the question first, then sends the delete of the row's kept copy; the row goes when
  // the delete reply comes back.
  void deleteKey(QWidget *parent, int row, const QString &question) {
    if (rowItem(row) == nullptr)
      return;
    const Key *kept = keptCopy(Traits::userId(currentKey(row)));
    if (kept == nullptr)
      return;
    const Key keptKey = *kept;
    if (Prompter::question(parent, QDialog::tr("ConfirmationDialogTitle"), question,
                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel) != QMessageBox::Ok)
      return;
    typename Traits::DeleteRequest deleteRequest;
    Traits::mutableRequestKey(deleteRequest)->CopyFrom(keptKey);
    m_send(Traits::DeleteOpcode, deleteRequest.SerializeAsString());
  }

  // Writes into a row's key through a writer (apply returns whether it wrote anything); the
  // row then shows as edited when it differs from its kept copy. Nothing is sent.
  template <class Apply>
  void change(int row, Apply apply) {
    if (rowItem(row) == nullptr)
      return;
    auto key = std::make_shared<Key>(currentKey(row));
    Writer writer(*key);
    if (!apply(writer))
      return;
    fill(row, std::move(key));
    refreshKeyItem(row);
    m_tree->resizeColumnsToContents();
  }

  // Runs a set wizard over a row's key: makeWizard builds it from the holder's full name, and
  // when it ends accepted, apply gets it, but only while currentRow() still holds the same
  // holder's key (replies may change the rows while the modal wizard runs).
  template <class MakeWizard, class Apply>
  void runSetWizard(int row, const std::function<int()> &currentRow, MakeWizard makeWizard, Apply apply) {
    if (rowItem(row) == nullptr)
      return;
    const Key key = currentKey(row);
    const auto wizard = makeWizard(QString::fromStdString(Reader(key).userFullName()));
    if (Prompter::exec(*wizard) != QDialog::Accepted || currentRow() != row ||
        Traits::userId(currentKey(row)) != Traits::userId(key))
      return;
    apply(*wizard);
  }

  // The four set wizards both kinds of key share, over a row; itemName is the document's or
  // folder's name, parent the keyring window.
  void setActiveHours(QWidget *parent, const QString &itemName, int row, const std::function<int()> &currentRow) {
    runSetWizard(
        row, currentRow,
        [&](const QString &holder) { return std::make_unique<SetActiveHoursWizard>(itemName, holder, parent); },
        [&](const SetActiveHoursWizard &wizard) {
          changeActiveHours(row, {wizard.restrictedHours(), wizard.fromTime(), wizard.toTime(), wizard.region()});
        });
  }

  void setSessionDuration(QWidget *parent, const QString &itemName, int row, const std::function<int()> &currentRow) {
    runSetWizard(
        row, currentRow,
        [&](const QString &holder) { return std::make_unique<SetSessionDurationWizard>(itemName, holder, parent); },
        [&](const SetSessionDurationWizard &wizard) {
          changeSessionDuration(
              row, {wizard.restrictedDuration(), static_cast<std::uint32_t>(wizard.duration()), wizard.durationUnit()});
        });
  }

  void setExpirationDate(QWidget *parent, const QString &itemName, int row, const std::function<int()> &currentRow) {
    runSetWizard(
        row, currentRow,
        [&](const QString &holder) { return std::make_unique<SetExpirationDateWizard>(itemName, holder, parent); },
        [&](const SetExpirationDateWizard &wizard) { changeExpirationDate(row, {wizard.expirationDate()}); });
  }

  // Only a confirmed passcode becomes a verifier; the passcode itself stays in the wizard.
  // A verifier that cannot be made (no digest suffix configured) leaves the key unchanged.
  void setPasscode(QWidget *parent, const QString &itemName, int row, const std::function<int()> &currentRow) {
    runSetWizard(
        row, currentRow,
        [&](const QString &holder) { return std::make_unique<SetPasscodeWizard>(itemName, holder, parent); },
        [&](const SetPasscodeWizard &wizard) {
          KeyringView::PasscodeChoice choice;
          choice.noPasscode = wizard.noPasscode();
          choice.passcodeIsValid = wizard.passcodeIsValid();
          if (!choice.noPasscode && choice.passcodeIsValid) {
            try {
              choice.passcodeVerifier = wizard.passcodeVerifier();
            } catch (const std::exception &error) {
              ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the passcode was not set: %C\n"), error.what()));
              return;
            }
          }
          changePasscode(row, choice);
        });
  }

  void changeActiveHours(int row, const KeyringView::ActiveHoursChoice &choice);
  void changeSessionDuration(int row, const KeyringView::SessionDurationChoice &choice);
  void changeExpirationDate(int row, const KeyringView::ExpirationDateChoice &choice);
  void changePasscode(int row, const KeyringView::PasscodeChoice &choice);

private:
  // The icons and colours are made once and shared by every row.
  static void setLook(TreeItem *item, bool edited, const Key &key) {
    static const QVariant saved = sharedIcon(QStringLiteral(":icons/32x32/key.png"));
    static const QVariant changed = sharedIcon(QStringLiteral(":icons/32x32/key_edit.png"));
    static const QVariant usable = KeyringView::usableKeyColour();
    static const QVariant unusable = KeyringView::unusableKeyColour();
    item->setData(edited ? changed : saved, 0, Qt::DecorationRole);
    item->setData(Traits::isUnusable(key) ? unusable : usable, 0, Qt::ForegroundRole);
  }

  // A filled, saved-looking row for a key, not yet in the model; the key is kept, and the row
  // shares the kept copy.
  TreeItem *newRow(const Key &key) {
    auto kept = std::make_shared<Key>(key);
    keep(kept);
    TreeItem *item = m_model->createItem();
    Traits::fill(item, std::move(kept));
    setLook(item, false, key);
    return item;
  }

  // The holder of the key a row holds; none before the row is filled.
  static std::optional<std::uint32_t> holderOf(const TreeItem *item) {
    const Key *key = Traits::keyOf(item);
    return key != nullptr ? std::optional<std::uint32_t>(Traits::userId(*key)) : std::nullopt;
  }

  TreeItem *rowItem(int row) const {
    if (row < 0 || row >= m_model->rowCount())
      return nullptr;
    return m_model->item(m_model->index(row, 0));
  }

  AbstractItemModel *m_model;
  KeyTreeView *m_tree;
  Send m_send;
  std::map<std::uint32_t, std::shared_ptr<Key>> m_kept;
  TreeItemIndex *m_holders;  // a child of the model
};

// What the set actions write into a key, from the set wizards' results. Each returns whether
// it wrote anything; a refused choice leaves the key as it was.
namespace KeyringSetRules {

constexpr const char *TimeOfDayFormat = "hh:mm:ss";
constexpr const char *NoHours = "00:00:00";

template <class Writer>
bool applyActiveHours(Writer &writer, const KeyringView::ActiveHoursChoice &choice) {
  if (!choice.restrictedHours) {
    // No hour restriction; the region stays as it was.
    writer.setActiveFrom(NoHours);
    writer.setActiveTo(NoHours);
    return true;
  }
  if (!choice.fromTime.isValid() || !choice.toTime.isValid() ||
      choice.fromTime.msecsSinceStartOfDay() >= choice.toTime.msecsSinceStartOfDay() || choice.region.isEmpty())
    return false;
  writer.setActiveFrom(choice.fromTime.toString(QLatin1String(TimeOfDayFormat)).toStdString());
  writer.setActiveTo(choice.toTime.toString(QLatin1String(TimeOfDayFormat)).toStdString());
  writer.setActiveRegion(choice.region.toStdString());
  return true;
}

template <class Writer>
bool applySessionDuration(Writer &writer, const KeyringView::SessionDurationChoice &choice) {
  std::uint32_t seconds = 0;
  if (choice.restrictedDuration && choice.duration != 0)
    seconds = choice.duration * (choice.durationUnit != 0 ? 3600u : 60u);
  writer.setSessionDuration(seconds);
  return true;
}

template <class Writer>
bool applyExpirationDate(Writer &writer, const KeyringView::ExpirationDateChoice &choice) {
  if (!choice.expirationDate.isValid())
    return false;
  writer.setExpirationDate(
      choice.expirationDate.toString(QStringLiteral("yyyy-MM-dd 00:00:00.000000000000")).toStdString());
  return true;
}

template <class Writer>
bool applyPasscode(Writer &writer, const KeyringView::PasscodeChoice &choice) {
  if (choice.noPasscode) {
    writer.setPassword(std::string());
    return true;
  }
  if (!choice.passcodeIsValid)
    return false;
  writer.setPassword(choice.passcodeVerifier);
  return true;
}

}  // namespace KeyringSetRules

template <class Traits>
void KeyringRows<Traits>::changeActiveHours(int row, const KeyringView::ActiveHoursChoice &choice) {
  change(row, [&](Writer &writer) { return KeyringSetRules::applyActiveHours(writer, choice); });
}

template <class Traits>
void KeyringRows<Traits>::changeSessionDuration(int row, const KeyringView::SessionDurationChoice &choice) {
  change(row, [&](Writer &writer) { return KeyringSetRules::applySessionDuration(writer, choice); });
}

template <class Traits>
void KeyringRows<Traits>::changeExpirationDate(int row, const KeyringView::ExpirationDateChoice &choice) {
  change(row, [&](Writer &writer) { return KeyringSetRules::applyExpirationDate(writer, choice); });
}

template <class Traits>
void KeyringRows<Traits>::changePasscode(int row, const KeyringView::PasscodeChoice &choice) {
  change(row, [&](Writer &writer) { return KeyringSetRules::applyPasscode(writer, choice); });
}
