#pragma once

#include <QString>
#include <QStringList>

class QTextEdit;
class QWizardPage;

// The read-only text of the set wizards' introduction and confirmation pages: one text edit
// filling the page, which takes no focus and offers no interaction.
QTextEdit *addReadOnlyTextEdit(QWizardPage *page);

// Replaces %1, %2, ... in one pass, so that a value holding "%2" stays as it is.
QString fillPlaceholders(const QString &text, const QStringList &values);

// Shows a text with its values. A text with markup is shown as rich text and its values as
// written (a name holding "<b>" shows those characters); a plain text stays plain.
void setTextWithValues(QTextEdit *edit, const QString &text, const QStringList &values);
