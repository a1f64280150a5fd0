#pragma once

#include <QFont>
#include <QMarginsF>
#include <QObject>
#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

#include <memory>

// The bound on the work of reading and laying a body out, whatever the body holds. The markup
// pass and the walk of the parsed document (boundedbody.h, parsedbody.h) count what is known to
// cost; a construct no count knows would still hold the window for as long as the toolkit's
// reading or layout takes, and neither can be stopped once begun. So every step a window takes on
// a body is done first in a worker process of its own (the program's body layout worker, beside
// it), on the same work: the worker reads the body and tells it, walks it against the budgets and
// tells the verdict, then lays it out at the window's width and resolution, telling how far it
// has come as it goes, and at the narrowest width a window lays a body out at; printing is laid out
// and printed by the worker itself, on the device the user chose. The window reads the body once
// the worker has read it, and lays it out only as far as the worker has laid it out (BodyShowing),
// so that it never starts a step on a body that has not been done in time.
//
// The verdict is the worker's processor time: a step that has not ended within its deadline is
// given up, the worker ended there and then (a new one starts for the next body), and the window
// shows the body's plain form; an answer that comes after the deadline is past it. Nothing here
// blocks the program: the worker's answers arrive through the event loop, and a window waits at
// most a moment (waitAtMost) before it goes on without them. A worker that has had no processor
// time for StalledMilliseconds (stopped) is given up as slow. The worker ends with the program
// however the program ends, cannot run for more than its bound of processor time, and is kept
// from core dumps and debuggers as the program keeps its secrets.
namespace LayoutTrial {

// How many times slower than a plain build this build runs: the sanitizers' checks make every
// layout some ten times as long, and the deadlines below grow with it, so that a sanitized build
// lays out in time what a plain build does.
#if defined(__SANITIZE_ADDRESS__)
constexpr int BuildSlowness = 10;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int BuildSlowness = 10;
#else
constexpr int BuildSlowness = 1;
#endif
#else
constexpr int BuildSlowness = 1;
#endif

// The processor time the worker may take to read, walk and lay out a body at a window's width: a
// second, and a millisecond more for each thousand characters of its HTML. Ordinary text reads and
// lays out at some 0.2 to 0.8 microseconds a character, so that the longest ordinary documents end
// within it. The layout at the narrowest width has a deadline of the same length of its own.
constexpr int ShownMilliseconds = 1000 * BuildSlowness;
// And to lay it out on the device's pages, and again to print them: one and a half seconds and two
// milliseconds for each thousand characters of its HTML, printing being some milliseconds a page.
constexpr int PrintedMilliseconds = 1500 * BuildSlowness;
// The time the worker may take to start before the first body it lays out; a worker that does
// not start in it is not tried again for a minute, and bodies are held by the counts alone.
constexpr int StartMilliseconds = 5000 * BuildSlowness;
// On the clock: a worker that has had no processor time for this long while it had work is
// stopped, and the work is given up as slow.
constexpr int StalledMilliseconds = 2000;
// On the clock: the most a trial's work may take, however busy the machine (four times its
// deadline of processor time).
constexpr int ClockFactor = 4;
// The narrowest width (px) a window lays a body out at: a text pane narrower than this wraps the
// body at this width (and scrolls sideways), so that the trial at this width bounds every width.
constexpr double NarrowestWidth = 200;
// The height (px) the toolkit lays a text out within on the screen: the largest of its fixed point
// (INT_MAX / 256), which it takes for the height of a page where a text has none. Past it the
// layout goes wrong, and in a window's pane may go on for good: a layout the worker finds taller
// than this is not done (the layout at a width tells how far it came and its height, past this,
// and the narrowest width is told not in time).
constexpr double TallestLayout = 8388607;
// The characters that fill a window's first screen, and more: the worker tells as soon as it has
// laid them out, so that a window goes on with the first screen tried.
constexpr int FirstScreenCharacters = 8192;

// The deadline of processor time (ms) for a body of so many characters of HTML.
int shownDeadline(int htmlCharacters);
int printedDeadline(int htmlCharacters);

// A body to read and lay out as a window shows it.
struct Shown {
  QString html;
  QFont font;                         // the document's default font
  double width = 0;                   // the window's text width (px); 0: only read (and walked)
  double narrowest = NarrowestWidth;  // then laid out again at this width (0: not)
  int dpi = 0;                        // the resolution the window lays out at (0: the worker's own)
  double walkWidth = 0;               // walked at this width against the budgets (0: not walked)
};

// A document to lay out on the pages of a device and print: the printable HTML (without the
// bounds' marks), and what the device lays out on.
struct Printed {
  QString html;
  QFont font;
  QPageLayout pageLayout;  // the device's page, orientation and margins
  int resolution = 0;      // its dots an inch
  int fromPage = 0;        // the range of a printer (0: every page)
  int toPage = 0;
  bool plain = false;  // print the plain form of the document's text
};

// Where a printed document goes once laid out: a PDF file at path (written whole or not at all by
// the caller, who renames it), or the printer named, as the printer given describes it.
struct PrintTarget {
  QString pdfPath;      // a PDF file
  QString printerName;  // a printer (when no path is given)
  QString outputFileName;
  QString documentName;
  int copies = 1;
  bool collate = false;
  int duplex = 0;
  int colorMode = 1;
};

// One trial in the worker: sent when made, told by the worker's answers through the event loop
// (changed() after each). Deleting it gives its work up: the worker leaves it at once, or is
// ended when it cannot.
class Trial : public QObject {
  Q_OBJECT

public:
  enum class Stage {
    Waiting,    // sent; the worker has not begun it (another trial before it, or starting)
    Reading,    // the worker reads it
    Read,       // read in time (walked, and within the budgets, when measured())
    LayingOut,  // laid out at the width up to laidOutTo()
    LaidOut,    // laid out whole at the width in time (the narrowest width: narrowest())
    Printing,   // printed: laid out on the pages (pages()), printing printedPages()
    Printed,    // printed whole
    Slow,       // not done in its time, or the worker failed on it: given up
    NoWorker    // there is no worker: the counts alone hold the body
  };
  // What became of the layout at the narrowest width.
  enum class Narrowest { Pending, InTime, Slow };
  // The outcome of a print's layout (Stage Printing): printable, or past the layout's range.
  enum class PrintLayout { Pending, Printable, PastTheRange, Failed };

  ~Trial() override;

  // A body shown in a window, a document printed: null when trials are off.
  static std::unique_ptr<Trial> shown(const Shown &request);
  static std::unique_ptr<Trial> printed(const Printed &request);

  Stage stage() const { return m_stage; }
  // Past Read: whether the walk found the body within the budgets (true when not walked), once
  // measured (at once when not walked).
  bool measured() const { return m_measured; }
  bool withinBudgets() const { return m_within; }
  // The characters laid out at the width so far, and the height they take.
  int laidOutTo() const { return m_laidOutTo; }
  double laidOutHeight() const { return m_laidOutHeight; }
  // The layout at the width passed the height the toolkit lays a text out within (TallestLayout):
  // not done, whatever its stage.
  bool pastTheRange() const { return m_laidOutHeight > TallestLayout; }
  Narrowest narrowest() const { return m_narrowest; }
  // A print: the share of its layout done (0 to 1), its outcome, the pages to print, those printed,
  // and the most pages of the device's size the layout's range holds.
  double printLaidOut() const { return m_printLaidOut; }
  PrintLayout printLayout() const { return m_printLayout; }
  int pages() const { return m_pages; }
  int printedPages() const { return m_printedPages; }
  int mostPages() const { return m_mostPages; }
  // Whether the print was printed plain (past the budgets of a printed body).
  bool printedPlain() const { return m_printedPlain; }

  // A print laid out (PrintLayout::Printable): prints its pages to the target.
  void printTo(const PrintTarget &target);

  // Handles the worker's answers for at most milliseconds on the clock, blocking, and returns once
  // the trial has left its stage or the time is up: the moment a window waits before it goes on
  // without the answer. Never longer than the trial's own deadline on the clock.
  void waitAtMost(int milliseconds);
  // Handles the worker's answers until the trial has passed the stage (blocking): for callers that
  // have no event loop to go back to (tests, a body written out again). Bounded as every trial is.
  void waitPast(Stage stage);

signals:
  void changed();

private:
  friend class Worker;
  Trial() = default;

  quint32 m_id = 0;
  int m_deadline = 0;  // ms of the worker's processor time, for each step
  Stage m_stage = Stage::Waiting;
  bool m_within = true;
  bool m_measured = false;
  int m_laidOutTo = 0;
  double m_laidOutHeight = 0;
  Narrowest m_narrowest = Narrowest::Pending;
  double m_printLaidOut = 0;
  PrintLayout m_printLayout = PrintLayout::Pending;
  int m_pages = 0;
  int m_printedPages = 0;
  int m_mostPages = 0;
  bool m_printedPlain = false;
  int m_answers = 0;  // the worker's answers handled
};

// Starts the worker unless one runs, without waiting for it: a window that will show a body calls
// it when it is made, so that the body finds the worker ready.
void prepare();

// Whether bodies are tried in a worker at all: false where there is none (missing, or it did not
// start lately), so that a body is held by the counts of its bounds alone.
bool available();

// The main of the worker: answers requests on standard input until it closes.
int serveRequests();

// The worker's executable, as the program finds it: beside the program, or where the build made
// it. Empty when there is none.
QString workerPath();

// Seams for the tests; the program never calls them.
namespace Testing {
// Every read or layout in the worker takes this much longer (0: none), as a body slow for a reason
// the counts do not know would.
void setSlowLayout(int milliseconds);
void setSlowRead(int milliseconds);
// How many workers were ended at a deadline (or stalled) in this process.
int endedWorkers();
// Whether bodies are tried in the worker at all (the benchmarks compare with the path without).
void setTrials(bool on);
// The process id of the worker now running (0: none).
qint64 workerProcessId();
// The worker's executable instead of the program's own (empty: the program's own again); a new
// worker starts with the next body.
void setWorkerPath(const QString &path);
// Forgets a worker that did not start, so that the next body starts one again.
void forgetFailedStart();
}  // namespace Testing

}  // namespace LayoutTrial
