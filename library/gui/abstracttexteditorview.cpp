/*
 * Builds the common parts of a text editor window: its actions, menus, tool bars, combo boxes and
 * tool buttons. The constructor creates them in one pass and fills the menus, and it connects just
 * Close and About; the other actions are created without a connection. Most objects belong to the
 * window, a tool bar or an action group through Qt's parent links, while the Insert, Format and
 * Table menus have no parent and are deleted by the destructor. Menu order comes from the lists
 * given to addActions(), not from the order of creation.
 */
#include "abstracttexteditorview.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QFontComboBox>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace {

// An action with its icon under ":icons/32x32/" (none when icon is null), owned by parent.
QAction *editorAction(QObject *parent, const char *icon, const QString &text) {
  if (icon == nullptr)
    return new QAction(text, parent);
  // The name may include a folder: "dark_grey/list_style_bullets.png" becomes
  // ":icons/32x32/dark_grey/list_style_bullets.png". QIcon reports no error for a path that does
  // not exist, so a mistyped name shows up only as a missing picture.
  return new QAction(QIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)), text, parent);
}

} // namespace

// Members are initialised in the order the class declares them, not in the order of this list.
// Both tool bars must therefore be declared before the combo boxes that take them as parents. The
// parent link settles who deletes a combo box; a place in the tool bar's layout needs a separate
// addWidget().
AbstractTextEditorView::AbstractTextEditorView(QWidget *parent)
    : AbstractMainWindow(parent),
      m_formattingToolBar(new QToolBar(this)),
      m_iconToolBar(new QToolBar(this)),
      m_fontComboBox(new QFontComboBox(m_formattingToolBar)),
      m_fontSizeComboBox(new QComboBox(m_formattingToolBar)),
      m_alignmentGroup(new QActionGroup(this)),
      m_indentGroup(new QActionGroup(this)),
      m_textListGroup(new QActionGroup(this)),
      m_fontColorComboBox(new QComboBox(m_formattingToolBar)),
      m_iconGroupComboBox(new QComboBox(m_iconToolBar)),
      m_iconSizeComboBox(new QComboBox(m_iconToolBar)) {
  m_undoAction = editorAction(this, "undo.png", tr("Undo"));
  m_redoAction = editorAction(this, "redo.png", tr("Redo"));
  m_cutAction = editorAction(this, "cut.png", tr("Cut"));
  m_copyAction = editorAction(this, "copy.png", tr("Copy"));
  m_pasteAction = editorAction(this, "clipboard_paste.png", tr("Paste"));
  m_selectAllAction = editorAction(this, nullptr, tr("SelectAll"));
  m_findAction = editorAction(this, "magnifying_glass.png", tr("Find"));
  m_replaceAction = editorAction(this, nullptr, tr("Replace"));
  // The File, Edit, Tools and Help menus are used here without being created, so they must exist
  // before this constructor's body runs. Adding an action to a menu does not pass on its
  // ownership: the window stays the parent and can offer the same action elsewhere.
  m_editMenu->addActions({m_undoAction, m_redoAction, m_cutAction, m_copyAction, m_pasteAction,
                          m_selectAllAction, m_findAction, m_replaceAction});

  m_boldAction = editorAction(this, "font_style_bold.png", tr("Bold"));
  m_italicAction = editorAction(this, "font_style_italics.png", tr("Italic"));
  m_underlineAction = editorAction(this, "font_style_underline.png", tr("Underline"));
  m_formattingToolBar->addActions({m_boldAction, m_italicAction, m_underlineAction});

  // An action whose parent is a QActionGroup joins that group by itself, so no addAction() call is
  // needed. Passing the window as parent instead would leave the action outside the group. The
  // group's exclusive choice works only among checkable actions.
  m_alignLeftAction = editorAction(m_alignmentGroup, "text_align_left.png", tr("AlignLeft"));
  m_alignCenterAction = editorAction(m_alignmentGroup, "text_align_center.png", tr("AlignCenter"));
  m_alignRightAction = editorAction(m_alignmentGroup, "text_align_right.png", tr("AlignRight"));
  m_alignJustifyAction = editorAction(m_alignmentGroup, "text_align_justified.png", tr("AlignJustify"));
  m_increaseIndentAction = editorAction(m_indentGroup, "indent_increase.png", tr("IncreaseIndent"));
  m_decreaseIndentAction = editorAction(m_indentGroup, "indent_decrease.png", tr("DecreaseIndent"));

  // These three menus get no parent, and QMenuBar::addMenu() does not take ownership of a menu
  // passed to it. The destructor has to delete them for that reason.
  m_insertMenu = new QMenu(tr("Insert"));
  m_formatMenu = new QMenu(tr("Format"));
  m_tableMenu = new QMenu(tr("Table"));
  // The returned action is the menu's own entry in the bar, through which the whole menu can be
  // shown, hidden or enabled. It belongs to the menu and must not be used after the menu is
  // deleted.
  m_insertMenuAction = menuBar()->addMenu(m_insertMenu);
  m_formatMenuAction = menuBar()->addMenu(m_formatMenu);
  m_tableMenuAction = menuBar()->addMenu(m_tableMenu);

  // These list actions are separate objects from the ones made below for m_textListGroup, although
  // they share texts and icons. Enabling or connecting one of them does nothing to its twin, so a
  // change meant for both must be made twice.
  m_insertTextListCircleAction = editorAction(this, "list_style_bullets.png", tr("TextListCircle"));
  m_insertTextListDiscAction = editorAction(this, "dark_grey/list_style_bullets.png", tr("TextListDisc"));
  m_insertTextListSquareAction =
      editorAction(this, "blue_dark_grey/list_style_bullets.png", tr("TextListSquare"));
  m_insertTextListDecimalAction = editorAction(this, "list_style_numbered.png", tr("TextListDecimal"));
  m_insertTextListUpperAlphaAction =
      editorAction(this, "green_dark_grey/list_style_numbered.png", tr("TextListUpperAlpha"));
  m_insertTextListLowerAlphaAction =
      editorAction(this, "orange_dark_grey/list_style_numbered.png", tr("TextListLowerAlpha"));
  m_insertTextListUpperRomanAction =
      editorAction(this, "green_dark_grey/list_style_roman.png", tr("TextListUpperRoman"));
  m_insertTextListLowerRomanAction =
      editorAction(this, "orange_dark_grey/list_style_roman.png", tr("TextListLowerRoman"));
  m_insertHorizontalRulerAction = editorAction(this, "code_line.png", tr("InsertHorizontalRuler"));
  m_insertTableAction = editorAction(this, "table.png", tr("InsertTable"));
  m_insertPictureAction = editorAction(this, "photo_landscape.png", tr("InsertPicture"));
  m_insertMenu->addActions({m_insertTextListCircleAction, m_insertTextListDiscAction, m_insertTextListSquareAction,
                            m_insertTextListDecimalAction, m_insertTextListUpperAlphaAction,
                            m_insertTextListLowerAlphaAction, m_insertTextListUpperRomanAction,
                            m_insertTextListLowerRomanAction, m_insertHorizontalRulerAction, m_insertTableAction,
                            m_insertPictureAction});

  // The grouped set has one action more than the list actions of the Insert menu: NoTextList, the
  // choice for text outside a list. All nine have m_textListGroup as parent, so they join it on
  // creation and are deleted with it.
  m_noTextListAction = editorAction(m_textListGroup, "text.png", tr("NoTextList"));
  m_textListCircleAction = editorAction(m_textListGroup, "list_style_bullets.png", tr("TextListCircle"));
  m_textListDiscAction = editorAction(m_textListGroup, "dark_grey/list_style_bullets.png", tr("TextListDisc"));
  m_textListSquareAction =
      editorAction(m_textListGroup, "blue_dark_grey/list_style_bullets.png", tr("TextListSquare"));
  m_textListDecimalAction = editorAction(m_textListGroup, "list_style_numbered.png", tr("TextListDecimal"));
  m_textListUpperAlphaAction =
      editorAction(m_textListGroup, "green_dark_grey/list_style_numbered.png", tr("TextListUpperAlpha"));
  m_textListLowerAlphaAction =
      editorAction(m_textListGroup, "orange_dark_grey/list_style_numbered.png", tr("TextListLowerAlpha"));
  m_textListUpperRomanAction =
      editorAction(m_textListGroup, "green_dark_grey/list_style_roman.png", tr("TextListUpperRoman"));
  m_textListLowerRomanAction =
      editorAction(m_textListGroup, "orange_dark_grey/list_style_roman.png", tr("TextListLowerRoman"));

  m_insertRowsAction = editorAction(this, "table_selection_row.png", tr("InsertRows"));
  m_insertColumnsAction = editorAction(this, "table_selection_column.png", tr("InsertColumns"));
  m_setColumnWidthAction = editorAction(this, nullptr, tr("SetColumnWidth"));
  m_deleteRowsAction = editorAction(this, nullptr, tr("DeleteRows"));
  m_deleteColumnsAction = editorAction(this, nullptr, tr("DeleteColumns"));
  m_tableMenu->addActions(
      {m_insertRowsAction, m_insertColumnsAction, m_setColumnWidthAction, m_deleteRowsAction, m_deleteColumnsAction});

  m_saveAction = editorAction(this, "floppy_disk.png", tr("Save"));
  // QWidget::tr() looks the text up in the QWidget context and not in this class's own, so the
  // catalogue must hold "Close" there. The About action below does the same.
  m_closeAction = editorAction(this, nullptr, QWidget::tr("Close"));
  m_exportToTextFileAction = editorAction(this, nullptr, tr("ExportToTextFile"));
  m_exportToPdfFileAction = editorAction(this, nullptr, tr("ExportToPdfFile"));
  m_printAction = editorAction(this, "printer.png", tr("Print"));
  m_printPreviewAction = editorAction(this, nullptr, tr("PrintPreview"));
  // Close is created second but listed last, which puts it at the bottom of the File menu.
  m_fileMenu->addActions({m_saveAction, m_exportToTextFileAction, m_exportToPdfFileAction, m_printAction,
                          m_printPreviewAction, m_closeAction});

  m_checkSpellingAction = editorAction(this, "spellcheck.png", tr("CheckSpelling"));
  m_toolsMenu->addAction(m_checkSpellingAction);
  m_aboutAction = editorAction(this, nullptr, QWidget::tr("AboutVORN"));
  m_helpMenu->addAction(m_aboutAction);

  m_iconSelectionToolButton = new QToolButton(m_iconToolBar);
  // The loop variable must be a reference: a copy would take the new button and leave the array's
  // pointer unset. Each button has the icon tool bar as parent, which deletes it.
  for (auto &button : m_iconMemoryToolButtons)
    button = new QToolButton(m_iconToolBar);

  // close() sends the window a close event first, so a closeEvent() handler can still refuse.
  connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
  connect(m_aboutAction, &QAction::triggered, this, &AbstractMainWindow::helpAbout);
}

// Deletes the menus that have no Qt parent. This runs before the base class destructors, so the
// menu bar still exists and drops each menu's entry as the menu goes. The constructor does not set
// m_iconMenu, so it must be null or point to a live menu by now; delete ignores null. The actions,
// groups and tool bars are left to Qt's parent links.
AbstractTextEditorView::~AbstractTextEditorView() {
  delete m_iconMenu;
  delete m_insertMenu;
  delete m_formatMenu;
  delete m_tableMenu;
}

void AbstractTextEditorView::setupFileMenu() {}
void AbstractTextEditorView::setupEditMenu() {}
void AbstractTextEditorView::setupViewMenu() {}
void AbstractTextEditorView::setupInsertMenu() {}
void AbstractTextEditorView::setupFormatMenu() {}
void AbstractTextEditorView::setupTableMenu() {}
void AbstractTextEditorView::setupToolsMenu() {}
void AbstractTextEditorView::createFormattingToolBar() {}
void AbstractTextEditorView::createIconToolBar() {}
void AbstractTextEditorView::createToolBars() { AbstractMainWindow::createToolBars(); }
void AbstractTextEditorView::setToolBarsEnabled(bool) {}
void AbstractTextEditorView::setEditingEnabled(bool) {}
void AbstractTextEditorView::setIconSelectionEnabled(bool) {}
void AbstractTextEditorView::fillIconGroupBox() {}
void AbstractTextEditorView::fillIconSizeBox(int) {}
void AbstractTextEditorView::selectIconSet(int, int) {}
void AbstractTextEditorView::loadIconMenu(const QString &, const QString &) {}
void AbstractTextEditorView::formatAlignment(QAction *) {}
void AbstractTextEditorView::currentCharFormatChanged(QTextCharFormat) {}
void AbstractTextEditorView::cursorPositionChanged(QTextCursor) {}
void AbstractTextEditorView::iconGroupChanged(int) {}
void AbstractTextEditorView::iconSizeChanged(int) {}
void AbstractTextEditorView::iconSelectionTriggered(QAction *) {}
void AbstractTextEditorView::iconSelectionClicked(bool) {}
void AbstractTextEditorView::iconMemoryToolButtonTriggered(QAction *) {}
void AbstractTextEditorView::toolbars(bool) {}
