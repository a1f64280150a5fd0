#include "abstracttextreader.h"

#include "prompter.h"
#include "searchdialog.h"

#include <QFocusEvent>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSaveFile>
#include <QTextCursor>
#include <QTextDocument>

#include <functional>

AbstractTextReader::AbstractTextReader(QWidget *parent) : QTextEdit(parent) {
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QTextEdit::copyAvailable, this, &AbstractTextReader::updateCopyAvailable);
}

AbstractTextReader::~AbstractTextReader() = default;

namespace {

// What every document-wide report counts: the 16-bit characters of the whole plain text.
uint plainTextLength(const QTextDocument *document) { return static_cast<uint>(document->toPlainText().size()); }

// Writes the file whole or not at all: true when every byte reached it. A failed export is
// told to the user, titled as the export, and nothing is reported to be audited.
bool exported(QWidget *parent, const QString &title, const QString &fileName,
              const std::function<void(QSaveFile &)> &write) {
  QSaveFile file(fileName);
  if (file.open(QIODevice::WriteOnly)) {
    write(file);
    if (file.commit())
      return true;
  }
  Prompter::warning(parent, title, AbstractTextReader::tr("ExportFailedWarning").arg(file.errorString()));
  return false;
}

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
  // Plain UTF-8 text whatever the name's suffix, so a typed name never picks another format.
  const QString text = document()->toPlainText();
  if (exported(this, tr("ExportToTextFile"), fileName, [&text](QSaveFile &file) { file.write(text.toUtf8()); }))
    emit exportBytesToTextFile(static_cast<uint>(text.size()));
}

void AbstractTextReader::exportToPdfFile(QString pathName) {
  const QString fileName =
      Prompter::saveFileName(this, tr("ExportToPdfFile"), pathName, QStringLiteral("PDF Files (*.pdf)"));
  if (fileName.isEmpty())
    return;
  // The pages of a high-resolution PDF printer with its defaults, written through a device
  // that tells whether every byte arrived.
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  const auto write = [this, &printer](QSaveFile &file) {
    QPdfWriter pdf(&file);
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    document()->print(&pdf);
  };
  if (exported(this, tr("ExportToPdfFile"), fileName, write))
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
