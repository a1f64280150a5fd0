/*
 * Checks an editor window built on the window template: the contents of its menus and tool bars,
 * the way its boxes and actions follow the text cursor, its icon library, and the connections from
 * its actions to the editing widget. Test cases reach the window's parts by name through
 * EditorWindow, which collects them in a table once setup has run. init() gives each data row a
 * new window, so a case may change state freely. Most cases look at the window's own state or at
 * its signals; the wiring cases swap in RecordingEditor and compare the calls that arrive there.
 */
#include "editor/texteditor.h"
#include "view/texteditorview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QSignalSpy>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

// The trailing slash matters, because iconPath() appends the group directly to this prefix.
const QString IconRoot = QStringLiteral(":/content/icons/default/");

// Builds the resource path of an icon. For "action", "24px" and "ic_3d_rotation_24px.svg" it gives
// ":/content/icons/default/action/svg/production/24px/ic_3d_rotation_24px.svg". An empty file name
// leaves the folder with its final slash, which iconGroupChoice() uses as a prefix to match
// against.
QString iconPath(const QString &group, const QString &size, const QString &file) {
  return IconRoot + group + QStringLiteral("/svg/production/") + size + QLatin1Char('/') + file;
}

// Every slot the window template wires, recorded by name and argument. The members hide the
// editor's slots of the same names, so the template's connections reach them.
class RecordingEditor : public MessageEditor {
public:
  // The class has no Q_OBJECT macro, so its hiding members can be reached only by connections that
  // take a member function pointer of the editor type. A connection made by slot name would look
  // the name up in the base class's meta-object and bypass the record.
  explicit RecordingEditor(QWidget *parent = nullptr) : MessageEditor(parent) {}

  // Calls in order of arrival, arguments included. templateWiring() compares the whole list, so a
  // signal connected twice or to a second slot fails just as a missing connection does.
  QStringList calls;

  // The flags are written as their integer value, so Qt::AlignHCenter is recorded as
  // "setAlignment(4)".
  void setAlignment(Qt::Alignment alignment) { calls << QStringLiteral("setAlignment(%1)").arg(int(alignment)); }
  void insertIcon(QString path) { calls << QStringLiteral("insertIcon(%1)").arg(path); }
  void undo() { calls << QStringLiteral("undo()"); }
  void redo() { calls << QStringLiteral("redo()"); }
  void selectAll() { calls << QStringLiteral("selectAll()"); }
  // Members marked override replace virtual functions, so these calls are recorded through a base
  // pointer as well. A member that merely hides a slot of the base is reached only by code that
  // knows the editor as this type.
  void findText() override { calls << QStringLiteral("findText()"); }
  void replaceText() override { calls << QStringLiteral("replaceText()"); }
  void insertHorizontalRuler() { calls << QStringLiteral("insertHorizontalRuler()"); }
  void insertPicture() override { calls << QStringLiteral("insertPicture()"); }
  void insertTable() override { calls << QStringLiteral("insertTable()"); }
  void insertTextListCircle() { calls << QStringLiteral("insertTextListCircle()"); }
  void insertTextListDisc() { calls << QStringLiteral("insertTextListDisc()"); }
  void insertTextListSquare() { calls << QStringLiteral("insertTextListSquare()"); }
  void insertTextListDecimal() { calls << QStringLiteral("insertTextListDecimal()"); }
  void insertTextListUpperAlpha() { calls << QStringLiteral("insertTextListUpperAlpha()"); }
  void insertTextListLowerAlpha() { calls << QStringLiteral("insertTextListLowerAlpha()"); }
  void insertTextListUpperRoman() { calls << QStringLiteral("insertTextListUpperRoman()"); }
  void insertTextListLowerRoman() { calls << QStringLiteral("insertTextListLowerRoman()"); }
  // The toggling slots go through record() so that the state passed along is part of the text: an
  // action that sends false where true is expected is noticed.
  void formatBold(bool on) { record("formatBold", on); }
  void formatItalic(bool on) { record("formatItalic", on); }
  void formatUnderline(bool on) { record("formatUnderline", on); }
  void formatFont(QString text) { calls << QStringLiteral("formatFont(%1)").arg(text); }
  void formatFontSize(QString text) { calls << QStringLiteral("formatFontSize(%1)").arg(text); }
  void formatFontColor(QString text) { calls << QStringLiteral("formatFontColor(%1)").arg(text); }
  void formatIncreaseIndent() { calls << QStringLiteral("formatIncreaseIndent()"); }
  void formatDecreaseIndent() { calls << QStringLiteral("formatDecreaseIndent()"); }
  void unformatTextList() { calls << QStringLiteral("unformatTextList()"); }
  void formatTextListCircle(bool on) { record("formatTextListCircle", on); }
  void formatTextListDisc(bool on) { record("formatTextListDisc", on); }
  void formatTextListSquare(bool on) { record("formatTextListSquare", on); }
  void formatTextListDecimal(bool on) { record("formatTextListDecimal", on); }
  void formatTextListUpperAlpha(bool on) { record("formatTextListUpperAlpha", on); }
  void formatTextListLowerAlpha(bool on) { record("formatTextListLowerAlpha", on); }
  void formatTextListUpperRoman(bool on) { record("formatTextListUpperRoman", on); }
  void formatTextListLowerRoman(bool on) { record("formatTextListLowerRoman", on); }
  void insertRows() { calls << QStringLiteral("insertRows()"); }
  void insertColumns() { calls << QStringLiteral("insertColumns()"); }
  void deleteRows() { calls << QStringLiteral("deleteRows()"); }
  void deleteColumns() { calls << QStringLiteral("deleteColumns()"); }
  void setColumnWidth() override { calls << QStringLiteral("setColumnWidth()"); }
  void checkSpelling() override { calls << QStringLiteral("checkSpelling()"); }
  // Left to the derived windows: nothing in the template may reach these.
  void cutToClipboard() override { calls << QStringLiteral("cutToClipboard()"); }
  void copyToClipboard() override { calls << QStringLiteral("copyToClipboard()"); }
  void pasteFromClipboard() override { calls << QStringLiteral("pasteFromClipboard()"); }
  // The file name is left out of the record. These entries exist to show that the slot was reached
  // at all, and the rows that trigger such actions expect an empty list.
  void exportToTextFile(QString) override { calls << QStringLiteral("exportToTextFile()"); }
  void exportToPdfFile(QString) override { calls << QStringLiteral("exportToPdfFile()"); }
  void print(QString) override { calls << QStringLiteral("print()"); }
  void printPreview(QString) override { calls << QStringLiteral("printPreview()"); }
  // The printer overload has its own text, so that a failure tells the two printPreview()
  // functions apart.
  void printPreview(QPrinter *) override { calls << QStringLiteral("printPreview(printer)"); }

private:
  // Appends the slot's name with its argument: record("formatBold", true) adds "formatBold(true)".
  // The expected strings in templateWiring_data() have to match this form exactly.
  void record(const char *slot, bool on) {
    calls << QStringLiteral("%1(%2)").arg(QLatin1String(slot), on ? QLatin1String("true") : QLatin1String("false"));
  }
};

// An editor window as the document and message editor windows build theirs: the template
// over an editing widget, with the setup operations run once (setupMenusAndToolBars). Its parts are
// reached by name: the action keys ("Insert:" and "Format:" tell the two sets of list actions
// apart), the box object names, "IconGroup", "IconSize", "IconSelection" and "Memory0" to
// "Memory9".
template <typename Editor>
class EditorWindow : public TextEditorView<Editor> {
public:
  // Setup has to run before the table is filled, because the table copies the pointers as they
  // stand at that moment and would not notice one assigned later. The members are written with
  // this-> since the base class depends on the template parameter, and the compiler does not
  // search such a base for plain names.
  EditorWindow() {
    this->setupMenusAndToolBars();

    // Each name must be unique here: a second entry under the same name would replace the first in
    // the hash without a warning. That is why the two sets of list actions carry a prefix.
    const QList<QPair<const char *, QObject *>> parts = {
        {"Undo", this->m_undoAction},
        {"Redo", this->m_redoAction},
        {"Cut", this->m_cutAction},
        {"Copy", this->m_copyAction},
        {"Paste", this->m_pasteAction},
        {"SelectAll", this->m_selectAllAction},
        {"Find", this->m_findAction},
        {"Replace", this->m_replaceAction},
        {"Bold", this->m_boldAction},
        {"Italic", this->m_italicAction},
        {"Underline", this->m_underlineAction},
        {"AlignLeft", this->m_alignLeftAction},
        {"AlignCenter", this->m_alignCenterAction},
        {"AlignRight", this->m_alignRightAction},
        {"AlignJustify", this->m_alignJustifyAction},
        {"IncreaseIndent", this->m_increaseIndentAction},
        {"DecreaseIndent", this->m_decreaseIndentAction},
        {"Insert:TextListCircle", this->m_insertTextListCircleAction},
        {"Insert:TextListDisc", this->m_insertTextListDiscAction},
        {"Insert:TextListSquare", this->m_insertTextListSquareAction},
        {"Insert:TextListDecimal", this->m_insertTextListDecimalAction},
        {"Insert:TextListUpperAlpha", this->m_insertTextListUpperAlphaAction},
        {"Insert:TextListLowerAlpha", this->m_insertTextListLowerAlphaAction},
        {"Insert:TextListUpperRoman", this->m_insertTextListUpperRomanAction},
        {"Insert:TextListLowerRoman", this->m_insertTextListLowerRomanAction},
        {"InsertHorizontalRuler", this->m_insertHorizontalRulerAction},
        {"InsertTable", this->m_insertTableAction},
        {"InsertPicture", this->m_insertPictureAction},
        {"NoTextList", this->m_noTextListAction},
        {"Format:TextListCircle", this->m_textListCircleAction},
        {"Format:TextListDisc", this->m_textListDiscAction},
        {"Format:TextListSquare", this->m_textListSquareAction},
        {"Format:TextListDecimal", this->m_textListDecimalAction},
        {"Format:TextListUpperAlpha", this->m_textListUpperAlphaAction},
        {"Format:TextListLowerAlpha", this->m_textListLowerAlphaAction},
        {"Format:TextListUpperRoman", this->m_textListUpperRomanAction},
        {"Format:TextListLowerRoman", this->m_textListLowerRomanAction},
        {"InsertRows", this->m_insertRowsAction},
        {"InsertColumns", this->m_insertColumnsAction},
        {"SetColumnWidth", this->m_setColumnWidthAction},
        {"DeleteRows", this->m_deleteRowsAction},
        {"DeleteColumns", this->m_deleteColumnsAction},
        {"Save", this->m_saveAction},
        {"Close", this->m_closeAction},
        {"ExportToTextFile", this->m_exportToTextFileAction},
        {"ExportToPdfFile", this->m_exportToPdfFileAction},
        {"Print", this->m_printAction},
        {"PrintPreview", this->m_printPreviewAction},
        {"CheckSpelling", this->m_checkSpellingAction},
        {"AboutVORN", this->m_aboutAction},
        {"FontName", this->m_fontComboBox},
        {"FontSize", this->m_fontSizeComboBox},
        {"FontColor", this->m_fontColorComboBox},
        {"IconGroup", this->m_iconGroupComboBox},
        {"IconSize", this->m_iconSizeComboBox},
        {"IconSelection", this->m_iconSelectionToolButton},
        {"File", this->m_fileMenu},
        {"Edit", this->m_editMenu},
        {"View", this->m_viewMenu},
        {"Insert", this->m_insertMenu},
        {"Format", this->m_formatMenu},
        {"Table", this->m_tableMenu},
        {"Tools", this->m_toolsMenu},
        {"Help", this->m_helpMenu},
        {"StandardToolBar", this->m_standardToolBar},
        {"FormattingToolBar", this->m_formattingToolBar},
        {"IconToolBar", this->m_iconToolBar},
    };
    // The hash is searched in both directions, by name in part() and by object in nameOf(), so an
    // object should be listed under one name.
    for (const auto &part : parts)
      m_parts.insert(QString::fromLatin1(part.first), part.second);
    // The memory buttons are held in an array and get their names from their position, so
    // "Memory0" is the button filled first.
    for (int index = 0; index < AbstractTextEditorView::IconMemorySize; ++index)
      m_parts.insert(QStringLiteral("Memory%1").arg(index), this->m_iconMemoryToolButtons[index]);
  }

  // Looks a part up by name and ends the program when there is none, so that a misspelled name in
  // a test cannot pass for a result. It never returns null, and callers use the pointer without a
  // check.
  QObject *part(const QString &name) const {
    QObject *object = m_parts.value(name);
    // An unknown name and a part that was null when the table was filled both arrive here as a
    // null pointer.
    if (object == nullptr)
      qFatal("no part named %s", qPrintable(name));
    return object;
  }
  // The typed form of the lookup. Any base class of the object will do as T: "FontName" can be
  // fetched as a QFontComboBox or as a QComboBox.
  template <typename T>
  T *part(const QString &name) const {
    // The call without a template argument picks the untyped overload above, since T cannot be
    // deduced from the name. A wrong type ends the program, as an unknown name does.
    T *object = qobject_cast<T *>(part(name));
    if (object == nullptr)
      qFatal("part %s has another type", qPrintable(name));
    return object;
  }
  // The reverse lookup, a linear search through the table. An object that is not listed gives "?",
  // which then appears in the failed comparison in place of a name. The const_cast only matches
  // the hash's value type; nothing is modified.
  QString nameOf(const QObject *object) const {
    return m_parts.key(const_cast<QObject *>(object), QStringLiteral("?"));
  }

  // The items of a menu or tool bar by part name; "-" for a separator.
  QStringList contents(const QString &container) const {
    // Menus and tool bars both keep their items as a list of actions, so one walk over
    // QWidget::actions() serves the two kinds.
    auto *widget = part<QWidget>(container);
    // Null for a menu, in which case the lookup of placed widgets below is skipped.
    auto *toolBar = qobject_cast<QToolBar *>(widget);
    QStringList out;
    const QList<QAction *> actions = widget->actions();
    // A plain action in a tool bar also has a widget, the button the tool bar made for it. That
    // button is not in the table, so its key comes back empty and the action's own name is used.
    for (QAction *action : actions) {
      // A box or button placed in a tool bar is named by the widget, an action by itself.
      QWidget *placed = toolBar != nullptr ? toolBar->widgetForAction(action) : nullptr;
      // Separators are tested first because a tool bar returns a widget for them too.
      if (action->isSeparator())
        out << QStringLiteral("-");
      else if (placed != nullptr && !m_parts.key(placed).isEmpty())
        out << nameOf(placed);
      else
        out << nameOf(action);
    }
    return out;
  }

  // Returns the concrete editor type, which lets templateWiring() read RecordingEditor::calls.
  Editor *editorWidget() const { return this->editor; }
  // The pointer is good only until the next change of icon group or size, which puts a new menu in
  // its place and deletes the old one. Fetch it again after each choose() on those boxes.
  QMenu *iconMenu() const { return this->m_iconMenu; }

  // The protected slots and operations, for the cases that drive them directly.
  using AbstractTextEditorView::currentCharFormatChanged;
  using AbstractTextEditorView::cursorPositionChanged;
  using AbstractTextEditorView::fillIconSizeBox;
  using AbstractTextEditorView::formatAlignment;
  using AbstractTextEditorView::selectIconSet;
  using AbstractTextEditorView::setEditingEnabled;
  using AbstractTextEditorView::setIconSelectionEnabled;
  using AbstractTextEditorView::setToolBarsEnabled;
  using AbstractTextEditorView::toolbars;

  // The number of close events received so far, read by closeRunsOnce().
  int closeEvents = 0;

protected:
  // Counts the event and leaves the handling to the template's own closeEvent(), so the window
  // closes as it would without the counter.
  void closeEvent(QCloseEvent *event) override {
    ++closeEvents;
    TextEditorView<Editor>::closeEvent(event);
  }

private:
  // Plain pointers that own nothing; the objects belong to the window. The icon menu is left out
  // on purpose of the table's use, since it is replaced while the window lives and its entry would
  // dangle; iconMenu() reads it afresh.
  QHash<QString, QObject *> m_parts;
};

using Window = EditorWindow<MessageEditor>;

// A user's choice in a combo box: the current item changes and the box reports it activated,
// by index and by text, as it does for a choice made with the mouse or the keys.
void choose(QComboBox *box, const QString &text) {
  // The search is exact and case-sensitive, so "green" would not find "Green", nor "Green" the
  // entry "Light Green".
  const int index = box->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
  // In a helper this check returns from the helper only. The failure is recorded, but the calling
  // test carries on with the box unchanged.
  QVERIFY2(index >= 0, qPrintable(text));
  // Setting the index from code does not emit the activated signals, which is why they are emitted
  // by hand below. If the entry is already current, nothing changes here but the signals still go
  // out, and iconSizeChoice() depends on that when it chooses the same group again.
  box->setCurrentIndex(index);
  emit box->activated(index);
  emit box->textActivated(text);
}

// Texts in box order, so a comparison covers the number of entries and their sequence as well as
// the wording.
QStringList itemTexts(const QComboBox *box) {
  QStringList out;
  for (int index = 0; index < box->count(); ++index)
    out << box->itemText(index);
  return out;
}

// Gives the visible texts, where EditorWindow::contents() gives part names. A separator is shown
// as "-" in both.
QStringList titles(const QList<QAction *> &actions) {
  QStringList out;
  for (const QAction *action : actions)
    out << (action->isSeparator() ? QStringLiteral("-") : action->text());
  return out;
}

// A cursor in a one-paragraph document whose text has the given character format.
QTextCursor cursorIn(QTextDocument &document, const QTextCharFormat &format) {
  // The document is taken by reference and must outlive the returned cursor. Callers therefore
  // keep it in a local variable of their own.
  QTextCursor cursor(&document);
  cursor.insertText(QStringLiteral("text"), format);
  // Inserting leaves the cursor at position 4, after the last letter. One step back puts it at 3,
  // between "tex" and "t", where the characters on both sides have the given format.
  cursor.movePosition(QTextCursor::PreviousCharacter);
  return cursor;
}

}  // namespace

// The editor window base as the editor windows set it up, and the window template's wiring of
// its actions, boxes and signals to the editing widget.
class TestTextEditorView : public QObject {
  Q_OBJECT

private slots:
  // The first three names are reserved by Qt Test: initTestCase() runs once before the tests,
  // while init() and cleanup() run around each data row. A function whose name ends in _data
  // supplies the rows for the test of the same name.
  void initTestCase();
  void init();
  void cleanup();

  void menuBarOrder();
  void contents_data();
  void contents();
  void actionTexts_data();
  void actionTexts();
  void formattingBoxes();
  void colourItems_data();
  void colourItems();

  // The mirror tests hand a cursor or a format to the window's slots and check that the boxes and
  // actions take over its state.
  void fontSizeMirror_data();
  void fontSizeMirror();
  void characterMirror_data();
  void characterMirror();
  void colourMirror_data();
  void colourMirror();
  void alignmentMirror_data();
  void alignmentMirror();
  void listMirror_data();
  void listMirror();
  void tableActionsFollowCursor_data();
  void tableActionsFollowCursor();
  void formatAlignment_data();
  void formatAlignment();

  // The two switch tests check which parts each enabling operation touches, and also which ones it
  // has to leave alone.
  void editingSwitch();
  void toolBarSwitches();

  // The icon tests rely on the icon resources being built into the program, and several check
  // exact file counts. Adding or removing an icon file means changing the numbers in their rows.
  void iconToolBarStart();
  void iconGroupChoice_data();
  void iconGroupChoice();
  void iconSizeChoice_data();
  void iconSizeChoice();
  void iconMenuTexts_data();
  void iconMenuTexts();
  void iconSetOutsideLibrary_data();
  void iconSetOutsideLibrary();
  void iconMenuOfEveryWindow();
  void iconSelectionAndMemory();
  void iconMemoryRing();
  void iconMemoryOutlivesMenu();
  void iconButtonsKeepEditingState();

  // The wiring tests follow a signal across to the editing widget: templateWiring() uses the
  // recording editor, templateWiringToEditor() the message editor itself.
  void templateWiring_data();
  void templateWiring();
  void templateWiringToEditor_data();
  void templateWiringToEditor();
  void closeRunsOnce();

private:
  // Installing a translator does not copy it, so it has to live as long as the tests run and
  // cannot be a local variable of initTestCase().
  QTranslator m_translator;
  // The window under test. init() replaces it before each row, and it is null after
  // closeRunsOnce() has released it.
  std::unique_ptr<Window> m_window;
};

void TestTextEditorView::initTestCase() {
  // The alignment type must be known to the meta-object system before a QSignalSpy can store the
  // argument of setAlignment(); formatAlignment() reads it back as a Qt::Alignment.
  qRegisterMetaType<Qt::Alignment>();
  // The expected texts in these tests are the ones from the English translation. If the file
  // cannot be loaded, the failure in initTestCase() stops the run before any of them is compared.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  // The translator is in place before init() builds the first window, so texts looked up during
  // setup come from it.
  QCoreApplication::installTranslator(&m_translator);
}

// A new window for each row keeps checked actions, box choices and remembered icons from leaking
// into the next one.
void TestTextEditorView::init() { m_window = std::make_unique<Window>(); }

// Destroys the window while the application object still exists. Resetting is harmless when the
// pointer is already null.
void TestTextEditorView::cleanup() { m_window.reset(); }

// Compares the translated titles the user sees; the items inside each menu are checked by name in
// contents().
void TestTextEditorView::menuBarOrder() {
  QCOMPARE(titles(m_window->menuBar()->actions()),
           QStringList({"File", "Edit", "View", "Insert", "Format", "Table", "Tools", "Help"}));
}

void TestTextEditorView::contents_data() {
  QTest::addColumn<QString>("container");
  QTest::addColumn<QStringList>("expected");
  // The order in which both menus list the styles: the three bullet styles first, then the five
  // ordered ones.
  const QStringList lists = {"TextListCircle",     "TextListDisc",       "TextListSquare",     "TextListDecimal",
                             "TextListUpperAlpha", "TextListLowerAlpha", "TextListUpperRoman", "TextListLowerRoman"};
  QStringList insertLists;
  QStringList formatLists;
  // Gives each style its two part names, for example "Insert:TextListCircle" and
  // "Format:TextListCircle". These are separate actions, though they show the same text.
  for (const QString &list : lists) {
    insertLists << QStringLiteral("Insert:") + list;
    formatLists << QStringLiteral("Format:") + list;
  }
  QTest::newRow("File menu") << "File" << QStringList{"Save", "-",     "ExportToTextFile", "ExportToPdfFile",
                                                      "-",    "Print", "PrintPreview",     "-",
                                                      "Close"};
  QTest::newRow("Edit menu") << "Edit" << QStringList{"Undo", "Redo",      "-", "Cut",  "Copy",   "Paste",
                                                      "-",    "SelectAll", "-", "Find", "Replace"};
  // The setup leaves this menu in the menu bar without a single item.
  QTest::newRow("View menu") << "View" << QStringList();
  QTest::newRow("Insert menu") << "Insert"
                               << insertLists +
                                      QStringList{"-", "InsertHorizontalRuler", "InsertTable", "InsertPicture"};
  QTest::newRow("Format menu") << "Format"
                               << QStringList{"Bold",      "Italic",      "Underline",  "-",
                                              "AlignLeft", "AlignCenter", "AlignRight", "AlignJustify",
                                              "-",         "NoTextList",  "-"} +
                                      formatLists;
  QTest::newRow("Table menu") << "Table" << QStringList{"InsertRows", "InsertColumns", "SetColumnWidth",
                                                        "-",          "DeleteRows",    "DeleteColumns"};
  QTest::newRow("Tools menu") << "Tools" << QStringList{"CheckSpelling"};
  QTest::newRow("Help menu") << "Help" << QStringList{"AboutVORN"};
  // The tool bar repeats actions from the menus: the same names stand for the same QAction
  // objects, so disabling one affects both places.
  QTest::newRow("standard tool bar") << "StandardToolBar" << QStringList{"Save", "-", "Print", "-",    "Undo",
                                                                         "Redo", "-", "Cut",   "Copy", "Paste"};
  // The indent actions appear here but in none of the menus. The two font boxes stand between the
  // character and alignment actions, while the colour box comes last.
  QTest::newRow("formatting tool bar") << "FormattingToolBar"
                                       << QStringList{
                                              "Bold", "Italic",         "Underline",      "FontName",   "FontSize",
                                              "-",    "AlignLeft",      "AlignCenter",    "AlignRight", "AlignJustify",
                                              "-",    "IncreaseIndent", "DecreaseIndent", "-",          "FontColor"};
  // Six fixed items, ten memory buttons and a closing separator: seventeen in all.
  QStringList iconBar = {"IconGroup", "-", "IconSize", "-", "IconSelection", "-"};
  for (int index = 0; index < AbstractTextEditorView::IconMemorySize; ++index)
    iconBar << QStringLiteral("Memory%1").arg(index);
  iconBar << "-";
  QTest::newRow("icon tool bar") << "IconToolBar" << iconBar;
}

// The comparison covers order, separators and number of items, so an action added to a container
// has to be added to its row too.
void TestTextEditorView::contents() {
  QFETCH(QString, container);
  QFETCH(QStringList, expected);
  QCOMPARE(m_window->contents(container), expected);
}

void TestTextEditorView::actionTexts_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("toolTip");  // empty: none set
  QTest::addColumn<QString>("statusTip");
  QTest::addColumn<bool>("checkable");
  // Marks a tip that is not expected to be set. For the status tip this means it must be empty;
  // for the tool tip it means that the comparison is left out.
  const QString none;
  QTest::newRow("Undo") << "Undo"
                        << "Undo"
                        << "Undo<p><small>Undo the last change made to the content of the editor.</small></p>"
                        << "Undo the last change made to the content of the editor." << false;
  QTest::newRow("Redo") << "Redo"
                        << "Redo"
                        << "Redo<p><small>Redo the last change made to the content of the editor.</small></p>"
                        << "Redo the last change made to the content of the editor." << false;
  QTest::newRow("Cut") << "Cut"
                       << "Cut"
                       << "Cut<p><small>Delete the current selection and copy it to the clipboard.</small></p>"
                       << "Delete the current selection and copy it to the clipboard." << false;
  QTest::newRow("Copy") << "Copy"
                        << "Copy"
                        << "Copy<p><small>Copy the current selection to the clipboard.</small></p>"
                        << "Copy the current selection to the clipboard." << false;
  QTest::newRow("Paste") << "Paste"
                         << "Paste"
                         << "Paste<p><small>Insert the content of the clipboard at the location of the text "
                            "cursor.</small></p>"
                         << "Insert the content of the clipboard at the location of the text cursor." << false;
  QTest::newRow("SelectAll") << "SelectAll"
                             << "Select All" << none << "Select all content in the editor." << false;
  QTest::newRow("Find") << "Find"
                        << "Find..." << none << "Find text in the editor." << false;
  QTest::newRow("Replace") << "Replace"
                           << "Replace..." << none << "Find and replace text in the editor." << false;
  // The first of the checkable actions. Here the tool tip's heading differs from the action's
  // text, "Format Bold" against "Bold", whereas Underline uses one wording for both.
  QTest::newRow("Bold") << "Bold"
                        << "Bold"
                        << "Format Bold<p><small>Make the selected text bold.</small></p>"
                        << "Make the selected text bold." << true;
  QTest::newRow("Italic") << "Italic"
                          << "Italic"
                          << "Format Italic<p><small>Make the selected text italic.</small></p>"
                          << "Make the selected text italic." << true;
  QTest::newRow("Underline") << "Underline"
                             << "Underline"
                             << "Underline<p><small>Underline the selected text.</small></p>"
                             << "Underline the selected text." << true;
  QTest::newRow("AlignLeft") << "AlignLeft"
                             << "Align Left"
                             << "Align Left<p><small>Align the selected text with the left margin.</small></p>"
                             << "Align the selected text with the left margin." << true;
  QTest::newRow("AlignCenter") << "AlignCenter"
                               << "Align Center"
                               << "Align Center<p><small>Center the selected text.</small></p>"
                               << "Center the selected text." << true;
  QTest::newRow("AlignRight") << "AlignRight"
                              << "Align Right"
                              << "Align Right<p><small>Align the selected text with the right margin.</small></p>"
                              << "Align the selected text with the right margin." << true;
  QTest::newRow("AlignJustify")
      << "AlignJustify"
      << "Align Justify"
      << "Align Justify<p><small>Distribute the selected text evenly between the margins.</small></p>"
      << "Distribute the selected text evenly between the margins." << true;
  QTest::newRow("IncreaseIndent") << "IncreaseIndent"
                                  << "Increase Indent" << none << none << false;
  QTest::newRow("DecreaseIndent") << "DecreaseIndent"
                                  << "Decrease Indent" << none << none << false;
  // One text per style, used for the insert and the format action alike. "Circle" is the hollow
  // bullet and "Disc" the filled one, which the texts make clear.
  const QList<QPair<QString, QString>> lists = {
      {"TextListCircle", "Bullet List Circles"},
      {"TextListDisc", "Bullet List Filled Circles"},
      {"TextListSquare", "Bullet List Filled Squares"},
      {"TextListDecimal", "Ordered List Decimal Values"},
      {"TextListUpperAlpha", "Ordered List Uppercase Latin Characters"},
      {"TextListLowerAlpha", "Ordered List Lowercase Latin Characters"},
      {"TextListUpperRoman", "Numbered List Uppercase Roman Numerals"},
      {"TextListLowerRoman", "Numbered List Lowercase Roman Numerals"},
  };
  // Each entry yields two rows, so the eight styles give sixteen. The rows of a pair differ only
  // in whether the action is checkable.
  for (const auto &list : lists) {
    const QString insert = QStringLiteral("Insert:") + list.first;
    const QString format = QStringLiteral("Format:") + list.first;
    // Inserting is a single step without a state. The format action shows the style at the cursor
    // and therefore has to be checkable.
    QTest::newRow(qPrintable(insert)) << insert << list.second << none << none << false;
    QTest::newRow(qPrintable(format)) << format << list.second << none << none << true;
  }
  QTest::newRow("InsertHorizontalRuler") << "InsertHorizontalRuler"
                                         << "Line" << none << none << false;
  QTest::newRow("InsertTable") << "InsertTable"
                               << "Table..." << none << none << false;
  QTest::newRow("InsertPicture") << "InsertPicture"
                                 << "Picture..." << none << none << false;
  // Checkable because it shares a group with the format list actions and is the one checked when
  // the cursor is outside a list.
  QTest::newRow("NoTextList") << "NoTextList"
                              << "No Text List" << none << none << true;
  QTest::newRow("InsertRows") << "InsertRows"
                              << "Insert Row" << none << none << false;
  QTest::newRow("InsertColumns") << "InsertColumns"
                                 << "Insert Column" << none << none << false;
  QTest::newRow("SetColumnWidth") << "SetColumnWidth"
                                  << "Set Column Width..." << none << none << false;
  QTest::newRow("DeleteRows") << "DeleteRows"
                              << "Delete Row" << none << none << false;
  QTest::newRow("DeleteColumns") << "DeleteColumns"
                                 << "Delete Column" << none << none << false;
  QTest::newRow("Save") << "Save"
                        << "Save"
                        << "Save Changes<p><small>Save your changes.</small></p>"
                        << "Save your changes." << false;
  QTest::newRow("Close") << "Close"
                         << "Close" << none << "Close this window." << false;
  QTest::newRow("ExportToTextFile") << "ExportToTextFile"
                                    << "Export to Text File..." << none << "Export the text in the editor to a file."
                                    << false;
  QTest::newRow("ExportToPdfFile") << "ExportToPdfFile"
                                   << "Export to PDF File..." << none
                                   << "Export the content of the editor to a PDF file." << false;
  QTest::newRow("Print") << "Print"
                         << "Print..."
                         << "Print Content<p><small>Print the content of the editor.</small></p>"
                         << "Print the content of the editor." << false;
  QTest::newRow("PrintPreview") << "PrintPreview"
                                << "Print Preview..." << none << "Preview the content of the editor before printing it."
                                << false;
  QTest::newRow("CheckSpelling") << "CheckSpelling"
                                 << "Check Spelling..." << none << "Check the spelling of your text in the editor."
                                 << false;
  QTest::newRow("AboutVORN") << "AboutVORN"
                             << "About Quorvane..." << none << none << false;
}

void TestTextEditorView::actionTexts() {
  QFETCH(QString, name);
  QFETCH(QString, text);
  QFETCH(QString, toolTip);
  QFETCH(QString, statusTip);
  QFETCH(bool, checkable);
  auto *action = m_window->part<QAction>(name);
  QCOMPARE(action->text(), text);
  // QAction::toolTip() does not return an empty string when no tip was set but falls back to the
  // action's text, so an expected "none" cannot be compared directly.
  if (!toolTip.isEmpty())
    QCOMPARE(action->toolTip(), toolTip);
  // The status tip has no such fallback, and an empty expectation is a real check.
  QCOMPARE(action->statusTip(), statusTip);
  QCOMPARE(action->isCheckable(), checkable);
}

void TestTextEditorView::formattingBoxes() {
  auto *sizes = m_window->part<QComboBox>("FontSize");
  QStringList standard;
  // The sizes come from Qt's own list of standard sizes, so the box and the test stay in step with
  // the toolkit.
  for (int size : QFontDatabase::standardSizes())
    standard << QString::number(size);
  QCOMPARE(itemTexts(sizes), standard);
  QCOMPARE(sizes->currentText(), QStringLiteral("10"));
  QCOMPARE(sizes->toolTip(), QStringLiteral("Font Size<p><small>Select text size.</small></p>"));

  auto *colours = m_window->part<QComboBox>("FontColor");
  QCOMPARE(itemTexts(colours), QStringList({"Black", "Dark Red", "Red", "Orange", "Yellow", "Light Green", "Green",
                                            "Light Blue", "Blue", "Dark Blue", "Purple"}));
  // The first colour carries no user data: itemData() returns an invalid QVariant, so the entry
  // has to be understood by its text.
  QVERIFY(!colours->itemData(0).isValid());
  QCOMPARE(colours->toolTip(), QStringLiteral("Font Color<p><small>Select text color.</small></p>"));

  auto *fonts = m_window->part<QFontComboBox>("FontName");
  // The filter admits fixed-width and proportional fonts. Both sides are converted to int so that
  // QCOMPARE sees the same type.
  QCOMPARE(int(fonts->fontFilters()), int(QFontComboBox::MonospacedFonts | QFontComboBox::ProportionalFonts));
  QCOMPARE(fonts->toolTip(), QStringLiteral("Font Name<p><small>Select text font.</small></p>"));
  // The cast gives the braced list one element type; a mix of QFontComboBox and QComboBox pointers
  // would not compile. Since none of the boxes is editable, a user can choose listed values but
  // not type others.
  for (QComboBox *box : {static_cast<QComboBox *>(fonts), sizes, colours})
    QVERIFY(!box->isEditable());

  QCOMPARE(m_window->part<QToolBar>("FormattingToolBar")->windowTitle(), QStringLiteral("Formatting Toolbar"));
  QCOMPARE(m_window->part<QToolBar>("StandardToolBar")->windowTitle(), QStringLiteral("Standard"));
  QCOMPARE(m_window->part<QToolBar>("IconToolBar")->windowTitle(), QStringLiteral("Icon Toolbar"));
  // These two bars may be docked at the top or bottom only, never at the sides.
  for (const char *bar : {"FormattingToolBar", "IconToolBar"})
    QCOMPARE(int(m_window->part<QToolBar>(bar)->allowedAreas()), int(Qt::TopToolBarArea | Qt::BottomToolBarArea));
  // The icon tool bar starts a row of its own under the others.
  QVERIFY(m_window->toolBarBreak(m_window->part<QToolBar>("IconToolBar")));
}

void TestTextEditorView::colourItems_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("colour");
  QTest::newRow("Black") << "Black"
                         << "#000000";
  QTest::newRow("Dark Red") << "Dark Red"
                            << "#8b0000";
  QTest::newRow("Red") << "Red"
                       << "#ff0000";
  QTest::newRow("Orange") << "Orange"
                          << "#ffa500";
  QTest::newRow("Yellow") << "Yellow"
                          << "#ffff00";
  QTest::newRow("Light Green") << "Light Green"
                               << "#90ee90";
  // The values follow the SVG colour names, in which green is the half-bright #008000 and not
  // #00ff00.
  QTest::newRow("Green") << "Green"
                         << "#008000";
  QTest::newRow("Light Blue") << "Light Blue"
                              << "#add8e6";
  QTest::newRow("Blue") << "Blue"
                        << "#0000ff";
  QTest::newRow("Dark Blue") << "Dark Blue"
                             << "#00008b";
  QTest::newRow("Purple") << "Purple"
                          << "#800080";
}

// Ties three things together for each entry: the text in the box, the colour of its swatch, and
// the colour Qt reads from that text. QColor ignores spaces and case in names, so "Dark Red" is
// read as #8b0000.
void TestTextEditorView::colourItems() {
  QFETCH(QString, name);
  QFETCH(QString, colour);
  auto *colours = m_window->part<QComboBox>("FontColor");
  const int index = colours->findText(name);
  QVERIFY(index >= 0);
  // The icon is drawn at the size the box uses and sampled in the middle, so a frame around the
  // swatch would not affect the result. name() gives the colour as lower-case "#rrggbb", the form
  // used in the rows.
  const QImage swatch = colours->itemIcon(index).pixmap(colours->iconSize()).toImage();
  QVERIFY(!swatch.isNull());
  QCOMPARE(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2).name(), colour);
  // The mirror reads the name back as the same colour.
  QCOMPARE(QColor(name).name(), colour);
}

void TestTextEditorView::fontSizeMirror_data() {
  QTest::addColumn<int>("pointSize");  // 0: sized in pixels
  QTest::addColumn<QString>("expected");
  QTest::newRow("10 points") << 10 << "10";
  QTest::newRow("72 points") << 72 << "72";
  // The list of standard sizes goes from 12 to 14. A size without an entry clears the box, so it
  // does not show a size the text does not have.
  QTest::newRow("13 points, not in the list") << 13 << "";
  QTest::newRow("pixel size") << 0 << "";
}

void TestTextEditorView::fontSizeMirror() {
  QFETCH(int, pointSize);
  QFETCH(QString, expected);
  auto *sizes = m_window->part<QComboBox>("FontSize");
  // Starts from 24, which no row expects, so a value left over from the start cannot be taken for
  // a mirrored one.
  sizes->setCurrentIndex(sizes->findText(QStringLiteral("24")));
  QTextCharFormat format;
  // With a pixel size QFont has no point size to report, and pointSize() is -1. The box lists
  // point sizes, so it has nothing to show for such text.
  QFont font(QStringLiteral("Verdana"));
  if (pointSize > 0)
    font.setPointSize(pointSize);
  else
    font.setPixelSize(16);
  format.setFont(font);
  QTextDocument document;
  m_window->cursorPositionChanged(cursorIn(document, format));
  QCOMPARE(sizes->currentText(), expected);
  // An empty text might also come from an empty entry. The negative index confirms that no entry
  // is selected.
  QCOMPARE(sizes->currentIndex() < 0, expected.isEmpty());
}

void TestTextEditorView::characterMirror_data() {
  QTest::addColumn<int>("weight");
  QTest::addColumn<bool>("italic");
  QTest::addColumn<bool>("underline");
  QTest::addColumn<bool>("bold");
  QTest::newRow("normal") << int(QFont::Normal) << false << false << false;
  // This row and the next one enclose the threshold: weight 57 must read as not bold and 63 as
  // bold. A comparison with QFont::Bold alone would fail the second.
  QTest::newRow("medium 57 is not bold") << 57 << false << false << false;
  QTest::newRow("demibold 63 is bold") << 63 << false << false << true;
  QTest::newRow("bold italic") << int(QFont::Bold) << true << false << true;
  QTest::newRow("underlined") << int(QFont::Normal) << false << true << false;
}

void TestTextEditorView::characterMirror() {
  QFETCH(int, weight);
  QFETCH(bool, italic);
  QFETCH(bool, underline);
  QFETCH(bool, bold);
  QTextCharFormat format;
  format.setFontWeight(weight);
  format.setFontItalic(italic);
  format.setFontUnderline(underline);
  // The format passed in is the only source of the state; the actions are changed by the window's
  // slots and not by the editor.
  auto *boldAction = m_window->part<QAction>("Bold");
  auto *italicAction = m_window->part<QAction>("Italic");
  auto *underlineAction = m_window->part<QAction>("Underline");

  // The same format is sent along two routes, first as a cursor position and then as a bare
  // character format. Both slots must set the three actions, so a change to one of them has to be
  // made in the other as well.
  for (int route = 0; route < 2; ++route) {
    // Start from the opposite state so that every expected value is set, not left over.
    boldAction->setChecked(!bold);
    // Setting the checked state from code emits toggled() but not triggered(), so it does not act
    // like a click by the user.
    italicAction->setChecked(!italic);
    underlineAction->setChecked(!underline);
    QTextDocument document;
    if (route == 0)
      m_window->cursorPositionChanged(cursorIn(document, format));
    else
      m_window->currentCharFormatChanged(format);
    QCOMPARE(boldAction->isChecked(), bold);
    QCOMPARE(italicAction->isChecked(), italic);
    QCOMPARE(underlineAction->isChecked(), underline);
  }
}

void TestTextEditorView::colourMirror_data() {
  QTest::addColumn<QColor>("foreground");  // invalid: none set
  QTest::addColumn<QString>("expected");
  // Text without a foreground of its own counts as black, so the box must not keep the colour of
  // the previous position.
  QTest::newRow("no colour set is black") << QColor() << "Black";
  QTest::newRow("red") << QColor(0xff, 0, 0) << "Red";
  QTest::newRow("light green") << QColor(0x90, 0xee, 0x90) << "Light Green";
  QTest::newRow("purple") << QColor(0x80, 0, 0x80) << "Purple";
  // A colour outside the list leaves the box as it was, here on the starting "Blue". This differs
  // from the font size box, which is cleared for a size it does not have.
  QTest::newRow("not in the list keeps the box") << QColor(0x12, 0x34, 0x56) << "Blue";
}

void TestTextEditorView::colourMirror() {
  QFETCH(QColor, foreground);
  QFETCH(QString, expected);
  auto *colours = m_window->part<QComboBox>("FontColor");
  // Blue is expected only by the row where nothing may change; in the other rows the box has to
  // move.
  colours->setCurrentIndex(colours->findText(QStringLiteral("Blue")));
  QTextCharFormat format;
  // An invalid colour is not set at all, which leaves the format without a foreground. Setting it
  // would produce a different format.
  if (foreground.isValid())
    format.setForeground(foreground);
  QTextDocument document;
  m_window->cursorPositionChanged(cursorIn(document, format));
  QCOMPARE(colours->currentText(), expected);
}

// Except in the last row, "before" names another action than "expected", so that the mirror has to
// move the check mark.
void TestTextEditorView::alignmentMirror_data() {
  QTest::addColumn<int>("alignment");  // 0: unset
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("expected");
  QTest::newRow("unset reads as left") << 0 << "AlignJustify"
                                       << "AlignLeft";
  QTest::newRow("left") << int(Qt::AlignLeft) << "AlignRight"
                        << "AlignLeft";
  QTest::newRow("horizontal centre") << int(Qt::AlignHCenter) << "AlignLeft"
                                     << "AlignCenter";
  // Qt::AlignCenter is 0x84, the horizontal 0x4 combined with the vertical 0x80. The mirror has to
  // look at the horizontal part, because a comparison with the whole value would miss this case.
  QTest::newRow("centre with vertical centre") << int(Qt::AlignCenter) << "AlignLeft"
                                               << "AlignCenter";
  QTest::newRow("right") << int(Qt::AlignRight) << "AlignLeft"
                         << "AlignRight";
  // The absolute flag adds 0x10 to the 0x2 of AlignRight, giving 0x12. It is no horizontal
  // position of its own and must not hide the right alignment.
  QTest::newRow("absolute right") << int(Qt::AlignRight | Qt::AlignAbsolute) << "AlignLeft"
                                  << "AlignRight";
  QTest::newRow("justify") << int(Qt::AlignJustify) << "AlignLeft"
                           << "AlignJustify";
  // With only the vertical flag 0x80 there is no horizontal position to show, and the checked
  // action stays as it was.
  QTest::newRow("no horizontal flag changes nothing") << int(Qt::AlignVCenter) << "AlignRight"
                                                      << "AlignRight";
}

void TestTextEditorView::alignmentMirror() {
  QFETCH(int, alignment);
  QFETCH(QString, before);
  QFETCH(QString, expected);
  // The four actions share an exclusive group, so checking one takes the mark from the others.
  m_window->part<QAction>(before)->setChecked(true);
  QTextDocument document;
  QTextCursor cursor = cursorIn(document, QTextCharFormat());
  // Zero leaves the block format untouched. This tests a paragraph in which alignment was never
  // set, for which Qt reports left.
  if (alignment != 0) {
    QTextBlockFormat block;
    block.setAlignment(Qt::Alignment(alignment));
    cursor.setBlockFormat(block);
  }
  m_window->cursorPositionChanged(cursor);
  // Reads the result from the group, which shows that the expected action is checked and, the
  // group being exclusive, that no other is.
  QCOMPARE(m_window->nameOf(m_window->part<QAction>("AlignLeft")->actionGroup()->checkedAction()), expected);
}

void TestTextEditorView::listMirror_data() {
  QTest::addColumn<bool>("inList");
  QTest::addColumn<int>("style");
  QTest::addColumn<QString>("before");
  QTest::addColumn<QString>("expected");
  // The style is not used in this row, since no list is created when inList is false.
  QTest::newRow("outside a list") << false << 0 << "Format:TextListDisc"
                                  << "NoTextList";
  // The paragraph is in a list here, but one whose format names no style. It is shown like a
  // paragraph outside a list.
  QTest::newRow("undefined style") << true << int(QTextListFormat::ListStyleUndefined) << "Format:TextListDisc"
                                   << "NoTextList";
  // Pairs each style with its own action, spelled out rather than computed, since the order of the
  // enumeration differs from the order in the menus.
  const QList<QPair<QTextListFormat::Style, QString>> styles = {
      {QTextListFormat::ListDisc, "Format:TextListDisc"},
      {QTextListFormat::ListCircle, "Format:TextListCircle"},
      {QTextListFormat::ListSquare, "Format:TextListSquare"},
      {QTextListFormat::ListDecimal, "Format:TextListDecimal"},
      {QTextListFormat::ListLowerAlpha, "Format:TextListLowerAlpha"},
      {QTextListFormat::ListUpperAlpha, "Format:TextListUpperAlpha"},
      {QTextListFormat::ListLowerRoman, "Format:TextListLowerRoman"},
      {QTextListFormat::ListUpperRoman, "Format:TextListUpperRoman"},
  };
  for (const auto &style : styles)
    QTest::newRow(qPrintable(style.second)) << true << int(style.first) << "NoTextList" << style.second;
  // The styles Qt defines for these actions run from -1 for the disc to -8 for upper-case Roman,
  // so -9 matches no action. In that case the mark stays where it was and does not fall back to
  // "NoTextList".
  QTest::newRow("unknown style changes nothing") << true << -9 << "Format:TextListDecimal"
                                                 << "Format:TextListDecimal";
}

void TestTextEditorView::listMirror() {
  QFETCH(bool, inList);
  QFETCH(int, style);
  QFETCH(QString, before);
  QFETCH(QString, expected);
  m_window->part<QAction>(before)->setChecked(true);
  QTextDocument document;
  QTextCursor cursor = cursorIn(document, QTextCharFormat());
  if (inList) {
    QTextListFormat list;
    // Test data holds plain integers, and the cast also lets the undefined and the unknown value
    // through.
    list.setStyle(QTextListFormat::Style(style));
    // Turns the paragraph at the cursor into the first item of a new list. The check below makes
    // sure that the case tests a list and not a failed setup.
    cursor.createList(list);
    QVERIFY(cursor.currentList() != nullptr);
  }
  m_window->cursorPositionChanged(cursor);
  // The format list actions and "NoTextList" form one group, so exactly one name is expected from
  // it.
  QCOMPARE(m_window->nameOf(m_window->part<QAction>("NoTextList")->actionGroup()->checkedAction()), expected);
}

void TestTextEditorView::tableActionsFollowCursor_data() {
  QTest::addColumn<bool>("inTable");
  QTest::addColumn<bool>("insertTableEnabled");
  QTest::addColumn<bool>("expected");
  QTest::newRow("in a table") << true << true << true;
  QTest::newRow("outside a table") << false << true << false;
  // The enabled state of "InsertTable" stands for whether tables may be edited at all. When it is
  // off, a cursor inside a table does not bring the five table actions back.
  QTest::newRow("in a table, no table editing") << true << false << false;
}

void TestTextEditorView::tableActionsFollowCursor() {
  QFETCH(bool, inTable);
  QFETCH(bool, insertTableEnabled);
  QFETCH(bool, expected);
  const QStringList tableActions = {"InsertRows", "InsertColumns", "SetColumnWidth", "DeleteRows", "DeleteColumns"};
  // Each action starts in the opposite state, so the slot has to switch all five of them.
  for (const QString &name : tableActions)
    m_window->part<QAction>(name)->setEnabled(!expected);
  m_window->part<QAction>("InsertTable")->setEnabled(insertTableEnabled);
  QTextDocument document;
  QTextCursor cursor = cursorIn(document, QTextCharFormat());
  // Creating the table moves the cursor into its first cell, which makes currentTable() non-null
  // for the slot. The comparison below confirms this for both kinds of row.
  if (inTable)
    cursor.insertTable(2, 2);
  QCOMPARE(cursor.currentTable() != nullptr, inTable);
  m_window->cursorPositionChanged(cursor);
  for (const QString &name : tableActions)
    QVERIFY2(m_window->part<QAction>(name)->isEnabled() == expected, qPrintable(name));
}

void TestTextEditorView::formatAlignment_data() {
  QTest::addColumn<QString>("action");
  QTest::addColumn<int>("expected");  // -1: nothing emitted
  QTest::newRow("left") << "AlignLeft" << 0x1;
  // The signal carries 0x4, the horizontal flag alone, and not the 0x84 of Qt::AlignCenter. The
  // value may therefore be passed on as a paragraph alignment without a vertical part.
  QTest::newRow("centre is horizontal only") << "AlignCenter" << 0x4;
  QTest::newRow("right") << "AlignRight" << 0x2;
  QTest::newRow("justify") << "AlignJustify" << 0x8;
  // Bold belongs to no alignment, so the slot must return without emitting the signal.
  QTest::newRow("other action") << "Bold" << -1;
}

void TestTextEditorView::formatAlignment() {
  QFETCH(QString, action);
  QFETCH(int, expected);
  // The spy has to exist before the action is triggered, as it records only what is emitted
  // afterwards.
  QSignalSpy spy(m_window.get(), &AbstractTextEditorView::setAlignment);
  auto *chosen = m_window->part<QAction>(action);
  // An alignment action is triggered as a user would do it, which also tests the connection from
  // the group. For an action outside the group the slot is called directly, because triggering it
  // would not lead there.
  if (chosen->actionGroup() == m_window->part<QAction>("AlignLeft")->actionGroup())
    chosen->trigger();
  else
    m_window->formatAlignment(chosen);
  if (expected < 0) {
    QCOMPARE(spy.count(), 0);
    return;
  }
  // Exactly one signal: a slot connected both to the group and to the single action would emit
  // twice.
  QCOMPARE(spy.count(), 1);
  QCOMPARE(int(spy.at(0).at(0).value<Qt::Alignment>()), expected);
  QVERIFY(chosen->isChecked());
}

// Names each part that editing switches, in both directions, together with those that must keep
// their state. A new action that depends on editing belongs in the first list.
void TestTextEditorView::editingSwitch() {
  const QStringList switched = {"Save",
                                "ExportToTextFile",
                                "ExportToPdfFile",
                                "Print",
                                "PrintPreview",
                                "Undo",
                                "Redo",
                                "Cut",
                                "Copy",
                                "Paste",
                                "SelectAll",
                                "Find",
                                "Replace",
                                "InsertHorizontalRuler",
                                "InsertPicture",
                                "InsertTable",
                                "Insert:TextListCircle",
                                "Insert:TextListDisc",
                                "Insert:TextListSquare",
                                "Insert:TextListDecimal",
                                "Insert:TextListUpperAlpha",
                                "Insert:TextListLowerAlpha",
                                "Insert:TextListUpperRoman",
                                "Insert:TextListLowerRoman",
                                "Bold",
                                "Italic",
                                "Underline",
                                "AlignLeft",
                                "AlignCenter",
                                "AlignRight",
                                "AlignJustify",
                                "NoTextList",
                                "Format:TextListCircle",
                                "Format:TextListDisc",
                                "Format:TextListSquare",
                                "Format:TextListDecimal",
                                "Format:TextListUpperAlpha",
                                "Format:TextListLowerAlpha",
                                "Format:TextListUpperRoman",
                                "Format:TextListLowerRoman",
                                "InsertRows",
                                "InsertColumns",
                                "SetColumnWidth",
                                "DeleteRows",
                                "DeleteColumns",
                                "CheckSpelling"};
  // The boxes and icon buttons are widgets, so they are looked up and checked apart from the
  // actions.
  QStringList widgets = {"FontName", "FontColor", "FontSize", "IconGroup", "IconSize", "IconSelection"};
  for (int index = 0; index < AbstractTextEditorView::IconMemorySize; ++index)
    widgets << QStringLiteral("Memory%1").arg(index);
  // These remain usable in a window that does not allow editing. The indent actions are not
  // touched by the switch at all, as the second half of the test shows.
  const QStringList kept = {"Close", "AboutVORN", "IncreaseIndent", "DecreaseIndent"};

  m_window->setEditingEnabled(false);
  for (const QString &name : switched)
    QVERIFY2(!m_window->part<QAction>(name)->isEnabled(), qPrintable(name));
  for (const QString &name : widgets)
    QVERIFY2(!m_window->part<QWidget>(name)->isEnabled(), qPrintable(name));
  for (const QString &name : kept)
    QVERIFY2(m_window->part<QAction>(name)->isEnabled(), qPrintable(name));

  // With table editing off, a cursor in a table leaves the table actions disabled.
  QTextDocument document;
  // Joins this switch to tableActionsFollowCursor(): editing off has disabled "InsertTable", and
  // that is what keeps the cursor slot from enabling the table actions.
  QTextCursor cursor = cursorIn(document, QTextCharFormat());
  cursor.insertTable(2, 2);
  m_window->cursorPositionChanged(cursor);
  for (const char *name : {"InsertRows", "InsertColumns", "SetColumnWidth", "DeleteRows", "DeleteColumns"})
    QVERIFY2(!m_window->part<QAction>(name)->isEnabled(), name);

  // The indent actions keep whatever state they have.
  m_window->part<QAction>("IncreaseIndent")->setEnabled(false);
  // Switching editing on brings back the table actions along with the rest; later cursor reports
  // then settle them by position.
  m_window->setEditingEnabled(true);
  for (const QString &name : switched)
    QVERIFY2(m_window->part<QAction>(name)->isEnabled(), qPrintable(name));
  for (const QString &name : widgets)
    QVERIFY2(m_window->part<QWidget>(name)->isEnabled(), qPrintable(name));
  // It was disabled by hand just before, and a switch that simply enabled everything would turn it
  // on again. The other indent action was never touched and is still enabled.
  QVERIFY(!m_window->part<QAction>("IncreaseIndent")->isEnabled());
  QVERIFY(m_window->part<QAction>("DecreaseIndent")->isEnabled());

  // Despite its name this operation acts on the memory buttons; the selection button itself must
  // stay enabled.
  m_window->setIconSelectionEnabled(false);
  for (int index = 0; index < AbstractTextEditorView::IconMemorySize; ++index)
    QVERIFY(!m_window->part<QWidget>(QStringLiteral("Memory%1").arg(index))->isEnabled());
  QVERIFY(m_window->part<QWidget>("IconSelection")->isEnabled());
}

// Takes the two operations through their combinations: setToolBarsEnabled(false) hides and
// disables the bars, while toolbars() changes their visibility alone. A bar can therefore be shown
// yet disabled, or hidden yet enabled.
void TestTextEditorView::toolBarSwitches() {
  const QStringList bars = {"StandardToolBar", "FormattingToolBar", "IconToolBar"};
  m_window->setToolBarsEnabled(false);
  for (const QString &name : bars) {
    // The window is never shown here, so isVisible() would be false in any case. isHidden() tells
    // whether the bar itself was hidden explicitly.
    QVERIFY2(m_window->part<QToolBar>(name)->isHidden(), qPrintable(name));
    QVERIFY2(!m_window->part<QToolBar>(name)->isEnabled(), qPrintable(name));
  }
  // Showing the bars again must not enable them, because the view switch knows nothing about
  // whether editing is allowed.
  m_window->toolbars(true);
  for (const QString &name : bars) {
    QVERIFY2(!m_window->part<QToolBar>(name)->isHidden(), qPrintable(name));
    QVERIFY2(!m_window->part<QToolBar>(name)->isEnabled(), qPrintable(name));
  }
  m_window->setToolBarsEnabled(true);
  // The reverse combination: hidden by the view switch, the bars stay enabled.
  m_window->toolbars(false);
  for (const QString &name : bars) {
    QVERIFY2(m_window->part<QToolBar>(name)->isHidden(), qPrintable(name));
    QVERIFY2(m_window->part<QToolBar>(name)->isEnabled(), qPrintable(name));
  }
}

void TestTextEditorView::iconToolBarStart() {
  auto *groups = m_window->part<QComboBox>("IconGroup");
  QCOMPARE(itemTexts(groups),
           QStringList({"Action", "Alert", "Audiovisual", "Communication", "Content", "Device", "Editor", "File",
                        "Hardware", "Image", "Maps", "Navigation", "Notification", "Places", "Social", "Toggle"}));
  // Each entry carries its group number as user data, 0 for Action to 15 for Toggle.
  // selectIconSet() and fillIconSizeBox() take the same numbers.
  for (int index = 0; index < groups->count(); ++index)
    QCOMPARE(groups->itemData(index).toInt(), index);
  QCOMPARE(groups->currentText(), QStringLiteral("Action"));
  QCOMPARE(groups->toolTip(), QStringLiteral("Icon Group"));

  auto *sizes = m_window->part<QComboBox>("IconSize");
  // The sizes depend on the group, and Action has no 36px set. A new window starts on 24px, the
  // second entry.
  QCOMPARE(itemTexts(sizes), QStringList({"18px", "24px", "48px"}));
  QCOMPARE(sizes->currentText(), QStringLiteral("24px"));
  QCOMPARE(sizes->toolTip(), QStringLiteral("Icon Size"));

  auto *selection = m_window->part<QToolButton>("IconSelection");
  // In this mode the button has two parts: the main part triggers the default action and the arrow
  // opens the menu.
  QCOMPARE(selection->popupMode(), QToolButton::MenuButtonPopup);
  QVERIFY(selection->menu() != nullptr);
  QCOMPARE(selection->menu()->actions().size(), 215);
  QVERIFY(selection->defaultAction() != nullptr);
  // The first icon of the sorted menu is selected from the start, so a click inserts something
  // before the user has picked an icon.
  QCOMPARE(selection->defaultAction()->text(), QStringLiteral("3d rotation"));
  // Each icon action keeps its full resource path as data. This path is what insertIcon() later
  // carries.
  QCOMPARE(selection->defaultAction()->data().toString(), iconPath("action", "24px", "ic_3d_rotation_24px.svg"));
  QVERIFY(!selection->icon().isNull());
  for (int index = 0; index < AbstractTextEditorView::IconMemorySize; ++index)
    QVERIFY(m_window->part<QToolButton>(QStringLiteral("Memory%1").arg(index))->defaultAction() == nullptr);
}

void TestTextEditorView::iconGroupChoice_data() {
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("directory");
  QTest::addColumn<QStringList>("sizes");
  QTest::addColumn<int>("icons");  // of the group's 24px set
  // The three combinations of sizes found in the library. 24px is part of each of them, which is
  // why a newly chosen group can start on that size.
  const QStringList all = {"18px", "24px", "36px", "48px"};
  const QStringList three = {"18px", "24px", "48px"};
  const QStringList two = {"24px", "48px"};
  // The box shows a capitalised, translatable name, while the folder in the resources is
  // lower-case. The row gives both.
  QTest::newRow("Action") << "Action"
                          << "action" << three << 215;
  QTest::newRow("Alert") << "Alert"
                         << "alert" << all << 4;
  QTest::newRow("Audiovisual") << "Audiovisual"
                               << "audiovisual" << three << 80;
  QTest::newRow("Communication") << "Communication"
                                 << "communication" << two << 50;
  QTest::newRow("Content") << "Content"
                           << "content" << two << 41;
  QTest::newRow("Device") << "Device"
                          << "device" << three << 90;
  QTest::newRow("Editor") << "Editor"
                          << "editor" << three << 68;
  QTest::newRow("File") << "File"
                        << "file" << three << 14;
  QTest::newRow("Hardware") << "Hardware"
                            << "hardware" << two << 48;
  QTest::newRow("Image") << "Image"
                         << "image" << two << 155;
  QTest::newRow("Maps") << "Maps"
                        << "maps" << two << 68;
  QTest::newRow("Navigation") << "Navigation"
                              << "navigation" << all << 27;
  QTest::newRow("Notification") << "Notification"
                                << "notification" << three << 54;
  QTest::newRow("Places") << "Places"
                          << "places" << two << 19;
  QTest::newRow("Social") << "Social"
                          << "social" << three << 30;
  QTest::newRow("Toggle") << "Toggle"
                          << "toggle" << two << 8;
}

void TestTextEditorView::iconGroupChoice() {
  QFETCH(QString, group);
  QFETCH(QString, directory);
  QFETCH(QStringList, sizes);
  QFETCH(int, icons);
  // Watches the whole test, since browsing groups and sizes must not insert an icon.
  QSignalSpy inserted(m_window.get(), &AbstractTextEditorView::insertIcon);
  // Start from another group and size so that the choice has to reload.
  choose(m_window->part<QComboBox>("IconGroup"), QStringLiteral("Alert"));
  // Alert comes first because it offers 48px, a size that is not the default. In the row for Alert
  // the same group is then chosen twice, and the size must still return to 24px.
  choose(m_window->part<QComboBox>("IconSize"), QStringLiteral("48px"));

  choose(m_window->part<QComboBox>("IconGroup"), group);
  auto *sizeBox = m_window->part<QComboBox>("IconSize");
  QCOMPARE(itemTexts(sizeBox), sizes);
  QCOMPARE(sizeBox->currentText(), QStringLiteral("24px"));
  // The position in this list is the size number used by selectIconSet(): 0 for 18px, 1 for 24px,
  // 2 for 36px and 3 for 48px.
  const QStringList library = {"18px", "24px", "36px", "48px"};
  // The user data holds the size number and not the position in the box. For Maps the box lists
  // 24px and 48px at positions 0 and 1, with the data 1 and 3. Code that passed on the box
  // position would load the wrong set.
  for (int index = 0; index < sizeBox->count(); ++index)
    QCOMPARE(sizeBox->itemData(index).toInt(), library.indexOf(sizeBox->itemText(index)));

  const QList<QAction *> actions = m_window->iconMenu()->actions();
  QCOMPARE(actions.size(), icons);
  // The empty file name leaves the path ending in "24px/", so the check below covers the whole
  // folder name and not just its beginning.
  const QString folder = iconPath(directory, "24px", QString());
  for (const QAction *action : actions) {
    QVERIFY2(action->data().toString().startsWith(folder), qPrintable(action->data().toString()));
    // QFile also reads resource paths, so this shows that the menu lists files that are really
    // built in.
    QVERIFY(QFile::exists(action->data().toString()));
  }
  // Reloading also moves the selection to the first icon of the new menu; the old default action
  // went with the old menu.
  QCOMPARE(m_window->part<QToolButton>("IconSelection")->defaultAction(), actions.constFirst());
  QCOMPARE(inserted.count(), 0);
}

// The sets of one group differ in number because not each icon is drawn in each size: Navigation
// has 20 icons at 36px but 27 at 24px. The different counts show that the menu was reloaded.
void TestTextEditorView::iconSizeChoice_data() {
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("size");
  QTest::addColumn<int>("icons");
  QTest::addColumn<int>("icons24");  // after choosing the group again
  QTest::newRow("Navigation 36px") << "Navigation"
                                   << "36px" << 20 << 27;
  QTest::newRow("Alert 18px") << "Alert"
                              << "18px" << 2 << 4;
  QTest::newRow("Action 48px") << "Action"
                               << "48px" << 207 << 215;
  QTest::newRow("Toggle 48px") << "Toggle"
                               << "48px" << 5 << 8;
  QTest::newRow("Editor 18px") << "Editor"
                               << "18px" << 52 << 68;
}

void TestTextEditorView::iconSizeChoice() {
  QFETCH(QString, group);
  QFETCH(QString, size);
  QFETCH(int, icons);
  QFETCH(int, icons24);
  auto *groupBox = m_window->part<QComboBox>("IconGroup");
  auto *sizeBox = m_window->part<QComboBox>("IconSize");
  // The group must be chosen first, since that refills the size box and sets it to 24px. A size
  // chosen earlier would be lost.
  choose(groupBox, group);
  choose(sizeBox, size);
  QCOMPARE(m_window->iconMenu()->actions().size(), icons);
  QVERIFY(m_window->iconMenu()->actions().constFirst()->data().toString().contains(QStringLiteral("/svg/production/") +
                                                                                   size + QLatin1Char('/')));

  // Choosing the group again resets the size to 24px and reloads its icons.
  choose(groupBox, group);
  QCOMPARE(sizeBox->currentText(), QStringLiteral("24px"));
  QCOMPARE(m_window->iconMenu()->actions().size(), icons24);
}

void TestTextEditorView::iconMenuTexts_data() {
  QTest::addColumn<QString>("group");
  QTest::addColumn<QString>("size");
  QTest::addColumn<QString>("file");
  QTest::addColumn<QString>("text");
  QTest::newRow("action 24px") << "Action"
                               << "24px" << iconPath("action", "24px", "ic_3d_rotation_24px.svg") << "3d rotation";
  // The menu text comes from the file name without the "ic_" prefix, the size and the extension,
  // with spaces for underscores: "ic_attach_file_18px.svg" becomes "attach file".
  QTest::newRow("editor 18px") << "Editor"
                               << "18px" << iconPath("editor", "18px", "ic_attach_file_18px.svg") << "attach file";
  QTest::newRow("toggle 48px") << "Toggle"
                               << "48px" << iconPath("toggle", "48px", "ic_star_half_48px.svg") << "star half";
  // Only the part from the "x" on is taken for the size here: "null_26x24px" loses "x24px" and
  // keeps 26. The odd text is the expected result.
  QTest::newRow("26x24 name keeps 26") << "Device"
                                       << "24px"
                                       << iconPath("device", "24px", "ic_signal_wifi_statusbar_null_26x24px.svg")
                                       << "signal wifi statusbar null 26";
}

void TestTextEditorView::iconMenuTexts() {
  QFETCH(QString, group);
  QFETCH(QString, size);
  QFETCH(QString, file);
  QFETCH(QString, text);
  choose(m_window->part<QComboBox>("IconGroup"), group);
  choose(m_window->part<QComboBox>("IconSize"), size);
  const QList<QAction *> actions = m_window->iconMenu()->actions();
  // The search goes by path, which is unique in the menu, so the text can be checked on its own
  // afterwards.
  const auto found = std::find_if(actions.begin(), actions.end(),
                                  [&](const QAction *action) { return action->data().toString() == file; });
  // Must come before the iterator is used, as a missing icon leaves it at the end of the list.
  QVERIFY(found != actions.end());
  QCOMPARE((*found)->text(), text);
  QVERIFY(!(*found)->icon().isNull());
  // Sorted by name ignoring case.
  QStringList names;
  for (const QAction *action : actions)
    names << action->data().toString();
  QStringList sorted = names;
  // The names are full paths, but within one menu they share the folder, so their order is that of
  // the file names.
  std::sort(sorted.begin(), sorted.end(),
            [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
  QCOMPARE(names, sorted);
}

void TestTextEditorView::iconSetOutsideLibrary_data() {
  QTest::addColumn<int>("group");
  QTest::addColumn<int>("size");
  // Both numbers are within range, 13 for Places and 0 for 18px, but the group has no such set.
  // This row and the next test a gap in the library, the other three a number outside it.
  QTest::newRow("Places has no 18px") << 13 << 0;
  QTest::newRow("Action has no 36px") << 0 << 2;
  QTest::newRow("group past the last") << 16 << 1;
  QTest::newRow("negative group") << -1 << 1;
  QTest::newRow("size past the last") << 0 << 4;
}

// The icon sets are read once for the program: a window opened later, or beside another,
// lists the same icons in a menu of its own, which outlives the window that read the set first.
void TestTextEditorView::iconMenuOfEveryWindow() {
  // Puts path and text into one string per entry, so menus of different windows can be compared by
  // content although their actions are different objects.
  const auto listing = [](const QMenu *menu) {
    QStringList entries;
    for (const QAction *action : menu->actions())
      entries << action->data().toString() + QLatin1Char('|') + action->text();
    return entries;
  };
  for (const QString &group : {QStringLiteral("Maps"), QStringLiteral("Toggle")}) {
    choose(m_window->part<QComboBox>("IconGroup"), group);
    const QStringList first = listing(m_window->iconMenu());
    QVERIFY(!first.isEmpty());

    // Opened while the first window is still there, so both menus exist side by side when they are
    // compared.
    auto second = std::make_unique<Window>();
    choose(second->part<QComboBox>("IconGroup"), group);
    // Each window needs its own menu object. A shared one would disappear from this window as soon
    // as the other one replaced or deleted it.
    QVERIFY(second->iconMenu() != m_window->iconMenu());
    QCOMPARE(listing(second->iconMenu()), first);

    // The new window is built before the assignment destroys the old one. From here on the second
    // window has to manage without the one that stood beside it.
    m_window = std::make_unique<Window>();
    QCOMPARE(listing(second->iconMenu()), first);
    // Drawing a pixmap asks more than the text does: it fails if the icon depended on something
    // that went away with the first window.
    for (const QAction *action : second->iconMenu()->actions())
      QVERIFY(!action->icon().pixmap(24, 24).isNull());
    QCOMPARE(second->part<QToolButton>("IconSelection")->defaultAction(), second->iconMenu()->actions().constFirst());
  }
}

void TestTextEditorView::iconSetOutsideLibrary() {
  QFETCH(int, group);
  QFETCH(int, size);
  // The menu and the selected action are noted before the call. Comparing the pointers afterwards
  // shows that nothing was rebuilt, where a comparison of contents could miss a needless reload.
  QMenu *menu = m_window->iconMenu();
  QAction *selected = m_window->part<QToolButton>("IconSelection")->defaultAction();
  m_window->selectIconSet(group, size);
  QCOMPARE(m_window->iconMenu(), menu);
  QCOMPARE(m_window->part<QToolButton>("IconSelection")->defaultAction(), selected);

  // A size box for a group outside the library stays empty.
  if (group < 0 || group > 15) {
    // Reached by the rows with group 16 and -1. The box, which had entries from the start, must be
    // emptied and not keep those of the former group.
    m_window->fillIconSizeBox(group);
    QCOMPARE(m_window->part<QComboBox>("IconSize")->count(), 0);
  }
}

void TestTextEditorView::iconSelectionAndMemory() {
  QSignalSpy inserted(m_window.get(), &AbstractTextEditorView::insertIcon);
  auto *selection = m_window->part<QToolButton>("IconSelection");
  auto *first = m_window->part<QToolButton>("Memory0");
  auto *second = m_window->part<QToolButton>("Memory1");
  // The sixth entry, and thus not the one selected at the start; the Action group has far more
  // than six.
  QAction *picked = m_window->iconMenu()->actions().at(5);

  // Picking from the menu only selects.
  emit selection->triggered(picked);
  // The arrow's menu reports the pick through triggered(), and the window answers by making it the
  // default action.
  QCOMPARE(selection->defaultAction(), picked);
  QCOMPARE(inserted.count(), 0);

  // The main part inserts the selection and remembers it on the first memory button.
  selection->click();
  QCOMPARE(inserted.count(), 1);
  const QString path = picked->data().toString();
  QCOMPARE(inserted.at(0).at(0).toString(), path);
  QVERIFY(first->defaultAction() != nullptr);
  // The button needs an action of its own with the same path and text, because the menu's actions
  // are deleted with the menu. iconMemoryOutlivesMenu() depends on this.
  QVERIFY(first->defaultAction() != picked);
  QCOMPARE(first->defaultAction()->data().toString(), path);
  QCOMPARE(first->defaultAction()->text(), picked->text());
  // Unlike the menu text, the tool tip keeps the prefix and the size: "ic_3d_rotation_24px.svg"
  // becomes "ic 3d rotation 24px". The cut is made at the first dot.
  QString tip = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
  QCOMPARE(first->toolTip(), tip.replace(QLatin1Char('_'), QLatin1Char(' ')));
  QVERIFY(first->toolTip().startsWith(QLatin1String("ic ")));
  QVERIFY(first->toolTip().endsWith(QLatin1String(" 24px")));

  // The same icon again is inserted but not remembered twice.
  QAction *remembered = first->defaultAction();
  selection->click();
  QCOMPARE(inserted.count(), 2);
  // The same pointer as before shows that the entry was left alone, not removed and added again.
  QCOMPARE(first->defaultAction(), remembered);
  QVERIFY(second->defaultAction() == nullptr);

  // A memory button inserts its icon; an empty one inserts nothing.
  first->click();
  QCOMPARE(inserted.count(), 3);
  QCOMPARE(inserted.at(2).at(0).toString(), path);
  // Without a default action a click on the button has nothing to trigger, and the count stays at
  // three.
  second->click();
  QCOMPARE(inserted.count(), 3);
}

// Fills the ten places with twelve icons. Icons 0 to 9 take the places in order, then icon 10
// overwrites place 0 and icon 11 place 1, so the oldest entries go first.
void TestTextEditorView::iconMemoryRing() {
  QSignalSpy inserted(m_window.get(), &AbstractTextEditorView::insertIcon);
  auto *selection = m_window->part<QToolButton>("IconSelection");
  const QList<QAction *> icons = m_window->iconMenu()->actions();
  for (int index = 0; index < 12; ++index) {
    // Picking only selects; the click that follows inserts the icon and remembers it. Both are
    // needed for each round.
    emit selection->triggered(icons.at(index));
    selection->click();
  }
  QCOMPARE(inserted.count(), 12);
  // Gives the path kept on a memory button, or an empty string for a button not yet filled.
  const auto memory = [&](int index) {
    const QAction *action = m_window->part<QToolButton>(QStringLiteral("Memory%1").arg(index))->defaultAction();
    return action == nullptr ? QString() : action->data().toString();
  };
  QCOMPARE(memory(0), icons.at(10)->data().toString());
  QCOMPARE(memory(1), icons.at(11)->data().toString());
  // Places 2 to 9 still hold the icons of the first pass, as the second one ended at place 1.
  for (int index = 2; index < AbstractTextEditorView::IconMemorySize; ++index)
    QCOMPARE(memory(index), icons.at(index)->data().toString());

  // An icon still in the ring does not move it on.
  emit selection->triggered(icons.at(5));
  selection->click();
  // The next place to be overwritten is 2. Icon 5 is still kept in place 5, so choosing it again
  // must not use up place 2 and drop icon 2.
  QCOMPARE(memory(2), icons.at(2)->data().toString());
}

void TestTextEditorView::iconMemoryOutlivesMenu() {
  QSignalSpy inserted(m_window.get(), &AbstractTextEditorView::insertIcon);
  auto *selection = m_window->part<QToolButton>("IconSelection");
  // The path is copied now, because the action it comes from is deleted once another group is
  // chosen.
  const QString path = selection->defaultAction()->data().toString();
  selection->click();
  // A QPointer turns null when its object is destroyed, which lets the test see the deletion
  // without touching freed memory.
  QPointer<QMenu> oldMenu = m_window->iconMenu();

  choose(m_window->part<QComboBox>("IconGroup"), QStringLiteral("Maps"));
  QVERIFY(oldMenu.isNull());  // the replaced menu and its actions are released
  // The default action belongs to the new menu, so the button does not hold on to an action that
  // was released.
  QVERIFY(selection->defaultAction()->data().toString().contains(QLatin1String("/maps/")));

  // The remembered icon comes from the Action group, whose menu no longer exists, and it must
  // still be inserted under its old path.
  m_window->part<QToolButton>("Memory0")->click();
  QCOMPARE(inserted.count(), 2);
  QCOMPARE(inserted.at(1).at(0).toString(), path);
}

// Giving a QToolButton a default action makes it take over the action's enabled state. An enabled
// action would thus switch a disabled button on again, so the window has to restore the button's
// state after each such change.
void TestTextEditorView::iconButtonsKeepEditingState() {
  auto *selection = m_window->part<QToolButton>("IconSelection");
  auto *first = m_window->part<QToolButton>("Memory0");

  // Memory switched off while selection is on: a new memory entry stays switched off.
  m_window->setIconSelectionEnabled(false);
  // The selection button is still enabled, so this click is carried out and fills the first memory
  // button.
  selection->click();
  QVERIFY(first->defaultAction() != nullptr);
  QVERIFY(!first->isEnabled());

  // Editing switched off: a program-side selection does not switch the button back on.
  m_window->setEditingEnabled(false);
  emit selection->triggered(m_window->iconMenu()->actions().at(3));
  QVERIFY(!selection->isEnabled());
  // Group 1 with size 1 is Alert at 24px, a set that exists. The menu is rebuilt and a new default
  // action set, which is the second way the button could be switched on.
  m_window->selectIconSet(1, 1);
  QVERIFY(!selection->isEnabled());
}

void TestTextEditorView::templateWiring_data() {
  QTest::addColumn<QString>("source");
  QTest::addColumn<QString>("expected");  // empty: the editor is not reached
  // The source is a part name and the expected text is what RecordingEditor writes. The toggling
  // actions start unchecked, so one trigger sends true. The alignment numbers are Qt's flags: 1
  // left, 2 right, 4 centre, 8 justify.
  const QList<QPair<QString, QString>> rows = {
      {"Undo", "undo()"},
      {"Redo", "redo()"},
      {"SelectAll", "selectAll()"},
      {"Find", "findText()"},
      {"Replace", "replaceText()"},
      {"InsertHorizontalRuler", "insertHorizontalRuler()"},
      {"InsertPicture", "insertPicture()"},
      {"InsertTable", "insertTable()"},
      {"Insert:TextListCircle", "insertTextListCircle()"},
      {"Insert:TextListDisc", "insertTextListDisc()"},
      {"Insert:TextListSquare", "insertTextListSquare()"},
      {"Insert:TextListDecimal", "insertTextListDecimal()"},
      {"Insert:TextListUpperAlpha", "insertTextListUpperAlpha()"},
      {"Insert:TextListLowerAlpha", "insertTextListLowerAlpha()"},
      {"Insert:TextListUpperRoman", "insertTextListUpperRoman()"},
      {"Insert:TextListLowerRoman", "insertTextListLowerRoman()"},
      {"Bold", "formatBold(true)"},
      {"Italic", "formatItalic(true)"},
      {"Underline", "formatUnderline(true)"},
      {"IncreaseIndent", "formatIncreaseIndent()"},
      {"DecreaseIndent", "formatDecreaseIndent()"},
      {"NoTextList", "unformatTextList()"},
      {"Format:TextListCircle", "formatTextListCircle(true)"},
      {"Format:TextListDisc", "formatTextListDisc(true)"},
      {"Format:TextListSquare", "formatTextListSquare(true)"},
      {"Format:TextListDecimal", "formatTextListDecimal(true)"},
      {"Format:TextListUpperAlpha", "formatTextListUpperAlpha(true)"},
      {"Format:TextListLowerAlpha", "formatTextListLowerAlpha(true)"},
      {"Format:TextListUpperRoman", "formatTextListUpperRoman(true)"},
      {"Format:TextListLowerRoman", "formatTextListLowerRoman(true)"},
      {"InsertRows", "insertRows()"},
      {"InsertColumns", "insertColumns()"},
      {"DeleteRows", "deleteRows()"},
      {"DeleteColumns", "deleteColumns()"},
      {"SetColumnWidth", "setColumnWidth()"},
      {"CheckSpelling", "checkSpelling()"},
      {"AlignLeft", "setAlignment(1)"},
      {"AlignCenter", "setAlignment(4)"},
      {"AlignRight", "setAlignment(2)"},
      {"AlignJustify", "setAlignment(8)"},
      {"IconSelection", "insertIcon(" + iconPath("action", "24px", "ic_3d_rotation_24px.svg") + ")"},
      {"FontName", "formatFont()"},  // the box's last family
      {"FontSize", "formatFontSize(12)"},
      {"FontColor", "formatFontColor(Dark Red)"},
      // The mirror moves the boxes and actions without reaching the editor.
      {"mirror", ""},
      // Left to the derived windows.
      {"Cut", ""},
      {"Copy", ""},
      {"Paste", ""},
      {"Save", ""},
      {"ExportToTextFile", ""},
      {"ExportToPdfFile", ""},
      {"Print", ""},
      {"PrintPreview", ""},
  };
  // The part name also serves as row name, so a failure points to the action concerned.
  for (const auto &row : rows)
    QTest::newRow(qPrintable(row.first)) << row.first << row.second;
}

void TestTextEditorView::templateWiring() {
  QFETCH(QString, source);
  QFETCH(QString, expected);
  // This test needs the recording editor and so builds a window of its own; the one from init() is
  // not used.
  EditorWindow<RecordingEditor> window;
  // The window lives on the stack and must not be deleted by a close.
  window.setAttribute(Qt::WA_DeleteOnClose, false);
  if (source == QLatin1String("mirror")) {
    QTextDocument document;
    QTextCharFormat format;
    format.setFontFamily(QStringLiteral("Courier"));
    // Size, colour, alignment and list style are set away from the values of a new window, so that
    // the slot has boxes and actions to change.
    format.setFontPointSize(48);
    format.setFontWeight(QFont::Bold);
    format.setForeground(QColor(0xff, 0, 0));
    QTextCursor cursor = cursorIn(document, format);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignRight);
    cursor.setBlockFormat(block);
    cursor.createList(QTextListFormat::ListDecimal);
    window.cursorPositionChanged(cursor);
    // These checks prove that the mirror did its work. Without them the empty call list at the end
    // would also pass if the slot had done nothing.
    QCOMPARE(window.part<QComboBox>("FontSize")->currentText(), QStringLiteral("48"));
    QVERIFY(window.part<QAction>("AlignRight")->isChecked());
    QVERIFY(window.part<QAction>("Format:TextListDecimal")->isChecked());
  } else if (source == QLatin1String("FontName")) {
    // The families depend on the system, so the row cannot name one. The last entry is taken, and
    // its name replaces the one expected. With fewer than two families there is no other choice to
    // make, and the row is skipped.
    auto *box = window.part<QComboBox>(source);
    if (box->count() < 2)
      QSKIP("no second Latin font family on this system");
    const QString family = box->itemText(box->count() - 1);
    expected = QStringLiteral("formatFont(%1)").arg(family);
    choose(box, family);
  } else {
    // The part's type decides how it is operated: actions are triggered, buttons clicked, boxes
    // set. For a box the entry is taken from the expected call: "formatFontSize(12)" is cut after
    // the bracket to "12)" and then to "12".
    QObject *part = window.part(source);
    if (auto *action = qobject_cast<QAction *>(part))
      action->trigger();
    else if (auto *button = qobject_cast<QToolButton *>(part))
      button->click();
    else if (auto *box = qobject_cast<QComboBox *>(part))
      choose(box, expected.section(QLatin1Char('('), 1).chopped(1));
  }
  // The whole list must match: one call and no other, or none where the row expects nothing.
  QCOMPARE(window.editorWidget()->calls, expected.isEmpty() ? QStringList() : QStringList{expected});
}

void TestTextEditorView::templateWiringToEditor_data() {
  QTest::addColumn<QString>("source");
  QTest::newRow("Undo") << "Undo";
  QTest::newRow("Redo") << "Redo";
  QTest::newRow("SelectAll") << "SelectAll";
  QTest::newRow("AlignCenter") << "AlignCenter";
  // The value "cursor" is no part name but selects the last branch of the test, which sends the
  // editor's signal.
  QTest::newRow("cursor moves") << "cursor";
}

// The same wiring into the message editor widget, through the widget's own toolkit behaviour.
void TestTextEditorView::templateWiringToEditor() {
  QFETCH(QString, source);
  MessageEditor *editor = m_window->editorWidget();
  // The editor is the parent and deletes the document with itself, so the test need not clean it
  // up.
  auto *document = new QTextDocument(editor);
  editor->setDocument(document);
  // Two separate insertions give the undo stack something to take back; how many steps Qt makes of
  // them is left open.
  editor->insertPlainText(QStringLiteral("first"));
  editor->insertPlainText(QStringLiteral(" second"));
  QCOMPARE(document->toPlainText(), QStringLiteral("first second"));

  if (source == QLatin1String("Undo")) {
    m_window->part<QAction>("Undo")->trigger();
    // Requires a shorter text and no exact one, so the case holds whether one undo step covers the
    // last insertion or both.
    QVERIFY(document->toPlainText().size() < QStringLiteral("first second").size());
  } else if (source == QLatin1String("Redo")) {
    const QString before = document->toPlainText();
    // Undoes on the document directly, so that this case depends on the Redo action alone.
    document->undo();
    m_window->part<QAction>("Redo")->trigger();
    QCOMPARE(document->toPlainText(), before);
  } else if (source == QLatin1String("SelectAll")) {
    m_window->part<QAction>("SelectAll")->trigger();
    QCOMPARE(editor->textCursor().selectedText(), QStringLiteral("first second"));
  } else if (source == QLatin1String("AlignCenter")) {
    m_window->part<QAction>("AlignCenter")->trigger();
    // The editor must hold the horizontal flag by itself, the value formatAlignment() expects in
    // the signal.
    QCOMPARE(int(editor->alignment()), int(Qt::AlignHCenter));
  } else if (source == QLatin1String("cursor")) {
    QTextCharFormat format;
    format.setFontPointSize(72);
    // A cursor of the test's own; the editor's text cursor is not moved to it. The box can show 72
    // only if the window reads the cursor that comes with the signal.
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(QStringLiteral(" large"), format);
    // This is the signal with a cursor argument, not the one without arguments that QTextEdit has.
    // The cursor stands behind the last letter of the large text, so its format is the one read.
    emit editor->cursorPositionChanged(cursor);
    QCOMPARE(m_window->part<QComboBox>("FontSize")->currentText(), QStringLiteral("72"));
  }
}

void TestTextEditorView::closeRunsOnce() {
  // The window deletes itself after closing, so the unique pointer must give it up first or it
  // would be deleted twice. The QPointer then shows when it is gone.
  QPointer<Window> window(m_window.release());
  // Shown first, so that being hidden afterwards is the result of the close.
  window->show();
  window->part<QAction>("Close")->trigger();
  // The window may still be used here, because its deletion is only queued at this point. A count
  // of two would mean that the action led to a second close.
  QCOMPARE(window->closeEvents, 1);
  QVERIFY(window->isHidden());
  // Deferred deletions wait for the event loop, which does not run in this test. Asking for this
  // event type by name carries them out now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(window.isNull());
}

// Supplies a main() with an application object, which the widgets need. The include after it
// brings in the meta-object code for the test class, since a class with Q_OBJECT in a source file
// has no header from which to generate it.
QTEST_MAIN(TestTextEditorView)
#include "tst_texteditorview.moc"
