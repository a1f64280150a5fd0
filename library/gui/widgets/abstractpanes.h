#pragma once

#include "gui/bus/icomponent.h"

#include <QListWidget>
#include <QTreeView>
#include <QTreeWidget>

#include <string>

// The panes of the browser windows: a side pane of containers beside a main pane of their
// contents. Each pane base joins an item-view widget with the bus interface; the role bases
// add nothing but their names.

// A pane over a QListWidget: the widget joined with the bus interface. A pane ignores every
// event, reply and request given to it; no part of the program attaches a pane to the bus.
class AbstractPaneListWidget : public QListWidget, public IComponent {
  Q_OBJECT
  Q_INTERFACES(IComponent)

public:
  explicit AbstractPaneListWidget(QWidget *parent = nullptr);
  ~AbstractPaneListWidget() override;

  // The browser window that created the pane (not owned).
  QWidget *ownerWindow() const { return m_ownerWindow; }

signals:
  void deliverEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string());
  void deliverReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string());
  void deliverRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string());

protected slots:
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

protected:
  QWidget *m_ownerWindow;
};

// A pane over a QTreeView: the widget joined with the bus interface. A pane ignores every
// event, reply and request given to it; no part of the program attaches a pane to the bus.
class AbstractPaneTreeView : public QTreeView, public IComponent {
  Q_OBJECT
  Q_INTERFACES(IComponent)

public:
  explicit AbstractPaneTreeView(QWidget *parent = nullptr);
  ~AbstractPaneTreeView() override;

  // The browser window that created the pane (not owned).
  QWidget *ownerWindow() const { return m_ownerWindow; }

signals:
  void deliverEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string());
  void deliverReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string());
  void deliverRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string());

protected slots:
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

protected:
  QWidget *m_ownerWindow;
};

// A pane over a QTreeWidget: the widget joined with the bus interface. A pane ignores every
// event, reply and request given to it; no part of the program attaches a pane to the bus.
class AbstractPaneTreeWidget : public QTreeWidget, public IComponent {
  Q_OBJECT
  Q_INTERFACES(IComponent)

public:
  explicit AbstractPaneTreeWidget(QWidget *parent = nullptr);
  ~AbstractPaneTreeWidget() override;

  // The browser window that created the pane (not owned).
  QWidget *ownerWindow() const { return m_ownerWindow; }

signals:
  void deliverEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string());
  void deliverReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string());
  void deliverRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string());

protected slots:
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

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
