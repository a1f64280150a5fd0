#pragma once

#include "placeholderviewwindow.h"

#include "document.pb.h"

// The editor window of one document.
class DocumentEditorView : public PlaceholderViewWindow {
  Q_OBJECT

public:
  // The window keeps its own copy of the document.
  explicit DocumentEditorView(const Document &document, QWidget *parent = nullptr);
  ~DocumentEditorView() override;

  const Document &document() const { return m_document; }

private:
  Document m_document;
};
