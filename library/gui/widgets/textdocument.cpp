#include "textdocument.h"

#include <QFont>
#include <QTextEdit>

TextDocument::TextDocument(QObject *parent, Pictures pictures)
    : QTextDocument(parent), m_unread(pictures == Pictures::Unread) {
  setDefaultFont(defaultFont());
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
  document->setPageSize(QSizeF(0, 0));
  view.setDocument(document);
}
