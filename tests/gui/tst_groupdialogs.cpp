// The two group dialogs: what the fields return, how each dialog ends, and what the editor
// shows from its setters.

#include "gui/dialog/creategroupdialog.h"
#include "gui/dialog/editgroupdialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>

// QTest runs the private slots in the order they are declared, initTestCase() ahead of all tests,
// and calls a slot ending in _data first to fill the rows for the slot it is named after.
class TestGroupDialogs : public QObject {
  Q_OBJECT

private slots:
  void initTestCase();

  void texts();
  void trimming_data();
  void trimming();
  void endings_data();
  void endings();
  void editorShowsAndTrims();

private:
  // installTranslator() does not take ownership, so the translator is a member and outlives every
  // dialog the tests build.
  QTranslator m_translator;
};

namespace {

// The object names tie these tests to the dialogs: findChild() returns null for a name no child
// carries, and the callers use the result directly, so a renamed field has to be renamed here too.
QLineEdit *nameEdit(QDialog &dialog) { return dialog.findChild<QLineEdit *>(QStringLiteral("groupNameEdit")); }
QLineEdit *descriptionEdit(QDialog &dialog) {
  return dialog.findChild<QLineEdit *>(QStringLiteral("groupDescriptionEdit"));
}

// Runs the dialog modally; the step runs once the dialog is up and must end it.
int runModal(QDialog &dialog, const std::function<void(QDialog &)> &step, bool *ran) {
  *ran = false;
  // exec() blocks, so the step has to be queued before it. A zero timer fires only when an event
  // loop runs, which here is the one exec() starts. The step is copied into the lambda, while
  // `ran` must stay alive until exec() returns. With the dialog as context object, the call is
  // dropped if the dialog is gone.
  QTimer::singleShot(0, &dialog, [&dialog, step, ran] {
    *ran = true;
    step(dialog);
  });
  return dialog.exec();
}

}  // namespace

void TestGroupDialogs::initTestCase() {
  // The English texts compared below need this catalogue in place before a dialog is constructed.
  QVERIFY(m_translator.load(QStringLiteral(":translations/client_en.qm")));
  QCoreApplication::installTranslator(&m_translator);
}

void TestGroupDialogs::texts() {
  CreateGroupDialog create;
  QCOMPARE(create.windowTitle(), QStringLiteral("Create Group"));
  QVERIFY(create.minimumWidth() >= 300);
  QStringList labels;
  for (QLabel *label : create.findChildren<QLabel *>())
    labels << label->text();
  // Sorting makes the comparison independent of the order in which children were created, so the
  // expected lists are alphabetical. The whole list is compared, which means an extra or missing
  // label fails as well.
  labels.sort();
  QCOMPARE(labels, (QStringList{QStringLiteral("Group description:"), QStringLiteral("Group name:")}));
  QStringList buttons;
  for (QPushButton *button : create.findChildren<QPushButton *>())
    buttons << button->text();
  buttons.sort();
  QCOMPARE(buttons, (QStringList{QStringLiteral("Cancel"), QStringLiteral("OK")}));
  QVERIFY(nameEdit(create)->text().isEmpty());
  QVERIFY(descriptionEdit(create)->text().isEmpty());

  EditGroupDialog edit;
  QCOMPARE(edit.windowTitle(), QStringLiteral("Edit Group"));
  QVERIFY(!edit.windowIcon().isNull());
}

void TestGroupDialogs::trimming_data() {
  QTest::addColumn<QString>("typed");
  QTest::addColumn<QString>("expected");
  QTest::newRow("plain") << "Team"
                         << "Team";
  // Two spaces in front and a space and a tab behind are removed; the single space inside the name
  // is not.
  QTest::newRow("spaces around") << "  Team A \t"
                                 << "Team A";
  QTest::newRow("inner spaces stay") << " Team   A "
                                     << "Team   A";
  QTest::newRow("spaces only") << "   "
                               << "";
  QTest::newRow("empty") << ""
                         << "";
}

void TestGroupDialogs::trimming() {
  QFETCH(QString, typed);
  QFETCH(QString, expected);
  CreateGroupDialog dialog;
  // Both fields get the same text, so one expected value holds both getters to the same trimming
  // rule.
  nameEdit(dialog)->setText(typed);
  descriptionEdit(dialog)->setText(typed);
  QCOMPARE(dialog.groupName(), expected);
  QCOMPARE(dialog.groupDescription(), expected);
}

void TestGroupDialogs::endings_data() {
  QTest::addColumn<QString>("how");
  QTest::addColumn<int>("result");
  // Empty fields do not keep OK from accepting: the dialog itself does not insist on a name.
  QTest::newRow("ok with empty fields") << "ok" << int(QDialog::Accepted);
  QTest::newRow("cancel") << "cancel" << int(QDialog::Rejected);
  QTest::newRow("escape") << "escape" << int(QDialog::Rejected);
  QTest::newRow("close") << "close" << int(QDialog::Rejected);
}

void TestGroupDialogs::endings() {
  QFETCH(QString, how);
  QFETCH(int, result);
  CreateGroupDialog dialog;
  bool ran = false;
  const int ended = runModal(
      dialog,
      [how](QDialog &shown) {
        // The button names must match the dialog's object names. A value other than the first
        // three, here "close", falls through to close(), the way a window is closed from outside
        // its buttons.
        if (how == QLatin1String("ok"))
          shown.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
        else if (how == QLatin1String("cancel"))
          shown.findChild<QPushButton *>(QStringLiteral("cancelButton"))->click();
        else if (how == QLatin1String("escape"))
          QTest::keyClick(&shown, Qt::Key_Escape);
        else
          shown.close();
      },
      &ran);
  // Tells a dialog ended by the step from one that returned before the step had run.
  QVERIFY(ran);
  QCOMPARE(ended, result);
  // The dialog is a local that exec() only hides on return, so its getters still answer. QCOMPARE
  // treats a null and an empty QString as equal.
  if (result == QDialog::Accepted) {
    QCOMPARE(dialog.groupName(), QString());
    QCOMPARE(dialog.groupDescription(), QString());
  }
}

void TestGroupDialogs::editorShowsAndTrims() {
  EditGroupDialog dialog;
  dialog.setGroupName(QStringLiteral(" Team "));
  dialog.setGroupDescription(QStringLiteral("The people I work with "));
  // The setters store the text untouched and trimming happens on reading: the field shows " Team "
  // with its spaces while groupName() returns "Team".
  QCOMPARE(nameEdit(dialog)->text(), QStringLiteral(" Team "));
  QCOMPARE(descriptionEdit(dialog)->text(), QStringLiteral("The people I work with "));
  QCOMPARE(dialog.groupName(), QStringLiteral("Team"));
  QCOMPARE(dialog.groupDescription(), QStringLiteral("The people I work with"));

  // What the user types replaces what the setters put in.
  bool ran = false;
  const int ended = runModal(
      dialog,
      [](QDialog &shown) {
        nameEdit(shown)->setText(QStringLiteral("  Crew"));
        shown.findChild<QPushButton *>(QStringLiteral("okButton"))->click();
      },
      &ran);
  QVERIFY(ran);
  QCOMPARE(ended, int(QDialog::Accepted));
  // "  Crew" took the place of " Team " in the field, and the getter trims the new text just as it
  // did the old.
  QCOMPARE(dialog.groupName(), QStringLiteral("Crew"));
}

QTEST_MAIN(TestGroupDialogs)
#include "tst_groupdialogs.moc"
