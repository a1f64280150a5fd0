#include "abstractpanes.h"

AbstractPaneListWidget::AbstractPaneListWidget(QWidget *parent) : QListWidget(parent), m_ownerWindow(parent) {}

AbstractPaneListWidget::~AbstractPaneListWidget() = default;

void AbstractPaneListWidget::receiveEvent(common::Evcode, common::Evcode, const std::string &) {}

void AbstractPaneListWidget::receiveReply(common::Opcode, common::Opcode, const std::string &, common::Ercode,
                                          common::Ercode, const std::string &) {}

void AbstractPaneListWidget::receiveRequest(common::Opcode, common::Opcode, const std::string &) {}

AbstractPaneTreeView::AbstractPaneTreeView(QWidget *parent) : QTreeView(parent), m_ownerWindow(parent) {}

AbstractPaneTreeView::~AbstractPaneTreeView() = default;

void AbstractPaneTreeView::receiveEvent(common::Evcode, common::Evcode, const std::string &) {}

void AbstractPaneTreeView::receiveReply(common::Opcode, common::Opcode, const std::string &, common::Ercode,
                                        common::Ercode, const std::string &) {}

void AbstractPaneTreeView::receiveRequest(common::Opcode, common::Opcode, const std::string &) {}

AbstractPaneTreeWidget::AbstractPaneTreeWidget(QWidget *parent) : QTreeWidget(parent), m_ownerWindow(parent) {}

AbstractPaneTreeWidget::~AbstractPaneTreeWidget() = default;

void AbstractPaneTreeWidget::receiveEvent(common::Evcode, common::Evcode, const std::string &) {}

void AbstractPaneTreeWidget::receiveReply(common::Opcode, common::Opcode, const std::string &, common::Ercode,
                                          common::Ercode, const std::string &) {}

void AbstractPaneTreeWidget::receiveRequest(common::Opcode, common::Opcode, const std::string &) {}

AbstractMainPaneListWidget::AbstractMainPaneListWidget(QWidget *parent) : AbstractPaneListWidget(parent) {}

AbstractMainPaneListWidget::~AbstractMainPaneListWidget() = default;

AbstractSidePaneListWidget::AbstractSidePaneListWidget(QWidget *parent) : AbstractPaneListWidget(parent) {}

AbstractSidePaneListWidget::~AbstractSidePaneListWidget() = default;

AbstractMainPaneTreeView::AbstractMainPaneTreeView(QWidget *parent) : AbstractPaneTreeView(parent) {}

AbstractMainPaneTreeView::~AbstractMainPaneTreeView() = default;

AbstractSidePaneTreeWidget::AbstractSidePaneTreeWidget(QWidget *parent) : AbstractPaneTreeWidget(parent) {}

AbstractSidePaneTreeWidget::~AbstractSidePaneTreeWidget() = default;
