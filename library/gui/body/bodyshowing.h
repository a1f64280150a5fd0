#pragma once

#include "boundedbody.h"
#include "layouttrial.h"

#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class QAbstractTextDocumentLayout;
class QTextDocument;
class QTextEdit;

// A body shown in a window's text pane, every step of it bounded where the window takes it,
// without holding the program. The markup pass bounds each element (boundedbody.h); the body then
// goes to the layout worker (layouttrial.h), which reads it, walks it against the budgets and lays
// it out at the pane's width and resolution, and at the narrowest width a pane lays out at. The
// window reads the body only once the worker has read it in time, and gives the document to the
// pane at once, held: the pane lays nothing out until the window has its size and the worker has
// laid out what the pane shows first. Then the pane lays the body out in steps through the event
// loop, each as far as the worker has laid out in time and no further (the toolkit's own steps,
// and the keys and clicks that would ask for more, are held meanwhile), and paints its first
// screen as the toolkit does: the first step lays out what the pane shows, and the next waits until
// it is painted. Past a budget, or where the worker does not end a step in its time,
// the plain form of the body's text is shown instead, itself laid out in steps; with no worker the
// counts alone hold the body. Until the worker has laid the body out at the narrowest width, the
// pane lays it out again only at widths near the one it was tried at, keeping that one otherwise;
// once it has, at any width from the narrowest up; never narrower. The window waits for the worker
// only for a moment (a tenth of a second at most, blocking) when the pane is shown (at once where it
// shows already), until the body is read and the worker has laid out its first screen, so that a
// short body is shown with the window's first paint while the window goes on being made as the
// worker reads; a longer one is shown when its turn comes, the pane keeping what it showed before
// meanwhile. A window may begin the showing before it is made (begin()), so that the worker reads
// the body while the whole window is made. A read-only pane zooms (the wheel turned with Control) once
// the worker has laid the body out whole at the new size in time, keeping its size meanwhile, and
// where the worker does not. An edit of an editor's pane that touches much of its text (a format given
// to a long selection, what is pasted) is made once the worker has laid out the text as the edit
// makes it, whole and in time, and not made where it has not (edit()).
class BodyShowing : public QObject {
  Q_OBJECT

public:
  struct Options {
    // A page joining header lines and bodies: every body is drawn only in its own place on it
    // (ParsedBody::keepInPlace), and the page is told simplified where that changed anything.
    bool page = false;
    // The body is held to this as soon as the window has read it: refused, nothing is shown
    // (refused()), and the work on it ends.
    std::function<bool(const QTextDocument &)> keep = nullptr;
    // A body past a budget of the whole body is refused (refused()) rather than shown in its plain
    // form: the caller shows it another way.
    bool refusePlain = false;
    // The HTML is a plain form the program wrote (plainBody), with no more than lines of its own
    // written as escaped text around it: its cost bounded by its text, it is shown as a plain form
    // is, without the markup pass or the worker.
    bool plainForm = false;
  };

  // A body's showing begun before its window is made (begin()): its markup pass taken and the body
  // sent to the layout worker, which reads it while the window is made. Deleted unshown, it gives
  // the worker's work up.
  class Begun {
  public:
    Begun(Begun &&) noexcept;
    Begun &operator=(Begun &&) noexcept;
    ~Begun();

  private:
    friend class BodyShowing;
    Begun();

    QString html;
    Options options;
    BoundedBody marked;
    QFont font;
    double width = 0;
    std::unique_ptr<LayoutTrial::Trial> trial;
  };

  // Shows html in the pane, read into document (new, not laid out; the caller's), which the pane
  // shows from now on, empty until the body is read. The showing is the document's: it ends with
  // it, or when the document is given another body to show.
  static BodyShowing *show(QTextEdit &pane, QTextDocument &document, const QString &html, Options options);
  static BodyShowing *show(QTextEdit &pane, QTextDocument &document, const QString &html);
  // Begins showing html in a pane of a window not made yet, whose text is width pixels wide (the
  // window's width), in a TextDocument; show() then shows it in the pane once the window has made
  // it (tried again where the document's font is not the one it was begun for).
  static Begun begin(const QString &html, Options options, double width);
  static BodyShowing *show(QTextEdit &pane, QTextDocument &document, Begun begun);
  // The showing of the document the pane shows, while it has one.
  static BodyShowing *of(const QTextEdit &pane);
  // Whether the pane's body is still being read: its document holds nothing of it yet, so that
  // nothing may be saved or sent from it.
  static bool pending(const QTextEdit &pane);

  ~BodyShowing() override;

  // The body (or its plain form) is in the pane; body() tells how it was bounded.
  bool isShown() const { return m_state >= State::Held && m_state != State::Refused; }
  // The pane lays the body out: it shows its first screen, and the rest as far as it has come.
  bool paneLaysOut() const { return m_state == State::Stepping || m_state == State::LaidOut; }
  // The pane has laid it out whole (in steps, as far as the worker had), or may lay out the rest
  // as the toolkit lays out any text, the worker having laid it out whole in time.
  bool isLaidOut() const { return m_state == State::LaidOut; }
  bool isRefused() const { return m_state == State::Refused; }
  const BoundedBody &body() const { return m_body; }
  // A size the pane's text was zoomed to is being tried: the pane takes it once tried in time.
  bool isZooming() const { return m_zoomTrial != nullptr || m_zoomAsked > 0; }
  // An edit of the document, made with a cursor that holds its place and selection.
  using Edit = std::function<void(QTextCursor &)>;
  enum class EditOutcome {
    Made,     // made in the document (told with the cursor it was made with)
    TooLong,  // the text as it would make it is not laid out in time, or is taller than the toolkit lays out
    Dropped   // the text changed while it was tried (an undo from the window's menu), or the body ended
  };
  using EditTold = std::function<void(EditOutcome, QTextCursor &)>;
  // Makes an edit at the cursor given (on the document) once the worker has laid out, whole and in
  // time, the text as the edit makes it, at the pane's width (and then at the narrowest width, for
  // the widths the pane takes afterwards): tried on a copy of the document, then made in it, the
  // pane's keys and clicks held meanwhile. Edits asked meanwhile, or before the pane has laid the
  // body out, are tried in turn after it, each at its cursor as moved by those before it. With no
  // worker an edit is made at once. told is called once, with the outcome.
  void edit(const QTextCursor &at, Edit make, EditTold told);
  // An edit is being tried, or waits its turn.
  bool isEditing() const { return m_editTrial != nullptr || !m_edits.empty(); }
  // The pane has laid the body out whole, taller than half the height the toolkit lays a text out
  // within (LayoutTrial::TallestLayout): a short edit may take it past that height.
  bool isTall() const;
  // Calls then with the body each time it is shown (at once when it is shown already), while
  // context lives.
  void onShown(QObject *context, const std::function<void(const BoundedBody &)> &then);

  // The HTML the document was read from by a showing (what the bounds let through, its marks
  // named), while the document is as it was read: nothing once it has changed since.
  static QString readHtml(const QTextDocument &document);

  // Waits the showing's moment for the worker now, if it has not waited it yet (until the body is
  // read and the worker has laid out what the pane shows first, or the moment is over): where the
  // body is wanted before the pane is shown. A showing waits it by itself when the pane is shown (at
  // once where it shows already).
  void settle();

  // How long (ms) a showing waits for the worker, blocking: a moment in the program.
  // The tests' environment may set QUORVANE_BODY_MOMENT_MS, so that a body within its time is shown
  // when its window is shown (or settled) whatever the machine's load.
  static int moment();
  // For the tests: the moment from now on.
  static void setMoment(int milliseconds);

signals:
  // The body, or its plain form, is in the pane (the layout then goes on in steps).
  void shown();
  // Options::keep refused the body once read, or it passed a budget with Options::refusePlain: the
  // pane shows nothing of it, and the work on it ends.
  void refused();
  // The pane has laid the body out whole.
  void laidOut();

private:
  enum class State { Reading, Read, Held, Stepping, LaidOut, Refused };

  BodyShowing(QTextEdit &pane, QTextDocument &document, Options options);
  static Begun begin(const QString &html, Options options, double width, const QFont &font);
  // Ends the document's showing, if it has one.
  static void end(QTextDocument &document);
  // Takes the body begun over: shown as a plain form, read here without a worker, or waiting for
  // the worker's answers.
  void start(Begun begun);
  // Ends the work on the body: the document keeps what it holds, its layout held where it stands.
  void stop();
  // Reads the bounded HTML into the document.
  void read(const QString &html);
  // Notes that the document is as the HTML read into it makes it.
  void noteRead(const QString &html);
  // Takes the next step the worker's answers allow.
  void advance();
  // The document read and within its budgets: given to the pane, held.
  void showHeld(const BoundedBody &body);
  // Shows the body read, held until the pane may lay it out.
  void hold(const BoundedBody &body);
  // With no worker: reads and walks the body here, held by the counts alone.
  void readWithoutWorker();
  // The body as read and walked within its budgets, its page's places bounded (told simplified
  // where that changed anything).
  BoundedBody placed();
  // The plain form of the body instead (the worker gave up, or a budget was passed), or the plain
  // form the program wrote (Options::plainForm).
  void showPlain(BoundedBody plain);
  // The plain form of a body past a budget, unless the caller refuses such a body.
  void showPlainOrRefuse(const BoundedBody &plain);
  // The plain form of the body read, unless the caller refuses such a body.
  void showReadPlainOrRefuse();
  void refuse();
  // Whether the pane may lay the document out now: it has its size and the worker has laid out what
  // it shows first.
  bool mayRelease() const;
  void release();
  void step();
  void finish();
  // Wraps the body at the width the worker's layout at the narrowest width allows.
  void applyWidth();
  bool mayTakeWidth(int width) const;
  // The pane's text asked larger (or smaller) by points: tried first at that size.
  void zoom(double points);
  // Sends the size asked for to the worker, once the pane has laid the body out and no other size is
  // being tried.
  void tryZoom();
  void zoomTried();
  // The size tried in time: the pane lays the body out at it, the text at its top kept there.
  void takeZoom();
  // The HTML of the document as it stands, changed on a copy by change.
  QString changedHtml(const std::function<void(QTextDocument &)> &change) const;
  // Tries the first edit asked for, once the pane has laid the body out and nothing else is tried.
  void tryEdit();
  void editTried();
  // Ends the first edit asked for: made in the document (tried in time, or with no worker), or told
  // why not. The next is tried then.
  void endEdit(EditOutcome outcome);
  bool eventFilter(QObject *watched, QEvent *event) override;

  QPointer<QTextEdit> m_pane;
  QPointer<QTextDocument> m_document;
  Options m_options;
  State m_state = State::Reading;
  QString m_original;    // the body as it came, until it is read
  BoundedBody m_marked;  // what the markup pass let through
  BoundedBody m_body;    // what is shown
  std::unique_ptr<LayoutTrial::Trial> m_trial;
  bool m_momentDue = false;  // the moment for the worker not waited yet
  bool m_gated = false;      // the pane's layout goes only as far as the worker's
  QPointer<QAbstractTextDocumentLayout> m_layout;
  QTextBlock m_next;                  // the next block the pane lays out
  bool m_firstScreenLaidOut = false;  // the pane's first step taken
  double m_laidOutWidth = 0;          // the width the pane first laid the body out at
  bool m_heldResize = false;          // a width held back since
  LayoutTrial::Trial::Narrowest m_narrowest = LayoutTrial::Trial::Narrowest::Pending;
  bool m_laidOutTold = false;
  QTimer m_stepper;
  std::unique_ptr<LayoutTrial::Trial> m_zoomTrial;  // the worker's layout at the size asked for
  QFont m_zoomFont;                                 // that size's font
  double m_zoomAsked = 0;                           // the size (points) asked for, not taken yet
  struct AskedEdit {
    QTextCursor at;  // where it is made: it moves with the edits made before it
    Edit make;
    EditTold told;
  };
  std::deque<AskedEdit> m_edits;                    // the edits asked for, the first being tried
  std::unique_ptr<LayoutTrial::Trial> m_editTrial;  // the worker's layout of the text as the first makes it
  int m_editRevision = 0;                           // the document's revision it was tried on
};
