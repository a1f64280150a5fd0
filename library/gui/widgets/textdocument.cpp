#include "textdocument.h"

#include "gui/body/layouttrial.h"

#include <QFont>
#include <QPointer>
#include <QTextEdit>

TextDocument::TextDocument(QObject *parent, Pictures pictures)
    : QTextDocument(parent), m_unread(pictures == Pictures::Unread) {
  setDefaultFont(defaultFont());
  // A document that shows a body is laid out in the worker first: it starts now, while the body
  // is on its way.
  if (!m_unread)
    LayoutTrial::prepare();
  connect(this, &QTextDocument::contentsChange, this,
          [this](int position, int, int added) { m_pictures.contentsChanged(*this, position, added); });
}

TextDocument::~TextDocument() = default;

QFont TextDocument::defaultFont() { return QFont(QStringLiteral("Verdana"), 10); }

QVariant TextDocument::loadResource(int type, const QUrl &name) {
  if (m_unread && type == QTextDocument::ImageResource)
    return QVariant();
  return m_pictures.resource(type, name);
}

void showDocument(QTextEdit &view, QTextDocument *document) {
  const QPointer<QTextDocument> previous = view.document();
  document->setPageSize(QSizeF(0, 0));
  view.setDocument(document);
  // The toolkit deletes only a document its own control made: one the view owns goes here, so
  // that a view shown one body after another holds one. It goes once the event being handled is
  // done: what showed it may be telling of it now.
  if (previous != nullptr && previous != document && previous->parent() == &view) {
    previous->setParent(nullptr);
    previous->deleteLater();
  }
}
