#pragma once

#include <QMimeData>
#include <QPointer>

#include <memory>

class AbstractTextReader;
class QTextDocument;

// A text widget's selection offered without an explicit copy: dragged out, or held as the X11
// primary selection that a middle click pastes elsewhere. The text leaves only when someone
// takes it: the first time any of its formats is read, the widget reports the selection's
// length with copyBytesToClipboard, the report of an explicit copy, so the copy is audited
// once, by whoever takes it. The widget it came from takes its own selection back quietly
// through content() (a move or a copy inside the same text, where nothing leaves).
class SelectionMimeData : public QMimeData {
  Q_OBJECT

public:
  // content is the toolkit's data of the selection; length its size in 16-bit characters.
  SelectionMimeData(QMimeData *content, AbstractTextReader *origin, const QTextDocument *document, uint length);
  ~SelectionMimeData() override;

  QStringList formats() const override;

  // Whether this is a selection of that widget while it shows that document.
  bool isSelectionOf(const AbstractTextReader *widget, const QTextDocument *document) const;
  // The selection's data, without a report.
  const QMimeData *content() const { return m_content.get(); }

protected:
  QVariant retrieveData(const QString &mimeType, QVariant::Type type) const override;

private:
  std::unique_ptr<QMimeData> m_content;
  QPointer<AbstractTextReader> m_origin;
  QPointer<const QTextDocument> m_document;
  uint m_length;
  mutable bool m_reported = false;
};
