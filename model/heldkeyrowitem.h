#pragma once

#include "keymodelsupport.h"
#include "recordmetatypes.h"
#include "treeitem.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

#include <cstdint>
#include <string>
#include <unordered_map>

// The texts of a fill of held keys that repeat down a column (an owner, hours, a session, a
// date): each distinct one is read from its key once per fill and shared by the rows that show
// it. A text a key cannot give is logged, for every row that has it, and left empty.
class HeldKeyTexts {
public:
  // The text read from the key by read, or the one read before for the same source; false
  // (with an empty text) when it cannot be read.
  template <class Read>
  bool text(QString &text, int column, const std::string &source, Read read, const char *what) {
    std::unordered_map<std::string, QString> &known = m_columns[column];
    const auto found = known.find(source);
    if (found != known.end()) {
      text = found->second;
      return true;
    }
    if (!KeyModelSupport::readText(text, read, what))
      return false;
    known.emplace(source, text);
    return true;
  }

private:
  std::unordered_map<int, std::unordered_map<std::string, QString>> m_columns;
};

// A row of a held keys list (the keys the user holds, read-only). It holds its key once and
// makes its cells from it when a view asks for them: the texts, the check states of the status,
// month and weekday cells and of the permission rows; the texts that take reading (the owner,
// hours, session and dates) are made when the row is filled, shared with the other rows of the
// fill that show the same. Only a key that can be used now gets an enabled, selectable first
// cell. The icon and font of the first cell are kept by the row; values of any other role set
// on a cell are kept in the cells and shown over the key's, as by any item.
//
// Layout names the key (Key), its Reader and Validator, the role under which itemData gives
// the key (KeyRole), the columns (ColumnCount, NameColumn, OwnerColumn, ActiveColumn,
// HoursColumn, RegionColumn, DurationColumn, CreatedColumn, ExpirationColumn), the kind of key
// for the log (kind()), the permission rows (permissions()), the key's descriptor
// (descriptor()), the name shown (name()), what the owner's name is made from (ownerSource())
// and the raw creation date (creationDate()), and the values of any further column
// (otherData).
template <class Layout>
class HeldKeyRowItem : public KeyModelSupport::PermissionsRowItem {
public:
  using Key = typename Layout::Key;
  using Reader = typename Layout::Reader;

  explicit HeldKeyRowItem(const QStringList &permissionTexts)
      : PermissionsRowItem(permissionTexts, KeyModelSupport::EnabledFlags, Qt::ItemFlags()) {
    setColumns(KeyModelSupport::emptyKeyRowCells<Layout>());
  }
  ~HeldKeyRowItem() override = default;

  const Key &key() const { return m_key; }
  bool isFilled() const { return m_filled; }

  // Fills the row from the key, which it takes (the key is left empty); the texts that repeat
  // are looked up in texts. The enabled state is set again.
  void take(Key &key, HeldKeyTexts &texts) {
    m_key.Clear();
    m_key.Swap(&key);
    m_filled = true;
    const Reader reader(m_key);
    const SecurityDescriptor &descriptor = Layout::descriptor(m_key);
    bool readable = true;
    texts.text(
        m_owner, Layout::OwnerColumn, Layout::ownerSource(m_key), [&] { return reader.userNameLastFirst(); },
        "owner name");
    readable &= texts.text(
        m_hours, Layout::HoursColumn, descriptor.active_from() + '\n' + descriptor.active_to(),
        [&] { return reader.activeHoursText(); }, "active hours");
    texts.text(
        m_duration, Layout::DurationColumn, std::to_string(descriptor.session_duration()),
        [&] { return reader.sessionDurationText(); }, "session duration");
    readable &= texts.text(
        m_created, Layout::CreatedColumn, Layout::creationDate(m_key), [&] { return reader.creationDateText(); },
        "creation date");
    readable &= texts.text(
        m_expiration, Layout::ExpirationColumn, descriptor.expiration_date(),
        [&] { return reader.expirationDateText(); }, "expiration date");
    m_usable = readable && KeyModelSupport::isUsableNow<typename Layout::Validator>(m_key, Layout::kind());
  }

  QVariant data(int column, int role) const override {
    if (column < 0 || column >= Layout::ColumnCount)
      return QVariant();
    const QVariant stored = TreeItem::data(column, role);
    if (stored.isValid())
      return stored;
    if (column == 0 && role == Qt::DecorationRole)
      return m_decoration;
    if (column == 0 && role == Qt::FontRole)
      return m_font;
    if (role == Qt::CheckStateRole && KeyModelSupport::isKeyRowCheckColumn<Layout>(column))
      return KeyModelSupport::checkState(m_filled && isActiveBitSet(column));
    if (!m_filled)
      return QVariant();
    if (role == TreeItem::FlagsRole)
      return column == 0 ? QVariant(int(m_usable ? KeyModelSupport::EnabledFlags : Qt::ItemFlags())) : QVariant();
    if (role == Qt::DisplayRole) {
      const QVariant text = displayText(column);
      if (text.isValid())
        return text;
    }
    return Layout::otherData(m_key, column, role);
  }

  void setData(const QVariant &value, int column, int role) override {
    if (column == 0 && role == Qt::DecorationRole) {
      m_decoration = value;
      return;
    }
    if (column == 0 && role == Qt::FontRole) {
      m_font = value;
      return;
    }
    TreeItem::setData(value, column, role);
  }

  QVariant itemData(int role) const override {
    if (role == Layout::KeyRole)
      return m_filled ? QVariant::fromValue(m_key) : QVariant();
    return TreeItem::itemData(role);
  }

  bool isPermissionChecked(int index) const override {
    if (index < 0 || index >= permissionCount() || !m_filled)
      return false;
    return Reader(m_key).hasPermission(Layout::permissions().at(std::size_t(index)).bit);
  }

  // The key of a row of this kind; null for another item or a row not filled yet.
  static const Key *keyOf(const TreeItem *item) {
    const auto *row = dynamic_cast<const HeldKeyRowItem *>(item);
    return row != nullptr && row->m_filled ? &row->m_key : nullptr;
  }

  // Fills a row of this kind with a copy of the key, the texts read for this row alone.
  static TreeItem *fill(TreeItem *item, const Key &key) {
    if (auto *row = dynamic_cast<HeldKeyRowItem *>(item)) {
      Key copy(key);
      HeldKeyTexts texts;
      row->take(copy, texts);
    }
    return item;
  }

private:
  // The status bit (the active column), a month bit (January first) or a weekday bit (Sunday
  // first) of a check column.
  bool isActiveBitSet(int column) const {
    const Reader reader(m_key);
    const int offset = column - Layout::ActiveColumn;
    if (offset == 0)
      return reader.isActive();
    if (offset <= 12)
      return (reader.*KeyReaderSupport::monthTests<Reader>()[std::size_t(offset - 1)])();
    return (reader.*KeyReaderSupport::weekdayTests<Reader>()[std::size_t(offset - 13)])();
  }

  // The text of a column made here; invalid for the other columns.
  QVariant displayText(int column) const {
    if (column == Layout::NameColumn)
      return KeyModelSupport::fromUtf8(Layout::name(m_key));
    if (column == Layout::OwnerColumn)
      return m_owner;
    if (column == Layout::HoursColumn)
      return m_hours;
    if (column == Layout::RegionColumn)
      return KeyModelSupport::fromUtf8(Reader(m_key).activeRegion());
    if (column == Layout::DurationColumn)
      return m_duration;
    if (column == Layout::CreatedColumn)
      return m_created;
    if (column == Layout::ExpirationColumn)
      return m_expiration;
    return QVariant();
  }

  Key m_key;
  QString m_owner;
  QString m_hours;
  QString m_duration;
  QString m_created;
  QString m_expiration;
  QVariant m_decoration;
  QVariant m_font;
  bool m_filled = false;
  bool m_usable = false;
};
