#include "abstracttextreader.h"

#include "prompter.h"
#include "searchdialog.h"

#include <QFocusEvent>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentWriter>

AbstractTextReader::AbstractTextReader(QWidget *parent) : QTextEdit(parent) {
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QTextEdit::copyAvailable, this, &AbstractTextReader::updateCopyAvailable);
}

AbstractTextReader::~AbstractTextReader() = default;

namespace {

// What every document-wide report counts: the 16-bit characters of the whole plain text.
uint plainTextLength(const QTextDocument *document) { return static_cast<uint>(document->toPlainText().size()); }

}  // namespace

void AbstractTextReader::findText() {
  // Closing the dialog puts the cursor back and removes the highlights.
  FindDialog dialog(this, this);
  Prompter::exec(dialog);
}

void AbstractTextReader::exportToTextFile(QString pathName) {
  const QString fileName =
      Prompter::saveFileName(this, tr("ExportToTextFile"), pathName, QStringLiteral("Text Files (*.txt)"));
  if (fileName.isEmpty())
    return;
  // No format given: the writer takes it from the suffix (plain UTF-8 text for ".txt").
  QTextDocumentWriter writer(fileName);
  writer.write(document());
  emit exportBytesToTextFile(plainTextLength(document()));
}

void AbstractTextReader::exportToPdfFile(QString pathName) {
  const QString fileName =
      Prompter::saveFileName(this, tr("ExportToPdfFile"), pathName, QStringLiteral("PDF Files (*.pdf)"));
  if (fileName.isEmpty())
    return;
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFileName(fileName);
  printer.setOutputFormat(QPrinter::PdfFormat);
  document()->print(&printer);
  emit exportBytesToPdfFile(plainTextLength(document()));
}

void AbstractTextReader::print(QString) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (textCursor().hasSelection())
    dialog.setOption(QAbstractPrintDialog::PrintSelection, true);
  dialog.setWindowTitle(tr("PrintDialog"));
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;
  // Prints only the selection when the user chose that range; the report is the whole text.
  QTextEdit::print(&printer);
  emit printBytes(plainTextLength(document()));
}

void AbstractTextReader::printPreview(QPrinter *printer) { document()->print(printer); }

void AbstractTextReader::printPreview(QString) {
  QPrinter printer(QPrinter::HighResolution);
  QPrintPreviewDialog dialog(&printer, this);
  connect(&dialog, &QPrintPreviewDialog::paintRequested, this, qOverload<QPrinter *>(&AbstractTextReader::printPreview));
  // The preview ends accepted only when the user printed from it.
  if (Prompter::exec(dialog) == QDialog::Accepted)
    emit printBytes(plainTextLength(document()));
}

void AbstractTextReader::copyToClipboard() {
  if (!m_copyAvailable)
    return;
  const QString selected = textCursor().selectedText();
  copy();
  emit copyBytesToClipboard(static_cast<uint>(selected.size()));
}

void AbstractTextReader::focusInEvent(QFocusEvent *event) {
  emit focusIn(event);
  QTextEdit::focusInEvent(event);
}

void AbstractTextReader::updateCopyAvailable(bool yes) { m_copyAvailable = yes; }
