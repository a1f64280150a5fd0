#pragma once

#include "gui/bus/icomponent.h"

#include <QMainWindow>
#include <QString>

#include <functional>
#include <string>
#include <vector>

// The view side of the bus contract, base of every view window: a top-level main window that
// a view manager attaches to the executive connector. Every reply that comes up reaches it; a
// reply whose two error codes are both 1 goes to processReply, any other to receiveError. A
// window selects the replies it acts on there, by major opcode and purpose tag.
//
// The failed replies to a window's own requests take one path: the window's failure table
// (setFailureTable) names, per major opcode, the warning that says the server refused the
// request, the warning when no reply came back, and what the window does besides; receiveError
// runs the action and shows the warning over the window.
class AbstractViewWindow : public QMainWindow, public IComponent {
  Q_OBJECT
  Q_INTERFACES(IComponent)

public:
  explicit AbstractViewWindow(QWidget *parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
  ~AbstractViewWindow() override;

  // Emits deliverRequest as a request of this window's own. The exchange is synchronous, so
  // its replies come back while the emission runs; meanwhile isOwnRequest recognises them.
  // True when a reply to it reached this window with both error codes 1 (replies are noted as
  // they pass AbstractViewWindow::receiveReply). The window may be gone when this returns.
  // When reply is given, it receives the bytes of that successful reply (empty otherwise);
  // when failure is given, the code of a failed reply (the first of its codes that is not 1),
  // UnsetEr when no failed reply came.
  bool deliverOwnRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                         std::string *reply = nullptr, common::Ercode *failure = nullptr);

  // Whether a reply that came back with these opcodes and request bytes answers this window:
  // true exactly while the window's own emission of that request is in progress.
  bool isOwnRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request) const;

  // The window a box about this reply stands over: the top-level view window whose own request
  // it answers, else the active window (the one the user acted in), else null.
  static QWidget *windowOfRequest(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request);

  // A write of this window's own whose reply was lost, found carried out by reading the server
  // back: the window follows it as it follows a successful reply (processReply), and the write
  // goes up the bus as that reply (deliverReply, both error codes 1), so that the other windows
  // follow it too. reply: what the lost reply would have carried, as far as the read tells.
  // The window may be gone when this returns.
  void followSettledWrite(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                          const std::string &reply = std::string());

signals:
  void deliverEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string());
  void deliverReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string());
  void deliverRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string());

public slots:
  // Does nothing.
  void receiveEvent(common::Evcode majorEvcode, common::Evcode minorEvcode = common::NoEv,
                    const std::string &event = std::string()) override;
  // Notes the reply of an own request in progress; then, both error codes 1: processReply;
  // otherwise receiveError with all six values. An override passes every reply on to this.
  void receiveReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                    const std::string &request = std::string(), common::Ercode majorErcode = common::NoEr,
                    common::Ercode minorErcode = common::NoEr, const std::string &reply = std::string()) override;
  // Does nothing.
  void receiveRequest(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                      const std::string &request = std::string()) override;

  // A failed reply. A reply to an own request of a kind the failure table lists runs the row's
  // action, then shows the warning it leaves (its %1 the reason, errorCodeText of the failure,
  // and its %2 the failure's detail when there is one) over this window; any other is ignored.
  // An override passes the failed replies it does not answer itself on to this.
  virtual void receiveError(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                            common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply);
  // A successful reply; the default ignores it.
  virtual void processReply(common::Opcode majorOpcode, common::Opcode minorOpcode = common::NoOp,
                            const std::string &request = std::string(), const std::string &reply = std::string());

protected:
  // A failed reply to an own request, as the action of its failure row sees it. The action may
  // change the warning that follows: another key, a detail for its %2, or no key at all when
  // the window has said what there is to say.
  struct Failure {
    common::Opcode majorOpcode;
    common::Opcode minorOpcode;
    const std::string &request;
    // The failed reply's bytes (a refusal's diagnostic; empty when no reply came back).
    const std::string &reply;
    // The first of the reply's two codes that is not NoEr.
    common::Ercode ercode;
    // The catalogue key of the warning, in the context of the table's class; null: none.
    const char *warning;
    QString detail = QString();

    // No reply came back: the server may have carried the request out.
    bool outcomeUnknown() const { return ercode == common::ServiceOutcomeUnknownEr; }
  };

  // How a window answers a failed reply to one kind of its own requests: the warning when the
  // server refused it; the warning when no reply came back, which says that the request may
  // have been carried out and is never a refusal (null: none, the action settles it or there
  // is nothing to say); the action that runs first (optional).
  struct FailureRow {
    common::Opcode majorOpcode;
    const char *refused;
    const char *outcomeUnknown;
    std::function<void(Failure &)> action = nullptr;
  };

  // The window's failure table; its keys are translated in the context of context's class
  // (the window's staticMetaObject).
  void setFailureTable(const QMetaObject &context, std::vector<FailureRow> rows);
  // The title of the failure warnings; the window's title unless a window says otherwise.
  virtual QString failureTitle() const;

  // A window that must close (its session ended, log-off, its manager) ends the nested loops
  // it started (its menus, dialogs and drag) once its close is accepted, so the unsaved-work
  // question of a closeEvent comes first. It is never deleted while code of its runs beneath
  // the deletion (Prompter::isBusy): a deletion that comes meanwhile ends those loops and waits
  // until the outermost of that code has returned.
  bool event(QEvent *event) override;

private:
  struct OwnRequest;
  class OwnRequestScope;
  struct SettledWrite;

  // The window's own emissions in progress, the innermost last.
  std::vector<OwnRequest *> m_ownRequests;
  // The settled write this window is sending up the bus, which comes back to it too.
  const SettledWrite *m_settledWrite = nullptr;
  const QMetaObject *m_failureContext = nullptr;
  std::vector<FailureRow> m_failureRows;
};
