/*
 * Sorts each reply a window receives into success or failure: receiveReply passes it to
 * processReply or to receiveError. Those two, like the event and request handlers, have empty
 * bodies here, so whatever reaches these versions is dropped.
 */
#include "abstractviewwindow.h"

AbstractViewWindow::AbstractViewWindow(QWidget *parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {}

AbstractViewWindow::~AbstractViewWindow() = default;

void AbstractViewWindow::receiveEvent(common::Evcode, common::Evcode, const std::string &) {}

void AbstractViewWindow::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string &request, common::Ercode majorErcode,
                                      common::Ercode minorErcode, const std::string &reply) {
  // Both codes must be NoEr: a minor error under a major NoEr still goes to receiveError, with the
  // reply text.
  if (majorErcode == common::NoEr && minorErcode == common::NoEr)
    processReply(majorOpcode, minorOpcode, request, reply);
  else
    receiveError(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
}

void AbstractViewWindow::receiveRequest(common::Opcode, common::Opcode, const std::string &) {}

void AbstractViewWindow::receiveError(common::Opcode, common::Opcode, const std::string &, common::Ercode,
                                      common::Ercode, const std::string &) {}

void AbstractViewWindow::processReply(common::Opcode, common::Opcode, const std::string &, const std::string &) {}
