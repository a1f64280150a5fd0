#include "prompter.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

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
};

void TestPrompter::cleanup() { Prompter::setScripted(false); }

void TestPrompter::scriptedAnswersInOrder() {
  Prompter::setScripted(true);
  Prompter::setNextAnswer(QMessageBox::Yes);
  Prompter::setNextAnswer(QMessageBox::No);
  QCOMPARE(Prompter::question(nullptr, QStringLiteral("Log Off"), QStringLiteral("Close all windows?")),
           QMessageBox::Yes);
  QCOMPARE(Prompter::warning(nullptr, QStringLiteral("Delete"), QStringLiteral("Sure?"),
                             QMessageBox::Yes | QMessageBox::No),
           QMessageBox::No);
  const QList<Prompter::Prompt> prompts = Prompter::prompts();
  QCOMPARE(prompts.size(), 2);
  QCOMPARE(prompts.at(0).kind, Prompter::Kind::Question);
  QCOMPARE(prompts.at(0).title, QStringLiteral("Log Off"));
  QCOMPARE(prompts.at(0).text, QStringLiteral("Close all windows?"));
  QCOMPARE(prompts.at(1).kind, Prompter::Kind::Warning);
}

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

void TestPrompter::fileNamesTextsAndIntegers() {
  Prompter::setScripted(true);
  Prompter::setNextFileName(QStringLiteral("/tmp/report.pdf"));
  Prompter::setNextText(QStringLiteral("Projects"));
  Prompter::setNextInteger(120);
  QCOMPARE(Prompter::saveFileName(nullptr, QStringLiteral("Export")), QStringLiteral("/tmp/report.pdf"));
  QCOMPARE(Prompter::openFileName(nullptr, QStringLiteral("Picture")), QString());  // cancelled
  bool ok = false;
  QCOMPARE(Prompter::text(nullptr, QStringLiteral("Name"), QStringLiteral("Folder name:"), QLineEdit::Normal,
                          QString(), &ok),
           QStringLiteral("Projects"));
  QVERIFY(ok);
  QCOMPARE(Prompter::text(nullptr, QStringLiteral("Name"), QString(), QLineEdit::Normal, QStringLiteral("old"), &ok),
           QString());
  QVERIFY(!ok);
  QCOMPARE(Prompter::integer(nullptr, QStringLiteral("Width"), QString(), 50, 1, 500, 1, &ok), 120);
  QVERIFY(ok);
  QCOMPARE(Prompter::integer(nullptr, QStringLiteral("Width"), QString(), 50, 1, 500, 1, &ok), 50);
  QVERIFY(!ok);
  QCOMPARE(Prompter::prompts().size(), 6);
  QCOMPARE(Prompter::prompts().at(0).kind, Prompter::Kind::SaveFileName);
  QCOMPARE(Prompter::prompts().at(0).title, QStringLiteral("Export"));
}

void TestPrompter::dialogsRunTheScript() {
  Prompter::setScripted(true);
  QDialog dialog;
  dialog.setWindowTitle(QStringLiteral("Logon"));
  auto *name = new QLineEdit(&dialog);
  Prompter::setNextDialog([name](QDialog &) {
    name->setText(QStringLiteral("anna"));
    return int(QDialog::Accepted);
  });
  QCOMPARE(Prompter::exec(dialog), int(QDialog::Accepted));
  QCOMPARE(name->text(), QStringLiteral("anna"));
  QCOMPARE(Prompter::exec(dialog), int(QDialog::Rejected));
  QCOMPARE(Prompter::prompts().at(0).title, QStringLiteral("Logon"));
}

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

QTEST_MAIN(TestPrompter)
#include "tst_prompter.moc"
