/*
 * Shows a pad of twelve buttons and gathers the typed digits in a masked, read-only line. While
 * the user types, the display's own text is the only store of the digits: the digit slots extend
 * it through appendDigit and the twelfth key shortens it. The tenth key copies it to m_passcode
 * and ends the dialog.
 */
#include "passcodedialog.h"

#include <QFont>
#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasscodeDialog::PasscodeDialog(QWidget *parent) : QDialog(parent), m_display(new QLineEdit(this)), m_buttons{} {
  setWindowTitle(tr("PasscodeDialog"));

  // The labels are six characters wide: a fixed-width font keeps the pad square.
  QFont font(QStringLiteral("Courier"), 12, QFont::Normal, false);
  // One entry per key: caption, slot and grid cell, with the array index also used for m_buttons.
  // The bottom row holds Enter, the zero and the delete key, so the tenth key is not a digit. The
  // slots take a bool to match the clicked signal.
  const struct {
    const char *label;
    void (PasscodeDialog::*slot)(bool);
    int row;
    int column;
  } keys[12] = {
      {QT_TR_NOOP("P01BL"), &PasscodeDialog::passcode1ButtonClicked, 0, 0},
      {QT_TR_NOOP("P02BL"), &PasscodeDialog::passcode2ButtonClicked, 0, 1},
      {QT_TR_NOOP("P03BL"), &PasscodeDialog::passcode3ButtonClicked, 0, 2},
      {QT_TR_NOOP("P04BL"), &PasscodeDialog::passcode4ButtonClicked, 1, 0},
      {QT_TR_NOOP("P05BL"), &PasscodeDialog::passcode5ButtonClicked, 1, 1},
      {QT_TR_NOOP("P06BL"), &PasscodeDialog::passcode6ButtonClicked, 1, 2},
      {QT_TR_NOOP("P07BL"), &PasscodeDialog::passcode7ButtonClicked, 2, 0},
      {QT_TR_NOOP("P08BL"), &PasscodeDialog::passcode8ButtonClicked, 2, 1},
      {QT_TR_NOOP("P09BL"), &PasscodeDialog::passcode9ButtonClicked, 2, 2},
      {QT_TR_NOOP("P10BL"), &PasscodeDialog::passcode10ButtonClicked, 3, 0},
      {QT_TR_NOOP("P11BL"), &PasscodeDialog::passcode11ButtonClicked, 3, 1},
      {QT_TR_NOOP("P12BL"), &PasscodeDialog::passcode12ButtonClicked, 3, 2},
  };
  auto *grid = new QGridLayout();
  for (int i = 0; i < 12; ++i) {
    // QT_TR_NOOP only marks the captions for translation; the lookup itself happens in this tr
    // call.
    auto *button = new QPushButton(tr(keys[i].label), this);
    button->setFont(font);
    // Push buttons in a dialog are auto-default unless told otherwise, and the Return key would
    // then click one of them and could type a digit.
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, keys[i].slot);
    grid->addWidget(button, keys[i].row, keys[i].column);
    // The dialog owns the buttons as their parent; the array only points to them.
    m_buttons[i] = button;
  }

  // The display shows a mask character per digit, never the digits.
  m_display->setReadOnly(true);
  m_display->setAlignment(Qt::AlignHCenter);
  // Password mode changes only what is drawn: text() still returns the real digits, which the
  // slots below rely on.
  m_display->setEchoMode(QLineEdit::Password);
  // Without focus the display takes no keyboard input and shows no cursor; the digits come from
  // the buttons.
  m_display->setFocusPolicy(Qt::NoFocus);

  auto *inner = new QVBoxLayout();
  inner->addWidget(m_display);
  inner->addLayout(grid);
  auto *outer = new QVBoxLayout(this);
  outer->addLayout(inner);
}

PasscodeDialog::~PasscodeDialog() = default;

// Read-only stops the user's editing but not setText, so the line can still be replaced from code:
// "12" and "3" give "123".
void PasscodeDialog::appendDigit(const QString &digit) { m_display->setText(m_display->text() + digit); }

void PasscodeDialog::passcode1ButtonClicked(bool) { appendDigit(QStringLiteral("1")); }
void PasscodeDialog::passcode2ButtonClicked(bool) { appendDigit(QStringLiteral("2")); }
void PasscodeDialog::passcode3ButtonClicked(bool) { appendDigit(QStringLiteral("3")); }
void PasscodeDialog::passcode4ButtonClicked(bool) { appendDigit(QStringLiteral("4")); }
void PasscodeDialog::passcode5ButtonClicked(bool) { appendDigit(QStringLiteral("5")); }
void PasscodeDialog::passcode6ButtonClicked(bool) { appendDigit(QStringLiteral("6")); }
void PasscodeDialog::passcode7ButtonClicked(bool) { appendDigit(QStringLiteral("7")); }
void PasscodeDialog::passcode8ButtonClicked(bool) { appendDigit(QStringLiteral("8")); }
void PasscodeDialog::passcode9ButtonClicked(bool) { appendDigit(QStringLiteral("9")); }

// Enter: an empty display ends the dialog as refused.
void PasscodeDialog::passcode10ButtonClicked(bool) {
  // The copy is taken before the dialog ends, so the opener can read it as soon as the dialog
  // returns. An empty display leaves an empty passcode together with the refusal.
  m_passcode = m_display->text();
  if (m_passcode.isEmpty())
    reject();
  else
    accept();
}

// The eleventh key types the zero.
void PasscodeDialog::passcode11ButtonClicked(bool) { appendDigit(QStringLiteral("0")); }

// Deletes the last digit, so "123" becomes "12"; on an empty display it does nothing. The dialog
// stays open either way.
void PasscodeDialog::passcode12ButtonClicked(bool) {
  QString text = m_display->text();
  if (!text.isEmpty()) {
    text.chop(1);
    m_display->setText(text);
  }
}
