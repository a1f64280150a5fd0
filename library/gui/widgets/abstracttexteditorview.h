#pragma once

#include "abstractmainwindow.h"

#include <QTextCharFormat>
#include <QTextCursor>

#include <array>

class QAction;
class QActionGroup;
class QComboBox;
class QFontComboBox;
class QLabel;
class SimplifiedBodyNotice;
class QMenu;
class QToolBar;
class QToolButton;

// The main-window base of the two editor windows: the actions for undo, the clipboard, find and
// replace, character and paragraph formatting, lists, tables, saving, export, printing and
// spelling; the Insert, Format and Table menus; the formatting tool bar with its font-family,
// font-size and colour boxes; and the icon tool bar of the icon library. It mirrors the format
// under the editor's cursor in those controls. It holds no editing widget: the window template
// creates the widget and wires the actions to it, and the most-derived window calls
// setupMenusAndToolBars once from its constructor.
class AbstractTextEditorView : public AbstractMainWindow {
  Q_OBJECT

public:
  // Whether the body the editor shows is simplified (setBodySimplified).
  bool isBodySimplified() const { return m_bodySimplified; }
  // Whether it is a body of pictures alone, shown without them (BoundedBody::picturesLeftOut).
  bool isBodyPicturesLeftOut() const { return m_bodyPicturesLeftOut; }

  explicit AbstractTextEditorView(QWidget *parent = nullptr);
  ~AbstractTextEditorView() override;

  static constexpr int IconMemorySize = 10;

  // The five actions that the editor widget reads for its context menu and its keys.
  QAction *undoAction() const { return m_undoAction; }
  QAction *redoAction() const { return m_redoAction; }
  QAction *cutAction() const { return m_cutAction; }
  QAction *copyAction() const { return m_copyAction; }
  QAction *pasteAction() const { return m_pasteAction; }

signals:
  // The alignment chosen through the alignment actions: left 0x1, right 0x2, centre 0x4,
  // justify 0x8.
  void setAlignment(Qt::Alignment alignment);
  // The resource path of an icon to insert.
  void insertIcon(QString iconPath);
  // The window's export, print and clipboard commands, each once the window has allowed it: to
  // the pane that does the work (TextPaneWiring), which reports the amount back for the audit.
  void exportToTextFile(QString pathName);
  void exportToPdfFile(QString pathName);
  void print(QString fileName);
  void printPreview(QString fileName);
  void cutToClipboard();
  void copyToClipboard();
  void pasteFromClipboard();

protected slots:
  void formatAlignment(QAction *action);
  void currentCharFormatChanged(QTextCharFormat textCharFormat);
  void cursorPositionChanged(QTextCursor textCursor);
  void iconGroupChanged(int index);
  void iconSizeChanged(int index);
  void iconSelectionTriggered(QAction *action);
  void iconSelectionClicked(bool checked);
  void iconMemoryToolButtonTriggered(QAction *action);
  void toolbars(bool checked);

protected:
  // Runs the setup operations below once, in their order: the File, Edit, View, Table,
  // Insert, Format and Tools menus, then createToolBars, createFormattingToolBar and
  // createIconToolBar. The most-derived window calls it from its constructor, after its own
  // window set-up, so that its overrides run.
  void setupMenusAndToolBars();
  // Setup operations: each override calls the base first.
  virtual void setupFileMenu();
  virtual void setupEditMenu();
  virtual void setupViewMenu();
  virtual void setupInsertMenu();
  virtual void setupFormatMenu();
  virtual void setupTableMenu();
  virtual void setupToolsMenu();
  virtual void createFormattingToolBar();
  virtual void createIconToolBar();
  void createToolBars() override;

  // Enables and shows, or disables and hides, the standard, formatting and icon tool bars.
  virtual void setToolBarsEnabled(bool enabled);
  // Switches every editing action and control; Close, About and the indent actions stay.
  virtual void setEditingEnabled(bool enabled);
  // Switches the ten icon memory buttons.
  virtual void setIconSelectionEnabled(bool enabled);
  // What changes the text: saving, undo and redo, replacing, the inserts, the character,
  // paragraph and list formats and the spelling check; and the font, colour and icon controls.
  // Export, print, the clipboard, find and the table actions are not among them.
  QList<QAction *> editingActions() const;
  QList<QWidget *> editingControls() const;

  // Whether the body the editor shows is simplified (boundBody): more than the layout's marks
  // was changed to show it, so that saving it would store a simpler body than the server holds.
  // While it is, the window's notice says so (in the status bar, unless the window gave its
  // own to setSimplifiedNotice), and saveSimplifiedBody asks before each save.
  void setBodySimplified(bool simplified, bool picturesLeftOut = false);
  void setSimplifiedNotice(SimplifiedBodyNotice *notice) { m_bodyNotice = notice; }
  // Whether the body may be saved: it is not simplified, or the user agrees to store the
  // simplified form.
  bool saveSimplifiedBody();

  // The icon library.
  void fillIconGroupBox();
  void fillIconSizeBox(int group);
  void selectIconSet(int group, int size);
  void loadIconMenu(const QString &groupDirectory, const QString &sizeDirectory);

  QToolBar *m_formattingToolBar;
  QToolBar *m_iconToolBar;
  QFontComboBox *m_fontComboBox;
  QComboBox *m_fontSizeComboBox;
  QActionGroup *m_alignmentGroup;
  QActionGroup *m_indentGroup;
  QActionGroup *m_textListGroup;
  QComboBox *m_fontColorComboBox;
  QComboBox *m_iconGroupComboBox;
  QComboBox *m_iconSizeComboBox;

  QAction *m_undoAction;
  QAction *m_redoAction;
  QAction *m_cutAction;
  QAction *m_copyAction;
  QAction *m_pasteAction;
  QAction *m_selectAllAction;
  QAction *m_findAction;
  QAction *m_replaceAction;
  QAction *m_boldAction;
  QAction *m_italicAction;
  QAction *m_underlineAction;
  QAction *m_alignLeftAction;
  QAction *m_alignCenterAction;
  QAction *m_alignRightAction;
  QAction *m_alignJustifyAction;
  QAction *m_increaseIndentAction;
  QAction *m_decreaseIndentAction;

  QMenu *m_insertMenu;
  QMenu *m_formatMenu;
  QMenu *m_tableMenu;
  QAction *m_insertMenuAction;
  QAction *m_formatMenuAction;
  QAction *m_tableMenuAction;

  // The Insert menu's list actions.
  QAction *m_insertTextListCircleAction;
  QAction *m_insertTextListDiscAction;
  QAction *m_insertTextListSquareAction;
  QAction *m_insertTextListDecimalAction;
  QAction *m_insertTextListUpperAlphaAction;
  QAction *m_insertTextListLowerAlphaAction;
  QAction *m_insertTextListUpperRomanAction;
  QAction *m_insertTextListLowerRomanAction;
  QAction *m_insertHorizontalRulerAction;
  QAction *m_insertTableAction;
  QAction *m_insertPictureAction;

  // The Format menu's list styles (the list-style group).
  QAction *m_noTextListAction;
  QAction *m_textListCircleAction;
  QAction *m_textListDiscAction;
  QAction *m_textListSquareAction;
  QAction *m_textListDecimalAction;
  QAction *m_textListUpperAlphaAction;
  QAction *m_textListLowerAlphaAction;
  QAction *m_textListUpperRomanAction;
  QAction *m_textListLowerRomanAction;

  QAction *m_insertRowsAction;
  QAction *m_insertColumnsAction;
  QAction *m_setColumnWidthAction;
  QAction *m_deleteRowsAction;
  QAction *m_deleteColumnsAction;

  QAction *m_saveAction;
  QAction *m_closeAction;
  QAction *m_exportToTextFileAction;
  QAction *m_exportToPdfFileAction;
  QAction *m_printAction;
  QAction *m_printPreviewAction;

  QAction *m_checkSpellingAction;
  QAction *m_aboutAction;

  QToolButton *m_iconSelectionToolButton;
  quint32 m_iconMemoryCount = 0;
  std::array<QToolButton *, IconMemorySize> m_iconMemoryToolButtons{};
  // The current icon menu; it has no parent and is replaced by every load.
  QMenu *m_iconMenu = nullptr;
  // The notice of a simplified body; null until one is shown or given.
  SimplifiedBodyNotice *m_bodyNotice = nullptr;
  bool m_bodySimplified = false;
  bool m_bodyPicturesLeftOut = false;
};
