#pragma once

#include <QTreeView>

// The trees of the keyring and keys windows: whole-row, single selection, and a press off the
// items clears the selection and the current index, so a click on empty space leaves no key
// selected.
class KeyTreeView : public QTreeView {
  Q_OBJECT

public:
  explicit KeyTreeView(QWidget *parent = nullptr);
  ~KeyTreeView() override;

protected:
  void mousePressEvent(QMouseEvent *event) override;
};

// The tree of a document keyring window.
class DocumentKeyringPaneTreeView : public KeyTreeView {
  Q_OBJECT

public:
  using KeyTreeView::KeyTreeView;
};

// The tree of a folder keyring window.
class FolderKeyringPaneTreeView : public KeyTreeView {
  Q_OBJECT

public:
  using KeyTreeView::KeyTreeView;
};

// The tree of the document keys window.
class DocumentKeysTreeView : public KeyTreeView {
  Q_OBJECT

public:
  using KeyTreeView::KeyTreeView;
};

// The tree of the folder keys window.
class FolderKeysTreeView : public KeyTreeView {
  Q_OBJECT

public:
  using KeyTreeView::KeyTreeView;
};
