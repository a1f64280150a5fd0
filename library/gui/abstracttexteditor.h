#pragma once

#include "abstracttextreader.h"

#include <QTextCursor>
#include <QTextListFormat>

class AbstractTextEditorView;
class QContextMenuEvent;
class QKeyEvent;
class QTextCharFormat;

// The editable rich-text widget base: character formatting, indentation, lists, table rows and
// columns, a horizontal rule, icons from the icon library, and cut and paste that report their
// size. Its host is the editor window that was given as the parent; the widget reads the
// window's Undo, Redo, Cut, Copy and Paste actions for its context menu and lets the copy, cut
// and paste keys through only while the matching action is enabled. Without a host window
// (a plain parent) the keys and the context menu are the toolkit's own.
class AbstractTextEditor : public AbstractTextReader {
  Q_OBJECT

public:
  explicit AbstractTextEditor(QWidget *parent = nullptr);
  ~AbstractTextEditor() override;

  AbstractTextEditorView *hostWindow() const { return m_hostWindow; }

signals:
  // A copy of the text cursor, on every move of the widget's own cursor.
  void cursorPositionChanged(QTextCursor textCursor);
  // The length of the cut selection in 16-bit characters.
  void cutBytesToClipboard(uint bytesOut);
  // The length of the clipboard's plain text that was pasted.
  void pasteBytesFromClipboard(uint bytesIn);

public slots:
  void insertHorizontalRuler();
  void insertTextListDisc();
  void insertTextListCircle();
  void insertTextListSquare();
  void insertTextListDecimal();
  void insertTextListUpperAlpha();
  void insertTextListLowerAlpha();
  void insertTextListUpperRoman();
  void insertTextListLowerRoman();
  void formatBold(bool isChecked);
  void formatItalic(bool isChecked);
  void formatUnderline(bool isChecked);
  void formatFont(QString qstring);
  void formatFontSize(QString qstring);
  void formatFontColor(QString qstring);
  void formatIncreaseIndent();
  void formatDecreaseIndent();
  void formatTextListDisc(bool isChecked);
  void formatTextListCircle(bool isChecked);
  void formatTextListSquare(bool isChecked);
  void formatTextListDecimal(bool isChecked);
  void formatTextListUpperAlpha(bool isChecked);
  void formatTextListLowerAlpha(bool isChecked);
  void formatTextListUpperRoman(bool isChecked);
  void formatTextListLowerRoman(bool isChecked);
  void unformatTextList();
  void insertRows();
  void insertColumns();
  void deleteRows();
  void deleteColumns();
  // Inserts an image whose source is the icon's resource path.
  void insertIcon(QString qstring);

  // Cuts the selection and reports its length; without a selection nothing happens.
  virtual void cutToClipboard();
  // Pastes the clipboard when it holds text and reports the plain text's length.
  virtual void pasteFromClipboard();

protected:
  void keyPressEvent(QKeyEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;

private slots:
  void emitCursorPosition();

private:
  // Merges the format into the selection, or the word under the cursor, and into the format of
  // the text typed next.
  void mergeFormatOnWordOrSelection(const QTextCharFormat &format);
  void insertTextList(QTextListFormat::Style style);
  void formatTextList(QTextListFormat::Style style);

  AbstractTextEditorView *m_hostWindow;
};
