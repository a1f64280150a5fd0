/*
 * Edits one message criterion by tying each subject to a kind, which decides the predicates
 * offered. Subject codes, label order and mode numbers are the same numbers from 0 to 4, and the
 * base class does the work with subjectKind() passed in as a callback.
 */
#include "messagesearcheditor.h"

#include "gui/lib/mode.h"

#include <QComboBox>

MessageSearchEditor::MessageSearchEditor(QWidget *parent) : AbstractSearchEditor(parent) {
  const QStringList &labels = subjectLabels();
  // Modes come before the labels because adding the first item to an empty combo box makes it
  // current and emits a change signal.
  MessageSearchEditor::setupModes();
  for (const QString &label : labels)
    subjectBox()->addItem(label);
}

MessageSearchEditor::~MessageSearchEditor() = default;

// For example 2 gives ContentKind and 3 gives DateKind, while 0, 1 and any number outside the
// enumeration give TextKind.
AbstractSearchEditor::SubjectKind MessageSearchEditor::subjectKind(int subject) {
  switch (static_cast<MessageSearchSubject>(subject)) {
  case MessageSearchSubject::MessageContent:
    return ContentKind;
  case MessageSearchSubject::MessageCreationDate:
  case MessageSearchSubject::MessageModificationDate:
    return DateKind;
  case MessageSearchSubject::MessageFrom:
  case MessageSearchSubject::MessageSubject:
    break;
  }
  return TextKind;
}

// The order must follow MessageSearchSubject, and the number of labels must equal SubjectCount.
const QStringList &MessageSearchEditor::subjectLabels() {
  // Translated once, by the first editor of the process.
  static const QStringList labels{tr("MessageFrom"), tr("MessageSubject"), tr("MessageContent"),
                                  tr("MessageCreationDate"), tr("MessageModificationDate")};
  return labels;
}

void MessageSearchEditor::setSubject(int subject) { selectSubject(subject, SubjectCount, "MessageSearchEditor"); }

void MessageSearchEditor::setPredicate(int predicate) {
  selectPredicate(predicate, SubjectCount, &subjectKind, "MessageSearchEditor");
}

void MessageSearchEditor::setupModes() {
  registerSubjectModes(SubjectCount, &subjectKind);
  // Connected before setMode(0), so that entering the first mode already fills the predicates.
  connect(mode(), &Mode::enterMode, this, &MessageSearchEditor::enterMode);
  mode()->setMode(0);
}

void MessageSearchEditor::enterMode(int mode) { fillPredicates(mode, SubjectCount, &subjectKind); }
