#include "abstracttexteditor.h"

#include "abstracttexteditorview.h"
#include "gui/body/boundedbody.h"
#include "gui/body/boundmarks.h"
#include "selectionmimedata.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <optional>

namespace {

// Plain text as a body's markup: each line a paragraph, its white space as it stands.
QString plainTextHtml(const QString &text) {
  QString html;
  for (const QStringRef &line : text.splitRef(QLatin1Char('\n')))
    html +=
        QStringLiteral("<p style=\"white-space:pre-wrap\">") + line.toString().toHtmlEscaped() + QStringLiteral("</p>");
  return html;
}

// Content coming in bounded as a body is by the markup pass, where it passes the bounds of one: a
// fragment with the bounds' marks in (the plain form, past a budget of a whole body). None where the
// content is within them: it goes in as the toolkit takes it, the same content read.
std::optional<QTextDocumentFragment> boundedContent(const QMimeData &source, bool rich) {
  const QString qrichtext = QStringLiteral("application/x-qrichtext");
  QString content;
  if (rich && source.hasFormat(qrichtext))
    content = QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") + QString::fromUtf8(source.data(qrichtext));
  else if (rich && source.hasHtml())
    content = source.html();
  else
    content = plainTextHtml(source.text());
  const BoundedBody bounded = boundMarkup(content);
  if (!bounded.plain && bounded.html == content)
    return std::nullopt;
  // Read where nothing lays it out.
  QTextDocument read;
  BoundMarks::setHtml(read, bounded.html);
  return QTextDocumentFragment(&read);
}

}  // namespace

AbstractTextEditor::AbstractTextEditor(QWidget *parent)
    : AbstractTextReader(parent), m_hostWindow(qobject_cast<AbstractTextEditorView *>(parent)) {
  connect(this, qOverload<>(&QTextEdit::cursorPositionChanged), this, &AbstractTextEditor::emitCursorPosition);
  connect(this, &QTextEdit::currentCharFormatChanged, this, &AbstractTextEditor::keepMarksToThemselves);
}

AbstractTextEditor::~AbstractTextEditor() = default;

void AbstractTextEditor::insertHorizontalRuler() {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.insertHtml(QStringLiteral("<hr><br>"));
  cursor.endEditBlock();
}

void AbstractTextEditor::insertTextListDisc() { insertTextList(QTextListFormat::ListDisc); }
void AbstractTextEditor::insertTextListCircle() { insertTextList(QTextListFormat::ListCircle); }
void AbstractTextEditor::insertTextListSquare() { insertTextList(QTextListFormat::ListSquare); }
void AbstractTextEditor::insertTextListDecimal() { insertTextList(QTextListFormat::ListDecimal); }
void AbstractTextEditor::insertTextListUpperAlpha() { insertTextList(QTextListFormat::ListUpperAlpha); }
void AbstractTextEditor::insertTextListLowerAlpha() { insertTextList(QTextListFormat::ListLowerAlpha); }
void AbstractTextEditor::insertTextListUpperRoman() { insertTextList(QTextListFormat::ListUpperRoman); }
void AbstractTextEditor::insertTextListLowerRoman() { insertTextList(QTextListFormat::ListLowerRoman); }

void AbstractTextEditor::formatBold(bool isChecked) {
  QTextCharFormat format;
  format.setFontWeight(isChecked ? QFont::Bold : QFont::Normal);
  mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatItalic(bool isChecked) {
  QTextCharFormat format;
  format.setFontItalic(isChecked);
  mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatUnderline(bool isChecked) {
  QTextCharFormat format;
  format.setProperty(QTextFormat::TextUnderlineStyle,
                     static_cast<int>(isChecked ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline));
  mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatFont(QString qstring) {
  QTextCharFormat format;
  format.setFontFamily(qstring);
  mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatFontSize(QString qstring) {
  // Not a number gives 0, which leaves the rendered size alone.
  QTextCharFormat format;
  format.setFontPointSize(qstring.toDouble());
  mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatFontColor(QString qstring) {
  QTextCharFormat format;
  format.setForeground(QBrush(QColor(qstring), Qt::SolidPattern));
  mergeFormatOnWordOrSelection(format);
}

void AbstractTextEditor::formatIncreaseIndent() {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  QTextBlockFormat format = cursor.blockFormat();
  format.setIndent(format.indent() + 1);
  cursor.mergeBlockFormat(format);
  cursor.endEditBlock();
}

void AbstractTextEditor::formatDecreaseIndent() {
  QTextCursor cursor = textCursor();
  QTextBlockFormat format = cursor.blockFormat();
  if (format.indent() <= 0)
    return;
  cursor.beginEditBlock();
  format.setIndent(format.indent() - 1);
  cursor.mergeBlockFormat(format);
  cursor.endEditBlock();
}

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
void AbstractTextEditor::unformatTextList() {
  QTextCursor cursor = textCursor();
  if (cursor.currentList() == nullptr)
    return;
  cursor.beginEditBlock();
  // Every selected paragraph leaves its list, not only the cursor's: the block format given
  // to the selection below does not carry list membership.
  const QTextBlock last = document()->findBlock(cursor.selectionEnd());
  for (QTextBlock block = document()->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
    if (QTextList *list = block.textList())
      list->remove(block);
    if (block == last)
      break;
  }
  QTextBlockFormat format = cursor.blockFormat();
  format.setIndent(0);
  cursor.setBlockFormat(format);
  cursor.endEditBlock();
}

namespace {

// The table and the cell under the cursor; the cell is invalid outside a table.
QTextTableCell currentCell(const QTextCursor &cursor, QTextTable **table) {
  *table = cursor.currentTable();
  return *table == nullptr ? QTextTableCell() : (*table)->cellAt(cursor);
}

}  // namespace

void AbstractTextEditor::insertRows() {
  QTextTable *table = nullptr;
  const QTextTableCell cell = currentCell(textCursor(), &table);
  if (cell.isValid())
    table->insertRows(cell.row() + 1, 1);
}

void AbstractTextEditor::insertColumns() {
  QTextTable *table = nullptr;
  const QTextTableCell cell = currentCell(textCursor(), &table);
  if (cell.isValid())
    table->insertColumns(cell.column() + 1, 1);
}

// The first row and the first column are never deleted.
void AbstractTextEditor::deleteRows() {
  QTextTable *table = nullptr;
  const QTextTableCell cell = currentCell(textCursor(), &table);
  if (cell.isValid() && table->rows() > 1 && cell.row() > 0)
    table->removeRows(cell.row(), 1);
}

void AbstractTextEditor::deleteColumns() {
  QTextTable *table = nullptr;
  const QTextTableCell cell = currentCell(textCursor(), &table);
  if (cell.isValid() && table->columns() > 1 && cell.column() > 0)
    table->removeColumns(cell.column(), 1);
}

void AbstractTextEditor::insertIcon(QString qstring) {
  textCursor().insertHtml(QStringLiteral("<img src=%1>").arg(qstring));
}

void AbstractTextEditor::cutToClipboard() {
  if (!isCopyAvailable() || !mayCut())
    return;
  const uint length = selectionLength();
  takeSelection(&QTextEdit::cut);
  emit cutBytesToClipboard(length);
}

void AbstractTextEditor::pasteFromClipboard() {
  // The clipboard comes in the way everything comes in: insertFromMimeData.
  paste();
}

void AbstractTextEditor::keyPressEvent(QKeyEvent *event) {
  if (event->matches(QKeySequence::Cut)) {
    cutToClipboard();
    event->accept();
    return;
  }
  if (event->matches(QKeySequence::Paste)) {
    pasteFromClipboard();
    event->accept();
    return;
  }
  AbstractTextReader::keyPressEvent(event);
}

void AbstractTextEditor::mousePressEvent(QMouseEvent *event) {
  QTextCursor cursor = textCursor();
  // The toolkit starts a drag from a press inside the selection with any modifiers but Shift
  // alone (which extends the selection): without the copy right no such press finds one.
  if (event->button() == Qt::LeftButton && event->modifiers() != Qt::ShiftModifier && cursor.hasSelection() &&
      !mayCopy()) {
    const int at = cursorForPosition(event->pos()).position();
    if (at >= cursor.selectionStart() && at <= cursor.selectionEnd()) {
      cursor.clearSelection();
      setTextCursor(cursor);
    }
  }
  AbstractTextReader::mousePressEvent(event);
}

bool AbstractTextEditor::isEditable() const {
  return !isReadOnly() && (textInteractionFlags() & Qt::TextEditable) != 0;
}

bool AbstractTextEditor::mayCopy() const {
  return m_hostWindow != nullptr ? m_hostWindow->copyAction()->isEnabled() : AbstractTextReader::mayCopy();
}

bool AbstractTextEditor::mayCut() const {
  if (!isEditable())
    return false;
  return m_hostWindow != nullptr ? m_hostWindow->cutAction()->isEnabled() : AbstractTextReader::mayCopy();
}

bool AbstractTextEditor::mayPaste() const {
  return isEditable() && (m_hostWindow == nullptr || m_hostWindow->pasteAction()->isEnabled());
}

const QMimeData *AbstractTextEditor::ownSelection(const QMimeData *source) const {
  const auto *selection = qobject_cast<const SelectionMimeData *>(source);
  return selection != nullptr && selection->isSelectionOf(this, document()) ? selection->content() : nullptr;
}

bool AbstractTextEditor::canInsertFromMimeData(const QMimeData *source) const {
  if (const QMimeData *own = ownSelection(source))
    return isEditable() && AbstractTextReader::canInsertFromMimeData(own);
  // Judged on the content, so that looking at another widget's selection takes nothing.
  const auto *selection = qobject_cast<const SelectionMimeData *>(source);
  return mayPaste() && AbstractTextReader::canInsertFromMimeData(selection != nullptr ? selection->content() : source);
}

void AbstractTextEditor::insertFromMimeData(const QMimeData *source) {
  if (source == nullptr)
    return;
  if (const QMimeData *own = ownSelection(source)) {
    // Text moved or copied inside the same text neither leaves nor comes in.
    if (isEditable())
      insertUnmarked(own);
    return;
  }
  if (!mayPaste())
    return;
  // Only text is taken in; HTML goes in formatted, the count is the plain text.
  const QString text = source->text();
  if (text.isEmpty())
    return;
  insertUnmarked(source);
  emit pasteBytesFromClipboard(static_cast<uint>(text.size()));
}

void AbstractTextEditor::insertUnmarked(const QMimeData *source) {
  // The toolkit gives text pasted as text the format at the cursor once the selection is gone,
  // whatever it is: beside a mark or in joined lines, it is given that format without them.
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  cursor.removeSelectedText();
  const QTextCharFormat format = cursor.charFormat();
  if (BoundMarks::isMarked(format) || BoundMarks::holdsSigns(format)) {
    cursor.setCharFormat(BoundMarks::unmarked(format));
    setTextCursor(cursor);
  }
  // What comes in is bounded as a body is, whatever it was copied from: a body's copy gives it as it
  // came, without the marks it was shown with, and a word of a megabyte would hold the window for
  // a minute.
  if (const std::optional<QTextDocumentFragment> bounded = boundedContent(*source, acceptRichText())) {
    QTextCursor at = textCursor();
    at.insertFragment(*bounded);
    setTextCursor(at);
    ensureCursorVisible();
  } else {
    AbstractTextReader::insertFromMimeData(source);
  }
  cursor.endEditBlock();
}

void AbstractTextEditor::contextMenuEvent(QContextMenuEvent *event) {
  if (m_hostWindow == nullptr) {
    AbstractTextReader::contextMenuEvent(event);
    return;
  }
  QMenu menu(this);
  menu.addAction(m_hostWindow->undoAction());
  menu.addAction(m_hostWindow->redoAction());
  menu.addSeparator();
  menu.addAction(m_hostWindow->cutAction());
  menu.addAction(m_hostWindow->copyAction());
  menu.addAction(m_hostWindow->pasteAction());
  menu.exec(event->globalPos());
}

void AbstractTextEditor::emitCursorPosition() { emit cursorPositionChanged(textCursor()); }

void AbstractTextEditor::keepMarksToThemselves(const QTextCharFormat &format) {
  // With a selection the format would be given to the selected text: typing over it takes the
  // format at the cursor, and the outputs take a mark's name off any such text.
  if ((BoundMarks::isMarked(format) || BoundMarks::holdsSigns(format)) && !textCursor().hasSelection())
    setCurrentCharFormat(BoundMarks::unmarked(format));
}

void AbstractTextEditor::mergeFormatOnWordOrSelection(const QTextCharFormat &format) {
  // The widget's own cursor and selection stay as they are.
  QTextCursor cursor = textCursor();
  if (!cursor.hasSelection())
    cursor.select(QTextCursor::WordUnderCursor);
  cursor.mergeCharFormat(format);
  mergeCurrentCharFormat(format);
}

void AbstractTextEditor::insertTextList(QTextListFormat::Style style) {
  QTextCursor cursor = textCursor();
  QTextListFormat listFormat;
  listFormat.setStyle(style);
  listFormat.setIndent(cursor.blockFormat().indent() + 1);
  cursor.beginEditBlock();
  cursor.insertList(listFormat);
  cursor.endEditBlock();
}

void AbstractTextEditor::formatTextList(QTextListFormat::Style style) {
  QTextCursor cursor = textCursor();
  cursor.beginEditBlock();
  QTextListFormat listFormat;
  if (QTextList *list = cursor.currentList()) {
    listFormat = list->format();
  } else {
    const QTextBlockFormat blockFormat = cursor.blockFormat();
    listFormat.setIndent(blockFormat.indent() + 1);
    cursor.setBlockFormat(blockFormat);
  }
  listFormat.setStyle(style);
  cursor.createList(listFormat);
  cursor.endEditBlock();
}
