#pragma once

#include <QString>
#include <QStringList>
#include <QWizardPage>

class QTextEdit;
class QWizard;

// What the set wizards share: their window, the make of their introduction and confirmation
// pages, and the values in those pages' read-only text.

// Title, the introduction page's logo as window icon, 640 by 480 pixels at least, and the
// introduction, selection and confirmation pages as ids 0, 1 and 2.
void setUpSetWizard(QWizard *wizard, const QString &title, const QString &logo, QWizardPage *introduction,
                    QWizardPage *selection, QWizardPage *confirmation);

// Replaces %1, %2, ... in one pass, so that a value holding "%2" stays as it is.
QString fillPlaceholders(const QString &text, const QStringList &values);

// Shows a text with its values. A text with markup is shown as rich text and its values as
// written (a name holding "<b>" shows those characters); a plain text stays plain.
void setTextWithValues(QTextEdit *edit, const QString &text, const QStringList &values);

// A set wizard's introduction page: title, subtitle, logo and the read-only introduction text
// with %1 the holder name and %2 the item name. It has no meta-object of its own, so each
// page class keeps its own name and translation context.
class SetWizardIntroductionPage : public QWizardPage {
protected:
  SetWizardIntroductionPage(const QString &itemName, const QString &holderName, QWidget *parent, const QString &title,
                            const QString &subTitle, const QString &logo, const QString &text);

  QString m_itemName;
  QString m_holderName;
};

// A set wizard's confirmation page: title, subtitle, the chequered flag and the read-only text
// edit that the page class fills on entering; going Back does nothing. No meta-object of its
// own either.
class SetWizardConfirmationPage : public QWizardPage {
public:
  void cleanupPage() override;

protected:
  SetWizardConfirmationPage(const QString &itemName, const QString &holderName, QWizard *wizard, const QString &title,
                            const QString &subTitle);

  QString m_itemName;
  QString m_holderName;
  QWizard *m_wizard;
  QTextEdit *m_textEdit;
};
