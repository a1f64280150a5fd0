/*
 * Carries one search criterion between a model index and its editor. Subject, predicate, text and
 * date each have a role of their own, and reading and writing use the same four, so an edited row
 * loads again as it was saved.
 */
#include "abstractsearchdelegate.h"

#include "abstractsearcheditor.h"

#include <QDate>

AbstractSearchDelegate::AbstractSearchDelegate(QObject *parent) : QStyledItemDelegate(parent) {}

AbstractSearchDelegate::~AbstractSearchDelegate() = default;

void AbstractSearchDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const {
  // An editor of another class gives null and is left untouched.
  auto *searchEditor = qobject_cast<AbstractSearchEditor *>(editor);
  if (searchEditor == nullptr)
    return;
  const QVariant subject = index.data(SearchSubjectRole);
  const QVariant predicate = index.data(SearchPredicateRole);
  const QVariant text = index.data(SearchTextRole);
  const QVariant date = index.data(SearchDateRole);
  // All or nothing: if one role has no value, the editor keeps its present contents and is not
  // half filled.
  if (!subject.isValid() || !predicate.isValid() || !text.isValid() || !date.isValid())
    return;
  searchEditor->setSubject(subject.toInt());
  searchEditor->setPredicate(predicate.toInt());
  searchEditor->setText(text.toString());
  searchEditor->setDate(date.toDate());
}

void AbstractSearchDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const {
  auto *searchEditor = qobject_cast<AbstractSearchEditor *>(editor);
  if (searchEditor == nullptr)
    return;
  // Four separate writes, so the model may announce up to four changes for one edit.
  model->setData(index, searchEditor->subject(), SearchSubjectRole);
  model->setData(index, searchEditor->predicate(), SearchPredicateRole);
  model->setData(index, searchEditor->text(), SearchTextRole);
  model->setData(index, searchEditor->date(), SearchDateRole);
}

void AbstractSearchDelegate::updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                                                  const QModelIndex & /*index*/) const {
  editor->setGeometry(option.rect);
}
