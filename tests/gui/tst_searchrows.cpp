// The search criteria table, the document and message row editors and their delegates: rows
// come and go with their editors, each editor offers its subjects and predicates and shows
// the text or the date field, and what the user sets reaches the row's four roles.

#include "gui/widgets/abstractsearcheditor.h"
#include "core/clock.h"
#include "editor/documentsearcheditor.h"
#include "editor/documentsearchtableview.h"
#include "editor/messagesearcheditor.h"
#include "editor/messagesearchtableview.h"
#include "editor/searchdelegates.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QtTest>

#include <memory>

namespace {

// Today on the fixed clock (the test runs on UTC).
const QDate Today(2026, 6, 15);

// A message handler is a plain function with no object behind it, so the list lives at file level.
// init() empties it before each test, which lets a test compare the whole list with the warnings
// it expects.
QStringList warnings;
// Set in init() to whatever handler was in place, and put back by cleanup().
QtMessageHandler previousHandler = nullptr;

// Warnings are kept for the tests instead of being printed. Messages of other types go on to the
// earlier handler, or are dropped if there is none.
void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message) {
  if (type == QtWarningMsg)
    warnings << message;
  else if (previousHandler != nullptr)
    previousHandler(type, context, message);
}

// The editor's own widgets, in layout order.
struct EditorParts {
  // These pointers are borrowed: the editor owns the widgets, so they are good only while it
  // lives. One stays null if its widget was not found.
  QComboBox *subject = nullptr;
  QComboBox *predicate = nullptr;
  QLineEdit *text = nullptr;
  QDateEdit *date = nullptr;
};

// A new editor of message criteria, or of document criteria.
std::unique_ptr<AbstractSearchEditor> makeEditor(bool messages) {
  if (messages)
    return std::make_unique<MessageSearchEditor>();
  return std::make_unique<DocumentSearchEditor>();
}

// Finds the widgets by type, among direct children only. A date edit holds a line edit of its own,
// and a recursive search could return that one as the text field.
EditorParts partsOf(QWidget *editor) {
  EditorParts parts;
  const auto boxes = editor->findChildren<QComboBox *>(QString(), Qt::FindDirectChildrenOnly);
  // The two boxes can be told apart only by their order as children: subject first, then
  // predicate. With another number of boxes both pointers stay null.
  if (boxes.size() == 2) {
    parts.subject = boxes.at(0);
    parts.predicate = boxes.at(1);
  }
  parts.text = editor->findChild<QLineEdit *>(QString(), Qt::FindDirectChildrenOnly);
  parts.date = editor->findChild<QDateEdit *>(QString(), Qt::FindDirectChildrenOnly);
  return parts;
}

QStringList itemTexts(const QComboBox *box) {
  QStringList texts;
  for (int i = 0; i < box->count(); ++i)
    texts << box->itemText(i);
  return texts;
}

// Tests for validity, not for content: a stored 0 or empty string counts as a role that was
// written, and only a row nobody has written to gives false.
bool hasAnyRole(const QStandardItemModel *model, int row) {
  const QModelIndex index = model->index(row, 0);
  return index.data(SearchSubjectRole).isValid() || index.data(SearchPredicateRole).isValid() ||
         index.data(SearchTextRole).isValid() || index.data(SearchDateRole).isValid();
}

// The criteria table with access to its protected header slots, as the headers call them.
class Table : public DocumentSearchTableView {
public:
  // Emits the header's signal directly, with no mouse event, so a test can also pass a section
  // that does not exist.
  void clickPlus(int section) { emit horizontalHeader()->sectionClicked(section); }
  void clickMinus(int section) { emit verticalHeader()->sectionClicked(section); }
  // Gives null when the row has no editor or does not exist, because the index or the widget
  // lookup then comes back empty.
  QWidget *editorAt(int row) { return indexWidget(standardItemModel()->index(row, 0)); }
};

}  // namespace

// QtTest calls init() and cleanup() around each test function, and around each row of a
// data-driven one, so no test sees rows or warnings left by another.
class TestSearchRows : public QObject {
  Q_OBJECT

private slots:
  void init();
  void cleanup();

  // The table.
  void newTableHasOneRowWithEditor();
  void plusAppendsRowsWhateverTheSection();
  void minusRemovesThatRow();
  void deletingTheLastRowLeavesEmptyTable();
  void directInsertGetsHeaderAndEditor();
  void messageTableUsesMessageEditor();

  // The editors.
  void newEditorDefaults_data();
  void newEditorDefaults();
  void subjectsListTheirPredicates_data();
  void subjectsListTheirPredicates();
  void setPredicateOutOfListIsIgnored_data();
  void setPredicateOutOfListIsIgnored();
  void setPredicateWithoutSubjectWarns_data();
  void setPredicateWithoutSubjectWarns();
  void setSubjectOutOfRangeWarns_data();
  void setSubjectOutOfRangeWarns();
  void textAndDateSetters();

  // The row's roles.
  void untouchedRowHasNoRoles();
  void textReachesRowOnlyWhenEditingEnds();
  void otherSubjectStoresPredicateZero();
  void predicateAndDateChangesCommit();
  void editorShowsStoredRow();
  void partialRowLeavesEditorAlone();
  void geometryFollowsOption();

private:
  // Built anew in init() with document editors; tests of message criteria make their own editor or
  // table.
  std::unique_ptr<Table> m_table;
};

// The order matters. The handler goes in first, so warnings raised while the table is built are
// collected too, and the clock is fixed before the table makes its first editor, whose date is
// expected to start at Today.
void TestSearchRows::init() {
  warnings.clear();
  previousHandler = qInstallMessageHandler(collectWarnings);
  Clock::setFixedTime(boost::posix_time::ptime(boost::gregorian::date(2026, 6, 15), boost::posix_time::hours(12)));
  m_table = std::make_unique<Table>();
}

// Undoes init() in reverse, so the table is destroyed while the fixed clock and the collecting
// handler are still in place.
void TestSearchRows::cleanup() {
  m_table.reset();
  Clock::setFixedTime(boost::posix_time::not_a_date_time);
  qInstallMessageHandler(previousHandler);
}

void TestSearchRows::newTableHasOneRowWithEditor() {
  QStandardItemModel *model = m_table->standardItemModel();
  QCOMPARE(model->rowCount(), 1);
  QCOMPARE(model->columnCount(), 1);
  QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("+"));
  QCOMPARE(model->headerData(0, Qt::Vertical).toString(), QStringLiteral("-"));
  QVERIFY(qobject_cast<DocumentSearchEditor *>(m_table->editorAt(0)) != nullptr);
  QVERIFY(m_table->horizontalHeader()->stretchLastSection());
  QCOMPARE(m_table->selectionMode(), QAbstractItemView::SingleSelection);
}

// Adding rows must leave existing editors alone: the pointer taken here is compared again after
// the clicks, so a rebuilt editor would fail even if it looked the same.
void TestSearchRows::plusAppendsRowsWhateverTheSection() {
  QWidget *first = m_table->editorAt(0);
  m_table->clickPlus(0);
  // The table has one column, so section 7 does not exist, yet the click must add a row: 1 + 1 + 1
  // = 3.
  m_table->clickPlus(7);
  QStandardItemModel *model = m_table->standardItemModel();
  QCOMPARE(model->rowCount(), 3);
  QCOMPARE(m_table->editorAt(0), first);
  for (int row = 0; row < 3; ++row) {
    QVERIFY(m_table->editorAt(row) != nullptr);
    QCOMPARE(model->headerData(row, Qt::Vertical).toString(), QStringLiteral("-"));
  }
  QVERIFY(m_table->editorAt(1) != m_table->editorAt(2));
}

// Removing the middle one of three rows shows both that the right row goes and that the later row
// keeps its data and its editor while moving up.
void TestSearchRows::minusRemovesThatRow() {
  m_table->clickPlus(0);
  m_table->clickPlus(0);
  QStandardItemModel *model = m_table->standardItemModel();
  // Labels the rows through a role, so that after the removal the remaining ones can be
  // identified: "row 0" and "row 2" must be left.
  for (int row = 0; row < 3; ++row)
    model->setData(model->index(row, 0), QStringLiteral("row %1").arg(row), SearchTextRole);
  QWidget *first = m_table->editorAt(0);
  QWidget *third = m_table->editorAt(2);

  m_table->clickMinus(1);

  QCOMPARE(model->rowCount(), 2);
  QCOMPARE(model->index(0, 0).data(SearchTextRole).toString(), QStringLiteral("row 0"));
  QCOMPARE(model->index(1, 0).data(SearchTextRole).toString(), QStringLiteral("row 2"));
  QCOMPARE(m_table->editorAt(0), first);
  // The same widget that was at row 2 now answers for row 1; it was neither recreated nor left
  // behind.
  QCOMPARE(m_table->editorAt(1), third);
}

void TestSearchRows::deletingTheLastRowLeavesEmptyTable() {
  // A QPointer turns null when its widget is destroyed, so it can be checked safely after the row
  // is gone.
  QPointer<QWidget> editor = m_table->editorAt(0);
  m_table->clickMinus(0);
  QCOMPARE(m_table->standardItemModel()->rowCount(), 0);
  // A deferred delete waits for the event loop, which does not run inside a test function. Sending
  // these events by hand carries it out now; the null receiver means for all objects.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QVERIFY(editor.isNull());

  // Plus must still work from zero rows, and the new row must start without values from the
  // deleted one.
  m_table->clickPlus(0);
  QCOMPARE(m_table->standardItemModel()->rowCount(), 1);
  QVERIFY(m_table->editorAt(0) != nullptr);
  QVERIFY(!hasAnyRole(m_table->standardItemModel(), 0));
}

// Goes past the plus header and inserts into the model itself, in front of the existing row. The
// view must react to the model's change, giving 1 + 2 = 3 rows, each with its label and editor.
void TestSearchRows::directInsertGetsHeaderAndEditor() {
  QStandardItemModel *model = m_table->standardItemModel();
  model->insertRows(0, 2);
  QCOMPARE(model->rowCount(), 3);
  for (int row = 0; row < 3; ++row) {
    QCOMPARE(model->headerData(row, Qt::Vertical).toString(), QStringLiteral("-"));
    QVERIFY(qobject_cast<DocumentSearchEditor *>(m_table->editorAt(row)) != nullptr);
  }
}

void TestSearchRows::messageTableUsesMessageEditor() {
  MessageSearchTableView table;
  QCOMPARE(table.standardItemModel()->rowCount(), 1);
  QVERIFY(qobject_cast<MessageSearchEditor *>(table.indexWidget(table.standardItemModel()->index(0, 0))) != nullptr);
}

void TestSearchRows::newEditorDefaults_data() {
  QTest::addColumn<bool>("messages");
  QTest::addColumn<QString>("subject");
  QTest::addColumn<int>("subjectCount");
  QTest::newRow("document") << false << "DocumentName" << 4;
  QTest::newRow("message") << true << "MessageFrom" << 5;
}

// Checks the state before any input. The index 0 defaults matter because predicate and subject are
// stored in a row as positions in their boxes.
void TestSearchRows::newEditorDefaults() {
  QFETCH(bool, messages);
  QFETCH(QString, subject);
  QFETCH(int, subjectCount);
  const std::unique_ptr<AbstractSearchEditor> editor = makeEditor(messages);
  const EditorParts parts = partsOf(editor.get());
  // Stops the test here if a widget was not found, before the lines below dereference the
  // pointers.
  QVERIFY(parts.subject && parts.predicate && parts.text && parts.date);
  QCOMPARE(parts.subject->count(), subjectCount);
  QCOMPARE(parts.subject->currentText(), subject);
  QCOMPARE(parts.predicate->currentText(), QStringLiteral("Equal"));
  QCOMPARE(editor->subject(), 0);
  QCOMPARE(editor->predicate(), 0);
  QCOMPARE(editor->text(), QString());
  QCOMPARE(editor->date(), Today);
  QCOMPARE(parts.date->maximumDate(), Today);
  // Asks isHidden() because the editor is never shown: isVisible() would be false for both fields
  // and tell nothing.
  QVERIFY(!parts.text->isHidden());
  QVERIFY(parts.date->isHidden());
  QCOMPARE(parts.date->displayFormat(), QStringLiteral("yyyy-MM-dd"));
  QVERIFY(parts.date->calendarPopup());
  // The hint must be wider than the two boxes together, which leaves some room for the text or
  // date field beside them.
  QVERIFY(editor->sizeHint().width() > parts.subject->sizeHint().width() + parts.predicate->sizeHint().width());
  QCOMPARE(editor->sizeHint().height(), parts.subject->sizeHint().height());
  QVERIFY(warnings.isEmpty());
}

// The lists are compared in order, since a predicate is known by its position: 3 means NotLike for
// a text subject but GreaterThan for a date subject.
void TestSearchRows::subjectsListTheirPredicates_data() {
  QTest::addColumn<bool>("messages");
  QTest::addColumn<int>("subject");
  QTest::addColumn<QStringList>("predicates");
  QTest::addColumn<bool>("dateShown");
  const QStringList text{"Equal", "NotEqual", "Like", "NotLike"};
  const QStringList content{"Contains"};
  const QStringList date{"Equal", "NotEqual", "LessThan", "GreaterThan", "LessThanOrEqual", "GreaterThanOrEqual"};
  QTest::newRow("document name") << false << 0 << text << false;
  QTest::newRow("document content") << false << 1 << content << false;
  QTest::newRow("document created") << false << 2 << date << true;
  QTest::newRow("document modified") << false << 3 << date << true;
  QTest::newRow("message from") << true << 0 << text << false;
  QTest::newRow("message subject") << true << 1 << text << false;
  QTest::newRow("message content") << true << 2 << content << false;
  QTest::newRow("message created") << true << 3 << date << true;
  QTest::newRow("message modified") << true << 4 << date << true;
}

void TestSearchRows::subjectsListTheirPredicates() {
  QFETCH(bool, messages);
  QFETCH(int, subject);
  QFETCH(QStringList, predicates);
  QFETCH(bool, dateShown);
  const std::unique_ptr<AbstractSearchEditor> editor = makeEditor(messages);
  const EditorParts parts = partsOf(editor.get());
  // Leave predicate 0 first, so that the switch must reset it.
  parts.subject->setCurrentIndex(subject == 0 ? 2 : 0);
  editor->setPredicate(1);
  // For example, the "document created" row starts at subject 0 with predicate 1 and moves to
  // subject 2. Index 1 exists in the new list as well, so only a real reset gives the 0 expected
  // below.
  parts.subject->setCurrentIndex(subject);
  QCOMPARE(editor->subject(), subject);
  QCOMPARE(itemTexts(parts.predicate), predicates);
  QCOMPARE(editor->predicate(), 0);
  QCOMPARE(parts.date->isHidden(), !dateShown);
  QCOMPARE(parts.text->isHidden(), dateShown);
}

// Takes the edges of each list. Text subjects have four predicates, so 3 is the last accepted and
// 4 is refused; the content subject has one, so 1 is already outside; date subjects have six, so 5
// passes and 6 does not. A refused value leaves the initial 0.
void TestSearchRows::setPredicateOutOfListIsIgnored_data() {
  QTest::addColumn<int>("subject");
  QTest::addColumn<int>("predicate");
  QTest::addColumn<int>("expected");
  QTest::newRow("name 4") << 0 << 4 << 0;
  QTest::newRow("name -1") << 0 << -1 << 0;
  QTest::newRow("name 3") << 0 << 3 << 3;
  QTest::newRow("content 1") << 1 << 1 << 0;
  QTest::newRow("date 5") << 2 << 5 << 5;
  QTest::newRow("date 6") << 2 << 6 << 0;
}

void TestSearchRows::setPredicateOutOfListIsIgnored() {
  QFETCH(int, subject);
  QFETCH(int, predicate);
  QFETCH(int, expected);
  DocumentSearchEditor editor;
  editor.setSubject(subject);
  editor.setPredicate(predicate);
  QCOMPARE(editor.predicate(), expected);
  // An index outside the list is dropped silently, unlike a subject out of range, which must warn.
  QVERIFY(warnings.isEmpty());
}

// The two editors report under different class names, so the expected text depends on which one is
// built.
void TestSearchRows::setPredicateWithoutSubjectWarns_data() {
  QTest::addColumn<bool>("messages");
  QTest::addColumn<QString>("warning");
  QTest::newRow("document") << false << "AbstractSearchEditor::setPredicate(2): invalid index";
  QTest::newRow("message") << true << "MessageSearchEditor::setPredicate(2): invalid index";
}

void TestSearchRows::setPredicateWithoutSubjectWarns() {
  QFETCH(bool, messages);
  QFETCH(QString, warning);
  const std::unique_ptr<AbstractSearchEditor> editor = makeEditor(messages);
  const EditorParts parts = partsOf(editor.get());
  // Without subjects the editor has no valid current subject.
  parts.subject->clear();
  // Emptying the box changes its current index to -1, and whatever that sets off might warn as
  // well. Clearing the list here leaves only what setPredicate(2) reports.
  warnings.clear();
  editor->setPredicate(2);
  QCOMPARE(warnings, QStringList{warning});
}

// Tries the first index past the end, 4 for the four document subjects and 5 for the five message
// subjects, and also -1.
void TestSearchRows::setSubjectOutOfRangeWarns_data() {
  QTest::addColumn<bool>("messages");
  QTest::addColumn<int>("subject");
  QTest::addColumn<QString>("warning");
  QTest::newRow("document 4") << false << 4 << "DocumentSearchEditor::setSubject(4): invalid index";
  QTest::newRow("document -1") << false << -1 << "DocumentSearchEditor::setSubject(-1): invalid index";
  QTest::newRow("message 5") << true << 5 << "MessageSearchEditor::setSubject(5): invalid index";
}

void TestSearchRows::setSubjectOutOfRangeWarns() {
  QFETCH(bool, messages);
  QFETCH(int, subject);
  QFETCH(QString, warning);
  const std::unique_ptr<AbstractSearchEditor> editor = makeEditor(messages);
  // Starts from subject 1, so that a refused call which keeps the subject can be told from one
  // that falls back to 0.
  editor->setSubject(1);
  editor->setSubject(subject);
  QCOMPARE(editor->subject(), 1);
  // Comparing the whole list also proves that the valid setSubject(1) gave no warning.
  QCOMPARE(warnings, QStringList{warning});
}

void TestSearchRows::textAndDateSetters() {
  DocumentSearchEditor editor;
  // Counts commit requests: setting the text from code must not send one.
  QSignalSpy commits(&editor, &AbstractSearchEditor::commitData);
  editor.setText(QStringLiteral("  Plan \t"));
  // The blanks and the tab around the word are gone both from the value returned and from the
  // field itself.
  QCOMPARE(editor.text(), QStringLiteral("Plan"));
  QCOMPARE(partsOf(&editor).text->text(), QStringLiteral("Plan"));
  QCOMPARE(commits.count(), 0);

  const QDate past(2019, 3, 5);
  editor.setDate(past);
  QCOMPARE(editor.date(), past);

  // An invalid date is refused with a warning, and the earlier 2019-03-05 stays.
  editor.setDate(QDate());
  QCOMPARE(editor.date(), past);
  QCOMPARE(warnings, QStringList{QStringLiteral("AbstractSearchEditor::setDate(): invalid date")});

  // No date after today can be entered.
  editor.setDate(Today.addDays(3));
  // Asked for 18 June, the field stops at its maximum, 15 June.
  QCOMPARE(editor.date(), Today);
}

void TestSearchRows::untouchedRowHasNoRoles() {
  m_table->clickPlus(0);
  QVERIFY(!hasAnyRole(m_table->standardItemModel(), 0));
  QVERIFY(!hasAnyRole(m_table->standardItemModel(), 1));
}

void TestSearchRows::textReachesRowOnlyWhenEditingEnds() {
  QStandardItemModel *model = m_table->standardItemModel();
  const EditorParts parts = partsOf(m_table->editorAt(0));
  const QModelIndex index = model->index(0, 0);

  // Key clicks change the field without ending the edit, so the row must still have no text.
  QTest::keyClicks(parts.text, QStringLiteral("  budget "));
  QVERIFY(!index.data(SearchTextRole).isValid());

  // Return makes the line edit emit editingFinished, the point at which the row is written.
  QTest::keyClick(parts.text, Qt::Key_Return);
  QCOMPARE(index.data(SearchSubjectRole).toInt(), 0);
  QCOMPARE(index.data(SearchPredicateRole).toInt(), 0);
  QCOMPARE(index.data(SearchTextRole).toString(), QStringLiteral("budget"));
  // One commit fills all four roles, so the row also gets the date, although that field is hidden
  // and was not touched.
  QCOMPARE(index.data(SearchDateRole).toDate(), Today);

  // The field now shows the row's trimmed text; typing more writes nothing until it is left.
  QCOMPARE(parts.text->text(), QStringLiteral("budget"));
  QTest::keyClicks(parts.text, QStringLiteral("2"));
  QCOMPARE(index.data(SearchTextRole).toString(), QStringLiteral("budget"));
  // Emitted by hand to stand for leaving the field; the row then takes the whole text, "budget"
  // plus "2".
  emit parts.text->editingFinished();
  QCOMPARE(index.data(SearchTextRole).toString(), QStringLiteral("budget2"));
}

void TestSearchRows::otherSubjectStoresPredicateZero() {
  QStandardItemModel *model = m_table->standardItemModel();
  const EditorParts parts = partsOf(m_table->editorAt(0));
  const QModelIndex index = model->index(0, 0);
  parts.text->setText(QStringLiteral("Report%"));
  // setText() does not emit editingFinished, so the signal is sent by hand to commit the text.
  emit parts.text->editingFinished();
  // The date field is hidden for subject 0, but a date set in it must still reach the row and
  // outlast the change of subject.
  parts.date->setDate(QDate(2020, 2, 29));
  parts.predicate->setCurrentIndex(3);
  QCOMPARE(index.data(SearchPredicateRole).toInt(), 3);

  // Predicate 3 is valid in both lists, as NotLike before and GreaterThan after. Were it kept, the
  // criterion would silently change its meaning, so the row must hold 0.
  parts.subject->setCurrentIndex(3);

  QCOMPARE(index.data(SearchSubjectRole).toInt(), 3);
  QCOMPARE(index.data(SearchPredicateRole).toInt(), 0);
  QCOMPARE(index.data(SearchTextRole).toString(), QStringLiteral("Report%"));
  QCOMPARE(index.data(SearchDateRole).toDate(), QDate(2020, 2, 29));
  QCOMPARE(parts.predicate->count(), 6);
  QCOMPARE(parts.predicate->currentIndex(), 0);

  // And back: the text was kept while hidden.
  parts.subject->setCurrentIndex(0);
  QCOMPARE(index.data(SearchSubjectRole).toInt(), 0);
  QCOMPARE(index.data(SearchPredicateRole).toInt(), 0);
  QCOMPARE(parts.text->text(), QStringLiteral("Report%"));
}

void TestSearchRows::predicateAndDateChangesCommit() {
  QStandardItemModel *model = m_table->standardItemModel();
  const EditorParts parts = partsOf(m_table->editorAt(0));
  const QModelIndex index = model->index(0, 0);
  parts.subject->setCurrentIndex(2);
  // Index 4 exists only for date subjects, so the subject has to be switched first.
  parts.predicate->setCurrentIndex(4);
  QCOMPARE(index.data(SearchSubjectRole).toInt(), 2);
  QCOMPARE(index.data(SearchPredicateRole).toInt(), 4);
  parts.date->setDate(QDate(2019, 3, 5));
  QCOMPARE(index.data(SearchDateRole).toDate(), QDate(2019, 3, 5));
  // A new date commits the whole row again, and this must not disturb the predicate chosen before.
  QCOMPARE(index.data(SearchPredicateRole).toInt(), 4);
  QCOMPARE(index.data(SearchTextRole).toString(), QString());
}

void TestSearchRows::editorShowsStoredRow() {
  QStandardItemModel *model = m_table->standardItemModel();
  const QModelIndex index = model->index(0, 0);
  auto *editor = qobject_cast<AbstractSearchEditor *>(m_table->editorAt(0));
  QVERIFY(editor != nullptr);
  model->setData(index, 3, SearchSubjectRole);
  model->setData(index, 5, SearchPredicateRole);
  model->setData(index, QStringLiteral("x"), SearchTextRole);
  model->setData(index, QDate(2018, 1, 2), SearchDateRole);
  // The subject has to be applied before the predicate: subject 0 has only four predicates and
  // would ignore 5. As a change of subject also resets the predicate to 0, the stored 5 must
  // survive the loading, both in the editor and in the row.
  m_table->itemDelegateForColumn(0)->setEditorData(editor, index);
  QCOMPARE(editor->subject(), 3);
  QCOMPARE(editor->predicate(), 5);
  QCOMPARE(editor->text(), QStringLiteral("x"));
  QCOMPARE(editor->date(), QDate(2018, 1, 2));
  // What the editor committed on the way agrees with the row.
  QCOMPARE(index.data(SearchSubjectRole).toInt(), 3);
  QCOMPARE(index.data(SearchPredicateRole).toInt(), 5);
  QCOMPARE(index.data(SearchTextRole).toString(), QStringLiteral("x"));
  QCOMPARE(index.data(SearchDateRole).toDate(), QDate(2018, 1, 2));
}

// Uses a separate model and a delegate without a view, so that nothing but the two explicit calls
// moves data.
void TestSearchRows::partialRowLeavesEditorAlone() {
  QStandardItemModel model(1, 1);
  const QModelIndex index = model.index(0, 0);
  // Three roles are set and the date is left out. Each value differs from the editor's default, so
  // applying even one of them would show in the checks below.
  model.setData(index, 2, SearchSubjectRole);
  model.setData(index, 3, SearchPredicateRole);
  model.setData(index, QStringLiteral("kept out"), SearchTextRole);
  DocumentSearchEditor editor;
  DocumentSearchDelegate delegate;
  delegate.setEditorData(&editor, index);
  QCOMPARE(editor.subject(), 0);
  QCOMPARE(editor.predicate(), 0);
  QCOMPARE(editor.text(), QString());

  // The delegate writes all four, whatever the subject.
  delegate.setModelData(&editor, &model, index);
  QCOMPARE(index.data(SearchSubjectRole).toInt(), 0);
  QCOMPARE(index.data(SearchPredicateRole).toInt(), 0);
  QCOMPARE(index.data(SearchTextRole).toString(), QString());
  QCOMPARE(index.data(SearchDateRole).toDate(), Today);
}

void TestSearchRows::geometryFollowsOption() {
  DocumentSearchDelegate delegate;
  QWidget parent;
  QStyleOptionViewItem option;
  option.rect = QRect(3, 4, 500, 30);
  // The editor has a parent and a unique_ptr as well. Being declared after the parent it is
  // destroyed first and leaves the parent's child list, so it is not deleted twice.
  std::unique_ptr<QWidget> editor(delegate.createEditor(&parent, option, QModelIndex()));
  QVERIFY(qobject_cast<DocumentSearchEditor *>(editor.get()) != nullptr);
  QCOMPARE(editor->parentWidget(), &parent);
  delegate.updateEditorGeometry(editor.get(), option, QModelIndex());
  QCOMPARE(editor->geometry(), option.rect);
  QSignalSpy commits(&delegate, &QAbstractItemDelegate::commitData);
  // A view listens to its delegate and not to the editor, so the editor's commit must come out as
  // the delegate's own signal, once, carrying the same widget.
  emit qobject_cast<AbstractSearchEditor *>(editor.get())->commitData(editor.get());
  QCOMPARE(commits.count(), 1);
  QCOMPARE(commits.at(0).at(0).value<QWidget *>(), editor.get());
}

// The tests create widgets, which need the application object this macro's main() sets up. The moc
// file is included after it because the Q_OBJECT class is defined in this source file and not in a
// header.
QTEST_MAIN(TestSearchRows)
#include "tst_searchrows.moc"
