#include "spellcheckerdialog.h"

#include "gui/lib/spellchecker.h"

#include <ace/Null_Mutex.h>
#include <ace/Singleton.h>
#include <hunspell.hxx>

#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>

#include <string>
#include <vector>

namespace {

SpellChecker *spellChecker() { return ACE_Singleton<SpellChecker, ACE_Null_Mutex>::instance(); }

std::string utf8(const QString &text) { return text.toUtf8().toStdString(); }

}  // namespace

SpellCheckerDialog::SpellCheckerDialog(QTextEdit *textEdit, QWidget *parent)
    : QDialog(parent),
      m_textEdit(textEdit),
      m_wordLabel(new QLabel(this)),
      m_suggestionsListWidget(new QListWidget(this)),
      m_ignorePushButton(new QPushButton(tr("Ignore"), this)),
      m_ignoreAllPushButton(new QPushButton(tr("IgnoreAll"), this)),
      m_changePushButton(new QPushButton(tr("Change"), this)),
      m_changeAllPushButton(new QPushButton(tr("ChangeAll"), this)),
      m_addToDictionaryPushButton(new QPushButton(tr("AddToDictionary"), this)),
      m_closePushButton(new QPushButton(tr("Close"), this)) {
  setWindowTitle(tr("SpellCheckerDialogWindowTitle"));
  setWindowIcon(QIcon(QStringLiteral(":icons/32x32/spellcheck.png")));

  // The word comes from the document: show it as it stands, never as markup.
  m_wordLabel->setTextFormat(Qt::PlainText);
  m_wordLabel->setStyleSheet(QStringLiteral("QLabel { font-size: 14px; }"));

  connect(m_ignorePushButton, &QPushButton::clicked, this, &SpellCheckerDialog::ignore);
  connect(m_ignoreAllPushButton, &QPushButton::clicked, this, &SpellCheckerDialog::ignoreAll);
  connect(m_changePushButton, &QPushButton::clicked, this, &SpellCheckerDialog::change);
  connect(m_changeAllPushButton, &QPushButton::clicked, this, &SpellCheckerDialog::changeAll);
  connect(m_addToDictionaryPushButton, &QPushButton::clicked, this, &SpellCheckerDialog::addToDictionary);
  connect(m_closePushButton, &QPushButton::clicked, this, &QDialog::close);

  auto *buttonLayout = new QVBoxLayout;
  buttonLayout->addWidget(m_ignorePushButton);
  buttonLayout->addWidget(m_ignoreAllPushButton);
  buttonLayout->addWidget(m_changePushButton);
  buttonLayout->addWidget(m_changeAllPushButton);
  buttonLayout->addStretch();
  buttonLayout->addWidget(m_addToDictionaryPushButton);
  buttonLayout->addStretch();
  buttonLayout->addWidget(m_closePushButton);

  auto *suggestionsLayout = new QHBoxLayout;
  suggestionsLayout->addWidget(m_suggestionsListWidget);
  suggestionsLayout->addStretch();
  suggestionsLayout->addLayout(buttonLayout);

  auto *mainLayout = new QVBoxLayout(this);
  mainLayout->addWidget(m_wordLabel);
  mainLayout->addLayout(suggestionsLayout);

  if (m_textEdit != nullptr) {
    m_walkCursor = QTextCursor(m_textEdit->document());
    m_walkCursor.movePosition(QTextCursor::Start);
  }
  walk();
}

SpellCheckerDialog::~SpellCheckerDialog() {
  // Later checks of this logon accept what was ignored everywhere or added.
  if (Hunspell *hunspell = spellChecker()->hunspell()) {
    for (const QString &word : qAsConst(m_ignoreAllWords))
      hunspell->add(utf8(word));
  }
}

void SpellCheckerDialog::ignore() {
  moveToNextWord();
  walk();
}

void SpellCheckerDialog::ignoreAll() {
  m_ignoreAllWords.insert(m_wordLabel->text());
  moveToNextWord();
  walk();
}

void SpellCheckerDialog::change() {
  const QListWidgetItem *suggestion = m_suggestionsListWidget->currentItem();
  if (suggestion == nullptr)
    return;
  m_walkCursor.insertText(suggestion->text());
  moveToNextWord();
  walk();
}

void SpellCheckerDialog::changeAll() {
  const QListWidgetItem *suggestion = m_suggestionsListWidget->currentItem();
  if (suggestion == nullptr)
    return;
  m_changeAllWords.insert(m_wordLabel->text(), suggestion->text());
  m_walkCursor.insertText(suggestion->text());
  moveToNextWord();
  walk();
}

void SpellCheckerDialog::addToDictionary() {
  const QString word = m_wordLabel->text();
  spellChecker()->addDictionaryEntry(DictionaryEntry(utf8(word), std::string(), 0));
  m_ignoreAllWords.insert(word);
  moveToNextWord();
  walk();
}

void SpellCheckerDialog::walk() {
  m_suggestionsListWidget->clear();
  setActionsEnabled(false, false);
  if (m_textEdit == nullptr) {
    m_wordLabel->setText(tr("SpellCheckComplete"));
    return;
  }

  // The words changed on the way are one edit, laid out once where the walk stops: each laid out
  // on its own lays the rest of the text out again (40 s for 13,000 in a megabyte). The pane shows
  // the word the walk stops at, not each word it passes.
  QTextCursor changes(m_textEdit->document());
  bool changed = false;
  const auto shown = [this, &changes, &changed] {
    if (changed)
      changes.endEditBlock();
    m_textEdit->setTextCursor(m_walkCursor);
    m_textEdit->ensureCursorVisible();
  };
  for (;;) {
    if (m_walkCursor.atEnd()) {
      shown();
      m_wordLabel->setText(tr("SpellCheckComplete"));
      return;
    }
    m_walkCursor.movePosition(QTextCursor::EndOfWord, QTextCursor::KeepAnchor);

    const QString word = m_walkCursor.selectedText();
    // Nothing selected (the cursor stood on a space), a one-letter word or a punctuation mark.
    if (word.size() <= 1 || isCorrect(word) || m_ignoreAllWords.contains(word)) {
      m_wordLabel->clear();
      moveToNextWord();
      continue;
    }
    const auto replacement = m_changeAllWords.constFind(word);
    if (replacement != m_changeAllWords.constEnd()) {
      if (!changed)
        changes.beginEditBlock();
      changed = true;
      m_walkCursor.insertText(replacement.value());
      moveToNextWord();
      continue;
    }
    break;
  }
  shown();

  // A misspelt word: show it with the checker's suggestions and wait for the user.
  const QString word = m_walkCursor.selectedText();
  m_wordLabel->setText(word);
  if (Hunspell *hunspell = spellChecker()->hunspell()) {
    for (const std::string &suggestion : hunspell->suggest(utf8(word)))
      m_suggestionsListWidget->addItem(QString::fromStdString(suggestion));
  }
  const bool canChange = m_suggestionsListWidget->count() > 0;
  if (canChange)
    m_suggestionsListWidget->setCurrentRow(0);
  setActionsEnabled(true, canChange);
}

void SpellCheckerDialog::moveToNextWord() {
  const int before = m_walkCursor.position();
  m_walkCursor.movePosition(QTextCursor::NextWord);
  // Every move goes forward, so the walk always reaches the end.
  if (m_walkCursor.position() <= before && !m_walkCursor.movePosition(QTextCursor::NextCharacter))
    m_walkCursor.movePosition(QTextCursor::End);
}

bool SpellCheckerDialog::isCorrect(const QString &word) const {
  // Without a checker no word is known, as with a checker that could not read its files.
  Hunspell *hunspell = spellChecker()->hunspell();
  return hunspell != nullptr && hunspell->spell(utf8(word));
}

void SpellCheckerDialog::setActionsEnabled(bool enabled, bool canChange) {
  m_ignorePushButton->setEnabled(enabled);
  m_ignoreAllPushButton->setEnabled(enabled);
  m_addToDictionaryPushButton->setEnabled(enabled);
  m_changePushButton->setEnabled(enabled && canChange);
  m_changeAllPushButton->setEnabled(enabled && canChange);
}
