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
#include <memory>

// The part of a KeyRowItem layout that comes from the model: the key with its reader and
// writer, the role of the key, the model's columns (Model::ColumnCount, UserColumn,
// ActiveColumn, HoursColumn, RegionColumn, DurationColumn, ExpirationColumn) and the first
// user-checkable column.
template <class Model, class KeyType, class ReaderType, class WriterType, int KeyDataRole, int FirstCheckable>
struct KeyRowColumns {
  using Key = KeyType;
  using Reader = ReaderType;
  using Writer = WriterType;
  static constexpr int KeyRole = KeyDataRole;
  static constexpr int ColumnCount = Model::ColumnCount;
  static constexpr int UserColumn = Model::UserColumn;
  static constexpr int ActiveColumn = Model::ActiveColumn;
  static constexpr int FirstCheckableColumn = FirstCheckable;
  static constexpr int HoursColumn = Model::HoursColumn;
  static constexpr int RegionColumn = Model::RegionColumn;
  static constexpr int DurationColumn = Model::DurationColumn;
  static constexpr int ExpirationColumn = Model::ExpirationColumn;
};

// A row of a keyring model (the keys granted on one document or folder). It holds its key
// once, and makes its cells from it when a view asks for them: the texts, the check states of
// the status, month and weekday cells and of the permission rows, and the flags; a tick writes
// into the key. The key may be shared with whoever keeps the same copy (the keyring window's
// copy of the key as last saved): the row makes a copy of its own when it first changes it.
// The icon and colour of the first cell (the row's look) are kept by the row; values of any
// other role are kept in the cells, as by any item.
//
// Layout is a KeyRowColumns (the cells from FirstCheckableColumn up to the hours are
// user-checkable, KeyRole is the role under which itemData gives the key) that adds the
// permission rows (permissions()) and the values of any further column (otherData).
template <class Layout>
class KeyRowItem : public KeyModelSupport::PermissionsRowItem {
public:
  using Key = typename Layout::Key;
  using Reader = typename Layout::Reader;
  using Writer = typename Layout::Writer;

  explicit KeyRowItem(const QStringList &permissionTexts)
      : PermissionsRowItem(permissionTexts, KeyModelSupport::EnabledFlags, KeyModelSupport::CheckableFlags) {
    setColumns(KeyModelSupport::emptyKeyRowCells<Layout>());
  }
  ~KeyRowItem() override = default;

  // The row's key; null before the row is filled.
  const Key *key() const { return m_key.get(); }
  const std::shared_ptr<Key> &sharedKey() const { return m_key; }
  // Fills the row from a key, which it shares with the caller until it changes it.
  void setKey(std::shared_ptr<Key> key) {
    m_key = std::move(key);
    m_reported = 0;
  }

  QVariant data(int column, int role) const override {
    if (column < 0 || column >= Layout::ColumnCount)
      return QVariant();
    if (role == TreeItem::FlagsRole)
      return int(flags(column));
    if (column == 0 && role == Qt::DecorationRole)
      return m_decoration;
    if (column == 0 && role == Qt::ForegroundRole)
      return m_foreground;
    if (role == Qt::CheckStateRole && KeyModelSupport::isKeyRowCheckColumn<Layout>(column))
      return KeyModelSupport::checkState(isActiveBitSet(column));
    if (m_key != nullptr) {
      if (role == Qt::DisplayRole) {
        const QVariant text = displayText(column);
        if (text.isValid())
          return text;
      }
      const QVariant other = Layout::otherData(*m_key, column, role);
      if (other.isValid())
        return other;
    }
    return TreeItem::data(column, role);
  }

  void setData(const QVariant &value, int column, int role) override {
    if (column == 0 && role == Qt::DecorationRole) {
      m_decoration = value;
      return;
    }
    if (column == 0 && role == Qt::ForegroundRole) {
      m_foreground = value;
      return;
    }
    if (role == Qt::CheckStateRole && KeyModelSupport::isKeyRowCheckColumn<Layout>(column)) {
      Writer writer(mutableKey());
      setActiveBit(writer, column, KeyModelSupport::isChecked(value));
      return;
    }
    TreeItem::setData(value, column, role);
  }

  Qt::ItemFlags flags(int column) const override {
    if (column < 0 || column >= Layout::ColumnCount)
      return Qt::ItemFlags();
    const bool checkable = column >= Layout::FirstCheckableColumn && column < Layout::HoursColumn;
    return checkable ? KeyModelSupport::CheckableFlags : KeyModelSupport::EnabledFlags;
  }

  QVariant itemData(int role) const override {
    if (role == Layout::KeyRole)
      return m_key != nullptr ? QVariant::fromValue(*m_key) : QVariant();
    return TreeItem::itemData(role);
  }

  void setPermissionChecked(int index, bool checked) override {
    if (index < 0 || index >= permissionCount())
      return;
    Writer writer(mutableKey());
    writer.setPermission(Layout::permissions().at(index).bit, checked);
  }

  bool isPermissionChecked(int index) const override {
    if (index < 0 || index >= permissionCount() || m_key == nullptr)
      return false;
    return Reader(*m_key).hasPermission(Layout::permissions().at(index).bit);
  }

  // Writes the fields the row shows back into its key with the values they hold: the status,
  // month and weekday bits and the permissions, each marked present, as a key read back from
  // its cells has them.
  static void markShownFields(Key &key) {
    const Reader reader(key);
    Writer writer(key);
    writer.setActive(reader.isActive());
    const auto tests = KeyReaderSupport::monthTests<Reader>();
    const auto setters = KeyModelSupport::monthSetters<Writer>();
    for (std::size_t month = 0; month < tests.size(); ++month)
      (writer.*setters[month])((reader.*tests[month])());
    const auto dayTests = KeyReaderSupport::weekdayTests<Reader>();
    const auto daySetters = KeyModelSupport::weekdaySetters<Writer>();
    for (std::size_t day = 0; day < dayTests.size(); ++day)
      (writer.*daySetters[day])((reader.*dayTests[day])());
    for (const KeyModelSupport::Permission &permission : Layout::permissions())
      writer.setPermission(permission.bit, reader.hasPermission(permission.bit));
  }

  // The same for any item: the key of a row of this kind (null for another item or a row not
  // filled yet), its shared copy, and the fill of a row of this kind from a shared key.
  static const Key *keyOf(const TreeItem *item) {
    const auto *row = dynamic_cast<const KeyRowItem *>(item);
    return row != nullptr ? row->key() : nullptr;
  }
  static std::shared_ptr<Key> sharedKeyOf(const TreeItem *item) {
    const auto *row = dynamic_cast<const KeyRowItem *>(item);
    return row != nullptr ? row->sharedKey() : nullptr;
  }
  static TreeItem *fill(TreeItem *item, std::shared_ptr<Key> key) {
    if (auto *row = dynamic_cast<KeyRowItem *>(item))
      row->setKey(std::move(key));
    return item;
  }
  // A copy of a row's key with its shown fields marked present (an empty key for no key).
  static Key &readBack(Key &key, const TreeItem *item) {
    const Key *held = keyOf(item);
    if (held != nullptr)
      key.CopyFrom(*held);
    else
      key.Clear();
    markShownFields(key);
    return key;
  }

private:
  // Texts that may not be readable from a key; each is logged once per fill.
  enum Unreadable : std::uint8_t { HoursUnreadable = 1, ExpirationUnreadable = 2 };

  static const Key &emptyKey() {
    static const Key key;
    return key;
  }

  // The status bit (the active column), a month bit (January first) or a weekday bit (Sunday
  // first) of a check column.
  bool isActiveBitSet(int column) const {
    const Reader reader(m_key != nullptr ? *m_key : emptyKey());
    const int offset = column - Layout::ActiveColumn;
    if (offset == 0)
      return reader.isActive();
    if (offset <= 12)
      return (reader.*KeyReaderSupport::monthTests<Reader>()[std::size_t(offset - 1)])();
    return (reader.*KeyReaderSupport::weekdayTests<Reader>()[std::size_t(offset - 13)])();
  }

  static void setActiveBit(Writer &writer, int column, bool set) {
    const int offset = column - Layout::ActiveColumn;
    if (offset == 0)
      writer.setActive(set);
    else if (offset <= 12)
      (writer.*KeyModelSupport::monthSetters<Writer>()[std::size_t(offset - 1)])(set);
    else
      (writer.*KeyModelSupport::weekdaySetters<Writer>()[std::size_t(offset - 13)])(set);
  }

  // The text of a column the key's reader gives; invalid for the other columns.
  QVariant displayText(int column) const {
    const Reader reader(*m_key);
    if (column == Layout::UserColumn)
      return KeyModelSupport::fromUtf8(reader.userNameLastFirst());
    if (column == Layout::HoursColumn)
      return readable([&] { return reader.activeHoursText(); }, "active hours", HoursUnreadable);
    if (column == Layout::RegionColumn)
      return KeyModelSupport::fromUtf8(reader.activeRegion());
    if (column == Layout::DurationColumn)
      return KeyModelSupport::fromUtf8(reader.sessionDurationText());
    if (column == Layout::ExpirationColumn)
      return readable([&] { return reader.expirationDateText(); }, "expiration date", ExpirationUnreadable);
    return QVariant();
  }

  // A text read from the key, or empty when it cannot be read: logged the first time, and not
  // read again until the row is filled anew (a tick changes no text).
  template <class Read>
  QString readable(Read read, const char *what, Unreadable which) const {
    QString text;
    if ((m_reported & which) == 0 && !KeyModelSupport::readText(text, read, what))
      m_reported |= which;
    return text;
  }

  // The row's own key to change: the shared one is copied first, and a row not filled yet
  // gets an empty one.
  Key &mutableKey() {
    if (m_key == nullptr)
      m_key = std::make_shared<Key>();
    else if (m_key.use_count() > 1)
      m_key = std::make_shared<Key>(*m_key);
    return *m_key;
  }

  std::shared_ptr<Key> m_key;
  QVariant m_decoration;
  QVariant m_foreground;
  mutable std::uint8_t m_reported = 0;  // the Unreadable texts already logged
};
