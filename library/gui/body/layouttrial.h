#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QSizeF>
#include <QString>
#include <QtGlobal>

// The bound on the work of laying a body out, whatever the body holds. The markup pass and the
// walk of the parsed document (boundedbody.h, parsedbody.h) count what is known to cost; a
// construct no count knows would still hold the window for as long as the toolkit's layout
// takes, and a layout cannot be stopped once begun. So the body is first laid out in a worker
// process of its own (the program's body layout worker, beside it), at the same time as the
// window reads the body: a layout that has not ended by its deadline is given up, the worker
// ended there and then (nothing keeps running for the body; a new worker starts for the next
// one), and the window shows the body's plain form instead. The worker stays up between bodies,
// so that a body pays no process start.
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

// The time a body's layout may take in the worker (its processor time, where the system tells it,
// so that a machine busy with other work does not cut it short; at most four times as long on the
// clock): a second, and a millisecond more for each thousand characters of its HTML. Ordinary text
// lays out at some 0.2 to 0.8 microseconds a character, so that the longest ordinary documents end
// within it.
constexpr int ShownMilliseconds = 1000 * BuildSlowness;
// And to print it on the device's pages (as a PDF file of the same pages): one and a half seconds
// and two milliseconds for each thousand characters of its HTML, printing being some milliseconds
// a page.
constexpr int PrintedMilliseconds = 1500 * BuildSlowness;
// The time the worker may take to start before the first body it lays out.
constexpr int StartMilliseconds = 5000 * BuildSlowness;

// What to lay out: a body at a window's width, or printed on pages of a device.
struct Request {
  QString html;
  QFont font;           // the document's default font
  double width = 0;     // a window's width (px); 0: printed
  QSizeF page;          // printed: the device's page (in its dots)
  int resolution = 0;   // printed: the device's dots an inch
  int extraMillis = 0;  // a test's slow layout (Testing::setSlowLayout)
};

// One trial: started when made, its verdict waited for by ended().
class Trial {
public:
  explicit Trial(Request request);
  Trial(const Trial &) = delete;
  Trial &operator=(const Trial &) = delete;
  ~Trial();

  // Waits for the worker up to the trial's deadline: false when the layout did not end by then
  // (the worker is then ended); true when it ended, or when there is no worker to try it in (the
  // counts of the bounds alone then hold the body).
  bool ended();

private:
  quint32 m_id = 0;
  bool m_sent = false;
  bool m_done = false;
  bool m_ended = true;
  qint64 m_deadline = 0;
  qint64 m_processorStart = -1;  // the worker's processor time (ms) when it was sent the request
  QElapsedTimer m_clock;
};

// Starts the worker unless one runs, without waiting for it: a window that will show a body calls
// it when it is made, so that the body finds the worker ready.
void prepare();

// The main of the worker: answers requests on standard input until it closes.
int serveRequests();

// The worker's executable, as the program finds it: beside the program, or where the build made
// it. Empty when there is none.
QString workerPath();

// Seams for the tests; the program never calls them.
namespace Testing {
// Every layout in the worker takes this much longer (0: none), as a body slow for a reason the
// counts do not know would.
void setSlowLayout(int milliseconds);
// How many workers were ended at a deadline in this process.
int endedWorkers();
// Whether bodies are laid out in the worker at all (the benchmarks compare with the path before).
void setTrials(bool on);
}  // namespace Testing

}  // namespace LayoutTrial
