#include "texteditor.h"

TextEditor::TextEditor(QWidget *parent) : AbstractTextEditor(parent) {}

TextEditor::~TextEditor() = default;

void TextEditor::insertPicture() {}

void TextEditor::insertTable() {}

void TextEditor::setColumnWidth() {}

void TextEditor::replaceText() {}

void TextEditor::checkSpelling() {}

void TextEditor::hidePane() { hide(); }

void TextEditor::showPane() {}

void TextEditor::resetPane() {}

DocumentEditor::DocumentEditor(QWidget *parent) : TextEditor(parent) {}

DocumentEditor::~DocumentEditor() = default;

MessageEditor::MessageEditor(QWidget *parent) : TextEditor(parent) {}

MessageEditor::~MessageEditor() = default;
