/*
 * Shows one search condition as a row of two combo boxes, a text field and a date field, and
 * announces edits through the commitData signal. The widgets themselves hold the condition: the
 * getters read them directly, so there is no second copy to keep in step. Predicates are known by
 * their index, and two switches give their labels and their number for each kind of subject.
 */
#include "abstractsearcheditor.h"

#include "mode.h"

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
  // translate() returns the key itself when it finds no translation, which is how the next line
  // tells that the catalogue has no format.
  const QString format = QCoreApplication::translate("QApplication", "QDateFormat");
  return format == QLatin1String("QDateFormat") ? QStringLiteral("yyyy-MM-dd") : format;
}

}  // namespace

// The four input widgets start without a parent; setLayout() in setupLayout() makes this widget
// their parent, and so their owner.
AbstractSearchEditor::AbstractSearchEditor(QWidget *parent)
    : QWidget(parent),
      m_subjectBox(new QComboBox),
      m_predicateBox(new QComboBox),
      m_textField(new QLineEdit),
      m_dateField(new QDateEdit(QDate::currentDate())),
      m_mode(new Mode(this)) {
  AbstractSearchEditor::setupLayout();
}

AbstractSearchEditor::~AbstractSearchEditor() = default;

int AbstractSearchEditor::subject() const { return m_subjectBox->currentIndex(); }

int AbstractSearchEditor::predicate() const { return m_predicateBox->currentIndex(); }

QString AbstractSearchEditor::text() const { return m_textField->text().trimmed(); }

QDate AbstractSearchEditor::date() const { return m_dateField->date(); }

void AbstractSearchEditor::setText(const QString &text) { m_textField->setText(text.trimmed()); }

// A changed date emits dateChanged and so commitData, while setText() leads to no commitData,
// because editingFinished is not sent for text set by code. A date past the field's maximum is cut
// back to it.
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

  m_dateField->setMaximumDate(QDate::currentDate());
  m_dateField->setCalendarPopup(true);
  m_dateField->setDisplayFormat(dateFormat());

  auto *layout = new QHBoxLayout;
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(m_subjectBox, 0);
  layout->addWidget(m_predicateBox, 0);
  layout->addWidget(m_textField, 1);
  layout->addWidget(m_dateField, 1);
  setLayout(layout);

  // The first item put into an empty combo box becomes current, so filling the subject box later
  // runs subjectChanged(0).
  connect(m_subjectBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &AbstractSearchEditor::subjectChanged);
  connect(m_predicateBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
          &AbstractSearchEditor::predicateChanged);
  connect(m_textField, &QLineEdit::editingFinished, this, &AbstractSearchEditor::textEditingFinished);
  connect(m_dateField, &QDateEdit::dateChanged, this, &AbstractSearchEditor::dateChanged);

  m_subjectBox->setCurrentIndex(0);
}

QSize AbstractSearchEditor::sizeHint() const {
  // Boxes 80 and 90 wide and an X of 10 give 80 + 90 + 240 + 24 = 434 pixels; the date field is
  // not counted.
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
    return {tr("Equal"),    tr("NotEqual"),        tr("LessThan"),
            tr("GreaterThan"), tr("LessThanOrEqual"), tr("GreaterThanOrEqual")};
  }
  return {};
}

// Must match the length of each predicateLabels() list: a label added there needs a higher number
// here.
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

void AbstractSearchEditor::subjectChanged(int index) {
  // The mode is set first, so that a slot called directly by commitData finds it already matching
  // the new subject.
  m_mode->setMode(index);
  emit commitData(this);
}

void AbstractSearchEditor::predicateChanged(int /*index*/) { emit commitData(this); }

void AbstractSearchEditor::textEditingFinished() { emit commitData(this); }

void AbstractSearchEditor::dateChanged(QDate /*date*/) { emit commitData(this); }
