#pragma once

#include "gui/lib/searchtableview.h"
#include "gui/widgets/abstractsearcheditor.h"

#include <QDialog>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QString>
#include <QtTest>

// Sets a criterion row of a search dialog through its row editor, as the user would: the
// subject and predicate by their index, then the typed text.
inline void setSearchCriterion(QDialog *dialog, int row, int subject, int predicate, const QString &text) {
  auto *table = dialog->findChild<SearchTableView *>();
  QVERIFY(table != nullptr);
  auto *editor = qobject_cast<AbstractSearchEditor *>(table->indexWidget(table->standardItemModel()->index(row, 0)));
  QVERIFY(editor != nullptr);
  editor->setSubject(subject);
  editor->setPredicate(predicate);
  editor->setText(text);
  emit editor->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly)->editingFinished();
}
