#pragma once

#include "gui/widgets/abstractsearchdelegate.h"

// The delegate of a document criteria table: every row gets a DocumentSearchEditor.
class DocumentSearchDelegate : public AbstractSearchDelegate {
public:
  explicit DocumentSearchDelegate(QObject *parent = nullptr);
  ~DocumentSearchDelegate() override;

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

// The delegate of a message criteria table: every row gets a MessageSearchEditor.
class MessageSearchDelegate : public AbstractSearchDelegate {
public:
  explicit MessageSearchDelegate(QObject *parent = nullptr);
  ~MessageSearchDelegate() override;

  QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};
