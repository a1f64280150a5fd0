#pragma once

#include <QWizardPage>

#include <array>

class QCheckBox;
class QGroupBox;

// Chooses the days of the week on which a new key is active: one field per weekday,
// "monday" to "sunday". Checking or unchecking the group box chooses or clears them all.
class SelectActiveDaysWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit SelectActiveDaysWizardPage(QWidget *parent = nullptr);
  ~SelectActiveDaysWizardPage() override;

  // Going Back keeps the choices.
  void cleanupPage() override;

private slots:
  void toggleCheckBoxes(bool state);

private:
  QGroupBox *m_groupBox;
  std::array<QCheckBox *, 7> m_dayCheckBoxes;  // Monday first
};
