#pragma once

#include "core/searchpredicates.h"

#include <QDate>
#include <QStringList>
#include <QWidget>

class Mode;
class QComboBox;
class QDateEdit;
class QLineEdit;

// The roles under which a criteria row keeps its values on the item at (row, 0) of the
// search table's model. All four are written together on every commit.
enum SearchDataRole : int {
  SearchSubjectRole = 257,    // int: the subject code of the row's editor
  SearchPredicateRole = 258,  // int: position in the subject's predicate list
  SearchTextRole = 259,       // QString, without surrounding white space
  SearchDateRole = 260        // QDate
};

// One criterion of a search, edited in place in a search table: a subject box, a predicate
// box and either a text field or a date field, as the subject's mode says. Whenever a value
// changes in a way the row must keep, commitData is emitted with the editor itself. The
// concrete editors fix the subjects, their predicates and the modes.
class AbstractSearchEditor : public QWidget {
  Q_OBJECT

public:
  // The kinds of subject; each has its own predicate list.
  enum SubjectKind { TextKind, ContentKind, DateKind };

  explicit AbstractSearchEditor(QWidget *parent = nullptr);
  ~AbstractSearchEditor() override;

  virtual void setSubject(int subject) = 0;
  virtual int subject() const;  // -1 while the subject box is empty
  virtual void setPredicate(int predicate) = 0;
  virtual int predicate() const;  // -1 while the predicate box is empty
  virtual QString text() const;   // without surrounding white space
  virtual QDate date() const;
  // Writes nothing to the row: only the editor's signals do.
  virtual void setText(const QString &text);
  // An invalid date is refused with a warning; a date after the field's maximum shows as it.
  virtual void setDate(const QDate &date);
  virtual void setupLayout();
  virtual void setupModes() = 0;

  QSize sizeHint() const override;

signals:
  void commitData(QWidget *editor);

protected:
  // The translated predicate texts of a kind of subject, in code order.
  static QStringList predicateLabels(SubjectKind kind);
  static int predicateCount(SubjectKind kind);

  // The rules the concrete editors share, given how many subjects they have and the kind of
  // each (kindOf). A refused index is warned about as "<who>::setSubject(%d): invalid index"
  // or "<who>::setPredicate(%d): invalid index".
  using KindOf = SubjectKind (*)(int subject);
  void selectSubject(int subject, int subjectCount, const char *who);
  // Picks a predicate of the current subject; one past the subject's predicates is ignored.
  void selectPredicate(int predicate, int subjectCount, KindOf kindOf, const char *who);
  // One mode per subject: the date field shows for a date subject, the text field otherwise.
  void registerSubjectModes(int subjectCount, KindOf kindOf);
  // The predicate box holds the predicates of the mode's subject, the first one current;
  // nothing for a mode that is no subject.
  void fillPredicates(int mode, int subjectCount, KindOf kindOf);

  QComboBox *subjectBox() const { return m_subjectBox; }
  QComboBox *predicateBox() const { return m_predicateBox; }
  QLineEdit *textField() const { return m_textField; }
  QDateEdit *dateField() const { return m_dateField; }
  Mode *mode() const { return m_mode; }

private slots:
  void subjectChanged(int index);
  void predicateChanged(int index);
  void textEditingFinished();
  void dateChanged(QDate date);

private:
  QComboBox *m_subjectBox;
  QComboBox *m_predicateBox;
  QLineEdit *m_textField;
  QDateEdit *m_dateField;
  Mode *m_mode;
};
