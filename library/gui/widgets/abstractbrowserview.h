#pragma once

#include "abstractmainwindow.h"

#include <QSplitter>

// A browser window: a side pane of containers on the left of a main pane of their contents,
// in a horizontal splitter that is the central widget. Each pane class is a widget
// constructible from a parent widget. The template connects, adds, restores and registers
// nothing: the derived window continues with its own title, actions, modes and wiring.
template <class MainPane, class SidePane>
class AbstractBrowserView : public AbstractMainWindow {
public:
  explicit AbstractBrowserView(QWidget *parent = nullptr)
      : AbstractMainWindow(parent),
        m_mainPane(new MainPane(this)),
        m_sidePane(new SidePane(this)),
        m_splitter(new QSplitter(Qt::Horizontal)) {
    m_splitter->addWidget(m_sidePane);
    m_splitter->addWidget(m_mainPane);
    m_splitter->setStretchFactor(1, 1);
    setCentralWidget(m_splitter);
  }
  ~AbstractBrowserView() override = default;

  MainPane *mainPane() const { return m_mainPane; }
  SidePane *sidePane() const { return m_sidePane; }

protected:
  MainPane *m_mainPane;  // created first, so a side pane that fills itself finds it
  SidePane *m_sidePane;
  QSplitter *m_splitter;
};
