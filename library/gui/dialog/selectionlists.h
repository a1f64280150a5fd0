#pragma once

#include "network/buscodes.h"
#include "gui/lib/sharedicon.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFrame>
#include <QIcon>
#include <QLayout>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>
#include <QPushButton>
#include <QString>
#include <QVariant>
#include <QVBoxLayout>
#include <QWidget>

// Helpers of the selection widgets, whose lists keep a record in each item and whose controls
// live in a layout that the embedding window installs.

// The record an item keeps under role: a copy when the value holds that type, else the value
// converted to it, else the empty record.
template <class Record>
Record itemRecord(const QListWidgetItem *item, int role) {
  return qvariant_cast<Record>(item->data(role));
}

// A new item, in no list yet, with the record inside under role; items of one icon share it.
template <class Record>
QListWidgetItem *recordItem(const QString &icon, const QString &text, int type, int role, const Record &record) {
  auto *item = new QListWidgetItem(sharedIcon(icon), text, nullptr, type);
  item->setData(role, QVariant::fromValue(record));
  return item;
}

// True when an item of list keeps a record under role for which same(record) holds.
template <class Record, class Predicate>
bool listHoldsRecord(const QListWidget *list, int role, Predicate same) {
  for (int row = 0; row < list->count(); ++row) {
    if (same(itemRecord<Record>(list->item(row), role)))
      return true;
  }
  return false;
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
