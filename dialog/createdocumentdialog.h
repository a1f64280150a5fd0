#pragma once

#include "twolinedialog.h"

#include <QString>

// Asks for a new document's name and description; the caller creates the document.
class CreateDocumentDialog : public TwoLineDialog {
  Q_OBJECT

public:
  explicit CreateDocumentDialog(QWidget *parent = nullptr);
  ~CreateDocumentDialog() override;

  // The typed texts without leading and trailing white space.
  QString name() const;
  QString description() const;
};
