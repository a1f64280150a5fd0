#include "textdocument.h"

#include <QFont>

TextDocument::TextDocument(QObject *parent) : QTextDocument(parent) { setDefaultFont(defaultFont()); }

TextDocument::~TextDocument() = default;

QFont TextDocument::defaultFont() { return QFont(QStringLiteral("Verdana"), 10); }
