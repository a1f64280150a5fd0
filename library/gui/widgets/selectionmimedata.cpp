/*
 * Wraps another QMimeData, passing its formats and bytes through, and reports the selection's
 * length to the originating reader on the first read of an available format.
 */
#include "selectionmimedata.h"

#include "abstracttextreader.h"

#include <QTextDocument>

SelectionMimeData::SelectionMimeData(QMimeData *content, AbstractTextReader *origin, const QTextDocument *document,
                                     uint length)
    : m_content(content), m_origin(origin), m_document(document), m_length(length) {}

SelectionMimeData::~SelectionMimeData() = default;

QStringList SelectionMimeData::formats() const { return m_content->formats(); }

bool SelectionMimeData::isSelectionOf(const AbstractTextReader *widget, const QTextDocument *document) const {
  // The QPointers become null when their objects die, so the null checks keep null arguments from
  // matching a vanished origin.
  return m_origin != nullptr && m_origin == widget && m_document != nullptr && m_document == document;
}

QVariant SelectionMimeData::retrieveData(const QString &mimeType, QVariant::Type) const {
  if (!m_content->hasFormat(mimeType))
    return QVariant();
  if (!m_reported) {
    // Set before the signal, so a read from a directly connected slot cannot report again.
    m_reported = true;
    if (m_origin != nullptr)
      emit m_origin->copyBytesToClipboard(m_length);
  }
  // The bytes of the format; the base turns them into the type asked for.
  return m_content->data(mimeType);
}
