/*
 * Gives wizards and their pages a common look; the confirmation page is assembled from the same
 * heading and text edit helpers that other pages can call singly.
 */
#include "wizardlook.h"

#include <QIcon>
#include <QPixmap>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

void setUpWizard(QWizard *wizard, const QString &title, const QString &icon, const QSize &minimumSize,
                 const QList<QWizardPage *> &pages) {
  wizard->setWindowTitle(title);
  wizard->setWindowIcon(QIcon(icon));
  wizard->setWizardStyle(QWizard::ModernStyle);
  wizard->setMinimumSize(minimumSize);
  // addPage makes the wizard the owner of each page.
  for (QWizardPage *page : pages)
    wizard->addPage(page);
}

void setPageHeading(QWizardPage *page, const QString &title, const QString &subTitle, const QString &logo) {
  page->setTitle(title);
  page->setSubTitle(subTitle);
  page->setPixmap(QWizard::LogoPixmap, QPixmap(logo));
}

QTextEdit *addReadOnlyTextEdit(QWizardPage *page, const QString &objectName) {
  auto *edit = new QTextEdit(page);
  edit->setObjectName(objectName);
  edit->setReadOnly(true);
  edit->setFocusPolicy(Qt::NoFocus);
  // Must follow setReadOnly(true), which sets interaction flags of its own that still allow
  // selecting text with the mouse.
  edit->setTextInteractionFlags(Qt::NoTextInteraction);
  // Constructing the layout with the page installs it there; a widget holds one layout, so call
  // this once per page.
  auto *layout = new QVBoxLayout(page);
  layout->addWidget(edit);
  return edit;
}

QTextEdit *setUpConfirmationPage(QWizardPage *page, const QString &title, const QString &subTitle,
                                 const QString &objectName) {
  setPageHeading(page, title, subTitle, QStringLiteral(":icons/32x32/signal_flag_checkered.png"));
  return addReadOnlyTextEdit(page, objectName);
}
