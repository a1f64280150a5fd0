/*
 * Builds the pages common to the set wizards and fills their texts. A page class passes a
 * translated template and its values to setTextWithValues, which decides between plain and rich
 * text and lets fillPlaceholders insert the values.
 */
#include "setwizardtext.h"

#include "wizardlook.h"

#include <QTextDocument>
#include <QTextEdit>

void setUpSetWizard(QWizard *wizard, const QString &title, const QString &logo, QWizardPage *introduction,
                    QWizardPage *selection, QWizardPage *confirmation) {
  setUpWizard(wizard, title, logo, QSize(640, 480), {introduction, selection, confirmation});
}

QString fillPlaceholders(const QString &text, const QStringList &values) {
  QString filled;
  filled.reserve(text.size());
  for (int at = 0; at < text.size(); ++at) {
    // A % without a digit after it is copied as it stands, as in "100%".
    if (text.at(at) == QLatin1Char('%') && at + 1 < text.size() && text.at(at + 1).isDigit()) {
      int end = at + 1;
      int number = 0;
      // Takes all the digits, so %12 means value 12, not value 1 followed by a 2.
      while (end < text.size() && text.at(end).isDigit())
        number = number * 10 + text.at(end++).digitValue();
      // A number without a value, such as %0, or %3 with two values, stays in the text.
      if (number >= 1 && number <= values.size()) {
        filled += values.at(number - 1);
        // Stops on the last digit because the loop's ++at then steps past it.
        at = end - 1;
        continue;
      }
    }
    filled += text.at(at);
  }
  return filled;
}

void setTextWithValues(QTextEdit *edit, const QString &text, const QStringList &values) {
  // Tests the template before filling it, so markup in a value cannot switch a plain text to rich
  // text.
  if (!Qt::mightBeRichText(text)) {
    edit->setPlainText(fillPlaceholders(text, values));
    return;
  }
  QStringList escaped;
  for (const QString &value : values)
    escaped.append(value.toHtmlEscaped());
  edit->setHtml(fillPlaceholders(text, escaped));
}

SetWizardIntroductionPage::SetWizardIntroductionPage(const QString &itemName, const QString &holderName,
                                                     QWidget *parent, const QString &title, const QString &subTitle,
                                                     const QString &logo, const QString &text)
    : QWizardPage(parent), m_itemName(itemName), m_holderName(holderName) {
  setPageHeading(this, title, subTitle, logo);
  // The edit's pointer is not kept, since this text is set once.
  setTextWithValues(addReadOnlyTextEdit(this), text, {m_holderName, m_itemName});
}

SetWizardConfirmationPage::SetWizardConfirmationPage(const QString &itemName, const QString &holderName,
                                                     QWizard *wizard, const QString &title, const QString &subTitle)
    : QWizardPage(wizard),
      m_itemName(itemName),
      m_holderName(holderName),
      m_wizard(wizard),
      m_textEdit(setUpConfirmationPage(this, title, subTitle)) {}

// Replaces QWizardPage's default, which would reset the page's own fields.
void SetWizardConfirmationPage::cleanupPage() {}
