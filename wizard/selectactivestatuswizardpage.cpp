/*
 * Builds a wizard page with a single check box, registered as the field "active", and keeps the
 * page's logo in step with it. Each change of the box reaches toggleActiveStatus, which picks the
 * logo; the constructor uses the same path to set the first state.
 */
#include "selectactivestatuswizardpage.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QPixmap>
#include <QVBoxLayout>
#include <QWizard>

namespace {
const char *const StoppedKeyLogo = ":icons/32x32/key_stop.png";
const char *const RunningKeyLogo = ":icons/32x32/key_play.png";
}  // namespace

SelectActiveStatusWizardPage::SelectActiveStatusWizardPage(QWidget *parent)
    : QWizardPage(parent), m_activeStatusCheckBox(new QCheckBox(this)) {
  setTitle(QCoreApplication::translate("QWizardPage", "SelectActiveStatusWizardPageTitle"));
  setSubTitle(QCoreApplication::translate("QWizardPage", "SelectActiveStatusWizardPageSubTitle"));
  setPixmap(QWizard::LogoPixmap, QPixmap(QString::fromLatin1(StoppedKeyLogo)));
  m_activeStatusCheckBox->setObjectName(QStringLiteral("activeStatusCheckBox"));
  m_activeStatusCheckBox->setText(QCoreApplication::translate("QWizardPage", "ActiveStatus"));
  registerField(QStringLiteral("active"), m_activeStatusCheckBox, "checked");

  auto *layout = new QVBoxLayout(this);
  layout->addWidget(m_activeStatusCheckBox);

  // Connected before the box is ticked, so that this first change already replaces the stopped
  // logo set above. In the reverse order the box would be on beside the stopped logo.
  connect(m_activeStatusCheckBox, &QCheckBox::stateChanged, this, &SelectActiveStatusWizardPage::toggleActiveStatus);
  m_activeStatusCheckBox->setChecked(true);
}

SelectActiveStatusWizardPage::~SelectActiveStatusWizardPage() = default;

void SelectActiveStatusWizardPage::cleanupPage() {}

// state is a Qt::CheckState: 0 (unchecked) gives the stopped key, 2 (checked) the running one.
void SelectActiveStatusWizardPage::toggleActiveStatus(int state) {
  setPixmap(QWizard::LogoPixmap,
            QPixmap(QString::fromLatin1(state != Qt::Unchecked ? RunningKeyLogo : StoppedKeyLogo)));
}
