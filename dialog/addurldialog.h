#pragma once

#include "twolinedialog.h"

#include <QString>

// Asks for the address and description of a web page to attach to a document. OK stays
// disabled until the typed address is a valid https address.
class AddUrlDialog : public TwoLineDialog {
  Q_OBJECT

public:
  explicit AddUrlDialog(QWidget *parent = nullptr);
  ~AddUrlDialog() override;

  // The typed texts as they stand.
  QString url() const;
  QString description() const;

  // Whether text names a web page over https: a non-empty, valid address whose scheme,
  // in any letter case, is "https".
  static bool isSecureUrl(const QString &text);

private slots:
  void urlEdited(const QString &text);
};
