#pragma once

#include "treeitem.h"

#include "keyreadersupport.h"

#include <QString>
#include <QVariant>
#include <Qt>

#include <array>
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

// A check state cell value: 2 for set, 0 for clear.
int checkState(bool set);
// A cell counts as checked only when it holds exactly 2 (Qt::Checked).
bool isChecked(const QVariant &value);

QString fromUtf8(const std::string &text);

// Appends the "Permissions" row to a key or message row and one check row per permission
// under it, with the given flags.
void appendPermissionRows(TreeItem *row, const std::vector<Permission> &permissions, Qt::ItemFlags permissionsFlags,
                          Qt::ItemFlags permissionFlags);

// The row of the permission check boxes under a filled key or message row.
TreeItem *permissionsRow(TreeItem *row);
const TreeItem *permissionsRow(const TreeItem *row);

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
  return {&Writer::setActiveOnSunday,   &Writer::setActiveOnMonday, &Writer::setActiveOnTuesday,
          &Writer::setActiveOnWednesday, &Writer::setActiveOnThursday, &Writer::setActiveOnFriday,
          &Writer::setActiveOnSaturday};
}

// Header keys of the status, month and weekday columns: "Active", "January" ... "December",
// "Sunday" ... "Saturday".
std::vector<const char *> activeHeaderKeys();

// Writes the status, month and weekday check cells starting at firstColumn (status, then
// January to December, then Sunday to Saturday).
template <typename Reader>
void fillActiveCells(TreeItem *row, const Reader &reader, int firstColumn) {
  int column = firstColumn;
  row->setData(checkState(reader.isActive()), column++, Qt::CheckStateRole);
  for (auto test : KeyReaderSupport::monthTests<Reader>())
    row->setData(checkState((reader.*test)()), column++, Qt::CheckStateRole);
  for (auto test : KeyReaderSupport::weekdayTests<Reader>())
    row->setData(checkState((reader.*test)()), column++, Qt::CheckStateRole);
}

// Reads them back into a key writer.
template <typename Writer>
void readActiveCells(const TreeItem *row, Writer &writer, int firstColumn) {
  int column = firstColumn;
  writer.setActive(isChecked(row->data(column++, Qt::CheckStateRole)));
  for (auto setter : monthSetters<Writer>())
    (writer.*setter)(isChecked(row->data(column++, Qt::CheckStateRole)));
  for (auto setter : weekdaySetters<Writer>())
    (writer.*setter)(isChecked(row->data(column++, Qt::CheckStateRole)));
}

}  // namespace KeyModelSupport
