#pragma once

#include "gui/widgets/abstracttexteditorview.h"

#include <QAction>
#include <QComboBox>
#include <QFontComboBox>

// The editor window base joined to one editing widget of type Editor: the template creates the
// widget as a child of the window and wires the base's editing actions, tool-bar boxes and
// signals to it. Cut, Copy, Paste, Save, the exports and printing are left to the derived
// window, which adds its record and its audit request to each; the alignment actions and the
// icon tool bar reach the editor through the base's setAlignment and insertIcon signals. The
// setup operations are not called here: the most-derived constructor calls them once.
template <typename Editor>
class TextEditorView : public AbstractTextEditorView {
public:
  explicit TextEditorView(QWidget *parent = nullptr) : AbstractTextEditorView(parent), editor(new Editor(this)) {
    connect(this, &AbstractTextEditorView::setAlignment, editor, &Editor::setAlignment);
    connect(this, &AbstractTextEditorView::insertIcon, editor, &Editor::insertIcon);
    connect(m_undoAction, &QAction::triggered, editor, &Editor::undo);
    connect(m_redoAction, &QAction::triggered, editor, &Editor::redo);
    connect(m_selectAllAction, &QAction::triggered, editor, &Editor::selectAll);
    connect(m_findAction, &QAction::triggered, editor, &Editor::findText);
    connect(m_replaceAction, &QAction::triggered, editor, &Editor::replaceText);
    connect(m_insertHorizontalRulerAction, &QAction::triggered, editor, &Editor::insertHorizontalRuler);
    connect(m_insertPictureAction, &QAction::triggered, editor, &Editor::insertPicture);
    connect(m_insertTableAction, &QAction::triggered, editor, &Editor::insertTable);
    connect(m_insertTextListCircleAction, &QAction::triggered, editor, &Editor::insertTextListCircle);
    connect(m_insertTextListDiscAction, &QAction::triggered, editor, &Editor::insertTextListDisc);
    connect(m_insertTextListSquareAction, &QAction::triggered, editor, &Editor::insertTextListSquare);
    connect(m_insertTextListDecimalAction, &QAction::triggered, editor, &Editor::insertTextListDecimal);
    connect(m_insertTextListUpperAlphaAction, &QAction::triggered, editor, &Editor::insertTextListUpperAlpha);
    connect(m_insertTextListLowerAlphaAction, &QAction::triggered, editor, &Editor::insertTextListLowerAlpha);
    connect(m_insertTextListUpperRomanAction, &QAction::triggered, editor, &Editor::insertTextListUpperRoman);
    connect(m_insertTextListLowerRomanAction, &QAction::triggered, editor, &Editor::insertTextListLowerRoman);
    connect(m_boldAction, &QAction::triggered, editor, &Editor::formatBold);
    connect(m_italicAction, &QAction::triggered, editor, &Editor::formatItalic);
    connect(m_underlineAction, &QAction::triggered, editor, &Editor::formatUnderline);
    connect(m_fontComboBox, qOverload<const QString &>(&QComboBox::textActivated), editor, &Editor::formatFont);
    connect(m_fontSizeComboBox, qOverload<const QString &>(&QComboBox::textActivated), editor, &Editor::formatFontSize);
    connect(m_fontColorComboBox, qOverload<const QString &>(&QComboBox::textActivated), editor,
            &Editor::formatFontColor);
    connect(m_increaseIndentAction, &QAction::triggered, editor, &Editor::formatIncreaseIndent);
    connect(m_decreaseIndentAction, &QAction::triggered, editor, &Editor::formatDecreaseIndent);
    connect(m_noTextListAction, &QAction::triggered, editor, &Editor::unformatTextList);
    connect(m_textListCircleAction, &QAction::triggered, editor, &Editor::formatTextListCircle);
    connect(m_textListDiscAction, &QAction::triggered, editor, &Editor::formatTextListDisc);
    connect(m_textListSquareAction, &QAction::triggered, editor, &Editor::formatTextListSquare);
    connect(m_textListDecimalAction, &QAction::triggered, editor, &Editor::formatTextListDecimal);
    connect(m_textListUpperAlphaAction, &QAction::triggered, editor, &Editor::formatTextListUpperAlpha);
    connect(m_textListLowerAlphaAction, &QAction::triggered, editor, &Editor::formatTextListLowerAlpha);
    connect(m_textListUpperRomanAction, &QAction::triggered, editor, &Editor::formatTextListUpperRoman);
    connect(m_textListLowerRomanAction, &QAction::triggered, editor, &Editor::formatTextListLowerRoman);
    connect(m_insertRowsAction, &QAction::triggered, editor, &Editor::insertRows);
    connect(m_insertColumnsAction, &QAction::triggered, editor, &Editor::insertColumns);
    connect(m_deleteRowsAction, &QAction::triggered, editor, &Editor::deleteRows);
    connect(m_deleteColumnsAction, &QAction::triggered, editor, &Editor::deleteColumns);
    connect(m_setColumnWidthAction, &QAction::triggered, editor, &Editor::setColumnWidth);
    connect(editor, qOverload<QTextCursor>(&Editor::cursorPositionChanged), this,
            &TextEditorView::cursorPositionChanged);
    connect(m_checkSpellingAction, &QAction::triggered, editor, &Editor::checkSpelling);
  }
  ~TextEditorView() override = default;

protected:
  Editor *const editor;
};
