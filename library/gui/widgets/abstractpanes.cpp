/*
 * Passes each pane's parent up to one of three item-view bases, which use it both as the Qt parent
 * and as the remembered owner window.
 */
#include "abstractpanes.h"

// The pointer is stored because the Qt parent can change: AbstractBrowserView puts its panes into
// a splitter, which becomes their parent, while m_ownerWindow still names the window given here.
AbstractPaneListWidget::AbstractPaneListWidget(QWidget *parent) : QListWidget(parent), m_ownerWindow(parent) {}

AbstractPaneListWidget::~AbstractPaneListWidget() = default;

AbstractPaneTreeView::AbstractPaneTreeView(QWidget *parent) : QTreeView(parent), m_ownerWindow(parent) {}

AbstractPaneTreeView::~AbstractPaneTreeView() = default;

AbstractPaneTreeWidget::AbstractPaneTreeWidget(QWidget *parent) : QTreeWidget(parent), m_ownerWindow(parent) {}

AbstractPaneTreeWidget::~AbstractPaneTreeWidget() = default;

AbstractMainPaneListWidget::AbstractMainPaneListWidget(QWidget *parent) : AbstractPaneListWidget(parent) {}

AbstractMainPaneListWidget::~AbstractMainPaneListWidget() = default;

AbstractSidePaneListWidget::AbstractSidePaneListWidget(QWidget *parent) : AbstractPaneListWidget(parent) {}

AbstractSidePaneListWidget::~AbstractSidePaneListWidget() = default;

AbstractMainPaneTreeView::AbstractMainPaneTreeView(QWidget *parent) : AbstractPaneTreeView(parent) {}

AbstractMainPaneTreeView::~AbstractMainPaneTreeView() = default;

AbstractSidePaneTreeWidget::AbstractSidePaneTreeWidget(QWidget *parent) : AbstractPaneTreeWidget(parent) {}

AbstractSidePaneTreeWidget::~AbstractSidePaneTreeWidget() = default;
