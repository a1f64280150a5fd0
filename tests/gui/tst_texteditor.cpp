// The editing widget of the editor windows: pictures by name with the shared picture memory,
// tables from the insert-table dialog, column widths, the pane slots and the spell-check walk;
// the insert-table dialog's width list.

#include "tests/testsupport/acelogcapture.h"
#include "costlypictures.h"
#include "dictionaryfixture.h"
#include "tests/testsupport/guitestsupport.h"
#include "tests/testsupport/watchdog.h"
#include "dialog/inserttabledialog.h"
#include "gui/lib/prompter.h"
#include "gui/dialog/searchdialog.h"
#include "gui/lib/settings.h"
#include "gui/widgets/abstracttexteditorview.h"
#include "gui/lib/spellchecker.h"
#include "dialog/spellcheckerdialog.h"
#include "editor/texteditor.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell.hxx>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <sys/resource.h>

#include <functional>
#include <memory>

using SpellCheckerSingleton = ACE_Singleton<SpellChecker, ACE_Null_Mutex>;

namespace {

// True only when the file opened and took the whole content. It is closed on return, so the editor
// finds it complete.
bool writeFile(const QString &path, const QByteArray &content) {
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

// Writes PNG data whatever the file name says. The plain fill does not matter; the tests look at
// the size.
bool writePicture(const QString &path, const QSize &size) {
  QImage image(size, QImage::Format_RGB32);
  image.fill(Qt::darkCyan);
  return image.save(path, "PNG");
}

// Resolves links, because a temporary folder may be reached through one while the editor stores
// the resolved path. The path has to exist: for a missing one Qt returns an empty string.
QString canonical(const QString &path) { return QFileInfo(path).canonicalFilePath(); }

// The image formats of the document's pictures, in document order.
QList<QTextImageFormat> images(const QTextDocument *document) {
  QList<QTextImageFormat> found;
  for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
    for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
      // Neighbouring pictures of the same format share one fragment: one character each.
      const QTextFragment piece = fragment.fragment();
      for (int character = 0; piece.charFormat().isImageFormat() && character < piece.length(); ++character)
        found << piece.charFormat().toImageFormat();
    }
  }
  return found;
}

// The document's tables (top-level frames that are tables).
QList<QTextTable *> tables(const QTextDocument *document) {
  QList<QTextTable *> found;
  // Only direct children of the root frame are looked at, so a table nested in a cell is not
  // counted.
  for (QTextFrame *frame : document->rootFrame()->childFrames()) {
    if (auto *table = qobject_cast<QTextTable *>(frame))
      found << table;
  }
  return found;
}

// Column widths as "100" (fixed) or "var" (variable), for readable comparisons.
QStringList describe(const QVector<QTextLength> &widths) {
  // The last branch is for percentages: "%%1" keeps its first percent sign, so a width of 50 per
  // cent reads "%50".
  QStringList out;
  for (const QTextLength &width : widths) {
    if (width.type() == QTextLength::FixedLength)
      out << QString::number(width.rawValue());
    else if (width.type() == QTextLength::VariableLength)
      out << QStringLiteral("var");
    else
      out << QStringLiteral("%%1").arg(width.rawValue());
  }
  return out;
}

// Compares the whole text, so "Change" does not pick up "Change All". A missing button ends the
// run through qFatal, so callers use the result without a check.
QPushButton *button(QWidget &parent, const QString &text) {
  for (QPushButton *candidate : parent.findChildren<QPushButton *>()) {
    if (candidate->text() == text)
      return candidate;
  }
  qFatal("no button %s", qPrintable(text));
  return nullptr;
}

// Opens a real (unscripted) modal dialog of the given type and hands it to inspect once it is
// shown; false when no such dialog came up.
template <class Dialog>
bool withModalDialog(const std::function<void()> &open, const std::function<void(Dialog &)> &inspect) {
  // With scripting off the dialog really opens, and open() blocks in the dialog's event loop. The
  // zero timer fires inside that loop, which is why it is armed first; inspect has to close the
  // dialog, or open() does not return.
  Prompter::setScripted(false);
  bool ran = false;
  QTimer::singleShot(0, [&] {
    auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
    if (dialog == nullptr)
      return;
    ran = true;
    inspect(*dialog);
  });
  open();
  Prompter::setScripted(true);
  return ran;
}

// Lowers the main thread's stack limit to a little above what it already uses, for as long as
// it lives, so that a walk that recursed per word would overflow it.
class StackHeadroom {
public:
  // Finds the size of the stack mapping in the process's memory map and sets the soft limit that
  // much plus the headroom. A line starting "1000-22000" gives 0x21000 or 135168 bytes; with
  // 262144 of headroom the limit becomes 397312.
  explicit StackHeadroom(rlim_t headroom) {
    getrlimit(RLIMIT_STACK, &m_previous);
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
      return;
    for (const QByteArray &line : maps.readAll().split('\n')) {
      if (!line.endsWith("[stack]"))
        continue;
      const QList<QByteArray> range = line.left(line.indexOf(' ')).split('-');
      const rlim_t size = range.at(1).toULongLong(nullptr, 16) - range.at(0).toULongLong(nullptr, 16);
      // Copying the old limits keeps the hard limit as it was, and that is what lets the
      // destructor raise the soft one again.
      rlimit lowered = m_previous;
      lowered.rlim_cur = size + headroom;
      // A limit at or below the wanted one is left alone: it is tight enough already, and there is
      // nothing to restore later.
      if (m_previous.rlim_cur != RLIM_INFINITY && m_previous.rlim_cur <= lowered.rlim_cur)
        m_tight = true;  // already as tight
      else
        m_tight = m_lowered = setrlimit(RLIMIT_STACK, &lowered) == 0;
    }
  }
  ~StackHeadroom() {
    // Puts the old limit back only if the constructor changed it.
    if (m_lowered)
      setrlimit(RLIMIT_STACK, &m_previous);
  }
  // False when the map could not be read, named no stack, or the limit was refused. A test has to
  // check this first, as a walk under the usual limit proves nothing.
  bool tight() const { return m_tight; }

private:
  rlimit m_previous{};
  bool m_tight = false;
  bool m_lowered = false;
};

}  // namespace

// Runs the editor with its prompts scripted: a test queues the answer, calls the editor, then
// looks at the document, the recorded prompts and the stored settings. Where the real dialog
// matters, withModalDialog() turns scripting off for that one call. Settings, picture memory,
// search paths and the spell checker belong to the process, not to an editor, so init() puts them
// back before each test.
class TestTextEditor : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();
  void init();
  void cleanup();

  void insertPicture_data();
  void insertPicture();
  void samePictureNameResolvesToTheFolderAddedFirst();
  void pictureChooserStartsInThePicturesFolderThenTheLastDirectory();
  void pictureChooserWithoutPicturesFolderStartsInTheWorkingDirectory();

  void insertTable_data();
  void insertTable();
  void typingAfterInsertTableFillsTheFirstCell_data();
  void typingAfterInsertTableFillsTheFirstCell();
  void cancelledInsertTableInsertsNothing();
  void setColumnWidth_data();
  void setColumnWidth();
  void columnWidthInputRange_data();
  void columnWidthInputRange();
  void setColumnWidthOutsideATableAsksNothing();

  void showPaneAndResetPane();
  void replaceRunsTheReplaceDialogOnTheEditor();
  void replacementTakesPastesUnderThePasteRight_data();
  void replacementTakesPastesUnderThePasteRight();

  void spellCheck_data();
  void spellCheck();
  void spellCheckWithoutCheckerStopsWithoutSuggestions();
  void firstSpellCheckUsesTheDictionaryLoadedInBackground();
  void longCorrectDocumentIsWalkedWithoutRecursion();
  void changeAllOverALongTextIsOneEdit();

  void insertTableDialogDefaults();
  void columnListFollowsColumnCountAndKeepsWidths();
  void columnWidthEditor_data();
  void columnWidthEditor();

private:
  // The pictures folder of the temporary home, made or removed.
  QString picturesFolder() const { return m_home->path() + QStringLiteral("/Pictures"); }
  // Runs insertPicture with the chooser answering the name.
  void insertPictureNamed(TextEditor &editor, const QString &fileName);
  // The directory the picture chooser opens in (a real chooser, closed at once).
  QString chooserDirectory(TextEditor &editor);

  // Created once for the run; its Pictures subfolder is removed before each test and made again by
  // the tests that want one.
  std::unique_ptr<TemporaryHome> m_home;
  QTranslator m_translator;
  QTemporaryDir m_dictionaryFolder;
  QString m_dictionary;
  QString m_affix;
  // Replaced in init(), so that no test finds the pictures of the one before.
  std::unique_ptr<QTemporaryDir> m_pictures;
};

void TestTextEditor::initTestCase() {
  // The home comes first, so that settings and the Pictures folder are looked for in it and not in
  // the real one.
  m_home = std::make_unique<TemporaryHome>();
  // Titles and button texts are compared in English below. The translator is a member because an
  // installed one has to live as long as it is in use.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);

  // The small UTF-8 dictionary of the spell checker's own tests.
  m_affix = m_dictionaryFolder.filePath(QStringLiteral("small.aff"));
  m_dictionary = m_dictionaryFolder.filePath(QStringLiteral("small.dic"));
  QVERIFY(writeFile(m_affix, "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\xc3\xaf\n"));
  QVERIFY(writeFile(m_dictionary, "4\nhello\nworld\nna\xc3\xafve\ncolour\n"));
}

void TestTextEditor::init() {
  TemporaryHome::clearSettings();
  Prompter::setScripted(true);
  // The picture memory and the search path outlive an editor. Left over, they would decide where
  // the next test's chooser starts and which file a "pictures:" name finds.
  TextEditor::resetPictureMemory();
  QDir::setSearchPaths(QStringLiteral("pictures"), {});
  QDir(picturesFolder()).removeRecursively();
  m_pictures = std::make_unique<QTemporaryDir>();

  SpellChecker *checker = SpellCheckerSingleton::instance();
  checker->setDictionaryPath(m_dictionary.toStdString());
  checker->setAffixPath(m_affix.toStdString());
  // Loading afresh for each test drops the words that Ignore All or Add to Dictionary taught the
  // checker in an earlier one.
  QVERIFY(checker->load());
}

void TestTextEditor::cleanup() {
  Prompter::setScripted(false);
  SpellCheckerSingleton::close();
}

void TestTextEditor::insertPictureNamed(TextEditor &editor, const QString &fileName) {
  // The answer has to be waiting before the call, since the scripted chooser returns at once. An
  // empty name plays the cancelled chooser.
  Prompter::setNextFileName(fileName);
  editor.insertPicture();
}

QString TestTextEditor::chooserDirectory(TextEditor &editor) {
  // Stays in place when no chooser comes up, so the caller's comparison fails with a text that
  // says why.
  QString directory = QStringLiteral("<no chooser>");
  withModalDialog<QFileDialog>([&] { editor.insertPicture(); },
                               [&](QFileDialog &chooser) {
                                 directory = canonical(chooser.directory().absolutePath());
                                 chooser.reject();
                               });
  return directory;
}

// --- pictures ----------------------------------------------------------------------------

void TestTextEditor::insertPicture_data() {
  QTest::addColumn<QString>("folder");      // "temp" (a temporary folder), "home" (~/Pictures)
  QTest::addColumn<QString>("file");        // written under the folder; empty: nothing written
  QTest::addColumn<QString>("content");     // "png" (5x3 pixels), "junk", "costly" (past its decode budget)
  QTest::addColumn<QString>("chosen");      // the chooser's answer, relative to the folder
  QTest::addColumn<bool>("alreadyStored");  // the folder is in the stored list beforehand
  QTest::addColumn<bool>("inserted");

  QTest::newRow("new folder") << "temp"
                              << "cat.png"
                              << "png"
                              << "cat.png" << false << true;
  QTest::newRow("folder already stored") << "temp"
                                         << "cat.png"
                                         << "png"
                                         << "cat.png" << true << true;
  // The standard Pictures folder gets no special treatment: it is stored and searched like any
  // other.
  QTest::newRow("Pictures folder is stored too") << "home"
                                                 << "dog.png"
                                                 << "png"
                                                 << "dog.png" << false << true;
  QTest::newRow("not an image") << "temp"
                                << "bad.png"
                                << "junk"
                                << "bad.png" << false << false;
  QTest::newRow("picture past its decode budget") << "temp"
                                                  << "costly.png"
                                                  << "costly"
                                                  << "costly.png" << false << false;
  QTest::newRow("missing file") << "temp"
                                << ""
                                << ""
                                << "gone.png" << false << false;
  // The dot makes the chooser answer with the folder itself, which exists but is no picture.
  QTest::newRow("a folder") << "temp"
                            << ""
                            << ""
                            << "." << false << false;
  QTest::newRow("cancelled") << "temp"
                             << "cat.png"
                             << "png"
                             << "" << false << false;
}

void TestTextEditor::insertPicture() {
  QFETCH(QString, folder);
  QFETCH(QString, file);
  QFETCH(QString, content);
  QFETCH(QString, chosen);
  QFETCH(bool, alreadyStored);
  QFETCH(bool, inserted);

  const QString directory = folder == QLatin1String("home") ? picturesFolder() : m_pictures->path();
  QVERIFY(QDir().mkpath(directory));
  // Taken after mkpath(), since a folder that does not exist has no canonical path.
  const QString canonicalDirectory = canonical(directory);
  if (!file.isEmpty()) {
    const QString path = directory + QLatin1Char('/') + file;
    if (content == QLatin1String("png"))
      QVERIFY(writePicture(path, QSize(5, 3)));
    else if (content == QLatin1String("costly"))
      QVERIFY(writeFile(path, CostlyPictures::pngPastItsRows(1 << 20)));
    else
      QVERIFY(writeFile(path, "not a picture"));
  }
  // Stored in canonical form, as the editor stores it; another spelling of the same folder would
  // count as a second one.
  const QStringList storedBefore = alreadyStored ? QStringList{canonicalDirectory} : QStringList();
  Settings().setPictureDirectories(storedBefore);

  TextEditor editor;
  editor.setPlainText(QStringLiteral("abc"));
  // With the text selected, an insertion has to replace "abc" and a refusal has to leave it, so
  // both outcomes show in the text.
  editor.selectAll();
  insertPictureNamed(editor, chosen.isEmpty() ? QString() : directory + QLatin1Char('/') + chosen);

  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().at(0).kind, Prompter::Kind::OpenFileName);
  QCOMPARE(Prompter::prompts().at(0).title, QStringLiteral("Select Picture"));

  const QList<QTextImageFormat> pictures = images(editor.document());
  const QStringList searchPath = QDir::searchPaths(QStringLiteral("pictures"));
  // A refused or cancelled picture leaves no trace: text, stored folders and search path are as
  // before.
  if (!inserted) {
    QVERIFY(pictures.isEmpty());
    QCOMPARE(editor.toPlainText(), QStringLiteral("abc"));
    QCOMPARE(Settings().pictureDirectories(), storedBefore);
    QVERIFY(searchPath.isEmpty());
    return;
  }
  // The picture replaced the selection and is named, never embedded.
  QCOMPARE(editor.toPlainText(), QString(QChar::ObjectReplacementCharacter));
  QCOMPARE(pictures.size(), 1);
  QCOMPARE(pictures.at(0).name(), QStringLiteral("pictures:") + file);
  QCOMPARE(pictures.at(0).width(), 5.0);
  QCOMPARE(pictures.at(0).height(), 3.0);
  // Its folder is stored once; the search path grows only with a folder that was not stored.
  QCOMPARE(Settings().pictureDirectories(), QStringList{canonicalDirectory});
  // init() emptied the search path, so for a folder already stored it stays empty here. That is
  // also why the file need not resolve by its short name in that row.
  QCOMPARE(searchPath, alreadyStored ? QStringList() : QStringList{canonicalDirectory});
  QVERIFY(QFile::exists(QStringLiteral("pictures:") + file) || alreadyStored);

  // A second picture from the same folder stores nothing more.
  insertPictureNamed(editor, directory + QLatin1Char('/') + file);
  // The second insertion adds a picture but neither a folder nor a search path entry, so repeated
  // use does not make the lists grow.
  QCOMPARE(images(editor.document()).size(), 2);
  QCOMPARE(Settings().pictureDirectories(), QStringList{canonicalDirectory});
  QCOMPARE(QDir::searchPaths(QStringLiteral("pictures")), searchPath);
}

void TestTextEditor::samePictureNameResolvesToTheFolderAddedFirst() {
  const QString first = m_pictures->path() + QStringLiteral("/first");
  const QString second = m_pictures->path() + QStringLiteral("/second");
  QVERIFY(QDir().mkpath(first) && QDir().mkpath(second));
  QVERIFY(writePicture(first + QStringLiteral("/cat.png"), QSize(4, 4)));
  QVERIFY(writePicture(second + QStringLiteral("/cat.png"), QSize(9, 2)));

  TextEditor editor;
  insertPictureNamed(editor, first + QStringLiteral("/cat.png"));
  insertPictureNamed(editor, second + QStringLiteral("/cat.png"));
  const QList<QTextImageFormat> pictures = images(editor.document());
  QCOMPARE(pictures.size(), 2);
  QCOMPARE(pictures.at(1).name(), QStringLiteral("pictures:cat.png"));
  // The format holds the size of the file that was chosen, 9 wide, although the name it shares
  // with the first picture leads to the 4 by 4 one.
  QCOMPARE(pictures.at(1).width(), 9.0);
  QCOMPARE(Settings().pictureDirectories(), (QStringList{canonical(first), canonical(second)}));
  // The order matters: Qt tries the search paths from the front, so the folder added first wins
  // for a name found in both.
  QCOMPARE(QDir::searchPaths(QStringLiteral("pictures")), (QStringList{canonical(first), canonical(second)}));
  QCOMPARE(QImage(QStringLiteral("pictures:cat.png")).size(), QSize(4, 4));
}

void TestTextEditor::pictureChooserStartsInThePicturesFolderThenTheLastDirectory() {
  QVERIFY(QDir().mkpath(picturesFolder()));
  const QString photos = m_pictures->path() + QStringLiteral("/Photos");
  QVERIFY(QDir().mkpath(photos));
  QVERIFY(writePicture(photos + QStringLiteral("/cat.png"), QSize(2, 2)));

  TextEditor editor;
  QCOMPARE(chooserDirectory(editor), canonical(picturesFolder()));
  // Closing the chooser without a choice inserts nothing, so asking for its directory does not
  // disturb the test.
  QVERIFY(images(editor.document()).isEmpty());

  // A picture taken from Photos moves the starting point there; merely opening the chooser, as
  // above, did not.
  insertPictureNamed(editor, photos + QStringLiteral("/cat.png"));
  QCOMPARE(images(editor.document()).size(), 1);
  QCOMPARE(chooserDirectory(editor), canonical(photos));
  // Shared by every editor of the process.
  TextEditor other;
  QCOMPARE(chooserDirectory(other), canonical(photos));

  // The last folder is gone: back to the Pictures folder as it was found at first use.
  QVERIFY(QDir(photos).removeRecursively());
  QCOMPARE(chooserDirectory(editor), canonical(picturesFolder()));
}

void TestTextEditor::pictureChooserWithoutPicturesFolderStartsInTheWorkingDirectory() {
  TextEditor editor;
  QCOMPARE(chooserDirectory(editor), canonical(QDir::currentPath()));
  // The Pictures folder is looked for once only.
  QVERIFY(QDir().mkpath(picturesFolder()));
  QCOMPARE(chooserDirectory(editor), canonical(QDir::currentPath()));
  // Forgetting the memory makes the next chooser look again, and now it finds the folder made
  // above.
  TextEditor::resetPictureMemory();
  QCOMPARE(chooserDirectory(editor), canonical(picturesFolder()));
}

// --- tables ------------------------------------------------------------------------------

void TestTextEditor::insertTable_data() {
  QTest::addColumn<int>("rows");
  QTest::addColumn<int>("columns");
  QTest::addColumn<QStringList>("typedWidths");  // empty: the dialog's own
  QTest::addColumn<int>("alignmentIndex");
  QTest::addColumn<int>("padding");
  QTest::addColumn<int>("spacing");
  QTest::addColumn<QStringList>("widths");
  QTest::addColumn<int>("alignment");  // -1: none set
  QTest::addColumn<bool>("logged");

  QTest::newRow("dialog as it opens") << 1 << 1 << QStringList() << 0 << 1 << 1 << QStringList{"100"}
                                      << int(Qt::AlignLeft) << false;
  QTest::newRow("three columns, right") << 2 << 3 << QStringList{"250", "100", "20"} << 1 << 4 << 0
                                        << QStringList{"250", "100", "20"} << int(Qt::AlignRight) << false;
  QTest::newRow("centred") << 3 << 2 << QStringList() << 2 << 0 << 7 << QStringList{"100", "100"}
                           << int(Qt::AlignHCenter) << false;
  QTest::newRow("justified") << 1 << 2 << QStringList{"40", "60"} << 3 << 99 << 99 << QStringList{"40", "60"}
                             << int(Qt::AlignJustify) << false;
  // Text set on the item goes round the spin box editor and its range, so a word that is no number
  // arrives as it is and becomes a width of 0.
  QTest::newRow("width not a number") << 1 << 1 << QStringList{"wide"} << 0 << 1 << 1 << QStringList{"0"}
                                      << int(Qt::AlignLeft) << false;
  // Index -1 clears the combo box. The table is inserted all the same, without an alignment, and
  // one line is logged.
  QTest::newRow("no alignment chosen") << 1 << 1 << QStringList() << -1 << 1 << 1 << QStringList{"100"} << -1 << true;
}

void TestTextEditor::insertTable() {
  QFETCH(int, rows);
  QFETCH(int, columns);
  QFETCH(QStringList, typedWidths);
  QFETCH(int, alignmentIndex);
  QFETCH(int, padding);
  QFETCH(int, spacing);
  QFETCH(QStringList, widths);
  QFETCH(int, alignment);
  QFETCH(bool, logged);

  // Set in the callback and checked outside it, because QVERIFY returns nothing while the callback
  // has to return a dialog result.
  bool filled = false;
  Prompter::setNextDialog([&](QDialog &shown) {
    auto *dialog = qobject_cast<InsertTableDialog *>(&shown);
    if (dialog == nullptr)
      return int(QDialog::Rejected);
    dialog->rowsSpinBox()->setValue(rows);
    // The column count goes first: it creates the list items whose texts are set next, and item()
    // gives null for a row that is not there yet.
    dialog->columnsSpinBox()->setValue(columns);
    for (int row = 0; row < typedWidths.size(); ++row)
      dialog->columnWidthsListWidget()->item(row)->setText(typedWidths.at(row));
    dialog->alignmentComboBox()->setCurrentIndex(alignmentIndex);
    dialog->cellPaddingSpinBox()->setValue(padding);
    dialog->cellSpacingSpinBox()->setValue(spacing);
    filled = true;
    return int(QDialog::Accepted);
  });

  AceLogCapture log;
  TextEditor editor;
  editor.insertTable();
  QVERIFY(filled);
  QCOMPARE(Prompter::prompts().at(0).title, QStringLiteral("Insert Table"));

  const QList<QTextTable *> inserted = tables(editor.document());
  QCOMPARE(inserted.size(), 1);
  const QTextTable *table = inserted.at(0);
  QCOMPARE(table->rows(), rows);
  QCOMPARE(table->columns(), columns);
  const QTextTableFormat format = table->format();
  QCOMPARE(describe(format.columnWidthConstraints()), widths);
  QCOMPARE(format.cellPadding(), qreal(padding));
  QCOMPARE(format.cellSpacing(), qreal(spacing));
  // Whether an alignment was set is read from the property itself, so that one left out is not
  // taken for a value.
  if (alignment < 0)
    QVERIFY(!format.hasProperty(QTextFormat::BlockAlignment));
  else
    QCOMPARE(int(format.alignment()), alignment);
  QCOMPARE(log.text().contains(QLatin1String("AbstractTextEditor::insertTable()")), logged);
  // The message is to come once, with nothing else logged beside it.
  if (logged)
    QCOMPARE(log.lines().size(), 1);
  // The caret waits in the first cell.
  QCOMPARE(editor.textCursor().currentTable(), table);
  QCOMPARE(table->cellAt(editor.textCursor()).row(), 0);
  QCOMPARE(table->cellAt(editor.textCursor()).column(), 0);
}

void TestTextEditor::typingAfterInsertTableFillsTheFirstCell_data() {
  QTest::addColumn<QString>("text");
  QTest::addColumn<int>("caret");            // position before the insertion
  QTest::addColumn<QStringList>("outside");  // the non-empty paragraphs outside the table

  QTest::newRow("empty text") << "" << 0 << QStringList();
  QTest::newRow("end of the text") << "before" << 6 << QStringList{"before"};
  // A caret at 3 splits the word, so "bef" stays above the table and "ore" goes below it.
  QTest::newRow("inside a word") << "before" << 3 << QStringList{"bef", "ore"};
  QTest::newRow("start of the text") << "before" << 0 << QStringList{"before"};
}

void TestTextEditor::typingAfterInsertTableFillsTheFirstCell() {
  QFETCH(QString, text);
  QFETCH(int, caret);
  QFETCH(QStringList, outside);

  TextEditor editor;
  editor.setPlainText(text);
  QTextCursor cursor = editor.textCursor();
  cursor.setPosition(caret);
  editor.setTextCursor(cursor);
  // Two columns give a neighbouring cell that has to stay empty when the letter is typed.
  Prompter::setNextDialog([](QDialog &shown) {
    if (auto *dialog = qobject_cast<InsertTableDialog *>(&shown))
      dialog->columnsSpinBox()->setValue(2);
    return int(QDialog::Accepted);
  });
  editor.insertTable();
  // Key presses go through the widget's own caret, so this shows where a user's typing would land,
  // not just where the table is.
  QTest::keyClicks(&editor, QStringLiteral("x"));

  const QList<QTextTable *> inserted = tables(editor.document());
  QCOMPARE(inserted.size(), 1);
  QCOMPARE(inserted.at(0)->cellAt(0, 0).firstCursorPosition().block().text(), QStringLiteral("x"));
  QCOMPARE(inserted.at(0)->cellAt(0, 1).firstCursorPosition().block().text(), QString());
  QStringList paragraphs;
  // Paragraphs in cells and empty ones are passed over; what remains is the original text, whole
  // or split.
  for (QTextBlock block = editor.document()->begin(); block.isValid(); block = block.next())
    if (QTextCursor(block).currentTable() == nullptr && !block.text().isEmpty())
      paragraphs << block.text();
  QCOMPARE(paragraphs, outside);
}

void TestTextEditor::cancelledInsertTableInsertsNothing() {
  TextEditor editor;
  editor.setPlainText(QStringLiteral("abc"));
  editor.selectAll();
  // The dialog is changed and then rejected, so its three columns must not reach the document, nor
  // may the selected text be lost.
  Prompter::setNextDialog([](QDialog &shown) {
    if (auto *dialog = qobject_cast<InsertTableDialog *>(&shown))
      dialog->columnsSpinBox()->setValue(3);
    return int(QDialog::Rejected);
  });
  editor.insertTable();
  QCOMPARE(Prompter::prompts().size(), 1);
  QVERIFY(tables(editor.document()).isEmpty());
  QCOMPARE(editor.toPlainText(), QStringLiteral("abc"));
}

void TestTextEditor::setColumnWidth_data() {
  QTest::addColumn<QString>("html");  // empty: a 1 x 3 table with fixed widths 100 each
  QTest::addColumn<int>("column");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("ok");
  QTest::addColumn<QStringList>("widths");

  // Only the column with the caret changes: column 1 goes from 100 to 300 and its neighbours keep
  // their 100.
  QTest::newRow("fixed widths") << "" << 1 << 300 << true << QStringList{"100", "300", "100"};
  QTest::newRow("first column") << "" << 0 << 20 << true << QStringList{"20", "100", "100"};
  QTest::newRow("cancelled") << "" << 2 << 300 << false << QStringList{"100", "100", "100"};
  // A table from HTML like this has no widths at all. Setting one fills the list for the three
  // columns, the others as variable, so that the new width lands on the right column.
  const QString pasted = QStringLiteral("<table><tr><td>a</td><td>b</td><td>c</td></tr></table>");
  QTest::newRow("pasted table without widths") << pasted << 2 << 40 << true << QStringList{"var", "var", "40"};
  QTest::newRow("pasted table, first column") << pasted << 0 << 9999 << true << QStringList{"9999", "var", "var"};
}

void TestTextEditor::setColumnWidth() {
  QFETCH(QString, html);
  QFETCH(int, column);
  QFETCH(int, answer);
  QFETCH(bool, ok);
  QFETCH(QStringList, widths);

  TextEditor editor;
  if (html.isEmpty()) {
    QTextTableFormat format;
    format.setColumnWidthConstraints(QVector<QTextLength>(3, QTextLength(QTextLength::FixedLength, 100)));
    editor.textCursor().insertTable(1, 3, format);
  } else {
    editor.setHtml(html);
  }
  QCOMPARE(tables(editor.document()).size(), 1);
  QTextTable *table = tables(editor.document()).at(0);
  // The column to be changed is the one that holds the caret, so the caret is put into its first
  // row.
  editor.setTextCursor(table->cellAt(0, column).firstCursorPosition());

  // The flag stands for the OK button: false is a cancelled prompt, and the number beside it must
  // then be ignored.
  Prompter::setNextInteger(answer, ok);
  editor.setColumnWidth();
  QCOMPARE(Prompter::prompts().size(), 1);
  QCOMPARE(Prompter::prompts().at(0).kind, Prompter::Kind::Integer);
  QCOMPARE(Prompter::prompts().at(0).title, QStringLiteral("Set Column Width"));
  // The format is read again from the table, since format() returns a copy that later changes do
  // not reach.
  QCOMPARE(describe(table->format().columnWidthConstraints()), widths);
}

void TestTextEditor::columnWidthInputRange_data() {
  QTest::addColumn<int>("typed");
  QTest::addColumn<int>("width");
  QTest::newRow("below the minimum") << 19 << 20;
  QTest::newRow("minimum") << 20 << 20;
  QTest::newRow("maximum") << 9999 << 9999;
  QTest::newRow("above the maximum") << 10000 << 9999;
}

void TestTextEditor::columnWidthInputRange() {
  QFETCH(int, typed);
  QFETCH(int, width);

  TextEditor editor;
  editor.textCursor().insertTable(1, 1, QTextTableFormat());
  editor.setTextCursor(tables(editor.document()).at(0)->cellAt(0, 0).firstCursorPosition());
  QString title;
  // The real input dialog is needed here, because the range sits in its spin box: 19 typed becomes
  // 20, and 10000 becomes 9999.
  const bool ran = withModalDialog<QInputDialog>([&] { editor.setColumnWidth(); },
                                                 [&](QInputDialog &input) {
                                                   // Copied while the dialog is open, to be compared
                                                   // after it has closed.
                                                   title = input.windowTitle();
                                                   input.setIntValue(typed);
                                                   input.accept();
                                                 });
  QVERIFY(ran);
  QCOMPARE(title, QStringLiteral("Set Column Width"));
  QCOMPARE(describe(tables(editor.document()).at(0)->format().columnWidthConstraints()),
           QStringList{QString::number(width)});
}

void TestTextEditor::setColumnWidthOutsideATableAsksNothing() {
  TextEditor editor;
  editor.setPlainText(QStringLiteral("before"));
  QTextCursor cursor = editor.textCursor();
  cursor.movePosition(QTextCursor::End);
  cursor.insertTable(1, 2, QTextTableFormat());
  cursor.movePosition(QTextCursor::End);  // after the table
  // Position 0 is in the paragraph before the table and the other one behind it, so both sides are
  // tried.
  for (int position : {0, cursor.position()}) {
    QTextCursor outside(editor.document());
    outside.setPosition(position);
    editor.setTextCursor(outside);
    QVERIFY(editor.textCursor().currentTable() == nullptr);
    // An answer is queued although none should be asked for. Were it taken, the width of 300 would
    // show in the last check.
    Prompter::setNextInteger(300);
    editor.setColumnWidth();
    QVERIFY(Prompter::prompts().isEmpty());
    Prompter::setScripted(true);  // drops the answer nobody took
  }
  QVERIFY(tables(editor.document()).at(0)->format().columnWidthConstraints().isEmpty());
}

// --- panes -------------------------------------------------------------------------------

void TestTextEditor::showPaneAndResetPane() {
  TextEditor editor;
  editor.setPlainText(QStringLiteral("first line\nsecond line\nthird line"));
  // Moves the caret away from the start, or the return to position 0 further down would prove
  // nothing.
  editor.moveCursor(QTextCursor::End);
  // Calls the slot by name. invokeMethod() gives false when there is no such slot, so the check
  // covers the name as well.
  QVERIFY(QMetaObject::invokeMethod(&editor, "hidePane"));
  QVERIFY(editor.isHidden());

  QVERIFY(QMetaObject::invokeMethod(&editor, "showPane"));
  QVERIFY(editor.isVisible());
  QCOMPARE(editor.textCursor().position(), 0);
  QVERIFY(!editor.textCursor().hasSelection());

  // Leaves a step to undo, so that the empty undo history after resetPane() means something.
  editor.textCursor().insertText(QStringLiteral("typed "));
  QVERIFY(editor.document()->isUndoAvailable());
  QVERIFY(QMetaObject::invokeMethod(&editor, "resetPane"));
  QVERIFY(editor.document()->isEmpty());
  QVERIFY(!editor.document()->isUndoAvailable());
  QVERIFY(!editor.document()->isRedoAvailable());
}

void TestTextEditor::replaceRunsTheReplaceDialogOnTheEditor() {
  TextEditor editor;
  bool ran = false;
  Prompter::setNextDialog([&](QDialog &dialog) {
    // The dialog has to be the replace dialog and a child of this editor; the last check then
    // shows that it does not stay behind as one.
    ran = qobject_cast<ReplaceDialog *>(&dialog) != nullptr && dialog.parent() == &editor;
    return int(QDialog::Rejected);
  });
  editor.replaceText();
  QVERIFY(ran);
  QVERIFY(editor.findChildren<QDialog *>().isEmpty());
}

void TestTextEditor::replacementTakesPastesUnderThePasteRight_data() {
  QTest::addColumn<QString>("way");  // how outside text is put into "Replace with"
  QTest::addColumn<bool>("pasteEnabled");
  QTest::addColumn<QString>("body");  // after typing "k" and Replace All of "-"
  QTest::addColumn<QStringList>("reports");
  // The replacement ends as "xyzk", so "a-b-a" becomes "axyzkbxyzka"; refused, only "k" is left
  // and it becomes "akbka". Two reports come from two pastes of three bytes, though the second
  // overwrites the first.
  QTest::newRow("paste keys, granted") << "keys" << true << "axyzkbxyzka" << QStringList{"paste 3", "paste 3"};
  QTest::newRow("paste keys, refused") << "keys" << false << "akbka" << QStringList{};
  QTest::newRow("menu Paste, granted") << "menu" << true << "axyzkbxyzka" << QStringList{"paste 3"};
  QTest::newRow("menu Paste, refused") << "menu" << false << "akbka" << QStringList{};
  QTest::newRow("drop, granted") << "drop" << true << "axyzkbxyzka" << QStringList{"paste 3"};
  QTest::newRow("drop, refused") << "drop" << false << "akbka" << QStringList{};
}

// What the replacement takes in enters the text with Replace All: from the keyboard always,
// from outside only under the editor's paste right, and then reported as the editor's paste.
void TestTextEditor::replacementTakesPastesUnderThePasteRight() {
  QFETCH(QString, way);
  QFETCH(bool, pasteEnabled);
  QFETCH(QStringList, reports);
  AbstractTextEditorView host;
  // The state of this action is the paste right, which the replace dialog has to respect as well.
  host.pasteAction()->setEnabled(pasteEnabled);
  auto *editor = new TextEditor(&host);
  host.setCentralWidget(editor);
  editor->setPlainText(QStringLiteral("a-b-a"));
  QStringList made;
  // Collects each reported byte count in order, so a missing, repeated or wrongly sized report
  // shows in the comparison.
  connect(editor, &AbstractTextEditor::pasteBytesFromClipboard, this,
          [&](uint n) { made << QStringLiteral("paste %1").arg(n); });
  QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));

  bool ran = false;
  Prompter::setNextDialog([&](QDialog &dialog) {
    auto *field = dialog.findChild<QLineEdit *>(QStringLiteral("replaceWith"));
    if (field == nullptr)
      return int(QDialog::Rejected);
    ran = true;
    if (way == QLatin1String("keys")) {
      // Both paste keys; the second paste replaces the first.
      QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
      field->selectAll();
      QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
    } else if (way == QLatin1String("menu")) {
      // Armed before the event that opens the menu, because it has to act while the menu is up.
      // Closing the menu leaves the field free for the typing that follows.
      QTimer::singleShot(0, field, [&] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (menu == nullptr)
          return;
        // The toolkit's own Paste entry, as the user sees it.
        for (QAction *action : menu->actions())
          if (action->text().startsWith(QLatin1String("&Paste")))
            action->trigger();
        menu->close();
      });
      QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(1, 1), field->mapToGlobal(QPoint(1, 1)));
      QApplication::sendEvent(field, &event);
    } else {
      // The drag is played by sending its events straight to the field. The enter event comes
      // first, as in a real drag, and the data stays alive through both.
      QMimeData data;
      data.setText(QStringLiteral("xyz"));
      QDragEnterEvent enter(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(field, &enter);
      QDropEvent drop(QPoint(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
      QApplication::sendEvent(field, &drop);
    }
    // Puts the caret behind whatever was taken in, so the typed letter comes last: "xyzk" when
    // granted, "k" when refused.
    QTest::keyClick(field, Qt::Key_End);
    QTest::keyClicks(field, QStringLiteral("k"));
    dialog.findChild<QLineEdit *>(QStringLiteral("findWhat"))->setText(QStringLiteral("-"));
    // Called directly while the dialog is still open; the result returned below then merely closes
    // the prompt.
    static_cast<ReplaceDialog &>(dialog).replaceAll();
    return int(QDialog::Rejected);
  });
  editor->replaceText();
  QVERIFY(ran);
  QTEST(editor->toPlainText(), "body");
  QCOMPARE(made, reports);
}

// --- spell check -------------------------------------------------------------------------

void TestTextEditor::spellCheck_data() {
  // Actions at each stop: i Ignore, I Ignore All, c Change, C Change All, a Add to Dictionary;
  // when they run out at a stop, Close ends the walk early.
  QTest::addColumn<QString>("text");
  QTest::addColumn<QString>("actions");
  QTest::addColumn<QStringList>("stops");  // the word shown at each stop, "done" when complete
  QTest::addColumn<QString>("after");
  QTest::addColumn<QStringList>("acceptedAfter");  // words the checker accepts afterwards
  QTest::addColumn<QStringList>("rejectedAfter");

  QTest::newRow("correct document") << "hello world"
                                    << "" << QStringList{"done"} << "hello world" << QStringList() << QStringList();
  QTest::newRow("empty document") << ""
                                  << "" << QStringList{"done"} << "" << QStringList() << QStringList();
  // Neither "x" nor "z" is in the dictionary, so reaching the end without a stop means that words
  // of one letter are passed over.
  QTest::newRow("one-letter words and punctuation")
      << "a b, hello. x ! z"
      << "" << QStringList{"done"} << "a b, hello. x ! z" << QStringList() << QStringList();
  QTest::newRow("only word misspelt") << "helo"
                                      << "c" << QStringList{"helo", "done"} << "hello" << QStringList()
                                      << QStringList{"helo"};
  QTest::newRow("leading spaces and punctuation")
      << "  helo, world."
      << "c" << QStringList{"helo", "done"} << "  hello, world." << QStringList() << QStringList();
  // Ignore lets a single occurrence pass, so the same word stops the walk again further on.
  QTest::newRow("ignore stops again") << "helo world helo"
                                      << "ii" << QStringList{"helo", "helo", "done"} << "helo world helo"
                                      << QStringList() << QStringList{"helo"};
  // Ignore All at the first "zorp" also covers the second, but "Zorp" still stops and takes the
  // second action.
  QTest::newRow("ignore all is case-sensitive")
      << "zorp hello zorp Zorp"
      << "Ii" << QStringList{"zorp", "Zorp", "done"} << "zorp hello zorp Zorp" << QStringList{"zorp"} << QStringList();
  // The first "wrld" is ignored and stays. "helo" is changed, then Change All at the second "wrld"
  // changes that one and the one in the next paragraph, without going back to the first.
  QTest::newRow("change all only forward") << "wrld helo wrld\nwrld"
                                           << "icC" << QStringList{"wrld", "helo", "wrld", "done"}
                                           << "wrld hello world\nworld" << QStringList() << QStringList{"wrld"};
  QTest::newRow("words over paragraphs and a UTF-8 suggestion")
      << "helo\n\nnaive"
      << "ic" << QStringList{"helo", "naive", "done"} << "helo\n\nna\u00efve" << QStringList() << QStringList{"naive"};
  QTest::newRow("add to dictionary") << "zorp hello zorp"
                                     << "a" << QStringList{"zorp", "done"} << "zorp hello zorp" << QStringList{"zorp"}
                                     << QStringList();
  QTest::newRow("no suggestion") << "qqqq"
                                 << "i" << QStringList{"qqqq", "done"} << "qqqq" << QStringList()
                                 << QStringList{"qqqq"};
  // One action for two stops: the walk is closed at "blarg", so "done" is missing, yet the checker
  // keeps accepting "zorp".
  QTest::newRow("closed early keeps ignore-all words")
      << "zorp blarg zorp"
      << "I" << QStringList{"zorp", "blarg"} << "zorp blarg zorp" << QStringList{"zorp"} << QStringList{"blarg"};
}

void TestTextEditor::spellCheck() {
  QFETCH(QString, text);
  QFETCH(QString, actions);
  QFETCH(QStringList, stops);
  QFETCH(QString, after);
  QFETCH(QStringList, acceptedAfter);
  QFETCH(QStringList, rejectedAfter);

  TextEditor editor;
  editor.setPlainText(text);
  editor.moveCursor(QTextCursor::End);
  // The caret waits at the end of the text, where any change of length before it has to move it
  // along.
  const int keptPosition = editor.textCursor().position();

  QStringList seen;
  // Problems are gathered as text and compared after the dialog, since a QVERIFY cannot leave a
  // callback that returns a value.
  QStringList faults;
  bool ran = false;
  Prompter::setNextDialog([&](QDialog &dialog) {
    ran = true;
    QLabel *word = dialog.findChild<QLabel *>();
    QListWidget *suggestions = dialog.findChild<QListWidget *>();
    QPushButton *ignore = button(dialog, QStringLiteral("Ignore"));
    QPushButton *ignoreAll = button(dialog, QStringLiteral("Ignore All"));
    QPushButton *change = button(dialog, QStringLiteral("Change"));
    QPushButton *changeAll = button(dialog, QStringLiteral("Change All"));
    QPushButton *add = button(dialog, QStringLiteral("Add to Dictionary"));
    QPushButton *close = button(dialog, QStringLiteral("Close"));
    if (dialog.windowTitle() != QLatin1String("Spell Checker"))
      faults << QStringLiteral("title %1").arg(dialog.windowTitle());
    int next = 0;
    // Bounds the loop should the walk never finish; the longest row needs four rounds.
    for (int guard = 0; guard < 20; ++guard) {
      const bool hasSuggestion = suggestions->count() > 0;
      if (word->text() == QLatin1String("The spell check is complete.")) {
        seen << QStringLiteral("done");
        for (QPushButton *action : {ignore, ignoreAll, change, changeAll, add}) {
          if (action->isEnabled())
            faults << QStringLiteral("%1 enabled when complete").arg(action->text());
        }
        break;
      }
      seen << word->text();
      // The word shown must also be the one selected in the text, since that is what a change
      // replaces and what the user sees.
      if (editor.textCursor().selectedText() != word->text())
        faults << QStringLiteral("editor selects \"%1\"").arg(editor.textCursor().selectedText());
      if (!ignore->isEnabled() || !ignoreAll->isEnabled() || !add->isEnabled())
        faults << QStringLiteral("actions disabled at %1").arg(word->text());
      // Both change buttons depend on there being a suggestion; without one there is nothing to
      // change to.
      if (change->isEnabled() != hasSuggestion || changeAll->isEnabled() != hasSuggestion)
        faults << QStringLiteral("change state at %1").arg(word->text());
      // The first suggestion is preselected, which lets the rows press Change without choosing
      // from the list.
      if (hasSuggestion && suggestions->currentRow() != 0)
        faults << QStringLiteral("first suggestion not current at %1").arg(word->text());
      // No action left at a stop means that the user closes the dialog early.
      if (next == actions.size()) {
        close->click();
        break;
      }
      switch (actions.at(next++).toLatin1()) {
      case 'i':
        ignore->click();
        break;
      case 'I':
        ignoreAll->click();
        break;
      case 'c':
        change->click();
        break;
      case 'C':
        changeAll->click();
        break;
      case 'a':
        add->click();
        break;
      default:
        faults << QStringLiteral("bad action");
        break;
      }
    }
    return dialog.result();
  });

  editor.checkSpelling();
  QVERIFY(ran);
  QCOMPARE(faults, QStringList());
  QCOMPARE(seen, stops);
  QCOMPARE(editor.toPlainText(), after);
  // The editor's own cursor is put back (following the edits).
  QVERIFY(!editor.textCursor().hasSelection());
  // The caret moves with the difference in length: with "helo" changed to "hello" it goes from 4
  // to 4 + 5 - 4 = 5.
  QCOMPARE(editor.textCursor().position(), keptPosition + after.size() - text.size());

  Hunspell *hunspell = SpellCheckerSingleton::instance()->hunspell();
  for (const QString &word : acceptedAfter)
    QVERIFY2(hunspell->spell(word.toUtf8().toStdString()), qPrintable(word));
  for (const QString &word : rejectedAfter)
    QVERIFY2(!hunspell->spell(word.toUtf8().toStdString()), qPrintable(word));
  // Only Add to Dictionary makes a personal entry. Words taken by Ignore All are accepted by the
  // checker but must not turn up in this list.
  const bool added = actions.contains(QLatin1Char('a'));
  const SpellChecker::Entries &entries = SpellCheckerSingleton::instance()->dictionaryEntries();
  QCOMPARE(entries.size(), std::size_t(added ? 1 : 0));
  if (added)
    QCOMPARE(entries.begin()->word(), stops.at(0).toStdString());
}

void TestTextEditor::spellCheckWithoutCheckerStopsWithoutSuggestions() {
  SpellCheckerSingleton::close();  // no checker loaded: no word is known
  TextEditor editor;
  editor.setPlainText(QStringLiteral("hello world"));
  // The walk starts as the dialog is made, so its first stop can be read without showing it or
  // running an event loop.
  SpellCheckerDialog dialog(&editor, &editor);
  QCOMPARE(dialog.findChild<QLabel *>()->text(), QStringLiteral("hello"));
  QCOMPARE(dialog.findChild<QListWidget *>()->count(), 0);
  QVERIFY(!button(dialog, QStringLiteral("Change"))->isEnabled());
  // Ignore All has no checker to hand the word to here, but the walk still has to go on to the
  // next one.
  button(dialog, QStringLiteral("Ignore All"))->click();
  QCOMPARE(dialog.findChild<QLabel *>()->text(), QStringLiteral("world"));
}

void TestTextEditor::firstSpellCheckUsesTheDictionaryLoadedInBackground() {
  // A dictionary that takes a while to build, started in the background as at start-up and
  // checked against at once: the walk accepts its first and last words.
  const int words = 200000;
  const QString dictionary = m_dictionaryFolder.filePath(QStringLiteral("large.dic"));
  QVERIFY(dictionaryfixture::writeGeneratedDictionary(dictionary, words, "hello\n"));
  // Drops the small dictionary loaded by init(), so that a stop at "helo" comes from the large one
  // alone.
  SpellCheckerSingleton::close();
  SpellChecker *checker = SpellCheckerSingleton::instance();
  checker->setDictionaryPath(dictionary.toStdString());
  checker->setAffixPath(m_affix.toStdString());
  QVERIFY(checker->loadInBackground());

  TextEditor editor;
  // Three words that must be accepted stand before the misspelt one. A dictionary still incomplete
  // at this point would stop the walk at one of them.
  editor.setPlainText(QStringLiteral("%1 hello %2 helo")
                          .arg(QString::fromLatin1(dictionaryfixture::generatedWord(0)),
                               QString::fromLatin1(dictionaryfixture::generatedWord(words - 1))));
  SpellCheckerDialog dialog(&editor, &editor);
  QCOMPARE(dialog.findChild<QLabel *>()->text(), QStringLiteral("helo"));
  // The suggestion comes from the extra "hello" line, so the suggestions too are drawn from the
  // finished dictionary.
  QVERIFY(!dialog.findChild<QListWidget *>()->findItems(QStringLiteral("hello"), Qt::MatchExactly).isEmpty());
}

void TestTextEditor::longCorrectDocumentIsWalkedWithoutRecursion() {
  QString text;
  // Ten words a line make 40000 words. With 256 KiB of stack to spare, a walk that recursed for
  // each would have under seven bytes a call.
  for (int line = 0; line < 4000; ++line)
    text += QStringLiteral("hello world, hello world. hello a world hello world hello\n");
  TextEditor editor;
  editor.setPlainText(text);

  // Made after the text is in place, so that loading it runs under the usual limit, and kept until
  // the dialog has done its walk.
  const StackHeadroom headroom(rlim_t{256} * 1024);
  QVERIFY(headroom.tight());
  SpellCheckerDialog dialog(&editor, &editor);
  QCOMPARE(dialog.findChild<QLabel *>()->text(), QStringLiteral("The spell check is complete."));
}

// The words Change All changes on the walk's way are one edit, laid out once where the walk stops:
// each laid out on its own laid the rest of the text out again, 40 s for 13,000 in a megabyte.
void TestTextEditor::changeAllOverALongTextIsOneEdit() {
  QString text;
  // One misspelling on each line, 13,000 in all, spread over the whole text so that the changes do
  // not sit close together.
  for (int line = 0; line < 13000; ++line)
    text += QStringLiteral("hello helo world hello world hello world hello world hello world\n");
  TextEditor editor;
  editor.resize(640, 480);
  // The editor is sized and shown so that its text really gets laid out, which is the costly part
  // of this test.
  editor.show();
  editor.setPlainText(text);
  SpellCheckerDialog dialog(&editor, &editor);
  QCOMPARE(dialog.findChild<QLabel *>()->text(), QStringLiteral("helo"));
  {
    // The scope holds the click alone, so the time to build the text and open the dialog does not
    // count.
    const Watchdog watchdog("Change All over 13,000 words", 20);
    button(dialog, QStringLiteral("Change All"))->click();
  }
  QCOMPARE(dialog.findChild<QLabel *>()->text(), QStringLiteral("The spell check is complete."));
  QCOMPARE(editor.toPlainText(), QString(text).replace(QLatin1String("helo"), QLatin1String("hello")));
  // The word the user changed, then the rest at once.
  editor.undo();
  // The first undo takes back all the changes but the one the user made, hence one less than
  // 13,000. The trailing space is part of the searched text, as each line has it.
  QCOMPARE(editor.toPlainText().count(QLatin1String("helo ")), 12999);
  // The second step takes back that first word, so the whole change is gone after two.
  editor.undo();
  QCOMPARE(editor.toPlainText(), text);
}

// --- insert-table dialog -----------------------------------------------------------------

void TestTextEditor::insertTableDialogDefaults() {
  InsertTableDialog dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Insert Table"));
  QStringList alignments;
  for (int index = 0; index < dialog.alignmentComboBox()->count(); ++index)
    alignments << dialog.alignmentComboBox()->itemText(index);
  // The order counts as well as the names: the insert-table rows choose alignments by index, 0 for
  // left up to 3 for justified.
  QCOMPARE(alignments, (QStringList{"Left", "Right", "Centered", "Justified"}));
  QCOMPARE(dialog.alignmentComboBox()->currentIndex(), 0);
  QCOMPARE(dialog.cellPaddingSpinBox()->value(), 1);
  QCOMPARE(dialog.cellSpacingSpinBox()->value(), 1);
  QCOMPARE(dialog.rowsSpinBox()->value(), 1);
  QCOMPARE(dialog.columnsSpinBox()->value(), 1);
  QCOMPARE(texts(dialog.columnWidthsListWidget()), QStringList{"100"});
  // Rows and columns never go below one.
  for (QSpinBox *count : {dialog.rowsSpinBox(), dialog.columnsSpinBox()}) {
    // The spin box clamps what it is given, so 0 becomes 1 and 100 becomes 99.
    count->setValue(0);
    QCOMPARE(count->value(), 1);
    count->setValue(100);
    QCOMPARE(count->value(), 99);
  }
}

void TestTextEditor::columnListFollowsColumnCountAndKeepsWidths() {
  InsertTableDialog dialog;
  QListWidget *widths = dialog.columnWidthsListWidget();
  // The three new columns start at 100, the width of the first one.
  dialog.columnsSpinBox()->setValue(4);
  QCOMPARE(texts(widths), (QStringList{"100", "100", "100", "100"}));
  for (int row = 0; row < widths->count(); ++row)
    QVERIFY(widths->item(row)->flags().testFlag(Qt::ItemIsEditable));

  // Opens the cell's editor, a spin box that the list view places in its viewport; that is where
  // the next line looks for it.
  widths->editItem(widths->item(0));
  auto *editor = widths->viewport()->findChild<QSpinBox *>();
  QVERIFY(editor != nullptr);
  editor->setValue(250);
  // Sent by hand, as no key press or loss of focus ends the editing here. It makes the typed value
  // reach the item.
  emit editor->editingFinished();
  QCOMPARE(widths->item(0)->text(), QStringLiteral("250"));

  // Columns are taken away and added at the end, so the 250 in the first one survives both steps
  // and the added one starts at 100.
  dialog.columnsSpinBox()->setValue(2);
  QCOMPARE(texts(widths), (QStringList{"250", "100"}));
  dialog.columnsSpinBox()->setValue(3);
  QCOMPARE(texts(widths), (QStringList{"250", "100", "100"}));
}

void TestTextEditor::columnWidthEditor_data() {
  QTest::addColumn<QString>("before");
  QTest::addColumn<int>("typed");
  QTest::addColumn<int>("shownAtStart");
  QTest::addColumn<QString>("after");
  // The list editor accepts 20 to 1000, a narrower range than the 20 to 9999 of the Set Column
  // Width prompt.
  QTest::newRow("within range") << "100" << 640 << 100 << "640";
  QTest::newRow("below 20") << "100" << 19 << 100 << "20";
  QTest::newRow("above 1000") << "250" << 1001 << 250 << "1000";
}

void TestTextEditor::columnWidthEditor() {
  QFETCH(QString, before);
  QFETCH(int, typed);
  QFETCH(int, shownAtStart);
  QFETCH(QString, after);

  InsertTableDialog dialog;
  QListWidget *widths = dialog.columnWidthsListWidget();
  // The text is set before the editor opens, because the spin box takes its starting value from
  // it.
  widths->item(0)->setText(before);
  widths->editItem(widths->item(0));
  auto *editor = widths->viewport()->findChild<QSpinBox *>();
  QVERIFY(editor != nullptr);
  QCOMPARE(editor->minimum(), 20);
  QCOMPARE(editor->maximum(), 1000);
  QCOMPARE(editor->value(), shownAtStart);
  // The spin box clamps at once, so 19 is already 20 and 1001 already 1000 before the value goes
  // back to the item.
  editor->setValue(typed);
  emit editor->editingFinished();
  QCOMPARE(widths->item(0)->text(), after);
}

QTEST_MAIN(TestTextEditor)
#include "tst_texteditor.moc"
