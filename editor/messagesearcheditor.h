#pragma once

#include "gui/widgets/abstractsearcheditor.h"

// The subjects of a message criterion; the code is the position in the subject box.
enum class MessageSearchSubject : int {
  MessageFrom = 0,             // text: any of the author's names
  MessageSubject = 1,          // text
  MessageContent = 2,          // content
  MessageCreationDate = 3,     // date
  MessageModificationDate = 4  // date
};

// One criterion of a message search: author, subject, content, creation or modification date.
class MessageSearchEditor : public AbstractSearchEditor {
  Q_OBJECT

public:
  explicit MessageSearchEditor(QWidget *parent = nullptr);
  ~MessageSearchEditor() override;

  void setSubject(int subject) override;
  void setPredicate(int predicate) override;
  void setupModes() override;

  static constexpr int SubjectCount = 5;
  static SubjectKind subjectKind(int subject);

private slots:
  void enterMode(int mode);

private:
  static const QStringList &subjectLabels();
};
