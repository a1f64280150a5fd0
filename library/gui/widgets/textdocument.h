#pragma once

#include "bodypictures.h"

#include <QTextDocument>

// The rich-text document behind the editors and readers: a body is laid out in Verdana 10
// unless its HTML says otherwise, and its pictures are only those BodyPictures allows, each
// decoded once for as long as the document lives.
class TextDocument : public QTextDocument {
  Q_OBJECT

public:
  explicit TextDocument(QObject *parent = nullptr);
  ~TextDocument() override;

  static QFont defaultFont();

protected:
  QVariant loadResource(int type, const QUrl &name) override;

private:
  BodyPictures::PictureCache m_pictures;
};
