// The document editor's options: the Options action with its dialog and the question whether to
// apply them, the re-placing of bars and docks when they change, and the options dialog itself
// (its defaults, Reset, and a stored area that names no side).

#include "documenteditortestsupport.h"

#include "dialog/documenteditoroptionsdialog.h"
#include "gui/lib/prompter.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QtTest>

using namespace editortest;

// Drives editor windows and the options dialog, with QSettings keys under DocumentEditor/Options
// as the state they share. The window tests script the dialog and the answer through Prompter, or
// write keys directly, and then check what was sent and where the bars stand. The dialog tests
// reach the widgets by position through DialogGroups and compare the stored keys with
// storedOptions around a button click. Scripted results must be set before the action is
// triggered, and keys before the dialog is built or the change event delivered.
class TestDocumentEditorOptions : public DocumentEditorTest {
  Q_OBJECT

private slots:
  void optionsQuestion_data();
  void optionsQuestion();
  void optionsChangedReplacesBars();
  void optionsDialogDefaults();
  void optionsDialogReset_data();
  void optionsDialogReset();
  void optionsDialogBadArea();
};

// --- options -------------------------------------------------------------------------------------

void TestDocumentEditorOptions::optionsQuestion_data() {
  QTest::addColumn<int>("dialogResult");
  QTest::addColumn<int>("answer");
  QTest::addColumn<bool>("asked");
  QTest::addColumn<bool>("sent");

  QTest::newRow("saved and applied") << int(QDialog::Accepted) << int(QMessageBox::Yes) << true << true;
  QTest::newRow("saved, not applied") << int(QDialog::Accepted) << int(QMessageBox::No) << true << false;
  // The answer is Yes although no question is expected, so a cancelled dialog that still led to
  // the question would also show up as a sent request.
  QTest::newRow("cancelled") << int(QDialog::Rejected) << int(QMessageBox::Yes) << false << false;
}

void TestDocumentEditorOptions::optionsQuestion() {
  QFETCH(int, dialogResult);
  QFETCH(int, answer);
  QFETCH(bool, asked);
  QFETCH(bool, sent);

  EditorWindow *window = newWindow(makeDocument(Me, All));
  bool ran = false;
  // The returned value becomes the dialog's result. The capture of ran by reference is sound
  // because the callback runs within trigger(), while the local still lives; ran stays false if no
  // dialog opens or it is of another type.
  Prompter::setNextDialog([&ran, dialogResult](QDialog &dialog) {
    ran = qobject_cast<DocumentEditorOptionsDialog *>(&dialog) != nullptr;
    return dialogResult;
  });
  Prompter::setNextAnswer(QMessageBox::StandardButton(answer));
  window->options()->trigger();
  QVERIFY(ran);

  QList<Prompter::Prompt> questions;
  // The recorded prompts carry a kind, so only questions are counted and other kinds cannot upset
  // the expected number.
  for (const Prompter::Prompt &prompt : Prompter::prompts())
    if (prompt.kind == Prompter::Kind::Question)
      questions << prompt;
  QCOMPARE(questions.size(), asked ? 1 : 0);
  if (asked) {
    QCOMPARE(questions.at(0).title, window->windowTitle());
    QCOMPARE(questions.at(0).text, QStringLiteral("You have successfully updated the options. Do you want to apply "
                                                  "the updated options immediately?"));
  }
  QCOMPARE(m_sent.size(), std::size_t(sent ? 1 : 0));
  if (sent) {
    QCOMPARE(m_sent[0].major, common::ChangeDocumentEditorOptions);
    // The event carries no options of its own; a receiving window takes the new values from
    // QSettings, as optionsChangedReplacesBars relies on.
    QVERIFY(m_sent[0].request.empty());
  }
}

void TestDocumentEditorOptions::optionsChangedReplacesBars() {
  EditorWindow *mine = newWindow(makeDocument(Me, All));
  Document other = makeDocument(Someone, All);
  // A different id keeps the second window's document distinct from the first one's.
  other.set_document_id(DocumentId + 1);
  EditorWindow *theirs = newWindow(other);
  for (EditorWindow *window : {mine, theirs}) {
    window->show();
    // The starting state is pinned down so that a later difference can only come from the stored
    // options and the event.
    QCOMPARE(window->toolBarArea(window->formattingBar()), Qt::TopToolBarArea);
    QVERIFY(window->iconBar()->isHidden());
  }
  // Shown beforehand so that finding it hidden after the event proves that the change hides it.
  mine->revisionDock()->show();

  QSettings settings;
  // 8 is the value of Qt::BottomToolBarArea, while 3 below is left (1) and right (2) combined and
  // so matches no single side.
  settings.setValue(QStringLiteral("DocumentEditor/Options/FormattingToolBarArea"), 8);
  settings.setValue(QStringLiteral("DocumentEditor/Options/IconToolBarDisplay"), true);
  settings.setValue(QStringLiteral("DocumentEditor/Options/StandardToolBarArea"), 3);
  settings.sync();
  for (EditorWindow *window : {mine, theirs})
    window->receiveEvent(common::DocumentEditorOptionsChanged);

  QCOMPARE(mine->toolBarArea(mine->formattingBar()), Qt::BottomToolBarArea);
  QVERIFY(!mine->iconBar()->isHidden());
  // An area that names no side takes the bar out of the window.
  QVERIFY(mine->standardBar()->isHidden());
  QVERIFY(mine->revisionDock()->isHidden());
  // Only the windows of the user's own documents follow the options.
  QCOMPARE(theirs->toolBarArea(theirs->formattingBar()), Qt::TopToolBarArea);
  QVERIFY(theirs->iconBar()->isHidden());
  QVERIFY(!theirs->standardBar()->isHidden());
  // Clock ticks and other events do not touch the bars.
  theirs->receiveEvent(common::Evcode(12345));
  QCOMPARE(theirs->toolBarArea(theirs->formattingBar()), Qt::TopToolBarArea);
}

// --- options dialog ------------------------------------------------------------------------------

namespace {

// Finds the dialog's widgets by position, so reordering groups or buttons in the dialog breaks
// these indexes. The groups follow the standard, formatting and icon bars, then the attachments
// dock and the revision dock. The pointers belong to the dialog, so the helper must not outlive
// it.
struct DialogGroups {
  explicit DialogGroups(QDialog &dialog) {
    boxes = dialog.findChildren<QGroupBox *>();
    buttons = dialog.findChild<QDialogButtonBox *>();
  }
  // Index 0 to 3 means left, right, top, bottom, stored as 1, 2, 4, 8: index 2 in group 0
  // corresponds to a StandardToolBarArea of 4.
  QRadioButton *radio(int group, int index) const { return boxes.at(group)->findChildren<QRadioButton *>().at(index); }
  // In the bar groups, index 0 is the display flag and index 1 the break flag.
  QCheckBox *check(int group, int index) const { return boxes.at(group)->findChildren<QCheckBox *>().at(index); }
  QList<QGroupBox *> boxes;
  QDialogButtonBox *buttons;
};

// The twelve stored values in a fixed order, "-" for a missing key.
QStringList storedOptions() {
  QSettings settings;
  QStringList out;
  for (const char *key :
       {"StandardToolBarDisplay", "FormattingToolBarDisplay", "IconToolBarDisplay", "UrlAttachmentsDockWidgetDisplay",
        "StandardToolBarArea", "FormattingToolBarArea", "IconToolBarArea", "UrlAttachmentsDockWidgetArea",
        "RevisionHistoryDockWidgetArea", "StandardToolBarBreak", "FormattingToolBarBreak", "IconToolBarBreak"}) {
    const QString name = QStringLiteral("DocumentEditor/Options/") + QLatin1String(key);
    // Comparing as text keeps a missing key ("-") apart from a stored "false", which a plain
    // toBool() would merge.
    out << (settings.contains(name) ? settings.value(name).toString() : QStringLiteral("-"));
  }
  return out;
}

// Must keep the key order of storedOptions: four display flags, five areas, three breaks. The
// areas 4, 4, 4, 8, 1 read top, top, top, bottom, left.
const QStringList DefaultOptions = {QStringLiteral("true"),  QStringLiteral("true"), QStringLiteral("false"),
                                    QStringLiteral("false"), QStringLiteral("4"),    QStringLiteral("4"),
                                    QStringLiteral("4"),     QStringLiteral("8"),    QStringLiteral("1"),
                                    QStringLiteral("false"), QStringLiteral("true"), QStringLiteral("false")};

}  // namespace

void TestDocumentEditorOptions::optionsDialogDefaults() {
  DocumentEditorOptionsDialog dialog;
  DialogGroups groups(dialog);
  QCOMPARE(groups.boxes.size(), 5);
  QCOMPARE(dialog.windowTitle(), QStringLiteral("Document Editor Options"));
  QVERIFY(groups.check(0, 0)->isChecked());
  QVERIFY(groups.check(1, 0)->isChecked());
  QVERIFY(!groups.check(2, 0)->isChecked());
  QVERIFY(!groups.check(3, 0)->isChecked());
  QVERIFY(groups.radio(0, 2)->isChecked());  // top
  QVERIFY(groups.radio(3, 3)->isChecked());  // bottom
  QVERIFY(groups.radio(4, 0)->isChecked());  // left
  QVERIFY(!groups.check(0, 1)->isChecked());
  QVERIFY(groups.check(1, 1)->isChecked());
  // Opening the dialog writes nothing; this also needs a store that starts out empty.
  for (const QString &value : storedOptions())
    QCOMPARE(value, QStringLiteral("-"));

  groups.buttons->button(QDialogButtonBox::Save)->click();
  QCOMPARE(dialog.result(), int(QDialog::Accepted));
  // Save writes all twelve keys, even though no widget was changed.
  QCOMPARE(storedOptions(), DefaultOptions);
}

void TestDocumentEditorOptions::optionsDialogReset_data() {
  QTest::addColumn<bool>("save");
  QTest::newRow("reset then cancel") << false;
  QTest::newRow("reset then save") << true;
}

void TestDocumentEditorOptions::optionsDialogReset() {
  QFETCH(bool, save);
  QSettings settings;
  settings.setValue(QStringLiteral("DocumentEditor/Options/StandardToolBarDisplay"), false);
  // Both values differ from the defaults, so Reset has something visible to undo; area 2 is right,
  // hence radio index 1 in group 4.
  settings.setValue(QStringLiteral("DocumentEditor/Options/RevisionHistoryDockWidgetArea"), 2);
  settings.sync();
  // Holds "false" first, "2" ninth and "-" for the ten keys never written.
  const QStringList before = storedOptions();

  DocumentEditorOptionsDialog dialog;
  DialogGroups groups(dialog);
  QVERIFY(!groups.check(0, 0)->isChecked());
  QVERIFY(groups.radio(4, 1)->isChecked());
  groups.buttons->button(QDialogButtonBox::Reset)->click();
  QVERIFY(groups.check(0, 0)->isChecked());
  QVERIFY(groups.radio(4, 0)->isChecked());
  // Reset changes only the widgets; the store stays as it was until Save.
  QCOMPARE(storedOptions(), before);
  groups.buttons->button(save ? QDialogButtonBox::Save : QDialogButtonBox::Cancel)->click();
  QCOMPARE(dialog.result(), int(save ? QDialog::Accepted : QDialog::Rejected));
  // After Cancel the ten missing keys must still be missing, not filled in with defaults.
  QCOMPARE(storedOptions(), save ? DefaultOptions : before);
}

void TestDocumentEditorOptions::optionsDialogBadArea() {
  QSettings().setValue(QStringLiteral("DocumentEditor/Options/IconToolBarArea"), 3);
  DocumentEditorOptionsDialog dialog;
  DialogGroups groups(dialog);
  // The dialog falls back to top for an area that names no side, whereas a window given such an
  // area hides the bar.
  QVERIFY(groups.radio(2, 2)->isChecked());
  groups.buttons->button(QDialogButtonBox::Save)->click();
  // Saving replaces the stored 3 with the fallback, 4.
  QCOMPARE(QSettings().value(QStringLiteral("DocumentEditor/Options/IconToolBarArea")).toInt(), 4);
}

// The moc file is included below because the Q_OBJECT class is defined in this source file rather
// than in a header.
QTEST_MAIN(TestDocumentEditorOptions)
#include "tst_documenteditoroptions.moc"
