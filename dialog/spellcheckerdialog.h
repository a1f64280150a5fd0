#pragma once

#include <QDialog>
#include <QMap>
#include <QSet>
#include <QString>
#include <QTextCursor>

class QLabel;
class QListWidget;
class QPushButton;
class QTextEdit;

// Walks once through a rich-text widget's document, word by word, and stops at each word the
// spell checker does not accept, showing its suggestions: the user ignores it once or
// everywhere, changes it once or everywhere from here on, or adds it to the personal
// dictionary. The widget's cursor follows the word being examined. Created on the stack and
// run modally; when it is destroyed, however it ended, the words ignored everywhere (and those
// added) are given to the checker so that later checks accept them.
class SpellCheckerDialog : public QDialog {
  Q_OBJECT

public:
  SpellCheckerDialog(QTextEdit *textEdit, QWidget *parent);
  ~SpellCheckerDialog() override;

private slots:
  void ignore();
  void ignoreAll();
  void change();
  void changeAll();
  void addToDictionary();

private:
  // Examines word after word until one is misspelt (shown, buttons enabled) or the document
  // ends (completion text shown). A loop: the stack does not grow with the words passed.
  void walk();
  // Moves the walk cursor, without selection, to the start of the next word.
  void moveToNextWord();
  bool isCorrect(const QString &word) const;
  void setActionsEnabled(bool enabled, bool canChange);

  QTextEdit *const m_textEdit;
  QTextCursor m_walkCursor;
  QSet<QString> m_ignoreAllWords;
  QMap<QString, QString> m_changeAllWords;

  QLabel *const m_wordLabel;
  QListWidget *const m_suggestionsListWidget;
  QPushButton *const m_ignorePushButton;
  QPushButton *const m_ignoreAllPushButton;
  QPushButton *const m_changePushButton;
  QPushButton *const m_changeAllPushButton;
  QPushButton *const m_addToDictionaryPushButton;
  QPushButton *const m_closePushButton;
};
