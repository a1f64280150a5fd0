/*
 * Drives Prompter in both of its modes. In scripted mode the answers are queued first, the calls
 * take them without a user, and the recorded prompts tell what was asked. In unscripted mode a
 * real dialog opens and blocks the test, so a zero-delay timer started beforehand works it from
 * inside the dialog's event loop. Mode, queues and prompts are static state shared by the tests,
 * so a test sets its mode first and cleanup() switches scripting off again.
 */
#include "tests/testsupport/guitestsupport.h"
#include "gui/lib/prompter.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>

// Asks one question carrying the given text; what the user sees is then in the last prompt.
using Asking = std::function<void(const QString &text)>;
// Makes the function type known to the meta-type system, through which addColumn and QFETCH store
// and read a table column.
Q_DECLARE_METATYPE(Asking)

// Asks for a text, number or file name as a caller does, ok telling whether it was given; and
// what the user does in the dialog that opens for it.
using Entering = std::function<QString(bool *ok)>;
using Answering = std::function<void(QDialog *dialog)>;
Q_DECLARE_METATYPE(Entering)
Q_DECLARE_METATYPE(Answering)

class TestPrompter : public QObject {
  Q_OBJECT

private slots:
  void cleanup();

  void scriptedAnswersInOrder();
  void decliningAnswerWhenNothingIsQueued_data();
  void decliningAnswerWhenNothingIsQueued();
  void fileNamesTextsAndIntegers();
  void dialogsRunTheScript();
  void switchingScriptingClearsEverything();
  void unscriptedCallShowsTheBox();
  void unscriptedDialogsGiveWhatWasEntered_data();
  void unscriptedDialogsGiveWhatWasEntered();
  void outsideTextShownAsTyped_data();
  void outsideTextShownAsTyped();
  void catalogueMarkupOnRequest();
  void unscriptedBoxShowsOutsideTextAsTyped();
};

// QtTest runs this after each test function and each data row, also after a failed one. Scripting
// left on would keep the unscripted tests from opening their dialogs.
void TestPrompter::cleanup() { Prompter::setScripted(false); }

// Answers are used first in, first out, whatever the kind of box: the question takes Yes, the
// warning after it takes No.
void TestPrompter::scriptedAnswersInOrder() {
  Prompter::setScripted(true);
  Prompter::setNextAnswer(QMessageBox::Yes);
  Prompter::setNextAnswer(QMessageBox::No);
  QCOMPARE(Prompter::question(nullptr, QStringLiteral("Log Off"), QStringLiteral("Close all windows?")),
           QMessageBox::Yes);
  QCOMPARE(
      Prompter::warning(nullptr, QStringLiteral("Delete"), QStringLiteral("Sure?"), QMessageBox::Yes | QMessageBox::No),
      QMessageBox::No);
  // Prompts are listed oldest first, so index 0 is the question.
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 2);
  QCOMPARE(prompts.at(0).kind, Prompter::Kind::Question);
  QCOMPARE(prompts.at(0).title, QStringLiteral("Log Off"));
  QCOMPARE(prompts.at(0).text, QStringLiteral("Close all windows?"));
  QCOMPARE(prompts.at(1).kind, Prompter::Kind::Warning);
}

// The expected button is the one that declines: No or Cancel where the box has it, and Ok when
// that is the sole button. Buttons are kept as int so that a combination fits in one column.
void TestPrompter::decliningAnswerWhenNothingIsQueued_data() {
  QTest::addColumn<int>("buttons");
  QTest::addColumn<int>("expected");
  QTest::newRow("ok only") << int(QMessageBox::Ok) << int(QMessageBox::Ok);
  QTest::newRow("yes no") << int(QMessageBox::Yes | QMessageBox::No) << int(QMessageBox::No);
  QTest::newRow("ok cancel") << int(QMessageBox::Ok | QMessageBox::Cancel) << int(QMessageBox::Cancel);
}

void TestPrompter::decliningAnswerWhenNothingIsQueued() {
  QFETCH(int, buttons);
  Prompter::setScripted(true);
  const QMessageBox::StandardButton answer =
      Prompter::information(nullptr, QString(), QString(), QMessageBox::StandardButtons(buttons));
  QTEST(int(answer), "expected");
}

// File names, texts and integers are queued separately, so they may all be set up front. One value
// is queued of each, and the second call of each kind therefore finds nothing and counts as
// cancelled.
void TestPrompter::fileNamesTextsAndIntegers() {
  Prompter::setScripted(true);
  Prompter::setNextFileName(QStringLiteral("/tmp/report.pdf"));
  Prompter::setNextText(QStringLiteral("Projects"));
  Prompter::setNextInteger(120);
  QCOMPARE(Prompter::saveFileName(nullptr, QStringLiteral("Export")), QStringLiteral("/tmp/report.pdf"));
  QCOMPARE(Prompter::openFileName(nullptr, QStringLiteral("Picture")), QString());  // cancelled
  bool ok = false;
  QCOMPARE(Prompter::text(nullptr, QStringLiteral("Name"), QStringLiteral("Folder name:"), QLineEdit::Normal, QString(),
                          &ok),
           QStringLiteral("Projects"));
  QVERIFY(ok);
  // A cancelled text gives the empty string, not the "old" passed in, whereas a cancelled integer
  // further down gives back its starting value, 50. The flag is still true from the call before,
  // so the false checked next must have been written by this call.
  QCOMPARE(Prompter::text(nullptr, QStringLiteral("Name"), QString(), QLineEdit::Normal, QStringLiteral("old"), &ok),
           QString());
  QVERIFY(!ok);
  QCOMPARE(Prompter::integer(nullptr, QStringLiteral("Width"), QString(), 50, 1, 500, 1, &ok), 120);
  QVERIFY(ok);
  QCOMPARE(Prompter::integer(nullptr, QStringLiteral("Width"), QString(), 50, 1, 500, 1, &ok), 50);
  QVERIFY(!ok);
  // Two file choosers, two texts and two integers make six: cancelled calls are recorded too.
  QCOMPARE(Prompter::prompts().size(), 6);
  QCOMPARE(Prompter::prompts().at(0).kind, Prompter::Kind::SaveFileName);
  QCOMPARE(Prompter::prompts().at(0).title, QStringLiteral("Export"));
}

void TestPrompter::dialogsRunTheScript() {
  Prompter::setScripted(true);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Logon"));
  auto *name = new QLineEdit(&dialog);
  // The script runs in place of the user and its return value becomes the result of exec(). It may
  // touch the dialog's widgets, as the dialog is alive while it runs.
  Prompter::setNextDialog([name](QDialog &) {
    name->setText(QStringLiteral("anna"));
    return int(QDialog::Accepted);
  });
  QCOMPARE(Prompter::exec(dialog), int(QDialog::Accepted));
  QCOMPARE(name->text(), QStringLiteral("anna"));
  // The script was used up by the first call, so this one is rejected.
  QCOMPARE(Prompter::exec(dialog), int(QDialog::Rejected));
  QCOMPARE(Prompter::prompts().at(0).title, QStringLiteral("Logon"));
}

// Before the second setScripted(true) there is one recorded prompt and an unused Retry. Both must
// go, even though scripting was already on: the list is empty and the question declines with No
// instead of giving Retry.
void TestPrompter::switchingScriptingClearsEverything() {
  Prompter::setScripted(true);
  Prompter::setNextAnswer(QMessageBox::Yes);
  Prompter::information(nullptr, QString(), QString());
  Prompter::setNextAnswer(QMessageBox::Retry);
  Prompter::setScripted(true);
  QVERIFY(Prompter::prompts().isEmpty());
  QCOMPARE(Prompter::question(nullptr, QString(), QString()), QMessageBox::No);
}

void TestPrompter::unscriptedCallShowsTheBox() {
  QVERIFY(!Prompter::isScripted());
  bool shown = false;
  // Has to be started before the question, which does not return until the box is closed. The
  // timer then fires in the box's own event loop.
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr)
      return;
    shown = box->text() == QLatin1String("Really?");
    box->button(QMessageBox::Yes)->click();
  });
  QCOMPARE(Prompter::question(nullptr, QStringLiteral("Title"), QStringLiteral("Really?")), QMessageBox::Yes);
  QVERIFY(shown);
}

// Each row pairs a call that opens a dialog with what the user does in it. The functions run
// later, in the test itself, so what they use must outlive this function.
void TestPrompter::unscriptedDialogsGiveWhatWasEntered_data() {
  QTest::addColumn<Entering>("enter");
  QTest::addColumn<Answering>("answer");
  QTest::addColumn<QString>("expected");
  QTest::addColumn<bool>("expectedOk");

  const Entering text = [](bool *ok) {
    return Prompter::text(nullptr, QStringLiteral("Folder"), QStringLiteral("Name:"), QLineEdit::Normal,
                          QStringLiteral("Old"), ok);
  };
  const Entering integer = [](bool *ok) {
    return QString::number(Prompter::integer(nullptr, QStringLiteral("Width"), QString(), 50, 10, 500, 1, ok));
  };
  // Static because the directory is removed with its object, while the file name rows run after
  // this function has returned. It also lets the lambda below use it without a capture.
  static QTemporaryDir folder;
  const QString report = folder.filePath(QStringLiteral("report.txt"));
  const Entering saveName = [](bool *ok) {
    // This call has no flag of its own, so a non-empty name stands for acceptance.
    QString name = Prompter::saveFileName(nullptr, QStringLiteral("Export"), folder.path());
    *ok = !name.isEmpty();
    return name;
  };
  const auto typed = [](const QString &value) {
    return Answering([value](QDialog *dialog) {
      auto *input = qobject_cast<QInputDialog *>(dialog);
      // The input mode picks the setter, which lets one helper serve both the text and the integer
      // rows.
      if (input->inputMode() == QInputDialog::IntInput)
        input->setIntValue(value.toInt());
      else
        input->setTextValue(value);
      input->accept();
    });
  };
  // The path is captured by value, as the local is gone when the row runs. Accepting goes through
  // the QDialog pointer because QFileDialog declares its own accept() protected.
  const Answering chosen = [report](QDialog *dialog) {
    qobject_cast<QFileDialog *>(dialog)->selectFile(report);
    dialog->accept();
  };
  const Answering cancelled = [](QDialog *dialog) { dialog->reject(); };
  // A failure told over a window that has just closed (a reply that came after the close): the
  // window opens no dialog any more, but its message boxes still tell.
  const Entering failureOverClosedWindow = [](bool *ok) {
    QWidget window;
    window.show();
    window.close();
    *ok = Prompter::warning(&window, QStringLiteral("Save"), QStringLiteral("The document was not saved.")) ==
          QMessageBox::Ok;
    // A message box yields no text, so the row expects an empty string and the clicked button is
    // told through the flag.
    return QString();
  };
  const Answering acknowledged = [](QDialog *dialog) {
    qobject_cast<QMessageBox *>(dialog)->button(QMessageBox::Ok)->click();
  };

  QTest::newRow("text") << text << typed(QStringLiteral("Projects")) << "Projects" << true;
  QTest::newRow("text, cancelled") << text << cancelled << QString() << false;
  QTest::newRow("integer") << integer << typed(QStringLiteral("120")) << "120" << true;
  // The dialog's range is 10 to 500, so setting 900 leaves 500, and that is what accepting
  // returns.
  QTest::newRow("integer beyond the maximum") << integer << typed(QStringLiteral("900")) << "500" << true;
  QTest::newRow("integer, cancelled") << integer << cancelled << "50" << false;
  QTest::newRow("file name") << saveName << chosen << report << true;
  QTest::newRow("file name, cancelled") << saveName << cancelled << QString() << false;
  QTest::newRow("failure box over a window that has just closed")
      << failureOverClosedWindow << acknowledged << QString() << true;
}

// The input dialogs and file choosers the prompter runs itself give what the toolkit's own
// functions would: the value entered when accepted, the empty text or the given value when not;
// a message box shows and gives the button clicked.
void TestPrompter::unscriptedDialogsGiveWhatWasEntered() {
  QFETCH(Entering, enter);
  QFETCH(Answering, answer);
  bool answered = false;
  // Gone with the row: a dialog that never showed leaves no answer behind for the next.
  QObject row;
  QTimer::singleShot(0, &row, [&] {
    auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
    // Without a modal dialog nothing is answered, and the check on answered fails the row.
    if (dialog == nullptr)
      return;
    answer(dialog);
    answered = true;
  });
  QFETCH(bool, expectedOk);
  // Starts as the opposite of what is expected, so a call that never writes the flag fails.
  bool ok = !expectedOk;
  const QString value = enter(&ok);
  QVERIFY(answered);
  QTEST(value, "expected");
  QCOMPARE(ok, expectedOk);
}

// The first four rows go through the static functions, which build the box themselves; the "own
// box" rows hand a finished QMessageBox to exec(). Main and informative text have separate columns
// because each carries its own format.
void TestPrompter::outsideTextShownAsTyped_data() {
  QTest::addColumn<Asking>("ask");
  QTest::addColumn<QString>("shown");             // the main text as the user sees it
  QTest::addColumn<QString>("shownInformative");  // the informative text as the user sees it

  const QString question = QStringLiteral("Delete this?");
  QTest::newRow("information") << Asking([](const QString &text) { Prompter::information(nullptr, {}, text); })
                               << HostileText << QString();
  QTest::newRow("question") << Asking([](const QString &text) { Prompter::question(nullptr, {}, text); }) << HostileText
                            << QString();
  QTest::newRow("warning") << Asking([](const QString &text) { Prompter::warning(nullptr, {}, text); }) << HostileText
                           << QString();
  QTest::newRow("critical") << Asking([](const QString &text) { Prompter::critical(nullptr, {}, text); }) << HostileText
                            << QString();
  QTest::newRow("own box, main text") << Asking([](const QString &text) {
    QMessageBox box(QMessageBox::Question, QString(), text, QMessageBox::Ok | QMessageBox::Cancel);
    Prompter::exec(box);
  }) << HostileText << QString();
  QTest::newRow("own box, informative text") << Asking([question](const QString &text) {
    QMessageBox box(QMessageBox::Question, QString(), question, QMessageBox::Ok | QMessageBox::Cancel);
    box.setInformativeText(text);
    Prompter::exec(box);
  }) << question << HostileText;
  // Catalogue markup above, the record's name below it: the name still shows as typed.
  QTest::newRow("own box, informative under a rich question") << Asking([](const QString &text) {
    // The main text is rich, so its two breaks show as two newlines. That format must not spread
    // to the informative text below it.
    QMessageBox box(QMessageBox::Question, QString(), QStringLiteral("Create keys?<br><br>For:"),
                    QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::RichText);
    box.setInformativeText(text);
    Prompter::exec(box);
  }) << QStringLiteral("Create keys?\n\nFor:") << HostileText;
  QTest::newRow("save before closing") << Asking([](const QString &text) {
    // The outside text is put inside a longer question here, so the whole sentence has to show as
    // typed.
    Prompter::saveBeforeClosing(
        nullptr, QStringLiteral("Save changes to %1?").arg(text), [] {}, [] { return false; });
  }) << QStringLiteral("Save changes to %1?").arg(HostileText)
                                       << QString();
}

void TestPrompter::outsideTextShownAsTyped() {
  QFETCH(Asking, ask);
  Prompter::setScripted(true);
  ask(HostileText);
  // Exactly one prompt, so the one examined next is surely the one this row caused.
  QCOMPARE(Prompter::prompts().size(), 1);
  const Prompter::Prompt prompt = Prompter::prompts().first();
  // The comparison is made on what the recorded format would display, not on the raw string, which
  // would look right even under a format that interprets it.
  QTEST(shownText(prompt.text, prompt.textFormat), "shown");
  QTEST(shownText(prompt.informative, prompt.informativeFormat), "shownInformative");
}

// The counterpart to the rows above: markup works when the caller asks for rich text, by argument
// for a static function or by setTextFormat() on an own box. The break becomes a newline and the
// tags around "About" disappear.
void TestPrompter::catalogueMarkupOnRequest() {
  Prompter::setScripted(true);
  Prompter::warning(nullptr, QString(), QStringLiteral("Too long.<br />Delete %1 characters.").arg(12), QMessageBox::Ok,
                    QMessageBox::NoButton, Qt::RichText);
  QMessageBox box(QMessageBox::NoIcon, QString(), QStringLiteral("<p><b>About</b></p>"), QMessageBox::Ok);
  box.setTextFormat(Qt::RichText);
  Prompter::exec(box);
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 2);
  QCOMPARE(prompts.at(0).textFormat, Qt::RichText);
  QCOMPARE(shownText(prompts.at(0).text, prompts.at(0).textFormat), QStringLiteral("Too long.\nDelete 12 characters."));
  QCOMPARE(shownText(prompts.at(1).text, prompts.at(1).textFormat), QStringLiteral("About"));
}

void TestPrompter::unscriptedBoxShowsOutsideTextAsTyped() {
  QString shown;
  QString shownInformative;
  QTimer::singleShot(0, [&] {
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (box == nullptr)
      return;
    // Reads the labels the user looks at, found by the object names Qt gives them, since
    // box->text() would return the string whatever format it is drawn in. This comes before the
    // click, which ends the box.
    shown = shownText(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")));
    shownInformative = shownText(box->findChild<QLabel *>(QStringLiteral("qt_msgbox_informativelabel")));
    box->button(QMessageBox::Cancel)->click();
  });
  QMessageBox box(QMessageBox::Question, QString(), HostileText, QMessageBox::Ok | QMessageBox::Cancel);
  box.setInformativeText(HostileText);
  // For a standard button exec() returns the button's own value, so Cancel also shows that the
  // timer reached the box.
  QCOMPARE(Prompter::exec(box), int(QMessageBox::Cancel));
  QCOMPARE(shown, HostileText);
  QCOMPARE(shownInformative, HostileText);
}

QTEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
