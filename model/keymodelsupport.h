#pragma once

#include "treeitem.h"

#include "core/keyreadersupport.h"
#include "core/timezonedatabase.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <Qt>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <vector>

// Row shapes and cell rules that the key and message models share.
namespace KeyModelSupport {

constexpr Qt::ItemFlags EnabledFlags = Qt::ItemIsSelectable | Qt::ItemIsEnabled;  // 0x21
constexpr Qt::ItemFlags CheckableFlags = EnabledFlags | Qt::ItemIsUserCheckable;  // 0x31

// One permission row: its label key (translated in the QObject context) and its bit.
struct Permission {
  const char *labelKey;
  unsigned bit;
};

// The permission rows of document keys and of folder keys, in row order.
const std::vector<Permission> &documentKeyPermissions();
const std::vector<Permission> &folderKeyPermissions();

// A check state cell value: 2 for set, 0 for clear.
int checkState(bool set);
// A cell counts as checked only when it holds exactly 2 (Qt::Checked).
bool isChecked(const QVariant &value);

QString fromUtf8(const std::string &text);

// The translated texts of the permission rows: "Permissions" first, then one label per
// permission in row order. A model looks them up once, when it is made, not for every row.
QStringList permissionTexts(const std::vector<Permission> &permissions);

// A key or message row with a "Permissions" branch under it: the heading, then one check row
// per permission, with the given flags and the texts of permissionTexts. The branch is made
// when it is first asked for (most rows are never expanded); until then the row keeps the
// check rows' flags itself, and answers for them as the rows would. The check states are
// always the row's: a check row asks the row for its state and hands a tick to it.
class PermissionsRowItem : public TreeItem {
public:
  PermissionsRowItem(const QStringList &texts, Qt::ItemFlags headingFlags, Qt::ItemFlags checkFlags);
  ~PermissionsRowItem() override;

  // The check state of the permission at index (in row order) is set (2), or clear. A row
  // that holds its record may keep the states in it.
  virtual void setPermissionChecked(int index, bool checked);
  virtual bool isPermissionChecked(int index) const;
  // The number of permission rows.
  int permissionCount() const { return m_texts.isEmpty() ? 0 : m_texts.size() - 1; }
  // Gives every check row these flags.
  void setPermissionFlags(Qt::ItemFlags flags);

protected:
  void makeDeferredChildren() override;

private:
  QStringList m_texts;
  std::uint32_t m_checked = 0;  // one bit per permission
  Qt::ItemFlags m_headingFlags;
  Qt::ItemFlags m_checkFlags;
  bool m_checkFlagsSet = false;  // the flags were set on the check rows after they were made
};

// The row of the permission check boxes under a filled key or message row.
TreeItem *permissionsRow(TreeItem *row);
const TreeItem *permissionsRow(const TreeItem *row);

// The check state of one permission of a key or message row, by its index in row order.
void setPermissionChecked(TreeItem *row, int index, bool checked);
bool isPermissionChecked(const TreeItem *row, int index);
// Gives every check row of a key or message row these flags.
void setPermissionFlags(TreeItem *row, Qt::ItemFlags flags);

// Sets the permission check boxes under a key row from a key reader, one per permission in
// row order.
template <typename Reader>
void fillPermissionCells(TreeItem *row, const Reader &reader, const std::vector<Permission> &permissions) {
  int index = 0;
  for (const Permission &permission : permissions)
    setPermissionChecked(row, index++, reader.hasPermission(permission.bit));
}

// Reads them back into a key writer.
template <typename Writer>
void readPermissionCells(const TreeItem *row, Writer &writer, const std::vector<Permission> &permissions) {
  int index = 0;
  for (const Permission &permission : permissions)
    writer.setPermission(permission.bit, isPermissionChecked(row, index++));
}

// A display text read from a key. A text the reader cannot produce (an unreadable date or
// time from the server) is logged and left empty; the result says whether it was read.
bool readText(QString &text, const std::function<std::string()> &read, const char *what);

// The month and weekday setters of a key writer, January and Sunday first.
template <typename Writer>
std::array<void (Writer::*)(bool), 12> monthSetters() {
  return {&Writer::setActiveInJanuary, &Writer::setActiveInFebruary, &Writer::setActiveInMarch,
          &Writer::setActiveInApril,   &Writer::setActiveInMay,      &Writer::setActiveInJune,
          &Writer::setActiveInJuly,    &Writer::setActiveInAugust,   &Writer::setActiveInSeptember,
          &Writer::setActiveInOctober, &Writer::setActiveInNovember, &Writer::setActiveInDecember};
}

template <typename Writer>
std::array<void (Writer::*)(bool), 7> weekdaySetters() {
  return {&Writer::setActiveOnSunday,    &Writer::setActiveOnMonday,   &Writer::setActiveOnTuesday,
          &Writer::setActiveOnWednesday, &Writer::setActiveOnThursday, &Writer::setActiveOnFriday,
          &Writer::setActiveOnSaturday};
}

// Header keys of the status, month and weekday columns: "Active", "January" ... "December",
// "Sunday" ... "Saturday", in the translation context ActiveHeaderContext.
std::vector<const char *> activeHeaderKeys();
constexpr const char ActiveHeaderContext[] = "KeyModelSupport";

// The conditions that keep a key from being picked; an expired session alone does not.
constexpr std::uint32_t BlockingConditions =
    KeyNotActive | MonthNotActive | DayNotActive | OutsideActiveHours | KeyExpired | NoPermission;

void logUnevaluatedKey(const char *kind, const std::exception &error);

// Whether a key can be picked now: its Validator, run against the process's time-zone
// database, finds none of the blocking conditions. A key that cannot be evaluated is logged
// as a key of the given kind ("document", "folder") and is not usable.
template <typename Validator, typename Key>
bool isUsableNow(const Key &key, const char *kind) {
  try {
    const Validator validator(key, ACE_Singleton<TimeZoneDatabase, ACE_Null_Mutex>::instance()->database());
    return (validator.conditions() & BlockingConditions) == 0;
  } catch (const std::exception &error) {
    logUnevaluatedKey(kind, error);
    return false;
  }
}

// The cells of a key row before it makes any: one empty cell for each column of the layout,
// shared by every row of that layout.
template <class Layout>
const QList<ItemDataList> &emptyKeyRowCells() {
  static const QList<ItemDataList> cells = [] {
    QList<ItemDataList> list;
    for (int column = 0; column < Layout::ColumnCount; ++column)
      list.append(ItemDataList());
    return list;
  }();
  return cells;
}

// Whether a column of the layout is a check box: the status, month and weekday columns.
template <class Layout>
bool isKeyRowCheckColumn(int column) {
  return column >= Layout::ActiveColumn && column < Layout::HoursColumn;
}

}  // namespace KeyModelSupport
