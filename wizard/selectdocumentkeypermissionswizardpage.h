#pragma once

#include <QWizardPage>

#include <array>

class QCheckBox;

// Chooses what a new document key allows: one field per permission (view, update, copy
// from and to the clipboard, export to a text or PDF file, print, search). Only viewing is
// chosen at first.
class SelectDocumentKeyPermissionsWizardPage : public QWizardPage {
  Q_OBJECT

public:
  explicit SelectDocumentKeyPermissionsWizardPage(QWidget *parent = nullptr);
  ~SelectDocumentKeyPermissionsWizardPage() override;

  // Going Back keeps the choices.
  void cleanupPage() override;

private:
  std::array<QCheckBox *, 8> m_permissionCheckBoxes;
};
