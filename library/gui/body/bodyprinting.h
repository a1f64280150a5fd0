#pragma once

#include <QtGui/qtguiglobal.h>

#include <memory>

// The resolution the toolkit takes a document's pixels in when it prints one (a document not laid
// out in pages has the screen's pixels, its margins of 2 cm counted in them), and lays fonts out at.
Q_GUI_EXPORT int qt_defaultDpiX();
Q_GUI_EXPORT int qt_defaultDpiY();

class QPagedPaintDevice;
class QTextDocument;

// What a document (a body as it stands in a window, or a part of it) is printed or exported to a
// PDF file as on the device's pages (as the toolkit prints a document: 2 cm of margin on every
// side): walked at the page's width, as boundBody walks a body; past a budget of a shown body, or
// with a cell of an outermost table taller than MaximumCellHeight, the plain form of its text is
// printed instead (simplified holds it, a document of the windows' kind). The windows print in the
// layout worker (layouttrial.h), which prints the plain form where the printing does not end in its
// time. A body that is only long prints as it
// is: how many pages it takes is what the layout makes of it (BodyPrinting).
struct PrintedBody {
  std::unique_ptr<QTextDocument> simplified;  // null: the document as it is
};
PrintedBody boundPrintedBody(const QTextDocument &document, const QPagedPaintDevice &device);

// Prints a document on the device as the windows print it, in steps a window runs one at a time
// (between them it stays painted and may cancel): the document as it stands, or its plain form
// where the bounds of a printed body ask for it (boundPrintedBody), without the bounds' marks
// (BoundMarks::printableCopy); on the device's pages as the toolkit prints a document (a copy laid
// out at the page's size, 2 cm of margin, the page's number under it; of a printer, the pages of
// its range). First the copy is laid out, a few blocks a step, then each step prints a page. The
// toolkit lays a document out in fixed point of 2^31 / 64 device units (some 2,400 pages at 1,200
// dots an inch) and past that silently loses pages: a document whose layout reaches the range is
// not printed at all (nothing is written to the device), and the user is to be told, with
// mostPages. The device is opened for painting only once the layout is whole.
// The steps of a printing, wherever it runs (here, or in the layout worker: workerprinting.h).
class PrintSteps {
public:
  enum class Stage {
    LayingOut,     // the copy laid out up to laidOut()
    Printing,      // printedPages() of pages() printed
    Printed,       // every page printed, the device closed
    PastTheRange,  // the layout reached the toolkit's range: nothing printed
    Failed         // the device could not be painted on, or refused a new page
  };
  virtual ~PrintSteps();
  // Does the next step (some tens of milliseconds of layout, or one page) and returns the stage
  // after it; a stage past Printing does nothing more.
  virtual Stage step() = 0;
  virtual Stage stage() const = 0;
  // The share of the copy's text laid out (0 to 1), the pages to print (once laid out) and those
  // printed, and the most pages of the device's size that the layout's range holds.
  virtual double laidOut() const = 0;
  virtual int pages() const = 0;
  virtual int printedPages() const = 0;
  virtual int mostPages() const = 0;
  // Whether the plain form of the document is printed.
  virtual bool printedPlain() const = 0;
};

class BodyPrinting : public PrintSteps {
public:
  // plain: the plain form of the document's text is printed, whatever the bounds ask for (its
  // printing did not end in its time).
  BodyPrinting(const QTextDocument &document, QPagedPaintDevice &device, bool plain = false);
  // Prints a document of its own (one read only to be printed), which it changes as printing needs
  // rather than printing a copy of it: its marks are taken out where they stand.
  BodyPrinting(std::unique_ptr<QTextDocument> document, QPagedPaintDevice &device);
  ~BodyPrinting() override;
  BodyPrinting(const BodyPrinting &) = delete;
  BodyPrinting &operator=(const BodyPrinting &) = delete;

  Stage step() override;
  Stage stage() const override;
  // The pages are painted on device instead, of the same size and resolution as the device laid
  // out for (a file opened only once the layout is known to fit); before the first page.
  void printOn(QPagedPaintDevice &device);
  // Ends the painting on the device where pages were begun and not all printed (cancelled): the
  // caller discards what was written. The destructor does it too.
  void close();
  double laidOut() const override;
  bool printedPlain() const override;
  int pages() const override;
  int printedPages() const override;
  int mostPages() const override;

private:
  // Takes the document to print (the printing's own, without marks; plain: the plain form of the
  // body), and readies it for its layout on the device's pages.
  void setUp(std::unique_ptr<QTextDocument> printed, bool plain);

  struct State;
  std::unique_ptr<State> m_state;
};

// Prints the document on the device in one go (BodyPrinting's steps one after the other), its plain
// form when plain. False, printing nothing, when its layout reaches the toolkit's range.
bool printBoundedBody(const QTextDocument &document, QPagedPaintDevice &device, bool plain = false);
