#pragma once

#include "bodypictures.h"

#include <QTextDocument>

// The rich-text document behind the editors and readers: a body is laid out in Verdana 10
// unless its HTML says otherwise, and its pictures are only those BodyPictures allows, each
// decoded once for as long as the document lives.
class TextDocument : public QTextDocument {
  Q_OBJECT

public:
  // Whether the document reads the pictures its body names: a document that is only written out
  // again, never shown, reads none, and the walk of its body (parsedbody.h) takes each for the
  // toolkit's picture of a missing one.
  enum class Pictures { Read, Unread };

  explicit TextDocument(QObject *parent = nullptr, Pictures pictures = Pictures::Read);
  ~TextDocument() override;

  static QFont defaultFont();

protected:
  QVariant loadResource(int type, const QUrl &name) override;

private:
  BodyPictures::PictureCache m_pictures;
  bool m_unread = false;
};
