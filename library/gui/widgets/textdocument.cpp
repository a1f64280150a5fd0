#include "textdocument.h"

#include <QFont>

TextDocument::TextDocument(QObject *parent) : QTextDocument(parent) { setDefaultFont(defaultFont()); }

TextDocument::~TextDocument() = default;

QFont TextDocument::defaultFont() { return QFont(QStringLiteral("Verdana"), 10); }

QVariant TextDocument::loadResource(int type, const QUrl &name) { return m_pictures.resource(type, name); }
