#include "gui/body/layouttrial.h"

#include <QGuiApplication>

// The body layout worker: lays out the bodies the program sends it, one after the other, and
// answers each when it is done (gui/body/layouttrial.h). The program ends it at a deadline.
int main(int argc, char *argv[]) {
  QGuiApplication application(argc, argv);
  return LayoutTrial::serveRequests();
}
