#pragma once

#include <QTextDocument>

// The rich-text document behind the editors and readers: a body is laid out in Verdana 10
// unless its HTML says otherwise.
class TextDocument : public QTextDocument {
  Q_OBJECT

public:
  explicit TextDocument(QObject *parent = nullptr);
  ~TextDocument() override;

  static QFont defaultFont();
};
