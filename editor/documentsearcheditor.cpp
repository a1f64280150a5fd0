/*
 * Supplies the document subjects to the shared criterion editor. Each subject code serves as box
 * position, mode number and enum value, and subjectKind maps it to the kind by which the base
 * editor handles its predicates.
 */
#include "documentsearcheditor.h"

#include "gui/lib/mode.h"

#include <QComboBox>

DocumentSearchEditor::DocumentSearchEditor(QWidget *parent) : AbstractSearchEditor(parent) {
  const QStringList &labels = subjectLabels();
  // Qualified because virtual dispatch in a constructor stops at this class anyway.
  DocumentSearchEditor::setupModes();
  for (const QString &label : labels)
    subjectBox()->addItem(label);
}

DocumentSearchEditor::~DocumentSearchEditor() = default;

// The name, and a code outside the enum, count as text.
AbstractSearchEditor::SubjectKind DocumentSearchEditor::subjectKind(int subject) {
  switch (static_cast<DocumentSearchSubject>(subject)) {
  case DocumentSearchSubject::DocumentContent:
    return ContentKind;
  case DocumentSearchSubject::DocumentCreationDate:
  case DocumentSearchSubject::DocumentModificationDate:
    return DateKind;
  case DocumentSearchSubject::DocumentName:
    break;
  }
  return TextKind;
}

// The order must follow DocumentSearchSubject, since a label's position is its code.
const QStringList &DocumentSearchEditor::subjectLabels() {
  // Translated once, by the first editor of the process.
  static const QStringList labels{tr("DocumentName"), tr("DocumentContent"), tr("DocumentCreationDate"),
                                  tr("DocumentModificationDate")};
  return labels;
}

void DocumentSearchEditor::setSubject(int subject) { selectSubject(subject, SubjectCount, "DocumentSearchEditor"); }

// Its warning names the base editor.
void DocumentSearchEditor::setPredicate(int predicate) {
  selectPredicate(predicate, SubjectCount, &subjectKind, "AbstractSearchEditor");
}

void DocumentSearchEditor::setupModes() {
  registerSubjectModes(SubjectCount, &subjectKind);
  // Connected before setMode(0), so that the signal for the first mode can reach enterMode.
  connect(mode(), &Mode::enterMode, this, &DocumentSearchEditor::enterMode);
  mode()->setMode(0);
}

void DocumentSearchEditor::enterMode(int mode) { fillPredicates(mode, SubjectCount, &subjectKind); }
