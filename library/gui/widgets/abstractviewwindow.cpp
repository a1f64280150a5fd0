#include "abstractviewwindow.h"

#include "gui/lib/directexchange.h"
#include "gui/lib/freedmemory.h"
#include "gui/lib/helpers.h"
#include "gui/lib/prompter.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>

#include <algorithm>
#include <utility>

// One request of the window's own: what identifies its replies, and how they came back.
struct AbstractViewWindow::OwnRequest {
  common::Opcode majorOpcode;
  common::Opcode minorOpcode;
  const std::string &request;
  std::string *reply;
  common::Ercode *failure;
  bool succeeded = false;

  bool isAnsweredBy(common::Opcode major, common::Opcode minor, const std::string &bytes) const {
    return major == majorOpcode && minor == minorOpcode && bytes == request;
  }
};

// A settled write the window sends up the bus: the reply it gives in place of the lost one.
struct AbstractViewWindow::SettledWrite {
  common::Opcode majorOpcode;
  common::Opcode minorOpcode;
  const std::string &request;
};

namespace {

// Why a reply failed: the first of its codes that is not 1. A select whose reply was lost
// carried nothing out, so it failed as one whose reply never came.
common::Ercode failureOfReply(common::Opcode majorOpcode, common::Ercode majorErcode, common::Ercode minorErcode) {
  const common::Ercode failure = majorErcode != common::NoEr ? majorErcode : minorErcode;
  return failure == common::ServiceOutcomeUnknownEr && isSelect(majorOpcode) ? common::ServiceNoReplyEr : failure;
}

}  // namespace

// Keeps an own request on its window's list for as long as its emission runs, also when an
// exception leaves the emission or the window goes meanwhile.
class AbstractViewWindow::OwnRequestScope {
public:
  OwnRequestScope(AbstractViewWindow *window, OwnRequest *request) : m_window(window) {
    window->m_ownRequests.push_back(request);
  }
  ~OwnRequestScope() {
    if (m_window)
      m_window->m_ownRequests.pop_back();
  }
  OwnRequestScope(const OwnRequestScope &) = delete;
  OwnRequestScope &operator=(const OwnRequestScope &) = delete;

private:
  QPointer<AbstractViewWindow> m_window;
};

AbstractViewWindow::AbstractViewWindow(QWidget *parent, Qt::WindowFlags flags) : QMainWindow(parent, flags) {}

// The window's items are freed after this body, with its children; what they held goes back
// to the system once they are gone.
AbstractViewWindow::~AbstractViewWindow() { releaseFreedMemoryLater(); }

bool AbstractViewWindow::event(QEvent *event) {
  if (event->type() == QEvent::DeferredDelete && Prompter::isBusy(this)) {
    // Deleted here, inside a nested loop that the window's code runs (a menu's or dialog's exec,
    // a drag), the menus and dialogs on the stack of their callers, or the widget whose handler
    // runs the loop, would go with the window, and their callers return into freed memory.
    Prompter::endNestedLoops(this);
    Prompter::deleteWhenIdle(this);
    return true;
  }
  const bool handled = QMainWindow::event(event);
  if (event->type() == QEvent::Close && event->isAccepted())
    Prompter::endNestedLoops(this);
  return handled;
}

bool AbstractViewWindow::deliverOwnRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                           const std::string &request, std::string *reply, common::Ercode *failure) {
  if (reply != nullptr)
    reply->clear();
  if (failure != nullptr)
    *failure = common::UnsetEr;
  OwnRequest own{majorOpcode, minorOpcode, request, reply, failure};
  const OwnRequestScope scope(this, &own);
  emit deliverRequest(majorOpcode, minorOpcode, request);
  return own.succeeded;
}

bool AbstractViewWindow::isOwnRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string &request) const {
  for (const OwnRequest *own : m_ownRequests)
    if (own->isAnsweredBy(majorOpcode, minorOpcode, request))
      return true;
  return false;
}

QWidget *AbstractViewWindow::windowOfRequest(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                             const std::string &request) {
  for (QWidget *widget : QApplication::topLevelWidgets()) {
    const auto *window = qobject_cast<AbstractViewWindow *>(widget);
    if (window != nullptr && window->isOwnRequest(majorOpcode, minorOpcode, request))
      return widget;
  }
  return QApplication::activeWindow();
}

void AbstractViewWindow::receiveEvent(common::Evcode, common::Evcode, const std::string &) {}

void AbstractViewWindow::receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string &request, common::Ercode majorErcode,
                                      common::Ercode minorErcode, const std::string &reply) {
  const bool succeeded = majorErcode == common::NoEr && minorErcode == common::NoEr;
  // The window's own settled write, back from the executive connector: followed already.
  if (succeeded && m_settledWrite != nullptr && m_settledWrite->majorOpcode == majorOpcode &&
      m_settledWrite->minorOpcode == minorOpcode && m_settledWrite->request == request)
    return;
  for (OwnRequest *own : m_ownRequests)
    if (own->isAnsweredBy(majorOpcode, minorOpcode, request)) {
      own->succeeded = succeeded;
      if (own->reply != nullptr)
        *own->reply = succeeded ? reply : std::string();
      if (own->failure != nullptr)
        *own->failure = succeeded ? common::UnsetEr : failureOfReply(majorOpcode, majorErcode, minorErcode);
    }
  if (succeeded)
    processReply(majorOpcode, minorOpcode, request, reply);
  else
    receiveError(majorOpcode, minorOpcode, request, majorErcode, minorErcode, reply);
}

void AbstractViewWindow::receiveRequest(common::Opcode, common::Opcode, const std::string &) {}

void AbstractViewWindow::followSettledWrite(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                            const std::string &request, const std::string &reply) {
  const QPointer<AbstractViewWindow> self(this);
  processReply(majorOpcode, minorOpcode, request, reply);
  if (self.isNull())
    return;
  const SettledWrite settled{majorOpcode, minorOpcode, request};
  const SettledWrite *const outer = std::exchange(m_settledWrite, &settled);
  emit deliverReply(majorOpcode, minorOpcode, request, common::NoEr, common::NoEr, reply);
  if (!self.isNull())
    m_settledWrite = outer;
}

void AbstractViewWindow::receiveError(common::Opcode majorOpcode, common::Opcode minorOpcode,
                                      const std::string &request, common::Ercode majorErcode,
                                      common::Ercode minorErcode, const std::string &reply) {
  const auto row = std::find_if(m_failureRows.cbegin(), m_failureRows.cend(),
                                [majorOpcode](const FailureRow &row) { return row.majorOpcode == majorOpcode; });
  if (row == m_failureRows.cend() || !isOwnRequest(majorOpcode, minorOpcode, request))
    return;
  Failure failure{majorOpcode, minorOpcode, request, reply, failureOfReply(majorOpcode, majorErcode, minorErcode),
                  nullptr};
  failure.warning = failure.outcomeUnknown() ? row->outcomeUnknown : row->refused;
  if (row->action) {
    // The action may settle the failure by further requests, and the window may go meanwhile.
    const std::function<void(Failure &)> action = row->action;
    const QPointer<AbstractViewWindow> self(this);
    action(failure);
    if (self.isNull())
      return;
  }
  if (failure.warning == nullptr)
    return;
  const QString text = m_failureContext->tr(failure.warning, nullptr);
  const QString reason = errorCodeText(failure.ercode);
  Prompter::warning(this, failureTitle(), failure.detail.isNull() ? text.arg(reason) : text.arg(reason, failure.detail),
                    QMessageBox::Ok);
}

void AbstractViewWindow::setFailureTable(const QMetaObject &context, std::vector<FailureRow> rows) {
  m_failureContext = &context;
  m_failureRows = std::move(rows);
}

QString AbstractViewWindow::failureTitle() const { return windowTitle(); }

void AbstractViewWindow::processReply(common::Opcode, common::Opcode, const std::string &, const std::string &) {}
