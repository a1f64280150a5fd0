#pragma once

#include "abstracttextreader.h"

#include <QTextCursor>
#include <QTextListFormat>

#include <functional>

class AbstractTextEditorView;
class QContextMenuEvent;
class QDropEvent;
class QKeyEvent;
class QMouseEvent;
class QMimeData;
class QTextCharFormat;

// The editable rich-text widget base: character formatting, indentation, lists, table rows and
// columns, a horizontal rule, icons from the icon library, and cut and paste that report their
// size. Its host is the editor window that was given as the parent; the widget reads the
// window's Undo, Redo, Cut, Copy and Paste actions for its context menu, and their enabled
// states are its copy, cut and paste rights. The copy, cut and paste keys run the reported
// operations, and every way text comes in (paste, drop, middle click) passes the paste right
// and reports what came in; only the widget's own selection moves within its text unreported.
// Without a host window (a plain parent) the context menu is the toolkit's own and the rights
// follow whether the text can be selected and edited.
class AbstractTextEditor : public AbstractTextReader {
  Q_OBJECT

public:
  explicit AbstractTextEditor(QWidget *parent = nullptr);
  ~AbstractTextEditor() override;

  AbstractTextEditorView *hostWindow() const { return m_hostWindow; }

  // An edit that touches more characters than this (a selection formatted, what is pasted) is laid
  // out by the body's worker first; fewer are laid out in a moment whatever their format, and add at
  // most a line each (some 2 million pixels at the largest sizes), so that they are tried only where
  // the text is tall already (BodyShowing::isTall).
  static constexpr int TriedEditCharacters = 16384;
  // An edit of the text, made with a cursor.
  using Edit = std::function<void(QTextCursor &)>;
  // Makes an edit at the cursor that touches so many characters: at once where they are few,
  // otherwise once the body's layout worker has laid out the text as it makes it
  // (BodyShowing::edit), and not where that is not done in time, the user told. made is called
  // with the cursor once the edit is made.
  void edit(const QTextCursor &at, int touched, const Edit &make, const Edit &made = nullptr);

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
  // A press on the selection would start a drag of it, which takes the text away when another
  // program accepts it as a move. Without the copy right the press lands in the text instead,
  // as on unselected text, so no drag starts and nothing is taken.
  void mousePressEvent(QMouseEvent *event) override;
  void contextMenuEvent(QContextMenuEvent *event) override;
  // What is dropped goes in as what is pasted does; where it goes in only once tried, it is taken as
  // a copy, so that the text it came from stays whatever the trial's outcome.
  void dropEvent(QDropEvent *event) override;
  bool canInsertFromMimeData(const QMimeData *source) const override;
  void insertFromMimeData(const QMimeData *source) override;

  bool mayCopy() const override;
  // Whether the selection may be cut: the host's Cut action, or copying and editing allowed.
  virtual bool mayCut() const;
  // Whether text may come in: the host's Paste action, or editing allowed; never read-only.
  virtual bool mayPaste() const;

private slots:
  void emitCursorPosition();
  // Next to a mark of the bounds, or in joined lines (BoundMarks), the text typed next takes the
  // format there without the mark's name or the joined lines' signs, so that it is never taken
  // for a mark or a sign.
  void keepMarksToThemselves(const QTextCharFormat &format);

private:
  // Merges the format into the selection, or the word under the cursor, and into the format of
  // the text typed next.
  void mergeFormatOnWordOrSelection(const QTextCharFormat &format);
  void insertTextList(QTextListFormat::Style style);
  void formatTextList(QTextListFormat::Style style);
  // Inserts the data in place of the selection, as the toolkit does, but bounded as a body is where
  // it passes the bounds of one (the markup pass's marks put in), and never in the format of a mark
  // or of joined lines (BoundMarks), which the toolkit would give text pasted beside them; own: the
  // widget's own selection, moved or copied inside its text. Much of it goes in once tried (edit()).
  void insertUnmarked(const QMimeData *source, bool own);

  // The content of this widget's own selection of the text it shows (a move or a copy inside
  // it), or null for data from anywhere else.
  const QMimeData *ownSelection(const QMimeData *source) const;
  bool isEditable() const;

  AbstractTextEditorView *m_hostWindow;
  bool m_movingOwnText = false;  // a drop moves text inside the same text
};
