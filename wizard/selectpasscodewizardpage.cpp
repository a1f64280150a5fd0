/*
 * Runs a two-step passcode entry as a state machine whose states set the texts and visibility of
 * the widgets. Digit keys append to the display, and the enter key moves the machine into a
 * validating state. Entering that state calls a slot, which compares the display and emits a valid
 * or invalid signal, and that signal is the transition out again. The first entry is stored in the
 * passcode property, the second is only compared with it. Choosing no passcode leaves the group of
 * entry states from wherever it is and clears both properties.
 */
#include "selectpasscodewizardpage.h"

#include "gui/lib/prompter.h"

#include <QCoreApplication>
#include <QFont>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalTransition>
#include <QState>
#include <QStateMachine>
#include <QVBoxLayout>
#include <QWizard>

namespace {

// The keypad's texts, keys 1 to 12, row by row.
const char *const KeyTexts[] = {QT_TRANSLATE_NOOP("QWizardPage", "P01BL"), QT_TRANSLATE_NOOP("QWizardPage", "P02BL"),
                                QT_TRANSLATE_NOOP("QWizardPage", "P03BL"), QT_TRANSLATE_NOOP("QWizardPage", "P04BL"),
                                QT_TRANSLATE_NOOP("QWizardPage", "P05BL"), QT_TRANSLATE_NOOP("QWizardPage", "P06BL"),
                                QT_TRANSLATE_NOOP("QWizardPage", "P07BL"), QT_TRANSLATE_NOOP("QWizardPage", "P08BL"),
                                QT_TRANSLATE_NOOP("QWizardPage", "P09BL"), QT_TRANSLATE_NOOP("QWizardPage", "P10BL"),
                                QT_TRANSLATE_NOOP("QWizardPage", "P11BL"), QT_TRANSLATE_NOOP("QWizardPage", "P12BL")};

// Indexes into m_keys and KeyTexts, so one less than the number in the object name: index 9 is
// "passcode10Button".
constexpr int EnterKey = 9;    // key 10
constexpr int DeleteKey = 11;  // key 12

}  // namespace

// Members are initialized in the order the header declares them. The states take m_machine and
// m_passcodeState as parents, so those two must stay declared before their children. The parents
// also own the states, which is why the destructor has nothing to delete.
SelectPasscodeWizardPage::SelectPasscodeWizardPage(QWidget *parent)
    : QWizardPage(parent),
      m_noPasscodeRadioButton(new QRadioButton(QCoreApplication::translate("QWizardPage", "NoPasscode"), this)),
      m_passcodeRadioButton(new QRadioButton(QCoreApplication::translate("QWizardPage", "Passcode"), this)),
      m_promptLabel(new QLabel(this)),
      m_display(new QLineEdit(this)),
      m_keys(),
      m_machine(new QStateMachine(this)),
      m_noPasscodeState(new QState(m_machine)),
      m_passcodeState(new QState(m_machine)),
      m_enterPasscodeState(new QState(m_passcodeState)),
      m_validatingPasscodeState(new QState(m_passcodeState)),
      m_reenterPasscodeState(new QState(m_passcodeState)),
      m_validatingReenteredPasscodeState(new QState(m_passcodeState)),
      m_passcodeHasBeenEnteredState(new QState(m_passcodeState)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectPasscodeWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectPasscodeWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QStringLiteral(":icons/32x32/lock3.png")));

  m_noPasscodeRadioButton->setObjectName(QStringLiteral("noPasscodeRadioButton"));
  m_passcodeRadioButton->setObjectName(QStringLiteral("passcodeRadioButton"));
  m_promptLabel->setObjectName(QStringLiteral("promptLabel"));
  m_display->setObjectName(QStringLiteral("passcodeDisplay"));

  registerField(QStringLiteral("noPasscode"), m_noPasscodeRadioButton, "checked");
  // The two properties are found by name at run time, here and in the assignProperty calls below,
  // so renaming a Q_PROPERTY without changing these strings still compiles but no longer reaches
  // the setter. "passcode" is filled after the first entry, before it is confirmed, so a reader
  // must also look at "passcodeIsValid".
  registerField(QStringLiteral("passcode"), this, "passcode");
  registerField(QStringLiteral("passcodeIsValid"), this, "passcodeIsValid");

  // Digits come from the keypad only.
  m_display->setReadOnly(true);
  m_display->setAlignment(Qt::AlignCenter);
  // Changes only what is painted: text() still returns the real digits, which the validating slots
  // depend on. Read-only does not stop setText either, so the keypad can write here.
  m_display->setEchoMode(QLineEdit::Password);
  m_display->setFocusPolicy(Qt::NoFocus);

  auto *keypad = new QGridLayout;
  const QFont keyFont(QStringLiteral("Courier"), 12, QFont::Normal);
  for (int key = 0; key < KeyCount; ++key) {
    m_keys[key] = new QPushButton(QCoreApplication::translate("QWizardPage", KeyTexts[key]), this);
    m_keys[key]->setObjectName(QStringLiteral("passcode%1Button").arg(key + 1));
    m_keys[key]->setFont(keyFont);
    // Three keys to a row: index 4 goes to row 1, column 1, and index 10 to row 3, column 1.
    keypad->addWidget(m_keys[key], key / 3, key % 3);
  }

  auto *line = new QLabel(this);
  line->setFrameStyle(QFrame::HLine | QFrame::Raised);
  auto *entryLayout = new QVBoxLayout;
  entryLayout->addWidget(m_display);
  entryLayout->addLayout(keypad);
  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_noPasscodeRadioButton);
  layout->addWidget(m_passcodeRadioButton);
  layout->addWidget(line);
  layout->addWidget(m_promptLabel);
  layout->addLayout(entryLayout);

  // Must agree with the machine's initial state, set at the end of the constructor, or the checked
  // button and the visible widgets would disagree.
  m_noPasscodeRadioButton->setChecked(true);
  using Page = SelectPasscodeWizardPage;
  connect(m_keys[0], &QPushButton::clicked, this, &Page::passcode1ButtonClicked);
  connect(m_keys[1], &QPushButton::clicked, this, &Page::passcode2ButtonClicked);
  connect(m_keys[2], &QPushButton::clicked, this, &Page::passcode3ButtonClicked);
  connect(m_keys[3], &QPushButton::clicked, this, &Page::passcode4ButtonClicked);
  connect(m_keys[4], &QPushButton::clicked, this, &Page::passcode5ButtonClicked);
  connect(m_keys[5], &QPushButton::clicked, this, &Page::passcode6ButtonClicked);
  connect(m_keys[6], &QPushButton::clicked, this, &Page::passcode7ButtonClicked);
  connect(m_keys[7], &QPushButton::clicked, this, &Page::passcode8ButtonClicked);
  connect(m_keys[8], &QPushButton::clicked, this, &Page::passcode9ButtonClicked);
  // Index 10 types the digit 0. Index 9, the enter key, gets no slot because its click is used
  // directly as a transition of the machine.
  connect(m_keys[10], &QPushButton::clicked, this, &Page::passcode11ButtonClicked);
  connect(m_keys[DeleteKey], &QPushButton::clicked, this, &Page::passcode12ButtonClicked);

  // Entering this state drops a passcode that was typed or even confirmed earlier, so a key
  // without a passcode never carries old digits in the field.
  m_noPasscodeState->assignProperty(this, "passcode", QString());
  m_noPasscodeState->assignProperty(this, "passcodeIsValid", false);
  m_noPasscodeState->assignProperty(m_promptLabel, "visible", false);
  m_noPasscodeState->assignProperty(m_display, "visible", false);
  assignKeypadVisible(m_noPasscodeState, false);

  // Set on the parent state, so it applies when the group is entered and not again on moves
  // between its child states.
  m_passcodeState->assignProperty(m_promptLabel, "visible", true);
  m_passcodeState->assignProperty(m_display, "visible", true);
  assignKeypadVisible(m_passcodeState, true);

  // Clears the digits of the previous attempt, both after an empty entry and when the user comes
  // back from the no passcode choice.
  m_enterPasscodeState->assignProperty(m_display, "text", QString());
  m_enterPasscodeState->assignProperty(m_promptLabel, "text",
                                       QCoreApplication::translate("QWizardPage", "EnterPasscode"));
  // The validating states leave the display's text alone: their slots still have to read it.
  m_validatingPasscodeState->assignProperty(m_promptLabel, "text",
                                            QCoreApplication::translate("QWizardPage", "ValidatingPasscode"));
  m_reenterPasscodeState->assignProperty(m_promptLabel, "text",
                                         QCoreApplication::translate("QWizardPage", "ReenterPasscode"));
  m_reenterPasscodeState->assignProperty(m_display, "text", QString());
  m_validatingReenteredPasscodeState->assignProperty(
      m_promptLabel, "text", QCoreApplication::translate("QWizardPage", "ValidatingReenteredPasscode"));
  m_passcodeHasBeenEnteredState->assignProperty(m_promptLabel, "text",
                                                QCoreApplication::translate("QWizardPage", "PasscodeHasBeenEntered"));
  // Needed because the parent state made these widgets visible. They reappear when the group is
  // entered again from the no passcode state.
  m_passcodeHasBeenEnteredState->assignProperty(m_display, "visible", false);
  assignKeypadVisible(m_passcodeHasBeenEnteredState, false);

  // Only the no passcode state listens to this button, so pressing it again during an entry does
  // not restart it. To start over, for instance after a confirmed passcode, the user chooses no
  // passcode and then passcode.
  m_noPasscodeState->addTransition(m_passcodeRadioButton, &QRadioButton::pressed, m_passcodeState);
  m_passcodeState->addTransition(m_noPasscodeRadioButton, &QRadioButton::pressed, m_noPasscodeState);
  m_enterPasscodeState->addTransition(m_keys[EnterKey], &QPushButton::clicked, m_validatingPasscodeState);
  m_validatingPasscodeState->addTransition(this, &Page::validPasscodeEntered, m_reenterPasscodeState);
  m_validatingPasscodeState->addTransition(this, &Page::invalidPasscodeEntered, m_enterPasscodeState);
  m_reenterPasscodeState->addTransition(m_keys[EnterKey], &QPushButton::clicked, m_validatingReenteredPasscodeState);
  m_validatingReenteredPasscodeState->addTransition(this, &Page::validPasscodeReentered, m_passcodeHasBeenEnteredState);
  // A mismatch repeats only the second entry; the first one stays stored as the value to match.
  m_validatingReenteredPasscodeState->addTransition(this, &Page::invalidPasscodeReentered, m_reenterPasscodeState);

  // The slots run on entry to a validating state, and the signal they emit takes the machine out
  // of it. A slot path that emitted neither signal would leave the page stuck there.
  connect(m_validatingPasscodeState, &QState::entered, this, &Page::validatingEnteredPasscode);
  connect(m_validatingReenteredPasscodeState, &QState::entered, this, &Page::validatingReenteredPasscode);

  // A state with children needs an initial child, or the machine stops with an error on entering
  // it. This is also what makes each return to the group begin with the first entry.
  m_passcodeState->setInitialState(m_enterPasscodeState);
  m_machine->setInitialState(m_noPasscodeState);
  // Start is asynchronous: the first state is entered, and its properties applied, once control is
  // back in the event loop.
  m_machine->start();
}

SelectPasscodeWizardPage::~SelectPasscodeWizardPage() = default;

void SelectPasscodeWizardPage::cleanupPage() {}

// Called by the validating slots and, through the property system, by the machine when it enters
// the no passcode state.
void SelectPasscodeWizardPage::setPasscode(const QString &passcode) {
  if (passcode != m_passcode)
    m_passcode = passcode;
}

void SelectPasscodeWizardPage::setPasscodeIsValid(bool valid) {
  if (valid != m_passcodeIsValid)
    m_passcodeIsValid = valid;
}

void SelectPasscodeWizardPage::assignKeypadVisible(QState *state, bool visible) {
  for (QPushButton *key : m_keys)
    state->assignProperty(key, "visible", visible);
}

void SelectPasscodeWizardPage::appendDigit(char digit) { m_display->setText(m_display->text() + QLatin1Char(digit)); }

void SelectPasscodeWizardPage::passcode1ButtonClicked(bool) { appendDigit('1'); }
void SelectPasscodeWizardPage::passcode2ButtonClicked(bool) { appendDigit('2'); }
void SelectPasscodeWizardPage::passcode3ButtonClicked(bool) { appendDigit('3'); }
void SelectPasscodeWizardPage::passcode4ButtonClicked(bool) { appendDigit('4'); }
void SelectPasscodeWizardPage::passcode5ButtonClicked(bool) { appendDigit('5'); }
void SelectPasscodeWizardPage::passcode6ButtonClicked(bool) { appendDigit('6'); }
void SelectPasscodeWizardPage::passcode7ButtonClicked(bool) { appendDigit('7'); }
void SelectPasscodeWizardPage::passcode8ButtonClicked(bool) { appendDigit('8'); }
void SelectPasscodeWizardPage::passcode9ButtonClicked(bool) { appendDigit('9'); }
void SelectPasscodeWizardPage::passcode11ButtonClicked(bool) { appendDigit('0'); }

void SelectPasscodeWizardPage::passcode12ButtonClicked(bool) {
  QString text = m_display->text();
  if (text.isEmpty())
    return;
  text.chop(1);
  m_display->setText(text);
}

// Judges the first entry, whose only rule is that it is not empty. The digits are stored before
// the signal, since the second entry is compared with m_passcode.
void SelectPasscodeWizardPage::validatingEnteredPasscode() {
  if (!m_display->text().isEmpty()) {
    setPasscode(m_display->text());
    emit validPasscodeEntered();
    return;
  }
  Prompter::warning(this, QCoreApplication::translate("QObject", "Warning"),
                    QCoreApplication::translate("QWizardPage", "PasscodeCannotBeEmptyWarning"));
  setPasscode(QString());
  emit invalidPasscodeEntered();
}

// Judges the second entry against the stored first one. With "1234" stored, typing "1243" warns,
// leaves the passcode marked not valid and returns to an empty display for another try. An empty
// second entry fails the same way, because the stored one is never empty here.
void SelectPasscodeWizardPage::validatingReenteredPasscode() {
  if (m_display->text() == m_passcode) {
    setPasscodeIsValid(true);
    emit validPasscodeReentered();
    return;
  }
  Prompter::warning(this, QCoreApplication::translate("QObject", "Warning"),
                    QCoreApplication::translate("QWizardPage", "PasscodesDoNotMatchWarning"));
  setPasscodeIsValid(false);
  emit invalidPasscodeReentered();
}
