#include "prompter.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDrag>
#include <QDialog>
#include <QEvent>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

namespace {

// A message box's scripted answer, and what happens while the box waits for it.
struct ScriptedButton {
  QMessageBox::StandardButton button = QMessageBox::NoButton;
  std::function<void()> meanwhile;
};

struct Script {
  bool scripted = false;
  std::deque<ScriptedButton> buttons;
  std::deque<QString> fileNames;
  std::deque<std::pair<QString, bool>> texts;
  std::deque<std::pair<int, bool>> integers;
  std::deque<std::function<int(QDialog &)>> dialogs;
  std::deque<int> progressCancels;
  QList<Prompter::Prompt> prompts;
};

Script &script() {
  static Script instance;
  return instance;
}

template <class T>
bool takeNext(std::deque<T> &queue, T *answer) {
  if (queue.empty())
    return false;
  *answer = std::move(queue.front());
  queue.pop_front();
  return true;
}

void record(Prompter::Kind kind, const QString &title, const QString &text, const QString &detail = QString(),
            QMessageBox::StandardButtons buttons = QMessageBox::NoButton) {
  script().prompts.append(Prompter::Prompt{kind, title, text, detail, buttons});
}

// The button Escape would give.
QMessageBox::StandardButton decliningButton(QMessageBox::StandardButtons buttons) {
  for (QMessageBox::StandardButton declining :
       {QMessageBox::Cancel, QMessageBox::No, QMessageBox::Abort, QMessageBox::Close, QMessageBox::Ok}) {
    if (buttons.testFlag(declining))
      return declining;
  }
  return QMessageBox::NoButton;
}

// What runs: the handling of an event by its receiver (of a mouse event, in which a drag may
// run its loop), or a dialog's exec run here.
struct Running {
  enum class Kind { Event, MouseEvent, Dialog };
  QPointer<QObject> object;
  Kind kind;
};

// What runs, the innermost last, and the windows waiting for what runs of theirs to return
// before they are deleted.
struct Lifetimes {
  std::vector<Running> running;
  std::vector<QPointer<QWidget>> windowsToDelete;
};

Lifetimes &lifetimes() {
  static Lifetimes instance;
  return instance;
}

// Whether object is window, a widget or other object inside it (its menus and dialogs among
// them), or the platform window through which the window's input comes.
bool isInside(const QObject *object, const QWidget *window) {
  if (object == nullptr)
    return false;
  if (object->isWindowType())
    return object == static_cast<const QObject *>(window->windowHandle());
  for (; object != nullptr; object = object->parent())
    if (object == window)
      return true;
  return false;
}

bool isMouseEvent(QEvent::Type type) {
  switch (type) {
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseMove:
  case QEvent::TouchBegin:
  case QEvent::TouchUpdate:
  case QEvent::TouchEnd:
    return true;
  default:
    return false;
  }
}

// Deletes a window with itself, when deleted in its turn as deleteLater deletes (once the code
// that made it has returned to the loop it ran in): the toolkit takes one deferred deletion of an
// object and drops every later one, and a window's first went to the window while it was busy
// (AbstractViewWindow::event), which kept it. Still busy by then, the window waits again.
class WindowDeletion : public QObject {
public:
  explicit WindowDeletion(QWidget *window) : m_window(window) {}
  WindowDeletion(const WindowDeletion &) = delete;
  WindowDeletion &operator=(const WindowDeletion &) = delete;
  ~WindowDeletion() override {
    if (m_window.isNull())
      return;
    if (Prompter::isBusy(m_window))
      Prompter::deleteWhenIdle(m_window);
    else
      delete m_window.data();
  }

private:
  QPointer<QWidget> m_window;
};

// Deletes the waiting windows of which nothing runs any longer.
void deleteIdleWindows() {
  std::vector<QPointer<QWidget>> &waiting = lifetimes().windowsToDelete;
  if (waiting.empty())
    return;
  std::vector<QPointer<QWidget>> still;
  std::vector<QWidget *> ready;
  for (const QPointer<QWidget> &window : waiting) {
    if (window.isNull())
      continue;
    if (Prompter::isBusy(window))
      still.push_back(window);
    else
      ready.push_back(window);
  }
  waiting.swap(still);
  for (QWidget *window : ready)
    (new WindowDeletion(window))->deleteLater();
}

// Keeps a dialog on the list of what runs while its exec runs, also when an exception leaves
// it; when it returns, the windows that waited for it go.
class OpenDialogScope {
public:
  explicit OpenDialogScope(QDialog &dialog) { lifetimes().running.push_back(Running{&dialog, Running::Kind::Dialog}); }
  ~OpenDialogScope() {
    lifetimes().running.pop_back();
    deleteIdleWindows();
  }
  OpenDialogScope(const OpenDialogScope &) = delete;
  OpenDialogScope &operator=(const OpenDialogScope &) = delete;
};

// The window a widget lies in: its outermost ancestor, so that a dialog, a menu or a floating
// dock of a window's lies in that window.
QWidget *outermost(QWidget *widget) {
  while (widget != nullptr && widget->parentWidget() != nullptr)
    widget = widget->parentWidget();
  return widget;
}

// The window whose code runs now: the window of the innermost event being handled (or dialog
// running), when that lies in one; null when none does, or when it lies in a menu of no window's
// (which has closed by the time its action runs).
QWidget *windowRunningCode() {
  const std::vector<Running> &running = lifetimes().running;
  if (running.empty())
    return nullptr;
  QObject *object = running.back().object.data();
  if (object != nullptr && object->isWindowType()) {
    for (QWidget *window : QApplication::topLevelWidgets())
      if (static_cast<QObject *>(window->windowHandle()) == object)
        return window;
    return nullptr;
  }
  for (; object != nullptr; object = object->parent()) {
    if (object->isWidgetType()) {
      QWidget *window = outermost(static_cast<QWidget *>(object));
      return window->windowType() == Qt::Popup ? nullptr : window;
    }
  }
  return nullptr;
}

// Whether a window was shown and has closed since (it waits for its deletion). A menu closes
// before its action runs: it does not count.
bool hasClosed(const QWidget *window) {
  return window != nullptr && window->windowType() != Qt::Popup && window->isHidden() &&
         window->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// Every exec of the program's dialogs goes through here. A dialog belongs to the window that
// opens it, so that the window's end ends it (endNestedLoops) and nothing it would send goes
// out after that end: one made without a parent becomes a child of the window whose code
// runs it. A window that has closed opens no dialog any more: one asked for it meanwhile (the
// next of several, say) ends rejected without showing; its message boxes still tell.
// A drag in progress (a question may come while one runs, as when the session ends) holds the
// mouse until it ends: it is ended first, dropping nothing, so that the dialog takes the mouse.
int execNoted(QDialog &dialog) {
  if (dialog.parentWidget() == nullptr) {
    if (QWidget *window = windowRunningCode())
      dialog.setParent(window, dialog.windowFlags());
  }
  if (qobject_cast<QMessageBox *>(&dialog) == nullptr && hasClosed(outermost(dialog.parentWidget())))
    return QDialog::Rejected;
  QDrag::cancel();
  const OpenDialogScope scope(dialog);
  return dialog.exec();
}

// Record and typed text is shown as typed: a main text that its maker left to the toolkit's
// guess is plain, and the informative text (a name or subject under the question) always is.
void showAsTyped(QMessageBox &box) {
  if (box.textFormat() == Qt::AutoText)
    box.setTextFormat(Qt::PlainText);
  if (auto *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")))
    informative->setTextFormat(Qt::PlainText);
}

// Runs a box, or under scripting records it as it would be shown and takes the scripted
// button; returns what exec returns.
int run(Prompter::Kind kind, QMessageBox &box) {
  showAsTyped(box);
  if (!script().scripted)
    return execNoted(box);
  const QLabel *informative = box.findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel"));
  Prompter::Prompt prompt{kind, box.windowTitle(), box.text(), box.detailedText()};
  prompt.buttons = box.standardButtons();
  prompt.informative = box.informativeText();
  prompt.textFormat = box.textFormat();
  prompt.informativeFormat = informative != nullptr ? informative->textFormat() : Qt::PlainText;
  prompt.window = box.parentWidget() != nullptr ? box.parentWidget()->window() : nullptr;
  script().prompts.append(prompt);
  ScriptedButton answer;
  if (!takeNext(script().buttons, &answer))
    return decliningButton(box.standardButtons());
  if (answer.meanwhile) {
    // The box counts as open while what happens meanwhile runs; one that it ends answers as
    // Escape would.
    bool ended = false;
    QObject::connect(&box, &QDialog::finished, [&ended](int) { ended = true; });
    {
      const OpenDialogScope scope(box);
      answer.meanwhile();
    }
    if (ended)
      return decliningButton(box.standardButtons());
  }
  return answer.button;
}

// The toolkit's own message box functions, but with the text in the given format.
QMessageBox::StandardButton messageBox(Prompter::Kind kind, QMessageBox::Icon icon, QWidget *parent,
                                       const QString &title, const QString &text, QMessageBox::StandardButtons buttons,
                                       QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  QMessageBox box(icon, title, text, QMessageBox::NoButton, parent);
  box.setTextFormat(format);
  // The buttons in their enumeration order; the default is the one asked for, else the first
  // that accepts.
  for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
    const auto standard = static_cast<QMessageBox::StandardButton>(mask);
    if (!buttons.testFlag(standard))
      continue;
    QPushButton *button = box.addButton(standard);
    if (box.defaultButton() != nullptr)
      continue;
    if ((defaultButton == QMessageBox::NoButton && box.buttonRole(button) == QMessageBox::AcceptRole) ||
        (defaultButton != QMessageBox::NoButton && standard == defaultButton))
      box.setDefaultButton(button);
  }
  const int answer = run(kind, box);
  if (script().scripted)
    return static_cast<QMessageBox::StandardButton>(answer);
  if (answer == -1)
    return QMessageBox::Cancel;
  return box.standardButton(box.clickedButton());
}

// A file chooser as the toolkit's static functions build it, run as the program's other dialogs;
// the empty text when cancelled.
QString chosenFileName(QWidget *parent, const QString &caption, const QString &directory, const QString &filter,
                       QFileDialog::FileMode mode, QFileDialog::AcceptMode acceptMode) {
  QFileDialog dialog(parent, caption, directory, filter);
  dialog.setFileMode(mode);
  dialog.setAcceptMode(acceptMode);
  if (mode == QFileDialog::Directory)
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
  if (execNoted(dialog) != QDialog::Accepted)
    return QString();
  return dialog.selectedFiles().value(0);
}

QString fileName(Prompter::Kind kind, const QString &caption) {
  record(kind, caption, QString());
  QString answer;
  takeNext(script().fileNames, &answer);
  return answer;
}

}  // namespace

QMessageBox::StandardButton Prompter::information(QWidget *parent, const QString &title, const QString &text,
                                                  QMessageBox::StandardButtons buttons,
                                                  QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  return messageBox(Kind::Information, QMessageBox::Information, parent, title, text, buttons, defaultButton, format);
}

QMessageBox::StandardButton Prompter::question(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  return messageBox(Kind::Question, QMessageBox::Question, parent, title, text, buttons, defaultButton, format);
}

QMessageBox::StandardButton Prompter::warning(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  return messageBox(Kind::Warning, QMessageBox::Warning, parent, title, text, buttons, defaultButton, format);
}

QMessageBox::StandardButton Prompter::critical(QWidget *parent, const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons,
                                               QMessageBox::StandardButton defaultButton, Qt::TextFormat format) {
  return messageBox(Kind::Critical, QMessageBox::Critical, parent, title, text, buttons, defaultButton, format);
}

int Prompter::exec(QMessageBox &box) { return run(Kind::MessageBox, box); }

int Prompter::exec(QDialog &dialog) {
  if (!script().scripted)
    return execNoted(dialog);
  record(Kind::Dialog, dialog.windowTitle(), QString());
  std::function<int(QDialog &)> answer;
  if (takeNext(script().dialogs, &answer) && answer)
    return answer(dialog);
  return QDialog::Rejected;
}

bool Prompter::progress(QWidget *parent, const QString &title, const std::function<bool(QProgressDialog &)> &step) {
  QProgressDialog dialog(parent);
  dialog.setWindowTitle(title);
  dialog.setAutoClose(false);
  dialog.setAutoReset(false);
  if (script().scripted) {
    // Never shown: neither by its own timer nor by a value set.
    dialog.setMinimumDuration(std::numeric_limits<int>::max());
    int cancelAfter = -1;
    takeNext(script().progressCancels, &cancelAfter);
    for (int steps = 0;; ++steps) {
      if (steps == cancelAfter)
        return false;
      if (!step(dialog))
        return true;
    }
  }
  dialog.setMinimumDuration(0);
  dialog.setWindowModality(Qt::WindowModal);
  bool ended = false;
  // One step each time the dialog's loop has nothing else to do.
  QTimer steps;
  steps.setInterval(0);
  QObject::connect(&steps, &QTimer::timeout, &dialog, [&] {
    if (ended || dialog.wasCanceled() || !dialog.isVisible())
      return;
    if (!step(dialog)) {
      ended = true;
      steps.stop();
      dialog.accept();
    }
  });
  QObject::connect(&dialog, &QProgressDialog::canceled, &dialog, &QDialog::reject);
  QObject::connect(&dialog, &QDialog::finished, &steps, &QTimer::stop);
  steps.start();
  execNoted(dialog);
  return ended;
}

QString Prompter::openFileName(QWidget *parent, const QString &caption, const QString &directory,
                               const QString &filter) {
  if (!script().scripted)
    return chosenFileName(parent, caption, directory, filter, QFileDialog::ExistingFile, QFileDialog::AcceptOpen);
  return fileName(Kind::OpenFileName, caption);
}

QString Prompter::saveFileName(QWidget *parent, const QString &caption, const QString &directory,
                               const QString &filter) {
  if (!script().scripted)
    return chosenFileName(parent, caption, directory, filter, QFileDialog::AnyFile, QFileDialog::AcceptSave);
  return fileName(Kind::SaveFileName, caption);
}

QString Prompter::existingDirectory(QWidget *parent, const QString &caption, const QString &directory) {
  if (!script().scripted)
    return chosenFileName(parent, caption, directory, QString(), QFileDialog::Directory, QFileDialog::AcceptOpen);
  return fileName(Kind::ExistingDirectory, caption);
}

QString Prompter::text(QWidget *parent, const QString &title, const QString &label, QLineEdit::EchoMode echo,
                       const QString &text, bool *ok) {
  if (!script().scripted) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(text);
    dialog.setTextEchoMode(echo);
    const bool accepted = execNoted(dialog) == QDialog::Accepted;
    if (ok != nullptr)
      *ok = accepted;
    return accepted ? dialog.textValue() : QString();
  }
  record(Kind::Text, title, label);
  std::pair<QString, bool> answer(QString(), false);
  takeNext(script().texts, &answer);
  if (ok != nullptr)
    *ok = answer.second;
  return answer.second ? answer.first : QString();
}

int Prompter::integer(QWidget *parent, const QString &title, const QString &label, int value, int minimum, int maximum,
                      int step, bool *ok) {
  if (!script().scripted) {
    QInputDialog dialog(parent);
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setIntRange(minimum, maximum);
    dialog.setIntValue(value);
    dialog.setIntStep(step);
    const bool accepted = execNoted(dialog) == QDialog::Accepted;
    if (ok != nullptr)
      *ok = accepted;
    return accepted ? dialog.intValue() : value;
  }
  record(Kind::Integer, title, label);
  std::pair<int, bool> answer(value, false);
  takeNext(script().integers, &answer);
  if (ok != nullptr)
    *ok = answer.second;
  return answer.second ? answer.first : value;
}

void Prompter::setScripted(bool scripted) {
  script() = Script();
  script().scripted = scripted;
}

bool Prompter::isScripted() { return script().scripted; }

void Prompter::setNextAnswer(QMessageBox::StandardButton button, std::function<void()> meanwhile) {
  script().buttons.push_back(ScriptedButton{button, std::move(meanwhile)});
}

void Prompter::setNextFileName(const QString &fileName) { script().fileNames.push_back(fileName); }

void Prompter::setNextText(const QString &text, bool ok) { script().texts.emplace_back(text, ok); }

void Prompter::setNextInteger(int value, bool ok) { script().integers.emplace_back(value, ok); }

void Prompter::setNextDialog(std::function<int(QDialog &)> answer) { script().dialogs.push_back(std::move(answer)); }

void Prompter::setNextProgressCancel(int steps) { script().progressCancels.push_back(steps); }

QList<Prompter::Prompt> Prompter::prompts() { return script().prompts; }

bool Prompter::saveBeforeClosing(QWidget *parent, const QString &text, const std::function<void()> &save,
                                 const std::function<bool()> &unsaved) {
  switch (question(parent, QCoreApplication::applicationName(), text,
                   QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save)) {
  case QMessageBox::Save:
    save();
    return !unsaved();
  case QMessageBox::Discard:
    return true;
  default:
    return false;
  }
}

void Prompter::saveBeforeForcedClose(QWidget *parent, const QString &text, const std::function<void()> &save) {
  // Without Cancel the box has no escape button: it cannot be dismissed without an answer.
  if (question(parent, QCoreApplication::applicationName(), text, QMessageBox::Save | QMessageBox::Discard,
               QMessageBox::Save) == QMessageBox::Save)
    save();
}

bool Prompter::isBusy(const QWidget *window) {
  const std::vector<Running> &running = lifetimes().running;
  return std::any_of(running.begin(), running.end(),
                     [window](const Running &each) { return isInside(each.object.data(), window); });
}

void Prompter::endNestedLoops(const QWidget *window) {
  const std::vector<Running> &running = lifetimes().running;
  // A drag, if one runs, runs inside the innermost mouse event handled: it is the window's
  // when that event went to the window.
  const auto mouse = std::find_if(running.rbegin(), running.rend(),
                                  [](const Running &each) { return each.kind == Running::Kind::MouseEvent; });
  if (mouse != running.rend() && isInside(mouse->object.data(), window))
    QDrag::cancel();
  // Popups stack, and one takes all input while it is open: the window's, when one runs, are
  // on top.
  while (QWidget *popup = QApplication::activePopupWidget()) {
    if (!isInside(popup, window))
      break;
    popup->close();
    if (QApplication::activePopupWidget() == popup)
      break;
  }
  // Collected first: a dialog's reject may run code that opens or ends others.
  std::vector<QPointer<QDialog>> ending;
  for (auto each = running.rbegin(); each != running.rend(); ++each)
    if (each->kind == Running::Kind::Dialog && isInside(each->object.data(), window))
      ending.emplace_back(static_cast<QDialog *>(each->object.data()));
  for (QWidget *widget : QApplication::topLevelWidgets()) {
    auto *dialog = qobject_cast<QDialog *>(widget);
    if (dialog != nullptr && dialog->isVisible() && dialog->isModal() && isInside(dialog, window) &&
        std::find(ending.begin(), ending.end(), dialog) == ending.end())
      ending.emplace_back(dialog);
  }
  for (const QPointer<QDialog> &dialog : ending)
    if (!dialog.isNull())
      dialog->reject();
}

Prompter::Handling::Handling(QObject *receiver, const QEvent *event) {
  // The window's own deletion is no code of the window's that runs beneath it, and windows
  // live in the application's thread: what other threads handle meanwhile is none of theirs.
  if (receiver == nullptr || event->type() == QEvent::DeferredDelete ||
      QThread::currentThread() != QCoreApplication::instance()->thread())
    return;
  lifetimes().running.push_back(
      Running{receiver, isMouseEvent(event->type()) ? Running::Kind::MouseEvent : Running::Kind::Event});
  m_noted = true;
}

Prompter::Handling::~Handling() {
  if (!m_noted)
    return;
  lifetimes().running.pop_back();
  deleteIdleWindows();
}

void Prompter::deleteWhenIdle(QWidget *window) {
  if (window == nullptr)
    return;
  std::vector<QPointer<QWidget>> &waiting = lifetimes().windowsToDelete;
  if (std::find(waiting.begin(), waiting.end(), window) == waiting.end())
    waiting.emplace_back(window);
  deleteIdleWindows();
}
