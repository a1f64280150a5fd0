#include "setwizardtext.h"

#include <QTextDocument>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWizardPage>

QTextEdit *addReadOnlyTextEdit(QWizardPage *page) {
  auto *edit = new QTextEdit(page);
  edit->setObjectName(QStringLiteral("textEdit"));
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  edit->setTextInteractionFlags(Qt::NoTextInteraction);
  auto *layout = new QVBoxLayout(page);
  layout->addWidget(edit);
  return edit;
}

QString fillPlaceholders(const QString &text, const QStringList &values) {
  QString filled;
  filled.reserve(text.size());
  for (int at = 0; at < text.size(); ++at) {
    if (text.at(at) == QLatin1Char('%') && at + 1 < text.size() && text.at(at + 1).isDigit()) {
      int end = at + 1;
      int number = 0;
      while (end < text.size() && text.at(end).isDigit())
        number = number * 10 + text.at(end++).digitValue();
      if (number >= 1 && number <= values.size()) {
        filled += values.at(number - 1);
        at = end - 1;
        continue;
      }
    }
    filled += text.at(at);
  }
  return filled;
}

void setTextWithValues(QTextEdit *edit, const QString &text, const QStringList &values) {
  if (!Qt::mightBeRichText(text)) {
    edit->setPlainText(fillPlaceholders(text, values));
    return;
  }
  QStringList escaped;
  for (const QString &value : values)
    escaped.append(value.toHtmlEscaped());
  edit->setHtml(fillPlaceholders(text, escaped));
}
