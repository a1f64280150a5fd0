#include "messagesearcheditor.h"

#include "mode.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QtDebug>

MessageSearchEditor::MessageSearchEditor(QWidget *parent) : AbstractSearchEditor(parent) {
  const QStringList &labels = subjectLabels();
  MessageSearchEditor::setupModes();
  for (const QString &label : labels)
    subjectBox()->addItem(label);
}

MessageSearchEditor::~MessageSearchEditor() = default;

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

const QStringList &MessageSearchEditor::subjectLabels() {
  // Translated once, by the first editor of the process.
  static const QStringList labels{tr("MessageFrom"), tr("MessageSubject"), tr("MessageContent"),
                                  tr("MessageCreationDate"), tr("MessageModificationDate")};
  return labels;
}

void MessageSearchEditor::setSubject(int subject) {
  if (static_cast<unsigned>(subject) >= static_cast<unsigned>(SubjectCount)) {
    qWarning("MessageSearchEditor::setSubject(%d): invalid index", subject);
    return;
  }
  subjectBox()->setCurrentIndex(subject);
}

void MessageSearchEditor::setPredicate(int predicate) {
  const int current = subject();
  if (static_cast<unsigned>(current) >= static_cast<unsigned>(SubjectCount)) {
    qWarning("MessageSearchEditor::setPredicate(%d): invalid index", predicate);
    return;
  }
  if (static_cast<unsigned>(predicate) < static_cast<unsigned>(predicateCount(subjectKind(current))))
    predicateBox()->setCurrentIndex(predicate);
}

void MessageSearchEditor::setupModes() {
  for (int subject = 0; subject < SubjectCount; ++subject)
    mode()->registerMode(subject);
  for (int subject = 0; subject < SubjectCount; ++subject) {
    const bool dateKind = subjectKind(subject) == DateKind;
    mode()->registerProperty(subject, Mode::EnterPhase, textField(), "visible", !dateKind);
    mode()->registerProperty(subject, Mode::EnterPhase, dateField(), "visible", dateKind);
  }
  connect(mode(), &Mode::enterMode, this, &MessageSearchEditor::enterMode);
  mode()->setMode(0);
}

void MessageSearchEditor::enterMode(int mode) {
  predicateBox()->clear();
  if (static_cast<unsigned>(mode) >= static_cast<unsigned>(SubjectCount))
    return;
  for (const QString &label : predicateLabels(subjectKind(mode)))
    predicateBox()->addItem(label);
  predicateBox()->setCurrentIndex(0);
}
