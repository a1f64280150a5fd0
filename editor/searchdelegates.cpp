#include "searchdelegates.h"

#include "documentsearcheditor.h"
#include "messagesearcheditor.h"

namespace {

// The editor's commits go out as the delegate's, which the view turns into setModelData.
// Connected only now, so that what the editor did while filling itself reached no model.
QWidget *forwardCommits(const AbstractSearchDelegate *delegate, AbstractSearchEditor *editor) {
  auto *target = const_cast<AbstractSearchDelegate *>(delegate);
  QObject::connect(editor, &AbstractSearchEditor::commitData, target, &QAbstractItemDelegate::commitData);
  return editor;
}

}  // namespace

DocumentSearchDelegate::DocumentSearchDelegate(QObject *parent) : AbstractSearchDelegate(parent) {}

DocumentSearchDelegate::~DocumentSearchDelegate() = default;

QWidget *DocumentSearchDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem & /*option*/,
                                              const QModelIndex & /*index*/) const {
  return forwardCommits(this, new DocumentSearchEditor(parent));
}

MessageSearchDelegate::MessageSearchDelegate(QObject *parent) : AbstractSearchDelegate(parent) {}

MessageSearchDelegate::~MessageSearchDelegate() = default;

QWidget *MessageSearchDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem & /*option*/,
                                             const QModelIndex & /*index*/) const {
  return forwardCommits(this, new MessageSearchEditor(parent));
}
