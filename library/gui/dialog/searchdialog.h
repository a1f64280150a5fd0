#pragma once

#include <QDialog>
#include <QTextCursor>
#include <QTextDocument>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTextEdit;

// The modal dialog base that searches a rich-text widget: one match at a time (Find, from where
// the last match or the widget's cursor was) or every match at once, highlighted in light gray
// (Find All). It is created on the stack with the searched widget as its parent and run with
// exec; destroying it removes the highlights and puts the widget's cursor back where it was when
// the dialog opened. Empty input and missing matches do nothing.
class SearchDialog : public QDialog {
  Q_OBJECT

public:
  SearchDialog(QTextEdit *textEdit, QWidget *parent);
  ~SearchDialog() override;

public slots:
  // Enables Find and the direction buttons while there is something to find.
  virtual void textChanged(const QString &text);
  // Selects the next match in the chosen direction; without one nothing changes.
  virtual void find();
  // Highlights every match from the start of the document, leaving the cursor on the last.
  virtual void findAll();

protected:
  // Connects the find-what field and the Find, Find All and Close buttons.
  virtual void connectSignals();
  // The flags of the chosen direction, case sensitivity and whole-words option.
  QTextDocument::FindFlags findFlags() const;
  // The same without the direction: Find All and Replace All always search forward.
  QTextDocument::FindFlags forwardFindFlags() const;

  QTextEdit *const m_textEdit;
  const QTextCursor m_savedCursor;
  QTextCursor m_searchCursor;

  QLabel *const m_findWhatLabel;
  QLineEdit *const m_findWhatLineEdit;
  QRadioButton *const m_forwardRadioButton;
  QRadioButton *const m_backwardRadioButton;
  QRadioButton *const m_caseSensitiveRadioButton;
  QRadioButton *const m_caseInsensitiveRadioButton;
  // The direction pair and the case pair, each in its own box so that each is exclusive alone.
  QGroupBox *const m_directionGroupBox;
  QGroupBox *const m_caseGroupBox;
  QCheckBox *const m_wholeWordsCheckBox;
  QPushButton *const m_findPushButton;
  QPushButton *const m_findAllPushButton;
  QPushButton *const m_closePushButton;
};

// The plain find dialog that every reader and editor opens from its find slot.
class FindDialog : public SearchDialog {
  Q_OBJECT

public:
  FindDialog(QTextEdit *textEdit, QWidget *parent);
  ~FindDialog() override;

protected:
  virtual void setupLayout();
};

// The find dialog with a replacement text: Replace changes the current selection, Replace All
// every match from the start of the document. What the replacement takes in goes into the
// searched text, so it comes from the keyboard only unless pasting is allowed, and each paste
// into it is reported as a paste.
class ReplaceDialog : public SearchDialog {
  Q_OBJECT

public:
  ReplaceDialog(QTextEdit *textEdit, QWidget *parent);
  ~ReplaceDialog() override;

  // Whether text may be pasted, selection-pasted or dropped into the replacement; false at first.
  void setPasteAllowed(bool allowed);

signals:
  // The length of the text pasted or dropped into the replacement.
  void pasteBytesFromClipboard(uint bytesIn);

public slots:
  // Replaces the widget's selection with the replacement text (an empty one deletes it).
  virtual void replace();
  // Replaces every match from the start of the document; each replacement is one undo step.
  virtual void replaceAll();

protected:
  virtual void setupLayout();

  QLabel *const m_replaceWithLabel;
  QLineEdit *const m_replaceWithLineEdit;
  QPushButton *const m_replacePushButton;
  QPushButton *const m_replaceAllPushButton;
  bool m_pasteAllowed = false;
};
