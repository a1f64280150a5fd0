#pragma once

#include <QWizardPage>

class QCheckBox;

// Switches the active status of a new key on or off (field "active"); the logo shows a
// running or a stopped key to match.
class SelectActiveStatusWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit SelectActiveStatusWizardPage(QWidget *parent = nullptr);
  ~SelectActiveStatusWizardPage() override;

  // Going Back keeps the choice.
  void cleanupPage() override;

private slots:
  void toggleActiveStatus(int state);

private:
  QCheckBox *m_activeStatusCheckBox;
};
