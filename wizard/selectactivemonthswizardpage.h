#pragma once

#include <QWizardPage>

#include <array>

class QCheckBox;
class QGroupBox;

// Chooses the months of the year during which a new key is active: one field per month,
// "january" to "december". Checking or unchecking the group box chooses or clears them all.
class SelectActiveMonthsWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit SelectActiveMonthsWizardPage(QWidget *parent = nullptr);
  ~SelectActiveMonthsWizardPage() override;

  // Going Back keeps the choices.
  void cleanupPage() override;

private slots:
  void toggleCheckBoxes(bool state);

private:
  QGroupBox *m_groupBox;
  std::array<QCheckBox *, 12> m_monthCheckBoxes;  // January first
};
