// The passcode pad: what each button does to the display, what Enter, Escape and closing
// return, and that the display never shows the digits.

#include "dialog/passcodedialog.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

namespace {

// The pad's buttons in their numbering, 1 to 12.
QList<QPushButton *> buttons(PasscodeDialog &dialog) { return dialog.findChildren<QPushButton *>(); }

}  // namespace

class TestPasscodeDialog : public QObject {
  Q_OBJECT

private slots:
  void layout();
  void keys_data();
  void keys();
};

void TestPasscodeDialog::layout() {
  PasscodeDialog dialog;
  QCOMPARE(dialog.windowTitle(), QStringLiteral("PasscodeDialog"));
  const QList<QPushButton *> pad = buttons(dialog);
  QCOMPARE(pad.size(), 12);
  auto *grid = dialog.findChild<QGridLayout *>();
  QVERIFY(grid != nullptr);
  // Three columns, Enter 0 Delete at the bottom.
  const int places[12][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2},
                             {2, 0}, {2, 1}, {2, 2}, {3, 0}, {3, 1}, {3, 2}};
  for (int i = 0; i < 12; ++i) {
    QCOMPARE(grid->itemAtPosition(places[i][0], places[i][1])->widget(), pad[i]);
    QCOMPARE(pad[i]->text(), QStringLiteral("P%1BL").arg(i + 1, 2, 10, QLatin1Char('0')));
    QCOMPARE(pad[i]->font().family(), QStringLiteral("Courier"));
    QCOMPARE(pad[i]->font().pointSize(), 12);
  }
  auto *display = dialog.findChild<QLineEdit *>();
  QVERIFY(display->isReadOnly());
  QCOMPARE(display->echoMode(), QLineEdit::Password);
  QCOMPARE(display->focusPolicy(), Qt::NoFocus);
}

void TestPasscodeDialog::keys_data() {
  QTest::addColumn<QList<int>>("pressed");  // button numbers, 1 to 12
  QTest::addColumn<QString>("ending");      // "enter" (button 10), "escape", "close" or "none"
  QTest::addColumn<QString>("display");     // the display's text before the ending
  QTest::addColumn<int>("result");
  QTest::addColumn<QString>("passcode");

  QTest::newRow("1 2 3 Enter") << QList<int>{1, 2, 3} << "enter"
                               << "123" << int(QDialog::Accepted) << "123";
  QTest::newRow("every digit") << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 11} << "enter"
                               << "1234567890" << int(QDialog::Accepted) << "1234567890";
  QTest::newRow("0 and 7 append their digits only") << QList<int>{11, 7} << "enter"
                                                    << "07" << int(QDialog::Accepted) << "07";
  QTest::newRow("Enter on an empty display") << QList<int>{} << "enter"
                                             << "" << int(QDialog::Rejected) << "";
  QTest::newRow("Delete on an empty display") << QList<int>{12} << "none"
                                              << "" << -1 << "";
  QTest::newRow("Delete after 12") << QList<int>{1, 2, 12} << "enter"
                                   << "1" << int(QDialog::Accepted) << "1";
  QTest::newRow("everything deleted, then Enter") << QList<int>{4, 12, 12} << "enter"
                                                  << "" << int(QDialog::Rejected) << "";
  QTest::newRow("Escape after digits") << QList<int>{5, 5} << "escape"
                                       << "55" << int(QDialog::Rejected) << "";
  QTest::newRow("closed after digits") << QList<int>{6} << "close"
                                       << "6" << int(QDialog::Rejected) << "";
}

void TestPasscodeDialog::keys() {
  QFETCH(QList<int>, pressed);
  QFETCH(QString, ending);
  QFETCH(QString, display);
  QFETCH(int, result);
  QFETCH(QString, passcode);

  PasscodeDialog dialog;
  auto *line = dialog.findChild<QLineEdit *>();
  // What the display held while the dialog ran, checked once it has ended: a failed check
  // inside the running dialog would leave it open.
  bool ran = false;
  QString shown;
  QString masked;
  QTimer::singleShot(0, &dialog, [&] {
    ran = true;
    const QList<QPushButton *> pad = buttons(dialog);
    for (int number : pressed)
      pad[number - 1]->click();
    shown = line->text();
    masked = line->displayText();
    if (ending == QLatin1String("enter"))
      pad[9]->click();
    else if (ending == QLatin1String("escape"))
      QTest::keyClick(&dialog, Qt::Key_Escape);
    else if (ending == QLatin1String("close"))
      dialog.close();
    // Whatever the ending did, the dialog ends here.
    if (dialog.isVisible())
      dialog.done(-1);
  });
  QCOMPARE(dialog.exec(), result);
  QVERIFY(ran);
  QCOMPARE(shown, display);
  // Masked: the shown text holds no digit.
  QVERIFY(!masked.contains(QRegularExpression(QStringLiteral("[0-9]"))));
  QCOMPARE(dialog.passcode(), passcode);
}

QTEST_MAIN(TestPasscodeDialog)
#include "tst_passcodedialog.moc"
