#pragma once

#include "abstractitemmodel.h"
#include "keyringview.h"
#include "treeitem.h"

#include <QHeaderView>
#include <QIcon>
#include <QTreeView>

#include <cstdint>
#include <map>
#include <vector>

// The rows and kept copies of a keyring window, the same for document and folder keys.
// Traits names the key record (Key), its reader (Reader) and item model (Model), and gives
// userId, recordId (the document or folder id), fill (a row from a key), read (a row's
// current key) and isUnusable.
template <class Traits>
class KeyringRows {
public:
  using Key = typename Traits::Key;
  using Reader = typename Traits::Reader;

  KeyringRows(AbstractItemModel *model, QTreeView *tree) : m_model(model), m_tree(tree) {}

  int rowCount() const { return m_model->rowCount(); }

  // The key a row holds now, with the user's unsaved changes; an empty key for no row.
  Key currentKey(int row) const {
    const TreeItem *item = rowItem(row);
    return item != nullptr ? Traits::read(item) : Key();
  }

  // The kept copy of a holder's key, or null.
  const Key *keptCopy(std::uint32_t userId) const {
    const auto found = m_kept.find(userId);
    return found != m_kept.end() ? &found->second : nullptr;
  }
  void keep(const Key &key) { m_kept[Traits::userId(key)] = key; }
  void forget(std::uint32_t userId) { m_kept.erase(userId); }
  std::size_t keptCount() const { return m_kept.size(); }

  // Whether a row has a kept copy and differs from it.
  bool isEdited(int row) const {
    if (rowItem(row) == nullptr)
      return false;
    const Key current = currentKey(row);
    const Key *kept = keptCopy(Traits::userId(current));
    return kept != nullptr && Reader(current) != Reader(*kept);
  }

  bool hasUnsavedKeys() const {
    for (int row = 0; row < rowCount(); ++row) {
      if (isEdited(row))
        return true;
    }
    return false;
  }

  // The row whose current key is the holder's; -1 when there is none.
  int findKeyRow(std::uint32_t userId) const {
    for (int row = 0; row < rowCount(); ++row) {
      if (Traits::userId(currentKey(row)) == userId)
        return row;
    }
    return -1;
  }

  // Keeps the key and appends a row for it.
  void addKeyItem(const Key &key) {
    keep(key);
    const int row = rowCount();
    m_model->insertRows(row, 1);
    Traits::fill(rowItem(row), key);
    setLook(row, false, key);
    resizeColumnsToContents();
  }

  // Fills an existing row from a key.
  void fill(int row, const Key &key) {
    TreeItem *item = rowItem(row);
    if (item == nullptr)
      return;
    Traits::fill(item, key);
    const QModelIndex first = m_model->index(row, 0);
    emit m_model->dataChanged(first, m_model->index(row, m_model->columnCount() - 1));
    m_tree->viewport()->update();
  }

  // The icon (saved or edited) and colour (usable or not) of a row's first cell.
  void setLook(int row, bool edited, const Key &key) {
    const QModelIndex cell = m_model->index(row, 0);
    const QString icon = edited ? QStringLiteral(":icons/32x32/key_edit.png") : QStringLiteral(":icons/32x32/key.png");
    m_model->setData(cell, QIcon(icon), Qt::DecorationRole);
    m_model->setData(cell, Traits::isUnusable(key) ? KeyringView::unusableKeyColour() : KeyringView::usableKeyColour(),
                     Qt::ForegroundRole);
  }

  // Brings a row's icon and colour up to its current key; only rows below the number of kept
  // copies, and only when the holder has one.
  void refreshKeyItem(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= keptCount() || rowItem(row) == nullptr)
      return;
    const Key current = currentKey(row);
    const Key *kept = keptCopy(Traits::userId(current));
    if (kept == nullptr)
      return;
    setLook(row, Reader(current) != Reader(*kept), current);
    m_tree->update(m_model->index(row, 0));
  }

  // Puts a row back to its kept copy when it differs from it.
  void revert(int row) {
    if (!isEdited(row))
      return;
    const Key kept = *keptCopy(Traits::userId(currentKey(row)));
    fill(row, kept);
    refreshKeyItem(row);
  }

  void removeRow(int row) { m_model->removeRows(row, 1); }

  void resizeColumnsToContents() {
    for (int column = 0; column < m_model->columnCount(); ++column)
      m_tree->resizeColumnToContents(column);
  }

  // The current keys of all rows, in row order.
  std::vector<Key> keys() const {
    std::vector<Key> all;
    for (int row = 0; row < rowCount(); ++row)
      all.push_back(currentKey(row));
    return all;
  }

private:
  TreeItem *rowItem(int row) const {
    if (row < 0 || row >= m_model->rowCount())
      return nullptr;
    return m_model->item(m_model->index(row, 0));
  }

  AbstractItemModel *m_model;
  QTreeView *m_tree;
  std::map<std::uint32_t, Key> m_kept;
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
