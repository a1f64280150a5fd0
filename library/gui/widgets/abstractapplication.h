#pragma once

#include <QApplication>

// The application object. Its event dispatch keeps the program running when an event handler
// throws a standard exception: the exception is written to the toolkit's warning channel
// ("std::length_error: ..." or "std::exception: ...") and the event counts as not handled.
// Other exceptions pass. A window is not deleted while it or an object inside it handles an
// event (Prompter::Handling), inside which a menu, dialog or drag may run its own event loop.
class AbstractApplication : public QApplication {
  Q_OBJECT

public:
  AbstractApplication(int &argc, char **argv);
  ~AbstractApplication() override;

  bool notify(QObject *receiver, QEvent *event) override;
};
