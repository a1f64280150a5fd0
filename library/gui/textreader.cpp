#include "textreader.h"

#include <QKeyEvent>

TextReader::TextReader(QWidget *parent) : AbstractTextReader(parent) { setContextMenuPolicy(Qt::CustomContextMenu); }

TextReader::~TextReader() = default;

void TextReader::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Copy)) {
    // The window lets text be selected only where it may be copied.
    if (textInteractionFlags() & (Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard))
      copyToClipboard();
    event->accept();
    return;
  }
  AbstractTextReader::keyPressEvent(event);
}
