#pragma once

#include <QListWidget>
#include <QTreeView>
#include <QTreeWidget>

// The panes of the browser windows: a side pane of containers beside a main pane of their
// contents. Each pane base is an item-view widget that knows the browser window that created
// it; the role bases add nothing but their names. A pane takes no part in the bus: its browser
// window sends the requests and takes the replies.

// A pane over a QListWidget.
class AbstractPaneListWidget : public QListWidget {
  Q_OBJECT

public:
  explicit AbstractPaneListWidget(QWidget *parent = nullptr);
  ~AbstractPaneListWidget() override;

  // The browser window that created the pane (not owned).
  QWidget *ownerWindow() const { return m_ownerWindow; }

protected:
  QWidget *m_ownerWindow;
};

// A pane over a QTreeView.
class AbstractPaneTreeView : public QTreeView {
  Q_OBJECT

public:
  explicit AbstractPaneTreeView(QWidget *parent = nullptr);
  ~AbstractPaneTreeView() override;

  // The browser window that created the pane (not owned).
  QWidget *ownerWindow() const { return m_ownerWindow; }

protected:
  QWidget *m_ownerWindow;
};

// A pane over a QTreeWidget.
class AbstractPaneTreeWidget : public QTreeWidget {
  Q_OBJECT

public:
  explicit AbstractPaneTreeWidget(QWidget *parent = nullptr);
  ~AbstractPaneTreeWidget() override;

  // The browser window that created the pane (not owned).
  QWidget *ownerWindow() const { return m_ownerWindow; }

protected:
  QWidget *m_ownerWindow;
};

// A main pane that lists the contents of the selected container.
class AbstractMainPaneListWidget : public AbstractPaneListWidget {
  Q_OBJECT

public:
  explicit AbstractMainPaneListWidget(QWidget *parent = nullptr);
  ~AbstractMainPaneListWidget() override;
};

// A side pane that lists containers.
class AbstractSidePaneListWidget : public AbstractPaneListWidget {
  Q_OBJECT

public:
  explicit AbstractSidePaneListWidget(QWidget *parent = nullptr);
  ~AbstractSidePaneListWidget() override;
};

// A main pane that shows the contents of the selected container as a tree.
class AbstractMainPaneTreeView : public AbstractPaneTreeView {
  Q_OBJECT

public:
  explicit AbstractMainPaneTreeView(QWidget *parent = nullptr);
  ~AbstractMainPaneTreeView() override;
};

// A side pane that shows containers as a tree.
class AbstractSidePaneTreeWidget : public AbstractPaneTreeWidget {
  Q_OBJECT

public:
  explicit AbstractSidePaneTreeWidget(QWidget *parent = nullptr);
  ~AbstractSidePaneTreeWidget() override;
};
