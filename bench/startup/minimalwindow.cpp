// The floor of the start-up measurement: a minimal Qt Widgets program that shows an empty main
// window and runs its event loop.

#include <QApplication>
#include <QMainWindow>

int main(int argc, char *argv[]) {
  QApplication application(argc, argv);
  QMainWindow window;
  window.show();
  return QApplication::exec();
}
