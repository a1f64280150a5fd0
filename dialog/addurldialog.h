#pragma once

#include "twolinedialog.h"

#include <QString>

// Asks for the address and description of a web page to attach to a document. OK stays
// disabled until the typed address is a secure web address (Url::isSecure).
class AddUrlDialog : public TwoLineDialog {
  Q_OBJECT

public:
  explicit AddUrlDialog(QWidget *parent = nullptr);
  ~AddUrlDialog() override;

  // The typed texts as they stand.
  QString url() const;
  QString description() const;

private slots:
  void urlEdited(const QString &text);
};
