#pragma once

#include <QStyledItemDelegate>

// The item delegate of a search table's column 0: moves a criteria row's four values between
// its search editor and the model. A subclass creates the editor and forwards the editor's
// commitData to the delegate's own.
class AbstractSearchDelegate : public QStyledItemDelegate {
public:
  explicit AbstractSearchDelegate(QObject *parent = nullptr);
  ~AbstractSearchDelegate() override;

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                        const QModelIndex &index) const override = 0;
  // Only a row that holds all four values is shown in the editor; any other is left alone.
  void setEditorData(QWidget *editor, const QModelIndex &index) const override;
  void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;
  void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                            const QModelIndex &index) const override;
};
