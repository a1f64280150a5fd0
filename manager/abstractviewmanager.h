#pragma once

#include "abstractapplicationcomponent.h"
#include "component.h"

#include <QApplication>
#include <QList>
#include <QWidget>

// Opens the view windows of one kind: creates them, attaches them to the executive connector,
// finds, raises and closes them. A manager keeps no list of its windows; it finds them among
// the application's top-level windows.
class AbstractViewManager : public Component {
  Q_OBJECT

public:
  // The application component is the parent; through it the manager reaches the executive
  // connector.
  explicit AbstractViewManager(AbstractApplicationComponentBase *application);
  ~AbstractViewManager() override;

protected:
  // Attaches a window to the executive connector; true when all three connections were made.
  template <class View>
  bool attachView(View *view) const {
    return m_application->attachView(view);
  }

  // The open windows of a class that match, in the order the toolkit lists its top-level
  // windows. Windows that are hidden, or closed and waiting for their deletion, are left
  // out: they are neither raised nor asked to close again.
  template <class View, class Predicate>
  static QList<View *> findViews(Predicate matches) {
    QList<View *> found;
    const QList<QWidget *> windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
      View *view = qobject_cast<View *>(window);
      if (view != nullptr && view->isVisible() && matches(view)) {
        found.append(view);
      }
    }
    return found;
  }

  // Brings a window to the front.
  static void raiseView(QWidget *view);

  AbstractApplicationComponentBase *application() const { return m_application; }

private:
  AbstractApplicationComponentBase *m_application;
};

// Whether both error codes of a reply say success.
inline bool isSuccess(common::Ercode majorErcode, common::Ercode minorErcode) {
  return majorErcode == common::NoEr && minorErcode == common::NoEr;
}
