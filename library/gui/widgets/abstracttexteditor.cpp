#include "abstracttexteditor.h"

#include "abstracttexteditorview.h"
#include "gui/body/bodyshowing.h"
#include "gui/body/boundedbody.h"
#include "gui/body/boundmarks.h"
#include "gui/lib/prompter.h"
#include "selectionmimedata.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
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

// The rich text the toolkit takes from what comes in, where the text takes rich text: none where it
// takes the plain text instead.
std::optional<QString> richContent(const QMimeData &source, bool rich) {
  const QString qrichtext = QStringLiteral("application/x-qrichtext");
  if (rich && source.hasFormat(qrichtext))
    return QStringLiteral("<meta name=\"qrichtext\" content=\"1\" />") + QString::fromUtf8(source.data(qrichtext));
  if (rich && source.hasHtml())
    return source.html();
  return std::nullopt;
}

// Content coming in as the toolkit takes it: its rich text, else its plain text (in the format at
// the cursor). None where it holds neither.
std::optional<QTextDocumentFragment> toolkitContent(const QMimeData &source, bool rich, const QTextDocument *document) {
  if (const std::optional<QString> html = richContent(source, rich))
    return QTextDocumentFragment::fromHtml(*html, document);
  const QString text = source.text();
  if (text.isNull())
    return std::nullopt;
  return QTextDocumentFragment::fromPlainText(text);
}

// Content coming in bounded as a body is by the markup pass, where it passes the bounds of one: a
// fragment with the bounds' marks in (the plain form, past a budget of a whole body). Content
// within them as the toolkit takes it, the same content read.
std::optional<QTextDocumentFragment> boundedContent(const QMimeData &source, bool rich, const QTextDocument *document) {
  const QString content = richContent(source, rich).value_or(plainTextHtml(source.text()));
  const BoundedBody bounded = boundMarkup(content);
  if (!bounded.plain && bounded.html == content)
    return toolkitContent(source, rich, document);
  // Read where nothing lays it out.
  QTextDocument read;
  BoundMarks::setHtml(read, bounded.html);
  return QTextDocumentFragment(&read);
}

// The characters of the paragraphs a selection touches: what a paragraph's format lays out again.
int paragraphsTouched(const QTextCursor &cursor) {
  const QTextDocument *document = cursor.document();
  const QTextBlock first = document->findBlock(cursor.selectionStart());
  const QTextBlock last = document->findBlock(cursor.selectionEnd());
  return last.position() + last.length() - first.position();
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
  const QTextCursor at = textCursor();
  QTextBlockFormat format = at.blockFormat();
  format.setIndent(format.indent() + 1);
  edit(at, paragraphsTouched(at), [format](QTextCursor &cursor) { cursor.mergeBlockFormat(format); });
}

void AbstractTextEditor::formatDecreaseIndent() {
  const QTextCursor at = textCursor();
  QTextBlockFormat format = at.blockFormat();
  if (format.indent() <= 0)
    return;
  format.setIndent(format.indent() - 1);
  edit(at, paragraphsTouched(at), [format](QTextCursor &cursor) { cursor.mergeBlockFormat(format); });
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
  const QTextCursor at = textCursor();
  if (at.currentList() == nullptr)
    return;
  edit(at, paragraphsTouched(at), [](QTextCursor &cursor) {
    cursor.beginEditBlock();
    // Every selected paragraph leaves its list, not only the cursor's: the block format given
    // to the selection below does not carry list membership.
    const QTextDocument *document = cursor.document();
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    for (QTextBlock block = document->findBlock(cursor.selectionStart()); block.isValid(); block = block.next()) {
      if (QTextList *list = block.textList())
        list->remove(block);
      if (block == last)
        break;
    }
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(0);
    cursor.setBlockFormat(format);
    cursor.endEditBlock();
  });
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
      insertUnmarked(own, true);
    return;
  }
  if (!mayPaste())
    return;
  // Only text is taken in; HTML goes in formatted, the count is the plain text.
  const QString text = source->text();
  if (text.isEmpty())
    return;
  insertUnmarked(source, false);
}

void AbstractTextEditor::insertUnmarked(const QMimeData *source, bool own) {
  // What comes in is bounded as a body is, whatever it was copied from: a body's copy gives it as it
  // came, without the marks it was shown with, and a word of a megabyte would hold the window for
  // a minute. Text moved or copied inside the same text is as the toolkit takes it.
  const std::optional<QTextDocumentFragment> content = own ? toolkitContent(*source, acceptRichText(), document())
                                                           : boundedContent(*source, acceptRichText(), document());
  if (!content)
    return;
  const Edit make = [fragment = *content](QTextCursor &cursor) {
    cursor.beginEditBlock();
    cursor.removeSelectedText();
    // The toolkit gives text pasted as text the format at the cursor once the selection is gone,
    // whatever it is: beside a mark or in joined lines, it is given that format without them.
    const QTextCharFormat format = cursor.charFormat();
    if (BoundMarks::isMarked(format) || BoundMarks::holdsSigns(format))
      cursor.setCharFormat(BoundMarks::unmarked(format));
    cursor.insertFragment(fragment);
    cursor.endEditBlock();
  };
  const Edit made = [this, own, length = static_cast<uint>(source->text().size())](QTextCursor &cursor) {
    setTextCursor(cursor);
    ensureCursorVisible();
    if (!own)
      emit pasteBytesFromClipboard(length);
  };
  QTextCursor at = textCursor();
  // Text moved inside the same text has left its place already: it goes in at once. Text copied
  // inside it may double it, and is tried as any.
  if (own && m_movingOwnText) {
    make(at);
    made(at);
    return;
  }
  edit(at, at.selectionEnd() - at.selectionStart() + source->text().size(), make, made);
}

void AbstractTextEditor::dropEvent(QDropEvent *event) {
  // The toolkit takes a move inside the same text out of its place before it puts it in.
  {
    const bool own = event->source() == viewport() || event->source() == this;
    const QScopedValueRollback<bool> moving(m_movingOwnText, own && event->dropAction() == Qt::MoveAction);
    AbstractTextReader::dropEvent(event);
  }
  const BodyShowing *showing = BodyShowing::of(*this);
  if (event->isAccepted() && showing != nullptr && showing->isEditing())
    event->setDropAction(Qt::CopyAction);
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
  QTextCursor at = textCursor();
  const bool selected = at.hasSelection();
  if (!selected)
    at.select(QTextCursor::WordUnderCursor);
  edit(
      at, at.selectionEnd() - at.selectionStart(), [format](QTextCursor &cursor) { cursor.mergeCharFormat(format); },
      [this, format, selected](QTextCursor &) {
        // The text typed next takes it too; a selection has it already, and the widget's format
        // with it.
        if (!selected)
          mergeCurrentCharFormat(format);
      });
}

void AbstractTextEditor::edit(const QTextCursor &at, int touched, const Edit &make, const Edit &made) {
  // Any edit asked for while another is tried waits its turn.
  BodyShowing *showing = BodyShowing::of(*this);
  if (showing == nullptr || (touched <= TriedEditCharacters && !showing->isEditing() && !showing->isTall())) {
    QTextCursor cursor = at;
    make(cursor);
    if (made)
      made(cursor);
    return;
  }
  QPointer<AbstractTextEditor> self(this);
  showing->edit(at, make, [self, made](BodyShowing::EditOutcome outcome, QTextCursor &cursor) {
    if (self.isNull())
      return;
    if (outcome == BodyShowing::EditOutcome::Made) {
      if (made)
        made(cursor);
      return;
    }
    // The window's formats show the text at the cursor as it stands.
    self->emitCursorPosition();
    // Told once the worker's answer has been taken.
    if (outcome == BodyShowing::EditOutcome::TooLong)
      QTimer::singleShot(0, self, [self] {
        Prompter::warning(self->window(), self->window()->windowTitle(), tr("EditTooLongWarning"));
      });
  });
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
  const QTextCursor at = textCursor();
  edit(at, paragraphsTouched(at), [style](QTextCursor &cursor) {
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
  });
}
