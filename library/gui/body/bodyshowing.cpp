#include "bodyshowing.h"

#include "boundmarks.h"
#include "parsedbody.h"
#include "plainform.h"
#include "gui/widgets/textdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QEvent>
#include <QResizeEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QWheelEvent>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

using Stage = LayoutTrial::Trial::Stage;

// The processor time one step of the pane's layout takes at most, as far as blocks allow.
constexpr std::chrono::milliseconds PaneStep(20);
// The longest pause after the pane has laid out its first screen, so that it is painted before the
// rest is laid out: the layout goes on as soon as the pane has painted, or after the pause where it
// does not paint meanwhile (a window not on the screen).
constexpr std::chrono::milliseconds FirstScreenPause(100);
// How much narrower than the width the worker laid a body out at a pane may lay it out before the
// worker has laid it out at the narrowest width: a scroll bar's width, a window made a little
// narrower.
constexpr double NearWidth = 0.75;
// The characters the toolkit lays out as soon as a pane is given its width.
constexpr int FirstLayoutStep = 1000;
// The characters of a plain form (or a body no worker tried) that the pane lays out at once: some
// tens of milliseconds at most. A longer one is laid out in steps.
constexpr int UnsteppedCharacters = 65536;

// The layout of a document held: it lays nothing out and draws nothing, so that the pane that
// shows the document does no work on it until the body has been tried that far.
class HeldLayout : public QAbstractTextDocumentLayout {
public:
  using QAbstractTextDocumentLayout::QAbstractTextDocumentLayout;
  void draw(QPainter *, const PaintContext &) override {}
  int hitTest(const QPointF &, Qt::HitTestAccuracy) const override { return -1; }
  int pageCount() const override { return 1; }
  QSizeF documentSize() const override { return {}; }
  QRectF frameBoundingRect(QTextFrame *) const override { return {}; }
  QRectF blockBoundingRect(const QTextBlock &) const override { return {}; }

protected:
  void documentChanged(int, int, int) override {}
};

// The highest resolution of the screens a window may be on.
int highestDpi() {
  int dpi = 0;
  for (const QScreen *screen : QGuiApplication::screens())
    dpi = std::max(dpi, qRound(screen->logicalDotsPerInchY()));
  return dpi;
}

// The width of the pane's text as its window stands: the window's until the pane is shown.
double paneWidth(const QTextEdit &pane) { return pane.isVisible() ? pane.viewport()->width() : pane.window()->width(); }

// The body's trial as a pane width pixels wide shows it (the narrowest a pane lays out at, at least),
// walked against the budgets at walkWidth (0: not walked).
std::unique_ptr<LayoutTrial::Trial> shownTrial(const QString &html, const QFont &font, double width,
                                               double walkWidth = BodyBounds::WalkWidth) {
  return LayoutTrial::Trial::shown(
      {html, font, std::max(LayoutTrial::NarrowestWidth, width), LayoutTrial::NarrowestWidth, highestDpi(), walkWidth});
}

bool isInput(const QEvent *event) {
  switch (event->type()) {
  case QEvent::KeyPress:
  case QEvent::KeyRelease:
  case QEvent::MouseButtonPress:
  case QEvent::MouseButtonDblClick:
  case QEvent::MouseButtonRelease:
  case QEvent::MouseMove:
  case QEvent::InputMethod:
    return true;
  default:
    return false;
  }
}

int &momentMilliseconds() {
  static int milliseconds = [] {
    bool set = false;
    const int value = qEnvironmentVariableIntValue("QUORVANE_BODY_MOMENT_MS", &set);
    return set && value >= 0 ? value : 100;
  }();
  return milliseconds;
}

}  // namespace

int BodyShowing::moment() { return momentMilliseconds(); }

void BodyShowing::setMoment(int milliseconds) { momentMilliseconds() = milliseconds; }

BodyShowing *BodyShowing::of(const QTextEdit &pane) {
  const QTextDocument *document = pane.document();
  return document != nullptr ? document->findChild<BodyShowing *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

bool BodyShowing::pending(const QTextEdit &pane) {
  const BodyShowing *showing = of(pane);
  return showing != nullptr && !showing->isShown() && !showing->isRefused();
}

BodyShowing::Begun::Begun() = default;
BodyShowing::Begun::Begun(Begun &&) noexcept = default;
BodyShowing::Begun &BodyShowing::Begun::operator=(Begun &&) noexcept = default;
BodyShowing::Begun::~Begun() = default;

BodyShowing::Begun BodyShowing::begin(const QString &html, Options options, double width) {
  return begin(html, std::move(options), width, TextDocument::defaultFont());
}

BodyShowing::Begun BodyShowing::begin(const QString &html, Options options, double width, const QFont &font) {
  Begun begun;
  begun.html = html;
  begun.options = std::move(options);
  begun.font = font;
  begun.width = width;
  if (begun.options.plainForm)
    return begun;
  // A caller that refuses a body past a budget has no use for its plain form.
  begun.marked = boundMarkup(html, !begun.options.refusePlain);
  if (!begun.marked.plain)
    begun.trial = shownTrial(begun.marked.html, font, width);
  return begun;
}

void BodyShowing::end(QTextDocument &document) {
  if (BodyShowing *earlier = document.findChild<BodyShowing *>(QString(), Qt::FindDirectChildrenOnly)) {
    earlier->stop();
    delete earlier;
  }
}

BodyShowing *BodyShowing::show(QTextEdit &pane, QTextDocument &document, Begun begun) {
  end(document);
  auto *showing = new BodyShowing(pane, document, begun.options);
  showing->start(std::move(begun));
  return showing;
}

BodyShowing *BodyShowing::show(QTextEdit &pane, QTextDocument &document, const QString &html, Options options) {
  // The document's earlier showing ends before this body goes to the worker.
  end(document);
  return show(pane, document, begin(html, std::move(options), paneWidth(pane), document.defaultFont()));
}

BodyShowing *BodyShowing::show(QTextEdit &pane, QTextDocument &document, const QString &html) {
  return show(pane, document, html, Options());
}

void BodyShowing::onShown(QObject *context, const std::function<void(const BoundedBody &)> &then) {
  connect(this, &BodyShowing::shown, context, [this, then] { then(m_body); });
  if (isShown())
    then(m_body);
}

BodyShowing::BodyShowing(QTextEdit &pane, QTextDocument &document, Options options)
    : QObject(&document), m_pane(&pane), m_document(&document), m_options(std::move(options)) {
  m_stepper.setInterval(0);
  connect(&m_stepper, &QTimer::timeout, this, &BodyShowing::step);
  // The pane shows the document from the start, held: empty until the body is read, and laid out
  // only as far as it has been tried; the keys and clicks that would ask for more wait meanwhile.
  m_document->setDocumentLayout(new HeldLayout(m_document));
  if (m_pane->document() != m_document)
    showDocument(*m_pane, m_document);
  m_pane->installEventFilter(this);
  m_pane->viewport()->installEventFilter(this);
}

// Its filters go with it; the document and the pane may be going too.
BodyShowing::~BodyShowing() = default;

void BodyShowing::stop() {
  m_stepper.stop();
  m_trial.reset();
  // The edits asked for are not made.
  m_editTrial.reset();
  m_edits.clear();
  // A document whose layout was still going as far as the worker's is held where it stands: the
  // toolkit's own steps would lay the rest out without a bound.
  if (m_state == State::Stepping && m_gated)
    m_document->setDocumentLayout(new HeldLayout(m_document));
}

void BodyShowing::start(Begun begun) {
  if (m_options.plainForm) {
    BoundedBody plain;
    plain.html = begun.html;
    plain.plain = true;
    plain.simplified = true;
    showPlain(plain);
    return;
  }
  m_original = std::move(begun.html);
  m_marked = std::move(begun.marked);
  if (m_marked.plain) {
    showPlainOrRefuse(m_marked);
    return;
  }
  m_trial = std::move(begun.trial);
  // Begun for a font the document does not have: tried again as the pane lays it out.
  if (m_trial && begun.font != m_document->defaultFont()) {
    m_trial.reset();
    m_trial = shownTrial(m_marked.html, m_document->defaultFont(), begun.width);
  }
  if (!m_trial) {
    readWithoutWorker();
    return;
  }
  connect(m_trial.get(), &LayoutTrial::Trial::changed, this, &BodyShowing::advance);
  // The window goes on being made while the worker reads: it waits its moment when it is shown, or
  // at once where the pane shows already.
  m_momentDue = true;
  // What the worker told while the window was made.
  QPointer<BodyShowing> self(this);
  advance();
  if (!self.isNull() && m_pane->isVisible())
    settle();
}

void BodyShowing::settle() {
  if (!m_momentDue)
    return;
  m_momentDue = false;
  // A moment for the worker: a short body is shown before the window is painted.
  QPointer<BodyShowing> self(this);
  QElapsedTimer clock;
  clock.start();
  // Settled once the body is read here and the worker has laid out what a window shows first: the
  // pane lays out the rest behind the worker once the window is shown.
  const auto settled = [this] {
    if (!m_trial || m_state == State::Refused)
      return true;
    switch (m_trial->stage()) {
    case Stage::Slow:
    case Stage::NoWorker:
    case Stage::LaidOut:
      return true;
    case Stage::LayingOut:
      return m_state != State::Reading && m_state != State::Read &&
             m_trial->laidOutTo() >= std::min(LayoutTrial::FirstScreenCharacters, m_document->characterCount());
    default:
      return false;
    }
  };
  while (!self.isNull() && !settled() && clock.elapsed() < moment())
    m_trial->waitAtMost(int(moment() - clock.elapsed()));
}

void BodyShowing::readWithoutWorker() {
  // The counts alone hold the body, read and walked here.
  read(m_marked.html);
  if (m_options.keep && !m_options.keep(*m_document))
    refuse();
  else if (!ParsedBody::withinBudgets(ParsedBody::measure(*m_document, BodyBounds::WalkWidth)))
    showReadPlainOrRefuse();
  else
    showHeld(placed());
}

void BodyShowing::advance() {
  if (m_state == State::Refused || !m_trial)
    return;
  const Stage stage = m_trial->stage();
  if (stage == Stage::NoWorker) {
    // The worker did not start: held by the counts, as with no worker at all.
    m_trial.release()->deleteLater();
    if (m_state == State::Reading) {
      readWithoutWorker();
    } else if (m_state == State::Held || m_state == State::Stepping) {
      m_gated = false;
      if (m_state == State::Held && mayRelease())
        release();
    }
    return;
  }
  // Not laid out in time, or taller than the toolkit lays out: the plain form instead (the second as a
  // body past a budget is).
  const bool pastTheRange = m_trial->pastTheRange();
  if (stage == Stage::Slow || pastTheRange) {
    m_trial.release()->deleteLater();
    BoundedBody plain =
        m_state == State::Reading ? plainMarkupBody(m_original) : plainBody(BoundMarks::plainText(*m_document));
    plain.laidOutTooSlowly = !pastTheRange;
    if (pastTheRange)
      showPlainOrRefuse(plain);
    else
      showPlain(plain);
    return;
  }
  if (m_state == State::Reading) {
    if (stage == Stage::Waiting || stage == Stage::Reading)
      return;
    // Read in time by the worker: read here, once.
    read(m_marked.html);
    m_state = State::Read;
    if (m_options.keep && !m_options.keep(*m_document)) {
      refuse();
      return;
    }
  }
  if (m_state == State::Read) {
    if (!m_trial->measured())
      return;
    if (!m_trial->withinBudgets()) {
      m_trial.release()->deleteLater();
      showReadPlainOrRefuse();
      return;
    }
    showHeld(placed());
    return;
  }
  if (m_state == State::Held) {
    if (mayRelease())
      release();
    return;
  }
  if (m_state == State::Stepping) {
    if (!m_stepper.isActive())
      m_stepper.start();
    return;
  }
  if (m_state == State::LaidOut)
    applyWidth();
}

void BodyShowing::read(const QString &html) {
  BoundMarks::setHtml(*m_document, html);
  // The body as it came is kept only for its plain form while it is not read yet.
  m_original = QString();
  // The pane's cursor stood in the empty document: the body is shown from its beginning.
  if (m_pane->document() == m_document)
    m_pane->setTextCursor(QTextCursor(m_document));
}

namespace {

const char *const ReadHtmlProperty = "quorvaneReadHtml";
const char *const ReadRevisionProperty = "quorvaneReadRevision";

}  // namespace

QString BodyShowing::readHtml(const QTextDocument &document) {
  const QVariant revision = document.property(ReadRevisionProperty);
  if (!revision.isValid() || revision.toInt() != document.revision())
    return QString();
  return document.property(ReadHtmlProperty).toString();
}

void BodyShowing::noteRead(const QString &html) {
  m_document->setProperty(ReadHtmlProperty, html);
  m_document->setProperty(ReadRevisionProperty, m_document->revision());
}

BoundedBody BodyShowing::placed() {
  BoundedBody body = m_marked;
  if (m_options.page && ParsedBody::keepInPlace(*m_document))
    body.simplified = true;
  return body;
}

void BodyShowing::showHeld(const BoundedBody &body) {
  // A page whose places were bounded is no longer as read.
  if (!(m_options.page && body.simplified && !m_marked.simplified))
    noteRead(body.html);
  hold(body);
}

void BodyShowing::hold(const BoundedBody &body) {
  m_body = body;
  m_state = State::Held;
  QPointer<BodyShowing> self(this);
  emit shown();
  if (!self.isNull() && m_state == State::Held && mayRelease())
    release();
}

void BodyShowing::refuse() {
  m_state = State::Refused;
  if (m_trial)
    m_trial.release()->deleteLater();
  QPointer<BodyShowing> self(this);
  emit refused();
  // Nothing of the body is shown: no edit asked for meanwhile is made.
  while (!self.isNull() && !m_edits.empty())
    endEdit(EditOutcome::Dropped);
}

void BodyShowing::showPlainOrRefuse(const BoundedBody &plain) {
  if (m_options.refusePlain)
    refuse();
  else
    showPlain(plain);
}

void BodyShowing::showReadPlainOrRefuse() {
  if (m_options.refusePlain)
    refuse();
  else
    showPlain(plainBody(BoundMarks::plainText(*m_document)));
}

void BodyShowing::showPlain(BoundedBody plain) {
  m_stepper.stop();
  m_gated = false;
  if (m_layout != nullptr)
    m_layout->removeEventFilter(this);
  m_layout = nullptr;
  // Read held, so that no layout starts on it before the pane has its size.
  m_document->setDocumentLayout(new HeldLayout(m_document));
  read(plain.html);
  // The header lines around a plain form the program wrote are drawn as on any page (the form
  // holds nothing else to keep in place).
  const bool headerLines = m_options.plainForm && m_options.page;
  if (!(headerLines && ParsedBody::keepInPlace(*m_document)))
    noteRead(plain.html);
  hold(plain);
}

bool BodyShowing::mayRelease() const {
  if (m_pane.isNull() || m_pane->document() != m_document || !m_pane->isVisible() || m_pane->viewport()->width() <= 0)
    return false;
  if (!m_trial)
    return true;
  if (m_trial->stage() == Stage::LaidOut)
    return true;
  if (m_trial->stage() != Stage::LayingOut)
    return false;
  // What the pane lays out first: the toolkit's first step, and its first screen.
  const int first = std::min(FirstLayoutStep, m_document->characterCount());
  return m_trial->laidOutTo() >= first &&
         m_trial->laidOutHeight() >= m_pane->verticalScrollBar()->value() + m_pane->viewport()->height();
}

void BodyShowing::release() {
  // What the pane lays out is bounded already where the worker laid the whole body out in time, or
  // the body is a plain form short enough to lay out at once: the toolkit then lays it out as it
  // lays out any text. Otherwise the pane lays it out in steps taken here, each as far as the
  // worker has come.
  // What follows resizes the pane's parts, whose events come back here: released once.
  if (m_state != State::Held)
    return;
  m_state = State::Stepping;
  const bool tried = m_trial && m_trial->stage() == Stage::LaidOut;
  const bool stepped = !tried && (m_trial || m_document->characterCount() > UnsteppedCharacters);
  m_gated = m_trial != nullptr;
  // The width the pane lays the body out at; until the worker has laid it out at the narrowest
  // width, the pane lays it out again only at a width not much narrower.
  m_laidOutWidth = m_pane->viewport()->width();
  // The toolkit's own layout, from its first step.
  m_document->setDocumentLayout(nullptr);
  m_layout = m_document->documentLayout();
  m_pane->viewport()->update();
  if (!stepped) {
    if (!m_trial)
      m_narrowest = LayoutTrial::Trial::Narrowest::InTime;
    finish();
    return;
  }
  // Its own steps are held to those taken here, and so are the keys and clicks that would lay out
  // more.
  m_layout->installEventFilter(this);
  m_next = m_document->begin();
  m_stepper.start();
}

void BodyShowing::step() {
  if (m_layout.isNull() || m_document.isNull() || m_state != State::Stepping) {
    m_stepper.stop();
    return;
  }
  const bool whole = !m_gated || (m_trial && m_trial->stage() == Stage::LaidOut);
  const int limit = whole ? std::numeric_limits<int>::max() : m_trial->laidOutTo();
  const auto deadline = std::chrono::steady_clock::now() + PaneStep;
  // The first step lays out what the pane shows first, and no more.
  const bool firstScreen = !m_firstScreenLaidOut;
  m_firstScreenLaidOut = true;
  const double shownBottom = m_pane->verticalScrollBar()->value() + m_pane->viewport()->height();
  if (m_stepper.interval() != 0)
    m_stepper.setInterval(0);
  QRectF last;
  while (m_next.isValid() && m_next.position() + m_next.length() <= limit &&
         std::chrono::steady_clock::now() < deadline) {
    // Asking for a block's place lays the document out up to its end.
    last = m_layout->blockBoundingRect(m_next);
    m_next = m_next.next();
    if (firstScreen && last.bottom() >= shownBottom)
      break;
  }
  // The pane's scroll bars follow what is laid out so far.
  if (last.isValid())
    emit m_layout->documentSizeChanged(QSizeF(m_document->textWidth(), last.bottom()));
  if (!m_next.isValid()) {
    finish();
    return;
  }
  // Beyond the worker: the next of its answers goes on.
  if (m_next.position() + m_next.length() > limit)
    m_stepper.stop();
  else if (firstScreen) {
    m_stepper.start(FirstScreenPause);
    m_pane->viewport()->update();
  }
}

void BodyShowing::finish() {
  m_stepper.stop();
  m_state = State::LaidOut;
  // Nothing is left for the toolkit's own steps.
  if (!m_layout.isNull())
    m_layout->removeEventFilter(this);
  applyWidth();
  // The edits asked for meanwhile are tried now.
  QPointer<BodyShowing> self(this);
  tryEdit();
  if (self.isNull())
    return;
  if (m_laidOutTold)
    return;
  m_laidOutTold = true;
  emit laidOut();
}

void BodyShowing::applyWidth() {
  using Narrowest = LayoutTrial::Trial::Narrowest;
  const Narrowest narrowest = m_trial ? m_trial->narrowest() : m_narrowest;
  if (narrowest == Narrowest::Pending || m_pane.isNull())
    return;
  m_narrowest = narrowest;
  if (m_trial)
    m_trial.release()->deleteLater();
  // A size asked for meanwhile is tried now.
  tryZoom();
  // A width held back meanwhile is taken now, as the pane takes any.
  if (m_heldResize && narrowest == Narrowest::InTime && m_pane->document() == m_document &&
      mayTakeWidth(m_pane->viewport()->width())) {
    m_heldResize = false;
    QResizeEvent resize(m_pane->viewport()->size(), QSize(int(m_laidOutWidth), m_pane->viewport()->height()));
    QCoreApplication::sendEvent(m_pane->viewport(), &resize);
  }
}

// Whether the pane may lay the body out again at a width: one the worker laid it out at or near,
// or, once it has laid it out in time at the narrowest width, any from that width up.
bool BodyShowing::mayTakeWidth(int width) const {
  if (width < LayoutTrial::NarrowestWidth)
    return false;
  return m_narrowest == LayoutTrial::Trial::Narrowest::InTime || width >= NearWidth * m_laidOutWidth;
}

void BodyShowing::zoom(double points) {
  const double from = m_zoomAsked > 0 ? m_zoomAsked : m_document->defaultFont().pointSizeF();
  // As the toolkit zooms: a font of points, never to nothing.
  if (from <= 0 || from + points <= 0)
    return;
  m_zoomAsked = from + points;
  tryZoom();
}

void BodyShowing::tryZoom() {
  // One size at a time, and only once the pane has laid the body out whole: the newest size asked
  // for meanwhile is tried next.
  if (m_zoomAsked <= 0 || m_zoomTrial || isEditing() || m_state != State::LaidOut || m_pane.isNull())
    return;
  QFont font = m_document->defaultFont();
  if (qFuzzyCompare(font.pointSizeF(), m_zoomAsked)) {
    m_zoomAsked = 0;
    return;
  }
  // With no worker the pane keeps its size.
  if (!LayoutTrial::available()) {
    m_zoomAsked = 0;
    return;
  }
  // The worker's layout at the narrowest width for the size shown is left for the new size's: until
  // that is in, the pane keeps to widths near its own.
  m_trial.reset();
  font.setPointSizeF(m_zoomAsked);
  // Laid out as the pane would lay it out at that size, whole, and at the narrowest width: the body as
  // read, or the document as it stands where it changed since (edited, or its page's places bounded),
  // written at that size.
  QString html = readHtml(*m_document);
  if (html.isEmpty())
    html = changedHtml([&font](QTextDocument &copy) { copy.setDefaultFont(font); });
  m_zoomTrial = shownTrial(html, font, paneWidth(*m_pane), 0);
  if (!m_zoomTrial) {
    m_zoomAsked = 0;
    return;
  }
  m_zoomFont = font;
  connect(m_zoomTrial.get(), &LayoutTrial::Trial::changed, this, &BodyShowing::zoomTried);
}

void BodyShowing::zoomTried() {
  const Stage stage = m_zoomTrial->stage();
  // Not laid out in its time, or taller than the toolkit lays out: the pane keeps the size it has, and
  // what was asked since is dropped.
  if (stage == Stage::Slow || stage == Stage::NoWorker || m_zoomTrial->pastTheRange()) {
    // What it tells after this is no longer asked for.
    disconnect(m_zoomTrial.get(), nullptr, this, nullptr);
    m_zoomTrial.release()->deleteLater();
    m_zoomAsked = 0;
    tryEdit();
  } else if (stage == Stage::LaidOut) {
    takeZoom();
  }
}

void BodyShowing::takeZoom() {
  // The text at the top of the pane stays there.
  const int top = m_pane->cursorForPosition(QPoint(0, 0)).position();
  // The worker's layout at the narrowest width goes on for the new size.
  m_trial = std::move(m_zoomTrial);
  disconnect(m_trial.get(), nullptr, this, nullptr);
  connect(m_trial.get(), &LayoutTrial::Trial::changed, this, &BodyShowing::advance);
  m_narrowest = LayoutTrial::Trial::Narrowest::Pending;
  if (qFuzzyCompare(m_zoomAsked, m_zoomFont.pointSizeF()))
    m_zoomAsked = 0;
  // The new size given to a document held, then released to the toolkit's own layout, which lays it
  // out as it lays out any text, the worker having laid it out whole at that size in time.
  m_document->setDocumentLayout(new HeldLayout(m_document));
  m_document->setDefaultFont(m_zoomFont);
  m_state = State::Held;
  release();
  if (m_layout.isNull() || m_pane.isNull())
    return;
  const double y = m_layout->blockBoundingRect(m_document->findBlock(top)).top();
  emit m_layout->documentSizeChanged(m_layout->documentSize());
  m_pane->verticalScrollBar()->setValue(qRound(y));
}

QString BodyShowing::changedHtml(const std::function<void(QTextDocument &)> &change) const {
  const std::unique_ptr<QTextDocument> copy(m_document->clone());
  change(*copy);
  return copy->toHtml();
}

bool BodyShowing::isTall() const {
  return m_state == State::LaidOut && !m_layout.isNull() &&
         m_layout->documentSize().height() > LayoutTrial::TallestLayout / 2;
}

void BodyShowing::edit(const QTextCursor &at, Edit make, EditTold told) {
  m_edits.push_back({at, std::move(make), std::move(told)});
  tryEdit();
}

void BodyShowing::tryEdit() {
  if (m_edits.empty() || m_editTrial || m_zoomTrial || m_state != State::LaidOut || m_pane.isNull())
    return;
  // With no worker the edit is made as any edit is, the copy not made for nothing.
  if (!LayoutTrial::available()) {
    endEdit(EditOutcome::Made);
    return;
  }
  const AskedEdit &asked = m_edits.front();
  // Made on a copy at the same place, with the same format for what is typed or pasted there.
  const QString html = changedHtml([&asked](QTextDocument &copy) {
    QTextCursor cursor(&copy);
    cursor.setPosition(asked.at.anchor());
    cursor.setPosition(asked.at.position(), QTextCursor::KeepAnchor);
    if (!asked.at.hasSelection())
      cursor.setCharFormat(asked.at.charFormat());
    asked.make(cursor);
  });
  m_editTrial = shownTrial(html, m_document->defaultFont(), paneWidth(*m_pane), 0);
  if (!m_editTrial) {
    endEdit(EditOutcome::Made);
    return;
  }
  m_editRevision = m_document->revision();
  connect(m_editTrial.get(), &LayoutTrial::Trial::changed, this, &BodyShowing::editTried);
}

void BodyShowing::editTried() {
  const Stage stage = m_editTrial->stage();
  const bool tooLong = stage == Stage::Slow || m_editTrial->pastTheRange();
  if (!tooLong && stage != Stage::LaidOut && stage != Stage::NoWorker)
    return;
  if (stage == Stage::LaidOut && !tooLong && m_document->revision() == m_editRevision) {
    // The worker's layout at the narrowest width goes on for the text as edited: until that is in,
    // the pane keeps to widths near its own.
    m_trial = std::move(m_editTrial);
    disconnect(m_trial.get(), nullptr, this, nullptr);
    connect(m_trial.get(), &LayoutTrial::Trial::changed, this, &BodyShowing::advance);
    m_narrowest = LayoutTrial::Trial::Narrowest::Pending;
    m_laidOutWidth = m_pane->viewport()->width();
    endEdit(EditOutcome::Made);
    return;
  }
  // What it tells after this is no longer asked for.
  disconnect(m_editTrial.get(), nullptr, this, nullptr);
  m_editTrial.release()->deleteLater();
  // With no worker the edit is made as any edit is; where the text changed since it was tried (an
  // undo from the window's menu), the edit tried is not the one that would be made.
  if (stage == Stage::NoWorker)
    endEdit(EditOutcome::Made);
  else
    endEdit(tooLong ? EditOutcome::TooLong : EditOutcome::Dropped);
}

void BodyShowing::endEdit(EditOutcome outcome) {
  AskedEdit asked = std::move(m_edits.front());
  m_edits.pop_front();
  QTextCursor cursor = asked.at;
  if (outcome == EditOutcome::Made)
    asked.make(cursor);
  QPointer<BodyShowing> self(this);
  asked.told(outcome, cursor);
  if (!self.isNull())
    tryEdit();
}

bool BodyShowing::eventFilter(QObject *watched, QEvent *event) {
  if (watched == m_layout.data())
    return event->type() == QEvent::Timer && m_state == State::Stepping;
  if (watched != m_pane.data() && (m_pane.isNull() || watched != m_pane->viewport()))
    return false;
  if ((m_state == State::Stepping || isEditing()) && m_pane->document() == m_document && isInput(event))
    return true;
  // The wheel turned with Control zooms a read-only pane: the worker lays the body out at the new
  // size first.
  if (event->type() == QEvent::Wheel && watched != m_pane.data() && m_pane->document() == m_document &&
      (static_cast<QWheelEvent *>(event)->modifiers() & Qt::ControlModifier) &&
      !(m_pane->textInteractionFlags() & Qt::TextEditable)) {
    zoom(static_cast<QWheelEvent *>(event)->angleDelta().y() / 120.0);
    return true;
  }
  // The window is being shown: its moment for the worker, before its first paint.
  if (event->type() == QEvent::Show && watched == m_pane.data() && m_momentDue) {
    QPointer<BodyShowing> self(this);
    settle();
    if (self.isNull())
      return false;
  }
  // The first screen painted: the layout goes on once the paint is done.
  if (event->type() == QEvent::Paint && m_state == State::Stepping && m_stepper.isActive() && m_stepper.interval() != 0)
    m_stepper.start(0);
  // A width the body was not tried at is held back: the pane keeps the width it laid it out at.
  if (event->type() == QEvent::Resize && watched != m_pane.data() && m_pane->document() == m_document &&
      (m_state == State::Stepping || m_state == State::LaidOut)) {
    const auto *resize = static_cast<QResizeEvent *>(event);
    if (resize->size().width() != resize->oldSize().width() && !mayTakeWidth(resize->size().width())) {
      m_heldResize = true;
      return true;
    }
  }
  if ((event->type() == QEvent::Show || event->type() == QEvent::Resize) && m_state == State::Held && mayRelease())
    release();
  return false;
}
