#pragma once

#include <QList>
#include <QSize>
#include <QString>

class QTextEdit;
class QWizard;
class QWizardPage;

// What the key wizards' windows and pages share. The texts come in already translated, so each
// keeps the context of the class that asks for it.

// Title, window icon, the modern style, a minimum size and the pages in the order given
// (ids from 0).
void setUpWizard(QWizard *wizard, const QString &title, const QString &icon, const QSize &minimumSize,
                 const QList<QWizardPage *> &pages);

// A page's title, subtitle and logo picture.
void setPageHeading(QWizardPage *page, const QString &title, const QString &subTitle, const QString &logo);

// A text edit filling the page, read-only, taking no focus and offering no interaction.
QTextEdit *addReadOnlyTextEdit(QWizardPage *page, const QString &objectName = QStringLiteral("textEdit"));

// A last page: its title and subtitle, the chequered flag as logo and its read-only text edit.
QTextEdit *setUpConfirmationPage(QWizardPage *page, const QString &title, const QString &subTitle,
                                 const QString &objectName = QStringLiteral("textEdit"));
