#pragma once

#include <QTreeView>

#include <vector>

// The trees of the keyring and keys windows: whole-row, single selection, and a press off the
// items clears the selection and the current index, so a click on empty space leaves no key
// selected.
class KeyTreeView : public QTreeView {
  Q_OBJECT

public:
  explicit KeyTreeView(QWidget *parent = nullptr);
  ~KeyTreeView() override;

  // Fits every column to its contents, first to last, and its title: the sort mark beside the
  // sorted column's only.
  void resizeColumnsToContents();
  // The width the column's title takes, with the sort mark when the column is the sorted one.
  int titleWidth(int column);
  // Widens the shown columns that a row's cells do not fit, as a new fit over all rows would
  // after the row came: what one new row needs, without measuring the others again.
  void widenColumnsToRow(const QModelIndex &index);
  // Shows or hides the twelve month columns (January to December) that follow a key's active
  // column, or the seven weekday columns (Sunday to Saturday) after them; then fits the columns.
  void setMonthColumnsVisible(int activeColumn, bool visible);
  void setDayColumnsVisible(int activeColumn, bool visible);
  // The look a fresh list starts with: month and weekday columns hidden, permissions
  // collapsed; the columns are fitted once, at the end.
  void setDefaultLook(int activeColumn);
  // Expands or collapses every key row and its "Permissions" row (the permission rows have
  // none below them) in one layout; then fits the columns.
  void setPermissionsExpanded(bool expanded);
  // The leading columns, the first COUNT, that name the key (its document or folder and its
  // owner): when the shown columns are wider than the view together, the columns empty in every
  // row give up their titles' room first, and then these give up width, each down to its
  // title's, so that the key's other columns stay in sight. None do unless set.
  void setNameColumns(int count);

protected:
  void mousePressEvent(QMouseEvent *event) override;
  // The view has its width once shown: the name columns make room then.
  void showEvent(QShowEvent *event) override;

private:
  void setColumnsHidden(int first, int last, bool hidden);
  void setRowsExpanded(bool expanded);
  void fitNameColumns();
  // The shown columns with nothing (no text, check box or icon) in any row the view shows.
  std::vector<bool> emptyColumns() const;

  int m_nameColumns = 0;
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
