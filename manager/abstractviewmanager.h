#pragma once

#include "gui/bus/abstractapplicationcomponent.h"
#include "gui/bus/component.h"

#include "deletemessagerequest.pb.h"
#include "openmessagerequest.pb.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>

// Whether both error codes of a reply say success.
inline bool isSuccess(common::Ercode majorErcode, common::Ercode minorErcode) {
  return majorErcode == common::NoEr && minorErcode == common::NoEr;
}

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

  // Brings every open window of a class that matches to the front; false when none is open.
  template <class View, class Predicate>
  static bool raiseViews(Predicate matches) {
    const QList<View *> open = findViews<View>(matches);
    for (View *view : open) {
      raiseView(view);
    }
    return !open.isEmpty();
  }

  // Asks every open window of a class that matches to close. A close may ask whether to save,
  // and the others may close and go while it waits (their sessions end): each is held guarded,
  // and one gone meanwhile is passed over.
  template <class View, class Predicate>
  static void closeViews(Predicate matches) {
    QList<QPointer<View>> open;
    for (View *view : findViews<View>(matches)) {
      open.append(view);
    }
    for (const QPointer<View> &view : qAsConst(open)) {
      if (!view.isNull()) {
        view->close();
      }
    }
  }

  // One window per message, the rule of the message editor and message reader managers;
  // isMine tells the messages of the manager's windows from the others. For an OpenMessage
  // request: raise every open window of the request's message, or else create one for it
  // and show it only when it could be attached.
  template <class View, class IsMine>
  void openMessageView(const std::string &request, IsMine isMine) const {
    vorn::OpenMessageRequest openRequest;
    if (!openRequest.ParseFromString(request) || !isMine(openRequest.message())) {
      return;
    }
    const vorn::Message &message = openRequest.message();
    if (raiseViews<View>(showsMessage<View>(message.message_id()))) {
      return;
    }
    auto *view = new View(message);
    if (attachView(view)) {
      view->show();
    }
  }

  // For a successful DeleteMessage: close every window of the request's message.
  template <class View, class IsMine>
  static void closeMessageViews(const std::string &request, IsMine isMine) {
    vorn::DeleteMessageRequest deleteRequest;
    if (!deleteRequest.ParseFromString(request) || !isMine(deleteRequest.message())) {
      return;
    }
    closeViews<View>(showsMessage<View>(deleteRequest.message().message_id()));
  }

  // One window per keyring, the rule of the document and folder keyring managers (Traits: the
  // keyring's kind of key, as KeyringWindow reads it). For a successful select of a record's keys
  // sent to open its keyring: raise the window open for the record, which keeps its own rows, or
  // else create one with the reply's keys and show it. A failed or unreadable reply opens nothing:
  // the window that asked tells it.
  template <class View, class Traits>
  void openKeyringView(common::Opcode majorOpcode, common::Opcode minorOpcode, const std::string &request,
                       common::Ercode majorErcode, common::Ercode minorErcode, const std::string &reply) const {
    if (majorOpcode != Traits::SelectOpcode || minorOpcode != Traits::OpenKeyringOpcode ||
        !isSuccess(majorErcode, minorErcode)) {
      return;
    }
    typename Traits::SelectRequest select;
    if (!select.ParseFromString(request)) {
      return;
    }
    const std::uint32_t id = Traits::keyringId(select);
    const QList<View *> open = findViews<View>([id](View *view) { return view->id() == id; });
    if (!open.isEmpty()) {
      raiseView(open.first());
      return;
    }
    typename Traits::SelectReply selectReply;
    if (!selectReply.ParseFromString(reply)) {
      return;
    }
    auto *view = new View(id, QString::fromStdString(Traits::keyringName(select)));
    view->addKeyItems(Traits::keysOf(selectReply));
    attachView(view);
    view->show();
  }

  AbstractApplicationComponentBase *application() const { return m_application; }

private:
  // Whether a message window shows the message with this id.
  template <class View>
  static auto showsMessage(std::uint32_t messageId) {
    return [messageId](View *view) { return view->message().message_id() == messageId; };
  }

  AbstractApplicationComponentBase *m_application;
};
