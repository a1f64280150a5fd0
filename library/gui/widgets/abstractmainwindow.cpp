/*
 * Builds the parts shared by the view windows and links the window to its Mode. A setMode signal
 * goes to the Mode object, whose enterMode and leaveMode signals come back to the virtual slots of
 * the same name, so a derived window reacts by overriding them.
 */
#include "abstractmainwindow.h"

#include "gui/lib/mode.h"
#include "gui/lib/prompter.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStatusBar>
#include <QTextStream>
#include <QToolBar>

// The menus must exist before menuBar() takes them, so the initializers depend on the order in
// which the members are declared.
AbstractMainWindow::AbstractMainWindow(QWidget *parent)
    : AbstractViewWindow(parent),
      m_fileMenu(new QMenu(tr("File"), this)),
      m_editMenu(new QMenu(tr("Edit"), this)),
      m_viewMenu(new QMenu(tr("View"), this)),
      m_toolsMenu(new QMenu(tr("Tools"), this)),
      m_helpMenu(new QMenu(tr("Help"), this)),
      m_standardToolBar(new QToolBar(QToolBar::tr("StandardToolbar"), this)),
      m_statusBar(statusBar()),
      m_fileMenuAction(menuBar()->addMenu(m_fileMenu)),
      m_editMenuAction(menuBar()->addMenu(m_editMenu)),
      m_viewMenuAction(menuBar()->addMenu(m_viewMenu)),
      m_toolsMenuAction(menuBar()->addMenu(m_toolsMenu)),
      m_helpMenuAction(menuBar()->addMenu(m_helpMenu)),
      m_mode(new Mode(this)) {
  setMinimumSize(MinimumWidth, MinimumHeight);
  setAttribute(Qt::WA_DeleteOnClose);
  connect(this, &AbstractMainWindow::setMode, m_mode, &Mode::setMode);
  connect(m_mode, &Mode::enterMode, this, &AbstractMainWindow::enterMode);
  connect(m_mode, &Mode::leaveMode, this, &AbstractMainWindow::leaveMode);
}

AbstractMainWindow::~AbstractMainWindow() = default;

void AbstractMainWindow::setTitle(const QString &title, const QString &detail) {
  if (detail.isEmpty())
    setWindowTitle(title);
  else
    setWindowTitle(QStringLiteral("%1 [%2]").arg(title, detail));
}

void AbstractMainWindow::createToolBars() {
  // QMainWindow::saveState and restoreState recognise a tool bar by its object name.
  m_standardToolBar->setObjectName(QStringLiteral("StandardToolBar"));
  addToolBar(m_standardToolBar);
}

void AbstractMainWindow::helpAbout() {
  QFile license(QStringLiteral(":legal/license.txt"));
  // Stays empty if the resource cannot be opened; the box then appears without its details.
  QString licenseText;
  if (license.open(QIODevice::ReadOnly | QIODevice::Text)) {
    QTextStream in(&license);
    in.setCodec("UTF-8");
    licenseText = in.readAll();
  }
  QMessageBox box(QMessageBox::NoIcon, QObject::tr("AboutVorn"), QObject::tr("VornCopyrightNotice"), QMessageBox::Ok,
                  this);
  box.setTextFormat(Qt::RichText);
  box.setDetailedText(licenseText);
  Prompter::exec(box);
}

void AbstractMainWindow::enterMode(int) {}

void AbstractMainWindow::leaveMode(int) {}
