#include "texteditor.h"

#include "dialog/inserttabledialog.h"
#include "gui/lib/prompter.h"
#include "gui/dialog/searchdialog.h"
#include "gui/lib/settings.h"
#include "gui/widgets/bodypictures.h"
#include "dialog/spellcheckerdialog.h"

#include <ace/Log_Msg.h>

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QListWidget>
#include <QPalette>
#include <QSpinBox>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLength>
#include <QTextTable>
#include <QTextTableFormat>
#include <QVector>

namespace {

constexpr int MinimumColumnWidth = 20;
constexpr int MaximumColumnWidth = 9999;

const QString PicturesSearchPrefix = QStringLiteral("pictures");

// Where the picture chooser starts, shared by every editor of the process and never stored.
struct PictureMemory {
  QString lastDirectory;
  bool defaultDirectoryRead = false;
  QString defaultDirectory;
};

PictureMemory &pictureMemory() {
  static PictureMemory memory;
  return memory;
}

// The last picture's directory while it still exists, else the Pictures folder as it was found
// the first time it was needed, else the working directory.
QString pictureStartDirectory() {
  PictureMemory &memory = pictureMemory();
  if (!memory.lastDirectory.isEmpty()) {
    if (QFileInfo(memory.lastDirectory).isDir())
      return memory.lastDirectory;
    memory.lastDirectory.clear();
  }
  if (!memory.defaultDirectoryRead) {
    memory.defaultDirectory = Settings::defaultPictureDirectory();
    memory.defaultDirectoryRead = true;
  }
  return memory.defaultDirectory.isEmpty() ? QStringLiteral(".") : memory.defaultDirectory;
}

}  // namespace

TextEditor::TextEditor(QWidget *parent) : AbstractTextEditor(parent) {
  setLineWrapMode(QTextEdit::WidgetWidth);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  QPalette selectionPalette = palette();
  for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    selectionPalette.setColor(group, QPalette::Highlight, Qt::lightGray);
    selectionPalette.setColor(group, QPalette::HighlightedText, Qt::black);
  }
  setPalette(selectionPalette);
}

TextEditor::~TextEditor() = default;

void TextEditor::resetPictureMemory() { pictureMemory() = PictureMemory(); }

void TextEditor::insertPicture() {
  const QString fileName =
      Prompter::openFileName(this, tr("SelectPicture"), pictureStartDirectory(), tr("PictureFiles"));
  const QFileInfo fileInfo(fileName);
  if (fileName.isEmpty() || !fileInfo.isFile())
    return;

  // Read as every reader of the body will read it, so that the picture inserted is one they
  // show, and a file that would hold the editor (a decoding past its budget) is left out.
  const QImage image = BodyPictures::readPictureFile(fileName);
  if (image.isNull())
    return;

  // The body names the picture only; its directory goes on the "pictures" search path.
  QTextImageFormat imageFormat;
  imageFormat.setWidth(image.width());
  imageFormat.setHeight(image.height());
  imageFormat.setName(PicturesSearchPrefix + QLatin1Char(':') + fileInfo.fileName());
  if (!imageFormat.isValid())
    return;
  textCursor().insertImage(imageFormat);

  const QString directory = QDir(fileInfo.absolutePath()).canonicalPath();
  Settings settings;
  if (!settings.pictureDirectories().contains(directory, Qt::CaseSensitive)) {
    settings.addPictureDirectory(directory);
    QDir::addSearchPath(PicturesSearchPrefix, directory);
  }
  pictureMemory().lastDirectory = directory;
}

void TextEditor::insertTable() {
  InsertTableDialog dialog(this);
  if (Prompter::exec(dialog) != QDialog::Accepted)
    return;

  QVector<QTextLength> widths;
  const QListWidget *widthList = dialog.columnWidthsListWidget();
  for (int row = 0; row < widthList->count(); ++row)
    widths.append(QTextLength(QTextLength::FixedLength, widthList->item(row)->text().toInt(nullptr, 10)));

  QTextTableFormat tableFormat;
  tableFormat.setColumnWidthConstraints(widths);
  switch (dialog.alignmentComboBox()->currentIndex()) {
  case 0:
    tableFormat.setAlignment(Qt::AlignLeft);
    break;
  case 1:
    tableFormat.setAlignment(Qt::AlignRight);
    break;
  case 2:
    tableFormat.setAlignment(Qt::AlignHCenter);
    break;
  case 3:
    tableFormat.setAlignment(Qt::AlignJustify);
    break;
  default:
    ACE_ERROR((LM_ERROR, ACE_TEXT("%N:%l: %s\n"), ACE_TEXT("AbstractTextEditor::insertTable()")));
    break;
  }
  tableFormat.setCellPadding(dialog.cellPaddingSpinBox()->value());
  tableFormat.setCellSpacing(dialog.cellSpacingSpinBox()->value());

  // The editor's cursor is a copy: it is set back so that the caret stands in the first cell.
  QTextCursor cursor = textCursor();
  cursor.insertTable(dialog.rowsSpinBox()->value(), dialog.columnsSpinBox()->value(), tableFormat);
  setTextCursor(cursor);
}

void TextEditor::setColumnWidth() {
  const QTextCursor cursor = textCursor();
  QTextTable *table = cursor.currentTable();
  if (table == nullptr)
    return;
  const QTextTableCell cell = table->cellAt(cursor);
  if (!cell.isValid())
    return;

  QTextTableFormat tableFormat = table->format();
  bool ok = false;
  const int width =
      Prompter::integer(this, QCoreApplication::translate("AbstractTextEditor", "SetColumnWidthDialogTitle"), QString(),
                        MinimumColumnWidth, MinimumColumnWidth, MaximumColumnWidth, 1, &ok);
  if (!ok)
    return;

  // A table without widths for every column (pasted HTML, say) gets variable widths for the
  // missing ones, so the list always reaches the cell's column.
  QVector<QTextLength> widths = tableFormat.columnWidthConstraints();
  while (widths.size() < table->columns())
    widths.append(QTextLength(QTextLength::VariableLength, 0));
  widths[cell.column()] = QTextLength(QTextLength::FixedLength, width);
  tableFormat.setColumnWidthConstraints(widths);
  table->setFormat(tableFormat);
}

void TextEditor::replaceText() {
  ReplaceDialog dialog(this, this);
  // The replacement goes into this text: it is pasted into only as this text may be, and
  // reported as a paste here.
  dialog.setPasteAllowed(mayPaste());
  connect(&dialog, &ReplaceDialog::pasteBytesFromClipboard, this, &AbstractTextEditor::pasteBytesFromClipboard);
  Prompter::exec(dialog);
}

void TextEditor::checkSpelling() {
  const QTextCursor keptCursor = textCursor();
  {
    SpellCheckerDialog dialog(this, this);
    Prompter::exec(dialog);
  }
  setTextCursor(keptCursor);
  ensureCursorVisible();
}

void TextEditor::hidePane() { hide(); }

void TextEditor::showPane() {
  QTextCursor cursor = textCursor();
  cursor.movePosition(QTextCursor::Start);
  setTextCursor(cursor);
  ensureCursorVisible();
  show();
}

void TextEditor::resetPane() { document()->clear(); }

DocumentEditor::DocumentEditor(QWidget *parent) : TextEditor(parent) {}

DocumentEditor::~DocumentEditor() = default;

MessageEditor::MessageEditor(QWidget *parent) : TextEditor(parent) {}

MessageEditor::~MessageEditor() = default;
