/*
 * Forms the base of the editable text widget and ties it to its host window. The list slots differ
 * only in their style: each hands its own QTextListFormat style to insertTextList() or
 * formatTextList(). Moves of the cursor are relayed through a signal that has the same name as the
 * toolkit's but carries the cursor.
 */
#include "abstracttexteditor.h"

#include "abstracttexteditorview.h"

#include <QContextMenuEvent>
#include <QKeyEvent>

// The cast gives null when the parent is null or not an AbstractTextEditorView, so users of
// m_hostWindow must test it. It needs the full class, hence the include. The parent is looked at
// only once: a later setParent() leaves the pointer as it was.
AbstractTextEditor::AbstractTextEditor(QWidget *parent)
    : AbstractTextReader(parent), m_hostWindow(qobject_cast<AbstractTextEditorView *>(parent)) {
  // The empty qOverload picks the signal without arguments, the form that QTextEdit declares.
  connect(this, qOverload<>(&QTextEdit::cursorPositionChanged), this, &AbstractTextEditor::emitCursorPosition);
}

AbstractTextEditor::~AbstractTextEditor() = default;

void AbstractTextEditor::insertHorizontalRuler() {}
void AbstractTextEditor::insertTextListDisc() { insertTextList(QTextListFormat::ListDisc); }
void AbstractTextEditor::insertTextListCircle() { insertTextList(QTextListFormat::ListCircle); }
void AbstractTextEditor::insertTextListSquare() { insertTextList(QTextListFormat::ListSquare); }
void AbstractTextEditor::insertTextListDecimal() { insertTextList(QTextListFormat::ListDecimal); }
void AbstractTextEditor::insertTextListUpperAlpha() { insertTextList(QTextListFormat::ListUpperAlpha); }
void AbstractTextEditor::insertTextListLowerAlpha() { insertTextList(QTextListFormat::ListLowerAlpha); }
void AbstractTextEditor::insertTextListUpperRoman() { insertTextList(QTextListFormat::ListUpperRoman); }
void AbstractTextEditor::insertTextListLowerRoman() { insertTextList(QTextListFormat::ListLowerRoman); }
void AbstractTextEditor::formatBold(bool) {}
void AbstractTextEditor::formatItalic(bool) {}
void AbstractTextEditor::formatUnderline(bool) {}
void AbstractTextEditor::formatFont(QString) {}
void AbstractTextEditor::formatFontSize(QString) {}
void AbstractTextEditor::formatFontColor(QString) {}
void AbstractTextEditor::formatIncreaseIndent() {}
void AbstractTextEditor::formatDecreaseIndent() {}
// In an exclusive group of checkable actions, a switch from disc to square reports false for disc
// and true for square. Ignoring false here and in the slots below means that such a switch reaches
// formatTextList() once, with ListSquare, whatever the order of the two reports.
void AbstractTextEditor::formatTextListDisc(bool isChecked) {
  if (isChecked)
    formatTextList(QTextListFormat::ListDisc);
}
void AbstractTextEditor::formatTextListCircle(bool isChecked) {
  if (isChecked)
    formatTextList(QTextListFormat::ListCircle);
}
void AbstractTextEditor::formatTextListSquare(bool isChecked) {
  if (isChecked)
    formatTextList(QTextListFormat::ListSquare);
}
void AbstractTextEditor::formatTextListDecimal(bool isChecked) {
  if (isChecked)
    formatTextList(QTextListFormat::ListDecimal);
}
void AbstractTextEditor::formatTextListUpperAlpha(bool isChecked) {
  if (isChecked)
    formatTextList(QTextListFormat::ListUpperAlpha);
}
void AbstractTextEditor::formatTextListLowerAlpha(bool isChecked) {
  if (isChecked)
    formatTextList(QTextListFormat::ListLowerAlpha);
}
void AbstractTextEditor::formatTextListUpperRoman(bool isChecked) {
  if (isChecked)
    formatTextList(QTextListFormat::ListUpperRoman);
}
void AbstractTextEditor::formatTextListLowerRoman(bool isChecked) {
  if (isChecked)
    formatTextList(QTextListFormat::ListLowerRoman);
}
void AbstractTextEditor::unformatTextList() {}
void AbstractTextEditor::insertRows() {}
void AbstractTextEditor::insertColumns() {}
void AbstractTextEditor::deleteRows() {}
void AbstractTextEditor::deleteColumns() {}
void AbstractTextEditor::insertIcon(QString) {}
void AbstractTextEditor::cutToClipboard() {}
void AbstractTextEditor::pasteFromClipboard() {}

void AbstractTextEditor::keyPressEvent(QKeyEvent *event) { AbstractTextReader::keyPressEvent(event); }

void AbstractTextEditor::contextMenuEvent(QContextMenuEvent *event) { AbstractTextReader::contextMenuEvent(event); }

// textCursor() returns a copy, so a receiver can move it without moving the widget's own cursor.
// The unqualified name finds this class's signal, which hides the one in QTextEdit.
void AbstractTextEditor::emitCursorPosition() { emit cursorPositionChanged(textCursor()); }

void AbstractTextEditor::insertTextList(QTextListFormat::Style) {}

void AbstractTextEditor::formatTextList(QTextListFormat::Style) {}
