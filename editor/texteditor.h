#pragma once

#include "gui/widgets/abstracttexteditor.h"

// The editing widget of the editor windows: the rich-text editor base with picture and table
// insertion, column widths, find and replace, and spell checking.
class TextEditor : public AbstractTextEditor {
  Q_OBJECT

public:
  explicit TextEditor(QWidget *parent = nullptr);
  ~TextEditor() override;

  // Forgets the picture memory that every editor of the process shares (the directory of the
  // last picture and the Pictures folder found at first use), as at start-up; for tests.
  static void resetPictureMemory();

public slots:
  // Asks for a picture file and inserts it at the cursor by name ("pictures:" and the file name).
  virtual void insertPicture();
  // Runs the insert-table dialog and inserts the table it describes.
  virtual void insertTable();
  // Asks for the width of the column of the cell at the cursor.
  virtual void setColumnWidth();
  // Runs the find-and-replace dialog modally on this widget.
  virtual void replaceText();
  // Runs the spell-check dialog and puts the cursor back afterwards.
  virtual void checkSpelling();

private slots:
  void hidePane();
  void showPane();
  void resetPane();
};

// The editing widget of the document editor window.
class DocumentEditor : public TextEditor {
  Q_OBJECT

public:
  explicit DocumentEditor(QWidget *parent = nullptr);
  ~DocumentEditor() override;
};

// The editing widget of the message editor window.
class MessageEditor : public TextEditor {
  Q_OBJECT

public:
  explicit MessageEditor(QWidget *parent = nullptr);
  ~MessageEditor() override;
};
