#pragma once

#include <QLineEdit>
#include <QList>
#include <QMessageBox>
#include <QString>

#include <functional>

class QDialog;
class QEvent;
class QObject;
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
  // Any modal dialog; returns QDialog::Accepted or Rejected (or the dialog's own result).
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

  // The question before a window with unsaved changes closes (Save, Discard, Cancel; Save the
  // default), titled with the application name; its text, which names the record, is shown
  // plain. True when the window may close: Discard, or Save after which unsaved() is false
  // (the save's replies have come back by then).
  static bool saveBeforeClosing(QWidget *parent, const QString &text, const std::function<void()> &save,
                                const std::function<bool()> &unsaved);
  // The same question when the window must close whatever the answer (its session has run
  // out): Save and Discard only, Save the default. Save runs save; any other answer discards.
  static void saveBeforeForcedClose(QWidget *parent, const QString &text, const std::function<void()> &save);

  // --- windows and the dialogs opened from them ----------------------------------------------
  // Every dialog run here (message boxes, file choosers and input dialogs included) is noted
  // with the widgets it was opened from (its parent and theirs) while its exec runs. A window
  // deleted inside that exec would leave the dialog's caller to return into freed memory: a
  // window that must close ends its dialogs first and goes once the outermost has returned.

  // Whether a dialog opened from window or from a widget or dialog inside it is running.
  static bool hasOpenDialogs(const QWidget *window);
  // Rejects every dialog opened from window, the innermost first: each exec returns Rejected
  // as the nested event loops unwind. A drag that runs inside a mouse handler of the window's
  // is ended too.
  static void endOpenDialogs(const QWidget *window);
  // Deletes window (deleteLater) once the outermost dialog opened from it has returned from
  // its exec, and once no widget of it is still handling a mouse event; at once when neither.
  static void deleteAfterOpenDialogs(QWidget *window);

  // A drag runs its own event loop inside the mouse handler of the widget it started from (a
  // text drag in a document runs inside its editor's mouse move), like a dialog's exec: the
  // window must outlive that handler. The application object notes each mouse event while a
  // widget handles it; a window that must close meanwhile ends the drag (nothing is dropped)
  // and is deleted only once the handler has returned.
  class MouseHandling {
  public:
    MouseHandling(QObject *receiver, const QEvent *event);
    ~MouseHandling();
    MouseHandling(const MouseHandling &) = delete;
    MouseHandling &operator=(const MouseHandling &) = delete;

  private:
    bool m_noted = false;
  };
  // Whether a widget of window is handling a mouse event.
  static bool isHandlingMouse(const QWidget *window);

  // --- for tests -----------------------------------------------------------------------------
  // Switches scripting on or off; either way the queued answers and recorded prompts go.
  static void setScripted(bool scripted);
  static bool isScripted();
  // The button of the next message box (information to critical, and exec of a message box).
  // meanwhile, when given, runs while the box waits for that answer, as a clock tick or a reply
  // runs under an open box: the box counts as open from its parent's window meanwhile, and when
  // meanwhile ends it (endOpenDialogs), it answers as Escape would instead.
  static void setNextAnswer(QMessageBox::StandardButton button, std::function<void()> meanwhile = nullptr);
  // The next file chooser's choice (the empty text means cancelled).
  static void setNextFileName(const QString &fileName);
  static void setNextText(const QString &text, bool ok = true);
  static void setNextInteger(int value, bool ok = true);
  // Runs in place of the next dialog's exec: may set the dialog's fields, returns the result.
  static void setNextDialog(std::function<int(QDialog &)> answer);
  static QList<Prompt> prompts();
};
