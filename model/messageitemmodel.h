#pragma once

#include "abstractitemmodel.h"

#include "message.pb.h"

#include <QSortFilterProxyModel>

// The messages of one message folder: sender, subject, creation and modification time,
// and under each message a "Permissions" branch of check boxes that the user may change.
// The model never sorts itself.
class MessageItemModel : public AbstractItemModel {
  Q_OBJECT

public:
  enum Column { FromColumn = 0, SubjectColumn = 1, CreatedColumn = 2, ModifiedColumn = 3, ColumnCount = 4 };

  explicit MessageItemModel(QObject *parent = nullptr);
  ~MessageItemModel() override;

  void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;
  TreeItem *createItem() override;

  // Fills a row built by createItem; a never-modified message leaves "Modified" empty,
  // clearing the time an earlier fill put there.
  static TreeItem *setMessage(TreeItem *item, const vorn::Message &message);
  // The stored message with the permission bits of the row's check boxes.
  static vorn::Message message(const TreeItem *item);
  // For a permissions row or a permission row, its message row; otherwise invalid.
  static QModelIndex messageIndexOf(const QModelIndex &index);
  static bool isMessageIndex(const QModelIndex &index);
};

// Sorts and filters the message list by the toolkit's defaults (display texts).
class MessageItemProxyModel : public QSortFilterProxyModel {
  Q_OBJECT

public:
  explicit MessageItemProxyModel(QObject *parent = nullptr);
  ~MessageItemProxyModel() override;
};
