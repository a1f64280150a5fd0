#include "workerprinting.h"

#include "bodyshowing.h"

#include <QPrinter>
#include <QTextDocument>

namespace {

// The moment a step waits for the worker's answers (ms): the progress dialog stays painted.
constexpr int StepMilliseconds = 25;

}  // namespace

std::unique_ptr<WorkerPrinting> WorkerPrinting::start(const QTextDocument &document, const QPrinter &printer) {
  if (!LayoutTrial::available())
    return nullptr;
  // What the worker prints: the document as the window read it, where it has not changed since
  // (read there faster than the toolkit's own writing of it), or as it stands; the worker takes
  // the bounds' marks out as the windows do when they print.
  LayoutTrial::Printed request;
  request.html = BodyShowing::readHtml(document);
  if (request.html.isNull())
    request.html = document.toHtml(QByteArrayLiteral("utf-8"));
  request.font = document.defaultFont();
  request.pageLayout = printer.pageLayout();
  request.resolution = printer.resolution();
  request.fromPage = printer.fromPage();
  request.toPage = printer.toPage();
  std::unique_ptr<WorkerPrinting> printing(new WorkerPrinting(std::move(request)));
  if (!printing->m_trial)
    return nullptr;
  return printing;
}

WorkerPrinting::WorkerPrinting(LayoutTrial::Printed request) : m_request(std::move(request)) { begin(); }

WorkerPrinting::~WorkerPrinting() = default;

void WorkerPrinting::begin() {
  m_trial = LayoutTrial::Trial::printed(m_request);
  m_targetSent = false;
  m_stage = m_trial ? Stage::LayingOut : Stage::Failed;
}

void WorkerPrinting::printTo(const QPrinter &printer) {
  LayoutTrial::PrintTarget target;
  if (printer.outputFormat() == QPrinter::PdfFormat || !printer.outputFileName().isEmpty())
    target.outputFileName = printer.outputFileName();
  target.printerName = printer.printerName();
  target.documentName = printer.docName();
  target.copies = printer.copyCount();
  target.collate = printer.collateCopies();
  target.duplex = int(printer.duplex());
  target.colorMode = int(printer.colorMode());
  m_target = target;
}

void WorkerPrinting::printToFile(const QString &path) {
  LayoutTrial::PrintTarget target;
  target.pdfPath = path;
  m_target = target;
}

WorkerPrinting::Stage WorkerPrinting::step() {
  if (!m_trial || m_stage == Stage::Printed || m_stage == Stage::PastTheRange || m_stage == Stage::Failed)
    return m_stage;
  m_trial->waitAtMost(StepMilliseconds);
  using TrialStage = LayoutTrial::Trial::Stage;
  using Layout = LayoutTrial::Trial::PrintLayout;
  switch (m_trial->stage()) {
  case TrialStage::Slow:
    // Not done in its time: the plain form of its text instead, printed from the start; where that
    // is slow too, nothing more is tried.
    if (m_request.plain) {
      m_stage = Stage::Failed;
    } else {
      m_request.plain = true;
      begin();
    }
    break;
  case TrialStage::Printed:
    m_stage = Stage::Printed;
    break;
  case TrialStage::Printing:
    switch (m_trial->printLayout()) {
    case Layout::Pending:
      m_stage = Stage::LayingOut;
      break;
    case Layout::PastTheRange:
      m_stage = Stage::PastTheRange;
      break;
    case Layout::Failed:
      m_stage = Stage::Failed;
      break;
    case Layout::Printable:
      if (m_target && !m_targetSent) {
        m_trial->printTo(*m_target);
        m_targetSent = true;
      }
      m_stage = Stage::Printing;
      break;
    }
    break;
  default:
    m_stage = Stage::Failed;
    break;
  }
  return m_stage;
}

double WorkerPrinting::laidOut() const { return m_trial ? m_trial->printLaidOut() : 0; }
int WorkerPrinting::pages() const { return m_trial ? m_trial->pages() : 0; }
int WorkerPrinting::printedPages() const { return m_trial ? m_trial->printedPages() : 0; }
int WorkerPrinting::mostPages() const { return m_trial ? m_trial->mostPages() : 0; }
bool WorkerPrinting::printedPlain() const { return m_request.plain || (m_trial && m_trial->printedPlain()); }
