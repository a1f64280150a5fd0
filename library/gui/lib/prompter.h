#pragma once

#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QEvent;
class QObject;
class QProgressDialog;
class QWidget;

// The one way by which the program asks the user something modally: message boxes, file
// choosers, input dialogs and its own dialogs. In normal use each call runs the toolkit's
// dialog. A test switches scripting on and queues the answers: a scripted call shows nothing,
// records what was asked (prompts()) and returns the next queued answer of its kind, or the
// declining answer (Cancel / Escape button, empty name, not ok, Rejected) when none is queued.
//
// Text from a record, another user or the keyboard is shown as typed, never read as markup: a
// message box's main text is plain unless its maker asks for rich text (the catalogue's own
// markup, into which outside text goes only escaped), and its informative text is always plain.
class Prompter {
public:
  enum class Kind {
    Information,
    Question,
    Warning,
    Critical,
    MessageBox,
    OpenFileName,
    SaveFileName,
    ExistingDirectory,
    Text,
    Integer,
    Dialog
  };

  // What a scripted call was asked: the window title, the text or label, and the detailed text
  // and the buttons offered of a message box (empty for other kinds); for a message box also its
  // informative text and the formats in which the box shows its text and informative text.
  struct Prompt {
    Kind kind;
    QString title;
    QString text;
    QString detail;
    QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
    QString informative = QString();
    Qt::TextFormat textFormat = Qt::PlainText;
    Qt::TextFormat informativeFormat = Qt::PlainText;
    // The top-level window a message box stands over (its parent's window); null for none.
    const QWidget *window = nullptr;
  };

  // The four boxes show their text plain; a caller whose catalogue text carries markup on
  // purpose passes Qt::RichText.
  static QMessageBox::StandardButton information(QWidget *parent, const QString &title, const QString &text,
                                                 QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                                 QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                                 Qt::TextFormat format = Qt::PlainText);
  static QMessageBox::StandardButton question(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
                                              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                              Qt::TextFormat format = Qt::PlainText);
  static QMessageBox::StandardButton warning(QWidget *parent, const QString &title, const QString &text,
                                             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                             Qt::TextFormat format = Qt::PlainText);
  static QMessageBox::StandardButton critical(QWidget *parent, const QString &title, const QString &text,
                                              QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                                              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton,
                                              Qt::TextFormat format = Qt::PlainText);
  // A message box the caller built (About with its detailed text); returns what exec returns
  // (the standard button clicked). A main text left at Qt::AutoText is shown plain; the caller
  // sets Qt::RichText on the box for catalogue markup.
  static int exec(QMessageBox &box);
  // Any modal dialog; returns QDialog::Accepted or Rejected (or the dialog's own result). The
  // dialog belongs to the window that opens it: its maker gives it a parent in that window, and
  // one made without is made a child of the window whose code runs it, so that the window's end
  // ends it. A window that has closed opens no dialog: one asked for meanwhile returns Rejected
  // unshown (message boxes, which only tell or ask, still show).
  static int exec(QDialog &dialog);

  static QString openFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                              const QString &filter = QString());
  static QString saveFileName(QWidget *parent, const QString &caption, const QString &directory = QString(),
                              const QString &filter = QString());
  static QString existingDirectory(QWidget *parent, const QString &caption, const QString &directory = QString());
  static QString text(QWidget *parent, const QString &title, const QString &label,
                      QLineEdit::EchoMode echo = QLineEdit::Normal, const QString &text = QString(),
                      bool *ok = nullptr);
  static int integer(QWidget *parent, const QString &title, const QString &label, int value = 0,
                     int minimum = -2147483647, int maximum = 2147483647, int step = 1, bool *ok = nullptr);

  // Long work under a modal progress dialog with Cancel, titled title: step is called again and
  // again from the dialog's loop (so that the windows stay painted and Cancel is heard between
  // two steps), sets the dialog's label, range and value as the work goes, and returns false once
  // the work has ended. True when it ended; false when it was cancelled (Cancel, Escape, or the
  // window's nested loops ended), step then called no more. Scripted: nothing is shown or
  // recorded (it asks nothing), and the steps run to the end but where a cancel is queued.
  static bool progress(QWidget *parent, const QString &title, const std::function<bool(QProgressDialog &)> &step);

  // The question before a window with unsaved changes closes (Save, Discard, Cancel; Save the
  // default), titled with the application name; its text, which names the record, is shown
  // plain. True when the window may close: Discard, or Save after which unsaved() is false
  // (the save's replies have come back by then).
  static bool saveBeforeClosing(QWidget *parent, const QString &text, const std::function<void()> &save,
                                const std::function<bool()> &unsaved);
  // The same question when the window must close whatever the answer (its session has run
  // out): Save and Discard only, Save the default. Save runs save; any other answer discards.
  static void saveBeforeForcedClose(QWidget *parent, const QString &text, const std::function<void()> &save);

  // --- windows and what runs beneath them ------------------------------------------------------
  // Code of a window's may be running beneath the event being handled: a handler of an event
  // to the window or to an object inside it (its widgets, menus, actions, timers, dialogs) that
  // runs a nested event loop (a context menu's exec, from the mouse or the keyboard's menu key,
  // a drag, any dialog's exec, the print and file dialogs among them), or a dialog run here for
  // the window from elsewhere (a reply's warning). Deleted meanwhile, the window would take with
  // it what that code still uses (the menu or dialog on its caller's stack, the widget whose
  // handler runs), and the code would return into freed memory. The application object notes
  // every event while it is handled (Handling), and every dialog run here is noted while its
  // exec runs: a window that must close (its session ended, log-off, its manager) ends the
  // nested loops it started and is deleted only once the last of that code has returned.

  // Whether a handler of an event to window or to an object inside it is running, or a dialog
  // opened from window or from a widget inside it is running its exec here.
  static bool isBusy(const QWidget *window);
  // Ends the nested loops that window started: the drag that runs in a handler of its widgets
  // (nothing is dropped), its menus and other popups (closed, nothing chosen), and its modal
  // dialogs and those run here from it (rejected, the innermost first). Each exec returns as
  // the nested loops unwind.
  static void endNestedLoops(const QWidget *window);
  // Deletes window as deleteLater would once it is no longer busy; at once when it is not.
  static void deleteWhenIdle(QWidget *window);

  // Notes an event while its receiver handles it in the application's thread; the application
  // object makes one around every event it dispatches.
  class Handling {
  public:
    Handling(QObject *receiver, const QEvent *event);
    ~Handling();
    Handling(const Handling &) = delete;
    Handling &operator=(const Handling &) = delete;

  private:
    bool m_noted = false;
  };

  // --- for tests -----------------------------------------------------------------------------
  // Switches scripting on or off; either way the queued answers and recorded prompts go.
  static void setScripted(bool scripted);
  static bool isScripted();
  // The button of the next message box (information to critical, and exec of a message box).
  // meanwhile, when given, runs while the box waits for that answer, as a clock tick or a reply
  // runs under an open box: the box counts as open from its parent's window meanwhile, and when
  // meanwhile ends it (endNestedLoops), it answers as Escape would instead.
  static void setNextAnswer(QMessageBox::StandardButton button, std::function<void()> meanwhile = nullptr);
  // The next file chooser's choice (the empty text means cancelled).
  static void setNextFileName(const QString &fileName);
  static void setNextText(const QString &text, bool ok = true);
  static void setNextInteger(int value, bool ok = true);
  // Runs in place of the next dialog's exec: may set the dialog's fields, returns the result.
  static void setNextDialog(std::function<int(QDialog &)> answer);
  // The next progress dialog is cancelled after this many steps.
  static void setNextProgressCancel(int steps);
  static QList<Prompt> prompts();
};
