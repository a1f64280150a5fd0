#include "abstracttextreader.h"

#include <QFocusEvent>
#include <QTextCursor>

AbstractTextReader::AbstractTextReader(QWidget *parent) : QTextEdit(parent) {
  setFocusPolicy(Qt::ClickFocus);
  connect(this, &QTextEdit::copyAvailable, this, &AbstractTextReader::updateCopyAvailable);
}

AbstractTextReader::~AbstractTextReader() = default;

void AbstractTextReader::findText() {}

void AbstractTextReader::exportToTextFile(QString) {}

void AbstractTextReader::exportToPdfFile(QString) {}

void AbstractTextReader::print(QString) {}

void AbstractTextReader::printPreview(QPrinter *) {}

void AbstractTextReader::printPreview(QString) {}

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
