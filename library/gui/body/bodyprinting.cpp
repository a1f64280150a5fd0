#include "bodyprinting.h"

#include "bodybounds.h"
#include "boundmarks.h"
#include "gui/widgets/textdocument.h"
#include "parsedbody.h"
#include "plainform.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QFontMetrics>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

using namespace BodyBounds;

// The plain form of the document's text (without the marks), as a new document of the windows'
// kind.
std::unique_ptr<QTextDocument> plainDocument(const QTextDocument &document) {
  auto plain = std::make_unique<TextDocument>();
  plain->setDefaultFont(document.defaultFont());
  BoundMarks::setHtml(*plain, plainBody(BoundMarks::plainText(document)).html);
  return plain;
}

}  // namespace

PrintedBody boundPrintedBody(const QTextDocument &document, const QPagedPaintDevice &device) {
  // The printable part of the page in the document's pixels (the screen's): every size is scaled
  // to the device.
  const double screenDpi = qt_defaultDpiY();
  const double margin = 2 / 2.54 * device.logicalDpiY();
  const double pageWidth = (device.width() - 2 * margin) * screenDpi / std::max(1, device.logicalDpiX());
  const double pageHeight = (device.height() - 2 * margin) * screenDpi / std::max(1, device.logicalDpiY());
  PrintedBody printed;
  const ParsedBody::Measure measure = ParsedBody::measure(document, pageWidth, std::max(1.0, pageHeight) / 2);
  // A body that is only long prints as it is shown: its plain form would print other lines than
  // the window shows, and the user would not be told.
  if (!ParsedBody::withinBudgets(measure) || measure.tallestCell > MaximumCellHeight)
    printed.simplified = plainDocument(document);
  // A body within the counts is printed in the worker first: one whose printing does not end in
  // its time is printed in its plain form, whatever made it slow.
  return printed;
}

namespace {

// The toolkit's layout works in fixed point of 26 bits and 6 (QFixed): a coordinate past this
// many device units wraps, and the pages past it are lost.
constexpr double LayoutRange = double(std::numeric_limits<int>::max()) / 64;

// The processor time a step of the layout takes at most, as far as blocks allow.
constexpr std::chrono::milliseconds LayoutStep(25);

// Holds the layout of the print copy to the steps it is asked for: its own timer, which lays out
// more of a document from the event loop whenever the loop runs, is not let through.
class StepsOnly : public QObject {
public:
  using QObject::QObject;
  bool eventFilter(QObject *watched, QEvent *event) override {
    return event->type() == QEvent::Timer || QObject::eventFilter(watched, event);
  }
};

}  // namespace

struct BodyPrinting::State {
  QPagedPaintDevice *device;
  bool plain = false;                   // the plain form printed, where the bounds ask for it
  std::unique_ptr<QTextDocument> copy;  // what is laid out and printed
  StepsOnly stepsOnly;
  Stage stage = Stage::LayingOut;
  QTextBlock next;  // the next block to lay out
  int characters = 1;
  double laidOut = 0;
  QRectF body;  // a page, in device units
  QPointF pageNumber;
  int firstPage = 1;
  int lastPage = 0;
  int page = 0;  // printed so far, of firstPage..lastPage
  QPainter painter;

  explicit State(QPagedPaintDevice &on) : device(&on) {}

  void layOut() {
    const auto deadline = std::chrono::steady_clock::now() + LayoutStep;
    QAbstractTextDocumentLayout *layout = copy->documentLayout();
    do {
      if (!next.isValid()) {
        finishLayout();
        return;
      }
      // Asking for a block's place lays the document out up to its end.
      const QRectF place = layout->blockBoundingRect(next);
      // Past the range a coordinate wraps to a large negative one.
      if (!std::isfinite(place.top()) || place.top() <= -LayoutRange / 2 ||
          place.bottom() + body.height() >= LayoutRange) {
        stage = Stage::PastTheRange;
        return;
      }
      laidOut = double(next.position() + next.length()) / characters;
      next = next.next();
    } while (std::chrono::steady_clock::now() < deadline);
  }

  void finishLayout() {
    laidOut = 1;
    const double height = copy->documentLayout()->documentSize().height();
    if (!std::isfinite(height) || height + body.height() >= LayoutRange) {
      stage = Stage::PastTheRange;
      return;
    }
    const int count = copy->pageCount();
    lastPage = std::min(lastPage > 0 ? lastPage : count, count);
    firstPage = std::max(1, firstPage);
    stage = Stage::Printing;
  }

  // Prints the next page as the toolkit prints a page of a document: moved to the page and
  // clipped to it, the text black, the page's number under it.
  void printPage() {
    const int index = firstPage + page;
    if (index > lastPage) {
      stage = painter.isActive() && !painter.end() ? Stage::Failed : Stage::Printed;
      return;
    }
    if (page == 0 ? !painter.begin(device) : !device->newPage()) {
      stage = Stage::Failed;
      return;
    }
    painter.save();
    painter.translate(body.left(), body.top() - (index - 1) * body.height());
    const QRectF view(0, (index - 1) * body.height(), body.width(), body.height());
    QAbstractTextDocumentLayout::PaintContext context;
    painter.setClipRect(view);
    context.clip = view;
    context.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, context);
    painter.setClipping(false);
    painter.setFont(QFont(copy->defaultFont()));
    const QString number = QString::number(index);
    painter.drawText(qRound(pageNumber.x() - painter.fontMetrics().horizontalAdvance(number)),
                     qRound(pageNumber.y() + view.top()), number);
    painter.restore();
    ++page;
    if (firstPage + page > lastPage)
      stage = painter.end() ? Stage::Printed : Stage::Failed;
  }
};

BodyPrinting::BodyPrinting(const QTextDocument &document, QPagedPaintDevice &device, bool plain)
    : m_state(std::make_unique<State>(device)) {
  std::unique_ptr<QTextDocument> simplified =
      plain ? plainDocument(document) : boundPrintedBody(document, device).simplified;
  if (simplified) {
    // The printing's own: its marks are taken out where they stand.
    BoundMarks::makePrintable(*simplified);
    setUp(std::move(simplified), true);
    return;
  }
  // The bounds' marks stay places to break the lines, and never reach the page as text.
  std::unique_ptr<QTextDocument> copy = BoundMarks::printableCopy(document);
  if (!copy) {
    copy.reset(document.clone(const_cast<QTextDocument *>(&document)));
    copy->setUndoRedoEnabled(false);
  }
  setUp(std::move(copy), false);
}

BodyPrinting::BodyPrinting(std::unique_ptr<QTextDocument> document, QPagedPaintDevice &device)
    : m_state(std::make_unique<State>(device)) {
  std::unique_ptr<QTextDocument> simplified = boundPrintedBody(*document, device).simplified;
  const bool plain = simplified != nullptr;
  std::unique_ptr<QTextDocument> printed = plain ? std::move(simplified) : std::move(document);
  BoundMarks::makePrintable(*printed);
  setUp(std::move(printed), plain);
}

void BodyPrinting::setUp(std::unique_ptr<QTextDocument> printed, bool plain) {
  State &state = *m_state;
  state.copy = std::move(printed);
  state.plain = plain;
  QPagedPaintDevice &device = *state.device;
  QTextDocument &copy = *state.copy;
  // The page as the toolkit sets it up for a document not laid out in pages: a device without
  // margins gets 2 mm, the text 2 cm more (in the screen's pixels, scaled to the device by the
  // layout), the page's number below it.
  QMarginsF margins = device.pageLayout().margins(QPageLayout::Millimeter);
  if (margins.isNull())
    device.setPageMargins(QMarginsF(2, 2, 2, 2), QPageLayout::Millimeter);
  const double screenDpiX = qt_defaultDpiX();
  const double screenDpiY = qt_defaultDpiY();
  QAbstractTextDocumentLayout *layout = copy.documentLayout();
  layout->setPaintDevice(&device);
  layout->installEventFilter(&state.stepsOnly);
  const int horizontalMargin = int((2 / 2.54) * screenDpiX);
  const int verticalMargin = int((2 / 2.54) * screenDpiY);
  QTextFrameFormat frame = copy.rootFrame()->frameFormat();
  frame.setLeftMargin(horizontalMargin);
  frame.setRightMargin(horizontalMargin);
  frame.setTopMargin(verticalMargin);
  frame.setBottomMargin(verticalMargin);
  copy.rootFrame()->setFrameFormat(frame);
  const int deviceDpiY = device.logicalDpiY();
  state.body = QRectF(0, 0, device.width(), device.height());
  state.pageNumber = QPointF(state.body.width() - horizontalMargin * device.logicalDpiX() / screenDpiX,
                             state.body.height() - verticalMargin * deviceDpiY / screenDpiY +
                                 QFontMetrics(copy.defaultFont(), &device).ascent() + 5 * deviceDpiY / 72.0);
  copy.setPageSize(state.body.size());
  if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
    if (printer->fromPage() != 0 || printer->toPage() != 0) {
      state.firstPage = printer->fromPage();
      state.lastPage = printer->toPage();
    }
  }
  state.characters = std::max(1, copy.characterCount());
  state.next = copy.begin();
}

BodyPrinting::~BodyPrinting() { close(); }

void BodyPrinting::close() {
  if (m_state->painter.isActive())
    m_state->painter.end();
}

BodyPrinting::Stage BodyPrinting::step() {
  State &state = *m_state;
  if (state.stage == Stage::LayingOut)
    state.layOut();
  else if (state.stage == Stage::Printing)
    state.printPage();
  return state.stage;
}

BodyPrinting::Stage BodyPrinting::stage() const { return m_state->stage; }
void BodyPrinting::printOn(QPagedPaintDevice &device) {
  if (m_state->page == 0)
    m_state->device = &device;
}
double BodyPrinting::laidOut() const { return m_state->laidOut; }
bool BodyPrinting::printedPlain() const { return m_state->plain; }
int BodyPrinting::pages() const {
  return m_state->stage == Stage::LayingOut ? 0 : std::max(0, m_state->lastPage - m_state->firstPage + 1);
}
int BodyPrinting::printedPages() const { return m_state->page; }
int BodyPrinting::mostPages() const { return int(LayoutRange / std::max(1.0, m_state->body.height())) - 1; }

PrintSteps::~PrintSteps() = default;

bool printBoundedBody(const QTextDocument &document, QPagedPaintDevice &device, bool plain) {
  BodyPrinting printing(document, device, plain);
  BodyPrinting::Stage stage = printing.stage();
  while (stage == BodyPrinting::Stage::LayingOut || stage == BodyPrinting::Stage::Printing)
    stage = printing.step();
  return stage == BodyPrinting::Stage::Printed;
}
