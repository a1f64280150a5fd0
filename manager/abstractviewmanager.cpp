/*
 * Brings a window forward by activating it for keyboard input and then lifting it in the stacking
 * order; the pointer must not be null.
 */
#include "abstractviewmanager.h"

AbstractViewManager::AbstractViewManager(AbstractApplicationComponentBase *application)
    : Component(application), m_application(application) {}

AbstractViewManager::~AbstractViewManager() = default;

void AbstractViewManager::raiseView(QWidget *view) {
  view->activateWindow();
  view->raise();
}
