#pragma once

#include "bodyprinting.h"
#include "layouttrial.h"

#include <QString>

#include <memory>
#include <optional>

class QPrinter;
class QTextDocument;

// A document printed by the layout worker (layouttrial.h) instead of the window: laid out there on
// pages like the printer's, its progress told as it goes, then printed there, on the printer the
// user chose or into a PDF file, so that the work is done once and the window stays painted and
// may cancel from the first moment. The worker prints the document as the windows print it
// (BodyPrinting, with the bounds of a printed body); where its layout or printing does not end in
// its time, it prints the plain form of the document's text instead, and where that does not end
// in its time either, the printing fails.
class WorkerPrinting : public PrintSteps {
public:
  // Starts laying the document out in the worker on pages of the printer's size and resolution:
  // null when there is no worker (the window then prints it itself).
  static std::unique_ptr<WorkerPrinting> start(const QTextDocument &document, const QPrinter &printer);
  ~WorkerPrinting() override;
  WorkerPrinting(const WorkerPrinting &) = delete;
  WorkerPrinting &operator=(const WorkerPrinting &) = delete;

  // Where the pages go once laid out: the printer as it is set (its printer, or its file), or a
  // PDF file at path (written by the worker; the caller puts it in its place).
  void printTo(const QPrinter &printer);
  void printToFile(const QString &path);

  // Waits a moment for the worker's answers.
  Stage step() override;
  Stage stage() const override { return m_stage; }
  double laidOut() const override;
  int pages() const override;
  int printedPages() const override;
  int mostPages() const override;
  bool printedPlain() const override;

private:
  explicit WorkerPrinting(LayoutTrial::Printed request);
  void begin();

  LayoutTrial::Printed m_request;
  std::unique_ptr<LayoutTrial::Trial> m_trial;
  std::optional<LayoutTrial::PrintTarget> m_target;
  bool m_targetSent = false;
  Stage m_stage = Stage::LayingOut;
};
