#include "abstracttextreader.h"

#include "bodypictures.h"
#include "gui/body/boundmarks.h"
#include "gui/body/bodyprinting.h"
#include "gui/body/workerprinting.h"
#include "gui/lib/prompter.h"
#include "gui/dialog/searchdialog.h"
#include "selectionmimedata.h"
#include "textdocument.h"

#include <ace/Log_Msg.h>

#include <QAction>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QScopedValueRollback>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTemporaryFile>
#include <QTextDocumentFragment>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <functional>
#include <memory>

AbstractTextReader::AbstractTextReader(QWidget *parent) : QTextEdit(parent) {
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QTextEdit::copyAvailable, this, &AbstractTextReader::updateCopyAvailable);
}

AbstractTextReader::~AbstractTextReader() = default;

namespace {

// What every document-wide report counts: the 16-bit characters of the whole plain text, as it
// leaves the program (without the bounds' marks).
uint plainTextLength(const QTextDocument *document) { return static_cast<uint>(BoundMarks::plainTextSize(*document)); }

// Writes the file whole or not at all: true when every byte reached it. A failed export is
// told to the user, titled as the export, and nothing is reported to be audited.
// cancelled: set by write when the user ended the writing, which is then no failure.
bool exported(QWidget *parent, const QString &title, const QString &fileName,
              const std::function<void(QSaveFile &)> &write, const bool &cancelled = false) {
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly)) {
    write(file);
    if (cancelled)
      return false;
    if (file.commit())
      return true;
  }
  Prompter::warning(parent, title, AbstractTextReader::tr("ExportFailedWarning").arg(file.errorString()));
  return false;
}

// Puts the file written at partial in the place of name (a file there is replaced whole), with
// the permissions a new file of the user's gets, or those of the file it replaces: false, with why
// in failure, when it cannot.
bool putInPlace(const QString &partial, const QString &name, QString &failure) {
  const QFileDevice::Permissions permissions =
      QFile::exists(name)
          ? QFile::permissions(name)
          : QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
  QFile::setPermissions(partial, permissions);
  if (std::rename(QFile::encodeName(partial).constData(), QFile::encodeName(name).constData()) == 0)
    return true;
  failure = QString::fromLocal8Bit(std::strerror(errno));
  return false;
}

}  // namespace

void AbstractTextReader::findText() {
  // Closing the dialog puts the cursor back and removes the highlights.
  FindDialog dialog(this, this);
  Prompter::exec(dialog);
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a virtual the windows override; QString is shared, not copied
void AbstractTextReader::exportToTextFile(QString pathName) {
  const QString fileName =
      Prompter::saveFileName(this, tr("ExportToTextFile"), pathName, QStringLiteral("Text Files (*.txt)"));
  if (fileName.isEmpty())
    return;
  // Plain UTF-8 text whatever the name's suffix, so a typed name never picks another format; the
  // body's own text, without the bounds' marks.
  const QString text = BoundMarks::plainText(*document());
  if (exported(this, tr("ExportToTextFile"), fileName, [&text](QSaveFile &file) { file.write(text.toUtf8()); }))
    emit exportBytesToTextFile(static_cast<uint>(text.size()));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a virtual the windows override; QString is shared, not copied
void AbstractTextReader::exportToPdfFile(QString pathName) {
  // The pages of a high-resolution PDF printer with its defaults, written through a device
  // that tells whether every byte arrived. The body is laid out on them first: one the layout
  // cannot hold is told before a file name is asked for, and the file is written only then.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const QString title = tr("ExportToPdfFile");
  // Laid out and printed by the layout worker where there is one: the window stays painted.
  if (const std::unique_ptr<WorkerPrinting> inWorker = WorkerPrinting::start(*document(), printer)) {
    if (runPrinting(*inWorker, title, true) != PrintOutcome::Printed)
      return;
    const QString fileName = Prompter::saveFileName(this, title, pathName, QStringLiteral("PDF Files (*.pdf)"));
    if (fileName.isEmpty())
      return;
    // Written beside the file under a name of its own and put in its place once whole: the file is
    // written whole or not at all.
    QString partial;
    {
      QTemporaryFile file(fileName + QStringLiteral(".XXXXXX"));
      file.setAutoRemove(false);
      if (!file.open()) {
        Prompter::warning(this, title, tr("ExportFailedWarning").arg(file.errorString()));
        return;
      }
      partial = file.fileName();
    }
    inWorker->printToFile(partial);
    const PrintOutcome outcome = runPrinting(*inWorker, title, false);
    QString failure;
    if (outcome == PrintOutcome::Printed && !putInPlace(partial, fileName, failure))
      Prompter::warning(this, title, tr("ExportFailedWarning").arg(failure));
    else if (outcome == PrintOutcome::Printed)
      emit exportBytesToPdfFile(plainTextLength(document()));
    QFile::remove(partial);
    return;
  }
  BodyPrinting printing(*document(), printer);
  if (runPrinting(printing, title, true) != PrintOutcome::Printed)
    return;
  const QString fileName = Prompter::saveFileName(this, title, pathName, QStringLiteral("PDF Files (*.pdf)"));
  if (fileName.isEmpty())
    return;
  bool cancelled = false;
  const auto write = [this, &printer, &printing, &title, &cancelled](QSaveFile &file) {
    QPdfWriter pdf(&file);
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    printing.printOn(pdf);
    // Cancelled, the file is never written: what was painted is discarded.
    cancelled = runPrinting(printing, title, false) != PrintOutcome::Printed;
    printing.close();
    if (cancelled)
      file.cancelWriting();
  };
  if (exported(this, title, fileName, write, cancelled))
    emit exportBytesToPdfFile(plainTextLength(document()));
}

void AbstractTextReader::setExportToPdfAction(QAction *action) { m_exportToPdfAction = action; }

bool AbstractTextReader::mayPrintToFile() const {
  return !m_exportToPdfAction.isNull() && m_exportToPdfAction->isEnabled();
}

AbstractTextReader::PrintTarget AbstractTextReader::choosePrinter(QPrinter &printer, QWidget *parent,
                                                                  bool offerSelection) {
  const bool toFileAllowed = mayPrintToFile();
  QPrintDialog dialog(&printer, parent);
  dialog.setOption(QAbstractPrintDialog::PrintToFile, toFileAllowed);
  if (offerSelection && textCursor().hasSelection())
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
  dialog.setWindowTitle(tr("PrintDialog"));
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return PrintTarget::None;
  // Whatever the dialog offered, a printer that writes a file is an export.
  const bool toFile = printer.outputFormat() != QPrinter::NativeFormat || !printer.outputFileName().isEmpty();
  if (toFile && !toFileAllowed) {
    Prompter::warning(parent, tr("PrintDialog"), tr("PrintToFileRefused"));
    return PrintTarget::None;
  }
  return toFile ? PrintTarget::File : PrintTarget::Printer;
}

void AbstractTextReader::reportPrinted(PrintTarget target) {
  if (target == PrintTarget::File)
    emit exportBytesToPdfFile(plainTextLength(document()));
  else if (target == PrintTarget::Printer)
    emit printBytes(plainTextLength(document()));
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a virtual the windows override; QString is shared, not copied
void AbstractTextReader::print(QString) {
  QPrinter printer(QPrinter::HighResolution);
  const PrintTarget target = choosePrinter(printer, this, true);
  if (target == PrintTarget::None)
    return;
  // Prints only the selection when the user chose that range; the report is the whole text.
  if (printDocument(printer, printer.printRange() == QPrinter::Selection, tr("PrintDialog")) == PrintOutcome::Printed)
    reportPrinted(target);
}

// The preview paints as it opens, in one go: a dialog of its own would stand before it. Its layout
// was done before in time (in the worker, where there is one), or the plain form is painted; pages
// the preview set up anew are laid out so first, and a layout cancelled or refused paints nothing.
void AbstractTextReader::printPreview(QPrinter *printer) {
  const bool laidOut = printer->pageLayout() == m_previewLayout && printer->resolution() == m_previewResolution;
  if (laidOut || layOutForPreview(*printer))
    printBoundedBody(*document(), *printer, m_previewPlain);
}

bool AbstractTextReader::layOutForPreview(QPrinter &printer) {
  // The pages are taken for laid out only once they are: cancelled or refused, they are laid out
  // again before any paint of them.
  m_previewLayout = QPageLayout();
  bool plain = false;
  if (const std::unique_ptr<WorkerPrinting> inWorker = WorkerPrinting::start(*document(), printer)) {
    if (runPrinting(*inWorker, tr("PrintDialog"), true) != PrintOutcome::Printed)
      return false;
    plain = inWorker->printedPlain();
  } else {
    BodyPrinting printing(*document(), printer);
    if (runPrinting(printing, tr("PrintDialog"), true) != PrintOutcome::Printed)
      return false;
  }
  m_previewPlain = plain;
  m_previewLayout = printer.pageLayout();
  m_previewResolution = printer.resolution();
  return true;
}

AbstractTextReader::PrintOutcome AbstractTextReader::runPrinting(PrintSteps &printing, const QString &title,
                                                                 bool layoutOnly) {
  QWidget *parent = m_preview ? m_preview.data() : this;
  const auto step = [&printing, layoutOnly](QProgressDialog &dialog) {
    const BodyPrinting::Stage stage = printing.step();
    if (stage == BodyPrinting::Stage::LayingOut) {
      dialog.setLabelText(tr("PrintLayingOut"));
      dialog.setRange(0, 1000);
      dialog.setValue(static_cast<int>(printing.laidOut() * 1000));
      return true;
    }
    if (stage != BodyPrinting::Stage::Printing || layoutOnly)
      return false;
    if (printing.printedPages() <= 1)
      dialog.setLabelText(tr("PrintingPages"));
    dialog.setRange(0, printing.pages());
    dialog.setValue(printing.printedPages());
    return true;
  };
  if (!Prompter::progress(parent, title, step))
    return PrintOutcome::Cancelled;
  switch (printing.stage()) {
  case BodyPrinting::Stage::Printing:
    return layoutOnly ? PrintOutcome::Printed : PrintOutcome::Cancelled;
  case BodyPrinting::Stage::Printed:
    return PrintOutcome::Printed;
  case BodyPrinting::Stage::PastTheRange:
    Prompter::warning(parent, title, tr("PrintTooLongWarning").arg(printing.mostPages()));
    return PrintOutcome::Refused;
  case BodyPrinting::Stage::Failed:
    Prompter::warning(parent, title, tr("PrintFailedWarning"));
    return PrintOutcome::Refused;
  default:
    return PrintOutcome::Cancelled;
  }
}

AbstractTextReader::PrintOutcome AbstractTextReader::printDocument(QPagedPaintDevice &device, bool selectionOnly,
                                                                   const QString &title) {
  const QTextDocument *printed = document();
  // A selection is printed as a document of its own, as the toolkit prints it.
  std::unique_ptr<QTextDocument> selection;
  if (selectionOnly) {
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
      return PrintOutcome::Printed;
    selection = std::make_unique<QTextDocument>(document());
    selection->setMetaInformation(QTextDocument::DocumentTitle,
                                  document()->metaInformation(QTextDocument::DocumentTitle));
    selection->setPageSize(document()->pageSize());
    selection->setDefaultFont(document()->defaultFont());
    selection->setUseDesignMetrics(document()->useDesignMetrics());
    QTextCursor(selection.get()).insertFragment(cursor.selection());
    printed = selection.get();
  }
  // Walked at the page's width: past the budgets of a shown body (or with a table cell many
  // pages tall) the plain form of its text is printed; laid out and printed page by page, by the
  // layout worker where there is one.
  if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
    if (const std::unique_ptr<WorkerPrinting> inWorker = WorkerPrinting::start(*printed, *printer)) {
      inWorker->printTo(*printer);
      const PrintOutcome outcome = runPrinting(*inWorker, title, false);
      // A file the worker began is taken away.
      if (outcome != PrintOutcome::Printed && !printer->outputFileName().isEmpty() &&
          inWorker->stage() != BodyPrinting::Stage::LayingOut)
        QFile::remove(printer->outputFileName());
      return outcome;
    }
  }
  BodyPrinting printing(*printed, device);
  const PrintOutcome outcome = runPrinting(printing, title, false);
  if (outcome == PrintOutcome::Cancelled) {
    // What a printer took of the pages so far is not printed; a file it wrote is taken away.
    if (auto *printer = dynamic_cast<QPrinter *>(&device)) {
      printer->abort();
      if (!printer->outputFileName().isEmpty() && printing.printedPages() > 0)
        QFile::remove(printer->outputFileName());
    }
  }
  return outcome;
}

// NOLINTNEXTLINE(performance-unnecessary-value-param): a virtual the windows override; QString is shared, not copied
void AbstractTextReader::printPreview(QString) {
  QPrinter printer(QPrinter::HighResolution);
  // The pages laid out are forgotten when the preview closes: the document may change afterwards.
  const QScopedValueRollback<QPageLayout> laidOutFor(m_previewLayout);
  // The body is laid out before the preview opens: one the layout cannot hold is told there, and a
  // cancelled one opens no preview.
  if (!layOutForPreview(printer))
    return;
  QPrintPreviewDialog dialog(&printer, this);
  const QScopedValueRollback<QPointer<QWidget>> preview(m_preview, &dialog);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this,
          qOverload<QPrinter *>(&AbstractTextReader::printPreview));
  // The preview's Print asks through the same print dialog as Print itself, so that a file
  // is offered and reported the same way; the preview ends accepted only when it printed.
  PrintTarget target = PrintTarget::None;
  const auto printFromPreview = [this, &printer, &dialog, &target] {
    target = choosePrinter(printer, &dialog, false);
    if (target == PrintTarget::None)
      return;
    if (printDocument(printer, false, tr("PrintDialog")) != PrintOutcome::Printed) {
      target = PrintTarget::None;
      return;
    }
    dialog.accept();
  };
  bool takenOver = false;
  for (QAction *action : dialog.findChildren<QAction *>()) {
    if (QObject::disconnect(action, SIGNAL(triggered(bool)), &dialog, SLOT(_q_print()))) {
      connect(action, &QAction::triggered, &dialog, printFromPreview);
      takenOver = true;
    }
  }
  if (!takenOver) {
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: the print preview offers no print action to guard\n")));
    return;
  }
  if (Prompter::exec(dialog) == QDialog::Accepted)
    reportPrinted(target);
}

void AbstractTextReader::copyToClipboard() {
  if (!m_copyAvailable || !mayCopy())
    return;
  const uint length = selectionLength();
  takeSelection(&QTextEdit::copy);
  emit copyBytesToClipboard(length);
}

void AbstractTextReader::focusInEvent(QFocusEvent *event) {
  emit focusIn(event);
  QTextEdit::focusInEvent(event);
}

void AbstractTextReader::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Copy)) {
    copyToClipboard();
    event->accept();
    return;
  }
  QTextEdit::keyPressEvent(event);
}

bool AbstractTextReader::mayCopy() const {
  return (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard)) != 0;
}

void AbstractTextReader::takeSelection(void (QTextEdit::*operation)()) {
  m_takingSelection = true;
  (this->*operation)();
  m_takingSelection = false;
}

bool AbstractTextReader::selectionHasMarks() const {
  const QTextCursor cursor = textCursor();
  return BoundMarks::hasMarks(*document(), cursor.selectionStart(), cursor.selectionEnd());
}

uint AbstractTextReader::selectionLength() const {
  const QTextCursor cursor = textCursor();
  const int length = cursor.selectedText().size();
  if (!selectionHasMarks())
    return static_cast<uint>(length);
  return static_cast<uint>(length - BoundMarks::markCount(*document(), cursor.selectionStart(), cursor.selectionEnd()));
}

QMimeData *AbstractTextReader::createMimeDataFromSelection() const {
  // The selection's own text: the bounds' marks are taken out of what the toolkit would offer.
  QMimeData *content =
      selectionHasMarks() ? BoundMarks::unmarkedMimeData(textCursor()) : QTextEdit::createMimeDataFromSelection();
  if (m_takingSelection)
    return content;
  if (!mayCopy()) {
    delete content;
    return new QMimeData;
  }
  // The report is a signal of this widget, which the toolkit asks for its data as a constant.
  auto *self = const_cast<AbstractTextReader *>(this);
  return new SelectionMimeData(content, self, document(), selectionLength());
}

void AbstractTextReader::updateCopyAvailable(bool yes) { m_copyAvailable = yes; }

QVariant AbstractTextReader::loadResource(int type, const QUrl &name) {
  // Another document asking: the pictures of the one before are not its pictures.
  QTextDocument *asking = document();
  if (m_picturesDocument != asking) {
    m_pictures.clear();
    m_picturesDocument = asking;
    disconnect(m_picturesEmptied);
    m_picturesEmptied =
        connect(asking, &QTextDocument::contentsChange, this,
                [this, asking](int position, int, int added) { m_pictures.contentsChanged(*asking, position, added); });
  }
  return m_pictures.resource(type, name);
}
