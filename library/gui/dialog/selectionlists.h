#pragma once

#include "network/buscodes.h"
#include "gui/lib/packedrecords.h"
#include "gui/lib/sharedicon.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QIcon>
#include <QLayout>
#include <QList>
#include <QListWidget>
#include <QItemSelectionModel>
#include <QListWidgetItem>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <vector>

// Helpers of the selection widgets, whose lists keep a record in each item and whose controls
// live in a layout that the embedding window installs.

// The record an item keeps under role: a copy when the value holds that type (a packed item
// gives its record whole), else the value converted to it, else the empty record.
template <class Record>
Record itemRecord(const QListWidgetItem *item, int role) {
  return PackedRecords::recordOf<Record>(item->data(role));
}

// A new item, in no list yet, with the record inside under role; items of one icon share it.
template <class Record>
QListWidgetItem *recordItem(const QString &icon, const QString &text, int type, int role, const Record &record) {
  auto *item = new QListWidgetItem(sharedIcon(icon), text, nullptr, type);
  item->setData(role, QVariant::fromValue(record));
  return item;
}

// Puts many items into a list that keeps them in ascending order (sorting enabled, never
// sorted descending, as the selection lists are), each where the list itself would put it:
// before the items that sort equal with it. The list would search all of its rows for each
// item; this looks first next to the item put before, where an item of a run that comes in
// order belongs, so such a run costs a few comparisons an item. Unsorted lists append.
class SortedInserter {
public:
  explicit SortedInserter(QListWidget *list) : m_list(list) {}

  void insert(QListWidgetItem *item) {
    if (!m_list->isSortingEnabled()) {
      m_list->addItem(item);
      return;
    }
    const int rows = m_list->count();
    const auto before = [item](const QListWidgetItem *listed) { return *listed < *item; };
    int row = m_next;
    if (row < 0 || row > rows || (row > 0 && !before(m_list->item(row - 1))) ||
        (row < rows && before(m_list->item(row)))) {
      int first = 0;
      int count = rows;
      while (count > 0) {
        const int half = count / 2;
        if (before(m_list->item(first + half))) {
          first += half + 1;
          count -= half + 1;
        } else {
          count = half;
        }
      }
      row = first;
    }
    // The place is found: the list puts the item there without searching again.
    m_list->setSortingEnabled(false);
    m_list->insertItem(row, item);
    m_list->setSortingEnabled(true);
    m_next = row + 1;
  }

private:
  QListWidget *m_list;
  int m_next = -1;  // the row after the item put last
};

// Deletes items of list in one go. The selection and the current entry are let go of first,
// once, so that no item's going changes them (each change would lay the whole list out again
// and tell the widget once per item). A current entry that stays, stays current; one that goes
// hands that on, unselected, to the last entry before it that stays, else to the first after
// it, as the list does when its items are deleted one by one.
inline void deleteListItems(QListWidget *list, const QList<QListWidgetItem *> &items) {
  if (items.isEmpty())
    return;
  std::vector<int> rows;
  rows.reserve(static_cast<std::size_t>(items.size()));
  for (QListWidgetItem *item : items) {
    const int row = list->row(item);
    if (row >= 0)
      rows.push_back(row);
  }
  std::sort(rows.begin(), rows.end());
  rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
  const auto doomed = [&rows](int row) { return std::binary_search(rows.begin(), rows.end(), row); };

  QListWidgetItem *current = list->currentItem();
  const int currentRow = current != nullptr ? list->row(current) : -1;
  if (currentRow >= 0 && doomed(currentRow)) {
    current = nullptr;
    for (int row = currentRow - 1; row >= 0 && current == nullptr; --row) {
      if (!doomed(row))
        current = list->item(row);
    }
    for (int row = currentRow + 1; row < list->count() && current == nullptr; ++row) {
      if (!doomed(row))
        current = list->item(row);
    }
  }
  list->selectionModel()->clear();
  for (auto row = rows.crbegin(); row != rows.crend(); ++row)
    delete list->takeItem(*row);
  if (current != nullptr)
    list->setCurrentItem(current, QItemSelectionModel::NoUpdate);
}

// The fetching half of Include: runs fetch on each item (NoEr, or the error code of its
// failure). A fetched item leaves its list; one whose fetch failed stays, so the user can try
// it again. Returns the first failure's code, NoEr when there was none.
template <class Fetch>
common::Ercode includeItems(const QList<QListWidgetItem *> &items, Fetch fetch) {
  common::Ercode firstFailure = common::NoEr;
  for (QListWidgetItem *item : items) {
    const common::Ercode failure = fetch(item);
    if (failure == common::NoEr)
      delete item;
    else if (firstFailure == common::NoEr)
      firstFailure = failure;
  }
  return firstFailure;
}

// One of the six list buttons (Include, Add, Remove and their All forms), with its icon (a
// resource path) and object name.
inline QPushButton *listButton(const QString &text, const char *icon, const char *name) {
  auto *button = new QPushButton(QIcon(QString::fromLatin1(icon)), text);
  button->setObjectName(QString::fromLatin1(name));
  return button;
}

// For a selection widget's destructor. Installed in a window, the layout and the controls go
// with that window. A layout that no window installed still holds the controls, which have no
// parent then: they are cut off from owner's slots (their signals during deletion must not
// reach a widget being destroyed) and deleted with the layout. Keep the layout in a guard
// (QPointer) and pass its pointer: null once a window that installed it deleted it.
inline void deleteUninstalledLayout(QLayout *layout, const QList<QWidget *> &controls, QObject *owner) {
  if (layout == nullptr || layout->parent() != nullptr)
    return;
  for (QWidget *control : controls)
    QObject::disconnect(control, nullptr, owner, nullptr);
  delete layout;
  for (QWidget *control : controls) {
    if (control->parent() == nullptr)
      delete control;
  }
}

// Lays out a selection dialog: the widget's three columns, a raised line, the button box,
// whose Ok and Cancel accept and reject the dialog.
inline void layOutSelectionDialog(QDialog *dialog, QLayout *columns, QDialogButtonBox *buttonBox) {
  dialog->setMinimumSize(800, 600);
  auto *separator = new QFrame(dialog);
  separator->setFrameStyle(QFrame::HLine | QFrame::Raised);
  separator->setMinimumHeight(10);

  auto *layout = new QVBoxLayout();
  layout->addLayout(columns);
  layout->addWidget(separator);
  layout->addWidget(buttonBox);
  dialog->setLayout(layout);

  QObject::connect(buttonBox, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
  QObject::connect(buttonBox, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
}
