#pragma once

#include "bodypictures.h"

#include <QPageLayout>
#include <QPointer>
#include <QTextEdit>

class PrintSteps;
class QAction;
class QFocusEvent;
class QKeyEvent;
class QMimeData;
class QPagedPaintDevice;
class QPrinter;

// The rich-text widget base of every text area that shows a document or message body. It
// takes the keyboard focus when clicked, not through the Tab key, and offers find, export to a
// text or PDF file, print, print preview and copy. Each operation that lets text leave the
// program reports its size (in 16-bit characters of the whole document, or of the copied
// selection) so that the hosting window can write an audit line.
//
// Text leaves only under the copy right (mayCopy) and always with that report: the copy keys
// run copyToClipboard, and a selection dragged out or taken as the X11 primary selection is
// empty without the right and reported by whoever takes it with it (SelectionMimeData). What
// leaves is the body's own text: the marks the bounds put in for the layout (BoundMarks) are
// taken out of every copy, export and print (the signs of joined lines print as they are shown),
// and the counts reported are of the text without them.
class AbstractTextReader : public QTextEdit {
  Q_OBJECT

public:
  explicit AbstractTextReader(QWidget *parent = nullptr);
  ~AbstractTextReader() override;

  // True while the widget has a selection that can be copied.
  bool isCopyAvailable() const { return m_copyAvailable; }
  // The window's export-to-PDF action: printing to a file is an export, offered by the print
  // dialogs only while that action is enabled and then reported as one. Without an action,
  // print and print preview reach printers only.
  void setExportToPdfAction(QAction *action);

  // A document of the toolkit's own asks its widget before loading a resource from a file:
  // the answer is that of BodyPictures, so nothing else is ever loaded, and the widget keeps
  // the pictures of its current document as a TextDocument keeps its own.
  QVariant loadResource(int type, const QUrl &name) override;

signals:
  // Emitted before the standard focus handling runs.
  void focusIn(QFocusEvent *focusEvent);
  // The length of the document's plain text after a text export to a chosen file.
  void exportBytesToTextFile(uint bytesOut);
  // The length of the document's plain text after a PDF export to a chosen file, also when
  // print or print preview wrote to a file.
  void exportBytesToPdfFile(uint bytesOut);
  // The length of the document's plain text after printing on a printer, also of a selection only.
  void printBytes(uint bytesOut);
  // The length of the copied selection in characters, a paragraph break counting as one.
  void copyBytesToClipboard(uint bytesOut);

public slots:
  // Runs the find dialog modally on this widget.
  virtual void findText();
  // Asks for a file name (starting at pathName) and writes the document as text.
  virtual void exportToTextFile(QString pathName);
  // Asks for a file name (starting at pathName) and writes the document as PDF.
  virtual void exportToPdfFile(QString pathName);
  // Prints through the print dialog; the argument is not used.
  virtual void print(QString fileName);
  // Paints the document on the printer; the preview dialog calls it for every repaint.
  virtual void printPreview(QPrinter *printer);
  // Shows the print preview dialog; the argument is not used.
  virtual void printPreview(QString fileName);
  // Copies the selection; without one nothing happens and nothing is emitted.
  virtual void copyToClipboard();

protected:
  void focusInEvent(QFocusEvent *event) override;
  // The copy keys copy through copyToClipboard; every other key is the toolkit's.
  void keyPressEvent(QKeyEvent *event) override;
  // The selection as it leaves without an explicit copy (a drag, the primary selection):
  // nothing without the copy right, otherwise data that reports the copy when it is taken.
  QMimeData *createMimeDataFromSelection() const override;

  // Whether text may be copied out of the widget: while it can be selected, which the windows
  // allow only where copying is granted. Editors hosted in an editor window follow its Copy
  // action instead.
  virtual bool mayCopy() const;
  // Runs the toolkit's copy or cut as the explicit, reported operation it is part of: the
  // selection goes to the clipboard as createMimeDataFromSelection makes it.
  void takeSelection(void (QTextEdit::*operation)());
  // The length of the selection as it leaves (selectedText, without the bounds' marks).
  uint selectionLength() const;

private slots:
  void updateCopyAvailable(bool yes);

private:
  enum class PrintTarget { None, Printer, File };
  bool mayPrintToFile() const;
  // Runs the print dialog on the printer; a file is offered only as mayPrintToFile allows, and
  // a file chosen anyway is refused with a message. None when nothing is to be printed.
  PrintTarget choosePrinter(QPrinter &printer, QWidget *parent, bool offerSelection);
  void reportPrinted(PrintTarget target);
  enum class PrintOutcome { Printed, Cancelled, Refused };
  // Prints the document, or only its selection, without the bounds' marks (BoundMarks), and
  // through the bounds of a printed body (BodyPrinting): where they change what would be
  // printed, its plain form is printed instead, so that no body holds the printing for good.
  // Page by page under a progress dialog of the title, with Cancel (a printer's job then
  // aborted, a file it wrote taken away); refused, with a message, when its layout would not hold.
  PrintOutcome printDocument(QPagedPaintDevice &device, bool selectionOnly, const QString &title);
  // Runs the printing's steps under a progress dialog of the title (over the print preview while it
  // is open): only the layout, or the layout and the pages. Printed when done; a layout past the
  // toolkit's range is told.
  PrintOutcome runPrinting(PrintSteps &printing, const QString &title, bool layoutOnly);
  // Lays the body out on the printer's pages before the print preview paints them, under a
  // progress dialog with Cancel (in the layout worker where there is one, whose layout not done in
  // its time has the preview paint the plain form): false, where cancelled or where the layout
  // cannot hold the body (told).
  bool layOutForPreview(QPrinter &printer);
  bool selectionHasMarks() const;

  QPointer<QAction> m_exportToPdfAction;
  bool m_copyAvailable = false;
  bool m_takingSelection = false;
  // The print preview paints the plain form of the text: its layout was not done in its time.
  bool m_previewPlain = false;
  // The pages the body was laid out on for the preview: pages the preview sets up anew (its page
  // set-up, its orientation) are laid out again before it paints them.
  QPageLayout m_previewLayout;
  int m_previewResolution = 0;
  QPointer<QWidget> m_preview;  // the print preview, while it is open
  // The pictures of m_picturesDocument, when the toolkit's document asks for them.
  BodyPictures::PictureCache m_pictures;
  QPointer<const QTextDocument> m_picturesDocument;
  QMetaObject::Connection m_picturesEmptied;
};
