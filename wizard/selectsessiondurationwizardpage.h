#pragma once

#include <QWizardPage>

class QComboBox;
class QLabel;
class QRadioButton;
class QSpinBox;

// Chooses whether a session opened with a key is limited, and to how many minutes or hours
// (1 to 28800 of either).
//
// Fields: "restrictedDuration" (flag), "durationSpinBox" (the number) and "durationComboBox"
// (the unit: 0 minutes, 1 hours).
class SelectSessionDurationWizardPage : public QWizardPage {
  Q_OBJECT

public:
  static constexpr int MinimumDuration = 1;
  static constexpr int MaximumDuration = 28800;

  explicit SelectSessionDurationWizardPage(QWidget *parent = nullptr);
  ~SelectSessionDurationWizardPage() override;

  // Going Back keeps the choice.
  void cleanupPage() override;

private slots:
  void toggleRestrictedDuration(bool state);

private:
  QRadioButton *m_unrestrictedDurationRadioButton;
  QRadioButton *m_restrictedDurationRadioButton;
  QLabel *m_durationLabel;
  QLabel *m_unitsLabel;
  QSpinBox *m_durationSpinBox;
  QComboBox *m_unitsComboBox;
};
