#pragma once

#include <QList>

class QWizard;
class QWizardPage;
class SelectActiveDaysWizardPage;
class SelectActiveHoursWizardPage;
class SelectActiveMonthsWizardPage;
class SelectActiveStatusWizardPage;
class SelectExpirationDateWizardPage;
class SelectPasscodeWizardPage;
class SelectSessionDurationWizardPage;

// The pages through which a create-key wizard asks for the parts of the key every kind of key
// has: when it is active, its session duration, expiration date and passcode. They stand
// between the permissions page and the key holders' page; the wizard given owns them.
struct KeyTemplatePages {
  explicit KeyTemplatePages(QWizard *wizard);

  // The pages in the order the wizard shows them.
  QList<QWizardPage *> pages() const;

  SelectActiveStatusWizardPage *m_selectActiveStatusWizardPage;
  SelectActiveMonthsWizardPage *m_selectActiveMonthsWizardPage;
  SelectActiveDaysWizardPage *m_selectActiveDaysWizardPage;
  SelectActiveHoursWizardPage *m_selectActiveHoursWizardPage;
  SelectSessionDurationWizardPage *m_selectSessionDurationWizardPage;
  SelectExpirationDateWizardPage *m_selectExpirationDateWizardPage;
  SelectPasscodeWizardPage *m_selectPasscodeWizardPage;
};
