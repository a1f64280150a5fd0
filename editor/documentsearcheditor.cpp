#include "documentsearcheditor.h"

#include "mode.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QtDebug>

DocumentSearchEditor::DocumentSearchEditor(QWidget *parent) : AbstractSearchEditor(parent) {
  const QStringList &labels = subjectLabels();
  DocumentSearchEditor::setupModes();
  for (const QString &label : labels)
    subjectBox()->addItem(label);
}

DocumentSearchEditor::~DocumentSearchEditor() = default;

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

const QStringList &DocumentSearchEditor::subjectLabels() {
  // Translated once, by the first editor of the process.
  static const QStringList labels{tr("DocumentName"), tr("DocumentContent"), tr("DocumentCreationDate"),
                                  tr("DocumentModificationDate")};
  return labels;
}

void DocumentSearchEditor::setSubject(int subject) {
  if (static_cast<unsigned>(subject) >= static_cast<unsigned>(SubjectCount)) {
    qWarning("DocumentSearchEditor::setSubject(%d): invalid index", subject);
    return;
  }
  subjectBox()->setCurrentIndex(subject);
}

void DocumentSearchEditor::setPredicate(int predicate) {
  const int current = subject();
  if (static_cast<unsigned>(current) >= static_cast<unsigned>(SubjectCount)) {
    qWarning("AbstractSearchEditor::setPredicate(%d): invalid index", predicate);
    return;
  }
  if (static_cast<unsigned>(predicate) < static_cast<unsigned>(predicateCount(subjectKind(current))))
    predicateBox()->setCurrentIndex(predicate);
}

void DocumentSearchEditor::setupModes() {
  for (int subject = 0; subject < SubjectCount; ++subject)
    mode()->registerMode(subject);
  for (int subject = 0; subject < SubjectCount; ++subject) {
    const bool dateKind = subjectKind(subject) == DateKind;
    mode()->registerProperty(subject, Mode::EnterPhase, textField(), "visible", !dateKind);
    mode()->registerProperty(subject, Mode::EnterPhase, dateField(), "visible", dateKind);
  }
  connect(mode(), &Mode::enterMode, this, &DocumentSearchEditor::enterMode);
  mode()->setMode(0);
}

void DocumentSearchEditor::enterMode(int mode) {
  predicateBox()->clear();
  if (static_cast<unsigned>(mode) >= static_cast<unsigned>(SubjectCount))
    return;
  for (const QString &label : predicateLabels(subjectKind(mode)))
    predicateBox()->addItem(label);
  predicateBox()->setCurrentIndex(0);
}
