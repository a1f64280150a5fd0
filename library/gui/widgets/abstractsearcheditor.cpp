/*
 * Gathers one search criterion from two combo boxes and either a text or a date field, and
 * announces changes by emitting commitData with the editor itself. The subject's index doubles as
 * the mode number, and its kind decides which value field is visible and which predicates are
 * offered. Concrete editors supply the subject count and a kind function to the shared helpers
 * here. The subject has to be set before the predicate, because a predicate is checked against the
 * current subject.
 */
#include "abstractsearcheditor.h"

#include "gui/lib/clocktime.h"
#include "gui/lib/mode.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QtDebug>

namespace {

// The catalogue's date format; its English text while no catalogue is installed.
QString dateFormat() {
  // translate() returns its key when no translation is found, so equality with the key selects the
  // fallback pattern.
  const QString format = QCoreApplication::translate("QApplication", "QDateFormat");
  return format == QLatin1String("QDateFormat") ? QStringLiteral("yyyy-MM-dd") : format;
}

}  // namespace

// The child widgets start without a parent; setLayout() in setupLayout() hands them to this
// editor, which then deletes them.
AbstractSearchEditor::AbstractSearchEditor(QWidget *parent)
    : QWidget(parent),
      m_subjectBox(new QComboBox),
      m_predicateBox(new QComboBox),
      m_textField(new QLineEdit),
      m_dateField(new QDateEdit(ClockTime::currentDate())),
      m_mode(new Mode(this)) {
  AbstractSearchEditor::setupLayout();
}

AbstractSearchEditor::~AbstractSearchEditor() = default;

int AbstractSearchEditor::subject() const { return m_subjectBox->currentIndex(); }

int AbstractSearchEditor::predicate() const { return m_predicateBox->currentIndex(); }

QString AbstractSearchEditor::text() const { return m_textField->text().trimmed(); }

QDate AbstractSearchEditor::date() const { return m_dateField->date(); }

void AbstractSearchEditor::setText(const QString &text) { m_textField->setText(text.trimmed()); }

// Unlike setText(), which does not trigger editingFinished, a date that differs from the shown one
// emits dateChanged and so commitData.
void AbstractSearchEditor::setDate(const QDate &date) {
  if (!date.isValid()) {
    qWarning("AbstractSearchEditor::setDate(): invalid date");
    return;
  }
  m_dateField->setDate(date);
}

void AbstractSearchEditor::setupLayout() {
  m_subjectBox->setFrame(false);
  m_subjectBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  m_predicateBox->setFrame(false);
  m_predicateBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);

  // The limit is the day the editor was built; it does not move while the editor stays open.
  m_dateField->setMaximumDate(ClockTime::currentDate());
  m_dateField->setCalendarPopup(true);
  m_dateField->setDisplayFormat(dateFormat());

  auto *layout = new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_subjectBox, 0);
  layout->addWidget(m_predicateBox, 0);
  layout->addWidget(m_textField, 1);
  layout->addWidget(m_dateField, 1);
  setLayout(layout);

  // Connected after the fields are configured, so that setting them up emits no commitData.
  connect(m_subjectBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &AbstractSearchEditor::subjectChanged);
  connect(m_predicateBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &AbstractSearchEditor::predicateChanged);
  connect(m_textField, &QLineEdit::editingFinished, this, &AbstractSearchEditor::textEditingFinished);
  connect(m_dateField, &QDateEdit::dateChanged, this, &AbstractSearchEditor::dateChanged);

  m_subjectBox->setCurrentIndex(0);
}

QSize AbstractSearchEditor::sizeHint() const {
  // Only one value field shows at a time, so one width serves both: boxes of 90 and 110 with an X
  // of 8 pixels give 90 + 110 + 192 + 24 = 416.
  const int textWidth = fontMetrics().horizontalAdvance(QString(24, QLatin1Char('X')));
  return QSize(m_subjectBox->sizeHint().width() + m_predicateBox->sizeHint().width() + textWidth + 24,
               m_subjectBox->sizeHint().height());
}

QStringList AbstractSearchEditor::predicateLabels(SubjectKind kind) {
  switch (kind) {
  case TextKind:
    return {tr("Equal"), tr("NotEqual"), tr("Like"), tr("NotLike")};
  case ContentKind:
    return {tr("Contains")};
  case DateKind:
    return {tr("Equal"),       tr("NotEqual"),        tr("LessThan"),
            tr("GreaterThan"), tr("LessThanOrEqual"), tr("GreaterThanOrEqual")};
  }
  return {};
}

// Must agree with the list lengths in predicateLabels(), since selectPredicate() takes its upper
// bound from here.
int AbstractSearchEditor::predicateCount(SubjectKind kind) {
  switch (kind) {
  case TextKind:
    return 4;
  case ContentKind:
    return 1;
  case DateKind:
    return 6;
  }
  return 0;
}

void AbstractSearchEditor::selectSubject(int subject, int subjectCount, const char *who) {
  // The cast lets one comparison refuse negatives too: -1 becomes a huge unsigned value.
  if (static_cast<unsigned>(subject) >= static_cast<unsigned>(subjectCount)) {
    qWarning("%s::setSubject(%d): invalid index", who, subject);
    return;
  }
  m_subjectBox->setCurrentIndex(subject);
}

void AbstractSearchEditor::selectPredicate(int predicate, int subjectCount, KindOf kindOf, const char *who) {
  const int current = subject();
  if (static_cast<unsigned>(current) >= static_cast<unsigned>(subjectCount)) {
    qWarning("%s::setPredicate(%d): invalid index", who, predicate);
    return;
  }
  // An index beyond the kind's list is dropped silently: 4 is ignored for a text subject, but
  // valid for a date subject.
  if (static_cast<unsigned>(predicate) < static_cast<unsigned>(predicateCount(kindOf(current))))
    m_predicateBox->setCurrentIndex(predicate);
}

void AbstractSearchEditor::registerSubjectModes(int subjectCount, KindOf kindOf) {
  for (int subject = 0; subject < subjectCount; ++subject)
    m_mode->registerMode(subject);
  for (int subject = 0; subject < subjectCount; ++subject) {
    const bool dateKind = kindOf(subject) == DateKind;
    m_mode->registerProperty(subject, Mode::EnterPhase, m_textField, "visible", !dateKind);
    m_mode->registerProperty(subject, Mode::EnterPhase, m_dateField, "visible", dateKind);
  }
}

// Clearing a filled box and adding the first label each change the current index, so commitData
// can go out mid-refill, when predicate() may be -1.
void AbstractSearchEditor::fillPredicates(int mode, int subjectCount, KindOf kindOf) {
  m_predicateBox->clear();
  if (static_cast<unsigned>(mode) >= static_cast<unsigned>(subjectCount))
    return;
  for (const QString &label : predicateLabels(kindOf(mode)))
    m_predicateBox->addItem(label);
  m_predicateBox->setCurrentIndex(0);
}

void AbstractSearchEditor::subjectChanged(int index) {
  // The mode switches before the commit, so listeners read the editor in its new mode.
  m_mode->setMode(index);
  emit commitData(this);
}

void AbstractSearchEditor::predicateChanged(int /*index*/) { emit commitData(this); }

void AbstractSearchEditor::textEditingFinished() { emit commitData(this); }

void AbstractSearchEditor::dateChanged(QDate /*date*/) { emit commitData(this); }
