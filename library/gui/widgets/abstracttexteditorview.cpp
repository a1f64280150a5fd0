/*
 * Base window of a rich text editor: it builds the menus, actions and tool bars, and keeps them in
 * step with the text cursor. The constructor creates the actions and widgets, and
 * setupMenusAndToolBars then arranges them. Choices such as an alignment or an icon leave as
 * signals instead of being applied to a document here. In the other direction,
 * cursorPositionChanged sets the check marks and boxes from the format at the cursor. The icon
 * tool bar works from a static table of groups and sizes, which selects the resource folder that
 * fills the icon menu. The enabled state of the actions and controls tells whether editing is
 * allowed, and some methods read it back.
 */
#include "abstracttexteditorview.h"

#include "simplifiedbodynotice.h"
#include "textdocument.h"
#include "gui/lib/prompter.h"
#include "gui/lib/sharedicon.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QStatusBar>
#include <QTextBlockFormat>
#include <QTextList>
#include <QTextTable>
#include <QToolBar>
#include <QToolButton>

#include <map>
#include <utility>
#include <vector>

namespace {

// An action with its icon under ":icons/32x32/" (none when icon is null), owned by parent; the
// windows share each icon, decoded once.
QAction *editorAction(QObject *parent, const char *icon, const QString &text) {
  if (icon == nullptr)
    return new QAction(text, parent);
  return new QAction(sharedIcon(QStringLiteral(":icons/32x32/") + QLatin1String(icon)), text, parent);
}

// Gives the tool button its default action but keeps the button's enabled state: taking an
// action would enable the button, and the editing state decides that instead.
void setDefaultActionKeepingState(QToolButton *button, QAction *action) {
  const bool enabled = button->isEnabled();
  button->setDefaultAction(action);
  button->setEnabled(enabled);
}

}  // namespace

// Creates the actions and widgets but arranges only part of them; setupMenusAndToolBars must
// follow before the tool bars are usable. m_fileMenu, m_editMenu, m_toolsMenu and m_helpMenu are
// used without being created here, so the base constructor must have made them.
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
  m_editMenu->addActions({m_undoAction, m_redoAction, m_cutAction, m_copyAction, m_pasteAction, m_selectAllAction,
                          m_findAction, m_replaceAction});

  m_boldAction = editorAction(this, "font_style_bold.png", tr("Bold"));
  m_italicAction = editorAction(this, "font_style_italics.png", tr("Italic"));
  m_underlineAction = editorAction(this, "font_style_underline.png", tr("Underline"));
  m_formattingToolBar->addActions({m_boldAction, m_italicAction, m_underlineAction});

  // An action whose parent is an action group joins that group by itself, so the parent passed
  // here matters. The order of creation is also the order in which the group's actions later
  // appear on the formatting tool bar.
  m_alignLeftAction = editorAction(m_alignmentGroup, "text_align_left.png", tr("AlignLeft"));
  m_alignCenterAction = editorAction(m_alignmentGroup, "text_align_center.png", tr("AlignCenter"));
  m_alignRightAction = editorAction(m_alignmentGroup, "text_align_right.png", tr("AlignRight"));
  m_alignJustifyAction = editorAction(m_alignmentGroup, "text_align_justified.png", tr("AlignJustify"));
  m_increaseIndentAction = editorAction(m_indentGroup, "indent_increase.png", tr("IncreaseIndent"));
  m_decreaseIndentAction = editorAction(m_indentGroup, "indent_decrease.png", tr("DecreaseIndent"));

  // These three menus have no parent, and the menu bar does not take ownership of them, so the
  // destructor deletes them.
  m_insertMenu = new QMenu(tr("Insert"));
  m_formatMenu = new QMenu(tr("Format"));
  m_tableMenu = new QMenu(tr("Table"));
  // The returned menu actions mark positions in the menu bar; setupInsertMenu and setupFormatMenu
  // insert in front of m_tableMenuAction.
  m_insertMenuAction = menuBar()->addMenu(m_insertMenu);
  m_formatMenuAction = menuBar()->addMenu(m_formatMenu);
  m_tableMenuAction = menuBar()->addMenu(m_tableMenu);

  // The eight list styles in menu order: each has an action that inserts a list of the style
  // and an action in the list group that gives the current list the style, both with the same
  // icon and text.
  const struct {
    // Pointers to members let one loop fill two differently named fields for each style.
    QAction *AbstractTextEditorView::*insertAction;
    QAction *AbstractTextEditorView::*styleAction;
    const char *icon;
    // Only marked for translation here; the loop passes it to tr() at run time.
    const char *text;
  } listStyleActions[] = {
      {&AbstractTextEditorView::m_insertTextListCircleAction, &AbstractTextEditorView::m_textListCircleAction,
       "list_style_bullets.png", QT_TR_NOOP("TextListCircle")},
      {&AbstractTextEditorView::m_insertTextListDiscAction, &AbstractTextEditorView::m_textListDiscAction,
       "dark_grey/list_style_bullets.png", QT_TR_NOOP("TextListDisc")},
      {&AbstractTextEditorView::m_insertTextListSquareAction, &AbstractTextEditorView::m_textListSquareAction,
       "blue_dark_grey/list_style_bullets.png", QT_TR_NOOP("TextListSquare")},
      {&AbstractTextEditorView::m_insertTextListDecimalAction, &AbstractTextEditorView::m_textListDecimalAction,
       "list_style_numbered.png", QT_TR_NOOP("TextListDecimal")},
      {&AbstractTextEditorView::m_insertTextListUpperAlphaAction, &AbstractTextEditorView::m_textListUpperAlphaAction,
       "green_dark_grey/list_style_numbered.png", QT_TR_NOOP("TextListUpperAlpha")},
      {&AbstractTextEditorView::m_insertTextListLowerAlphaAction, &AbstractTextEditorView::m_textListLowerAlphaAction,
       "orange_dark_grey/list_style_numbered.png", QT_TR_NOOP("TextListLowerAlpha")},
      {&AbstractTextEditorView::m_insertTextListUpperRomanAction, &AbstractTextEditorView::m_textListUpperRomanAction,
       "green_dark_grey/list_style_roman.png", QT_TR_NOOP("TextListUpperRoman")},
      {&AbstractTextEditorView::m_insertTextListLowerRomanAction, &AbstractTextEditorView::m_textListLowerRomanAction,
       "orange_dark_grey/list_style_roman.png", QT_TR_NOOP("TextListLowerRoman")},
  };
  // Created before the loop so that it comes first in the group. With the eight styles the group
  // holds nine actions.
  m_noTextListAction = editorAction(m_textListGroup, "text.png", tr("NoTextList"));
  for (const auto &entry : listStyleActions) {
    // The inserting action belongs to the window and is a plain command, while the style action
    // belongs to the list group and shows a state. For the first row these are
    // m_insertTextListCircleAction and m_textListCircleAction.
    this->*entry.insertAction = editorAction(this, entry.icon, tr(entry.text));
    this->*entry.styleAction = editorAction(m_textListGroup, entry.icon, tr(entry.text));
  }
  m_insertHorizontalRulerAction = editorAction(this, "code_line.png", tr("InsertHorizontalRuler"));
  m_insertTableAction = editorAction(this, "table.png", tr("InsertTable"));
  m_insertPictureAction = editorAction(this, "photo_landscape.png", tr("InsertPicture"));
  m_insertMenu->addActions({m_insertTextListCircleAction, m_insertTextListDiscAction, m_insertTextListSquareAction,
                            m_insertTextListDecimalAction, m_insertTextListUpperAlphaAction,
                            m_insertTextListLowerAlphaAction, m_insertTextListUpperRomanAction,
                            m_insertTextListLowerRomanAction, m_insertHorizontalRulerAction, m_insertTableAction,
                            m_insertPictureAction});

  m_insertRowsAction = editorAction(this, "table_selection_row.png", tr("InsertRows"));
  m_insertColumnsAction = editorAction(this, "table_selection_column.png", tr("InsertColumns"));
  m_setColumnWidthAction = editorAction(this, nullptr, tr("SetColumnWidth"));
  m_deleteRowsAction = editorAction(this, nullptr, tr("DeleteRows"));
  m_deleteColumnsAction = editorAction(this, nullptr, tr("DeleteColumns"));
  m_tableMenu->addActions(
      {m_insertRowsAction, m_insertColumnsAction, m_setColumnWidthAction, m_deleteRowsAction, m_deleteColumnsAction});

  m_saveAction = editorAction(this, "floppy_disk.png", tr("Save"));
  // QWidget::tr looks the text up in the QWidget translation context, not in this class's own, so
  // the translation files must hold it there.
  m_closeAction = editorAction(this, nullptr, QWidget::tr("Close"));
  m_exportToTextFileAction = editorAction(this, nullptr, tr("ExportToTextFile"));
  m_exportToPdfFileAction = editorAction(this, nullptr, tr("ExportToPdfFile"));
  m_printAction = editorAction(this, "printer.png", tr("Print"));
  m_printPreviewAction = editorAction(this, nullptr, tr("PrintPreview"));
  m_fileMenu->addActions({m_saveAction, m_exportToTextFileAction, m_exportToPdfFileAction, m_printAction,
                          m_printPreviewAction, m_closeAction});

  m_checkSpellingAction = editorAction(this, "spellcheck.png", tr("CheckSpelling"));
  m_toolsMenu->addAction(m_checkSpellingAction);
  m_aboutAction = editorAction(this, nullptr, QWidget::tr("AboutVORN"));
  m_helpMenu->addAction(m_aboutAction);

  m_iconSelectionToolButton = new QToolButton(m_iconToolBar);
  // Taken by reference, so that the new buttons are stored in the array. They stay without an
  // action until iconSelectionClicked assigns one.
  for (auto &button : m_iconMemoryToolButtons)
    button = new QToolButton(m_iconToolBar);

  connect(m_closeAction, &QAction::triggered, this, &QWidget::close);
  connect(m_aboutAction, &QAction::triggered, this, &AbstractMainWindow::helpAbout);
}

// Deletes the menus that have no parent. This body runs before the base destructors remove the
// child widgets, so the menu bar and the tool button still exist and can drop their entries for
// these menus.
AbstractTextEditorView::~AbstractTextEditorView() {
  delete m_iconMenu;
  delete m_insertMenu;
  delete m_formatMenu;
  delete m_tableMenu;
}

// --- menus ---------------------------------------------------------------------------------

void AbstractTextEditorView::setupMenusAndToolBars() {
  // Meant to run once per window, since the steps add separators, box items and signal connections
  // that a second run would double. The table menu is placed before the insert and format menus
  // because these two are positioned relative to it. Table goes before Tools, Insert before Table,
  // then Format before Table, which gives Insert, Format, Table, Tools.
  setupFileMenu();
  setupEditMenu();
  setupViewMenu();
  setupTableMenu();
  setupInsertMenu();
  setupFormatMenu();
  setupToolsMenu();
  createToolBars();
  createFormattingToolBar();
  createIconToolBar();
}

void AbstractTextEditorView::setupFileMenu() {
  m_saveAction->setIconVisibleInMenu(true);
  m_printAction->setIconVisibleInMenu(true);
  m_saveAction->setStatusTip(tr("SaveStatusTip"));
  m_exportToTextFileAction->setStatusTip(tr("ExportToTextFileStatusTip"));
  m_exportToPdfFileAction->setStatusTip(tr("ExportToPdfFileStatusTip"));
  m_printAction->setStatusTip(tr("PrintStatusTip"));
  m_printPreviewAction->setStatusTip(tr("PrintPreviewStatusTip"));
  m_closeAction->setStatusTip(QWidget::tr("CloseStatusTip"));
  // Each separator goes in front of the named action, so the constructor's order becomes Save,
  // then the two exports, then Print and PrintPreview, then Close.
  m_fileMenu->insertSeparator(m_exportToTextFileAction);
  m_fileMenu->insertSeparator(m_printAction);
  m_fileMenu->insertSeparator(m_closeAction);
}

void AbstractTextEditorView::setupEditMenu() {
  // SelectAll and Replace are left out because they were created without an icon.
  for (QAction *action : {m_undoAction, m_redoAction, m_cutAction, m_copyAction, m_pasteAction, m_findAction})
    action->setIconVisibleInMenu(true);
  m_undoAction->setStatusTip(tr("UndoStatusTip"));
  m_redoAction->setStatusTip(tr("RedoStatusTip"));
  m_cutAction->setStatusTip(tr("CutStatusTip"));
  m_copyAction->setStatusTip(tr("CopyStatusTip"));
  m_pasteAction->setStatusTip(tr("PasteStatusTip"));
  m_selectAllAction->setStatusTip(tr("SelectAllStatusTip"));
  m_findAction->setStatusTip(tr("FindStatusTip"));
  m_replaceAction->setStatusTip(tr("ReplaceStatusTip"));
  // Splits the menu into Undo and Redo, then Cut, Copy and Paste, then SelectAll, then Find and
  // Replace.
  m_editMenu->insertSeparator(m_cutAction);
  m_editMenu->insertSeparator(m_selectAllAction);
  m_editMenu->insertSeparator(m_findAction);
}

void AbstractTextEditorView::setupViewMenu() {}

// Re-inserting a menu that is already in the menu bar moves its entry, so the final order of
// the menu bar follows the order in which the derived window calls these three operations.
void AbstractTextEditorView::setupInsertMenu() {
  menuBar()->insertMenu(m_tableMenuAction, m_insertMenu);
  // Parts the eight list styles from the ruler, table and picture entries.
  m_insertMenu->insertSeparator(m_insertHorizontalRulerAction);
}

void AbstractTextEditorView::setupFormatMenu() {
  menuBar()->insertMenu(m_tableMenuAction, m_formatMenu);
  // Exclusive and checkable together make the nine list actions work like radio buttons.
  // cursorPositionChanged relies on this: it only checks the new style and leaves it to the group
  // to uncheck the old one.
  m_textListGroup->setExclusive(true);
  const QList<QAction *> listStyles = m_textListGroup->actions();
  for (QAction *action : listStyles)
    action->setCheckable(true);
  // Unlike the other menus, this one is filled here and not in the constructor. The actions are
  // the same objects as on the tool bar, so check marks and enabled state agree in both places.
  m_formatMenu->addActions({m_boldAction, m_italicAction, m_underlineAction});
  m_formatMenu->addSeparator();
  m_formatMenu->addActions({m_alignLeftAction, m_alignCenterAction, m_alignRightAction, m_alignJustifyAction});
  m_formatMenu->addSeparator();
  m_formatMenu->addAction(m_noTextListAction);
  m_formatMenu->addSeparator();
  m_formatMenu->addActions({m_textListCircleAction, m_textListDiscAction, m_textListSquareAction,
                            m_textListDecimalAction, m_textListUpperAlphaAction, m_textListLowerAlphaAction,
                            m_textListUpperRomanAction, m_textListLowerRomanAction});
}

void AbstractTextEditorView::setupTableMenu() {
  menuBar()->insertMenu(m_toolsMenuAction, m_tableMenu);
  // Keeps the two deleting entries apart from the inserting and width entries.
  m_tableMenu->insertSeparator(m_deleteRowsAction);
}

void AbstractTextEditorView::setupToolsMenu() {
  m_checkSpellingAction->setIconVisibleInMenu(true);
  m_checkSpellingAction->setStatusTip(tr("CheckSpellingStatusTip"));
}

// --- tool bars -----------------------------------------------------------------------------

void AbstractTextEditorView::createToolBars() {
  // The base class's step runs first, and this class then adds its own actions to
  // m_standardToolBar.
  AbstractMainWindow::createToolBars();
  m_saveAction->setToolTip(tr("SaveToolTip"));
  m_printAction->setToolTip(tr("PrintToolTip"));
  m_undoAction->setToolTip(tr("UndoToolTip"));
  m_redoAction->setToolTip(tr("RedoToolTip"));
  m_cutAction->setToolTip(tr("CutToolTip"));
  m_copyAction->setToolTip(tr("CopyToolTip"));
  m_pasteAction->setToolTip(tr("PasteToolTip"));
  // Translated in the QObject context, unlike the tool tips above.
  m_standardToolBar->setWindowTitle(QObject::tr("Standard"));
  m_standardToolBar->addAction(m_saveAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addAction(m_printAction);
  m_standardToolBar->addSeparator();
  m_standardToolBar->addActions({m_undoAction, m_redoAction});
  m_standardToolBar->addSeparator();
  m_standardToolBar->addActions({m_cutAction, m_copyAction, m_pasteAction});
}

// Prepares the formatting actions and boxes, then appends them to the bar, which already starts
// with Bold, Italic and Underline from the constructor. After these come font, size, the
// alignments, the indents and the colour. The boxes are given their starting values before the bar
// is added to the window.
void AbstractTextEditorView::createFormattingToolBar() {
  QFont defaultFont;
  {
    // A short-lived document supplies the font that new text starts with. The qualified call reads
    // the getter of QTextDocument itself, even if TextDocument declares one with the same name.
    // The font is copied out, so the document can go at the end of the block.
    const TextDocument document;
    defaultFont = document.QTextDocument::defaultFont();
  }

  const struct {
    QAction *action;
    const char *toolTip;
    const char *statusTip;
  } tips[] = {
      {m_boldAction, QT_TR_NOOP("FormatBoldToolTip"), QT_TR_NOOP("FormatBoldStatusTip")},
      {m_italicAction, QT_TR_NOOP("FormatItalicToolTip"), QT_TR_NOOP("FormatItalicStatusTip")},
      {m_underlineAction, QT_TR_NOOP("FormatUnderlineToolTip"), QT_TR_NOOP("FormatUnderlineStatusTip")},
      {m_alignLeftAction, QT_TR_NOOP("FormatAlignLeftToolTip"), QT_TR_NOOP("FormatAlignLeftStatusTip")},
      {m_alignCenterAction, QT_TR_NOOP("FormatAlignCenterToolTip"), QT_TR_NOOP("FormatAlignCenterStatusTip")},
      {m_alignRightAction, QT_TR_NOOP("FormatAlignRightToolTip"), QT_TR_NOOP("FormatAlignRightStatusTip")},
      {m_alignJustifyAction, QT_TR_NOOP("FormatAlignJustifyToolTip"), QT_TR_NOOP("FormatAlignJustifyStatusTip")},
  };
  for (const auto &tip : tips) {
    // The four alignments sit in a group that is exclusive by default, so checking one unchecks
    // the rest. Bold, Italic and Underline have no group and toggle independently.
    tip.action->setCheckable(true);
    tip.action->setToolTip(tr(tip.toolTip));
    tip.action->setStatusTip(tr(tip.statusTip));
  }

  // The two spacing flags together exclude neither kind of font; the writing system then limits
  // the list to families that support Latin. Both are set before the current font is chosen, since
  // they change what the box lists.
  m_fontComboBox->setFontFilters(QFontComboBox::MonospacedFonts | QFontComboBox::ProportionalFonts);
  m_fontComboBox->setWritingSystem(QFontDatabase::Latin);
  m_fontComboBox->setToolTip(tr("FontNameToolTip"));
  m_fontComboBox->setObjectName(QStringLiteral("FontName"));
  m_fontComboBox->setEditable(false);
  m_fontComboBox->setCurrentFont(defaultFont);
  // As wide as a short font name, not the longest one installed: the formatting bar then fits
  // beside the standard bar in a window of the size it opens at.
  m_fontComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_fontComboBox->setMinimumContentsLength(10);

  m_fontColorComboBox->setToolTip(tr("FontColorToolTip"));
  m_fontColorComboBox->setObjectName(QStringLiteral("FontColor"));
  m_fontColorComboBox->setEditable(false);
  m_fontColorComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  m_fontColorComboBox->setMinimumContentsLength(6);

  // The items carry only their text, so a size is found again by its number as text, both below
  // and in cursorPositionChanged.
  const QList<int> sizes = QFontDatabase::standardSizes();
  for (int size : sizes)
    m_fontSizeComboBox->addItem(QString::number(size));
  m_fontSizeComboBox->setToolTip(tr("FontSizeToolTip"));
  m_fontSizeComboBox->setObjectName(QStringLiteral("FontSize"));
  m_fontSizeComboBox->setEditable(false);
  // An exact match is needed here, because with a looser one a size such as 8 could also hit 18 or
  // 28.
  m_fontSizeComboBox->setCurrentIndex(m_fontSizeComboBox->findText(QString::number(defaultFont.pointSize()),
                                                                   Qt::MatchExactly | Qt::MatchCaseSensitive));

  // The names are shown as written; the colour is the SVG keyword of the name without blanks,
  // which is how the toolkit reads a colour name.
  static const char *const colourNames[] = {"Black", "Dark Red",   "Red",  "Orange",    "Yellow", "Light Green",
                                            "Green", "Light Blue", "Blue", "Dark Blue", "Purple"};
  for (const char *name : colourNames) {
    // A new pixmap has undefined content until it is filled, so the fill must come before the icon
    // is made.
    QPixmap swatch(m_fontColorComboBox->iconSize());
    // For example, "Dark Red" becomes "DarkRed", which the toolkit knows as a colour name. An
    // unknown name would give an invalid colour, so additions to the list must be SVG colour
    // names.
    swatch.fill(QColor(QString::fromLatin1(name).remove(QLatin1Char(' '))));
    m_fontColorComboBox->addItem(QIcon(swatch), QString::fromLatin1(name));
  }

  m_formattingToolBar->setWindowTitle(tr("FormattingToolbar"));
  m_formattingToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  m_formattingToolBar->addWidget(m_fontComboBox);
  m_formattingToolBar->addWidget(m_fontSizeComboBox);
  m_formattingToolBar->addSeparator();
  m_formattingToolBar->addActions(m_alignmentGroup->actions());
  m_formattingToolBar->addSeparator();
  // The indent actions are commands rather than states, so none of them excludes another; the
  // group serves to collect them.
  m_indentGroup->setExclusive(false);
  m_formattingToolBar->addActions(m_indentGroup->actions());
  m_formattingToolBar->addSeparator();
  m_formattingToolBar->addWidget(m_fontColorComboBox);

  // The group signals triggered when the user activates an action, not when the program calls
  // setChecked. The check marks set in cursorPositionChanged therefore do not come back as
  // alignment requests.
  connect(m_alignmentGroup, &QActionGroup::triggered, this, &AbstractTextEditorView::formatAlignment);
  addToolBar(m_formattingToolBar);
}

void AbstractTextEditorView::createIconToolBar() {
  m_iconGroupComboBox->setToolTip(tr("IconGroup"));
  m_iconSizeComboBox->setToolTip(tr("IconSize"));
  m_iconSelectionToolButton->setToolTip(tr("IconSelection"));
  // Gives the button two parts: the arrow opens the icon menu, and the main part is clicked to
  // insert the current icon.
  m_iconSelectionToolButton->setPopupMode(QToolButton::MenuButtonPopup);

  m_iconToolBar->addWidget(m_iconGroupComboBox);
  m_iconToolBar->addSeparator();
  m_iconToolBar->addWidget(m_iconSizeComboBox);
  m_iconToolBar->addSeparator();
  m_iconToolBar->addWidget(m_iconSelectionToolButton);
  m_iconToolBar->addSeparator();
  for (QToolButton *button : m_iconMemoryToolButtons)
    m_iconToolBar->addWidget(button);
  m_iconToolBar->addSeparator();

  m_iconToolBar->setWindowTitle(tr("IconToolbar"));
  m_iconToolBar->setAllowedAreas(Qt::TopToolBarArea | Qt::BottomToolBarArea);
  // The break puts the icon bar on a row of its own below the other bars.
  addToolBarBreak(Qt::TopToolBarArea);
  addToolBar(Qt::TopToolBarArea, m_iconToolBar);

  // Starts with group 0 at size index 1, the 24px set. The group box is filled first, then the
  // sizes that group 0 offers, then the icon menu.
  fillIconGroupBox();
  fillIconSizeBox(0);
  selectIconSet(0, 1);

  // Only the user's choices (activated) reach the box slots, not the program's own changes.
  connect(m_iconGroupComboBox, qOverload<int>(&QComboBox::activated), this, &AbstractTextEditorView::iconGroupChanged);
  connect(m_iconSizeComboBox, qOverload<int>(&QComboBox::activated), this, &AbstractTextEditorView::iconSizeChanged);
  // The button passes on triggered for the entries of its menu as well as for its own default
  // action. Choosing an entry thus arrives here, whereas clicked comes only from the button
  // itself.
  connect(m_iconSelectionToolButton, &QToolButton::triggered, this, &AbstractTextEditorView::iconSelectionTriggered);
  connect(m_iconSelectionToolButton, &QToolButton::clicked, this, &AbstractTextEditorView::iconSelectionClicked);
  // A memory button has no menu, so a click triggers its default action, and that signal carries
  // the icon to insert. A button without an action triggers nothing.
  for (QToolButton *button : m_iconMemoryToolButtons)
    connect(button, &QToolButton::triggered, this, &AbstractTextEditorView::iconMemoryToolButtonTriggered);
}

// --- switching -----------------------------------------------------------------------------

void AbstractTextEditorView::setToolBarsEnabled(bool enabled) {
  // Sets visibility along with the enabled state, so enabling also shows a bar that toolbars() had
  // hidden.
  for (QToolBar *toolBar : {m_standardToolBar, m_formattingToolBar, m_iconToolBar}) {
    toolBar->setEnabled(enabled);
    toolBar->setVisible(enabled);
  }
}

// Applies one flag to the editing actions, the further actions listed here, the boxes and the icon
// buttons. Close and About are in neither list and stay usable. The five table actions simply take
// the flag here; the next cursorPositionChanged narrows them to a cursor inside a table.
void AbstractTextEditorView::setEditingEnabled(bool enabled) {
  const QList<QAction *> others = {m_exportToTextFileAction,
                                   m_exportToPdfFileAction,
                                   m_printAction,
                                   m_printPreviewAction,
                                   m_cutAction,
                                   m_copyAction,
                                   m_pasteAction,
                                   m_selectAllAction,
                                   m_findAction,
                                   m_insertRowsAction,
                                   m_insertColumnsAction,
                                   m_setColumnWidthAction,
                                   m_deleteRowsAction,
                                   m_deleteColumnsAction};
  for (QAction *action : editingActions() + others)
    action->setEnabled(enabled);
  for (QWidget *widget : editingControls())
    widget->setEnabled(enabled);
  // The memory buttons are not part of editingControls, so they need this separate call.
  setIconSelectionEnabled(enabled);
}

// The list is built anew on each call from the current members. It must keep m_insertTableAction,
// because cursorPositionChanged reads the enabled state of that action as the sign that editing is
// on.
QList<QAction *> AbstractTextEditorView::editingActions() const {
  return {m_saveAction,
          m_undoAction,
          m_redoAction,
          m_replaceAction,
          m_insertHorizontalRulerAction,
          m_insertPictureAction,
          m_insertTableAction,
          m_insertTextListCircleAction,
          m_insertTextListDiscAction,
          m_insertTextListSquareAction,
          m_insertTextListDecimalAction,
          m_insertTextListUpperAlphaAction,
          m_insertTextListLowerAlphaAction,
          m_insertTextListUpperRomanAction,
          m_insertTextListLowerRomanAction,
          m_boldAction,
          m_italicAction,
          m_underlineAction,
          m_alignLeftAction,
          m_alignCenterAction,
          m_alignRightAction,
          m_alignJustifyAction,
          m_noTextListAction,
          m_textListCircleAction,
          m_textListDiscAction,
          m_textListSquareAction,
          m_textListDecimalAction,
          m_textListUpperAlphaAction,
          m_textListLowerAlphaAction,
          m_textListUpperRomanAction,
          m_textListLowerRomanAction,
          m_checkSpellingAction};
}

// The enabled state given to m_iconSelectionToolButton through this list is the one that
// setDefaultActionKeepingState preserves when the current icon changes.
QList<QWidget *> AbstractTextEditorView::editingControls() const {
  return {m_fontComboBox,      m_fontColorComboBox, m_fontSizeComboBox,
          m_iconGroupComboBox, m_iconSizeComboBox,  m_iconSelectionToolButton};
}

// Switches the memory buttons only; the selection button itself is switched through
// editingControls.
void AbstractTextEditorView::setIconSelectionEnabled(bool enabled) {
  for (QToolButton *button : m_iconMemoryToolButtons)
    button->setEnabled(enabled);
}

// Changes visibility alone and leaves the enabled state as it is.
void AbstractTextEditorView::toolbars(bool checked) {
  for (QToolBar *toolBar : {m_standardToolBar, m_formattingToolBar, m_iconToolBar})
    toolBar->setVisible(checked);
}

// --- format mirror -------------------------------------------------------------------------

void AbstractTextEditorView::formatAlignment(QAction *action) {
  // Finds the chosen alignment by comparing action pointers; an action outside these four emits
  // nothing. Centre is sent as AlignHCenter, the horizontal flag alone, which is also the flag
  // that cursorPositionChanged tests for.
  if (action == m_alignLeftAction)
    emit setAlignment(Qt::AlignLeft);
  else if (action == m_alignCenterAction)
    emit setAlignment(Qt::AlignHCenter);
  else if (action == m_alignRightAction)
    emit setAlignment(Qt::AlignRight);
  else if (action == m_alignJustifyAction)
    emit setAlignment(Qt::AlignJustify);
}

void AbstractTextEditorView::currentCharFormatChanged(QTextCharFormat textCharFormat) {
  const QFont font = textCharFormat.font();
  // Weights above Medium count as bold, so DemiBold text checks the action while Normal and Medium
  // do not.
  m_boldAction->setChecked(font.weight() > QFont::Medium);
  // Oblique text counts as italic too, since anything but the normal style checks the action.
  m_italicAction->setChecked(font.style() != QFont::StyleNormal);
  m_underlineAction->setChecked(font.underline());
}

// Mirrors the format at the cursor in the boxes and check marks, without changing the document.
// The values are set by program, so signals that stand for a user's choice, such as triggered and
// activated, are not sent.
void AbstractTextEditorView::cursorPositionChanged(QTextCursor textCursor) {
  // For a cursor, this is the format of the character just before its position.
  const QTextCharFormat charFormat = textCursor.charFormat();
  const QTextBlockFormat blockFormat = textCursor.blockFormat();
  const QTextTable *table = textCursor.currentTable();
  const QTextList *list = textCursor.currentList();
  const QFont font = charFormat.font();
  // Text without a foreground brush of its own is shown as black.
  const QColor colour =
      charFormat.hasProperty(QTextFormat::ForegroundBrush) ? charFormat.foreground().color() : QColor(Qt::black);

  m_fontComboBox->setCurrentFont(font);
  // A size outside the list, or a font sized in pixels (point size -1), selects no item.
  m_fontSizeComboBox->setCurrentIndex(
      m_fontSizeComboBox->findText(QString::number(font.pointSize()), Qt::MatchExactly | Qt::MatchCaseSensitive));
  currentCharFormatChanged(charFormat);

  // An unset alignment reads as left.
  const Qt::Alignment alignment = blockFormat.alignment();
  // Only the matching action is checked, and the exclusive group unchecks the previous one.
  if (alignment & Qt::AlignLeft)
    m_alignLeftAction->setChecked(true);
  else if (alignment & Qt::AlignHCenter)
    m_alignCenterAction->setChecked(true);
  else if (alignment & Qt::AlignRight)
    m_alignRightAction->setChecked(true);
  else if (alignment & Qt::AlignJustify)
    m_alignJustifyAction->setChecked(true);

  // A colour of the same value matches whatever colour model the format holds it in.
  for (int index = 0; index < m_fontColorComboBox->count(); ++index) {
    // The item text is read back as a colour name; the toolkit ignores the blanks in it. The
    // comparison includes alpha, so half-transparent black does not match Black.
    if (QColor(m_fontColorComboBox->itemText(index)).rgba() == colour.rgba()) {
      m_fontColorComboBox->setCurrentIndex(index);
      break;
    }
  }

  // Two conditions must hold: the cursor is in a table, and editing is on. The enabled state of
  // m_insertTableAction stands for the second, so a document open for reading does not get its
  // table actions back when the cursor enters a table.
  const bool tableEditing = table != nullptr && m_insertTableAction->isEnabled();
  for (QAction *action :
       {m_insertRowsAction, m_insertColumnsAction, m_setColumnWidthAction, m_deleteRowsAction, m_deleteColumnsAction})
    action->setEnabled(tableEditing);

  // Outside a list, as for a list without a style, "NoTextList" is checked.
  const QTextListFormat::Style style = list != nullptr ? list->format().style() : QTextListFormat::ListStyleUndefined;
  const struct {
    QTextListFormat::Style style;
    QAction *action;
  } listStyles[] = {
      {QTextListFormat::ListStyleUndefined, m_noTextListAction},
      {QTextListFormat::ListDisc, m_textListDiscAction},
      {QTextListFormat::ListCircle, m_textListCircleAction},
      {QTextListFormat::ListSquare, m_textListSquareAction},
      {QTextListFormat::ListDecimal, m_textListDecimalAction},
      {QTextListFormat::ListLowerAlpha, m_textListLowerAlphaAction},
      {QTextListFormat::ListUpperAlpha, m_textListUpperAlphaAction},
      {QTextListFormat::ListLowerRoman, m_textListLowerRomanAction},
      {QTextListFormat::ListUpperRoman, m_textListUpperRomanAction},
  };
  for (const auto &entry : listStyles) {
    if (entry.style == style) {
      // The group clears the earlier mark. Moving from a disc list into a lower roman one, for
      // instance, checks m_textListLowerRomanAction and thereby unchecks m_textListDiscAction.
      entry.action->setChecked(true);
      break;
    }
  }
}

// --- icon library --------------------------------------------------------------------------

namespace {

// The icon library's groups in the order of the group box; the sizes are 18px, 24px, 36px, 48px.
struct IconGroup {
  // Untranslated label, passed to tr() when the group box is filled.
  const char *key;
  // Folder name within the resource path, never translated.
  const char *directory;
  // Runs parallel to iconSizes: {true, true, false, true} offers 18px, 24px and 48px but not 36px.
  bool sizes[4];
};

// Each row must offer 24px, the second flag, because a newly chosen group starts at that size. The
// table stands outside the class, so the macro names the translation context explicitly; it must
// stay the class name for tr() to find the labels.
const IconGroup iconGroups[] = {
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Action"), "action", {true, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Alert"), "alert", {true, true, true, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Audiovisual"), "audiovisual", {true, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Communication"), "communication", {false, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Content"), "content", {false, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Device"), "device", {true, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Editor"), "editor", {true, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "File"), "file", {true, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Hardware"), "hardware", {false, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Image"), "image", {false, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Maps"), "maps", {false, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Navigation"), "navigation", {true, true, true, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Notification"), "notification", {true, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Places"), "places", {false, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Social"), "social", {true, true, false, true}},
    {QT_TRANSLATE_NOOP("AbstractTextEditorView", "Toggle"), "toggle", {false, true, false, true}},
};
// Derived from the table, here 16, so a new row needs no change elsewhere in the range checks.
constexpr int IconGroupCount = int(sizeof(iconGroups) / sizeof(iconGroups[0]));

// Each string has two uses: translated it is the label in the size box, and as written it is the
// folder name in the icon path. Changing one therefore means renaming resource folders as well.
const char *const iconSizes[] = {
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "18px"), QT_TRANSLATE_NOOP("AbstractTextEditorView", "24px"),
    QT_TRANSLATE_NOOP("AbstractTextEditorView", "36px"), QT_TRANSLATE_NOOP("AbstractTextEditorView", "48px")};
// Must equal the length of IconGroup::sizes, which is indexed with the same numbers.
constexpr int IconSizeCount = int(sizeof(iconSizes) / sizeof(iconSizes[0]));

// The constant strings an icon's resource path is built from; documents store these paths.
const QString &iconRoot() {
  // A static inside the function is built on first use, so it does not depend on the order in
  // which global objects are initialised.
  static const QString root = QStringLiteral(":/content/icons/default/");
  return root;
}
const QString &iconProduction() {
  static const QString production = QStringLiteral("/svg/production/");
  return production;
}
const QString &iconSeparator() {
  static const QString separator = QStringLiteral("/");
  return separator;
}

// One icon of a set: its resource path and its menu text.
struct IconEntry {
  QString path;
  QString text;
};

// The icons of one set's folder, read once for the whole program: the folders are resources
// built into it, so what they list never changes. Each icon itself is shared (sharedIcon), so
// every editor window shows the same icons without decoding them again.
const std::vector<IconEntry> &iconSetEntries(const QString &directory) {
  // A map keeps its elements in place when others are added, so the references handed out earlier
  // remain valid. The map has no lock, so calls should come from the GUI thread alone.
  static std::map<QString, std::vector<IconEntry>> sets;
  auto found = sets.find(directory);
  if (found != sets.end())
    return found->second;
  std::vector<IconEntry> entries;
  // Without a filter or sort argument, the entries come sorted by name, and the menu shows them in
  // this order. A folder that does not exist yields an empty list, which is remembered like any
  // other.
  for (const QString &entry : QDir(directory).entryList()) {
    const QString path = directory + entry;
    // "ic_" + name + "_24px.svg": the name with blanks for "_".
    QString text = entry.mid(3, entry.size() - 12);
    // The 12 characters taken off are 3 for "ic_" and 9 for the ending. "ic_add_box_24px.svg" has
    // 19 characters, so 7 remain from position 3: "add_box", which turns into "add box". The other
    // sizes also have two digits, so the same count fits them.
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    entries.push_back({path, text});
  }
  return sets.emplace(directory, std::move(entries)).first->second;
}

}  // namespace

void AbstractTextEditorView::fillIconGroupBox() {
  // The group's index is stored as item data, and the slots read that instead of the row.
  for (int group = 0; group < IconGroupCount; ++group)
    m_iconGroupComboBox->addItem(tr(iconGroups[group].key), group);
  m_iconGroupComboBox->setCurrentIndex(0);
}

// Refills the size box with the sizes the group offers; a group out of range leaves it empty.
void AbstractTextEditorView::fillIconSizeBox(int group) {
  m_iconSizeComboBox->clear();
  if (group < 0 || group >= IconGroupCount)
    return;
  for (int size = 0; size < IconSizeCount; ++size) {
    // The data is the index into iconSizes, which can differ from the row. For Action the rows
    // hold 0, 1 and 3, so the third row, 48px, carries 3.
    if (iconGroups[group].sizes[size])
      m_iconSizeComboBox->addItem(tr(iconSizes[size]), size);
  }
  // Selects 24px by its data, not its row: it is row 1 for Action but row 0 for Communication,
  // which has no 18px.
  m_iconSizeComboBox->setCurrentIndex(m_iconSizeComboBox->findData(1));
}

// Loads the set only if the group offers the size. Otherwise, as with Action at 36px, the current
// menu stays in place.
void AbstractTextEditorView::selectIconSet(int group, int size) {
  if (group < 0 || group >= IconGroupCount || size < 0 || size >= IconSizeCount || !iconGroups[group].sizes[size])
    return;
  loadIconMenu(QString::fromLatin1(iconGroups[group].directory), QString::fromLatin1(iconSizes[size]));
}

// Replaces the icon menu with one for the given folder and makes its first icon the current one.
void AbstractTextEditorView::loadIconMenu(const QString &groupDirectory, const QString &sizeDirectory) {
  // Group "action" at "24px" gives ":/content/icons/default/action/svg/production/24px/". The
  // final slash is needed because the file name is appended directly.
  const QString directory = iconRoot() + groupDirectory + iconProduction() + sizeDirectory + iconSeparator();
  auto *menu = new QMenu;
  for (const IconEntry &entry : iconSetEntries(directory)) {
    QAction *action = menu->addAction(sharedIcon(entry.path), entry.text);
    // The path travels with the action as its data; iconSelectionClicked takes it from there for
    // the insertIcon signal.
    action->setData(entry.path);
  }

  // The old menu takes its actions, the old selection among them, with it.
  delete m_iconMenu;
  // The button does not own the menu it is given, so this member keeps it for deletion, either at
  // the next load or in the destructor.
  m_iconMenu = menu;
  m_iconSelectionToolButton->setMenu(menu);
  // With an empty folder no default action is set, and iconSelectionClicked checks for that case.
  if (!menu->actions().isEmpty())
    setDefaultActionKeepingState(m_iconSelectionToolButton, menu->actions().constFirst());
}

// --- icon slots ----------------------------------------------------------------------------

void AbstractTextEditorView::iconGroupChanged(int index) {
  const int group = m_iconGroupComboBox->itemData(index).toInt();
  if (group < 0 || group >= IconGroupCount)
    return;
  // The sizes must be refilled before the icons load, so that the box shows 24px, the size
  // requested next. The size chosen for the previous group is not carried over.
  fillIconSizeBox(group);
  selectIconSet(group, 1);
}

void AbstractTextEditorView::iconSizeChanged(int index) {
  // Reads the size index from the item data, because the row number shifts when a group lacks a
  // size.
  const int size = m_iconSizeComboBox->itemData(index).toInt();
  const int group = m_iconGroupComboBox->currentData().toInt();
  selectIconSet(group, size);
}

// Choosing an icon from the menu only makes it the current one; inserting it takes a click on the
// button itself. That click triggers the default action and so arrives here too, where setting the
// same action again changes nothing.
void AbstractTextEditorView::iconSelectionTriggered(QAction *action) {
  setDefaultActionKeepingState(m_iconSelectionToolButton, action);
}

// Inserts the current icon and then remembers it on a memory button, unless one already holds it.
void AbstractTextEditorView::iconSelectionClicked(bool) {
  const QAction *chosen = m_iconSelectionToolButton->defaultAction();
  if (chosen == nullptr)
    return;
  const QString path = chosen->data().toString();
  // A slot connected directly to this signal must not reload the icon menu, since the chosen
  // action belongs to that menu and is read again below.
  emit insertIcon(path);

  for (const QToolButton *button : m_iconMemoryToolButtons) {
    // Icons are compared by path, so the same picture in another size counts as a different icon.
    // A repeat leaves the order and the count unchanged.
    if (button->defaultAction() != nullptr && button->defaultAction()->data() == chosen->data())
      return;
  }

  // The count modulo the number of buttons picks them in turn. Counts from 0 to IconMemorySize - 1
  // fill the buttons one by one; at IconMemorySize the index is 0 again and the oldest icon is
  // replaced.
  QToolButton *button = m_iconMemoryToolButtons[m_iconMemoryCount % IconMemorySize];
  // Remembered actions belong to the window, so without this the replaced ones would pile up until
  // it closes. In the first round there is no action yet, and deleting null does nothing.
  delete button->defaultAction();
  // A copy is needed because the chosen action is deleted together with its menu when another set
  // is loaded, while the memory must outlast that.
  auto *remembered = new QAction(chosen->icon(), chosen->text(), this);
  remembered->setData(path);
  setDefaultActionKeepingState(button, remembered);
  QString tip = QFileInfo(path).baseName();
  tip.replace(QLatin1Char('_'), QLatin1Char(' '));
  // This has to follow the setting of the default action, which gives the button the action's own
  // tool tip. Here the whole base name is shown: "ic_add_box_24px.svg" becomes "ic add box 24px",
  // so the size can be told apart.
  button->setToolTip(tip);
  ++m_iconMemoryCount;
}

// Inserts a remembered icon again by the path in its action, without touching the memory or its
// count.
void AbstractTextEditorView::iconMemoryToolButtonTriggered(QAction *action) {
  if (action == nullptr)
    return;
  const QVariant data = action->data();
  if (data.isValid() && data.canConvert<QString>())
    emit insertIcon(data.toString());
}

// --- a simplified body ---------------------------------------------------------------------------

void AbstractTextEditorView::setBodySimplified(bool simplified, bool picturesLeftOut) {
  m_bodySimplified = simplified;
  // The pictures flag counts only along with a simplified body, so the arguments false and true
  // store false.
  m_bodyPicturesLeftOut = simplified && picturesLeftOut;
  // The notice is created the first time a simplified body appears and is then kept, so windows
  // that never show one have no extra widget in the status bar.
  if (simplified && m_bodyNotice == nullptr) {
    m_bodyNotice = new SimplifiedBodyNotice(this);
    statusBar()->addPermanentWidget(m_bodyNotice);
  }
  // An existing notice is also told when the body is no longer simplified; before the first
  // simplified body there is nothing to update.
  if (m_bodyNotice != nullptr)
    m_bodyNotice->setSimplified(simplified, SimplifiedBodyNotice::Body, m_bodyPicturesLeftOut);
}

// Returns true if saving may go ahead. A body that is not simplified passes without a question,
// because the test stops at the first condition. Otherwise only the answer Save gives true, and
// Cancel is the preselected button.
bool AbstractTextEditorView::saveSimplifiedBody() {
  return !m_bodySimplified ||
         Prompter::question(this, windowTitle(), tr("SaveSimplifiedBodyQuestion"),
                            QMessageBox::Save | QMessageBox::Cancel, QMessageBox::Cancel) == QMessageBox::Save;
}
