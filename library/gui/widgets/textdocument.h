#pragma once

#include "bodypictures.h"

#include <QTextDocument>

class QTextEdit;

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
  // Whether the document reads its pictures (Pictures::Read): a document that will be shown.
  bool readsPictures() const { return !m_unread; }

protected:
  QVariant loadResource(int type, const QUrl &name) override;

private:
  BodyPictures::PictureCache m_pictures;
  bool m_unread = false;
};

// Gives the view a document read while no view showed it (as boundBody reads a body): the page
// has no size until the view gives it its width. Made at the document's own unbounded width, it
// would lay the first part of the body out once more, a quarter of a second for a long one (a body
// a window shows goes through BodyShowing, which holds the layout until the window has its size).
// The document the view showed before is deleted when the view is its parent, once the event being
// handled is done.
void showDocument(QTextEdit &view, QTextDocument *document);
