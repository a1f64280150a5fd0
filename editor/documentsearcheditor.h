#pragma once

#include "gui/widgets/abstractsearcheditor.h"

// The subjects of a document criterion; the code is the position in the subject box.
enum class DocumentSearchSubject : int {
  DocumentName = 0,             // text
  DocumentContent = 1,          // content
  DocumentCreationDate = 2,     // date
  DocumentModificationDate = 3  // date
};

// One criterion of a document search: name, content, creation date or modification date.
class DocumentSearchEditor : public AbstractSearchEditor {
  Q_OBJECT

public:
  explicit DocumentSearchEditor(QWidget *parent = nullptr);
  ~DocumentSearchEditor() override;

  void setSubject(int subject) override;
  void setPredicate(int predicate) override;
  void setupModes() override;

  static constexpr int SubjectCount = 4;
  static SubjectKind subjectKind(int subject);

private slots:
  void enterMode(int mode);

private:
  static const QStringList &subjectLabels();
};
