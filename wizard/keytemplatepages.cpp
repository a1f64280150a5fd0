/*
 * Creates the seven pages that the create-key wizards share and lists them in display order, for a
 * wizard to add among its own.
 */
#include "keytemplatepages.h"

#include "selectactivedayswizardpage.h"
#include "selectactivehourswizardpage.h"
#include "selectactivemonthswizardpage.h"
#include "selectactivestatuswizardpage.h"
#include "selectexpirationdatewizardpage.h"
#include "selectpasscodewizardpage.h"
#include "selectsessiondurationwizardpage.h"

#include <QWizard>

// The wizard is each page's parent and deletes it, so these pointers must not be used after the
// wizard is gone.
KeyTemplatePages::KeyTemplatePages(QWizard *wizard)
    : m_selectActiveStatusWizardPage(new SelectActiveStatusWizardPage(wizard)),
      m_selectActiveMonthsWizardPage(new SelectActiveMonthsWizardPage(wizard)),
      m_selectActiveDaysWizardPage(new SelectActiveDaysWizardPage(wizard)),
      m_selectActiveHoursWizardPage(new SelectActiveHoursWizardPage(wizard)),
      m_selectSessionDurationWizardPage(new SelectSessionDurationWizardPage(wizard)),
      m_selectExpirationDateWizardPage(new SelectExpirationDateWizardPage(wizard)),
      m_selectPasscodeWizardPage(new SelectPasscodeWizardPage(wizard)) {}

QList<QWizardPage *> KeyTemplatePages::pages() const {
  // The list order is what callers rely on; a new page must be added here as well as in the
  // constructor.
  return {m_selectActiveStatusWizardPage, m_selectActiveMonthsWizardPage,    m_selectActiveDaysWizardPage,
          m_selectActiveHoursWizardPage,  m_selectSessionDurationWizardPage, m_selectExpirationDateWizardPage,
          m_selectPasscodeWizardPage};
}
