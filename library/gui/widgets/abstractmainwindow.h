#pragma once

#include "abstractviewwindow.h"

#include <QString>

class Mode;
class QAction;
class QMenu;
class QStatusBar;
class QToolBar;

// The furniture of every view window: the File, Edit, View, Tools and Help menus, the standard
// tool bar, the status bar, the window's Mode, the About box and the title. The constructor
// builds no actions: the most-derived window calls its own setup operations (createToolBars
// among them) once from its constructor, each override calling its base first.
class AbstractMainWindow : public AbstractViewWindow {
  Q_OBJECT

public:
  explicit AbstractMainWindow(QWidget *parent = nullptr);
  ~AbstractMainWindow() override;

  // "title [detail]", or the bare title when detail is empty.
  void setTitle(const QString &title, const QString &detail);

  static constexpr int MinimumWidth = 640;
  static constexpr int MinimumHeight = 480;

signals:
  // Emitted by the window to change its state; drives the window's Mode.
  void setMode(int mode);

public slots:
  // The About box: the copyright notice with the licence text as its details.
  virtual void helpAbout();
  // Called after the Mode entered or left a mode; the defaults do nothing.
  virtual void enterMode(int mode);
  virtual void leaveMode(int mode);

protected:
  // Names the standard tool bar "StandardToolBar" and adds it to the window.
  virtual void createToolBars();

  QMenu *m_fileMenu;
  QMenu *m_editMenu;
  QMenu *m_viewMenu;
  QMenu *m_toolsMenu;
  QMenu *m_helpMenu;
  QToolBar *m_standardToolBar;
  QStatusBar *m_statusBar;
  QAction *m_fileMenuAction;
  QAction *m_editMenuAction;
  QAction *m_viewMenuAction;
  QAction *m_toolsMenuAction;
  QAction *m_helpMenuAction;
  Mode *m_mode;
};
