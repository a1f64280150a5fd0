#include "abstractapplication.h"

#include "gui/lib/prompter.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

AbstractApplication::AbstractApplication(int &argc, char **argv) : QApplication(argc, argv) {}

AbstractApplication::~AbstractApplication() = default;

bool AbstractApplication::notify(QObject *receiver, QEvent *event) {
  // A menu, dialog or drag opened by this event runs its loop inside it: the receiver's window
  // waits for it to return before it is deleted.
  const Prompter::Handling handling(receiver, event);
  try {
    return QApplication::notify(receiver, event);
  } catch (const std::length_error &error) {
    qWarning().noquote() << QStringLiteral("std::length_error: %1").arg(QString::fromUtf8(error.what()));
  } catch (const std::exception &error) {
    qWarning().noquote() << QStringLiteral("std::exception: %1").arg(QString::fromUtf8(error.what()));
  }
  return false;
}
