#pragma once

#include "twolinedialog.h"

#include <QString>

// Asks for a new folder's name and description; the caller creates the folder.
class CreateFolderDialog : public TwoLineDialog {
  Q_OBJECT

public:
  explicit CreateFolderDialog(QWidget *parent = nullptr);
  ~CreateFolderDialog() override;

  // The typed texts without leading and trailing white space.
  QString name() const;
  QString description() const;
};
